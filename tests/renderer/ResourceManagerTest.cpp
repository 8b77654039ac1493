/*
 * Runs a stub image through the capture handles of CGfxResource and the name lookup of
 * CResourceManager. The image reports its capture, release and destruction to an SCounters that
 * each test owns, so the numbers can still be read once the image is gone. Each test declares its
 * counters first, because locals are destroyed in reverse order and images write to them until the
 * end. The first tests use an image alone, the later ones go through a manager whose Create
 * records the names it is asked to make.
 */
#include "newrenderer/Source/ResourceManagers/CResourceManager.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
class ITestImage
{
public:
    virtual ~ITestImage() = default;
    virtual const std::string& GetName() const = 0;
};

struct SCounters
{
    int captures = 0;
    int releases = 0;
    int destroyed = 0;
};

class CTestImage : public CGfxResource, public ITestImage
{
public:
    CTestImage(std::string name, SCounters* counters) : m_Name(std::move(name)), m_Counters(counters) {}
    // Writes through a raw pointer, so the counters must outlive the last reference to the image.
    ~CTestImage() override { ++m_Counters->destroyed; }
    void OnCapture() override { ++m_Counters->captures; }
    void OnRelease() override { ++m_Counters->releases; }
    const std::string& GetName() const override { return m_Name; }

private:
    std::string m_Name;
    SCounters* m_Counters;
};

class CTestImageManager : public CResourceManager<CTestImage>
{
public:
    explicit CTestImageManager(SCounters* counters) : m_Counters(counters) {}
    std::shared_ptr<CTestImage> Create(const std::string& name) override
    {
        createdNames.push_back(name);
        return CGfxResource::Make<CTestImage>(name, m_Counters);
    }
    // Grows by one for each Create call, so a lookup served from the manager leaves it unchanged.
    std::vector<std::string> createdNames;

private:
    SCounters* m_Counters;
};

TEST(GfxResourceTest, CapturingTwiceSharesOneHandleAndLoadsOnce)
{
    SCounters counters;
    std::shared_ptr<CTestImage> image = CGfxResource::Make<CTestImage>("door.png", &counters);
    std::shared_ptr<CGfxResource> first = image->Capture();
    std::shared_ptr<CGfxResource> second = image->Capture();
    EXPECT_EQ(first, second);
    EXPECT_EQ(counters.captures, 1);
    EXPECT_TRUE(image->IsCaptured());

    first.reset();
    EXPECT_EQ(counters.releases, 0);
    // OnRelease runs when the last handle goes, not per handle. The image survives because the
    // test still owns it.
    second.reset();
    EXPECT_EQ(counters.releases, 1);
    EXPECT_FALSE(image->IsCaptured());
    EXPECT_EQ(counters.destroyed, 0);

    // A capture after a full release starts a new cycle, so OnCapture runs a second time.
    std::shared_ptr<ITestImage> again = image->CaptureInterface<ITestImage>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "door.png");
    EXPECT_EQ(counters.captures, 2);
}

TEST(GfxResourceTest, CaptureHandleKeepsAnOrphanAliveAndDestroysItLast)
{
    SCounters counters;
    std::shared_ptr<CTestImage> image = CGfxResource::Make<CTestImage>("orphan.png", &counters);
    std::shared_ptr<ITestImage> handle = image->CaptureInterface<ITestImage>();
    image.reset();
    EXPECT_EQ(counters.destroyed, 0);
    EXPECT_EQ(handle->GetName(), "orphan.png");
    handle.reset();
    EXPECT_EQ(counters.destroyed, 1);
    // An orphan is destroyed along with its handle, without OnRelease being called first.
    EXPECT_EQ(counters.releases, 0);
}

TEST(GfxResourceTest, ShutdownReleasesNothing)
{
    SCounters counters;
    std::shared_ptr<CTestImage> image = CGfxResource::Make<CTestImage>("a.png", &counters);
    std::shared_ptr<CGfxResource> handle = image->Capture();
    SetRendererShuttingDown(true);
    handle.reset();
    // The flag outlives this test, so it is put back before later ones count releases.
    SetRendererShuttingDown(false);
    EXPECT_EQ(counters.releases, 0);
    EXPECT_EQ(counters.destroyed, 0);
}

TEST(ResourceManagerTest, LooksNamesUpLowerCased)
{
    SCounters counters;
    CTestImageManager manager(&counters);
    std::shared_ptr<CTestImage> stored = manager.Get("door.png");
    EXPECT_EQ(manager.Get("Door.PNG"), stored);
    EXPECT_EQ(manager.Find("DOOR.png"), stored);
    EXPECT_EQ(manager.FindExact("Door.PNG"), nullptr);
    EXPECT_EQ(manager.createdNames, std::vector<std::string>{"door.png"});
    EXPECT_EQ(manager.Get(""), nullptr);
    EXPECT_EQ(manager.Find("window.png"), nullptr);
    // A name first asked for in capitals is made and kept under its lower-case name.
    std::shared_ptr<CTestImage> window = manager.Get("Window.PNG");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager.FindExact("window.png"), window);
    EXPECT_EQ(manager.Get("window.png"), window);
    // Two names in all also shows that the empty name and the failed Find created nothing.
    EXPECT_EQ(manager.createdNames, (std::vector<std::string>{"door.png", "window.png"}));
}

TEST(ResourceManagerTest, PurgeForgetsOnlyUncapturedResources)
{
    SCounters counters;
    CTestImageManager manager(&counters);
    std::shared_ptr<ITestImage> held = manager.CaptureByName<ITestImage>("held.png");
    // The returned pointer is dropped at once, leaving this image uncaptured when Purge runs.
    manager.Get("loose.png");
    manager.Purge();
    EXPECT_EQ(manager.GetCount(), 1u);
    EXPECT_NE(manager.FindExact("held.png"), nullptr);
    EXPECT_EQ(counters.destroyed, 1);

    // Calls OnRelease although the handle is still held; ReloadAll then captures again, taking
    // captures from 1 to 2.
    manager.ReleaseAll();
    EXPECT_EQ(counters.releases, 1);
    manager.ReloadAll();
    EXPECT_EQ(counters.captures, 2);
}

TEST(ResourceManagerTest, DestroyingWhileCapturedLogsTheName)
{
    SCounters counters;
    // Declared outside the block so that the handle is still held when the manager is destroyed.
    std::shared_ptr<ITestImage> held;
    CLogRecorder log;
    {
        CTestImageManager manager(&counters);
        held = manager.CaptureByName<ITestImage>("busy.png");
    }
    EXPECT_TRUE(log.Has("Renderer: Resource busy.png is still in use!"));
    EXPECT_EQ(held->GetName(), "busy.png");
    held.reset();
    EXPECT_EQ(counters.destroyed, 1);
}
} // namespace
} // namespace Tovra::Test
