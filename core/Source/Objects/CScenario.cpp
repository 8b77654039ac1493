/*
 * Plays a set of child tracks on a common clock and raises the scenario's start, end and loop
 * events. Play starts the tracks and prepares a compact array of frame slots for them; Update then
 * advances the slots in one loop, updates the remaining children, moves the clock and handles the
 * end. The slots, their links and the copied keys are parallel state that tracks point into, so it
 * must be unbound before it changes and rebuilt only outside a running frame. A fader scenario
 * adds registration with the hierarchy's project.
 */
#include "core/Source/Objects/CScenario.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CAction.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Objects/CTrackData.h"
#include "core/Source/Objects/TimelineMath.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScenario, 0)
TV_RTTI_IMPLEMENT(CScenarioEx, 0)
TV_RTTI_IMPLEMENT(CFaderScenario, 0)

namespace
{
// How many slots ahead the frame loop asks for a target's lines: enough to cover a miss to memory at a few
// nanoseconds per slot, few enough that the lines are still there when the slot comes.
constexpr size_t kTrackFramePrefetch = 8;
constexpr const char* kScenarioAlreadyPlaying = "Scenario is already playing: %s";
// Filled by RegisterMembers; until that has run, the lookups through these two give an empty
// pointer.
SFieldHandle s_ScenarioAutoLoopField;
std::weak_ptr<CTriggerDef> s_ScenarioOnEndTrigger;

// Every track by index, the count read again after each one: a track's events may change the list.
template <class Operation>
void ForEachTrack(const std::vector<CTrack*>& tracks, Operation&& operation)
{
    for (size_t i = 0; i < tracks.size(); ++i)
        operation(*tracks[i]);
}
} // namespace

CScenario::CScenario()
{
    // A new scenario runs forward, and an autostart switched on later is used up by the first
    // EnterLocation.
    m_BoolFields |= kAutostartOnceBit | kForwardBit;
}

CScenario::~CScenario()
{
    // Tracks may still point into the slot array, which goes away with this object.
    ReleaseTrackFrames();
}

// ---- Frame state of the float tracks ----------------------------------------------------------------------

void CScenario::InvalidateTrackFrames()
{
    // Marks the slots for a rebuild and makes the tracks stop using them, but frees nothing:
    // PlayTrackFrames may be holding raw pointers into the arrays while an event leads here. The
    // flag is set before the early return so that a change made while nothing is bound also
    // counts.
    m_TrackFramesStale = true;
    if (!m_TrackFramesBound)
        return;
    m_TrackFramesBound = false;
    for (const STrackFrameLink& link : m_TrackFrameLinks)
    {
        if (link.m_pTrack != nullptr)
            link.m_pTrack->UnbindFrameState();
    }
}

// Cuts one departing track out of the slots. Its link is set to null rather than erased, because
// erasing would shift the indices of the slots behind it; loops over the links therefore test for
// null. The slot number is compared with the link first, as it may belong to an earlier build.
void CScenario::ForgetTrackFrame(CTrack* track)
{
    InvalidateTrackFrames();
    const uint32_t slot = track->GetFrameSlot();
    if (slot < m_TrackFrameLinks.size() && m_TrackFrameLinks[slot].m_pTrack == track)
        m_TrackFrameLinks[slot].m_pTrack = nullptr;
    track->ReleaseFrameStateHost();
}

// Unlike InvalidateTrackFrames this also ends the tracks' tie to this host and empties the arrays.
// The links have to be walked before they are cleared, since they are the only record of which
// tracks were hosted.
void CScenario::ReleaseTrackFrames()
{
    InvalidateTrackFrames();
    for (const STrackFrameLink& link : m_TrackFrameLinks)
    {
        if (link.m_pTrack != nullptr)
            link.m_pTrack->ReleaseFrameStateHost();
    }
    m_TrackFrames.clear();
    m_TrackFrameLinks.clear();
    m_TrackFrameKeys.clear();
}

void CScenario::RefreshTrackFrames()
{
    // During a frame or a child walk the arrays must stay where they are, so a rebuild asked for
    // by an event is refused here and the stale flag is left as it was.
    if (m_InTrackFrames)
        return;
    ReleaseTrackFrames();
    m_InTrackFrames = true;
    // Both stamps are read before the tracks are asked for their state, so a change made during
    // the build shows up as a difference later instead of being missed.
    m_TrackFrameListStamp = GetChildListStamp();
    m_TrackFrameStoreStamp = CTrackData::GetEditStamp();
    // Frames and links must grow together, as slot i of one belongs to slot i of the other. Keys
    // of all tracks go into one shared array, where a slot finds its own through m_FirstKey.
    for (CTrack* track : m_Tracks)
        track->AppendFrameState(m_TrackFrames, m_TrackFrameLinks, m_TrackFrameKeys);
    // Bound once the array stopped growing: the tracks keep pointers into it.
    for (size_t i = 0; i < m_TrackFrames.size(); ++i)
        m_TrackFrameLinks[i].m_pTrack->BindFrameState(this, &m_TrackFrames[i], static_cast<uint32_t>(i));
    m_TrackFramesBound = true;
    m_TrackFramesStale = false;
    m_InTrackFrames = false;
}

