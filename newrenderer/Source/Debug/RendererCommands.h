#pragma once
// The renderer's console commands ("switch gl|dx9|dx10|dx11|null|glsl", "fpschart", "vsync", "disable",
// "enable", "logtextures" and the forced buffer-commit switches), run on the renderer facade's behalf. The
// facade's ExecuteCommand hands its text here; only "switch" reports its result, every other command
// answers false whatever it did.

#include <cstdint>
#include <string>

namespace Tovra
{
class IRenderer;

// What the commands act on. The renderer facade implements it with operations of the same names.
class IRendererCommandTarget
{
public:
    virtual ~IRendererCommandTarget() = default;
    virtual bool SetRendererType(int32_t type) = 0;
    virtual bool ToggleDebugFlag(uint32_t mask) = 0;
    virtual bool DisableRenderer() = 0;
    virtual bool EnableRenderer() = 0;
    // The low-level renderer, or null: the commands that need one then do nothing.
    virtual IRenderer* GetCommandRenderSystem() = 0;
};

// Commit flags set by the "force_vb_commit_*" and "force_ib_commit_*" commands: 1 and 2 force vertex-buffer
// commits on and off, 4 and 8 index-buffer commits.
uint32_t GetRendererCommitFlags();
void SetRendererCommitFlags(uint32_t flags);

bool ExecuteRendererCommand(IRendererCommandTarget& target, const std::string& command);
} // namespace Tovra
