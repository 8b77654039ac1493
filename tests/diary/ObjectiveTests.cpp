// The diary's objectives and their page generator, loaded from map XML: a tab holding a generator with two
// areas, style templates in the recording renderer's monospaced font (20 pixels a line), objectives under the
// generator, and the generator's and objectives' action lists heard in the journal.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CDiaryActions.h"
#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CursorDouble.h"

namespace Tovra::Test
{
namespace
{
std::string Id(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

std::string Style(const std::string& name, int number)
{
    return Object(name, "CDiaryObjectiveStyle", number, Prop("Font Name", "label"));
}

std::string Heard(const std::string& list, int number)
{
    return Object(list + "_heard", "CControlsActionRecorder", number, "");
}

struct SGeneratorLook
{
    std::string m_Generator;
    float m_AreaHeight = 100.0f;
    float m_FirstAreaHeight = -1.0f;
};

std::string GeneratorXml(const SGeneratorLook& look = {})
{
    std::string objectives;
    for (int i = 1; i <= 3; ++i)
        objectives += Object("O" + std::to_string(i), "CDiaryObjective", 40 + i,
                             Prop("Title", "title_key_" + std::to_string(i)) +
                                 Prop("Description", "desc_key_" + std::to_string(i)),
                             Heard("OnUnlocked", 50 + 2 * i) + Heard("OnCompleted", 51 + 2 * i));
    const std::string generator = Object(
        "Generator", "CDiaryPageGenerator", 20,
        Prop("Active title font style", Id(30)) + Prop("Inactive title font style", Id(31)) +
            Prop("Active desc font style", Id(32)) + Prop("Inactive desc font style", Id(33)) + look.m_Generator,
        Object("Area1", "CDiaryPageGenerationArea", 21,
               Size(200, look.m_FirstAreaHeight >= 0.0f ? look.m_FirstAreaHeight : look.m_AreaHeight)) +
            Object("Area2", "CDiaryPageGenerationArea", 22, Size(200, look.m_AreaHeight)) +
            Heard("OnObjectiveAdded", 23) + Heard("OnObjectiveCompleted", 24) + objectives);
    return Object("Objectives", "CDiaryTab", 10, "", generator) + Style("ActiveTitle", 30) +
           Style("InactiveTitle", 31) + Style("ActiveDesc", 32) + Style("InactiveDesc", 33);
}

class ObjectiveTest : public CControlsFixture
{
protected:
    void LoadGenerator(const SGeneratorLook& look = {}) { LoadControls(GeneratorXml(look)); }
    template <class T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }
    std::shared_ptr<CDiaryPageGenerator> Generator() { return Find<CDiaryPageGenerator>("Generator"); }
    std::shared_ptr<CDiaryObjective> Objective(int i) { return Find<CDiaryObjective>("O" + std::to_string(i)); }
    void Add(int i) { Generator()->OnObjectiveAdded(Objective(i)); }
    std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        for (const std::shared_ptr<CObjective>& entry : Generator()->GetObjectives())
            names.push_back(entry->GetObjective() ? entry->GetObjective()->GetName() : "?");
        return names;
    }
};
} // namespace

// Completing from state 0 writes 2 and fires "OnUnlocked" then "OnCompleted"; completing again fires only the
// generator's list; an objective the generator never added changes nothing.
TEST_F(ObjectiveTest, CompletingMovesTheStateAndFiresTheListsOnce)
{
    LoadGenerator();
    Add(1);
    Objective(1)->SetState(CDiaryObjective::kLocked);
    ControlsJournal().clear();
    Generator()->OnObjectiveCompleted(Objective(1));
    EXPECT_EQ(Objective(1)->GetState(), CDiaryObjective::kCompleted);
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnObjectiveCompleted_heard",
                                                           "action OnUnlocked_heard", "action OnCompleted_heard"}));
    ControlsJournal().clear();
    Generator()->OnObjectiveCompleted(Objective(1));
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnObjectiveCompleted_heard"}));
    ControlsJournal().clear();
    Generator()->OnObjectiveCompleted(Objective(2));
    EXPECT_TRUE(ControlsJournal().empty());
    EXPECT_EQ(Objective(2)->GetState(), CDiaryObjective::kLocked);

    std::vector<std::string> fonts;
    Objective(1)->GetTextFontName("Title", 1, fonts, "");
    EXPECT_EQ(fonts, (std::vector<std::string>{"DiaryObjectiveTitleActive_CE", "DiaryObjectiveTitleInactive_CE"}));
}

