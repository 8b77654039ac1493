#pragma once
// Mahjong played in place of a hidden-object scene's search: face-up pieces stacked in layers, free pairs
// of matching pictures taken off. Pairs of the hidden-object types find the scene's items as they go, and
// the board ends with the scene. The board builds its pieces once from its layout text and deals the
// pictures backwards from an empty board (each pair on two places that would be free with the pairs dealt
// before it gone), so every deal can be cleared in dealing order; later loads restore the pieces' places
// from their saved fields. The piece draws its looks, glides and vanishes; the button reshuffles and
// recharges.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/MinigamesPart1/CHOMinigame.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CLabel;
class CMahjongMinigame;
class CMahjongPieceType;
class CParticleEffect2D;
class CScenario;
class IGfxObject2D;
class IGfxImage2D;

class CMahjongPiece : public CPanel
{
    TV_RTTI_CLASS(CMahjongPiece, CPanel)

public:
    enum EState : int32_t
    {
        kIdle = 0,
        kMoving = 1,
        kVanishing = 2,
    };
    static constexpr float kMoveDuration = 1.0f;
    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kVanishedScale = 0.6f;

    CMahjongPiece();
    ~CMahjongPiece() override;

    std::shared_ptr<CMahjongMinigame> GetMinigame() const;

    // ---- Place and marks
    int32_t GetBoardLayer() const { return m_BoardLayer; }
    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }
    void SetPlace(int32_t layer, int32_t column, int32_t row);
    void SetNewPlace(int32_t layer, int32_t column, int32_t row);
    int32_t GetNewLayer() const { return m_NewLayer; }
    int32_t GetNewColumn() const { return m_NewColumn; }
    int32_t GetNewRow() const { return m_NewRow; }
    EState GetState() const { return m_State; }
    // Collected and gone from sight: hidden, or faded out.
    bool IsGone() const { return !IsVisibleLocal() || m_Color.a == 0.0f; }
    bool IsHOPicker() const { return m_HOPicker; }
    void SetHOPicker(bool picker) { m_HOPicker = picker; }
    bool IsLocked() const { return m_Locked; }
    std::shared_ptr<CPanel> GetLockPanel() const;
    bool IsSelected() const { return m_Selected; }
    void SetSelected(bool selected);
    bool IsHovered() const { return m_Hovered; }
    bool IsAssigned() const { return m_Assigned; }
    void SetAssigned(bool assigned);
    // The piece's marks as the board's cell states hold them (CMahjongMinigame::ECellFlag).
    uint8_t GetCellFlags() const;
    // The board whose grid holds the piece, and the cell (-1: none); the board links and unlinks it (the
    // link lasts while the piece is in that cell, so neither outlives the other's knowledge of it).
    void LinkCell(CMahjongMinigame* board, int32_t cell);
    int32_t GetLinkedCell() const { return m_LinkedCell; }
    CMahjongMinigame* GetLinkedBoard() const { return m_LinkedBoard; }
    float GetMotionDuration() const { return m_MotionDuration; }
    // The board's number of the picture (its match key) in the board's table of that stamp; -1 until the
    // board asks, after a change of picture, or for another table.
    int32_t GetMatchTexture(uint32_t stamp) const { return m_MatchStamp == stamp ? m_MatchTexture : -1; }
    void SetMatchTexture(int32_t id, uint32_t stamp)
    {
        m_MatchTexture = id;
        m_MatchStamp = stamp;
    }

    // ---- Play
    void StartMove();
    void Collect(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CParticleEffect2D>& effect);
    void SetLocked(bool locked, const std::string& lockTexture, const std::shared_ptr<CParticleEffect2D>& effect);

    // ---- Looks
    virtual void ShowSelected();
    virtual void ShowUnselected();
    void StartHover();
    void EndHover();
    void RefreshLook();
    // The look by the rules, for a board that asks it of many pieces at once.
    void RefreshLook(const CMahjongMinigame& board);
    void RefreshLook(const CMahjongMinigame& board, bool free);
    // The additive copy goes; it is made again, with the piece's picture, at its next use.
    void DropOverlay();
    IGfxImage2D* GetOverlay() const { return m_OverlayImage; }

    // ---- Overrides
    void SetTexture(const std::string& name) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfxColor() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void Destroy() override;

