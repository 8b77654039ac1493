/*
 * Runs a claw machine in which a claw moves cell by cell over a leaning floor grid, steered by a
 * joystick widget or by text commands. The joystick turns a dragged knob into direction flags; the
 * minigame polls them while the claw is idle and starts a step, which Travel carries out over the
 * frames. A release plays a scenario whose end calls back by function name, first to grab, then to
 * free the claw. Two flags, for travel and for running scenarios, hold back new input. StartGame
 * must run first, since it connects those callbacks.
 */
#include "core/Source/Minigames/MinigamesPart1/CAutomatMinigame.h"

#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAutomatJoystick, 0)
TV_RTTI_IMPLEMENT(CAutomatMinigame, 0)

namespace
{
constexpr const char* kAutomatImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image "
                                            "(*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kAutomatSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// This name and the next are used twice: RegisterMembers registers the functions under them and
// StartGame connects the scenarios' ends to them, so both places have to keep using the same
// constants.
constexpr const char* kClawDownFunction = "OnClawDown";
constexpr const char* kClawAnimEndFunction = "OnClawAnimEnd";
constexpr const char* kReceiveFunction = "ReceiveCustomValue";
const color kAutomatGreen{0.0f, 1.0f, 0.0f, 1.0f};
const color kAutomatRed{1.0f, 0.0f, 0.0f, 1.0f};
const color kAutomatWhite{1.0f, 1.0f, 1.0f, 1.0f};
const color kAutomatCyan{0.0f, 1.0f, 1.0f, 1.0f};

float AutomatLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The upper bound is applied before the lower one, so a negative `most` still gives 0. The value
// comes in as 64 bits so that a caller can add a step to a cell without overflow.
int32_t ClampCell(int64_t value, int32_t most)
{
    if (value > most)
        value = most;
    if (value < 0)
        value = 0;
    return static_cast<int32_t>(value);
}

// An object without a hierarchy counts as not edited.
bool IsEditedHierarchy(const CHierarchyObject& object)
{
    const CHierarchy* hierarchy = object.GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->IsDataOnly();
}

void AutomatCross(IGfxRenderer& renderer, const vec2& c, const color& value)
{
    renderer.AddDebugLine(vec2{c.x - 20.0f, c.y - 20.0f}, vec2{c.x + 20.0f, c.y + 20.0f}, value);
    renderer.AddDebugLine(vec2{c.x - 20.0f, c.y + 20.0f}, vec2{c.x + 20.0f, c.y - 20.0f}, value);
}
} // namespace

// ---- The joystick ------------------------------------------------------------------------------------------

bool CAutomatJoystick::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CAutomatJoystick;
    type->AddField(CreateField("", "Stick Texture", &C::m_StickTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kAutomatImageFilter);
    type->AddField(CreateField("", "Knob Texture", &C::m_KnobTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kAutomatImageFilter);
    type->AddField(CreateField("", "Stick Width", &C::m_StickWidth));
    type->AddField(CreateField("", "Knob Radius", &C::m_KnobRadius));
    return true;
}

// How far the knob's centre may move from the widget's centre: half the shorter side less the
// knob's radius. A 200 x 100 widget with a knob of radius 20 gives 50 - 20 = 30. A knob too big
// for the widget makes the result negative, so DragUpdate raises it to 0 before use.
float CAutomatJoystick::GetTravelRadius() const
{
    float m = GetWidth() * 0.5f;
    const float halfHeight = GetHeight() * 0.5f;
    if (!(m > 0.0f))
        m = 0.0f;
    if (m > halfHeight)
        m = halfHeight > 0.0f ? halfHeight : 0.0f;
    return m - m_KnobRadius;
}

// Turns the flags of the last UpdateFlags into -1, 0 or 1 on each axis, with y growing downwards.
// The axes are read apart, so a diagonal is possible; if both flags of one axis are set, left wins
// over right and up over down.
vec2 CAutomatJoystick::GetDirection() const
{
    const float x = m_Left ? -1.0f : (m_Right ? 1.0f : 0.0f);
    const float y = m_Up ? -1.0f : (m_Down ? 1.0f : 0.0f);
    return vec2{x, y};
}

void CAutomatJoystick::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
    // The images are made on loading too, but get their textures and sizes later, in OnLoad. The
    // null checks keep a repeated call from adding a second pair.
    if (!m_StickImage)
    {
        m_StickImage = AddImage2D();
        if (m_StickImage)
        {
            m_StickImage->SetRenderOrder(static_cast<uint32_t>(m_OwnRenderOrder));
            m_StickImage->SetTransform(matrix4::Identity());
        }
    }
    if (!m_KnobImage)
    {
        m_KnobImage = AddImage2D();
        if (m_KnobImage)
        {
            // One above the stick, so that the knob covers the stick's end.
            m_KnobImage->SetRenderOrder(static_cast<uint32_t>(m_OwnRenderOrder + 1));
            m_KnobImage->SetTransform(matrix4::Identity());
        }
    }
    // A loaded joystick's textures are its saved fields, known only at its load: asking for the defaults
    // first would look for pictures the game need not have.
    if (!loading)
        ApplyImageSettings();
}

