#pragma once
// The light beams: inside a play area (the bounding box) sources send straight coloured beams; a beam ends
// at the first piece it meets or at the area's border; mirrors send it on from their active walls; the
// player clicks rotatable pieces to turn them by a fixed step and the beams follow at once. Targets want
// beams from given sources and of given colours, and may take on the mixed colour of their light through
// the box's colour rules. Every target of the plain target class correctly hit finishes the minigame.
//
// Beams are pooled by the box: turning pieces moves beam objects between an active and a free list, and new
// ones are made only when more are needed at once than ever before.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBeamsMGBoundingBox;
class CBeamsMGElement;
class CBeamsMGMirror;
class CBeamsMGSource;
class CBeamsMGTarget;
class CParticleEffect2D;
class CTriggerDef;

namespace Beams
{
// Where two segments p1-p2 and p3-p4 cross, ends included; false for parallel segments and for a crossing
// that is no finite point.
bool SegmentsIntersect(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4, vec2& point);
// The crossing of the segment with the quadrilateral's edges A-B, B-C, C-D, D-A nearest to the start.
bool IntersectSegmentWithQuad(const vec2& start, const vec2& end, const std::array<vec2, 4>& quad, vec2& point);
// Whether the point lies on the segment a-b, within 0.001.
bool IsPointOnSegment(const vec2& a, const vec2& b, const vec2& point);
// The direction of the line through the two points folded into [-pi/2, pi/2]; 0 for two equal points (or
// points too close to give a direction), which have no line.
float GetLineAngle(const vec2& p1, const vec2& p2);
// How deep a chain may reflect: a beam of a greater depth is not reflected again.
constexpr uint32_t kMaxReflectedDepth = 10;
} // namespace Beams

// One straight segment of a chain, drawn as a panel stretched from its start to its end.
class CBeamsMGBeam : public CPanel
{
    TV_RTTI_CLASS(CBeamsMGBeam, CPanel)

public:
    void UpdateSizes();
    void SetEndPoint(float x, float y);
    void SetBeamColor(const color& value);
    // Start (0, 0), end (0, 10), laid out and hidden; the elements it knew are kept until reuse.
    void Reset();
    // The old hit effect, when there is one, is destroyed.
    void SetHitFX(const std::shared_ptr<CParticleEffect2D>& effect);
    const std::shared_ptr<CParticleEffect2D>& GetHitFX() const { return m_HitFX; }
    bool IntersectElement(CBeamsMGElement& element, vec2& point) const;

    void SetSource(const std::shared_ptr<CBeamsMGElement>& source) { m_Source = source; }
    const std::shared_ptr<CBeamsMGElement>& GetSource() const { return m_Source; }
    void SetEmitter(const std::shared_ptr<CBeamsMGElement>& emitter) { m_Emitter = emitter; }
    const std::shared_ptr<CBeamsMGElement>& GetEmitter() const { return m_Emitter; }
    void SetHitElement(const std::shared_ptr<CBeamsMGElement>& element) { m_HitElement = element; }
    const std::shared_ptr<CBeamsMGElement>& GetHitElement() const { return m_HitElement; }

    void SetStart(const vec2& start) { m_Start = start; }
    const vec2& GetStart() const { return m_Start; }
    void SetEnd(const vec2& end) { m_End = end; }
    const vec2& GetEnd() const { return m_End; }
    const color& GetBeamColor() const { return m_BeamColor; }
    void SetDepth(uint32_t depth) { m_Depth = depth; }
    uint32_t GetDepth() const { return m_Depth; }
    float GetSquaredLength() const;

    void Destroy() override;

private:
    void CollectEffects();

    std::shared_ptr<CBeamsMGElement> m_Source;
    std::shared_ptr<CBeamsMGElement> m_Emitter;
    std::shared_ptr<CBeamsMGElement> m_HitElement;
    std::shared_ptr<CParticleEffect2D> m_HitFX;
    // The particle effects of the beam's own subtree, gathered once: a beam's children never change, and a
    // layout runs at every turn.
    std::vector<std::weak_ptr<CParticleEffect2D>> m_Effects;
    bool m_EffectsCollected = false;
    vec2 m_Start{0.0f, 0.0f};
    vec2 m_End{0.0f, 0.0f};
    color m_BeamColor{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_Depth = 0;
};

// A piece of the box: turned by clicks, stops beams and reports being hit. A plain element is a blocker.
class CBeamsMGElement : public CMinigameObject
{
    TV_RTTI_CLASS(CBeamsMGElement, CMinigameObject)

public:
    using SBeams = std::vector<std::shared_ptr<CBeamsMGBeam>>;

