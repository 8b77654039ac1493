/*
 * Implements the playable piece of a minigame: it remembers its texture while it shows none,
 * answers which gestures it accepts, follows drags and grabs, sets a hover cursor and pulses an
 * additive highlight copy. Overrides that extend CLogicObject run the base version first, except
 * Destroy, which undoes the piece's own changes before the base. The hover and grab cursors live
 * in levels of the scene's cursor service, so flags record the piece's part in them and Destroy
 * gives it back. The highlight copy is made on first use, recoloured by Update while the highlight
 * is on, and released in Destroy.
 */
#include "core/Source/Minigames/Core/CMinigameObject.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMinigameObject, 0)

std::weak_ptr<CTriggerDef> CMinigameObject::s_ExpectedGesturesTrigger;

namespace
{

// The same name registers the action field and the trigger and later fires both, so the uses must
// agree.
const char* const kOnFirstTouch = "OnFirstTouch";
const char* const kOnRotationEnd = "OnRotationEnd";
const char* const kOnGetExpectedGestures = "OnGetExpectedGestures";
// The touch handlers index this array by position: start, update, end, cancel.
const char* const kSimpleTouchTriggers[] = {"OnSimpleTouchStart", "OnSimpleTouchUpdate", "OnSimpleTouchEnd",
                                            "OnSimpleTouchCancel"};

// The highlight copy is drawn additively over the piece.
constexpr int32_t kHighlightBlendMode = 2;
// The single-precision pi of the pulse, so its curve is the same on every build.
constexpr float kPulsePi = 3.1415927f;

ICursor* Cursor()
{
    return SceneServices().m_Cursor.get();
}

IGfxImage2D* AsImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}

float MinigameGlowIntensity()
{
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    return settings ? settings->GetMinigameObject().m_Intensity : 1.0f;
}
} // namespace

bool CMinigameObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMinigameObject;
    type->AddField(CreateField("", "Render after children", &C::m_RenderAfterChildren));
    type->AddField(SetFieldFlags(CreateField("", "Over cursor", &C::m_OverCursor), kFieldPickedFromList));
    type->AddField(CreateField("", "Hide over cursor with empty texture", &C::m_HideOverCursorWithEmptyTexture));
    type->AddField(CreateField("", "Auto MOve On Top", &C::m_AutoMoveOnTop));
    type->AddField(SetFieldFlags(CreateField("", "Index saved X", &C::m_IndexSavedX), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Index saved Y", &C::m_IndexSavedY), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "State 0", &C::m_State0), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "State 1", &C::m_State1), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Texture copy", &C::m_TextureCopy), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Allow Tap", &C::m_AllowTap), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Allow Drag", &C::m_AllowDrag), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Allow Grab", &C::m_AllowGrab), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Allow fast grab", &C::m_AllowFastGrab), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Hide cursor on grab", &C::m_HideCursorOnGrab), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Move with drag", &C::m_MoveWithDrag), kFieldReadOnly));
    type->AddField(CreateField("", "Drag with offset", &C::m_DragWithOffset));
    type->AddField(
        SetFieldFlags(CreateField("", "Drag default rendergroup", &C::m_DragDefaultRenderGroup), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Position", &C::m_SavedPosition), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Rotation", &C::m_SavedRotation), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Events", kOnFirstTouch), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTriggerDef(kOnRotationEnd));
    type->AddTrigger(CreateTriggerDef(kOnFirstTouch));
    // These carry the gesture record as an argument, whose type must match what FireGestureTrigger
    // passes.
    for (const char* name : kSimpleTouchTriggers)
        type->AddTrigger(CreateTrigger<SGestureEventInfo*>(name));
    std::shared_ptr<CTriggerDef> expected = CreateTriggerDef(kOnGetExpectedGestures);
    // Only a weak handle is kept, since the type holds the definition; it spares
    // GetExpectedGestures a lookup by name.
    s_ExpectedGesturesTrigger = expected;
    type->AddTrigger(expected);
    return true;
}

CMinigameObject::~CMinigameObject() = default;

// ---- Storage ---------------------------------------------------------------------------------------------

void CMinigameObject::SetState(int32_t index, bool state)
{
    // Other indices are ignored here, and GetState then leaves the caller's variable as it was, so
    // callers should set it beforehand.
    if (index == 0)
        m_State0 = state;
    else if (index == 1)
        m_State1 = state;
}

void CMinigameObject::GetState(int32_t index, bool& state) const
{
    if (index == 0)
        state = m_State0;
    else if (index == 1)
        state = m_State1;
}

// ---- Texture memory --------------------------------------------------------------------------------------

const std::string& CMinigameObject::GetEffectiveTextureName() const
{
    // After SetTexture("a") and SetTexture("") the piece shows nothing, yet this answers "a" and
    // RestoreTexture brings "a" back.
    return HasEmptyTexture() ? m_TextureCopy : GetTextureName();
}

