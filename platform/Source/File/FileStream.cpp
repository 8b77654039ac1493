#include "platform/Source/File/FileStream.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Source/File/Generic/FileBufferedStdC.h"
#include "platform/Source/File/Generic/FileUnbufferedStdC.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
namespace
{
struct SLocationPrefix
{
    std::string_view m_Prefix;
    int32_t m_Kind;
};

constexpr SLocationPrefix LOCATION_PREFIXES[] = {
    {"program_data:", FILE_LOCATION_DATA}, {"data:", FILE_LOCATION_DATA},   {"cache:", FILE_LOCATION_CACHE},
    {"assets:", FILE_LOCATION_ASSETS},     {"res:", FILE_LOCATION_ASSETS},  {"sdcard:", FILE_LOCATION_SDCARD},
    {"media:", FILE_LOCATION_MEDIA},       {"cloud:", FILE_LOCATION_CLOUD},
};

class FileStreamImpl final : public FileStream
{
public:
    // The buffering and the location are the opener's: nothing of the stream hangs on them.
    FileStreamImpl(std::string name, std::shared_ptr<FileInterface> file, int32_t mode, int32_t /*buffering*/,
                   int32_t /*location*/)
        : m_Name(std::move(name)), m_File(std::move(file)), m_Mode(mode)
    {
    }

    uint8_t* GetData() override { return nullptr; }
    void Close() override
    {
        if (m_File)
            m_File->Close();
    }
    uint32_t Read(void* buffer, uint32_t count) override { return m_File ? m_File->Read(buffer, count) : 0; }
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count) override
    {
        return m_File ? m_File->ReadAt(offset, buffer, count) : 0;
    }
    // A missing file layer writes nothing: 0, so that callers adding up counts see the shortfall.
    uint32_t Write(const void* buffer, uint32_t count) override
    {
        return m_File ? m_File->Write(buffer, count) : 0;
    }
    int32_t ReadByte() override { return m_File ? m_File->ReadByte() : -1; }
    int32_t WriteByte(int32_t value) override { return m_File ? m_File->WriteByte(value) : -1; }
    bool Seek(int32_t offset, int32_t origin) override
    {
        return m_File ? m_File->Seek(offset, origin) : false;
    }
    uint32_t Tell() override { return m_File ? m_File->Tell() : 0; }
    bool CanRead() override { return m_Mode == FILE_MODE_READ || m_Mode == FILE_MODE_READ_WRITE; }
    bool CanWrite() override { return m_Mode != FILE_MODE_READ; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t size) override { return m_File ? m_File->SetSize(size) : false; }
    uint32_t GetSize() override { return m_File ? m_File->GetSize() : 0; }
    const char* GetName() override { return m_Name.c_str(); }

private:
    std::string m_Name;
    std::shared_ptr<FileInterface> m_File;
    int32_t m_Mode = 0;
};

class AtomicFileStreamImpl final : public AtomicFileStream
{
public:
    AtomicFileStreamImpl(std::string name, std::string target, std::string temporary, int32_t descriptor)
        : m_Name(std::move(name)), m_Target(std::move(target)), m_Temporary(std::move(temporary))
    {
        m_File.Adopt(descriptor);
    }

    ~AtomicFileStreamImpl() override
    {
        if (!m_Committed)
            Discard();
    }

