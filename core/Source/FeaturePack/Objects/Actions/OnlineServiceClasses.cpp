/*
 * Walks a fixed table of type-record getters and calls each one once, so that the records of the
 * online service classes have been asked for before content looks them up by name. The records
 * themselves are not used here: the call is what matters, and the pointer it yields is dropped at
 * once.
 */
#include "core/Source/FeaturePack/Objects/Actions/OnlineServiceClasses.h"

#include <memory>

#include "core/Source/FeaturePack/Objects/Actions/AccountActions.h"
#include "core/Source/FeaturePack/Objects/Actions/NewsletterActions.h"
#include "core/Source/FeaturePack/Objects/Actions/RatingActions.h"
#include "core/Source/FeaturePack/Objects/Actions/ReportActions.h"
#include "core/Source/FeaturePack/Objects/Actions/ScoreActions.h"
#include "core/Source/FeaturePack/Objects/Dialogs/CFPZPHStrategyGuideDialog.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPZPHNewsletterButton.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
void TouchOnlineServiceClasses()
{
    using RecordOf = const std::shared_ptr<CClassTypeInfo>& (*)();
    // The table holds plain function pointers and is built at compile time; nothing is called
    // until the loop below runs. Every getter has to match RecordOf, which takes no argument and
    // returns a reference to a shared pointer. A class that is left out of the table is not
    // touched by this function, so a new online service class needs its own row. Base classes such
    // as CFPReportAction and CFPBaseSubmitScoreAction stand ahead of the classes derived from
    // them.
    constexpr RecordOf kRecords[] = {&CFPReportAction::GetStaticTypeInfo,
                                     &CFPZPHReportAction::GetStaticTypeInfo,
                                     &CFPK7ReportAction::GetStaticTypeInfo,
                                     &CFPReportCustomEventAction::GetStaticTypeInfo,
                                     &CFPReportShowAchievementsDialogAction::GetStaticTypeInfo,
                                     &CFPReportShowHelpDialogAction::GetStaticTypeInfo,
                                     &CFPReportOpenStrategyGuideAction::GetStaticTypeInfo,
                                     &CFPNotifyAboutSignificantEventAction::GetStaticTypeInfo,
                                     &CFPServiceLoginAction::GetStaticTypeInfo,
                                     &CFPServiceLogoutAction::GetStaticTypeInfo,
                                     &CFPPostToFacebookAction::GetStaticTypeInfo,
                                     &CFPPostOnceToFacebookAction::GetStaticTypeInfo,
                                     &CFPBaseSubmitScoreAction::GetStaticTypeInfo,
                                     &CFPSubmitScoreAction::GetStaticTypeInfo,
                                     &CFPSubmitHOTimeAction::GetStaticTypeInfo,
                                     &CFPSubmitMinigameTimeAction::GetStaticTypeInfo,
                                     &CFPShowNativeAchievementDialogAction::GetStaticTypeInfo,
                                     &CFPShowNativeLeaderboardsDialogAction::GetStaticTypeInfo,
                                     &CFPShowOverlayDialogAction::GetStaticTypeInfo,
                                     &CFPZPHStrategyGuideDialog::GetStaticTypeInfo,
                                     &CFPZPHShowStrategyGuideAction::GetStaticTypeInfo,
                                     &CFPRateAction::GetStaticTypeInfo,
                                     &CFPBanRateAction::GetStaticTypeInfo,
                                     &CFPResetRateMyAppAction::GetStaticTypeInfo,
                                     &CFPShowRatePromptAction::GetStaticTypeInfo,
                                     &CFPDisplayNewsletterAction::GetStaticTypeInfo,
                                     &CFPResetNewsletterAction::GetStaticTypeInfo,
                                     &CFPNewsletter::GetStaticTypeInfo,
                                     &CFPZPHNewsletterButton::GetStaticTypeInfo};
    for (RecordOf record : kRecords)
    {
        // The local pointer is a copy of the one the getter refers to, so resetting it gives up
        // this function's share and leaves the getter's own pointer as it was.
        std::shared_ptr<CClassTypeInfo> touched = record();
        touched.reset();
    }
}
} // namespace Tovra