// The entry's labels are named after the objective, styled and stacked with the extra space between them;
// the icon sits beside the title; the announcement wraps prefix and title keys.
TEST_F(ObjectiveTest, EntriesAreMadeStyledAndStackedWithTheExtraSpaceBetween)
{
    LoadControls(GeneratorXml({.m_Generator = Prop("Objective not accomplished image", "dot.png") +
                                              Prop("Entry extra space", "7") + Prop("Added objective label", Id(60)) +
                                              Prop("Added objective label prefix", "new_") +
                                              Prop("Sort objectives", "0")}) +
                 Object("Announce", "CLabel", 60, Prop("Font Name", "label")));
    Add(1);
    Add(2);
    auto title = Find<CLabel>("title_O1");
    auto description = Find<CLabel>("desc_O1");
    auto icon = Find<CPanel>("state_O1");
    ASSERT_TRUE(title && description && icon);
    EXPECT_EQ(title->GetText(), "title_key_1");
    EXPECT_EQ(title->GetFontName(), "label");
    EXPECT_EQ(title->GetParent(), Find<CHierarchyObject>("Area1"));
    EXPECT_EQ(icon->GetParent(), title);
    const float height = title->GetHeight() + description->GetHeight();
    ASSERT_GT(height, 0.0f);
    EXPECT_FLOAT_EQ(Find<CLabel>("title_O2")->GetPosition().y, height + 7.0f) << "the space below the first";
    EXPECT_FLOAT_EQ(icon->GetPosition().x, -static_cast<float>(static_cast<int32_t>(icon->GetWidth()) >> 1));
    EXPECT_FLOAT_EQ(icon->GetPosition().y, static_cast<float>(static_cast<int32_t>(title->GetHeight()) >> 1));
    EXPECT_EQ(Find<CLabel>("Announce")->GetText(), "$(new_)$(title_key_2)");
}

// Sorted, a new objective comes first and page 0 shows; a completed one goes behind every open one.
TEST_F(ObjectiveTest, SortedListsPutNewEntriesFirstAndCompletedLast)
{
    LoadGenerator();
    Add(1);
    Add(2);
    Add(3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"O3", "O2", "O1"}));
    EXPECT_EQ(Generator()->GetCurrentPageIndex(), 0);
    Generator()->OnObjectiveCompleted(Objective(3));
    EXPECT_EQ(Order(), (std::vector<std::string>{"O2", "O1", "O3"}));
}

// An entry as tall as an empty area fits it both when added and when laid out; one taller than every area is
// refused with a warning and leaves nothing behind.
TEST_F(ObjectiveTest, AnEntryAsTallAsAnAreaFitsAndOneTallerLeavesNothing)
{
    LoadGenerator();
    Add(1);
    const float height = Find<CLabel>("title_O1")->GetHeight() + Find<CLabel>("desc_O1")->GetHeight();
    ASSERT_GT(height, 0.0f);

    LoadGenerator({.m_AreaHeight = height});
    Add(1);
    EXPECT_EQ(Generator()->GetObjectives().size(), 1u) << "exactly as tall as the area";
    EXPECT_EQ(Generator()->GetGeneratedPageCount(), 1);

    LoadGenerator({.m_AreaHeight = height - 1.0f});
    CCapturedLog log;
    Add(2);
    EXPECT_EQ(log.CountLine("Diary objective O2 is too big to fit any page area!"), 1);
    EXPECT_TRUE(Generator()->GetObjectives().empty());
    EXPECT_FALSE(Find<CLabel>("title_O2"));
    EXPECT_FALSE(Find<CLabel>("desc_O2"));
}

// An entry too tall for a fresh page's first area lands in the next area that holds it, on one page.
TEST_F(ObjectiveTest, AnEntryTooTallForTheFirstAreaTakesTheNextOne)
{
    LoadGenerator({.m_AreaHeight = 200.0f, .m_FirstAreaHeight = 10.0f});
    Add(1);
    ASSERT_EQ(Generator()->GetObjectives().size(), 1u);
    EXPECT_EQ(Generator()->GetGeneratedPageCount(), 1);
    EXPECT_EQ(Find<CLabel>("title_O1")->GetParent(), std::static_pointer_cast<CHierarchyObject>(Find<CDiaryPageGenerationArea>("Area2")));
    EXPECT_TRUE(Find<CLabel>("title_O1")->IsVisibleLocal());
}