    uint8_t* GetData() override { return nullptr; }
    // Closing only ends the writing; the file stays for Commit (a writer that closes its stream on
    // destruction must not decide whether the player's file is replaced).
    void Close() override {}
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* buffer, uint32_t count) override
    {
        if (m_Committed)
            return 0;
        const uint32_t written = m_File.Write(buffer, count);
        if (written < count)
            m_Failed = true;
        return written;
    }
    bool Seek(int32_t offset, int32_t origin) override { return m_File.Seek(offset, origin); }
    uint32_t Tell() override { return m_File.Tell(); }
    bool CanRead() override { return false; }
    bool CanWrite() override { return !m_Committed; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return m_File.GetSize(); }
    const char* GetName() override { return m_Name.c_str(); }

    bool Commit() override
    {
        if (m_Committed)
            return false;
        if (m_Failed)
        {
            TV_LOG_ERROR(0, "Failed to write to %s stream.", m_Name.c_str());
            Discard();
            return false;
        }
        if (TargetHoldsTheSameBytes())
        {
            Discard();
            return true;
        }
        if (!m_File.Flush())
        {
            TV_LOG_ERROR(0, "Failed to flush %s stream.", m_Name.c_str());
            Discard();
            return false;
        }
        m_File.Close();
        if (!RenameFile(m_Temporary, m_Target))
        {
            TV_LOG_ERROR(0, "Failed to replace %s.", m_Target.c_str());
            Discard();
            return false;
        }
        m_Committed = true;
        if (!m_FolderSyncDeferred)
            SyncTargetFolder();
        return true;
    }

    void DeferFolderSync() override { m_FolderSyncDeferred = true; }
    void StartWriteBack() override
    {
        if (!m_Committed)
            StartWritingToDisk(m_File.GetDescriptor());
    }

private:
    // Files larger than this are replaced without comparing them first.
    static constexpr off_t kAtomicCompareLimit = 16 * 1024 * 1024;

    // A target that already holds exactly the bytes written is left as it is: nothing is renamed and nothing
    // has to reach the disk again (settings and profiles saved unchanged at every exit would otherwise cost
    // a disk flush each time). Only a regular file, not a link, counts.
    bool TargetHoldsTheSameBytes()
    {
        const int written = m_File.GetDescriptor();
        struct stat writtenStat{};
        if (written == -1 || ::fstat(written, &writtenStat) != 0 || writtenStat.st_size > kAtomicCompareLimit)
            return false;
        const int existing = ::open(m_Target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (existing == -1)
            return false;
        struct stat existingStat{};
        bool same = ::fstat(existing, &existingStat) == 0 && S_ISREG(existingStat.st_mode) &&
                    existingStat.st_size == writtenStat.st_size;
        char writtenBytes[4096];
        char existingBytes[4096];
        for (off_t offset = 0; same && offset < writtenStat.st_size;)
        {
            const size_t wanted =
                static_cast<size_t>(std::min<off_t>(static_cast<off_t>(sizeof writtenBytes), writtenStat.st_size - offset));
            same = ::pread(written, writtenBytes, wanted, offset) == static_cast<ssize_t>(wanted) &&
                   ::pread(existing, existingBytes, wanted, offset) == static_cast<ssize_t>(wanted) &&
                   std::memcmp(writtenBytes, existingBytes, wanted) == 0;
            offset += static_cast<off_t>(wanted);
        }
        ::close(existing);
        return same;
    }

    void Discard()
    {
        m_File.Close();
        ::unlink(m_Temporary.c_str());
        m_Committed = true; // nothing left to commit or discard
    }

    // The rename itself must reach the disk, or a crash could bring back the old file after we reported
    // success.
    void SyncTargetFolder()
    {
        const size_t slash = m_Target.find_last_of('/');
        SyncFolder(slash == std::string::npos ? "." : (slash == 0 ? "/" : m_Target.substr(0, slash)));
    }

    std::string m_Name;
    std::string m_Target;
    std::string m_Temporary;
    FileUnbufferedStdC m_File;
    bool m_Failed = false;
    bool m_Committed = false;
    bool m_FolderSyncDeferred = false;
};
} // namespace

