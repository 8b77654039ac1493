/*
 * Supplies two starting hierarchies for the zoom classes, one made of live objects and one written
 * directly as XML text. The live one is filled into a hierarchy the caller owns and saves, and its
 * links are the GUIDs of objects that already exist, so a target has to be created before the
 * field that names it. The text one links by object number, counted in the order the objects are
 * written, so moving a call there silently redirects references. The first mostly gives the loader
 * links that resolve, the second values and links it has to survive.
 */
#pragma once
// Seeds of the zoom and switcher classes: a zoom scene with its layers, nodes and keys, contents of every
// kind, the switchers that open them and the ones that lead elsewhere, a background, a close button and a
// sudden zoom, fields away from their defaults; and an XML text as damaged files hold it (negative cursor
// codes, "nan" positions and times, counters past the int range, references that name nothing).

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// Works on the hierarchy passed in and returns nothing; the objects stay reachable through their
// parents, while the local pointers serve just to link them.
inline void BuildZoomSample(CHierarchy& hierarchy)
{
    auto location = hierarchy.CreateObject("Location", "CNonWideScene2D", nullptr);
    auto scene = hierarchy.CreateObject("Zooms", "CZoomScene", nullptr);
    // Fields are set from text, so a link is stored as the GUID string of its target.
    const auto id = [](const std::shared_ptr<CHierarchyObject>& object) { return GuidToString(object->GetGuid()); };
    // Makes two nested widgets and returns the inner one: "Content" gives a "ContentLayer" under
    // the scene with "Content" inside it, and the scene's field then names "Content".
    const auto layer = [&](const char* name)
    {
        auto holder = hierarchy.CreateObject(std::string(name) + "Layer", "CWidget", scene);
        return hierarchy.CreateObject(name, "CWidget", holder);
    };
    SetActionFuzzField(*scene, "Zoom.Content Node", id(layer("Content")));
    SetActionFuzzField(*scene, "Zoom.Prev Content Node", id(layer("Prev")));
    SetActionFuzzField(*scene, "Zoom.Show Next Node", id(layer("Next")));
    SetActionFuzzField(*scene, "Zoom.PopUp Node", id(layer("PopUps")));
    SetActionFuzzField(*scene, "Zoom.MiniZoom Node", id(layer("Minis")));
    // The same string serves as the field's name and as the name of the key object made for it, so
    // a key in a saved seed shows which field it belongs to.
    for (const char* key : {"Zoom|Zoom.Position First Key", "Zoom|PopUp.Scale Last Key", "Zoom|MiniZooms.Position Last Key Show",
                            "Zoom|MiniZooms.Position First Key Hide"})
        SetActionFuzzField(*scene, key, id(hierarchy.CreateObject(key, "CKeyVec2", scene)));
    // Rotation is a single number, hence a float key where position and scale take a two-component
    // one.
    SetActionFuzzField(*scene, "Zoom|PopUp.Rotation Last Key", id(hierarchy.CreateObject("Turn", "CKeyFloat", scene)));
    SetActionFuzzField(*scene, "Zoom.Allow Custom Size Zooms", "1");
    SetActionFuzzField(*scene, "Location Zooming.Max Zoom Percentage", "150");
    auto frame = hierarchy.CreateObject("Frame", "CWidget", scene);
    SetActionFuzzField(*scene, "Zoom.Frame", id(frame));
    hierarchy.CreateObject("Close", "CZoomCloseButton", frame);
    hierarchy.CreateObject("Background", "CZoomBackground", scene);

    // The contents start under the location, not under the scene's layers, so the scene has to
    // find them elsewhere in the hierarchy.
    auto desk = hierarchy.CreateObject("Desk", "CZoomContent", location);
    SetActionFuzzField(*desk, "Logic.Expired Counter", "2");
    SetActionFuzzField(*desk, "Logic.Position Offset", "10:20");
    hierarchy.CreateObject("OnExpired_Count", "CDecZoomCounterAction", desk);
    auto inset = hierarchy.CreateObject("Inset", "CMiniZoomContent", location);
    auto card = hierarchy.CreateObject("Card", "CPopUpContent", location);
    SetActionFuzzField(*card, "Logic.Shared", "1");
    auto deskSwitcher = hierarchy.CreateObject("DeskSwitcher", "CZoomSwitcher", location);
    SetActionFuzzField(*deskSwitcher, "Target", id(desk));
    SetActionFuzzField(*deskSwitcher, "Cursor Type", "7");
    // This switcher is a child of the desk content, so the mini zoom is reached from inside
    // another zoom.
    auto insetSwitcher = hierarchy.CreateObject("InsetSwitcher", "CZoomSwitcher", desk);
    SetActionFuzzField(*insetSwitcher, "Target", id(inset));
    // Names two contents, the card to open and the inset as its hide target, so it has to come
    // after both.
    auto note = hierarchy.CreateObject("Note", "CSGPopupSwitcher", location);
    SetActionFuzzField(*note, "Target", id(card));
    SetActionFuzzField(*note, "Zoom Params.Start Rotation", "12");
    SetActionFuzzField(*note, "Zoom Params.Hide Target", id(inset));
    SetActionFuzzField(*note, "Texture Name", "note_thumb.png");
    // The object's name is the class name without its first letter, "CBackSwitcher" giving
    // "BackSwitcher". No target is set on these, which covers switchers that lead nowhere.
    for (const char* className : {"CLocationSwitcher", "CBackSwitcher", "CFullscreenZoomSwitcher", "CMinigameSwitcher",
                                  "CExitGameSwitcher", "CForceNewGameSwitcher", "CExtrasSwitcher", "CSkipIntroSwitcher"})
        hierarchy.CreateObject(std::string(className).substr(1), className, location);
    hierarchy.CreateObject("Group", "CZoomGroup", nullptr);
    auto logic = hierarchy.CreateObject("Logic", "CFullscreenZoomLogic", nullptr);
    SetActionFuzzField(*logic, "Expired Counter", "1");
    // The scenario comes first because the sudden zoom's field needs its GUID.
    auto flash = hierarchy.CreateObject("Flash", "CScenario", location);
    auto sudden = hierarchy.CreateObject("Sudden", "CSuddenZoom", location);
    SetActionFuzzField(*sudden, "Sudden Zoom Scenario", id(flash));
    SetActionFuzzField(*sudden, "Magnification", "2");
    SetActionFuzzField(*sudden, "Zooming Point", "400:300");
}