void CAutomatJoystick::ApplyImageSettings()
{
    if (IGfxImage2D* image = m_StickImage ? m_StickImage->AsImage2D() : nullptr)
    {
        image->SetTexture(m_StickTexture);
        image->SetSize(m_StickWidth, kStickLength);
    }
    if (IGfxImage2D* image = m_KnobImage ? m_KnobImage->AsImage2D() : nullptr)
    {
        image->SetTexture(m_KnobTexture);
        image->SetSize(2.0f * m_KnobRadius, 2.0f * m_KnobRadius);
    }
}

void CAutomatJoystick::OnLoad()
{
    CWidget::OnLoad();
    ApplyImageSettings();
    // The knob's place is not a registered field, so a loaded joystick starts at rest in the
    // centre.
    m_Knob = GetCentre();
    m_KnobPlaced = true;
}

vec2 CAutomatJoystick::PointerInLocal(const vec2& world)
{
    return WorldToLocal(world, true);
}

// The drag takes hold when it begins on the knob, nearer to its centre than its radius. A drag
// begun elsewhere leaves m_Grabbing false and DragUpdate ignores it, even if the pointer crosses
// the knob later.
void CAutomatJoystick::DragStart(SDragGestureEventInfo& gesture)
{
    if (!m_KnobPlaced)
    {
        m_Knob = GetCentre();
        m_KnobPlaced = true;
    }
    m_Grabbing = AutomatLength(PointerInLocal(gesture.position) - m_Knob) < m_KnobRadius;
}

void CAutomatJoystick::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Grabbing)
        return;
    const vec2 pointer = PointerInLocal(gesture.position);
    // A pointer without finite coordinates is skipped: the knob keeps its last place and the grab
    // goes on.
    if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y))
        return;
    m_Knob = pointer;
    const vec2 c = GetCentre();
    const vec2 offset = m_Knob - c;
    const float travel = GetTravelRadius() > 0.0f ? GetTravelRadius() : 0.0f;
    const float length = AutomatLength(offset);
    // Beyond the travel circle the knob is pulled back onto it in the pointer's direction. With
    // the centre at (50, 50), a travel of 30 and the pointer at (110, 130), the offset (60, 80) is
    // 100 long, is scaled by 0.3, and the knob lands on (68, 74). The length test avoids 0 / 0
    // when travel and offset are both zero.
    if (length >= travel)
        m_Knob = length > 0.0f ? c + offset * (travel / length) : c;
}

void CAutomatJoystick::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // The knob is not moved here; Update lets it glide home once the grab is over.
    m_Grabbing = false;
}

void CAutomatJoystick::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// Draws the knob around m_Knob and spans the stick from the widget's centre to it. Both work in
// the widget's local coordinates.
void CAutomatJoystick::PlaceImages()
{
    const float r = m_KnobRadius;
    if (m_KnobImage)
        m_KnobImage->SetTransform(MatrixSetTranslation(vec3{m_Knob.x - r, m_Knob.y - r, 0.0f}));
    if (!m_StickImage)
        return;
    const vec2 c = GetCentre();
    const vec2 d = m_Knob - c;
    // The order of the steps matters: the stick is shifted sideways and stretched to the knob's
    // distance while it still lies along its own y axis, then turned, then moved to the centre.
    // Turning it after the move would swing it around the local origin instead of around the
    // centre.
    matrix4 place = MatrixSetTranslation(vec3{-kStickShift, 0.0f, 0.0f});
    MatrixMultiplyInPlace(place, MatrixScale(1.0f, AutomatLength(d) / kStickLength, 1.0f));
    // The unturned stick points down (+y). For a knob straight above, d = (0, -30), atan2 gives 0
    // and the added half turn points the stick up; for one straight below the sum is a full turn
    // and the stick stays as it is.
    MatrixMultiplyInPlace(place, MatrixRotationZ(std::atan2(d.x, -d.y) + 3.1415927f));
    MatrixMultiplyInPlace(place, MatrixSetTranslation(vec3{c.x, c.y, 0.0f}));
    m_StickImage->SetTransform(place);
}

