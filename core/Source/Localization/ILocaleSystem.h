#pragma once
// Turns text keys into the player's language, expanding "$(key)" and "$(json:path)" references.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"

namespace Tovra
{
class ILocaleEditor;

class ILocaleSystem
{
public:
    ILocaleSystem() = default;
    virtual ~ILocaleSystem() = default;
    ILocaleSystem(const ILocaleSystem&) = delete;
    ILocaleSystem& operator=(const ILocaleSystem&) = delete;

    virtual void Reload(const std::vector<std::string>& files) = 0;
    // Names separated by ";"; an empty list takes the default dictionaries.
    virtual void LoadDictionaries(const std::string& files) = 0;
    // A missing key answers with the key itself (expanded), true only when it held a reference.
    virtual bool GetText(const char* key, std::string& out) = 0;
    virtual std::string GetText(const char* key) = 0;
    virtual std::string ExpandText(const std::string& text) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void GetUsedCharacters(CCharacterSet& out) = 0;
    virtual std::shared_ptr<ILocaleEditor> GetLocaleEditor() = 0;
    virtual void SetFlag(bool flag) = 0;
    virtual bool GetFlag() = 0;
    virtual void WriteTestReport() = 0;
};
} // namespace Tovra
