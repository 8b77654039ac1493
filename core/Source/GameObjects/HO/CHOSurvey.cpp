#include "core/Source/GameObjects/HO/CHOSurvey.h"

#include <cinttypes>
#include <cstdio>

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOSurvey, 0)

namespace
{
std::weak_ptr<CHOSurvey>& RegisteredSurvey()
{
    static std::weak_ptr<CHOSurvey> survey;
    return survey;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

// The length of the longest prefix of at most limit bytes that ends on a character boundary: a cut never
// leaves the lead byte of a character without its continuation bytes.
size_t CharacterBoundary(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t cut = limit;
    // Back over continuation bytes (10xxxxxx) to the lead byte of the character the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
        --cut;
    return cut;
}
} // namespace

CHOSurvey::~CHOSurvey() = default;

bool CHOSurvey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

std::shared_ptr<CHOSurvey> CHOSurvey::GetActiveSurvey()
{
    return RegisteredSurvey().lock();
}

std::string CHOSurvey::BuildLogFileName(const std::string& projectName, int64_t seconds)
{
    // A separator or ".." in the name would put the file in another folder; control characters make names
    // no file system shows well.
    std::string name;
    for (char c : projectName)
    {
        if (!IsSeparator(c) && static_cast<unsigned char>(c) >= 0x20u && c != 0x7F)
            name += c;
    }
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find(".."))
        name.erase(at, 2);
    name.resize(CharacterBoundary(name, kProjectNameBytes));
    return "SL_" + name + "_" + std::to_string(seconds) + ".csv";
}

std::string CHOSurvey::QuoteField(const std::string& text)
{
    // Doubled quotes and blanks for line breaks: any object name stays one field of one line.
    std::string field = "\"";
    for (char c : text)
    {
        if (c == '"')
            field += "\"\"";
        else if (c == '\n' || c == '\r')
            field += ' ';
        else
            field += c;
    }
    field += '"';
    return field;
}

std::string CHOSurvey::FormatLogLine(int64_t wallSeconds, double hierarchyTime, double elapsed,
                                     const std::string& location, const std::string& item,
                                     const std::string& button, int32_t clicks)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%" PRId64 ";%f;%f;", wallSeconds, hierarchyTime, elapsed);
    return numbers + QuoteField(location) + ";" + QuoteField(item) + ";" + QuoteField(button) + ";" +
           std::to_string(clicks) + "\n";
}

void CHOSurvey::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
}
} // namespace Tovra
