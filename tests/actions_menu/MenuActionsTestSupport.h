#pragma once
// Shared pieces of the menu and journal action tests: a dictionary and a JSON store installed for a test,
// a temporary home folder holding the player's Desktop and Documents, and content files written into the
// content folder the engine reads.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Localization/ILocaleSystem.h"

namespace Tovra::Test
{
class CMenuDictionary final : public ILocaleSystem
{
public:
    void Reload(const std::vector<std::string>&) override {}
    void LoadDictionaries(const std::string&) override {}
    // A missing key answers false with the key, as the real dictionary does.
    bool GetText(const char* key, std::string& out) override
    {
        const auto entry = m_Texts.find(key);
        out = entry != m_Texts.end() ? entry->second : std::string(key);
        return entry != m_Texts.end();
    }
    std::string GetText(const char* key) override
    {
        std::string text;
        GetText(key, text);
        return text;
    }
    std::string ExpandText(const std::string& text) override { return text; }
    bool HasKey(const std::string& key) override { return m_Texts.count(key) != 0; }
    void GetUsedCharacters(CCharacterSet&) override {}
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }
    void WriteTestReport() override {}

    std::map<std::string, std::string> m_Texts;
};

class CMenuJSON final : public IJSONManager
{
public:
    bool GetString(const std::string& name, std::string& value) override
    {
        const auto entry = m_Values.find(name);
        if (entry == m_Values.end())
            return false;
        value = entry->second;
        return true;
    }
    const std::string& GetValue(const std::string& name) override
    {
        static const std::string kEmpty;
        const auto entry = m_Values.find(name);
        return entry == m_Values.end() ? kEmpty : entry->second;
    }
    uint32_t GetArraySize(const std::string&) override { return 0; }
    std::string GetArrayMember(const std::string&, uint32_t, const std::string&) override { return {}; }
    void InsertJsonData(const std::string&) override {}

    std::map<std::string, std::string> m_Values;
};

// Installs the dictionary and the JSON store for its lifetime and puts the previous services back.
struct SMenuTextServices
{
    SMenuTextServices();
    ~SMenuTextServices();
    SMenuTextServices(const SMenuTextServices&) = delete;
    SMenuTextServices& operator=(const SMenuTextServices&) = delete;

    std::shared_ptr<CMenuDictionary> m_Dictionary = std::make_shared<CMenuDictionary>();
    std::shared_ptr<CMenuJSON> m_Json = std::make_shared<CMenuJSON>();

private:
    std::shared_ptr<ILocaleSystem> m_SavedDictionary;
    std::shared_ptr<IJSONManager> m_SavedJson;
};

// A fresh, empty home folder for the test: HOME points at it and the XDG folder settings are cleared, so the
// Desktop and Documents folders are HOME/Desktop and HOME/Documents. The old environment comes back after.
struct STemporaryHome
{
    STemporaryHome();
    ~STemporaryHome();
    STemporaryHome(const STemporaryHome&) = delete;
    STemporaryHome& operator=(const STemporaryHome&) = delete;

    std::filesystem::path Documents() const { return m_Home / "Documents"; }
    std::filesystem::path Desktop() const { return m_Home / "Desktop"; }
    // Every regular file below the home folder, relative to it, sorted.
    std::vector<std::string> Files() const;

    std::filesystem::path m_Home;

private:
    std::map<std::string, std::string> m_Saved;
};

// The log lines with their level letter and verbosity, while it lives.
class CLevelLog
{
public:
    CLevelLog();
    ~CLevelLog();
    CLevelLog(const CLevelLog&) = delete;
    CLevelLog& operator=(const CLevelLog&) = delete;
    // Lines equal to the text logged at that level ('e', 'w', 'i') and verbosity.
    int CountAt(char letter, int verbosity, const std::string& line) const;

private:
    struct SOutput;
    std::shared_ptr<SOutput> m_Output;
};

// Writes the bytes into the engine's content folder under the name and has the file system index it again.
void WriteContentFile(const std::string& name, const std::string& bytes);
std::string ReadFileBytes(const std::filesystem::path& path);
} // namespace Tovra::Test
