// The survey's log: the file name a project gives it (never outside the working folder, the project's name
// cut on a character boundary) and the line of one answer (its seven fields, any object name kept in its
// own quoted field on its own line); the survey object: its required references, its connection to the HUD,
// the dialog cycle from an item's click to the answer's line and the item's pick, the picture's fit, and the
// scene it gives a location's HO switcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Source/GameObjects/HO/CHOSurvey.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// The log is written in the working folder: each test that writes one runs in a folder of its own.
class CScopedWorkingFolder
{
public:
    CScopedWorkingFolder() : m_Previous(std::filesystem::current_path())
    {
        char pattern[] = "/tmp/tovra-survey-XXXXXX";
        m_Folder = mkdtemp(pattern);
        std::filesystem::current_path(m_Folder);
    }
    ~CScopedWorkingFolder()
    {
        std::filesystem::current_path(m_Previous);
        std::filesystem::remove_all(m_Folder);
    }
    CScopedWorkingFolder(const CScopedWorkingFolder&) = delete;
    CScopedWorkingFolder& operator=(const CScopedWorkingFolder&) = delete;
    // The lines of the one log file the folder holds; empty when there is none.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
        {
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);)
                lines.push_back(line);
        }
        return lines;
    }
    size_t FileCount() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_Folder),
                                                 std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Folder;
};

// A location with a HUD, the desk scene's two items and a survey: its picture panel in a 100 x 50 box, its
// name label, and a dialog with the buttons "Yes" and "No".
struct SSurveyWorld : SDeskSceneWorld
{
    SSurveyWorld() : SDeskSceneWorld({"Pen", "Ink"})
    {
        hud = Make<CHUD>("HUD", m_Root);
        hud->OnLoad();
        survey = Make<CHOSurvey>("Survey", m_Scene);
        auto box = Make<CPanel>("Box", survey);
        box->SetWidth(100.0f);
        box->SetHeight(50.0f);
        image = Make<CPanel>("Picture", box);
        label = Make<CLabel>("Name", survey);
        dialog = Make<CPanel>("Dialog", survey);
        yes = Make<CButton>("Yes", dialog);
        no = Make<CButton>("No", dialog);
        SetHOReference(*survey, "HO Image Panel", *image);
        SetHOReference(*survey, "HO Label", *label);
        SetHOReference(*survey, "HO Dialog", *dialog);
        EditFieldText(*survey, "Show Survey Dialogs", "1");
    }
    void Click(const std::shared_ptr<CWidget>& widget) { widget->FireClickEvents(CLICK_LEFT, vec2{0.0f, 0.0f}); }
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CHOSurvey> survey;
    std::shared_ptr<CPanel> image;
    std::shared_ptr<CLabel> label;
    std::shared_ptr<CPanel> dialog;
    std::shared_ptr<CButton> yes;
    std::shared_ptr<CButton> no;
};
} // namespace

