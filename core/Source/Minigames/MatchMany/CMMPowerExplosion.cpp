/*
 * Runs a chargeable power-up: matching pieces collected from the board fill it, a full one can be
 * picked up and carried, and dropping it near a piece sets off an explosion there. Filling goes
 * through OnObjectCollected and ShowProgress, which keep the bar's value and the progress scenario
 * in step with m_Count. The grab and drag handlers share PickUp, Carry, UseAt and CancelHold, with
 * m_Held as the state between them. UseAt sends the power-up home and then calls Detonate, at once
 * or through the timer that Update advances. PickUp blocks the board's input and hides a cursor
 * layer, so each end of a hold has to undo both, in UseAt or in CancelHold.
 */
#include "core/Source/Minigames/MatchMany/CMMPowerExplosion.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/Core/MinigameInputFilter.h"
#include "core/Source/Minigames/MatchMany/CMMExplosiveItem.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMPowerExplosion, 0)

namespace
{
// Names both the project's trigger and this class's registered function, so ConnectDialogs and
// LeaveLocation pass it twice.
const char* const kPowerUpDialogEvent = "OnOpenDialog";
const char* const kPowerUpFullActions = "OnPowerUpFull";
// What the carried power-up keeps from taking the pointer: the board's pieces, the widgets around them and
// the other power-ups.
const char* const kPowerUpBlockedClasses[] = {"CWidget", "CMMGem", "CMMShield", "CMMObject", "CMMPowerExplosion"};
// A grab that ends with this kind takes the power-up home without trying to use it.
constexpr int32_t kPowerUpReturnGrabEnd = 1;

// The layer is hidden while the power-up is carried and removed by ClearPowerUpCursorLayer once
// the hold ends. Without a cursor service both helpers do nothing.
void HidePowerUpCursorLayer()
{
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursorVisible(CMMPowerExplosion::kCursorLayer, false);
}

void ClearPowerUpCursorLayer()
{
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->RemoveCursor(CMMPowerExplosion::kCursorLayer);
}
} // namespace

