#pragma once
// What the locale system needs of the engine around it: content files by bare name and the current language
// (the file system), the JSON store, the localisation-test settings and the default dictionary list. The
// engine root implements it over its services; tests implement it over a folder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;
class IJSONManager;

class ILocaleEnvironment
{
public:
    virtual ~ILocaleEnvironment() = default;

    virtual bool FileExists(const std::string& name) = 0;
    virtual std::shared_ptr<IStreamReader> OpenFile(const std::string& name) = 0;
    // flags are the file system's write flags (8: a folder outside the root folders). Files written for the
    // player go through a temporary file that replaces the old one only when complete.
    virtual std::shared_ptr<IStreamWriter> WriteFile(const std::string& name, const std::string& folder,
                                                     uint32_t flags) = 0;
    virtual std::string GetLanguage() = 0;
    virtual void SetLanguage(const std::string& code) = 0;
    // Null when there is no JSON store.
    virtual IJSONManager* GetJSONManager() = 0;
    // True in localisation-test mode; languages receives the codes to load every dictionary in.
    virtual bool GetLocalizationTest(std::vector<std::string>& languages) = 0;
    // The dictionary files of the chosen resource set, or of the current device.
    virtual std::vector<std::string> GetDefaultDictionaries() = 0;
    // The developer output folder, ending with "/".
    virtual std::string GetOutFolder() = 0;
};
} // namespace Tovra
