/*
 * Checks the URI parser, the text builder and the percent-encoder through fixed tables and a few
 * single cases. One table gives, for each accepted input, the normalised text and the parts, and
 * serves two tests: the first compares text and parts, the second parses the normalised text again
 * and expects it unchanged. A second table holds inputs that must be refused, and there the log is
 * captured as well, since the Uri constructor reports a failure by a message and an empty text.
 * The remaining tests cover null pointers, embedded NUL bytes, parts left after a failure, and
 * texts built from parts.
 */
#include "platform/Source/Network/Uri.h"

#include "tests/async/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovra;

namespace
{
struct SParseCase
{
    const char* m_Input;
    const char* m_Text; // normalised text; "" when parsing fails
    // Empty also for "mail:x", which stays whole in the path, while "ab:x/y" does give "ab".
    const char* m_Scheme;
    const char* m_UserInfo;
    const char* m_Host;
    int32_t m_Port;
    const char* m_Path;
    const char* m_Query;
    const char* m_Fragment;
};

// Scheme and host are lowered but the path is not, a missing path after a host becomes "/", and
// the user info is kept as a part but left out of the text.
const SParseCase g_ParseCases[] = {
    {"AB://Host.X:8080/a?b=1#c", "ab://host.x:8080/a?b=1#c", "ab", "", "host.x", 8080, "/a", "b=1", "c"},
    {"ab://h", "ab://h/", "ab", "", "h", -1, "/", "", ""},
    {"file:///c/x", "file:///c/x", "file", "", "", -1, "/c/x", "", ""},
    {"ab://user:pw@h/x", "ab://h/x", "ab", "user:pw", "h", -1, "/x", "", ""},
    {"ab://user@h:81/x", "ab://h:81/x", "ab", "user", "h", 81, "/x", "", ""},
    {"ab://h:/x", "ab://h:/x", "ab", "", "h:", -1, "/x", "", ""},
    {"ab://8080/x", "ab://8080/x", "ab", "", "8080", -1, "/x", "", ""},
    {"ab://h:0", "ab://h:0/", "ab", "", "h", 0, "/", "", ""},
    {"mail:x", "mail:x", "", "", "", -1, "mail:x", "", ""},
    {"ab:x/y", "ab:x/y", "ab", "", "", -1, "x/y", "", ""},
    {"ab:///x", "ab:/x", "ab", "", "", -1, "/x", "", ""},
    {"//Host/p", "//host/p", "", "", "host", -1, "/p", "", ""},
    {"ab://h?q", "ab://h/?q", "ab", "", "h", -1, "/", "q", ""},
    {"ab://h#f", "ab://h/#f", "ab", "", "h", -1, "/", "", "f"},
    {"ab://h/p?a?b#c?d", "ab://h/p?a?b#c?d", "ab", "", "h", -1, "/p", "a?b", "c?d"},
    {"ab://h/?#", "ab://h/", "ab", "", "h", -1, "/", "", ""},
    {"a+b.c-d://h/", "a+b.c-d://h/", "a+b.c-d", "", "h", -1, "/", "", ""},
    // A "%" is an ordinary character; nothing after it is looked at, even at the very end.
    {"ab://h/%", "ab://h/%", "ab", "", "h", -1, "/%", "", ""},
    {"ab://h/%zz?%#%", "ab://h/%zz?%#%", "ab", "", "h", -1, "/%zz", "%", "%"},
    {"ab://h%4", "ab://h%4/", "ab", "", "h%4", -1, "/", "", ""},
    {"rel/path", "rel/path", "", "", "", -1, "rel/path", "", ""},
};

const char* const g_FailingInputs[] = {
    "",            // empty text
    "1ab://x",     // scheme must begin with a letter
    "://x",        // empty scheme
    "a_b://x",     // "_" is not a scheme character
    "ab://h h/",   // space in the authority
    "ab://[::1]/", // brackets are not authority characters
    "ab://h/a b",  // space in the path
    "ab://h/a\"",  // quote in the path
    "ab://h/?a b", // space in the query
    "ab://h/#a#b", // "#" inside the fragment
    "ab://a@b@c/", // "@" is not a host character
    "ab://h/\xC3\xA9",
    "ab://h:99999999999/", // a port that no 32-bit number holds
};
} // namespace