bool CMMPowerExplosion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMPowerExplosion;
    type->AddField(CreateField("", "Activation object count", &C::m_ActivationCount));
    type->AddField(CreateField("", "Object template", &C::m_ObjectTemplate));
    type->AddField(CreateField("", "Shake power", &C::m_ShakePower));
    type->AddField(CreateField("", "Shake count", &C::m_ShakeCount));
    type->AddField(CreateField("", "Shake interval", &C::m_ShakeInterval));
    type->AddField(CreateField("", "Explosion type", &C::m_ExplosionType)) | FieldFlags(kFieldPickedFromList) |
        FieldDropDownFactory(&MatchManyExplosion::TypeDropDown);
    type->AddField(CreateField("", "Explosion size", &C::m_ExplosionSize));
    type->AddField(CreateField("", "Explosion max offset", &C::m_ExplosionMaxOffset));
    type->AddField(CreateField("", "Explosion particle effect", &C::m_ParticleEffect));
    type->AddField(CreateField("", "Center particle effect", &C::m_CenterParticleEffect));
    type->AddField(CreateField("", "OnFull scenario", &C::m_OnFullScenario));
    type->AddField(CreateField("", "OnUse scenario", &C::m_OnUseScenario));
    type->AddField(CreateField("", "Progress scenario", &C::m_ProgressScenario));
    type->AddField(CreateField("", "Set powerup to mouse height", &C::m_FitToMouseHeight));
    type->AddField(CreateField("", "Set powerup to mouse X", &C::m_FitToMouseX));
    type->AddField(CreateField("", "Delay to explosion", &C::m_DelayToExplosion));
    type->AddField(SetFieldFlags(CreateField("Events", kPowerUpFullActions), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Current collected objects (progress)", &C::m_Count)) |
        FieldFlags(kFieldReadOnly);
    // ConnectDialogs ties the project's trigger to this function by name, so the name registered
    // here and the one used there must stay the same.
    type->AddFunction(CreateFunction(kPowerUpDialogEvent, &C::OnOpenDialog));
    return true;
}

CMMPowerExplosion::CMMPowerExplosion() = default;
CMMPowerExplosion::~CMMPowerExplosion() = default;

// The ancestor found is kept in m_Minigame for later calls. The result can be null, and the
// callers here test it before use.
std::shared_ptr<CMatchManyMinigame> CMMPowerExplosion::GetMinigame() const
{
    return FindCachedAncestor<CMatchManyMinigame>(*this, m_Minigame);
}

std::shared_ptr<CScenario> CMMPowerExplosion::GetUseScenario() const
{
    return m_OnUseScenario.lock();
}

// ---- Filling -------------------------------------------------------------------------------------------

bool CMMPowerExplosion::MatchesTemplate(const std::shared_ptr<CMMObject>& object) const
{
    // Board pieces are copies, so the comparison is between the template a piece came from and the
    // wanted one, by GUID. A null object, a piece without a template or an unset wanted template
    // counts as no match.
    std::shared_ptr<CMMObject> wanted = m_ObjectTemplate.lock();
    std::shared_ptr<CMMObject> source = object ? object->GetTemplate() : nullptr;
    return wanted && source && source->GetGuid() == wanted->GetGuid();
}

void CMMPowerExplosion::OnObjectCollected(const std::shared_ptr<CMMObject>& object)
{
    // A count of 0 or less is a power-up that never fills (and no division by it).
    if (m_ActivationCount > 0 && MatchesTemplate(object))
    {
        // Tested before the increment, so the full scenario starts on the one piece that completes
        // the count. With a count of 5 it plays when m_Count is 4; a sixth piece finds 5 + 1 != 5,
        // and ShowProgress clamps the resulting 6 back to 5.
        if (m_Count + 1 == m_ActivationCount)
        {
            if (std::shared_ptr<CScenario> full = m_OnFullScenario.lock())
            {
                full->Play();
                FireActions(kPowerUpFullActions);
            }
        }
        ++m_Count;
    }
    ShowProgress();
}

// Turns the count into a fraction for the bar and for the scenario, which is set to a point in
// time rather than played. With 3 of 12 collected the fraction is 0.25, and a scenario lasting 2
// seconds is put at 0.5.
void CMMPowerExplosion::ShowProgress()
{
    float fraction = 0.0f;
    if (m_ActivationCount <= 0)
        m_Count = 0;
    else
    {
        // A saved count out of range is brought back into it.
        m_Count = std::clamp(m_Count, 0, m_ActivationCount);
        fraction = static_cast<float>(m_Count) / static_cast<float>(m_ActivationCount);
    }
    SetValue(fraction);
    if (std::shared_ptr<CScenario> progress = m_ProgressScenario.lock())
        progress->SetTime(progress->GetDuration() * fraction);
}

void CMMPowerExplosion::ResetProgress()
{
    m_Count = 0;
    SetValue(0.0f);
    if (std::shared_ptr<CScenario> progress = m_ProgressScenario.lock())
        progress->SetTime(0.0f);
}

// ---- The location --------------------------------------------------------------------------------------

void CMMPowerExplosion::OnLoad()
{
    CProgressBar::OnLoad();
    // Gives CancelHold a home to return to even before the first pick-up; PickUp records it afresh
    // at the start of each hold.
    m_HomePosition = GetPositionAbsolute();
}

void CMMPowerExplosion::ConnectDialogs()
{
    // A project that is missing or is no CRttiClass has no trigger to connect, and the power-up
    // then simply isn't told of dialogs.
    std::shared_ptr<IHierarchyProject> project = GetProject();
    if (auto* rtti = dynamic_cast<CRttiClass*>(project.get()))
        rtti->ConnectUniqueTriggerTo(kPowerUpDialogEvent, this, kPowerUpDialogEvent, false);
}

void CMMPowerExplosion::EnterLocation()
{
    CProgressBar::EnterLocation();
    ConnectDialogs();
    m_Connected = true;
    // Clearing the flag along with setting m_Connected keeps Update from connecting a second time
    // on the first frame.
    m_ConnectAtFirstFrame = false;
    if (!IsFull())
        return;
    if (std::shared_ptr<CScenario> full = m_OnFullScenario.lock())
        full->Play();
    SetNoInput(false);
}

void CMMPowerExplosion::LeaveLocation()
{
    CProgressBar::LeaveLocation();
    // No frame of this place runs again to let go of a power-up carried out of it.
    if (m_Held)
        CancelHold();
    std::shared_ptr<IHierarchyProject> project = GetProject();
    if (auto* rtti = dynamic_cast<CRttiClass*>(project.get()))
        rtti->DisconnectTriggerFrom(kPowerUpDialogEvent, this, kPowerUpDialogEvent);
    m_Connected = false;
    m_ConnectAtFirstFrame = false;
}

// Runs on the project's dialog trigger. A carried power-up goes home, and the release that follows
// finds m_Held false and drops nothing.
void CMMPowerExplosion::OnOpenDialog()
{
    if (m_Held)
        CancelHold();
}

void CMMPowerExplosion::Destroy()
{
    // A power-up gone in the hand would leave the board blocked and the cursor layer hidden for good.
    if (m_Held)
        CancelHold();
    CProgressBar::Destroy();
}

// ---- Holding -------------------------------------------------------------------------------------------

void CMMPowerExplosion::GetExpectedGestures(std::set<int32_t>& gestures)
{
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    // Grabbing is offered just for a full power-up on a board whose hint screen is hidden;
    // dragging is added when touch input is available.
    if (!board || board->IsHintScreenVisible() || !IsFull())
        return;
    gestures.insert(GESTURE_GRAB);
    const std::shared_ptr<IInput>& input = SceneServices().m_Input;
    if (input && input->IsTouchAvailable())
        gestures.insert(GESTURE_DRAG);
}

// Clears its own filter group before adding the classes, so a second PickUp during the same hold
// doesn't pile up entries.
void CMMPowerExplosion::BlockBoardInput()
{
    UnblockBoardInput();
    IActiveWidgetsFilter* filter = MinigameInput::Filter();
    if (filter == nullptr)
        return;
    for (const char* name : kPowerUpBlockedClasses)
        filter->AddBlockedClass(name, kFilterGroup);
}

void CMMPowerExplosion::UnblockBoardInput()
{
    if (IActiveWidgetsFilter* filter = MinigameInput::Filter())
        filter->ClearFilter(kFilterGroup);
}

void CMMPowerExplosion::PickUp()
{
    // A second pick-up while carried (a grab after a refused drop) keeps the first home: where the hand has
    // it now is no home.
    if (!m_Held)
        m_HomePosition = GetPositionAbsolute();
    // The home must be stored before this point, because m_Held is the sign that a home has
    // already been taken for this hold.
    HidePowerUpCursorLayer();
    BlockBoardInput();
    m_Held = true;
}

// Ends a hold without using the power-up, leaving its count as it was. The cancel handlers call it
// without testing m_Held, so it has to stay harmless when nothing is carried: it then puts the
// power-up at the last stored home again.
void CMMPowerExplosion::CancelHold()
{
    m_Held = false;
    SetPositionAbsolute(m_HomePosition);
    ClearPowerUpCursorLayer();
    UnblockBoardInput();
}

void CMMPowerExplosion::DragStart(SDragGestureEventInfo& gesture)
{
    // Carry and UseAt are given the position plus this offset, so the power-up is used at the same
    // point where it is shown.
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        gesture.offset = environment->GetDragOffset();
    PickUp();
}

void CMMPowerExplosion::GrabStart(SGrabGestureEventInfo& gesture)
{
    PickUp();
    if (gesture.device == GESTURE_DEVICE_TOUCH)
        StartHighlight(true);
}

void CMMPowerExplosion::DragUpdate(SDragGestureEventInfo& gesture)
{
    Carry(gesture.position + gesture.offset);
}

void CMMPowerExplosion::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    Carry(gesture.position + gesture.offset);
}

