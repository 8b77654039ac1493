#pragma once
// The leaves of a sound script: a CSample holds sample files, and a CSampleFile owns one engine sound and
// turns the tree's volume, pitch and pan, the master volumes and its fade times into calls on it (the
// fade-in at start, the fade-out before the end of the file, the fade-out of a sound ended early).

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundContainer.h"

namespace Tovra
{
class ISoundLow;

// Final: a sample's frame and its volume changes call each file's members, which then need no look into a
// table.
class CSampleFile final
{
public:
    CSampleFile();
    // A copy plays a new engine sound; with share it plays the source's loaded data.
    CSampleFile(const CSampleFile& source, bool share);
    virtual ~CSampleFile();
    CSampleFile& operator=(const CSampleFile&) = delete;

    virtual void Play();
    virtual void Stop();
    virtual bool IsPlaying() const { return m_Paused || m_Playing; }
    virtual void LoadData();
    virtual void UnloadData();
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);
    virtual void SetPan(float pan);
    virtual void SetLooped(bool looped);
    virtual void SetVolumeFactor(float factor);
    virtual void SetPitchFactor(float factor);
    virtual void SetPanOffset(float offset);
    virtual void SetFadeInTime(float seconds);
    virtual void SetFadeOutTime(float seconds);
    virtual void SetForcedEndTime(float seconds);
    virtual void SetMasterFactor(float factor);
    virtual bool Load(IXMLNode* element);
    virtual bool Save(IXMLNode* element) const;
    virtual void Update(float frameTime);
    virtual void Pause(bool paused);
    virtual void ForceEnd();
    virtual void FadeTo(float volume, float seconds);
    virtual float GetDuration() const { return m_Duration; }
    // Prefers a ".caf" file of the same base name when the file system has one.
    virtual void SetFileName(const std::string& name);
    virtual void GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds);
    virtual void GatherFileNames(std::vector<std::string>& names) const;
    // Asks the audio device for the engine sound; false without one.
    virtual bool CreateSound();

    const std::string& GetFileName() const { return m_FileName; }
    const std::shared_ptr<ISoundLow>& GetSound() const { return m_Sound; }
    bool IsFading() const { return m_Fading; }
    bool IsLooped() const { return m_Looped; }
    float GetOwnVolume() const { return m_OwnVolume; }
    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetForcedEndTime() const { return m_ForcedEndTime; }
    void SetDepth(int16_t depth) { m_Depth = depth; }
    void SetPlayId(int16_t playId) { m_PlayId = playId; }

private:
    void LogD(const std::string& message) const;
    void LogE(const std::string& message) const;
    // Starts a change of the volume towards the target; a time of zero or less reaches it at once.
    void StartFade(float from, float to, float seconds);
    void ApplyVolume(float volume);

    std::string m_FileName;
    float m_Duration = 0.0f;
    float m_OwnPitch = 1.0f;
    float m_OwnPan = 0.0f;
    float m_OwnVolume = 1.0f;
    float m_PitchFactor = 1.0f;
    float m_PanOffset = 0.0f;
    float m_VolumeFactor = 1.0f;
    float m_MasterFactor = 1.0f;
    std::shared_ptr<ISoundLow> m_Sound;
    bool m_Looped = false;
    bool m_Fading = false;
    bool m_Playing = false;
    float m_FadeStart = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeRemaining = 0.0f;
    float m_FadeTotal = 0.0f;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    float m_ForcedEndTime = 2.0f;
    bool m_FadeInTimeOwned = false;
    bool m_FadeOutTimeOwned = false;
    bool m_ForcedEndTimeOwned = false;
    bool m_Paused = false;
    int16_t m_Depth = 0;
    int16_t m_PlayId = 0;
};

class CSample final : public CContainerContent
{
public:
    uint32_t GetChildCount() const override { return 0; }
    std::shared_ptr<ISoundInstance> GetChild(uint32_t) const override { return nullptr; }
    const char* GetTypeName() const override { return "CSample"; }

    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    bool IsPlaying() const override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds) override;
    void GatherFileNames(std::vector<std::string>& names) const override;
    void SetForcedEndTime(float seconds) override;
    void SetFadeInTime(float seconds) override;
    void SetFadeOutTime(float seconds) override;
    void FadeTo(float volume, float seconds) override;
    void MovePan(float pan, float seconds) override;
    void Update(float frameTime) override;
    bool Advance(float frameTime) override;
    void LoadData() override;
    void UnloadData() override;
    std::shared_ptr<ISoundInstance> Clone(bool share) const override;
    bool Load(IXMLNode* element) override;
    bool Save(IXMLNode* element) const override;
    void StopLooping() override;
    void Pause(bool paused) override;
    void SetMasterFactor(float factor) override;
    void SetPlayId(int16_t playId) override;

    // Replaces the sample's files by one file of that name; false for an empty name.
    bool AddSampleFile(const std::string& name);
    const std::vector<std::shared_ptr<CSampleFile>>& GetSampleFiles() const { return m_Files; }

private:
    std::vector<std::shared_ptr<CSampleFile>> m_Files;
};
} // namespace Tovra
