// Character comments with their styles, gestures and voice; the comment presets; the subtitle that speaks
// its line.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CCommentPreset.h"
#include "core/Source/GameObjects/Text/CSubtitle.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/hud/HudTestSupport.h"

namespace Tovra::Test
{
namespace
{
struct SCommentRig
{
    SCommentRig()
    {
        panel = h.Make<CComment>("Minor");
        label = h.Make<CLabel>("Text", panel);
        label->SetFontName("PanelFont");
        label->SetColor(color{0.2f, 0.3f, 0.4f, 1.0f});
        SetHudReference(*panel, "Comment Text Label", *label);
        panel->OnLoad();
        h.Record(panel, {"OnShowComment", "OnHideComment"});
    }
    ~SCommentRig()
    {
        CComment::SetVoicesAllowed(true);
        CComment::SetVoiceoversEnabled(true);
    }

    SHudHierarchy h;
    std::shared_ptr<CComment> panel;
    std::shared_ptr<CLabel> label;
};

// The project's preset table for the test, with the presets given.
std::shared_ptr<CProject_CommentPresets> MakePresets(SHudHierarchy& h,
                                                     const std::vector<std::tuple<std::string, std::string, color>>& presets)
{
    auto table = h.Make<CProject_CommentPresets>("Presets");
    int number = 0;
    for (const auto& [name, font, tint] : presets)
    {
        auto preset = h.Make<CCommentPreset>("Presets_" + std::to_string(++number), table);
        preset->SetPreset(name, font, tint);
    }
    return table;
}
} // namespace

// A comment shown for 0 seconds fires "OnShowComment" and, at the next update, "OnHideComment"; a time that
// is no number hides the same way instead of never.
TEST(Comments, ShownForNoTimeHidesAtTheNextUpdate)
{
    for (const float seconds : {0.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(seconds);
        SCommentRig rig;
        rig.panel->ShowFor(seconds);
        EXPECT_TRUE(rig.panel->IsShown());
        EXPECT_EQ(HudJournal(), (std::vector<std::string>{"Minor.OnShowComment"}));
        rig.panel->Update(0.016f);
        EXPECT_FALSE(rig.panel->IsShown());
        EXPECT_EQ(HudJournal(), (std::vector<std::string>{"Minor.OnShowComment", "Minor.OnHideComment"}));
        rig.panel->HideComment();
        EXPECT_EQ(HudJournal().size(), 2u) << "a hidden comment fires nothing";
    }
}

// With "Hide on Gesture" a flick passes and a tap hides the comment.
TEST(Comments, AGestureHidesButAFlickDoesNot)
{
    SCommentRig rig;
    EditFieldText(*rig.panel, "Hide on Gesture", "1");
    rig.panel->ShowFor(5.0f);
    SGestureEventInfo flick;
    flick.type = GESTURE_FLICK;
    rig.panel->OnInputGestureRecognized(nullptr, &flick);
    EXPECT_TRUE(rig.panel->IsShown());
    SGestureEventInfo tap;
    tap.type = GESTURE_TAP;
    rig.panel->OnInputGestureRecognized(nullptr, &tap);
    EXPECT_FALSE(rig.panel->IsShown());
}

// The registry holds each panel once however often it loads, and drops the panels that are gone.
TEST(Comments, TheRegistryHoldsEachLivePanelOnce)
{
    const size_t before = CComment::GetRegisteredCount();
    {
        SCommentRig rig;
        rig.panel->OnLoad();
        rig.panel->OnLoad();
        EXPECT_EQ(CComment::GetRegisteredCount(), before + 1);
        EXPECT_TRUE(CComment::InvokeComment("Minor", "Default", "TXT_HELLO", 1.0f, nullptr, false, false));
        EXPECT_FALSE(CComment::InvokeComment("Major", "Default", "TXT_HELLO", 1.0f, nullptr, false, false));
    }
    EXPECT_EQ(CComment::GetRegisteredCount(), before);
}

// The voice is the text's sound, started once while it plays and stopped when voices are turned off (and
// not started again when they come back).
TEST(Comments, TheVoicePlaysTheTextsSoundOnce)
{
    SRecordedSounds sounds;
    SCommentRig rig;
    EXPECT_TRUE(CComment::InvokeComment("Minor", "Default", "LINE_HELLO", 2.0f, nullptr, true, false));
    CComment::PlayVoice("LINE_HELLO", false);
    EXPECT_EQ(sounds.m_Manager->m_Played, (std::vector<std::string>{"LINE_HELLO.snd"}));
    std::shared_ptr<CSoundInstance> voice = CComment::GetCurrentVoice();
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->IsPlaying());
    CComment::SetVoicesAllowed(false);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(CComment::GetCurrentVoice());
    CComment::PlayVoice("LINE_OTHER", false);
    EXPECT_EQ(sounds.m_Manager->m_Played.size(), 1u) << "no voice while voices are off";
    CComment::SetVoicesAllowed(true);
    EXPECT_EQ(sounds.m_Manager->m_Played.size(), 1u) << "nothing restarts";

    CComment::PlayVoice("LINE_OTHER", false);
    std::shared_ptr<CSoundInstance> other = CComment::GetCurrentVoice();
    ASSERT_TRUE(other);
    CComment::StopVoice(false, false);
    EXPECT_FALSE(other->IsPlaying());
}

// Styles: the first "Default" preset wins, an empty font keeps the panel's own, a colour of all zeros keeps
// its colour; without a table the panel writes in its own style.
TEST(CommentPresets, TheFirstPresetOfANameStylesTheText)
{
    SCommentRig rig;
    auto table = MakePresets(rig.h, {{"Default", "FirstFont", color{1.0f, 0.0f, 0.0f, 1.0f}},
                                     {"Default", "SecondFont", color{0.0f, 1.0f, 0.0f, 1.0f}},
                                     {"Plain", "", color{0.0f, 0.0f, 0.0f, 0.0f}}});
    rig.panel->SetText("TXT_HELLO");
    EXPECT_EQ(rig.label->GetFontName(), "FirstFont");
    EXPECT_EQ(rig.label->GetColor().r, 1.0f);
    EXPECT_EQ(rig.label->GetText(), "TXT_HELLO");
    EXPECT_TRUE(rig.label->IsTranslated());
    rig.panel->SetCommentText("TXT_HELLO", "Plain");
    EXPECT_EQ(rig.label->GetFontName(), "PanelFont");
    EXPECT_EQ(rig.label->GetColor().b, 0.4f);
    std::string font;
    EXPECT_TRUE(CComment::GetCommentFont("Minor", "Default", font));
    EXPECT_EQ(font, "FirstFont");

    rig.h->DestroyObject(table);
    EXPECT_FALSE(CProject_CommentPresets::FindCommentPreset("Default"));
    rig.panel->SetText("TXT_HELLO");
    EXPECT_EQ(rig.label->GetFontName(), "PanelFont");
}

// A subtitle speaks its caption every time it is shown, also when it is on screen already.
TEST(Subtitle, EveryShowPlaysTheCaptionsSound)
{
    SRecordedSounds sounds;
    SHudHierarchy h;
    auto line = h.Make<CSubtitle>("Line");
    line->SetVisible(false);
    line->Show();
    EXPECT_TRUE(sounds.m_Manager->m_Played.empty()) << "no caption, no sound";
    line->SetTextKey("LINE_WINDOW");
    line->Show();
    line->Show();
    EXPECT_EQ(sounds.m_Manager->m_Played, (std::vector<std::string>{"LINE_WINDOW.snd", "LINE_WINDOW.snd"}));
    line->Hide();
    EXPECT_TRUE(sounds.m_Manager->m_Instances.back()->IsPlaying()) << "hiding does not stop the sound";
}
} // namespace Tovra::Test
