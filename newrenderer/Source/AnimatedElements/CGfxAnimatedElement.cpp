/*
 * Keeps the playback state shared by animated elements and chooses which kind to create for a
 * name. Requests check and change the flags first and then call a virtual hook, so an override
 * sees the new state. The base versions of the virtual calls answer for an element without timing
 * or an image of its own.
 */
#include "newrenderer/Source/AnimatedElements/CGfxAnimatedElement.h"

#include <algorithm>

#include "newrenderer/Source/AnimatedElements/MoviePanel.h"
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"

namespace Tovra
{
namespace
{
// Channel × 255 truncated toward zero and kept to a byte, as the back ends pack colours.
uint32_t ClampedChannelByte(float channel)
{
    // Only NaN differs from itself; std::clamp would let it through, and converting it to an
    // integer is undefined.
    if (!(channel == channel))
        return 0;
    // 0.5 gives 127.5 and is cut to 127; 1.0 and above give 255.
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
}
} // namespace

uint32_t CGfxAnimatedElement::PackColor(const color& value)
{
    return (ClampedChannelByte(value.a) << 24) | (ClampedChannelByte(value.r) << 16) | (ClampedChannelByte(value.g) << 8) |
           ClampedChannelByte(value.b);
}

bool CGfxAnimatedElement::SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&)
{
    return false;
}

float CGfxAnimatedElement::GetTimeOfFrame(uint32_t)
{
    return 0.0f;
}

uint32_t CGfxAnimatedElement::GetFrameAtTime(float)
{
    return 0;
}

void CGfxAnimatedElement::SetDuration(float seconds)
{
    const float kept = m_TimeScale;
    // The length is measured at scale 1, so an override that applies m_TimeScale does not compound
    // an earlier call's scale. A natural length of 2 seconds stretched to 3 gives 1.5.
    m_TimeScale = 1.0f;
    const float total = GetTimeOfFrame(m_FrameCount);
    m_TimeScale = kept;
    // A near-zero length would make the division meaningless; the previous scale then stays.
    if (seconds >= 0.0001f && total >= 0.0001f)
        m_TimeScale = seconds / total;
}

std::shared_ptr<CGfxImage> CGfxAnimatedElement::GetCurrentImage()
{
    return nullptr;
}

rect CGfxAnimatedElement::GetCurrentUV()
{
    return {0.0f, 0.0f, 1.0f, 1.0f};
}

bool CGfxAnimatedElement::SetFrame(uint32_t frame)
{
    m_Position = frame;
    return true;
}

bool CGfxAnimatedElement::Update(float)
{
    return true;
}

bool CGfxAnimatedElement::PreRender(const std::shared_ptr<IRenderer>&)
{
    return true;
}

bool CGfxAnimatedElement::Draw(const std::shared_ptr<IRenderer>&)
{
    return true;
}

bool CGfxAnimatedElement::Play(bool loop)
{
    // A paused element still counts as playing, so it is continued with Resume, not Play.
    if (m_Playing)
        return false;
    m_Loop = loop;
    m_Playing = true;
    m_Paused = false;
    SetFrame(0);
    return OnPlay();
}

bool CGfxAnimatedElement::Stop()
{
    if (!m_Playing)
        return false;
    m_Playing = false;
    m_Paused = false;
    return OnStop();
}

bool CGfxAnimatedElement::Pause()
{
    if (!m_Playing || m_Paused)
        return false;
    m_Paused = true;
    return OnPause();
}

bool CGfxAnimatedElement::Resume()
{
    if (!m_Playing || !m_Paused)
        return false;
    m_Paused = false;
    return OnResume();
}

bool CGfxAnimatedElement::SetLoop(bool loop)
{
    m_Loop = loop;
    return true;
}

void CGfxAnimatedElement::SetRect(const rect& area)
{
    m_Rect = area;
    OnRectChanged();
}

void CGfxAnimatedElement::SetColor(const color& value)
{
    m_Color = value;
    OnColorChanged();
}

void CGfxAnimatedElement::Advance(float dt)
{
    m_Looped = false;
    m_Finished = false;
    m_FrameChanged = false;
    Update(dt);
}

void CGfxAnimatedElement::LoadResources()
{
    if (m_ResourcesLoaded)
        return;
    // Set before the hook, so a nested call returns at once; the hook's result is not kept.
    m_ResourcesLoaded = true;
    Load();
}

void CGfxAnimatedElement::UnloadResources()
{
    if (!m_ResourcesLoaded)
        return;
    m_ResourcesLoaded = false;
    Unload();
}

std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name)
{
    // Every picture a drawable is given comes here, most of them still pictures: a name in which no dot is
    // followed by the first letter of an animation's extension (".niloimage", ".webm", ".ogv", ".mp4",
    // ".bink", in any case) is answered by one walk over its letters, not by a search for each kind.
    bool mayAnimate = false;
    const size_t size = name.size();
    // Comparing i + 1 with the size keeps name[i + 1] inside the name and also copes with an empty
    // one, where size - 1 would wrap.
    for (size_t i = 0; i + 1 < size && !mayAnimate; ++i)
    {
        if (name[i] != '.')
            continue;
        // Setting bit 0x20 turns an ASCII capital into its small letter: 'W' (0x57) becomes 'w'
        // (0x77).
        const char next = static_cast<char>(name[i + 1] | 0x20);
        mayAnimate = next == 'n' || next == 'w' || next == 'o' || next == 'm' || next == 'b';
    }
    if (!mayAnimate)
        return nullptr;
    // Passing the filter proves little: "photo.bmp" gets here through its 'b', and the two
    // creators decide.
    if (std::shared_ptr<CGfxAnimatedElement> element = CreateStopMotionPanel(name))
        return element;
    return CreateMoviePanel(name);
}
} // namespace Tovra
