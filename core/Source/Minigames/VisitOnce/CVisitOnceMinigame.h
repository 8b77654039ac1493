#pragma once
// A path puzzle on a graph: one token must visit every slot exactly once. The slots are the nodes (their
// "Links" the edges), collected depth first below "Slots Root" or the minigame; the first slot is the start,
// the last the final slot, which can start inactive and wake once every other slot is visited. A move goes
// along a link to a slot neither visited nor inactive; reaching a slot with no such link left resets the
// board. Finished moves leave copies of the path templates: a "visited" one along the move and "blocked"
// ones towards the other unvisited links of the slot left; "available" copies point from each reachable
// link to the token's slot.
//
// The graph is typed in the editor as text ("Graph Connections") and kept in the slots' "Links"; play reads
// only the lists. A text line is "hub,id,id..." (ids are positions in the collected slot list, written in
// plain decimal), ";" starts a comment line, and a typed backslash-n breaks lines.
//
// A skip shows "Indexes of nodes in proper order": at once, or with the token travelling it in about "Time
// of solution animation" seconds.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGToken.h"

namespace Tovra
{
class CPanel;
class CVisitOnceMGSlot;
class CVisitOnceMGToken;
class CWidget;
struct SFieldHandle;

class CVisitOnceMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CVisitOnceMinigame, CBaseMinigame)

