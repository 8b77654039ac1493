#pragma once
// The file system of the engine root: decides the search directories, loads their packages, adds the loose
// files under them and keeps one map from lower-cased bare name to each file. Languages, writing and
// package creation live in the same object.
//
// The map is guarded by one lock, because the loader thread opens files by name while the main thread may
// refresh; package streams keep what they read alive across a refresh.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/SFileMapEntry.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
class CFolderListings;
class CPackageLoader;
class IFileSystemEnvironment;

class CFileSystem : public IFileSystem
{
public:
    // The environment stands for the engine root and must outlive the file system.
    explicit CFileSystem(IFileSystemEnvironment* environment);
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool Initialize(bool checkObligatory, bool lowResource) override;
    std::shared_ptr<IStreamWriter> WriteStream(const std::string& name, const std::string& folder,
                                               uint32_t flags) override;
    std::shared_ptr<IStreamReader> OpenStream(const std::string& name, bool loadIntoMemory = false) override;
    std::shared_ptr<IStreamReader> OpenStreamQuiet(const std::string& name) override;
    void CreatePackages(const std::string& languages, bool base, bool highResolution,
                        bool lowResolution) override;
    std::shared_ptr<IPackageFactory> CreatePackage(const std::string& name,
                                                   const std::string& folderPrefix) override;
    bool FileExists(const std::string& name) override;
    std::string GetFullPath(const std::string& name) override;
    void Refresh(const std::shared_ptr<IStreamWriter>& duplicatesReport) override;
    bool CreateDirectoryInSearchDir(const std::string& path) override;
    bool CreateDirectory(const std::string& path) override;
    void FindFilesByPattern(const std::string& pattern, FileSizeList& out, bool clear) override;
    void FindFilesByExtensions(const std::vector<std::string>& extensions, FileSizeList& out,
                               bool clear) override;
    bool DeleteFile(const std::string& path) override;
    bool DeleteFileIn(const std::string& folder, const std::string& name) override;
    bool DeleteDirectory(const std::string& path) override;
    bool ClearDirectory(const std::string& path) override;
    uint32_t GetFileSize(const std::string& name) override;
    bool AddPackage(const std::string& folder, bool checkIntegrity) override;
    bool RemovePackage(const std::string& folder) override;
    bool DeletePackage(const std::string& folder) override;
    bool CheckPackage(const std::string& folder, bool& exists) override;
    std::string GetLanguage() override;
    uint32_t GetLanguageCount() override;
    std::string GetLanguageAt(uint32_t index) override;
    void SetLanguage(const std::string& code) override;
    bool GetRootPaths(std::vector<std::string>& out) override;
    bool GetSearchDirs(std::vector<std::string>& out) override;
    std::string GetSearchDirOf(const std::string& name) override;
    bool IsFileLocalized(const std::string& name) override;
    bool CopyToDesktop(const std::string& source, const std::string& targetName) override;
    bool CopyToDocuments(const std::string& source, const std::string& targetName) override;
    std::string GetProjectFile() override;
    bool CopyFile(const std::string& source, const std::string& target) override;
    bool CopyPackage(const std::string& sourceFolder, const std::string& targetFolder) override;
    bool RenameFile(const std::string& oldPath, const std::string& newPath) override;
    bool RenamePackage(const std::string& oldFolder, const std::string& newFolder) override;
    bool SyncFolder(const std::string& folder) override;
    // The package file at the path was just written and put in place whole, its hash computed over every
    // byte on the way out: until the file on disk changes (its stamp), CheckPackage trusts it instead of
    // reading it back, and RenamePackage carries that trust along. AddPackage still checks what it mounts.
    void NoteWrittenPackage(const std::string& path);
    void SetAutoRefresh(bool autoRefresh) override;
    bool IsLowResource() override;
    bool IsInSearchDir(const std::string& path) override;
    void GetFileList(std::vector<std::string>& out) override;
    uint32_t GetFileCount() override;
    void SetLogMissingFiles(bool logMissing) override;
    void AddSearchDir(const std::string& folder, bool refresh) override;
    void RemoveSearchDir(const std::string& folder, bool refresh) override;
    bool AddRootDirInGame(const std::string& folder, bool fullPath, bool optional) override;

    std::shared_ptr<IStreamReader> ReadStream(const std::string& name, bool reportMissing,
                                              bool loadIntoMemory);
    IFileSystemEnvironment* GetEnvironment() const { return m_Environment; }
    // Whether packages are scrambled and hashed on the platform the environment reports.
    bool ArePackagesScrambled() const;
    const std::vector<std::string>& GetIgnoredFolderNames() const { return m_IgnoredFolderNames; }

private:
    // What a scan of the search folders depends on besides what is on the disk.
    struct SScanInputs
    {
        std::vector<std::string> m_Folders;
        bool m_NoPacks = false;
        bool m_OnlyPacks = false;
        bool operator==(const SScanInputs&) const = default;
    };

