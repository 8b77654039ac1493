#pragma once
// Where a movie decoder writes its current frame: a lockable block of pixels. The operations carry the names
// and meanings of the low-level texture's, so a texture can serve as a target directly or through a thin
// adapter, and tests can use a plain memory buffer.

#include <cstdint>

namespace Tovra
{
// Larger movie pictures are taken for a damaged header: a decoder would allocate for them up front.
inline constexpr int32_t kMaxMovieFrameSide = 16384;

// Target formats a decoder can fill.
enum EMovieFrameFormat : int32_t
{
    // 32-bit colour; IsARGB tells the byte order.
    MOVIE_FRAME_FORMAT_COLOR = 0,
    // Raw Y, U, V, A bytes per pixel, converted to colour when drawn.
    MOVIE_FRAME_FORMAT_YUVA = 11,
};

class IMovieFrameTarget
{
public:
    IMovieFrameTarget() = default;
    virtual ~IMovieFrameTarget() = default;
    IMovieFrameTarget(const IMovieFrameTarget&) = delete;
    IMovieFrameTarget& operator=(const IMovieFrameTarget&) = delete;

    virtual int32_t GetFormat() = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    // The first pixel row and the distance between rows in bytes; null when the pixels cannot be reached.
    virtual void* Lock(int32_t& pitch) = 0;
    virtual bool Unlock() = 0;
    // Unlock after every pixel of the target was written with alpha 255, which a target that keeps track of
    // opaque content can then take without looking.
    virtual bool UnlockOpaque() { return Unlock(); }
    // True: blue, green, red, alpha in memory order; false: red, green, blue, alpha.
    virtual bool IsARGB() = 0;
};
} // namespace Tovra
