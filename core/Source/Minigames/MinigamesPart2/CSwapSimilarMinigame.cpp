/*
 * Runs a board of tiles on which two may change places if they are near enough and share a
 * feature, until every tile is back where it stood before the shuffle. Taps and drags both lead to
 * TrySwap, which locks the board and passes the pair in m_First and m_Second through a scenario
 * before the move, the move itself and a scenario after it; a stage with nothing to play is
 * skipped at once. The rules go by a tile's home, which changes when a move ends. InitializeGame
 * must link the tiles before they can answer input.
 */
#include "core/Source/Minigames/MinigamesPart2/CSwapSimilarMinigame.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CloneObjectInto.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwapSimilarMGElement, 0)
TV_RTTI_IMPLEMENT(CSwapSimilarMinigame, 0)

namespace
{
// These names register the minigame's callbacks and are passed again when triggers are connected,
// so both uses must stay the same text.
constexpr const char* kBeforeSwapEnd = "OnBeforeSwapAnimEnd";
constexpr const char* kSwapAnimEnd = "OnSwapElementsAnimEnd";
constexpr const char* kAfterSwapEnd = "OnAfterSwapAnimEnd";
constexpr const char* kFlightFinishedTrigger = "OnFlightFinished";
constexpr const char* kScenarioEndTrigger = "OnEnd";

// An object without a hierarchy, or in one that holds data alone, counts as being in the editor.
bool SwapSimilarEditor(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return !hierarchy || hierarchy->IsDataOnly();
}

// Acts on particle effects and panels; an object of another type is passed over, and so is a null
// one.
void ShowEffectObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!object)
        return;
    if (std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(object))
    {
        effect->ResumeEmitters();
        return;
    }
    if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(object))
    {
        panel->Show();
        panel->Play();
    }
}

void HideEffectObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!object)
        return;
    if (std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(object))
    {
        effect->StopEmitters();
        return;
    }
    if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(object))
    {
        panel->Stop();
        panel->Hide();
    }
}

void StopScenario(const reference_ptr<CScenario>& reference)
{
    if (std::shared_ptr<CScenario> scenario = reference.lock())
    {
        // Stopped and set back to time 0, so a highlight cut short is not left part of the way
        // through.
        scenario->Stop();
        scenario->SetTime(0.0f);
    }
}
} // namespace

// ---- CSwapSimilarMGElement ---------------------------------------------------------------------------------

bool CSwapSimilarMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapSimilarMGElement;
    type->AddField(CreateVectorField("", "Features", &C::m_Features));
    type->AddField(CreateField("Highlights", "Selected", &C::m_Selected)) |
        FieldDescription("If defined this scenario will be played instead of default highlight FX when this element is "
                         "selected. This can be changed by 'Use all highlights' option in MG");
    type->AddField(CreateField("Highlights", "Similar", &C::m_Similar)) |
        FieldDescription("If defined this scenario will be played instead of default Is Similar FX if this element can "
                         "be swapped witch selected element. This can be changed by 'Use all highlights' option in MG");
    type->AddField(CreateField("Animations", "Before Swap", &C::m_BeforeSwap)) |
        FieldDescription("If defined this scenario will be played before swap animation");
    type->AddField(CreateField("Animations", "After Swap", &C::m_AfterSwap)) |
        FieldDescription("If defined this scenario will be played after end of swap animation");
    type->AddField(CreateField("", "Show Neighbour Distance", &C::m_ShowNeighbourDistance));
    // These read-only fields are filled by InitializeGame on its first run. Later runs stop early
    // once m_Randomized is set and leave them as they are.
    type->AddField(CreateField("", "SelectedFX", &C::m_SelectedFXObject)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "SimilarFX", &C::m_SimilarFXObject)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Start Pos", &C::m_StartPos)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Skip Position", &C::m_SkipPosition)) | FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("", "Over cursor", &C::m_OverCursor), kFieldPickedFromList));
    return true;
}

// Besides linking the tile, takes its present position as home and target. Call it when the tile
// stands at rest on its place, as RebuildBoard does after positioning.
void CSwapSimilarMGElement::SetMinigame(const std::weak_ptr<CSwapSimilarMinigame>& minigame)
{
    m_Minigame = minigame;
    m_Home = GetPosition();
    m_Target = GetPosition();
}

void CSwapSimilarMGElement::SetSelectedFX(const std::shared_ptr<CHierarchyObject2D>& fx)
{
    m_SelectedFXObject = reference_ptr<CHierarchyObject2D>(fx);
}

void CSwapSimilarMGElement::SetSimilarFX(const std::shared_ptr<CHierarchyObject2D>& fx)
{
    m_SimilarFXObject = reference_ptr<CHierarchyObject2D>(fx);
}

void CSwapSimilarMGElement::SetScenarios(const std::shared_ptr<CScenario>& selected,
                                         const std::shared_ptr<CScenario>& similar,
                                         const std::shared_ptr<CScenario>& before,
                                         const std::shared_ptr<CScenario>& after)
{
    m_Selected = reference_ptr<CScenario>(selected);
    m_Similar = reference_ptr<CScenario>(similar);
    m_BeforeSwap = reference_ptr<CScenario>(before);
    m_AfterSwap = reference_ptr<CScenario>(after);
}

