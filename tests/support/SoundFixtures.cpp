/*
 * Builds whole sound files as byte strings and hands such strings out again as open files. The WAV
 * and CAF writers append fields with the two byte-order helpers and wrap a finished body with its
 * size, so a body must be complete before it is wrapped. For Vorbis, ALAC and AAC the samples
 * first go through an encoder; ALAC and AAC packets then share one layout step, which writes their
 * sizes into a packet table next to the data. An encoder that refuses its settings leads to an
 * empty string.
 */
#include "tests/support/SoundFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include "platform/Source/Audio2/CaffDecoder.h"

namespace Tovra::Test
{
namespace
{
// Lowest byte first, as RIFF wants: 0x1234 in 2 bytes gives 34 12. Bits above the given width are
// dropped without notice.
void PutLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutBe(std::string& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string CafPacketTable(uint64_t packets, uint64_t validFrames, uint32_t priming, uint32_t remainder,
                           const std::vector<uint32_t>& sizes)
{
    // The fixed head takes 24 bytes. The sizes follow without separators, since the top bit of
    // each CafVarInt byte tells whether another belongs to it.
    std::string body;
    PutBe(body, packets, 8);
    PutBe(body, validFrames, 8);
    PutBe(body, priming, 4);
    PutBe(body, remainder, 4);
    for (uint32_t size : sizes)
        body += CafVarInt(size);
    return body;
}

std::string CafDataChunk(const std::string& packets)
{
    // A CAF data chunk opens with a 4-byte edit count, which the chunk size includes: 68 bytes of
    // packets give a size of 72.
    std::string body;
    PutBe(body, 0, 4);
    return CafChunk("data", body + packets);
}

// Runs one libavcodec encoder over planar frames made by fill(frame, channel, index) and collects the
// packets; extradata receives the encoder's set-up.
struct SEncoded
{
    std::vector<std::string> m_Packets;
    std::string m_Extradata;
    uint32_t m_FrameSize = 0;
    uint32_t m_Delay = 0;
};

// fill writes one sample: it gets the channel's plane, the channel, the frame's number in the
// whole sound (to read the source) and its index in this plane (to write to). If the encoder does
// not open, the result has neither packets nor extradata, which the callers test for.
template <typename Fill>
SEncoded EncodeWithLibavcodec(AVCodecID id, AVSampleFormat format, uint16_t channels, uint32_t rate,
                              uint32_t frames, int bitsPerRaw, Fill fill)
{
    SEncoded result;
    const AVCodec* codec = avcodec_find_encoder(id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_fmt = format;
    context->sample_rate = static_cast<int>(rate);
    av_channel_layout_default(&context->ch_layout, channels);
    context->bits_per_raw_sample = bitsPerRaw;
    if (id == AV_CODEC_ID_AAC)
        context->bit_rate = 96000 * channels;
    if (avcodec_open2(context, codec, nullptr) != 0)
    {
        avcodec_free_context(&context);
        return result;
    }
    // Frame size, padding and extradata are set while the encoder opens, so they are read after
    // avcodec_open2. An encoder that reports no fixed frame size is fed 4096 frames at a time.
    result.m_FrameSize = context->frame_size > 0 ? static_cast<uint32_t>(context->frame_size) : 4096;
    result.m_Delay = static_cast<uint32_t>(std::max(context->initial_padding, 0));
    if (context->extradata_size > 0)
        result.m_Extradata.assign(reinterpret_cast<const char*>(context->extradata),
                                  static_cast<size_t>(context->extradata_size));
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Takes packets until the encoder wants more input or has ended; both give a non-zero result.
    // The bytes are copied before the unref releases them.
    auto drain = [&]()
    {
        while (avcodec_receive_packet(context, packet) == 0)
        {
            result.m_Packets.emplace_back(reinterpret_cast<const char*>(packet->data),
                                          static_cast<size_t>(packet->size));
            av_packet_unref(packet);
        }
    };
    for (uint32_t start = 0; start < frames; start += result.m_FrameSize)
    {
        const uint32_t count = std::min(result.m_FrameSize, frames - start);
        // av_frame_get_buffer sizes the planes from the sample count, format and layout, so these
        // come first. The unref at the end of the round clears them, hence they are set again each
        // time.
        frame->nb_samples = static_cast<int>(count);
        frame->format = format;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        frame->sample_rate = static_cast<int>(rate);
        av_frame_get_buffer(frame, 0);
        for (uint16_t c = 0; c < channels; ++c)
            for (uint32_t i = 0; i < count; ++i)
                fill(frame->extended_data[c], c, start + i, i);
        avcodec_send_frame(context, frame);
        av_frame_unref(frame);
        drain();
    }
    // A null frame ends the input. An encoder that looks ahead may still hold packets, and without
    // this last drain the end of the sound would be lost.
    avcodec_send_frame(context, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return result;
}

std::string CafFromPackets(const std::string& description, const std::string& cookie, const SEncoded& encoded,
                           uint64_t validFrames, uint32_t priming, uint32_t framesPerPacket,
                           const SCafPacketDamage& damage)
{
    std::vector<uint32_t> sizes;
    std::string packets;
    for (size_t i = 0; i < encoded.m_Packets.size(); ++i)
    {
        const bool grown = damage.m_GrownSize != 0 && i == damage.m_GrownPacket;
        const std::string packet = grown ? std::string(damage.m_GrownSize, '\0') : encoded.m_Packets[i];
        sizes.push_back(static_cast<uint32_t>(packet.size()));
        packets += packet;
    }
    // Runs after the data is joined, so the table alone changes. If packet 0 was also grown, this
    // size wins in the table.
    if (damage.m_FirstPacketTableSize != 0 && !sizes.empty())
        sizes[0] = damage.m_FirstPacketTableSize;
    // Frames in the packets that are neither priming nor sound are the remainder. For 5000 frames
    // at 4096 a packet, two packets hold 8192, so 3192 are left over. Where nothing is left over
    // it is 0, which keeps the subtraction from wrapping.
    const uint64_t capacity = static_cast<uint64_t>(sizes.size()) * framesPerPacket;
    const uint64_t used = validFrames + priming;
    const uint32_t remainder = capacity > used ? static_cast<uint32_t>(capacity - used) : 0;
    std::string file = CafHeader() + CafChunk("desc", description);
    if (!cookie.empty())
        file += CafChunk("kuki", cookie);
    file += CafChunk("pakt", CafPacketTable(sizes.size(), validFrames, priming, remainder, sizes));
    file += CafDataChunk(packets);
    return file;
}
} // namespace

std::string MakeWave(const SWaveLayout& layout, const std::string& data)
{
    // Bits are rounded up to whole bytes: 12 bits take 2, so stereo gives 4. A block size from the
    // layout is used unchanged, in the byte rate too.
    const uint16_t blockAlign =
        layout.m_BlockAlign ? layout.m_BlockAlign : static_cast<uint16_t>(layout.m_Channels * ((layout.m_Bits + 7) / 8));
    std::string format;
    PutLe(format, layout.m_FormatTag, 2);
    PutLe(format, layout.m_Channels, 2);
    PutLe(format, layout.m_Rate, 4);
    PutLe(format, static_cast<uint64_t>(blockAlign) * layout.m_Rate, 4);
    PutLe(format, blockAlign, 2);
    PutLe(format, layout.m_Bits, 2);
    // The fields above fill 16 bytes. A chunk size of 18 adds two zero bytes, and one of 14 cuts
    // off the bits field.
    format.resize(layout.m_FormatChunkSize, '\0');
    std::string body = "WAVE";
    body += "fmt ";
    PutLe(body, layout.m_FormatChunkSize, 4);
    body += format;
    // RIFF chunks start at even offsets. The pad byte is left out of the chunk's own size, here as
    // for the extra chunks and the data.
    if (layout.m_FormatChunkSize & 1u)
        body.push_back('\0');
    for (uint32_t i = 0; i < layout.m_ExtraChunks; ++i)
    {
        body += "junk";
        PutLe(body, layout.m_ExtraChunkSize, 4);
        body += std::string(layout.m_ExtraChunkSize + (layout.m_ExtraChunkSize & 1u), 'x');
    }
    body += "data";
    PutLe(body, data.size(), 4);
    body += data;
    if (data.size() & 1u)
        body.push_back('\0');
    std::string file = "RIFF";
    // Counts "WAVE" but neither "RIFF" nor itself: the default layout with 4 data bytes gives 4 +
    // 24 + 12 = 40 in a file of 48.
    PutLe(file, body.size(), 4);
    return file + body;
}

std::string SamplesToBytes(const std::vector<int16_t>& samples)
{
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t sample : samples)
        PutLe(bytes, static_cast<uint16_t>(sample), 2);
    return bytes;
}

std::string MakeWave16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    SWaveLayout layout;
    layout.m_Channels = channels;
    layout.m_Rate = rate;
    return MakeWave(layout, SamplesToBytes(samples));
}

std::vector<int16_t> MakeTone(uint32_t frames, uint16_t channels, uint32_t seed)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
        {
            const double t = static_cast<double>(i) / 44100.0;
            // With seed 1, channel 0 sounds at 227 Hz and channel 1 at 447; the second, slowly
            // rising sine is the same for all channels. The amplitudes add up to 0.65, so a sample
            // stays within about 21299 and fits 16 bits.
            const double value = 0.45 * std::sin(2.0 * M_PI * (220.0 * (c + 1) + 7.0 * seed) * t) +
                                 0.2 * std::sin(2.0 * M_PI * 31.0 * t * (1.0 + 0.001 * i / 44100.0));
            samples[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lrint(value * 32767.0));
        }
    return samples;
}

std::string MakeVorbis(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 12345);
    std::string out;
    ogg_page page;
    auto putPage = [&]() { out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
                           out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len)); };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing puts the headers on pages of their own; Vorbis in Ogg requires the first audio
    // packet to begin a new page.
    while (ogg_stream_flush(&stream, &page) != 0)
        putPage();
    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool finished = false;
    while (!finished)
    {
        // Becomes 0 once the samples are used up, or at once when there are none. Writing 0 frames
        // tells the encoder that the sound has ended, so that it gives out its last blocks.
        const size_t count = std::min<size_t>(1024, frames - done);
        if (count == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                for (uint16_t c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    putPage();
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        // Ends the loop even if no page with the end mark came out; the flush below then writes
        // the partly filled last page.
        if (count == 0)
            finished = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        putPage();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The size takes 8 bytes and counts the body alone. Four characters of type are read, so a shorter
// name must be padded, as in "aac ".
std::string CafChunk(const char* type, const std::string& body)
{
    std::string chunk(type, 4);
    PutBe(chunk, body.size(), 8);
    return chunk + body;
}

std::string CafHeader(uint16_t version, uint16_t flags)
{
    std::string header = "caff";
    PutBe(header, version, 2);
    PutBe(header, flags, 2);
    return header;
}

std::string CafDescription(double rate, const char* format, uint32_t bytesPerPacket, uint32_t framesPerPacket,
                           uint32_t channels, uint32_t bits)
{
    std::string body;
    uint64_t rateBits = 0;
    // The rate is stored as the bits of a double, highest byte first: 44100 gives 40 E5 88 80 00
    // 00 00 00.
    std::memcpy(&rateBits, &rate, sizeof rate);
    PutBe(body, rateBits, 8);
    body.append(format, 4);
    PutBe(body, 0, 4);
    PutBe(body, bytesPerPacket, 4);
    PutBe(body, framesPerPacket, 4);
    PutBe(body, channels, 4);
    PutBe(body, bits, 4);
    return body;
}

// Built from the low end, 7 bits a byte, with the top bit set on all bytes but the last: 300 gives
// 82 2C, and 0 a single 00.
std::string CafVarInt(uint32_t value)
{
    std::string bytes;
    bytes.push_back(static_cast<char>(value & 0x7F));
    value >>= 7;
    while (value > 0)
    {
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    return bytes;
}

// Packets are laid out channel by channel within each group of 64 frames. Their size is constant
// and stands in the description, so the file carries no packet table.
std::string MakeCafIma4(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                        std::vector<int16_t>* decoded)
{
    static const int32_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    const size_t frames = samples.size() / channels;
    // Rounded up, with silence in the rest: 65 frames make 2 packets, and decoded then holds 128
    // frames per channel.
    const size_t packets = (frames + 63) / 64;
    std::string data;
    if (decoded)
        decoded->assign(packets * 64 * channels, 0);
    std::vector<int32_t> predictor(channels, 0);
    std::vector<int32_t> index(channels, 0);
    for (size_t p = 0; p < packets; ++p)
        for (uint16_t c = 0; c < channels; ++c)
        {
            // Each packet starts from its preamble: the running predictor without its low 7 bits.
            predictor[c] = static_cast<int16_t>(static_cast<uint16_t>(predictor[c]) & 0xFF80u);
            // Nine bits of predictor and seven of step index: 1000 (0x03E8) is cut to 0x0380, and
            // index 5 makes the preamble 0x0385. The index stays within 88, so it fits.
            const uint16_t preamble = static_cast<uint16_t>((static_cast<uint16_t>(predictor[c]) & 0xFF80u) | index[c]);
            std::string packet(34, '\0');
            packet[0] = static_cast<char>(preamble >> 8);
            packet[1] = static_cast<char>(preamble & 0xFF);
            for (uint32_t i = 0; i < 64; ++i)
            {
                const size_t frame = p * 64 + i;
                const int32_t target = frame < frames ? samples[frame * channels + c] : 0;
                const int32_t step = kIma4StepTable[index[c]];
                int32_t difference = target - predictor[c];
                uint32_t code = 0;
                if (difference < 0)
                {
                    code = 8;
                    difference = -difference;
                }
                // Three tries, the step halved each time. With a step of 16 and a difference of
                // 25, 16 fits and leaves 9, 8 fits and leaves 1, and 4 does not fit: the code is
                // 6.
                int32_t mask = 4;
                int32_t tempStep = step;
                for (int b = 0; b < 3; ++b)
                {
                    if (difference >= tempStep)
                    {
                        code |= static_cast<uint32_t>(mask);
                        difference -= tempStep;
                    }
                    tempStep >>= 1;
                    mask >>= 1;
                }
                // Rebuilds the change from the code as a decoder does, with an eighth of the step
                // added in any case: code 6 at step 16 gives 2 + 16 + 8 = 26.
                int32_t delta = step >> 3;
                if (code & 4u)
                    delta += step;
                if (code & 2u)
                    delta += step >> 1;
                if (code & 1u)
                    delta += step >> 2;
                // Follows the rebuilt change and not the target. Otherwise the encoder would drift
                // away from the decoder, which knows nothing but the codes.
                predictor[c] = std::clamp(predictor[c] + ((code & 8u) ? -delta : delta), -32768, 32767);
                index[c] = std::clamp(index[c] + kIndexTable[code], 0, 88);
                if (decoded)
                    (*decoded)[frame * channels + c] = static_cast<int16_t>(predictor[c]);
                // The earlier sample takes the low half of the byte: code 6 followed by code 3
                // gives 0x36.
                packet[2 + i / 2] = static_cast<char>(static_cast<uint8_t>(packet[2 + i / 2]) |
                                                      ((i & 1u) ? (code << 4) : code));
            }
            data += packet;
        }
    return CafHeader() + CafChunk("desc", CafDescription(rate, "ima4", 34u * channels, 64, channels, 0)) +
           CafDataChunk(data);
}

std::string MakeCafAlac(uint16_t channels, uint32_t rate, const std::vector<int32_t>& samples, uint16_t bits,
                        const SCafPacketDamage& damage)
{
    const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
    const AVSampleFormat format = bits == 16 ? AV_SAMPLE_FMT_S16P : AV_SAMPLE_FMT_S32P;
    SEncoded encoded = EncodeWithLibavcodec(
        AV_CODEC_ID_ALAC, format, channels, rate, frames, bits,
        [&](uint8_t* plane, uint16_t c, uint32_t frame, uint32_t i)
        {
            const int32_t value = samples[static_cast<size_t>(frame) * channels + c];
            // In the 32-bit format a 24-bit sample sits in the high bits, so it moves up by 8. The
            // shift is done unsigned because the value may be negative: -1 becomes 0xFFFFFF00.
            if (bits == 16)
                reinterpret_cast<int16_t*>(plane)[i] = static_cast<int16_t>(value);
            else
                reinterpret_cast<int32_t*>(plane)[i] = static_cast<int32_t>(static_cast<uint32_t>(value) << 8);
        });
    // libavcodec's ALAC extradata is a 12-byte atom header and the 24-byte decoder configuration;
    // the cookie is the configuration alone. Extradata is also missing when the encoder did not
    // open.
    if (encoded.m_Extradata.size() < 36)
        return {};
    const std::string cookie = encoded.m_Extradata.substr(12, 24);
    return CafFromPackets(CafDescription(rate, "alac", 0, encoded.m_FrameSize, channels, 0), cookie, encoded, frames, 0,
                          encoded.m_FrameSize, damage);
}

std::string MakeCafAac(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                       const SCafPacketDamage& damage)
{
    const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
    SEncoded encoded = EncodeWithLibavcodec(
        AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, channels, rate, frames, 0,
        [&](uint8_t* plane, uint16_t c, uint32_t frame, uint32_t i)
        { reinterpret_cast<float*>(plane)[i] = samples[static_cast<size_t>(frame) * channels + c] / 32768.0f; });
    if (encoded.m_Packets.empty())
        return {};
    // The encoder's delay goes in as priming: 2048 frames with a delay of 1024 in 4 packets leave
    // a remainder of 1024.
    return CafFromPackets(CafDescription(rate, "aac ", 0, 1024, channels, 0), std::string(), encoded, frames,
                          encoded.m_Delay, 1024, damage);
}

uint32_t CMemoryAudioFile::Read(void* buffer, uint32_t count)
{
    if (m_Position >= m_Bytes.size())
        return 0;
    const uint32_t available = static_cast<uint32_t>(std::min<uint64_t>(count, m_Bytes.size() - m_Position));
    std::memcpy(buffer, m_Bytes.data() + m_Position, available);
    m_Position += available;
    return available;
}

bool CMemoryAudioFile::Skip(uint64_t count)
{
    // All or nothing: a refused skip leaves the position alone. Testing count by itself first
    // keeps a huge value from wrapping the sum.
    if (count > m_Bytes.size() || m_Position + count > m_Bytes.size())
        return false;
    m_Position += count;
    return true;
}

int32_t CMemoryAudioFile::Seek(int64_t offset, int32_t origin)
{
    const int64_t target = ResolveAudioSeekTarget(offset, origin, m_Position, m_Bytes.size());
    if (target < 0)
        return -1;
    m_Position = static_cast<uint64_t>(target);
    return 0;
}

std::shared_ptr<IAudioFile> CMemoryAudioFileSystem::Open(const std::string& name)
{
    const auto found = m_Files.find(name);
    if (found == m_Files.end())
        return nullptr;
    // Each call copies the bytes into a new file with its own position, so two files opened under
    // one name do not move each other.
    return std::make_shared<CMemoryAudioFile>(name, found->second);
}
} // namespace Tovra::Test
