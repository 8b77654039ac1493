#pragma once
// What a frame of a playing float track reads and writes, kept by its scenario in one array for all of its
// float tracks (with the keys in one arena beside it), so that a frame of thousands of tracks walks
// contiguous arrays instead of each track object, its key lists and its target. While a track has a slot,
// the slot holds its time, key index and running state; the track reads and writes them there.

#include <cstdint>
#include <limits>

namespace Tovra
{
class CClassField;
class CRttiClass;
class CTrack;

struct STrackFrameKey
{
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    // TrackSegmentInverse of the segment this key starts (0 for the last key).
    float m_Inverse = 0.0f;
    int32_t m_Mode = 0;
};

// What the loop reads of every slot; what it needs only now and then lives in the parallel STrackFrameLink.
// Between two keys the loop reads nothing but the slot and writes the target: the segment it blends is
// copied into the slot when the key index moves onto it.
struct alignas(16) STrackFrameState
{
    float m_Time = 0.0f;
    // The segment from key m_KeyIndex to the next one: the later key's time, the segment's
    // TrackSegmentInverse, both keys' values and the earlier key's mode. While the end is above the time, the
    // slot runs forward inside that segment; an end at minus infinity sends the loop down its slow path,
    // which copies the segment again. Whoever but the loop changes the key index, the running state or the
    // direction drops the copy first (the track through its references to the slot).
    float m_SegmentEnd = -std::numeric_limits<float>::infinity();
    float m_SegmentInverse = 0.0f;
    float m_From = 0.0f;
    float m_To = 0.0f;
    int32_t m_Mode = 0;
    int32_t m_KeyIndex = -1;
    // The track's keys in the scenario's arena, sorted by time.
    uint32_t m_FirstKey = 0;
    uint32_t m_KeyCount = 0;
    bool m_Running = false;
    bool m_Forward = true;
    // The target's class reacts to changes (overrides OnPropertyChange). Without that, the loop writes the
    // value blind: no compare with the current one, no call, neither of them touching the target's lines.
    bool m_Notify = true;
    // The float member written.
    float* m_pTarget = nullptr;

    // Copies the segment that starts at key i of the slot's keys (i below the last key). A segment without
    // length is never kept (the loop drops it after the frame that found it), so a kept one has an inside.
    void LoadSegment(const STrackFrameKey* keys, uint32_t i)
    {
        m_SegmentEnd = keys[i + 1].m_Time;
        m_SegmentInverse = keys[i].m_Inverse;
        m_From = keys[i].m_Value;
        m_To = keys[i + 1].m_Value;
        m_Mode = keys[i].m_Mode;
    }
    void DropSegment() { m_SegmentEnd = -std::numeric_limits<float>::infinity(); }
};
static_assert(sizeof(STrackFrameState) == 48, "four slots to three cache lines");

// The slot's track and what a change notification needs, read when a value changed for a reacting target or
// when the slot hands its frame to the track.
struct STrackFrameLink
{
    CRttiClass* m_pTargetObject = nullptr;
    const CClassField* m_pField = nullptr;
    // Null once the track left the scenario or died.
    CTrack* m_pTrack = nullptr;
};

// Whether the object's class (or a base between it and CRttiClass) overrides OnPropertyChange; the empty
// base version need not be called. True whenever it cannot be told.
bool ReactsToPropertyChange(const CRttiClass& object);

// The reciprocal of the length of the key segment [t0, t1], kept beside each key so that no frame divides; 0
// for an empty or reversed segment, and for one so short that its reciprocal would not be finite.
inline float TrackSegmentInverse(float t0, float t1)
{
    const float d = t1 - t0;
    return d >= std::numeric_limits<float>::min() ? 1.0f / d : 0.0f;
}

// How far the time lies into the key segment that ends at t1 and has that reciprocal length (not 0): 0 at
// its start (never below), 1 at its end. The track's own frame, its scenario's loop and the key evaluation
// all use this one form, so they give the same values.
inline float TrackSegmentFractionInside(float t1, float inverse, float time)
{
    const float f = 1.0f - (t1 - time) * inverse;
    return f < 0.0f ? 0.0f : f;
}

// The same for any segment. One without length has no inside: its first key holds (the key search of a
// playing track passes such a segment; an evaluation before keys that share the first time lands on it).
inline float TrackSegmentFraction(float t1, float inverse, float time)
{
    return inverse == 0.0f ? 0.0f : TrackSegmentFractionInside(t1, inverse, time);
}
} // namespace Tovra
