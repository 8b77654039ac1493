#pragma once
// Shared pieces of the scene tests: a started engine root for the whole program, a hierarchy holder and a
// recording renderer for the drawables and render passes the scenes ask for.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/SceneGfx.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// A check to run once the engine root has finalised, after the last test (empty: none).
std::function<void()>& AfterEngineFinalized();

template <class T>
std::shared_ptr<T> Make(CHierarchy& hierarchy, const std::string& name,
                        const std::shared_ptr<CHierarchyObject>& parent)
{
    return std::static_pointer_cast<T>(hierarchy.CreateObject(name, T::GetStaticTypeInfo(), parent));
}

// Each corner within the tolerance of the expected one.
void ExpectRect(const rect& actual, const rect& expected, float tolerance = 1e-3f);

// A scene over the area, zoomable up to maxZoom, its view on the anchor.
std::shared_ptr<CNonWideScene2D> MakeScene(SHierarchyHolder& holder, const rect& area, float maxZoom,
                                           bool deformation = true);

// The drawable and renderer-scene interfaces the tree has: the renderer's own when they are there, else the
// hierarchy's earlier stand-ins. The fakes implement whichever is in use.
#if __has_include("newrenderer/Source/Interfaces/2D/IGfxObject2D.h")
#define TOVRA_TEST_RENDERER_INTERFACES 1
#else
#define TOVRA_TEST_RENDERER_INTERFACES 0
#endif

// A drawable that keeps every value handed to it.
class CFakeDrawable final : public IGfxObject2D
{
public:
#if TOVRA_TEST_RENDERER_INTERFACES
    bool IsVisible() override
    {
        return m_Visible;
    }
    bool SetVisible(bool visible) override
    {
        m_Visible = visible;
        return true;
    }
    bool Activate() override
    {
        return true;
    }
    bool Deactivate() override
    {
        return true;
    }
    bool IsActive() override
    {
        return true;
    }
    std::shared_ptr<IGfxOwner> GetParent() override
    {
        return {};
    }
    bool SetParent(const std::shared_ptr<IGfxOwner>&) override
    {
        return true;
    }
    matrix4& GetTransform() override
    {
        return m_Transform;
    }
    bool SetTransform(const matrix4& transform) override
    {
        m_Transform = transform;
        return true;
    }
    bool SetAbsoluteTransform(const matrix4& transform) override
    {
        return SetTransform(transform);
    }
    uint32_t GetRenderOrder() override
    {
        return 0;
    }
    bool SetRenderOrder(uint32_t) override
    {
        return true;
    }
    uint32_t GetLayer() override
    {
        return 0;
    }
    bool SetLayer(uint32_t) override
    {
        return true;
    }
    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&) override
    {
        return true;
    }
    color& GetColor() override
    {
        return m_Color;
    }
    bool SetColor(const color& value) override
    {
        m_Color = value;
        return true;
    }
    int32_t GetBlendMode() override
    {
        return static_cast<int32_t>(m_BlendMode);
    }
    bool SetBlendMode(int32_t mode) override
    {
        m_BlendMode = static_cast<uint32_t>(mode);
        return true;
    }
    void ReservedCall() override
    {
    }
    matrix4 m_Transform;
#else
    void SetLayer(int32_t) override
    {
    }
    void SetVisible(bool visible) override
    {
        m_Visible = visible;
    }
    void SetColor(const color& value) override
    {
        m_Color = value;
    }
    void SetRenderOrder(int32_t) override
    {
    }
#endif
    void SetOwner(const std::shared_ptr<IGfxOwner>& owner) override
    {
        m_Owner = owner.get();
    }
    IGfxOwner* GetOwner() const override
    {
        return m_Owner;
    }
    void Update(float) override
    {
    }
    void LoadResources() override
    {
        ++m_Loads;
    }
    void UnloadResources() override
    {
    }

    std::string m_Kind;
    IGfxOwner* m_Owner = nullptr;
    bool m_Visible = true;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_Loads = 0;
    std::string m_Texture;
    vec2 m_Size{0.0f, 0.0f};
    uint32_t m_BlendMode = 0;
    float m_Uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool m_Attribute = false;
    std::vector<bool> m_Refresh;
    std::string m_Text;
    std::string m_Font;
};

class CFakeScene final : public IGfxScene2D
{
public:
#if TOVRA_TEST_RENDERER_INTERFACES
    bool AddObject(const std::shared_ptr<IGfxObject>& drawable) override
    {
        m_Objects.push_back(drawable.get());
        return true;
    }
    bool RemoveObject(const std::shared_ptr<IGfxObject>& drawable) override;
    bool Clear() override
    {
        m_Objects.clear();
        return true;
    }
    bool AddLinkedScene(const std::shared_ptr<IGfxScene>&) override
    {
        return true;
    }
    bool RemoveLinkedScene(const std::shared_ptr<IGfxScene>&) override
    {
        return true;
    }
    bool ClearLinkedScenes() override
    {
        return true;
    }
    bool CollectLinkedScenes(std::vector<std::shared_ptr<IGfxScene>>&) override
    {
        return true;
    }
    bool OnObjectCountGrown() override
    {
        return true;
    }
    std::vector<const void*> m_Objects;
#else
    void AddObject(const std::shared_ptr<IGfxObject2D>& drawable) override
    {
        m_Objects.push_back(drawable.get());
    }
    void RemoveObject(const std::shared_ptr<IGfxObject2D>& drawable) override;
    bool ResetLinkedScenes() override
    {
        return true;
    }
    std::vector<const void*> m_Objects;
#endif
    // Whether the drawable is in the scene.
    bool Holds(const std::shared_ptr<IGfxObject2D>& drawable) const;

