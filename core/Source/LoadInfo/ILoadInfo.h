#pragma once
// The load information ("loadinfo.nilobin"): a small binary hierarchy the build tools write, whose first
// object (a `CBuildSettings_LoadInfo`) says which resource set each device loads. CLoadInfo reads the file
// into a hierarchy of its own, or builds the same from a build definition, and picks the resource set of the
// device.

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
    virtual int32_t GetMovieFormat() const { return -1; }
    // Whether full-screen movies are narrowed to a 4:3 picture ("Crop43FSVid"); false without a set.
    virtual bool IsCrop43FullscreenMovies() const { return false; }
    virtual std::vector<std::string> GetPackages() const { return {}; }
    virtual std::vector<std::string> GetLocPackages() const { return {}; }
    virtual std::vector<std::string> GetTextFiles() const { return {}; }
    virtual std::map<std::string, std::vector<std::string>> GetLanguagePackages() const { return {}; }
};

class CLoadInfo : public ILoadInfo
{
public:
    CLoadInfo() = default;
    ~CLoadInfo() override;
    CLoadInfo(const CLoadInfo&) = delete;
    CLoadInfo& operator=(const CLoadInfo&) = delete;

    bool Load(const std::shared_ptr<IStreamReader>& stream) override;
    bool LoadForDevice(const std::shared_ptr<CBuildSettings_Build>& build, const std::string& device,
                       const std::string& language) override;
    // Loads the file for an explicit device name (empty: "windows"), for tools and tests.
    bool LoadForDevice(const std::shared_ptr<IStreamReader>& stream, const std::string& device);
    bool IsLoaded() const override { return m_Hierarchy && m_LoadInfo && m_ResSetLoadInfo; }
    std::shared_ptr<CBuildSettings_LoadInfo> GetLoadInfo() const override { return m_LoadInfo; }
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResSetLoadInfo() const override
    {
        return m_ResSetLoadInfo;
    }
    std::shared_ptr<CHierarchy> GetHierarchy() const { return m_Hierarchy; }
    std::string GetFontsDefinitionFile() const override;
    float GetFontScale() const override;
    int32_t GetMovieFormat() const override;
    bool IsCrop43FullscreenMovies() const override;
    std::vector<std::string> GetPackages() const override;
    std::vector<std::string> GetLocPackages() const override;
    std::vector<std::string> GetTextFiles() const override;
    std::map<std::string, std::vector<std::string>> GetLanguagePackages() const override;

private:
    void Release();
    // A new empty hierarchy, through the engine root when one runs.
    void CreateHierarchy();

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CBuildSettings_LoadInfo> m_LoadInfo;
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> m_ResSetLoadInfo;
};
} // namespace Tovra
