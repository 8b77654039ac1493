/*
 * Pure interface for editing keyed texts and for moving whole key-to-text maps to and from XML
 * files. The file calls take the caller's map as a parameter, apart from the calls that name no
 * file.
 */
#pragma once
// Reading and writing of dictionary spreadsheets, and editing access to the locale system's dictionary.

#include <map>
#include <string>

namespace Tovra
{
using LocaleTextMap = std::map<std::string, std::string>;

class ILocaleEditor
{
public:
    ILocaleEditor() = default;
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~ILocaleEditor() = default;
    // With copying deleted, an implementation can't be sliced through a base reference.
    ILocaleEditor(const ILocaleEditor&) = delete;
    ILocaleEditor& operator=(const ILocaleEditor&) = delete;

    virtual std::string GetDictionaryFileName() = 0;
    virtual void Clear() = 0;
    virtual void Unused1(const std::string& argument) = 0;
    virtual void Unused2() = 0;
    virtual void SetText(const std::string& key, const std::string& text) = 0;
    virtual bool GetText(const char* key, std::string& out) = 0;
    virtual std::string GetText(const char* key) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void SetAll(const LocaleTextMap& map) = 0;
    virtual void GetAll(LocaleTextMap& map) = 0;
    virtual bool LoadDictionaryFromXml(const std::string& fileName, LocaleTextMap& map) = 0;
    virtual bool SaveDictionaryToXml(const std::string& fileName, const std::string& folder,
                                     const LocaleTextMap& map) = 0;
};
} // namespace Tovra
