/*
 * Runs a board of wire pieces where each finished turn recomputes how far power reaches. A click
 * starts an animated quarter turn; when it ends, the connector asks the board for a power pass,
 * which sets pending flags in a depth-first walk alternating between fragments and connectors,
 * then commits them and fires events for the net changes. The win test reads the committed state,
 * so it has to follow the commits. Connectors enter themselves in their neighbours' lists at load,
 * and InitializeGame has to fill the board's lists before StartGame runs the first pass. A skip
 * uses the same turns and passes.
 */
#include "core/Source/Minigames/Circuit/CCircuitMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCircuitFragment, 0)
TV_RTTI_IMPLEMENT(CCircuitConnector, 0)
TV_RTTI_IMPLEMENT(CCircuitMinigame, 0)

namespace
{
// Registration and FireActions share these names; an event fired under a name that was not
// registered would not match the field its actions are stored in.
const char* const kPowerOnEvent = "OnPowerTurnedOn";
const char* const kPowerOffEvent = "OnPowerTurnedOff";
constexpr float kCircuitHalfPi = 1.5707964f;
constexpr float kCircuitTwoPi = 6.2831855f;
// The flood and the neighbour test look at the sides in this order.
constexpr int32_t kCircuitSideOrder[] = {CCircuitConnector::kUp, CCircuitConnector::kDown, CCircuitConnector::kLeft,
                                         CCircuitConnector::kRight};

// Filled by the connector's RegisterMembers so that OnPropertyChange can tell a change of
// "initial_rotation" from any other.
SFieldHandle s_CircuitInitialRotationField;

void AddCircuitEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

// ---- CCircuitFragment ------------------------------------------------------------------------------------

bool CCircuitFragment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircuitFragment;
    type->AddField(CreateField("", "Is Power Source", &C::m_IsPowerSource)) |
        FieldDescription("Determines if this part of circuit generates voltage");
    type->AddField(CreateField("", "Is Powered", &C::m_IsPowered)) | FieldFlags(kFieldReadOnly);
    AddCircuitEvent(type, kPowerOnEvent);
    AddCircuitEvent(type, kPowerOffEvent);
    return true;
}

// A source counts as powered from the start, so its first commit finds no change and fires no
// "OnPowerTurnedOn".
void CCircuitFragment::OnLoad()
{
    CMinigameObject::OnLoad();
    if (m_IsPowerSource)
        m_IsPowered = true;
}

// Hands power to each live connector with an open side facing this fragment. The connector the
// power came through is left out, as it is still busy visiting its own sides.
void CCircuitFragment::PassOn(const CCircuitConnector* except)
{
    for (size_t i = 0; i < m_Connectors.size(); ++i)
    {
        std::shared_ptr<CCircuitConnector> connector = m_Connectors[i].lock();
        if (connector && connector.get() != except && connector->IsConnectedTo(this))
            connector->PropagatePower(this);
    }
}

// Passes on even when the pending flag is already set. A source keeps that flag from one pass to
// the next, so going through ReceivePower instead would stop the flood at its start from the
// second pass on.
void CCircuitFragment::EmitPower()
{
    m_PendingPower = true;
    PassOn(nullptr);
}

bool CCircuitFragment::ReceivePower(const CCircuitConnector* from)
{
    if (!m_PendingPower)
    {
        // Set before passing on: in a closed ring of fragments the walk comes back here, and the
        // flag is what ends the recursion.
        m_PendingPower = true;
        PassOn(from);
    }
    return m_IsPowered || m_IsPowerSource;
}

void CCircuitFragment::CommitPower()
{
    // Compares the outcome of the whole pass with the last one, so a fragment cleared and reached
    // again within a pass fires nothing.
    if (m_PendingPower != m_IsPowered)
    {
        m_IsPowered = m_PendingPower;
        FireActions(m_PendingPower ? kPowerOnEvent : kPowerOffEvent);
    }
}

// ---- CCircuitConnector -----------------------------------------------------------------------------------

