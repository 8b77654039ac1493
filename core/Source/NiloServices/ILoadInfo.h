#pragma once
// The load information ("loadinfo.nilobin"): which resource set the current device loads. Until hierarchies
// and the build-settings classes exist, nothing can be read from the file and the object stays empty.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStreamReader;

class ILoadInfo
{
public:
    virtual ~ILoadInfo() = default;

    // Loads the file and chooses the resource set of the current device; true on success.
    virtual bool Load(const std::shared_ptr<IStreamReader>& stream) = 0;
    virtual bool IsLoaded() const = 0;
    // The fonts definition file and font scale of the chosen resource set.
    virtual std::string GetFontsDefinitionFile() const = 0;
    virtual float GetFontScale() const = 0;
    // The movie container format of the build (0 "ogv", 1 "webm", 2 "mp4", 3 "bik"); -1 when unknown.
    virtual int32_t GetMovieFormat() const { return -1; }
    // The package lists of the chosen resource set ("Packages", "LocPackages") and the packages of each
    // language ("Lang Packages").
    virtual std::vector<std::string> GetPackages() const { return {}; }
    virtual std::vector<std::string> GetLocPackages() const { return {}; }
    virtual std::map<std::string, std::vector<std::string>> GetLanguagePackages() const { return {}; }
};

class CLoadInfo : public ILoadInfo
{
public:
    bool Load(const std::shared_ptr<IStreamReader>&) override { return false; }
    bool IsLoaded() const override { return false; }
    std::string GetFontsDefinitionFile() const override { return {}; }
    float GetFontScale() const override { return 1.0f; }
};
} // namespace Tovra