TEST(HOSurvey, TheLogFileNameStaysInTheWorkingFolder)
{
    const struct
    {
        const char* m_Project;
        int64_t m_Seconds;
        const char* m_Name;
    } cases[] = {
        {"demo", 1700000000, "SL_demo_1700000000.csv"},
        // 25 bytes of the name at most.
        {"abcdefghijklmnopqrstuvwxyz0123", 1, "SL_abcdefghijklmnopqrstuvwxy_1.csv"},
        // Separators and ".." would lead elsewhere.
        {"../../etc/passwd", 5, "SL_etcpasswd_5.csv"},
        {"C:\\games\\tovra", 5, "SL_Cgamestovra_5.csv"},
        {"a....b", 5, "SL_ab_5.csv"},
        {"new\nline", 5, "SL_newline_5.csv"},
        // Times past 2038 keep their digits.
        {"demo", 4102444800LL, "SL_demo_4102444800.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHOSurvey::BuildLogFileName(c.m_Project, c.m_Seconds), c.m_Name) << c.m_Project;
}

TEST(HOSurvey, TheProjectNameIsCutOnACharacterBoundary)
{
    // 24 one-byte letters and a two-byte "é": the 25-byte cut would fall inside the "é".
    const std::string name = std::string(24, 'a') + "\xC3\xA9" + "z";
    EXPECT_EQ(CHOSurvey::BuildLogFileName(name, 1), "SL_" + std::string(24, 'a') + "_1.csv");
    // A three-byte character that ends exactly at the cut stays whole.
    const std::string euro = std::string(22, 'a') + "\xE2\x82\xAC" + "b";
    EXPECT_EQ(CHOSurvey::BuildLogFileName(euro, 1), "SL_" + std::string(22, 'a') + "\xE2\x82\xAC" + "_1.csv");
}

TEST(HOSurvey, ALogLineKeepsEveryNameInItsOwnField)
{
    EXPECT_EQ(CHOSurvey::FormatLogLine(1700000000, 12.5, 0.25, "study.xml", "Watch", "Yes", 2),
              "1700000000;12.500000;0.250000;\"study.xml\";\"Watch\";\"Yes\";2\n");
    // A quote is doubled, a line break becomes a blank: the line stays one line of seven fields.
    EXPECT_EQ(CHOSurvey::FormatLogLine(1, 0.0, 0.0, "a\"b", "two\nlines", "x\r\ny", 0),
              "1;0.000000;0.000000;\"a\"\"b\";\"two lines\";\"x  y\";0\n");
    EXPECT_EQ(CHOSurvey::FormatLogLine(4102444800LL, 0.0, 0.0, "", "", "", -1),
              "4102444800;0.000000;0.000000;\"\";\"\";\"\";-1\n");
}

// Without its three references the survey is not registered and hooks nothing: items are picked directly.
TEST(HOSurvey, ASurveyWithoutItsReferencesStaysOut)
{
    SSurveyWorld world;
    EditFieldText(*world.survey, "HO Dialog", "");
    CCapturedLog log;
    world.survey->OnLoad();
    EXPECT_TRUE(log.HasLine("Required properties not set! Set: 'HO Image Panel', 'HO Label', 'HO Dialog'"));
    EXPECT_NE(CHOSurvey::GetActiveSurvey(), world.survey);
    world.survey->EnterLocation();
    world.desk->StartHoGame();
    world.Click(world.items[0]);
    EXPECT_TRUE(world.items[0]->IsFound());
}

// With its dialogs on, the first enter moves the survey under the HUD; from then on it captures the clicks.
// Without a HUD, or with the dialogs off, it never does.
TEST(HOSurvey, TheSurveyConnectsToTheHUDOnEnter)
{
    {
        SSurveyWorld world;
        world.survey->OnLoad();
        ASSERT_EQ(CHOSurvey::GetActiveSurvey(), world.survey);
        EXPECT_FALSE(world.survey->IsCapturingClicks());
        CCapturedLog log;
        world.survey->EnterLocation();
        EXPECT_EQ(log.CountLine("-> Connected Survey to HUD"), 1);
        EXPECT_EQ(world.survey->GetParent(), world.hud);
        EXPECT_TRUE(world.survey->IsCapturingClicks());
        world.survey->EnterLocation();
        EXPECT_EQ(log.CountLine("-> Connected Survey to HUD"), 1) << "once";
    }
    {
        SSurveyWorld world;
        EditFieldText(*world.survey, "Show Survey Dialogs", "0");
        world.survey->OnLoad();
        world.survey->EnterLocation();
        EXPECT_FALSE(world.survey->IsCapturingClicks());
        EXPECT_EQ(world.survey->GetParent(), world.m_Scene);
    }
}

// An item's click shows the survey with the item's name and picture instead of picking it; a button writes one
// line to "SL_<project>_<seconds>.csv", then the item is picked and the survey hides. Lines accumulate in the
// one file of the run; the click count is the left-button releases since the last line, less one.
TEST(HOSurvey, AnAnswerWritesItsLineAndPicksTheItem)
{
    CScopedWorkingFolder folder;
    SSurveyWorld world;
    world.survey->OnLoad();
    EXPECT_EQ(world.survey->GetLogFileName().rfind("SL_demo_", 0), 0u) << world.survey->GetLogFileName();
    world.survey->EnterLocation();
    world.desk->StartHoGame();
    world.survey->Hide();

    world.Click(world.items[0]);
    EXPECT_FALSE(world.items[0]->IsFound()) << "the survey asks first";
    EXPECT_TRUE(world.survey->IsVisible());
    EXPECT_EQ(world.survey->GetRememberedItem(), world.items[0]);
    EXPECT_EQ(world.label->GetText(), "Pen") << "no dictionary: the key shows as it is";
    world.Click(world.yes);
    EXPECT_TRUE(world.items[0]->IsFound());
    EXPECT_FALSE(world.survey->IsVisible());

    world.Click(world.items[1]);
    world.Click(world.no);
    EXPECT_TRUE(world.items[1]->IsFound());

    const std::vector<std::string> lines = folder.LogLines();
    ASSERT_EQ(folder.FileCount(), 1u);
    ASSERT_EQ(lines.size(), 2u);
    const struct
    {
        const char* m_Item;
        const char* m_Button;
        const char* m_Clicks;
    } expected[] = {{"\"Pen\"", "\"Yes\"", "0"}, {"\"Ink\"", "\"No\"", "-1"}};
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::vector<std::string> fields;
        std::stringstream stream(lines[i]);
        for (std::string field; std::getline(stream, field, ';');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 7u) << lines[i];
        EXPECT_GT(std::atoll(fields[0].c_str()), 1600000000LL) << "the wall-clock second";
        EXPECT_EQ(fields[4], expected[i].m_Item);
        EXPECT_EQ(fields[5], expected[i].m_Button);
        EXPECT_EQ(fields[6], expected[i].m_Clicks);
    }
}

// An inactive or an already found item opens no dialog.
TEST(HOSurvey, AnInactiveOrFoundItemOpensNoDialog)
{
    // The answer that finds the second item writes its line.
    CScopedWorkingFolder folder;
    SSurveyWorld world;
    world.survey->OnLoad();
    world.survey->EnterLocation();
    world.desk->StartHoGame();
    world.survey->Hide();
    world.items[0]->SetNoInput(true);
    world.survey->ShowPanel(SEventCallInfo{world.items[1]});
    world.survey->Hide();
    world.survey->LogSurvey(SEventCallInfo{world.yes});
    ASSERT_TRUE(world.items[1]->IsFound());
    world.survey->ShowPanel(SEventCallInfo{world.items[1]});
    EXPECT_FALSE(world.survey->IsVisible()) << "found";
    EditFieldText(*world.items[0], "Item active", "0");
    world.survey->ShowPanel(SEventCallInfo{world.items[0]});
    EXPECT_FALSE(world.survey->IsVisible()) << "inactive";
    EXPECT_FALSE(world.survey->GetRememberedItem());
}

// The picture fits the 100 x 50 box by shrinking uniformly; a smaller one keeps its size.
TEST(HOSurvey, ThePictureShrinksToItsBoxButNeverGrows)
{
    const struct
    {
        vec2 m_Item;
        vec2 m_Shown;
    } cases[] = {
        {{40.0f, 20.0f}, {40.0f, 20.0f}},
        {{200.0f, 50.0f}, {100.0f, 25.0f}},
        {{50.0f, 100.0f}, {25.0f, 50.0f}},
        {{400.0f, 400.0f}, {50.0f, 50.0f}},
    };
    SSurveyWorld world;
    world.survey->OnLoad();
    for (const auto& c : cases)
    {
        world.items[0]->SetWidth(c.m_Item.x);
        world.items[0]->SetHeight(c.m_Item.y);
        world.image->SetPosition(vec2{5.0f, 5.0f});
        world.survey->ShowPanel(SEventCallInfo{world.items[0]});
        EXPECT_EQ((vec2{world.image->GetWidth(), world.image->GetHeight()}), c.m_Shown) << c.m_Item.x;
        EXPECT_EQ(world.image->GetPosition(), (vec2{0.0f, 0.0f}));
    }
}

// A location whose scenes are all done but which still has unfound items gets a scene of the survey's own,
// "Survey_" and the location's file name, after the others in order, added to the HO switcher leading there;
// a location with a scene still to play, or asked not to create, gets none.
TEST(HOSurvey, ALocationWithUnfoundItemsGetsASurveyScene)
{
    SSurveyWorld world;
    const std::string name = "Survey_" + world.m_Project->GetHierarchyFileName(world.m_Hierarchy);
    auto switcher = world.Make<CHOSwitcher>("DeskSwitcher");
    world.survey->OnLoad();

    EXPECT_TRUE(world.survey->EnsureSurveyInstance(world.m_Hierarchy, false, switcher));
    EXPECT_FALSE(world.m_Root->FindChild(name)) << "the desk scene is still to play";
    // The scene is done while both its items are still hidden (it asked for none of them).
    world.desk->SetCounts(0, 0);
    ASSERT_TRUE(world.desk->IsFinished(false));
    EXPECT_TRUE(world.survey->EnsureSurveyInstance(world.m_Hierarchy, true, switcher));
    EXPECT_FALSE(world.m_Root->FindChild(name)) << "asked not to create";
    EXPECT_FALSE(world.survey->EnsureSurveyInstance(nullptr, false, switcher));

    EXPECT_TRUE(world.survey->EnsureSurveyInstance(world.m_Hierarchy, false, switcher));
    auto own = DynamicCast<CHOInstance>(world.m_Root->FindChild(name));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetOrderNumber(), 2);
    EXPECT_FALSE(own->IsInputEnabled());
    ASSERT_FALSE(switcher->GetInstances().empty());
}