bool CScenario::RefreshStaleTrackFrames()
{
    // The edit stamp belongs to CTrackData as a whole, so key edits are noticed even when the
    // scenario itself was not told. True means that a rebuild was asked for, not that it took
    // place; Update tests the stale flag again for that reason.
    if (!m_TrackFramesStale && m_TrackFrameStoreStamp == CTrackData::GetEditStamp())
        return false;
    RefreshTrackFrames();
    return true;
}

// Handles a changed object list without a full build: each track checks its slot's target again,
// and the first one that can't be kept leads to a rebuild of everything. The stamp is taken before
// the checks, so a change they cause is found in the next frame.
void CScenario::RecheckTrackTargets()
{
    const uint32_t stamp = GetChildListStamp();
    for (size_t n = 0; n < m_TrackFrames.size(); ++n)
    {
        STrackFrameLink& link = m_TrackFrameLinks[n];
        if (link.m_pTrack != nullptr && !link.m_pTrack->RecheckFrameTarget(m_TrackFrames[n], link))
        {
            RefreshTrackFrames();
            return;
        }
    }
    m_TrackFrameListStamp = stamp;
}

// Advances every slot by one frame. Update calls it only with fresh, non-empty slots. A slot takes
// one of three ways: inside its loaded segment it needs only the slot, on crossing a key it
// searches the copied keys, and in the remaining cases it calls the track itself. After each call
// that can run foreign code the loop checks whether its raw pointers still hold, and otherwise
// hands the rest to PlayTrackFramesOneByOne.
void CScenario::PlayTrackFrames(float frameTime)
{
    // Blocks rebuilds, so a Play called from an event can't reallocate the arrays behind the
    // pointers taken below.
    m_InTrackFrames = true;
    const STrackFrameKey* arena = m_TrackFrameKeys.data();
    const size_t slots = m_TrackFrames.size();
    STrackFrameState* frames = m_TrackFrames.data();
    const STrackFrameLink* links = m_TrackFrameLinks.data();
    // After a call out of the loop: it may have changed tracks, keys or objects (a later slot's target among
    // them), and the slots still ahead are then played one by one.
    const auto sceneChanged = [this]
    { return m_TrackFramesStale || m_TrackFrameListStamp != GetChildListStamp(); };
    for (size_t n = 0; n < slots; ++n)
    {
        // The targets are scene objects spread over the heap: their lines are asked for a few slots ahead,
        // so that the write (and the compare and the vtable read of a notified one) do not wait for memory.
        if (n + kTrackFramePrefetch < slots)
        {
            const STrackFrameState& ahead = frames[n + kTrackFramePrefetch];
            __builtin_prefetch(ahead.m_pTarget, 1);
            if (ahead.m_Notify)
                __builtin_prefetch(links[n + kTrackFramePrefetch].m_pTargetObject);
        }
        STrackFrameState& frame = frames[n];
        const float time = frame.m_Time + frameTime;
        float f = 0.0f;
        // Forward inside the segment copied into the slot: the common frame, which reads no key.
        if (time < frame.m_SegmentEnd)
        {
            f = TrackSegmentFractionInside(frame.m_SegmentEnd, frame.m_SegmentInverse, time);
        }
        else
        {
            // The segment test above does not look at m_Running, so a slot that stops must drop
            // its segment in order to arrive here.
            if (!frame.m_Running)
                continue;
            const uint32_t count = frame.m_KeyCount;
            // Before the first key, past the last one or backward: the track's own frame (through the slot).
            if (!frame.m_Forward || frame.m_KeyIndex < 0 ||
                static_cast<uint32_t>(frame.m_KeyIndex) + 1 >= count)
            {
                links[n].m_pTrack->Update(frameTime);
                if (sceneChanged())
                {
                    PlayTrackFramesOneByOne(n + 1, frameTime);
                    break;
                }
                continue;
            }
            const STrackFrameKey* keys = arena + frame.m_FirstKey;
            uint32_t i = static_cast<uint32_t>(frame.m_KeyIndex);
            // A long frame may pass several keys. With keys at 0, 1 and 3 and index 0, time 1.2
            // moves i to 1 and loads the segment from 1 to 3; time 3.1 moves i to 2, the last key,
            // and ends the track. A key at exactly the current time counts as reached.
            while (i + 1 < count && keys[i + 1].m_Time <= time)
                ++i;
            frame.m_KeyIndex = static_cast<int32_t>(i);
            if (i + 1 == count)
            {
                // The slot is completed before GoToLastKey, because that call can invalidate the
                // slots and this one must not be written afterwards.
                frame.m_Time = time;
                frame.m_Running = false;
                frame.DropSegment();
                links[n].m_pTrack->GoToLastKey();
                if (sceneChanged())
                {
                    PlayTrackFramesOneByOne(n + 1, frameTime);
                    break;
                }
                continue;
            }
            frame.LoadSegment(keys, i);
            f = TrackSegmentFraction(frame.m_SegmentEnd, frame.m_SegmentInverse, time);
            // A segment with a zero inverse is not left to the short way, so the next frame comes
            // through the key search again. The slot's two values are still read below and have to
            // survive the drop.
            if (frame.m_SegmentInverse == 0.0f)
                frame.DropSegment();
        }
        // Stored before interpolation, so the clock of the slot advances even if no value can be
        // computed.
        frame.m_Time = time;
        // At a fraction of zero the segment's first value is used as it is, without any blending.
        float value = frame.m_From;
        if (f != 0.0f)
        {
            if (frame.m_Mode == kBlendLinear)
            {
                value = TimelineDetail::Lerp(frame.m_From, frame.m_To, f);
            }
            else
            {
                // The segment's two values come from the slot; only a spline reads its outer keys.
                const STrackFrameKey* keys = arena + frame.m_FirstKey;
                const uint32_t i = static_cast<uint32_t>(frame.m_KeyIndex);
                const auto get = [&frame, keys, i](uint32_t j, float& out)
                {
                    out = j == i ? frame.m_From : j == i + 1 ? frame.m_To : keys[j].m_Value;
                    return true;
                };
                // When no value can be formed, the target keeps the one it has.
                if (!InterpolateKeyValues<float>(frame.m_Mode, frame.m_KeyCount, i, f, get, value))
                    continue;
            }
        }
        if (!frame.m_Notify)
        {
            // Nobody to tell: an equal value written again changes nothing.
            *frame.m_pTarget = value;
            continue;
        }
        // A notified target is told only about real changes: across two equal linear keys
        // OnPropertyChange is not called frame after frame.
        if (*frame.m_pTarget == value)
            continue;
        *frame.m_pTarget = value;
        links[n].m_pTargetObject->OnPropertyChange(links[n].m_pField);
        if (sceneChanged())
        {
            PlayTrackFramesOneByOne(n + 1, frameTime);
            break;
        }
    }
    m_InTrackFrames = false;
}

