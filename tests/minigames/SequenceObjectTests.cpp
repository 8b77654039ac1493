// The symbol locks in a scene: presses in order solve them, a mistake resets at once or (with "Reset After
// Mistake" off) at the attempt's end, a held item stops the first lock and not the second, the lock sits on
// the symbol to press next or on its hint target, a simulated click is one right press, a saved position
// past the symbols is a wrong press, and the hint's font needs the "Minor" comment panel.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/Minigames/MinigamesPart2/SequenceObject.h"
#include "core/Source/Minigames/MinigamesPart2/SequenceObject2.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// These are the event lists as both kinds of lock name them. SSequenceLocks listens to the first
// lock only, so the second one's progress has to be read from GetCurrentSymbol.
const std::vector<std::string> kLockLists = {"OnSequenceSolved", "OnCorrectSymbolPressed", "OnSequenceReset"};

// Four symbols in a row (S0 at x 100 ... S3 at x 400) and one lock of each kind over them; the first lock
// counts three of them, the second lists all four.
struct SSequenceLocks
{
    SSequenceLocks()
    {
        for (int i = 0; i < 4; ++i)
        {
            auto symbol = h.Make<CPanel>("S" + std::to_string(i));
            // Each symbol gets its own x, so that comparing a lock's position with a symbol's
            // tells which symbol the lock sits on.
            symbol->SetPosition(vec2{100.0f * static_cast<float>(i + 1), 50.0f});
            m_Symbols.push_back(symbol);
            m_Lock->SetSymbol(i, symbol);
            m_Lock2->AddSymbol(symbol);
        }
        // S3 is set in the first lock but lies outside its count, so the lock is solved after S2,
        // while the second lock still waits for S3.
        m_Lock->SetSymbolCount(3);
        h.HearLists(m_Lock, kLockLists);
        // Loading comes after the symbols and the count are set: it puts the lock on its first
        // symbol, and from then on the lock hears their clicks. Clearing the journal last drops
        // anything fired during this setup.
        m_Lock->OnLoad();
        m_Lock2->OnLoad();
        MinigameJournal().clear();
    }
    // One click reaches both locks, since they share the symbols. The index must be 0 to 3; it is
    // not checked.
    void Press(int i) { m_Symbols[static_cast<size_t>(i)]->FireClickEvents(CLICK_LEFT, vec2{}); }
    // The lock's lists since the last call, by name without "actions ".
    std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        // "actions " is 8 characters long, so "actions OnSequenceReset" becomes "OnSequenceReset".
        for (const std::string& line : JournalLines("actions "))
            heard.push_back(line.substr(8));
        // The whole journal is emptied, so a call made only to discard earlier events is a valid
        // use.
        MinigameJournal().clear();
        return heard;
    }

    SMinigameWorld h;
    std::vector<std::shared_ptr<CPanel>> m_Symbols;
    std::shared_ptr<CSequenceObject> m_Lock = h.Make<CSequenceObject>("Lock");
    std::shared_ptr<CSequenceObject2> m_Lock2 = h.Make<CSequenceObject2>("Lock2");
};
} // namespace

TEST(SequenceObject, ThreeSymbolsInOrderSolveTheLockAndAFourthPressFiresNothing)
{
    SSequenceLocks locks;
    EXPECT_EQ(locks.m_Lock->GetPositionAbsolute(), locks.m_Symbols[0]->GetPositionAbsolute())
        << "loaded, the lock sits on the first symbol";
    for (int i = 0; i < 3; ++i)
        locks.Press(i);
    EXPECT_EQ(locks.Heard(), (std::vector<std::string>{"OnCorrectSymbolPressed", "OnCorrectSymbolPressed",
                                                       "OnCorrectSymbolPressed", "OnSequenceSolved"}));
    EXPECT_TRUE(locks.m_Lock->IsResolved());
    // S3 is outside the count and S0 would be the first right press of a new attempt; a solved
    // lock reacts to neither.
    locks.Press(3);
    locks.Press(0);
    EXPECT_TRUE(locks.Heard().empty());
    EXPECT_FALSE(locks.m_Lock->HasDirectUseHint()) << "a solved lock offers no hint";
}

