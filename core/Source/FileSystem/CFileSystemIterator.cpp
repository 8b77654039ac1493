#include "core/Source/FileSystem/CFileSystemIterator.h"

#include "core/Source/Base/NiloString.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace Tovra
{
namespace fs = std::filesystem;

struct CFileSystemIterator::SState
{
    std::vector<SDirectoryEntry> entries;
    size_t next = 0;
    bool started = false;
};

namespace
{
uint32_t ClampSize(uintmax_t size)
{
    return size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(size);
}

// Fills the entry from a status taken without following links; false for links and anything that is
// neither a folder nor a regular file.
bool FillEntry(const fs::path& path, SDirectoryEntry& entry)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || fs::is_symlink(status))
        return false;
    entry.name = path.filename().string();
    entry.isDirectory = fs::is_directory(status);
    entry.size = 0;
    if (entry.isDirectory)
        return true;
    if (!fs::is_regular_file(status))
        return false;
    const uintmax_t size = fs::file_size(path, error);
    entry.size = error ? 0 : ClampSize(size);
    return true;
}
} // namespace

CFileSystemIterator::CFileSystemIterator(const std::string& folder, bool wildcard)
    : m_Folder(folder), m_Wildcard(wildcard), m_State(std::make_unique<SState>())
{
    m_Pattern = folder;
    std::replace(m_Pattern.begin(), m_Pattern.end(), '/', '\\');
    if (wildcard)
        m_Pattern += "/*.*";
}

CFileSystemIterator::~CFileSystemIterator() = default;

bool CFileSystemIterator::FindNextEntry(SDirectoryEntry& entry)
{
    if (!m_State->started)
    {
        m_State->started = true;
        std::string folder = m_Folder;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        if (folder.empty())
            folder = ".";
        std::string resolved;
        if (!ResolveWritePath(folder, resolved))
            return false;
        if (!m_Wildcard)
        {
            SDirectoryEntry single;
            if (FillEntry(fs::path(resolved), single))
                m_State->entries.push_back(single);
        }
        else
        {
            std::error_code error;
            fs::directory_iterator it(resolved, error);
            if (error)
            {
                if (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
                    TV_LOG_ERROR(1, "Error in file system access CFileSystemIterator::FindNextEntry, %s, %s",
                                 m_Pattern.c_str(), error.message().c_str());
                return false;
            }
            for (fs::directory_iterator end; it != end; it.increment(error))
            {
                SDirectoryEntry found;
                if (FillEntry(it->path(), found))
                    m_State->entries.push_back(std::move(found));
            }
            // Listing order decides which of two equal names wins, so make it the same on every disk: by
            // name, ignoring ASCII case, as the content tools saw it.
            std::sort(m_State->entries.begin(), m_State->entries.end(),
                      [](const SDirectoryEntry& a, const SDirectoryEntry& b)
                      {
                          const int order = CompareNoCase(a.name.c_str(), b.name.c_str());
                          return order != 0 ? order < 0 : a.name < b.name;
                      });
        }
    }
    if (m_State->next >= m_State->entries.size())
        return false;
    entry = m_State->entries[m_State->next++];
    return true;
}

std::string ResolvePathIgnoringCase(const std::string& userPath)
{
    std::string path = userPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string resolved;
    if (path.empty() || !ResolveWritePath(path, resolved))
        return {};
    std::error_code error;
    if (fs::exists(fs::path(resolved), error))
        return resolved;

    // Content names come from a case-insensitive world: match each missing component ignoring case.
    const fs::path wanted(resolved);
    fs::path current = wanted.root_path();
    for (const fs::path& component : wanted.relative_path())
    {
        const fs::path exact = current / component;
        if (fs::exists(fs::symlink_status(exact, error)))
        {
            current = exact;
            continue;
        }
        bool found = false;
        for (fs::directory_iterator it(current, error), end; !error && it != end; it.increment(error))
        {
            if (StringEqualsNoCase(it->path().filename().string(), component.string()))
            {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found)
            return {};
    }
    return current.string();
}
} // namespace Tovra