    void SetBoundingBox(const std::shared_ptr<CBeamsMGBoundingBox>& box);
    const std::shared_ptr<CBeamsMGBoundingBox>& GetBoundingBox() const { return m_Box; }
    void AddIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    void RemoveIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    // The entry taken out without events, as a turned mirror drops a beam it no longer blocks.
    void ForgetIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    SBeams& GetIncomingBeams() { return m_Incoming; }
    SBeams& GetOutgoingBeams() { return m_Outgoing; }

    bool CanBeRotated() const { return m_CanBeRotated; }
    float GetRotationAngle() const { return m_RotationAngle; }
    float GetCorrectRotation() const { return m_CorrectRotation; }
    float GetHighlightTimeLeft() const { return m_HighlightLeft; }
    // The wall flags by the edges they govern: "Left" the edge at x = width, "Right" the edge at x = 0.
    bool IsLeftActive() const { return m_WallLeft; }
    bool IsTopActive() const { return m_WallTop; }
    bool IsRightActive() const { return m_WallRight; }
    bool IsBottomActive() const { return m_WallBottom; }

    // What the box's walks ask, worked out once the box has collected the element: whether the class is
    // exactly the source's, a mirror's, a target's kind or exactly the target's.
    bool IsExactSource() const { return m_IsExactSource; }
    bool IsMirror() const { return m_IsMirror; }
    bool IsTarget() const { return m_IsTarget; }
    bool IsExactTarget() const { return m_IsExactTarget; }

    virtual void BeginHit(const std::shared_ptr<CBeamsMGBeam>& beam);
    virtual void EndHit(const std::shared_ptr<CBeamsMGBeam>& beam);

    void Update(float frameTime) override;
    void Destroy() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

protected:
    // The element's own trigger and action list of a beam arriving or leaving.
    void FireHitEvents(bool start);
    SBeams m_Incoming;
    SBeams m_Outgoing;

private:
    bool IsClickBlocked() const;

    std::shared_ptr<CBeamsMGBoundingBox> m_Box;
    bool m_CanBeRotated = false;
    float m_RotationAngle = 0.0f;
    float m_CorrectRotation = 0.0f;
    float m_HighlightTime = 0.5f;
    bool m_WallLeft = true;
    bool m_WallTop = true;
    bool m_WallRight = true;
    bool m_WallBottom = true;
    float m_HighlightLeft = 0.0f;
    bool m_IsExactSource = false;
    bool m_IsMirror = false;
    bool m_IsTarget = false;
    bool m_IsExactTarget = false;

    static std::weak_ptr<CTriggerDef> s_StartHitTrigger;
    static std::weak_ptr<CTriggerDef> s_EndHitTrigger;
};

class CBeamsMGSource : public CBeamsMGElement
{
    TV_RTTI_CLASS(CBeamsMGSource, CBeamsMGElement)

public:
    // Nothing while the source has no box or already has its beam.
    virtual void EmitBeam();
    // The beam and everything it caused downstream taken away, end-of-hit events fired.
    virtual void RetractBeam();
    const color& GetSourceColor() const { return m_BeamColor; }

private:
    color m_BeamColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class CBeamsMGMirror : public CBeamsMGElement
{
    TV_RTTI_CLASS(CBeamsMGMirror, CBeamsMGElement)

public:
    // Reflects from the wall the beam ended on when that wall is active, then the start-of-hit events; a
    // beam that is not reflected stops here silently.
    void BeginHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
    // Takes the beam's reflection and its chain away, then the end-of-hit events; nothing for a beam never
    // reflected.
    void EndHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
};

// A colour rule of the box: a mixed colour close to "Input" becomes "Output".
class CBeamsMGColor : public CHierarchyObject
{
    TV_RTTI_CLASS(CBeamsMGColor, CHierarchyObject)

public:
    const color& GetInput() const { return m_Input; }
    const color& GetOutput() const { return m_Output; }
    void SetRule(const color& input, const color& output)
    {
        m_Input = input;
        m_Output = output;
    }

private:
    color m_Input{0.0f, 0.0f, 0.0f, 0.0f};
    color m_Output{0.0f, 0.0f, 0.0f, 0.0f};
};

class CBeamsMGTarget : public CBeamsMGElement
{
    TV_RTTI_CLASS(CBeamsMGTarget, CBeamsMGElement)

public:
    bool IsCorrectlyHit() const;
    void UpdateHitState();
    void UpdateColor();
    color MixColors(const std::vector<color>& colors) const;
    bool IsCorrectFlagSet() const { return m_Correct; }

