#pragma once
// The options: volume sliders for music, sound and voice-overs, switches for full screen, aspect correction,
// the custom cursor, voice-overs, tutorials and left-handed mode, and the difficulty (a deprecated expert
// switch, or a button that opens a difficulty dialog and a label naming the level). Every control applies at
// once to the running services and the active player; OK keeps it, Cancel puts back what was in force when
// the dialog was shown. A switch may be a check box or a toggle button.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CHierarchyObject2D;
class CProject;
class CScrollBar;
class IContentErrorReporter;

class COptionsDialog : public CDialog
{
    TV_RTTI_CLASS(COptionsDialog, CDialog)

public:
    // What the dialog puts back on Cancel: the values in force at its last show.
    struct SSnapshot
    {
        float m_MusicVolume = 0.0f;
        float m_SoundVolume = 0.0f;
        float m_VoiceoverVolume = 0.0f;
        bool m_CustomCursor = false;
        bool m_VoiceoversEnabled = false;
        int32_t m_Difficulty = 1;
        bool m_Fullscreen = false;
        bool m_AspectCorrection = false;
        bool m_TutorialEnabled = false;
        bool m_LeftHanded = false;
    };

    // Sets a switch to the state without its events, when it is a check box or a toggle button.
    static void SetSwitchSilently(const std::shared_ptr<CWidget>& widget, bool state);
    // The state of a switch that is a check box or a toggle button; false for any other widget.
    static bool IsSwitchOn(const std::shared_ptr<CWidget>& widget, bool& on);

    void Update(float frameTime) override;
    void LeaveLocation() override;
    void OnLoad() override;
    void Show() override;
    bool CanAcceptByKey() const override { return true; }
    void OnCancelled() override;
    void OnAccepted() override;
    void SwapButtons() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    // The content check: an empty difficulty level text is reported when the dialog names the level on a
    // label; false when anything was reported.
    virtual bool CheckContent(IContentErrorReporter& reporter);

    // Puts the snapshot back.
    virtual void Cancel();
    virtual void OnCancelClick() { CloseWithClick(true); }
    virtual void OnOKClick() { CloseWithClick(false); }
    virtual void OnChangeDifficultyClick();
    virtual void UpdateDifficulty();
    virtual void OnCancelDificultyDialog();

    // Takes the snapshot from the services and the active player and sets the controls from it silently.
    void ActualizeGUI();
    void UpdateAspectCorrectionParent();
    void OnMusicVolumeChange();
    void OnSoundVolumeChange();
    void OnVoiceoversVolumeChange();
    void OnVoiceoversVolumeSteady();
    void OnCursorChecked(bool state);
    void OnDifficultyChecked(bool state);
    void OnVoiceoversChecked(bool state);
    void OnFullscreenChecked(bool state);
    void OnSetAspectCorrectionChecked(bool state);
    void OnTutorialEnabledChecked(bool state);
    void OnLeftHandedChecked(bool state);

    const SSnapshot& GetSnapshot() const { return m_Snapshot; }
    int32_t GetPendingDifficulty() const { return m_PendingDifficulty; }
    std::shared_ptr<CDialog> GetOpenDifficultyDialog() const { return m_DifficultyDialog; }
    // The dictionary key the label shows for the level.
    std::string DifficultyTextKey(int32_t level) const;

private:
    std::shared_ptr<CProject> Project() const;
    void ApplyVoiceoverVolume(const std::shared_ptr<CScrollBar>& slider);
    // Shows the aspect-correction parent exactly when the project letterboxes the picture.
    void ShowAspectCorrectionParent(const CProject* project);
    void ForgetDifficultyDialog();

    reference_ptr<CScrollBar> m_MusicSlider;
    reference_ptr<CScrollBar> m_SoundSlider;
    reference_ptr<CScrollBar> m_VoiceoverSlider;
    reference_ptr<CWidget> m_FullscreenSwitch;
    reference_ptr<CWidget> m_AspectSwitch;
    reference_ptr<CHierarchyObject2D> m_AspectParent;
    reference_ptr<CWidget> m_CursorSwitch;
    reference_ptr<CWidget> m_ExpertSwitch;
    reference_ptr<CWidget> m_ChangeDifficultyButton;
    reference_ptr<CWidget> m_DifficultyLabel;
    std::string m_CasualText;
    std::string m_AdvancedText;
    std::string m_ExpertText;
    reference_ptr<CWidget> m_VoiceoversSwitch;
    reference_ptr<CWidget> m_TutorialSwitch;
    reference_ptr<CWidget> m_LeftHandedSwitch;
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    std::string m_VoiceOver;

    SSnapshot m_Snapshot;
    int32_t m_PendingDifficulty = 1;
    std::shared_ptr<CDialog> m_DifficultyDialog;
};
} // namespace Tovra
