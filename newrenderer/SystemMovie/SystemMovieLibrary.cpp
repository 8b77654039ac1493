// The system movie module: FFmpeg's demuxers and decoders behind the plain table the engine loads (see
// newrenderer/Source/AnimatedElements/SystemMovieModule.h). Only this library links FFmpeg.

#include <algorithm>
#include <cmath>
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

#include "newrenderer/Source/AnimatedElements/SystemMovieModule.h"

namespace
{
constexpr int kIOBufferSize = 32768;
// The one demuxer an ".mp4" movie is read with, named for the open itself: probing would first run the
// recognisers of every container FFmpeg knows over the file, only to refuse all others. The whitelist keeps
// any file the movie refers to from being read as something else.
constexpr const char* kContainerName = "mp4";
constexpr const char* kContainerWhitelist = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr int kMaxFrameSide = 16384;

struct SSystemMovie
{
    STovraMovieInput input = {};
    std::string name;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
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
        avcodec_free_context(&codec);
        CloseContainer();
        sws_freeContext(scaler);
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
    movie.codec = avcodec_alloc_context3(codec);
    if (movie.codec == nullptr || avcodec_parameters_to_context(movie.codec, parameters) < 0)
        return false;
    // Decoding runs on the calling thread, a frame at a time.
    movie.codec->thread_count = 1;
    if (avcodec_open2(movie.codec, codec, nullptr) < 0)
        return false;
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
            avcodec_send_packet(movie.codec, movie.packet);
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

const STovraSystemMovieApi kSystemMovieApi = {
    kSystemMovieApiVersion, &SystemMovieOpen,          &SystemMovieProbe,       &SystemMovieClose,
    &SystemMovieDecodeNext, &SystemMovieInputEnded,    &SystemMovieTakeDecoded, &SystemMovieResetPlayback,
    &SystemMovieRewind,     &SystemMovieCurrentPlanes, &SystemMovieSetQuiet,    &SystemAlacOpen,
    &SystemAlacClose,       &SystemAlacDecode,
};
} // namespace

extern "C" __attribute__((visibility("default"))) const STovraSystemMovieApi*
TovraSystemMovieModule(uint32_t version)
{
    return version == kSystemMovieApiVersion ? &kSystemMovieApi : nullptr;
}
