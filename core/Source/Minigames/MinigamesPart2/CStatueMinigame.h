#pragma once
// Put-the-pieces-in-their-places: slots mark where a piece may stand, pieces are dragged or grabbed from
// slot to slot (onto another piece to swap the two, onto the drop widget to send a piece to the first free
// storage slot that takes it). A slot takes a piece whose mask shares a bit with its own; the minigame is
// solved when every slot that names a required piece holds exactly that piece. Every slot change runs the
// win test, so the last right insert finishes the game before the piece has even moved onto its slot.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CParticleEffect2D;
class CStatueMinigame;
class CStatueObject;

class CStatueObjectSlot : public CWidget
{
    TV_RTTI_CLASS(CStatueObjectSlot, CWidget)

public:
    // Empty, a piece given and the masks sharing a bit; the required piece plays no part.
    bool CanAccept(const std::shared_ptr<CStatueObject>& piece) const;
    bool InsertObject(const std::shared_ptr<CStatueObject>& piece);
    std::shared_ptr<CStatueObject> PullOutObject();
    // A slot that requires nothing is always correct.
    bool IsCorrect() const;
    bool InsertRequiredObject();
    // Empty, or its occupant went back to its own start slot.
    bool MakeRoom();
    // The first update after the scene's first load puts the start piece in.
    void PlaceStartObject();
    bool MatchesMask(const CStatueObject& piece) const;

    int32_t GetAllowedMask() const { return m_AllowedMask; }
    void SetAllowedMask(int32_t mask) { m_AllowedMask = mask; }
    std::shared_ptr<CStatueObject> GetStartObject() const { return m_StartObject.lock(); }
    void SetStartObject(const std::shared_ptr<CStatueObject>& piece);
    std::shared_ptr<CStatueObject> GetRequiredObject() const { return m_RequiredObject.lock(); }
    void SetRequiredObject(const std::shared_ptr<CStatueObject>& piece);
    std::shared_ptr<CStatueObject> GetCurObject() const { return m_CurObject.lock(); }
    bool IsFirstLoad() const { return m_FirstLoad; }

    void OnCreate(bool loading) override;
    void Update(float frameTime) override;

private:
    int32_t m_AllowedMask = 1;
    // Loads and saves; restricts nothing.
    bool m_AllowedOnlyStartObject = false;
    reference_ptr<CStatueObject> m_StartObject;
    reference_ptr<CStatueObject> m_RequiredObject;
    reference_ptr<CStatueObject> m_CurObject;
    bool m_FirstLoad = true;
};

class CStatueObject : public CPanel
{
    TV_RTTI_CLASS(CStatueObject, CPanel)

public:
    // Sets "Current Slot" and "Correct Pos", then runs the owner's win test.
    void SetCurrentSlot(const std::shared_ptr<CStatueObjectSlot>& slot);
    void SetStartSlot(const std::shared_ptr<CStatueObjectSlot>& slot);
    bool ReturnToStartSlot();
    // Called on the piece under a released one.
    bool SwapWith(const std::shared_ptr<CStatueObject>& dropped);
    void UpdateSlotHighlight(const std::shared_ptr<CWidget>& under);

    int32_t GetObjectMask() const { return m_ObjectMask; }
    void SetObjectMask(int32_t mask) { m_ObjectMask = mask; }
    const std::string& GetInsertedTexture() const { return m_InsertedTexture; }
    void SetInsertedTexture(const std::string& name) { m_InsertedTexture = name; }
    const std::string& GetDefaultTexture() const { return m_DefaultTexture; }
    std::shared_ptr<CStatueObjectSlot> GetStartSlot() const { return m_StartSlot.lock(); }
    std::shared_ptr<CStatueObjectSlot> GetCurrentSlot() const { return m_CurrentSlot.lock(); }
    std::shared_ptr<CStatueObjectSlot> GetPreviousSlot() const { return m_PreviousSlot.lock(); }
    bool IsCarried() const { return m_Carried; }
    bool IsCorrectPos() const { return m_CorrectPos; }
    const vec2& GetDefaultSize() const { return m_DefaultSize; }
    void SetOwner(const std::shared_ptr<CStatueMinigame>& owner) { m_Owner = owner; }
    std::shared_ptr<CStatueMinigame> GetOwner() const { return m_Owner.lock(); }
    void SetParticleEffect(const std::shared_ptr<CParticleEffect2D>& effect);
    const std::shared_ptr<CParticleEffect2D>& GetGrabEffect() const { return m_GrabEffect; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    void PickUp(bool grab, int32_t device);
    void Drop(const std::shared_ptr<CWidget>& target, bool droppedByWidget);
    bool OwnerRunning() const;

    int32_t m_ObjectMask = 1;
    std::string m_InsertedTexture;
    reference_ptr<CStatueObjectSlot> m_StartSlot;
    std::string m_DefaultTexture;
    reference_ptr<CStatueObjectSlot> m_CurrentSlot;
    bool m_CorrectPos = false;
    vec2 m_DefaultSize{0.0f, 0.0f};
    bool m_PostLoadInit = false;
    reference_ptr<CParticleEffect2D> m_ParticleEffect;

    std::weak_ptr<CStatueObjectSlot> m_PreviousSlot;
    std::weak_ptr<CStatueMinigame> m_Owner;
    std::shared_ptr<CParticleEffect2D> m_GrabEffect;
    bool m_Carried = false;
};

class CStatueMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CStatueMinigame, CBaseMinigame)

public:
    // The cursor layer the hover hand and the carried piece share.
    static constexpr int32_t kCursorLayer = kCarriedCursorLevel;
    static constexpr int32_t kHandCursor = 2;

    void CheckSolution();
    bool DropOnDropWidget(const std::shared_ptr<CStatueObject>& piece, const std::shared_ptr<CWidget>& target);
    std::vector<std::shared_ptr<CStatueObjectSlot>> CollectSlots() const;
    std::vector<std::shared_ptr<CStatueObject>> CollectStatueObjects() const;

    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    void SetUseWidgetHighlighter(bool use) { m_UseWidgetHighlighter = use; }
    void SetDropWidget(const std::shared_ptr<CWidget>& widget);
    const std::vector<std::shared_ptr<CStatueObject>>& GetPieces() const { return m_Pieces; }
    const std::vector<std::weak_ptr<CStatueObjectSlot>>& GetStorage() const { return m_Storage; }

    void Destroy() override;
    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override {}
    void SkipGame() override;
    // Puts back the pieces that can go to their start slots, one pass, no report.
    void ResetGame() override;

private:
    bool m_UseWidgetHighlighter = false;
    reference_ptr<CWidget> m_DropWidget;

    std::vector<std::shared_ptr<CStatueObject>> m_Pieces;
    std::vector<std::weak_ptr<CStatueObjectSlot>> m_Storage;
};
} // namespace Tovra
