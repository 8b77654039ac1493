#include "FileSystemTestSupport.h"

#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CPackageCreator.h"
#include "core/Source/FileSystem/CPackageFileStream.h"
#include "core/Source/FileSystem/CPackageLoader.h"
#include "core/Source/FileSystem/IPackageFactory.h"
#include "core/Source/FileSystem/PackageFormat.h"
#include "core/Source/FileSystem/SFileMapEntry.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/ParallelParts.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace Tovra::Test
{
namespace
{
namespace fs = std::filesystem;
using namespace PackageFormat;

std::string Unscrambled(std::string bytes)
{
    Unscramble(bytes.data(), bytes.size());
    return bytes;
}

// Builds package bytes by hand (scrambled and hashed like the creator's), so tests can damage any field.
class CPackageBytes
{
public:
    explicit CPackageBytes(uint32_t fileCount)
    {
        uint8_t header[kHeaderSize];
        EncodeHeader(header, fileCount);
        Append(header, sizeof header);
    }
    void AddEntry(const std::string& name, uint32_t offset, uint32_t size)
    {
        uint8_t entry[kEntrySize];
        EncodeEntry(entry, name, offset, size);
        Append(entry, sizeof entry);
    }
    void AddRawEntry(const uint8_t (&entry)[kEntrySize]) { Append(entry, kEntrySize); }
    void AddContent(const std::string& content) { Append(content.data(), content.size()); }
    uint32_t Size() const { return static_cast<uint32_t>(m_Bytes.size()); }
    std::string Finish() const
    {
        CPackageHash hash(7);
        hash.Feed(m_Bytes.data(), m_Bytes.size());
        uint8_t trailer[kTrailerSize];
        EncodeTrailer(trailer, true, hash);
        return m_Bytes + std::string(reinterpret_cast<const char*>(trailer), sizeof trailer);
    }

private:
    void Append(const void* bytes, size_t count)
    {
        std::string part(static_cast<const char*>(bytes), count);
        Scramble(part.data(), part.size());
        m_Bytes += part;
    }
    std::string m_Bytes;
};

struct SLoaded
{
    std::shared_ptr<CPackageLoader> loader;
    CFileMap map;
    bool loaded = false;
};

std::unique_ptr<SLoaded> LoadPackage(const fs::path& folder, bool check = false)
{
    auto result = std::make_unique<SLoaded>();
    result->loader = std::make_shared<CPackageLoader>(folder.string(), true);
    result->loaded = result->loader->TryToLoadPackage(result->map, check);
    return result;
}

// Bytes i % modulus, or start - i % modulus when a start is given.
std::string PatternText(size_t size, size_t modulus, int start)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(start == 0 ? static_cast<int>(i % modulus) : start - static_cast<int>(i % modulus));
    return text;
}

// A package of two files, a.nilobin and b.nilobin, made by the package creator and loaded.
std::unique_ptr<SLoaded> PackTwoFiles(const CScratchFolder& scratch, const std::string& a, const std::string& b)
{
    WriteFile(scratch.Path() / "Pack" / "a.nilobin", a);
    WriteFile(scratch.Path() / "Pack" / "b.nilobin", b);
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    if (!CPackageCreator(&fileSystem).Create((scratch.Path() / "Pack").string()))
        ADD_FAILURE() << "package not created";
    return LoadPackage(scratch.Path() / "Pack");
}

// count bytes of the entry's file from at, through a stream of its own.
std::string ReadPiece(const std::shared_ptr<SFileMapEntry>& entry, uint32_t at, uint32_t count)
{
    auto stream = CPackageFileStream::Create(entry);
    std::string bytes(count, '\0');
    EXPECT_TRUE(stream->Seek(static_cast<int32_t>(at), 0));
    EXPECT_EQ(stream->Read(bytes.data(), count), count);
    return bytes;
}

// Three files packed and loaded: a (5,000 bytes) and b (70,000, larger than the loader's window) follow each
// other; c has 9,000. Tests rewrite their contents on the disk under the loader to see which reads went
// there.
struct SThreePackedFiles
{
    explicit SThreePackedFiles(const char* scratchName) : scratch(scratchName)
    {
        WriteFile(scratch.Path() / "Pack" / "c.nilobin", c);
        loaded = PackTwoFiles(scratch, a, b);
    }
    const std::string& Content(const std::string& name) const
    {
        return name == "a.nilobin" ? a : name == "b.nilobin" ? b : c;
    }
    // Every file's content on the disk becomes its bytes with generation added, scrambled as stored.
    void RewriteOnDisk(int generation) const
    {
        std::fstream file(scratch.Path() / "Pack.nlo", std::ios::in | std::ios::out | std::ios::binary);
        for (const char* name : {"a.nilobin", "b.nilobin", "c.nilobin"})
        {
            std::string bytes = WithGeneration(Content(name), generation);
            Scramble(bytes.data(), bytes.size());
            file.seekp(loaded->map.Find(name)->offset);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ASSERT_TRUE(file.good());
    }
    static std::string WithGeneration(std::string text, int generation)
    {
        for (char& byte : text)
            byte = static_cast<char>(byte + generation);
        return text;
    }

    CScratchFolder scratch;
    const std::string a = PatternText(5000, 251, 0);
    const std::string b = PatternText(70000, 241, 200);
    const std::string c = PatternText(9000, 239, 100);
    std::unique_ptr<SLoaded> loaded;
};

std::string ReadEntry(const std::shared_ptr<SFileMapEntry>& entry)
{
    auto stream = CPackageFileStream::Create(entry);
    if (!stream)
        return {};
    std::string content(stream->GetSize(), '\0');
    if (!content.empty())
        content.resize(stream->Read(content.data(), static_cast<uint32_t>(content.size())));
    return content;
}
} // namespace

TEST(PackageFormat, ScramblingTurnsEveryByteWhateverTheLengthAndPlace)
{
    // Lengths about the 64- and 128-byte steps, from places that are not a word's start; the bytes past the
    // end stay.
    std::vector<uint8_t> source(400);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 37 + 11);
    for (const size_t length : {0, 1, 7, 15, 16, 63, 64, 65, 127, 128, 129, 191, 255, 256, 257, 320, 383})
    {
        for (const size_t from : {0, 1, 3, 9})
        {
            SCOPED_TRACE(std::to_string(length) + " bytes from " + std::to_string(from));
            std::vector<uint8_t> expected(source.begin() + static_cast<ptrdiff_t>(from),
                                          source.begin() + static_cast<ptrdiff_t>(from + length));
            for (uint8_t& byte : expected)
                byte ^= kScrambleByte;
            // The copy goes to another place within its word than the source's, between guard bytes.
            const size_t to = 5 - from % 4;
            std::vector<uint8_t> into(length + 8, 0x5A);
            ScrambleInto(into.data() + to, source.data() + from, length);
            std::vector<uint8_t> wanted(length + 8, 0x5A);
            std::copy(expected.begin(), expected.end(), wanted.begin() + static_cast<ptrdiff_t>(to));
            EXPECT_EQ(into, wanted);
            std::vector<uint8_t> inPlace = source;
            Scramble(inPlace.data() + from, length);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), inPlace.begin() + static_cast<ptrdiff_t>(from)));
            EXPECT_TRUE(std::equal(inPlace.begin() + static_cast<ptrdiff_t>(from + length), inPlace.end(),
                                   source.begin() + static_cast<ptrdiff_t>(from + length)));
            EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.begin() + static_cast<ptrdiff_t>(from), source.begin()));
        }
    }
}

TEST(PackageFormat, EmptyStreamedPackageIsHeaderAndTrailer)
{
    CScratchFolder scratch("empty_streamed");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    auto factory = fileSystem.CreatePackage("Empty", scratch.Path().string() + "/");
    ASSERT_TRUE(factory->SavePackage());

    const std::string bytes = ReadFile(scratch.Path() / "Empty.nlo");
    ASSERT_EQ(bytes.size(), 276u);
    const std::string header = Unscrambled(bytes.substr(0, 268));
    EXPECT_EQ(header.substr(0, 12), std::string("nlo\0"
                                                "1.0\0"
                                                "\0\0\0\0",
                                                12));
    EXPECT_EQ(header.substr(12, 19), std::string("Paczka danych NILO\0", 19));
    EXPECT_EQ(header.substr(31), std::string(268 - 31, '\0'));

    auto loaded = LoadPackage(scratch.Path() / "Empty", true);
    EXPECT_TRUE(loaded->loaded);
    EXPECT_EQ(loaded->map.GetListSize(), 0u);
}

