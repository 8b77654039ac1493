#include "platform/Source/Audio2/WaveDecoder.h"

#include <cstring>

#include "platform/Source/Audio2/AudioFile.h"

namespace Tovra
{
namespace
{
uint32_t WaveLe32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint16_t WaveLe16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool CheckWaveHeader(IAudioFile& file)
{
    uint8_t header[12];
    return file.Read(header, 12) == 12 && std::memcmp(header, "RIFF", 4) == 0 &&
           std::memcmp(header + 8, "WAVE", 4) == 0;
}

// Walks chunk headers until one has the identifier; each header costs 8 of the budget. Bodies of other
// chunks are skipped with their pad byte, as RIFF keeps every chunk at an even offset.
bool FindWaveChunk(IAudioFile& file, const char* identifier, int32_t budget, uint32_t& size)
{
    while (budget > 0)
    {
        uint8_t header[8];
        if (file.Read(header, 8) != 8)
            return false;
        size = WaveLe32(header + 4);
        if (std::memcmp(header, identifier, 4) == 0)
            return true;
        if (!file.Skip(static_cast<uint64_t>(size) + (size & 1u)))
            return false;
        budget -= 8;
    }
    return false;
}
} // namespace

std::shared_ptr<IDecoder> cWaveDecoder::CreateInstance()
{
    return std::make_shared<cWaveDecoder>();
}

bool cWaveDecoder::ReadHeaders(IAudioFile& file, SPcmFormat& format, uint32_t& dataSize, uint64_t& dataOffset)
{
    if (!CheckWaveHeader(file))
        return false;
    uint32_t formatSize = 0;
    if (!FindWaveChunk(file, "fmt ", 2048, formatSize) || formatSize < 16)
        return false;
    uint8_t fields[16];
    if (file.Read(fields, 16) != 16)
        return false;
    format = SPcmFormat();
    format.m_FormatTag = WaveLe16(fields);
    format.m_Channels = WaveLe16(fields + 2);
    format.m_SamplesPerSec = WaveLe32(fields + 4);
    format.m_AvgBytesPerSec = WaveLe32(fields + 8);
    format.m_BlockAlign = WaveLe16(fields + 12);
    format.m_BitsPerSample = WaveLe16(fields + 14);
    if (format.m_FormatTag != 1 || format.m_Channels == 0 || format.m_SamplesPerSec == 0 ||
        format.m_BitsPerSample == 0)
        return false;
    // A block must be one sample of every channel, or every later position and size is off.
    const uint32_t bytesPerSample = (format.m_BitsPerSample + 7u) / 8u;
    if (format.m_BlockAlign == 0 || format.m_BlockAlign != format.m_Channels * bytesPerSample)
        return false;
    const uint32_t rest = formatSize - 16 + (formatSize & 1u);
    if (rest > 0 && !file.Skip(rest))
        return false;
    uint32_t declared = 0;
    if (!FindWaveChunk(file, "data", 1024, declared))
        return false;
    dataOffset = file.Tell();
    // A data chunk that claims more than the file holds is read as far as the file goes, whole blocks only.
    const uint64_t available = file.GetSize() > dataOffset ? file.GetSize() - dataOffset : 0;
    uint64_t size = declared < available ? declared : available;
    size -= size % format.m_BlockAlign;
    dataSize = static_cast<uint32_t>(size);
    return true;
}

bool cWaveDecoder::CanDecode(const std::shared_ptr<IAudioFile>& file)
{
    SPcmFormat format;
    uint32_t dataSize = 0;
    uint64_t dataOffset = 0;
    if (!file)
        return false;
    const uint64_t position = file->Tell();
    const bool accepted = ReadHeaders(*file, format, dataSize, dataOffset);
    file->SeekTo(static_cast<int64_t>(position));
    return accepted;
}

bool cWaveDecoder::Init(const std::shared_ptr<IAudioFile>& file)
{
    // Probing leaves the file where it was; the headers are then read for keeps.
    SPcmFormat format;
    uint32_t dataSize = 0;
    uint64_t dataOffset = 0;
    if (!CanDecode(file) || !ReadHeaders(*file, format, dataSize, dataOffset))
        return false;
    m_Format = format;
    m_DataSize = dataSize;
    m_DataOffset = dataOffset;
    m_DataPosition = 0;
    m_File = file;
    return true;
}

void cWaveDecoder::Close()
{
    m_File.reset();
    m_DataSize = 0;
    m_DataOffset = 0;
    m_DataPosition = 0;
}

bool cWaveDecoder::Read(void* destination, uint32_t count, uint32_t& bytesRead)
{
    bytesRead = 0;
    if (!m_File || m_DataPosition >= m_DataSize)
        return false;
    const uint32_t wanted = count < m_DataSize - m_DataPosition ? count : m_DataSize - m_DataPosition;
    bytesRead = m_File->Read(destination, wanted);
    m_DataPosition += bytesRead;
    return true;
}

bool cWaveDecoder::Seek(uint32_t bytes)
{
    if (!m_File || bytes >= m_DataSize)
        return false;
    m_DataPosition = bytes;
    return m_File->SeekTo(static_cast<int64_t>(m_DataOffset + bytes)) != -1;
}
} // namespace Tovra
