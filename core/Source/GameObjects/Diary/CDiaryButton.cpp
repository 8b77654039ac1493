/*
 * Drives the diary's scenarios by comparing wanted states with reached ones. Clicks, hovering and
 * new content set targets or queue a notice; Update then regularly collects a finished scenario,
 * which moves the reached state, and lets StepStates start the next one. m_RunningScenario links
 * the two, and no other transition starts while it plays. Opening and closing outrank queued
 * notices, these outrank the highlight, and the highlight outranks the new content sign. The map
 * button at the end uses none of this and blends its over image and scale by a hover progress.
 */
#include "core/Source/GameObjects/Diary/CDiaryButton.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CScenario.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryButton, 0)
TV_RTTI_IMPLEMENT(CVelundMapButton, 0)

bool CDiaryButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Open diary scenario", &CDiaryButton::m_OpenScenario)) |
        FieldDescription("A Scenario that will be used to animate the opening of the DiaryButton.");
    type->AddField(CreateField("", "Close diary scenario", &CDiaryButton::m_CloseScenario)) |
        FieldDescription("A Scenario that will be used to animate the closing of the DiaryButton.");
    type->AddField(CreateField("", "Highlight enable scenario", &CDiaryButton::m_HighlightEnableScenario)) |
        FieldDescription("A Scenario that will be used to show the highlight of the DiaryButton.");
    type->AddField(CreateField("", "Highlight disable scenario", &CDiaryButton::m_HighlightDisableScenario)) |
        FieldDescription("A Scenario that will be used to show the highlight of the DiaryButton.");
    type->AddField(CreateField("", "New content enable scenario", &CDiaryButton::m_NewContentEnableScenario)) |
        FieldDescription("A Scenario that will be used to show the notification about new content available.");
    type->AddField(CreateField("", "New content disable scenario", &CDiaryButton::m_NewContentDisableScenario)) |
        FieldDescription("A Scenario that will be used to hide the notification about new content available.");
    type->AddField(CreateField("", "Block closing with button", &CDiaryButton::m_BlockClosing));
    for (const char* list : {"OnDiaryShow", "OnDiaryHide"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Is current diary open?", &CDiaryButton::m_CurrentOpen)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Is target diary open?", &CDiaryButton::m_TargetOpen)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Highlight state", &CDiaryButton::m_Highlight)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Highlight state target", &CDiaryButton::m_HighlightTarget)) | FieldFlags(0x1);
    type->AddField(CreateField("", "New content", &CDiaryButton::m_NewContent)) | FieldFlags(0x1);
    type->AddField(CreateField("", "New content target", &CDiaryButton::m_NewContentTarget)) | FieldFlags(0x1);
    type->AddFunction(CreateFunctionDef("DoToggleAction", &CDiaryButton::DoToggleAction));
    return true;
}

// ---- The diary -------------------------------------------------------------------------------------------

std::shared_ptr<CDiary> CDiaryButton::GetDiary()
{
    // The search below runs only when no diary is cached or the cached one is gone. A search that
    // finds nothing leaves the cache empty, so the next call searches again.
    if (std::shared_ptr<CDiary> cached = m_Diary.lock())
        return cached;
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    std::shared_ptr<CHierarchyObjectCollection> diaries =
        root ? root->CollectDescendantsOfType(CDiary::GetStaticTypeInfoPtr()) : nullptr;
    if (!diaries || diaries->GetCount() == 0)
    {
        TV_LOG_WARNING(2, "Diary button could not find diary!");
        return nullptr;
    }
    if (diaries->GetCount() > 1)
        TV_LOG_WARNING(3, "Diary button found more than one diary! Selecting first found...");
    std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(diaries->GetAt(0));
    m_Diary = diary;
    return diary;
}

void CDiaryButton::SetDiary(const reference_ptr<CDiary>& diary)
{
    // An empty reference clears the cache, and the next GetDiary searches the hierarchy.
    m_Diary = diary.lock();
}

bool CDiaryButton::HasUnreadContent()
{
    std::shared_ptr<CDiary> diary = GetDiary();
    return diary && diary->HasUnreadContent();
}

// Asks the two scenarios themselves, so one started by content counts too, whereas
// IsScenarioPlaying follows only the scenario this button started.
bool CDiaryButton::IsOpenCloseScenarioPlaying() const
{
    std::shared_ptr<CScenario> open = m_OpenScenario.lock();
    std::shared_ptr<CScenario> close = m_CloseScenario.lock();
    return (open && open->IsPlaying()) || (close && close->IsPlaying());
}

// ---- Opening and closing ---------------------------------------------------------------------------------

