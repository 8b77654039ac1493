#include "core/Source/Minigames/MinigamesPart1/CCrossedWiresMinigame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MinigamesPart1/CollectionNames.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCrossedWiresMGElement, 0)
TV_RTTI_IMPLEMENT(CCrossedWiresMGButton, 0)
TV_RTTI_IMPLEMENT(CCrossedWiresMinigame, 0)

namespace
{
constexpr const char* kFadeEndFunction = "FadeEnd";
constexpr const char* kScenarioFinishedFunction = "ScenarioFinished";
SFieldHandle s_WiresStateTexturesField;
} // namespace

// ---- The element ------------------------------------------------------------------------------------------

bool CCrossedWiresMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCrossedWiresMGElement;
    s_WiresStateTexturesField.Set(type->AddField(CreateVectorField("", CollectionNames::kStateTextures, &C::m_StateTextures)) |
                                  FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    type->AddField(CreateField("", CollectionNames::kMaxExceededScenario, &C::m_ExceededScenario));
    type->AddField(CreateField("", CollectionNames::kFadeTime, &C::m_FadeTime));
    type->AddField(CreateField("", CollectionNames::kMaxActiveConnections, &C::m_MaxActiveConnections));
    type->AddField(CreateField("", CollectionNames::kActiveConnections, &C::m_ActiveConnections));
    type->AddFunction(CreateFunction(kFadeEndFunction, &C::FadeEnd));
    return true;
}

void CCrossedWiresMGElement::SetExceededScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_ExceededScenario = reference_ptr<CScenario>(scenario);
}

void CCrossedWiresMGElement::AddConnection()
{
    // A damaged saved count at the top of its range stays there rather than wrapping round to none.
    if (m_ActiveConnections == std::numeric_limits<uint32_t>::max())
        return;
    ChangeConnections(m_ActiveConnections, m_ActiveConnections + 1);
}

void CCrossedWiresMGElement::RemoveConnection()
{
    // Below no connection there is no count: wrapping round would make the element hopelessly overloaded.
    if (m_ActiveConnections == 0)
        return;
    ChangeConnections(m_ActiveConnections, m_ActiveConnections - 1);
}

void CCrossedWiresMGElement::ChangeConnections(uint32_t from, uint32_t to)
{
    m_ActiveConnections = to;
    // A count with no picture of its own changes silently.
    if (to >= m_StateTextures.size() || m_StateTextures[to].empty())
        return;
    // Only a fade that will end counts: without an overlay nothing would ever close it, and the switches
    // would stay shut for good.
    if (!m_Overlay)
    {
        SetTexture(m_StateTextures[to]);
        return;
    }
    // After counts rose silently past the last picture the old count may have none: the overlay then
    // fades out what the element shows.
    const std::string& old = from < m_StateTextures.size() ? m_StateTextures[from] : GetTextureName();
    m_Overlay->SetTexture(old);
    m_Overlay->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    m_Overlay->SetVisible(true);
    if (std::shared_ptr<CCrossedWiresMinigame> game = m_Minigame.lock())
        game->AddPendingFade();
    // The switches wait for the fade: one of no number or of hours would hold them shut for good.
    const float seconds = std::isfinite(m_FadeTime) ? std::clamp(m_FadeTime, 0.0f, kLongestFade) : 0.0f;
    m_Overlay->FadeOut(seconds);
    SetTexture(m_StateTextures[to]);
    SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    FadeIn(seconds);
}

void CCrossedWiresMGElement::Prepare()
{
    if (m_Overlay || m_pHierarchy == nullptr || m_pHierarchy->IsDataOnly())
        return;
    // The overlay is a child and is saved with the location: a reloaded element takes its own again.
    std::shared_ptr<CPanel> overlay = DynamicCast<CPanel>(FindChild(kOverlayName));
    if (!overlay)
        overlay = DynamicCast<CPanel>(CreateChildByClassName("CPanel", kOverlayName));
    if (!overlay)
        return;
    m_Overlay = overlay;
    m_Overlay->SetBlendMode(1);
    m_Overlay->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    m_Overlay->SetWidth(GetWidth());
    m_Overlay->SetHeight(GetHeight());
    m_Overlay->SetVisible(true);
    m_Overlay->SetPosition(vec2{0.0f, 0.0f});
    m_Overlay->SetNoInput(true);
    m_Overlay->ConnectUniqueTriggerTo("OnFadeOutFinished", this, kFadeEndFunction);
}

