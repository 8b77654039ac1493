// The HUD's minigame mode as the minigame core uses it: the mode switch, the minigame served with its skip
// time and the progress made before, the skip button and the help texts.

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/cHudModeManager.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
const char* const kMinigamesGroup = "Minigames configuration";
} // namespace

void CHUD::RegisterMinigameMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField(kMinigamesGroup, "MG Skip button", &CHUD::m_SkipButton));
    type->AddField(CreateField(kMinigamesGroup, "Help Label", &CHUD::m_HelpLabel));
    type->AddFunction(CreateFunctionDef("EnableSkipMinigameButton", &CHUD::EnableSkipMinigameButton));
}

namespace
{
class cMinigameHudModeManager final : public cHudModeManager
{
public:
    cMinigameHudModeManager() : cHudModeManager(CHUD::kMinigameMode) {}
    void OnEnterMode(CHUD& hud, bool /*flag*/) override { hud.OnMinigameModeEntered(); }
    void OnLeaveMode(CHUD& hud, bool /*flag*/) override { hud.OnMinigameModeLeft(); }
};
} // namespace

std::unique_ptr<cHudModeManager> CHUD::MakeMinigameModeManager()
{
    return std::make_unique<cMinigameHudModeManager>();
}

void CHUD::OnMinigameModeEntered()
{
    // The button waits for the progress, which starts where the minigame left it.
    DisableSkipMinigameButton();
    m_SkipProgressTime = 0.0f;
    AdvanceSkipProgress(m_RestoredSkipTime > 0.0f ? std::min(m_RestoredSkipTime, m_SkipTime - 0.5f) : 0.0f);
}

void CHUD::OnMinigameModeLeft()
{
    m_CurrentMinigame.reset();
    DisableSkipMinigameButton();
}

void CHUD::EnterMinigameMode(float skipTime, const std::shared_ptr<CBaseMinigame>& minigame, float restoredTime)
{
    m_CurrentMinigame = minigame;
    m_SkipTime = skipTime;
    m_RestoredSkipTime = restoredTime;
    SetHUDMode(kMinigameMode, false);
}

void CHUD::AdvanceSkipProgress(float seconds)
{
    if (GetHUDMode() != kMinigameMode || !(seconds > 0.0f))
        return;
    m_SkipProgressTime = std::min(m_SkipProgressTime + seconds, m_SkipTime);
    if (m_SkipProgressTime >= m_SkipTime)
        EnableSkipMinigameButton();
}

void CHUD::DisableSkipMinigameButton()
{
    if (std::shared_ptr<CWidget> button = m_SkipButton.lock())
        button->SetNoInput(true);
}

void CHUD::EnableSkipMinigameButton()
{
    if (std::shared_ptr<CWidget> button = m_SkipButton.lock())
        button->SetNoInput(false);
}

bool CHUD::GetMgHelpFont(std::string& font) const
{
    std::shared_ptr<CBaseLabel> label = m_HelpLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

bool CHUD::GetMGHelpDialogFontName(std::string& /*font*/) const
{
    // No help dialog is referenced by this HUD yet.
    return false;
}
} // namespace Tovra