// A direction is on while the knob lies close to the point where the travel circle meets that
// axis, the closeness being a share of the travel. With a travel of 0 the threshold is 0 too, no
// distance is below it, and the four flags stay off.
void CAutomatJoystick::UpdateFlags()
{
    const vec2 c = GetCentre();
    const float travel = GetTravelRadius();
    const float threshold = kDirectionShare * travel;
    m_Up = AutomatLength(m_Knob - vec2{c.x, c.y - travel}) < threshold;
    m_Down = AutomatLength(m_Knob - vec2{c.x, c.y + travel}) < threshold;
    m_Left = AutomatLength(m_Knob - vec2{c.x - travel, c.y}) < threshold;
    m_Right = AutomatLength(m_Knob - vec2{c.x + travel, c.y}) < threshold;
}

void CAutomatJoystick::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (!m_KnobPlaced)
    {
        m_Knob = GetCentre();
        m_KnobPlaced = true;
    }
    // The pictures take the knob's place before this frame's return step, the flags below its
    // place after it.
    PlaceImages();
    const vec2 c = GetCentre();
    if (!m_Grabbing && !(m_Knob == c))
    {
        const vec2 home = c - m_Knob;
        const float rest = AutomatLength(home);
        const float step = frameTime > 0.0f ? kReturnSpeed * frameTime : 0.0f;
        // Moves home by a share of the remaining way, and lands exactly on the centre when the
        // step is longer than that way. With 10 left and steps of 4 the rest goes 10, 6, 2, 0. The
        // exact landing matters because the test above compares for equality.
        if (step <= rest && rest > 0.0f)
            m_Knob = m_Knob + home * (step / rest);
        else
            m_Knob = c;
    }
    UpdateFlags();
}

void CAutomatJoystick::UpdateGfx(bool unused)
{
    // RefreshRenderState may have given the widget a new order number since the images were made,
    // so it is handed on to them here.
    CWidget::UpdateGfx(unused);
    if (m_StickImage)
        m_StickImage->SetRenderOrder(static_cast<uint32_t>(m_OwnRenderOrder));
    if (m_KnobImage)
        m_KnobImage->SetRenderOrder(static_cast<uint32_t>(m_OwnRenderOrder + 1));
}

void CAutomatJoystick::RefreshRenderState()
{
    CWidget::RefreshRenderState();
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    m_OwnRenderOrder = renderer->NextRenderOrder();
    // Takes up the number that the knob uses as m_OwnRenderOrder + 1; without this call the next
    // object drawn could be given the same one.
    renderer->NextRenderOrder();
    // The cross and the direction bars are a developer's view: in an edited hierarchy or in debug mode only.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (!IsEditedHierarchy(*this) && (environment == nullptr || !environment->IsDebugFlagSet(kDebugModeFlag)))
        return;
    const vec2 p = GetPositionAbsolute();
    const float w = GetWidth() * 0.5f;
    const float h = GetHeight() * 0.5f;
    renderer->AddDebugLine(vec2{p.x, p.y - h}, vec2{p.x, p.y + h}, kAutomatGreen);
    renderer->AddDebugLine(vec2{p.x - w, p.y}, vec2{p.x + w, p.y}, kAutomatGreen);
    renderer->AddDebugLine(vec2{p.x - 10.0f, p.y - h}, vec2{p.x + 10.0f, p.y - h}, m_Up ? kAutomatGreen : kAutomatRed);
    renderer->AddDebugLine(vec2{p.x - 10.0f, p.y + h}, vec2{p.x + 10.0f, p.y + h},
                           m_Down ? kAutomatGreen : kAutomatRed);
    renderer->AddDebugLine(vec2{p.x - w, p.y - 10.0f}, vec2{p.x - w, p.y + 10.0f},
                           m_Left ? kAutomatGreen : kAutomatRed);
    renderer->AddDebugLine(vec2{p.x + w, p.y - 10.0f}, vec2{p.x + w, p.y + 10.0f},
                           m_Right ? kAutomatGreen : kAutomatRed);
}

