// tovra-pack [--project FILE] SOURCE_FOLDER PACKAGE_FILE: packs a content folder into one package file,
// choosing files the way the game's own package build does. With --project the engine starts over the
// folder first, the texture and resource reports gather what the project uses (writing their reports to
// "dumps/" beside this program), and images, sounds and movies the project does not use stay out.

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CPackageCreator.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"

#include "core/Source/BuildSettings/CResourceInformationManager.h"
#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tovra-pack: %s\n", message.c_str());
    return 1;
}

class CPackHost final : public Tovra::BaseHost<Tovra::IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};

// The engine over the source folder with the null renderer (its sound manager stays: it expands the sound
// scripts into their files): what the reports need to read the project, and the root's package rules,
// which ask the resource report.
int PackUsedResources(const std::string& projectFile, const std::string& sourceFolder,
                      const std::string& package)
{
    CPackHost host;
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
    std::string projectFile;
    if (argc == 5 && std::strcmp(argv[1], "--project") == 0)
    {
        projectFile = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3)
        return Fail("usage: tovra-pack [--project FILE] SOURCE_FOLDER PACKAGE_FILE");

    std::error_code error;
    const std::filesystem::path source = std::filesystem::absolute(argv[1], error);
    if (error || !std::filesystem::is_directory(source, error))
        return Fail(std::string("source folder not found: ") + argv[1]);
    const std::filesystem::path package = std::filesystem::absolute(argv[2], error);
    if (error)
        return Fail(std::string("bad package path: ") + argv[2]);

    std::string sourceFolder = source.lexically_normal().string();
    while (sourceFolder.size() > 1 && sourceFolder.back() == '/')
        sourceFolder.pop_back();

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
