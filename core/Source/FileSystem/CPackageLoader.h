#pragma once
// One opened package file: reads its directory into the file map and owns the one file handle and the one
// lock through which every read of the package goes, from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
class CFileMap;
class CFileMapEntryBlock;
class IStream;

class CPackageLoader : public std::enable_shared_from_this<CPackageLoader>
{
public:
    // folder: the package's directory path; the package file is that path followed by ".nlo". scrambled
    // says whether this platform's packages are scrambled and hashed.
    CPackageLoader(const std::string& folder, bool scrambled);
    ~CPackageLoader();
    CPackageLoader(const CPackageLoader&) = delete;
    CPackageLoader& operator=(const CPackageLoader&) = delete;

    bool TryToLoadPackage(CFileMap& fileMap, bool checkIntegrity);

    // The package's directory path with every "/" turned into "\".
    const std::string& GetName() const { return m_Name; }
    // The file the loader reads: the directory path as given, "." and "nlo".
    const std::string& GetFilePath() const { return m_FilePath; }
    bool IsScrambled() const { return m_Scrambled; }
    uint32_t GetOpenStreamCount() const { return m_OpenStreams.load(); }
    // The bytes the window of small reads has room for (none before the first such read).
    uint32_t GetWindowRoom() const { return m_WindowRoom; }

    // Reads count bytes at an absolute package offset, unscrambled; the number delivered (all or 0). Takes
    // the package lock for the seek and every chunk, since all streams of a package share one file position.
    // entryEnd is where the reading stream's file ends in the package: a small read brings the rest of its
    // file along when that fits the window.
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count, const char* streamName, uint32_t entryEnd);

    void AttachStream() { ++m_OpenStreams; }
    void DetachStream() { --m_OpenStreams; }

private:
    void AddToFileMapHeader(CFileMap& fileMap, uint32_t fileCount, uint32_t packageSize);
    void AddToFileMapStreamed(CFileMap& fileMap, uint32_t packageSize);
    // Checks one directory entry against the package and files it, made in the block; false when it was
    // skipped. self is this loader's own pointer, taken once for the whole directory.
    bool AddEntry(CFileMap& fileMap, CFileMapEntryBlock& block, const std::shared_ptr<CPackageLoader>& self,
                  bool mapHadEntries, const uint8_t* entryBytes, uint32_t index, uint32_t contentStart,
                  uint32_t contentEnd);
    // Reads at least count and at most capacity bytes at the offset, unscrambled when asked (else as the
    // disk holds them); the number read, or 0 when fewer than count could be.
    uint32_t ReadFromDisk(uint32_t offset, uint8_t* out, uint32_t count, uint32_t capacity, bool unscramble);
    // count bytes of the window from the place, unscrambled on the way.
    void CopyFromWindow(uint8_t* out, uint32_t from, uint32_t count) const;

    std::string m_Name;
    std::string m_FilePath;
    bool m_Scrambled;
    std::shared_ptr<IStream> m_Stream;
    // The last small piece read from the disk with the bytes after it, as the disk holds them: a file is read
    // whole and then looked at again in pieces (the image loaders read its first bytes several times, then
    // all of it once more), and a small read brings what follows along. Each read copies its bytes out of
    // the window anyway, and unscrambles them in that one pass; the read ahead that nobody asks for is never
    // touched. Under the lock, as the stream is.
    std::unique_ptr<uint8_t[]> m_Window;
    uint32_t m_WindowRoom = 0;
    uint32_t m_StreamSize = 0;
    uint32_t m_WindowOffset = 0;
    uint32_t m_WindowSize = 0;
    CriticalSection m_Lock;
    std::atomic<uint32_t> m_OpenStreams{0};
};

// The integrity test of a package stream: the keyed hash of everything before the trailer against the
// trailer (scrambled packages), or the two marker words (plain packages).
bool CheckPackageStream(IStream& stream, bool scrambled);
} // namespace Tovra
