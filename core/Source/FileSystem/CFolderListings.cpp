#include "core/Source/FileSystem/CFolderListings.h"

#include "platform/Source/Platform/PlatformServices.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Tovra
{
namespace
{
thread_local uint64_t t_FolderReads = 0;

// Everything that can add, remove, rename or resize an entry of the folder, or take the folder away. Reads
// and opens are left out: a scan's own loads would drop the listings they came from.
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                    IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The path the iterator lists for the folder.
bool ResolveFolder(const std::string& folder, std::string& resolved)
{
    std::string path = folder;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
        path = ".";
    return ResolveWritePath(path, resolved);
}

void ReadFromDisk(const std::string& folder, std::vector<SDirectoryEntry>& entries)
{
    ++t_FolderReads;
    entries.clear();
    CFileSystemIterator iterator(folder, true);
    SDirectoryEntry found;
    while (iterator.FindNextEntry(found))
        entries.push_back(found);
}
} // namespace

CFolderListings::CFolderListings()
{
    // Without a watch (no inotify here, or its instances used up) every listing is read from the disk.
    m_Notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

CFolderListings::~CFolderListings()
{
    if (m_Notify >= 0)
        ::close(m_Notify);
}

uint64_t CFolderListings::GetFolderReadsCount()
{
    return t_FolderReads;
}

void CFolderListings::List(const std::string& folder, std::vector<SDirectoryEntry>& entries)
{
    std::string resolved;
    if (m_Notify < 0 || !ResolveFolder(folder, resolved))
    {
        ReadFromDisk(folder, entries);
        return;
    }
    TakeEvents();
    auto known = m_Folders.find(resolved);
    if (known != m_Folders.end() && known->second.m_Listed && IsCurrent(resolved, known->second))
    {
        entries = known->second.m_Entries;
        return;
    }
    // The watch comes before the listing: a change made while the folder is read is reported, and drops
    // the listing at the next scan.
    const int watch = ::inotify_add_watch(m_Notify, resolved.c_str(), kWatchedEvents);
    struct stat info = {};
    if (watch < 0 || ::stat(resolved.c_str(), &info) != 0)
    {
        if (known != m_Folders.end())
            known->second.m_Listed = false;
        ReadFromDisk(folder, entries);
        return;
    }
    ReadFromDisk(folder, entries);
    SFolder& kept = m_Folders[resolved];
    if (kept.m_Watch != watch)
    {
        // Another folder now at the path: the old one's watch no longer speaks for it.
        auto old = m_Paths.find(kept.m_Watch);
        if (old != m_Paths.end())
            old->second.erase(std::remove(old->second.begin(), old->second.end(), resolved), old->second.end());
        kept.m_Watch = watch;
        std::vector<std::string>& paths = m_Paths[watch];
        if (std::find(paths.begin(), paths.end(), resolved) == paths.end())
            paths.push_back(resolved);
    }
    kept.m_Device = info.st_dev;
    kept.m_Inode = info.st_ino;
    kept.m_Entries = entries;
    kept.m_Listed = true;
}

bool CFolderListings::IsCurrent(const std::string& resolved, SFolder& folder)
{
    // A folder higher up renamed or replaced puts another folder at the path, which the watch of the old
    // one never hears of.
    struct stat info = {};
    if (::stat(resolved.c_str(), &info) != 0 || info.st_dev != folder.m_Device || info.st_ino != folder.m_Inode)
        return false;
    for (SDirectoryEntry& entry : folder.m_Entries)
    {
        if (entry.isDirectory || entry.links <= 1)
            continue;
        const std::string path = resolved + "/" + entry.name;
        struct stat file = {};
        if (::lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
            return false;
        entry.size = file.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(file.st_size);
        entry.links = static_cast<uint32_t>(file.st_nlink);
    }
    return true;
}

void CFolderListings::TakeEvents()
{
    alignas(inotify_event) char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(m_Notify, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0)
        {
            // The watch can no longer be trusted to have told everything: no listing is kept from now on.
            ForgetAll();
            ::close(m_Notify);
            m_Notify = -1;
            return;
        }
        for (ssize_t at = 0; at < got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0)
            {
                // Events were lost: any folder may have changed.
                for (auto& [path, folder] : m_Folders)
                    folder.m_Listed = false;
                continue;
            }
            Forget(event->wd, (event->mask & IN_IGNORED) != 0);
        }
    }
}

void CFolderListings::Forget(int watch, bool watchEnded)
{
    auto paths = m_Paths.find(watch);
    if (paths == m_Paths.end())
        return;
    for (const std::string& path : paths->second)
    {
        auto folder = m_Folders.find(path);
        if (folder == m_Folders.end())
            continue;
        if (watchEnded)
            m_Folders.erase(folder);
        else
            folder->second.m_Listed = false;
    }
    if (watchEnded)
        m_Paths.erase(paths);
}

void CFolderListings::ForgetAll()
{
    m_Folders.clear();
    m_Paths.clear();
}
} // namespace Tovra
