#pragma once
// Reads the pixel size of a picture file from its header alone (PNG, JPEG and BMP, the formats the image
// decoders read), and the physical size a PNG records in its pHYs chunk. Every field is bounded by the
// bytes given.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tovra
{
struct SImageHeaderInfo
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Pixels per unit from a PNG's pHYs chunk; 0 when the file records none.
    uint32_t pixelsPerUnitX = 0;
    uint32_t pixelsPerUnitY = 0;
};

// False with the reason in failure ("unknown image type", "invalid pHYs", ...).
bool ProbeImageHeader(const uint8_t* data, size_t size, SImageHeaderInfo& info, std::string& failure);

// Copies count bytes of the file from offset into out; false when they are not all there.
using PngBytesAt = std::function<bool(uint64_t offset, uint8_t* out, size_t count)>;
// A PNG's header as ProbeImageHeader reads it (the same answers and failures), for a file of size bytes read
// through bytesAt: only the chunks' headers and the pHYs are read, never the image data.
bool ProbePngHeaderAt(uint64_t size, const PngBytesAt& bytesAt, SImageHeaderInfo& info, std::string& failure);

class IStream;
// Whether the stream begins with the PNG signature.
bool StreamHoldsPng(IStream& stream);
// ProbePngHeaderAt over the stream, which is read where it lies.
bool ProbePngHeaderInStream(IStream& stream, SImageHeaderInfo& info, std::string& failure);
} // namespace Tovra
