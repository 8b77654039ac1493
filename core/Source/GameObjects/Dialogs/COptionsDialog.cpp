/*
 * Lets the player change volumes, cursor, screen mode, difficulty and some profile switches,
 * applying most changes at once and keeping what is needed to take them back. ActualizeGUI copies
 * the live settings into m_Snapshot and sets the widgets from them, on load and at each Show. The
 * change handlers then write straight to the services, the project and the active profile, so OK
 * has nothing left to do for them, while Cancel writes the snapshot back. Difficulty chosen
 * through the button is the exception: it waits in m_PendingDifficulty until OnAccepted. A control
 * that content leaves out is skipped.
 */
#include "core/Source/GameObjects/Dialogs/COptionsDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/Dialogs/CDifficultyLevelDialog.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kDifficultyTextsGroup = "Difficulty level texts";
// The order is shared with the text arrays in DifficultyTextKey and CheckContent: row 0 is casual,
// 1 advanced, 2 expert. The names also serve as text keys when content gives no text, so
// GatherFontTexts collects them too.
constexpr const char* kLevelNames[] = {"Casual", "Advanced", "Expert"};

// A volume slider goes from silent to full in tenths.
void SetUpVolumeSlider(CScrollBar& slider)
{
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"Min Value", "0"},
                                      {"Max Value", "1"},
                                      {"Step", "0.1"}})
    {
        // The range is set through the properties by name, and a name the slider does not have is
        // passed over without a message, so these texts must match the slider's own property
        // names.
        if (std::shared_ptr<IProperty> property = slider.GetPropertyByName(name))
            property->SetValueFromText(value);
    }
}

// The value travels as text with six decimals, so 0.7 arrives as "0.700000". A missing slider or
// property leaves everything as it was.
void SetSliderValue(const reference_ptr<CScrollBar>& reference, float value)
{
    if (std::shared_ptr<CScrollBar> slider = reference.lock())
    {
        if (std::shared_ptr<IProperty> property = slider->GetPropertyByName("Value"))
            property->SetValueFromText(std::to_string(value).c_str());
    }
}

// Does nothing for a widget that content left out, which is what makes each switch of the dialog
// optional.
void Connect(const reference_ptr<CWidget>& reference, const char* trigger, CRttiClass* target, const char* function)
{
    if (std::shared_ptr<CWidget> widget = reference.lock())
        widget->ConnectUniqueTriggerTo(trigger, target, function);
}

// Fetched anew at each use and possibly null, so callers test the result before they use it.
std::shared_ptr<ICursor> Cursor()
{
    return SceneServices().m_Cursor;
}
} // namespace