// Sends the tile to a point and keeps its input off until EndMove. The home stays the old place
// during a flight, so the rules do not see the tile as moved before it has landed.
void CSwapSimilarMGElement::MoveTo(const vec2& point, float speed, bool animate)
{
    if (IsFlying())
        StopFlight();
    m_Target = point;
    SetNoInput(true);
    // Target and flag are both set before any movement, because a move can end within this call
    // and EndMove reads them.
    m_MovePending = true;
    if (!animate)
    {
        // The position is set before EndMove, whose IsSolved test compares positions. The speed is
        // not used on this path.
        SetPosition(point);
        EndMove();
        return;
    }
    // A flight of no length or no speed never starts and so never ends: the tile would wait without input
    // for ever. It lands at once, with the trigger and the hook a landing has.
    if (!std::isfinite(speed) || speed <= 0.0f ||
        !StartFlight(GetPosition(), point, speed, false, CObject2DFlight::kTypeSpeed))
    {
        SetPosition(point);
        NotifyFlightFinished();
    }
}

void CSwapSimilarMGElement::EndMove()
{
    // The flag lets one move end once, so a second report of the same landing changes nothing.
    if (!m_MovePending)
        return;
    m_MovePending = false;
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    // On a finished board the tile keeps its input off.
    if (!minigame || minigame->IsFinished())
        return;
    // During a swap both tiles stay locked until OnAfterSwapAnimEnd. Moves outside one, such as a
    // refused drop going home, give the input back here.
    if (!minigame->IsSwapping())
        SetNoInput(false);
    // Here the move becomes final for CanSwap and FindElementAt. The solved test follows each
    // landing; in a swap the tile still in flight is normally off its place, so the later landing
    // decides.
    m_Home = m_Target;
    if (minigame->IsSolved())
        minigame->FinishGame();
}

// The widget highlighter replaces everything else. Without it a scenario is preferred: with one
// set the effect object stays dark unless "Use all highlights" is on, and with none set the effect
// is shown.
void CSwapSimilarMGElement::ShowSelectedHighlight()
{
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
    {
        StartHighlight(false);
        return;
    }
    std::shared_ptr<CScenario> scenario = m_Selected.lock();
    if (scenario)
        scenario->Play();
    if (!scenario || (minigame && minigame->UsesAllHighlights()))
        ShowEffectObject(m_SelectedFXObject.lock());
}

// Makes the same choices as ShowSelectedHighlight, so that it ends what was started. A change to
// the order of preference has to be made in both.
void CSwapSimilarMGElement::HideSelectedHighlight()
{
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
    {
        EndHighlighter(false);
        return;
    }
    StopScenario(m_Selected);
    if (!m_Selected.lock() || (minigame && minigame->UsesAllHighlights()))
        HideEffectObject(m_SelectedFXObject.lock());
}

// Follows the same preference as the selected highlight, but the widget highlighter has no part in
// it.
void CSwapSimilarMGElement::ShowSimilarHighlight()
{
    std::shared_ptr<CScenario> scenario = m_Similar.lock();
    if (scenario)
        scenario->Play();
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (!scenario || (minigame && minigame->UsesAllHighlights()))
        ShowEffectObject(m_SimilarFXObject.lock());
}

void CSwapSimilarMGElement::HideSimilarHighlight()
{
    StopScenario(m_Similar);
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (!m_Similar.lock() || (minigame && minigame->UsesAllHighlights()))
        HideEffectObject(m_SimilarFXObject.lock());
}

// Plays a scenario and, if a target and function are given, has its end call them. Without a
// scenario nothing plays and nothing is reported, so the caller must pick a tile that has one.
void CSwapSimilarMGElement::PlayScenario(const reference_ptr<CScenario>& reference, CRttiClass* target,
                                         const std::string& function)
{
    std::shared_ptr<CScenario> scenario = reference.lock();
    if (!scenario)
        return;
    // Old connections go even when no new one is made. A tile that reported the end in one swap
    // may be the silent one in the next, and would otherwise report again.
    scenario->ClearTriggerConnections(kScenarioEndTrigger);
    if (target != nullptr && !function.empty())
        scenario->ConnectUniqueTriggerTo(kScenarioEndTrigger, target, function);
    scenario->Play();
}

void CSwapSimilarMGElement::PlayBeforeSwap(CRttiClass* target, const std::string& function)
{
    PlayScenario(m_BeforeSwap, target, function);
}

void CSwapSimilarMGElement::PlayAfterSwap(CRttiClass* target, const std::string& function)
{
    PlayScenario(m_AfterSwap, target, function);
}

// Zero stands for no scenario as well as for one without length; BeginSwap skips its stage when
// both tiles give zero.
float CSwapSimilarMGElement::GetBeforeSwapDuration() const
{
    std::shared_ptr<CScenario> scenario = m_BeforeSwap.lock();
    return scenario ? scenario->GetDuration() : 0.0f;
}

