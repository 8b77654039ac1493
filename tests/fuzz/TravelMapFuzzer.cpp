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

std::string Text(float value)
{
    if (std::isnan(value))
        return "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Vec(float x, float y)
{
    return Text(x) + ":" + Text(y);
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

    Fuzz::CXmlSeedWriter seed("7181:81");
    const auto property = &Fuzz::CXmlSeedWriter::Property;
    const std::string controller =
        seed.Object("Fade", "CColorProgressControler", property("Time", Text(in.Value())));
    const int count = 1 + in.Byte() % 5;
    // The places are objects 2 .. count + 1, the region the next one.
    const std::string region = seed.Id(count + 2);
    std::string places;
    for (int i = 0; i < count; ++i)
    {
        std::string fields = property("Texture Name", "map/place.png") + property("|General|Graphics.Width", "100") +
                             property("Transformation.Scale", Vec(in.Value(), in.Value())) +
                             property("Visited", std::to_string(in.Byte() & 1)) +
                             property("Reachable", std::to_string(in.Byte() & 1)) +
                             property("Revealed", std::to_string(in.Byte() & 1)) +
                             property("Locked", std::to_string((in.Byte() & 3) == 0));
        if (in.Byte() & 1)
            fields += property("Macro-Location", region);
        places += seed.Object("Place" + std::to_string(i), "CGameMapLocation", fields);
    }
    std::string children = places;
    children += seed.Object("Region", "CGameMapMacroLocation",
                            property("Main Location", seed.Id(2 + in.Byte() % count)) +
                                property("Transformation.Scale", Vec(in.Value(), 1.0f)));
    const int paths = in.Byte() % 6;
    for (int i = 0; i < paths; ++i)
        children += seed.Object(
            "Path" + std::to_string(i), "CGameMapConnector",
            property("Start Location", seed.Id(2 + in.Byte() % count)) +
                property("End Location", seed.Id(2 + in.Byte() % count)) +
                property("One Way Connection", std::to_string(in.Byte() & 1)) +
                property("Show Available Location", std::to_string(in.Byte() & 1)));
    children += seed.Object("Control", "CControlMapAction",
                            property("Control Type", std::to_string(in.Code())) +
                                property("Instant", std::to_string(in.Byte() & 1)));
    const std::string map = seed.Object(
        "Map", "CGameMap",
        property("Map Cursor Type", std::to_string(in.Code())) +
            property("Locked Location Cursor Type", std::to_string(in.Code())) +
            property("Locked Macro-Location Cursor Type", std::to_string(in.Code())) +
            property("Mouse Over Fade Time", Text(in.Value())) +
            property("Mouse Over End Scale", Vec(in.Value(), in.Value())) +
            property("Map Click Action Type", std::to_string(in.Code())) +
            property("Travel Method", std::to_string(in.Code())) +
            property("Use Location Locked Cursor", std::to_string(in.Byte() & 1)) +
            property("Show Over Effect On Locked Locations", std::to_string(in.Byte() & 1)) +
            property("Progress Controler", seed.Id(1)) + property("Progress target", seed.Id(2)),
        children);

    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    const std::string text = seed.Document(controller + map);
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
