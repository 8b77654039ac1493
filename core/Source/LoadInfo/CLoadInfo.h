#pragma once
// CLoadInfo reads the load information file into a hierarchy of its own, or builds the same from a build
// definition, and picks the resource set of the device.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"

namespace Tovra
{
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
    bool GetMaxZoomFactor(uint32_t sceneType, float& factor) const override;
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
