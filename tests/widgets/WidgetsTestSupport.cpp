/*
 * Implements the journal that widget tests compare against and builds the small image files those
 * tests load. Probe handlers, event functions and actions all append text to one program-wide
 * vector, so the order of its entries is the order of the calls. An event journal object first
 * makes its functions findable by name through RTTI, and Watch then ties a widget's triggers to
 * them by the same names. The last part writes BMP, PNG and DDS files byte by byte or through
 * libpng, from rows of booleans, and hands that step to the game environment as its content
 * preparation.
 */
#include "WidgetsTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>
#include <png.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
// The vector is created on the first call and shared by every caller, so entries from one test
// remain until somebody clears it through the returned reference.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// Joins the entries in order without changing the journal: "A DragStart" and "A DragEnd" give "A
// DragStart, A DragEnd", and an empty journal gives an empty string.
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

// The base handler is not called. The layer is overwritten with m_StartLayer, 13 unless a test
// changes it, so the test decides which layer the gesture carries on return.
void CWidgetProbe::DragStart(SDragGestureEventInfo& gesture)
{
    Journal().push_back(GetName() + " DragStart");
    gesture.layer = m_StartLayer;
}

// The base handler runs first, so anything it journals stands before this entry, and the drop
// target is read as the base left it. The target is kept as a weak pointer and does not prolong
// the widget's life.
void CWidgetProbe::DragEnd(SDragGestureEventInfo& gesture)
{
    CWidget::DragEnd(gesture);
    m_DropTarget = gesture.dropTarget;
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

// Has the order of DragEnd, with one addition: dropPending is set after the base call, so
// m_KeepGrab has the last word over whatever the base stored there.
void CWidgetProbe::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CWidget::GrabEnd(gesture);
    m_DropTarget = gesture.dropTarget;
    gesture.dropPending = m_KeepGrab;
    Journal().push_back(GetName() + " GrabEnd");
}

void CWidgetProbe::GrabCancel(SGrabGestureEventInfo&)
{
    Journal().push_back(GetName() + " GrabCancel");
}

// The receiving widget comes first and the dragged one last, as in "Slot enter Item". A null
// dragged widget is written as "none"; the other drag and drop handlers below do the same.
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

// The words "grab drop" keep this entry distinct from the plain "drop" of DraggedObjectDrop.
void CWidgetProbe::GrabbedObjectDrop(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo&)
{
    Journal().push_back(GetName() + " grab drop " + (grabbed ? grabbed->GetName() : "none"));
}

// The key is journaled whatever the answer is, so a test can see that a widget was asked even when
// it declined the key.
bool CWidgetProbe::KeyboardKeyDown(int32_t key)
{
    Journal().push_back(GetName() + " key " + std::to_string(key));
    return m_HandlesKeys;
}

// Adds to the caller's set without clearing it and without asking the base, so the probe
// contributes m_Expected alone, which is a tap by default. Gestures already present are not
// doubled.
void CWidgetProbe::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(m_Expected.begin(), m_Expected.end());
}

// These strings must match the names in Watch, which refers to the functions by text: a new event
// needs an entry in both places as well as its function in the class.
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

// The one name serves both as the widget's trigger and as this object's function. EXPECT_TRUE does
// not stop the loop, so each failed connection is reported under its own name.
void CEventJournal::Watch(CWidget& widget)
{
    for (const char* name : {"OnMouseEnter", "OnMouseLeave", "OnMouseMoveOver", "OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseRightButtonDown", "OnMouseMiddleButtonDown", "OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseRightButtonUp", "OnMouseMiddleButtonUp", "OnTouchClick", "OnMouseClick", "OnMouseLeftClick", "OnMouseRightClick", "OnMouseMiddleClick", "OnRotateStart", "OnRotateUpdate", "OnRotateEnd", "OnRotateCancel", "OnZoomStart", "OnZoomUpdate", "OnZoomEnd", "OnZoomCancel", "OnFadeInFinished", "OnFadeOutFinished", "OnDragStart", "OnDragUpdate", "OnDragEnd", "OnDragCancel", "OnGrabStart", "OnGrabUpdate", "OnGrabEnd", "OnGrabCancel", "OnClick"})
        EXPECT_TRUE(widget.ConnectTriggerTo(name, this, name)) << name;
}

