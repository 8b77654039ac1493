/*
 * Keeps a dictionary of keyed texts loaded from files and resolves the "$(key)" references inside
 * them on first use. Files pass through the editor into a map, and SetEntryText stores each raw
 * text and marks the used-character set stale. A lookup goes from GetText through ExpandEntry to
 * ExpandString, which calls GetText again for dictionary references, so the three recurse under a
 * depth limit. The result is cached in the entry. Asking for the used characters expands whatever
 * is left, and the test report reads the marks set on entries.
 */
#include "core/Source/Localization/CLocaleSystem.h"

#include <set>

#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Localization/CLocaleEditor.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
const char kReferenceOpen[] = "$(";
const char kJsonPrefix[] = "json:";
const char kTestReportFile[] = "localization_test_report.txt";

// Code points of UTF-8 text; a byte that starts no valid sequence counts as itself.
void AddCodePoints(const std::string& text, CCharacterSet& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        uint32_t code = *p;
        int32_t extra = 0;
        if (code >= 0xF0 && code < 0xF8)
        {
            code &= 0x07;
            extra = 3;
        }
        else if (code >= 0xE0 && code < 0xF0)
        {
            code &= 0x0F;
            extra = 2;
        }
        else if (code >= 0xC0 && code < 0xE0)
        {
            code &= 0x1F;
            extra = 1;
        }
        // A sequence needs extra + 1 bytes. One cut off by the end of the text is handled as a
        // lone byte, which also keeps the loops below inside the buffer.
        if (end - p <= extra)
            extra = 0;
        bool valid = true;
        for (int32_t i = 1; i <= extra; ++i)
            valid = valid && (p[i] & 0xC0) == 0x80;
        if (!valid || (extra == 0 && *p >= 0x80))
        {
            out.insert(*p++);
            continue;
        }
        // For the bytes C3 A9 the lead byte leaves 3, and (3 << 6) | 0x29 = 233, the code point
        // U+00E9.
        for (int32_t i = 1; i <= extra; ++i)
            code = (code << 6) | (p[i] & 0x3F);
        out.insert(code);
        p += extra + 1;
    }
}
} // namespace

std::shared_ptr<CLocaleSystem> CLocaleSystem::Create(const std::shared_ptr<ILocaleEnvironment>& environment)
{
    auto system = std::make_shared<CLocaleSystem>(environment);
    if (!system->Initialize(system))
        return nullptr;
    return system;
}

CLocaleSystem::CLocaleSystem(const std::shared_ptr<ILocaleEnvironment>& environment)
    : m_Environment(environment)
{
}

bool CLocaleSystem::Initialize(const std::shared_ptr<CLocaleSystem>& self)
{
    m_Self = self;
    m_Editor = CLocaleEditor::Create(self);
    if (!self || !m_Editor)
        return false;
    m_CharactersStale = false;
    m_Flag = false;
    // The editor has to exist by now, because Load reads files through it. The empty list asks for
    // the environment's default dictionaries; files that fail to load do not fail the
    // initialization.
    LoadDictionaries(std::string());
    return true;
}

void CLocaleSystem::LoadDictionaries(const std::string& files)
{
    std::vector<std::string> list;
    std::vector<std::string> pieces;
    if (!files.empty())
        SplitString(files, pieces, ";", true, true);
    else if (m_Environment)
        pieces = m_Environment->GetDefaultDictionaries();
    for (const std::string& piece : pieces)
    {
        std::string trimmed = Trim(piece);
        if (!trimmed.empty())
            list.push_back(std::move(trimmed));
    }
    Reload(list);
}

void CLocaleSystem::Reload(const std::vector<std::string>& files)
{
    if (files.empty())
    {
        TV_LOG_ERROR(2, "Dictionary list is empty");
        ClearDictionary();
        return;
    }
    TV_LOG_INFO(3, "Loading locale files...");
    ClearDictionary();
    std::vector<std::string> languages;
    if (m_Environment && m_Environment->GetLocalizationTest(languages))
    {
        // Each language is made current in turn while the files load, and the old one is put back
        // afterwards; otherwise the last tested language would stay set.
        const std::string remembered = m_Environment->GetLanguage();
        for (const std::string& language : languages)
        {
            m_Environment->SetLanguage(language);
            for (const std::string& file : files)
            {
                if (m_Environment->FileExists(file))
                {
                    TV_LOG_INFO(3, "  Loading dictionary file %s (language: %s)", file.c_str(),
                                language.c_str());
                    Load(file, true, true);
                }
                else
                    TV_LOG_WARNING(2, "  Dictionary file doesn't exists %s (language: %s)", file.c_str(),
                                   language.c_str());
            }
        }
        m_Environment->SetLanguage(remembered);
    }
    else
    {
        for (const std::string& file : files)
        {
            if (m_Environment && m_Environment->FileExists(file))
            {
                TV_LOG_INFO(3, "  Loading dictionary file %s", file.c_str());
                Load(file, true, false);
            }
            else
                TV_LOG_WARNING(2, "  Dictionary file doesn't exists %s", file.c_str());
        }
    }
    TV_LOG_INFO(0, "Loading locale files done.");
}

