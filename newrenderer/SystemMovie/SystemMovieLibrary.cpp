// The system movie module: FFmpeg's demuxers and decoders behind the plain table the engine loads (see
// platform/Source/Media/SystemMovieModule.h). Only this library links FFmpeg.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "platform/Source/Media/SystemMovieModule.h"

namespace
{
constexpr int kIOBufferSize = 32768;
// The one demuxer an ".mp4" movie is read with, named for the open itself: probing would first run the
// recognisers of every container FFmpeg knows over the file, only to refuse all others. The whitelist keeps
// any file the movie refers to from being read as something else.
constexpr const char* kContainerName = "mp4";
constexpr const char* kContainerWhitelist = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr int kMaxFrameSide = 16384;

// What opening a decoder settles in its context beyond the track's parameters (the set-up record read,
// reorder depth, picture size): a decoder handed on to another movie gets these back, so it starts where a
// freshly opened one would.
struct SOpenedDecoderState
{
    int width = 0;
    int height = 0;
    int codedWidth = 0;
    int codedHeight = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    int profile = 0;
    int level = 0;
    int hasBFrames = 0;
    AVRational aspect = {0, 1};
    AVRational frameRate = {0, 1};
    AVFieldOrder fieldOrder = AV_FIELD_UNKNOWN;
    AVColorRange colorRange = AVCOL_RANGE_UNSPECIFIED;
    AVColorPrimaries colorPrimaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic colorTransfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
    AVChromaLocation chromaLocation = AVCHROMA_LOC_UNSPECIFIED;

    static SOpenedDecoderState Of(const AVCodecContext& codec)
    {
        SOpenedDecoderState state;
        state.width = codec.width;
        state.height = codec.height;
        state.codedWidth = codec.coded_width;
        state.codedHeight = codec.coded_height;
        state.pixelFormat = codec.pix_fmt;
        state.profile = codec.profile;
        state.level = codec.level;
        state.hasBFrames = codec.has_b_frames;
        state.aspect = codec.sample_aspect_ratio;
        state.frameRate = codec.framerate;
        state.fieldOrder = codec.field_order;
        state.colorRange = codec.color_range;
        state.colorPrimaries = codec.color_primaries;
        state.colorTransfer = codec.color_trc;
        state.colorSpace = codec.colorspace;
        state.chromaLocation = codec.chroma_sample_location;
        return state;
    }

