/*
 * Turns Core Audio Format files holding ALAC, IMA4 or AAC packets into interleaved PCM that
 * callers read and seek by byte offset. Opening walks the file's chunks into one CafInfo record,
 * picks the codec by format id, and works out the PCM format, packet count and total size. Read
 * then hands over to one routine per codec, which fetches packets, decodes them and copies out the
 * bytes asked for. The file position, m_CurrentPacket and m_SkipFrames together describe the
 * playing position and have to move together. Read and Seek need a successful Init, and Init
 * refuses to run again until Close.
 */
#include "platform/Source/Audio2/CaffDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <neaacdec.h>

#include "platform/Source/Audio2/AudioFile.h"
#include "platform/Source/Media/CodecLibraries.h"
#include "platform/Source/Media/SystemMovieModule.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// A packet table is read into memory once; a larger one is not a sound the engine ships.
constexpr uint64_t kLargestCafTable = 64ull * 1024 * 1024;
constexpr uint64_t kLargestCafCookie = 1024 * 1024;
// One channel's packet is a 2-byte preamble and 32 bytes of 4-bit codes, two codes a byte, which
// gives the 64 frames below.
constexpr uint32_t kIma4PacketBytes = 34;
constexpr uint32_t kIma4FramesPerPacket = 64;
// Limit on the PCM decoded per pass of ReadIma4, not on the packed input. The packed form is
// smaller, so one size serves both of its buffers: 128 stereo packets are 8704 bytes in and 32768
// bytes out.
constexpr uint32_t kIma4ChunkBytes = 32768;
// Readable zero bytes after every packet handed to the decoder.
constexpr uint32_t kAlacPacketPadding = 64;

// libfaad's functions, bound when the process opens its first AAC sound; null when the library or one of them
// is missing (logged), and then an AAC sound does not open.
struct SFaadFunctions
{
    // decltype takes each signature from the library's header without referring to the function
    // itself, so nothing here has to be linked against libfaad.
    decltype(&NeAACDecOpen) m_Open = nullptr;
    decltype(&NeAACDecGetCurrentConfiguration) m_GetConfiguration = nullptr;
    decltype(&NeAACDecSetConfiguration) m_SetConfiguration = nullptr;
    decltype(&NeAACDecInit2) m_Init = nullptr;
    decltype(&NeAACDecDecode) m_Decode = nullptr;
    decltype(&NeAACDecClose) m_Close = nullptr;
};

const SFaadFunctions* FaadFunctions()
{
    return CCodecLibrary::BoundOnce<SFaadFunctions>(ECodecLibrary::Faad,
        [](CCodecLibrary& library, SFaadFunctions& functions)
        {
            library.Bind(functions.m_Open, "NeAACDecOpen");
            library.Bind(functions.m_GetConfiguration, "NeAACDecGetCurrentConfiguration");
            library.Bind(functions.m_SetConfiguration, "NeAACDecSetConfiguration");
            library.Bind(functions.m_Init, "NeAACDecInit2");
            library.Bind(functions.m_Decode, "NeAACDecDecode");
            library.Bind(functions.m_Close, "NeAACDecClose");
        });
}

uint32_t CafBe32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

uint64_t CafBe64(const uint8_t* bytes)
{
    return (static_cast<uint64_t>(CafBe32(bytes)) << 32) | CafBe32(bytes + 4);
}

// Accepts only version 1 with zero flags, and leaves the file at the first chunk, where
// ReadCafChunks expects to start. The file must be at its beginning when this is called.
bool CheckCafHeader(IAudioFile& file)
{
    uint8_t header[8];
    return file.Read(header, 8) == 8 && std::memcmp(header, "caff", 4) == 0 && header[4] == 0 &&
           header[5] == 1 && header[6] == 0 && header[7] == 0;
}

bool ReadCafDescription(IAudioFile& file, CafInfo& info)
{
    uint8_t body[32];
    if (file.Read(body, 32) != 32)
        return false;
    // The rate is stored as a big-endian 64-bit floating-point number. Its bits are put in host
    // order as an integer first and then copied over the double, because a numeric cast would
    // convert the value instead of keeping the bits.
    uint64_t rateBits = CafBe64(body);
    std::memcpy(&info.m_SampleRate, &rateBits, sizeof rateBits);
    std::memcpy(info.m_FormatId, body + 8, 4);
    info.m_FormatFlags = CafBe32(body + 12);
    info.m_BytesPerPacket = CafBe32(body + 16);
    info.m_FramesPerPacket = CafBe32(body + 20);
    info.m_ChannelsPerFrame = CafBe32(body + 24);
    info.m_BitsPerChannel = CafBe32(body + 28);
    // Rates, channels and packet lengths outside these make every later size meaningless.
    if (!std::isfinite(info.m_SampleRate) || info.m_SampleRate < 1.0 || info.m_SampleRate > 384000.0)
        return false;
    if (info.m_ChannelsPerFrame < 1 || info.m_ChannelsPerFrame > 8)
        return false;
    // The lower bound also protects later arithmetic: Read and Seek divide by this count. A
    // description that gives 0 frames per packet is therefore refused here.
    if (info.m_FramesPerPacket < 1 || info.m_FramesPerPacket > 65536)
        return false;
    // Set only after the checks above, so a true flag means the rate, channel count and packet
    // length are within range.
    info.m_HasDescription = true;
    return true;
}

