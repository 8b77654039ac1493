/*
 * Flattens a tree of OPTION elements into a map from dotted names to text, and serves typed reads
 * and writes from that map. The constructor loads the tree and ReadConfigData walks it; afterwards
 * the getters all look up through Find, and the numeric ones convert the text on each call. The
 * widescreen answer lives at file scope, so it is shared by all stores and outlives each of them.
 */
#include "core/Source/Config/CConfig.h"

#include <cstdio>
#include <cstdlib>

#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
const char kOptionElement[] = "OPTION";
const char kNameAttribute[] = "NAME";
const char kSettingsExtension[] = ".nilo";
const char kWidescreenOption[] = "WIDESCREEN";

bool g_WidescreenAnswer = false;
// Kept apart from the answer because false is a valid answer and cannot also mean "not computed
// yet".
bool g_WidescreenStale = true;
} // namespace

std::string CConfig::SettingsFileNameFor(const std::string& executablePath)
{
    // The folder goes first, so a dot in a folder name is not taken for the extension. Only the
    // last extension is cut, and a leading dot is kept: "bin/game.v2.exe" gives "game.v2.nilo".
    std::string name = executablePath;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name + kSettingsExtension;
}

void CConfig::ResetWidescreenCache()
{
    g_WidescreenAnswer = false;
    g_WidescreenStale = true;
}

CConfig::CConfig(const std::string& basePath)
{
    const std::string path =
        (basePath.empty() ? WideToUtf8(GetExecutableBaseName()) : basePath) + kSettingsExtension;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    // A file that does not open is no error: the walk below then runs over the tree as Create made
    // it.
    if (std::shared_ptr<IStreamReader> reader = StreamReader::OpenFile(path))
        root->Load(reader, 0);
    ReadConfigData(root, std::string());
}

void CConfig::ReadConfigData(const std::shared_ptr<IXMLNode>& node, const std::string& prefix)
{
    if (!node)
        return;
    if (node->IsName(kOptionElement))
    {
        const std::string name = node->GetAttribute(kNameAttribute);
        // Text makes an element a value, and its child elements are then not read. A "GAMMA" with
        // text "1.2" inside a group "VIDEO" is stored as "VIDEO.GAMMA".
        if (!node->IsTextEmpty() && !name.empty())
        {
            const char* value = node->GetText();
            TV_LOG_INFO(3, "Loading option: %s = %s", name.c_str(), value);
            // emplace keeps the first value when a name occurs twice in the file, unlike the
            // setters, which overwrite.
            m_Options.emplace(prefix.empty() ? name : prefix + "." + name, value);
            return;
        }
        // An OPTION without a name is dropped together with everything below it.
        if (name.empty())
            return;
        TV_LOG_INFO(3, "Loading option group: %s", name.c_str());
        const std::string groupPrefix = prefix.empty() ? name : prefix + "." + name;
        for (uint32_t i = 0; i < node->GetChildCount(); ++i)
            ReadConfigData(node->GetChild(i), groupPrefix);
        return;
    }
    // Other elements are only passed through and add nothing to the prefix.
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        ReadConfigData(node->GetChild(i), prefix);
}

const std::string* CConfig::Find(const std::string& name) const
{
    auto it = m_Options.find(name);
    if (it == m_Options.end() || it->second.empty())
        return nullptr;
    return &it->second;
}

bool CConfig::GetString(const std::string& name, std::string& value)
{
    const std::string* found = Find(name);
    if (!found)
        return false;
    value = *found;
    return true;
}

bool CConfig::GetInt(const std::string& name, int32_t& value)
{
    const std::string* found = Find(name);
    if (!found)
        return false;
    // Text that is no number still counts as found: "12px" reads as 12 and "yes" as 0, which
    // GetBool turns into false.
    value = std::atoi(found->c_str());
    return true;
}

bool CConfig::GetBool(const std::string& name, bool& value)
{
    int32_t number = 0;
    if (!GetInt(name, number))
        return false;
    value = number != 0;
    return true;
}

bool CConfig::GetDouble(const std::string& name, double& value)
{
    const std::string* found = Find(name);
    if (!found)
        return false;
    value = std::atof(found->c_str());
    return true;
}

bool CConfig::GetFloat(const std::string& name, float& value)
{
    double number = 0.0;
    if (!GetDouble(name, number))
        return false;
    value = static_cast<float>(number);
    return true;
}

void CConfig::SetString(const std::string& name, const std::string& value)
{
    // An empty value is ignored, so an option cannot be cleared this way.
    if (name.empty() || value.empty())
        return;
    m_Options[name] = value;
}

void CConfig::SetBool(const std::string& name, bool value)
{
    SetInt(name, value ? 1 : 0);
}

void CConfig::SetFloat(const std::string& name, float value)
{
    if (name.empty())
        return;
    // Three decimals are kept, so 0.0004 is stored as "0.000" and reads back as 0.
    m_Options[name] = StringFormatNew("%0.3f", static_cast<double>(value));
}

void CConfig::SetInt(const std::string& name, int32_t value)
{
    if (name.empty())
        return;
    m_Options[name] = StringFormatNew("%d", value);
}

bool CConfig::IsEmpty()
{
    return false;
}

bool CConfig::IsWidescreen(bool refresh)
{
    // Once computed, the answer ignores later writes to the option until a call with refresh or
    // ResetWidescreenCache.
    if (!g_WidescreenStale && !refresh)
        return g_WidescreenAnswer;
    g_WidescreenStale = false;
    int32_t widescreen = 0;
    // A missing option is stored as 0, and the local value stays 0, so the answer is false.
    if (!GetInt(kWidescreenOption, widescreen))
        SetInt(kWidescreenOption, 0);
    g_WidescreenAnswer = widescreen != 0;
    return g_WidescreenAnswer;
}

int32_t CConfig::GetScreenWidth()
{
    return IsWidescreen(false) ? 1280 : 1024;
}

int32_t CConfig::GetScreenHeight()
{
    return 768;
}
} // namespace Tovra
