#include "core/Source/GameObjects/Effects/CFluidSurface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFluidWaveGenerator, 8)
TV_RTTI_IMPLEMENT(CFluidSurfaceProbe, 8)
TV_RTTI_IMPLEMENT(CFluidSurface, 0)

namespace
{
constexpr float kFluidPi = 3.1415927f;
constexpr float kFluidDegree = kFluidPi / 180.0f;
// The waves of a surface without generators, as generator values: amplitude, frequency, phase speed, origin.
constexpr float kBuiltInWaves[3][5] = {
    {0.3f, 0.8f, 4.5f, 2.0f, 1.2f}, {0.2f, 0.7f, 3.5f, -2.0f, 2.0f}, {0.3f, 0.6f, 3.0f, 0.0f, -3.0f}};
constexpr size_t kFluidMaxWaves = 64;

matrix4 FluidMultiply(const matrix4& a, const matrix4& b)
{
    matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + column];
            result[row * 4 + column] = sum;
        }
    }
    return result;
}

matrix4 FluidRotX(float angle)
{
    matrix4 m = matrix4::Identity();
    m[5] = std::cos(angle);
    m[6] = std::sin(angle);
    m[9] = -std::sin(angle);
    m[10] = std::cos(angle);
    return m;
}

matrix4 FluidRotY(float angle)
{
    matrix4 m = matrix4::Identity();
    m[0] = std::cos(angle);
    m[2] = -std::sin(angle);
    m[8] = std::sin(angle);
    m[10] = std::cos(angle);
    return m;
}

// (x, y, z, 1) times the matrix, with its w.
void FluidTransform(const matrix4& m, float x, float y, float z, float out[4])
{
    for (int column = 0; column < 4; ++column)
        out[column] = x * m[column] + y * m[4 + column] + z * m[8 + column] + m[12 + column];
}

// A zero vector stays zero without a test: the estimate for 0 is finite (about 2e19). Without a branch or
// a floating-point comparison (which the strict floating-point mode counts as a possible trap) a loop of
// these can vectorise.
vec3 FluidNormalise(const vec3& v)
{
    const float inverse = CFluidSurface::FastInverseSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return vec3{v.x * inverse, v.y * inverse, v.z * inverse};
}

// What one row of reflections needs, copied out of the surface so the row loop reads only its own values.
struct SFluidReflection
{
    float basis[9];
    float eye[16];
    float sx, sy, zs;
    float sphereLeft, sphereTop, su, sv;
};

// One mesh row: the depth of each cell's point and its sphere-map coordinates from the normal (by the
// differences to the right and below) reflected about the view direction. The pointers alias nothing (the
// outputs are the surface's row scratch), so the compiler can vectorise the loop.
void FluidReflectRow(const SFluidReflection& k, const float* __restrict x, const float* __restrict y,
                     const float* __restrict h, const float* __restrict below, int32_t count,
                     float* __restrict outZ, float* __restrict outU, float* __restrict outV)
{
    const SFluidReflection c = k;
    const float* b = c.basis;
    const float* e = c.eye;
    for (int32_t i = 0; i < count; ++i)
    {
        const vec3 n =
            FluidNormalise(vec3{-(h[i + 1] - h[i]) * c.sy, -(below[i] - h[i]) * c.sx, c.sx * c.sy});
        const vec3 turned{n.x * b[0] + n.y * b[3] + n.z * b[6], n.x * b[1] + n.y * b[4] + n.z * b[7],
                          n.x * b[2] + n.y * b[5] + n.z * b[8]};
        // The point in the camera's space (its w is not needed here).
        const float ex = x[i] * e[0] + y[i] * e[4] + h[i] * e[8] + e[12];
        const float ey = x[i] * e[1] + y[i] * e[5] + h[i] * e[9] + e[13];
        const float ez = x[i] * e[2] + y[i] * e[6] + h[i] * e[10] + e[14];
        const vec3 v = FluidNormalise(vec3{-ex, -ey, -ez});
        const float dot = v.x * turned.x + v.y * turned.y + v.z * turned.z;
        const vec3 reflected{v.x - 2.0f * dot * turned.x, v.y - 2.0f * dot * turned.y,
                             v.z - 2.0f * dot * turned.z};
        const float s = reflected.x * reflected.x + reflected.y * reflected.y +
                        (reflected.z + 1.0f) * (reflected.z + 1.0f);
        // s is 0 only for the reflection straight back (0, 0, -1), whose coordinates are then 0.5 either way:
        // the finite estimate times 0.
        const float inverseM = 0.5f * CFluidSurface::FastInverseSqrt(s);
        const float u = reflected.x * inverseM + 0.5f;
        const float t = 1.0f - (reflected.y * inverseM + 0.5f);
        outZ[i] = h[i] * c.zs;
        outU[i] = (u - c.sphereLeft) * c.su;
        outV[i] = (t - c.sphereTop) * c.sv;
    }
}

