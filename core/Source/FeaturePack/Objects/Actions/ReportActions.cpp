/*
 * Passes on what the player does to the analytics service, the event reporter, the log or the
 * rating service, depending on the action fired. The services are looked up at the moment of
 * firing and are checked for null. For analytics and the event reporter a missing receiver still
 * counts as success, while a missing locale or rating service makes the firing fail. None of the
 * actions keeps a result from one firing to the next.
 */
#include "core/Source/FeaturePack/Objects/Actions/ReportActions.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IRateMyAppService.h"
#include "core/Source/FeaturePack/Objects/Actions/ServiceActionSupport.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPReportAction, 0)
TV_RTTI_IMPLEMENT(CFPZPHReportAction, 0)
TV_RTTI_IMPLEMENT(CFPK7ReportAction, 0)
TV_RTTI_IMPLEMENT(CFPReportCustomEventAction, 0)
TV_RTTI_IMPLEMENT(CFPReportShowAchievementsDialogAction, 0)
TV_RTTI_IMPLEMENT(CFPReportShowHelpDialogAction, 0)
TV_RTTI_IMPLEMENT(CFPReportOpenStrategyGuideAction, 0)
TV_RTTI_IMPLEMENT(CFPNotifyAboutSignificantEventAction, 0)

using namespace FeaturePackActions;

namespace
{
constexpr int32_t kAnalyticsReportId = 2;
}

bool CFPReportAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Action ID", &CFPReportAction::m_ActionId)) |
        FieldDescription("Identifier of an Action.");
    return true;
}

bool CFPReportAction::DoFireAction()
{
    // The identifier starts at 0, so an action whose "Action ID" was never set ends here with an
    // error and false.
    if (m_ActionId != kAnalyticsReportId)
    {
        TV_LOG_ERROR(0, "ReportAction: Unknown Action ID.");
        return false;
    }
    const std::shared_ptr<IFeaturePack> pack = Pack();
    // The conditional covers a missing pack and the test covers a missing service. In both cases
    // the report is dropped without a message and the firing still succeeds.
    if (const std::shared_ptr<IAnalyticsService> analytics = pack ? pack->GetAnalyticsService() : nullptr)
        analytics->ReportAction();
    return true;
}

// Adds no member and no firing of its own: DoFireAction comes from CFPReportAction, with the same
// identifier check and the same error text.
bool CFPZPHReportAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPK7ReportAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The field is flagged as localized because DoFireAction passes the text through the locale
    // system instead of using it as it stands.
    type->AddField(CreateField("", "Argument", &CFPK7ReportAction::m_Argument)) |
        FieldFlags(kFieldLocalized) |
        FieldDescription("The text handed to the publisher's report function (a dictionary key or a text "
                         "with references).");
    return true;
}

bool CFPK7ReportAction::DoFireAction()
{
    const std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    if (!locale)
    {
        TV_LOG_ERROR(0, "Reporting (K7) failed. No locale service.");
        return false;
    }
    // A dictionary key gives its text; any other text has its references resolved.
    std::string text;
    // An empty argument skips the lookup, so the text stays empty and the log line is still
    // written with nothing after the colon.
    if (!m_Argument.empty())
        locale->GetText(m_Argument.c_str(), text);
    TV_LOG_INFO(0, "Reporting (K7): %s", text.c_str());
    return true;
}

bool CFPReportCustomEventAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Event Name", &CFPReportCustomEventAction::m_EventName)) |
        FieldDescription("Name of reported event");
    type->AddField(CreateField("", "Object", &CFPReportCustomEventAction::m_Object)) |
        FieldDescription("Object for which event is invoked");
    type->AddField(CreateField("", "Is Session Event", &CFPReportCustomEventAction::m_SessionEvent)) |
        FieldDescription("Describes if event is game session event");
    type->AddField(CreateField("", "Data", &CFPReportCustomEventAction::m_Data)) |
        FieldDescription("Custom data send to database (only digits)");
    return true;
}

bool CFPReportCustomEventAction::DoFireAction()
{
    const std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter;
    // Event tracking is optional, so without a reporter the event is dropped and the chain of
    // actions sees a success.
    if (!reporter)
        return true;
    // A gone object sends no path at all, which the reporter tells apart from an empty one.
    std::string path;
    const std::shared_ptr<CHierarchyObject> object = m_Object.lock();
    if (object)
        path = object->GetPath();
    // The pointer looks into the local string above, which therefore has to live until the
    // reporter call has returned. The null test is on the object and not on the path, so a live
    // object with an empty path still sends an empty text.
    const char* pathText = object ? path.c_str() : nullptr;
    // The test is on the text and not on its value: "0" takes the second call and sends the number
    // 0, "15" sends 15, and an empty field takes the first call, which has no data argument.
    if (m_Data.empty())
        reporter->ReportLocationEvent(m_EventName.c_str(), pathText, m_SessionEvent);
    else
        reporter->ReportLocationEventWithData(m_EventName.c_str(), pathText, StringToInt(m_Data),
                                              m_SessionEvent);
    return true;
}

bool CFPReportShowAchievementsDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPReportShowAchievementsDialogAction::DoFireAction()
{
    // The action opens nothing itself; it tells the reporter about the dialog and succeeds with or
    // without one. The help and strategy guide actions below work the same way.
    if (const std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportShowAchievementsDialog();
    return true;
}

bool CFPReportShowHelpDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPReportShowHelpDialogAction::DoFireAction()
{
    if (const std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportShowHelpDialog();
    return true;
}

bool CFPReportOpenStrategyGuideAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPReportOpenStrategyGuideAction::DoFireAction()
{
    if (const std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportOpenStrategyGuide();
    return true;
}

bool CFPNotifyAboutSignificantEventAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Can prompt", &CFPNotifyAboutSignificantEventAction::m_CanPrompt));
    return true;
}

bool CFPNotifyAboutSignificantEventAction::DoFireAction()
{
    // A skipped scene must not count as a significant event, so fast-forwarding succeeds before
    // the service is reached.
    if (GameFastForwards(*this, m_pHierarchy))
        return true;
    const std::shared_ptr<IFeaturePack> pack = Pack();
    const std::shared_ptr<IRateMyAppService> rating = pack ? pack->GetRateMyAppService() : nullptr;
    if (!rating)
        return false;
    // The flag, true unless content clears it, goes along with the event; whether a prompt follows
    // is left to the service.
    rating->NotifySignificantEvent(m_CanPrompt);
    return true;
}
} // namespace Tovra
