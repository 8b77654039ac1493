// The rotating fields: a roll to the next picture, its steps, images and texture bands, the speed and its
// damaged values, the lock buttons, the check, a board solved by clicks through content's actions, the
// skip, a restored board and a saved game, and damaged fields read from a document.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/Source/GameObjects/Actions/CCallFunctionAction.h"
#include "core/Source/Minigames/RotatingFields/CRotatingFieldsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Checks fields that roll from one picture to the next, with the current picture shrinking above
// while the next one grows below it. The fixture builds fields and lock buttons under one game; a
// roll is started on the field, moved by updates of a tenth of a second, and judged by its
// progress, its texture number and the two images. The image helpers look behind the drawable
// interface to compare texture names, sizes and corners. Rolls need a launched game, and a check
// counts a field as right only when it rests, so tests run about eleven frames after a start
// before they ask for the solution.
CGfxImage2D* ImageOf(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return dynamic_cast<CGfxImage2D*>(drawable.get());
}

// Gives "-" when there is no drawable or it is no image, so a missing image fails a comparison of
// names instead of crashing the test.
std::string TextureOf(const std::shared_ptr<IGfxObject2D>& drawable)
{
    CGfxImage2D* image = ImageOf(drawable);
    return image ? image->GetTextureName() : std::string("-");
}

// Buttons show "up.png", "down.png" and "over.png".
struct SRotatingFields
{
    SRotatingFields() { h.Hear(m_Game, {"OnFinished", "OnWrongSolution"}); }

    std::shared_ptr<CRotatingField> Field(const std::string& name, std::vector<std::string> textures,
                                          uint32_t current, uint32_t correct,
                                          const std::shared_ptr<CLockButton>& button = nullptr)
    {
        // Texture numbers are handed over as they are, so tests can build fields whose index lies
        // past the pictures. The images stay null until a picture is applied.
        auto field = h.Make<CRotatingField>(name, m_Game);
        field->SetWidth(80.0f);
        // With a height of 50, a progress of 0.7 means a current band 35 high and a next band 15
        // high.
        field->SetHeight(50.0f);
        field->SetTextures(std::move(textures));
        field->SetTextureNumbers(current, correct);
        field->SetButtonToLock(button);
        return field;
    }
    std::shared_ptr<CLockButton> Button(const std::string& name)
    {
        auto button = h.Make<CLockButton>(name, m_Game);
        // Three different names, so a test can tell from the texture alone which look a button
        // state has taken.
        EditFieldText(*button, "Graphics.Texture Name (up)", "up.png");
        EditFieldText(*button, "Graphics.Texture Name (down)", "down.png");
        EditFieldText(*button, "Graphics.Texture Name (over)", "over.png");
        return button;
    }
    void Start()
    {
        m_Game->LaunchGame();
        // Empties the journal after the launch, so that counts of wrong and finished solutions
        // start at zero.
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // Has to stand before m_Game, which is made through it.
    SMinigameWorld h;
    std::shared_ptr<CRotatingFieldsMinigame> m_Game = h.Make<CRotatingFieldsMinigame>("Fields");
};

// Takes the corners in the order top left, top right, bottom left, bottom right, as fractions of
// the texture. The expected list must hold four entries. The ASSERT leaves only this helper when
// the image is missing; the calling test goes on.
void ExpectCorners(const std::shared_ptr<IGfxObject2D>& drawable, const std::vector<vec2>& expected,
                   const std::string& what)
{
    CGfxImage2D* image = ImageOf(drawable);
    ASSERT_NE(image, nullptr) << what;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(image->GetCorners()[i].x, expected[i].x) << what << " corner " << i;
        EXPECT_FLOAT_EQ(image->GetCorners()[i].y, expected[i].y) << what << " corner " << i;
    }
}
} // namespace

// ---- Rolls -----------------------------------------------------------------------------------------------

