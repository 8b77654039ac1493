// The options dialog: its volume sliders, its switches (check boxes or toggle buttons), the window it may
// refuse, and the values Cancel puts back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Dialogs/COptionsDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/RecordingFeaturePack.h"
#include "tests/support/CursorDouble.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// A sound manager that plays nothing and notes the voice-overs it is asked to play.
class CVoiceNotingSounds final : public CSoundManager
{
public:
    std::shared_ptr<CSoundInstance> PlayVoiceover(const std::string& name, bool) override
    {
        m_Voices.push_back(name);
        return {};
    }
    std::shared_ptr<CSoundInstance> DoPlay(const std::string&, bool, bool) override { return {}; }

    std::vector<std::string> m_Voices;
};

// A cursor that keeps its custom-cursor switch.
class CSwitchCursor final : public CCursorDouble
{
public:
    bool IsCustomCursorEnabled() override { return m_Custom; }
    void SetCustomCursorEnabled(bool enabled) override { m_Custom = enabled; }

    bool m_Custom = false;
};

// The screen the project measures: a work area that holds a window, or one that does not.
bool g_RoomyScreen = true;
SScreenMetrics MeasuredScreen()
{
    if (g_RoomyScreen)
        return {{1920, 1080}, {1920, 1040}};
    return {{1024, 768}, {1024, 728}};
}

// An options dialog with the three sliders, check boxes for every switch and OK and Cancel, over a player.
class OptionsStage : public DialogStage
{
protected:
    void SetUp() override
    {
        CProject::SetScreenMetricsSource(&MeasuredScreen);
        DialogStage::SetUp();
        m_SoundsScope.emplace(SoundServices().m_SoundManager, m_Voices);
        m_MusicScope.emplace(SceneServices().m_MusicManager, m_Music);
        m_CursorScope.emplace(SceneServices().m_Cursor, m_Cursor);
        m_AnalyticsScope.emplace(SceneServices().m_FeaturePack, m_Pack);
        CComment::SetVoiceoversEnabled(true);
        m_Player = CProfileManager::GetInstance()->CreateNewProfile("Anna");
        ASSERT_TRUE(m_Player);
        CProfileManager::GetInstance()->SetActiveProfile(m_Player);
        m_Options = MakeDialog<COptionsDialog>("Options");
        m_OK = Make<CWidget>("OK", m_Options);
        m_Cancel = Make<CWidget>("Cancel", m_Options);
        Point(*m_Options, "OK Widget", *m_OK);
        Point(*m_Options, "Cancel Widget", *m_Cancel);
        m_BadScreen = MakeDialog<CInfoBadScreenSizeDialog>("BadScreen");
    }
    void TearDown() override
    {
        CComment::SetVoiceoversEnabled(true);
        DialogStage::TearDown();
        m_AnalyticsScope.reset();
        m_CursorScope.reset();
        m_MusicScope.reset();
        m_SoundsScope.reset();
        CProject::SetScreenMetricsSource(nullptr);
    }

    std::shared_ptr<CScrollBar> Slider(const char* name, const char* field)
    {
        std::shared_ptr<CScrollBar> slider = Make<CScrollBar>(name, m_Options);
        Point(*m_Options, field, *slider);
        return slider;
    }
    template <class TSwitch = CCheckbox>
    std::shared_ptr<TSwitch> Switch(const char* name, const char* field)
    {
        std::shared_ptr<TSwitch> widget = Make<TSwitch>(name, m_Options);
        Point(*m_Options, field, *widget);
        return widget;
    }
    // Every slider and switch, each switch a check box.
    void BuildAll(bool voiceSlider = true)
    {
        m_MusicSlider = Slider("Music", "Music volume scrollbar");
        m_SoundSlider = Slider("Sound", "Sound volume scrollbar");
        if (voiceSlider)
            m_VoiceSlider = Slider("Voice", "Voiceovers volume scrollbar");
        m_CursorBox = Switch("Cursor", "Cursor checkbox");
        m_VoiceBox = Switch("Voiceovers", "Voiceovers checkbox");
        m_FullscreenBox = Switch("Fullscreen", "Fullscreen checkbox");
        m_AspectBox = Switch("Aspect", "Aspect correction checkbox");
        m_TutorialBox = Switch("Tutorial", "Tutorial enabled checkbox");
        m_LeftHandedBox = Switch("LeftHanded", "Left handed mode checkbox");
    }
    void Load() { m_Options->OnLoad(); }
    void ShowOptions()
    {
        m_Options->ShowDialog(Location(), 0.0f);
        RunSeconds(CDialog::kDialogTime);
    }
    static void Slide(const std::shared_ptr<CScrollBar>& slider, float value) { slider->SetValueProperty(value); }
    void Click(const std::shared_ptr<CWidget>& widget) { widget->FireClickEvents(CLICK_LEFT, vec2{}); }