// Finishes a frame whose slots became unreliable. If slot 2 caused the change, slots from 3 on are
// played here, so that no track is updated twice or left out. The tracks are unbound first, so
// each uses its own state, and the slots stay stale until a later rebuild. An earlier track's
// event may have removed a later one, hence the checks before each Update.
void CScenario::PlayTrackFramesOneByOne(size_t first, float frameTime)
{
    InvalidateTrackFrames();
    // The array may be emptied meanwhile (the scenario destroyed), never rebuilt: its size is read each time.
    for (size_t n = first; n < m_TrackFrameLinks.size(); ++n)
    {
        CTrack* track = m_TrackFrameLinks[n].m_pTrack;
        if (track != nullptr && track->IsSelfAlive() && track->GetHierarchyPtr() != nullptr)
            track->Update(frameTime);
    }
}

std::shared_ptr<CTriggerDef> CScenario::GetOnEndTrigger()
{
    return s_ScenarioOnEndTrigger.lock();
}

std::shared_ptr<CTrack> CScenario::GetTrack(uint32_t index) const
{
    // An index past the end gives an empty pointer.
    if (index >= m_Tracks.size())
        return {};
    return m_Tracks[index]->GetSelfAs<CTrack>();
}

// Also switches the forced time on; from here on it replaces the tracks' length wherever the end
// is asked for.
void CScenario::SetForcedTime(float seconds)
{
    m_ForcedTime = seconds;
    SetBit(kForceTimeBit, true);
}

// Returns the state before the call, so a caller can restore it.
bool CScenario::SetLoop(bool loop)
{
    const bool previous = IsLooped();
    SetBit(kAutoLoopBit, loop);
    return previous;
}

bool CScenario::IsForward()
{
    // Looked up by the name given in RegisterMembers; with another name there, this would silently
    // fall back to the bit. The playback code below reads the bit directly.
    std::shared_ptr<IProperty> property = FindProperty("Forward direction", "");
    return property ? property->GetBool() : (m_BoolFields & kForwardBit) != 0;
}

// Takes the latest track end, so ends of 2, 5 and 3.5 seconds give 5, and no tracks give 0. The
// forced time plays no part here. The result is cached in m_Duration, which GetEndTime reads.
float CScenario::UpdateDuration()
{
    float duration = 0.0f;
    for (CTrack* track : m_Tracks)
    {
        const float end = track->GetEndTime();
        if (end > duration)
            duration = end;
    }
    m_Duration = duration;
    return m_Duration;
}

