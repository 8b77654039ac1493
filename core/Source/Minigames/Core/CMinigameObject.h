#pragma once
// The base of the movable, clickable pieces of minigames and embedded puzzles: tiles, knobs, rings, strips.
// Content switches which gestures it asks for and what it does with them by itself (follow the pointer
// while dragged or grabbed, turn with a rotation, rise above its siblings when dropped, hide the cursor
// while grabbed), a cursor shown while hovered, a pulsing highlight (a copy of its picture drawn over it),
// drawing above its own children, and storage a minigame keeps in the piece so that it is saved with it: a
// grid cell, two state bits, a position, a rotation and the remembered texture. The piece never decides
// whether a move is legal; the minigame that owns it reads its state and drop target after each gesture.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CBaseMinigame;
class CTriggerDef;
class IGfxObject2D;

class CMinigameObject : public CLogicObject
{
    TV_RTTI_CLASS(CMinigameObject, CLogicObject)

public:
    // The cursor request levels a piece uses: its hover cursor, and the hidden cursor while it is grabbed.
    static constexpr int32_t kHoverCursorLevel = 6;
    static constexpr int32_t kGrabCursorLevel = 8;
    // Cursor types by their index in the cursor service's table.
    static constexpr int32_t kNoCursor = 0;
    static constexpr int32_t kHandCursor = 2;
    static constexpr int32_t kUseCursor = 9;
    // The render group a drag with "Drag default rendergroup" uses instead of the router's.
    static constexpr int32_t kDefaultDragRenderGroup = 7;
    // The grab end mode that leaves the piece grabbed.
    static constexpr int32_t kKeepGrabEndMode = 2;

    ~CMinigameObject() override;

    // ---- Storage kept for the owning minigame
    void SetSavedIndex(int32_t x, int32_t y)
    {
        m_IndexSavedX = x;
        m_IndexSavedY = y;
    }
    void GetSavedIndex(int32_t& x, int32_t& y) const
    {
        x = m_IndexSavedX;
        y = m_IndexSavedY;
    }
    // Indices other than 0 and 1 are ignored (GetState leaves its output alone).
    void SetState(int32_t index, bool state);
    void GetState(int32_t index, bool& state) const;
    void SetSavedPosition(const vec2& position) { m_SavedPosition = position; }
    const vec2& GetSavedPosition() const { return m_SavedPosition; }
    void SetSavedRotation(float rotation) { m_SavedRotation = rotation; }
    float GetSavedRotation() const { return m_SavedRotation; }

    // ---- Hover cursor
    int32_t GetOverCursor() const { return m_OverCursor; }
    // A new type first clears the hover cursor level; the new type shows at once while the pointer is over
    // the piece.
    void SetOverCursor(int32_t type);
    void SetHandOverCursor() { SetOverCursor(kHandCursor); }
    void SetUseOverCursor() { SetOverCursor(kUseCursor); }
    void ClearOverCursor() { SetOverCursor(kNoCursor); }

    // ---- Gesture switches
    void SetTapAllowed(bool allowed) { m_AllowTap = allowed; }
    void SetDragAllowed(bool allowed) { m_AllowDrag = allowed; }
    bool GetDragAllowed() const { return m_AllowDrag; }
    void SetGrabAllowed(bool allowed) { m_AllowGrab = allowed; }
    void SetFastGrabAllowed(bool allowed) { m_AllowFastGrab = allowed; }
    void SetHideCursorOnGrab(bool hide) { m_HideCursorOnGrab = hide; }
    void SetMoveWithDrag(bool move) { m_MoveWithDrag = move; }
    void SetDragWithOffset(bool withOffset) { m_DragWithOffset = withOffset; }
    void SetDragDefaultRenderGroup(bool useDefault) { m_DragDefaultRenderGroup = useDefault; }
    void SetSimpleTouchEnabled(bool enabled) { m_SimpleTouch = enabled; }
    void SetFirstTouchEnabled(bool enabled) { m_FirstTouch = enabled; }
    void SetMoveWithGrab(bool move) { m_MoveWithGrab = move; }
    // Added to the piece's position while a drag runs (not at its end).
    void SetExtraDragOffset(const vec2& offset) { m_ExtraDragOffset = offset; }
    void SetAutoMoveOnTop(bool moveOnTop) { m_AutoMoveOnTop = moveOnTop; }
    void SetRenderAfterChildren(bool after) { m_RenderAfterChildren = after; }

