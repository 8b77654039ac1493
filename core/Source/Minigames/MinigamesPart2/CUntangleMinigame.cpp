/*
 * Lets the player drag knots until no two threads cross, and wins on the drop that leaves them so.
 * Each accepted drag step moves the knot and has UpdateCollisions refresh the flags on the
 * threads; KnotDragEnd only reads those flags through IsSolved. Each thread follows its two knots
 * and picks its texture in its own Update. The stored solutions play no part in the win test: they
 * serve the skip, which glides the knots towards them, and FastForward, which puts them there.
 * m_Gliding keeps a drop from finishing the game while that glide runs.
 */
#include "core/Source/Minigames/MinigamesPart2/CUntangleMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CUntangledKnot, 0)
TV_RTTI_IMPLEMENT(CUntangledThread, 0)
TV_RTTI_IMPLEMENT(CUntangleMinigame, 0)

namespace
{
// Filled when the knot's members are registered and compared in OnPropertyChange, which tells by
// them which field was edited.
SFieldHandle s_KnotSolutionField;
SFieldHandle s_KnotSetSolutionField;

// The same names register the handlers and connect the knots' triggers to them, so a name changed
// in one place only would leave the drags without a handler.
constexpr const char* kKnotDragStartFunction = "KnotDragStart";
constexpr const char* kKnotDragUpdateFunction = "KnotDragUpdate";
constexpr const char* kKnotDragEndFunction = "KnotDragEnd";

// A vector is finite when both coordinates are; a knot dragged or glided to anything else stays put.
bool IsFinitePoint(const vec2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}
} // namespace

// ---- CUntangledKnot ----------------------------------------------------------------------------------------

bool CUntangledKnot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CUntangledKnot;
    s_KnotSolutionField.Set(type->AddField(CreateField("", "Solution", &C::m_Solution)));
    s_KnotSetSolutionField.Set(type->AddField(CreateField("", "Set solution", &C::m_SetSolution)));
    return true;
}

// "Set solution" works as a button: switching it on copies the knot's current position into its
// solution and switches the flag off again. The position is the one within the parent, the same
// space in which the glide later reads and sets it.
void CUntangledKnot::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (!s_KnotSetSolutionField.Is(field) || !m_SetSolution)
        return;
    m_Solution = GetPosition();
    // Cleared before the notifications, so that a notification arriving back here finds the flag
    // off and returns.
    m_SetSolution = false;
    NotifyFieldChanged(s_KnotSolutionField);
    NotifyFieldChanged(s_KnotSetSolutionField);
}

// ---- CUntangledThread --------------------------------------------------------------------------------------

bool CUntangledThread::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CUntangledThread;
    type->AddField(CreateField("", "Knot A", &C::m_KnotA));
    type->AddField(CreateField("", "Knot B", &C::m_KnotB));
    type->AddField(CreateField("", "Collision texture", &C::m_CollisionTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "No collision texture", &C::m_NoCollisionTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    return true;
}

void CUntangledThread::SetKnots(const std::shared_ptr<CHierarchyObject2D>& a,
                                const std::shared_ptr<CHierarchyObject2D>& b)
{
    m_KnotA = reference_ptr<CHierarchyObject2D>(a);
    m_KnotB = reference_ptr<CHierarchyObject2D>(b);
}

// Only marks the texture for a change. UpdateCollisions clears each thread before it tests the
// pairs, so a thread that stays crossed goes to false and back to true in one pass; leaving the
// texture to Update keeps that passing state off the screen.
void CUntangledThread::SetColliding(bool colliding)
{
    if (m_Collision == colliding)
        return;
    m_Collision = colliding;
    m_TextureDirty = true;
}

// Stretches the band from knot A to knot B: for knots at (100, 100) and (100, 300) it stands at
// (100, 100) with a height of 200. The knots' positions within their parents are used as the
// thread's own, so all three need to share one coordinate space. With a knot missing, or a length
// that is not finite, the band keeps its last shape.
void CUntangledThread::UpdateGeometry()
{
    const std::shared_ptr<CHierarchyObject2D> a = m_KnotA.lock();
    const std::shared_ptr<CHierarchyObject2D> b = m_KnotB.lock();
    if (!a || !b)
        return;
    const vec2 from = a->GetPosition();
    const vec2 d = b->GetPosition() - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!std::isfinite(length))
        return;
    SetHeight(length);
    SetPosition(from);
    // The band's own "down" runs from knot A to knot B.
    SetRotation(vec2::GetAngleTo(vec2{0.0f, 1.0f}, d));
}

void CUntangledThread::Update(float frameTime)
{
    CPanel::Update(frameTime);
    UpdateGeometry();
    if (!m_TextureDirty)
        return;
    SetTexture(m_Collision ? m_CollisionTexture : m_NoCollisionTexture);
    m_TextureDirty = false;
}