// A saved list that names one objective twice lists it once.
TEST_F(ObjectiveTest, ASavedListNamingAnObjectiveTwiceListsItOnce)
{
    LoadGenerator();
    Add(1);
    std::shared_ptr<IStream> memory = MemoryStream::Create("generator");
    {
        std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory, false);
        Generator()->SaveCustomData(*writer);
    }
    std::string bytes(static_cast<size_t>(memory->GetSize()), '\0');
    memory->Seek(0, SEEK_ORIGIN_BEGIN);
    memory->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const size_t chunk = bytes.size() - (8 + 4 + 84);
    std::string twice = bytes + bytes.substr(bytes.size() - 84);
    const uint32_t size = 4 + 2 * 84;
    const uint32_t count = 2;
    std::memcpy(twice.data() + chunk, &size, 4);
    std::memcpy(twice.data() + chunk + 8, &count, 4);
    auto fresh = hierarchy->CreateObject<CDiaryPageGenerator>("Fresh", nullptr);
    std::shared_ptr<IStream> input =
        MemoryStream::CreateFromData(twice.data(), static_cast<uint32_t>(twice.size()), false, true, "saved");
    fresh->LoadCustomData(*StreamReader::Create(input, true), nullptr);
    EXPECT_EQ(fresh->GetObjectives().size(), 1u);
}

// A completion that leaves fewer pages keeps a page shown: the current page comes back to the last one.
TEST_F(ObjectiveTest, APageIndexPastTheLastPageComesBackToTheLast)
{
    LoadGenerator({.m_Generator = Prop("Sort objectives", "0")});
    Add(1);
    const float height = Find<CLabel>("title_O1")->GetHeight() + Find<CLabel>("desc_O1")->GetHeight();
    LoadGenerator({.m_Generator = Prop("Sort objectives", "0"), .m_AreaHeight = height});
    for (int i = 1; i <= 3; ++i)
        Add(i);
    ASSERT_EQ(Generator()->GetGeneratedPageCount(), 2);
    Generator()->ShowPage(1, -1);
    // The third entry's labels go, so it takes no height and the list needs one page less.
    hierarchy->DestroyObject(Find<CLabel>("title_O3")->GetGuid());
    hierarchy->DestroyObject(Find<CLabel>("desc_O3")->GetGuid());
    Generator()->OnObjectiveCompleted(Objective(1));
    EXPECT_EQ(Generator()->GetGeneratedPageCount(), 1);
    EXPECT_EQ(Generator()->GetCurrentPageIndex(), 0);
    EXPECT_TRUE(Find<CLabel>("title_O2")->IsVisibleLocal());
}

// The saved list: a chunk 2 of 4 + 84 bytes an entry, a missing icon as 16 zero bytes; read back it keeps its
// order. A count larger than the block holds reads the whole entries there are and says so.
TEST_F(ObjectiveTest, TheSavedListIsChunkTwoAndADamagedCountReadsOnlyWholeEntries)
{
    LoadGenerator();
    for (int i = 1; i <= 3; ++i)
        Add(i);
    std::shared_ptr<IStream> memory = MemoryStream::Create("generator");
    {
        std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory, false);
        ASSERT_TRUE(Generator()->HasCustomData(true));
        Generator()->SaveCustomData(*writer);
    }
    std::string bytes(static_cast<size_t>(memory->GetSize()), '\0');
    memory->Seek(0, SEEK_ORIGIN_BEGIN);
    memory->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The panel's own block (none here) comes first; the chunk is its 8-byte header and the payload.
    const size_t chunk = bytes.size() - (8 + 256);
    uint32_t size = 0;
    uint32_t tag = 0;
    uint32_t count = 0;
    std::memcpy(&size, bytes.data() + chunk, 4);
    std::memcpy(&tag, bytes.data() + chunk + 4, 4);
    std::memcpy(&count, bytes.data() + chunk + 8, 4);
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(tag, 2u);
    EXPECT_EQ(count, 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytes.substr(chunk + 8 + 68 + 84 * i, 16), std::string(16, '\0')) << "no icon " << i;

    const auto readBack = [&](const std::string& data)
    {
        auto fresh = hierarchy->CreateObject<CDiaryPageGenerator>("Fresh", nullptr);
        std::shared_ptr<IStream> input =
            MemoryStream::CreateFromData(data.data(), static_cast<uint32_t>(data.size()), false, true, "saved");
        fresh->LoadCustomData(*StreamReader::Create(input, true), nullptr);
        std::vector<std::string> names;
        for (const std::shared_ptr<CObjective>& entry : fresh->GetObjectives())
            names.push_back(entry->GetObjective() ? entry->GetObjective()->GetName() : "?");
        hierarchy->DestroyObject(fresh->GetGuid());
        return names;
    };
    EXPECT_EQ(readBack(bytes), Order());

    std::string damaged = bytes.substr(0, bytes.size() - 84);
    CCapturedLog log;
    EXPECT_EQ(readBack(damaged), (std::vector<std::string>{Order()[0], Order()[1]}));
    EXPECT_TRUE(log.Has("Objective list of ")) << "the damage is reported";
    std::string huge = bytes;
    const uint32_t claimed = 0x7FFFFFFF;
    std::memcpy(huge.data() + chunk + 8, &claimed, 4);
    EXPECT_EQ(readBack(huge).size(), 3u);
}

