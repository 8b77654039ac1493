/*
 * Checks string helpers that work on UTF-8 code points, on ASCII case, on searching and splitting,
 * and on file paths. The UTF-8 functions take positions and counts in code points while the
 * strings hold bytes, so the expected texts are spelled out byte by byte. Damaged sequences are
 * included, and the functions must stop at the end of the text instead of trusting the length a
 * lead byte announces. Case changes touch ASCII letters only and leave the bytes of longer
 * sequences alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloString.h"

namespace Tovra
{
namespace
{
// "é" and "ü" are two bytes each.
const std::string kTwoAccentsAndA = "\xC3\xA9\xC3\xBC"
                                    "a";

TEST(NiloStringUtf8, LengthAndSubstrCountCodePoints)
{
    EXPECT_EQ(Utf8Length(kTwoAccentsAndA), 3u);
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("\xF0\x9F\x98\x80x"), 2u);

    struct Case
    {
        uint32_t position;
        uint32_t count;
        std::string expected;
    };
    // A position at or past the end gives an empty text, and a count beyond the end takes what is
    // left. The literals are split before the letter a because it is a hex digit and would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {1, 5,
         "\xC3\xBC"
         "a"},
        {3, 1, ""},
        {7, 1, ""},
        {0, static_cast<uint32_t>(-1), kTwoAccentsAndA},
        {0, 1, "\xC3\xA9"},
        {1, 1, "\xC3\xBC"},
        {2, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8Substr(kTwoAccentsAndA, c.position, c.count), c.expected)
            << c.position << "," << c.count;
}

// The buffers below hold exactly the bytes, so reading one byte past them is caught by the address sanitizer.
std::unique_ptr<char[]> ExactBytes(const std::string& bytes)
{
    // There is no terminator in this buffer, so callers must pass the length along, as a view or
    // an end pointer.
    std::unique_ptr<char[]> buffer(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    return buffer;
}

TEST(NiloStringUtf8, LeadByteAnnouncingMoreBytesStopsAtTheEnd)
{
    // 0xF0 announces four bytes but only two are there. They count as one code point, and cutting
    // them out returns the bytes as they are, with no replacement character.
    const std::string bytes = "a\xF0\x9F";
    const auto buffer = ExactBytes(bytes);
    const std::string_view view(buffer.get(), bytes.size());
    EXPECT_EQ(Utf8Length(view), 2u);
    EXPECT_EQ(Utf8Substr(view, 1, 5), "\xF0\x9F");
    EXPECT_EQ(Utf8Substr(view, 0, 1), "a");

    const char* cursor = buffer.get() + 1;
    // The broken sequence decodes to the replacement character and the cursor lands on the end, so
    // a loop over the text still finishes.
    EXPECT_EQ(DecodeUtf8Char(cursor, buffer.get() + bytes.size()), 0xFFFDu);
    EXPECT_EQ(cursor, buffer.get() + bytes.size());

    std::string text = bytes;
    Utf8Erase(text, 1, 1);
    EXPECT_EQ(text, "a");
}

TEST(NiloStringUtf8, DecodeUtf8CharWalksTextAndStopsAtTheTerminator)
{
    // This form gets no end pointer and depends on the terminating zero. The text holds sequences
    // of one, two and three bytes, so the cursor moves by 1, 2 and 3.
    const char* text = "a\xC3\xA9\xE2\x82\xAC";
    const char* cursor = text;
    EXPECT_EQ(DecodeUtf8Char(cursor), 'a');
    EXPECT_EQ(DecodeUtf8Char(cursor), 0xE9u);
    EXPECT_EQ(DecodeUtf8Char(cursor), 0x20ACu);
    EXPECT_EQ(*cursor, '\0');

    // A three-byte lead followed by the terminator: the cursor stops on the terminator.
    const char* truncated = "\xE2\x82";
    cursor = truncated;
    EXPECT_EQ(DecodeUtf8Char(cursor), 0xFFFDu);
    EXPECT_EQ(cursor, truncated + 2);
}

TEST(NiloStringUtf8, EraseAndInsertWorkOnCodePointPositions)
{
    std::string text = kTwoAccentsAndA;
    Utf8Erase(text, 1, 1);
    EXPECT_EQ(text, "\xC3\xA9"
                    "a");
    // Position 1 is byte 2 here, since the accented letter before it takes two bytes.
    Utf8InsertChar(text, 1, 0x20AC);
    EXPECT_EQ(text, "\xC3\xA9\xE2\x82\xAC"
                    "a");
    Utf8InsertChar(text, 0, 'x');
    EXPECT_EQ(text, "x\xC3\xA9\xE2\x82\xAC"
                    "a");
    // The text now has four code points in seven bytes, so position 4 is its end and the character
    // is appended.
    Utf8InsertChar(text, 4, 0x1F600);
    EXPECT_EQ(text, "x\xC3\xA9\xE2\x82\xAC"
                    "a\xF0\x9F\x98\x80");
    // 0x7FF is the largest code point that fits in two bytes, DF BF.
    Utf8InsertChar(text, 1, 0x7FF);
    EXPECT_EQ(text.substr(0, 3), "x\xDF\xBF");

    // Positions beyond the text are clamped to its end.
    std::string shortText = "ab";
    Utf8InsertChar(shortText, 10, 'c');
    EXPECT_EQ(shortText, "abc");
    Utf8Erase(shortText, 1, 100);
    EXPECT_EQ(shortText, "a");
    // A position past the end erases nothing, whatever the count.
    Utf8Erase(shortText, 5, 1);
    EXPECT_EQ(shortText, "a");
}

TEST(NiloStringCase, CompareNoCaseFoldsAsciiLettersOnly)
{
    struct Case
    {
        const char* first;
        const char* second;
        int sign;
    };
    const Case cases[] = {
        {"Game", "GAME", 0}, {"a", "B", -1},
        {"_", "A", -1}, // 95 against A folded to 97
        {"abc", "ab", 1},    {"ab", "abc", -1},
        {"", "", 0},         {"\xC3\xA9", "\xC3\x89", 1}, // UTF-8 bytes are not folded
        {"Z", "a", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        const int32_t result = CompareNoCase(c.first, c.second);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        EXPECT_EQ(StrEqualsNoCase(c.first, c.second), c.sign == 0);
        EXPECT_EQ(StringEqualsNoCase(c.first, c.second), c.sign == 0);
    }
    // A null pointer compares as an empty string.
    EXPECT_EQ(CompareNoCase(nullptr, ""), 0);
    EXPECT_LT(CompareNoCase(nullptr, "a"), 0);
    // Names read from files may hold a zero: the bytes after it still tell two names apart.
    EXPECT_FALSE(StringEqualsNoCase(std::string("a\0b", 3), std::string("A\0c", 3)));
    // The lengths are given explicitly because a string built from a plain literal would end at
    // the first zero.
    EXPECT_TRUE(StringEqualsNoCase(std::string("a\0B", 3), std::string("A\0b", 3)));
    EXPECT_FALSE(StringEqualsNoCase(std::string("a\0", 2), "a"));
}

TEST(NiloStringCase, AsciiCaseChangesLeaveOtherBytes)
{
    std::string text = "MiXeD 123 \xC3\x89";
    // The copying form must leave its argument as it was; the next call changes the string itself.
    EXPECT_EQ(ToLowerAsciiCopy(text), "mixed 123 \xC3\x89");
    ToLowerAscii(text);
    EXPECT_EQ(text, "mixed 123 \xC3\x89");
    ToUpperAscii(text);
    EXPECT_EQ(text, "MIXED 123 \xC3\x89");
}

TEST(NiloStringSearch, EndsWithTable)
{
    struct Case
    {
        const char* text;
        const char* suffix;
        bool expected;
    };
    const Case cases[] = {
        {"file.png", ".png", true},   {"file.png", "", true}, {"png", "file.png", false},
        {"a.png.jpg", ".png", false}, {"abab", "ab", true},   {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsWith(c.text, c.suffix), c.expected) << c.text << " / " << c.suffix;
}

TEST(NiloStringSearch, StringReplaceAllNeverSearchesInsideReplacements)
{
    struct Case
    {
        std::string text;
        const char* search;
        const char* replacement;
        std::string expected;
    };
    // The search goes on after the inserted text. With a replaced by aa, three letters become six;
    // looking inside the replacement would find a again without end.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a.b.c", ".", "/", "a/b/c"}, {"abcabc", "abc", "", ""},
        {"xyz", "q", "r", "xyz"},     {"aXa", "a", "ba", "baXba"},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        StringReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    std::string unchanged = "abc";
    // An empty search text would match at every position, so it leaves the string unchanged.
    StringReplaceAll(unchanged, "", "x");
    EXPECT_EQ(unchanged, "abc");
}

TEST(NiloStringSearch, SplitByCharKeepsEmptyPiecesAndAppends)
{
    std::vector<std::string> pieces = {"existing"};
    // Pieces are added after those already in the vector, so a caller who wants only the new ones
    // clears it first.
    SplitByChar(pieces, ',', "a,,b");
    EXPECT_EQ(pieces, (std::vector<std::string>{"existing", "a", "", "b"}));

    pieces.clear();
    SplitByChar(pieces, ',', "a,");
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", ""}));

    pieces.clear();
    // An empty text gives no piece at all, while a lone separator gives two empty ones.
    SplitByChar(pieces, ',', "");
    EXPECT_TRUE(pieces.empty());

    SplitByChar(pieces, ',', ",");
    EXPECT_EQ(pieces, (std::vector<std::string>{"", ""}));
}

TEST(NiloStringFileNames, ExtractFunctionsTable)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* title;
        const char* folder;
        const char* extension;
        const char* withoutExtension;
    };
    // Slash and backslash both end a folder, and the last of either counts. The extension starts
    // after the last dot of the name, so the dot in dir.old/file is not one, and it keeps its
    // case. A colon ends the folder but stays in the name: c:file has folder c: and name c:file.
    // For .hidden the whole name after the dot is the extension and the title is empty.
    const Case cases[] = {
        {"dir.old/file", "file", "file", "dir.old/", "", "dir.old/file"},
        {"a/b.c.png", "b.c.png", "b.c", "a/", "png", "a/b.c"},
        {"a/b.PNG", "b.PNG", "b", "a/", "PNG", "a/b"},
        {"c:file", "c:file", "c:file", "c:", "", "c:file"},
        {"file.txt", "file.txt", "file", "", "txt", "file"},
        {"plain", "plain", "plain", "", "", "plain"},
        {"x\\y\\z.dat", "z.dat", "z", "x\\y\\", "dat", "x\\y\\z"},
        {"mixed\\dir/name.ext", "name.ext", "name", "mixed\\dir/", "ext", "mixed\\dir/name"},
        {"folder/", "", "", "folder/", "", "folder/"},
        {".hidden", ".hidden", "", "", "hidden", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFileTitle(c.path), c.title);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ExtractFileExtension(c.path), c.extension);
        EXPECT_EQ(RemoveFileExtension(c.path), c.withoutExtension);
    }
}
} // namespace
} // namespace Tovra
