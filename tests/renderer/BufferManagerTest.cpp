/*
 * Checks how vertex and index ranges are carved out of shared pools, returned, merged and
 * protected against outdated handles. The fixture starts a null renderer and registers a fresh
 * manager of each kind; range handles reach their manager through that registration, not through a
 * pointer of their own. A handle names its place by pool index, magic, offset and count, and the
 * tests compare these with the pool's list of free ranges. The last test leaves the fixture out to
 * see allocation without a renderer.
 */
#include <thread>
#include <vector>

#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
using VertexRange = CGfxVertexBufferManager::SBufferRange;
using IndexRange = CGfxIndexBufferManager::SBufferRange;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class BufferManagerTest : public CNullRendererFixture
{
protected:
    // The base class goes first because allocating needs its renderer; without one, Alloc fails.
    void SetUp() override
    {
        CNullRendererFixture::SetUp();
        vertices = std::make_shared<CGfxVertexBufferManager>();
        indices = std::make_shared<CGfxIndexBufferManager>();
        SetVertexBufferManager(vertices);
        SetIndexBufferManager(indices);
    }

    // Undoes SetUp in reverse: the managers are unregistered and let go while the renderer still
    // exists.
    void TearDown() override
    {
        SetVertexBufferManager(nullptr);
        SetIndexBufferManager(nullptr);
        vertices.reset();
        indices.reset();
        CNullRendererFixture::TearDown();
    }

    // These members keep the managers alive. Registration alone does not: look-ups return null
    // once the last owner is gone.
    std::shared_ptr<CGfxVertexBufferManager> vertices;
    std::shared_ptr<CGfxIndexBufferManager> indices;
};

TEST_F(BufferManagerTest, SmallAllocationsShareOnePool)
{
    CLogRecorder log;
    VertexRange first, second;
    ASSERT_TRUE(first.Alloc(21, 6));
    ASSERT_TRUE(second.Alloc(21, 6));
    EXPECT_EQ(vertices->GetPoolCount(), 1u);
    EXPECT_EQ(first.offset, 0);
    // Offsets count vertices from the start of the pool's buffer, so the second range begins right
    // after the first six.
    EXPECT_EQ(second.offset, 6);
    EXPECT_EQ(first.poolIndex, second.poolIndex);
    EXPECT_EQ(first.GetBuffer(), second.GetBuffer());
    EXPECT_EQ(first.GetBuffer()->GetCount(), 32767u);
    EXPECT_TRUE(first.dirty);
    EXPECT_EQ(log.Count("Renderer: Alloc new vertex buffer: count(32767) type( 21)"), 1u);

    // Another vertex type gets a pool of its own, here with a smaller default size.
    VertexRange mesh;
    ASSERT_TRUE(mesh.Alloc(0x25, 10));
    EXPECT_EQ(mesh.GetBuffer()->GetCount(), 4095u);
    EXPECT_EQ(vertices->GetPoolCount(), 2u);
}

// 40000 exceeds the usual 32767 for this type, so the pool is made to measure and the range starts
// at 0.
TEST_F(BufferManagerTest, LargeAllocationGetsAPoolOfExactlyItsSize)
{
    VertexRange range;
    ASSERT_TRUE(range.Alloc(21, 40000));
    EXPECT_EQ(range.GetBuffer()->GetCount(), 40000u);
    EXPECT_EQ(range.offset, 0);
}

TEST_F(BufferManagerTest, RefusesRangesSixteenBitIndicesCannotReach)
{
    VertexRange range;
    // 65536 vertices have indices 0 to 65535, the full reach of 16 bits; one more could not be
    // addressed.
    EXPECT_TRUE(range.Alloc(21, 65536));
    EXPECT_FALSE(range.Alloc(21, 65537));
    EXPECT_FALSE(range.Alloc(21, 0));
    EXPECT_FALSE(range.Alloc(21, -5));
    // The refused calls leave the handle reset, no longer naming the 65536 vertices it held
    // before.
    EXPECT_EQ(range.poolIndex, -1);
    EXPECT_EQ(range.count, -1);
}

