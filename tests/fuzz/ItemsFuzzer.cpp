// The second item system from arbitrary bytes: a hierarchy XML document, then, after a mark the XML reader
// never sees, a short programme that chooses what is done with it. Each operation of the programme (at
// most 24, with at most 96 gestures and 24 frames in all, and none once the operations have made 96
// objects) acts on one object of a list the operand picks, or on every one: objects enter the location,
// definitions make instances, owners spawn, redefine, collect, hand their items over and are switched,
// instances move between owners and show their widgets, widgets are tapped, dragged and grabbed (with the
// kind and device the operand names) onto nothing, an owner or an inventory, start flights and are
// fast-forwarded, inventories snap, make their slot templates and take items, the searches start, fill,
// leave, come back, take cheats and finish, the open logics move, and game time passes in frames that end, as
// the game's do, with the deferred destruction. A document without a programme runs a short one that does
// each of these once. Every instance is ended at the end. Nothing may crash, no count of suppressed sounds
// stays raised, and once the hierarchy is gone no instance of it is left in the process-wide list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Items/CIHOSItems.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/ItemsFuzzSupport.h"

using namespace Tovra;

namespace
{
// Which of the lists an object of one class goes to, a bit a list, worked out once a class and call site:
// every object of a walk asked each list's class whether it was one, a checked cast each, and most of the
// tree (panels, conditions, the searches' cells) was none of them.
template <class... T>
uint32_t ListsOfClass(const CClassTypeInfo* type)
{
    static std::vector<std::pair<const CClassTypeInfo*, uint32_t>> s_Known;
    for (const auto& [known, lists] : s_Known)
    {
        if (known == type)
            return lists;
    }
    uint32_t lists = 0;
    uint32_t bit = 1;
    ((lists |=
      type != nullptr && T::GetStaticTypeInfoPtr() != nullptr && type->IsKindOf(T::GetStaticTypeInfoPtr())
          ? bit
          : 0,
      bit <<= 1),
     ...);
    s_Known.emplace_back(type, lists);
    return lists;
}

template <class... T>
void CollectBelow(const CHierarchyObject& parent, std::vector<std::shared_ptr<T>>&... lists)
{
    for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
    {
        const CHierarchyObject* child = parent.GetChildPtr(i);
        if (child == nullptr)
            continue;
        if (const uint32_t in = ListsOfClass<T...>(child->GetTypeInfo().get()); in != 0)
        {
            const std::shared_ptr<CHierarchyObject> object = parent.GetChild(i);
            uint32_t bit = 1;
            ((in & bit ? lists.push_back(std::static_pointer_cast<T>(object)) : void(), bit <<= 1), ...);
        }
        CollectBelow(*child, lists...);
    }
}

// The objects of each list's class in one walk of the tree, in the walk's order (an object before its
// children): a walk for each class and each inventory made some fifteen walks an input, a twentieth of its
// time. Only the objects kept are taken by reference.
template <class... T>
void CollectAll(CHierarchy& hierarchy, std::vector<std::shared_ptr<T>>&... lists)
{
    static_assert(sizeof...(T) <= 32, "a bit a list");
    const std::shared_ptr<CHierarchyRoot> root = hierarchy.GetRoot();
    if (!root)
        return;
    if (const uint32_t in = ListsOfClass<T...>(root->GetTypeInfo().get()); in != 0)
    {
        uint32_t bit = 1;
        ((in & bit ? lists.push_back(std::static_pointer_cast<T>(std::shared_ptr<CHierarchyObject>(root)))
                   : void(),
          bit <<= 1),
         ...);
    }
    CollectBelow(*root, lists...);
}

template <class T>
std::vector<std::shared_ptr<T>> AllOf(CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<T>> found;
    CollectAll(hierarchy, found);
    return found;
}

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

// What an input's programme asks for, one byte an operation (the byte modulo the count) and then its
// operands, a byte each; a programme that ends inside an operation reads the rest as zeros.
enum EOperation : uint8_t
{
    kDefine,   // definition, count: instances made (1 to 3), the default and every state's appearance
    kSpawn,    // owner: spawns, sizes itself, names its dock point
    kRedefine, // owner, definition
    kCollect,  // owner, flag
    kHand,     // owner, flag: hands its item to the inventory
    kToggle,   // owner: turned off or on, then on
    kMove,     // instance, owner, flags: handed over by its owner, or put in when it has none
    kShow,     // instance: its widget made
    kSnap,     // inventory: snaps to its objects, makes its slot template
    kTap,      // widget: the gestures it expects, the pointer in, a click, the pointer out
    kDrag,     // widget, target, device
    kGrab,     // widget, target, kind and device
    kFly,      // widget: a flight started, the appearance refreshed
    kStock,    // inventory, instance, flag: asked and made to take it, its items and slots listed
    kSearch,   // search: started, cheated, left, entered, started again
    kList,     // search list: filled, and every listed definition added
    kOpen,     // open logic: closed, opened in time, a progress that is no number, a remote drag
    kFrames,   // count and span: a short frame, then the count (1 to 8) sharing the rest of the span
    kForward,  // widget: fast-forwarded
    kFinish,   // search: finished
    kEnter,    // object of the document, or every one: enters the location
    kOperationCount
};

// The programme follows the document after this mark, which the XML reader never sees. libFuzzer learns it
// from the search for it, so documents without one grow programmes.
constexpr char kProgrammeMark[] = "\n<!--items programme-->\n";
constexpr size_t kProgrammeMarkSize = sizeof kProgrammeMark - 1;

// An index operand of this value picks every object of its list, one after the other.
constexpr uint8_t kEvery = 0xFF;

// An input runs at most this many operations and frames: past them a longer programme finds little but
// costs in proportion.
constexpr size_t kMostOperations = 24;
constexpr size_t kMostFramesPerInput = 24;
// Each drag or grab makes a flight and a highlighter timer, objects of their own: the most an input makes.
constexpr size_t kMostGestures = 96;
// Once the operations have made this many objects, no operation acts on another object and no later one
// runs (the frames that such inputs asked for after it cost 7 % of the target's rate). In a grown corpus a
// fifth of the inputs made from 200 to thousands (a search list's cells nested in cells, each an owner to
// which a move of every instance to every owner gives a copy of an appearance) and took four fifths of the
// target's time, at 7 to 200 ms an input against the median's 2 ms; fuzzed from the seeds for twenty
// minutes, the target so bounded reached as many edges as without the bound (the mean of three seeds
// each). Every seed's programme runs whole within it (the largest makes 82).
constexpr uint64_t kMostMadeObjects = 96;

// The objects the operations of an input have made against the most they may make.
class CWorkBudget
{
public:
    explicit CWorkBudget(const CHierarchy& hierarchy)
        : m_Hierarchy(hierarchy), m_Before(hierarchy.GetCreatedObjectCount())
    {
    }
    bool IsSpent() const { return m_Hierarchy.GetCreatedObjectCount() - m_Before >= kMostMadeObjects; }

private:
    const CHierarchy& m_Hierarchy;
    uint64_t m_Before;
};

// An input without a programme enters the location with every object and then touches every other operation
// once, with the first objects of each list, gestures onto the first owners, and both spans of frames
// around a fast-forward.
constexpr uint8_t kDefaultProgramme[] = {
    kEnter,  kEvery, kDefine,  0,      0,       kSpawn, 0,       kRedefine, 0,     0, kCollect, 0,
    1,       kHand,  0,        0,      kToggle, 0,      kMove,   0,         0,     3, kShow,    0,
    kSnap,   0,      kTap,     0,      kDrag,   0,      1,       0,         kGrab, 0, 2,        1,
    kFly,    0,      kStock,   0,      0,       1,      kSearch, 0,         kList, 0, kOpen,    0,
    kFrames, 0,      kForward, kEvery, kFrames, 8,      kFinish, 0};

class CProgramme
{
public:
    CProgramme(const uint8_t* data, size_t size) : m_At(data), m_End(data + size) {}
    bool IsDone() const { return m_At == m_End; }
    uint8_t Next() { return m_At == m_End ? 0 : *m_At++; }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
};

// The lists the operations pick from. Content makes the definitions, searches and open logics, and no
// operation makes more of them: those are gathered once. Instances and widgets come and go with nearly every
// operation, owners (a search's cells) with a few; each group is gathered again only when an operation that
// may have changed it is followed by one that picks from it, and both in one walk when both are stale: with
// every group gathered after nearly every operation, the walks were a twentieth of an input.
class CPlay
{
public:
    explicit CPlay(CHierarchy& hierarchy) : m_Hierarchy(hierarchy), m_Budget(hierarchy) {}