    // ---- Queries
    // What the last drag ended over; empty when nothing or it has gone away.
    std::shared_ptr<CWidget> GetDropTarget() const { return m_DropTarget.lock(); }
    const vec2& GetLastPointerPosition() const { return m_LastPointerPosition; }
    bool HasEmptyTexture() const { return GetTextureName().empty(); }
    // The texture name, or the remembered one while the piece shows none.
    const std::string& GetEffectiveTextureName() const;
    const std::string& GetTextureCopy() const { return m_TextureCopy; }
    // Shows the remembered texture again on a piece that shows none.
    void RestoreTexture();
    bool IsHighlighted() const { return m_Highlighted; }
    float GetPulsePhase() const { return m_PulsePhase; }
    const std::shared_ptr<IGfxObject2D>& GetHighlightCopy() const { return m_HighlightCopy; }
    bool IsPointerOver() const { return m_PointerOver; }
    // The nearest minigame above the piece; empty when there is none.
    std::shared_ptr<CBaseMinigame> FindParentMinigame() const;

    // ---- Operations derived pieces override
    virtual void SetRotatable(bool rotatable) { m_Rotatable = rotatable; }
    // Switching on needs a texture and, where highlight settings exist, their minigame glow enabled.
    virtual void SetHighlighted(bool on);
    virtual void EnableInput() { SetNoInput(false); }
    virtual void DisableInput() { SetNoInput(true); }
    // Visible with every ancestor, and a texture to show.
    virtual bool IsShownWithTexture() const;
    virtual bool IsSolved() const { return false; }
    virtual void Solve() {}

    // ---- Overrides
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void OnVisibilityChange() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void RotateUpdate(SDragGestureEventInfo& gesture) override;
    void RotateEnd(SDragGestureEventInfo& gesture) override;
    void RotateCancel(SDragGestureEventInfo& gesture) override { RotateEnd(gesture); }
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchUpdate(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FirstTouch(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    bool BlocksFastGrab() const override { return !m_AllowFastGrab; }
    bool IsFastGrabDisabled() const { return BlocksFastGrab(); }
    void SetTexture(const std::string& name) override;
    bool IsInteractive() const override;
    // A piece going away while it hides the cursor or shows its hover cursor takes those requests with it.
    void Destroy() override;

private:
    void RefreshOverCursor();
    void ApplyPulseColor();
    void FireGestureTrigger(const char* name, SGestureEventInfo& gesture);

    // "OnGetExpectedGestures", kept so that the router's frequent question fires it without a name look-up.
    static std::weak_ptr<CTriggerDef> s_ExpectedGesturesTrigger;

    bool m_RenderAfterChildren = false;
    int32_t m_OverCursor = kNoCursor;
    bool m_HideOverCursorWithEmptyTexture = true;
    bool m_AutoMoveOnTop = false;
    int32_t m_IndexSavedX = -1;
    int32_t m_IndexSavedY = -1;
    bool m_State0 = false;
    bool m_State1 = false;
    std::string m_TextureCopy;
    bool m_AllowTap = true;
    bool m_AllowDrag = false;
    bool m_AllowGrab = false;
    bool m_AllowFastGrab = false;
    bool m_HideCursorOnGrab = false;
    bool m_MoveWithDrag = true;
    bool m_DragWithOffset = false;
    bool m_DragDefaultRenderGroup = false;
    vec2 m_SavedPosition{0.0f, 0.0f};
    float m_SavedRotation = 0.0f;

    bool m_SimpleTouch = false;
    bool m_MoveWithGrab = true;
    bool m_Rotatable = false;
    bool m_FirstTouch = false;
    bool m_PointerOver = false;
    // Whether the piece's grab holds the hidden-cursor request, so that its end can be withdrawn.
    bool m_CursorHidden = false;
    bool m_Highlighted = false;
    float m_PulsePhase = 0.0f;
    vec2 m_LastPointerPosition{0.0f, 0.0f};
    vec2 m_ExtraDragOffset{0.0f, 0.0f};
    std::weak_ptr<CWidget> m_DropTarget;
    std::shared_ptr<IGfxObject2D> m_HighlightCopy;
};
} // namespace Tovra
