#pragma once
// A minigame made of other minigames played one after another as stages. It has no puzzle of its own: it
// launches its stages in turn (by itself, or when content starts the next one), keeps the HUD for itself
// while they run (they leave it alone), may show the running stage's help text, and finishes when the last
// stage has. A skip ends the running stage, or plays out every stage left. Content hears each stage's start
// and finish through numbered action lists.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
struct SEventCallInfo;
struct SFieldHandle;

class CStageMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CStageMinigame, CBaseMinigame)

public:
    // The stages whose start and finish have action lists of their own.
    static constexpr size_t kNumberedStages = 5;

    // Launches the first stage that is neither running nor finished, after its "OnStageStarted_<n>"; false
    // while a stage runs, when none is left, or when this game does not run or is being skipped.
    bool StartNextStage();
    // A stage's "Minigame finished".
    void MinigameHasFinished(const SEventCallInfo& info);
    // The first stage that runs; empty when none does.
    std::shared_ptr<CBaseMinigame> GetActiveStage() const;
    // The first stage that neither runs nor has finished, with its place in the list (empty entries
    // counted); empty when there is none.
    std::shared_ptr<CBaseMinigame> GetNextStage(size_t& position) const;
    void AddStage(const std::shared_ptr<CBaseMinigame>& stage) { m_Stages.emplace_back(stage); }
    const std::vector<reference_ptr<CBaseMinigame>>& GetStages() const { return m_Stages; }

    // Old files kept the stages as the properties "Minigame 1" to "Minigame 8".
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void EnterLocation() override;
    bool ShowHint() override;
    void InitializeGame() override;
    void StartGame() override { StartNextStage(); }
    void SkipGame() override;

private:
    // Where the stage is in the list; false when it is not there.
    bool FindStage(const CBaseMinigame* stage, size_t& position) const;

    static SFieldHandle s_StagesField;

    std::vector<reference_ptr<CBaseMinigame>> m_Stages;
    bool m_AutostartNextStage = true;
    bool m_StartAndFinishAllOnSkip = false;
    bool m_NoSkipInActiveStage = false;
    bool m_UseStageHelpTexts = false;
};
} // namespace Tovra