void CDiaryButton::DoToggleAction()
{
    std::shared_ptr<CDiary> diary = GetDiary();
    if (!diary)
        return;
    const bool open = diary->IsOpen();
    // The block holds for this toggle alone: a click on the diary's panel and a fast-forward call
    // CloseDiary directly.
    if (open && m_BlockClosing)
        return;
    if (open)
        CloseDiary();
    else
        OpenDiary();
}

void CDiaryButton::OpenDiary()
{
    FireActions("OnDiaryShow");
    // Only the wish is recorded here. StepStates plays the open scenario, and m_CurrentOpen
    // follows once that has finished.
    m_TargetOpen = true;
    std::shared_ptr<CDiary> diary = GetDiary();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // A diary that is already open takes no further lock, and without an inventory the opening
    // still goes on.
    if (diary && !diary->IsOpen() && inventory)
    {
        inventory->LockInventory(GetSelf());
        inventory->Close();
    }
    if (diary)
        diary->OnOpen();
    PlayGameSound(kOpenSound);
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->StopHintEffect();
}

void CDiaryButton::CloseDiary()
{
    FireActions("OnDiaryHide");
    std::shared_ptr<CDiary> diary = GetDiary();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Releases the lock under the same object that OpenDiary took it with. A diary that is already
    // hidden has released it in its own OnPropertyChange.
    if (diary && diary->IsOpen() && inventory)
        inventory->UnlockInventory(GetSelf());
    // The sound depends on the target and not on what is visible, so a second close before the
    // next opening is silent. The test must therefore come before the target is cleared.
    if (m_TargetOpen)
        PlayGameSound(kCloseSound);
    m_TargetOpen = false;
}

void CDiaryButton::OnNewContent(const std::shared_ptr<CDiaryTab>& tab)
{
    // The queue holds one entry at most: while a notice waits, those of further tabs are dropped,
    // and only the first tab's scenario will play.
    if (!m_ContentQueue.empty())
        return;
    // A null tab queues an empty reference, so StepStates still takes the old sign down and brings
    // it up anew, though no notice plays.
    m_ContentQueue.push_back(tab ? tab->GetContentChangedScenario() : reference_ptr<CScenario>());
    m_NewContentTarget = true;
}

void CDiaryButton::OnContentRead()
{
    m_NewContentTarget = false;
}

void CDiaryButton::HighlightOn()
{
    m_HighlightTarget = true;
}

void CDiaryButton::HighlightOff()
{
    m_HighlightTarget = false;
}

// ---- Input -----------------------------------------------------------------------------------------------

void CDiaryButton::FireClickEvents(int32_t kind, const vec2& position)
{
    // A touch click ends here and reaches neither the base class nor the toggle.
    if (kind == CLICK_TOUCH)
        return;
    CButton::FireClickEvents(kind, position);
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // With an item selected in the inventory, a click leaves the diary alone; having no inventory
    // counts as having nothing selected.
    if (!(inventory && inventory->GetSelectedItem()))
        DoToggleAction();
}

void CDiaryButton::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CButton::FireMouseEnter(from, position);
    HighlightOn();
}

void CDiaryButton::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CButton::FireMouseLeave(to, position);
    HighlightOff();
}

// ---- The state machine -----------------------------------------------------------------------------------

void CDiaryButton::PlayScenario(const reference_ptr<CScenario>& scenario)
{
    std::shared_ptr<CScenario> resolved = scenario.lock();
    // A request made while another scenario runs is dropped, not queued. Nothing is lost, as state
    // and target still differ and a later step asks again.
    if (!resolved || IsScenarioPlaying())
        return;
    m_RunningScenario = scenario;
    resolved->Play();
}

bool CDiaryButton::IsScenarioPlaying() const
{
    std::shared_ptr<CScenario> running = m_RunningScenario.lock();
    return running && running->IsPlaying();
}

// Moves one state towards the value. With a scenario it asks for it to play and returns true, and
// the state changes only when CollectFinishedScenario sees the end. Without one the state changes
// at once, and false lets the caller go on within the same step: if m_NewContent is true and has
// no disable scenario, it turns false here and StepStates moves straight on to the highlight.
bool CDiaryButton::Transition(const reference_ptr<CScenario>& scenario, bool& state, bool value)
{
    if (scenario.lock())
    {
        PlayScenario(scenario);
        return true;
    }
    state = value;
    return false;
}