float CScenario::GetPlaybackLength()
{
    return (m_BoolFields & kForceTimeBit) != 0 ? m_ForcedTime : UpdateDuration();
}

// Uses the cached length, unlike GetPlaybackLength, and so is only as recent as the last
// UpdateDuration. Update relies on this to avoid asking every track in each frame.
float CScenario::GetEndTime() const
{
    return (m_BoolFields & kForceTimeBit) != 0 ? m_ForcedTime : m_Duration;
}

// Raises either the loop or the end event, never both, first as a trigger and then as actions. The
// names must match those in RegisterMembers.
void CScenario::RaiseEnd(bool looped)
{
    const char* event = looped ? "OnLoop" : "OnEnd";
    FireTrigger(event);
    FireActions(event);
}

void CScenario::DestroyThroughHierarchy()
{
    if (m_pHierarchy == nullptr)
        return;
    // Held until the call returns: the hierarchy may drop its own reference at once.
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    m_pHierarchy->DestroyObject(self);
}

// Moves the tracks only; the scenario's own m_Time stays where it was.
void CScenario::ApplyTimeToTracks(float seconds)
{
    ForEachTrack(m_Tracks, [seconds](CTrack& track) { track.SeekTo(seconds); });
}

// Starts from the beginning of the current direction. A running scenario is left alone with a
// warning, so Replay, OnLoad and the loop in Update clear the playing bit before they call this.
void CScenario::Play()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(1, kScenarioAlreadyPlaying, GetPath().c_str());
        return;
    }
    // Needed before the start time is chosen, as a backward run begins at this length.
    UpdateDuration();
    const bool forward = (m_BoolFields & kForwardBit) != 0;
    m_Time = forward ? 0.0f : m_Duration;
    SetBit(kPlayingBit, true);
    m_Paused = false;
    // Copied so that every track starts at the same time, even if an event of one of them changes
    // m_Time.
    const float time = m_Time;
    ForEachTrack(m_Tracks, [time, forward](CTrack& track) { track.Start(time, forward); });
    // Here rather than in the next frame: a first build allocates. Unchanged slots are kept with the state
    // the tracks' start wrote into them, so a looping scenario starts its next pass without a build.
    RefreshStaleTrackFrames();
    FireActions(forward ? "OnPlay" : "OnPlayBackward");
}

void CScenario::PlayForward()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(1, kScenarioAlreadyPlaying, GetPath().c_str());
        return;
    }
    // Set only after the playing test, so a refused call doesn't turn a scenario that is running
    // backward.
    SetBit(kForwardBit, true);
    Play();
}

void CScenario::PlayBackward()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(1, kScenarioAlreadyPlaying, GetPath().c_str());
        return;
    }
    UpdateDuration();
    SetBit(kForwardBit, false);
    // A forced time is also the starting point: with 2 seconds forced and tracks of 5, the run
    // goes from 2 down to 0. Play would start at the tracks' length instead, so the tracks are
    // started here.
    m_Time = (m_BoolFields & kForceTimeBit) != 0 ? m_ForcedTime : m_Duration;
    SetBit(kPlayingBit, true);
    m_Paused = false;
    const float time = m_Time;
    ForEachTrack(m_Tracks, [time](CTrack& track) { track.Start(time, false); });
    RefreshStaleTrackFrames();
    FireActions("OnPlayBackward");
}

void CScenario::Replay()
{
    if (!IsPlaying())
    {
        TV_LOG_WARNING(1, "Try to replay scenario which isn't playing: %s", GetPath().c_str());
        return;
    }
    // Play refuses a running scenario, so the bit has to go first. The interrupted pass raises no
    // end event, and a paused scenario runs again afterwards.
    SetBit(kPlayingBit, false);
    Play();
}

// Asking for the state already in force only warns and doesn't reach the tracks. The playing bit
// stays set during a pause; Update stops the clock by testing m_Paused.
void CScenario::Pause(bool pause)
{
    if (!IsPlaying())
    {
        TV_LOG_WARNING(1, "%s", "Can't pause scenario, because it isn't playing");
        return;
    }
    if (m_Paused && pause)
        TV_LOG_WARNING(1, "%s", "Scenario is already paused");
    else if (!m_Paused && !pause)
        TV_LOG_WARNING(1, "%s", "Scenario isn't paused");
    else
        ForEachTrack(m_Tracks, [pause](CTrack& track) { track.Pause(pause); });
    m_Paused = pause;
}

// A running scenario turns round on the spot: its tracks are started again from the current
// m_Time, not from either end. A stopped or paused one only passes the new direction to its
// tracks.
void CScenario::ChangeDirection()
{
    const bool forward = (m_BoolFields & kForwardBit) == 0;
    SetBit(kForwardBit, forward);
    if (IsPlaying() && !m_Paused)
    {
        const float time = m_Time;
        ForEachTrack(m_Tracks, [time, forward](CTrack& track) { track.Start(time, forward); });
        return;
    }
    ForEachTrack(m_Tracks, [forward](CTrack& track) { track.SetForward(forward); });
}

