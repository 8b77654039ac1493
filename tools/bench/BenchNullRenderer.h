#pragma once
// The null renderer for one benchmark, installed as the scenes' 2-D renderer while the scope lives, so that
// scene objects make their drawables as under a running game; finalised and taken away after it.

#include <memory>
#include <optional>
#include <string>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Helpers/CNiloImageParser.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRendererEnvironment.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
class CBenchNullRenderer
{
public:
    // With files, the renderer reads the pictures its drawables name through the scenes' file system (under
    // a started root, the scope's content folder), as a game's renderer does; without, it finds none.
    explicit CBenchNullRenderer(bool withFiles = false)
    {
        CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                         { return std::make_shared<cNullRenderer>(); });
        m_Renderer = IGfxRenderer::Create(nullptr, withFiles ? &m_Files : nullptr, RENDERER_NULL, false);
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
    class CFiles final : public IGfxRendererEnvironment
    {
    public:
        std::shared_ptr<IFileSystem> GetEngineFileSystem() override { return SceneServices().m_FileSystem; }
        std::shared_ptr<INiloAtlasManager> GetEngineAtlasManager() override { return SceneServices().m_AtlasManager; }
        std::shared_ptr<INiloImageParser> CreateImageParser() override
        {
            return std::make_shared<CNiloImageParser>([] { return SceneServices().m_FileSystem; });
        }
        bool FindFont(const std::string&, SFontDefinition&) override { return false; }
        bool FindFontCharacters(const SFontDefinition&, int32_t, CCharacterSet&) override { return false; }
    };

    CFiles m_Files;
    std::shared_ptr<IGfxRenderer> m_Renderer;
    std::optional<CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>>> m_Scope;
};
} // namespace Tovra::Bench
