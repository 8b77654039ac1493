// The decoders on files made in memory: what they accept and refuse, and that the PCM they give back is
// the sound that was written.

#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <functional>

#include "platform/Source/Audio2/CaffDecoder.h"
#include "platform/Source/Audio2/Decoder.h"
#include "platform/Source/Audio2/VorbisDecoder.h"
#include "platform/Source/Audio2/WaveDecoder.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SoundFixtures.h"

namespace
{
using namespace Tovra;
using namespace Tovra::Test;

// Each call makes a new file object, so decoders opened from the same bytes have read positions of
// their own.
std::shared_ptr<IAudioFile> FileOf(const std::string& bytes, const std::string& name = "sound")
{
    return std::make_shared<CMemoryAudioFile>(name, bytes);
}

// Everything a decoder gives from its start, read in pieces of the given size.
std::string DecodeAll(IDecoder& decoder, uint32_t piece = 65536)
{
    std::string out;
    std::vector<char> buffer(piece);
    while (out.size() < decoder.GetDataSize())
    {
        uint32_t got = 0;
        // The last request is cut to what remains: 5248 bytes in pieces of 1000 end with a request
        // for 248. A decoder is therefore not asked here for more than its stated total.
        const uint32_t wanted = std::min<uint32_t>(piece, decoder.GetDataSize() - static_cast<uint32_t>(out.size()));
        const bool more = decoder.Read(buffer.data(), wanted, got);
        out.append(buffer.data(), got);
        // Bytes that came with a false result are already kept. Stopping on zero bytes prevents an
        // endless loop when a decoder gives less than its stated size.
        if (!more || got == 0)
            break;
    }
    return out;
}

// ---- WAV -------------------------------------------------------------------------------------------------

TEST(WaveDecoder, RefusesDamagedFormatChunks)
{
    struct SCase
    {
        const char* m_Name;
        SWaveLayout m_Layout;
    };
    // Starts from the default layout and applies the change, so a case differs from a good file
    // just in the fields it names.
    auto layout = [](auto change)
    {
        SWaveLayout s;
        change(s);
        return s;
    };
    const SCase cases[] = {
        {"format chunk under 16 bytes", layout([](SWaveLayout& s) { s.m_FormatChunkSize = 14; })},
        {"block alignment 0", layout([](SWaveLayout& s) { s.m_BlockAlign = 0xFFFF; })},
        {"block alignment not channels x bytes", layout([](SWaveLayout& s) { s.m_BlockAlign = 3; })},
        {"zero rate", layout([](SWaveLayout& s) { s.m_Rate = 0; })},
        {"zero channels", layout([](SWaveLayout& s) { s.m_Channels = 0; s.m_BlockAlign = 2; })},
        {"not PCM", layout([](SWaveLayout& s) { s.m_FormatTag = 3; })},
        {"data past 128 chunk headers", layout([](SWaveLayout& s) { s.m_ExtraChunks = 128; })},
    };
    for (const SCase& entry : cases)
    {
        SWaveLayout s = entry.m_Layout;
        std::string file = MakeWave(s, std::string(400, '\x10'));
        // 0xFFFF in the table is a marker for this case. The field sits at byte 32: 12 bytes of
        // RIFF header, 8 of chunk header and 12 into the format chunk, low byte first.
        if (s.m_BlockAlign == 0xFFFF)
        {
            // A block alignment of 0 written over the made header.
            file[32] = 0;
            file[33] = 0;
        }
        cWaveDecoder decoder;
        auto audio = FileOf(file);
        EXPECT_FALSE(decoder.CanDecode(audio)) << entry.m_Name;
        // The probe has to put the position back to the start, because Init and any other decoder
        // tried next read the same file object.
        EXPECT_EQ(audio->Tell(), 0u) << entry.m_Name;
        EXPECT_FALSE(decoder.Init(audio)) << entry.m_Name;
    }
}

TEST(WaveDecoder, SkipsLongFormatChunksAndOddChunkPadding)
{
    const std::string data = "\x01\x02\x03\x04\x05\x06\x07\x08";
    SWaveLayout layout;
    layout.m_FormatChunkSize = 18;
    // Each of these takes 8 + 5 + 1 = 14 bytes. A reader that forgot the pad byte would look for
    // the next chunk header one byte too early.
    layout.m_ExtraChunks = 3;
    layout.m_ExtraChunkSize = 5; // each followed by its pad byte
    cWaveDecoder decoder;
    auto file = FileOf(MakeWave(layout, data));
    ASSERT_TRUE(decoder.CanDecode(file));
    ASSERT_TRUE(decoder.Init(file));
    EXPECT_EQ(DecodeAll(decoder), data);
    SWaveLayout many;
    // One chunk fewer than the 128 refused in the test above, so the two tests hold the limit from
    // both sides.
    many.m_ExtraChunks = 127;
    cWaveDecoder second;
    EXPECT_TRUE(second.Init(FileOf(MakeWave(many, data)))) << "127 chunks before the data are within the budget";
}

TEST(WaveDecoder, HandsOnAnySampleSizeAndBoundsTheDataByTheFile)
{
    // Samples are handed on as stored, with no conversion to 16 bits, so the output is compared
    // byte for byte at every size.
    for (uint16_t bits : {8, 16, 24, 32})
    {
        SWaveLayout layout;
        layout.m_Bits = bits;
        std::string data;
        // A stereo frame takes bits / 4 bytes, so 6 x bits bytes make 24 whole frames at each
        // size, for example 96 bytes of 4-byte frames at 16 bits.
        for (int i = 0; i < 6 * bits; ++i)
            data.push_back(static_cast<char>(i * 7));
        cWaveDecoder decoder;
        ASSERT_TRUE(decoder.Init(FileOf(MakeWave(layout, data)))) << bits;
        EXPECT_EQ(decoder.GetFormat().m_BitsPerSample, bits);
        EXPECT_EQ(decoder.GetFormat().m_BlockAlign, 2 * bits / 8);
        EXPECT_EQ(DecodeAll(decoder), data) << bits;
    }
    // A data chunk that claims more than the file holds is read as far as the file goes.
    std::string file = MakeWave(SWaveLayout(), std::string(64, 'a'));
    // Leaves 54 of the 64 data bytes while the header still claims 64. The total is rounded down
    // to whole 4-byte frames, which gives 52.
    file.resize(file.size() - 10);
    cWaveDecoder decoder;
    ASSERT_TRUE(decoder.Init(FileOf(file)));
    EXPECT_EQ(decoder.GetDataSize(), 52u);
}

TEST(WaveDecoder, SeeksWithinTheData)
{
    const std::vector<int16_t> tone = MakeTone(1000, 2);
    const std::string bytes = SamplesToBytes(tone);
    cWaveDecoder decoder;
    ASSERT_TRUE(decoder.Init(FileOf(MakeWave16(2, 44100, tone))));
    // Byte 400 is the start of frame 100, as a 16-bit stereo frame has 4 bytes.
    ASSERT_TRUE(decoder.Seek(400));
    char buffer[100];
    uint32_t got = 0;
    ASSERT_TRUE(decoder.Read(buffer, 100, got));
    EXPECT_EQ(std::string(buffer, got), bytes.substr(400, 100));
    // The end itself is no valid position: 1000 frames make 4000 bytes, and a seek to 4000 is
    // refused.
    EXPECT_FALSE(decoder.Seek(static_cast<uint32_t>(bytes.size())));
}

// ---- Ogg Vorbis ------------------------------------------------------------------------------------------

TEST(VorbisDecoder, DecodesWhatTheLibraryDecodes)
{
    const std::string file = MakeVorbis(2, 44100, MakeTone(30000, 2));
    ASSERT_FALSE(file.empty());
    // The bare library over the same bytes, through its own memory callbacks.
    FILE* memory = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
    OggVorbis_File bare;
    // On success the library owns the FILE and ov_clear closes it, so there is no fclose here.
    ASSERT_EQ(ov_open(memory, &bare, nullptr, 0), 0);
    std::string expected;
    char buffer[4096];
    int section = 0;
    long got = 0;
    // The arguments ask for little-endian, 2-byte, signed samples, the form the decoder must give.
    // ov_read returns 0 at the end and a negative number on an error, and either ends the loop.
    while ((got = ov_read(&bare, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
        expected.append(buffer, static_cast<size_t>(got));
    ov_clear(&bare);

    cVorbisDecoder decoder;
    auto audio = FileOf(file);
    ASSERT_TRUE(decoder.CanDecode(audio));
    EXPECT_EQ(audio->Tell(), 0u);
    ASSERT_TRUE(decoder.Init(audio));
    EXPECT_EQ(decoder.GetFormat().m_Channels, 2);
    // 44100 frames x 2 channels x 2 bytes.
    EXPECT_EQ(decoder.GetFormat().m_AvgBytesPerSec, 176400u);
    EXPECT_EQ(decoder.GetDataSize(), 30000u * 4);
    // The pieces of 8192 differ from the 4096-byte buffer used with the bare library, so the
    // result must not depend on how the reads are cut.
    EXPECT_EQ(DecodeAll(decoder, 8192), expected);
    // Goes back after the whole stream was read, to byte 4000, which is frame 1000.
    ASSERT_TRUE(decoder.Seek(4000));
    uint32_t read = 0;
    ASSERT_TRUE(decoder.Read(buffer, 400, read));
    EXPECT_EQ(std::string(buffer, read), expected.substr(4000, 400));
}

TEST(VorbisDecoder, AReadPastTheEndWarnsAndSucceedsShort)
{
    cVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Init(FileOf(MakeVorbis(1, 22050, MakeTone(5000, 1)))));
    // The 5000 mono frames make 10000 bytes, so 4000 are left after this position.
    ASSERT_TRUE(decoder.Seek(6000));
    // Made after Init and Seek, so that the line looked for belongs to the read.
    CCapturedLog log;
    std::vector<char> buffer(decoder.GetDataSize());
    uint32_t read = 0;
    EXPECT_TRUE(decoder.Read(buffer.data(), decoder.GetDataSize(), read));
    EXPECT_EQ(read, decoder.GetDataSize() - 6000);
    // 10000 bytes were asked for and 4000 delivered, so 6000 are missing. That this equals the
    // seek position follows from asking for the full size.
    EXPECT_TRUE(log.HasLine("Undecoded bytes count: 6000"));
}

TEST(VorbisDecoder, RefusesWhatIsNotVorbis)
{
    cVorbisDecoder decoder;
    auto wave = FileOf(MakeWave16(1, 8000, MakeTone(100, 1)));
    EXPECT_FALSE(decoder.CanDecode(wave));
    EXPECT_EQ(wave->Tell(), 0u);
    // Begins with the page mark of Ogg, but the zero bytes after it hold no Vorbis headers, so the
    // mark alone must not be enough.
    EXPECT_FALSE(decoder.Init(FileOf(std::string("OggS") + std::string(200, '\0'))));
}

// The stream with its last page claiming the given granule position, which a seekable reader takes for the
// number of frames; the page's checksum is made again so that the page is still read. The stream needs an
// audio page before the last: the reader counts the total from the first audio page's own position.
std::string WithLastGranule(std::string file, uint64_t granule)
{
    const size_t last = file.rfind("OggS");
    EXPECT_NE(last, std::string::npos);
    // The search starts before the last mark and so finds the page in front of it. Bytes 6 to 13
    // of a page are its granule position, and header pages carry 0 there.
    const size_t before = file.rfind("OggS", last - 1);
    EXPECT_NE(file.substr(before + 6, 8), std::string(8, '\0')) << "the page before the last holds audio";
    ogg_page page;
    // The page points into the string, which must not grow or shrink until the checksum is
    // written.
    page.header = reinterpret_cast<unsigned char*>(&file[last]);
    // A page header has 27 fixed bytes, the last of which counts the segment sizes that follow,
    // one byte each.
    page.header_len = 27 + static_cast<uint8_t>(file[last + 26]);
    page.body = page.header + page.header_len;
    page.body_len = static_cast<long>(file.size() - last) - page.header_len;
    // The segment sizes add up to the body length. If "OggS" had turned up by chance inside packet
    // data, the sum would hardly match the rest of the file.
    long lacing = 0;
    for (long i = 27; i < page.header_len; ++i)
        lacing += page.header[i];
    EXPECT_EQ(lacing, page.body_len) << "the last \"OggS\" is the last page's";
    // The position is stored low byte first: 1 << 30 becomes 00 00 00 40 00 00 00 00.
    for (int i = 0; i < 8; ++i)
        file[last + 6 + i] = static_cast<char>((granule >> (8 * i)) & 0xFF);
    // Has to come after the new position, since the checksum covers the header too. The library
    // clears the old checksum field, computes over header and body, and stores the result in the
    // header.
    ogg_page_checksum_set(&page);
    return file;
}

// Refuses every seek, as a pipe would.
class CUnseekableAudioFile final : public CForwardingAudioFile
{
public:
    explicit CUnseekableAudioFile(const std::string& bytes)
        : CForwardingAudioFile(std::make_shared<CMemoryAudioFile>("unseekable", bytes))
    {
    }
    // Both ways of seeking are overridden, so neither can reach the memory file underneath.
    int32_t Seek(int64_t, int32_t) override { return -1; }
    int32_t SeekTo(int64_t) override { return -1; }
};

TEST(VorbisDecoder, RefusesATotalOfFourGibibytesOrMoreAndOneItCannotKnow)
{
    const std::string mono = MakeVorbis(1, 22050, MakeTone(88200, 1), 1.0f);
    const std::string stereo = MakeVorbis(2, 44100, MakeTone(88200, 2), 1.0f);
    struct SCase
    {
        const std::string* m_File;
        uint64_t m_Frames;
        bool m_Accepted;
    };
    // Frames x channels x 2 bytes must stay below 4 GiB: the last frame that fits is accepted whole, one
    // more is refused rather than cut to a size that wraps round.
    const SCase cases[] = {
        {&stereo, (1ull << 30) - 1, true}, {&stereo, 1ull << 30, false}, {&stereo, 1ull << 40, false},
        {&mono, (1ull << 31) - 1, true},   {&mono, 1ull << 31, false},
    };
    for (const SCase& entry : cases)
    {
        // The case is told by which of the two strings it points to. A frame takes 4 bytes in
        // stereo and 2 in mono, hence the limits of 2^30 and 2^31 frames.
        const uint16_t channels = entry.m_File == &stereo ? 2 : 1;
        cVorbisDecoder decoder;
        auto file = FileOf(WithLastGranule(*entry.m_File, entry.m_Frames));
        // The probe accepts the streams that are too long as well; refusing them is left to Init,
        // which works out the total.
        EXPECT_TRUE(decoder.CanDecode(file)) << entry.m_Frames;
        EXPECT_EQ(decoder.Init(file), entry.m_Accepted) << channels << " channels, " << entry.m_Frames;
        if (entry.m_Accepted)
        {
            // m_Frames has 64 bits, so the product cannot wrap here: (2^30 - 1) x 2 x 2 is
            // 4,294,967,292, while one frame more would give 2^32, which is 0 in 32 bits.
            EXPECT_EQ(decoder.GetDataSize(), entry.m_Frames * channels * 2) << entry.m_Frames;
        }
    }
    // Without seeking the library cannot find the last page, and answers an error for the total.
    cVorbisDecoder decoder;
    EXPECT_FALSE(decoder.Init(std::make_shared<CUnseekableAudioFile>(stereo)));
    // A refused Init must not leave a size behind.
    EXPECT_EQ(decoder.GetDataSize(), 0u);
}

// ---- CAF -------------------------------------------------------------------------------------------------

TEST(CaffDecoder, RefusesBadHeadersAndDescriptions)
{
    const std::vector<int16_t> tone = MakeTone(256, 1);
    const std::string good = MakeCafIma4(1, 22050, tone);
    // Everything after the description: 8 bytes of file header, then a chunk header of 12 and its
    // 32 bytes of content. The cases put a changed description in front of it.
    const std::string data = good.substr(8 + 12 + 32);
    struct SCase
    {
        const char* m_Name;
        std::string m_File;
    };
    // The other fields stay consistent where they can: nine channels come with 306 = 9 x 34 bytes
    // per packet, so the channel count is what gets refused. The last case keeps the size's low
    // byte 0x20 but sets its highest to 0x7f, a huge size that is still positive as a signed
    // number.
    const SCase cases[] = {
        {"version 2", CafHeader(2, 0) + good.substr(8)},
        {"non-zero flags", CafHeader(1, 1) + good.substr(8)},
        {"desc of 31 bytes", CafHeader() + CafChunk("desc", CafDescription(22050, "ima4", 34, 64, 1, 0).substr(0, 31)) + data},
        {"no channels", CafHeader() + CafChunk("desc", CafDescription(22050, "ima4", 34, 64, 0, 0)) + data},
        {"nine channels", CafHeader() + CafChunk("desc", CafDescription(22050, "ima4", 306, 64, 9, 0)) + data},
        {"no frames per packet", CafHeader() + CafChunk("desc", CafDescription(22050, "ima4", 34, 0, 1, 0)) + data},
        {"65,537 frames per packet", CafHeader() + CafChunk("desc", CafDescription(22050, "ima4", 34, 65537, 1, 0)) + data},
        {"IMA4 of zero bytes per packet", CafHeader() + CafChunk("desc", CafDescription(22050, "ima4", 0, 64, 1, 0)) + data},
        {"unknown format", CafHeader() + CafChunk("desc", CafDescription(22050, "lpcm", 2, 1, 1, 16)) + data},
        {"chunk larger than the file", good.substr(0, 8) + "desc" + std::string("\x7f\0\0\0\0\0\0\x20", 8) + good.substr(20)},
    };
    for (const SCase& entry : cases)
    {
        cCaffDecoder decoder;
        auto file = FileOf(entry.m_File);
        // The probe takes any IMA4 description; opening it refuses the damaged one.
        if (std::strcmp(entry.m_Name, "IMA4 of zero bytes per packet") != 0)
        {
            EXPECT_FALSE(decoder.CanDecode(file)) << entry.m_Name;
        }
        // Checked for the accepted probe too: whatever the answer, the file is back at its start.
        EXPECT_EQ(file->Tell(), 0u) << entry.m_Name;
        EXPECT_FALSE(decoder.Init(file)) << entry.m_Name;
        // A failed Init has to rewind as well, unlike the WAV test above, which checks the
        // position just after the probe.
        EXPECT_EQ(file->Tell(), 0u) << entry.m_Name;
    }
}

TEST(CaffDecoder, DecodesMonoIma4AtItsRate)
{
    // Forty full packets of 64 frames and 10 frames of a forty-first.
    const std::vector<int16_t> tone = MakeTone(64 * 40 + 10, 1);
    std::vector<int16_t> expected;
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(FileOf(MakeCafIma4(1, 22050, tone, &expected))));
    const SPcmFormat& format = decoder.GetFormat();
    EXPECT_EQ(format.m_Channels, 1);
    EXPECT_EQ(format.m_BitsPerSample, 16);
    EXPECT_EQ(format.m_BlockAlign, 2);
    EXPECT_EQ(format.m_AvgBytesPerSec, 44100u);
    // The last packet counts in full although the tone fills 10 of its 64 frames, so the total is
    // 5248 bytes and not 5140.
    EXPECT_EQ(decoder.GetDataSize(), 41u * 128) << "128 bytes of PCM per 34-byte packet";
    // Pieces of 1000 bytes end inside packets: the first stops 104 bytes into the eighth, after 7
    // x 128 = 896. The rest of a decoded packet must be kept for the next read.
    EXPECT_EQ(DecodeAll(decoder, 1000), SamplesToBytes(expected));
}

TEST(CaffDecoder, DecodesStereoIma4ChannelByChannel)
{
    // A silent left channel and a loud right one: the right must come from the second half of each packet.
    std::vector<int16_t> tone = MakeTone(64 * 12, 2);
    // The samples are interleaved, so the even places are the left channel.
    for (size_t i = 0; i < tone.size(); i += 2)
        tone[i] = 0;
    std::vector<int16_t> expected;
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(FileOf(MakeCafIma4(2, 44100, tone, &expected))));
    const std::string decoded = DecodeAll(decoder);
    ASSERT_EQ(decoded, SamplesToBytes(expected));
    int32_t loudestLeft = 0;
    for (size_t i = 0; i < expected.size(); i += 2)
        loudestLeft = std::max(loudestLeft, std::abs(static_cast<int32_t>(expected[i])));
    // IMA4 is lossy, so silence is allowed to come back slightly off zero. The check reads the
    // expected samples, which the decoder's output was just found equal to.
    EXPECT_LT(loudestLeft, 64);
}

TEST(CaffDecoder, SeekingInsideAPacketDropsTheFramesBeforeThePosition)
{
    const std::vector<int16_t> tone = MakeTone(64 * 20, 1);
    std::vector<int16_t> expected;
    const std::string file = MakeCafIma4(1, 44100, tone, &expected);
    const std::string all = SamplesToBytes(expected);
    // In frames these are 0, 70, 320 and 1000: the start, 6 frames into the second packet, the
    // exact start of the sixth, and 40 frames into the sixteenth (15 x 64 = 960).
    for (uint32_t position : {0u, 2u * 70, 2u * 64 * 5, 2u * 1000})
    {
        cCaffDecoder decoder;
        ASSERT_TRUE(decoder.Init(FileOf(file)));
        ASSERT_TRUE(decoder.Seek(position));
        // 256 bytes are two packets of PCM, so a read that starts inside a packet has to draw on
        // three.
        std::vector<char> buffer(256);
        uint32_t got = 0;
        decoder.Read(buffer.data(), 256, got);
        ASSERT_EQ(got, 256u) << position;
        EXPECT_EQ(std::string(buffer.data(), got), all.substr(position, 256)) << position;
    }
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(FileOf(file)));
    // As with WAV, the position equal to the size, here 20 x 128 = 2560, is refused.
    EXPECT_FALSE(decoder.Seek(static_cast<uint32_t>(all.size())));
}

