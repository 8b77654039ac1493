/*
 * Passes dictionary edits and lookups on to the locale system, and converts between key-text maps
 * and SpreadsheetML workbooks. The system is held weakly, so the edits and lookups lock it first
 * and give an empty or echoing answer once it is gone. Loading opens the file through the
 * environment and parses it as a stream of elements, at most twice, once for each of two worksheet
 * element names. Saving builds the whole workbook as a node tree before writing it. Neither
 * touches the system's dictionary; the caller merges the map.
 */
#include "core/Source/Localization/CLocaleEditor.h"
#include "platform/Source/Platform/StringUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/Source/Localization/CLocaleSystem.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/XMLParser/CXMLSaxReader.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
const char kSpreadsheetNamespace[] = "urn:schemas-microsoft-com:office:spreadsheet";
const char kExcelNamespace[] = "urn:schemas-microsoft-com:office:excel";
const char kDeclarations[] = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n";

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters between "#" and ";" as a code point: "x" and at least two hexadecimal digits, or a decimal
// number.
bool ParseCharacterNumber(const std::string& digits, uint32_t& code)
{
    if (digits.size() >= 3 && (digits[0] == 'x' || digits[0] == 'X'))
    {
        uint32_t value = 0;
        for (size_t i = 1; i < digits.size(); ++i)
        {
            // The limit is tested before the multiplication: 0x0FFFFFFF * 16 + 15 is 0xFFFFFFFF,
            // the largest value that still fits 32 bits.
            if (!IsHexDigit(digits[i]) || value > 0x0FFFFFFF)
                return false;
            const char c = digits[i];
            // Setting bit 0x20 turns "A" to "F" into lower case. "x4F" gives 4, then 4 * 16 + 15 =
            // 79.
            value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        code = value;
        return true;
    }
    if (digits.empty() || digits.size() > 10)
        return false;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    if (errno != 0 || value > 0x7FFFFFFF)
        return false;
    code = static_cast<uint32_t>(value);
    return true;
}

bool ReadCell(CXMLSaxReader& reader, std::string& value)
{
    if (!reader.IsElement(XML_ELEMENT_START, "Cell", true))
        return false;
    if (!reader.IsElement(XML_ELEMENT_START, "Data", true))
        return false;
    if (reader.Current().m_Type == XML_ELEMENT_TEXT)
    {
        value = reader.Current().m_Text ? reader.Current().m_Text : "";
        if (!reader.Next())
            return false;
    }
    else if (reader.IsElement(XML_ELEMENT_END, "Data", true))
        value.clear();
    else
        return false;
    return reader.IsElement(XML_ELEMENT_END, "Cell", true);
}
} // namespace

std::shared_ptr<CLocaleEditor> CLocaleEditor::Create(const std::shared_ptr<CLocaleSystem>& system)
{
    auto editor = std::make_shared<CLocaleEditor>();
    if (!editor->Initialize(editor, system))
        return nullptr;
    return editor;
}

// The weak self reference needs a shared pointer that already exists, so Create makes the editor
// first and passes it in. A missing system fails too, because the environment is taken from it.
bool CLocaleEditor::Initialize(const std::shared_ptr<CLocaleEditor>& self,
                               const std::shared_ptr<CLocaleSystem>& system)
{
    m_Self = self;
    m_System = system;
    if (!self)
    {
        TV_LOG_ERROR(0, "Failed to initialize locale editor. Out of memory.");
        return false;
    }
    if (!system)
    {
        TV_LOG_ERROR(0, "Failed to initialize locale editor. Locale system was not provided.");
        return false;
    }
    m_Environment = system->Environment();
    return true;
}

std::string CLocaleEditor::GetDictionaryFileName()
{
    auto system = m_System.lock();
    return system ? system->GetFirstDictionaryFile() : std::string();
}

void CLocaleEditor::Clear()
{
    if (auto system = m_System.lock())
        system->ClearDictionary();
}

void CLocaleEditor::SetText(const std::string& key, const std::string& text)
{
    if (auto system = m_System.lock())
        system->SetEntryText(key, text);
}

bool CLocaleEditor::GetText(const char* key, std::string& out)
{
    if (auto system = m_System.lock())
        return system->GetText(key, out);
    out = key ? key : "";
    return false;
}