void CScenario::SetDirection(bool forward)
{
    if (forward != ((m_BoolFields & kForwardBit) != 0))
        ChangeDirection();
}

void CScenario::ResetActions()
{
    ForEachTrack(m_Tracks, [](CTrack& track) { track.ResetActions(); });
}

// Runs the start and finish actions without playing anything: tracks and clock are untouched, and
// unlike RaiseEnd it fires no trigger.
void CScenario::FakePlay()
{
    FireActions((m_BoolFields & kForwardBit) != 0 ? "OnPlay" : "OnPlayBackward");
    FireActions(IsLooped() ? "OnLoop" : "OnEnd");
}

// Keeps m_Time and raises no event; callers that finish a run raise the end themselves.
void CScenario::Stop()
{
    SetBit(kPlayingBit, false);
    ForEachTrack(m_Tracks, [](CTrack& track) { track.Pause(true); });
}

// Jumps to a time, and reaching the edge in the current direction counts as finishing. With an end
// of 4 seconds, a forward scenario set to 4 puts its tracks at the end, stops and raises its
// event, while a backward one set to 4 just moves there and finishes only at 0. The event comes
// even if the scenario wasn't playing. Negative times are treated as 0.
void CScenario::SetTime(float seconds)
{
    if (seconds < 0.0f)
        seconds = 0.0f;
    float end = m_ForcedTime;
    if ((m_BoolFields & kForceTimeBit) == 0)
        end = UpdateDuration();
    const bool forward = (m_BoolFields & kForwardBit) != 0;
    const bool inside = forward ? seconds < end : seconds > 0.0f;
    if (inside)
    {
        m_Time = seconds;
        ForEachTrack(m_Tracks, [seconds](CTrack& track) { track.SetTime(seconds); });
        return;
    }
    m_Time = forward ? end : 0.0f;
    const float edge = m_Time;
    ForEachTrack(m_Tracks, [edge](CTrack& track) { track.JumpToEnd(edge); });
    SetBit(kPlayingBit, false);
    RaiseEnd(IsLooped());
}

void CScenario::SetDuration(float seconds)
{
    // The real length of the tracks is scaled, whether or not a forced time is set. Zero is
    // refused because it would be divided by.
    const float current = UpdateDuration();
    if (current <= 0.0f)
    {
        TV_LOG_WARNING(1, "Can't set the duration of scenario %s: it has no length to scale", GetPath().c_str());
        return;
    }
    // Going from 4 to 6 seconds gives a factor of 1.5, which moves a key at 2 to 3. Only keys are
    // moved, not the tracks' actions.
    const float factor = seconds / current;
    ForEachTrack(m_Tracks,
                 [factor](CTrack& track)
                 {
                     track.BeginKeyEdit();
                     for (uint32_t i = 0; i < track.GetKeyCount(); ++i)
                     {
                         float time = 0.0f;
                         if (track.GetKeyTime(i, time))
                             track.SetKeyTime(i, time * factor);
                     }
                     track.EndKeyEdit();
                 });
    // Brings the cached length in line with the moved keys.
    UpdateDuration();
}

// Moves what lies behind the given time in every track, keys as well as actions. Both loops begin
// one past the index found, so the entry found at that time stays in place. Times are held at 0 or
// above: a key at 1 shifted by -1.5 lands on 0.
void CScenario::ShiftKeys(float from, float delta)
{
    ForEachTrack(m_Tracks,
                 [from, delta](CTrack& track)
                 {
                     track.BeginKeyEdit();
                     for (int32_t i = track.FindKeyIndex(from) + 1; i < static_cast<int32_t>(track.GetKeyCount()); ++i)
                     {
                         float time = 0.0f;
                         if (track.GetKeyTime(static_cast<uint32_t>(i), time))
                             track.SetKeyTime(static_cast<uint32_t>(i), std::max(0.0f, time + delta));
                     }
                     track.EndKeyEdit();
                     for (int32_t i = track.GetActionIndexAt(from) + 1; i < static_cast<int32_t>(track.GetActionCount());
                          ++i)
                     {
                         if (std::shared_ptr<CAction> action = track.GetAction(static_cast<uint32_t>(i)))
                             action->SetTimeOffset(std::max(0.0f, action->GetTimeOffset() + delta));
                     }
                 });
    UpdateDuration();
}

std::shared_ptr<CScenario> CScenario::CloneForTarget(const std::shared_ptr<CHierarchyObject>& parent,
                                                     const std::shared_ptr<CHierarchyObject>& target)
{
    return CloneFromSaved(SaveForCloning(parent), parent, target);
}

