#pragma once
// The chapel, the harbour, the jumping blocks and the dice for the minigame kinds' fuzz target, and their
// forty frames more of clicks, drags and content's calls. The chapel: three heads, one a missing head's place
// with its game object, saved places of no number; the harbour: three harbours with a self-link, a link to
// nowhere, a harbour far beyond the scene and a ship speed of no number, two ships claimed twice; the jumping
// blocks: a board of "Board Size" far past its limit and one of no number, fields off the board and taken
// twice, blocks saved outside the board; the dice: values past the sides, a die without sides, a link to
// nowhere and sums at the top of the range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CChapelMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CDiceMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CHarborMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/JumpingBlocks.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string ChapelSeed()
{
    CXmlSeedWriter xml("5133:81");
    using W = CXmlSeedWriter;
    const auto head = [](const char* place, const char* texture, const char* saved) {
        return W::Property("Transformation.Position", place) + W::Property("Texture Name", texture) +
               W::Property("Texture copy", texture) + W::Property("Saved Position", saved);
    };
    // The socket is object 1, the heads 2 to 4, the effect 5.
    std::string socket = xml.Object("Socket", "CGameObject", "");
    std::string heads = xml.Object("Head1", "CMinigameObject", head("0:0", "a.png", "0:0"));
    heads += xml.Object("Head2", "CMinigameObject", head("100:0", "b.png", "nan:nan"), socket);
    heads += xml.Object("Head3", "CMinigameObject", head("1e30:0", "", "200:0"));
    heads += xml.Object("Spark", "CParticleEffect2D", "");
    return xml.Document(xml.Object("Chapel", "CChapelMinigame",
                                   W::Property("head inserted Particle Effect", xml.Id(5)) +
                                       W::Property("Head Picked Particle Effect", xml.Id(5)) +
                                       W::Property("Idiot mode", "1"),
                                   heads));
}
inline constexpr const char* kChapelFields[] = {"Can Shuffle Key Element", "Idiot mode", "Saved Position",
                                                "Texture Name", "Allow Drag"};

inline std::string HarborSeed()
{
    CXmlSeedWriter xml("5133:82");
    using W = CXmlSeedWriter;
    // The ships are objects 1 and 2, the harbours 3 to 5.
    std::string children = xml.Object("Red", "CHarborMGShip", W::Property("Current Harbor", xml.Id(3)));
    children += xml.Object("Blue", "CHarborMGShip", W::Property("Current Harbor", xml.Nowhere()));
    const auto harbor = [](const char* place, const std::string& links, const std::string& cur,
                               const std::string& dest) {
        return W::Property("Transformation.Position", place) + W::Property("Links", links) +
               W::Property("Cur Ship", cur) + W::Property("Dest Ship", dest) + W::Property("HarborLocked", "0");
    };
    children += xml.Object("A", "CHarbor", harbor("0:0", xml.Id(4) + "|" + xml.Id(3), xml.Id(1), xml.Id(2)));
    children += xml.Object("B", "CHarbor", harbor("200:0", xml.Id(3) + "|" + xml.Id(5) + "|" + xml.Nowhere(),
                                                  xml.Id(1), xml.Id(1)));
    children += xml.Object("C", "CHarbor", harbor("1e30:-1e30", xml.Id(4), "", ""));
    return xml.Document(
        xml.Object("Harbour", "CHarborMinigame",
                   W::Property("Ship Speed", "nan") + W::Property("Ship Move Sound", "creak.wav"), children));
}
inline constexpr const char* kHarborFields[] = {"Ship Speed", "HarborLocked", "Over cursor"};

