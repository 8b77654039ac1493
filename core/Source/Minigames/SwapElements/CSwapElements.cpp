/*
 * Runs a round picture cut into triangular slices that the player puts back in order by swapping.
 * A slice carries the slot it belongs to, the slot it stands in, and a target position and angle;
 * a swap exchanges slots and targets, and Animate carries the slices there. EnterLocation builds
 * the slices on the first visit, shuffles them and marks the board initialized, while later visits
 * reuse the slices. Taps go through OnElementChosen, which selects a slice and then swaps or
 * deselects, and a drag turns a slice and swaps it with the neighbours it reaches. Update moves
 * the slices and calls OnSolved once they are home, still and not dragged.
 */
#include "core/Source/Minigames/SwapElements/CSwapElements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/IHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwapElementsObject, 0)
TV_RTTI_IMPLEMENT(CSwapElements, 0)

namespace
{
constexpr const char* kSwapElementsImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image "
                                                 "(*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kSliceWhiteTexture = "whiteTex.png";
const color kSliceWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr double kSwapElementsPi = 3.14159265358979323846;

float ReduceSliceAngle(float a)
{
    // The remainder keeps the sign of its input, so a negative angle needs one more turn: a
    // quarter turn backwards becomes three quarters forwards.
    float r = std::fmod(a, SwapElements::kFullTurn);
    if (r < 0.0f)
        r += SwapElements::kFullTurn;
    return r;
}

float SliceLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

vec2 SliceUnit(const vec2& v)
{
    const float length = SliceLength(v);
    // Two equal points have no direction. The zero vector is returned for them instead of a
    // division by zero.
    return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{};
}

bool SwapElementsInEditor(const CHierarchyObject& object)
{
    // A data-only hierarchy is taken to mean the editor. An object outside any hierarchy does not
    // count as being there.
    std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->IsDataOnly();
}
} // namespace

namespace SwapElements
{
// The signed short way from a to b, at most half a turn in either direction. In degrees, from 350
// to 10 the plain difference is -340, which is below -180, so a full turn is added and the result
// is 20.
float AngleDifference(float a, float b)
{
    const float d = ReduceSliceAngle(b) - ReduceSliceAngle(a);
    if (d > static_cast<float>(kSwapElementsPi))
        return d - kFullTurn;
    if (d < -static_cast<float>(kSwapElementsPi))
        return d + kFullTurn;
    return d;
}

Line2D Line2D::FromPoints(const vec2& a, const vec2& b)
{
    Line2D line;
    // The order of the points decides which side is positive: swapping them flips the sign. For
    // (0, 0) and (1, 0) the normal is (0, -1), so the point (0, -1) gets the value 1 and (0, 1)
    // gets -1.
    const vec2 normal{b.y - a.y, a.x - b.x};
    const float length = SliceLength(normal);
    if (!(length > 0.0f))
        return line;
    // With a normal of length 1, the value that Classify computes is a true distance, and its
    // tolerance is measured in the same units as the points.
    line.m_Normal = {normal.x / length, normal.y / length};
    line.m_Offset = -(line.m_Normal.x * b.x + line.m_Normal.y * b.y);
    return line;
}

// Returns 1 on the positive side, 0 on the negative side and 2 when the point lies within the
// tolerance of the line.
int32_t Line2D::Classify(const vec2& p, float tolerance) const
{
    const float v = m_Normal.x * p.x + m_Normal.y * p.y + m_Offset;
    if (v > tolerance)
        return 1;
    if (v < -tolerance)
        return 0;
    return 2;
}
} // namespace SwapElements

// ---- The slice --------------------------------------------------------------------------------------------

bool CSwapElementsObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapElementsObject;
    // These fields are the slice's own state. BuildBoard computes the corners and texture
    // coordinates on the first build only, and a later build draws from what the slice already
    // holds.
    const auto state = [&type](std::shared_ptr<CClassField> field) {
        return type->AddField(SetFieldFlags(std::move(field), kFieldReadOnly));
    };
    state(CreateField("", "Cur Slot ID", &C::m_CurSlot));
    state(CreateField("", "Assigned Slot ID", &C::m_AssignedSlot));
    state(CreateField("", "Dest Rotation", &C::m_DestRotation));
    state(CreateField("", "Dest Position", &C::m_DestPosition));
    state(CreateField("", "Points[0]", &C::m_Point0));
    state(CreateField("", "Points[1]", &C::m_Point1));
    state(CreateField("", "Points[2]", &C::m_Point2));
    state(CreateField("", "Coords[0]", &C::m_Coord0));
    state(CreateField("", "Coords[1]", &C::m_Coord1));
    state(CreateField("", "Coords[2]", &C::m_Coord2));
    state(CreateField("", "Default Color", &C::m_DefaultColor));
    state(CreateField("", "Over Color", &C::m_OverColor));
    state(CreateField("", "Texture Name", &C::m_TextureName));
    return true;
}