// Reads the 24-byte header of the table and, when loadTables is set, expands the entries into a
// size and an offset per packet. Without loadTables the entries are skipped and the two vectors
// stay as they were, which is enough to judge whether a file can be accepted.
bool ReadCafPacketTable(IAudioFile& file, CafInfo& info, uint64_t size, bool loadTables)
{
    uint8_t header[24];
    if (size < 24 || file.Read(header, 24) != 24)
        return false;
    info.m_NumberPackets = CafBe64(header);
    info.m_ValidFrames = CafBe64(header + 8);
    info.m_PrimingFrames = CafBe32(header + 16);
    info.m_RemainderFrames = CafBe32(header + 20);
    info.m_PacketTableOffset = file.Tell();
    info.m_PacketTableSize = size - 24;
    info.m_HasPacketTable = true;
    if (!loadTables)
        return file.Skip(info.m_PacketTableSize);
    // Every entry takes at least one byte of the table.
    if (info.m_NumberPackets > info.m_PacketTableSize || info.m_PacketTableSize > kLargestCafTable)
        return false;
    std::vector<uint8_t> table(static_cast<size_t>(info.m_PacketTableSize));
    if (!table.empty() && file.Read(table.data(), static_cast<uint32_t>(table.size())) != table.size())
        return false;
    const size_t count = static_cast<size_t>(info.m_NumberPackets);
    info.m_PacketSizes.assign(count, 0);
    info.m_PacketOffsets.assign(count, 0);
    size_t position = 0;
    uint64_t offset = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (!ReadCafVarInt(table.data(), table.size(), position, info.m_PacketSizes[i]))
            return false;
        // Offsets are relative to the first packet, not to the file: sizes 300, 200 and 250 give
        // offsets 0, 300 and 500. GetPacketOffset adds the start of the data.
        info.m_PacketOffsets[i] = offset;
        offset += info.m_PacketSizes[i];
    }
    return true;
}

// Walks the chunks from the file's position to its end.
bool ReadCafChunks(IAudioFile& file, CafInfo& info, bool loadTables)
{
    const uint64_t fileSize = file.GetSize();
    // A single byte left after the last chunk is ignored; two or more are taken as another chunk
    // header, and the walk fails if twelve bytes cannot be read.
    while (file.Tell() + 1 < fileSize)
    {
        uint8_t header[12];
        if (file.Read(header, 12) != 12)
            return false;
        uint64_t size = CafBe64(header + 4);
        const uint64_t position = file.Tell();
        const uint64_t remaining = fileSize > position ? fileSize - position : 0;
        const bool isData = std::memcmp(header, "data", 4) == 0;
        // Only the audio data may run to the end of the file (its size is then unknown, all ones).
        if (size > remaining)
        {
            if (!isData)
                return false;
            // A size of all ones is larger than what remains, so it is cut to the rest of the
            // file. The skip over the data then ends the walk, while data of known length may
            // still be followed by other chunks, such as the packet table.
            size = remaining;
        }
        if (std::memcmp(header, "desc", 4) == 0)
        {
            if (size != 32 || !ReadCafDescription(file, info))
                return false;
        }
        else if (std::memcmp(header, "kuki", 4) == 0)
        {
            info.m_HasCookie = true;
            info.m_CookieOffset = position;
            info.m_CookieSize = size;
            // This limit comes before the allocation below, and also before the one CanDecode
            // makes from the recorded size.
            if (size > kLargestCafCookie)
                return false;
            // When only probing, the offset and size noted above are enough: CanDecode goes back
            // for the cookie if the format turns out to need it.
            if (loadTables)
            {
                info.m_Cookie.resize(static_cast<size_t>(size));
                if (size > 0 && file.Read(info.m_Cookie.data(), static_cast<uint32_t>(size)) != size)
                    return false;
            }
            else if (!file.Skip(size))
                return false;
        }
        else if (std::memcmp(header, "pakt", 4) == 0)
        {
            if (!ReadCafPacketTable(file, info, size, loadTables))
                return false;
        }
        else if (isData)
        {
            // The data chunk opens with a 4-byte edit count ahead of the first packet. It is left
            // out of both the offset and the size, since packet offsets count from the byte after
            // it.
            if (size < 4 || !file.Skip(4))
                return false;
            info.m_HasData = true;
            info.m_DataOffset = file.Tell();
            info.m_DataSize = size - 4;
            if (!file.Skip(info.m_DataSize))
                return false;
        }
        else if (!file.Skip(size))
            return false;
    }
    return true;
}

