/*
 * Parses JSON text into a tree of JsonValue and writes such a tree back as text. JsonParse runs a
 * recursive descent over CJsonCharReader: ParseValue chooses the kind from one byte, fills the
 * value in place and calls itself for elements and members. A step that reads one byte too far
 * hands it back for the next, so the order of Read and PushBack matters. Write goes the other way
 * and takes numbers, booleans and null from ToText.
 */
#include "core/Source/JSON/JsonValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// Bytes of a text with one byte of push-back, counting lines as it moves past line feeds.
class CJsonCharReader
{
public:
    CJsonCharReader(const char* begin, const char* end) : m_Position(begin), m_End(end) {}

    int32_t Read()
    {
        if (m_PushedBack)
        {
            m_PushedBack = false;
            return m_Last;
        }
        if (m_Position >= m_End)
        {
            m_Last = -1;
            return -1;
        }
        // Going through unsigned char keeps byte 0xFF at 255, distinct from the -1 that marks the
        // end.
        m_Last = static_cast<unsigned char>(*m_Position++);
        if (m_Last == '\n')
            ++m_Line;
        return m_Last;
    }
    // Only the last byte read can come back; a second call without a Read between them has no
    // further effect.
    void PushBack() { m_PushedBack = true; }
    void SkipBlanks()
    {
        int32_t c;
        do
        {
            c = Read();
        } while (c == ' ' || c == '\t' || c == '\n' || c == '\r');
        PushBack();
    }
    // Blanks are consumed even when the expected byte is missing, but the mismatching byte stays
    // for the next read. Callers can therefore use this as a test, as the comma loops do.
    bool Expect(int32_t expected)
    {
        SkipBlanks();
        if (Read() == expected)
            return true;
        PushBack();
        return false;
    }
    // Takes hex digits of either case and answers -1 at the first byte that is not one; 20AC gives
    // 8364.
    int32_t ReadHex4()
    {
        int32_t value = 0;
        for (int32_t i = 0; i < 4; ++i)
        {
            const int32_t c = Read();
            int32_t digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
            {
                PushBack();
                return -1;
            }
            value = value * 16 + digit;
        }
        return value;
    }

    const char* Position() const { return m_Position; }
    const char* End() const { return m_End; }
    int32_t Line() const { return m_Line; }

private:
    const char* m_Position;
    const char* m_End;
    int32_t m_Last = -1;
    bool m_PushedBack = false;
    int32_t m_Line = 1;
};

bool ParseValue(CJsonCharReader& reader, JsonValue& value, int32_t depth);

// Starts after the opening quote, which the caller has consumed. The end of the text, an unknown
// escape and raw bytes below 32, line feeds and tabs included, make it fail; bytes from 128 up are
// copied as they are.
bool ParseString(CJsonCharReader& reader, std::string& out)
{
    out.clear();
    for (;;)
    {
        const int32_t c = reader.Read();
        if (c == -1 || c < 32)
            return false;
        if (c == '"')
            return true;
        if (c != '\\')
        {
            out += static_cast<char>(c);
            continue;
        }
        const int32_t escaped = reader.Read();
        switch (escaped)
        {
        case '"':
        case '/':
        case '\\':
            out += static_cast<char>(escaped);
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u':
        {
            int32_t code = reader.ReadHex4();
            if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                return false;
            if (code >= 0xD800 && code <= 0xDBFF)
            {
                if (reader.Read() != '\\' || reader.Read() != 'u')
                    return false;
                const int32_t low = reader.ReadHex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, static_cast<uint32_t>(code));
            break;
        }
        default:
            return false;
        }
    }
}

// ParseValue has already read the first letter, hence the shortened words. The byte after the
// literal is not checked here.
bool ParseLiteral(CJsonCharReader& reader, const char* rest)
{
    for (const char* p = rest; *p; ++p)
    {
        if (reader.Read() != static_cast<unsigned char>(*p))
        {
            reader.PushBack();
            return false;
        }
    }
    return true;
}

