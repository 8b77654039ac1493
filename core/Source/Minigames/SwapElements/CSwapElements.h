#pragma once
// A round picture cut into equal pie slices about the centre of the minigame. The slices are shuffled
// among the ring's slots; the player restores the picture by exchanging slices: a click selects one and
// lights those within "Swap Distance" around the ring, a click on a lit one exchanges the two; with touch
// input a dragged slice turns with the pointer and changes places with the neighbour it passes over.
//
// The minigame owns the rules (ring geometry, which slices may swap, the shuffle, the selection, the
// solution test and the slices' frame step); a slice (`CSwapElementsObject`) draws its triangle, answers
// hit tests, shows its hover look, animates when stepped and turns input into `OnElementChosen` calls.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CSwapElements;
class IGfxCustom2D;
struct SDragGestureEventInfo;

namespace SwapElements
{
inline constexpr float kFullTurn = 6.2831855f;
// The signed shortest turn from a to b, both first reduced into [0, 2π); ±π kept.
float AngleDifference(float a, float b);

struct Line2D
{
    vec2 m_Normal{};
    float m_Offset = 0.0f;
    static Line2D FromPoints(const vec2& a, const vec2& b);
    // 1 above the tolerance on the normal's side, 0 below its negative, 2 between.
    int32_t Classify(const vec2& p, float tolerance) const;
};
} // namespace SwapElements

class CSwapElementsObject : public CWidget
{
    TV_RTTI_CLASS(CSwapElementsObject, CWidget)

public:
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kMovingLayer = 12;
    static constexpr int32_t kDraggedLayer = 13;
    static constexpr float kDefaultMoveSpeed = 100.0f;
    static constexpr float kDefaultTurnSpeed = 0.785398f;
    static constexpr float kEdgeTolerance = 0.01f;

    bool Animate(float dt);
    vec2 GetPointIn(const std::shared_ptr<CHierarchyObject2D>& object, int32_t index);
    void SetCoord(int32_t index, const vec2& uv);
    void SetDestPosition(const vec2& p);
    void SetDestRotation(float r);
    int32_t GetCurSlot() const { return m_CurSlot; }
    void SetCurSlot(int32_t slot) { m_CurSlot = slot; }
    int32_t GetAssignedSlot() const { return m_AssignedSlot; }
    void SetAssignedSlot(int32_t slot) { m_AssignedSlot = slot; }
    float GetDestRotation() const { return m_DestRotation; }
    const vec2& GetDestPosition() const { return m_DestPosition; }
    // Corners and texture coordinates 0, 1 and 2; other indices read the last.
    const vec2& GetPoint(int32_t index) const { return const_cast<CSwapElementsObject*>(this)->PointRef(index); }
    const vec2& GetCoord(int32_t index) const { return const_cast<CSwapElementsObject*>(this)->CoordRef(index); }
    void RebuildGfx();
    void BuildSliceGeometry(float angle);
    void SwapWith(const std::shared_ptr<CSwapElementsObject>& other, bool applyNow);
    void SetDefaultColor(const color& c);
    const color& GetDefaultColor() const { return m_DefaultColor; }
    void SetOverColor(const color& c);
    void SetTextureName(const std::string& name);
    const std::string& GetTextureName() const { return m_TextureName; }
    void SetOverTextureName(const std::string& name);
    void SetMinigame(const std::shared_ptr<CSwapElements>& minigame);
    bool IsDragging() const { return m_Dragging; }
    bool IsHovered() const { return m_Hovered; }
    bool IsMoving() const { return m_Moving; }
    const std::shared_ptr<IGfxCustom2D>& GetDrawable() const { return m_Drawable; }
    // The image the slice shows now.
    const std::string& GetShownImage() const { return m_ShownImage; }

    void OnCreate(bool loading) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    bool IsPointInside(float x, float y) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CSwapElements> ParentGame() const;
    vec2& PointRef(int32_t index) { return index <= 0 ? m_Point0 : index == 1 ? m_Point1 : m_Point2; }
    vec2& CoordRef(int32_t index) { return index <= 0 ? m_Coord0 : index == 1 ? m_Coord1 : m_Coord2; }
    void ShowImage(const std::string& name);
    void EndDrag(bool atOnce, const vec2& position);

