/*
 * Turns a parsed list of timed frames into one or two textured quads and draws them. Create reads
 * the frames and the element's size, Load takes the vertex range and captures the pictures, and
 * Update moves m_Position and m_Progress along the clock. Those two values feed BuildVertices,
 * which PreRender reaches through UpdateVB when something is marked dirty. Draw relies on the
 * m_Hidden and m_BlendActive flags that BuildVertices leaves behind, so PreRender has to come
 * before it. Parser and image lookups go through one shared, replaceable set of services.
 */
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"

#include <algorithm>

#include "core/Source/Base/NiloRandom.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CGfxImage> ImageFromEnvironment(const std::string& name)
{
    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    CGfxImageManager* images = environment ? environment->GetImageManager() : nullptr;
    return images ? images->Get(name) : nullptr;
}

// A function-local static, built on first use, so it is ready even if another file's static
// initialiser asks for it. It starts with no parser factory, and Create fails until one is
// installed.
SStopMotionServices& Services()
{
    static SStopMotionServices services{nullptr, &ImageFromEnvironment};
    return services;
}

// The texture corners of one quad: top left, top right, bottom left, bottom right.
struct SQuad
{
    vec2 corners[4];
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// x + 0.5 truncated toward zero; a damaged descriptor's absurd sizes are held to what an int can take.
int32_t RoundToInt(float x)
{
    // Only NaN differs from itself. It has to be caught here because std::clamp would let it
    // through, and converting NaN to an integer is undefined.
    if (!(x == x))
        return 0;
    // The bounds stay inside the int32_t limit of 2147483647 and can be represented as floats. For
    // example, 63.6 becomes 64.1 and then 64.
    return static_cast<int32_t>(std::clamp(x + 0.5f, -2.0e9f, 2.0e9f));
}

vec2 LerpCorner(const vec2& from, const vec2& to, float f)
{
    return {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
}

// Clips the quad to the unit square, moving its texture corners along its edges; false when it lies wholly
// outside (or has no extent).
bool ClipToUnitSquare(SQuad& quad)
{
    // These are references, so each cut below works on corners already moved by the cuts before
    // it. With x0 = -0.5 and x1 = 1.5, the left cut has f = 0.25 and takes u from 0 to 0.25. The
    // right cut then has f = 0.5 / 1.5 and brings u from 1 to 0.75, which leaves the middle half
    // of the picture.
    vec2& tl = quad.corners[0];
    vec2& tr = quad.corners[1];
    vec2& bl = quad.corners[2];
    vec2& br = quad.corners[3];
    // Written as negated comparisons so that NaN coordinates are rejected too. It also keeps the
    // divisions below from dividing by zero.
    if (!(quad.x1 > quad.x0) || !(quad.y1 > quad.y0))
        return false;
    if (quad.x0 < 0.0f)
    {
        const float f = -quad.x0 / (quad.x1 - quad.x0);
        // f exceeds 1 exactly when x1 is below 0, meaning the whole quad lies left of the square.
        // The other three sides use the same test.
        if (f > 1.0f)
            return false;
        tl = LerpCorner(tl, tr, f);
        bl = LerpCorner(bl, br, f);
        quad.x0 = 0.0f;
    }
    if (quad.x1 > 1.0f)
    {
        const float f = (quad.x1 - 1.0f) / (quad.x1 - quad.x0);
        if (f > 1.0f)
            return false;
        tr = LerpCorner(tr, tl, f);
        br = LerpCorner(br, bl, f);
        quad.x1 = 1.0f;
    }
    if (quad.y0 < 0.0f)
    {
        const float f = -quad.y0 / (quad.y1 - quad.y0);
        if (f > 1.0f)
            return false;
        tl = LerpCorner(tl, bl, f);
        tr = LerpCorner(tr, br, f);
        quad.y0 = 0.0f;
    }
    if (quad.y1 > 1.0f)
    {
        const float f = (quad.y1 - 1.0f) / (quad.y1 - quad.y0);
        if (f > 1.0f)
            return false;
        bl = LerpCorner(bl, tl, f);
        br = LerpCorner(br, tr, f);
        quad.y1 = 1.0f;
    }
    return true;
}
} // namespace

void SetStopMotionServices(SStopMotionServices services)
{
    // An empty getImage falls back to the environment lookup, while an empty createParser stays
    // empty.
    if (!services.getImage)
        services.getImage = &ImageFromEnvironment;
    Services() = std::move(services);
}

const SStopMotionServices& GetStopMotionServices()
{
    return Services();
}

CGfxStopMotionPanel::~CGfxStopMotionPanel()
{
    m_Range.Release();
}

// Gives null for a frame out of range, for a source index outside the image list, and for a
// picture that was not found. Before Load and after Unload the list is empty, so the result is
// null then as well.
std::shared_ptr<CGfxImage> CGfxStopMotionPanel::ImageOfFrame(uint32_t frame) const
{
    if (frame >= m_Frames.size())
        return nullptr;
    const int32_t source = m_Frames[frame].sourceIndex;
    if (source < 0 || static_cast<size_t>(source) >= m_Images.size())
        return nullptr;
    return m_Images[static_cast<size_t>(source)];
}

float CGfxStopMotionPanel::GetTimeOfFrame(uint32_t frame)
{
    // A frame equal to m_FrameCount is accepted and gives the length of the whole sequence. Larger
    // values give 0.
    if (frame > m_FrameCount)
        return 0.0f;
    float total = 0.0f;
    for (uint32_t i = 0; i < frame && i < m_Frames.size(); ++i)
        total += m_Frames[i].duration * m_TimeScale;
    return total;
}

uint32_t CGfxStopMotionPanel::GetFrameAtTime(float time)
{
    for (size_t i = 0; i < m_Frames.size(); ++i)
    {
        time -= m_Frames[i].duration * m_TimeScale;
        // A time exactly on a boundary belongs to the frame that is ending: with scaled durations
        // 1 and 2, time 1 gives frame 0 and time 1.5 gives frame 1. Times past the end give 0.
        if (time <= 0.0f)
            return static_cast<uint32_t>(i);
    }
    return 0;
}

std::shared_ptr<CGfxImage> CGfxStopMotionPanel::GetCurrentImage()
{
    return ImageOfFrame(m_Position);
}

rect CGfxStopMotionPanel::GetCurrentUV()
{
    if (m_Position >= m_Frames.size())
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const SAnimatedImageFrame& frame = m_Frames[m_Position];
    return {frame.left, frame.top, frame.right, frame.bottom};
}

bool CGfxStopMotionPanel::Create(const std::string& fileName)
{
    const SStopMotionServices& services = Services();
    const std::shared_ptr<INiloImageParser> parser =
        services.createParser ? services.createParser() : nullptr;
    if (!parser || !parser->Parse(fileName))
        return false;
    m_BlendFrames = parser->GetBlendFrames();
    m_Frames = parser->GetFrames();
    m_SourceNames = parser->GetSources();
    m_Width = parser->GetWidth();
    m_Height = parser->GetHeight();
    if (m_Frames.empty() || m_SourceNames.empty())
        return false;
    const std::shared_ptr<CGfxImage> first =
        services.getImage ? services.getImage(m_SourceNames.front()) : nullptr;
    if (!first)
        return false;
    // Without a size in the descriptor, the first frame's share of the first picture is used: a UV
    // width of 0.25 on a picture 256 wide gives 64. This runs before the rotation below, so the
    // size does not depend on the random start.
    if (m_Width == 0 && m_Height == 0)
    {
        const SAnimatedImageFrame& frame = m_Frames.front();
        m_Width = RoundToInt((frame.right - frame.left) * static_cast<float>(first->GetWidth()));
        m_Height = RoundToInt((frame.bottom - frame.top) * static_cast<float>(first->GetHeight()));
    }
    m_FrameCount = static_cast<uint32_t>(m_Frames.size());
    if (parser->GetRandomStart())
    {
        // The sequence stays cyclic; it only starts somewhere else.
        const auto start = static_cast<uint32_t>(NiloRand()) % m_FrameCount;
        // Each frame carries its own sourceIndex, so m_SourceNames need not be rotated along with
        // it. With a start of 1, frames A B C D become B C D A. The empty check above keeps the
        // modulo from dividing by zero.
        std::rotate(m_Frames.begin(), m_Frames.begin() + start, m_Frames.end());
    }
    return true;
}

// An index out of range selects frame 0 and reports false.
bool CGfxStopMotionPanel::SetFrame(uint32_t frame)
{
    m_Progress = 0.0f;
    m_VBDirty = true;
    if (frame < m_FrameCount)
    {
        m_Position = frame;
        return true;
    }
    m_Position = 0;
    return false;
}

bool CGfxStopMotionPanel::OnRectChanged()
{
    m_VBDirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnColorChanged()
{
    m_VBDirty = true;
    return true;
}

// The frames' pictures, captured: a capture loads the texture and keeps it while the panel holds it. (Create
// only measures the first picture, which needs no texture.)
void CGfxStopMotionPanel::LoadImages()
{
    const SStopMotionServices& services = Services();
    m_Images.clear();
    for (const std::string& name : m_SourceNames)
    {
        const std::shared_ptr<CGfxImage> image = services.getImage ? services.getImage(name) : nullptr;
        // A missing picture still takes a slot, because sourceIndex addresses this list by
        // position.
        m_Images.push_back(image ? std::static_pointer_cast<CGfxImage>(image->Capture()) : nullptr);
    }
}

bool CGfxStopMotionPanel::Load()
{
    // Six vertices make one quad, and cross-fading needs room for two. The contents are written by
    // the next PreRender, since the panel is marked dirty below.
    m_Range.Alloc(kVertexType, m_BlendFrames ? 12 : 6);
    LoadImages();
    m_VBDirty = true;
    return true;
}

bool CGfxStopMotionPanel::Unload()
{
    m_Range.Release();
    m_Images.clear();
    m_VBDirty = true;
    return true;
}

void CGfxStopMotionPanel::ReleaseTextures()
{
    m_Range.Release();
    m_Images.clear();
}

// Load allocates a new range, captures the pictures again and marks the vertices dirty, which
// covers what ReleaseTextures dropped.
void CGfxStopMotionPanel::RestoreTextures()
{
    Load();
}

// Spends the accumulated time frame by frame and carries the remainder over, so a long dt can pass
// several frames. With scaled durations of 0.1 and dt = 0.25 from a fresh start, it steps two
// frames, keeps about 0.05 and sets m_Progress to about 0.5.
bool CGfxStopMotionPanel::Update(float dt)
{
    if (!m_Playing || m_Paused || m_Frames.empty())
        return true;
    m_Accumulated += dt;
    uint32_t steps = 0;
    while (m_Position < m_Frames.size() && m_Frames[m_Position].duration * m_TimeScale <= m_Accumulated &&
           steps++ < kMaxFrameStepsPerUpdate)
    {
        m_FrameChanged = true;
        m_Accumulated -= m_Frames[m_Position].duration * m_TimeScale;
        ++m_Position;
        if (m_Position >= m_FrameCount)
        {
            if (m_Loop)
            {
                m_Position = 0;
                m_Looped = true;
            }
            else
            {
                // A sequence that does not loop stays on its last frame with no time left over.
                // The break is needed because a last frame of duration 0 would otherwise satisfy
                // the loop condition again.
                m_Accumulated = 0.0f;
                m_Position = m_FrameCount - 1;
                m_Playing = false;
                m_Finished = true;
                break;
            }
        }
    }
    // Set even when no frame was stepped, because the cross-fade alphas follow m_Progress.
    m_VBDirty = true;
    const float duration = m_Position < m_Frames.size() ? m_Frames[m_Position].duration * m_TimeScale : 0.0f;
    m_Progress = duration > 0.0f ? m_Accumulated / duration : 0.0f;
    return true;
}

// Positions come out as fractions of the element's rectangle, 0 to 1, not as pixels. With no
// current frame the list is empty. In the other hidden cases vertices are still returned, and Draw
// skips them.
std::vector<CGfxStopMotionPanel::SVertex> CGfxStopMotionPanel::BuildVertices()
{
    m_Hidden = false;
    m_BlendActive = false;
    if (m_Frames.empty() || m_Position >= m_Frames.size())
    {
        m_Hidden = true;
        return {};
    }
    const uint32_t current = m_Position;
    const uint32_t next = (current + 1) % m_FrameCount;
    // The last frame of a sequence that does not loop has nothing to fade into, so it is drawn as
    // a single quad.
    m_BlendActive = m_BlendFrames && (m_Loop || current + 1 != m_FrameCount);

    const rect& area = m_Rect;
    const float areaWidth = area.right - area.left;
    const float areaHeight = area.bottom - area.top;
    if (!(areaWidth > 0.0f) || !(areaHeight > 0.0f))
        m_Hidden = true;

    const auto makeQuad = [&](uint32_t index)
    {
        const SAnimatedImageFrame& frame = m_Frames[index];
        SQuad quad;
        const vec2 source[4] = {{frame.left, frame.top},
                                {frame.right, frame.top},
                                {frame.left, frame.bottom},
                                {frame.right, frame.bottom}};
        const vec2 plain[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        const std::shared_ptr<CGfxImage> image = ImageOfFrame(index);
        for (int i = 0; i < 4; ++i)
        {
            // The picture maps the frame's corners to its own texture coordinates. Without a
            // picture, which includes calls made before Load, the full 0 to 1 range is used.
            if (image)
                image->TransformUV(quad.corners[i], source[i]);
            else
                quad.corners[i] = plain[i];
        }
        if (!m_Hidden)
        {
            // With area.left = 100, areaWidth = 200, dx = 150 and a frame width of 100, x0 is 0.25
            // and x1 is 0.75.
            quad.x0 = (frame.dx - area.left) / areaWidth;
            quad.x1 = (frame.dx + frame.width - area.left) / areaWidth;
            quad.y0 = (frame.dy - area.top) / areaHeight;
            quad.y1 = (frame.dy + frame.height - area.top) / areaHeight;
            if (!ClipToUnitSquare(quad))
                m_Hidden = true;
        }
        return quad;
    };

    const auto append = [](std::vector<SVertex>& out, const SQuad& quad, uint32_t diffuse)
    {
        const vec2 positions[4] = {
            {quad.x0, quad.y0}, {quad.x1, quad.y0}, {quad.x0, quad.y1}, {quad.x1, quad.y1}};
        // Two triangles sharing the top right and bottom left corners, both wound the same way.
        for (const int corner : {0, 1, 2, 1, 3, 2})
            out.push_back({positions[corner].x, positions[corner].y, 0.0f, diffuse, quad.corners[corner].x,
                           quad.corners[corner].y});
    };

    std::vector<SVertex> vertices;
    const SQuad currentQuad = makeQuad(current);
    if (m_BlendActive)
    {
        const SQuad nextQuad = makeQuad(next);
        const float t = m_Progress;
        color fading = m_Color;
        // The two curves mirror each other: at t = 0 the weights are 1 and 0, at t = 1 they are 0
        // and 1. Halfway, both are 0.75 rather than 0.5.
        fading.a = m_Color.a * (1.0f - t * t);
        color rising = m_Color;
        rising.a = m_Color.a * (1.0f - (1.0f - t) * (1.0f - t));
        append(vertices, currentQuad, PackColor(fading));
        append(vertices, nextQuad, PackColor(rising));
    }
    else
        append(vertices, currentQuad, PackColor(m_Color));
    return vertices;
}

void CGfxStopMotionPanel::UpdateVB()
{
    // Returning before the flags are cleared keeps the rebuild pending until a range exists.
    if (!m_Range.IsValid())
        return;
    const std::vector<SVertex> vertices = BuildVertices();
    if (!vertices.empty() && (vertices.size() > static_cast<size_t>(m_Range.count) ||
                              !m_Range.Write(0, static_cast<uint32_t>(vertices.size()), vertices.data())))
        TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
    m_VBDirty = false;
    m_Range.ClearDirty();
}

bool CGfxStopMotionPanel::PreRender(const std::shared_ptr<IRenderer>&)
{
    if (m_VBDirty || m_Range.dirty)
        UpdateVB();
    return true;
}

// Leaves stage 1 switched on when the picture has an alpha companion. The caller has to switch it
// off after rendering, as Draw does.
void CGfxStopMotionPanel::BindFrameImage(IRenderer& renderer, const std::shared_ptr<CGfxImage>& image)
{
    if (!image)
    {
        renderer.SetTexture(0, nullptr);
        return;
    }
    renderer.SetTexture(0, image->GetTexture());
    if (const std::shared_ptr<cTexture> alpha = image->GetAlphaTexture())
    {
        // Alpha = companion texture × current; colour passed through.
        renderer.EnableStage(1, true);
        renderer.SetTexture(1, alpha);
        renderer.SetAlphaArg(1, 0, 4);
        renderer.SetAlphaArg(1, 1, 0);
        renderer.SetAlphaOp(1, 0);
        renderer.SetColorArg(1, 0, 0);
        renderer.SetColorOp(1, 3);
    }
}

bool CGfxStopMotionPanel::Draw(const std::shared_ptr<IRenderer>& renderer)
{
    // A missing range is the one case reported as failure; a hidden panel or a null renderer
    // counts as success with nothing drawn.
    if (!m_Range.IsValid())
        return false;
    if (m_Hidden || !renderer)
        return true;
    const auto first = static_cast<uint32_t>(m_Range.offset);
    BindFrameImage(*renderer, ImageOfFrame(m_Position));
    renderer->SetVertexBuffer(m_Range.GetBuffer());
    renderer->Render(1, first, 2);
    // Switched off before the next picture is bound, since that one may have no companion and
    // would otherwise be drawn with this one's alpha.
    renderer->EnableStage(1, false);
    if (m_BlendActive && m_FrameCount > 0)
    {
        BindFrameImage(*renderer, ImageOfFrame((m_Position + 1) % m_FrameCount));
        // The next frame's quad follows the current one's six vertices in the same buffer, so the
        // buffer stays bound and the start moves by 6.
        renderer->Render(1, first + 6, 2);
        // The second quad's companion binding would otherwise leak into whatever draws next.
        renderer->EnableStage(1, false);
    }
    return true;
}

std::shared_ptr<CGfxAnimatedElement> CreateStopMotionPanel(const std::string& name)
{
    // The extension is accepted anywhere in the name, not just at its end.
    if (name.find(".niloimage") == std::string::npos)
        return nullptr;
    auto panel = std::make_shared<CGfxStopMotionPanel>();
    if (!panel->Create(name))
        return nullptr;
    return panel;
}
} // namespace Tovra