bool ResolveLocationPath(const std::string& path, int32_t defaultLocation, std::string& resolved,
                         int32_t* locationKind)
{
    resolved.clear();
    if (path.empty())
        return false;

    int32_t kind = defaultLocation;
    std::string_view rest = path;
    bool prefixed = false;
    const size_t colon = path.find(':');
    // A colon at index 1 is a drive letter, not a location.
    if (colon != std::string::npos && colon >= 2)
    {
        const std::string_view prefix(path.data(), colon + 1);
        for (const SLocationPrefix& entry : LOCATION_PREFIXES)
        {
            if (entry.m_Prefix == prefix)
            {
                kind = entry.m_Kind;
                rest.remove_prefix(colon + 1);
                prefixed = true;
                break;
            }
        }
    }
    if (kind == FILE_LOCATION_ASSETS)
        kind = FILE_LOCATION_DEFAULT;
    if (locationKind != nullptr)
        *locationKind = kind;

    // An absolute path is only normalised: a path resolved before (a profile's or a save's file, resolved
    // under the player's folder) is opened without the base's text made for nothing.
    if (IsAbsolutePath(rest))
    {
        JoinPath(std::string(), rest, resolved);
        return !resolved.empty();
    }
    // Both folders are held (the data folder for the thread): a path costs no text of its own for its base.
    const std::string& base = kind == FILE_LOCATION_DATA ? AppDataFolderOfThread() : ExecutableFolderUtf8();
    // A named location or the player's data folder is a box: its paths may not climb out of it. The walk
    // that joins the path tells it, so a path is walked once on its way to a file.
    if (prefixed || kind == FILE_LOCATION_DATA)
    {
        if (JoinPathInside(base, rest, resolved) == EPathJoin::LeavesBase)
        {
            TV_LOG_ERROR(0, "Refusing path that climbs out of its folder: %s", path.c_str());
            return false;
        }
        return !resolved.empty();
    }
    JoinPath(base, rest, resolved);
    return !resolved.empty();
}

std::shared_ptr<IStream> FileStream::Open(const std::string& path, int32_t mode, int32_t defaultLocation,
                                          int32_t buffering)
{
    int32_t kind = 0;
    std::string resolved;
    if (!ResolveLocationPath(path, defaultLocation, resolved, &kind))
        return nullptr;

    std::shared_ptr<FileInterface> file;
    if (buffering == 0 || buffering == 1)
        file = std::make_shared<FileBufferedStdC>();
    else
        file = std::make_shared<FileUnbufferedStdC>();
    if (!file->Initialize(resolved, mode))
        return nullptr;
    return std::make_shared<FileStreamImpl>(path, std::move(file), mode, buffering, kind);
}

std::shared_ptr<IStream> FileStream::OpenRead(const std::string& path, int32_t defaultLocation,
                                              int32_t buffering)
{
    return Open(path, FILE_MODE_READ, defaultLocation, buffering);
}

std::shared_ptr<IStream> FileStream::OpenWrite(const std::string& path, int32_t defaultLocation,
                                               int32_t buffering)
{
    return Open(path, FILE_MODE_WRITE, defaultLocation, buffering);
}

std::shared_ptr<AtomicFileStream> AtomicFileStream::Open(const std::string& path, int32_t defaultLocation)
{
    std::string target;
    if (!ResolveLocationPath(path, defaultLocation, target))
        return nullptr;

    std::string temporary = target + ".tmp.XXXXXX";
    // Closed on exec from its creation on, so that no program started meanwhile holds it.
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor == -1)
    {
        TV_LOG_ERROR(0, "Failed to create temporary file for %s.", path.c_str());
        return nullptr;
    }
    // mkstemp makes the file private; keep the permissions the replaced file had, else the usual ones.
    struct stat existing
    {
    };
    ::fchmod(descriptor, ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    return std::make_shared<AtomicFileStreamImpl>(path, target, temporary, descriptor);
}

