#pragma once
// The inner nodes of a sound script: CContainerContent holds what every node shares (own volume, pan and
// pitch, the factors its parent hands down, the inherited fade times, weight, looping); CSoundContainer
// plays all its children together, CRandomContainer one of them chosen by weight, CSequenceContainer one
// after the other. A container times its work with a queue of actions (wait, play the children) and changes
// its own volume and pan over time with modifiers (fade, glide).

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/ISoundInstance.h"
#include "core/Source/Audio/SoundScript.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
class CSoundContainer;

class CContainerContent : public ISoundInstance
{
public:
    bool IsPlaying() const override { return m_Playing; }
    void SetForcedEndTime(float seconds) override;
    int32_t GetWeight() const override { return m_Weight; }
    void SetVolumeFactor(float factor) override;
    void SetPitchFactor(float factor) override;
    void SetPanOffset(float offset) override;
    void SetFadeInTime(float seconds) override;
    void SetFadeOutTime(float seconds) override;
    void SetAmbientFactor(float) override {}
    void SetPlayId(int16_t playId) override { m_PlayId = playId; }

    void SetDepth(int16_t depth) { m_Depth = depth; }
    int16_t GetDepth() const { return m_Depth; }
    // What the script's load may still take; set only while the node loads.
    void SetSampleFileBudget(SSampleFileBudget* budget) { m_Budget = budget; }
    int16_t GetPlayId() const { return m_PlayId; }
    float GetOwnVolume() const { return m_OwnVolume; }
    float GetOwnPan() const { return m_OwnPan; }
    float GetOwnPitch() const { return m_OwnPitch; }
    float GetVolumeFactor() const { return m_VolumeFactor; }
    float GetPanOffset() const { return m_PanOffset; }
    float GetPitchFactor() const { return m_PitchFactor; }
    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetForcedEndTime() const { return m_ForcedEndTime; }
    bool IsLooped() const { return m_Looped; }

    // The work log of the node (play id and depth in front).
    void LogD(const char* format, ...) const TV_PRINTF_FORMAT(2, 3);
    void LogE(const char* format, ...) const TV_PRINTF_FORMAT(2, 3);

protected:
    // "Pan", "Pitch", "Volume", "Weight", "Looped" and the three times, which the node owns when given.
    void ReadCommonAttributes(IXMLNode& element);
    // Every field but the playing flag and the play id.
    void CopyNodeState(const CContainerContent& source);

    float m_OwnPitch = 1.0f;
    float m_OwnPan = 0.0f;
    float m_OwnVolume = 1.0f;
    float m_PitchFactor = 1.0f;
    float m_PanOffset = 0.0f;
    float m_VolumeFactor = 1.0f;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    float m_ForcedEndTime = 2.0f;
    bool m_Looped = false;
    bool m_Playing = false;
    bool m_FadeInTimeOwned = false;
    bool m_FadeOutTimeOwned = false;
    bool m_ForcedEndTimeOwned = false;
    int32_t m_Weight = 1;
    int16_t m_Depth = 0;
    int16_t m_PlayId = -1;
    SSampleFileBudget* m_Budget = nullptr;
};

// One step of a container's work queue.
class CSoundAction
{
public:
    virtual ~CSoundAction() = default;
    // False once the step is over.
    virtual bool Update(float frameTime) = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsPlayAction() const { return false; }
};

class CSoundActionWait final : public CSoundAction
{
public:
    explicit CSoundActionWait(float seconds) : m_Remaining(seconds) {}
    bool Update(float frameTime) override;
    bool IsRunning() const override { return m_Remaining > 0.0f; }

private:
    float m_Remaining;
};

// Starts the container's children on its first update and runs while any of them plays.
class CSoundActionPlay final : public CSoundAction
{
public:
    explicit CSoundActionPlay(CSoundContainer* container) : m_Container(container) {}
    bool Update(float frameTime) override;
    bool IsRunning() const override { return m_Running; }
    bool IsPlayAction() const override { return true; }
    // What Update keeps of a frame once the action has started, for a container that updated the children
    // itself.
    void SetRunning(bool running) { m_Running = running; }
    bool IsStarted() const { return m_Started; }

private:
    CSoundContainer* m_Container;
    bool m_Started = false;
    bool m_Running = false;
};

// A change of the container's own volume (kind 0) or pan (kind 1) over time.
class CSoundModifier
{
public:
    static constexpr int32_t kFade = 0;
    static constexpr int32_t kMovePan = 1;

