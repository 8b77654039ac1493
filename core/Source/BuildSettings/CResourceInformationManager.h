#pragma once
// The resource information report of the developer tools, created at start-up and released at shutdown:
// the set of resource names the game uses (the sounds, voices and music of every location and the used
// textures), which the package builder asks before it packs an image, a sound or a movie, and the reports
// of hidden-object items, missing texts, used sounds and used texts written to "dumps/".
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/BuildSettings/IResourceInformationManager.h"

namespace Tovra
{
class CProject;
struct TextureDescriptor;

class CResourceInformationManager : public IResourceInformationManager
{
public:
    using ProjectLoader = std::function<std::shared_ptr<CProject>(const std::string& projectFile)>;

    static constexpr const char* kDumpsFolder = "dumps/";
    static constexpr const char* kImagesFolder = "images/";
    static constexpr const char* kHoItemsReport = "hoItems.html";
    static constexpr const char* kMissingTextsReport = "missingTexts.html";
    static constexpr const char* kUsedSoundsReport = "usedSoundsAndMusic.html";
    static constexpr const char* kUsedTextsReport = "usedTexts.xml";
    static constexpr const char* kDictionary = "text.xml";
    // Keys this long or longer name no voice-over.
    static constexpr size_t kLongestVoiceKey = 200;

    CResourceInformationManager();
    ~CResourceInformationManager() override;

    // A new manager, the one GetInstance answers while it lives.
    static std::shared_ptr<CResourceInformationManager> Create();
    // The live manager, empty when none lives.
    static std::shared_ptr<CResourceInformationManager> GetInstance();
    // How a project file becomes a project (the engine root's project load).
    static void SetProjectLoader(ProjectLoader loader);

    int32_t GetUsage(const std::string& name) const override;
    bool IsResourceUsed(const std::string& name) const override { return GetUsage(name) == 0; }
    void GatherSoundsAndVoices(const std::string& projectFile, bool hoReport, bool copyPictures,
                               bool textAndSoundReports);
    void GatherAll(const std::string& projectFile) override;
    void LoadUsedTextures(const std::string& resourcesFile) override;
    // The used textures of a gather, kept as LoadUsedTextures keeps the names of the list.
    void AddUsedTextures(const std::vector<std::shared_ptr<TextureDescriptor>>& textures);
    void WriteHoItemsReport(const std::string& projectFile, const std::vector<std::string>& itemNames,
                            const std::vector<std::string>& pictureNames, bool copyPictures) override;
    void WriteTextAndSoundReports(const std::string& projectFile, std::vector<std::string> usedTexts,
                                  const std::vector<std::string>& missingTextLines) override;

    // A movie descriptor names the file the device plays for it; any other name stays as it is.
    static void ResolveFilename(const std::string& name, std::string& resolved);
    // Whether a gather or a used-texture list has told the manager anything yet: until then a package
    // builder has nothing to leave out.
    bool HoldsInformation() const { return !m_Used.empty(); }
    void AddUsed(const std::string& name) { m_Used.insert(name); }
    const std::set<std::string>& GetUsed() const { return m_Used; }

private:
    // A texture is known by its lower-cased name and by the file the device plays for it.
    void AddTextureName(const std::string& name);

    std::set<std::string> m_Used;
};
} // namespace Tovra
