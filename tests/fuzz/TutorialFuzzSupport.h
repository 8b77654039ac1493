#pragma once
// Seeds of the cut-scene invoker and the tutorial classes: an invoker with three steps (scenarios and a
// movie panel), a HUD with bars and a skip button, tutorials of each kind with targets, a skip button and old
// numbered targets, an objective step over a diary generator, and an arrow between two widgets with its fader
// and waver on; and an XML text as damaged
// files hold it (a "Steps count" of 4294967295, gesture texts, segment counts and UVs far out of range).

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline void BuildTutorialSample(CHierarchy& hierarchy)
{
    const auto id = [](const std::shared_ptr<CHierarchyObject>& object) { return GuidToString(object->GetGuid()); };
    auto hud = hierarchy.CreateObject("HUD", "CHUD", nullptr);
    auto bars = hierarchy.CreateObject("Bars", "CWidget", hud);
    hierarchy.CreateObject("ShowScenario", "CScenario", bars);
    hierarchy.CreateObject("HideScenario", "CScenario", bars);
    auto skip = hierarchy.CreateObject("Skip", "CImageButton", hud);
    SetActionFuzzField(*hud, "Blackbars widget", id(bars));
    SetActionFuzzField(*hud, "Cutscene Skip button", id(skip));
    SetActionFuzzField(*hud, "Cutscene parent", id(hud));
    auto invoker = hierarchy.CreateObject("Intro", "CCutsceneInvoker", nullptr);
    for (const char* step : {"Scenarios_1", "Scenarios_2"})
    {
        auto scenario = hierarchy.CreateObject(std::string(step) + "Scenario", "CScenario", nullptr);
        auto action = hierarchy.CreateObject(step, "CInvokeCutsceneAction", invoker);
        SetActionFuzzField(*action, "Target", id(scenario));
    }
    auto movie = hierarchy.CreateObject("Movie", "CPanel", nullptr);
    auto third = hierarchy.CreateObject("Scenarios_3", "CInvokeCutsceneAction", invoker);
    SetActionFuzzField(*third, "Movie", id(movie));
    SetActionFuzzField(*third, "Treat as full screen element", "1");
    SetActionFuzzField(*invoker, "Delayed Start", "1");
    hierarchy.CreateObject("Looped", "CCutsceneInvokerLooped", nullptr);

    auto target = hierarchy.CreateObject("Target", "CWidget", nullptr);
    for (const char* kind : {"CTutorialObject", "CTutorialStartObject", "CGestureTutorialObject",
                             "CLocationSwitcherTutorialObject"})
    {
        auto tutorial = hierarchy.CreateObject(std::string(kind) + "Step", kind, nullptr);
        auto button = hierarchy.CreateObject("SkipTutorial", "CCheckbox", tutorial);
        SetActionFuzzField(*tutorial, "Skip button", id(button));
        SetActionFuzzField(*tutorial, "Compulsory", "1");
    }
    // The objective step over a generator whose objectives the exercise adds to the diary, its arrow's offset
    // not a number.
    auto generator = hierarchy.CreateObject("Generator", "CDiaryPageGenerator", nullptr);
    auto area = hierarchy.CreateObject("Area", "CDiaryPageGenerationArea", generator);
    SetActionFuzzField(*area, "|General|Graphics.Width", "300");
    SetActionFuzzField(*area, "|General|Graphics.Height", "600");
    SetActionFuzzField(*generator, "Description also switches", "1");
    for (const char* name : {"FirstObjective", "SecondObjective"})
        SetActionFuzzField(*hierarchy.CreateObject(name, "CDiaryObjective", generator), "Title", name);
    auto pointer = hierarchy.CreateObject("Pointer", "CWidget", nullptr);
    auto objectiveStep = hierarchy.CreateObject("ObjectiveStep", "CObjectiveTutorialObject", nullptr);
    SetActionFuzzField(*objectiveStep, "Generator", id(generator));
    SetActionFuzzField(*objectiveStep, "Arrow.Widget", id(pointer));
    SetActionFuzzField(*objectiveStep, "Arrow.Offset", "nan:inf");
    SetActionFuzzField(*objectiveStep, "Compulsory", "1");
    // Hidden, as content saves a step until it shows: a visible one counts as shown already.
    SetActionFuzzField(*objectiveStep, "|General|Graphics.Visible", "0");
    hierarchy.CreateObject("OnClickTarget1_Log", "CLogDebugInfoAction", objectiveStep);
    auto arrow = hierarchy.CreateObject("Arrow", "CTutorialArrow", nullptr);
    SetActionFuzzField(*arrow, "Widgets.Anchor", id(skip));
    SetActionFuzzField(*arrow, "Widgets.Target", id(target));
    SetActionFuzzField(*arrow, "Texture", "arrow.png");
    SetActionFuzzField(*arrow, "Fader Settings.Active", "1");
    SetActionFuzzField(*arrow, "Waver Settings.Active", "1");
    SetActionFuzzField(*arrow, "Waver Settings.Auto Change Time", "0.5");
}