TEST(CaffDecoder, AppleLosslessDecodesToTheSamplesWritten)
{
    for (uint16_t bits : {16, 24})
    {
        const std::vector<int16_t> tone = MakeTone(10000, 2, bits);
        std::vector<int32_t> samples(tone.begin(), tone.end());
        // Widens the samples to 24 bits with a low byte that is not zero, so a decoder that kept
        // just the upper 16 bits would be noticed.
        if (bits == 24)
            for (int32_t& sample : samples)
                sample = sample * 256 + 17;
        const std::string file = MakeCafAlac(2, 48000, samples, bits);
        ASSERT_FALSE(file.empty()) << bits;
        cCaffDecoder decoder;
        auto audio = FileOf(file);
        ASSERT_TRUE(decoder.CanDecode(audio)) << bits;
        ASSERT_TRUE(decoder.Init(audio)) << bits;
        EXPECT_EQ(decoder.GetFormat().m_BitsPerSample, bits);
        EXPECT_EQ(decoder.GetFormat().m_SamplesPerSec, 48000u);
        // 40000 bytes at 16 bits and 60000 at 24, where a sample takes three bytes and is not
        // padded to four.
        EXPECT_EQ(decoder.GetDataSize(), 10000u * 2 * bits / 8);
        std::string expected;
        // Writes each sample low byte first in bits / 8 bytes. The unsigned cast makes the shift
        // independent of the sign.
        for (int32_t sample : samples)
            for (int b = 0; b < bits / 8; ++b)
                expected.push_back(static_cast<char>((static_cast<uint32_t>(sample) >> (8 * b)) & 0xFF));
        // Each piece asks for the PCM of 4096 frames, 16384 bytes at 16 bits and 24576 at 24.
        EXPECT_EQ(DecodeAll(decoder, 4096 * 2 * bits / 8), expected) << bits;
    }
}

