// Minor and major comments: the panel kind, the expert text, the voice, the lips and the fonts.

#include <gtest/gtest.h>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Actions/CCommentActions.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CCommentPreset.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/actions_media/MediaTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Records the lines it is asked to speak.
class CSpeakingLipsync : public CLipsync
{
    TV_RTTI_CLASS(CSpeakingLipsync, CLipsync)

public:
    // Only the line's name is kept. The sound instance is ignored and the base class is not
    // called, so no voice needs to exist for the test.
    void Start(const std::string& baseName, const std::shared_ptr<ISoundInstance>&) override
    {
        m_Lines.push_back(baseName);
    }
    // In the order spoken, so back() is the line of the latest firing.
    std::vector<std::string> m_Lines;
};
TV_RTTI_IMPLEMENT(CSpeakingLipsync, 0)
bool CSpeakingLipsync::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The class has no reflected members of its own.
    return true;
}

namespace
{
// Gives each test its own profile manager with an active player, and one loaded comment panel with
// a label. Minor comments made with MakeComment show on that panel.
class Comments : public testing::Test
{
protected:
    void SetUp() override
    {
        // The number is static, so it goes on counting from test to test and each set-up gets a
        // game folder name of its own within the run.
        static int run = 0;
        // The manager is a singleton that earlier code may have left in use. It is released and
        // created again so that the test starts without the former active profile.
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        m_Profiles->SetGameFolder("MediaActions" + std::to_string(++run));
        m_Profiles->SetCompanyFolder("Halvane");
        m_Player = m_Profiles->CreateNewProfile("Player");
        ASSERT_TRUE(m_Player);
        // The expert text depends on the difficulty of the active profile, so tests can steer it
        // through m_Player.
        m_Profiles->SetActiveProfile(m_Player);
        m_Label = m_H.Make<CLabel>("MinorLabel");
        m_Label->SetFontName("PanelFont");
        m_Panel = m_H.Make<CComment>("MinorPanel");
        // The label is named before OnLoad runs, so the panel has its link in place when it loads.
        EditFieldText(*m_Panel, "Comment Text Label", GuidText(*m_Label));
        m_Panel->OnLoad();
    }
    // The fixture's own shared pointers go first, since a held one would keep the old manager
    // alive past its release. A new instance is then created, so code that runs later still finds
    // one.
    void TearDown() override
    {
        m_Player.reset();
        m_Profiles.reset();
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
    }
    // Builds a comment action with its voiceover off, so firing it needs no voice. Without an
    // expert text the entry is left empty, which makes the action use its normal text.
    std::shared_ptr<CInvokeCommentAction> MakeComment(const std::string& name, const std::string& text,
                                                      const std::string& expert = {})
    {
        auto action = m_H.Make<CInvokeCommentAction>(name);
        EditFieldText(*action, "Comment", text);
        EditFieldText(*action, "Expert Comment", expert);
        EditFieldText(*action, "Play voiceover", "0");
        return action;
    }

    SActionsHierarchy m_H;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<CLabel> m_Label;
    std::shared_ptr<CComment> m_Panel;
};
} // namespace

// "DEFAULT" is an old name for the minor kind. After the firing GetKind reports "Minor", so the
// translated kind is what the action keeps. "Default" differs only in case and is taken as an
// unknown kind, for which no panel exists.
TEST_F(Comments, TheOldDefaultKindShowsOnMinorAndStaysMinor)
{
    auto action = MakeComment("Say", "LINE_HELLO");
    EditFieldText(*action, "type", "DEFAULT");
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(m_Panel->IsShown());
    EXPECT_EQ(action->GetKind(), "Minor");

    auto other = MakeComment("Other", "LINE_HELLO");
    EditFieldText(*other, "type", "Default");
    EXPECT_FALSE(other->FireAction()) << "only the exact old name is translated";
    EXPECT_EQ(other->GetKind(), "Default");
}

