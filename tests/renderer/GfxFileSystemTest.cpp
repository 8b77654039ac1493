/*
 * Checks how files of the engine become streams for the renderer: opened through the file system
 * object, quietly through its registered instance, or by name in a stream's constructor. A stream
 * either holds a copy of the file in memory or reads in place, and GetData tells which, as it is
 * null for the latter. The fixture registers a file system over files held in memory. The instance
 * is shared by the whole process but not kept alive by its registration, so it ends with the
 * fixture, and tests without the fixture find none.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Source/IO/BaseStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
TEST(GfxFileSystemTest, WithoutARegisteredFileSystemNothingOpens)
{
    // Never passed to SetInstance, and built without a function that would supply the engine's
    // files.
    CGfxFileSystem unregistered;
    EXPECT_EQ(CGfxFileSystem::GetInstance(), nullptr);
    // With no engine file system to ask, Exists answers true although Open then fails, so callers
    // still have to check what Open returns.
    EXPECT_TRUE(unregistered.Exists("anything.png"));
    CLogRecorder log;
    EXPECT_EQ(unregistered.Open("anything.png", false), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Error opening stream anything.png"));
    // A constructor cannot return null, so a failed open by name shows only in IsValid.
    EXPECT_FALSE(CGfxStream("anything.png", true).IsValid());
}

class GfxFileSystemOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        files = std::make_shared<CMemoryFileSystem>();
        files->Add("data.bin", {1, 2, 3, 4, 5});
        files->Add("empty.bin", {});
        // The function holds the files weakly: it does not prolong their life, and gives null once
        // the fixture has let them go.
        std::weak_ptr<CMemoryFileSystem> weak = files;
        fileSystem = std::make_shared<CGfxFileSystem>([weak]() -> std::shared_ptr<IFileSystem>
                                                      { return weak.lock(); });
        // Has to come after the file system is built, and leaves the fixture as its owner.
        CGfxFileSystem::SetInstance(fileSystem);
    }

    std::shared_ptr<CMemoryFileSystem> files;
    // The owner that keeps the instance registered; resetting it takes the instance away.
    std::shared_ptr<CGfxFileSystem> fileSystem;
};

TEST_F(GfxFileSystemOpenTest, MemoryCopyGivesTheFilesBytes)
{
    std::shared_ptr<CGfxStream> inMemory = fileSystem->Open("data.bin", true);
    ASSERT_NE(inMemory, nullptr);
    ASSERT_NE(inMemory->GetData(), nullptr);
    EXPECT_EQ(inMemory->GetData()[0], 1);
    EXPECT_EQ(inMemory->GetSize(), 5u);
    uint8_t bytes[3] = {};
    // From offset 2 the remaining bytes are 3, 4 and 5, so the read ends exactly at the file's
    // size.
    EXPECT_TRUE(inMemory->Seek(2));
    EXPECT_EQ(inMemory->Read(bytes, 3), 3u);
    EXPECT_EQ(bytes[2], 5);
    EXPECT_EQ(inMemory->Tell(), 5u);

    std::shared_ptr<CGfxStream> inPlace = fileSystem->Open("data.bin", false);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(inPlace->GetData(), nullptr);
    EXPECT_EQ(inPlace->Read(bytes, 3), 3u);
    // The buffer held 3 here from the read above, so a 1 shows that the stream in place has its
    // own position and starts at the beginning.
    EXPECT_EQ(bytes[0], 1);
}

// A copy of several read chunks, into room reserved for the whole file, holds the file's bytes and no more.
TEST_F(GfxFileSystemOpenTest, MemoryCopyOfALargeFileHasItsSizeAndEveryByte)
{
    // 10007 is prime, so chunks of any size between one byte and the whole file leave a shorter
    // last one.
    std::vector<uint8_t> large(10007);
    // The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256
    // is 1. A chunk that is copied twice or put in the wrong place therefore shows.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7 + i / 256);
    files->Add("large.bin", large);
    std::shared_ptr<CGfxStream> stream = fileSystem->Open("large.bin", true);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(stream->GetData(), nullptr);
    ASSERT_EQ(stream->GetSize(), large.size());
    EXPECT_TRUE(std::equal(large.begin(), large.end(), stream->GetData()));
    // Filling the copy must not leave the position at its end.
    EXPECT_EQ(stream->Tell(), 0u);
}

// A source that hands out its bytes a few at a time and says it holds more than it does.
class CTrickleStream final : public BaseStream
{
public:
    explicit CTrickleStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    // Null, so the bytes can be had only through Read.
    uint8_t* GetData() override { return nullptr; }
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t count) override
    {
        // The smallest of what was asked, three, and what is left: eight bytes come as 3, 3, 2 and
        // then 0, which marks the end.
        const uint32_t copied = static_cast<uint32_t>(std::min<size_t>({count, 3, m_Bytes.size() - m_Position}));
        std::memcpy(buffer, m_Bytes.data() + m_Position, copied);
        m_Position += copied;
        return copied;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    bool Seek(int32_t offset, int32_t origin) override
    {
        // Only offsets from the beginning are taken; one equal to the size is allowed and puts the
        // stream at its end.
        if (origin != SEEK_ORIGIN_BEGIN || offset < 0 || static_cast<size_t>(offset) > m_Bytes.size())
            return false;
        m_Position = static_cast<size_t>(offset);
        return true;
    }
    uint32_t Tell() override { return static_cast<uint32_t>(m_Position); }
    bool CanRead() override { return m_Position < m_Bytes.size(); }
    bool CanWrite() override { return false; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t) override { return false; }
    // Ten more than there are: for eight bytes it reports 18.
    uint32_t GetSize() override { return static_cast<uint32_t>(m_Bytes.size()) + 10; }
    const char* GetName() override { return "trickle"; }

    std::vector<uint8_t> m_Bytes;
    // Never beyond the size of m_Bytes, which keeps the subtraction in Read from wrapping.
    size_t m_Position = 0;
};

// The copy reads on through short reads and holds what the source had when it ended before its size.
TEST(GfxStreamTest, MemoryCopyOfAShortSourceHoldsWhatItHad)
{
    const std::vector<uint8_t> bytes = {9, 8, 7, 6, 5, 4, 3, 2};
    CGfxStream stream(StreamReader::Create(std::make_shared<CTrickleStream>(bytes)), true);
    ASSERT_NE(stream.GetData(), nullptr);
    // Eight and not the reported 18: the size comes from what was read, so no unfilled bytes pass
    // as content.
    ASSERT_EQ(stream.GetSize(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), stream.GetData()));
    EXPECT_EQ(stream.Tell(), 0u);
}

// An empty file opens, but has no data pointer even when a memory copy was asked for. A null
// GetData is therefore no sign of failure.
TEST_F(GfxFileSystemOpenTest, EmptyFileIsReadInPlace)
{
    std::shared_ptr<CGfxStream> stream = fileSystem->Open("empty.bin", true);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetData(), nullptr);
    EXPECT_EQ(stream->GetSize(), 0u);
}

TEST_F(GfxFileSystemOpenTest, ExistsAsksTheEngineFileSystem)
{
    EXPECT_TRUE(fileSystem->Exists("data.bin"));
    EXPECT_FALSE(fileSystem->Exists("missing.bin"));
    CLogRecorder log;
    EXPECT_EQ(fileSystem->Open("missing.bin", false), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Error opening stream missing.bin"));
}

// The ways in agree on what opens and what it reads; only the quiet one asks without the missing-file line
// and adds none of its own.
TEST_F(GfxFileSystemOpenTest, EveryWayInOpensTheSameFilesAndOnlyTheQuietOneSaysNothing)
{
    for (const bool there : {true, false})
    {
        const std::string name = there ? "data.bin" : "missing.bin";
        SCOPED_TRACE(name);
        CLogRecorder log;
        const std::shared_ptr<CGfxStream> quiet = CGfxFileSystem::InstanceOpenQuietly(name, true);
        EXPECT_EQ(files->quietOpenCount, 1);
        // Checked before the other two ways run, as those write a line for the missing file.
        EXPECT_TRUE(log.Messages().empty());
        const std::shared_ptr<CGfxStream> loud = fileSystem->Open(name, true);
        CGfxStream direct(name, true);
        // Still 1, so neither of the other ways went through the quiet open.
        EXPECT_EQ(files->quietOpenCount, 1);
        EXPECT_EQ(log.Has("Renderer: Error opening stream " + name), !there);
        EXPECT_EQ(quiet != nullptr, there);
        EXPECT_EQ(loud != nullptr, there);
        EXPECT_EQ(direct.IsValid(), there);
        if (there)
        {
            // Only for the file that exists: for the missing one the first two pointers are null.
            for (CGfxStream* stream : {quiet.get(), loud.get(), &direct})
                EXPECT_EQ(std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize()),
                          (std::vector<uint8_t>{1, 2, 3, 4, 5}));
        }
        // The files outlive this turn of the loop, so the count has to start again from zero for
        // the next name.
        files->quietOpenCount = 0;
    }
}

TEST_F(GfxFileSystemOpenTest, DestroyedFileSystemIsNoLongerTheInstance)
{
    EXPECT_EQ(CGfxFileSystem::GetInstance(), fileSystem);
    EXPECT_TRUE(CGfxStream("data.bin", false).IsValid());
    // Drops the last owner. Opening by name then fails although the file itself is still in the
    // memory file system.
    fileSystem.reset();
    EXPECT_EQ(CGfxFileSystem::GetInstance(), nullptr);
    EXPECT_FALSE(CGfxStream("data.bin", false).IsValid());
}

TEST(GfxStreamTest, WrapsCallerBytes)
{
    const uint8_t bytes[4] = {9, 8, 7, 6};
    CGfxStream stream(bytes, 4);
    ASSERT_TRUE(stream.IsValid());
    // The same address, not a copy, so the caller's bytes have to outlive the stream.
    EXPECT_EQ(stream.GetData(), bytes);
    EXPECT_EQ(stream.GetSize(), 4u);
}
} // namespace
} // namespace Tovra::Test
