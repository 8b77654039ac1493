/*
 * Ties a fixed row of name labels to the profile manager's list, where label i stands for profile
 * i. UpdateProfilesFromManager is the hub: after a start check, creation, deletion or show it
 * rewrites the labels, takes the selection from the active profile and saves. The selection is
 * only a mark in the box; SelectProfile is what changes the manager's active profile. Creating and
 * deleting run through other dialogs, which call back into the box and so trigger the refresh. The
 * start checks must run before the box is first shown, and ShowDialog runs them itself when they
 * have not.
 */
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/Dialogs/CCreateNewProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoCorruptedProfilesDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/DispatchQueue.h"

namespace Tovra
{
// A weak pointer, so being registered here does not keep the box alive, and GetInstance returns
// null once it is gone.
std::weak_ptr<CProfileDialog> CProfileDialog::s_Instance;

namespace
{
// Used both to register the field and to recognise it in GetTextFontName, so the two places cannot
// drift apart.
constexpr const char* kValidCharsetField = "Valid charset for profile name";
constexpr const char* kProfileChangeEvent = "ce_profilechange()";

std::shared_ptr<CProfileManager> Profiles()
{
    return CProfileManager::GetInstance();
}

std::string PlayerName(const std::shared_ptr<CProfile>& profile)
{
    // A missing profile becomes an empty name, and an empty label is what the click and hover
    // handlers treat as a free slot.
    return profile ? profile->GetPlayerName() : std::string();
}
} // namespace

// The function names are the strings that the connect calls below pass for their handlers, so a
// handler renamed here must be renamed there too.
bool CProfileDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Label with active profile name", &CProfileDialog::m_ActiveNameLabel));
    type->AddField(CreateField("", "Profile Labels", &CProfileDialog::m_ProfileLabels));
    type->AddField(CreateField("", "New Profile Button", &CProfileDialog::m_NewButton));
    type->AddField(CreateField("", "Delete Profile Button", &CProfileDialog::m_DeleteButton));
    type->AddField(CreateField("", "Select Profile Button", &CProfileDialog::m_SelectButton));
    type->AddField(CreateField("", "Selected Panel", &CProfileDialog::m_SelectedPanel));
    type->AddField(CreateField("", "Over Effect", &CProfileDialog::m_OverEffect));
    type->AddField(CreateField("", "Profile Over Sound", &CProfileDialog::m_ProfileOverSound));
    type->AddField(CreateField("", "Profile Click Sound", &CProfileDialog::m_ProfileClickSound));
    type->AddField(CreateField("", kValidCharsetField, &CProfileDialog::m_ValidCharset));
    type->AddFunction(CreateFunctionDef("OnProfileLabelClick", &CProfileDialog::OnProfileLabelClick));
    type->AddFunction(CreateFunctionDef("OnProfileLabelEnter", &CProfileDialog::OnProfileLabelEnter));
    type->AddFunction(CreateFunctionDef("OnProfileLabelLeave", &CProfileDialog::OnProfileLabelLeave));
    type->AddFunction(CreateFunctionDef("OnNewProfileClick", &CProfileDialog::OnNewProfileClick));
    type->AddFunction(CreateFunctionDef("OnDeleteProfileClick", &CProfileDialog::OnDeleteProfileClick));
    type->AddFunction(CreateFunctionDef("OnSelectProfileClick", &CProfileDialog::OnSelectProfileClick));
    type->AddFunction(CreateFunctionDef("OnCorruptedProfilesHide", &CProfileDialog::OnCorruptedProfilesHide));
    type->AddFunction(CreateFunctionDef("OnNewProfileDialogHide", &CProfileDialog::OnNewProfileDialogHide));
    return true;
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void CProfileDialog::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CDialog::Initialize(hierarchy);
    // A second box is logged but still takes over as the instance.
    if (!s_Instance.expired())
        TV_LOG_ERROR(1, "Instance of ProfileBox already exist!");
    s_Instance = GetSelfAs<CProfileDialog>();
}

