/*
 * Supplies the starting inputs of action fuzz targets and the routine that runs what such an input
 * loads. Seeds come in two ways: a builder fills a live hierarchy, which is then saved to memory
 * and returned as bytes, or the XML is put together as text, which can hold values and references
 * that no live tree has to accept first. The routine for running takes a hierarchy that is already
 * loaded, gathers its actions, and fires and updates them in a fixed order of passes.
 */
#pragma once
// Seeds of the action classes: a tree of actions with fields away from their defaults (a delay counting,
// lists of targets and values, a once-only custom action that ran), and an XML text as content writes it
// with what damaged files hold: list texts with empty pieces, identifiers that name nothing, numbers past the
// int range, "nan" and fields no class has. Firing walks every action of a loaded tree.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/CDelayAction.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// Sets a field through its text form. A name the object does not have is passed over without a
// word, so a misspelt field leaves the sample at its default and nothing reports it.
inline void SetActionFuzzField(CRttiClass& object, const char* name, const std::string& text)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text.c_str());
}

// Objects that others refer to are made before them, because a reference is written as the GUID
// text of an object that already exists: the panel comes before the actions that target it, the
// custom action before its trigger.
inline void BuildActionSample(CHierarchy& hierarchy)
{
    auto holder = hierarchy.CreateObject("Holder", "CGameObject", nullptr);
    auto panel = hierarchy.CreateObject("Panel", "CPanel", holder);
    const std::string panelId = GuidToString(panel->GetGuid());
    auto delay = hierarchy.CreateObject("OnClick_Delay", "CDelayAction", holder);
    // Together these fields describe a delay caught midway: 0.25 of its 0.75 is left, and one of
    // its two replays is still to come.
    SetActionFuzzField(*delay, "Delay", "0.75");
    SetActionFuzzField(*delay, "Looped", "1");
    SetActionFuzzField(*delay, "Replay number", "2");
    SetActionFuzzField(*delay, "m_TimeLeftToFire", "0.25");
    SetActionFuzzField(*delay, "m_Counting", "1");
    SetActionFuzzField(*delay, "m_ReplaysLeft", "1");
    auto tint = hierarchy.CreateObject("Actions_Tint", "CChangeVectorPropertyColorAction", delay);
    // The same panel stands twice in the list, so the two colours have one object as their target.
    SetActionFuzzField(*tint, "Targets", panelId + "|" + panelId);
    SetActionFuzzField(*tint, "Values", "1:0:0:1|0:0.5:0:1");
    auto move = hierarchy.CreateObject("Actions_Move", "CChangeVectorPropertyPositionAction", delay);
    // One target against two positions: the lists differ in length, unlike those of the tint
    // above.
    SetActionFuzzField(*move, "Targets", panelId);
    SetActionFuzzField(*move, "Values", "1:2|3:4");
    auto custom = hierarchy.CreateObject("Custom", "CCustomAction", holder);
    SetActionFuzzField(*custom, "Only Once", "1");
    SetActionFuzzField(*custom, "Was executed", "1");
    auto trigger = hierarchy.CreateObject("OnClick_Trigger", "CTriggerAction", holder);
    SetActionFuzzField(*trigger, "Custom action", GuidToString(custom->GetGuid()));
    auto show = hierarchy.CreateObject("OnTrigger_Show", "CShowAction", custom);
    SetActionFuzzField(*show, "Target", panelId);
    SetActionFuzzField(*show, "Do fade", "1");
    auto log = hierarchy.CreateObject("OnClick_Log", "CLogDebugInfoAction", holder);
    // Used as a printf format, this text would ask for arguments nobody passed, and %n would write
    // through one of them. It has to be handled as plain text.
    SetActionFuzzField(*log, "Log text", "%s%n%d");
}

