// The gesture tutorial: which gestures count, over what, and what they fire.

#include <climits>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "tests/tutorials/TutorialsTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;

// Holds a hidden tutorial, a widget that tests can add as a target and one that is never added.
// Targets, kinds and edited fields are set between construction and Activate(), so the tutorial is
// shown with them already in place.
struct SGesture
{
    SGesture()
    {
        m_Tutorial = w.Make<CGestureTutorialObject>("Gesture");
        m_Target = w.MakeWidget("Target", vec2{300.0f, 300.0f}, vec2{50.0f, 50.0f});
        m_Other = w.MakeWidget("Other", vec2{10.0f, 10.0f}, vec2{50.0f, 50.0f});
        for (const char* list : {"OnGestureRecognized", "OnClickTarget1"})
            w.Listen(m_Tutorial, list);
        m_Tutorial->SetVisible(false);
    }
    // Loads and shows the tutorial, then empties the journal so that lines written on the way do
    // not pass for reactions to a gesture. A failed ASSERT returns from this helper alone; the
    // calling test goes on.
    void Activate()
    {
        m_Tutorial->OnLoad();
        ASSERT_TRUE(m_Tutorial->ShowTutorial());
        Journal().clear();
    }
    std::vector<std::string> Lists() const { return JournalLines("Gesture "); }
    // The scale travels in the x of the offset: for a pinch, above 1 is spreading and below 1 is
    // closing.
    static SDragGestureEventInfo Gesture(int32_t kind, float scale = 1.0f)
    {
        SDragGestureEventInfo gesture;
        gesture.type = kind;
        gesture.offset = vec2{scale, 0.0f};
        return gesture;
    }

    // Declared before the pointers so that it is built first and destroyed last, after they have
    // let go of their objects.
    STutorialsWorld w;
    std::shared_ptr<CGestureTutorialObject> m_Tutorial;
    std::shared_ptr<CWidget> m_Target;
    std::shared_ptr<CWidget> m_Other;
};
} // namespace

TEST(GestureTutorial, ByDefaultAPressOnEmptySpaceIsRecognisedAndAPressOnAWidgetIsNot)
{
    SGesture g;
    g.Activate();
    EXPECT_EQ(g.m_Tutorial->GetGestureNames(), (std::vector<int32_t>{GESTURE_TAP}));
    g.m_Tutorial->OnInputMouseDown(g.m_Other, vec2{}, 1);
    EXPECT_TRUE(g.Lists().empty());
    g.m_Tutorial->OnInputMouseDown(nullptr, vec2{}, 1);
    EXPECT_EQ(g.Lists(), (Lines{"Gesture OnGestureRecognized"}));
}

TEST(GestureTutorial, WithTargetsAListedDragOnATargetStandsForItsClickAndOthersFireNothing)
{
    SGesture g;
    g.m_Tutorial->AddTarget(g.m_Target);
    g.m_Tutorial->SetGestureNames({GESTURE_DRAG});
    g.Activate();
    SDragGestureEventInfo drag = SGesture::Gesture(GESTURE_DRAG);
    g.m_Tutorial->OnInputGestureEnd(g.m_Other, &drag);
    g.m_Tutorial->OnInputGestureEnd(nullptr, &drag);
    // A press counts as a tap, and the list set above holds the drag in place of the default tap,
    // so even the right widget gives nothing.
    g.m_Tutorial->OnInputMouseDown(g.m_Target, vec2{}, 1);
    EXPECT_TRUE(g.Lists().empty()) << "another widget, empty space, a tap";
    g.m_Tutorial->OnInputGestureEnd(g.m_Target, &drag);
    // The target's click list fires first and the general one after it; the comparison holds the
    // order as well as the names.
    EXPECT_EQ(g.Lists(), (Lines{"Gesture OnClickTarget1", "Gesture OnGestureRecognized"}));
    EXPECT_EQ(g.m_Target->FindTrigger("OnClick"), nullptr) << "no click is connected";
}

