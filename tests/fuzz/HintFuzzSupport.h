#pragma once
// Seeds of the hint classes: a hint system with its button, recharge animation, scenarios, a flight, a start
// marker and a compass; a clickable lever, a hint hook and an HO switcher with a particle and a mini HO; and an
// XML text as damaged files hold it (negative and "nan" times and speeds, huge numbers, references that name
// nothing or an object of another class).

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline void BuildHintSample(CHierarchy& hierarchy)
{
    const auto id = [](const std::shared_ptr<CHierarchyObject>& object) { return GuidToString(object->GetGuid()); };
    auto hud = hierarchy.CreateObject("HUD", "CHUD", nullptr);
    auto button = hierarchy.CreateObject("HintButton", "CButton", hud);
    auto animation = hierarchy.CreateObject("Recharge", "CAnimation", hud);
    hierarchy.CreateObject("RechargeScenario", "CScenario", animation);
    auto scenario = hierarchy.CreateObject("AEHint", "CScenario", hud);
    auto sparkle = hierarchy.CreateObject("Sparkle", "CWidget", scenario);
    auto track = hierarchy.CreateObject("Move", "CTrack", scenario);
    SetActionFuzzField(*track, "Object", id(sparkle));
    SetActionFuzzField(*track, "Property", "Transformation.Position");
    for (const char* time : {"0", "1"})
        SetActionFuzzField(*hierarchy.CreateObject(std::string("At") + time, "CKeyVec2", track), "Time Offset", time);
    auto flight = hierarchy.CreateObject("Flight", "CCurveMultiFlight", hud);
    auto compass = hierarchy.CreateObject("Compass", "CHintCompass", hud);
    auto arrow = hierarchy.CreateObject("Arrow", "CPanel", compass);
    SetActionFuzzField(*compass, "Arrow panel", id(arrow));
    SetActionFuzzField(*compass, "Rotation speed", "0.5");
    auto marker = hierarchy.CreateObject("Marker", "CHierarchyObject2D", hud);
    auto hints = hierarchy.CreateObject("Hints", "CHintSystem", nullptr);
    SetActionFuzzField(*hints, "Hint button", id(button));
    SetActionFuzzField(*hints, "Recharge hint animation", id(animation));
    SetActionFuzzField(*hints, "AE hint scenario", id(scenario));
    SetActionFuzzField(*hints, "Glimmering scenario", id(scenario));
    SetActionFuzzField(*hints, "Multi Flights.AE", id(flight));
    SetActionFuzzField(*hints, "Hint compass", id(compass));
    SetActionFuzzField(*hints, "Hint Start Marker", id(marker));
    SetActionFuzzField(*hints, "Floating Hint Effect", "1");
    SetActionFuzzField(*hints, "Hint load time", "2");

    auto lever = hierarchy.CreateObject("Lever", "CActiveElement", nullptr);
    hierarchy.CreateObject("OnUse_Show", "CShowAction", lever);
    hierarchy.CreateObject("Hook", "CHintLogicObjectHook", nullptr);
    auto mini = hierarchy.CreateObject("MiniHO", "CZoomContent", nullptr);
    hierarchy.CreateObject("MiniScene", "CHOInstance", mini);
    auto switcher = hierarchy.CreateObject("ToDesk", "CHOSwitcher", nullptr);
    auto particle = hierarchy.CreateObject("Sparkles", "CParticleEffect2D", switcher);
    SetActionFuzzField(*switcher, "Logic.Particle", id(particle));
    SetActionFuzzField(*switcher, "Logic.Mini Ho Zoom", id(mini));
}

inline std::string HintXmlSeed()
{
    CXmlSeedWriter seed("4321:80");
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    const std::string huge = "99999999999999999999";
    const std::string nowhere = seed.Nowhere();
    // Written first, so objects 1 to 3: the button, the arrow and the lever.
    const std::string button = object("HintButton", "CButton", property("No Input", "1"));
    const std::string arrow = object("Arrow", "CPanel", property("|General|Graphics.Width", "nan"));
    const std::string lever = object("Lever", "CActiveElement", "");
    const std::string compass =
        object("Compass", "CHintCompass",
               property("Arrow panel", seed.Id(2)) + property("Rotation speed", "nan") +
                   property("Stand still time", "-1") + property("Clockwise tremble", huge) +
                   property("Counterclockwise tremble", "-inf"));
    const std::string hints = object(
        "Hints", "CHintSystem",
        property("Hint button", seed.Id(1)) + property("Recharge hint animation", seed.Id(2)) +
            property("AE hint scenario", seed.Id(3)) + property("Glimmering scenario", nowhere) +
            property("Hint compass", seed.Id(4)) + property("Hint Start Marker", seed.Id(3)) +
            property("Hint load time", "-3") + property("Hint advanced load time", "nan") +
            property("Glimmering delta time", "-1") + property("Floating Hint Effect", "1") +
            property("Floating Hint Effect Speed", "nan") + property("Floating Hint Effect Min Time", "-inf") +
            property("Comment show time", "nan") + property("Min Hint Cooldown", "nan") +
            property("Hint Time On Leave", huge) + property("GlimmeringBlocker", nowhere) +
            property("Recharge hint scenario", seed.Id(1)));
    const std::string switcher = object("ToDesk", "CHOSwitcher",
                                        property("Particle", seed.Id(3)) + property("Mini Ho Zoom", seed.Id(2)) +
                                            property("Show tooltip", huge) + property("Target", nowhere));
    return seed.Document(button + arrow + lever + compass + hints + switcher);
}

// Effects placed where a copy of them would hold them again: a glimmering and hint scenario that holds the
// hint system and the lever and hook it glimmers on, and a flight inside that scenario too. Mutation from
// here reaches the nesting of effects, objects and hint systems in every order.
inline std::string HintSelfHoldingEffectSeed()
{
    CXmlSeedWriter seed("4321:81");
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // Written first, so objects 1 to 7: the sparkle, its track, the lever's use, the lever, the hook, the
    // flight and the hint system; the scenario around them is 8.
    const std::string sparkle = object("Sparkle", "CPanel", "");
    const std::string track =
        object("Fade", "CTrack", property("Object", seed.Id(1)) + property("Property", "Graphics.Color"));
    const std::string lever = object("Lever", "CActiveElement", "", object("OnUse_Show", "CShowAction", ""));
    const std::string hook = object("Hook", "CHintLogicObjectHook", "");
    const std::string flight = object("Flight", "CCurveMultiFlight", "");
    const std::string hints =
        object("Hints", "CHintSystem",
               property("Glimmering scenario", seed.Id(8)) + property("AE hint scenario", seed.Id(8)) +
                   property("Multi Flights.AE", seed.Id(6)) + property("Glimmering delta time", "1") +
                   property("Floating Hint Effect", "1") + property("Min Hint Cooldown", "0"));
    const std::string scenario =
        object("Glimmer", "CScenario", "", sparkle + track + lever + hook + flight + hints);
    return seed.Document(scenario);
}
} // namespace Tovra::Fuzz