// The members of a list field as CollectListFieldObjects finds them (the children of the owner's child named
// after the field, then the owner's children named "<field>_..."), visited in place: the surface walks its
// generators and probes every frame, and a collection would be two allocations a frame. Members are fetched
// by index each step, so one that leaves the hierarchy meanwhile ends the walk early instead of dangling.
template <typename Visit>
void FluidVisitList(const CHierarchyObject& owner, const std::string& name, Visit&& visit)
{
    if (const CHierarchyObject* container = owner.FindChildPtr(name))
    {
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
        {
            if (CHierarchyObject* member = container->GetChildPtr(i))
                visit(*member);
        }
    }
    for (uint32_t i = 0; i < owner.GetChildCount(); ++i)
    {
        CHierarchyObject* member = owner.GetChildPtr(i);
        if (member == nullptr)
            continue;
        const std::string& memberName = member->GetName();
        if (memberName.size() > name.size() && memberName[name.size()] == '_' &&
            memberName.compare(0, name.size(), name) == 0)
            visit(*member);
    }
}

const std::string kFluidGeneratorsList = "Generators";
const std::string kFluidProbesList = "Probes";

// The wave sum of one point, inlined into the grid loop.
inline float FluidWaveSum(const CFluidSurface::SWave* waves, size_t count, float x, float y, float time)
{
    float h = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const float dx = x - waves[i].originX;
        const float dy = y - waves[i].originY;
        h += waves[i].amplitude * std::sin(waves[i].w * time - waves[i].k * std::sqrt(dx * dx + dy * dy));
    }
    return h;
}
} // namespace

// ---- Generators and probes --------------------------------------------------------------------------

bool CFluidWaveGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Wave Amplitude", &CFluidWaveGenerator::m_Amplitude));
    type->AddField(CreateField("", "Wave Frequency", &CFluidWaveGenerator::m_Frequency));
    type->AddField(CreateField("", "Wave Phase Speed", &CFluidWaveGenerator::m_PhaseSpeed));
    type->AddField(CreateField("", "Wave Origin", &CFluidWaveGenerator::m_Origin));
    return true;
}

bool CFluidSurfaceProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Fluid X Pos", &CFluidSurfaceProbe::m_X));
    type->AddField(CreateField("", "Fluid Y Pos", &CFluidSurfaceProbe::m_Y));
    type->AddField(CreateField("", "Probe Target", &CFluidSurfaceProbe::m_Target));
    return true;
}

// ---- Surface --------------------------------------------------------------------------------------------

