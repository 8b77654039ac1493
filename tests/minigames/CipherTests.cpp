// The cipher: the root's solved test over its three kinds of field, its "OnSolve" once, its solve of all
// fields, its hint and its hint font; the slide field's wrap, clicks on either side of its line, its second
// solution, its saved symbols and its solve that lets it slide again; the strip's offsets and positions,
// its errors, its solve the short way round, its reset's delta, its click modes and its fast-forward that
// stops on the solution; the drum's turns, flicks and event order; damaged counts from a document.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Minigames/Cipher/CipherSlideField2.h"
#include "core/Source/Minigames/Cipher/CipherSlideRoot.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
// Writes "trigger OnSolved <its own name>" when a field's "OnSolved" reaches it.
class CCipherTestEar : public CHierarchyObject
{
    TV_RTTI_CLASS(CCipherTestEar, CHierarchyObject)

public:
    void Heard() { Test::MinigameJournal().push_back("trigger OnSolved " + GetName()); }
};
TV_RTTI_IMPLEMENT(CCipherTestEar, 0)
bool CCipherTestEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The name registered here is the one Listen passes to ConnectTriggerTo. The two strings have
    // to stay the same, or a field's "OnSolved" has no function to reach.
    type->AddFunction(CreateFunction("Heard", &CCipherTestEar::Heard));
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
// A root with what a test gives it; the events and the fields' "OnSolved" go to the journal.
struct SCipher
{
    // Both h and m_Root are already built by their own initialisers when this body runs. The
    // root's "OnSolve" is heard from the start, so a test without fields records it as well.
    SCipher() { h.HearLists(m_Root, {"OnSolve"}); }
    // Makes an unloaded field of ten symbols with a switch time of half a second. The tests rely
    // on its height of 200: the split line falls at 75, and a step down starts 50 away from rest.
    std::shared_ptr<CCipherSlideField> Slide(const std::string& name, int32_t initial, int32_t solution)
    {
        auto field = h.Make<CCipherSlideField>(name, m_Root);
        field->SetWidth(50.0f);
        field->SetHeight(200.0f);
        for (int32_t i = 0; i < 10; ++i)
            field->SetSymbolTexture(i, "symbol" + std::to_string(i) + ".png");
        EditFieldText(*field, "Initial position", std::to_string(initial));
        EditFieldText(*field, "Solution position", std::to_string(solution));
        EditFieldText(*field, "Switch time", "0.5");
        Listen(field);
        return field;
    }
    // A vertical strip of stretched images, three of them 100 high: the symbol extent is 100.
    std::shared_ptr<CCipherSlideField2> Strip(const std::string& name, int32_t symbols, int32_t initial,
                                              const std::vector<int32_t>& valid)
    {
        // The extent of 100 for a symbol makes the scroll loop 1000 long with ten symbols and 300
        // long with three; the offsets the tests expect follow from that.
        auto strip = h.Make<CCipherSlideField2>(name, m_Root);
        strip->SetWidth(100.0f);
        strip->SetHeight(300.0f);
        std::vector<std::string> textures;
        for (int32_t i = 0; i < symbols; ++i)
            textures.push_back("strip" + std::to_string(i) + ".png");
        strip->SetStretch(true, false);
        strip->SetTextures(textures);
        strip->SetValidPositions(valid);
        // Positions are set after the textures, because a strip with no textures stays at position
        // 0 whatever initial position it gets. The first argument is the initial position, the
        // second the current one; both are the same here, so the strip starts at rest where a
        // reset would bring it.
        strip->SetPositions(initial, initial);
        Listen(strip);
        return strip;
    }
    // Five textures are named whatever the count, so a test can ask for fewer symbols than there
    // are images. With a count of 4 the positions run from 0 to 3 and a turn forward from 3 gives
    // 0.
    std::shared_ptr<CCipherRotateField> Drum(const std::string& name, int32_t count, int32_t initial,
                                             int32_t solution)
    {
        auto drum = h.Make<CCipherRotateField>(name, m_Root);
        drum->SetWidth(60.0f);
        drum->SetHeight(60.0f);
        for (int32_t i = 0; i < 5; ++i)
            EditFieldText(*drum, "Texture " + std::to_string(i), "drum" + std::to_string(i) + ".png");
        EditFieldText(*drum, "Symbol count", std::to_string(count));
        EditFieldText(*drum, "Initial position", std::to_string(initial));
        EditFieldText(*drum, "Solution position", std::to_string(solution));
        EditFieldText(*drum, "Switch time", "0.5");
        Listen(drum);
        return drum;
    }
    void Listen(const std::shared_ptr<CHierarchyObject>& field)
    {
        // The ear takes the field's own name, since that name is what Heard writes; "trigger
        // OnSolved Strip" therefore tells which field was solved. Listen runs while the field is
        // built, before Load, and the journal is expected to show the ear's line ahead of the
        // root's "OnSolve".
        auto ear = h.Make<CCipherTestEar>(field->GetName());
        EXPECT_TRUE(field->ConnectTriggerTo("OnSolved", ear.get(), "Heard"));
        h.HearLists(field, {"OnCorrectSymbolSet", "OnWrongSymbolSet", "OnSlideUp", "OnSlideDown"});
    }
    void Load()
    {
        // The root loads after its children, when the fields it lists are ready. Calling Load
        // again is allowed: the root then lists the same fields a second time.
        for (uint32_t i = 0; i < m_Root->GetChildCount(); ++i)
            m_Root->GetChildPtr(i)->OnLoad();
        m_Root->OnLoad();
    }
    // At the default step 40 frames last about 0.67 seconds, enough for a switch time of 0.5 to
    // run out; 30 frames would only just reach it.
    void Frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // The fields' sounds are sound files played by name through the sound manager.
    SJournalSoundScope m_Sounds;
    // h has to stay declared before m_Root, because members are initialised in order of
    // declaration and m_Root is made through h.
    SMinigameWorld h;
    std::shared_ptr<CCipherSlideRoot> m_Root = h.Make<CCipherSlideRoot>("Cipher");
};
} // namespace

