// A wallpaper made from whatever bytes a picture file holds: the generator decodes them as a PNG or a JPEG
// background and as a corner logo, scales, crops and stamps them and writes the JPEG. Damaged or hostile
// pictures are refused cleanly; an accepted one gives a file of exactly the asked size.
// fuzz-sources: tests/images/ImagesTestSupport.cpp
// fuzz-libraries: OPENED_CODECS

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/images/ImagesTestSupport.h"

using namespace Tovra;

namespace
{
// Serves the input under any picture name; nothing else exists.
class CFuzzPictures final : public CFileSystem
{
public:
    CFuzzPictures() : CFileSystem(nullptr) {}
    bool FileExists(const std::string&) override { return true; }
    std::shared_ptr<IStreamReader> OpenStream(const std::string&, bool) override
    {
        return StreamReader::Create(
            MemoryStream::CreateFromData(m_Bytes.data(), static_cast<uint32_t>(m_Bytes.size())));
    }
    std::string m_Bytes;
};

std::string JpegPicture(int32_t width, int32_t height)
{
    auto picture = std::make_shared<SImageData>();
    picture->width = width;
    picture->height = height;
    picture->bpp = 3;
    picture->size = width * height * 3;
    picture->format = "RGB";
    picture->pixels.assign(static_cast<size_t>(picture->size), 0);
    for (size_t i = 0; i < picture->pixels.size(); ++i)
        picture->pixels[i] = static_cast<uint8_t>(i * 7);
    const std::filesystem::path file = std::filesystem::absolute("fuzz-seed.jpg");
    if (!WallpaperGenerator::WriteJpeg(picture, file.string()))
        return {};
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(file)), '\0');
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle != nullptr)
    {
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), handle);
        bytes.resize(read);
        std::fclose(handle);
    }
    std::filesystem::remove(file);
    return bytes;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    std::vector<std::string> seeds = {JpegPicture(8, 6), JpegPicture(3, 17), JpegPicture(40, 2)};
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{2, 2}, {9, 4}, {4, 30}})
    {
        const Bytes png = EncodePng(width, height, PatternBytes(size_t{width} * height * 4, width + height));
        seeds.emplace_back(png.begin(), png.end());
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    // One a run: a file system kept for the process would be torn down after the log it writes to.
    const std::shared_ptr<CFuzzPictures> pictures = std::make_shared<CFuzzPictures>();
    static const std::string folder = std::filesystem::absolute("fuzz-wallpapers").string();
    std::filesystem::create_directories(folder);
    pictures->m_Bytes.assign(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<IFileSystem> previous = SceneServices().m_FileSystem;
    SceneServices().m_FileSystem = pictures;
    for (const char* name : {"back.png", "back.jpg"})
    {
        const std::string written = folder + "/" + WallpaperGenerator::GetFileName(name, 32, 24);
        std::filesystem::remove(written);
        const bool made = WallpaperGenerator::Generate(name, name, "", "", name, folder, 32, 24);
        TV_FUZZ_CHECK(made == std::filesystem::exists(written), "the answer tells whether the file was written");
        if (made)
        {
            std::shared_ptr<SImageData> result = JPG::Load(StreamReader::OpenFile(written));
            TV_FUZZ_CHECK(result && result->width == 32 && result->height == 24,
                          "a written wallpaper has the asked size");
        }
        TV_FUZZ_CHECK(!std::filesystem::exists(written + ".tmp"), "no temporary file is left behind");
    }
    SceneServices().m_FileSystem = previous;
    return 0;
}
