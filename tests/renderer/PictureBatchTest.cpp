// The picture batch: what is queued while it is open is decoded at the outermost close, several pictures at
// once and not only on the closing thread, and each is handed back once, in the order queued, on the
// closing thread; a picture that does not decode comes back too, without pixels, and holds up nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "newrenderer/Source/LowLevel/PictureBatch.h"
#include "platform/Source/Threads/ParallelParts.h"
#include "tests/support/PngBytes.h"

namespace Tovra::Test
{
namespace
{
SQueuedPicture Picture(const std::string& name)
{
    SQueuedPicture picture;
    picture.m_Name = name;
    return picture;
}

// Four processors whatever this machine has, so that the parallel parts have helpers to run on.
class CPictureBatchTest : public ::testing::Test
{
protected:
    void SetUp() override { SetParallelProcessorCount(4); }
    void TearDown() override { SetParallelProcessorCount(0); }
};
} // namespace

TEST_F(CPictureBatchTest, QueuedPicturesAreDecodedTogetherOffTheClosingThreadAndHandedBackInOrder)
{
    // Each decoder waits (a bounded time, so that a serial batch fails rather than hangs) until a second one
    // is inside: only pictures decoded at the same time get past at once.
    std::mutex lock;
    std::condition_variable changed;
    int inside = 0;
    int mostInside = 0;
    std::set<std::thread::id> decoders;
    cPictureBatch batch(
        [&](SQueuedPicture& picture)
        {
            std::unique_lock<std::mutex> guard(lock);
            decoders.insert(std::this_thread::get_id());
            ++inside;
            mostInside = std::max(mostInside, inside);
            changed.notify_all();
            changed.wait_for(guard, std::chrono::seconds(5), [&] { return mostInside >= 2; });
            --inside;
            picture.m_Image.width = static_cast<uint32_t>(picture.m_Name.size());
            return true;
        });
    batch.Open();
    const std::vector<std::string> names = {"a", "bb", "ccc", "dddd"};
    for (const std::string& name : names)
        batch.Queue(Picture(name));
    EXPECT_EQ(batch.GetQueuedCount(), names.size());
    EXPECT_TRUE(decoders.empty()) << "nothing is decoded while the batch is open";

    std::vector<std::string> received;
    std::set<std::thread::id> receivers;
    EXPECT_EQ(batch.Close(
                  [&](SQueuedPicture& picture)
                  {
                      received.push_back(picture.m_Name);
                      receivers.insert(std::this_thread::get_id());
                      EXPECT_TRUE(picture.m_Decoded) << picture.m_Name;
                      EXPECT_EQ(picture.m_Image.width, picture.m_Name.size());
                  }),
              names.size());
    EXPECT_GE(mostInside, 2) << "the pictures were decoded one after another";
    EXPECT_TRUE(decoders.size() > 1 || !decoders.count(std::this_thread::get_id()))
        << "every picture was decoded on the closing thread";
    EXPECT_EQ(received, names);
    EXPECT_EQ(receivers, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(batch.GetQueuedCount(), 0u);
    EXPECT_FALSE(batch.IsOpen());
}

TEST_F(CPictureBatchTest, OnlyTheOutermostCloseDecodesAndAFailureIsHandedBackWithTheRest)
{
    std::atomic<int> decoded{0};
    cPictureBatch batch(
        [&](SQueuedPicture& picture)
        {
            ++decoded;
            return picture.m_Name != "broken";
        });
    std::vector<std::pair<std::string, bool>> received;
    const auto receive = [&](SQueuedPicture& picture) { received.emplace_back(picture.m_Name, picture.m_Decoded); };

    EXPECT_EQ(batch.Close(receive), 0u) << "a close without an opening";
    batch.Open();
    batch.Queue(Picture("first"));
    batch.Open();
    batch.Queue(Picture("broken"));
    EXPECT_EQ(batch.Close(receive), 0u);
    EXPECT_TRUE(batch.IsOpen());
    EXPECT_EQ(decoded.load(), 0) << "an inner close decodes nothing";
    batch.Queue(Picture("last"));
    EXPECT_EQ(batch.Close(receive), 3u);
    EXPECT_EQ(decoded.load(), 3);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"first", true}, {"broken", false}, {"last", true}};
    EXPECT_EQ(received, expected);