void CProfileDialog::Destroy()
{
    // Only the registered box clears the pointer; when a later box has taken over, destroying the
    // earlier one leaves the later one reachable.
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    CDialog::Destroy();
}

void CProfileDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsInEditor())
        return;
    std::shared_ptr<CProfileDialog> self = GetSelfAs<CProfileDialog>();
    // The lambda holds a shared pointer, so the box stays alive until the queued update has run.
    DispatchAfter([self]() { self->UpdateActiveProfileLabel(); }, 0);
    std::shared_ptr<CParticleEffect2D> effect = m_OverEffect.lock();
    // Runs parallel to m_ProfileLabels: entry i is the effect of label i, or null when the label
    // or the template effect is missing. The hover handlers index it by label.
    m_OverEffects.assign(m_ProfileLabels.size(), nullptr);
    for (size_t i = 0; i < m_ProfileLabels.size(); ++i)
    {
        std::shared_ptr<CBaseLabel> label = m_ProfileLabels[i].lock();
        if (!label)
            continue;
        label->ConnectUniqueTriggerTo("OnClick", this, "OnProfileLabelClick");
        label->ConnectUniqueTriggerTo("OnMouseEnter", this, "OnProfileLabelEnter");
        label->ConnectUniqueTriggerTo("OnMouseLeave", this, "OnProfileLabelLeave");
        std::shared_ptr<CHierarchy> effects = effect ? effect->GetHierarchy() : nullptr;
        // Without a template the label still works, as its events are connected above; it only
        // lacks the hover effect.
        if (!effects)
            continue;
        // Every label gets its own clone, so hovering over one name starts and stops only that
        // name's emitters.
        m_OverEffects[i] = DynamicCast<CParticleEffect2D>(effects->CloneObject(effect, label));
        if (m_OverEffects[i])
            m_OverEffects[i]->SetPosition(vec2{0.0f, 0.0f});
    }
    ConnectButton(m_NewButton, "OnNewProfileClick");
    ConnectButton(m_DeleteButton, "OnDeleteProfileClick");
    ConnectButton(m_SelectButton, "OnSelectProfileClick");
}

void CProfileDialog::UpdateActiveProfileLabel()
{
    // Reads the manager rather than the picked label, so it gives the right name before the list
    // has been filled.
    std::shared_ptr<CBaseLabel> label = m_ActiveNameLabel.lock();
    std::shared_ptr<CProfileManager> profiles = Profiles();
    if (label)
        label->SetText(PlayerName(profiles ? profiles->GetActiveProfile() : nullptr));
}

// ---- The list ------------------------------------------------------------------------------------------

int32_t CProfileDialog::GetCapacity() const
{
    std::shared_ptr<CProfileManager> profiles = Profiles();
    const int32_t most = profiles ? profiles->GetMaxProfileCount() : 0;
    // With a maximum of 8 profiles and 5 labels the result is 5; without a manager it is 0.
    return std::min(most, static_cast<int32_t>(m_ProfileLabels.size()));
}

int32_t CProfileDialog::Clamp(int32_t index) const
{
    // With a capacity of 5, index 7 becomes 4 and -3 becomes -1. With a capacity of 0 every index
    // becomes -1, the value for no selection. The number of existing profiles plays no part: with
    // 2 profiles, index 4 stays 4.
    const int32_t clamped = std::min(index, GetCapacity() - 1);
    return clamped < 0 ? -1 : clamped;
}

std::shared_ptr<CBaseLabel> CProfileDialog::Label(int32_t index) const
{
    // Null stands both for an index out of range and for a label that no longer exists, so callers
    // need one test.
    return index >= 0 && index < static_cast<int32_t>(m_ProfileLabels.size()) ? m_ProfileLabels[index].lock()
                                                                               : nullptr;
}

bool CProfileDialog::IsLabelEmpty(const std::shared_ptr<CBaseLabel>& label)
{
    return !label || label->GetText().empty();
}

