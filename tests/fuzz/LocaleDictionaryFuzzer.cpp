// Localisation dictionaries (spreadsheet XML such as "text.xml") from arbitrary bytes: read as the game reads
// them, in a language of its own and per language, every text expanded and its characters gathered; the
// dictionary written back as the locale editor writes it must read back to the same texts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Localization/CLocaleSystem.h"
#include "core/Source/Localization/ILocaleEditor.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr const char* kDictionary = "text.xml";

// Dictionaries in memory: the input is "text.xml", and what the editor writes is kept by name.
class CLocaleFuzzEnvironment final : public ILocaleEnvironment
{
public:
    bool FileExists(const std::string& name) override { return m_Files.count(name) > 0; }
    std::shared_ptr<IStreamReader> OpenFile(const std::string& name) override
    {
        const auto found = m_Files.find(name);
        if (found == m_Files.end())
            return nullptr;
        return StreamReader::Create(MemoryStream::CreateFromData(found->second.data(),
                                                                 static_cast<uint32_t>(found->second.size()),
                                                                 false, false, name.c_str()),
                                    true);
    }
    std::shared_ptr<IStreamWriter> WriteFile(const std::string& name, const std::string&, uint32_t) override
    {
        m_Written = MemoryStream::Create(name.c_str());
        m_WrittenName = name;
        return StreamWriter::Create(m_Written, false);
    }
    std::string GetLanguage() override { return m_Language; }
    void SetLanguage(const std::string& code) override { m_Language = code; }
    IJSONManager* GetJSONManager() override { return nullptr; }
    bool GetLocalizationTest(std::vector<std::string>&) override { return false; }
    std::vector<std::string> GetDefaultDictionaries() override { return {}; }
    std::string GetOutFolder() override { return "out/"; }

    std::map<std::string, std::string> m_Files;
    std::shared_ptr<IStream> m_Written;
    std::string m_WrittenName;
    std::string m_Language = "en";
};

std::string Dictionary(const LocaleTextMap& texts)
{
    auto environment = std::make_shared<CLocaleFuzzEnvironment>();
    std::shared_ptr<CLocaleSystem> locale = CLocaleSystem::Create(environment);
    if (!locale || !locale->GetLocaleEditor()->SaveDictionaryToXml(kDictionary, "", texts))
        return {};
    return Fuzz::BytesOf(*environment->m_Written);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The demo's own words (its captions and notices) written as the locale editor writes a dictionary,
    // with references between texts, markup characters and a key that names a missing text.
    return {Dictionary({{"MENU_PLAY", "Play"},
                        {"MENU_EXTRAS", "Extras"},
                        {"NOTICE_WORKSHOP", "The workshop is locked. Find the key in the harbour."},
                        {"TITLE", "Tovra Demo: {MENU_PLAY} & {MENU_EXTRAS}"},
                        {"LOOP", "{LOOP}{LOOP}"},
                        {"MISSING", "<{NOWHERE}> \"quoted\" 'single'"},
                        {"CORRUPTED_DATA", "Damaged profile"}}),
            Dictionary({{"ONE", "\xc5\xbc\xc3\xb3\xc5\x82w"}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    auto environment = std::make_shared<CLocaleFuzzEnvironment>();
    environment->m_Files[kDictionary].assign(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<CLocaleSystem> locale = CLocaleSystem::Create(environment);
    if (!locale)
        return 0;
    locale->Load(kDictionary, true, false);
    environment->SetLanguage("de");
    locale->Load(kDictionary, false, true);
    CCharacterSet characters;
    locale->GetUsedCharacters(characters);
    LocaleTextMap texts;
    for (const auto& [key, entry] : locale->Dictionary())
    {
        std::string text;
        locale->GetText(key.c_str(), text);
        TV_FUZZ_CHECK(text.size() <= CLocaleSystem::kMaxExpandedLength + entry.m_RawText.size(),
                      "an expanded text stays within the expansion limit");
        texts[key] = entry.m_RawText;
    }
    locale->ExpandText(std::string(reinterpret_cast<const char*>(data), size < 512 ? size : 512));

    // What the editor writes of the texts read reads back as the same texts. (A table without rows is no
    // dictionary to the reader.)
    if (texts.empty() || !locale->GetLocaleEditor()->SaveDictionaryToXml("again.xml", "", texts))
        return 0;
    environment->m_Files["again.xml"] = Fuzz::BytesOf(*environment->m_Written);
    LocaleTextMap again;
    TV_FUZZ_CHECK(locale->GetLocaleEditor()->LoadDictionaryFromXml("again.xml", again),
                  "a written dictionary reads back");
    TV_FUZZ_CHECK(again == texts, "a written dictionary reads back to the same texts");
    return 0;
}
