#include "core/Source/XMLParser/CXMLSaxParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
bool IsBlank(int32_t c)
{
    return c >= 0 && c <= 32;
}

// Appends the UTF-8 form of a code point at out; returns the bytes written.
size_t EncodeUtf8(uint32_t code, char* out)
{
    if (code < 0x80)
    {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800)
    {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000)
    {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Reads "#N;" or "#xH;" right after an "&"; returns the reference's length from the "&" including ";", or 0.
size_t ParseNumericReference(const char* amp, uint32_t& code)
{
    const char* p = amp + 2;
    bool hex = false;
    if (*p == 'x' || *p == 'X')
    {
        hex = true;
        ++p;
    }
    uint32_t value = 0;
    const char* digits = p;
    for (; *p && *p != ';'; ++p)
    {
        uint32_t digit;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<uint32_t>(*p - '0');
        else if (hex && *p >= 'a' && *p <= 'f')
            digit = static_cast<uint32_t>(*p - 'a' + 10);
        else if (hex && *p >= 'A' && *p <= 'F')
            digit = static_cast<uint32_t>(*p - 'A' + 10);
        else
            return 0;
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0x10FFFF || p - digits > 8)
            return 0;
    }
    if (*p != ';' || p == digits || value == 0)
        return 0;
    code = value;
    return static_cast<size_t>(p - amp) + 1;
}
} // namespace

namespace
{
// Decodes from the text's first "&" on: every byte before it stays where it is.
void DecodeFromFirstReference(char* text)
{
    struct SNamed
    {
        const char* m_Reference;
        size_t m_Length;
        char m_Character;
    };
    static const SNamed kNamed[] = {
        {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
    };
    char* out = text;
    const char* in = text;
    while (*in)
    {
        if (*in != '&')
        {
            *out++ = *in++;
            continue;
        }
        size_t consumed = 0;
        for (const SNamed& named : kNamed)
        {
            if (std::strncmp(in, named.m_Reference, named.m_Length) == 0)
            {
                *out++ = named.m_Character;
                consumed = named.m_Length;
                break;
            }
        }
        uint32_t code = 0;
        if (!consumed && in[1] == '#' && (consumed = ParseNumericReference(in, code)) != 0)
            out += EncodeUtf8(code, out); // never longer than the shortest reference of the same value
        if (!consumed)
        {
            *out++ = *in++;
            continue;
        }
        in += consumed;
    }
    *out = 0;
}
} // namespace

void DecodeXmlEntitiesInPlace(char* text)
{
    text = text != nullptr ? std::strchr(text, '&') : nullptr;
    if (text)
        DecodeFromFirstReference(text);
}

CXMLAttributeList::const_iterator CXMLAttributeList::find(const char* name) const
{
    const auto at = std::lower_bound(begin(), end(), name,
                                     [](const value_type& item, const char* key)
                                     { return CompareXmlNames(item.first, key) < 0; });
    return at != end() && CompareXmlNames(at->first, name) == 0 ? at : end();
}

bool CXMLAttributeList::InsertInOrder(const char* name, const char* value)
{
    // Elements have a handful of attributes: the place is found from the back.
    size_t at = m_Items.size();
    while (at > 0)
    {
        const int order = CompareXmlNames(m_Items[at - 1].first, name);
        if (order == 0)
            return false;
        if (order < 0)
            break;
        --at;
    }
    m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at), value_type(name, value));
    return true;
}

void SXMLSaxElement::Reset()
{
    m_Name = nullptr;
    m_NameLength = 0;
    m_Text = nullptr;
    m_Attributes.clear();
    m_Type = XML_ELEMENT_NONE;
}

// ---- HelperFileBuffer
// ---------------------------------------------------------------------------------------------