void CProfileDialog::UpdateProfilesFromManager()
{
    std::shared_ptr<CProfileManager> profiles = Profiles();
    // Without a manager the labels, the selection and the count keep their last values.
    if (!profiles)
        return;
    const int32_t count = static_cast<int32_t>(profiles->GetProfileCount());
    const int32_t capacity = GetCapacity();
    // More players than labels: the labels that exist show the first of them, and the box goes on working.
    if (count > capacity)
        TV_LOG_WARNING(1, "To many profiles! Showing %d of %d", capacity, count);
    // Holds the manager's full count, not the number that fits: 7 profiles on 5 labels store 7, so
    // the test for a free slot in OnNewProfileClick and CreateProfile still fails.
    m_ShownProfileCount = count;
    // Goes over all labels, not just the first count, so that a slot freed by a deletion turns
    // empty and stops reacting to the mouse.
    for (int32_t i = 0; i < static_cast<int32_t>(m_ProfileLabels.size()); ++i)
    {
        // Player names are shown as typed, never looked up as dictionary keys.
        if (std::shared_ptr<CBaseLabel> label = Label(i))
            label->SetText(i < count ? PlayerName(profiles->GetProfile(i)) : std::string());
    }
    // The labels must be filled before this point, because SelectProfile copies the active name
    // from the label's text.
    SetSelectedIndex(profiles->GetActiveProfileIndex());
    SelectProfile(profiles->GetActiveProfileIndex());
    profiles->SaveProfiles();
}

void CProfileDialog::SetSelectedIndex(int32_t index)
{
    // Moves the mark only; the manager's active profile stays as it is until SelectProfile.
    m_SelectedIndex = Clamp(index);
    std::shared_ptr<CPanel> panel = m_SelectedPanel.lock();
    if (!panel)
        return;
    std::shared_ptr<CBaseLabel> label = Label(m_SelectedIndex);
    if (m_SelectedIndex >= 0 && label)
    {
        // Absolute positions put the panel on the label even when the two have different parents.
        panel->SetPositionAbsolute(label->GetPositionAbsolute());
        panel->Show();
    }
    else
    {
        panel->Hide();
    }
}

void CProfileDialog::SelectProfile(int32_t index)
{
    // The slot is limited to the capacity and used for both the name shown and the profile
    // activated.
    const int32_t slot = Clamp(index);
    if (std::shared_ptr<CBaseLabel> active = m_ActiveNameLabel.lock())
    {
        std::shared_ptr<CBaseLabel> label = Label(slot);
        active->SetText(slot >= 0 && label ? label->GetText() : std::string());
    }
    std::shared_ptr<CProfileManager> profiles = Profiles();
    if (!profiles)
        return;
    // Read before the activation, which would otherwise hide the change. A refresh passes the
    // index that is already active, so it reports no event.
    const int32_t before = profiles->GetActiveProfileIndex();
    profiles->SetActiveProfile(profiles->GetProfile(slot));
    if (index != before)
        ReportAnalyticsEvent(kProfileChangeEvent, "");
}