TEST(CipherRoot, WithoutFieldsItIsSolvedAndOffersNoHint)
{
    SCipher cipher;
    cipher.Load();
    // Hints are allowed here, so the missing hint below does not come from a lack of permission.
    cipher.m_Root->SetCanShowHint();
    EXPECT_TRUE(cipher.m_Root->IsSolved());
    EXPECT_FALSE(cipher.m_Root->HasDirectUseHint());
    // Called directly, since there is no field whose trigger could bring the root here.
    cipher.m_Root->CiphersHasBeenSolved();
    EXPECT_EQ(JournalLines("actions OnSolve").size(), 1u);
}

TEST(CipherRoot, TwoFieldsFireOnSolveOnceWhenTheSecondReachesItsSymbol)
{
    SCipher cipher;
    auto first = cipher.Slide("First", 4, 4);
    // This field starts one step short of its solution while the first already stands on its own,
    // so a single step up decides the whole cipher.
    auto second = cipher.Slide("Second", 2, 3);
    cipher.Load();
    cipher.Load();
    EXPECT_EQ(cipher.m_Root->GetFieldCount(), 4u) << "a second load lists the fields again";
    cipher.m_Root->SetHintText("demo_hint_drawer");
    cipher.m_Root->SetCanShowHint();
    EXPECT_TRUE(cipher.m_Root->HasDirectUseHint());
    EXPECT_EQ(cipher.m_Root->GetGPActionHint(), "demo_hint_drawer");
    // The trigger is fired by hand and reaches the root, which must look at the other fields too:
    // the second still shows 2 and needs 3.
    first->FireTrigger("OnSolved");
    EXPECT_TRUE(JournalLines("actions OnSolve").empty()) << "the second is unsolved";
    // A click below the line steps the symbols up; the step ends on the solution.
    second->FireClickEvents(CLICK_LEFT, vec2{10.0f, 190.0f});
    // The click at y = 190 is below the line at 75, so 2 steps up to 3 within the half second; the
    // root hears that field's "OnSolved" and finds nothing left unsolved.
    cipher.Frames(40);
    EXPECT_EQ(second->GetCurrent(), 3);
    EXPECT_EQ(JournalLines("actions OnSolve").size(), 1u) << "one connection, though loaded twice";
    EXPECT_FALSE(cipher.m_Root->HasDirectUseHint());
}