TEST(SequenceObject, MistakesResetAtOnceOrAtTheAttemptsEnd)
{
    struct SCase
    {
        const char* name;
        bool resetAfterMistake;
        std::vector<int> presses;
        std::vector<std::string> heard;
        int current;
        bool failed;
    };
    const std::string c = "OnCorrectSymbolPressed";
    const std::string r = "OnSequenceReset";
    // In the third row S2 is wrong at position 1 but still sounds right. The next S2 is right at
    // position 2, so it sounds too, and then the remembered mistake causes the reset. In the
    // fourth row S1 is wrong at position 0 and right at position 1, which leaves the lock at 2
    // with the mistake kept. In the last row the wrong press is itself the final one, so only the
    // reset is heard.
    const SCase cases[] = {
        {"a wrong first press resets", true, {1}, {r}, 0, false},
        {"a wrong second press resets", true, {0, 0}, {c, r}, 0, false},
        {"with the reset put off a mistake sounds right until the end", false, {0, 2, 2}, {c, c, c, r}, 0, false},
        {"the mistake is remembered meanwhile", false, {1, 1}, {c, c}, 2, true},
        {"a wrong last press resets without a right sound", false, {0, 1, 0}, {c, c, r}, 0, false},
    };
    for (const SCase& row : cases)
    {
        // Each row needs new locks, because both the position and a remembered mistake would carry
        // over into the next row.
        SSequenceLocks locks;
        locks.m_Lock->SetResetAfterMistake(row.resetAfterMistake);
        for (int i : row.presses)
            locks.Press(i);
        EXPECT_EQ(locks.Heard(), row.heard) << row.name;
        EXPECT_EQ(locks.m_Lock->GetCurrentSymbol(), row.current) << row.name;
        EXPECT_EQ(locks.m_Lock->IsFailed(), row.failed) << row.name;
        EXPECT_FALSE(locks.m_Lock->IsResolved()) << row.name;
    }
}

TEST(SequenceObject, AHeldItemBlocksTheFirstLockNotTheSecondAndANoInputLockIgnoresPresses)
{
    SSequenceLocks locks;
    auto inventory = locks.h.Make<CInventory>("Inventory");
    inventory->SetSelectedItem(locks.h.Make<CItem>("Key"));
    locks.Press(0);
    EXPECT_EQ(locks.m_Lock->GetCurrentSymbol(), 0);
    EXPECT_EQ(locks.m_Lock2->GetCurrentSymbol(), 1u);
    // The item is put away first, so that only the no-input setting can stop the presses that
    // follow.
    inventory->SetSelectedItem(nullptr);
    locks.m_Lock->SetNoInput(true);
    locks.m_Lock2->SetNoInput(true);
    // The first lock waits for S0 and the second for S1. These two presses would therefore move or
    // reset either lock if it were listening.
    locks.Press(0);
    locks.Press(1);
    EXPECT_EQ(locks.m_Lock->GetCurrentSymbol(), 0);
    EXPECT_EQ(locks.m_Lock2->GetCurrentSymbol(), 1u);
    // Nothing has been cleared since the start, so this also covers the press made while the item
    // was held: it was ignored, not judged as a mistake.
    EXPECT_TRUE(locks.Heard().empty());
}

TEST(SequenceObject, TheLockMovesOntoTheNextSymbolOrStaysOnItsHintTarget)
{
    SSequenceLocks locks;
    locks.Press(0);
    EXPECT_EQ(locks.m_Lock->GetPositionAbsolute(), locks.m_Symbols[1]->GetPositionAbsolute());
    EXPECT_EQ(locks.m_Lock2->GetPositionAbsolute(), locks.m_Symbols[1]->GetPositionAbsolute());
    // S3 is wrong at position 1, and the first lock resets at once by default. The next press of
    // S0 is then a right one again.
    locks.Press(3);
    EXPECT_EQ(locks.m_Lock->GetPositionAbsolute(), locks.m_Symbols[0]->GetPositionAbsolute())
        << "after a reset the lock is back on the first symbol";
    auto target = locks.h.Make<CPanel>("Target");
    target->SetPosition(vec2{700.0f, 600.0f});
    locks.m_Lock->SetHintTarget(target);
    locks.Press(0);
    EXPECT_EQ(locks.m_Lock->GetPositionAbsolute(), target->GetPositionAbsolute());
    // A second right press shows that the target keeps its priority while the next symbol changes
    // from S1 to S2.
    locks.Press(1);
    EXPECT_EQ(locks.m_Lock->GetPositionAbsolute(), target->GetPositionAbsolute());
}

TEST(SequenceObject, ASimulatedClickIsOneRightPressAndTheHintWaitsForSetCanShowHint)
{
    SSequenceLocks locks;
    locks.m_Lock->SetHintText("demo_hint");
    EXPECT_FALSE(locks.m_Lock->HasDirectUseHint());
    locks.m_Lock->SetCanShowHint();
    EXPECT_TRUE(locks.m_Lock->HasDirectUseHint());
    EXPECT_EQ(locks.m_Lock->GetUseHintText(), "demo_hint");
    // The simulated click goes through the symbol, so the other lock advances as well: both stand
    // at 1 after this line and at 2 after the next. Had each click moved only its own lock, both
    // would end at 1.
    locks.m_Lock->SimulateClick(nullptr);
    locks.m_Lock2->SimulateClick(nullptr);
    EXPECT_EQ(locks.m_Lock->GetCurrentSymbol(), 2) << "each click pressed its lock's next symbol, S0 then S1";
    EXPECT_EQ(locks.m_Lock2->GetCurrentSymbol(), 2u) << "and both locks heard both";
}