bool CCircuitConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircuitConnector;
    type->AddField(CreateField("", "Up Side", &C::m_UpSide)) |
        FieldDescription("Neighbouring fragment of circuit, above connector");
    type->AddField(CreateField("", "Right Side", &C::m_RightSide)) |
        FieldDescription("Neighbouring fragment of circuit, right of connector");
    type->AddField(CreateField("", "Down Side", &C::m_DownSide)) |
        FieldDescription("Neighbouring fragment of circuit, below connector");
    type->AddField(CreateField("", "Left Side", &C::m_LeftSide)) |
        FieldDescription("Neighbouring fragment of circuit, left of connector");
    type->AddField(CreateField("", "Flow up", &C::m_FlowUp));
    type->AddField(CreateField("", "Flow down", &C::m_FlowDown));
    type->AddField(CreateField("", "Flow left", &C::m_FlowLeft));
    type->AddField(CreateField("", "Flow right", &C::m_FlowRight));
    type->AddField(CreateField("", "Rotations to solve", &C::m_RotationsToSolve));
    type->AddField(CreateField("", "loaded_from_save", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    s_CircuitInitialRotationField.Set(type->AddField(CreateField("", "initial_rotation", &C::m_InitialRotation)) |
                                      FieldFlags(kFieldReadOnly));
    type->AddField(CreateField("", "rotation_state", &C::m_RotationState)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Has Power", &C::m_HasPower)) | FieldFlags(kFieldReadOnly);
    AddCircuitEvent(type, kPowerOnEvent);
    AddCircuitEvent(type, kPowerOffEvent);
    return true;
}

std::shared_ptr<CCircuitMinigame> CCircuitConnector::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

// Only the low two bits of the side count, so 4 means up and 5 means right. IsSideOpen differs: it
// treats a side outside 0 to 3 as closed.
bool& CCircuitConnector::FlowOf(int32_t side)
{
    switch (side & 3)
    {
    case kUp:
        return m_FlowUp;
    case kRight:
        return m_FlowRight;
    case kDown:
        return m_FlowDown;
    default:
        return m_FlowLeft;
    }
}

const reference_ptr<CCircuitFragment>& CCircuitConnector::SideOf(int32_t side) const
{
    switch (side & 3)
    {
    case kUp:
        return m_UpSide;
    case kRight:
        return m_RightSide;
    case kDown:
        return m_DownSide;
    default:
        return m_LeftSide;
    }
}

std::shared_ptr<CCircuitFragment> CCircuitConnector::GetNeighbour(int32_t side) const
{
    return SideOf(side).lock();
}

// Changes this connector's reference only. The fragment learns of the connector in OnLoad, so a
// neighbour set later can receive power from here but does not pass its own power into this
// connector. The cast is sound because the method itself is not const.
void CCircuitConnector::SetNeighbour(int32_t side, const std::shared_ptr<CCircuitFragment>& fragment)
{
    const_cast<reference_ptr<CCircuitFragment>&>(SideOf(side)).Set(fragment);
}

bool CCircuitConnector::IsSideOpen(int32_t side) const
{
    if (m_RotationState < 0 || m_RotationState > 3 || side < 0 || side > 3)
        return false;
    // Listed in the order of ESide, which the index below relies on. With only the up flow set and
    // state 1, the right side gives (1 - 1 + 4) % 4 = 0, the up flow, and is open; the up side
    // gives (0 - 1 + 4) % 4 = 3, the left flow, and is closed. Adding 4 keeps the index from going
    // negative, as for side 0 at state 3.
    const bool flows[4] = {m_FlowUp, m_FlowRight, m_FlowDown, m_FlowLeft};
    return flows[(side - m_RotationState + 4) % 4];
}

bool CCircuitConnector::IsConnectedTo(const CCircuitFragment* fragment) const
{
    for (int32_t side : kCircuitSideOrder)
    {
        // The null test matters because an open side with no fragment locks to null and would
        // otherwise match a null argument.
        if (IsSideOpen(side) && fragment != nullptr && SideOf(side).lock().get() == fragment)
            return true;
    }
    return false;
}

// Carries power from one fragment to the fragments at the other open sides. The connector itself
// counts as powered only if there is such a fragment: open towards a source and nothing else, it
// stays dark.
void CCircuitConnector::PropagatePower(const CCircuitFragment* from)
{
    m_PendingPower = false;
    for (int32_t side : kCircuitSideOrder)
    {
        if (!IsSideOpen(side))
            continue;
        std::shared_ptr<CCircuitFragment> neighbour = SideOf(side).lock();
        if (!neighbour || neighbour.get() == from)
            continue;
        // The result is not needed: the connector conducts even if the neighbour was reached
        // earlier in this pass.
        neighbour->ReceivePower(this);
        m_PendingPower = true;
    }
}

void CCircuitConnector::CommitPower()
{
    const bool was = m_HasPower;
    m_HasPower = m_PendingPower;
    // Cleared here because UpdatePower resets only the fragments beforehand. A connector the next
    // flood does not reach then still reads false and loses its power.
    m_PendingPower = false;
    if (was && !m_HasPower)
        FireActions(kPowerOffEvent);
    else if (!was && m_HasPower)
        FireActions(kPowerOnEvent);
}

// Fragments hold no references to connectors in their own data; this registration is what lets
// PassOn find them.
void CCircuitConnector::OnLoad()
{
    CMinigameObject::OnLoad();
    SanitizeInitialRotation();
    for (int32_t side = kUp; side <= kLeft; ++side)
    {
        if (std::shared_ptr<CCircuitFragment> fragment = SideOf(side).lock())
            fragment->AddConnector(GetSelfAs<CCircuitConnector>());
    }
}

void CCircuitConnector::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (s_CircuitInitialRotationField.Is(field))
        SanitizeInitialRotation();
}

void CCircuitConnector::SanitizeInitialRotation()
{
    // Every turn's target is measured from it: a value that is no number would turn the piece to no angle.
    if (!std::isfinite(m_InitialRotation))
        m_InitialRotation = 0.0f;
}

void CCircuitConnector::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    std::shared_ptr<CCircuitMinigame> minigame = GetMinigame();
    // The base class has already handled the click by now; these tests only decide whether the
    // piece turns. CheckIfFinished closes the board through the no-input flag.
    if (!minigame || !minigame->IsActive() || IsNoInput())
        return;
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor; cursor && !cursor->GetCurrentCursor().visible)
        return;
    // Clicks during a turn are dropped, not queued, so one accepted click is one quarter.
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || IsTurning())
        return;
    TurnQuarter();
}