TEST(CipherRoot, ASimulatedClickSolvesEveryKindOfField)
{
    SCipher cipher;
    auto slide = cipher.Slide("Slide", 1, 6);
    auto drum = cipher.Drum("Drum", 4, 0, 2);
    auto strip = cipher.Strip("Strip", 10, 9, {2});
    cipher.Load();
    // The slide field and the drum take their solutions during this call, whereas the strip only
    // starts to scroll. The root must therefore wait for the last "OnSolved": the strip goes from
    // 9 through 0 and 1 to 2, well within the two seconds below.
    cipher.m_Root->SimulateClick(nullptr);
    EXPECT_EQ(slide->GetCurrent(), 6);
    EXPECT_EQ(drum->GetCurrent(), 2);
    EXPECT_TRUE(JournalLines("actions OnSolve").empty()) << "the strip is still on its way";
    cipher.Frames(120);
    EXPECT_EQ(strip->GetCurrentPosition(), 2);
    EXPECT_EQ(JournalLines("actions OnSolve").size(), 1u);
}

TEST(CipherRoot, ItsHintFontIsTheBlackBarAndAMissingCommentPanelIsLogged)
{
    SCipher cipher;
    std::vector<std::string> fonts;
    cipher.m_Root->GetTextFontName("Hint text", 0, fonts, "");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0], "BlackBar" + CHierarchyObject::GetContentTypeSuffix(0));
    // The capture starts just before the call it watches. No comment panel is made in this world,
    // so the font name cannot be found and no text may be gathered.
    CCapturedLog log;
    std::vector<std::pair<std::string, std::string>> texts;
    cipher.m_Root->GatherFontTexts(texts);
    EXPECT_TRUE(log.HasLine("[GatherFontTexts] Unable to get font name for CipherSlideRootHint from CComment in " +
                            cipher.m_Root->GetPath() + "!"))
        << testing::PrintToString(log.Lines());
    EXPECT_TRUE(texts.empty());
}

TEST(CipherSlideField, SymbolsWrapAndClicksOnEitherSideOfTheLineMoveThem)
{
    SCipher cipher;
    // Starting on the last of ten symbols with 0 as the solution makes one step test both the wrap
    // and the solve.
    auto field = cipher.Slide("Field", 9, 0);
    cipher.Load();
    EXPECT_NEAR(field->GetSplitLine(), 75.0f, 1e-4f) << "three eighths of the height";
    field->SlideUp(1);
    cipher.Frames(40);
    EXPECT_EQ(field->GetCurrent(), 0) << "9 up is 0";
    // "OnSlideUp" comes as the move starts and "OnCorrectSymbolSet" when it ends, followed by the
    // root's own list. The filter keeps lines that begin with "actions ", so the ear's line is
    // checked apart from these.
    EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions OnSlideUp", "actions OnCorrectSymbolSet",
                                                                 "actions OnSolve"}));
    EXPECT_EQ(JournalLines("trigger "), std::vector<std::string>{"trigger OnSolved Field"});
    MinigameJournal().clear();
    // On the solution, a click above the line tells of the wrong symbol before it moves down.
    field->FireClickEvents(CLICK_LEFT, vec2{10.0f, 75.0f});
    EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions OnWrongSymbolSet", "actions OnSlideDown"}));
    EXPECT_EQ(field->GetCurrent(), 9) << "0 down is 9, at once";
    // A step down changes the symbol first and then lets the image travel: 200 / 4 = 50 upwards at
    // the start, back to 0 at the end. A step up, by contrast, is checked after its move has
    // ended.
    EXPECT_NEAR(field->GetPosition().y, -50.0f, 1e-4f) << "moved up a quarter to slide down";
    // On an idle field this click would step 9 up to 0, so a target still at 9 shows that it was
    // dropped and not queued.
    field->FireClickEvents(CLICK_LEFT, vec2{10.0f, 190.0f});
    EXPECT_EQ(field->GetTarget(), 9) << "a click while moving is ignored";
    cipher.Frames(40);
    EXPECT_EQ(field->GetState(), CCipherSlideField::kIdle);
    EXPECT_NEAR(field->GetPosition().y, 0.0f, 1e-4f);
}