TEST(RotatingFields, ARollEndsOnTheNextPictureWrappingRound)
{
    struct SCase
    {
        std::vector<std::string> textures;
        uint32_t start;
        uint32_t after;
        const char* shown;
    };
    // The number steps by one and wraps at the count: with three pictures 2 becomes 0. A single
    // picture rolls to itself, so the number stays 0 though a full roll has run.
    const SCase cases[] = {
        {{"a.png", "b.png", "c.png"}, 2, 0, "a.png"},
        {{"a.png", "b.png", "c.png"}, 0, 1, "b.png"},
        {{"a.png"}, 0, 0, "a.png"},
    };
    for (const SCase& c : cases)
    {
        SRotatingFields board;
        auto field = board.Field("Field", c.textures, c.start, 0);
        board.Start();
        field->StartRotation();
        // Twelve updates make 1.2 seconds, enough for a roll that takes one second at the default
        // speed.
        board.Frames(12);
        EXPECT_EQ(field->GetTextureNumber(), c.after) << c.start;
        EXPECT_FALSE(field->IsRolling());
        // After a roll the next image carries the visible picture at full height and the current
        // image has shrunk to nothing; anyone reading the shown picture after a roll must look at
        // the next image.
        EXPECT_EQ(TextureOf(field->GetNextImage()), c.shown) << "the next image shows the whole picture";
        ASSERT_NE(ImageOf(field->GetNextImage()), nullptr);
        EXPECT_FLOAT_EQ(ImageOf(field->GetNextImage())->GetHeight(), 50.0f);
        EXPECT_FLOAT_EQ(ImageOf(field->GetCurrentImage())->GetHeight(), 0.0f);
        EXPECT_FLOAT_EQ(field->GetNextImage()->GetTransform().m[13], 0.0f) << "at the field's origin";
    }
}

TEST(RotatingFields, TenthsOfASecondAtSpeedOneEndTheRollOnTheTenthUpdateExactly)
{
    SRotatingFields board;
    auto field = board.Field("Field", {"a.png", "b.png"}, 0, 1);
    board.Start();
    field->StartRotation();
    // Progress counts down, from 1 at the start to 0 at the end.
    EXPECT_FLOAT_EQ(field->GetProgress(), 1.0f);
    for (int update = 1; update <= 9; ++update)
    {
        board.Frames(1);
        EXPECT_GT(field->GetProgress(), 0.0f) << update;
        if (update != 3)
            continue;
        // Mid-roll: the current picture's lower band above the next picture's upper band.
        const float p = field->GetProgress();
        // At 0.7 the current picture is 35 high and shows its texture from 0.3 down to 1. The next
        // picture begins at y = 35, is 15 high and shows its texture from 0 to 0.3, so the two
        // bands fill the 50 without a gap.
        EXPECT_NEAR(p, 0.7f, 1e-5f);
        EXPECT_EQ(TextureOf(field->GetCurrentImage()), "a.png");
        EXPECT_EQ(TextureOf(field->GetNextImage()), "b.png");
        EXPECT_FLOAT_EQ(ImageOf(field->GetCurrentImage())->GetWidth(), 80.0f);
        EXPECT_FLOAT_EQ(ImageOf(field->GetCurrentImage())->GetHeight(), 50.0f * p);
        ExpectCorners(field->GetCurrentImage(), {{0.0f, 1.0f - p}, {1.0f, 1.0f - p}, {0.0f, 1.0f}, {1.0f, 1.0f}},
                      "current");
        EXPECT_FLOAT_EQ(field->GetNextImage()->GetTransform().m[13], 50.0f * p);
        EXPECT_FLOAT_EQ(ImageOf(field->GetNextImage())->GetHeight(), 50.0f * (1.0f - p));
        ExpectCorners(field->GetNextImage(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f - p}, {1.0f, 1.0f - p}},
                      "next");
    }
    // The number still names the old picture after nine updates; it changes only when the roll
    // ends.
    EXPECT_EQ(field->GetTextureNumber(), 0u);
    board.Frames(1);
    // Compared exactly, not nearly: repeated steps of 0.1f carry rounding, and neither a tiny
    // remainder nor a value below zero is accepted.
    EXPECT_EQ(field->GetProgress(), 0.0f) << "the last step is cut to what remained";
    EXPECT_EQ(field->GetTextureNumber(), 1u);
    ExpectCorners(field->GetNextImage(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}, "next at the end");
}