TEST_F(Comments, TheExpertTextShowsAtDifficultyTwoAndThree)
{
    auto speaking = m_H.Make<CSpeakingLipsync>("Mouth");
    // Made directly and not through MakeComment, which would turn the voiceover off: the checks
    // below read the last voice line.
    auto action = m_H.Make<CInvokeLipsyncCommentAction>("Say");
    EditFieldText(*action, "Comment", "LINE_EASY");
    EditFieldText(*action, "Expert Comment", "LINE_HARD");
    EditFieldText(*action, "Lipsync", GuidText(*speaking));
    auto plain = MakeComment("Plain", "LINE_ONLY");
    // The change comes between 1 and 2: difficulties 0 and 1 speak the normal line, 2 and 3 the
    // expert one.
    const std::pair<int32_t, const char*> cases[] = {{0, "LINE_EASY"}, {1, "LINE_EASY"}, {2, "LINE_HARD"},
                                                     {3, "LINE_HARD"}};
    for (const auto& [difficulty, spoken] : cases)
    {
        SCOPED_TRACE(difficulty);
        // The difficulty is changed between firings of one action, so the choice of text must be
        // made anew at each firing.
        m_Player->SetDifficulty(difficulty);
        ASSERT_TRUE(action->FireAction());
        EXPECT_EQ(CComment::GetLastVoice(), spoken);
        ASSERT_FALSE(speaking->m_Lines.empty());
        EXPECT_EQ(speaking->m_Lines.back(), "LINE_EASY") << "the lips follow the Comment entry";
        EXPECT_TRUE(plain->FireAction()) << "an empty expert text falls back";
    }
    // One line for each of the four firings. The plain comments fired in the same loop have no
    // lipsync and add none.
    EXPECT_EQ(speaking->m_Lines.size(), 4u);

    // No panel of the kind: nothing shows and the lips stay still.
    EditFieldText(*action, "type", "Major");
    EXPECT_FALSE(action->FireAction());
    EXPECT_EQ(speaking->m_Lines.size(), 4u);
}

// The action compares the current language with each entry of its list. On a match nothing is
// shown and the firing answers false.
TEST_F(Comments, ASubtitleIsSkippedOnlyInItsIgnoredLanguages)
{
    const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    ASSERT_NE(files, nullptr);
    // The language belongs to the shared file system service and not to this fixture, so it is
    // kept here and put back at the end for the tests that follow.
    const std::string before = files->GetLanguage();
    files->SetLanguage("de");
    auto action = m_H.Make<CInvokeSubtitleCommentAction>("Subtitle");
    EditFieldText(*action, "Comment", "LINE_SUB");
    EditFieldText(*action, "Play voiceover", "0");
    const std::shared_ptr<IProperty> ignored = action->GetPropertyByName("Ignored Languages");
    ASSERT_NE(ignored, nullptr);
    struct
    {
        std::vector<std::string> m_Ignored;
        bool m_Shown;
    } const cases[] = {
        {{}, true},               // an empty list never suppresses
        {{"fr", "en"}, true},     // other languages only
        {{"fr", "de"}, false},    // the current one among others
        {{"de"}, false},
        {{"DE", "de_AT"}, true},  // compared exactly
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Ignored.size());
        // The list is sized before its elements are written by index. Resizing also drops surplus
        // entries of the row before, as when the row with one entry follows one with two.
        ignored->ResizeElements(static_cast<uint32_t>(c.m_Ignored.size()));
        for (uint32_t i = 0; i < c.m_Ignored.size(); ++i)
            EXPECT_TRUE(ignored->SetElementText(i, c.m_Ignored[i]));
        // A row that shows the comment leaves the panel open. Without hiding it first, a
        // suppressed row would find it still shown.
        m_Panel->HideComment();
        EXPECT_EQ(action->FireAction(), c.m_Shown);
        EXPECT_EQ(m_Panel->IsShown(), c.m_Shown);
    }
    files->SetLanguage(before);
}

