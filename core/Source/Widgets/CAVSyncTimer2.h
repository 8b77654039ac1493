#pragma once
// A media clock that follows one playing sound (a movie's soundtrack): the sound's position plus a time
// offset. When the sound pauses, ends or goes, the clock holds its last position instead of jumping, so
// whatever follows it stops rather than snapping back.

#include <memory>

#include "newrenderer/Source/AnimatedElements/IAVSyncTimer.h"

namespace Tovra
{
class ISoundInstance;

class CAVSyncTimer2 : public IAVSyncTimer
{
public:
    CAVSyncTimer2(float timeOffset, const std::shared_ptr<ISoundInstance>& sound);

    // max(0, last position + offset): a negative offset never gives a time before the start.
    float GetTime() override;
    // False while the audio output is suspended, else whether the sound still exists.
    bool IsValid() override;

    float GetTimeOffset() const { return m_TimeOffset; }
    float GetLastPosition() const { return m_LastPosition; }

private:
    float m_TimeOffset = 0.0f;
    std::weak_ptr<ISoundInstance> m_Sound;
    float m_LastPosition = 0.0f;
};
} // namespace Tovra
