#pragma once
// The chapel: heads on statues start shuffled, and the player puts each back on its own statue. With a mouse
// a click picks a head onto the cursor (its place left empty) and a click on another head swaps the two (the
// other one now held) or on an empty place puts it down; on a touch screen a head is dragged onto another
// and the two swap. A place may start without its head: its game object takes an inventory item, content
// then calls "HeadInserted" and the head shows there. Solved when every head stands on its saved place and
// no place is empty. The heads' positions, pictures and flags are their own saved fields.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CBaseMinigameElement.h"

namespace Tovra
{
class CCustomAction;
class CGameObject;
class CMinigameObject;
class CParticleEffect2D;
class CPathWalker;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One head: its widget, the mover animating it, and the game object still waiting for its missing head.
class CHeadElement : public CBaseMinigameElement
{
public:
    // A head this close to its saved place stands on it.
    static constexpr float kPlaceTolerance = 5.0f;

    explicit CHeadElement(const std::shared_ptr<CMinigameObject>& widget) : CBaseMinigameElement(widget) {}

    std::shared_ptr<CMinigameObject> GetHead() const { return GetPiece(); }
    // Where a moving head goes, else where it stands, in its parent's frame.
    vec2 GetPosition() const override;
    void SetPosition(const vec2& position) override;
    // No widget, or a widget showing no picture.
    bool IsEmpty() const override;
    bool IsAtCorrectPlace() const;
    bool IsInPlace() const override { return IsAtCorrectPlace(); }
    bool IsMoving() const;
    void SetMover(const std::shared_ptr<CPathWalker>& mover) { m_Mover = mover; }
    std::shared_ptr<CPathWalker> GetMover() const { return m_Mover.lock(); }
    std::shared_ptr<CGameObject> GetGameObject() const { return m_GameObject.lock(); }
    void SetGameObject(const std::shared_ptr<CGameObject>& object) { m_GameObject = object; }
    // An enabled head shows the hand while the pointer is over it.
    int32_t GetOverCursorType() const override;

private:
    std::weak_ptr<CPathWalker> m_Mover;
    std::weak_ptr<CGameObject> m_GameObject;
};

class CChapelMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CChapelMinigame, CBaseMinigame)

public:
    static constexpr int32_t kShuffleRounds = 100;
    // The landing of a swapped head and the slide back of a drag let go over nothing.
    static constexpr float kSwapSeconds = 0.3f;
    static constexpr float kDragSwapSeconds = 0.4f;
    static constexpr float kSkipSeconds = 1.0f;

    enum EEffect
    {
        kMissingHeadInsertedEffect,
        kHeadInsertedEffect,
        kHeadPickedEffect,
    };

    const std::vector<std::shared_ptr<CHeadElement>>& GetHeads() const { return m_Heads; }
    std::shared_ptr<CHeadElement> GetHeldHead() const { return m_Held; }
    bool IsClickMode() const { return m_ClickMode; }
    void SetEffect(EEffect which, const std::shared_ptr<CParticleEffect2D>& effect);
    void SetCanShuffleKeyElement(bool can) { m_CanShuffleKeyElement = can; }
    void SetIdiotMode(bool on) { m_IdiotMode = on; }
    void SetInsertHeadAction(const std::shared_ptr<CCustomAction>& action);
    std::shared_ptr<CHeadElement> FindHead(const std::shared_ptr<CWidget>& widget) const;
    bool IsSolved() const;
    bool AnyHeadInPlace() const;
    void ShuffleHeads();

    // ---- The heads' handlers
    void OnHeadPressed(const SEventCallInfo& info);
    void OnHeadGameObjectPressed(const SEventCallInfo& info);
    void OnHeadExpectedGestures(const SEventCallInfo& info);
    void OnHeadDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnHeadDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnHeadDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnHeadDragCancel(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    // Content's call once the missing head is used on its place's game object.
    virtual void HeadInserted();

    // ---- Overrides
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void Update(float frameTime) override;
    // A dialog, help or a right click while a head is held puts it back where it came from.
    void DropHoldObject() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void Destroy() override;

private:
    void OnHeadClicked(const std::shared_ptr<CHeadElement>& head);
    void PickHead(const std::shared_ptr<CHeadElement>& head);
    void PlaceHeldHead(const std::shared_ptr<CHeadElement>& head);
    void MoveHeadTo(const std::shared_ptr<CHeadElement>& head, const vec2& position, float duration);
    void PlayHeadEffect(EEffect which, const std::shared_ptr<CHeadElement>& head);
    void SetHeadsActive(bool active);
    void AfterInsert(const std::shared_ptr<CHeadElement>& head);
    bool IsEligibleForShuffle(const CHeadElement& head) const;
    bool AnyHeadMoving() const;
    std::shared_ptr<CHeadElement> HeadOfSender(const SEventCallInfo& info) const;
    bool IsPlayable() const;

    reference_ptr<CParticleEffect2D> m_MissingHeadInsertedEffect;
    reference_ptr<CParticleEffect2D> m_HeadInsertedEffect;
    reference_ptr<CParticleEffect2D> m_HeadPickedEffect;
    bool m_CanShuffleKeyElement = true;
    reference_ptr<CCustomAction> m_InsertHeadAction;
    bool m_IdiotMode = false;

    std::vector<std::shared_ptr<CHeadElement>> m_Heads;
    std::shared_ptr<CHeadElement> m_Held;
    vec2 m_DragStartPosition{0.0f, 0.0f};
    bool m_ClickMode = false;
    bool m_PickEffectOn = true;
    bool m_Touch = false;
};
} // namespace Tovra
