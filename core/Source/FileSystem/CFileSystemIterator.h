#pragma once
// Enumerates one folder for the file scan, the language scan and the package creator. Folders are resolved
// like every user path (relative to the executable's folder). Symbolic links are never reported, so a walk
// built on the iterator cannot be led out of its folder.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
struct SDirectoryEntry
{
    std::string name;
    bool isDirectory = false;
    // 0 for a directory.
    uint32_t size = 0;
    // The file's names on the disk (1 for a directory): a file with others may change under one of them.
    uint32_t links = 1;
};

class CFileSystemIterator
{
public:
    // wildcard: list the folder's entries; without it the one entry is the folder (or file) itself.
    CFileSystemIterator(const std::string& folder, bool wildcard);
    virtual ~CFileSystemIterator();
    CFileSystemIterator(const CFileSystemIterator&) = delete;
    CFileSystemIterator& operator=(const CFileSystemIterator&) = delete;

    bool FindNextEntry(SDirectoryEntry& entry);

private:
    struct SState;
    std::string m_Folder;
    std::string m_Pattern;
    bool m_Wildcard;
    std::unique_ptr<SState> m_State;
};

// The user path made absolute and, when it does not exist as written, the existing path whose components
// match it ignoring ASCII case ("\" counts as a separator). Empty when nothing matches or the path climbs
// out of its base folder.
std::string ResolvePathIgnoringCase(const std::string& userPath);
// How many paths this thread has walked on disk ignoring case, folder by folder, since it started: a path
// found missing before in a folder still as it was then is answered without a walk (for tests).
uint64_t GetPathWalksIgnoringCaseCount();
} // namespace Tovra
