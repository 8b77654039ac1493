#pragma once
// Pieces rearranged among places: a piece picked up by a drag or a grab and dropped on another place or
// on the piece standing there takes that place, and the displaced piece goes to the place the dropped one
// came from (after a grab the displaced piece is handed to the pointer instead). Solved when every piece
// stands in its proper place. A piece's "Start slot" is its current place throughout play, so a saved game
// restores the board; a place may name the only pieces it takes, both ways of a swap.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CPanel;
class CParticleEffect2D;
class CSwapObject;
class CSwapObjectsMinigame;

class CSwapObjectSlot : public CMinigameObject
{
    TV_RTTI_CLASS(CSwapObjectSlot, CMinigameObject)

public:
    std::shared_ptr<CSwapObject> GetObject() const { return m_Object.lock(); }
    void SetObject(const std::shared_ptr<CSwapObject>& piece, bool instant);
    // A locked piece is never displaced; "Valid objects" empty takes every piece.
    bool CanAccept(const std::shared_ptr<CSwapObject>& piece) const;
    void ClearObject() { m_Object = reference_ptr<CSwapObject>(); }
    void SetValidObjects(const std::vector<std::shared_ptr<CSwapObject>>& pieces);

    void OnLoad() override;

private:
    std::vector<reference_ptr<CSwapObject>> m_ValidObjects;
    reference_ptr<CSwapObject> m_Object;
};

class CSwapObject : public CMinigameObject
{
    TV_RTTI_CLASS(CSwapObject, CMinigameObject)

public:
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kFlyingLayer = 12;
    static constexpr int32_t kHeldLayer = 13;
    static constexpr float kFlightSeconds = 0.3f;
    // The grab end kinds: a return by flight, a grab that goes on, everything placed at once.
    static constexpr int32_t kReturnGrab = 1;
    static constexpr int32_t kKeepGrab = 2;
    static constexpr int32_t kPlaceAtOnceGrab = 3;

    std::shared_ptr<CSwapObjectsMinigame> GetMinigame() const;
    std::shared_ptr<CSwapObjectSlot> GetSlot() const { return m_StartSlot.lock(); }
    std::shared_ptr<CSwapObjectSlot> GetProperSlot() const { return m_ProperSlot.lock(); }
    bool IsInProperSlot() const;
    void SetSlot(const std::shared_ptr<CSwapObjectSlot>& slot);
    void SetProperSlot(const std::shared_ptr<CSwapObjectSlot>& slot);
    void MoveToProperSlot();
    bool IsHeld() const { return m_Held; }
    // A flight of the piece to its place.
    void FlyTo(const std::shared_ptr<CSwapObjectSlot>& slot);
    virtual void ReturnToSlot(bool animated);

    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    bool BlocksFastGrab() const override;
    void OnFlightFinishedHook() override;

private:
    void PickUp();
    void CarryOver(const std::shared_ptr<CWidget>& under);
    // An accepted drop into place `target` that displaces `displaced` (may be empty) from it; the piece came
    // from `from`. A grab of kind other than 3 hands the displaced piece over.
    void Exchange(const std::shared_ptr<CSwapObjectSlot>& target, const std::shared_ptr<CSwapObject>& displaced,
                  const std::shared_ptr<CSwapObjectSlot>& from, bool grab, int32_t kind);
    void ReturnFlight(const std::shared_ptr<CSwapObjectSlot>& slot);
    // The place or piece a drag let go over: the one under the pointer, else the record's.
    std::shared_ptr<CWidget> DropTargetUnderPointer(const SDragGestureEventInfo& gesture) const;
    void RefusedGrab(SGrabGestureEventInfo& gesture, const std::shared_ptr<CSwapObjectSlot>& slot, int32_t kind);

    reference_ptr<CSwapObjectSlot> m_StartSlot;
    reference_ptr<CSwapObjectSlot> m_ProperSlot;
    bool m_Held = false;
};

class CSwapObjectsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwapObjectsMinigame, CBaseMinigame)

public:
    static constexpr const char* kNotEnoughSlots = "Swap Objects Minigame: Not enough free slots to perform randomization";

    void CheckWin();
    void ShowHighlightAt(const vec2& point);
    void HideHighlight();
    void PlayPickedSound();
    void PlayInsertedSound();
    void SpawnPickedEffect(const CSwapObject& piece) { SpawnEffectCopy(m_PickedEffect, piece); }
    void SpawnInsertedEffect(const CSwapObject& piece) { SpawnEffectCopy(m_InsertedEffect, piece); }
    void CollectSwapObjects(std::vector<std::weak_ptr<CSwapObject>>& out) const;
    void CollectSlots(std::vector<std::shared_ptr<CSwapObjectSlot>>& out) const;

    bool IsEasyMode() const { return m_EasyMode; }
    void SetEasyMode(bool on) { m_EasyMode = on; }
    void SetRandomizeStartPositions(bool on) { m_RandomizeStartPositions = on; }
    bool IsFastGrabAllowed() const { return m_AllowFastGrab; }
    void SetHighlightPanel(const std::shared_ptr<CPanel>& panel);
    void SetEffects(const std::shared_ptr<CParticleEffect2D>& picked, const std::shared_ptr<CParticleEffect2D>& inserted);
    void SetSounds(const std::string& picked, const std::string& inserted) { m_PickedSound = picked, m_InsertedSound = inserted; }
    const std::vector<std::weak_ptr<CSwapObject>>& GetPieces() const { return m_Pieces; }

    void InitializeGame() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void Destroy() override;

private:
    void SpawnEffectCopy(const reference_ptr<CParticleEffect2D>& field, const CSwapObject& piece);

    std::vector<std::weak_ptr<CSwapObject>> m_Pieces;
    bool m_EasyMode = false;
    reference_ptr<CParticleEffect2D> m_PickedEffect;
    reference_ptr<CParticleEffect2D> m_InsertedEffect;
    reference_ptr<CPanel> m_HighlightPanel;
    bool m_RandomizeStartPositions = false;
    std::string m_PickedSound;
    std::string m_InsertedSound;
    bool m_AllowFastGrab = false;
};
} // namespace Tovra
