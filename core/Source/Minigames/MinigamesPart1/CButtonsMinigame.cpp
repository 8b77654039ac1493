/*
 * Runs two boards of toggle buttons, each won once every button is on. In CButtonsMinigame a
 * toggled button fires a trigger into ButtonToggled, which finds the sender in m_Grid, flips the
 * cells around it and tests the board. In the second game the toggles do the work: each flips its
 * own m_Neighbours, then asks the game behind m_GameParent to check for a win. The grid has to be
 * built before it is wired, and InitializeGame has to collect the toggles before StartGame opens
 * them for input.
 */
#include "core/Source/Minigames/MinigamesPart1/CButtonsMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/MinigameGrid.h"
#include "core/Source/Minigames/MinigamesPart1/CollectionNames.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidgetEffects.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CButtonsMinigame, 0)
TV_RTTI_IMPLEMENT(CButtons2Toggle, 0)
TV_RTTI_IMPLEMENT(CButtons2Minigame, 0)

namespace
{
constexpr const char* kButtonToggledFunction = "ButtonToggled";
constexpr const char* kToggledTrigger = "OnButtonToggled";

// The glow of a pressed toggle's neighbours, and the stronger, wobbling one of the toggle itself.
constexpr SHighlighterSettings kNeighbourGlow{0.5f, false, true, 0.75f, 0.66f, 0.008f, 0.01f};
constexpr SHighlighterSettings kPressedGlow{0.9f, false, false, 0.75f, 0.66f, 0.008f, 0.01f};
} // namespace

// ---- The grid game ----------------------------------------------------------------------------------------

bool CButtonsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CButtonsMinigame;
    type->AddField(CreateVectorField("", "Reset state", &C::m_ResetState));
    type->AddFunction(CreateFunction(kButtonToggledFunction, &C::ButtonToggled));
    return true;
}

void CButtonsMinigame::BuildGrid()
{
    BuildObjectGrid(*this, "CToggleButton", kGridTolerance, m_Grid);
}

void CButtonsMinigame::ConnectButtons()
{
    for (const auto& row : m_Grid)
        for (const std::shared_ptr<CToggleButton>& button : row)
            if (button)
                button->ConnectUniqueTriggerTo(kToggledTrigger, this, kButtonToggledFunction);
}

void CButtonsMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // A game saved while running has its grid and its wiring again; one not running gets them at its start.
    if (IsActive())
    {
        BuildGrid();
        ConnectButtons();
    }
}

void CButtonsMinigame::StartGame()
{
    BuildGrid();
    ConnectButtons();
    // Appended at every start and never trimmed: the first entries stay those of the first start. The
    // buttons take clicks while the board runs, as its finish takes them away again.
    for (const auto& row : m_Grid)
        for (const std::shared_ptr<CToggleButton>& button : row)
            if (button)
            {
                // Entries go in row by row with empty places skipped, and ResetGame counts the
                // same way, so the two walks must change together. A row of on, gap, off adds 1
                // and 0.
                m_ResetState.push_back(button->IsToggled() ? 1u : 0u);
                button->SetNoInput(false);
            }
}

// Empty places are ignored, so a grid without buttons gives true. ButtonToggled asks only after
// matching a sender, when at least one button exists.
bool CButtonsMinigame::AreAllButtonsOn() const
{
    for (const auto& row : m_Grid)
        for (const std::shared_ptr<CToggleButton>& button : row)
            if (button && !button->IsToggled())
                return false;
    return true;
}

// The sender has already changed, so only its neighbours are flipped here. On a full 3 by 3 board
// the middle button flips four others, while the corner at row 0, column 0 flips just two.
void CButtonsMinigame::ButtonToggled(const SEventCallInfo& info)
{
    if (!info.m_Sender)
        return;
    const NILO_GUID& sender = info.m_Sender->GetGuid();
    for (size_t row = 0; row < m_Grid.size(); ++row)
    {
        const auto& cells = m_Grid[row];
        for (size_t column = 0; column < cells.size(); ++column)
        {
            if (!cells[column] || cells[column]->GetGuid() != sender)
                continue;
            auto flip = [](const std::shared_ptr<CToggleButton>& button)
            {
                if (button)
                    button->ToggleSilently();
            };
            // The indices are unsigned, so the edge is tested before subtracting; column - 1 at
            // column 0 would wrap to a huge index.
            if (column > 0)
                flip(cells[column - 1]);
            if (column + 1 < cells.size())
                flip(cells[column + 1]);
            // The rows above and below are indexed with this row's column, which relies on all
            // rows being equally long, with gaps kept as null entries.
            if (row > 0)
                flip(m_Grid[row - 1][column]);
            if (row + 1 < m_Grid.size())
                flip(m_Grid[row + 1][column]);
            if (AreAllButtonsOn())
                FinishGame();
            return;
        }
    }
}

