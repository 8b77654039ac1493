/*
 * Splits the cable board into a minigame that holds the cell table and the list of cables, cable
 * objects that tie two connectors to one cord, and connectors that receive the player's input.
 * These objects refer to one another mostly through reference_ptr members that the getters resolve
 * with lock(), so a result has to be tested for null before use. Of the references among them, the
 * minigame's cable list is the one held by shared_ptr. The small action class at the end stands
 * apart from this and merely stores which minigame and cable it names.
 */
#pragma once
#include "core/Source/Minigames/Cables/CablesShared.h"
// The first cable minigame: a grid of cells, each showing a symbol, and cables of two symbols each whose two
// connectors the player moves from cell to cell by drags and grabs; a cable is correct when its connectors
// sit on the cells of its two symbols, and the game ends when every cable is. The first load shuffles the
// symbols over the cells and spreads the connectors over free cells; the built board is saved with the
// scene, so a restored game is not set up again. A connector dropped on another one swaps the two, unless
// "Lock Correct" holds that one's correct cable.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CCableLink;
class CCablesMinigame;
class CParticleEffect2D;
class CPhysicsCableObject;
class IGfxCustom2D;

struct SCableCell
{
    // Both coordinates must match for equality, so (2, 3) equals (2, 3) but not (3, 2). A default
    // cell is (0, 0) and compares equal to one set to (0, 0), so it cannot serve as a mark for "no
    // cell".
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SCableCell& other) const { return x == other.x && y == other.y; }
};

// One end of a cable. The getters for its partner, its cable and its board resolve the reference
// anew at each call; a shared_ptr kept from one of them keeps that object alive, so take it, use
// it and let it go.
class CCableConnector : public CPanel
{
    TV_RTTI_CLASS(CCableConnector, CPanel)

public:
    static constexpr const char* kTexture = "_whitetex.png";
    static constexpr const char* kPlugTexture = "pm_cord.png";

    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void UpdateGfxColor() override;
    // Drag and grab are separate gestures, each with its own start, end and cancel. A change to
    // how a connector is lifted or put down has to hold on all six paths, or the two ways of
    // moving it drift apart.
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    bool BlocksFastGrab() const override;
    // A connector going away while hovered or held takes its cursor request along.
    void Destroy() override;

    // Color, partner and cable arrive together because the class has no separate setter for any of
    // them. Each connector keeps its own partner reference, so both ends of a cable need this
    // call, each with the other one as the partner.
    virtual void SetupLink(const color& cableColor, const std::shared_ptr<CCableConnector>& lined,
                           const std::shared_ptr<CCableLink>& link);
    virtual bool IsCorrectlyPlaced() const;
    // Stores the flag and nothing else: neither the cursor nor the look of the connector is
    // refreshed here.
    virtual void SetLocked(bool locked) { m_Locked = locked; }
    virtual void UpdateHoverCursor();
    virtual std::shared_ptr<CCableLink> GetLink() const { return m_Link.lock(); }
    virtual std::shared_ptr<CCableConnector> GetLinedConnector() const { return m_LinedConnector.lock(); }
    virtual void ShowCorrectMarker();

    std::shared_ptr<CCablesMinigame> GetMinigame() const { return m_Minigame.lock(); }
    void SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame);
    SCableCell GetCell() const { return {m_ConnectorX, m_ConnectorY}; }
    void SetCell(const SCableCell& cell);
    SCableCell GetLastCell() const { return m_LastCell; }
    // Records a cell without moving the connector: GetCell() still answers the present cell
    // afterwards, and the two may differ.
    void SetLastCell(const SCableCell& cell) { m_LastCell = cell; }
    bool IsLocked() const { return m_Locked; }
    bool IsHeld() const { return m_Plug.held; }
    const color& GetCableColor() const { return m_CableColor; }
    const std::shared_ptr<IGfxCustom2D>& GetPlugDrawable() const { return m_Plug.drawable; }

