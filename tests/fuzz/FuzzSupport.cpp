/*
 * Gives the targets the surroundings engine code needs: streams over raw bytes, a file system held
 * in memory, one engine root for the run and helpers that write hierarchy XML.
 * LLVMFuzzerInitialize prepares the process; an input then goes through RunHierarchyInput, which
 * opens a CEngineRootScope, loads the tree and checks it, or through the stream and file helpers
 * directly. Whether the root runs is process-wide state: a scope starts it when needed,
 * ReleaseEngineRoot runs the registered releases and finalises it, and a later scope may start it
 * again. TV_FUZZ_CHECK ends in Fail, which does not return.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <map>
#include <mutex>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/Root/nilo.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Threads/AsyncTask.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
namespace
{
// Null until a driver installs a hook; Fail then goes straight to abort.
void (*s_FailHook)() = nullptr;

// Answers lookups from m_Files and declines the rest: writers and package factories are null,
// changes report false, and pattern searches leave the caller's list as it was. PutFile is what
// fills the map.
class CMemoryFileSystem final : public IFileSystem
{
public:
    // Keyed by the exact name, with no folding of case or slashes. The map is ordered, so
    // GetFileList gives the same order in every run.
    std::map<std::string, std::vector<uint8_t>> m_Files;

    // The flag is ignored, so OpenStreamQuiet behaves the same. An unknown name gives null, while
    // a file stored with zero bytes still counts as found.
    std::shared_ptr<IStreamReader> OpenStream(const std::string& name, bool) override
    {
        const auto file = m_Files.find(name);
        if (file == m_Files.end())
            return nullptr;
        // A copy, so that a reader may outlive the next PutFile of the same name.
        std::shared_ptr<IStream> stream = MemoryStream::CreateFromData(
            file->second.data(), static_cast<uint32_t>(file->second.size()), false, true, name.c_str());
        return StreamReader::Create(stream, true);
    }
    std::shared_ptr<IStreamReader> OpenStreamQuiet(const std::string& name) override
    {
        return OpenStream(name, false);
    }
    bool FileExists(const std::string& name) override { return m_Files.count(name) > 0; }
    // A missing file and an empty one both give 0; FileExists tells them apart.
    uint32_t GetFileSize(const std::string& name) override
    {
        const auto file = m_Files.find(name);
        return file == m_Files.end() ? 0 : static_cast<uint32_t>(file->second.size());
    }
    std::string GetLanguage() override { return "en"; }
    uint32_t GetFileCount() override { return static_cast<uint32_t>(m_Files.size()); }

    bool Initialize(bool, bool) override { return true; }
    std::shared_ptr<IStreamWriter> WriteStream(const std::string&, const std::string&, uint32_t) override
    {
        return nullptr;
    }
    void CreatePackages(const std::string&, bool, bool, bool) override {}
    std::shared_ptr<IPackageFactory> CreatePackage(const std::string&, const std::string&) override
    {
        return nullptr;
    }
    std::string GetFullPath(const std::string& name) override { return name; }
    void Refresh(const std::shared_ptr<IStreamWriter>&) override {}
    bool CreateDirectoryInSearchDir(const std::string&) override { return false; }
    bool CreateDirectory(const std::string&) override { return false; }
    void FindFilesByPattern(const std::string&, FileSizeList&, bool) override {}
    void FindFilesByExtensions(const std::vector<std::string>&, FileSizeList&, bool) override {}
    bool DeleteFile(const std::string&) override { return false; }
    bool DeleteFileIn(const std::string&, const std::string&) override { return false; }
    bool DeleteDirectory(const std::string&) override { return false; }
    bool ClearDirectory(const std::string&) override { return false; }
    bool AddPackage(const std::string&, bool) override { return false; }
    bool RemovePackage(const std::string&) override { return false; }
    bool DeletePackage(const std::string&) override { return false; }
    // The out value is set although the call reports failure, so a caller's variable does not keep
    // an older answer.
    bool CheckPackage(const std::string&, bool& exists) override
    {
        exists = false;
        return false;
    }
    uint32_t GetLanguageCount() override { return 0; }
    std::string GetLanguageAt(uint32_t) override { return {}; }
    void SetLanguage(const std::string&) override {}
    bool GetRootPaths(std::vector<std::string>&) override { return false; }
    bool GetSearchDirs(std::vector<std::string>&) override { return false; }
    std::string GetSearchDirOf(const std::string&) override { return {}; }
    bool IsFileLocalized(const std::string&) override { return false; }
    bool CopyToDesktop(const std::string&, const std::string&) override { return false; }
    bool CopyToDocuments(const std::string&, const std::string&) override { return false; }
    std::string GetProjectFile() override { return {}; }
    bool CopyFile(const std::string&, const std::string&) override { return false; }
    bool CopyPackage(const std::string&, const std::string&) override { return false; }
    bool RenameFile(const std::string&, const std::string&) override { return false; }
    bool RenamePackage(const std::string&, const std::string&) override { return false; }
    bool SyncFolder(const std::string&) override { return false; }
    void SetAutoRefresh(bool) override {}
    bool IsLowResource() override { return false; }
    bool IsInSearchDir(const std::string&) override { return false; }
    // Appends to the list without clearing it first.
    void GetFileList(std::vector<std::string>& out) override
    {
        for (const auto& file : m_Files)
            out.push_back(file.first);
    }
    void SetLogMissingFiles(bool) override {}
    void AddSearchDir(const std::string&, bool) override {}
    void RemoveSearchDir(const std::string&, bool) override {}
    bool AddRootDirInGame(const std::string&, bool, bool) override { return false; }
};

// A host with no window and a fixed client area, so sizes taken from it are the same on every
// machine and an input behaves alike everywhere.
class CFuzzHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};
} // namespace

// The reason is printed before the hook runs, so it is out even if the hook ends the process. The
// abort must stay last: a hook that returns must not let the caller continue past a broken check.
void Fail(const char* why)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", why);
    if (s_FailHook != nullptr)
        s_FailHook();
    std::abort();
}

// Holds one hook: a second call replaces the first, and null removes it.
void SetFailHook(void (*hook)())
{
    s_FailHook = hook;
}

// The stream points into the caller's bytes, so they must outlive it and any reader over it. The
// size is narrowed to 32 bits, which changes nothing for inputs within kMaxInputSize.
std::shared_ptr<IStream> StreamOn(const uint8_t* data, size_t size)
{
    return MemoryStream::CreateFromData(data, static_cast<uint32_t>(size), false, false);
}

std::shared_ptr<IStreamReader> ReaderOn(const uint8_t* data, size_t size)
{
    return StreamReader::Create(StreamOn(data, size), true);
}

namespace
{
// Without the variable the path is relative to the working directory; with "/src" it is
// "/src/content/demo".
std::filesystem::path DemoFolder()
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content" / "demo";
}
} // namespace

std::string DemoFile(const std::string& name)
{
    // A file that does not open makes the first iterator equal the end one at once, so the result
    // is an empty string and no exception. Binary mode keeps the bytes as stored.
    std::ifstream in(DemoFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The extension is compared with its dot and its case, so "a.xml" matches ".xml" only. Names keep
// the folder in front, as in "Game/a.xml", and can be passed straight to DemoFile. With an error
// code given, a folder that cannot be opened yields an empty list.
std::vector<std::string> DemoFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DemoFolder() / folder, error))
    {
        if (entry.path().extension() == extension)
            names.push_back(folder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps seeds built from the list in the same order on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
}

const std::string& UserDataFolder()
{
    // The initialiser runs once, so the environment is read and changed by the first call alone.
    // Make that call before anything looks up the user folder.
    static const std::string s_Folder = []
    {
        const char* given = std::getenv("TOVRA_FUZZ_USERDATA");
        // Unset and empty count the same. The path is made absolute so that a later change of
        // working directory does not move it.
        const std::string folder =
            std::filesystem::absolute(given != nullptr && *given != '\0' ? given : "fuzz-userdata").string();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // The last argument overwrites, so a value inherited from the shell does not win.
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        setenv("TOVRA_SKIP_FSYNC", "1", 1);
        return folder;
    }();
    return s_Folder;
}

std::shared_ptr<IFileSystem> MemoryFileSystem()
{
    return std::make_shared<CMemoryFileSystem>();
}

// A null pointer removes the file whatever the size says; a non-null pointer with size 0 stores an
// empty file. Removing an unknown name does nothing.
void PutFile(const std::shared_ptr<IFileSystem>& fileSystem, const std::string& name, const uint8_t* data,
             size_t size)
{
    // Any other kind of file system fails the cast and is left untouched.
    auto* memory = dynamic_cast<CMemoryFileSystem*>(fileSystem.get());
    if (memory == nullptr)
        return;
    if (data == nullptr)
        memory->m_Files.erase(name);
    else
        memory->m_Files[name].assign(data, data + size);
}

namespace
{
// Whether the last start made here succeeded. The scope also asks CNilo::IsRunning, so a root
// finalised elsewhere is started again.
bool g_EngineRootStarted = false;
} // namespace

// A failed start leaves the flag false, so the next scope tries again; callers must test
// IsStarted. Leaving the scope does not stop the root.
CEngineRootScope::CEngineRootScope()
{
    if (!g_EngineRootStarted || !CNilo::IsRunning())
    {
        // The parameters take plain pointers to the host and to the characters of both strings;
        // being static, these outlive the constructor.
        static CFuzzHost s_Host;
        std::error_code error;
        std::filesystem::create_directories("fuzz-content", error);
        static const std::string s_Content = std::filesystem::absolute("fuzz-content").string();
        static const std::string s_Settings = std::filesystem::absolute("fuzz-settings").string();
        SInitParams params;
        params.m_Host = &s_Host;
        params.m_RootPaths = s_Content.c_str();
        params.m_ConfigName = s_Settings.c_str();
        g_EngineRootStarted = CNilo::Initialize(params) != nullptr;
        // Every class's members are built on first use and kept; built now, an input that is the first to
        // touch a class does not take blocks it never gives back, which libFuzzer would scan for leaks.
        for (uint32_t i = 0; g_EngineRootStarted && i < GetTypeCount(); ++i)
        {
            // The index may give no type, and the static cast below is valid only after IsClass
            // has said yes.
            std::shared_ptr<CTypeInfo> type = GetTypeByIndex(i);
            if (type && type->IsClass())
                std::static_pointer_cast<CClassTypeInfo>(type)->EnsureMembers();
        }
        // Start-up may have turned log sinks on again; refused inputs log, and writing costs more than
        // parsing.
        if (auto logger = GetLogger())
            logger->SetSinkFlags(0);
    }
    m_Started = g_EngineRootStarted;
}

namespace
{
// Built on first call, so registering works even while other files' statics are still being
// initialised.
std::vector<void (*)()>& ReleasesBeforeRoot()
{
    static std::vector<void (*)()> s_Releases;
    return s_Releases;
}
} // namespace

// Duplicates are kept and called twice, so a release must tolerate having nothing left to free, as
// RunWorld's reset does.
void ReleaseBeforeEngineRoot(void (*release)())
{
    ReleasesBeforeRoot().push_back(release);
}

// Releases run in the order registered, while the root is still up, since what they free was built
// over it. The list is then emptied, so a world made under a later root registers itself anew. A
// release must not register another one: the list is being walked.
void ReleaseEngineRoot()
{
    for (void (*release)() : ReleasesBeforeRoot())
        release();
    ReleasesBeforeRoot().clear();
    if (CNilo::IsRunning())
        CNilo::Finalize();
    g_EngineRootStarted = false;
}

void ForgetUnusedRendererResources()
{
    if (!CNilo::IsRunning())
        return;
    // The copied pointer keeps the renderer alive through both calls; without a renderer nothing
    // happens.
    if (const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
    {
        renderer->PurgeImages();
        renderer->FreeUnusedResources(true);
    }
}

// The limit is inclusive: 1048576 bytes are read, 1048577 are not, and the test precedes the
// costly root start. Load results are not consulted, so damaged text still reaches the checks with
// whatever tree came out. The context is passed to the exercise untouched.
bool RunHierarchyInput(const uint8_t* data, size_t size, const char* name, void (*exercise)(CHierarchy&, void*),
                       void* context)
{
    if (size > kMaxInputSize)
        return false;
    CEngineRootScope root;
    if (!root.IsStarted())
        return false;
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(ReaderOn(data, size), 0);
    SHierarchy target(name);
    target->LoadHierarchyFromNode(node, true, nullptr);
    // Checked here and again after the exercise: a failure now belongs to loading, one that
    // appears only later to the exercise.
    CheckLoaded(target);
    exercise(*target.m_Hierarchy, context);
    CheckLoaded(target);
    return true;
}

std::string BytesOf(IStream& stream)
{
    if (stream.GetData() == nullptr)
    {
        return {};
    }
    // The explicit length keeps zero bytes inside the data.
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
void AppendNumber(std::string& text, int64_t number)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    // No terminator is written; the length comes from the end pointer, 3 for -42.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
    text.append(digits, static_cast<size_t>(end - digits));
}

void AppendFloat(std::string& text, float value)
{
    // Tested first because printf may write a NaN with a sign. Infinities go on to the format and
    // come out as "inf" or "-inf".
    if (std::isnan(value))
    {
        text += "nan";
        return;
    }
    char digits[64];
    // Nine significant digits bring any float back exactly: 0.1f is written as 0.100000001.
    const int length = std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
    text.append(digits, static_cast<size_t>(length));
}

// The name is copied unescaped, so it must hold no quote, ampersand or angle bracket. Each call
// needs a matching CloseProperty after the value.
void OpenProperty(std::string& text, std::string_view name)
{
    text.append("<PROPERTY NAME=\"").append(name).append("\">");
}

void CloseProperty(std::string& text)
{
    text += "</PROPERTY>";
}

} // namespace Tovra::Fuzz

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    using namespace Tovra;
    // Every refused input logs; writing those lines would cost more than the parsing.
    if (auto logger = GetLogger())
    {
        logger->SetSinkFlags(0);
    }
    // Done before the seeds are made below, as seed code creates objects by class name.
    RegisterStaticTypes();
    // A background load or save has finished when the call that started it returns, as in the headless
    // driver: an input then does the same whenever it runs, and a project's load starts no thread.
    SetBackgroundJobsFinishWhereStarted(true);

    if (const char* folder = std::getenv("TOVRA_FUZZ_SEED_DIR"); folder != nullptr && *folder != '\0')
    {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::vector<std::string> seeds = Fuzz::MakeSeeds();
        for (size_t i = 0; i < seeds.size(); ++i)
        {
            char name[32];
            // Three digits are a minimum: index 7 gives "seed-007" and index 1000 gives
            // "seed-1000".
            std::snprintf(name, sizeof name, "seed-%03zu", i);
            // The temporary closes the file at the end of the statement. A seed of the same number
            // is overwritten; higher numbers left by an earlier run stay.
            std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << seeds[i];
        }
        std::fprintf(stderr, "wrote %zu seeds to %s\n", seeds.size(), folder);
    }
    return 0;
}
