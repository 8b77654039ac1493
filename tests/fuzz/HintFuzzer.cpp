// The hint classes from arbitrary bytes read as a hierarchy XML document: every hint system shows a hint,
// forced and through its button, navigates, searches the hierarchy with and without a seed, shows hints on
// objects and along a path of points that are no numbers, stops its effects, leaves and enters the location;
// compasses point at nowhere; HO switchers refresh; then ten seconds of game time pass in frames whose count
// the input's length chooses. Nothing may crash, no dry run may be left on, and once the hierarchy is gone no
// hint system of it is left registered.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/HUD/CHintCompass.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/HintFuzzSupport.h"

using namespace Tovra;

namespace
{
// The objects of a class (and of a second one, when asked) in one walk of the tree, in the walk's order, and
// every object too when asked: a walk for each list and one for the objects were four walks an input.
template <class T, class U = T>
void HintCollect(CHierarchy& hierarchy, std::vector<std::shared_ptr<T>>& first,
                 std::vector<std::shared_ptr<U>>* second, std::vector<std::shared_ptr<CHierarchyObject>>* all)
{
    for (CHierarchyIterator walk(hierarchy.GetRoot());
         std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        if (std::shared_ptr<T> typed = DynamicCast<T>(object))
            first.push_back(std::move(typed));
        if (second != nullptr)
        {
            if (std::shared_ptr<U> typed = DynamicCast<U>(object))
                second->push_back(std::move(typed));
        }
        if (all != nullptr)
            all->push_back(std::move(object));
    }
}

// Ten seconds outlast every timer a hint starts (reload, glimmering, the effects' scenarios), so those run
// out whatever the count of frames. The first frame is a short one, as a game's is; the rest share what is
// left of the span. Run as 300 frames of a thirtieth, the same time cost each input 300 walks of its
// hierarchy.
constexpr float kHintSpan = 10.0f;
constexpr float kHintFirstFrame = 1.0f / 30.0f;
constexpr size_t kHintMostFrames = 24;

void HintRunFrames(CHierarchy& hierarchy, size_t inputSize)
{
    const size_t later = 1 + inputSize % kHintMostFrames;
    hierarchy.Update(kHintFirstFrame);
    for (size_t frame = 0; frame < later; ++frame)
        hierarchy.Update((kHintSpan - kHintFirstFrame) / static_cast<float>(later));
}

// The objects a hint is shown on. A hint reads of its object only where it lies, and an object that is no
// 2-D one lies nowhere: each of those (tracks, keys, scenarios, actions, the hint systems themselves) took
// a copy of the effect through the same lines as the first, a copy that is a load of the effect's tree and
// a walk in every frame after; a fifth of the kept corpus's replay went on them. The first of them in a
// scene and the first outside one still take theirs, in their places among the 2-D ones.
void HintTargets(const std::vector<std::shared_ptr<CHierarchyObject>>& objects,
                 std::vector<std::shared_ptr<CHierarchyObject>>& targets)
{
    bool placeless[2] = {false, false};
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (object->GetAs2D() == nullptr)
        {
            bool& taken = placeless[object->GetScene() != nullptr ? 1 : 0];
            if (taken)
                continue;
            taken = true;
        }
        targets.push_back(object);
    }
}

void HintExercise(CHierarchy& hierarchy, const std::shared_ptr<CHierarchy>& shared, size_t inputSize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::shared_ptr<CHierarchyObject>> all;
    std::vector<std::shared_ptr<CHintSystem>> systems;
    HintCollect<CHintSystem, CHintSystem>(hierarchy, systems, nullptr, &all);
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    HintTargets(all, objects);
    for (const std::shared_ptr<CHintSystem>& hints : systems)
    {
        hints->ShowHint();
        hints->ForceShowHint();
        hints->OnNavButtonClicked();
        hints->HasHintIn(shared);
        HintList found;
        hints->SearchHintWithCustomSeed(found);
        hints->SearchHintForFastForward(found);
        // Without a floating effect, or without a button to float from, the button's form of the call plays
        // the plain one's effects over again (nine inputs in ten): a second copy of every effect on every
        // object, two fifths of an input's time between them. Its first object alone still takes it through
        // its own branches.
        if (hints->HasFloatingHintEffect() && hints->GetHintButton())
            hints->ShowHintOnObjects(objects, true);
        else if (!objects.empty())
            hints->ShowHintOnObjects({objects.front()}, true);
        hints->ShowHintOnObjects(objects, false);
        hints->ShowHintPath({vec2{nan, 1.0f}, vec2{1e30f, -1e30f}, vec2{0.0f, 0.0f}});
        hints->UpdateGlimmering(1e30f);
        hints->InvokeGlimmering();
        hints->LeaveLocation();
        hints->EnterLocation();
        hints->StopHintEffects();
        hints->ShowHintButton(false);
        hints->ShowHintButton(true);
        hints->ForceShowHint();
    }
    // Gathered after the hints played: their copies of the effects may hold compasses and switchers too. A
    // compass pointing changes no tree, so the switchers are gathered with them.
    std::vector<std::shared_ptr<CHintCompass>> compasses;
    std::vector<std::shared_ptr<CHOSwitcher>> switchers;
    HintCollect(hierarchy, compasses, &switchers, nullptr);
    for (const std::shared_ptr<CHintCompass>& compass : compasses)
    {
        compass->PointAt(nan, 1e30f);
        compass->PointAt(0.0f, -1.0f);
    }
    for (const std::shared_ptr<CHOSwitcher>& switcher : switchers)
    {
        switcher->RefreshInstances();
        switcher->FireClickEvents(1, vec2{nan, nan});
    }
    HintRunFrames(hierarchy, inputSize);
    TV_FUZZ_CHECK(!CActionLogic::IsFakeFireMode(), "a hint search left the dry run on");
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("hints", &BuildHintSample), HintXmlSeed(), HintSelfHoldingEffectSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Fuzz::RunHierarchyInput(data, size, "hints",
                                 [size](CHierarchy& hints) { HintExercise(hints, hints.GetSelf(), size); }))
        return 0;
    TV_FUZZ_CHECK(!CHintSystem::GetInstance(), "a hint system outlived its hierarchy as the registered one");
    CActionLogic::ResetFakeFireState();
    return 0;
}
