#include "core/Source/Widgets/CWidget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyDialog.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWidget, 0)

SFieldHandle CWidget::s_NoInputField;
SFieldHandle CWidget::s_EnabledField;
SFieldHandle CWidget::s_ActiveAreaOffsetField;

namespace
{
// The engine runs as the design's desktop platform, where widgets keep the scale they were made with.
constexpr int32_t kEnginePlatformCode = 0;
// Below this an active-area offset counts as none, and the hitmap refines the hit.
constexpr float kSignificantOffset = 0.1f;
constexpr float kInchesPerCentimetre = 0.3937008f;
// What a screen that reports nothing is taken to have.
constexpr float kDefaultScreenDpi = 96.0f;

// The widget's events in the order the class registers them; they are fired by this number.
namespace WidgetEvent
{
enum : uint32_t
{
    OnMouseEnter,
    OnMouseLeave,
    OnMouseMoveOver,
    OnMouseButtonDown,
    OnMouseLeftButtonDown,
    OnMouseRightButtonDown,
    OnMouseMiddleButtonDown,
    OnMouseButtonUp,
    OnMouseLeftButtonUp,
    OnMouseRightButtonUp,
    OnMouseMiddleButtonUp,
    OnClick,
    OnTouchClick,
    OnMouseClick,
    OnMouseLeftClick,
    OnMouseRightClick,
    OnMouseMiddleClick,
    OnRotateStart,
    OnRotateUpdate,
    OnRotateEnd,
    OnRotateCancel,
    OnZoomStart,
    OnZoomUpdate,
    OnZoomEnd,
    OnZoomCancel,
    OnFadeInFinished,
    OnFadeOutFinished,
    OnDragStart,
    OnDragUpdate,
    OnDragEnd,
    OnDragCancel,
    OnGrabStart,
    OnGrabUpdate,
    OnGrabEnd,
    OnGrabCancel,
    Count
};
} // namespace WidgetEvent
constexpr const char* kWidgetEventNames[WidgetEvent::Count] = {
    "OnMouseEnter",
    "OnMouseLeave",
    "OnMouseMoveOver",
    "OnMouseButtonDown",
    "OnMouseLeftButtonDown",
    "OnMouseRightButtonDown",
    "OnMouseMiddleButtonDown",
    "OnMouseButtonUp",
    "OnMouseLeftButtonUp",
    "OnMouseRightButtonUp",
    "OnMouseMiddleButtonUp",
    "OnClick",
    "OnTouchClick",
    "OnMouseClick",
    "OnMouseLeftClick",
    "OnMouseRightClick",
    "OnMouseMiddleClick",
    "OnRotateStart",
    "OnRotateUpdate",
    "OnRotateEnd",
    "OnRotateCancel",
    "OnZoomStart",
    "OnZoomUpdate",
    "OnZoomEnd",
    "OnZoomCancel",
    "OnFadeInFinished",
    "OnFadeOutFinished",
    "OnDragStart",
    "OnDragUpdate",
    "OnDragEnd",
    "OnDragCancel",
    "OnGrabStart",
    "OnGrabUpdate",
    "OnGrabEnd",
    "OnGrabCancel",
};

// An editor registers its list factory with the build tools; without one there is nothing to offer.
std::shared_ptr<IDropDownList> WidgetComponentClassDropDown()
{
    return {};
}

// A vector turned by an angle in degrees, the unit of the 2-D objects' rotation.
vec2 RotateVector(const vec2& vector, float degrees)
{
    const float radians = degrees * 3.1415927f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return vec2{vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}
} // namespace

CWidget::CWidget()
{
    m_BoolFields |= kEnabledBit;
    m_BoolFields &= ~kFitWidescreenBit;
}

CWidget::~CWidget() = default;

// ---- Events ------------------------------------------------------------------------------------------------

// The definitions of the widget events for one class: a class may declare an event of the same name again,
// so each class looks its own up, once.
struct SWidgetEventTable
{
    const CClassTypeInfo* m_Type = nullptr;
    std::weak_ptr<CClassTypeInfo> m_Record;
    std::array<const CTriggerDef*, WidgetEvent::Count> m_Definitions{};
};

const SWidgetEventTable& CWidget::GetWidgetEvents()
{
    const std::shared_ptr<CClassTypeInfo>& type = GetTypeInfo();
    if (m_WidgetEvents != nullptr && m_WidgetEvents->m_Type == type.get())
        return *m_WidgetEvents;
    // One table per class for the program's life (main thread only).
    static std::vector<std::unique_ptr<SWidgetEventTable>> s_Tables;
    SWidgetEventTable* table = nullptr;
    for (const std::unique_ptr<SWidgetEventTable>& candidate : s_Tables)
    {
        // The record is checked as well: a class removed from the registry may leave its address to another.
        if (candidate->m_Type == type.get() && !candidate->m_Record.expired())
        {
            table = candidate.get();
            break;
        }
    }
    if (table == nullptr)
    {
        table = s_Tables.emplace_back(std::make_unique<SWidgetEventTable>()).get();
        table->m_Type = type.get();
        table->m_Record = type;
        for (uint32_t event = 0; event < WidgetEvent::Count; ++event)
            table->m_Definitions[event] = type->FindTrigger(kWidgetEventNames[event]).get();
    }
    m_WidgetEvents = table;
    return *table;
}

int32_t CWidget::FireWidgetEvent(uint32_t event)
{
    // Most widgets have no event connected at all, and every hover fires two of them.
    if (!HasTriggers())
        return kFireNoTrigger;
    std::shared_ptr<CTrigger> instance = FindTrigger(GetWidgetEvents().m_Definitions[event]);
    if (!instance)
        return kFireNoTrigger;
    SEventCallInfo info{GetSelf()};
    void* args[] = {&info};
    return instance->Call(1, args);
}

template <class A>
int32_t CWidget::FireWidgetEventWith(uint32_t event, A argument)
{
    if (!HasTriggers())
        return kFireNoTrigger;
    std::shared_ptr<CTrigger> instance = FindTrigger(GetWidgetEvents().m_Definitions[event]);
    if (!instance)
        return kFireNoTrigger;
    SEventCallInfo info{GetSelf()};
    void* args[] = {&info, &argument};
    return instance->Call(2, args);
}

// ---- Switches ----------------------------------------------------------------------------------------------

void CWidget::SetEnabled(bool enabled)
{
    if (IsEnabled() == enabled)
        return;
    m_BoolFields = enabled ? (m_BoolFields | kEnabledBit) : (m_BoolFields & ~kEnabledBit);
    NotifyFieldChanged(s_EnabledField);
}

void CWidget::SetNoInput(bool noInput)
{
    if ((IsNoInput() != 0) == noInput)
        return;
    m_BoolFields = noInput ? (m_BoolFields | kNoInputBit) : (m_BoolFields & ~kNoInputBit);
    NotifyFieldChanged(s_NoInputField);
}

bool CWidget::IsInEditor() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// ---- Default gesture handlers ----------------------------------------------------------------------------

void CWidget::DragUpdate(SDragGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
}

void CWidget::DragEnd(SDragGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
}

void CWidget::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
}