void CButtonsMinigame::ResetGame()
{
    size_t index = 0;
    for (const auto& row : m_Grid)
        for (const std::shared_ptr<CToggleButton>& button : row)
        {
            if (!button)
                continue;
            if (index < m_ResetState.size())
                button->SetToggledSilently(m_ResetState[index] != 0);
            ++index;
        }
}

void CButtonsMinigame::SkipGame()
{
    for (const auto& row : m_Grid)
        for (const std::shared_ptr<CToggleButton>& button : row)
            if (button)
                button->PressInSilently();
    FinishGame();
}

// A win and a skip both end here, so closing the buttons in this one place covers both.
void CButtonsMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    for (const auto& row : m_Grid)
        for (const std::shared_ptr<CToggleButton>& button : row)
            if (button)
                button->SetNoInput(true);
}

// ---- The neighbour-list toggle ----------------------------------------------------------------------------

bool CButtons2Toggle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CButtons2Toggle;
    type->AddField(CreateVectorField("", CollectionNames::kButtonNeighbours, &C::m_Neighbours));
    type->AddField(CreateField("", "Game Parent", &C::m_GameParent));
    type->AddField(CreateField("", "Texture Name", &C::m_TextureName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    return true;
}

void CButtons2Toggle::SetGameParent(const std::shared_ptr<CButtons2Minigame>& game)
{
    m_GameParent = reference_ptr<CButtons2Minigame>(game);
}

void CButtons2Toggle::AddNeighbour(const std::shared_ptr<CButtons2Toggle>& neighbour)
{
    // The link is one-way: adding B to A makes A flip B, but B flips A only if A is added to B
    // too. Duplicates are not filtered, and a toggle listed twice is flipped twice, ending where
    // it began.
    m_Neighbours.emplace_back(neighbour);
}

void CButtons2Toggle::RestoreResetState()
{
    // The remembered states are not saved: after a reload there are none, and a reset leaves the board as
    // the player has it instead of switching every toggle off.
    if (m_HasResetState)
        SetToggledSilently(m_ResetState);
}

void CButtons2Toggle::RefreshTextureName()
{
    m_TextureName = IsToggled() ? m_DownTexture : m_UpTexture;
}

void CButtons2Toggle::EnterLocation()
{
    CToggleButton::EnterLocation();
    // What an on-toggle controls shows again when its location is entered.
    if (IsToggled())
        FireActions("OnPressedIn");
}

// Without a game the neighbours still flip, but their action lists do not run and no win is
// checked.
void CButtons2Toggle::FlipNeighbours()
{
    const std::shared_ptr<CButtons2Minigame> game = m_GameParent.lock();
    const bool callEvents = game && game->CallsEventsOnNeighbours();
    for (const reference_ptr<CButtons2Toggle>& reference : m_Neighbours)
    {
        const std::shared_ptr<CButtons2Toggle> neighbour = reference.lock();
        if (!neighbour)
            continue;
        neighbour->ToggleSilently();
        // Fired after the flip, so the list matches the new state: a neighbour that was off runs
        // OnPressedIn.
        if (callEvents)
            neighbour->FireActions(neighbour->IsToggled() ? "OnPressedIn" : "OnPressedOut");
    }
    // Checked once, after the whole list has flipped. Say the pressed toggle is now on and its
    // neighbours are B, off, and C, on: after B alone the board would be all on, yet C is still to
    // go off.
    if (game)
        game->CheckWin();
}

void CButtons2Toggle::PressIn()
{
    // The base call goes first so that this toggle's own change is in place when FlipNeighbours
    // reaches CheckWin. The neighbours get ToggleSilently instead of PressIn, so a flip does not
    // spread on to their neighbours in turn.
    CToggleButton::PressIn();
    FlipNeighbours();
}

void CButtons2Toggle::PressOut()
{
    CToggleButton::PressOut();
    FlipNeighbours();
}

void CButtons2Toggle::RefreshImage()
{
    // Unlike a plain toggle button, a held press on an untoggled toggle does not show it down.
    const IGfxObject2D* chosen = m_Images[STATE_IMAGE_UP].get();
    if (IsToggled())
        chosen = m_Images[STATE_IMAGE_DOWN].get();
    else if (m_Hovered)
        chosen = m_Images[STATE_IMAGE_OVER].get();
    ShowStateImage(chosen, false);
    if (m_CaptionText)
        m_CaptionText->SetVisible(IsVisible());
}

void CButtons2Toggle::HighlightPressed()
{
    for (const reference_ptr<CButtons2Toggle>& reference : m_Neighbours)
        if (const std::shared_ptr<CButtons2Toggle> neighbour = reference.lock())
        {
            // FlipNeighbours leaves m_TextureName alone, so the name can lag behind the state; it
            // is brought up to date before the glow starts.
            neighbour->RefreshTextureName();
            neighbour->StartHighlight(kNeighbourGlow);
        }
    RefreshTextureName();
    StartHighlight(kPressedGlow);
}

void CButtons2Toggle::EndPressHighlights()
{
    for (const reference_ptr<CButtons2Toggle>& reference : m_Neighbours)
        if (const std::shared_ptr<CButtons2Toggle> neighbour = reference.lock())
            neighbour->EndHighlighter(false);
    EndHighlighter(false);
}

void CButtons2Toggle::SimpleTouchStart(SGestureEventInfo& gesture)
{
    CToggleButton::SimpleTouchStart(gesture);
    if (IsTouchPress(gesture))
        HighlightPressed();
}

void CButtons2Toggle::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    // The glows end before the base class handles the release, since that can press the toggle and
    // flip the neighbours.
    if (gesture.type == GESTURE_PRESS)
        EndPressHighlights();
    CToggleButton::SimpleTouchEnd(gesture);
}

