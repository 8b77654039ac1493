#pragma once
// The event-tracking session of one saved game: an identifier made when the game content first creates the
// object, then saved and loaded with the game. The tracking service hears of it as new once and as known
// after every load.

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CEventTrackingSession : public CHierarchyObject
{
    TV_RTTI_CLASS(CEventTrackingSession, CHierarchyObject)

public:
    // The name the game content gives its session.
    static constexpr const char* kObjectName = "EventTrackingSession";

    void OnCreate(bool loading) override;
    void OnLoad() override;
    const std::string& GetSessionId() const { return m_SessionId; }

private:
    void ApplySession(bool isNew) const;

    std::string m_SessionId;
};
} // namespace Tovra
