#pragma once
// Conditions that ask the feature pack about the online services. Without a pack, or without the service
// asked about, each answers false (true when reversed); the network test asks the host instead.

#include <cstdint>

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CFPIsNetworkAvailableCondition : public CCondition
{
    TV_RTTI_CLASS(CFPIsNetworkAvailableCondition, CCondition)

public:
    bool CheckCondition() override;
};

class CFPIsNewsletterSentCondition : public CCondition
{
    TV_RTTI_CLASS(CFPIsNewsletterSentCondition, CCondition)

public:
    bool CheckCondition() override;
};

class CFPIsServiceLoggedInCondition : public CCondition
{
    TV_RTTI_CLASS(CFPIsServiceLoggedInCondition, CCondition)

public:
    bool CheckCondition() override;
    // A Credentials::Type.
    void SetService(int32_t service) { m_Service = service; }

private:
    int32_t m_Service = 0;
};

class CFPCanShowTellAFriendButtonCondition : public CCondition
{
    TV_RTTI_CLASS(CFPCanShowTellAFriendButtonCondition, CCondition)

public:
    bool CheckCondition() override;
};

class CFPIsRatedCondition : public CCondition
{
    TV_RTTI_CLASS(CFPIsRatedCondition, CCondition)

public:
    bool CheckCondition() override;
};

class CFPIsRatingBannedCondition : public CCondition
{
    TV_RTTI_CLASS(CFPIsRatingBannedCondition, CCondition)

public:
    bool CheckCondition() override;
};

// No platform of this build offers the service.
class CFPIsFacebookAvailableCondition : public CCondition
{
    TV_RTTI_CLASS(CFPIsFacebookAvailableCondition, CCondition)

public:
    bool CheckCondition() override;
};
} // namespace Tovra