TEST(RotatingFields, DamagedSpeedsRollAtASaneRate)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        float speed;
        float perUpdate;
    };
    // One update is 0.1 seconds. Zero and negative speeds count as 0.01, which gives 0.001 an
    // update; NaN and both infinities count as 1, which gives 0.1. Minus infinity therefore goes
    // with NaN and not with the other negative speeds.
    const SCase cases[] = {
        {0.0f, 0.001f}, {-1.0f, 0.001f}, {kNaN, 0.1f}, {kInf, 0.1f}, {-kInf, 0.1f}, {2.0f, 0.2f},
    };
    for (const SCase& c : cases)
    {
        SRotatingFields board;
        auto field = board.Field("Field", {"a.png", "b.png"}, 0, 1);
        // Set as code would, past the edit's rule: the roll applies the same rule itself.
        board.m_Game->SetSpeedMultiplier(c.speed);
        board.Start();
        field->StartRotation();
        board.Frames(1);
        EXPECT_FLOAT_EQ(field->GetProgress(), 1.0f - c.perUpdate) << c.speed;
    }
    SRotatingFields board;
    // Unlike the setter above, an edit stores the corrected value, so reading the field back gives
    // 0.01.
    for (const char* text : {"0", "-1", "-1e30"})
    {
        EditFieldText(*board.m_Game, "Speed multiplier", text);
        EXPECT_FLOAT_EQ(board.m_Game->GetSpeedMultiplier(), 0.01f) << "an edit reads back in range: " << text;
    }
}

TEST(RotatingFields, AFrameTimeThatIsNoPositiveNumberAdvancesNothing)
{
    SRotatingFields board;
    auto field = board.Field("Field", {"a.png", "b.png"}, 0, 1);
    board.Start();
    field->StartRotation();
    // Calls the field directly, so these values reach it without passing through the world. NaN
    // compares false with everything, so a test for dt <= 0 alone would not hold it back.
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f})
        field->Update(dt);
    EXPECT_FLOAT_EQ(field->GetProgress(), 1.0f);
    // The step is cut to the progress that remains, and so large a frame still moves on by one
    // picture only.
    field->Update(1e30f);
    EXPECT_EQ(field->GetProgress(), 0.0f) << "a huge frame ends the roll, progress exactly 0";
    EXPECT_EQ(field->GetTextureNumber(), 1u);
}

TEST(RotatingFields, ASecondStartDuringARollChangesNothing)
{
    SRotatingFields board;
    // Three pictures, so that two steps would read 2 and be told apart from one; with two pictures
    // a double step would be back at 0.
    auto field = board.Field("Field", {"a.png", "b.png", "c.png"}, 0, 2);
    board.Start();
    field->StartRotation();
    board.Frames(3);
    const float progress = field->GetProgress();
    field->StartRotation();
    EXPECT_EQ(field->GetProgress(), progress);
    board.Frames(10);
    EXPECT_EQ(field->GetTextureNumber(), 1u) << "one roll, one step";
}

TEST(RotatingFields, TheLockButtonLooksPressedAndTakesNoInputUntilTheRollEnds)
{
    SRotatingFields board;
    auto button = board.Button("Lock");
    auto field = board.Field("Field", {"a.png", "b.png"}, 0, 1, button);
    // Both fields name the same button, which sets up the case of a lock released while another
    // roll still needs it.
    auto twin = board.Field("Twin", {"a.png", "b.png"}, 0, 1, button);
    button->OnLoad();
    board.Start();
    field->StartRotation();
    EXPECT_EQ(button->IsNoInput(), 1);
    // The up and over images both take the down picture, so moving the pointer over the locked
    // button does not change its look.
    EXPECT_EQ(TextureOf(button->GetStateImage(CButton::STATE_IMAGE_UP)), "down.png");
    EXPECT_EQ(TextureOf(button->GetStateImage(CButton::STATE_IMAGE_OVER)), "down.png");
    board.Frames(5);
    twin->StartRotation(); // ends half a second later
    // The first roll has now had ten updates and ended, while its twin has had five and is
    // halfway. The button keeps no count of the rolls that hold it.
    board.Frames(5);
    EXPECT_EQ(button->IsNoInput(), 0) << "the first roll that ends releases the shared button";
    EXPECT_EQ(TextureOf(button->GetStateImage(CButton::STATE_IMAGE_UP)), "up.png");
    EXPECT_EQ(TextureOf(button->GetStateImage(CButton::STATE_IMAGE_OVER)), "over.png");
    EXPECT_TRUE(twin->IsRolling());
}