void CLocaleSystem::Load(const std::string& fileName, bool required, bool perLanguage)
{
    const bool exists = m_Environment && m_Environment->FileExists(fileName);
    LocaleTextMap map;
    if (exists && m_Editor && m_Editor->LoadDictionaryFromXml(fileName, map))
    {
        // In a localization test the key "menu" loaded for "en" becomes "menu_en", so the
        // languages do not overwrite one another. A true exists implies an environment, so
        // GetLanguage needs no null check.
        MergeTexts(map, perLanguage ? "_" + m_Environment->GetLanguage() : std::string());
        if (m_FirstDictionaryFile.empty())
            m_FirstDictionaryFile = fileName;
        return;
    }
    if (!required)
        return;
    if (exists)
        TV_LOG_ERROR(0, "  File \"%s\" is corrupted...", fileName.c_str());
    else
        TV_LOG_ERROR(0, "  File \"%s\" was not found...", fileName.c_str());
}

void CLocaleSystem::ClearDictionary()
{
    m_Dictionary.clear();
    m_CharactersStale = true;
}

void CLocaleSystem::SetEntryText(const std::string& key, const std::string& text)
{
    // Resets the expansion and the marks, so marks have to be set after the texts are loaded.
    // Other entries keep the expansion they already have.
    SEntry& entry = m_Dictionary[key];
    entry.m_ExpandedOnce = false;
    entry.m_Marks = 0;
    entry.m_RawText = text;
    entry.m_ExpandedText.clear();
    m_CharactersStale = true;
}

void CLocaleSystem::MergeTexts(const LocaleTextMap& map, const std::string& keySuffix)
{
    for (const auto& [key, text] : map)
        SetEntryText(key + keySuffix, text);
}

void CLocaleSystem::SetEntryMarks(const std::string& key, uint8_t marks)
{
    auto it = m_Dictionary.find(key);
    if (it != m_Dictionary.end())
        it->second.m_Marks = marks;
}

const std::string& CLocaleSystem::ExpandEntry(SEntry& entry)
{
    if (!entry.m_ExpandedOnce)
    {
        // Set before expanding: a chain of references back to this entry then sees its text as it stands and
        // the cycle check catches it.
        entry.m_ExpandedOnce = true;
        const std::string raw = entry.m_RawText;
        // False means there was no reference, so the expansion equals the raw text and the second
        // copy is dropped. m_RawText is therefore empty for such entries and cannot be used to
        // expand them again.
        if (!ExpandString(raw, entry.m_ExpandedText))
            entry.m_RawText.clear();
    }
    return entry.m_ExpandedText;
}

// A null or empty key returns false and leaves out alone. A key that is not in the dictionary is
// treated as text itself: "Play" comes back unchanged with false, while "Play $(name)" goes
// through expansion and gives true even if "name" is unknown.
bool CLocaleSystem::GetText(const char* key, std::string& out)
{
    if (!key || !*key)
        return false;
    auto it = m_Dictionary.find(key);
    if (it != m_Dictionary.end())
    {
        out = ExpandEntry(it->second);
        return true;
    }
    std::string expanded;
    const bool hadReference = ExpandString(key, expanded);
    out = expanded;
    return hadReference;
}

std::string CLocaleSystem::GetText(const char* key)
{
    std::string out;
    GetText(key, out);
    return out;
}

std::string CLocaleSystem::ExpandText(const std::string& text)
{
    std::string out;
    ExpandString(text, out);
    return out;
}

bool CLocaleSystem::HasKey(const std::string& key)
{
    return !key.empty() && m_Dictionary.find(key) != m_Dictionary.end();
}