    std::shared_ptr<CVoiceNotingSounds> m_Voices = std::make_shared<CVoiceNotingSounds>();
    std::shared_ptr<CMusicManager> m_Music = std::make_shared<CMusicManager>();
    std::shared_ptr<CSwitchCursor> m_Cursor = std::make_shared<CSwitchCursor>();
    std::shared_ptr<CRecordingFeaturePack> m_Pack = std::make_shared<CRecordingFeaturePack>();
    std::optional<CServiceScope<std::shared_ptr<ISoundManager>>> m_SoundsScope;
    std::optional<CSceneServiceScope<std::shared_ptr<IMusicManager>>> m_MusicScope;
    std::optional<CSceneServiceScope<std::shared_ptr<ICursor>>> m_CursorScope;
    std::optional<CSceneServiceScope<std::shared_ptr<IFeaturePack>>> m_AnalyticsScope;
    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<COptionsDialog> m_Options;
    std::shared_ptr<CWidget> m_OK;
    std::shared_ptr<CWidget> m_Cancel;
    std::shared_ptr<CInfoBadScreenSizeDialog> m_BadScreen;
    std::shared_ptr<CScrollBar> m_MusicSlider;
    std::shared_ptr<CScrollBar> m_SoundSlider;
    std::shared_ptr<CScrollBar> m_VoiceSlider;
    std::shared_ptr<CCheckbox> m_CursorBox;
    std::shared_ptr<CCheckbox> m_VoiceBox;
    std::shared_ptr<CCheckbox> m_FullscreenBox;
    std::shared_ptr<CCheckbox> m_AspectBox;
    std::shared_ptr<CCheckbox> m_TutorialBox;
    std::shared_ptr<CCheckbox> m_LeftHandedBox;
};
} // namespace

// ---- Volumes ---------------------------------------------------------------------------------------------

