// One frame of a 64 x 64 water surface ("FluidSimulate64/engine": the surface's Simulate with its three
// built-in waves, rewriting the positions and sphere-map coordinates of its mesh in place) beside a bare loop
// that computes the same grid, heights, normals, reflections and sphere-map coordinates into plain arrays
// ("FluidSimulate64/bare"). Both hold the same arrays at the end of a frame: the tint and the detail
// coordinates, which do not change from frame to frame, are written once by either side. Before timing, the
// bare side checks that its arrays equal the mesh's for the same time, so neither side can drift into doing
// less work than the other.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Source/GameObjects/Effects/CFluidSurface.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int32_t kFluidSide = 64;

// A surface as a scene would have it; the render system of the started engine lets each frame's update of
// the mesh complete (without one the mesh would take the first frame only).
std::shared_ptr<CFluidSurface> MakeFluidBenchSurface()
{
    auto surface = std::make_shared<CFluidSurface>();
    surface->SetWidth(512.0f);
    surface->SetHeight(384.0f);
    surface->SetSegments(kFluidSide, kFluidSide);
    surface->BuildMeshInto(std::make_shared<CGfxCustom2D>());
    return surface;
}

// The bare frame's output, laid out as the mesh keeps it.
struct SFluidBareArrays
{
    std::vector<vec3> positions;
    std::vector<color> colours;
    std::vector<float> texCoords;
    std::vector<float> texCoords2;
};

// The bare frame: the default surface's corners (-4, -4) to (4, 4), no vertical stretch, the three built-in
// waves, 3-D waves at 10, the whole sphere map; the camera and reflection basis are fixed values handed in.
class CFluidBareFrame
{
public:
    CFluidBareFrame(const matrix4& eye, const std::array<float, 9>& basis, const color& tint)
        : m_Eye(eye), m_Basis(basis)
    {
        const size_t cells = static_cast<size_t>(kFluidSide * kFluidSide);
        m_Out.positions.resize(cells);
        m_Out.colours.assign(cells, tint);
        m_Out.texCoords.resize(cells * 2);
        m_Out.texCoords2.resize(cells * 2);
        const float u = 1.0f / static_cast<float>(kFluidSide - 1);
        for (int32_t r = 0; r < kFluidSide; ++r)
            for (int32_t c = 0; c < kFluidSide; ++c)
            {
                const size_t i = static_cast<size_t>(r * kFluidSide + c) * 2;
                m_Out.texCoords2[i] = static_cast<float>(c) * u;
                m_Out.texCoords2[i + 1] = static_cast<float>(r) * u;
            }
        m_Heights.resize(static_cast<size_t>(kSide * kSide));
        m_X.resize(m_Heights.size());
        m_Y.resize(m_Heights.size());
    }

    void Run(float time)
    {
        constexpr float kPi = 3.1415927f;
        // amplitude, wave number, angular speed, origin: 0.001 a, 2 pi / frequency, 0.1 phase speed k.
        constexpr float kWaves[3][5] = {
            {0.3e-3f, 2.0f * kPi / 0.8f, 4.5f * 0.1f * (2.0f * kPi / 0.8f), 2.0f, 1.2f},
            {0.2e-3f, 2.0f * kPi / 0.7f, 3.5f * 0.1f * (2.0f * kPi / 0.7f), -2.0f, 2.0f},
            {0.3e-3f, 2.0f * kPi / 0.6f, 3.0f * 0.1f * (2.0f * kPi / 0.6f), 0.0f, -3.0f}};
        const float step = 1.0f / static_cast<float>(kFluidSide - 1);
        for (int32_t r = 0; r < kSide; ++r)
            for (int32_t c = 0; c < kSide; ++c)
            {
                const float x = -4.0f + 8.0f * (static_cast<float>(c) * step);
                const float y = -4.0f + 8.0f * (static_cast<float>(r) * step);
                float h = 0.0f;
                for (const auto& wave : kWaves)
                {
                    const float dx = x - wave[3];
                    const float dy = y - wave[4];
                    h += wave[0] * std::sin(wave[2] * time - wave[1] * std::sqrt(dx * dx + dy * dy));
                }
                const size_t i = static_cast<size_t>(r * kSide + c);
                m_X[i] = x;
                m_Y[i] = y;
                m_Heights[i] = h;
            }
        const float s = 1.0f / static_cast<float>(kFluidSide);
        const float* b = m_Basis.data();
        const matrix4& e = m_Eye;
        for (int32_t r = 0; r < kFluidSide; ++r)
            for (int32_t c = 0; c < kFluidSide; ++c)
            {
                const size_t i = static_cast<size_t>(r * kSide + c);
                const float x = m_X[i];
                const float y = m_Y[i];
                const float h = m_Heights[i];
                // The normal from the differences to the right and below, into the reflection's basis.
                float nx = -(m_Heights[i + 1] - h) * s;
                float ny = -(m_Heights[i + kSide] - h) * s;
                float nz = s * s;
                const float nInverse = CFluidSurface::FastInverseSqrt(nx * nx + ny * ny + nz * nz);
                nx *= nInverse;
                ny *= nInverse;
                nz *= nInverse;
                const float tx = nx * b[0] + ny * b[3] + nz * b[6];
                const float ty = nx * b[1] + ny * b[4] + nz * b[7];
                const float tz = nx * b[2] + ny * b[5] + nz * b[8];
                // The view direction towards the camera.
                float vx = -(x * e[0] + y * e[4] + h * e[8] + e[12]);
                float vy = -(x * e[1] + y * e[5] + h * e[9] + e[13]);
                float vz = -(x * e[2] + y * e[6] + h * e[10] + e[14]);
                const float vInverse = CFluidSurface::FastInverseSqrt(vx * vx + vy * vy + vz * vz);
                vx *= vInverse;
                vy *= vInverse;
                vz *= vInverse;
                const float dot = vx * tx + vy * ty + vz * tz;
                const float rx = vx - 2.0f * dot * tx;
                const float ry = vy - 2.0f * dot * ty;
                const float rz = vz - 2.0f * dot * tz;
                const float m =
                    0.5f * CFluidSurface::FastInverseSqrt(rx * rx + ry * ry + (rz + 1.0f) * (rz + 1.0f));
                const size_t o = static_cast<size_t>(r * kFluidSide + c);
                m_Out.positions[o] = vec3{x, y, h * 10.0f};
                m_Out.texCoords[o * 2] = rx * m + 0.5f;
                m_Out.texCoords[o * 2 + 1] = 1.0f - (ry * m + 0.5f);
            }
    }