TEST_F(Comments, FontsComeFromThePresetOrTheContentsBlackBarFont)
{
    auto action = MakeComment("Say", "LINE_A", "LINE_B");
    std::vector<std::string> fonts;
    // No preset exists yet, so the font comes from the fallback and not from the panel's label,
    // which uses "PanelFont".
    action->GetTextFontName("Comment", 1, fonts, "");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0], "BlackBar_CE");

    // Presets are found in a separate hierarchy named "project", below a table object and a group
    // inside it. The holder stays alive until the end of the test so that the lookups can reach
    // them.
    SHierarchyHolder project("project");
    auto table = project->CreateObject<CProject_CommentPresets>("Presets", project->GetRoot());
    auto list = project->CreateObject("Presets", "CGroup", table);
    auto first = project->CreateObject<CCommentPreset>("First", list);
    first->SetPreset("Default", "PresetFont", color{0.0f, 0.0f, 0.0f, 0.0f});
    // A second preset of the same name, placed later in the list. The result below is
    // "PresetFont", so the first match wins.
    project->CreateObject<CCommentPreset>("Second", list)->SetPreset("Default", "Later", color{});
    fonts.clear();
    action->GetTextFontName("Expert Comment", 1, fonts, "");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0], "PresetFont");

    std::vector<std::pair<std::string, std::string>> texts;
    // Both texts of the action are gathered, each paired with the font it will be drawn in,
    // whatever the current difficulty is.
    action->GatherFontTexts(texts);
    const std::vector<std::pair<std::string, std::string>> expected = {{"PresetFont", "LINE_A"},
                                                                       {"PresetFont", "LINE_B"}};
    EXPECT_EQ(texts, expected);

    // A kind without a panel gives no font, so the texts are left out and a message with the
    // action's path is logged.
    EditFieldText(*action, "type", "Nowhere");
    CCapturedLog log;
    texts.clear();
    action->GatherFontTexts(texts);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(log.HasLine("[GatherFontTexts] Unable to get font name for Comment from CComment in " +
                            action->GetPath() + "!"));
}

// A major comment writes into a label named by the action itself, not into a panel, and its type
// selects the preset that styles this label.
TEST_F(Comments, AMajorCommentStylesClearsShowsAndTypesIntoItsLabel)
{
    SHierarchyHolder project("project");
    auto table = project->CreateObject<CProject_CommentPresets>("Presets", project->GetRoot());
    auto list = project->CreateObject("Presets", "CGroup", table);
    project->CreateObject<CCommentPreset>("Angry", list)->SetPreset("Angry", "AngryFont", color{1.0f, 0.0f, 0.0f, 1.0f});
    project->CreateObject<CCommentPreset>("Blank", list)->SetPreset("Blank", "", color{0.0f, 0.0f, 0.0f, 0.0f});

    auto label = m_H.Make<CLabel>("Plain");
    label->SetFontName("OwnFont");
    // The label starts hidden, so its being visible later must come from the firing.
    label->SetVisible(false);
    auto speaking = m_H.Make<CSpeakingLipsync>("Mouth");
    auto action = m_H.Make<CInvokeLipsyncMajorCommentAction>("Major");
    EditFieldText(*action, "Comment", "LINE_MAJOR");
    EditFieldText(*action, "Major Comment Type", "Blank");
    EditFieldText(*action, "Lipsync", GuidText(*speaking));
    EXPECT_FALSE(action->FireAction()) << "no label";
    // The missing label stops the action before the lips are started.
    EXPECT_TRUE(speaking->m_Lines.empty());

    EditFieldText(*action, "Label", GuidText(*label));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(label->GetFontName(), "OwnFont") << "a preset without font or colour changes nothing";
    EXPECT_TRUE(label->IsVisibleLocal());
    EXPECT_EQ(CComment::GetLastVoice(), "LINE_MAJOR");
    ASSERT_EQ(speaking->m_Lines.size(), 1u);

    // This preset has a font and a colour, so the same label now loses "OwnFont".
    EditFieldText(*action, "Major Comment Type", "Angry");
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(label->GetFontName(), "AngryFont");
    std::vector<std::pair<std::string, std::string>> texts;
    action->GatherFontTexts(texts);
    // There is one pair, for the comment text alone, and its font is that of the chosen preset.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::make_pair(std::string("AngryFont"), std::string("LINE_MAJOR")));

    // This action has no label, so there is nothing to take a font from. Both queries then log a
    // message with the action's path instead of failing.
    auto lost = m_H.Make<CInvokeMajorCommentAction>("Lost");
    CCapturedLog log;
    std::vector<std::string> fonts;
    lost->GetTextFontName("Comment", 0, fonts, "");
    EXPECT_TRUE(fonts.empty());
    EXPECT_TRUE(log.HasLine("[GetFont] Unable to lock label in " + lost->GetPath() + " to check font name!"));
    // The earlier pair is still in texts, so this call is judged by its log line alone.
    lost->GatherFontTexts(texts);
    EXPECT_TRUE(log.HasLine("[GatherFontTexts] Unable to get font name for MajorComment in " + lost->GetPath() + "!"));
}
} // namespace Tovra::Test
