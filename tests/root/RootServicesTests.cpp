/*
 * Checks what a running root does for its callers, and two helpers that are tested without a root:
 * the editor event dispatcher and the random generator. A test on the RootServices fixture writes
 * any content files it needs, starts the root with Start(), then judges a call by its result, by
 * the captured log or by what a small double noted. The doubles for the editor and the analytics
 * write into a record that the test owns, so the order of calls can be compared as one list of
 * strings. The random tests share process-wide state, the fixed seed and the sequences, so they
 * seed before they draw, and those that set a fixed seed clear it again before they end.
 */
#include "RootTestSupport.h"

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/Root/IUrlHandler.h"
#include "core/Source/Root/nilo.h"
#include "core/Source/SchemaAndProperty/IDropDownList.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace Tovra::Test
{
namespace
{
// A started root over a content folder the test fills.
class RootServices : public CRootFolderTest
{
protected:
    RootServices() : CRootFolderTest("root_services") {}
    // Tests write their content files before calling this. The check is an EXPECT because an
    // ASSERT only compiles in a function that returns void, and this one returns the root.
    CNilo& Start()
    {
        EXPECT_NE(CNilo::Initialize(m_Params), nullptr);
        return *CNilo::Nilo();
    }
};
} // namespace

// The limit lies between six and seven characters. "abcdef" is refused for its length alone, while
// "abc.xyz" passes that check and gets as far as the hierarchy load, which fails because the test
// wrote no such file. Both calls return null, so only the log tells the two failures apart.
TEST_F(RootServices, ProjectNameOfSixCharactersIsTooShort)
{
    CNilo& root = Start();
    CCapturedLog log;
    EXPECT_FALSE(root.LoadProject("abcdef", 0, 0));
    EXPECT_TRUE(log.HasLine("Project file name too short ! name='abcdef' , size=6"));
    CCapturedLog seven;
    EXPECT_FALSE(root.LoadProject("abc.xyz", 0, 0));
    EXPECT_EQ(seven.CountLine("Project file name too short ! name='abc.xyz' , size=7"), 0);
    EXPECT_TRUE(seven.HasLine("Failed to load hierarchy: abc.xyz,"));
}

// The names and the collector's flag come from the XML, but the mode does not: 4 is the second
// argument of LoadProject. The project's own name is expected in lower case while the game name
// keeps its capital.
TEST_F(RootServices, LoadsTheXmlProjectWithItsFields)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio", true));
    CNilo& root = Start();
    CCapturedLog log;
    std::shared_ptr<CProject> project = root.LoadProject("game.niloproject", 4, 0);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetName(), "demo");
    EXPECT_EQ(project->GetGameName(), "Demo");
    EXPECT_EQ(project->GetCompanyName(), "Studio");
    EXPECT_TRUE(project->IsCollectorsEdition());
    EXPECT_EQ(project->GetMode(), 4);
    // No binary twin was written here, so the loader must not claim to have taken one.
    EXPECT_FALSE(log.HasLine("Loading binary project file"));
}

// The twin has the same stem with the extension nilobinproj. Its content is no real project, so
// the result of the load is ignored and only the logged choice of file counts.
TEST_F(RootServices, PrefersTheBinaryTwinWhenPresent)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio"));
    WriteFile(m_Content / "game.nilobinproj", "binary");
    CNilo& root = Start();
    CCapturedLog log;
    root.LoadProject("game.niloproject", 0, 0);
    EXPECT_TRUE(log.HasLine("Loading binary project file"));
}

// The last argument puts two projects into the one file. The load must give null and not pick one
// of them.
TEST_F(RootServices, RefusesAProjectHierarchyWithTwoProjects)
{
    WriteFile(m_Content / "game.niloproject", ProjectXml("Demo", "Studio", false, 2));
    CNilo& root = Start();
    CCapturedLog log;
    EXPECT_FALSE(root.LoadProject("game.niloproject", 0, 0));
    EXPECT_TRUE(log.HasLine("Project loading error. More than one CProject object in project hierarchy."));
}

