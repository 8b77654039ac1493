/*
 * Runs two door mechanisms from pointer events and frame updates. In the lock, InitializeGame
 * gathers sickles and images into two lists paired by position; a press stores the sickle and the
 * pointer's angle, and Update turns the paired image by the angle covered since. Past a threshold
 * a timed turn carries the image the rest of the way, while letting go earlier turns it back.
 * Update ends the game once the images' rotations, not the presses, show that the turns are
 * complete. The door puzzle stores no step count: each click picks its cross-fade from the
 * handle's current rotation.
 */
#include "core/Source/Minigames/MinigamesPart1/CDoorLockMinigame.h"

#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDoorLockMinigame, 0)
TV_RTTI_IMPLEMENT(CDoorPuzzleMinigame, kClassDeprecated | kClassOwnedElement)

namespace
{
// Each name serves twice: RegisterMembers registers the method under it and InitializeGame
// connects triggers to it, so both must use the same string.
constexpr const char* kSicklePressedFunction = "SicklePressed";
constexpr const char* kSickleLostFocusFunction = "SickleLostFocus";
constexpr float kDoorPi = 3.1415927f;
constexpr float kDoorTwoPi = 6.2831855f;
// Entry i labels the angle that FinalAngle(i) reads. Labels count from 1 and indices from 0, so
// the order here must match the member pointers in RegisterMembers.
constexpr const char* kFinalAngleNames[CDoorLockMinigame::kMostSickles] = {
    "Sickle Final Angle 1", "Sickle Final Angle 2", "Sickle Final Angle 3",
    "Sickle Final Angle 4", "Sickle Final Angle 5", "Sickle Final Angle 6"};
} // namespace

// ---- The door lock -----------------------------------------------------------------------------------------

bool CDoorLockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDoorLockMinigame;
    type->AddField(CreateField("", "Sickle MG objects", &C::m_SickleObjects));
    type->AddField(CreateField("", "Sickle images", &C::m_SickleImages));
    type->AddField(CreateField("", "Minimum Angle factor", &C::m_MinimumAngleFactor));
    type->AddField(CreateField("", "Dock sickle time", &C::m_DockSickleTime));
    float C::*const angles[kMostSickles] = {&C::m_FinalAngle1, &C::m_FinalAngle2, &C::m_FinalAngle3,
                                            &C::m_FinalAngle4, &C::m_FinalAngle5, &C::m_FinalAngle6};
    for (size_t i = 0; i < kMostSickles; ++i)
        type->AddField(CreateField("", kFinalAngleNames[i], angles[i]));
    type->AddFunction(CreateFunction(kSicklePressedFunction, &C::SicklePressed));
    type->AddFunction(CreateFunction(kSickleLostFocusFunction, &C::SickleLostFocus));
    return true;
}

// The lists of sickles and images are not touched here; the new parents take effect at the next
// InitializeGame.
void CDoorLockMinigame::SetParents(const std::shared_ptr<CHierarchyObject>& sickles,
                                   const std::shared_ptr<CHierarchyObject>& images)
{
    m_SickleObjects = reference_ptr<CHierarchyObject>(sickles);
    m_SickleImages = reference_ptr<CHierarchyObject>(images);
}

// Converts the stored degrees to radians, the unit of the pointer angle: 120 becomes about 2.094.
// An index past the sixth gives 0 and does not read outside the array.
float CDoorLockMinigame::FinalAngle(size_t index) const
{
    if (index >= kMostSickles)
        return 0.0f;
    const float degrees[kMostSickles] = {m_FinalAngle1, m_FinalAngle2, m_FinalAngle3,
                                         m_FinalAngle4, m_FinalAngle5, m_FinalAngle6};
    return degrees[index] * kDoorPi / 180.0f;
}

