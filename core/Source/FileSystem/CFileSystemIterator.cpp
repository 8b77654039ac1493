#include "core/Source/FileSystem/CFileSystemIterator.h"

#include "core/Source/Base/NiloString.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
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
// neither a folder nor a regular file. One status call gives kind and size: a rescan lists every file.
bool FillEntry(const fs::path& path, SDirectoryEntry& entry)
{
    struct stat info = {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    entry.isDirectory = S_ISDIR(info.st_mode);
    if (!entry.isDirectory && !S_ISREG(info.st_mode))
        return false;
    entry.name = path.filename().string();
    entry.size = entry.isDirectory ? 0 : ClampSize(static_cast<uintmax_t>(info.st_size));
    entry.links = entry.isDirectory ? 1 : static_cast<uint32_t>(info.st_nlink);
    return true;
}

// The same for an entry of an open folder, by its name in it: the status is taken relative to the folder,
// so the system walks one name rather than the whole path again for each file (a rescan lists every file
// of the game). A folder's kind is known from the listing, with no status; a link is passed over.
bool FillListedEntry(DIR* folder, const dirent& listed, SDirectoryEntry& entry)
{
    if (listed.d_type == DT_LNK)
        return false;
    if (listed.d_type == DT_DIR)
    {
        entry.isDirectory = true;
        entry.name = listed.d_name;
        entry.size = 0;
        entry.links = 1;
        return true;
    }
    struct stat info = {};
    if (::fstatat(::dirfd(folder), listed.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
        return false;
    entry.isDirectory = S_ISDIR(info.st_mode);
    if (!entry.isDirectory && !S_ISREG(info.st_mode))
        return false;
    entry.name = listed.d_name;
    entry.size = entry.isDirectory ? 0 : ClampSize(static_cast<uintmax_t>(info.st_size));
    entry.links = entry.isDirectory ? 1 : static_cast<uint32_t>(info.st_nlink);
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
            DIR* folderHandle = ::opendir(resolved.c_str());
            if (folderHandle == nullptr)
            {
                const std::error_code error(errno, std::generic_category());
                if (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
                    TV_LOG_ERROR(1, "Error in file system access CFileSystemIterator::FindNextEntry, %s, %s",
                                 m_Pattern.c_str(), error.message().c_str());
                return false;
            }
            while (const dirent* listed = ::readdir(folderHandle))
            {
                const std::string_view name = listed->d_name;
                if (name == "." || name == "..")
                    continue;
                SDirectoryEntry found;
                if (FillListedEntry(folderHandle, *listed, found))
                    m_State->entries.push_back(std::move(found));
            }
            ::closedir(folderHandle);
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

// What identifies a folder and its state: every entry made, removed or renamed in it moves its time, and
// another folder put in its place is another inode.
struct SFolderState
{
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    timespec m_Modified{};
};

// Paths longer than this are not remembered missing.
constexpr size_t kMostMissingPathBytes = 256;
// A path found missing because the deepest start of it that exists as written, a folder, holds no entry of
// its next name in any case, with that folder's state then: while the folder is in that state the path is
// still missing, and each missing picture a map or a fuzz input names again is answered by one look at the
// folder instead of a walk of its path. The path's bytes lie in the slot, the folder being its first
// m_FolderLength of them: an entry made on the heap for each name found missing would be a block an input
// takes and never gives back, which libFuzzer answers by running the input again to look for a leak.
struct SMissingPath
{
    SFolderState m_Folder;
    uint16_t m_PathLength = 0;
    uint16_t m_FolderLength = 0;
    char m_Path[kMostMissingPathBytes];
};
// Slots for missing paths, chosen by the path's hash; a path taking a slot puts out the one it held.
constexpr size_t kMissingPathSlots = 256;

struct SFolderListings
{
    std::mutex m_Lock;
    std::unordered_map<std::string, SFolderListing> m_Folders;
    std::array<SMissingPath, kMissingPathSlots> m_Missing;
};

thread_local uint64_t t_PathWalks = 0;

// Never destroyed: a file may be opened during static destruction.
SFolderListings& FolderListings()
{
    static SFolderListings* const listings = new SFolderListings;
    return *listings;
}

template <typename TState>
bool SameState(const TState& known, const struct stat& status)
{
    return known.m_Device == status.st_dev && known.m_Inode == status.st_ino &&
           known.m_Modified.tv_sec == status.st_mtim.tv_sec && known.m_Modified.tv_nsec == status.st_mtim.tv_nsec;
}

SMissingPath& MissingPathSlot(SFolderListings& listings, const std::string& resolved)
{
    return listings.m_Missing[std::hash<std::string_view>{}(resolved) % kMissingPathSlots];
}

// Whether the path was found missing in a folder that is still as it was then.
bool IsKnownMissing(const std::string& resolved)
{
    if (resolved.size() >= kMostMissingPathBytes)
        return false;
    SFolderListings& listings = FolderListings();
    char folder[kMostMissingPathBytes];
    SFolderState known;
    {
        std::lock_guard<std::mutex> lock(listings.m_Lock);
        const SMissingPath& slot = MissingPathSlot(listings, resolved);
        if (slot.m_PathLength != resolved.size() || resolved.size() == 0 ||
            std::memcmp(slot.m_Path, resolved.data(), resolved.size()) != 0)
            return false;
        std::memcpy(folder, slot.m_Path, slot.m_FolderLength);
        folder[slot.m_FolderLength] = '\0';
        known = slot.m_Folder;
    }
    struct stat status = {};
    return ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) && SameState(known, status);
}

// Remembers the path missing below the folder, in the state it had when its listing lacked the path's next
// name.
void NoteMissing(const std::string& resolved, const std::string& folder, const SFolderState& state)
{
    if (resolved.size() >= kMostMissingPathBytes || folder.empty() || folder.size() >= resolved.size() ||
        resolved.compare(0, folder.size(), folder) != 0)
        return;
    SFolderListings& listings = FolderListings();
    std::lock_guard<std::mutex> lock(listings.m_Lock);
    SMissingPath& slot = MissingPathSlot(listings, resolved);
    slot.m_Folder = state;
    slot.m_PathLength = static_cast<uint16_t>(resolved.size());
    slot.m_FolderLength = static_cast<uint16_t>(folder.size());
    std::memcpy(slot.m_Path, resolved.data(), resolved.size());
}

// The entry of the folder whose name matches ignoring ASCII case, the first the folder's listing gives. Names
// missing from the file map come here one at a time (every missing picture a map or a fuzz input names),
// and each listed the whole folder: an unchanged folder's listing is used again.
bool FindInFolderIgnoringCase(const fs::path& folder, const std::string& name, fs::path& found,
                              SFolderState* missing = nullptr, bool* noted = nullptr)
{
    const std::string key = folder.string();
    std::string wanted = name;
    ToLowerAscii(wanted);
    struct stat status = {};
    const bool known = ::stat(key.c_str(), &status) == 0;
    const auto noteMissing = [&]
    {
        if (missing == nullptr || noted == nullptr)
            return;
        *missing = SFolderState{status.st_dev, status.st_ino, status.st_mtim};
        *noted = true;
    };
    SFolderListings& listings = FolderListings();
    if (known)
    {
        std::lock_guard<std::mutex> lock(listings.m_Lock);
        if (const auto folderIt = listings.m_Folders.find(key);
            folderIt != listings.m_Folders.end() && SameState(folderIt->second, status))
        {
            const auto nameIt = folderIt->second.m_Names.find(wanted);
            if (nameIt == folderIt->second.m_Names.end())
            {
                // The listing was kept only for a settled folder.
                noteMissing();
                return false;
            }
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
    if (known && !error && settled && !matched)
        noteMissing();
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
    if (IsKnownMissing(resolved))
        return {};
    std::error_code error;
    if (fs::exists(fs::path(resolved), error))
        return resolved;
    ++t_PathWalks;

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
        // A walk that ends at its start's folder is kept; one that went on below folders matched ignoring
        // case would depend on each of them, and is walked again.
        SFolderState folderState;
        bool settledMissing = false;
        if (!FindInFolderIgnoringCase(current, component.string(), found, i == next ? &folderState : nullptr,
                                      &settledMissing))
        {
            if (settledMissing)
                NoteMissing(resolved, current.string(), folderState);
            return {};
        }
        current = std::move(found);
    }
    return current.string();
}

uint64_t GetPathWalksIgnoringCaseCount()
{
    return t_PathWalks;
}
} // namespace Tovra
