// Zoom scenes, contents and switchers from arbitrary bytes read as a hierarchy XML document: every content is
// opened by the switchers and by itself, the scene's end functions run as the scenarios would call them,
// counters fall, items are dragged over and used on switchers and close buttons, back switchers are given
// targets and the sudden zoom starts; then a second of game time passes and everything closes. Nothing may
// crash, and once the hierarchy is gone no zoom scene of it is left in the process-wide list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CSuddenZoom.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/ZoomFuzzSupport.h"

using namespace Tovra;

namespace
{
// Every object of the classes the exercise plays with, found in one walk of the tree the input read rather
// than one walk a class. Objects the gestures make later are not among them: the zoom objects an input
// plays with are the ones it holds.
struct SZoomObjects
{
    std::vector<std::shared_ptr<CZoomScene>> scenes;
    std::vector<std::shared_ptr<CZoomContent>> contents;
    std::vector<std::shared_ptr<CZoomSwitcher>> switchers;
    std::vector<std::shared_ptr<CZoomCloseButton>> closeButtons;
    std::vector<std::shared_ptr<CZoomBackground>> backgrounds;
    std::vector<std::shared_ptr<CHierarchySwitcher>> hierarchySwitchers;
    std::vector<std::shared_ptr<CSuddenZoom>> suddenZooms;
};

template <class T>
void Take(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<T>>& found)
{
    if (std::shared_ptr<T> typed = DynamicCast<T>(object))
        found.push_back(std::move(typed));
}

SZoomObjects FindZoomObjects(CHierarchy& hierarchy)
{
    SZoomObjects found;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        Take(object, found.scenes);
        Take(object, found.contents);
        Take(object, found.switchers);
        Take(object, found.closeButtons);
        Take(object, found.backgrounds);
        Take(object, found.hierarchySwitchers);
        Take(object, found.suddenZooms);
    }
    return found;
}

constexpr float kZoomSpan = 1.0f / 3.0f;
constexpr float kZoomFirstFrame = 1.0f / 30.0f;
constexpr size_t kZoomMostFrames = 5;

void EndTransitions(const std::vector<std::shared_ptr<CZoomScene>>& scenes)
{
    for (const std::shared_ptr<CZoomScene>& scene : scenes)
    {
        scene->AfterShowNext();
        scene->AfterShowPrev();
        scene->AfterShow();
    }
}

void Exercise(CHierarchy& hierarchy, size_t inputSize)
{
    const SZoomObjects found = FindZoomObjects(hierarchy);
    const std::vector<std::shared_ptr<CZoomScene>>& scenes = found.scenes;
    for (const std::shared_ptr<CZoomScene>& scene : scenes)
        scene->CollectContents();
    const std::vector<std::shared_ptr<CZoomContent>>& contents = found.contents;
    const std::vector<std::shared_ptr<CZoomSwitcher>>& switchers = found.switchers;
    auto inventory = DynamicCast<CInventory>(hierarchy.CreateObject("FuzzInventory", "CInventory", nullptr));
    auto item = DynamicCast<CItem>(hierarchy.CreateObject("FuzzItem", "CItem", nullptr));
    auto dragged = DynamicCast<CWidget>(hierarchy.CreateObject("FuzzItemObject", "CItemObject", nullptr));

    for (const std::shared_ptr<CZoomSwitcher>& switcher : switchers)
    {
        switcher->FireMouseEnter(nullptr, vec2{});
        switcher->FireClickEvents(CLICK_LEFT, vec2{});
        EndTransitions(scenes);
        switcher->UseOnObject(DynamicCast<CWidget>(item));
        SDragGestureEventInfo drag;
        drag.position = vec2{10.0f, 10.0f};
        switcher->DraggedObjectEnter(dragged, drag);
        drag.position = vec2{40.0f, 10.0f};
        switcher->DraggedObjectOver(dragged, drag);
        switcher->FireMouseLeave(nullptr, vec2{});
    }
    for (const std::shared_ptr<CZoomContent>& content : contents)
    {
        content->ShowFrom(switchers.empty() ? nullptr : switchers.front());
        EndTransitions(scenes);
        content->DecExpiredCounter();
        content->FireExpiredIfLast();
        content->FindCloseButton();
    }
    if (inventory)
        inventory->SetSelectedItem(item);
    for (const std::shared_ptr<CZoomCloseButton>& button : found.closeButtons)
    {
        SDragGestureEventInfo drag;
        button->DraggedObjectEnter(dragged, drag);
        button->FireClickEvents(CLICK_LEFT, vec2{});
    }
    for (const std::shared_ptr<CZoomBackground>& background : found.backgrounds)
        background->UseOnObject(std::static_pointer_cast<CItem>(item));
    if (inventory)
        inventory->SetSelectedItem(nullptr);
    auto ho = DynamicCast<CProject_Hierarchy>(hierarchy.CreateObject("FuzzSearch", "CProject_HOGame", nullptr));
    for (const std::shared_ptr<CHierarchySwitcher>& switcher : found.hierarchySwitchers)
    {
        switcher->SetTarget(ho);
        switcher->FireMouseEnter(nullptr, vec2{});
        switcher->FireClickEvents(CLICK_TOUCH, vec2{});
        switcher->FireMouseLeave(nullptr, vec2{});
    }
    for (const std::shared_ptr<CSuddenZoom>& sudden : found.suddenZooms)
        sudden->StartSuddenZoom();
    // Three spans of a third of a second, each ended by fast-forwarding and hiding the scenes: a first short
    // frame, as a game's is, then frames whose count the input's length chooses share the rest of the span,
    // every one followed by the ends of the transitions. The zooms' keys and scenarios still run through
    // their time, while an input walks its hierarchy a dozen times, not thirty.
    const size_t later = 1 + inputSize % kZoomMostFrames;
    for (int span = 0; span < 3; ++span)
    {
        hierarchy.Update(kZoomFirstFrame);
        EndTransitions(scenes);
        for (size_t frame = 0; frame < later; ++frame)
        {
            hierarchy.Update((kZoomSpan - kZoomFirstFrame) / static_cast<float>(later));
            EndTransitions(scenes);
        }
        for (const std::shared_ptr<CZoomScene>& scene : scenes)
        {
            scene->FastForward();
            scene->AfterHide();
        }
    }
    for (const std::shared_ptr<CSuddenZoom>& sudden : found.suddenZooms)
        sudden->OnScenarioEnd();
    for (const std::shared_ptr<CZoomScene>& scene : scenes)
    {
        scene->ClosePopUps(false);
        scene->AfterHide();
        scene->ReturnContentsHome();
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("zooms", &BuildZoomSample), ZoomXmlSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t scenesBefore = CZoomScene::GetZoomSceneCount();
    if (Fuzz::RunHierarchyInput(data, size, "zooms", [size](CHierarchy& zooms) { Exercise(zooms, size); }))
        TV_FUZZ_CHECK(CZoomScene::GetZoomSceneCount() == scenesBefore,
                      "a zoom scene outlived its hierarchy in the list");
    return 0;
}