    void ApplyTo(AVCodecContext& codec) const
    {
        codec.width = width;
        codec.height = height;
        codec.coded_width = codedWidth;
        codec.coded_height = codedHeight;
        codec.pix_fmt = pixelFormat;
        codec.profile = profile;
        codec.level = level;
        codec.has_b_frames = hasBFrames;
        codec.sample_aspect_ratio = aspect;
        codec.framerate = frameRate;
        codec.frame_number = 0;
        codec.field_order = fieldOrder;
        codec.color_range = colorRange;
        codec.color_primaries = colorPrimaries;
        codec.color_trc = colorTransfer;
        codec.colorspace = colorSpace;
        codec.chroma_sample_location = chromaLocation;
    }
};

// Whether two tracks would open their decoder alike: the same codec, set-up record and picture.
bool SameDecoderTrack(const AVCodecParameters& a, const AVCodecParameters& b)
{
    return a.codec_id == b.codec_id && a.codec_tag == b.codec_tag && a.format == b.format &&
           a.width == b.width && a.height == b.height && a.profile == b.profile && a.level == b.level &&
           a.video_delay == b.video_delay && a.bits_per_coded_sample == b.bits_per_coded_sample &&
           a.bits_per_raw_sample == b.bits_per_raw_sample && a.field_order == b.field_order &&
           a.color_range == b.color_range && a.color_primaries == b.color_primaries &&
           a.color_trc == b.color_trc && a.color_space == b.color_space &&
           a.chroma_location == b.chroma_location &&
           av_cmp_q(a.sample_aspect_ratio, b.sample_aspect_ratio) == 0 && a.extradata_size == b.extradata_size &&
           (a.extradata_size == 0 || std::memcmp(a.extradata, b.extradata, a.extradata_size) == 0);
}

// The length field of an H.264 track's packets when its set-up record is the mp4 one (avcC), else 0.
int AvcLengthFieldSize(const AVCodecParameters& track)
{
    if (track.codec_id != AV_CODEC_ID_H264 || track.extradata == nullptr || track.extradata_size < 7 ||
        track.extradata[0] != 1)
        return 0;
    return (track.extradata[4] & 0x03) + 1;
}

// The encoder's note in user data ("x264 - core N"): the decoder keeps the build number after a flush, and
// only builds before 151 change how it decodes (work-arounds for their faults).
bool EncoderNoteChangesDecoding(const uint8_t* payload, size_t size)
{
    constexpr size_t kUuidSize = 16;
    static const char kPrefix[] = "x264 - core ";
    constexpr size_t kPrefixSize = sizeof kPrefix - 1;
    if (size < kUuidSize + kPrefixSize || std::memcmp(payload + kUuidSize, kPrefix, kPrefixSize) != 0)
        return false;
    const uint8_t* at = payload + kUuidSize + kPrefixSize;
    const uint8_t* const end = payload + size;
    while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
        ++at;
    if (at < end && (*at == '+' || *at == '-'))
        return true;
    long build = 0;
    bool digits = false;
    for (; at < end && *at >= '0' && *at <= '9' && build < 100000; ++at, digits = true)
        build = build * 10 + (*at - '0');
    return digits && build < 151;
}

// Whether a message unit (SEI) holds anything but encoder notes that leave decoding as it is.
bool MessagesChangeDecoder(const uint8_t* unit, size_t size)
{
    // Escaped bytes would shift the payload sizes read here; such messages are not looked into.
    for (size_t i = 0; i + 2 < size; ++i)
    {
        if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 3)
            return true;
    }
    size_t at = 1;
    while (at < size)
    {
        if (size - at == 1 && unit[at] == 0x80)
            return false;
        size_t values[2] = {0, 0};
        for (size_t& value : values)
        {
            while (at < size && unit[at] == 0xFF)
                value += 255, ++at;
            // A header cut short ends the decoder's reading too.
            if (at >= size)
                return false;
            value += unit[at++];
        }
        const size_t type = values[0];
        const size_t payloadSize = values[1];
        // The decoder reads no message that overruns its unit, nor any after it.
        if (payloadSize > size - at)
            return false;
        if (type != 5 || EncoderNoteChangesDecoding(unit + at, payloadSize))
            return true;
        at += payloadSize;
    }
    return false;
}

// Whether a packet changes an H.264 decoder beyond this movie's playback, so that the decoder could not be
// handed on as if freshly opened: parameter sets, a whole set-up record, new set-up data, or messages other
// than the encoder's notes. The decoder refuses a packet whose unit lengths overrun it, so units after the
// first bad length are never read.
bool PacketChangesDecoderSetUp(const AVPacket& packet, int lengthFieldSize)
{
    size_t sideSize = 0;
    if (packet.side_data_elems > 0 && av_packet_get_side_data(&packet, AV_PKT_DATA_NEW_EXTRADATA, &sideSize))
        return true;
    const uint8_t* data = packet.data;
    const auto size = static_cast<size_t>(std::max(packet.size, 0));
    if (data == nullptr)
        return false;
    // The decoder reads a packet shaped like an avcC record as a new set-up.
    if (size >= 9 && data[0] == 1 && data[2] == 0 && (data[4] & 0xFC) == 0xFC)
        return true;
    const auto field = static_cast<size_t>(lengthFieldSize);
    size_t at = 0;
    while (size - at > field)
    {
        size_t length = 0;
        for (size_t i = 0; i < field; ++i)
            length = (length << 8) | data[at + i];
        at += field;
        if (length > size - at)
            return false;
        if (length > 0)
        {
            const int type = data[at] & 0x1F;
            // Sequence and picture parameter sets and their extensions.
            if (type == 7 || type == 8 || type == 13 || type == 15)
                return true;
            if (type == 6 && MessagesChangeDecoder(data + at, length))
                return true;
        }
        at += length;
    }
    return false;
}

