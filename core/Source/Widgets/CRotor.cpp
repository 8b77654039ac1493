#include "core/Source/Widgets/CRotor.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IGfx2DRenderer.h"
#include "core/Source/Widgets/CLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotorElement, 0)
TV_RTTI_IMPLEMENT(CRotor, 0)

namespace
{
// Editor inspection toggles, shared by every rotor as the editor shows one at a time.
bool g_RotorInBetweenKeys = false;
bool g_RotorOverShown = false;

color RotorTimes(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void RotorPlaceImage(const std::shared_ptr<IGfxImage2D>& image, const color& tint, const matrix4& transform)
{
    if (!image)
        return;
    image->SetColor(tint);
    image->SetSize(1.0f, 1.0f);
    image->SetTransform(transform);
}

std::shared_ptr<IGfxImage2D> RotorAddImage(CHierarchyObject2D& owner, const std::string& texture, bool visible)
{
    std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(owner.AddImage2D());
    if (!image)
        return nullptr;
    image->SetTexture(texture);
    image->SetBlendMode(GFX_BLEND_ALPHA);
    image->SetVisible(visible);
    return image;
}

bool RotorFieldIs(const CClassField* field, std::initializer_list<const char*> names)
{
    if (field == nullptr)
        return false;
    for (const char* name : names)
    {
        if (field->GetName() == name)
            return true;
    }
    return false;
}
} // namespace

// ---- CRotorElement ---------------------------------------------------------------------------------------

bool CRotorElement::IsShown()
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (hierarchy && hierarchy->GetCreationFlag1())
        return true;
    const std::shared_ptr<CClassField> field = GetTypeInfo()->FindField("Hide Conditions");
    if (!field || CollectListFieldObjects(this, field.get())->GetObjects().empty())
        return true;
    return !CheckConditions("Hide Conditions", true);
}

std::shared_ptr<CRotor> CRotorElement::FindRotor() const
{
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<CRotor> rotor = DynamicCast<CRotor>(parent))
            return rotor;
    }
    return {};
}

void CRotorElement::RebuildOwner()
{
    const std::shared_ptr<CRotor> rotor = FindRotor();
    if (!rotor || !rotor->IsLoaded())
        return;
    rotor->RebuildSlots();
    rotor->LayoutAll();
    rotor->UpdateOverState();
}

void CRotorElement::OnCreate(bool whileLoading)
{
    CHierarchyObject::OnCreate(whileLoading);
    if (!whileLoading)
        RebuildOwner();
}

void CRotorElement::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    RebuildOwner();
}

void CRotorElement::Destroy()
{
    // Found before the base detaches the element from its parent.
    const std::shared_ptr<CRotor> rotor = FindRotor();
    CHierarchyObject::Destroy();
    if (rotor && rotor->IsLoaded())
    {
        rotor->RebuildSlots();
        rotor->LayoutAll();
        rotor->UpdateOverState();
    }
}