std::shared_ptr<SSavedStreamForm> CScenario::SaveForCloning(const std::shared_ptr<CHierarchyObject>& parent)
{
    if (m_pHierarchy == nullptr)
        return {};
    // The binary form: a scenario loaded from a packed game holds its tracks' keys only in their key stores,
    // which a copy through the text form leaves behind (the copy would end at once, showing nothing).
    return m_pHierarchy->SaveForStreamCopies(GetSelfAs<CHierarchyObject>(), parent);
}

// The saved form is only read, so one SaveForCloning can serve several copies. Without a hierarchy
// or a saved form the result is empty.
std::shared_ptr<CScenario> CScenario::CloneFromSaved(const std::shared_ptr<SSavedStreamForm>& saved,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     const std::shared_ptr<CHierarchyObject>& target)
{
    if (m_pHierarchy == nullptr || !saved)
        return {};
    std::shared_ptr<CScenario> clone =
        DynamicCast<CScenario>(m_pHierarchy->CloneFromStreamCopies(*saved, parent));
    // Only tracks that are direct children of the copy are pointed at the target; with no target
    // they keep the one they were saved with.
    if (clone && target)
    {
        for (CHierarchyObject* child : clone->GetChildren())
        {
            if (CTrack* track = dynamic_cast<CTrack*>(child))
                track->SetTarget(target->GetGuid());
        }
    }
    return clone;
}

// Returns clock and tracks to the start of the current direction, 0 or the end, and lets the
// tracks' actions fire anew. The playing state is unchanged and no event is raised.
void CScenario::ResetTime()
{
    if ((m_BoolFields & kForwardBit) != 0)
        m_Time = 0.0f;
    else
        m_Time = GetEndTime();
    const float time = m_Time;
    ForEachTrack(m_Tracks,
                 [time](CTrack& track)
                 {
                     track.SetTimeDirect(time);
                     track.ResetActions();
                 });
}

// False means there is nothing to wait for, and the output is then left untouched; a looped
// scenario has no end and always gives false. At 2 of 5 seconds a forward run has 3 left and a
// backward run 2. A paused scenario still counts as playing.
bool CScenario::GetRemainingTime(float& remaining)
{
    if (IsLooped())
        return false;
    // Only a fast-forward that plays the whole scene (flag bit 0) counts a scene-checked scenario: a plain
    // step (flags 8) leaves it playing.
    if (m_CheckHierarchyAnimating && (m_pHierarchy == nullptr || (m_pHierarchy->GetFastForwardFlags() & 1u) == 0))
        return false;
    if (!IsPlaying())
        return false;
    const float end = (m_BoolFields & kForceTimeBit) != 0 ? m_ForcedTime : UpdateDuration();
    remaining = (m_BoolFields & kForwardBit) != 0 ? end - m_Time : m_Time;
    return true;
}

bool CScenario::IsAnimating(float& remaining)
{
    return !m_FastForwardExcluded && GetRemainingTime(remaining);
}

namespace
{
// What the child walk needs, passed through its untyped context because the callback captures
// nothing.
struct SScenarioWalk
{
    const CScenario* m_pScenario;
    float m_FrameTime;
};
} // namespace

// Plays the slots, then the other children, and only then moves the scenario's own clock, so the
// tracks have had this frame's time before an end is raised. Children are updated even while the
// scenario is stopped or paused.
void CScenario::Update(float frameTime)
{
    if (!m_Tracks.empty())
    {
        // A rebuild collects the targets anew, so the recheck is needed only when the slots were
        // kept and the object list changed.
        if (!RefreshStaleTrackFrames() && m_TrackFrameListStamp != GetChildListStamp())
            RecheckTrackTargets();
        // The slots can still be stale here, since a rebuild is refused while another frame of
        // this scenario is under way.
        if (!m_TrackFramesStale && !m_TrackFrames.empty())
            PlayTrackFrames(frameTime);
    }
    // The other children, unless the slots were all of them.
    if (m_TrackFramesStale || m_TrackFrames.size() != GetChildCount())
    {
        SScenarioWalk walk{this, frameTime};
        // A rebuild waits for the next frame: bound in the middle of the walk, the tracks still ahead of it
        // would be skipped as played.
        const bool outer = m_InTrackFrames;
        m_InTrackFrames = true;
        WalkChildrenForUpdate(
            [](CHierarchyObject& child, void* context)
            {
                const SScenarioWalk& w = *static_cast<const SScenarioWalk*>(context);
                // A hosted track has had its turn, through its slot or one by one, even if the
                // slots have been unbound since. Updating it here would advance it twice.
                const CTrack* track = dynamic_cast<const CTrack*>(&child);
                if (track == nullptr || track->GetFrameStateHost() != w.m_pScenario)
                    child.Update(w.m_FrameTime);
            },
            &walk);
        // Restored rather than cleared, because this Update may itself have been called from
        // within a running frame.
        m_InTrackFrames = outer;
    }
    if (!IsPlaying() || m_Paused)
        return;
    const bool forward = (m_BoolFields & kForwardBit) != 0;
    m_Time = forward ? m_Time + frameTime : m_Time - frameTime;
    // Forward the end must be passed, backward it is enough to reach 0: with an end of 2 seconds,
    // a forward time of exactly 2 plays on for another frame.
    const bool ended = forward ? m_Time > GetEndTime() : m_Time <= 0.0f;
    if (!ended)
        return;
    // The events below may drop the last outside reference, and members are still used after them.
    std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    // Remembered because actions run by Play may change the loop flag before the event is chosen.
    const bool looped = IsLooped();
    Stop();
    // Auto delete wins over looping: the scenario raises OnEnd and goes, with no further pass.
    if ((m_BoolFields & kAutoDeleteBit) != 0)
    {
        RaiseEnd(false);
        DestroyThroughHierarchy();
        return;
    }
    // The next pass starts before OnLoop is raised, so a handler finds the scenario playing. It
    // starts from its edge again; time beyond the end is not carried over.
    if (IsLooped())
        Play();
    RaiseEnd(looped);
}