void CWidget::GrabEnd(SGrabGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
}

void CWidget::RotateUpdate(SDragGestureEventInfo& gesture)
{
    SetRotation(gesture.localPosition.x + gesture.offset.x);
}

void CWidget::ZoomUpdate(SDragGestureEventInfo& gesture)
{
    SetScale(vec2{gesture.localPosition.x * gesture.offset.x, gesture.localPosition.y * gesture.offset.x});
}

// ---- Hit testing -------------------------------------------------------------------------------------------

bool CWidget::HitTest(const vec2& point)
{
    // The flag first: the editor question reaches into the hierarchy, for every widget a search passes.
    if ((m_BoolFields & kNoInputBit) != 0 && !IsInEditor())
        return true;
    if (!m_OwnPointTest)
    {
        // Nearly every widget a search passes lies away from the point: it is turned away here on its box
        // grown by the offset's positive part, which holds both the box grown by the offset in play and the
        // box as drawn in the editor, without the calls that IsPointInside and the size are.
        const vec2 local = WorldToLocal(point, true);
        const float ox = m_ActiveAreaOffset.x > 0.0f ? m_ActiveAreaOffset.x : 0.0f;
        const float oy = m_ActiveAreaOffset.y > 0.0f ? m_ActiveAreaOffset.y : 0.0f;
        if (!(-ox < local.x && local.x < m_Width + ox && -oy < local.y && local.y < m_Height + oy))
            return false;
    }
    return IsPointInside(point.x, point.y);
}

