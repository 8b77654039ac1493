#pragma once
// The base of everything on a 2-D scene that takes pointer, touch or keyboard input. It adds to the 2-D
// object three switches in the flag-field word (input on or off, enabled, wide-screen fit), a hit area (an
// active-area offset and an optional hitmap), the event triggers and gesture handlers through which input
// reaches content, and the fader and highlighter it owns while they run. The widgets input manager finds
// widgets and calls the operations here; every widget class derives from it and overrides them.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Widgets/CWidgetEffects.h"

namespace Tovra
{
class CHitmapImage;
struct SWidgetEventTable;
struct SZoomShowParams;

// Kinds of click FireClickEvents reports.
enum EClickKind : int32_t
{
    CLICK_LEFT = 0,
    CLICK_RIGHT = 1,
    CLICK_MIDDLE = 2,
    CLICK_TOUCH = 3,
};

// Mouse buttons as the widget's button events name them (the input service's key codes).
enum EMouseButtonCode : int32_t
{
    MOUSE_CODE_LEFT = 1,
    MOUSE_CODE_RIGHT = 2,
    MOUSE_CODE_MIDDLE = 3,
};

class CWidget : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CWidget, CHierarchyObject2D)

public:
    // Bits of the flag-field word.
    static constexpr uint32_t kEnabledBit = 0x08;
    static constexpr uint32_t kNoInputBit = 0x10;
    static constexpr uint32_t kFitWidescreenBit = 0x800000;
    // The gesture option that keeps a quick short mouse drag from turning into a grab.
    static constexpr int32_t kNoFastGrabOption = 1;
    // Name of the timer that ends a falling highlight.
    static constexpr const char* kEndingHighlighterTimer = "EndingHighlighter";

    CWidget();
    ~CWidget() override;

    // ---- Switches
    bool IsEnabled() const override { return (m_BoolFields & kEnabledBit) != 0; }
    virtual bool IsInputEnabled() const { return (m_BoolFields & kNoInputBit) == 0; }
    int32_t IsNoInput() const { return (m_BoolFields & kNoInputBit) != 0 ? 1 : 0; }
    bool IsFitWidescreen() const { return (m_BoolFields & kFitWidescreenBit) != 0; }
    // A change notifies the field, so OnPropertyChange runs as for an editor edit; an equal value does nothing.
    void SetEnabled(bool enabled);
    void SetNoInput(bool noInput);
    // True when the widget's hierarchy was made for editing or data only (its first creation flag).
    bool IsInEditor() const;

    // ---- Gesture handlers (the widget's own reaction; Fire* calls them and raises the events)
    virtual void DragStart(SDragGestureEventInfo& /*gesture*/) {}
    // Follows the pointer at the distance the drag began with.
    virtual void DragUpdate(SDragGestureEventInfo& gesture);
    virtual void DragEnd(SDragGestureEventInfo& gesture);
    virtual void DragCancel(SDragGestureEventInfo& /*gesture*/) {}
    virtual void GrabStart(SGrabGestureEventInfo& /*gesture*/) {}
    virtual void GrabUpdate(SGrabGestureEventInfo& gesture);
    virtual void GrabEnd(SGrabGestureEventInfo& gesture);
    virtual void GrabCancel(SGrabGestureEventInfo& /*gesture*/) {}
    virtual void RotateStart(SDragGestureEventInfo& /*gesture*/) {}
    // Start rotation plus the gesture's angle.
    virtual void RotateUpdate(SDragGestureEventInfo& gesture);
    virtual void RotateEnd(SDragGestureEventInfo& /*gesture*/) {}
    virtual void RotateCancel(SDragGestureEventInfo& /*gesture*/) {}
    virtual void ZoomStart(SDragGestureEventInfo& /*gesture*/) {}
    // Start scale times the gesture's factor.
    virtual void ZoomUpdate(SDragGestureEventInfo& gesture);
    virtual void ZoomEnd(SDragGestureEventInfo& /*gesture*/) {}
    virtual void ZoomCancel(SDragGestureEventInfo& /*gesture*/) {}
    virtual void SimpleTouchStart(SGestureEventInfo& /*gesture*/) {}
    virtual void SimpleTouchUpdate(SGestureEventInfo& /*gesture*/) {}
    virtual void SimpleTouchEnd(SGestureEventInfo& /*gesture*/) {}
    virtual void SimpleTouchCancel(SGestureEventInfo& /*gesture*/) {}
    virtual void FirstTouch(SGestureEventInfo& /*gesture*/) {}

    // ---- Hit testing
    // In play a widget without input answers true anywhere, so the picking walk goes on into its children.
    // A class tells its own shape by IsPointInside; the test itself is final, so the walk calls it directly.
    bool HitTest(const vec2& point) final;
    std::shared_ptr<CHierarchyObject> HitTestChildren(const vec2& point, bool force, bool& hit) override;
    virtual bool IsPointInside(float x, float y);
    // The box grown (or shrunk) by the offset on each side, refined by the hitmap unless the offset is
    // significant and the hitmap is not forced.
    bool HitTestActiveArea(const vec2& point, const vec2& offset, bool forceHitmap);
    virtual void SetActiveAreaOffset(const vec2& offset);
    const vec2& GetActiveAreaOffset() const { return m_ActiveAreaOffset; }
    // Assigns without a notification and without touching the loaded hitmap.
    void SetHitmapFile(const std::string& fileName) { m_HitmapFile = fileName; }
    const std::string& GetHitmapFile() const { return m_HitmapFile; }
    const std::shared_ptr<CHitmapImage>& GetLoadedHitmap() const { return m_Hitmap; }
    // Drops the loaded hitmap and takes the one named by "Hitmap file" from the shared cache.
    void LoadHitmap();
    // The margin (local units) that makes the hit area at least size centimetres on a screen of that many
    // dots per inch.
    vec2 ComputeHitAreaMargin(float size, float dotsPerInch);
    // The same margin on the screen the game runs on.
    vec2 GetHitAreaMargin(float size);

    // ---- Fades
    void FadeIn(float seconds);
    virtual void FadeOut(float seconds);
    // Jumps to the fade's final alpha and finishes it (the finished event fires).
    void StopFade();
    // Drops the fader without finishing it.
    void DeleteFade();
    bool IsFading() const { return m_Fader && m_Fader->IsRunning(); }
    WidgetFader* GetFader() const { return m_Fader.get(); }
    void FireFadeInFinished();
    void FireFadeOutFinished();
    virtual void OnFadeInFinished() {}
    virtual void OnFadeOutFinished() {}

    // ---- Highlight
    virtual void StartHighlight(bool animateWidget);
    virtual void StartHighlight(const SHighlighterSettings& settings);
    void StartCustomHighlight(const SHighlighterSettings& settings) { StartHighlight(settings); }
    // Ends the highlight of the widget and of the child widgets highlighted with it: at once, or after the
    // strength fell back (the timer "EndingHighlighter" calls "HighlighterEnded").
    void EndHighlighter(bool atOnce);
    virtual void HighlighterEnded();
    bool HasHighlighter() const { return m_Highlighter != nullptr; }
    WidgetHighlighter* GetHighlighter() const { return m_Highlighter.get(); }
    float GetHighlighterEndingTime() const;

    // ---- Input events
    virtual void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position);
    virtual void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position);
    virtual void FireMouseMoveOver(const vec2& position);
    virtual void FireMouseButtonDown(int32_t button, const vec2& position);
    virtual void FireMouseButtonUp(int32_t button, const vec2& position);
    // Left and touch clicks also raise "OnClick" with the position and run the "OnClick" actions.
    virtual void FireClickEvents(int32_t kind, const vec2& position);
    virtual void MouseWheelTurned(float /*delta*/, int32_t /*modifiers*/) {}
    // The gesture kinds the widget wants recognised; a widget asks for taps.
    virtual void GetExpectedGestures(std::set<int32_t>& gestures);
    virtual int32_t GetGestureOptions() const { return BlocksFastGrab() ? kNoFastGrabOption : 0; }
    // Whether a quick short drag on the widget must not turn into a grab; the router asks when a gesture
    // begins on it.
    virtual bool BlocksFastGrab() const { return false; }
    // True for widgets that a touch picks up with a tap instead of a grab gesture.
    virtual bool IsTouchGrabDisabled() const { return false; }
    virtual void FireDragStart(SDragGestureEventInfo& gesture);
    virtual void FireDragUpdate(SDragGestureEventInfo& gesture);
    virtual void FireDragEnd(SDragGestureEventInfo& gesture);
    virtual void FireDragCancel(SDragGestureEventInfo& gesture);
    virtual void FireGrabStart(SGrabGestureEventInfo& gesture);
    virtual void FireGrabUpdate(SGrabGestureEventInfo& gesture);
    // The event runs before the handler here, so content sees the grab still in place.
    virtual void FireGrabEnd(SGrabGestureEventInfo& gesture);
    virtual void FireGrabCancel(SGrabGestureEventInfo& gesture);
    virtual void FireRotateStart(SDragGestureEventInfo& gesture);
    virtual void FireRotateUpdate(SDragGestureEventInfo& gesture);
    virtual void FireRotateEnd(SDragGestureEventInfo& gesture);
    virtual void FireRotateCancel(SDragGestureEventInfo& gesture);
    virtual void FireZoomStart(SDragGestureEventInfo& gesture);
    virtual void FireZoomUpdate(SDragGestureEventInfo& gesture);
    virtual void FireZoomEnd(SDragGestureEventInfo& gesture);
    virtual void FireZoomCancel(SDragGestureEventInfo& gesture);
    virtual void FireSimpleTouchStart(SGestureEventInfo& gesture) { SimpleTouchStart(gesture); }
    virtual void FireSimpleTouchUpdate(SGestureEventInfo& gesture) { SimpleTouchUpdate(gesture); }
    virtual void FireSimpleTouchEnd(SGestureEventInfo& gesture) { SimpleTouchEnd(gesture); }
    virtual void FireSimpleTouchCancel(SGestureEventInfo& gesture) { SimpleTouchCancel(gesture); }
    virtual void FireFirstTouch(SGestureEventInfo& gesture) { FirstTouch(gesture); }
    // The widget under a dragged or grabbed widget hears of it passing over.
    virtual void DraggedObjectEnter(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/) {}
    virtual void DraggedObjectOver(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/) {}
    virtual void DraggedObjectLeave(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/) {}
    virtual void DraggedObjectDrop(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/) {}
    virtual void GrabbedObjectEnter(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/) {}
    virtual void GrabbedObjectOver(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/) {}
    virtual void GrabbedObjectLeave(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/) {}
    virtual void GrabbedObjectDrop(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/) {}
    // Every widget of the input hierarchy is offered every key; true when the widget consumed it.
    virtual bool KeyboardKeyDown(int32_t /*key*/) { return false; }
    virtual bool KeyboardKeyUp(int32_t /*key*/) { return false; }
    virtual bool KeyboardChar(int32_t /*character*/) { return false; }

    // ---- Hooks of other subsystems
    // A tutorial pointing at the widget points at the target proxy instead when there is one.
    virtual bool HasTargetProxy() const { return false; }
    virtual std::shared_ptr<CWidget> GetTargetProxy() const { return {}; }
    // A zoom content opened by this widget asks it for its share of the opening parameters; only the
    // widgets that open pop-ups have one.
    virtual void FillZoomParams(SZoomShowParams& /*params*/) {}
    // A held inventory item used on the widget; the widget takes none.
    virtual bool UseOnObject(const std::shared_ptr<CWidget>& /*item*/) { return false; }

    // ---- Tree queries
    // The object itself when it is a widget, then the widgets of its subtree, depth first in pre-order.
    static void GetChildWidgets(const std::shared_ptr<CHierarchyObject>& object,
                                std::vector<std::shared_ptr<CWidget>>& widgets);
    // The nearest ancestor that is a dialog (of class "CDialog" or derived); empty when there is none.
    std::shared_ptr<CWidget> GetParentDialog() const;

    // The wide-screen fit on load: on the platforms it applies to, the horizontal scale becomes the screen's
    // width ratio to 4:3 (at most just under 1.25) and the vertical scale keeps its proportion.
    static bool WidescreenFitApplies(int32_t platform);
    static vec2 FitWidescreenScale(const vec2& scale, int32_t screenWidth, int32_t screenHeight);

    // ---- Overrides of the 2-D object
    void OnLoad() override;
    void Update(float frameTime) override;
    // Idle with no fade and no highlight running; starting either visits the widget again.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Destroy() override;
    void log(const char* prefix) override;

    static SFieldHandle s_NoInputField;
    static SFieldHandle s_EnabledField;
    static SFieldHandle s_ActiveAreaOffsetField;