// Without a voice-over slider the sound slider sets both volumes; with one each slider sets its own.
TEST_F(OptionsStage, WithoutAVoiceSliderTheSoundSliderDrivesBothVolumes)
{
    BuildAll(false);
    Load();
    ShowOptions();
    Slide(m_SoundSlider, 0.3f);
    EXPECT_FLOAT_EQ(m_Voices->GetMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_Voices->GetVoiceoverMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_Player->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_Player->GetVoiceoversVolume(), 0.3f);
    Slide(m_MusicSlider, 0.4f);
    EXPECT_FLOAT_EQ(m_Music->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(m_Player->GetMusicVolume(), 0.4f);
}

TEST_F(OptionsStage, WithAVoiceSliderEachSliderSetsItsOwnVolume)
{
    BuildAll();
    Load();
    m_Voices->SetVoiceoverMasterVolume(0.8f);
    ShowOptions();
    Slide(m_SoundSlider, 0.3f);
    EXPECT_FLOAT_EQ(m_Voices->GetMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_Voices->GetVoiceoverMasterVolume(), 0.8f);
    Slide(m_VoiceSlider, 0.6f);
    EXPECT_FLOAT_EQ(m_Voices->GetMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_Voices->GetVoiceoverMasterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(m_Player->GetVoiceoversVolume(), 0.6f);
}

// Letting go of the voice-over slider plays the dialog's voice-over line once; without a line nothing plays.
TEST_F(OptionsStage, ReleasingTheVoiceSliderPlaysTheVoiceOverOnce)
{
    BuildAll();
    Load();
    ShowOptions();
    m_VoiceSlider->FireTrigger("ValueSteady");
    EXPECT_TRUE(m_Voices->m_Voices.empty()) << "no line given";
    const std::shared_ptr<IProperty> line = m_Options->FindProperty("Voice over", "Volume change sounds");
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->SetValueFromText("options_voice"));
    Slide(m_VoiceSlider, 0.5f);
    EXPECT_TRUE(m_Voices->m_Voices.empty()) << "moving plays nothing";
    m_VoiceSlider->FireTrigger("ValueSteady");
    EXPECT_EQ(m_Voices->m_Voices, (std::vector<std::string>{"options_voice.snd"}));
    EXPECT_EQ(CComment::GetLastVoice(), "options_voice");
}

// ---- Switches --------------------------------------------------------------------------------------------

// A toggle button serves as a switch: pressing it reaches the handler, and showing sets it without events.
TEST_F(OptionsStage, AToggleButtonServesAsACheckBox)
{
    std::shared_ptr<CToggleButton> cursor = Switch<CToggleButton>("Cursor", "Cursor checkbox");
    Load();
    m_Cursor->m_Custom = true;
    CCapturedLog log;
    ShowOptions();
    EXPECT_TRUE(cursor->IsToggled()) << "set from the cursor";
    EXPECT_EQ(log.CountLine("custom kursor: 1"), 1);
    EXPECT_EQ(log.Count("Custom cursor enabled"), 0) << "showing fires no handler";
    cursor->PressOut();
    EXPECT_FALSE(m_Cursor->m_Custom);
    EXPECT_FALSE(m_Player->IsCustomCursorEnabled());
    EXPECT_EQ(log.CountLine("Custom cursor enabled: 0"), 1);
    cursor->PressIn();
    EXPECT_TRUE(m_Cursor->m_Custom);
    EXPECT_TRUE(m_Player->IsCustomCursorEnabled());
}

// Each switch applies at once: voice-overs to the comments and the player, tutorials and left-handed mode
// to the player, aspect correction to the project; and each logs its new state.
TEST_F(OptionsStage, EverySwitchAppliesAtOnce)
{
    BuildAll();
    Load();
    ShowOptions();
    CCapturedLog log;
    m_VoiceBox->SetChecked(false);
    EXPECT_FALSE(m_Player->IsVoiceoversEnabled());
    EXPECT_FALSE(CComment::AreVoiceoversEnabled());
    EXPECT_EQ(log.CountLine("Voiceovers changed to: 0"), 1);
    m_TutorialBox->SetChecked(false);
    EXPECT_FALSE(m_Player->IsTutorialEnabled());
    EXPECT_EQ(log.CountLine("Tutorial enabled: 0"), 1);
    m_LeftHandedBox->SetChecked(true);
    EXPECT_TRUE(m_Player->IsLeftHandedMode());
    EXPECT_EQ(log.CountLine("Left handed mode: 1"), 1);
    const bool aspect = m_Project->IsAspectCorrection();
    m_AspectBox->SetChecked(!aspect);
    EXPECT_EQ(m_Project->IsAspectCorrection(), !aspect);
    EXPECT_EQ(log.CountLine("Fullscreen aspect correction enabled: " + std::to_string(aspect ? 0 : 1)), 1);
}

// On a screen whose work area cannot hold the game window the game stays full screen: the bad-size notice
// comes up, the switch goes back on and the log says full screen.
TEST_F(OptionsStage, ARefusedWindowKeepsFullScreenAndSaysWhy)
{
    BuildAll();
    Load();
    ASSERT_FALSE(m_Project->DoesWindowFitWorkArea()) << "the stage's screen has no work area";
    ShowOptions();
    ASSERT_TRUE(m_FullscreenBox->IsChecked());
    CCapturedLog log;
    m_FullscreenBox->SetChecked(false);
    EXPECT_EQ(log.CountLine("Fullscreen mode enabled: 1"), 1);
    EXPECT_EQ(Location()->GetTopDialog(), m_BadScreen);
    EXPECT_TRUE(m_FullscreenBox->IsChecked());
    EXPECT_TRUE(m_Project->IsFullscreenNow());
}

// On a screen that holds the window the switch takes the game out of full screen, and every frame keeps the
// switch as the project has it.
TEST_F(OptionsStage, AWindowThatFitsIsTakenAndTheSwitchFollowsTheProject)
{
    BuildAll();
    Load();
    m_Project->OnLoad();
    ASSERT_TRUE(m_Project->DoesWindowFitWorkArea());
    ShowOptions();
    CCapturedLog log;
    m_FullscreenBox->SetChecked(false);
    EXPECT_EQ(log.CountLine("Fullscreen mode enabled: 0"), 1);
    EXPECT_FALSE(m_Project->IsFullscreenNow());
    EXPECT_FALSE(Location()->GetTopDialog() == m_BadScreen);
    m_Project->ApplyFullscreenSetting(true);
    RunFrames(1);
    EXPECT_TRUE(m_FullscreenBox->IsChecked());
}

// ---- Closing ---------------------------------------------------------------------------------------------

// Cancel puts back what was in force at the last show, a second show without a close in between included;
// the controls stay as they were moved until the next show.
TEST_F(OptionsStage, CancelRestoresTheValuesOfTheLastShow)
{
    BuildAll();
    Load();
    m_Project->OnLoad();
    ShowOptions();
    Slide(m_MusicSlider, 0.2f);
    m_Options->Show();
    EXPECT_FLOAT_EQ(m_Options->GetSnapshot().m_MusicVolume, 0.2f) << "a new snapshot";
    const bool aspect = m_Project->IsAspectCorrection();
    m_Cursor->m_Custom = false;
    m_Options->Show();
    Slide(m_MusicSlider, 0.9f);
    Slide(m_SoundSlider, 0.1f);
    Slide(m_VoiceSlider, 0.1f);
    m_CursorBox->SetChecked(true);
    m_VoiceBox->SetChecked(false);
    m_TutorialBox->SetChecked(false);
    m_LeftHandedBox->SetChecked(true);
    m_AspectBox->SetChecked(!aspect);
    m_FullscreenBox->SetChecked(false);
    ASSERT_FALSE(m_Project->IsFullscreenNow());
    const COptionsDialog::SSnapshot before = m_Options->GetSnapshot();
    Click(m_Cancel);
    EXPECT_FLOAT_EQ(m_Music->GetVolume(), 0.2f);
    EXPECT_FLOAT_EQ(m_Player->GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(m_Voices->GetMasterVolume(), before.m_SoundVolume);
    EXPECT_FLOAT_EQ(m_Voices->GetVoiceoverMasterVolume(), before.m_VoiceoverVolume);
    EXPECT_FLOAT_EQ(m_Player->GetSoundVolume(), before.m_SoundVolume);
    EXPECT_FLOAT_EQ(m_Player->GetVoiceoversVolume(), before.m_VoiceoverVolume);
    EXPECT_FALSE(m_Cursor->m_Custom);
    EXPECT_FALSE(m_Player->IsCustomCursorEnabled());
    EXPECT_TRUE(m_Player->IsVoiceoversEnabled());
    EXPECT_TRUE(CComment::AreVoiceoversEnabled());
    EXPECT_TRUE(m_Player->IsTutorialEnabled());
    EXPECT_FALSE(m_Player->IsLeftHandedMode());
    EXPECT_EQ(m_Project->IsAspectCorrection(), aspect);
    EXPECT_TRUE(m_Project->IsFullscreenNow());
    EXPECT_FLOAT_EQ(m_MusicSlider->GetValue(), 0.9f) << "the controls are not reset";
}

// Shown with the stock fade, the options are shown once: one notice and one snapshot.
TEST_F(OptionsStage, AFadedShowShowsTheOptionsOnce)
{
    BuildAll();
    Load();
    CCapturedLog log;
    m_Options->ShowDialog(Location(), CDialog::kDialogTime);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_EQ(m_Pack->m_Analytics->m_OptionsShown, 1);
    EXPECT_EQ(log.Count("custom kursor"), 1);
}

// OK keeps what was applied; the options-shown notice reaches the feature pack at each show.
TEST_F(OptionsStage, OKKeepsWhatWasApplied)
{
    BuildAll();
    Load();
    ShowOptions();
    EXPECT_EQ(m_Pack->m_Analytics->m_OptionsShown, 1);
    Slide(m_MusicSlider, 0.3f);
    m_TutorialBox->SetChecked(false);
    Click(m_OK);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FLOAT_EQ(m_Music->GetVolume(), 0.3f);
    EXPECT_FALSE(m_Player->IsTutorialEnabled());
    EXPECT_FALSE(m_Options->IsVisible());
}
} // namespace Tovra::Test