void CButtons2Toggle::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    CToggleButton::SimpleTouchCancel(gesture);
    if (IsTouchPress(gesture))
        EndPressHighlights();
}

// ---- The neighbour-list game ------------------------------------------------------------------------------

bool CButtons2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CButtons2Minigame;
    type->AddField(CreateField("", "Call event on neighbouring buttons", &C::m_CallEventOnNeighbours));
    return true;
}

void CButtons2Minigame::InitializeGame()
{
    m_Toggles.clear();
    CollectDescendants<CButtons2Toggle>(this, m_Toggles);
    const std::shared_ptr<CButtons2Minigame> self = GetSelfAs<CButtons2Minigame>();
    for (const std::shared_ptr<CButtons2Toggle>& toggle : m_Toggles)
    {
        toggle->SetGameParent(self);
        toggle->RefreshTextureName();
        // Only the first initialization records the states; a later one would take a half-played
        // board as the state to return to.
        if (IsFirstTimeInitialized())
            toggle->StoreResetState();
    }
}

void CButtons2Minigame::StartGame()
{
    for (const std::shared_ptr<CButtons2Toggle>& toggle : m_Toggles)
        toggle->SetNoInput(false);
}

void CButtons2Minigame::ResetGame()
{
    for (const std::shared_ptr<CButtons2Toggle>& toggle : m_Toggles)
        toggle->RestoreResetState();
}

void CButtons2Minigame::SkipGame()
{
    // PressIn would flip each toggle's neighbours and switch off ones already pressed, so the
    // silent form is used.
    for (const std::shared_ptr<CButtons2Toggle>& toggle : m_Toggles)
        toggle->PressInSilently();
    FinishGame();
}

void CButtons2Minigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    for (const std::shared_ptr<CButtons2Toggle>& toggle : m_Toggles)
        toggle->SetNoInput(true);
}

// An empty m_Toggles passes the loop and finishes the game, so the list must be filled before a
// toggle can be pressed.
bool CButtons2Minigame::CheckWin()
{
    for (const std::shared_ptr<CButtons2Toggle>& toggle : m_Toggles)
        if (!toggle->IsToggled())
            return false;
    FinishGame();
    return true;
}

void CButtons2Minigame::Destroy()
{
    m_Toggles.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
