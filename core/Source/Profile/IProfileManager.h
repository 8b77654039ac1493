/*
 * Lets code reach the player list, the active player and the machine-wide settings through
 * abstract calls alone; CProfileManager implements them. The list is read by position or by name,
 * and changes of a player reach the monitors registered here.
 */
#pragma once
// The players of one installation: the profile list, the active player, the machine-wide flags and the
// profile folder they are kept in.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CProfile;
class CProject;
class IProfileMonitor;

class IProfileManager
{
public:
    virtual ~IProfileManager() = default;

    virtual bool LoadProfiles() = 0;
    virtual bool SaveProfiles() = 0;
    virtual std::shared_ptr<CProfile> CreateNewProfile(const std::string& name) = 0;
    virtual void SetActiveProfile(const std::shared_ptr<CProfile>& profile) = 0;
    // The count is unsigned while GetProfile and GetActiveProfileIndex use signed positions, so a
    // loop over the list has to convert one of the two.
    virtual uint32_t GetProfileCount() const = 0;
    virtual int32_t GetMaxProfileCount() const = 0;
    virtual std::shared_ptr<CProfile> FindProfile(const std::string& name) const = 0;
    virtual std::shared_ptr<CProfile> GetProfile(int32_t index) const = 0;
    // Empty while no player is active; callers have to check it before use.
    virtual std::shared_ptr<CProfile> GetActiveProfile() const = 0;
    virtual bool CanCreateProfile(const std::string& name) const = 0;
    virtual bool DeleteProfile(const std::shared_ptr<CProfile>& profile) = 0;
    virtual bool DeleteSaveFiles(const std::shared_ptr<CProfile>& profile, int32_t kind) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool IsAspectCorrection() const = 0;
    virtual std::string GetProfileDirectory() const = 0;
    virtual void SetProject(const std::shared_ptr<CProject>& project) = 0;
    // May be empty even after SetProject: CProfileManager holds the project weakly and locks it
    // for each call, so the project's lifetime stays with its owner.
    virtual std::shared_ptr<CProject> GetProject() const = 0;
    virtual bool IsFirstRun() const = 0;
    virtual bool IsSoundScreenShown() const = 0;
    virtual void SetSoundScreenShown(bool shown) = 0;
    virtual void ApplyAutoLoginCredentials() = 0;
    // Registering does not keep a monitor alive, since the manager's list is weak; the caller has
    // to hold its own reference for as long as it wants the calls.
    virtual void AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) = 0;
    virtual void RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) = 0;
    virtual void ClearAchievementCompletion() = 0;
    virtual void SetAchievementCompleted(const char* name, bool completed) = 0;
    virtual bool IsAchievementCompleted(const char* name) const = 0;
    // The reference is to the manager's own string; copy it if it has to outlive the manager.
    virtual const std::string& GetGlobalUserId() const = 0;
    virtual void SetSettingsValue(int32_t value) = 0;
    virtual bool AreBackupsEnabled() const = 0;
    virtual int32_t GetActiveProfileIndex() const = 0;
    virtual void SetGameFolder(const std::string& folder) = 0;
    virtual void SetCompanyFolder(const std::string& folder) = 0;
    virtual bool IsGamePlayed() const = 0;
};
} // namespace Tovra
