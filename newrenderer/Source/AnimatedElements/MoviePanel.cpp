/*
 * Plays a movie as a textured unit square. Update moves the decoder's clock, PreRender has the
 * decoder write its current frame into the texture and refills the quad when needed, and Draw
 * submits both. Load reads the decoder's sizes before it creates the texture, because the texture
 * takes its size from them. m_VBDirty marks a stale quad and m_FrameDirty a stale picture, which
 * lets a paused movie go without uploads. The position is a frame index worked out from the
 * decoder's clock, not a counter kept by the panel.
 */
#include "newrenderer/Source/AnimatedElements/MoviePanel.h"

#include <cmath>
#include <limits>

#include "newrenderer/Source/AnimatedElements/CTextureFrameTarget.h"
#include "newrenderer/Source/AnimatedElements/IAVSyncTimer.h"
#include "newrenderer/Source/AnimatedElements/IMovieDecoder.h"
#include "newrenderer/Source/AnimatedElements/MovieDecoderFactory.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
namespace
{
// Memory layout read by the vertex type: 12 bytes of position, 4 of colour, 8 of texture
// coordinates. Members cannot be reordered or widened on their own.
struct SMovieVertex
{
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(SMovieVertex) == 24, "vertex type 21 is 24 bytes");

// Seconds to a frame index, truncated; a clock that is not a number or out of range gives its bound.
uint32_t TimeToPosition(float seconds, float timeScale)
{
    // Frames are hundredths of a second stretched by the time scale: 2.5 s is frame 250 at scale 1
    // and frame 125 at scale 2.
    const double position = static_cast<double>(seconds) * 100.0 / static_cast<double>(timeScale);
    // Written as a negated test so that a NaN, for which each comparison is false, ends here too.
    if (!(position > 0.0))
        return 0;
    // Converting a double beyond the integer's range is undefined in C++, so the bound is returned
    // before the cast.
    if (position >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(position);
}
} // namespace

CGfxMoviePanel::CGfxMoviePanel(std::shared_ptr<IMovieDecoder> decoder, bool clampUV)
    : m_Decoder(std::move(decoder)), m_ClampUV(clampUV)
{
    // The unsigned form of -1, which decoders give for an unknown count; it stands until the sizes
    // are read.
    m_FrameCount = static_cast<uint32_t>(-1);
}

CGfxMoviePanel::~CGfxMoviePanel()
{
    m_Range.Release();
    ReleaseTexture();
}

bool CGfxMoviePanel::SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer)
{
    // A null timer puts the movie back on frame time, as Update then passes the decoder relative
    // steps.
    m_Timer = timer;
    return true;
}

float CGfxMoviePanel::GetTimeOfFrame(uint32_t frame)
{
    return m_TimeScale * static_cast<float>(frame) * 0.01f;
}

uint32_t CGfxMoviePanel::GetFrameAtTime(float time)
{
    return TimeToPosition(time, m_TimeScale);
}

uint32_t CGfxMoviePanel::PositionOfDecoderTime() const
{
    return m_Decoder ? TimeToPosition(m_Decoder->GetTime(), m_TimeScale) : 0u;
}

bool CGfxMoviePanel::Create(const std::string& fileName)
{
    // The name is kept only once the decoder has accepted it. A panel without a decoder, as for a
    // ".bink" file, fails here.
    if (!m_Decoder || fileName.empty() || !m_Decoder->DoCreate(fileName))
        return false;
    m_FileName = fileName;
    return true;
}

bool CGfxMoviePanel::OnStop()
{
    if (m_Decoder)
    {
        m_Decoder->Rewind();
        m_Position = PositionOfDecoderTime();
    }
    return true;
}

bool CGfxMoviePanel::SetFrame(uint32_t frame)
{
    // Stands as asked only when there is no decoder; otherwise it is replaced below by the frame
    // the decoder really reached.
    m_Position = frame;
    if (m_Decoder)
    {
        // An absolute time: going back to an earlier frame makes the decoder rewind and decode
        // from the start again.
        m_Decoder->Update(m_TimeScale * static_cast<float>(frame) * 0.01f, true);
        if (m_Target)
            m_Decoder->Render(m_Target);
        m_Position = PositionOfDecoderTime();
    }
    m_VBDirty = true;
    return true;
}

bool CGfxMoviePanel::OnColorChanged()
{
    // The colour is baked into the vertices, so changing it means writing the quad again.
    m_VBDirty = true;
    return true;
}

