#pragma once
// Gears and story: gears turning picture drums. A click on an active gear turns it and every gear connected
// to it (and theirs, and so on), each once; every turning gear rolls its drum on by one of its four
// pictures. A gear button makes its gear inactive (and every other gear active), so the player chooses which
// chain a click drives. The game is won when every drum shows its correct picture.
//
// Gears, buttons and drums are ordinary scene objects; their fields ("Active State", "Start texture number")
// carry the whole state and are saved with the location.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CStoryPartGAS;
class IGfxObject2D;

class CGearGAS : public CPanel
{
    TV_RTTI_CLASS(CGearGAS, CPanel)

public:
    // The cursor context of an active gear under the pointer.
    static constexpr int32_t kCursorContext = 8;

    // Starts one turn of this gear, its drum's roll and the turns of its connected gears; nothing while it
    // is inactive or still turning.
    void Turn();
    bool IsActiveGear() const { return m_ActiveState; }
    // Sets the state and shows the texture that goes with it.
    void SetActiveGear(bool active);
    bool IsTurning() const { return m_RemainingTurn > 0.0f; }
    float GetRemainingTurn() const { return m_RemainingTurn; }
    void SetRotationAngle(float degrees) { m_RotationAngle = degrees; }
    void AddConnectedGear(const std::shared_ptr<CGearGAS>& gear);
    void SetConnectedStoryPart(const std::shared_ptr<CStoryPartGAS>& part);
    void SetTextures(const std::string& active, const std::string& over, const std::string& inactive);
    void SetCursorType(int32_t type) { m_Cursor = type; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void ShowStateTexture();
    // One turn in radians; none for an angle that is not a positive number.
    float TurnRadians() const;

    std::string m_ActiveTexture;
    std::string m_ActiveOverTexture;
    std::string m_InactiveTexture;
    int32_t m_Cursor = 0;
    float m_RotationAngle = 120.0f;
    std::vector<reference_ptr<CGearGAS>> m_ConnectedGears;
    reference_ptr<CStoryPartGAS> m_ConnectedStoryPart;
    bool m_ActiveState = true;

    float m_RemainingTurn = 0.0f;
};

class CGearButtonGAS : public CButton
{
    TV_RTTI_CLASS(CGearButtonGAS, CButton)

public:
    void SetConnectedGear(const std::shared_ptr<CGearGAS>& gear);
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    reference_ptr<CGearGAS> m_ConnectedGear;
};

class CStoryPartGAS : public CWidget
{
    TV_RTTI_CLASS(CStoryPartGAS, CWidget)

public:
    static constexpr int32_t kPictureCount = 4;
    enum EImage : int32_t
    {
        kUpperImage = 0,
        kLowerImage = 1,
    };

    int32_t GetPicture() const { return m_StartTexture; }
    void SetPicture(int32_t picture);
    int32_t GetCorrectPicture() const { return m_CorrectTexture; }
    void SetCorrectPicture(int32_t picture) { m_CorrectTexture = ClampPicture(picture); }
    void SetPictureTexture(int32_t picture, const std::string& texture);
    const std::string& GetPictureTexture(int32_t picture) const;
    bool IsRolling() const { return m_RollRemaining > 0.0f; }
    float GetRollRemaining() const { return m_RollRemaining; }
    // One roll to the next picture; nothing while a roll is under way.
    void StartRoll();
    // At the correct picture at once, no roll left.
    void ShowCorrectPicture();
    void SetImageTexture(EImage which, const std::string& texture);
    const std::shared_ptr<IGfxObject2D>& GetImage(EImage which) const { return m_Images[which]; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    static int32_t ClampPicture(int32_t picture)
    {
        return picture < 0 ? 0 : picture >= kPictureCount ? kPictureCount - 1 : picture;
    }
    void ShowBothImages(int32_t picture);
    // The four fields in picture order, the number clamped.
    const std::string& TextureOf(int32_t picture) const;

    uint32_t m_BlendMode = 0;
    color m_ImageColor = kOpaqueWhite;
    int32_t m_StartTexture = 0;
    int32_t m_CorrectTexture = 0;
    std::string m_Texture0;
    std::string m_Texture1;
    std::string m_Texture2;
    std::string m_Texture3;

    std::shared_ptr<IGfxObject2D> m_Images[2];
    float m_RollRemaining = 0.0f;
};

class CGearsAndStoryMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CGearsAndStoryMinigame, CBaseMinigame)

public:
    bool AllPartsCorrect() const;
    const std::vector<std::weak_ptr<CStoryPartGAS>>& GetStoryParts() const { return m_StoryParts; }

    void Update(float frameTime) override;
    void Destroy() override;
    void InitializeGame() override;
    void SkipGame() override;

private:
    std::vector<std::weak_ptr<CStoryPartGAS>> m_StoryParts;
};
} // namespace Tovra