// Only a name that ends in ".snd", in lower case, is taken. "a.snd/click" shows that the extension
// is looked for at the end of the name and not in a folder. No sound files are written, so true
// means that the name was accepted, not that anything was heard.
TEST_F(RootServices, PlaySoundTakesOnlyTheSndExtension)
{
    CNilo& root = Start();
    struct
    {
        const char* m_Name;
        bool m_Played;
    } const cases[] = {{"click.snd", true},  {"sounds/click.snd", true}, {"click.SND", false},
                       {"click.ogg", false}, {"a.snd/click", false},     {"click", false}};
    for (const auto& row : cases)
        EXPECT_EQ(root.PlaySound(row.m_Name, true, false), row.m_Played) << row.m_Name;
}

// Of the three codes only 1 means resume. The log is checked for emptiness before that code is
// sent, since afterwards it holds the reset request and could no longer show that 0 and 2 were
// silent.
TEST_F(RootServices, PowerChangeResetsTheRendererOnlyOnResume)
{
    CNilo& root = Start();
    CCapturedLog log;
    root.OnOSPowerChange(0);
    root.OnOSPowerChange(2);
    EXPECT_TRUE(log.Lines().empty());
    root.OnOSPowerChange(1);
    EXPECT_TRUE(log.HasLine("Resuming from suspend mode - request for low level renderer reset"));
}

// Losing the focus has two effects that are checked together: the cursor changes to the system one
// and the sound manager goes inactive. Becoming active again must take the system cursor away.
TEST_F(RootServices, DeactivationShowsTheSystemCursor)
{
    CNilo& root = Start();
    root.SetApplicationActive(false);
    EXPECT_EQ(root.GetCursor()->GetCurrentCursor().name, "system");
    EXPECT_FALSE(CSoundManager::GetInstance()->AreSoundsActive());
    root.SetApplicationActive(true);
    EXPECT_EQ(root.GetCursor()->GetCurrentCursor().name, "");
}

namespace
{
// A handler with a fixed answer that counts how often it was told of a URL and how often it was
// asked to take it. The two counts are separate because the root tells handlers that it never
// asks.
class CUrlHandler final : public IUrlHandler
{
public:
    CUrlHandler(std::string name, bool accepts) : m_Name(std::move(name)), m_Accepts(accepts) {}
    std::string GetName() const override { return m_Name; }
    void OnUrlReceived(const std::string&) override { ++m_Told; }
    bool TryHandleUrl(const std::string&) override
    {
        ++m_Asked;
        return m_Accepts;
    }
    std::string m_Name;
    bool m_Accepts;
    int m_Told = 0;
    int m_Asked = 0;
};
} // namespace

// Handlers are asked in the order they were registered, and the asking stops at the first that
// accepts. Being told does not depend on that.
TEST_F(RootServices, UrlGoesToTheFirstAcceptingHandlerButEveryoneHearsIt)
{
    CNilo& root = Start();
    {
        CCapturedLog log;
        // With no handler registered the URL is refused. The whole log is compared, which also
        // shows that the text of the URL is not written to it.
        EXPECT_FALSE(root.HandleUrl("tovra://x"));
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"HandleUrl: Received external URL.",
                                                         "HandleUrl: URL was not handled."}));
    }
    auto first = std::make_shared<CUrlHandler>("first", true);
    auto second = std::make_shared<CUrlHandler>("second", true);
    root.RegisterUrlHandler(first);
    root.RegisterUrlHandler(second);
    CCapturedLog log;
    EXPECT_TRUE(root.HandleUrl("tovra://x"));
    EXPECT_TRUE(log.HasLine("HandleUrl: URL was consumed by \"first\"."));
    // The second handler heard the URL but was not asked, because the first had already consumed
    // it.
    EXPECT_EQ(second->m_Told, 1);
    EXPECT_EQ(second->m_Asked, 0);

    // The first handler is registered a second time and unregistered once. It must then be gone
    // entirely, so a repeated registration may not leave an entry behind.
    root.RegisterUrlHandler(first);
    root.UnregisterUrlHandler(first);
    EXPECT_TRUE(root.HandleUrl("tovra://y"));
    // The first handler still has the one call from the earlier URL, so the new one did not reach
    // it. The second is now asked for the first time, and its count goes from 0 to 1.
    EXPECT_EQ(first->m_Told, 1);
    EXPECT_EQ(second->m_Asked, 1);
}