    int m_Id = 0;
    std::vector<std::shared_ptr<IGfxScene2D>> m_Children;
    int m_Cleared = 0;
};

class CFakeTarget final : public ISceneRenderTexture, public ISceneRenderWindow
{
public:
    bool IsContentValid() override { return m_Valid; }
    void ReleaseDeviceResources() override { ++m_Released; }
    void LoadResources() override { ++m_Loads; }
    void SetViewMatrix(const matrix4& matrix) override { m_View = matrix; }
    void MarkForRendering() override { ++m_Marks; }
    bool InitializeWindow(void* handle) override { return handle != nullptr; }

    std::string m_Name;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    bool m_Valid = true;
    int m_Released = 0;
    int m_Loads = 0;
    int m_Marks = 0;
    matrix4 m_View;
};

// Records the scenes' renderer calls; installed for the whole test program.
class CFakeRenderer final : public IGfx2DRenderer, public ISceneGfx
{
public:
    static std::shared_ptr<CFakeRenderer> Get();
    void Reset();

    // IGfx2DRenderer
    std::shared_ptr<IGfxObject2D> CreateImage2D() override { return MakeDrawable("image"); }
    std::shared_ptr<IGfxObject2D> CreateText2D() override { return MakeDrawable("text"); }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override { return MakeDrawable("custom"); }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override { return MakeDrawable("animated"); }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override { return MakeDrawable("particles"); }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override { return MakeDrawable("wide"); }
    int32_t NextRenderOrder() override { return m_RenderOrder++; }
    void SetRenderOrder(int32_t order) override { m_RenderOrder = order; }
    uint32_t TakeRenderedCount() override { return 0; }
    bool RenderFrame() override { return true; }

    // ISceneGfx
    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    void AttachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                          const std::shared_ptr<IGfxScene2D>& child) override;
    void DetachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                          const std::shared_ptr<IGfxScene2D>& child) override;
    void CollectLinkedScenes(const std::shared_ptr<IGfxScene2D>& scene,
                             std::vector<std::shared_ptr<IGfxScene2D>>& out) override;
    void RemoveAllObjects(const std::shared_ptr<IGfxScene2D>& scene) override;
    std::shared_ptr<ISceneRenderTexture> CreateRenderTexture(const std::string& name, int32_t width,
                                                             int32_t height, int32_t flags) override;
    std::shared_ptr<ISceneRenderWindow> CreateRenderWindow() override;
    void AddRenderPass(const std::shared_ptr<ISceneRenderTarget>& target,
                       const std::shared_ptr<IGfxScene2D>& scene) override;
    std::shared_ptr<IGfxObject2D> CreateWideImage() override { return MakeDrawable("wide"); }
    void SetTexture(IGfxObject2D& drawable, const std::string& name) override;
    void SetSize(IGfxObject2D& drawable, const vec2& size) override { Fake(drawable).m_Size = size; }
    void SetBlendMode(IGfxObject2D& drawable, uint32_t mode) override { Fake(drawable).m_BlendMode = mode; }
    void SetUvRect(IGfxObject2D& drawable, const float uv[4]) override;
    void SetImageAttribute(IGfxObject2D& drawable, bool on) override { Fake(drawable).m_Attribute = on; }
    void SetRefresh(IGfxObject2D& drawable, bool on) override { Fake(drawable).m_Refresh.push_back(on); }
    bool GetTextureSize(IGfxObject2D& drawable, vec2& size) override;
    void SetText(IGfxObject2D& drawable, const std::string& text) override { Fake(drawable).m_Text = text; }
    void SetFont(IGfxObject2D& drawable, const std::string& font) override { Fake(drawable).m_Font = font; }
    vec2 GetTextSize(IGfxObject2D& drawable) override;

    static CFakeDrawable& Fake(IGfxObject2D& drawable) { return static_cast<CFakeDrawable&>(drawable); }

    struct SPass
    {
        ISceneRenderTarget* m_Target;
        IGfxScene2D* m_Scene;
    };
    std::vector<SPass> m_Passes;
    std::vector<std::shared_ptr<CFakeDrawable>> m_Drawables;
    std::vector<std::shared_ptr<CFakeTarget>> m_Textures;
    std::map<std::string, vec2> m_TextureSizes;
    int32_t m_RenderOrder = 0;
    int m_NextSceneId = 1;

private:
    std::shared_ptr<IGfxObject2D> MakeDrawable(const char* kind);
};
} // namespace Tovra::Test
