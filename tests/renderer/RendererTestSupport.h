#pragma once
// Shared pieces of the renderer tests: an engine file system over files held in memory, a log recorder,
// and a fixture that brings up the null renderer with its file system as the renderer facade would.

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/FileSystem/IFileSystem.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/PngBytes.h"

namespace Tovra::Test
{
// Answers only what the renderer asks of the engine file system: existence and reading.
class CMemoryFileSystem : public IFileSystem
{
public:
    void Add(const std::string& name, const std::vector<uint8_t>& bytes) { files[name] = bytes; }

    std::shared_ptr<IStreamReader> OpenStream(const std::string& name, bool) override
    {
        ++openCount;
        const auto file = files.find(name);
        if (file == files.end())
            return nullptr;
        auto stream = MemoryStream::CreateFromData(
            file->second.data(), static_cast<uint32_t>(file->second.size()), false, true, name.c_str());
        return StreamReader::Create(stream);
    }
    std::shared_ptr<IStreamReader> OpenStreamQuiet(const std::string& name) override
    {
        ++quietOpenCount;
        return OpenStream(name, false);
    }
    bool FileExists(const std::string& name) override { return files.count(name) > 0; }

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
    uint32_t GetFileSize(const std::string& name) override
    {
        const auto file = files.find(name);
        return file == files.end() ? 0 : static_cast<uint32_t>(file->second.size());
    }
    bool AddPackage(const std::string&, bool) override { return false; }
    bool RemovePackage(const std::string&) override { return false; }
    bool DeletePackage(const std::string&) override { return false; }
    bool CheckPackage(const std::string&, bool& exists) override
    {
        exists = false;
        return false;
    }
    std::string GetLanguage() override { return "en"; }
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
    void GetFileList(std::vector<std::string>&) override {}
    uint32_t GetFileCount() override { return static_cast<uint32_t>(files.size()); }
    void SetLogMissingFiles(bool) override {}
    void AddSearchDir(const std::string&, bool) override {}
    void RemoveSearchDir(const std::string&, bool) override {}
    bool AddRootDirInGame(const std::string&, bool, bool) override { return false; }

    std::map<std::string, std::vector<uint8_t>> files;
    int openCount = 0;
    // Opens asked without the missing-file line (each counted in openCount too).
    int quietOpenCount = 0;
};

// Records every log message while it lives.
class CLogRecorder
{
public:
    CLogRecorder() : m_Output(std::make_shared<COutput>()) { GetLogger()->AddCustomOutput(m_Output); }
    ~CLogRecorder() { GetLogger()->RemoveCustomOutput(m_Output); }

    std::vector<std::string> Messages() const
    {
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        return m_Output->messages;
    }
    // Messages with their level letter first ("e", "w", "m", "t").
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        return m_Output->lines;
    }
    size_t Count(const std::string& message) const
    {
        size_t count = 0;
        for (const std::string& line : Messages())
            count += line == message ? 1 : 0;
        return count;
    }
    bool Has(const std::string& message) const { return Count(message) > 0; }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        m_Output->messages.clear();
        m_Output->lines.clear();
    }

private:
    struct COutput : ILogCustomOutput
    {
        void Output(char letter, const char*, int32_t, const char*, int32_t, const char* message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(message ? message : "");
            lines.push_back(std::string(1, letter) + " " + (message ? message : ""));
        }
        std::mutex mutex;
        std::vector<std::string> messages;
        std::vector<std::string> lines;
    };
    std::shared_ptr<COutput> m_Output;
};

// The null renderer initialised at 800 × 600 with a renderer file system over CMemoryFileSystem.
class CNullRendererFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engineFileSystem = std::make_shared<CMemoryFileSystem>();
        std::weak_ptr<CMemoryFileSystem> weak = engineFileSystem;
        gfxFileSystem = std::make_shared<CGfxFileSystem>([weak]() -> std::shared_ptr<IFileSystem>
                                                         { return weak.lock(); });
        CGfxFileSystem::SetInstance(gfxFileSystem);
        renderer = std::make_shared<cNullRenderer>();
        ASSERT_TRUE(renderer->Init(OsWinData(), 800, 600));
    }

    void TearDown() override
    {
        renderer.reset();
        gfxFileSystem.reset();
    }

    std::shared_ptr<CMemoryFileSystem> engineFileSystem;
    std::shared_ptr<CGfxFileSystem> gfxFileSystem;
    std::shared_ptr<cNullRenderer> renderer;
};

