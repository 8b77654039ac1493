#pragma once
// The animated element that plays the frame sequence of an animated-image descriptor (".niloimage"): each
// frame is a rectangle of one of the descriptor's images, shown for its own duration at its own place
// inside the element, optionally cross-faded into the next. It builds its own quads (one, or two while
// cross-fading) clipped to the element's rectangle and draws them with the frame image's texture and, when
// the image has an alpha companion, a second texture stage for alpha.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/CGfxAnimatedElement.h"
#include "newrenderer/Source/Interfaces/Resources/INiloImageParser.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class CGfxImage;

// What the panel takes from the renderer and the engine root. The renderer facade installs them; until
// then images come from the resource environment's image manager and no descriptor can be parsed.
struct SStopMotionServices
{
    std::function<std::shared_ptr<INiloImageParser>()> createParser;
    std::function<std::shared_ptr<CGfxImage>(const std::string& name)> getImage;
};
void SetStopMotionServices(SStopMotionServices services);
const SStopMotionServices& GetStopMotionServices();

class CGfxStopMotionPanel : public CGfxAnimatedElement
{
public:
    static constexpr uint32_t kVertexType = 21;
    // Frames stepped over in one update at most: a sequence whose durations are all 0 would otherwise loop
    // for ever.
    static constexpr uint32_t kMaxFrameStepsPerUpdate = 10000;

    CGfxStopMotionPanel() = default;
    ~CGfxStopMotionPanel() override;

    float GetTimeOfFrame(uint32_t frame) override;
    uint32_t GetFrameAtTime(float time) override;
    std::shared_ptr<CGfxImage> GetCurrentImage() override;
    rect GetCurrentUV() override;
    bool Create(const std::string& fileName) override;
    bool SetFrame(uint32_t frame) override;
    bool OnRectChanged() override;
    bool OnColorChanged() override;
    bool Load() override;
    bool Unload() override;
    void ReleaseTextures() override;
    void RestoreTextures() override;
    bool Update(float dt) override;
    bool PreRender(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;

    // One vertex of the quads, as written into the vertex range.
    struct SVertex
    {
        float x, y, z;
        uint32_t diffuse;
        float u, v;
    };
    // The vertices UpdateVB builds (6, or 12 while cross-fading), without writing them anywhere; also sets
    // blendActive and hidden.
    std::vector<SVertex> BuildVertices();

    const std::vector<SAnimatedImageFrame>& GetFrames() const { return m_Frames; }
    const std::vector<std::string>& GetSourceNames() const { return m_SourceNames; }
    float GetAccumulated() const { return m_Accumulated; }
    float GetProgress() const { return m_Progress; }
    bool GetBlendFrames() const { return m_BlendFrames; }
    bool IsBlendActive() const { return m_BlendActive; }
    bool IsHidden() const { return m_Hidden; }
    bool IsVertexRangeAllocated() const { return m_Range.IsValid(); }

private:
    std::shared_ptr<CGfxImage> ImageOfFrame(uint32_t frame) const;
    void UpdateVB();
    void LoadImages();
    void BindFrameImage(IRenderer& renderer, const std::shared_ptr<CGfxImage>& image);

    std::vector<std::string> m_SourceNames;
    std::vector<std::shared_ptr<CGfxImage>> m_Images;
    std::vector<SAnimatedImageFrame> m_Frames;
    float m_Accumulated = 0.0f;
    float m_Progress = 0.0f;
    bool m_BlendFrames = false;
    bool m_VBDirty = true;
    bool m_BlendActive = false;
    bool m_Hidden = false;
    CGfxVertexBufferManager::SBufferRange m_Range;
};

// A stop-motion panel for a name containing ".niloimage" whose descriptor parses; empty otherwise.
std::shared_ptr<CGfxAnimatedElement> CreateStopMotionPanel(const std::string& name);
} // namespace Tovra
