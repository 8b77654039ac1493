/*
 * Runs a board of on/off buttons in which one press changes several of them. Mouse and touch input
 * both end in the button's Press, which flips the button and its listed neighbours, repaints them
 * and then asks the board to check itself. The board gathers its buttons from its descendants in
 * InitializeGame, so IsSolved means something only after that call. Buttons and board hold each
 * other weakly, and a button that is gone drops out of play.
 */
#include "core/Source/Minigames/ToggleLinkedButtons/CToggleLinkedButtonsMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLinkedToggleButton, 0)
TV_RTTI_IMPLEMENT(CToggleLinkedButtonsMinigame, 0)

namespace
{
// Filled by RegisterMembers and compared in OnPropertyChange to tell whether the changed field is
// the toggle.
SFieldHandle s_LinkedButtonToggledField;
} // namespace

// ---- CLinkedToggleButton ---------------------------------------------------------------------------------

bool CLinkedToggleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLinkedToggleButton;
    s_LinkedButtonToggledField.Set(type->AddField(CreateField("", "Toggled", &C::m_Toggled)) |
                                   FieldDescription("Flag, whether the button should be toggled"));
    type->AddField(CreateVectorField("", "Connected buttons", &C::m_ConnectedButtons));
    return true;
}

std::shared_ptr<CToggleLinkedButtonsMinigame> CLinkedToggleButton::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

void CLinkedToggleButton::SetToggled(bool toggled)
{
    m_Toggled = toggled;
    RefreshImage();
}

void CLinkedToggleButton::AddConnectedButton(const std::shared_ptr<CLinkedToggleButton>& button)
{
    // Duplicates are kept: a button listed twice is flipped twice by one press and ends as it was.
    reference_ptr<CLinkedToggleButton> entry;
    entry.Set(button);
    m_ConnectedButtons.push_back(std::move(entry));
}

void CLinkedToggleButton::Flip()
{
    m_Toggled = !m_Toggled;
    RefreshImage();
}

void CLinkedToggleButton::Press()
{
    // The strong pointer keeps the board alive through the flips and the check after them.
    std::shared_ptr<CToggleLinkedButtonsMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning())
        return;
    Flip();
    // One level only: a listed button's own list is not followed. A button listing itself flips back.
    for (const reference_ptr<CLinkedToggleButton>& entry : m_ConnectedButtons)
    {
        if (std::shared_ptr<CLinkedToggleButton> button = entry.lock())
            button->Flip();
    }
    // Checked once, after the last flip. If this button was the only one off and lists one that is
    // on, its own flip makes the board look solved for a moment, yet the press leaves the
    // neighbour off.
    minigame->CheckSolution();
}

void CLinkedToggleButton::RefreshImage()
{
    const IGfxObject2D* up = GetStateImage(STATE_IMAGE_UP).get();
    const IGfxObject2D* down = GetStateImage(STATE_IMAGE_DOWN).get();
    // The same fallback as the plain button's: with no down image the up image stands in.
    const IGfxObject2D* chosen = m_Toggled && down != nullptr && !m_DownIsPlaceholder ? down : up;
    const bool visible = IsVisible();
    // The current visibility is passed on, so flipping a hidden button as someone's neighbour does
    // not show it.
    ShowStateImage(chosen, false, visible);
    if (m_CaptionText)
        m_CaptionText->SetVisible(visible);
}

void CLinkedToggleButton::OnPropertyChange(const CClassField* field)
{
    CButton::OnPropertyChange(field);
    // A property edit writes the field without going through SetToggled, so the picture is redrawn
    // here.
    if (s_LinkedButtonToggledField.Is(field) && m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        RefreshImage();
}

void CLinkedToggleButton::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    CButton::SimpleTouchEnd(gesture);
    if (IsTouchPress(gesture))
        Press();
}

void CLinkedToggleButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CButton::FireMouseButtonDown(button, position);
    if (button == MOUSE_CODE_LEFT)
        Press();
}

// ---- CToggleLinkedButtonsMinigame ------------------------------------------------------------------------

bool CToggleLinkedButtonsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CToggleLinkedButtonsMinigame::InitializeGame()
{
    std::vector<std::shared_ptr<CLinkedToggleButton>> buttons;
    CollectDescendants<CLinkedToggleButton>(this, buttons);
    // Assigning replaces the old list, so a second initialisation adds no duplicates.
    m_Buttons.assign(buttons.begin(), buttons.end());
}

bool CToggleLinkedButtonsMinigame::IsSolved() const
{
    for (const std::weak_ptr<CLinkedToggleButton>& entry : m_Buttons)
    {
        if (std::shared_ptr<CLinkedToggleButton> button = entry.lock(); button && !button->IsToggled())
            return false;
    }
    return true;
}

void CToggleLinkedButtonsMinigame::CheckSolution()
{
    if (IsSolved())
        FinishGame();
}

void CToggleLinkedButtonsMinigame::SkipGame()
{
    for (const std::weak_ptr<CLinkedToggleButton>& entry : m_Buttons)
    {
        if (std::shared_ptr<CLinkedToggleButton> button = entry.lock())
            button->SetToggled(true);
    }
    // SetToggled repaints but does not check the board, so the game is finished explicitly, once,
    // after the loop.
    FinishGame();
}

void CToggleLinkedButtonsMinigame::Destroy()
{
    m_Buttons.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
