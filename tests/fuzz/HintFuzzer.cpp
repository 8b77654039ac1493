// The hint classes from arbitrary bytes read as a hierarchy XML document: every hint system shows a hint,
// forced and through its button, navigates, searches the hierarchy with and without a seed, shows hints on
// objects and along a path of points that are no numbers, stops its effects, leaves and enters the location;
// compasses point at nowhere; HO switchers refresh; then 300 frames pass. Nothing may crash, no dry run may be
// left on, and once the hierarchy is gone no hint system of it is left registered.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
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
template <class T>
std::vector<std::shared_ptr<T>> HintAllOf(CHierarchy& hierarchy)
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

void HintExercise(CHierarchy& hierarchy, const std::shared_ptr<CHierarchy>& shared)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        objects.push_back(object);
    for (const std::shared_ptr<CHintSystem>& hints : HintAllOf<CHintSystem>(hierarchy))
    {
        hints->ShowHint();
        hints->ForceShowHint();
        hints->OnNavButtonClicked();
        hints->HasHintIn(shared);
        HintList found;
        hints->SearchHintWithCustomSeed(found);
        hints->SearchHintForFastForward(found);
        hints->ShowHintOnObjects(objects, true);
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
    for (const std::shared_ptr<CHintCompass>& compass : HintAllOf<CHintCompass>(hierarchy))
    {
        compass->PointAt(nan, 1e30f);
        compass->PointAt(0.0f, -1.0f);
    }
    for (const std::shared_ptr<CHOSwitcher>& switcher : HintAllOf<CHOSwitcher>(hierarchy))
    {
        switcher->RefreshInstances();
        switcher->FireClickEvents(1, vec2{nan, nan});
    }
    for (int frame = 0; frame < 300; ++frame)
        hierarchy.Update(1.0f / 30.0f);
    TV_FUZZ_CHECK(!CActionLogic::IsFakeFireMode(), "a hint search left the dry run on");
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("hints", &BuildHintSample), HintXmlSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(Fuzz::ReaderOn(data, size), 0);
    {
        Fuzz::SHierarchy target("hints");
        target->LoadHierarchyFromNode(node, true, nullptr);
        Fuzz::CheckLoaded(target);
        HintExercise(*target.m_Hierarchy, target.m_Hierarchy);
        Fuzz::CheckLoaded(target);
    }
    TV_FUZZ_CHECK(!CHintSystem::GetInstance(), "a hint system outlived its hierarchy as the registered one");
    CActionLogic::ResetFakeFireState();
    return 0;
}