namespace
{
struct SEditorRecord
{
    std::vector<std::string> m_Calls;
};
// Notes a short word for each editor event and ignores the objects passed, which is why the tests
// may send null for them. It keeps a reference to the record, so the record has to outlive the
// listener.
class CEditorListener final : public IEditorModeListner
{
public:
    explicit CEditorListener(SEditorRecord& record) : m_Record(record) {}
    void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>&) override
    {
        m_Record.m_Calls.push_back("destroyed");
    }
    void OnObjectAdded(const std::shared_ptr<CHierarchyObject>&) override
    {
        m_Record.m_Calls.push_back("added");
    }
    void OnObjectPropertyChanged(const std::shared_ptr<CHierarchyObject>&,
                                 const std::shared_ptr<IProperty>&) override
    {
        m_Record.m_Calls.push_back("property");
    }
    void OnParentChanged(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&,
                         const std::shared_ptr<CHierarchy>&) override
    {
        m_Record.m_Calls.push_back("parent");
    }
    void OnObjectMovedUp(const std::shared_ptr<CHierarchyObject>&) override
    {
        m_Record.m_Calls.push_back("up");
    }
    void OnObjectMovedDown(const std::shared_ptr<CHierarchyObject>&) override
    {
        m_Record.m_Calls.push_back("down");
    }
    void OnObjectNameChanged(const std::shared_ptr<CHierarchyObject>&) override
    {
        m_Record.m_Calls.push_back("name");
    }
    void OnEditorMessage(int32_t, const std::string& title, const std::string&) override
    {
        // The title is kept with the word so that a test can tell which message arrived. The
        // number and the text are dropped.
        m_Record.m_Calls.push_back("message:" + title);
    }

private:
    SEditorRecord& m_Record;
};
} // namespace

// The dispatcher does not keep its listeners alive. A dead one is passed over when an event is
// sent, but its entry is only swept out by a later AddListener.
TEST(EditorModeDispatcher, KeepsOneEntryPerListenerAndDropsTheDead)
{
    CEditorModeDispatcher dispatcher;
    SEditorRecord record;
    auto listener = std::make_shared<CEditorListener>(record);
    dispatcher.AddListener(listener);
    // Adding the same listener twice must leave one entry, otherwise the event below would be
    // noted as "added" twice.
    dispatcher.AddListener(listener);
    EXPECT_EQ(dispatcher.GetListenerCount(), 1u);
    dispatcher.OnObjectAdded(nullptr);
    EXPECT_EQ(record.m_Calls, std::vector<std::string>{"added"});

    SEditorRecord deadRecord;
    auto dead = std::make_shared<CEditorListener>(deadRecord);
    dispatcher.AddListener(dead);
    dead.reset();
    dispatcher.OnObjectMovedUp(nullptr);
    // Still 2, the live listener and the dead one: sending an event does not clean the list.
    EXPECT_EQ(dispatcher.GetListenerCount(), 2u);
    // The listener is already in the list, so this call adds nothing, yet it removes the dead
    // entry and the count falls from 2 to 1.
    dispatcher.AddListener(listener);
    EXPECT_EQ(dispatcher.GetListenerCount(), 1u);
    dispatcher.RemoveListener(listener);
    EXPECT_EQ(dispatcher.GetListenerCount(), 0u);
}

// While suspended, the name change and the parent change are dropped, not queued, and the message
// still gets through. Three calls therefore leave one entry in the record.
TEST(EditorModeDispatcher, SuspensionDropsChangesButNotMessages)
{
    CEditorModeDispatcher dispatcher;
    SEditorRecord record;
    auto listener = std::make_shared<CEditorListener>(record);
    dispatcher.AddListener(listener);
    dispatcher.SetSuspended(true);
    dispatcher.OnObjectNameChanged(nullptr);
    dispatcher.OnParentChanged(nullptr, nullptr, nullptr);
    dispatcher.OnEditorMessage(2, "Duplicated GUID", "text");
    EXPECT_EQ(record.m_Calls, std::vector<std::string>{"message:Duplicated GUID"});
}

