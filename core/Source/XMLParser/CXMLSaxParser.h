#pragma once
// The engine's own pull parser for its XML data files: one allocation for the whole input, and names,
// values and texts handed out as pointers cut in place out of that buffer.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovra
{
class IStreamReader;

// Orders names as strcmp does. Element and attribute names are a few bytes long, and a file's loader asks
// for several of them per element: compared in line, without the library call. Usable in constant
// expressions, where a list of names is checked to be in this order.
constexpr int CompareXmlNames(const char* left, const char* right)
{
    while (*left != 0 && *left == *right)
    {
        ++left;
        ++right;
    }
    return static_cast<int>(static_cast<unsigned char>(*left)) -
           static_cast<int>(static_cast<unsigned char>(*right));
}

struct SXMLNameLess
{
    bool operator()(const char* left, const char* right) const { return CompareXmlNames(left, right) < 0; }
};

// The attributes of one element in one array sorted by name (strcmp), the first of a repeated name kept; its
// memory is reused from element to element, so parsing allocates nothing per attribute.
class CXMLAttributeList
{
public:
    using value_type = std::pair<const char*, const char*>;
    using const_iterator = const value_type*;

    const_iterator begin() const { return m_Items.data(); }
    const_iterator end() const { return m_Items.data() + m_Items.size(); }
    bool empty() const { return m_Items.empty(); }
    size_t size() const { return m_Items.size(); }
    void clear() { m_Items.clear(); }
    const_iterator find(const char* name) const;
    // False (and nothing changed) when the name is there already.
    bool emplace(const char* name, const char* value)
    {
        // Mostly in order already: after the last one.
        if (m_Items.empty() || CompareXmlNames(m_Items.back().first, name) < 0)
        {
            m_Items.emplace_back(name, value);
            return true;
        }
        return InsertInOrder(name, value);
    }

private:
    bool InsertInOrder(const char* name, const char* value);

    std::vector<value_type> m_Items;
};

using XMLAttributeMap = CXMLAttributeList;

enum EXMLElementType : int32_t
{
    XML_ELEMENT_NONE = 0,
    XML_ELEMENT_START = 1,
    XML_ELEMENT_END = 2,
    XML_ELEMENT_TEXT = 3,
};

// One event of CXMLSaxParser::NextElement. The pointers point into the parser's buffer and live as long as
// it.
struct SXMLSaxElement
{
    const char* m_Name = nullptr;
    // The length of a start's name (the parser has just found its end); 0 for the other events.
    uint32_t m_NameLength = 0;
    const char* m_Text = nullptr;
    XMLAttributeMap m_Attributes;
    int32_t m_Type = XML_ELEMENT_NONE;

    void Reset();
};

// The whole input of one parser. The array holds one zero byte past the input, so a piece cut at the very end
// of the input is still a terminated (empty) string and no reader of a handed-out pointer runs off the array.
class HelperFileBuffer
{
public:
    bool OpenFile(const std::shared_ptr<IStreamReader>& reader, uint32_t size);
    // Takes a copy of bytes already in memory; what OpenFile does once it has read the stream.
    bool OpenBytes(const void* bytes, uint32_t size, const char* name);
    void Close();

    HelperFileBuffer() = default;
    ~HelperFileBuffer() { Close(); }
    HelperFileBuffer(const HelperFileBuffer&) = delete;
    HelperFileBuffer& operator=(const HelperFileBuffer&) = delete;

    // Reads one byte: -1 at the end (the cursor stays there).
    int32_t ReadByte()
    {
        if (m_Cursor >= m_End)
            return -1;
        return static_cast<unsigned char>(*m_Cursor++);
    }
    // Reads up to and including the next delimiter, as ReadByte would byte by byte: the delimiter, or -1 at
    // the end (the cursor stays there). Values and texts are scanned for their one delimiter a word at a
    // time.
    int32_t ReadThrough(char delimiter)
    {
        if (m_Cursor >= m_End)
            return -1;
        // Between tags lie mostly a line break and tabs: the delimiter right after them is found without
        // the library call.
        char* at = m_Cursor;
        if (static_cast<unsigned char>(delimiter) > 32)
        {
            while (at < m_End && static_cast<unsigned char>(*at) <= 32)
                ++at;
            if (at < m_End && *at == delimiter)
            {
                m_Cursor = at + 1;
                return static_cast<unsigned char>(delimiter);
            }
        }
        char* found = static_cast<char*>(std::memchr(at, delimiter, static_cast<size_t>(m_End - at)));
        if (found == nullptr)
        {
            m_Cursor = m_End;
            return -1;
        }
        m_Cursor = found + 1;
        return static_cast<unsigned char>(delimiter);
    }
    // Reads on through the first byte of one of the classes in stop (CXMLSaxParser.cpp's byte classes; a
    // zero byte is of every class), as ReadByte would one at a time: that byte, or -1 at the end (the cursor
    // stays there).
    int32_t ReadThroughClass(uint8_t stop);
    // Reads through blanks and the first byte that is none, as ReadByte would: that byte, or -1 at the end.
    int32_t ReadThroughBlanks();
    // ReadThrough that also notes the first "&" before the delimiter (null when there is none), so that a
    // value or text whose references are decoded is scanned once, not once for its end and again for them.
    // Never reads past the input's last byte.
    int32_t ReadThroughNotingReference(char delimiter, char*& reference);
    void StepBack()
    {
        if (m_Cursor > m_Begin)
            --m_Cursor;
    }

    char* Begin() const { return m_Begin; }
    char* End() const { return m_End; }
    char* Cursor() const { return m_Cursor; }
    const std::string& FileName() const { return m_FileName; }
    // True for any address a piece of this buffer can have, the terminating byte included.
    bool Contains(const char* pointer) const { return m_Begin && pointer >= m_Begin && pointer <= m_End; }

    // Ends the piece that a scan began: the delimiter just read, or the input's last byte when the scan ran
    // out.
    void CutHere(bool foundDelimiter);

private:
    bool Allocate(uint32_t size);

    std::string m_FileName;
    std::unique_ptr<char[]> m_Buffer;
    size_t m_Capacity = 0;
    char* m_Begin = nullptr;
    char* m_End = nullptr;
    char* m_Cursor = nullptr;
};

class CXMLSaxParser
{
public:
    enum EState : int32_t
    {
        STATE_TAG = 0,
        STATE_SELF_CLOSING_END = 1,
        STATE_CONTENT = 2,
    };

    CXMLSaxParser() = default;
    virtual ~CXMLSaxParser() = default;
    CXMLSaxParser(const CXMLSaxParser&) = delete;
    CXMLSaxParser& operator=(const CXMLSaxParser&) = delete;

    bool Open(const std::shared_ptr<IStreamReader>& reader, uint32_t size);
    bool OpenBytes(const void* bytes, uint32_t size, const char* name);
    bool NextElement(SXMLSaxElement& element);

    // When set, texts and attribute values have the references "&amp;", "&lt;", "&gt;", "&quot;", "&apos;"
    // and "&#N;" / "&#xH;" decoded in place; the node tree turns this on so that what its writer escapes
    // reads back unchanged. Off by default: the dictionary reader decodes its own references.
    void SetDecodeEntities(bool decode) { m_DecodeEntities = decode; }

    bool HasError() const { return m_Error; }
    const HelperFileBuffer& Buffer() const { return m_Buffer; }

protected:
    bool ParseTagStart(SXMLSaxElement& element);
    bool ParseTagEnd(SXMLSaxElement& element);
    bool ParseContent(SXMLSaxElement& element);
    bool ParseParameter(SXMLSaxElement& element);

private:
    bool FailTruncated(const SXMLSaxElement& element);
    bool FailBadName(const char* name);
    // Decodes a piece just cut whose first "&" the scan found (none: nothing to do).
    static void DecodeCutPiece(char* piece, char* reference);
    int32_t LineAtCursor() const;

    HelperFileBuffer m_Buffer;
    bool m_Error = false;
    bool m_DecodeEntities = false;
    const char* m_LastStartName = nullptr;
    int32_t m_State = STATE_TAG;
};

// Decodes the named and numeric references the node writer produces, in place (the result is never longer).
void DecodeXmlEntitiesInPlace(char* text);
} // namespace Tovra
