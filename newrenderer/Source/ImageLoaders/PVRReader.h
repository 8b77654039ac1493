#pragma once
// Reader of PowerVR texture files (version 2 header): the header checks, the pixel data and the size probe.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStream;

// PVR format index: the header's pixel type minus 0x10.
enum EPVRFormat : uint32_t
{
    PVR_FORMAT_RGBA4444 = 0,
    PVR_FORMAT_RGBA5551 = 1,
    PVR_FORMAT_RGBA8888 = 2,
    PVR_FORMAT_RGB565 = 3,
    PVR_FORMAT_RGB555 = 4,
    PVR_FORMAT_RGB888 = 5,
    PVR_FORMAT_I8 = 6,
    PVR_FORMAT_AI88 = 7,
    PVR_FORMAT_PVRTC2 = 8,
    PVR_FORMAT_PVRTC4 = 9,
};

// Bytes a pixel of the uncompressed formats 0 to 7; 0 for PVRTC.
uint32_t PVRBytesPerPixel(uint32_t format);

// Where the PVR reader gets its bytes from.
class PVRRead
{
public:
    virtual ~PVRRead() = default;
    // Reads count elements of elementSize bytes; the number of whole elements read.
    virtual int Read(void* destination, uint32_t elementSize, uint32_t count) = 0;
};

// PVRRead over an engine stream, from its current position.
class PVRReadGfxStream : public PVRRead
{
public:
    explicit PVRReadGfxStream(std::shared_ptr<IStream> stream) : m_Stream(std::move(stream)) {}
    int Read(void* destination, uint32_t elementSize, uint32_t count) override;

private:
    std::shared_ptr<IStream> m_Stream;
};

// Reads a whole PVR file: size, format, whether it has an alpha mask, and the top level's bytes. With decode
// PVRTC data is decompressed into 32-bit RGBA pixels and reported as format 2. quiet keeps every message out
// of the log.
bool LoadPVRImpl(PVRRead& reader, uint32_t& height, uint32_t& width, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet);

// The same over the named file of the renderer file system (which logs when it cannot open it).
bool LoadPVRFile(const std::string& name, uint32_t& height, uint32_t& width, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet);

// Reads only the header and puts the stream back where it was.
bool PeekPvrSize(IStream& stream, uint16_t& width, uint16_t& height);
} // namespace Tovra
