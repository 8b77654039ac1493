// The second item system from arbitrary bytes read as a hierarchy XML document: the location is entered,
// pick-ups spawn and are collected, definitions make instances, every widget is tapped, dragged and
// grabbed (one kind of grab a pair, in turn) onto nothing and a few owners and inventories, owners
// redefine and hand their items to the inventories, the inventories snap, make their slot templates and
// take items; then a second of game time passes in frames that end, as the game's do, with the deferred
// destruction, and every instance is ended. Nothing may crash, no count of suppressed sounds stays raised,
// and once the hierarchy is gone no instance of it is left in the process-wide list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Items/CIHOSItems.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/ItemsFuzzSupport.h"

using namespace Tovra;

namespace
{
template <class T>
void KeepIfOf(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<T>>& list)
{
    if (std::shared_ptr<T> typed = DynamicCast<T>(object))
        list.push_back(std::move(typed));
}

// The objects of each list's class in one walk of the tree: a walk for each class and each inventory made
// some fifteen walks an input, a twentieth of its time.
template <class... T>
void CollectAll(CHierarchy& hierarchy, std::vector<std::shared_ptr<T>>&... lists)
{
    for (CHierarchyIterator walk(hierarchy.GetRoot());
         std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
        (KeepIfOf(object, lists), ...);
}

template <class T>
std::vector<std::shared_ptr<T>> AllOf(CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<T>> found;
    CollectAll(hierarchy, found);
    return found;
}

// The targets, beside nothing, that each widget is dragged and grabbed onto.
constexpr size_t kTargetsPerWidget = 3;

// The game time before the widgets are fast-forwarded and after, and the most frames that share each span
// after its first.
constexpr float kFirstSpan = 16.0f / 30.0f;
constexpr float kSecondSpan = 14.0f / 30.0f;
constexpr float kFirstFrame = 1.0f / 30.0f;
constexpr size_t kMostFrames = 8;

// Destroys what the objects handed to the deferred destruction at the end of each frame, as the game's
// project does. Without a project nothing a widget dropped was destroyed: every flight it replaced (some
// forty an input) stayed in the tree for all the frames, and a dropped flight went on moving its widget.
class CFrameProject final : public IHierarchyProject
{
public:
    CFrameProject()
    {
        m_Later.reserve(256);
        m_Running.reserve(256);
    }
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>& object) override
    {
        m_Later.push_back(object);
    }
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string&) override { return false; }
    void RegisterMechanicsSound(const std::string&) override {}
    void EndFrame()
    {
        // A destruction may queue more: those go at the end of the next frame, as in the game.
        m_Running.swap(m_Later);
        for (const std::weak_ptr<CHierarchyObject>& entry : m_Running)
        {
            std::shared_ptr<CHierarchyObject> object = entry.lock();
            if (!object)
                continue;
            if (std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy())
                hierarchy->DestroyObject(object);
        }
        m_Running.clear();
    }
    // What is still queued goes with the hierarchy.
    void Forget() { m_Later.clear(); }

private:
    std::vector<std::weak_ptr<CHierarchyObject>> m_Later;
    std::vector<std::weak_ptr<CHierarchyObject>> m_Running;
};

// One for the run: the hierarchy holds it weakly, and its lists keep their room between inputs.
const std::shared_ptr<CFrameProject>& FrameProject()
{
    static const std::shared_ptr<CFrameProject> s_Project = std::make_shared<CFrameProject>();
    return s_Project;
}

void RunFrames(CHierarchy& hierarchy, float span, size_t later)
{
    hierarchy.Update(kFirstFrame);
    FrameProject()->EndFrame();
    for (size_t frame = 0; frame < later; ++frame)
    {
        hierarchy.Update((span - kFirstFrame) / static_cast<float>(later));
        FrameProject()->EndFrame();
    }
}

// Destroyed objects that the lists still hold have left their hierarchy; input no longer reaches them.
bool InPlay(const CHierarchyObject& object)
{
    return object.GetHierarchyPtr() != nullptr;
}

void DragOnto(CItemV2Widget& widget, const std::shared_ptr<CWidget>& target, int32_t device)
{
    SDragGestureEventInfo drag;
    drag.device = device;
    drag.type = GESTURE_DRAG;
    drag.position = vec2{20.0f, 20.0f};
    drag.dropTarget = target;
    drag.source = target;
    // Input stops reaching a widget that its own reactions destroyed.
    widget.DragStart(drag);
    if (!InPlay(widget))
        return;
    drag.position = vec2{400.0f, 300.0f};
    widget.DragUpdate(drag);
    if (InPlay(widget))
        widget.DragEnd(drag);
}

