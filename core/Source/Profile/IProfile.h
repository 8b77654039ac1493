#pragma once
// One player as the dialogs, conditions, actions, the game content and the saved game see it.

#include <cstdint>
#include <string>

namespace Tovra
{
class IProfile
{
public:
    virtual ~IProfile() = default;

    virtual std::string GetPlayerName() const = 0;
    virtual float GetSoundVolume() const = 0;
    virtual float GetMusicVolume() const = 0;
    virtual float GetVoiceoversVolume() const = 0;
    virtual bool IsCustomCursorEnabled() const = 0;
    virtual int32_t GetDifficulty() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetVoiceoversVolume(float volume) = 0;
    virtual void SetCustomCursorEnabled(bool enabled) = 0;
    virtual void SetDifficulty(int32_t difficulty) = 0;
    virtual std::string GetSaveFileName(int32_t kind) const = 0;
    virtual std::string GetBackupSaveFileName(int32_t kind) const = 0;
    virtual bool IsCorrupted() const = 0;
    virtual int32_t GetProgress(int32_t kind) const = 0;
    virtual int32_t PushProgress(int32_t kind) = 0;
    virtual void SetGameStarted(int32_t kind) = 0;
    virtual void ClearGameStarted(int32_t kind) = 0;
    virtual bool IsGameStarted(int32_t kind) const = 0;
    virtual bool IsCEContentEnabled() const = 0;
    virtual bool IsExtrasEnabled() const = 0;
    virtual void EnableCEContent() = 0;
    virtual void EnableExtras() = 0;
    virtual bool IsCEContentNotifyShown() const = 0;
    virtual void SetCEContentNotifyShown() = 0;
    virtual bool IsExtrasNotifyShown() const = 0;
    virtual void SetExtrasNotifyShown() = 0;
    virtual void SetVoiceoversEnabled(bool enabled) = 0;
    virtual bool IsVoiceoversEnabled() const = 0;
    virtual void SetTutorialEnabled(bool enabled) = 0;
    virtual bool IsTutorialEnabled() const = 0;
    virtual void SetLeftHandedMode(bool enabled) = 0;
    virtual bool IsLeftHandedMode() const = 0;
    virtual int32_t GetPlayedTime(int32_t kind) const = 0;
    virtual void SetPlayedTime(int32_t kind, int32_t milliseconds) = 0;
    // The diary passes an objective that takes part in the live tile as its tag (its description, or its
    // title when the description is empty) and its live-tile graphic.
    virtual void AddLastObjective(const std::string& tag, const std::string& graphic) = 0;
    virtual void RemoveLastObjective(const std::string& tag) = 0;
};
} // namespace Tovra