void CDiaryButton::CollectFinishedScenario()
{
    std::shared_ptr<CScenario> running = m_RunningScenario.lock();
    if (!running || running->IsPlaying())
        return;
    const NILO_GUID& id = running->GetGuid();
    // Each row says which state a scenario moves and to what value. The first row with the
    // finished scenario's GUID wins, so a scenario used in two fields moves only the state of the
    // earlier row.
    const struct
    {
        const reference_ptr<CScenario>& m_Scenario;
        bool& m_State;
        bool m_Value;
    } reached[] = {{m_OpenScenario, m_CurrentOpen, true},
                   {m_CloseScenario, m_CurrentOpen, false},
                   {m_HighlightDisableScenario, m_Highlight, false},
                   {m_HighlightEnableScenario, m_Highlight, true},
                   {m_NewContentEnableScenario, m_NewContent, true},
                   {m_NewContentDisableScenario, m_NewContent, false}};
    for (const auto& entry : reached)
    {
        if (entry.m_Scenario.GetId() == id)
        {
            entry.m_State = entry.m_Value;
            break;
        }
    }
    // Dropped so that the same ending is not counted again at the next step.
    m_RunningScenario = reference_ptr<CScenario>();
    // The diary's own flag decides: content may have been read or added while the scenario played,
    // so the target is brought into line with it.
    if (std::shared_ptr<CDiary> diary = GetDiary())
    {
        if (diary->HasUnreadContent() != m_NewContentTarget)
            m_NewContentTarget = diary->HasUnreadContent();
    }
}

// Takes one step by rank, at most one transition scenario at a time. Say sign and highlight are
// both on, every scenario is set and m_TargetOpen turns true: this step plays the sign's disable
// scenario, the step after its end the highlight's, the next one the open scenario, and
// m_CurrentOpen turns true when that ends. With none of these scenarios set, all three states
// change in a single step.
void CDiaryButton::StepStates()
{
    if (IsScenarioPlaying())
        return;
    if (m_CurrentOpen)
    {
        // While the diary is meant to stay open nothing else moves, so queued notices and
        // highlight changes wait until it has closed.
        if (m_TargetOpen)
            return;
        // Without a close scenario the diary counts as closed at once, with or without a diary: otherwise
        // the open state would never clear and a fast-forward would wait for it for ever.
        Transition(m_CloseScenario, m_CurrentOpen, false);
        return;
    }
    if (m_TargetOpen)
    {
        if (m_NewContent && Transition(m_NewContentDisableScenario, m_NewContent, false))
            return;
        if (m_Highlight && Transition(m_HighlightDisableScenario, m_Highlight, false))
            return;
        Transition(m_OpenScenario, m_CurrentOpen, true);
        return;
    }
    if (!m_ContentQueue.empty())
    {
        if (m_NewContent && Transition(m_NewContentDisableScenario, m_NewContent, false))
            return;
        if (m_Highlight && Transition(m_HighlightDisableScenario, m_Highlight, false))
            return;
        // Played beside the state machine: the next step does not wait for it.
        if (std::shared_ptr<CScenario> notice = m_ContentQueue.front().lock())
            notice->Play();
        // Removed even when the scenario did not resolve, or an empty entry would block the
        // highlight and the sign below for good.
        m_ContentQueue.erase(m_ContentQueue.begin());
        return;
    }
    if (m_Highlight != m_HighlightTarget)
    {
        // The sign gives way before the highlight changes and comes back through the last branch
        // once the highlight is off, if it is still wanted.
        if (m_NewContent && Transition(m_NewContentDisableScenario, m_NewContent, false))
            return;
        if (m_HighlightTarget)
            Transition(m_HighlightEnableScenario, m_Highlight, true);
        else
            Transition(m_HighlightDisableScenario, m_Highlight, false);
        return;
    }
    // No notice while the highlight shows.
    if (m_NewContent == m_NewContentTarget || m_Highlight)
        return;
    if (m_NewContentTarget)
        Transition(m_NewContentEnableScenario, m_NewContent, true);
    else
        Transition(m_NewContentDisableScenario, m_NewContent, false);
}

// False while a scenario of this button runs, so FastForward then leaves the states alone and
// IsAnimating gives the base's answer.
bool CDiaryButton::HasPendingReset() const
{
    return !IsScenarioPlaying() && (m_Highlight || m_CurrentOpen);
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CDiaryButton::OnCreate(bool loading)
{
    CButton::OnCreate(loading);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (hierarchy && hierarchy->GetCreationFlag1())
    {
        RegisterMechanicsSound(kOpenSound);
        RegisterMechanicsSound(kCloseSound);
    }
}

void CDiaryButton::OnLoad()
{
    CButton::OnLoad();
    // Only the target is set here. If the sign does not match it, later steps bring it into line
    // through its scenarios.
    if (std::shared_ptr<CDiary> diary = GetDiary())
        m_NewContentTarget = diary->HasUnreadContent();
}

void CDiaryButton::Update(float frameTime)
{
    CButton::Update(frameTime);
    m_StepTimer += frameTime;
    if (m_StepTimer < kStepTime)
        return;
    // Set to zero and not reduced by kStepTime, so time beyond the step is dropped and a long
    // frame gives one step, not several.
    m_StepTimer = 0.0;
    // Collecting must come first. In the other order StepStates would find the open scenario
    // finished but m_CurrentOpen still false, and would play it a second time.
    CollectFinishedScenario();
    StepStates();
}

bool CDiaryButton::IsAnimating(float& remaining)
{
    return HasPendingReset() || CButton::IsAnimating(remaining);
}

void CDiaryButton::FastForward()
{
    CButton::FastForward();
    if (!HasPendingReset())
        return;
    m_HighlightTarget = false;
    // A fast-forward comes before every save: the diary closes as a click would close it, so that content
    // which hides it from "OnDiaryHide" (not from the close scenario) is not saved on screen with a button
    // that takes it for closed, and a continued game finds it closed, as it finds an open zoom.
    if (m_TargetOpen)
        CloseDiary();
    m_TargetOpen = false;
    // One step taken at once, without waiting for the timer. An open diary without a close
    // scenario counts as closed here; with one, the scenario is only started, and m_CurrentOpen
    // clears when a later step collects it.
    CollectFinishedScenario();
    StepStates();
}

// ---- The map button --------------------------------------------------------------------------------------

bool CVelundMapButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Fade time", &CVelundMapButton::m_FadeTime));
    type->AddField(CreateField("", "Scale (over)", &CVelundMapButton::m_OverScale));
    return true;
}