    int32_t m_CurSlot = 0;
    int32_t m_AssignedSlot = 0;
    float m_DestRotation = 0.0f;
    vec2 m_DestPosition{};
    vec2 m_Point0{};
    vec2 m_Point1{};
    vec2 m_Point2{};
    vec2 m_Coord0{};
    vec2 m_Coord1{};
    vec2 m_Coord2{};
    color m_DefaultColor{0.0f, 0.0f, 0.0f, 0.0f};
    color m_OverColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_TextureName;

    reference_ptr<CSwapElements> m_Minigame;
    std::shared_ptr<IGfxCustom2D> m_Drawable;
    std::string m_OverTextureName;
    std::string m_ShownImage;
    bool m_Hovered = false;
    bool m_Dragging = false;
    bool m_Moving = false;
    vec2 m_DragStartPoint{};
    float m_DragStartRotation = 0.0f;
    float m_HomeRotation = 0.0f;
};

class CSwapElements : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwapElements, CBaseMinigame)

public:
    static constexpr uint32_t kMaxReshuffles = 15;
    // A deal of more random swaps than this (a damaged "Randomize Iterations") takes too long to wait for.
    static constexpr int32_t kMaxRandomizeIterations = 10000;
    // Larger counts are content errors: the ring would need more slices than anyone can pick.
    static constexpr int32_t kMaxElements = 1024;

    int32_t GetElementCount() const;
    float GetRadius() const;
    std::shared_ptr<CSwapElementsObject> GetObject(int32_t index) const;
    std::string GetTileSwapSound() const { return m_TileSwapSound; }
    bool IsSolved() const;
    void Shuffle();
    void DeselectIfOutside(const vec2& position);
    void OnSolved();
    int32_t RingDistance(int32_t a, int32_t b) const;
    std::shared_ptr<CSwapElementsObject> GetSelectedElement() const { return m_SelectedElement.lock(); }
    float GetTileMoveSpeed() const { return m_TileMoveSpeed; }
    float GetTileRotationSpeed() const { return m_TileRotationSpeed; }
    std::vector<int32_t>& GetObjectIds() { return m_ObjectIds; }
    const std::vector<reference_ptr<CSwapElementsObject>>& GetObjects() const { return m_Objects; }
    bool IsBoardFinished() const { return m_BoardFinished; }
    bool IsBoardInitialized() const { return m_BoardInitialized; }
    int32_t GetSwapDistance() const { return m_SwapDistance; }
    const color& GetSelectedColor() const { return m_SelectedColor; }
    const color& GetAvailableColor() const { return m_AvailableColor; }
    uint32_t GetReshuffleCount() const { return m_ReshuffleCount; }

    virtual void BuildBoard();
    virtual std::shared_ptr<CSwapElementsObject> CreateElement();
    virtual void OnElementChosen(const std::shared_ptr<CSwapElementsObject>& slice, const vec2& position);
    virtual void DestroyElements();
    virtual void OnListenerTap(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t kind,
                               int32_t modifiers);
    virtual void OnListenerTouch(const std::shared_ptr<CWidget>& widget, const vec2& position);

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void SkipGame() override;
    void Destroy() override;
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t key) override
    {
        OnListenerTap(widget, position, key, 0);
    }
    void OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position) override
    {
        OnListenerTouch(widget, position);
    }

private:
    bool IgnoresInput() const;
    void PlaySwapSound();
    void WarnMissingSlices();

    int32_t m_NumberOfObjects = 6;
    int32_t m_SwapDistance = 1;
    color m_OverColor{0.8f, 0.8f, 1.0f, 1.0f};
    color m_SelectedColor{1.0f, 1.0f, 0.8f, 1.0f};
    color m_AvailableColor{0.8f, 1.0f, 0.8f, 1.0f};
    std::string m_OverTexture;
    std::string m_SelectedTexture;
    std::string m_AvailableTexture;
    std::string m_GameTexture;
    float m_TileMoveSpeed = 100.0f;
    float m_TileRotationSpeed = 0.785398f;
    int32_t m_RandomizeIterations = 10;
    std::string m_TileSwapSound;
    std::vector<reference_ptr<CSwapElementsObject>> m_Objects;
    std::vector<int32_t> m_ObjectIds;
    bool m_BoardFinished = false;
    bool m_BoardInitialized = false;

    std::weak_ptr<CSwapElementsObject> m_SelectedElement;
    uint32_t m_ReshuffleCount = 0;
    bool m_MissingWarned = false;
};
} // namespace Tovra
