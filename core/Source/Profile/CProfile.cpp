/*
 * Keeps one player's settings and progress, and turns them into XML text and back with a hash over
 * the fields that matter most. Loading tries the main file, then the backup, and if neither passes
 * its hash it salvages the name and save index. Saving first promotes the intact main file to
 * backup and only then writes the new text, so that order must be kept. Setters pass changes to
 * the manager or the event reporter, while loading writes the fields directly and notifies nobody.
 */
#include "core/Source/Profile/CProfile.h"

#include <algorithm>

#include <cstring>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/PackageFormat.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// These names are the file format, shared by LoadFromText, RecoverIdentity and SaveToText.
// Renaming one makes values saved under the old name read as defaults.
const char kPlayerName[] = "Player_name";
const char kSoundVolume[] = "Sound_volume";
const char kMusicVolume[] = "Music_volume";
const char kVoiceoversVolume[] = "Voiceovers_volume";
const char kCustomCursor[] = "Custom_cursor";
const char kDifficulty[] = "Difficulty";
const char kSaveDataIndex[] = "Save_data_index";
const char kCorrupted[] = "Corrupted";
const char kProgressSE[] = "Progress_SE";
const char kProgressCE[] = "Progress_CE";
const char kGameStartedSE[] = "GameStarted_SE";
const char kGameStartedCE[] = "GameStarted_CE";
const char kPlayedTimeSE[] = "PlayedTime_SE";
const char kPlayedTimeCE[] = "PlayedTime_CE";
const char kTutorialEnabled[] = "Tutorial_enabled";
const char kLeftHandedMode[] = "Left_handed_mode";
const char kExtrasEnabled[] = "Extras_Enabled";
// This exact spelling is what saved files contain. With another key the flag would load as false,
// and a profile saved with it set would then fail its hash check.
const char kCEContentEnabled[] = "CE_Contetnt_Enabled";
const char kCEContentNotifyShown[] = "CE_Content_Notify_Shown";
const char kExtrasNotifyShown[] = "Extras_Notify_Shown";
const char kVoiceoversEnabled[] = "Voiceovers_Enabled";
const char kLastObjectives[] = "LastObjectives";
const char kHash[] = "Hash";
const char kSavePackageExtension[] = ".nlo";

// Guards the indexes of the progress, started and played-time arrays. Save files also have a kind
// 2, but it has no counters, so getters answer 0 or false for it and setters ignore it.
bool IsContentKind(int32_t kind)
{
    return kind == 0 || kind == 1;
}

std::shared_ptr<CXMLNodeEx> ParseDocument(const std::string& text)
{
    // Empty text stands for a file that could not be read, so LoadFromText and RecoverIdentity
    // both report failure for it.
    if (text.empty())
        return nullptr;
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "profile");
    // The loaded document is the root element itself, or holds it as its first child.
    std::shared_ptr<IXMLNode> root =
        document->IsName(kProfileXmlRoot) ? document : document->GetChild(kProfileXmlRoot, 0);
    if (!root)
        return nullptr;
    return std::static_pointer_cast<CXMLNodeEx>(root);
}

void FeedInt(PackageFormat::CPackageHash& hash, int32_t value)
{
    // The bytes are fed lowest first whatever the machine's own order, so a profile hashes the
    // same everywhere: 258 goes in as 2, 1, 0, 0.
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    hash.Feed(bytes, sizeof(bytes));
}

// Gives the localized text used as a name when a profile has none, or an empty string when the
// environment, the locale system or the text is not available.
std::string CorruptedDataText()
{
    std::string text;
    if (SceneServices().m_Environment != nullptr)
    {
        if (std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
        {
            if (!locale->GetText("CORRUPTED_DATA", text))
                text.clear();
        }
    }
    return text;
}
} // namespace

std::string CapUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Reading text[end] is within bounds because the text is longer than maxBytes here. For the
    // bytes 61 C3 A9 and a limit of 2, byte 2 is a continuation, so the cut moves back to 1 and
    // leaves just 61 instead of half a character.
    size_t end = maxBytes;
    // Step back over continuation bytes so the cut falls between two characters.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The manager may be null, as for the temporary profile in SaveToFile; the methods that notify it
// test for that first.
CProfile::CProfile(CProfileManager* manager, float defaultVolume)
    : m_pManager(manager), m_SoundVolume(defaultVolume), m_MusicVolume(defaultVolume),
      m_VoiceoversVolume(defaultVolume)
{
}

void CProfile::SetPlayerName(const std::string& name)
{
    m_PlayerName = CapUtf8(name, kMaxPlayerNameBytes);
}