int32_t CProfileDialog::FindLabelIndex(const SEventCallInfo& info) const
{
    // Labels are matched by object identity, not by text, so two players with the same name stay
    // distinct. A null sender skips the loop and gives -1.
    const CRttiClass* sender = info.m_Sender.get();
    for (size_t i = 0; sender != nullptr && i < m_ProfileLabels.size(); ++i)
    {
        if (m_ProfileLabels[i].lock().get() == sender)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// ---- The labels ----------------------------------------------------------------------------------------

void CProfileDialog::OnProfileLabelClick(const SEventCallInfo& info)
{
    const int32_t index = FindLabelIndex(info);
    // Free slots ignore clicks, so the selection cannot be moved by a click to a label without a
    // player.
    if (index < 0 || IsLabelEmpty(Label(index)))
        return;
    OnLabelChosen(index);
    if (!m_ProfileClickSound.empty())
        FindSound(m_ProfileClickSound);
}

void CProfileDialog::OnLabelChosen(int32_t index)
{
    // With 2 selected, a click on 0 only moves the mark, and another click on 0 activates that
    // player and closes the box. As a refresh selects the active profile, a single click on that
    // name right after opening is already the accepting one.
    if (index == m_SelectedIndex)
    {
        SelectProfile(m_SelectedIndex);
        HideAsAccepted();
        return;
    }
    SetSelectedIndex(index);
}

void CProfileDialog::OnProfileLabelEnter(const SEventCallInfo& info)
{
    const int32_t index = FindLabelIndex(info);
    if (index < 0 || IsLabelEmpty(Label(index)))
        return;
    // The size test covers a box whose OnLoad has not built the effects, where the vector is still
    // empty.
    if (index < static_cast<int32_t>(m_OverEffects.size()) && m_OverEffects[index])
        m_OverEffects[index]->ResumeEmitters();
    // Kept so that leaving the label can cut the sound off before it ends.
    m_OverSound = FindSound(m_ProfileOverSound);
}

void CProfileDialog::OnProfileLabelLeave(const SEventCallInfo& info)
{
    // Stopped before the label is examined, so the sound ends even when the sender is unknown or
    // its label has become empty since the mouse entered.
    if (m_OverSound)
    {
        m_OverSound->Stop();
        m_OverSound.reset();
    }
    const int32_t index = FindLabelIndex(info);
    if (index < 0 || IsLabelEmpty(Label(index)))
        return;
    if (index < static_cast<int32_t>(m_OverEffects.size()) && m_OverEffects[index])
        m_OverEffects[index]->StopEmitters();
}

// ---- The buttons ---------------------------------------------------------------------------------------

bool CProfileDialog::ShowDialogOfClass(const char* className, const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CDialog> dialog = FindDialogType(className);
    // The callers here ignore the result, so a missing notice or question leaves the click without
    // further effect.
    if (!dialog)
        return false;
    dialog->ShowDialog(hierarchy, kDialogTime);
    return true;
}

void CProfileDialog::OnNewProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    // With 5 slots, a count of 4 leads to the create dialog and a count of 5 to the notice that
    // the list is full. The box closes only in the first case, so the player can still delete a
    // name in the second.
    if (m_ShownProfileCount < GetCapacity())
    {
        HideAsAccepted();
        ShowCreateNewProfileDialog(GetHierarchy());
    }
    else
    {
        ShowDialogOfClass("CInfoListFullDialog", GetHierarchy());
    }
}

void CProfileDialog::ShowCreateNewProfileDialog(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CDialog> create = FindDialogType("CCreateNewProfileDialog");
    if (!create)
        return;
    // Once: a create dialog cancelled and opened again reports to the box once.
    create->ConnectUniqueTriggerTo("OnHide", this, "OnNewProfileDialogHide");
    create->ShowDialog(hierarchy, kDialogTime);
}

void CProfileDialog::OnDeleteProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    // Nothing is deleted here: the question, once accepted, calls DeleteProfile, which uses the
    // selection as it is then.
    ShowDialogOfClass(m_SelectedIndex < 0 ? "CInfoNoProfileSelectedDialog" : "CQuestionDeleteProfileDialog",
                      GetHierarchy());
}

void CProfileDialog::OnSelectProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    // Stops here without closing, so the player can still pick a name.
    if (m_SelectedIndex < 0)
    {
        ShowDialogOfClass("CInfoNoProfileSelectedDialog", GetHierarchy());
        return;
    }
    HideAsAccepted();
    SelectProfile(m_SelectedIndex);
}

bool CProfileDialog::DeleteProfile(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (m_SelectedIndex < 0)
    {
        TV_LOG_ERROR(1, "No profile selected!");
        return false;
    }
    std::shared_ptr<CProfileManager> profiles = Profiles();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetProfile(m_SelectedIndex) : nullptr;
    if (!profile)
        return false;
    // The result is kept because the refresh that follows runs whether or not the manager deleted
    // the profile.
    const bool deleted = profiles->DeleteProfile(profile);
    UpdateProfilesFromManager();
    // After the last profile is gone the box has nothing to offer, so it gives way to the create
    // dialog, shown over the caller's hierarchy.
    if (m_ShownProfileCount == 0)
    {
        HideAsAccepted();
        ShowCreateNewProfileDialog(hierarchy);
    }
    return deleted;
}

