/*
 * Declares the board and the tile classes of a swap puzzle and keeps the settings, the selection
 * and the running swap on the board. Input arrives at the tiles, which override the click, drag
 * and hover handlers and reach the board through GetMinigame. The board holds its tiles by shared
 * pointers while a tile points back weakly, so the two do not keep each other alive. A swap counts
 * as running as long as m_First or m_Second is set, and its stages are reported to the three stage
 * methods, directly or through reflected wrappers.
 */
#pragma once
// A grid of tiles that carry features: the layout content builds is the solution, the first start records
// it and shuffles; the player swaps two tiles that are near (within "Max Dist to Neighbour" tiles) and
// similar (one feature in common) by two taps or a drag. Around a swap each tile may play a scenario before
// and after the flights; the selected tile and its possible partners are marked by scenarios, by clones of
// two effect templates, or by the widget highlighter.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CScenario;
class CSwapSimilarMinigame;
struct SEventCallInfo;

class CSwapSimilarMGElement : public CPanel
{
    TV_RTTI_CLASS(CSwapSimilarMGElement, CPanel)

public:
    static constexpr int32_t kOverCursorLayer = 6;

    void SetMinigame(const std::weak_ptr<CSwapSimilarMinigame>& minigame);
    // Locks the weak pointer, so the result is null before a board has been stored and after the
    // board is gone. Test it before use, and hold the returned pointer for as long as the board is
    // being used.
    std::shared_ptr<CSwapSimilarMinigame> GetMinigame() const { return m_Minigame.lock(); }
    // The one way a tile moves to a board place; the move-end hook runs when it gets there.
    void MoveTo(const vec2& point, float speed, bool animate);
    void ShowSelectedHighlight();
    void HideSelectedHighlight();
    void ShowSimilarHighlight();
    void HideSimilarHighlight();
    void PlayBeforeSwap(CRttiClass* target, const std::string& function);
    void PlayAfterSwap(CRttiClass* target, const std::string& function);
    float GetBeforeSwapDuration() const;
    float GetAfterSwapDuration() const;
    // The feature at an index; -1 past the list's end.
    int32_t FeatureAt(size_t index) const { return index < m_Features.size() ? m_Features[index] : -1; }
    // A tile carries at most 64 features: a damaged count would allocate billions.
    static constexpr uint32_t kMaxFeatures = 64;
    // Keeps the entries that fit and fills new ones with 0, which is a stored value, unlike the -1
    // that FeatureAt gives past the end. A list holding a single 3 and resized to three entries
    // becomes 3, 0, 0; a count of 100 gives 64 entries, and a count of 0 empties the list.
    void ResizeFeatures(uint32_t count) { m_Features.resize(count < kMaxFeatures ? count : kMaxFeatures, 0); }
    std::vector<int32_t>& GetFeatures() { return m_Features; }
    const vec2& GetHome() const { return m_Home; }
    const vec2& GetTarget() const { return m_Target; }
    const vec2& GetStartPos() const { return m_StartPos; }
    void SetStartPos(const vec2& p) { m_StartPos = p; }
    const vec2& GetSkipPosition() const { return m_SkipPosition; }
    void SetSkipPosition(const vec2& p) { m_SkipPosition = p; }
    std::shared_ptr<CHierarchyObject2D> GetSelectedFX() const { return m_SelectedFXObject.lock(); }
    void SetSelectedFX(const std::shared_ptr<CHierarchyObject2D>& fx);
    std::shared_ptr<CHierarchyObject2D> GetSimilarFX() const { return m_SimilarFXObject.lock(); }
    void SetSimilarFX(const std::shared_ptr<CHierarchyObject2D>& fx);
    void SetScenarios(const std::shared_ptr<CScenario>& selected, const std::shared_ptr<CScenario>& similar,
                      const std::shared_ptr<CScenario>& before, const std::shared_ptr<CScenario>& after);
    void SetOverCursor(int32_t type) { m_OverCursor = type; }
    // The move-end hook.
    void EndMove();

