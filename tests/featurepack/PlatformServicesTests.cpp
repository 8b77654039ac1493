// The operating-system side of the feature pack: which links leave the game and in what form, deferred
// calls, and message boxes with buttons of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Network/NetworkStatus.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Threads/DispatchQueue.h"
#include "tests/featurepack/FeaturePackTestHost.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Lives at file scope because RecordAddress is a free function with nowhere else to keep state.
// SetUp empties it, and the table tests empty it again for each row.
std::vector<std::string> g_Opened;
// Returning true stands for a successful launch, which OpenURL and SendMail pass on as their own
// result.
bool RecordAddress(const std::string& url)
{
    g_Opened.push_back(url);
    return true;
}

} // namespace

// Swaps the process-wide launcher and host for recording ones around each test, so no browser or
// real window is involved.
class FeaturePackPlatform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Opened.clear();
        SetUrlLauncher(&RecordAddress);
        SceneServices().m_Host = &m_Host;
        // Runs whatever is still queued before the test begins, so a leftover call cannot add to
        // its results.
        DispatchDueEvents();
    }
    void TearDown() override
    {
        // Must come before the host is put back: a queued message box still needs m_Host, which is
        // destroyed with the fixture soon after.
        DispatchDueEvents();
        SceneServices().m_Host = m_PreviousHost;
        SetUrlLauncher(nullptr);
    }

    CFeaturePackTestHost m_Host;
    // Initialised when the fixture is constructed, before SetUp overwrites the pointer, so it
    // holds the host to restore.
    IHost* m_PreviousHost = SceneServices().m_Host;
};

TEST_F(FeaturePackPlatform, OnlyWebAndMailAddressesLeaveTheGame)
{
    struct SCase
    {
        const char* m_Address;
        const char* m_Opened; // null: nothing opens, and a warning names the address
    };
    const SCase cases[] = {
        {"example.org", "http://example.org"},
        {"https://a.b/c", "https://a.b/c"},
        {"HTTP://Upper.case", "HTTP://Upper.case"},
        {"mailto:a@b.c", "http://mailto:a@b.c"},
        {"file:///etc/passwd", nullptr},
        {"ftp://host/file", nullptr},
        {"javascript://x", nullptr},
        {"https://a.b/c\nd", nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Address);
        g_Opened.clear();
        CCapturedLog log;
        const bool opened = OpenURL(c.m_Address, true);
        if (c.m_Opened != nullptr)
        {
            EXPECT_TRUE(opened);
            EXPECT_EQ(g_Opened, std::vector<std::string>{c.m_Opened});
            EXPECT_FALSE(log.Has("Refusing to open"));
        }
        else
        {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(g_Opened.empty());
            EXPECT_TRUE(log.Matches(".*Refusing to open.*"));
        }
    }
}

TEST_F(FeaturePackPlatform, MailLinksEncodeTheirPartsAndOrderBodyBeforeSubject)
{
    struct SCase
    {
        const char* m_Recipient;
        const char* m_Subject;
        const char* m_Body;
        const char* m_Link;
    };
    // A null part is left out of the link, while an empty one keeps its name, as in
    // "body=&subject=". Encoding works on bytes, so the two UTF-8 bytes C3 A9 become %C3%A9.
    const SCase cases[] = {
        {"a@b.c", "Hi there", nullptr, "mailto:a@b.c?subject=Hi%20there"},
        {"a@b.c", "Hi", "Tom & Jerry", "mailto:a@b.c?body=Tom%20&%20Jerry&subject=Hi"},
        {"a@b.c", nullptr, "caf\xC3\xA9", "mailto:a@b.c?body=caf%C3%A9"},
        {"a@b.c", "", "", "mailto:a@b.c?body=&subject="},
        {nullptr, nullptr, nullptr, "mailto:"},
        {"a b@c.d", "line\nbreak", nullptr, "mailto:a%20b@c.d?subject=line%0Abreak"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Link);
        EXPECT_EQ(BuildMailLink(c.m_Recipient, c.m_Subject, c.m_Body), c.m_Link);
        g_Opened.clear();
        EXPECT_TRUE(SendMail(c.m_Recipient, c.m_Subject, c.m_Body));
        EXPECT_EQ(g_Opened, std::vector<std::string>{c.m_Link});
    }
}