private:
    // The pick-up common to a drag and a grab; false when it stopped before the lift.
    bool PickUp(bool highlight);
    void Lift();
    void Settle();
    void AfterDrop();

    int32_t m_ConnectorX = 0;
    int32_t m_ConnectorY = 0;
    reference_ptr<CCableConnector> m_LinedConnector;
    reference_ptr<CCableLink> m_Link;
    bool m_Locked = false;
    reference_ptr<CCablesMinigame> m_Minigame;
    reference_ptr<CWidget> m_CorrectPositionWidget;

    SCableCell m_LastCell;
    // Starts with zero alpha, so a connector that was given no color yet has a fully transparent
    // one, while a cable's own color starts as opaque white.
    color m_CableColor{0.0f, 0.0f, 0.0f, 0.0f};
    Cables::SPlugPart m_Plug;
};

// One cable: two symbols, the two connectors that have to reach them, and the cord drawn in
// between. The connectors, the cord and the board are references that can resolve to null, for
// instance before the setters have run.
class CCableLink : public CHierarchyObject
{
    TV_RTTI_CLASS(CCableLink, CHierarchyObject)

public:
    void Update(float frameTime) override;
    virtual void UpdateCord();

    // Not const, unlike IsLinkOk(), which returns the stored m_LinkOk and computes nothing. An
    // answer from IsLinkOk() is therefore only as fresh as the last write to that flag.
    bool IsConnectionOk();
    void ShowCable(bool show);
    void ResolveTargetCells();
    void RaiseConnectors();
    std::shared_ptr<CPhysicsCableObject> GetCord() const { return m_Cord.lock(); }
    std::shared_ptr<CCableConnector> GetConnectorA() const { return m_ConnectorA.lock(); }
    std::shared_ptr<CCableConnector> GetConnectorB() const { return m_ConnectorB.lock(); }
    void SetConnectors(const std::shared_ptr<CCableConnector>& a, const std::shared_ptr<CCableConnector>& b);
    void SetCord(const std::shared_ptr<CPhysicsCableObject>& cord);
    void SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame);
    std::shared_ptr<CCablesMinigame> GetMinigame() const { return m_Minigame.lock(); }
    const color& GetCableColor() const { return m_CableColor; }
    int32_t GetSymbol1() const { return m_Symbol1; }
    int32_t GetSymbol2() const { return m_Symbol2; }
    // Changes the two numbers only. Anything worked out earlier from the old symbols, such as
    // target cells, stays as it was until it is resolved again.
    void SetSymbols(int32_t first, int32_t second)
    {
        m_Symbol1 = first;
        m_Symbol2 = second;
    }
    bool IsInitiallyConnected() const { return m_InitiallyConnected; }
    SCableCell GetStartCell() const { return {m_StartX, m_StartY}; }
    SCableCell GetEndCell() const { return {m_EndX, m_EndY}; }
    bool IsLinkOk() const { return m_LinkOk; }

private:
    color m_CableColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Symbol1 = 0;
    int32_t m_Symbol2 = 0;
    bool m_InitiallyConnected = false;
    int32_t m_StartX = 0;
    int32_t m_StartY = 0;
    // The default end (1, 1) differs from the default start (0, 0), so an unedited cable does not
    // name one cell for both of its connectors. Index 1 exists from a count of 2 upward, which is
    // what kMinCount demands.
    int32_t m_EndX = 1;
    int32_t m_EndY = 1;
    bool m_LinkOk = false;
    reference_ptr<CCableConnector> m_ConnectorA;
    reference_ptr<CCableConnector> m_ConnectorB;
    reference_ptr<CCablesMinigame> m_Minigame;
    reference_ptr<CPhysicsCableObject> m_Cord;
};

class CCablesMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCablesMinigame, CBaseMinigame)