TEST(PackageFormat, TheHashOfBytesFedInPiecesIsTheHashOfTheWhole)
{
    // Fed a byte at a time, the hash takes every byte with the key's wrap-around; fed in runs, it takes
    // whole turns of the key at once: any cut and any start within the key must give the same value.
    std::string bytes(1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 7);
    for (const uint32_t start : {0u, 1u, 31u, 63u, 64u, 200u})
    {
        CPackageHash single(start);
        for (const char byte : bytes)
            single.Feed(&byte, 1);
        for (const size_t cut : {0, 1, 2, 63, 64, 65, 127, 128, 129, 500, 999, 1000})
        {
            CPackageHash pieces(start);
            pieces.Feed(bytes.data(), cut);
            pieces.Feed(bytes.data() + cut, bytes.size() - cut);
            EXPECT_EQ(pieces.GetValue(), single.GetValue()) << "start " << start << ", cut " << cut;
        }
        // The source hashed as scrambled, in pieces too, is the hash of its scrambled copy.
        std::string scrambled = bytes;
        PackageFormat::Scramble(scrambled.data(), scrambled.size());
        CPackageHash copy(start);
        copy.Feed(scrambled.data(), scrambled.size());
        EXPECT_NE(copy.GetValue(), single.GetValue());
        for (const size_t cut : {0, 1, 63, 64, 65, 500, 1000})
        {
            CPackageHash source(start);
            source.FeedScrambled(bytes.data(), cut);
            source.FeedScrambled(bytes.data() + cut, bytes.size() - cut);
            EXPECT_EQ(source.GetValue(), copy.GetValue()) << "start " << start << ", cut " << cut;
        }
    }
}

TEST(PackageFormat, TheHashATurnOfTheKeyAtATimeIsTheHashByteByByte)
{
    // Long runs are hashed 64 bytes at a time on wide vectors: each low bit of the chain carried from one
    // turn to the next, the chain's state when the run starts (every low byte), where the key stands, how the
    // bytes lie in memory, the scrambling and the run's end must all give the byte-by-byte value.
    if (!IsWideHashAvailable())
        GTEST_SKIP() << "this machine: its processor hashes byte by byte only";
    struct SWideHashGuard
    {
        ~SWideHashGuard()
        {
            AllowWideHash(true);
            AllowWideHash512(true);
        }
    } guard;
    std::vector<std::vector<uint8_t>> patterns(3, std::vector<uint8_t>(70000));
    uint32_t noise = 12345;
    for (size_t i = 0; i < patterns[0].size(); ++i)
    {
        noise = noise * 1103515245u + 12345u;
        patterns[0][i] = static_cast<uint8_t>(noise >> 24);
        patterns[1][i] = 0;
        patterns[2][i] = static_cast<uint8_t>(i % 251 == 0 ? 0xFF : i / 3);
    }
    const auto hashOf = [](bool wide, uint32_t start, size_t lead, const uint8_t* bytes, size_t count,
                           size_t cut, bool scrambled)
    {
        AllowWideHash(wide);
        CPackageHash hash(start);
        // A few bytes first leave the chain in a different state when the long run starts.
        hash.Feed(bytes, lead);
        const auto feed = [&](const uint8_t* from, size_t length)
        { scrambled ? hash.FeedScrambled(from, length) : hash.Feed(from, length); };
        feed(bytes + lead, cut);
        feed(bytes + lead + cut, count - cut);
        return hash.GetValue();
    };
    size_t compared = 0;
    for (const std::vector<uint8_t>& pattern : patterns)
    {
        for (const size_t count : {256, 257, 319, 320, 321, 511, 512, 1087, 4096 + 17, 65536 + 5})
        {
            for (const uint32_t start : {0u, 1u, 33u, 63u})
            {
                for (const size_t lead : {0, 1, 5, 64, 130})
                {
                    const size_t offset = lead % 7;
                    for (const size_t cut : {size_t{0}, size_t{1}, count / 2 + 3, count - 1})
                    {
                        for (const bool scrambled : {false, true})
                        {
                            const uint8_t* bytes = pattern.data() + offset;
                            const uint32_t expected =
                                hashOf(false, start, lead, bytes, count, cut, scrambled);
                            // The 32-byte form always; the 64-byte one where the processor has it.
                            for (const bool wide512 : {false, true})
                            {
                                if (wide512 && !IsWideHash512Available())
                                    continue;
                                AllowWideHash512(wide512);
                                EXPECT_EQ(hashOf(true, start, lead, bytes, count, cut, scrambled), expected)
                                    << "count " << count << ", start " << start << ", lead " << lead
                                    << ", cut " << cut << (scrambled ? ", scrambled" : "")
                                    << (wide512 ? ", 64-byte vectors" : ", 32-byte vectors");
                            }
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 3u * 10 * 4 * 5 * 4 * 2);
}

TEST(PackageFormat, AddedFilesAreLeftAsTheyWereAndReadBackWhole)
{
    // A read-only view on constant bytes (scrambling them where they lie wrote into read-only memory), a
    // view on a caller's buffer, and a file larger than the creator's piece with a length not a multiple of
    // it.
    CScratchFolder scratch("untouched_sources");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    std::string large(600 * 1024 + 13, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 13 + i / 1000);
    const std::string largeBefore = large;
    std::string buffer = "a caller's buffer";
    auto factory = fileSystem.CreatePackage("Untouched", scratch.Path().string() + "/");
    ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData("constant", 8, false, false, "Constant.bin")));
    ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData(buffer.data(), static_cast<uint32_t>(buffer.size()),
                                                              true, false, "Buffer.bin")));
    ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData(large.data(), static_cast<uint32_t>(large.size()),
                                                              false, false, "Large.bin")));
    ASSERT_TRUE(factory->SavePackage());
    EXPECT_EQ(buffer, "a caller's buffer");
    EXPECT_TRUE(large == largeBefore);

    auto loaded = LoadPackage(scratch.Path() / "Untouched", true);
    ASSERT_TRUE(loaded->loaded);
    EXPECT_EQ(ReadEntry(loaded->map.Find("constant.bin")), "constant");
    EXPECT_EQ(ReadEntry(loaded->map.Find("buffer.bin")), buffer);
    EXPECT_TRUE(ReadEntry(loaded->map.Find("large.bin")) == large);
}

TEST(PackageFormat, AFileWrittenAsItIsMadeGivesThePackageOfTheSameFileAddedWhole)
{
    // A container compressed straight into the package (its entry written once its size is known, entry and
    // bytes hashed once they all lie in memory) is the package of the finished container added as a file:
    // the same bytes up to the trailer, whose hash the loader's check accepts; on one thread and several, and
    // with the container's blocks handed over as pieces where they were compressed.
    CScratchFolder scratch("made_as_written");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    std::vector<uint8_t> data(5 * kCompressedStreamBlockSize + 321);
    uint32_t noise = 99;
    for (size_t i = 0; i < data.size(); ++i)
    {
        noise = noise * 1103515245u + 12345u;
        data[i] = static_cast<uint8_t>(i % 3 == 0 ? noise >> 24 : i / 300);
    }
    const SByteSpan spans[] = {{data.data(), 1000},
                               {data.data() + 1000, static_cast<uint32_t>(data.size()) - 1000}};
    const std::string hud = "the hud's own file";
    const auto hudStream = [&]
    { return MemoryStream::CreateFromData(hud.data(), 18, false, true, "Hud.xml"); };

    auto whole = fileSystem.CreatePackage("Whole", scratch.Path().string() + "/");
    ASSERT_TRUE(whole->AddFile(hudStream()));
    std::shared_ptr<IStream> container = CompressSpans(spans, 2, "sub/Save.bin");
    ASSERT_TRUE(container && whole->AddFile(container));
    ASSERT_TRUE(whole->SavePackage());
    const std::string expected = ReadFile(scratch.Path() / "Whole.nlo");
    ASSERT_GT(expected.size(), 1000u + kTrailerSize);

    // Sunk from a container closed up into one run, and from one whose blocks stay where they were
    // compressed and come in pieces.
    ASSERT_GT(container->GetSize(), 64u * 1024);
    std::shared_ptr<IStream> room = MemoryStream::Create("room");
    const struct
    {
        uint32_t threads;
        bool inPieces;
    } forms[] = {{1, false}, {2, false}, {4, false}, {1, true}, {2, true}, {4, true}};
    for (const auto& [threads, inPieces] : forms)
    {
        SetParallelThreadLimit(threads);
        auto made = fileSystem.CreatePackage("Made", scratch.Path().string() + "/");
        ASSERT_TRUE(made->AddFile(hudStream()));
        ICompressedSink* sink = made->BeginFile("sub/Save.bin");
        ASSERT_TRUE(sink);
        EXPECT_TRUE(inPieces ? CompressSpansToSink(spans, 2, *room, *sink)
                             : CompressSpans(spans, 2, "sunk", sink) != nullptr);
        EXPECT_TRUE(made->EndFile());
        EXPECT_TRUE(made->SavePackage());
        SetParallelThreadLimit(0);
        const std::string bytes = ReadFile(scratch.Path() / "Made.nlo");
        ASSERT_EQ(bytes.size(), expected.size()) << threads << " threads, pieces " << inPieces;
        EXPECT_TRUE(
            bytes.compare(0, bytes.size() - kTrailerSize, expected, 0, expected.size() - kTrailerSize) == 0)
            << threads << " threads, pieces " << inPieces;
        auto loaded = LoadPackage(scratch.Path() / "Made", true);
        ASSERT_TRUE(loaded->loaded) << threads << " threads, pieces " << inPieces;
        EXPECT_EQ(ReadEntry(loaded->map.Find("hud.xml")), hud);
        const std::string stored = ReadEntry(loaded->map.Find("save.bin"));
        EXPECT_TRUE(stored ==
                    std::string(reinterpret_cast<const char*>(container->GetData()), container->GetSize()))
            << threads << " threads";
    }
}

