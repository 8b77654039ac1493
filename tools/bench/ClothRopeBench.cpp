// One frame of a 20 x 20 cloth and a 500-point rope ("ClothRope/engine": a grid-wave CCloth2D's update, which
// puts its 400 control points at their bases plus two sines each and rewrites the 361 quads of its vertex
// image in place, and a CRopeObject's update, which steps its cord of 500 points through 8 passes over its
// links and the Verlet integration, frames the ribbon and rewrites its three drawables in place, all on the
// null renderer's drawables) beside bare loops doing the same to plain arrays ("ClothRope/bare": the same
// sines, the same four corners a cell, the same link passes, Verlet steps and ribbon edges, the same vertex
// positions written three times; the texture coordinates of both stay as built). 3,000 frames each. Before timing, the bare side checks that its cloth vertices and
// rope points are those of the engine after the same frames.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Physics/CRopeObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Physics/CCloth2D.h"
#include "core/Source/Physics/CRopeObjectCord.h"
#include "core/Source/Physics/CVertexImage.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tools/bench/BenchNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr float kClothRopeFrame = 1.0f / 60.0f;
constexpr int kClothRopeFrames = 3000;
constexpr int kClothRopeWarmUp = 30;
constexpr uint32_t kClothDensity = 20;
constexpr float kClothWidth = 400.0f;
constexpr float kClothHeight = 300.0f;
constexpr int32_t kRopePoints = 500;
constexpr float kRopeLength = 1000.0f;
constexpr int kRopeDrawables = 3;

void SetClothRopeField(CRttiClass& object, const std::string& name, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(value.c_str());
}

// The cloth and the rope in a hierarchy whose resources are loaded, so their drawables hold buffers of the
// null renderer.
class CClothRopeScene
{
public:
    CClothRopeScene()
    {
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Hierarchy->LoadResources();
        m_Cloth = m_Hierarchy->CreateObject<CCloth2D>("Banner", nullptr);
        SetClothRopeField(*m_Cloth, "|General|Graphics.Width", std::to_string(kClothWidth));
        SetClothRopeField(*m_Cloth, "|General|Graphics.Height", std::to_string(kClothHeight));
        SetClothRopeField(*m_Cloth, "X density", std::to_string(kClothDensity));
        SetClothRopeField(*m_Cloth, "Y density", std::to_string(kClothDensity));
        SetClothRopeField(*m_Cloth, "X const amplitude", "3");
        SetClothRopeField(*m_Cloth, "Cloth type", "3");
        m_Reel = m_Hierarchy->CreateObject<CPanel>("Reel", nullptr);
        m_Reel->SetPosition(vec2{100.0f, 100.0f});
        m_Rope = m_Hierarchy->CreateObject<CRopeObject>("Hose", nullptr);
        m_Rope->SetPosition(vec2{700.0f, 200.0f});
        SetClothRopeField(*m_Rope, "Start Pos Widget", GuidToString(m_Reel->GetGuid()));
        SetClothRopeField(*m_Rope, "Rope Length", std::to_string(kRopeLength));
        SetClothRopeField(*m_Rope, "Rope Joints Count", std::to_string(kRopePoints));
        m_Rope->OnLoad();
    }
    ~CClothRopeScene()
    {
        m_Cloth.reset();
        m_Rope.reset();
        m_Reel.reset();
        m_Hierarchy->Finalize();
    }