std::shared_ptr<CHierarchyObject> CWidget::HitTestChildren(const vec2& point, bool force, bool& hit)
{
    // A widget without children away from the point is the search's usual answer; the walk of the children
    // would come to the same after its own call.
    if (m_Children.empty() && !HitTest(point))
    {
        hit = false;
        return {};
    }
    return CHierarchyObject2D::HitTestChildren(point, force, hit);
}

bool CWidget::IsPointInside(float x, float y)
{
    return HitTestActiveArea(vec2{x, y}, m_ActiveAreaOffset, false);
}

bool CWidget::HitTestActiveArea(const vec2& point, const vec2& offset, bool forceHitmap)
{
    const vec2 local = WorldToLocal(point, true);
    // The editor shows widgets as they are drawn: the offset grows nothing there.
    const bool editor = IsInEditor();
    const float ox = editor ? 0.0f : offset.x;
    const float oy = editor ? 0.0f : offset.y;
    const float width = GetWidth();
    const float height = GetHeight();
    if (!(-ox < local.x && local.x < width + ox && -oy < local.y && local.y < height + oy))
        return false;
    const bool significant = std::fabs(ox) > kSignificantOffset || std::fabs(oy) > kSignificantOffset;
    if (significant && !forceHitmap)
        return true;
    if (!m_Hitmap && !m_HitmapFile.empty())
        LoadHitmap();
    if (!m_Hitmap)
        return true;
    const float u = std::clamp((local.x + ox) / (width + 2.0f * ox), 0.0f, 1.0f);
    const float v = std::clamp((local.y + oy) / (height + 2.0f * oy), 0.0f, 1.0f);
    return m_Hitmap->IsHit(u, v);
}

void CWidget::SetActiveAreaOffset(const vec2& offset)
{
    if (offset == m_ActiveAreaOffset)
        return;
    m_ActiveAreaOffset = offset;
    NotifyFieldChanged(s_ActiveAreaOffsetField);
}

void CWidget::LoadHitmap()
{
    m_Hitmap.reset();
    if (!m_HitmapFile.empty())
        m_Hitmap = GetHitmapCache().GetHitmap(m_HitmapFile);
}

vec2 CWidget::ComputeHitAreaMargin(float size, float dotsPerInch)
{
    const float wanted = size * kInchesPerCentimetre * dotsPerInch;
    const vec2 area =
        LocalVectorToWorld(vec2{GetWidth() + m_ActiveAreaOffset.x, GetHeight() + m_ActiveAreaOffset.y});
    const float rotation = GetRotationAbsolute();
    const vec2 upright = RotateVector(area, -rotation);
    const vec2 missing{std::max(wanted - upright.x, 0.0f) * 0.5f, std::max(wanted - upright.y, 0.0f) * 0.5f};
    const vec2 local = WorldVectorToLocal(missing);
    return RotateVector(local, rotation);
}

vec2 CWidget::GetHitAreaMargin(float size)
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return ComputeHitAreaMargin(size, environment != nullptr ? environment->GetScreenDPI() : kDefaultScreenDpi);
}

// ---- Fades -------------------------------------------------------------------------------------------------

void CWidget::FadeIn(float seconds)
{
    StopFade();
    m_Fader = std::make_unique<WidgetFader>(GetSelfAs<CWidget>(), seconds, true);
    ClearFrameIdle();
}

void CWidget::FadeOut(float seconds)
{
    StopFade();
    m_Fader = std::make_unique<WidgetFader>(GetSelfAs<CWidget>(), seconds, false);
    ClearFrameIdle();
}

void CWidget::StopFade()
{
    if (!m_Fader)
        return;
    // Taken off the widget first: the finished event may start the next fade.
    std::unique_ptr<WidgetFader> fader = std::move(m_Fader);
    fader->FinishAtOnce();
}

void CWidget::DeleteFade()
{
    m_Fader.reset();
}

void CWidget::FireFadeInFinished()
{
    FireWidgetEvent(WidgetEvent::OnFadeInFinished);
    OnFadeInFinished();
}

void CWidget::FireFadeOutFinished()
{
    FireWidgetEvent(WidgetEvent::OnFadeOutFinished);
    OnFadeOutFinished();
}

// ---- Highlight ---------------------------------------------------------------------------------------------