inline std::string TutorialXmlSeed()
{
    CXmlSeedWriter seed("4321:82");
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    const std::string nowhere = seed.Nowhere();
    // Written first, so objects 1 to 3: a widget, a scenario and a panel.
    const std::string widget = object("Widget", "CWidget", property("|General|Graphics.Width", "nan"));
    const std::string scenario = object("Scenario", "CScenario", "");
    const std::string panel = object("Panel", "CPanel", property("Looped", "1"));
    const std::string steps = object("Scenarios_1", "CInvokeCutsceneAction", property("Target", seed.Id(2))) +
                              object("Scenarios_2", "CInvokeCutsceneAction", property("Target", seed.Id(3))) +
                              object("Scenarios_3", "CInvokeCutsceneAction", property("Target", nowhere));
    const std::string invoker =
        object("Invoker", "CCutsceneInvoker",
               property("Steps count", "4294967295") + property("Hide blackbars", "-7") +
                   property("Custom skip button", seed.Id(1)) + property("Original Parent", seed.Id(3)),
               steps);
    std::string targets;
    for (int i = 1; i <= 9; ++i)
        targets += property("Target" + std::to_string(i), i % 3 ? seed.Id(1) : nowhere);
    const std::string tutorial =
        object("Tutorial", "CTutorialObject", targets + property("Fade Time", "nan") + property("Skip button", seed.Id(3)));
    const std::string gesture = object("Gesture", "CGestureTutorialObject",
                                       property("Gesturename", "-99999999999999") + property("Pinch Type", "-3") +
                                           property("Targets", seed.Id(1)));
    const std::string arrow = object(
        "Arrow", "CTutorialArrow",
        property("Widgets.Anchor", seed.Id(1)) + property("Widgets.Target", seed.Id(1)) + property("Texture", "x.png") +
            property("Texture stretch.Start UV", "7") + property("Texture stretch.End UV", "-3") +
            property("Pivot UV", "nan") + property("Fader Settings.Damping time", "-1") +
            property("Waver Settings.Frequency", "inf") + property("Affect", "4294967295"));
    // An objective step whose generator is a widget, and one that counts itself chosen with no target left.
    const std::string objective =
        object("Objective", "CObjectiveTutorialObject",
               property("|General|Graphics.Visible", "0") + property("Generator", seed.Id(1)) +
                   property("Arrow.Widget", seed.Id(1)) + property("Arrow.Offset", "nan:nan") +
                   property("Arrow.Auto Move", "-1")) +
        object("Chosen", "CObjectiveTutorialObject",
               property("|General|Graphics.Visible", "0") + property("Init", "1") + property("Target", nowhere) +
                   property("Arrow.Widget", seed.Id(1)));
    const std::string deformable = object("Whirl", "CDeformableImage",
                                          property("Segments X", "0") + property("Segments Y", "2147483647") +
                                              property("Deformation", "nan"));
    return seed.Document(widget + scenario + panel + invoker + tutorial + gesture + arrow + deformable + objective);
}
} // namespace Tovra::Fuzz