TEST(RotatingFields, ARollThatCannotAdvanceIsNeverStarted)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> textures;
        uint32_t start;
    };
    // Adding one to the largest uint32_t wraps to 0, which looks like a valid next picture; the
    // current index therefore has to be checked as well. With no pictures there is no count to
    // wrap by.
    const SCase cases[] = {
        {"an index past the pictures", {"a.png", "b.png", "c.png"}, 5},
        {"the largest index", {"a.png", "b.png"}, std::numeric_limits<uint32_t>::max()},
        {"no pictures", {}, 0},
        {"an empty current picture", {"", "b.png"}, 0},
        {"an empty next picture", {"a.png", ""}, 0},
    };
    for (const SCase& c : cases)
    {
        SRotatingFields board;
        auto button = board.Button("Lock");
        auto field = board.Field("Field", c.textures, c.start, 0, button);
        board.Start();
        field->StartRotation();
        EXPECT_FALSE(field->IsRolling()) << c.name;
        EXPECT_EQ(button->IsNoInput(), 0) << c.name << ": the button is not locked";
        board.Frames(3);
        // The refused start also leaves the number alone: an index of 5 stays 5 and is not pulled
        // into range.
        EXPECT_EQ(field->GetTextureNumber(), c.start) << c.name;
    }
}

TEST(RotatingFields, RollsStartOnlyWhileTheBoardRunsAndARunningOneOutlivesTheFinish)
{
    SRotatingFields board;
    auto field = board.Field("Field", {"a.png", "b.png"}, 0, 0);
    // A second field, because the first is already rolling at the finish and could not show that a
    // new start is refused.
    auto other = board.Field("Other", {"a.png", "b.png"}, 0, 0);
    field->StartRotation();
    EXPECT_FALSE(field->IsRolling()) << "not running yet";
    board.Start();
    field->StartRotation();
    board.m_Game->FinishGame();
    other->StartRotation();
    EXPECT_FALSE(other->IsRolling()) << "finished";
    board.Frames(11);
    EXPECT_EQ(field->GetTextureNumber(), 1u) << "the roll begun before the finish completes";
}

// ---- The check -------------------------------------------------------------------------------------------

TEST(RotatingFields, TheCheckFinishesOnlyWhenEveryFieldRestsOnItsCorrectPicture)
{
    SRotatingFields board;
    auto first = board.Field("First", {"a.png", "b.png"}, 1, 1);
    auto second = board.Field("Second", {"a.png", "b.png"}, 0, 1);
    // Rests on picture 0 while 1 is correct, so if it still counted after being destroyed the
    // board could not be solved.
    auto gone = board.Field("Gone", {"a.png", "b.png"}, 0, 1);
    board.Start();
    board.h->DestroyObject(gone);
    // Drops the test's own pointer too, so that this test does not keep the destroyed field alive.
    gone.reset();
    board.m_Game->CheckSolution();
    EXPECT_EQ(JournalLines("actions OnWrongSolution").size(), 1u);
    second->StartRotation();
    // Half of the roll: the number still reads 0, and it becomes 1 only within the six updates
    // that follow the second check.
    board.Frames(5);
    board.m_Game->CheckSolution();
    EXPECT_EQ(JournalLines("actions OnWrongSolution").size(), 2u) << "rolling into its picture is still wrong";
    board.Frames(6);
    board.m_Game->CheckSolution();
    EXPECT_TRUE(board.m_Game->IsFinished()) << "a field that has gone counts as neither";
    board.m_Game->CheckSolution();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(JournalLines("actions OnWrongSolution").size(), 2u) << "a second check does nothing";
}

// A test of "all fields are right" is true for an empty list, so the board needs a rule of its
// own: no fields means a wrong solution.
TEST(RotatingFields, ABoardWithoutFieldsIsNeverSolved)
{
    SRotatingFields board;
    board.Start();
    board.m_Game->CheckSolution();
    EXPECT_EQ(JournalLines("actions OnWrongSolution").size(), 1u);
    EXPECT_FALSE(board.m_Game->IsFinished());
}