// A null object fails the loop's condition at once and gives -1, the same answer as an object that
// is not in the list.
int32_t CDoorLockMinigame::GetSickleIndex(const std::shared_ptr<CHierarchyObject>& object) const
{
    for (size_t i = 0; object && i < m_Sickles.size(); ++i)
    {
        if (m_Sickles[i] == object)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<CMinigameObject> CDoorLockMinigame::GetSickleImage(const std::shared_ptr<CMinigameObject>& sickle) const
{
    const int32_t index = GetSickleIndex(sickle);
    // The two lists come from separate parents and may differ in length, so a sickle without an
    // image at its position yields null.
    return index >= 0 && static_cast<size_t>(index) < m_Images.size() ? m_Images[static_cast<size_t>(index)]
                                                                       : nullptr;
}

float CDoorLockMinigame::GetPointerAngle(const std::shared_ptr<CMinigameObject>& sickle) const
{
    std::shared_ptr<CMinigameObject> image = GetSickleImage(sickle);
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (!image || !input)
        return 0.0f;
    // The y difference is negated because y grows downwards here. A pointer 50 straight above the
    // image gives atan2(50, 0), a quarter turn; 50 below gives minus a quarter, which the last
    // line lifts to three quarters, about 4.712.
    const vec2 d = input->GetPointerPosition() - image->GetPositionAbsolute();
    const float angle = std::atan2(-d.y, d.x);
    if (!std::isfinite(angle))
        return 0.0f;
    return angle < 0.0f ? angle + kDoorTwoPi : angle;
}

bool CDoorLockMinigame::AreAllSicklesDocked() const
{
    for (size_t i = 0; i < m_Images.size() && i < kMostSickles; ++i)
    {
        // Magnitudes are compared, so final angles of either sign work. For 120 degrees the image
        // must have reached about 2.093 of 2.094 radians. An image whose final angle is 0 passes
        // while at rest, and images past the sixth are not tested.
        if (std::fabs(m_Images[i]->GetRotationAbsolute()) < std::fabs(FinalAngle(i)) - kDockedTolerance)
            return false;
    }
    return true;
}

void CDoorLockMinigame::InitializeGame()
{
    m_Sickles.clear();
    m_Images.clear();
    // The order of collection is what ties a sickle to its image and its final angle: the third
    // sickle turns the third image towards "Sickle Final Angle 3".
    CollectMinigameObjects(m_Sickles, m_SickleObjects.lock(), nullptr, std::string());
    CollectMinigameObjects(m_Images, m_SickleImages.lock(), nullptr, std::string());
    // The lists are rebuilt on each call, but the triggers are connected only when this is the
    // first initialization.
    if (!IsFirstTimeInitialized())
        return;
    for (const std::shared_ptr<CMinigameObject>& sickle : m_Sickles)
    {
        sickle->ConnectUniqueTriggerTo("OnMouseButtonDown", this, kSicklePressedFunction);
        sickle->ConnectUniqueTriggerTo("OnMouseButtonUp", this, kSickleLostFocusFunction);
        // Leaving the sickle counts as letting go, just as releasing the button does; both run the
        // same handler.
        sickle->ConnectUniqueTriggerTo("OnMouseLeave", this, kSickleLostFocusFunction);
    }
}

void CDoorLockMinigame::StartGame()
{
    SetObjectsState(m_Sickles, true);
}

void CDoorLockMinigame::SicklePressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> sickle = DynamicCast<CMinigameObject>(info.m_Sender);
    // While one sickle is held, presses on others are ignored, so the start angle belongs to the
    // held one until it is let go or docks.
    if (!IsInteractive() || !sickle || m_ActiveSickle)
        return;
    m_ActiveSickle = sickle;
    m_StartAngle = GetPointerAngle(sickle);
    TV_LOG_INFO(1, "Sickle start angle = %f", static_cast<double>(m_StartAngle * 180.0f / kDoorPi));
}

void CDoorLockMinigame::SickleLostFocus(const SEventCallInfo& info)
{
    // Only the held sickle can end its own turn. Docking clears the held sickle first, so the
    // button release that follows finds nothing to drop and the docked image stays put.
    if (!IsInteractive() || !m_ActiveSickle || info.m_Sender != m_ActiveSickle)
        return;
    DropHoldObject();
}

void CDoorLockMinigame::DropHoldObject()
{
    CBaseMinigame::DropHoldObject();
    if (!m_ActiveSickle)
        return;
    // The rotator takes an amount to add, not a target: an image at 1.2 radians is given -1.2 and
    // so returns to 0.
    if (std::shared_ptr<CMinigameObject> image = GetSickleImage(m_ActiveSickle))
        AddRotator(image, -image->GetRotationAbsolute(), kReleaseSeconds);
    m_ActiveSickle.reset();
}

void CDoorLockMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!IsInteractive() || (hierarchy && hierarchy->IsDataOnly()) || IsFinished())
        return;
    // Tested before any dragging, because the last docking turn runs on after its sickle has been
    // let go; the win shows up in a later frame with no sickle held.
    if (AreAllSicklesDocked())
    {
        SetObjectsState(m_Sickles, false);
        FinishGame();
        return;
    }
    std::shared_ptr<CMinigameObject> image = m_ActiveSickle ? GetSickleImage(m_ActiveSickle) : nullptr;
    if (!image)
        return;
    const float pointer = GetPointerAngle(m_ActiveSickle);
    float a = pointer - m_StartAngle;
    // Takes the short way round where the pointer angle jumps between 2 pi and 0. From 350 to 10
    // degrees the raw difference is -340, which becomes +20, a small counter-clockwise step.
    while (a > kDoorPi)
        a -= kDoorTwoPi;
    while (a < -kDoorPi)
        a += kDoorTwoPi;
    const auto index = static_cast<size_t>(GetSickleIndex(m_ActiveSickle));
    // Sickles past the sixth have no final angle to turn towards, so their images are left alone.
    if (index >= kMostSickles)
        return;
    const float finalAngle = FinalAngle(index);
    // Rotation runs opposite to the pointer angle: circling clockwise lowers the angle and gives a
    // positive turn.
    float turn = -a;
    if (Sign(turn) != Sign(finalAngle))
    {
        // Circled the wrong way: the image stays, and the count starts again from where the pointer is.
        m_StartAngle = pointer;
        turn = 0.0f;
    }
    image->SetRotationAbsolute(turn);
    // With a factor of 0.8 and a final angle of 120 degrees, docking starts at 96 and the rotator
    // adds the remaining 24 over the docking time.
    if (std::fabs(turn) >= std::fabs(m_MinimumAngleFactor * finalAngle))
    {
        TV_LOG_INFO(1, "Sickle in right position! %s", image->GetName().c_str());
        // Input is shut off so that a docked sickle cannot be pressed again, which would restart
        // its image from a turn of 0.
        m_ActiveSickle->SetNoInput(true);
        AddRotator(image, finalAngle - turn, m_DockSickleTime);
        m_ActiveSickle.reset();
    }
}