TEST(SequenceObject, ASavedPositionPastTheSymbolsIsAWrongPressNeverAnIndexPastTheEnd)
{
    // The values are a position past the three symbols, the largest 32-bit signed number, where
    // adding one would overflow, and a negative one. S0 would be right at position 0, so the reset
    // shows that the saved position was judged.
    for (const char* saved : {"10", "2147483647", "-5"})
    {
        SSequenceLocks locks;
        EditFieldText(*locks.m_Lock, "current_symbol", saved);
        locks.Press(0);
        EXPECT_EQ(locks.Heard(), std::vector<std::string>{"OnSequenceReset"}) << saved;
        EXPECT_EQ(locks.m_Lock->GetCurrentSymbol(), 0) << saved;
    }
    SSequenceLocks locks;
    // This value is above the signed 32-bit maximum but fits an unsigned one. The first press of
    // S0 only brings the lock back to 0; the second is then the right press and moves it to 1.
    EditFieldText(*locks.m_Lock2, "current_symbol", "4000000000");
    locks.Press(0);
    EXPECT_EQ(locks.m_Lock2->GetCurrentSymbol(), 0u);
    locks.Press(0);
    EXPECT_EQ(locks.m_Lock2->GetCurrentSymbol(), 1u);
}

TEST(SequenceObject, AnEmptySymbolListAnswersEveryPressWithAReset)
{
    SMinigameWorld h;
    auto lock = h.Make<CSequenceObject2>("Lock2");
    auto stray = h.Make<CPanel>("Stray");
    h.HearLists(lock, kLockLists);
    // The lock has no symbols whose clicks it could hear, so the panel's click is connected to the
    // handler by hand.
    stray->ConnectUniqueTriggerTo("OnClick", lock.get(), "OnSymbolPressed");
    MinigameJournal().clear();
    stray->FireClickEvents(CLICK_LEFT, vec2{});
    stray->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions OnSequenceReset", "actions OnSequenceReset"}));
    // With no symbols, position 0 already equals the number of symbols, and that must not count as
    // solved.
    EXPECT_FALSE(lock->IsResolved());
}

TEST(SequenceObject, ResetSequenceKeepsTheRememberedMistake)
{
    SSequenceLocks locks;
    locks.m_Lock->SetResetAfterMistake(false);
    locks.Press(2);
    // The wrong press sounded right because the reset is put off; this call discards that event
    // before the reset is tested.
    locks.Heard();
    locks.m_Lock->ResetSequence();
    EXPECT_EQ(locks.Heard(), std::vector<std::string>{"OnSequenceReset"});
    EXPECT_EQ(locks.m_Lock->GetCurrentSymbol(), 0);
    // This differs from the reset at an attempt's end, after which the table test above expects
    // IsFailed to be false.
    EXPECT_TRUE(locks.m_Lock->IsFailed());
}

TEST(SequenceObject, TheHintFontIsTheBlackBarAndAMissingMinorPanelIsLogged)
{
    SSequenceLocks locks;
    std::vector<std::string> fonts;
    locks.m_Lock->GetTextFontName("Hint text", 0, fonts, "");
    // The suffix is taken from the same function instead of being written out, so the test fixes
    // only the "BlackBar" part.
    EXPECT_EQ(fonts, std::vector<std::string>{"BlackBar" + CHierarchyObject::GetContentTypeSuffix(0)});
    CCapturedLog log;
    std::vector<std::pair<std::string, std::string>> texts;
    // The scene has no comment panel to take a font from, so each lock logs its own line, with its
    // own hint name and path.
    locks.m_Lock->GatherFontTexts(texts);
    locks.m_Lock2->GatherFontTexts(texts);
    EXPECT_TRUE(log.HasLine("[GatherFontTexts] Unable to get font name for SequenceObjectHint from CComment in " +
                            locks.m_Lock->GetPath() + "!"));
    EXPECT_TRUE(log.HasLine("[GatherFontTexts] Unable to get font name for SequenceObject2Hint from CComment in " +
                            locks.m_Lock2->GetPath() + "!"));
}

TEST(SequenceObject, ASavedLockKeepsItsProgressAndHearsItsSymbolsOnceAfterLoading)
{
    SSequenceLocks locks;
    locks.Press(0);
    locks.Press(1);
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(locks.h));
    auto lock = FindObjectNamed<CSequenceObject>(*loaded->m_Hierarchy, "Lock");
    ASSERT_TRUE(lock);
    // Two right presses were made before saving, so the loaded lock waits for S2, the last of its
    // three symbols, and one more press solves it.
    EXPECT_EQ(lock->GetCurrentSymbol(), 2);
    lock->OnLoad();
    auto symbol = FindObjectNamed<CWidget>(*loaded->m_Hierarchy, "S2");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(lock->GetPositionAbsolute(), symbol->GetPositionAbsolute());
    MinigameJournal().clear();
    symbol->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(lock->IsResolved());
    EXPECT_EQ(JournalLines("actions OnCorrectSymbolPressed").size(), 1u) << "connected once, also after two loads";
}
} // namespace Tovra::Test