// Decoders of the last movies closed, kept for the next movies of the same track: opening an H.264 decoder
// allocates and clears most of a megabyte, more than playing a short movie costs. Only a decoder whose
// packets changed nothing but its pictures is kept, flushed, so the next movie cannot tell it from a fresh
// one. Two are kept, so that a movie of another track between two of the same one does not cost the
// decoder.
struct SKeptDecoder
{
    AVCodecContext* codec = nullptr;
    AVCodecParameters* track = nullptr;
    SOpenedDecoderState opened;
};

class CKeptDecoders
{
public:
    ~CKeptDecoders() { Release(); }

    void Release()
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        for (SKeptDecoder& kept : m_Kept)
            Free(kept);
    }

    // Keeps a flushed decoder; the one kept longest goes when there is no room.
    void Keep(const SKeptDecoder& decoder)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        Free(m_Kept[kCount - 1]);
        std::move_backward(m_Kept, m_Kept + kCount - 1, m_Kept + kCount);
        m_Kept[0] = decoder;
    }

    // A kept decoder opened for a track like this one; its track record is freed.
    bool Take(const AVCodecParameters& track, SKeptDecoder& decoder)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        for (size_t index = 0; index < kCount; ++index)
        {
            if (m_Kept[index].codec == nullptr || !SameDecoderTrack(*m_Kept[index].track, track))
                continue;
            decoder = m_Kept[index];
            avcodec_parameters_free(&decoder.track);
            std::move(m_Kept + index + 1, m_Kept + kCount, m_Kept + index);
            m_Kept[kCount - 1] = {};
            return true;
        }
        return false;
    }

private:
    static constexpr size_t kCount = 2;

    static void Free(SKeptDecoder& kept)
    {
        avcodec_free_context(&kept.codec);
        avcodec_parameters_free(&kept.track);
    }

    std::mutex m_Lock;
    SKeptDecoder m_Kept[kCount];
};

CKeptDecoders g_KeptDecoders;
std::atomic<uint64_t> g_DecodersOpened{0};

struct SSystemMovie
{
    STovraMovieInput input = {};
    std::string name;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    // The track the decoder was opened for and the state the open left, for handing the decoder on.
    AVCodecParameters* track = nullptr;
    SOpenedDecoderState opened;
    // Length field of the track's packets; 0 when the decoder is not one that can be handed on.
    int lengthFieldSize = 0;
    bool decoderKeepable = false;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* current = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> converted;
    int streamIndex = -1;
    double timeBase = 0.0;
    int64_t startTimestamp = 0;
    bool inputEnded = false;

    ~SSystemMovie()
    {
        av_frame_free(&decoded);
        av_frame_free(&current);
        av_packet_free(&packet);
        KeepDecoderForTheNextMovie();
        avcodec_free_context(&codec);
        avcodec_parameters_free(&track);
        CloseContainer();
        sws_freeContext(scaler);
    }

    void KeepDecoderForTheNextMovie()
    {
        if (codec == nullptr || track == nullptr || !decoderKeepable || !avcodec_is_open(codec))
            return;
        avcodec_flush_buffers(codec);
        g_KeptDecoders.Keep({codec, track, opened});
        codec = nullptr;
        track = nullptr;
    }

    // The decoder kept from an earlier movie when it was opened for a track like this one, set back to how
    // it was opened.
    bool TakeKeptDecoder()
    {
        SKeptDecoder kept;
        if (!g_KeptDecoders.Take(*track, kept))
            return false;
        codec = kept.codec;
        opened = kept.opened;
        opened.ApplyTo(*codec);
        return true;
    }

