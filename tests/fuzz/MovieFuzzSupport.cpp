#include "tests/fuzz/MovieFuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Source/FileSystem/IFileSystem.h"
#include "newrenderer/Source/AnimatedElements/CMovieFrameBuffer.h"
#include "newrenderer/Source/AnimatedElements/IMovieDecoder.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace Tovra::Fuzz
{
namespace
{
// The content the decoders open by name: one file system in memory for the whole run, which the renderer's
// file system reaches. Serving an input replaces one file of it: no disk, no folder scan per input.
struct SMovieContent
{
    SMovieContent() : files(MemoryFileSystem())
    {
        std::shared_ptr<IFileSystem> engine = files;
        gfx = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
    }

    std::shared_ptr<IFileSystem> files;
    std::shared_ptr<CGfxFileSystem> gfx;
};

// Lives until the process ends: the engine's own process-wide objects may be gone before any destructor of
// ours would run.
SMovieContent& Content()
{
    static SMovieContent* const content = new SMovieContent();
    return *content;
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
    static const uint8_t s_Empty = 0;
    PutFile(content.files, name, data != nullptr ? data : &s_Empty, size);
    if (CGfxFileSystem::GetInstance() != content.gfx)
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
    // The targets of the last size are kept: most mutants keep their seed's size, and two fresh targets of up
    // to a megabyte each per input would cost more than the decoding.
    static std::shared_ptr<CMovieFrameBuffer> s_Colour;
    static std::shared_ptr<CMovieFrameBuffer> s_Yuva;
    static const std::shared_ptr<CMovieFrameBuffer> s_Tiny = std::make_shared<CMovieFrameBuffer>(2, 2);
    if (!s_Colour || s_Colour->GetWidth() != targetWidth || s_Colour->GetHeight() != targetHeight)
    {
        s_Colour = std::make_shared<CMovieFrameBuffer>(targetWidth, targetHeight);
        s_Yuva = std::make_shared<CMovieFrameBuffer>(targetWidth, targetHeight, MOVIE_FRAME_FORMAT_YUVA);
    }
    const std::shared_ptr<CMovieFrameBuffer>& colour = s_Colour;
    const std::shared_ptr<CMovieFrameBuffer>& yuva = s_Yuva;
    const std::shared_ptr<CMovieFrameBuffer>& tiny = s_Tiny;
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
