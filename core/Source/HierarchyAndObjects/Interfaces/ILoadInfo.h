#pragma once
// The load information ("loadinfo.nilobin"): a small binary hierarchy the build tools write, whose first
// object (a `CBuildSettings_LoadInfo`) says which resource set each device loads. Scenes and widgets ask it
// through the scene environment; the game layer's CLoadInfo (core/Source/LoadInfo) implements it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CBuildSettings_Build;
class CBuildSettings_LoadInfo;
class CBuildSettings_ResSetLoadInfo;
class CHierarchy;
class IStreamReader;

class ILoadInfo
{
public:
    virtual ~ILoadInfo() = default;

    // Loads the file and chooses the resource set of the current device; true on success.
    virtual bool Load(const std::shared_ptr<IStreamReader>& stream) = 0;
    // Builds the load information from a build definition for the device (empty: "windows"); the
    // language (empty: "en") does not change the result.
    virtual bool LoadForDevice(const std::shared_ptr<CBuildSettings_Build>& build, const std::string& device,
                               const std::string& language) = 0;
    // True when the hierarchy, the load info and the chosen resource set are all there.
    virtual bool IsLoaded() const = 0;
    virtual std::shared_ptr<CBuildSettings_LoadInfo> GetLoadInfo() const = 0;
    virtual std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResSetLoadInfo() const = 0;
    // The chosen resource set, under the name the resource readers know it by.
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResourceSet() const { return GetResSetLoadInfo(); }

    // What the readers take from the chosen resource set: the fonts definitions file and font scale, the
    // movie container (0 "ogv", 1 "webm", 2 "mp4", 3 "bik"; -1 without a set), the package lists
    // ("Packages", "LocPackages") and the dictionaries ("Text Files"); and from the build, the packages of
    // each language ("Lang Packages").
    virtual std::string GetFontsDefinitionFile() const { return {}; }
    virtual float GetFontScale() const { return 1.0f; }
    // The scale of the textures of devices with reduced textures, by which item icons and flights are
    // sized; 1 without a reduction.
    virtual float GetTextureScale() const { return 1.0f; }
    virtual int32_t GetMovieFormat() const { return -1; }
    // Whether full-screen movies are narrowed to a 4:3 picture ("Crop43FSVid"); false without a set.
    virtual bool IsCrop43FullscreenMovies() const { return false; }
    // How far the player may zoom a scene of the type; false without a set, which leaves it to the device.
    virtual bool GetMaxZoomFactor(uint32_t /*sceneType*/, float& /*factor*/) const { return false; }
    virtual std::vector<std::string> GetPackages() const { return {}; }
    virtual std::vector<std::string> GetLocPackages() const { return {}; }
    virtual std::vector<std::string> GetTextFiles() const { return {}; }
    virtual std::map<std::string, std::vector<std::string>> GetLanguagePackages() const { return {}; }
};
} // namespace Tovra
