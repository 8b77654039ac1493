/*
 * Produces the two starting inputs of HudFuzzer.cpp by separate routes. BuildHudSample fills a
 * live hierarchy one object and one field at a time, and its address is what MakeSeeds hands to
 * SavedActionSample; HudXmlSeed composes XML as text, which lets it hold values and links that the
 * first route leaves out. In both, an object has to be made before a field can name it: the first
 * links by GUID text, the second by an object's number in writing order.
 */
#pragma once
// Seeds of the HUD classes: a HUD with its cursor text, black bars with their scenarios, the minigame controls
// under their old names, comments of two kinds with a preset table, a presentation panel with its slot and
// name, and a subtitle; and an XML text as damaged files hold it ("nan" times and margins, huge numbers,
// references that name nothing, the eight old names of the presentation list).

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// Its signature has to keep fitting SavedActionSample, which takes it by address. Links are set as
// fields on the owner, apart from the parent given to CreateObject, so an object may sit under one
// parent and be named by another.
inline void BuildHudSample(CHierarchy& hierarchy)
{
    // Fields are set as text, so a link is written as the target's GUID in text form.
    const auto id = [](const std::shared_ptr<CHierarchyObject>& object) { return GuidToString(object->GetGuid()); };
    auto hud = hierarchy.CreateObject("HUD", "CHUD", nullptr);
    auto label = hierarchy.CreateObject("CursorText", "CLabelWithBackground", hud);
    SetActionFuzzField(*hud, "Cursor context label", id(label));
    SetActionFuzzField(*hud, "Cursor context label move margin", "35");
    auto bars = hierarchy.CreateObject("Bars", "CWidget", hud);
    // No field names these two scenarios: their own names and their parent are all that ties them
    // to the bars, so renaming or moving them changes what the seed covers.
    hierarchy.CreateObject("ShowScenario", "CScenario", bars);
    hierarchy.CreateObject("HideScenario", "CScenario", bars);
    SetActionFuzzField(*hud, "Blackbars widget", id(bars));
    auto skipParent = hierarchy.CreateObject("SkipParent", "CHierarchyObject2D", hud);
    auto skip = hierarchy.CreateObject("Skip", "CImageButton", skipParent);
    SetActionFuzzField(*hud, "Minigames configuration.MG Skip button", id(skip));
    SetActionFuzzField(*hud, "Minigames configuration.MG Skip parent", id(skipParent));
    SetActionFuzzField(*hud, "Minigames configuration.Restore Skip Time", "1");
    auto progress = hierarchy.CreateObject("Progress", "CScenario", skipParent);
    SetActionFuzzField(*hud, "Minigames configuration.MG Progress Bar Scenario", id(progress));
    auto help = hierarchy.CreateObject("HelpText", "CLabel", hud);
    SetActionFuzzField(*hud, "Minigames configuration.Help Label", id(help));
    SetActionFuzzField(*hud, "Minigames configuration.Show Help Scenario", id(hierarchy.CreateObject("ShowHelp", "CScenario", hud)));

    // One pass for each kind that HudExercise later invokes by the same word, giving MinorComment
    // and MajorComment, each with a label of its own.
    for (const char* kind : {"Minor", "Major"})
    {
        auto comment = hierarchy.CreateObject(std::string(kind) + "Comment", "CComment", nullptr);
        auto text = hierarchy.CreateObject("Text", "CLabel", comment);
        SetActionFuzzField(*comment, "Comment Type", kind);
        SetActionFuzzField(*comment, "Comment Text Label", id(text));
        SetActionFuzzField(*comment, "Hide on Gesture", "1");
        SetActionFuzzField(*comment, "Background Size Add", "12:8");
    }
    auto presets = hierarchy.CreateObject("Presets", "CProject_CommentPresets", nullptr);
    auto preset = hierarchy.CreateObject("Presets_1", "CCommentPreset", presets);
    // HudExercise invokes its comments with the preset "Default", so this name has to match for
    // the lookup to have an entry to meet.
    SetActionFuzzField(*preset, "Preset Name", "Default");
    SetActionFuzzField(*preset, "Font Color", "0:0:0:0");

    auto panel = hierarchy.CreateObject("NewObject", "CNewObjectPanel", nullptr);
    auto slot = hierarchy.CreateObject("Slot", "CPanel", panel);
    auto name = hierarchy.CreateObject("Name", "CLabel", panel);
    SetActionFuzzField(*panel, "Item slot", id(slot));
    SetActionFuzzField(*panel, "Item name label", id(name));
    SetActionFuzzField(*panel, "Allow multiple objects", "0");
    // The item stands outside the panel, so this link crosses from one top-level tree to another.
    auto key = hierarchy.CreateObject("Key", "CItem", nullptr);
    SetActionFuzzField(*panel, "Uncollected", id(key));
    auto subtitle = hierarchy.CreateObject("Subtitle", "CSubtitle", nullptr);
    SetActionFuzzField(*subtitle, "Text", "WINDOW_LINE");
}

inline std::string HudXmlSeed()
{
    CXmlSeedWriter seed("4321:79");
    // Called as a plain function pointer, which works only while Property is a static member;
    // default arguments would be lost this way, so each call passes both name and value. Object
    // needs the writer's state and goes through the lambda below.
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // Twenty digits: above 18446744073709551615, the largest unsigned 64-bit value, so no integer
    // field can hold it.
    const std::string huge = "99999999999999999999";
    const std::string nowhere = seed.Nowhere();
    // Written first, so objects 1 to 3: the label, the bars and the item.
    const std::string label = object("Text", "CLabel", property("|General|Graphics.Width", "nan"));
    const std::string bars = object("Bars", "CWidget", "");
    const std::string item = object("Key", "CItem", property("Collectable", "1"));
    // Several links here reach an object of another class than in the sample: Help Label names
    // object 3, the item, and MG Progress Bar Scenario names object 2, the widget. That exercises
    // the case of a target that exists but has the wrong type.
    const std::string hud = object(
        "HUD", "CHUD",
        property("Cursor context label", seed.Id(1)) + property("Cursor context label move margin", "nan") +
            property("Blackbars widget", seed.Id(2)) + property("Blackbars are hidden", "0") +
            property("MG Skip button", nowhere) + property("MG Skip parent", seed.Id(1)) +
            property("MG Progress Bar Scenario", seed.Id(2)) + property("Restore Skip Time", "1") +
            property("Help Label", seed.Id(3)) + property("Additional Widgets To Block On Deactivate", seed.Id(1)));
    const std::string comment = object(
        "Minor", "CComment",
        property("Comment Text Label", seed.Id(1)) + property("Comment Type", "Minor") +
            property("Background Size Add", "inf:nan") + property("Hide on Gesture", huge) +
            property("Default Font Color", "nan:nan:nan:nan"));
    std::string panelFields = property("Item slot", seed.Id(1)) + property("Item name label", seed.Id(3));
    // Even numbers name nothing and odd ones the item: Uncollected0 is a dead link, Uncollected1
    // is object 3, and so on to Uncollected7, so the list mixes four dead links with four repeats
    // of one item.
    for (int i = 0; i < 8; ++i)
        panelFields += property("Uncollected" + std::to_string(i), i % 2 ? seed.Id(3) : nowhere);
    const std::string panel = object("NewObject", "CNewObjectPanel", panelFields);
    const std::string subtitle = object("Subtitle", "CSubtitle", property("Text", ""));
    // Joined in the order the objects were written, which keeps objects 1 to 3 at the front, as
    // their numbers say.
    return seed.Document(label + bars + item + hud + comment + panel + subtitle);
}
} // namespace Tovra::Fuzz