TEST(PackageFormat, AFileWrittenAsItIsMadeGathersInAPieceThatGrowsWithIt)
{
    // A file compressed straight into the package passes through a piece no larger than it needs (a player's
    // save of a few kilobytes takes the smallest), and the piece growing as the blocks come keeps what it
    // gathered: the package is the one of the finished container added whole.
    const struct
    {
        uint32_t size;
        uint32_t largestRoom;
    } cases[] = {
        {3000, 16u * 1024},
        {40000, 64u * 1024},
        {5 * kCompressedStreamBlockSize + 321, 256u * 1024},
    };
    for (const auto& test : cases)
    {
        CScratchFolder scratch("gathered_piece");
        CTestEnvironment environment;
        CFileSystem fileSystem(&environment);
        std::vector<uint8_t> data(test.size);
        uint32_t noise = test.size;
        for (size_t i = 0; i < data.size(); ++i)
        {
            noise = noise * 1103515245u + 12345u;
            data[i] = static_cast<uint8_t>(i % 2 == 0 ? noise >> 24 : i / 500);
        }
        const SByteSpan spans[] = {{data.data(), 700}, {data.data() + 700, test.size - 700}};
        std::shared_ptr<IStream> container = CompressSpans(spans, 2, "Save.bin");
        ASSERT_TRUE(container) << test.size;
        auto whole = fileSystem.CreatePackage("Whole", scratch.Path().string() + "/");
        ASSERT_TRUE(whole->AddFile(container) && whole->SavePackage());
        const std::string expected = ReadFile(scratch.Path() / "Whole.nlo");

        std::shared_ptr<IStream> room = MemoryStream::Create("room");
        auto made = fileSystem.CreatePackage("Made", scratch.Path().string() + "/");
        ICompressedSink* sink = made->BeginFile("Save.bin");
        ASSERT_TRUE(sink) << test.size;
        EXPECT_TRUE(CompressSpansToSink(spans, 2, *room, *sink)) << test.size;
        EXPECT_TRUE(made->EndFile()) << test.size;
        const uint32_t pieceRoom = std::dynamic_pointer_cast<CPackageCreator>(made)->GetPieceRoom();
        EXPECT_LE(pieceRoom, test.largestRoom) << test.size;
        EXPECT_TRUE(made->SavePackage()) << test.size;
        const std::string bytes = ReadFile(scratch.Path() / "Made.nlo");
        ASSERT_EQ(bytes.size(), expected.size()) << test.size;
        EXPECT_TRUE(
            bytes.compare(0, bytes.size() - kTrailerSize, expected, 0, expected.size() - kTrailerSize) == 0)
            << test.size;
        auto loaded = LoadPackage(scratch.Path() / "Made", true);
        ASSERT_TRUE(loaded->loaded) << test.size;
        EXPECT_TRUE(ReadEntry(loaded->map.Find("save.bin")) ==
                    std::string(reinterpret_cast<const char*>(container->GetData()), container->GetSize()))
            << test.size;
    }
}

TEST(PackageFormat, AFileBegunButNotTakenWholeLeavesNoPackage)
{
    // Whatever goes wrong with a file begun (bytes short of what was handed over whole, never handed over,
    // other files or the trailer asked for before it ends), no package is put in place and the creator takes
    // nothing more.
    const uint8_t bytes[100] = {1, 2, 3};
    const struct
    {
        const char* what;
        std::function<bool(IPackageFactory&, ICompressedSink&)> misuse;
    } cases[] = {
        {"handed over whole with more bytes than written",
         [&](IPackageFactory& factory, ICompressedSink& sink)
         {
             sink.Write(bytes, 50);
             const SByteSpan whole{bytes, 100};
             sink.Placed(&whole, 1, 100);
             return factory.EndFile();
         }},
        {"never handed over whole",
         [&](IPackageFactory& factory, ICompressedSink& sink)
         {
             sink.Write(bytes, 100);
             return factory.EndFile();
         }},
        {"another file added before it ends", [&](IPackageFactory& factory, ICompressedSink&)
         { return factory.AddFile(MemoryStream::CreateFromData(bytes, 100, false, true, "Other.bin")); }},
        {"another file begun before it ends", [&](IPackageFactory& factory, ICompressedSink&)
         { return factory.BeginFile("Other.bin") != nullptr; }},
        {"the trailer asked for before it ends",
         [&](IPackageFactory& factory, ICompressedSink&) { return factory.SavePackage(); }},
    };
    for (const auto& test : cases)
    {
        CScratchFolder scratch("begun_not_whole");
        CTestEnvironment environment;
        CFileSystem fileSystem(&environment);
        {
            auto factory = fileSystem.CreatePackage("Begun", scratch.Path().string() + "/");
            ICompressedSink* sink = factory->BeginFile("Save.bin");
            ASSERT_TRUE(sink) << test.what;
            EXPECT_FALSE(test.misuse(*factory, *sink)) << test.what;
            factory->EndFile();
            EXPECT_FALSE(factory->SavePackage()) << test.what;
        }
        EXPECT_TRUE(fs::is_empty(scratch.Path())) << test.what;
    }
}

TEST(PackageFormat, StreamedPackageWithTenByteFileHasTheExactLayout)
{
    CScratchFolder scratch("ten_bytes");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    auto factory = fileSystem.CreatePackage("Ten", scratch.Path().string() + "/");
    const std::string content = "0123456789";
    auto source = MemoryStream::CreateFromData(content.data(), 10, false, true, "sub/Data.BIN");
    ASSERT_TRUE(factory->AddFile(source));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(source->GetData()), 10), content)
        << "the source is left as it was";
    ASSERT_TRUE(factory->SavePackage());

    const std::string bytes = ReadFile(scratch.Path() / "Ten.nlo");
    ASSERT_EQ(bytes.size(), 550u);
    const std::string entry = Unscrambled(bytes.substr(268, 264));
    EXPECT_EQ(entry.substr(0, 9), std::string("Data.BIN\0", 9));
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(entry.data()) + 256), 532u);
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(entry.data()) + 260), 10u);
    EXPECT_EQ(Unscrambled(bytes.substr(532, 10)), content);

    auto loaded = LoadPackage(scratch.Path() / "Ten", true);
    ASSERT_TRUE(loaded->loaded);
    auto found = loaded->map.Find("data.bin");
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->GetBareName(), "Data.BIN");
    EXPECT_EQ(ReadEntry(found), content);
}

TEST(PackageFormat, PackageOfAnEarlierBuildPassesItsCheckAndReads)
{
    CScratchFolder scratch("earlier_package");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    const std::string first = "first entry";
    std::string second(5000, '\0');
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<char>(i * 7 + i / 300);
    auto factory = fileSystem.CreatePackage("Fresh", scratch.Path().string() + "/");
    ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData(first.data(), static_cast<uint32_t>(first.size()),
                                                              false, true, "First.txt")));
    ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData(
        second.data(), static_cast<uint32_t>(second.size()), false, true, "Second.bin")));
    ASSERT_TRUE(factory->SavePackage());

    const std::string committed =
        CommittedFixture("filesystem/package_before.nlo", ReadFile(scratch.Path() / "Fresh.nlo"));
    ASSERT_FALSE(committed.empty());
    WriteFile(scratch.Path() / "Earlier.nlo", committed);
    auto loaded = LoadPackage(scratch.Path() / "Earlier", true);
    ASSERT_TRUE(loaded->loaded);
    EXPECT_EQ(ReadEntry(loaded->map.Find("first.txt")), first);
    EXPECT_EQ(ReadEntry(loaded->map.Find("second.bin")), second);
}