std::string CProfileDialog::GetSelectedProfileName() const
{
    std::shared_ptr<CProfileManager> profiles = Profiles();
    // Takes the name from the manager's list rather than from the label; no manager or no profile
    // gives an empty string.
    return PlayerName(profiles ? profiles->GetProfile(m_SelectedIndex) : nullptr);
}

void CProfileDialog::OnNewProfileDialogHide(const SEventCallInfo& info)
{
    // Each showing connects anew, so dropping the connection here makes this a single report per
    // showing.
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom("OnHide", this, "OnNewProfileDialogHide");
    std::shared_ptr<CCreateNewProfileDialog> create = DynamicCast<CCreateNewProfileDialog>(info.m_Sender);
    std::shared_ptr<CProfileManager> profiles = Profiles();
    // Credentials are applied only for a first profile: CreateProfile's refresh has raised the
    // count to 1 by the time the dialog hides. A second profile makes it 2, and a cancelled dialog
    // fails IsProfileCreated.
    if (create && create->IsProfileCreated() && m_ShownProfileCount == 1 && profiles)
        profiles->ApplyAutoLoginCredentials();
}

bool CProfileDialog::CreateProfile(const std::shared_ptr<CHierarchy>& /*hierarchy*/, const std::string& name)
{
    // Checked against the count from the last refresh, before the manager is asked to make
    // anything.
    if (m_ShownProfileCount >= GetCapacity())
        return false;
    std::shared_ptr<CProfileManager> profiles = Profiles();
    std::shared_ptr<CProfile> profile = profiles ? profiles->CreateNewProfile(name) : nullptr;
    if (!profile)
        return false;
    // Must precede the refresh, which takes the selection from the manager's active index. The
    // event is sent here because the refresh then finds the profile already active and reports no
    // change.
    profiles->SetActiveProfile(profile);
    ReportAnalyticsEvent(kProfileChangeEvent, "");
    UpdateProfilesFromManager();
    return true;
}

// ---- The checks at start -------------------------------------------------------------------------------

