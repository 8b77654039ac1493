// The view and effect actions (zoom, sudden zoom, expiry counter, highlights, tutorials, map, switcher,
// waver, fader, render texture, particles, impulse, cloth) from arbitrary bytes read as a hierarchy XML
// document, then fired in play and in a dry run and updated. Nothing may crash, hang or animate for good.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// A scene with one of each target and an action aimed at each, fields away from their defaults.
void BuildViewActionSample(CHierarchy& hierarchy)
{
    // The targets are built before the actions, because an action refers to its target by GUID
    // text and that text exists only once the object does. Objects whose variable is never read
    // again need no reference from elsewhere.
    auto scene = hierarchy.CreateObject("Scene", "CNonWideScene2D", nullptr);
    // Reference fields are set as strings, so the GUID is turned into text once here and reused by
    // the block, zoom-in and zoom-out actions below. The panel's text is kept for the same reason.
    const std::string sceneId = GuidToString(scene->GetGuid());
    // The render action below carries this same name in its "Texture Name" field. Change both
    // together, or the sample no longer pairs that action with this scene.
    Fuzz::SetActionFuzzField(*scene, "Render Texture Name", "Mirror");
    auto content = hierarchy.CreateObject("Content", "CZoomContent", scene);
    Fuzz::SetActionFuzzField(*content, "Expired Counter", "1");
    auto panel = hierarchy.CreateObject("Panel", "CPanel", content);
    const std::string panelId = GuidToString(panel->GetGuid());
    auto spot = hierarchy.CreateObject("Spot", "CHighLightSpot", scene);
    Fuzz::SetActionFuzzField(*spot, "Target", panelId);
    auto effect = hierarchy.CreateObject("Sparks", "CParticleEffect2D", scene);
    auto physics = hierarchy.CreateObject("Crate", "CPhysicsObject2D", scene);
    hierarchy.CreateObject("PhysicsBody_Point", "CPhysicsBody2D", physics);
    auto cloth = hierarchy.CreateObject("Flag", "CCloth2D", scene);
    auto waver = hierarchy.CreateObject("Waver", "CWaver2", scene);
    auto fader = hierarchy.CreateObject("Glow", "CFader", scene);
    auto tutorial = hierarchy.CreateObject("Tutorial", "CTutorialObject", scene);
    auto map = hierarchy.CreateObject("Map", "CGameMap", scene);
    auto place = hierarchy.CreateObject("Harbour", "CGameMapLocation", map);

    // Every action made through this helper becomes a child of the zoom content, whatever object
    // it aims at. The lambda captures by reference, so it can be used only while this function
    // runs.
    auto add = [&](const char* name, const char* className) { return hierarchy.CreateObject(name, className, content); };
    // The pointer returned by add is a temporary that lives until the end of the full statement,
    // long enough for the field to be set. Actions that need several fields are held in a variable
    // instead.
    Fuzz::SetActionFuzzField(*add("OnUse_Block", "CBlockZoomingAction"), "Target", sceneId);
    auto toPoint = add("OnUse_ZoomIn", "CZoomToPointAction");
    Fuzz::SetActionFuzzField(*toPoint, "Target", sceneId);
    Fuzz::SetActionFuzzField(*toPoint, "Block zooming", "1");
    Fuzz::SetActionFuzzField(*add("OnUse_ZoomOut", "CUnzoomAction"), "Target", sceneId);
    auto sudden = add("OnUse_Sudden", "CSuddenZoomAction");
    Fuzz::SetActionFuzzField(*sudden, "Zoom target", panelId);
    Fuzz::SetActionFuzzField(*sudden, "Zoom time", "0.7");
    // No field is set, so this action runs with its default target. The damaged seed covers the
    // other case, where "Target" names nothing.
    add("OnUse_Counter", "CDecZoomCounterAction");
    Fuzz::SetActionFuzzField(*add("OnUse_Move", "CMoveHLSpotAction"), "Highlight spot", GuidToString(spot->GetGuid()));
    auto hide = add("OnUse_Tutorial", "CHideTutorialAction");
    // Two GUIDs joined by a bar make a list field. The second is the panel, so even this
    // well-formed sample has a list entry that is not a tutorial.
    Fuzz::SetActionFuzzField(*hide, "Tutorial", GuidToString(tutorial->GetGuid()) + "|" + panelId);
    auto enable = add("OnUse_Map", "CEnableMapElementsAction");
    Fuzz::SetActionFuzzField(*enable, "Map Reference", GuidToString(map->GetGuid()));
    Fuzz::SetActionFuzzField(*enable, "Map Objects Reference", GuidToString(place->GetGuid()));
    Fuzz::SetActionFuzzField(*enable, "Mark As Visited", "1");
    auto sway = add("OnUse_Waver", "CTriggerWaverAction");
    Fuzz::SetActionFuzzField(*sway, "Waver", GuidToString(waver->GetGuid()));
    Fuzz::SetActionFuzzField(*sway, "Change Amplitude", "1");
    Fuzz::SetActionFuzzField(*sway, "Change Time", "0.5");
    auto flicker = add("OnUse_Fader", "CTriggerFaderAction");
    Fuzz::SetActionFuzzField(*flicker, "Fader", GuidToString(fader->GetGuid()));
    Fuzz::SetActionFuzzField(*flicker, "Set Fade", "1");
    auto render = add("OnUse_Render", "CRenderToTextureAction");
    Fuzz::SetActionFuzzField(*render, "Texture Name", "Mirror");
    Fuzz::SetActionFuzzField(*render, "Render Texture Downscale", "4");
    // This action and the collapse below share one particle effect, so a run that fires both has
    // them act on the same object.
    Fuzz::SetActionFuzzField(*add("OnUse_Play", "CPlayFXAction"), "Particle", GuidToString(effect->GetGuid()));
    auto collapse = add("OnUse_Collapse", "CCollapseFXAction");
    Fuzz::SetActionFuzzField(*collapse, "Particle", GuidToString(effect->GetGuid()));
    Fuzz::SetActionFuzzField(*collapse, "Reference Point Object", panelId);
    auto push = add("OnUse_Push", "CForceImpulseAction");
    Fuzz::SetActionFuzzField(*push, "Target", GuidToString(physics->GetGuid()));
    Fuzz::SetActionFuzzField(*push, "Randomize direction", "1");
    auto wave = add("OnUse_Cloth", "CChangeClothParams");
    Fuzz::SetActionFuzzField(*wave, "Target", GuidToString(cloth->GetGuid()));
    Fuzz::SetActionFuzzField(*wave, "Points Description Relative", "0 0 1");
}

