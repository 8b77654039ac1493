/*
 * Swaps a recording renderer into the running engine for the whole test program and builds the
 * scenes the tests look at. The hooks are registered during static initialisation: the swap
 * happens once the engine has started and is undone before it finalizes. In between, the scenes
 * create drawables, textures and passes through one shared renderer, which keeps them in lists
 * until Reset. Its scenes note drawables by plain address, so they compare those addresses but
 * never follow them.
 */
#include "ScenesTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
std::function<void()>& AfterEngineFinalized()
{
    static std::function<void()> s_Check;
    return s_Check;
}

bool CFakeScene::RemoveObject(const std::shared_ptr<IGfxObject>& drawable)
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), static_cast<const void*>(drawable.get())),
                    m_Objects.end());
    return true;
}

bool CFakeScene::RemoveLinkedScene(const std::shared_ptr<IGfxScene>& scene)
{
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), scene), m_Children.end());
    return true;
}

// Appends to the caller's list without clearing it, each child directly followed by its own
// subtree. With B and C linked here and D linked below B, the list gains B, D, C. A cycle of links
// would recurse without end.
bool CFakeScene::CollectLinkedScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes)
{
    for (const auto& child : m_Children)
    {
        scenes.push_back(child);
        child->CollectLinkedScenes(scenes);
    }
    return true;
}

bool CFakeScene::Holds(const std::shared_ptr<IGfxObject2D>& drawable) const
{
    // AddObject stored the address of the IGfxObject part, and a base part may lie at another
    // address than the IGfxObject2D one. Without this cast the untyped addresses could differ for
    // the same drawable.
    const void* key = static_cast<IGfxObject*>(drawable.get());
    return std::find(m_Objects.begin(), m_Objects.end(), key) != m_Objects.end();
}

std::shared_ptr<CFakeRenderer> CFakeRenderer::Get()
{
    static std::shared_ptr<CFakeRenderer> s_Renderer = std::make_shared<CFakeRenderer>();
    return s_Renderer;
}

// Empties the recordings and the texture sizes but leaves the render order and the scene id
// counter running, so ids stay unique across tests.
void CFakeRenderer::Reset()
{
    m_Passes.clear();
    m_Drawables.clear();
    m_Textures.clear();
    m_TextureSizes.clear();
}

std::shared_ptr<IGfxScene2D> CFakeRenderer::CreateScene2D()
{
    auto scene = std::make_shared<CFakeScene>();
    scene->m_Id = m_NextSceneId++;
    return scene;
}

std::shared_ptr<IGfxRenderTexture> CFakeRenderer::CreateRenderTexture(const std::string& name, int32_t width,
                                                                      int32_t height, uint8_t)
{
    auto texture = std::make_shared<CFakeTarget>();
    texture->m_Name = name;
    texture->m_Width = width;
    texture->m_Height = height;
    m_Textures.push_back(texture);
    return texture;
}

bool CFakeRenderer::AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                                  const std::shared_ptr<IGfxViewport>&,
                                  const std::shared_ptr<IGfxScene>& scene)
{
    // Only addresses are kept, so a pass does not keep its target or scene alive; the viewport is
    // dropped.
    m_Passes.push_back(SPass{target.get(), scene.get()});
    return true;
}

namespace
{
// Registered before the engine's environment, so its tear-down runs after the services are released.
class CAfterFinalizeCheck final : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (AfterEngineFinalized())
            AfterEngineFinalized()();
    }
};
// GoogleTest owns and deletes the environment. Initialisers in one source file run top to bottom,
// so this line must stay above g_Environment.
const auto* const g_AfterFinalize = ::testing::AddGlobalTestEnvironment(new CAfterFinalizeCheck);

// The fake renderer draws for the scenes while the engine runs; the started one is back before it shuts down.
std::optional<CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>>> g_RendererScope;
const auto* const g_Environment = AddGameEnvironment(
    {.m_AfterStart = [] { g_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, CFakeRenderer::Get()); },
     .m_BeforeFinalize = [] { g_RendererScope.reset(); },
     // Profiles the tests save stay in the work folder.
     .m_ScratchUserData = true});
} // namespace

void ExpectRect(const rect& actual, const rect& expected, float tolerance)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

std::shared_ptr<CNonWideScene2D> MakeScene(SHierarchyHolder& holder, const rect& area, float maxZoom,
                                           bool deformation)
{
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->SetVisibleRect(area);
    scene->SetMaxZoom(1, maxZoom);
    scene->SetAllowDeformation(deformation);
    // Comes last, so that area, zoom limit and deformation are already set when the view is
    // placed.
    scene->ZoomToAnchor(0.0f);
    return scene;
}
} // namespace Tovra::Test