TEST(CaffDecoder, AppleLosslessPacketsOutsideTheirBoundsAreRefusedOrEndTheRead)
{
    const std::vector<int16_t> tone = MakeTone(9000, 1);
    std::string file = MakeCafAlac(1, 44100, std::vector<int32_t>(tone.begin(), tone.end()), 16);
    ASSERT_FALSE(file.empty());
    // A packet-table entry that reaches past the data is refused at the start.
    cCaffDecoder refused;
    EXPECT_FALSE(refused.Init(FileOf(
        MakeCafAlac(1, 44100, std::vector<int32_t>(tone.begin(), tone.end()), 16, SCafPacketDamage{1u << 30}))));
    // A packet count larger than the table is refused.
    const size_t pakt = file.find("pakt");
    ASSERT_NE(pakt, std::string::npos);
    std::string moreThanTable = file;
    // The packet count is the first field after the 12-byte chunk header, 8 bytes with the highest
    // first, so byte 7 is its lowest. 0x40 claims 64 packets where 9000 frames need three of 4096.
    moreThanTable[pakt + 12 + 7] = '\x40';
    cCaffDecoder counted;
    EXPECT_FALSE(counted.Init(FileOf(moreThanTable)));
}

TEST(CaffDecoder, APacketLargerThanItsBufferEndsTheRead)
{
    // Each file is consistent (the table adds up to the data), but one packet holds more bytes than a packet
    // of its stream can: frames per packet x block alignment + 512. Reading it would write past the buffer.
    const std::vector<int16_t> tone = MakeTone(4096 * 5, 2);
    struct SCase
    {
        const char* m_Name;
        // Makes the same stream with or without damage, so that the output before the grown packet
        // can be compared with the intact file's.
        std::function<std::string(const SCafPacketDamage&)> m_Make;
        uint32_t m_Capacity;
        // Counted from 0, so it is also the number of intact packets in front of the grown one.
        uint32_t m_GrownPacket;
        uint32_t m_BytesPerPacket;
    };
    const SCase cases[] = {
        {"ALAC",
         [&](const SCafPacketDamage& damage)
         { return MakeCafAlac(2, 44100, std::vector<int32_t>(tone.begin(), tone.end()), 16, damage); },
         4096 * 4 + 512, 2, 4096 * 4},
        {"AAC", [&](const SCafPacketDamage& damage) { return MakeCafAac(2, 44100, tone, damage); }, 1024 * 4 + 512, 3,
         1024 * 4},
    };
    for (const SCase& entry : cases)
    {
        const std::string intact = entry.m_Make({});
        ASSERT_FALSE(intact.empty()) << entry.m_Name;
        cCaffDecoder whole;
        ASSERT_TRUE(whole.Init(FileOf(intact))) << entry.m_Name;
        // The reference for the damaged file, whose output must be a beginning of it.
        const std::string all = DecodeAll(whole, 4096);

        SCafPacketDamage damage;
        damage.m_GrownPacket = entry.m_GrownPacket;
        // The smallest size that must be refused: 16384 + 512 + 1 = 16897 bytes for ALAC and 4096
        // + 512 + 1 = 4609 for AAC.
        damage.m_GrownSize = entry.m_Capacity + 1;
        cCaffDecoder decoder;
        // Opening still succeeds, since the table agrees with the data; the bound is met when the
        // packet is read.
        ASSERT_TRUE(decoder.Init(FileOf(entry.m_Make(damage)))) << entry.m_Name;
        std::vector<char> buffer(decoder.GetDataSize());
        uint32_t got = 0;
        // The read fails as a whole but still reports in got the bytes it delivered before the
        // grown packet.
        EXPECT_FALSE(decoder.Read(buffer.data(), decoder.GetDataSize(), got)) << entry.m_Name;
        // The packets before the grown one, exactly as the intact file gives them, and nothing after.
        EXPECT_LE(got, entry.m_GrownPacket * entry.m_BytesPerPacket) << entry.m_Name;
        // For ALAC the count must lie between 16384 and 32768 bytes, for AAC between 8192 and
        // 12288.
        EXPECT_GE(got, (entry.m_GrownPacket - 1) * entry.m_BytesPerPacket) << entry.m_Name;
        EXPECT_EQ(std::string(buffer.data(), got), all.substr(0, got)) << entry.m_Name;
        // The end is lasting: another read gives nothing and does not go on with the packets
        // behind the grown one.
        EXPECT_FALSE(decoder.Read(buffer.data(), 4096, got)) << entry.m_Name;
        EXPECT_EQ(got, 0u) << entry.m_Name;
    }
}

