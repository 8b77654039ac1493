#pragma once
// A timeline: its children are tracks, each animating one property of one object or firing actions at its
// keys. The scenario owns the clock: it moves its time forward or backward by the frame time while it plays,
// decides when the timeline has ended, loops, deletes itself and raises "OnEnd" or "OnLoop" (the trigger,
// then the action list). CScenarioEx keeps its tracks' keys as objects in binary saves; CFaderScenario is
// the scenario the project plays around a content switch.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Objects/TrackFrameState.h"

namespace Tovra
{
class CTrack;
struct SSavedStreamForm;
class CTriggerDef;

class CScenario : public CHierarchyObject
{
    TV_RTTI_CLASS(CScenario, CHierarchyObject)

public:
    static constexpr uint32_t kAutostartOnceBit = 0x40;
    static constexpr uint32_t kAutoLoopBit = 0x80;
    static constexpr uint32_t kAutostartBit = 0x100;
    static constexpr uint32_t kPlayingBit = 0x4000;
    static constexpr uint32_t kAutoDeleteBit = 0x80000;
    static constexpr uint32_t kForceTimeBit = 0x100000;
    static constexpr uint32_t kForwardBit = 0x200000;

    CScenario();
    ~CScenario() override;

    virtual void PlayFromEvent() { Play(); }
    virtual uint32_t GetTrackCount() const { return static_cast<uint32_t>(m_Tracks.size()); }
    virtual std::shared_ptr<CTrack> GetTrack(uint32_t index) const;
    virtual void Play();
    virtual void PlayBackward();
    virtual void PlayForward();
    virtual void ChangeDirection();
    virtual void SetDirection(bool forward);
    virtual float GetTimeIndicator() const { return m_TimeIndicator; }
    virtual void SetTimeIndicator(float seconds) { m_TimeIndicator = seconds; }
    virtual float GetTime() const { return m_Time; }
    virtual float GetDuration() const { return m_Duration; }
    virtual void SetAutoDelete(bool on) { SetBit(kAutoDeleteBit, on); }
    bool IsAutoDelete() const { return (m_BoolFields & kAutoDeleteBit) != 0; }
    virtual void ApplyTimeToTracks(float seconds);
    void Pause() { Pause(true); }
    virtual void Pause(bool pause);
    void Unpause() { Pause(false); }
    virtual void ResetActions();
    virtual void FakePlay();
    virtual float UpdateDuration();
    virtual void Rewind() { FastForward(); }
    virtual void SetTime(float seconds);
    virtual void Replay();
    virtual void Stop();
    virtual bool IsPlaying() const { return (m_BoolFields & kPlayingBit) != 0; }
    virtual bool IsPaused() const { return m_Paused; }
    virtual bool IsForward();
    // Scales every key time so the tracks end at the given duration. A scenario of duration 0 cannot be
    // scaled: it logs and keeps its keys.
    virtual void SetDuration(float seconds);
    virtual void SetForwardFlag(bool forward) { SetBit(kForwardBit, forward); }
    virtual bool IsLooped() const { return (m_BoolFields & kAutoLoopBit) != 0; }
    virtual std::shared_ptr<CScenario> CloneForTarget(const std::shared_ptr<CHierarchyObject>& parent,
                                                      const std::shared_ptr<CHierarchyObject>& target);
    // CloneForTarget in two steps, for several copies under one parent: the scenario saved once, and a copy
    // of its own from each load of the saved form. The form is empty when no copy can be made.
    std::shared_ptr<SSavedStreamForm> SaveForCloning(const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CScenario> CloneFromSaved(const std::shared_ptr<SSavedStreamForm>& saved,
                                              const std::shared_ptr<CHierarchyObject>& parent,
                                              const std::shared_ptr<CHierarchyObject>& target);
    virtual void ShiftKeys(float from, float delta);
    virtual void SetCheckHierarchyAnimating(bool check) { m_CheckHierarchyAnimating = check; }
    // While set, the hierarchy's fast-forward neither waits for the scenario nor ends it.
    void SetFastForwardExcluded(bool excluded) { m_FastForwardExcluded = excluded; }
    bool IsFastForwardExcluded() const { return m_FastForwardExcluded; }
    virtual bool StoresTrackData() const { return true; }

    // Returns the previous value.
    bool SetLoop(bool loop);
    bool GetRemainingTime(float& remaining);
    void ResetTime();
    void SetForcedTime(float seconds);
    // How long one pass lasts: "Forced scenario time" when it is forced, else the tracks' length.
    float GetPlaybackLength();

    // The trigger "OnEnd" other classes connect their functions to.
    static std::shared_ptr<CTriggerDef> GetOnEndTrigger();

    // A track's keys, target or place changed: the frame state is built afresh before the next frame.
    void InvalidateTrackFrames();
    // The track leaves (or dies): its slot is emptied and no longer names it.
    void ForgetTrackFrame(CTrack* track);

    void Update(float frameTime) override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;
    void EnterLocation() override;
    void OnLoad() override;
    void Destroy() override;
    void AddChild(CHierarchyObject* child) override;
    void RemChild(uint32_t index) override;
    std::vector<CHierarchyObject*> DetachAllChildren() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;

protected:
    void SetBit(uint32_t bit, bool on) { m_BoolFields = on ? (m_BoolFields | bit) : (m_BoolFields & ~bit); }
    float GetEndTime() const;
    // Raises "OnLoop" when looping, else "OnEnd": the trigger first, then the action list.
    void RaiseEnd(bool looped);
    // Asks the hierarchy to destroy the scenario; inside the hierarchy's update the destruction waits until
    // the walk is over.
    void DestroyThroughHierarchy();

    // The frame state of the float tracks: one slot per track that plays from it and their keys in one
    // arena, walked in one loop per frame. Built when stale (outside the loop), the arrays keep their
    // capacity, so frames and rebuilds of a scene of the same size allocate nothing.
    void RefreshTrackFrames();
    // The same when tracks, keys or stores changed since the last build; true when it built (or could not).
    bool RefreshStaleTrackFrames();
    // Unbinds every track and empties the arrays.
    void ReleaseTrackFrames();
    // Objects were created, destroyed or moved: each slot's target again, or a rebuild.
    void RecheckTrackTargets();
    void PlayTrackFrames(float frameTime);
    // The slots from `first` on, after the frame state went stale in the loop: each track runs its own frame.
    void PlayTrackFramesOneByOne(size_t first, float frameTime);

    std::vector<CTrack*> m_Tracks;
    std::vector<STrackFrameState> m_TrackFrames;
    std::vector<STrackFrameLink> m_TrackFrameLinks;
    std::vector<STrackFrameKey> m_TrackFrameKeys;
    uint32_t m_TrackFrameListStamp = 0;
    uint32_t m_TrackFrameStoreStamp = 0;
    bool m_TrackFramesStale = true;
    bool m_TrackFramesBound = false;
    // Building or walking the arrays: a rebuild now would pull them from under the walk.
    bool m_InTrackFrames = false;
    bool m_Paused = false;
    bool m_CheckHierarchyAnimating = false;
    bool m_FastForwardExcluded = false;
    float m_Time = 0.0f;
    float m_Duration = 0.0f;
    float m_TimeIndicator = 0.0f;
    float m_ForcedTime = 10.0f;
};

// A scenario whose tracks keep their keys as objects in binary saves.
class CScenarioEx : public CScenario
{
    TV_RTTI_CLASS(CScenarioEx, CScenario)

public:
    bool StoresTrackData() const override { return false; }
};

class CFaderScenario : public CScenario
{
    TV_RTTI_CLASS(CFaderScenario, CScenario)

public:
    // "Direction": 0 the fade-in after a switch, 1 the fade-out before it.
    int32_t GetFaderDirection() const { return m_Direction; }
    // "Type": 0 any location, 1 cut-scenes, 2 the main menu.
    int32_t GetFaderType() const { return m_Type; }
    void SetFader(int32_t direction, int32_t type)
    {
        m_Direction = direction;
        m_Type = type;
    }

    void OnLoad() override;
    void EnterLocation() override;
    void Destroy() override;

private:
    void RegisterWithProject();

    int32_t m_Direction = 0;
    int32_t m_Type = 0;
};
} // namespace Tovra
