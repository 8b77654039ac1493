#pragma once
// The pieces of a sokoban board, all placed below the board in the scene tree: the cells of the grid (the
// board makes them from its layout), the blocks the figure pushes, the figure itself and the traps
// (CSokobanTrap.h). Every piece has a shape, the cells it covers around its pivot written as a small text
// layout, a starting cell and an activation state; it registers with the nearest board above it whenever it
// is made, loaded or moved in the tree, and the board puts it on its cell and records which cells it holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CSokobanBoard;

struct SSokobanCoords
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SSokobanCoords&) const = default;
    SSokobanCoords operator+(const SSokobanCoords& o) const { return {x + o.x, y + o.y}; }
    SSokobanCoords operator-(const SSokobanCoords& o) const { return {x - o.x, y - o.y}; }
};

enum ESokobanObjectType : int32_t
{
    kSokobanObject = 0,
    kSokobanBlock = 1,
    kSokobanTrap = 2,
    kSokobanPlayer = 3,
    kSokobanCell = 4,
};

class CSokobanObject : public CGameObject
{
    TV_RTTI_CLASS(CSokobanObject, CGameObject)

public:
    using Shape = std::vector<SSokobanCoords>;

    CSokobanObject();

    virtual ESokobanObjectType GetType() const { return kSokobanObject; }
    // Parses the shape, takes the initial cell and registers with the board.
    virtual void InitShape();

    // The shape of an object layout into shape; false, with the error logged and shape untouched, when the
    // layout has a character other than 'O', 'X' and white space, two pivots or none. Rows count every line,
    // comments and blanks included; columns count from the line's start.
    bool ParseShape(const std::string& layout, Shape& shape) const;
    const Shape& GetShape() const { return m_Shape; }
    bool IsShapeParsed() const { return m_ShapeParsed; }

    std::shared_ptr<CSokobanBoard> GetBoard() const;
    void AttachToBoard();
    void DetachFromBoard();
    void RequestBoardReset();

    // ---- Grid and placement, as the board writes them
    const SSokobanCoords& GetCoords() const { return m_Coords; }
    void SetCoords(const SSokobanCoords& coords) { m_Coords = coords; }
    // Far enough off any grid the board accepts, and near enough that coordinates and shape offsets add up
    // without overflow.
    static constexpr int32_t kCoordinateLimit = 1 << 24;
    // The initial cell, brought within the coordinate limit.
    SSokobanCoords GetInitialCoords() const;
    void SetInitialCoords(const SSokobanCoords& coords)
    {
        m_InitialX = coords.x;
        m_InitialY = coords.y;
    }
    const vec2& GetStoredPosition() const { return m_StoredPosition; }
    void SetStoredPosition(const vec2& position) { m_StoredPosition = position; }
    float GetStoredRotation() const { return m_StoredRotation; }
    void SetStoredRotation(float rotation) { m_StoredRotation = rotation; }
    // Onto the stored position and rotation, at scale 1.
    void ApplyStoredTransform();

    // ---- Activation and flags
    bool IsActive() const { return m_Active; }
    // Silent: no events, no board update (the board's reset and "Is Initially Active" edits).
    void SetActiveFlag(bool active) { m_Active = active; }
    // The active flag with the board re-placing the object, its event and its show or hide.
    void SetActive(bool active);
    bool IsInitiallyActive() const { return m_InitiallyActive; }
    bool IsMovable() const { return m_Movable; }
    void SetMovable(bool movable) { m_Movable = movable; }
    bool IsImmune() const { return m_Immune; }
    bool IsBlocker() const { return m_Blocker; }
    bool ShowsWhileActivating() const { return m_ShowWhileActivating; }
    bool HidesWhileDeactivating() const { return m_HideWhileDeactivating; }

    // Where the board keeps the object in its registers (for a removal without a search).
    size_t m_BoardSlot = SIZE_MAX;
    size_t m_BoardCellSlot = SIZE_MAX;

    // Some interactive trap of the board covers the object's cell.
    bool IsInTrapRange() const;

    // ---- Events: a debug line, the trigger, then the actions of the same name
    void NotifyPushBegin();
    void NotifyPushEnd();
    void NotifyAttacked();
    void Notify(const char* event);

    void Activate() override { SetActive(true); }
    void Deactivate() override { SetActive(false); }
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    Shape m_Shape;
    bool m_ShapeParsed = false;
    SSokobanCoords m_Coords;
    bool m_Active = true;
    vec2 m_StoredPosition;
    float m_StoredRotation = 0.0f;

    int32_t m_InitialX = 0;
    int32_t m_InitialY = 0;
    std::string m_ObjectLayout;
    bool m_InitiallyActive = true;
    bool m_Movable = true;
    bool m_Immune = true;
    bool m_Blocker = true;
    bool m_ShowWhileActivating = false;
    float m_ShowDuration = 0.0f;
    bool m_HideWhileDeactivating = false;
    float m_HideDuration = 0.0f;
};

class CSokobanBlock : public CSokobanObject
{
    TV_RTTI_CLASS(CSokobanBlock, CSokobanObject)

public:
    ESokobanObjectType GetType() const override { return kSokobanBlock; }
    // A block made fresh (in the editor, or by code) starts immovable; a loaded one keeps its value.
    void OnCreate(bool loading) override;
};

class CSokobanCell : public CSokobanObject
{
    TV_RTTI_CLASS(CSokobanCell, CSokobanObject)

public:
    ESokobanObjectType GetType() const override { return kSokobanCell; }
    void OnCreate(bool loading) override;

    bool IsFloor() const { return m_Floor; }
    void SetFloor(bool floor) { m_Floor = floor; }
    bool IsFinal() const { return m_Final; }
    void SetFinal() { m_Final = true; }
    bool IsPlayerTarget() const { return m_PlayerTarget; }
    void SetPlayerTarget() { m_PlayerTarget = true; }
    bool IsBlockTarget() const { return m_BlockTarget; }
    void SetBlockTarget() { m_BlockTarget = true; }
    bool IsProtected() const { return m_Protected; }

    const std::shared_ptr<CSokobanObject>& GetObject() const { return m_Occupant; }
    void SetObject(const std::shared_ptr<CSokobanObject>& occupant) { m_Occupant = occupant; }
    // Floor and no occupant.
    bool IsFree() const { return m_Floor && !m_Occupant; }
    bool HasMovableObject() const { return m_Occupant && m_Occupant->IsMovable(); }
    bool HasObjectOfType(ESokobanObjectType type) const { return m_Occupant && m_Occupant->GetType() == type; }
    bool IsAdjacentTo(const CSokobanCell& other) const;

private:
    bool m_Final = false;
    bool m_PlayerTarget = false;
    bool m_BlockTarget = false;
    bool m_Protected = false;
    bool m_Floor = false;
    std::shared_ptr<CSokobanObject> m_Occupant;
};

class CSokobanPlayer : public CSokobanObject
{
    TV_RTTI_CLASS(CSokobanPlayer, CSokobanObject)

public:
    ESokobanObjectType GetType() const override { return kSokobanPlayer; }
    void NotifyMoveBegin() { Notify("OnMoveBegin"); }
    void NotifyMoveEnd() { Notify("OnMoveEnd"); }
    void NotifyEscape() { Notify("OnEscape"); }
};
} // namespace Tovra
