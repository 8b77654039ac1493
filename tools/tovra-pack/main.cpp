// tovra-pack [--build-settings FILE --build NAME] [--project FILE] SOURCE_FOLDER PACKAGE_FILE: packs a
// content folder into one package file, choosing files the way the game's own package build does. With a
// build-settings document and one of its builds, the build's load information for the desktop ("windows") is
// written into the folder as "loadinfo.nilobin" first, so that the package carries it. With --project the
// engine starts over the folder, the texture and resource reports gather what the project uses (writing their
// reports to "dumps/" beside this program), and images, sounds and movies the project does not use stay out.

#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CResourceInformationManager.h"
#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CPackageCreator.h"
#include "core/Source/FileSystem/FileSystemNames.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Root/nilo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// The tool runs without an engine root: settings point the file system at the source folder only, and every
// resource counts as used, since no resource information is loaded.
class CPackEnvironment : public Tovra::IFileSystemEnvironment
{
public:
    explicit CPackEnvironment(const std::string& sourceFolder) : m_Config("/nonexistent/tovra-pack")
    {
        m_Config.SetString("FileSystem.RootPaths", sourceFolder);
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    Tovra::IConfig* GetConfig() override { return &m_Config; }

private:
    Tovra::CConfig m_Config;
};

class CWindowlessHost final : public Tovra::BaseHost<Tovra::IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tovra-pack: %s\n", message.c_str());
    return 1;
}

// A build-settings document is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxBuildSettingsBytes = 16u * 1024u * 1024u;

// The build named so anywhere in the document; empty when there is none.
std::shared_ptr<Tovra::CBuildSettings_Build> FindBuild(Tovra::CHierarchy& document, const std::string& name)
{
    std::vector<std::shared_ptr<Tovra::CHierarchyObject>> objects;
    if (const std::shared_ptr<Tovra::CHierarchyObject> root = document.GetRoot())
        root->CollectSubtree(objects);
    for (const std::shared_ptr<Tovra::CHierarchyObject>& object : objects)
    {
        auto build = Tovra::DynamicCast<Tovra::CBuildSettings_Build>(object);
        if (build && build->GetName() == name)
            return build;
    }
    return nullptr;
}

// The load information in the binary hierarchy form the game reads.
std::string BinaryForm(const Tovra::CLoadInfo& loadInfo)
{
    std::shared_ptr<Tovra::IStream> memory =
        Tovra::MemoryStream::Create(Tovra::FileSystemNames::kLoadInfoFile);
    loadInfo.GetHierarchy()->SaveToStream(Tovra::StreamWriter::Create(memory, false));
    return std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
}

// The build's load information for the desktop device ("windows"), read from the document with the
// document's classes. Those are reflected scene objects, so an engine root runs meanwhile, over an empty
// folder of its own that nothing of the content reaches.
bool LoadInformationOf(const std::string& documentPath, const std::string& buildName, std::string& bytes,
                       std::string& error)
{
    const std::shared_ptr<Tovra::IStreamReader> reader = Tovra::StreamReader::OpenFile(documentPath);
    if (!reader)
    {
        error = "build settings not readable: " + documentPath;
        return false;
    }
    const std::shared_ptr<Tovra::CXMLNodeEx> node = Tovra::CXMLNodeEx::Create();
    node->Load(reader, 0);
    std::shared_ptr<Tovra::CHierarchy> document = Tovra::CHierarchy::Create(false, false);
    document->SetName("buildsettings");
    document->LoadHierarchyFromNode(node, true, nullptr);
    bool made = false;
    if (const std::shared_ptr<Tovra::CBuildSettings_Build> build = FindBuild(*document, buildName); !build)
        error = "no build named \"" + buildName + "\" in " + documentPath;
    else
    {
        Tovra::CLoadInfo loadInfo;
        if (!loadInfo.LoadForDevice(build, "windows", std::string()))
            error = "the build \"" + buildName + "\" has no resources set for the desktop";
        else if ((bytes = BinaryForm(loadInfo)).empty())
            error = "the load information of \"" + buildName + "\" came out empty";
        else
            made = true;
    }
    if (document->IsInitialized())
        document->Finalize();
    return made;
}

