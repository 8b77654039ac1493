// Switching wavers and faders from event lists, and the render-texture resolution of a named scene.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CWaverActions.h"
#include "core/Source/GameObjects/Effects/CWaver.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CFader.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/actions/ActionsTestSupport.h"

namespace Tovra::Test
{
// Each row gets a fresh waver that already holds one change, fires the action once, then reads the
// queue length and the newest entry. The order shows in the row that clears and queues: the old
// change goes and the new one stays, giving 1. Clearing after queuing would leave 0.
TEST(WaverAction, ChangeFlagsGiveTheMaskAndClearingComesBeforeQueuing)
{
    struct SCase
    {
        bool amplitude;
        bool frequency;
        bool clear;
        uint32_t mask;       // of the change queued by the action; 0 when none
        size_t pending;      // changes waiting afterwards, one being there before
    };
    // Frequency alone gives mask 1, amplitude alone 2 and both 3. Without clearing, the count is
    // the old change plus the queued one, so 2. With no change switch set nothing is queued, which
    // leaves 0 or 1 depending on clearing.
    const SCase cases[] = {
        {false, true, false, 1, 2}, {true, false, false, 2, 2}, {true, true, false, 3, 2},
        {true, true, true, 3, 1},   {false, false, true, 0, 0}, {false, false, false, 0, 1},
    };
    for (const SCase& row : cases)
    {
        // A gtest message writes a bool as a word, so a failing row is traced as, for instance,
        // truetruefalse.
        SCOPED_TRACE(testing::Message() << row.amplitude << row.frequency << row.clear);
        SActionsHierarchy h;
        auto waver = h.Make<CWaver2>("Waver");
        // The nines and the zero delay differ from the 4, 2, 1.5 and 0.25 given to the action, so
        // reading this old change by mistake would fail the checks below.
        waver->AddChange(9.0f, 9.0f, 9.0f, 3, 0.0f);
        auto action = h.Make<CTriggerWaverAction>("Sway");
        EditFieldText(*action, "Waver", GuidText(*waver));
        EditFieldText(*action, "Change Amplitude", row.amplitude ? "1" : "0");
        EditFieldText(*action, "Change Frequency", row.frequency ? "1" : "0");
        EditFieldText(*action, "Clear waver changes", row.clear ? "1" : "0");
        EditFieldText(*action, "Amplitude", "4");
        EditFieldText(*action, "Frequency", "2");
        EditFieldText(*action, "Change Time", "1.5");
        EditFieldText(*action, "Change Delay", "0.25");
        // Firing succeeds even in the rows where no change is queued.
        ASSERT_TRUE(action->FireAction());
        EXPECT_TRUE(waver->IsActive());
        ASSERT_EQ(waver->GetPendingChangeCount(), row.pending);
        // These rows have no new change to look at, and in the row that only clears, the queue is
        // empty, where back() is undefined.
        if (row.mask == 0)
            continue;
        const CWaverBase::SChange& queued = waver->GetPendingChanges().back();
        EXPECT_EQ(queued.mask, row.mask);
        EXPECT_EQ(queued.duration, 1.5f);
        EXPECT_EQ(queued.delay, 0.25f);
        // Only the values whose mask bit is set are checked. What the other value holds is left
        // open.
        if (row.mask & SWaverChange::kAmplitude)
        {
            EXPECT_EQ(queued.newAmplitude, 4.0f);
        }
        if (row.mask & SWaverChange::kFrequency)
        {
            EXPECT_EQ(queued.newFrequency, 2.0f);
        }
    }
}

TEST(WaverAction, ActivateOffStillQueuesAndAnotherObjectFails)
{
    SActionsHierarchy h;
    auto waver = h.Make<CWaver2>("Waver");
    // Switched on beforehand, so that the inactive state after firing must come from the action.
    waver->SetActive(true);
    auto action = h.Make<CTriggerWaverAction>("Sway");
    // No waver has been chosen yet.
    EXPECT_FALSE(action->FireAction());
    EditFieldText(*action, "Waver", GuidText(*waver));
    EditFieldText(*action, "Activate", "0");
    EditFieldText(*action, "Change Frequency", "1");
    ASSERT_TRUE(action->FireAction());
    EXPECT_FALSE(waver->IsActive());
    // Switching the waver off does not suppress the change: the frequency switch alone queues one.
    EXPECT_EQ(waver->GetPendingChangeCount(), 1u);

    auto panel = h.Make<CPanel>("Panel");
    // The panel exists, but the reference must resolve to a waver, so the action fails.
    EditFieldText(*action, "Waver", GuidText(*panel));
    EXPECT_FALSE(action->FireAction());
}

// The action is fired twice on one fader: first with both set switches at their defaults, then
// with both on. The start values 0.2, 0.8 and 3 differ from those of the action, so each write
// shows.
TEST(FaderAction, SetsOnlyWhatItsSwitchesSayAndKeepsAReversedRange)
{
    SActionsHierarchy h;
    auto fader = h.Make<CFader>("Glow");
    fader->SetMinFade(0.2f);
    fader->SetMaxFade(0.8f);
    fader->SetDampingTime(3.0f);
    auto action = h.Make<CTriggerFaderAction>("Flicker");
    EXPECT_FALSE(action->FireAction());
    EditFieldText(*action, "Fader", GuidText(*fader));
    EditFieldText(*action, "Minimum Fade", "0.9");
    EditFieldText(*action, "Maximum Fade", "0.1");
    EditFieldText(*action, "Damping Time", "7");
    // The values are filled in but not switched on, so this firing only activates the fader.
    ASSERT_TRUE(action->FireAction());
    EXPECT_TRUE(fader->IsActive());
    EXPECT_EQ(fader->GetMinFade(), 0.2f);
    EXPECT_EQ(fader->GetMaxFade(), 0.8f);
    EXPECT_EQ(fader->GetDampingTime(), 3.0f);

    EditFieldText(*action, "Set Fade", "1");
    EditFieldText(*action, "Set Damping", "1");
    EditFieldText(*action, "Activate", "0");
    ASSERT_TRUE(action->FireAction());
    EXPECT_FALSE(fader->IsActive());
    // The minimum 0.9 is above the maximum 0.1 and both are stored as given. Swapping them, or
    // limiting one by the other, would fail here.
    EXPECT_EQ(fader->GetMinFade(), 0.9f);
    EXPECT_EQ(fader->GetMaxFade(), 0.1f);
    EXPECT_EQ(fader->GetDampingTime(), 7.0f);
}

TEST(RenderToTextureAction, OnlyTheFirstSceneWithExactlyThatNameChanges)
{
    struct SCase
    {
        const char* name;
        const char* downscale;
        int32_t first;
        int32_t second;
        int32_t other;
    };
    // The downscale is limited to 1 at the bottom and 16 at the top, so 0 gives 1 and 40 gives 16.
    // The name is compared with its case, so mirror leaves both Mirror scenes at 8.
    const SCase cases[] = {
        {"Mirror", "4", 4, 8, 8}, {"Mirror", "0", 1, 8, 8}, {"Mirror", "40", 16, 8, 8},
        {"mirror", "4", 8, 8, 8}, {"", "3", 8, 8, 3},       {"Pond", "2", 8, 8, 8},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        SActionsHierarchy h;
        auto first = h.Make<CBaseScene2D>("First");
        first->SetRenderTextureName("Mirror");
        auto second = h.Make<CBaseScene2D>("Second");
        second->SetRenderTextureName("Mirror");
        auto other = h.Make<CBaseScene2D>("Other");
        // Every scene starts at 8, so that a change to 1 shows.
        for (const auto& scene : {first, second, other})
            scene->RequestRenderToTexture(8);
        auto action = h.Make<CRenderToTextureAction>("Render");
        EditFieldText(*action, "Texture Name", row.name);
        EditFieldText(*action, "Render Texture Downscale", row.downscale);
        // True is expected even when no scene has the name, as in the Pond row.
        EXPECT_TRUE(action->FireAction());
        EXPECT_EQ(first->GetRenderTextureDownscale(), row.first);
        EXPECT_EQ(second->GetRenderTextureDownscale(), row.second);
        EXPECT_EQ(other->GetRenderTextureDownscale(), row.other);
    }
}
} // namespace Tovra::Test