TEST(RotatingFields, ClicksThroughContentsActionsRollTheFieldsAndTheCheckFinishes)
{
    SRotatingFields board;
    auto lockA = board.Button("LockA");
    auto lockB = board.Button("LockB");
    auto check = board.Button("Check");
    // A has to go from 0 to 2 and needs two clicks, B from 0 to 1 and needs one.
    auto a = board.Field("A", {"sun.png", "moon.png", "star.png"}, 0, 2, lockA);
    auto b = board.Field("B", {"sun.png", "moon.png"}, 0, 1, lockB);
    board.m_Game->SetCheckButton(check);
    // Hangs a call action under the button and points it at its target by GUID and function name.
    // A click on the button then reaches the game by the route content uses, not by a direct call
    // from the test.
    const auto call = [&](const std::shared_ptr<CWidget>& button, const std::shared_ptr<CHierarchyObject>& target,
                          const std::string& function) {
        auto action = board.h.Make<CCallFunctionAction>("OnClick_Call", button);
        EditFieldText(*action, "Object", GuidToString(target->GetGuid()));
        EditFieldText(*action, "Function", function);
    };
    call(lockA, a, "StartRotation");
    call(lockB, b, "StartRotation");
    call(check, board.m_Game, "CheckSolution");
    board.Start();
    for (const auto& [button, clicks] : {std::pair{lockA, 2}, std::pair{lockB, 1}})
    {
        for (int i = 0; i < clicks; ++i)
        {
            button->FireClickEvents(CLICK_LEFT, button->GetPositionAbsolute());
            // The roll has to end before the next click: until then the button takes no input and
            // a second start would be ignored.
            board.Frames(11);
        }
    }
    check->FireClickEvents(CLICK_LEFT, check->GetPositionAbsolute());
    EXPECT_EQ(a->GetTextureNumber(), 2u);
    EXPECT_EQ(b->GetTextureNumber(), 1u);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
    // The finish runs inside the click's action list, so its trigger is what is heard.
    EXPECT_EQ(JournalLines("trigger Minigame finished").size(), 1u);
    EXPECT_TRUE(JournalLines("actions OnWrongSolution").empty());
}

TEST(RotatingFields, DisableAndEnableReachEveryLockButtonAndTheCheckButton)
{
    SRotatingFields board;
    auto lock = board.Button("Lock");
    auto check = board.Button("Check");
    auto field = board.Field("Field", {"a.png", "b.png"}, 0, 1, lock);
    board.m_Game->SetCheckButton(check);
    board.Start();
    board.m_Game->DisableAllButtons();
    // The field's lock button is reached through the field, the check button through the game's
    // own setting.
    EXPECT_EQ(lock->IsNoInput(), 1);
    EXPECT_EQ(check->IsNoInput(), 1);
    board.m_Game->EnableAllButtons();
    EXPECT_EQ(lock->IsNoInput(), 0);
    EXPECT_EQ(check->IsNoInput(), 0);
    field->StartRotation();
    // Input is now held back twice, by the roll and by this call, but the hold is a plain state
    // and not a count, so the end of the roll lifts both.
    board.m_Game->DisableAllButtons();
    board.Frames(11);
    EXPECT_EQ(lock->IsNoInput(), 0) << "a roll that ends after a disable still releases its button";
}

TEST(RotatingFields, TheSkipPutsEveryFieldOnItsCorrectPicture)
{
    SRotatingFields board;
    // Caught at progress 0.7 on its way to picture 1, while its correct picture is 2: the skip has
    // to drop the roll, not complete it.
    auto rolling = board.Field("Rolling", {"a.png", "b.png", "c.png"}, 0, 2);
    auto still = board.Field("Still", {"a.png", "b.png"}, 0, 1);
    board.Start();
    rolling->StartRotation();
    board.Frames(3);
    board.m_Game->InvokeSkip();
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
    for (const auto& field : {rolling, still})
    {
        EXPECT_FALSE(field->IsRolling()) << field->GetName();
        EXPECT_TRUE(field->ShowsCorrectPicture()) << field->GetName();
        // After a skip the current image shows the picture, unlike after a roll, where the current
        // image has no height.
        EXPECT_EQ(TextureOf(field->GetCurrentImage()), field->GetTextures()[field->GetCorrectTextureNumber()]);
    }
    EXPECT_TRUE(JournalLines("actions OnWrongSolution").empty());
}