// A click on an objective's title brings its associated page up and fires the notes control's "OnClick".
TEST_F(ObjectiveTest, AClickOnTheTitleOpensTheAssociatedPage)
{
    LoadControls(GeneratorXml({.m_Generator = Prop("Change to notes control", Id(70))}) +
                 Object("NotesButton", "CWidget", 70, "", Heard("OnClick", 71)) +
                 Object("Notes", "CDiaryTab", 72, "",
                        Object("Page", "CDiaryPage", 73, Prop("unlocked", "1") + Prop("page_number", "0"))));
    EditFieldText(*Objective(1), "Associated page", Id(73));
    Add(1);
    ControlsJournal().clear();
    SEventCallInfo click;
    click.m_Sender = Find<CLabel>("title_O1");
    Generator()->OnObjectiveClicked(click);
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnClick_heard"}));
    click.m_Sender = Find<CLabel>("title_O1");
    EditFieldText(*Objective(1), "Associated page", "");
    ControlsJournal().clear();
    Generator()->OnObjectiveClicked(click);
    EXPECT_TRUE(ControlsJournal().empty()) << "no page, no notes control";
}

// An old file's deprecated field is named with the generator's path.
TEST_F(ObjectiveTest, TheDeprecatedHintBackgroundObjectIsWarnedAbout)
{
    CCapturedLog log;
    LoadGenerator({.m_Generator = Prop("Objective title hint background object", Id(99))});
    EXPECT_TRUE(log.Has("\"Objective title hint background object\" in DiaryPageGenerator is deprecated! Use "
                        "\"Objective title hint background texture\" instead! Object "));
}

// A map objective hides while the active player plays at difficulty 2 or 3 (the expert modes), whatever the
// hint search would say.
TEST_F(ObjectiveTest, AMapObjectiveHidesAtTheExpertDifficulties)
{
    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto gameProject = projectHierarchy->CreateObject<CProject>("objectives", nullptr);
    CProfileManager::ReleaseInstance();
    CProfileManager::CreateInstance();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    profiles->SetProject(gameProject);
    profiles->SetGameFolder("ObjectiveTest/CE");
    profiles->SetCompanyFolder("Halvane");
    std::shared_ptr<CProfile> player = profiles->FindProfile("mapper");
    if (!player)
        player = profiles->CreateNewProfile("mapper");
    ASSERT_TRUE(player);
    profiles->SetActiveProfile(player);
    LoadControls(Object("Map", "CWidget", 80, Size(100, 100), Object("Mark", "CDiaryMapObjective", 81, Size(10, 10))));
    const std::shared_ptr<CDiaryMapObjective> mark = Find<CDiaryMapObjective>("Mark");
    for (const int32_t difficulty : {0, 1, 2, 3, 4})
    {
        player->SetDifficulty(difficulty);
        mark->SetVisible(true);
        Frame();
        EXPECT_EQ(mark->IsVisibleLocal(), difficulty != 2 && difficulty != 3) << difficulty;
    }
    hierarchy->Finalize();
    profiles->SetProject(nullptr);
    CProfileManager::ReleaseInstance();
    projectHierarchy->Finalize();
}

