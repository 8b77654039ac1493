/*
 * Works out a score, holds it against a threshold and counts the service pairs it would go to. The
 * base class owns that sequence in DoFireAction and calls the virtual GetScore for the number,
 * which derived actions take from a field, a hidden-object scene or a minigame. A GetScore that
 * returns false ends the firing before the threshold is looked at. The classes for the platform's
 * screens add no firing of their own.
 */
#include "core/Source/FeaturePack/Objects/Actions/ScoreActions.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjects.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjectsLibrary.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPBaseSubmitScoreAction, 0)
TV_RTTI_IMPLEMENT(CFPSubmitScoreAction, 0)
TV_RTTI_IMPLEMENT(CFPSubmitHOTimeAction, 0)
TV_RTTI_IMPLEMENT(CFPSubmitMinigameTimeAction, 0)
TV_RTTI_IMPLEMENT(CFPShowNativeAchievementDialogAction, 0)
TV_RTTI_IMPLEMENT(CFPShowNativeLeaderboardsDialogAction, 0)
TV_RTTI_IMPLEMENT(CFPShowOverlayDialogAction, 0)

namespace
{
constexpr const char* kServicesField = "Services";
}

bool CFPBaseSubmitScoreAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", kServicesField), kFieldCustom)) |
        FieldDropDownFactory(&ServiceIdPairClassDropDown);
    type->AddField(CreateField("", "Threshold", &CFPBaseSubmitScoreAction::m_Threshold)) |
        FieldDescription("Score must be at least this high to be considered valid.");
    return true;
}

// The base has no score and leaves the argument untouched, so firing a plain
// CFPBaseSubmitScoreAction stops right after this call. A derived class has to set the score
// before it returns true.
bool CFPBaseSubmitScoreAction::GetScore(int64_t&)
{
    return false;
}

bool CFPBaseSubmitScoreAction::DoFireAction()
{
    int64_t score = 0;
    if (!GetScore(score))
        return false;
    // Widened to 64 bits to match the score, for both the comparison and the log line.
    const int64_t threshold = m_Threshold;
    // The limit itself is accepted: with a threshold of 100, a score of 100 goes on and 99 is
    // ignored with a warning. With the default of 0, a score of 0 passes and a negative one does
    // not.
    if (score < threshold)
    {
        TV_LOG_WARNING(0, "%s: Score %lld is lower than treshold %lld. Result is ignored.", GetName().c_str(),
                       static_cast<long long>(score), static_cast<long long>(threshold));
        return false;
    }
    const CClassField* field = GetTypeInfo()->FindFieldInGroup("", kServicesField).get();
    if (field == nullptr)
        return false;
    // Where a platform has leaderboards, each pair's service would take its identifier and the score here;
    // this build has none, so the walk only finds the pairs.
    m_LastWalked = 0;
    // The count was cleared just above, after the checks, so a firing that was turned away earlier
    // leaves the previous count standing. Entries of another type are not counted: three entries
    // of which two are CFPServiceIdPair give 2.
    const std::shared_ptr<CHierarchyObjectCollection> services = CollectListFieldObjects(this, field);
    for (uint32_t index = 0; index < services->GetCount(); ++index)
    {
        if (std::dynamic_pointer_cast<CFPServiceIdPair>(services->GetAt(index)))
            ++m_LastWalked;
    }
    return false;
}

bool CFPSubmitScoreAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Score", &CFPSubmitScoreAction::m_Score));
    return true;
}

bool CFPSubmitScoreAction::GetScore(int64_t& score)
{
    // The number comes straight from the "Score" field, so this version always has a score to
    // offer.
    score = m_Score;
    return true;
}

bool CFPSubmitHOTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "HO Scene", &CFPSubmitHOTimeAction::m_Scene));
    return true;
}

bool CFPSubmitHOTimeAction::GetScore(int64_t& score)
{
    // The scene is held weakly and may be gone by the time the action fires. The error is logged
    // here because the caller stops on false without a message.
    const std::shared_ptr<CHOInstance> scene = m_Scene.lock();
    if (!scene)
    {
        TV_LOG_ERROR(0, "Failed to submit HO scene time, reference to scene is invalid.");
        return false;
    }
    score = scene->GetPlayTime();
    return true;
}

bool CFPSubmitMinigameTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Minigame", &CFPSubmitMinigameTimeAction::m_Minigame));
    return true;
}

bool CFPSubmitMinigameTimeAction::GetScore(int64_t& score)
{
    // Locking keeps the minigame alive while its play time is read. If it is gone, the score is
    // left unset and false tells DoFireAction not to use it.
    const std::shared_ptr<CBaseMinigame> minigame = m_Minigame.lock();
    if (!minigame)
    {
        TV_LOG_ERROR(0, "Failed to submit minigame time, reference to minigame is invalid.");
        return false;
    }
    score = minigame->GetPlayTime();
    return true;
}

bool CFPShowNativeAchievementDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPShowNativeLeaderboardsDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPShowOverlayDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Service", &CFPShowOverlayDialogAction::m_Service));
    return true;
}
} // namespace Tovra
