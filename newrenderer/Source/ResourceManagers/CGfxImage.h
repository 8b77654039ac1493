#pragma once
// The renderer's named picture. It comes from a file (any format of the texture loaders), from an atlas page
// (a rectangle of the page), or is a placeholder to which a render texture or another image's texture is
// bound later. Creating an image only reads where its pixels come from and its size; the texture is loaded
// while the image is captured.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/Resources/IGfxImage.h"
#include "newrenderer/Source/ResourceManagers/CGfxResource.h"

namespace Tovra
{
class cRendererCommon;
class cTexture;
class IStreamReader;

class CGfxImage : public CGfxResource, public IGfxImage
{
public:
    // 100 dots per inch, in pixels per metre: the density at which a PNG's recorded size equals its pixels.
    static constexpr double kReferencePixelsPerMetre = 3937.0078125;

    CGfxImage() = default;
    ~CGfxImage() override = default;

    uint32_t GetWidth() override { return m_Width; }
    uint32_t GetHeight() override { return m_Height; }
    uint32_t GetTextureWidth() override { return m_TextureWidth; }
    uint32_t GetTextureHeight() override { return m_TextureHeight; }
    vec2& TransformUV(vec2& out, const vec2& in) override;
    bool IsRotated() override { return m_Rotated; }
    bool IsLoaded() override { return m_Texture != nullptr; }

    void Release() override;
    void OnCapture() override;
    void OnRelease() override;
    void Refresh() override {}

    // Finds where the pixels of the name come from and the picture's size; false (with the reason logged)
    // when the file is missing or its header unreadable. The file read stays open for the capture that
    // follows, whose texture load reads it again instead of opening it.
    bool Init(const std::string& name);
    // Closes the file Init read, for an image made to be looked at and not captured now.
    void LetOpenedFileGo() { m_OpenedFile.reset(); }
    bool HoldsOpenedFile() const { return m_OpenedFile != nullptr; }
    // The texture, or the renderer's default texture while there is none.
    std::shared_ptr<cTexture> GetTexture();
    // The texture loaded or bound, without the default one GetTexture falls back to; null when none.
    const std::shared_ptr<cTexture>& GetOwnTexture() const { return m_Texture; }
    std::shared_ptr<cTexture> GetAlphaTexture() { return m_AlphaTexture; }
    void TransformUVs(vec2* points, uint32_t count);

    bool BindTexture(const std::shared_ptr<cTexture>& texture, uint32_t width, uint32_t height);
    // Binds the texture of a render texture of that size; false when the target has no texture yet.
    bool BindRenderTexture(uint32_t width, uint32_t height, const std::shared_ptr<cTexture>& targetTexture);
    static std::shared_ptr<CGfxImage> CreateBoundImage(const std::shared_ptr<cTexture>& texture,
                                                       uint32_t width, uint32_t height);
    bool Unbind();

    const std::string& GetName() const { return m_Name; }
    bool IsExternal() const { return m_External; }
    bool IsFromAtlas() const { return m_FromAtlas; }
    bool HasAlpha() const { return m_HasAlpha; }
    const float* GetUVRect() const { return m_UVRect; }
    // TransformUV's mapping, read once by a caller that maps every vertex of a mesh with the same image: a
    // virtual call and a test of the pointer for each coordinate were over a quarter of a large mesh's
    // rebuild.
    struct SUVMapping
    {
        float left;
        float top;
        float width;
        float height;
        bool rotated;
        vec2 Map(float x, float y) const
        {
            if (rotated)
                return vec2{left + (1.0f - y) * width, top + x * height};
            return vec2{left + x * width, top + y * height};
        }
    };
    SUVMapping GetUVMapping() const
    {
        return SUVMapping{m_UVRect[0], m_UVRect[1], m_UVRect[2] - m_UVRect[0], m_UVRect[3] - m_UVRect[1],
                          m_Rotated};
    }

    // "door.png" gives "door_alpha.png"; a name without a dot gets "_alpha" appended.
    static std::string GetAlphaName(const std::string& name);

private:
    void SetUVRectFromTexture();
    void LoadAlphaTexture(cRendererCommon& renderer);
    void WatchDeferredTexture(const std::shared_ptr<cTexture>& texture);

    bool m_External = false;
    bool m_FromAtlas = false;
    bool m_Rotated = false;
    bool m_HasAlpha = false;
    float m_UVRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    std::string m_Name;
    std::shared_ptr<cTexture> m_Texture;
    std::shared_ptr<cTexture> m_AlphaTexture;
    std::shared_ptr<IStreamReader> m_OpenedFile;
};
} // namespace Tovra
