#pragma once
// The null renderer for one benchmark, installed as the scenes' 2-D renderer while the scope lives, so that
// scene objects make their drawables as under a running game; finalised and taken away after it.

#include <memory>
#include <optional>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
class CBenchNullRenderer
{
public:
    CBenchNullRenderer()
    {
        CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                         { return std::make_shared<cNullRenderer>(); });
        m_Renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
        if (m_Renderer)
            m_Scope.emplace(SceneServices().m_Gfx2DRenderer, m_Renderer);
    }
    ~CBenchNullRenderer()
    {
        m_Scope.reset();
        if (m_Renderer)
            m_Renderer->Finalize();
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }
    CBenchNullRenderer(const CBenchNullRenderer&) = delete;
    CBenchNullRenderer& operator=(const CBenchNullRenderer&) = delete;

    bool IsStarted() const { return m_Renderer != nullptr; }

private:
    std::shared_ptr<IGfxRenderer> m_Renderer;
    std::optional<CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>>> m_Scope;
};
} // namespace Tovra::Bench
