#pragma once
// Texture atlases: for every image packed into an atlas page at build time, which page file holds it, where
// inside the page it lies, whether it was stored transposed, and its size. Image resources ask whether an
// image is packed and draw the page with the image's rectangle; wide images ask how their pieces fit. The
// manager loads no texture itself.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
// One packed image.
struct atlas_data
{
    std::string atlasTextureName;
    // Left, top, right, bottom as fractions of the page's width and height.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Stored transposed: the image's horizontal axis runs along the page's vertical one.
    bool flipped = false;
    // The image's own size in page pixels (exchanged back when flipped).
    uint32_t width = 0;
    uint32_t height = 0;
    // The logical size the atlas builder recorded.
    uint32_t uni_width = 0;
    uint32_t uni_height = 0;
};

struct uv_transformer
{
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Left to whoever receives the transformer.
    float extra[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool flipped = false;
};

class INiloAtlasManager
{
public:
    virtual ~INiloAtlasManager() = default;

    // Reads "UseAtlas" and loads the atlases when it is on.
    virtual void Initialize() = 0;
    virtual void Clear() = 0;
    virtual bool HasTexture(const std::string& name) = 0;
    // The page file of the entry, or an empty string.
    virtual const std::string& GetAtlasTextureName(const std::string& name) = 0;
    // The entry's four rectangle floats, or (0, 0, 1, 1).
    virtual const float* GetTextureRect(const std::string& name) = 0;
    // Maps a rectangle of the image's own 0..1 space into its page; returns out.
    virtual float* TransformUV(float out[4], const std::string& name, const float in[4]) = 0;
    virtual void CreateUVTransformer(std::shared_ptr<uv_transformer>& out, const std::string& name) = 0;
    virtual bool IsFlipped(const std::string& name) = 0;
    // Every output is optional; nothing is written for an unknown name.
    virtual bool GetTextureInfo(const std::string& name, std::string* atlasTextureName, float* rect,
                                bool* flipped, uint32_t* width, uint32_t* height, uint32_t* uniWidth,
                                uint32_t* uniHeight) = 0;
    // Rebuilds the table from the atlas files of the current resource set and language.
    virtual void LoadAtlases() = 0;
    // 1 for a packed image, 3 when its "_center" piece is packed, else 0.
    virtual int32_t GetWideTextureCount(const std::string& name) = 0;
    // The pieces of a wide image laid side by side with 2 pixels of overlap, in pixels.
    virtual bool GetWideTextureInfo(const std::string& name, int32_t count, std::string names[3],
                                    float rects[3][4], uint32_t& width, uint32_t& height) = 0;

    // The console's language switch asks for this; it is the same rebuild as `LoadAtlases`.
    void ReloadAtlases() { LoadAtlases(); }
    // What the package creator asks before it leaves an image out of a package: the map already ignores
    // case, so a lower-cased name and the name as given find the same entry.
    bool IsAtlasSourceTexture(const std::string& name) { return HasTexture(name); }
    // Non-zero when the image, or the "_center" piece of a wide image of that name, is packed.
    int32_t IsInAtlas(const std::string& name);
};
} // namespace Tovra