protected:
    // Raise the widget's events by their place in the class's event list (WidgetEvents in the .cpp): the
    // definitions are looked up by name once per class, not on every pointer move of a drag.
    int32_t FireWidgetEvent(uint32_t event);
    template <class A>
    int32_t FireWidgetEventWith(uint32_t event, A argument);
    const SWidgetEventTable& GetWidgetEvents();
    void UpdateFadeAndHighlight(float frameTime);
    // Whether the ending timer already running would only be started anew to end at the same moment.
    bool KeepsEndingTimer(float seconds);

    // What a hit test reads, beside the 2-D object's size and inverse transformation that lie just before.
    vec2 m_ActiveAreaOffset{0.0f, 0.0f};
    // Set by a class whose IsPointInside may claim a point outside the box grown by the active area's
    // offset, or whose size is not its width and height fields (a label computes it): the hit test asks it
    // about every point.
    bool m_OwnPointTest = false;
    std::shared_ptr<CHitmapImage> m_Hitmap;
    std::string m_HitmapFile;
    std::unique_ptr<WidgetFader> m_Fader;
    std::unique_ptr<WidgetHighlighter> m_Highlighter;
    // The start and the end of highlights that last reached this one.
    uint32_t m_HighlightStartPass = 0;
    uint32_t m_HighlightFallPass = 0;
    // The event definitions of the widget's class, found on the first event.
    const SWidgetEventTable* m_WidgetEvents = nullptr;
};
} // namespace Tovra