// The state changes at once while the angle follows over the animation. A power pass started by
// another connector in the meantime already uses the new open sides.
void CCircuitConnector::TurnQuarter()
{
    m_AnimationTime = 0.0f;
    m_StartAngle = GetRotation();
    // Counted wide: a saved state at the int range's end goes to 0 like any state past 3.
    const int64_t next = static_cast<int64_t>(m_RotationState) + 1;
    m_RotationState = next > 3 ? 0 : static_cast<int32_t>(next);
    m_TargetAngle = static_cast<float>(m_RotationState) * kCircuitHalfPi + m_InitialRotation;
    // Keeps the turn going forwards across the wrap. With an initial rotation of 0, going from
    // state 3 to 0 starts at about 4.71 with a target of 0, which becomes 6.28; EndTurn brings it
    // back to 0.
    if (m_TargetAngle < m_StartAngle)
        m_TargetAngle += kCircuitTwoPi;
    // Reads the stored pointer without the lookup in GetMinigame, which the click path has run
    // just before.
    std::shared_ptr<CCircuitMinigame> minigame = m_Minigame.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
        StartHighlight(false);
}

// Takes the state unchecked and may interrupt a running turn, continuing from the angle reached so
// far. A piece already at that state still runs the full turn time and ends in a power pass.
void CCircuitConnector::TurnTo(int32_t state)
{
    m_AnimationTime = 0.0f;
    m_StartAngle = GetRotation();
    m_RotationState = state;
    m_TargetAngle = static_cast<float>(state) * kCircuitHalfPi + m_InitialRotation;
}

