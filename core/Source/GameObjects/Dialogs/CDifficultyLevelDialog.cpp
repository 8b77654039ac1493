/*
 * Runs the choice among three difficulty levels, keeping switches, description labels and the
 * selected level in step. Loading connects each row's switch or custom widget to a function that
 * ends in SelectLevel, which stores the level and updates the widgets without events. The
 * selection stays in the dialog until OK, which writes it to the active profile only when the
 * dialog was opened on its own and no game is running. The mark for an opening from the options
 * decides both where a showing takes its level from and what OK does, and closing clears it.
 */
#include "core/Source/GameObjects/Dialogs/CDifficultyLevelDialog.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Dialogs/DifficultyLevelFields.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Shared by both state setters below, which fill in the class name of the rejected widget.
constexpr const char* kUnsupportedSwitch =
    "Object of unsupported type %s used as difficulty level checkbox/button in dialog";

// True only while the project has current game content; an object with no project, or one whose
// project is not a CProject, counts as having no game.
bool GameIsRunning(const CHierarchyObject& object)
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(object.GetProject());
    return project && project->GetCurrentGameContent();
}
} // namespace

// ---- The level widgets ---------------------------------------------------------------------------------

int32_t SDifficultyLevelWidgets::RowOf(int32_t level)
{
    // Rows and levels are numbered differently: level 3 (expert) is found at row 2, while level 2
    // matches nothing and gives -1.
    for (int32_t row = 0; row < 3; ++row)
    {
        if (kLevels[row] == level)
            return row;
    }
    return -1;
}

std::shared_ptr<CWidget> SDifficultyLevelWidgets::Switch(int32_t row) const
{
    const reference_ptr<CWidget>* rows[] = {&m_CasualSwitch, &m_AdvancedSwitch, &m_ExpertSwitch};
    // The range check lets callers pass the -1 of RowOf straight in and get an empty pointer. A
    // row whose reference is unset gives the same, so callers test only the pointer.
    return row >= 0 && row < 3 ? rows[row]->lock() : nullptr;
}

std::shared_ptr<CWidget> SDifficultyLevelWidgets::Custom(int32_t row) const
{
    const reference_ptr<CWidget>* rows[] = {&m_CasualCustom, &m_AdvancedCustom, &m_ExpertCustom};
    return row >= 0 && row < 3 ? rows[row]->lock() : nullptr;
}

std::shared_ptr<CWidget> SDifficultyLevelWidgets::Description(int32_t row) const
{
    const reference_ptr<CWidget>* rows[] = {&m_CasualDescription, &m_AdvancedDescription, &m_ExpertDescription};
    return row >= 0 && row < 3 ? rows[row]->lock() : nullptr;
}

// The function names in both tables must be registered by the dialog passed in, as they are
// connected by text. A row without a switch is left alone entirely: its custom widget, if it has
// one, is not connected either.
std::shared_ptr<CWidget> SDifficultyLevelWidgets::WireRow(int32_t row, CRttiClass* dialog) const
{
    static const char* const clicks[] = {"OnCasualClick", "OnAdvancedClick", "OnExpertClick"};
    static const char* const checks[] = {"OnCasualChecked", "OnAdvancedChecked", "OnExpertChecked"};
    std::shared_ptr<CWidget> box = Switch(row);
    if (!box)
        return nullptr;
    // A custom widget chooses the level in the switch's place: the switch only shows the state.
    if (std::shared_ptr<CWidget> custom = Custom(row))
    {
        custom->ConnectUniqueTriggerTo("OnClick", dialog, clicks[row]);
        box->SetNoInput(true);
    }
    else
    {
        // The checked functions ignore the new state, so clicking the switch that is already on
        // selects its level again and SelectLevel turns it back on.
        box->ConnectUniqueTriggerTo("OnCheckboxToggled", dialog, checks[row]);
    }
    return box;
}

// Goes through the variant without events because a switch's toggle event leads back to
// SelectLevel, which calls this function.
void SDifficultyLevelWidgets::SetSwitchesSilently(int32_t chosenRow) const
{
    for (int32_t row = 0; row < 3; ++row)
    {
        if (std::shared_ptr<CWidget> box = Switch(row))
            CDifficultyLevelDialog::ChangeWidgetStateNoTriggers(box, row == chosenRow);
    }
}

// ---- The dialog ------------------------------------------------------------------------------------------

bool CDifficultyLevelDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "OK Widget", &CDifficultyLevelDialog::m_OKWidget));
    type->AddField(CreateField("", "Cancel Widget", &CDifficultyLevelDialog::m_CancelWidget));
    DifficultyLevelFields::Add<CDifficultyLevelDialog>(type);
    // Two action lists for OK: the first runs when the dialog was opened from the options during a
    // game, the second when it was opened on its own with no game running.
    for (const char* name : {"OnAcceptInGame", "OnAcceptBeforeGameStart"})
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    // These names are the ones OnLoad and WireRow connect by text, so renaming one here means
    // changing it there as well.
    type->AddFunction(CreateFunctionDef("OnCancelClick", &CDifficultyLevelDialog::OnCancelClick));
    type->AddFunction(CreateFunctionDef("OnOKClick", &CDifficultyLevelDialog::OnOKClick));
    type->AddFunction(CreateFunctionDef("OnCasualChecked", &CDifficultyLevelDialog::OnCasualChecked));
    type->AddFunction(CreateFunctionDef("OnAdvancedChecked", &CDifficultyLevelDialog::OnAdvancedChecked));
    type->AddFunction(CreateFunctionDef("OnExpertChecked", &CDifficultyLevelDialog::OnExpertChecked));
    type->AddFunction(CreateFunctionDef("OnCasualClick", &CDifficultyLevelDialog::OnCasualClick));
    type->AddFunction(CreateFunctionDef("OnAdvancedClick", &CDifficultyLevelDialog::OnAdvancedClick));
    type->AddFunction(CreateFunctionDef("OnExpertClick", &CDifficultyLevelDialog::OnExpertClick));
    return true;
}

