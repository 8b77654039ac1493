// tovra-pack SOURCE_FOLDER PACKAGE_FILE: packs a content folder into one package file, choosing files the
// way the game's own package build does.

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CPackageCreator.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"

#include <cstdio>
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
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: tovra-pack SOURCE_FOLDER PACKAGE_FILE");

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