// The turn is marked as over and the final angle set before the power pass, so whatever the pass
// triggers sees this connector at rest.
void CCircuitConnector::EndTurn()
{
    m_AnimationTime = -1.0f;
    if (m_TargetAngle >= kCircuitTwoPi)
        m_TargetAngle -= kCircuitTwoPi;
    std::shared_ptr<CCircuitMinigame> minigame = m_Minigame.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
        EndHighlighter(true);
    SetRotation(m_TargetAngle);
    if (std::shared_ptr<CCircuitMinigame> owner = GetMinigame())
        owner->UpdatePower();
}

void CCircuitConnector::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    // In a data-only hierarchy, a visible connector draws a line to each fragment it names,
    // whether that side is open or not.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly() && IsVisible())
    {
        if (const std::shared_ptr<IGfxRenderer>& renderer = SceneServices().m_Renderer)
        {
            for (int32_t side = kUp; side <= kLeft; ++side)
            {
                if (std::shared_ptr<CCircuitFragment> fragment = SideOf(side).lock())
                    renderer->AddDebugLine(GetPositionAbsolute(), fragment->GetPositionAbsolute(),
                                           color{1.0f, 1.0f, 1.0f, 1.0f});
            }
        }
    }
    if (!IsTurning())
        return;
    // A frame time that is no number counts as none; the turn still ends on the next real frame.
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_AnimationTime += frameTime;
    if (kTurnSeconds <= m_AnimationTime)
    {
        EndTurn();
        return;
    }
    const float s = m_AnimationTime / kTurnSeconds;
    // The spline's inner points are 0 and kTurnSeconds, so after the division it runs from 0 to 1.
    // The close outer points make it start and end slower than its middle: 0.25 s gives s = 0.5
    // and half the turn.
    const float eased = CatmullRomInterpolate(-0.02f, 0.0f, kTurnSeconds, kTurnSeconds + 0.02f, s) / kTurnSeconds;
    SetRotation(m_StartAngle + (m_TargetAngle - m_StartAngle) * eased);
}

// Ending the turn early still runs the power pass, so fast-forwarding can start the board's
// finishing wait.
void CCircuitConnector::FastForward()
{
    CMinigameObject::FastForward();
    if (IsTurning())
        EndTurn();
}

bool CCircuitConnector::IsAnimating(float& remaining)
{
    if (IsTurning())
        return true;
    return CMinigameObject::IsAnimating(remaining);
}

// ---- CCircuitMinigame ------------------------------------------------------------------------------------

bool CCircuitMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCircuitMinigame;
    type->AddField(CreateField("", "Target 1", &C::m_Target1)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Target 2", &C::m_Target2)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Target 3", &C::m_Target3)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "Targets", &C::m_Targets)) | FieldDescription("Targets to check for power");
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("If set to true then 'Circuit connectors' will be highlighted during animation.");
    type->AddFunction(CreateFunction("CheckIfFinished", &C::CheckIfFinished));
    return true;
}

void CCircuitMinigame::AddTarget(const std::shared_ptr<CCircuitFragment>& fragment)
{
    reference_ptr<CCircuitFragment> target;
    target.Set(fragment);
    m_Targets.push_back(target);
}

// Adds the three single target fields to the list, so the win test has one place to look. The
// duplicate test sees entries as they are added: with Targets {A}, Target 1 = A and both others =
// B, the result is {A, B}. A second load therefore adds nothing.
void CCircuitMinigame::MergeOlderTargets()
{
    for (const reference_ptr<CCircuitFragment>* older : {&m_Target1, &m_Target2, &m_Target3})
    {
        if (!older->lock())
            continue;
        bool held = false;
        for (const reference_ptr<CCircuitFragment>& target : m_Targets)
            held = held || target == *older;
        if (!held)
            m_Targets.push_back(*older);
    }
}

void CCircuitMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    MergeOlderTargets();
}

// Takes a snapshot of the pieces below the board. A fragment has to be marked as a source before
// this runs for its power to be emitted, and the lists are emptied first so that a repeated start
// does not enter a source twice.
void CCircuitMinigame::InitializeGame()
{
    m_Connectors.clear();
    m_Fragments.clear();
    m_PowerSources.clear();
    CollectDescendants<CCircuitConnector>(this, m_Connectors);
    CollectDescendants<CCircuitFragment>(this, m_Fragments);
    for (const std::shared_ptr<CCircuitFragment>& fragment : m_Fragments)
    {
        if (fragment->IsPowerSource())
            m_PowerSources.push_back(fragment);
    }
}

