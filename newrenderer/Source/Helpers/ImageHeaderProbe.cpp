/*
 * Finds a picture's pixel size by walking its header fields, without decoding any pixels.
 * ProbeImageHeader clears the result, looks at the leading bytes and hands over to the PNG, JPEG
 * or BMP walker. The PNG walk is written once, in ProbePngHeaderAt, against a callback that copies
 * bytes from an offset, so a memory block and a stream share it. Failures pass through Fail, which
 * stores the reason and returns false; info may already hold a size by then, so use it only after
 * true.
 */
#include "newrenderer/Source/Helpers/ImageHeaderProbe.h"

#include <cstring>

#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "platform/Source/IO/IStream.h"

namespace Tovra
{
namespace
{
uint32_t BigEndian32(const uint8_t* bytes)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more never shifts into the
    // sign bit of an int. Bytes 00 00 01 2C give 300.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint32_t BigEndian16(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 8 | bytes[1];
}

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

uint32_t LittleEndian16(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
}

bool Fail(std::string& failure, const char* reason)
{
    failure = reason;
    return false;
}

bool ProbePng(const uint8_t* data, size_t size, SImageHeaderInfo& info, std::string& failure)
{
    return ProbePngHeaderAt(
        size,
        [data, size](uint64_t offset, uint8_t* out, size_t count)
        {
            // Compares count with what is left instead of adding it to offset, so a huge offset
            // cannot wrap around and pass the test.
            if (offset > size || count > size - offset)
                return false;
            std::memcpy(out, data + offset, count);
            return true;
        },
        info, failure);
}

bool IsJpegFrameMarker(uint8_t marker)
{
    // C0 to CF are the start-of-frame markers except for three codes in the same range: C4 defines
    // Huffman tables, C8 is reserved and CC sets arithmetic coding. Those three carry no picture
    // size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ProbeJpeg(const uint8_t* data, size_t size, SImageHeaderInfo& info, std::string& failure)
{
    // Starts behind the two-byte start-of-image marker, which ProbeImageHeader has already
    // matched.
    uint64_t position = 2;
    // Four bytes, the marker and its length, must be present; this also keeps the subtraction in
    // the length check from going below zero.
    while (position + 4 <= size)
    {
        if (data[position] != 0xFF)
            return Fail(failure, "expected marker");
        const uint8_t marker = data[position + 1];
        // FF may be repeated as fill before a marker. Moving on by one byte lets the last FF pair
        // with the real code, as in FF FF C0.
        if (marker == 0xFF)
        {
            ++position;
            continue;
        }
        // TEM and the restart markers stand alone with no length field, so only their two bytes
        // are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            position += 2;
            continue;
        }
        // End of image, or start of scan: compressed data follows, so the search for a frame
        // header ends here.
        if (marker == 0xD9 || marker == 0xDA)
            break;
        const uint64_t length = BigEndian16(data + position + 2);
        if (length < 2 || length > size - position - 2)
            return Fail(failure, "bad marker length");
        if (IsJpegFrameMarker(marker))
        {
            // The length counts its own two bytes, then one of precision, two of height and two of
            // width. Seven therefore covers the last byte read below, at position + 8.
            if (length < 7)
                return Fail(failure, "bad SOF len");
            info.height = BigEndian16(data + position + 5);
            info.width = BigEndian16(data + position + 7);
            if (info.width == 0 || info.height == 0)
                return Fail(failure, "0 width");
            return true;
        }
        // The length leaves out the two marker bytes: a segment of length 16 at position 2 puts
        // the next marker at 20.
        position += 2 + length;
    }
    return Fail(failure, "no SOF");
}

bool ProbeBmp(const uint8_t* data, size_t size, SImageHeaderInfo& info, std::string& failure)
{
    if (size < 14 + 12)
        return Fail(failure, "bad BMP");
    const uint32_t headerSize = LittleEndian32(data + 14);
    // The 12-byte core header stores 16-bit sizes; the longer headers accepted below store signed
    // 32-bit ones.
    if (headerSize == 12)
    {
        info.width = LittleEndian16(data + 18);
        info.height = LittleEndian16(data + 20);
    }
    else
    {
        if (headerSize < 40 || size < 14 + 16)
            return Fail(failure, "unknown BMP");
        const int32_t width = static_cast<int32_t>(LittleEndian32(data + 18));
        const int32_t height = static_cast<int32_t>(LittleEndian32(data + 22));
        // A negative height marks rows stored top down and is accepted. INT32_MIN is refused
        // because negating it overflows.
        if (width <= 0 || height == 0 || height == INT32_MIN)
            return Fail(failure, "bad BMP size");
        info.width = static_cast<uint32_t>(width);
        info.height = static_cast<uint32_t>(height < 0 ? -height : height);
    }
    if (info.width == 0 || info.height == 0)
        return Fail(failure, "bad BMP size");
    return true;
}
} // namespace

