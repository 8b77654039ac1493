// The console's lexer and alias file parser, in process.
#include "core/Source/RTTI/CLexer.h"
#include "core/Source/RTTI/CRttiCmdLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Tovra
{
namespace
{
// Feeds short texts to CLexer and ParseAliasMap and compares the tokens or map entries they give.
// Apart from the case that loads text twice, the lexer cases go through ReadAll, which loads one
// text into a fresh lexer and collects tokens until ReadToken returns false. The end of the text
// and a piece that can't be read end the list in the same way, so unreadable input shows up as
// missing tokens. The alias cases fill a map the caller owns and compare it whole.
std::vector<SLexerToken> ReadAll(const char* text, uint8_t flags = PunctuationEndsName | ExtendedPunctuation)
{
    CLexer lexer(flags);
    // EXPECT and not ASSERT: a fatal assertion can't be used in a function that returns a value.
    EXPECT_TRUE(lexer.LoadText(text));
    std::vector<SLexerToken> tokens;
    SLexerToken token;
    while (lexer.ReadToken(token))
        tokens.push_back(token);
    return tokens;
}
} // namespace

TEST(Lexer, ReadsTokensWithTheirKinds)
{
    struct SCase
    {
        const char* m_Input;
        const char* m_Text;
        uint8_t m_Type;
        uint16_t m_Subtype;
        int32_t m_Int;
        float m_Float;
        // 1 for 255 and -1, 3 for 256, 7 for 65536 and for floats. Hex gives 7 even for a value as
        // small as 31, booleans give 1, names and punctuation 0.
        uint8_t m_Size;
    };
    // The expected text is what is left after reading: 0x1F loses its prefix, quotes are dropped,
    // and a backslash followed by t becomes a tab. A quoted part that touches a name joins it,
    // space included. The integer value of -1.5 is -1, cut toward zero. The boolean words match in
    // any letter case but only whole, so "trueish" is a plain name.
    const SCase cases[] = {
        {"0x1F", "1F", kTokenNumber, kNumberHex, 31, 31.0f, 7},
        {"255", "255", kTokenNumber, kNumberDecimal, 255, 255.0f, 1},
        {"256", "256", kTokenNumber, kNumberDecimal, 256, 256.0f, 3},
        {"65536", "65536", kTokenNumber, kNumberDecimal, 65536, 65536.0f, 7},
        {"-1", "-1", kTokenNumber, kNumberDecimal, -1, -1.0f, 1},
        {"-1.5", "-1.5", kTokenNumber, kNumberFloat, -1, -1.5f, 7},
        {"2f", "2f", kTokenNumber, kNumberFloat, 2, 2.0f, 7},
        {"true", "true", kTokenNumber, kNumberBoolean, 1, 1.0f, 1},
        {"TRUE", "TRUE", kTokenNumber, kNumberBoolean, 1, 1.0f, 1},
        {"tRuE", "tRuE", kTokenNumber, kNumberBoolean, 1, 1.0f, 1},
        {"False", "False", kTokenNumber, kNumberBoolean, 0, 0.0f, 1},
        {"trueish", "trueish", kTokenName, kNamePlain, 0, 0.0f, 0},
        {"\"a b\"", "a b", kTokenName, kNameQuoted, 0, 0.0f, 0},
        {"abc\"def ghi\"", "abcdef ghi", kTokenName, kNamePlain, 0, 0.0f, 0},
        {"a\\tb", "a\tb", kTokenName, kNamePlain, 0, 0.0f, 0},
        {"<<=", "<<=", kTokenPunctuation, 41, 0, 0.0f, 0},
        {"::", "::", kTokenPunctuation, 34, 0, 0.0f, 0},
        {"...", "...", kTokenPunctuation, 50, 0, 0.0f, 0},
        {",", ",", kTokenPunctuation, 32, 0, 0.0f, 0},
    };
    for (const SCase& row : cases)
    {
        const std::vector<SLexerToken> tokens = ReadAll(row.m_Input);
        // Fatal, because the next line indexes the first token.
        ASSERT_EQ(tokens.size(), 1u) << row.m_Input;
        const SLexerToken& token = tokens[0];
        EXPECT_EQ(token.m_Text, row.m_Text) << row.m_Input;
        EXPECT_EQ(token.m_Type, row.m_Type) << row.m_Input;
        EXPECT_EQ(token.m_Subtype, row.m_Subtype) << row.m_Input;
        EXPECT_EQ(token.m_IntValue, row.m_Int) << row.m_Input;
        EXPECT_FLOAT_EQ(token.m_FloatValue, row.m_Float) << row.m_Input;
        EXPECT_EQ(token.m_SizeClass, row.m_Size) << row.m_Input;
    }
}

// A float token whose value lies beyond the 32-bit range keeps the nearest integer value (the conversion
// itself would be undefined behaviour); the float value is the number read.
TEST(Lexer, AFloatBeyondTheIntegerRangeSaturatesItsIntegerValue)
{
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so it still converts exactly;
    // 2147483648.0 is one past INT32_MAX and saturates.
    const struct
    {
        const char* m_Input;
        int32_t m_Int;
    } cases[] = {{"44444444444444444.5", INT32_MAX},
                 {"-44444444444444444.5", INT32_MIN},
                 {"99999999999f", INT32_MAX},
                 {"-99999999999f", INT32_MIN},
                 {"2147483648.0", INT32_MAX},
                 {"2147483520.0", 2147483520}};
    for (const auto& row : cases)
    {
        const std::vector<SLexerToken> tokens = ReadAll(row.m_Input);
        ASSERT_EQ(tokens.size(), 1u) << row.m_Input;
        EXPECT_EQ(tokens[0].m_Subtype, kNumberFloat) << row.m_Input;
        EXPECT_EQ(tokens[0].m_IntValue, row.m_Int) << row.m_Input;
        // strtof stops at the "f" suffix, so the suffixed rows compare with the plain number.
        EXPECT_FLOAT_EQ(tokens[0].m_FloatValue, std::strtof(row.m_Input, nullptr)) << row.m_Input;
    }
}

TEST(Lexer, SplitsLinesAtTheRightPlaces)
{
    struct SCase
    {
        const char* m_Input;
        std::vector<std::string> m_Texts;
    };
    // In "1.5.3" the second dot ends the number and stands alone. An empty quoted string is still
    // one token, with empty text, unlike a comment, which gives none. "0xG" gives no token at all.
    // The byte 0x80 separates two names; its literal is split in two because "b" would otherwise
    // be read as a further digit of the hex escape.
    const SCase cases[] = {
        {"1.5.3", {"1.5", ".", "3"}},
        {"true;", {"true", ";"}},
        {"cd ..", {"cd", ".."}},
        {"cdm 100:200", {"cdm", "100", ":", "200"}},
        {"sound::mute 3", {"sound", "::", "mute", "3"}},
        {"// only a comment", {}},
        {"/* block */ ls /* more */", {"ls"}},
        {"/", {"/"}},
        {"\"\"", {""}},
        {"0xG", {}},
        {"a\x80"
         "b",
         {"a", "b"}},
    };
    for (const SCase& row : cases)
    {
        std::vector<std::string> texts;
        for (const SLexerToken& token : ReadAll(row.m_Input))
            texts.push_back(token.m_Text);
        EXPECT_EQ(texts, row.m_Texts) << row.m_Input;
    }
}

TEST(Lexer, ExtendedPunctuationNeedsItsFlag)
{
    // Without the flag ".." is not read at all, and no shorter entry is tried in its place.
    EXPECT_TRUE(ReadAll("..", PunctuationEndsName).empty());
    // ReadAll's default flags include ExtendedPunctuation.
    const std::vector<SLexerToken> withFlag = ReadAll("..");
    ASSERT_EQ(withFlag.size(), 1u);
    EXPECT_EQ(withFlag[0].m_Subtype, kPunctuationExtended);
}

TEST(Lexer, QuoteCountsAsPunctuationOnlyWithItsFlag)
{
    // The tokens are a, quote, b, quote. Without QuoteIsPunctuation the quoted part would join the
    // name, as in the abc"def ghi" row above.
    const std::vector<SLexerToken> tokens = ReadAll("a\"b\"", PunctuationEndsName | QuoteIsPunctuation);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].m_Text, "a");
    EXPECT_EQ(tokens[1].m_Type, kTokenPunctuation);
    EXPECT_EQ(tokens[1].m_Subtype, 40);
}

