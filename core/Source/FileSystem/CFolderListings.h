#pragma once
// The listings of the folders a file system's scans walk, kept while the system reports no change in them.
// A content tool rescans the whole game to see what an artist changed; listing every folder again takes one
// status call per file, and most rescans find nothing changed. Each listed folder is watched (inotify): any
// entry made, removed, renamed or written in it, or the folder itself moved or removed, drops its listing,
// and the next scan reads it afresh. The watch sees changes made by any process, by the time the call that
// made them returns, so a scan after a change always reads the changed folder.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

#include "core/Source/FileSystem/CFileSystemIterator.h"

namespace Tovra
{
class CFolderListings
{
public:
    CFolderListings();
    ~CFolderListings();
    CFolderListings(const CFolderListings&) = delete;
    CFolderListings& operator=(const CFolderListings&) = delete;

    // What CFileSystemIterator(folder, true) lists, in its order.
    void List(const std::string& folder, std::vector<SDirectoryEntry>& entries);

    // How many folders this thread has read from the disk through listings (for tests).
    static uint64_t GetFolderReadsCount();

private:
    struct SFolder
    {
        int m_Watch = -1;
        dev_t m_Device = 0;
        ino_t m_Inode = 0;
        bool m_Listed = false;
        std::vector<SDirectoryEntry> m_Entries;
    };

    void TakeEvents();
    void Forget(int watch, bool watchEnded);
    void ForgetAll();
    // Whether a kept listing still holds for the folder: the same folder lies at the path, and the files with
    // other names elsewhere (hard links, written there without a word to this folder's watch) are as listed.
    bool IsCurrent(const std::string& resolved, SFolder& folder);

    int m_Notify = -1;
    // By resolved path.
    std::unordered_map<std::string, SFolder> m_Folders;
    // The paths of each watch: two paths of one folder share it.
    std::unordered_map<int, std::vector<std::string>> m_Paths;
};
} // namespace Tovra