void CProfile::SetDifficulty(int32_t difficulty)
{
    if (difficulty == m_Difficulty)
        return;
    // Stored before anyone is told, so a listener that asks the profile already gets the new
    // value. The early return above keeps an unchanged difficulty from being announced.
    m_Difficulty = difficulty;
    if (m_pManager)
        m_pManager->NotifyDifficultyChanged(m_Self.lock(), difficulty);
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportDifficultyChanged(difficulty);
}

const char* CProfile::GetSaveFilePrefix(int32_t kind)
{
    // Kinds other than 1 and 2 fall back to the prefix of kind 0.
    return kind == 1 ? "SaveCE_" : kind == 2 ? "SaveExtras_" : "Save_";
}

std::string CProfile::GetSaveFileName(int32_t kind) const
{
    if (m_SaveDataIndex < 0)
        return {};
    std::string name = GetSaveFilePrefix(kind);
    // Indexes below 10 are padded to two digits: kind 1 with index 7 gives "SaveCE_07", with index
    // 12 "SaveCE_12". The extension is not part of the name.
    if (m_SaveDataIndex < 10)
        name += '0';
    return name + std::to_string(m_SaveDataIndex);
}

std::string CProfile::GetBackupSaveFileName(int32_t kind) const
{
    // Without a save index this is a bare "_bak", so callers check m_SaveDataIndex before using
    // it.
    return GetSaveFileName(kind) + "_bak";
}

int32_t CProfile::GetProgress(int32_t kind) const
{
    return IsContentKind(kind) ? m_Progress[kind] : 0;
}

int32_t CProfile::PushProgress(int32_t kind)
{
    if (!IsContentKind(kind))
        return 0;
    ++m_Progress[kind];
    if (kind == 0)
        TV_LOG_INFO(3, "CProfile::PushProgress SE: %d", m_Progress[kind]);
    else
        TV_LOG_INFO(3, "CProfile::PushProgress CE: %d", m_Progress[kind]);
    return m_Progress[kind];
}

void CProfile::SetGameStarted(int32_t kind)
{
    // An unknown kind or a flag already set ends here, so the manager hears of a start just once
    // until ClearGameStarted resets the flag.
    if (!IsContentKind(kind) || m_GameStarted[kind])
        return;
    m_GameStarted[kind] = true;
    if (m_pManager)
        m_pManager->NotifyGameStarted(m_Self.lock(), kind);
}

void CProfile::ClearGameStarted(int32_t kind)
{
    if (!IsContentKind(kind) || !m_GameStarted[kind])
        return;
    m_GameStarted[kind] = false;
    if (m_pManager)
        m_pManager->NotifyGameStartedCleared(m_Self.lock(), kind);
}

bool CProfile::IsGameStarted(int32_t kind) const
{
    return IsContentKind(kind) && m_GameStarted[kind];
}

void CProfile::SetVoiceoversEnabled(bool enabled)
{
    if (enabled != m_VoiceoversEnabled)
    {
        // Reported only on a real change, and before the field is updated, so during the report
        // the profile still holds the old value. SetLeftHandedMode works the same way.
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
            reporter->ReportVoiceOversEnabledChanged(enabled);
    }
    m_VoiceoversEnabled = enabled;
}

void CProfile::SetLeftHandedMode(bool enabled)
{
    if (enabled != m_LeftHandedMode)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
            reporter->ReportLeftHandedModeChanged(enabled);
    }
    m_LeftHandedMode = enabled;
}

int32_t CProfile::GetPlayedTime(int32_t kind) const
{
    return IsContentKind(kind) ? m_PlayedTime[kind] : 0;
}

void CProfile::SetPlayedTime(int32_t kind, int32_t milliseconds)
{
    if (IsContentKind(kind))
        m_PlayedTime[kind] = milliseconds;
}

void CProfile::AddLastObjective(const std::string& tag, const std::string& graphic)
{
    // Entries are joined with "|" when saved and split at it when loaded, so neither part may
    // contain that character. Duplicates are kept.
    m_LastObjectives.push_back(tag + ":" + graphic);
}

void CProfile::RemoveLastObjective(const std::string& tag)
{
    for (auto it = m_LastObjectives.begin(); it != m_LastObjectives.end(); ++it)
    {
        if (it->find(tag) != std::string::npos)
        {
            // At most one entry is removed per call. The erase invalidates the iterator, so the
            // loop has to end here.
            m_LastObjectives.erase(it);
            return;
        }
    }
}

