// The strategy guide loaded from map XML: a guide with a template page (a title label and a three-line
// content label, 20 characters a line in the recording renderer's monospaced font, and two thumbnail
// switchers), a page-number label, previous, next and back widgets, and chapters whose step keys the test
// dictionary turns into texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuide.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePage.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePopupSwitcher.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
std::string GuideRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

std::string GuideChapter(const std::string& name, int number, const std::string& title,
                    const std::vector<std::string>& steps, const std::string& more = {})
{
    std::string list;
    for (const std::string& step : steps)
        list += (list.empty() ? "" : "|") + step;
    return Object(name, "CStrategyGuideChapter", number,
                  Prop("Chapter Title", title) + Prop("Chapter Steps", list) + more);
}

std::string GuideLabelXml(const std::string& name, int number, float height)
{
    return Object(name, "CDynamicLabel", number,
                  Size(200, height) + Prop("Font Name", "label") + Prop("Vertical Align", "1"));
}

struct SGuideLook
{
    std::string m_Guide;
    std::string m_Chapters;
    bool m_WithContents = false;
    bool m_WithContentLabel = true;
};

std::string GuideXml(const SGuideLook& look)
{
    const std::string page = Object(
        "Template", "CStrategyGuidePage", 20,
        Size(200, 100) + Prop("Title Label", GuideRef(21)) + (look.m_WithContentLabel ? Prop("Content Label", GuideRef(22)) : "") +
            Prop("Image Popup Switchers", GuideRef(23) + "|" + GuideRef(24)),
        GuideLabelXml("Title", 21, 20) + (look.m_WithContentLabel ? GuideLabelXml("Content", 22, 60) : "") +
            Object("Thumb1", "CStrategyGuidePopupSwitcher", 23, Size(40, 40)) +
            Object("Thumb2", "CStrategyGuidePopupSwitcher", 24, Size(40, 40)));
    const std::string contents = Object("Contents", "CStrategyGuidePage", 30, Size(200, 100));
    return Object("Guide", "CStrategyGuide", 10,
                  Size(400, 300) + Prop("Template Page", GuideRef(20)) + Prop("Page Number Label", GuideRef(11)) +
                      Prop("Prev Page Widget", GuideRef(12)) + Prop("Next Page Widget", GuideRef(13)) +
                      Prop("Back To Table Of Content Widget", GuideRef(14)) +
                      (look.m_WithContents ? Prop("Table Of Contents Page", GuideRef(30)) : "") + look.m_Guide,
                  page + (look.m_WithContents ? contents : "") + GuideLabelXml("PageNumber", 11, 20) +
                      Object("Prev", "CWidget", 12, Size(20, 20)) + Object("Next", "CWidget", 13, Size(20, 20)) +
                      Object("Back", "CWidget", 14, Size(20, 20)) + look.m_Chapters);
}

// Ten lines of the content label's width: a step no page holds with anything else.
std::string LongText()
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += (text.empty() ? "" : " ") + std::string("many words");
    return text;
}

class StrategyGuideTest : public CControlsFixture
{
protected:
    void SetUp() override
    {
        CControlsFixture::SetUp();
        m_SavedFiles = SceneServices().m_FileSystem;
        SceneServices().m_FileSystem = renderer->files;
        const char* const texts[][2] = {{"t_one", "One"},         {"t_two", "Two"},
                                        {"s_a", "Go north"},      {"s_b", "Take the key"},
                                        {"s_c", "Open the door"}, {"s_d", "Read the letter"},
                                        {"s_empty", ""},          {"map", "Look at the map"},
                                        {"door", "Mind the door"}};
        for (const auto& text : texts)
            dictionary->texts[text[0]] = text[1];
        dictionary->texts["s_long"] = LongText();
    }
    void TearDown() override
    {
        SceneServices().m_FileSystem = m_SavedFiles;
        CControlsFixture::TearDown();
    }
    void LoadGuide(const SGuideLook& look)
    {
        LoadControls(GuideXml(look));
        Guide()->EnterLocation();
    }
    std::shared_ptr<CStrategyGuide> Guide() { return Find<CStrategyGuide>("Guide"); }
    std::vector<std::string> Contents()
    {
        std::vector<std::string> pages;
        for (const SStrategyGuidePage& page : Guide()->GetPages())
            pages.push_back(page.m_Title + ":" + page.m_Content);
        return pages;
    }
    std::string PageNumber() { return Find<CDynamicLabel>("PageNumber")->GetText(); }

private:
    std::shared_ptr<IFileSystem> m_SavedFiles;
};
} // namespace