TEST(PackageFormat, DirectoryLayoutPlacesContentsAfterTheDirectory)
{
    CScratchFolder scratch("directory_layout");
    WriteFile(scratch.Path() / "Pack" / "a.nilobin", "abc");
    WriteFile(scratch.Path() / "Pack" / "sub" / "b.nilobin", "defgh");
    WriteFile(scratch.Path() / "Pack" / "empty.nilobin", "");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    CLogRecorder log;
    ASSERT_TRUE(CPackageCreator(&fileSystem).Create((scratch.Path() / "Pack").string()));
    EXPECT_TRUE(log.Has("Package for root directory " + (scratch.Path() / "Pack").string() +
                        " was created correctly"));

    const std::string bytes = ReadFile(scratch.Path() / "Pack.nlo");
    ASSERT_EQ(bytes.size(), 268u + 2 * 264 + 3 + 5 + 8);
    const std::string header = Unscrambled(bytes.substr(0, 268));
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(header.data()) + 8), 2u);
    const std::string first = Unscrambled(bytes.substr(268, 264));
    const std::string second = Unscrambled(bytes.substr(532, 264));
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(first.data()) + 256), 796u);
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(second.data()) + 256), 799u);
    EXPECT_EQ(Unscrambled(bytes.substr(796, 8)), "abcdefgh");

    bool exists = false;
    EXPECT_TRUE(fileSystem.CheckPackage((scratch.Path() / "Pack").string(), exists));
    EXPECT_TRUE(exists);
}

TEST(PackageFormat, IntegrityCheckCatchesEveryFlippedByte)
{
    CScratchFolder scratch("integrity");
    WriteFile(scratch.Path() / "Pack" / "a.nilobin", "some content");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    ASSERT_TRUE(CPackageCreator(&fileSystem).Create((scratch.Path() / "Pack").string()));
    const std::string good = ReadFile(scratch.Path() / "Pack.nlo");

    for (size_t position :
         {size_t(0), size_t(10), size_t(300), good.size() - 9, good.size() - 8, good.size() - 1})
    {
        std::string bad = good;
        bad[position] ^= 0x04;
        WriteFile(scratch.Path() / "Bad.nlo", bad);
        bool exists = false;
        EXPECT_FALSE(fileSystem.CheckPackage((scratch.Path() / "Bad").string(), exists)) << position;
        EXPECT_TRUE(exists);

        CLogRecorder log;
        EXPECT_FALSE(fileSystem.AddPackage((scratch.Path() / "Bad").string(), true));
        EXPECT_TRUE(log.HasContaining("Package is corrupted: "));
    }
    bool exists = true;
    EXPECT_FALSE(fileSystem.CheckPackage((scratch.Path() / "Missing").string(), exists));
    EXPECT_FALSE(exists);
}

// A package taken out of the file system takes its files with it, so that mounting it again (a saved game
// loaded a second time in one session) finds its names free instead of reporting each as a duplicate.
TEST(PackageFormat, ARemovedPackageTakesItsFilesAndMountsAgainCleanly)
{
    CScratchFolder scratch("remount");
    WriteFile(scratch.Path() / "Save" / "Save_CompleteSave.nilobin", "saved state");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    ASSERT_TRUE(CPackageCreator(&fileSystem).Create((scratch.Path() / "Save").string()));
    const std::string package = (scratch.Path() / "Save").string();
    for (int mount = 0; mount < 2; ++mount)
    {
        SCOPED_TRACE(mount);
        CLogRecorder log;
        ASSERT_TRUE(fileSystem.AddPackage(package, true));
        EXPECT_FALSE(log.HasContaining("already exist")) << "mounted anew";
        ASSERT_TRUE(fileSystem.FileExists("Save_CompleteSave.nilobin"));
        EXPECT_TRUE(fileSystem.RemovePackage(package));
        EXPECT_FALSE(fileSystem.FileExists("Save_CompleteSave.nilobin")) << "gone with its package";
    }
    EXPECT_FALSE(fileSystem.RemovePackage(package)) << "nothing left to remove";
}

// A package this process wrote and renamed is not read back to be hashed again, but only while the file on
// disk is the one written: any later change to it, even one that keeps its size, is checked the usual way,
// and the answer is always the one a file system that never saw the write gives.
TEST(PackageFormat, AWrittenPackageIsTrustedOnlyWhileItIsUnchanged)
{
    const struct
    {
        const char* m_What;
        void (*m_Change)(const fs::path& file);
        bool m_Intact;
    } cases[] = {
        {"untouched", [](const fs::path&) {}, true},
        {"a byte flipped in place",
         [](const fs::path& file)
         {
             std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
             stream.seekg(300);
             const char byte = static_cast<char>(stream.get() ^ 0x04);
             stream.seekp(300);
             stream.put(byte);
         },
         false},
        {"truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); }, false},
        {"replaced by another package",
         [](const fs::path& file)
         {
             std::string other = ReadFile(file);
             other[400] ^= 0x10;
             WriteFile(file.string() + ".other", other);
             fs::rename(file.string() + ".other", file);
         },
         false},
        {"deleted", [](const fs::path& file) { fs::remove(file); }, false},
    };
    CScratchFolder scratch("written_trust");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    const std::string prefix = scratch.Path().string() + "/";
    for (const auto& row : cases)
    {
        auto factory = fileSystem.CreatePackage("Save_new", prefix);
        ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData(std::string(600, 'x').data(), 600, true, true,
                                                                  "slot.bin")));
        ASSERT_TRUE(factory->SavePackage());
        ASSERT_TRUE(fileSystem.RenamePackage(prefix + "Save_new", prefix + "Save"));
        bool exists = false;
        EXPECT_FALSE(fileSystem.CheckPackage(prefix + "Save_new", exists)) << row.m_What;
        EXPECT_FALSE(exists);
        // Past the granularity of the file system's timestamps, so that a change gives the file a new one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        row.m_Change(scratch.Path() / "Save.nlo");
        EXPECT_EQ(fileSystem.CheckPackage(prefix + "Save", exists), row.m_Intact) << row.m_What;
        // A check leaves the answer of the next one as it was.
        EXPECT_EQ(fileSystem.CheckPackage(prefix + "Save", exists), row.m_Intact) << row.m_What;
        CFileSystem fresh(&environment);
        bool freshExists = false;
        EXPECT_EQ(fresh.CheckPackage(prefix + "Save", freshExists), row.m_Intact) << row.m_What;
        EXPECT_EQ(exists, freshExists) << row.m_What;
    }
    // Deleted through the file system, under the name it was written by.
    auto factory = fileSystem.CreatePackage("Save", prefix);
    ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData(std::string(600, 'y').data(), 600, true, true,
                                                              "slot.bin")));
    ASSERT_TRUE(factory->SavePackage());
    bool exists = false;
    ASSERT_TRUE(fileSystem.CheckPackage(prefix + "Save", exists));
    EXPECT_TRUE(fileSystem.DeletePackage(prefix + "Save"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "Save.nlo"));
    EXPECT_FALSE(fileSystem.CheckPackage(prefix + "Save", exists));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(fileSystem.DeletePackage(prefix + "Save")) << "nothing left to delete";
}

TEST(PackageFormat, PlainPackagesCarryTheMarkerWords)
{
    CScratchFolder scratch("plain");
    WriteFile(scratch.Path() / "Pack" / "a.nilobin", "plain text");
    CTestEnvironment environment;
    environment.platform = 3; // Android packages are not scrambled
    CFileSystem fileSystem(&environment);
    ASSERT_TRUE(CPackageCreator(&fileSystem).Create((scratch.Path() / "Pack").string()));
    const std::string bytes = ReadFile(scratch.Path() / "Pack.nlo");
    EXPECT_EQ(bytes.substr(0, 4), std::string("nlo\0", 4));
    EXPECT_NE(bytes.find("plain text"), std::string::npos);
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size() - 8),
              kPlainMarkerValue);
    EXPECT_EQ(ReadUInt32(reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size() - 4),
              kPlainMarkerStart);
    bool exists = false;
    EXPECT_TRUE(fileSystem.CheckPackage((scratch.Path() / "Pack").string(), exists));

    // Read as they lie: a piece (which brings the file along), the file whole from there, a piece again.
    auto loader = std::make_shared<CPackageLoader>((scratch.Path() / "Pack").string(), false);
    CFileMap map;
    ASSERT_TRUE(loader->TryToLoadPackage(map, true));
    const auto entry = map.Find("a.nilobin");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ReadPiece(entry, 6, 4), "text");
    EXPECT_EQ(ReadEntry(entry), "plain text");
    EXPECT_EQ(ReadPiece(entry, 0, 5), "plain");
}

