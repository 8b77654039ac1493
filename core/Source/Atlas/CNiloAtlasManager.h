#pragma once
// The texture-atlas table read from the binary chunk files ("*.tovraatlas") or "atlas.xml". Names are
// looked up without regard to ASCII case; a later entry of a name replaces the earlier one. The engine root
// makes one at start-up, reloads it when the language changes and clears it at shutdown.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/Atlas/INiloAtlasManager.h"

namespace Tovra
{
class IConfig;
class IFileSystem;
class CXMLSaxParser;
struct SXMLSaxElement;

// Binary chunk ids.
enum EAtlasChunk : uint8_t
{
    ATLASDATA_CHUNK = 1,
    ATLASPACK_CHUNK = 2,
    ATLASTEXTURE_CHUNK = 3,
    TEXTURE_CHUNK = 4,
};

// The packages a build's load information names: each has its atlas file, the localised ones one per language.
struct SAtlasPackages
{
    std::vector<std::string> packages;
    std::vector<std::string> localizedPackages;
};

// What the atlases need of the engine root, asked at the moment of each use.
struct SAtlasSources
{
    std::function<std::shared_ptr<IConfig>()> config;
    std::function<std::shared_ptr<IFileSystem>()> fileSystem;
    // The packages of the build's load information, only when it reports itself ready; none without one.
    std::function<std::optional<SAtlasPackages>()> readyPackages;
};

struct SNoCaseLess
{
    bool operator()(const std::string& left, const std::string& right) const;
};

class CNiloAtlasManager : public INiloAtlasManager
{
public:
    static constexpr uint32_t kChunkHeaderSize = 6;
    // Larger page or image extents are taken for damaged input.
    static constexpr double kMaxExtent = 65536.0;

    explicit CNiloAtlasManager(SAtlasSources sources);
    ~CNiloAtlasManager() override;

    void Initialize() override;
    void Clear() override;
    bool HasTexture(const std::string& name) override;
    const std::string& GetAtlasTextureName(const std::string& name) override;
    const float* GetTextureRect(const std::string& name) override;
    float* TransformUV(float out[4], const std::string& name, const float in[4]) override;
    void CreateUVTransformer(std::shared_ptr<uv_transformer>& out, const std::string& name) override;
    bool IsFlipped(const std::string& name) override;
    bool GetTextureInfo(const std::string& name, std::string* atlasTextureName, float* rect, bool* flipped,
                        uint32_t* width, uint32_t* height, uint32_t* uniWidth, uint32_t* uniHeight) override;
    void LoadAtlases() override;
    int32_t GetWideTextureCount(const std::string& name) override;
    bool GetWideTextureInfo(const std::string& name, int32_t count, std::string names[3], float rects[3][4],
                            uint32_t& width, uint32_t& height) override;

    // False when the file is missing, its top chunk is not an accepted ATLASDATA_CHUNK, or it is damaged
    // (entries read before the damage stay).
    bool LoadDescriptorsFromStream(const std::string& fileName);
    void LoadDescriptorsFromXml(const std::string& fileName);

    std::shared_ptr<atlas_data> Find(const std::string& name) const;
    size_t GetCount() const { return m_Textures.size(); }

    // "door.png" with "_left" gives "door_left.png"; a name without a dot gets the suffix appended.
    static std::string InsertSuffix(const std::string& name, const std::string& suffix);

private:
    class CChunkReader;
    class CSaxCursor;

    // Each returns false when the file turned out damaged; reading then stops.
    bool LoadPackFromStream(CChunkReader& reader, uint64_t limit);
    bool LoadAtlasFromStream(CChunkReader& reader, uint64_t limit);
    bool LoadTextureFromStream(CChunkReader& reader, uint64_t limit, const std::string& pageName,
                               float pageWidth, float pageHeight);
    bool LoadXmlPack(CSaxCursor& cursor);
    bool LoadXmlAtlasTexture(CSaxCursor& cursor, const std::string& pageName);

    // Stores the entry of an image at pixel coordinates in a page; false (nothing stored) for coordinates
    // that are no finite place inside a page of sane size.
    bool AddEntry(const std::string& imageName, const std::string& pageName, float pageWidth,
                  float pageHeight, float left, float right, float top, float bottom, bool flipped,
                  bool hasUniSize, uint32_t uniWidth, uint32_t uniHeight);

    SAtlasSources m_Sources;
    std::map<std::string, std::shared_ptr<atlas_data>, SNoCaseLess> m_Textures;
    float m_DefaultRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::string m_EmptyName;
};
} // namespace Tovra
