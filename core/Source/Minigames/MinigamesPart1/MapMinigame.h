#pragma once
// The map walk: the minigame's picture cut into a grid of cells, a marker on one of them and a list of
// destination cells to visit in order. A click on one of the four cells beside the marker walks it there and
// leaves a footprint; towards each destination the player has exactly the steps of the shortest orthogonal
// way. Spent before arriving, the marker walks back over its footprints to where the leg began and the
// budget is set again. Reaching a destination keeps the leg's footprints; the last one finishes the game.
//
// The minigame takes the clicks itself (the map is one picture, not pieces). Its play state is in saved
// fields, so a game saved mid-leg resumes there; the tiles and footprints are drawables made on load.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class IGfxObject2D;
class CWidget;

class CMapMGDestination : public CHierarchyObject
{
    TV_RTTI_CLASS(CMapMGDestination, CHierarchyObject)

public:
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    void SetCell(int32_t x, int32_t y)
    {
        m_X = x;
        m_Y = y;
    }

private:
    int32_t m_X = 0;
    int32_t m_Y = 0;
};

class CMapMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMapMinigame, CBaseMinigame)

public:
    static constexpr size_t kFootprintBatch = 100;
    static constexpr size_t kMoveTiles = 4;
    static constexpr int32_t kFastForwardSteps = 1000;
    static constexpr float kFastForwardFrame = 10000.0f;
    static constexpr float kPi = 3.1415927f;
    static constexpr const char* kFinishWarning = "FinishGame";
    static constexpr const char* kForeignDestinationWarning = "Map %s: a destination entry of class %s is left out";

    // ---- The grid
    void UpdateCellSize();
    void CollectDestinations();
    vec2 GetCellCenter(const vec2& cell) const;
    static int32_t CountSteps(const vec2& a, const vec2& b);
    // dx, dy: the current cell minus the one stepped to.
    static float GetFootRotation(float dx, float dy);
    // The footprint's transform: the unit image centred, turned, scaled to the cell and put on its centre.
    static matrix4 FootprintTransform(const vec2& cell, float rotation, float cellWidth, float cellHeight);
    void ShowMoveTiles(bool visible);
    void ShowMoveTile(bool visible, int32_t column, int32_t row, size_t tile);
    // The walk of one frame.
    void StepPlayer(float frameTime);
    void PlacePlayer();
    // The cell a point (absolute) falls in, kept inside the grid; false for a point that is no number.
    bool CellAt(const vec2& point, int32_t& column, int32_t& row);

    float GetCellWidth() const { return m_CellWidth; }
    float GetCellHeight() const { return m_CellHeight; }
    int32_t GetStepsLeft() const { return m_StepsLeft; }
    const vec2& GetCurPos() const { return m_CurPos; }
    const vec2& GetCurDest() const { return m_CurDest; }
    const vec2& GetPlayerPos() const { return m_PlayerPos; }
    const std::vector<vec2>& GetLastSteps() const { return m_LastSteps; }
    const std::vector<vec2>& GetGoodSteps() const { return m_GoodSteps; }
    const std::vector<float>& GetFootRot() const { return m_FootRot; }
    bool IsMoving() const { return m_Moving; }
    bool IsReturning() const { return m_Returning; }
    int32_t GetDestNum() const { return m_DestNum; }
    size_t GetDestinationCount() const { return m_Destinations.size(); }
    int32_t GetFieldsCountX() const { return m_FieldsCountX; }
    int32_t GetFieldsCountY() const { return m_FieldsCountY; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetMoveTiles() const { return m_MoveTiles; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetFootprints() const { return m_Footprints; }
    int32_t GetTileRenderOrder() const { return m_TileRenderOrder; }

    void SetFieldsCount(int32_t x, int32_t y);
    void SetStartPosition(const vec2& cell) { m_StartPosition = cell; }
    void SetPlayerPanel(const std::shared_ptr<CWidget>& panel);
    void SetMoveSpeed(float speed) { m_MoveSpeed = speed; }
    void SetTextures(const std::string& moveTile, const std::string& trail);
    // A destination child of the minigame, appended to "Destinations".
    std::shared_ptr<CMapMGDestination> AddDestination(const std::string& name, int32_t x, int32_t y);

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfx(bool unused = false) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;
    // The map is clicked itself.
    void SetDefaultNoInput() override;

private:
    bool CanPlay() const;
    bool InEditor() const;
    void MakeDrawables();
    void ApplyDrawOrders();
    void PlaceFootprints();
    void DrawEditorOverlay();
    void Arrive();
    // Saved cells and points into the grid and the picture: a damaged one would walk the marker off to no
    // number or far away.
    void SanitizeState();

    int32_t m_FieldsCountX = 10;
    int32_t m_FieldsCountY = 10;
    vec2 m_StartPosition{0.0f, 0.0f};
    reference_ptr<CWidget> m_PlayerPanel;
    float m_MoveSpeed = 400.0f;
    std::string m_MoveTileTex;
    std::string m_TrailTex;
    uint32_t m_TrailAlphaMode = 1;
    uint32_t m_MoveAlphaMode = 1;
    int32_t m_StepsLeft = 0;
    vec2 m_CurPos{0.0f, 0.0f};
    vec2 m_CurDest{0.0f, 0.0f};
    std::vector<vec2> m_LastSteps;
    std::vector<vec2> m_GoodSteps;
    bool m_Moving = false;
    bool m_Returning = false;
    int32_t m_DestNum = 0;
    vec2 m_MoveDest{0.0f, 0.0f};
    vec2 m_LastPos{0.0f, 0.0f};
    std::vector<float> m_FootRot;
    vec2 m_PlayerPos{0.0f, 0.0f};

    std::vector<std::shared_ptr<IGfxObject2D>> m_MoveTiles;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Footprints;
    std::vector<std::weak_ptr<CMapMGDestination>> m_Destinations;
    float m_CellWidth = 1.0f;
    float m_CellHeight = 1.0f;
    int32_t m_TileRenderOrder = 0;
};
} // namespace Tovra