public:
    // Bounds for the stored grid counts and image sizes. With 20 as the largest count in each
    // direction a board has at most 20 * 20 = 400 cells, and with 2 as the smallest it has at
    // least 4.
    static constexpr int32_t kMinCount = 2;
    static constexpr int32_t kMaxCount = 20;
    static constexpr int32_t kMinImageSize = 10;
    static constexpr int32_t kMaxImageSize = 1024;
    static constexpr const char* kConnectorsRoot = "CONNECTORS_ROOT";

    CCablesMinigame();

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text) override;
    void EnterLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override {}

    // A released connector goes into the cell under it; answers the connector it swapped out, if any.
    virtual std::shared_ptr<CCableConnector> Reconnect(const std::shared_ptr<CCableConnector>& connector,
                                                       bool allowSwap);
    virtual void OnConnectorPlaced(const std::shared_ptr<CCableConnector>& connector);

    std::shared_ptr<CCableConnector> ForceCreateNewConnector(int32_t cell,
                                                             const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CCableConnector> CreateConnectorInRandomCell(const SCableCell& start, const SCableCell& end,
                                                                 const std::shared_ptr<CHierarchyObject>& parent);
    void CreateCord(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CHierarchyObject>& parent);
    void ShuffleSymbolTextures();
    void CreateSymbolPanels();
    bool FindSymbolCell(int32_t symbol, SCableCell& cell) const;
    bool MoveConnectorToCell(const std::shared_ptr<CCableConnector>& connector, int32_t x, int32_t y);
    std::shared_ptr<CCableConnector> MoveConnectorDisplacing(const std::shared_ptr<CCableConnector>& connector,
                                                             int32_t x, int32_t y);
    void ReturnCableToLastPos(const std::shared_ptr<CCableConnector>& connector);
    void CheckForEnd();
    void UpdateUpperSymbols();
    std::string GetSymbolTexture(int32_t x, int32_t y) const;
    // The event name is a plain string, so the compiler does not notice when it stops matching the
    // name the actions are stored under. The same holds for the drop event.
    void NotifyCablePicked() { FireActions("OnCablePick"); }
    void NotifyCableDropped() { FireActions("OnCableDrop"); }
    // Takes a reference instead of a shared_ptr, so a caller that starts from a lock() result must
    // test it before dereferencing.
    void PlaceConnector(CCableConnector& connector, int32_t x, int32_t y);

    // The grid, after its counts are brought into range.
    int32_t GetColumns() const { return m_VerticalCount; }
    // Rows are the horizontal count and columns the vertical one: with m_HorizontalCount 3 and
    // m_VerticalCount 5 the grid has 3 rows and 5 columns. Going through these two getters avoids
    // mixing them up.
    int32_t GetRows() const { return m_HorizontalCount; }
    float GetCellWidth() const;
    float GetCellHeight() const;
    const std::vector<std::shared_ptr<CCableLink>>& GetLinks() const { return m_LinkObjects; }
    // Takes one flat index into the cell table, not an x and y pair.
    std::shared_ptr<CCableConnector> GetConnectorAt(int32_t cell) const;
    size_t GetMatrixSize() const { return m_ConnectedMatrix.size(); }
    // The list is taken by value and moved in, so a caller can hand over a temporary without a
    // copy. Only the list is replaced; panels that already exist and the stored texture order are
    // not touched here.
    void SetSymbolsTextures(std::vector<std::string> textures) { m_SymbolsTextures = std::move(textures); }
    void SetDisplayedSymbols(std::vector<std::string> textures) { m_DisplayedSymbols = std::move(textures); }
    const std::vector<std::string>& GetTexturesOrder() const { return m_TexturesOrder; }
    const std::vector<std::string>& GetDisplayedSymbols() const { return m_DisplayedSymbols; }
    std::vector<std::shared_ptr<CPanel>> GetUpperSymbols() const;
    std::vector<std::shared_ptr<CPanel>> GetSymbolPanels() const;
    bool IsLockCorrect() const { return m_LockCorrect; }
    bool IsTouchGrabAllowed() const { return m_AllowTouchGrab; }
    bool IsFastGrabAllowed() const { return m_AllowFastGrab; }
    int32_t GetLockedConnectorCursor() const { return m_LockedConnectorCursor; }
    int32_t GetMissingCablesCount() const { return m_MissingCablesCount; }
    bool NeedsInit() const { return m_NeedInit; }

    bool m_DroppedOutside = false;

private:
    // Stored counts and sizes brought into range, so that a board never edited has a grid.
    void SanitizeGrid();
    void SetUp();
    void LightCordIfCorrect(const std::shared_ptr<CCableConnector>& connector);

    // Both counts start at 0, below kMinCount, so they cannot be used for cell sizes or indices
    // until SanitizeGrid() has raised them. The image sizes below start at 10, which is already
    // the lowest permitted value.
    int32_t m_HorizontalCount = 0;
    int32_t m_VerticalCount = 0;
    int32_t m_ImagesWidth = 10;
    int32_t m_ImagesHeight = 10;
    vec2 m_ImagesShift{0.0f, 0.0f};
    std::vector<reference_ptr<CWidget>> m_SymbolsPositionMarkers;
    vec2 m_ConnectorsShift{0.0f, 0.0f};
    std::vector<std::string> m_SymbolsTextures;
    std::vector<std::string> m_DisplayedSymbols;
    reference_ptr<CCableConnector> m_ReferenceConnector;
    std::string m_CordTexture;
    std::string m_CordAdditiveTexture;
    float m_CordWidth = 20.0f;
    int32_t m_MissingCablesCount = 0;
    bool m_LockCorrect = false;
    float m_MinCordFade = 0.0f;
    float m_MaxCordFade = 1.0f;
    float m_CordFadeFrequency = 6.2831855f;
    bool m_AllowTouchGrab = false;
    int32_t m_LockedConnectorCursor = 34;
    int32_t m_CordObjectWidth = 600;
    // This default and the next three lie inside the ranges CCableCord clamps to: 4 to 500 nodes,
    // 3 to 50 iterations, 1 to 4 levels and a force of 2 to 2500. The 3 iterations sit on the
    // lower bound, so a smaller number gives a cord no fewer passes.
    int32_t m_JointsCount = 20;
    int32_t m_Iterations = 3;
    int32_t m_CorrectLevels = 3;
    float m_Force = 20.0f;
    bool m_UseNewPhysics = false;
    bool m_AllowFastGrab = false;
    reference_ptr<CParticleEffect2D> m_CorrectConnectorFX;
    bool m_NeedInit = true;
    // A flat table of connectors by cell. Each connector also records its cell in its own two
    // coordinates, so a move has to bring both records up to date or they contradict each other.
    std::vector<reference_ptr<CCableConnector>> m_ConnectedMatrix;
    std::vector<std::string> m_TexturesOrder;
    std::vector<reference_ptr<CPanel>> m_Symbols;
    std::vector<reference_ptr<CPanel>> m_UpperSymbols;

    // Shared pointers, so a cable lives at least as long as it is in this list. The way back from
    // a cable to the board is a reference_ptr; a shared_ptr there would form a cycle in which each
    // keeps the other alive.
    std::vector<std::shared_ptr<CCableLink>> m_LinkObjects;
    bool m_SettlePending = true;
};

// Names a minigame and one of its cables; firing it changes nothing and succeeds.
class CInsertCableAction : public CActionLogic
{
    TV_RTTI_CLASS(CInsertCableAction, CActionLogic)

public:
    // Answers true whatever the fields hold, so an action without a minigame counts as progression
    // as well.
    bool IsGameProgressionAction() override { return true; }
    int32_t GetLinkNumber() const { return m_LinkNumber; }

protected:
    bool DoFireAction() override { return true; }

private:
    reference_ptr<CCablesMinigame> m_Minigame;
    int32_t m_LinkNumber = 0;
};
} // namespace Tovra
