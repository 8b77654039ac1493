/*
 * Keeps a zero-filled block of pitch x height bytes that Lock hands out for writing and GetPixel
 * reads back; the locked flag only records state and blocks neither.
 */
#include "newrenderer/Source/AnimatedElements/CMovieFrameBuffer.h"

#include <algorithm>

namespace Tovra
{
// Width 10 with pitch 0 gives 40 bytes a row; pitch 64 stays, leaving 24 spare.
CMovieFrameBuffer::CMovieFrameBuffer(uint32_t width, uint32_t height, int32_t format, bool argb,
                                     int32_t pitch)
    : m_Width(width), m_Height(height), m_Format(format), m_ARGB(argb),
      m_Pitch(std::max<int32_t>(pitch, static_cast<int32_t>(width * 4)))
{
    m_Bytes.assign(static_cast<size_t>(m_Pitch) * height, 0);
}

void* CMovieFrameBuffer::Lock(int32_t& pitch)
{
    // On refusal the caller's pitch is left unchanged.
    if (!m_Lockable || m_Bytes.empty())
        return nullptr;
    m_Locked = true;
    pitch = m_Pitch;
    return m_Bytes.data();
}

bool CMovieFrameBuffer::Unlock()
{
    const bool wasLocked = m_Locked;
    m_Locked = false;
    return wasLocked;
}

uint32_t CMovieFrameBuffer::GetPixel(uint32_t x, uint32_t y) const
{
    if (x >= m_Width || y >= m_Height)
        return 0;
    // Bytes 10 20 30 FF (hex) give 0xFF302010.
    const uint8_t* pixel = m_Bytes.data() + static_cast<size_t>(y) * m_Pitch + static_cast<size_t>(x) * 4;
    return static_cast<uint32_t>(pixel[0]) | static_cast<uint32_t>(pixel[1]) << 8 |
           static_cast<uint32_t>(pixel[2]) << 16 | static_cast<uint32_t>(pixel[3]) << 24;
}
} // namespace Tovra