private:
    IGfxImage2D* EnsureOverlay();
    // The colour set only when it differs (the refresh of a whole board asks it of every piece).
    void SetLookColor(const color& value)
    {
        if (!(m_Color == value))
            SetColor(value);
    }
    void SetOverlayColor(const color& value);
    // Tells the board that holds the piece its marks changed.
    void NoteCellState();
    // Tells the board that holds the piece that the look it last gave it no longer stands (a colour, the
    // overlay, the hover or the selection changed).
    void ForgetLook();
    bool UsesAdditiveSelection() const;
    float AdditiveIntensity() const;
    static float RandomUnit();

    // Saved.
    int32_t m_Column = -1;
    int32_t m_BoardLayer = -1;
    int32_t m_Row = -1;
    bool m_HOPicker = false;
    reference_ptr<CPanel> m_LockPanel;
    bool m_Locked = false;

    mutable std::weak_ptr<CMahjongMinigame> m_Minigame;
    bool m_Selected = false;
    bool m_Hovered = false;
    bool m_Assigned = false;
    int32_t m_NewLayer = -1;
    int32_t m_NewColumn = -1;
    int32_t m_NewRow = -1;
    EState m_State = kIdle;
    float m_MotionTime = 0.0f;
    float m_MotionDuration = kMoveDuration;
    vec2 m_StartPosition{0.0f, 0.0f};
    vec2 m_TargetPosition{0.0f, 0.0f};
    std::weak_ptr<CScenario> m_CollectScenario;
    std::weak_ptr<CParticleEffect2D> m_CollectEffect;
    std::shared_ptr<IGfxObject2D> m_Overlay;
    IGfxImage2D* m_OverlayImage = nullptr;
    // The colour the overlay was given last (a refresh sets it only when it changes).
    color m_OverlayColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_IdleTimer = 0.0f;
    int32_t m_MatchTexture = -1;
    uint32_t m_MatchStamp = 0;
    CMahjongMinigame* m_LinkedBoard = nullptr;
    int32_t m_LinkedCell = -1;
};

class CMahjongMinigame : public CHOMinigame
{
    TV_RTTI_CLASS(CMahjongMinigame, CHOMinigame)

public:
    // The free-piece rules: for play, for the move counter, for dealing.
    enum EFreeRule : int32_t
    {
        kFreeForPlay,
        kFreeForCount,
        kFreeForDealing,
    };
    // A cell's state, written by the board as it enters or takes out a piece and by the piece as its
    // marks change: the scans of the free rules read one byte a cell rather than the pieces.
    enum ECellFlag : uint8_t
    {
        // A piece that is not vanishing: it covers the cell below and closes its neighbours' sides.
        kCellOccupied = 1,
        // Idle and not locked: free for play once its sides allow.
        kCellPlayable = 2,
        // Not vanishing and not locked: counted by the move counter once its sides allow.
        kCellCountable = 4,
        // Dealt already: the deal backwards no longer counts it.
        kCellAssigned = 8,
        // Gliding: it keeps the look of a free piece whatever its sides.
        kCellMoving = 16,
    };
    struct SPair
    {
        CMahjongPiece* first = nullptr;
        CMahjongPiece* second = nullptr;
    };
    // The draws of a deal: the same values as the game's first C runtime gave.
    static constexpr int32_t kRandomSteps = 10000;
    static constexpr int32_t kCollectionLayer = 12;
    // The event values of a shuffle the player asked for.
    static constexpr int32_t kShuffleEvent = 9;

    CMahjongMinigame();
    ~CMahjongMinigame() override;

    // ---- Layout and grid
    bool ParseLevelDescription();
    int32_t GetColumns() const { return m_Columns; }
    int32_t GetRows() const { return m_Rows; }
    int32_t GetLayers() const { return m_Layers; }
    int32_t GetPieceCount() const { return m_PieceCount; }
    CMahjongPiece* PieceAt(int32_t layer, int32_t row, int32_t column) const;
    void PlacePiece(CMahjongPiece& piece, int32_t column, int32_t row, int32_t layer);
    // The piece's place on the screen for a place of the grid and a piece size.
    vec2 PlaceOf(int32_t column, int32_t row, int32_t layer, float width, float height) const;
    void BuildLayout();
    void RestoreGrid();
    void RefreshBoard();
    void RebuildGrid();
    int32_t CountRemainingPieces() const;
    // A piece leaves the grid when it goes away.
    void ForgetPiece(const CMahjongPiece* piece);
    // The piece's marks at its cell changed (the piece calls it).
    void NoteCellState(const CMahjongPiece& piece, int32_t cell);
    // The piece at that cell changed its picture: its match number is asked again.
    void ForgetTexture(int32_t cell)
    {
        if (cell >= 0 && static_cast<size_t>(cell) < m_CellTexture.size())
            m_CellTexture[static_cast<size_t>(cell)] = -1;
    }
    // The look the refresh gave the piece at that cell no longer stands: the next refresh gives it again.
    void ForgetLook(int32_t cell)
    {
        if (cell >= 0 && static_cast<size_t>(cell) < m_CellLook.size())
            m_CellLook[static_cast<size_t>(cell)] = 0;
    }
    uint8_t GetCellState(int32_t layer, int32_t row, int32_t column) const
    {
        return IsInGrid(layer, row, column) ? m_CellState[static_cast<size_t>(CellIndex(layer, row, column))] : 0;
    }