TEST(CipherSlideField, TheSecondSolutionSolvesAndTheSolveLetsTheFieldSlideAgain)
{
    SCipher cipher;
    auto field = cipher.Slide("Field", 4, 0);
    // With 0 and 5 both accepted, the single step from 4 to 5 solves the field without coming near
    // the first solution.
    EditFieldText(*field, "Solution position 2", "5");
    cipher.Load();
    EXPECT_FALSE(field->IsSolved());
    field->SlideUp(1);
    cipher.Frames(40);
    EXPECT_TRUE(field->IsSolved());
    EXPECT_EQ(JournalLines("trigger OnSolved").size(), 1u);

    // Solve goes to the first solution even though the field already stands on the second. The
    // target has to move along with the current symbol; the slide down from 0 to 9 afterwards
    // shows that the field is not stuck between the two.
    field->Solve();
    EXPECT_EQ(field->GetCurrent(), 0);
    EXPECT_EQ(field->GetTarget(), 0) << "the target follows";
    field->SlideDown(1);
    cipher.Frames(40);
    EXPECT_EQ(field->GetCurrent(), 9);
}

TEST(CipherSlideField, ASavedSymbolSurvivesReloadsAndTheClassIsListedAsDeprecated)
{
    SCipher cipher;
    auto field = cipher.Slide("Field", 2, 0);
    cipher.Load();
    field->SlideUp(3);
    cipher.Frames(60);
    ASSERT_EQ(field->GetCurrent(), 5);
    auto once = LoadedWorld(SavedText(cipher.h));
    // Saving the loaded world once more catches a value that is restored the first time but left
    // out of the next save. The symbol must stay 5, reached by three steps from 2, through both
    // rounds.
    auto twice = LoadedWorld(SavedText(*once));
    auto loaded = FindObjectNamed<CCipherSlideField>(*twice->m_Hierarchy, "Field");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrent(), 5) << "not the initial 2";
    EXPECT_EQ(loaded->GetTarget(), 5);

    const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact("CCipherSlideField"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetClassFlags(), 0x108u);
    // The drop-down is built from the class flags and the type tree under CGameObject, so a change
    // to this class's flags shows up as another entry text.
    const std::vector<std::string> entries = ClassDropDownEntries(*FindTypeInfoExact("CGameObject"));
    EXPECT_NE(std::find(entries.begin(), entries.end(), "CCipherSlideField [DEPRECATED]"), entries.end());
}

TEST(CipherStrip, OffsetsMapToPositionsRoundTheLoop)
{
    SCipher cipher;
    auto strip = cipher.Strip("Strip", 3, 0, {0});
    ASSERT_FLOAT_EQ(strip->GetSymbolExtent(), 100.0f);
    struct SCase
    {
        float offset;
        int32_t position;
    };
    // The loop is 300 long. An offset of 299.9 is still in the third symbol, -0.1 wraps to 299.9
    // and gives 2 as well, and a value that is not a number falls back to 0.
    for (const SCase& c : {SCase{0.0f, 0}, {99.9f, 0}, {100.0f, 1}, {299.9f, 2}, {-0.1f, 2}, {std::nanf(""), 0}})
        EXPECT_EQ(strip->OffsetToPosition(c.offset), c.position) << c.offset;
    // Floats this large lie much further apart than one symbol, so no particular position can be
    // expected. What counts is that the result can still serve as an index; a plain conversion of
    // such a value to an integer would be undefined.
    for (float far : {1e30f, -1e30f, 3e38f})
    {
        const int32_t position = strip->OffsetToPosition(far);
        EXPECT_TRUE(position >= 0 && position < 3) << far;
    }
    // Rounding turns over at half a symbol: 49.9 stays with 0 and 50 goes to 1, whereas
    // OffsetToPosition would give 0 for both.
    EXPECT_EQ(strip->OffsetToNearestPosition(49.9f), 0);
    EXPECT_EQ(strip->OffsetToNearestPosition(50.0f), 1);
    EXPECT_FLOAT_EQ(strip->PositionToOffset(2), 200.0f);
    EXPECT_EQ(strip->GetSymbolImages().size(), 3u);
}

