#pragma once
// Actions that tell the game's event tracking and the publisher's services what the player does: the
// analytics report, the second publisher's logged report, named custom events, the dialogs the player
// opened, and the moments after which a rate prompt may appear.

#include <cstdint>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
// Only identifier 2 means anything to the analytics service.
class CFPReportAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPReportAction, CActionLogic)

public:
    void SetActionId(int32_t id) { m_ActionId = id; }

protected:
    bool DoFireAction() override;

private:
    int32_t m_ActionId = 0;
};

class CFPZPHReportAction : public CFPReportAction
{
    TV_RTTI_CLASS(CFPZPHReportAction, CFPReportAction)
};

// The publisher's report carries a text and nothing else leaves the game: it is a log line.
class CFPK7ReportAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPK7ReportAction, CActionLogic)

public:
    void SetArgument(const std::string& argument) { m_Argument = argument; }

protected:
    bool DoFireAction() override;

private:
    std::string m_Argument;
};

class CFPReportCustomEventAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPReportCustomEventAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    std::string m_EventName;
    reference_ptr<CHierarchyObject> m_Object;
    bool m_SessionEvent = false;
    // Digits only; anything else counts as 0, and an empty text sends no data at all.
    std::string m_Data;
};

class CFPReportShowAchievementsDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPReportShowAchievementsDialogAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CFPReportShowHelpDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPReportShowHelpDialogAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CFPReportOpenStrategyGuideAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPReportOpenStrategyGuideAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CFPNotifyAboutSignificantEventAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPNotifyAboutSignificantEventAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    bool m_CanPrompt = true;
};
} // namespace Tovra