void CScenario::FastForward()
{
    float remaining = 0.0f;
    // Looped scenarios are turned away here too, as GetRemainingTime gives false for them, which
    // is why the event below can always be OnEnd.
    if (m_FastForwardExcluded || !GetRemainingTime(remaining))
        return;
    std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    float target = m_ForcedTime;
    // The mode tells the tracks how to finish: 2 for a forced time in either direction, otherwise
    // 1 forward and 0 backward.
    int32_t mode = 2;
    if ((m_BoolFields & kForceTimeBit) == 0)
    {
        target = UpdateDuration();
        mode = (m_BoolFields & kForwardBit) != 0 ? 1 : 0;
    }
    ForEachTrack(m_Tracks, [target, mode](CTrack& track) { track.FinishPlayback(target, mode); });
    // Cleared before the event, so that a handler can start the scenario again.
    SetBit(kPlayingBit, false);
    RaiseEnd(false);
    if ((m_BoolFields & kAutoDeleteBit) != 0)
        DestroyThroughHierarchy();
}

void CScenario::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    if ((m_BoolFields & kAutostartBit) == 0)
        return;
    Play();
    // Only the autostart flag is cleared, so entering the location again doesn't start the
    // scenario, though Play still works.
    if ((m_BoolFields & kAutostartOnceBit) != 0)
        SetBit(kAutostartBit, false);
}

void CScenario::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (!IsPlaying())
        return;
    // A scenario saved while playing starts again from its beginning.
    SetBit(kPlayingBit, false);
    // With the loaded bit still set, Play would only warn and return.
    Play();
}

void CScenario::Destroy()
{
    // Must come before the base class lets go of the children, because their tracks are reached
    // through raw pointers.
    ReleaseTrackFrames();
    m_Tracks.clear();
    CHierarchyObject::Destroy();
}

// m_Tracks holds raw pointers to those children that are tracks, in the order they were added; the
// removal methods below must keep it in step. Slots are rebuilt later, not for each child added.
void CScenario::AddChild(CHierarchyObject* child)
{
    if (CTrack* track = dynamic_cast<CTrack*>(child))
    {
        m_Tracks.push_back(track);
        InvalidateTrackFrames();
    }
    CHierarchyObject::AddChild(child);
}

void CScenario::RemChild(uint32_t index)
{
    if (index < GetChildCount())
    {
        // Fetched while the index is still valid; the base call at the end takes the child out. An
        // index out of range goes to the base class unchanged.
        CHierarchyObject* child = GetChildPtr(index);
        m_Tracks.erase(std::remove(m_Tracks.begin(), m_Tracks.end(), child), m_Tracks.end());
        InvalidateTrackFrames();
        // Invalidating leaves the host set, so a track that had a slot here still has to be
        // released from it before it leaves.
        if (CTrack* track = dynamic_cast<CTrack*>(child); track != nullptr && track->GetFrameStateHost() == this)
            ForgetTrackFrame(track);
    }
    CHierarchyObject::RemChild(index);
}

std::vector<CHierarchyObject*> CScenario::DetachAllChildren()
{
    m_Tracks.clear();
    InvalidateTrackFrames();
    // Has to run before the base call, while the children can still be listed.
    for (CHierarchyObject* child : GetChildren())
    {
        if (CTrack* track = dynamic_cast<CTrack*>(child); track != nullptr && track->GetFrameStateHost() == this)
            ForgetTrackFrame(track);
    }
    return CHierarchyObject::DetachAllChildren();
}

