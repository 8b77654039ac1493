/*
 * Runs the states of an animation controller and the panels queued inside them. Update calls Step,
 * which drops a finished current state, cancels or winds down one that stands before a request,
 * begins the requested one and, with neither, asks for the default. Inside a state, Start builds
 * the queue and PlayNext plays its front panel, whose "OnEnd" or "OnLoop" leads through
 * OnAnimEnded back to PlayNext. PlayNext also hands the panel to the controller for display, over
 * the link made in OnLoad. A start that falls into a fast-forward is kept in m_StartRequest until
 * TryStart can repeat it.
 */
#include "core/Source/GameObjects/Animation/CAnimationController.h"

#include <algorithm>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAnimationControllerState, 0)
TV_RTTI_IMPLEMENT(CAnimationController, 0)
TV_RTTI_IMPLEMENT(CChangeAnimStateAction, 0)

namespace
{
// Set when the controller registers its members and read by GetStates. "States" is registered
// without a data member, so its entries are collected through this handle.
SFieldHandle g_ControllerStatesField;

std::shared_ptr<IDropDownList> AnimationStateClassDropDown()
{
    return {};
}

// A shuffle from the engine's seeded generator, on a stream of its own: a generator seeded from the hardware
// played a state's panels in another order in every run, whatever seed the run was given.
template <class T>
void ShuffleAnimationQueue(std::vector<T>& queue)
{
    // A Fisher-Yates shuffle from the back: slot i - 1 is swapped with a slot from 0 to i - 1,
    // itself included. With i = 4 and draws of 1 and 2, the number is (1 << 15) | 2 = 32770, its
    // remainder by 4 is 2, and slots 3 and 2 change places. A queue of one panel or none draws no
    // numbers.
    for (size_t i = queue.size(); i > 1; --i)
    {
        // Thirty bits from two draws: the remainder of one 15-bit draw would lean toward a long queue's first panels.
        const auto high = static_cast<uint32_t>(NiloRand(ERandomStream::AnimationShuffle));
        const auto low = static_cast<uint32_t>(NiloRand(ERandomStream::AnimationShuffle));
        const size_t j = ((high << 15) | low) % i;
        std::swap(queue[i - 1], queue[j]);
    }
}
} // namespace

// ---- State ---------------------------------------------------------------------------------------------------

bool CAnimationControllerState::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "State ID", &CAnimationControllerState::m_StateID));
    type->AddField(CreateVectorField("", "Animated Objects", &CAnimationControllerState::m_AnimatedObjects));
    type->AddField(CreateField("", "Loop", &CAnimationControllerState::m_Loop));
    type->AddField(CreateField("", "Random Order", &CAnimationControllerState::m_RandomOrder));
    type->AddField(CreateField("", "Finish After First", &CAnimationControllerState::m_FinishAfterFirst));
    type->AddField(CreateField("", "No Auto Change", &CAnimationControllerState::m_NoAutoChange));
    type->AddField(CreateField("", "Control Visibility", &CAnimationControllerState::m_ControlVisibility));
    // From here on the fields hold the progress of a run and the link to the controller, written
    // by the code below; the ones above are the state's settings.
    type->AddField(CreateVectorField("", "Queue", &CAnimationControllerState::m_Queue)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Running", &CAnimationControllerState::m_Running)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Finished", &CAnimationControllerState::m_Finished)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Cur Object", &CAnimationControllerState::m_CurObject)) | FieldFlags(0x1);
    type->AddField(CreateField("", "End Request", &CAnimationControllerState::m_EndRequest)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Start Request", &CAnimationControllerState::m_StartRequest)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Controller", &CAnimationControllerState::m_Controller)) | FieldFlags(0x1);
    // PlayNext connects the panel's triggers to this function by its name, so the string here and
    // the ones passed to connect and disconnect must stay the same.
    type->AddFunction(CreateFunction("OnAnimEnded", &CAnimationControllerState::OnAnimEnded));
    for (const char* name : {"OnStateStarted", "OnStateEnded"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    return true;
}

bool CAnimationControllerState::IsDataOnly() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

bool CAnimationControllerState::IsFastForwarding() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding();
}

std::shared_ptr<CPanel> CAnimationControllerState::GetCurrentPanel() const
{
    return m_CurObject.lock();
}

void CAnimationControllerState::SetController(const std::shared_ptr<CAnimationController>& controller)
{
    if (controller)
        m_Controller.Set(controller);
    else
        m_Controller.Reset();
}

void CAnimationControllerState::Disconnect(CPanel& panel)
{
    panel.DisconnectTriggerFrom("OnEnd", this, "OnAnimEnded");
    panel.DisconnectTriggerFrom("OnLoop", this, "OnAnimEnded");
}