void CSwapElementsObject::OnCreate(bool /*loading*/)
{
    // The drawable can be null when the cast fails, so its users test it first. White stands in
    // until BuildBoard hands over the game texture.
    m_Drawable = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    ShowImage(kSliceWhiteTexture);
}

void CSwapElementsObject::ShowImage(const std::string& name)
{
    m_ShownImage = name;
    if (m_Drawable)
        m_Drawable->SetTexture(name);
}

void CSwapElementsObject::SetMinigame(const std::shared_ptr<CSwapElements>& minigame)
{
    m_Minigame.Set(minigame);
}

std::shared_ptr<CSwapElements> CSwapElementsObject::ParentGame() const
{
    // Found through the tree and not through m_Minigame, so it does not depend on SetMinigame
    // having run.
    return DynamicCast<CSwapElements>(GetParent());
}

// Converts a corner by way of world space into the local space of the given object, or leaves it
// in world space when there is none. An index outside 0 to 2 is clamped to the nearest corner.
vec2 CSwapElementsObject::GetPointIn(const std::shared_ptr<CHierarchyObject2D>& object, int32_t index)
{
    const vec2 absolute = LocalToWorld(PointRef(std::clamp(index, 0, 2)), true);
    return object ? object->WorldToLocal(absolute, true) : absolute;
}

void CSwapElementsObject::SetCoord(int32_t index, const vec2& uv)
{
    CoordRef(std::clamp(index, 0, 2)) = uv;
}

// Sets the position together with its target, so the slice is there at once and Animate has no
// distance left to cover.
void CSwapElementsObject::SetDestPosition(const vec2& p)
{
    SetPosition(p);
    m_DestPosition = p;
}

void CSwapElementsObject::SetDestRotation(float r)
{
    SetRotation(r);
    m_DestRotation = r;
}

// Places two corners of the triangle; corner 0 is not written here. Corner 2 is the tip, at the
// pivot that CreateElement sets. With six slices and a size of 100, the angle is 60 degrees,
// corner 1 lies at about (86.6, 50) and corner 2 at (0, 100), exactly 100 apart. Width and height
// must be set before this is called.
void CSwapElementsObject::BuildSliceGeometry(float angle)
{
    const float w = GetWidth();
    const float h = GetHeight();
    PointRef(1) = {w * std::sin(angle), w - w * std::cos(angle)};
    PointRef(2) = {0.0f, h};
}

void CSwapElementsObject::RebuildGfx()
{
    if (!m_Drawable)
        return;
    m_Drawable->Begin(1);
    // Corners and texture coordinates are added in the same order, because the triangle refers to
    // both by the indices 0, 1 and 2.
    for (int32_t i = 0; i < 3; ++i)
        m_Drawable->AddVertex(PointRef(i));
    for (int32_t i = 0; i < 3; ++i)
        m_Drawable->AddTexCoord(CoordRef(i).x, CoordRef(i).y);
    m_Drawable->AddTriangle(0, 1, 2);
    m_Drawable->End();
    ShowImage(m_TextureName);
}

void CSwapElementsObject::SetDefaultColor(const color& c)
{
    // The colour is remembered even under the pointer and shown when the pointer leaves. The
    // selection and range highlights of OnElementChosen arrive this way, so they don't override
    // the hover look.
    m_DefaultColor = c;
    if (!m_Hovered)
        SetColor(c);
}

void CSwapElementsObject::SetOverColor(const color& c)
{
    m_OverColor = c;
    if (m_Hovered)
        SetColor(c);
}

void CSwapElementsObject::SetTextureName(const std::string& name)
{
    m_TextureName = name;
    // The hover image wins only if there is one. Without it a hovered slice shows its new normal
    // image at once.
    if (!(m_Hovered && !m_OverTextureName.empty()))
        ShowImage(name);
}

void CSwapElementsObject::SetOverTextureName(const std::string& name)
{
    m_OverTextureName = name;
    if (m_Hovered && !name.empty())
        ShowImage(name);
}

