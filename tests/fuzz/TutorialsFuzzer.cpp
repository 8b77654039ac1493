// The cut-scene invoker and the tutorial classes from arbitrary bytes read as a hierarchy XML document: every
// invoker is started, clicked, restarted and skipped, every tutorial shown, clicked, skipped and closed (the
// objective steps over the diary's objectives, each generator given all of them), and the gesture tutorials
// told of gestures of every kind; then two seconds pass in a few frames. Nothing may crash or hang (a skip
// of a damaged "Steps count"), and once the hierarchy is gone no tutorial may stay the active one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/HUD/CTutorialArrow.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/TutorialFuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr float kTutorialsFirstFrame = 1.0f / 30.0f;
constexpr int kTutorialsLaterFrames = 3;

template <class T>
std::vector<std::shared_ptr<T>> TutorialsAllOf(CHierarchy& hierarchy)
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

void TutorialsExercise(CHierarchy& hierarchy)
{
    for (const std::shared_ptr<CCutsceneInvoker>& invoker : TutorialsAllOf<CCutsceneInvoker>(hierarchy))
    {
        invoker->Start();
        invoker->FireClickEvents(CLICK_LEFT, vec2{});
        invoker->FireClickEvents(CLICK_RIGHT, vec2{});
        invoker->Start();
        invoker->FireClickEvents(CLICK_TOUCH, vec2{});
        invoker->SkipCutscene();
        invoker->Start();
    }
    // Objectives in the diary, for the objective steps to point at.
    for (const std::shared_ptr<CDiaryPageGenerator>& generator : TutorialsAllOf<CDiaryPageGenerator>(hierarchy))
    {
        for (const std::shared_ptr<CDiaryObjective>& objective : TutorialsAllOf<CDiaryObjective>(hierarchy))
            generator->OnObjectiveAdded(objective);
    }
    for (const std::shared_ptr<CTutorialObject>& tutorial : TutorialsAllOf<CTutorialObject>(hierarchy))
    {
        tutorial->ShowTutorial();
        for (const std::shared_ptr<CWidget>& target : tutorial->CollectTargets())
        {
            tutorial->TargetClicked(SEventCallInfo{target});
            target->FireClickEvents(CLICK_LEFT, vec2{});
        }
        if (auto gesture = DynamicCast<CGestureTutorialObject>(tutorial))
        {
            for (int32_t kind = -2; kind < 26; ++kind)
            {
                SDragGestureEventInfo record;
                record.type = kind;
                record.offset = vec2{kind % 2 ? 2.0f : 0.5f, 0.0f};
                gesture->OnInputGestureEnd(nullptr, &record);
                gesture->OnInputGestureCancel(nullptr, &record);
                gesture->OnInputGestureRecognized(nullptr, &record);
            }
            gesture->OnInputMouseDown(nullptr, vec2{}, 1);
        }
        if (auto location = DynamicCast<CLocationSwitcherTutorialObject>(tutorial))
            location->OnInputMouseDown(nullptr, vec2{}, 1);
        tutorial->SkipTutorialConfirm(SEventCallInfo{tutorial});
        tutorial->LeaveLocation();
        tutorial->EnterLocation();
    }
    // Two seconds of game time, the tutorials closed after the first 0.7: a first short frame, as a game's
    // is, then a few long ones. The arrows, fades and cut-scenes run on the time they are given, so a few
    // frames reach their ends as sixty did, at a fraction of the walks over the hierarchy.
    const auto pass = [&hierarchy](float span)
    {
        hierarchy.Update(kTutorialsFirstFrame);
        for (int frame = 0; frame < kTutorialsLaterFrames; ++frame)
            hierarchy.Update((span - kTutorialsFirstFrame) / static_cast<float>(kTutorialsLaterFrames));
    };
    pass(0.7f);
    for (const std::shared_ptr<CTutorialObject>& tutorial : TutorialsAllOf<CTutorialObject>(hierarchy))
        tutorial->CloseTutorial(true);
    pass(1.3f);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("tutorials", &BuildTutorialSample), TutorialXmlSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Fuzz::RunHierarchyInput(data, size, "tutorials", TutorialsExercise))
        TV_FUZZ_CHECK(!CTutorialObject::IsAnyTutorialActive(), "a tutorial outlived its hierarchy as the active one");
    return 0;
}