    bool IsReady() const
    {
        return m_Renderer.IsStarted() && m_Cloth->GetVertexImage() && m_Cloth->GetControlPoints().size() == 400 &&
               m_Rope->GetCord() && m_Rope->GetRopeDrawable();
    }
    void Frame()
    {
        m_Cloth->Update(kClothRopeFrame);
        m_Rope->Update(kClothRopeFrame);
    }
    const CCloth2D& Cloth() const { return *m_Cloth; }
    const CRopeObject& Rope() const { return *m_Rope; }
    // The rope's two ends in the space its drawables draw in (the reel's), as its own steps take them.
    void RopeEnds(vec2& own, vec2& start) const
    {
        own = m_Reel->WorldToLocal(m_Rope->GetPositionAbsolute(), true);
        start = m_Reel->WorldToLocal(m_Reel->GetPositionAbsolute(), true);
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CCloth2D> m_Cloth;
    std::shared_ptr<CPanel> m_Reel;
    std::shared_ptr<CRopeObject> m_Rope;
};

// The bare frame over plain arrays, laid out from the engine's cloth and cord once.
class CClothRopeBareFrame
{
public:
    CClothRopeBareFrame(const CCloth2D& cloth, const CRopeObjectCord& cord, const vec2& ownEnd,
                        const vec2& startEnd)
        : m_OwnEnd(ownEnd), m_StartEnd(startEnd), m_Width(cord.GetWidth()), m_Iterations(cord.GetIterations())
    {
        for (const CCloth2D::SControlPoint& point : cloth.GetControlPoints())
            m_Waves.push_back({point[0], point[1], point[2], point[3], point[4], point[5], point[6], point[7]});
        m_Positions.resize(m_Waves.size());
        // The corners of each cell in drawing order, by control point (or fixed, with its position).
        const auto& rows = cloth.GetVertexImage()->GetRows();
        for (size_t i = 0; i + 1 < rows.size(); ++i)
        {
            for (size_t j = 0; j + 1 < rows[i].size(); ++j)
            {
                for (const SVertexImageVertex* v : {&rows[i][j], &rows[i][j + 1], &rows[i + 1][j + 1], &rows[i + 1][j]})
                    m_Corners.push_back({v->source, v->x, v->y});
            }
        }
        m_ClothVertices.resize(m_Corners.size() * 2);
        for (const SCordPoint& point : cord.GetPoints())
            m_Rope.push_back({point.position, point.previous, point.acceleration, {}, {}, point.pinned});
        for (const SCordLink& link : cord.GetLinks())
            m_Links.push_back(link);
        m_Offsets.resize(m_Rope.size());
        m_RopeVertices.resize(m_Rope.size() * 2 * 2 * kRopeDrawables);
    }

    void Run()
    {
        m_Clock += kClothRopeFrame;
        for (size_t i = 0; i < m_Waves.size(); ++i)
        {
            const SWave& w = m_Waves[i];
            m_Positions[i] = vec2{w.x + w.xAmp * std::sin(w.xSpeed * m_Clock + w.xShift),
                                  w.y + w.yAmp * std::sin(w.ySpeed * m_Clock + w.yShift)};
        }
        float* out = m_ClothVertices.data();
        for (const SCorner& corner : m_Corners)
        {
            const bool moves = corner.source >= 0 && static_cast<size_t>(corner.source) < m_Positions.size();
            *out++ = moves ? m_Positions[static_cast<size_t>(corner.source)].x : corner.x;
            *out++ = moves ? m_Positions[static_cast<size_t>(corner.source)].y : corner.y;
        }
        StepRope();
    }

    const std::vector<vec2>& ClothPositions() const { return m_Positions; }
    vec2 RopePoint(size_t i) const { return m_Rope[i].position; }
    vec2 RopeEdge(size_t i) const { return m_Rope[i].edgeA; }
    const float* Vertices() const { return m_RopeVertices.data(); }

private:
    struct SWave
    {
        float x, y, xAmp, xSpeed, xShift, yAmp, ySpeed, yShift;
    };
    struct SCorner
    {
        int32_t source;
        float x, y;
    };
    struct SPoint
    {
        vec2 position, previous, acceleration, edgeA, edgeB;
        bool pinned;
    };

    void Relax(const SCordLink& link)
    {
        SPoint& a = m_Rope[link.a];
        SPoint& b = m_Rope[link.b];
        const vec2 d = b.position - a.position;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(length >= CRopeObjectCord::kShortestLink))
            return;
        const vec2 c = d * ((1.0f - link.rest / length) * 0.5f);
        if (!a.pinned)
            a.position = a.position + c;
        if (!b.pinned)
            b.position = b.position - c;
    }