    void Update(float frameTime) override { CPanel::Update(frameTime); }
    void RefreshRenderState() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnFlightFinishedHook() override { EndMove(); }
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override { CPanel::DragUpdate(gesture); }
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    void PlayScenario(const reference_ptr<CScenario>& scenario, CRttiClass* target, const std::string& function);

    std::vector<int32_t> m_Features;
    reference_ptr<CScenario> m_Selected;
    reference_ptr<CScenario> m_Similar;
    reference_ptr<CScenario> m_BeforeSwap;
    reference_ptr<CScenario> m_AfterSwap;
    bool m_ShowNeighbourDistance = false;
    reference_ptr<CHierarchyObject2D> m_SelectedFXObject;
    reference_ptr<CHierarchyObject2D> m_SimilarFXObject;
    vec2 m_StartPos{0.0f, 0.0f};
    vec2 m_SkipPosition{-1.0f, -1.0f};
    int32_t m_OverCursor = 0;

    std::weak_ptr<CSwapSimilarMinigame> m_Minigame;
    vec2 m_Home{0.0f, 0.0f};
    vec2 m_Target{0.0f, 0.0f};
    // The move that the hook will end; a hook from a flight of someone else's (a stop) ends nothing.
    bool m_MovePending = false;
};

// The inline setters only store their values; they neither rebuild the board nor touch its tiles.
// The settings come first among the fields, and the running state starts at m_Elements.
class CSwapSimilarMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwapSimilarMinigame, CBaseMinigame)

