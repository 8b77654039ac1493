// The HUD classes from arbitrary bytes read as a hierarchy XML document: the HUD is switched off and on, its
// black bars shown and hidden, every mode asked for (known or not) with a minigame to skip, its cursor text
// shown beside the pointer and its owners, comments invoked of every kind with voices and gestures, items
// presented and taken, subtitles shown; then a second passes in ten frames. Nothing may crash, and once the hierarchy is
// gone no HUD, comment or presentation panel of it is left registered.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Text/CSubtitle.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/HudFuzzSupport.h"

using namespace Tovra;

namespace
{
template <class T>
std::vector<std::shared_ptr<T>> HudAllOf(CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<T>> found;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<T> typed = DynamicCast<T>(object))
            found.push_back(typed);
    }
    return found;
}

void HudExercise(CHierarchy& hierarchy, const std::shared_ptr<CHierarchy>& shared)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::shared_ptr<CHUD>> huds = HudAllOf<CHUD>(hierarchy);
    const std::vector<std::shared_ptr<CComment>> comments = HudAllOf<CComment>(hierarchy);
    const std::vector<std::shared_ptr<CNewObjectPanel>> panels = HudAllOf<CNewObjectPanel>(hierarchy);
    auto inventory = hierarchy.CreateObject("FuzzInventory", "CInventory", nullptr);
    auto item = DynamicCast<CItem>(hierarchy.CreateObject("FuzzItem", "CItem", nullptr));
    auto minigame = DynamicCast<CBaseMinigame>(hierarchy.CreateObject("FuzzGame", "CBaseMinigame", nullptr));
    auto owner = DynamicCast<CHierarchyObject2D>(hierarchy.CreateObject("FuzzOwner", "CWidget", nullptr));
    if (minigame)
        minigame->LaunchGame();
    for (const std::shared_ptr<CHUD>& hud : huds)
    {
        hud->Deactivate();
        hud->Activate();
        hud->ShowBlackbars(hud, "Activate");
        hud->OnBlackbarsShown();
        hud->HideBlackbars();
        hud->OnBlackbarsHidden();
        for (int32_t mode = -1; mode < 8; ++mode)
            hud->SetHUDMode(mode, mode % 2 == 0);
        hud->EnterMinigameMode(nan, minigame, 1e30f);
        hud->PlayerPushedSkipButton();
        hud->PlayerPushedMgGuidelines();
        hud->ShowMgHelpInDialog("HELP");
        hud->ShowCursorContextText("To the hall", true, color{1.0f, nan, 0.0f, 1.0f}, "");
        hud->UpdateCursorContextPosition();
        hud->SetCursorContextOwner(owner);
        if (owner)
            owner->SetPosition(vec2{1e30f, nan});
        hud->UpdateCursorContextPosition();
        hud->HideCursorContextText(true);
        hud->FinishTransitions();
        hud->SetInventoryMode(true);
    }
    for (const char* kind : {"Minor", "Major", ""})
        CComment::InvokeComment(kind, "Default", "LINE", nan, shared, true, true);
    CComment::InvokeMinorComment("LINE", -1.0f, shared, true, false);
    for (const std::shared_ptr<CComment>& comment : comments)
    {
        comment->ShowFor(1e30f);
        SGestureEventInfo gesture;
        gesture.type = CComment::kFlickGesture;
        comment->OnGestureNotification(gesture);
        gesture.type = CComment::kFirstTouchGesture;
        comment->OnGestureNotification(gesture);
        comment->SetCommentText("LINE", "NoSuchPreset");
        comment->ShowFor(0.1f);
    }
    CComment::PlayVoice("LINE", true);
    CComment::StopVoice(true, true);
    for (const std::shared_ptr<CNewObjectPanel>& panel : panels)
    {
        SItemPickInfo custom;
        custom.flags = SItemPickInfo::kCustomTexture | SItemPickInfo::kPresent;
        panel->PresentItem(item, SItemPickInfo{});
        panel->PresentItem(item, custom);
        panel->OnEnterItemArea();
        panel->OnLeaveItemArea();
        panel->EnterLocation();
        panel->DropToInventory();
        panel->PresentItem(item, SItemPickInfo{});
        panel->FastForward();
    }
    for (const std::shared_ptr<CSubtitle>& subtitle : HudAllOf<CSubtitle>(hierarchy))
    {
        subtitle->Show();
        subtitle->Show();
    }
    // A second in ten frames, the comments hidden every third of it: the updates of thirty frames were a
    // third of an input's time.
    for (int frame = 0; frame < 10; ++frame)
    {
        hierarchy.Update(0.1f);
        if (frame % 3 == 2)
            CComment::HideAllComments();
    }
    CComment::StopVoice(false, false);
    (void)inventory;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("hud", &BuildHudSample), HudXmlSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t commentsBefore = CComment::GetRegisteredCount();
    if (!Fuzz::RunHierarchyInput(data, size, "hud", [](CHierarchy& hud) { HudExercise(hud, hud.GetSelf()); }))
        return 0;
    TV_FUZZ_CHECK(CComment::GetRegisteredCount() == commentsBefore, "a comment outlived its hierarchy in the registry");
    TV_FUZZ_CHECK(!CHUD::GetInstance(), "the HUD outlived its hierarchy");
    TV_FUZZ_CHECK(!CItem::GetNewObjectPanel(), "a presentation panel outlived its hierarchy");
    return 0;
}