// Steps that fit the content label together share a page, joined by backslash and "n"; the one that makes
// the text too tall starts the next page; the build is logged.
TEST_F(StrategyGuideTest, StepsThatFitShareAPageAndTheBuildIsLogged)
{
    CCapturedLog log;
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_b", "s_c", "s_d"})});
    EXPECT_TRUE(log.Has("Building Strategy Guide structure..."));
    EXPECT_TRUE(log.Has("SG generated 2 pages"));
    EXPECT_EQ(Contents(), (std::vector<std::string>{"One:Go north\\nTake the key\\nOpen the door", "One:Read the letter"}));
    EXPECT_EQ(PageNumber(), "1 / 2");
}

// An empty step takes no place; an over-long step gets a page of its own; the title is on the first page
// only unless "Show Title On Every Page" is set.
TEST_F(StrategyGuideTest, EmptyStepsVanishLongStepsStandAloneAndTitlesFollowTheFlag)
{
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_empty", "s_long", "s_b"},
                                     Prop("Show Title On Every Page", "0")) +
                             GuideChapter("C2", 41, "t_two", {"s_long", "s_c"})});
    const std::string longText = LongText();
    EXPECT_EQ(Contents(), (std::vector<std::string>{"One:Go north", ":" + longText, ":Take the key", "Two:" + longText,
                                                    "Two:Open the door"}));
    EXPECT_EQ(Guide()->GetChapterStartPages(), (std::vector<uint32_t>{0, 3}));
}

// Content pages alternate between the template and its clone, so the outgoing and incoming pages differ;
// next on the last page and previous on the first do nothing.
TEST_F(StrategyGuideTest, PagesAlternateBetweenTwoObjectsAndTheEndsDoNotWrap)
{
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_long", "s_b"})});
    ASSERT_EQ(Guide()->GetPages().size(), 3u);
    const std::shared_ptr<CStrategyGuidePage> first = Guide()->GetCurrentPageObject();
    ASSERT_TRUE(first);
    ASSERT_TRUE(Guide()->GetClonedPage());
    Guide()->OnPrevWidgetClick();
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 0u);
    EXPECT_EQ(Guide()->GetCurrentPageObject(), first);
    Guide()->OnNextWidgetClick();
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 1u);
    EXPECT_NE(Guide()->GetCurrentPageObject(), first);
    EXPECT_EQ(PageNumber(), "2 / 3");
    Guide()->OnNextWidgetClick();
    Guide()->OnNextWidgetClick();
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 2u);
    EXPECT_EQ(Guide()->GetCurrentPageObject(), first);
    EXPECT_EQ(PageNumber(), "3 / 3");
}

// With a table of contents page 0 is that page: the back widget is hidden there, and the label counts it.
TEST_F(StrategyGuideTest, TheTableOfContentsIsPageZero)
{
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a"}), .m_WithContents = true});
    ASSERT_EQ(Guide()->GetPages().size(), 2u);
    EXPECT_FALSE(Guide()->GetPages()[0].m_ContentPage);
    EXPECT_EQ(Guide()->GetCurrentPageObject(), Find<CStrategyGuidePage>("Contents"));
    EXPECT_EQ(PageNumber(), "1 / 2");
    EXPECT_FALSE(Find<CWidget>("Back")->IsVisible());
    EXPECT_FALSE(Find<CWidget>("Prev")->IsVisible());
    EXPECT_TRUE(Find<CWidget>("Next")->IsVisible());
}

