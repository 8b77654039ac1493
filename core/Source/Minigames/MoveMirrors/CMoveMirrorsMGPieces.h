#pragma once
// The pieces of the move-mirrors board. A box is one field of the grid: it names the mirror, emitter or
// target that stands in it (a piece never knows its box). Emitters shoot a coloured laser to the right;
// targets light when a laser of their proper colour ends on their box; mirrors are what the player moves
// from box to box, by a drag, a grab or (on touch screens) a selection and a tap on a box, and turn a laser
// that enters by one of their reflecting sides out through another. A mirror in the player's hand neither
// blocks nor turns lasers. Layers: 7 at rest, 13 in the hand, 12 while flying back.

#include <cstdint>
#include <memory>
#include <set>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CMoveMirrorsMinigame;
class CMoveMirrorsMGMirror;
class CMoveMirrorsMGEmiter;
class CMoveMirrorsMGTarget;

namespace MoveMirrors
{
// Directions of travel: the step each one makes on the board (column, row; rows grow downwards).
enum EDirection : int32_t
{
    kUp = 0,
    kDown = 1,
    kLeft = 2,
    kRight = 3,
    kNoDirection = 4,
};

// A field of the board: column and row.
struct SBoardPoint
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SBoardPoint&) const = default;
};

inline constexpr int32_t kRestLayer = 7;
inline constexpr int32_t kFlyingLayer = 12;
inline constexpr int32_t kHeldLayer = 13;
inline constexpr float kFlyBackSeconds = 0.25f;
// The target's action lists, fired as a laser of its proper colour arrives and goes.
inline constexpr const char* kTargetLitEvent = "OnCorrectLaserEnter";
inline constexpr const char* kTargetUnlitEvent = "OnCorrectLaserLeave";
} // namespace MoveMirrors

class CMoveMirrorsMGBox : public CMinigameObject
{
    TV_RTTI_CLASS(CMoveMirrorsMGBox, CMinigameObject)

public:
    // The pieces named by the box; empty when unset or gone.
    std::shared_ptr<CMoveMirrorsMGMirror> GetMirror() const { return m_MirrorInBox.lock(); }
    std::shared_ptr<CMoveMirrorsMGEmiter> GetEmiter() const { return m_EmiterInBox.lock(); }
    std::shared_ptr<CMoveMirrorsMGTarget> GetTarget() const { return m_TargetInBox.lock(); }
    std::shared_ptr<CMoveMirrorsMGMirror> GetProperMirror() const { return m_ProperMirror.lock(); }
    // Takes the mirror and moves it onto the box at once, only when the box holds no piece at all.
    bool PutMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);
    void ClearMirror() { m_MirrorInBox.Set(nullptr); }
    // The skip: the box holds its proper mirror (or none), which moves onto it.
    void ForceSolved();
    void Solve() override { ForceSolved(); }

    // Content's links, as the editor sets them.
    void SetMirrorInBox(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);
    void SetEmiterInBox(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter);
    void SetTargetInBox(const std::shared_ptr<CMoveMirrorsMGTarget>& target);
    void SetProperMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);

    MoveMirrors::SBoardPoint GetBoardPosition() const { return {m_BoardX, m_BoardY}; }
    void SetBoardPosition(const MoveMirrors::SBoardPoint& at)
    {
        m_BoardX = at.x;
        m_BoardY = at.y;
    }
    // Set while lasers are traced on every box a laser passes straight through.
    bool HasLaser() const { return m_Laser; }
    void SetLaser(bool laser) { m_Laser = laser; }

    void OnLoad() override;
    void RefreshRenderState() override;
    // A touch on the box puts the selected mirror into it (swapping with the mirror it holds).
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void MovePieceHere(const std::shared_ptr<CHierarchyObject2D>& piece) const;

    reference_ptr<CMoveMirrorsMGMirror> m_MirrorInBox;
    reference_ptr<CMoveMirrorsMGEmiter> m_EmiterInBox;
    reference_ptr<CMoveMirrorsMGTarget> m_TargetInBox;
    reference_ptr<CMoveMirrorsMGMirror> m_ProperMirror;
    int32_t m_BoardX = 0;
    int32_t m_BoardY = 0;
    bool m_Laser = false;
};

class CMoveMirrorsMGMirror : public CMinigameObject
{
    TV_RTTI_CLASS(CMoveMirrorsMGMirror, CMinigameObject)

public:
    // Grab kinds of the input service: a grab made from a short drag, two ends it makes up (back, keep
    // going), and a grab by the grab gesture.
    static constexpr int32_t kFastGrab = 0;
    static constexpr int32_t kReturnGrabEnd = 1;
    static constexpr int32_t kKeepGrabEnd = 2;
    static constexpr int32_t kGestureGrab = 3;

    // A laser travelling in the direction enters through the opposite side: whether that side reflects.
    bool CanReflect(int32_t direction) const;
    // The first reflecting side (top, bottom, left, right) other than the entry side, as the direction that
    // leaves through it; MoveMirrors::kNoDirection when there is none.
    int32_t GetReflectedDirection(int32_t direction) const;
    void SetReflectingSides(bool top, bool bottom, bool left, bool right);
    // A mirror in the player's hand lets lasers through.
    bool IsBlocking() const { return !m_Lifted && !m_Held; }
    bool IsLifted() const { return m_Lifted; }
    bool IsHeld() const { return m_Held; }
    const vec2& GetDragStartPosition() const { return m_DragStart; }
    // Out of the player's hand at once; flying back to where it was picked up, or left where it is.
    void PutDown(bool flyBack);

    void OnLoad() override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void OnFlightFinishedHook() override;

private:
    // The minigame above while it runs; empty otherwise.
    std::shared_ptr<CMoveMirrorsMinigame> RunningMinigame() const;
    void FlyBack();
    // The mirror ends in the target box, or swaps boxes with the target mirror; false when neither.
    bool LandByDrag(const std::shared_ptr<CWidget>& dropTarget, CMoveMirrorsMinigame& minigame);
    void LandByGrab(SGrabGestureEventInfo& gesture, CMoveMirrorsMinigame& minigame);
    // The input service takes the mirror into the hand; a displaced one (held) is then held.
    static void GrabAgain(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, bool held);

    bool m_ReflectTop = false;
    bool m_ReflectBottom = false;
    bool m_ReflectLeft = false;
    bool m_ReflectRight = false;

    vec2 m_DragStart{0.0f, 0.0f};
    bool m_Lifted = false;
    bool m_Held = false;
};

class CMoveMirrorsMGEmiter : public CMinigameObject
{
    TV_RTTI_CLASS(CMoveMirrorsMGEmiter, CMinigameObject)

public:
    const color& GetEmiterColor() const { return m_EmiterColor; }
    void SetEmiterColor(const color& value) { m_EmiterColor = value; }

private:
    color m_EmiterColor{0.0f, 0.0f, 1.0f, 1.0f};
};

class CMoveMirrorsMGTarget : public CMinigameObject
{
    TV_RTTI_CLASS(CMoveMirrorsMGTarget, CMinigameObject)

public:
    const color& GetProperColor() const { return m_ProperColor; }
    void SetProperColor(const color& value) { m_ProperColor = value; }
    // Lit by a laser of the proper colour ending on its box, at the last tracing.
    bool IsSolved() const override { return m_Lit; }
    void SetLit(bool lit) { m_Lit = lit; }

private:
    color m_ProperColor{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_Lit = false;
};
} // namespace Tovra