bool CSwapElementsObject::Animate(float dt)
{
    float moveSpeed = kDefaultMoveSpeed;
    float turnSpeed = kDefaultTurnSpeed;
    if (std::shared_ptr<CSwapElements> minigame = m_Minigame.lock())
    {
        moveSpeed = minigame->GetTileMoveSpeed();
        turnSpeed = minigame->GetTileRotationSpeed();
    }
    // The flag and the layer go back to rest first and are raised again below if there is still
    // way to go, so a slice drops to the resting layer in the very frame it arrives. A dragged
    // slice keeps its layer.
    m_Moving = false;
    if (!m_Dragging)
        SetLayer(kRestLayer);
    const vec2 d = m_DestPosition - GetPosition();
    // With a speed of 200 and a frame of 0.05 s the step is 10. A distance of 25 is covered as 10,
    // 10 and then the remaining 5, where the slice is set exactly on its target and can't
    // overshoot.
    const float step = moveSpeed * dt;
    // A speed that is no positive number arrives at once: a content value must not leave a slice moving
    // for ever, nor turning away from its slot.
    if (!(moveSpeed > 0.0f) || !(step < SliceLength(d)))
    {
        SetPosition(m_DestPosition);
    }
    else
    {
        SetPosition(GetPosition() + SliceUnit(d) * step);
        SetLayer(kMovingLayer);
        m_Moving = true;
    }
    // The turn takes the short way round. The rotation may run past a full turn without harm,
    // since the difference is taken from reduced angles.
    const float diff = SwapElements::AngleDifference(GetRotation(), m_DestRotation);
    const float turn = turnSpeed * dt;
    if (!(turnSpeed > 0.0f) || !(std::fabs(diff) > turn))
    {
        SetRotation(m_DestRotation);
    }
    else
    {
        SetRotation(diff > 0.0f ? GetRotation() + turn : GetRotation() - turn);
        SetLayer(kMovingLayer);
        m_Moving = true;
    }
    return m_Moving;
}

void CSwapElementsObject::SwapWith(const std::shared_ptr<CSwapElementsObject>& other, bool applyNow)
{
    if (!other || other.get() == this)
        return;
    // Only slots and targets change hands here. Unless applyNow is set, both slices stay where
    // they are drawn and Animate brings them over.
    std::swap(m_CurSlot, other->m_CurSlot);
    std::swap(m_DestPosition, other->m_DestPosition);
    std::swap(m_DestRotation, other->m_DestRotation);
    if (std::shared_ptr<CSwapElements> minigame = m_Minigame.lock())
    {
        // The record is indexed by a slice's home slot and holds its current slot. If the slices
        // of homes 2 and 5 trade places on a solved board, ids[2] becomes 5 and ids[5] becomes 2.
        // Homes outside the list are skipped.
        std::vector<int32_t>& ids = minigame->GetObjectIds();
        for (CSwapElementsObject* slice : {this, other.get()})
        {
            if (slice->m_AssignedSlot >= 0 && static_cast<size_t>(slice->m_AssignedSlot) < ids.size())
                ids[static_cast<size_t>(slice->m_AssignedSlot)] = slice->m_CurSlot;
        }
    }
    if (applyNow)
    {
        SetPosition(m_DestPosition);
        SetRotation(m_DestRotation);
        other->SetPosition(other->m_DestPosition);
        other->SetRotation(other->m_DestRotation);
    }
}

// The box test comes first, then the two edges that meet at corner 1. Points within the tolerance
// of an edge count as outside. For a size of 100, six slices and corner 0 at the origin, the local
// point (20, 50) lies about 33.3 inside both edges.
bool CSwapElementsObject::IsPointInside(float x, float y)
{
    const vec2 local = WorldToLocal(vec2{x, y}, true);
    if (!(local.x > 0.0f && local.x < GetWidth() && local.y > 0.0f && local.y < GetHeight()))
        return false;
    // Both edges are walked from corner 2 over corner 1 to corner 0. That order puts the inside on
    // the positive side, and reversing either one would make its test fail for inner points.
    const SwapElements::Line2D first = SwapElements::Line2D::FromPoints(PointRef(2), PointRef(1));
    const SwapElements::Line2D second = SwapElements::Line2D::FromPoints(PointRef(1), PointRef(0));
    return first.Classify(local, kEdgeTolerance) == 1 && second.Classify(local, kEdgeTolerance) == 1;
}

void CSwapElementsObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    std::shared_ptr<CSwapElements> minigame = ParentGame();
    // Hover is taken up only on a running game; before or after that the slice keeps its normal
    // look.
    if (!minigame || !minigame->IsRunning())
        return;
    m_Hovered = true;
    SetColor(m_OverColor);
    if (!m_OverTextureName.empty())
        ShowImage(m_OverTextureName);
}

void CSwapElementsObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    // Not tied to a running game, so a slice that was under the pointer when the board finished
    // still gets its normal look back.
    m_Hovered = false;
    SetColor(m_DefaultColor);
    ShowImage(m_TextureName);
}

