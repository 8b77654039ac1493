#pragma once
// Shared pieces of the scene tests: the game's services started for the whole program, a hierarchy holder
// and a recording renderer for the drawables and render passes the scenes ask for.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxWideImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderTarget.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// A check to run once the engine's services are released, after the last test (empty: none).
std::function<void()>& AfterEngineFinalized();

// The cast is unchecked: it relies on the hierarchy creating exactly the class whose type info is
// passed, and a null result stays null. A null parent is how the tests create an object that hangs
// below no other.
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

// A drawable that keeps every value handed to it; the image, wide image and text kinds below keep what their
// settings hand them too.
class CFakeDrawable : public virtual IGfxObject2D
{
public:
    bool IsVisible() override { return m_Visible; }
    bool SetVisible(bool visible) override
    {
        m_Visible = visible;
        return true;
    }
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    bool IsActive() override { return true; }
    std::shared_ptr<IGfxOwner> GetParent() override { return {}; }
    bool SetParent(const std::shared_ptr<IGfxOwner>&) override { return true; }
    // Hands out the stored matrix itself, so a caller can change it without going through
    // SetTransform.
    matrix4& GetTransform() override { return m_Transform; }
    bool SetTransform(const matrix4& transform) override
    {
        m_Transform = transform;
        return true;
    }
    // Shares one member with SetTransform, so the last call of either kind wins and a test cannot
    // tell from m_Transform which of them was used.
    bool SetAbsoluteTransform(const matrix4& transform) override { return SetTransform(transform); }
    uint32_t GetRenderOrder() override { return 0; }
    bool SetRenderOrder(uint32_t) override { return true; }
    uint32_t GetLayer() override { return 0; }
    bool SetLayer(uint32_t) override { return true; }
    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&) override { return true; }
    color& GetColor() override { return m_Color; }
    bool SetColor(const color& value) override
    {
        m_Color = value;
        return true;
    }
    int32_t GetBlendMode() override { return static_cast<int32_t>(m_BlendMode); }
    bool SetBlendMode(int32_t mode) override
    {
        // Stored unsigned and cast back by GetBlendMode, so a mode survives the round trip
        // unchanged.
        m_BlendMode = static_cast<uint32_t>(mode);
        return true;
    }
    void ReservedCall() override {}
    // Keeps a plain pointer without sharing ownership, so m_Owner may be followed only while the
    // owner lives. SetParent stores nothing, which makes this the one link upwards that a test can
    // check.
    void SetOwner(const std::shared_ptr<IGfxOwner>& owner) override { m_Owner = owner.get(); }
    IGfxOwner* GetOwner() const override { return m_Owner; }
    void Update(float) override {}
    // Nothing is loaded; the counter lets a test see whether and how often loading was requested.
    void LoadResources() override { ++m_Loads; }
    void UnloadResources() override {}

    // Set by the renderer's MakeDrawable. It is the only thing that tells custom, animated and
    // particle drawables apart, since those three are the same class.
    std::string m_Kind;
    matrix4 m_Transform;
    IGfxOwner* m_Owner = nullptr;
    bool m_Visible = true;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_Loads = 0;
    // The members from here on belong to particular kinds but live in the base, so a test can read
    // them through CFakeRenderer::Fake without naming the concrete class.
    std::string m_Texture;
    vec2 m_Size{0.0f, 0.0f};
    uint32_t m_BlendMode = 0;
    // Left, top, right, bottom as SetTextureRect fills them; the start values cover the full 0 to
    // 1 range.
    float m_Uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Holds the wrap setting of an image; the other kinds leave it false.
    bool m_Attribute = false;
    std::vector<bool> m_Refresh;
    std::string m_Text;
    std::string m_Font;
};

// The settings images and wide images share; a texture's size is what the test put in the renderer's table.
template <class Kind>
class CFakePicture : public CFakeDrawable, public Kind
{
public:
    const std::string& GetTextureName() override { return m_Texture; }
    bool SetTexture(const std::string& name) override
    {
        m_Texture = name;
        return true;
    }
    bool SetTextureRect(const rect& area) override
    {
        m_Uv[0] = area.left;
        m_Uv[1] = area.top;
        m_Uv[2] = area.right;
        m_Uv[3] = area.bottom;
        return true;
    }
    // Looked up anew on each call, so a size put in the table after SetTexture still counts.
    // GetWidth is separate: it answers what SetSize stored, not the texture's size.
    float GetTextureWidth() override { return TextureSize().x; }
    float GetTextureHeight() override { return TextureSize().y; }
    float GetWidth() override { return m_Size.x; }
    float GetHeight() override { return m_Size.y; }
    bool SetSize(float width, float height) override
    {
        m_Size = vec2{width, height};
        return true;
    }

private:
    // Defined at the end of the header because it needs the complete CFakeRenderer.
    vec2 TextureSize() const;
};

