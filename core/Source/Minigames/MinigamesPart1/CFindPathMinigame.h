#pragma once
// The find-path map: a hidden route of path points in the minigame's frame, traced with the pointer. A drag
// that begins near the last reached checkpoint (at first the start point) follows the points' connections as
// long as the pointer stays within "Maximum distance from path" of one; reaching a checkpoint commits the
// route so far, straying drops what was traced since the last checkpoint (and may play a scenario), and the
// end point finishes the game. The traced route is drawn as a row of stamps along every travelled connection
// and a mark on every reached checkpoint, two custom drawables of the minigame itself; the trace is run-time
// state only, and a solved map shows the route of its special points whenever its location is entered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CPanel;
class CPathpoint;
class CScenario;
class IGfxCustom2D;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One traced piece of route; a segment and its reverse are the same segment.
struct SPathSegment
{
    std::weak_ptr<CPathpoint> m_First;
    std::weak_ptr<CPathpoint> m_Second;
};

class CFindPathMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CFindPathMinigame, CBaseMinigame)

public:
    // A stamp's four vertices are numbered with 16-bit indices across the whole drawable.
    static constexpr uint32_t kMaxStamps = 16383;
    // A segment of more stamps than this is a content error (a huge map, a density of no number).
    static constexpr uint32_t kMaxSegmentStamps = 4096;

    // ---- Set-up
    void SetMapPanel(const std::shared_ptr<CPanel>& map);
    void SetStampPanels(const std::shared_ptr<CPanel>& path, const std::shared_ptr<CPanel>& checkpoint);
    void SetPathDensity(float density) { m_PathDensity = density; }
    void SetMaximumDistance(uint32_t distance) { m_MaximumDistance = distance; }
    void SetOutOfMapScenario(const std::shared_ptr<CScenario>& scenario);
    void SetMoveSound(const std::string& sound) { m_MoveSound = sound; }

    // ---- The map's drag events
    void OnMapDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapGetExpectedGestures(const SEventCallInfo& info);

    // ---- The route
    void CollectPathpoints();
    void ShowSolution();
    // The segment joining the two points either way, the current ones looked through before the committed.
    std::shared_ptr<SPathSegment> FindSegment(const CPathpoint* a, const CPathpoint* b) const;
    // From p to segment ab, truncated to a whole number.
    static uint32_t DistanceToSegment(const vec2& p, const vec2& a, const vec2& b);
    // The stamps a segment of that length gets at the spacing: none for no length, at most the bound.
    static uint32_t SegmentStampCount(float length, float spacing);
    void RedrawPath(bool firstBuild);

    bool IsOnPath() const { return m_OnPath; }
    std::shared_ptr<CPathpoint> GetCurrent() const { return m_Current.lock(); }
    std::shared_ptr<CPathpoint> GetLastCheckpoint() const { return m_LastCheckpoint.lock(); }
    const std::vector<std::shared_ptr<SPathSegment>>& GetCommittedSegments() const { return m_Committed; }
    const std::vector<std::shared_ptr<SPathSegment>>& GetCurrentSegments() const { return m_Segments; }
    const std::vector<std::weak_ptr<CPathpoint>>& GetReachedCheckpoints() const { return m_Reached; }
    const std::shared_ptr<IGfxCustom2D>& GetPathDrawable() const { return m_PathGfx; }
    const std::shared_ptr<IGfxCustom2D>& GetCheckpointDrawable() const { return m_CheckpointGfx; }

    // ---- Overrides
    void RefreshRenderState() override;
    void EnterLocation() override;
    void Destroy() override;
    void OnLoad() override;
    void UpdateGfx(bool unused = false) override;
    void InitializeGame() override;
    void SkipGame() override;

private:
    void CreatePathGfx();
    void SetupPathGfx();
    bool IsDrawable() const;
    // The pointer in the minigame's frame, from its corner.
    vec2 ToLocal(const SDragGestureEventInfo& drag);
    void Advance(const std::shared_ptr<CPathpoint>& next);
    bool HasReached(const CPathpoint* point) const;
    // The quads of one drawable, gathered and handed over in one call each for the vertices, their
    // coordinates and the triangles, numbered on from the drawable's first vertex.
    struct SQuadWriter
    {
        void Begin(size_t quads);
        // Corners from the upper left: (0, 0), (1, 0), (0, 1), (1, 1); triangles (0, 1, 3) and (0, 3, 2).
        void Add(const vec2& corner, const vec2& size);
        void Write(IGfxCustom2D& drawable, bool rebuild);

        std::vector<float> m_X, m_Y, m_Z, m_U, m_V;
        std::vector<uint16_t> m_Indices;
        size_t m_Vertices = 0;
        size_t m_IndexCount = 0;
    };
    // The stamps from a towards b (b itself gets none).
    void AddSegmentStamps(SQuadWriter& writer, const vec2& a, const vec2& b, uint32_t stamps) const;
    // The stamp spacing of the density as drawn: a density of no number reads 1.
    float StampSpacing(float stampWidth) const;

    reference_ptr<CPanel> m_MapPanel;
    reference_ptr<CPanel> m_PathTexture;
    float m_PathDensity = 1.0f;
    reference_ptr<CPanel> m_CheckpointTexture;
    uint32_t m_MaximumDistance = 40;
    reference_ptr<CScenario> m_OutOfMapScenario;
    std::string m_MoveSound;

    bool m_OnPath = false;
    vec2 m_LastDragPoint{};
    std::vector<std::weak_ptr<CPathpoint>> m_Pathpoints;
    std::weak_ptr<CPathpoint> m_Start;
    std::weak_ptr<CPathpoint> m_End;
    std::weak_ptr<CPathpoint> m_Current;
    std::weak_ptr<CPathpoint> m_Previous;
    std::weak_ptr<CPathpoint> m_LastCheckpoint;
    uint32_t m_RenderOrder = 0;
    std::shared_ptr<IGfxCustom2D> m_PathGfx;
    std::shared_ptr<IGfxCustom2D> m_CheckpointGfx;
    std::vector<std::shared_ptr<SPathSegment>> m_Committed;
    std::vector<std::shared_ptr<SPathSegment>> m_Segments;
    std::vector<std::weak_ptr<CPathpoint>> m_Reached;
    bool m_StampLimitWarned = false;
    // The stamps and marks the drawables were last built for; -1 before the first build.
    int64_t m_PathStampsBuilt = -1;
    int64_t m_MarksBuilt = -1;
    SQuadWriter m_Writer;
};
} // namespace Tovra
