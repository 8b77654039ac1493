/*
 * Runs a tile-swapping board: the minigame owns the tile list, tiles point back to it weakly, and
 * taps and drags on a tile are turned into selections or swaps by the minigame. StartGame records
 * the tiles' positions as their right places, then shuffles, so InitializeGame must have filled
 * the list first. A swap starts two flights; a landing goes through EndMove, which settles the
 * tile's board location and asks whether the board is solved. Neighbour, drop and solved tests
 * read board locations, not drawn positions, so a dragged tile still counts at its old place.
 */
#include "core/Source/Minigames/MinigamesPart2/CSwapNeighboursMinigame.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CloneObjectInto.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwapNeighboursMGElement, 0)
TV_RTTI_IMPLEMENT(CSwapNeighboursMinigame, 0)

namespace
{
constexpr const char* kSwapNeighboursEffectFilter = "Effect (*.tovraeffect)";
// Indexed by EEffect, so the order must follow the enum: neighbour, selected, correct.
constexpr const char* kSwapNeighboursEffectNames[CSwapNeighboursMGElement::kEffectCount] = {
    CSwapNeighboursMGElement::kNeighbourEffectName, CSwapNeighboursMGElement::kSelectedEffectName,
    CSwapNeighboursMGElement::kCorrectEffectName};

// An object without a hierarchy, or in one that holds only data, counts as being edited.
bool SwapNeighboursEditor(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return !hierarchy || hierarchy->IsDataOnly();
}

// Exact comparison works because locations are handed from tile to tile as copies, never
// recomputed: a tile sent to x = 50 gets that same 50 stored. A position worked out along a flight
// could miss by a rounding step, which is why EndMove writes the target itself.
bool SameLocation(const vec2& a, const vec2& b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

// ---- CSwapNeighboursMGElement ------------------------------------------------------------------------------

bool CSwapNeighboursMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapNeighboursMGElement;
    type->AddField(CreateField("", "Show Neighbourhood Area", &C::m_ShowNeighbourhoodArea));
    // The board location is not registered beside it: InitializeGame takes that from the tile's
    // position, while the right place cannot be worked out from a shuffled board.
    type->AddField(SetFieldFlags(CreateField("", "Correct location", &C::m_CorrectLocation), kFieldReadOnly));
    return true;
}

// Judges the resting place, not the drawn position: during a flight the board location is still
// the place the tile left, and EndMove changes it on landing.
bool CSwapNeighboursMGElement::IsCorrect() const
{
    return SameLocation(m_BoardLocation, m_CorrectLocation);
}

// The weak pointer serves first; the search by name runs only when it is empty or its effect is
// gone. Null when the tile has no such child, which ShowEffect and HideEffect take as nothing to
// do.
std::shared_ptr<CParticleEffect2D> CSwapNeighboursMGElement::GetEffect(EEffect kind)
{
    if (std::shared_ptr<CParticleEffect2D> effect = m_Effects[kind].lock())
        return effect;
    // A restored game holds the clones a start made before; found by name once, then kept.
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    CollectDescendants<CParticleEffect2D>(this, effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
    {
        if (effect->GetName() == kSwapNeighboursEffectNames[kind])
        {
            m_Effects[kind] = effect;
            return effect;
        }
    }
    return nullptr;
}

void CSwapNeighboursMGElement::CloneEffect(EEffect kind, const std::shared_ptr<CParticleEffect2D>& source)
{
    // An unset template returns before the earlier clone is looked up, so nothing is destroyed or
    // added for that kind.
    if (!source)
        return;
    // Each start clones again: the clone of an earlier start goes first, or every launch would add one.
    if (std::shared_ptr<CParticleEffect2D> old = GetEffect(kind))
    {
        if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
            hierarchy->DestroyObject(old);
    }
    // Emptied before cloning, so that a failed clone does not leave the pointer on the destroyed
    // effect while something else still holds it.
    m_Effects[kind].reset();
    std::shared_ptr<CParticleEffect2D> clone = CloneObjectInto<CParticleEffect2D>(source, GetSelfAs<CHierarchyObject>());
    if (!clone)
        return;
    clone->SetPosition(vec2{0.0f, 0.0f});
    // GetEffect searches by this name once the weak pointer is empty; under its template's name
    // the clone would not be found again.
    clone->SetName(kSwapNeighboursEffectNames[kind]);
    m_Effects[kind] = clone;
}

void CSwapNeighboursMGElement::ShowEffect(EEffect kind)
{
    std::shared_ptr<CParticleEffect2D> effect = GetEffect(kind);
    if (!effect)
        return;
    // The selected and neighbour marks go up to the layer swapping tiles use; the correct mark
    // keeps the layer it has.
    if (kind != kCorrectEffect)
        effect->SetLayer(kRaisedLayer);
    effect->ResumeEmitters();
}

void CSwapNeighboursMGElement::HideEffect(EEffect kind)
{
    // The correct effect is stopped only while it plays; the other two kinds are told to stop
    // whatever their state.
    std::shared_ptr<CParticleEffect2D> effect = GetEffect(kind);
    if (!effect || (kind == kCorrectEffect && !effect->IsPlaying()))
        return;
    effect->StopEmitters();
}

void CSwapNeighboursMGElement::MoveTo(const vec2& target, float speed)
{
    // The target is stored before the flight starts because EndMove reads it, and EndMove may run
    // before this method returns.
    m_TargetLocation = target;
    m_MoveSpeed = speed;
    // The tile is leaving its place, so the mark goes now; EndMove lights it again if the new
    // place is right.
    HideEffect(kCorrectEffect);
    m_Moving = true;
    // A flight of no length or no speed never starts, so it would never end: the tile would stay without
    // input for ever. It lands at once instead.
    if (!std::isfinite(speed) || speed <= 0.0f ||
        !StartFlight(GetPosition(), target, speed, false, CObject2DFlight::kTypeSpeed))
        EndMove();
}

// The m_Moving test lets through only the end of a flight begun by MoveTo, and only once, since
// EndMove clears the flag.
void CSwapNeighboursMGElement::OnFlightFinishedHook()
{
    if (m_Moving)
        EndMove();
}

// Reached from the flight hook, from MoveTo when no flight starts, and from FastForward. The
// tile's own state is settled before the owner is asked, because IsSolved reads this tile's board
// location along with the others.
void CSwapNeighboursMGElement::EndMove()
{
    SetPosition(m_TargetLocation);
    m_BoardLocation = m_TargetLocation;
    m_Moving = false;
    m_Dragging = false;
    SetLayer(kRestLayer);
    std::shared_ptr<CSwapNeighboursMinigame> owner = m_Owner.lock();
    if (!owner)
        return;
    if (IsCorrect())
        ShowEffect(kCorrectEffect);
    // Of a swap's two tiles, the first to land usually finds its partner still booked at its old
    // place, so the board can count as solved only when the second lands. The running test keeps a
    // late landing from finishing a game that is already over.
    if (owner->IsRunning() && owner->IsSolved())
        owner->FinishGame();
}

void CSwapNeighboursMGElement::FastForward()
{
    // The flight's end point and its hook both come from stopping it.
    CPanel::FastForward();
    // Still moving here means the hook has not landed the tile; landing it now keeps the board
    // check from being lost.
    if (m_Moving)
        EndMove();
}

void CSwapNeighboursMGElement::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    std::shared_ptr<CSwapNeighboursMinigame> owner = m_Owner.lock();
    if (!m_ShowNeighbourhoodArea || !owner || !SwapNeighboursEditor(*this))
        return;
    const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    // Sides of the outline are the neighbour distance times the tile size: 1.5 with tiles of 50 by
    // 50 gives 75 by 75, centred on the tile, so the corners lie 37.5 from its centre on each
    // axis.
    const float w = owner->GetMaxNeighbourDistance() * owner->GetElementSize().x;
    const float h = owner->GetMaxNeighbourDistance() * owner->GetElementSize().y;
    const vec2 centre{GetWidth() / 2.0f, GetHeight() / 2.0f};
    const vec2 corners[4] = {LocalToWorld(centre + vec2{-w / 2.0f, -h / 2.0f}, true),
                             LocalToWorld(centre + vec2{w / 2.0f, -h / 2.0f}, true),
                             LocalToWorld(centre + vec2{w / 2.0f, h / 2.0f}, true),
                             LocalToWorld(centre + vec2{-w / 2.0f, h / 2.0f}, true)};
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        renderer->AddDebugLine(corners[i], corners[(i + 1) % 4], white);
}

// Offers gestures only while the game runs; without an owner, or before the start, the tile adds
// none of its own.
void CSwapNeighboursMGElement::GetExpectedGestures(std::set<int32_t>& gestures)
{
    std::shared_ptr<CSwapNeighboursMinigame> owner = m_Owner.lock();
    if (!owner || !owner->IsRunning())
        return;
    gestures.insert(GESTURE_TAP);
    if (owner->IsDraggingAllowed())
        gestures.insert(GESTURE_DRAG);
}

// While the game runs, a left click or touch has three outcomes: on the selected tile it
// deselects, on a neighbour of the selected tile it swaps, and on another tile it moves the
// selection there.
void CSwapNeighboursMGElement::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    std::shared_ptr<CSwapNeighboursMinigame> owner = m_Owner.lock();
    if (!owner || !owner->IsRunning() || (kind != CLICK_LEFT && kind != CLICK_TOUCH))
        return;
    const std::shared_ptr<CSwapNeighboursMGElement> self = GetSelfAs<CSwapNeighboursMGElement>();
    const std::shared_ptr<CSwapNeighboursMGElement> selected = owner->GetSelectedElement();
    if (selected == self)
    {
        owner->ClearSelection();
        return;
    }
    if (selected && owner->AreNeighbours(*selected, *this))
    {
        // The local shared pointers keep both tiles alive here, even if a swap that lands at once
        // finishes the game and drops the selection.
        owner->TrySwap(selected, self);
        owner->ClearSelection();
        return;
    }
    owner->SelectWithEffects(self);
}