namespace
{
// What ends the pieces the parser cuts out byte by byte. The zero byte is of every class: the one past the
// input stops every scan there.
enum EXmlByteClass : uint8_t
{
    XML_BYTE_BLANK = 1,
    // A blank, ">", "/", or "<" (which no name may hold).
    XML_BYTE_ENDS_TAG_NAME = 2,
    // A blank or "=".
    XML_BYTE_ENDS_PARAMETER_NAME = 4,
};

constexpr std::array<uint8_t, 256> kXmlByteClasses = []
{
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c <= 32; ++c)
        classes[c] = XML_BYTE_BLANK | XML_BYTE_ENDS_TAG_NAME | XML_BYTE_ENDS_PARAMETER_NAME;
    classes['>'] = classes['/'] = classes['<'] = XML_BYTE_ENDS_TAG_NAME;
    classes['='] = XML_BYTE_ENDS_PARAMETER_NAME;
    classes[0] = 0xFF;
    return classes;
}();
} // namespace

int32_t HelperFileBuffer::ReadThroughClass(uint8_t stop)
{
    const auto* at = reinterpret_cast<const unsigned char*>(m_Cursor);
    while ((kXmlByteClasses[*at] & stop) == 0)
        ++at;
    m_Cursor = const_cast<char*>(reinterpret_cast<const char*>(at));
    if (m_Cursor >= m_End)
    {
        m_Cursor = m_End;
        return -1;
    }
    ++m_Cursor;
    return *at;
}

int32_t HelperFileBuffer::ReadThroughBlanks()
{
    char* at = m_Cursor;
    while (at < m_End && static_cast<unsigned char>(*at) <= 32)
        ++at;
    if (at >= m_End)
    {
        m_Cursor = m_End;
        return -1;
    }
    m_Cursor = at + 1;
    return static_cast<unsigned char>(*at);
}

namespace
{
// The last closed buffer, kept for the next file: a map loaded again and again would otherwise have a fresh
// buffer of its size paged in by the system each time, and given back at its end. Only one, and none past
// the size of a large map. Never destroyed, so buffers closed during static destruction still find it.
constexpr size_t kKeptBufferLimit = 64u * 1024u * 1024u;

struct SKeptBuffer
{
    std::mutex m_Lock;
    std::unique_ptr<char[]> m_Bytes;
    size_t m_Capacity = 0;
};

SKeptBuffer& KeptBuffer()
{
    static SKeptBuffer* s_Kept = new SKeptBuffer();
    return *s_Kept;
}
} // namespace

bool HelperFileBuffer::Allocate(uint32_t size)
{
    // No data file comes near this; a larger size is a damaged stream's claim, not something to allocate.
    constexpr uint32_t kMaxInputSize = 512u * 1024u * 1024u;
    m_Buffer.reset();
    m_Capacity = 0;
    if (size <= kMaxInputSize)
    {
        SKeptBuffer& kept = KeptBuffer();
        {
            const std::lock_guard<std::mutex> lock(kept.m_Lock);
            // A much smaller file leaves it for the next large one.
            if (kept.m_Capacity > size && kept.m_Capacity / 2 <= static_cast<size_t>(size) + 65536)
            {
                m_Buffer = std::move(kept.m_Bytes);
                m_Capacity = std::exchange(kept.m_Capacity, 0);
            }
        }
        if (!m_Buffer)
        {
            m_Buffer.reset(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
            m_Capacity = m_Buffer ? static_cast<size_t>(size) + 1 : 0;
        }
    }
    if (!m_Buffer)
    {
        TV_LOG_ERROR(1, "Can't allocate %i bytes, fail", static_cast<int32_t>(size));
        Close();
        return false;
    }
    m_Begin = m_Buffer.get();
    m_Begin[size] = 0;
    m_End = m_Begin + size;
    m_Cursor = m_Begin;
    return true;
}

bool HelperFileBuffer::OpenFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    Close();
    if (!reader)
        return false;
    std::shared_ptr<IStream> stream = reader->GetStream();
    if (!stream)
        return false;
    if (size == 0)
    {
        const uint32_t total = stream->GetSize();
        const uint32_t position = stream->Tell();
        size = total > position ? total - position : 0;
        if (size == 0)
            return false;
    }
    if (!Allocate(size))
        return false;
    const uint32_t read = stream->Read(m_Begin, size);
    if (read != size)
    {
        TV_LOG_ERROR(1, "Size of read buffer not match. Stream read %i bytes, should be %i",
                     static_cast<int32_t>(read), static_cast<int32_t>(size));
        Close();
    }
    const char* name = stream->GetName();
    m_FileName = name ? name : "";
    return read == size;
}

