#include "core/Source/FileSystem/CFileSystemIterator.h"

#include "core/Source/Base/NiloString.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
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

namespace
{
// A folder's names by their lower-case form (the first of each the listing gave), with what identifies the
// folder and its state when it was listed: every entry made, removed or renamed in a folder moves its
// modification time.
struct SFolderListing
{
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    timespec m_Modified{};
    std::unordered_map<std::string, std::string> m_Names;
};

// A listing is kept only when the folder's time lay this far before the listing began: a change within the
// clock's tick of the listing could leave the time where it was.
constexpr time_t kSettledSeconds = 2;
// Folders kept at most; past that they are all listed afresh.
constexpr size_t kMostFolders = 64;

struct SFolderListings
{
    std::mutex m_Lock;
    std::unordered_map<std::string, SFolderListing> m_Folders;
};

// Never destroyed: a file may be opened during static destruction.
SFolderListings& FolderListings()
{
    static SFolderListings* const listings = new SFolderListings;
    return *listings;
}

bool SameState(const SFolderListing& listing, const struct stat& status)
{
    return listing.m_Device == status.st_dev && listing.m_Inode == status.st_ino &&
           listing.m_Modified.tv_sec == status.st_mtim.tv_sec &&
           listing.m_Modified.tv_nsec == status.st_mtim.tv_nsec;
}

// The entry of the folder whose name matches ignoring ASCII case, the first the folder's listing gives. Names
// missing from the file map come here one at a time (every missing picture a map or a fuzz input names),
// and each listed the whole folder: an unchanged folder's listing is used again.
bool FindInFolderIgnoringCase(const fs::path& folder, const std::string& name, fs::path& found)
{
    const std::string key = folder.string();
    std::string wanted = name;
    ToLowerAscii(wanted);
    struct stat status = {};
    const bool known = ::stat(key.c_str(), &status) == 0;
    SFolderListings& listings = FolderListings();
    if (known)
    {
        std::lock_guard<std::mutex> lock(listings.m_Lock);
        if (const auto folderIt = listings.m_Folders.find(key);
            folderIt != listings.m_Folders.end() && SameState(folderIt->second, status))
        {
            const auto nameIt = folderIt->second.m_Names.find(wanted);
            if (nameIt == folderIt->second.m_Names.end())
                return false;
            found = folder / nameIt->second;
            return true;
        }
    }
    timespec listedAt{};
    clock_gettime(CLOCK_REALTIME, &listedAt);
    SFolderListing listing;
    listing.m_Device = status.st_dev;
    listing.m_Inode = status.st_ino;
    listing.m_Modified = status.st_mtim;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::string entry = it->path().filename().string();
        std::string lower = entry;
        ToLowerAscii(lower);
        listing.m_Names.emplace(std::move(lower), std::move(entry));
    }
    const auto nameIt = listing.m_Names.find(wanted);
    const bool matched = nameIt != listing.m_Names.end();
    if (matched)
        found = folder / nameIt->second;
    const bool settled = listedAt.tv_sec - status.st_mtim.tv_sec > kSettledSeconds;
    if (known && !error && settled)
    {
        std::lock_guard<std::mutex> lock(listings.m_Lock);
        if (listings.m_Folders.size() >= kMostFolders)
            listings.m_Folders.clear();
        listings.m_Folders.insert_or_assign(key, std::move(listing));
    }
    return matched;
}
} // namespace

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

    // Content names come from a case-insensitive world: match each missing component ignoring case. The
    // start of the path that exists as written is found from its end: a start exists only when every shorter
    // one does, and a file missing from a deep folder asked the system about every folder from the root.
    const fs::path wanted(resolved);
    const fs::path relative = wanted.relative_path();
    const std::vector<fs::path> components(relative.begin(), relative.end());
    fs::path current;
    size_t next = components.size();
    for (;; --next)
    {
        fs::path start = wanted.root_path();
        for (size_t i = 0; i < next; ++i)
            start /= components[i];
        if (next == 0 || fs::exists(fs::symlink_status(start, error)))
        {
            current = std::move(start);
            break;
        }
    }
    for (size_t i = next; i < components.size(); ++i)
    {
        const fs::path& component = components[i];
        const fs::path exact = current / component;
        // The first component past that start is known to be missing as written.
        if (i != next && fs::exists(fs::symlink_status(exact, error)))
        {
            current = exact;
            continue;
        }
        fs::path found;
        if (!FindInFolderIgnoringCase(current, component.string(), found))
            return {};
        current = std::move(found);
    }
    return current.string();
}
} // namespace Tovra