void CVelundMapButton::Update(float frameTime)
{
    CButton::Update(frameTime);
    // A fade time of 0 or less turns at once.
    const float step = m_FadeTime > 0.0f ? frameTime / m_FadeTime : 1.0f;
    // Progress stays between 0 and 1 and turns round from where it stands if the mouse leaves
    // halfway. With a fade time of 0.5 and frames of 0.1 the step is 0.2, so five frames cover the
    // whole way.
    m_HoverProgress = std::clamp(m_HoverProgress + (IsHovered() ? step : -step), 0.0f, 1.0f);
    ApplyOverAlpha();
    // Progress 0 gives scale 1 and progress 1 gives m_OverScale: with 1.2 and progress 0.5 the
    // result is 0.2 * 0.5 + 1 = 1.1.
    const float scale = (m_OverScale - 1.0f) * m_HoverProgress + 1.0f;
    SetScale(vec2{scale, scale});
}

void CVelundMapButton::ApplyOverAlpha()
{
    const std::shared_ptr<IGfxObject2D>& over = GetStateImage(STATE_IMAGE_OVER);
    if (!over)
        return;
    color value = over->GetColor();
    // Multiplied by the button's absolute alpha so that the over image fades along with it: 0.5 at
    // progress 0.4 gives 0.2.
    value.a = GetColorAbsolute().a * m_HoverProgress;
    over->SetColor(value);
}

// Shows or hides all three state images together instead of choosing one by state. The over image
// stays unseen without hovering because its alpha is then 0, not because it is hidden.
void CVelundMapButton::RefreshImage()
{
    const bool visible = IsVisible();
    for (const EStateImage slot : {STATE_IMAGE_UP, STATE_IMAGE_DOWN, STATE_IMAGE_OVER})
    {
        if (const std::shared_ptr<IGfxObject2D>& image = GetStateImage(slot))
            image->SetVisible(visible);
    }
    if (const std::shared_ptr<IGfxObject2D>& caption = GetCaptionText())
        caption->SetVisible(visible);
}

void CVelundMapButton::OnPropertyChange(const CClassField* field)
{
    CButton::OnPropertyChange(field);
    // Comes after the base call so that the hover alpha stands, whatever the base did to the over
    // image.
    ApplyOverAlpha();
}

void CVelundMapButton::UpdateGfxColor()
{
    // Goes straight to CHierarchyObject2D, past CButton, and colours the parts here. The loop
    // leaves out the over image, since the plain image colour would wipe out its hover alpha.
    CHierarchyObject2D::UpdateGfxColor();
    ApplyOverAlpha();
    const color images = ImageColor();
    for (const EStateImage slot : {STATE_IMAGE_UP, STATE_IMAGE_DOWN})
    {
        if (const std::shared_ptr<IGfxObject2D>& image = GetStateImage(slot))
            image->SetColor(images);
    }
    if (const std::shared_ptr<IGfxObject2D>& caption = GetCaptionText())
        caption->SetColor(TextColor());
}

void CVelundMapButton::UpdateGfx(bool unused)
{
    CButton::UpdateGfx(unused);
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    // Without a renderer there are no order numbers to draw, and the images keep what the base
    // gave them.
    if (!renderer)
        return;
    // The over image and then the caption come last in drawing order.
    if (const std::shared_ptr<IGfxObject2D>& over = GetStateImage(STATE_IMAGE_OVER))
        over->SetRenderOrder(renderer->NextRenderOrder());
    if (const std::shared_ptr<IGfxObject2D>& caption = GetCaptionText())
        caption->SetRenderOrder(renderer->NextRenderOrder());
}
} // namespace Tovra