// "OnStateStarted" waits for a panel that really plays: an empty state or a start put off by a
// fast-forward fires nothing here.
void CAnimationControllerState::Begin()
{
    Start();
    if (m_Running)
        FireActions("OnStateStarted");
}

// Carries out a start that a fast-forward put off and fires the "OnStateStarted" that Begin held
// back. The controller calls it on each step for its current state; once m_Running is set it does
// nothing.
void CAnimationControllerState::TryStart(float /*frameTime*/)
{
    if (IsDataOnly())
        return;
    if (!m_Running && m_StartRequest && !IsFastForwarding())
    {
        Start();
        if (m_Running)
            FireActions("OnStateStarted");
    }
}

// Begins a pass with a queue rebuilt from m_AnimatedObjects, so a looped state in random order is
// shuffled anew for each pass. Dead references are left out; if none is alive, the state stays
// neither running nor waiting and PlayNext is not reached.
void CAnimationControllerState::Start()
{
    StopCurrent();
    m_EndRequest = false;
    if (IsFastForwarding())
    {
        // Repeated by TryStart once the fast-forward is over.
        m_StartRequest = true;
        return;
    }
    m_StartRequest = false;
    m_Queue.clear();
    for (const reference_ptr<CPanel>& entry : m_AnimatedObjects)
    {
        if (entry.lock())
            m_Queue.push_back(entry);
    }
    if (m_Queue.empty())
        return;
    // Shuffling comes before the cut to one panel: of A, B and C, both options together play one
    // picked at random, while the other order would play A each time.
    if (m_RandomOrder)
        ShuffleAnimationQueue(m_Queue);
    if (m_FinishAfterFirst && m_Queue.size() > 1)
        m_Queue.resize(1);
    PlayNext();
}

// Takes panels off the front of the queue until one is still alive, since a panel may have gone
// after Start filled the queue. An empty queue ends the pass: a loop without an end request starts
// over, anything else finishes the state.
void CAnimationControllerState::PlayNext()
{
    StopCurrent();
    std::shared_ptr<CPanel> panel;
    while (!panel && !m_Queue.empty())
    {
        panel = m_Queue.front().lock();
        m_Queue.erase(m_Queue.begin());
    }
    if (panel)
    {
        m_CurObject.Set(panel);
        // Both triggers are connected before Play, so an event raised while the panel starts is
        // not missed.
        panel->ConnectUniqueTriggerTo("OnEnd", this, "OnAnimEnded");
        panel->ConnectUniqueTriggerTo("OnLoop", this, "OnAnimEnded");
        m_Running = true;
        panel->Play();
        // Without "Control Visibility" the controller gets null: it hides the panel it showed
        // before and leaves this one's visibility alone.
        if (const std::shared_ptr<CAnimationController> controller = m_Controller.lock())
            controller->SetDisplayedPanel(m_ControlVisibility ? panel : nullptr);
        return;
    }
    // The pass is over.
    if (m_Loop && !m_EndRequest)
    {
        Start();
        return;
    }
    // StopCurrent has already cleared m_Running, so the controller's next step sees the state as
    // inactive. The displayed panel is not touched, and the last one stays on screen until another
    // replaces it.
    m_Finished = true;
    m_EndRequest = false;
    FireActions("OnStateEnded");
}

void CAnimationControllerState::OnAnimEnded(const SEventCallInfo& info)
{
    if (info.m_Sender)
    {
        if (CPanel* panel = dynamic_cast<CPanel*>(info.m_Sender.get()))
        {
            // Disconnecting both triggers makes the first of them count once, and doing it before
            // Stop keeps anything Stop raises from coming back here. Stop is needed because a
            // panel that reported "OnLoop" would play on.
            Disconnect(*panel);
            panel->Stop();
        }
        else
        {
            info.m_Sender->DisconnectTriggerFrom("OnEnd", this, "OnAnimEnded");
            info.m_Sender->DisconnectTriggerFrom("OnLoop", this, "OnAnimEnded");
        }
    }
    PlayNext();
}

void CAnimationControllerState::StopCurrent()
{
    if (const std::shared_ptr<CPanel> panel = m_CurObject.lock())
    {
        Disconnect(*panel);
        panel->Stop();
    }
    m_CurObject.Reset();
    m_Running = false;
}

void CAnimationControllerState::Cancel()
{
    // A run cut short fires no "OnStateEnded", unlike a pass that plays out or the waiting start
    // below.
    if (m_Running)
    {
        StopCurrent();
        m_Queue.clear();
        m_Finished = false;
        m_EndRequest = false;
    }
    else if (m_StartRequest)
    {
        // A start that waited for the end of a fast-forward still counts as one pass.
        FireActions("OnStateStarted");
        FireActions("OnStateEnded");
        m_Queue.clear();
        m_Finished = false;
        m_EndRequest = false;
        StopCurrent();
    }
}