void CMinigameObject::RestoreTexture()
{
    if (HasEmptyTexture())
        SetTexture(m_TextureCopy);
}

void CMinigameObject::SetTexture(const std::string& name)
{
    CLogicObject::SetTexture(name);
    // An empty name takes the picture away but must not wipe the memory, or RestoreTexture would
    // have nothing to restore.
    if (!name.empty())
        m_TextureCopy = name;
}

void CMinigameObject::OnLoad()
{
    CLogicObject::OnLoad();
    // A hierarchy read only for its data (resource reports) must not report a texture the piece only
    // remembers.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        m_TextureCopy.clear();
    else if (!HasEmptyTexture())
        m_TextureCopy = GetTextureName();
}

bool CMinigameObject::IsShownWithTexture() const
{
    return IsVisible() && !HasEmptyTexture();
}

bool CMinigameObject::IsInteractive() const
{
    return IsShownWithTexture() && IsInputEnabled() && IsEnabled();
}

std::shared_ptr<CBaseMinigame> CMinigameObject::FindParentMinigame() const
{
    // Starts at the parent, so nested minigames give the innermost one; a piece outside any gives
    // null.
    for (CHierarchyObject* parent = m_pParent; parent != nullptr; parent = parent->GetParentPtr())
    {
        if (parent->IsKindOf(CBaseMinigame::GetStaticTypeInfo()))
            return parent->GetSelfAs<CBaseMinigame>();
    }
    return nullptr;
}

// ---- Gestures --------------------------------------------------------------------------------------------

void CMinigameObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Fired before the flags are read, so content answering the trigger can still change what the
    // piece accepts. The set is added to, not cleared.
    if (std::shared_ptr<CTriggerDef> trigger = s_ExpectedGesturesTrigger.lock())
        FireTrigger(trigger);
    if (m_AllowTap)
        gestures.insert(GESTURE_TAP);
    if (m_AllowDrag)
        gestures.insert(GESTURE_DRAG);
    if (m_AllowGrab)
        gestures.insert(GESTURE_GRAB);
    if (m_Rotatable)
        gestures.insert(GESTURE_ROTATION);
    if (m_FirstTouch)
        gestures.insert(GESTURE_FIRST_TOUCH);
    if (m_SimpleTouch)
        gestures.insert(GESTURE_SIMPLE_TOUCH);
}

void CMinigameObject::DragStart(SDragGestureEventInfo& gesture)
{
    if (m_DragWithOffset)
    {
        ISceneEnvironment* environment = SceneServices().m_Environment;
        gesture.offset = environment != nullptr ? environment->GetDragOffset() : vec2{};
    }
    if (m_DragDefaultRenderGroup)
        gesture.layer = kDefaultDragRenderGroup;
    m_LastPointerPosition = gesture.position;
}

void CMinigameObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    m_LastPointerPosition = gesture.position;
    // Pointer (100, 50), offset (0, -20) and extra offset (0, -10) put the piece at (100, 20);
    // DragEnd then sets it at (100, 30).
    if (m_MoveWithDrag)
        SetPositionAbsolute(gesture.position + gesture.offset + m_ExtraDragOffset);
}

void CMinigameObject::DragEnd(SDragGestureEventInfo& gesture)
{
    m_LastPointerPosition = gesture.position;
    // Kept for after the drag; DragCancel clears it so that a cancelled drag leaves no earlier
    // target behind.
    m_DropTarget = gesture.dropTarget;
    // The extra offset lifts the piece only while it is carried; it lands where the pointer put it.
    if (m_MoveWithDrag)
        SetPositionAbsolute(gesture.position + gesture.offset);
    if (m_AutoMoveOnTop)
    {
        // Repeats until MoveDown answers false, that is until the piece can go no further.
        while (MoveDown())
        {
        }
    }
}

void CMinigameObject::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    // This handler does not move the piece back: it stays where the last DragUpdate put it.
    m_DropTarget.reset();
}

void CMinigameObject::GrabStart(SGrabGestureEventInfo& /*gesture*/)
{
    if (!m_HideCursorOnGrab)
        return;
    if (ICursor* cursor = Cursor())
    {
        cursor->SetCursorVisible(kGrabCursorLevel, false);
        // Remembered so that Destroy can bring the cursor back if the piece goes away in mid-grab.
        m_CursorHidden = true;
    }
}

void CMinigameObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (m_MoveWithGrab)
        SetPositionAbsolute(gesture.position + gesture.offset);
}

void CMinigameObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (gesture.grabKind == kKeepGrabEndMode)
    {
        // The router keeps the grab going: the piece stays in the player's hand.
        gesture.dropPending = true;
        return;
    }
    // A pending drop means the piece is still held, so the cursor stays hidden until a later end
    // or a cancel.
    if (!m_HideCursorOnGrab || gesture.dropPending)
        return;
    if (ICursor* cursor = Cursor())
        cursor->RemoveCursor(kGrabCursorLevel);
    m_CursorHidden = false;
}

void CMinigameObject::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    // Unlike GrabEnd this asks neither for the grab kind nor for a pending drop, since a cancel
    // ends the grab in either case.
    if (!m_HideCursorOnGrab)
        return;
    if (ICursor* cursor = Cursor())
        cursor->RemoveCursor(kGrabCursorLevel);
    m_CursorHidden = false;
}

void CMinigameObject::RotateUpdate(SDragGestureEventInfo& gesture)
{
    if (m_Rotatable)
        CLogicObject::RotateUpdate(gesture);
}

void CMinigameObject::RotateEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (m_Rotatable)
        FireTrigger(kOnRotationEnd);
}

void CMinigameObject::FireGestureTrigger(const char* name, SGestureEventInfo& gesture)
{
    std::shared_ptr<CTrigger> trigger = FindTrigger(name);
    if (!trigger)
        return;
    SEventCallInfo info{GetSelf()};
    SGestureEventInfo* record = &gesture;
    // Arguments go as pointers to their values: the second value is itself a pointer to the
    // gesture, hence the address of record, which must stay in scope until Call returns.
    void* args[] = {&info, &record};
    trigger->Call(2, args);
}

void CMinigameObject::SimpleTouchStart(SGestureEventInfo& gesture)
{
    CLogicObject::SimpleTouchStart(gesture);
    // Other gesture types still reach the base but neither move the remembered pointer nor fire
    // the trigger.
    if (gesture.type != GESTURE_SIMPLE_TOUCH)
        return;
    m_LastPointerPosition = gesture.position;
    FireGestureTrigger(kSimpleTouchTriggers[0], gesture);
}

void CMinigameObject::SimpleTouchUpdate(SGestureEventInfo& gesture)
{
    CLogicObject::SimpleTouchUpdate(gesture);
    if (gesture.type != GESTURE_SIMPLE_TOUCH)
        return;
    m_LastPointerPosition = gesture.position;
    FireGestureTrigger(kSimpleTouchTriggers[1], gesture);
}

void CMinigameObject::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    CLogicObject::SimpleTouchEnd(gesture);
    if (gesture.type != GESTURE_SIMPLE_TOUCH)
        return;
    m_LastPointerPosition = gesture.position;
    FireGestureTrigger(kSimpleTouchTriggers[2], gesture);
}

void CMinigameObject::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    CLogicObject::SimpleTouchCancel(gesture);
    // The last pointer position is left as the previous touch event set it.
    if (gesture.type == GESTURE_SIMPLE_TOUCH)
        FireGestureTrigger(kSimpleTouchTriggers[3], gesture);
}

void CMinigameObject::FirstTouch(SGestureEventInfo& gesture)
{
    if (gesture.type != GESTURE_FIRST_TOUCH)
        return;
    FireActions(kOnFirstTouch);
    FireTrigger(kOnFirstTouch);
}

// ---- Hover cursor ----------------------------------------------------------------------------------------

void CMinigameObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CLogicObject::FireMouseEnter(from, position);
    m_PointerOver = true;
    RefreshOverCursor();
}

void CMinigameObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CLogicObject::FireMouseLeave(to, position);
    m_PointerOver = false;
    RefreshOverCursor();
}

void CMinigameObject::RefreshOverCursor()
{
    // A piece without its own cursor leaves the level alone, or it would clear one that another
    // piece has set.
    if (m_OverCursor == kNoCursor)
        return;
    ICursor* cursor = Cursor();
    if (cursor == nullptr)
        return;
    if (!m_PointerOver)
    {
        cursor->SetCursor(kHoverCursorLevel, std::string());
        return;
    }
    if (m_HideOverCursorWithEmptyTexture && !IsShownWithTexture())
        return;
    cursor->SetCursor(kHoverCursorLevel, m_OverCursor);
}

void CMinigameObject::SetOverCursor(int32_t type)
{
    const bool changed = type != m_OverCursor;
    if (changed)
    {
        // Cleared before the type changes hands: with a new type of kNoCursor, RefreshOverCursor
        // returns at once and would leave the old cursor standing.
        if (ICursor* cursor = Cursor())
            cursor->SetCursor(kHoverCursorLevel, std::string());
    }
    m_OverCursor = type;
    // Away from the pointer the level has just been cleared; clearing it again would say nothing new.
    if (changed && !m_PointerOver)
        return;
    RefreshOverCursor();
}

// ---- Highlight -------------------------------------------------------------------------------------------

