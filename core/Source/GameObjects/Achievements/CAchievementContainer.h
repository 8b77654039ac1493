#pragma once
// The one object per project that owns the achievements placed below it. It registers with the project's
// achievements node, which hands it the game events one at a time. For each event it keeps the stack of
// open contexts (the hidden-object scene, minigame or location the player is in), hands the event to every
// unfinished achievement, logs each change of state and, for each completion, reports a collection of that
// achievement, queues its presentation and tells the analytics service. The presentation plays a copy of a
// content-made scenario under a content-chosen widget, one achievement at a time.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAchievement;
class CLabel;
class CPanel;
class CScenario;
class CWidget;
struct SAchievementEvent;

// One open Enter event of a context.
struct SAchievementContextEntry
{
    std::shared_ptr<CRttiClass> Source;
    int32_t Category = 0;
    std::shared_ptr<CRttiClass> Subject;
    float Time = 0.0f;
    bool HasTime = false;
};
// The open Enter events of one category.
using SAchievementContext = std::vector<SAchievementContextEntry>;

class CAchievementContainer : public CHierarchyObject
{
    TV_RTTI_CLASS(CAchievementContainer, CHierarchyObject)

public:
    // Bits of NotifyAchievements' answer; 0 alone: a Leave whose context is not open yet.
    static constexpr int32_t kHandled = 1;
    static constexpr int32_t kRefused = 2;
    static constexpr int32_t kAchievementCompleted = 4;
    static constexpr int32_t kContextsChanged = 8;

    virtual int32_t NotifyAchievements(const SAchievementEvent& event);
    virtual void StoreAll();
    virtual void RestoreAll();
    // Every achievement that is not completed starts again.
    virtual void ResetAll();
    // Completes every achievement that the profile manager records as completed.
    virtual void SyncGlobalCompletion();
    virtual const std::vector<SAchievementContext>& GetContextStack() const { return m_Contexts; }
    // The achievements that were valid when they registered; only these receive events.
    virtual const std::vector<std::shared_ptr<CAchievement>>& GetActiveAchievements() const { return *m_Active; }
    // Every achievement that registered, in registration order.
    const std::vector<std::shared_ptr<CAchievement>>& GetAllAchievements() const { return m_Registered; }

    void CompleteAllAchievements();
    // An achievement registered already is not added again.
    void AddAchievement(const std::shared_ptr<CAchievement>& achievement);
    void RemoveAchievement(const CAchievement* achievement);
    // What an active achievement may count may have changed: the next event files them again, and a walk
    // under way asks the rest of its list one by one.
    void MarkEventIndexStale() { ++m_IndexChanges; }

    void PresentNextAchievement();
    void PresentNextAchievementEnd();
    void DebugPresentFirstAchievement();
    void QueuePresentation(const std::shared_ptr<CAchievement>& achievement);
    size_t GetPresentationQueueSize() const { return m_PresentationQueue.size(); }
    bool IsPresenting() const { return m_Presenting; }
    bool IsEnterSeen() const { return m_EnterSeen; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    // Where in the active list an event of each kind and category may count: an event visits the positions
    // of its kind and category and those of the achievements others may reach, merged in the list's order,
    // instead of asking all.
    struct SEventIndex
    {
        struct SKind
        {
            int32_t Kind = 0;
            int32_t Category = 0;
            std::vector<uint32_t> Positions;
        };
        // ByKind's order, by kind and then category, so that an event finds its list by halving.
        static bool Before(const SKind& entry, const std::pair<int32_t, int32_t>& key)
        {
            return entry.Kind != key.first ? entry.Kind < key.first : entry.Category < key.second;
        }
        // The list the positions are in and m_IndexChanges when they were taken.
        std::shared_ptr<const std::vector<std::shared_ptr<CAchievement>>> Active;
        uint64_t Changes = 0;
        std::vector<uint32_t> EveryKind;
        std::vector<SKind> ByKind;
    };
    // The index of the active list as it is now, filed again after any change.
    std::shared_ptr<const SEventIndex> GetEventIndex();

    // Over a copy of the registered list: an achievement may register or unregister meanwhile.
    template <class TCall>
    void ForEachRegistered(const TCall& call)
    {
        const std::vector<std::shared_ptr<CAchievement>> all = m_Registered;
        for (const std::shared_ptr<CAchievement>& achievement : all)
            call(*achievement);
    }
    std::vector<std::shared_ptr<CAchievement>>& EditActive();
    void RegisterWithProject(bool present);
    // Maintains the stack for an Enter or Leave; false for a Leave whose context is not open.
    bool OpenContext(const SAchievementEvent& event, bool& changed);
    void CloseContext(const SAchievementEvent& event, bool& changed);
    // Hands the event to one achievement; true when it changed to Completed.
    bool NotifyAchievement(const std::shared_ptr<CAchievementContainer>& self,
                           const std::shared_ptr<CAchievement>& achievement, const SAchievementEvent& event);
    float GetGameSeconds() const;
    std::shared_ptr<CWidget> GetPresentationTarget() const;
    bool IsTargetOnScreen(const std::shared_ptr<CWidget>& target) const;
    // Puts the achievement's texts and icons into the template, or empties it without one.
    void FillTemplate(const CAchievement* achievement);

    bool m_Enabled = true;
    bool m_EnabledInExtras = false;
    reference_ptr<CWidget> m_ScenarioTarget;
    reference_ptr<CWidget> m_SecondaryScenarioTarget;
    reference_ptr<CScenario> m_Scenario;
    reference_ptr<CLabel> m_TitleLabel;
    reference_ptr<CLabel> m_DescriptionLabel;
    reference_ptr<CLabel> m_CompletedDescriptionLabel;
    reference_ptr<CPanel> m_Icon;
    reference_ptr<CPanel> m_CompletedIcon;

    std::vector<std::shared_ptr<CAchievement>> m_Registered;
    // Shared with the walks under way: an event walks the list as it was when the event came (an achievement
    // may register or unregister while it handles the event), and a change meanwhile copies it (EditActive).
    std::shared_ptr<std::vector<std::shared_ptr<CAchievement>>> m_Active =
        std::make_shared<std::vector<std::shared_ptr<CAchievement>>>();
    // Shared with the walks under way, as the list is.
    std::shared_ptr<SEventIndex> m_EventIndex;
    // Counts the changes that may refile an achievement; an event's walk sees one made meanwhile.
    uint64_t m_IndexChanges = 0;
    std::deque<std::shared_ptr<CAchievement>> m_PresentationQueue;
    std::vector<SAchievementContext> m_Contexts;
    bool m_Presenting = false;
    bool m_EnterSeen = false;
};
} // namespace Tovra
