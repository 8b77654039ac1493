/*
 * Gives a saved game an identifier that stays with it and announces it to the tracking service. A
 * fresh object makes and announces it in OnCreate, a loaded one announces the restored identifier
 * in OnLoad.
 */
#include "core/Source/Achievements/CEventTrackingSession.h"

#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/FeaturePack/IEventTrackingService.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CEventTrackingSession, 0)

bool CEventTrackingSession::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Session ID", &CEventTrackingSession::m_SessionId)) | FieldFlags(0x1);
    return true;
}

void CEventTrackingSession::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    // Nothing is made or sent here during a load; OnLoad announces the session instead, with the
    // flag 0.
    if (loading)
        return;
    bool isNew = false;
    if (m_SessionId.empty())
    {
        // Straight from the system's random source: a session identifier must not be guessable from the
        // object identifiers the game hands out.
        NILO_GUID guid{};
        uint8_t bytes[16];
        // When the platform gives no random bytes, the engine's own generator fills the guid, so
        // an identifier is made either way.
        if (CreateGuid(bytes))
            std::memcpy(static_cast<void*>(&guid), bytes, sizeof bytes);
        else
            NILO_GUID::Generate(guid);
        m_SessionId = GuidToString(guid);
        isNew = true;
    }
    ApplySession(isNew);
}

void CEventTrackingSession::OnLoad()
{
    CHierarchyObject::OnLoad();
    ApplySession(false);
}

// Without an identifier or a service this does nothing, and the announcement is not kept for
// later.
void CEventTrackingSession::ApplySession(bool isNew) const
{
    if (m_SessionId.empty())
        return;
    if (std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
        service->ReportSessionEvent(m_SessionId, isNew ? 1 : 0);
}
} // namespace Tovra
