#pragma once
// The players of one installation (one manager per process, created by the engine root): the ordered
// profile list, the active player, the machine-wide flags of "GlobalProfile.prf", the achievement
// completion map and the profile listeners. Every file is written through a temporary file and a rename,
// with the previous intact version kept as the "_bak" copy; damaged files are set aside, never deleted.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Profile/IProfileManager.h"

namespace Tovra
{
class IXMLNode;

// Achievements' completion by name; asked by a name's view so that a known name is never copied.
using AchievementCompletionMap = std::map<std::string, bool, std::less<>>;

class CProfileManager final : public IProfileManager
{
public:
    static constexpr int32_t kMaxSlots = 100;

    static void CreateInstance();
    // Empty before start-up and after shutdown.
    static std::shared_ptr<CProfileManager> GetInstance();
    static void ReleaseInstance();
    static bool IsCheatProfileActive();

    CProfileManager();
    ~CProfileManager() override;

    // ---- IProfileManager
    bool LoadProfiles() override;
    bool SaveProfiles() override;
    std::shared_ptr<CProfile> CreateNewProfile(const std::string& name) override;
    void SetActiveProfile(const std::shared_ptr<CProfile>& profile) override;
    uint32_t GetProfileCount() const override { return static_cast<uint32_t>(m_Profiles.size()); }
    int32_t GetMaxProfileCount() const override { return m_MaxProfileCount; }
    std::shared_ptr<CProfile> FindProfile(const std::string& name) const override;
    std::shared_ptr<CProfile> GetProfile(int32_t index) const override;
    std::shared_ptr<CProfile> GetActiveProfile() const override { return m_ActiveProfile; }
    bool CanCreateProfile(const std::string& name) const override;
    bool DeleteProfile(const std::shared_ptr<CProfile>& profile) override;
    // Takes a corrupted profile off the list and moves its files and its save files into the profile folder's
    // "corrupted/" folder, so that nothing of the player's is lost; false when the profile is not listed.
    bool SetAsideCorruptedProfile(const std::shared_ptr<CProfile>& profile);
    // Moves one more file of a profile being set aside into the folder its saves go to (a name taken there
    // gets a number); false when it is not there or could not be moved.
    bool MoveIntoCorruptedFolder(const std::string& userPath);
    bool DeleteSaveFiles(const std::shared_ptr<CProfile>& profile, int32_t kind) override;
    bool IsFullscreen() const override { return m_Fullscreen; }
    bool IsAspectCorrection() const override { return m_AspectCorrection; }
    std::string GetProfileDirectory() const override;
    void SetProject(const std::shared_ptr<CProject>& project) override;
    std::shared_ptr<CProject> GetProject() const override { return m_Project.lock(); }
    bool IsFirstRun() const override { return m_FirstRun; }
    bool IsSoundScreenShown() const override { return m_SoundScreenShown; }
    void SetSoundScreenShown(bool shown) override { m_SoundScreenShown = shown; }
    void ApplyAutoLoginCredentials() override;
    void AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) override;
    void RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) override;
    void ClearAchievementCompletion() override { m_AchievementCompletion.clear(); }
    void SetAchievementCompleted(const char* name, bool completed) override;
    bool IsAchievementCompleted(const char* name) const override;
    const std::string& GetGlobalUserId() const override { return m_GlobalUserId; }
    void SetSettingsValue(int32_t value) override;
    bool AreBackupsEnabled() const override { return m_BackupsEnabled; }
    int32_t GetActiveProfileIndex() const override;
    void SetGameFolder(const std::string& folder) override { m_GameFolder = folder; }
    void SetCompanyFolder(const std::string& folder) override { m_CompanyFolder = folder; }
    bool IsGamePlayed() const override { return m_GamePlayed; }

    void SetGamePlayed(bool played) { m_GamePlayed = played; }
    int32_t GetSettingsValue() const { return m_SettingsValue; }
    // The number of profiles a player may create: "max_profiles_count", never more than the slots read back.
    int32_t GetProfileLimit() const;

    // ---- Notifications (Part of the listener contract: each runs over a copy of the listener list)
    void NotifyGameStarted(const std::shared_ptr<CProfile>& profile, int32_t kind);
    void NotifyGameStartedCleared(const std::shared_ptr<CProfile>& profile, int32_t kind);
    void NotifyProfilesSaved();
    void NotifyProfileDeleted(const std::shared_ptr<CProfile>& profile);
    void NotifySaveDeleted(const std::shared_ptr<CProfile>& profile, int32_t kind);
    void NotifyActiveProfileChanged(const std::shared_ptr<CProfile>& profile);
    void NotifyDifficultyChanged(const std::shared_ptr<CProfile>& profile, int32_t difficulty);

    // ---- Value routines of the profile files (document element "root", one child per value)
    static bool GetSubnodeValue(IXMLNode& node, const char* name, std::string& value);
    static std::string ReadTextValue(IXMLNode& node, const char* name, const std::string& fallback);
    static int32_t ReadIntValue(IXMLNode& node, const char* name, int32_t fallback);
    static float ReadFloatValue(IXMLNode& node, const char* name, float fallback);
    static bool ReadBoolValue(IXMLNode& node, const char* name, bool fallback);
    // The values of one profile file's document element, its children found by name once: a load reads some
    // forty keys, and each reader above walks all the children for its key. Each reads as the reader of the
    // same name above (the first child of a name counts, a missing key warns); the node must stay as it is
    // while they are read.
    class CValues
    {
    public:
        explicit CValues(IXMLNode& node);
        bool GetSubnodeValue(const char* name, std::string& value) const;
        std::string ReadTextValue(const char* name, const std::string& fallback) const;
        int32_t ReadIntValue(const char* name, int32_t fallback) const;
        float ReadFloatValue(const char* name, float fallback) const;
        bool ReadBoolValue(const char* name, bool fallback) const;

    private:
        const char* Text(const char* name) const;

        // The children sorted by name and, within a name, in the document's order: one block for all of
        // them, where a map took one for each.
        struct SChild
        {
            std::string_view m_Name;
            uint32_t m_Order = 0;
            IXMLNode* m_Node = nullptr;
        };

        IXMLNode& m_Node;
        std::vector<SChild> m_Children;
    };

    // The text of a profile file, its values written one after another into the bytes that a document of them
    // (the Write...Value routines above, then the document's SaveToString) would give: every save writes the
    // global file's and each player's text to compare them with the files, and a document of some twenty
    // children took two blocks for each of them and as many for itself.
    class CValuesText
    {
    public:
        CValuesText();
        void WriteTextValue(const char* name, const std::string& value);
        void WriteIntValue(const char* name, int32_t value);
        void WriteFloatValue(const char* name, float value);
        void WriteBoolValue(const char* name, bool value);
        // The whole text; nothing may be written after it.
        std::string Finish();

    private:
        std::string m_Text;
    };

    // ---- File names and file operations on the profile folder (paths are user paths, resolved under the
    // user's data folder or the executable's folder)
    static std::string GetSlotFileName(int32_t slot);
    static std::string GetSlotBackupFileName(int32_t slot);
    static bool ReadFileText(const std::string& userPath, std::string& text);
    // As ReadFileText, for the files a save compares with what it would write: a file read this way before
    // that the path still names, unchanged (see HeldFile), gives the bytes read then without being read again.
    static bool ReadSavedFileText(const std::string& userPath, std::string& text);
    // How many times ReadFileText or ReadSavedFileText read a file, for tests of what a save reads.
    static uint64_t GetFileReadCount();
    // How many times they opened a file to read it.
    static uint64_t GetFileOpenCount();
    // Whether anything (a file, a folder, a FIFO) is at the path.
    static bool FileExists(const std::string& userPath);
    static bool WriteFileText(const std::string& userPath, const std::string& text);
    // Whether the file at the path, whose bytes were just read as `current`, already is `text`. A file that
    // could not be read reads as no bytes, and a profile file is never empty, so such a file is written
    // again; so is a link, which a write replaces by a file of its own.
    static bool HoldsText(const std::string& userPath, const std::string& current, const std::string& text);
    // Whether a plain file at the path (read back, bounded) already is `text`: anything else is not read, so
    // that a FIFO or a folder is replaced without the refusal its read logs.
    static bool FileHoldsText(const std::string& userPath, const std::string& text);
    // For tests of an interrupted save: runs after a file's bytes are in its temporary file and before the
    // rename; false abandons the write.
    static void SetWriteInterruptHook(std::function<bool(const std::string& userPath)> hook);
    static bool DeleteFile(const std::string& userPath);
    // Renames a damaged file to its name with ".corrupt" (and a number when that is taken) appended; the
    // warning names the file and its new name (a profile file's line unless another format is given).
    static bool SetAside(const std::string& userPath, const char* logFormat = nullptr);
    // Whether any save file (main or backup, of any content kind) of that save index lies in the folder.
    static bool SaveIndexHasFiles(const std::string& folder, int32_t index);

    static std::string EncodeAchievements(const AchievementCompletionMap& map);
    static void DecodeAchievements(const std::string& text, AchievementCompletionMap& map);

    // The built-in cheat player name; every game accepts it.
    static void SetBuiltInCheatProfileName(const std::string& name);

