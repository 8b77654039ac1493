#pragma once
// Icons on fixed places (stop points); a rotate button moves the icons of its four places one step along
// their ring, each flying to the next place in a second. An icon shows its good picture on the place whose
// correct icon it is, its bad one elsewhere and in flight. Solved when every place holds its correct icon.
// Pieces are found anywhere in the minigame's hierarchy.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CRotatingIconsMinigame;

class CRotatingIcon : public CPanel
{
    TV_RTTI_CLASS(CRotatingIcon, CPanel)

public:
    // The place's judgement of the icon; the picture follows once the icon stands still.
    void SetCorrect(bool correct)
    {
        m_Correct = correct;
        m_RefreshPending = true;
    }
    bool IsCorrect() const { return m_Correct; }
    void SetTextures(const std::string& good, const std::string& bad)
    {
        m_GoodTexture = good;
        m_BadTexture = bad;
    }

    void Update(float frameTime) override;
    void OnPropertyChange(const CClassField* field) override;

private:
    std::string m_GoodTexture;
    std::string m_BadTexture;
    bool m_Correct = false;
    bool m_RefreshPending = false;
};

class CRotationStopPoint : public CPathpoint
{
    TV_RTTI_CLASS(CRotationStopPoint, CPathpoint)

public:
    static constexpr float kFlightSeconds = 1.0f;

    // The icon flies here and stands here from now on; an empty icon changes nothing.
    void PlaceIcon(const std::shared_ptr<CRotatingIcon>& icon);
    // Both references naming the same object, or both empty.
    bool HoldsCorrectIcon() const;
    void PlaceCorrectIcon();
    void PlaceStartIcon();
    std::shared_ptr<CRotatingIcon> GetIcon() const { return m_RotatingIcon.lock(); }
    std::shared_ptr<CRotatingIcon> GetStartIcon() const { return m_StartIcon.lock(); }
    void RecordStartIcon() { m_StartIcon = m_RotatingIcon; }
    void SetIcons(const std::shared_ptr<CRotatingIcon>& current, const std::shared_ptr<CRotatingIcon>& correct)
    {
        m_RotatingIcon = reference_ptr<CRotatingIcon>(current);
        m_CorrectIcon = reference_ptr<CRotatingIcon>(correct);
    }

    // Puts the icon standing here on this place at once: a loaded scene or game shows no icon between places.
    void OnLoad() override;

private:
    // The icon put here at once, judged by this place.
    void PutIcon(const reference_ptr<CRotatingIcon>& which, bool correct);

    reference_ptr<CRotatingIcon> m_RotatingIcon;
    reference_ptr<CRotatingIcon> m_CorrectIcon;
    reference_ptr<CRotatingIcon> m_StartIcon;
};

class CRotateButton : public CButton
{
    TV_RTTI_CLASS(CRotateButton, CButton)

public:
    static constexpr size_t kStopPoints = 4;

    void SetOwner(const std::shared_ptr<CRotatingIconsMinigame>& owner) { m_Owner = owner; }
    void SetStopPoint(size_t index, const std::shared_ptr<CRotationStopPoint>& point)
    {
        *StopPoints()[index] = reference_ptr<CRotationStopPoint>(point);
    }

    // A left click moves the icons of the four places one place on; nothing while any icon flies, for a
    // touch (its press clicked already) or when a place is missing. The button fires no click events.
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    std::array<reference_ptr<CRotationStopPoint>*, kStopPoints> StopPoints()
    {
        return {&m_StopPoint0, &m_StopPoint1, &m_StopPoint2, &m_StopPoint3};
    }

    reference_ptr<CRotationStopPoint> m_StopPoint0;
    reference_ptr<CRotationStopPoint> m_StopPoint1;
    reference_ptr<CRotationStopPoint> m_StopPoint2;
    reference_ptr<CRotationStopPoint> m_StopPoint3;
    std::weak_ptr<CRotatingIconsMinigame> m_Owner;
};

class CRotatingIconsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CRotatingIconsMinigame, CBaseMinigame)

public:
    bool IsAnyIconFlying() const;
    bool IsSolved() const;
    const std::string& GetRotateSound() const { return m_RotateSound; }
    void SetRotateSound(const std::string& name) { m_RotateSound = name; }
    const std::vector<std::weak_ptr<CRotationStopPoint>>& GetStopPoints() const { return m_StopPoints; }

    void Update(float frameTime) override;
    void Destroy() override;
    // The buttons take no more input, also when the base has nothing to finish.
    void FinishGame() override;
    void InitializeGame() override;
    void SkipGame() override;
    // The places' icons of the first initialisation ever, without flights.
    void ResetGame() override;

private:
    void LandFlyingIcons();

    std::string m_RotateSound;
    std::vector<std::weak_ptr<CRotationStopPoint>> m_StopPoints;
    std::vector<std::weak_ptr<CRotatingIcon>> m_Icons;
    std::vector<std::weak_ptr<CRotateButton>> m_Buttons;
};
} // namespace Tovra
