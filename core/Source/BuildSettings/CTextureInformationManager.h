#pragma once
// The texture information report of the developer tools: one instance, created at start-up and released at
// shutdown, that a content tool asks to gather a project's textures, write the texture report and the
// used-texture list, and keep the project's texture resource tree in step with what it found.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Source/BuildSettings/ITextureInformationManager.h"

namespace Tovra
{
class CClassField;
class CClassTypeInfo;
class CHierarchy;
class CHierarchyObject;
class CProject_Hierarchy;
class IProperty;
class IStreamReader;

class CTextureInformationManager : public ITextureInformationManager
{
public:
    using TextureMap = std::map<std::string, std::shared_ptr<TextureDescriptor>>;

    static constexpr const char* kDumpsFolder = "dumps/";
    static constexpr const char* kTexturesDump = "texturesDump.html";
    static constexpr const char* kUsedTexturesDump = "usedtextures.dump";
    static constexpr const char* kResourcesFolder = "../../Game/data/Game/";

    // The live manager, or a new one when none lives.
    static std::shared_ptr<CTextureInformationManager> GetInstance();

    std::shared_ptr<IHierarchy> LoadResourcesHierarchy(const std::string& fileName) override;
    void LoadUsedTextures(const std::string& resourcesFile) override;
    void SaveUsedTextures(const std::shared_ptr<IStreamWriter>& writer) override;
    std::shared_ptr<IHierarchy> CreateResourcesHierarchy(const std::string& fileName,
                                                         const std::shared_ptr<IHierarchy>& project) override;
    std::shared_ptr<IHierarchy> BuildResourcesHierarchy(const std::shared_ptr<IHierarchy>& resources,
                                                        const std::shared_ptr<IHierarchy>& project) override;
    void AddListener(ITextureInformationListener* listener) override;
    void RemoveListener(ITextureInformationListener* listener) override;
    void RemoveAllListeners() override;
    const std::vector<std::string>& GetMissingTextureErrors() const override { return m_Errors; }
    void GetUsedTextures(std::vector<std::shared_ptr<TextureDescriptor>>& out) const override;
    void Reset() override;
    int32_t GetTextureGroup(const std::string& name) const override;
    std::shared_ptr<TextureDescriptor> GetTextureDescriptor(const std::string& name) const override;

    // Rebuilds every record for the project; true when no texture is missing.
    virtual bool GatherTextureInformation(const std::shared_ptr<IHierarchy>& project);
    // Copies the tree's edited settings into the records, then gives the tree the records' shape.
    virtual void SynchronizeTextureResources(const std::shared_ptr<CHierarchyObject>& root);

    void MoveObjectToGroup(const std::shared_ptr<CHierarchyObject>& textures, int32_t group,
                           const std::shared_ptr<CHierarchyObject>& node);
    static int32_t GetResourceGroup(const std::shared_ptr<CHierarchyObject>& node);
    // The hierarchy's one resources root; empty when it has none or several.
    static std::shared_ptr<CHierarchyObject> FindResourcesRoot(CHierarchy& hierarchy);

    // A name the pattern "one or more characters that are no path, drive or wildcard sign, a dot and a
    // texture or movie extension" finds anywhere in it.
    static bool IsTextureName(std::string_view lowerName);
    // Reads a used-texture list ("usedtextures.dump") into the map, each name lower-cased; false, with the
    // map as it was, when the stream holds no document.
    static bool ReadUsedTextureList(const std::shared_ptr<IStreamReader>& reader, TextureMap& used);
    // The scale factor of an "Atlas downscale factor" code.
    static float DownscaleFactorOf(int32_t code);

    void AddTextureForProperty(const std::string& source, CHierarchyObject& object,
                               const std::string& texture, bool hitmap, bool flagged);

    const TextureMap& GetTextures() const { return m_Textures; }
    const TextureMap& GetUsed() const { return m_Used; }
    const TextureMap& GetUnused() const { return m_Unused; }
    const TextureMap& GetMissing() const { return m_Missing; }

private:
    enum EPhase
    {
        kPhaseFileSystem,
        kPhaseHierarchies,
        kPhaseFinalize,
        kPhaseSynchronize,
        kPhaseCount,
    };

    void SetFraction(EPhase phase, float fraction);
    void Report();
    void Message(const std::string& text);
    void BeginProgress();
    void EndProgress();

    void ScanFileSystem();
    void ScanHierarchies(CHierarchy& project);
    void ProcessNode(CProject_Hierarchy& node, const std::string& source);
    void ScanObjects(CHierarchy& hierarchy, const std::string& source);
    // A class's fields of one file name or of a list of them, in field order, with what the scan asks of
    // each: worked out at a gather's first object of the class.
    struct SFileField
    {
        CClassField* m_Field = nullptr;
        bool m_List = false;
        bool m_Hitmap = false;
        bool m_Flagged = false;
    };
    const std::vector<SFileField>& FileFieldsOf(const std::shared_ptr<CClassTypeInfo>& type);
    static std::vector<SFileField> FileFieldsOfClass(const std::shared_ptr<CClassTypeInfo>& type);
    void ForgetFileFields();
    void Finalize();
    void CollectErrors();
    TextureDescriptor* FindOrAdd(const std::string& name, const std::string& source);
    // Every record goes into the map through these, which keep the index beside it.
    TextureDescriptor* AddTexture(std::string key, std::shared_ptr<TextureDescriptor> descriptor);
    void ClearTextures();
    void WriteTexturesDump();
    bool IsVisited(const CProject_Hierarchy* node) const;

    void CreateTextureTree(const std::shared_ptr<CHierarchyObject>& root);
    void UpdateTextureTree(const std::shared_ptr<CHierarchyObject>& textures);

    std::vector<ITextureInformationListener*> m_Listeners;
    float m_Fractions[kPhaseCount] = {};
    float m_LastPercent = 0.0f;
    TextureMap m_Textures;
    // The records of m_Textures by their keys, for the gather's look-ups of every named texture.
    std::unordered_map<std::string_view, TextureDescriptor*> m_TextureIndex;
    TextureMap m_Used;
    TextureMap m_Unused;
    TextureMap m_Missing;
    std::shared_ptr<IHierarchy> m_Project;
    std::vector<std::shared_ptr<CProject_Hierarchy>> m_Visited;
    std::vector<std::string> m_Errors;
    // Of the gather in progress: its classes' file fields, and the classes, which hold the fields alive.
    std::unordered_map<const CClassTypeInfo*, std::vector<SFileField>> m_FileFields;
    std::vector<std::shared_ptr<CClassTypeInfo>> m_FieldTypes;
    // The class asked last and its list: objects of one class often follow each other.
    const CClassTypeInfo* m_LastFieldType = nullptr;
    const std::vector<SFileField>* m_LastFileFields = nullptr;
    struct SClassSlot
    {
        const CClassTypeInfo* m_Type = nullptr;
        const std::vector<SFileField>* m_Fields = nullptr;
    };
    std::array<SClassSlot, 256> m_ClassSlots{};
};
} // namespace Tovra
