/*
 * Runs a pair-finding game as a two-step click machine whose whole state is m_Selected: empty
 * means the next tap opens a pair, set means it closes one. StartGame connects the clicks of the
 * widgets under the root to ObjectSelected, so without a root no tap arrives. ObjectSelected then
 * selects, lets go or judges the two objects. A right pair ends in FinishGame, directly or through
 * DelayedFinish; a wrong one plays scenario copies and leaves the game open for another try.
 */
#include "core/Source/Minigames/MinigamesPart1/CMatchMinigame.h"

#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMatchMinigame, 0)

namespace
{
constexpr const char* kMatchSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// The triggers address the handlers by these texts, so RegisterMembers and the connections share
// one constant for each.
const char* const kObjectSelected = "ObjectSelected";
const char* const kDelayedFinish = "DelayedFinish";

// The sound fields name sound files: the sound manager plays them (an empty name plays nothing).
void PlayMatchSound(const std::string& name)
{
    if (name.empty())
        return;
    // Without a sound manager the game goes on silently.
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(name, false);
}

// Attaches the effect's copy to the widget once, then plays the scenarios among the copy's children.
void ShowMatchSelectEffect(const std::shared_ptr<CPanel>& effect, const std::shared_ptr<CWidget>& widget)
{
    // Looking the copy up by name lets a widget selected again replay its existing effect instead
    // of collecting a new copy each time.
    std::shared_ptr<CPanel> copy = DynamicCast<CPanel>(widget->FindChild(CMatchMinigame::kSelectEffectName));
    if (!copy)
    {
        CHierarchy* hierarchy = widget->GetHierarchyPtr();
        if (hierarchy == nullptr)
            return;
        copy = DynamicCast<CPanel>(hierarchy->CloneObject(effect, widget));
        if (!copy)
            return;
        // The lookup above depends on this name; the clone must carry it before the widget is
        // selected again.
        copy->Rename(CMatchMinigame::kSelectEffectName);
        copy->SetPosition(vec2{0.0f, 0.0f});
    }
    // Only direct children are started; a scenario nested deeper in the panel stays still.
    for (uint32_t i = 0; i < copy->GetChildCount(); ++i)
    {
        if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(copy->GetChild(i)))
            scenario->Play();
    }
}
} // namespace

