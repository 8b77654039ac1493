// The porting manager's lookups and per-device answers, and the device decisions of start-up.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/Porting/CPortingManager.h"
#include "tests/porting/PortingTestSupport.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// Checks the porting manager's answers against its built-in device list, then the start-up
// decisions on device, low resources and screen DPI. The manager is given a pointer to this
// environment, and a test steers it by writing the device and handedness fields; the next query
// follows them with no call to announce the change. The start-up decisions are free functions that
// take the device, mode or sizes as arguments, so those tests use the manager to look devices up.
class CPortingEnvironment : public IPortingEnvironment
{
public:
    std::shared_ptr<IDeviceTypeInfo> GetDevice() override { return device; }
    bool IsLeftHanded() override { return leftHanded; }

    std::shared_ptr<IDeviceTypeInfo> device;
    bool leftHanded = false;
};

class PortingManagerTest : public ::testing::Test
{
protected:
    // The assertion leaves this helper and not the calling test. After a failed lookup the
    // environment holds no device and the test goes on, with the wrong name in the output.
    void UseDevice(const char* name)
    {
        m_Environment.device = m_Manager.FindDeviceByName(name);
        ASSERT_TRUE(m_Environment.device) << name;
    }

    // Declared before the manager, which takes its address: the environment is built first and
    // destroyed last.
    CPortingEnvironment m_Environment;
    CPortingManager m_Manager{&m_Environment};
};
} // namespace

TEST_F(PortingManagerTest, FindsBuiltInDevicesByIdAndExactName)
{
    // Ids outside the list give an empty pointer. 52 still answers, 0 and 53 do not.
    EXPECT_FALSE(m_Manager.FindDeviceById(0));
    EXPECT_FALSE(m_Manager.FindDeviceById(53));
    ASSERT_TRUE(m_Manager.FindDeviceById(52));
    EXPECT_STREQ(m_Manager.FindDeviceById(52)->GetName(), "Android_DDS_1080p_Tablet");

    // The whole name has to match, case and trailing blank included; a null name finds nothing.
    EXPECT_FALSE(m_Manager.FindDeviceByName("Windows"));
    EXPECT_FALSE(m_Manager.FindDeviceByName(nullptr));
    EXPECT_FALSE(m_Manager.FindDeviceByName("windows "));
    ASSERT_TRUE(m_Manager.FindDeviceByName("windows_900p"));
    EXPECT_EQ(m_Manager.FindDeviceByName("windows_900p")->GetId(), 40);

    const std::vector<std::shared_ptr<IDeviceTypeInfo>> devices = m_Manager.GetDevices();
    ASSERT_EQ(devices.size(), 52u);
    // The records are shared with the built-in list, not copies.
    EXPECT_EQ(devices[0].get(), m_Manager.FindDeviceByName("windows").get());
}

// The result is an index into the candidates passed in, but the order of the active groups picks
// the winner. With B, A active and candidates A, B, group B is tried first and stands at index 1;
// going by candidate order would give 0. With C, A there is no B, so A answers, again at 1. Case
// counts, and no match is -1.
TEST_F(PortingManagerTest, ActiveGroupOrderDecidesBetweenCandidates)
{
    EXPECT_EQ(m_Manager.FindGroupIndex({"A", "B"}), -1);
    m_Manager.SetActiveGroups({"B", "A"});
    EXPECT_EQ(m_Manager.FindGroupIndex({"A", "B"}), 1);
    EXPECT_EQ(m_Manager.FindGroupIndex({"C", "A"}), 1);
    EXPECT_EQ(m_Manager.FindGroupIndex({"b", "a"}), -1);
    EXPECT_EQ(m_Manager.FindGroupIndex({}), -1);
    m_Manager.SetActiveGroups({});
    EXPECT_EQ(m_Manager.FindGroupIndex({"A", "B"}), -1);
}