bool HelperFileBuffer::OpenBytes(const void* bytes, uint32_t size, const char* name)
{
    Close();
    if (!bytes || size == 0)
        return false;
    if (!Allocate(size))
        return false;
    std::memcpy(m_Begin, bytes, size);
    m_FileName = name ? name : "";
    return true;
}

void HelperFileBuffer::Close()
{
    if (m_Buffer && m_Capacity <= kKeptBufferLimit)
    {
        // The larger of two buffers is kept: the next file is most likely the same map again.
        SKeptBuffer& kept = KeptBuffer();
        const std::lock_guard<std::mutex> lock(kept.m_Lock);
        if (m_Capacity > kept.m_Capacity)
        {
            std::swap(kept.m_Bytes, m_Buffer);
            std::swap(kept.m_Capacity, m_Capacity);
        }
    }
    m_Buffer.reset();
    m_Capacity = 0;
    m_FileName.clear();
    m_Begin = m_End = m_Cursor = nullptr;
}

int32_t HelperFileBuffer::ReadThroughNotingReference(char delimiter, char*& reference)
{
    reference = nullptr;
    char* at = m_Cursor;
#if defined(__SSE2__)
    // Values and texts are short: sixteen bytes at a time for both bytes at once, then byte by byte over
    // the last few, which a whole block would read past.
    const __m128i wanted = _mm_set1_epi8(delimiter);
    const __m128i ampersand = _mm_set1_epi8('&');
    while (m_End - at >= 16)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, wanted), _mm_cmpeq_epi8(block, ampersand)));
        if (hits != 0)
        {
            at += __builtin_ctz(static_cast<unsigned>(hits));
            break;
        }
        at += 16;
    }
#endif
    while (at < m_End && *at != delimiter && *at != '&')
        ++at;
    if (at == m_End)
    {
        m_Cursor = m_End;
        return -1;
    }
    m_Cursor = at;
    if (*at == delimiter)
    {
        ++m_Cursor;
        return static_cast<unsigned char>(delimiter);
    }
    reference = at;
    return ReadThrough(delimiter);
}

void HelperFileBuffer::CutHere(bool foundDelimiter)
{
    if (m_Begin == m_End)
        return;
    if (foundDelimiter)
        m_Cursor[-1] = 0;
    else
        m_End[-1] = 0;
}

// ---- CXMLSaxParser
// ------------------------------------------------------------------------------------------------

bool CXMLSaxParser::Open(const std::shared_ptr<IStreamReader>& reader, uint32_t size)
{
    if (!m_Buffer.OpenFile(reader, size))
    {
        m_Error = true;
        return false;
    }
    m_Error = false;
    m_State = STATE_TAG;
    m_LastStartName = nullptr;
    return true;
}

bool CXMLSaxParser::OpenBytes(const void* bytes, uint32_t size, const char* name)
{
    if (!m_Buffer.OpenBytes(bytes, size, name))
    {
        m_Error = true;
        return false;
    }
    m_Error = false;
    m_State = STATE_TAG;
    m_LastStartName = nullptr;
    return true;
}

int32_t CXMLSaxParser::LineAtCursor() const
{
    // An error is reported from wherever the parse stopped, and the line is counted over every byte before
    // it: the library's count is the one the compiler turns into whole-register compares.
    const char* const begin = m_Buffer.Begin();
    const char* const cursor = m_Buffer.Cursor();
    if (begin == nullptr || cursor <= begin)
        return 1;
    return 1 + static_cast<int32_t>(std::count(begin, cursor, '\n'));
}