    void CloseContainer()
    {
        avformat_close_input(&format);
        if (io != nullptr)
        {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

int SystemMovieRead(void* opaque, uint8_t* buffer, int size)
{
    auto* movie = static_cast<SSystemMovie*>(opaque);
    if (size <= 0)
        return AVERROR_EOF;
    const int count = movie->input.read(movie->input.opaque, buffer, size);
    return count <= 0 ? AVERROR_EOF : count;
}

int64_t SystemMovieSeek(void* opaque, int64_t offset, int whence)
{
    auto* movie = static_cast<SSystemMovie*>(opaque);
    return movie->input.seek(movie->input.opaque, offset, whence);
}

// The container and its video track: everything of an open but the decoder.
bool OpenSystemMovieContainer(SSystemMovie& movie, const char* name, STovraMovieInfo& info,
                              const AVCodec*& codec)
{
    const AVInputFormat* container = av_find_input_format(kContainerName);
    if (container == nullptr)
        return false;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIOBufferSize));
    if (buffer == nullptr)
        return false;
    movie.io =
        avio_alloc_context(buffer, kIOBufferSize, 0, &movie, &SystemMovieRead, nullptr, &SystemMovieSeek);
    if (movie.io == nullptr)
    {
        av_free(buffer);
        return false;
    }
    movie.format = avformat_alloc_context();
    if (movie.format == nullptr)
        return false;
    movie.format->pb = movie.io;
    // An mp4 track's index already gives every packet whole, with its timestamps and key-frame flag: the
    // parser FFmpeg would otherwise put on an H.264 track only repeats that work, at the cost of a context
    // of its own per open.
    movie.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainerWhitelist, 0);
    const int opened = avformat_open_input(&movie.format, name, container, &options);
    av_dict_free(&options);
    // A failed open frees the context itself.
    if (opened < 0)
        return false;
    // The container's header names each track's codec and picture size, which is all the decoder needs.
    // Probing the streams opens a decoder of its own and decodes the first frames, which costs more than the
    // open itself; it is left for a file whose header does not say.
    auto findVideo = [&movie, &codec]
    {
        codec = nullptr;
        movie.streamIndex = av_find_best_stream(movie.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (movie.streamIndex < 0 || codec == nullptr)
            return false;
        const AVCodecParameters* parameters = movie.format->streams[movie.streamIndex]->codecpar;
        return parameters->width > 0 && parameters->height > 0;
    };
    if (!findVideo() && (avformat_find_stream_info(movie.format, nullptr) < 0 || !findVideo()))
        return false;
    const AVStream* stream = movie.format->streams[movie.streamIndex];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxFrameSide ||
        parameters->height > kMaxFrameSide)
        return false;

    info.width = parameters->width;
    info.height = parameters->height;
    movie.timeBase = stream->time_base.den > 0 && stream->time_base.num > 0 ? av_q2d(stream->time_base) : 0.0;
    movie.startTimestamp = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    double duration = 0.0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 && movie.timeBase > 0.0)
        duration = static_cast<double>(stream->duration) * movie.timeBase;
    else if (movie.format->duration != AV_NOPTS_VALUE && movie.format->duration > 0)
        duration = static_cast<double>(movie.format->duration) / AV_TIME_BASE;
    info.duration = std::isfinite(duration) ? duration : 0.0;
    return true;
}

bool OpenSystemMovie(SSystemMovie& movie, const char* name, STovraMovieInfo& info)
{
    const AVCodec* codec = nullptr;
    if (!OpenSystemMovieContainer(movie, name, info, codec))
        return false;
    const AVCodecParameters* parameters = movie.format->streams[movie.streamIndex]->codecpar;
    movie.track = avcodec_parameters_alloc();
    if (movie.track == nullptr || avcodec_parameters_copy(movie.track, parameters) < 0)
        return false;
    movie.lengthFieldSize = AvcLengthFieldSize(*movie.track);
    movie.decoderKeepable = movie.lengthFieldSize > 0;
    if (!movie.TakeKeptDecoder())
    {
        movie.codec = avcodec_alloc_context3(codec);
        if (movie.codec == nullptr || avcodec_parameters_to_context(movie.codec, parameters) < 0)
            return false;
        // Decoding runs on the calling thread, a frame at a time.
        movie.codec->thread_count = 1;
        if (avcodec_open2(movie.codec, codec, nullptr) < 0)
            return false;
        g_DecodersOpened.fetch_add(1, std::memory_order_relaxed);
        movie.opened = SOpenedDecoderState::Of(*movie.codec);
    }
    movie.packet = av_packet_alloc();
    movie.decoded = av_frame_alloc();
    movie.current = av_frame_alloc();
    return movie.packet != nullptr && movie.decoded != nullptr && movie.current != nullptr;
}