TEST(PackageFormat, DamagedDirectoryEntriesAreSkippedWithALogLine)
{
    CScratchFolder scratch("damaged_entries");
    // Good, content past the end, name without terminator, content inside the directory, names whose bare
    // part is empty, and a good one filed under its bare name.
    CPackageBytes package(8);
    const uint32_t contentStart = 268 + 8 * 264;
    package.AddEntry("good.txt", contentStart, 4);
    package.AddEntry("past_end.txt", contentStart, 4000);
    uint8_t unterminated[kEntrySize];
    std::memset(unterminated, 'x', sizeof unterminated);
    WriteUInt32(unterminated + 256, contentStart);
    WriteUInt32(unterminated + 260, 4);
    package.AddRawEntry(unterminated);
    package.AddEntry("overlaps_directory.txt", 10, 4);
    package.AddEntry("", contentStart, 4);
    package.AddEntry("folder/", contentStart, 4);
    package.AddEntry("folder\\", contentStart, 4);
    package.AddEntry("sub\\deep/Kept.txt", contentStart, 4);
    package.AddContent("GOOD");
    WriteFile(scratch.Path() / "Damaged.nlo", package.Finish());

    CLogRecorder log;
    auto loaded = LoadPackage(scratch.Path() / "Damaged");
    ASSERT_TRUE(loaded->loaded);
    EXPECT_EQ(loaded->map.GetListSize(), 2u);
    EXPECT_EQ(ReadEntry(loaded->map.Find("good.txt")), "GOOD");
    EXPECT_EQ(ReadEntry(loaded->map.Find("kept.txt")), "GOOD");
    std::string name = (scratch.Path() / "Damaged").string();
    std::replace(name.begin(), name.end(), '/', '\\');
    EXPECT_TRUE(log.Has("Package " + name + ": entry 1 skipped, its content lies outside the package."));
    EXPECT_TRUE(
        log.Has("Package " + name + ": entry 2 skipped, its name is not terminated within its field."));
    EXPECT_TRUE(log.Has("Package " + name + ": entry 3 skipped, its content lies outside the package."));
    for (const char* entry : {"4", "5", "6"})
        EXPECT_TRUE(log.Has("Package " + name + ": entry " + entry + " skipped, its name is empty.")) << entry;
}

