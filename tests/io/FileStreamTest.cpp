/*
 * Exercises file streams and the atomic file writer against real files in a scratch folder. Paths
 * are first resolved from location prefixes to folders on disk, then opened with or without
 * buffering, and many tests run the same steps on both layers because they must agree except where
 * a test shows a difference. Atomic writes go to a temporary file beside the target, which takes
 * the target's name on Commit and is removed when the stream is dropped. The checks read results
 * back with the standard library, so a fault in the stream code can't hide itself. Streams are
 * mostly closed or dropped before that, since buffered bytes may not be on disk earlier.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/Source/File/FileStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/io/IoTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/DiskEventRecorder.h"
#include "tests/support/TestSupport.h"

namespace Tovra
{
namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Replaces whatever the file held. The stream closes on return, so the bytes are there for whoever
// opens the file next.
void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty result, the same as an empty file, so a test that
// expects no bytes can't tell the two apart.
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sorted because a directory iterator gives its entries in no fixed order. Folders and links are
// listed along with files, but nothing inside subfolders.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The members depend on their order: the scratch folder comes first, the data path is built from
// it, and the environment override takes that path. Moving one above what it uses would read a
// member that isn't constructed yet.
class FileStreamTest : public testing::Test
{
protected:
    ::Tovra::Test::CScratchFolder m_Scratch{"filestream"};
    // The folder is named but not created here. Tests that write below it create it first, and
    // tests that list the scratch folder count on it being absent.
    std::string m_Data = (m_Scratch.Path() / "xdgdata").string();
    ::Tovra::Test::CEnvironmentOverride m_DataHome{"XDG_DATA_HOME", m_Data};
    std::string m_Folder = m_Scratch.Path().string();
};

TEST_F(FileStreamTest, ResolvesLocationPrefixes)
{
    // This path ends with a separator, so names are appended to it directly, while m_Data needs a
    // slash between.
    const std::string exe = GetExecutableFolderUtf8();
    // The default location counts just when the path has no known prefix: "other:x" keeps its text
    // as part of the file name and takes the default kind. An absolute path skips the folder but
    // still reports the location's kind. Backslashes become slashes, a drive letter counts as
    // absolute, and "a/.." pairs are folded away.
    const struct
    {
        const char* m_Path;
        int32_t m_Default;
        std::string m_Expected;
        int32_t m_Kind;
    } cases[] = {
        {"program_data:Game/save.dat", 0, m_Data + "/Game/save.dat", FILE_LOCATION_DATA},
        {"data:x", 0, m_Data + "/x", FILE_LOCATION_DATA},
        {"cache:x", 0, exe + "x", FILE_LOCATION_CACHE},
        {"res:x", 0, exe + "x", FILE_LOCATION_DEFAULT},
        {"assets:sub\\x", 0, exe + "sub/x", FILE_LOCATION_DEFAULT},
        {"sdcard:x", 0, exe + "x", FILE_LOCATION_SDCARD},
        {"media:x", 0, exe + "x", FILE_LOCATION_MEDIA},
        {"cloud:x", 0, exe + "x", FILE_LOCATION_CLOUD},
        {"x", 2, m_Data + "/x", FILE_LOCATION_DATA},
        {"x", 0, exe + "x", FILE_LOCATION_DEFAULT},
        {"other:x", 1, exe + "other:x", FILE_LOCATION_CACHE},
        {"/abs/file", 2, "/abs/file", FILE_LOCATION_DATA},
        {"program_data:/abs/file", 0, "/abs/file", FILE_LOCATION_DATA},
        {"C:\\x/y", 0, "C:/x/y", FILE_LOCATION_DEFAULT},
        {"sub/../file", 0, exe + "file", FILE_LOCATION_DEFAULT},
        {"data:a/../b", 0, m_Data + "/b", FILE_LOCATION_DATA},
    };
    for (const auto& entry : cases)
    {
        std::string resolved;
        // -1 is not an expected kind in the table, so a call that leaves it unset fails the
        // comparison.
        int32_t kind = -1;
        EXPECT_TRUE(ResolveLocationPath(entry.m_Path, entry.m_Default, resolved, &kind)) << entry.m_Path;
        EXPECT_EQ(resolved, entry.m_Expected) << entry.m_Path;
        EXPECT_EQ(kind, entry.m_Kind) << entry.m_Path;
    }
}

// The player's folder is held between resolutions; a data or home variable changed since is still followed,
// the way a test or a launcher sets it.
TEST_F(FileStreamTest, PlayerPathsFollowTheDataFolderItsVariablesNameNow)
{
    // A home folder inside the scratch folder, so the fallback path can be predicted and doesn't
    // depend on who runs the test.
    const std::string home = m_Folder + "/home";
    ::Tovra::Test::CEnvironmentOverride homeVariable("HOME", home);
    const auto resolve = [](const char* path)
    {
        std::string resolved;
        EXPECT_TRUE(ResolveLocationPath(path, 0, resolved)) << path;
        return resolved;
    };
    EXPECT_EQ(resolve("program_data:Game/save.dat"), m_Data + "/Game/save.dat");
    {
        ::Tovra::Test::CEnvironmentOverride other("XDG_DATA_HOME", m_Folder + "/other");
        EXPECT_EQ(resolve("program_data:Game/save.dat"), m_Folder + "/other/Game/save.dat");
    }
    // The inner override ended with its block, so the first folder has to come back; a resolver
    // that kept the last folder it saw would still answer with "/other".
    EXPECT_EQ(resolve("data:x"), m_Data + "/x");
    {
        ::Tovra::Test::CEnvironmentOverride none("XDG_DATA_HOME", std::nullopt);
        // Without XDG_DATA_HOME the data folder falls back to .local/share under HOME, so a change
        // of HOME alone has to be followed too, as the next check shows.
        EXPECT_EQ(resolve("data:x"), home + "/.local/share/x");
        ::Tovra::Test::CEnvironmentOverride otherHome("HOME", m_Folder + "/elsewhere");
        EXPECT_EQ(resolve("data:x"), m_Folder + "/elsewhere/.local/share/x");
    }
    EXPECT_EQ(resolve("data:x"), m_Data + "/x");
}

TEST_F(FileStreamTest, RefusesPlayerPathThatClimbsOut)
{
    ::Tovra::Test::CLogCapture log;
    // What counts is where the path ends up, not whether it contains "..": in "a/../../escape" the
    // first step up cancels "a" and the second leaves the folder, while "data:a/../b" stays inside
    // and is accepted.
    for (const char* path : {"program_data:../escape", "data:a/../../escape", "cache:../x"})
    {
        // Starts with old text to show that a refusal empties the result. A caller that ignored
        // the return value would then hold no usable path rather than a stale one.
        std::string resolved = "old";
        EXPECT_FALSE(ResolveLocationPath(path, 0, resolved)) << path;
        EXPECT_TRUE(resolved.empty());
        EXPECT_EQ(FileStream::Open(path, FILE_MODE_WRITE), nullptr) << path;
    }
    std::string resolved;
    // The same rule holds when the location comes from the default argument instead of a prefix.
    EXPECT_FALSE(ResolveLocationPath("../x", FILE_LOCATION_DATA, resolved));
    EXPECT_TRUE(log.Contains("Refusing path that climbs out of its folder: program_data:../escape"));
    // The data folder lies directly in the scratch folder, so this is where "../escape" would have
    // landed had a write been let through.
    EXPECT_FALSE(fs::exists(m_Scratch.Path() / "escape"));
}

TEST_F(FileStreamTest, ProgramDataFilesLiveUnderTheDataFolder)
{
    ASSERT_TRUE(CreateDirectoryPath(m_Data + "/Game"));
    {
        std::shared_ptr<IStreamWriter> writer = StreamWriter::OpenFile("program_data:Game/save.dat");
        ASSERT_NE(writer, nullptr);
        EXPECT_STREQ(writer->GetStream()->GetName(), "program_data:Game/save.dat");
        // A string is written as a 4-byte length, low byte first, followed by its characters: 4 +
        // 5 = 9.
        EXPECT_EQ(writer->Write(std::string("hello")), 9u);
    }
    // Read after the block has dropped the writer and its stream, so buffered bytes have reached
    // the file.
    EXPECT_EQ(ReadBytes(m_Data + "/Game/save.dat"), (Bytes{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}));

    // "data:" and "program_data:" lead to the same folder, so the file is found under either
    // prefix.
    std::shared_ptr<IStreamReader> reader = StreamReader::OpenFile("data:Game/save.dat");
    ASSERT_NE(reader, nullptr);
    std::string text;
    EXPECT_EQ(reader->Read(text), 9u);
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(reader->AtEnd()); // a file stream must end too, or reading loops never finish
}

TEST_F(FileStreamTest, ReadByteReturnsFFAsAByte)
{
    const fs::path path = m_Scratch.Path() / "ff.bin";
    // 0xFF taken as a signed char would be -1, which is also the end-of-file result. The byte has
    // to come back as 255, and -1 has to wait until both bytes are read.
    WriteBytes(path, {0xFF, 0x00});
    for (int32_t buffering : {FILE_BUFFERED, FILE_UNBUFFERED})
    {
        std::shared_ptr<IStream> stream = FileStream::Open(path.string(), FILE_MODE_READ, 0, buffering);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->ReadByte(), 255);
        EXPECT_EQ(stream->ReadByte(), 0);
        EXPECT_EQ(stream->ReadByte(), -1);
    }
}

TEST_F(FileStreamTest, SeekTellSizeAndEndOnBothLayers)
{
    const fs::path path = m_Scratch.Path() / "ten.bin";
    // Each byte equals its own offset, so a value read tells where the read took place.
    WriteBytes(path, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (int32_t buffering : {FILE_BUFFERED, FILE_UNBUFFERED})
    {
        SCOPED_TRACE(buffering);
        std::shared_ptr<IStream> stream = FileStream::OpenRead(path.string(), 0, buffering);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetSize(), 10u);
        EXPECT_TRUE(stream->CanSeek());
        EXPECT_EQ(stream->GetData(), nullptr);
        // Four back from the end of 10 is 6. The read that follows asks for 8 bytes and gets the 4
        // that are left, which also sets the end state.
        EXPECT_TRUE(stream->Seek(-4, SEEK_ORIGIN_END));
        EXPECT_EQ(stream->Tell(), 6u);
        uint8_t buffer[8] = {};
        EXPECT_EQ(stream->Read(buffer, 8), 4u);
        EXPECT_EQ(buffer[0], 6);
        EXPECT_TRUE(stream->IsEof());
        EXPECT_EQ(stream->Read(buffer, 8), 0u);
        // Seeking has to work again after the end was reached: 2 from the start plus 3 from there
        // gives byte 5.
        EXPECT_TRUE(stream->Seek(2, SEEK_ORIGIN_BEGIN));
        EXPECT_TRUE(stream->Seek(3, SEEK_ORIGIN_CURRENT));
        EXPECT_EQ(stream->ReadByte(), 5);
        // An unknown origin is refused, and so is changing the size of a stream opened for
        // reading.
        EXPECT_FALSE(stream->Seek(0, 7));
        EXPECT_FALSE(stream->SetSize(2));
        stream->Close();
        // A closed stream can still be called and reads nothing.
        EXPECT_EQ(stream->Read(buffer, 1), 0u);
    }
}

// A seek to the start right after opening costs no system call, and every seek to the start after a read, a
// write or another seek still gets there, in every mode: the next read gives the first byte (a mode that
// does not read: the position is 0), and a write after it lands at the start (at the end when appending).
TEST_F(FileStreamTest, SeekToTheStartLandsThereFromEveryPlace)
{
    const fs::path path = m_Scratch.Path() / "start.bin";
    const struct
    {
        const char* m_Name;
        int32_t m_Mode;
        int32_t m_Buffering;
        // What happens before the seek: 'n' nothing, 'r' a read, 'w' a write, 's' a seek to byte 3.
        char m_Before;
        // The file's bytes at the end, after the closing write of a 9 in the modes that write.
        Bytes m_After;
    } cases[] = {
        {"read, fresh", FILE_MODE_READ, FILE_BUFFERED, 'n', {0, 1, 2, 3, 4}},
        {"read, after a read", FILE_MODE_READ, FILE_BUFFERED, 'r', {0, 1, 2, 3, 4}},
        {"read, after a seek", FILE_MODE_READ, FILE_BUFFERED, 's', {0, 1, 2, 3, 4}},
        {"read unbuffered, after a read", FILE_MODE_READ, FILE_UNBUFFERED, 'r', {0, 1, 2, 3, 4}},
        {"write, fresh", FILE_MODE_WRITE, FILE_BUFFERED, 'n', {9}},
        {"write, after a write", FILE_MODE_WRITE, FILE_BUFFERED, 'w', {9}},
        {"read-write, after a read", FILE_MODE_READ_WRITE, FILE_BUFFERED, 'r', {0, 1, 2, 3, 4, 9}},
        {"read-write, after a write", FILE_MODE_READ_WRITE, FILE_BUFFERED, 'w', {0, 1, 2, 3, 4, 8, 9}},
        {"append, fresh", FILE_MODE_APPEND, FILE_BUFFERED, 'n', {0, 1, 2, 3, 4, 9}},
        {"append, after a write", FILE_MODE_APPEND, FILE_BUFFERED, 'w', {0, 1, 2, 3, 4, 8, 9}},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.m_Name);
        // Written anew for each case, because the writing cases change it.
        WriteBytes(path, {0, 1, 2, 3, 4});
        {
            std::shared_ptr<IStream> stream = FileStream::Open(path.string(), entry.m_Mode, 0, entry.m_Buffering);
            ASSERT_NE(stream, nullptr);
            // The byte a 'w' case writes before the seek. In plain write mode the later 9 lands on
            // top of it and leaves {9}; in the buffered read-write and append modes both stay, as
            // 8, 9 behind the first five.
            uint8_t byte = 8;
            if (entry.m_Before == 'r')
                EXPECT_EQ(stream->Read(&byte, 1), 1u);
            else if (entry.m_Before == 'w')
                EXPECT_EQ(stream->Write(&byte, 1), 1u);
            else if (entry.m_Before == 's')
                EXPECT_TRUE(stream->Seek(3, SEEK_ORIGIN_BEGIN));
            EXPECT_TRUE(stream->Seek(0, SEEK_ORIGIN_BEGIN));
            // No position is asserted for appending, where writes go to the end whatever the seek
            // did.
            if (entry.m_Mode != FILE_MODE_APPEND)
                EXPECT_EQ(stream->Tell(), 0u);
            if (stream->CanRead())
                EXPECT_EQ(stream->ReadByte(), 0);
            if (stream->CanWrite())
            {
                // The read above moved the position to 1. In a mode that does both, the position
                // goes to the end before the switch to writing, so the 9 lands behind the existing
                // bytes.
                if (stream->CanRead())
                    EXPECT_TRUE(stream->Seek(0, SEEK_ORIGIN_END));
                const uint8_t last = 9;
                EXPECT_EQ(stream->Write(&last, 1), 1u);
            }
        }
        // The inner block has closed the stream by now, so buffered bytes are counted.
        EXPECT_EQ(ReadBytes(path), entry.m_After);
    }
}

// The temporary file of an atomic write is closed on exec from the moment it exists.
TEST_F(FileStreamTest, AtomicWriteTemporaryIsClosedOnExec)
{
    const std::string path = m_Folder + "/private.nilo";
    std::shared_ptr<AtomicFileStream> stream = AtomicFileStream::Open(path);
    ASSERT_NE(stream, nullptr);
    int found = 0;
    // On Linux this folder lists the process's own open descriptors as links to their files, which
    // lets the test find the temporary without asking the stream for it.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        // The error code form doesn't throw on an entry that can't be read; such entries are
        // skipped, as are descriptors of other files.
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (error || target.string().rfind(path + ".tmp.", 0) != 0)
            continue;
        ++found;
        const int descriptor = std::stoi(entry.path().filename().string());
        EXPECT_NE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
    }
    // Exactly one match is required. Without this the loop could find nothing and the test would
    // pass with no flag checked.
    EXPECT_EQ(found, 1);
}

// A read at an offset gives that offset's bytes, fewer at the end and none past it, and leaves the stream's
// own position and what it has buffered alone on both layers; bytes a buffered stream has written but not yet
// flushed are read back too. A memory stream reads there by seeking.
TEST_F(FileStreamTest, ReadAtLeavesThePositionAndTheBufferAlone)
{
    const fs::path path = m_Scratch.Path() / "thousands.bin";
    Bytes bytes(20000);
    // Adding i / 256 keeps the pattern from repeating every 256 bytes: offset 0 holds 0, but
    // offset 256 holds (1792 + 1) mod 256 = 1. A read from a wrong block would therefore show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    WriteBytes(path, bytes);
    for (int32_t buffering : {FILE_BUFFERED, FILE_UNBUFFERED})
    {
        SCOPED_TRACE(buffering);
        std::shared_ptr<IStream> stream = FileStream::OpenRead(path.string(), 0, buffering);
        ASSERT_NE(stream, nullptr);
        uint8_t head[10] = {};
        // Moves the position to 10 and gives the buffered layer something to hold before the reads
        // at other offsets begin.
        ASSERT_EQ(stream->Read(head, sizeof head), 10u);
        Bytes piece(3000);
        ASSERT_EQ(stream->ReadAt(15000, piece.data(), 3000), 3000u);
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin() + 15000));
        // Ten bytes are left from 19990, so a request for 3000 is cut to 10. At 20000, the exact
        // end, and at 25000 the answer is 0.
        EXPECT_EQ(stream->ReadAt(19990, piece.data(), 3000), 10u);
        EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + 10, bytes.begin() + 19990));
        EXPECT_EQ(stream->ReadAt(20000, piece.data(), 1), 0u);
        EXPECT_EQ(stream->ReadAt(25000, piece.data(), 1), 0u);
        EXPECT_EQ(stream->Tell(), 10u);
        uint8_t next[10] = {};
        // The ordinary reading goes on at byte 10 as if the reads between had not happened.
        // Checking the content as well as Tell would also catch a replaced buffer.
        ASSERT_EQ(stream->Read(next, sizeof next), 10u);
        EXPECT_TRUE(std::equal(next, next + 10, bytes.begin() + 10));
        stream->Close();
        EXPECT_EQ(stream->ReadAt(0, piece.data(), 1), 0u);
    }

    const std::string written = m_Folder + "/written.bin";
    WriteBytes(written, {1, 2, 3, 4});
    // A buffered read-write stream adds its writes at the end, so the three new bytes follow the
    // four already there.
    std::shared_ptr<IStream> appending = FileStream::Open(written, FILE_MODE_READ_WRITE, 0, FILE_BUFFERED);
    ASSERT_NE(appending, nullptr);
    const uint8_t added[3] = {7, 8, 9};
    ASSERT_EQ(appending->Write(added, 3), 3u);
    uint8_t back[7] = {};
    // The three bytes have not been flushed by the test, so ReadAt has to take them into account
    // itself to return all seven.
    ASSERT_EQ(appending->ReadAt(0, back, 7), 7u);
    EXPECT_EQ(Bytes(back, back + 7), (Bytes{1, 2, 3, 4, 7, 8, 9}));

    const std::string text = "0123456789";
    std::shared_ptr<IStream> memory = MemoryStream::CreateFromData(text.data(), 10, false, true, "memory");
    char four[4] = {};
    // The last four of ten characters start at offset 6, so this read ends exactly at the end of
    // the block.
    ASSERT_EQ(memory->ReadAt(6, four, 4), 4u);
    EXPECT_EQ(std::string(four, 4), "6789");
}

// The size is the file's as it is now, bytes written but still buffered included, and asking it moves neither
// the position nor what a reading stream has buffered, on both layers.
TEST_F(FileStreamTest, SizeCountsWrittenBytesAndMovesNothing)
{
    for (int32_t buffering : {FILE_BUFFERED, FILE_UNBUFFERED})
    {
        SCOPED_TRACE(buffering);
        const std::string path = m_Folder + "/size" + std::to_string(buffering) + ".bin";
        std::shared_ptr<IStream> writing = FileStream::Open(path, FILE_MODE_WRITE, 0, buffering);
        ASSERT_NE(writing, nullptr);
        const uint8_t five[5] = {1, 2, 3, 4, 5};
        ASSERT_EQ(writing->Write(five, 5), 5u);
        // Asked straight after the write, with no flush or close in the test: the size on disk
        // alone could still be 0 on the buffered layer.
        EXPECT_EQ(writing->GetSize(), 5u);
        EXPECT_EQ(writing->Tell(), 5u);
        ASSERT_EQ(writing->Write(five, 2), 2u);
        EXPECT_EQ(writing->GetSize(), 7u);
        writing->Close();
        EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3, 4, 5, 1, 2}));

        std::shared_ptr<IStream> reading = FileStream::OpenRead(path, 0, buffering);
        ASSERT_NE(reading, nullptr);
        // One byte is read first, so the buffered layer may already hold the rest of the old file
        // when the size is asked.
        EXPECT_EQ(reading->ReadByte(), 1);
        EXPECT_EQ(reading->GetSize(), 7u);
        EXPECT_EQ(reading->Tell(), 1u);
        EXPECT_EQ(reading->ReadByte(), 2);
        // The temporary stream is destroyed at the end of this statement, so the three bytes are
        // in the file before the next size check.
        std::ofstream(path, std::ios::binary | std::ios::app).write("\x09\x09\x09", 3);
        EXPECT_EQ(reading->GetSize(), 10u) << "grown by another writer";
        EXPECT_EQ(reading->Tell(), 2u);
        uint8_t rest[8] = {};
        // Two of ten bytes are consumed, so eight remain: five old ones and the three added since.
        // A layer that took the old end as final would stop after five.
        EXPECT_EQ(reading->Read(rest, sizeof rest), 8u);
        EXPECT_EQ(Bytes(rest, rest + 8), (Bytes{3, 4, 5, 1, 2, 9, 9, 9}));
        reading->Close();
        EXPECT_EQ(reading->GetSize(), 0u);
    }
}

TEST_F(FileStreamTest, ModesDecideReadingWritingAndCreation)
{
    const struct
    {
        int32_t m_Mode;
        bool m_CanRead;
        bool m_CanWrite;
    } cases[] = {{FILE_MODE_READ, true, false},
                 {FILE_MODE_WRITE, false, true},
                 {FILE_MODE_READ_WRITE, true, true},
                 {FILE_MODE_APPEND, false, true}};
    const std::string path = (m_Scratch.Path() / "modes.bin").string();
    // The file has to exist for the first case, which reads. The write case after it empties the
    // file, which the remaining modes don't mind.
    WriteBytes(path, {1});
    for (const auto& entry : cases)
    {
        std::shared_ptr<IStream> stream = FileStream::Open(path, entry.m_Mode);
        ASSERT_NE(stream, nullptr) << entry.m_Mode;
        EXPECT_EQ(stream->CanRead(), entry.m_CanRead) << entry.m_Mode;
        EXPECT_EQ(stream->CanWrite(), entry.m_CanWrite) << entry.m_Mode;
    }

    EXPECT_EQ(FileStream::OpenRead(m_Folder + "/missing.bin"), nullptr);
    // Appending to a missing file differs by layer: unbuffered it fails, buffered it creates the
    // file. The unbuffered check comes first and uses a different name, so neither result affects
    // the other.
    EXPECT_EQ(FileStream::Open(m_Folder + "/missing.bin", FILE_MODE_APPEND, 0, FILE_UNBUFFERED), nullptr);
    EXPECT_NE(FileStream::Open(m_Folder + "/created.bin", FILE_MODE_APPEND, 0, FILE_BUFFERED), nullptr);
    EXPECT_TRUE(fs::exists(m_Folder + "/created.bin"));
    EXPECT_EQ(FileStream::Open("", FILE_MODE_READ), nullptr);

    ::Tovra::Test::CLogCapture log;
    // A mode outside the four known ones gives null and a log line instead of falling back to one
    // of them.
    EXPECT_EQ(FileStream::Open(path, 4), nullptr);
    EXPECT_TRUE(log.Contains("Unknown file open mode."));
}

TEST_F(FileStreamTest, ReadWriteModeOverwritesUnbufferedAndAppendsBuffered)
{
    const std::string unbuffered = m_Folder + "/unbuffered.bin";
    const std::string buffered = m_Folder + "/buffered.bin";
    WriteBytes(unbuffered, {1, 2, 3, 4});
    WriteBytes(buffered, {1, 2, 3, 4});
    const uint8_t nine = 9;
    // After reading one byte the position is 1. Unbuffered, the 9 replaces the second byte and
    // gives {1, 9, 3, 4}; buffered, it goes to the end and gives {1, 2, 3, 4, 9}. Code that
    // changes a file in place therefore has to choose its layer deliberately.
    for (const auto& [path, buffering] :
         {std::pair{unbuffered, int32_t(FILE_UNBUFFERED)}, std::pair{buffered, int32_t(FILE_BUFFERED)}})
    {
        std::shared_ptr<IStream> stream = FileStream::Open(path, FILE_MODE_READ_WRITE, 0, buffering);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->Tell(), 0u);
        EXPECT_EQ(stream->ReadByte(), 1);
        EXPECT_EQ(stream->Write(&nine, 1), 1u);
    }
    EXPECT_EQ(ReadBytes(unbuffered), (Bytes{1, 9, 3, 4}));
    EXPECT_EQ(ReadBytes(buffered), (Bytes{1, 2, 3, 4, 9}));
}

// Anything but a regular file is refused at once in every mode and on both layers: a FIFO without a writer
// would otherwise block the open for ever, a device or a folder is no file of ours. Nothing is created.
TEST_F(FileStreamTest, OpensOnlyRegularFilesAndNeverBlocks)
{
    const fs::path fifo = m_Scratch.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = m_Scratch.Path() / "folder";
    fs::create_directory(folder);
    // Covers a pipe, a folder and two character devices. /dev/zero would also give an endless
    // supply of bytes to anything that read it to the end.
    for (const fs::path& path : {fifo, folder, fs::path("/dev/null"), fs::path("/dev/zero")})
    {
        for (const int32_t buffering : {FILE_BUFFERED, FILE_UNBUFFERED})
        {
            for (const int32_t mode : {FILE_MODE_READ, FILE_MODE_WRITE, FILE_MODE_READ_WRITE, FILE_MODE_APPEND})
            {
                SCOPED_TRACE(path.string() + " mode " + std::to_string(mode) + " buffering " +
                             std::to_string(buffering));
                ::Tovra::Test::CCapturedLog log;
                EXPECT_EQ(FileStream::Open(path.string(), mode, 0, buffering), nullptr);
                // The message is required for each case except a folder opened for writing, where
                // the refusal may come with a different one. The null result is required there as
                // well.
                EXPECT_TRUE(log.Has("Refusing to open " + path.string() + ": not a regular file.") ||
                            (fs::is_directory(path) && mode != FILE_MODE_READ));
            }
        }
    }
    // The refused opens must leave the pipe a pipe and put nothing into the folder.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(CanOpenFile(fifo.string()));
}

TEST_F(FileStreamTest, WriteByteReturnsTheValueForFiles)
{
    const std::string path = m_Folder + "/byte.bin";
    for (int32_t buffering : {FILE_BUFFERED, FILE_UNBUFFERED})
    {
        std::shared_ptr<IStream> stream = FileStream::OpenWrite(path, 0, buffering);
        ASSERT_NE(stream, nullptr);
        // 0xC8 is above 127, so a value passed back through a signed char would come out negative.
        EXPECT_EQ(stream->WriteByte(0xC8), 0xC8);
    }
    // One byte although both layers wrote to the same path: opening for writing empties the file
    // each time.
    EXPECT_EQ(ReadBytes(path), (Bytes{0xC8}));
}

TEST_F(FileStreamTest, CanOpenFileOnlyForReadableFiles)
{
    WriteBytes(m_Folder + "/present.txt", {'x'});
    EXPECT_TRUE(CanOpenFile(m_Folder + "/present.txt"));
    EXPECT_FALSE(CanOpenFile(m_Folder + "/absent.txt"));
    ASSERT_TRUE(CreateDirectoryPath(m_Data));
    WriteBytes(m_Data + "/profile.dat", {'p'});
    EXPECT_TRUE(CanOpenFile("program_data:profile.dat"));
    // A bare name with the data folder as default reaches the same file as the prefixed name
    // above.
    EXPECT_TRUE(CanOpenFile("profile.dat", FILE_LOCATION_DATA));
}

TEST_F(FileStreamTest, AtomicWriteReplacesTheFileOnlyOnCommit)
{
    const std::string path = m_Folder + "/profile.nilo";
    WriteBytes(path, {'o', 'l', 'd'});

    {
        std::shared_ptr<AtomicFileStream> stream = AtomicFileStream::Open(path);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->Write("new!", 4), 4u);
        // The new bytes are in the temporary file at this point, so anyone reading the target
        // still sees the complete old content.
        EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'})); // untouched while writing
    }                                                       // dropped without Commit
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    // The listing shows that the dropped stream also took its temporary file with it.
    EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"profile.nilo"});

    std::shared_ptr<AtomicFileStream> stream = AtomicFileStream::Open(path);
    ASSERT_NE(stream, nullptr);
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream); // closes the stream when it goes
    EXPECT_EQ(writer->WriteText("new!"), 4u);
    // Dropping the writer closes the stream, and Commit still has to succeed afterwards. The test
    // keeps its own pointer to the stream for that call.
    writer.reset();
    EXPECT_TRUE(stream->Commit());
    EXPECT_EQ(ReadBytes(path), (Bytes{'n', 'e', 'w', '!'}));
    EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"profile.nilo"});
    // A stream commits once: a second Commit reports failure, and later writes take no bytes.
    EXPECT_FALSE(stream->Commit());
    EXPECT_EQ(stream->Write("x", 1), 0u);
}

// The data must be on disk before the new name points at it, and the name on disk before success is
// reported; a writer that renames more files in the folder syncs it itself, once, after the last one.
TEST_F(FileStreamTest, AtomicCommitSyncsTheDataBeforeTheRenameAndTheFolderAfterIt)
{
    const struct
    {
        // When set, Commit leaves out the folder sync, and whoever asked for that has to call
        // SyncFolder after the last rename.
        bool m_Deferred;
        std::vector<std::string> m_Expected;
    } cases[] = {
        {false,
         {"sync-file save.nlo.tmp", "rename save.nlo.tmp -> save.nlo", "sync-folder " + m_Folder}},
        {true, {"sync-file save.nlo.tmp", "rename save.nlo.tmp -> save.nlo"}},
    };
    for (const auto& row : cases)
    {
        const std::string path = m_Folder + "/save.nlo";
        ::Tovra::Test::CDiskEventRecorder recorder;
        std::shared_ptr<AtomicFileStream> stream = AtomicFileStream::Open(path);
        ASSERT_NE(stream, nullptr);
        if (row.m_Deferred)
            stream->DeferFolderSync();
        // Different bytes each time: a target that already holds them is left alone.
        EXPECT_EQ(stream->Write(row.m_Deferred ? "two" : "one", 3), 3u);
        EXPECT_TRUE(stream->Commit());
        // The temporary's random ending is cut off before comparing, since it differs from run to
        // run. The order of the events is part of the check.
        EXPECT_EQ(recorder.EventsWithoutUniqueSuffixes(), row.m_Expected) << "deferred " << row.m_Deferred;
    }
    ::Tovra::Test::CDiskEventRecorder recorder;
    EXPECT_TRUE(SyncFolder(m_Folder));
    EXPECT_FALSE(SyncFolder(m_Folder + "/save.nlo")) << "a file is not a folder";
    EXPECT_FALSE(SyncFolder(m_Folder + "/missing"));
    // The two failed calls leave no event, so just the successful sync is recorded.
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"sync-folder " + m_Folder});
}

TEST_F(FileStreamTest, AtomicWriteOfUnchangedBytesLeavesTheFileAsItIs)
{
    const std::string path = m_Folder + "/settings.nilo";
    // A file put in place by a rename brings its own inode number, so an equal number means the
    // old file is still there. Returns 0 if the file can't be examined.
    const auto inode = [&path]()
    {
        struct stat status{};
        return ::stat(path.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
    };
    ASSERT_TRUE(WriteFileAtomically(path, "same", 4));
    const ino_t first = inode();
    // The same bytes again: the file is not replaced, and no temporary is left.
    EXPECT_TRUE(WriteFileAtomically(path, "same", 4));
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"settings.nilo"});
    // Other bytes of the same length, and a longer text that starts the same, replace it.
    for (const std::string text : {"sane", "same!"})
    {
        EXPECT_TRUE(WriteFileAtomically(path, text.data(), static_cast<uint32_t>(text.size())));
        EXPECT_EQ(ReadBytes(path), Bytes(text.begin(), text.end())) << text;
        EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"settings.nilo"}) << text;
    }
    // A link to a file holding the bytes is replaced by the file, as before.
    const std::string real = m_Scratch.Path().string() + "/real.nilo";
    WriteBytes(real, {'s', 'a', 'm', 'e', '!'});
    fs::remove(path);
    fs::create_symlink(real, path);
    // The bytes match what the link leads to, yet the write still goes ahead: the rename replaces
    // the link itself, and the path becomes a regular file.
    EXPECT_TRUE(WriteFileAtomically(path, "same!", 5));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(path), (Bytes{'s', 'a', 'm', 'e', '!'}));
}

TEST_F(FileStreamTest, AtomicWriteKeepsTheOldFileWhenTheDiskFillsUp)
{
    const std::string path = m_Folder + "/save.dat";
    WriteBytes(path, {'o', 'l', 'd'});

    // A file-size limit makes writes fail the way a full disk does.
    const Bytes big(64 * 1024, 0x5A);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write call fails with an error instead, and the writer can handle it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit and keeps the hard one, so an ordinary process may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so the limit and the signal handler are restored even
    // when the write doesn't behave as expected.
    const bool written = WriteFileAtomically(path, big.data(), static_cast<uint32_t>(big.size()));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    // The half-written temporary has to be gone too, or a full disk would keep the space it takes.
    EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"save.dat"});
}

TEST_F(FileStreamTest, AtomicWriteFailsWhenTheRenameFails)
{
    ::Tovra::Test::CLogCapture log;
    const fs::path target = m_Scratch.Path() / "occupied";
    // A file can't be renamed over a folder that isn't empty, so the failure comes at the last
    // step, after the data has been written.
    fs::create_directories(target / "inside");
    const uint8_t byte = 1;
    EXPECT_FALSE(WriteFileAtomically(target.string(), &byte, 1));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"occupied"});
    // The temporary lies beside the target, so a missing folder is noticed on opening, before any
    // data is written.
    EXPECT_EQ(AtomicFileStream::Open(m_Folder + "/no/such/folder/file"), nullptr);
}

TEST_F(FileStreamTest, AtomicWriteCreatesANewFileWithOrdinaryPermissions)
{
    const std::string path = m_Folder + "/fresh.dat";
    EXPECT_TRUE(WriteFileAtomically(path, "abc", 3));
    EXPECT_EQ(ReadBytes(path), (Bytes{'a', 'b', 'c'}));
    const fs::perms perms = fs::status(path).permissions();
    // A temporary readable by its owner alone would hand those permissions to the target through
    // the rename. The group's read bit shows that the finished file has wider ones.
    EXPECT_NE(perms & fs::perms::group_read, fs::perms::none);
    // A null pointer is accepted with a length of 0 and replaces the content with nothing.
    EXPECT_TRUE(WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(fs::file_size(path), 0u);
}
// A killed run leaves the atomic writer's temporary files; the next start clears exactly those from the
// folder: regular files of the writer's name pattern, never a link (nor what it points to), a folder, or a
// file that only looks similar.
TEST_F(FileStreamTest, StaleAtomicTemporariesAreRemovedAndNothingElse)
{
    const fs::path folder = m_Scratch.Path() / "profile";
    const fs::path outside = m_Scratch.Path() / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    // These match the pattern: a name, then ".tmp.", then exactly six letters or digits.
    const std::vector<std::string> stale = {"Profile_01_bak.prf.tmp.Ab12Cd", "Save_01_new.nlo.tmp.XyZ789",
                                            "GlobalProfile.prf.tmp.000000"};
    // Each of these misses the pattern in one way or lacks it altogether: five or seven characters
    // at the end, no name before ".tmp.", a dash among the six, an underscore in place of the dot,
    // or no ending.
    const std::vector<std::string> kept = {"Save_01.nlo",          "Profile_01.prf",     "a.tmp.12345",
                                           "notes.tmp.abcdefg",   ".tmp.abcdef",        "a.tmp.ab-def",
                                           "a.tmp_abcdef",        "Save_01.nlo.tmp"};
    for (const std::string& name : stale)
        WriteBytes(folder / name, {1});
    for (const std::string& name : kept)
        WriteBytes(folder / name, {2});
    WriteBytes(outside / "target.tmp.abcdef", {3});
    // Both the link's name and its target's name match, so a cleaner that went by names alone
    // would remove the link, and one that followed it would treat the target as a stale file.
    fs::create_symlink(outside / "target.tmp.abcdef", folder / "link.tmp.abcdef");
    fs::create_directories(folder / "dir.tmp.abcdef");
    // The file inside the folder matches as well, which shows that the cleaning doesn't go down
    // into subfolders.
    WriteBytes(folder / "dir.tmp.abcdef" / "inner.tmp.abcdef", {4});

    // The result is the number of files removed, here 3. Links and folders passed over don't
    // count.
    EXPECT_EQ(RemoveStaleAtomicTemporaries(folder.string()), static_cast<int32_t>(stale.size()));
    std::vector<std::string> expected = kept;
    expected.push_back("link.tmp.abcdef");
    expected.push_back("dir.tmp.abcdef");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(folder), expected);
    EXPECT_EQ(ReadBytes(outside / "target.tmp.abcdef"), Bytes{3});
    EXPECT_EQ(ReadBytes(folder / "dir.tmp.abcdef" / "inner.tmp.abcdef"), Bytes{4});

    // A folder reached through a link is left alone, as is one that is not there.
    WriteBytes(outside / "other.tmp.abcdef", {5});
    fs::create_directory_symlink(outside, m_Scratch.Path() / "linked");
    // The folder behind the link does hold two matching files, so a result of 0 shows that the
    // link wasn't followed.
    EXPECT_EQ(RemoveStaleAtomicTemporaries((m_Scratch.Path() / "linked").string()), 0);
    EXPECT_TRUE(fs::exists(outside / "other.tmp.abcdef"));
    EXPECT_EQ(RemoveStaleAtomicTemporaries((m_Scratch.Path() / "missing").string()), 0);
}
} // namespace
} // namespace Tovra