private:
    std::shared_ptr<CProfile> MakeProfile();
    // Takes the profile off the list; a deleted active profile leaves the last healthy one active.
    bool RemoveFromList(const std::shared_ptr<CProfile>& profile);
    // The root element of the global file, or of its backup when the file is damaged; empty when neither
    // reads.
    std::shared_ptr<IXMLNode> LoadGlobalFile(const std::string& folder);
    // The global file's text; built again only when one of its values changed since it was last built.
    const std::string& BuildGlobalText();
    void MakeSureUserIdIsSet();
    void SetUpEventTracking();
    void HandlePendingCredential();
    template <class TCall>
    void ForEachMonitor(const TCall& call);

    std::vector<std::shared_ptr<CProfile>> m_Profiles;
    std::shared_ptr<CProfile> m_ActiveProfile;
    bool m_Fullscreen = true;
    bool m_AspectCorrection = false;
    bool m_FirstRun = true;
    bool m_SoundScreenShown = false;
    bool m_GamePlayed = false;
    std::string m_GlobalUserId;
    int32_t m_SettingsValue = -1;
    std::vector<std::weak_ptr<IProfileMonitor>> m_Monitors;
    bool m_ProfilesInGameFolder = false;
    AchievementCompletionMap m_AchievementCompletion;
    int32_t m_MaxProfileCount = 100;
    bool m_BackupsEnabled = true;
    std::vector<int32_t> m_PendingCredentials;
    std::weak_ptr<CProject> m_Project;
    std::string m_GameFolder;
    std::string m_CompanyFolder;
    // Slot numbers whose files this run read or wrote: only these may be cleared when the list shrinks,
    // so a run that could not read a slot never deletes it.
    std::set<int32_t> m_OwnedSlots;
    // Players whose slot file and backup both failed to load this session.
    std::vector<std::shared_ptr<CProfile>> m_UnreadableProfiles;
    // What the global file's text was last built from, and the text: every save builds it to compare with the
    // file, and a document of its values for a save that changed none of them made the same bytes again.
    struct SGlobalValues
    {
        bool m_Fullscreen = false;
        bool m_AspectCorrection = false;
        bool m_SoundScreenShown = false;
        bool m_GamePlayed = false;
        AchievementCompletionMap m_AchievementCompletion;
        int32_t m_ActiveProfileIndex = 0;
        int32_t m_ProfilesCount = 0;
        std::string m_GlobalUserId;
        int32_t m_SettingsValue = 0;
    };
    std::optional<SGlobalValues> m_GlobalTextValues;
    std::string m_GlobalText;
};
} // namespace Tovra