namespace
{
struct SAnalyticsRecord
{
    std::vector<std::string> m_Calls;
};
// Notes only the calls that the tests below compare; the other events have empty bodies and leave
// no trace in the record. Like the editor listener it refers to a record that must outlive it.
class CAnalytics final : public IAnalyticsService
{
public:
    explicit CAnalytics(SAnalyticsRecord& record) : m_Record(record) {}
    void TrackEvent(const char* name, const char* parameters) override
    {
        // Null parameters are allowed and written as "(null)", because adding a null pointer to a
        // std::string is undefined.
        m_Record.m_Calls.push_back(std::string("event:") + name + ":" + (parameters ? parameters : "(null)"));
    }
    void OnLocationEntered() override { m_Record.m_Calls.push_back("location"); }
    void MainMenuEntered() override { m_Record.m_Calls.push_back("main menu"); }
    void OnOptionsShown() override {}
    void OnHoGameStarted(const char*) override {}
    void OnHoGameFinished(const char*) override {}
    void OnHoMahjongFinished(const char*) override {}
    void OnMinigameStarted(const char* name) override
    {
        m_Record.m_Calls.push_back(std::string("minigame:") + name);
    }
    void OnMinigameFinished(const char*) override {}
    void OnMinigameSkipped(const char*) override {}
    void OnHintUsed() override {}
    void OnGameLoaded(int32_t kind, const char* name) override
    {
        // Kind and name are joined into one entry, so kind 3 with "bonus" becomes
        // "content:3:bonus".
        m_Record.m_Calls.push_back("content:" + std::to_string(kind) + ":" + name);
    }
    void OnGameUnloaded(int32_t, const char*) override {}
    void ReportAction() override {}
    void OnCutsceneStarted(const char*) override {}
    void OnCutsceneFinished(const char*) override {}
    void OnCutsceneSkipped(const char*) override {}
    void TrackLinkOpened(const char*) override {}
    void TrackAchievement(const char*) override {}

private:
    SAnalyticsRecord& m_Record;
};
// The smallest pack that can carry the analytics double. It makes the service once and hands out
// the same one for as long as it lives, so the calls land in a single record.
class CFeaturePackWithAnalytics final : public IFeaturePack
{
public:
    explicit CFeaturePackWithAnalytics(SAnalyticsRecord& record)
        : m_Service(std::make_shared<CAnalytics>(record))
    {
    }
    void OnActivate() override {}
    void OnDeactivate() override {}
    void Update() override {}
    std::shared_ptr<IAnalyticsService> GetAnalyticsService() override { return m_Service; }
    // The empty pointer says that this pack has no such reporter, whatever number is asked for.
    std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t) override { return {}; }

private:
    std::shared_ptr<IAnalyticsService> m_Service;
};
} // namespace

// An editor hosting the engine makes its own lists through the root: of the value types only.
TEST_F(RootServices, TheRootHandsOutEmptyDropDownListsOfValueTypes)
{
    CNilo& root = Start();
    // The loop prints the type on failure, since the four cases otherwise look alike. A fresh list
    // must report the type it was made with and hold no items.
    for (const int32_t type : {5, 9, 11, 13})
    {
        const std::shared_ptr<IDropDownList> list = root.CreateDropDownList(type);
        ASSERT_TRUE(list) << type;
        EXPECT_EQ(list->GetType(), type);
        EXPECT_EQ(list->GetItemCount(), 0);
    }
    CCapturedLog log;
    // Type 2 is bool, as the log line names it. It is refused with null and exactly one log line,
    // whose text has to match letter for letter.
    EXPECT_FALSE(root.CreateDropDownList(2));
    EXPECT_EQ(log.CountLine("Creaing DDL with unsupported type: bool"), 1);
}

