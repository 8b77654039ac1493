#pragma once
// The lamps: a light-up board of tiles. The player takes lanterns out of their compartments and stands them
// on tiles; a lantern lights its tile and, along its row and column, every tile up to the first wall. Every
// tile that is no wall lit solves it. A skip lifts the lanterns that stand off the solution, flies them
// onto the free solution tiles and finishes once they have landed.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CLampsMinigame;
class CScenario;

// A light overlay, shown while a lantern lights it; a disabled tile is a wall.
class CLampsTile : public CPanel
{
    TV_RTTI_CLASS(CLampsTile, CPanel)

public:
    bool IsDisabled() const { return m_IsDisabled; }
    void SetDisabled(bool disabled) { m_IsDisabled = disabled; }
    bool IsOccupied() const { return m_IsOccupied; }
    void SetOccupied(bool occupied) { m_IsOccupied = occupied; }
    bool IsSolution() const { return m_IsSolution; }
    void SetSolution(bool solution) { m_IsSolution = solution; }
    bool IsInitiallyOccupied() const { return m_IsInitiallyOccupied; }
    void SetInitiallyOccupied(bool occupied) { m_IsInitiallyOccupied = occupied; }
    int32_t GetLightCount() const { return m_LightCount; }
    void AddLight(int32_t delta) { m_LightCount += delta; }

private:
    bool m_IsDisabled = false;
    bool m_IsOccupied = false;
    bool m_IsSolution = false;
    bool m_IsInitiallyOccupied = false;
    int32_t m_LightCount = 0;
};

class CLampsLantern : public CMinigameObject
{
    TV_RTTI_CLASS(CLampsLantern, CMinigameObject)

public:
    std::shared_ptr<CLampsMinigame> GetMinigame();
    void SetMinigame(const std::shared_ptr<CLampsMinigame>& minigame) { m_Minigame = minigame; }
    void SetHomePosition(float x, float y) { m_HomePosition = vec2{x, y}; }
    const vec2& GetHomePosition() const { return m_HomePosition; }

    // "Light On" played (after "Light Off" stopped) or the other way round; silent while the minigame does
    // not run or restores a saved game.
    void SetLight(bool on);
    // Stands on the cell at that place (in the lanterns' frame) and lights up; the cell it stood on before.
    std::pair<int32_t, int32_t> PlaceOnMap(const vec2& position, int32_t col, int32_t row);
    // Back at its home place in its compartment, dark and transparent.
    void ReturnToCompartment();

    bool IsOnMap() const { return m_OnMap; }
    int32_t GetCol() const { return m_ArrX; }
    int32_t GetRow() const { return m_ArrY; }
    void SetLightScenarios(const std::shared_ptr<CScenario>& on, const std::shared_ptr<CScenario>& off);

    // A transparent lantern over its compartment still takes the player's gestures.
    bool IsShownWithTexture() const override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;

private:
    reference_ptr<CScenario> m_LightOff;
    reference_ptr<CScenario> m_LightOn;
    vec2 m_HomePosition{0.0f, 0.0f};
    int32_t m_ArrX = 0;
    int32_t m_ArrY = 0;
    bool m_OnMap = false;
    std::weak_ptr<CLampsMinigame> m_Minigame;
};

class CLampsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CLampsMinigame, CBaseMinigame)

public:
    using SRows = std::vector<std::vector<std::shared_ptr<CLampsTile>>>;
    // Two tiles whose y differ by less than this share a row.
    static constexpr float kRowTolerance = 20.0f;

    // The light of a lantern on that cell added or taken away: its tile and the four rays up to a wall.
    virtual void ApplyLantern(int32_t col, int32_t row, bool on);
    bool IsSolved() const;
    bool IsRestoring() const { return m_Restoring; }

    virtual void PickLantern(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void LiftLantern(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void DropLantern(const std::shared_ptr<CLampsLantern>& lantern, bool cancel);
    void ReleaseLantern(const std::shared_ptr<CLampsLantern>& lantern) { DropLantern(lantern, false); }
    int32_t FindCompartmentIndex(const CLampsLantern& lantern) const;
    virtual std::shared_ptr<CLampsLantern> CreateLantern(int32_t index, int32_t col, int32_t row);

    void OnLanternDragStart(const std::shared_ptr<CLampsLantern>& lantern);
    void OnLanternDragEnd();
    void OnLanternDragCancel();
    void OnLanternGrabStart(const std::shared_ptr<CLampsLantern>& lantern) { OnLanternDragStart(lantern); }
    void OnLanternGrabEnd() { OnLanternDragEnd(); }
    void OnLanternGrabCancel() { OnLanternDragCancel(); }

    // The cell of a lantern by its place; false when it lies off the board.
    bool CellOf(const CLampsLantern& lantern, int32_t& col, int32_t& row) const;
    std::shared_ptr<CLampsTile> TileAt(int32_t col, int32_t row) const;
    vec2 CellPosition(int32_t col, int32_t row) const;
    static void BuildGrid(SRows& rows, const std::shared_ptr<CHierarchyObject>& container, bool absolute);
    static std::vector<std::shared_ptr<CLampsTile>>& FindOrAddRow(const CLampsTile& tile, SRows& rows,
                                                                  bool absolute);

    const SRows& GetBoard() const { return m_Board; }
    const std::vector<std::shared_ptr<CLampsLantern>>& GetLanterns() const { return m_Lanterns; }
    const std::vector<std::shared_ptr<CWidget>>& GetCompartments() const { return m_Compartments; }
    size_t GetLanternCount() const { return m_LanternCount; }
    std::shared_ptr<CLampsLantern> GetDraggedLantern() const { return m_DraggedLantern.lock(); }
    void SetContainers(const std::shared_ptr<CHierarchyObject>& tiles, const std::shared_ptr<CHierarchyObject>& lanterns,
                       const std::shared_ptr<CHierarchyObject>& lanternTemplate,
                       const std::shared_ptr<CHierarchyObject>& compartments);
    void SetTileSize(uint32_t width, uint32_t height)
    {
        m_TileWidth = width;
        m_TileHeight = height;
    }
    void SetSolveDuration(float seconds) { m_SolveDuration = seconds; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void Destroy() override;

private:
    bool HasContainers() const;
    void SetUpBoard();
    void RestoreBoard();
    void Solve();
    void SanitizeSolveDuration();
    void CollectPieces();

    reference_ptr<CHierarchyObject> m_TilesParent;
    reference_ptr<CHierarchyObject> m_LanternsParent;
    reference_ptr<CHierarchyObject> m_LanternsTemplate;
    reference_ptr<CHierarchyObject> m_LanternCompartment;
    uint32_t m_TileWidth = 64;
    uint32_t m_TileHeight = 64;
    float m_SolveDuration = 1.0f;
    std::vector<reference_ptr<CHierarchyObject2D>> m_Temp1;
    std::vector<reference_ptr<CHierarchyObject2D>> m_Temp2;

    SRows m_Board;
    std::vector<std::shared_ptr<CLampsLantern>> m_Lanterns;
    std::vector<std::shared_ptr<CWidget>> m_Compartments;
    // Slot by slot: the compartment (empty for a lantern that started on the board) and the lantern.
    std::vector<std::pair<NILO_GUID, NILO_GUID>> m_LanternTable;
    size_t m_LanternCount = 0;
    float m_SolveTimer = 0.0f;
    float m_FinishTimer = 0.0f;
    bool m_Solved = false;
    bool m_Dragging = false;
    bool m_Restoring = false;
    std::weak_ptr<CLampsLantern> m_DraggedLantern;
};
} // namespace Tovra