float CSwapSimilarMGElement::GetAfterSwapDuration() const
{
    std::shared_ptr<CScenario> scenario = m_AfterSwap.lock();
    return scenario ? scenario->GetDuration() : 0.0f;
}

void CSwapSimilarMGElement::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    // A hand edit can change the length of the list, so it is brought back to the board's feature
    // count, which AreSimilar uses as its range.
    if (field != nullptr && minigame && field->GetName() == std::string_view("Features"))
        ResizeFeatures(minigame->GetFeatureCount());
}

// Adds drawing aids in the editor: feature values and, on request, the reach within which a
// neighbour may be swapped.
void CSwapSimilarMGElement::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    if (!SwapSimilarEditor(*this))
        return;
    const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    // Labels sit 5 units inside the corners: for a tile of 100 by 80 at (5, 5), (95, 5), (5, 75)
    // and (95, 75). Features after the fourth are not drawn.
    const vec2 corners[4] = {{5.0f, 5.0f}, {w - 5.0f, 5.0f}, {5.0f, h - 5.0f}, {w - 5.0f, h - 5.0f}};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < 4 && i < m_Features.size(); ++i)
        renderer->DrawDebugText(LocalToWorld(corners[i], true), std::to_string(m_Features[i]), red, 1.0f);
    if (!m_ShowNeighbourDistance)
        return;
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    // The reach is counted in tile sizes, so the ring is an ellipse on oblong tiles: 100 by 80
    // with a reach of 1.5 gives radii of 150 and 120. A tile without a minigame shows a reach of
    // 1.
    const float reach = minigame ? minigame->GetMaxDistance() : 1.0f;
    const float rx = w * reach;
    const float ry = h * reach;
    const vec2 pivot = GetPivot();
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    vec2 from = LocalToWorld(pivot + vec2{rx, 0.0f}, true);
    // Twenty chords of 18 degrees each. The last angle is a full turn, which brings the line back
    // to its starting point.
    for (int k = 1; k <= 20; ++k)
    {
        const float a = static_cast<float>(k) * 6.2831855f / 20.0f;
        const vec2 to = LocalToWorld(pivot + vec2{rx * std::cos(a), ry * std::sin(a)}, true);
        renderer->AddDebugLine(from, to, green);
        from = to;
    }
}

// Tiles take a tap whenever the minigame is interactive, and a drag if the board allows it. The
// base class is not asked for further gestures.
void CSwapSimilarMGElement::GetExpectedGestures(std::set<int32_t>& gestures)
{
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (!minigame || !minigame->IsInteractive())
        return;
    if (minigame->IsDragAllowed())
        gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

// Drives play by taps. The first tap selects a tile and a tap on the same one lets it go. A tap on
// another swaps the two if the rules allow it; if not, the selection passes to the new tile.
void CSwapSimilarMGElement::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    // The base class has seen the click by now; other click kinds go no further than that.
    if (!minigame || !minigame->IsInteractive() || (kind != CLICK_LEFT && kind != CLICK_TOUCH))
        return;
    const std::shared_ptr<CSwapSimilarMGElement> self = GetSelfAs<CSwapSimilarMGElement>();
    const std::shared_ptr<CSwapSimilarMGElement> selected = minigame->GetSelected();
    if (selected == self)
    {
        minigame->ClearSimilarHighlights();
        minigame->SetSelected(nullptr);
        return;
    }
    MoveDownToLast();
    // The marks belong to the previous selection and must go before a swap starts or a new tile
    // marks its own partners.
    minigame->ClearSimilarHighlights();
    if (selected && minigame->CanSwap(selected, self))
    {
        minigame->TrySwap(selected, self);
        minigame->SetSelected(nullptr);
        return;
    }
    minigame->SetSelected(self);
    // Marks the tiles that would accept a swap with this one, so the player sees where the second
    // tap can go.
    minigame->HighlightSimilar(self);
}

void CSwapSimilarMGElement::DragStart(SDragGestureEventInfo& gesture)
{
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        gesture.offset = environment->GetDragOffset();
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (!minigame)
        return;
    const std::shared_ptr<CSwapSimilarMGElement> self = GetSelfAs<CSwapSimilarMGElement>();
    minigame->ClearSimilarHighlights();
    // The tapped selection is dropped before the highlight is shown, since the dragged tile may be
    // the selected one and would lose its highlight again.
    minigame->SetSelected(nullptr);
    minigame->HighlightSimilar(self);
    // Shown directly and not through SetSelected, so m_Selected stays empty during a drag and no
    // select sound plays. DragEnd and DragCancel therefore have to hide it themselves.
    ShowSelectedHighlight();
    MoveDownToLast();
}

void CSwapSimilarMGElement::DragEnd(SDragGestureEventInfo& gesture)
{
    CPanel::DragUpdate(gesture);
    HideSelectedHighlight();
    std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock();
    if (!minigame)
        return;
    // Homes are positions within the parent, so the drop point is brought into the same space
    // before it is compared with them.
    const vec2 drop = WorldToParent(gesture.position + gesture.offset, false);
    minigame->ClearSimilarHighlights();
    const std::shared_ptr<CSwapSimilarMGElement> self = GetSelfAs<CSwapSimilarMGElement>();
    // May be null or the dragged tile itself, whose home still covers the place it left. TrySwap
    // refuses both.
    const std::shared_ptr<CSwapSimilarMGElement> target = minigame->FindElementAt(drop);
    if (target)
        target->MoveDownToLast();
    // A refused tile goes straight home; m_Home was not changed by the drag. An accepted one moves
    // on from the drop point, under the control of the swap.
    if (!minigame->TrySwap(self, target))
        MoveTo(m_Home, 0.0f, false);
}

