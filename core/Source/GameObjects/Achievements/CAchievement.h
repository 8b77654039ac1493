#pragma once
// One achievement: its progress from 0 to 1, complete at 1. It registers with the container above it in
// its hierarchy as soon as it is placed there. The achievement kinds and their progress rules come with the
// achievements subsystem; this is what the container and the console's listing rely on.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class UnifiedAchievement;
struct SAchievementEvent;

class CAchievement : public CHierarchyObject
{
    TV_RTTI_CLASS(CAchievement, CHierarchyObject)

public:
    float GetProgress() const { return m_Progress; }
    // Credentials kinds of the online services that may know an achievement.
    static constexpr int32_t kNoService = 0;
    static constexpr int32_t kServiceKinds = 6;

    // Marks the achievement active, finds its services' handles and registers it with its container.
    virtual void Activate();
    // Kept within 0..1; without force the progress never goes down. A change reaches every service that
    // knows the achievement and runs OnProgressChanged.
    virtual void SetProgress(float progress, bool force = false);
    // The services' answer when one knows the achievement, else whether the progress is exactly 1.
    virtual bool IsCompleted() const;
    bool IsActive() const { return m_Active; }
    // The first non-empty identifier in the order the services are asked; empty when none is set.
    const std::string& GetServiceId() const { return m_ServiceId; }
    const std::shared_ptr<UnifiedAchievement>& GetUnifiedAchievement() const { return m_Unified; }

    // What its presentation shows (texts are dictionary keys, icons texture names).
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetCompletedDescription() const { return m_CompletedDescription; }
    const std::string& GetIconName() const { return m_IconName; }
    const std::string& GetCompletedIconName() const { return m_CompletedIconName; }
    // Shown only after the next location entry (completed inside a hidden-object scene or a minigame).
    bool IsPresentOnNextEnterEvent() const { return m_PresentOnNextEnterEvent; }
    bool IsPresentationEnabled() const { return !m_NoPresentation; }

    // Registers once it has a place below its container (objects get their parent after their creation).
    void SetParent(CHierarchyObject* parent) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    // A new primary kind or identifier asks the services again.
    void OnPropertyChange(const CClassField* field) override;
    // An event delivered by the container; true when the achievement counted it.
    virtual bool NotifyEvent(const SAchievementEvent& /*event*/) { return false; }

protected:
    virtual void OnProgressChanged() {}

private:
    void RegisterWithContainer();
    void BuildUnifiedAchievement();
    const std::string& IdentifierFor(int32_t kind) const;

    float m_Progress = 0.0f;
    bool m_Registered = false;
    bool m_Active = false;
    int32_t m_PrimaryType = kNoService;
    // The achievement's identifier at each online service.
    std::string m_GameCenterId;
    std::string m_FacebookId;
    std::string m_GameCircleId;
    std::string m_SteamId;
    std::string m_GooglePlayId;
    std::string m_ServiceId;
    std::shared_ptr<UnifiedAchievement> m_Unified;
    std::string m_Title;
    std::string m_Description;
    std::string m_CompletedDescription;
    std::string m_IconName;
    std::string m_CompletedIconName;
    bool m_PresentOnNextEnterEvent = false;
    bool m_NoPresentation = false;
};

// An achievement counted from events: each "Collect" event about it adds one to its count, and it is
// complete when the count reaches "Count". A "Unique" one counts each source once.
class CEventAchievement : public CAchievement
{
    TV_RTTI_CLASS(CEventAchievement, CAchievement)

public:
    // The states of an event achievement.
    static constexpr int32_t kPossible = 1;
    static constexpr int32_t kPending = 3;
    static constexpr int32_t kCompleted = 5;

    // Queues a "Collect" event for this achievement from the source; nothing when it is completed, or when
    // it is unique and has counted that source already.
    void Collect(const std::shared_ptr<CRttiClass>& source);
    bool NotifyEvent(const SAchievementEvent& event) override;

    void SetCount(int32_t count) { m_Count = count; }
    void SetRepetitionCount(int64_t count);
    void SetUnique(bool unique) { m_Unique = unique; }
    int64_t GetRepetitionCount() const { return m_RepetitionCount; }
    int32_t GetState() const { return m_State; }
    bool HasVisited(const CRttiClass& source) const;
    // A saved count or state that no play can give (a damaged file) is brought back into range.
    void OnLoad() override;

protected:
    // A delivered event left the achievement completed.
    virtual void OnEventCompleted() {}

private:
    int32_t m_Count = 1;
    bool m_Unique = false;
    int32_t m_State = kPending;
    // Counted in 64 bits: a source fired every frame must not wrap the count round to a negative one.
    int64_t m_RepetitionCount = 0;
    // The count as saved ("Repetition Count"), so that it goes on after a load instead of starting again.
    // Stored fields are 32-bit; the count saturates there, above any "Count" it is compared with.
    int32_t m_SavedRepetitionCount = 0;
    // The sources a unique achievement has counted; reflected, so a saved game keeps them and a source does
    // not count again after a load.
    std::vector<reference_ptr<CHierarchyObject>> m_VisitedObjects;
};

// An achievement the player collects piece by piece in the scenes; completing it raises "OnCollected".
class CCollectible : public CEventAchievement
{
    TV_RTTI_CLASS(CCollectible, CEventAchievement)

protected:
    void OnEventCompleted() override;
};
} // namespace Tovra