// The function names are a contract with the Connect and ConnectUniqueTriggerTo calls below, which
// find their handler by text. A renamed function must be changed in both places, and
// "OnCancelDificultyDialog" must keep the same spelling in its registration, its connections and
// its disconnection.
bool COptionsDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Music volume scrollbar", &COptionsDialog::m_MusicSlider));
    type->AddField(CreateField("", "Sound volume scrollbar", &COptionsDialog::m_SoundSlider));
    type->AddField(CreateField("", "Voiceovers volume scrollbar", &COptionsDialog::m_VoiceoverSlider)) |
        FieldDescription("Voiceovers volume control, if not connected voiceovers will use sound volume");
    type->AddField(CreateField("", "Fullscreen checkbox", &COptionsDialog::m_FullscreenSwitch));
    type->AddField(CreateField("", "Aspect correction checkbox", &COptionsDialog::m_AspectSwitch));
    type->AddField(CreateField("", "Aspect correction parent", &COptionsDialog::m_AspectParent));
    type->AddField(CreateField("", "Cursor checkbox", &COptionsDialog::m_CursorSwitch));
    // Still connected and still obeyed when content has it: it writes the difficulty to the
    // profile at once, unlike the button below, which goes through a pending value.
    type->AddField(CreateField("", "Expert mode checkbox", &COptionsDialog::m_ExpertSwitch)) |
        FieldDescription("DEPRECATED");
    type->AddField(CreateField("", "Change difficulty button", &COptionsDialog::m_ChangeDifficultyButton));
    type->AddField(CreateField("", "Current difficulty label", &COptionsDialog::m_DifficultyLabel));
    type->AddField(CreateField(kDifficultyTextsGroup, "Casual", &COptionsDialog::m_CasualText)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField(kDifficultyTextsGroup, "Advanced", &COptionsDialog::m_AdvancedText)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField(kDifficultyTextsGroup, "Expert", &COptionsDialog::m_ExpertText)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Voiceovers checkbox", &COptionsDialog::m_VoiceoversSwitch));
    type->AddField(CreateField("", "Tutorial enabled checkbox", &COptionsDialog::m_TutorialSwitch));
    type->AddField(CreateField("", "Left handed mode checkbox", &COptionsDialog::m_LeftHandedSwitch));
    type->AddField(CreateField("", "OK Widget", &COptionsDialog::m_OKWidget));
    type->AddField(CreateField("", "Cancel Widget", &COptionsDialog::m_CancelWidget));
    type->AddField(CreateField("Volume change sounds", "Voice over", &COptionsDialog::m_VoiceOver)) |
        FieldFlags(kFieldLocalized) |
        FieldDescription("Voice over which is played when vo volume scroll bar value changes");
    type->AddFunction(CreateFunctionDef("OnCancelClick", &COptionsDialog::OnCancelClick));
    type->AddFunction(CreateFunctionDef("OnOKClick", &COptionsDialog::OnOKClick));
    type->AddFunction(CreateFunctionDef("OnChangeDifficultyClick", &COptionsDialog::OnChangeDifficultyClick));
    type->AddFunction(CreateFunctionDef("Cancel", &COptionsDialog::Cancel));
    type->AddFunction(CreateFunctionDef("OnMusicVolumeChange", &COptionsDialog::OnMusicVolumeChange));
    type->AddFunction(CreateFunctionDef("OnSoundVolumeChange", &COptionsDialog::OnSoundVolumeChange));
    type->AddFunction(CreateFunctionDef("OnVoiceoversVolumeChange", &COptionsDialog::OnVoiceoversVolumeChange));
    type->AddFunction(CreateFunctionDef("OnVoiceoversVolumeSteady", &COptionsDialog::OnVoiceoversVolumeSteady));
    type->AddFunction(CreateFunctionDef("OnCursorChecked", &COptionsDialog::OnCursorChecked));
    type->AddFunction(CreateFunctionDef("OnDifficultyChecked", &COptionsDialog::OnDifficultyChecked));
    type->AddFunction(CreateFunctionDef("OnVoiceoversChecked", &COptionsDialog::OnVoiceoversChecked));
    type->AddFunction(CreateFunctionDef("OnFullscreenChecked", &COptionsDialog::OnFullscreenChecked));
    type->AddFunction(CreateFunctionDef("OnSetAspectCorrectionChecked", &COptionsDialog::OnSetAspectCorrectionChecked));
    type->AddFunction(CreateFunctionDef("OnTutorialEnabledChecked", &COptionsDialog::OnTutorialEnabledChecked));
    type->AddFunction(CreateFunctionDef("OnLeftHandedChecked", &COptionsDialog::OnLeftHandedChecked));
    type->AddFunction(CreateFunctionDef("UpdateDifficulty", &COptionsDialog::UpdateDifficulty));
    type->AddFunction(CreateFunctionDef("OnCancelDificultyDialog", &COptionsDialog::OnCancelDificultyDialog));
    return true;
}

// Content may use either a toggle button or a check box for a switch, so both kinds are tried; a
// widget of another kind is left alone.
void COptionsDialog::SetSwitchSilently(const std::shared_ptr<CWidget>& widget, bool state)
{
    if (std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(widget))
        button->SetToggledSilently(state);
    if (std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(widget))
        box->SetCheckedState(state);
}

// Returns false for a widget that is neither kind of switch, and then leaves the output as the
// caller set it. The result therefore tells whether there is a state to read, not whether the
// switch is on.
bool COptionsDialog::IsSwitchOn(const std::shared_ptr<CWidget>& widget, bool& on)
{
    if (std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(widget))
    {
        on = button->IsToggled();
        return true;
    }
    if (std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(widget))
    {
        on = box->IsChecked();
        return true;
    }
    return false;
}

