#include "WidgetsTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra::Test
{
std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

std::string JoinJournal()
{
    std::string text;
    for (const std::string& entry : Journal())
        text += (text.empty() ? "" : ", ") + entry;
    return text;
}

TV_RTTI_IMPLEMENT(CEventJournal, 0)
TV_RTTI_IMPLEMENT(CWidgetProbe, 0)
TV_RTTI_IMPLEMENT(CJournalAction, 0)

bool CWidgetProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CJournalAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CWidgetProbe::DragStart(SDragGestureEventInfo& gesture)
{
    Journal().push_back(GetName() + " DragStart");
    gesture.layer = m_StartLayer;
}

void CWidgetProbe::DragEnd(SDragGestureEventInfo& gesture)
{
    CWidget::DragEnd(gesture);
    Journal().push_back(GetName() + " DragEnd");
}

void CWidgetProbe::DragCancel(SDragGestureEventInfo&)
{
    Journal().push_back(GetName() + " DragCancel");
}

void CWidgetProbe::GrabStart(SGrabGestureEventInfo&)
{
    Journal().push_back(GetName() + " GrabStart");
}

void CWidgetProbe::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CWidget::GrabEnd(gesture);
    Journal().push_back(GetName() + " GrabEnd");
}

void CWidgetProbe::GrabCancel(SGrabGestureEventInfo&)
{
    Journal().push_back(GetName() + " GrabCancel");
}

void CWidgetProbe::DraggedObjectEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&)
{
    Journal().push_back(GetName() + " enter " + (dragged ? dragged->GetName() : "none"));
}

void CWidgetProbe::DraggedObjectOver(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&)
{
    Journal().push_back(GetName() + " over " + (dragged ? dragged->GetName() : "none"));
}

void CWidgetProbe::DraggedObjectLeave(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&)
{
    Journal().push_back(GetName() + " leave " + (dragged ? dragged->GetName() : "none"));
}

void CWidgetProbe::DraggedObjectDrop(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&)
{
    Journal().push_back(GetName() + " drop " + (dragged ? dragged->GetName() : "none"));
}

void CWidgetProbe::GrabbedObjectDrop(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo&)
{
    Journal().push_back(GetName() + " grab drop " + (grabbed ? grabbed->GetName() : "none"));
}

bool CWidgetProbe::KeyboardKeyDown(int32_t key)
{
    Journal().push_back(GetName() + " key " + std::to_string(key));
    return m_HandlesKeys;
}

void CWidgetProbe::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(m_Expected.begin(), m_Expected.end());
}

