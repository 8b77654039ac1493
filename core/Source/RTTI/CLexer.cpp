/*
 * Cuts a loaded text into tokens, one per ReadToken call, moving a single position forward through
 * the lexer's own copy. Each call skips spaces and comments, then tries number, punctuation,
 * boolean and name in that order. The punctuation and boolean readers leave the position alone
 * when they do not match, so the next reader starts at the same character. Punctuation is found
 * through two index tables shared by all lexers, which LoadText builds before anything is read.
 */
#include "core/Source/RTTI/CLexer.h"
#include "core/Source/Base/NiloMath.h"
#include "platform/Source/Platform/StringUtils.h"

#include <cstring>

namespace Tovra
{
namespace
{
// Longer entries come before shorter ones with the same first character, so the chain walk reads the
// longest punctuation at a position.
constexpr SPunctuation kPunctuation[] = {
    {"<<=", 41}, {">>=", 48}, {"...", 50}, {"==", 0},  {"!=", 1}, {"&&", 2},  {"||", 3},  {"<=", 4},
    {">=", 5},   {"<<", 6},   {">>", 7},   {"+=", 8},  {"-=", 9}, {"*=", 10}, {"/=", 11}, {"%=", 12},
    {"++", 13},  {"--", 14},  {"::", 34},  {"..", 50}, {"+", 15}, {"-", 16},  {"*", 17},  {"/", 18},
    {"%", 19},   {"=", 20},   {"<", 21},   {">", 22},  {"[", 23}, {"]", 24},  {"{", 25},  {"}", 26},
    {"(", 27},   {")", 28},   {";", 29},   {"#", 30},  {":", 31}, {".", 32},  {",", 32},  {"?", 33},
    {"~", 35},   {"!", 36},   {"&", 37},   {"'", 38},  {"|", 39}, {"\"", 40}, {"@", 49},
};
constexpr int kPunctuationCount = static_cast<int>(sizeof kPunctuation / sizeof kPunctuation[0]);
// Entry numbers are stored in bytes with 0xFF meaning none, so the table has to stay below 256
// entries.
static_assert(kPunctuationCount == 47);

// The first table goes from a character to its first entry, the second from an entry to the next
// one with the same first character. For '<' the chain is 0 "<<=", 7 "<=", 9 "<<", 26 "<".
uint8_t g_FirstEntry[256];
uint8_t g_NextEntry[256];
bool g_IndexBuilt = false;

bool IsSpace(char character)
{
    // Control characters, the space and every byte from 0x80 up (negative as a signed char).
    return static_cast<signed char>(character) <= 32;
}

int HexDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}
} // namespace

// Until this has run the tables hold zeros, which would read as entry 0 and not as none, making
// every ASCII character look like punctuation.
void CLexer::BuildPunctuationIndex()
{
    if (g_IndexBuilt)
        return;
    std::memset(g_FirstEntry, 0xFF, sizeof g_FirstEntry);
    std::memset(g_NextEntry, 0xFF, sizeof g_NextEntry);
    for (int i = 0; i < kPunctuationCount; ++i)
    {
        const auto first = static_cast<unsigned char>(kPunctuation[i].m_Text[0]);
        if (g_FirstEntry[first] == 0xFF)
        {
            g_FirstEntry[first] = static_cast<uint8_t>(i);
            continue;
        }
        uint8_t last = g_FirstEntry[first];
        // Appended at the chain's end, so that it keeps the table's order of longer before
        // shorter.
        while (g_NextEntry[last] != 0xFF)
            last = g_NextEntry[last];
        g_NextEntry[last] = static_cast<uint8_t>(i);
    }
    g_IndexBuilt = true;
}

// A lexer takes one text in its life: a second load, like a null text, is refused and changes
// nothing.
bool CLexer::LoadText(const char* text)
{
    if (m_Loaded || text == nullptr)
        return false;
    BuildPunctuationIndex();
    m_Text = text;
    m_Position = 0;
    m_LastLineFeed = 0;
    m_Line = 1;
    m_Loaded = true;
    return true;
}

bool CLexer::IsPunctuationStart(char character) const
{
    if (static_cast<signed char>(character) < 0)
        return false;
    if (character == '"' && (m_Flags & QuoteIsPunctuation) == 0)
        return false;
    return g_FirstEntry[static_cast<unsigned char>(character)] != 0xFF;
}