// Null when the owning project is not a CProject, so callers test it or pass it to
// ShowAspectCorrectionParent, which accepts null.
std::shared_ptr<CProject> COptionsDialog::Project() const
{
    return std::dynamic_pointer_cast<CProject>(GetProject());
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void COptionsDialog::OnLoad()
{
    CDialog::OnLoad();
    // In the editor no control is connected and no snapshot is taken, so working on the dialog
    // there does not change the settings.
    if (IsInEditor())
        return;
    ConnectButton(m_OKWidget, "OnOKClick");
    ConnectButton(m_CancelWidget, "OnCancelClick");
    if (std::shared_ptr<CScrollBar> music = m_MusicSlider.lock())
    {
        SetUpVolumeSlider(*music);
        music->ConnectUniqueTriggerTo("On change value", this, "OnMusicVolumeChange");
    }
    // Kept beyond its own block because the branch for a missing voiceover slider needs it as
    // well.
    std::shared_ptr<CScrollBar> sound = m_SoundSlider.lock();
    if (sound)
    {
        SetUpVolumeSlider(*sound);
        sound->ConnectUniqueTriggerTo("On change value", this, "OnSoundVolumeChange");
    }
    if (std::shared_ptr<CScrollBar> voice = m_VoiceoverSlider.lock())
    {
        SetUpVolumeSlider(*voice);
        voice->ConnectUniqueTriggerTo("On change value", this, "OnVoiceoversVolumeChange");
        // The steady trigger plays the sample voice. It is connected only to a voiceover slider of
        // its own, so a shared sound slider changes the voice volume without playing the sample.
        voice->ConnectUniqueTriggerTo("ValueSteady", this, "OnVoiceoversVolumeSteady");
    }
    else if (sound)
    {
        // One slider drives both volumes.
        sound->ConnectUniqueTriggerTo("On change value", this, "OnVoiceoversVolumeChange");
    }
    Connect(m_CursorSwitch, "OnCheckboxToggled", this, "OnCursorChecked");
    Connect(m_ExpertSwitch, "OnCheckboxToggled", this, "OnDifficultyChecked");
    Connect(m_ChangeDifficultyButton, "OnClick", this, "OnChangeDifficultyClick");
    Connect(m_ChangeDifficultyButton, "OnMouseEnter", this, "OnWidgetOver");
    Connect(m_VoiceoversSwitch, "OnCheckboxToggled", this, "OnVoiceoversChecked");
    Connect(m_FullscreenSwitch, "OnCheckboxToggled", this, "OnFullscreenChecked");
    Connect(m_AspectSwitch, "OnCheckboxToggled", this, "OnSetAspectCorrectionChecked");
    Connect(m_TutorialSwitch, "OnCheckboxToggled", this, "OnTutorialEnabledChecked");
    Connect(m_LeftHandedSwitch, "OnCheckboxToggled", this, "OnLeftHandedChecked");
    // Comes last because it gives the sliders their values, which need the range and step set
    // above.
    ActualizeGUI();
}

void COptionsDialog::Show()
{
    CDialog::Show();
    TrackOptionsShown();
    // Each opening takes a new snapshot, so Cancel goes back to the settings of this opening and
    // not to those found at load.
    ActualizeGUI();
}

void COptionsDialog::LeaveLocation()
{
    CDialog::LeaveLocation();
    Hide();
}

void COptionsDialog::Update(float frameTime)
{
    CDialog::Update(frameTime);
    if (!IsVisible() || IsInEditor())
        return;
    // The screen mode is polled while the dialog is visible, so the switch follows a change made
    // by something other than itself. The snapshot is not touched here: Cancel still returns to
    // the mode found when the dialog was shown.
    std::shared_ptr<CProject> project = Project();
    if (!project)
        return;
    // Set only when it differs: a check box redraws its images at each setting.
    const bool fullscreen = project->IsFullscreenNow();
    std::shared_ptr<CWidget> fullscreenSwitch = m_FullscreenSwitch.lock();
    bool shown = false;
    // A widget that is no switch also passes this test, but SetSwitchSilently then does nothing
    // with it.
    if (!IsSwitchOn(fullscreenSwitch, shown) || shown != fullscreen)
        SetSwitchSilently(fullscreenSwitch, fullscreen);
    ShowAspectCorrectionParent(project.get());
}

// Takes the snapshot and sets the widgets from it. The volumes, cursor, difficulty and screen
// state are all read before the first slider or switch is written, so nothing a widget sets off
// can change those values before they are recorded. If a sound or music manager or the cursor is
// absent, its part of the snapshot keeps its earlier value.
void COptionsDialog::ActualizeGUI()
{
    if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        m_Snapshot.m_MusicVolume = music->GetVolume();
    if (std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance())
    {
        m_Snapshot.m_SoundVolume = sounds->GetMasterVolume();
        m_Snapshot.m_VoiceoverVolume = sounds->GetVoiceoverMasterVolume();
    }
    if (std::shared_ptr<ICursor> cursor = Cursor())
        m_Snapshot.m_CustomCursor = cursor->IsCustomCursorEnabled();
    std::shared_ptr<CProfile> profile = ActiveProfile();
    m_Snapshot.m_Difficulty = profile ? profile->GetDifficulty() : 0;
    // These three defaults stand when there is no active profile. The switches that mirror the
    // profile are then not set at all, while the volumes, cursor and screen mode still are.
    m_Snapshot.m_VoiceoversEnabled = true;
    m_Snapshot.m_TutorialEnabled = true;
    m_Snapshot.m_LeftHanded = false;
    std::shared_ptr<CProject> project = Project();
    m_Snapshot.m_Fullscreen = project && project->IsFullscreenNow();
    m_Snapshot.m_AspectCorrection = project && project->IsAspectCorrection();
    SetSliderValue(m_MusicSlider, m_Snapshot.m_MusicVolume);
    SetSliderValue(m_SoundSlider, m_Snapshot.m_SoundVolume);
    SetSliderValue(m_VoiceoverSlider, m_Snapshot.m_VoiceoverVolume);
    SetSwitchSilently(m_CursorSwitch.lock(), m_Snapshot.m_CustomCursor);
    TV_LOG_INFO(1, "custom kursor: %i", m_Snapshot.m_CustomCursor ? 1 : 0);
    SetSwitchSilently(m_FullscreenSwitch.lock(), m_Snapshot.m_Fullscreen);
    SetSwitchSilently(m_AspectSwitch.lock(), m_Snapshot.m_AspectCorrection);
    if (profile)
    {
        // Also reloads m_PendingDifficulty from the profile when no difficulty dialog is held, so
        // a choice dropped by an earlier Cancel does not come back.
        UpdateDifficulty();
        // The switch is on only for the legacy expert level; casual, advanced and the newer expert
        // level all show it as off.
        SetSwitchSilently(m_ExpertSwitch.lock(), m_Snapshot.m_Difficulty == kDifficultyLegacyExpert);
        m_Snapshot.m_VoiceoversEnabled = profile->IsVoiceoversEnabled();
        SetSwitchSilently(m_VoiceoversSwitch.lock(), m_Snapshot.m_VoiceoversEnabled);
        m_Snapshot.m_TutorialEnabled = profile->IsTutorialEnabled();
        SetSwitchSilently(m_TutorialSwitch.lock(), m_Snapshot.m_TutorialEnabled);
        m_Snapshot.m_LeftHanded = profile->IsLeftHandedMode();
        SetSwitchSilently(m_LeftHandedSwitch.lock(), m_Snapshot.m_LeftHanded);
    }
    UpdateAspectCorrectionParent();
}

void COptionsDialog::UpdateAspectCorrectionParent()
{
    ShowAspectCorrectionParent(Project().get());
}

// The aspect control is shown only while the project needs a letterbox, and a null project hides
// it. In the editor its visibility is left alone so that it can be worked on.
void COptionsDialog::ShowAspectCorrectionParent(const CProject* project)
{
    std::shared_ptr<CHierarchyObject2D> parent = m_AspectParent.lock();
    if (!parent || IsInEditor())
        return;
    if (project && project->NeedsLetterbox())
        parent->Show();
    else
        parent->Hide();
}

// ---- Volumes -------------------------------------------------------------------------------------------

void COptionsDialog::OnMusicVolumeChange()
{
    std::shared_ptr<CScrollBar> slider = m_MusicSlider.lock();
    if (!slider)
        return;
    const float value = slider->GetValue();
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->SetVolume(value);
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetMusicVolume(value);
}

void COptionsDialog::OnSoundVolumeChange()
{
    std::shared_ptr<CScrollBar> slider = m_SoundSlider.lock();
    if (!slider)
        return;
    const float value = slider->GetValue();
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->SetMasterVolume(value);
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetSoundVolume(value);
}

void COptionsDialog::OnVoiceoversVolumeChange()
{
    std::shared_ptr<CScrollBar> slider = m_VoiceoverSlider.lock();
    // Without a voiceover slider the sound slider stands in, matching the connection made in
    // OnLoad. If sound was 0.5 and voice 0.8, dragging the shared slider to 0.3 sets both to 0.3,
    // and Cancel brings back 0.5 and 0.8, because the snapshot holds them apart.
    if (!slider)
        slider = m_SoundSlider.lock();
    ApplyVoiceoverVolume(slider);
}

void COptionsDialog::ApplyVoiceoverVolume(const std::shared_ptr<CScrollBar>& slider)
{
    if (!slider)
        return;
    const float value = slider->GetValue();
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->SetVoiceoverMasterVolume(value);
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetVoiceoversVolume(value);
}

// Waits for the slider to settle, so the sample is heard at the chosen volume and not at each step
// of a drag. Content without a sample gets no sound.
void COptionsDialog::OnVoiceoversVolumeSteady()
{
    if (!m_VoiceOver.empty())
        CComment::PlayVoice(m_VoiceOver, true);
}

// ---- Switches ------------------------------------------------------------------------------------------

void COptionsDialog::OnCursorChecked(bool state)
{
    if (std::shared_ptr<ICursor> cursor = Cursor())
        cursor->SetCustomCursorEnabled(state);
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetCustomCursorEnabled(state);
    TV_LOG_INFO(1, "Custom cursor enabled: %i", state ? 1 : 0);
}

void COptionsDialog::OnVoiceoversChecked(bool state)
{
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetVoiceoversEnabled(state);
    // The comments keep a setting of their own beside the profile's, so both are changed here and
    // both are restored in Cancel. This one is set even when there is no profile.
    CComment::SetVoiceoversEnabled(state);
    TV_LOG_INFO(1, "Voiceovers changed to: %i", state ? 1 : 0);
}

void COptionsDialog::OnTutorialEnabledChecked(bool state)
{
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetTutorialEnabled(state);
    TV_LOG_INFO(1, "Tutorial enabled: %i", state ? 1 : 0);
}

void COptionsDialog::OnLeftHandedChecked(bool state)
{
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetLeftHandedMode(state);
    TV_LOG_INFO(1, "Left handed mode: %i", state ? 1 : 0);
}

void COptionsDialog::OnSetAspectCorrectionChecked(bool state)
{
    std::shared_ptr<CProject> project = Project();
    if (!project)
        return;
    // Aspect correction and screen mode go to the project and not to the profile, so they work
    // without an active profile.
    project->SetAspectCorrection(state);
    TV_LOG_INFO(1, "Fullscreen aspect correction enabled: %i", state ? 1 : 0);
}

void COptionsDialog::OnFullscreenChecked(bool state)
{
    std::shared_ptr<CProject> project = Project();
    if (!project)
        return;
    // A window the screen cannot hold: the game stays full screen and says why.
    if (!state && !project->DoesWindowFitWorkArea())
    {
        project->ShowBadScreenSizeDialog();
        // The click has already turned the switch off, so it is put back to match the screen.
        // Returning here keeps ApplyFullscreenSetting from being called with false.
        SetSwitchSilently(m_FullscreenSwitch.lock(), true);
        TV_LOG_INFO(1, "Fullscreen mode enabled: %i", 1);
        return;
    }
    project->ApplyFullscreenSetting(state);
    TV_LOG_INFO(1, "Fullscreen mode enabled: %i", state ? 1 : 0);
}

// ---- Closing -------------------------------------------------------------------------------------------

void COptionsDialog::OnCancelled()
{
    CDialog::OnCancelled();
    Cancel();
}

// Every setting changed at once has to be restored both in the profile and in the service that
// uses it. The profile alone would leave the old volume unheard, and the services alone would
// leave the rejected value in the profile. Without a profile the live settings are still put back.
// A new setting must be added to the snapshot, to ActualizeGUI and here.
void COptionsDialog::Cancel()
{
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
    {
        profile->SetMusicVolume(m_Snapshot.m_MusicVolume);
        profile->SetSoundVolume(m_Snapshot.m_SoundVolume);
        profile->SetVoiceoversVolume(m_Snapshot.m_VoiceoverVolume);
        profile->SetCustomCursorEnabled(m_Snapshot.m_CustomCursor);
        // With the button the profile was never changed; the deprecated switch changed it at once.
        if (!m_ChangeDifficultyButton.lock())
            profile->SetDifficulty(m_Snapshot.m_Difficulty);
        profile->SetTutorialEnabled(m_Snapshot.m_TutorialEnabled);
        profile->SetLeftHandedMode(m_Snapshot.m_LeftHanded);
        profile->SetVoiceoversEnabled(m_Snapshot.m_VoiceoversEnabled);
    }
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->SetVolume(m_Snapshot.m_MusicVolume);
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
    {
        sounds->SetMasterVolume(m_Snapshot.m_SoundVolume);
        sounds->SetVoiceoverMasterVolume(m_Snapshot.m_VoiceoverVolume);
    }
    if (std::shared_ptr<ICursor> cursor = Cursor())
        cursor->SetCustomCursorEnabled(m_Snapshot.m_CustomCursor);
    if (std::shared_ptr<CProject> project = Project())
    {
        project->SetAspectCorrection(m_Snapshot.m_AspectCorrection);
        project->ApplyFullscreenSetting(m_Snapshot.m_Fullscreen);
    }
    CComment::SetVoiceoversEnabled(m_Snapshot.m_VoiceoversEnabled);
}

// The other settings are already in force, so only the difficulty is written here. The button is
// tested because without it the deprecated switch has already stored its level in the profile.
void COptionsDialog::OnAccepted()
{
    CDialog::OnAccepted();
    std::shared_ptr<CProfile> profile = ActiveProfile();
    if (m_ChangeDifficultyButton.lock() && profile)
        profile->SetDifficulty(m_PendingDifficulty);
}

void COptionsDialog::SwapButtons()
{
    SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock(), this);
}