void CSwapSimilarMGElement::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    HideSelectedHighlight();
    // Home is still the place the tile was dragged from, so setting the position is enough; no
    // move is begun and nothing is checked.
    SetPosition(m_Home);
    if (std::shared_ptr<CSwapSimilarMinigame> minigame = m_Minigame.lock())
        minigame->ClearSimilarHighlights();
}

void CSwapSimilarMGElement::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (m_OverCursor == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kOverCursorLayer, m_OverCursor);
}

void CSwapSimilarMGElement::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    // The same test as on entering, so a tile without a cursor of its own does not touch a layer
    // that it never set.
    if (m_OverCursor == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kOverCursorLayer, std::string());
}

// ---- CSwapSimilarMinigame ----------------------------------------------------------------------------------

bool CSwapSimilarMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapSimilarMinigame;
    type->AddField(CreateField("", "Element features", &C::m_ElementFeatures));
    type->AddField(CreateField("", "Element Tile Size", &C::m_TileSize));
    type->AddField(CreateField("", "Board Columns", &C::m_BoardColumns));
    type->AddField(CreateField("", "Board Rows", &C::m_BoardRows));
    type->AddField(CreateField("", "Max Dist to Neighbour", &C::m_MaxDistance));
    type->AddField(CreateField("", "Shuffle steps", &C::m_ShuffleSteps));
    type->AddField(CreateField("", "Animate Move", &C::m_AnimateMove));
    type->AddField(CreateField("", "Move Speed", &C::m_MoveSpeed));
    type->AddField(CreateField("", "Drag Allowed", &C::m_DragAllowed)) |
        FieldDescription("If set to true elements can be swapped using drag");
    type->AddField(CreateField("", "Use all highlights", &C::m_UseAllHighlights)) |
        FieldDescription("If set to true both fx highlights and scenario highlights will be used (in other case "
                         "scenario takes precedence over fx). <br />NOTE: Read info about widget Highlighter.");
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("If set then ALL other 'Selected Highlights' are replaced with widget highligter. 'Similar "
                         "Highlights' work as usual");
    type->AddField(CreateField("", "Randomize On Reset", &C::m_RandomizeOnReset)) |
        FieldDescription("If set to true reset will always generate new layout");
    type->AddField(CreateField("", "Selected FX", &C::m_SelectedFX)) |
        FieldDescription("Use Panel or ParticleEfect2D here");
    type->AddField(CreateField("", "Is Similar FX", &C::m_IsSimilarFX)) |
        FieldDescription("Use Panel or ParticleEfect2D here");
    type->AddField(CreateField("", "Select Sound", &C::m_SelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Swap Sound", &C::m_SwapSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Randomized", &C::m_Randomized)) | FieldFlags(kFieldReadOnly);
    // Registered so that scenario and flight triggers can reach the stages of a swap by name.
    type->AddFunction(CreateFunction(kBeforeSwapEnd, &C::BeforeSwapEnded));
    type->AddFunction(CreateFunction(kSwapAnimEnd, &C::SwapFlightEnded));
    type->AddFunction(CreateFunction(kAfterSwapEnd, &C::AfterSwapEnded));
    return true;
}

void CSwapSimilarMinigame::SetEffectTemplates(const std::shared_ptr<CHierarchyObject2D>& selected,
                                              const std::shared_ptr<CHierarchyObject2D>& similar)
{
    m_SelectedFX = reference_ptr<CHierarchyObject2D>(selected);
    m_IsSimilarFX = reference_ptr<CHierarchyObject2D>(similar);
}

void CSwapSimilarMinigame::PlaySound(const std::string& name)
{
    if (name.empty())
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(name, false);
}

// Measures in tiles, not units, on each axis separately. With tiles of 100 by 50, homes at (0, 0)
// and (100, 50) are 1 apart both ways, giving about 1.41, so a limit of 1 allows straight
// neighbours but not diagonal ones.
float CSwapSimilarMinigame::GetTileDistance(float x1, float y1, float x2, float y2) const
{
    // Keeps a zero or tiny tile size out of the divisions below.
    if (m_TileSize.x < 1.0f || m_TileSize.y < 1.0f)
        return kNoDistance;
    const float dx = (x2 - x1) / m_TileSize.x;
    const float dy = (y2 - y1) / m_TileSize.y;
    return std::sqrt(dx * dx + dy * dy);
}

// One equal value at the same index is enough: {1, 2} matches {3, 2}, but not {2, 1}. With a
// feature count of zero no two tiles are similar and nothing can be swapped.
bool CSwapSimilarMinigame::AreSimilar(const CSwapSimilarMGElement& a, const CSwapSimilarMGElement& b) const
{
    const uint32_t count = GetFeatureCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (a.FeatureAt(i) == b.FeatureAt(i))
            return true;
    }
    return false;
}