// Handedness mirrors the horizontal part alone: ipad3 goes from -70, -70 to 70, -70. A device
// without an offset stays at 0, 0 for both hands.
TEST_F(PortingManagerTest, DragOffsetFollowsDeviceAndHandedness)
{
    struct
    {
        const char* device;
        bool leftHanded;
        vec2 expected;
    } cases[] = {
        {"windows", false, {0, 0}}, {"windows", true, {0, 0}},     {"ipad3", false, {-70, -70}},
        {"ipad3", true, {70, -70}}, {"iphone", false, {-40, -50}}, {"iphone", true, {40, -50}},
    };
    for (const auto& row : cases)
    {
        UseDevice(row.device);
        m_Environment.leftHanded = row.leftHanded;
        const vec2 offset = m_Manager.GetDragOffset();
        EXPECT_EQ(offset.x, row.expected.x) << row.device << " " << row.leftHanded;
        EXPECT_EQ(offset.y, row.expected.y) << row.device << " " << row.leftHanded;
    }
    // No device and no environment at all are separate cases, and both have to give a zero offset.
    m_Environment.device.reset();
    EXPECT_EQ(m_Manager.GetDragOffset(), (vec2{0, 0}));
    CPortingManager withoutRoot(nullptr);
    EXPECT_EQ(withoutRoot.GetDragOffset(), (vec2{0, 0}));
}

// The separator stands between names, with none at the end, as a device with one dictionary shows.
TEST_F(PortingManagerTest, DictionariesAreJoinedBySemicolons)
{
    EXPECT_EQ(m_Manager.GetDictionaries(), "");
    UseDevice("windows");
    EXPECT_EQ(m_Manager.GetDictionaries(), "text.xml");
    UseDevice("kindle_fire");
    EXPECT_EQ(m_Manager.GetDictionaries(), "text.xml;text_ios.xml;text_kindle_fire.xml");
    // A device made by hand with no values set gives an empty text, not the "text.xml" of the
    // windows device.
    m_Environment.device = CDeviceTypeInfo::Create(99, "bare", "Bare", {}, PlatformLinux);
    EXPECT_EQ(m_Manager.GetDictionaries(), "");
}

TEST_F(PortingManagerTest, LabelFlagAndZoom)
{
    // No device is set in this test, so these are the answers the manager gives without one.
    EXPECT_TRUE(m_Manager.IsSceneZoomEnabled());
    EXPECT_EQ(m_Manager.GetLabel(), "");
    m_Manager.SetLabel("build 7");
    EXPECT_EQ(m_Manager.GetLabel(), "build 7");
    EXPECT_FALSE(m_Manager.GetFlag());
    m_Manager.ResetFlag();
    EXPECT_FALSE(m_Manager.GetFlag());
}

// A null name selects "windows", but an unknown name does not fall back to it: the result is empty
// and an error is logged. Each block has its own recorder, so a line from one case can't satisfy
// the next.
TEST_F(PortingManagerTest, StartupDeviceIsChosenByNameWithWindowsAsDefault)
{
    {
        CLogRecorder log;
        const std::shared_ptr<IDeviceTypeInfo> device = ChooseStartupDevice(m_Manager, nullptr);
        ASSERT_TRUE(device);
        EXPECT_STREQ(device->GetName(), "windows");
        EXPECT_EQ(log.LetterOf("Configuring for \"windows\" device."), 'm');
    }
    {
        CLogRecorder log;
        ASSERT_TRUE(ChooseStartupDevice(m_Manager, "linux_1080p"));
        EXPECT_TRUE(log.Has("Configuring for \"linux_1080p\" device."));
    }
    {
        CLogRecorder log;
        EXPECT_FALSE(ChooseStartupDevice(m_Manager, "toaster"));
        EXPECT_EQ(log.LetterOf("Device does not match to any known configuration."), 'e');
    }
}