TEST(CipherStrip, WithoutTexturesOrValidPositionsItSaysSoAndStaysAtZero)
{
    SCipher cipher;
    auto strip = cipher.Strip("Strip", 3, 0, {});
    {
        // The inner scope ends this capture before the next one begins. Solve and FastForward each
        // write the same line, hence the count of two.
        CCapturedLog log;
        strip->Solve();
        strip->FastForward();
        EXPECT_EQ(log.CountLine("No Valid Positions in " + strip->GetPath() + "!"), 2);
    }
    CCapturedLog log;
    strip->SetTextures({});
    EXPECT_TRUE(log.HasLine("No textures set in Cipher! (" + strip->GetPath() + ")"));
    // The strip has no symbols at this point, so wrapping 7 by the symbol count would divide by
    // zero. The frames that follow check that updating copes with the empty strip too.
    EditFieldText(*strip, "Initial Position", "7");
    EXPECT_EQ(strip->GetCurrentPosition(), 0) << "no remainder by a count of nothing";
    cipher.Frames(5);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 0.0f);
}

TEST(CipherStrip, SolveScrollsTheShortWayAndRestsSolvedOnce)
{
    SCipher cipher;
    auto strip = cipher.Strip("Strip", 10, 9, {2});
    cipher.Load();
    cipher.Frames(2);
    // From 9 to 2 there are three steps up through 0 or seven down, so the scroll has to go up and
    // its speed be positive.
    strip->Solve();
    EXPECT_GT(strip->GetSpeed(), 0.0f) << "up, through 0";
    EXPECT_EQ(JournalLines("actions "), std::vector<std::string>{"actions OnSlideUp"});
    int frames = 0;
    // The cap of 600 frames turns a strip that never rests into a failed check instead of an
    // endless loop; the real bound is the 120 frames tested after it.
    while (strip->GetSpeed() != 0.0f && frames < 600)
    {
        cipher.Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 120);
    EXPECT_EQ(strip->GetCurrentPosition(), 2);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 200.0f);
    // The strip rests on its solution during these frames, and a repeated check there would write
    // a second "OnSolved".
    cipher.Frames(30);
    EXPECT_EQ(JournalLines("trigger "), std::vector<std::string>{"trigger OnSolved Strip"});

    CCapturedLog log;
    // Initial position 8, current position 2. Going up takes six steps and going down four, by way
    // of 1, 0 and 9, so the logged delta is -4 and the speed negative.
    strip->SetPositions(8, 2);
    strip->ResetToInitialPosition();
    EXPECT_TRUE(log.Has("Filed name = Strip, delta = -4"));
    EXPECT_LT(strip->GetSpeed(), 0.0f);
    cipher.Frames(240);
    EXPECT_EQ(strip->GetCurrentPosition(), 8) << "down by four through 0";
}

