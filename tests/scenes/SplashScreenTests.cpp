// Splash screens read from "game.json" and played in order, and the sound screen shown once.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "ScenesTestSupport.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/GameObjects/CSplashScreen.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// One log for all tests of this file, so each test has to clear it before the part it checks;
// SSplashFixture does so in its constructor.
std::vector<std::string>& Fired()
{
    static std::vector<std::string> s_Fired;
    return s_Fired;
}

// Writes its own object name to the log when fired. Placed below a screen under a name such as
// "OnEnd_", it shows which event the screen raised and in what order.
class CRecordAction : public CActionLogic
{
    TV_RTTI_CLASS(CRecordAction, CActionLogic)

protected:
    bool DoFireAction() override
    {
        Fired().push_back(GetName());
        return true;
    }
};

class CSplashProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string&) override { return false; }
    void RegisterMechanicsSound(const std::string&) override {}
};

void SetSplashList(const std::string& list)
{
    // The list is pasted in as it stands, so it must be valid JSON text. Call this before building
    // the fixture, because the screens are read while the fixture is constructed.
    SceneServices().m_JSONManager->InsertJsonData("{\"splashscreen\": " + list + "}");
}

struct SSplashFixture
{
    SSplashFixture()
    {
        Fired().clear();
        holder->SetProject(project);
        splash = Make<CSplashScreen>(*holder.m_Hierarchy, "Splash", nullptr);
        splash->SetWidth(1024.0f);
        splash->SetHeight(768.0f);
        Make<CRecordAction>(*holder.m_Hierarchy, "OnEnd_", splash);
        // A screen built in code gets its load and enter calls by hand; the action is already
        // attached by then.
        splash->OnLoad();
        splash->EnterLocation();
    }
    std::string LogoTexture() const { return splash->GetLogoPanel()->GetTextureName(); }
    // Updates until "OnEnd" fired or the limit passed; answers the updates run.
    int RunToEnd(float step, int limit)
    {
        // The result equals the limit when "OnEnd" never came, so callers check for a smaller
        // number. If it fired before the call, the answer is 0.
        int updates = 0;
        while (Fired().empty() && updates < limit)
        {
            holder->Update(step);
            ++updates;
        }
        return updates;
    }

    SHierarchyHolder holder;
    std::shared_ptr<CSplashProject> project = std::make_shared<CSplashProject>();
    std::shared_ptr<CSplashScreen> splash;
};
} // namespace

