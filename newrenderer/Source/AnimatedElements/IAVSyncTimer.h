#pragma once
// A media clock that an animated element can follow instead of its own frame times: the music manager's
// song position, or a playing sound's.

namespace Tovra
{
class IAVSyncTimer
{
public:
    virtual ~IAVSyncTimer() = default;
    // The media time in seconds.
    virtual float GetTime() = 0;
    // False once the clock can no longer be followed (its sound is gone, the audio device is suspended).
    virtual bool IsValid() = 0;
};
} // namespace Tovra
