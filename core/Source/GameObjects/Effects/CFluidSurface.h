#pragma once
// A water surface in a widget's rectangle: a grid of vertices in a small 3-D scene of its own (a
// quadrilateral of water seen by a perspective camera), projected into the widget and drawn as one textured
// mesh. Every frame the heights are a sum of circular sine waves from the CFluidWaveGenerator children (three
// built-in waves without any); the reflection coordinates into the sphere map follow the waves, and
// CFluidSurfaceProbe children make other widgets ride the water.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxCustom2D;

class CFluidWaveGenerator : public CHierarchyObject
{
    TV_RTTI_CLASS(CFluidWaveGenerator, CHierarchyObject)

public:
    float m_Amplitude = 0.3f;
    float m_Frequency = 0.8f;
    float m_PhaseSpeed = 3.0f;
    vec2 m_Origin{0.0f, 0.0f};
};

class CFluidSurfaceProbe : public CHierarchyObject
{
    TV_RTTI_CLASS(CFluidSurfaceProbe, CHierarchyObject)

public:
    std::shared_ptr<CWidget> GetTarget() const { return m_Target.lock(); }
    void SetTarget(const std::shared_ptr<CWidget>& target) { m_Target = reference_ptr<CWidget>(target); }

    reference_ptr<CWidget> m_Target;
    float m_X = 0.0f;
    float m_Y = 0.0f;
};

class CFluidSurface : public CWidget
{
    TV_RTTI_CLASS(CFluidSurface, CWidget)

public:
    // Segment counts from a file are clamped to this: the scratch grid and the 16-bit indices stay bounded.
    static constexpr int32_t kMaxSegments = 256;
    // Grids up to this many points (65 x 65) use the fixed buffer; larger ones allocate for the call.
    static constexpr size_t kFixedGridPoints = 65 * 65;

    struct SWave
    {
        float amplitude = 0.0f;
        float k = 0.0f;
        float w = 0.0f;
        float originX = 0.0f;
        float originY = 0.0f;
    };
    struct SGridPoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float h = 0.0f;
    };

    CFluidSurface();
    ~CFluidSurface() override;

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    // The pre-render builds a mesh a change left for later, before the drawables are numbered and drawn.
    void RefreshRenderState() override;

    void BuildMesh();
    // A change of the grid leaves the build to the first that needs the mesh (a frame, the pre-render, a
    // reader): content, scripts and the editor set the counts one after another, and each build is the
    // whole grid.
    void MarkMeshStale();
    void EnsureMesh()
    {
        if (m_MeshStale)
            BuildMesh();
    }
    bool IsMeshStale() const { return m_MeshStale; }
    int32_t GetMeshBuilds() const { return m_MeshBuilds; }
    // Builds the water's geometry into the given drawable, which becomes the surface's mesh (BuildMesh hands
    // it one attached to the surface; a caller without a scene may hand it one of its own).
    void BuildMeshInto(const std::shared_ptr<IGfxCustom2D>& mesh);
    void UpdateTransform();
    void Simulate(float time);

    // Row fractions f(0) .. f(rows) for `rows` mesh rows and a vertical stretch (the last is the scratch
    // row).
    static void RowFractions(int32_t rows, float stretch, float* out);
    // 1 / sqrt(s) by the bit-pattern estimate and one Newton step. Inline: the per-cell loops call it twice
    // a cell, and a call into the shared library could not be inlined.
    static float FastInverseSqrt(float s)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(s);
        const float y0 = std::bit_cast<float>(0x5f3759dfu - (bits >> 1));
        return y0 * (1.5f - 0.5f * s * y0 * y0);
    }
    // Whether a probe's projected point (x, y, z, w) can place its target: w not 0 and x, y, w finite. A point
    // behind the camera or not finite would put "nan" into the target and its saved game.
    static bool IsProbePointUsable(const float q[4])
    {
        return q[3] != 0.0f && std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[3]);
    }
    // The height of one grid point (the wave sum), as the simulation computes it.
    static float WaveHeight(const SWave* waves, size_t count, float x, float y, float time);

    void SetSegments(int32_t x, int32_t y);
    int32_t GetSegmentsX() const { return m_SegmentsX; }
    int32_t GetSegmentsY() const { return m_SegmentsY; }
    void SetVerticalStretch(float stretch) { m_VerticalStretch = std::max(0.0f, stretch); }
    std::shared_ptr<IGfxCustom2D> GetMesh()
    {
        EnsureMesh();
        return m_Mesh;
    }
    const matrix4& GetScreenMatrix() const { return m_ScreenMatrix; }
    // The camera's matrix and the reflection's basis (row-major 3 x 3) of the last transform update.
    const matrix4& GetEyeMatrix() const { return m_EyeMatrix; }
    const std::array<float, 9>& GetReflectionBasis() const { return m_ReflectionBasis; }
    // What the last simulation used: the waves, and whether its scratch grid was allocated.
    size_t GetLastWaveCount() const { return m_LastWaveCount; }
    bool LastGridWasAllocated() const { return m_LastGridAllocated; }
    size_t GetLastGridPoints() const { return m_LastGridPoints; }
    float GetTime() const { return m_Time; }