public:
    static constexpr float kDefaultTokenSpeed = 400.0f;
    // The look-up of a graph text: the links it gives (both ends in range) and its messages, each ending
    // with a line feed.
    struct SGraphText
    {
        std::vector<std::pair<int32_t, int32_t>> m_Links;
        std::string m_Errors;
    };

    // ---- Reading the texts (no slots needed)
    // The graph text over that many nodes.
    static void ReadGraphText(const std::string& text, int32_t nodes, SGraphText& result);
    // The skip solution's ids; false (ids read so far kept) at the first id that is not below the node count,
    // a negative one included.
    static bool ReadSolutionText(const std::string& text, int32_t nodes, std::vector<int32_t>& ids);

    // ---- The graph
    // Every slot of the subtree, depth first, a node before its children, appended.
    static void CollectSlots(const std::shared_ptr<CHierarchyObject>& root,
                             std::vector<std::weak_ptr<CVisitOnceMGSlot>>& slots);
    // The slots again from "Slots Root" (or the minigame), their links from the text, its messages kept.
    void BuildGraph();
    void ClearLinks();
    const std::string& GetGraphErrors() const { return m_GraphErrors; }
    // The collected slots; an entry whose slot has gone stays empty.
    const std::vector<std::weak_ptr<CVisitOnceMGSlot>>& GetSlots() const { return m_SlotList; }
    std::shared_ptr<CVisitOnceMGSlot> GetSlot(size_t id) const;
    int32_t GetSlotId(const CVisitOnceMGSlot* slot) const;

    // ---- What the token and the slots call
    void OnTokenArrived(const std::shared_ptr<CVisitOnceMGSlot>& left, const std::shared_ptr<CVisitOnceMGSlot>& target);
    void OnSlotClicked(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void MarkAvailableSlots(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void ClearAvailableSlots(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void CheckFinalSlotActivation();
    void CheckSolved();
    // A copy of the template under the minigame stretched from start to end (scene points), listed in "Paths".
    void CreatePath(const vec2& start, const vec2& end, const reference_ptr<CPanel>& pathTemplate);
    void DestroyPaths();
    virtual void PlayTokenStartMoveSound();
    virtual void PlayTokenEndMoveSound();
    // Whether a slot's dead-end test may reset the board: not while a reset places the token itself.
    bool IsPlacingToken() const { return m_PlacingToken; }
    // Every collected slot visited.
    bool IsSolved() const;

    // ---- Settings
    std::shared_ptr<CVisitOnceMGToken> GetToken() const;
    void SetToken(const std::shared_ptr<CVisitOnceMGToken>& token);
    void SetSlotsRoot(const std::shared_ptr<CWidget>& root);
    // "Token Speed" as a move uses it: a value that is no positive number reads as the default.
    float GetTokenSpeed() const;
    bool HasBackwardsAnimation() const { return m_TokenBackwardsAnimation; }
    bool IsFinalSlotInitiallyInactive() const { return m_FinalSlotStartsInactive; }
    void SetFinalSlotInitiallyInactive(bool inactive) { m_FinalSlotStartsInactive = inactive; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    const std::string& GetGraphConnections() const { return m_GraphConnections; }
    void SetGraphConnections(const std::string& text) { m_GraphConnections = text; }
    void SetSolutionText(const std::string& text) { m_SolutionText = text; }
    bool ShowsSolutionWithoutAnimations() const { return m_ShowSolutionWithoutAnimations; }
    void SetShowSolutionWithoutAnimations(bool instant) { m_ShowSolutionWithoutAnimations = instant; }
    void SetSolutionTime(float seconds) { m_SolutionTime = seconds; }
    void SetPathTemplates(const std::shared_ptr<CPanel>& visited, const std::shared_ptr<CPanel>& available,
                          const std::shared_ptr<CPanel>& blocked);
    void SetSlotTextures(const std::string& visited, uint32_t visitedMode, const std::string& available,
                         uint32_t availableMode);
    const std::vector<reference_ptr<CPanel>>& GetPaths() const { return m_Paths; }
    const std::vector<reference_ptr<CPanel>>& GetAvailablePaths() const { return m_AvailablePaths; }
    bool IsSolutionRunning() const { return m_SolutionRunning; }
    // The shown solution holds the board: the player's input waits for it.
    bool IsBusy() const override { return m_SolutionRunning; }
    float GetStepTime() const { return m_StepTime; }
    bool IsRefreshSet() const { return m_Refresh; }

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

    static SFieldHandle s_GraphConnectionsField;
    static SFieldHandle s_SlotsRootField;
    static SFieldHandle s_RefreshField;

private:
    void CollectOwnSlots();
    // The slot's textures, modes and owner from the minigame, its state left alone.
    void DressSlot(CVisitOnceMGSlot& slot);
    bool InEditor() const;
    // Puts the token on the first slot as the reset does, its events and the first slot's placed step.
    void PlaceTokenOnStart();
    void ShowInstantSolution(const std::vector<int32_t>& ids);

    std::string m_TokenStartMoveSound;
    std::string m_TokenEndMoveSound;
    std::string m_GraphConnections;
    reference_ptr<CWidget> m_SlotsRoot;
    reference_ptr<CVisitOnceMGToken> m_Token;
    float m_TokenSpeed = kDefaultTokenSpeed;
    bool m_TokenBackwardsAnimation = true;
    bool m_FinalSlotStartsInactive = false;
    bool m_UseWidgetHighlighter = false;
    std::string m_VisitedSlotTexture;
    uint32_t m_VisitedTextureMode = 2;
    std::string m_AvailableSlotTexture;
    uint32_t m_AvailableTextureMode = 2;
    reference_ptr<CPanel> m_VisitedPathTemplate;
    reference_ptr<CPanel> m_AvailablePathTemplate;
    reference_ptr<CPanel> m_BlockedPathTemplate;
    std::string m_SolutionText;
    bool m_ShowSolutionWithoutAnimations = true;
    float m_SolutionTime = 10.0f;
    bool m_Refresh = false;
    std::vector<reference_ptr<CPanel>> m_Paths;
    std::vector<reference_ptr<CPanel>> m_AvailablePaths;

    std::vector<std::weak_ptr<CVisitOnceMGSlot>> m_SlotList;
    std::vector<std::weak_ptr<CVisitOnceMGSlot>> m_SolutionPath;
    int32_t m_SolutionStep = 0;
    float m_StepTime = 1.0f;
    bool m_SolutionRunning = false;
    bool m_FastForwarding = false;
    bool m_PlacingToken = false;
    std::string m_GraphErrors;
};
} // namespace Tovra
