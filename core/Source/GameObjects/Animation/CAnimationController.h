#pragma once
// An animation controller plays one of several named states of a character or a prop. A state is a list of
// stop-motion panels played one after the other, in order or shuffled, once or in a loop. The controller
// keeps a current state and at most one requested next one; the request either cancels the current state
// at once or lets it finish its pass. With nothing requested and nothing running it asks for its default
// state. Content asks for a state with the change-state action.

#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAnimationController;
class CPanel;
struct SEventCallInfo;

class CAnimationControllerState : public CHierarchyObject
{
    TV_RTTI_CLASS(CAnimationControllerState, CHierarchyObject)

public:
    virtual void TryStart(float frameTime);
    virtual bool IsActive() const { return m_Running || m_StartRequest; }
    virtual bool IsFinished() const { return m_Finished; }
    virtual bool CanAutoChange() const { return !m_NoAutoChange; }
    virtual const std::string& GetStateID() const { return m_StateID; }
    virtual void Begin();
    virtual void Cancel();
    virtual void PlayNext();
    virtual void RequestEnd() { m_EndRequest = true; }
    virtual void SetController(const std::shared_ptr<CAnimationController>& controller);
    // Bound to "OnEnd" and "OnLoop" of the panel playing: its first end or wrap moves the pass on.
    virtual void OnAnimEnded(const SEventCallInfo& info);
    virtual void Start();
    virtual void StopCurrent();

    bool IsRunning() const { return m_Running; }
    std::shared_ptr<CPanel> GetCurrentPanel() const;

    std::vector<reference_ptr<CPanel>> m_AnimatedObjects;
    std::vector<reference_ptr<CPanel>> m_Queue;
    std::string m_StateID;
    reference_ptr<CPanel> m_CurObject;
    reference_ptr<CAnimationController> m_Controller;
    bool m_Loop = false;
    bool m_RandomOrder = false;
    bool m_FinishAfterFirst = false;
    bool m_NoAutoChange = false;
    bool m_Running = false;
    bool m_Finished = false;
    bool m_EndRequest = false;
    bool m_StartRequest = false;
    bool m_ControlVisibility = true;

private:
    bool IsDataOnly() const;
    bool IsFastForwarding() const;
    void Disconnect(CPanel& panel);
};

class CAnimationController : public CHierarchyObject
{
    TV_RTTI_CLASS(CAnimationController, CHierarchyObject)

public:
    virtual void Step(float frameTime);
    // Requests the first state of "States" with that identifier (exactly); an unknown one drops the request.
    virtual void ChangeState(const std::string& stateID);
    // Hides the panel shown so far and shows the new one.
    virtual void SetDisplayedPanel(const std::shared_ptr<CPanel>& panel);

    void Update(float frameTime) override;
    void OnLoad() override;

    std::shared_ptr<CAnimationControllerState> GetCurrentState() const { return m_CurState.lock(); }
    std::shared_ptr<CAnimationControllerState> GetNextState() const { return m_NextState.lock(); }
    // The entries of "States" that are states, in list order.
    std::vector<std::shared_ptr<CAnimationControllerState>> GetStates() const;

    reference_ptr<CAnimationControllerState> m_CurState;
    reference_ptr<CAnimationControllerState> m_NextState;
    reference_ptr<CPanel> m_CurDisplayedPanel;
    std::string m_DefaultStateID;
    bool m_ChangeImmediately = false;
};

class CChangeAnimStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangeAnimStateAction, CActionLogic)

public:
    reference_ptr<CAnimationController> m_Controller;
    std::string m_StateID;

protected:
    // False, silently, without a controller.
    bool DoFireAction() override;
};
} // namespace Tovra
