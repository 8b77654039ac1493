#include "core/Source/XMLParser/CXMLNodeEx.h"

#include <cstring>
#include <mutex>

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
// Removed children stay alive here, emptied, until shutdown: callers may still hold plain pointers to them.
std::mutex g_KeptNodesLock;
std::vector<std::shared_ptr<CXMLNodeEx>> g_KeptNodes;

void KeepAlive(const std::shared_ptr<CXMLNodeEx>& node)
{
    std::lock_guard<std::mutex> lock(g_KeptNodesLock);
    g_KeptNodes.push_back(node);
}

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Escapes what would end a quoted value or a text early, or start a reference, so that the reader (which
// decodes exactly these) gives back the same bytes.
void AppendEscaped(std::string& out, const char* text)
{
    for (const char* p = text; *p; ++p)
    {
        switch (*p)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *p;
            break;
        }
    }
}

// A text that is nothing but blanks would be taken for the blanks before a child tag and lost; writing its
// first blank as a character reference keeps it a text.
void AppendEscapedText(std::string& out, const char* text)
{
    const char* p = text;
    while (*p && IsBlank(*p))
        ++p;
    if (*p == 0 && *text != 0)
    {
        out += "&#";
        out += std::to_string(static_cast<unsigned char>(*text));
        out += ';';
        AppendEscaped(out, text + 1);
        return;
    }
    AppendEscaped(out, text);
}

const char* kTabs[] = {
    "\t",           "\t\t",           "\t\t\t",           "\t\t\t\t",           "\t\t\t\t\t",
    "\t\t\t\t\t\t", "\t\t\t\t\t\t\t", "\t\t\t\t\t\t\t\t", "\t\t\t\t\t\t\t\t\t", "\t\t\t\t\t\t\t\t\t\t"};

const char* Indentation(int32_t depth)
{
    return (depth >= 1 && depth <= 10) ? kTabs[depth - 1] : "";
}
} // namespace

std::shared_ptr<CXMLNodeEx> CXMLNodeEx::Create()
{
    return std::make_shared<CXMLNodeEx>();
}

CXMLNodeEx::CXMLNodeEx() = default;

CXMLNodeEx::~CXMLNodeEx()
{
    FreeString(m_Name);
    FreeString(m_Text);
    for (auto& [name, value] : m_Attributes)
    {
        FreeString(name);
        FreeString(value);
    }
}

void CXMLNodeEx::ReleaseKeptNodes()
{
    std::vector<std::shared_ptr<CXMLNodeEx>> kept;
    {
        std::lock_guard<std::mutex> lock(g_KeptNodesLock);
        kept.swap(g_KeptNodes);
    }
}

size_t CXMLNodeEx::KeptNodeCount()
{
    std::lock_guard<std::mutex> lock(g_KeptNodesLock);
    return g_KeptNodes.size();
}

bool CXMLNodeEx::OwnedByParser(const char* text) const
{
    return m_Parser && m_Parser->Buffer().Contains(text);
}

void CXMLNodeEx::FreeString(const char* text) const
{
    if (text && !OwnedByParser(text))
        delete[] text;
}

char* CXMLNodeEx::CopyString(const std::string& text) const
{
    if (text.empty())
        return nullptr;
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void CXMLNodeEx::Clear()
{
    FreeString(m_Name);
    FreeString(m_Text);
    m_Name = nullptr;
    m_Text = nullptr;
    for (auto& [name, value] : m_Attributes)
    {
        FreeString(name);
        FreeString(value);
    }
    m_Attributes.clear();
    for (auto& child : m_Children)
    {
        child->Clear();
        KeepAlive(child);
    }
    m_Children.clear();
    m_Parser.reset();
}

void CXMLNodeEx::Load(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    Clear();
    m_Parser = std::make_shared<CXMLSaxParser>();
    m_Parser->SetDecodeEntities(true);
    {
        TV_PROFILE_SCOPE("LoadXMlFile");
        if (!m_Parser->Open(reader, size))
            return;
    }
    LoadFromParser();
}

void CXMLNodeEx::LoadFromBytes(const void* bytes, uint32_t size, const char* name)
{
    Clear();
    m_Parser = std::make_shared<CXMLSaxParser>();
    m_Parser->SetDecodeEntities(true);
    if (!m_Parser->OpenBytes(bytes, size, name))
        return;
    LoadFromParser();
}

void CXMLNodeEx::LoadFromParser()
{
    TV_PROFILE_SCOPE("DoParseNode");
    std::vector<CXMLNodeEx*> path;
    CXMLNodeEx* current = this;
    bool first = true;
    SXMLSaxElement element;
    while (m_Parser->NextElement(element))
    {
        switch (element.m_Type)
        {
        case XML_ELEMENT_START:
            if (first)
            {
                m_Name = element.m_Name;
                m_Attributes = element.m_Attributes;
                first = false;
            }
            else
            {
                if (path.size() >= static_cast<size_t>(kMaxDepth))
                {
                    TV_LOG_ERROR(1, "Bad XML: elements nested deeper than %i levels in '%s' XML file",
                                 kMaxDepth, m_Parser->Buffer().FileName().c_str());
                    return;
                }
                std::shared_ptr<CXMLNodeEx> child = Create();
                child->m_Parser = m_Parser;
                child->m_Name = element.m_Name;
                child->m_Attributes = element.m_Attributes;
                current->m_Children.push_back(child);
                current = child.get();
            }
            path.push_back(current);
            break;
        case XML_ELEMENT_TEXT:
            current->m_Text = element.m_Text;
            if (path.empty())
                return;
            path.pop_back();
            if (path.empty())
                return;
            current = path.back();
            break;
        case XML_ELEMENT_END:
            if (!path.empty())
                path.pop_back();
            current = path.empty() ? this : path.back();
            break;
        default:
            break;
        }
    }
}

void CXMLNodeEx::SaveToStream(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!writer)
    {
        TV_LOG_ERROR(1, "Empty write stream pointer!");
        return;
    }
    writer->WriteText(SaveToString());
}

