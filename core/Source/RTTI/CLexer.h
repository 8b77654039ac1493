#pragma once
// The small lexer that cuts console command lines and the alias file into names, numbers, booleans and
// punctuation. It works on its own copy of the text, so the caller's buffer may go away after LoadText.

#include <cstdint>
#include <string>

namespace Tovra
{
// One lexical unit. A cleared token has subtype 1 and everything else empty or zero.
struct SLexerToken
{
    std::string m_Text;
    int32_t m_IntValue = 0;
    float m_FloatValue = 0.0f;
    uint8_t m_SizeClass = 0;
    uint8_t m_Type = 0;
    uint16_t m_Subtype = 1;

    void Clear() { *this = SLexerToken(); }
};

enum ELexerTokenType : uint8_t
{
    kTokenName = 0,
    kTokenNumber = 1,
    kTokenPunctuation = 2,
};

enum ELexerSubtype : uint16_t
{
    kNameQuoted = 0x0001,
    kNamePlain = 0x0002,
    kNumberDecimal = 0x0101,
    kNumberHex = 0x0201,
    kNumberFloat = 0x0012,
    kNumberBoolean = 0x0004,
};

enum ELexerFlags : uint8_t
{
    PunctuationEndsName = 0x01,
    EscapeEndsName = 0x02,
    QuoteIsPunctuation = 0x04,
    ExtendedPunctuation = 0x08,
};

struct SPunctuation
{
    const char* m_Text;
    int32_t m_Id;
};

// Punctuation ids the command line looks at.
constexpr uint16_t kPunctuationScope = 34;    // "::"
constexpr uint16_t kPunctuationDot = 32;      // "." (and ",")
constexpr uint16_t kPunctuationExtended = 50; // "..." and ".."

class CLexer
{
public:
    explicit CLexer(uint8_t flags) : m_Flags(flags) {}

    bool LoadText(const char* text);
    bool ReadToken(SLexerToken& token);

    bool SkipWhiteSpace();
    bool ReadNumber(SLexerToken& token);
    bool ReadPunctuation(SLexerToken& token);
    bool ReadBoolean(SLexerToken& token);
    bool ReadName(SLexerToken& token);
    bool IsPunctuationStart(char character) const;

    int32_t GetLine() const { return m_Line; }

    // Fills the two index tables once per process.
    static void BuildPunctuationIndex();

private:
    bool AtEnd() const { return m_Position >= m_Text.size(); }
    char Peek(size_t offset = 0) const
    {
        return m_Position + offset < m_Text.size() ? m_Text[m_Position + offset] : '\0';
    }

    uint8_t m_Flags;
    std::string m_Text;
    size_t m_Position = 0;
    size_t m_LastLineFeed = 0;
    int32_t m_Line = 0;
    bool m_Loaded = false;
};
} // namespace Tovra
