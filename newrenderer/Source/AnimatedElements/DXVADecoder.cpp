#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"

#include <algorithm>
#include <cmath>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
namespace
{
constexpr int kIOBufferSize = 32768;
// Only the containers an ".mp4" movie can be are probed; nothing else in FFmpeg reads the file.
constexpr const char* kContainerWhitelist = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr int kMaxFrameSide = 16384;
} // namespace

CDXVADecoder::CDXVADecoder() = default;

CDXVADecoder::~CDXVADecoder()
{
    ReleaseMovie();
}

int CDXVADecoder::ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<CDXVADecoder*>(opaque);
    if (!self->m_Stream || size <= 0)
        return AVERROR_EOF;
    const uint32_t count = self->m_Stream->Read(buffer, static_cast<uint32_t>(size));
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

int64_t CDXVADecoder::SeekStream(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<CDXVADecoder*>(opaque);
    if (!self->m_Stream)
        return AVERROR(EINVAL);
    const int64_t size = self->m_Stream->GetSize();
    int64_t position = 0;
    switch (whence & ~AVSEEK_FORCE)
    {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        position = offset;
        break;
    case SEEK_CUR:
        position = static_cast<int64_t>(self->m_Stream->Tell()) + offset;
        break;
    case SEEK_END:
        position = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (position < 0 || position > size || !self->m_Stream->Seek(static_cast<uint32_t>(position)))
        return AVERROR(EINVAL);
    return position;
}

bool CDXVADecoder::OpenMovie()
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    if (!fileSystem || m_FileName.empty())
        return false;
    m_Stream = fileSystem->Open(m_FileName, false);
    if (!m_Stream)
        return false;

    auto* buffer = static_cast<uint8_t*>(av_malloc(kIOBufferSize));
    if (buffer == nullptr)
        return false;
    m_IO = avio_alloc_context(buffer, kIOBufferSize, 0, this, &CDXVADecoder::ReadPacket, nullptr,
                              &CDXVADecoder::SeekStream);
    if (m_IO == nullptr)
    {
        av_free(buffer);
        return false;
    }
    m_Format = avformat_alloc_context();
    if (m_Format == nullptr)
        return false;
    m_Format->pb = m_IO;
    m_Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainerWhitelist, 0);
    const int opened = avformat_open_input(&m_Format, m_FileName.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed open frees the context itself.
    if (opened < 0)
        return false;
    if (avformat_find_stream_info(m_Format, nullptr) < 0)
        return false;

    const AVCodec* codec = nullptr;
    m_StreamIndex = av_find_best_stream(m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_StreamIndex < 0 || codec == nullptr)
        return false;
    const AVStream* stream = m_Format->streams[m_StreamIndex];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxFrameSide ||
        parameters->height > kMaxFrameSide)
        return false;

    m_Codec = avcodec_alloc_context3(codec);
    if (m_Codec == nullptr || avcodec_parameters_to_context(m_Codec, parameters) < 0)
        return false;
    // Decoding runs on the calling thread, a frame at a time.
    m_Codec->thread_count = 1;
    if (avcodec_open2(m_Codec, codec, nullptr) < 0)
        return false;
    m_Packet = av_packet_alloc();
    m_Decoded = av_frame_alloc();
    m_Current = av_frame_alloc();
    if (m_Packet == nullptr || m_Decoded == nullptr || m_Current == nullptr)
        return false;

    m_Width = static_cast<uint16_t>(parameters->width);
    m_Height = static_cast<uint16_t>(parameters->height);
    m_TimeBase = stream->time_base.den > 0 && stream->time_base.num > 0 ? av_q2d(stream->time_base) : 0.0;
    m_StartTimestamp = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    double duration = 0.0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 && m_TimeBase > 0.0)
        duration = static_cast<double>(stream->duration) * m_TimeBase;
    else if (m_Format->duration != AV_NOPTS_VALUE && m_Format->duration > 0)
        duration = static_cast<double>(m_Format->duration) / AV_TIME_BASE;
    m_DurationKnown = std::isfinite(duration) && duration > 0.0;
    m_Duration =
        m_DurationKnown ? static_cast<float>(std::min<double>(duration, m_ClockLimit)) : m_ClockLimit;
    ResetPlayback();
    return true;
}

void CDXVADecoder::ReleaseMovie()
{
    av_frame_free(&m_Decoded);
    av_frame_free(&m_Current);
    av_packet_free(&m_Packet);
    avcodec_free_context(&m_Codec);
    avformat_close_input(&m_Format);
    if (m_IO != nullptr)
    {
        av_freep(&m_IO->buffer);
        avio_context_free(&m_IO);
    }
    sws_freeContext(m_Scaler);
    m_Scaler = nullptr;
    m_Converted.clear();
    m_Stream.reset();
    m_StreamIndex = -1;
    m_Width = 0;
    m_Height = 0;
    m_Clock = 0.0f;
    m_Duration = 0.0f;
    m_DurationKnown = false;
    m_Loaded = false;
    m_InputEnded = false;
    m_HaveFrame = false;
    m_CurrentTime = -1.0;
}

void CDXVADecoder::ResetPlayback()
{
    m_Clock = 0.0f;
    m_InputEnded = false;
    m_HaveFrame = false;
    m_CurrentTime = -1.0;
    if (m_Current != nullptr)
        av_frame_unref(m_Current);
}

bool CDXVADecoder::DoCreate(const std::string& fileName)
{
    if (m_Stream)
        ReleaseMovie();
    m_FileName = fileName;
    const bool opened = OpenMovie();
    ReleaseMovie();
    return opened;
}