public:
    static constexpr const char* kElementNamePrefix = "SwapSimilarElement_";
    // Cannot be a real distance in tiles: on a board of kMaxBoardSide tiles a side, opposite
    // corners are 63 steps apart each way, about 89 in a straight line.
    static constexpr float kNoDistance = 10000.0f;
    static constexpr int32_t kMaxShufflePasses = 100;
    static constexpr uint32_t kMaxShuffleSteps = 10000;
    static constexpr uint32_t kMaxBoardSide = 64;

    void RebuildBoard();
    float GetTileDistance(float x1, float y1, float x2, float y2) const;
    bool AreSimilar(const CSwapSimilarMGElement& a, const CSwapSimilarMGElement& b) const;
    bool CanSwap(const std::shared_ptr<CSwapSimilarMGElement>& a, const std::shared_ptr<CSwapSimilarMGElement>& b) const;
    bool TrySwap(const std::shared_ptr<CSwapSimilarMGElement>& first, const std::shared_ptr<CSwapSimilarMGElement>& second);
    std::shared_ptr<CSwapSimilarMGElement> FindElementAt(const vec2& point) const;
    std::shared_ptr<CSwapSimilarMGElement> GetSelected() const { return m_Selected; }
    void SetSelected(const std::shared_ptr<CSwapSimilarMGElement>& tile);
    void HighlightSimilar(const std::shared_ptr<CSwapSimilarMGElement>& tile);
    void ClearSimilarHighlights();
    bool IsSolved() const;
    void Shuffle();
    // One remaining tile is enough to count as swapping, so the swap is over only when both
    // m_First and m_Second have been released.
    bool IsSwapping() const { return m_First || m_Second; }

    // The swap's stages; reflected, so scenarios and flights reach them.
    void OnBeforeSwapAnimEnd();
    void OnSwapElementsAnimEnd();
    void OnAfterSwapAnimEnd();

    const std::vector<std::shared_ptr<CSwapSimilarMGElement>>& GetElements() const { return m_Elements; }
    // Clamps on reading, because SetFeatureCount stores the number as given: a stored 100 reads as
    // 64, the same limit that ResizeFeatures applies. Use this instead of m_ElementFeatures
    // wherever the count sizes a list or bounds a loop.
    uint32_t GetFeatureCount() const
    {
        return m_ElementFeatures < CSwapSimilarMGElement::kMaxFeatures ? m_ElementFeatures
                                                                         : CSwapSimilarMGElement::kMaxFeatures;
    }
    const vec2& GetTileSize() const { return m_TileSize; }
    float GetMaxDistance() const { return m_MaxDistance; }
    bool IsDragAllowed() const { return m_DragAllowed; }
    bool UsesAllHighlights() const { return m_UseAllHighlights; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    bool IsRandomized() const { return m_Randomized; }
    void SetFeatureCount(uint32_t count) { m_ElementFeatures = count; }
    void SetTileSize(const vec2& size) { m_TileSize = size; }
    // Columns come first, then rows; both are unsigned, so a mixed-up order still compiles.
    // m_BuiltColumns and m_BuiltRows are not changed here.
    void SetBoard(uint32_t columns, uint32_t rows) { m_BoardColumns = columns, m_BoardRows = rows; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    void SetShuffleSteps(uint32_t steps) { m_ShuffleSteps = steps; }
    void SetAnimation(bool animate, float speed) { m_AnimateMove = animate, m_MoveSpeed = speed; }
    void SetRandomizeOnReset(bool randomize) { m_RandomizeOnReset = randomize; }
    void SetHighlightOptions(bool all, bool widget) { m_UseAllHighlights = all, m_UseWidgetHighlighter = widget; }
    void SetEffectTemplates(const std::shared_ptr<CHierarchyObject2D>& selected,
                            const std::shared_ptr<CHierarchyObject2D>& similar);
    void SetSounds(const std::string& select, const std::string& swap) { m_SelectSound = select, m_SwapSound = swap; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void InitializeGame() override;
    // The empty override replaces the base class's StartGame, so this step does nothing for this
    // game.
    void StartGame() override {}
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

private:
    // The reflected forms, which scenario and flight triggers call with their call information.
    void BeforeSwapEnded(const SEventCallInfo&) { OnBeforeSwapAnimEnd(); }
    void SwapFlightEnded(const SEventCallInfo&) { OnSwapElementsAnimEnd(); }
    void AfterSwapEnded(const SEventCallInfo&) { OnAfterSwapAnimEnd(); }
    void BeginSwap();
    void StartSwapAnimation();
    void StartAfterSwap();
    void SetAllInput(bool on);
    void PlaySound(const std::string& name);

    uint32_t m_ElementFeatures = 1;
    vec2 m_TileSize{50.0f, 50.0f};
    uint32_t m_BoardColumns = 3;
    uint32_t m_BoardRows = 3;
    float m_MaxDistance = 1.0f;
    uint32_t m_ShuffleSteps = 100;
    bool m_AnimateMove = true;
    float m_MoveSpeed = 200.0f;
    bool m_DragAllowed = true;
    bool m_UseAllHighlights = true;
    bool m_UseWidgetHighlighter = false;
    bool m_RandomizeOnReset = true;
    reference_ptr<CHierarchyObject2D> m_SelectedFX;
    reference_ptr<CHierarchyObject2D> m_IsSimilarFX;
    std::string m_SelectSound;
    std::string m_SwapSound;
    bool m_Randomized = false;

    std::vector<std::shared_ptr<CSwapSimilarMGElement>> m_Elements;
    std::shared_ptr<CSwapSimilarMGElement> m_Selected;
    // The size of the board as built, kept apart from the wished size in m_BoardRows and
    // m_BoardColumns. It starts at 0 by 0 while the wish starts at 3 by 3, so the two differ until
    // something is built.
    uint32_t m_BuiltRows = 0;
    uint32_t m_BuiltColumns = 0;
    // Shared pointers keep both tiles alive through a swap even if m_Elements changes meanwhile.
    // They also drive IsSwapping, so a path that ends a swap without resetting both would leave
    // the board reported as swapping.
    std::shared_ptr<CSwapSimilarMGElement> m_First;
    std::shared_ptr<CSwapSimilarMGElement> m_Second;
};
} // namespace Tovra