bool CEventJournal::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("OnMouseEnter", &CEventJournal::OnMouseEnter));
    type->AddFunction(CreateFunction("OnMouseLeave", &CEventJournal::OnMouseLeave));
    type->AddFunction(CreateFunction("OnMouseMoveOver", &CEventJournal::OnMouseMoveOver));
    type->AddFunction(CreateFunction("OnMouseButtonDown", &CEventJournal::OnMouseButtonDown));
    type->AddFunction(CreateFunction("OnMouseLeftButtonDown", &CEventJournal::OnMouseLeftButtonDown));
    type->AddFunction(CreateFunction("OnMouseRightButtonDown", &CEventJournal::OnMouseRightButtonDown));
    type->AddFunction(CreateFunction("OnMouseMiddleButtonDown", &CEventJournal::OnMouseMiddleButtonDown));
    type->AddFunction(CreateFunction("OnMouseButtonUp", &CEventJournal::OnMouseButtonUp));
    type->AddFunction(CreateFunction("OnMouseLeftButtonUp", &CEventJournal::OnMouseLeftButtonUp));
    type->AddFunction(CreateFunction("OnMouseRightButtonUp", &CEventJournal::OnMouseRightButtonUp));
    type->AddFunction(CreateFunction("OnMouseMiddleButtonUp", &CEventJournal::OnMouseMiddleButtonUp));
    type->AddFunction(CreateFunction("OnTouchClick", &CEventJournal::OnTouchClick));
    type->AddFunction(CreateFunction("OnMouseClick", &CEventJournal::OnMouseClick));
    type->AddFunction(CreateFunction("OnMouseLeftClick", &CEventJournal::OnMouseLeftClick));
    type->AddFunction(CreateFunction("OnMouseRightClick", &CEventJournal::OnMouseRightClick));
    type->AddFunction(CreateFunction("OnMouseMiddleClick", &CEventJournal::OnMouseMiddleClick));
    type->AddFunction(CreateFunction("OnRotateStart", &CEventJournal::OnRotateStart));
    type->AddFunction(CreateFunction("OnRotateUpdate", &CEventJournal::OnRotateUpdate));
    type->AddFunction(CreateFunction("OnRotateEnd", &CEventJournal::OnRotateEnd));
    type->AddFunction(CreateFunction("OnRotateCancel", &CEventJournal::OnRotateCancel));
    type->AddFunction(CreateFunction("OnZoomStart", &CEventJournal::OnZoomStart));
    type->AddFunction(CreateFunction("OnZoomUpdate", &CEventJournal::OnZoomUpdate));
    type->AddFunction(CreateFunction("OnZoomEnd", &CEventJournal::OnZoomEnd));
    type->AddFunction(CreateFunction("OnZoomCancel", &CEventJournal::OnZoomCancel));
    type->AddFunction(CreateFunction("OnFadeInFinished", &CEventJournal::OnFadeInFinished));
    type->AddFunction(CreateFunction("OnFadeOutFinished", &CEventJournal::OnFadeOutFinished));
    type->AddFunction(CreateFunction("OnDragStart", &CEventJournal::OnDragStart));
    type->AddFunction(CreateFunction("OnDragUpdate", &CEventJournal::OnDragUpdate));
    type->AddFunction(CreateFunction("OnDragEnd", &CEventJournal::OnDragEnd));
    type->AddFunction(CreateFunction("OnDragCancel", &CEventJournal::OnDragCancel));
    type->AddFunction(CreateFunction("OnGrabStart", &CEventJournal::OnGrabStart));
    type->AddFunction(CreateFunction("OnGrabUpdate", &CEventJournal::OnGrabUpdate));
    type->AddFunction(CreateFunction("OnGrabEnd", &CEventJournal::OnGrabEnd));
    type->AddFunction(CreateFunction("OnGrabCancel", &CEventJournal::OnGrabCancel));
    type->AddFunction(CreateFunction("OnClick", &CEventJournal::OnClick));
    return true;
}

void CEventJournal::Watch(CWidget& widget)
{
    for (const char* name : {"OnMouseEnter", "OnMouseLeave", "OnMouseMoveOver", "OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseRightButtonDown", "OnMouseMiddleButtonDown", "OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseRightButtonUp", "OnMouseMiddleButtonUp", "OnTouchClick", "OnMouseClick", "OnMouseLeftClick", "OnMouseRightClick", "OnMouseMiddleClick", "OnRotateStart", "OnRotateUpdate", "OnRotateEnd", "OnRotateCancel", "OnZoomStart", "OnZoomUpdate", "OnZoomEnd", "OnZoomCancel", "OnFadeInFinished", "OnFadeOutFinished", "OnDragStart", "OnDragUpdate", "OnDragEnd", "OnDragCancel", "OnGrabStart", "OnGrabUpdate", "OnGrabEnd", "OnGrabCancel", "OnClick"})
        EXPECT_TRUE(widget.ConnectTriggerTo(name, this, name)) << name;
}

void CEventJournal::OnClick(vec2 position)
{
    std::ostringstream text;
    text << "OnClick " << position.x << ":" << position.y;
    Heard(text.str());
}

namespace
{
// A one-bit hitmap as the hitmap loader reads it: a top-down BMP with a black and white palette, each row
// given as its bits from the left, padded to 32 bits.
void WriteHitmapBmp(const std::filesystem::path& path, int32_t width, const std::vector<std::vector<bool>>& rows)
{
    const uint32_t stride = static_cast<uint32_t>((width + 31) / 32 * 4);
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t dataSize = stride * static_cast<uint32_t>(rows.size());
    put(0x4D42, 2);
    put(62 + dataSize, 4);
    put(0, 4);
    put(62, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(-static_cast<int32_t>(rows.size())), 4);
    put(1, 2);
    put(1, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(2, 4);
    put(0, 4);
    put(0x000000, 4);
    put(0xFFFFFF, 4);
    for (const std::vector<bool>& row : rows)
    {
        std::vector<uint8_t> line(stride, 0);
        for (size_t x = 0; x < row.size(); ++x)
        {
            if (row[x])
                line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

const auto* const g_Environment = AddEngineEnvironment(
    {.m_PrepareContent =
         [](const std::filesystem::path& content)
     {
         // The left half of the widget takes the pointer, the right half does not.
         WriteHitmapBmp(content / "left_half.bmp", 2, {{true, false}});
     },
     .m_ScratchUserData = true});
} // namespace
} // namespace Tovra::Test