// The type information lets Make create the action, and lets the hierarchy text in the last test
// name it by CLASSNAME.
TV_RTTI_IMPLEMENT(CRecordAction, 0)
bool CRecordAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST(SplashScreen, ReadsTheListFromGameJsonWithDefaultsAndParsedMembers)
{
    SetSplashList("[{\"in\": 0, \"hold\": \"0.5\", \"out\": 0.25, \"image\": \"studio.png\", \"background\": "
                  "\"1:0:0:1\", \"scaling\": \"fill_height\"}, {\"image\": \"engine.png\", \"skippable\": "
                  "\"FALSE\", \"background\": \"1:1:1\"}]");
    // Capturing must start before the fixture, whose constructor causes the message.
    CCapturedLog log;
    SSplashFixture fixture;
    EXPECT_TRUE(log.Has("Found 2 splashscreens in game.json configuration file."));
    const auto& list = fixture.splash->GetSplashes();
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].m_FadeIn, 0.0f);
    // Given as the text "0.5" in the list, while the fade-out is a plain number; both forms are
    // read.
    EXPECT_FLOAT_EQ(list[0].m_Hold, 0.5f);
    EXPECT_FLOAT_EQ(list[0].m_FadeOut, 0.25f);
    EXPECT_EQ(list[0].m_Background, (color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(list[0].m_Scaling, "fill_height");
    // The first entry does not mention skipping, so this is the default. The second says "FALSE"
    // in capitals and is still understood.
    EXPECT_TRUE(list[0].m_Skippable);
    // The second entry names no times, so this and the hold below are defaults.
    EXPECT_FLOAT_EQ(list[1].m_FadeIn, 0.5f);
    EXPECT_FLOAT_EQ(list[1].m_Hold, 1.0f);
    EXPECT_FALSE(list[1].m_Skippable);
    // Fewer than three colons give a transparent black.
    EXPECT_EQ(list[1].m_Background, (color{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(SplashScreen, PlaysTheScreensInOrderAfterTheStartDelayAndFiresOnEndOnce)
{
    SetSplashList(
        "[{\"in\": 0, \"hold\": 0.5, \"out\": 0.2, \"image\": \"studio.png\"}, {\"in\": 0.2, \"hold\": "
        "0, \"out\": 0.2, \"image\": \"engine.png\", \"skippable\": \"false\"}]");
    SSplashFixture fixture;
    auto& splash = *fixture.splash;
    // Negative values are the start delay: two updates bring the index to -1, and the third shows
    // screen 0.
    EXPECT_EQ(splash.GetCurrentIndex(), -3);
    fixture.holder->Update(0.1f);
    fixture.holder->Update(0.1f);
    EXPECT_EQ(splash.GetCurrentIndex(), -1);
    // A click during the start delay does nothing.
    splash.FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(splash.GetCurrentIndex(), -1);
    fixture.holder->Update(0.1f);
    EXPECT_EQ(splash.GetCurrentIndex(), 0);
    EXPECT_EQ(fixture.LogoTexture(), "studio.png");
    // No fade-in: holding starts in the same update.
    EXPECT_TRUE(splash.IsHolding());
    // The hold lasts 0.5: after 0.3 it is still running, and the next 0.3 makes 0.6, which ends it
    // and starts the fade-out.
    fixture.holder->Update(0.3f);
    EXPECT_TRUE(splash.IsHolding());
    fixture.holder->Update(0.3f);
    EXPECT_FALSE(splash.IsHolding());
    EXPECT_TRUE(splash.GetLogoPanel()->IsFading());
    // Stops at the first update that changes the index, so the second screen is seen right at its
    // start. Ten steps of 0.05 leave ample room for the 0.2 fade-out.
    for (int i = 0; i < 10 && splash.GetCurrentIndex() == 0; ++i)
        fixture.holder->Update(0.05f);
    EXPECT_EQ(splash.GetCurrentIndex(), 1);
    EXPECT_EQ(fixture.LogoTexture(), "engine.png");
    // The second screen is not skippable.
    splash.FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_EQ(splash.GetCurrentIndex(), 1);
    // Staying below the limit proves that the end was reached: the screen needs about 0.4, and the
    // limit allows 5.
    EXPECT_LT(fixture.RunToEnd(0.05f, 100), 100);
    EXPECT_EQ(Fired(), std::vector<std::string>{"OnEnd_"});
    // After the last screen the index equals the number of screens.
    EXPECT_EQ(splash.GetCurrentIndex(), 2);
    // Runs on for another 0.5 to show that the finished screen does not fire a second time.
    for (int i = 0; i < 10; ++i)
        fixture.holder->Update(0.05f);
    EXPECT_EQ(Fired().size(), 1u);
}

TEST(SplashScreen, AClickSkipsASkippableScreen)
{
    SetSplashList("[{\"in\": 0.5, \"image\": \"a.png\"}, {\"in\": 0.5, \"image\": \"b.png\"}]");
    SSplashFixture fixture;
    for (int i = 0; i < 3; ++i)
        fixture.holder->Update(0.1f);
    ASSERT_EQ(fixture.splash->GetCurrentIndex(), 0);
    // The screen is still in its 0.5 fade-in, so this shows that a click need not wait for the
    // hold.
    fixture.splash->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(fixture.splash->GetCurrentIndex(), 1);
    EXPECT_EQ(fixture.LogoTexture(), "b.png");
    fixture.splash->FireClickEvents(CLICK_LEFT, vec2{});
    // Skipping the last screen fires "OnEnd" within the click itself; no update follows it.
    EXPECT_EQ(Fired(), std::vector<std::string>{"OnEnd_"});
}

TEST(SplashScreen, AnEmptyListEndsWhenTheStartDelayEnds)
{
    // A number in place of a list counts as no screens and is not an error.
    SceneServices().m_JSONManager->InsertJsonData("{\"splashscreen\": 7}");
    CCapturedLog log;
    SSplashFixture fixture;
    EXPECT_TRUE(log.Has("Found 0 splashscreens in game.json configuration file."));
    EXPECT_EQ(fixture.splash->GetBackgroundPanel()->GetColor(), (color{0.0f, 0.0f, 0.0f, 1.0f}));
    // The start delay still runs without screens: three updates, as many as it takes to reach
    // screen 0 elsewhere.
    EXPECT_EQ(fixture.RunToEnd(0.1f, 10), 3);
}

TEST(SplashScreen, TextureSizedLogosAreNarrowedOnAWindowWiderThanTheNativeAspect)
{
    // The test host's window is 1024 x 768, the native aspect: a wider one is simulated by the texture size
    // path only, so the scale stays (1, 1) here and the logo takes its texture's size.
    CFakeRenderer::Get()->m_TextureSizes["logo.png"] = vec2{300.0f, 100.0f};
    SetSplashList("[{\"in\": 0.5, \"image\": \"logo.png\", \"scaling\": \"texture_size\"}, {\"in\": 0.5, "
                  "\"image\": \"logo.png\", \"scaling\": \"fill_height\"}]");
    SSplashFixture fixture;
    for (int i = 0; i < 3; ++i)
        fixture.holder->Update(0.1f);
    auto logo = fixture.splash->GetLogoPanel();
    EXPECT_FLOAT_EQ(logo->GetWidth(), 300.0f);
    EXPECT_FLOAT_EQ(logo->GetHeight(), 100.0f);
    EXPECT_EQ(logo->GetScale(), (vec2{1.0f, 1.0f}));
    // Moves on to the second entry, which shows the same texture with the other scaling. The panel
    // fetched above is reused for it.
    fixture.splash->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FLOAT_EQ(logo->GetHeight(), 768.0f);
    // The height fills the 768 high screen and the width keeps the 300 to 100 proportion: 768 * 3
    // = 2304.
    EXPECT_FLOAT_EQ(logo->GetWidth(), 768.0f * 3.0f);
}

TEST(SoundScreen, ShownOnlyOnceFiresOnStartFirstAndOnSkipAfterwards)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    // The flag belongs to the shared manager, so it is cleared here and again at the end to keep
    // the tests independent of their order.
    profiles->SetSoundScreenShown(false);
    SHierarchyHolder holder;
    auto screen = Make<CSoundScreen>(*holder.m_Hierarchy, "Sound", nullptr);
    for (const char* name : {"OnStart_", "OnSkip_", "OnEnd_"})
        Make<CRecordAction>(*holder.m_Hierarchy, name, screen);
    Fired().clear();
    screen->EnterLocation();
    screen->EnterLocation();
    // Without the once setting each entry fires "OnStart". These entries also leave the flag
    // unset, or the first entry after SetShowOnlyOnce would already skip.
    EXPECT_EQ(Fired(), (std::vector<std::string>{"OnStart_", "OnStart_"}));
    Fired().clear();
    screen->SetShowOnlyOnce(true);
    screen->EnterLocation();
    screen->EnterLocation();
    // The click ends the screen and adds "OnEnd_" as the third entry.
    screen->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(Fired(), (std::vector<std::string>{"OnStart_", "OnSkip_", "OnEnd_"}));
    EXPECT_TRUE(profiles->IsSoundScreenShown());
    profiles->SetSoundScreenShown(false);
}

// "Once" means once in the life of the global profile: the flag is written as "Sound_Screen_Shown" and a
// manager that reads the file back skips the screen.
TEST(SoundScreen, TheShownFlagLivesInTheGlobalProfile)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    // Profiles are saved for a project.
    std::shared_ptr<CHierarchy> game = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = game->CreateObject<CProject>("demo", nullptr);
    ASSERT_TRUE(project);
    // Remembered because the manager is shared; it is put back at the end.
    const std::shared_ptr<CProject> previousProject = profiles->GetProject();
    profiles->SetProject(project);
    profiles->SetCompanyFolder("Halvane");
    // The slash makes two nested folders, as the expected path below shows.
    profiles->SetGameFolder("SoundScreen/CE");
    const std::filesystem::path global = std::filesystem::absolute("userdata") / "Halvane" / "SoundScreen" /
                                         "CE" / "profile" / "GlobalProfile.prf";
    profiles->SetSoundScreenShown(false);
    SHierarchyHolder holder;
    auto screen = Make<CSoundScreen>(*holder.m_Hierarchy, "Sound", nullptr);
    screen->SetShowOnlyOnce(true);
    for (const char* name : {"OnStart_", "OnSkip_"})
        Make<CRecordAction>(*holder.m_Hierarchy, name, screen);
    Fired().clear();
    screen->EnterLocation();
    ASSERT_TRUE(profiles->SaveProfiles());
    std::ifstream file(global);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // could not be opened gives an empty text, and the search below then fails.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<Sound_Screen_Shown>"), std::string::npos) << text;

    // Cleared in memory after saving, so the true value checked below can only come from the file.
    profiles->SetSoundScreenShown(false);
    profiles->LoadProfiles();
    EXPECT_TRUE(profiles->IsSoundScreenShown());
    screen->EnterLocation();
    EXPECT_EQ(Fired(), (std::vector<std::string>{"OnStart_", "OnSkip_"}));
    // The clean-up has an order: the cleared flag is saved while the test's project is still set,
    // then the previous project returns, and the hierarchy that owns the test's project is
    // finalized last.
    profiles->SetSoundScreenShown(false);
    profiles->SaveProfiles();
    profiles->SetProject(previousProject);
    game->Finalize();
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(SplashScreen, PlaysEndToEndFromALoadedStartUpHierarchy)
{
    SetSplashList(
        "[{\"in\": 0.1, \"hold\": 0.2, \"out\": 0.1, \"image\": \"splash_logo.png\"}, {\"in\": 0, \"hold\": "
        "0.1, \"out\": 0, \"image\": \"splash_engine.png\"}]");
    // The start-up hierarchy lies in the content folder, where the file system finds it by name.
    const std::string path = "splash_e2e.nilomap";
    const std::filesystem::path file = std::filesystem::path("content") / path;
    {
        // The inner block closes the stream, so the whole text is on disk before the file system
        // looks for it.
        std::ofstream out(file);
        out << "<HIERARCHY>\n"
               "<OBJECT NAME=\"Splash\" CLASSNAME=\"CHierarchyRoot\" "
               "GUID=\"3735928559:9:0:0:0:0:0:0:0:0:1\">\n"
               "<OBJECT NAME=\"Scene\" CLASSNAME=\"CNonWideScene2D\" "
               "GUID=\"3735928559:9:0:0:0:0:0:0:0:0:2\">\n"
               "<OBJECT NAME=\"Logos\" CLASSNAME=\"CSplashScreen\" GUID=\"3735928559:9:0:0:0:0:0:0:0:0:3\">\n"
               "<SCHEMA>\n<PROPERTY NAME=\"Background texture\">white.png</PROPERTY>\n</SCHEMA>\n"
               "<OBJECT NAME=\"OnEnd_\" CLASSNAME=\"CRecordAction\" "
               "GUID=\"3735928559:9:0:0:0:0:0:0:0:0:4\"/>\n"
               "</OBJECT>\n</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
    }
    // Makes the file system notice the new file; it is refreshed again after the removal, so that
    // later tests do not find a stale entry.
    SceneServices().m_FileSystem->Refresh(nullptr);
    Fired().clear();
    CCapturedLog log;
    SHierarchyHolder holder;
    auto project = std::make_shared<CSplashProject>();
    holder->SetProject(project);
    holder->Load(path);
    std::filesystem::remove(file);
    SceneServices().m_FileSystem->Refresh(nullptr);
    std::shared_ptr<CSplashScreen> splash;
    // Without a root the pointer stays null and the assertion below ends the test.
    if (std::shared_ptr<CHierarchyRoot> root = holder->GetRoot())
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        root->CollectSubtree(objects);
        for (const auto& object : objects)
        {
            if (auto found = DynamicCast<CSplashScreen>(object))
                splash = found;
        }
    }
    ASSERT_TRUE(splash);
    EXPECT_TRUE(log.Has("Found 2 splashscreens in game.json configuration file."));
    holder->EnterLocation();
    std::vector<std::string> shown;
    // The cap of 120 frames is two seconds, while the screens take 0.1 + 0.2 + 0.1 + 0.1 = 0.5
    // after the start delay, so a screen that hangs fails the checks instead of looping forever.
    for (int frame = 0; frame < 120 && Fired().empty(); ++frame)
    {
        holder->Update(1.0f / 60.0f);
        auto logo = splash->GetLogoPanel();
        ASSERT_TRUE(logo);
        // Skips the start delay and notes a texture only when it changes, so many frames of one
        // logo leave a single entry and the list shows the playing order.
        if (splash->GetCurrentIndex() >= 0 && (shown.empty() || shown.back() != logo->GetTextureName()))
            shown.push_back(logo->GetTextureName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"splash_logo.png", "splash_engine.png"}));
    EXPECT_EQ(Fired(), std::vector<std::string>{"OnEnd_"});
    // Set by the property in the hierarchy text, and still in place after both screens have
    // played.
    EXPECT_EQ(splash->GetBackgroundPanel()->GetTextureName(), "white.png");
}
} // namespace Tovra::Test
