#include "core/Source/Widgets/CAVSyncTimer2.h"

#include <algorithm>
#include <vector>

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/ISoundInstance.h"
#include "core/Source/Audio/SoundServices.h"

namespace Tovra
{
CAVSyncTimer2::CAVSyncTimer2(float timeOffset, const std::shared_ptr<ISoundInstance>& sound)
    : m_TimeOffset(timeOffset), m_Sound(sound)
{
}

float CAVSyncTimer2::GetTime()
{
    std::shared_ptr<ISoundInstance> sound = m_Sound.lock();
    if (sound && sound->IsPlaying())
    {
        std::vector<std::shared_ptr<ISoundLow>> sounds;
        sound->GatherSounds(sounds);
        // A position of 0 is a sound not started yet (or just rewound): the last one read is nearer the truth.
        if (!sounds.empty() && sounds.front() && !sounds.front()->IsPaused())
        {
            const float position = sounds.front()->GetPosition();
            if (position > 0.0f)
                m_LastPosition = position;
        }
    }
    return std::max(0.0f, m_LastPosition + m_TimeOffset);
}

bool CAVSyncTimer2::IsValid()
{
    if (std::shared_ptr<IAudioDevice> device = SoundServices().m_Device; device && device->IsSuspended())
        return false;
    return !m_Sound.expired();
}
} // namespace Tovra