class CFakeImage final : public CFakePicture<IGfxImage2D>
{
public:
    bool SetTextureCorners(const vec2&, const vec2&, const vec2&, const vec2&) override { return true; }
    bool GetTextureWrap() override { return m_Attribute; }
    bool SetTextureWrap(bool wrap) override
    {
        m_Attribute = wrap;
        return true;
    }
    // Goes by the name alone; a texture missing from the size table still counts as present.
    bool HasTexture() override { return !m_Texture.empty(); }
    std::shared_ptr<IGfxImage> GetImage() override { return {}; }
    bool Play(bool) override { return false; }
    bool Stop() override { return false; }
    bool Pause() override { return false; }
    bool Resume() override { return false; }
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool GetLoop() override { return false; }
    bool SetLoop(bool) override { return false; }
    uint32_t GetFrameCount() override { return 0; }
    uint32_t GetFrame() override { return 0; }
    bool SetFrame(uint32_t) override { return false; }
    bool HasLooped() override { return false; }
    bool IsFinished() override { return false; }
    float GetTimeOfFrame(uint32_t) override { return 0.0f; }
    uint32_t GetFrameAtTime(float) override { return 0; }
    void SetDuration(float) override {}
};

class CFakeWideImage final : public CFakePicture<IGfxWideImage2D>
{
public:
    bool SetRefresh(bool refresh) override
    {
        // Appended rather than overwritten, so a test can check the number and order of the calls
        // as well as the last value.
        m_Refresh.push_back(refresh);
        return true;
    }
};

// Ten units a character, twenty high.
class CFakeText final : public CFakeDrawable, public IGfxText2D
{
public:
    const std::string& GetText() override { return m_Text; }
    bool SetText(const std::string& text) override
    {
        m_Text = text;
        return true;
    }
    const std::string& GetFontName() override { return m_Font; }
    bool SetFont(const std::string& name) override
    {
        m_Font = name;
        return true;
    }
    // Counts the bytes of the string: "abc" is 30 wide, while a letter that takes two bytes in
    // UTF-8 adds 20. An empty text is 0 wide but still 20 high.
    float GetWidth() override { return static_cast<float>(m_Text.size()) * 10.0f; }
    float GetHeight() override { return 20.0f; }
    bool SetPixelSnap(bool) override { return true; }
    bool GetPixelSnap() override { return false; }
    bool SetHorizontalAlign(int32_t) override { return true; }
    bool SetVerticalAlign(int32_t) override { return true; }
    int32_t GetHorizontalAlign() override { return 0; }
    int32_t GetVerticalAlign() override { return 0; }
    std::shared_ptr<IGfxFont> GetFont() override { return {}; }
    float GetAscent() override { return 0.0f; }
    float GetDescent() override { return 0.0f; }
    float GetFontHeight() override { return 20.0f; }
    float GetLineHeight() override { return 20.0f; }
    float GetTop() override { return 0.0f; }
    float GetBottom() override { return 20.0f; }
    float GetTextHeight() override { return 20.0f; }
};

// A renderer scene: its drawables and the scenes linked below it.
class CFakeScene final : public IGfxScene2D
{
public:
    bool AddObject(const std::shared_ptr<IGfxObject>& drawable) override
    {
        // Stores the address of the IGfxObject part, which Holds and RemoveObject must match, and
        // takes no ownership. A drawable added twice is listed twice, and one RemoveObject drops
        // both entries.
        m_Objects.push_back(drawable.get());
        return true;
    }
    bool RemoveObject(const std::shared_ptr<IGfxObject>& drawable) override;
    bool Clear() override
    {
        // Linked scenes stay; only the drawables go. The counter shows a clear even when the scene
        // was already empty.
        m_Objects.clear();
        ++m_Cleared;
        return true;
    }
    bool AddLinkedScene(const std::shared_ptr<IGfxScene>& scene) override
    {
        m_Children.push_back(scene);
        return true;
    }
    bool RemoveLinkedScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool ClearLinkedScenes() override { return true; }
    // Depth first; the tests link no scene twice.
    bool CollectLinkedScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes) override;
    bool OnObjectCountGrown() override { return true; }
    // Whether the drawable is in the scene.
    bool Holds(const std::shared_ptr<IGfxObject2D>& drawable) const;

    std::vector<const void*> m_Objects;
    // Counted from 1 by the renderer, so 0 marks a scene that a test built directly.
    int m_Id = 0;
    // Shared ownership: a linked scene lives at least as long as its parent lists it, unlike the
    // drawables above.
    std::vector<std::shared_ptr<IGfxScene>> m_Children;
    int m_Cleared = 0;
};