bool CFluidSurface::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Mesh Segments X", &CFluidSurface::m_SegmentsX));
    type->AddField(CreateField("", "Mesh Segments Y", &CFluidSurface::m_SegmentsY));
    type->AddField(CreateField("", "Water Sphere Map", &CFluidSurface::m_SphereMap)) |
        FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Water Detail Texture", &CFluidSurface::m_DetailTexture)) |
        FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Alpha Mode", &CFluidSurface::m_AlphaMode));
    type->AddField(CreateField("Surface", "Top Left", &CFluidSurface::m_TopLeft));
    type->AddField(CreateField("Surface", "Top Right", &CFluidSurface::m_TopRight));
    type->AddField(CreateField("Surface", "Bottom Left", &CFluidSurface::m_BottomLeft));
    type->AddField(CreateField("Surface", "Bottom Right", &CFluidSurface::m_BottomRight));
    type->AddField(CreateField("Sphere Map Rect", "Top Left", &CFluidSurface::m_SphereTopLeft));
    type->AddField(CreateField("Sphere Map Rect", "Bottom Right", &CFluidSurface::m_SphereBottomRight));
    type->AddField(CreateField("", "Reflection Angle Adjust", &CFluidSurface::m_ReflectionAngleAdjust));
    type->AddField(CreateField("", "Vertical Stretch", &CFluidSurface::m_VerticalStretch));
    type->AddField(CreateField("", "Camera Position", &CFluidSurface::m_CameraPosition));
    type->AddField(CreateField("", "Camera Rotation", &CFluidSurface::m_CameraRotation));
    type->AddField(CreateField("", "Wave Speed Multiplier", &CFluidSurface::m_WaveSpeedMultiplier));
    type->AddField(CreateField("", "Wave Multiplier", &CFluidSurface::m_WaveMultiplier));
    type->AddField(CreateField("", "3D Waves", &CFluidSurface::m_Waves3D));
    type->AddField(CreateField("", "3D Waves Multiplier", &CFluidSurface::m_Waves3DMultiplier));
    type->AddField(CreateField("", "Screen SpaceDeatil Mapping", &CFluidSurface::m_ScreenSpaceDetail));
    type->AddField(CreateField("", "Detail Texture Color Op", &CFluidSurface::m_DetailColorOp));
    type->AddField(CreateField("", "Detail Texture Alpha Op", &CFluidSurface::m_DetailAlphaOp));
    type->AddField(CreateField("", "Detail Texture Helper", &CFluidSurface::m_DetailHelper));
    type->AddField(SetFieldFlags(CreateField("", "Toggle Grid"), kFieldEditorAction));
    // An editor view setting: kept out of the object stream and out of the map's text alike.
    type->AddField(CreateField("", "Show Grid", &CFluidSurface::m_ShowGrid)) |
        FieldFlags(kFieldFlagBit | kFieldNoXmlSave);
    type->AddField(SetFieldFlags(CreateField("", "Generators"), kFieldCustom));
    type->AddField(SetFieldFlags(CreateField("", "Probes"), kFieldCustom));
    type->AddField(CreateField("", "Object Version", &CFluidSurface::m_ObjectVersion));
    type->AddField(CreateField("", "Horizontal Multipler", &CFluidSurface::m_HorizontalMultiplier));
    type->AddField(CreateField("", "Fluid Surface Width", &CFluidSurface::m_LegacyWidth));
    type->AddField(CreateField("", "Fluid Surface Height", &CFluidSurface::m_LegacyHeight));
    return true;
}

CFluidSurface::CFluidSurface()
{
    BuildProjection();
}

CFluidSurface::~CFluidSurface() = default;

void CFluidSurface::RowFractions(int32_t rows, float stretch, float* out)
{
    float position = 0.0f;
    float total = 0.0f;
    const float step = 1.0f / static_cast<float>(rows);
    // The running positions first, then each divided by the position of the last mesh row.
    for (int32_t r = 0; r <= rows; ++r)
    {
        out[r] = position;
        if (r == rows - 1)
            total = position;
        position += step * (1.0f + static_cast<float>(r) * stretch);
    }
    for (int32_t r = 0; r <= rows; ++r)
        out[r] = total != 0.0f ? out[r] / total : 0.0f;
}

float CFluidSurface::WaveHeight(const SWave* waves, size_t count, float x, float y, float time)
{
    return FluidWaveSum(waves, count, x, y, time);
}

void CFluidSurface::BuildProjection()
{
    const float fov = kFluidPi / 4.0f;
    const float nearPlane = -10.0f;
    const float farPlane = 10.0f;
    if (std::fabs(std::sin(fov / 2.0f)) < 0.001f || farPlane == nearPlane)
        return;
    const float c = 1.0f / std::tan(fov / 2.0f);
    m_Projection = matrix4::Identity();
    m_Projection[0] = c;
    m_Projection[5] = c;
    m_Projection[10] = farPlane / (farPlane - nearPlane);
    m_Projection[11] = 1.0f;
    m_Projection[14] = -nearPlane * farPlane / (farPlane - nearPlane);
    m_Projection[15] = 0.0f;
}

