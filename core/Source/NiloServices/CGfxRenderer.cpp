#include "core/Source/NiloServices/IGfxRenderer.h"

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Draws nothing and never loses its device: the renderer of headless runs and the fallback of a failed
// device.
class CNullGfxRenderer final : public IGfxRenderer
{
public:
    explicit CNullGfxRenderer(int32_t requestedType) : m_RequestedType(requestedType) {}

    int32_t GetRendererType() const override { return m_RequestedType; }
    void SetRendererOption(int32_t option) override { m_Option = option; }
    void RequestReset() override { m_ResetRequested = true; }
    void FreeUnusedResources(bool) override {}
    std::shared_ptr<IGfxFont> GetFont(const std::string&) override { return {}; }
    bool GetImageSize(const std::string&, int32_t&, int32_t&) override { return false; }
    void Render() override
    {
        if (m_Finalized)
            return;
        // A reset of the null device always succeeds at the next frame.
        m_ResetRequested = false;
        ++m_FramesRendered;
    }
    bool ExecuteCommand(const std::string&) override { return false; }
    void Finalize() override { m_Finalized = true; }

private:
    int32_t m_RequestedType;
    int32_t m_Option = 0;
    bool m_ResetRequested = false;
    bool m_Finalized = false;
    uint64_t m_FramesRendered = 0;
};
} // namespace

std::shared_ptr<IGfxRenderer> IGfxRenderer::Create(IHost*, INilo*, int32_t type, bool)
{
    // Only the null back end exists so far; the hardware types report the Direct3D 9 code as that back end
    // will, so code that checks the type keeps working.
    const int32_t reported = type == RENDERER_NULL ? RENDERER_NULL : RENDERER_DIRECT3D9;
    TV_LOG_INFO(1, "Renderer created (type %d).", reported);
    return std::make_shared<CNullGfxRenderer>(reported);
}
} // namespace Tovra