bool CLocaleSystem::ExpandString(const std::string& text, std::string& out)
{
    // A set, so a reference that occurs several times is resolved once and then replaced
    // everywhere below.
    std::set<std::string> references;
    size_t position = 0;
    while ((position = text.find(kReferenceOpen, position)) != std::string::npos)
    {
        const size_t close = text.find(')', position + 2);
        if (close == std::string::npos)
        {
            ++position;
            continue;
        }
        references.insert(text.substr(position, close - position + 1));
        position = close + 1;
    }
    out = text;
    if (references.empty())
        return false;

    for (const std::string& reference : references)
    {
        // "$(menu)" has 7 characters, and substr(2, 4) is "menu". "$()" gives an empty key, keeps
        // an empty value and so is removed from the text.
        const std::string key = reference.substr(2, reference.size() - 3);
        std::string value;
        if (key.compare(0, 5, kJsonPrefix) == 0)
        {
            IJSONManager* json = m_Environment ? m_Environment->GetJSONManager() : nullptr;
            if (!json || !json->GetString(key.substr(5), value))
                continue;
        }
        else if (!key.empty())
        {
            // A reference to an unknown key stays in the text as written.
            if (!HasKey(key))
                continue;
            if (m_ExpansionDepth >= kMaxExpansionDepth)
            {
                TV_LOG_ERROR(0, "The key \"%s\" is nested deeper than %d references in the dictionary!",
                             key.c_str(), kMaxExpansionDepth);
                continue;
            }
            ++m_ExpansionDepth;
            GetText(key.c_str(), value);
            --m_ExpansionDepth;
        }
        // With "a" = "$(b)" and "b" = "$(a)", expanding "a" expands "b", which finds "a" still
        // standing as "$(b)" and takes that as its own text. Back in "a" the value "$(b)" contains
        // the reference being replaced, so the reference is left in place.
        if (value.find(reference) != std::string::npos)
        {
            TV_LOG_ERROR(0, "The key \"%s\" causes a cyclical reference in the dictionary!", key.c_str());
            continue;
        }
        size_t at = 0;
        while ((at = out.find(reference, at)) != std::string::npos)
        {
            // The depth limit alone does not bound the length: two references per level double it,
            // which makes 2^20 copies after 20 levels. The subtraction cannot wrap, since the
            // reference was just found in out. Replacements made before the limit stay.
            if (out.size() - reference.size() + value.size() > kMaxExpandedLength)
            {
                TV_LOG_ERROR(0, "The key \"%s\" makes a text longer than %d bytes in the dictionary!",
                             key.c_str(), static_cast<int32_t>(kMaxExpandedLength));
                break;
            }
            out.replace(at, reference.size(), value);
            at += value.size();
        }
    }
    return true;
}

void CLocaleSystem::RebuildUsedCharacters()
{
    m_UsedCharacters.clear();
    // Expanding every entry here is also what CLocaleEditor::GetAll relies on.
    for (auto& [key, entry] : m_Dictionary)
        AddCodePoints(ExpandEntry(entry), m_UsedCharacters);
    m_CharactersStale = false;
}

void CLocaleSystem::GetUsedCharacters(CCharacterSet& out)
{
    if (m_CharactersStale)
        RebuildUsedCharacters();
    out = m_UsedCharacters;
}

std::shared_ptr<ILocaleEditor> CLocaleSystem::GetLocaleEditor()
{
    return m_Editor;
}

void CLocaleSystem::WriteTestReport()
{
    if (!m_Environment)
        return;
    std::shared_ptr<IStreamWriter> writer =
        m_Environment->WriteFile(kTestReportFile, m_Environment->GetOutFolder(), uint32_t{OutsideRootdirs});
    if (!writer)
        return;
    std::string report = "Missing translations\n\n";
    for (const auto& [key, entry] : m_Dictionary)
    {
        if (!(entry.m_Marks & MARK_MISSING_TRANSLATION))
            continue;
        // "menu_en" is listed as "menu (some languages)"; other keys are listed whole.
        if (key.size() >= 3 && key.compare(key.size() - 3, 3, "_en") == 0)
            report += key.substr(0, key.size() - 3) + " (some languages)\n";
        else
            report += key + "\n";
    }
    report += "\nTranslations same as English\n\n";
    for (const auto& [key, entry] : m_Dictionary)
    {
        // The marks are separate bits, so an entry with both appears in both lists.
        if (entry.m_Marks & MARK_SAME_AS_ENGLISH)
            report += key + "\n";
    }
    writer->WriteText(report);
}
} // namespace Tovra