void CProfileDialog::ShowCorruptedProfilesInfo(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CInfoCorruptedProfilesDialog> notice =
        DynamicCast<CInfoCorruptedProfilesDialog>(FindDialogType("CInfoCorruptedProfilesDialog"));
    std::shared_ptr<CProfileManager> profiles = Profiles();
    if (!profiles)
        return;
    // The key itself serves as the word when there is no locale system.
    std::string word = "CORRUPTED_PROFILE_NAME";
    if (std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
        locale->GetText("CORRUPTED_PROFILE_NAME", word);
    // Corrupted profiles are gathered first and removed afterwards, so the numbers match the
    // places in the original list. When the second and fourth are corrupted, the notice names 2
    // and 4; removal inside the loop would shift the fourth to third place.
    std::vector<std::shared_ptr<CProfile>> corrupted;
    for (int32_t i = 0; i < static_cast<int32_t>(profiles->GetProfileCount()); ++i)
    {
        std::shared_ptr<CProfile> profile = profiles->GetProfile(i);
        if (!profile || !profile->IsCorrupted())
            continue;
        corrupted.push_back(profile);
        if (notice)
            notice->AddProfileName(word + " " + std::to_string(i + 1));
    }
    // Off the list, but nothing of the player's is deleted: the files go aside.
    for (const std::shared_ptr<CProfile>& profile : corrupted)
        profiles->SetAsideCorruptedProfile(profile);
    // The profiles are already off the list here, even when there is no notice to show.
    if (!notice || corrupted.empty())
        return;
    notice->ShowDialog(hierarchy, kDialogTime);
    notice->ConnectUniqueTriggerTo("OnHide", this, "OnCorruptedProfilesHide");
    // Stays set until the notice hides; meanwhile CheckProfiles tells its caller not to show the
    // box.
    m_CorruptedNoticePending = true;
}

bool CProfileDialog::CheckProfiles(const std::shared_ptr<CHierarchy>& hierarchy)
{
    ShowCorruptedProfilesInfo(hierarchy);
    // Set before the outcome is known, so a later ShowDialog goes straight to the box instead of
    // repeating the checks.
    m_ChecksDone = true;
    // Comes after the corrupted profiles have been removed, so the count tested below covers only
    // those that remain.
    UpdateProfilesFromManager();
    std::shared_ptr<CProfileManager> profiles = Profiles();
    // A pending notice returns true, even with no profiles left, since OnCorruptedProfilesHide
    // then asks for a new one. Remaining profiles without a notice return false, and the box may
    // be shown. No profiles and no notice lead to the create dialog.
    if (m_CorruptedNoticePending || m_ShownProfileCount != 0)
    {
        if (profiles)
            profiles->ApplyAutoLoginCredentials();
        return m_CorruptedNoticePending;
    }
    ShowCreateNewProfileDialog(hierarchy);
    return true;
}

void CProfileDialog::OnCorruptedProfilesHide(const SEventCallInfo& info)
{
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom("OnHide", this, "OnCorruptedProfilesHide");
    m_CorruptedNoticePending = false;
    // Renews the count, which decides whether a first profile has to be asked for.
    UpdateProfilesFromManager();
    std::shared_ptr<CProfileManager> profiles = Profiles();
    if (m_ShownProfileCount != 0)
    {
        if (profiles)
            profiles->ApplyAutoLoginCredentials();
        return;
    }
    // The create dialog follows the notice into its hierarchy; the box's own is used when the
    // sender is not a hierarchy object.
    std::shared_ptr<CHierarchyObject> sender = DynamicCast<CHierarchyObject>(info.m_Sender);
    ShowCreateNewProfileDialog(sender ? sender->GetHierarchy() : GetHierarchy());
}

void CProfileDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    // Refreshed before the base call, so the box appears with current names and the active player
    // marked.
    UpdateProfilesFromManager();
    if (m_ChecksDone)
    {
        CDialog::ShowDialog(hierarchy, seconds);
        return;
    }
    TV_LOG_WARNING(1, "CheckProfilesAction was not invoked before showing profile box!");
    // The checks run late in this case, and the box is shown only if they put no other dialog in
    // its place.
    if (!CheckProfiles(hierarchy))
        CDialog::ShowDialog(hierarchy, seconds);
}

// ---- Fonts ---------------------------------------------------------------------------------------------

std::vector<std::string> CProfileDialog::NameFonts() const
{
    // The same font may appear several times: five labels, the active name and the edit box give
    // seven entries.
    std::vector<std::string> fonts;
    for (const reference_ptr<CBaseLabel>& entry : m_ProfileLabels)
    {
        if (std::shared_ptr<CBaseLabel> label = entry.lock())
            fonts.push_back(label->GetFontName());
    }
    if (std::shared_ptr<CBaseLabel> active = m_ActiveNameLabel.lock())
        fonts.push_back(active->GetFontName());
    std::shared_ptr<CCreateNewProfileDialog> create =
        DynamicCast<CCreateNewProfileDialog>(FindDialogType("CCreateNewProfileDialog"));
    if (create)
        fonts.push_back(create->GetEditBoxFontName());
    return fonts;
}

void CProfileDialog::GetTextFontName(const std::string& textName, int32_t contentKind,
                                     std::vector<std::string>& fonts, const std::string& extra)
{
    // The character set is never drawn as a text of its own; it lists characters for names, so its
    // fonts are those that draw names. Other fields go to the base class.
    if (textName != kValidCharsetField)
    {
        CDialog::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    const std::vector<std::string> names = NameFonts();
    // Appended, so fonts the caller has already collected are kept.
    fonts.insert(fonts.end(), names.begin(), names.end());
}

void CProfileDialog::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CDialog::GatherFontTexts(collector);
    // Pairs the whole character set with each font, so that characters a player may type later are
    // covered, not just those in present names.
    for (const std::string& font : NameFonts())
        collector.emplace_back(font, m_ValidCharset);
}
} // namespace Tovra