namespace
{
// Every highlighter records the widget's whole visible subtree, and each recorded widget starts (and ends)
// its own list in turn: a widget deep in the tree is reached once for every highlighted ancestor, and the
// widgets below it again for each of those, which grows with the powers of the depth. Within one outermost
// start, a widget that has started already would only start again the same way (its highlighter restarted,
// the same list recorded: a start changes no visibility); within one outermost end, a fall ends nothing
// (the timer does, later) and tells no one, so a widget that fell already would fall again towards the same
// end time. Each is passed by the second time.
uint32_t g_StartPass = 0;
uint32_t g_StartDepth = 0;
uint32_t g_FallPass = 0;
uint32_t g_FallDepth = 0;
// The object StartTimer makes for the ending timer.
constexpr std::string_view kEndingHighlighterTimerObject = "Timers_EndingHighlighter";
} // namespace

void CWidget::StartHighlight(bool animateWidget)
{
    SHighlighterSettings settings;
    settings.m_AnimateWidget = animateWidget;
    StartHighlight(settings);
}

void CWidget::StartHighlight(const SHighlighterSettings& settings)
{
    if (g_StartDepth == 0)
        ++g_StartPass;
    m_HighlightStartPass = g_StartPass;
    if (m_Highlighter)
    {
        // A pending end of the previous highlight must not cut this one short.
        StopTimer(kEndingHighlighterTimer);
        if (m_Highlighter->MatchesTexture())
            m_Highlighter->Restart();
        else
            m_Highlighter.reset();
    }
    if (!m_Highlighter)
    {
        m_Highlighter = std::make_unique<WidgetHighlighter>(GetSelfAs<CWidget>(), settings);
        ClearFrameIdle();
    }
    m_Highlighter->ClearChildren();
    std::vector<std::shared_ptr<CWidget>> widgets;
    GetChildWidgets(GetSelfAs<CHierarchyObject>(), widgets);
    ++g_StartDepth;
    for (size_t i = 1; i < widgets.size(); ++i)
    {
        if (!widgets[i]->IsVisible())
            continue;
        if (widgets[i]->m_HighlightStartPass != g_StartPass || !widgets[i]->m_Highlighter)
            widgets[i]->StartHighlight(false);
        // The child's start may have ended this widget's highlight through content.
        if (m_Highlighter)
            m_Highlighter->AddChild(widgets[i]);
    }
    --g_StartDepth;
}

void CWidget::EndHighlighter(bool atOnce)
{
    if (!m_Highlighter)
        return;
    if (!atOnce)
    {
        if (g_FallDepth == 0)
            ++g_FallPass;
        else if (m_HighlightFallPass == g_FallPass)
            return;
        m_HighlightFallPass = g_FallPass;
        ++g_FallDepth;
    }
    const std::vector<std::weak_ptr<CWidget>> children = m_Highlighter->GetChildren();
    for (const std::weak_ptr<CWidget>& entry : children)
    {
        if (std::shared_ptr<CWidget> child = entry.lock())
            child->EndHighlighter(atOnce);
    }
    if (atOnce)
    {
        if (!m_Highlighter)
            return;
        StopTimer(kEndingHighlighterTimer);
        HighlighterEnded();
        return;
    }
    --g_FallDepth;
    if (!m_Highlighter)
        return;
    m_Highlighter->StartFalling();
    const float seconds = GetHighlighterEndingTime();
    if (KeepsEndingTimer(seconds))
        return;
    StartTimer(kEndingHighlighterTimer, "HighlighterEnded", seconds, true);
    // A started timer is the object's last child, named after the timer; a start that made none leaves
    // another object last.
    CHierarchyObject* last = GetChildCount() > 0 ? GetChildPtr(GetChildCount() - 1) : nullptr;
    const bool started = last != nullptr && last->IsKindOf(CTimer::GetStaticTypeInfoPtr()) &&
                         last->GetName() == kEndingHighlighterTimerObject;
    m_Highlighter->SetEndingTimer(started ? last->GetSelfAs<CTimer>() : nullptr);
}

bool CWidget::KeepsEndingTimer(float seconds)
{
    // An end asked for again before anything moved (a grab's press and its release, each end of a gesture
    // over an item still falling from the last) would stop the timer and start one in its place that ends
    // at the same moment: the same period, counted from the same time, standing last among the children as
    // the new one would. Each stop and start made and destroyed a timer object. The period the new timer
    // would draw is still taken from the shared sequence, so every later draw stays where it was.
    std::shared_ptr<CTimer> timer = m_Highlighter->GetEndingTimer();
    if (!timer || timer->GetParentPtr() != this || m_pHierarchy == nullptr || m_pHierarchy->IsUpdating())
        return false;
    const float period = seconds < 0.001f ? 0.001f : seconds;
    if (GetChildPtr(GetChildCount() - 1) != timer.get() || !timer->IsActive() || timer->IsTimerPaused() ||
        timer->IsRaising() || timer->GetInterval() != period || timer->GetTimeLeft() != period)
        return false;
    NiloRand();
    return true;
}