    void Start()
    {
        CollectAll(m_Hierarchy, m_All, m_Definitions, m_Owners, m_Inventories, m_Instances, m_Widgets,
                   m_Searches, m_Lists, m_Listed, m_Logics);
        KeepTargets();
        m_ItemsStale = false;
    }
    void MarkItemsStale() { m_ItemsStale = true; }
    void MarkStale() { m_ItemsStale = m_OwnersStale = true; }
    std::vector<std::shared_ptr<CItemV2Owner>>& Owners() { return Fresh(m_OwnersStale, m_Owners); }
    std::vector<std::shared_ptr<CItemV2Inventory>>& Inventories()
    {
        return Fresh(m_OwnersStale, m_Inventories);
    }
    std::vector<std::shared_ptr<CWidget>>& Targets() { return Fresh(m_OwnersStale, m_Targets); }
    std::vector<std::shared_ptr<CItemV2Instance>>& Instances() { return Fresh(m_ItemsStale, m_Instances); }
    std::vector<std::shared_ptr<CItemV2Widget>>& Widgets() { return Fresh(m_ItemsStale, m_Widgets); }

    void Run(CProgramme& programme);

private:
    void Frames(uint8_t choice);
    void KeepTargets()
    {
        m_Targets.assign(1, nullptr);
        m_Targets.insert(m_Targets.end(), m_Owners.begin(), m_Owners.end());
        m_Targets.insert(m_Targets.end(), m_Inventories.begin(), m_Inventories.end());
        m_OwnersStale = false;
    }
    template <class T>
    std::vector<std::shared_ptr<T>>& Fresh(bool stale, std::vector<std::shared_ptr<T>>& list)
    {
        if (!stale)
            return list;
        if (m_ItemsStale)
        {
            m_Instances.clear();
            m_Widgets.clear();
        }
        if (m_OwnersStale)
        {
            m_Owners.clear();
            m_Inventories.clear();
        }
        if (m_ItemsStale && m_OwnersStale)
            CollectAll(m_Hierarchy, m_Instances, m_Widgets, m_Owners, m_Inventories);
        else if (m_ItemsStale)
            CollectAll(m_Hierarchy, m_Instances, m_Widgets);
        else
            CollectAll(m_Hierarchy, m_Owners, m_Inventories);
        if (m_OwnersStale)
            KeepTargets();
        m_ItemsStale = false;
        return list;
    }

