#pragma once
// What a frame of a playing float track reads and writes, kept by its scenario in one array for all of its
// float tracks (with the keys in one arena beside it), so that a frame of thousands of tracks walks two
// contiguous arrays instead of each track object, its key lists and its target. While a track has a slot,
// the slot holds its time, key index and running state; the track reads and writes them there.

#include <cstdint>

namespace Tovra
{
class CClassField;
class CRttiClass;
class CTrack;

struct STrackFrameKey
{
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    int32_t m_Mode = 0;
};

struct STrackFrameState
{
    float m_Time = 0.0f;
    int32_t m_KeyIndex = -1;
    // The track's keys in the scenario's arena, sorted by time.
    uint32_t m_FirstKey = 0;
    uint32_t m_KeyCount = 0;
    // The float member written, and what its change notification needs.
    float* m_pTarget = nullptr;
    CRttiClass* m_pTargetObject = nullptr;
    const CClassField* m_pField = nullptr;
    // Null once the track left the scenario or died.
    CTrack* m_pTrack = nullptr;
    bool m_Running = false;
    bool m_Forward = true;
    // The target's class reacts to changes (overrides OnPropertyChange). Without that, the loop writes the
    // value blind: no compare with the current one, no call, neither of them touching the target's lines.
    bool m_Notify = true;
};

// Whether the object's class (or a base between it and CRttiClass) overrides OnPropertyChange; the empty
// base version need not be called. True whenever it cannot be told.
bool ReactsToPropertyChange(const CRttiClass& object);

// How far the time lies into the key segment [t0, t1]: 0 at its start (and for an empty segment), 1 at its
// end. The track's own frame and its scenario's loop share it, so both give the same values.
inline float TrackSegmentFraction(float t0, float t1, float time)
{
    const float d = t1 - t0;
    float f = 0.0f;
    if (d > 0.0f)
    {
        f = 1.0f - (t1 - time) / d;
        if (f < 0.0f)
            f = 0.0f;
    }
    return f;
}
} // namespace Tovra