// Default stream formatting drops trailing zeros: a click at (10.0, 5.5) is heard as "OnClick
// 10:5.5".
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
    // Rounds a row up to whole 32-bit words: width 2 gives 33 / 32 * 4 = 4 bytes, width 33 gives
    // 64 / 32 * 4 = 8.
    const uint32_t stride = static_cast<uint32_t>((width + 31) / 32 * 4);
    std::vector<uint8_t> bytes;
    // Emits the lowest byte first, as BMP requires, whatever the byte order of the host: 0x4D42
    // becomes 0x42 0x4D, the letters "BM".
    auto put = [&bytes](uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t dataSize = stride * static_cast<uint32_t>(rows.size());
    put(0x4D42, 2);
    // The 62 bytes are the 14-byte file header, the 40-byte info header and two palette entries of
    // 4 bytes. One row of width 2 makes a file of 66 bytes.
    put(62 + dataSize, 4);
    put(0, 4);
    put(62, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    // A negative height marks the rows as top-down, which lets the loop below write them in the
    // order given.
    put(static_cast<uint32_t>(-static_cast<int32_t>(rows.size())), 4);
    put(1, 2);
    put(1, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(2, 4);
    put(0, 4);
    // Palette entry 0 is black and entry 1 white, so a set bit in a row is a white pixel.
    put(0x000000, 4);
    put(0xFFFFFF, 4);
    for (const std::vector<bool>& row : rows)
    {
        std::vector<uint8_t> line(stride, 0);
        // The leftmost pixel is the highest bit: x = 0 sets 0x80 in byte 0, x = 9 sets 0x40 in
        // byte 1. A row must fit into the stride; one shorter than the width leaves the rest
        // black.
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

// Opaque where the row says so, fully transparent elsewhere; every pixel white.
std::vector<uint8_t> AlphaPixels(const std::vector<std::vector<bool>>& rows, bool alphaFirst)
{
    // Since the colour bytes are all 0xFF, the result with alpha last serves both as RGBA for the
    // PNG and as BGRA for the DDS.
    std::vector<uint8_t> pixels;
    for (const std::vector<bool>& row : rows)
    {
        for (const bool opaque : row)
        {
            const uint8_t alpha = opaque ? 0xFF : 0x00;
            if (alphaFirst)
                pixels.insert(pixels.end(), {alpha, 0xFF, 0xFF, 0xFF});
            else
                pixels.insert(pixels.end(), {0xFF, 0xFF, 0xFF, alpha});
        }
    }
    return pixels;
}

// Creates the parent folder, which the other writers do not. There must be at least one row, and
// all rows must be as long as the first, which sets the width.
void WritePng(const std::filesystem::path& path, const std::vector<std::vector<bool>>& rows)
{
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint8_t> rgba = AlphaPixels(rows, false);
    // libpng's simplified API needs the structure zeroed before the version is set. The row stride
    // of 0 in the write call means tightly packed rows.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rows.front().size());
    image.height = static_cast<png_uint_32>(rows.size());
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
}

// An uncompressed A8R8G8B8 surface: magic, the 124-byte header, then blue, green, red, alpha per pixel.
void WriteDds(const std::filesystem::path& path, const std::vector<std::vector<bool>>& rows)
{
    std::vector<uint8_t> bytes{'D', 'D', 'S', ' '};
    auto put = [&bytes](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t width = static_cast<uint32_t>(rows.front().size());
    const uint32_t height = static_cast<uint32_t>(rows.size());
    // From here to the pixels come 31 words, 31 * 4 = 124 bytes, so adding or dropping one shifts
    // all that follows. Height goes before width.
    put(124);
    put(0x100F);
    put(height);
    put(width);
    put(width * 4);
    put(0);
    put(0);
    for (int i = 0; i < 11; ++i)
        put(0);
    put(32);
    // Flags uncompressed RGB with alpha; the four masks below then place red, green, blue and
    // alpha in the 32-bit pixel.
    put(0x41);
    put(0);
    put(32);
    put(0x00FF0000);
    put(0x0000FF00);
    put(0x000000FF);
    put(0xFF000000);
    put(0x1000);
    for (int i = 0; i < 4; ++i)
        put(0);
    const std::vector<uint8_t> pixels = AlphaPixels(rows, false);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// Initialising this constant is what registers the environment, so no test has to call anything
// for it.
const auto* const g_Environment = AddGameEnvironment(
    {.m_PrepareContent =
         [](const std::filesystem::path& content)
     {
         // The left half of the widget takes the pointer, the right half does not.
         WriteHitmapBmp(content / "left_half.bmp", 2, {{true, false}});
         // Bases of generated hitmaps: the left column opaque, the rest clear.
         const std::vector<std::vector<bool>> leftColumn{{true, false, false, false}, {true, false, false, false}};
         // This call also creates the "hud" folder, which the photo.jpg stream below relies on.
         WritePng(content / "hud" / "button.png", leftColumn);
         WritePng(content / "hud" / "knob.png", leftColumn);
         WritePng(content / "hud" / "plain.png", leftColumn);
         WriteDds(content / "door.dds", leftColumn);
         // The content is plain text, so only the file's name and presence resemble a JPEG.
         std::ofstream(content / "hud" / "photo.jpg") << "not decoded";
         // A hitmap of the knob's name already lies in another folder.
         std::filesystem::create_directories(content / "elsewhere");
         // Both bits are set, unlike the half-clear knob.png, so this hitmap can be told from one
         // made out of that image.
         WriteHitmapBmp(content / "elsewhere" / "knob_hitmap.bmp", 2, {{true, true}});
     },
     .m_ScratchUserData = true});
} // namespace
} // namespace Tovra::Test