void CMinigameObject::SetHighlighted(bool on)
{
    // A repeated call changes nothing, so it does not restart the pulse.
    if (on == m_Highlighted)
        return;
    if (on)
    {
        // Refused before m_Highlighted is set, so a later call can still switch the highlight on
        // once there is a texture.
        if (HasEmptyTexture())
            return;
        std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
        if (settings && !settings->GetMinigameObject().m_Enabled)
            return;
    }
    m_Highlighted = on;
    // Built once; switching off only hides it, and the next highlight reuses it.
    if (on && !m_HighlightCopy)
    {
        m_HighlightCopy = AddImage2D();
        if (IGfxImage2D* image = AsImage(m_HighlightCopy))
        {
            image->SetBlendMode(kHighlightBlendMode);
            image->SetTexture(GetTextureName());
            image->SetSize(GetWidth(), GetHeight());
            // Black adds nothing in additive drawing, so the copy is invisible until the first
            // pulse colour arrives.
            image->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    if (m_HighlightCopy)
        m_HighlightCopy->SetVisible(on && IsVisible());
    m_PulsePhase = 0.0f;
}

void CMinigameObject::ApplyPulseColor()
{
    if (!m_HighlightCopy)
        return;
    // Phase 0 gives 0.5, phase 0.5 gives 1 and phase 1 is back at 0.5, so the glow swings between
    // half and full and wraps without a jump. The settings' intensity scales the result.
    const float strength = (0.5f + 0.5f * std::sin(kPulsePi * m_PulsePhase)) * MinigameGlowIntensity();
    color colour = GetColorAbsolute();
    // Alpha is multiplied, not replaced, so a half-transparent piece glows half as strongly.
    colour.a *= strength;
    m_HighlightCopy->SetColor(colour);
}

void CMinigameObject::Update(float frameTime)
{
    CLogicObject::Update(frameTime);
    if (!m_Highlighted || !m_HighlightCopy)
        return;
    m_PulsePhase += frameTime;
    // Keeps the phase below 1: 0.9 plus a frame of 0.3 gives 1.2 and wraps to 0.2. One pulse thus
    // lasts one unit of frame time.
    m_PulsePhase -= std::trunc(m_PulsePhase);
    // A phase that is no number (an infinite frame) starts the pulse again rather than stay broken.
    if (!std::isfinite(m_PulsePhase))
        m_PulsePhase = 0.0f;
    ApplyPulseColor();
}

void CMinigameObject::OnPropertyChange(const CClassField* field)
{
    CLogicObject::OnPropertyChange(field);
    if (!m_HighlightCopy || !(s_WidthField.Is(field) || s_HeightField.Is(field)))
        return;
    if (IGfxImage2D* image = AsImage(m_HighlightCopy))
        image->SetSize(GetWidth(), GetHeight());
}

void CMinigameObject::OnVisibilityChange()
{
    CLogicObject::OnVisibilityChange();
    // The copy is one of the piece's drawables, which the base shows with the piece; it shows only while
    // the highlight is on.
    if (m_HighlightCopy)
        m_HighlightCopy->SetVisible(m_Highlighted && IsVisible());
}

void CMinigameObject::UpdateGfxColor()
{
    CLogicObject::UpdateGfxColor();
    // Recolours the copy at the current phase at once, instead of waiting for the next Update.
    if (m_Highlighted)
        ApplyPulseColor();
}

// ---- Draw order ------------------------------------------------------------------------------------------

void CMinigameObject::RefreshRenderState()
{
    CLogicObject::RefreshRenderState();
    if (!m_RenderAfterChildren)
        return;
    if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
        SetRenderOrder(renderer->NextRenderOrder());
}

void CMinigameObject::UpdateGfx(bool unused)
{
    CLogicObject::UpdateGfx(unused);
    if (!m_HighlightCopy)
        return;
    // The copy takes the next order number after the base has updated the piece, which puts it
    // over the piece.
    if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
        m_HighlightCopy->SetRenderOrder(static_cast<uint32_t>(renderer->NextRenderOrder()));
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CMinigameObject::Destroy()
{
    // The cursor service outlives the piece, so its levels are given back here, under the
    // conditions in which the piece had set them.
    if (ICursor* cursor = Cursor())
    {
        if (m_CursorHidden)
            cursor->RemoveCursor(kGrabCursorLevel);
        // Both tests are needed: otherwise the piece could clear a hover cursor that belongs to
        // another.
        if (m_PointerOver && m_OverCursor != kNoCursor)
            cursor->SetCursor(kHoverCursorLevel, std::string());
    }
    // With the flags cleared, a second Destroy would not touch the cursor again.
    m_CursorHidden = false;
    m_PointerOver = false;
    m_HighlightCopy.reset();
    CLogicObject::Destroy();
}
} // namespace Tovra
