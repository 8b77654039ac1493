#pragma once
// The boards the minigame kinds target plays of the views and scales: a meter whose saved scroll is no number,
// a scale of no steps among the fields an input may set, proper values past the scale, and sliders saved past
// their notches, played by the sliders' own functions, which no click reaches, and checked for a scroll that
// stays a number; and a spyglass whose speeds and radius are no number, whose clip window may lose its size,
// whose points are found past the six, dragged and zoomed.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/CMeterMinigame.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame2.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: the scenario 1, the meter 2, the sliders 3-4, the minigame 5.
inline std::string MeterSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1411");
    std::string children = xml.Object("Reached", "CScenario", "");
    children += xml.Object("Meter", "CMeter",
                           W::Property("Texture Name", "scale.png") + W::Property("Scroll Position", "nan") +
                               W::Property("End Scroll Position", "inf") + W::Property("Number of Steps", "4") +
                               W::Property("Proper Steps Values", "2|-1|2147483647") +
                               W::Property("Proper Steps Scenarios", xml.Id(1) + "|" + xml.Nowhere()) +
                               W::Property("Current Step", "4294967295") + W::Property("To Scroll", "nan") +
                               W::Property("To Last Proper Step", "2147483647"));
    children += xml.Object("Coarse", "CMeterSlider",
                           W::Property("Number of Steps", "4294967295") + W::Property("Connected Meter", xml.Id(2)) +
                               W::Property("Connected Meter Steps", "4294967295") +
                               W::Property("Current Step", "7"));
    children += xml.Object("Fine", "CMeterSlider",
                           W::Property("Number of Steps", "3") + W::Property("Connected Meter", xml.Nowhere()) +
                               W::Property("Distance Between Steps", "4294967295"));
    return xml.Document(xml.Object("Gauge", "CMeterMinigame", "", children));
}
inline constexpr const char* kMeterFields[] = {
    "Scroll Position", "Start Scroll Position", "End Scroll Position", "Number of Steps", "Proper Steps Values",
    "Current Step", "To Scroll", "To Scroll Total", "To Scroll Left", "To Last Proper Step", "Next Step",
    "Connected Meter Steps", "Distance Between Steps", "Coords (Left)"};

// Forty frames of slides either way on the sliders, some in the same frame.
inline void PlayMeter(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CMeterSlider>> sliders;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto slider = DynamicCast<CMeterSlider>(object))
            sliders.push_back(slider);
    }
    if (sliders.empty())
        return;
    for (int frame = 0; frame < 40; ++frame)
    {
        CMeterSlider& slider = *sliders[in.Byte() % sliders.size()];
        in.Flag() ? slider.SlideLeft() : slider.SlideRight();
        hierarchy.Update(in.Flag() ? 0.25f : 1.0f / 20.0f);
    }
}

// The meter's scroll and step size stay numbers, and its step on its scale.
inline void CheckMeter(CWidget& widget)
{
    if (auto* meter = dynamic_cast<CMeter*>(&widget))
    {
        TV_FUZZ_CHECK(std::isfinite(meter->GetScrollPosition()), "a meter's scroll is no number");
        TV_FUZZ_CHECK(std::isfinite(meter->GetStepSize()), "a meter's step is no number");
        TV_FUZZ_CHECK(meter->GetCurrentStep() <= meter->GetStepCount(), "a meter's step is off its scale");
    }
}
// Numbered as written: the clip window 1, the points 2-3, the view 4, the zoom windows 5-6, the minigame 7.
inline std::string TelescopeSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1412");
    std::string children = xml.Object("Clip", "CPanel",
                                      W::Property("Transformation.Position", "100:100") +
                                          W::Property("|General|Graphics.Width", "400") +
                                          W::Property("|General|Graphics.Height", "400"));
    std::string points = xml.Object("First", "CPanel",
                                    W::Property("Transformation.Position", "300:300") +
                                        W::Property("|General|Graphics.Width", "40") +
                                        W::Property("|General|Graphics.Height", "40"));
    points += xml.Object("Second", "CPanel", W::Property("|General|Graphics.Width", "nan"));
    children += xml.Object("View", "CPanel",
                           W::Property("Transformation.Position", "-200:-200") +
                               W::Property("|General|Graphics.Width", "1200") +
                               W::Property("|General|Graphics.Height", "1200"),
                           points);
    children += xml.Object("Near", "CPanel", "");
    children += xml.Object("Far", "CPanel", "");
    return xml.Document(xml.Object(
        "Spyglass", "CTelescopeMinigame2",
        W::Property("|General|Graphics.Width", "800") + W::Property("|General|Graphics.Height", "600") +
            W::Property("View", xml.Id(4)) + W::Property("Clip window", xml.Id(1)) +
            W::Property("Maximum speed", "nan") + W::Property("Checked on click", "0") +
            W::Property("Control points", xml.Id(2) + "|" + xml.Id(3) + "|" + xml.Nowhere() + "|" + xml.Id(2) +
                                              "|" + xml.Id(2) + "|" + xml.Id(2) + "|" + xml.Id(2)) +
            W::Property("Distance clip windows", xml.Id(5) + "|" + xml.Id(6)) +
            W::Property("Distance groups", xml.Nowhere()) + W::Property("Actual Point", "4294967295") +
            W::Property("Actual position", "nan:nan"),
        children));
}
inline constexpr const char* kTelescopeFields[] = {"Maximum speed", "Inside Radius", "Checked on click",
                                                   "Actual Point", "Actual position", "|General|Graphics.Width",
                                                   "|General|Graphics.Height", "Transformation.Position"};