// A size the decoder refuses to give leaves the earlier value in place.
void CGfxMoviePanel::ReadDecoderSizes()
{
    int width = 0;
    int height = 0;
    if (m_Decoder->GetSize(width, height))
    {
        m_Width = width;
        m_Height = height;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    if (m_Decoder->GetTextureSize(textureWidth, textureHeight))
    {
        // A negative size would turn into a huge unsigned one; as 0 it makes CreateDeviceData
        // create nothing.
        m_TextureWidth = textureWidth > 0 ? static_cast<uint32_t>(textureWidth) : 0u;
        m_TextureHeight = textureHeight > 0 ? static_cast<uint32_t>(textureHeight) : 0u;
    }
    int count = -1;
    m_Decoder->GetFrameCount(count);
    m_FrameCount = static_cast<uint32_t>(count);
}

void CGfxMoviePanel::CreateDeviceData()
{
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    if (!renderer || m_TextureWidth == 0 || m_TextureHeight == 0)
        return;
    m_Range.Alloc(kVertexType, 6);
    const auto width = static_cast<int32_t>(m_TextureWidth);
    const auto height = static_cast<int32_t>(m_TextureHeight);
    // A fixed-function device has no shader to read the preferred format: it is not asked for there, where
    // the request could only fail.
    if (!renderer->IsFixedFunction())
        m_Texture = renderer->CreateTexture(width, height, nullptr, kPreferredFormat, 0);
    // Reached on a fixed-function device and after the preferred format failed. The old texture
    // must have been released before, or this test would keep it there.
    if (!m_Texture)
        m_Texture = renderer->CreateTexture(width, height, nullptr, 0, 0);
    m_Target = m_Texture ? std::make_shared<CTextureFrameTarget>(m_Texture) : nullptr;
}

void CGfxMoviePanel::ReleaseTexture()
{
    // The target wraps the texture, so the two are dropped together and rebuilt together.
    m_Target.reset();
    m_Texture.reset();
}

bool CGfxMoviePanel::Load()
{
    if (m_Decoder)
    {
        m_Decoder->DoLoad();
        // Readiness decides, not DoLoad's result. Load itself returns true either way, and
        // PreRender picks up a decoder that gets ready later.
        m_Valid = m_Decoder->IsReady();
        if (m_Valid)
        {
            ReadDecoderSizes();
            TV_RENDERER_LOG_INFO("Movie %s opened: %dx%d in a %ux%u texture", m_FileName.c_str(), m_Width,
                                 m_Height, m_TextureWidth, m_TextureHeight);
        }
    }
    else
    {
        m_Valid = false;
        m_TextureWidth = 0;
        m_TextureHeight = 0;
        m_FrameCount = 0;
    }
    CreateDeviceData();
    m_VBDirty = true;
    m_FrameDirty = true;
    m_FirstUpdateDone = false;
    m_Uploaded = false;
    return true;
}

bool CGfxMoviePanel::Unload()
{
    m_Range.Release();
    ReleaseTexture();
    if (m_Decoder)
        m_Decoder->Unload();
    return true;
}

void CGfxMoviePanel::ReleaseTextures()
{
    ReleaseTexture();
}

void CGfxMoviePanel::RestoreTextures()
{
    if (!cRendererCommon::GetCurrent())
        return;
    CreateDeviceData();
    m_FrameDirty = true;
    if (m_Target && m_Decoder)
    {
        // A new texture holds no picture. Updating to the decoder's own time asks for the frame
        // already reached, so the movie does not advance.
        m_Decoder->Update(m_Decoder->GetTime(), true);
        m_Decoder->Render(m_Target);
    }
}

float CGfxMoviePanel::SmoothTimerTime(float smoothed, float dt, float timerTime)
{
    // The movie trails the timer by 0.1 s, so it waits at 0 until the timer has passed that.
    if (timerTime <= 0.1f)
        return 0.0f;
    const float target = timerTime - 0.1f;
    const float predicted = smoothed + dt;
    const float difference = predicted - target;
    // Smoothed 1.00, frame time 0.02 and timer 1.15 give target 1.05 and predicted 1.02: close
    // enough, so 1.02 is returned and the timer's jitter is not seen.
    if (std::fabs(difference) <= 0.1f)
        return predicted;
    // With the timer at 1.50 instead, the target 1.40 is 0.38 ahead of 1.02, and the clock jumps
    // to it.
    if (difference < -0.1f || difference > 0.5f)
        return target;
    // Ahead by 0.1 to 0.5 s: smoothed 1.30 with target 1.10 stays at 1.30 until the timer catches
    // up. Stepping back would make the decoder rewind.
    return std::max(smoothed, target);
}

bool CGfxMoviePanel::Update(float dt)
{
    // Checked before the early return, so a dead timer is let go even while paused. Playback then
    // goes on by frame time from where the decoder stands.
    if (m_Timer && !m_Timer->IsValid())
        m_Timer.reset();
    if (!m_Decoder || !m_Playing || m_Paused || !m_Decoder->IsReady())
        return true;

    float time = dt;
    bool absolute = false;
    if (m_Timer)
    {
        m_SmoothedTime = SmoothTimerTime(m_SmoothedTime, dt, m_Timer->GetTime());
        time = m_SmoothedTime;
        absolute = true;
    }
    if (m_Decoder->Update(time, absolute))
    {
        m_FrameDirty = true;
        m_Position = PositionOfDecoderTime();
    }
    else if (m_Loop)
    {
        m_Decoder->Rewind();
        m_Looped = true;
        // A step of zero has the decoder produce the first frame after the rewind.
        m_Decoder->Update(0.0f, false);
        m_FrameDirty = true;
        m_Position = PositionOfDecoderTime();
    }
    else
    {
        // No frame is marked dirty at the end, so the last picture stays in the texture.
        m_Playing = false;
        m_Paused = false;
        m_Finished = true;
    }
    return true;
}

void CGfxMoviePanel::UpdateVB()
{
    if (!m_Range.IsValid() || !m_Texture || m_Texture->GetWidth() <= 0 || m_Texture->GetHeight() <= 0)
        return;
    // Only the picture part of a larger texture is shown.
    const float uScale = static_cast<float>(m_Width) / static_cast<float>(m_Texture->GetWidth());
    // A 1920x1080 picture in a 1920x1088 texture gives 1080 / 1088, about 0.993, which keeps the
    // padding rows out of view.
    const float vScale = static_cast<float>(m_Height) / static_cast<float>(m_Texture->GetHeight());
    const uint32_t diffuse = PackColor(m_Color);
    // Two triangles sharing the diagonal from (1,0) to (0,1), both wound the same way so that
    // culling treats them alike.
    const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    SMovieVertex vertices[6];
    for (int i = 0; i < 6; ++i)
    {
        const float x = corners[i][0];
        const float y = corners[i][1];
        vertices[i] = {x, y, 0.0f, diffuse, x * uScale, y * vScale};
    }
    if (!m_Range.Write(0, 6, vertices))
        TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
    m_VBDirty = false;
    m_Range.ClearDirty();
}

bool CGfxMoviePanel::PreRender(const std::shared_ptr<IRenderer>&)
{
    if (!m_Valid && m_Decoder && m_Decoder->IsReady())
    {
        m_Valid = true;
        // The sizes come first, since the texture is then released and created anew from them.
        ReadDecoderSizes();
        ReleaseTextures();
        RestoreTextures();
        m_VBDirty = true;
        m_FrameDirty = true;
        m_FirstUpdateDone = false;
        m_Uploaded = false;
    }
    if (m_VBDirty || m_Range.dirty)
        UpdateVB();
    if (!m_FirstUpdateDone)
    {
        // A step of zero decodes a first frame, so a movie that is not playing has a picture too.
        if (m_Decoder && m_Decoder->Update(0.0f, false))
        {
            m_FrameDirty = true;
            m_Position = PositionOfDecoderTime();
        }
        m_FirstUpdateDone = true;
    }
    if (m_FrameDirty)
    {
        // While playing, a dirty frame is always uploaded; while paused or stopped, only if
        // nothing was uploaded yet or the position has changed.
        if (m_Target && m_Decoder &&
            ((m_Playing && !m_Paused) || !m_Uploaded ||
             m_LastUploadPosition != static_cast<int32_t>(m_Position)))
        {
            m_Decoder->Render(m_Target);
            m_Uploaded = true;
            m_LastUploadPosition = static_cast<int32_t>(m_Position);
        }
        // Without a texture the flag stays set, and the frame is uploaded once there is one.
        if (m_Texture)
            m_FrameDirty = false;
    }
    return true;
}

bool CGfxMoviePanel::Draw(const std::shared_ptr<IRenderer>& renderer)
{
    if (!m_Range.IsValid() || !m_Texture)
        return false;
    if (m_Decoder && m_Decoder->DrawDirect(renderer))
        return true;
    if (!renderer)
        return false;
    renderer->SetTexture(0, m_Texture);
    renderer->SetVertexBuffer(m_Range.GetBuffer());
    int32_t wrapU = WRAP_REPEAT;
    int32_t wrapV = WRAP_REPEAT;
    if (m_ClampUV)
    {
        // The wrap modes belong to the renderer's stage, not to this texture, so they are saved
        // here and put back after drawing for whatever is drawn next.
        wrapU = renderer->GetTextureWrapU(0);
        wrapV = renderer->GetTextureWrapV(0);
        renderer->SetTextureWrapU(0, WRAP_CLAMP);
        renderer->SetTextureWrapV(0, WRAP_CLAMP);
    }
    renderer->Render(1, static_cast<uint32_t>(m_Range.offset), 2);
    if (m_ClampUV)
    {
        renderer->SetTextureWrapU(0, wrapU);
        renderer->SetTextureWrapV(0, wrapV);
    }
    return true;
}

std::shared_ptr<CGfxAnimatedElement> CreateMoviePanel(const std::string& name)
{
    if (!IsMovieName(name))
        return nullptr;
    SMovieSource source = FindMovieSource(name);
    // An empty file name means no candidate exists. A ".bink" file does get this far, with an
    // empty decoder, and is refused by Create.
    if (source.fileName.empty())
        return nullptr;
    auto panel = std::make_shared<CGfxMoviePanel>(source.decoder, source.clampUV);
    if (!panel->Create(source.fileName))
        return nullptr;
    return panel;
}
} // namespace Tovra