void CFluidSurface::UpdateTransform()
{
    // The transform goes to the meshes that are drawn, not to ones about to be replaced.
    EnsureMesh();
    const matrix4 rotation = FluidMultiply(FluidRotY(m_CameraRotation.y), FluidRotX(m_CameraRotation.x));
    matrix4 translation = matrix4::Identity();
    translation[12] = m_CameraPosition.x;
    translation[13] = m_CameraPosition.y;
    translation[14] = m_CameraPosition.z;
    const matrix4 camera = FluidMultiply(translation, rotation);
    m_EyeMatrix = FluidMultiply(FluidRotX(kFluidPi / 2.0f), camera);
    const float w = GetWidth();
    const float h = GetHeight();
    matrix4 scale = matrix4::Identity();
    scale[0] = w;
    scale[5] = -h;
    scale[10] = 0.0f;
    matrix4 offset = matrix4::Identity();
    offset[12] = w / 2.0f;
    offset[13] = h / 2.0f;
    m_ScreenMatrix = FluidMultiply(FluidMultiply(FluidMultiply(m_EyeMatrix, m_Projection), scale), offset);
    const matrix4 basis = FluidMultiply(m_EyeMatrix, FluidRotX(m_ReflectionAngleAdjust + kFluidPi / 2.0f));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_ReflectionBasis[row * 3 + column] = basis[row * 4 + column];
    if (m_Mesh)
        m_Mesh->SetTransform(m_ScreenMatrix);
    if (m_Grid)
        m_Grid->SetTransform(m_ScreenMatrix);
}

void CFluidSurface::ApplyTextures()
{
    if (!m_Mesh)
        return;
    m_Mesh->SetBlendMode(static_cast<int32_t>(m_AlphaMode));
    m_Mesh->SetTexture(m_SphereMap);
    m_Mesh->SetSecondTexture(m_DetailTexture);
    m_Mesh->SetSecondTextureEnabled(!m_DetailTexture.empty());
    m_Mesh->SetSecondAlphaOp(m_DetailAlphaOp);
    m_Mesh->SetSecondColorOp(m_DetailColorOp);
}

void CFluidSurface::BuildMesh()
{
    ++m_MeshBuilds;
    if (m_Mesh)
        RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(m_Mesh));
    m_Mesh.reset();
    m_GeometryBuilt = false;
    BuildMeshInto(std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D()));
}

void CFluidSurface::BuildMeshInto(const std::shared_ptr<IGfxCustom2D>& mesh)
{
    m_Mesh = mesh;
    m_GeometryBuilt = false;
    // Whatever mesh is handed over is the one of the current counts, built here.
    m_MeshStale = false;
    if (!m_Mesh)
        return;
    if (m_Grid)
        RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(m_Grid));
    m_Grid.reset();
    if (IsInEditor())
        m_Grid = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    m_SegmentsX = std::clamp(m_SegmentsX, 0, kMaxSegments);
    m_SegmentsY = std::clamp(m_SegmentsY, 0, kMaxSegments);
    const int32_t nx = m_SegmentsX;
    const int32_t ny = m_SegmentsY;
    const float sx = nx > 0 ? 1.0f / static_cast<float>(nx) : 0.0f;
    const float sy = ny > 0 ? 1.0f / static_cast<float>(ny) : 0.0f;
    const float ux = nx > 1 ? 1.0f / static_cast<float>(nx - 1) : 0.0f;
    const float uy = ny > 1 ? 1.0f / static_cast<float>(ny - 1) : 0.0f;
    ApplyTextures();
    if (m_Grid)
        m_Grid->SetBlendMode(0);
    // The arrays take the grid's size once: grown vertex by vertex, a large grid's were copied a dozen
    // times each into fresh memory. The mesh is a new one, and its build clears the arrays but keeps
    // their room.
    if (nx > 1 && ny > 1)
        m_Mesh->Reserve(1, static_cast<uint32_t>(nx * ny), static_cast<uint32_t>(2 * (nx - 1) * (ny - 1)));
    m_Mesh->Begin(1);
    if (m_Grid)
        m_Grid->Begin(2);
    const color tint = GetColor();
    // A row at a time into the mesh, in calls of the row's values: the scratch rows hold the positions, the
    // detail coordinates and the zeros of the reflections the first frame writes.
    float* const rowX = m_RowZ.data();
    float* const rowY = m_RowU.data();
    float* const zeros = m_RowV.data();
    float* const detailU = m_RowScratch.data();
    std::fill_n(zeros, nx, 0.0f);
    for (int32_t c = 0; c < nx; ++c)
        detailU[c] = static_cast<float>(c) * ux;
    for (int32_t r = 0; r < ny; ++r)
    {
        const float fr = static_cast<float>(r);
        const float y = fr * sy - 0.5f + 0.1f * fr * sy;
        for (int32_t c = 0; c < nx; ++c)
        {
            rowX[c] = (static_cast<float>(c) * sx - 0.5f) * (1.0f + 0.1f * fr);
            rowY[c] = y;
        }
        const auto count = static_cast<uint32_t>(nx);
        m_Mesh->AddVertices(rowX, rowY, zeros, count);
        m_Mesh->AddColors(tint, count);
        m_Mesh->AddTexCoords(zeros, zeros, count);
        // The detail's v is the row's for every vertex of it.
        std::fill_n(rowY, nx, fr * uy);
        m_Mesh->AddTexCoords2(detailU, rowY, count);
        if (m_Grid)
        {
            for (int32_t c = 0; c < nx; ++c)
            {
                m_Grid->AddVertex(static_cast<float>(c) * sx - 0.5f, fr * sy - 0.5f, 0.0f);
                m_Grid->AddColor(color{0.0f, 1.0f, 0.0f, 1.0f});
            }
        }
    }
    // Two triangles a cell, the diagonal alternating as on a chequerboard.
    std::array<uint16_t, 6 * kMaxSegments> triangles{};
    for (int32_t r = 0; r + 1 < ny; ++r)
    {
        size_t at = 0;
        for (int32_t c = 0; c + 1 < nx; ++c)
        {
            const auto i = static_cast<uint16_t>(r * nx + c);
            const auto j = static_cast<uint16_t>(i + nx);
            const uint16_t cell[2][6] = {{i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(j + 1), i,
                                          static_cast<uint16_t>(j + 1), j},
                                         {i, static_cast<uint16_t>(i + 1), j, j, static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(j + 1)}};
            std::copy_n(cell[(r + c) % 2], 6, triangles.data() + at);
            at += 6;
            if (m_Grid)
            {
                for (const auto& edge : {std::pair<int, int>{i, i + 1}, {i + 1, j + 1}, {j + 1, j}, {j, i}})
                {
                    m_Grid->AddIndex(static_cast<uint16_t>(edge.first));
                    m_Grid->AddIndex(static_cast<uint16_t>(edge.second));
                }
            }
        }
        m_Mesh->AddIndices(triangles.data(), static_cast<uint32_t>(at));
    }
    m_Mesh->End();
    if (m_Grid)
        m_Grid->End();
    m_GeometryBuilt = true;
    // The new mesh holds the tint, the grid lines their own colour: the next frame writes the tint to both.
    m_TintWritten = false;
    m_DetailCoordsOnGrid = true;
    OnVisibilityChange();
}

