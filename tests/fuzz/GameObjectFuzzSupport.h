/*
 * Supplies hierarchy content in two complementary forms. BuildGameObjectSample creates live
 * objects in the caller's hierarchy and sets their reflected properties through SetFuzzField,
 * while GameObjectXmlSeed joins the text by hand and so can hold names and values that need not
 * survive a trip through live objects. Neither keeps state between calls. Classes and properties
 * are named by strings looked up at run time, so the compiler does not notice when one is renamed.
 */
#pragma once
// Seeds of the game-object classes for the hierarchy-file fuzz targets: one object of every class with its
// fields away from their defaults, and an XML text as content writes it that carries what older and damaged
// files hold: the old "Cursor type" texts, numbers past the int range and "nan".

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra::Fuzz
{
// A name the object does not know is skipped without a word, and the field keeps its default: a
// misspelt property costs coverage, not a failure. Whether the text was accepted is not looked at
// either.
inline void SetFuzzField(CRttiClass& object, const char* name, const char* text)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text);
}

// The third argument is the parent, so a parent must be created before its children. Results are
// dereferenced straight away to set fields, which requires every class named here to be registered
// before the call.
inline void BuildGameObjectSample(CHierarchy& hierarchy)
{
    auto scene = hierarchy.CreateObject("Scene", "CBaseScene2D", nullptr);
    auto location = hierarchy.CreateObject("Location", "CLocation", scene);
    SetFuzzField(*location, "Ambient Sounds Volume", "0.5");
    auto chest = hierarchy.CreateObject("Chest", "CActiveElement", location);
    // The same text as the State Name given to States_Open below, so the chest's current state
    // refers to a state that exists in the sample.
    SetFuzzField(*chest, "Logic.m_CurState", "Open");
    SetFuzzField(*chest, "Logic.Cursor Type", "7");
    SetFuzzField(*chest, "Has Been Used", "1");
    auto state = hierarchy.CreateObject("States_Open", "CActiveElementState", chest);
    SetFuzzField(*state, "State Name", "Open");
    SetFuzzField(*state, "SizeOk", "0");
    auto painting = hierarchy.CreateObject("Painting", "CPassiveElement", location);
    SetFuzzField(*painting, "Logic.Close up cursor", "1");
    SetFuzzField(*painting, "Logic.Cursor type", "34");
    auto filter = hierarchy.CreateObject("Filter", "CVarFilter", location);
    SetFuzzField(*filter, "Var name", "show_sign");
    hierarchy.CreateObject("Sign", "CPanel", filter);
    // These classes get no fields set and appear with their defaults. Dropping the first letter of
    // the class gives the object its name: "CKeyTrigger" becomes "KeyTrigger". A class whose
    // fields matter needs its own lines, as the counter below has.
    for (const char* name : {"CContentFilter", "CGameContentFilter", "CExternalLinksFilter", "CDebugFilter",
                             "CCheatProfileFilter", "CPlatformFilter", "CKeyTrigger", "CBackButtonTrigger",
                             "CLevelActions", "CVarOffset", "CHierarchyPointer", "CHierarchySwitchController",
                             "CEyeObject", "CNoInputButton", "CMovablePanel", "CObjectHighlightSettings"})
        hierarchy.CreateObject(std::string(name).substr(1), name, location);
    auto counter = hierarchy.CreateObject("Counter", "CCounter", location);
    SetFuzzField(*counter, "Logic.Expired Counter", "3");
    auto zoom = hierarchy.CreateObject("Zoom", "CSuddenZoom", scene);
    SetFuzzField(*zoom, "Magnification", "2.5");
    auto button = hierarchy.CreateObject("Button", "CImageButton", location);
    hierarchy.CreateObject("Out", "CPanel", button);
    hierarchy.CreateObject("Press", "CPanel", button);
    // Highlights and scene effects.
    auto highlight = hierarchy.CreateObject("Highlight", "CHighLight", location);
    SetFuzzField(*highlight, "Radius", "120");
    // More than the 255 an 8-bit value can hold, so the sample also carries a number that a
    // narrower type would change.
    SetFuzzField(*highlight, "Max alpha", "300");
    SetFuzzField(*highlight, "Follow the cursor", "1");
    auto extended = hierarchy.CreateObject("HighlightEx", "CHighLightEx", location);
    auto spot = hierarchy.CreateObject("Spot", "CHighLightSpot", extended);
    // Negative on purpose of contrast with the 120 above: the sign has to pass through writing and
    // reading too.
    SetFuzzField(*spot, "Radius", "-5");
    auto waver = hierarchy.CreateObject("Waver", "CWaver", location);
    SetFuzzField(*waver, "Affect.Rotation", "1");
    SetFuzzField(*waver, "Amplitude", "0.5");
    hierarchy.CreateObject("Objects_Element", "CWaverElement", waver);
    hierarchy.CreateObject("Waver2", "CWaver2", location);
    hierarchy.CreateObject("Clip", "CClipWindow", location);
    hierarchy.CreateObject("Clip2", "CClipWindow2", location);
    auto whirl = hierarchy.CreateObject("Whirl", "CDeformableImage", location);
    SetFuzzField(*whirl, "Segments X", "3");
    auto water = hierarchy.CreateObject("Water", "CFluidSurface", location);
    // The two counts differ, 6 and 5, so exchanging the axes would change the result.
    SetFuzzField(*water, "Mesh Segments X", "6");
    SetFuzzField(*water, "Mesh Segments Y", "5");
    // A plain object serves as a named group for the generators, and Probes below does the same;
    // the XML seed nests its water the same way.
    auto generators = hierarchy.CreateObject("Generators", "CHierarchyObject", water);
    hierarchy.CreateObject("Ripple", "CFluidWaveGenerator", generators);
    auto probes = hierarchy.CreateObject("Probes", "CHierarchyObject", water);
    hierarchy.CreateObject("Float", "CFluidSurfaceProbe", probes);
    hierarchy.CreateObject("Flick", "CFlickListener", location);
    auto extras = hierarchy.CreateObject("Extras", "CExtrasPageContainer", location);
    hierarchy.CreateObject("Menu", "CExtrasPage", extras);
    hierarchy.CreateObject("Line", "CSubtitle", location);
    hierarchy.CreateObject("Description", "CMinigameDescriptionLabel", location);
}