// The suffix AtomicFileStream::Open gives its temporary file: ".tmp." and mkstemp's six letters or digits,
// after a name of at least one character.
bool IsAtomicTemporaryName(std::string_view name)
{
    constexpr std::string_view kMarker = ".tmp.";
    constexpr size_t kUniqueLength = 6;
    if (name.size() < 1 + kMarker.size() + kUniqueLength)
        return false;
    const size_t marker = name.size() - kUniqueLength - kMarker.size();
    if (name.substr(marker, kMarker.size()) != kMarker)
        return false;
    for (const char c : name.substr(name.size() - kUniqueLength))
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

int32_t RemoveStaleAtomicTemporaries(const std::string& folder, int32_t defaultLocation)
{
    std::string resolved;
    if (!ResolveLocationPath(folder, defaultLocation, resolved))
        return 0;
    // The folder itself is not taken through a link either.
    const int directory = ::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory == -1)
        return 0;
    DIR* listing = ::fdopendir(directory);
    if (!listing)
    {
        ::close(directory);
        return 0;
    }
    int32_t removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        if (!IsAtomicTemporaryName(entry->d_name))
            continue;
        struct stat status
        {
        };
        if (::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::unlinkat(directory, entry->d_name, 0) == 0)
        {
            TV_LOG_INFO(1, "Removed stale temporary file %s", entry->d_name);
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

EFolderListing ListFolderNames(const std::string& folder, void (*visit)(std::string_view name, void* context),
                               void* context)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return errno == ENOENT ? EFolderListing::Missing : EFolderListing::Unreadable;
    EFolderListing outcome = EFolderListing::Listed;
    for (;;)
    {
        // readdir tells the end of the listing from a failure only by errno.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry)
        {
            if (errno != 0)
                outcome = EFolderListing::Unreadable;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            visit(name, context);
    }
    ::closedir(listing);
    return outcome;
}

namespace
{
SFileStamp StampOf(const struct stat& status)
{
    constexpr int64_t kNanoseconds = 1000000000;
    SFileStamp stamp;
    stamp.m_Device = static_cast<uint64_t>(status.st_dev);
    stamp.m_Inode = static_cast<uint64_t>(status.st_ino);
    stamp.m_Size = static_cast<uint64_t>(status.st_size);
    stamp.m_ModifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec;
    stamp.m_ChangedNs = static_cast<int64_t>(status.st_ctim.tv_sec) * kNanoseconds + status.st_ctim.tv_nsec;
    return stamp;
}
} // namespace

bool GetFileStamp(const std::string& path, SFileStamp& stamp, int32_t defaultLocation)
{
    std::string resolved;
    struct stat status
    {
    };
    if (!ResolveLocationPath(path, defaultLocation, resolved) || ::stat(resolved.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode))
        return false;
    stamp = StampOf(status);
    return true;
}

std::unique_ptr<HeldFile> HeldFile::Open(const std::string& resolvedPath)
{
    // Only a regular file is opened, and without blocking: a FIFO opened, even for a moment, would let a
    // writer waiting at it go on, and one put in the file's place between the look and the open would wait.
    struct stat status
    {
    };
    if (::lstat(resolvedPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    const int descriptor = ::open(resolvedPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<HeldFile>(new HeldFile(descriptor, StampOf(status)));
}

HeldFile::~HeldFile()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
}

bool HeldFile::IsNamedBy(const std::string& resolvedPath) const
{
    struct stat status
    {
    };
    return ::lstat(resolvedPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) && StampOf(status) == m_Stamp;
}

uint32_t HeldFile::ReadFromStart(void* buffer, uint32_t size) const
{
    uint32_t done = 0;
    while (done < size)
    {
        const ssize_t read = ::pread(m_Descriptor, static_cast<char*>(buffer) + done, size - done, done);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        done += static_cast<uint32_t>(read);
    }
    return done;
}

bool WriteFileAtomically(const std::string& path, const void* data, uint32_t size, int32_t defaultLocation)
{
    std::shared_ptr<AtomicFileStream> stream = AtomicFileStream::Open(path, defaultLocation);
    if (!stream)
        return false;
    if (size > 0 && stream->Write(data, size) != size)
        return false;
    return stream->Commit();
}
} // namespace Tovra
