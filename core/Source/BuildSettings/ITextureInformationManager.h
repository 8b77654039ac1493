#pragma once
// What the content tools ask of the texture information report: which texture files the content uses,
// which lie unused in the content folders and which it names but lacks, with a record per texture, and the
// project's texture resource tree kept in step with them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IHierarchy;
class IStreamWriter;

// One texture as the report knows it: where it is used, the atlas settings of its resource node and of the
// scene that shows it, and whether its file exists.
struct TextureDescriptor
{
    explicit TextureDescriptor(std::string name) : m_Name(std::move(name)) {}

    // Each once, in the order first met.
    void AddSource(const std::string& source);
    void AddObjectPath(const std::string& path);

    int32_t m_AtlasCategory = 1;
    bool m_ExcludeFromAtlas = false;
    bool m_ForceCommonGroup = false;
    std::vector<std::string> m_Sources;
    std::string m_RootFolder;
    std::vector<std::string> m_ObjectPaths;
    uint32_t m_FileSize = 0;
    std::string m_Name;
    // The field that last named the texture carries the flag 0x20000.
    bool m_FlaggedField = false;
    bool m_Exists = false;
    bool m_UsedAsHitmap = false;
    float m_ScaleFactor = 1.0f;
    float m_SceneAtlasDownscaleFactor = 1.0f;
};

// The groups of a texture: used (the file exists and something names it), unused (nothing names it),
// missing (named, no file).
enum ETextureGroup : int32_t
{
    kTextureUsed = 0,
    kTextureUnused = 1,
    kTextureMissing = 2,
};

class ITextureInformationListener
{
public:
    virtual ~ITextureInformationListener() = default;
    // A percentage of the whole work, at most once per whole percent between 1 and 99.
    virtual void OnProgress(float percent) = 0;
    virtual void OnEnd() = 0;
    virtual void OnBegin() = 0;
    virtual void OnMessage(const std::string& text) = 0;
};

class ITextureInformationManager
{
public:
    virtual ~ITextureInformationManager() = default;
    virtual std::shared_ptr<IHierarchy> LoadResourcesHierarchy(const std::string& fileName) = 0;
    virtual void LoadUsedTextures(const std::string& resourcesFile) = 0;
    // The used-texture list to the writer, then "texturesDump.html" in "dumps/".
    virtual void SaveUsedTextures(const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual std::shared_ptr<IHierarchy>
    CreateResourcesHierarchy(const std::string& fileName, const std::shared_ptr<IHierarchy>& project) = 0;
    virtual std::shared_ptr<IHierarchy>
    BuildResourcesHierarchy(const std::shared_ptr<IHierarchy>& resources,
                            const std::shared_ptr<IHierarchy>& project) = 0;
    // The manager never deletes a listener; each is listed once.
    virtual void AddListener(ITextureInformationListener* listener) = 0;
    virtual void RemoveListener(ITextureInformationListener* listener) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual const std::vector<std::string>& GetMissingTextureErrors() const = 0;
    // Appends, in name order; the list is not emptied first.
    virtual void GetUsedTextures(std::vector<std::shared_ptr<TextureDescriptor>>& out) const = 0;
    virtual void Reset() = 0;
    virtual int32_t GetTextureGroup(const std::string& name) const = 0;
    virtual std::shared_ptr<TextureDescriptor> GetTextureDescriptor(const std::string& name) const = 0;
};
} // namespace Tovra
