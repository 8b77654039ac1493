#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"

#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstdio>

#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"
#include "platform/Source/Media/SystemMovieModule.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
namespace
{
// The module's seek conventions: a request for the size, a flag that may be ignored, errors as −errno.
constexpr int kSystemMovieSeekSize = 0x10000;
constexpr int kSystemMovieSeekForce = 0x20000;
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
        return 0;
    return static_cast<int>(self->m_Stream->Read(buffer, static_cast<uint32_t>(size)));
}

int64_t CDXVADecoder::SeekStream(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<CDXVADecoder*>(opaque);
    if (!self->m_Stream)
        return -EINVAL;
    const int64_t size = self->m_Stream->GetSize();
    int64_t position = 0;
    switch (whence & ~kSystemMovieSeekForce)
    {
    case kSystemMovieSeekSize:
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
        return -EINVAL;
    }
    if (position < 0 || position > size || !self->m_Stream->Seek(static_cast<uint32_t>(position)))
        return -EINVAL;
    return position;
}

bool CDXVADecoder::OpenMovie(bool probeOnly)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    if (!fileSystem || m_FileName.empty())
        return false;
    // The module is loaded here, by the first movie that needs it; without it no movie of this kind opens.
    m_Api = CSystemMovieModule::Get();
    if (!m_Api)
        return false;
    m_Stream = fileSystem->Open(m_FileName, false);
    if (!m_Stream)
        return false;
    const STovraMovieInput input = {this, &CDXVADecoder::ReadPacket, &CDXVADecoder::SeekStream};
    STovraMovieInfo info = {};
    if (probeOnly)
        return m_Api->probe(&input, m_FileName.c_str(), &info) != 0;
    m_Movie = m_Api->open(&input, m_FileName.c_str(), &info);
    if (!m_Movie)
        return false;
    m_Width = static_cast<uint16_t>(info.width);
    m_Height = static_cast<uint16_t>(info.height);
    m_DurationKnown = std::isfinite(info.duration) && info.duration > 0.0;
    m_Duration =
        m_DurationKnown ? static_cast<float>(std::min<double>(info.duration, m_ClockLimit)) : m_ClockLimit;
    ResetPlayback();
    return true;
}

void CDXVADecoder::ReleaseMovie()
{
    if (m_Movie)
        m_Api->close(m_Movie);
    m_Movie = nullptr;
    m_Stream.reset();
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
    if (m_Movie)
        m_Api->reset_playback(m_Movie);
}

bool CDXVADecoder::DoCreate(const std::string& fileName)
{
    if (m_Stream)
        ReleaseMovie();
    m_FileName = fileName;
    // The container and its video track are checked; the decoder itself is opened by DoLoad only, which
    // also reports a stream it refuses.
    const bool playable = OpenMovie(true);
    ReleaseMovie();
    return playable;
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
        m_Api->take_decoded(m_Movie);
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
    double time = m_CurrentTime;
    const bool decoded = m_Api->decode_next(m_Movie, &steps, m_DecodeStepLimit, &time) != 0;
    m_InputEnded = m_Api->input_ended(m_Movie) != 0;
    if (decoded)
        m_CurrentTime = time;
    return decoded;
}

bool CDXVADecoder::Update(float time, bool absolute)
{
    if (m_Movie == nullptr)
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
        m_Api->take_decoded(m_Movie);
        m_HaveFrame = true;
    }
    return true;
}

bool CDXVADecoder::Render(const std::shared_ptr<IMovieFrameTarget>& target)
{
    STovraMoviePlanes frame = {};
    if (!target || !m_HaveFrame || m_Movie == nullptr || !m_Api->current_planes(m_Movie, &frame) ||
        frame.width <= 0 || frame.height <= 0)
        return false;
    SMovieFramePlanes planes;
    planes.width = static_cast<uint32_t>(frame.width);
    planes.height = static_cast<uint32_t>(frame.height);
    planes.y = frame.y;
    planes.u = frame.u;
    planes.v = frame.v;
    planes.yStride = frame.yStride;
    planes.chromaStride = frame.chromaStride;
    return UploadFrame(*target, planes, nullptr);
}

void CDXVADecoder::Rewind()
{
    if (m_Movie == nullptr)
    {
        m_Clock = 0.0f;
        return;
    }
    if (!m_Api->rewind(m_Movie))
    {
        // A movie that cannot seek starts over from a fresh open.
        ReleaseMovie();
        if (!OpenMovie())
            ReleaseMovie();
        else
            m_Loaded = true;
        return;
    }
    ResetPlayback();
}
} // namespace Tovra