TEST(Lexer, LoadsTextOnlyOnceAndCountsLines)
{
    CLexer lexer(PunctuationEndsName);
    ASSERT_TRUE(lexer.LoadText("a\n// note\nb"));
    // The refused second load leaves the first text in place: the reads below still give its
    // tokens.
    EXPECT_FALSE(lexer.LoadText("other"));
    SLexerToken token;
    ASSERT_TRUE(lexer.ReadToken(token));
    ASSERT_TRUE(lexer.ReadToken(token));
    EXPECT_EQ(token.m_Text, "b");
    EXPECT_EQ(lexer.GetLine(), 3);
}

TEST(AliasMap, ReadsEntriesUntilOneLacksItsEqualsSign)
{
    // The map starts with an entry to show that parsing adds to what is there.
    std::map<std::string, std::string> map{{"Kept", "AsBefore"}};
    ParseAliasMap("Hall = Scene\nOld=New Old = Newer\nBroken Scene\nLate = Never", map);
    // Entries needn't be on separate lines: both "Old" pairs share one, and the later value
    // replaces the earlier. "Broken Scene" has no equals sign and ends the parse, so "Late" isn't
    // read although it is well formed.
    const std::map<std::string, std::string> expected{
        {"Kept", "AsBefore"}, {"Hall", "Scene"}, {"Old", "Newer"}};
    EXPECT_EQ(map, expected);
}

// An empty quoted name names no class: its entry is passed over and the entries after it still read.
TEST(AliasMap, AnEntryWithAnEmptyNameIsPassedOver)
{
    std::map<std::string, std::string> map;
    ParseAliasMap("\"\" = Scene\nHall = \"\"\nOld = New\n", map);
    // An empty name on either side of the equals sign drops the pair.
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"Old", "New"}}));
}
} // namespace Tovra