uint32_t CProfile::ComputeProfileHash() const
{
    // The set of fields and their order are part of the file format: changing either makes every
    // profile already saved fail its check. Volumes, cursor, difficulty, tutorial, notices and
    // objectives are left out, so a change to those in the file does not make it count as damaged.
    PackageFormat::CPackageHash hash(0);
    hash.Feed(m_PlayerName.data(), m_PlayerName.size());
    FeedInt(hash, m_SaveDataIndex);
    FeedInt(hash, m_Corrupted ? 1 : 0);
    FeedInt(hash, m_Progress[0]);
    FeedInt(hash, m_Progress[1]);
    FeedInt(hash, m_GameStarted[0] ? 1 : 0);
    FeedInt(hash, m_GameStarted[1] ? 1 : 0);
    FeedInt(hash, m_PlayedTime[0]);
    FeedInt(hash, m_PlayedTime[1]);
    FeedInt(hash, m_CEContentEnabled ? 1 : 0);
    FeedInt(hash, m_ExtrasEnabled ? 1 : 0);
    return hash.GetValue();
}

// Fills the fields from the text and returns whether the stored hash matches them. The fields are
// overwritten even when the answer is false, so a caller that goes on afterwards has to reset what
// it needs.
bool CProfile::LoadFromText(const std::string& text)
{
    std::shared_ptr<CXMLNodeEx> root = ParseDocument(text);
    if (!root)
        return false;
    const CProfileManager::CValues values(*root);
    const std::string fallback = CorruptedDataText();
    std::string name = values.ReadTextValue(kPlayerName, fallback);
    // A missing name is replaced before the hash is computed. A profile saved without a name
    // therefore fails the check whenever the localized replacement is not empty.
    m_PlayerName = CapUtf8(name.empty() ? fallback : name, kMaxPlayerNameBytes);
    // Copied before m_SoundVolume is overwritten, so that all three volumes fall back to the same
    // starting value.
    const float volume = m_SoundVolume;
    m_SoundVolume = values.ReadFloatValue(kSoundVolume, volume);
    m_MusicVolume = values.ReadFloatValue(kMusicVolume, volume);
    m_VoiceoversVolume = values.ReadFloatValue(kVoiceoversVolume, volume);
    m_CustomCursor = values.ReadBoolValue(kCustomCursor, true);
    m_Difficulty = values.ReadIntValue(kDifficulty, 0);
    m_SaveDataIndex = values.ReadIntValue(kSaveDataIndex, -1);
    // The default is true, so a file without this element counts as corrupted.
    m_Corrupted = values.ReadBoolValue(kCorrupted, true);
    // The hash is saved as a signed integer, and the cast back restores the same bits: 4294967294
    // is written as -2 and read as 4294967294 again.
    const uint32_t storedHash = static_cast<uint32_t>(values.ReadIntValue(kHash, 0));
    m_Progress[0] = values.ReadIntValue(kProgressSE, 0);
    m_Progress[1] = values.ReadIntValue(kProgressCE, 0);
    m_GameStarted[0] = values.ReadBoolValue(kGameStartedSE, false);
    m_GameStarted[1] = values.ReadBoolValue(kGameStartedCE, false);
    m_PlayedTime[0] = values.ReadIntValue(kPlayedTimeSE, 0);
    m_PlayedTime[1] = values.ReadIntValue(kPlayedTimeCE, 0);
    m_TutorialEnabled = values.ReadBoolValue(kTutorialEnabled, true);
    m_LeftHandedMode = values.ReadBoolValue(kLeftHandedMode, false);
    TV_LOG_INFO(2, "Player %s SE: %d CE %d", m_PlayerName.c_str(), m_Progress[0], m_Progress[1]);
    m_ExtrasEnabled = values.ReadBoolValue(kExtrasEnabled, false);
    m_CEContentEnabled = values.ReadBoolValue(kCEContentEnabled, false);
    m_CEContentNotifyShown = values.ReadBoolValue(kCEContentNotifyShown, false);
    m_ExtrasNotifyShown = values.ReadBoolValue(kExtrasNotifyShown, false);
    m_VoiceoversEnabled = values.ReadBoolValue(kVoiceoversEnabled, true);
    std::vector<std::string> pieces;
    SplitString(values.ReadTextValue(kLastObjectives, std::string()), pieces, "|", true,
                true);
    m_LastObjectives.clear();
    for (const std::string& piece : pieces)
        m_LastObjectives.push_back(piece);
    return storedHash == ComputeProfileHash();
}

