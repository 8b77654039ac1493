/*
 * Puts file conversion and dictionary editing behind one interface. An editor comes from Create,
 * which allocates it and then runs Initialize; the dictionary itself stays in the locale system,
 * and maps carry the texts between files and callers.
 */
#pragma once
// Reads and writes dictionary files (two-column SpreadsheetML workbooks) and edits the locale system's
// dictionary.

#include <memory>
#include <string>

#include "core/Source/Localization/ILocaleEditor.h"

namespace Tovra
{
class CLocaleSystem;
class ILocaleEnvironment;
class IStreamReader;

class CLocaleEditor : public ILocaleEditor
{
public:
    // Returns null when there is no system.
    static std::shared_ptr<CLocaleEditor> Create(const std::shared_ptr<CLocaleSystem>& system);

    bool Initialize(const std::shared_ptr<CLocaleEditor>& self, const std::shared_ptr<CLocaleSystem>& system);

    std::string GetDictionaryFileName() override;
    void Clear() override;
    void Unused1(const std::string&) override {}
    void Unused2() override {}
    void SetText(const std::string& key, const std::string& text) override;
    bool GetText(const char* key, std::string& out) override;
    std::string GetText(const char* key) override;
    bool HasKey(const std::string& key) override;
    void SetAll(const LocaleTextMap& map) override;
    void GetAll(LocaleTextMap& map) override;
    bool LoadDictionaryFromXml(const std::string& fileName, LocaleTextMap& map) override;
    bool SaveDictionaryToXml(const std::string& fileName, const std::string& folder,
                             const LocaleTextMap& map) override;

    static void DecodeXmlText(const std::string& text, std::string& out);

private:
    // The worksheet argument is the element name to look for, "Worksheet" or "ss:Worksheet", since
    // the two accepted formats name it differently.
    bool ReadSpreadsheet(const std::shared_ptr<IStreamReader>& reader, const char* worksheet,
                         LocaleTextMap& map);

    std::weak_ptr<CLocaleEditor> m_Self;
    // Weak because the system owns its editor; a shared pointer here would keep both alive for
    // good.
    std::weak_ptr<CLocaleSystem> m_System;
    // Files are read and written without the system, so the editor keeps the environment itself.
    std::shared_ptr<ILocaleEnvironment> m_Environment;
};
} // namespace Tovra