// The two-byte AAC set-up of a low-complexity stream: object type, rate index, channel layout.
bool MakeAacSetup(uint32_t rate, uint32_t channels, unsigned char setup[2])
{
    static const uint32_t kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    uint32_t index = 0;
    while (index < 13 && kRates[index] != rate)
        ++index;
    if (index == 13 || channels < 1 || channels > 7)
        return false;
    const uint32_t layout = channels == 7 ? 7 : channels;
    const uint32_t bits = (2u << 11) | (index << 7) | (layout << 3);
    setup[0] = static_cast<unsigned char>(bits >> 8);
    setup[1] = static_cast<unsigned char>(bits & 0xFF);
    return true;
}

// The 24-byte decoder configuration inside an ALAC cookie, which comes bare or inside "frma" and "alac"
// atoms.
bool FindAlacConfig(const uint8_t* cookie, size_t size, const uint8_t*& config)
{
    if (size == 24)
    {
        config = cookie;
        return true;
    }
    // Starting at 4 leaves room for the length field read in front of the tag, and the bound keeps
    // the tag, the 4 bytes after it and the 24 configuration bytes inside the cookie. A cookie
    // shorter than 36 bytes, other than the bare 24, is thus refused without being scanned.
    for (size_t i = 4; i + 8 + 24 <= size; ++i)
    {
        if (std::memcmp(cookie + i, "alac", 4) == 0 && CafBe32(cookie + i - 4) >= 36)
        {
            config = cookie + i + 8;
            return true;
        }
    }
    return false;
}
} // namespace

// Apple Lossless packets through FFmpeg, which lives in the system movie module: the cookie's configuration
// is wrapped into the 36-byte "alac" atom that decoder takes as its set-up. Without the module no ALAC file
// is accepted.
class cAlacPacketDecoder
{
public:
    // m_Decoder is owned here, and m_Api is always set by the time it is non-null, so no second
    // check is needed.
    ~cAlacPacketDecoder()
    {
        if (m_Decoder)
            m_Api->alac_close(m_Decoder);
    }

    // 0 when the cookie is accepted.
    int32_t Init(const uint8_t* cookie, size_t size)
    {
        const uint8_t* config = nullptr;
        if (!cookie || !FindAlacConfig(cookie, size, config))
            return -1;
        m_FrameLength = CafBe32(config);
        m_BitDepth = config[5];
        m_Channels = config[9];
        // These values come straight from the file and later set sample sizes, so they are checked
        // before the module sees them. Only depths that fill whole bytes pass, because Decode
        // hands the module a sample width of m_BitDepth / 8.
        if (m_FrameLength < 1 || m_FrameLength > 65536 || m_Channels < 1 || m_Channels > 8 ||
            (m_BitDepth != 16 && m_BitDepth != 24 && m_BitDepth != 32))
            return -1;
        m_Api = CSystemMovieModule::Get();
        if (!m_Api)
            return -1;
        // The atom is its own big-endian length (36), the tag, 4 zero bytes of version and flags,
        // and then the 24 configuration bytes from offset 12, which fills the array exactly.
        uint8_t setup[36] = {0, 0, 0, 36, 'a', 'l', 'a', 'c', 0, 0, 0, 0};
        std::memcpy(setup + 12, config, 24);
        m_Decoder = m_Api->alac_open(setup, sizeof setup, static_cast<int>(m_Channels),
                                     static_cast<int>(CafBe32(config + 20)));
        return m_Decoder ? 0 : -1;
    }

    uint32_t GetFrameLength() const { return m_FrameLength; }
    uint32_t GetBitDepth() const { return m_BitDepth; }
    uint32_t GetChannels() const { return m_Channels; }