// The single rule for taps, drags, highlights and the shuffle. It gives the same answer with the
// tiles exchanged, which is what lets a swap be undone.
bool CSwapSimilarMinigame::CanSwap(const std::shared_ptr<CSwapSimilarMGElement>& a,
                                   const std::shared_ptr<CSwapSimilarMGElement>& b) const
{
    if (!a || !b || a == b || a->IsFlying() || b->IsFlying())
        return false;
    // Measured between homes, so a dragged tile is judged from the place it left. A distance equal
    // to the limit is still allowed.
    if (GetTileDistance(a->GetHome().x, a->GetHome().y, b->GetHome().x, b->GetHome().y) > m_MaxDistance)
        return false;
    return AreSimilar(*a, *b);
}

// Finds the tile whose home area covers a point, with the home taken as the centre of the area.
std::shared_ptr<CSwapSimilarMGElement> CSwapSimilarMinigame::FindElementAt(const vec2& point) const
{
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
    {
        // A flying tile has left its home, so its old place must not answer for it.
        if (tile->IsFlying())
            continue;
        // The edges are left out: a tile 100 wide with its home at 200 covers x above 150 and
        // below 250.
        if (std::fabs(tile->GetHome().x - point.x) < tile->GetWidth() / 2.0f &&
            std::fabs(tile->GetHome().y - point.y) < tile->GetHeight() / 2.0f)
            return tile;
    }
    return nullptr;
}

void CSwapSimilarMinigame::SetSelected(const std::shared_ptr<CSwapSimilarMGElement>& tile)
{
    // The old highlight ends before the new one starts, so selecting the same tile again leaves it
    // lit. Passing null clears the selection without a sound.
    if (m_Selected)
        m_Selected->HideSelectedHighlight();
    if (tile)
    {
        tile->ShowSelectedHighlight();
        PlaySound(m_SelectSound);
    }
    m_Selected = tile;
}

void CSwapSimilarMinigame::HighlightSimilar(const std::shared_ptr<CSwapSimilarMGElement>& tile)
{
    for (const std::shared_ptr<CSwapSimilarMGElement>& other : m_Elements)
    {
        // CanSwap turns down the tile itself, so it is not marked as its own partner.
        if (CanSwap(tile, other))
            other->ShowSimilarHighlight();
    }
}

void CSwapSimilarMinigame::ClearSimilarHighlights()
{
    // Goes over the whole board, since no record is kept of which tiles were marked.
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
        tile->HideSimilarHighlight();
}

// Compares exactly, without a tolerance. This works because tiles trade their homes as whole
// values and do not compute them anew, but it needs a move to end precisely on its target. An
// empty board counts as solved.
bool CSwapSimilarMinigame::IsSolved() const
{
    return std::all_of(m_Elements.begin(), m_Elements.end(), [](const std::shared_ptr<CSwapSimilarMGElement>& tile) {
        return tile->GetPosition().x == tile->GetSkipPosition().x && tile->GetPosition().y == tile->GetSkipPosition().y;
    });
}

void CSwapSimilarMinigame::Shuffle()
{
    const size_t n = m_Elements.size();
    // An empty board has nothing to draw for, and no count to take a draw modulo.
    if (n == 0)
        return;
    // A damaged count (billions of steps, a hundred passes of them) would hold the game for minutes.
    const uint32_t steps = std::min(m_ShuffleSteps, kMaxShuffleSteps);
    // The count is of draws, not of swaps: drawing the same tile twice or a pair that may not swap
    // uses up a step.
    for (uint32_t k = 0; k < steps; ++k)
    {
        const size_t i = static_cast<size_t>(NiloRand()) % n;
        const size_t j = static_cast<size_t>(NiloRand()) % n;
        // Only an exchange the player could make: each one can be undone by the same swap, so the deal
        // can always be solved. Exchanging any two tiles, as a plain shuffle would, deals boards that a
        // distance limit or the features can never put right.
        if (i == j || !CanSwap(m_Elements[i], m_Elements[j]))
            continue;
        // Both homes are read before either tile moves. A move without animation can change the
        // home at once, and the second tile would then be sent to where it already stands.
        const vec2 homeI = m_Elements[i]->GetHome();
        const vec2 homeJ = m_Elements[j]->GetHome();
        m_Elements[i]->MoveTo(homeJ, 0.0f, false);
        m_Elements[j]->MoveTo(homeI, 0.0f, false);
    }
}

void CSwapSimilarMinigame::SetAllInput(bool on)
{
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
        tile->SetNoInput(!on);
}

// Accepts a swap and starts it, or returns false and changes nothing, which leaves it to the
// caller to take a dragged tile home. Null tiles are allowed and refused.
bool CSwapSimilarMinigame::TrySwap(const std::shared_ptr<CSwapSimilarMGElement>& first,
                                   const std::shared_ptr<CSwapSimilarMGElement>& second)
{
    if (!first || !second || IsSwapping() || !CanSwap(first, second))
        return false;
    // The lock and the pair come before BeginSwap, because with no scenarios and no animation the
    // whole swap ends inside that call. Set afterwards, they would leave the board locked with a
    // pair that is already done.
    SetAllInput(false);
    m_First = first;
    m_Second = second;
    BeginSwap();
    return true;
}