bool CRotorElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Title", &CRotorElement::m_Title));
    type->AddField(CreateField("", "Subtitle", &CRotorElement::m_Subtitle));
    type->AddField(CreateField("", "Button Text", &CRotorElement::m_ButtonText));
    type->AddField(CreateField("", "Image", &CRotorElement::m_Image)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Image", &CRotorElement::m_OverImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Color", &CRotorElement::m_OverColor));
    type->AddField(SetFieldFlags(CreateField("", "Hide Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnElementClick"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// ---- CRotor: the ring ------------------------------------------------------------------------------------

CRotor::CRotor() = default;

SRingGeometry CRotor::Geometry() const
{
    return SRingGeometry{m_RotorRadius,    m_ElementDeviation, m_OffsetFromCenter,
                         m_FarSizePercent, m_FarOverPercent,   m_FarShadowPercent};
}

void CRotor::BuildKeyPositions()
{
    Ring::BuildKeys(Geometry(), m_InactiveRows, m_Keys, m_StartKey);
}

void CRotor::ReleaseSlots()
{
    for (SSlot& slot : m_Slots)
    {
        for (const std::shared_ptr<IGfxImage2D>& image : {slot.glow, slot.image, slot.shadow, slot.over})
        {
            if (image)
                RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(image));
        }
    }
    m_Slots.clear();
}

void CRotor::RebuildSlots()
{
    ReleaseSlots();
    std::vector<std::shared_ptr<CRotorElement>> elements;
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindField("Elements"))
    {
        // Held while walked: the list lives in the collection.
        const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
        {
            std::shared_ptr<CRotorElement> element = DynamicCast<CRotorElement>(object);
            if (element && element->IsShown())
                elements.push_back(std::move(element));
        }
    }
    const uint32_t count = static_cast<uint32_t>(elements.size());
    const uint32_t slots = Ring::SlotCount(count, m_InactiveRows);
    if (slots == 0)
        return;
    const bool visible = IsVisible();
    const color& tint = GetColorAbsolute();
    m_Slots.reserve(slots);
    for (uint32_t i = 0; i < slots; ++i)
    {
        const std::shared_ptr<CRotorElement>& element = elements[i % count];
        SSlot slot;
        slot.element = element;
        slot.glow = RotorAddImage(*this, m_GlowImage, visible);
        slot.image = RotorAddImage(*this, element->GetImage(), visible);
        slot.shadow = RotorAddImage(*this, m_ShadowImage, visible);
        slot.over = RotorAddImage(*this, element->GetOverImage(), false);
        const bool complete = slot.glow && slot.image && slot.shadow && slot.over;
        if (slot.image)
            slot.image->SetColor(tint);
        if (slot.over)
            slot.over->SetColor(RotorTimes(tint, element->GetOverColor()));
        m_Slots.push_back(std::move(slot));
        if (!complete)
            break;
    }
}

float CRotor::GetCircularOffset(uint32_t index) const
{
    return Ring::CircularOffset(static_cast<float>(index), m_Position, static_cast<uint32_t>(m_Slots.size()));
}

void CRotor::LayoutAll()
{
    const uint32_t n = static_cast<uint32_t>(m_Slots.size());
    for (uint32_t i = 0; i < n; ++i)
    {
        SSlot& slot = m_Slots[i];
        slot.offset = GetCircularOffset(i);
        slot.depth = Ring::DepthRank(slot.offset, n);
        PlaceElement(slot);
    }
}

void CRotor::PlaceElement(SSlot& slot)
{
    if (m_Keys.empty())
        return;
    const size_t last = m_Keys.size() - 1;
    const float f = std::fabs(slot.offset);
    const size_t k0 = std::min(static_cast<size_t>(f), last);
    const size_t k1 = std::min(static_cast<size_t>(f + 1.0f), last);
    const float t = std::clamp(f - static_cast<float>(k0), 0.0f, 1.0f);
    LayoutElement(m_Keys[k0], m_Keys[k1], Ring::EaseOut(t), Ring::SideOf(slot.offset), slot);
}

void CRotor::LayoutElement(const SRingKey& a, const SRingKey& b, float weight, float side, SSlot& slot)
{
    const SRingKey key = Ring::LerpKey(a, b, weight);
    color base = GetColorAbsolute();
    base.a *= key.alpha;
    color over = base;
    if (slot.element)
        over = RotorTimes(base, slot.element->GetOverColor());
    over.a *= key.over;
    const matrix4 pose = Ring::PoseMatrix(key, side);
    const vec2 size{GetWidth(), GetHeight()};
    RotorPlaceImage(slot.glow, color{1.0f, 1.0f, 1.0f, key.glow}, Ring::QuadMatrix(pose, m_GlowSize, key, side, size));
    RotorPlaceImage(slot.image, base, Ring::QuadMatrix(pose, m_ImageSize, key, side, size));
    RotorPlaceImage(slot.shadow, color{1.0f, 1.0f, 1.0f, key.shadow * key.alpha},
                    Ring::QuadMatrix(pose, m_ShadowSize, key, side, size));
    RotorPlaceImage(slot.over, over, Ring::QuadMatrix(pose, m_OverImageSize, key, side, size));
    slot.corners = Ring::QuadCorners(Ring::QuadMatrix(pose, m_ActiveSize, key, side, size));
}

void CRotor::SetRingPosition(float position)
{
    if (!Ring::WrapPosition(position, static_cast<uint32_t>(m_Slots.size())))
        return;
    m_Position = position;
    LayoutAll();
}

int32_t CRotor::HitTestElement(const vec2& point) const
{
    const int32_t n = static_cast<int32_t>(m_Slots.size());
    if (n == 0)
        return -1;
    const int32_t front = std::clamp(static_cast<int32_t>(m_Position), 0, n - 1);
    if (Ring::QuadContains(m_Slots[front].corners, point))
        return front;
    const int32_t rows = static_cast<int32_t>(Ring::CappedRows(m_InactiveRows));
    for (int32_t r = 1; r <= rows; ++r)
    {
        const int32_t left = ((front - r) % n + n) % n;
        if (Ring::QuadContains(m_Slots[left].corners, point))
            return left;
        const int32_t right = (front + r) % n;
        if (Ring::QuadContains(m_Slots[right].corners, point))
            return right;
    }
    return -1;
}

// ---- Motion ----------------------------------------------------------------------------------------------

void CRotor::SnapTo(int32_t index)
{
    const int32_t n = static_cast<int32_t>(m_Slots.size());
    if (n == 0)
        return;
    const float offset = GetCircularOffset(static_cast<uint32_t>(((index % n) + n) % n));
    if (!m_Motion.StartSnap(m_Position, offset, m_SwitchTime))
        UpdateElementWidgets();
}

void CRotor::FlingBy(int32_t count)
{
    if (!m_Motion.StartFling(m_Position, count, m_SwitchTime))
        UpdateElementWidgets();
}

void CRotor::StartStartingAnimation(float moveTime, float delayTime)
{
    if (!m_Motion.StartOpening(m_Position, moveTime, delayTime))
        UpdateElementWidgets();
    LayoutStartingAnimation(0.0f);
}

void CRotor::LayoutStartingAnimation(float progress)
{
    if (m_Keys.empty())
        return;
    const float weight = Ring::EaseOut(progress);
    const size_t last = m_Keys.size() - 1;
    const float reach = static_cast<float>(Ring::CappedRows(m_InactiveRows)) + 2.0f;
    for (SSlot& slot : m_Slots)
    {
        const float f = std::fabs(slot.offset);
        if (!(f < reach))
            continue;
        const size_t k = std::min(static_cast<size_t>(std::floor(f + 0.5f)), last);
        LayoutElement(m_StartKey, m_Keys[k], weight, Ring::SideOf(slot.offset), slot);
    }
}

void CRotor::Update(float frameTime)
{
    CWidget::Update(frameTime);
    m_IdleTime += frameTime;
    if (!m_Motion.active)
    {
        if (m_AutoScroll && m_IdleTime > m_AutoScrollDelay)
        {
            m_IdleTime = 0.0f;
            SnapTo(static_cast<int32_t>(m_Position) + 1);
        }
        return;
    }
    const float progress = m_Motion.Advance(frameTime);
    const bool opening = m_Motion.kind == SRingMotion::OPENING;
    if (m_Motion.active)
    {
        if (opening)
            LayoutStartingAnimation(progress);
        else
            SetRingPosition(m_Motion.PositionAt(progress));
        return;
    }
    if (opening)
        LayoutAll();
    else
        SetRingPosition(m_Motion.to);
    UpdateElementWidgets();
    UpdateOverState();
}

// ---- Input -----------------------------------------------------------------------------------------------

void CRotor::DragStart(SDragGestureEventInfo& gesture)
{
    // The drag turns the ring; the rotor itself stays on its layer.
    gesture.layer = -1;
    m_IdleTime = 0.0f;
    m_Velocity = 0.0f;
    m_Dragging = true;
    m_LastDragTick = GetTickMs();
    m_LastDragX = gesture.localPosition.x;
    const bool wasRunning = m_Motion.active;
    m_Motion.Stop();
    if (!wasRunning)
        UpdateOverState();
    UpdateElementWidgets();
}

void CRotor::DragUpdate(SDragGestureEventInfo& gesture)
{
    m_IdleTime = 0.0f;
    const uint32_t now = GetTickMs();
    const uint32_t elapsed = now - m_LastDragTick;
    const float inverse = elapsed == 0 ? 0.001f : 1.0f / static_cast<float>(elapsed);
    m_Velocity = (gesture.localPosition.x - m_LastDragX) * 1000.0f * inverse;
    TV_LOG_DEBUG(1, "VELOCITY: %f", static_cast<double>(m_Velocity));
    m_LastDragTick = now;
    m_LastDragX = gesture.localPosition.x;
    const float width = GetWidth();
    if (!(width > 0.0f))
        return;
    SetRingPosition(m_Position - gesture.delta.x * 4.0f / width);
}

void CRotor::SettleAfterDrag()
{
    m_IdleTime = 0.0f;
    m_Velocity = 0.0f;
    m_LastDragX = 0.0f;
    m_LastDragTick = 0;
    m_Dragging = false;
}

void CRotor::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    const float n = static_cast<float>(m_Slots.size());
    const float steps = std::clamp(std::trunc(m_Velocity / -2000.0f), -n, n);
    const int32_t count = static_cast<int32_t>(steps);
    TV_LOG_INFO(1, "ROTOR: vel(%6.2f) cur(%4.2f) off(%d)", static_cast<double>(m_Velocity),
                static_cast<double>(m_Position), count);
    SettleAfterDrag();
    if (count != 0)
        FlingBy(count);
    else
        SnapTo(static_cast<int32_t>(m_Position + 0.5f));
}

