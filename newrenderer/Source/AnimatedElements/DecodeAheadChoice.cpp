#include "newrenderer/Source/AnimatedElements/DecodeAheadChoice.h"

namespace Tovra
{
bool CDecodeAheadChoice::Ahead() const
{
    // Decoding ahead first; one after the other is timed once decoding ahead has been, and then both are
    // looked at again now and then, so a change of load is followed.
    if (m_SerialCost < 0)
        return m_AheadCost < 0 || m_SinceProbe < kProbeInterval / 4;
    const bool aheadIsCheaper = m_AheadCost <= m_SerialCost;
    const bool probing = m_SinceProbe >= kProbeInterval;
    return probing ? !aheadIsCheaper : aheadIsCheaper;
}

void CDecodeAheadChoice::NoteAhead(int64_t nanoseconds)
{
    Note(true, nanoseconds);
}

void CDecodeAheadChoice::NoteSerial(int64_t nanoseconds)
{
    Note(false, nanoseconds);
}

void CDecodeAheadChoice::Note(bool ahead, int64_t nanoseconds)
{
    if (nanoseconds < 0)
        nanoseconds = 0;
    const bool probing = m_SerialCost >= 0 && m_SinceProbe >= kProbeInterval;
    int64_t& cost = ahead ? m_AheadCost : m_SerialCost;
    const bool first = cost < 0;
    // A look's first render replaces what the way not taken cost when it was last taken, long ago.
    const bool replace = first || (probing && m_SinceProbe == kProbeInterval);
    cost = replace ? nanoseconds : cost + (nanoseconds - cost) / 4;
    if (first && !ahead)
    {
        // The first time one after the other is timed: both are known from here on.
        m_SinceProbe = 0;
        return;
    }
    if (probing)
    {
        if (++m_SinceProbe >= kProbeInterval + kProbeLength)
            m_SinceProbe = 0;
        return;
    }
    ++m_SinceProbe;
}
} // namespace Tovra