TEST(RotatingFields, ResetIsTheBasesMessage)
{
    SRotatingFields board;
    board.Field("Field", {"a.png", "b.png"}, 0, 1);
    board.Start();
    // Opened after the launch, so the log holds only what the reset writes.
    CCapturedLog log;
    board.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented in this minigame"));
}

// ---- Pictures --------------------------------------------------------------------------------------------

TEST(RotatingFields, OnlyTheStartNumberShowsAnotherPictureAndDestroyDetachesBoth)
{
    SRotatingFields board;
    auto field = board.Field("Field", {"a.png", "b.png"}, 0, 1);
    EXPECT_EQ(field->GetCurrentImage(), nullptr) << "no image before a picture is applied";
    field->OnLoad();
    EXPECT_EQ(TextureOf(field->GetCurrentImage()), "a.png");
    EXPECT_EQ(TextureOf(field->GetNextImage()), "a.png");
    // The current number is 0 before and after this edit, so the picture must stay. The edit of
    // the start number below is the one that changes both images.
    EditFieldText(*field, "Correct texture number", "0");
    EXPECT_EQ(TextureOf(field->GetCurrentImage()), "a.png");
    EditFieldText(*field, "Start texture number", "1");
    EXPECT_EQ(TextureOf(field->GetCurrentImage()), "b.png");
    EXPECT_EQ(TextureOf(field->GetNextImage()), "b.png");
    EditFieldText(*field, "Start texture number", "7");
    EXPECT_EQ(TextureOf(field->GetCurrentImage()), "b.png") << "an index past the pictures applies none";
    // Taken before Destroy as the measure for the last check: at least the two picture images must
    // leave the list, and other drawables may leave with them.
    const size_t drawables = field->GetDrawables().size();
    field->Destroy();
    EXPECT_EQ(field->GetCurrentImage(), nullptr);
    EXPECT_EQ(field->GetNextImage(), nullptr);
    EXPECT_LE(field->GetDrawables().size(), drawables - 2);
}

// ---- Saved games -----------------------------------------------------------------------------------------

TEST(RotatingFields, ARestoredBoardReleasesEveryButtonAndTheCheckButton)
{
    SRotatingFields board;
    auto lock = board.Button("Lock");
    auto check = board.Button("Check");
    auto field = board.Field("Field", {"a.png", "b.png", "c.png"}, 0, 2, lock);
    board.m_Game->SetCheckButton(check);
    board.Start();
    EXPECT_TRUE(board.m_Game->IsLoadedFromSave()) << "the first initialisation marks the instance";
    field->StartRotation();
    // The lock is now held by the roll and by this call, and the save happens three updates into
    // the roll. The restored world therefore starts with a locked button and no roll that could
    // ever release it.
    board.m_Game->DisableAllButtons();
    board.Frames(3);
    ASSERT_EQ(lock->IsNoInput(), 1);

    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CRotatingFieldsMinigame>(*world->m_Hierarchy, "Fields");
    auto lock2 = FindObjectNamed<CLockButton>(*world->m_Hierarchy, "Lock");
    auto check2 = FindObjectNamed<CLockButton>(*world->m_Hierarchy, "Check");
    auto field2 = FindObjectNamed<CRotatingField>(*world->m_Hierarchy, "Field");
    ASSERT_TRUE(game && lock2 && check2 && field2);
    EXPECT_EQ(lock2->IsNoInput(), 1) << "saved as content left it";
    // Entering the location initialises the restored board, and this is where the buttons are
    // released; just before it the lock was still held.
    game->EnterLocation();
    EXPECT_EQ(lock2->IsNoInput(), 0);
    EXPECT_EQ(check2->IsNoInput(), 0);
    EXPECT_EQ(TextureOf(lock2->GetStateImage(CButton::STATE_IMAGE_UP)), "up.png");
    EXPECT_FALSE(field2->IsRolling()) << "a roll is not saved";
    EXPECT_EQ(field2->GetTextureNumber(), 0u);
    EXPECT_EQ(TextureOf(field2->GetCurrentImage()), "a.png");
    // Played on to the finish.
    for (int i = 0; i < 2; ++i)
    {
        // Each pass starts one roll and gives it eleven updates: the number goes from 0 to 1 and
        // then to 2, the correct picture.
        field2->StartRotation();
        for (int f = 0; f < 11; ++f)
            (*world)->Update(0.1f);
    }
    game->CheckSolution();
    EXPECT_TRUE(game->IsFinished());
}

