// Minigames read from hierarchy XML with whatever state a damaged or hostile saved game holds ("PlayTime" at
// the int range's end, "SkipSavedTime" and the skip times not numbers, stage lists and multi slots naming
// anything or nothing, old numbered stage names): the location is entered, every minigame launched, a second
// passes in twenty frames with a skip half way, a pause, a relaunch and the location left. Nothing may crash
// or overflow; every play time read stays within the int range it is kept in.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// A second of play in few frames: the updates were most of an input's time.
constexpr int kFrames = 20;
constexpr float kFrameTime = 1.0f / 20.0f;

std::string MinigameSeed()
{
    Fuzz::CXmlSeedWriter xml("4321:47");
    using W = Fuzz::CXmlSeedWriter;
    // Numbered in the order written: children before the objects around them.
    const std::string skip = xml.Object("Skip", "CWidget", "");
    const std::string hud = xml.Object("HUD", "CHUD", W::Property("Minigames configuration.MG Skip button", xml.Id(1)),
                                       skip);
    const std::string gear = xml.Object("Gear", "CMinigameObject",
                                        W::Property("Texture Name", "gear.png") + W::Property("Allow Drag", "1") +
                                            W::Property("Over cursor", "2"));
    const std::string base = xml.Object(
        "MG1", "CBaseMinigame",
        W::Property("Logic.Active", "1") + W::Property("Logic.PlayTime", "-2147483648") +
            W::Property("Logic.SkipSavedTime", "nan") + W::Property("Logic.Minigame Time", "nan") +
            W::Property("Logic.Minigame Advanced Time", "1e30") + W::Property("Logic.StartOnEnter", "1") +
            W::Property("Logic.FirstTimeInitialized", "0") + W::Property("Logic.Help Text", "HELP_MG1"),
        gear);
    const std::string shelf = xml.Object("Shelf", "CBaseMinigame", W::Property("Logic.PlayTime", "2147483647"));
    const std::string drawer = xml.Object("Drawer", "CBaseMinigame", W::Property("Logic.Finished", "1"));
    // The stage minigame (7) also names itself among its stages, as damaged content may.
    const std::string stages =
        xml.Object("Stages", "CStageMinigame",
                   W::Property("Minigames", xml.Id(5) + "|" + xml.Nowhere() + "|" + xml.Id(6)) +
                       W::Property("Minigame 3", xml.Id(6)) + W::Property("Minigame 2", xml.Id(7)) +
                       W::Property("Start and Finish all MG on Skip", "1"),
                   shelf + drawer);
    const std::string lock = xml.Object("Lock", "CBaseMinigame", W::Property("Logic.Minigame Time", "-inf"));
    const std::string panel = xml.Object("Panel", "CMultiMinigame",
                                         W::Property("Minigame 1", xml.Id(8)) + W::Property("Minigame 2", xml.Id(8)) +
                                             W::Property("Minigame 4", xml.Id(9)) +
                                             W::Property("Minigame 5", xml.Nowhere()),
                                         lock);
    return xml.Document(hud + base + stages + panel);
}

void CheckPlayTimes(const std::vector<std::shared_ptr<CBaseMinigame>>& minigames)
{
    for (const std::shared_ptr<CBaseMinigame>& minigame : minigames)
    {
        // Reading them must not overflow; the sanitizer sees the arithmetic.
        const int32_t played = minigame->GetPlayTime();
        const int32_t reported = minigame->UpdateReportedPlayTime();
        (void)played;
        (void)reported;
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {MinigameSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    Fuzz::SHierarchy target("Loc A");
    std::shared_ptr<CHierarchyRoot> top = Fuzz::LoadXmlInput(target, data, size);
    if (!top)
        return 0;
    std::vector<std::shared_ptr<CBaseMinigame>> minigames;
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    for (CHierarchyIterator walk(top); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        if (auto minigame = DynamicCast<CBaseMinigame>(object))
            minigames.push_back(minigame);
        if (auto piece = DynamicCast<CMinigameObject>(object))
            pieces.push_back(piece);
    }
    for (const std::shared_ptr<CBaseMinigame>& minigame : minigames)
        minigame->EnterLocation();
    for (const std::shared_ptr<CBaseMinigame>& minigame : minigames)
        minigame->LaunchGame();
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
        piece->SetHighlighted(true);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        target->Update(kFrameTime);
        if (frame == kFrames / 2)
        {
            for (const std::shared_ptr<CBaseMinigame>& minigame : minigames)
            {
                minigame->ToggleGuidelines(nullptr);
                minigame->SkipMinigame();
            }
        }
        if (frame == kFrames / 3 && !minigames.empty())
        {
            minigames.front()->PauseGame();
            minigames.front()->LaunchGame();
        }
    }
    CheckPlayTimes(minigames);
    for (const std::shared_ptr<CBaseMinigame>& minigame : minigames)
    {
        minigame->LeaveLocation();
        minigame->FinishGame();
        std::vector<std::pair<std::string, std::string>> texts;
        minigame->GatherFontTexts(texts);
    }
    CheckPlayTimes(minigames);
    std::shared_ptr<IStream> again = MemoryStream::Create("again");
    target->SaveXmlToStream(StreamWriter::Create(again, false));
    return 0;
}