std::string CLocaleEditor::GetText(const char* key)
{
    if (auto system = m_System.lock())
        return system->GetText(key);
    return key ? key : "";
}

bool CLocaleEditor::HasKey(const std::string& key)
{
    auto system = m_System.lock();
    return system && system->HasKey(key);
}

void CLocaleEditor::SetAll(const LocaleTextMap& map)
{
    if (auto system = m_System.lock())
    {
        system->ClearDictionary();
        system->MergeTexts(map);
    }
}

void CLocaleEditor::GetAll(LocaleTextMap& map)
{
    auto system = m_System.lock();
    if (!system)
        return;
    // The character set itself is not used. Asking for it makes the system expand every entry
    // after a change, which is what fills m_ExpandedText; without it, entries not yet looked up
    // would come out empty.
    CCharacterSet characters;
    system->GetUsedCharacters(characters);
    // Keys already in the map that the dictionary lacks are kept. The texts have their references
    // replaced, so passing them to SetAll stores the results instead of the "$(" references.
    for (const auto& [key, entry] : system->Dictionary())
        map[key] = entry.m_ExpandedText;
}

bool CLocaleEditor::LoadDictionaryFromXml(const std::string& fileName, LocaleTextMap& map)
{
    std::shared_ptr<IStreamReader> reader = m_Environment ? m_Environment->OpenFile(fileName) : nullptr;
    if (!reader)
        return false;
    if (ReadSpreadsheet(reader, "Worksheet", map))
        return true;
    // The first pass has already consumed part of the stream, so the second one has to start again
    // from the beginning.
    if (std::shared_ptr<IStream> stream = reader->GetStream())
        stream->Seek(0, 0);
    TV_LOG_ERROR(0, "Invalid Excel format trying OpenOffice.");
    if (ReadSpreadsheet(reader, "ss:Worksheet", map))
        return true;
    TV_LOG_ERROR(0, "Invalid OpenOffice format.");
    return false;
}

bool CLocaleEditor::ReadSpreadsheet(const std::shared_ptr<IStreamReader>& stream, const char* worksheet,
                                    LocaleTextMap& map)
{
    auto parser = std::make_shared<CXMLSaxParser>();
    if (!parser->Open(stream, 0))
        return false;
    CXMLSaxReader reader;
    if (!reader.Start(parser))
        return false;
    if (!reader.IsElement(XML_ELEMENT_START, "Workbook", true))
        return false;
    if (!reader.FindElement(XML_ELEMENT_START, worksheet, true))
        return false;
    if (!reader.FindElement(XML_ELEMENT_START, "Table", true))
        return false;
    // Cleared only once a table is found: an earlier failure leaves the map as it was, a later one
    // leaves it partly filled, so its content counts only when this returns true.
    map.clear();
    for (;;)
    {
        const SXMLSaxElement& current = reader.Current();
        if (current.m_Type == XML_ELEMENT_END && current.m_Name && std::strcmp(current.m_Name, "Table") == 0)
        {
            reader.Next();
            break;
        }
        if (!reader.FindElement(XML_ELEMENT_START, "Row", true))
            return false;
        std::string key;
        std::string text;
        // A row whose two cells cannot both be read adds nothing; the search for the end of the
        // row below lets the loop go on with the next.
        if (ReadCell(reader, key) && ReadCell(reader, text))
        {
            // Spreadsheet programs write "&", "<" and the quotes of a key as references too.
            DecodeXmlEntitiesInPlace(key.data());
            // The decoder works on the character buffer and cannot change the string's size, so
            // the length is taken again from the terminator. Otherwise a shortened key would keep
            // leftover bytes and match no lookup.
            key.resize(std::strlen(key.c_str()));
            std::string decoded;
            DecodeXmlText(text, decoded);
            // The first row wins when a key occurs twice in one file; across files MergeTexts lets
            // the later one win.
            map.emplace(key, decoded);
        }
        if (!reader.FindElement(XML_ELEMENT_END, "Row", true))
            return false;
    }
    if (!reader.FindElement(XML_ELEMENT_END, worksheet, true))
        return false;
    return reader.FindElement(XML_ELEMENT_END, "Workbook", false);
}

