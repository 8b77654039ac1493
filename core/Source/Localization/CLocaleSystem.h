#pragma once
// The dictionary of localised texts: loaded from spreadsheet files, expanded lazily on first use and cached.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Localization/ILocaleEditor.h"
#include "core/Source/Localization/ILocaleEnvironment.h"
#include "core/Source/Localization/ILocaleSystem.h"

namespace Tovra
{
class CLocaleSystem : public ILocaleSystem
{
public:
    // References nested deeper than this stay in the text as written.
    static constexpr int32_t kMaxExpansionDepth = 32;
    // No expanded text grows beyond this many bytes: references that would take it further stay as written.
    static constexpr size_t kMaxExpandedLength = 64 * 1024;

    enum EEntryMark : uint8_t
    {
        MARK_SAME_AS_ENGLISH = 2,
        MARK_MISSING_TRANSLATION = 4,
    };

    struct SEntry
    {
        bool m_ExpandedOnce = false;
        uint8_t m_Marks = 0;
        std::string m_RawText;
        std::string m_ExpandedText;
    };

    // Empty when initialisation fails.
    static std::shared_ptr<CLocaleSystem> Create(const std::shared_ptr<ILocaleEnvironment>& environment);

    explicit CLocaleSystem(const std::shared_ptr<ILocaleEnvironment>& environment);

    bool Initialize(const std::shared_ptr<CLocaleSystem>& self);

    void Reload(const std::vector<std::string>& files) override;
    void LoadDictionaries(const std::string& files) override;
    bool GetText(const char* key, std::string& out) override;
    std::string GetText(const char* key) override;
    std::string ExpandText(const std::string& text) override;
    bool HasKey(const std::string& key) override;
    void GetUsedCharacters(CCharacterSet& out) override;
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override;
    void SetFlag(bool flag) override { m_Flag = flag; }
    bool GetFlag() override { return m_Flag; }
    void WriteTestReport() override;

    void Load(const std::string& fileName, bool required, bool perLanguage);
    bool ExpandString(const std::string& text, std::string& out);

    // Editing access for the locale editor.
    void ClearDictionary();
    void MergeTexts(const LocaleTextMap& map, const std::string& keySuffix = std::string());
    void SetEntryText(const std::string& key, const std::string& text);
    const std::string& GetFirstDictionaryFile() const { return m_FirstDictionaryFile; }
    const std::map<std::string, SEntry>& Dictionary() const { return m_Dictionary; }
    // Marks an entry for the test report; no loader sets marks.
    void SetEntryMarks(const std::string& key, uint8_t marks);
    const std::shared_ptr<ILocaleEnvironment>& Environment() const { return m_Environment; }

private:
    const std::string& ExpandEntry(SEntry& entry);
    void RebuildUsedCharacters();

    std::weak_ptr<CLocaleSystem> m_Self;
    std::shared_ptr<ILocaleEnvironment> m_Environment;
    std::map<std::string, SEntry> m_Dictionary;
    CCharacterSet m_UsedCharacters;
    bool m_CharactersStale = false;
    std::string m_FirstDictionaryFile;
    std::shared_ptr<ILocaleEditor> m_Editor;
    bool m_Flag = false;
    int32_t m_ExpansionDepth = 0;
};
} // namespace Tovra