void CSwapSimilarMinigame::BeginSwap()
{
    const float d1 = m_First->GetBeforeSwapDuration();
    const float d2 = m_Second->GetBeforeSwapDuration();
    // With nothing to play no end trigger would come, so the next stage is called directly.
    if (d1 == 0.0f && d2 == 0.0f)
    {
        StartSwapAnimation();
        return;
    }
    // The longer scenario reports the end, so both have finished before the tiles move. With 0.5
    // and 1.2 seconds the second tile reports; on a tie the first does. The one chosen has a
    // length above zero, so there is a scenario to report.
    const bool firstCarries = d1 >= d2;
    m_First->PlayBeforeSwap(firstCarries ? this : nullptr, firstCarries ? kBeforeSwapEnd : "");
    m_Second->PlayBeforeSwap(firstCarries ? nullptr : this, firstCarries ? "" : kBeforeSwapEnd);
}

void CSwapSimilarMinigame::OnBeforeSwapAnimEnd()
{
    // An end that arrives after the pair was released has no swap to carry on.
    if (IsSwapping())
        StartSwapAnimation();
}

void CSwapSimilarMinigame::StartSwapAnimation()
{
    // Held in locals because a move can land at once and run the swap to its end, which releases
    // m_First and m_Second before the code below is done with them.
    const std::shared_ptr<CSwapSimilarMGElement> first = m_First;
    const std::shared_ptr<CSwapSimilarMGElement> second = m_Second;
    const vec2 homeFirst = first->GetHome();
    const vec2 homeSecond = second->GetHome();
    // Connected before the moves: a flight that cannot start lands at once and its trigger must be heard.
    if (m_AnimateMove)
        second->ConnectUniqueTriggerTo(kFlightFinishedTrigger, this, kSwapAnimEnd);
    // The first tile moves first and the second reports, so an immediate landing of the second
    // finds the first already on its way. After a drag the first starts near its goal, while the
    // second covers the full distance at the same speed.
    first->MoveTo(homeSecond, m_MoveSpeed, m_AnimateMove);
    second->MoveTo(homeFirst, m_MoveSpeed, m_AnimateMove);
    PlaySound(m_SwapSound);
    // No trigger was connected for tiles that are simply set in place, so the stage is ended by
    // hand.
    if (!m_AnimateMove)
        OnSwapElementsAnimEnd();
}

void CSwapSimilarMinigame::OnSwapElementsAnimEnd()
{
    if (!IsSwapping())
        return;
    // Later flights of these tiles must not be taken for the end of a swap.
    m_First->ClearTriggerConnections(kFlightFinishedTrigger);
    m_Second->ClearTriggerConnections(kFlightFinishedTrigger);
    StartAfterSwap();
}

void CSwapSimilarMinigame::StartAfterSwap()
{
    const std::shared_ptr<CSwapSimilarMGElement> first = m_First;
    const std::shared_ptr<CSwapSimilarMGElement> second = m_Second;
    // The pair stays without input while the closing scenarios play.
    first->SetNoInput(true);
    second->SetNoInput(true);
    const float e1 = first->GetAfterSwapDuration();
    const float e2 = second->GetAfterSwapDuration();
    if (e1 == 0.0f && e2 == 0.0f)
    {
        OnAfterSwapAnimEnd();
        return;
    }
    // The longer scenario reports here as well: 0.4 against 0.4 goes to the first tile, 0.4
    // against 0.6 to the second.
    const bool firstCarries = e1 >= e2;
    first->PlayAfterSwap(firstCarries ? this : nullptr, firstCarries ? kAfterSwapEnd : "");
    second->PlayAfterSwap(firstCarries ? nullptr : this, firstCarries ? "" : kAfterSwapEnd);
}

void CSwapSimilarMinigame::OnAfterSwapAnimEnd()
{
    // The pair is released before input returns, so a tap that follows can start a new swap. If
    // the move solved the board, it has already finished and stays locked.
    m_First.reset();
    m_Second.reset();
    if (!IsFinished())
        SetAllInput(true);
}