// The render-target operations the textures and windows share.
template <class Kind>
class CFakeTargetOf : public Kind
{
public:
    bool ReservedCall1(const std::shared_ptr<void>&) override { return true; }
    bool ReservedCall2(const std::shared_ptr<void>&) override { return true; }
    int32_t ReservedQuery() override { return 0; }
    int32_t GetWidth() override { return m_Width; }
    int32_t GetHeight() override { return m_Height; }
    bool RequestRender() override
    {
        // Counts the requests for a new picture; none is rendered.
        ++m_Marks;
        return true;
    }
    bool IsOverlayEnabled() override { return false; }
    bool SetOverlayEnabled(bool) override { return true; }
    int32_t GetUserValue() override { return 0; }
    bool SetUserValue(int32_t) override { return true; }
    bool IsValid() override { return m_Valid; }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Starts true. A test clears it to make the target report itself invalid, and a render texture
    // then also reports itself as not loaded.
    bool m_Valid = true;
    int m_Marks = 0;
};

class CFakeTarget final : public CFakeTargetOf<IGfxRenderTexture>
{
public:
    const std::string& GetName() override { return m_Name; }
    bool SetTransform(const matrix4& matrix) override
    {
        m_View = matrix;
        return true;
    }
    bool LoadResources() override
    {
        ++m_Loads;
        return true;
    }
    bool UnloadResources() override
    {
        ++m_Released;
        return true;
    }
    // Follows m_Valid alone; the load and release counters do not influence it.
    bool IsLoaded() override { return m_Valid; }

    std::string m_Name;
    int m_Released = 0;
    int m_Loads = 0;
    matrix4 m_View;
};

class CFakeWindow final : public CFakeTargetOf<IGfxRenderWindow>
{
public:
    intptr_t GetWindowHandle() override { return m_Handle; }
    bool SetWindowHandle(intptr_t handle) override
    {
        m_Handle = handle;
        // A zero handle is stored too, but the answer is false, so the caller sees a failure while
        // GetWindowHandle already returns 0.
        return handle != 0;
    }
    bool SetSize(int32_t width, int32_t height) override
    {
        m_Width = width;
        m_Height = height;
        return true;
    }

    intptr_t m_Handle = 0;
};

// Records the scenes' renderer calls; installed for the whole test program.
class CFakeRenderer final : public IGfx2DRenderer
{
public:
    static std::shared_ptr<CFakeRenderer> Get();
    void Reset();

    std::shared_ptr<IGfxObject2D> CreateImage2D() override { return MakeDrawable<CFakeImage>("image"); }
    std::shared_ptr<IGfxObject2D> CreateText2D() override { return MakeDrawable<CFakeText>("text"); }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override { return MakeDrawable<CFakeDrawable>("custom"); }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override
    {
        return MakeDrawable<CFakeDrawable>("animated");
    }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override
    {
        return MakeDrawable<CFakeDrawable>("particles");
    }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override
    {
        return MakeDrawable<CFakeWideImage>("wide");
    }
    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override
    {
        // Windows go into no list, so the caller holds the sole reference.
        return std::make_shared<CFakeWindow>();
    }
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int32_t width,
                                                           int32_t height, uint8_t flags) override;
    bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                       const std::shared_ptr<IGfxViewport>& viewport,
                       const std::shared_ptr<IGfxScene>& scene) override;
    // Answers the current value and then steps it: after SetRenderOrder(5) the next two calls give
    // 5 and 6.
    int32_t NextRenderOrder() override { return m_RenderOrder++; }
    void SetRenderOrder(int32_t order) override { m_RenderOrder = order; }
    uint32_t TakeRenderedCount() override { return 0; }
    bool RenderFrame() override { return true; }

    // The base is virtual, so a static cast from it would not compile. A drawable that did not
    // come from these classes throws std::bad_cast.
    static CFakeDrawable& Fake(IGfxObject2D& drawable) { return dynamic_cast<CFakeDrawable&>(drawable); }

    // Both pointers are borrowed. Comparing them is fine at any time, but following them needs the
    // target and scene to be alive still.
    struct SPass
    {
        IGfxRenderTarget* m_Target;
        IGfxScene* m_Scene;
    };
    std::vector<SPass> m_Passes;
    // Shared ownership keeps a drawable readable after its scene object has released it, up to the
    // next Reset.
    std::vector<std::shared_ptr<CFakeDrawable>> m_Drawables;
    std::vector<std::shared_ptr<CFakeTarget>> m_Textures;
    std::map<std::string, vec2> m_TextureSizes;
    int32_t m_RenderOrder = 0;
    int m_NextSceneId = 1;

private:
    // The kind is set before the drawable is handed out, and the list and the caller share the
    // same object, so later settings made by the scene show up in m_Drawables.
    template <class Drawable>
    std::shared_ptr<IGfxObject2D> MakeDrawable(const char* kind)
    {
        auto drawable = std::make_shared<Drawable>();
        drawable->m_Kind = kind;
        m_Drawables.push_back(drawable);
        return drawable;
    }
};

template <class Kind>
vec2 CFakePicture<Kind>::TextureSize() const
{
    const auto& sizes = CFakeRenderer::Get()->m_TextureSizes;
    auto found = sizes.find(m_Texture);
    // An unknown name gives a default vec2 and adds no entry to the table.
    return found != sizes.end() ? found->second : vec2{};
}
} // namespace Tovra::Test
