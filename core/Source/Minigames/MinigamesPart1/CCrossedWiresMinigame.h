#pragma once
// The crossed wires: switches wired to elements (lamps, sockets). A switch turned on adds one connection to
// each element it is wired to, turned off removes one; each change cross-fades the element to the picture of
// its new count. An element with more connections than its maximum overloads: once the fade has ended its
// overload scenario plays, and then the whole board resets. The board is won when every element holds
// exactly its maximum, at the end of the fade that brought it there.
//
// The switches' "Checked" and the elements' "Active Connections" are saved with the location, so a saved
// game resumes a partly wired board. While a fade or an overload scenario runs the switches take no input.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CCrossedWiresMinigame;
class CScenario;

class CCrossedWiresMGElement : public CPanel
{
    TV_RTTI_CLASS(CCrossedWiresMGElement, CPanel)

public:
    static constexpr const char* kOverlayName = "FadeTexture";
    // The longest cross-fade the switches wait for, in seconds.
    static constexpr float kLongestFade = 60.0f;

    void AddConnection();
    // Nothing at 0: a count never goes below no connection.
    void RemoveConnection();
    // The fade overlay, made once under the element (and found again after a reload).
    void Prepare();
    // Called when the overlay's fade has ended: an overload plays its scenario, the board may reset or win.
    void FadeEnd();
    void ShowFirstState();

    uint32_t GetActiveConnections() const { return m_ActiveConnections; }
    void SetActiveConnections(uint32_t count) { m_ActiveConnections = count; }
    uint32_t GetMaxActiveConnections() const { return m_MaxActiveConnections; }
    void SetMaxActiveConnections(uint32_t count) { m_MaxActiveConnections = count; }
    void SetStateTextures(std::vector<std::string> textures) { m_StateTextures = std::move(textures); }
    void SetExceededScenario(const std::shared_ptr<CScenario>& scenario);
    void SetFadeTime(float seconds) { m_FadeTime = seconds; }
    void SetMinigame(const std::shared_ptr<CCrossedWiresMinigame>& game) { m_Minigame = game; }
    const std::shared_ptr<CPanel>& GetOverlay() const { return m_Overlay; }

    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    void ChangeConnections(uint32_t from, uint32_t to);

    std::vector<std::string> m_StateTextures;
    reference_ptr<CScenario> m_ExceededScenario;
    float m_FadeTime = 1.0f;
    uint32_t m_MaxActiveConnections = 0;
    uint32_t m_ActiveConnections = 0;

    std::shared_ptr<CPanel> m_Overlay;
    std::weak_ptr<CCrossedWiresMinigame> m_Minigame;
};

class CCrossedWiresMGButton : public CCheckbox
{
    TV_RTTI_CLASS(CCrossedWiresMGButton, CCheckbox)

public:
    // Adds (checked) or removes (unchecked) one connection on every wired element, then checks the board.
    virtual void ApplyConnections();
    void AddConnectedElement(const std::shared_ptr<CCrossedWiresMGElement>& element);
    bool IsRequiredForSolution() const { return m_RequiredForSolution; }
    void SetRequiredForSolution(bool required) { m_RequiredForSolution = required; }
    void SetMinigame(const std::shared_ptr<CCrossedWiresMinigame>& game) { m_Minigame = game; }
    // Open while the board runs and no fade or overload scenario holds it.
    bool TakesInput() const;

    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    bool m_RequiredForSolution = false;
    std::vector<reference_ptr<CCrossedWiresMGElement>> m_ConnectedElements;
    std::weak_ptr<CCrossedWiresMinigame> m_Minigame;
};

class CCrossedWiresMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCrossedWiresMinigame, CBaseMinigame)

public:
    // Every element at its maximum: solved, and the game finishes once no fade is pending.
    void CheckSolved();
    void ShowSolution();
    void ScenarioFinished();

    void AddPendingFade() { ++m_PendingFades; }
    void EndPendingFade();
    void AddRunningScenario() { ++m_RunningScenarios; }
    void MarkOverloaded() { m_Overloaded = true; }
    uint32_t GetPendingFades() const { return m_PendingFades; }
    uint32_t GetRunningScenarios() const { return m_RunningScenarios; }
    bool IsOverloaded() const { return m_Overloaded; }
    bool IsSolvedNow() const { return m_Solved; }
    const std::vector<std::weak_ptr<CCrossedWiresMGElement>>& GetElements() const { return m_Elements; }

    void OnLoad() override;
    void InitializeGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

private:
    // After the last fade and scenario: an overload resets, a solved board finishes.
    void SettleIfIdle();

    std::vector<std::weak_ptr<CCrossedWiresMGButton>> m_Buttons;
    std::vector<std::weak_ptr<CCrossedWiresMGElement>> m_Elements;
    uint32_t m_PendingFades = 0;
    uint32_t m_RunningScenarios = 0;
    bool m_Overloaded = false;
    bool m_Solved = false;
};
} // namespace Tovra
