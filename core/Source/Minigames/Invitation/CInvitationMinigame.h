#pragma once
// The invitation card: gears taken from the slots of two containers and put on the pins of two pin groups
// through the ordinary item-box play. A pin of the groups takes a gear only where it overlaps no gear on
// another pin and covers no empty pin's centre (within "Tolerance"). Every pin holding its "Valid gear"
// turns all pins for "Rotation time", the wider gears further, and the game finishes. A skip flies every
// gear to its pin and every misplaced one back to a free slot of its side, then turns the pins.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CInvitationMinigame;
class CPathWalker;

class CInvitationGear : public CItem
{
    TV_RTTI_CLASS(CInvitationGear, CItem)

public:
    // Back in its place: its "OnReturnedToMap" and its owner's "ItemFlightEnd", but not the owner's
    // "ItemReturnedToMap", which would take a gear on its way to a pin for one coming home.
    void ReturnToMap() override;
};

class CInvitationPin : public CItemBox
{
    TV_RTTI_CLASS(CInvitationPin, CItemBox)

public:
    std::shared_ptr<CItem> GetValidGear() const { return m_ValidGear.lock(); }
    void SetValidGear(const std::shared_ptr<CItem>& gear) { m_ValidGear.Set(gear); }
    // The pin holds its valid gear (no gear wanted and none held counts too).
    bool HasValidGear() const;
    void SetMinigame(const std::shared_ptr<CInvitationMinigame>& minigame) { m_Minigame = minigame; }
    std::shared_ptr<CInvitationMinigame> GetMinigame() const { return m_Minigame.lock(); }
    void SetClockwise(bool clockwise) { m_Clockwise = clockwise; }
    // The first child that is an item, and that gear put into the pin.
    std::shared_ptr<CItem> GetChildGear() const;
    void InsertChildGear();
    // The valid gear into the pin, no input, and a turn of that many turns over the duration.
    void StartRotation(float duration, float turns);
    float GetRotationDuration() const { return m_Duration; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    bool CanAcceptItem(const std::shared_ptr<CItem>& item) override;
    void OnItemInserted(const std::shared_ptr<CItem>& item) override;

private:
    void RestoreHitmap();

    reference_ptr<CItem> m_ValidGear;
    bool m_Clockwise = true;

    std::weak_ptr<CInvitationMinigame> m_Minigame;
    std::string m_OwnHitmap;
    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
    float m_StartAngle = 0.0f;
    float m_EndAngle = 0.0f;
};

class CInvitationMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CInvitationMinigame, CBaseMinigame)

public:
    using PinList = std::vector<std::weak_ptr<CInvitationPin>>;

    // The gear fits on the pin: it overlaps no gear on another pin and covers no empty pin's centre.
    bool CanPlaceGear(const CInvitationPin& pin, const CItem& gear) const;
    // Sets the solved flag when the gear just put on the pin completes the board; never clears it.
    void CheckSolved(const CInvitationPin& pin, const std::shared_ptr<CItem>& gear);
    // The skip's flights on (or ended at once): once all have landed the pins turn.
    void UpdateSkipFlights(bool finishNow);
    void SkipSide(PinList pins, const std::shared_ptr<CHierarchyObject>& container);

    float GetLargestGearWidth() const { return m_LargestGearWidth; }
    bool IsSolvedFlagSet() const { return m_Solved; }
    bool IsRotationStarted() const { return m_RotationStarted; }
    size_t GetSkipFlightCount() const { return m_SkipFlights.size(); }
    const PinList& GetLeftPins() const { return m_LeftPins; }
    const PinList& GetRightPins() const { return m_RightPins; }
    void SetGroups(const std::shared_ptr<CHierarchyObject>& leftPins, const std::shared_ptr<CHierarchyObject>& rightPins,
                   const std::shared_ptr<CHierarchyObject>& leftContainer,
                   const std::shared_ptr<CHierarchyObject>& rightContainer);
    void SetTolerance(float tolerance) { m_Tolerance = tolerance; }
    void SetSkipFlightTime(float seconds) { m_SkipFlightTime = seconds; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    static void CollectPins(const std::shared_ptr<CHierarchyObject>& group, PinList& pins,
                            const std::shared_ptr<CInvitationMinigame>& self);
    void StartFlight(const std::shared_ptr<CItem>& gear, const std::shared_ptr<CHierarchyObject2D>& to,
                     const std::shared_ptr<CItemBox>& slot);
    bool AllPinsHoldValidGears(const CInvitationPin* except) const;
    bool IsValidGearOfSomePin(const std::shared_ptr<CItem>& gear) const;
    // Every gear of the skip in its place: the valid ones hidden (the pins' turn puts them in), the
    // misplaced ones into their slots, and the solved flag set.
    void LandSkip();

    reference_ptr<CHierarchyObject> m_LeftPinGroup;
    reference_ptr<CHierarchyObject> m_RightPinGroup;
    reference_ptr<CHierarchyObject> m_LeftContainer;
    reference_ptr<CHierarchyObject> m_RightContainer;
    float m_Tolerance = 0.0f;
    float m_RotationTime = 2.0f;
    float m_RotationLength = 1.0f;
    float m_SkipFlightTime = 1.0f;

    PinList m_LeftPins;
    PinList m_RightPins;
    std::vector<std::shared_ptr<CPathWalker>> m_SkipFlights;
    // A misplaced gear flown back to a container slot goes into it once it has landed.
    std::vector<std::pair<std::weak_ptr<CItem>, std::weak_ptr<CItemBox>>> m_SlotLandings;
    float m_RotationTimer = 0.0f;
    bool m_Solved = false;
    bool m_RotationStarted = false;
    float m_LargestGearWidth = 0.0f;
};
} // namespace Tovra
