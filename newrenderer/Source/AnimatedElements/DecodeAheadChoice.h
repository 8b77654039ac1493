#pragma once
// Whether a movie decoder decodes its next frame beside converting the current one, or one after the other,
// chosen by what each way has cost lately. The decode is the same work either way, so each side is timed
// without it: decoding ahead by what the render took beyond the decode (the conversion a helper did not
// take in time, the wait for one that did, the hand-overs), one after the other by the conversion. A helper
// whose processor other work holds makes the first dearer than the second, and the choice follows. The
// frames shown are the same either way; only their cost differs.

#include <cstdint>

namespace Tovra
{
class CDecodeAheadChoice
{
public:
    // Renders between two looks at the way not taken, and the renders each look takes.
    static constexpr uint32_t kProbeInterval = 32;
    static constexpr uint32_t kProbeLength = 2;

    // Whether the next render that could decode ahead should.
    bool Ahead() const;
    // After a render that decoded ahead: its nanoseconds beyond the decode.
    void NoteAhead(int64_t nanoseconds);
    // After a render that converted alone, when it could have decoded ahead: the conversion's nanoseconds.
    void NoteSerial(int64_t nanoseconds);

private:
    void Note(bool ahead, int64_t nanoseconds);

    // Recent costs in nanoseconds (each new one weighs a quarter, but the first of a look at the way not
    // taken stands for it alone); negative until first timed.
    int64_t m_AheadCost = -1;
    int64_t m_SerialCost = -1;
    // Renders timed since the last look at the way not taken.
    uint32_t m_SinceProbe = 0;
};
} // namespace Tovra