bool CMatchMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMatchMinigame;
    type->AddField(CreateField("", "Objects Root", &C::m_ObjectsRoot));
    type->AddField(CreateField("", "Select Panel", &C::m_SelectPanel));
    type->AddField(CreateField("", "Select Effect Panel", &C::m_SelectEffectPanel));
    type->AddField(CreateField("", "Proper Match Scenario", &C::m_ProperMatchScenario));
    type->AddField(CreateField("", "Wrong Match Scenario", &C::m_WrongMatchScenario));
    type->AddField(CreateField("", "Select Sound", &C::m_SelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMatchSoundFilter);
    type->AddField(CreateField("", "Proper Select Sound", &C::m_ProperSelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMatchSoundFilter);
    type->AddField(CreateField("", "Wrong Select Sound", &C::m_WrongSelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMatchSoundFilter);
    type->AddField(CreateField("", "Pair Element 1", &C::m_PairElement1));
    type->AddField(CreateField("", "Pair Element 2", &C::m_PairElement2));
    // Play alone sets this field, hence read-only for editing.
    type->AddField(SetFieldFlags(CreateField("", "Selected", &C::m_Selected), kFieldReadOnly));
    type->AddFunction(CreateFunction(kObjectSelected, &C::ObjectSelected));
    type->AddFunction(CreateFunction(kDelayedFinish, &C::DelayedFinish));
    return true;
}

void CMatchMinigame::StartGame()
{
    const std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.lock();
    if (!root)
        return;
    std::vector<std::shared_ptr<CWidget>> widgets;
    CWidget::GetChildWidgets(root, widgets);
    // A doubled connection would call the handler twice per click: the first call would select the
    // widget and the second, finding it already selected, would let it go. The unique form keeps a
    // repeated start from doing that.
    for (const std::shared_ptr<CWidget>& widget : widgets)
        widget->ConnectUniqueTriggerTo("OnClick", this, kObjectSelected);
}

// Moves the panel and leaves its visibility alone, so the next selection brings it back by
// position only.
void CMatchMinigame::HideSelectPanel()
{
    if (const std::shared_ptr<CPanel> panel = m_SelectPanel.lock())
        panel->SetPositionAbsolute(vec2{kHiddenPanelCoordinate, kHiddenPanelCoordinate});
}

// Effect copies already attached to widgets stay there for reuse, and the click connections are
// kept.
void CMatchMinigame::ResetGame()
{
    HideSelectPanel();
    m_Selected.Reset();
}

void CMatchMinigame::ObjectSelected(const SEventCallInfo& info)
{
    if (!IsInteractive())
        return;
    // One handler serves all the widgets, so the sender is what tells which was tapped.
    const std::shared_ptr<CWidget> tapped = DynamicCast<CWidget>(info.m_Sender);
    if (!tapped)
        return;
    const std::shared_ptr<CWidget> selected = m_Selected.lock();
    if (!selected)
    {
        m_Selected.Set(tapped);
        // Absolute coordinates, as the panel and the tapped widget need not share a parent.
        if (const std::shared_ptr<CPanel> panel = m_SelectPanel.lock())
            panel->SetPositionAbsolute(tapped->GetPositionAbsolute());
        PlayMatchSound(m_SelectSound);
        if (const std::shared_ptr<CPanel> effect = m_SelectEffectPanel.lock())
            ShowMatchSelectEffect(effect, tapped);
        return;
    }
    // Whatever the second tap turns out to be, it closes the open pair, so the panel leaves before
    // the judging.
    HideSelectPanel();
    if (tapped == selected)
    {
        m_Selected.Reset();
        return;
    }
    const std::shared_ptr<CHierarchyObject2D> first = m_PairElement1.lock();
    const std::shared_ptr<CHierarchyObject2D> second = m_PairElement2.lock();
    const CHierarchyObject* a = selected.get();
    const CHierarchyObject* b = tapped.get();
    // Order does not matter: with elements A and B, tapping B then A matches the second half. If
    // either element is unset, two different objects always count as wrong.
    const bool proper = (first && second) && ((a == first.get() && b == second.get()) ||
                                              (a == second.get() && b == first.get()));
    // Cleared before the reactions run: a success scenario that ends at once finishes the game, and a
    // finished game must not keep a pair open in its saved state.
    m_Selected.Reset();
    if (proper)
    {
        PlayMatchSound(m_ProperSelectSound);
        if (const std::shared_ptr<CScenario> scenario = m_ProperMatchScenario.lock())
        {
            // Connected before the play: a scenario that ends within Play must still finish the game.
            scenario->ConnectUniqueTriggerTo(CScenario::GetOnEndTrigger(), this, kDelayedFinish);
            scenario->Play();
        }
        else
        {
            FinishGame();
        }
        return;
    }
    PlayMatchSound(m_WrongSelectSound);
    if (const std::shared_ptr<CScenario> scenario = m_WrongMatchScenario.lock())
    {
        // The local pointer still holds the first object although m_Selected is already empty.
        // Each object gets its own copy, so both reactions can run at once.
        PlayScenarioOn(scenario, selected);
        PlayScenarioOn(scenario, tapped);
    }
}

void CMatchMinigame::PlayScenarioOn(const std::shared_ptr<CScenario>& scenario,
                                    const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (m_pHierarchy == nullptr || !scenario || !object)
        return;
    const std::shared_ptr<CScenario> copy =
        DynamicCast<CScenario>(m_pHierarchy->CloneObject(scenario, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return;
    // All tracks are pointed at the one object, whatever they targeted in the source scenario,
    // which itself stays unchanged.
    for (uint32_t i = 0; i < copy->GetTrackCount(); ++i)
    {
        if (const std::shared_ptr<CTrack> track = copy->GetTrack(i))
            track->SetTarget(object->GetGuid());
    }
    // Set before the play, because a scenario can end within Play.
    copy->SetAutoDelete(true);
    copy->Play();
}
} // namespace Tovra