TEST_F(BufferManagerTest, FreedNeighboursMergeIntoOneRange)
{
    VertexRange a, b, c;
    ASSERT_TRUE(a.Alloc(21, 6));
    ASSERT_TRUE(b.Alloc(21, 6));
    ASSERT_TRUE(c.Alloc(21, 6));
    b.Release();
    // Pairs are offset and count. Three ranges of 6 use 18 vertices, leaving 32767 - 18 = 32749 at
    // the tail.
    EXPECT_EQ(vertices->GetFreeRanges(0), (Ranges{{6, 6}, {18, 32749}}));
    a.Release();
    EXPECT_EQ(vertices->GetFreeRanges(0), (Ranges{{0, 12}, {18, 32749}}));
    // Range c covers 12 to 17 and touches free space on both sides, so three pieces become one.
    c.Release();
    EXPECT_EQ(vertices->GetFreeRanges(0), (Ranges{{0, 32767}}));

    // Best fit: a hole of 6 is used before the large tail.
    VertexRange d, e, f, g;
    ASSERT_TRUE(d.Alloc(21, 6));
    ASSERT_TRUE(e.Alloc(21, 6));
    ASSERT_TRUE(f.Alloc(21, 6));
    e.Release();
    ASSERT_TRUE(g.Alloc(21, 4));
    EXPECT_EQ(g.offset, 6);
}

TEST_F(BufferManagerTest, FreeUnreferencedDropsEmptyPoolsAndInvalidatesOldHandles)
{
    CLogRecorder log;
    VertexRange range;
    ASSERT_TRUE(range.Alloc(21, 6));
    // Copied before Release so that the old pool index and magic survive in a plain record.
    SBufferRangeRecord stale = range;
    range.Release();
    vertices->FreeUnreferenced();
    EXPECT_TRUE(log.Has("Renderer: Free unref vertex buffer: id( 0)"));
    EXPECT_FALSE(vertices->IsValid(stale.poolIndex, stale.magic));
    EXPECT_EQ(vertices->GetBuffer(stale.poolIndex, stale.magic), nullptr);

    // The slot is reused under a new serial number: the old handle still cannot free in it.
    VertexRange fresh;
    ASSERT_TRUE(fresh.Alloc(21, 6));
    EXPECT_EQ(fresh.poolIndex, stale.poolIndex);
    EXPECT_NE(fresh.magic, stale.magic);
    // The index matches the new pool but the magic does not. The free list below still starts at
    // 6, which shows that the six vertices of fresh stay allocated.
    EXPECT_FALSE(vertices->Free(stale));
    EXPECT_TRUE(log.Has("Renderer: Trying free on non existing vertex buffer  0 (magic error)"));
    EXPECT_EQ(vertices->GetFreeRanges(0), (Ranges{{6, 32761}}));

    // No pool has index 7, so this fails before any magic matters and logs a message without that
    // suffix.
    SBufferRangeRecord nowhere;
    nowhere.poolIndex = 7;
    EXPECT_FALSE(vertices->Free(nowhere));
    EXPECT_TRUE(log.Has("Renderer: Trying free on non existing vertex buffer  7"));
}

TEST_F(BufferManagerTest, WritesStayInsideTheRange)
{
    VertexRange first, second;
    ASSERT_TRUE(first.Alloc(21, 4));
    ASSERT_TRUE(second.Alloc(21, 4));
    // Enough bytes for four vertices at a stride of 24.
    std::vector<uint8_t> data(4 * 24, 0x11);
    EXPECT_TRUE(second.Write(0, 4, data.data()));
    // Write takes a start relative to the range and a count: 2 + 2 just fills the four vertices,
    // while 2 + 3 would run into the first vertex of second.
    EXPECT_TRUE(first.Write(2, 2, data.data()));
    EXPECT_FALSE(first.Write(2, 3, data.data()));
    const auto* bytes = static_cast<const uint8_t*>(second.GetBuffer()->Lock(4, 1));
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(first.GetVertexDef()->GetStride(), 24u);
}

