#pragma once
// Reader of PKM files holding one ETC1 texture: the header checks, the blocks and the size probe.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStream;

// ETC format of the reader's result: decoded 32-bit RGBA pixels, or the ETC1 blocks as the file stores them.
enum EETCFormat : uint32_t
{
    ETC_FORMAT_DECODED = 0,
    ETC_FORMAT_ETC1 = 1,
};

// Where the ETC reader gets its bytes from.
class ETCRead
{
public:
    virtual ~ETCRead() = default;
    // Reads count elements of elementSize bytes; the number of whole elements read.
    virtual int Read(void* destination, uint32_t elementSize, uint32_t count) = 0;
};

// ETCRead over an engine stream, from its current position.
class ETCReadGfxStream : public ETCRead
{
public:
    explicit ETCReadGfxStream(std::shared_ptr<IStream> stream) : m_Stream(std::move(stream)) {}
    int Read(void* destination, uint32_t elementSize, uint32_t count) override;

private:
    std::shared_ptr<IStream> m_Stream;
};

// Reads a whole PKM file. Without decode the blocks are returned as stored (format 1); with decode they
// become width x height RGBA pixels (format 0). quiet keeps every message out of the log.
bool LoadETCImpl(ETCRead& reader, uint32_t& width, uint32_t& height, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet);

// The same over the named file of the renderer file system (which logs when it cannot open it).
bool LoadETCFile(const std::string& name, uint32_t& width, uint32_t& height, uint32_t& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decode, bool quiet);

// Reads only the header and puts the stream back where it was.
bool PeekPkmSize(IStream& stream, uint16_t& width, uint16_t& height);
} // namespace Tovra
