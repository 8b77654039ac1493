#pragma once
// One player: name, sound and control settings, difficulty, progress and play time per game content, the
// opened bonus content and extras, and the index that names the player's saves. Kept in its own slot file
// of the profile folder with a backup copy; an integrity value over the progress detects edited files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Profile/IProfile.h"

namespace Tovra
{
// The root element of the profile and profile-list XML files.
inline constexpr char kProfileXmlRoot[] = "root";

class CProfileManager;
class IStreamReader;
class IXMLNode;

class CProfile final : public IProfile
{
public:
    // Player names are capped at this many bytes, so every file name made from a name (the achievement
    // state file spells the name's bytes in hexadecimal) stays within the file-name limit.
    static constexpr size_t kMaxPlayerNameBytes = 100;

    CProfile(CProfileManager* manager, float defaultVolume);
    void SetSelf(const std::weak_ptr<CProfile>& self) { m_Self = self; }

    // ---- IProfile
    std::string GetPlayerName() const override { return m_PlayerName; }
    float GetSoundVolume() const override { return m_SoundVolume; }
    float GetMusicVolume() const override { return m_MusicVolume; }
    float GetVoiceoversVolume() const override { return m_VoiceoversVolume; }
    bool IsCustomCursorEnabled() const override { return m_CustomCursor; }
    int32_t GetDifficulty() const override { return m_Difficulty; }
    void SetSoundVolume(float volume) override { m_SoundVolume = volume; }
    void SetMusicVolume(float volume) override { m_MusicVolume = volume; }
    void SetVoiceoversVolume(float volume) override { m_VoiceoversVolume = volume; }
    void SetCustomCursorEnabled(bool enabled) override { m_CustomCursor = enabled; }
    void SetDifficulty(int32_t difficulty) override;
    std::string GetSaveFileName(int32_t kind) const override;
    std::string GetBackupSaveFileName(int32_t kind) const override;
    // What a save file name of the content kind starts with, before the save index ("Save_", "SaveCE_").
    static const char* GetSaveFilePrefix(int32_t kind);
    bool IsCorrupted() const override { return m_Corrupted; }
    int32_t GetProgress(int32_t kind) const override;
    int32_t PushProgress(int32_t kind) override;
    void SetGameStarted(int32_t kind) override;
    void ClearGameStarted(int32_t kind) override;
    bool IsGameStarted(int32_t kind) const override;
    bool IsCEContentEnabled() const override { return m_CEContentEnabled; }
    bool IsExtrasEnabled() const override { return m_ExtrasEnabled; }
    void EnableCEContent() override { m_CEContentEnabled = true; }
    void EnableExtras() override { m_ExtrasEnabled = true; }
    bool IsCEContentNotifyShown() const override { return m_CEContentNotifyShown; }
    void SetCEContentNotifyShown() override { m_CEContentNotifyShown = true; }
    bool IsExtrasNotifyShown() const override { return m_ExtrasNotifyShown; }
    void SetExtrasNotifyShown() override { m_ExtrasNotifyShown = true; }
    void SetVoiceoversEnabled(bool enabled) override;
    bool IsVoiceoversEnabled() const override { return m_VoiceoversEnabled; }
    void SetTutorialEnabled(bool enabled) override { m_TutorialEnabled = enabled; }
    bool IsTutorialEnabled() const override { return m_TutorialEnabled; }
    void SetLeftHandedMode(bool enabled) override;
    bool IsLeftHandedMode() const override { return m_LeftHandedMode; }
    int32_t GetPlayedTime(int32_t kind) const override;
    void SetPlayedTime(int32_t kind, int32_t milliseconds) override;
    void AddLastObjective(const std::string& tag, const std::string& graphic) override;
    void RemoveLastObjective(const std::string& tag) override;
    const std::vector<std::string>& GetLastObjectives() const { return m_LastObjectives; }

    // ---- Manager side
    void SetPlayerName(const std::string& name);
    int32_t GetSaveDataIndex() const { return m_SaveDataIndex; }
    void SetSaveDataIndex(int32_t index) { m_SaveDataIndex = index; }
    void MarkCorrupted() { m_Corrupted = true; }
    // True when the files this profile came from could not be read back intact (both of them); such a
    // profile's files were set aside and the manager leaves it out of its list for the session. Its player
    // name and save-data index are then only what its damaged files still held whole: the name empty and the
    // index -1 where the file was cut inside them or before.
    bool FailedToLoad() const { return m_FailedToLoad; }

    // False only when neither file exists. Paths are the profile folder joined with the file names.
    // saveIndexes, when given, are the sorted save indexes some file of the folder is named for (as a listing
    // of it found them): a profile whose index is not among them has no save file to check.
    bool LoadProfile(const std::string& mainPath, const std::string& backupPath,
                     const std::vector<int32_t>* saveIndexes = nullptr);
    // The slot files the profile was read from; empty for a profile made in this run.
    const std::string& GetLoadedMainPath() const { return m_LoadedMainPath; }
    const std::string& GetLoadedBackupPath() const { return m_LoadedBackupPath; }
    // Reads the values from one document; true when its integrity value matches.
    bool LoadFromText(const std::string& text);
    // The document that SaveToFile writes.
    std::string SaveToText() const;
    // Writes the slot file through a temporary file and a rename; the backup becomes the previous intact
    // version of the slot file. False when the new file could not be written (the old one stays).
    bool SaveToFile(const std::string& fileName, const std::string& backupFileName,
                    const std::string& folder);
    uint32_t ComputeProfileHash() const;
    bool HasDamagedSaves(const std::vector<int32_t>* saveIndexes = nullptr) const;
    void RemoveStaleSaveFiles(const std::string& folder) const;

private:
    // Takes the name and index from the values of a damaged file that are whole; false without a name.
    bool RecoverIdentity(const std::string& text);

    std::weak_ptr<CProfile> m_Self;
    CProfileManager* m_pManager = nullptr;
    std::string m_LoadedMainPath;
    std::string m_LoadedBackupPath;
    std::string m_PlayerName;
    float m_SoundVolume = 0.7f;
    float m_MusicVolume = 0.7f;
    float m_VoiceoversVolume = 0.7f;
    bool m_CustomCursor = true;
    int32_t m_Difficulty = 0;
    int32_t m_SaveDataIndex = -1;
    bool m_Corrupted = false;
    int32_t m_Progress[2] = {0, 0};
    bool m_GameStarted[2] = {false, false};
    bool m_TutorialEnabled = true;
    int32_t m_PlayedTime[2] = {0, 0};
    bool m_CEContentEnabled = false;
    bool m_ExtrasEnabled = false;
    bool m_CEContentNotifyShown = false;
    bool m_ExtrasNotifyShown = false;
    bool m_VoiceoversEnabled = true;
    bool m_LeftHandedMode = false;
    std::vector<std::string> m_LastObjectives;
    bool m_FailedToLoad = false;
};

// Cuts a name to at most maxBytes bytes without splitting a UTF-8 sequence.
std::string CapUtf8(const std::string& text, size_t maxBytes);
} // namespace Tovra
