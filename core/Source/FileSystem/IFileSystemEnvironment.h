#pragma once
// What the file system needs from the engine root: settings, the editor-mode and platform answers, the load
// information, the game's JSON values, the start-up failure reason, pattern matching, and for the package
// creator the resource and atlas lists. The engine root implements it over its services; tests implement it
// with fixed values. Every answer has a neutral default so an implementation overrides only what it has.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IConfig;
class IStreamReader;

class IFileSystemEnvironment
{
public:
    virtual ~IFileSystemEnvironment() = default;

    // The settings store ("FileSystem.RootPaths", "CURRENT_LANGUAGE", ...); may be null.
    virtual IConfig* GetConfig() = 0;

    virtual bool IsEditorMode() { return false; }
    // Platform code of the engine root (8 is Linux) and the current device's name.
    virtual int32_t GetPlatform() { return 8; }
    virtual std::string GetDeviceName() { return {}; }
    // The mobile platforms (codes 2 to 7) use plain packages; every other one scrambles them.
    bool IsMobilePlatform()
    {
        const int32_t platform = GetPlatform();
        return platform >= 2 && platform <= 7;
    }

    virtual void SetLastErrorReason(const std::string& reason) { (void)reason; }
    virtual bool RegexMatch(const std::string& pattern, const std::string& text)
    {
        (void)pattern;
        (void)text;
        return false;
    }
    // A text value of "game.json".
    virtual bool GetJsonString(const std::string& name, std::string& value)
    {
        (void)name;
        (void)value;
        return false;
    }

    // The load information ("loadinfo.nilobin"): Load hands it the file; the lists are those of the chosen
    // resource set ("Packages", "LocPackages") and the language map built from "Lang Packages".
    virtual bool LoadLoadInfo(const std::shared_ptr<IStreamReader>& stream)
    {
        (void)stream;
        return false;
    }
    virtual bool IsLoadInfoLoaded() { return false; }
    virtual std::vector<std::string> GetLoadInfoPackages() { return {}; }
    virtual std::vector<std::string> GetLoadInfoLocPackages() { return {}; }
    virtual std::map<std::string, std::vector<std::string>> GetLoadInfoLanguagePackages() { return {}; }

    // Package creation: whether the resource information lists the name, and whether an atlas already
    // holds the image (as a source or as the "_center" piece of a wide texture).
    virtual bool IsResourceKnown(const std::string& name)
    {
        (void)name;
        return true;
    }
    virtual bool IsImageInAtlas(const std::string& name)
    {
        (void)name;
        return false;
    }
};
} // namespace Tovra