// The setters clear earlier content, so when a member name is repeated the last value wins.
bool ParseValue(CJsonCharReader& reader, JsonValue& value, int32_t depth)
{
    reader.SkipBlanks();
    const int32_t c = reader.Read();
    switch (c)
    {
    case '"':
        value.SetString(std::string());
        return ParseString(reader, value.GetString());
    case '[':
    {
        // Only containers count towards the depth, which bounds the recursion and so the stack:
        // the root container is at 0, and one at kMaxDepth is refused.
        if (depth >= JsonValue::kMaxDepth)
            return false;
        value.SetArray();
        if (reader.Expect(']'))
            return true;
        // A value must follow each comma, so [1,] fails: ParseValue meets the bracket, which
        // starts no value.
        do
        {
            value.GetArray().emplace_back();
            if (!ParseValue(reader, value.GetArray().back(), depth + 1))
                return false;
        } while (reader.Expect(','));
        return reader.Expect(']');
    }
    case '{':
    {
        if (depth >= JsonValue::kMaxDepth)
            return false;
        value.SetObject();
        if (reader.Expect('}'))
            return true;
        do
        {
            if (!reader.Expect('"'))
                return false;
            std::string name;
            if (!ParseString(reader, name))
                return false;
            if (!reader.Expect(':'))
                return false;
            if (!ParseValue(reader, value.FindOrCreateMember(name), depth + 1))
                return false;
        } while (reader.Expect(','));
        return reader.Expect('}');
    }
    case 't':
        if (!ParseLiteral(reader, "rue"))
            return false;
        value.SetBool(true);
        return true;
    case 'f':
        if (!ParseLiteral(reader, "alse"))
            return false;
        value.SetBool(false);
        return true;
    case 'n':
        if (!ParseLiteral(reader, "ull"))
            return false;
        value.SetNull();
        return true;
    default:
        break;
    }
    if (c == '-' || (c >= '0' && c <= '9'))
    {
        reader.PushBack();
        // The loop gathers bytes that may occur in a number without checking their order; strtod
        // judges that, and the copy gives it the terminating zero it needs. For 1-2 it stops after
        // the 1, short of the token's end, and the token is refused.
        std::string token;
        for (;;)
        {
            const int32_t d = reader.Read();
            if ((d >= '0' && d <= '9') || d == '+' || d == '-' || d == 'e' || d == 'E' || d == '.')
            {
                token += static_cast<char>(d);
                continue;
            }
            reader.PushBack();
            break;
        }
        if (token.empty())
            return false;
        char* stop = nullptr;
        const double number = std::strtod(token.c_str(), &stop);
        // A number beyond the double range would become infinity, which no JSON text can carry back.
        if (stop != token.c_str() + token.size() || !std::isfinite(number))
            return false;
        value.SetNumber(number);
        return true;
    }
    reader.PushBack();
    return false;
}

// Escapes quotes, backslashes and control bytes, and passes other bytes, UTF-8 included,
// unchanged. The control test casts to unsigned char because bytes above 127 are negative in a
// signed char and would count as below 32.
void WriteString(const std::string& value, std::string& text)
{
    text += '"';
    for (const char c : value)
    {
        switch (c)
        {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\b':
            text += "\\b";
            break;
        case '\f':
            text += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 32)
                text += StringFormatNew("\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            else
                text += c;
            break;
        }
    }
    text += '"';
}
} // namespace

// Assigning a fresh value drops the content of any earlier kind; the other setters begin the same
// way.
void JsonValue::SetNull()
{
    *this = JsonValue();
}

void JsonValue::SetBool(bool value)
{
    *this = JsonValue();
    m_Kind = JSON_BOOLEAN;
    m_Bool = value;
}

void JsonValue::SetNumber(double value)
{
    *this = JsonValue();
    m_Kind = JSON_NUMBER;
    m_Number = value;
}

// The reset comes before the copy, so the argument must not be a string held inside this value.
// Passing its own ToText works, as that answers a copy.
void JsonValue::SetString(const std::string& value)
{
    *this = JsonValue();
    m_Kind = JSON_STRING;
    m_String = value;
}

