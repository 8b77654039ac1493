// A travel map loaded with whatever a hand-edited file may hold in its codes ("Map Click Action Type",
// "Travel Method", the cursor types, the control action's "Control Type"), its times (the fade, the
// controller's "Time": 0, negative, NaN, huge) and its places' scales (0, NaN), with places, a region and
// paths wired at random; then up to 20 frames of showing, hiding, clicks, taps, hovering, entering places,
// refreshes, hint rates and fast-forwards. Nothing may crash; the show progress and every glow stay within
// 0 .. 1, a map that has stopped animating stands fully shown or hidden, every marker stays finite, and once
// the map is gone no place's cursor is left on the cursor's map-place layer.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/GameMap/CMapActions.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/support/CursorDouble.h"

using namespace Tovra;
using Fuzz::AppendFloat;
using Fuzz::AppendNumber;
using Fuzz::OpenProperty;
using Fuzz::CloseProperty;

namespace
{
constexpr int kFrames = 20;
const float kValues[] = {0.0f, -1.0f, -1e30f, 1e30f, 0.25f, 1.0f, 3.5f, 1e-7f, 2.0f};

class CBytes
{
public:
    CBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    bool Exhausted() const { return m_Offset >= m_Size; }
    // A code: mostly the meaningful ones, sometimes any number.
    int32_t Code()
    {
        const uint8_t kind = Byte();
        if (kind < 0xc0)
            return kind % 7 - 1;
        return static_cast<int32_t>(static_cast<int8_t>(Byte())) * 1000003;
    }
    // One of the troublesome values, NaN, or any bit pattern.
    float Value()
    {
        const uint8_t kind = Byte();
        if (kind < 0x80)
            return kValues[kind % (sizeof kValues / sizeof kValues[0])];
        if (kind < 0xa0)
            return std::nanf("");
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | Byte();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// The document is written into buffers kept for the run, as the seed writer would write it: built of joined
// temporaries it took some hundreds of blocks an input, a tenth of its time with what the allocator records.
constexpr const char* kIdPrefix = "7181:81";

// The identifier of the n-th object written, counting from 1.
void AppendId(std::string& text, int number)
{
    text += kIdPrefix;
    text += ":0:0:0:0:0:0:0:0:";
    AppendNumber(text, number);
}

void AppendProperty(std::string& text, const char* name, const char* value)
{
    OpenProperty(text, name);
    text += value;
    CloseProperty(text);
}

void AppendIntProperty(std::string& text, const char* name, int32_t value)
{
    OpenProperty(text, name);
    AppendNumber(text, value);
    CloseProperty(text);
}

void AppendIdProperty(std::string& text, const char* name, int number)
{
    OpenProperty(text, name);
    AppendId(text, number);
    CloseProperty(text);
}

void AppendVecProperty(std::string& text, const char* name, float x, float y)
{
    OpenProperty(text, name);
    AppendFloat(text, x);
    text += ':';
    AppendFloat(text, y);
    CloseProperty(text);
}

// An object's opening up to its fields; a number of -1 leaves the name as it is.
void OpenObject(std::string& text, const char* name, int nameNumber, const char* className, int id)
{
    text += "<OBJECT NAME=\"";
    text += name;
    if (nameNumber >= 0)
        AppendNumber(text, nameNumber);
    text += "\" CLASSNAME=\"";
    text += className;
    text += "\" GUID=\"";
    AppendId(text, id);
    text += "\"><SCHEMA>";
}

std::string& KeptBuffer(std::string& buffer, size_t room)
{
    buffer.reserve(room);
    buffer.clear();
    return buffer;
}

bool Within(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

bool Finite(const matrix4& transform)
{
    for (float entry : transform.m)
    {
        if (std::isnan(entry))
            return false;
    }
    return true;
}

constexpr int32_t kPlaceCursorLayer = 6;

// Keeps what stands on the map places' layer, in place of the scene's cursor for one input.
class CPlaceLayerCursor final : public Test::CCursorDouble
{
public:
    CPlaceLayerCursor() : m_Saved(SceneServices().m_Cursor) {}
    ~CPlaceLayerCursor() override = default;
    bool SetCursor(int32_t layer, const std::string& name) override
    {
        if (layer == kPlaceCursorLayer)
            m_Layer = name;
        return true;
    }
    using Test::CCursorDouble::SetCursor;
    const std::string& Layer() const { return m_Layer; }
    std::shared_ptr<ICursor> m_Saved;

private:
    std::string m_Layer;
};

struct SCursorInstalled
{
    SCursorInstalled() { SceneServices().m_Cursor = m_Cursor; }
    ~SCursorInstalled() { SceneServices().m_Cursor = m_Cursor->m_Saved; }
    std::shared_ptr<CPlaceLayerCursor> m_Cursor = std::make_shared<CPlaceLayerCursor>();
};

void CheckPlace(const CGameMapLocationBase& place)
{
    TV_FUZZ_CHECK(Within(place.GetGlowLevel()), "a place's glow left 0 .. 1");
    // Whatever the scale (0, NaN, tiny), the markers' correction never divides into no number.
    const bool finitePivot = std::isfinite(place.GetPivot().x) && std::isfinite(place.GetPivot().y);
    for (const std::shared_ptr<IGfxImage2D>& marker : {place.GetYouAreHereImage(), place.GetActionAvailableImage()})
    {
        if (marker && finitePivot)
            TV_FUZZ_CHECK(Finite(marker->GetTransform()), "a marker was placed at no number");
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    std::string plain;
    std::string wild;
    for (int i = 0; i < 400; ++i)
    {
        plain.push_back(static_cast<char>(i * 13 % 128));
        wild.push_back(static_cast<char>(i % 3 == 0 ? 0x80 | (i % 64) : i * 37 % 256));
    }
    seeds.push_back(plain);
    seeds.push_back(wild);
    seeds.push_back(std::string(64, '\x02'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    CBytes in(data, size);
    SCursorInstalled cursor;

    // Objects are numbered as they are written: the controller 1, the places 2 .. count + 1, the region,
    // the paths, the control, the map and the root. The bytes are read in the order the fields are written.
    static std::string s_Text;
    static std::string s_Children;
    std::string& text = KeptBuffer(s_Text, 16384);
    std::string& children = KeptBuffer(s_Children, 8192);
    const float fadeTime = in.Value();
    const int count = 1 + in.Byte() % 5;
    const int region = count + 2;
    for (int i = 0; i < count; ++i)
    {
        OpenObject(children, "Place", i, "CGameMapLocation", 2 + i);
        AppendProperty(children, "Texture Name", "map/place.png");
        AppendProperty(children, "|General|Graphics.Width", "100");
        const float scaleX = in.Value();
        AppendVecProperty(children, "Transformation.Scale", scaleX, in.Value());
        AppendIntProperty(children, "Visited", in.Byte() & 1);
        AppendIntProperty(children, "Reachable", in.Byte() & 1);
        AppendIntProperty(children, "Revealed", in.Byte() & 1);
        AppendIntProperty(children, "Locked", (in.Byte() & 3) == 0);
        if (in.Byte() & 1)
            AppendIdProperty(children, "Macro-Location", region);
        children += "</SCHEMA></OBJECT>";
    }
    OpenObject(children, "Region", -1, "CGameMapMacroLocation", region);
    AppendIdProperty(children, "Main Location", 2 + in.Byte() % count);
    AppendVecProperty(children, "Transformation.Scale", in.Value(), 1.0f);
    children += "</SCHEMA></OBJECT>";
    const int paths = in.Byte() % 6;
    for (int i = 0; i < paths; ++i)
    {
        OpenObject(children, "Path", i, "CGameMapConnector", region + 1 + i);
        AppendIdProperty(children, "Start Location", 2 + in.Byte() % count);
        AppendIdProperty(children, "End Location", 2 + in.Byte() % count);
        AppendIntProperty(children, "One Way Connection", in.Byte() & 1);
        AppendIntProperty(children, "Show Available Location", in.Byte() & 1);
        children += "</SCHEMA></OBJECT>";
    }
    const int controlId = region + 1 + paths;
    OpenObject(children, "Control", -1, "CControlMapAction", controlId);
    AppendIntProperty(children, "Control Type", in.Code());
    AppendIntProperty(children, "Instant", in.Byte() & 1);
    children += "</SCHEMA></OBJECT>";

    text += "<HIERARCHY>";
    OpenObject(text, "Root", -1, "CHierarchyRoot", controlId + 2);
    text += "</SCHEMA>";
    OpenObject(text, "Fade", -1, "CColorProgressControler", 1);
    OpenProperty(text, "Time");
    AppendFloat(text, fadeTime);
    CloseProperty(text);
    text += "</SCHEMA></OBJECT>";
    OpenObject(text, "Map", -1, "CGameMap", controlId + 1);
    AppendIntProperty(text, "Map Cursor Type", in.Code());
    AppendIntProperty(text, "Locked Location Cursor Type", in.Code());
    AppendIntProperty(text, "Locked Macro-Location Cursor Type", in.Code());
    OpenProperty(text, "Mouse Over Fade Time");
    AppendFloat(text, in.Value());
    CloseProperty(text);
    const float endScaleX = in.Value();
    AppendVecProperty(text, "Mouse Over End Scale", endScaleX, in.Value());
    AppendIntProperty(text, "Map Click Action Type", in.Code());
    AppendIntProperty(text, "Travel Method", in.Code());
    AppendIntProperty(text, "Use Location Locked Cursor", in.Byte() & 1);
    AppendIntProperty(text, "Show Over Effect On Locked Locations", in.Byte() & 1);
    AppendIdProperty(text, "Progress Controler", 1);
    AppendIdProperty(text, "Progress target", 2);
    text += "</SCHEMA>";
    text += children;
    text += "</OBJECT></OBJECT></HIERARCHY>";

    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "travelmap");
    hierarchy->LoadFromNode(node, nullptr, nullptr);
    std::shared_ptr<CGameMap> travel = CGameMap::FindInHierarchy(hierarchy);
    TV_FUZZ_CHECK(travel != nullptr, "the loaded map is found in its hierarchy");
    if (!travel)
    {
        hierarchy->Finalize();
        return 0;
    }
    std::vector<std::shared_ptr<CGameMapLocationBase>> all;
    for (const std::shared_ptr<CGameMapLocation>& place : travel->GetLocations())
        all.push_back(place);
    for (const std::shared_ptr<CGameMapMacroLocation>& place : travel->GetMacroLocations())
        all.push_back(place);
    TV_FUZZ_CHECK(travel->GetLocations().size() == static_cast<size_t>(count), "a loaded place is not listed");
    auto control = DynamicCast<CControlMapAction>(travel->FindChild("Control"));
    travel->EnterLocation();

    for (int frame = 0; frame < kFrames; ++frame)
    {
        const uint8_t step = in.Byte();
        const std::shared_ptr<CGameMapLocationBase>& place = all[static_cast<size_t>(in.Byte()) % all.size()];
        switch (step % 12)
        {
        case 0:
            travel->ShowMap(in.Byte() & 1);
            break;
        case 1:
            travel->HideMap(in.Byte() & 1);
            break;
        case 2:
            if (control)
                control->FireAction();
            break;
        case 3:
            place->FireClickEvents(static_cast<int32_t>(in.Byte() % 4), vec2{});
            break;
        case 4:
            if (in.Byte() & 1)
                place->FireMouseEnter(nullptr, vec2{});
            else
                place->FireMouseLeave(nullptr, vec2{});
            break;
        case 5:
            if (auto location = DynamicCast<CGameMapLocation>(place))
                location->OnEnterLocation();
            break;
        case 6:
            travel->RefreshMap();
            break;
        case 7:
        {
            SGestureEventInfo touch;
            touch.type = GESTURE_FIRST_TOUCH;
            travel->OnGestureNotification(in.Byte() & 1 ? place : nullptr, touch);
            break;
        }
        case 8:
            CGameMap::SetHintPerFrame(in.Value());
            break;
        case 9:
        {
            travel->FastForward();
            float remaining = 0.0f;
            TV_FUZZ_CHECK(!travel->IsAnimating(remaining), "a fast-forward left the map animating");
            break;
        }
        case 10:
            travel->LeaveLocation();
            travel->EnterLocation();
            break;
        default:
            travel->FastForwardStep();
            break;
        }
        hierarchy->Update(static_cast<float>(in.Byte() % 40) * 0.025f);
        const float progress = travel->GetShowProgress();
        TV_FUZZ_CHECK(Within(progress), "the show progress left 0 .. 1");
        float remaining = 0.0f;
        if (!travel->IsAnimating(remaining))
            TV_FUZZ_CHECK(progress == (travel->IsMapVisible() ? 1.0f : 0.0f),
                          "a map at rest stands neither shown nor hidden");
        for (const std::shared_ptr<CGameMapLocationBase>& each : all)
            CheckPlace(*each);
        // Past the input's end every frame would hide a hidden map and pass no time: the same frame again.
        if (in.Exhausted())
            break;
    }
    travel->LeaveLocation();
    all.clear();
    hierarchy->Finalize();
    TV_FUZZ_CHECK(cursor.m_Cursor->Layer().empty(), "a place's cursor outlived the map");
    // The rate is the process's: the next input starts from the default.
    CGameMap::SetHintPerFrame(1.0f);
    TV_FUZZ_CHECK(CGameMap::AreMapHintsEnabled(), "the map hints were left switched off");
    return 0;
}