// What the survey is not written for is skipped with a line in the log: an answer from something that is no
// button writes no line (the item is still picked), an item gone before the answer is not picked, a dialog
// that lost its label asks nothing (the item is left to its click), and a location with unfound items but no
// scene to place the survey's own beside gets none.
TEST(HOSurvey, WhatTheSurveyCannotUseIsSkippedWithALogLine)
{
    CScopedWorkingFolder folder;
    {
        SSurveyWorld world;
        world.survey->OnLoad();
        world.survey->EnterLocation();
        world.desk->StartHoGame();
        world.survey->ShowPanel(SEventCallInfo{world.items[0]});
        CCapturedLog log;
        world.survey->LogSurvey(SEventCallInfo{world.label});
        EXPECT_TRUE(log.Has("Survey 'Survey' answered by something that is no button"));
        EXPECT_TRUE(folder.LogLines().empty());
        EXPECT_TRUE(world.items[0]->IsFound());
    }
    {
        SSurveyWorld world;
        world.survey->OnLoad();
        world.survey->ShowPanel(SEventCallInfo{world.items[0]});
        world.m_Hierarchy->DestroyObject(world.items[0]);
        world.items[0].reset();
        CCapturedLog log;
        world.survey->LogSurvey(SEventCallInfo{world.yes});
        EXPECT_TRUE(log.Has("Survey 'Survey': the item 'Pen' it asked about is gone"));
        EXPECT_FALSE(world.survey->IsVisible());
    }
    {
        SSurveyWorld world;
        world.survey->OnLoad();
        world.survey->Hide();
        world.m_Hierarchy->DestroyObject(world.label);
        CCapturedLog log;
        world.survey->ShowPanel(SEventCallInfo{world.items[0]});
        EXPECT_TRUE(log.Has("Survey 'Survey' has lost its 'HO Label' or 'HO Image Panel'"));
        EXPECT_FALSE(world.survey->IsVisible());
        EXPECT_FALSE(world.survey->GetRememberedItem());
    }
    {
        SSurveyWorld world;
        world.survey->OnLoad();
        world.AddItem("Coin");
        world.m_Hierarchy->DestroyObject(world.desk);
        const uint32_t children = world.m_Root->GetChildCount();
        CCapturedLog log;
        EXPECT_TRUE(world.survey->EnsureSurveyInstance(world.m_Hierarchy, false, nullptr));
        EXPECT_TRUE(log.Matches("Survey: '.*' has unfound HO items but no HO scene to place its own beside"));
        EXPECT_EQ(world.m_Root->GetChildCount(), children) << "no scene made";
    }
}
} // namespace Tovra::Test