void* SystemMovieOpen(const STovraMovieInput* input, const char* name, STovraMovieInfo* info)
{
    if (input == nullptr || input->read == nullptr || input->seek == nullptr || info == nullptr)
        return nullptr;
    auto* movie = new (std::nothrow) SSystemMovie();
    if (movie == nullptr)
        return nullptr;
    movie->input = *input;
    movie->name = name ? name : "";
    *info = {};
    if (!OpenSystemMovie(*movie, movie->name.c_str(), *info))
    {
        delete movie;
        return nullptr;
    }
    return movie;
}

int SystemMovieProbe(const STovraMovieInput* input, const char* name, STovraMovieInfo* info)
{
    if (input == nullptr || input->read == nullptr || input->seek == nullptr || info == nullptr)
        return 0;
    SSystemMovie movie;
    movie.input = *input;
    *info = {};
    const AVCodec* codec = nullptr;
    return OpenSystemMovieContainer(movie, name ? name : "", *info, codec) ? 1 : 0;
}

void SystemMovieClose(void* handle)
{
    delete static_cast<SSystemMovie*>(handle);
}

int SystemMovieDecodeNext(void* handle, uint32_t* steps, uint32_t stepLimit, double* time)
{
    auto& movie = *static_cast<SSystemMovie*>(handle);
    for (;;)
    {
        const int received = avcodec_receive_frame(movie.codec, movie.decoded);
        if (received == 0)
        {
            int64_t timestamp = movie.decoded->best_effort_timestamp;
            if (timestamp == AV_NOPTS_VALUE)
                timestamp = movie.decoded->pts;
            if (timestamp != AV_NOPTS_VALUE)
            {
                const double seconds = static_cast<double>(timestamp - movie.startTimestamp) * movie.timeBase;
                if (std::isfinite(seconds))
                    *time = seconds;
            }
            return 1;
        }
        if (received != AVERROR(EAGAIN) || movie.inputEnded)
            return 0;
        if ((*steps)++ >= stepLimit)
            return 0;
        if (av_read_frame(movie.format, movie.packet) < 0)
        {
            // Drain the frames the decoder still holds.
            movie.inputEnded = true;
            avcodec_send_packet(movie.codec, nullptr);
            continue;
        }
        if (movie.packet->stream_index == movie.streamIndex)
        {
            if (movie.decoderKeepable && PacketChangesDecoderSetUp(*movie.packet, movie.lengthFieldSize))
                movie.decoderKeepable = false;
            avcodec_send_packet(movie.codec, movie.packet);
        }
        av_packet_unref(movie.packet);
    }
}

int SystemMovieInputEnded(void* handle)
{
    return static_cast<SSystemMovie*>(handle)->inputEnded ? 1 : 0;
}

void SystemMovieTakeDecoded(void* handle)
{
    auto& movie = *static_cast<SSystemMovie*>(handle);
    av_frame_unref(movie.current);
    av_frame_move_ref(movie.current, movie.decoded);
}

void SystemMovieResetPlayback(void* handle)
{
    auto& movie = *static_cast<SSystemMovie*>(handle);
    movie.inputEnded = false;
    av_frame_unref(movie.current);
}