    CSoundModifier(CSoundContainer* container, float start, float target, float seconds)
        : m_Container(container), m_Remaining(seconds), m_Total(seconds), m_Target(target), m_Start(start)
    {
    }
    virtual ~CSoundModifier() = default;
    // False once the target is reached.
    bool Update(float frameTime);
    virtual int32_t GetKind() const = 0;

protected:
    virtual void Apply(float value) = 0;

    CSoundContainer* m_Container;
    float m_Remaining;
    float m_Total;
    float m_Target;
    float m_Start;
};

class CSoundModifierFade final : public CSoundModifier
{
public:
    using CSoundModifier::CSoundModifier;
    int32_t GetKind() const override { return kFade; }

private:
    void Apply(float value) override;
};

class CSoundModifierMovePan final : public CSoundModifier
{
public:
    using CSoundModifier::CSoundModifier;
    int32_t GetKind() const override { return kMovePan; }

private:
    void Apply(float value) override;
};

class CSoundContainer : public CContainerContent
{
public:
    uint32_t GetChildCount() const override { return static_cast<uint32_t>(m_Children.size()); }
    std::shared_ptr<ISoundInstance> GetChild(uint32_t index) const override;
    const char* GetTypeName() const override { return "CSoundContainer"; }

    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds) override;
    void GatherFileNames(std::vector<std::string>& names) const override;
    void SetForcedEndTime(float seconds) override;
    void FadeTo(float volume, float seconds) override;
    void MovePan(float pan, float seconds) override;
    void Update(float frameTime) override;
    // This class's own Update and playing flag, called directly: a subclass that overrides either overrides
    // this as well.
    bool Advance(float frameTime) override;
    void LoadData() override;
    void UnloadData() override;
    std::shared_ptr<ISoundInstance> Clone(bool share) const override;
    bool Load(IXMLNode* element) override;
    bool Save(IXMLNode* element) const override;
    void StopLooping() override;
    void Pause(bool paused) override;
    void SetFadeInTime(float seconds) override;
    void SetFadeOutTime(float seconds) override;
    void SetMasterFactor(float factor) override;
    void SetPlayId(int16_t playId) override;

    virtual void SetManagerPause(bool) {}
    virtual void OnActionsDone();
    // Starts the children, as the container's kind says.
    virtual void ExecutePlay();
    // Updates every child; true while at least one plays.
    virtual bool UpdateChildren(float frameTime);

    void AddChild(const std::shared_ptr<ISoundInstance>& child) { m_Children.push_back(child); }
    size_t GetActionCount() const { return m_Actions.size(); }
    size_t GetModifierCount() const { return m_Modifiers.size(); }
    float GetDelayMin() const { return m_DelayMin; }
    float GetDelayMax() const { return m_DelayMax; }
    float GetWaitAfterMin() const { return m_WaitAfterMin; }
    float GetWaitAfterMax() const { return m_WaitAfterMax; }

protected:
    virtual std::shared_ptr<CSoundContainer> NewNode() const { return std::make_shared<CSoundContainer>(); }
    void CloneInto(CSoundContainer& copy, bool share) const;
    // Empties the queue and queues the wait before, the play and the wait after.
    void QueuePass();
    float DrawWaitAfter() const;
    void QueueWait(float seconds);

    float m_DelayMin = 0.0f;
    float m_DelayMax = 0.0f;
    float m_WaitAfterMin = 0.0f;
    float m_WaitAfterMax = 0.0f;
    std::vector<std::shared_ptr<CSoundAction>> m_Actions;
    std::vector<std::shared_ptr<CSoundModifier>> m_Modifiers;
    std::vector<std::shared_ptr<ISoundInstance>> m_Children;
    // The queue's head once it is this container's play action and has started: a frame then updates the
    // children without reading the action first (one object less on the way down every frame, for every
    // playing node). Null again whenever the head is taken off or the queue emptied.
    CSoundActionPlay* m_StartedPlay = nullptr;
};

class CRandomContainer final : public CSoundContainer
{
public:
    const char* GetTypeName() const override { return "CRandomContainer"; }
    void ExecutePlay() override;

protected:
    std::shared_ptr<CSoundContainer> NewNode() const override { return std::make_shared<CRandomContainer>(); }
};

class CSequenceContainer final : public CSoundContainer
{
public:
    const char* GetTypeName() const override { return "CSequenceContainer"; }
    void Play() override;
    void ExecutePlay() override;

protected:
    std::shared_ptr<CSoundContainer> NewNode() const override
    {
        return std::make_shared<CSequenceContainer>();
    }

private:
    uint32_t m_NextChild = 0;
};
} // namespace Tovra