TEST(CipherStrip, ClickModesAndTheFastForwardThatStopsOnTheSolution)
{
    SCipher cipher;
    auto strip = cipher.Strip("Strip", 10, 4, {7});
    cipher.Load();
    // Listen does not cover "OnClick", so it is added here. Without it the first check could not
    // tell a click that fired nothing from one that went unheard.
    cipher.h.HearLists(strip, {"OnClick"});
    strip->FireClickEvents(CLICK_LEFT, vec2{50.0f, 20.0f});
    EXPECT_TRUE(JournalLines("actions ").empty()) << "mode 4: not even OnClick";
    strip->SetTapMode(0);
    strip->FireClickEvents(CLICK_LEFT, vec2{50.0f, 20.0f});
    EXPECT_EQ(JournalLines("actions OnClick").size(), 1u);
    // The scroll this click began has to end before the table starts, or its speed would be read
    // as the answer to the first case.
    cipher.Frames(120);
    struct SCase
    {
        int32_t mode;
        float y;
        int sign;
    };
    // The strip is 300 high, so y = 20 is near the top and 280 near the bottom. Modes 0 and 2
    // answer the same low click in opposite directions, and mode 1 ignores one at 160, just past
    // the middle.
    for (const SCase& c : {SCase{0, 20.0f, 1}, {0, 280.0f, -1}, {1, 160.0f, 0}, {1, 280.0f, -1}, {2, 280.0f, 1},
                           {3, 20.0f, -1}})
    {
        strip->SetTapMode(c.mode);
        strip->FireClickEvents(CLICK_LEFT, vec2{50.0f, c.y});
        EXPECT_EQ(strip->GetSpeed() > 0.0f ? 1 : (strip->GetSpeed() < 0.0f ? -1 : 0), c.sign)
            << "mode " << c.mode << " at " << c.y;
        cipher.Frames(120);
    }
    // The clicks above leave the strip wherever they took it, so it is put back on 4, off the
    // solution, and the journal starts empty.
    strip->SetPositions(4, 4);
    cipher.Frames(2);
    MinigameJournal().clear();
    strip->SetTapMode(0);
    strip->FireClickEvents(CLICK_LEFT, vec2{50.0f, 20.0f});
    // The click has just set the strip scrolling up from 4. FastForward must drop that speed as
    // well as jump to 7, or the following frames would move the strip off its solution; they also
    // show that "OnSolved" is written once.
    strip->FastForward();
    EXPECT_EQ(strip->GetCurrentPosition(), 7);
    EXPECT_FLOAT_EQ(strip->GetSpeed(), 0.0f) << "a scroll would carry it off";
    cipher.Frames(30);
    EXPECT_EQ(strip->GetCurrentPosition(), 7);
    EXPECT_EQ(JournalLines("trigger "), std::vector<std::string>{"trigger OnSolved Strip"});
}

TEST(CipherDrum, ClicksAndFlicksTurnItByOneAndARightTurnTellsBeforeItSolves)
{
    SCipher cipher;
    auto drum = cipher.Drum("Drum", 4, 3, 0);
    cipher.Load();
    // The drum is 60 high, so y = 10 is in the upper half and turns it forward: 3 + 1 wraps to 0
    // with four symbols.
    drum->FireClickEvents(CLICK_LEFT, vec2{30.0f, 10.0f});
    EXPECT_EQ(drum->GetTarget(), 0) << "3 forward is 0";
    drum->FireClickEvents(CLICK_LEFT, vec2{30.0f, 50.0f});
    EXPECT_EQ(drum->GetTarget(), 0) << "a click while turning is ignored";
    cipher.Frames(40);
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnCorrectSymbolSet", "trigger OnSolved Drum",
                                                          "actions OnSolve"}))
        << "the actions first; the root hears the trigger";
    MinigameJournal().clear();
    drum->FireClickEvents(CLICK_LEFT, vec2{30.0f, 50.0f});
    // Checked before a frame has passed: leaving the solution is reported by the click itself, not
    // at the end of the turn.
    EXPECT_EQ(JournalLines("actions "), std::vector<std::string>{"actions OnWrongSymbolSet"});
    EXPECT_EQ(drum->GetTarget(), 3) << "the lower half turns back";
    cipher.Frames(40);

    SFlickGestureEventInfo flick;
    flick.type = GESTURE_FLICK;
    // A flick must be faster than 150, whichever way it goes; exactly 150 leaves the drum at rest.
    for (float speed : {150.0f, -150.0f})
    {
        flick.velocity = vec2{0.0f, speed};
        drum->FirstTouch(flick);
        EXPECT_EQ(drum->GetDirection(), 0) << speed;
    }
    flick.velocity = vec2{0.0f, 151.0f};
    drum->FirstTouch(flick);
    EXPECT_EQ(drum->GetTarget(), 2) << "down is backward";
    cipher.Frames(40);
    // A flick upwards, with negative y, turns forward, so the drum goes from 2 back to 3. The
    // frames before it let the last turn end first.
    flick.velocity = vec2{0.0f, -151.0f};
    drum->FirstTouch(flick);
    EXPECT_EQ(drum->GetTarget(), 3);
}