bool CProfile::RecoverIdentity(const std::string& text)
{
    // Cleared first because a failed LoadFromText may have left values from the damaged file
    // behind.
    m_PlayerName.clear();
    m_SaveDataIndex = -1;
    std::shared_ptr<CXMLNodeEx> root = ParseDocument(text);
    if (!root)
        return false;
    // A value counts only when its element closes in the file: a file cut inside the name or the index
    // would otherwise read as another player's name or another player's saves.
    auto whole = [&text](const char* name) { return text.find(std::string("</") + name + ">") != std::string::npos; };
    if (whole(kPlayerName))
        m_PlayerName = CapUtf8(CProfileManager::ReadTextValue(*root, kPlayerName, std::string()), kMaxPlayerNameBytes);
    if (whole(kSaveDataIndex))
        m_SaveDataIndex = CProfileManager::ReadIntValue(*root, kSaveDataIndex, -1);
    // Only a recovered name counts as success. If just the index was found, LoadProfile goes on to
    // the backup, and that second call clears the index again.
    return !m_PlayerName.empty();
}

// Returns false only when neither file can be read. A slot with damaged files still returns true
// and is marked through m_FailedToLoad and m_Corrupted, so it stays visible as a player.
bool CProfile::LoadProfile(const std::string& mainPath, const std::string& backupPath,
                           const std::vector<int32_t>* saveIndexes)
{
    const float defaultVolume = m_SoundVolume;
    std::string mainText;
    std::string backupText;
    const bool mainExists = CProfileManager::ReadFileText(mainPath, mainText);
    const bool backupExists = CProfileManager::ReadFileText(backupPath, backupText);
    if (!mainExists && !backupExists)
        return false;
    m_LoadedMainPath = mainPath;
    m_LoadedBackupPath = backupPath;
    bool loaded = false;
    if (mainExists)
    {
        loaded = LoadFromText(mainText);
        if (!loaded)
        {
            // The damaged file is kept for inspection under another name; the next save writes a fresh
            // slot file from what the backup gives.
            CProfileManager::SetAside(mainPath);
        }
    }
    if (!loaded && backupExists)
    {
        // The failed attempt on the main file may have changed the volumes, and LoadFromText uses
        // the current sound volume as its default, so the starting value is put back before the
        // second try.
        m_SoundVolume = m_MusicVolume = m_VoiceoversVolume = defaultVolume;
        loaded = LoadFromText(backupText);
        if (!loaded)
            CProfileManager::SetAside(backupPath);
    }
    if (!loaded)
    {
        m_FailedToLoad = true;
        m_Corrupted = true;
        if (!RecoverIdentity(mainText))
            RecoverIdentity(backupText);
    }
    // Done last because it needs the save index, whichever file or recovery it came from.
    if (HasDamagedSaves(saveIndexes))
        m_Corrupted = true;
    if (m_Corrupted)
        TV_LOG_WARNING(1, "Corrupted profile! fileName:%s name:%s", mainPath.c_str(), m_PlayerName.c_str());
    return true;
}

std::string CProfile::SaveToText() const
{
    CProfileManager::CValuesText text;
    text.WriteTextValue(kPlayerName, m_PlayerName);
    text.WriteFloatValue(kSoundVolume, m_SoundVolume);
    text.WriteFloatValue(kMusicVolume, m_MusicVolume);
    text.WriteFloatValue(kVoiceoversVolume, m_VoiceoversVolume);
    text.WriteBoolValue(kCustomCursor, m_CustomCursor);
    text.WriteIntValue(kDifficulty, m_Difficulty);
    text.WriteIntValue(kSaveDataIndex, m_SaveDataIndex);
    text.WriteBoolValue(kCorrupted, m_Corrupted);
    text.WriteIntValue(kProgressSE, m_Progress[0]);
    text.WriteIntValue(kProgressCE, m_Progress[1]);
    text.WriteIntValue(kGameStartedSE, m_GameStarted[0] ? 1 : 0);
    text.WriteIntValue(kGameStartedCE, m_GameStarted[1] ? 1 : 0);
    text.WriteIntValue(kPlayedTimeSE, m_PlayedTime[0]);
    text.WriteIntValue(kPlayedTimeCE, m_PlayedTime[1]);
    text.WriteBoolValue(kTutorialEnabled, m_TutorialEnabled);
    text.WriteBoolValue(kLeftHandedMode, m_LeftHandedMode);
    text.WriteBoolValue(kExtrasEnabled, m_ExtrasEnabled);
    text.WriteBoolValue(kCEContentEnabled, m_CEContentEnabled);
    text.WriteBoolValue(kCEContentNotifyShown, m_CEContentNotifyShown);
    text.WriteBoolValue(kExtrasNotifyShown, m_ExtrasNotifyShown);
    text.WriteBoolValue(kVoiceoversEnabled, m_VoiceoversEnabled);
    std::string objectives;
    // Each entry is followed by the separator, the last one too, so two entries give "a:1|b:2|".
    for (const std::string& entry : m_LastObjectives)
        objectives += entry + "|";
    text.WriteTextValue(kLastObjectives, objectives);
    // Computed from the same fields that were just written. A new field belongs here and in
    // LoadFromText, and in ComputeProfileHash only if a changed value should count as damage.
    text.WriteIntValue(kHash, static_cast<int32_t>(ComputeProfileHash()));
    return text.Finish();
}

