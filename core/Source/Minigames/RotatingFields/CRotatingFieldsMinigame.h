#pragma once
// A board of picture fields. Each field shows one picture of its own list and, started through its
// reflected "StartRotation", rolls over to the next one (wrapping round) in a vertical roll of about a second,
// holding one lock button pressed and closed to input meanwhile. Content's "CheckSolution" finishes the
// board when every field rests on its correct picture, and fires "OnWrongSolution" otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CRotatingFieldsMinigame;
class IGfxObject2D;

// A button a rolling field holds pressed: it shows its down texture and takes no input.
class CLockButton : public CButton
{
    TV_RTTI_CLASS(CLockButton, CButton)

public:
    void Lock();
    void Unlock();

    void FireClickEvents(int32_t kind, const vec2& position) override;
};

class CRotatingField : public CWidget
{
    TV_RTTI_CLASS(CRotatingField, CWidget)

public:
    // Starts a roll to the next picture while the board runs; a running roll, or one that has no pictures
    // to go between, is not started.
    void StartRotation();
    // At rest on the correct picture.
    void Solve();
    // Puts the texture on the image, creating the image on first use; the empty name drops it.
    void ApplyTexture(std::shared_ptr<IGfxObject2D>& image, const std::string& name);
    std::shared_ptr<CRotatingFieldsMinigame> GetMinigame();

    void SetTextures(std::vector<std::string> textures) { m_Textures = std::move(textures); }
    void SetTextureNumbers(uint32_t current, uint32_t correct)
    {
        m_StartTexture = current;
        m_CorrectTexture = correct;
    }
    void SetButtonToLock(const std::shared_ptr<CLockButton>& button);

    // Whether a roll from the current picture to the next has both pictures to show.
    bool CanRoll() const;
    bool IsRolling() const { return m_Progress > 0.0f; }
    bool ShowsCorrectPicture() const { return !IsRolling() && m_StartTexture == m_CorrectTexture; }
    float GetProgress() const { return m_Progress; }
    uint32_t GetTextureNumber() const { return m_StartTexture; }
    uint32_t GetCorrectTextureNumber() const { return m_CorrectTexture; }
    const std::vector<std::string>& GetTextures() const { return m_Textures; }
    const std::shared_ptr<IGfxObject2D>& GetCurrentImage() const { return m_CurrentImage; }
    const std::shared_ptr<IGfxObject2D>& GetNextImage() const { return m_NextImage; }

    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void ShowCurrentPicture();

    uint32_t m_BlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_StartTexture = 0;
    uint32_t m_CorrectTexture = 0;
    reference_ptr<CLockButton> m_ButtonToLock;
    std::vector<std::string> m_Textures;

    std::shared_ptr<IGfxObject2D> m_CurrentImage;
    std::shared_ptr<IGfxObject2D> m_NextImage;
    float m_Progress = 0.0f;
    std::weak_ptr<CRotatingFieldsMinigame> m_Minigame;
};

class CRotatingFieldsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CRotatingFieldsMinigame, CBaseMinigame)

public:
    // The roll speed a multiplier gives: not finite counts as 1, not positive as 0.01.
    static float RollSpeed(float multiplier);

    void CheckSolution();
    void DisableAllButtons();
    void EnableAllButtons();
    bool IsSolved() const;

    void SetCheckButton(const std::shared_ptr<CWidget>& button);
    void SetSpeedMultiplier(float multiplier) { m_SpeedMultiplier = multiplier; }
    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }
    bool IsLoadedFromSave() const { return m_LoadedFromSave; }
    const std::vector<std::weak_ptr<CRotatingField>>& GetFields() const { return m_Fields; }
    const std::vector<std::weak_ptr<CLockButton>>& GetLockButtons() const { return m_LockButtons; }

    void InitializeGame() override;
    void SkipGame() override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void SetButtonsInput(bool enabled);
    void SanitizeSpeed();

    reference_ptr<CWidget> m_CheckButton;
    float m_SpeedMultiplier = 1.0f;
    bool m_LoadedFromSave = false;
    std::vector<std::weak_ptr<CRotatingField>> m_Fields;
    std::vector<std::weak_ptr<CLockButton>> m_LockButtons;
};
} // namespace Tovra
