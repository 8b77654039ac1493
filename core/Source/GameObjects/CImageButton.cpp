/*
 * Turns pointer and touch input into a choice of child image, sounds, actions and clicks. Mouse
 * events and touch gestures run on separate handlers, but both end in ShowImage and share
 * m_Hovered. A finished touch is passed on as a left click, so it takes the same click path as the
 * mouse. Update counts m_PressHold down, which keeps the pressed image up after a tap shorter than
 * the hold.
 */
#include "core/Source/GameObjects/CImageButton.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CImageButton, 0)

namespace
{
const char* const kOutImage = "Out";
const char* const kOverImage = "Over";
const char* const kPressImage = "Press";

// The button's own touch. The mouse makes the same gesture beside its clicks, which already reach the
// button as clicks: a mouse's touch would click it a second time.
bool IsSimpleTouch(const SGestureEventInfo& gesture)
{
    return gesture.type == GESTURE_SIMPLE_TOUCH && gesture.device != GESTURE_DEVICE_MOUSE;
}
} // namespace

bool CImageButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "Plays mechanics sounds", &CImageButton::m_BoolFields, kPlaysSoundsBit));
    type->AddField(CreateField("", "Cursor", &CImageButton::m_Cursor));
    type->AddField(SetFieldFlags(CreateField("Events", "OnEnter"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnLeave"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// The first child with the name decides: if it is not a widget the result is null, even if a later
// child of that name is one.
std::shared_ptr<CWidget> CImageButton::FindImageChild(const std::string& name) const
{
    for (CHierarchyObject* child : m_Children)
    {
        if (child->GetName() == name)
            return DynamicCast<CWidget>(child->GetSelfAs<CHierarchyObject>());
    }
    return nullptr;
}

void CImageButton::ShowImage(const std::string& name)
{
    std::shared_ptr<CWidget> out = FindImageChild(kOutImage);
    std::shared_ptr<CWidget> over = FindImageChild(kOverImage);
    if (!over)
        over = out;
    std::shared_ptr<CWidget> press = FindImageChild(kPressImage);
    if (!press)
        press = over;
    // The fallbacks can make these the same widget: with only "Out" present, all three are it.
    // Hiding must therefore finish before the chosen image is shown, or a later Hide would undo
    // the Show.
    for (const std::shared_ptr<CWidget>& image : {out, over, press})
    {
        if (image)
            image->Hide();
    }
    // A name other than the three leaves all the images hidden.
    if (name == kOutImage && out)
        out->Show();
    else if (name == kOverImage && over)
        over->Show();
    else if (name == kPressImage && press)
        press->Show();
}

void CImageButton::OnLoad()
{
    CWidget::OnLoad();
    ShowImage(kOutImage);
}

void CImageButton::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (IsInEditor())
    {
        RegisterMechanicsSound("Button_Click");
        RegisterMechanicsSound("Button_Over");
    }
}

void CImageButton::AddChild(CHierarchyObject* child)
{
    CWidget::AddChild(child);
    // The kind is checked before the static_cast, so children that are not widgets are added but
    // otherwise left alone.
    if (child != nullptr && child->IsKindOf(CWidget::GetStaticTypeInfoPtr()))
        static_cast<CWidget*>(child)->SetNoInput(true);
}

int32_t CImageButton::CursorLevel() const
{
    return GetParentDialog() ? kDialogCursorLevel : kCursorLevel;
}

void CImageButton::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    ShowImage(kOverImage);
    m_Hovered = true;
    if (PlaysSounds())
        PlayGameSound("Button_Over");
    FireActions("OnEnter");
    // A cursor of 0 means none was chosen; enter and leave test the same value, so such a button
    // leaves the cursor alone.
    if (m_Cursor != 0)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->SetCursor(CursorLevel(), m_Cursor);
    }
}

void CImageButton::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    ShowImage(kOutImage);
    m_Hovered = false;
    FireActions("OnLeave");
    if (m_Cursor != 0)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->SetCursor(CursorLevel(), std::string());
    }
}

void CImageButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
    if (button == MOUSE_CODE_LEFT)
        ShowImage(kPressImage);
}

void CImageButton::FireMouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonUp(button, position);
    // The button may be released after the pointer has left, so the hover flag picks the image to
    // return to.
    if (button == MOUSE_CODE_LEFT)
        ShowImage(m_Hovered ? kOverImage : kOutImage);
}

void CImageButton::FireClickEvents(int32_t kind, const vec2& position)
{
    // A tap arrives as CLICK_LEFT from SimpleTouchEnd, so passing the touch kind on as well could
    // count it twice.
    if (kind == CLICK_TOUCH)
        return;
    CWidget::FireClickEvents(kind, position);
    if (kind == CLICK_LEFT && PlaysSounds())
        PlayGameSound("Button_Click");
}

void CImageButton::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (!IsSimpleTouch(gesture))
        return;
    // The hold starts at 2 and Update takes one off per call. If the finger lifts before the first
    // call, "Press" stays through that call and the second one restores "Out".
    m_PressHold = kPressHoldFrames;
    ShowImage(kPressImage);
    if (PlaysSounds())
        PlayGameSound("Button_Over");
    FireActions("OnEnter");
    m_Hovered = true;
}

void CImageButton::TouchLeave()
{
    // "OnLeave" fires only after an enter, so a cancel that follows a finished touch does not fire
    // it again.
    if (!m_Hovered)
        return;
    // While the hold is still running, the return to "Out" is left to Update.
    if (m_PressHold == 0)
        ShowImage(kOutImage);
    FireActions("OnLeave");
    m_Hovered = false;
}

void CImageButton::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (!IsSimpleTouch(gesture))
        return;
    // Leaving comes before the click, so the "OnLeave" actions run ahead of those of the click.
    TouchLeave();
    FireClickEvents(CLICK_LEFT, gesture.position);
}

void CImageButton::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (IsSimpleTouch(gesture))
        TouchLeave();
}

void CImageButton::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (m_PressHold == 0)
        return;
    --m_PressHold;
    // A finger still down when the hold runs out keeps "Press" shown; TouchLeave then finds the
    // hold at 0 and restores "Out" itself.
    if (m_PressHold == 0 && !m_Hovered)
        ShowImage(kOutImage);
}

void CImageButton::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_SIMPLE_TOUCH);
}
} // namespace Tovra