// A 24-bit bottom-up BMP of the given size, all pixels grey.
inline std::vector<uint8_t> MakeBmp(uint32_t width, uint32_t height)
{
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    std::vector<uint8_t> bytes(54 + rowBytes * height, 0x80);
    auto put32 = [&](size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    std::fill(bytes.begin(), bytes.begin() + 54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, rowBytes * height);
    return bytes;
}

// A "DDS " file of a DXT texture: the header and its first level's blocks, all zero.
inline std::vector<uint8_t> MakeDDS(uint32_t width, uint32_t height, const char fourCC[4])
{
    std::vector<uint8_t> bytes(128, 0);
    auto put = [&](size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    bytes[3] = ' ';
    put(4, 124);
    put(8, 0x1007);
    put(12, height);
    put(16, width);
    put(20, width * height);
    put(76, 32);
    put(80, 4);
    for (int i = 0; i < 4; ++i)
        bytes[84 + i] = static_cast<uint8_t>(fourCC[i]);
    put(108, 0x1000);
    const size_t blockBytes = fourCC[3] == '1' ? 8 : 16;
    bytes.resize(bytes.size() +
                     size_t{std::max(1u, (width + 3) / 4)} * std::max(1u, (height + 3) / 4) * blockBytes,
                 0);
    return bytes;
}
// The resize rule the render targets of both back ends share, from the target's own size: the same size and
// a new one are taken; an empty or negative side, or one past 16 bits (which would wrap into another size),
// is refused and leaves the size as it was.
inline void ExpectTheSharedResizeRule(cRenderTarget& target)
{
    const int32_t width = target.GetWidth();
    const int32_t height = target.GetHeight();
    ASSERT_GT(width, 1);
    ASSERT_GT(height, 1);
    EXPECT_TRUE(target.SetSize(width, height));
    EXPECT_EQ(target.GetWidth(), width);
    EXPECT_TRUE(target.SetSize(width * 2, height / 2));
    EXPECT_EQ(target.GetWidth(), width * 2);
    EXPECT_EQ(target.GetHeight(), height / 2);
    const struct
    {
        int32_t m_Width;
        int32_t m_Height;
    } refused[] = {{0, 8}, {8, 0}, {-8, 8}, {8, -8}, {65536, 8}, {8, 65536}, {65536 + 8, 8}, {INT32_MIN, 8}};
    for (const auto& size : refused)
    {
        EXPECT_FALSE(target.SetSize(size.m_Width, size.m_Height)) << size.m_Width << " x " << size.m_Height;
        EXPECT_EQ(target.GetWidth(), width * 2) << size.m_Width << " x " << size.m_Height;
        EXPECT_EQ(target.GetHeight(), height / 2) << size.m_Width << " x " << size.m_Height;
    }
    EXPECT_TRUE(target.SetSize(width, height));
    EXPECT_EQ(target.GetWidth(), width);
    EXPECT_EQ(target.GetHeight(), height);
}

// What a texture made at run time gets on either back end: it is made without pixels (a movie or a run-time
// image fills it later) as with them, in a format a dynamic texture may have (11 only where shaders read it),
// and it counts for its bytes while it lives.
inline void ExpectDynamicTexturesAsBothBackEnds(cRendererCommon& renderer)
{
    const std::vector<uint8_t> pixels(16 * 8 * 4, 0x7F);
    const int32_t preferred = renderer.IsFixedFunction() ? -1 : TEXTURE_ARGB32;
    const struct
    {
        int32_t m_Format;
        bool m_WithPixels;
        int32_t m_Expected; // -1: refused
        uint32_t m_Bytes;
    } cases[] = {
        {TEXTURE_ARGB32, false, TEXTURE_ARGB32, 16 * 8 * 4}, {TEXTURE_ARGB32, true, TEXTURE_ARGB32, 16 * 8 * 4},
        {TEXTURE_A8, false, TEXTURE_A8, 16 * 8},             {11, false, preferred, 16 * 8 * 4},
        {1, false, -1, 0},                                   {5, true, -1, 0},
    };
    for (const auto& row : cases)
    {
        const uint32_t liveBefore = renderer.GetStatistics().words[STAT_TEXTURES_LIVE_BYTES];
        std::shared_ptr<cTexture> texture =
            renderer.CreateTexture(16, 8, row.m_WithPixels ? pixels.data() : nullptr, row.m_Format, 0u);
        ASSERT_EQ(texture != nullptr, row.m_Expected >= 0) << "format " << row.m_Format;
        if (!texture)
            continue;
        EXPECT_EQ(texture->GetFormat(), row.m_Expected) << "format " << row.m_Format;
        EXPECT_EQ(texture->GetMemorySize(), row.m_Bytes) << "format " << row.m_Format;
        EXPECT_EQ(renderer.GetStatistics().words[STAT_TEXTURES_LIVE_BYTES], liveBefore + row.m_Bytes);
        texture.reset();
        EXPECT_EQ(renderer.GetStatistics().words[STAT_TEXTURES_LIVE_BYTES], liveBefore);
    }
    // Sides no texture may have are refused alike and count for nothing; past the largest texture with the
    // same error on both.
    const struct
    {
        int32_t m_Width;
        int32_t m_Height;
        bool m_Logged;
    } sides[] = {{0, 8, false}, {16, -1, false}, {renderer.GetMaxTextureSize() + 1, 8, true},
                 {16, 0x10000, true}};
    for (const auto& row : sides)
    {
        SCOPED_TRACE(std::to_string(row.m_Width) + " x " + std::to_string(row.m_Height));
        const uint32_t liveBefore = renderer.GetStatistics().words[STAT_TEXTURES_LIVE_BYTES];
        CCapturedLog log;
        EXPECT_EQ(renderer.CreateTexture(row.m_Width, row.m_Height, nullptr, TEXTURE_ARGB32, 0u), nullptr);
        EXPECT_EQ(log.Has("Can't create d3d dynamic texture"), row.m_Logged);
        EXPECT_EQ(renderer.GetStatistics().words[STAT_TEXTURES_LIVE_BYTES], liveBefore);
    }
}

// A render texture counts for its bytes while it lives on either back end, at its new size after a resize.
inline void ExpectRenderTexturesCountedAsBothBackEnds(cRendererCommon& renderer)
{
    const auto liveBytes = [&renderer] { return renderer.GetStatistics().words[STAT_TEXTURES_LIVE_BYTES]; };
    const uint32_t before = liveBytes();
    std::shared_ptr<cRenderTarget> target = renderer.CreateRenderTexture(16, 8, "");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(liveBytes(), before + 16 * 8 * 4);
    EXPECT_EQ(target->GetTexture()->GetMemorySize(), 16u * 8 * 4);
    ASSERT_TRUE(target->SetSize(32, 8));
    EXPECT_EQ(liveBytes(), before + 32 * 8 * 4);
    target.reset();
    EXPECT_EQ(liveBytes(), before);
}

// Scenes on either back end: one at a time, a target set during a scene waits for the next one, and only a
// scene drawn into the window ends a frame of statistics.
inline void ExpectScenesAsBothBackEnds(cRendererCommon& renderer)
{
    const std::shared_ptr<cRenderTarget> window = renderer.GetMainRenderTarget();
    ASSERT_NE(window, nullptr);
    renderer.SetRenderTarget(nullptr);
    EXPECT_FALSE(renderer.EndScene()) << "no scene begun";
    const uint32_t frames = renderer.GetFrameCount();
    ASSERT_TRUE(renderer.BeginScene());
    EXPECT_FALSE(renderer.BeginScene()) << "a scene inside a scene";
    const std::shared_ptr<cRenderTarget> texture = renderer.CreateRenderTexture(8, 8, "");
    ASSERT_NE(texture, nullptr);
    renderer.SetRenderTarget(texture);
    EXPECT_EQ(renderer.GetRenderTarget(), window) << "the scene keeps its target";
    EXPECT_TRUE(renderer.EndScene());
    EXPECT_EQ(renderer.GetFrameCount(), frames + 1);

    renderer.SetRenderTarget(texture);
    EXPECT_EQ(renderer.GetRenderTarget(), texture);
    ASSERT_TRUE(renderer.BeginScene());
    EXPECT_TRUE(renderer.EndScene());
    EXPECT_EQ(renderer.GetFrameCount(), frames + 1) << "a render texture's scene is no frame";
    renderer.SetRenderTarget(nullptr);
}

// What either back end makes of damaged PNG files, which the null one measures without decoding: a cut or a
// changed byte in the header or the pixels is refused as the decoder refuses it, and what the decoder never
// reads (what follows the image data, an ancillary chunk it only warns of) stops neither. inBatch reads
// them all in one picture batch: each then has its size at once, the same answer at the close, and a
// refused one the same single warning as when read alone; a second read of a refused one reads it again.
inline void ExpectDamagedPngsAsBothBackEnds(cRendererCommon& renderer, bool inBatch = false)
{
    constexpr uint32_t kWidth = 5;
    constexpr uint32_t kHeight = 3;
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const std::vector<uint8_t> header = PngHeaderData(kWidth, kHeight);
    const std::vector<uint8_t> pixels = PngStoredImageData(kWidth, kHeight);
    const std::vector<uint8_t> firstHalf(pixels.begin(), pixels.begin() + 20);
    const std::vector<uint8_t> secondHalf(pixels.begin() + 20, pixels.end());
    // The signature and the header, then what each case appends; finish adds the end chunk.
    const auto start = [&]
    {
        std::vector<uint8_t> png = signature;
        AppendPngChunk(png, "IHDR", header);
        return png;
    };
    const auto finish = [](std::vector<uint8_t> png)
    {
        AppendPngChunk(png, "IEND", {});
        return png;
    };
    std::vector<uint8_t> noEnd = start();
    AppendPngChunk(noEnd, "IDAT", pixels);
    const std::vector<uint8_t> whole = finish(noEnd);
    const size_t headerData = signature.size() + 8;
    const size_t pixelData = headerData + header.size() + 4 + 8;
    std::vector<uint8_t> pixelFlipped = whole;
    pixelFlipped[pixelData + 9] ^= 0x10;
    std::vector<uint8_t> headerFlipped = whole;
    headerFlipped[headerData + 3] ^= 0x02;
    std::vector<uint8_t> endChecksumWrong = noEnd;
    AppendPngChunk(endChecksumWrong, "IEND", {}, false);
    std::vector<uint8_t> junkAfterPixels = noEnd;
    junkAfterPixels.insert(junkAfterPixels.end(), {0, 0, 0xFF, 'j', 'u'});
    std::vector<uint8_t> twoChunks = start();
    AppendPngChunk(twoChunks, "IDAT", firstHalf);
    std::vector<uint8_t> secondChecksumWrong = twoChunks;
    AppendPngChunk(twoChunks, "IDAT", secondHalf);
    AppendPngChunk(secondChecksumWrong, "IDAT", secondHalf, false);
    std::vector<uint8_t> textChecksumWrong = start();
    AppendPngChunk(textChecksumWrong, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'}, false);
    AppendPngChunk(textChecksumWrong, "IDAT", pixels);
    std::vector<uint8_t> unknownCritical = start();
    AppendPngChunk(unknownCritical, "ABCD", {1, 2});
    AppendPngChunk(unknownCritical, "IDAT", pixels);
    struct SCase
    {
        const char* m_Name;
        std::vector<uint8_t> m_File;
        bool m_Loads;
    } cases[] = {
        {"whole.png", whole, true},
        {"pixel_flipped.png", pixelFlipped, false},
        {"header_flipped.png", headerFlipped, false},
        {"cut_in_pixels.png", std::vector<uint8_t>(whole.begin(), whole.begin() + pixelData + 12), false},
        {"cut_in_header.png", std::vector<uint8_t>(whole.begin(), whole.begin() + headerData + 6), false},
        {"no_end.png", noEnd, true},
        {"end_checksum_wrong.png", endChecksumWrong, true},
        {"junk_after_pixels.png", junkAfterPixels, true},
        {"pixels_in_two_chunks.png", finish(twoChunks), true},
        {"second_pixel_chunk_checksum_wrong.png", finish(secondChecksumWrong), false},
        {"text_checksum_wrong.png", finish(textChecksumWrong), true},
        {"unknown_critical_chunk.png", finish(unknownCritical), false},
        {"no_pixels.png", finish(start()), false},
    };

    const std::shared_ptr<CGfxFileSystem> previous = CGfxFileSystem::GetInstance();
    const auto files = std::make_shared<CMemoryFileSystem>();
    const auto gfxFiles =
        std::make_shared<CGfxFileSystem>([files]() -> std::shared_ptr<IFileSystem> { return files; });
    CGfxFileSystem::SetInstance(gfxFiles);
    if (inBatch)
    {
        // The holders' view: a texture given, then perhaps told at the close that its pixels never came.
        std::vector<std::shared_ptr<cTexture>> textures;
        std::vector<int> failures(std::size(cases), 0);
        CCapturedLog log;
        renderer.OpenPictureBatch();
        for (size_t index = 0; index < std::size(cases); ++index)
        {
            files->Add(cases[index].m_Name, cases[index].m_File);
            textures.push_back(renderer.LoadTextureInBatch(cases[index].m_Name));
            if (textures.back() && textures.back()->IsDecodePending())
                textures.back()->AddDecodeFailureHandler([&failures, index] { ++failures[index]; });
            if (textures.back())
            {
                EXPECT_EQ(textures.back()->GetWidth(), static_cast<int32_t>(kWidth)) << cases[index].m_Name;
                EXPECT_EQ(textures.back()->GetHeight(), static_cast<int32_t>(kHeight)) << cases[index].m_Name;
            }
        }
        renderer.ClosePictureBatch();
        for (size_t index = 0; index < std::size(cases); ++index)
        {
            const SCase& row = cases[index];
            const bool loaded = textures[index] && failures[index] == 0;
            EXPECT_EQ(loaded, row.m_Loads) << row.m_Name;
            EXPECT_LE(failures[index], 1) << row.m_Name;
            if (textures[index])
                EXPECT_FALSE(textures[index]->IsDecodePending()) << row.m_Name;
            EXPECT_EQ(log.CountLine(std::string("Renderer: Can't load texture '") + row.m_Name + "'"), row.m_Loads ? 0 : 1)
                << row.m_Name;
            if (!row.m_Loads)
                EXPECT_EQ(renderer.LoadTexture(row.m_Name), nullptr) << row.m_Name << ", read again";
            else
                EXPECT_EQ(renderer.LoadTexture(row.m_Name), textures[index]) << row.m_Name << ", kept";
        }
        CGfxFileSystem::SetInstance(previous);
        return;
    }
    for (const SCase& row : cases)
    {
        files->Add(row.m_Name, row.m_File);
        const std::shared_ptr<cTexture> texture = renderer.LoadTexture(row.m_Name);
        EXPECT_EQ(texture != nullptr, row.m_Loads) << row.m_Name;
        if (texture)
        {
            EXPECT_EQ(texture->GetWidth(), static_cast<int32_t>(kWidth)) << row.m_Name;
            EXPECT_EQ(texture->GetHeight(), static_cast<int32_t>(kHeight)) << row.m_Name;
        }
    }
    CGfxFileSystem::SetInstance(previous);
}

// What either back end makes of a texture file that does not load: a missing one, bytes no reader knows, a
// picture cut in its header, an empty file, and pictures and texture files that read well but are larger
// than the device's largest texture (the limit is lowered for them, as a smaller device has it). The same
// null answer and the same lines each time it is asked for (nothing is kept, so a second request reads and
// warns again), ending in the renderer's one warning; a missing file is also an error of each reader that
// opens it, and a picture too large one error naming it. A file that does load is then kept under its name,
// and asked for again it is the same texture, the file not read again.
inline void ExpectLoadFailuresAsBothBackEnds(cRendererCommon& renderer)
{
    constexpr int32_t kSmallDevice = 8;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(png, "IHDR", PngHeaderData(4, 2));
    AppendPngChunk(png, "IDAT", PngStoredImageData(4, 2));
    AppendPngChunk(png, "IEND", {});
    const std::vector<uint8_t> cut(png.begin(), png.begin() + 20);
    const std::shared_ptr<CGfxFileSystem> previous = CGfxFileSystem::GetInstance();
    const auto files = std::make_shared<CMemoryFileSystem>();
    const auto gfxFiles =
        std::make_shared<CGfxFileSystem>([files]() -> std::shared_ptr<IFileSystem> { return files; });
    CGfxFileSystem::SetInstance(gfxFiles);
    files->Add("noise.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    files->Add("cut_header.png", cut);
    files->Add("empty.png", {});
    std::vector<uint8_t> wide = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(wide, "IHDR", PngHeaderData(kSmallDevice + 1, 2));
    AppendPngChunk(wide, "IDAT", PngStoredImageData(kSmallDevice + 1, 2));
    AppendPngChunk(wide, "IEND", {});
    files->Add("wide.png", wide);
    files->Add("tall.dds", MakeDDS(4, kSmallDevice * 2, "DXT1"));
    const std::string notOpened = "Renderer: Error opening stream missing.png";
    const std::string noContainer = "Can't open file 'missing.png'";
    const int32_t deviceLimit = renderer.GetMaxTextureSize();
    struct SCase
    {
        const char* m_Name;
        std::vector<std::string> m_Lines;
        int32_t m_Limit = 0;
    } cases[] = {
        // The texture containers (STEX, DDS), the whole-picture formats (PVR, ETC), the picture decoders.
        {"missing.png",
         {notOpened, noContainer, notOpened, noContainer, notOpened, notOpened, notOpened,
          "Renderer: Can't load texture 'missing.png'"}},
        {"noise.png", {"Renderer: Can't load texture 'noise.png'"}},
        {"cut_header.png", {"Renderer: Can't load texture 'cut_header.png'"}},
        {"empty.png", {"Renderer: Can't load texture 'empty.png'"}},
        {"wide.png",
         {"Can't create d3d texture for 'wide.png'", "Renderer: Can't load texture 'wide.png'"},
         kSmallDevice},
        {"tall.dds",
         {"Can't create d3d texture for 'tall.dds'", "Renderer: Can't load texture 'tall.dds'"},
         kSmallDevice},
    };
    for (const SCase& row : cases)
    {
        renderer.SetMaxTextureSize(row.m_Limit != 0 ? row.m_Limit : deviceLimit);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            CCapturedLog log;
            EXPECT_EQ(renderer.LoadTexture(row.m_Name), nullptr) << row.m_Name;
            EXPECT_EQ(log.Lines(), row.m_Lines) << row.m_Name << ", attempt " << attempt;
            EXPECT_EQ(log.CountLetter('w'), 1) << row.m_Name;
            if (row.m_Limit != 0)
            {
                EXPECT_EQ(log.CountLetter('e'), 1) << row.m_Name;
            }
        }
    }
    renderer.SetMaxTextureSize(deviceLimit);

    files->Add("whole.png", png);
    CCapturedLog log;
    const std::shared_ptr<cTexture> texture = renderer.LoadTexture("whole.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "whole.png");
    EXPECT_TRUE(texture->IsLoadedByName());
    files->Add("whole.png", cut);
    EXPECT_EQ(renderer.LoadTexture("whole.png"), texture);
    EXPECT_TRUE(log.Lines().empty());
    CGfxFileSystem::SetInstance(previous);
}

} // namespace Tovra::Test
