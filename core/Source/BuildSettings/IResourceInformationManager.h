#pragma once
// What the package builder and the content tools ask of the resource information report: whether a
// resource file is used by the game, and the developer reports of what the content uses.
#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
class IResourceInformationManager
{
public:
    virtual ~IResourceInformationManager() = default;
    // 0 when the name is among the used resources, 2 when it is not.
    virtual int32_t GetUsage(const std::string& name) const = 0;
    virtual bool IsResourceUsed(const std::string& name) const = 0;
    virtual void GatherAll(const std::string& projectFile) = 0;
    virtual void LoadUsedTextures(const std::string& resourcesFile) = 0;
    virtual void WriteHoItemsReport(const std::string& projectFile, const std::vector<std::string>& itemNames,
                                    const std::vector<std::string>& pictureNames, bool copyPictures) = 0;
    virtual void WriteTextAndSoundReports(const std::string& projectFile, std::vector<std::string> usedTexts,
                                          const std::vector<std::string>& missingTextLines) = 0;
};
} // namespace Tovra