    bool SearchRootDirs();
    // The search folders for the current language and settings; fromLoadInfo tells whether the load info
    // named them. Refused names are logged only where logRefusals is set.
    std::vector<std::string> ListSearchDirs(const std::string& rootPrefix, bool& fromLoadInfo,
                                            bool logRefusals);
    SScanInputs CurrentScanInputs(bool forDuplicatesReport);
    // Whether a scan now would find what the map holds: the last one succeeded under the same inputs, and
    // nothing since went through this file system that can change the disk or the mounted packages. Files
    // changed behind its back are found only by a refresh, or a lookup's where auto-refresh is on.
    bool ScanWouldFindTheMap();
    void NoteChange() { m_Changes.fetch_add(1, std::memory_order_relaxed); }
    // Made first by every call that may write, remove or mount content: the change counts when the call
    // returns, so a scan that read the disk before the call was done does not pass for one that saw it.
    class CChangeNote
    {
    public:
        explicit CChangeNote(CFileSystem& fileSystem) : m_FileSystem(fileSystem) {}
        ~CChangeNote() { m_FileSystem.NoteChange(); }
        CChangeNote(const CChangeNote&) = delete;
        CChangeNote& operator=(const CChangeNote&) = delete;

    private:
        CFileSystem& m_FileSystem;
    };
    bool MountPackage(const std::string& folder, bool checkIntegrity);
    void AddFilesFromDir(const std::string& folder);
    void FillLanguageList(const std::string& rootPrefix);
    void PickLanguage();
    void ReadRootPaths();
    std::string GetRootPrefix() const;
    bool IsLoadedPackage(const std::string& folder) const;
    // Names from content (package lists, hierarchy, template, sound and image references) stay inside the
    // content folders: an absolute or climbing name is refused with a log line, except in editor mode.
    bool IsEditorModeOn() const;
    bool IsContentNameAllowed(const std::string& name, const char* kind, bool absoluteAllowed,
                              bool logRefusal = true) const;
    bool IsInsideContentRoots(const std::string& resolvedPath);
    // Looks the name up, refreshing once on a miss while auto-refresh is on.
    std::shared_ptr<SFileMapEntry> Lookup(const std::string& name);
    std::shared_ptr<SFileMapEntry> FindInMap(const std::string& name);
    std::shared_ptr<IStreamWriter> WriteStreamInsideRootDirs(const std::string& name,
                                                             const std::string& folder, uint32_t flags,
                                                             const std::shared_ptr<SFileMapEntry>& known);
    std::shared_ptr<IStreamWriter> WriteStreamOutsideRootDirs(const std::string& name,
                                                              const std::string& folder, uint32_t flags,
                                                              const std::shared_ptr<SFileMapEntry>& known);
    // package: a copy of a save's package, whose pieces start to the disk as they are written (its close then
    // waits for little more than the last) and whose new name is made durable by the caller's SyncFolder.
    bool DoCopyFile(const std::string& source, const std::string& target, bool contentSource,
                    bool package = false);
    // Takes the record of a package NoteWrittenPackage noted at the path; true when the file is still the
    // version written.
    bool TakeWrittenPackage(const std::string& path);
    // Whether the package NoteWrittenPackage noted at the path is still the version written; the record of
    // one that changed is dropped.
    bool IsWrittenPackageUnchanged(const std::string& path);
    // Both of those: take drops the record whatever the file is now, a check only the record of one that changed.
    bool CompareWrittenPackage(const std::string& path, bool take);
    bool GetSettingString(const char* name, std::string& value);
    bool GetSettingBool(const char* name, bool& value);

    IFileSystemEnvironment* m_Environment;
    // Guards the file map, the package map and the search directories.
    mutable CriticalSection m_MapLock;
    CFileMap m_FileMap;
    std::map<std::string, std::shared_ptr<CPackageLoader>> m_Packages;
    std::vector<std::string> m_IgnoredFolderNames;
    std::vector<std::string> m_IgnoredFileNames;
    std::vector<std::string> m_SearchDirs;
    std::vector<std::string> m_RootPaths;
    std::vector<std::string> m_ExtraDirs;
    // The loose folders' listings as the last scan read them, while the system reports no change in them.
    std::unique_ptr<CFolderListings> m_Listings;
    // Read by lookups on any thread.
    std::atomic<bool> m_AutoRefresh{false};
    bool m_CheckObligatory = false;
    bool m_LowResource = false;
    std::atomic<bool> m_LogMissing{true};
    std::string m_Language;
    std::vector<std::string> m_Languages;
    std::string m_ProjectFile;
    std::shared_ptr<IStreamWriter> m_DuplicatesReport;
    // Counted by NoteChange; the count a successful scan started at, and what it depended on.
    std::atomic<uint64_t> m_Changes{0};
    std::optional<uint64_t> m_ScannedChanges;
    SScanInputs m_ScannedInputs;
    // Packages this process wrote, by resolved path, with the stamp each had when last seen intact.
    std::mutex m_WrittenLock;
    std::map<std::string, SFileStamp> m_WrittenPackages;
};
} // namespace Tovra