void CSwapNeighboursMGElement::DragStart(SDragGestureEventInfo& gesture)
{
    // Taken before the drag moves the tile: this is the place DragEnd returns it to and the place
    // neighbour tests use while it is held.
    m_BoardLocation = GetPosition();
    std::shared_ptr<CSwapNeighboursMinigame> owner = m_Owner.lock();
    if (m_Moving || !owner || !owner->IsRunning())
        return;
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        gesture.offset = environment->GetDragOffset();
    m_Dragging = true;
    owner->SelectWithEffects(GetSelfAs<CSwapNeighboursMGElement>());
}

void CSwapNeighboursMGElement::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Moving && m_Dragging)
        CPanel::DragUpdate(gesture);
}

// Tries to swap the dragged tile with the one under the release point. With no tile there, its own
// old place there, or a tile that is no neighbour, it goes back to its board location.
void CSwapNeighboursMGElement::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    CPanel::DragUpdate(gesture);
    std::shared_ptr<CSwapNeighboursMinigame> owner = m_Owner.lock();
    bool swapped = false;
    if (owner)
    {
        owner->ClearSelection();
        // Board locations are positions, in the parent's frame.
        const vec2 point = WorldToParent(gesture.position, false);
        const std::shared_ptr<CSwapNeighboursMGElement> self = GetSelfAs<CSwapNeighboursMGElement>();
        // The search goes by board locations, so a release over the tile's own old cell finds the
        // tile itself.
        std::shared_ptr<CSwapNeighboursMGElement> found = owner->FindElementAt(point);
        // The dragged tile itself rests over its own old place only in the editor's sense: skip it.
        if (found == self)
            found.reset();
        // MoveTo flies from the current position, so the dragged tile sets off from where it was
        // dropped, while its partner leaves from its cell.
        if (found)
            swapped = owner->TrySwap(self, found);
    }
    if (!swapped)
    {
        SetPosition(m_BoardLocation);
        // SelectWithEffects put out the correct mark when the drag began; a tile back on its right
        // place needs it lit again.
        if (IsCorrect())
            ShowEffect(kCorrectEffect);
    }
    m_Dragging = false;
}