TEST(RotatingFields, DamagedFieldsFromADocumentNeitherHangNorBreakTheSkip)
{
    // The values are kept as text because they are put into the document as written and have to
    // pass through the reading of properties.
    struct SCase
    {
        const char* name;
        const char* speed;
        const char* start;
        const char* correct;
        const char* textures;
    };
    const SCase cases[] = {
        {"NaN speed", "nan", "0", "1", "a.png|b.png"},
        {"negative speed", "-5", "0", "1", "a.png|b.png"},
        {"index -1", "1", "-1", "0", "a.png|b.png"},
        {"the largest index", "1", "4294967295", "4294967295", "a.png|b.png"},
        {"no pictures", "1e30", "0", "3", ""},
    };
    for (const SCase& c : cases)
    {
        const std::string id = "4321:118:0:0:0:0:0:0:0:0:";
        // The references are damaged as well: the check button's GUID ends in 9, which no object
        // here has, and the button to lock is the game itself, an object of the wrong class.
        const std::string xml =
            "<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + id +
            "1\"><SCHEMA></SCHEMA><OBJECT NAME=\"Fields\" CLASSNAME=\"CRotatingFieldsMinigame\" GUID=\"" + id +
            "2\"><SCHEMA><PROPERTY NAME=\"Speed multiplier\">" + c.speed +
            "</PROPERTY><PROPERTY NAME=\"Check Button\">" + id +
            "9</PROPERTY></SCHEMA><OBJECT NAME=\"Field\" CLASSNAME=\"CRotatingField\" GUID=\"" + id +
            "3\"><SCHEMA><PROPERTY NAME=\"Start texture number\">" + c.start +
            "</PROPERTY><PROPERTY NAME=\"Correct texture number\">" + c.correct +
            "</PROPERTY><PROPERTY NAME=\"Textures\">" + c.textures + "</PROPERTY><PROPERTY NAME=\"Button to lock\">" +
            id + "2</PROPERTY></SCHEMA></OBJECT></OBJECT></OBJECT></HIERARCHY>";
        SMinigameWorld h;
        h->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        auto game = FindObjectNamed<CRotatingFieldsMinigame>(*h.m_Hierarchy, "Fields");
        auto field = FindObjectNamed<CRotatingField>(*h.m_Hierarchy, "Field");
        ASSERT_TRUE(game && field) << c.name;
        const float speed = game->GetSpeedMultiplier();
        // Looked at right after loading, before anything rolls: a speed of "nan" or "-5" must
        // already have been replaced by a usable one.
        EXPECT_TRUE(speed > 0.0f && std::isfinite(speed)) << c.name;
        game->LaunchGame();
        field->StartRotation();
        for (int i = 0; i < 20; ++i)
        {
            h->Update(0.05f);
            // These bounds also catch NaN, since every ordered comparison with it is false. Twenty
            // updates of 0.05 seconds last one second, a whole roll at speed one.
            EXPECT_GE(field->GetProgress(), 0.0f) << c.name;
            EXPECT_LE(field->GetProgress(), 1.0f) << c.name;
        }
        // The correct number may name no picture, such as 3 in an empty list; the skip still has
        // to finish the game and leave nothing rolling.
        game->InvokeSkip();
        EXPECT_TRUE(game->IsFinished()) << c.name;
        EXPECT_FALSE(field->IsRolling()) << c.name;
    }
}
} // namespace Tovra::Test