// An entry is decoded from its stored bytes, finding the scrambled terminator itself: a name byte equal to
// the scramble byte (Windows-1250's lower z with caron) stores as zero and must not end the name, and a name
// filling its field or left without a terminator must decode as from the plain bytes.
TEST(PackageFormat, StoredEntriesDecodeAsTheirPlainBytesWhateverTheNameHolds)
{
    const std::string zaba = std::string(1, '\x9e') + "aba.PNG";
    const std::string names[] = {"", "a", zaba, "sub\\\x9e", std::string(255, 'n'), std::string(40, '\x9e')};
    for (const std::string& name : names)
    {
        for (const bool terminated : {true, false})
        {
            uint8_t plain[kEntrySize];
            EncodeEntry(plain, name, 0x12345678u, 0x9E9E009Eu);
            if (!terminated)
                std::memset(plain, 'x', kNameFieldSize);
            uint8_t scrambled[kEntrySize];
            std::memcpy(scrambled, plain, sizeof plain);
            Scramble(scrambled, sizeof scrambled);
            const SEntry expected = DecodeEntry(plain);
            for (const auto& [bytes, isScrambled] : {std::pair{plain, false}, std::pair{scrambled, true}})
            {
                SCOPED_TRACE(name.substr(0, 8) + (terminated ? "" : " unterminated") +
                             (isScrambled ? " scrambled" : " plain"));
                const SEntry decoded = DecodeStoredEntry(bytes, isScrambled);
                EXPECT_EQ(decoded.nameTerminated, terminated);
                EXPECT_EQ(decoded.name, terminated ? name : std::string());
                EXPECT_EQ(decoded.name, expected.name);
                EXPECT_EQ(decoded.offset, 0x12345678u);
                EXPECT_EQ(decoded.size, 0x9E9E009Eu);
            }
        }
    }

    // Through the loader: the name keeps its upper bytes and is found in any ASCII letter case.
    CScratchFolder scratch("stored_names");
    CPackageBytes package(1);
    package.AddEntry(zaba, 268 + 264, 4);
    package.AddContent("ZABA");
    WriteFile(scratch.Path() / "Names.nlo", package.Finish());
    auto loaded = LoadPackage(scratch.Path() / "Names");
    ASSERT_TRUE(loaded->loaded);
    const std::shared_ptr<SFileMapEntry> found = loaded->map.Find(std::string(1, '\x9e') + "ABA.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetBareName(), zaba);
    EXPECT_EQ(found->GetLowerName(), std::string(1, '\x9e') + "aba.png");
    EXPECT_EQ(ReadEntry(found), "ZABA");
}

TEST(PackageFormat, EntryCountIsBoundedByTheFile)
{
    CScratchFolder scratch("huge_count");
    CPackageBytes package(0x7FFFFFFF);
    package.AddEntry("only.txt", 268 + 264, 2);
    package.AddContent("ok");
    WriteFile(scratch.Path() / "Huge.nlo", package.Finish());

    CLogRecorder log;
    auto loaded = LoadPackage(scratch.Path() / "Huge");
    ASSERT_TRUE(loaded->loaded);
    EXPECT_TRUE(log.HasContaining("does not fit the file"));
    // Only one entry fits; its content then lies inside what the stated directory would cover, which is
    // still inside the file, so it is read.
    EXPECT_EQ(loaded->map.GetListSize(), 1u);
    EXPECT_EQ(ReadEntry(loaded->map.Find("only.txt")), "ok");
}

TEST(PackageFormat, TruncatedAndTinyPackagesLoadOnlyWhatIsThere)
{
    CScratchFolder scratch("truncated");
    CPackageBytes package(0);
    package.AddEntry("one.txt", 268 + 264, 3);
    package.AddContent("one");
    package.AddEntry("two.txt", package.Size() + 264, 1000);
    package.AddContent("tw");
    WriteFile(scratch.Path() / "Cut.nlo", package.Finish());
    WriteFile(scratch.Path() / "Tiny.nlo", "nlo");

    CLogRecorder log;
    auto cut = LoadPackage(scratch.Path() / "Cut");
    ASSERT_TRUE(cut->loaded);
    EXPECT_EQ(cut->map.GetListSize(), 1u);
    EXPECT_EQ(ReadEntry(cut->map.Find("one.txt")), "one");
    EXPECT_TRUE(log.HasContaining("entry 1 runs past the end of the file"));

    auto tiny = LoadPackage(scratch.Path() / "Tiny");
    EXPECT_FALSE(tiny->loaded);

    auto missing = LoadPackage(scratch.Path() / "Missing");
    EXPECT_FALSE(missing->loaded);
    EXPECT_TRUE(log.Has("Failed to open package: " + (scratch.Path() / "Missing").string() + ".nlo"));
}

TEST(PackageFormat, StreamedLayoutWithEmptyFileAndThreeFiles)
{
    CScratchFolder scratch("three_streamed");
    CPackageBytes package(0);
    for (const std::string& content : {std::string("first"), std::string(), std::string("third!")})
    {
        const std::string name = "f" + std::to_string(content.size()) + ".txt";
        package.AddEntry(name, package.Size() + 264, static_cast<uint32_t>(content.size()));
        package.AddContent(content);
    }
    WriteFile(scratch.Path() / "Three.nlo", package.Finish());
    auto loaded = LoadPackage(scratch.Path() / "Three", true);
    ASSERT_TRUE(loaded->loaded);
    EXPECT_EQ(loaded->map.GetListSize(), 3u);
    EXPECT_EQ(ReadEntry(loaded->map.Find("f5.txt")), "first");
    EXPECT_EQ(ReadEntry(loaded->map.Find("f0.txt")), "");
    EXPECT_EQ(ReadEntry(loaded->map.Find("f6.txt")), "third!");
}

TEST(PackageFileStream, SeekAndReadEdges)
{
    CScratchFolder scratch("stream_edges");
    CPackageBytes package(0);
    package.AddEntry("data.txt", 268 + 264, 6);
    package.AddContent("abcdef");
    WriteFile(scratch.Path() / "P.nlo", package.Finish());
    auto loaded = LoadPackage(scratch.Path() / "P");
    auto stream = CPackageFileStream::Create(loaded->map.Find("data.txt"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(loaded->loader->GetOpenStreamCount(), 1u);

    char buffer[16] = {};
    EXPECT_EQ(stream->Read(buffer, 0), 0u);
    EXPECT_TRUE(stream->Seek(0, 2));
    EXPECT_EQ(stream->Tell(), 6u);
    EXPECT_EQ(stream->Read(buffer, 4), 0u);
    EXPECT_FALSE(stream->Seek(1, 2));
    EXPECT_FALSE(stream->Seek(-1, 0));
    EXPECT_FALSE(stream->Seek(0, 3));
    EXPECT_EQ(stream->Tell(), 6u);
    EXPECT_TRUE(stream->Seek(-2, 2));
    EXPECT_EQ(stream->Read(buffer, 16), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_TRUE(stream->IsEof());
    EXPECT_EQ(stream->Write("x", 1), 0u);
    EXPECT_STREQ(stream->GetName(), "data.txt");

    stream->Close();
    EXPECT_EQ(loaded->loader->GetOpenStreamCount(), 0u);
    EXPECT_EQ(stream->GetSize(), 0u);
    EXPECT_STREQ(stream->GetName(), "");
    EXPECT_EQ(stream->Read(buffer, 1), 0u);
    EXPECT_FALSE(CPackageFileStream::Create(nullptr));
}

// The loader reads each piece at its offset in the package: reads that follow on, that jump between streams,
// that go back, reads after the package was loaded again (which moved the file) and a read of several disk
// chunks all get their own bytes.
TEST(PackageFileStream, ReadsFollowingOnJumpingOrAfterAReloadGetTheirBytes)
{
    CScratchFolder scratch("read_order");
    const std::string a = PatternText(5000, 251, 0);
    // Larger than one chunk of a read from the disk, which a read of it whole takes several of.
    const std::string b = PatternText(600000, 241, 200);
    auto loaded = PackTwoFiles(scratch, a, b);
    ASSERT_TRUE(loaded->loaded);
    auto streamA = CPackageFileStream::Create(loaded->map.Find("a.nilobin"));
    auto streamB = CPackageFileStream::Create(loaded->map.Find("b.nilobin"));
    ASSERT_TRUE(streamA && streamB);
    const auto expectRead = [](IStream& stream, const std::string& whole, uint32_t count, const char* step)
    {
        const uint32_t at = stream.Tell();
        std::string piece(count, '\0');
        ASSERT_EQ(stream.Read(piece.data(), count), count) << step;
        EXPECT_EQ(piece, whole.substr(at, count)) << step;
    };
    expectRead(*streamA, a, 1000, "a from its start");
    expectRead(*streamA, a, 1500, "a following on");
    expectRead(*streamB, b, 700, "b after a");
    expectRead(*streamA, a, 300, "a after b");
    ASSERT_TRUE(streamB->Seek(100, 0));
    expectRead(*streamB, b, 50, "b back to 100");
    expectRead(*streamB, b, 50, "b following on again");
    CFileMap again;
    ASSERT_TRUE(loaded->loader->TryToLoadPackage(again, false));
    expectRead(*streamB, b, 60000, "b after the package was loaded again, in several chunks");
    expectRead(*streamA, a, 2200, "a to its end");
    ASSERT_TRUE(streamB->Seek(0, 0));
    expectRead(*streamB, b, 600000, "b whole, in chunks from the disk");
}

// A file read whole and then looked at again in pieces is read from the disk once: the loader keeps the last
// small piece with what follows it. The disk's bytes are changed under it to show which reads went to the disk:
// pieces inside what was read keep the bytes read, anything outside it, a read too large to keep, and every read
// after the package was loaded again see the disk as it is now.
TEST(PackageFileStream, PiecesOfTheLastSmallReadComeFromItUntilThePackageIsLoadedAgain)
{
    const SThreePackedFiles package("read_window");
    const std::string& a = package.a;
    const std::string& b = package.b;
    const std::string& c = package.c;
    const auto& loaded = package.loaded;
    ASSERT_TRUE(loaded->loaded);
    const auto entryA = loaded->map.Find("a.nilobin");
    const auto entryB = loaded->map.Find("b.nilobin");
    const auto entryC = loaded->map.Find("c.nilobin");
    ASSERT_TRUE(entryA && entryB && entryC);
    ASSERT_EQ(entryB->offset, entryA->offset + 5000) << "the contents follow each other";
    // Every file's content on the disk becomes its bytes with 1 added.
    const auto changeOnDisk = [&] { package.RewriteOnDisk(1); };
    const auto changed = [](std::string text)
    { return SThreePackedFiles::WithGeneration(std::move(text), 1); };
    struct SPiece
    {
        std::shared_ptr<SFileMapEntry> entry;
        uint32_t at;
        uint32_t count;
    };
    const auto read = [](const SPiece& piece) { return ReadPiece(piece.entry, piece.at, piece.count); };

    EXPECT_EQ(read({entryA, 0, 5000}), a);
    changeOnDisk();
    const struct
    {
        SPiece piece;
        const std::string* content;
        bool fromTheDisk;
        const char* what;
    } cases[] = {
        {{entryA, 0, 5000}, &a, false, "the whole file again"},
        {{entryA, 0, 128}, &a, false, "its first bytes"},
        {{entryA, 4, 48}, &a, false, "a piece inside"},
        {{entryA, 4990, 10}, &a, false, "its last bytes"},
        {{entryB, 0, 1000}, &b, false, "the next file's first bytes, read along (4 KiB)"},
        {{entryB, 0, 70000}, &b, true, "a read too large to keep"},
        {{entryA, 100, 200}, &a, false, "the kept piece outlives a large read"},
        {{entryB, 4000, 200}, &b, true, "a piece across the end of what was read along"},
        {{entryC, 8000, 1000}, &c, true, "elsewhere, up to the content's end"},
        {{entryC, 8000, 1000}, &c, true, "the same again, now kept"},
        {{entryA, 0, 16}, &a, true, "back to a, no longer kept"},
    };
    for (const auto& step : cases)
    {
        const std::string expected = step.content->substr(step.piece.at, step.piece.count);
        EXPECT_EQ(read(step.piece), step.fromTheDisk ? changed(expected) : expected) << step.what;
    }

    EXPECT_EQ(read({entryC, 0, 9000}), changed(c)) << "kept before the disk changed again";
    std::fstream(package.scratch.Path() / "Pack.nlo", std::ios::in | std::ios::out | std::ios::binary)
        .seekp(entryC->offset)
        .write("\0\0\0\0", 4);
    CFileMap again;
    ASSERT_TRUE(loaded->loader->TryToLoadPackage(again, false));
    EXPECT_EQ(read({entryC, 0, 4}), Unscrambled(std::string(4, '\0'))) << "after the package was loaded again";
}

// A package smaller than the window of small reads (a player's save) takes a window of its own size, whatever
// its pieces are read in; one larger takes the whole window.
TEST(PackageFileStream, APackageSmallerThanTheWindowHasAWindowOfItsSize)
{
    CScratchFolder scratch("small_window");
    const std::string text = PatternText(3000, 251, 7);
    CPackageBytes package(0);
    package.AddEntry("save.bin", 268 + 264, static_cast<uint32_t>(text.size()));
    package.AddContent(text);
    const std::string bytes = package.Finish();
    WriteFile(scratch.Path() / "Small.nlo", bytes);
    auto small = LoadPackage(scratch.Path() / "Small");
    ASSERT_TRUE(small->loaded);
    const auto entry = small->map.Find("save.bin");
    ASSERT_TRUE(entry);
    const struct
    {
        uint32_t at;
        uint32_t count;
    } pieces[] = {{0, 16}, {2990, 10}, {0, 3000}, {1500, 700}, {100, 1}};
    for (const auto& piece : pieces)
        EXPECT_EQ(ReadPiece(entry, piece.at, piece.count), text.substr(piece.at, piece.count))
            << piece.at << " + " << piece.count;
    EXPECT_GT(small->loader->GetWindowRoom(), 0u);
    EXPECT_LE(small->loader->GetWindowRoom(), bytes.size());

    const SThreePackedFiles large("large_window");
    EXPECT_EQ(ReadPiece(large.loaded->map.Find("a.nilobin"), 0, 100), large.a.substr(0, 100));
    EXPECT_EQ(large.loaded->loader->GetWindowRoom(), 0x10000u + 4096u);
}

// The readers look at a file's first bytes and then read it whole: a small read brings the rest of its file
// along when that fits the window, and only 4 KiB when the file is larger. The disk's bytes change between
// the two reads to show whether the second went to the disk.
TEST(PackageFileStream, AFilesFirstBytesBringTheRestOfItAlongWhenItFitsTheWindow)
{
    const SThreePackedFiles package("read_whole_file");
    const auto& loaded = package.loaded;
    ASSERT_TRUE(loaded->loaded);
    const struct
    {
        const char* first;
        uint32_t firstAt;
        const char* then;
        uint32_t thenAt;
        uint32_t thenCount;
        bool kept;
        const char* what;
    } cases[] = {
        {"c.nilobin", 0, "c.nilobin", 8990, 10, true, "a file that fits: its last bytes came along"},
        {"c.nilobin", 0, "c.nilobin", 0, 9000, true, "a file that fits: read whole after its first bytes"},
        {"a.nilobin", 4000, "a.nilobin", 4990, 10, true, "the rest of a file from inside it"},
        {"a.nilobin", 4000, "b.nilobin", 3000, 10, true,
         "a short rest: 4 KiB come along, into the next file"},
        {"b.nilobin", 0, "b.nilobin", 4000, 100, true, "a file larger than the window: its first 4 KiB"},
        {"b.nilobin", 0, "b.nilobin", 5000, 100, false,
         "a file larger than the window: not past its first 4 KiB"},
        {"b.nilobin", 0, "b.nilobin", 69990, 10, false, "a file larger than the window: not its last bytes"},
    };
    ASSERT_EQ(loaded->map.Find("b.nilobin")->offset, loaded->map.Find("a.nilobin")->offset + 5000);
    int generation = 0;
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.what);
        CFileMap again;
        ASSERT_TRUE(loaded->loader->TryToLoadPackage(again, false)) << "forgets what was read before";
        package.RewriteOnDisk(++generation);
        const std::string& first = package.Content(step.first);
        EXPECT_EQ(ReadPiece(loaded->map.Find(step.first), step.firstAt, 16),
                  SThreePackedFiles::WithGeneration(first.substr(step.firstAt, 16), generation));
        package.RewriteOnDisk(generation + 1);
        const std::string& then = package.Content(step.then);
        EXPECT_EQ(ReadPiece(loaded->map.Find(step.then), step.thenAt, step.thenCount),
                  SThreePackedFiles::WithGeneration(then.substr(step.thenAt, step.thenCount),
                                                    step.kept ? generation : generation + 1));
        ++generation;
    }
}

TEST(PackageFileStream, StreamsOfOnePackageReadCorrectlyOnTwoThreads)
{
    CScratchFolder scratch("two_threads");
    const std::string a = PatternText(200000, 253, 0);
    const std::string b = PatternText(200000, 249, 255);
    auto loaded = PackTwoFiles(scratch, a, b);

    auto readInSmallPieces = [&](const char* name, std::string& out)
    {
        auto stream = CPackageFileStream::Create(loaded->map.Find(name));
        char piece[777];
        uint32_t got = 0;
        while ((got = stream->Read(piece, sizeof piece)) > 0)
            out.append(piece, got);
    };
    std::string readA;
    std::string readB;
    std::thread first([&] { readInSmallPieces("a.nilobin", readA); });
    std::thread second([&] { readInSmallPieces("b.nilobin", readB); });
    first.join();
    second.join();
    EXPECT_EQ(readA, a);
    EXPECT_EQ(readB, b);
}

TEST(PackageCreator, ChoosesFilesByTheirKind)
{
    CScratchFolder scratch("creator_choice");
    CTestEnvironment environment;
    environment.knowEverything = false;
    environment.knownResources = {"known.png", "atlas.png", "music.ogg",
                                  "hero.ogv",  "hero.webm", "clip.tovramovie"};
    environment.atlasImages = {"atlas.png"};
    const fs::path source = scratch.Path() / "Game";
    WriteFile(source / "level.nilomap", "<map/>");
    WriteFile(source / "level.nilobin", "bin");
    WriteFile(source / "known.png", "png");
    WriteFile(source / "unknown.png", "png");
    WriteFile(source / "atlas.png", "png");
    WriteFile(source / "music.ogg", "ogg");
    WriteFile(source / "hero_alpha.webm", "webm");
    WriteFile(source / "group.xml", "<Group name=\"x\"/>");
    WriteFile(source / "sounds.xml", "<Sounds></Sounds>");
    WriteFile(source / "README", "no extension");
    WriteFile(source / "notes.txt", "text");
    WriteFile(source / "font_big.dds", "dds");
    WriteFile(source / "font_big.pvr", "pvr");
    WriteFile(source / "fx.nilo_effect", "old");
    WriteFile(source / "fx.tovraeffect", "new");
    WriteFile(source / "game.niloproject", "text project");
    WriteFile(source / "game.nilobinproj", "binary project");
    environment.Set("FileSystem.RootPaths", source.string());
    environment.Set("FileSystem.NoPacks", "1");
    CFileSystem fileSystem(&environment);
    ASSERT_TRUE(fileSystem.Initialize(false, false));

    CPackageCreator creator(&fileSystem);
    struct
    {
        const char* name;
        bool added;
    } cases[] = {
        {"level.nilomap", false},    {"level.nilobin", true},    {"known.png", true},
        {"unknown.png", false},      {"atlas.png", false},       {"music.ogg", true},
        {"hero_alpha.webm", true},   {"group.xml", false},       {"sounds.xml", true},
        {"README", false},           {"notes.txt", false},       {"font_big.dds", true},
        {"font_big.pvr", false},     {"fx.nilo_effect", false},  {"fx.tovraeffect", true},
        {"game.niloproject", false}, {"game.nilobinproj", true}, {"LEVEL.NILOBIN", true},
        {"missing.xml", true},       {"carousel.json", true},
    };
    CLogRecorder log;
    for (const auto& row : cases)
        EXPECT_EQ(creator.CanAddToPackage(row.name), row.added) << row.name;
    EXPECT_TRUE(log.Has("PackageCreator: can not open file: missing.xml"));
}

TEST(PackageCreator, FolderOfEmptyFilesGivesNoPackage)
{
    CScratchFolder scratch("creator_empty");
    WriteFile(scratch.Path() / "Pack" / "a.nilobin", "");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    EXPECT_TRUE(CPackageCreator(&fileSystem).Create((scratch.Path() / "Pack").string()));
    EXPECT_FALSE(fs::exists(scratch.Path() / "Pack.nlo"));
    EXPECT_FALSE(CPackageCreator(&fileSystem).Create(""));
}

TEST(PackageCreator, UnfinishedPackageNeverReplacesTheOldOne)
{
    CScratchFolder scratch("creator_unfinished");
    CTestEnvironment environment;
    CFileSystem fileSystem(&environment);
    const std::string prefix = scratch.Path().string() + "/";
    {
        auto factory = fileSystem.CreatePackage("Save", prefix);
        ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData("old", 3, false, true, "slot.bin")));
        ASSERT_TRUE(factory->SavePackage());
    }
    const std::string good = ReadFile(scratch.Path() / "Save.nlo");
    {
        auto factory = fileSystem.CreatePackage("Save", prefix);
        ASSERT_TRUE(factory->AddFile(MemoryStream::CreateFromData("newer", 5, false, true, "slot.bin")));
        // Dropped without SavePackage, as when a save is interrupted.
    }
    EXPECT_EQ(ReadFile(scratch.Path() / "Save.nlo"), good);
    for (const auto& item : fs::directory_iterator(scratch.Path()))
        EXPECT_EQ(item.path().filename(), "Save.nlo");

    CLogRecorder log;
    auto failed = fileSystem.CreatePackage("Save", scratch.Path().string() + "/no/such/folder/");
    EXPECT_FALSE(failed->AddFile(MemoryStream::CreateFromData("x", 1, false, true, "x.bin")));
    EXPECT_FALSE(failed->SavePackage());
    EXPECT_TRUE(log.Has("Null package stream!"));
}

