#pragma once
// The music's media clock: a movie handed this timer keeps its picture on the position of the song the
// music manager plays, shifted by a time offset.

#include <memory>

#include "newrenderer/Source/AnimatedElements/IAVSyncTimer.h"

namespace Tovra
{
class IAudioDevice;
class IMusicManager;

class CAVSyncTimer : public IAVSyncTimer
{
public:
    CAVSyncTimer(float timeOffset, const std::shared_ptr<IMusicManager>& music,
                 const std::shared_ptr<IAudioDevice>& device);

    // The current song's position plus the offset, never below 0; 0 once the music manager is gone.
    float GetTime() override;
    // False while the audio output is suspended: the song does not advance then.
    bool IsValid() override;

    float GetTimeOffset() const { return m_TimeOffset; }

private:
    float m_TimeOffset = 0.0f;
    std::weak_ptr<IMusicManager> m_Music;
    std::weak_ptr<IAudioDevice> m_Device;
};
} // namespace Tovra
