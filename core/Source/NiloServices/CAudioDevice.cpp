/*
 * Provides a process-wide audio device that makes no sound and just tracks who has muted it.
 * Create replaces the held instance, and GetInstance returns null before Create and after Destroy.
 */
#include "core/Source/NiloServices/IAudioDevice.h"

#include <set>

namespace Tovra
{
namespace
{
class CSilentAudioDevice final : public IAudioDevice
{
public:
    // A set, not a counter: muting twice under one id needs one Unmute, while different ids must
    // each unmute.
    void Mute(uint32_t requester, float) override { m_MuteRequesters.insert(requester); }
    void Unmute(uint32_t requester, float) override { m_MuteRequesters.erase(requester); }
    bool IsMuted() const override { return !m_MuteRequesters.empty(); }

private:
    std::set<uint32_t> m_MuteRequesters;
};

std::shared_ptr<IAudioDevice>& AudioDeviceInstance()
{
    static std::shared_ptr<IAudioDevice> instance;
    return instance;
}
} // namespace

void IAudioDevice::Create(IFileSystem*, INilo*, int32_t)
{
    AudioDeviceInstance() = std::make_shared<CSilentAudioDevice>();
}

std::shared_ptr<IAudioDevice> IAudioDevice::GetInstance()
{
    return AudioDeviceInstance();
}

void IAudioDevice::Destroy()
{
    AudioDeviceInstance().reset();
}
} // namespace Tovra