// ---- The claw machine --------------------------------------------------------------------------------------

bool CAutomatMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CAutomatMinigame;
    // OnPropertyChange compares against the names of these two line fields, so a renamed field
    // would lose its limit there.
    type->AddField(CreateField("", "Horizontal Lines", &C::m_HorizontalLines));
    type->AddField(CreateField("", "Vertical Lines", &C::m_VerticalLines));
    type->AddField(SetFieldFlags(CreateField("", "Skew Angle 1", &C::m_SkewAngle1), kFieldAngle));
    type->AddField(SetFieldFlags(CreateField("", "Skew Angle 2", &C::m_SkewAngle2), kFieldAngle));
    type->AddField(CreateField("", "Far Scale", &C::m_FarScale));
    type->AddField(CreateField("", "Drop Pos", &C::m_DropPos));
    type->AddField(CreateField("", "Target Pos", &C::m_TargetPos));
    type->AddField(CreateField("", "Claw Reference", &C::m_Claw));
    type->AddField(CreateField("", "Joystick Reference", &C::m_Joystick));
    type->AddField(CreateField("", "Claw Release Scenario", &C::m_ReleaseScenario));
    type->AddField(CreateField("", "Claw Grab Scenario", &C::m_GrabScenario));
    type->AddField(CreateField("", "Claw Drop Scenario", &C::m_DropScenario));
    type->AddField(CreateField("", "Claw Move Sound", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kAutomatSoundFilter);
    // The game's running state, shown but not editable. The step's destination is not among these
    // fields, which is why OnLoad works it out again from the cell.
    type->AddField(SetFieldFlags(CreateField("", "Claw Pos X", &C::m_ClawPosX), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Claw Pos Y", &C::m_ClawPosY), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Moving", &C::m_Moving), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Animating", &C::m_Animating), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Picked", &C::m_Picked), kFieldReadOnly));
    for (const char* event : {kGrabEvent, kDropEvent, kOverTargetEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kReceiveFunction, &C::ReceiveCustomValue));
    type->AddFunction(CreateFunction(kClawDownFunction, &C::OnClawDown));
    type->AddFunction(CreateFunction(kClawAnimEndFunction, &C::OnClawAnimEnd));
    return true;
}

// Cuts towards zero, as a cast does, but with a defined result for input a cast cannot take:
// values out of range give plus or minus 2147483520, the largest float below 2^31, and one that is
// no number gives 0.
int32_t CAutomatMinigame::Truncated(float value)
{
    if (!(std::fabs(value) < 2147483520.0f))
        return value > 0.0f ? 2147483520 : (value < 0.0f ? -2147483520 : 0);
    return static_cast<int32_t>(value);
}

// Compares whole cells, so (2.9, 1.2) means column 2, row 1. The claw's cell is kept within the
// grid, so a position outside it, such as column 5 on 4 vertical lines, is never matched.
bool CAutomatMinigame::IsClawOver(const vec2& gridPosition) const
{
    return Truncated(gridPosition.x) == m_ClawPosX && Truncated(gridPosition.y) == m_ClawPosY;
}

// Gives the point as an offset from the minigame's own position. Both side edges lean more the
// higher the row is, and a column is placed by its share between them. For 400 x 300, 3 horizontal
// and 4 vertical lines and tangents 0.5 and -0.5, cell (1, 1) has y = 100, leans of 100 and -100,
// and x = 100 + 100 - 200 / 4 = 150. On the bottom row the lean is 0.
vec2 CAutomatMinigame::GetClawPoint(int32_t column, int32_t row) const
{
    const int32_t h = m_HorizontalLines;
    const int32_t v = m_VerticalLines;
    // Guards the divisions below: SanitizeLines lets a line count of 0 through.
    if (h == 0 || v == 0)
        return vec2{0.0f, 0.0f};
    const float width = GetWidth();
    const float height = GetHeight();
    const float x = static_cast<float>(column);
    const float y = static_cast<float>(row);
    const float yPos = y * (height / static_cast<float>(h));
    const float left = std::tan(m_SkewAngle1) * (height - yPos);
    const float right = std::tan(m_SkewAngle2) * (height - yPos);
    const float xPos = x * (width / static_cast<float>(v)) + left + (right - left) * x / static_cast<float>(v);
    return vec2{xPos, yPos};
}