    // ---- Rules
    bool IsPieceFree(const CMahjongPiece& piece, EFreeRule rule = kFreeForPlay) const;
    bool PiecesMatch(CMahjongPiece& a, CMahjongPiece& b);
    // Candidate pairs over the pieces, in the given order; the result is kept until the next call.
    const std::vector<SPair>& GroupPairs(const std::vector<CMahjongPiece*>& pieces);
    int32_t CountAvailableMoves();
    void PreparePieceTypes();
    const std::vector<std::shared_ptr<CMahjongPieceType>>& GetOrdinaryTypes() const { return m_OrdinaryTypes; }

    // ---- Dealing, shuffle, hint
    void PerformShuffle(bool firstShuffle);
    void PerformShuffleFunction();
    void Squeeze();
    bool FindHintPair(SPair& pair);
    bool IsFirstShuffle() const { return m_FirstShuffle; }
    // The pieces of the last build in the order their pairs were dealt, two by two (not saved): the order
    // in which the board clears.
    const std::vector<std::weak_ptr<CMahjongPiece>>& GetDealOrder() const { return m_DealOrder; }
    void SetLevelDescription(const std::vector<std::string>& layers) { m_LevelDescription = layers; }

    // ---- Selection and collection
    void OnPieceClicked(CMahjongPiece& piece);
    std::shared_ptr<CMahjongPiece> GetSelectedPiece() const { return m_Selected.lock(); }
    void UnlockFinalPair();
    void SqueezeLastStack();
    void ReconcileHOPairs();

    // ---- Looks the pieces read
    const color& GetSelectionColor() const { return m_SelectionColor; }
    const color& GetHighlightColor() const { return m_HighlightColor; }
    const color& GetNotCollectableColor() const { return m_NotCollectableColor; }
    bool UsesAdditiveSelection() const { return m_UseAdditiveSelection; }
    float GetAdditiveIntensity() const { return m_AdditiveIntensity; }
    float GetIdleInterval() const { return m_IdleInterval; }
    float GetPieceMarginX() const { return m_MarginX; }

