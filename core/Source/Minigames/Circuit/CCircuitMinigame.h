#pragma once
// The circuit: wire fragments joined by connectors the player turns a quarter at a time. Power floods from
// the source fragments through every connector whose open sides face a fragment on both ends; once every
// target fragment carries power the connectors stop taking input and the game finishes a second later.
// Content places fragments and connectors anywhere below the board; a connector names the fragment beyond
// each of its four sides and which of its sides are open before it is turned.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CCircuitConnector;
class CCircuitMinigame;

class CCircuitFragment : public CMinigameObject
{
    TV_RTTI_CLASS(CCircuitFragment, CMinigameObject)

public:
    void AddConnector(const std::weak_ptr<CCircuitConnector>& connector) { m_Connectors.push_back(connector); }
    // The start of the flood at a source.
    void EmitPower();
    // Power arriving through a connector: passed on at most once a pass. The committed state, which the
    // call leaves alone.
    virtual bool ReceivePower(const CCircuitConnector* from);
    // The pending state taken over, "OnPowerTurnedOn" or "OnPowerTurnedOff" on a change.
    void CommitPower();

    bool IsPowerSource() const { return m_IsPowerSource; }
    void SetPowerSource(bool source) { m_IsPowerSource = source; }
    bool IsPowered() const { return m_IsPowered; }
    bool HasPendingPower() const { return m_PendingPower; }
    void SetPendingPower(bool pending) { m_PendingPower = pending; }
    size_t GetConnectorCount() const { return m_Connectors.size(); }

    void OnLoad() override;

private:
    void PassOn(const CCircuitConnector* except);

    bool m_IsPowerSource = false;
    bool m_IsPowered = false;
    bool m_PendingPower = false;
    std::vector<std::weak_ptr<CCircuitConnector>> m_Connectors;
};

class CCircuitConnector : public CMinigameObject
{
    TV_RTTI_CLASS(CCircuitConnector, CMinigameObject)

public:
    // Sides numbered clockwise from the top.
    enum ESide : int32_t
    {
        kUp = 0,
        kRight = 1,
        kDown = 2,
        kLeft = 3,
    };
    static constexpr float kTurnSeconds = 0.5f;

    std::shared_ptr<CCircuitMinigame> GetMinigame();
    // Open at the current turn: the flow of the side turned back by the state; a state outside 0 to 3
    // opens nothing.
    bool IsSideOpen(int32_t side) const;
    std::shared_ptr<CCircuitFragment> GetNeighbour(int32_t side) const;
    void SetNeighbour(int32_t side, const std::shared_ptr<CCircuitFragment>& fragment);
    void SetFlow(int32_t side, bool open) { FlowOf(side) = open; }
    bool IsConnectedTo(const CCircuitFragment* fragment) const;
    void PropagatePower(const CCircuitFragment* from);
    void CommitPower();

    // A quarter turn clockwise, always forwards.
    void TurnQuarter();
    // A turn from the current rotation to the state, forwards or backwards, without the highlighter.
    void TurnTo(int32_t state);
    bool IsTurning() const { return m_AnimationTime >= 0.0f; }
    int32_t GetRotationState() const { return m_RotationState; }
    void SetRotationState(int32_t state) { m_RotationState = state; }
    int32_t GetRotationsToSolve() const { return m_RotationsToSolve; }
    void SetRotationsToSolve(int32_t state) { m_RotationsToSolve = state; }
    float GetInitialRotation() const { return m_InitialRotation; }
    bool HasPower() const { return m_HasPower; }
    bool HasPendingPower() const { return m_PendingPower; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void EndTurn();
    void SanitizeInitialRotation();
    bool& FlowOf(int32_t side);
    const reference_ptr<CCircuitFragment>& SideOf(int32_t side) const;

    reference_ptr<CCircuitFragment> m_UpSide;
    reference_ptr<CCircuitFragment> m_RightSide;
    reference_ptr<CCircuitFragment> m_DownSide;
    reference_ptr<CCircuitFragment> m_LeftSide;
    // The sides open at state 0.
    bool m_FlowUp = false;
    bool m_FlowDown = false;
    bool m_FlowLeft = false;
    bool m_FlowRight = false;
    int32_t m_RotationsToSolve = 0;
    bool m_LoadedFromSave = false;
    float m_InitialRotation = 0.0f;
    int32_t m_RotationState = 0;
    bool m_HasPower = false;

    std::weak_ptr<CCircuitMinigame> m_Minigame;
    float m_AnimationTime = -1.0f;
    float m_StartAngle = 0.0f;
    float m_TargetAngle = 0.0f;
    bool m_PendingPower = false;
};

class CCircuitMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCircuitMinigame, CBaseMinigame)

public:
    // The wait between the last target lit and the finish, exceeded strictly.
    static constexpr float kFinishDelay = 1.0f;

    // One full pass: pending power cleared (a source keeps its own), the flood from every source, then the
    // fragments' and the connectors' commits in list order, then the win test.
    void UpdatePower();
    // Starts the finishing wait (again) when every target carries power, and closes the connectors.
    void CheckIfFinished();
    bool AreAllTargetsPowered() const;
    bool IsSolved() const { return AreAllTargetsPowered(); }
    bool IsFinishing() const { return m_Finishing; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    void AddTarget(const std::shared_ptr<CCircuitFragment>& fragment);
    size_t GetTargetCount() const { return m_Targets.size(); }
    const std::vector<std::shared_ptr<CCircuitConnector>>& GetConnectors() const { return m_Connectors; }
    const std::vector<std::shared_ptr<CCircuitFragment>>& GetFragments() const { return m_Fragments; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    void MergeOlderTargets();

    reference_ptr<CCircuitFragment> m_Target1;
    reference_ptr<CCircuitFragment> m_Target2;
    reference_ptr<CCircuitFragment> m_Target3;
    std::vector<reference_ptr<CCircuitFragment>> m_Targets;
    bool m_UseWidgetHighlighter = false;

    std::vector<std::shared_ptr<CCircuitFragment>> m_Fragments;
    std::vector<std::shared_ptr<CCircuitFragment>> m_PowerSources;
    std::vector<std::shared_ptr<CCircuitConnector>> m_Connectors;
    bool m_Finishing = false;
    float m_FinishingTimer = 0.0f;
    // A skip's turns are under way: once they end the game finishes, solved by them or not.
    bool m_SkipTurning = false;
};
} // namespace Tovra
