/*
 * Maps bare file names to files on disk or inside mounted packages, and opens and writes files
 * through that map. Initialize and Refresh read the root paths and then run SearchRootDirs, which
 * mounts packages, settles the search directories and adds their loose files. Reads go through
 * Lookup and ReadStream; writes go through WriteStream, which branches on whether the target is
 * meant to lie outside the search directories. m_MapLock guards the map, the package table and the
 * directory lists; nested calls take it again, so it must be recursive. m_WrittenLock guards the
 * records of packages this process wrote.
 */
#include "core/Source/FileSystem/CFileSystem.h"

#include <filesystem>


#include "core/Source/Config/IConfig.h"
#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/FileSystem/CFileSystemIterator.h"
#include "core/Source/FileSystem/CFolderListings.h"
#include "core/Source/FileSystem/CPackageFileStream.h"
#include "core/Source/FileSystem/CPackageLoader.h"
#include "core/Source/FileSystem/FileSystemNames.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/FileSystem/PackageFormat.h"
#include "core/Source/Base/NiloString.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

#include <algorithm>

namespace Tovra
{
namespace
{
// The part after the last "/" or "\" without its extension.
std::string BareNameWithoutExtension(const std::string& path)
{
    // Only the last extension goes: "data/a.b.c" gives "a.b".
    std::string bare = BareFileName(path);
    const size_t dot = bare.rfind('.');
    if (dot != std::string::npos)
        bare.erase(dot);
    return bare;
}

// Whether a relative path's ".." components reach above the folder it starts from.
bool ClimbsOut(const std::string& path)
{
    // Depth counts the folders entered and not yet left: "a/../b" goes 1, 0, 1 and stays inside,
    // while "a/../../b" goes 1, 0, -1 and is reported at once, whatever follows. Empty components
    // and "." add nothing, so "a//../.." still climbs out.
    int depth = 0;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (component == "..")
        {
            if (--depth < 0)
                return true;
        }
        else if (!component.empty() && component != ".")
        {
            ++depth;
        }
        // After the last component end is the size, so start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return false;
}

// Whether a lexically resolved path lies in (or is) the folder; both are absolute and without "..".
bool PathIsInsideFolder(const std::string& path, std::string folder)
{
    // Trailing slashes go first, because the test below expects the separator right after the
    // folder's length. A lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // The match must end at a component boundary: with "/data/Main" as the folder, "/data/Main/x"
    // passes and "/data/Main2/x" does not. After "/" itself comes the first letter of a name and
    // no separator, hence the last case.
    return path.size() >= folder.size() && StringEqualsNoCase(path.substr(0, folder.size()), folder) &&
           (path.size() == folder.size() || path[folder.size()] == '/' || folder == "/");
}

// An empty folder gives "/name", not a relative name, so the writers refuse an empty folder or
// replace the result.
std::string JoinFolderAndName(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// A package lies beside the folder it is named after, so one folder string can stand for both the
// package and a directory of loose files.
std::string PackageFileName(const std::string& folder)
{
    return folder + "." + PackageFormat::kExtension;
}
} // namespace

CFileSystem::CFileSystem(IFileSystemEnvironment* environment)
    : m_Environment(environment), m_Listings(std::make_unique<CFolderListings>())
{
}

CFileSystem::~CFileSystem()
{
    TV_LOG_INFO(2, "Destroying file system");
    ScopedLock lock(m_MapLock);
    m_FileMap.Clear();
    m_Packages.clear();
}

// Without an environment the answer is true. MountPackage and CheckPackage must both ask here, or
// a package would be checked under another rule than it is mounted with.
bool CFileSystem::ArePackagesScrambled() const
{
    return !(m_Environment && m_Environment->IsMobilePlatform());
}

// Without an environment or a config the value keeps what the caller put in, so callers set their
// default before the call.
bool CFileSystem::GetSettingString(const char* name, std::string& value)
{
    IConfig* config = m_Environment ? m_Environment->GetConfig() : nullptr;
    return config && config->GetString(name, value);
}

bool CFileSystem::GetSettingBool(const char* name, bool& value)
{
    IConfig* config = m_Environment ? m_Environment->GetConfig() : nullptr;
    return config && config->GetBool(name, value);
}

void CFileSystem::ReadRootPaths()
{
    // A filled list is left alone, so Initialize and Refresh can both call this. The default below
    // is the main folder, used when the setting gives nothing.
    if (!m_RootPaths.empty())
        return;
    std::string text = FileSystemNames::kMainFolder;
    GetSettingString(FileSystemNames::kSettingRootPaths, text);
    // Done before the split, since later code compares paths with "/" alone.
    std::replace(text.begin(), text.end(), '\\', '/');
    SplitString(text, m_RootPaths, ";", false, true);
}

std::string CFileSystem::GetRootPrefix() const
{
    if (m_RootPaths.empty())
        return {};
    const std::string& first = m_RootPaths.front();
    // The prefix is what stands before the first root's own name: "content/Main;other/Extra" gives
    // "content/", and a bare "Main" gives an empty prefix. Only the first root counts.
    const size_t separator = first.find_last_of("/\\:");
    return separator == std::string::npos ? std::string() : first.substr(0, separator + 1);
}

bool CFileSystem::Initialize(bool checkObligatory, bool lowResource)
{
    ScopedLock lock(m_MapLock);
    // The scan at the end reads these flags, the ignored names and the root paths, so all of them
    // must be set before SearchRootDirs runs.
    m_CheckObligatory = checkObligatory;
    m_LowResource = lowResource;
    m_ProjectFile.clear();
    std::string autoRefresh;
    // Only the exact text "1" turns automatic refreshing on; a missing setting or another text
    // leaves it off.
    m_AutoRefresh = GetSettingString(FileSystemNames::kSettingAutoRefresh, autoRefresh) && autoRefresh == "1";
    m_IgnoredFolderNames = {".svn", ".", ".."};
    m_IgnoredFileNames = {"Thumbs.db"};
    ReadRootPaths();
    return SearchRootDirs();
}

bool CFileSystem::IsEditorModeOn() const
{
    return m_Environment && m_Environment->IsEditorMode();
}

bool CFileSystem::IsContentNameAllowed(const std::string& name, const char* kind, bool absoluteAllowed,
                                       bool logRefusal) const
{
    // Outside editor mode a name passes only if it does not climb out and has no colon, so "C:/x"
    // is refused even where absolute names are allowed. Backslashes are turned first, so that both
    // kinds of slash are judged alike.
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // An absolute file name may still name a file inside a content folder; the caller checks where it leads.
    if (IsEditorModeOn() ||
        ((absoluteAllowed || !IsAbsolutePath(slashed)) && !ClimbsOut(slashed) && slashed.find(':') == std::string::npos))
        return true;
    if (logRefusal)
        TV_LOG_ERROR(1, "Refusing content %s name \"%s\": it leads outside the content folders", kind,
                     name.c_str());
    return false;
}

bool CFileSystem::IsInsideContentRoots(const std::string& resolvedPath)
{
    // The folders are copied under the lock and the disk is asked after it is released, so slow
    // link lookups do not hold up other users of the map.
    std::vector<std::string> folders;
    {
        ScopedLock lock(m_MapLock);
        folders = m_SearchDirs;
        folders.insert(folders.end(), m_RootPaths.begin(), m_RootPaths.end());
    }
    // Where the path really leads: a symbolic link inside a content folder may point anywhere, so the links
    // of the path and of each folder are followed before the one is looked for in the other.
    const auto real = [](const std::string& path)
    {
        std::error_code error;
        const std::filesystem::path followed = std::filesystem::weakly_canonical(path, error);
        return error ? std::string() : followed.generic_string();
    };
    const std::string realPath = real(resolvedPath);
    for (const std::string& folder : folders)
    {
        std::string resolvedFolder;
        // A path that could not be followed is empty here and skips each folder, so it ends in the
        // refusal below; doubt counts as outside.
        if (realPath.empty() || !ResolveWritePath(folder, resolvedFolder))
            continue;
        const std::string realFolder = real(resolvedFolder);
        if (!realFolder.empty() && PathIsInsideFolder(realPath, realFolder))
            return true;
    }
    TV_LOG_ERROR(1, "Refusing content file \"%s\": it lies outside the content folders", resolvedPath.c_str());
    return false;
}

bool CFileSystem::IsLoadedPackage(const std::string& folder) const
{
    // Takes no lock itself: SearchRootDirs calls it while holding m_MapLock. The key is the folder
    // string exactly as it was given to MountPackage.
    return m_Packages.find(folder) != m_Packages.end();
}

std::vector<std::string> CFileSystem::ListSearchDirs(const std::string& rootPrefix, bool& fromLoadInfo,
                                                     bool logRefusals)
{
    // Two sources are possible. Load info that names packages decides the list alone, without a
    // look at the disk; otherwise the root paths and m_ExtraDirs give candidates, and those that
    // exist are kept.
    const bool loadInfoLoaded = m_Environment && m_Environment->IsLoadInfoLoaded();
    const std::vector<std::string> infoPackages =
        loadInfoLoaded ? m_Environment->GetLoadInfoPackages() : std::vector<std::string>();
    std::vector<std::string> folders;
    fromLoadInfo = loadInfoLoaded && !infoPackages.empty();
    if (fromLoadInfo)
    {
        for (const std::string& name : infoPackages)
        {
            if (IsContentNameAllowed(name, "package", false, logRefusals))
                folders.push_back(rootPrefix + name);
        }
        for (const std::string& name : m_Environment->GetLoadInfoLocPackages())
        {
            // Localised packages carry the language at the end: "Voices" with language "en"
            // becomes the prefix plus "Voices_en".
            if (IsContentNameAllowed(name, "package", false, logRefusals))
                folders.push_back(rootPrefix + name + "_" + m_Language);
        }
        return folders;
    }
    const std::string suffix =
        m_LowResource ? FileSystemNames::kLowResSuffix : FileSystemNames::kHighResSuffix;
    std::vector<std::string> candidates;
    for (const std::string& root : m_RootPaths)
    {
        // Each root gives four candidates, from plain to most specific. The order matters:
        // AddFilesFromDir lets a later directory's file replace an earlier one of the same name,
        // so the variant for resolution and language wins over the plain one.
        candidates.push_back(root);
        candidates.push_back(root + suffix);
        candidates.push_back(root + "_" + m_Language);
        candidates.push_back(root + suffix + "_" + m_Language);
    }
    candidates.insert(candidates.end(), m_ExtraDirs.begin(), m_ExtraDirs.end());
    for (const std::string& candidate : candidates)
    {
        std::string resolved;
        // The resolved path serves only the existence test. The candidate is kept as it was
        // written, because package keys and map paths are built from that form.
        if (ResolveWritePath(candidate, resolved) && DirectoryExists(resolved))
            folders.push_back(candidate);
    }
    return folders;
}

CFileSystem::SScanInputs CFileSystem::CurrentScanInputs(bool forDuplicatesReport)
{
    // Gathers what a scan would start from. It must work out the pack settings and folders the way
    // SearchRootDirs does, or ScanWouldFindTheMap would compare unlike things. Refusals are not
    // logged here, as the scan itself logs them.
    SScanInputs inputs;
    inputs.m_NoPacks = m_Environment && m_Environment->IsEditorMode();
    GetSettingBool(FileSystemNames::kSettingNoPacks, inputs.m_NoPacks);
    GetSettingBool(FileSystemNames::kSettingOnlyPacks, inputs.m_OnlyPacks);
    if (forDuplicatesReport)
        inputs.m_NoPacks = true;
    bool fromLoadInfo = false;
    inputs.m_Folders = ListSearchDirs(GetRootPrefix(), fromLoadInfo, false);
    return inputs;
}

bool CFileSystem::ScanWouldFindTheMap()
{
    ScopedLock lock(m_MapLock);
    // True only when the last scan ran to its end, the change counter still stands where that scan
    // began, and the settings and folders are the same. With automatic refreshing on, the answer
    // is false.
    return m_ScannedChanges && *m_ScannedChanges == m_Changes.load(std::memory_order_relaxed) &&
           !m_AutoRefresh && CurrentScanInputs(false) == m_ScannedInputs;
}

bool CFileSystem::SearchRootDirs()
{
    ScopedLock lock(m_MapLock);
    // Taken first: a change another thread makes while this scan runs may be missed by it.
    const uint64_t changesAtStart = m_Changes.load(std::memory_order_relaxed);
    // Emptied until the scan has finished, so one that stops early is not taken for a finished one
    // by ScanWouldFindTheMap.
    m_ScannedChanges.reset();
    // Editor mode gives the starting value, which the setting may then replace.
    bool noPacks = m_Environment && m_Environment->IsEditorMode();
    GetSettingBool(FileSystemNames::kSettingNoPacks, noPacks);
    bool onlyPacks = false;
    GetSettingBool(FileSystemNames::kSettingOnlyPacks, onlyPacks);
    const std::string suffix =
        m_LowResource ? FileSystemNames::kLowResSuffix : FileSystemNames::kHighResSuffix;
    // The duplicates report is about loose files, so a scan for it mounts no packages.
    if (m_DuplicatesReport)
        noPacks = true;
    const bool savedAutoRefresh = m_AutoRefresh;
    // Lookups made during the scan must not refresh: Lookup would call Refresh, which would start
    // this scan again from inside. The saved value is put back on both ways out.
    m_AutoRefresh = false;

    const std::string rootPrefix = GetRootPrefix();
    if (!noPacks)
    {
        TV_LOG_INFO(0, "Loading packages:");
        // The main package comes before the directory list is made, because it may hold the load
        // info that decides that list. When it cannot be mounted, the load info is looked for as a
        // file beside the root.
        if (MountPackage(rootPrefix + FileSystemNames::kMainFolder, false))
        {
            TV_LOG_INFO(0, "Main package loaded: %s", PackageFileName(FileSystemNames::kMainFolder).c_str());
            if (m_Environment && FindInMap(FileSystemNames::kLoadInfoFile))
            {
                if (std::shared_ptr<IStreamReader> loadInfo = OpenStreamQuiet(FileSystemNames::kLoadInfoFile))
                    m_Environment->LoadLoadInfo(loadInfo);
            }
        }
        else if (m_Environment)
        {
            if (std::shared_ptr<IStreamReader> loadInfo =
                    StreamReader::OpenFile(rootPrefix + FileSystemNames::kLoadInfoOnDisk))
                m_Environment->LoadLoadInfo(loadInfo);
        }
    }

    // The language has to be settled before ListSearchDirs, which builds it into folder names.
    FillLanguageList(rootPrefix);
    PickLanguage();

    const bool loadInfoLoaded = m_Environment && m_Environment->IsLoadInfoLoaded();
    bool fromLoadInfo = false;
    std::vector<std::string> kept = ListSearchDirs(rootPrefix, fromLoadInfo, true);
    if (fromLoadInfo)
    {
        // This list is taken over as it stands, without the log of differences the other branch
        // writes.
        m_SearchDirs = std::move(kept);
    }
    else
    {
        // Only differences are logged: going from A, B to B, C reports C as added and A as
        // removed, and a repeated scan with the same list says nothing.
        if (kept != m_SearchDirs)
        {
            bool heading = false;
            for (const std::string& dir : kept)
            {
                if (std::find(m_SearchDirs.begin(), m_SearchDirs.end(), dir) != m_SearchDirs.end())
                    continue;
                if (!heading)
                    TV_LOG_INFO(0, "Adding search directories:");
                heading = true;
                TV_LOG_INFO(0, "  %s", dir.c_str());
            }
            heading = false;
            for (const std::string& dir : m_SearchDirs)
            {
                if (std::find(kept.begin(), kept.end(), dir) != kept.end())
                    continue;
                if (!heading)
                    TV_LOG_INFO(0, "Removing search directories:");
                heading = true;
                TV_LOG_INFO(0, "  %s", dir.c_str());
            }
            m_SearchDirs = kept;
        }
    }

    if (!noPacks)
    {
        TV_LOG_INFO(0, "Loading packages:");
        for (const std::string& dir : m_SearchDirs)
        {
            // The main package may already be mounted from above under the same folder string, and
            // is then passed over. A directory without a package is no error at this point.
            if (!IsLoadedPackage(dir) && MountPackage(dir, false))
                TV_LOG_INFO(0, "  %s", PackageFileName(BareNameWithoutExtension(dir)).c_str());
        }
        // Runs after all mounts were tried, so a search directory still without a package here has
        // none that could be loaded.
        if (onlyPacks || m_CheckObligatory)
        {
            const std::string main = FileSystemNames::kMainFolder;
            const std::string obligatory[] = {main, main + "_" + suffix, main + "_" + m_Language,
                                              main + "_" + suffix + m_Language};
            for (const std::string& dir : m_SearchDirs)
            {
                if (IsLoadedPackage(dir))
                    continue;
                const std::string bare = BareNameWithoutExtension(dir);
                // With load info loaded, each search directory must have its package; without it,
                // only those whose bare name is in the list above. The first one lacking ends the
                // scan before any loose files are added.
                if (loadInfoLoaded ||
                    std::find(std::begin(obligatory), std::end(obligatory), bare) != std::end(obligatory))
                {
                    TV_LOG_ERROR(0, "Obligatory package %s was not found.", bare.c_str());
                    if (m_Environment)
                        m_Environment->SetLastErrorReason(FileSystemNames::kErrorReasonNoPacks);
                    m_AutoRefresh = savedAutoRefresh;
                    return false;
                }
            }
        }
    }

    if (!onlyPacks)
    {
        // Loose files come after the packages, so a file on disk takes the place of a packaged one
        // with the same name.
        for (const std::string& dir : m_SearchDirs)
            AddFilesFromDir(dir);
    }

    bool projectFound = false;
    for (const char* project : FileSystemNames::kProjectFiles)
    {
        // The known project names are tried in their listed order and the first one in the map
        // wins, whichever directory it came from.
        if (FindInMap(project))
        {
            m_ProjectFile = project;
            projectFound = true;
            break;
        }
    }
    if (!projectFound)
    {
        std::string firstProject;
        // With none of the known names present, the first entry whose name contains a project
        // extension is taken. This stores its path, where the branch above stores a bare name.
        m_FileMap.ForEach(
            [&](const std::shared_ptr<SFileMapEntry>& entry)
            {
                const std::string bare = entry->GetBareName();
                if (firstProject.empty() && (bare.find(".nilobinproj") != std::string::npos ||
                                             bare.find(".niloproject") != std::string::npos))
                    firstProject = entry->path;
            });
        if (!firstProject.empty())
            m_ProjectFile = firstProject;
    }

    m_AutoRefresh = savedAutoRefresh;
    // Stored only after a full scan. The counter value is the one from the start, so a change made
    // while scanning makes ScanWouldFindTheMap answer false.
    m_ScannedInputs = {m_SearchDirs, noPacks, onlyPacks};
    m_ScannedChanges = changesAtStart;
    return true;
}

void CFileSystem::AddFilesFromDir(const std::string& folder)
{
    ScopedLock lock(m_MapLock);
    std::vector<std::string> work{folder};
    std::vector<SDirectoryEntry> listed;
    // The list grows while it is walked, so folders are visited level by level without recursion.
    // It needs the index: push_back may move the elements, which would break an iterator.
    for (size_t i = 0; i < work.size(); ++i)
    {
        // A copy, not a reference, because a push_back below may move the strings while this one
        // is still in use.
        const std::string current = work[i];
        m_Listings->List(current, listed);
        for (const SDirectoryEntry& found : listed)
        {
            if (found.isDirectory)
            {
                // The ignored names include "." and "..", without which the walk would return to
                // folders it has already seen.
                if (std::find(m_IgnoredFolderNames.begin(), m_IgnoredFolderNames.end(), found.name) ==
                    m_IgnoredFolderNames.end())
                    work.push_back(current + "/" + found.name);
                continue;
            }
            if (std::find(m_IgnoredFileNames.begin(), m_IgnoredFileNames.end(), found.name) !=
                m_IgnoredFileNames.end())
                continue;
            if (std::shared_ptr<SFileMapEntry> known = FindInMap(found.name))
            {
                const std::string duplicate = current + "\\" + found.name;
                TV_LOG_ERROR(1,
                             "File \"%s\" is duplicate found at \"%s\". Original file is located at \"%s\".",
                             found.name.c_str(), duplicate.c_str(), known->path.c_str());
                if (m_DuplicatesReport)
                {
                    const std::string line =
                        "<b>" + found.name + "</b>: " + duplicate + ", " + known->path + "</br>";
                    m_DuplicatesReport->Write(line.data(), static_cast<uint32_t>(line.size()));
                }
                // The map is searched by bare name, so the older entry leaves before the newer one
                // is added: of "a/x.png" and then "b/x.png", the second is found afterwards.
                m_FileMap.Remove(known);
            }
            // The null package marks a loose file; ReadStream opens such an entry by its path and
            // not through a package.
            m_FileMap.Add(MakeFileMapEntry(current + "/" + found.name, found.size, nullptr, 0));
            if (m_ProjectFile.empty() && found.name.find("niloproject") != std::string::npos)
                m_ProjectFile = found.name;
        }
    }
}

bool CFileSystem::AddRootDirInGame(const std::string& folder, bool fullPath, bool optional)
{
    ScopedLock lock(m_MapLock);
    const bool savedAutoRefresh = m_AutoRefresh;
    m_AutoRefresh = false;
    // A full path is used as given; otherwise the folder is placed beside the first root, so
    // "Extra" with the prefix "content/" becomes "content/Extra".
    const std::string path = fullPath ? folder : GetRootPrefix() + folder;
    // A directory already in the list is left as it is and the call succeeds, so adding it twice
    // does not mount its package again or report its files as duplicates.
    if (std::find(m_SearchDirs.begin(), m_SearchDirs.end(), path) == m_SearchDirs.end())
    {
        m_SearchDirs.push_back(path);
        // m_SearchDirs is rebuilt by each scan; the entry in m_ExtraDirs is what lets
        // ListSearchDirs offer the folder again.
        m_ExtraDirs.push_back(path);
        if (AddPackage(path, false))
        {
            TV_LOG_INFO(1, "Package added to file system: %s", folder.c_str());
        }
        else if (!optional)
        {
            // A folder that is not optional needs its package: without one the call fails before
            // its loose files are read.
            TV_LOG_ERROR(0, "Added package %s was not found.", folder.c_str());
            if (m_Environment)
                m_Environment->SetLastErrorReason(FileSystemNames::kErrorReasonNoPacks);
            m_AutoRefresh = savedAutoRefresh;
            return false;
        }
        bool onlyPacks = false;
        GetSettingBool(FileSystemNames::kSettingOnlyPacks, onlyPacks);
        if (!onlyPacks)
            AddFilesFromDir(path);
    }
    m_AutoRefresh = savedAutoRefresh;
    return true;
}

void CFileSystem::Refresh(const std::shared_ptr<IStreamWriter>& duplicatesReport)
{
    // Held for the whole rebuild, so other threads do not find the map empty or half filled in
    // between; they wait until the scan is over.
    ScopedLock lock(m_MapLock);
    m_ProjectFile.clear();
    // Streams already handed out keep their entries and packages alive; only the map lets go of them.
    m_FileMap.Clear();
    m_Packages.clear();
    m_DuplicatesReport = duplicatesReport;
    if (m_DuplicatesReport)
    {
        const std::string heading = "<h3>Duplicated files</h3>";
        m_DuplicatesReport->Write(heading.data(), static_cast<uint32_t>(heading.size()));
    }
    ReadRootPaths();
    SearchRootDirs();
    // Let go after the scan, because a report still set would make the next scan leave out the
    // packages too.
    m_DuplicatesReport.reset();
}

bool CFileSystem::AddPackage(const std::string& folder, bool checkIntegrity)
{
    // The scan mounts through MountPackage directly; this entry, for callers outside the scan,
    // adds the change note around the same work.
    const CChangeNote note(*this);
    return MountPackage(folder, checkIntegrity);
}

bool CFileSystem::MountPackage(const std::string& folder, bool checkIntegrity)
{
    // The loader is created before the lock is taken, but it fills the shared map under it. It
    // enters m_Packages only on success, so a failed mount is not reported as loaded.
    auto loader = std::make_shared<CPackageLoader>(folder, ArePackagesScrambled());
    ScopedLock lock(m_MapLock);
    if (!loader->TryToLoadPackage(m_FileMap, checkIntegrity))
        return false;
    m_Packages[folder] = loader;
    return true;
}

bool CFileSystem::RemovePackage(const std::string& folder)
{
    const CChangeNote note(*this);
    ScopedLock lock(m_MapLock);
    const auto found = m_Packages.find(folder);
    if (found == m_Packages.end())
        return false;
    // Its files go with it: left in the map, the same package mounted again (a saved game loaded a second
    // time in one session) would find every one of its names taken.
    std::vector<std::shared_ptr<SFileMapEntry>> entries;
    // The entries are gathered first and removed afterwards, since removing them inside ForEach
    // would change the map while it is being walked.
    m_FileMap.ForEach(
        [&](const std::shared_ptr<SFileMapEntry>& entry)
        {
            if (entry->package == found->second)
                entries.push_back(entry);
        });
    for (const std::shared_ptr<SFileMapEntry>& entry : entries)
        m_FileMap.Remove(entry);
    m_Packages.erase(found);
    return true;
}

bool CFileSystem::CheckPackage(const std::string& folder, bool& exists)
{
    std::string path = PackageFileName(folder);
    std::replace(path.begin(), path.end(), '\\', '/');
    // A package this process wrote and nobody has touched since is accepted by its file stamp,
    // without reading it again. Any other package is opened and checked in full.
    if (IsWrittenPackageUnchanged(path))
    {
        exists = true;
        return true;
    }
    std::shared_ptr<IStream> stream = FileStream::Open(path, 0);
    // Lets the caller tell the two failures apart: no file gives false with exists false, a file
    // that fails the check gives false with exists true.
    exists = stream != nullptr;
    if (!stream)
        return false;
    return CheckPackageStream(*stream, ArePackagesScrambled());
}

std::shared_ptr<SFileMapEntry> CFileSystem::FindInMap(const std::string& name)
{
    // A name longer than the limit is reported as unknown without a search.
    if (name.size() > PackageFormat::kMaxMapNameLength)
        return nullptr;
    ScopedLock lock(m_MapLock);
    return m_FileMap.Find(name);
}

std::shared_ptr<SFileMapEntry> CFileSystem::Lookup(const std::string& name)
{
    ScopedLock lock(m_MapLock);
    std::shared_ptr<SFileMapEntry> entry = FindInMap(name);
    // With automatic refreshing on, each unknown name costs a full rescan of packages and
    // directories. The lock is held across both searches, so the second one sees the map that this
    // refresh built.
    if (!entry && m_AutoRefresh)
    {
        Refresh(nullptr);
        entry = FindInMap(name);
    }
    return entry;
}

bool CFileSystem::FileExists(const std::string& name)
{
    return Lookup(name) != nullptr;
}

std::string CFileSystem::GetFullPath(const std::string& name)
{
    std::shared_ptr<SFileMapEntry> entry = Lookup(name);
    return entry ? entry->path : std::string();
}

uint32_t CFileSystem::GetFileSize(const std::string& name)
{
    std::shared_ptr<SFileMapEntry> entry = Lookup(name);
    // An unknown file and an empty one both give 0; FileExists tells them apart.
    return entry ? entry->size : 0;
}

std::shared_ptr<IStreamReader> CFileSystem::OpenStream(const std::string& name, bool loadIntoMemory)
{
    return ReadStream(name, m_LogMissing, loadIntoMemory);
}

std::shared_ptr<IStreamReader> CFileSystem::OpenStreamQuiet(const std::string& name)
{
    // For names that may well be absent, such as the load info: nothing about a missing file is
    // logged, whatever SetLogMissingFiles has set.
    return ReadStream(name, false, false);
}

std::shared_ptr<IStreamReader> CFileSystem::ReadStream(const std::string& name, bool reportMissing,
                                                       bool loadIntoMemory)
{
    if (name.empty())
        return {};
    std::shared_ptr<SFileMapEntry> entry;
    bool mapEmpty = false;
    {
        ScopedLock lock(m_MapLock);
        // Entry and emptiness are read under one lock, so both describe the same state. The file
        // is opened after the lock is released; the shared pointer keeps the entry alive even if a
        // refresh drops it from the map.
        entry = Lookup(name);
        mapEmpty = m_FileMap.IsEmpty();
    }
    // An empty map ends the call here, even for a name that is a valid path on disk.
    if (mapEmpty)
    {
        if (reportMissing)
            TV_LOG_ERROR(3, "File system does not contain any file.");
        return {};
    }

    if (!entry)
    {
        // Names the map does not know may still be paths on disk; a relative one must stay inside the
        // folder it is relative to.
        std::shared_ptr<IStreamReader> reader;
        if (IsContentNameAllowed(name, "file", true))
        {
            const std::string resolved = ResolvePathIgnoringCase(name);
            // The name passed the textual test above; this one looks at where the resolved path
            // leads. Editor mode skips it, so tools can open files anywhere.
            if (!resolved.empty() && (IsEditorModeOn() || IsInsideContentRoots(resolved)))
                reader = StreamReader::OpenFile(resolved);
        }
        if (reportMissing)
        {
            if (reader)
                TV_LOG_WARNING(1, "File \"%s\" does not exists. Searching outside of file system...",
                               name.c_str());
            else
                TV_LOG_ERROR(2, "File \"%s\" does not exists.", name.c_str());
        }
        return reader;
    }

    if (entry->package)
    {
        std::shared_ptr<IStream> stream = CPackageFileStream::Create(entry);
        if (!stream)
            return {};
        // Applies to packaged files alone: a loose file is opened from disk with or without the
        // flag.
        if (loadIntoMemory)
        {
            std::shared_ptr<IStream> memory =
                MemoryStream::CreateWithCapacity(entry->size, true, stream->GetName());
            // The copy leaves the memory stream at its end, so it is set back to the start;
            // otherwise the reader would find no data. A copy that fails gives no stream at all.
            if (!memory || !stream->CopyTo(*memory) || !memory->Seek(0, 0))
                return {};
            stream = memory;
        }
        return StreamReader::Create(stream);
    }
    return StreamReader::OpenFile(entry->path);
}

bool CFileSystem::GetRootPaths(std::vector<std::string>& out)
{
    ScopedLock lock(m_MapLock);
    out = m_RootPaths;
    return true;
}

bool CFileSystem::GetSearchDirs(std::vector<std::string>& out)
{
    ScopedLock lock(m_MapLock);
    out = m_SearchDirs;
    return true;
}

std::string CFileSystem::GetSearchDirOf(const std::string& name)
{
    std::shared_ptr<SFileMapEntry> entry = Lookup(name);
    if (!entry)
        return {};
    ScopedLock lock(m_MapLock);
    for (const std::string& dir : m_SearchDirs)
    {
        // The character after the directory must be "/", so "data/Main" does not claim
        // "data/Main2/x". The first match in list order wins, and unlike in IsInSearchDir the case
        // of letters counts.
        if (entry->path.size() > dir.size() && entry->path[dir.size()] == '/' &&
            entry->path.compare(0, dir.size(), dir) == 0)
            return dir;
    }
    return {};
}

bool CFileSystem::IsInSearchDir(const std::string& path)
{
    ScopedLock lock(m_MapLock);
    for (const std::string& dir : m_SearchDirs)
    {
        // Letter case is ignored here. An empty path is shorter than a named directory and so does
        // not match it.
        if (path.size() < dir.size() || !StringEqualsNoCase(path.substr(0, dir.size()), dir))
            continue;
        if (path.size() == dir.size())
            return true;
        // A path that only starts in a search directory but climbs out of it with ".." is not inside it.
        if (path[dir.size()] == '/' && !ClimbsOut(path.substr(dir.size() + 1)))
            return true;
    }
    return false;
}

std::string CFileSystem::GetProjectFile()
{
    ScopedLock lock(m_MapLock);
    return m_ProjectFile;
}

void CFileSystem::SetAutoRefresh(bool autoRefresh)
{
    m_AutoRefresh = autoRefresh;
}

bool CFileSystem::IsLowResource()
{
    return m_LowResource;
}

void CFileSystem::GetFileList(std::vector<std::string>& out)
{
    ScopedLock lock(m_MapLock);
    out.clear();
    out.reserve(m_FileMap.GetListSize());
    m_FileMap.ForEach([&](const std::shared_ptr<SFileMapEntry>& entry)
                      { out.push_back(entry->GetBareName()); });
}

uint32_t CFileSystem::GetFileCount()
{
    ScopedLock lock(m_MapLock);
    return static_cast<uint32_t>(m_FileMap.GetCount());
}

void CFileSystem::SetLogMissingFiles(bool logMissing)
{
    m_LogMissing = logMissing;
}

void CFileSystem::AddSearchDir(const std::string& folder, bool refresh)
{
    {
        ScopedLock lock(m_MapLock);
        // The folder is only remembered; m_SearchDirs, which write checks use, changes at the next
        // scan. While load info names the packages, ListSearchDirs does not consult m_ExtraDirs.
        if (std::find(m_ExtraDirs.begin(), m_ExtraDirs.end(), folder) == m_ExtraDirs.end())
            m_ExtraDirs.push_back(folder);
    }
    if (refresh)
        Refresh(nullptr);
}

void CFileSystem::RemoveSearchDir(const std::string& folder, bool refresh)
{
    {
        ScopedLock lock(m_MapLock);
        // Takes out each copy of the folder, since AddRootDirInGame appends without looking
        // whether it is already there.
        m_ExtraDirs.erase(std::remove(m_ExtraDirs.begin(), m_ExtraDirs.end(), folder), m_ExtraDirs.end());
    }
    if (refresh)
        Refresh(nullptr);
}

void CFileSystem::FindFilesByPattern(const std::string& pattern, FileSizeList& out, bool clear)
{
    if (clear)
        out.clear();
    ScopedLock lock(m_MapLock);
    m_FileMap.ForEach(
        [&](const std::shared_ptr<SFileMapEntry>& entry)
        {
            // The pattern is matched against the bare name, while the path is what goes into the
            // result. Matching is done by the environment, so without one nothing is found.
            if (m_Environment && m_Environment->RegexMatch(pattern, entry->GetBareName()))
                out.emplace_back(entry->path, entry->size);
        });
}

void CFileSystem::FindFilesByExtensions(const std::vector<std::string>& extensions, FileSizeList& out,
                                        bool clear)
{
    if (clear)
        out.clear();
    ScopedLock lock(m_MapLock);
    m_FileMap.ForEach(
        [&](const std::shared_ptr<SFileMapEntry>& entry)
        {
            const size_t dot = entry->path.rfind('.');
            if (dot == std::string::npos)
                return;
            // The wanted extensions are written without a dot: "a.tar.gz" is found by "gz", not by
            // ".gz" or "tar.gz".
            const std::string extension = entry->path.substr(dot + 1);
            for (const std::string& wanted : extensions)
            {
                if (StringEqualsNoCase(extension, wanted))
                {
                    // Paths come out in lower case here, unlike from FindFilesByPattern. Returning
                    // at the first match keeps a file from being listed twice when an extension is
                    // given twice.
                    out.emplace_back(ToLowerAsciiCopy(entry->path), entry->size);
                    return;
                }
            }
        });
}

// ---- Writing, copying and folders

std::shared_ptr<IStreamWriter> CFileSystem::WriteStream(const std::string& name, const std::string& folder,
                                                        uint32_t flags)
{
    const CChangeNote note(*this);
    // Names are bare file names; one that climbs out of its folder could overwrite anything.
    if (name.empty() || ClimbsOut(name))
    {
        TV_LOG_ERROR(1, "WriteStream failed (file: %s). The name is not a file name.", name.c_str());
        return {};
    }
    std::shared_ptr<SFileMapEntry> known;
    {
        ScopedLock lock(m_MapLock);
        known = FindInMap(name);
        // A packaged file cannot be written in place, and a loose one that no longer opens is of
        // no use. Either entry is dropped, so the code below treats the name as new and needs a
        // folder for it.
        if (known && (known->package || !CanOpenFile(known->path)))
        {
            m_FileMap.Remove(known);
            known.reset();
        }
    }
    if (flags & OutsideRootdirs)
        return WriteStreamOutsideRootDirs(name, folder, flags, known);
    return WriteStreamInsideRootDirs(name, folder, flags, known);
}

namespace
{
std::shared_ptr<IStreamWriter> OpenWriter(const std::string& target, bool append)
{
    // Appending has to work on the existing file itself, so it bypasses the replace-when-complete
    // stream and its writes are not undone by a failure.
    if (append)
        return StreamWriter::OpenFile(target, 3);
    // A file rewritten from the start replaces the old one only once it is complete.
    std::shared_ptr<IStream> stream = CAtomicFileStream::Open(target);
    return stream ? StreamWriter::Create(stream, true) : nullptr;
}

// The source's bytes into the output in pieces, each started to the disk once written: the disk works while
// the rest is copied, where a copy left whole to the close's sync waited some 7 ms for 3 MB.
bool CopyStartingWriteBack(IStream& source, CAtomicFileStream& output)
{
    constexpr uint32_t kPiece = 256 * 1024;
    // One buffer serves all pieces. A source of 600 KB gives reads of 256, 256 and 88 KB, then a
    // read of 0, where the sum is compared with the size. The source must stand at its start: one
    // already read in part would fall short of GetSize and count as failed.
    std::vector<uint8_t> piece(kPiece);
    uint64_t copied = 0;
    for (;;)
    {
        const uint32_t read = source.Read(piece.data(), kPiece);
        // A read that stops short of the size is a failure, not the end: a backup cut short is no backup.
        if (read == 0)
            return copied == source.GetSize();
        if (output.Write(piece.data(), read) != read)
            return false;
        copied += read;
        output.StartWriteBack();
    }
}
} // namespace

std::shared_ptr<IStreamWriter>
CFileSystem::WriteStreamInsideRootDirs(const std::string& name, const std::string& folder, uint32_t flags,
                                       const std::shared_ptr<SFileMapEntry>& known)
{
    if (flags & AllowDuplicateInRoots)
    {
        TV_LOG_ERROR(
            1, "WriteStream failed (file: %s). Can't set AllowDuplicateInRoots without OutsideRootdirs flag.",
            name.c_str());
        return {};
    }
    if ((flags & ForceNewPath) && folder.empty())
    {
        TV_LOG_ERROR(1, "WriteStream failed (file: %s). ForceNewPath flag set, but path is empty.",
                     name.c_str());
        return {};
    }
    // An empty folder gets past this test on purpose: a known file may be rewritten without naming
    // its folder.
    if (((flags & ForceNewPath) || !folder.empty()) && !IsInSearchDir(folder))
    {
        TV_LOG_ERROR(1,
                     "WriteStream failed (file: %s). OutsideRootdirs flag not set, but path \"%s\" isn't in "
                     "root path.",
                     name.c_str(), folder.c_str());
        return {};
    }

    // With an empty folder this is "/name", but that value is not used: a known file replaces it
    // with its own path and an unknown one returns below.
    std::string target = JoinFolderAndName(folder, name);
    if (known)
    {
        // Not an error, so nothing is logged; the caller sees an empty result and the existing
        // file stays as it was.
        if (flags & KeepExisting)
            return {};
        if (flags & ForceNewPath)
        {
            if (known->path != target)
            {
                // ForceNewPath moves the file: the old one is deleted and its entry removed, so
                // the entry added at the end points to the new place. When the path is already the
                // target, the file is simply rewritten.
                DeleteFile(known->path);
                {
                    ScopedLock lock(m_MapLock);
                    m_FileMap.Remove(known);
                }
                CreateDirectory(folder);
            }
        }
        else
        {
            // Without ForceNewPath the place on record wins over the folder passed in: a file
            // known at "data/Main/a.cfg" is rewritten there even if the caller names
            // "data/Main/sub".
            target = known->path;
        }
    }
    else
    {
        if (folder.empty())
        {
            TV_LOG_ERROR(
                1,
                "Path is empty. Writable stream for \"%s\" cannot be created. Don't know where to save file.",
                name.c_str());
            return {};
        }
        CreateDirectory(folder);
    }

    std::shared_ptr<IStreamWriter> writer = OpenWriter(target, (flags & Append) != 0);
    if (writer)
    {
        ScopedLock lock(m_MapLock);
        // Entered only once the writer exists, so a failed open leaves no entry behind. The size
        // is 0 because nothing has been written yet.
        if (!FindInMap(name))
            m_FileMap.Add(MakeFileMapEntry(target, 0, nullptr, 0));
    }
    return writer;
}

std::shared_ptr<IStreamWriter>
CFileSystem::WriteStreamOutsideRootDirs(const std::string& name, const std::string& folder, uint32_t flags,
                                        const std::shared_ptr<SFileMapEntry>& known)
{
    if (folder.empty())
    {
        TV_LOG_ERROR(1, "WriteStream failed (file: %s). OutsideRootdirs flag set, but path is empty.",
                     name.c_str());
        return {};
    }
    if (IsInSearchDir(folder))
    {
        TV_LOG_ERROR(
            1, "WriteStream failed (file: %s). OutsideRootdirs flag set, but path \"%s\" is in root path.",
            name.c_str(), folder.c_str());
        return {};
    }
    // WriteStream has already dropped packaged and unreadable entries, so this concerns a loose
    // file that can be opened. The flag lets the same name exist outside as well.
    if (known && !(flags & AllowDuplicateInRoots))
    {
        TV_LOG_ERROR(
            1, "WriteStream failed (file: %s). OutsideRootdirs flag set, but file exists in root path: %s",
            name.c_str(), known->GetLowerName().c_str());
        return {};
    }
    const std::string target = JoinFolderAndName(folder, name);
    // Files outside the search directories are not in the map, so the disk is asked directly.
    if ((flags & KeepExisting) && CanOpenFile(target))
        return {};
    CreateDirectory(folder);
    // The new file is not entered in the map, so FileExists and OpenStream do not learn its name
    // from this call.
    return OpenWriter(target, (flags & Append) != 0);
}

bool CFileSystem::CreateDirectory(const std::string& path)
{
    const CChangeNote note(*this);
    std::string resolved;
    return ResolveWritePath(path, resolved) && CreateDirectoryPath(resolved);
}

bool CFileSystem::CreateDirectoryInSearchDir(const std::string& path)
{
    return IsInSearchDir(path) && CreateDirectory(path);
}

bool CFileSystem::DeleteFile(const std::string& path)
{
    const CChangeNote note(*this);
    return DeleteFileAt(path);
}

bool CFileSystem::DeleteFileIn(const std::string& folder, const std::string& name)
{
    const CChangeNote note(*this);
    // Folder and name are joined without a separator, so the folder must bring its own;
    // DeletePackage passes an empty folder with a complete path.
    return DeleteFileAt(folder + name);
}

bool CFileSystem::DeleteDirectory(const std::string& path)
{
    const CChangeNote note(*this);
    std::string resolved;
    return ResolveWritePath(path, resolved) && DeleteDirectoryTree(resolved, true);
}

bool CFileSystem::ClearDirectory(const std::string& path)
{
    const CChangeNote note(*this);
    std::string resolved;
    return ResolveWritePath(path, resolved) && DeleteDirectoryTree(resolved, false);
}

bool CFileSystem::RenameFile(const std::string& oldPath, const std::string& newPath)
{
    const CChangeNote note(*this);
    std::string resolvedOld;
    std::string resolvedNew;
    // Both paths are resolved before anything is touched. The full qualification reaches the
    // platform function; the plain name would find this method again.
    return ResolveWritePath(oldPath, resolvedOld) && ResolveWritePath(newPath, resolvedNew) &&
           ::Tovra::RenameFile(resolvedOld, resolvedNew);
}

bool CFileSystem::SyncFolder(const std::string& folder)
{
    std::string resolved;
    return ResolveWritePath(folder, resolved) && ::Tovra::SyncFolder(resolved);
}

bool CFileSystem::CopyFile(const std::string& source, const std::string& target)
{
    const CChangeNote note(*this);
    std::string resolved;
    if (!ResolveWritePath(target, resolved))
    {
        TV_LOG_ERROR(1, "Copied failed! Can't create destination file: %s", target.c_str());
        return false;
    }
    return DoCopyFile(source, resolved, false);
}

bool CFileSystem::CopyToDesktop(const std::string& source, const std::string& targetName)
{
    const CChangeNote note(*this);
    // The folder string and the name are joined as they are, with no separator added. Without a
    // target name the source name is used. The source counts as a content name here, so a path
    // outside the content folders is not copied.
    return DoCopyFile(source, WideToUtf8(GetDesktopFolder()) + (targetName.empty() ? source : targetName), true);
}

bool CFileSystem::CopyToDocuments(const std::string& source, const std::string& targetName)
{
    const CChangeNote note(*this);
    return DoCopyFile(source, WideToUtf8(GetDocumentsFolder()) + (targetName.empty() ? source : targetName),
                      true);
}

bool CFileSystem::DoCopyFile(const std::string& source, const std::string& target, bool contentSource,
                             bool package)
{
    // The engine copies its own files (saves, packages) by path; a source named by content stays a content
    // name, confined to the content folders.
    std::shared_ptr<IStreamReader> reader;
    // A name found in the map is read through it even when the caller meant a path, so packaged
    // files can be copied too. Only a name the map does not know is tried as a path on disk.
    if (contentSource || Lookup(source))
        reader = OpenStream(source, false);
    else if (const std::string resolved = ResolvePathIgnoringCase(source); !resolved.empty())
        reader = StreamReader::OpenFile(resolved);
    std::shared_ptr<IStream> input = reader ? reader->GetStream() : nullptr;
    if (!input)
    {
        TV_LOG_ERROR(1, "Copied failed! Can't open source file: %s", source.c_str());
        return false;
    }
    // The target is opened after the source, so a missing source leaves the target as it is.
    std::shared_ptr<CAtomicFileStream> output = CAtomicFileStream::Open(target);
    if (!output)
    {
        TV_LOG_ERROR(1, "Copied failed! Can't create destination file: %s", target.c_str());
        return false;
    }
    // This leaves the folder sync to the caller, who runs SyncFolder once after the last rename
    // there.
    if (package)
        output->DeferFolderSync();
    if (!(package ? CopyStartingWriteBack(*input, *output) : input->CopyTo(*output)))
    {
        // Needed before returning, because the stream commits when it is dropped and a partial
        // copy would otherwise replace the old file.
        output->Abandon();
        return false;
    }
    // Closed here and not left to the destructor, since Close is what commits and HasFailed shows
    // the result only afterwards.
    output->Close();
    return !output->HasFailed();
}

bool CFileSystem::DeletePackage(const std::string& folder)
{
    const CChangeNote note(*this);
    // The package leaves the map before its file goes, so no entry is left naming a deleted file.
    // The result is ignored: a package that was not mounted can be deleted as well.
    RemovePackage(folder);
    const std::string path = PackageFileName(folder);
    // The record of a package this process wrote goes with its file: only a later check that found the
    // file gone dropped it, and the deleting caller had to run one for that.
    TakeWrittenPackage(path);
    return DeleteFileIn("", path);
}

bool CFileSystem::RenamePackage(const std::string& oldFolder, const std::string& newFolder)
{
    const CChangeNote note(*this);
    RemovePackage(oldFolder);
    const std::string oldPath = PackageFileName(oldFolder);
    const std::string newPath = PackageFileName(newFolder);
    // Must come before the rename, as it compares the stamp with the file still under its old
    // name. The record under the new name is dropped too, since it describes a file about to be
    // replaced. If the rename fails, both records are gone and CheckPackage reads the files again.
    const bool written = TakeWrittenPackage(oldPath);
    TakeWrittenPackage(newPath);
    if (!RenameFile(oldPath, newPath))
        return false;
    // The rename gave the file a new change time; it is still the bytes this process wrote.
    if (written)
        NoteWrittenPackage(newPath);
    return true;
}

void CFileSystem::NoteWrittenPackage(const std::string& path)
{
    const CChangeNote note(*this);
    std::string resolved;
    SFileStamp stamp;
    // A file that cannot be resolved or stamped gets no record, so a later CheckPackage reads it
    // in full.
    if (!ResolveLocationPath(path, 0, resolved) || !GetFileStamp(resolved, stamp))
        return;
    std::lock_guard<std::mutex> lock(m_WrittenLock);
    m_WrittenPackages[resolved] = stamp;
}

bool CFileSystem::TakeWrittenPackage(const std::string& path)
{
    return CompareWrittenPackage(path, true);
}

bool CFileSystem::IsWrittenPackageUnchanged(const std::string& path)
{
    // The record stays as it is while the file does: taken and noted again, each check resolved the path
    // four times, asked the disk twice and made the record anew.
    return CompareWrittenPackage(path, false);
}

bool CFileSystem::CompareWrittenPackage(const std::string& path, bool take)
{
    std::string resolved;
    if (!ResolveLocationPath(path, 0, resolved))
        return false;
    SFileStamp noted;
    {
        // The record is copied out and the lock released before the file is stamped, so the disk
        // is not asked under the lock. When taking, it is erased in the same step, so two callers
        // cannot both take it.
        std::lock_guard<std::mutex> lock(m_WrittenLock);
        auto found = m_WrittenPackages.find(resolved);
        if (found == m_WrittenPackages.end())
            return false;
        noted = found->second;
        if (take)
            m_WrittenPackages.erase(found);
    }
    SFileStamp now;
    if (GetFileStamp(resolved, now) && now == noted)
        return true;
    if (take)
        return false;
    std::lock_guard<std::mutex> lock(m_WrittenLock);
    auto found = m_WrittenPackages.find(resolved);
    // The lock was free meanwhile, so another thread may have noted the package anew. Only the
    // record that was found stale is removed: if the stamp read earlier was A and the table now
    // holds B, B stays.
    if (found != m_WrittenPackages.end() && found->second == noted)
        m_WrittenPackages.erase(found);
    return false;
}

bool CFileSystem::CopyPackage(const std::string& sourceFolder, const std::string& targetFolder)
{
    const CChangeNote note(*this);
    const std::string target = PackageFileName(targetFolder);
    std::string resolved;
    if (!ResolveWritePath(target, resolved))
    {
        TV_LOG_ERROR(1, "Copied failed! Can't create destination file: %s", target.c_str());
        return false;
    }
    // Copied as a package: in pieces and with the folder sync left to the caller. The copy is not
    // noted as written here, so CheckPackage reads it in full unless NoteWrittenPackage is called
    // for it.
    return DoCopyFile(PackageFileName(sourceFolder), resolved, false, true);
}
} // namespace Tovra
