#pragma once
// Watch and repeat. The start draws one of the candidate sequences (CSequenceList children of "Sequences")
// and shows it: each element's own scenario (its first scenario child) plays forward, then back, then the
// next element's. The player then clicks the elements in the same order; a right click plays the element's
// scenario forward and leaves it there, a wrong one rewinds every element ("OnReset") and, by default, shows
// the sequence again. The sequence clicked to its end finishes the game on the first frame no scenario plays.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CScenario;
class CWidget;
struct SEventCallInfo;

class CSequenceList : public CHierarchyObject
{
    TV_RTTI_CLASS(CSequenceList, CHierarchyObject)

public:
    const std::vector<reference_ptr<CWidget>>& GetSequence() const { return m_Sequence; }
    void AddElement(const std::shared_ptr<CWidget>& element) { m_Sequence.emplace_back(element); }
    int32_t GetUsedCount() const { return m_UsedCount; }
    void SetUsedCount(int32_t count) { m_UsedCount = count; }

private:
    std::vector<reference_ptr<CWidget>> m_Sequence;
    int32_t m_UsedCount = 0;
};

class CSequenceMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSequenceMinigame, CBaseMinigame)

public:
    virtual void OnClickObject(const SEventCallInfo& info);
    void PlayNext(const SEventCallInfo& info);
    void PlayReversed(const SEventCallInfo& info);
    void ShowSequence();
    // The element's first direct child that is a scenario; empty when it has none.
    static std::shared_ptr<CScenario> FindElementScenario(const std::shared_ptr<CHierarchyObject>& element);
    void RewindObjects();
    bool IsAnyScenarioPlaying() const;

    bool IsShowing() const { return m_Showing; }
    int32_t GetSequenceStep() const { return m_SequenceStep; }
    std::shared_ptr<CSequenceList> GetSelectedSequence() const { return m_SelectedSequence.lock(); }
    const std::vector<std::shared_ptr<CWidget>>& GetElements() const { return m_Elements; }
    void SetShowAfterReset(bool show) { m_ShowAfterReset = show; }
    void SetResetOnInterrupt(bool reset) { m_ResetOnInterrupt = reset; }
    void SetRewindAfterFinish(bool rewind) { m_RewindAfterFinish = rewind; }
    void SetShowDelay(float seconds) { m_ShowDelay = seconds; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    // The selected list's elements heard and their scenarios gathered, both lists filled anew.
    void CollectElements();
    void SetElementsInput(bool on);
    void ForgetScenarioEnds();
    bool DiscardsProgressOnInterrupt() const { return m_ResetOnInterrupt && m_SequenceStep != 0; }
    int32_t UsedCount() const;

    bool m_ResetOnInterrupt = true;
    bool m_ShowAfterReset = true;
    bool m_RewindAfterFinish = false;
    float m_ShowDelay = 0.0f;
    int32_t m_SequenceStep = 0;
    reference_ptr<CSequenceList> m_SelectedSequence;

    bool m_Showing = false;
    bool m_ShowPending = false;
    bool m_CleanAttempt = true;
    float m_DelayLeft = 0.0f;
    // The element being shown: the showing keeps its place itself, so an element named twice shows twice.
    size_t m_ShowIndex = 0;
    std::vector<std::shared_ptr<CWidget>> m_Elements;
    std::vector<std::shared_ptr<CScenario>> m_Scenarios;
};
} // namespace Tovra