void CRotor::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    SettleAfterDrag();
    SnapTo(static_cast<int32_t>(m_Position + 0.5f));
}

void CRotor::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    m_IdleTime = 0.0f;
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    const int32_t hit = HitTestElement(WorldToLocal(position, true));
    if (hit < 0)
        return;
    if (hit == static_cast<int32_t>(m_Position))
        OnClickElementButton();
    else
        SnapTo(hit);
}

void CRotor::OnClickNext()
{
    m_IdleTime = 0.0f;
    SnapTo(static_cast<int32_t>(m_Position) + 1);
}

void CRotor::OnClickPrev()
{
    m_IdleTime = 0.0f;
    SnapTo(static_cast<int32_t>(m_Position) - 1);
}

void CRotor::OnClickElementButton()
{
    m_IdleTime = 0.0f;
    const size_t front = static_cast<size_t>(m_Position);
    if (front < m_Slots.size() && m_Slots[front].element)
        m_Slots[front].element->FireElementClick();
}

void CRotor::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    m_Hovered = true;
    m_Pointer = WorldToLocal(position, true);
    UpdateOverState();
}

void CRotor::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_Hovered = false;
    UpdateOverState();
}

void CRotor::FireMouseMoveOver(const vec2& position)
{
    CWidget::FireMouseMoveOver(position);
    m_Pointer = WorldToLocal(position, true);
    UpdateOverState();
}

