#pragma once
// A node of a loaded sound script: the root (CSoundInstance), the containers that decide when and which of
// their children play, and the samples at the leaves. The sound manager keeps one loaded tree per sound as a
// template and plays copies of it; game code holds the copies it asked for to change their volume, pan or
// pitch, or to end them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class ISoundInstance;
class ISoundLow;
class IXMLNode;

class ISoundComponent
{
public:
    virtual ~ISoundComponent() = default;
    virtual uint32_t GetChildCount() const = 0;
    // Empty when the index is out of range.
    virtual std::shared_ptr<ISoundInstance> GetChild(uint32_t index) const = 0;
    // "CSoundContainer", "CRandomContainer", "CSequenceContainer", "CSample" or "CSoundInstance".
    virtual const char* GetTypeName() const = 0;
};

// Volumes are factors 0 to 100 on nodes and 0 to 1 on sample files, pans -1 to 1, pitches 0.5 to 2 where
// they reach a sound; times are seconds.
class ISoundInstance : public ISoundComponent
{
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Ends the node with the fade-outs of its sample files (their "ForcedEndTime").
    virtual void ForceEnd() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds) = 0;
    virtual void GatherFileNames(std::vector<std::string>& names) const = 0;
    virtual void SetForcedEndTime(float seconds) = 0;
    // One fade and one glide at most run at a time: a new one replaces the running one of its kind.
    virtual void FadeTo(float volume, float seconds) = 0;
    virtual void MovePan(float pan, float seconds) = 0;
    virtual int32_t GetWeight() const = 0;
    virtual void Update(float frameTime) = 0;
    // Update, then IsPlaying, in one call: a container asks both of every child each frame.
    virtual bool Advance(float frameTime)
    {
        Update(frameTime);
        return IsPlaying();
    }
    virtual void LoadData() = 0;
    virtual void UnloadData() = 0;
    // A copy of the tree; with share its sample files play the source's loaded audio data.
    virtual std::shared_ptr<ISoundInstance> Clone(bool share) const = 0;
    virtual bool Load(IXMLNode* element) = 0;
    virtual bool Save(IXMLNode* element) const = 0;
    virtual void SetVolumeFactor(float factor) = 0;
    virtual void SetPitchFactor(float factor) = 0;
    virtual void SetPanOffset(float offset) = 0;
    virtual void StopLooping() = 0;
    virtual void Pause(bool paused) = 0;
    virtual void SetFadeInTime(float seconds) = 0;
    virtual void SetFadeOutTime(float seconds) = 0;
    virtual void SetMasterFactor(float factor) = 0;
    virtual void SetAmbientFactor(float factor) = 0;
    virtual void SetPlayId(int16_t playId) = 0;
};
} // namespace Tovra