    // Decodes one packet (its buffer padded with 64 zero bytes) into interleaved little-endian samples of
    // the configured depth; at most maxFrames frames are written. 0 on success.
    int32_t Decode(uint8_t* packet, uint32_t size, uint8_t* output, uint32_t maxFrames, uint32_t& frames)
    {
        frames = 0;
        const int decoded = m_Api->alac_decode(m_Decoder, packet, static_cast<int>(size), output,
                                               static_cast<int>(maxFrames), static_cast<int>(m_BitDepth / 8));
        if (decoded < 0)
            return -1;
        frames = static_cast<uint32_t>(decoded);
        return 0;
    }

private:
    const STovraSystemMovieApi* m_Api = nullptr;
    void* m_Decoder = nullptr;
    uint32_t m_FrameLength = 0;
    uint32_t m_BitDepth = 0;
    uint32_t m_Channels = 0;
};

bool CafInfo::IsFormat(const char* id) const
{
    // Compares four raw bytes with no terminator, so a shorter name must carry its space, as "aac
    // " does.
    return std::memcmp(m_FormatId, id, 4) == 0;
}

// Reads one variable-length number, most significant group first, with 7 bits a byte and the top
// bit meaning that more follow. Bytes 0x81 0x00 give 1, then (1 << 7) | 0 = 128. The position
// moves past the bytes read, even when the call then fails. Five bytes can hold 35 bits, hence the
// 64-bit accumulator and the checks against the 32-bit limit.
bool ReadCafVarInt(const uint8_t* bytes, size_t size, size_t& position, uint32_t& value)
{
    uint64_t result = 0;
    for (int i = 0; i < 5; ++i)
    {
        if (position >= size)
            return false;
        const uint8_t byte = bytes[position++];
        result = (result << 7) | (byte & 0x7Fu);
        if (!(byte & 0x80u))
        {
            if (result > 0xFFFFFFFFull)
                return false;
            value = static_cast<uint32_t>(result);
            return true;
        }
    }
    // Five continuation bytes: the value is cut there and the next byte starts the next entry.
    if (result > 0xFFFFFFFFull)
        return false;
    value = static_cast<uint32_t>(result);
    return true;
}

const int32_t kIma4StepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,
    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,
    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,
    408,   449,   494,   544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,
    1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,
    5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350,
    22385, 24623, 27086, 29794, 32767};

// Decodes one channel of a run of packets and returns the bytes it wrote. Packets of the channels
// alternate in the input, while output samples are interleaved, so the caller runs this once per
// channel over the same buffers and adds up the results. The output needs room for packets * 64
// frames of every channel.
uint32_t DecodeIma4Packets(const uint8_t* input, int16_t* output, uint32_t channels, uint32_t channel,
                           uint32_t packets)
{
    static const int32_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    int16_t* out = output + channel;
    for (uint32_t p = 0; p < packets; ++p)
    {
        const uint8_t* packet = input + (p * channels + channel) * kIma4PacketBytes;
        // Every packet starts from its own preamble, so a packet decodes the same wherever a read began.
        const uint16_t preamble = static_cast<uint16_t>((packet[0] << 8) | packet[1]);
        // The preamble's upper 9 bits are the starting sample, with its low 7 bits zero, and the
        // lower 7 are the step index. That index can be as high as 127 while the step table ends
        // at 88, hence the limit on the next line.
        int32_t predictor = static_cast<int16_t>(preamble & 0xFF80u);
        int32_t index = std::min<int32_t>(preamble & 0x7Fu, 88);
        for (uint32_t i = 0; i < 64; ++i)
        {
            const uint8_t byte = packet[2 + i / 2];
            // The low half of a byte comes first. From predictor 0 and index 0, code 7 uses step
            // 7: 0 + 7 + 3 + 1 = 11, and the index rises to 8. Code 15 then uses step 16: 2 + 16 +
            // 8 + 4 = 30, subtracted because bit 8 is the sign, which gives -19.
            const uint32_t code = (i & 1u) ? (byte >> 4) : (byte & 0x0Fu);
            const int32_t step = kIma4StepTable[index];
            int32_t difference = step >> 3;
            if (code & 4u)
                difference += step;
            if (code & 2u)
                difference += step >> 1;
            if (code & 1u)
                difference += step >> 2;
            predictor += (code & 8u) ? -difference : difference;
            predictor = std::clamp(predictor, -32768, 32767);
            *out = static_cast<int16_t>(predictor);
            out += channels;
            // The index is moved after the sample is formed, so a code affects the step of the
            // next sample and not its own. The clamp keeps the table lookup in range.
            index = std::clamp(index + kIndexTable[code], 0, 88);
        }
    }
    return packets * kIma4FramesPerPacket * 2;
}

cCaffDecoder::cCaffDecoder() = default;

cCaffDecoder::~cCaffDecoder()
{
    Close();
}