void CRotor::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(0);
    gestures.insert(1);
}

void CRotor::UpdateOverState()
{
    if (IsInEditor())
        return;
    const int32_t hit = m_Hovered ? HitTestElement(m_Pointer) : -1;
    const bool visible = IsVisible();
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        SSlot& slot = m_Slots[i];
        slot.overShown = static_cast<int32_t>(i) == hit;
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRotor::UpdateElementWidgets()
{
    const bool show = !m_Motion.active && !m_Dragging;
    const size_t front = static_cast<size_t>(m_Position);
    const std::shared_ptr<CRotorElement> element =
        front < m_Slots.size() ? m_Slots[front].element : std::shared_ptr<CRotorElement>();
    const std::shared_ptr<CDynamicLabel> title = m_TitleLabel.lock();
    const std::shared_ptr<CDynamicLabel> subtitle = m_SubtitleLabel.lock();
    if (element)
    {
        if (title)
            title->SetText(element->GetTitle());
        if (subtitle)
            subtitle->SetText(element->GetSubtitle());
        if (const std::shared_ptr<CDynamicLabel> buttonLabel = m_ElementWidgetLabel.lock())
            buttonLabel->SetText(element->GetButtonText());
    }
    const std::shared_ptr<CWidget> faded[] = {title, subtitle, m_ElementWidget.lock()};
    for (const std::shared_ptr<CWidget>& widget : faded)
    {
        if (!widget || widget->IsVisible() == show)
            continue;
        if (show)
            widget->FadeIn(m_ButtonFadeTime);
        else
            widget->FadeOut(m_ButtonFadeTime);
    }
}

// ---- Life cycle and drawing ------------------------------------------------------------------------------

void CRotor::OnLoad()
{
    CWidget::OnLoad();
    if (!IsInEditor())
    {
        if (const std::shared_ptr<CWidget> next = m_NextWidget.lock())
            next->ConnectUniqueTriggerTo("OnClick", this, "OnClickNext", false);
        if (const std::shared_ptr<CWidget> prev = m_PrevWidget.lock())
            prev->ConnectUniqueTriggerTo("OnClick", this, "OnClickPrev", false);
        if (const std::shared_ptr<CWidget> button = m_ElementWidget.lock())
            button->ConnectUniqueTriggerTo("OnClick", this, "OnClickElementButton", false);
    }
    BuildKeyPositions();
    RebuildSlots();
    LayoutAll();
    UpdateElementWidgets();
    m_Loaded = true;
}

void CRotor::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (RotorFieldIs(field, {"Switch between key positions"}))
    {
        const bool wasSet = g_RotorInBetweenKeys;
        g_RotorInBetweenKeys = !wasSet;
        SetRingPosition(wasSet ? 0.0f : 0.5f);
        return;
    }
    if (RotorFieldIs(field, {"Show/hide over image"}))
    {
        const bool wasSet = g_RotorOverShown;
        g_RotorOverShown = !wasSet;
        const bool visible = IsVisible();
        for (size_t i = 0; i < m_Slots.size(); ++i)
        {
            m_Slots[i].overShown = !wasSet && i == 0;
            if (m_Slots[i].over)
                m_Slots[i].over->SetVisible(m_Slots[i].overShown && visible);
        }
        return;
    }
    if (RotorFieldIs(field, {"Rotor Radius", "Element Deviation", "Offset From Center",
                             "Far Element Size Percentage", "Far Element Over Percentage",
                             "Far Element Shadow Percentage", "Inactive Elements Rows", "Element Image Size",
                             "Over Image Size", "Element Glow Size", "Element Shadow Size"}))
    {
        BuildKeyPositions();
        RebuildSlots();
        LayoutAll();
        UpdateOverState();
    }
}