// A locked chapter fires "OnChapterNotAvailable" and keeps the page; an always-available one opens.
TEST_F(StrategyGuideTest, ALockedChapterFiresItsListAndKeepsThePage)
{
    const std::string locked = Object("Chapters Available Conditions_expert", "CIsExpertModeOn", 15, "") +
                               Object("OnChapterNotAvailable_heard", "CControlsActionRecorder", 16, "");
    LoadGuide({.m_Guide = "",
               .m_Chapters = locked + GuideChapter("C1", 40, "t_one", {"s_a"}, Prop("Chapter Is Always Available", "1")) +
                             GuideChapter("C2", 41, "t_two", {"s_b"})});
    ASSERT_EQ(Guide()->GetPages().size(), 2u);
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 0u);
    ControlsJournal().clear();
    EXPECT_FALSE(Guide()->SwitchToPage(1, false));
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnChapterNotAvailable_heard"}));
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 0u);
    EXPECT_EQ(PageNumber(), "1 / 2");
}

// Without a content label the fit test logs and says no, so every step gets a page of its own.
TEST_F(StrategyGuideTest, AMissingContentLabelIsLoggedAndEndsEveryPage)
{
    CCapturedLog log;
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_b"}), .m_WithContentLabel = false});
    EXPECT_TRUE(log.Has("Content Label in StrategyGuidePage not set! "));
    EXPECT_EQ(Guide()->GetPages().size(), 2u);
    EXPECT_TRUE(Find<CStrategyGuidePage>("Template")->CheckIfTextFits("")) << "an empty text always fits";
}

// A step named "map" with a map.png beside it shows map_thumb.png on the thumbnail, keeps map.png for the
// pop-up, and hides the second switcher; a step without an image takes no slot.
TEST_F(StrategyGuideTest, AStepImageShowsItsThumbnailAndKeepsTheFullImage)
{
    renderer->files->Add("map.png", MakePicture(4, 4));
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"map", "s_a"})});
    ASSERT_EQ(Guide()->GetPages().size(), 1u);
    EXPECT_EQ(Guide()->GetImageNames(), (std::vector<std::string>{"map.png"}));
    std::shared_ptr<CStrategyGuidePage> page = Guide()->GetCurrentPageObject();
    ASSERT_TRUE(page);
    std::shared_ptr<CStrategyGuidePopupSwitcher> thumb = page->GetPopupSwitcher(0);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->GetTextureName(), "map_thumb.png");
    EXPECT_EQ(thumb->GetImageName(), "map.png");
    EXPECT_TRUE(thumb->IsVisibleLocal());
    EXPECT_FALSE(page->GetPopupSwitcher(1)->IsVisibleLocal());
    std::vector<std::string> textures;
    Guide()->GatherTextureNames(textures);
    EXPECT_EQ(textures, (std::vector<std::string>{"map_thumb.png", "map.png"}));
}

// A "." in a folder is not the extension's.
TEST(StrategyGuideThumbnail, TheSuffixGoesBeforeTheFileNamesOwnExtension)
{
    std::string name;
    EXPECT_TRUE(CStrategyGuide::GetThumbnailName("fx.v2/map", name));
    EXPECT_EQ(name, "fx.v2/map_thumb");
    EXPECT_TRUE(CStrategyGuide::GetThumbnailName("door.png", name));
    EXPECT_EQ(name, "door_thumb.png");
    EXPECT_FALSE(CStrategyGuide::GetThumbnailName("", name));
}

// The chapter action turns to the chapter's first page; a chapter of another guide turns nothing.
TEST_F(StrategyGuideTest, TheChapterActionTurnsOnlyToChaptersOfItsGuide)
{
    const std::string other =
        Object("Other", "CStrategyGuide", 50, "", GuideChapter("Foreign1", 51, "t_two", {"s_c"}) +
                                                      GuideChapter("Foreign2", 52, "t_two", {"s_d"}));
    LoadControls(GuideXml({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_long"}) +
                                         GuideChapter("C2", 41, "t_two", {"s_b"}) +
                                         GuideChapter("C3", 42, "t_two", {"s_c"})}) +
                 other);
    Guide()->EnterLocation();
    Find<CStrategyGuide>("Other")->BuildPages();
    ASSERT_EQ(Guide()->GetChapterStartPages(), (std::vector<uint32_t>{0, 2, 3}));
    auto action = hierarchy->CreateObject<CShowStrategyGuideChapterAction>("Show", Guide());
    action->SetTarget(Guide(), Find<CStrategyGuideChapter>("C3"));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 3u);
    // Foreign2's index is 1, which would be C2's start page of this guide.
    action->SetTarget(Guide(), Find<CStrategyGuideChapter>("Foreign2"));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 3u);
    action->SetTarget(Guide(), nullptr);
    EXPECT_FALSE(action->FireAction());
}