std::shared_ptr<IDecoder> cCaffDecoder::CreateInstance()
{
    return std::make_shared<cCaffDecoder>();
}

// Tests a file without loading its packet table and puts the file position back whether or not it
// is accepted. ALAC is tried by really opening a decoder, since it depends on a module that may be
// absent. IMA4 and AAC are accepted on the format id alone, so Init can still refuse such a file.
bool cCaffDecoder::CanDecode(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    const uint64_t position = file->Tell();
    CafInfo info;
    bool accepted = CheckCafHeader(*file) && ReadCafChunks(*file, info, false) && info.m_HasDescription;
    if (accepted)
    {
        if (info.IsFormat("alac"))
        {
            accepted = info.m_HasCookie && info.m_HasPacketTable && info.m_HasData &&
                       file->SeekTo(static_cast<int64_t>(info.m_CookieOffset)) == 0;
            if (accepted)
            {
                std::vector<uint8_t> cookie(static_cast<size_t>(info.m_CookieSize));
                cAlacPacketDecoder probe;
                accepted = (cookie.empty() ||
                            file->Read(cookie.data(), static_cast<uint32_t>(cookie.size())) == cookie.size()) &&
                           probe.Init(cookie.data(), cookie.size()) == 0;
            }
        }
        else
            accepted = info.IsFormat("ima4") || info.IsFormat("aac ");
    }
    file->SeekTo(static_cast<int64_t>(position));
    return accepted;
}

// Checks what the chosen codec needs, opens its decoder and fills in the format, packet count and
// total PCM size. It may fail after a decoder has been stored in a member; Init then calls Close,
// which releases it.
bool cCaffDecoder::InitFormat()
{
    const uint32_t rate = static_cast<uint32_t>(std::lround(m_Info.m_SampleRate));
    const uint16_t channels = static_cast<uint16_t>(m_Info.m_ChannelsPerFrame);
    uint64_t total = 0;
    if (m_Info.IsFormat("alac"))
    {
        if (!m_Info.m_HasCookie || !m_Info.m_HasPacketTable || !m_Info.m_HasData)
            return false;
        auto alac = std::make_shared<cAlacPacketDecoder>();
        // The output layout is built from the description's channel count but the decoder works
        // from the cookie's, so a file where the two differ is refused.
        if (alac->Init(m_Info.m_Cookie.data(), m_Info.m_Cookie.size()) != 0 || alac->GetChannels() != channels)
            return false;
        m_Alac = alac;
        m_PacketCount = m_Info.m_NumberPackets;
        total = m_Info.m_ValidFrames * (alac->GetBitDepth() / 8) * channels;
        m_Format.m_Channels = channels;
        m_Format.m_SamplesPerSec = rate;
        m_Format.m_BitsPerSample = static_cast<uint16_t>(alac->GetBitDepth());
        m_Format.m_BlockAlign = static_cast<uint16_t>(alac->GetBitDepth() / 8 * channels);
        m_Format.m_AvgBytesPerSec = m_Format.m_BlockAlign * rate;
    }
    else if (m_Info.IsFormat("ima4"))
    {
        // Packets are 34 bytes a channel of 64 frames each; anything else would be read out of step, and
        // a packet size of 0 would never move on.
        if (channels > 2 || m_Info.m_BytesPerPacket != kIma4PacketBytes * channels ||
            m_Info.m_FramesPerPacket != kIma4FramesPerPacket || !m_Info.m_HasData)
            return false;
        // The division drops an incomplete packet at the end. Stereo data of 6800 bytes holds 100
        // packets of 68, which makes 6400 frames and 25600 bytes of PCM.
        m_PacketCount = m_Info.m_DataSize / m_Info.m_BytesPerPacket;
        total = m_PacketCount * m_Info.m_FramesPerPacket * channels * 2;
        m_Format = MakePcm16Format(channels, rate);
    }
    else if (m_Info.IsFormat("aac "))
    {
        // The last test keeps the unsigned subtraction below from wrapping round to an enormous
        // length.
        if (!m_Info.m_HasPacketTable || !m_Info.m_HasData || m_Info.m_ValidFrames < m_Info.m_RemainderFrames)
            return false;
        m_PacketCount = m_Info.m_NumberPackets;
        total = (m_Info.m_ValidFrames - m_Info.m_RemainderFrames) * channels * 2;
        m_Format = MakePcm16Format(channels, rate);
        const SFaadFunctions* functions = FaadFunctions();
        if (functions == nullptr)
            return false;
        NeAACDecHandle faad = functions->m_Open();
        if (!faad)
            return false;
        NeAACDecConfigurationPtr config = functions->m_GetConfiguration(faad);
        config->defSampleRate = rate;
        config->outputFormat = FAAD_FMT_16BIT;
        functions->m_SetConfiguration(faad, config);
        unsigned long decoderRate = 0;
        unsigned char decoderChannels = 0;
        // Raw packets carry no header of their own: the decoder starts from the low-complexity set-up the
        // description gives (the library refuses to start from nothing).
        unsigned char setup[2];
        if (!MakeAacSetup(rate, channels, setup) ||
            functions->m_Init(faad, setup, sizeof setup, &decoderRate, &decoderChannels) < 0)
        {
            functions->m_Close(faad);
            return false;
        }
        // From here on Close frees the handle, so later failures simply return. The failure just
        // above had to close it directly because the member was not yet set.
        m_Faad = faad;
        if (decoderRate == rate * 2ull)
        {
            // Implicit spectral band replication: the decoder plays at twice the header's rate.
            m_Format.m_SamplesPerSec *= 2;
            m_Format.m_AvgBytesPerSec *= 2;
            total *= 2;
            // The packet length has to double with the rate, because Read, Seek and the buffer
            // size in ReadAac all count in output frames: 1024 frames at 22050 Hz become 2048 at
            // 44100 Hz. The block alignment stays, as a frame is no larger.
            m_Info.m_FramesPerPacket *= 2;
        }
        else if (decoderRate != rate)
        {
            TV_LOG_ERROR(1, "Decoder sample rate != file header sample rate -> %d != %d",
                         static_cast<int32_t>(decoderRate), static_cast<int32_t>(rate));
            return false;
        }
    }
    else
        return false;
    // The table's packets must lie inside the data, and the whole sound must have a 32-bit size.
    if (m_Info.m_HasPacketTable && !m_Info.m_PacketSizes.empty())
    {
        const size_t last = m_Info.m_PacketSizes.size() - 1;
        // Offsets are a running sum and never decrease, so testing the end of the last packet
        // covers all the earlier ones.
        if (m_Info.m_PacketOffsets[last] + m_Info.m_PacketSizes[last] > m_Info.m_DataSize)
            return false;
    }
    // ReadNextPacket and GetPacketOffset index the table by packet number, so the count must not
    // exceed it. IMA4 is exempt because its packets have a fixed size and their place is
    // calculated.
    if (m_PacketCount > m_Info.m_PacketSizes.size() && !m_Info.IsFormat("ima4"))
        return false;
    if (total >= 0x100000000ull)
        return false;
    m_Total = static_cast<uint32_t>(total);
    return true;
}

