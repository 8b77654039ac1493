#pragma once
// Streams over files on disk. Paths may begin with a location prefix ("program_data:", "data:", "cache:",
// "assets:", "res:", "sdcard:", "media:", "cloud:") that is resolved before the file opens.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Source/IO/BaseStream.h"

namespace Tovra
{
// Open modes of FileStream::Open.
enum EFileOpenMode : int32_t
{
    FILE_MODE_READ = 0,       // read
    FILE_MODE_WRITE = 1,      // write; create or truncate
    FILE_MODE_READ_WRITE = 2, // read and write; create, keep the contents
    FILE_MODE_APPEND = 3,     // append
};

// Location kinds a prefix maps to; a path without a prefix takes the caller's default.
enum EFileLocation : int32_t
{
    FILE_LOCATION_DEFAULT = 0, // beside the executable
    FILE_LOCATION_CACHE = 1,
    FILE_LOCATION_DATA = 2, // the user's application-data folder
    FILE_LOCATION_ASSETS = 3,
    FILE_LOCATION_SDCARD = 4,
    FILE_LOCATION_MEDIA = 5,
    FILE_LOCATION_CLOUD = 6,
};

// Buffering choices: 0 and 1 select the C runtime's buffered streams, anything else plain descriptors.
enum EFileBuffering : int32_t
{
    FILE_BUFFERED = 0,
    FILE_UNBUFFERED = 2,
};

class FileStream : public BaseStream
{
public:
    // Empty when the file cannot be opened. The stream's name is the path exactly as passed.
    static std::shared_ptr<IStream> Open(const std::string& path, int32_t mode, int32_t defaultLocation = 0,
                                         int32_t buffering = FILE_BUFFERED);
    static std::shared_ptr<IStream> OpenRead(const std::string& path, int32_t defaultLocation = 0,
                                             int32_t buffering = FILE_BUFFERED);
    static std::shared_ptr<IStream> OpenWrite(const std::string& path, int32_t defaultLocation = 0,
                                              int32_t buffering = FILE_BUFFERED);
};

// Splits a location prefix off the path and resolves the rest against the folder of its location kind (the
// application-data folder for kind 2, the executable's folder otherwise); an absolute rest stays as it is.
// False when the path is empty or climbs out of its folder.
bool ResolveLocationPath(const std::string& path, int32_t defaultLocation, std::string& resolved,
                         int32_t* locationKind = nullptr);

// A file written for the player: the bytes go to a temporary file in the target's folder, which replaces the
// target only when Commit succeeds. Dropping the stream without Commit (or a failed Commit) leaves the old
// file untouched and removes the temporary one.
class AtomicFileStream : public BaseStream
{
public:
    // The path is resolved like FileStream::Open's. Empty when the temporary file cannot be created.
    static std::shared_ptr<AtomicFileStream> Open(const std::string& path, int32_t defaultLocation = 0);

    // Flushes the data to disk, renames the temporary file over the target and syncs the folder, so that the
    // new name survives a crash. False when any write fell short, the flush failed or the rename failed.
    virtual bool Commit() = 0;
    // Commit leaves the folder unsynced: the caller renames more files in the same folder and then calls
    // SyncFolder once for all of them, before it reports success.
    virtual void DeferFolderSync() = 0;
    // Starts the bytes written so far on their way to the disk without waiting, so that Commit's flush, after
    // the writer's remaining work, has less to wait for.
    virtual void StartWriteBack() = 0;
};

// One version of a file on disk. Writing, truncating, replacing or renaming the file, or changing its
// permissions, gives it another stamp (the change time moves with all of these), so a writer can tell that
// the file it put in place is still the one it wrote.
struct SFileStamp
{
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;
    uint64_t m_Size = 0;
    int64_t m_ModifiedNs = 0;
    int64_t m_ChangedNs = 0;

    bool operator==(const SFileStamp&) const = default;
};
// The stamp of the regular file at the path (resolved like FileStream::Open's); false when there is none.
bool GetFileStamp(const std::string& path, SFileStamp& stamp, int32_t defaultLocation = 0);

// A regular file held open with the stamp it had when it was opened. While it is held no other file can take
// its inode, so a path whose stamp is still this one names this very file, unchanged unless it was written in
// place within the clock tick of its last change: a file removed and made again under the same name, or
// replaced by a rename, always has another stamp.
class HeldFile
{
public:
    // The regular file at the resolved path itself (a link is not followed); null when there is none.
    static std::unique_ptr<HeldFile> Open(const std::string& resolvedPath);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    const SFileStamp& Stamp() const { return m_Stamp; }
    // Whether the resolved path itself (no link followed) is the held file with the stamp it had when opened.
    bool IsNamedBy(const std::string& resolvedPath) const;
    // Reads up to size bytes of the held file from its start: how many came before its end or a failure.
    uint32_t ReadFromStart(void* buffer, uint32_t size) const;

private:
    HeldFile(int descriptor, const SFileStamp& stamp) : m_Descriptor(descriptor), m_Stamp(stamp) {}

    int m_Descriptor = -1;
    SFileStamp m_Stamp;
};

// Removes from the folder (a location path, resolved like FileStream::Open's) the temporary files a killed
// run's AtomicFileStream left: regular files named "<name>.tmp.XXXXXX" with six letters or digits, nothing
// else. Links are never followed nor removed, subfolders never entered. Call it before the folder is written
// in this run. Returns how many were removed.
int32_t RemoveStaleAtomicTemporaries(const std::string& folder, int32_t defaultLocation = 0);
// Whether a file name (no folder) is one an AtomicFileStream gives its temporary file, the names
// RemoveStaleAtomicTemporaries removes: a folder listed for another reason tells whether it need run at all.
bool IsAtomicTemporaryName(std::string_view name);

// What the listing of a folder found.
enum class EFolderListing
{
    Listed,
    // Nothing is at the path, or a link to nothing.
    Missing,
    // Something is there that could not be listed, or the listing broke off part way.
    Unreadable,
};
// Gives each name in the folder (a resolved path; "." and ".." left out) to visit, in the listing's own
// buffer: a caller that only looks at the names takes no block for any of them, where a directory iterator
// made a path, and the list of its parts, for each.
EFolderListing ListFolderNames(const std::string& folder, void (*visit)(std::string_view name, void* context),
                               void* context);
template <typename TVisit>
EFolderListing ListFolderNames(const std::string& folder, TVisit& visit)
{
    return ListFolderNames(
        folder, [](std::string_view name, void* context) { (*static_cast<TVisit*>(context))(name); }, &visit);
}

// Writes the bytes to the file through an AtomicFileStream; true only when the file now holds exactly them.
bool WriteFileAtomically(const std::string& path, const void* data, uint32_t size,
                         int32_t defaultLocation = 0);
} // namespace Tovra