void CDoorLockMinigame::SkipGame()
{
    // Let go first, otherwise Update would go on setting the held image's rotation from the
    // pointer against the skip's rotator.
    m_ActiveSickle.reset();
    SetObjectsState(m_Sickles, false);
    for (size_t i = 0; i < m_Images.size() && i < kMostSickles; ++i)
    {
        const std::shared_ptr<CMinigameObject>& image = m_Images[i];
        const float rotation = image->GetRotationAbsolute();
        // Images already at their full angle get no turn. The others receive only what is left, so
        // one at 30 of 120 degrees turns 90 more.
        if (std::fabs(rotation) < std::fabs(FinalAngle(i)))
            AddRotator(image, FinalAngle(i) - rotation, kSkipSeconds);
    }
    // The turns end in a later frame, where the win test finishes the game: as a skip.
    KeepSkipUntilFinish();
}

void CDoorLockMinigame::Sanitize()
{
    // A factor or an angle that is no number would dock at once or never: the defaults stand in.
    if (!std::isfinite(m_MinimumAngleFactor))
        m_MinimumAngleFactor = 0.8f;
    if (!std::isfinite(m_DockSickleTime))
        m_DockSickleTime = 0.5f;
    for (float* angle : FinalAngleFields())
    {
        if (!std::isfinite(*angle))
            *angle = 0.0f;
        else if (std::fabs(*angle) > 360.0f)
            *angle = std::fmod(*angle, 360.0f);
    }
}

void CDoorLockMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    Sanitize();
}

void CDoorLockMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    Sanitize();
}

void CDoorLockMinigame::Destroy()
{
    m_Sickles.clear();
    m_Images.clear();
    m_ActiveSickle.reset();
    CBaseMinigame::Destroy();
}

// ---- The door puzzle ---------------------------------------------------------------------------------------

bool CDoorPuzzleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDoorPuzzleMinigame;
    type->AddField(CreateField("", "Handle image", &C::m_Handle));
    type->AddField(CreateField("", "Top Left panel", &C::m_TopLeft));
    type->AddField(CreateField("", "Top Right panel", &C::m_TopRight));
    type->AddField(CreateField("", "Bottom Left panel", &C::m_BottomLeft));
    type->AddField(CreateField("", "Bottom Right panel", &C::m_BottomRight));
    type->AddFunction(CreateFunction("HandleClicked", &C::HandleClicked));
    return true;
}