bool CDXVADecoder::DoLoad()
{
    ReleaseMovie();
    if (!OpenMovie())
    {
        ReleaseMovie();
        return false;
    }
    // The first frame is ready before the first update, as the panel shows it at once.
    uint32_t steps = 0;
    if (DecodeNextFrame(steps))
    {
        av_frame_unref(m_Current);
        av_frame_move_ref(m_Current, m_Decoded);
        m_HaveFrame = true;
    }
    m_Loaded = true;
    return true;
}

void CDXVADecoder::Unload()
{
    ReleaseMovie();
}

bool CDXVADecoder::GetSize(int& width, int& height)
{
    width = m_Width;
    height = m_Height;
    return true;
}

bool CDXVADecoder::GetTextureSize(int& width, int& height)
{
    return GetSize(width, height);
}

bool CDXVADecoder::GetFrameCount(int& count)
{
    count = -1;
    return false;
}

bool CDXVADecoder::DecodeNextFrame(uint32_t& steps)
{
    for (;;)
    {
        const int received = avcodec_receive_frame(m_Codec, m_Decoded);
        if (received == 0)
        {
            int64_t timestamp = m_Decoded->best_effort_timestamp;
            if (timestamp == AV_NOPTS_VALUE)
                timestamp = m_Decoded->pts;
            const double time = timestamp != AV_NOPTS_VALUE
                                    ? static_cast<double>(timestamp - m_StartTimestamp) * m_TimeBase
                                    : m_CurrentTime;
            m_CurrentTime = std::isfinite(time) ? time : m_CurrentTime;
            return true;
        }
        if (received != AVERROR(EAGAIN) || m_InputEnded)
            return false;
        if (steps++ >= m_DecodeStepLimit)
            return false;
        if (av_read_frame(m_Format, m_Packet) < 0)
        {
            // Drain the frames the decoder still holds.
            m_InputEnded = true;
            avcodec_send_packet(m_Codec, nullptr);
            continue;
        }
        if (m_Packet->stream_index == m_StreamIndex)
            avcodec_send_packet(m_Codec, m_Packet);
        av_packet_unref(m_Packet);
    }
}

bool CDXVADecoder::Update(float time, bool absolute)
{
    if (m_Format == nullptr || m_Codec == nullptr)
        return true;
    float clock = absolute ? time : m_Clock + time;
    if (std::isnan(clock))
        clock = 0.0f;
    clock = std::min(std::min(std::max(clock, 0.0f), m_Duration), m_ClockLimit);
    if (m_Clock > clock)
        Rewind();
    if (clock >= m_Duration)
        return false;
    m_Clock = clock;

    // The frame shown is the first one that starts at or after the clock; earlier ones are passed over.
    uint32_t steps = 0;
    while (!m_HaveFrame || m_CurrentTime < static_cast<double>(clock))
    {
        if (!DecodeNextFrame(steps))
        {
            if (steps >= m_DecodeStepLimit && !m_InputEnded)
            {
                NoteDecodeStepLimit("CDXVADecoder");
                return true;
            }
            // The last frame stays up until the clock reaches the movie's length.
            return m_DurationKnown && m_HaveFrame;
        }
        av_frame_unref(m_Current);
        av_frame_move_ref(m_Current, m_Decoded);
        m_HaveFrame = true;
    }
    return true;
}

bool CDXVADecoder::Render(const std::shared_ptr<IMovieFrameTarget>& target)
{
    if (!target || !m_HaveFrame || m_Current == nullptr || m_Current->width <= 0 || m_Current->height <= 0)
        return false;
    const AVFrame* frame = m_Current;
    SMovieFramePlanes planes;
    planes.width = static_cast<uint32_t>(frame->width);
    planes.height = static_cast<uint32_t>(frame->height);
    const auto format = static_cast<AVPixelFormat>(frame->format);
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)
    {
        planes.y = frame->data[0];
        planes.u = frame->data[1];
        planes.v = frame->data[2];
        planes.yStride = frame->linesize[0];
        planes.chromaStride = frame->linesize[1];
        if (frame->linesize[1] != frame->linesize[2])
            return false;
    }
    else
    {
        // Other layouts are brought to planar 4:2:0 first.
        m_Scaler =
            sws_getCachedContext(m_Scaler, frame->width, frame->height, format, frame->width, frame->height,
                                 AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
        if (m_Scaler == nullptr)
            return false;
        uint8_t* data[4] = {};
        int linesize[4] = {};
        const int size =
            av_image_fill_arrays(data, linesize, nullptr, AV_PIX_FMT_YUV420P, frame->width, frame->height, 1);
        if (size <= 0)
            return false;
        m_Converted.resize(static_cast<size_t>(size));
        av_image_fill_arrays(data, linesize, m_Converted.data(), AV_PIX_FMT_YUV420P, frame->width,
                             frame->height, 1);
        sws_scale(m_Scaler, frame->data, frame->linesize, 0, frame->height, data, linesize);
        planes.y = data[0];
        planes.u = data[1];
        planes.v = data[2];
        planes.yStride = linesize[0];
        planes.chromaStride = linesize[1];
    }
    return UploadFrame(*target, planes, nullptr);
}

void CDXVADecoder::Rewind()
{
    if (m_Format == nullptr || m_Codec == nullptr)
    {
        m_Clock = 0.0f;
        return;
    }
    if (av_seek_frame(m_Format, m_StreamIndex, m_StartTimestamp, AVSEEK_FLAG_BACKWARD) < 0)
    {
        // A movie that cannot seek starts over from a fresh open.
        ReleaseMovie();
        if (!OpenMovie())
            ReleaseMovie();
        else
            m_Loaded = true;
        return;
    }
    avcodec_flush_buffers(m_Codec);
    ResetPlayback();
}
} // namespace Tovra