void CAutomatMinigame::SetScenarios(const std::shared_ptr<CScenario>& release, const std::shared_ptr<CScenario>& grab,
                                    const std::shared_ptr<CScenario>& drop)
{
    m_ReleaseScenario = reference_ptr<CScenario>(release);
    m_GrabScenario = reference_ptr<CScenario>(grab);
    m_DropScenario = reference_ptr<CScenario>(drop);
}

void CAutomatMinigame::PlayScenario(const reference_ptr<CScenario>& scenario)
{
    if (std::shared_ptr<CScenario> played = scenario.lock())
        played->Play();
}

// Places the claw on its current cell without a travel and connects the chain of a release: the
// release scenario's end leads to OnClawDown, the end of grab or drop to OnClawAnimEnd. Without a
// claw nothing is connected.
void CAutomatMinigame::StartGame()
{
    std::shared_ptr<CWidget> claw = GetClaw();
    if (!claw)
        return;
    claw->SetPositionAbsolute(GetPositionAbsolute() + GetClawPoint(m_ClawPosX, m_ClawPosY));
    if (std::shared_ptr<CScenario> release = m_ReleaseScenario.lock())
        release->ConnectUniqueTriggerTo("OnEnd", this, kClawDownFunction);
    if (std::shared_ptr<CScenario> grab = m_GrabScenario.lock())
        grab->ConnectUniqueTriggerTo("OnEnd", this, kClawAnimEndFunction);
    if (std::shared_ptr<CScenario> drop = m_DropScenario.lock())
        drop->ConnectUniqueTriggerTo("OnEnd", this, kClawAnimEndFunction);
}

// Starts a step to a neighbouring cell. Cells run from 0 up to and including the line count, so 4
// vertical lines give columns 0 to 4. Callers check first that the claw is neither travelling nor
// animating.
void CAutomatMinigame::StepBy(int32_t dx, int32_t dy)
{
    const int32_t column = ClampCell(static_cast<int64_t>(m_ClawPosX) + dx, m_VerticalLines);
    const int32_t row = ClampCell(static_cast<int64_t>(m_ClawPosY) + dy, m_HorizontalLines);
    // At the border, or for a step of (0, 0), the cell stays the same and neither travel nor sound
    // starts. A diagonal against one border still moves along the other axis.
    if (column == m_ClawPosX && row == m_ClawPosY)
        return;
    // The cell changes at once, while the claw widget gets there over the next frames. Until
    // m_Moving is cleared, the cell therefore names where the claw is going, not where it is.
    m_ClawPosY = row;
    m_ClawPosX = column;
    m_Moving = true;
    m_Destination = GetClawPoint(column, row);
    if (!m_MoveSound.empty())
        PlayGameSound(m_MoveSound);
}

void CAutomatMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    std::shared_ptr<CWidget> claw = GetClaw();
    if (!DynamicCast<CBaseScene2D>(GetScene()) || !IsActive() || !claw)
        return;
    // The joystick is asked again as soon as a travel has ended, so holding it makes the claw go
    // on cell by cell.
    if (std::shared_ptr<CAutomatJoystick> joystick = m_Joystick.lock(); joystick && !m_Moving)
    {
        if (m_Animating)
            return;
        const vec2 direction = joystick->GetDirection();
        StepBy(Truncated(direction.x), Truncated(direction.y));
    }
    // Tested after the joystick, so a step begun above already travels in this frame.
    if (!m_Animating && m_Moving && !IsEditedHierarchy(*this))
        Travel(frameTime);
}

// Moves the claw at constant speed towards origin + m_Destination. Distances are measured in view
// coordinates, and the result is turned back into scene coordinates for the widget.
void CAutomatMinigame::Travel(float frameTime)
{
    std::shared_ptr<CWidget> claw = GetClaw();
    std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!claw || !scene)
        return;
    vec2 current = scene->SceneToView(claw->GetPositionAbsolute());
    const vec2 origin = scene->SceneToView(GetPositionAbsolute());
    const vec2 destination = origin + m_Destination;
    const vec2 rest = destination - current;
    const float length = AutomatLength(rest);
    const float step = frameTime > 0.0f ? kClawSpeed * frameTime : 0.0f;
    // A claw already on its point (content moved it there), or one whose way is no number, arrives: the
    // step would otherwise hold every later input.
    if (!(length > 0.0f) || step >= length)
    {
        current = destination;
        m_Moving = false;
    }
    else
    {
        current = current + rest * (step / length);
    }
    claw->SetPositionAbsolute(scene->ViewToScene(current));
    const float height = GetHeight();
    const float divisor = height != 0.0f ? height : 1.0f;
    // The share of depth: 0 at the bottom edge, where the scale is 1, and 1 at the top edge, where
    // it is m_FarScale. At height 300 and y = 100, t is 2/3, so a far scale of 0.7 gives 1 - 0.3 *
    // 2/3 = 0.8.
    const float t = (height - (current.y - origin.y)) / divisor;
    claw->SetScale(vec2{1.0f, 1.0f} + (m_FarScale - vec2{1.0f, 1.0f}) * t);
}