inline std::string ActionXmlSeed()
{
    CXmlSeedWriter seed("4321:39");
    const auto property = &CXmlSeedWriter::Property;
    // Passes on three parts, or four when the object has children. The writer is held by
    // reference, so one writer makes all the objects of the document.
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // Twenty digits, past even the unsigned 64-bit limit of 18446744073709551615, so a wider
    // integer type does not hold it either.
    const std::string huge = "99999999999999999999";
    const std::string nowhere = seed.Nowhere();
    // Cut at each bar, the colour action's targets give five pieces (two empty, the panel's id,
    // the id of nothing, one empty) and its values four (a colour, an empty one, "nan:x", an empty
    // one). The lists therefore differ in length as well as holding bad pieces. Both trigger
    // actions name the same id, one of them from inside Custom.
    const std::string children =
        object("Panel", "CPanel", "") +
        object("OnClick_Delay", "CDelayAction",
               property("Delay", "nan") + property("Interval var", "inf") + property("Replay number", huge) +
                   property("Looped", "1") + property("m_Counting", "1") + property("m_TimeLeftToFire", "-" + huge),
               object("Actions_Random", "CRandomAction", property("Unknown field", "1"))) +
        object("OnClick_Colours", "CChangeVectorPropertyColorAction",
               property("Targets", "||" + seed.Id(1) + "|" + nowhere + "|") + property("Values", "1:0:0:1||nan:x|")) +
        object("OnClick_Rotations", "CChangeVectorPropertyRotationAction",
               property("Target", seed.Id(1)) + property("Value", huge)) +
        object("OnClick_State", "CIncrementAEStateAction", property("Target", nowhere) + property("Looped", huge)) +
        object("OnClick_Call", "CCallFunctionAction", property("Object", "not an id") + property("Function", "Show")) +
        object("OnClick_Send", "CSendValueAction", property("Target", seed.Id(1))) +
        object("OnClick_Trigger", "CTriggerAction", property("Custom action", seed.Id(12))) +
        object("Custom", "CCustomAction", property("Only Once", huge),
               object("OnTrigger_Again", "CTriggerAction", property("Custom action", seed.Id(12))));
    return seed.Document(object("Holder", "CGameObject", "", children));
}

// The timeline, cut-in, cut-scene, sound, music and comment actions as damaged files hold them: "nan" and
// "inf" in their times and sound values, long lists of points and objects (some naming nothing), a cut-in
// saved while it played and a comment of the old kind name.
inline std::string MediaActionXmlSeed()
{
    CXmlSeedWriter seed("4321:41");
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // The ids are asked for by number before any object is written, so 1 and 2 have to keep
    // matching the places of Scenario and Panel in the text below. An object put ahead of them
    // would turn the references to other objects.
    const std::string scenario = seed.Id(1);
    const std::string panel = seed.Id(2);
    const std::string nowhere = seed.Nowhere();
    // Every third entry, from the first on, names nothing: 22 of the 64, with the panel repeated
    // in the other 42. The bar after the last entry leaves an empty piece at the end.
    std::string points;
    for (int i = 0; i < 64; ++i)
        points += (i % 3 == 0 ? nowhere : panel) + "|";
    // Some references name a real object of another kind: the jump to a time targets the panel
    // where the play action targets the scenario, and the lipsync field names the panel too. The
    // ignored languages mix empty pieces with one of 512 characters.
    const std::string children =
        object("Scenario", "CScenario", property("Auto loop", "1")) + object("Panel", "CPanel", "") +
        object("OnClick_Play", "CPlayAnimationAction",
               property("Target", scenario) + property("Set time", "1") + property("Time", "nan") +
                   property("Set direction", "1") + property("Backward", "1")) +
        object("OnClick_Stop", "CStopAnimAction", property("Scenario", scenario) + property("Jump To End", "1")) +
        object("OnClick_Jump", "CJumpToAnimationTimeAction", property("Target", panel) + property("Time to set", "inf")) +
        object("OnClick_Time", "CSetScenarioTimeAction", property("Target", scenario) + property("Time", "-nan")) +
        object("OnClick_CutIn", "CPlayCursorAnimationAction",
               property("Target", scenario) + property("Playing", "1") + property("Affected Objects", points) +
                   property("Cursor Following widget", panel) + property("Follow the cursor", "1")) +
        object("OnClick_Flight", "CInvokeMultiFlightAction",
               property("MultiFlight", nowhere) + property("Flight Root", panel) +
                   property("Reference Point Objects", points)) +
        object("OnClick_Cutscene", "CInvokeCutsceneAction", property("Target", scenario) + property("Movie", nowhere)) +
        object("OnClick_Sound", "CPlaySoundAction",
               property("Sound", "../../etc/passwd") + property("Pan", "nan") + property("Pitch", "inf") +
                   property("Volume", "-inf")) +
        object("OnClick_Unique", "CPlayUniqueSoundAction", property("Group ID", "99999999999999999999")) +
        object("OnClick_StopSound", "CStopSoundAction", property("Sound", "") + property("Use Fade", "1")) +
        object("OnClick_Pause", "CStopSongForTimeAction", property("Silence time", "nan")) +
        object("OnClick_Ambient", "CSetAmbientVolumeAction", property("Volume", "nan") + property("Fade Time", "inf")) +
        object("OnClick_Music", "CSetMusicVolumeMultiplerAction", property("Volume", "nan")) +
        object("OnClick_Swap", "CSwapLocationPlaylistAction", property("Location", nowhere) + property("Playlist", panel)) +
        object("OnClick_Comment", "CInvokeSubtitleCommentAction",
               property("type", "DEFAULT") + property("Fade out delay", "nan") +
                   property("Ignored Languages", "||en|" + std::string(512, 'x') + "|")) +
        object("OnClick_Major", "CInvokeLipsyncMajorCommentAction",
               property("Label", panel) + property("Lipsync", panel) + property("Typing time", "-1"));
    return seed.Document(object("Holder", "CGameObject", "", children));
}