// A cancelled drag is handled as a release, so it can still swap if the gesture's position is over
// a neighbour.
void CSwapNeighboursMGElement::DragCancel(SDragGestureEventInfo& gesture)
{
    DragEnd(gesture);
}

// ---- CSwapNeighboursMinigame -------------------------------------------------------------------------------

bool CSwapNeighboursMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapNeighboursMinigame;
    type->AddField(CreateField("", "Move Speed", &C::m_MoveSpeed));
    // OnPropertyChange compares the names "Board Columns", "Board Rows" and "Element Size" as
    // text. Renaming one here without changing it there stops the board from following edits.
    type->AddField(CreateField("", "Board Columns", &C::m_BoardColumns));
    type->AddField(CreateField("", "Board Rows", &C::m_BoardRows));
    type->AddField(CreateField("", "Element Size", &C::m_ElementSize));
    type->AddField(CreateField("", "Max Neighbour Distance", &C::m_MaxNeighbourDistance));
    type->AddField(CreateField("", "Allow Dragging", &C::m_AllowDragging));
    type->AddField(CreateField("", "Number of shuffle steps", &C::m_ShuffleSteps));
    type->AddField(CreateField("", "Selected Element Particle Effect", &C::m_SelectedEffect)) |
        FieldFileFilter(kSwapNeighboursEffectFilter);
    type->AddField(CreateField("", "Neighbour Particle Effect", &C::m_NeighbourEffect)) |
        FieldFileFilter(kSwapNeighboursEffectFilter);
    type->AddField(CreateField("", "Correct Element Particle Effect", &C::m_CorrectEffect)) |
        FieldFileFilter(kSwapNeighboursEffectFilter);
    type->AddField(CreateField("", "Select Sound", &C::m_SelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Swap Sound", &C::m_SwapSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    return true;
}

void CSwapNeighboursMinigame::SetEffectTemplates(const std::shared_ptr<CParticleEffect2D>& selected,
                                                 const std::shared_ptr<CParticleEffect2D>& neighbour,
                                                 const std::shared_ptr<CParticleEffect2D>& correct)
{
    m_SelectedEffect = reference_ptr<CParticleEffect2D>(selected);
    m_NeighbourEffect = reference_ptr<CParticleEffect2D>(neighbour);
    m_CorrectEffect = reference_ptr<CParticleEffect2D>(correct);
}

void CSwapNeighboursMinigame::PlaySound(const std::string& name) const
{
    if (!name.empty())
        const_cast<CSwapNeighboursMinigame*>(this)->PlayGameSound(name);
}

// Null clears the selection without a sound, which is how ClearSelection uses it.
void CSwapNeighboursMinigame::SelectElement(const std::shared_ptr<CSwapNeighboursMGElement>& tile)
{
    m_Selected = tile;
    if (tile)
        PlaySound(m_SelectSound);
}

// Tiles in flight have no neighbours, so they can be neither swapped nor lit as such. A distance
// of 0 gives no neighbours at all, because the last comparison is strict.
bool CSwapNeighboursMinigame::AreNeighbours(const CSwapNeighboursMGElement& a, const CSwapNeighboursMGElement& b) const
{
    if (&a == &b || a.IsMoving() || b.IsMoving())
        return false;
    const float w = m_MaxNeighbourDistance * m_ElementSize.x;
    const float h = m_MaxNeighbourDistance * m_ElementSize.y;
    const float dx = std::fabs(a.GetBoardLocation().x - b.GetBoardLocation().x);
    const float dy = std::fabs(a.GetBoardLocation().y - b.GetBoardLocation().y);
    // The strict test only rules out the exact corner of the area. With distance 1 and tiles of 50
    // by 50, a tile beside has dx 50, dy 0 and length 50, under 70.7, and passes; a diagonal one
    // has 50 and 50, a length equal to the limit, and fails. Distance 1.5 raises the limits to 75
    // and lets diagonals in.
    return dx <= w && dy <= h && std::sqrt(dx * dx + dy * dy) < std::sqrt(w * w + h * h);
}

std::shared_ptr<CSwapNeighboursMGElement> CSwapNeighboursMinigame::FindElementAt(const vec2& point) const
{
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
    {
        if (tile->IsMoving())
            continue;
        // The board location is taken as the tile's centre. A tile at x = 50 with width 50 covers
        // 25 to 75, edges included; a point on an edge shared by two tiles goes to the one earlier
        // in the list.
        if (std::fabs(tile->GetBoardLocation().x - point.x) <= tile->GetWidth() / 2.0f &&
            std::fabs(tile->GetBoardLocation().y - point.y) <= tile->GetHeight() / 2.0f)
            return tile;
    }
    return nullptr;
}

bool CSwapNeighboursMinigame::TrySwap(const std::shared_ptr<CSwapNeighboursMGElement>& a,
                                      const std::shared_ptr<CSwapNeighboursMGElement>& b)
{
    if (!a || !b || !AreNeighbours(*a, *b))
        return false;
    // Copies, not references: the getter returns a reference into the tile, and if a lands at once
    // its board location has already changed when b is given its target.
    const vec2 fromA = a->GetBoardLocation();
    const vec2 fromB = b->GetBoardLocation();
    // Both fly above the resting tiles; EndMove puts each back on the rest layer.
    a->SetLayer(CSwapNeighboursMGElement::kRaisedLayer);
    b->SetLayer(CSwapNeighboursMGElement::kRaisedLayer);
    PlaySound(m_SwapSound);
    // b starts second: a flight that lands at once must not see a half-begun swap as solved.
    a->MoveTo(fromB, m_MoveSpeed);
    b->MoveTo(fromA, m_MoveSpeed);
    return true;
}

// True for an empty list too, but the check is asked from a landing tile, so in play there is a
// tile to test.
bool CSwapNeighboursMinigame::IsSolved() const
{
    return std::all_of(m_Elements.begin(), m_Elements.end(),
                       [](const std::shared_ptr<CSwapNeighboursMGElement>& tile) { return tile->IsCorrect(); });
}

// Exchanges random pairs, near or far, without flights or effects. The right places are not
// touched, so the same call serves for a reset. Chance decides the result, and it is not compared
// with the solved board.
void CSwapNeighboursMinigame::Shuffle()
{
    const size_t n = m_Elements.size();
    // An empty board has to stop here, as the random index is taken modulo n.
    if (n == 0)
        return;
    // A damaged count (billions of passes) would hold the game for minutes: a board is mixed long before.
    const uint32_t steps = std::min(m_ShuffleSteps, kMaxShuffleSteps);
    // Counting from 1 makes one pass fewer than the setting: 100 gives 99 passes, and 0 or 1 gives
    // none. A pass that draws the same tile twice changes nothing.
    for (uint32_t k = 1; k < steps; ++k)
    {
        const size_t i = static_cast<size_t>(NiloRand()) % n;
        const size_t j = static_cast<size_t>(NiloRand()) % n;
        if (i == j)
            continue;
        CSwapNeighboursMGElement& a = *m_Elements[i];
        CSwapNeighboursMGElement& b = *m_Elements[j];
        const vec2 locationA = a.GetBoardLocation();
        const vec2 locationB = b.GetBoardLocation();
        // Position, board location and target move together, as they are equal for a tile at rest.
        // Moving only the position would leave the solved and neighbour tests on the old layout.
        a.SetPosition(locationB);
        b.SetPosition(locationA);
        a.SetBoardLocation(locationB);
        a.SetTargetLocation(locationB);
        b.SetBoardLocation(locationA);
        b.SetTargetLocation(locationA);
    }
}

void CSwapNeighboursMinigame::ShowNeighbourEffects(const CSwapNeighboursMGElement& tile)
{
    for (const std::shared_ptr<CSwapNeighboursMGElement>& other : m_Elements)
    {
        if (AreNeighbours(tile, *other))
            other->ShowEffect(CSwapNeighboursMGElement::kNeighbourEffect);
    }
}

void CSwapNeighboursMinigame::HideNeighbourEffects()
{
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
        tile->HideEffect(CSwapNeighboursMGElement::kNeighbourEffect);
}

// Goes over the whole list rather than the selected tile, so the mark goes out even when the
// selection is already empty.
void CSwapNeighboursMinigame::HideSelectedEffect()
{
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
        tile->HideEffect(CSwapNeighboursMGElement::kSelectedEffect);
}

void CSwapNeighboursMinigame::SelectWithEffects(const std::shared_ptr<CSwapNeighboursMGElement>& tile)
{
    // Old marks go first: a tile can be a neighbour of both the old and the new selection, and
    // hiding afterwards would put out its new mark.
    HideSelectedEffect();
    HideNeighbourEffects();
    SelectElement(tile);
    if (!tile)
        return;
    ShowNeighbourEffects(*tile);
    ShowSelectedEffect(*tile);
    tile->HideEffect(CSwapNeighboursMGElement::kCorrectEffect);
}

void CSwapNeighboursMinigame::ClearSelection()
{
    HideNeighbourEffects();
    HideSelectedEffect();
    SelectElement(nullptr);
}

// Called after the shuffle and on entering the location, when tiles may be in place without having
// just landed.
void CSwapNeighboursMinigame::ShowCorrectEffects()
{
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
    {
        if (SameLocation(tile->GetPosition(), tile->GetCorrectLocation()))
            tile->ShowEffect(CSwapNeighboursMGElement::kCorrectEffect);
    }
}

// Fits the existing tiles to the new column and row counts instead of starting over: cells outside
// the new grid are destroyed, empty ones are filled, and tiles that stay keep their position and
// settings. It also serves for the first build, from a 0 by 0 grid.
void CSwapNeighboursMinigame::BuildBoard()
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    // A damaged count would have the editor make millions of tiles.
    const size_t columns = std::min(m_BoardColumns, kMaxBoardSide);
    const size_t rows = std::min(m_BoardRows, kMaxBoardSide);
    size_t builtColumns = std::min(m_BuiltColumns, kMaxBoardSide);
    const size_t builtRows = std::min(m_BuiltRows, kMaxBoardSide);
    // A list collected from the scene need not be the built grid: it is read as one, short rows padded.
    m_Elements.resize(std::max(m_Elements.size(), builtColumns * builtRows));
    // The list is row-major with the built column count; columns first, last row first so the indices
    // still to visit stay put.
    if (columns != builtColumns && builtRows > 0)
    {
        // Going from 3 by 3 to 2 columns, the passes remove indices 8, 5 and 2, leaving six
        // entries in rows of two. Going to 4 columns, they insert an empty entry at 9, 6 and 3,
        // and the loop at the end fills them.
        for (size_t r = builtRows; r-- > 0;)
        {
            const size_t rowStart = r * builtColumns;
            if (columns > builtColumns)
            {
                m_Elements.insert(m_Elements.begin() + static_cast<std::ptrdiff_t>(rowStart + builtColumns),
                                  columns - builtColumns, nullptr);
                continue;
            }
            for (size_t c = columns; c < builtColumns; ++c)
            {
                if (const std::shared_ptr<CSwapNeighboursMGElement>& tile = m_Elements[rowStart + c])
                    hierarchy->DestroyObject(tile);
            }
            m_Elements.erase(m_Elements.begin() + static_cast<std::ptrdiff_t>(rowStart + columns),
                             m_Elements.begin() + static_cast<std::ptrdiff_t>(rowStart + builtColumns));
        }
    }
    builtColumns = columns;
    m_BuiltColumns = static_cast<uint32_t>(columns);
    const size_t wanted = columns * rows;
    // Columns are settled by now, so entries past columns times rows are surplus rows, or extra
    // tiles collected from the scene. They are destroyed before the resize drops the list's hold
    // on them.
    for (size_t i = wanted; i < m_Elements.size(); ++i)
    {
        if (m_Elements[i])
            hierarchy->DestroyObject(m_Elements[i]);
    }
    m_Elements.resize(wanted);
    m_BuiltRows = static_cast<uint32_t>(rows);

    ISceneEnvironment* environment = SceneServices().m_Environment;
    const std::shared_ptr<CSwapNeighboursMinigame> self = GetSelfAs<CSwapNeighboursMinigame>();
    for (size_t r = 0; r < rows; ++r)
    {
        for (size_t c = 0; c < builtColumns; ++c)
        {
            std::shared_ptr<CSwapNeighboursMGElement>& entry = m_Elements[c + r * builtColumns];
            if (entry)
                continue;
            // The flag is shared scene state: its earlier value is saved and put back for each new
            // tile, even when creation fails.
            const bool previous = environment != nullptr && environment->GetCreationFlag();
            if (environment != nullptr)
                environment->SetCreationFlag(true);
            // Column first, then row: the tile in column 2, row 1 is named
            // "SwapNeighboursElement_2 1".
            entry = hierarchy->CreateObject<CSwapNeighboursMGElement>(
                kElementNamePrefix + std::to_string(c) + " " + std::to_string(r), self);
            if (entry)
            {
                entry->SetWidth(m_ElementSize.x);
                entry->SetHeight(m_ElementSize.y);
                // The pivot first: centring it moves the position, and the grid step is the position's.
                entry->SetPivotInCenter(true);
                entry->SetPosition(vec2{static_cast<float>(c) * m_ElementSize.x, static_cast<float>(r) * m_ElementSize.y});
                entry->SetOwner(self);
                entry->SetBoardLocation(entry->GetPosition());
            }
            if (environment != nullptr)
                environment->SetCreationFlag(previous);
        }
    }
    m_BuiltElementSize = m_ElementSize;
}

