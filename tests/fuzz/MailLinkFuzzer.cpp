// Mail links and URL encoding over any texts: every byte outside the safe set is encoded, and nothing that
// reaches the opener holds a control byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "platform/Source/Network/Uri.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
bool IsSafe(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    for (const char* safe = "-._~!#$&'()*+,/:;=?@[]"; *safe != '\0'; ++safe)
        if (c == static_cast<unsigned char>(*safe))
            return true;
    return false;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// True when the text is the encoding of something: safe bytes, and "%" with two upper-case hex digits.
bool IsEncoded(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%')
        {
            if (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (!IsSafe(c))
            return false;
    }
    return true;
}

bool g_SawControl = false;
bool CheckOpened(const std::string& url)
{
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F)
            g_SawControl = true;
    return true;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {"a@b.c\nHi there\nbody", std::string("x\0y\nz", 5), "caf\xC3\xA9\n&\n%41", "\n\n", "\x7F\x01\xFF"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string encoded = EncodeUri(text);
    TV_FUZZ_CHECK(IsEncoded(encoded), "an unsafe byte was left unencoded");
    size_t decodedLength = 0;
    for (size_t i = 0; i < encoded.size(); ++i, ++decodedLength)
        if (encoded[i] == '%')
            i += 2;
    TV_FUZZ_CHECK(decodedLength == text.size(), "the encoding does not stand for the text byte for byte");

    // Recipient, subject and body are the text's first three lines; a missing line is a missing part.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end = 0; parts.size() < 3; start = end + 1)
    {
        end = text.find('\n', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
    }
    auto part = [&parts](size_t index) { return index < parts.size() ? parts[index].c_str() : nullptr; };
    // c_str stops at a zero byte: the link is built from what the callers' texts hold up to there.
    const std::string link = BuildMailLink(part(0), part(1), part(2));
    TV_FUZZ_CHECK(link.rfind("mailto:", 0) == 0, "a mail link without its scheme");
    TV_FUZZ_CHECK(IsEncoded(link.substr(7)), "a mail link holds an unencoded byte");

    g_SawControl = false;
    SetUrlLauncher(&CheckOpened);
    SendMail(part(0), part(1), part(2));
    OpenURL(text);
    SetUrlLauncher(nullptr);
    TV_FUZZ_CHECK(!g_SawControl, "a control byte reached the opener");
    return 0;
}