// What damaged files hold: "nan" and infinite times and scales, numbers past the int range, identifiers that
// name nothing or objects of another class, and a tutorial list of many entries.
std::string ViewActionXmlSeed()
{
    Fuzz::CXmlSeedWriter seed("4321:41");
    // Property is called without a writer, so a plain pointer to it is enough. Object needs the
    // writer, hence the lambda holding it by reference; its parameter pack also lets a call leave
    // out the children, as the panel does.
    const auto property = &Fuzz::CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // About 1e20, which exceeds even an unsigned 64-bit integer (about 1.8e19), yet is an ordinary
    // finite value when read as a float. It therefore tests integer and float fields in different
    // ways.
    const std::string huge = "99999999999999999999";
    const std::string nowhere = seed.Nowhere();
    const std::string scene = seed.Id(1);
    const std::string panel = seed.Id(2);
    std::string manyTutorials;
    // Entries 0, 3, 6 and so on up to 297 name nothing, 100 of the 300; the other 200 repeat one
    // identifier, so the list holds duplicates as well. Every entry adds its own bar, so the text
    // also ends with a separator.
    for (int i = 0; i < 300; ++i)
        manyTutorials += (i % 3 == 0 ? nowhere : panel) + "|";
    // The actions are joined into one string, which is passed below as the children of the zoom
    // content. Where a field has a switch, such as "Randomize value" or "Change Frequency", the
    // switch is set along with the bad number, so that the number is not left behind a disabled
    // option.
    const std::string actions =
        object("OnUse_Sudden", "CSuddenZoomAction",
               property("Zoom target", panel) + property("Zoom time", "nan") + property("End scale", "inf:nan")) +
        object("OnUse_SuddenInf", "CSuddenZoomAction", property("Zoom target", panel) + property("Zoom time", "inf")) +
        object("OnUse_ZoomIn", "CZoomToPointAction",
               property("Target", scene) + property("Position", "nan:inf") + property("Time", "-" + huge)) +
        object("OnUse_ZoomOut", "CUnzoomAction", property("Target", panel) + property("Time", "nan")) +
        object("OnUse_Counter", "CDecZoomCounterAction", property("Target", nowhere)) +
        object("OnUse_Tutorials", "CHideTutorialAction", property("Tutorial", manyTutorials)) +
        object("OnUse_Render", "CRenderToTextureAction", property("Render Texture Downscale", huge)) +
        object("OnUse_Push", "CForceImpulseAction",
               property("Target", panel) + property("Randomize value", "1") + property("Min value", "nan") +
                   property("Max value", "-inf") + property("Direction", "nan:0")) +
        object("OnUse_Collapse", "CCollapseFXAction",
               property("Particle", panel) + property("Collapse Effect Duration", "0")) +
        object("OnUse_Move", "CMoveHLSpotAction", property("Highlight spot", panel) + property("Target radius", "nan")) +
        object("OnUse_Fast", "CFastForwardAction", property("With Resources", huge)) +
        object("OnUse_Waver", "CTriggerWaverAction",
               property("Waver", panel) + property("Change Frequency", "1") + property("Frequency", "nan"));
    // The nesting comes from the last argument of each call: the scene holds the panel and the
    // content, and the content holds the actions.
    return seed.Document(object("Scene", "CNonWideScene2D", property("Render Texture Name", ""),
                                object("Panel", "CPanel", "") +
                                    object("Content", "CZoomContent", property("Expired Counter", huge), actions)));
}
} // namespace

// Gives the fuzzer two starting points that complement each other: a hierarchy built through the
// engine with plausible values, and XML text written directly with values the first would not
// contain. The result is plain strings, so nothing in it depends on the engine root after that is
// destroyed on return.
std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    // If the engine does not start, neither seed is made and the list is empty.
    if (!root.IsStarted())
        return {};
    // Both calls finish before the local root is destroyed, so the builder runs with the engine
    // up.
    return {SavedActionSample("view-actions", &BuildViewActionSample), ViewActionXmlSeed()};
}

// libFuzzer finds this entry point by its unmangled name, hence the C linkage. It calls it
// repeatedly in one process, and the bytes belong to the fuzzer and are valid only during the
// call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The result is dropped because nothing is checked after the run, unlike in the tutorials
    // fuzzer, which tests for a leftover active tutorial. Here a failure shows only during the run
    // itself.
    Fuzz::RunHierarchyInput(data, size, "view-actions", Fuzz::FireEveryAction);
    // Zero is returned for all inputs, including those that do not parse, so libFuzzer may keep
    // any of them in its corpus.
    return 0;
}