    void BeginHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
    void EndHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;

private:
    std::vector<reference_ptr<CBeamsMGElement>> m_RequiredSources;
    std::vector<color> m_RequiredColors;
    bool m_ChangeColorWhenHit = false;
    bool m_IncludeInitialColor = false;
    color m_InitialColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Correct = false;
    size_t m_PreviousCount = 0;
    // Scratch lists kept between calls so that an evaluation makes none.
    mutable std::vector<color> m_ColorScratch;
    mutable std::vector<color> m_MixScratch;
};

class CBeamsMinigame;

// The play area: owns the pieces' list, the beams and their pool, and the settings of the beams.
class CBeamsMGBoundingBox : public CPanel
{
    TV_RTTI_CLASS(CBeamsMGBoundingBox, CPanel)

public:
    void UpdateBeams(bool force);
    void ClearBeams(bool force);
    void Solve();
    void CollectElements();
    void OnElementRotated(const std::shared_ptr<CBeamsMGElement>& element);
    void SetMinigame(const std::shared_ptr<CBeamsMinigame>& minigame);
    std::shared_ptr<CBeamsMinigame> GetMinigame() const;
    bool AreBeamsActive() const { return m_BeamsActive; }

    std::shared_ptr<CBeamsMGBeam> CreateBeam();
    void RecycleBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    vec2 GetBeamExitPoint(CBeamsMGBeam& beam);
    std::shared_ptr<CBeamsMGElement> FindNearestHit(CBeamsMGBeam& beam, vec2& point);
    void UpdateMirror(const std::shared_ptr<CBeamsMGMirror>& mirror);
    // The colour rules, collected on first use.
    const std::vector<std::shared_ptr<CBeamsMGColor>>& GetTargetColors();

    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetActiveBeams() const { return m_Active; }
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetFreeBeams() const { return m_Free; }
    const std::vector<std::weak_ptr<CBeamsMGElement>>& GetElements() const { return m_Elements; }
    const std::shared_ptr<CHierarchyObject>& GetBeamRoot() const { return m_BeamRoot; }
    // How many beam objects the box has made since it was created.
    uint64_t GetCreatedBeamCount() const { return m_CreatedBeams; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;

private:
    // False when the minigame resolves, does not run and force is false.
    bool IsActiveFor(bool force) const;
    void UpdateTargets();
    void TestSolution();
    std::shared_ptr<CBeamsMGBeam> MakeNewBeam();

    reference_ptr<CBeamsMGBeam> m_BeamTemplate;
    std::string m_GenerationHitmap;
    reference_ptr<CParticleEffect2D> m_HitEffect;
    reference_ptr<CBeamsMinigame> m_Minigame;
    bool m_BeamsActive = false;

    std::vector<std::weak_ptr<CBeamsMGElement>> m_Elements;
    // The targets among the elements: a turn re-tests only them, not every mirror's reference.
    std::vector<std::weak_ptr<CBeamsMGElement>> m_Targets;
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_Active;
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_Free;
    std::shared_ptr<CHierarchyObject> m_BeamRoot;
    std::vector<std::shared_ptr<CBeamsMGColor>> m_Colors;
    // A turned mirror's re-trace works on copies of its incoming list; kept so that a turn makes none.
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_MirrorScratch;
    std::vector<std::shared_ptr<CBeamsMGBeam>> m_MirrorKept;
    uint64_t m_CreatedBeams = 0;
};

class CBeamsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBeamsMinigame, CBaseMinigame)

public:
    std::shared_ptr<CBeamsMGBoundingBox> GetBoundingBox() const;

    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    reference_ptr<CBeamsMGBoundingBox> m_BoundingBox;
};
} // namespace Tovra