void CCircuitMinigame::StartGame()
{
    UpdatePower();
}

// Pending flags keep the flood apart from the visible state. Had fragments been switched off and
// relit directly, every turn would fire off and on events along wires that stayed powered.
void CCircuitMinigame::UpdatePower()
{
    for (const std::shared_ptr<CCircuitFragment>& fragment : m_Fragments)
    {
        if (!fragment->IsPowerSource())
            fragment->SetPendingPower(false);
    }
    for (const std::shared_ptr<CCircuitFragment>& source : m_PowerSources)
        source->EmitPower();
    for (const std::shared_ptr<CCircuitFragment>& fragment : m_Fragments)
        fragment->CommitPower();
    for (const std::shared_ptr<CCircuitConnector>& connector : m_Connectors)
        connector->CommitPower();
    CheckIfFinished();
}

bool CCircuitMinigame::AreAllTargetsPowered() const
{
    for (const reference_ptr<CCircuitFragment>& entry : m_Targets)
    {
        std::shared_ptr<CCircuitFragment> target = entry.lock();
        // References to no fragment are passed over. With none left the answer is true, so a board
        // without targets starts its finishing wait on the first pass.
        if (target && !target->IsPowered() && !target->IsPowerSource())
            return false;
    }
    return true;
}

void CCircuitMinigame::CheckIfFinished()
{
    if (!AreAllTargetsPowered())
        return;
    m_Finishing = true;
    // Restarted on each pass that finds the targets lit, so when several connectors are still
    // turning the wait counts from the last of them to end.
    m_FinishingTimer = 0.0f;
    for (const std::shared_ptr<CCircuitConnector>& connector : m_Connectors)
        connector->SetNoInput(true);
}

void CCircuitMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (m_Finishing)
    {
        // A frame time that is not finite adds nothing; one NaN in the sum would make the
        // comparison below false for good.
        if (std::isfinite(frameTime))
            m_FinishingTimer += frameTime;
        if (m_FinishingTimer > kFinishDelay)
        {
            // Both flags are dropped before FinishGame, so the next Update neither repeats the
            // wait nor takes the skip branch and finishes a second time.
            m_Finishing = false;
            m_SkipTurning = false;
            FinishGame();
        }
        // The wait takes precedence over the skip check: a skip that lit the targets ends through
        // the delay like a played game.
        return;
    }
    if (!m_SkipTurning)
        return;
    for (const std::shared_ptr<CCircuitConnector>& connector : m_Connectors)
    {
        if (connector->IsTurning())
            return;
    }
    // The skip's turns lit no target ("Rotations to solve" describes no solution): the skip still ends the
    // game rather than leaving it spent and running.
    m_SkipTurning = false;
    FinishGame();
}

// Cuts short only the finishing wait. A skip whose turns lit nothing is left to Update, which
// finishes once no connector is turning.
void CCircuitMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (m_Finishing)
    {
        m_Finishing = false;
        m_SkipTurning = false;
        FinishGame();
    }
}

bool CCircuitMinigame::IsAnimating(float& remaining)
{
    if (m_Finishing)
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

// Turns every connector at once and leaves the rest to their own Update and EndTurn. On a board
// with no connectors, the next Update finds none turning and finishes the game.
void CCircuitMinigame::SkipGame()
{
    if (!IsActive() || IsFinished())
        return;
    KeepSkipUntilFinish();
    m_SkipTurning = true;
    for (const std::shared_ptr<CCircuitConnector>& connector : m_Connectors)
        connector->TurnTo(connector->GetRotationsToSolve());
}

// These lists share ownership of the pieces, unlike the weak connector lists in the fragments, and
// would keep them alive as long as the board object exists.
void CCircuitMinigame::Destroy()
{
    CBaseMinigame::Destroy();
    m_Fragments.clear();
    m_PowerSources.clear();
    m_Connectors.clear();
}
} // namespace Tovra
