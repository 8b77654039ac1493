/*
 * Turns the drag callbacks it receives into reflected triggers that carry a pointer to the
 * gesture. With the highlighter on, OnLoad also connects the start, end and cancel triggers back
 * to this element, so one drag both notifies listeners and switches its own highlight. These
 * connections go by name, so the strings in OnLoad must match the names given in RegisterMembers.
 */
#include "core/Source/Widgets/CSliderElement.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Widgets/ControlsCommon.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSliderElement, 0)

void CSliderElement::StartHighlightOnDrag()
{
    CWidget::StartHighlight(false);
}

void CSliderElement::EndHighlightOnDrag()
{
    EndHighlighter(false);
}

void CSliderElement::OnLoad()
{
    CPanel::OnLoad();
    // The flag is read only while loading: changing it later neither adds nor removes the
    // connections below.
    if (IsInEditor() || !m_UseWidgetHighlighter)
        return;
    ConnectUniqueTriggerTo("OnSliderDragStart", this, "StartHighlight");
    ConnectUniqueTriggerTo("OnSliderDragEnd", this, "EndHighlight");
    // A cancelled drag has to end the highlight too, or the element would stay lit.
    ConnectUniqueTriggerTo("OnSliderDragCancel", this, "EndHighlight");
}

void CSliderElement::DragStart(SDragGestureEventInfo& gesture)
{
    // Listeners get the address of the caller's gesture object, so they must not keep it beyond
    // the call.
    FireTriggerWith<SDragGestureEventInfo*>(*this, "OnSliderDragStart", &gesture);
}

void CSliderElement::DragUpdate(SDragGestureEventInfo& gesture)
{
    FireTriggerWith<SDragGestureEventInfo*>(*this, "OnSliderDragUpdate", &gesture);
}

void CSliderElement::DragEnd(SDragGestureEventInfo& gesture)
{
    FireTriggerWith<SDragGestureEventInfo*>(*this, "OnSliderDragEnd", &gesture);
}

void CSliderElement::DragCancel(SDragGestureEventInfo& gesture)
{
    FireTriggerWith<SDragGestureEventInfo*>(*this, "OnSliderDragCancel", &gesture);
}

void CSliderElement::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

bool CSliderElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Use Widget Highlighter", &CSliderElement::m_UseWidgetHighlighter)) |
        FieldDescription("Set this if you want this element to be highlighted during dragging");
    for (const char* name : {"OnSliderDragStart", "OnSliderDragUpdate", "OnSliderDragEnd", "OnSliderDragCancel"})
        type->AddTrigger(CreateTrigger<SDragGestureEventInfo*>(name));
    type->AddFunction(CreateFunction("StartHighlight", &CSliderElement::StartHighlightOnDrag));
    type->AddFunction(CreateFunction("EndHighlight", &CSliderElement::EndHighlightOnDrag));
    return true;
}
} // namespace Tovra
