#pragma once
// The match-many board, played in place of a hidden-object scene's search: a grid of tiles filled with gems,
// where a click on a gem in a connected group of three or more of its kind destroys the group (and hits the
// obstacles touching it), and the tiles refill from above, straight down first, sliding in diagonally only
// where the tile below the source cannot take the gem, new gems dropping in over the top of each column. The
// board waits, paused, behind its scene until the scene shows it; when the scene's items are all found it
// plays its win and hands the end back to the scene. The grid is built from where the tiles stand each time
// the game starts and after a saved game loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/MatchMany/MatchManyGrid.h"
#include "core/Source/Minigames/MinigamesPart1/CHOMinigame.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CHOItemBase;
class CMMGem;
class CMMGhost;
class CMMHOItemGenerator;
class CMMObject;
class CMMPowerExplosion;
class CMMTile;
class CPhysicsObject2D;
class CScenario;
class CWidget;

using MatchManyGrid = TMatchManyGrid<CMMTile>;

class CMatchManyMinigame : public CHOMinigame
{
    TV_RTTI_CLASS(CMatchManyMinigame, CHOMinigame)

public:
    static constexpr float kGridTolerance = 10.0f;
    // The delay per unit of distance from the clicked gem: 0.25 s per 100 units.
    static constexpr float kDestroyDelayPerUnit = 0.0025f;
    // The most tiles one generation makes: a board of 200 x 200 is far past any screen.
    static constexpr int32_t kMaxGeneratedTiles = 40000;

    CMatchManyMinigame();
    ~CMatchManyMinigame() override;

    // ---- The scene's slots, under the hidden-object base's names
    bool IsSuspended() const override { return IsBusy(); }
    bool CanEndReplacement() const override { return IsPausedOrDone(); }
    void WinGame() override { OnAllItemsFound(); }
    void SetPaused(bool paused) override;
    bool IsBusy() const override;
    bool IsPausedOrDone() const { return m_IsPaused || m_Done; }
    void OnAllItemsFound();
    bool IsInteractive() const override { return m_IsGameActive; }
    virtual bool IsGameActive() const { return m_IsGameActive; }
    bool IsBoardPaused() const { return m_IsPaused; }
    bool IsDone() const { return m_Done; }
    bool IsWinPendingOnBoard() const { return m_WinPending; }
    bool ShowHint() override;
    bool IsHintScreenVisible() const;
    bool IsWinScenarioPlaying() const;

    // ---- Life
    void StartGame() override;
    // The board has no skip of its own: the scene's items are its goal.
    void SkipGame() override {}
    void FinishGame() override;
    virtual void SetUpGame();
    virtual void ClearBoard();

    // ---- The grid and the board's objects
    const MatchManyGrid& GetGrid() const { return m_Grid; }
    const std::vector<std::shared_ptr<CMMTile>>& GetHOGenerationPoints() const { return m_HOGenerationPoints; }
    const std::vector<std::shared_ptr<CMMGem>>& GetGemTemplates() const { return m_GemTemplates; }
    std::shared_ptr<CHierarchyObject> GetGarbage() const;
    // The tile's cell: the cell it was last found in when that still holds it, else a search of the grid.
    SMatchManyCell FindCell(const CMMTile* tile) const;
    std::shared_ptr<CMMTile> GetTileAt(int32_t column, int32_t row) const;
    float GetDestroySoundInterval() const { return m_DestroySoundInterval; }
    float GetMinigameDestroyTime() const { return m_MinigameDestroyTime; }
    bool AreBarricadesDisabled() const { return m_DisableBarricades; }
    bool DoBarricadesRegenerate() const { return m_BarricadesRegeneration; }
    int32_t GetMaxHOPickItems() const { return m_MaxHOPickItems; }

    // ---- Play
    // The connected objects of the kind from the object's cell, plus the obstacles and items touching them,
    // appended to the group in flood order (up, left, down, right, depth first).
    void FindGroup(std::vector<std::shared_ptr<CMMObject>>& group, const std::shared_ptr<CMMObject>& object,
                   int32_t column, int32_t row, const NILO_GUID& kind);
    std::vector<std::shared_ptr<CMMObject>> GetGroupOf(const std::shared_ptr<CMMObject>& object);
    void OnGemClicked(const std::shared_ptr<CMMGem>& gem);
    std::shared_ptr<CMMObject> SupplyGem(const std::shared_ptr<CMMTile>& tile);
    void OnObjectRemoved(const std::shared_ptr<CMMObject>& object);
    void PerformTransformation();
    void PlaceStartHOItems();
    void GenerateHOItem();
    void PlaceHOItem();
    void DestroyAllObjects(float duration);
    void RefreshGemHighlights();
    void SetLastFoundItem(const std::shared_ptr<CHOItemBase>& item);
    void SetPickedItemTile(const std::shared_ptr<CMMTile>& tile);
    void GenerateTiles();
    float GetDestroySoundTimer() const { return m_DestroySoundTimer; }

