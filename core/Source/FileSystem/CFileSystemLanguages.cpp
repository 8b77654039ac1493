// The languages of CFileSystem: which exist, which one is picked at start-up, and switching to another.
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CFileSystemIterator.h"
#include "core/Source/FileSystem/FileSystemNames.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace Tovra
{
namespace
{
// Cuts the extension off the last component of a path. A dot before the last separator belongs to
// a folder and is left alone: "data/pack.nlo" gives "data/pack", while "v1.2/pack" comes back
// whole.
std::string LanguageFileStem(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path;
    return path.substr(0, dot);
}

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

// Three sources are tried in order: the environment's JSON list, its load info, then the folders
// beside the main root. The first two return once they apply, so their results are never mixed
// with a folder scan.
void CFileSystem::FillLanguageList(const std::string& rootPrefix)
{
    if (!m_Languages.empty())
        return;

    std::string fromJson;
    if (m_Environment && m_Environment->GetJsonString(FileSystemNames::kJsonLanguages, fromJson) &&
        !fromJson.empty())
    {
        SplitString(fromJson, m_Languages, ",", true, true);
        return;
    }

    if (m_Environment && m_Environment->IsLoadInfoLoaded())
    {
        // A language counts when none of its packages is missing. One with no packages listed
        // counts too, as allPresent starts out true.
        for (const auto& [code, packages] : m_Environment->GetLoadInfoLanguagePackages())
        {
            bool allPresent = true;
            for (const std::string& package : packages)
            {
                if (CanOpenFile(rootPrefix + package, 0))
                    continue;
                // An unpacked package will do as well: for "pack_de.nlo" the info file is looked
                // for in the folder "pack_de".
                if (CanOpenFile(
                        rootPrefix + LanguageFileStem(package) + "/" + FileSystemNames::kPackageInfoFile, 0))
                    continue;
                allPresent = false;
                break;
            }
            if (allPresent)
                m_Languages.push_back(code);
        }
        // Returns even when no language was complete; the list then stays empty and PickLanguage
        // falls back to the default.
        return;
    }

    const std::string main = FileSystemNames::kMainFolder;
    const std::string languagePrefix = FileSystemNames::kLanguagePrefix;
    for (const std::string& root : m_RootPaths)
    {
        std::string trimmed = root;
        // Without this, a root ending in a separator would have an empty last component and its
        // parent would be the root itself.
        while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\'))
            trimmed.pop_back();
        if (BareFileName(LanguageFileStem(trimmed)) != main)
            continue;
        const size_t separator = trimmed.find_last_of("/\\");
        const std::string parent = separator == std::string::npos ? "./" : trimmed.substr(0, separator);
        CFileSystemIterator iterator(parent, true);
        SDirectoryEntry entry;
        while (iterator.FindNextEntry(entry))
        {
            if (entry.name.compare(0, languagePrefix.size(), languagePrefix) != 0)
                continue;
            // The two-letter code sits at positions 5 and 6, so a folder's name is 7 characters
            // long and a package's 11, the last four being ".nlo". Longer names that share the
            // prefix are passed over.
            const bool languageFolder = entry.isDirectory && entry.name.size() == 7;
            const bool languagePackage =
                !entry.isDirectory && entry.name.size() == 11 && entry.name.compare(7, 4, ".nlo") == 0;
            if (languageFolder || languagePackage)
                m_Languages.push_back(Utf8ToLower(entry.name.substr(5, 2)));
        }
    }
    std::string joined;
    JoinStrings(m_Languages, joined, ", ", false);
    TV_LOG_INFO(0, "Available languages: %s", joined.c_str());
}

// Chooses from m_Languages, so FillLanguageList has to run first. A language already set is kept;
// otherwise the forced setting comes first, then the user's languages, then the default.
void CFileSystem::PickLanguage()
{
    if (!m_Language.empty())
        return;

    std::string forced;
    GetSettingString(FileSystemNames::kSettingCurrentLanguage, forced);
    // Contains compares exactly, and the folder scan stores codes in lower case, so a setting of
    // "DE" has to become "de" to match.
    forced = ToLowerAsciiCopy(forced);
    if (!forced.empty())
    {
        TV_LOG_INFO(0, "Language forced by configuration file to: %s", forced.c_str());
        if (Contains(m_Languages, forced))
        {
            m_Language = forced;
            TV_LOG_INFO(0, "Selected language: %s", m_Language.c_str());
            return;
        }
        TV_LOG_ERROR(0, "Forced language is not available. Regular detection method will be applied.");
    }

    if (m_Languages.empty())
    {
        m_Language = FileSystemNames::kDefaultLanguage;
    }
    else
    {
        // The order of the user's languages decides, not that of m_Languages: with "fr", "de"
        // wanted and "en", "de" present, "de" is picked.
        for (const std::string& code : GetUserLanguages())
        {
            if (Contains(m_Languages, code))
            {
                m_Language = code;
                break;
            }
        }
        if (m_Language.empty())
            m_Language = Contains(m_Languages, FileSystemNames::kDefaultLanguage)
                             ? FileSystemNames::kDefaultLanguage
                             : m_Languages.front();
    }
    TV_LOG_INFO(0, "Selected language: %s", m_Language.c_str());
}

void CFileSystem::SetLanguage(const std::string& code)
{
    // Declared outside the locked block so that Refresh can run after m_MapLock is released.
    bool rescan = true;
    {
        ScopedLock lock(m_MapLock);
        // Set before ScanWouldFindTheMap is asked, so that the answer is about the new language.
        m_Language = code;
        // A language whose folders are those of the last scan changes nothing in the map, unless the disk or
        // the mounted packages changed since; a game switching back and forth (the font script's tour of the
        // languages, a player trying them out) read every folder and package index again each time.
        rescan = !ScanWouldFindTheMap();
    }
    TV_LOG_INFO(0, "Selected language: %s", code.c_str());
    if (rescan)
        Refresh(nullptr);
}

std::string CFileSystem::GetLanguage()
{
    ScopedLock lock(m_MapLock);
    return m_Language;
}

uint32_t CFileSystem::GetLanguageCount()
{
    ScopedLock lock(m_MapLock);
    return static_cast<uint32_t>(m_Languages.size());
}

// An index past the end gives the last language: with three, index 7 returns the third. An empty
// string means the list is empty, so loops must stop by GetLanguageCount.
std::string CFileSystem::GetLanguageAt(uint32_t index)
{
    ScopedLock lock(m_MapLock);
    if (m_Languages.empty())
        return {};
    return m_Languages[std::min<size_t>(index, m_Languages.size() - 1)];
}

// Judged by the folder the file is found in, for the current language: the answer can change after
// SetLanguage. A name without a search folder is not localized.
bool CFileSystem::IsFileLocalized(const std::string& name)
{
    const std::string dir = GetSearchDirOf(name);
    return !dir.empty() && dir.find(FileSystemNames::kLanguagePrefix + GetLanguage()) != std::string::npos;
}
} // namespace Tovra
