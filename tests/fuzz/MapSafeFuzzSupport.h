#pragma once
// The map walk and the basement safe for the minigame kinds' fuzz target, and their sixty frames more of
// clicks, turns and undos. The maps: grids of 0, -1 and 2147483647 columns, a marker on a cell of no number
// and one far out, a destination number past the list, a foreign list entry, speeds of 0 and of no number,
// a hundred and fifty saved rotations; the safe: fields of 0 and 99 symbols, a switch time of no number, a
// saved digit count past its fields and undo records of different lengths, a wheel without letters.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Minigames/MinigamesPart1/BasementSafe.h"
#include "core/Source/Minigames/MinigamesPart1/MapMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string MapWalkSeed()
{
    CXmlSeedWriter xml("5133:91");
    using W = CXmlSeedWriter;
    std::string maps;
    struct SMapSeed
    {
        const char* countX;
        const char* curPos;
        const char* destNum;
        const char* speed;
    };
    const SMapSeed seeds[] = {{"6", "2:2", "0", "400"},
                              {"0", "nan:nan", "99", "0"},
                              {"-1", "1e30:-1e30", "-5", "nan"},
                              {"2147483647", "3:1", "1", "-400"}};
    std::string rotations;
    for (int i = 0; i < 150; ++i)
        rotations += (i > 0 ? "|" : "") + std::string(i % 3 == 0 ? "nan" : "1.5");
    int written = 0;
    for (const SMapSeed& seed : seeds)
    {
        // Each map: its boot (object n + 1), two destinations and a stray list entry, then the map itself.
        const int boot = written + 1;
        std::string children = xml.Object("Boot", "CPanel", W::Property("|General|Graphics.Width", "20"));
        children += xml.Object("Destinations_Well", "CMapMGDestination", W::Property("X", "4") + W::Property("Y", "2"));
        children += xml.Object("Destinations_X", "CMapMGDestination",
                               W::Property("X", "2147483647") + W::Property("Y", "-1"));
        children += xml.Object("Destinations_Stray", "CPanel", "");
        written += 5;
        maps += xml.Object("Map" + std::to_string(written), "CMapMinigame",
                           W::Property("|General|Graphics.Width", "600") +
                               W::Property("|General|Graphics.Height", "500") +
                               W::Property("Fields Count X", seed.countX) + W::Property("Fields Count Y", "5") +
                               W::Property("Start Position", "2:2") + W::Property("Player Panel", xml.Id(boot)) +
                               W::Property("Move Speed", seed.speed) + W::Property("Cur Pos", seed.curPos) +
                               W::Property("Dest Num", seed.destNum) + W::Property("Moving", "1") +
                               W::Property("Move Dest", "1e30:nan") + W::Property("Foot Rot", rotations) +
                               W::Property("Good Steps", "1:1|nan:2|2147483647:0") +
                               W::Property("Logic.FirstTimeStarted", "0"),
                           children);
    }
    return xml.Document(maps);
}
inline constexpr const char* kMapWalkFields[] = {"Fields Count X", "Fields Count Y", "Cur Pos",  "Dest Num",
                                                 "Move Speed",     "Start Position", "Moving",   "Steps Left",
                                                 "X",              "Y",              "Move Dest"};

inline std::string BasementSafeSeed()
{
    CXmlSeedWriter xml("5133:92");
    using W = CXmlSeedWriter;
    // The wheel is object 1, the fields 2 to 5, their parent 6, the safe 7.
    std::string children = xml.Object("Wheel", "CPanel", W::Property("|General|Graphics.Rotation", "1e30"));
    std::string fields;
    const char* counts[] = {"0", "99", "10", "-3"};
    const char* switches[] = {"nan", "1", "0", "1e30"};
    for (int i = 0; i < 4; ++i)
        fields += xml.Object("Digit" + std::to_string(i), "CBasementCipherSlideField",
                             W::Property("Symbol count", counts[i]) + W::Property("Switch time", switches[i]) +
                                 W::Property("Texture 1", "a.png") + W::Property("Texture 12", "l.png") +
                                 W::Property("current", i == 1 ? "2147483647" : "3") +
                                 W::Property("target", i == 2 ? "-7" : "3") + W::Property("loaded_from_save", "1") +
                                 W::Property("Solution position 2", "-1") +
                                 W::Property("|General|Graphics.Height", "200"));
    children += xml.Object("Ciphers", "CPanel", "", fields);
    return xml.Document(xml.Object("Safe", "CBasementSafeMinigame",
                                   W::Property("Wheel", xml.Id(1)) + W::Property("Cipher parent", xml.Id(6)) +
                                       W::Property("Letter count", "0") + W::Property("Wheel Speed", "nan") +
                                       W::Property("Current digit index", "4294967295") +
                                       W::Property("Undo Data.Rotations", "1|0|1") +
                                       W::Property("Undo Data.Amounts", "4294967295"),
                                   children));
}
inline constexpr const char* kBasementSafeFields[] = {"Symbol count",  "Switch time",         "current",
                                                      "target",        "Solution position 2", "Letter count",
                                                      "Wheel Speed",   "Current digit index", "Initial position",
                                                      "Solution position"};

// Sixty frames more: clicks anywhere on the maps, and on the safe turns of any amount either way, undos, the
// fields clicked either side of their lines, now and then a reset.
inline void PlayMapOrSafe(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::shared_ptr<CHierarchyObjectCollection> maps =
        hierarchy.FindObjectsOfType(CMapMinigame::GetStaticTypeInfo());
    const std::shared_ptr<CHierarchyObjectCollection> safes =
        hierarchy.FindObjectsOfType(CBasementSafeMinigame::GetStaticTypeInfo());
    const std::shared_ptr<CHierarchyObjectCollection> fields =
        hierarchy.FindObjectsOfType(CBasementCipherSlideField::GetStaticTypeInfo());
    for (int frame = 0; frame < 60; ++frame)
    {
        if (maps && maps->GetCount() > 0)
        {
            if (const auto map = DynamicCast<CMapMinigame>(maps->GetAt(in.Byte() % maps->GetCount())))
            {
                const vec2 point{static_cast<float>(in.Byte()) * 3.0f - 60.0f, in.Wild()};
                map->FireClickEvents(in.Byte() % 4, map->LocalToWorld(point, true));
                TV_FUZZ_CHECK(std::isfinite(map->GetPlayerPos().x) && std::isfinite(map->GetPlayerPos().y),
                              "the marker walked to no number");
            }
        }
        if (safes && safes->GetCount() > 0)
        {
            if (const auto safe = DynamicCast<CBasementSafeMinigame>(safes->GetAt(0)))
            {
                const uint8_t pick = in.Byte();
                if (pick < 120)
                    safe->Rotate(static_cast<int32_t>(in.Byte()) - 8, in.Flag(), false);
                else if (pick < 180)
                    safe->Undo();
                else if (pick < 190)
                    safe->ResetGame();
            }
        }
        if (fields && fields->GetCount() > 0)
        {
            if (const auto field = DynamicCast<CBasementCipherSlideField>(fields->GetAt(in.Byte() % fields->GetCount())))
            {
                field->FireClickEvents(in.Byte() % 4, field->GetPositionAbsolute() + vec2{0.0f, in.Wild()});
                TV_FUZZ_CHECK(field->GetCurrent() >= 0 && field->GetCurrent() < field->GetSymbolCount(),
                              "a field shows a symbol off its strip");
            }
        }
        hierarchy.Update(1.0f / 20.0f);
    }
}
} // namespace Tovra::Fuzz