// Fits the tile list to the board size and keeps the tiles that still have a place. The list runs
// row by row, so a tile lies at row * columns + column. Going from 2 rows of 3 to 3 rows of 2, the
// third tile of both rows is destroyed, and two empty entries are added at the end and filled.
void CSwapSimilarMinigame::RebuildBoard()
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    // A damaged count would have the editor make millions of tiles.
    const size_t R = std::min(m_BoardRows, kMaxBoardSide);
    const size_t C = std::min(m_BoardColumns, kMaxBoardSide);
    size_t r = std::min(m_BuiltRows, kMaxBoardSide);
    size_t c = std::min(m_BuiltColumns, kMaxBoardSide);
    // A list collected from the scene need not be the built grid: it is read as one, short rows padded.
    m_Elements.resize(std::max(m_Elements.size(), r * c));
    // Padding leaves empty entries in the list, which have no object to destroy.
    const auto destroy = [&](size_t index) {
        if (index < m_Elements.size() && m_Elements[index])
            hierarchy->DestroyObject(m_Elements[index]);
    };
    if (R < r)
    {
        // Surplus rows are the tail of the list: from 4 rows of 3 down to 2, entries 6 to 11 go.
        for (size_t i = R * c; i < m_Elements.size(); ++i)
            destroy(i);
        m_Elements.resize(R * c);
        r = R;
    }
    if (C < c)
    {
        // From the last row upwards, so that erasing does not shift the rows still to be treated.
        for (size_t row = r; row-- > 0;)
        {
            for (size_t i = row * c + C; i < (row + 1) * c; ++i)
                destroy(i);
            m_Elements.erase(m_Elements.begin() + static_cast<std::ptrdiff_t>(row * c + C),
                             m_Elements.begin() + static_cast<std::ptrdiff_t>((row + 1) * c));
        }
        c = C;
    }
    if (r < R)
    {
        // New rows are empty entries at the end; the loop at the bottom creates their tiles.
        m_Elements.resize(R * c);
        r = R;
    }
    if (c < C)
    {
        // Room is made at the end of every row, again from the last. With two rows growing from 2
        // to 3 columns, an entry goes in at index 4 and then at index 2.
        for (size_t row = r; row-- > 0;)
            m_Elements.insert(m_Elements.begin() + static_cast<std::ptrdiff_t>((row + 1) * c), C - c, nullptr);
        c = C;
    }
    m_BuiltRows = static_cast<uint32_t>(r);
    m_BuiltColumns = static_cast<uint32_t>(c);
    m_Elements.resize(R * C);

    ISceneEnvironment* environment = SceneServices().m_Environment;
    // Remembered so that each creation can put the flag back to what it was, not simply to false.
    const bool previous = environment != nullptr && environment->GetCreationFlag();
    const std::shared_ptr<CSwapSimilarMinigame> self = GetSelfAs<CSwapSimilarMinigame>();
    for (size_t row = 0; row < R; ++row)
    {
        for (size_t column = 0; column < C; ++column)
        {
            // An entry that has a tile is left as it is, including its position and features.
            std::shared_ptr<CSwapSimilarMGElement>& entry = m_Elements[row * C + column];
            if (entry)
                continue;
            if (environment != nullptr)
                environment->SetCreationFlag(true);
            entry = hierarchy->CreateObject<CSwapSimilarMGElement>(
                kElementNamePrefix + std::to_string(column) + " " + std::to_string(row), self);
            // If no tile was made the entry stays empty, and the next rebuild tries again.
            if (entry)
            {
                entry->SetWidth(m_TileSize.x);
                entry->SetHeight(m_TileSize.y);
                // The pivot first: centring it moves the position, and the grid step is the position's.
                entry->SetPivotInCenter(true);
                // Column 2 of row 1 with tiles of 100 by 50 gives (200, 50).
                entry->SetPosition(vec2{static_cast<float>(column) * m_TileSize.x, static_cast<float>(row) * m_TileSize.y});
                entry->ResizeFeatures(GetFeatureCount());
                // Comes after positioning, because it takes the current position as the tile's
                // home.
                entry->SetMinigame(self);
            }
            if (environment != nullptr)
                environment->SetCreationFlag(previous);
        }
    }
}

void CSwapSimilarMinigame::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    // A loaded board brings its tiles with it; InitializeGame collects those instead.
    if (!loading)
        RebuildBoard();
}

void CSwapSimilarMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // The editor needs the tiles linked for its drawing and for property changes. InitializeGame
    // returns there before it shuffles or clones anything.
    if (SwapSimilarEditor(*this))
        InitializeGame();
}

void CSwapSimilarMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // The names are compared as text with those given in RegisterMembers, so renaming a field
    // there means changing it here too.
    const std::string_view name = field->GetName();
    if (name == "Element features")
    {
        for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
            if (tile)
                tile->ResizeFeatures(GetFeatureCount());
    }
    else if (name == "Board Columns" || name == "Board Rows")
        RebuildBoard();
    else if (name == "Element Tile Size")
    {
        for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
        {
            // RebuildBoard can leave an entry empty when a tile could not be created.
            if (!tile)
                continue;
            // The grid cell is worked out from the old size before the new one is applied. At x
            // 250 with pivot 50 and width 100 the column is 2; with width 60 and pivot 30 the tile
            // goes to 2 * 60 + 30 = 150. A zero size gives cell 0 and avoids the division.
            const vec2 pivot = tile->GetPivot();
            const float w = tile->GetWidth();
            const float h = tile->GetHeight();
            const float column = w != 0.0f ? std::floor((tile->GetPosition().x - pivot.x) / w) : 0.0f;
            const float row = h != 0.0f ? std::floor((tile->GetPosition().y - pivot.y) / h) : 0.0f;
            tile->SetWidth(m_TileSize.x);
            tile->SetHeight(m_TileSize.y);
            const vec2 newPivot = tile->GetPivot();
            tile->SetPosition(vec2{column * m_TileSize.x + newPivot.x, row * m_TileSize.y + newPivot.y});
        }
    }
}