void CCrossedWiresMGElement::FadeEnd()
{
    std::shared_ptr<CCrossedWiresMinigame> game = m_Minigame.lock();
    if (m_ActiveConnections > m_MaxActiveConnections)
    {
        if (game)
            game->MarkOverloaded();
        if (std::shared_ptr<CScenario> scenario = m_ExceededScenario.lock())
        {
            if (game)
            {
                game->AddRunningScenario();
                scenario->ConnectUniqueTriggerTo("OnEnd", game.get(), kScenarioFinishedFunction);
            }
            scenario->Play();
        }
    }
    if (game)
        game->EndPendingFade();
}

void CCrossedWiresMGElement::ShowFirstState()
{
    if (!m_StateTextures.empty() && !m_StateTextures.front().empty())
        SetTexture(m_StateTextures.front());
}

void CCrossedWiresMGElement::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (!s_WiresStateTexturesField.Is(field))
        return;
    SetTexture(!m_StateTextures.empty() ? m_StateTextures.front() : std::string());
}

void CCrossedWiresMGElement::Destroy()
{
    m_Overlay.reset();
    CPanel::Destroy();
}

// ---- The switch -------------------------------------------------------------------------------------------

bool CCrossedWiresMGButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCrossedWiresMGButton;
    type->AddField(CreateField("", "Required for solution", &C::m_RequiredForSolution)) |
        FieldDescription("Used by Auto Solve. Set to to true if this button should be pressed in solution");
    type->AddField(CreateVectorField("", "ConnectedElements", &C::m_ConnectedElements));
    return true;
}

void CCrossedWiresMGButton::AddConnectedElement(const std::shared_ptr<CCrossedWiresMGElement>& element)
{
    m_ConnectedElements.emplace_back(element);
}

bool CCrossedWiresMGButton::TakesInput() const
{
    const std::shared_ptr<CCrossedWiresMinigame> game = m_Minigame.lock();
    return game && game->IsActive() && game->GetPendingFades() == 0 && game->GetRunningScenarios() == 0;
}

void CCrossedWiresMGButton::ApplyConnections()
{
    for (const reference_ptr<CCrossedWiresMGElement>& reference : m_ConnectedElements)
    {
        const std::shared_ptr<CCrossedWiresMGElement> element = reference.lock();
        if (!element)
            continue;
        if (IsChecked())
            element->AddConnection();
        else
            element->RemoveConnection();
    }
    if (std::shared_ptr<CCrossedWiresMinigame> game = m_Minigame.lock())
        game->CheckSolved();
}

void CCrossedWiresMGButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    if (TakesInput() && button == MOUSE_CODE_LEFT)
        CCheckbox::FireMouseButtonDown(button, position);
}

void CCrossedWiresMGButton::FireClickEvents(int32_t kind, const vec2& position)
{
    if (!TakesInput())
        return;
    const bool before = IsChecked();
    CCheckbox::FireClickEvents(kind, position);
    // A click that did not switch (another button, a group's checked box) changes no wiring: applied again,
    // the switch's state would add its connections twice.
    if (IsChecked() != before)
        ApplyConnections();
}

void CCrossedWiresMGButton::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (!TakesInput())
        return;
    gestures.insert(GESTURE_PRESS);
    gestures.insert(GESTURE_TAP);
}

// ---- The board --------------------------------------------------------------------------------------------

bool CCrossedWiresMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction(kScenarioFinishedFunction, &CCrossedWiresMinigame::ScenarioFinished));
    return true;
}