    // ---- Overrides
    void Update(float frameTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void EnterLocation() override;
    void OnLoad() override;
    bool ShowHint() override;
    void SetPaused(bool paused) override;
    bool IsHintAvailable() const override;
    void StartGame() override;

private:
    static float RandomUnit();
    static int32_t RandomIndex(int32_t count);
    static void TwoRandomIndices(int32_t count, int32_t& first, int32_t& second);

    int32_t CellIndex(int32_t layer, int32_t row, int32_t column) const
    {
        return (layer * m_Rows + row) * m_Columns + column;
    }
    bool IsInGrid(int32_t layer, int32_t row, int32_t column) const;
    // Enters the piece (or none) at the cell, with its state, and links it there.
    void SetCell(size_t index, CMahjongPiece* piece);
    // The rules' three cells around the cell at that column, from the cell states.
    bool AreSidesOpen(size_t index, int32_t layer, int32_t column, EFreeRule rule) const;
    // The same over a cell's state in a grid of those sizes: a vanishing piece covers nothing, and a state
    // with an ignored flag counts as none.
    static bool SidesOpenIn(const uint8_t* cell, int32_t layer, int32_t column, int32_t layers,
                            int32_t layerCells, int32_t columns, uint8_t ignored)
    {
        const auto counts = [ignored](uint8_t state)
        { return (state & kCellOccupied) != 0 && (state & ignored) == 0; };
        if (layer + 1 < layers && counts(cell[layerCells]))
            return false;
        return column == 0 || !counts(cell[-1]) || column == columns - 1 || !counts(cell[1]);
    }
    // GroupPairs over the pieces with their pictures' numbers.
    const std::vector<SPair>& GroupPairsOf(const std::vector<CMahjongPiece*>& pieces,
                                           const std::vector<int32_t>& textures);
    // The free test of the piece entered at that cell (the rules' three cells around it).
    bool IsFreeAt(const CMahjongPiece& piece, int32_t layer, int32_t row, int32_t column, EFreeRule rule) const;
    void ResizeGrid();
    // The pieces of the grid that are not vanishing, layer by layer, column by column, row by row.
    void GridPieces(std::vector<CMahjongPiece*>& out) const;
    void FillPairTypePool();
    void DealPair(CMahjongPieceType& type, CMahjongPiece& a, CMahjongPiece& b);
    void CollectFreePieces(const std::vector<CMahjongPiece*>& pieces, std::vector<CMahjongPiece*>& out) const;
    void Shuffle();
    void DeselectPiece();
    void SelectPiece(CMahjongPiece& piece);
    void CollectPair(CMahjongPiece& selected, CMahjongPiece& clicked);
    void UpdateCounter();
    void ApplyCounterDifficulty(bool showAgain);
    int32_t MatchTextureOf(CMahjongPiece& piece);
    int32_t InternTexture(const std::string& name);

    // Fields.
    std::vector<std::string> m_LevelDescription;
    int32_t m_PieceWidth = 60;
    int32_t m_PieceHeight = 80;
    float m_MarginX = 5.0f;
    float m_MarginY = 5.0f;
    reference_ptr<CHierarchyObject> m_PieceParent;
    std::string m_CollectSound;
    color m_SelectionColor{0.6f, 0.6f, 0.6f, 1.0f};
    color m_HighlightColor{0.8f, 0.8f, 0.8f, 1.0f};
    reference_ptr<CLabel> m_CounterLabel;
    color m_NotCollectableColor{1.0f, 0.9f, 0.9f, 1.0f};
    reference_ptr<CParticleEffect2D> m_HintEffect1;
    reference_ptr<CParticleEffect2D> m_HintEffect2;
    reference_ptr<CParticleEffect2D> m_UnlockEffect;
    float m_LayerOffsetX = 0.0f;
    float m_LayerOffsetY = 0.0f;
    reference_ptr<CPanel> m_SelectionPanel;
    reference_ptr<CScenario> m_CollectionScenario;
    reference_ptr<CParticleEffect2D> m_CollectionEffect;
    bool m_UseAdditiveSelection = true;
    float m_AdditiveIntensity = 0.5f;
    float m_IdleInterval = 40.0f;
    std::string m_UnlockSound;

    // Built at load.
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    int32_t m_Layers = 0;
    int32_t m_PieceCount = 0;
    std::vector<CMahjongPiece*> m_Grid;
    std::vector<uint8_t> m_CellState;
    // The look the refresh last gave the piece of each cell (kLookGiven, with kLookBlocked for the blocked
    // one), or for a cell of a vanishing piece (or none) that it was seen still in sight (kLookInSight); 0:
    // nothing that still stands. A refresh leaves alone the pieces whose look would not change.
    enum ELookFlag : uint8_t
    {
        kLookGiven = 1,
        kLookBlocked = 2,
        kLookInSight = 4,
    };
    std::vector<uint8_t> m_CellLook;
    // The match number of each cell's piece (-1: not asked yet), so that the counter reads no piece for it.
    std::vector<int32_t> m_CellTexture;
    // The board's look fields as the given looks took them.
    struct SLookFields
    {
        color m_Selection;
        color m_Highlight;
        color m_NotCollectable;
        float m_Intensity = 0.0f;
        bool m_Additive = false;
        bool operator==(const SLookFields&) const = default;
    };
    SLookFields m_GivenLookFields;
    std::vector<std::shared_ptr<CMahjongPieceType>> m_OrdinaryTypes;
    std::vector<std::shared_ptr<CMahjongPieceType>> m_HOTypes;
    std::shared_ptr<CMahjongPieceType> m_FinalType;
    std::vector<CMahjongPieceType*> m_PairPool;
    std::vector<std::weak_ptr<CMahjongPiece>> m_DealOrder;
    std::weak_ptr<CMahjongPiece> m_Selected;
    bool m_FirstShuffle = false;
    // The pictures by number, and for each the first ordinary type that holds it (-1: none) and the
    // pictures of each ordinary type as numbers: a match compares numbers only.
    std::vector<std::string> m_TextureNames;
    std::vector<int32_t> m_FirstTypeOfTexture;
    std::vector<std::vector<int32_t>> m_TypeTextures;
    // A type with a picture that an earlier type holds too (its pictures' own first type is not it).
    std::vector<bool> m_TypeSharesTextures;
    bool m_AnyTypeSharesTextures = false;
    uint32_t m_TextureStamp = 1;

    // Scratch lists, kept so that the counter and the refresh allocate nothing once grown.
    std::vector<CMahjongPiece*> m_Scratch;
    std::vector<CMahjongPiece*> m_ScratchFree;
    std::vector<int32_t> m_ScratchTextures;
    std::vector<int32_t> m_GroupTextures;
    std::vector<SPair> m_Pairs;
    std::vector<int32_t> m_PairTextures;
};

class CMahjongShuffleButton : public CButton
{
    TV_RTTI_CLASS(CMahjongShuffleButton, CButton)

public:
    std::shared_ptr<CMahjongMinigame> FindMinigame() const;
    float GetCurrentRechargeTime() const { return m_CurrentRechargeTime; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void StretchRecharge(CScenario& recharge) const;

    float m_RechargeTime = 15.0f;
    reference_ptr<CScenario> m_RechargeScenario;
    reference_ptr<CScenario> m_UseScenario;
    float m_CurrentRechargeTime = 0.0f;
};
} // namespace Tovra