TEST(CaffDecoder, AacDecodesThroughFaadAtTheRateTheLibraryPlays)
{
    // At 24 kHz and below the library assumes spectral band replication and plays at twice the header's
    // rate: format, total and the frames of each packet double. It also hands every mono stream out as
    // stereo; the decoder gives the file's one channel (a mono file once decoded to nothing).
    struct SCase
    {
        uint16_t m_Channels;
        uint32_t m_FileRate;
        uint32_t m_PlayedRate;
    };
    const SCase cases[] = {{2, 44100, 44100}, {1, 44100, 44100}, {2, 22050, 44100}, {1, 22050, 44100}, {1, 16000, 32000}};
    for (const SCase& entry : cases)
    {
        const std::string name = std::to_string(entry.m_Channels) + " channels at " + std::to_string(entry.m_FileRate);
        // Half a second of sound at the file's own rate, not at the played one.
        const std::vector<int16_t> tone = MakeTone(entry.m_FileRate / 2, entry.m_Channels);
        const std::string file = MakeCafAac(entry.m_Channels, entry.m_FileRate, tone);
        ASSERT_FALSE(file.empty()) << name;
        cCaffDecoder decoder;
        auto audio = FileOf(file);
        ASSERT_TRUE(decoder.CanDecode(audio)) << name;
        ASSERT_TRUE(decoder.Init(audio)) << name;
        const SPcmFormat& format = decoder.GetFormat();
        EXPECT_EQ(format.m_SamplesPerSec, entry.m_PlayedRate) << name;
        EXPECT_EQ(format.m_Channels, entry.m_Channels) << name;
        EXPECT_EQ(format.m_BlockAlign, 2 * entry.m_Channels) << name;
        EXPECT_EQ(format.m_AvgBytesPerSec, entry.m_PlayedRate * format.m_BlockAlign) << name;
        // Valid frames less the remainder, from the packet table's header.
        const size_t pakt = file.find("pakt") + 12;
        // Reads a number stored with its highest byte first: the bytes 01 02 give 1 x 256 + 2 =
        // 258.
        auto be = [&file](size_t at, int count)
        {
            uint64_t value = 0;
            for (int i = 0; i < count; ++i)
                value = (value << 8) | static_cast<uint8_t>(file[at + i]);
            return value;
        };
        const uint64_t frames = be(pakt + 8, 8) - be(pakt + 20, 4);
        // The table counts frames at the file's rate, so the last factor is 2 for the 22050 and
        // 16000 cases and 1 for 44100. A mono file at 22050 thus yields 4 bytes for each frame
        // counted.
        EXPECT_EQ(decoder.GetDataSize(), frames * entry.m_Channels * 2 * (entry.m_PlayedRate / entry.m_FileRate)) << name;
        const std::string decoded = DecodeAll(decoder, 4096);
        EXPECT_EQ(decoded.size(), decoder.GetDataSize()) << name;
        // Lossy: the decoded sound is loud where the tone is loud.
        int64_t energy = 0;
        for (size_t i = 0; i + 1 < decoded.size(); i += 2)
        {
            // The low byte goes through uint8_t so that its top bit is not spread over the high
            // byte; the high byte keeps its sign.
            const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(decoded[i]) | (decoded[i + 1] << 8));
            energy += std::abs(static_cast<int32_t>(sample));
        }
        // The mean size of a sample. The divisor is at least 1, so a decoder that gave nothing
        // fails the check with 0 instead of dividing by zero.
        EXPECT_GT(energy / static_cast<int64_t>(std::max<size_t>(decoded.size() / 2, 1)), 3000) << name;
    }
}