void JsonValue::SetArray()
{
    *this = JsonValue();
    m_Kind = JSON_ARRAY;
}

void JsonValue::SetObject()
{
    *this = JsonValue();
    m_Kind = JSON_OBJECT;
}

const JsonValue* JsonValue::FindMember(const std::string& name) const
{
    auto it = m_Object.find(name);
    return it == m_Object.end() ? nullptr : &it->second;
}

// Creates a missing member but leaves the kind alone: without SetObject first, Write would not
// show the members.
JsonValue& JsonValue::FindOrCreateMember(const std::string& name)
{
    return m_Object[name];
}

std::string JsonValue::ToText() const
{
    switch (m_Kind)
    {
    case JSON_STRING:
        return m_String;
    case JSON_BOOLEAN:
        return m_Bool ? "true" : "false";
    case JSON_NUMBER:
        if (!std::isfinite(m_Number))
            return "null";
        // Whole numbers below 2^53 in size are written as plain digits, so 5.0 gives 5. Others get
        // up to 17 significant digits, enough to read the same double back: 0.1 gives
        // 0.10000000000000001.
        if (std::floor(m_Number) == m_Number && std::fabs(m_Number) < 9007199254740992.0)
            return StringFormatNew("%.f", m_Number);
        return StringFormatNew("%.17g", m_Number);
    case JSON_ARRAY:
        return "array";
    case JSON_OBJECT:
        return "object";
    default:
        return "null";
    }
}

void JsonWriteIndent(std::string& text, int32_t level)
{
    text += '\n';
    for (int32_t i = 0; i < level; ++i)
        text += "  ";
}

// A level of 0 or more gives indented text; a negative one gives compact text and is passed down
// as -1. Starting at 0, {"a":[1]} puts "a" at level 1, the 1 at level 2 and the closing bracket
// back at level 1. Empty containers stay [] and {}.
void JsonValue::Write(const JsonValue& value, std::string& text, int32_t level)
{
    const bool pretty = level >= 0;
    switch (value.m_Kind)
    {
    case JSON_STRING:
        WriteString(value.m_String, text);
        break;
    case JSON_NUMBER:
    case JSON_BOOLEAN:
    case JSON_NULL:
        text += value.ToText();
        break;
    case JSON_ARRAY:
    {
        text += '[';
        bool first = true;
        for (const JsonValue& element : value.m_Array)
        {
            if (!first)
                text += ',';
            first = false;
            if (pretty)
                JsonWriteIndent(text, level + 1);
            Write(element, text, pretty ? level + 1 : -1);
        }
        if (pretty && !value.m_Array.empty())
            JsonWriteIndent(text, level);
        text += ']';
        break;
    }
    case JSON_OBJECT:
    {
        text += '{';
        bool first = true;
        for (const auto& [name, member] : value.m_Object)
        {
            if (!first)
                text += ',';
            first = false;
            if (pretty)
                JsonWriteIndent(text, level + 1);
            WriteString(name, text);
            text += pretty ? ": " : ":";
            Write(member, text, pretty ? level + 1 : -1);
        }
        if (pretty && !value.m_Object.empty())
            JsonWriteIndent(text, level);
        text += '}';
        break;
    }
    default:
        break;
    }
}

// Answers a non-null position on success and null on failure, when the root may hold a partly read
// tree. Only one value is parsed; text after it is not examined.
const char* JsonParse(const char* begin, const char* end, JsonValue& root, std::string* error)
{
    CJsonCharReader reader(begin, end);
    root.SetNull();
    if (ParseValue(reader, root, 0))
        return reader.Position();
    if (error)
    {
        *error = StringFormatNew("syntax error at line %d near: ", reader.Line());
        // Quotes the line from where reading stopped, without control bytes. The cast keeps UTF-8
        // bytes, which a signed char would make negative.
        for (const char* p = reader.Position(); p < reader.End() && *p != '\n'; ++p)
        {
            if (static_cast<unsigned char>(*p) >= 32)
                *error += *p;
        }
    }
    return nullptr;
}
} // namespace Tovra