void CFluidSurface::SetSegments(int32_t x, int32_t y)
{
    m_SegmentsX = x;
    m_SegmentsY = y;
    MarkMeshStale();
}

void CFluidSurface::MarkMeshStale()
{
    // The counts read back (and saved) are clamped at once, as a build at once would have left them; only
    // the geometry waits. Without a renderer there is no mesh to build, and the build leaves them as set.
    if (GetGfx2DRendererPtr() != nullptr)
    {
        m_SegmentsX = std::clamp(m_SegmentsX, 0, kMaxSegments);
        m_SegmentsY = std::clamp(m_SegmentsY, 0, kMaxSegments);
    }
    m_MeshStale = true;
}

size_t CFluidSurface::CollectWaves(SWave* waves, size_t capacity)
{
    size_t count = 0;
    auto add = [&](float amplitude, float frequency, float phaseSpeed, float originX, float originY)
    {
        // A wavelength of 0 (or one not finite) has no wave number: the generator is left out.
        if (count >= capacity || frequency == 0.0f || !std::isfinite(frequency))
            return;
        const float k = 2.0f * kFluidPi / frequency;
        waves[count++] = SWave{amplitude * 0.001f, k, phaseSpeed * 0.1f * k, originX, originY};
    };
    FluidVisitList(*this, kFluidGeneratorsList,
                   [&](CHierarchyObject& object)
                   {
                       if (auto* generator = dynamic_cast<CFluidWaveGenerator*>(&object))
                           add(generator->m_Amplitude, generator->m_Frequency, generator->m_PhaseSpeed,
                               generator->m_Origin.x, generator->m_Origin.y);
                   });
    if (count == 0)
    {
        for (const auto& wave : kBuiltInWaves)
            add(wave[0], wave[1], wave[2], wave[3], wave[4]);
    }
    return count;
}

