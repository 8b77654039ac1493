/*
 * Keeps named JSON values in one map, filled from a file at construction and from further text
 * later, and answers lookups as strings. InsertText normalises on the way in: member names below
 * the root become lower-case and plain values become text. Choose picks the string for the current
 * language, which LanguageKey asks for afresh when a lookup depends on it. The revision number
 * moves with insertions and language changes, so callers can tell when answers they kept may be
 * out of date.
 */
#include "core/Source/JSON/CJSONManager.h"

#include <atomic>
#include <map>

#include "core/Source/JSON/JsonValue.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// GetValue answers by reference, so its empty answer needs an object that outlives the call.
const std::string kNoJsonText;

// An object's members with lower-case names and their text forms as values; of two names that differ only
// in case the later in byte order wins.
void Flatten(JsonValue& object)
{
    // The renamed members are gathered in a second object, since names are the keys of the first.
    // {"EN": 5} becomes {"en": "5"}; ToText reduces a nested array or object to the word "array"
    // or "object".
    JsonValue flat;
    flat.SetObject();
    for (const auto& [name, member] : object.GetObject())
        flat.FindOrCreateMember(Utf8ToLower(name)).SetString(member.ToText());
    object.SwapMembers(flat);
}
} // namespace

class CJSONManager::Impl
{
public:
    void InsertFile(const std::string& fileName);
    bool InsertText(const std::string& text, std::string& error);
    const std::string& LanguageKey();
    // The string a value answers with, or null.
    const std::string* Choose(const JsonValue& value);

    // A fresh number from the process-wide count, so no two managers ever answer the same revision.
    void NextRevision();

    std::map<std::string, JsonValue> m_Values;
    uint64_t m_Revision = 0;
    std::string m_Language;
    std::string m_LanguageKey;
    LanguageSource m_LanguageSource;
};

void CJSONManager::Impl::InsertFile(const std::string& fileName)
{
    std::shared_ptr<IStream> stream = FileStream::Open(fileName, FILE_MODE_READ);
    if (!stream)
    {
        TV_LOG_ERROR(0, "JSONManager: Failed to open \"%s\" JSON file.", fileName.c_str());
        return;
    }
    std::shared_ptr<IStreamReader> reader = StreamReader::Create(stream, true);
    if (!reader)
    {
        TV_LOG_ERROR(0, "JSONManager: Failed to creater reader for \"%s\" JSON file.", fileName.c_str());
        return;
    }
    std::string text;
    reader->ReadToEnd(text);
    std::string error;
    if (!InsertText(text, error))
        TV_LOG_ERROR(0, "JSONManager: Failed to parse \"%s\" JSON file with error: %s", fileName.c_str(),
                     error.c_str());
}

// Parses the whole text before touching the store, so a syntax error or a root that is not an
// object changes nothing there. Moving the revision is left to the caller.
bool CJSONManager::Impl::InsertText(const std::string& text, std::string& error)
{
    JsonValue root;
    if (!JsonParse(text.data(), text.data() + text.size(), root, &error))
        return false;
    if (!root.IsObject())
    {
        error = "Root element must be an object.";
        return false;
    }
    for (auto& [name, value] : root.GetObject())
    {
        if (value.IsArray())
        {
            for (JsonValue& element : value.GetArray())
            {
                if (element.IsObject())
                    Flatten(element);
                else
                    element.SetString(element.ToText());
            }
        }
        else if (value.IsObject())
            Flatten(value);
        else
            value.SetString(value.ToText());
        // A name already stored has its whole value replaced, with no merging of languages or
        // elements. Root names keep their case, so looking them up is case-sensitive.
        m_Values[name] = std::move(value);
    }
    return true;
}

// Lower-cases the language only when it differs from the last one seen, which is also where a
// change of language moves the revision.
const std::string& CJSONManager::Impl::LanguageKey()
{
    const std::string language = m_LanguageSource ? m_LanguageSource() : std::string();
    if (language != m_Language)
    {
        m_Language = language;
        m_LanguageKey = Utf8ToLower(language);
        NextRevision();
    }
    return m_LanguageKey;
}

void CJSONManager::Impl::NextRevision()
{
    // fetch_add answers the old count, so the first revision is 1. Relaxed order is enough because
    // only the number's uniqueness matters; no other data is published through it.
    static std::atomic<uint64_t> s_Revisions{0};
    m_Revision = s_Revisions.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The pointer leads into the stored value and lasts until that value is replaced or the manager is
// destroyed. Arrays and empty objects answer null.
const std::string* CJSONManager::Impl::Choose(const JsonValue& value)
{
    if (value.IsString())
        return &value.GetString();
    if (!value.IsObject())
        return nullptr;
    const JsonValue::Object& members = value.GetObject();
    if (members.empty())
        return nullptr;
    auto it = members.find(LanguageKey());
    if (it == members.end())
        it = members.begin();
    return it->second.IsString() ? &it->second.GetString() : nullptr;
}

CJSONManager::CJSONManager(const std::string& fileName, LanguageSource language)
    : m_Impl(std::make_unique<Impl>())
{
    m_Impl->m_LanguageSource = std::move(language);
    m_Impl->InsertFile(fileName);
    m_Impl->NextRevision();
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
CJSONManager::~CJSONManager() = default;

void CJSONManager::SetLanguageSource(LanguageSource language)
{
    m_Impl->m_LanguageSource = std::move(language);
    m_Impl->NextRevision();
}

uint64_t CJSONManager::GetRevision()
{
    // Asking the language first: a change of language moves the revision on.
    m_Impl->LanguageKey();
    return m_Impl->m_Revision;
}

bool CJSONManager::GetString(const std::string& name, std::string& value)
{
    auto it = m_Impl->m_Values.find(name);
    if (it == m_Impl->m_Values.end())
        return false;
    if (it->second.IsObject())
    {
        const std::string* chosen = m_Impl->Choose(it->second);
        if (!chosen)
            return false;
        value = *chosen;
        return true;
    }
    // An array also lands here and answers the word "array" with true, whereas GetValue answers
    // the empty string for it.
    value = it->second.ToText();
    return true;
}

const std::string& CJSONManager::GetValue(const std::string& name)
{
    auto it = m_Impl->m_Values.find(name);
    if (it == m_Impl->m_Values.end())
        return kNoJsonText;
    const std::string* chosen = m_Impl->Choose(it->second);
    return chosen ? *chosen : kNoJsonText;
}

uint32_t CJSONManager::GetArraySize(const std::string& name)
{
    auto it = m_Impl->m_Values.find(name);
    if (it == m_Impl->m_Values.end() || !it->second.IsArray())
        return 0;
    return static_cast<uint32_t>(it->second.GetArray().size());
}

std::string CJSONManager::GetArrayMember(const std::string& name, uint32_t index, const std::string& member)
{
    auto it = m_Impl->m_Values.find(name);
    if (it == m_Impl->m_Values.end() || !it->second.IsArray())
        return std::string();
    const JsonValue::Array& elements = it->second.GetArray();
    if (index >= elements.size() || !elements[index].IsObject())
        return std::string();
    // Flatten stored the names in lower case, so the requested one is lowered to match.
    const JsonValue* found = elements[index].FindMember(Utf8ToLower(member));
    return found ? found->ToText() : std::string();
}

void CJSONManager::InsertJsonData(const std::string& text)
{
    std::string error;
    if (!m_Impl->InsertText(text, error))
        TV_LOG_ERROR(0, "JSONManager: Failed to parse JSON data with error: %s", error.c_str());
    m_Impl->NextRevision();
}
} // namespace Tovra