void GrabOnto(CItemV2Widget& widget, const std::shared_ptr<CWidget>& target, int32_t kind, int32_t device)
{
    SGrabGestureEventInfo grab;
    grab.device = device;
    grab.grabKind = kind;
    grab.position = vec2{30.0f, 30.0f};
    widget.GrabStart(grab);
    if (!InPlay(widget))
        return;
    grab.value = GESTURE_STATE_BEGAN;
    widget.GrabUpdate(grab);
    grab.dropTarget = target;
    if (InPlay(widget))
        widget.GrabEnd(grab);
    if (grab.dropPending && InPlay(widget))
        widget.GrabCancel(grab);
}

void Exercise(CHierarchy& hierarchy, size_t inputSize)
{
    hierarchy.SetProject(FrameProject());
    std::vector<std::shared_ptr<CHierarchyObject>> all;
    std::vector<std::shared_ptr<CItemV2Def>> definitions;
    std::vector<std::shared_ptr<CItemV2Owner>> owners;
    CollectAll(hierarchy, all, definitions, owners);
    for (const std::shared_ptr<CHierarchyObject>& object : all)
        object->EnterLocation();
    for (const std::shared_ptr<CItemV2Def>& definition : definitions)
    {
        for (int i = 0; i < 3; ++i)
            definition->CreateInstance();
        definition->GetDefaultAppearance();
        for (int32_t state = -1; state < 6; ++state)
            definition->GetAppearance(state, state % 2 == 0);
    }
    for (const std::shared_ptr<CItemV2Owner>& owner : owners)
    {
        if (!InPlay(*owner))
            continue;
        owner->SpawnItemInstance();
        owner->UpdateOwnerSize();
        owner->GetDockPoint();
        if (!definitions.empty())
            owner->RedefineItem(definitions.front());
        owner->Collect(true);
        owner->TransferToInventory(false);
        owner->SetActive(!owner->IsActive());
        owner->SetActive(true);
    }
    for (const std::shared_ptr<CItemV2Instance>& instance : AllOf<CItemV2Instance>(hierarchy))
    {
        for (const std::shared_ptr<CItemV2Owner>& target : owners)
        {
            std::shared_ptr<CItemV2Owner> owner = instance->GetOwner();
            if (!InPlay(*instance) || !InPlay(*target))
                continue;
            if (owner && InPlay(*owner))
                owner->TransferInstanceTo(instance, target, true, true);
            else if (!owner)
                target->InsertInstance(instance, true);
        }
        if (InPlay(*instance))
            instance->GetWidget(true);
    }
    std::vector<std::shared_ptr<CWidget>> targets{nullptr};
    for (const std::shared_ptr<CItemV2Owner>& owner : owners)
    {
        if (InPlay(*owner))
            targets.push_back(owner);
    }
    for (const std::shared_ptr<CItemV2Inventory>& inventory : AllOf<CItemV2Inventory>(hierarchy))
    {
        if (!InPlay(*inventory))
            continue;
        inventory->SnapToObjects();
        inventory->GetSlotTemplate();
        targets.push_back(inventory);
    }
    // Each widget is dragged onto nothing and onto a few of the targets, and grabbed onto each of those with
    // one kind of grab. Which targets and which kinds take turns along the widgets from a start the input's
    // length chooses, so every widget meets every target and every kind over the inputs, while an input costs
    // gestures in proportion to its widgets, not to widgets times targets: each gesture clones an appearance
    // and starts a highlighter timer, objects of their own, and a dozen widgets and targets took some three
    // hundred gestures.
    int32_t turn = static_cast<int32_t>(inputSize % 4);
    const size_t others = targets.size() - 1;
    size_t nextTarget = others > 0 ? inputSize % others : 0;
    for (const std::shared_ptr<CItemV2Widget>& widget : AllOf<CItemV2Widget>(hierarchy))
    {
        if (!InPlay(*widget))
            continue;
        std::set<int32_t> gestures;
        widget->GetExpectedGestures(gestures);
        widget->FireMouseEnter(nullptr, vec2{});
        widget->FireClickEvents(CLICK_LEFT, vec2{});
        widget->FireMouseLeave(nullptr, vec2{});
        for (size_t i = 0; i <= std::min(kTargetsPerWidget, others); ++i)
        {
            if (!InPlay(*widget))
                break;
            const std::shared_ptr<CWidget>& target = i == 0 ? targets.front() : targets[1 + nextTarget++ % others];
            DragOnto(*widget, target, target ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH);
            const int32_t kind = turn++ % 4;
            GrabOnto(*widget, target, kind, kind % 2 == 0 ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH);
        }
        if (!InPlay(*widget))
            continue;
        widget->StartFlight();
        widget->RefreshAppearance();
    }
    std::vector<std::shared_ptr<CItemV2Inventory>> inventories;
    std::vector<std::shared_ptr<CItemV2Instance>> instances;
    std::vector<std::shared_ptr<CIHOSInstance>> searches;
    std::vector<std::shared_ptr<CIHOSInventory>> lists;
    std::vector<std::shared_ptr<CIHOSItemDef>> listed;
    std::vector<std::shared_ptr<CInventoryOpenLogic>> logics;
    CollectAll(hierarchy, inventories, instances, searches, lists, listed, logics);
    for (const std::shared_ptr<CItemV2Inventory>& inventory : inventories)
    {
        if (!InPlay(*inventory))
            continue;
        for (const std::shared_ptr<CItemV2Instance>& instance : instances)
        {
            if (!InPlay(*instance))
                continue;
            inventory->CanInsertItemInstance(instance);
            inventory->PickItemInstance(instance, true);
        }
        std::vector<std::shared_ptr<CItemV2Instance>> held;
        inventory->CollectItemInstances(held);
        for (const std::shared_ptr<CItemV2Def>& definition : definitions)
            inventory->FindSlotByDefinition(definition);
    }
    // The searches start, fill, leave, come back, take cheats and finish; the open logics move.
    for (const std::shared_ptr<CIHOSInstance>& search : searches)
    {
        if (!InPlay(*search))
            continue;
        search->TryStartInstance();
        search->ExecuteCheat("ho");
        std::vector<std::shared_ptr<CItemV2Instance>> found;
        search->CollectSlotItems(found);
        search->LeaveLocation();
        search->CollectSlotItems(found);
        search->EnterLocation();
        search->DoStartInstance();
    }
    for (const std::shared_ptr<CIHOSInventory>& list : lists)
    {
        if (!InPlay(*list))
            continue;
        list->FillIHOSList();
        for (const std::shared_ptr<CIHOSItemDef>& definition : listed)
        {
            if (InPlay(*definition))
                list->AddDefinitionToList(definition);
        }
    }
    for (const std::shared_ptr<CInventoryOpenLogic>& logic : logics)
    {
        if (!InPlay(*logic))
            continue;
        SDragGestureEventInfo drag;
        logic->Close();
        logic->TimedOpen();
        logic->SetOpenProgress(std::numeric_limits<float>::quiet_NaN());
        logic->RemoteDragStart(&drag, nullptr);
        logic->RemoteDragEnd(&drag, nullptr);
    }
    // Half a second of flights and highlights, the widgets fast-forwarded, and half a second more, each span
    // in frames whose count the input's length chooses after a first short frame, as a game's is: every
    // flight and highlighter timer still starts, moves and runs out, while an input does not walk its
    // hierarchy thirty times.
    const size_t frames = 1 + inputSize % kMostFrames;
    RunFrames(hierarchy, kFirstSpan, frames);
    for (const std::shared_ptr<CItemV2Widget>& widget : AllOf<CItemV2Widget>(hierarchy))
    {
        if (InPlay(*widget))
            widget->FastForward();
    }
    RunFrames(hierarchy, kSecondSpan, frames);
    for (const std::shared_ptr<CIHOSInstance>& search : searches)
    {
        if (InPlay(*search))
            search->FinishInstance();
    }
    CItemV2Instance::ClearSelection();
    CItemV2Instance::SetCarried(nullptr);
    for (const std::shared_ptr<CItemV2Instance>& instance : AllOf<CItemV2Instance>(hierarchy))
        CItemV2Instance::DestroyInstance(instance);
    FrameProject()->Forget();
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {ItemsXmlSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t instancesBefore = CItemV2Instance::GetLiveInstanceCount();
    if (!Fuzz::RunHierarchyInput(data, size, "items",
                                 [size](CHierarchy& items)
                                 {
                                     Exercise(items, size);
                                     TV_FUZZ_CHECK(CItemV2Def::GetSoundSuppression() == 0,
                                                   "the item sounds stayed suppressed");
                                 }))
        return 0;
    TV_FUZZ_CHECK(CItemV2Instance::GetLiveInstanceCount() == instancesBefore,
                  "an item instance outlived its hierarchy in the live list");
    return 0;
}