bool CLexer::SkipWhiteSpace()
{
    for (;;)
    {
        while (!AtEnd() && IsSpace(m_Text[m_Position]))
        {
            if (m_Text[m_Position] == '\n')
            {
                ++m_Line;
                m_LastLineFeed = m_Position;
            }
            ++m_Position;
        }
        if (AtEnd())
            return false;
        if (Peek() == '/' && Peek(1) == '/')
        {
            // The jump passes the line feed without the loop above seeing it, so the line is
            // counted here. A comment on the last line, with no feed after it, ends the text.
            const size_t lineFeed = m_Text.find('\n', m_Position);
            if (lineFeed == std::string::npos)
            {
                m_Position = m_Text.size();
                return false;
            }
            ++m_Line;
            m_LastLineFeed = lineFeed;
            m_Position = lineFeed + 1;
            continue;
        }
        if (Peek() == '/' && Peek(1) == '*')
        {
            m_Position += 2;
            for (;;)
            {
                if (AtEnd())
                    return false;
                if (Peek() == '*' && Peek(1) == '/')
                {
                    m_Position += 2;
                    break;
                }
                if (m_Text[m_Position] == '\n')
                {
                    ++m_Line;
                    m_LastLineFeed = m_Position;
                }
                ++m_Position;
            }
            continue;
        }
        return true;
    }
}

bool CLexer::ReadToken(SLexerToken& token)
{
    token.Clear();
    if (!m_Loaded || AtEnd() || !SkipWhiteSpace())
        return false;
    const char current = Peek();
    // Tested before punctuation, so a minus directly before a digit belongs to the number: "5-3"
    // gives 5 and then -3, while "- 3" starts with a punctuation token.
    if (IsAsciiDigit(current) || (current == '-' && IsAsciiDigit(Peek(1))))
        return ReadNumber(token);
    if (ReadPunctuation(token))
        return true;
    // Has to come before the name reader, which would accept "true" as an ordinary name.
    if (ReadBoolean(token))
        return true;
    return ReadName(token);
}

bool CLexer::ReadNumber(SLexerToken& token)
{
    token.Clear();
    token.m_Type = kTokenNumber;
    token.m_Subtype = 0;

    // The token's text holds the digits without the prefix. Only the low 32 bits are kept and read
    // as signed, so 0xFFFFFFFF gives -1, and the float value is made from that integer.
    if (Peek() == '0' && Peek(1) == 'x')
    {
        m_Position += 2;
        token.m_Subtype |= kNumberHex;
        token.m_SizeClass = 7;
        uint64_t value = 0;
        int digit = 0;
        while (!AtEnd() && (digit = HexDigit(Peek())) >= 0)
        {
            token.m_Text += Peek();
            value = value * 16 + static_cast<uint64_t>(digit);
            ++m_Position;
        }
        token.m_IntValue = static_cast<int32_t>(static_cast<uint32_t>(value));
        token.m_FloatValue = static_cast<float>(token.m_IntValue);
        return !token.m_Text.empty();
    }

    bool negative = false;
    if (Peek() == '-' && IsAsciiDigit(Peek(1)))
    {
        negative = true;
        token.m_Text += '-';
        ++m_Position;
    }
    // Gathered without the sign, which is applied at the end in each of the three forms below.
    uint64_t magnitude = 0;
    bool fraction = false;
    bool floating = false;
    while (!AtEnd())
    {
        const char current = Peek();
        if (IsAsciiDigit(current))
        {
            token.m_Text += current;
            magnitude = magnitude * 10 + static_cast<uint64_t>(current - '0');
            ++m_Position;
        }
        else if (current == '.')
        {
            token.m_Text += current;
            ++m_Position;
            fraction = true;
            break;
        }
        else if (current == 'f')
        {
            token.m_Text += current;
            ++m_Position;
            floating = true;
            break;
        }
        else
        {
            break;
        }
    }

    // For "1.25f" the value starts at 1, then gains 2 * 0.1 and 5 * 0.01. The closing 'f' is taken
    // into the text, and a second dot is left for the next token.
    if (fraction)
    {
        float value = static_cast<float>(magnitude);
        float factor = 0.1f;
        while (!AtEnd())
        {
            const char current = Peek();
            if (IsAsciiDigit(current))
            {
                token.m_Text += current;
                value += static_cast<float>(current - '0') * factor;
                factor /= 10.0f;
                ++m_Position;
            }
            else
            {
                if (current == 'f')
                {
                    token.m_Text += current;
                    ++m_Position;
                }
                break;
            }
        }
        if (negative)
            value *= -1.0f;
        token.m_Subtype |= kNumberFloat;
        token.m_SizeClass = 7;
        token.m_FloatValue = value;
        token.m_IntValue = SaturatedInt32(value);
    }
    else if (floating)
    {
        float value = static_cast<float>(magnitude);
        if (negative)
            value = -value;
        token.m_Subtype |= kNumberFloat;
        token.m_SizeClass = 7;
        token.m_FloatValue = value;
        token.m_IntValue = SaturatedInt32(value);
    }
    else
    {
        // The class follows the magnitude and ignores the sign: 255 gives 1, 256 gives 3 and 65536
        // gives 7.
        token.m_SizeClass = magnitude < 256 ? 1 : (magnitude < 65536 ? 3 : 7);
        // Two's complement negation in unsigned arithmetic, which cannot overflow: for "-12" the
        // low 32 bits read as signed give -12. Values past 32 bits wrap, so 4294967296 becomes 0.
        const uint64_t value = negative ? (~magnitude + 1) : magnitude;
        token.m_Subtype |= kNumberDecimal;
        token.m_IntValue = static_cast<int32_t>(static_cast<uint32_t>(value));
        token.m_FloatValue = static_cast<float>(token.m_IntValue);
    }
    return !token.m_Text.empty();
}

