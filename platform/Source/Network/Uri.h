#pragma once
// A strict reader of URI references (scheme, user information, host, port, path, query, fragment) that keeps
// a normalised text, and the percent-encoder for text placed into URLs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovra
{
// The parts of a URI as the parser finds them. Parts read before a failure stay filled in.
struct SUriParts
{
    std::string m_Scheme;   // lower case
    std::string m_UserInfo; // never written back into the normalised text
    std::string m_Host;     // lower case
    int32_t m_Port = -1;    // -1 when absent
    std::string m_Path = "/";
    std::string m_Query;    // without the "?"
    std::string m_Fragment; // without the "#"
};

// Parses text into parts; false at the first character outside its class. Logs nothing, so it also serves
// callers that only want the verdict.
bool ParseUri(std::string_view text, SUriParts& parts);
bool ParseUri(std::string_view text);

// The normalised text of a set of parts: scheme and host lower case, the user information left out.
std::string BuildUriText(const SUriParts& parts);

class Uri
{
public:
    // Parses; on failure logs "Failed to parse URI: %s" and keeps an empty text.
    explicit Uri(std::string_view text);
    explicit Uri(const char* text);

    // The normalised text; empty when parsing failed.
    const std::string& GetText() const { return m_Text; }
    bool IsValid() const { return !m_Text.empty(); }

    const std::string& GetScheme() const { return m_Parts.m_Scheme; }
    const std::string& GetUserInfo() const { return m_Parts.m_UserInfo; }
    const std::string& GetHost() const { return m_Parts.m_Host; }
    int32_t GetPort() const { return m_Parts.m_Port; }
    const std::string& GetPath() const { return m_Parts.m_Path; }
    const std::string& GetQuery() const { return m_Parts.m_Query; }
    const std::string& GetFragment() const { return m_Parts.m_Fragment; }

private:
    std::string m_Text;
    SUriParts m_Parts;
};

// Percent-encodes every byte that is neither unreserved nor reserved in URIs as "%" and two upper-case
// hexadecimal digits.
std::string EncodeUri(const std::string& text);
std::string EncodeUri(const char* text);
std::string EncodeUri(const char* text, size_t length);

// The name the host's web page uses for the same encoding.
inline std::string EscapeUriText(const std::string& text)
{
    return EncodeUri(text);
}
} // namespace Tovra