private:
    void ConvertVersion0();
    void BuildProjection();
    void ApplyTextures();
    size_t CollectWaves(SWave* waves, size_t capacity);
    bool CanSimulate() const;
    // One frame of waves on the current transform (Simulate updates it first; Update already has).
    void SimulateWaves(float time);
    // The scratch grid as three planes of (columns) x (rows + 1) values each, so the per-cell loop reads
    // contiguous heights.
    struct SGridPlanes
    {
        float* x;
        float* y;
        float* h;
    };
    void MoveProbes(const SGridPlanes& grid, size_t columns);

    int32_t m_ObjectVersion = 0;
    int32_t m_SegmentsX = 24;
    int32_t m_SegmentsY = 24;
    float m_ReflectionAngleAdjust = 0.0698132f;
    float m_Time = 0.0f;
    float m_WaveSpeedMultiplier = 1.0f;
    vec2 m_TopLeft{-4.0f, -4.0f};
    vec2 m_TopRight{4.0f, -4.0f};
    vec2 m_BottomLeft{-4.0f, 4.0f};
    vec2 m_BottomRight{4.0f, 4.0f};
    float m_VerticalStretch = 0.0f;
    float m_WaveMultiplier = 1.0f;
    float m_Waves3DMultiplier = 1.0f;
    vec2 m_SphereTopLeft{0.0f, 0.0f};
    vec2 m_SphereBottomRight{1.0f, 1.0f};
    std::string m_SphereMap = "sph.png";
    std::string m_DetailTexture;
    std::shared_ptr<IGfxCustom2D> m_Mesh;
    std::shared_ptr<IGfxCustom2D> m_Grid;
    reference_ptr<CWidget> m_DetailHelper;
    bool m_GeometryBuilt = false;
    bool m_MeshStale = false;
    int32_t m_MeshBuilds = 0;
    // What the meshes hold besides the per-frame positions and reflections: the tint last written to their
    // colours, and whether the detail coordinates are the grid's (as built) rather than projected. While
    // these stay, a frame leaves those arrays alone.
    bool m_TintWritten = false;
    color m_WrittenTint{};
    bool m_DetailCoordsOnGrid = false;
    bool m_ShowGrid = true;
    bool m_Waves3D = true;
    bool m_ScreenSpaceDetail = false;
    int32_t m_DetailAlphaOp = 0;
    int32_t m_DetailColorOp = 0;
    uint32_t m_AlphaMode = 1;
    vec3 m_CameraPosition{0.0f, -1.0f, 7.0f};
    vec3 m_CameraRotation{0.0f, 0.0f, 0.0f};
    matrix4 m_Projection = matrix4::Identity();
    matrix4 m_EyeMatrix = matrix4::Identity();
    matrix4 m_ScreenMatrix = matrix4::Identity();
    std::array<float, 9> m_ReflectionBasis{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    float m_HorizontalMultiplier = 0.0f;
    float m_LegacyWidth = 8.0f;
    float m_LegacyHeight = 8.0f;
    size_t m_LastWaveCount = 0;
    bool m_LastGridAllocated = false;
    size_t m_LastGridPoints = 0;
    // The fixed scratch grid: a member, so a call needs neither a large stack frame nor the heap.
    std::array<float, kFixedGridPoints * 3> m_FixedGrid{};
    std::array<float, kMaxSegments + 2> m_RowScratch{};
    // One mesh row's depths and sphere-map coordinates, between computing and handing them to the mesh.
    std::array<float, kMaxSegments> m_RowZ{};
    std::array<float, kMaxSegments> m_RowU{};
    std::array<float, kMaxSegments> m_RowV{};
    // Each grid point's distance phase to each wave (its wave number times its distance to the origin),
    // point by point, kept while the grid and the waves' numbers and origins stay: a frame then only adds
    // the time's phase. What it was computed for is kept beside it.
    struct SPhaseKey
    {
        vec2 corners[4];
        float verticalStretch = 0.0f;
        int32_t segmentsX = 0;
        int32_t segmentsY = 0;
    };
    bool ArePhasesFor(const SPhaseKey& key, const SWave* waves, size_t count) const;
    std::vector<float> m_WavePhases;
    std::vector<SWave> m_PhaseWaves;
    SPhaseKey m_PhaseKey;
    bool m_PhasesValid = false;
};
} // namespace Tovra