TEST(CaffDecoder, PacketTableEntriesTakeAtMostFiveBytes)
{
    struct SCase
    {
        std::string m_Bytes;
        bool m_Read;
        uint32_t m_Value;
        size_t m_End;
    };
    // Each byte adds 7 bits, highest first, and its top bit says that another follows: 81 00 is 1
    // x 128 + 0. Five bytes hold 35 bits, so a first byte of 8f still fits 32 bits while 9f has
    // one bit too many and is refused.
    const SCase cases[] = {
        {std::string("\x05", 1), true, 5, 1},
        {std::string("\x81\x00", 2), true, 128, 2},
        {std::string("\x8f\xff\xff\xff\x7f", 5), true, 0xFFFFFFFFu, 5},
        // The fifth byte still carries a continuation bit: the entry ends there and the sixth byte is next.
        {std::string("\x80\x80\x80\x80\x81\x05", 6), true, 1, 5},
        {std::string("\x9f\xff\xff\xff\x7f", 5), false, 0, 5},
        {std::string("\x81", 1), false, 0, 1},
    };
    for (const SCase& entry : cases)
    {
        size_t position = 0;
        uint32_t value = 0;
        EXPECT_EQ(ReadCafVarInt(reinterpret_cast<const uint8_t*>(entry.m_Bytes.data()), entry.m_Bytes.size(), position,
                                value),
                  entry.m_Read);
        // After a refusal neither the value nor the position is compared, so those columns mean
        // nothing in the refused rows.
        if (entry.m_Read)
        {
            EXPECT_EQ(value, entry.m_Value);
            EXPECT_EQ(position, entry.m_End);
        }
    }
}