bool CProfile::SaveToFile(const std::string& fileName, const std::string& backupFileName,
                          const std::string& folder)
{
    // The names are simply appended, so folder has to end with its separator.
    const std::string mainPath = folder + fileName;
    const std::string backupPath = folder + backupFileName;
    const bool backups = m_pManager == nullptr || m_pManager->AreBackupsEnabled();
    std::string current;
    const bool currentRead = CProfileManager::ReadSavedFileText(mainPath, current);
    // The backup is the previous intact version: a slot file that does not read back intact (or belongs to
    // nobody) never replaces a good backup. A backup that holds these bytes already stays, and they need not
    // be read as a profile: that is every save after the first that changed nothing.
    if (backups && currentRead && !CProfileManager::FileHoldsText(backupPath, current))
    {
        // Read into a temporary profile without a manager, so this one keeps its values while the
        // old file is checked.
        CProfile check(nullptr, m_SoundVolume);
        if (check.LoadFromText(current) && !CProfileManager::WriteFileText(backupPath, current))
            TV_LOG_WARNING(1, "Failed to keep the backup of profile %s", mainPath.c_str());
    }
    const std::string text = SaveToText();
    // The write is skipped when the file already holds this text. If it fails, the backup step
    // above has already run, so an intact previous version has been offered to the backup first.
    if (!CProfileManager::HoldsText(mainPath, current, text) && !CProfileManager::WriteFileText(mainPath, text))
    {
        TV_LOG_ERROR(1, "Failed to save profile %s", mainPath.c_str());
        return false;
    }
    // Runs only after the main file is in place. With backups off a leftover one is removed; with
    // them on, a first save writes the same text to both files.
    if (!backups)
        CProfileManager::DeleteFile(backupPath);
    else if (!CProfileManager::FileExists(backupPath))
        CProfileManager::WriteFileText(backupPath, text);
    return true;
}

bool CProfile::HasDamagedSaves(const std::vector<int32_t>* saveIndexes) const
{
    // A profile without a manager has no folder to look in, and one without an index has no saves.
    if (m_pManager == nullptr || m_SaveDataIndex < 0)
        return false;
    // Each of the six names asked for was a path resolution and an open that failed for a player without
    // saves; a listing already tells which indexes have any file.
    if (saveIndexes && !std::binary_search(saveIndexes->begin(), saveIndexes->end(), m_SaveDataIndex))
        return false;
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    if (!fileSystem)
        return false;
    const std::string folder = m_pManager->GetProfileDirectory();
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        bool mainExists = false;
        // A kind is fine as soon as its main or backup package passes. It counts as damaged when
        // at least one of the two exists and neither passes; when both are absent there was simply
        // no save.
        if (fileSystem->CheckPackage(folder + GetSaveFileName(kind), mainExists))
            continue;
        bool backupExists = false;
        if (fileSystem->CheckPackage(folder + GetBackupSaveFileName(kind), backupExists))
            continue;
        if (mainExists || backupExists)
            return true;
    }
    return false;
}

void CProfile::RemoveStaleSaveFiles(const std::string& folder) const
{
    // A new player's index is one no save file uses; should one appear anyway it is somebody's progress,
    // moved out of the new player's way but never deleted.
    if (m_SaveDataIndex < 0)
        return;
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        for (const std::string& name : {GetSaveFileName(kind), GetBackupSaveFileName(kind)})
        {
            // File checks here work on real paths, so the extension has to be added, unlike the
            // package checks in HasDamagedSaves, which take the bare name.
            const std::string path = folder + name + kSavePackageExtension;
            if (CProfileManager::FileExists(path))
                CProfileManager::SetAside(path, "Stale save file %s was set aside as %s");
        }
    }
}
} // namespace Tovra