// An empty widget gives false without a warning; the warning is kept for a widget that is neither
// a check box nor a toggle button.
bool CDifficultyLevelDialog::ChangeWidgetState(const std::shared_ptr<CWidget>& widget, bool state)
{
    if (!widget)
        return false;
    if (std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(widget))
    {
        box->SetChecked(state);
        return true;
    }
    if (std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(widget))
    {
        if (state)
            button->PressIn();
        else
            button->PressOut();
        return true;
    }
    TV_LOG_WARNING(0, kUnsupportedSwitch, std::string(widget->GetClassName()).c_str());
    return false;
}

// Takes the same widget classes and gives the same results as ChangeWidgetState, but uses the
// setters that raise no event, so SelectLevel can call it without being called back.
bool CDifficultyLevelDialog::ChangeWidgetStateNoTriggers(const std::shared_ptr<CWidget>& widget, bool state)
{
    if (!widget)
        return false;
    if (std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(widget))
    {
        box->SetCheckedState(state);
        return true;
    }
    if (std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(widget))
    {
        button->SetToggledSilently(state);
        return true;
    }
    TV_LOG_WARNING(0, kUnsupportedSwitch, std::string(widget->GetClassName()).c_str());
    return false;
}

void CDifficultyLevelDialog::OnLoad()
{
    CDialog::OnLoad();
    // Without an active profile the level keeps its earlier value, which is casual for a new
    // dialog.
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        m_SelectedLevel = profile->GetDifficulty();
    // In the editor nothing is connected and no switch is changed.
    if (IsInEditor())
        return;
    ConnectButton(m_OKWidget, "OnOKClick");
    ConnectButton(m_CancelWidget, "OnCancelClick");
    for (int32_t row = 0; row < 3; ++row)
    {
        std::shared_ptr<CWidget> box = WireRow(row, this);
        // A stored level of 3 turns on the switch of row 2; a stored 2 equals no row's level and
        // turns on none. The row is wired first, so the event of this change can already reach the
        // dialog.
        if (box && m_SelectedLevel == kLevels[row])
            ChangeWidgetState(box, true);
    }
}

void CDifficultyLevelDialog::Show()
{
    CDialog::Show();
    // When opened from the options, the level given through SetDifficultyLevel is kept; reading
    // the profile here would overwrite a choice not yet committed.
    if (!m_OpenedFromOptions)
    {
        if (std::shared_ptr<CProfile> profile = ActiveProfile())
            m_SelectedLevel = profile->GetDifficulty();
    }
    // The legacy expert level has no row: the widgets stay as they were.
    if (RowOf(m_SelectedLevel) >= 0)
        SelectLevel(m_SelectedLevel);
}

// Expects one of the three row levels for a visible choice. Any other value is still stored, but
// turns every switch off and hides every label.
void CDifficultyLevelDialog::SelectLevel(int32_t level)
{
    if (IsVisible())
        PlayClickSound();
    m_SelectedLevel = level;
    const int32_t chosen = RowOf(level);
    SetSwitchesSilently(chosen);
    // All labels are hidden before the chosen one is shown, so a label used by several rows still
    // ends up visible.
    for (int32_t row = 0; row < 3; ++row)
    {
        if (std::shared_ptr<CWidget> label = Description(row))
            label->Hide();
    }
    if (std::shared_ptr<CWidget> label = Description(chosen))
        label->Show();
}

void CDifficultyLevelDialog::HideDialog(bool cancel, float seconds)
{
    // The mark lasts for one showing: cleared here, it lets the next opening read the profile
    // again unless the options set it anew.
    m_OpenedFromOptions = false;
    CDialog::HideDialog(cancel, seconds);
}

void CDifficultyLevelDialog::OnExitClick()
{
    CDialog::OnExitClick();
    m_OpenedFromOptions = false;
}

void CDifficultyLevelDialog::SwapButtons()
{
    SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock(), this);
}

// The profile is not touched, so the selection is dropped: the next showing on its own reads the
// stored level again.
void CDifficultyLevelDialog::OnCancelClick()
{
    PlayClickSound();
    m_OpenedFromOptions = false;
    HideDialog(true, kDialogTime);
}

// Has three outcomes before closing with accept. Opened from the options, it writes nothing and
// fires its event only in a game. Opened on its own with no game, it fires the other event and
// stores the level. Opened on its own during a game, it just closes.
void CDifficultyLevelDialog::OnOKClick()
{
    PlayClickSound();
    if (m_OpenedFromOptions)
    {
        // The options dialog commits the level; in a game the content may still want to hear of it.
        if (GameIsRunning(*this))
            FireActions("OnAcceptInGame");
    }
    else if (!GameIsRunning(*this))
    {
        // Fired before the profile is written, so actions that run at once still find the old
        // level there.
        FireActions("OnAcceptBeforeGameStart");
        if (std::shared_ptr<CProfile> profile = ActiveProfile())
        {
            profile->SetDifficulty(m_SelectedLevel);
            TV_LOG_INFO(1, "Difficulty Level changed to: %i", m_SelectedLevel);
        }
        else
        {
            TV_LOG_WARNING(1, "Could not change difficulty level");
        }
    }
    m_OpenedFromOptions = false;
    HideDialog(false, kDialogTime);
}
} // namespace Tovra