TEST_F(PortingManagerTest, LowResourceDecision)
{
    // The first mode is larger than the limit, so a true result can only come from the window
    // size, and a false one shows when the mode was used instead.
    const std::shared_ptr<CDeviceTypeInfo> limited =
        CDeviceTypeInfo::Create(90, "limited", "Limited", {{1280, 800, 1.0f}}, PlatformLinux);
    limited->SetValue("LowResourcesResolution", "1024:768");
    const std::shared_ptr<CDeviceTypeInfo> noModes =
        CDeviceTypeInfo::Create(91, "nomodes", "No modes", {}, 3);
    noModes->SetValue("LowResourcesResolution", "1024:768");
    const std::shared_ptr<CDeviceTypeInfo> noSeparator =
        CDeviceTypeInfo::Create(92, "nosep", "No separator", {{10, 10, 1.0f}}, 3);
    noSeparator->SetValue("LowResourcesResolution", "1024");

    // Mode 0 compares a size with the device's limit, 1 forces the answer on, and 2 or an unknown
    // number gives off. The window counts if both sides are above zero: 800 x 0 would fit
    // 1024:768, yet the answer is false because the first mode, 1280 x 800, is taken. Both sides
    // must fit, and equal still fits. Without a device the limit is 0:0, which 0.25 x 0.25 still
    // meets, so the raw fractions are not what is compared.
    struct
    {
        const char* label;
        int32_t mode;
        std::shared_ptr<IDeviceTypeInfo> device;
        float width;
        float height;
        bool expected;
    } cases[] = {
        {"limit 1024:768, window 1024 x 768", 0, limited, 1024, 768, true},
        {"limit 1024:768, window 1025 x 768", 0, limited, 1025, 768, false},
        {"limit 1024:768, window 1024 x 769", 0, limited, 1024, 769, false},
        {"limit 1024:768, first mode 1280 x 800", 0, limited, -1, -1, false},
        {"limit 1024:768, one window side unknown", 0, limited, 800, 0, false},
        {"limit 1024:768, no modes: 9999 x 9999", 0, noModes, -1, -1, false},
        {"limit without ':' is 0:0", 0, noSeparator, -1, -1, false},
        {"iphone's first mode 480 x 320", 0, m_Manager.FindDeviceByName("iphone"), -1, -1, true},
        {"iphone4's unscaled first mode", 0, m_Manager.FindDeviceByName("iphone4"), -1, -1, false},
        {"ipad's 0:0", 0, m_Manager.FindDeviceByName("ipad"), -1, -1, false},
        {"windows has no key", 0, m_Manager.FindDeviceByName("windows"), 100, 100, false},
        {"no device, no window", 0, nullptr, -1, -1, false},
        {"no device, empty text is 0:0", 0, nullptr, 0.25f, 0.25f, true},
        {"forced on", 1, m_Manager.FindDeviceByName("windows"), 1920, 1080, true},
        {"forced off", 2, m_Manager.FindDeviceByName("iphone"), -1, -1, false},
        {"unknown mode is off", 7, m_Manager.FindDeviceByName("iphone"), -1, -1, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(DecideLowResources(row.mode, row.device.get(), row.width, row.height), row.expected)
            << row.label;
}

// The first argument says whether the device was forced. A forced device answers with its own
// value, 264 for ipad3, and with 96 if it has none or is missing; the 120 passed in is ignored
// there.
TEST_F(PortingManagerTest, ScreenDpiOfForcedAndUnforcedDevices)
{
    const std::shared_ptr<IDeviceTypeInfo> ipad3 = m_Manager.FindDeviceByName("ipad3");
    EXPECT_FLOAT_EQ(ComputeScreenDPI(true, ipad3.get(), true, 96.0f), 264.0f);
    EXPECT_FLOAT_EQ(ComputeScreenDPI(true, nullptr, true, 120.0f), 96.0f);
    const std::shared_ptr<CDeviceTypeInfo> bare =
        CDeviceTypeInfo::Create(99, "bare", "Bare", {}, PlatformLinux);
    EXPECT_FLOAT_EQ(ComputeScreenDPI(true, bare.get(), true, 120.0f), 96.0f);
    // An unforced device answers with the input source, whatever its own "DPI" says.
    EXPECT_FLOAT_EQ(ComputeScreenDPI(false, ipad3.get(), true, 96.0f), 96.0f);
    EXPECT_FLOAT_EQ(ComputeScreenDPI(false, ipad3.get(), true, 144.0f), 144.0f);
    // With the third argument false the 144 is not used, and the answer is the default of 96.
    EXPECT_FLOAT_EQ(ComputeScreenDPI(false, ipad3.get(), false, 144.0f), 96.0f);
}