// Forty frames of drags over the spyglass, zoom changes and clicks among them.
inline void PlayTelescope(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CTelescopeMinigame2>> games;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto game = DynamicCast<CTelescopeMinigame2>(object))
            games.push_back(game);
    }
    for (const std::shared_ptr<CTelescopeMinigame2>& game : games)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        for (int frame = 0; frame < 40; ++frame)
        {
            drag.position = vec2{300.0f, 300.0f} + in.Point();
            switch (in.Byte() % 6)
            {
            case 0:
                game->DragStart(drag);
                break;
            case 1:
                game->DragEnd(drag);
                break;
            case 2:
                game->SwitchFocus(in.Byte() % 4);
                break;
            case 3:
                game->FireClickEvents(CLICK_LEFT, drag.position);
                break;
            default:
                game->DragUpdate(drag);
                break;
            }
            hierarchy.Update(1.0f / 20.0f);
            TV_FUZZ_CHECK(!game->IsDragging() || (std::isfinite(game->GetActualPosition().x) &&
                                                  std::isfinite(game->GetActualPosition().y)),
                          "a spyglass moves its view to no number");
            TV_FUZZ_CHECK(game->GetActualPoint() <= CTelescopeMinigame2::kControlPoints,
                          "a spyglass counts more points than it has");
        }
    }
}

// Numbered as written: the window 1, the points 2-3, the border 4, the panorama 5, the panel 6, the area 7,
// the minigame 8.
inline std::string FirstTelescopeSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1413");
    const auto box = [](const char* at, const char* w, const char* h)
    {
        return W::Property("Transformation.Position", at) + W::Property("|General|Graphics.Width", w) +
               W::Property("|General|Graphics.Height", h);
    };
    std::string children = xml.Object("Window", "CPanel", box("312:234", "400", "300"));
    std::string onPanorama = xml.Object("First", "CPanel", box("990:740", "20", "20"));
    onPanorama += xml.Object("Second", "CPanel", box("nan:5", "0", "nan"));
    onPanorama += xml.Object("Border", "CPanel", box("800:600", "400", "50"));
    children += xml.Object("Panorama", "CPanel", box("0:0", "2000", "1500"), onPanorama);
    children += xml.Object("Eyepiece", "CMinigameObject", box("0:700", "100", "60"));
    children += xml.Object("Crosshair", "CPanel", box("492:364", "40", "40"));
    return xml.Document(xml.Object(
        "Telescope", "CTelescopeMinigame",
        box("0:0", "1024", "768") + W::Property("Logic.Close clip window", xml.Id(1)) +
            W::Property("Logic.Panorama group", xml.Id(5)) + W::Property("Logic.Control point 1", xml.Id(2)) +
            W::Property("Logic.Control point 2", xml.Id(3)) + W::Property("Logic.Control point 3", xml.Nowhere()) +
            W::Property("Logic.Border widget", xml.Id(4)) + W::Property("Logic.Telescope moving panel", xml.Id(6)) +
            W::Property("Logic.Control Area", xml.Id(7)) + W::Property("Logic.Max speed telescope", "nan") +
            W::Property("Logic.Telescope distance to play sound", "0") + W::Property("Current focus", "7"),
        children));
}
inline constexpr const char* kFirstTelescopeFields[] = {
    "Logic.Max speed telescope", "Logic.Active cursor area radius", "Logic.Telescope distance to play sound",
    "Current focus", "DragTelMov", "|General|Graphics.Width", "|General|Graphics.Height",
    "Transformation.Position"};

// Sixty frames of a pointer wandering over the telescope, moves started and stopped, taps, zoom changes and
// skips to points among them; the pointer comes from an input of its own.
inline void PlayFirstTelescope(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CTelescopeMinigame>> games;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto game = DynamicCast<CTelescopeMinigame>(object))
            games.push_back(game);
    }
    std::shared_ptr<IInput> input = IInput::Create();
    auto source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE);
    CSceneServiceScope<std::shared_ptr<IInput>> scope(SceneServices().m_Input, input);
    SEventCallInfo info;
    for (const std::shared_ptr<CTelescopeMinigame>& game : games)
    {
        for (int frame = 0; frame < 60; ++frame)
        {
            // A source set anew puts the pointer where its cursor stands.
            source->m_Cursor = vec2{512.0f, 384.0f} + in.Point() * 4.0f;
            input->SetLowLevelSource(source);
            switch (in.Byte() % 8)
            {
            case 0:
                game->StartStopMove();
                break;
            case 1:
                game->OnMovePanelTap(info, source->m_Cursor);
                break;
            case 2:
                game->SwitchToView(in.Byte() % 4);
                break;
            case 3:
                game->SkipToControlPoint(in.Byte() % 8);
                break;
            case 4:
                game->ViewDragStart();
                break;
            case 5:
                game->ViewDragEnd();
                break;
            default:
                break;
            }
            hierarchy.Update(1.0f / 20.0f);
            TV_FUZZ_CHECK(std::isfinite(game->GetBorderBlockTime()), "a telescope blocks its border for no time");
            if (std::shared_ptr<CWidget> panorama = DynamicCast<CWidget>(game->FindChild("Panorama")))
            {
                const vec2 at = panorama->GetPositionAbsolute();
                TV_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y), "a telescope moves its view to no number");
            }
        }
    }
    input->SetLowLevelSource(nullptr);
}
} // namespace Tovra::Fuzz