// Collects and links the tiles each time, then on the first run in play records the solution, adds
// the effects and shuffles.
void CSwapSimilarMinigame::InitializeGame()
{
    m_Elements.clear();
    CollectDescendants<CSwapSimilarMGElement>(this, m_Elements);
    const std::shared_ptr<CSwapSimilarMinigame> self = GetSelfAs<CSwapSimilarMinigame>();
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
    {
        tile->SetMinigame(self);
        tile->ResizeFeatures(GetFeatureCount());
    }
    // The collected list is from now on read as a grid of this size when RebuildBoard changes the
    // board.
    m_BuiltRows = m_BoardRows;
    m_BuiltColumns = m_BoardColumns;
    // A board that was already shuffled keeps its layout and its effects; just the links above are
    // renewed.
    if (!GetHierarchy() || SwapSimilarEditor(*this) || m_Randomized)
        return;
    const std::shared_ptr<CHierarchyObject> selectedFX = m_SelectedFX.lock();
    const std::shared_ptr<CHierarchyObject> similarFX = m_IsSimilarFX.lock();
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
    {
        // Every tile gets its own copy of the effect as a child at its origin, so it moves with
        // the tile and can be shown alone.
        if (std::shared_ptr<CHierarchyObject2D> clone = CloneObjectInto<CHierarchyObject2D>(selectedFX, tile))
        {
            clone->SetPosition(vec2{0.0f, 0.0f});
            clone->Rename("SelectedFX");
            tile->SetSelectedFX(clone);
        }
        if (std::shared_ptr<CHierarchyObject2D> clone = CloneObjectInto<CHierarchyObject2D>(similarFX, tile))
        {
            clone->SetPosition(vec2{0.0f, 0.0f});
            clone->Rename("IsSimilarFX");
            tile->SetSimilarFX(clone);
        }
        // Taken before the shuffle: the layout as it was built is the solution that IsSolved and
        // SkipGame use.
        tile->SetSkipPosition(tile->GetPosition());
    }
    // Random swaps can cancel each other out and leave the board solved, so another pass is tried.
    // The limit ends this for a board on which no pair may swap.
    for (int32_t pass = 0; pass < kMaxShufflePasses; ++pass)
    {
        Shuffle();
        if (!IsSolved())
            break;
    }
    m_Randomized = true;
    // Taken after the shuffle, so a reset without randomizing returns to this same deal.
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
        tile->SetStartPos(tile->GetHome());
}

void CSwapSimilarMinigame::FinishGame()
{
    SetAllInput(false);
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
        tile->HideSimilarHighlight();
    CBaseMinigame::FinishGame();
}

void CSwapSimilarMinigame::SkipGame()
{
    if (IsSwapping())
    {
        // Fast-forwarding can bring the swap to its end and release the pair, so both tiles are
        // held here until the second has been handled.
        const std::shared_ptr<CSwapSimilarMGElement> first = m_First;
        const std::shared_ptr<CSwapSimilarMGElement> second = m_Second;
        first->FastForward();
        second->FastForward();
    }
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
        tile->SetPosition(tile->GetSkipPosition());
    FinishGame();
}

void CSwapSimilarMinigame::ResetGame()
{
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
    {
        if (!tile->IsFlying())
            continue;
        // Disconnected before the flight is dropped, so ending it cannot push the swap on to its
        // next stage.
        tile->ClearTriggerConnections(kFlightFinishedTrigger);
        // The flight is dropped where the tile is; the tile goes back to the place it left, so no tile is
        // left half way between two places.
        tile->StartFlight(tile->GetTarget(), tile->GetTarget(), 0.0f, false, CObject2DFlight::kTypeDuration);
        // Home has not changed during the flight, so this is the place the tile set out from.
        tile->MoveTo(tile->GetHome(), 0.0f, false);
    }
    if (IsSwapping())
    {
        StartAfterSwap();
        OnSwapElementsAnimEnd();
    }
    // Selection and marks were made for the old layout and go before the tiles are moved.
    SetSelected(nullptr);
    ClearSimilarHighlights();
    // "Randomized" stays set: a later load must neither record this layout as the solution nor clone the
    // effects a second time.
    if (m_RandomizeOnReset)
        Shuffle();
    else
        for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Elements)
            tile->MoveTo(tile->GetStartPos(), 0.0f, false);
}

// A selected tile counts as something in progress, and the remaining time is then left untouched.
// FastForward clears the selection, so the two have to be changed together.
bool CSwapSimilarMinigame::IsAnimating(float& remaining)
{
    if (m_Selected)
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CSwapSimilarMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!m_Selected)
        return;
    SetSelected(nullptr);
    ClearSimilarHighlights();
}

void CSwapSimilarMinigame::Destroy()
{
    // The lists and the pair own the tiles through shared pointers, so they are let go before the
    // base class is destroyed. The tiles point back weakly and keep nothing alive.
    m_Elements.clear();
    m_Selected.reset();
    m_First.reset();
    m_Second.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