bool MakeLoadInformation(const std::string& documentPath, const std::string& buildName, std::string& bytes,
                         std::string& error)
{
    std::error_code fileError;
    const std::uintmax_t size = std::filesystem::file_size(documentPath, fileError);
    if (fileError)
    {
        error = "build settings not found: " + documentPath;
        return false;
    }
    if (size > kMaxBuildSettingsBytes)
    {
        error = "build settings too large to be a document: " + documentPath;
        return false;
    }
    char scratchTemplate[] = "/tmp/tovra-pack-XXXXXX";
    const char* scratch = ::mkdtemp(scratchTemplate);
    if (scratch == nullptr)
    {
        error = "no scratch folder for the engine";
        return false;
    }
    const std::string scratchFolder = scratch;
    const std::string content = scratchFolder + "/Game";
    const std::string settings = scratchFolder + "/settings";
    std::filesystem::create_directories(content, fileError);

    bool made = false;
    {
        CWindowlessHost host;
        Tovra::SInitParams params;
        params.m_Host = &host;
        params.m_RootPaths = content.c_str();
        params.m_ConfigName = settings.c_str();
        params.m_RendererType = "Null";
        params.m_NoSound = 1;
        params.m_NoMusic = 1;
        params.m_Options = {{"FileSystem.NoPacks", "1"}};
        // The engine is started for its reflected classes alone: no sound card or display is opened, and its
        // start-up lines (which start-up may turn on again) are not the tool's to print.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (auto logger = Tovra::GetLogger())
            logger->SetSinkFlags(0);
        if (Tovra::CNilo::Initialize(params) == nullptr)
            error = "the engine did not start";
        else
        {
            if (auto logger = Tovra::GetLogger())
                logger->SetSinkFlags(0);
            made = LoadInformationOf(documentPath, buildName, bytes, error);
        }
        if (Tovra::CNilo::IsRunning())
            Tovra::CNilo::Finalize();
    }
    std::filesystem::remove_all(scratchFolder, fileError);
    return made;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    const std::shared_ptr<Tovra::CAtomicFileStream> file = Tovra::CAtomicFileStream::Open(path);
    if (!file)
        return false;
    if (file->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size())
    {
        file->Abandon();
        return false;
    }
    file->Close();
    return !file->HasFailed();
}
// The engine over the source folder with the null renderer (its sound manager stays: it expands the sound
// scripts into their files): what the reports need to read the project, and the root's package rules,
// which ask the resource report.
int PackUsedResources(const std::string& projectFile, const std::string& sourceFolder,
                      const std::string& package)
{
    CWindowlessHost host;
    const std::string settings = (std::filesystem::temp_directory_path() / "tovra-pack-settings").string();
    Tovra::SInitParams params;
    params.m_Host = &host;
    params.m_RootPaths = sourceFolder.c_str();
    params.m_ConfigName = settings.c_str();
    params.m_RendererType = "Null";
    Tovra::INilo* root = Tovra::CNilo::Initialize(params);
    if (!root)
        return Fail("the engine did not start over " + sourceFolder);
    int result = 0;
    {
        std::shared_ptr<Tovra::CTextureInformationManager> textures = root->GetTextureInformationManager();
        std::shared_ptr<Tovra::CResourceInformationManager> resources = root->GetResourceInformationManager();
        std::shared_ptr<Tovra::CProject> project = root->LoadProject(projectFile, 0, 0);
        if (!project || !textures || !resources)
            result = Fail("the project " + projectFile + " did not load");
        else
        {
            textures->GatherTextureInformation(project->GetHierarchy());
            project->Discard();
            project.reset();
            std::vector<std::shared_ptr<Tovra::TextureDescriptor>> used;
            textures->GetUsedTextures(used);
            resources->AddUsedTextures(used);
            resources->GatherAll(projectFile);
            auto* files = dynamic_cast<Tovra::CFileSystem*>(Tovra::SceneServices().m_FileSystem.get());
            Tovra::CPackageCreator creator(files);
            if (!files || !creator.CreateAt(sourceFolder, package))
                result = Fail("the package " + package + " was not created");
        }
    }
    Tovra::CNilo::Finalize();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    std::string buildSettings;
    std::string buildName;
    std::string projectFile;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if ((argument == "--build-settings" || argument == "--build") && i + 1 < argc)
            (argument == "--build" ? buildName : buildSettings) = argv[++i];
        else if (argument == "--project" && i + 1 < argc)
            projectFile = argv[++i];
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2 || buildSettings.empty() != buildName.empty())
        return Fail("usage: tovra-pack [--build-settings FILE --build NAME] [--project FILE] SOURCE_FOLDER "
                    "PACKAGE_FILE");

    std::error_code error;
    const std::filesystem::path source = std::filesystem::absolute(positional[0], error);
    if (error || !std::filesystem::is_directory(source, error))
        return Fail("source folder not found: " + positional[0]);
    const std::filesystem::path package = std::filesystem::absolute(positional[1], error);
    if (error)
        return Fail("bad package path: " + positional[1]);

    std::string sourceFolder = source.lexically_normal().string();
    while (sourceFolder.size() > 1 && sourceFolder.back() == '/')
        sourceFolder.pop_back();

    if (!buildSettings.empty())
    {
        // The engine's readers take a relative path from the program's folder, not the working one.
        const std::filesystem::path document = std::filesystem::absolute(buildSettings, error);
        std::string bytes;
        std::string why;
        if (error || !MakeLoadInformation(document.lexically_normal().string(), buildName, bytes, why))
            return Fail(error ? "bad build settings path: " + buildSettings : why);
        const std::string target = sourceFolder + "/" + Tovra::FileSystemNames::kLoadInfoFile;
        if (!WriteWhole(target, bytes))
            return Fail("the load information " + target + " was not written");
    }

    if (!projectFile.empty())
    {
        if (const int failed = PackUsedResources(projectFile, sourceFolder, package.string()))
            return failed;
        if (!std::filesystem::exists(package, error))
            return Fail("nothing to pack in " + sourceFolder);
        std::printf("tovra-pack: %s written\n", package.string().c_str());
        return 0;
    }

    CPackEnvironment environment(sourceFolder);
    Tovra::CFileSystem fileSystem(&environment);
    fileSystem.Initialize(false, false);

    Tovra::CPackageCreator creator(&fileSystem);
    if (!creator.CreateAt(sourceFolder, package.string()))
        return Fail("the package " + package.string() + " was not created");
    if (!std::filesystem::exists(package, error))
        return Fail("nothing to pack in " + sourceFolder);
    std::printf("tovra-pack: %s written\n", package.string().c_str());
    return 0;
}