void CMMPowerExplosion::Carry(const vec2& point)
{
    // A place that is no number would stay with the power-up through a save, and be its home after the load.
    if (m_Held && std::isfinite(point.x) && std::isfinite(point.y))
        SetPositionAbsolute(point);
}

void CMMPowerExplosion::DragEnd(SDragGestureEventInfo& gesture)
{
    // A hold a paused frame or a dialog already cancelled drops nothing.
    if (!m_Held)
        return;
    // Cleared first because UseAt reports a refusal by setting m_Held again. Still false
    // afterwards means the power-up was used.
    m_Held = false;
    UseAt(gesture.position + gesture.offset);
    if (m_Held)
        CancelHold();
}

void CMMPowerExplosion::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (!m_Held)
    {
        // The hold may have been cancelled by a dialog or by Update, but the highlight started in
        // GrabStart still has to be ended. Each way out of this method does so.
        EndHighlighter(false);
        return;
    }
    const bool touch = gesture.device == GESTURE_DEVICE_TOUCH;
    // Moves the power-up to the finger's last position before the drop is judged. It must come
    // before m_Held is cleared, since Carry ignores an object that isn't held.
    if (touch)
        GrabUpdate(gesture);
    if (gesture.grabKind == kPowerUpReturnGrabEnd)
    {
        CancelHold();
        EndHighlighter(false);
        return;
    }
    m_Held = false;
    UseAt(gesture.position + gesture.offset);
    if (m_Held)
    {
        // A finger lifted off a refused place gives the power-up back; the mouse keeps carrying it.
        if (touch)
            CancelHold();
        else
            gesture.dropPending = true;
    }
    EndHighlighter(false);
}