// ---- Controller ----------------------------------------------------------------------------------------------

bool CAnimationController::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Change Immediately", &CAnimationController::m_ChangeImmediately));
    type->AddField(CreateField("", "Default State ID", &CAnimationController::m_DefaultStateID));
    g_ControllerStatesField.Set(type->AddField(SetFieldFlags(CreateField("", "States"), kFieldCustom)) |
                                FieldDropDownFactory(&AnimationStateClassDropDown));
    type->AddField(CreateField("", "Cur State", &CAnimationController::m_CurState)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Next State", &CAnimationController::m_NextState)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Cur Displayed Panel", &CAnimationController::m_CurDisplayedPanel)) |
        FieldFlags(0x1);
    return true;
}

std::vector<std::shared_ptr<CAnimationControllerState>> CAnimationController::GetStates() const
{
    std::vector<std::shared_ptr<CAnimationControllerState>> states;
    const std::shared_ptr<CClassField> field = g_ControllerStatesField.m_Field.lock();
    if (!field)
        return states;
    const std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    for (const std::shared_ptr<CHierarchyObject>& object : entries->GetObjects())
    {
        if (std::shared_ptr<CAnimationControllerState> state = DynamicCast<CAnimationControllerState>(object))
            states.push_back(std::move(state));
    }
    return states;
}

// A later request replaces an earlier one that has not begun yet. Asking for the state that is
// already current is a request too, and makes it begin again.
void CAnimationController::ChangeState(const std::string& stateID)
{
    for (const std::shared_ptr<CAnimationControllerState>& state : GetStates())
    {
        if (state->GetStateID() == stateID)
        {
            m_NextState.Set(state);
            return;
        }
    }
    m_NextState.Reset();
}

void CAnimationController::SetDisplayedPanel(const std::shared_ptr<CPanel>& panel)
{
    // The old panel is hidden first, so when the same panel is passed again it ends up shown.
    if (const std::shared_ptr<CPanel> shown = m_CurDisplayedPanel.lock())
        shown->Hide();
    if (panel)
    {
        m_CurDisplayedPanel.Set(panel);
        panel->Show();
    }
    else
    {
        m_CurDisplayedPanel.Reset();
    }
}

void CAnimationController::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        return;
    Step(frameTime);
}

void CAnimationController::Step(float frameTime)
{
    std::shared_ptr<CAnimationControllerState> current = m_CurState.lock();
    const std::shared_ptr<CAnimationControllerState> next = m_NextState.lock();
    // A state with "No Auto Change" stays current after its pass, which holds back the default
    // state until something is requested.
    if (current && !current->IsActive() && (current->CanAutoChange() || next))
    {
        m_CurState.Reset();
        current.reset();
    }
    if (next && current)
    {
        if (m_ChangeImmediately)
        {
            current->Cancel();
            m_CurState.Reset();
            current.reset();
        }
        else
        {
            // Repeated on each step while the request waits. The current state plays the rest of
            // its queue, does not loop, and gives way in the step that finds it inactive.
            current->RequestEnd();
        }
    }
    if (!current && next)
    {
        // The request is cleared before Begin, so a state asked for by an "OnStateStarted" action
        // is kept for the next step instead of being wiped.
        m_CurState.Set(next);
        m_NextState.Reset();
        current = next;
        current->Begin();
    }
    // This only places the request; the local copy of the next state is still null, so the default
    // state begins in the following step.
    if (!current && !next && !m_DefaultStateID.empty() &&
        !(m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding()))
        ChangeState(m_DefaultStateID);
    if (current)
        current->TryStart(frameTime);
}

void CAnimationController::OnLoad()
{
    CHierarchyObject::OnLoad();
    const std::shared_ptr<CAnimationController> self = GetSelfAs<CAnimationController>();
    for (const std::shared_ptr<CAnimationControllerState>& state : GetStates())
        state->SetController(self);
}

// ---- Change-state action ---------------------------------------------------------------------------------------

bool CChangeAnimStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Controller", &CChangeAnimStateAction::m_Controller));
    type->AddField(CreateField("", "State ID", &CChangeAnimStateAction::m_StateID));
    return true;
}

// True means the controller was reached, not that it has a state with this identifier.
bool CChangeAnimStateAction::DoFireAction()
{
    const std::shared_ptr<CAnimationController> controller = m_Controller.lock();
    if (!controller)
        return false;
    controller->ChangeState(m_StateID);
    return true;
}
} // namespace Tovra