inline std::string JumpingBlocksSeed()
{
    CXmlSeedWriter xml("5133:83");
    using W = CXmlSeedWriter;
    const auto block = [](const char* type, const char* x, const char* y) {
        return W::Property("Block type", type) + W::Property("Board position X", x) +
               W::Property("Board position Y", y);
    };
    std::string blocks = xml.Object("JumpingBlock0", "CJumpingBlock", block("1", "0", "0"));
    blocks += xml.Object("JumpingBlock1", "CJumpingBlock", block("0", "1", "0"));
    blocks += xml.Object("JumpingBlock2", "CJumpingBlock", block("2", "2", "0"));
    blocks += xml.Object("Stray", "CJumpingBlock", block("2", "4294967295", "0"));
    blocks += xml.Object("Twin", "CJumpingBlock", block("0", "0", "0"));
    std::string boards = xml.Object("Row", "CJumpingBlocksBoard",
                                    W::Property("Board Size", "3:1") + W::Property("Block Size", "nan") +
                                        W::Property("First Group Fields", "0:0|1e30:0") +
                                        W::Property("Second Group Fields", "2:0|2:0|-5:-5") +
                                        W::Property("Empty Field", "1:0"),
                                    blocks);
    boards += xml.Object("Huge", "CJumpingBlocksBoard",
                         W::Property("Board Size", "1e30:2147483647") + W::Property("Generate Board", "1") +
                             W::Property("First Group Fields", "0:0|300:300") + W::Property("Empty Field", "nan:0"));
    boards += xml.Object("NoSize", "CJumpingBlocksBoard", W::Property("Board Size", "nan:-inf"));
    return xml.Document(xml.Object("Stones", "CJumpingBlocksMinigame", "", boards));
}
inline constexpr const char* kJumpingBlocksFields[] = {"Board Size", "Block Size", "Padding", "Empty Field",
                                                       "Generate Board", "Board position X", "Block type"};

inline std::string DiceSeed()
{
    CXmlSeedWriter xml("5133:84");
    using W = CXmlSeedWriter;
    // The dice are objects 1 to 3.
    std::string dice = xml.Object("D1", "CDiceObject",
                                  W::Property("Dice Textures", "1.png|2.png|3.png") +
                                      W::Property("Dice value", "4294967295"));
    dice += xml.Object("D2", "CDiceObject", W::Property("Dice value to show on skip", "7"));
    dice += xml.Object("D3", "CDiceObject",
                       W::Property("Dice Textures", "1.png|2.png") + W::Property("Locked dice", "1"));
    dice += xml.Object("Link", "CDiceLink",
                       W::Property("First dice", xml.Id(1)) + W::Property("Second dice", xml.Id(1)) +
                           W::Property("Dice sum", "4294967294"));
    dice += xml.Object("Broken", "CDiceLink",
                       W::Property("First dice", xml.Id(2)) + W::Property("Second dice", xml.Nowhere()));
    return xml.Document(xml.Object("Dice", "CDiceMinigame", "", dice));
}
inline constexpr const char* kDiceFields[] = {"Dice value", "Dice value to show on skip", "Locked dice", "Dice sum"};

// Forty more frames: clicks of any button on dice, blocks, ships and heads, drags of ships along and off their
// lanes, content's "HeadInserted", and help opened over the chapel.
inline void PlayYardPuzzles(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::shared_ptr<CHierarchyObjectCollection> widgets =
        hierarchy.FindObjectsOfType(CWidget::GetStaticTypeInfo());
    const std::shared_ptr<CHierarchyObjectCollection> chapels =
        hierarchy.FindObjectsOfType(CChapelMinigame::GetStaticTypeInfo());
    for (int frame = 0; frame < 40 && widgets && widgets->GetCount() > 0; ++frame)
    {
        const auto widget = DynamicCast<CWidget>(widgets->GetAt(in.Byte() % widgets->GetCount()));
        if (widget && widget->GetHierarchyPtr() != nullptr)
        {
            const uint8_t what = in.Byte();
            if (const auto chapel = chapels && chapels->GetCount() > 0
                                        ? DynamicCast<CChapelMinigame>(chapels->GetAt(0))
                                        : nullptr;
                chapel && what % 8 == 0)
                chapel->OnHeadPressed(SEventCallInfo{widget});
            else if (chapel && what % 8 == 1)
                chapel->HeadInserted();
            else if (chapel && what % 8 == 2)
                chapel->OnOpenDialog();
            else if (what % 8 < 6)
                widget->FireClickEvents(in.Byte() % 4, widget->GetPositionAbsolute());
            else
            {
                SDragGestureEventInfo drag;
                drag.position = widget->GetPositionAbsolute();
                widget->DragStart(drag);
                drag.position = in.Point();
                widget->DragUpdate(drag);
                if (in.Flag())
                    widget->DragEnd(drag);
                else
                    widget->DragCancel(drag);
            }
        }
        hierarchy.Update(in.Flag() ? 0.05f : 0.5f);
    }
}
} // namespace Tovra::Fuzz
