/*
 * Glides a dragged piece from the spot where it was grabbed to the offset the base class wants,
 * and keeps its correct place in step with the core's saved position and rotation. DragStart fixes
 * both ends of the glide, Update moves along it frame by frame, DragUpdate hands the current
 * offset to the base, and DragEnd stops it. The minigame turns input off for a drop's flight, and
 * the flight-finished hook gives it back unless the piece is placed.
 */
#include "core/Source/Minigames/MinigamesPart1/CJigsawMGPiece.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMinigame.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CJigsawMGPiece, 0)

namespace
{
constexpr const char* kJigsawSavedStateGroup = "Saved State";

// Filled in by RegisterMembers and compared in OnPropertyChange to tell which field was edited.
SFieldHandle s_JigsawSaveStateField;
SFieldHandle s_JigsawCorrectPositionField;
SFieldHandle s_JigsawCorrectRotationField;
} // namespace

bool CJigsawMGPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CJigsawMGPiece;
    type->AddField(CreateField("", "Allow grab in any point", &C::m_AllowGrabInAnyPoint)) |
        FieldDescription("Grab point will not be moved to pivot in DragStart");
    s_JigsawSaveStateField.Set(type->AddField(CreateField(kJigsawSavedStateGroup, "Save State")) |
                               FieldFlags(kFieldEditorAction) |
                               FieldDescription("Saves current position and rotation"));
    s_JigsawCorrectPositionField.Set(
        type->AddField(CreateField(kJigsawSavedStateGroup, "Position", &C::m_CorrectPosition)));
    s_JigsawCorrectRotationField.Set(type->AddField(CreateField(kJigsawSavedStateGroup, "Rotation",
                                                                &C::m_CorrectRotation)) |
                                     FieldFlags(kFieldAngle));
    type->AddField(CreateField("", "DragOffset Animation Length", &C::m_DragOffsetLength));
    type->AddField(SetFieldFlags(CreateField("Events", "OnCorrectPlacement"), kFieldCustom)) |
        FieldDescription("Invoked when piece is placed on its final position") |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// Writes the mirror and the core's values together; the minigame's distance and angle tests read
// the core's, so setting just the mirror would not move the goal.
void CJigsawMGPiece::SetCorrectPlacement(const vec2& position, float rotation)
{
    m_CorrectPosition = position;
    m_CorrectRotation = rotation;
    SetSavedPosition(position);
    SetSavedRotation(rotation);
}

void CJigsawMGPiece::OnLoad()
{
    CMinigameObject::OnLoad();
    // After a load the core's saved values win, and the mirror is rebuilt from them.
    m_CorrectPosition = GetSavedPosition();
    m_CorrectRotation = GetSavedRotation();
}

void CJigsawMGPiece::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_JigsawSaveStateField.IsNumber(number))
    {
        // Captures the piece as it lies now, then announces both mirror fields, whose values
        // changed without being edited themselves.
        SetCorrectPlacement(GetPosition(), GetRotation());
        NotifyFieldChanged(s_JigsawCorrectPositionField);
        NotifyFieldChanged(s_JigsawCorrectRotationField);
    }
    else if (s_JigsawCorrectPositionField.IsNumber(number))
    {
        SetSavedPosition(m_CorrectPosition);
    }
    else if (s_JigsawCorrectRotationField.IsNumber(number))
    {
        SetSavedRotation(m_CorrectRotation);
    }
}

void CJigsawMGPiece::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    const float length = m_DragOffsetLength;
    // A frame that is no positive number moves nothing, and the glide never runs past its length.
    if (!(length > 0.0f) || !(length > m_OffsetTimer) || !(frameTime > 0.0f))
        return;
    const vec2 previous = m_CurrentOffset;
    // Example: from offset (30, 0) to (0, 0) with a length of 0.2, a frame of 0.05 gives k = 0.25
    // and offset (22.5, 0), so the piece moves by -7.5 in x.
    m_OffsetTimer = std::min(m_OffsetTimer + frameTime, length);
    const float k = m_OffsetTimer / length;
    m_CurrentOffset = m_StartOffset + (m_TargetOffset - m_StartOffset) * k;
    // Adding just the change in offset keeps whatever movement the drag itself made between
    // frames.
    SetPositionAbsolute(GetPositionAbsolute() + (m_CurrentOffset - previous));
}

void CJigsawMGPiece::DragStart(SDragGestureEventInfo& gesture)
{
    // The base is given a zero offset so that what it leaves in the record is its own wish, which
    // becomes the glide's target.
    const vec2 taken = gesture.offset;
    gesture.offset = vec2{0.0f, 0.0f};
    CMinigameObject::DragStart(gesture);
    m_StartOffset = taken;
    vec2 target = gesture.offset;
    m_CurrentOffset = taken;
    m_OffsetTimer = 0.0f;
    // With a grab offset of (30, 10) and a base that leaves zero, the target is (30, 10) here, so
    // nothing glides; without the option it is (0, 0).
    if (m_AllowGrabInAnyPoint)
        target = target + taken;
    m_TargetOffset = target;
    gesture.offset = taken;
    // With no glide length Update returns early, so the jump to the target has to happen here.
    if (!(m_DragOffsetLength > 0.0f))
    {
        gesture.offset = target;
        m_CurrentOffset = target;
    }
}

void CJigsawMGPiece::DragUpdate(SDragGestureEventInfo& gesture)
{
    // The router reports a lost pointer at the origin: the piece stays where it is.
    if (gesture.position.x == 0.0f && gesture.position.y == 0.0f)
        return;
    // Must precede the base call, which would otherwise work with an offset the glide has already
    // left behind.
    gesture.offset = m_CurrentOffset;
    CMinigameObject::DragUpdate(gesture);
    std::shared_ptr<CJigsawMinigame> minigame = m_Minigame.lock();
    if (!minigame || !minigame->UsesWidgetHighlighter())
        return;
    std::shared_ptr<CWidget> board = minigame->GetBlocksWidget();
    if (board && board->Intersects(GetSelfAs<CHierarchyObject2D>(), true, 0.0f))
        StartHighlight(false);
    else
        EndHighlighter(false);
}

void CJigsawMGPiece::DragEnd(SDragGestureEventInfo& gesture)
{
    // The drop lands where the glide has put the piece, whatever offset the record still holds.
    gesture.offset = m_CurrentOffset;
    CMinigameObject::DragEnd(gesture);
    // Marks the glide as finished, so Update does not push the piece while its drop flight runs.
    m_OffsetTimer = m_DragOffsetLength;
    EndHighlighter(false);
}

void CJigsawMGPiece::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    // A cancelled drag closes the glide and the highlight just as a drop does.
    DragEnd(gesture);
}

void CJigsawMGPiece::OnFlightFinishedHook()
{
    CMinigameObject::OnFlightFinishedHook();
    std::shared_ptr<CJigsawMinigame> minigame = m_Minigame.lock();
    // If the game is paused when the flight ends, input stays off here and StartGame restores it
    // for pieces that may still be dragged.
    if (minigame && !minigame->IsFinished() && minigame->IsRunning() && !m_Placed)
        SetNoInput(false);
}
} // namespace Tovra
