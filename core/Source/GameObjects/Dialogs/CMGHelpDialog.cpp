/*
 * Writes into one label either the help of the current minigame, looked up through the HUD at each
 * showing, or a text given by the caller. ShowText runs the ordinary ShowDialog first and then
 * replaces the text which that call wrote.
 */
#include "core/Source/GameObjects/Dialogs/CMGHelpDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
bool CMGHelpDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Context Dynamic Label", &CMGHelpDialog::m_ContextLabel));
    return true;
}

void CMGHelpDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float /*seconds*/)
{
    CInfoDialog::ShowDialog(hierarchy, kDialogTime);
    std::shared_ptr<CDynamicLabel> label = m_ContextLabel.lock();
    if (!label)
        return;
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    std::shared_ptr<CBaseMinigame> minigame = hud ? hud->GetCurrentMinigame() : nullptr;
    // With no HUD or no current minigame the label gets an empty key, so the text of an earlier
    // showing does not stay.
    label->SetTextKey(minigame ? minigame->GetHelpText() : std::string());
}

bool CMGHelpDialog::ShowText(const std::string& text)
{
    std::shared_ptr<CDynamicLabel> label = m_ContextLabel.lock();
    std::shared_ptr<CProject> project = CProject::GetInstance();
    if (!label)
        return false;
    ShowDialog(project ? std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy()) : GetHierarchy(),
               kDialogTime);
    // Has to follow ShowDialog, which puts the minigame's help into the same label and would
    // overwrite this text.
    label->SetTextKey(text);
    return true;
}

bool CMGHelpDialog::GetLabelFontName(std::string& font) const
{
    std::shared_ptr<CDynamicLabel> label = m_ContextLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}
} // namespace Tovra
