#pragma once
// A frame target in main memory: a width x height block of 32-bit pixels with a row pitch of its own, for
// decoding a movie without a texture (tests, thumbnails).

#include <cstdint>
#include <vector>

#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"

namespace Tovra
{
class CMovieFrameBuffer : public IMovieFrameTarget
{
public:
    // A pitch below width x 4 is raised to it.
    CMovieFrameBuffer(uint32_t width, uint32_t height, int32_t format = MOVIE_FRAME_FORMAT_COLOR,
                      bool argb = true, int32_t pitch = 0);

    int32_t GetFormat() override { return m_Format; }
    uint32_t GetWidth() override { return m_Width; }
    uint32_t GetHeight() override { return m_Height; }
    void* Lock(int32_t& pitch) override;
    bool Unlock() override;
    bool IsARGB() override { return m_ARGB; }

    // A pixel's four bytes in memory order as one word read little-endian (byte 0 in bits 0..7).
    uint32_t GetPixel(uint32_t x, uint32_t y) const;
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    int32_t GetPitch() const { return m_Pitch; }
    // Refuses locking, like a texture whose pixels cannot be reached.
    void SetLockable(bool lockable) { m_Lockable = lockable; }
    bool IsLocked() const { return m_Locked; }

private:
    uint32_t m_Width;
    uint32_t m_Height;
    int32_t m_Format;
    bool m_ARGB;
    int32_t m_Pitch;
    bool m_Lockable = true;
    bool m_Locked = false;
    std::vector<uint8_t> m_Bytes;
};
} // namespace Tovra