// A container that cannot seek is read again from its first byte; the decoder is kept when the track it
// finds is the one it was opened for, as opening a decoder costs far more than reading a header.
bool ReopenSystemMovieContainer(SSystemMovie& movie)
{
    const AVCodecParameters* before = movie.format->streams[movie.streamIndex]->codecpar;
    const AVCodecID codecId = before->codec_id;
    const int width = before->width;
    const int height = before->height;
    movie.CloseContainer();
    if (movie.input.seek(movie.input.opaque, 0, SEEK_SET) != 0)
        return false;
    STovraMovieInfo info = {};
    const AVCodec* codec = nullptr;
    return OpenSystemMovieContainer(movie, movie.name.c_str(), info, codec) && codec != nullptr &&
           codec->id == codecId && info.width == width && info.height == height;
}

int SystemMovieRewind(void* handle)
{
    auto& movie = *static_cast<SSystemMovie*>(handle);
    if (movie.format == nullptr)
        return 0;
    if (av_seek_frame(movie.format, movie.streamIndex, movie.startTimestamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        !ReopenSystemMovieContainer(movie))
    {
        // The movie is left without a container: the caller opens it afresh.
        movie.CloseContainer();
        return 0;
    }
    av_packet_unref(movie.packet);
    avcodec_flush_buffers(movie.codec);
    SystemMovieResetPlayback(handle);
    return 1;
}

int SystemMovieCurrentPlanes(void* handle, STovraMoviePlanes* planes)
{
    auto& movie = *static_cast<SSystemMovie*>(handle);
    const AVFrame* frame = movie.current;
    if (planes == nullptr || frame == nullptr || frame->width <= 0 || frame->height <= 0 ||
        frame->data[0] == nullptr)
        return 0;
    planes->width = frame->width;
    planes->height = frame->height;
    const auto format = static_cast<AVPixelFormat>(frame->format);
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)
    {
        if (frame->linesize[1] != frame->linesize[2])
            return 0;
        planes->y = frame->data[0];
        planes->u = frame->data[1];
        planes->v = frame->data[2];
        planes->yStride = frame->linesize[0];
        planes->chromaStride = frame->linesize[1];
        return 1;
    }
    // Other layouts are brought to planar 4:2:0 first.
    movie.scaler =
        sws_getCachedContext(movie.scaler, frame->width, frame->height, format, frame->width, frame->height,
                             AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    if (movie.scaler == nullptr)
        return 0;
    uint8_t* data[4] = {};
    int linesize[4] = {};
    const int size =
        av_image_fill_arrays(data, linesize, nullptr, AV_PIX_FMT_YUV420P, frame->width, frame->height, 1);
    if (size <= 0)
        return 0;
    movie.converted.resize(static_cast<size_t>(size));
    av_image_fill_arrays(data, linesize, movie.converted.data(), AV_PIX_FMT_YUV420P, frame->width,
                         frame->height, 1);
    sws_scale(movie.scaler, frame->data, frame->linesize, 0, frame->height, data, linesize);
    planes->y = data[0];
    planes->u = data[1];
    planes->v = data[2];
    planes->yStride = linesize[0];
    planes->chromaStride = linesize[1];
    return 1;
}

void SystemMovieSetQuiet(int quiet)
{
    av_log_set_level(quiet ? AV_LOG_QUIET : AV_LOG_INFO);
}

struct SAlacDecoder
{
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int channels = 0;
};

void SystemAlacClose(void* handle)
{
    auto* decoder = static_cast<SAlacDecoder*>(handle);
    if (decoder == nullptr)
        return;
    av_frame_free(&decoder->frame);
    av_packet_free(&decoder->packet);
    avcodec_free_context(&decoder->context);
    delete decoder;
}

void* SystemAlacOpen(const uint8_t* setup, int setupSize, int channels, int rate)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ALAC);
    if (codec == nullptr || setup == nullptr || setupSize <= 0 || channels < 1 || channels > 8)
        return nullptr;
    auto* decoder = new (std::nothrow) SAlacDecoder;
    if (decoder == nullptr)
        return nullptr;
    decoder->channels = channels;
    decoder->context = avcodec_alloc_context3(codec);
    decoder->frame = av_frame_alloc();
    decoder->packet = av_packet_alloc();
    uint8_t* extra =
        static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(setupSize) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (decoder->context == nullptr || decoder->frame == nullptr || decoder->packet == nullptr ||
        extra == nullptr)
    {
        av_free(extra);
        SystemAlacClose(decoder);
        return nullptr;
    }
    std::copy(setup, setup + setupSize, extra);
    decoder->context->extradata = extra;
    decoder->context->extradata_size = setupSize;
    av_channel_layout_default(&decoder->context->ch_layout, channels);
    decoder->context->sample_rate = rate > 0 ? rate : 44100;
    if (avcodec_open2(decoder->context, codec, nullptr) != 0)
    {
        SystemAlacClose(decoder);
        return nullptr;
    }
    return decoder;
}

