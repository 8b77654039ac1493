/*
 * Applies settings stored in an action to a waver, a fader or a 2-D scene when the action fires.
 * The waver and fader actions hold a reference, always set the active state, and touch other
 * values only when the matching flag is on. The render action holds no reference and searches its
 * hierarchy by texture name instead. The first two fail without their target; the render action
 * answers true in any case.
 */
#include "core/Source/GameObjects/Actions/CWaverActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Effects/CWaver.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CFader.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTriggerWaverAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CTriggerFaderAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CRenderToTextureAction, kClassActionLogic)

bool CTriggerWaverAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Waver", &CTriggerWaverAction::m_Waver));
    type->AddField(CreateField("", "Activate", &CTriggerWaverAction::m_Activate));
    type->AddField(CreateField("", "Change Amplitude", &CTriggerWaverAction::m_ChangeAmplitude));
    type->AddField(CreateField("", "Change Frequency", &CTriggerWaverAction::m_ChangeFrequency));
    type->AddField(CreateField("", "Clear waver changes", &CTriggerWaverAction::m_ClearChanges));
    type->AddField(CreateField("", "Amplitude", &CTriggerWaverAction::m_Amplitude));
    type->AddField(CreateField("", "Frequency", &CTriggerWaverAction::m_Frequency));
    type->AddField(CreateField("", "Change Time", &CTriggerWaverAction::m_ChangeTime));
    type->AddField(CreateField("", "Change Delay", &CTriggerWaverAction::m_ChangeDelay));
    return true;
}

bool CTriggerWaverAction::DoFireAction()
{
    std::shared_ptr<CWaverBase> waver = m_Waver.lock();
    if (!waver)
        return false;
    // Done before and apart from the changes below, so an action with all flags off still switches
    // the waver, and one that deactivates it can still queue a change.
    waver->SetActive(m_Activate);
    SWaverChange change;
    change.duration = m_ChangeTime;
    if (m_ChangeAmplitude)
    {
        change.amplitude = m_Amplitude;
        change.mask = SWaverChange::kAmplitude;
    }
    if (m_ChangeFrequency)
    {
        change.frequency = m_Frequency;
        // Adds its bit to the mask, where the amplitude branch assigns it. With both flags on, one
        // queued change carries both values; with the two branches swapped, the assignment would
        // drop the frequency bit.
        change.mask |= SWaverChange::kFrequency;
    }
    // Cleared before queuing, so that clearing together with a change leaves exactly the new change.
    if (m_ClearChanges)
        waver->ClearChanges();
    // With neither change flag on nothing is queued, and the change time and delay go unused.
    // Together with the clear flag, that just empties the waver's changes.
    if (change.mask != 0)
        waver->AddChange(change, m_ChangeDelay);
    return true;
}

bool CTriggerFaderAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Activate", &CTriggerFaderAction::m_Activate));
    type->AddField(CreateField("", "Fader", &CTriggerFaderAction::m_Fader));
    type->AddField(CreateField("", "Set Damping", &CTriggerFaderAction::m_SetDamping));
    type->AddField(CreateField("", "Damping Time", &CTriggerFaderAction::m_DampingTime));
    type->AddField(CreateField("", "Set Fade", &CTriggerFaderAction::m_SetFade));
    type->AddField(CreateField("", "Minimum Fade", &CTriggerFaderAction::m_MinimumFade));
    type->AddField(CreateField("", "Maximum Fade", &CTriggerFaderAction::m_MaximumFade));
    return true;
}

bool CTriggerFaderAction::DoFireAction()
{
    std::shared_ptr<CFader> fader = m_Fader.lock();
    if (!fader)
        return false;
    fader->SetActive(m_Activate);
    // The ends are stored as given: content may run the range downwards.
    if (m_SetFade)
    {
        fader->SetMinFade(m_MinimumFade);
        fader->SetMaxFade(m_MaximumFade);
    }
    // Independent of the fade flag: either can be set alone, and a stored time is ignored while
    // its flag is off.
    if (m_SetDamping)
        fader->SetDampingTime(m_DampingTime);
    return true;
}

bool CRenderToTextureAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Render Texture Downscale", &CRenderToTextureAction::m_Downscale));
    type->AddField(CreateField("", "Texture Name", &CRenderToTextureAction::m_TextureName));
    return true;
}

bool CRenderToTextureAction::DoFireAction()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return true;
    std::shared_ptr<CHierarchyObjectCollection> scenes =
        hierarchy->FindObjectsOfType(CBaseScene2D::GetStaticTypeInfo());
    // The collection pointer is tested in the loop condition, so a null result skips the loop and
    // still ends in true.
    for (uint32_t i = 0; scenes && i < scenes->GetCount(); ++i)
    {
        std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(scenes->GetAt(i));
        if (scene && scene->GetRenderTextureName() == m_TextureName)
        {
            // Only asks the scene for a render; the downscale is passed on without a range check
            // here.
            scene->RequestRenderToTexture(m_Downscale);
            break;
        }
    }
    // Reached with or without a matching scene, so the result does not tell whether a render was
    // requested.
    return true;
}
} // namespace Tovra
