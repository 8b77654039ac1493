#pragma once
// The player-profile box: the players' names on a fixed set of labels; a click picks a name, a second click
// on it makes that player active and closes the box; buttons make a new profile, delete the picked one or
// activate it. It is also where the profile checks at start run: corrupted profiles are taken off the list
// and reported, and a first profile is asked for when there is none. There is at most one box in the
// process, which the create dialog, the start-up action and the delete question reach through GetInstance.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CBaseLabel;
class CParticleEffect2D;
class CSoundInstance;

class CProfileDialog : public CDialog
{
    TV_RTTI_CLASS(CProfileDialog, CDialog)

public:
    static constexpr const char* kDefaultValidCharset =
        "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890";

    static std::shared_ptr<CProfileDialog> GetInstance() { return s_Instance.lock(); }

    // The names of the manager's profiles onto the labels, the selection onto the active profile, and the
    // profiles saved.
    void UpdateProfilesFromManager();
    // Called by the create dialog's OK: true when the manager made the profile, which is then active.
    bool CreateProfile(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& name);
    // Called by the delete question's accept: true when the manager deleted the picked profile.
    bool DeleteProfile(const std::shared_ptr<CHierarchy>& hierarchy);
    std::string GetSelectedProfileName() const;
    // The checks at start; true when a dialog is up and the box must not be shown now.
    bool CheckProfiles(const std::shared_ptr<CHierarchy>& hierarchy);
    void ShowCreateNewProfileDialog(const std::shared_ptr<CHierarchy>& hierarchy);
    const std::string& GetValidCharset() const { return m_ValidCharset; }
    // The number of profiles the labels can show: the fewer of the manager's maximum and the labels.
    int32_t GetCapacity() const;
    int32_t GetSelectedIndex() const { return m_SelectedIndex; }
    int32_t GetShownProfileCount() const { return m_ShownProfileCount; }
    bool AreChecksDone() const { return m_ChecksDone; }
    void SetSelectedIndex(int32_t index);
    // Makes the profile of that slot active.
    void SelectProfile(int32_t index);
    void UpdateActiveProfileLabel();

    void OnProfileLabelClick(const SEventCallInfo& info);
    void OnProfileLabelEnter(const SEventCallInfo& info);
    void OnProfileLabelLeave(const SEventCallInfo& info);
    void OnNewProfileClick(const SEventCallInfo& info);
    void OnDeleteProfileClick(const SEventCallInfo& info);
    void OnSelectProfileClick(const SEventCallInfo& info);
    void OnCorruptedProfilesHide(const SEventCallInfo& info);
    void OnNewProfileDialogHide(const SEventCallInfo& info);

    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnLoad() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    int32_t Clamp(int32_t index) const;
    std::shared_ptr<CBaseLabel> Label(int32_t index) const;
    int32_t FindLabelIndex(const SEventCallInfo& info) const;
    static bool IsLabelEmpty(const std::shared_ptr<CBaseLabel>& label);
    void OnLabelChosen(int32_t index);
    // Shows the dialog of that class over the hierarchy over the stock time; false when there is none.
    bool ShowDialogOfClass(const char* className, const std::shared_ptr<CHierarchy>& hierarchy);
    void HideAsAccepted() { HideDialog(false, kDialogTime); }
    void ShowCorruptedProfilesInfo(const std::shared_ptr<CHierarchy>& hierarchy);
    // The fonts that draw the player names: every profile label's, the active name's and the create
    // dialog's edit box's.
    std::vector<std::string> NameFonts() const;

    static std::weak_ptr<CProfileDialog> s_Instance;

    reference_ptr<CBaseLabel> m_ActiveNameLabel;
    std::vector<reference_ptr<CBaseLabel>> m_ProfileLabels;
    reference_ptr<CWidget> m_NewButton;
    reference_ptr<CWidget> m_DeleteButton;
    reference_ptr<CWidget> m_SelectButton;
    reference_ptr<CPanel> m_SelectedPanel;
    reference_ptr<CParticleEffect2D> m_OverEffect;
    std::string m_ProfileOverSound;
    std::string m_ProfileClickSound;
    std::string m_ValidCharset = kDefaultValidCharset;

    std::shared_ptr<CSoundInstance> m_OverSound;
    std::vector<std::shared_ptr<CParticleEffect2D>> m_OverEffects;
    int32_t m_SelectedIndex = -1;
    int32_t m_ShownProfileCount = 0;
    bool m_CorruptedNoticePending = false;
    bool m_ChecksDone = false;
};
} // namespace Tovra