bool CFluidSurface::ArePhasesFor(const SPhaseKey& key, const SWave* waves, size_t count) const
{
    if (!m_PhasesValid || m_PhaseWaves.size() != count || key.segmentsX != m_PhaseKey.segmentsX ||
        key.segmentsY != m_PhaseKey.segmentsY || !(key.verticalStretch == m_PhaseKey.verticalStretch))
        return false;
    for (size_t corner = 0; corner < 4; ++corner)
        if (!(key.corners[corner].x == m_PhaseKey.corners[corner].x) ||
            !(key.corners[corner].y == m_PhaseKey.corners[corner].y))
            return false;
    for (size_t i = 0; i < count; ++i)
        if (!(waves[i].k == m_PhaseWaves[i].k) || !(waves[i].originX == m_PhaseWaves[i].originX) ||
            !(waves[i].originY == m_PhaseWaves[i].originY))
            return false;
    return true;
}

bool CFluidSurface::CanSimulate() const
{
    // Below two rows or columns there is no cell to wave, and the spacing would divide by zero.
    return m_SegmentsX >= 2 && m_SegmentsY >= 2 && m_Mesh && m_GeometryBuilt && IsVisible();
}

void CFluidSurface::Simulate(float time)
{
    EnsureMesh();
    if (!CanSimulate())
        return;
    UpdateTransform();
    SimulateWaves(time);
}

