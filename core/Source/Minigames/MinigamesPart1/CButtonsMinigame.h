#pragma once
// Two switch boards, won when every button is on. In the grid game ordinary toggle buttons lie anywhere under
// the minigame; it arranges them into rows and columns by their places, and a button the player toggles
// flips its left, right, upper and lower neighbours. In the neighbour-list game each toggle names the toggles
// it flips, so any pattern can be built; a press highlights the toggle and its neighbours, the release flips
// them.
//
// Neither game has a board of its own: the buttons and their states are saved with the location as widgets.
// The grid game keeps the states of its first start ("Reset state") so that a reset restores them; the
// neighbour-list game remembers them only while the location lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CToggleButton.h"

namespace Tovra
{
struct SEventCallInfo;
class CButtons2Minigame;

class CButtonsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CButtonsMinigame, CBaseMinigame)

public:
    using ButtonGrid = std::vector<std::vector<std::shared_ptr<CToggleButton>>>;
    // Places closer than this share a column or a row.
    static constexpr float kGridTolerance = 10.0f;

    // The toggled button flips its orthogonal neighbours; the board finishes when every button is on.
    void ButtonToggled(const SEventCallInfo& info);
    // Rebuilds the grid from the buttons' places now.
    void BuildGrid();
    const ButtonGrid& GetGrid() const { return m_Grid; }
    const std::vector<uint32_t>& GetResetState() const { return m_ResetState; }
    bool AreAllButtonsOn() const;

    void OnLoad() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void ConnectButtons();

    std::vector<uint32_t> m_ResetState;
    ButtonGrid m_Grid;
};

class CButtons2Toggle : public CToggleButton
{
    TV_RTTI_CLASS(CButtons2Toggle, CToggleButton)

public:
    void SetGameParent(const std::shared_ptr<CButtons2Minigame>& game);
    std::shared_ptr<CButtons2Minigame> GetGameParent() const { return m_GameParent.lock(); }
    void AddNeighbour(const std::shared_ptr<CButtons2Toggle>& neighbour);
    void StoreResetState() { m_ResetState = IsToggled(); m_HasResetState = true; }
    // Back to the remembered state; nothing when none was remembered since the location was loaded.
    void RestoreResetState();
    bool HasResetState() const { return m_HasResetState; }
    // "Texture Name" follows the state: the down texture when on, else the up texture.
    void RefreshTextureName();
    const std::string& GetStateTextureName() const { return m_TextureName; }

    void EnterLocation() override;
    void PressIn() override;
    void PressOut() override;
    void RefreshImage() override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;

private:
    // The neighbours flip silently; the game may ask them to run their action lists too.
    void FlipNeighbours();
    void HighlightPressed();
    void EndPressHighlights();

    std::vector<reference_ptr<CButtons2Toggle>> m_Neighbours;
    reference_ptr<CButtons2Minigame> m_GameParent;
    std::string m_TextureName;
    bool m_ResetState = false;
    bool m_HasResetState = false;
};

class CButtons2Minigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CButtons2Minigame, CBaseMinigame)

public:
    // True, and the game finished, when every toggle of this minigame is on.
    bool CheckWin();
    bool CallsEventsOnNeighbours() const { return m_CallEventOnNeighbours; }
    void SetCallEventsOnNeighbours(bool call) { m_CallEventOnNeighbours = call; }
    const std::vector<std::shared_ptr<CButtons2Toggle>>& GetToggles() const { return m_Toggles; }

    void InitializeGame() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

private:
    bool m_CallEventOnNeighbours = false;
    std::vector<std::shared_ptr<CButtons2Toggle>> m_Toggles;
};
} // namespace Tovra
