#pragma once
// The base of every achievement kind: what it shows (title, descriptions, icons), its progress from 0 to 1
// (complete at 1), the objects that have contributed to it, a small per-object store for the panels, and
// the handles of the online services that know it. It registers with the nearest container above it,
// which hands it every game event through Notify; each kind answers with its new state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAchievementContainer;
class IAchievement;
class UnifiedAchievement;
struct SAchievementEvent;

class CAchievement : public CHierarchyObject
{
    TV_RTTI_CLASS(CAchievement, CHierarchyObject)

public:
    // Credentials kinds of the online services that may know an achievement.
    static constexpr int32_t kNoService = 0;
    static constexpr int32_t kServiceKinds = 6;
    // EAchievementState::Pending, the state of an achievement no event has moved.
    static constexpr int32_t kPendingState = 3;

    // One game event from the container; the answer is the achievement's new state (EAchievementState).
    // The base waits for ever.
    virtual int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event);
    // Whether the event may change the state Notify answers or the state last reported; the container hands
    // the others by without asking. Any may, unless the achievement knows what it counts.
    virtual bool MayCount(const SAchievementEvent& /*event*/) const { return true; }
    // Set for a basic achievement, whose MayCount the container asks without the table, for each of the
    // hundreds an event passes by.
    bool IsBasic() const { return m_IsBasic; }
    // The state the container last had from Notify: it logs and reports each change.
    int32_t GetReportedState() const { return m_ReportedState; }
    // A basic achievement is filed under its own category only while its reported state is Pending.
    void SetReportedState(int32_t state)
    {
        if ((state == kPendingState) != (m_ReportedState == kPendingState))
            NotifyCountedKindsChanged();
        m_ReportedState = state;
    }
    // Pushes the progress to the services and the completion to the profile manager's record by name.
    virtual void Store();
    // Takes the progress back from the primary service, then starts the evaluation again.
    virtual void Restore();
    // Every kind keeps its progress over a reset; a kind that does not would start again here.
    virtual void Reset();
    // The services' answer when one knows the achievement, else whether the progress is exactly 1.
    virtual bool IsCompleted() const;
    const std::string& GetServiceId() const { return m_ServiceId; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetCompletedDescription() const { return m_CompletedDescription; }
    const std::string& GetIconName() const { return m_IconName; }
    const std::string& GetCompletedIconName() const { return m_CompletedIconName; }
    int32_t GetScore() const { return m_Score; }
    bool IsHidden() const { return m_Hidden; }
    float GetProgress() const { return m_Progress; }
    // Shown only after the next location entry (completed inside a hidden-object scene or a minigame).
    bool IsPresentOnNextEnterEvent() const { return m_PresentOnNextEnterEvent; }
    virtual bool IsPresentedOnCompletion() const { return true; }
    int32_t GetWasPosted() const { return m_WasPosted; }
    void AddWasPosted(int32_t networks);
    bool IsPresentationEnabled() const { return !m_NoPresentation; }
    // The per-object store: false without an object or an entry for it. Lists of different lengths (a
    // damaged save) are both emptied.
    bool GetStoredProgress(const std::shared_ptr<CRttiClass>& object, int32_t& value);
    void StoreProgress(const std::shared_ptr<CRttiClass>& object, int32_t value);
    // A local-only achievement is never reported to the analytics service.
    virtual bool IsLocalOnly() const { return false; }
    // Marks the achievement active, finds its services' handles and registers it with its container.
    virtual void Activate();
    // Kept within 0..1; without force the progress never goes down. A change is stored.
    virtual void SetProgress(float progress, bool force = false);
    // The evaluation starts again; the progress shown stays.
    virtual void OnProgressRestored() {}
    virtual bool KeepsProgressOnReset() const { return true; }

    std::shared_ptr<CAchievementContainer> FindContainer() const;
    // The container files each achievement under the event kinds it may count; anything that may change
    // them outside the container's own walk (a field written, a load, a restore) says so here.
    void NotifyCountedKindsChanged();
    void RegisterInContainer();
    void UnregisterFromContainer();
    // Under "Unique" every object contributes once; an event without object always may.
    bool CanContribute(const std::shared_ptr<CRttiClass>& object) const;
    bool HasContributed(const std::shared_ptr<CRttiClass>& object) const { return !CanContribute(object); }
    void RecordContribution(const std::shared_ptr<CRttiClass>& object);
    // Completes an open achievement and reports its collection, as the cheat and the debug tools want.
    void ForceComplete();
    // Completes the achievement when the profile manager records it as completed.
    void SyncGlobalCompletion();

    bool IsActive() const { return m_Active; }
    bool IsUnique() const { return m_Unique; }
    void SetUnique(bool unique) { m_Unique = unique; }
    const std::shared_ptr<UnifiedAchievement>& GetUnifiedAchievement() const { return m_Unified; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    // A new primary kind or identifier asks the services again.
    void OnPropertyChange(const CClassField* field) override;

private:
    void BuildUnifiedAchievement();
    void AddServiceHandle(int32_t kind, std::vector<std::shared_ptr<IAchievement>>& handles);
    const std::string& IdentifierFor(int32_t kind) const;
    bool StorageMatches();

    int32_t m_PrimaryType = kNoService;
    // The achievement's identifier at each online service.
    std::string m_GameCenterId;
    std::string m_FacebookId;
    std::string m_GameCircleId;
    std::string m_SteamId;
    std::string m_GooglePlayId;
    std::string m_Title;
    std::string m_Description;
    std::string m_CompletedDescription;
    std::string m_IconName;
    std::string m_CompletedIconName;
    int32_t m_Score = 0;
    bool m_Hidden = false;
    bool m_PresentOnNextEnterEvent = false;
    bool m_Unique = true;
    std::vector<reference_ptr<CHierarchyObject>> m_VisitedObjects;
    float m_Progress = 0.0f;
    int32_t m_WasPosted = 0;
    bool m_NoPresentation = false;
    std::vector<reference_ptr<CHierarchyObject>> m_ObjectStorage;
    std::vector<int32_t> m_ProgressStorage;

    bool m_Active = false;
    // Where RegisterInContainer filed it, which a move of an ancestor leaves behind.
    std::weak_ptr<CAchievementContainer> m_JoinedContainer;
    int32_t m_ReportedState = kPendingState;

protected:
    bool m_IsBasic = false;
    std::shared_ptr<UnifiedAchievement> m_Unified;
    std::string m_ServiceId;
};
} // namespace Tovra
