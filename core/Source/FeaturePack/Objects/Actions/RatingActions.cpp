/*
 * Carries the player's rating choices to the rating service of the feature pack and shows the rate
 * prompt. The four actions first let fast-forwarding pass without any effect, then look up the
 * service and report false when it is missing. The prompt action also reads the build's prompt
 * mode, and then either opens an in-game dialog or asks the service for its own prompt. In the
 * second case the answer comes back through OnRateResult, which fires the "On Rated Actions" group
 * or cancels the project's dialogs.
 */
#include "core/Source/FeaturePack/Objects/Actions/RatingActions.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/FeaturePack/Objects/Actions/ServiceActionSupport.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPRateAction, 0)
TV_RTTI_IMPLEMENT(CFPBanRateAction, 0)
TV_RTTI_IMPLEMENT(CFPResetRateMyAppAction, 0)
TV_RTTI_IMPLEMENT(CFPShowRatePromptAction, 0)

using namespace FeaturePackActions;

namespace
{
// Names the field in RegisterMembers and the group that OnRateResult fires, so the two have to
// stay equal.
constexpr const char* kOnRatedActions = "On Rated Actions";
constexpr int32_t kPromptsOff = 0;
constexpr int32_t kNativePromptOnly = 1;

std::shared_ptr<IRateMyAppService> RatingServiceOfPack()
{
    const std::shared_ptr<IFeaturePack> pack = Pack();
    return pack ? pack->GetRateMyAppService() : nullptr;
}

// Without load information the prompts are off.
int32_t RateMyAppMode()
{
    // Environment, load information and build settings are checked in turn, since any of them may
    // be null; the first gap gives kPromptsOff.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    const std::shared_ptr<ILoadInfo> info = environment ? environment->GetLoadInfo(true) : nullptr;
    const std::shared_ptr<CBuildSettings_LoadInfo> build = info ? info->GetLoadInfo() : nullptr;
    return build ? build->m_RateMyAppMode : kPromptsOff;
}
} // namespace

bool CFPRateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPRateAction::DoFireAction()
{
    // Counts as done while fast-forwarding: the result is true, but neither the service nor the
    // reporter hears of it.
    if (HierarchyFastForwards(m_pHierarchy))
        return true;
    const std::shared_ptr<IRateMyAppService> rating = RatingServiceOfPack();
    if (!rating)
        return false;
    rating->Rate();
    // The event is reported after the service was asked to rate. The reporter is optional, and its
    // absence does not change the result.
    if (const std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportRateAction();
    return true;
}

bool CFPBanRateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPBanRateAction::DoFireAction()
{
    if (HierarchyFastForwards(m_pHierarchy))
        return true;
    const std::shared_ptr<IRateMyAppService> rating = RatingServiceOfPack();
    if (!rating)
        return false;
    rating->Ban();
    return true;
}

bool CFPResetRateMyAppAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPResetRateMyAppAction::DoFireAction()
{
    if (GameFastForwards(*this, m_pHierarchy))
        return true;
    const std::shared_ptr<IRateMyAppService> rating = RatingServiceOfPack();
    if (!rating)
        return false;
    rating->Reset();
    return true;
}

bool CFPShowRatePromptAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Dialog", &CFPShowRatePromptAction::m_TargetDialog)) |
        FieldDescription("Provide an in-game dialog window to display rate prompt. If empty, a native dialog "
                         "will be used.");
    type->AddField(CreateField("", "Show Until Rated", &CFPShowRatePromptAction::m_ShowUntilRated)) |
        FieldDescription("When checked, prompt will be displayed only if user didn't rated app already.");
    type->AddField(SetFieldFlags(CreateField("Events", kOnRatedActions), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Actions in this group will be fired, when player presses Rate button in prompt.");
    return true;
}

void CFPShowRatePromptAction::SetTargetDialog(const std::shared_ptr<CDialog>& dialog)
{
    m_TargetDialog = reference_ptr<CDialog>(dialog);
}

bool CFPShowRatePromptAction::DoFireAction()
{
    if (GameFastForwards(*this, m_pHierarchy))
        return true;
    const int32_t mode = RateMyAppMode();
    // Prompts turned off make the firing fail, unlike the rated or banned case further down, which
    // counts as success.
    if (mode == kPromptsOff)
        return false;
    const std::shared_ptr<IRateMyAppService> rating = RatingServiceOfPack();
    if (!rating)
        return false;
    // With "Show Until Rated" off, neither answer is looked at and the prompt goes on even after a
    // ban.
    if (m_ShowUntilRated && (rating->IsRated() || rating->IsBanned()))
    {
        TV_LOG_INFO(0, "Rate dialog has already been shown or is banned. Skipping...");
        return true;
    }
    // Mode 1 skips the target even if one is set. In another mode, say 2, a live target is used,
    // while an empty or expired one gives null and falls through to the service's prompt.
    const std::shared_ptr<CDialog> dialog = mode != kNativePromptOnly ? m_TargetDialog.lock() : nullptr;
    if (dialog)
    {
        // The action's own hierarchy is the fallback; the project's active one takes its place
        // when there is one, so the dialog opens where the player currently is.
        std::shared_ptr<CHierarchy> target = GetHierarchy();
        if (const std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject()))
        {
            if (auto active = std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy()))
                target = active;
        }
        dialog->ShowDialog(target, 0.0f);
        // The service did not open this dialog itself, so it has to be told that a prompt was
        // shown. No callback is handed over on this path, so OnRateResult is not reached from
        // here.
        rating->NotifyPromptShown();
        return true;
    }
    // The service holds the action alive until it lets the callback go.
    const std::shared_ptr<CFPShowRatePromptAction> self = GetSelfAs<CFPShowRatePromptAction>();
    if (rating->ShowPrompt([self](RateResult::Type result) { self->OnRateResult(result); }))
        return true;
    // Reached when the service could not show its prompt; the fallback's result becomes the result
    // of the firing.
    return rating->PromptFallback();
}

void CFPShowRatePromptAction::OnRateResult(RateResult::Type result)
{
    if (result == RateResult::Rate)
    {
        FireActions(kOnRatedActions);
        return;
    }
    // Any answer other than Rate comes here. Without a hierarchy there is nothing more to do;
    // otherwise the project's open dialogs are cancelled, provided the project is a CProject.
    if (m_pHierarchy == nullptr)
        return;
    if (const std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject()))
        project->CancelDialogs();
}
} // namespace Tovra