    const SFluidBareArrays& Output() const { return m_Out; }

private:
    static constexpr int32_t kSide = kFluidSide + 1;
    matrix4 m_Eye;
    std::array<float, 9> m_Basis;
    std::vector<float> m_Heights;
    std::vector<float> m_X;
    std::vector<float> m_Y;
    SFluidBareArrays m_Out;
};

template <typename T>
float FluidLargestDifference(const std::vector<T>& a, const std::vector<T>& b)
{
    static_assert(sizeof(T) % sizeof(float) == 0);
    if (a.size() != b.size())
        return INFINITY;
    const auto* x = reinterpret_cast<const float*>(a.data());
    const auto* y = reinterpret_cast<const float*>(b.data());
    float largest = 0.0f;
    for (size_t i = 0; i < a.size() * (sizeof(T) / sizeof(float)); ++i)
        largest = std::fmax(largest, std::fabs(x[i] - y[i]));
    return largest;
}

void FluidSimulateEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_fluid_engine");
    auto surface = MakeFluidBenchSurface();
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 1.0f / 60.0f;
        surface->Simulate(time);
        benchmark::DoNotOptimize(surface->GetMesh().get());
    }
    state.SetItemsProcessed(state.iterations() * kFluidSide * kFluidSide);
}

void FluidSimulateBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_fluid_bare");
    auto surface = MakeFluidBenchSurface();
    // The engine's frames at three times against the bare loop's: the same arrays, or the comparison is void.
    surface->Simulate(0.0f);
    CFluidBareFrame bare(surface->GetEyeMatrix(), surface->GetReflectionBasis(), surface->GetColor());
    for (const float at : {0.5f, 1.25f, 7.0f})
    {
        surface->Simulate(at);
        bare.Run(at);
        const SGfxMeshBuilder& mesh = dynamic_cast<CGfxMesh2DBase&>(*surface->GetMesh()).GetMesh();
        const SFluidBareArrays& out = bare.Output();
        const float worst = std::fmax(std::fmax(FluidLargestDifference(mesh.positions, out.positions),
                                                FluidLargestDifference(mesh.colours, out.colours)),
                                      std::fmax(FluidLargestDifference(mesh.texCoords, out.texCoords),
                                                FluidLargestDifference(mesh.texCoords2, out.texCoords2)));
        if (!(worst < 1e-4f))
        {
            state.SkipWithError("the bare loop's arrays differ from the surface's mesh");
            return;
        }
    }
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 1.0f / 60.0f;
        bare.Run(time);
        benchmark::DoNotOptimize(bare.Output().positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFluidSide * kFluidSide);
}
} // namespace

BENCHMARK(FluidSimulateEngine)->Name("FluidSimulate64/engine");
BENCHMARK(FluidSimulateBare)->Name("FluidSimulate64/bare");
} // namespace Tovra::Bench