void CSwapNeighboursMinigame::Relayout()
{
    const vec2 old = m_BuiltElementSize;
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
    {
        if (!tile)
            continue;
        // A zero old size has no cells to keep: the tile stays in cell 0.
        const vec2 pivot = tile->GetPivot();
        const float cx = old.x != 0.0f ? std::floor((tile->GetPosition().x - pivot.x) / old.x) : 0.0f;
        const float cy = old.y != 0.0f ? std::floor((tile->GetPosition().y - pivot.y) / old.y) : 0.0f;
        tile->SetWidth(m_ElementSize.x);
        tile->SetHeight(m_ElementSize.y);
        // Read again after the size change, so the new position is built on the pivot that belongs
        // to the new size.
        const vec2 newPivot = tile->GetPivot();
        tile->SetPosition(newPivot + vec2{cx * m_ElementSize.x, cy * m_ElementSize.y});
        tile->SetBoardLocation(tile->GetPosition());
    }
    m_BuiltElementSize = m_ElementSize;
}

void CSwapNeighboursMinigame::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    // A loaded minigame brings its tiles with it; building here as well would add a second set.
    if (!loading)
        BuildBoard();
}

void CSwapNeighboursMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // In the editor the list is needed straight after loading, because BuildBoard and Relayout
    // work from it when a property is edited.
    if (SwapNeighboursEditor(*this))
        InitializeGame();
}

void CSwapNeighboursMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Board Columns" || name == "Board Rows")
        BuildBoard();
    else if (name == "Element Size")
        Relayout();
}

// Rebuilds what is not registered, such as owner, board location and target, from the tiles in the
// scene. The list is cleared first, so a second call does not hold tiles twice.
void CSwapNeighboursMinigame::InitializeGame()
{
    m_Elements.clear();
    CollectDescendants<CSwapNeighboursMGElement>(this, m_Elements);
    const std::shared_ptr<CSwapNeighboursMinigame> self = GetSelfAs<CSwapNeighboursMinigame>();
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
    {
        tile->SetOwner(self);
        tile->SetBoardLocation(tile->GetPosition());
        tile->SetTargetLocation(tile->GetPosition());
    }
    // The collected tiles are taken to form the configured grid; BuildBoard pads the list if there
    // are fewer.
    m_BuiltColumns = m_BoardColumns;
    m_BuiltRows = m_BoardRows;
    m_BuiltElementSize = m_ElementSize;
}

void CSwapNeighboursMinigame::StartGame()
{
    const std::shared_ptr<CParticleEffect2D> neighbour = m_NeighbourEffect.lock();
    const std::shared_ptr<CParticleEffect2D> selected = m_SelectedEffect.lock();
    const std::shared_ptr<CParticleEffect2D> correct = m_CorrectEffect.lock();
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
    {
        tile->CloneEffect(CSwapNeighboursMGElement::kNeighbourEffect, neighbour);
        tile->CloneEffect(CSwapNeighboursMGElement::kSelectedEffect, selected);
        tile->CloneEffect(CSwapNeighboursMGElement::kCorrectEffect, correct);
        // Must come before Shuffle: recorded afterwards, the mixed layout would itself be the
        // solution.
        tile->SetCorrectLocation(tile->GetPosition());
    }
    Shuffle();
    ShowCorrectEffects();
}

