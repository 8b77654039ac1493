#pragma once
// Decoders turn a sound file into interleaved PCM bytes on demand. The audio system keeps one prototype
// of each kind, asks them in turn whether they read a file, and gives every sound buffer a fresh instance.
// DecodeBufferPool is the decoders' shared scratch memory, kept between reads so streaming reuses it.

#include <cstdint>
#include <memory>

namespace Tovra
{
class IAudioFile;

// Laid out as the wave format header: what every decoder delivers and every output buffer is made for.
struct SPcmFormat
{
    uint16_t m_FormatTag = 0; // 1 = PCM
    uint16_t m_Channels = 0;
    uint32_t m_SamplesPerSec = 0;
    uint32_t m_AvgBytesPerSec = 0;
    uint16_t m_BlockAlign = 0;
    uint16_t m_BitsPerSample = 0;
    uint16_t m_ExtraSize = 0;
};

// Fills a 16-bit PCM record: block alignment channels x 2, average bytes per second from it.
SPcmFormat MakePcm16Format(uint16_t channels, uint32_t rate);

class IDecoder
{
public:
    virtual ~IDecoder() = default;
    // A new, closed decoder of the same kind.
    virtual std::shared_ptr<IDecoder> CreateInstance() = 0;
    // Whether this decoder reads the file; the file's position is restored before it answers.
    virtual bool CanDecode(const std::shared_ptr<IAudioFile>& file) = 0;
    // Opens the file for decoding from the start of its audio data.
    virtual bool Init(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual void Close() = 0;
    // Decodes up to count bytes at the current position; false on a decoding error.
    virtual bool Read(void* destination, uint32_t count, uint32_t& bytesRead) = 0;
    // Moves to a byte position of the decoded PCM data.
    virtual bool Seek(uint32_t bytes) = 0;
    virtual uint32_t GetDataSize() const = 0;
    virtual const SPcmFormat& GetFormat() const = 0;
    virtual const char* GetName() const = 0;
};

// Counts the live decoders: the last one to go empties the decode-buffer pool.
class cDecoderBase : public IDecoder
{
public:
    cDecoderBase();
    ~cDecoderBase() override;
    cDecoderBase(const cDecoderBase&) = delete;
    cDecoderBase& operator=(const cDecoderBase&) = delete;
    static uint32_t GetLiveCount();
};

namespace DecodeBufferPool
{
// Blocks waiting on the free list never add up to more than this.
inline constexpr uint32_t kPoolCap = 512 * 1024;
// A block of at least count bytes: the first pooled one that is large enough, else a new one.
uint8_t* Acquire(uint32_t count);
void Return(uint8_t* area);
void Empty();
// The recorded sizes of the pooled blocks added up.
uint32_t GetPooledBytes();
uint32_t GetPooledCount();

// Returns the area to the pool when the scope ends, whatever path leaves it.
class CScopedBuffer
{
public:
    explicit CScopedBuffer(uint32_t count) : m_Data(Acquire(count)) {}
    ~CScopedBuffer() { Return(m_Data); }
    CScopedBuffer(const CScopedBuffer&) = delete;
    CScopedBuffer& operator=(const CScopedBuffer&) = delete;
    uint8_t* Get() const { return m_Data; }

private:
    uint8_t* m_Data;
};
} // namespace DecodeBufferPool
} // namespace Tovra
