/*
 * Draws a picture on a grid of vertices turned about its centre, and keeps the saved animation
 * fields in step with the drawable that plays the picture. BuildMesh replaces that drawable and
 * writes the whole grid, while UpdateVertices rewrites positions alone, so both must walk the
 * points in the same order with the same counts. Points live in a unit square centred on 0, which
 * ApplyTransform maps to the widget's rectangle. During play the drawable holds the true state and
 * Update copies it into the fields; OnLoad goes the other way and restores the drawable from them.
 */
#include "core/Source/GameObjects/Effects/CDeformableImage.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDeformableImage, 0)

namespace
{
constexpr float kDeformPi = 3.1415927f;
} // namespace

// OnPropertyChange compares these field names as text, so a renamed field needs its branch there
// renamed too. The flag fields share m_BoolFields, one bit each.
bool CDeformableImage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Texture Name", &CDeformableImage::m_TextureName)) |
        FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Alpha Blend Mode", &CDeformableImage::m_BlendMode));
    type->AddField(CreateField("", "Segments X", &CDeformableImage::m_SegmentsX));
    type->AddField(CreateField("", "Segments Y", &CDeformableImage::m_SegmentsY));
    type->AddField(CreateField("", "Deformation", &CDeformableImage::m_Deformation));
    type->AddField(CreateField("", "Preview Frame", &CDeformableImage::m_PreviewFrame));
    type->AddField(CreateFlagField("", "Looped", &CDeformableImage::m_BoolFields, kLoopedBit));
    type->AddField(CreateFlagField("", "Autostart", &CDeformableImage::m_BoolFields, kAutostartBit));
    type->AddField(CreateFlagField("", "Autostart Once", &CDeformableImage::m_BoolFields, kAutostartOnceBit));
    type->AddField(CreateFlagField("", "Playing", &CDeformableImage::m_BoolFields, kPlayingBit));
    type->AddField(CreateFlagField("", "Paused", &CDeformableImage::m_BoolFields, kPausedBit));
    for (const char* event : {"OnPlay", "OnEnd", "OnLoop"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    for (const char* trigger : {"OnStart", "OnStop", "OnLoop", "OnEnd"})
        type->AddTrigger(CreateTriggerDef(trigger));
    return true;
}

CDeformableImage::CDeformableImage()
{
    // Autostart Once is on from the start, but does nothing until Autostart is set as well.
    m_BoolFields |= kAutostartOnceBit;
}

CDeformableImage::~CDeformableImage() = default;

// Rotates the point by an angle that shrinks with its distance r from the centre; the distance
// itself does not change. With deformation 1, the point (0.25, 0) has f = 0.5 and turns by a
// quarter turn to (0, 0.25). From r = 0.5 outwards f is 1 and the angle 0.
vec2 CDeformableImage::DeformPoint(const vec2& point, float deformation)
{
    const float r = std::sqrt(point.x * point.x + point.y * point.y);
    const float f = std::clamp(2.0f * r, 0.0f, 1.0f);
    const float theta = (1.0f - f) * deformation * kDeformPi;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return vec2{point.x * c - point.y * s, point.x * s + point.y * c};
}

void CDeformableImage::ClampSegments()
{
    // Counts from a file are clamped before any vertex is made: below 2 there is no cell, above 40 the
    // 16-bit indices and the per-frame update grow for no visible gain.
    m_SegmentsX = std::clamp(m_SegmentsX, kMinSegments, kMaxSegments);
    m_SegmentsY = std::clamp(m_SegmentsY, kMinSegments, kMaxSegments);
}

// A fresh drawable knows none of the saved settings, so BuildMesh calls this for each one it
// makes. Negative frames become 0 before the cast, which would otherwise turn them into huge
// unsigned numbers.
void CDeformableImage::ApplySettings()
{
    if (!m_Mesh)
        return;
    m_Mesh->SetBlendMode(static_cast<int32_t>(m_BlendMode));
    m_Mesh->SetTexture(m_TextureName);
    m_Mesh->SetColor(GetColorAbsolute());
    m_Mesh->SetVisible(IsVisible());
    m_Mesh->SetFrame(static_cast<uint32_t>(std::max(m_PreviewFrame, 0)));
}

void CDeformableImage::BuildMesh()
{
    if (m_Mesh)
        RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(m_Mesh));
    m_Mesh = std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(AddAnimatedCustom2D());
    if (!m_Mesh)
        return;
    // Must come before the loops: a count of 1 would make nx - 1 zero and divide by it.
    ClampSegments();
    ApplySettings();
    const int32_t nx = m_SegmentsX;
    const int32_t ny = m_SegmentsY;
    // Cells number one less than vertices each way, with two triangles a cell: 8 by 8 segments
    // give 64 vertices and 98 triangles.
    m_Mesh->Reserve(1, static_cast<uint32_t>(nx * ny), static_cast<uint32_t>(2 * (nx - 1) * (ny - 1)));
    m_Mesh->Begin(1);
    const color tint = GetColor();
    for (int32_t j = 0; j < ny; ++j)
    {
        for (int32_t i = 0; i < nx; ++i)
        {
            const float u = static_cast<float>(i) / static_cast<float>(nx - 1);
            const float v = static_cast<float>(j) / static_cast<float>(ny - 1);
            m_Mesh->AddVertex(DeformPoint(vec2{u - 0.5f, v - 0.5f}, m_Deformation));
            m_Mesh->AddColor(tint);
            m_Mesh->AddTexCoord(u, v);
        }
    }
    for (int32_t j = 0; j + 1 < ny; ++j)
    {
        for (int32_t i = 0; i + 1 < nx; ++i)
        {
            const auto a = static_cast<uint16_t>(j * nx + i);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>((j + 1) * nx + i);
            const auto d = static_cast<uint16_t>(c + 1);
            // The diagonal alternates from cell to cell, a-d then b-c, so the twist does not bend
            // the picture along one favoured direction. All four triangles keep the same winding.
            if ((i + j) % 2 == 0)
            {
                m_Mesh->AddTriangle(a, b, d);
                m_Mesh->AddTriangle(a, d, c);
            }
            else
            {
                m_Mesh->AddTriangle(a, b, c);
                m_Mesh->AddTriangle(c, b, d);
            }
        }
    }
    m_Mesh->End();
    ApplyTransform();
    m_MeshBuilt = true;
    ++m_MeshBuilds;
}