bool CXMLSaxParser::NextElement(SXMLSaxElement& element)
{
    element.Reset();
    if (!m_Buffer.Begin())
        return false;
    bool result = false;
    switch (m_State)
    {
    case STATE_TAG:
        result = ParseTagStart(element);
        break;
    case STATE_SELF_CLOSING_END:
        result = ParseTagEnd(element);
        break;
    case STATE_CONTENT:
        result = ParseContent(element);
        break;
    default:
        break;
    }
    if (m_Error)
    {
        TV_LOG_ERROR(1, "Error in '%s' XML file around the '%s' element at %i line",
                     m_Buffer.FileName().c_str(), element.m_Name ? element.m_Name : "", LineAtCursor());
    }
    return result;
}

bool CXMLSaxParser::FailTruncated(const SXMLSaxElement& element)
{
    TV_LOG_ERROR(1, "Bad XML: unexpected end of file inside the '%s' tag",
                 element.m_Name ? element.m_Name : "");
    m_Error = true;
    return false;
}

bool CXMLSaxParser::FailBadName(const char* name)
{
    TV_LOG_ERROR(1, "Bad XML: '%s' is not a valid element name", name);
    m_Error = true;
    return false;
}

bool CXMLSaxParser::ParseTagStart(SXMLSaxElement& element)
{
    for (;;)
    {
        int32_t c = m_Buffer.ReadThrough('<');
        if (c == -1)
            return false;

        const int32_t kind = m_Buffer.ReadByte();
        if (kind == -1)
            return FailTruncated(element);
        if (kind == '?')
        {
            c = m_Buffer.ReadThrough('>');
            if (c == -1)
                return false;
            continue;
        }
        if (kind == '!')
        {
            c = m_Buffer.ReadByte();
            if (c == '[')
            {
                do
                {
                    c = m_Buffer.ReadByte();
                } while (c != -1 && c != '>');
                if (c == -1)
                {
                    TV_LOG_ERROR(1, "Bad XML: couldn't find end of DATA section");
                    m_Error = true;
                    return false;
                }
                continue;
            }
            static const char kCommentEnd[] = "-->";
            int32_t matched = 0;
            while (c != -1 && matched < 3)
            {
                c = m_Buffer.ReadByte();
                if (c == -1)
                    break;
                matched = (c == kCommentEnd[matched]) ? matched + 1 : 0;
            }
            if (matched < 3)
            {
                TV_LOG_ERROR(1, "Bad XML: couldn't find end of comment section");
                m_Error = true;
                return false;
            }
            continue;
        }
        if (kind == '/')
            return ParseTagEnd(element);
        if (kind == '>' || IsBlank(kind))
            return FailBadName("");

        element.m_Type = XML_ELEMENT_START;
        char* name = m_Buffer.Cursor() - 1;
        element.m_Name = name;
        // A name the writer could not write back unchanged ("<" would open a new tag, and an empty name,
        // refused above, a broken one) is refused rather than turned into a tree that reads back differently;
        // the line names it whole.
        bool opensTag = kind == '<';
        for (;;)
        {
            c = m_Buffer.ReadThroughClass(XML_BYTE_ENDS_TAG_NAME);
            if (c != '<')
                break;
            opensTag = true;
        }
        m_Buffer.CutHere(c != -1);
        if (c == -1)
            return FailTruncated(element);
        if (opensTag)
            return FailBadName(name);
        element.m_NameLength = static_cast<uint32_t>(m_Buffer.Cursor() - 1 - name);
        if (c == '>')
        {
            m_State = STATE_CONTENT;
            return true;
        }
        if (c == '/')
        {
            m_LastStartName = name;
            m_State = STATE_SELF_CLOSING_END;
            return true;
        }
        for (;;)
        {
            c = m_Buffer.ReadThroughBlanks();
            if (c == -1)
                return FailTruncated(element);
            if (c == '>')
            {
                m_State = STATE_CONTENT;
                return true;
            }
            if (c == '/')
            {
                m_LastStartName = name;
                m_State = STATE_SELF_CLOSING_END;
                return true;
            }
            m_Buffer.StepBack();
            if (!ParseParameter(element))
            {
                m_Error = true;
                return false;
            }
        }
    }
}