bool CLexer::ReadPunctuation(SLexerToken& token)
{
    token.Clear();
    if (AtEnd() || !IsPunctuationStart(Peek()))
        return false;
    for (uint8_t entry = g_FirstEntry[static_cast<unsigned char>(Peek())]; entry != 0xFF;
         entry = g_NextEntry[entry])
    {
        const char* text = kPunctuation[entry].m_Text;
        const size_t length = std::strlen(text);
        // The compare stops at the end of the text, so a lone '<' there differs from "<<=" and the
        // walk goes on to the shorter entries.
        if (m_Text.compare(m_Position, length, text) != 0)
            continue;
        // Without the flag, two or three dots in a row are no punctuation at all: the search ends
        // here and does not fall back to the single dot.
        if (kPunctuation[entry].m_Id >= kPunctuationExtended && (m_Flags & ExtendedPunctuation) == 0)
            return false;
        token.m_Text = text;
        token.m_Type = kTokenPunctuation;
        token.m_Subtype = static_cast<uint16_t>(kPunctuation[entry].m_Id);
        m_Position += length;
        return true;
    }
    return false;
}

bool CLexer::ReadBoolean(SLexerToken& token)
{
    token.Clear();
    const char first = Peek();
    const char* lower = nullptr;
    const char* upper = nullptr;
    if (first == 't' || first == 'T')
    {
        lower = "true";
        upper = "TRUE";
    }
    else if (first == 'f' || first == 'F')
    {
        lower = "false";
        upper = "FALSE";
    }
    else
    {
        return false;
    }
    const size_t length = std::strlen(lower);
    // Each letter may be in either case, so "TrUe" matches too. The first was checked when the
    // word was chosen.
    for (size_t i = 1; i < length; ++i)
    {
        const char current = Peek(i);
        if (current != lower[i] && current != upper[i])
        {
            token.Clear();
            return false;
        }
    }
    // The word must end here, or "trueish" would be cut in two. Past the end of the text Peek
    // gives a zero, which counts as a space, so a final "true" is accepted. In "true;" the
    // semicolon ends it only under PunctuationEndsName.
    const char after = Peek(length);
    if (!IsSpace(after) && !((m_Flags & PunctuationEndsName) != 0 && IsPunctuationStart(after)))
    {
        token.Clear();
        return false;
    }
    token.m_Text = m_Text.substr(m_Position, length);
    token.m_Type = kTokenNumber;
    token.m_Subtype = kNumberBoolean;
    token.m_SizeClass = 1;
    token.m_IntValue = lower[0] == 't' ? 1 : 0;
    token.m_FloatValue = static_cast<float>(token.m_IntValue);
    m_Position += length;
    return true;
}

// Quotes may open in the middle of a name, and the closing one ends it: ab"c d"e gives "abc d" and
// leaves the e for the next token. The subtype depends only on whether the first character is a
// quote.
bool CLexer::ReadName(SLexerToken& token)
{
    token.Clear();
    token.m_Type = kTokenName;
    token.m_Subtype = Peek() == '"' ? kNameQuoted : kNamePlain;
    bool quoted = false;
    bool sawQuote = false;
    while (!AtEnd())
    {
        const char current = Peek();
        // Handled before the quote test, so that an escaped quote becomes text and neither opens
        // nor closes the quoted part. An unknown escape adds nothing, and both its characters are
        // dropped.
        if (current == '\\')
        {
            ++m_Position;
            if (AtEnd())
                break;
            const char escaped = Peek();
            ++m_Position;
            switch (escaped)
            {
            case '"':
            case '\'':
            case '\\':
                token.m_Text += escaped;
                break;
            case 'n':
                token.m_Text += '\n';
                break;
            case 't':
                token.m_Text += '\t';
                break;
            default:
                break;
            }
            if ((m_Flags & EscapeEndsName) != 0 && !quoted)
                break;
            continue;
        }
        if (!quoted)
        {
            if (IsSpace(current))
                break;
            if ((m_Flags & PunctuationEndsName) != 0 && IsPunctuationStart(current))
                break;
        }
        else if (current == '\n' || static_cast<signed char>(current) < 32)
        {
            break;
        }
        if (current == '"')
        {
            ++m_Position;
            sawQuote = true;
            if (quoted)
                break;
            quoted = true;
            continue;
        }
        token.m_Text += current;
        ++m_Position;
    }
    // An empty pair of quotes is a valid name with empty text, which the quote seen tells apart
    // from finding nothing.
    return !token.m_Text.empty() || sawQuote;
}
} // namespace Tovra
