/*
 * Reads the time from the music manager and the validity from the audio device, both through weak
 * pointers, so the timer keeps neither alive.
 */
#include "core/Source/Audio/CAVSyncTimer.h"

#include <algorithm>

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/IMusicManager.h"

namespace Tovra
{
CAVSyncTimer::CAVSyncTimer(float timeOffset, const std::shared_ptr<IMusicManager>& music,
                           const std::shared_ptr<IAudioDevice>& device)
    : m_TimeOffset(timeOffset), m_Music(music), m_Device(device)
{
}

float CAVSyncTimer::GetTime()
{
    std::shared_ptr<IMusicManager> music = m_Music.lock();
    if (!music)
        return 0.0f;
    // With an offset of -2 the clock stays at 0 until the song passes 2 seconds.
    return std::max(0.0f, music->GetSongPosition() + m_TimeOffset);
}

bool CAVSyncTimer::IsValid()
{
    std::shared_ptr<IAudioDevice> device = m_Device.lock();
    // A device that is gone counts as not suspended.
    return !device || !device->IsSuspended();
}
} // namespace Tovra