TEST(Uri, ParsesAndNormalisesTable)
{
    for (const SParseCase& c : g_ParseCases)
    {
        SCOPED_TRACE(c.m_Input);
        const Uri uri(c.m_Input);
        EXPECT_EQ(uri.GetText(), c.m_Text);
        EXPECT_TRUE(uri.IsValid());
        EXPECT_EQ(uri.GetScheme(), c.m_Scheme);
        EXPECT_EQ(uri.GetUserInfo(), c.m_UserInfo);
        EXPECT_EQ(uri.GetHost(), c.m_Host);
        EXPECT_EQ(uri.GetPort(), c.m_Port);
        EXPECT_EQ(uri.GetPath(), c.m_Path);
        EXPECT_EQ(uri.GetQuery(), c.m_Query);
        EXPECT_EQ(uri.GetFragment(), c.m_Fragment);
        EXPECT_TRUE(ParseUri(c.m_Input));
    }
}

TEST(Uri, NormalisedTextParsesToTheSameText)
{
    for (const SParseCase& c : g_ParseCases)
    {
        SCOPED_TRACE(c.m_Input);
        // The user info is already gone from the first text, so this pass compares the text alone
        // and not the parts.
        const Uri again(Uri(c.m_Input).GetText());
        EXPECT_EQ(again.GetText(), c.m_Text);
    }
}

TEST(Uri, RefusesTextsOutsideTheCharacterClasses)
{
    for (const char* input : g_FailingInputs)
    {
        SCOPED_TRACE(input);
        EXPECT_FALSE(ParseUri(input));
        // Starts after the ParseUri call, so the message looked for below can come from the
        // constructor alone.
        Tovra::Test::CLogCapture capture;
        const Uri uri(input);
        const std::string log = capture.Take();
        EXPECT_EQ(uri.GetText(), "");
        EXPECT_FALSE(uri.IsValid());
        // For the empty input this looks for the bare prefix.
        EXPECT_NE(log.find(std::string("Failed to parse URI: ") + input), std::string::npos) << log;
    }
}

TEST(Uri, RefusesMissingTextAndEmbeddedNul)
{
    EXPECT_FALSE(Uri(static_cast<const char*>(nullptr)).IsValid());
    EXPECT_FALSE(ParseUri(std::string_view("ab://h/a\0b", 10)));
}

TEST(Uri, KeepsPartsReadAfterAFailure)
{
    Tovra::Test::CLogCapture capture;
    // The space in the path fails the parse after scheme and host were read and lowered, and those
    // two stay readable.
    const Uri uri("AB://Host/a b");
    EXPECT_EQ(uri.GetText(), "");
    EXPECT_EQ(uri.GetScheme(), "ab");
    EXPECT_EQ(uri.GetHost(), "host");
}

TEST(Uri, BuildsTextFromPartsWithoutUserInfo)
{
    SUriParts parts;
    parts.m_Scheme = "HTTP";
    parts.m_UserInfo = "secret";
    parts.m_Host = "Example.Org";
    parts.m_Port = 8;
    // Has no leading slash; the builder puts one between the port and the path.
    parts.m_Path = "a/b";
    EXPECT_EQ(BuildUriText(parts), "http://example.org:8/a/b");

    // The port 8 and the user info are still set from above, yet neither shows in the text once
    // the host is empty.
    parts.m_Host.clear();
    parts.m_Scheme = "file";
    parts.m_Path = "/x";
    EXPECT_EQ(BuildUriText(parts), "file:///x");
}

TEST(Uri, EncodesEveryByteOutsideTheUnreservedAndReservedSets)
{
    struct
    {
        // A std::string because one input has a NUL inside, which needs an explicit length.
        std::string m_Input;
        std::string m_Expected;
    } const cases[] = {
        {"a b%c/\xC3\xA9", "a%20b%25c/%C3%A9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"!#$&'()*+,/:;=?@[]", "!#$&'()*+,/:;=?@[]"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("\x01\x7F\xFF", 3), "%01%7F%FF"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Input);
        EXPECT_EQ(EncodeUri(c.m_Input), c.m_Expected);
        EXPECT_EQ(EncodeUri(c.m_Input.data(), c.m_Input.size()), c.m_Expected);
        EXPECT_EQ(EscapeUriText(c.m_Input), c.m_Expected);
    }
    EXPECT_EQ(EncodeUri("a b"), "a%20b");
    EXPECT_EQ(EncodeUri(static_cast<const char*>(nullptr)), "");
    // A null pointer gives empty text even when a length comes with it.
    EXPECT_EQ(EncodeUri(nullptr, 5), "");
}