// Works in one pass from left to right and does not scan its output again: "&amp;lt;" gives "&" at
// index 0, goes on at 5 and copies "lt;", so the result is "&lt;".
void CLocaleEditor::DecodeXmlText(const std::string& text, std::string& out)
{
    struct SNamed
    {
        const char* m_Name;
        const char* m_Output;
        // Length of the whole reference with its "&" and ";", such as 6 for "&quot;".
        size_t m_Consumed;
    };
    static const SNamed kNamed[] = {
        {"quot", "\"", 6}, {"apos", "'", 6}, {"amp", "&", 5},  {"lt", "<", 4},
        {"gt", ">", 4},    {"nbsp", " ", 6}, {"cr", "\\n", 4},
    };
    out.clear();
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != '&')
        {
            out += text[i++];
            continue;
        }
        bool named = false;
        for (const SNamed& entry : kNamed)
        {
            const size_t length = std::strlen(entry.m_Name);
            if (text.compare(i + 1, length, entry.m_Name) == 0)
            {
                out += entry.m_Output;
                // The ";" is assumed, not tested; a reference cut short by the end of the text ends there.
                i = std::min(text.size(), i + entry.m_Consumed);
                named = true;
                break;
            }
        }
        if (named)
            continue;
        // In "&#x41;" the semicolon is at 5, so the digits are substr(2, 3), "x41", which is 65,
        // "A"; reading goes on at 6. A reference that cannot be parsed loses only its "&", and the
        // rest is copied as plain text.
        if (i + 1 < text.size() && text[i + 1] == '#')
        {
            const size_t semicolon = text.find(';', i + 2);
            if (semicolon == std::string::npos)
            {
                TV_LOG_ERROR(1, "Failed to find closing ';' after encoded value in \"%s\".", text.c_str());
                ++i;
                continue;
            }
            const std::string digits = text.substr(i + 2, semicolon - i - 2);
            uint32_t code = 0;
            if (!ParseCharacterNumber(digits, code))
            {
                TV_LOG_ERROR(1, "Failed to parse \"%s\" as a number.", digits.c_str());
                ++i;
                continue;
            }
            AppendUtf8(out, code);
            i = semicolon + 1;
            continue;
        }
        ++i; // an unknown reference: the "&" is dropped
    }
}

bool CLocaleEditor::SaveDictionaryToXml(const std::string& fileName, const std::string& folder,
                                        const LocaleTextMap& map)
{
    const uint32_t flags = folder.find("dumps/") != std::string::npos ? uint32_t{OutsideRootdirs} : 0;
    std::shared_ptr<IStreamWriter> writer =
        m_Environment ? m_Environment->WriteFile(fileName, folder, flags) : nullptr;
    if (!writer)
        return false;

    auto workbook = CXMLNodeEx::Create();
    workbook->SetName("Workbook");
    // The same namespace is declared twice because elements such as Worksheet are written without
    // a prefix, while attributes such as ss:Name need one to belong to a namespace at all.
    workbook->SetAttribute("xmlns", kSpreadsheetNamespace);
    workbook->SetAttribute("xmlns:ss", kSpreadsheetNamespace);
    workbook->SetAttribute("xmlns:x", kExcelNamespace);
    auto sheet = workbook->AddChild();
    sheet->SetName("Worksheet");
    sheet->SetAttribute("ss:Name", "Arkusz1");
    auto table = sheet->AddChild();
    table->SetName("Table");
    table->SetAttribute("ss:ExpandedColumnCount", "2");
    table->SetAttribute("x:FullColumns", "1");
    table->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"})
    {
        auto column = table->AddChild();
        column->SetName("Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    for (const auto& [key, text] : map)
    {
        auto row = table->AddChild();
        row->SetName("Row");
        // Key first, then text: the order in which ReadSpreadsheet takes the cells of a row.
        for (const std::string* value : {&key, &text})
        {
            auto cell = row->AddChild();
            cell->SetName("Cell");
            auto data = cell->AddChild();
            data->SetName("Data");
            data->SetAttribute("ss:Type", "String");
            // The node writer turns the double quote, "&", "<" and ">" into their references.
            data->SetText(*value);
        }
    }
    // An XML declaration has to be the very first thing in the file, so these lines are written
    // ahead of the node tree, which starts at the Workbook element.
    writer->WriteText(kDeclarations);
    workbook->SaveToStream(writer);
    return true;
}
} // namespace Tovra
