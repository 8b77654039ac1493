#pragma once
// A net to untangle: knots the player drags and straight threads stretched between them. A thread that
// crosses another shows its collision texture, the others their plain one; a drag that ends with no two
// threads crossing finishes the game. A skip glides every knot to its stored solution in one second.

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
struct SEventCallInfo;

class CUntangledKnot : public CMinigameObject
{
    TV_RTTI_CLASS(CUntangledKnot, CMinigameObject)

public:
    const vec2& GetSolution() const { return m_Solution; }
    void SetSolution(const vec2& solution) { m_Solution = solution; }
    bool GetSetSolution() const { return m_SetSolution; }
    const vec2& GetGlideStart() const { return m_GlideStart; }
    void SetGlideStart(const vec2& start) { m_GlideStart = start; }

    void OnPropertyChange(const CClassField* field) override;

private:
    vec2 m_Solution;
    bool m_SetSolution = false;
    vec2 m_GlideStart;
};

class CUntangledThread : public CPanel
{
    TV_RTTI_CLASS(CUntangledThread, CPanel)

public:
    std::shared_ptr<CHierarchyObject2D> GetKnotA() const { return m_KnotA.lock(); }
    std::shared_ptr<CHierarchyObject2D> GetKnotB() const { return m_KnotB.lock(); }
    void SetKnots(const std::shared_ptr<CHierarchyObject2D>& a, const std::shared_ptr<CHierarchyObject2D>& b);
    // Places, sizes and turns the band between its knots; nothing while an end is missing.
    void UpdateGeometry();
    // Whether the two threads cross; threads sharing an end, or with an end missing, never do.
    bool Crosses(const CUntangledThread& other) const;

    bool IsColliding() const { return m_Collision; }
    // The collision pass's writes: a change marks the texture for the next update.
    void SetColliding(bool colliding);

    void Update(float frameTime) override;

private:
    reference_ptr<CHierarchyObject2D> m_KnotA;
    reference_ptr<CHierarchyObject2D> m_KnotB;
    std::string m_CollisionTexture = "_blacktex.png";
    std::string m_NoCollisionTexture = "_whitetex.png";
    bool m_Collision = true;
    bool m_TextureDirty = true;
};

// The crossing test of two segments p1-p2 and p3-p4, both ends included; parallel segments cross only on
// one line. Plain points, so that the bench times the same arithmetic.
bool UntangleSegmentsCross(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4);

class CUntangleMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CUntangleMinigame, CBaseMinigame)

public:
    static constexpr float kGlideSeconds = 1.0f;

    void KnotDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void KnotDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void KnotDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);

    // Recomputes every thread's collision flag, all pairs.
    void UpdateCollisions();
    // No thread crosses another; true without threads.
    bool IsSolved() const;
    void DisableKnots();
    bool IsGliding() const { return m_Gliding; }
    const std::vector<std::weak_ptr<CUntangledThread>>& GetThreads() const { return m_Threads; }
    const std::vector<std::weak_ptr<CUntangledKnot>>& GetKnots() const { return m_Knots; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    std::string m_GrabSound;
    std::string m_DropSound;
    std::vector<std::weak_ptr<CUntangledThread>> m_Threads;
    std::vector<std::weak_ptr<CUntangledKnot>> m_Knots;
    // One collision pass's threads with their ends, kept for its capacity.
    struct SPassThread
    {
        CUntangledThread* m_Thread;
        const CHierarchyObject2D* m_A;
        const CHierarchyObject2D* m_B;
        vec2 m_From;
        vec2 m_To;
    };
    std::vector<SPassThread> m_Pass;
    bool m_Gliding = false;
    float m_GlideTime = 0.0f;
};
} // namespace Tovra