// ---- Difficulty ----------------------------------------------------------------------------------------

void COptionsDialog::OnDifficultyChecked(bool state)
{
    // The switch knows two levels only. From an advanced profile, turning it on stores legacy
    // expert and turning it off again stores casual, not advanced; Cancel brings advanced back
    // from the snapshot.
    const int32_t level = state ? kDifficultyLegacyExpert : kDifficultyCasual;
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetDifficulty(level);
    TV_LOG_INFO(1, "Difficulty changed to: %i", level);
}

// Opens whichever difficulty dialog is found, trying CPlayGameDifficultyDialog first, and starts
// it at the pending level, so a second visit before OK shows the latest choice and not the one in
// the profile. The dialog is held in m_DifficultyDialog until it reports acceptance or cancelling.
void COptionsDialog::OnChangeDifficultyClick()
{
    PlayClickSound();
    if (std::shared_ptr<CPlayGameDifficultyDialog> play =
            DynamicCast<CPlayGameDifficultyDialog>(FindDialogType("CPlayGameDifficultyDialog")))
    {
        m_DifficultyDialog = play;
        play->ConnectUniqueTriggerTo("OnAccept", this, "UpdateDifficulty");
        play->ConnectUniqueTriggerTo("OnCancel", this, "OnCancelDificultyDialog");
        // This dialog is shown before it gets its mark and level, while the other one gets them
        // before it is shown. Check each dialog's ShowDialog before making the two orders alike.
        play->ShowDialog(GetHierarchy(), kDialogTime);
        play->MarkOpenedFromOptions();
        play->SetDifficultyLevel(m_PendingDifficulty);
        return;
    }
    if (std::shared_ptr<CDifficultyLevelDialog> level =
            DynamicCast<CDifficultyLevelDialog>(FindDialogType("CDifficultyLevelDialog")))
    {
        m_DifficultyDialog = level;
        level->MarkOpenedFromOptions();
        level->SetDifficultyLevel(m_PendingDifficulty);
        level->ConnectUniqueTriggerTo("OnAccept", this, "UpdateDifficulty");
        level->ConnectUniqueTriggerTo("OnCancel", this, "OnCancelDificultyDialog");
        level->ShowDialog(GetHierarchy(), kDialogTime);
    }
}