void CAutomatMinigame::ReceiveCustomValue(const std::string& command)
{
    if (!IsActive())
        return;
    // Handled before the busy test below because ReleaseClaw makes the same test itself.
    if (command == "release")
    {
        ReleaseClaw();
        return;
    }
    if (m_Moving || m_Animating)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    // Row 0 is the top edge, so up lowers the row. An unknown command leaves both steps at 0, and
    // StepBy then does nothing.
    if (command == "moveup")
        dy = -1;
    else if (command == "movedown")
        dy = 1;
    else if (command == "moveleft")
        dx = -1;
    else if (command == "moveright")
        dx = 1;
    StepBy(dx, dy);
}

// Does one of two things, depending on m_Picked: an empty claw goes down to grab, a loaded one
// lets go. A loaded claw over the drop cell wins the game; elsewhere the load is lost and has to
// be fetched from the target cell again.
void CAutomatMinigame::ReleaseClaw()
{
    if (m_Moving || m_Animating)
        return;
    // Set before a scenario is played, so that an end reported during Play can clear it and is not
    // overwritten afterwards.
    m_Animating = true;
    if (m_Picked)
    {
        PlayScenario(m_DropScenario);
        const bool home = IsClawOver(m_DropPos);
        // Without a drop scenario nothing would ever end the drop: it ends at once.
        if (!m_DropScenario.lock())
            m_Animating = false;
        // A winning drop leaves by this way without firing the drop event, which stands for a drop
        // in the wrong place.
        if (home)
        {
            FinishGame();
            return;
        }
        m_Picked = false;
        FireActions(kDropEvent);
        return;
    }
    PlayScenario(m_ReleaseScenario);
    // Fired as the descent begins; the grab event follows in OnClawDown, once the claw is down.
    if (IsClawOver(m_TargetPos))
        FireActions(kOverTargetEvent);
    // Without a release scenario the claw is down at once.
    if (!m_ReleaseScenario.lock())
        OnClawDown();
}

// Called by the end of the release scenario, or directly by ReleaseClaw if there is none. The grab
// scenario plays whether or not something is caught, and m_Animating stays set until it ends.
void CAutomatMinigame::OnClawDown()
{
    PlayScenario(m_GrabScenario);
    m_Picked = IsClawOver(m_TargetPos);
    if (m_Picked)
        FireActions(kGrabEvent);
    // Without a grab scenario nothing would ever end the grab: it ends at once.
    if (!m_GrabScenario.lock())
        m_Animating = false;
}

// Shared by the grab and drop scenarios: the end of either lets the joystick and the commands
// through again.
void CAutomatMinigame::OnClawAnimEnd()
{
    m_Animating = false;
}

// Puts an active game back to cell (0, 0) with an empty claw. The claw is set there directly,
// without a travel, so m_Moving is cleared as well.
void CAutomatMinigame::ResetGame()
{
    if (!IsActive())
        return;
    m_ClawPosX = 0;
    m_ClawPosY = 0;
    m_Moving = false;
    m_Animating = false;
    m_Picked = false;
    m_Destination = GetClawPoint(0, 0);
    if (std::shared_ptr<CWidget> claw = GetClaw())
        claw->SetPositionAbsolute(GetPositionAbsolute() + m_Destination);
}

void CAutomatMinigame::SkipGame()
{
    if (IsActive())
        FinishGame();
}

void CAutomatMinigame::FinishGame()
{
    // An inactive game does not reach the base class's finish, whether the call comes from a
    // winning drop or from elsewhere.
    if (IsActive())
        CBaseMinigame::FinishGame();
}

void CAutomatMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    // Only a travel is cut short here: the claw jumps to its destination. A running scenario's
    // flag is left for the scenario's end to clear.
    if (!m_Moving)
        return;
    if (std::shared_ptr<CWidget> claw = GetClaw())
    {
        claw->SetPositionAbsolute(GetPositionAbsolute() + m_Destination);
        m_Moving = false;
    }
}

bool CAutomatMinigame::IsAnimating(float& remaining)
{
    if (m_Moving)
    {
        // A fixed figure, not worked out from the way left.
        remaining = 10000.0f;
        return true;
    }
    return CBaseMinigame::IsAnimating(remaining);
}

// Brings loaded or edited values into range. The line counts come first because the cells are
// limited by them: a claw in column 6 goes to 4 when only 4 vertical lines are left.
void CAutomatMinigame::SanitizeLines()
{
    m_HorizontalLines = ClampCell(m_HorizontalLines, kMostLines);
    m_VerticalLines = ClampCell(m_VerticalLines, kMostLines);
    m_ClawPosX = ClampCell(m_ClawPosX, m_VerticalLines);
    m_ClawPosY = ClampCell(m_ClawPosY, m_HorizontalLines);
    // A floor lean or a scale that is no number would put the claw nowhere.
    for (float* angle : {&m_SkewAngle1, &m_SkewAngle2})
    {
        if (!std::isfinite(*angle) || !std::isfinite(std::tan(*angle)))
            *angle = 0.0f;
    }
    if (!std::isfinite(m_FarScale.x) || !std::isfinite(m_FarScale.y))
        m_FarScale = vec2{1.0f, 1.0f};
}

void CAutomatMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeLines();
    // A game saved during a step goes on to the saved cell, not to the minigame's corner.
    if (m_Moving)
        m_Destination = GetClawPoint(m_ClawPosX, m_ClawPosY);
}

void CAutomatMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Horizontal Lines" || name == "Vertical Lines")
    {
        // An edited line count is raised to at least 1, stricter than SanitizeLines, which accepts
        // 0. SanitizeLines then runs for a change of any field, so that the claw's cell fits the
        // new counts.
        int32_t& lines = name == "Horizontal Lines" ? m_HorizontalLines : m_VerticalLines;
        if (lines < 1)
            lines = 1;
        if (lines > kMostLines)
            lines = kMostLines;
    }
    SanitizeLines();
}

// Draws the floor grid for the editor, with a green cross on the target cell, a white one on the
// drop cell and a cyan one on the claw.
void CAutomatMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer || !IsEditedHierarchy(*this))
        return;
    const vec2 p = GetPositionAbsolute();
    const float width = GetWidth();
    const float height = GetHeight();
    const float tan1 = std::tan(m_SkewAngle1);
    const float tan2 = std::tan(m_SkewAngle2);
    const int32_t h = m_HorizontalLines;
    const int32_t v = m_VerticalLines;
    // Runs to h inclusive, since h lines of cells have h + 1 borders; the test for h > 0 comes
    // before the division in the body.
    for (int32_t i = 0; h > 0 && i <= h; ++i)
    {
        const float y = static_cast<float>(i) * (height / static_cast<float>(h));
        renderer->AddDebugLine(vec2{p.x + tan1 * (height - y), p.y + y},
                               vec2{p.x + width + tan2 * (height - y), p.y + y}, kAutomatRed);
    }
    for (int32_t j = 0; v > 0 && j <= v; ++j)
    {
        const float share = static_cast<float>(j) / static_cast<float>(v);
        const float x = static_cast<float>(j) * width / static_cast<float>(v);
        // One straight line from the bottom to the top is enough: the x of GetClawPoint changes
        // evenly with the height, so the points of a column lie on this line.
        renderer->AddDebugLine(vec2{p.x + x, p.y + height},
                               vec2{p.x + x + tan1 * height + (tan2 * height - tan1 * height) * share, p.y},
                               kAutomatRed);
    }
    AutomatCross(*renderer, p + GetClawPoint(Truncated(m_TargetPos.x), Truncated(m_TargetPos.y)), kAutomatGreen);
    AutomatCross(*renderer, p + GetClawPoint(Truncated(m_DropPos.x), Truncated(m_DropPos.y)), kAutomatWhite);
    if (std::shared_ptr<CWidget> claw = GetClaw())
        AutomatCross(*renderer, claw->GetPositionAbsolute(), kAutomatCyan);
}
} // namespace Tovra