    // ---- Specials: explosions, power-ups and the shake, ghosts (MatchManySpecials.cpp)
    // Destroys the objects of the shape around the centre's tile, nearer ones first (1 ms per unit of
    // distance), each through its own Destroy so that every kind reacts in its way.
    void ExplodeObjects(int32_t type, const std::shared_ptr<CMMObject>& centre, int32_t size, bool skipCentre);
    // Explodes around the object on the tile nearest to the point, the centre at once.
    void ExplodeAt(int32_t type, const vec2& point, int32_t size);
    // The absolute position of the object on the tile nearest to the point; false on a board where no tile
    // holds an object (there is nothing to be near).
    bool GetNearestObjectPosition(const vec2& point, vec2& position) const;
    void Shake(float power);
    void FindShakeBody();
    std::shared_ptr<CPhysicsObject2D> GetShakeBody() const;
    const std::vector<std::shared_ptr<CMMPowerExplosion>>& GetPowerUps() const { return m_PowerUps; }
    // Whether some power-up counts objects of this one's kind (those never feed the item generator).
    bool IsPowerUpKind(const std::shared_ptr<CMMObject>& object) const;
    void FastForwardPowerUps();
    void CreateGhosts();
    void CollectGhosts();
    std::shared_ptr<CMMGhost> LaunchGhost(const std::shared_ptr<CMMObject>& object);
    void ReturnGhost(const std::shared_ptr<CMMGhost>& ghost);
    const std::vector<reference_ptr<CMMGhost>>& GetGhostPool() const { return m_GhostPool; }
    // ---- The pick items' walls and the item generator's questions
    void BarricadeAround(const std::shared_ptr<CMMTile>& tile);
    int32_t CountHOPickItems() const;
    int32_t GetRemainingHOItemCount() const;
    bool CanAddHOPickItem() const;
    const std::shared_ptr<CMMHOItemGenerator>& GetItemGenerator() const { return m_ItemGenerator; }

    // ---- Overrides
    void Update(float frameTime) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void RebuildGrid();
    void RebuildHOGenerationPoints();
    // The first generator below the board, kept when there is none.
    void FindItemGenerator();
    void ResetItemGenerator();
    bool IsEditing() const;
    static bool IsScenarioPlaying(const reference_ptr<CScenario>& scenario);
    // The obstacles and the specials that stop a group's spread: exact classes, a derived class is no stop.
    static bool StopsGroup(const CMMObject& object);

    int32_t m_ColumnsCount = 30;
    int32_t m_RowsCount = 15;
    float m_TileSize = 25.0f;
    bool m_GenerateTiles = false;
    std::string m_GenerationTexture = "tile_template.png";
    reference_ptr<CHierarchyObject> m_GemTemplatesRoot;
    reference_ptr<CHierarchyObject> m_Garbage;
    reference_ptr<CHierarchyObject> m_Obstacles;
    reference_ptr<CMMObject> m_HOItemTemplate;
    reference_ptr<CScenario> m_HOItemCreateScenario;
    reference_ptr<CScenario> m_ActivateScenario;
    reference_ptr<CScenario> m_DeactivateScenario;
    reference_ptr<CScenario> m_WinScenario;
    bool m_DisableBarricades = false;
    bool m_BarricadesRegeneration = true;
    std::string m_GhostTexture;
    bool m_LoadedFromSave = false;
    bool m_IsPaused = false;
    float m_DestroySoundInterval = 0.1f;
    float m_MinigameDestroyTime = 3.0f;
    bool m_DestroyGemsAtEnd = false;
    reference_ptr<CWidget> m_HintScreen;
    int32_t m_MaxHOPickItems = 0;
    bool m_IsGameActive = false;

    MatchManyGrid m_Grid;
    std::vector<std::shared_ptr<CMMTile>> m_HOGenerationPoints;
    std::vector<std::shared_ptr<CMMGem>> m_GemTemplates;
    std::shared_ptr<CMMHOItemGenerator> m_ItemGenerator;
    bool m_Done = false;
    std::weak_ptr<CHOItemBase> m_LastFoundItem;
    bool m_WinPending = false;
    float m_DestroySoundTimer = 0.0f;
    bool m_ItemCreationPending = false;
    std::weak_ptr<CMMTile> m_ItemTargetTile;
    std::weak_ptr<CMMTile> m_LastItemTile;
    std::weak_ptr<CMMTile> m_LastPickedTile;

    // ---- Specials' state (MatchManySpecials.cpp)
    void CollectPowerUps();
    void FeedPowerUps(const std::shared_ptr<CMMObject>& object);
    void ResetPowerUps();
    // The object flies a ghost to its target unless the win plays.
    void SendGhostFor(const std::shared_ptr<CMMObject>& object);
    std::vector<std::shared_ptr<CMMPowerExplosion>> m_PowerUps;
    std::vector<reference_ptr<CMMGhost>> m_GhostPool;
    reference_ptr<CPhysicsObject2D> m_ShakeBody;
    // One list of targets per depth of a chain of explosions, kept between blasts: an explosive item hit by
    // a blast explodes while the outer blast still walks its own list.
    std::vector<std::vector<std::shared_ptr<CMMObject>>> m_ExplosionLists;
    size_t m_ExplosionDepth = 0;

    // The group fill's work lists, kept between fills so that a hover or a click allocates nothing.
    struct SFloodStep
    {
        int32_t column;
        int32_t row;
    };
    std::vector<SFloodStep> m_FloodStack;
    std::vector<uint8_t> m_FloodVisited;
};
} // namespace Tovra
