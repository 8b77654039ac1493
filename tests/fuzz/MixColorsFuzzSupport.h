/*
 * Builds a saved paint table as XML text and plays on a hierarchy loaded from such text. The two
 * halves are tied by two classes and one name: the play looks for a measure, a condition object
 * and an object called "Cup", and gives up unless it finds all three. It first hands the cup
 * straight to the jug and the jar with odd texts in its state, then runs frames of drags among the
 * pieces. Its choices come from one reader in a fixed order, so adding or moving a read changes
 * what a stored input does.
 */
#pragma once
// The paint table for the minigame kinds' fuzz target: pots, a bowl, a jug with a pour rig, a jar, a sink and
// a cup of a hostile amount, with damaged times on the game; the fields an input may set; and a play that
// pours amount and colour texts of the input's own (long digit runs, signs, UTF-8) through the measure and
// the target, checking that a measure never holds more than it can.

#include <string>
#include <vector>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MixColors/CMixColorsMGObject.h"
#include "core/Source/Minigames/MixColors/CMixColorsMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// The trailing numbers are what xml.Id() is given, so an object inserted in the middle shifts
// every later number and each Id() that uses one. References may point forward: the jug is 16 and
// already names the cup, 21.
inline std::string MixColorsSeed()
{
    CXmlSeedWriter xml("4321:131");
    using W = CXmlSeedWriter;
    // Objects are numbered as written: children before their parent.
    std::string pieces;
    const auto colour = [&](const char* name, const char* value)
    {
        pieces += xml.Object(std::string("Color List_") + name, "CMixColorsMGColorDescriptor",
                             W::Property("Name", name) + W::Property("Color", value));
    };
    colour("Red", "1:0:0:1");     // 1
    colour("Blue", "0:0:1:1");    // 2
    // The mixing rule's output and the jar's required colour both name this one, so its NaN
    // component is within reach of both.
    colour("Purple", "nan:0:1:1"); // 3
    for (const char* panel : {"BowlNew", "BowlOld", "JugLevel1", "JugLevel2", "JugLevel3"}) // 4..8
        pieces += xml.Object(panel, "CPanel", W::Property("Graphics.Color", "1:1:1:0"));
    const std::string rig = xml.Object("OBJECT", "CPanel", "") + // 9
                            xml.Object("ANIM", "CScenario",
                                       W::Property("Force scenario time", "1") +
                                           W::Property("Forced scenario time", "0.5")); // 10
    pieces += xml.Object("JugRig", "CPanel", "", rig); // 11
    // Children come in as finished text, so they were numbered before the piece that holds them:
    // the rule is 14 and its bowl 15.
    const auto piece = [&](const std::string& name, const char* className, const std::string& extra, int x,
                           const std::string& children = {})
    {
        pieces += xml.Object(name, className,
                             W::Property("Transformation.Position", std::to_string(x) + ":60") +
                                 W::Property("Can Be Moved", "1") + extra,
                             children);
    };
    piece("RedPot", "CMixColorsMGColorSource", W::Property("Color Name", "Red") + W::Property("StateProperties.Color", "Red"),
          0); // 12
    piece("BluePot", "CMixColorsMGColorSource",
          W::Property("Color Name", "Blue") + W::Property("StateProperties.Color", "Blue"), 80); // 13
    const std::string rule = xml.Object("Mixable colors_0", "CMixColorsMGCompoundColor",
                                        W::Property("Color 1", "Red") + W::Property("Color 2", "Blue") +
                                            W::Property("Output", "Purple")); // 14
    piece("Bowl", "CMixColorsMGColorMixer",
          W::Property("InputObjects", xml.Id(12) + "|" + xml.Id(13) + "|" + xml.Nowhere()) +
              W::Property("Contents Panel 1", xml.Id(4)) + W::Property("Contents Panel 2", xml.Id(5)),
          160, rule); // 15
    // Three fill panels match the capacity of 3. The cup is among the inputs because the play
    // offers it to the jug.
    piece("Jug", "CMixColorsMGMeasure",
          W::Property("Capacity", "3") + W::Property("InputObjects", xml.Id(15) + "|" + xml.Id(12) + "|" + xml.Id(21)) +
              W::Property("Fill state panels", xml.Id(6) + "|" + xml.Id(7) + "|" + xml.Id(8)) +
              W::Property("Animation Root Object", xml.Id(11)) +
              W::Property("Color Dependent Objects", xml.Id(9) + "|" + xml.Nowhere()),
          240); // 16
    // Saved with its colour and amount already equal to the required ones, Purple and 3, so the
    // load meets a jar that is full from the start.
    piece("Jar", "CMixColorsMGConditionObject",
          W::Property("State.Required Color", "Purple") + W::Property("State.Required Amount", "3") +
              W::Property("StateProperties.Color", "Purple") + W::Property("StateProperties.Amount", "3") +
              W::Property("InputObjects", xml.Id(16) + "|" + xml.Id(21)),
          320); // 17
    piece("Sink", "CMixColorsMGCleaner", W::Property("InputObjects", xml.Id(16) + "|" + xml.Id(21)), 400); // 18
    // A cup saved with an amount past every bound and a rig that is its own child.
    const std::string innerObject = xml.Object("OBJECT", "CPanel", "");              // 19
    const std::string inner = xml.Object("Inner", "CPanel", "", innerObject);         // 20
    // The amount is more than a signed 64-bit integer holds, and the cursor is negative.
    piece("Cup", "CMixColorsMGObject",
          W::Property("StateProperties.Color", "Red") + W::Property("StateProperties.Amount", "99999999999999999999") +
              W::Property("InputObjects", xml.Id(12)) + W::Property("State Cursor", "-7") +
              W::Property("Animation Root Object", xml.Id(20)),
          480, inner); // 21
    // The blank that ends "Reset After Each Stage " is part of the name, as in "Use Fade During
    // Reset " below; trimming it would name another property.
    return xml.Document(xml.Object("PaintTable", "CMixColorsMinigame",
                                   W::Property("State Animation Delay", "nan") +
                                       W::Property("Return Flight Time", "-1") +
                                       W::Property("State Animation Time", "1e30") +
                                       W::Property("Reset After Each Stage ", "1"),
                                   pieces));
}