// Needs a held dialog, since it uses the pointer without a test; both callers check it first. The
// connections are removed so that the same dialog, opened from elsewhere later, no longer calls
// back into the options.
void COptionsDialog::ForgetDifficultyDialog()
{
    m_DifficultyDialog->DisconnectTriggerFrom("OnAccept", this, "UpdateDifficulty");
    m_DifficultyDialog->DisconnectTriggerFrom("OnCancel", this, "OnCancelDificultyDialog");
    m_DifficultyDialog.reset();
}

// Serves two callers. As the handler of the difficulty dialog's "OnAccept" it takes the level
// chosen there; from ActualizeGUI, with no dialog held, it takes the profile's level. For example,
// a casual profile with advanced chosen shows advanced on the label at once, but the profile stays
// casual until OnAccepted.
void COptionsDialog::UpdateDifficulty()
{
    if (m_DifficultyDialog)
    {
        if (std::shared_ptr<CDifficultyLevelDialog> level = DynamicCast<CDifficultyLevelDialog>(m_DifficultyDialog))
            m_PendingDifficulty = level->GetSelectedLevel();
        else if (std::shared_ptr<CPlayGameDifficultyDialog> play =
                     DynamicCast<CPlayGameDifficultyDialog>(m_DifficultyDialog))
            m_PendingDifficulty = play->GetDifficultyLevel();
        // The level must be read before this call, which releases the dialog.
        ForgetDifficultyDialog();
    }
    else if (std::shared_ptr<CProfile> profile = ActiveProfile())
    {
        m_PendingDifficulty = profile->GetDifficulty();
    }
    std::shared_ptr<CLabel> label = DynamicCast<CLabel>(m_DifficultyLabel.lock());
    if (!label)
        return;
    label->SetTextKey(DifficultyTextKey(m_PendingDifficulty));
    if (m_PendingDifficulty == kDifficultyLegacyExpert)
        TV_LOG_WARNING(0, "You are using legacy expert mode");
}