    void StepRope()
    {
        m_Rope.front().position = m_OwnEnd;
        m_Rope.back().position = m_StartEnd;
        for (int pass = 0; pass < m_Iterations; ++pass)
        {
            if (pass % 2 == 0)
                for (const SCordLink& link : m_Links)
                    Relax(link);
            else
                for (auto it = m_Links.rbegin(); it != m_Links.rend(); ++it)
                    Relax(*it);
        }
        for (SPoint& point : m_Rope)
        {
            if (point.pinned)
                continue;
            const vec2 velocity = (point.position - point.previous) * 0.8f + point.acceleration * CRopeObject::kFrameStep;
            point.previous = point.position;
            point.position = point.position + velocity;
        }
        const size_t count = m_Rope.size();
        for (size_t i = 0; i < count; ++i)
        {
            const size_t from = i + 1 < count ? i : i - 1;
            vec2 direction = m_Rope[from + 1].position - m_Rope[from].position;
            const float squared = direction.x * direction.x + direction.y * direction.y;
            if (squared != 0.0f)
                direction = direction * (1.0f / std::sqrt(squared));
            m_Offsets[i] = vec2{-direction.y, direction.x} * (m_Width * 0.5f);
        }
        vec2 previous = m_Offsets[0];
        for (size_t i = 0; i < count; ++i)
        {
            const vec2 average = (m_Offsets[i] + previous) * 0.5f;
            previous = m_Offsets[i];
            m_Rope[i].edgeB = m_Rope[i].position + average;
            m_Rope[i].edgeA = m_Rope[i].position - average;
        }
        float* out = m_RopeVertices.data();
        for (int drawable = 0; drawable < kRopeDrawables; ++drawable)
        {
            for (size_t i = 0; i < count; ++i)
            {
                *out++ = m_Rope[i].edgeA.x;
                *out++ = m_Rope[i].edgeA.y;
                *out++ = m_Rope[i].edgeB.x;
                *out++ = m_Rope[i].edgeB.y;
            }
        }
    }

    std::vector<SWave> m_Waves;
    std::vector<vec2> m_Positions;
    std::vector<SCorner> m_Corners;
    std::vector<float> m_ClothVertices;
    std::vector<SPoint> m_Rope;
    std::vector<SCordLink> m_Links;
    std::vector<vec2> m_Offsets;
    std::vector<float> m_RopeVertices;
    vec2 m_OwnEnd;
    vec2 m_StartEnd;
    float m_Width = 0.0f;
    int32_t m_Iterations = 0;
    float m_Clock = 0.0f;
};

void ClothRopeEngine(benchmark::State& state)
{
    CClothRopeScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("no renderer, cloth or rope");
        return;
    }
    for (int i = 0; i < kClothRopeWarmUp; ++i)
        scene.Frame();
    for (auto _ : state)
    {
        scene.Frame();
        benchmark::DoNotOptimize(scene.Cloth().GetAnimatedPositions().data());
        benchmark::DoNotOptimize(scene.Rope().GetCord()->GetPoints().data());
    }
    state.SetItemsProcessed(state.iterations() * (kClothDensity * kClothDensity + kRopePoints));
}

void ClothRopeBare(benchmark::State& state)
{
    vec2 own;
    vec2 start;
    {
        // The engine's cloth and rope after the warm-up against the bare loops': the same positions, or the
        // comparison is void.
        CClothRopeScene scene;
        if (!scene.IsReady())
        {
            state.SkipWithError("no renderer, cloth or rope");
            return;
        }
        scene.RopeEnds(own, start);
        CClothRopeBareFrame check(scene.Cloth(), *scene.Rope().GetCord(), own, start);
        for (int i = 0; i < kClothRopeWarmUp; ++i)
        {
            scene.Frame();
            check.Run();
        }
        const std::vector<vec2>& cloth = scene.Cloth().GetAnimatedPositions();
        bool same = cloth.size() == check.ClothPositions().size();
        for (size_t i = 0; same && i < cloth.size(); ++i)
            same = std::fabs(cloth[i].x - check.ClothPositions()[i].x) < 1e-3f &&
                   std::fabs(cloth[i].y - check.ClothPositions()[i].y) < 1e-3f;
        const auto& points = scene.Rope().GetCord()->GetPoints();
        for (size_t i = 0; same && i < points.size(); i += 7)
            same = points[i].position == check.RopePoint(i) && points[i].edgeA == check.RopeEdge(i);
        if (!same)
        {
            state.SkipWithError("the bare loops' cloth or rope differs from the engine's");
            return;
        }
    }
    CClothRopeScene layout;
    CClothRopeBareFrame bare(layout.Cloth(), *layout.Rope().GetCord(), own, start);
    for (int i = 0; i < kClothRopeWarmUp; ++i)
        bare.Run();
    for (auto _ : state)
    {
        bare.Run();
        benchmark::DoNotOptimize(bare.Vertices());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kClothDensity * kClothDensity + kRopePoints));
}
} // namespace

BENCHMARK(ClothRopeEngine)->Name("ClothRope/engine")->Iterations(kClothRopeFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClothRopeBare)->Name("ClothRope/bare")->Iterations(kClothRopeFrames)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