// A right flick inside the guide goes one page back, a left one forward, also when the widget under the
// pointer is the guide itself; a vertical flick, one another widget took or one while the guide has no input
// does nothing.
TEST_F(StrategyGuideTest, HorizontalFlicksTurnThePages)
{
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_long", "s_b"})});
    const auto flick = [this](const vec2& velocity, const std::shared_ptr<CWidget>& taker = nullptr)
    {
        SFlickGestureEventInfo gesture;
        gesture.type = GESTURE_FLICK;
        gesture.state = GESTURE_STATE_RECOGNIZED;
        gesture.position = {100.0f, 100.0f};
        gesture.velocity = velocity;
        Guide()->OnInputGestureRecognized(taker, &gesture);
    };
    flick({-800.0f, 50.0f});
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 1u);
    flick({-800.0f, 0.0f}, Guide());
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 2u);
    flick({800.0f, 0.0f}, Guide());
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 1u);
    flick({0.0f, 80.0f});
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 1u);
    flick({-80.0f, 0.0f}, Find<CWidget>("Next"));
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 1u);
    Guide()->SetNoInput(true);
    flick({-80.0f, 0.0f});
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 1u);
    Guide()->SetNoInput(false);
    flick({80.0f, 0.0f});
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 0u);
}

// A rebuild with fewer pages than the one left brings the guide back to its last page instead of none.
TEST_F(StrategyGuideTest, ARebuildWithFewerPagesShowsTheLastPage)
{
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_long", "s_b"})});
    Guide()->SwitchToPage(2, true);
    Guide()->LeaveLocation();
    dictionary->texts["s_long"] = "Short now";
    Guide()->EnterLocation();
    ASSERT_EQ(Guide()->GetPages().size(), 1u);
    EXPECT_EQ(Guide()->GetCurrentPageIndex(), 0u);
    ASSERT_TRUE(Guide()->GetCurrentPageObject());
    EXPECT_TRUE(Guide()->GetCurrentPageObject()->IsVisibleLocal());
    EXPECT_EQ(PageNumber(), "1 / 1");
}

namespace
{
class CGuideReporter : public CEventReporter
{
public:
    void ReportOpenStrategyGuide() override { ++opened; }
    int opened = 0;
};
} // namespace

// Every entry into the guide's location reports the game event "openstrategyguide" once.
TEST_F(StrategyGuideTest, EnteringTheGuideReportsItsOpening)
{
    auto reporter = std::make_shared<CGuideReporter>();
    CSceneServiceScope<std::shared_ptr<IEventReporter>> scope{SceneServices().m_EventReporter, reporter};
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a"})});
    EXPECT_EQ(reporter->opened, 1);
    Guide()->LeaveLocation();
    Guide()->EnterLocation();
    EXPECT_EQ(reporter->opened, 2);
    hierarchy->Finalize();
}

// The font texts: the page number label's digits and divider, then each chapter's title key under the
// template's title font and its step keys under the content font, as stored.
TEST_F(StrategyGuideTest, TheFontTextsAreTheDigitsTheDividerAndTheChapterKeys)
{
    LoadGuide({.m_Chapters = GuideChapter("C1", 40, "t_one", {"s_a", "s_empty"})});
    std::vector<std::pair<std::string, std::string>> texts;
    Guide()->GatherFontTexts(texts);
    const std::vector<std::pair<std::string, std::string>> tail = {
        {"label", "0123456789"}, {"label", " / "}, {"label", "t_one"}, {"label", "s_a"}, {"label", "s_empty"}};
    ASSERT_GE(texts.size(), tail.size());
    using SFontTexts = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(SFontTexts(texts.end() - static_cast<long>(tail.size()), texts.end()), tail);
}
} // namespace Tovra::Test