void CCrossedWiresMinigame::OnLoad()
{
    InitializeGame();
}

void CCrossedWiresMinigame::InitializeGame()
{
    // Run by the load and again by the first launch: the lists are built anew, not appended to.
    m_Buttons.clear();
    m_Elements.clear();
    const std::shared_ptr<CCrossedWiresMinigame> self = GetSelfAs<CCrossedWiresMinigame>();
    std::vector<std::shared_ptr<CCrossedWiresMGButton>> buttons;
    CollectDescendants<CCrossedWiresMGButton>(this, buttons);
    for (const std::shared_ptr<CCrossedWiresMGButton>& button : buttons)
    {
        button->SetMinigame(self);
        m_Buttons.push_back(button);
    }
    std::vector<std::shared_ptr<CCrossedWiresMGElement>> elements;
    CollectDescendants<CCrossedWiresMGElement>(this, elements);
    for (const std::shared_ptr<CCrossedWiresMGElement>& element : elements)
    {
        element->SetMinigame(self);
        element->Prepare();
        m_Elements.push_back(element);
    }
}

void CCrossedWiresMinigame::CheckSolved()
{
    m_Solved = false;
    for (const std::weak_ptr<CCrossedWiresMGElement>& weak : m_Elements)
    {
        const std::shared_ptr<CCrossedWiresMGElement> element = weak.lock();
        if (element && element->GetActiveConnections() != element->GetMaxActiveConnections())
            return;
    }
    m_Solved = true;
    // The last switch may start no fade at all (no picture for the count): nothing would end one later.
    SettleIfIdle();
}

void CCrossedWiresMinigame::EndPendingFade()
{
    if (m_PendingFades > 0)
        --m_PendingFades;
    SettleIfIdle();
}

void CCrossedWiresMinigame::SettleIfIdle()
{
    if (m_PendingFades == 0 && m_RunningScenarios == 0 && m_Overloaded)
        ResetGame();
    if (m_PendingFades == 0 && m_Solved)
        FinishGame();
}

void CCrossedWiresMinigame::ScenarioFinished()
{
    if (m_RunningScenarios > 0)
        --m_RunningScenarios;
    if (m_PendingFades == 0 && m_RunningScenarios == 0)
        ResetGame();
}

void CCrossedWiresMinigame::ShowSolution()
{
    for (const std::weak_ptr<CCrossedWiresMGElement>& weak : m_Elements)
        if (const std::shared_ptr<CCrossedWiresMGElement> element = weak.lock())
        {
            const uint32_t most = element->GetMaxActiveConnections();
            // One below the maximum and one added, so the last step cross-fades to the solved picture; a
            // maximum of 0 is shown as it is.
            if (most == 0)
            {
                element->SetActiveConnections(0);
                element->ShowFirstState();
                continue;
            }
            element->SetActiveConnections(most - 1);
            element->AddConnection();
        }
    for (const std::weak_ptr<CCrossedWiresMGButton>& weak : m_Buttons)
        if (const std::shared_ptr<CCrossedWiresMGButton> button = weak.lock())
            button->SetCheckedState(button->IsRequiredForSolution());
}

void CCrossedWiresMinigame::ResetGame()
{
    for (const std::weak_ptr<CCrossedWiresMGButton>& weak : m_Buttons)
        if (const std::shared_ptr<CCrossedWiresMGButton> button = weak.lock())
            button->SetCheckedState(false);
    for (const std::weak_ptr<CCrossedWiresMGElement>& weak : m_Elements)
        if (const std::shared_ptr<CCrossedWiresMGElement> element = weak.lock())
        {
            element->ShowFirstState();
            element->SetActiveConnections(0);
        }
    m_Overloaded = false;
}

void CCrossedWiresMinigame::SkipGame()
{
    FinishGame();
    ShowSolution();
    FinishGame();
}

void CCrossedWiresMinigame::Destroy()
{
    m_Buttons.clear();
    m_Elements.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