// Builds the text from the inside out: children are written to strings first and handed to their
// parent. The numbers passed to Id depend on that order, so a new object belongs after the
// existing ones unless the references are renumbered.
inline std::string ZoomXmlSeed()
{
    CXmlSeedWriter seed("4321:78");
    const auto property = &CXmlSeedWriter::Property;
    // Captures the writer by reference, since the running object number lives in it; a copy would
    // hand out the same numbers again.
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // Twenty nines exceed even an unsigned 64-bit integer, so a wider parse alone does not bring
    // the value into range.
    const std::string huge = "99999999999999999999";
    const std::string nowhere = seed.Nowhere();
    // Written first, so objects 1 and 2: the node and the key the scene names.
    const std::string node = object("Node", "CWidget", "");
    const std::string key = object("Key", "CKeyVec2", property("Position", "nan:nan"));
    // The scene is object 3. Its links mix good and bad: the content, pop-up and next nodes share
    // one widget, the previous node is the scene itself, and a scale key names that widget instead
    // of a key.
    const std::string scene = object(
        "Zooms", "CZoomScene",
        property("Zoom.Content Node", seed.Id(1)) + property("Zoom.PopUp Node", seed.Id(1)) +
            property("Zoom.MiniZoom Node", nowhere) + property("Zoom.Show Next Node", seed.Id(1)) +
            property("Zoom.Prev Content Node", seed.Id(3)) + property("Zoom|Zoom.Position First Key", seed.Id(2)) +
            property("Zoom|PopUp.Scale First Key", seed.Id(1)) + property("Zoom|MiniZooms.Min top", "nan") +
            property("Zoom|MiniZooms.Max right", "-inf") + property("Zoom.Default Zoom Size", "nan:inf") +
            property("Zoom.Default PopUp Rotation", "nan") + property("Location Zooming.Min Zoom Percentage", "-" + huge) +
            property("Location Zooming.Animation Time", "nan") + property("Zoom.HideAllOnLeave", "1"),
        node + key);
    // Written after the scene, so these take numbers 4 to 6. Their counters lie far above the int
    // range, below zero and at a plain 1, and one content names the scene as its content node.
    const std::string contents =
        object("Desk", "CZoomContent",
               property("Logic.Expired Counter", huge) + property("Logic.Position Offset", "inf:nan") +
                   property("|General|Graphics.Width", "0") + property("Logic.Content Node", seed.Id(3))) +
        object("Card", "CPopUpContent", property("Logic.Expired Counter", "-7") + property("|General|Graphics.Height", "nan")) +
        object("Inset", "CMiniZoomContent", property("Logic.Shown", "1") + property("Logic.Expired Counter", "1"));
    // The cursor codes miss on both sides, one negative and one of twenty digits. The back
    // switcher targets the zoom scene, and one texture name is nothing but a repeated suffix.
    const std::string switchers =
        object("DeskSwitcher", "CZoomSwitcher", property("Cursor Type", "-5") + property("Target", seed.Id(4))) +
        object("CardSwitcher", "CPopupSwitcher",
               property("Logic.Cursor", huge) + property("Zoom Params.Start Width", "nan") +
                   property("Zoom Params.Start Rotation", "inf") + property("Target", seed.Id(5)) +
                   property("Zoom Params.Hide Target", nowhere)) +
        object("Letter", "CSGPopupSwitcher", property("Texture Name", "_thumb_thumb") + property("Target", seed.Id(6))) +
        object("Back", "CBackSwitcher", property("Logic.Can back to HO", "0") + property("Logic.Target", seed.Id(3))) +
        object("Skip", "CSkipIntroSwitcher", property("Logic.Base Target", nowhere));
    // The location precedes the scene in the text although its contents have higher numbers, so a
    // reader meets links to object 3 before that object appears.
    return seed.Document(object("Location", "CNonWideScene2D", "", contents + switchers) + scene +
                         object("Sudden", "CSuddenZoom", property("Magnification", "0") + property("Zooming Point", "nan:inf")) +
                         object("Logic", "CFullscreenZoomLogic", property("Expired Counter", huge)));
}
} // namespace Tovra::Fuzz