// A map objective is refreshed once each time its parent comes into view. The hint search finds nothing in a
// location whose file never loaded, so a refresh hides the mark: shown again while its parent stays in view,
// it stays shown; hiding and showing the parent refreshes it once more.
TEST_F(ObjectiveTest, AMapObjectiveIsRefreshedOncePerAppearanceOfItsParent)
{
    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto gameProject = projectHierarchy->CreateObject<CProject>("objectives", nullptr);
    auto study = projectHierarchy->CreateObject<CProject_Location>("Study", gameProject);
    study->SetFileName("objective_study.nilomap");
    {
        CCapturedLog log;
        gameProject->LoadProject();
        ASSERT_TRUE(log.WaitFor("Project: Async loading done"));
    }
    ASSERT_TRUE(gameProject->FindProjectNodeFor(study.get()));
    LoadControls(Object("Map", "CWidget", 80, Size(100, 100),
                        Object("Mark", "CDiaryMapObjective", 81,
                               Size(10, 10) + Prop("Hierarchies", GuidToString(study->GetGuid())))) +
                 Object("Hints", "CHintSystem", 82, ""));
    hierarchy->SetProject(gameProject);
    const std::shared_ptr<CWidget> map = Find<CWidget>("Map");
    const std::shared_ptr<CDiaryMapObjective> mark = Find<CDiaryMapObjective>("Mark");
    ASSERT_TRUE(map && mark && CHintSystem::GetInstance());
    Frame();
    EXPECT_FALSE(mark->IsVisibleLocal()) << "the first update with the parent in view refreshes";
    mark->SetVisible(true);
    Frame();
    Frame();
    EXPECT_TRUE(mark->IsVisibleLocal()) << "no refresh while the parent stays in view";
    map->SetVisible(false);
    Frame();
    map->SetVisible(true);
    Frame();
    EXPECT_FALSE(mark->IsVisibleLocal()) << "the parent's next appearance refreshes again";
    hierarchy->SetProject(project);
    hierarchy->Finalize();
    gameProject->Close(true);
    projectHierarchy->Finalize();
}

namespace
{
// Notes what each cursor layer is set to by name.
class CLayerCursor : public CCursorDouble
{
public:
    bool SetCursor(int32_t layer, const std::string& name) override
    {
        set.push_back(std::to_string(layer) + ":" + name);
        return true;
    }
    using CCursorDouble::SetCursor;
    std::vector<std::string> set;
};
} // namespace

// Hovering a title shows the generator's hint on the HUD's cursor-context text in its colour and sets cursor
// layer 3 to the title cursor's name; leaving clears both.
TEST_F(ObjectiveTest, HoveringATitleShowsTheHintAndTheCursorUntilLeft)
{
    auto cursor = std::make_shared<CLayerCursor>();
    std::shared_ptr<ICursor> savedCursor = SceneServices().m_Cursor;
    SceneServices().m_Cursor = cursor;
    LoadControls(GeneratorXml({.m_Generator = Prop("Objective title hint", "Open this page") +
                                               Prop("Objective title hint color", "1:0:0:1") +
                                               Prop("Objective title cursor", "2")}) +
                 Object("Context", "CLabel", 91, Size(200, 20) + Prop("Font Name", "label")) +
                 Object("HUD", "CHUD", 90, Prop("Cursor context label", Id(91))));
    Add(1);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    Find<CLabel>("title_O1")->FireTrigger("OnMouseEnter");
    EXPECT_TRUE(hud->IsCursorContextShown());
    EXPECT_EQ(hud->GetCursorContextText(), "Open this page");
    EXPECT_EQ(Find<CLabel>("Context")->GetColor(), (color{1.0f, 0.0f, 0.0f, 1.0f}));
    Find<CLabel>("title_O1")->FireTrigger("OnMouseLeave");
    EXPECT_FALSE(hud->IsCursorContextShown());
    EXPECT_EQ(cursor->set, (std::vector<std::string>{"3:" + CursorTypeToString(2), "3:"}));
    hierarchy->Finalize();
    SceneServices().m_Cursor = savedCursor;
}
} // namespace Tovra::Test