void CWidget::HighlighterEnded()
{
    m_Highlighter.reset();
}

float CWidget::GetHighlighterEndingTime() const
{
    return m_Highlighter ? m_Highlighter->GetEndingTime() : 0.0f;
}

// ---- Input events ------------------------------------------------------------------------------------------

// Asked here before the call: every hover fires the two, and most widgets have no event connected.
void CWidget::FireMouseEnter(const std::shared_ptr<CWidget>& /*from*/, const vec2& /*position*/)
{
    if (HasTriggers())
        FireWidgetEvent(WidgetEvent::OnMouseEnter);
}

void CWidget::FireMouseLeave(const std::shared_ptr<CWidget>& /*to*/, const vec2& /*position*/)
{
    if (HasTriggers())
        FireWidgetEvent(WidgetEvent::OnMouseLeave);
}

void CWidget::FireMouseMoveOver(const vec2& /*position*/)
{
    FireWidgetEvent(WidgetEvent::OnMouseMoveOver);
}

void CWidget::FireMouseButtonDown(int32_t button, const vec2& /*position*/)
{
    FireWidgetEvent(WidgetEvent::OnMouseButtonDown);
    if (button == MOUSE_CODE_LEFT)
        FireWidgetEvent(WidgetEvent::OnMouseLeftButtonDown);
    else if (button == MOUSE_CODE_RIGHT)
        FireWidgetEvent(WidgetEvent::OnMouseRightButtonDown);
    else if (button == MOUSE_CODE_MIDDLE)
        FireWidgetEvent(WidgetEvent::OnMouseMiddleButtonDown);
}

void CWidget::FireMouseButtonUp(int32_t button, const vec2& /*position*/)
{
    FireWidgetEvent(WidgetEvent::OnMouseButtonUp);
    if (button == MOUSE_CODE_LEFT)
        FireWidgetEvent(WidgetEvent::OnMouseLeftButtonUp);
    else if (button == MOUSE_CODE_RIGHT)
        FireWidgetEvent(WidgetEvent::OnMouseRightButtonUp);
    else if (button == MOUSE_CODE_MIDDLE)
        FireWidgetEvent(WidgetEvent::OnMouseMiddleButtonUp);
}

void CWidget::FireClickEvents(int32_t kind, const vec2& position)
{
    switch (kind)
    {
    case CLICK_LEFT:
        FireWidgetEvent(WidgetEvent::OnMouseClick);
        FireWidgetEvent(WidgetEvent::OnMouseLeftClick);
        break;
    case CLICK_RIGHT:
        FireWidgetEvent(WidgetEvent::OnMouseClick);
        FireWidgetEvent(WidgetEvent::OnMouseRightClick);
        return;
    case CLICK_MIDDLE:
        FireWidgetEvent(WidgetEvent::OnMouseClick);
        FireWidgetEvent(WidgetEvent::OnMouseMiddleClick);
        return;
    case CLICK_TOUCH:
        FireWidgetEvent(WidgetEvent::OnTouchClick);
        break;
    default:
        return;
    }
    FireWidgetEventWith<vec2>(WidgetEvent::OnClick, position);
    FireActions("OnClick");
}

void CWidget::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
}

void CWidget::FireDragStart(SDragGestureEventInfo& gesture)
{
    DragStart(gesture);
    FireWidgetEventWith<SDragGestureEventInfo*>(WidgetEvent::OnDragStart, &gesture);
}

void CWidget::FireDragUpdate(SDragGestureEventInfo& gesture)
{
    DragUpdate(gesture);
    FireWidgetEventWith<SDragGestureEventInfo*>(WidgetEvent::OnDragUpdate, &gesture);
}

void CWidget::FireDragEnd(SDragGestureEventInfo& gesture)
{
    DragEnd(gesture);
    FireWidgetEventWith<SDragGestureEventInfo*>(WidgetEvent::OnDragEnd, &gesture);
}