void CSwapElementsObject::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    std::shared_ptr<CSwapElements> minigame = ParentGame();
    if (!minigame)
        return;
    // A right click chooses nothing, which OnElementChosen turns into a deselection. Other kinds
    // of click choose this slice.
    if (kind == CLICK_RIGHT)
        minigame->OnElementChosen(nullptr, position);
    else
        minigame->OnElementChosen(GetSelfAs<CSwapElementsObject>(), position);
}

// A finished board expects no gesture. Dragging is offered only where touch is available, so
// elsewhere the slices are swapped by taps alone.
void CSwapElementsObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    std::shared_ptr<CSwapElements> minigame = m_Minigame.lock();
    if (minigame && minigame->IsFinished())
        return;
    gestures.insert(GESTURE_TAP);
    IInput* input = SceneServices().m_Input.get();
    if (input != nullptr && input->IsTouchAvailable())
        gestures.insert(GESTURE_DRAG);
}

void CSwapElementsObject::DragStart(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CSwapElements> minigame = ParentGame();
    if (minigame && minigame->IsFinished())
        return;
    // Clears an earlier selection first. Otherwise the choice further down would count as the
    // second one and swap the two slices.
    if (minigame)
        minigame->OnElementChosen(nullptr, gesture.position);
    gesture.value = -1;
    m_DragStartPoint = gesture.position;
    // The drawn angle and the target angle are kept apart because they differ when a slice is
    // picked up while still turning: the drag goes on from the first, and a release returns to the
    // second.
    m_DragStartRotation = GetRotation();
    m_HomeRotation = m_DestRotation;
    // While this is set, Animate leaves the layer alone and the board can't count as solved.
    m_Dragging = true;
    if (minigame)
        minigame->OnElementChosen(GetSelfAs<CSwapElementsObject>(), gesture.position);
    const uint32_t limit = GetParent() != nullptr ? GetParent()->GetChildCount() : 0u;
    // Moves the slice through its siblings until MoveDown refuses. The count of children bounds
    // the loop should it never refuse.
    for (uint32_t i = 0; i <= limit && MoveDown(); ++i)
    {
    }
    SetLayerRecursive(kDraggedLayer);
}

void CSwapElementsObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    // The turn is the angle between two directions seen from the slice's own position: to the
    // point where the drag began and to where it is now. It is measured from the start and not
    // from the last update, so rounding errors don't add up.
    const vec2 c = GetPositionAbsolute();
    const vec2 a = SliceUnit(m_DragStartPoint - c);
    const vec2 b = SliceUnit(gesture.position - c);
    double delta = std::atan2(a.x, a.y) - std::atan2(b.x, b.y);
    // Brings the turn back to the short way. From 170 to -170 degrees the raw difference is 340,
    // which becomes -20.
    if (std::fabs(delta) > kSwapElementsPi)
        delta += delta > 0.0 ? -2.0 * kSwapElementsPi : 2.0 * kSwapElementsPi;
    const float r = m_DragStartRotation + static_cast<float>(delta);
    // The target follows the finger as well; otherwise Animate would turn the slice back between
    // updates.
    m_DestRotation = r;
    SetRotation(r);
    std::shared_ptr<CSwapElements> minigame = ParentGame();
    if (!minigame)
        return;
    const int32_t n = minigame->GetElementCount();
    // Neighbours wrap around the ring. With six slices the one before slot 0 is (0 + 6 - 1 + 6) %
    // 6 = 5, and the one after slot 5 is 0.
    const int32_t previousSlot = ((m_CurSlot % n) + n - 1 + n) % n;
    const int32_t nextSlot = (((m_CurSlot % n) + n) % n + 1) % n;
    std::shared_ptr<CSwapElementsObject> previous;
    std::shared_ptr<CSwapElementsObject> next;
    for (int32_t i = 0; i < n; ++i)
    {
        std::shared_ptr<CSwapElementsObject> s = minigame->GetObject(i);
        if (!s)
            continue;
        if (s->m_CurSlot == previousSlot)
            previous = s;
        if (s->m_CurSlot == nextSlot)
            next = s;
    }
    // Slightly less than half the spacing. With six slices the spacing is 60 degrees and the
    // threshold about 27.3, so a slice must turn some 32.7 degrees before it swaps. It is then
    // still more than the threshold away from its old place, so the next update does not swap it
    // straight back.
    const double threshold = (static_cast<double>(SwapElements::kFullTurn) / n) / static_cast<double>(2.2f);
    for (std::shared_ptr<CSwapElementsObject>* neighbour : {&previous, &next})
    {
        if (!*neighbour || neighbour->get() == this)
            continue;
        const double mine = ReduceSliceAngle(GetRotation());
        // The neighbour is judged by its target angle, so one that is still sliding into its slot
        // counts as already there.
        const double theirs = ReduceSliceAngle((*neighbour)->m_DestRotation);
        double gap = std::fmod(std::fabs(mine - theirs), 2.0 * kSwapElementsPi);
        // Folds the gap to the short side of the circle: 350 and 10 degrees are 340 apart by
        // subtraction but only 20 on the ring.
        if (gap > kSwapElementsPi)
            gap = 2.0 * kSwapElementsPi - gap;
        if (!(gap < threshold))
            continue;
        const float keep = GetRotation();
        // The slot's own angle must be back in the target before the swap, or the neighbour would
        // inherit the finger's angle. For a slice from slot angle 0 held at 40 with its neighbour
        // at 60, the neighbour gets 0, home becomes 60 and the dragged slice stays at 40.
        m_DestRotation = m_HomeRotation;
        SwapWith(*neighbour, false);
        m_HomeRotation = m_DestRotation;
        SetPosition(m_DestPosition);
        m_DestRotation = keep;
        if (!minigame->GetTileSwapSound().empty())
            PlayGameSound(minigame->GetTileSwapSound());
        // One swap per update: the slot has changed, so the neighbours found above no longer
        // apply.
        break;
    }
}

