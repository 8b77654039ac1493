#include "ScenesTestSupport.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra::Test
{
std::function<void()>& AfterEngineFinalized()
{
    static std::function<void()> s_Check;
    return s_Check;
}

#if TOVRA_TEST_RENDERER_INTERFACES
bool CFakeScene::RemoveObject(const std::shared_ptr<IGfxObject>& drawable)
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), static_cast<const void*>(drawable.get())),
                    m_Objects.end());
    return true;
}

bool CFakeScene::Holds(const std::shared_ptr<IGfxObject2D>& drawable) const
{
    const void* key = static_cast<IGfxObject*>(drawable.get());
    return std::find(m_Objects.begin(), m_Objects.end(), key) != m_Objects.end();
}
#else
void CFakeScene::RemoveObject(const std::shared_ptr<IGfxObject2D>& drawable)
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), static_cast<const void*>(drawable.get())),
                    m_Objects.end());
}

bool CFakeScene::Holds(const std::shared_ptr<IGfxObject2D>& drawable) const
{
    const void* key = drawable.get();
    return std::find(m_Objects.begin(), m_Objects.end(), key) != m_Objects.end();
}
#endif

std::shared_ptr<CFakeRenderer> CFakeRenderer::Get()
{
    static std::shared_ptr<CFakeRenderer> s_Renderer = std::make_shared<CFakeRenderer>();
    return s_Renderer;
}

void CFakeRenderer::Reset()
{
    m_Passes.clear();
    m_Drawables.clear();
    m_Textures.clear();
    m_TextureSizes.clear();
}

std::shared_ptr<IGfxObject2D> CFakeRenderer::MakeDrawable(const char* kind)
{
    auto drawable = std::make_shared<CFakeDrawable>();
    drawable->m_Kind = kind;
    m_Drawables.push_back(drawable);
    return drawable;
}

std::shared_ptr<IGfxScene2D> CFakeRenderer::CreateScene2D()
{
    auto scene = std::make_shared<CFakeScene>();
    scene->m_Id = m_NextSceneId++;
    return scene;
}

void CFakeRenderer::AttachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                                     const std::shared_ptr<IGfxScene2D>& child)
{
    static_cast<CFakeScene&>(*parent).m_Children.push_back(child);
}

void CFakeRenderer::DetachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                                     const std::shared_ptr<IGfxScene2D>& child)
{
    auto& children = static_cast<CFakeScene&>(*parent).m_Children;
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

void CFakeRenderer::CollectLinkedScenes(const std::shared_ptr<IGfxScene2D>& scene,
                                        std::vector<std::shared_ptr<IGfxScene2D>>& out)
{
    for (const auto& child : static_cast<CFakeScene&>(*scene).m_Children)
    {
        out.push_back(child);
        CollectLinkedScenes(child, out);
    }
}

void CFakeRenderer::RemoveAllObjects(const std::shared_ptr<IGfxScene2D>& scene)
{
    auto& fake = static_cast<CFakeScene&>(*scene);
    fake.m_Objects.clear();
    ++fake.m_Cleared;
}

std::shared_ptr<ISceneRenderTexture>
CFakeRenderer::CreateRenderTexture(const std::string& name, int32_t width, int32_t height, int32_t)
{
    auto texture = std::make_shared<CFakeTarget>();
    texture->m_Name = name;
    texture->m_Width = width;
    texture->m_Height = height;
    m_Textures.push_back(texture);
    return texture;
}

std::shared_ptr<ISceneRenderWindow> CFakeRenderer::CreateRenderWindow()
{
    return std::make_shared<CFakeTarget>();
}

void CFakeRenderer::AddRenderPass(const std::shared_ptr<ISceneRenderTarget>& target,
                                  const std::shared_ptr<IGfxScene2D>& scene)
{
    m_Passes.push_back(SPass{target.get(), scene.get()});
}

void CFakeRenderer::SetTexture(IGfxObject2D& drawable, const std::string& name)
{
    Fake(drawable).m_Texture = name;
}

void CFakeRenderer::SetUvRect(IGfxObject2D& drawable, const float uv[4])
{
    std::copy(uv, uv + 4, Fake(drawable).m_Uv);
}

bool CFakeRenderer::GetTextureSize(IGfxObject2D& drawable, vec2& size)
{
    auto found = m_TextureSizes.find(Fake(drawable).m_Texture);
    if (found == m_TextureSizes.end())
        return false;
    size = found->second;
    return true;
}

vec2 CFakeRenderer::GetTextSize(IGfxObject2D& drawable)
{
    // Ten units a character, twenty high.
    return vec2{static_cast<float>(Fake(drawable).m_Text.size()) * 10.0f, 20.0f};
}

namespace
{
// Registered before the engine's environment, so its tear-down runs after the root has finalised.
class CAfterFinalizeCheck final : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (AfterEngineFinalized())
            AfterEngineFinalized()();
    }
};
const auto* const g_AfterFinalize = ::testing::AddGlobalTestEnvironment(new CAfterFinalizeCheck);

const auto* const g_Environment = AddEngineEnvironment({.m_AfterStart =
                                                            []
                                                        {
                                                            SetGfx2DRendererOverride(CFakeRenderer::Get());
                                                            SetSceneGfxOverride(CFakeRenderer::Get());
                                                        },
                                                        .m_BeforeFinalize =
                                                            []
                                                        {
                                                            SetGfx2DRendererOverride(nullptr);
                                                            SetSceneGfxOverride(nullptr);
                                                        },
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
    scene->ZoomToAnchor(0.0f);
    return scene;
}
} // namespace Tovra::Test
