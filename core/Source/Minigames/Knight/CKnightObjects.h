#pragma once
// The pieces of the knight's-tour board, placed in content as children of a knight minigame: one square a
// cell (CKnightField) and the knight (CKnightFigure). Each piece knows its cell ("X" a column, "Y" a row),
// keeps itself on the cell's centre when the cell is edited or "Align" is pressed, and reports itself to the
// nearest knight minigame above it whenever it is made, loaded or moved elsewhere in the tree. A square
// shows three highlight images over its picture, each faded by a small fader of its own: the move highlight
// (the knight may jump here), the focus highlight (the carried knight lands here) and the select highlight
// (visited). The figure turns the player's drags and grabs into the minigame's move steps. Both show a
// hover cursor, their own or the board's.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CKnightBaseMinigame;
class CKnightMinigame;
class IGfxObject2D;

class CKnightBaseObject : public CGameObject
{
    TV_RTTI_CLASS(CKnightBaseObject, CGameObject)

public:
    // The nearest knight minigame on the parent chain; empty when there is none.
    std::shared_ptr<CKnightBaseMinigame> FindKnightMinigame() const;
    void AttachToMinigame();
    void DetachFromMinigame();
    void NotifyFlightEnded();
    bool IsKnightInitialized() const { return m_Initialized; }

    virtual void OnInit(bool loaded);
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    virtual void OnNotified() {}
    virtual void OnFlightEnded() {}

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void Destroy() override;
    void OnFlightFinishedHook() override;

private:
    bool m_Initialized = false;
};

class CKnightObject : public CKnightBaseObject
{
    TV_RTTI_CLASS(CKnightObject, CKnightBaseObject)

public:
    int32_t GetCellX() const { return m_X; }
    int32_t GetCellY() const { return m_Y; }
    void SetCell(int32_t x, int32_t y)
    {
        m_X = x;
        m_Y = y;
    }
    bool GetAlign() const { return m_Align; }
    std::shared_ptr<CKnightMinigame> GetKnightMinigame() const;
    // Onto the centre of its cell; nothing without a minigame.
    void SnapToGrid();

    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_XField;
    static SFieldHandle s_YField;
    static SFieldHandle s_AlignField;

protected:
    int32_t m_X = 0;
    int32_t m_Y = 0;
    bool m_Align = false;
};

class CKnightField : public CKnightObject
{
    TV_RTTI_CLASS(CKnightField, CKnightObject)

public:
    // Drives one highlight image's alpha. Modes: 0 idle, 1 fade in, 2 fade out, 3 a sine pulse, 5 three
    // blinks then a fade to nothing; any other holds full alpha.
    class Animator
    {
    public:
        static constexpr int32_t kIdle = 0;
        static constexpr int32_t kFadeIn = 1;
        static constexpr int32_t kFadeOut = 2;
        static constexpr int32_t kPulse = 3;
        static constexpr int32_t kBlink = 5;
        // How long every fade of the board lasts.
        static constexpr float kFadeSeconds = 0.1f;

        explicit Animator(const std::shared_ptr<IGfxObject2D>& image) : m_Image(image) {}
        // Full alpha for a fade in, none for any other mode; then idle.
        void Finish();
        void Advance(float frameTime);
        // A fade of that mode from its start: what runs is finished first, and the start's alpha applied.
        void Start(int32_t mode);

        const std::shared_ptr<IGfxObject2D>& GetImage() const { return m_Image; }
        int32_t GetMode() const { return m_Mode; }
        float GetElapsed() const { return m_Elapsed; }
        float GetDuration() const { return m_Duration; }
        void SetDuration(float seconds) { m_Duration = seconds; }

    private:
        void ApplyAlpha(float alpha);

        std::shared_ptr<IGfxObject2D> m_Image;
        int32_t m_Mode = kIdle;
        float m_Elapsed = 0.0f;
        float m_Duration = 0.0f;
    };

    enum EHighlight
    {
        kMoveHighlight,
        kFocusHighlight,
        kSelectHighlight,
    };

    bool IsSelected() const { return m_IsSelected; }
    void SetSelected(bool selected) { m_IsSelected = selected; }
    int32_t GetHoverCursor() const;
    // The fader of that highlight, made with its image when missing; empty when no texture names it.
    const std::shared_ptr<Animator>& GetFader(EHighlight kind);
    // The fader as it is, without making one.
    const std::shared_ptr<Animator>& FaderOf(EHighlight kind) const { return m_Faders[kind]; }
    // The image detaches from the square and the fader goes.
    void RemoveHighlight(EHighlight kind);
    // A running fade finished, then a fade out from full alpha started (and finished too unless animated);
    // nothing without a fader of that kind.
    void FadeOutHighlight(EHighlight kind, bool animate);

    void ShowMoveHighlight(bool animate);
    void ShowFocusHighlight(bool animate);
    void Select(bool animate);

    void OnInit(bool loaded) override;
    void Update(float frameTime) override;
    void Destroy() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    std::string HighlightTexture(EHighlight kind) const;
    void StartFade(EHighlight kind, int32_t mode, bool animate);

    int32_t m_HoverCursor = 0;
    std::string m_MoveHighlight;
    std::string m_FocusHighlight;
    std::string m_SelectHighlight;
    uint32_t m_SelectHighlightMode = 1;
    bool m_IsSelected = false;
    std::shared_ptr<Animator> m_Faders[3];
};

class CKnightFigure : public CKnightObject
{
    TV_RTTI_CLASS(CKnightFigure, CKnightObject)

public:
    // Drawing layers: at rest, carried, flying.
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kCarriedLayer = 13;
    static constexpr int32_t kFlyingLayer = 15;
    // The grab end kinds: put back at once, and dropped where the pointer is.
    static constexpr int32_t kGrabCancelKind = 1;
    static constexpr int32_t kGrabDropKind = 3;

    int32_t GetHoverCursor() const;

    void OnFlightFinishedHook() override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;

private:
    // What a drag's and a grab's start share: a running move completes first, then the pick.
    void BeginCarry(vec2& offset, int32_t& layer);
    void OnCarried(const std::shared_ptr<CWidget>& underPointer);

    int32_t m_HoverCursor = 0;
};
} // namespace Tovra