// The reporting functions are free functions that find the service through the root's feature pack
// when they are called. Without a pack they do nothing and do not log; once one is set on the
// running root, the next call reaches it.
TEST_F(RootServices, AnalyticsReachTheServiceOnlyWhenThereIsOne)
{
    CNilo& root = Start();
    CCapturedLog log;
    ReportAnalyticsEvent("ce_endgame", "main");
    TrackMinigameStarted("Padlock");
    SetAnalyticsProperty("Device Type", "PC", 0);
    EXPECT_TRUE(log.Lines().empty());

    SAnalyticsRecord record;
    root.SetFeaturePack(std::make_shared<CFeaturePackWithAnalytics>(record));
    ReportAnalyticsEvent("ce_profilechange()", nullptr);
    TrackLocationEntered();
    TrackMinigameStarted("Padlock");
    TrackContentLoaded(3, "bonus");
    // The whole list is compared, so a lost, doubled or reordered call fails, and so would a trace
    // of the calls made before the pack was set.
    EXPECT_EQ(record.m_Calls, (std::vector<std::string>{"event:ce_profilechange():(null)", "location",
                                                        "minigame:Padlock", "content:3:bonus"}));
}

// Two locations are entered, one plain and one marked as the main menu. The single entry in the
// record must come from the second, and neither entering nor leaving may add any other recorded
// event.
TEST_F(RootServices, EnteringAMainMenuLocationIsReportedToTheAnalytics)
{
    CNilo& root = Start();
    SAnalyticsRecord record;
    root.SetFeaturePack(std::make_shared<CFeaturePackWithAnalytics>(record));
    for (const bool mainMenu : {false, true})
    {
        SHierarchyHolder hierarchy;
        auto node = std::make_shared<CProject_Hierarchy>();
        node->SetMainMenu(mainMenu);
        // The mark lies on the project node, so the node has to be in place before the location is
        // entered.
        hierarchy->SetProjectNode(node);
        hierarchy->EnterLocation();
        hierarchy->LeaveLocation();
    }
    EXPECT_EQ(record.m_Calls, std::vector<std::string>{"main menu"});
}

TEST(NiloRandom, FollowsTheRuntimeSequence)
{
    NiloSrand(1);
    // These are the numbers that rand() of the Windows C runtime gives after srand(1). Code that
    // relies on that sequence would see different results if the generator changed.
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected)
        EXPECT_EQ(NiloRand(), value);
    // Seeding again with the same number must restart the sequence from its first draw.
    NiloSrand(12345);
    const int32_t first = NiloRand();
    NiloSrand(12345);
    EXPECT_EQ(NiloRand(), first);
}

// With a fixed seed set, start-up seeding gives the same first number each time, and the same one
// as seeding by hand with 7.
TEST(NiloRandom, FixedSeedMakesStartUpRepeatable)
{
    SetFixedRandomSeed(7u);
    NiloSeedRandomAtStartup();
    const int32_t a = NiloRand();
    NiloSeedRandomAtStartup();
    EXPECT_EQ(NiloRand(), a);
    NiloSrand(7);
    EXPECT_EQ(NiloRand(), a);
    // The fixed seed outlasts the test, so it is cleared here; otherwise later tests in the
    // process would start from 7 as well.
    SetFixedRandomSeed(std::nullopt);
}

// A replay starts every sequence from the fixed seed again, wherever the draws had got to; with no fixed seed
// it leaves them where they are (a player's game is not dealt the same twice).
TEST(NiloRandom, AReplayRestartsFromTheFixedSeedOnly)
{
    SetFixedRandomSeed(7u);
    NiloSeedRandomAtStartup();
    const int32_t first = NiloRand();
    const int32_t firstMusic = NiloRand(ERandomStream::Music);
    // Both sequences are moved well past their first draw, so the replay has something to undo in
    // each of them.
    for (int i = 0; i < 50; ++i)
        NiloRand(), NiloRand(ERandomStream::Music);
    NiloReplayFixedSeed();
    EXPECT_EQ(NiloRand(), first);
    EXPECT_EQ(NiloRand(ERandomStream::Music), firstMusic);

    // Without a fixed seed the replay must not touch the sequence. After seeding with 7 and one
    // draw, the next number has to be the second; a restart would give the first again.
    SetFixedRandomSeed(std::nullopt);
    NiloSrand(7);
    NiloRand();
    const int32_t second = NiloRand();
    NiloSrand(7);
    NiloRand();
    NiloReplayFixedSeed();
    EXPECT_EQ(NiloRand(), second);
}