inline constexpr const char* kMixColorsFields[] = {
    "Capacity", "State.Required Amount", "State Animation Delay", "State Animation Time", "Return Flight Time",
    "Use Fade During Reset ", "Can Be Moved", "Animation Pivot Offset"};

// The texts an amount or a colour may hold: long digit runs, signs, blanks, UTF-8 and the input's own bytes.
inline std::string MixColorsText(SPieceFuzzReader& in)
{
    static const char* const kTexts[] = {"99999999999999999999999", "-2147483649", "+3", " 3", "3 ", "-0",
                                         "\xc3\xa9", "Purple", "Purple ", "\xe7\xb4\xab", "", "0x10"};
    // One byte decides. Multiples of three, 86 of the 256 values, take the input's own text; for
    // the others the remainder by twelve is the index, so 7 gives "Purple" and 8 the same word
    // with a blank after it.
    const uint8_t pick = in.Byte();
    if (pick % 3 == 0)
        return in.Text(24);
    return kTexts[pick % std::size(kTexts)];
}

inline void PlayMixColors(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::shared_ptr<CMixColorsMGMeasure> jug;
    std::shared_ptr<CMixColorsMGConditionObject> jar;
    std::shared_ptr<CMixColorsMGObject> cup;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        // The class is asked before the name, and a later match replaces an earlier one.
        if (auto measure = DynamicCast<CMixColorsMGMeasure>(object))
            jug = measure;
        else if (auto target = DynamicCast<CMixColorsMGConditionObject>(object))
            jar = target;
        else if (object->GetName() == "Cup")
            cup = DynamicCast<CMixColorsMGObject>(object);
    }
    // Also guards the modulo by pieces.size() further down: the cup is of the class collected
    // there, so the list has an entry while the cup is in the tree.
    if (!jug || !jar || !cup)
        return;
    for (int pours = in.Byte() % 4; pours > 0; --pours)
    {
        // Both slots draw on the same texts, so a word can land where a number belongs and the
        // reverse.
        cup->SetStateProperty(0, MixColorsText(in));
        cup->SetStateProperty(1, MixColorsText(in));
        if (in.Flag())
            jug->SetStateProperty(1, MixColorsText(in));
        if (jug->ReceiveObject(cup))
        {
            jug->Interact(cup);
            // Compared with the jug's own capacity, not the seed's 3, because "Capacity" is a
            // field the input may set. Only the upper bound is checked: a negative amount passes.
            TV_FUZZ_CHECK(StringToInt(jug->GetAmountText()) <= jug->GetCapacity(), "a measure filled past its capacity");
        }
        // Offered whether or not the jug took the cup, and the answer is ignored.
        jar->ReceiveObject(cup);
    }
    // Forty frames of drops of one piece on another (or on nothing), the clock running between them.
    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto piece = DynamicCast<CMixColorsMGObject>(object))
            pieces.push_back(piece);
    }
    for (int frame = 0; frame < 40; ++frame)
    {
        if (in.Flag())
        {
            CMixColorsMGObject& used = *pieces[in.Byte() % pieces.size()];
            SDragGestureEventInfo drag;
            drag.position = used.GetPositionAbsolute();
            used.DragStart(drag);
            const uint8_t to = in.Byte();
            // With seven pieces the bound is 224, so 32 of the 256 byte values drop on nothing;
            // from eight pieces on there is always a target. It may be the dragged piece itself.
            drag.dropTarget = to < pieces.size() * 32 ? pieces[to % pieces.size()] : nullptr;
            drag.position = drag.dropTarget ? drag.dropTarget->GetPositionAbsolute() : in.Point();
            used.DragUpdate(drag);
            used.DragEnd(drag);
        }
        // Runs on frames without a drag too, so the forty steps pass two seconds in all and later
        // drags can meet animations still under way.
        hierarchy.Update(1.0f / 20.0f);
    }
}
} // namespace Tovra::Fuzz