    // A receiver that reads more opens a new batch of its own: nothing of the closed one is handed twice.
    received.clear();
    batch.Open();
    batch.Queue(Picture("again"));
    EXPECT_EQ(batch.Close(
                  [&](SQueuedPicture& picture)
                  {
                      received.emplace_back(picture.m_Name, picture.m_Decoded);
                      batch.Open();
                      batch.Queue(Picture("later"));
                  }),
              1u);
    EXPECT_EQ(batch.GetQueuedCount(), 1u);
    EXPECT_EQ(batch.Close(receive), 1u);
    const std::vector<std::pair<std::string, bool>> twice = {{"again", true}, {"later", true}};
    EXPECT_EQ(received, twice);
}

TEST_F(CPictureBatchTest, PicturesReadAheadAreHandedOverOnlyWhenAskedForEachOnce)
{
    // The first picture's decoding waits until the test lets it go: the close must not wait for it.
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    std::atomic<int> decoded{0};
    cPictureBatch batch(
        [&](SQueuedPicture& picture)
        {
            if (picture.m_Name == "slow")
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait_for(guard, std::chrono::seconds(5), [&] { return release; });
            }
            ++decoded;
            return picture.m_Name != "broken";
        });
    const auto owner = [](int number) { return std::make_shared<int>(number); };
    std::vector<std::shared_ptr<int>> owners = {owner(0), owner(1), owner(2), owner(3)};
    const std::vector<std::string> names = {"slow", "broken", "third", "fourth"};
    batch.Open();
    for (size_t index = 0; index < names.size(); ++index)
    {
        SQueuedPicture picture = Picture(names[index]);
        picture.m_Owner = owners[index];
        batch.Queue(std::move(picture));
    }
    std::vector<std::pair<std::string, bool>> received;
    const auto receive = [&](SQueuedPicture& picture) { received.emplace_back(picture.m_Name, picture.m_Decoded); };
    batch.CloseAhead(receive);
    EXPECT_TRUE(received.empty()) << "nothing is handed over at the close";
    EXPECT_EQ(batch.GetAheadCount(), names.size());
    EXPECT_FALSE(batch.IsOpen());

    // Asked for, one comes alone, however far the others are; asked twice, it is not handed again.
    EXPECT_TRUE(batch.Complete(owners[2].get(), receive));
    EXPECT_FALSE(batch.Complete(owners[2].get(), receive));
    EXPECT_EQ(received, (std::vector<std::pair<std::string, bool>>{{"third", true}}));
    EXPECT_FALSE(batch.Complete(&decoded, receive)) << "an owner the batch does not hold";
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    batch.CompleteAll(receive);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"third", true}, {"slow", true}, {"broken", false}, {"fourth", true}};
    EXPECT_EQ(received, expected);
    EXPECT_EQ(decoded.load(), 4) << "each decoded once";
    EXPECT_EQ(batch.GetAheadCount(), 0u);
    EXPECT_EQ(owners[0].use_count(), 1) << "the batch lets go of what it handed over";
}

TEST_F(CPictureBatchTest, PngDecoderGivesBlueGreenRedAlphaAndRefusesDamagedPixels)
{
    std::vector<uint8_t> good = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(good, "IHDR", PngHeaderData(2, 1));
    AppendPngChunk(good, "IDAT", PngStoredImageData(2, 1));
    AppendPngChunk(good, "IEND", {});
    // Image data whose checksum is right but whose stream is no zlib stream: its header reads well, its
    // pixels never come.
    std::vector<uint8_t> damaged = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(damaged, "IHDR", PngHeaderData(2, 1));
    AppendPngChunk(damaged, "IDAT", {0x78, 0x01, 0xFF, 0xFF, 0xFF, 0x00, 0x13});
    AppendPngChunk(damaged, "IEND", {});

    SQueuedPicture picture;
    picture.m_Bytes = good.data();
    picture.m_ByteCount = good.size();
    ASSERT_TRUE(cPictureBatch::DecodePngToBgra(picture)) << picture.m_Error;
    EXPECT_EQ(picture.m_Image.width, 2u);
    EXPECT_EQ(picture.m_Image.height, 1u);
    // The stored rows give pixel 0 the bytes R 0, G 37, B 74, A 111.
    ASSERT_EQ(picture.m_Image.pixels.size(), 8u);
    EXPECT_EQ(picture.m_Image.pixels[0], 74);
    EXPECT_EQ(picture.m_Image.pixels[1], 37);
    EXPECT_EQ(picture.m_Image.pixels[2], 0);
    EXPECT_EQ(picture.m_Image.pixels[3], 111);

    SQueuedPicture broken;
    broken.m_Bytes = damaged.data();
    broken.m_ByteCount = damaged.size();
    EXPECT_FALSE(cPictureBatch::DecodePngToBgra(broken));
    SQueuedPicture empty;
    EXPECT_FALSE(cPictureBatch::DecodePngToBgra(empty));
}
} // namespace Tovra::Test