TEST(GestureTutorial, PinchTypeOneTakesOnlyASpreadingPinchEndedOrCancelled)
{
    struct SCase
    {
        int32_t pinchType;
        float scale;
        bool cancelled;
        bool counts;
    };
    // Type 1 takes a scale of 1.5, ended or cancelled, and refuses 0.5; type 2 takes 0.5 and
    // refuses 1.5. Type 0 accepts the closing pinch, and type 7 refuses the spreading one.
    const SCase cases[] = {{1, 1.5f, false, true},  {1, 1.5f, true, true},  {1, 0.5f, false, false},
                           {2, 0.5f, true, true},   {2, 1.5f, false, false}, {0, 0.5f, false, true},
                           {7, 1.5f, false, false}};
    for (const SCase& c : cases)
    {
        SGesture g;
        g.m_Tutorial->AddTarget(g.m_Target);
        g.m_Tutorial->SetGestureNames({GESTURE_PINCH});
        EditFieldText(*g.m_Tutorial, "Pinch Type", std::to_string(c.pinchType));
        g.Activate();
        SDragGestureEventInfo pinch = SGesture::Gesture(GESTURE_PINCH, c.scale);
        if (c.cancelled)
            g.m_Tutorial->OnInputGestureCancel(g.m_Target, &pinch);
        else
            g.m_Tutorial->OnInputGestureEnd(g.m_Target, &pinch);
        // A counted pinch on the target fires OnClickTarget1 and OnGestureRecognized, hence two
        // lines; a refused one fires neither.
        EXPECT_EQ(g.Lists().size(), c.counts ? 2u : 0u) << c.pinchType << " " << c.scale << " " << c.cancelled;
    }
    SGesture g;
    g.m_Tutorial->SetGestureNames({GESTURE_DRAG});
    g.Activate();
    SDragGestureEventInfo drag = SGesture::Gesture(GESTURE_DRAG);
    g.m_Tutorial->OnInputGestureCancel(nullptr, &drag);
    EXPECT_TRUE(g.Lists().empty()) << "only a pinch counts when cancelled";
}

TEST(GestureTutorial, AnOpenDialogBlocksItOnlyWhenAskedTo)
{
    for (const bool block : {true, false})
    {
        SGesture g;
        EditFieldText(*g.m_Tutorial, "Block If Dialog Opened", block ? "true" : "false");
        g.Activate();
        auto dialog = g.w.Make<CDialog>("Question");
        dialog->ShowDialog(g.w.h.m_Hierarchy, 0.0f);
        // Without an open dialog the blocked round would prove nothing, so this is checked before
        // the gesture.
        ASSERT_TRUE(g.m_Tutorial->IsDialogOpen());
        // Called directly, with no gesture kind involved. No target is set, so a gesture that gets
        // through has one list to fire and writes one line.
        g.m_Tutorial->HandleGesture(nullptr);
        EXPECT_EQ(g.Lists().size(), block ? 0u : 1u) << block;
    }
}

TEST(GestureTutorial, ExcludedObjectsKeepEveryGestureAndKindsOutsideTheKnownOnesAreIgnored)
{
    SGesture g;
    auto excluded = g.w.MakeWidget("Excluded", vec2{}, vec2{10.0f, 10.0f});
    g.m_Tutorial->AddExcludedObject(excluded);
    // Both kinds are put on the list, so a missing entry cannot be the reason they are ignored.
    g.m_Tutorial->SetGestureNames({24, -1});
    g.Activate();
    EXPECT_TRUE(g.w.Allows(*excluded));
    EXPECT_FALSE(g.w.Allows(*g.m_Other));
    SDragGestureEventInfo unknown = SGesture::Gesture(24);
    g.m_Tutorial->OnInputGestureRecognized(nullptr, &unknown);
    unknown.type = -1;
    g.m_Tutorial->OnInputGestureRecognized(nullptr, &unknown);
    EXPECT_TRUE(g.Lists().empty());
}

TEST(GestureTutorial, OldGesturenameTextLoadsAsTheOnlyKindAndSaturates)
{
    struct SCase
    {
        const char* text;
        int32_t kind;
    };
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number, so "  -7x" gives -7 and "abc" gives 0. 99999999999 does not fit in 32 bits and
    // stops at INT_MAX.
    for (const SCase& c : {SCase{"3", 3}, SCase{"  -7x", -7}, SCase{"abc", 0}, SCase{"99999999999", INT_MAX},
                           SCase{"-99999999999", INT_MIN}, SCase{"", 0}})
    {
        SGesture g;
        // Two kinds are set beforehand to show that the old text replaces the list and is not
        // appended to it.
        g.m_Tutorial->SetGestureNames({1, 2});
        EXPECT_TRUE(g.m_Tutorial->LoadMissingField("Gesturename", "", c.text)) << c.text;
        EXPECT_EQ(g.m_Tutorial->GetGestureNames(), (std::vector<int32_t>{c.kind})) << c.text;
    }
    SGesture g;
    EXPECT_FALSE(g.m_Tutorial->LoadMissingField("Gesturename", "Old", "3")) << "a grouped name is not it";
}
} // namespace Tovra::Test