// The file map against plain containers of its rules: the first entry of a name holds it, later ones are only
// listed; a replacement takes the old entry's place; a removal leaves the name to nobody. Enough names to
// grow the map's table several times, and enough removals to drop the list's holes more than once.
// Keys are compared eight bytes at a time; each byte must fold as ASCII tolower does and no other way: every
// byte value at every place of names of 1 to 24 bytes (short names, whole words, words overlapping the last),
// against the same name with that byte lower- or upper-cased and with its 0x20 bit flipped (what tolower
// would do to a letter, done to '@', '[', '`', '{' and to the upper bytes of other code pages).
TEST(FileMap, KeysAreTheSameExactlyWhenTheyLowerToTheSameBytes)
{
    const auto lowered = [](std::string text)
    {
        for (char& c : text)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return text;
    };
    for (size_t length = 1; length <= 24; ++length)
    {
        std::string base;
        for (size_t i = 0; i < length; ++i)
            base.push_back(static_cast<char>(i % 2 ? 'a' + i % 26 : 'Q' - i % 9));
        for (size_t at = 0; at < length; ++at)
        {
            for (int value = 0; value < 256; ++value)
            {
                std::string name = base;
                name[at] = static_cast<char>(value);
                for (const char other :
                     {static_cast<char>(value ^ 0x20), lowered(name)[at],
                      static_cast<char>(value >= 'a' && value <= 'z' ? value - 0x20 : value)})
                {
                    std::string changed = name;
                    changed[at] = other;
                    const bool expected = lowered(name) == lowered(changed);
                    ASSERT_EQ(SameFileKey(name, changed), expected)
                        << "length " << length << " place " << at << " byte " << value << " against "
                        << static_cast<int>(static_cast<unsigned char>(other));
                    ASSERT_EQ(SameFileKey(changed, name), expected);
                }
            }
        }
        EXPECT_FALSE(SameFileKey(base, base.substr(1)));
    }
    // Through the map: found in any letter case, across words.
    CFileMap fileMap;
    fileMap.Add(MakeFileMapEntry("dir/Background_Layer_02.PNG", 1, nullptr, 0));
    EXPECT_TRUE(fileMap.Find("BACKGROUND_layer_02.png"));
    EXPECT_FALSE(fileMap.Find("BACKGROUND_layer_02.pnh"));
    // The key's hash is the engine's string hash of the lowered bare name, a byte past 0x7F sign-extended.
    const auto entry = MakeFileMapEntry("Dir\\Caf\xC9_Menu.XML", 1, nullptr, 0);
    EXPECT_EQ(entry->nameHash, HashFNV1aString("caf\xC9_menu.xml"));
    EXPECT_EQ(entry->GetLowerName(), "caf\xC9_menu.xml");
}