void CMMPowerExplosion::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    CancelHold();
}

void CMMPowerExplosion::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    EndHighlighter(true);
    CancelHold();
}

void CMMPowerExplosion::RefreshRenderState()
{
    CProgressBar::RefreshRenderState();
    // Set after the base call so that the base refresh can't overwrite the carried order.
    if (m_Held)
        SetRenderOrder(kCarriedRenderOrder);
}

// ---- Use -----------------------------------------------------------------------------------------------

void CMMPowerExplosion::UseAt(const vec2& point)
{
    // Stored before the fitting and before the move home: FitUseScenario looks for the nearest
    // piece from here, and a delayed Detonate still needs the drop point when the power-up is long
    // back in its place.
    m_ExplosionPoint = point;
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    vec2 nearest;
    // Not nearer than the reach (a point that is no number is near nothing), or no piece at all: refused.
    if (!board || !board->GetNearestObjectPosition(point, nearest) ||
        !(std::hypot(nearest.x - point.x, nearest.y - point.y) < kDropReach))
    {
        m_Held = true;
        return;
    }
    if (m_FitToMouseHeight)
        FitUseScenarioHeight();
    if (m_FitToMouseX)
        FitUseScenarioX();
    SetPositionAbsolute(m_HomePosition);
    UnblockBoardInput();
    // Stays off through the delay, so the power-up can't be picked up again before Detonate
    // switches input back on.
    SetNoInput(true);
    if (std::shared_ptr<CParticleEffect2D> effect = m_ParticleEffect.lock())
    {
        // Without this flag the effect plays wherever it already stands.
        if (m_CenterParticleEffect)
            effect->SetPositionAbsolute(point);
        effect->Play();
    }
    if (std::shared_ptr<CScenario> use = m_OnUseScenario.lock())
        use->Play();
    ClearPowerUpCursorLayer();
    // Zero starts the timer that Update counts up, while a negative value means no explosion is
    // pending. A delay of 0 or less skips the timer and detonates within this call.
    if (m_DelayToExplosion > 0.0f)
        m_DelayTimer = 0.0f;
    else
        Detonate();
}