void CFluidSurface::SimulateWaves(float time)
{
    const int32_t nx = m_SegmentsX;
    const int32_t ny = m_SegmentsY;
    const float sx = 1.0f / static_cast<float>(nx);
    const float sy = 1.0f / static_cast<float>(ny);
    const float ux = 1.0f / static_cast<float>(nx - 1);
    const float uy = 1.0f / static_cast<float>(ny - 1);

    SWave waves[kFluidMaxWaves];
    const size_t waveCount = CollectWaves(waves, kFluidMaxWaves);
    m_LastWaveCount = waveCount;

    RowFractions(ny, m_VerticalStretch, m_RowScratch.data());
    const size_t columns = static_cast<size_t>(nx) + 1;
    const size_t points = columns * (static_cast<size_t>(ny) + 1);
    std::unique_ptr<float[]> allocated;
    float* planes = m_FixedGrid.data();
    if (points > kFixedGridPoints)
    {
        allocated = std::make_unique<float[]>(points * 3);
        planes = allocated.get();
    }
    const SGridPlanes grid{planes, planes + points, planes + 2 * points};
    m_LastGridAllocated = allocated != nullptr;
    m_LastGridPoints = points;
    const float columnStep = 1.0f / static_cast<float>(nx - 1);
    const float waveMultiplier = m_WaveMultiplier;
    const SPhaseKey key{{m_TopLeft, m_TopRight, m_BottomLeft, m_BottomRight}, m_VerticalStretch, nx, ny};
    const bool phasesKept = ArePhasesFor(key, waves, waveCount);
    if (!phasesKept)
    {
        m_WavePhases.resize(points * waveCount);
        m_PhaseWaves.assign(waves, waves + waveCount);
        m_PhaseKey = key;
        m_PhasesValid = true;
    }
    // The time's phase of each wave, the same for every point.
    float timePhases[kFluidMaxWaves];
    for (size_t i = 0; i < waveCount; ++i)
        timePhases[i] = waves[i].w * time;
    float* const phases = m_WavePhases.data();
    for (int32_t r = 0; r <= ny; ++r)
    {
        const float f = m_RowScratch[static_cast<size_t>(r)];
        const vec2 left = m_TopLeft + (m_BottomLeft - m_TopLeft) * f;
        const vec2 right = m_TopRight + (m_BottomRight - m_TopRight) * f;
        const size_t first = static_cast<size_t>(r) * columns;
        for (int32_t c = 0; c <= nx; ++c)
        {
            const vec2 p = left + (right - left) * (static_cast<float>(c) * columnStep);
            const size_t at = first + static_cast<size_t>(c);
            grid.x[at] = p.x;
            grid.y[at] = p.y;
            // As FluidWaveSum sums, term by term in the same order, so the heights are the same to the bit.
            float* const pointPhases = phases + at * waveCount;
            if (!phasesKept)
            {
                for (size_t i = 0; i < waveCount; ++i)
                {
                    const float dx = p.x - waves[i].originX;
                    const float dy = p.y - waves[i].originY;
                    pointPhases[i] = waves[i].k * std::sqrt(dx * dx + dy * dy);
                }
            }
            float h = 0.0f;
            for (size_t i = 0; i < waveCount; ++i)
                h += waves[i].amplitude * std::sin(timePhases[i] - pointPhases[i]);
            grid.h[at] = h * waveMultiplier;
        }
    }

    const float sphereDx = m_SphereBottomRight.x - m_SphereTopLeft.x;
    const float sphereDy = m_SphereBottomRight.y - m_SphereTopLeft.y;
    const float su = sphereDx != 0.0f ? 1.0f / sphereDx : 1.0f;
    const float sv = sphereDy != 0.0f ? 1.0f / sphereDy : 1.0f;
    const float iw = GetWidth() != 0.0f ? 1.0f / GetWidth() : 0.0f;
    const float ih = GetHeight() != 0.0f ? 1.0f / GetHeight() : 0.0f;
    IGfxCustom2D& mesh = *m_Mesh;
    IGfxCustom2D* const gridLines = m_Grid.get();
    // A mesh that refuses the update keeps what it holds: nothing then counts as written.
    const bool meshUpdating = mesh.BeginUpdate();
    if (gridLines != nullptr)
        gridLines->BeginUpdate();
    const float zs = m_Waves3D ? m_Waves3DMultiplier * 10.0f : 0.0f;
    matrix4 detail = matrix4::Identity();
    detail[0] = iw;
    detail[5] = ih;
    detail[10] = 0.0f;
    const matrix4 d = FluidMultiply(m_ScreenMatrix, detail);
    // The tint changes seldom and the grid's detail coordinates never: rewriting them would be a call per
    // vertex each frame for the same values.
    const color tint = GetColor();
    const bool writeTint = !m_TintWritten || !(tint == m_WrittenTint);
    const bool screenSpaceDetail = m_ScreenSpaceDetail;
    const bool writeGridCoords = !screenSpaceDetail && !m_DetailCoordsOnGrid;
    SFluidReflection reflection{};
    std::copy(m_ReflectionBasis.begin(), m_ReflectionBasis.end(), reflection.basis);
    std::copy(std::begin(m_EyeMatrix.m), std::end(m_EyeMatrix.m), reflection.eye);
    reflection.sx = sx;
    reflection.sy = sy;
    reflection.zs = zs;
    reflection.sphereLeft = m_SphereTopLeft.x;
    reflection.sphereTop = m_SphereTopLeft.y;
    reflection.su = su;
    reflection.sv = sv;
    for (int32_t r = 0; r < ny; ++r)
    {
        const size_t first = static_cast<size_t>(r) * columns;
        const float* const rowX = grid.x + first;
        const float* const rowY = grid.y + first;
        const float* const rowH = grid.h + first;
        // A row's depths and reflections first, in a loop the compiler can vectorise; then into the mesh.
        FluidReflectRow(reflection, rowX, rowY, rowH, rowH + columns, nx, m_RowZ.data(), m_RowU.data(),
                        m_RowV.data());
        const float* const outZ = m_RowZ.data();
        const float* const outU = m_RowU.data();
        const float* const outV = m_RowV.data();
        // Each of the mesh's arrays has a cursor of its own: the row's positions and reflections go in one
        // call each, the tint and the detail coordinates (which most frames leave alone) after them.
        const auto count = static_cast<uint32_t>(nx);
        mesh.AddVertices(rowX, rowY, outZ, count);
        mesh.AddTexCoords(outU, outV, count);
        if (gridLines != nullptr)
            gridLines->AddVertices(rowX, rowY, outZ, count);
        if (!writeTint && !screenSpaceDetail && !writeGridCoords)
            continue;
        for (int32_t c = 0; c < nx; ++c)
        {
            if (writeTint)
            {
                mesh.AddColor(tint);
                if (gridLines != nullptr)
                    gridLines->AddColor(tint);
            }
            if (screenSpaceDetail)
            {
                float q[4];
                FluidTransform(d, rowX[c], rowY[c], outZ[c], q);
                if (CFluidSurface::IsProbePointUsable(q))
                    mesh.AddTexCoord2(q[0] / q[3], q[1] / q[3]);
                else
                    mesh.AddTexCoord2(0.0f, 0.0f);
            }
            else if (writeGridCoords)
            {
                mesh.AddTexCoord2(static_cast<float>(c) * ux, static_cast<float>(r) * uy);
            }
        }
    }
    if (meshUpdating)
    {
        m_TintWritten = true;
        m_WrittenTint = tint;
        m_DetailCoordsOnGrid = !screenSpaceDetail;
    }
    MoveProbes(grid, columns);
    mesh.EndUpdate();
    if (gridLines != nullptr)
        gridLines->EndUpdate();
}

