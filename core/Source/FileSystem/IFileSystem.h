#pragma once
// The virtual file system: every content file opens by its bare name, from a package or a loose content
// folder, in any ASCII letter case. The engine root creates one CFileSystem and hands it out through
// INilo::GetFileSystem.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;
class IPackageFactory;

// Bits of IFileSystem::WriteStream.
enum EWriteFlags : uint32_t
{
    // Do not open when the file already exists; the result is empty, without a log line.
    KeepExisting = 1,
    // Open in append mode instead of write-and-truncate.
    Append = 2,
    // Inside the search directories: write at the given folder even when the name is known elsewhere.
    ForceNewPath = 4,
    // The folder lies outside the search directories.
    OutsideRootdirs = 8,
    // With OutsideRootdirs: write even when a content file has the name.
    AllowDuplicateInRoots = 16,
};

// One found file: the path it is known under and its size.
using FileSizeList = std::vector<std::pair<std::string, uint32_t>>;

class IFileSystem
{
public:
    virtual ~IFileSystem() = default;

    // The first search of the root folders; false when an obligatory package is missing.
    virtual bool Initialize(bool checkObligatory, bool lowResource) = 0;
    virtual std::shared_ptr<IStreamWriter> WriteStream(const std::string& name, const std::string& folder,
                                                       uint32_t flags) = 0;
    // A missing file is logged while missing-file reporting is on.
    virtual std::shared_ptr<IStreamReader> OpenStream(const std::string& name,
                                                      bool loadIntoMemory = false) = 0;
    virtual std::shared_ptr<IStreamReader> OpenStreamQuiet(const std::string& name) = 0;
    virtual void CreatePackages(const std::string& languages, bool base, bool highResolution,
                                bool lowResolution) = 0;
    virtual std::shared_ptr<IPackageFactory> CreatePackage(const std::string& name,
                                                           const std::string& folderPrefix) = 0;
    virtual bool FileExists(const std::string& name) = 0;
    virtual std::string GetFullPath(const std::string& name) = 0;
    virtual void Refresh(const std::shared_ptr<IStreamWriter>& duplicatesReport) = 0;
    virtual bool CreateDirectoryInSearchDir(const std::string& path) = 0;
    virtual bool CreateDirectory(const std::string& path) = 0;
    virtual void FindFilesByPattern(const std::string& pattern, FileSizeList& out, bool clear) = 0;
    virtual void FindFilesByExtensions(const std::vector<std::string>& extensions, FileSizeList& out,
                                       bool clear) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    virtual bool DeleteFileIn(const std::string& folder, const std::string& name) = 0;
    virtual bool DeleteDirectory(const std::string& path) = 0;
    virtual bool ClearDirectory(const std::string& path) = 0;
    virtual uint32_t GetFileSize(const std::string& name) = 0;
    virtual bool AddPackage(const std::string& folder, bool checkIntegrity) = 0;
    virtual bool RemovePackage(const std::string& folder) = 0;
    virtual bool DeletePackage(const std::string& folder) = 0;
    // Whether folder + ".nlo" passes the integrity check; exists tells whether it opened at all.
    virtual bool CheckPackage(const std::string& folder, bool& exists) = 0;
    virtual std::string GetLanguage() = 0;
    virtual uint32_t GetLanguageCount() = 0;
    virtual std::string GetLanguageAt(uint32_t index) = 0;
    virtual void SetLanguage(const std::string& code) = 0;
    virtual bool GetRootPaths(std::vector<std::string>& out) = 0;
    virtual bool GetSearchDirs(std::vector<std::string>& out) = 0;
    virtual std::string GetSearchDirOf(const std::string& name) = 0;
    virtual bool IsFileLocalized(const std::string& name) = 0;
    virtual bool CopyToDesktop(const std::string& source, const std::string& targetName) = 0;
    virtual bool CopyToDocuments(const std::string& source, const std::string& targetName) = 0;
    virtual std::string GetProjectFile() = 0;
    virtual bool CopyFile(const std::string& source, const std::string& target) = 0;
    // The copy is complete on disk when it returns; its name is not: the caller syncs the target's folder.
    virtual bool CopyPackage(const std::string& sourceFolder, const std::string& targetFolder) = 0;
    virtual bool RenameFile(const std::string& oldPath, const std::string& newPath) = 0;
    virtual bool RenamePackage(const std::string& oldFolder, const std::string& newFolder) = 0;
    // Makes the renames and new files in the folder durable (one fsync of the folder): a writer that renames
    // several files calls it once after the last rename, before it reports success.
    virtual bool SyncFolder(const std::string& folder) = 0;
    virtual void SetAutoRefresh(bool autoRefresh) = 0;
    virtual bool IsLowResource() = 0;
    virtual bool IsInSearchDir(const std::string& path) = 0;
    virtual void GetFileList(std::vector<std::string>& out) = 0;
    virtual uint32_t GetFileCount() = 0;
    virtual void SetLogMissingFiles(bool logMissing) = 0;
    virtual void AddSearchDir(const std::string& folder, bool refresh) = 0;
    virtual void RemoveSearchDir(const std::string& folder, bool refresh) = 0;
    virtual bool AddRootDirInGame(const std::string& folder, bool fullPath, bool optional) = 0;

    // Other names callers know the same operations by.
    std::shared_ptr<IStreamReader> OpenRead(const std::string& name, int32_t = 0) { return OpenStream(name); }
    std::shared_ptr<IStreamReader> OpenReadQuiet(const std::string& name) { return OpenStreamQuiet(name); }
    std::shared_ptr<IStreamReader> OpenForReading(const std::string& name) { return OpenStream(name); }
    std::shared_ptr<IStreamWriter> OpenWriteStream(const std::string& name, const std::string& folder,
                                                   uint32_t flags)
    {
        return WriteStream(name, folder, flags);
    }
    std::shared_ptr<IStreamWriter> OpenWrite(const std::string& name, const std::string& folder,
                                             uint32_t flags)
    {
        return WriteStream(name, folder, flags);
    }
    bool Exists(const std::string& name) { return FileExists(name); }
    void Rescan(const std::shared_ptr<IStreamWriter>& duplicatesReport) { Refresh(duplicatesReport); }
    std::string GetProjectFileName() { return GetProjectFile(); }
    std::string GetStoredPath(const std::string& name) { return GetFullPath(name); }
    std::string GetRootDirOf(const std::string& name) { return GetSearchDirOf(name); }
    std::string GetRootFolderOf(const std::string& name) { return GetSearchDirOf(name); }
    bool CheckSavePackage(const std::string& path, bool& exists) { return CheckPackage(path, exists); }
    bool CheckFile(const std::string& path, bool& exists) { return CheckPackage(path, exists); }
    // Drops a mounted save package and deletes its file; true when it had been mounted.
    bool RemoveSave(const std::string& path)
    {
        const bool mounted = RemovePackage(path);
        DeleteFile(path + ".nlo");
        return mounted;
    }
    void ListFilesByExtension(const std::vector<std::string>& extensions, FileSizeList& out, bool clear)
    {
        FindFilesByExtensions(extensions, out, clear);
    }
    bool DeleteFolder(const std::string& path) { return DeleteDirectory(path); }
    bool CreateFolder(const std::string& path) { return CreateDirectory(path); }
    bool CopyFileTo(const std::string& source, const std::string& target) { return CopyFile(source, target); }
};
} // namespace Tovra
