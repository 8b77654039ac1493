#pragma once
// Pieces on tracks: each element owns an ordered list of slots and the player drags it along them, one slot
// at a time, on straight segments or Bezier curves. A check, asked for by an action, walks the elements one
// after the other, shows each one's state picture (correct, near, wrong) and, with an effect, waits for the
// effect at each element; when every element stands on its correct slot the minigame finishes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CParticleEffect2D;
class CPositionsMinigame;

// The points of a track between two slots: none, a straight segment's two ends, or a curve's four points.
// Held in place, so that moves and drags, which build one every frame, allocate nothing.
struct SPositionsPath
{
    vec2 m_Points[4];
    size_t m_Count = 0;

    size_t size() const { return m_Count; }
    const vec2& front() const { return m_Points[0]; }
    const vec2& back() const { return m_Points[m_Count - 1]; }
    const vec2& operator[](size_t i) const { return m_Points[i]; }
};

class CPositionsMinigameElement : public CPanel
{
    TV_RTTI_CLASS(CPositionsMinigameElement, CPanel)

public:
    static constexpr float kCurveTension = 0.4f;
    // A slot-to-slot segment takes two seconds.
    static constexpr float kMoveRate = 0.5f;
    // The drag point's side is judged from the pointer once the two candidates lie this close.
    static constexpr float kSideMargin = 5.0f;
    // Past this share of a segment the dragged element belongs to the slot it moves towards.
    static constexpr float kSwitchShare = 0.55f;

    virtual int32_t RandomizeSolution();
    virtual int32_t RandomizeStartingPosition();
    virtual vec2 EvaluatePath(const SPositionsPath& points, float t) const;
    virtual vec2 GetPathPoint(int32_t from, int32_t to, float t) const;
    virtual void MoveToSlot(int32_t slot, bool immediate);
    virtual int32_t GetCurrentPosition() const { return m_CurrentSlot; }
    virtual int32_t GetFinalPosition() const { return m_FinalSlot; }
    virtual void UpdateStateTexture();
    virtual bool CheckState(bool fire);
    virtual vec2 GetSlot(int32_t index) const;
    virtual uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }

    SPositionsPath BuildPath(int32_t from, int32_t to) const;
    // Where the point lies along the chord of the path, 0 at its first end and 1 at its last; -1 for a path
    // of the wrong shape or a point beside the chord on both axes.
    float ProjectOnPath(int32_t from, int32_t to, const vec2& point) const;

    bool IsMoving() const { return m_Moving; }
    int32_t GetTargetSlot() const { return m_TargetSlot; }
    int32_t GetCurrentTexture() const { return m_CurrentTexture; }
    std::shared_ptr<CPositionsMinigame> GetMinigame() const { return m_Minigame.lock(); }
    void SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame);
    void SetSlots(std::vector<vec2> slots) { m_Slots = std::move(slots); }
    void SetFinalPosition(int32_t slot) { m_FinalSlot = slot; }
    void SetCurrentSlot(int32_t slot) { m_CurrentSlot = slot; }
    void SetAnimateMove(bool animate) { m_AnimateMove = animate; }
    void SetBezierPath(bool bezier) { m_BezierPath = bezier; }
    void ShowPicture(int32_t picture);

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    // Slots no number holds are kept as content wrote them, but nothing is placed on them.
    void Place(const vec2& point);
    bool IsValidSlot(int64_t slot) const { return slot >= 0 && slot < static_cast<int64_t>(m_Slots.size()); }
    // The minigame, when it takes drags now: running and not checking.
    std::shared_ptr<CPositionsMinigame> DragMinigame() const;
    vec2 DragPoint(SDragGestureEventInfo& gesture) const;
    // Which neighbour the drag point follows: the next slot's side when nearer, else the previous one's.
    bool FollowsNext(const vec2& point, float tPrev, float tNext) const;

    int32_t m_CurrentSlot = 0;
    int32_t m_FinalSlot = 0;
    bool m_BezierPath = false;
    bool m_AnimateMove = true;
    std::vector<vec2> m_Slots;
    int32_t m_CurrentTexture = 0;
    reference_ptr<CPositionsMinigame> m_Minigame;

    int32_t m_TargetSlot = 0;
    bool m_Moving = false;
    float m_Progress = -1.0f;
};

class CPositionsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPositionsMinigame, CBaseMinigame)

public:
    virtual void PerformCheck();
    virtual std::string GetElementTexture(int32_t index) const;
    virtual void PlayStartMoveSound();
    virtual void PlayEndMoveSound();
    virtual void PlayCheckEffect(const vec2& position);
    virtual void StartCheck();
    virtual void InitializeElements();
    virtual void SolveElements();
    virtual bool IsChecking() const { return m_Checking; }
    virtual int32_t GetNearDistance() const { return m_NearDistance; }

    // The configuration problems as the editor shows them, in order.
    std::vector<std::string> CheckConfiguration();
    void AddElement(const std::shared_ptr<CPositionsMinigameElement>& element);
    void SetRandomize(bool starts, bool solutions);
    void SetElementTextures(std::vector<std::string> textures) { m_ElementTextures = std::move(textures); }
    void SetCheckEffect(const std::shared_ptr<CParticleEffect2D>& effect);
    bool IsElementsInitialized() const { return m_ElementsInitialized; }

    void RefreshRenderState() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    bool m_RandomizeStarts = true;
    bool m_RandomizeSolution = true;
    int32_t m_NearDistance = 1;
    bool m_DisplayErrors = true;
    std::string m_StartMoveSound;
    std::string m_EndMoveSound;
    reference_ptr<CParticleEffect2D> m_CheckEffect;
    std::vector<std::string> m_ElementTextures{"", "", "", ""};
    std::vector<reference_ptr<CPositionsMinigameElement>> m_Elements;

    bool m_ElementsInitialized = false;
    bool m_AllCorrect = false;
    size_t m_CheckIndex = 0;
    bool m_Checking = false;
};

// Content's check button: starts the minigame's check.
class CPositionMGCheckStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CPositionMGCheckStateAction, CActionLogic)

public:
    void SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CPositionsMinigame> m_Minigame;
};
} // namespace Tovra
