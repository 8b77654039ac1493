#include "tests/fuzz/MovieFuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "newrenderer/Source/AnimatedElements/CMovieFrameBuffer.h"
#include "newrenderer/Source/AnimatedElements/IMovieDecoder.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace Tovra::Fuzz
{
namespace
{
class CFuzzEnvironment : public IFileSystemEnvironment
{
public:
    explicit CFuzzEnvironment(const std::filesystem::path& root) : m_Config("/nonexistent/tovra-movie-fuzz")
    {
        m_Config.SetString("FileSystem.RootPaths", root.string());
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    IConfig* GetConfig() override { return &m_Config; }

private:
    CConfig m_Config;
};

// A content folder of its own per process. The object lives until the process ends (the engine's own
// process-wide objects may be gone before any destructor of ours would run); only the folder is removed at
// exit.
struct SMovieContent
{
    SMovieContent()
        : root(std::filesystem::temp_directory_path() / ("tovra-movie-fuzz-" + std::to_string(getpid()))),
          environment(root)
    {
        std::error_code error;
        std::filesystem::create_directories(root, error);
        std::atexit(&RemoveFolder);
    }

    static void RemoveFolder();

    std::filesystem::path root;
    CFuzzEnvironment environment;
    std::shared_ptr<CFileSystem> files;
    std::shared_ptr<CGfxFileSystem> gfx;
};

SMovieContent& Content()
{
    static SMovieContent* const content = new SMovieContent();
    return *content;
}

void SMovieContent::RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(Content().root, error);
}

std::filesystem::path FixtureFolder()
{
    if (const char* data = std::getenv("TOVRA_TEST_DATA"))
        return std::filesystem::path(data) / "movies";
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "movies";
}
} // namespace

bool ServeMovieFile(const std::string& name, const uint8_t* data, size_t size)
{
    SMovieContent& content = Content();
    {
        std::ofstream out(content.root / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return false;
    }
    // The file system lists its folders when it starts, so it is started over the new bytes.
    CGfxFileSystem::SetInstance(nullptr);
    content.gfx.reset();
    content.files = std::make_shared<CFileSystem>(&content.environment);
    if (!content.files->Initialize(false, false))
        return false;
    std::shared_ptr<IFileSystem> engine = content.files;
    content.gfx = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
    CGfxFileSystem::SetInstance(content.gfx);
    return true;
}

std::vector<std::string> MovieFixtureSeeds(const std::vector<std::string>& names)
{
    std::vector<std::string> seeds;
    for (const std::string& name : names)
    {
        std::ifstream in(FixtureFolder() / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty())
            seeds.push_back(std::move(bytes));
    }
    return seeds;
}

void PlayMovie(IMovieDecoder& decoder, const std::string& name)
{
    if (!decoder.DoCreate(name) || !decoder.DoLoad())
        return;
    int width = 0;
    int height = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    const bool sized = decoder.GetSize(width, height);
    const bool textureSized = decoder.GetTextureSize(textureWidth, textureHeight);
    if (sized)
        TV_FUZZ_CHECK(width >= 0 && height >= 0, "a loaded movie reports a negative picture size");
    if (sized && textureSized)
        TV_FUZZ_CHECK(textureWidth >= width && textureHeight >= height,
                      "the texture a movie asks for is smaller than its picture");
    // Targets of the size asked for, bounded so a lying header cannot make the fuzzer allocate gigabytes;
    // a too-small target is a case the upload must handle by itself.
    const uint32_t targetWidth = static_cast<uint32_t>(std::clamp(textureWidth, 1, 512));
    const uint32_t targetHeight = static_cast<uint32_t>(std::clamp(textureHeight, 1, 512));
    auto colour = std::make_shared<CMovieFrameBuffer>(targetWidth, targetHeight);
    auto yuva = std::make_shared<CMovieFrameBuffer>(targetWidth, targetHeight, MOVIE_FRAME_FORMAT_YUVA);
    auto tiny = std::make_shared<CMovieFrameBuffer>(2, 2);
    for (const float time : {0.0f, 0.05f, 0.2f, 0.45f, 0.1f, 1.0f, 5.0f})
    {
        decoder.Update(time, true);
        decoder.Render(colour);
        decoder.Render(yuva);
        decoder.Render(tiny);
        TV_FUZZ_CHECK(decoder.GetTime() == decoder.GetTime(), "the movie clock is not a number");
    }
    decoder.Rewind();
    decoder.Update(0.1f, false);
    decoder.Render(colour);
    decoder.Unload();
}
} // namespace Tovra::Fuzz