std::string CXMLNodeEx::SaveToString()
{
    std::string out;
    WriteNode(out, 0);
    return out;
}

void CXMLNodeEx::WriteNode(std::string& out, int32_t depth)
{
    if (!m_Name)
        return;
    const char* indentation = Indentation(depth);
    out += indentation;
    out += '<';
    out += m_Name;
    if (m_Attributes.empty() && !m_Text && m_Children.empty())
    {
        out += "/>\n";
        return;
    }
    for (const auto& [name, value] : m_Attributes)
    {
        out += ' ';
        out += name;
        out += "=\"";
        if (value)
            AppendEscaped(out, value);
        out += '"';
    }
    if (!m_Text && m_Children.empty())
    {
        out += "/>\n";
        return;
    }
    out += '>';
    if (m_Text)
        AppendEscapedText(out, m_Text);
    if (!m_Children.empty())
    {
        out += '\n';
        for (auto& child : m_Children)
            child->WriteNode(out, depth + 1);
        out += indentation;
    }
    out += "</";
    const char* space = std::strchr(m_Name, ' ');
    out.append(m_Name, space ? static_cast<size_t>(space - m_Name) : std::strlen(m_Name));
    out += ">\n";
}

std::shared_ptr<IXMLNode> CXMLNodeEx::AddChild()
{
    std::shared_ptr<CXMLNodeEx> child = Create();
    m_Children.push_back(child);
    return child;
}

uint32_t CXMLNodeEx::GetChildCount()
{
    return static_cast<uint32_t>(m_Children.size());
}

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(uint32_t index)
{
    if (index >= m_Children.size())
        return nullptr;
    return m_Children[index];
}

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(const char* name, int32_t n)
{
    if (!name || n < 0)
        return nullptr;
    for (auto& child : m_Children)
    {
        if (std::strcmp(child->m_Name ? child->m_Name : "", name) == 0 && n-- == 0)
            return child;
    }
    return nullptr;
}

void CXMLNodeEx::RemoveChild(uint32_t index)
{
    if (index >= m_Children.size())
        return;
    std::shared_ptr<CXMLNodeEx> child = m_Children[index];
    child->Clear();
    KeepAlive(child);
    m_Children.erase(m_Children.begin() + index);
}

void CXMLNodeEx::SetText(const std::string& text)
{
    FreeString(m_Text);
    m_Text = CopyString(text);
}

void CXMLNodeEx::SetName(const std::string& name)
{
    FreeString(m_Name);
    m_Name = CopyString(name);
}

void CXMLNodeEx::SetAttribute(const std::string& name, const std::string& value)
{
    auto it = m_Attributes.find(name.c_str());
    if (it == m_Attributes.end())
    {
        char* copy = new char[name.size() + 1];
        std::memcpy(copy, name.c_str(), name.size() + 1);
        m_Attributes.emplace(copy, CopyString(value));
        return;
    }
    FreeString(it->second);
    it->second = CopyString(value);
}

void CXMLNodeEx::RemoveAttribute(const std::string& name)
{
    auto it = m_Attributes.find(name.c_str());
    if (it == m_Attributes.end())
        return;
    const char* storedName = it->first;
    FreeString(it->second);
    m_Attributes.erase(it);
    FreeString(storedName);
}

const char* CXMLNodeEx::GetText()
{
    return m_Text ? m_Text : "";
}

bool CXMLNodeEx::IsTextEmpty()
{
    return m_Text == nullptr;
}

const char* CXMLNodeEx::GetName()
{
    return m_Name ? m_Name : "";
}

bool CXMLNodeEx::IsName(const std::string& name)
{
    return name == GetName();
}

bool CXMLNodeEx::IsName(const char* name)
{
    return std::strcmp(GetName(), name ? name : "") == 0;
}

const char* CXMLNodeEx::GetAttribute(const std::string& name)
{
    return GetAttribute(name.c_str());
}

const char* CXMLNodeEx::GetAttribute(const char* name)
{
    if (!name)
        return "";
    auto it = m_Attributes.find(name);
    if (it == m_Attributes.end() || !it->second)
        return "";
    return it->second;
}

bool CXMLNodeEx::HasAttribute(const std::string& name)
{
    return HasAttribute(name.c_str());
}

bool CXMLNodeEx::HasAttribute(const char* name)
{
    return name && m_Attributes.find(name) != m_Attributes.end();
}
} // namespace Tovra