// ---- Decode-buffer pool ----------------------------------------------------------------------------------

TEST(DecodeBufferPool, KeepsAtMostHalfAMebibyteWaiting)
{
    // The pool is emptied when the last decoder goes, so one is kept alive for the whole test.
    cWaveDecoder keepsPoolAlive;
    // Drops whatever earlier tests left, so the byte counts below start from zero.
    DecodeBufferPool::Empty();
    uint8_t* large = DecodeBufferPool::Acquire(400 * 1024);
    uint8_t* medium = DecodeBufferPool::Acquire(200 * 1024);
    DecodeBufferPool::Return(medium);
    EXPECT_EQ(DecodeBufferPool::GetPooledBytes(), 200u * 1024);
    // 400 KiB more would pass 512 KiB: freed at once.
    DecodeBufferPool::Return(large);
    // 200 + 400 = 600 KiB would be over the limit, so the count stays as it was and the medium
    // block keeps waiting.
    EXPECT_EQ(DecodeBufferPool::GetPooledBytes(), 200u * 1024);
    DecodeBufferPool::Empty();
    large = DecodeBufferPool::Acquire(400 * 1024);
    DecodeBufferPool::Return(large);
    EXPECT_EQ(DecodeBufferPool::GetPooledBytes(), 400u * 1024);
    // A small request takes the large block and keeps its size.
    uint8_t* small = DecodeBufferPool::Acquire(10);
    // The same address shows that the waiting block was reused rather than a new one made. While
    // it is lent out it does not count as pooled.
    EXPECT_EQ(small, large);
    EXPECT_EQ(DecodeBufferPool::GetPooledBytes(), 0u);
    DecodeBufferPool::Return(small);
    // The block counts with its full 400 KiB again, not with the 10 bytes last asked for.
    EXPECT_EQ(DecodeBufferPool::GetPooledBytes(), 400u * 1024);
}

TEST(DecodeBufferPool, TheLastDecoderEmptiesIt)
{
    // Decoders alive elsewhere would keep the pool filled, so the final check is made just when
    // there were none before.
    const uint32_t before = cDecoderBase::GetLiveCount();
    {
        cWaveDecoder decoder;
        DecodeBufferPool::Return(DecodeBufferPool::Acquire(1000));
        // Proves that the block really waited in the pool while the decoder lived; otherwise the
        // zero below would say nothing.
        EXPECT_GT(DecodeBufferPool::GetPooledCount(), 0u);
    }
    if (before == 0)
    {
        EXPECT_EQ(DecodeBufferPool::GetPooledCount(), 0u);
    }
}
} // namespace