bool cCaffDecoder::Init(const std::shared_ptr<IAudioFile>& file)
{
    if (!file || m_Initialised)
        return false;
    const uint64_t position = file->Tell();
    m_Info = CafInfo();
    m_Format = SPcmFormat();
    if (!CheckCafHeader(*file) || !ReadCafChunks(*file, m_Info, true) || !m_Info.m_HasDescription ||
        !InitFormat())
    {
        // Close drops a half-built decoder and the parsed record, and the position goes back to
        // where the caller had it, so a failed Init leaves the object ready for another file.
        Close();
        file->SeekTo(static_cast<int64_t>(position));
        return false;
    }
    m_Format.m_FormatTag = 1;
    m_SkipFrames = 0;
    m_CurrentPacket = 0;
    file->SeekTo(static_cast<int64_t>(m_Info.m_DataOffset));
    m_File = file;
    m_Initialised = true;
    return true;
}

// Also runs from the destructor and after a failed Init, so each step copes with members that were
// never set or are already released.
void cCaffDecoder::Close()
{
    m_Initialised = false;
    m_File.reset();
    m_Alac.reset();
    m_Total = 0;
    m_CurrentPacket = 0;
    m_PacketCount = 0;
    // A decoder exists only where the library's functions were bound.
    if (m_Faad)
        FaadFunctions()->m_Close(static_cast<NeAACDecHandle>(m_Faad));
    m_Faad = nullptr;
    m_Info = CafInfo();
}

// Reads the packet at m_CurrentPacket from wherever the file stands, which must already be that
// packet's start. The packet number advances only when the whole packet was read.
bool cCaffDecoder::ReadNextPacket(uint8_t* destination, uint32_t capacity, uint32_t& size)
{
    // Out of packets, or one larger than a packet of this stream can be: the read ends.
    if (m_CurrentPacket >= m_PacketCount)
        return false;
    size = m_Info.m_PacketSizes[static_cast<size_t>(m_CurrentPacket)];
    if (size > capacity || m_File->Read(destination, size) != size)
        return false;
    ++m_CurrentPacket;
    return true;
}