void CRotor::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool visible = IsVisible();
    for (SSlot& slot : m_Slots)
    {
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRotor::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    const std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer || m_Slots.empty())
        return;
    // Four orders a slot, so two slots never share one; ranks start above -2 (the back slots).
    const int64_t base = GetRenderOrder();
    int64_t highest = base;
    for (const SSlot& slot : m_Slots)
    {
        int64_t order = base + 4 * (static_cast<int64_t>(slot.depth) + 2);
        for (const std::shared_ptr<IGfxImage2D>& image : {slot.glow, slot.image, slot.shadow, slot.over})
        {
            if (image)
                image->SetRenderOrder(static_cast<uint32_t>(std::max<int64_t>(order, 0)));
            highest = std::max(highest, order);
            ++order;
        }
    }
    while (renderer->NextRenderOrder() <= highest)
    {
    }
}

void CRotor::UpdateGfxColor()
{
    CWidget::UpdateGfxColor();
    LayoutAll();
    if (m_Motion.active && m_Motion.kind == SRingMotion::OPENING)
        LayoutStartingAnimation(std::min(m_Motion.Progress(), 1.0f));
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CRotor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Rotor Radius", &CRotor::m_RotorRadius));
    type->AddField(CreateField("", "Element Deviation", &CRotor::m_ElementDeviation));
    type->AddField(CreateField("", "Offset From Center", &CRotor::m_OffsetFromCenter));
    type->AddField(CreateField("", "Far Element Size Percentage", &CRotor::m_FarSizePercent));
    type->AddField(CreateField("", "Far Element Over Percentage", &CRotor::m_FarOverPercent));
    type->AddField(CreateField("", "Far Element Shadow Percentage", &CRotor::m_FarShadowPercent));
    type->AddField(CreateField("", "Element Switch Time", &CRotor::m_SwitchTime));
    type->AddField(CreateField("", "Element Button Fade Time", &CRotor::m_ButtonFadeTime));
    type->AddField(CreateField("", "Auto Scroll Delay", &CRotor::m_AutoScrollDelay));
    type->AddField(CreateField("", "Inactive Elements Rows", &CRotor::m_InactiveRows));
    type->AddField(CreateField("", "Auto Scroll Enabled", &CRotor::m_AutoScroll));
    type->AddField(CreateField("", "Element Image Size", &CRotor::m_ImageSize));
    type->AddField(CreateField("", "Over Image Size", &CRotor::m_OverImageSize));
    type->AddField(CreateField("", "Element Active Size", &CRotor::m_ActiveSize));
    type->AddField(CreateField("", "Element Glow Size", &CRotor::m_GlowSize));
    type->AddField(CreateField("", "Element Shadow Size", &CRotor::m_ShadowSize));
    type->AddField(CreateField("", "Glow Image", &CRotor::m_GlowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Shadow Image", &CRotor::m_ShadowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Title Label", &CRotor::m_TitleLabel));
    type->AddField(CreateField("", "Subtitle Label", &CRotor::m_SubtitleLabel));
    type->AddField(CreateField("", "Element Widget", &CRotor::m_ElementWidget));
    type->AddField(CreateField("", "Element Widget Label", &CRotor::m_ElementWidgetLabel));
    type->AddField(CreateField("", "Next Element Widget", &CRotor::m_NextWidget));
    type->AddField(CreateField("", "Prev Element Widget", &CRotor::m_PrevWidget));
    type->AddField(SetFieldFlags(CreateField("", "Elements"), kFieldCustom));
    type->AddFunction(CreateFunction("OnClickNext", &CRotor::OnClickNext));
    type->AddFunction(CreateFunction("OnClickPrev", &CRotor::OnClickPrev));
    type->AddFunction(CreateFunction("OnClickElementButton", &CRotor::OnClickElementButton));
    type->AddField(SetFieldFlags(CreateField("", "Switch between key positions"), kFieldEditorAction));
    type->AddField(SetFieldFlags(CreateField("", "Show/hide over image"), kFieldEditorAction));
    return true;
}
} // namespace Tovra