// A place's replay depends on the seed and the place alone: what was drawn before, and in which other place,
// does not move it; two places start apart; with no fixed seed it leaves the sequence where it is.
TEST(NiloRandom, APlaceReplayDealsThePlaceAloneFromTheSeed)
{
    SetFixedRandomSeed(7u);
    NiloSeedRandomAtStartup();
    NiloReplayFixedSeedFor("lamproom");
    const int32_t lampFirst = NiloRand();
    const int32_t lampSecond = NiloRand();
    NiloReplayFixedSeedFor("study");
    const int32_t studyFirst = NiloRand();
    // These draws move the sequence on in another place, which must not change what the lamp room
    // deals next.
    for (int i = 0; i < 50; ++i)
        NiloRand();
    NiloReplayFixedSeedFor("lamproom");
    EXPECT_EQ(NiloRand(), lampFirst);
    EXPECT_EQ(NiloRand(), lampSecond);
    NiloReplayFixedSeedFor("study");
    EXPECT_EQ(NiloRand(), studyFirst);
    // Two replays in a row with no draw between them: the later place decides the sequence, and
    // nothing of the earlier one remains.
    NiloReplayFixedSeedFor("lamproom");
    NiloReplayFixedSeedFor("study");
    // Two draws are compared together because two different sequences may share a single number by
    // chance.
    EXPECT_NE(std::make_pair(NiloRand(), NiloRand()), std::make_pair(lampFirst, lampSecond));

    // The new seed is not followed by a start-up seeding. The replay for a place reads the fixed
    // seed when it is called, so the same place must now deal differently.
    SetFixedRandomSeed(8u);
    NiloReplayFixedSeedFor("lamproom");
    EXPECT_NE(std::make_pair(NiloRand(), NiloRand()), std::make_pair(lampFirst, lampSecond));

    SetFixedRandomSeed(std::nullopt);
    NiloSrand(7);
    NiloRand();
    const int32_t second = NiloRand();
    NiloSrand(7);
    NiloRand();
    NiloReplayFixedSeedFor("lamproom");
    EXPECT_EQ(NiloRand(), second);
}

// A place's load draws from the seed and its name alone and gives the shared sequence back as it was: the
// room playing meanwhile draws on as if nothing had loaded. Without a fixed seed, or for a nameless place, the
// load draws on from the shared sequence.
TEST(NiloRandom, APlaceLoadDrawsFromItsNameAndGivesTheSequenceBack)
{
    // The foot's first two numbers are taken as the reference. The sequence is then restarted and
    // stopped after one draw, so that the load falls between the first and the second.
    SetFixedRandomSeed(7u);
    NiloReplayFixedSeedFor("foot");
    const int32_t footFirst = NiloRand();
    const int32_t footSecond = NiloRand();
    std::vector<int32_t> cellarLoad;
    NiloReplayFixedSeedFor("foot");
    NiloRand();
    {
        // The scope object needs a name: an unnamed one would be destroyed at the end of its own
        // statement, and the draws below would come from the foot's sequence.
        const CPlaceLoadRandomScope load("cellar");
        // Braces evaluate their items from left to right, so the two draws are stored in the order
        // they were made.
        cellarLoad = {NiloRand(), NiloRand()};
    }
    EXPECT_EQ(NiloRand(), footSecond) << "the foot's own sequence goes on";
    for (int i = 0; i < 30; ++i)
        NiloRand();
    {
        const CPlaceLoadRandomScope load("cellar");
        EXPECT_EQ((std::vector<int32_t>{NiloRand(), NiloRand()}), cellarLoad) << "whatever was drawn before";
    }
    // Entering a place and loading it use the same seed and name but must not deal the same
    // numbers.
    NiloReplayFixedSeedFor("cellar");
    EXPECT_NE((std::vector<int32_t>{NiloRand(), NiloRand()}), cellarLoad) << "apart from the entry's draws";

    NiloReplayFixedSeedFor("foot");
    {
        // With an empty name the scope leaves the shared sequence in use, so the draw is the
        // foot's first number, as it would be with no scope at all.
        const CPlaceLoadRandomScope load("");
        EXPECT_EQ(NiloRand(), footFirst) << "a nameless load draws on";
    }
    SetFixedRandomSeed(std::nullopt);
    NiloSrand(7);
    const int32_t first = NiloRand();
    NiloSrand(7);
    {
        const CPlaceLoadRandomScope load("cellar");
        // Without a fixed seed the place's name has no effect: the load gets the first number
        // after seeding with 7.
        EXPECT_EQ(NiloRand(), first);
    }
}