// Fires every action of the tree once in play and once in a dry run, then lets the delays count down.
inline void FireEveryAction(CHierarchy& hierarchy)
{
    // The actions are gathered before the first one fires, so the walk is over by the time firing
    // can change the tree. The shared pointers keep each action alive to the end of the function,
    // even if an earlier one takes it out of the hierarchy.
    std::vector<std::shared_ptr<CActionLogic>> actions;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<CActionLogic> action = DynamicCast<CActionLogic>(object))
            actions.push_back(action);
    }
    for (const std::shared_ptr<CActionLogic>& action : actions)
        action->FireAction();
    {
        // Lives only to the end of this block, so the updates further down run outside the dry
        // run.
        CActionLogic::CFakeFireScope dryRun;
        for (const std::shared_ptr<CActionLogic>& action : actions)
        {
            // Reset before each action, so that every one starts its dry run without what the one
            // before it left behind.
            CActionLogic::ResetFakeFireState();
            action->FireAction();
        }
    }
    // Clears what the last action's dry run left, before the updates and before the next input.
    CActionLogic::ResetFakeFireState();
    // Four steps of 0.5 make 2.0 in all, more than the sample's delay of 0.75, which a count from
    // its start passes in the second step.
    for (int frame = 0; frame < 4; ++frame)
    {
        for (const std::shared_ptr<CActionLogic>& action : actions)
        {
            // An action may have left the hierarchy through the firing above or an earlier update.
            // The list still holds it, so it is skipped here, and the test is made anew in each
            // frame.
            if (action->GetHierarchyPtr() != nullptr)
                action->Update(0.5f);
        }
    }
}

// A sample tree built by the target, saved as content saves it: the first seed of an action target.
inline std::string SavedActionSample(const char* name, void (*build)(CHierarchy&))
{
    SHierarchy source(name);
    // The builder gets the hierarchy itself, and the source stays in scope until the tree is
    // saved.
    build(*source.m_Hierarchy);
    // Kept in a variable because the stream is used twice: the writer fills it, then its bytes are
    // read back as the seed.
    std::shared_ptr<IStream> memory = MemoryStream::Create(name);
    source->SaveXmlToStream(StreamWriter::Create(memory, false));
    return BytesOf(*memory);
}
} // namespace Tovra::Fuzz