uint64_t cCaffDecoder::GetPacketOffset(uint64_t packet) const
{
    if (m_Alac || m_Faad)
        return m_Info.m_DataOffset + m_Info.m_PacketOffsets[static_cast<size_t>(packet)];
    return m_Info.m_DataOffset + packet * m_Info.m_BytesPerPacket;
}

bool cCaffDecoder::ReadAlac(uint8_t* destination, uint32_t count, uint32_t& copied, uint32_t skipBytes)
{
    // The 512 bytes beyond the packet's PCM size admit a packet that came out slightly larger than
    // the sound it holds. For 4096 frames of 16-bit stereo that is 16384 + 512 = 16896, and a
    // bigger table entry ends the read.
    const uint32_t packetBytes = m_Info.m_FramesPerPacket * m_Format.m_BlockAlign + 512;
    DecodeBufferPool::CScopedBuffer input(packetBytes + kAlacPacketPadding);
    DecodeBufferPool::CScopedBuffer output(packetBytes);
    while (copied < count)
    {
        uint32_t size = 0;
        if (!ReadNextPacket(input.Get(), packetBytes, size))
            return false;
        std::memset(input.Get() + size, 0, kAlacPacketPadding);
        uint32_t frames = 0;
        if (m_Alac->Decode(input.Get(), size, output.Get(), m_Info.m_FramesPerPacket, frames) != 0)
            return false;
        const uint32_t produced = frames * m_Format.m_BlockAlign;
        // Happens when the last packet is shorter than the rest and an earlier read stopped
        // exactly at its end: everything in it was already delivered, so there is no more sound.
        if (produced <= skipBytes)
            return false;
        const uint32_t take = std::min(produced - skipBytes, count - copied);
        std::memcpy(destination + copied, output.Get() + skipBytes, take);
        copied += take;
        // Only the first packet of a read has frames to drop; the following ones are used from
        // their start.
        skipBytes = 0;
    }
    return true;
}

bool cCaffDecoder::ReadAac(uint8_t* destination, uint32_t count, uint32_t& copied, uint32_t skipBytes)
{
    const uint32_t packetBytes = m_Format.m_BlockAlign * m_Info.m_FramesPerPacket + 512;
    DecodeBufferPool::CScopedBuffer input(packetBytes);
    auto faad = static_cast<NeAACDecHandle>(m_Faad);
    while (copied < count)
    {
        uint32_t size = 0;
        if (!ReadNextPacket(input.Get(), packetBytes, size))
            return false;
        NeAACDecFrameInfo frame;
        std::memset(&frame, 0, sizeof frame);
        void* samples = FaadFunctions()->m_Decode(faad, &frame, input.Get(), size);
        if (frame.error != 0)
            return false;
        // The decoder can take in a packet without giving sound for it yet. The next packet is
        // then fetched, and skipBytes is kept for the first one that does produce samples.
        if (!samples || frame.samples == 0)
            continue;
        const uint8_t* pcm = static_cast<const uint8_t*>(samples);
        // The library counts samples over all channels together, so two bytes for each gives the
        // whole size without multiplying by the channels.
        uint64_t produced64 = static_cast<uint64_t>(frame.samples) * 2;
        if (frame.channels != m_Format.m_Channels)
        {
            // The library hands every mono stream out as stereo, in case parametric stereo follows: the
            // file's one channel is the left of each pair. The packet is decoded, so its buffer takes it.
            const uint32_t frames = static_cast<uint32_t>(frame.samples / 2);
            if (m_Format.m_Channels != 1 || frame.channels != 2 || frames * 2ull > packetBytes)
                return false;
            const auto* pairs = static_cast<const int16_t*>(samples);
            auto* left = reinterpret_cast<int16_t*>(input.Get());
            for (uint32_t i = 0; i < frames; ++i)
                left[i] = pairs[2 * static_cast<size_t>(i)];
            pcm = input.Get();
            produced64 = frames * 2ull;
        }
        const uint32_t produced = static_cast<uint32_t>(std::min<uint64_t>(produced64, 0xFFFFFFFFu));
        if (produced <= skipBytes)
            return false;
        const uint32_t take = std::min(produced - skipBytes, count - copied);
        std::memcpy(destination + copied, pcm + skipBytes, take);
        copied += take;
        skipBytes = 0;
    }
    return true;
}

