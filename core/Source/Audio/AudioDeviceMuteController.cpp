/*
 * Keeps the set of requester ids and starts a fade only when the first id arrives or when the set
 * is empty after a withdrawal.
 */
#include "core/Source/Audio/AudioDeviceMuteController.h"

#include <algorithm>

namespace Tovra
{
void CAudioDeviceMuteController::Mute(uint32_t requester, float fadeSeconds)
{
    const bool wasEmpty = m_MuteRequesters.empty();
    m_PendingFadeOut = std::max(m_PendingFadeOut, fadeSeconds);
    if (wasEmpty)
    {
        m_PendingFadeIn = 0.0f;
        FadeOut(m_PendingFadeOut);
    }
    m_MuteRequesters.insert(requester);
}

void CAudioDeviceMuteController::Unmute(uint32_t requester, float fadeSeconds)
{
    // The longest fade asked for wins: withdrawals with 0.5 and then 2 seconds fade in over 2.
    m_PendingFadeIn = std::max(m_PendingFadeIn, fadeSeconds);
    m_MuteRequesters.erase(requester);
    if (m_MuteRequesters.empty())
    {
        m_PendingFadeOut = 0.0f;
        FadeIn(m_PendingFadeIn);
    }
}
} // namespace Tovra