// Takes no input and restarts its numbering on each call, so repeated calls in one build return
// the same text.
inline std::string GameObjectXmlSeed()
{
    // Name and value go in unescaped, so they must already be valid as XML text.
    auto property = [](const std::string& name, const std::string& value)
    { return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>"; };
    // Shared by reference with the lambda below, which raises it once per object; this is what
    // keeps the GUIDs distinct.
    int number = 0;
    // Children arrive as finished text, so they are numbered before their parent: States_Open
    // always has a lower number than Chest. Siblings joined with + may be evaluated in either
    // order, so rely on the numbers being unique, not on which sibling has which.
    auto object = [&number](const std::string& name, const std::string& className,
                            const std::string& properties, const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className +
               "\" GUID=\"4321:37:0:0:0:0:0:0:0:0:" + std::to_string(++number) + "\"><SCHEMA>" + properties +
               "</SCHEMA>" + children + "</OBJECT>";
    };
    // Twenty nines, past even the unsigned 64-bit maximum of 18446744073709551615. With a minus in
    // front it also lies below the signed 64-bit minimum, so both ends are covered.
    const std::string huge = "99999999999999999999";
    // Each object pairs a class with values at an edge: "nan" in sizes and positions, zero as a
    // fade time or frequency, an empty variable name, a cursor text that matches nothing. The old
    // highlight's text ends in a single backslash once the literal is read. PageA names a parent
    // ending in 9999; the numbering stays far below that, so the reference finds no object.
    const std::string children =
        object("Chest", "CActiveElement",
               property("Cursor type", "Close Up") + property("Logic.Def Tex Width", "nan") +
                   property("Logic.Cursor Type", huge),
               object("States_Open", "CActiveElementState",
                      property("State Name", "Open") + property("m_Width", "nan") +
                          property("m_Height", "-" + huge))) +
        object("Door", "CActiveElement", property("Cursor type", "No Such Cursor")) +
        object("Painting", "CPassiveElement", property("Logic.Cursor type", huge)) +
        object("Filter", "CVarFilter", property("Var name", ""), object("Sign", "CPanel", "")) +
        object("Content", "CContentFilter", property("Content Type", huge)) +
        object("Counter", "CCounter", property("Logic.Expired Counter", "-" + huge)) +
        object("Key", "CKeyTrigger", property("Character", huge) + property("Debug mode only", "0")) +
        object("Zoom", "CSuddenZoom",
               property("Magnification", "nan") + property("Zooming Point", "nan:inf")) +
        object("Eye", "CEyeObject", property("Move Radius", "nan")) +
        object("Button", "CImageButton", property("Cursor", huge), object("Out", "CPanel", "")) +
        object("Platform", "CPlatformFilter", property("Remove", "1"), object("Gone", "CPanel", "")) +
        object("OldHighlight", "CHighLight",
               property("Text", "Old\\") + property("Text position", "nan nan") +
                   property("Text width", "nan") + property("Max alpha", huge) + property("Fade time", "0") +
                   property("Radius", "nan")) +
        object("Whirl", "CDeformableImage",
               property("Segments X", huge) + property("Segments Y", "-" + huge) +
                   property("Deformation", "nan")) +
        object("Water", "CFluidSurface",
               property("Mesh Segments X", huge) + property("Mesh Segments Y", "1") +
                   property("Vertical Stretch", "nan") + property("Object Version", "0"),
               object("Generators", "CHierarchyObject", "",
                      object("Still", "CFluidWaveGenerator", property("Wave Frequency", "0")) +
                          object("Wild", "CFluidWaveGenerator", property("Wave Frequency", "nan"))) +
                   object("Probes", "CHierarchyObject", "",
                          object("Far", "CFluidSurfaceProbe",
                                 property("Fluid X Pos", "nan") + property("Fluid Y Pos", huge)))) +
        object("Extras", "CExtrasPageContainer", "",
               object("PageA", "CExtrasPage", property("Parent Page", "4321:37:0:0:0:0:0:0:0:0:9999")) +
                   object("PageB", "CExtrasPage", "")) +
        object("Settings", "CObjectHighlightSettings",
               property("ActiveElement.FadeIn Time", "nan") + property("PasiveElement.Intensity", huge)) +
        object("Offset", "CVarOffset", property("Offset", "nan:nan") + property("Offset Added", "1"));
    // Scene is an argument of Root, so it is numbered first and Root takes the highest number.
    // Both have an empty schema.
    return "<HIERARCHY>" +
           object("Root", "CHierarchyRoot", "", object("Scene", "CBaseScene2D", "", children)) +
           "</HIERARCHY>";
}
} // namespace Tovra::Fuzz
