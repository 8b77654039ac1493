#pragma once
// Two-state buttons, each flipping itself and the buttons it lists when pressed; the board is solved when
// every button is on. A link is one-way and does not propagate past the buttons a press lists.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CToggleLinkedButtonsMinigame;

class CLinkedToggleButton : public CButton
{
    TV_RTTI_CLASS(CLinkedToggleButton, CButton)

public:
    // The player's press: this button and the ones it lists flip, then the board checks itself. Does
    // nothing unless the owning minigame runs.
    void Press();
    std::shared_ptr<CToggleLinkedButtonsMinigame> GetMinigame();

    bool IsToggled() const { return m_Toggled; }
    void SetToggled(bool toggled);
    void AddConnectedButton(const std::shared_ptr<CLinkedToggleButton>& button);

    // The toggled look: the down texture while on, the up texture while off, whatever the hover or press.
    void RefreshImage() override;
    void OnPropertyChange(const CClassField* field) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;

private:
    void Flip();

    bool m_Toggled = false;
    std::vector<reference_ptr<CLinkedToggleButton>> m_ConnectedButtons;
    std::weak_ptr<CToggleLinkedButtonsMinigame> m_Minigame;
};

class CToggleLinkedButtonsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CToggleLinkedButtonsMinigame, CBaseMinigame)

public:
    // Finishes the game when every button still alive is on (also when there is none).
    void CheckSolution();
    bool IsSolved() const;
    const std::vector<std::weak_ptr<CLinkedToggleButton>>& GetButtons() const { return m_Buttons; }

    void InitializeGame() override;
    void SkipGame() override;
    void Destroy() override;

private:
    std::vector<std::weak_ptr<CLinkedToggleButton>> m_Buttons;
};
} // namespace Tovra