bool cCaffDecoder::ReadIma4(uint8_t* destination, uint32_t count, uint32_t& copied, uint32_t skipBytes)
{
    const uint32_t channels = m_Format.m_Channels;
    const uint32_t packetPcm = m_Info.m_FramesPerPacket * m_Format.m_BlockAlign;
    const uint32_t packetsPerChunk = kIma4ChunkBytes / packetPcm;
    const uint64_t wantedPcm = static_cast<uint64_t>(skipBytes) + count - count % m_Format.m_BlockAlign;
    // Rounds up to whole packets, counting the bytes to be dropped. In 16-bit stereo a packet is
    // 256 bytes of PCM, so 1000 bytes wanted after 40 to skip need (1040 + 255) / 256 = 5 packets.
    uint64_t packetsNeeded = (wantedPcm + packetPcm - 1) / packetPcm;
    DecodeBufferPool::CScopedBuffer input(kIma4ChunkBytes);
    DecodeBufferPool::CScopedBuffer output(kIma4ChunkBytes);
    while (copied < count)
    {
        if (m_CurrentPacket >= m_PacketCount)
            return false;
        const uint32_t k = static_cast<uint32_t>(
            std::min<uint64_t>({packetsPerChunk, std::max<uint64_t>(packetsNeeded, 1), m_PacketCount - m_CurrentPacket}));
        const uint32_t bytes = k * m_Info.m_BytesPerPacket;
        if (m_File->Read(input.Get(), bytes) != bytes)
            return false;
        m_CurrentPacket += k;
        packetsNeeded = packetsNeeded > k ? packetsNeeded - k : 0;
        auto* pcm = reinterpret_cast<int16_t*>(output.Get());
        uint32_t decoded = 0;
        // Each pass fills one channel's slots in the same output buffer, and the returned sizes
        // add up to the PCM of the whole run.
        for (uint32_t c = 0; c < channels; ++c)
            decoded += DecodeIma4Packets(input.Get(), pcm, channels, c, k);
        const uint32_t available = decoded > skipBytes ? decoded - skipBytes : 0;
        const uint32_t take = std::min(available, count - copied);
        std::memcpy(destination + copied, output.Get() + skipBytes, take);
        copied += take;
        skipBytes = 0;
    }
    return true;
}

// Delivers up to count bytes and reports the number in bytesRead. A false result can still come
// with data: when the sound ends or a packet fails partway through, the bytes copied before that
// are reported, so callers must look at bytesRead first.
bool cCaffDecoder::Read(void* destination, uint32_t count, uint32_t& bytesRead)
{
    bytesRead = 0;
    if (!m_Initialised)
        return false;
    const uint32_t skipBytes = m_SkipFrames * m_Format.m_BlockAlign;
    auto* target = static_cast<uint8_t*>(destination);
    uint32_t copied = 0;
    bool more = false;
    if (m_Alac)
        more = ReadAlac(target, count, copied, skipBytes);
    else if (m_Faad)
        more = ReadAac(target, count, copied, skipBytes);
    else
        more = ReadIma4(target, count, copied, skipBytes);
    bytesRead = copied;
    // Taken modulo the packet length, this is how many frames of the packet holding the next frame
    // are already used. After 250 frames from a skip of 10 with 64 to a packet, 260 % 64 = 4, so
    // the fifth packet read is stepped back to and its first 4 frames are dropped next time.
    m_SkipFrames = static_cast<uint32_t>((copied / m_Format.m_BlockAlign + static_cast<uint64_t>(m_SkipFrames)) %
                                         m_Info.m_FramesPerPacket);
    // A read that stopped inside a packet leaves the rest of it for the next read: that packet is decoded
    // again and the frames already delivered are dropped, so reads of any size lose nothing.
    if (more && m_SkipFrames != 0 && m_CurrentPacket > 0)
    {
        --m_CurrentPacket;
        if (m_File->SeekTo(static_cast<int64_t>(GetPacketOffset(m_CurrentPacket))) == -1)
            return false;
    }
    return more;
}

// Moves to a byte offset in the PCM, rounded down to a whole frame; the total size itself is
// already out of range. Nothing is decoded here. With 4-byte frames and 1024 to a packet, byte
// 10000 is frame 2500, which is packet 2 with 452 frames for the next Read to drop.
bool cCaffDecoder::Seek(uint32_t bytes)
{
    if (!m_File || !m_Initialised || bytes >= m_Total)
        return false;
    const uint32_t frames = bytes / m_Format.m_BlockAlign;
    const uint64_t packet = frames / m_Info.m_FramesPerPacket;
    if (packet >= m_PacketCount)
        return false;
    m_SkipFrames = frames % m_Info.m_FramesPerPacket;
    m_CurrentPacket = packet;
    return m_File->SeekTo(static_cast<int64_t>(GetPacketOffset(packet))) != -1;
}
} // namespace Tovra