void CDoorPuzzleMinigame::SetParts(const std::shared_ptr<CPanel>& handle, const std::shared_ptr<CPanel>& topLeft,
                                   const std::shared_ptr<CPanel>& topRight, const std::shared_ptr<CPanel>& bottomLeft,
                                   const std::shared_ptr<CPanel>& bottomRight)
{
    m_Handle = reference_ptr<CPanel>(handle);
    m_TopLeft = reference_ptr<CPanel>(topLeft);
    m_TopRight = reference_ptr<CPanel>(topRight);
    m_BottomLeft = reference_ptr<CPanel>(bottomLeft);
    m_BottomRight = reference_ptr<CPanel>(bottomRight);
}

// Top left, top right, bottom left, bottom right.
bool CDoorPuzzleMinigame::ResolveParts(std::shared_ptr<CPanel>& handle,
                                       std::array<std::shared_ptr<CPanel>, 4>& panels) const
{
    handle = m_Handle.lock();
    // The panels' order is relied on by both callers, which pick them by index. A true result
    // means all five parts exist, so callers dereference them without further tests.
    panels = {m_TopLeft.lock(), m_TopRight.lock(), m_BottomLeft.lock(), m_BottomRight.lock()};
    if (!handle)
        return false;
    for (const std::shared_ptr<CPanel>& panel : panels)
    {
        if (!panel)
            return false;
    }
    return true;
}

void CDoorPuzzleMinigame::StartGame()
{
    std::shared_ptr<CPanel> handle;
    std::array<std::shared_ptr<CPanel>, 4> p;
    if (!ResolveParts(handle, p))
        return;
    // One and a half turns, so a handle that starts at 0 ends half a turn round, where the next
    // click fades the bottom left panel in and the top right out.
    AddRotator(handle, 3.0f * kDoorPi, 1.5f);
    CPanel& topLeft = *p[0];
    CPanel& topRight = *p[1];
    CPanel& bottomLeft = *p[2];
    CPanel& bottomRight = *p[3];
    // Each fade replaces the one running on its panel: the sequence ends with the right panels fading in.
    topRight.FadeIn(0.25f);
    bottomRight.FadeIn(0.5f);
    bottomLeft.FadeIn(0.75f);
    topRight.FadeOut(0.75f);
    topLeft.FadeIn(1.0f);
    bottomRight.FadeOut(1.0f);
    topRight.FadeIn(1.25f);
    bottomLeft.FadeOut(1.25f);
    bottomRight.FadeIn(1.5f);
    topLeft.FadeOut(1.5f);
}

void CDoorPuzzleMinigame::HandleClicked()
{
    std::shared_ptr<CPanel> handle;
    std::array<std::shared_ptr<CPanel>, 4> p;
    if (!ResolveParts(handle, p))
        return;
    // Read before the quarter turn is added, so the panels are chosen by where the handle stands
    // at the click.
    const float r = handle->GetRotationAbsolute();
    const float s = std::sin(r);
    const float c = std::cos(r);
    AddRotator(handle, kDoorPi / 2.0f, 2.0f);
    constexpr float kHalfRootTwo = 0.70710677f;
    CPanel* fadeIn = nullptr;
    CPanel* fadeOut = nullptr;
    // The circle is split into four quarters centred on 0, 90, 180 and 270 degrees, and sine and
    // cosine make whole extra turns irrelevant. Successive clicks from 0 fade in top right, bottom
    // right, bottom left, then top left, each time fading out the panel diagonally opposite. At 90
    // degrees the sine is 1, so bottom right comes in and top left goes out.
    if (s > kHalfRootTwo)
    {
        fadeIn = p[3].get();
        fadeOut = p[0].get();
    }
    else if (s <= -kHalfRootTwo)
    {
        fadeIn = p[0].get();
        fadeOut = p[3].get();
    }
    else if (c > 0.0f)
    {
        fadeIn = p[1].get();
        fadeOut = p[2].get();
    }
    else
    {
        fadeIn = p[2].get();
        fadeOut = p[1].get();
    }
    fadeIn->FadeIn(2.0f);
    fadeOut->FadeOut(2.0f);
}
} // namespace Tovra