// Keeps the pending level and the label as they were and only lets the dialog go, so that the next
// refresh reads the profile again.
void COptionsDialog::OnCancelDificultyDialog()
{
    if (m_DifficultyDialog)
        ForgetDifficultyDialog();
}

// Both expert levels share row 2. An empty text falls back to the level's name, so an empty
// m_AdvancedText gives "Advanced", while a level outside the four known ones gives an empty key.
std::string COptionsDialog::DifficultyTextKey(int32_t level) const
{
    const std::string* texts[] = {&m_CasualText, &m_AdvancedText, &m_ExpertText};
    int32_t row = -1;
    if (level == kDifficultyCasual)
        row = 0;
    else if (level == kDifficultyAdvanced)
        row = 1;
    else if (level == kDifficultyLegacyExpert || level == kDifficultyExpert)
        row = 2;
    if (row < 0)
        return {};
    return texts[row]->empty() ? std::string(kLevelNames[row]) : *texts[row];
}

bool COptionsDialog::CheckContent(IContentErrorReporter& reporter)
{
    // Without a label the three texts are not displayed, so leaving them empty is no error.
    if (!DynamicCast<CLabel>(m_DifficultyLabel.lock()))
        return true;
    const std::string* texts[] = {&m_CasualText, &m_AdvancedText, &m_ExpertText};
    bool clean = true;
    // Goes through all rows before returning, so two empty texts give two reports in one check.
    for (int32_t row = 0; row < 3; ++row)
    {
        if (!texts[row]->empty())
            continue;
        reporter.Report("Options Dialog's errors",
                        GetPath() + ": \"" + kLevelNames[row] + "\" difficulty level text is empty", 0, this);
        clean = false;
    }
    return clean;
}

void COptionsDialog::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CDialog::GatherFontTexts(collector);
    std::shared_ptr<CLabel> label = DynamicCast<CLabel>(m_DifficultyLabel.lock());
    if (!label)
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for DifficultyLabel in %s!", GetPath().c_str());
        return;
    }
    const std::string font = label->GetFontName();
    // The label can show either a content text or its fallback name, so its font must cover both:
    // three texts and three names, six pairs in all.
    for (const std::string* text : {&m_CasualText, &m_AdvancedText, &m_ExpertText})
        collector.emplace_back(font, *text);
    for (const char* name : kLevelNames)
        collector.emplace_back(font, name);
}
} // namespace Tovra