// Shifts the use scenario onto the piece nearest to the drop point, along one axis. Each track's
// target is moved there and that one component is rewritten in its vec2 keys, while the other
// component keeps its authored values. The keys themselves change, so the next use starts from the
// keys this one left.
void CMMPowerExplosion::FitUseScenario(bool height)
{
    std::shared_ptr<CScenario> use = m_OnUseScenario.lock();
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    vec2 nearest;
    if (!use || !board || !board->GetNearestObjectPosition(m_ExplosionPoint, nearest))
        return;
    for (uint32_t i = 0; i < use->GetTrackCount(); ++i)
    {
        std::shared_ptr<CTrack> track = use->GetTrack(i);
        if (!track)
            continue;
        float value = height ? nearest.y : nearest.x;
        if (std::shared_ptr<CHierarchyObject2D> target = DynamicCast<CHierarchyObject2D>(track->GetTarget()))
        {
            const vec2 at = target->GetPositionAbsolute();
            // The height is the target's own after the move (its parent's frame); the x stays absolute.
            if (height)
            {
                target->SetPositionAbsolute(vec2{at.x, nearest.y});
                // Read back after the move to get the height in the parent's frame. For a parent
                // at y 100 with no scale or rotation, a piece at y 300 gives keys of 200.
                value = target->GetPosition().y;
            }
            else
                target->SetPositionAbsolute(vec2{nearest.x, at.y});
        }
        for (uint32_t k = 0; k < track->GetKeyCount(); ++k)
        {
            vec2 key;
            // Keys that don't yield a vec2 are left as they are.
            if (!track->GetKeyVec2(k, key))
                continue;
            (height ? key.y : key.x) = value;
            track->SetKeyVec2(k, key);
        }
    }
}

void CMMPowerExplosion::FitUseScenarioHeight()
{
    FitUseScenario(true);
}

void CMMPowerExplosion::FitUseScenarioX()
{
    FitUseScenario(false);
}

// Empties the power-up, gives it input again and then has the board explode at the stored drop
// point. The emptying happens even if no board is found.
void CMMPowerExplosion::Detonate()
{
    m_Count = 0;
    SetValue(0.0f);
    if (std::shared_ptr<CScenario> progress = m_ProgressScenario.lock())
        progress->SetTime(0.0f);
    SetNoInput(false);
    if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
    {
        board->ExplodeAt(m_ExplosionType, m_ExplosionPoint, m_ExplosionSize);
        board->Shake(m_ShakePower);
    }
}

// ---- Frame ---------------------------------------------------------------------------------------------

void CMMPowerExplosion::Update(float frameTime)
{
    CProgressBar::Update(frameTime);
    if (m_Held)
    {
        std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
        // A hold ends as soon as the board is gone, inactive or busy, or when a frame takes no
        // time. The early return leaves the connection and the delay timer for a later frame.
        if (!board || !board->IsGameActive() || board->IsBusy() || frameTime == 0.0f)
        {
            CancelHold();
            return;
        }
    }
    // Covers a power-up that got no EnterLocation call before its first frame. LeaveLocation
    // clears both flags, so a frame after leaving doesn't connect again.
    if (!m_Connected && m_ConnectAtFirstFrame)
    {
        m_Connected = true;
        ConnectDialogs();
    }
    if (m_DelayTimer >= 0.0f)
    {
        // The delay must be exceeded, not just reached. With a delay of 0.5 and frames of 0.25 the
        // timer goes 0.25, 0.5, 0.75 and the third frame detonates.
        m_DelayTimer += frameTime;
        // A timer that is no longer a number detonates rather than hold the power-up without input for good.
        if (!(m_DelayTimer <= m_DelayToExplosion))
        {
            // Set back to idle before Detonate, so the next frame doesn't set off the same
            // explosion again.
            m_DelayTimer = -1.0f;
            Detonate();
        }
    }
}
} // namespace Tovra