// Takes away the selection and its marks before the base class finishes; the correct marks are
// left playing. Resetting the pointer directly makes no select sound.
void CSwapNeighboursMinigame::FinishGame()
{
    HideSelectedEffect();
    HideNeighbourEffects();
    m_Selected.reset();
    CBaseMinigame::FinishGame();
}

void CSwapNeighboursMinigame::SkipGame()
{
    for (const std::shared_ptr<CSwapNeighboursMGElement>& tile : m_Elements)
    {
        // A tile in flight lands on its right place, not where its flight would take it later.
        tile->StopFlight();
        // Written after StopFlight, because a landing through EndMove would put the tile on its
        // flight target instead.
        tile->SetPosition(tile->GetCorrectLocation());
        tile->SetBoardLocation(tile->GetCorrectLocation());
        tile->SetTargetLocation(tile->GetCorrectLocation());
        tile->ShowEffect(CSwapNeighboursMGElement::kCorrectEffect);
    }
    FinishGame();
}

void CSwapNeighboursMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    if (IsRunning())
        ShowCorrectEffects();
}

// A held selection counts as animation, and remaining is then left as the caller passed it.
// FastForward drops the selection, which ends this state.
bool CSwapNeighboursMinigame::IsAnimating(float& remaining)
{
    if (m_Selected.lock())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CSwapNeighboursMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!m_Selected.lock())
        return;
    // Stops every playing effect under the minigame, correct marks included; EnterLocation lights
    // those again while the game runs.
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    CollectDescendants<CParticleEffect2D>(this, effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
    {
        if (effect->IsPlaying())
            effect->Stop();
    }
    m_Selected.reset();
}

void CSwapNeighboursMinigame::Destroy()
{
    // The list holds the tiles by shared pointer, so it is let go before the base class tears the
    // minigame down.
    m_Elements.clear();
    m_Selected.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
