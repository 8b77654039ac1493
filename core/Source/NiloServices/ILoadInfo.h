#pragma once
// The load information ("loadinfo.nilobin"): a small binary hierarchy the build tools write, whose first
// object (a "CBuildSettings_LoadInfo") says which resource set each device loads. CLoadInfo reads the file
// into a hierarchy of its own and picks the resource set of the current device.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;
class IStreamReader;

// What the load information needs of the build-settings record classes; "CBuildSettings_LoadInfo" and
// "CBuildSettings_ResSetLoadInfo" implement these beside their reflected fields.
class ILoadInfoRecord
{
public:
    virtual ~ILoadInfoRecord() = default;
    // The first resource set whose device list names the device, otherwise the last one; empty when there
    // is none.
    virtual std::shared_ptr<CHierarchyObject> FindResourceSetForDevice(const std::string& device) = 0;
    // Language code to the packages of that language ("Lang Packages").
    virtual void FillLanguagePackages(std::map<std::string, std::vector<std::string>>& out) { out.clear(); }
    // The movie container format of the build (0 "ogv", 1 "webm", 2 "mp4", 3 "bik"); -1 when unknown.
    virtual int32_t GetMovieFormat() const { return -1; }
};

class IResourceSetRecord
{
public:
    virtual ~IResourceSetRecord() = default;
    virtual std::vector<std::string> GetPackages() const = 0;
    virtual std::vector<std::string> GetLocPackages() const = 0;
    virtual std::string GetFontsDefinitionFile() const { return {}; }
    virtual float GetFontScale() const { return 1.0f; }
};

class ILoadInfo
{
public:
    virtual ~ILoadInfo() = default;

    // Loads the file and chooses the resource set of the current device; true on success.
    virtual bool Load(const std::shared_ptr<IStreamReader>& stream) = 0;
    // True when the hierarchy, the load info and the chosen resource set are all there.
    virtual bool IsLoaded() const = 0;
    virtual std::shared_ptr<CHierarchyObject> GetLoadInfo() const = 0;
    virtual std::shared_ptr<CHierarchyObject> GetResSetLoadInfo() const = 0;
    // The fonts definition file and font scale of the chosen resource set.
    virtual std::string GetFontsDefinitionFile() const = 0;
    virtual float GetFontScale() const = 0;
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
    CLoadInfo() = default;
    ~CLoadInfo() override;
    CLoadInfo(const CLoadInfo&) = delete;
    CLoadInfo& operator=(const CLoadInfo&) = delete;

    bool Load(const std::shared_ptr<IStreamReader>& stream) override;
    // Loads for an explicit device name (empty: "windows"), for tools and tests.
    bool LoadForDevice(const std::shared_ptr<IStreamReader>& stream, const std::string& device);
    bool IsLoaded() const override { return m_Hierarchy && m_LoadInfo && m_ResSetLoadInfo; }
    std::shared_ptr<CHierarchyObject> GetLoadInfo() const override { return m_LoadInfo; }
    std::shared_ptr<CHierarchyObject> GetResSetLoadInfo() const override { return m_ResSetLoadInfo; }
    std::shared_ptr<CHierarchy> GetHierarchy() const { return m_Hierarchy; }
    std::string GetFontsDefinitionFile() const override;
    float GetFontScale() const override;
    int32_t GetMovieFormat() const override;
    std::vector<std::string> GetPackages() const override;
    std::vector<std::string> GetLocPackages() const override;
    std::map<std::string, std::vector<std::string>> GetLanguagePackages() const override;

private:
    void Release();

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyObject> m_LoadInfo;
    std::shared_ptr<CHierarchyObject> m_ResSetLoadInfo;
};
} // namespace Tovra