bool CXMLSaxParser::ParseParameter(SXMLSaxElement& element)
{
    char* name = m_Buffer.Cursor();
    int32_t c = m_Buffer.ReadThroughClass(XML_BYTE_ENDS_PARAMETER_NAME);
    m_Buffer.CutHere(c != -1);
    if (c != '=')
    {
        c = m_Buffer.ReadThroughBlanks();
        if (c != '=')
        {
            TV_LOG_ERROR(1, "Bad XML: parameter '%s' doesn't have '=' after it's name", name);
            return false;
        }
    }
    c = m_Buffer.ReadThroughBlanks();
    if (c != '"' && c != '\'')
    {
        TV_LOG_ERROR(1, "Bad XML: parameter '%s' doesn't have apostrof in value", name);
        return false;
    }
    const char quote = static_cast<char>(c);
    char* value = m_Buffer.Cursor();
    if (m_DecodeEntities)
    {
        char* reference = nullptr;
        c = m_Buffer.ReadThroughNotingReference(quote, reference);
        m_Buffer.CutHere(c != -1);
        DecodeCutPiece(value, reference);
    }
    else
    {
        c = m_Buffer.ReadThrough(quote);
        m_Buffer.CutHere(c != -1);
    }
    element.m_Attributes.emplace(name, value);
    return true;
}

bool CXMLSaxParser::ParseTagEnd(SXMLSaxElement& element)
{
    element.m_Type = XML_ELEMENT_END;
    char* name = m_Buffer.Cursor();
    element.m_Name = name;
    const int32_t c = m_Buffer.ReadThrough('>');
    m_Buffer.CutHere(c != -1);
    m_State = STATE_TAG;
    if (c == -1)
        return FailTruncated(element);
    if (*name == 0)
        element.m_Name = m_LastStartName;
    else if (std::strchr(name, '<') != nullptr)
        return FailBadName(name);
    return true;
}

bool CXMLSaxParser::ParseContent(SXMLSaxElement& element)
{
    char* text = m_Buffer.Cursor();
    int32_t c = m_Buffer.ReadThroughBlanks();
    if (c == '<')
    {
        m_Buffer.StepBack();
        return ParseTagStart(element);
    }
    if (c == -1)
    {
        if (text == m_Buffer.End())
            return false;
        // Only blanks remain: they are the element's text, the last of them its terminator.
        m_Buffer.CutHere(false);
        element.m_Type = XML_ELEMENT_TEXT;
        element.m_Text = text;
        m_State = STATE_TAG;
        return true;
    }
    element.m_Type = XML_ELEMENT_TEXT;
    element.m_Text = text;
    if (m_DecodeEntities)
    {
        // The first byte past the blanks is read already and may be the first reference itself.
        char* first = m_Buffer.Cursor() - 1;
        char* reference = nullptr;
        c = m_Buffer.ReadThroughNotingReference('<', reference);
        m_Buffer.CutHere(c != -1);
        DecodeCutPiece(text, *first == '&' ? first : reference);
    }
    else
    {
        c = m_Buffer.ReadThrough('<');
        m_Buffer.CutHere(c != -1);
    }
    m_State = STATE_TAG;
    return true;
}

void CXMLSaxParser::DecodeCutPiece(char* piece, char* reference)
{
    // A zero byte before the reference ends the piece there, as a string; what lies past it is not decoded.
    if (reference != nullptr && std::memchr(piece, 0, static_cast<size_t>(reference - piece)) == nullptr)
        DecodeFromFirstReference(reference);
}
} // namespace Tovra
