#pragma once
// The movable piece of the swap-complex-symbols board: it stands in one slot and carries integer attributes
// that the connections compare. Picked up by a drag or a grab, it swaps places with the symbol it is let go
// on (or moves into an empty slot); a refused drop brings it back. Static symbols never move and lock their
// slot. Layers: 7 at rest, 13 while held, 12 while flying to a slot.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CSwapComplexSlot;
class CSwapComplexSymbols;

class CSwapComplexSymbol : public CMinigameObject
{
    TV_RTTI_CLASS(CSwapComplexSymbol, CMinigameObject)

public:
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kFlyingLayer = 12;
    static constexpr int32_t kHeldLayer = 13;
    static constexpr float kFlightSeconds = 0.3f;
    // Grab end kinds of the input service: the grab made out of a short drag, a return, a kept grab, and
    // the default release.
    static constexpr int32_t kFastGrabEnd = 0;
    static constexpr int32_t kReturnGrabEnd = 1;
    static constexpr int32_t kKeepGrabEnd = 2;
    static constexpr int32_t kReleaseGrabEnd = 3;

    std::shared_ptr<CSwapComplexSymbols> GetMinigame() const;
    // "Start slot" is the slot the symbol stands in now.
    std::shared_ptr<CSwapComplexSlot> GetCurrentSlot() const;
    void SetCurrentSlot(const std::shared_ptr<CSwapComplexSlot>& slot);
    std::shared_ptr<CSwapComplexSlot> GetProperSlot() const;
    void SetProperSlot(const std::shared_ptr<CSwapComplexSlot>& slot);
    bool IsInProperSlot() const;
    // The skip: put into "Proper slot" at once.
    void MoveToProperSlot();
    // Ends a running flight where the symbol stands, without its landing.
    void HaltFlight();
    // Let go of: back to the current slot, flying or at once; then the solution is tested.
    virtual void ReturnToSlot(bool animate);

    bool IsHeld() const { return m_Held; }
    bool IsStatic() const { return m_IsStatic; }
    void SetStatic(bool isStatic) { m_IsStatic = isStatic; }
    const std::vector<int32_t>& GetAttributes() const { return m_Attributes; }
    void SetAttributes(std::vector<int32_t> attributes) { m_Attributes = std::move(attributes); }

    void OnLoad() override;
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    // The board, not the piece, says whether a short drag becomes a grab.
    bool BlocksFastGrab() const override;

private:
    // The outcome of letting go over a target.
    enum class EDrop
    {
        kOwnSlot,
        kRefused,
        kNoTarget,
        kAccepted,
    };
    // Applies the landing rules: on an accepted drop this symbol stands in the target's slot at once and
    // `displaced` is the symbol that must go into `from` (empty when the target slot was empty).
    EDrop Land(const std::shared_ptr<CWidget>& target, const std::shared_ptr<CSwapComplexSlot>& from,
               bool soundAtDrop, std::shared_ptr<CSwapComplexSymbol>& displaced);
    void FlyBack(const std::shared_ptr<CSwapComplexSlot>& slot);
    void SnapBack(const std::shared_ptr<CSwapComplexSlot>& slot);
    // A drag's pick-up: the connections checked, the sound, the effect.
    void PickUpFeedback();
    void HoverFeedback(const std::shared_ptr<CWidget>& hover);
    void MoveToTop();

    reference_ptr<CSwapComplexSlot> m_StartSlot;
    reference_ptr<CSwapComplexSlot> m_ProperSlot;
    std::vector<int32_t> m_Attributes;
    bool m_Held = false;
    bool m_IsStatic = false;
};
} // namespace Tovra