void CSwapElementsObject::EndDrag(bool atOnce, const vec2& position)
{
    // Home is the angle of the slot the slice now owns, including swaps made during the drag. A
    // normal release leaves the rest of the turn to Animate, while a cancelled drag is set there
    // at once.
    m_DestRotation = m_HomeRotation;
    m_Dragging = false;
    if (atOnce)
        SetRotation(m_HomeRotation);
    SetLayerRecursive(kRestLayer);
    // DragStart selected this slice, so choosing it a second time ends the selection and clears
    // the highlights.
    if (std::shared_ptr<CSwapElements> minigame = ParentGame())
        minigame->OnElementChosen(GetSelfAs<CSwapElementsObject>(), position);
}

void CSwapElementsObject::DragEnd(SDragGestureEventInfo& gesture)
{
    EndDrag(false, gesture.position);
}

void CSwapElementsObject::DragCancel(SDragGestureEventInfo& gesture)
{
    EndDrag(true, gesture.position);
}

// ---- The minigame -----------------------------------------------------------------------------------------

bool CSwapElements::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapElements;
    const auto image = [&type](const char* name, std::string C::*member) {
        type->AddField(CreateField("", name, member)) | FieldFlags(kFieldFileName) |
            FieldFileFilter(kSwapElementsImageFilter);
    };
    const auto events = [&type](const char* name) {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    };
    type->AddField(CreateField("", "Number Of Objects", &C::m_NumberOfObjects));
    type->AddField(CreateField("", "Swap Distance", &C::m_SwapDistance)) |
        FieldDescription("Defines distance between swappable elements. e.g. 1 means that only neighbouring elements "
                         "can be swapped.");
    type->AddField(CreateField("", "Over Color", &C::m_OverColor));
    type->AddField(CreateField("", "Selected Color", &C::m_SelectedColor));
    type->AddField(CreateField("", "Available Color", &C::m_AvailableColor));
    image("Over Texture", &C::m_OverTexture);
    image("Selected Texture", &C::m_SelectedTexture);
    image("Available Texture", &C::m_AvailableTexture);
    image("Game Texture", &C::m_GameTexture);
    type->AddField(CreateField("", "Tile Move Speed", &C::m_TileMoveSpeed));
    type->AddField(CreateField("", "Tile Rotation Speed", &C::m_TileRotationSpeed));
    type->AddField(CreateField("", "Randomize Iterations", &C::m_RandomizeIterations));
    type->AddField(CreateField("", "Tile Swap Sound", &C::m_TileSwapSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(SetFieldFlags(CreateVectorField("", "Objects", &C::m_Objects), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateVectorField("", "Object_Ids", &C::m_ObjectIds), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Finished", &C::m_BoardFinished), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Initialized", &C::m_BoardInitialized), kFieldReadOnly));
    events("OnSelect");
    events("OnDeselect");
    events("OnSwap");
    return true;
}

// The number that counts is this one and not the raw field: a content value of 1 still gives 3
// slices. It also keeps the divisions by the count away from zero.
int32_t CSwapElements::GetElementCount() const
{
    return std::clamp(m_NumberOfObjects, 3, kMaxElements);
}

// Half the shorter side, so the circle fits the widget: 640 by 480 gives 240. A side below 1 or
// not finite counts as 1, which makes the smallest radius 0.5.
float CSwapElements::GetRadius() const
{
    const float side = std::min(GetWidth(), GetHeight());
    return std::max(1.0f, std::isfinite(side) ? side : 1.0f) / 2.0f;
}