    CHierarchy& m_Hierarchy;
    CWorkBudget m_Budget;
    bool m_ItemsStale = true;
    bool m_OwnersStale = true;
    size_t m_FramesLeft = kMostFramesPerInput;
    size_t m_GesturesLeft = kMostGestures;
    // Which target the next widget of a gesture of every widget onto every target meets.
    size_t m_Turn = 0;
    // What the document made, for the entering of the location.
    std::vector<std::shared_ptr<CHierarchyObject>> m_All;
    std::vector<std::shared_ptr<CItemV2Def>> m_Definitions;
    std::vector<std::shared_ptr<CItemV2Owner>> m_Owners;
    std::vector<std::shared_ptr<CItemV2Inventory>> m_Inventories;
    std::vector<std::shared_ptr<CItemV2Instance>> m_Instances;
    std::vector<std::shared_ptr<CItemV2Widget>> m_Widgets;
    std::vector<std::shared_ptr<CIHOSInstance>> m_Searches;
    std::vector<std::shared_ptr<CIHOSInventory>> m_Lists;
    std::vector<std::shared_ptr<CIHOSItemDef>> m_Listed;
    std::vector<std::shared_ptr<CInventoryOpenLogic>> m_Logics;
    // Nothing, the owners and the inventories, in that order.
    std::vector<std::shared_ptr<CWidget>> m_Targets;
};

// The picked object of the list, or every one with kEvery, that is still in play, while the budget lasts; a
// null target is the drop onto nothing and always in play.
template <class T, class TAct>
void ForPicked(const std::vector<std::shared_ptr<T>>& list, uint8_t pick, const CWorkBudget& budget,
               TAct&& act)
{
    if (list.empty())
        return;
    const size_t first = pick == kEvery ? 0 : pick % list.size();
    const size_t last = pick == kEvery ? list.size() : first + 1;
    for (size_t i = first; i < last && !budget.IsSpent(); ++i)
    {
        if (!list[i] || InPlay(*list[i]))
            act(list[i]);
    }
}

// The picked pairs of the two lists. With a turn, every one of the first with every one of the second takes
// each of the first with the next of the second in turn: the work grows with the lists, not with their
// product, while successive operations meet every pair (the gestures, each of which makes objects of its
// own). Without one it takes every pair (the moves and the inventories' takes, which the slots' events of
// an inventory need: an instance that meets one owner in turn seldom meets a slot). Both of a pair are in
// play when they meet, since an earlier pair's reactions may destroy either.
template <class TFirst, class TSecond, class TAct>
void ForPair(const std::vector<std::shared_ptr<TFirst>>& first, uint8_t pickFirst,
             const std::vector<std::shared_ptr<TSecond>>& second, uint8_t pickSecond, size_t* turn,
             const CWorkBudget& budget, TAct&& act)
{
    if (second.empty())
        return;
    auto meet = [&act](const std::shared_ptr<TFirst>& one, const std::shared_ptr<TSecond>& other)
    {
        if (InPlay(*one) && (!other || InPlay(*other)))
            act(one, other);
    };
    if (turn != nullptr && pickFirst == kEvery && pickSecond == kEvery)
    {
        ForPicked(first, kEvery, budget,
                  [&](const std::shared_ptr<TFirst>& one) { meet(one, second[(*turn)++ % second.size()]); });
        return;
    }
    ForPicked(first, pickFirst, budget,
              [&](const std::shared_ptr<TFirst>& one)
              {
                  ForPicked(second, pickSecond, budget,
                            [&](const std::shared_ptr<TSecond>& other) { meet(one, other); });
              });
}

void CPlay::Frames(uint8_t choice)
{
    // The short first frame and the later ones count alike against the input's frames.
    if (m_FramesLeft < 2)
        return;
    const size_t later = std::min<size_t>(1 + choice % kMostFrames, m_FramesLeft - 1);
    m_FramesLeft -= later + 1;
    RunFrames(m_Hierarchy, (choice >> 3) % 2 == 0 ? kFirstSpan : kSecondSpan, later);
}

void CPlay::Run(CProgramme& programme)
{
    for (size_t done = 0; done < kMostOperations && !programme.IsDone() && !m_Budget.IsSpent(); ++done)
    {
        const uint8_t operation = programme.Next() % kOperationCount;
        switch (operation)
        {
        case kDefine:
        {
            const uint8_t pick = programme.Next();
            const int count = 1 + programme.Next() % 3;
            ForPicked(m_Definitions, pick, m_Budget,
                      [count](const std::shared_ptr<CItemV2Def>& definition)
                      {
                          for (int i = 0; i < count; ++i)
                              definition->CreateInstance();
                          definition->GetDefaultAppearance();
                          for (int32_t state = -1; state < 6; ++state)
                              definition->GetAppearance(state, state % 2 == 0);
                      });
            MarkItemsStale();
            break;
        }
        case kSpawn:
            ForPicked(Owners(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Owner>& owner)
                      {
                          owner->SpawnItemInstance();
                          owner->UpdateOwnerSize();
                          owner->GetDockPoint();
                      });
            MarkItemsStale();
            break;
        case kRedefine:
        {
            const uint8_t pick = programme.Next();
            const uint8_t definition = programme.Next();
            if (!m_Definitions.empty())
            {
                const std::shared_ptr<CItemV2Def>& with = m_Definitions[definition % m_Definitions.size()];
                ForPicked(Owners(), pick, m_Budget,
                          [&with](const std::shared_ptr<CItemV2Owner>& owner) { owner->RedefineItem(with); });
            }
            MarkItemsStale();
            break;
        }
        case kCollect:
        {
            const uint8_t pick = programme.Next();
            const bool flag = programme.Next() % 2 != 0;
            ForPicked(Owners(), pick, m_Budget,
                      [flag](const std::shared_ptr<CItemV2Owner>& owner) { owner->Collect(flag); });
            MarkItemsStale();
            break;
        }
        case kHand:
        {
            const uint8_t pick = programme.Next();
            const bool flag = programme.Next() % 2 != 0;
            ForPicked(Owners(), pick, m_Budget,
                      [flag](const std::shared_ptr<CItemV2Owner>& owner)
                      { owner->TransferToInventory(flag); });
            MarkItemsStale();
            break;
        }
        case kToggle:
            ForPicked(Owners(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Owner>& owner)
                      {
                          owner->SetActive(!owner->IsActive());
                          owner->SetActive(true);
                      });
            break;
        case kMove:
        {
            const uint8_t pick = programme.Next();
            const uint8_t to = programme.Next();
            const uint8_t flags = programme.Next();
            const std::vector<std::shared_ptr<CItemV2Instance>>& instances = Instances();
            ForPair(instances, pick, Owners(), to, nullptr, m_Budget,
                    [flags](const std::shared_ptr<CItemV2Instance>& instance,
                            const std::shared_ptr<CItemV2Owner>& target)
                    {
                        std::shared_ptr<CItemV2Owner> owner = instance->GetOwner();
                        if (owner && InPlay(*owner))
                            owner->TransferInstanceTo(instance, target, (flags & 1) != 0, (flags & 2) != 0);
                        else if (!owner)
                            target->InsertInstance(instance, (flags & 1) != 0);
                    });
            MarkItemsStale();
            break;
        }
        case kShow:
            ForPicked(Instances(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Instance>& instance) { instance->GetWidget(true); });
            MarkItemsStale();
            break;
        case kSnap:
            ForPicked(Inventories(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Inventory>& inventory)
                      {
                          inventory->SnapToObjects();
                          inventory->GetSlotTemplate();
                      });
            MarkStale();
            break;
        case kTap:
            ForPicked(Widgets(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Widget>& widget)
                      {
                          std::set<int32_t> gestures;
                          widget->GetExpectedGestures(gestures);
                          widget->FireMouseEnter(nullptr, vec2{});
                          widget->FireClickEvents(CLICK_LEFT, vec2{});
                          widget->FireMouseLeave(nullptr, vec2{});
                      });
            break;
        case kDrag:
        case kGrab:
        {
            const bool grab = operation == kGrab;
            const uint8_t pick = programme.Next();
            const uint8_t onto = programme.Next();
            const uint8_t how = programme.Next();
            const int32_t device = (how & 4) == 0 ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH;
            auto gesture =
                [&](const std::shared_ptr<CItemV2Widget>& widget, const std::shared_ptr<CWidget>& target)
            {
                if (m_GesturesLeft == 0)
                    return;
                --m_GesturesLeft;
                if (grab)
                    GrabOnto(*widget, target, how & 3, device);
                else
                    DragOnto(*widget, target, device);
            };
            const std::vector<std::shared_ptr<CItemV2Widget>>& widgets = Widgets();
            ForPair(widgets, pick, Targets(), onto, &m_Turn, m_Budget, gesture);
            break;
        }
        case kFly:
            ForPicked(Widgets(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Widget>& widget)
                      {
                          widget->StartFlight();
                          if (InPlay(*widget))
                              widget->RefreshAppearance();
                      });
            break;
        case kStock:
        {
            const uint8_t pick = programme.Next();
            const uint8_t take = programme.Next();
            const bool flag = programme.Next() % 2 != 0;
            // One list for every inventory: what the first ones take in comes to the next operation.
            const std::vector<std::shared_ptr<CItemV2Instance>>& instances = Instances();
            const std::vector<std::shared_ptr<CItemV2Inventory>>& inventories = Inventories();
            ForPair(inventories, pick, instances, take, nullptr, m_Budget,
                    [flag](const std::shared_ptr<CItemV2Inventory>& inventory,
                           const std::shared_ptr<CItemV2Instance>& instance)
                    {
                        inventory->CanInsertItemInstance(instance);
                        inventory->PickItemInstance(instance, flag);
                    });
            ForPicked(inventories, pick, m_Budget,
                      [this](const std::shared_ptr<CItemV2Inventory>& inventory)
                      {
                          std::vector<std::shared_ptr<CItemV2Instance>> held;
                          inventory->CollectItemInstances(held);
                          for (const std::shared_ptr<CItemV2Def>& definition : m_Definitions)
                              inventory->FindSlotByDefinition(definition);
                      });
            MarkItemsStale();
            break;
        }
        case kSearch:
            ForPicked(m_Searches, programme.Next(), m_Budget,
                      [](const std::shared_ptr<CIHOSInstance>& search)
                      {
                          search->TryStartInstance();
                          search->ExecuteCheat("ho");
                          std::vector<std::shared_ptr<CItemV2Instance>> found;
                          search->CollectSlotItems(found);
                          search->LeaveLocation();
                          search->CollectSlotItems(found);
                          search->EnterLocation();
                          search->DoStartInstance();
                      });
            MarkStale();
            break;
        case kList:
            ForPicked(m_Lists, programme.Next(), m_Budget,
                      [this](const std::shared_ptr<CIHOSInventory>& list)
                      {
                          list->FillIHOSList();
                          for (const std::shared_ptr<CIHOSItemDef>& definition : m_Listed)
                          {
                              if (InPlay(*list) && InPlay(*definition))
                                  list->AddDefinitionToList(definition);
                          }
                      });
            MarkStale();
            break;
        case kOpen:
            ForPicked(m_Logics, programme.Next(), m_Budget,
                      [](const std::shared_ptr<CInventoryOpenLogic>& logic)
                      {
                          SDragGestureEventInfo drag;
                          logic->Close();
                          logic->TimedOpen();
                          logic->SetOpenProgress(std::numeric_limits<float>::quiet_NaN());
                          logic->RemoteDragStart(&drag, nullptr);
                          logic->RemoteDragEnd(&drag, nullptr);
                      });
            break;
        case kFrames:
            Frames(programme.Next());
            MarkStale();
            break;
        case kForward:
            ForPicked(Widgets(), programme.Next(), m_Budget,
                      [](const std::shared_ptr<CItemV2Widget>& widget) { widget->FastForward(); });
            break;
        case kFinish:
            ForPicked(m_Searches, programme.Next(), m_Budget,
                      [](const std::shared_ptr<CIHOSInstance>& search) { search->FinishInstance(); });
            break;
        case kEnter:
            ForPicked(m_All, programme.Next(), m_Budget,
                      [](const std::shared_ptr<CHierarchyObject>& object) { object->EnterLocation(); });
            MarkStale();
            break;
        default:
            break;
        }
    }
}

void Exercise(CHierarchy& hierarchy, const uint8_t* programme, size_t size)
{
    hierarchy.SetProject(FrameProject());
    CPlay play(hierarchy);
    play.Start();
    CProgramme steps = programme != nullptr ? CProgramme(programme, size)
                                            : CProgramme(kDefaultProgramme, sizeof kDefaultProgramme);
    play.Run(steps);
    CItemV2Instance::ClearSelection();
    CItemV2Instance::SetCarried(nullptr);
    for (const std::shared_ptr<CItemV2Instance>& instance : AllOf<CItemV2Instance>(hierarchy))
        CItemV2Instance::DestroyInstance(instance);
    FrameProject()->Forget();
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    const std::string document = ItemsXmlSeed();
    const std::string items = ItemsXmlSeed(false);
    auto with = [](const std::string& text, std::initializer_list<uint8_t> programme)
    { return text + kProgrammeMark + std::string(programme.begin(), programme.end()); };
    const uint8_t every = kEvery;
    // Each programme takes every object through a part of what the items do, so that together they reach
    // from the start what every object through everything reaches, while an input grown from one costs a
    // part of that. Where the searches take no part, the document leaves them out: their start at entering
    // was a fifth of an input.
    return {
        document,
        // The items among their owners: made, spawned, redefined, collected, handed over, moved and taken,
        // and dragged and grabbed from there, the slots of an inventory among them.
        with(items, {kEnter,   every, kDefine, every, 1,        kSpawn, every,   kRedefine, every, 0,
                     kCollect, every, 1,       kHand, every,    0,      kToggle, every,     kMove, every,
                     every,    3,     kShow,   every, kSnap,    every,  kTap,    every,     kFly,  every,
                     kStock,   every, every,   1,     kDrag,    every,  every,   0,         kGrab, every,
                     every,    1 | 4, kFrames, 1,     kForward, every,  kFrames, 8 | 2}),
        // Drags and two kinds of grab, each widget onto the next target in turn, the searches' cells among
        // them, after the owners spawned and were switched on (a pickup gives its item only when active).
        with(document, {kEnter, every, kSpawn, every, kToggle, every, kShow,    every, kSnap,   every,
                        kTap,   every, kDrag,  every, every,   0,     kGrab,    every, every,   0,
                        kGrab,  every, every,  1 | 4, kFrames, 2,     kForward, every, kFrames, 8 | 1}),
        // The other kinds of grab, the other device of each, after the owners took the first definition.
        with(items, {kEnter, every, kDefine, every, 0,        kRedefine, every,   0,     kShow, every,
                     kSnap,  every, kDrag,   every, every,    4,         kGrab,   every, every, 2,
                     kGrab,  every, every,   3 | 4, kGrab,    every,     every,   4,     kGrab, every,
                     every,  1,     kFrames, 1,     kForward, every,     kFrames, 8 | 1}),
        // The searches, their lists and the open logics, and the other flags of the owners and inventories;
        // then the items handed through every owner, the search's cells and pickups among them, and tapped
        // and dragged from the last.
        with(document,
             {kEnter,  every, kSearch, every, kList,   every, kOpen,   every,  kCollect, every, 0,
              kHand,   every, 1,       kMove, every,   every, 0,       kStock, every,    every, 0,
              kMove,   every, every,   3,     kTap,    every, kDrag,   every,  every,    4,     kGrab,
              every,   every, 2,       kDrag, every,   every, 0,       kGrab,  every,    every, 3 | 4,
              kFrames, 3,     kFinish, every, kSearch, every, kFrames, 8 | 3}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t instancesBefore = CItemV2Instance::GetLiveInstanceCount();
    const void* mark = memmem(data, size, kProgrammeMark, kProgrammeMarkSize);
    const size_t documentSize =
        mark != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(mark) - data) : size;
    const uint8_t* programme = mark != nullptr ? data + documentSize + kProgrammeMarkSize : nullptr;
    const size_t programmeSize = mark != nullptr ? size - documentSize - kProgrammeMarkSize : 0;
    if (!Fuzz::RunHierarchyInput(data, documentSize, "items",
                                 [programme, programmeSize](CHierarchy& items)
                                 {
                                     Exercise(items, programme, programmeSize);
                                     TV_FUZZ_CHECK(CItemV2Def::GetSoundSuppression() == 0,
                                                   "the item sounds stayed suppressed");
                                 }))
        return 0;
    TV_FUZZ_CHECK(CItemV2Instance::GetLiveInstanceCount() == instancesBefore,
                  "an item instance outlived its hierarchy in the live list");
    return 0;
}