// Solves for the place where the two lines meet, as a fraction along each segment. For (0, 0) to
// (10, 10) against (0, 10) to (10, 0), d is -200 and a and b are both -100, so both fractions are
// 0.5 and the segments cross. The ends count as part of a segment, so merely touching is a
// crossing too.
bool UntangleSegmentsCross(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4)
{
    const float d = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);
    const float a = (p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x);
    const float b = (p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x);
    // Parallel lines have no single meeting point, and dividing by d would be meaningless; they
    // count as crossing only when both lie on the same line.
    if (d == 0.0f)
        return a == 0.0f && b == 0.0f;
    const float ua = a / d;
    const float ub = b / d;
    return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

// Applies to one pair the rules that UpdateCollisions applies to all of them, so a change to
// either belongs in both. Absolute positions are compared, which lets the two threads have
// different parents.
bool CUntangledThread::Crosses(const CUntangledThread& other) const
{
    const std::shared_ptr<CHierarchyObject2D> a = m_KnotA.lock();
    const std::shared_ptr<CHierarchyObject2D> b = m_KnotB.lock();
    const std::shared_ptr<CHierarchyObject2D> c = other.m_KnotA.lock();
    const std::shared_ptr<CHierarchyObject2D> d = other.m_KnotB.lock();
    if (!a || !b || !c || !d)
        return false;
    // Threads tied to the same knot meet at that knot, and since touching counts as crossing they
    // would otherwise never come free.
    if (a == c || a == d || b == c || b == d)
        return false;
    return UntangleSegmentsCross(a->GetPositionAbsolute(), b->GetPositionAbsolute(), c->GetPositionAbsolute(),
                                 d->GetPositionAbsolute());
}

// ---- CUntangleMinigame -------------------------------------------------------------------------------------

bool CUntangleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CUntangleMinigame;
    type->AddFunction(CreateFunction(kKnotDragStartFunction, &C::KnotDragStart));
    type->AddFunction(CreateFunction(kKnotDragUpdateFunction, &C::KnotDragUpdate));
    type->AddFunction(CreateFunction(kKnotDragEndFunction, &C::KnotDragEnd));
    type->AddField(CreateField("", "GrabSound", &C::m_GrabSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "DropSound", &C::m_DropSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    return true;
}

// Gathers the threads and knots below the minigame afresh, so calling it again does not double the
// lists. They hold weak references: the lists keep nothing alive, and each use has to lock an
// entry and skip it when it is gone.
void CUntangleMinigame::InitializeGame()
{
    m_Threads.clear();
    m_Knots.clear();
    std::vector<std::shared_ptr<CUntangledThread>> threads;
    std::vector<std::shared_ptr<CUntangledKnot>> knots;
    CollectDescendants<CUntangledThread>(this, threads);
    CollectDescendants<CUntangledKnot>(this, knots);
    m_Threads.assign(threads.begin(), threads.end());
    m_Knots.assign(knots.begin(), knots.end());
    UpdateCollisions();
}

void CUntangleMinigame::StartGame()
{
    for (const std::weak_ptr<CUntangledKnot>& entry : m_Knots)
    {
        const std::shared_ptr<CUntangledKnot> knot = entry.lock();
        if (!knot)
            continue;
        // Opens the knots to input, which DisableKnots closes again when the game is won or
        // skipped.
        knot->SetNoInput(false);
        knot->SetDragAllowed(true);
        // The minigame moves its knots itself, inside its own area.
        knot->SetMoveWithDrag(false);
        knot->ConnectUniqueTriggerTo("OnDragStart", this, kKnotDragStartFunction);
        knot->ConnectUniqueTriggerTo("OnDragUpdate", this, kKnotDragUpdateFunction);
        knot->ConnectUniqueTriggerTo("OnDragEnd", this, kKnotDragEndFunction);
    }
    UpdateCollisions();
}

void CUntangleMinigame::UpdateCollisions()
{
    // Every pair is tested on each drag step: the ends are read once a pass into plain records, so the pair
    // test is arithmetic only. The list keeps its capacity, so a pass allocates nothing after the first.
    m_Pass.clear();
    for (const std::weak_ptr<CUntangledThread>& entry : m_Threads)
    {
        CUntangledThread* thread = entry.lock().get();
        if (thread == nullptr)
            continue;
        // Cleared even for threads that have lost a knot, so that an old crossing cannot keep the
        // game unsolved.
        thread->SetColliding(false);
        const std::shared_ptr<CHierarchyObject2D> a = thread->GetKnotA();
        const std::shared_ptr<CHierarchyObject2D> b = thread->GetKnotB();
        // A thread with an end missing crosses nothing.
        if (a && b)
            m_Pass.push_back(SPassThread{thread, a.get(), b.get(), a->GetPositionAbsolute(), b->GetPositionAbsolute()});
    }
    const size_t count = m_Pass.size();
    for (size_t i = 0; i < count; ++i)
    {
        const SPassThread& first = m_Pass[i];
        // Starting at i + 1 tests each pair once and no thread against itself: 20 threads make 190
        // pairs.
        for (size_t j = i + 1; j < count; ++j)
        {
            const SPassThread& second = m_Pass[j];
            // When both are already marked, the pair's result could change nothing, so the
            // arithmetic is spared.
            if (first.m_Thread->IsColliding() && second.m_Thread->IsColliding())
                continue;
            if (first.m_A == second.m_A || first.m_A == second.m_B || first.m_B == second.m_A ||
                first.m_B == second.m_B)
                continue;
            if (UntangleSegmentsCross(first.m_From, first.m_To, second.m_From, second.m_To))
            {
                first.m_Thread->SetColliding(true);
                second.m_Thread->SetColliding(true);
            }
        }
    }
}

// Reads the flags left by the last UpdateCollisions and tests nothing itself, so it is only right
// once that has run after the latest move. Threads that are gone do not count, and with no threads
// at all the answer is true.
bool CUntangleMinigame::IsSolved() const
{
    for (const std::weak_ptr<CUntangledThread>& entry : m_Threads)
    {
        const std::shared_ptr<CUntangledThread> thread = entry.lock();
        if (thread && thread->IsColliding())
            return false;
    }
    return true;
}

void CUntangleMinigame::DisableKnots()
{
    for (const std::weak_ptr<CUntangledKnot>& entry : m_Knots)
    {
        if (const std::shared_ptr<CUntangledKnot> knot = entry.lock())
            knot->SetNoInput(true);
    }
}

void CUntangleMinigame::KnotDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    const std::shared_ptr<CUntangledKnot> knot = DynamicCast<CUntangledKnot>(info.m_Sender);
    if (!knot)
        return;
    if (drag != nullptr)
        drag->layer = knot->GetLayer();
    knot->MoveDownToLast();
    if (!m_GrabSound.empty())
        FindSound(m_GrabSound);
}