// A directory's entries share one block: each stays whole for as long as anyone holds it, whichever of them
// and the block go first, and those past the block's room are entries of their own.
TEST(FileMap, EntriesOfABlockLiveOnWithoutTheBlockAndEachOther)
{
    struct SCase
    {
        const char* path;
        size_t bareNameOffset;
        uint32_t size;
        uint32_t offset;
    };
    const SCase cases[] = {
        {"dir/First_Image.png", 4, 10, 100},
        {"Second.xml", 0, 20, 200},
        {"dir\\sub\\A_Name_Long_Past_The_Inner_Room.ogg", 8, 30, 300},
    };
    std::vector<std::shared_ptr<SFileMapEntry>> entries;
    {
        CFileMapEntryBlock block(2);
        for (const SCase& row : cases)
            entries.push_back(block.Make(row.path, row.bareNameOffset, row.size, nullptr, row.offset));
    }
    ASSERT_EQ(entries.size(), std::size(cases));
    // The first two in one allocation, the third alone.
    EXPECT_EQ(entries[1].get(), entries[0].get() + 1);
    // Released out of order: the rest still read as they were made.
    entries[0].reset();
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const SCase& row = cases[i];
        const SFileMapEntry& entry = *entries[i];
        EXPECT_EQ(entry.path, row.path);
        EXPECT_EQ(entry.GetBareNameView(), std::string_view(row.path).substr(row.bareNameOffset));
        EXPECT_EQ(entry.nameHash, MakeFileMapEntry(row.path, row.bareNameOffset, 0, nullptr, 0)->nameHash);
        EXPECT_EQ(entry.size, row.size);
        EXPECT_EQ(entry.offset, row.offset);
    }
    CFileMap fileMap;
    fileMap.Add(entries[1]);
    fileMap.Add(entries[2]);
    entries[1].reset();
    EXPECT_EQ(fileMap.Find("SECOND.XML")->size, 20u);
    EXPECT_EQ(fileMap.Find("a_name_long_past_the_inner_room.ogg")->offset, 300u);
}

TEST(FileMap, AnswersAsPlainContainersThroughAddsReplacementsAndRemovals)
{
    struct SModel
    {
        std::vector<std::shared_ptr<SFileMapEntry>> list;
        std::map<std::string, std::shared_ptr<SFileMapEntry>> map;
    };
    const auto listed =
        [](std::vector<std::shared_ptr<SFileMapEntry>>& list, const std::shared_ptr<SFileMapEntry>& entry)
    { return std::find(list.begin(), list.end(), entry); };

    std::mt19937 random(26);
    CFileMap fileMap;
    SModel model;
    std::vector<std::shared_ptr<SFileMapEntry>> made;
    const auto name = [&](uint32_t n)
    {
        return (n % 2 ? "Dir\\Sub/" : "") + std::string(n % 3 ? "Picture" : "p\xC3\x84") + std::to_string(n) +
               ".PNG";
    };
    for (int step = 0; step < 6000; ++step)
    {
        const uint32_t kind = random() % 10;
        // Few names early (duplicates), many later (growth), few again at the end (removals win).
        const uint32_t names = step < 1000 ? 20 : step < 4500 ? 400 : 30;
        if (kind < 5 || made.empty())
        {
            auto entry = MakeFileMapEntry(name(random() % names), step, nullptr, 0);
            made.push_back(entry);
            const bool expected = model.map.emplace(entry->GetLowerName(), entry).second;
            model.list.push_back(entry);
            ASSERT_EQ(fileMap.Add(entry), expected) << step;
        }
        else if (kind < 7)
        {
            const auto old = made[random() % made.size()];
            // Mostly the same name, as a package's later copy of a file; now and then another one.
            auto replacement =
                MakeFileMapEntry(random() % 8 ? old->path : name(random() % names), step, nullptr, 0);
            made.push_back(replacement);
            const auto at = listed(model.list, old);
            if (at == model.list.end())
                model.list.push_back(replacement);
            else
            {
                *at = replacement;
                const auto holder = model.map.find(old->GetLowerName());
                if (old->GetLowerName() != replacement->GetLowerName() && holder != model.map.end() &&
                    holder->second == old)
                    model.map.erase(holder);
            }
            model.map[replacement->GetLowerName()] = replacement;
            fileMap.Replace(old, replacement);
        }
        else
        {
            const auto gone = made[random() % made.size()];
            const auto holder = model.map.find(gone->GetLowerName());
            if (holder != model.map.end() && holder->second == gone)
                model.map.erase(holder);
            if (const auto at = listed(model.list, gone); at != model.list.end())
                model.list.erase(at);
            fileMap.Remove(gone);
        }
        if (step == 3000)
        {
            fileMap.Clear();
            model = {};
        }

        ASSERT_EQ(fileMap.GetCount(), model.map.size()) << step;
        ASSERT_EQ(fileMap.IsEmpty(), model.map.empty()) << step;
        ASSERT_EQ(fileMap.GetListSize(), model.list.size()) << step;
        if (step % 50 == 0 || step > 5900)
        {
            std::vector<std::shared_ptr<SFileMapEntry>> order;
            fileMap.ForEach([&](const std::shared_ptr<SFileMapEntry>& entry) { order.push_back(entry); });
            ASSERT_EQ(order, model.list) << step;
            for (uint32_t n = 0; n < 400; ++n)
            {
                // Asked for lowered and as written.
                const std::string written = BareFileName(name(n));
                const std::string key = ToLowerAsciiCopy(written);
                const auto expected = model.map.find(key);
                const auto found = expected == model.map.end() ? nullptr : expected->second;
                ASSERT_EQ(fileMap.Find(key), found) << step << " " << key;
                ASSERT_EQ(fileMap.Find(written), found) << step << " " << written;
            }
        }
    }
    EXPECT_EQ(fileMap.Find("never.png"), nullptr);
    EXPECT_EQ(fileMap.Find(""), nullptr);
}
} // namespace Tovra::Test