// The signature bytes are read but not compared here, so the caller has to know already that the
// file is a PNG.
bool ProbePngHeaderAt(uint64_t size, const PngBytesAt& bytesAt, SImageHeaderInfo& info, std::string& failure)
{
    info = SImageHeaderInfo();
    failure.clear();
    // Signature, then IHDR: length, type, width, height.
    uint8_t header[8 + 8 + 13];
    if (size < sizeof header || !bytesAt(0, header, sizeof header))
        return Fail(failure, "bad IHDR len");
    if (BigEndian32(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return Fail(failure, "first not IHDR");
    info.width = BigEndian32(header + 16);
    info.height = BigEndian32(header + 20);
    if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFFu || info.height > 0x7FFFFFFFu)
        return Fail(failure, "too large");

    // The physical size comes before the image data; the walk stops at the first IDAT.
    uint64_t position = 8;
    // Twelve bytes are a chunk's fixed cost: length, type and checksum. The walk passes IHDR again
    // first, going from 8 to 8 + 12 + 13 = 33. A file that ends without IDAT still succeeds, as
    // its size is known.
    while (position + 12 <= size)
    {
        // A chunk's length and type, and for a pHYs its two densities.
        uint8_t chunk[16];
        if (!bytesAt(position, chunk, 8))
            return Fail(failure, "corrupt PNG");
        const uint64_t length = BigEndian32(chunk);
        const uint8_t* type = chunk + 4;
        if (length > size - position - 12)
            return Fail(failure, "corrupt PNG");
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "pHYs", 4) == 0)
        {
            // A pHYs holds two 4-byte densities and a unit byte. The unit is not reported, so only
            // eight bytes are fetched.
            if (length != 9)
                return Fail(failure, "invalid pHYs");
            if (!bytesAt(position + 8, chunk + 8, 8))
                return Fail(failure, "corrupt PNG");
            info.pixelsPerUnitX = BigEndian32(chunk + 8);
            info.pixelsPerUnitY = BigEndian32(chunk + 12);
        }
        position += 12 + length;
    }
    return true;
}

bool ProbeImageHeader(const uint8_t* data, size_t size, SImageHeaderInfo& info, std::string& failure)
{
    info = SImageHeaderInfo();
    failure.clear();
    if (!data || size < 4)
        return Fail(failure, "unknown image type");
    if (IsPngData(data, size))
        return ProbePng(data, size, info, failure);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return ProbeJpeg(data, size, info, failure);
    if (data[0] == 'B' && data[1] == 'M')
        return ProbeBmp(data, size, info, failure);
    return Fail(failure, "unknown image type");
}

bool StreamHoldsPng(IStream& stream)
{
    uint8_t signature[8] = {};
    return stream.ReadAt(0, signature, sizeof signature) == sizeof signature && IsPngData(signature, sizeof signature);
}

bool ProbePngHeaderInStream(IStream& stream, SImageHeaderInfo& info, std::string& failure)
{
    return ProbePngHeaderAt(
        stream.GetSize(),
        [&stream](uint64_t offset, uint8_t* out, size_t count)
        {
            // ReadAt is given a 32-bit offset here. A larger one is refused before the cast, which
            // would otherwise wrap and read from the wrong place.
            return offset <= 0xFFFFFFFFu &&
                   stream.ReadAt(static_cast<uint32_t>(offset), out, static_cast<uint32_t>(count)) == count;
        },
        info, failure);
}
} // namespace Tovra