int SystemAlacDecode(void* handle, const uint8_t* packet, int size, uint8_t* output, int maxFrames,
                     int bytesPerSample)
{
    auto* decoder = static_cast<SAlacDecoder*>(handle);
    if (decoder == nullptr || packet == nullptr || size <= 0 || bytesPerSample < 2 || bytesPerSample > 4)
        return -1;
    av_packet_unref(decoder->packet);
    decoder->packet->data = const_cast<uint8_t*>(packet);
    decoder->packet->size = size;
    const int sent = avcodec_send_packet(decoder->context, decoder->packet);
    decoder->packet->data = nullptr;
    decoder->packet->size = 0;
    if (sent < 0 || avcodec_receive_frame(decoder->context, decoder->frame) < 0)
        return -1;
    AVFrame* frame = decoder->frame;
    const int channels = frame->ch_layout.nb_channels;
    const bool planar16 = frame->format == AV_SAMPLE_FMT_S16P;
    const bool planar32 = frame->format == AV_SAMPLE_FMT_S32P;
    if (channels != decoder->channels || (!planar16 && !planar32) || (planar16 && bytesPerSample != 2))
    {
        av_frame_unref(frame);
        return -1;
    }
    const int count = std::min(frame->nb_samples, maxFrames);
    for (int c = 0; c < channels; ++c)
    {
        uint8_t* out = output + c * bytesPerSample;
        for (int i = 0; i < count; ++i, out += channels * bytesPerSample)
        {
            if (planar16)
            {
                const int16_t sample = reinterpret_cast<const int16_t*>(frame->extended_data[c])[i];
                out[0] = static_cast<uint8_t>(sample);
                out[1] = static_cast<uint8_t>(sample >> 8);
                continue;
            }
            // Deeper samples sit at the top of the 32-bit word.
            const uint32_t sample =
                static_cast<uint32_t>(reinterpret_cast<const int32_t*>(frame->extended_data[c])[i]);
            for (int b = 0; b < bytesPerSample; ++b)
                out[b] = static_cast<uint8_t>(sample >> (32 - 8 * bytesPerSample + 8 * b));
        }
    }
    av_frame_unref(frame);
    return count;
}

uint64_t SystemMovieDecodersOpened()
{
    return g_DecodersOpened.load(std::memory_order_relaxed);
}

void SystemMovieReleaseKeptDecoders()
{
    g_KeptDecoders.Release();
}

const STovraSystemMovieApi kSystemMovieApi = {
    kSystemMovieApiVersion, &SystemMovieOpen,          &SystemMovieProbe,       &SystemMovieClose,
    &SystemMovieDecodeNext, &SystemMovieInputEnded,    &SystemMovieTakeDecoded, &SystemMovieResetPlayback,
    &SystemMovieRewind,     &SystemMovieCurrentPlanes, &SystemMovieSetQuiet,    &SystemAlacOpen,
    &SystemAlacClose,       &SystemAlacDecode,          &SystemMovieDecodersOpened,
    &SystemMovieReleaseKeptDecoders,
};
} // namespace

extern "C" __attribute__((visibility("default"))) const STovraSystemMovieApi*
TovraSystemMovieModule(uint32_t version)
{
    return version == kSystemMovieApiVersion ? &kSystemMovieApi : nullptr;
}