TEST_F(FeaturePackPlatform, ARefusedMailLinkReportsFailure)
{
    SetUrlLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(SendMail("a@b.c", "Hi", nullptr));
}

TEST_F(FeaturePackPlatform, DeferredCallsRunOnceEachInOrderAfterTheTick)
{
    std::vector<int> ran;
    EXPECT_TRUE(ScheduleOnMainThread([&ran] { ran.push_back(1); }, 0));
    EXPECT_TRUE(ScheduleOnMainThread([&ran] { ran.push_back(2); }, 0));
    // A delay of 0 still defers: nothing runs inside ScheduleOnMainThread itself.
    EXPECT_TRUE(ran.empty());
    DispatchDueEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    DispatchDueEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // An empty function is turned down when scheduled, not when dispatched.
    EXPECT_FALSE(ScheduleOnMainThread(std::function<void()>(), 0));
}

TEST_F(FeaturePackPlatform, AMessageBoxOpensAfterTheCallAndAnswersThePressedButton)
{
    std::vector<int> answers;
    // The answer is a zero-based index into the button list, so 1 means "Yes".
    m_Host.m_Answer = 1;
    EXPECT_TRUE(ShowMessageBox([&answers](int pressed) { answers.push_back(pressed); }, "Caption", "Text",
                               {"No", "Yes"}));
    // True from ShowMessageBox means the box was queued; it has neither opened nor been answered
    // yet.
    EXPECT_TRUE(m_Host.m_Boxes.empty());
    EXPECT_TRUE(answers.empty());
    DispatchDueEvents();
    EXPECT_EQ(m_Host.m_Boxes, std::vector<std::string>{"Caption: Text [No|Yes]"});
    EXPECT_EQ(answers, std::vector<int>{1});

    // Closed without a button; and a box without a callback still shows.
    m_Host.m_Answer = -1;
    EXPECT_TRUE(ShowMessageBox([&answers](int pressed) { answers.push_back(pressed); }, "C", "T", {"OK"}));
    // This box adds to m_Boxes but not to answers, hence three boxes in total against two answers.
    EXPECT_TRUE(ShowMessageBox({}, "Plain", "Box", {"OK"}));
    DispatchDueEvents();
    EXPECT_EQ(answers, (std::vector<int>{1, -1}));
    EXPECT_EQ(m_Host.m_Boxes.size(), 3u);
}

TEST_F(FeaturePackPlatform, WithoutAHostBoxesCloseUnshownAndSizesAreZero)
{
    SceneServices().m_Host = nullptr;
    std::vector<int> answers;
    // The callback still runs, with -1 as for a box closed without a button, so a caller waiting
    // for an answer gets one.
    EXPECT_TRUE(ShowMessageBox([&answers](int pressed) { answers.push_back(pressed); }, "C", "T", {"OK"}));
    DispatchDueEvents();
    EXPECT_EQ(answers, std::vector<int>{-1});
    // Starting from 5 shows that the zeros are written by the call and not left over.
    int width = 5;
    int height = 5;
    GetWindowClientSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(IsNetworkAvailable());
}

TEST_F(FeaturePackPlatform, ClientSizeAndNetworkComeFromTheHost)
{
    int width = 0;
    int height = 0;
    GetWindowClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_FALSE(IsNetworkAvailable());
    // Changing the flag between two calls shows that the status is asked for each time, not
    // remembered.
    m_Host.m_Network->m_Connected = true;
    EXPECT_TRUE(IsNetworkAvailable());
    // A host with no status of its own leaves the question to the machine's interfaces.
    m_Host.m_Network.reset();
    // The result depends on the machine running the test, so it is compared with a direct query
    // instead of a fixed value.
    NetworkStatusImpl machine;
    EXPECT_EQ(IsNetworkAvailable(), machine.IsConnected());
}

TEST_F(FeaturePackPlatform, TextsWithoutADictionaryAreTheirKeys)
{
    // TearDown restores only the host and launcher, so this test puts the locale system back
    // itself. EXPECT_EQ carries on after a mismatch, so the restoring line is still reached.
    auto previous = SceneServices().m_LocaleSystem;
    SceneServices().m_LocaleSystem.reset();
    EXPECT_EQ(GetLocalizedText("ABOUT_TITLE"), "ABOUT_TITLE");
    SceneServices().m_LocaleSystem = previous;
}
} // namespace Tovra::Test