void CUntangleMinigame::KnotDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    const std::shared_ptr<CUntangledKnot> knot = DynamicCast<CUntangledKnot>(info.m_Sender);
    if (!knot || drag == nullptr)
        return;
    const vec2 point = drag->position + drag->offset;
    // A refused point leaves the knot at its last accepted place with the drag still on, so it
    // follows again once the pointer comes back inside the minigame's area.
    if (!IsFinitePoint(point) || !IsPointInside(point.x, point.y))
        return;
    knot->SetPositionAbsolute(point);
    UpdateCollisions();
}

void CUntangleMinigame::KnotDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* /*drag*/)
{
    if (DynamicCast<CUntangledKnot>(info.m_Sender) && !m_DropSound.empty())
        FindSound(m_DropSound);
    // The win is tested on the drop alone: a layout without crossings that is merely passed
    // through during a drag does not end the game.
    if (m_Gliding || !IsRunning())
        return;
    if (IsSolved())
    {
        DisableKnots();
        FinishGame();
    }
}

// Does not finish the game itself: it locks the knots, notes where each one stands and leaves the
// rest to Update. A second skip during the glide is ignored, as it would start the timing over.
void CUntangleMinigame::SkipGame()
{
    if (m_Gliding || !IsRunning())
        return;
    KeepSkipUntilFinish();
    DisableKnots();
    m_GlideTime = 0.0f;
    m_Gliding = true;
    for (const std::weak_ptr<CUntangledKnot>& entry : m_Knots)
    {
        if (const std::shared_ptr<CUntangledKnot> knot = entry.lock())
            knot->SetGlideStart(knot->GetPosition());
    }
}

void CUntangleMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!m_Gliding)
        return;
    // A frame time that is negative or not a number adds nothing, so it can neither turn the glide
    // back nor spoil the sum.
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_GlideTime += frameTime;
    if (m_GlideTime >= kGlideSeconds)
    {
        m_GlideTime = kGlideSeconds;
        // Cleared before FinishGame, so that a call from there into FastForward or IsAnimating
        // takes the glide as over and does not finish a second time.
        m_Gliding = false;
        FinishGame();
        UpdateCollisions();
        return;
    }
    const float t = m_GlideTime / kGlideSeconds;
    for (const std::weak_ptr<CUntangledKnot>& entry : m_Knots)
    {
        const std::shared_ptr<CUntangledKnot> knot = entry.lock();
        if (!knot)
            continue;
        const vec2 start = knot->GetGlideStart();
        // Interpolates from the recorded start, not from the current place, so the pace is even:
        // from 100 to 300, half the time gives 200. A knot whose result is not finite stays where
        // it is.
        const vec2 to = start + (knot->GetSolution() - start) * t;
        if (IsFinitePoint(to))
            knot->SetPosition(to);
    }
    UpdateCollisions();
}

// Cuts a running glide short by setting each knot on its solution and finishing at once; without a
// glide only the base class acts.
void CUntangleMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!m_Gliding)
        return;
    for (const std::weak_ptr<CUntangledKnot>& entry : m_Knots)
    {
        const std::shared_ptr<CUntangledKnot> knot = entry.lock();
        if (knot && IsFinitePoint(knot->GetSolution()))
            knot->SetPosition(knot->GetSolution());
    }
    m_Gliding = false;
    FinishGame();
}

// During the glide the answer is yes without asking the base class, and remaining keeps the value
// the caller gave it.
bool CUntangleMinigame::IsAnimating(float& remaining)
{
    if (m_Gliding)
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CUntangleMinigame::Destroy()
{
    m_Threads.clear();
    m_Knots.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