void CWidget::FireDragCancel(SDragGestureEventInfo& gesture)
{
    DragCancel(gesture);
    FireWidgetEventWith<SDragGestureEventInfo*>(WidgetEvent::OnDragCancel, &gesture);
}

void CWidget::FireGrabStart(SGrabGestureEventInfo& gesture)
{
    GrabStart(gesture);
    FireWidgetEventWith<SGrabGestureEventInfo*>(WidgetEvent::OnGrabStart, &gesture);
}

void CWidget::FireGrabUpdate(SGrabGestureEventInfo& gesture)
{
    GrabUpdate(gesture);
    FireWidgetEventWith<SGrabGestureEventInfo*>(WidgetEvent::OnGrabUpdate, &gesture);
}

void CWidget::FireGrabEnd(SGrabGestureEventInfo& gesture)
{
    FireWidgetEventWith<SGrabGestureEventInfo*>(WidgetEvent::OnGrabEnd, &gesture);
    GrabEnd(gesture);
}

void CWidget::FireGrabCancel(SGrabGestureEventInfo& gesture)
{
    GrabCancel(gesture);
    FireWidgetEventWith<SGrabGestureEventInfo*>(WidgetEvent::OnGrabCancel, &gesture);
}

void CWidget::FireRotateStart(SDragGestureEventInfo& gesture)
{
    RotateStart(gesture);
    FireWidgetEvent(WidgetEvent::OnRotateStart);
}

void CWidget::FireRotateUpdate(SDragGestureEventInfo& gesture)
{
    RotateUpdate(gesture);
    FireWidgetEvent(WidgetEvent::OnRotateUpdate);
}

void CWidget::FireRotateEnd(SDragGestureEventInfo& gesture)
{
    RotateEnd(gesture);
    FireWidgetEvent(WidgetEvent::OnRotateEnd);
}

void CWidget::FireRotateCancel(SDragGestureEventInfo& gesture)
{
    RotateCancel(gesture);
    FireWidgetEvent(WidgetEvent::OnRotateCancel);
}

void CWidget::FireZoomStart(SDragGestureEventInfo& gesture)
{
    ZoomStart(gesture);
    FireWidgetEvent(WidgetEvent::OnZoomStart);
}

void CWidget::FireZoomUpdate(SDragGestureEventInfo& gesture)
{
    ZoomUpdate(gesture);
    FireWidgetEvent(WidgetEvent::OnZoomUpdate);
}

void CWidget::FireZoomEnd(SDragGestureEventInfo& gesture)
{
    ZoomEnd(gesture);
    FireWidgetEvent(WidgetEvent::OnZoomEnd);
}

void CWidget::FireZoomCancel(SDragGestureEventInfo& gesture)
{
    ZoomCancel(gesture);
    FireWidgetEvent(WidgetEvent::OnZoomCancel);
}

// ---- Tree queries ------------------------------------------------------------------------------------------

void CWidget::GetChildWidgets(const std::shared_ptr<CHierarchyObject>& object,
                              std::vector<std::shared_ptr<CWidget>>& widgets)
{
    if (!object)
        return;
    if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
        widgets.push_back(widget);
    for (CHierarchyObject* child : object->GetChildren())
        GetChildWidgets(child->GetSelfAs<CHierarchyObject>(), widgets);
}

std::shared_ptr<CWidget> CWidget::GetParentDialog() const
{
    for (CHierarchyObject* ancestor = GetParentPtr(); ancestor != nullptr; ancestor = ancestor->GetParentPtr())
    {
        if (IHierarchyDialog* dialog = ancestor->AsHierarchyDialog())
            return dialog->GetDialogWidget();
    }
    return {};
}

bool CWidget::WidescreenFitApplies(int32_t platform)
{
    return !IsDesktopPlatformCode(platform) && platform != 4;
}

vec2 CWidget::FitWidescreenScale(const vec2& scale, int32_t screenWidth, int32_t screenHeight)
{
    if (screenHeight == 0 || scale.x == 0.0f)
        return scale;
    const float ratio =
        (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / 1.3333334f;
    const float factor = ratio > 1.2499999f ? 1.2499999f : ratio;
    return vec2{factor, factor * scale.y / scale.x};
}

// ---- Overrides of the 2-D object ------------------------------------------------------------------------

void CWidget::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    if (IsInEditor() || !WidescreenFitApplies(kEnginePlatformCode) || !IsFitWidescreen())
        return;
    SetScale(FitWidescreenScale(GetScale(), 1024, 768));
}