// Steps between two slots by the shorter way round. With eight slices, slots 1 and 7 are 6 apart
// one way and 2 the other, so the result is 2. The 64-bit values keep the subtraction from
// overflowing.
int32_t CSwapElements::RingDistance(int32_t a, int32_t b) const
{
    const int64_t n = GetElementCount();
    const int64_t d = std::llabs(int64_t{a} - int64_t{b});
    return static_cast<int32_t>(std::min<int64_t>(d, std::llabs(n - d)));
}

std::shared_ptr<CSwapElementsObject> CSwapElements::GetObject(int32_t index) const
{
    // Null stands both for an index outside the list and for a slice that is gone, so callers need
    // a single test.
    if (index < 0 || static_cast<size_t>(index) >= m_Objects.size())
        return nullptr;
    return m_Objects[static_cast<size_t>(index)].lock();
}

bool CSwapElements::IsSolved() const
{
    const int32_t n = GetElementCount();
    for (int32_t i = 0; i < n; ++i)
    {
        std::shared_ptr<CSwapElementsObject> slice = GetObject(i);
        // A missing slice leaves a hole in the picture: such a board is never solved.
        if (!slice)
            return false;
        if (slice->GetCurSlot() != slice->GetAssignedSlot() || slice->IsDragging())
            return false;
    }
    return true;
}

void CSwapElements::Shuffle()
{
    for (;;)
    {
        // Zero or negative iterations make no swaps at all; the repeat limit below is then what
        // ends the outer loop.
        const int32_t passes = std::min(m_RandomizeIterations, kMaxRandomizeIterations);
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            const int32_t n = GetElementCount();
            const int32_t d = NiloRand() % n;
            // The partner is one step to either side, wrapping at the ends: with six slices, slot
            // index 0 goes back to 5. Swaps are applied at once, so the player sees no shuffling.
            int32_t j = (NiloRand() & 1) != 0 ? d - 1 : d + 1;
            if (j < 0)
                j = n - 1;
            if (j >= n)
                j = 0;
            std::shared_ptr<CSwapElementsObject> first = GetObject(d);
            std::shared_ptr<CSwapElementsObject> second = GetObject(j);
            if (first && second)
                first->SwapWith(second, true);
        }
        // Random swaps can cancel each other out. A board that comes out solved is shuffled again,
        // up to the limit.
        if (!IsSolved() || m_ReshuffleCount >= kMaxReshuffles)
            return;
        ++m_ReshuffleCount;
    }
}

void CSwapElements::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        // The slices handle taps on themselves; this listener is there for the taps beside them,
        // which clear the selection.
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->AddListener(GetSelfAs<CHierarchyObject>(), {GESTURE_TAP});
    }
    BuildBoard();
    // The flag is set after the build because BuildBoard reads it to decide between creating
    // slices and reusing them. It also keeps a later visit from shuffling the player's progress.
    if (!m_BoardInitialized)
    {
        Shuffle();
        m_BoardInitialized = true;
    }
}

void CSwapElements::LeaveLocation()
{
    CBaseMinigame::LeaveLocation();
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        // Undoes the registration made in EnterLocation.
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->RemoveListener(this);
    }
}

void CSwapElements::Destroy()
{
    // The input manager must not go on notifying a minigame that is gone.
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->RemoveListener(this);
    }
    m_SelectedElement.reset();
    CBaseMinigame::Destroy();
}

void CSwapElements::WarnMissingSlices()
{
    // Reported once per minigame object, however many slices are missing.
    if (m_MissingWarned)
        return;
    m_MissingWarned = true;
    TV_LOG_WARNING(1, "Swap elements minigame %s misses slices: %zu of %d listed; the board cannot be solved",
                   GetName().c_str(), m_Objects.size(), GetElementCount());
}

