#pragma once
// The project file's achievements node. Scene objects report achievement-relevant happenings to it; it
// stamps them with the play time, queues them and hands them to the achievement container once a frame,
// offering declined events again ahead of newer ones. It keeps the achievements hierarchy's state per
// player in the profile folder ("<hex of the player name>.ach" and its ".bak" copy) and switches files when
// the active player changes.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Profile/IProfileMonitor.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
class CProject_Achievements;
class IHierarchy;
class IProfile;
} // namespace Tovra

// The node's listener of player changes; the profile manager keeps it weakly, the node owns it.
class ProfileMonitor final : public Tovra::CProfileMonitorBase
{
public:
    explicit ProfileMonitor(Tovra::CProject_Achievements* node) : m_Node(node) {}

    void OnGameStarted(const std::shared_ptr<Tovra::IProfile>& profile, int32_t kind) override;
    void OnProfilesSaved() override;
    void OnProfileDeleted(const std::shared_ptr<Tovra::IProfile>& profile) override;
    void OnDifficultyChanged(const std::shared_ptr<Tovra::IProfile>& profile, int32_t difficulty) override;

private:
    Tovra::CProject_Achievements* m_Node;
};

namespace Tovra
{
// The one-line text of an achievement event, as the queue logs it and the console's "achievlog" shows it:
// "Game event  m:ss:hh: ", the attribute, the event, the quoted second object, the category and "from" with
// the reporting object.
std::string FormatAchievementEvent(const SAchievementEvent& event);

class CProject_Achievements : public CProject_Hierarchy, public IAchievementSink
{
    TV_RTTI_CLASS(CProject_Achievements, CProject_Hierarchy)

public:
    // The profile file base while no player (or a player without a name) is active; never saved.
    static constexpr const char* kNoProfileId = "{D806BBBF-0272-46A4-AC0D-28B70379B9F4}";

    CProject_Achievements();
    ~CProject_Achievements() override;

    // ---- IAchievementSink
    void Notify(const SAchievementEvent& event) override;
    void ProcessQueue() override;
    void SaveAchievements() override;
    bool IsEnabled() const override;
    void SetContainer(const std::shared_ptr<CAchievementContainer>& container) override;
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return m_Container; }

    // ---- Life cycle
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    void OnPropertyChange(const CClassField* field) override;

    void SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy);
    std::shared_ptr<IHierarchy> GetAchievementsHierarchy() const { return m_Hierarchy; }
    void LoadAchievements();
    void LoadDefaultAchievements();
    void SyncWithActiveProfile();
    void DeleteAchievementFiles(const std::shared_ptr<IProfile>& profile);
    void ApplyNotificationPositions();
    void OnGameStarted(const std::shared_ptr<IProfile>& profile);
    void OnDifficultyChanged();

    // The active player's name; the no-profile identifier without one.
    std::string GetProfileFileBase() const;
    const std::string& GetCurrentFileBase() const { return m_ProfileFileBase; }
    // The profile folder's user path of the state file of a base; the backup adds ".bak".
    static std::string GetStateFileName(const std::string& base);
    const std::deque<SAchievementEvent>& GetQueue() const { return m_Queue; }
    int32_t GetPrimaryType() const { return m_PrimaryType; }
    int32_t GetAppliedPrimaryType() const { return m_AppliedPrimaryType; }

private:
    void Activate();
    void EmptyHierarchy();
    // Loads a saved state through a complete XML document only; false leaves the hierarchy alone, or empty
    // when the document was read but held the container outside the root the hierarchy kept.
    bool LoadStateFile(const std::string& userPath);
    void BroadcastQueue(std::deque<SAchievementEvent>& source, std::deque<SAchievementEvent>& declined,
                        bool& saveRequested, bool& more);
    // The container the hierarchy holds, when none registered itself (the node did not belong to the
    // project yet while the hierarchy loaded).
    void FindContainerInHierarchy();
    // The current game content's play time in seconds; false without a current content. Extras is set for
    // the extras content.
    bool GetContentTime(float& seconds, bool& extras) const;

    int32_t m_PrimaryType = 0;
    int32_t m_AppliedPrimaryType = 0;
    bool m_KeepCompletedGlobal = false;
    std::shared_ptr<IHierarchy> m_Hierarchy;
    std::shared_ptr<CAchievementContainer> m_Container;
    std::deque<SAchievementEvent> m_Queue;
    std::string m_ProfileFileBase;
    std::shared_ptr<ProfileMonitor> m_ProfileMonitor;
    bool m_EnableInStandardContent = true;
};
} // namespace Tovra
