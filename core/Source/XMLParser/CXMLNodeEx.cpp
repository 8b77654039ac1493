#include "core/Source/XMLParser/CXMLNodeEx.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"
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

bool IsXmlBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Escapes what would end a quoted value or a text early, or start a reference, so that the reader (which
// decodes exactly these) gives back the same bytes.
void AppendEscaped(std::string& out, const char* text)
{
    AppendXmlEscaped(out, text, XML_ESCAPE_MARKUP);
}

// A text that is nothing but blanks would be taken for the blanks before a child tag and lost; writing its
// first blank as a character reference keeps it a text.
void AppendEscapedText(std::string& out, const char* text)
{
    const char* p = text;
    while (*p && IsXmlBlankOrControl(*p))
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

// The closing tag names the element up to the first space of its name.
void AppendClosingTag(std::string& out, const char* name)
{
    out += "</";
    const char* space = std::strchr(name, ' ');
    out.append(name, space ? static_cast<size_t>(space - name) : std::strlen(name));
    out += ">\n";
}
} // namespace

// Every node below a root and every attribute array lives here: a document of ten thousand elements costs a
// few dozen allocations instead of several per element.
class CXMLDocument : public std::enable_shared_from_this<CXMLDocument>
{
public:
    using SAttribute = std::pair<const char*, const char*>;

    CXMLDocument() = default;
    CXMLDocument(const CXMLDocument&) = delete;
    CXMLDocument& operator=(const CXMLDocument&) = delete;

    ~CXMLDocument()
    {
        // A loaded document's nodes point only into the parser's buffer and the arena: nothing of theirs
        // needs freeing, and visiting each of them here would bring the whole tree back into the cache.
        if (!m_NodesHoldMemory)
            return;
        for (size_t chunk = 0; chunk < m_NodeChunks.size(); ++chunk)
        {
            const uint32_t capacity = m_NodeChunks[chunk].Capacity();
            const uint32_t used = chunk + 1 == m_NodeChunks.size() ? capacity - m_SlotsLeft : capacity;
            for (uint32_t i = 0; i < used; ++i)
                NodeAt(chunk, i).~CXMLNodeEx();
        }
    }

    CXMLNodeEx* NewNode()
    {
        if (m_SlotsLeft == 0)
        {
            if (m_NodeChunks.empty())
                m_NodeChunks.reserve(kChunksReserved);
            m_NodeChunks.emplace_back(
                GrownChunkSize(m_NodeChunks.size(), kFirstXmlNodeChunk, kXmlNodesPerChunk));
            m_NextSlot = m_NodeChunks.back().Slots();
            m_SlotsLeft = m_NodeChunks.back().Capacity();
        }
        --m_SlotsLeft;
        CXMLNodeEx* node = new ((m_NextSlot++)->m_Bytes) CXMLNodeEx();
        node->m_Document = this;
        return node;
    }

    // A node of this document took a heap string or a document of its own: its destructor has to run.
    void NoteNodeHoldsMemory() { m_NodesHoldMemory = true; }

    // count attributes, each an empty pair.
    SAttribute* NewAttributes(uint32_t count)
    {
        SAttribute* block = AttributeRoom(count);
        std::uninitialized_value_construct_n(block, count);
        return block;
    }

    // A copy of a parsed element's attributes, made in place.
    SAttribute* NewAttributes(const XMLAttributeMap& attributes)
    {
        SAttribute* block = AttributeRoom(static_cast<uint32_t>(attributes.size()));
        std::uninitialized_copy(attributes.begin(), attributes.end(), block);
        return block;
    }

    // A copy of text (with its zero byte) in the document's string room, or null when the room takes no
    // more: a text too long for it, or a document whose given-up strings outweigh the ones in use. A saved
    // object's elements take a name, an attribute and a text each: out of the heap, that was three blocks
    // an element to take, and a walk over every node to give them back.
    char* CopyString(std::string_view text)
    {
        if (text.size() >= kLargestRoomString ||
            m_StringBytesGivenUp > m_StringBytesTaken / 2 + kGivenUpSlack)
            return nullptr;
        const auto size = static_cast<uint32_t>(text.size() + 1);
        if (size > m_StringRoomLeft)
        {
            const uint32_t chunk =
                std::max(GrownChunkSize(m_StringChunks.size(), kFirstStringChunk, kLargestStringChunk), size);
            if (m_StringChunks.empty())
                m_StringChunks.reserve(kChunksReserved);
            m_StringChunks.push_back({std::make_unique_for_overwrite<char[]>(chunk), chunk});
            m_NextString = m_StringChunks.back().m_Bytes.get();
            m_StringRoomLeft = chunk;
        }
        char* copy = m_NextString;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = 0;
        m_NextString += size;
        m_StringRoomLeft -= size;
        m_StringBytesTaken += size;
        return copy;
    }

    // Whether the document holds text: in the parser's buffer, or in the string room, where it stays
    // unused (counted, so that a document edited over and over stops filling its room).
    bool GiveBack(const char* text)
    {
        if (m_Parser && m_Parser->Buffer().Contains(text))
            return true;
        for (const SStringChunk& chunk : m_StringChunks)
        {
            if (text >= chunk.m_Bytes.get() && text < chunk.m_Bytes.get() + chunk.m_Size)
            {
                m_StringBytesGivenUp += std::strlen(text) + 1;
                return true;
            }
        }
        return false;
    }

    // Declared first so that it goes last: nodes free their own strings by asking whether the parser's
    // buffer holds them.
    std::shared_ptr<CXMLSaxParser> m_Parser;
    // The load stopped at the nesting limit.
    bool m_TooDeep = false;

private:
    // The largest chunks. A document's first chunks are smaller and each one twice the last: most files the
    // engine reads (a profile, a dialog, a small scene) hold a few dozen elements, and a full-size chunk for
    // each of them took heap room that the allocations after it could not use while the document lived,
    // so that they went on into fresh pages.
    static constexpr uint32_t kXmlNodesPerChunk = 256;
    static constexpr uint32_t kXmlAttributesPerChunk = 2048;
    static constexpr uint32_t kFirstXmlNodeChunk = 16;
    static constexpr uint32_t kFirstXmlAttributeChunk = 128;
    // The lists of chunks have room for a mid-sized document's from its first chunk on.
    static constexpr size_t kChunksReserved = 8;
    // The string room grows as the node chunks do; a long text (a script, a dialog's lines) takes a block of
    // its own, as it would leave most of a chunk unused.
    static constexpr uint32_t kFirstStringChunk = 512;
    static constexpr uint32_t kLargestStringChunk = 16384;
    static constexpr size_t kLargestRoomString = kLargestStringChunk / 8;
    // Strings given up beyond half of the room taken (and this) go to the heap from then on, where a
    // replaced one is freed: the room never holds more than about twice what is in use.
    static constexpr size_t kGivenUpSlack = 4096;

    // The size of a document's chunk that has made chunks before it.
    static uint32_t GrownChunkSize(size_t chunksBefore, uint32_t first, uint32_t largest)
    {
        uint32_t size = first;
        for (size_t i = 0; i < chunksBefore && size < largest; ++i)
            size *= 2;
        return std::min(size, largest);
    }

    // Room for count attributes, none made in it.
    SAttribute* AttributeRoom(uint32_t count)
    {
        SAttribute* block = nullptr;
        if (count > kXmlAttributesPerChunk / 4)
        {
            block = NewAttributeChunk(count);
        }
        else
        {
            if (count > m_AttributesLeft)
            {
                const uint32_t grown = GrownChunkSize(m_SharedAttributeChunks++, kFirstXmlAttributeChunk,
                                                      kXmlAttributesPerChunk);
                const uint32_t size = std::max(grown, count);
                m_NextAttribute = NewAttributeChunk(size);
                m_AttributesLeft = size;
            }
            block = m_NextAttribute;
            m_NextAttribute += count;
            m_AttributesLeft -= count;
        }
        return block;
    }

    // Room for count attributes, none made yet. Making them all at once wrote the whole chunk (32 KiB) for
    // every document, the larger part of it fresh memory that a small document never used.
    SAttribute* NewAttributeChunk(uint32_t count)
    {
        static_assert(std::is_trivially_destructible_v<SAttribute>,
                      "a chunk is freed without its attributes");
        if (m_AttributeChunks.empty())
            m_AttributeChunks.reserve(kChunksReserved);
        m_AttributeChunks.emplace_back(new unsigned char[sizeof(SAttribute) * count]);
        return reinterpret_cast<SAttribute*>(m_AttributeChunks.back().get());
    }

    std::vector<std::unique_ptr<unsigned char[]>> m_AttributeChunks;
    SAttribute* m_NextAttribute = nullptr;
    uint32_t m_AttributesLeft = 0;
    size_t m_SharedAttributeChunks = 0;
    // A cache line's alignment, so that the fields a walk reads share one line.
    struct SNodeSlot
    {
        alignas(64) unsigned char m_Bytes[sizeof(CXMLNodeEx)];
    };

    // A plain block with the slots aligned inside it. An over-aligned new asks malloc to align, and a block of
    // the same size given back by the document before can never meet that request (it needs room to move
    // the start): each document took fresh memory from the top of the heap, every page of it touched for
    // the first time, where it now takes the block the last one gave back.
    class CNodeChunk
    {
    public:
        explicit CNodeChunk(uint32_t capacity)
            : m_Storage(new unsigned char[sizeof(SNodeSlot) * capacity + alignof(SNodeSlot) - 1]),
              m_Capacity(capacity)
        {
        }
        uint32_t Capacity() const { return m_Capacity; }
        SNodeSlot* Slots() const
        {
            const uintptr_t at = reinterpret_cast<uintptr_t>(m_Storage.get());
            const uintptr_t aligned = (at + alignof(SNodeSlot) - 1) & ~uintptr_t{alignof(SNodeSlot) - 1};
            return reinterpret_cast<SNodeSlot*>(m_Storage.get() + (aligned - at));
        }

    private:
        std::unique_ptr<unsigned char[]> m_Storage;
        uint32_t m_Capacity;
    };

    CXMLNodeEx& NodeAt(size_t chunk, uint32_t index)
    {
        return *std::launder(reinterpret_cast<CXMLNodeEx*>(m_NodeChunks[chunk].Slots()[index].m_Bytes));
    }

    struct SStringChunk
    {
        std::unique_ptr<char[]> m_Bytes;
        uint32_t m_Size;
    };
    std::vector<SStringChunk> m_StringChunks;
    char* m_NextString = nullptr;
    uint32_t m_StringRoomLeft = 0;
    size_t m_StringBytesTaken = 0;
    size_t m_StringBytesGivenUp = 0;

    std::vector<CNodeChunk> m_NodeChunks;
    // The last chunk's first free slot and how many it has left.
    SNodeSlot* m_NextSlot = nullptr;
    uint32_t m_SlotsLeft = 0;
    bool m_NodesHoldMemory = false;
};

std::shared_ptr<CXMLNodeEx> CXMLNodeEx::Create()
{
    return std::make_shared<CXMLNodeEx>();
}

CXMLNodeEx::CXMLNodeEx() = default;

CXMLNodeEx::~CXMLNodeEx()
{
    // Children belong to the document, which destroys them itself.
    FreeString(m_Name);
    FreeString(m_Text);
    FreeAttributes();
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

CXMLDocument& CXMLNodeEx::Document()
{
    if (m_Document == nullptr)
        StartDocument();
    return *m_Document;
}

void CXMLNodeEx::NoteHeldMemory() const
{
    if (m_Document != nullptr)
        m_Document->NoteNodeHoldsMemory();
}

void CXMLNodeEx::StartDocument()
{
    // A node of another document's arena now owns this one.
    NoteHeldMemory();
    m_OwnedDocument = std::make_shared<CXMLDocument>();
    m_Document = m_OwnedDocument.get();
    // The old arrays lay in the old document.
    m_Attributes = nullptr;
    m_AttributeCount = 0;
    m_AttributeCapacity = 0;
}

std::shared_ptr<CXMLNodeEx> CXMLNodeEx::Share(CXMLNodeEx* node)
{
    return std::shared_ptr<CXMLNodeEx>(m_Document->shared_from_this(), node);
}

void CXMLNodeEx::FreeString(const char* text) const
{
    if (text && !(m_Document && m_Document->GiveBack(text)))
        delete[] text;
}

char* CXMLNodeEx::CopyString(std::string_view text, bool keepEmpty) const
{
    if (text.empty() && !keepEmpty)
        return nullptr;
    // A root without a document yet takes none for a name or a text alone.
    if (m_Document != nullptr)
    {
        if (char* copy = m_Document->CopyString(text))
            return copy;
    }
    NoteHeldMemory();
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

void CXMLNodeEx::FreeAttributes()
{
    for (uint32_t i = 0; i < m_AttributeCount; ++i)
    {
        FreeString(m_Attributes[i].first);
        FreeString(m_Attributes[i].second);
    }
    m_AttributeCount = 0;
}

CXMLNodeEx::SAttribute* CXMLNodeEx::FindAttribute(const char* name) const
{
    // Elements have a handful of attributes: walked in their order up to the name's place, halved only when
    // there are many.
    constexpr uint32_t kScannedAttributes = 8;
    SAttribute* end = m_Attributes + m_AttributeCount;
    SAttribute* at = m_Attributes;
    if (m_AttributeCount > kScannedAttributes)
        at = std::lower_bound(m_Attributes, end, name,
                              [](const SAttribute& attribute, const char* key)
                              { return CompareXmlNames(attribute.first, key) < 0; });
    for (; at != end; ++at)
    {
        const int order = CompareXmlNames(at->first, name);
        if (order >= 0)
            return order == 0 ? at : nullptr;
    }
    return nullptr;
}

void CXMLNodeEx::AppendChild(CXMLNodeEx* child)
{
    if (m_LastChild != nullptr)
        m_LastChild->m_NextSibling = child;
    else
        m_FirstChild = child;
    m_LastChild = child;
    ++m_ChildCount;
}

CXMLNodeEx* CXMLNodeEx::ChildAt(uint32_t index)
{
    if (index >= m_ChildCount)
        return nullptr;
    CXMLNodeEx* node = m_FirstChild;
    uint32_t at = 0;
    if (m_CursorNode != nullptr && m_CursorIndex <= index)
    {
        node = m_CursorNode;
        at = m_CursorIndex;
    }
    for (; at < index; ++at)
        node = node->m_NextSibling;
    m_CursorNode = node;
    m_CursorIndex = index;
    return node;
}

void CXMLNodeEx::Clear()
{
    FreeString(m_Name);
    FreeString(m_Text);
    TakeName(nullptr);
    m_Text = nullptr;
    FreeAttributes();
    for (CXMLNodeEx* child = m_FirstChild; child != nullptr;)
    {
        CXMLNodeEx* next = child->m_NextSibling;
        child->Clear();
        child->m_NextSibling = nullptr;
        KeepAlive(Share(child));
        child = next;
    }
    m_FirstChild = nullptr;
    m_LastChild = nullptr;
    m_ChildCount = 0;
    m_CursorNode = nullptr;
}

void CXMLNodeEx::Load(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    Clear();
    StartDocument();
    m_Document->m_Parser = std::make_shared<CXMLSaxParser>();
    m_Document->m_Parser->SetDecodeEntities(true);
    {
        TV_PROFILE_SCOPE("LoadXMlFile");
        if (!m_Document->m_Parser->Open(reader, size))
            return;
    }
    LoadFromParser();
}

bool CXMLNodeEx::HasLoadError() const
{
    return m_Document != nullptr && m_Document->m_Parser &&
           (m_Document->m_Parser->HasError() || m_Document->m_TooDeep);
}

void CXMLNodeEx::LoadFromBytes(const void* bytes, uint32_t size, const char* name)
{
    Clear();
    StartDocument();
    m_Document->m_Parser = std::make_shared<CXMLSaxParser>();
    m_Document->m_Parser->SetDecodeEntities(true);
    if (!m_Document->m_Parser->OpenBytes(bytes, size, name))
        return;
    LoadFromParser();
}

void CXMLNodeEx::LoadFromParser()
{
    TV_PROFILE_SCOPE("DoParseNode");
    CXMLDocument& document = *m_Document;
    CXMLSaxParser& parser = *document.m_Parser;
    auto takeAttributes = [&document](CXMLNodeEx& node, const XMLAttributeMap& attributes)
    {
        if (attributes.empty())
            return;
        node.m_Attributes = document.NewAttributes(attributes);
        node.m_AttributeCount = static_cast<uint32_t>(attributes.size());
        node.m_AttributeCapacity = node.m_AttributeCount;
    };
    // The buffer ends in a zero byte at End(): a name starting at least seven bytes before it is followed by
    // enough of the input to read its key in one load.
    const char* bufferEnd = parser.Buffer().End();
    auto eightReadable = [bufferEnd](const char* name) { return bufferEnd - name >= 7; };
    std::vector<CXMLNodeEx*> path;
    CXMLNodeEx* current = this;
    bool first = true;
    SXMLSaxElement element;
    while (parser.NextElement(element))
    {
        switch (element.m_Type)
        {
        case XML_ELEMENT_START:
            if (first)
            {
                TakeName(element.m_Name, element.m_NameLength, eightReadable(element.m_Name));
                takeAttributes(*this, element.m_Attributes);
                first = false;
            }
            else
            {
                if (path.size() >= static_cast<size_t>(kMaxDepth))
                {
                    TV_LOG_ERROR(1, "Bad XML: elements nested deeper than %i levels in '%s' XML file",
                                 kMaxDepth, parser.Buffer().FileName().c_str());
                    document.m_TooDeep = true;
                    return;
                }
                CXMLNodeEx* child = document.NewNode();
                child->TakeName(element.m_Name, element.m_NameLength, eightReadable(element.m_Name));
                takeAttributes(*child, element.m_Attributes);
                current->AppendChild(child);
                current = child;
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

void CXMLNodeEx::WriteTextElement(std::string& out, int32_t depth, const char* name, const char* text)
{
    out += Indentation(depth);
    out += '<';
    out += name;
    if (!text)
    {
        out += "/>\n";
        return;
    }
    out += '>';
    AppendEscapedText(out, text);
    AppendClosingTag(out, name);
}

void CXMLNodeEx::WriteNode(std::string& out, int32_t depth)
{
    if (!m_Name)
        return;
    if (m_AttributeCount == 0 && m_ChildCount == 0)
    {
        WriteTextElement(out, depth, m_Name, m_Text);
        return;
    }
    const char* indentation = Indentation(depth);
    out += indentation;
    out += '<';
    out += m_Name;
    for (uint32_t i = 0; i < m_AttributeCount; ++i)
    {
        const auto& [name, value] = m_Attributes[i];
        out += ' ';
        out += name;
        out += "=\"";
        if (value)
            AppendEscaped(out, value);
        out += '"';
    }
    if (!m_Text && m_ChildCount == 0)
    {
        out += "/>\n";
        return;
    }
    out += '>';
    if (m_Text)
        AppendEscapedText(out, m_Text);
    if (m_ChildCount != 0)
    {
        out += '\n';
        for (CXMLNodeEx* child = m_FirstChild; child != nullptr; child = child->m_NextSibling)
            child->WriteNode(out, depth + 1);
        out += indentation;
    }
    AppendClosingTag(out, m_Name);
}

std::shared_ptr<IXMLNode> CXMLNodeEx::AddChild()
{
    CXMLNodeEx* child = Document().NewNode();
    AppendChild(child);
    return Share(child);
}

uint32_t CXMLNodeEx::GetChildCount()
{
    return m_ChildCount;
}

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(uint32_t index)
{
    CXMLNodeEx* child = ChildAt(index);
    if (!child)
        return nullptr;
    return Share(child);
}

IXMLNode* CXMLNodeEx::GetChildPointer(uint32_t index)
{
    return ChildAt(index);
}

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(const char* name, int32_t n)
{
    if (!name || n < 0)
        return nullptr;
    for (CXMLNodeEx* child = m_FirstChild; child != nullptr; child = child->m_NextSibling)
    {
        if (std::strcmp(child->m_Name ? child->m_Name : "", name) == 0 && n-- == 0)
            return Share(child);
    }
    return nullptr;
}

CXMLNodeEx* CXMLNodeEx::UnlinkChild(uint32_t index)
{
    if (index >= m_ChildCount)
        return nullptr;
    CXMLNodeEx* previous = index > 0 ? ChildAt(index - 1) : nullptr;
    CXMLNodeEx* child = previous ? previous->m_NextSibling : m_FirstChild;
    if (previous)
        previous->m_NextSibling = child->m_NextSibling;
    else
        m_FirstChild = child->m_NextSibling;
    if (m_LastChild == child)
        m_LastChild = previous;
    child->m_NextSibling = nullptr;
    --m_ChildCount;
    m_CursorNode = nullptr;
    return child;
}

void CXMLNodeEx::RemoveChild(uint32_t index)
{
    CXMLNodeEx* child = UnlinkChild(index);
    if (child == nullptr)
        return;
    // A caller may still hold a plain pointer to the child: it stays a valid, empty node until shutdown.
    child->Clear();
    KeepAlive(Share(child));
}

void CXMLNodeEx::DiscardChild(uint32_t index)
{
    // A child with children of its own is removed the careful way: pointers into its subtree may be about.
    if (index < m_ChildCount && ChildAt(index)->m_FirstChild != nullptr)
    {
        RemoveChild(index);
        return;
    }
    // Kept alive, it would keep the whole document: every node lives in the document's blocks.
    if (CXMLNodeEx* child = UnlinkChild(index))
        child->Clear();
}

void CXMLNodeEx::SetText(const std::string& text)
{
    FreeString(m_Text);
    m_Text = CopyString(text);
}

void CXMLNodeEx::SetName(const std::string& name)
{
    FreeString(m_Name);
    const char* copy = CopyString(name);
    TakeName(copy, copy ? static_cast<uint32_t>(name.size()) : 0, false);
}

void CXMLNodeEx::SetAttribute(const std::string& name, const std::string& value)
{
    if (SAttribute* found = FindAttribute(name.c_str()))
    {
        FreeString(found->second);
        found->second = CopyString(value);
        return;
    }
    if (m_AttributeCount == m_AttributeCapacity)
    {
        // The old array stays in the arena unused; growth doubles, so little is left behind.
        const uint32_t capacity = std::max<uint32_t>(4, m_AttributeCapacity * 2);
        SAttribute* bigger = Document().NewAttributes(capacity);
        std::copy(m_Attributes, m_Attributes + m_AttributeCount, bigger);
        m_Attributes = bigger;
        m_AttributeCapacity = capacity;
    }
    SAttribute* end = m_Attributes + m_AttributeCount;
    SAttribute* at = std::lower_bound(m_Attributes, end, name.c_str(),
                                      [](const SAttribute& attribute, const char* key)
                                      { return CompareXmlNames(attribute.first, key) < 0; });
    std::move_backward(at, end, end + 1);
    char* copy = CopyString(name, true);
    *at = SAttribute(copy, CopyString(value));
    ++m_AttributeCount;
}

void CXMLNodeEx::RemoveAttribute(const std::string& name)
{
    SAttribute* found = FindAttribute(name.c_str());
    if (!found)
        return;
    FreeString(found->second);
    FreeString(found->first);
    std::move(found + 1, m_Attributes + m_AttributeCount, found);
    --m_AttributeCount;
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

namespace
{
// The key of a name: its first eight bytes, zero past its end, and its length. Eight bytes may be read from
// a shorter name when they all lie in its buffer (a parsed name, followed by the rest of the input).
uint64_t XmlNameHead(const char* name, size_t length, bool eightReadable)
{
    uint64_t head = 0;
    // Eight bytes in one load; a shorter name byte by byte, without the library call of a variable copy.
    if (length >= sizeof head)
    {
        std::memcpy(&head, name, sizeof head);
        return head;
    }
    if (std::endian::native == std::endian::little && eightReadable)
    {
        std::memcpy(&head, name, sizeof head);
        return head & ((uint64_t{1} << (8 * length)) - 1);
    }
    auto* bytes = reinterpret_cast<unsigned char*>(&head);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(name[i]);
    return head;
}
} // namespace

void CXMLNodeEx::TakeName(const char* name)
{
    // The length's 32 bits hold any name: the parser reads at most 512 MiB.
    TakeName(name, name ? static_cast<uint32_t>(std::strlen(name)) : 0, false);
}

void CXMLNodeEx::TakeName(const char* name, uint32_t length, bool eightReadable)
{
    m_Name = name;
    m_NameLength = length;
    m_NameHead = name ? XmlNameHead(name, length, eightReadable) : 0;
}

bool CXMLNodeEx::IsName(const char* name)
{
    // Compared byte by byte against the key, which holds the name's end within its first eight bytes: a
    // loader asks this of every element it passes, and most answers are no at the first byte.
    const char* wanted = name ? name : "";
    const auto* head = reinterpret_cast<const unsigned char*>(&m_NameHead);
    for (size_t i = 0; i < sizeof m_NameHead; ++i)
    {
        const auto byte = static_cast<unsigned char>(wanted[i]);
        if (byte != head[i])
            return false;
        if (byte == 0)
            return true;
    }
    // Both names are eight bytes or longer: the length tells an eight-byte one ("PROPERTY") without reading
    // the name's bytes in the parser's buffer, the rest the longer ones.
    if (wanted[8] == 0)
        return m_NameLength == 8;
    return CompareXmlNames(GetName() + 8, wanted + 8) == 0;
}

const char* CXMLNodeEx::GetAttribute(const std::string& name)
{
    return GetAttribute(name.c_str());
}

const char* CXMLNodeEx::GetAttribute(const char* name)
{
    const SAttribute* found = name ? FindAttribute(name) : nullptr;
    return found && found->second ? found->second : "";
}

bool CXMLNodeEx::HasAttribute(const std::string& name)
{
    return HasAttribute(name.c_str());
}

bool CXMLNodeEx::HasAttribute(const char* name)
{
    return name && FindAttribute(name) != nullptr;
}

void CXMLNodeEx::GetAttributes(const char* const* names, const char** values, uint32_t count)
{
    // Both lists are in name order: each of the element's attributes is passed once.
    const SAttribute* at = m_Attributes;
    const SAttribute* end = m_Attributes + m_AttributeCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = nullptr;
        for (; at != end; ++at)
        {
            const int order = CompareXmlNames(at->first, names[i]);
            if (order < 0)
                continue;
            if (order == 0)
            {
                values[i] = at->second ? at->second : "";
                ++at;
            }
            break;
        }
    }
}
} // namespace Tovra