void CFluidSurface::MoveProbes(const SGridPlanes& grid, size_t columns)
{
    const int32_t nx = m_SegmentsX;
    const int32_t ny = m_SegmentsY;
    FluidVisitList(*this, kFluidProbesList,
                   [&](CHierarchyObject& object)
                   {
                       auto* probe = dynamic_cast<CFluidSurfaceProbe*>(&object);
                       std::shared_ptr<CWidget> target = probe != nullptr ? probe->GetTarget() : nullptr;
                       if (!target)
                           return;
                       const float rowPosition =
                           std::isfinite(probe->m_Y) ? probe->m_Y * static_cast<float>(ny) : 0.0f;
                       const float columnPosition =
                           std::isfinite(probe->m_X) ? probe->m_X * static_cast<float>(nx) : 0.0f;
                       const int32_t row =
                           static_cast<int32_t>(std::clamp(rowPosition, 0.0f, static_cast<float>(ny)));
                       const int32_t column =
                           static_cast<int32_t>(std::clamp(columnPosition, 0.0f, static_cast<float>(nx)));
                       const size_t at = static_cast<size_t>(row) * columns + static_cast<size_t>(column);
                       float q[4];
                       FluidTransform(m_ScreenMatrix, grid.x[at], grid.y[at], grid.h[at] * 10.0f, q);
                       if (!CFluidSurface::IsProbePointUsable(q))
                           return;
                       const vec2 local{q[0] / q[3], q[1] / q[3]};
                       if (!std::isfinite(local.x) || !std::isfinite(local.y))
                           return;
                       target->SetPositionAbsolute(LocalToWorld(local, true));
                   });
}

void CFluidSurface::ConvertVersion0()
{
    const float w = m_LegacyWidth;
    const float h = m_LegacyHeight;
    const float m = m_HorizontalMultiplier + 1.0f;
    m_TopLeft = vec2{-w / 2.0f, -h / 2.0f};
    m_TopRight = vec2{w / 2.0f, -h / 2.0f};
    m_BottomLeft = vec2{-w / 2.0f * m, h / 2.0f};
    m_BottomRight = vec2{w / 2.0f * m, h / 2.0f};
    if (std::fabs(m_ReflectionAngleAdjust - 8.0f * kFluidDegree) < 0.01f)
        m_ReflectionAngleAdjust = 4.0f * kFluidDegree;
    m_ObjectVersion = 1;
}

void CFluidSurface::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (loading)
        return;
    m_ObjectVersion = 1;
    // A new surface's counts are usually set right after it is made: the grid waits for them.
    MarkMeshStale();
}

void CFluidSurface::OnLoad()
{
    CWidget::OnLoad();
    if (m_ObjectVersion == 0)
        ConvertVersion0();
    m_VerticalStretch = std::max(0.0f, std::isfinite(m_VerticalStretch) ? m_VerticalStretch : 0.0f);
    BuildProjection();
    BuildMesh();
    ApplyTextures();
}

void CFluidSurface::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Mesh Segments X" || name == "Mesh Segments Y")
        MarkMeshStale();
    else if (name == "Water Sphere Map" || name == "Water Detail Texture" || name == "Alpha Mode" ||
             name == "Detail Texture Color Op" || name == "Detail Texture Alpha Op")
    {
        // A mesh still to be built takes them when it is; the one it replaces is never drawn again.
        if (!m_MeshStale)
            ApplyTextures();
    }
    else if (name == "Vertical Stretch")
        m_VerticalStretch = std::max(0.0f, m_VerticalStretch);
    else if (name == "Width" || name == "Height")
        BuildProjection();
    else if (name == "Toggle Grid" || name == "Show Grid")
    {
        if (name == "Toggle Grid")
            m_ShowGrid = !m_ShowGrid;
        OnVisibilityChange();
    }
}

void CFluidSurface::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool visible = IsVisible();
    if (m_Mesh)
        m_Mesh->SetVisible(visible);
    if (m_Grid)
        m_Grid->SetVisible(visible && m_ShowGrid);
}

void CFluidSurface::RefreshRenderState()
{
    EnsureMesh();
    CWidget::RefreshRenderState();
}

void CFluidSurface::Update(float frameTime)
{
    EnsureMesh();
    CWidget::Update(frameTime);
    const float dt = frameTime == 0.0f ? 0.04f : frameTime;
    m_Time += dt;
    if (!IsVisible())
        return;
    UpdateTransform();
    if (CanSimulate())
        SimulateWaves(m_WaveSpeedMultiplier * m_Time);
}
} // namespace Tovra
