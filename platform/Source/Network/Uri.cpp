/*
 * Splits a URI text from left to right and puts a normalised one together again. ParseUri moves
 * one position through the text; each part is cut out up to its next delimiter, held against its
 * character class and only then stored, so the first bad part ends the work. The Uri constructor
 * hands the parts to BuildUriText and keeps both. Nothing here decodes percent signs: they count
 * as ordinary characters of a part. EncodeUri shares only the character tests and stands apart
 * from the parsing.
 */
#include "platform/Source/Network/Uri.h"

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

#include <limits>

namespace Tovra
{
namespace
{
// Character tests are plain ASCII so that neither the locale nor bytes above 0x7F change a verdict.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAlnum(char c)
{
    return IsLetter(c) || IsAsciiDigit(c);
}

bool IsOneOf(char c, std::string_view set)
{
    return c != '\0' && set.find(c) != std::string_view::npos;
}

bool IsSchemeChar(char c)
{
    return IsAlnum(c) || IsOneOf(c, "+-.");
}

bool IsAuthorityChar(char c)
{
    return IsAlnum(c) || IsOneOf(c, "!$%&'*+,-.:;=@_{}~");
}

bool IsHostChar(char c)
{
    return IsAlnum(c) || IsOneOf(c, "!$%&'*+,-.:;=[]_{}~");
}

bool IsPathChar(char c)
{
    return IsAlnum(c) || IsOneOf(c, "!$%&'*+,-./:;=@_{}~");
}

bool IsQueryChar(char c)
{
    return IsPathChar(c) || c == '?';
}

template <typename Test>
bool AllOf(std::string_view text, Test test)
{
    for (char c : text)
    {
        if (!test(c))
            return false;
    }
    return true;
}

bool IsUnreservedOrReserved(unsigned char c)
{
    // The percent sign is not in this set, so text that is already encoded gets encoded again:
    // "%20" becomes "%2520".
    return IsAlnum(static_cast<char>(c)) || IsOneOf(static_cast<char>(c), "-._~!#$&'()*+,/:;=?@[]");
}
} // namespace

bool ParseUri(std::string_view text, SUriParts& parts)
{
    // Clearing first keeps values of an earlier parse out of the result. The text must therefore
    // not be a view into a string of the same parts.
    parts = SUriParts();
    if (text.empty())
        return false;

    size_t pos = 0;

    // A ":" only introduces a scheme when it comes before the first "/": "mail:x" is all path.
    const size_t colon = text.find(':');
    const size_t slash = text.find('/');
    if (colon != std::string_view::npos && slash != std::string_view::npos && colon < slash)
    {
        const std::string_view scheme = text.substr(0, colon);
        // AllOf accepts an empty text, so the empty scheme of ":/x" needs its own test, which also
        // guards the read of the first character.
        if (scheme.empty() || !IsLetter(scheme[0]) || !AllOf(scheme, IsSchemeChar))
            return false;
        parts.m_Scheme.assign(scheme);
        ToLowerAscii(parts.m_Scheme);
        pos = colon + 1;
    }

    if (text.substr(pos, 2) == "//")
    {
        pos += 2;
        size_t end = pos;
        // A third "/" right away means an empty authority ("file:///c/x").
        if (pos < text.size() && text[pos] != '/')
            end = text.find_first_of("/?#", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view authority = text.substr(pos, end - pos);
        if (!AllOf(authority, IsAuthorityChar))
            return false;

        std::string_view hostPart = authority;
        if (!authority.empty())
        {
            // Counts back over the trailing digits: in "h:8080" it stops at 2, just behind the
            // colon, which gives port 8080 and leaves "h" as the host part.
            size_t digits = authority.size();
            while (digits > 0 && IsAsciiDigit(authority[digits - 1]))
                --digits;
            // At least one digit behind a ":"; "h:" keeps its colon and a bare number is a host.
            if (digits < authority.size() && digits > 0 && authority[digits - 1] == ':')
            {
                int64_t port = 0;
                for (char c : authority.substr(digits))
                {
                    // The test after each digit keeps the sum far inside int64_t, and the value
                    // fits the int32_t field: 2147483647 passes, 2147483648 fails the whole parse.
                    port = port * 10 + (c - '0');
                    if (port > std::numeric_limits<int32_t>::max())
                        return false;
                }
                parts.m_Port = static_cast<int32_t>(port);
                hostPart = authority.substr(0, digits - 1);
            }
        }

        // The port is already gone here, so a colon in the user information does no harm:
        // "u:1@h:80" gives port 80, user information "u:1" and host "h".
        const size_t at = hostPart.find('@');
        if (at != std::string_view::npos)
        {
            parts.m_UserInfo.assign(hostPart.substr(0, at));
            hostPart.remove_prefix(at + 1);
        }
        if (!AllOf(hostPart, IsHostChar))
            return false;
        parts.m_Host.assign(hostPart);
        ToLowerAscii(parts.m_Host);
        pos = end;
    }

    size_t pathEnd = text.find_first_of("?#", pos);
    if (pathEnd == std::string_view::npos)
        pathEnd = text.size();
    const std::string_view path = text.substr(pos, pathEnd - pos);
    if (!AllOf(path, IsPathChar))
        return false;
    parts.m_Path.assign(path);
    if (parts.m_Path.empty())
        parts.m_Path = "/";
    pos = pathEnd;

    if (pos < text.size() && text[pos] == '?')
    {
        ++pos;
        size_t queryEnd = text.find('#', pos);
        if (queryEnd == std::string_view::npos)
            queryEnd = text.size();
        const std::string_view query = text.substr(pos, queryEnd - pos);
        if (!AllOf(query, IsQueryChar))
            return false;
        parts.m_Query.assign(query);
        pos = queryEnd;
    }

    if (pos < text.size() && text[pos] == '#')
    {
        ++pos;
        const std::string_view fragment = text.substr(pos);
        if (!AllOf(fragment, IsQueryChar))
            return false;
        parts.m_Fragment.assign(fragment);
        pos = text.size();
    }

    return pos == text.size();
}

bool ParseUri(std::string_view text)
{
    SUriParts parts;
    return ParseUri(text, parts);
}

std::string BuildUriText(const SUriParts& parts)
{
    std::string scheme = parts.m_Scheme;
    std::string host = parts.m_Host;
    std::string path = parts.m_Path;
    ToLowerAscii(scheme);
    ToLowerAscii(host);
    if (!host.empty())
    {
        // Without the slash a host "h" and a path "x" would run together as "hx".
        if (path.empty() || path[0] != '/')
            path.insert(path.begin(), '/');
    }

    std::string text;
    if (!scheme.empty())
    {
        text += scheme;
        text += ':';
    }
    if (!host.empty())
    {
        text += "//";
        text += host;
        if (parts.m_Port >= 0)
        {
            text += ':';
            text += std::to_string(parts.m_Port);
        }
    }
    else if (scheme == "file")
    {
        text += "//";
    }
    text += path;
    if (!parts.m_Query.empty())
    {
        text += '?';
        text += parts.m_Query;
    }
    if (!parts.m_Fragment.empty())
    {
        text += '#';
        text += parts.m_Fragment;
    }
    return text;
}

Uri::Uri(std::string_view text)
{
    if (ParseUri(text, m_Parts))
    {
        m_Text = BuildUriText(m_Parts);
        return;
    }
    const std::string shown(text);
    TV_LOG_ERROR(0, "Failed to parse URI: %s", shown.c_str());
}

Uri::Uri(const char* text) : Uri(text != nullptr ? std::string_view(text) : std::string_view())
{
}

std::string EncodeUri(const char* text, size_t length)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string result;
    if (text == nullptr)
        return result;
    result.reserve(length);
    for (size_t i = 0; i < length; ++i)
    {
        // Unsigned, or a byte above 0x7F could turn negative and index outside hexDigits; 0xE9
        // gives 14 and 9, written "%E9".
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsUnreservedOrReserved(c))
        {
            result += static_cast<char>(c);
            continue;
        }
        result += '%';
        result += hexDigits[c >> 4];
        result += hexDigits[c & 0x0F];
    }
    return result;
}

std::string EncodeUri(const std::string& text)
{
    // Passing the size lets zero bytes inside the string through as "%00"; the pointer overload
    // below stops at the first one.
    return EncodeUri(text.data(), text.size());
}

std::string EncodeUri(const char* text)
{
    return text != nullptr ? EncodeUri(text, std::char_traits<char>::length(text)) : std::string();
}
} // namespace Tovra