// Only positions are sent: texture coordinates and indices stay as built, which is what makes the
// picture twist with the grid.
void CDeformableImage::UpdateVertices()
{
    if (!m_Mesh || !m_MeshBuilt)
        return;
    m_Mesh->BeginUpdate();
    const int32_t nx = m_SegmentsX;
    const int32_t ny = m_SegmentsY;
    for (int32_t j = 0; j < ny; ++j)
    {
        for (int32_t i = 0; i < nx; ++i)
        {
            const float u = static_cast<float>(i) / static_cast<float>(nx - 1);
            const float v = static_cast<float>(j) / static_cast<float>(ny - 1);
            m_Mesh->AddVertex(DeformPoint(vec2{u - 0.5f, v - 0.5f}, m_Deformation));
        }
    }
    m_Mesh->EndUpdate();
}

void CDeformableImage::ApplyTransform()
{
    if (!m_Mesh)
        return;
    // Scale to the widget's size, then move the unit mesh's centre to the middle of its rectangle.
    matrix4 transform = matrix4::Identity();
    // In a 200 by 100 widget the corner (-0.5, -0.5) lands on (0, 0) and (0.5, 0.5) on (200, 100).
    // The twist is applied before this scale, so its circle becomes an ellipse when the sides
    // differ.
    transform[0] = GetWidth();
    transform[5] = GetHeight();
    transform[12] = GetWidth() / 2.0f;
    transform[13] = GetHeight() / 2.0f;
    m_Mesh->SetTransform(transform);
}

void CDeformableImage::SetDeformation(float deformation)
{
    m_Deformation = deformation;
    UpdateVertices();
}

// Takes both counts together so that the mesh is rebuilt once, not once per axis.
void CDeformableImage::SetSegments(int32_t x, int32_t y)
{
    m_SegmentsX = x;
    m_SegmentsY = y;
    BuildMesh();
}

void CDeformableImage::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Texture Name")
    {
        if (m_Mesh)
            m_Mesh->SetTexture(m_TextureName);
    }
    else if (name == "Alpha Blend Mode")
    {
        if (m_Mesh)
            m_Mesh->SetBlendMode(static_cast<int32_t>(m_BlendMode));
    }
    else if (name == "Segments X" || name == "Segments Y")
    {
        BuildMesh();
    }
    else if (name == "Deformation")
    {
        UpdateVertices();
    }
    else if (name == "Width" || name == "Height")
    {
        ApplyTransform();
    }
    else if (name == "Preview Frame")
    {
        // The field holds the frame the animation accepted.
        if (m_Mesh)
        {
            // The frame is read back after it is set, so a request of -3 leaves 0 or whatever the
            // drawable reports.
            m_Mesh->SetFrame(static_cast<uint32_t>(std::max(m_PreviewFrame, 0)));
            m_PreviewFrame = static_cast<int32_t>(m_Mesh->GetFrame());
        }
    }
    else if (name == "Looped")
    {
        if (m_Mesh)
            m_Mesh->SetLoop((m_BoolFields & kLoopedBit) != 0);
    }
}

