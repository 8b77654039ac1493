/*
 * Brings up the feature pack together with the object classes that content needs from it, and
 * takes the pack down again. The factory refuses a second library while one lives, then has the
 * new one create the pack, hand it to the owner and touch the class records, in that order. A
 * process-wide weak pointer does the bookkeeping: it never keeps the library alive, so the
 * caller's pointer alone decides how long the pack stays with its owner.
 */
#include "core/Source/FeaturePack/Objects/FeaturePackObjectsLibrary.h"

#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackImpl.h"
#include "core/Source/FeaturePack/IFeaturePackOwner.h"
#include "core/Source/FeaturePack/Objects/Actions/FeaturePackActions.h"
#include "core/Source/FeaturePack/Objects/Actions/OnlineServiceClasses.h"
#include "core/Source/FeaturePack/Objects/Conditions/FeaturePackConditions.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjects.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPAdWidget.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPConnectButton.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPHVUI.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPK7UI.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kFeaturePackLibraryName = "FeaturePack";

// The one library of the process: set as it initialises, so that a second factory call finds it.
std::weak_ptr<FeaturePackObjectsLibrary> g_FeaturePackLibrary;

// Registration is the class build's; asking each class once for its record makes sure of it before content
// loads. The library's other classes join this list as they are built.
void TouchFeaturePackClasses()
{
    using RecordOf = const std::shared_ptr<CClassTypeInfo>& (*)();
    // A class added to this library needs its record getter here, or in TouchOnlineServiceClasses
    // for the online-service classes, if it is to be asked for before content loads.
    constexpr RecordOf kRecords[] = {&CFPServiceIdPair::GetStaticTypeInfo,
                                     &CExampleObject::GetStaticTypeInfo,
                                     &CFPIsNetworkAvailableCondition::GetStaticTypeInfo,
                                     &CFPIsNewsletterSentCondition::GetStaticTypeInfo,
                                     &CFPIsServiceLoggedInCondition::GetStaticTypeInfo,
                                     &CFPCanShowTellAFriendButtonCondition::GetStaticTypeInfo,
                                     &CFPIsRatingBannedCondition::GetStaticTypeInfo,
                                     &CFPIsFacebookAvailableCondition::GetStaticTypeInfo,
                                     &CFPShowMessageBoxAction::GetStaticTypeInfo,
                                     &CFPOpenURLAction::GetStaticTypeInfo,
                                     &CFPSendMailAction::GetStaticTypeInfo,
                                     &CFPSupportAction::GetStaticTypeInfo,
                                     &CFPTellAFriendAction::GetStaticTypeInfo,
                                     // The connect button, the studio's and the publisher's pages, the ad.
                                     &CFPConnectButton::GetStaticTypeInfo,
                                     &CFPHVIsUIOpenCondition::GetStaticTypeInfo,
                                     &CFPHVUI::GetStaticTypeInfo,
                                     &CFPHVDashboard::GetStaticTypeInfo,
                                     &CFPHVMoreGames::GetStaticTypeInfo,
                                     &CFPHVOpenUIAction::GetStaticTypeInfo,
                                     &CFPHVCloseUIAction::GetStaticTypeInfo,
                                     &CFPShowMoreGamesAction::GetStaticTypeInfo,
                                     &CFPK7UI::GetStaticTypeInfo,
                                     &CFPK7Dashboard::GetStaticTypeInfo,
                                     &CFPK7MoreGames::GetStaticTypeInfo,
                                     &CFPK7KeyTrigger::GetStaticTypeInfo,
                                     &CFPK7HoTracker::GetStaticTypeInfo,
                                     &CFPAdWidget::GetStaticTypeInfo};
    // The call is the point, not its result: the copy of the record is dropped at once.
    for (RecordOf record : kRecords)
    {
        std::shared_ptr<CClassTypeInfo> touched = record();
        touched.reset();
    }
    // The online services' actions, dialogs and widgets.
    TouchOnlineServiceClasses();
}
} // namespace

// The name is set here and not in Initialize, so GetName is valid from construction on.
FeaturePackObjectsLibrary::FeaturePackObjectsLibrary() : m_Name(kFeaturePackLibraryName)
{
}

// The owner is held by a plain pointer, so it must outlive the library: this call reaches into it.
// A library whose Initialize failed also comes through here with its owner set, and clears the
// owner's pack.
FeaturePackObjectsLibrary::~FeaturePackObjectsLibrary()
{
    if (m_Owner)
        m_Owner->SetFeaturePack(nullptr);
    m_Owner = nullptr;
}

std::shared_ptr<IObjectLibrary> FeaturePackObjectsLibrary::Create(IFeaturePackOwner* owner,
                                                                  const SFeaturePackFactories& factories)
{
    // Tested before anything is constructed: a second library object, on being thrown away, would
    // otherwise run the destructor with its owner and could take the pack from the living one.
    if (!g_FeaturePackLibrary.expired())
        return nullptr;
    auto library = std::make_shared<FeaturePackObjectsLibrary>();
    // The library is passed to its own Initialize as a weak pointer, since that is what the
    // process-wide record stores. On failure the local pointer is the last one, so the object ends
    // here, the record expires and a later call may try again.
    if (!library->Initialize(library, owner, factories))
        return nullptr;
    return library;
}

bool FeaturePackObjectsLibrary::Initialize(const std::weak_ptr<FeaturePackObjectsLibrary>& self,
                                           IFeaturePackOwner* owner, const SFeaturePackFactories& factories)
{
    m_Owner = owner;
    // Recorded before the pack is made, so a call to Create from within that work already finds
    // this library and gets nothing.
    g_FeaturePackLibrary = self;
    std::shared_ptr<IFeaturePack> pack = CreateFeaturePack(FeaturePackService::All, factories);
    if (!pack)
    {
        TV_LOG_ERROR(0, "Failed to create Feature Pack.");
        return false;
    }
    // Without an owner the local pointer is the only hold on the pack here, and initialisation
    // still succeeds.
    if (m_Owner)
        m_Owner->SetFeaturePack(pack);
    TV_LOG_INFO(0, "Feature pack initialized.");
    TouchFeaturePackClasses();
    TV_LOG_INFO(3, "Objects library created: %s", m_Name.c_str());
    // Reached only when the pack exists, so a failed start reports no launch.
    SetAnalyticsProperty("Stage", "Launched", 1);
    return true;
}

std::shared_ptr<IDropDownList> ServiceIdPairClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    // The class is named by text, which has to follow CFPServiceIdPair if that is ever renamed.
    // When no list could be made, the empty pointer is returned as it is.
    if (list)
        FillClassDropDownList(list, "CFPServiceIdPair");
    return list;
}
} // namespace Tovra