void CSwapElements::BuildBoard()
{
    const float a = SwapElements::kFullTurn / static_cast<float>(GetElementCount());
    SetPivotInCenter(true);
    SetNoInput(true);
    if (!IsFinished())
        SetNoInput(false);
    // A missing size counts as 1, since the texture coordinates are divided by it.
    const float w = GetWidth() != 0.0f ? GetWidth() : 1.0f;
    const float h = GetHeight() != 0.0f ? GetHeight() : 1.0f;
    std::shared_ptr<CSwapElements> self = GetSelfAs<CSwapElements>();
    for (int32_t i = 0; i < GetElementCount(); ++i)
    {
        std::shared_ptr<CSwapElementsObject> slice;
        if (!m_BoardInitialized)
        {
            slice = CreateElement();
            if (!slice)
            {
                // The slot keeps its entry, empty, so that every later slice stays at its own index.
                m_Objects.emplace_back();
                WarnMissingSlices();
                continue;
            }
            // Position, rotation and corners must be set before the loop below, which reads where
            // the corners lie on the board. At this moment the slice is in its home slot.
            slice->SetDestPosition({});
            slice->SetAssignedSlot(i);
            slice->SetCurSlot(i);
            slice->SetDestRotation(static_cast<float>(i) * a);
            slice->BuildSliceGeometry(a);
            for (int32_t j = 0; j < 3; ++j)
            {
                const vec2 p = slice->GetPointIn(self, j);
                // A slice gets the part of the picture it covers at home and keeps it wherever it
                // goes later. On a 400 by 400 board a corner at (200, 0) gets the coordinates
                // (0.5, 0).
                slice->SetCoord(j, {p.x / w, p.y / h});
            }
            m_Objects.emplace_back(slice);
        }
        else
        {
            slice = GetObject(i);
            if (!slice)
            {
                WarnMissingSlices();
                continue;
            }
        }
        // The link to the minigame and the hover image are not among the slice's registered
        // fields, so they are handed over on every build.
        slice->SetMinigame(self);
        slice->SetTextureName(m_GameTexture);
        slice->SetOverTextureName(m_OverTexture);
        slice->RebuildGfx();
        // The first build adds the slice's entry to the record. A later one instead sets the slice
        // straight to the angle of its current slot, so no turn is left half done.
        if (static_cast<size_t>(i) >= m_ObjectIds.size())
            m_ObjectIds.push_back(i);
        else
            slice->SetDestRotation(static_cast<float>(slice->GetCurSlot()) * a);
    }
}

std::shared_ptr<CSwapElementsObject> CSwapElements::CreateElement()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return nullptr;
    std::shared_ptr<CSwapElementsObject> slice = DynamicCast<CSwapElementsObject>(
        hierarchy->CreateObject("Element", "CSwapElementsObject", GetSelfAs<CHierarchyObject>()));
    if (!slice)
        return nullptr;
    const float r = GetRadius();
    slice->SetNoInput(true);
    slice->SetWidth(r);
    slice->SetHeight(r);
    // The pivot is the corner where the triangle has its tip, so turning the slice swings it
    // around the centre of the picture.
    slice->SetPivot({0.0f, r});
    if (!IsFinished())
        slice->SetNoInput(false);
    slice->SetDefaultColor(kSliceWhite);
    slice->SetOverColor(m_OverColor);
    return slice;
}

bool CSwapElements::IgnoresInput() const
{
    // Update asks this too, so the slices stop moving as well when the board is finished, not
    // running or open in the editor.
    return m_BoardFinished || !IsRunning() || SwapElementsInEditor(*this);
}

void CSwapElements::PlaySwapSound()
{
    if (!m_TileSwapSound.empty())
        PlayGameSound(m_TileSwapSound);
}

void CSwapElements::OnElementChosen(const std::shared_ptr<CSwapElementsObject>& chosen, const vec2& /*position*/)
{
    if (IgnoresInput())
        return;
    // Choosing nothing stands for the selected slice itself, which the code below treats as a
    // deselection. With no selection either, nothing happens.
    std::shared_ptr<CSwapElementsObject> slice = chosen ? chosen : m_SelectedElement.lock();
    if (!slice)
        return;
    const int32_t n = GetElementCount();
    if (std::shared_ptr<CSwapElementsObject> selected = m_SelectedElement.lock())
    {
        // Measured before the selection is dropped. With six slices and a swap distance of 1,
        // slots 0 and 5 may swap, while 0 and 2 only end the selection; the slice chosen second
        // does not become the new selection.
        const int32_t d = RingDistance(slice->GetCurSlot(), selected->GetCurSlot());
        for (int32_t i = 0; i < n; ++i)
        {
            if (std::shared_ptr<CSwapElementsObject> each = GetObject(i))
            {
                each->SetDefaultColor(kSliceWhite);
                each->SetTextureName(m_GameTexture);
            }
        }
        // Cleared before the events fire, so an action that chooses a slice starts a new
        // selection.
        m_SelectedElement.reset();
        if (slice == selected || d > m_SwapDistance)
        {
            FireActions("OnDeselect");
            return;
        }
        // The swap changes targets and slots now, and Update plays the movement out over the next
        // frames.
        slice->SwapWith(selected, false);
        FireActions("OnSwap");
        PlaySwapSound();
        return;
    }
    m_SelectedElement = slice;
    slice->SetDefaultColor(m_SelectedColor);
    if (!m_SelectedTexture.empty())
        slice->SetTextureName(m_SelectedTexture);
    for (int32_t i = 0; i < n; ++i)
    {
        std::shared_ptr<CSwapElementsObject> each = GetObject(i);
        if (!each)
            continue;
        const int32_t d = RingDistance(each->GetCurSlot(), slice->GetCurSlot());
        // Distance 0 is the selected slice, which keeps its own highlight.
        if (d > 0 && d <= m_SwapDistance)
        {
            each->SetDefaultColor(m_AvailableColor);
            if (!m_AvailableTexture.empty())
                each->SetTextureName(m_AvailableTexture);
        }
    }
    FireActions("OnSelect");
}