// A drum's "Switch sound" and a strip's "Symbol change sound" name sound files, as the demo's do ("click.snd"):
// each is played by name through the sound manager, once for a click on the drum and once for each symbol the
// strip passes, and not looked up among the project's mechanics sounds, which never hold a file's name.
TEST(Cipher, TheDrumsAndTheStripsSoundsArePlayedByTheirFileNames)
{
    SCipher cipher;
    auto drum = cipher.Drum("Drum", 4, 3, 1);
    auto strip = cipher.Strip("Strip", 10, 4, {7});
    EditFieldText(*drum, "Switch sound", "drum.snd");
    EditFieldText(*strip, "Symbol change sound", "strip.snd");
    cipher.Load();
    // These frames pass before the journal is cleared, so whatever loading and the first updates
    // write is not counted as the click's sound.
    cipher.Frames(2);
    MinigameJournal().clear();
    drum->FireClickEvents(CLICK_LEFT, vec2{30.0f, 10.0f});
    cipher.Frames(40);
    EXPECT_EQ(JournalLines("play"), std::vector<std::string>{"play drum.snd"});
    EXPECT_TRUE(JournalLines("sound ").empty()) << "no mechanics sound is asked for";
    MinigameJournal().clear();
    strip->Solve();
    cipher.Frames(240);
    // This is asserted first because the number of sounds below means something only if the strip
    // really went from 4 to 7.
    ASSERT_EQ(strip->GetCurrentPosition(), 7);
    EXPECT_EQ(JournalLines("play"), std::vector<std::string>(3, "play strip.snd")) << "4 to 7";
    EXPECT_TRUE(JournalLines("sound ").empty());
}

TEST(Cipher, DamagedCountsAndPositionsFromADocumentStayInRange)
{
    struct SCase
    {
        const char* count;
        const char* current;
    };
    // The pairs lie on and beyond the limits: counts below 1, one above the slide field's 12, the
    // largest integer, and current symbols that are negative or past the end.
    for (const SCase& c : {SCase{"-3", "5"}, {"0", "0"}, {"13", "12"}, {"4", "-3"}, {"2147483647", "99"}})
    {
        SCipher cipher;
        auto slide = cipher.Slide("Slide", 0, 0);
        auto drum = cipher.Drum("Drum", 4, 0, 0);
        EditFieldText(*slide, "Symbol count", c.count);
        EditFieldText(*slide, "loaded_from_save", "1");
        EditFieldText(*slide, "current", c.current);
        EditFieldText(*slide, "target", c.current);
        EditFieldText(*drum, "Symbol count", c.count);
        // The two kinds of field spell this property differently, "loaded_from_save" against
        // "Loaded From Save", so each needs its own text.
        EditFieldText(*drum, "Loaded From Save", "1");
        EditFieldText(*drum, "current", c.current);
        cipher.Load();
        EXPECT_GE(slide->GetSymbolCount(), 1) << c.count;
        EXPECT_LE(slide->GetSymbolCount(), 12) << c.count;
        EXPECT_GE(drum->GetSymbolCount(), 1) << c.count;
        EXPECT_LE(drum->GetSymbolCount(), 5) << c.count;
        EXPECT_LT(slide->GetCurrent(), slide->GetSymbolCount()) << c.count << " " << c.current;
        EXPECT_GE(slide->GetCurrent(), 0);
        EXPECT_LT(drum->GetCurrent(), drum->GetSymbolCount()) << c.count << " " << c.current;
        EXPECT_GE(drum->GetCurrent(), 0);
        // A count in range is not enough: a step down and a turn back from the corrected symbol
        // must also come to an end, here within one second.
        slide->SlideDown(1);
        drum->TurnBackward();
        cipher.Frames(60);
        EXPECT_EQ(slide->GetState(), CCipherSlideField::kIdle);
        EXPECT_EQ(drum->GetDirection(), 0);
    }
}
} // namespace Tovra::Test