TEST_F(BufferManagerTest, IndexPoolsKeepWidthsApart)
{
    CLogRecorder log;
    IndexRange narrow, wide, narrowToo;
    // The second argument asks for 32-bit indices. A buffer has one index width, so narrow and
    // wide cannot share a pool, while narrowToo joins narrow at offset 6.
    ASSERT_TRUE(narrow.Alloc(6, false));
    ASSERT_TRUE(wide.Alloc(6, true));
    ASSERT_TRUE(narrowToo.Alloc(6, false));
    EXPECT_EQ(indices->GetPoolCount(), 2u);
    EXPECT_NE(narrow.poolIndex, wide.poolIndex);
    EXPECT_EQ(narrow.poolIndex, narrowToo.poolIndex);
    EXPECT_EQ(narrowToo.offset, 6);
    EXPECT_EQ(wide.GetBuffer()->GetIndexWidth(), 4u);
    EXPECT_TRUE(log.Has("Renderer: Alloc new index buffer: count(32767) 32bit(1)"));

    const uint16_t values[6] = {0, 1, 2, 2, 1, 3};
    EXPECT_TRUE(narrowToo.Write(0, 6, values));
    EXPECT_EQ(narrow.GetBuffer()->Lock16(6, 1)[5], 3);
    // Six values starting at 1 would end at 7, past the range's six.
    EXPECT_FALSE(narrowToo.Write(1, 6, values));
    EXPECT_FALSE(narrow.Alloc(0, false));
}

TEST_F(BufferManagerTest, HandlesWithoutAManagerFailQuietly)
{
    VertexRange range;
    ASSERT_TRUE(range.Alloc(21, 6));
    // The fixture still owns the manager; removing the registration is enough to make the handle
    // invalid. Release must still reset it.
    SetVertexBufferManager(nullptr);
    EXPECT_FALSE(range.IsValid());
    EXPECT_EQ(range.GetBuffer(), nullptr);
    range.Release();
    EXPECT_EQ(range.poolIndex, -1);
    EXPECT_FALSE(range.Alloc(21, 6));
}

TEST_F(BufferManagerTest, EveryThreadFindsTheManagerRegisteredLast)
{
    // Look-ups remember the registration they read: each new one, and a manager that dies, must show at once.
    const auto seenElsewhere = []
    {
        std::shared_ptr<CGfxVertexBufferManager> seen;
        // Each call starts a new thread, which has no earlier look-up to remember, whereas the
        // main thread does. Joining before the return makes it safe to write seen by reference.
        std::thread reader([&seen] { seen = GetVertexBufferManager(); });
        reader.join();
        return seen;
    };
    EXPECT_EQ(GetVertexBufferManager(), vertices);
    EXPECT_EQ(seenElsewhere(), vertices);
    auto replacement = std::make_shared<CGfxVertexBufferManager>();
    SetVertexBufferManager(replacement);
    EXPECT_EQ(GetVertexBufferManager(), replacement);
    EXPECT_EQ(seenElsewhere(), replacement);
    // Drops the last owner without registering anything new, so a remembered look-up must notice
    // the manager's death by itself.
    replacement.reset();
    EXPECT_EQ(GetVertexBufferManager(), nullptr);
    SetVertexBufferManager(vertices);
    EXPECT_EQ(GetVertexBufferManager(), vertices);
}

// Uses plain TEST, so the fixture never starts its null renderer; the manager is called directly
// because none is registered here.
TEST(BufferManagerNoRendererTest, AllocFailsWithoutARenderer)
{
    auto manager = std::make_shared<CGfxVertexBufferManager>();
    SBufferRangeRecord handle;
    EXPECT_FALSE(manager->Alloc(21, 6, handle));
    EXPECT_EQ(handle.poolIndex, -1);
}
} // namespace
} // namespace Tovra::Test