void CSwapElements::DestroyElements()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    while (!m_Objects.empty())
    {
        std::shared_ptr<CSwapElementsObject> slice = m_Objects.front().lock();
        // The entry leaves the list before its object is destroyed, so the list holds no slice
        // that is being torn down. Without a hierarchy the list is still emptied.
        m_Objects.erase(m_Objects.begin());
        if (slice && hierarchy)
            hierarchy->DestroyObject(slice);
    }
}

void CSwapElements::DeselectIfOutside(const vec2& position)
{
    for (const reference_ptr<CSwapElementsObject>& entry : m_Objects)
    {
        std::shared_ptr<CSwapElementsObject> slice = entry.lock();
        // A tap on a slice reaches OnElementChosen through the slice's own click. Handling it here
        // as well would undo the choice just made.
        if (slice && slice->IsPointInside(position.x, position.y))
            return;
    }
    OnElementChosen(nullptr, position);
}

void CSwapElements::OnListenerTap(const std::shared_ptr<CWidget>& /*widget*/, const vec2& position, int32_t kind,
                                  int32_t modifiers)
{
    // Taps with a modifier leave the selection as it is.
    if (kind == 1 && modifiers == 0)
        DeselectIfOutside(position);
}

void CSwapElements::OnListenerTouch(const std::shared_ptr<CWidget>& /*widget*/, const vec2& position)
{
    DeselectIfOutside(position);
}

void CSwapElements::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IgnoresInput())
        return;
    bool moving = false;
    bool inPlace = true;
    const int32_t n = GetElementCount();
    for (int32_t i = 0; i < n; ++i)
    {
        std::shared_ptr<CSwapElementsObject> slice = GetObject(i);
        if (!slice)
        {
            inPlace = false;
            continue;
        }
        // Animate must run for the slices in every frame, even after one was found out of place,
        // so its call stands apart from the test below.
        moving |= slice->Animate(frameTime);
        inPlace = inPlace && slice->GetCurSlot() == slice->GetAssignedSlot() && !slice->IsDragging();
    }
    // The finish waits for the last slice to arrive, so the final swap is seen to its end before
    // the board closes.
    if (inPlace && !moving)
        OnSolved();
}

void CSwapElements::OnSolved()
{
    // Set first, because it makes OnElementChosen return early. A drag that is cancelled further
    // down can then no longer select or swap anything.
    m_BoardFinished = true;
    if (std::shared_ptr<CSwapElementsObject> selected = m_SelectedElement.lock())
    {
        selected->SetDefaultColor(kSliceWhite);
        selected->SetTextureName(m_GameTexture);
    }
    FireActions("OnFinished");
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
    SetNoInput(true);
    FinishGame();
}

void CSwapElements::SkipGame()
{
    // The solved picture at once, and the finish inside the skip, so that the core counts it as skipped.
    const float a = SwapElements::kFullTurn / static_cast<float>(GetElementCount());
    for (const reference_ptr<CSwapElementsObject>& entry : m_Objects)
    {
        if (std::shared_ptr<CSwapElementsObject> slice = entry.lock())
        {
            // The saved record of where each slice stands follows the board, as every swap keeps it.
            const int32_t home = slice->GetAssignedSlot();
            if (home >= 0 && static_cast<size_t>(home) < m_ObjectIds.size())
                m_ObjectIds[static_cast<size_t>(home)] = home;
            // Slot and angle are both put back to home, as on a freshly built board.
            slice->SetCurSlot(home);
            slice->SetDestRotation(static_cast<float>(home) * a);
            // Puts the slice on its own target position, so one caught in mid-flight lands at
            // once.
            slice->SetDestPosition(slice->GetDestPosition());
        }
    }
    // A running board takes the same way out as a solved one. One that is finished, not running or
    // open in the editor is left to the base class.
    if (!IgnoresInput())
        OnSolved();
    else
        CBaseMinigame::SkipGame();
}
} // namespace Tovra
