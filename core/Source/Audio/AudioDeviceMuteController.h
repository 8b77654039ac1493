#pragma once
// The mute-request bookkeeping every audio device shares: the device stays muted while any requester asks
// for it, fading out at the first request and in when the last one is withdrawn.

#include <cstdint>
#include <set>

#include "core/Source/Audio/IAudioDevice.h"

namespace Tovra
{
class CAudioDeviceMuteController : public IAudioDevice
{
public:
    void Mute(uint32_t requester, float fadeSeconds) override;
    void Unmute(uint32_t requester, float fadeSeconds) override;
    bool IsMuted() const override { return !m_MuteRequesters.empty(); }

protected:
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;

private:
    std::set<uint32_t> m_MuteRequesters;
    float m_PendingFadeOut = 0.0f;
    float m_PendingFadeIn = 0.0f;
};
} // namespace Tovra