void CDeformableImage::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    m_MeshBuilt = false;
    // When loading, the build is left to OnLoad.
    if (!loading)
        BuildMesh();
}

void CDeformableImage::OnLoad()
{
    CWidget::OnLoad();
    ClampSegments();
    BuildMesh();
    if (!m_Mesh)
        return;
    // A saved game resumes a running or paused animation where it was, without its start events.
    const uint32_t frame = static_cast<uint32_t>(std::max(m_PreviewFrame, 0));
    if ((m_BoolFields & kPlayingBit) != 0)
    {
        m_Mesh->Play((m_BoolFields & kLoopedBit) != 0);
        // Set after Play, so the saved frame stands wherever Play begins.
        m_Mesh->SetFrame(frame);
    }
    if ((m_BoolFields & kPausedBit) != 0)
        m_Mesh->Pause();
}

void CDeformableImage::EnterLocation()
{
    CWidget::EnterLocation();
    if ((m_BoolFields & kAutostartBit) == 0)
        return;
    Play();
    // Clearing the autostart bit keeps later entries from starting it again; the bit goes even if
    // Play returned early.
    if ((m_BoolFields & kAutostartOnceBit) != 0)
        m_BoolFields &= ~kAutostartBit;
}

// Starts from frame 0 and fires the start events, unless already playing: a second call neither
// restarts nor fires again.
void CDeformableImage::Play()
{
    if (!m_Mesh || m_Mesh->IsPlaying())
        return;
    m_Mesh->SetFrame(0);
    m_Mesh->Play((m_BoolFields & kLoopedBit) != 0);
    FireTrigger("OnStart");
    FireActions("OnPlay");
}

// Fires nothing itself; Update fires the end events when the drawable reports that it has
// finished.
void CDeformableImage::Stop()
{
    if (!m_Mesh || !m_Mesh->IsPlaying())
        return;
    m_Mesh->Stop();
}

void CDeformableImage::FireEndEvents()
{
    FireTrigger("OnEnd");
    FireTrigger("OnStop");
    FireActions("OnEnd");
}

bool CDeformableImage::IsAnimating(float& remaining)
{
    // The animation's own state: the saved flag follows it only at the next update.
    const bool playing = m_Mesh ? m_Mesh->IsPlaying() : IsPlayingFlag();
    // A looped animation has no end to wait for, so it does not count here and the base class
    // decides.
    if (playing && (m_BoolFields & kLoopedBit) == 0)
        return true;
    return CWidget::IsAnimating(remaining);
}

// Jumps a running, unlooped animation to its last frame and fires its end events at once. With 10
// frames that is frame 9; the test for 0 keeps the unsigned subtraction from wrapping.
void CDeformableImage::FastForward()
{
    CWidget::FastForward();
    if ((m_BoolFields & kLoopedBit) != 0 || !m_Mesh || !m_Mesh->IsPlaying())
        return;
    m_Mesh->Stop();
    const uint32_t frames = m_Mesh->GetFrameCount();
    m_Mesh->SetFrame(frames > 0 ? frames - 1 : 0u);
    FireEndEvents();
}

void CDeformableImage::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // In the editor the fields are left alone, so the chosen preview frame is not overwritten.
    if (!m_Mesh || IsInEditor())
        return;
    if (m_Mesh->HasLooped())
    {
        FireTrigger("OnLoop");
        FireActions("OnLoop");
    }
    if (m_Mesh->IsFinished())
        FireEndEvents();
    // The saved fields follow the animation, without property notifications.
    m_PreviewFrame = static_cast<int32_t>(m_Mesh->GetFrame());
    // Read after the events above, so a Play or Stop made by their handlers is already included.
    // Only the two play bits are replaced; the loop and autostart bits keep their values.
    const uint32_t playing = m_Mesh->IsPlaying() ? kPlayingBit : 0u;
    const uint32_t paused = m_Mesh->IsPaused() ? kPausedBit : 0u;
    m_BoolFields = (m_BoolFields & ~(kPlayingBit | kPausedBit)) | playing | paused;
}
} // namespace Tovra