std::shared_ptr<CClassField> CScenario::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                        bool& wholeValue)
{
    // Data that names the field this way is led to "Auto loop". The spelling is part of the match
    // and must stay as it is.
    if (groupPath.empty() && name == "Auo loop")
    {
        wholeValue = true;
        return s_ScenarioAutoLoopField.m_Field.lock();
    }
    return CHierarchyObject::FindLegacyField(name, groupPath, wholeValue);
}

// Publishes fields, functions and triggers by name. Several names are also used as plain strings
// above, in FireActions, RaiseEnd and IsForward, so a renamed entry must be changed there too. The
// flag fields all share m_BoolFields, each with its own bit.
bool CScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time indicator", &CScenario::m_TimeIndicator)) |
        FieldDescription("Indicates time offset, at which new actions or keys will be added.");
    type->AddField(CreateField("", "Forced scenario time", &CScenario::m_ForcedTime)) |
        FieldDescription("Duration used instead of the tracks' length while \"Force scenario time\" is set. It "
                         "affects the events only, not the speed.");
    type->AddField(CreateFlagField("", "Auto delete", &CScenario::m_BoolFields, kAutoDeleteBit)) |
        FieldDescription("Select to delete the scenario when its playback has finished.");
    s_ScenarioAutoLoopField.Set(type->AddField(CreateFlagField("", "Auto loop", &CScenario::m_BoolFields, kAutoLoopBit)) |
                                FieldDescription("Select to play the scenario in a loop."));
    type->AddField(CreateFlagField("", "Force scenario time", &CScenario::m_BoolFields, kForceTimeBit)) |
        FieldDescription("Select to use \"Forced scenario time\" instead of the duration the tracks give.");
    type->AddField(CreateFlagField("", "Forward direction", &CScenario::m_BoolFields, kForwardBit)) |
        FieldDescription("Select to play from the beginning to the end; clear to play backwards.");
    type->AddField(CreateFlagField("", "Autostart", &CScenario::m_BoolFields, kAutostartBit)) |
        FieldDescription("Select to play the scenario when the location is entered.");
    type->AddField(CreateFlagField("", "Autostart Once", &CScenario::m_BoolFields, kAutostartOnceBit)) |
        FieldDescription("Select to clear autostart flag after first invoke.");
    type->AddField(CreateFlagField("", "Playing", &CScenario::m_BoolFields, kPlayingBit)) | FieldFlags(0x1);
    for (const char* name : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    // The casts pick the overload without arguments.
    type->AddFunction(CreateFunction("Play", static_cast<void (CScenario::*)()>(&CScenario::Play)));
    type->AddFunction(CreateFunction("PlayBackward", &CScenario::PlayBackward));
    type->AddFunction(CreateFunction("PlayForward", &CScenario::PlayForward));
    type->AddFunction(CreateFunction("ChangeDirection", &CScenario::ChangeDirection));
    type->AddFunction(CreateFunction("Pause", static_cast<void (CScenario::*)()>(&CScenario::Pause)));
    type->AddFunction(CreateFunction("Unpause", &CScenario::Unpause));
    type->AddFunction(CreateFunction("Rewind", &CScenario::Rewind));
    type->AddFunction(CreateFunction("Stop", &CScenario::Stop));
    type->AddFunction(CreateFunction("Replay", &CScenario::Replay));
    // Only the end and the loop exist as triggers; the two start events reach actions alone.
    s_ScenarioOnEndTrigger = type->AddTrigger(CreateTrigger<>("OnEnd"));
    type->AddTrigger(CreateTrigger<>("OnLoop"));
    return true;
}

// Adds no members of its own.
bool CScenarioEx::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// ---- CFaderScenario ------------------------------------------------------------------------------------

void CFaderScenario::RegisterWithProject()
{
    // Without a hierarchy or a project the fader simply stays unregistered.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (std::shared_ptr<IHierarchyProject> project = hierarchy ? hierarchy->GetProject() : nullptr)
        project->RegisterFader(GetSelfAs<CFaderScenario>());
}

void CFaderScenario::OnLoad()
{
    CScenario::OnLoad();
    RegisterWithProject();
}

void CFaderScenario::EnterLocation()
{
    CScenario::EnterLocation();
    // Only faders with a nonzero type register again when a location is entered; type 0 relies on
    // OnLoad.
    if (m_Type != 0)
        RegisterWithProject();
}

void CFaderScenario::Destroy()
{
    // The project is reached through the hierarchy, so the fader is unregistered before the base
    // class tears the object down.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (std::shared_ptr<IHierarchyProject> project = hierarchy ? hierarchy->GetProject() : nullptr)
        project->UnregisterFader(GetSelfAs<CFaderScenario>());
    CScenario::Destroy();
}

bool CFaderScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Direction", &CFaderScenario::m_Direction)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Type", &CFaderScenario::m_Type)) | FieldFlags(0x40);
    return true;
}
} // namespace Tovra