// A stream is the same generator with a state of its own: drawing from one moves neither the shared sequence
// nor another stream; a fixed seed at start-up replays every stream, and each starts apart from the others.
TEST(NiloRandom, StreamsDrawApartAndAFixedSeedReplaysThemAll)
{
    // The array is static, so the lambda below can use it without capturing it.
    static constexpr ERandomStream kStreams[] = {ERandomStream::HintCompass, ERandomStream::Music,
                                                 ERandomStream::AnimationShuffle, ERandomStream::Fader,
                                                 ERandomStream::SoundScript};
    // Takes eight numbers from each sequence. Row 0 is the shared sequence and row s + 1 is stream
    // s, which makes six rows for the five streams. The draws are taken in turn, so a stream that
    // moved another would spoil the rows.
    const auto firstDraws = []
    {
        std::vector<std::vector<int32_t>> draws(1 + std::size(kStreams));
        for (int i = 0; i < 8; ++i)
        {
            draws[0].push_back(NiloRand());
            for (size_t s = 0; s < std::size(kStreams); ++s)
                draws[s + 1].push_back(NiloRand(kStreams[s]));
        }
        return draws;
    };
    SetFixedRandomSeed(7u);
    NiloSeedRandomAtStartup();
    const std::vector<std::vector<int32_t>> seeded = firstDraws();
    // Each pair of rows is compared once, 15 pairs for six rows. Whole rows are compared, as
    // single numbers may coincide.
    for (size_t a = 0; a < seeded.size(); ++a)
        for (size_t b = a + 1; b < seeded.size(); ++b)
            EXPECT_NE(seeded[a], seeded[b]) << a << " and " << b;

    // Each stream drawn a hundred times more than the others, in turn: every other sequence is as it was.
    for (size_t busy = 0; busy <= std::size(kStreams); ++busy)
    {
        SCOPED_TRACE(busy);
        // Start-up seeding puts the shared sequence and the streams back to their beginning, so a
        // round does not inherit the draws of the round before.
        NiloSeedRandomAtStartup();
        for (int i = 0; i < 100; ++i)
        {
            if (busy == 0)
                NiloRand();
            else
                NiloRand(kStreams[busy - 1]);
        }
        const std::vector<std::vector<int32_t>> draws = firstDraws();
        for (size_t other = 0; other < draws.size(); ++other)
        {
            // The busy sequence is left out because it is a hundred draws ahead; the other five
            // must match the reference rows exactly.
            if (other != busy)
                EXPECT_EQ(draws[other], seeded[other]) << other;
        }
    }

    // A stream seeded by hand follows the runtime's sequence as the shared one does.
    NiloSrand(ERandomStream::HintCompass, 1);
    for (int32_t value : {41, 18467, 6334})
        EXPECT_EQ(NiloRand(ERandomStream::HintCompass), value);
    // Clears the process-wide fixed seed for the tests that follow.
    SetFixedRandomSeed(std::nullopt);
}
} // namespace Tovra::Test