void CWidget::Update(float frameTime)
{
    CHierarchyObject2D::Update(frameTime);
    UpdateFadeAndHighlight(frameTime);
}

const CHierarchyObject* CWidget::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CWidget* const s_Reference = new CWidget();
    return s_Reference;
}

bool CWidget::IsOwnUpdateIdle()
{
    return !m_Fader && !m_Highlighter;
}

void CWidget::UpdateFadeAndHighlight(float frameTime)
{
    if (m_Fader)
    {
        m_Fader->Step(frameTime);
        // The finished event may have replaced or dropped the fader.
        if (m_Fader && !m_Fader->IsRunning())
            m_Fader.reset();
    }
    if (m_Highlighter)
        m_Highlighter->Step(frameTime);
}

bool CWidget::IsAnimating(float& remaining)
{
    if (IsFading())
    {
        remaining = m_Fader->GetRemainingTime();
        return true;
    }
    return CHierarchyObject2D::IsAnimating(remaining);
}

void CWidget::FastForward()
{
    CHierarchyObject2D::FastForward();
    if (IsFading())
        StopFade();
}

void CWidget::Destroy()
{
    // A widget going away finishes nothing: no finished event, "Enabled" not restored.
    DeleteFade();
    m_Highlighter.reset();
    m_Hitmap.reset();
    CHierarchyObject2D::Destroy();
}

void CWidget::log(const char* prefix)
{
    CHierarchyObject2D::log(prefix);
    TV_LOG_INFO(0, "   IsEnabled: %d", IsEnabled() ? 1 : 0);
    TV_LOG_INFO(0, "   IsInputEnabled: %d", IsInputEnabled() ? 1 : 0);
}

// ---- Reflection --------------------------------------------------------------------------------------------

bool CWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_NoInputField.Set(type->AddField(CreateFlagField("", "No Input", &CWidget::m_BoolFields, kNoInputBit)) |
                       FieldDescription("When true, the object is transparent to input, regardless of other "
                                        "properties. Read the documentation for more information."));
    s_EnabledField.Set(type->AddField(CreateFlagField("", "Enabled", &CWidget::m_BoolFields, kEnabledBit)) |
                       FieldDescription("When true, the object will receive input events. Read the "
                                        "documentation for more information."));
    type->AddField(CreateFlagField("", "FitWidescreen", &CWidget::m_BoolFields, kFitWidescreenBit));
    s_ActiveAreaOffsetField.Set(type->AddField(CreateField("", "Active Area Offset", &CWidget::m_ActiveAreaOffset)) |
                                FieldPrecision(1) | FieldStep(0.5f));
    type->AddField(CreateField("", "Hitmap file", &CWidget::m_HitmapFile)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("") | FieldDescription("Provide a filename of a hitmap file.");
    type->AddField(SetFieldFlags(CreateField("", "WidgetComponents"), kFieldCustom)) |
        FieldDropDownFactory(&WidgetComponentClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnClick"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);

    type->AddFunction(CreateFunctionDef("IsEnabled", &CWidget::IsEnabled, 2));
    type->AddFunction(CreateFunctionDef("IsInputEnabled", &CWidget::IsInputEnabled, 2));
    type->AddFunction(CreateFunctionDef("SetEnabled", &CWidget::SetEnabled, 2));
    type->AddFunction(CreateFunctionDef("SetNoInput", &CWidget::SetNoInput, 2));
    type->AddFunction(CreateFunctionDef("HighlighterEnded", &CWidget::HighlighterEnded, 0));

    for (uint32_t event = 0; event < WidgetEvent::Count; ++event)
    {
        const char* name = kWidgetEventNames[event];
        if (event == WidgetEvent::OnClick)
            type->AddTrigger(CreateTrigger<vec2>(name));
        else if (event >= WidgetEvent::OnDragStart && event <= WidgetEvent::OnDragCancel)
            type->AddTrigger(CreateTrigger<SDragGestureEventInfo*>(name));
        else if (event >= WidgetEvent::OnGrabStart && event <= WidgetEvent::OnGrabCancel)
            type->AddTrigger(CreateTrigger<SGrabGestureEventInfo*>(name));
        else
            type->AddTrigger(CreateTrigger<>(name));
    }
    return true;
}
} // namespace Tovra
