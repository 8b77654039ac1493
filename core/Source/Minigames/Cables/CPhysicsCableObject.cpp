/*
 * Simulates a sagging rope and draws it as a textured strip between the two side midpoints of a
 * widget. The rope's constructor lays its nodes out in a straight line and takes the rest lengths
 * of the links from that layout. Each Step() then integrates the nodes, sets the ends, relaxes the
 * links and derives the two edges of the strip, which FillMesh() hands to a drawable. The widget's
 * Update() runs this chain with freshly measured ends. Changes to the rope's structure go through
 * RebuildCord(), which replaces the whole rope and makes the next update write complete meshes.
 */
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPhysicsCableObject, 0)

namespace
{
// These handles are shared by all cables and filled in RegisterMembers(). The setters pass them on
// to report a change, and OnPropertyChange() compares against them to learn which field changed.
SFieldHandle s_CableTextureField;
SFieldHandle s_CableAdditiveTextureField;
SFieldHandle s_CableSegmentsField;
SFieldHandle s_CableIterationsField;
SFieldHandle s_CableLevelsField;
SFieldHandle s_CableForceField;

// NaN and the infinities would pass a plain clamp and fill every node with NaN: they take the lower bound.
float CordClamp(float value, float low, float high)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

float CordLength(const vec2& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y);
}

std::shared_ptr<IGfxCustom2D> AsCustom(const std::shared_ptr<IGfxObject2D>& drawable)
{
    // Gives an empty pointer for null input and for a drawable of another type, which is why the
    // drawables are tested before each use.
    return std::dynamic_pointer_cast<IGfxCustom2D>(drawable);
}
} // namespace

// ---- The link and the cord ---------------------------------------------------------------------------------

[[gnu::always_inline]] inline void SCableLink::Relax()
{
    const vec2 d = b->position - a->position;
    const float length = CordLength(d);
    // Two nodes on one spot have no direction to be pulled apart along.
    if (!(length > 0.0f))
        return;
    // Each end takes half of the error. With a at 0, b at 12, rest 10 and stiffness 1, the factor
    // is (1 - 10/12) * 0.5 = 1/12, so c is 1 and the nodes move to 1 and 11. If b is pinned, a
    // still moves by 1 only and a distance of 11 remains for later passes. A link that is too
    // short gets a negative factor and is pushed apart.
    const vec2 c = d * ((1.0f - rest / length) * 0.5f * stiffness);
    if (!a->pinned)
        a->position = a->position + c;
    if (!b->pinned)
        b->position = b->position - c;
}

CCableCord::CCableCord(const vec2& start, float length, float width, int32_t nodes, int32_t iterations,
                       int32_t levels, float force, bool fixedStep)
    : m_NodeCount(std::clamp(nodes, kMinNodes, kMaxNodes)), m_Iterations(std::clamp(iterations, 3, 50)),
      m_Levels(std::clamp(levels, 1, 4)), m_Force(CordClamp(force, 2.0f, 2500.0f)),
      m_Width(CordClamp(width, 0.0f, 10000.0f)), m_FixedStep(fixedStep)
{
    // The lower bound keeps the spacing above zero. With a length of 0 all nodes would start on
    // one spot, where Relax() finds no direction and leaves them.
    length = CordClamp(length, 0.01f, 10000.0f);
    const int32_t n = m_NodeCount;
    // There is one gap fewer than nodes: a length of 100 with 50 nodes gives 100 / 49, about 2.04.
    // The minimum of 4 nodes keeps the divisor at 3 or more.
    const float spacing = length / static_cast<float>(n - 1);
    // Sized once: the links point into this vector.
    m_Nodes.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
    {
        SCordPoint& node = m_Nodes[static_cast<size_t>(i)];
        node.position = vec2{start.x + static_cast<float>(i) * spacing, start.y};
        node.previous = node.position;
        node.mass = kMass;
        // The pull is turned into an acceleration once, at construction: a force of 20 on the mass
        // of 3 gives about 6.67 along positive y.
        node.acceleration = vec2{0.0f, m_Force / kMass};
    }
    // Links over 2, 4 and 6 gaps resist folding, since their rest length is that of a straight
    // piece of rope. Neighbours are linked at any level. With 50 nodes and level 2 this makes 48 +
    // 49 = 97 links; on a rope too short for a family its loop adds nothing.
    if (!m_FixedStep)
    {
        // The widest family first; links are relaxed in this order.
        if (m_Levels >= 4)
            for (int32_t k = 0; k + 6 <= n - 1; ++k)
                AddLink(k, k + 6, 1.0f);
        if (m_Levels >= 3)
            for (int32_t k = 0; k + 4 <= n - 1; ++k)
                AddLink(k, k + 4, 1.0f);
        if (m_Levels >= 2)
            for (int32_t k = 0; k + 2 <= n - 1; ++k)
                AddLink(k, k + 2, 1.0f);
        for (int32_t k = 1; k <= n - 1; ++k)
            AddLink(k - 1, k, 1.0f);
    }
    else
    {
        // Each further level is a third as stiff as the one before: 1, 1/3, 1/9, 1/27.
        float stiffness = 1.0f;
        for (int32_t j = 1; j <= m_Levels; ++j, stiffness /= 3.0f)
        {
            for (int32_t k = 0; k < n; ++k)
            {
                // The reach is cut off at the ends of the rope, and the comparisons with k keep a
                // node from being linked to itself. At level 2, node 5 of a long rope gives the
                // links 3-7, 3-5 and 5-7, while node 1 gives 0-3, 0-1 and 1-3. Neighbours meet
                // from both sides, so at level 1 four nodes yield 6 links, each pair twice.
                const int32_t a = std::max(0, k - j);
                const int32_t b = std::min(n - 1, k + j);
                if (a != k)
                {
                    if (b != k && j > 1)
                        AddLink(a, b, stiffness);
                    AddLink(a, k, stiffness);
                }
                if (b != k)
                    AddLink(k, b, stiffness);
            }
        }
    }
    // Pinned ends are skipped by Relax(), so only Step() places them and the links cannot drag
    // them off the points it was given.
    m_Nodes.front().pinned = true;
    m_Nodes.back().pinned = true;
}

void CCableCord::AddLink(int32_t a, int32_t b, float stiffness)
{
    SCordPoint* first = &m_Nodes[static_cast<size_t>(a)];
    SCordPoint* second = &m_Nodes[static_cast<size_t>(b)];
    // The rest length is the distance at this very moment, so nodes must already stand in their
    // straight layout when a link is added.
    m_Links.push_back({first, second, CordLength(second->position - first->position), stiffness});
}

void CCableCord::Step(const vec2& start, float endX, float endY, float dt)
{
    // Written as a negated comparison so that a NaN time step is refused along with zero and
    // negative ones.
    if (m_NodeCount < 1 || static_cast<size_t>(m_NodeCount) != m_Nodes.size() || !(dt > 0.0f))
        return;
    // Ends that are no numbers would spread through every link into every node.
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(endX) || !std::isfinite(endY))
        return;
    // The given time only decides whether a step happens, not how long it is: 0.016 and 0.033 both
    // advance the rope by 0.02. The replacement follows the test above, so a call with 0 still
    // does nothing.
    if (m_FixedStep)
        dt = kFixedStep;
    for (SCordPoint& node : m_Nodes)
        node.Integrate(dt);
    // Set after the integration, which may have changed the end nodes, and before the relaxation,
    // which has to work from their exact places.
    m_Nodes.front().position = start;
    m_Nodes.back().position = vec2{endX, endY};
    for (int32_t pass = 0; pass < m_Iterations; ++pass)
    {
        // Each link already sees the corrections of those before it, so a fixed order would favour
        // one end of the rope. Alternating evens this out: with 5 iterations, passes 0, 2 and 4
        // run forward and 1 and 3 backward.
        if (pass % 2 == 0)
            for (SCableLink& link : m_Links)
                link.Relax();
        else
            for (auto it = m_Links.rbegin(); it != m_Links.rend(); ++it)
                it->Relax();
    }
    const size_t count = m_Nodes.size();
    if (count < 2)
        return;
    // Edge A holds the side normal first, then the edge point.
    for (size_t i = 0; i < count; ++i)
    {
        // The last node has no following segment and reuses the one before it: of 50 nodes, node
        // 49 takes the segment from 48 to 49.
        const size_t from = i + 1 < count ? i : i - 1;
        vec2 t = m_Nodes[from + 1].position - m_Nodes[from].position;
        const float length = CordLength(t);
        // A segment of zero length keeps a zero direction and so a zero normal, where a division
        // would put NaN into the strip.
        if (length != 0.0f)
            t = t * (1.0f / length);
        // For a segment along x and a width of 10 this is (0, 5), half the width to one side.
        m_Nodes[i].edgeA = vec2{-t.y, t.x} * (m_Width * 0.5f);
    }
    vec2 previous = m_Nodes[0].edgeA;
    for (size_t i = 0; i < count; ++i)
    {
        SCordPoint& node = m_Nodes[i];
        // Copied because edgeA is overwritten at the end of this round, while the next node still
        // needs the plain normal of this one.
        const vec2 normal = node.edgeA;
        // Averaging the normals of the two adjoining segments gives them a common edge at the
        // joint, so the strip has no gap there. At a sharp bend it narrows: (5, 0) and (0, 5)
        // average to (2.5, 2.5), about 3.54 long instead of 5. The first node averages its normal
        // with itself.
        const vec2 average = (previous + normal) * 0.5f;
        previous = normal;
        node.edgeB = node.position + average;
        node.edgeA = node.position - average;
    }
}

void CCableCord::FillMesh(IGfxCustom2D& drawable, bool rebuild) const
{
    const size_t count = m_Nodes.size();
    if (count < 2)
        return;
    if (rebuild)
    {
        // Two vertices per node and two triangles per gap: 50 nodes need 100 vertices and 98
        // triangles.
        drawable.Reserve(1, static_cast<uint32_t>(count * 2), static_cast<uint32_t>((count - 1) * 2));
        drawable.Begin(1);
    }
    else
    {
        drawable.BeginUpdate();
    }
    const float step = 1.0f / static_cast<float>(count - 1);
    for (size_t i = 0; i < count; ++i)
    {
        const float u = step * static_cast<float>(i);
        // Both modes must write the vertices in this same order, edge A and then edge B of each
        // node, because an update keeps the triangles and texture coordinates of the last rebuild.
        drawable.AddVertex(m_Nodes[i].edgeA);
        if (rebuild)
            drawable.AddTexCoord(u, 0.0f);
        drawable.AddVertex(m_Nodes[i].edgeB);
        if (rebuild)
            drawable.AddTexCoord(u, 1.0f);
    }
    if (!rebuild)
    {
        drawable.EndUpdate();
        return;
    }
    for (size_t i = 0; i + 1 < count; ++i)
    {
        // The index fits into 16 bits because a cord has at most 500 nodes, which makes 999 the
        // highest vertex. The first gap gives the triangles 1, 0, 2 and 1, 2, 3.
        const auto v = static_cast<uint16_t>(2 * i);
        drawable.AddTriangle(static_cast<uint16_t>(v + 1), v, static_cast<uint16_t>(v + 2));
        drawable.AddTriangle(static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3));
    }
    drawable.End();
}

// ---- The cable object --------------------------------------------------------------------------------------

bool CPhysicsCableObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPhysicsCableObject;
    s_CableTextureField.Set(type->AddField(CreateField("", "Texture", &C::m_Texture)) | FieldFlags(kFieldFileName) |
                            FieldFileFilter(kImageFileFilter));
    s_CableAdditiveTextureField.Set(type->AddField(CreateField("", "Additive Texture", &C::m_AdditiveTexture)) |
                                    FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    s_CableSegmentsField.Set(type->AddField(CreateField("", "Segments Count", &C::m_SegmentsCount)));
    s_CableIterationsField.Set(type->AddField(CreateField("", "Correct Iterations", &C::m_CorrectIterations)));
    s_CableLevelsField.Set(type->AddField(CreateField("", "Correct Levels", &C::m_CorrectLevels)));
    s_CableForceField.Set(type->AddField(CreateField("", "Force", &C::m_ForceValue)));
    // The two measured values are registered as fields because OnLoad() builds the rope from them
    // and not from the widget's present size.
    type->AddField(CreateField("", "Used Width", &C::m_UsedWidth)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Used Length", &C::m_UsedLength)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Min Fade", &C::m_MinFade)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Max Fade", &C::m_MaxFade)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Fade Freq", &C::m_FadeFreq)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Use New Physics", &C::m_UseNewPhysics)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Cord Changes Locked", &C::m_CordChangesLocked)) | FieldFlags(kFieldReadOnly);
    return true;
}

CPhysicsCableObject::CPhysicsCableObject() = default;
CPhysicsCableObject::~CPhysicsCableObject() = default;

bool CPhysicsCableObject::IsInEditor() const
{
    // A widget without a hierarchy counts as not being in the editor, so its rope is simulated.
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

void CPhysicsCableObject::GetCableEnds(vec2& start, vec2& end, float& width)
{
    const float w = GetWidth();
    const float h = GetHeight();
    start = LocalToWorld(vec2{0.0f, h * 0.5f}, true);
    end = LocalToWorld(vec2{w, h * 0.5f}, true);
    // Stays in force when the widget's scene is no CBaseScene2D. Otherwise the difference of two
    // converted points replaces it, which cancels the offset: if the view's 0 maps to 100 and 20
    // maps to 140, the width is 40.
    width = h;
    // The thickness is given in view units; the scene's own offset is no part of it.
    if (std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        width = scene->ViewToScene(vec2{0.0f, h}).y - scene->ViewToScene(vec2{0.0f, 0.0f}).y;
}

float CPhysicsCableObject::GetFadeFactor() const
{
    // The sine is brought from -1..1 to 0..1 and then spread between the two fades. With the
    // default fades 0 and 1 and the default frequency, the factor is 0.5 at clock 0, 1 at 0.25 and
    // about 0 at 0.75.
    return m_MinFade + (0.5f + 0.5f * std::sin(m_FadeFreq * m_PulseClock)) * (m_MaxFade - m_MinFade);
}

void CPhysicsCableObject::RebuildCord(bool measure)
{
    vec2 start;
    vec2 end;
    float width = 0.0f;
    GetCableEnds(start, end, width);
    if (measure)
    {
        m_UsedWidth = width;
        m_UsedLength = CordLength(end - start);
    }
    // The new rope starts out straight and to the right of the start point, so the shape and
    // motion of the old one are lost.
    m_Cord = std::make_shared<CCableCord>(start, m_UsedLength, m_UsedWidth, m_SegmentsCount, m_CorrectIterations,
                                          m_CorrectLevels, m_ForceValue, m_UseNewPhysics);
    // The new rope may have another number of nodes, and rewriting vertices in a mesh of the old
    // size would not fit it.
    m_CordMeshBuilt = false;
    m_AdditiveMeshBuilt = false;
}

void CPhysicsCableObject::CreateDrawables()
{
    const bool visible = IsVisible();
    // Called from both OnCreate() and OnLoad(); these tests keep the second call from adding
    // another pair of drawables.
    if (!m_CordDrawable)
    {
        m_CordDrawable = AsCustom(AddCustom2D());
        if (m_CordDrawable)
        {
            m_CordDrawable->SetTextured(true);
            m_CordDrawable->SetVisible(visible);
            m_CordDrawable->SetColor(GetColor());
        }
    }
    if (!m_AdditiveDrawable)
    {
        m_AdditiveDrawable = AsCustom(AddCustom2D());
        if (m_AdditiveDrawable)
        {
            m_AdditiveDrawable->SetTextured(true);
            m_AdditiveDrawable->SetVisible(m_AdditiveEnabled && visible);
            m_AdditiveDrawable->SetBlendMode(GFX_BLEND_ADDITIVE);
            m_AdditiveDrawable->SetColor(GetColor());
        }
    }
}

void CPhysicsCableObject::ReleaseDrawables()
{
    // The loop runs over the addresses of the members, so the reset below empties the members
    // themselves and not copies.
    for (std::shared_ptr<IGfxCustom2D>* drawable : {&m_CordDrawable, &m_AdditiveDrawable})
    {
        if (!*drawable)
            continue;
        RemoveGfx(std::shared_ptr<IGfxObject2D>(*drawable, static_cast<IGfxObject2D*>(drawable->get())));
        drawable->reset();
    }
}

void CPhysicsCableObject::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    CreateDrawables();
    // During loading the rope is left to OnLoad(), which builds it from the stored length and
    // width.
    if (!loading)
    {
        RebuildCord(true);
        // A cable never takes input itself.
        SetNoInput(true);
    }
}

void CPhysicsCableObject::OnLoad()
{
    CWidget::OnLoad();
    CreateDrawables();
    if (m_CordDrawable)
        m_CordDrawable->SetTexture(m_Texture);
    if (m_AdditiveDrawable)
        m_AdditiveDrawable->SetTexture(m_AdditiveTexture);
    OnVisibilityChange();
    RebuildCord(false);
}

void CPhysicsCableObject::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (s_CableTextureField.Is(field) && m_CordDrawable)
        m_CordDrawable->SetTexture(m_Texture);
    if (s_CableAdditiveTextureField.Is(field) && m_AdditiveDrawable)
        m_AdditiveDrawable->SetTexture(m_AdditiveTexture);
    // These fields decide the number of nodes, links or passes, which a cord takes only at
    // construction. The lock on cord changes does not hold this rebuild back.
    if (s_CableSegmentsField.Is(field) || s_CableIterationsField.Is(field) || s_CableLevelsField.Is(field))
    {
        RebuildCord(true);
        return;
    }
    // With the lock set, a rope built at length 600 keeps its rest lengths when the widget is
    // stretched to 800; only its ends move apart. Without it, each change of size would measure
    // anew and lay the rope out straight again.
    if ((s_WidthField.Is(field) || s_HeightField.Is(field)) && m_Cord && !m_CordChangesLocked)
        RebuildCord(true);
}

void CPhysicsCableObject::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool visible = IsVisible();
    if (m_CordDrawable)
        m_CordDrawable->SetVisible(visible);
    if (m_AdditiveDrawable)
        m_AdditiveDrawable->SetVisible(m_AdditiveEnabled && visible);
}

void CPhysicsCableObject::RefreshRenderState()
{
    CWidget::RefreshRenderState();
    // The strip is built in absolute coordinates.
    for (const std::shared_ptr<IGfxCustom2D>& drawable : {m_CordDrawable, m_AdditiveDrawable})
    {
        // The nodes already stand at absolute positions, so the widget's own transform would
        // otherwise be applied to them a second time.
        if (drawable)
            drawable->SetAbsoluteTransform(matrix4::Identity());
    }
}

void CPhysicsCableObject::UpdateGfxColor()
{
    CWidget::UpdateGfxColor();
    const color& absolute = GetColorAbsolute();
    for (const std::shared_ptr<IGfxCustom2D>& drawable : {m_CordDrawable, m_AdditiveDrawable})
    {
        // This gives the additive strip its color without the pulse; while the strip is enabled,
        // the next Update() multiplies the fade into the alpha again.
        if (drawable)
            drawable->SetColor(absolute);
    }
}

void CPhysicsCableObject::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // Advanced before the early return, so the pulse clock also runs while there is no rope or the
    // scene is open in the editor.
    m_PulseClock += frameTime;
    if (!m_Cord || IsInEditor())
        return;
    vec2 start;
    vec2 end;
    float width = 0.0f;
    GetCableEnds(start, end, width);
    m_Cord->Step(start, end.x, end.y, frameTime);
    if (m_CordDrawable)
    {
        m_Cord->FillMesh(*m_CordDrawable, !m_CordMeshBuilt);
        m_CordMeshBuilt = true;
    }
    if (m_AdditiveEnabled && m_AdditiveDrawable)
    {
        // This strip has its own flag because it is filled only while enabled: when it is first
        // switched on, the cord's mesh may long be built and this one still be empty.
        m_Cord->FillMesh(*m_AdditiveDrawable, !m_AdditiveMeshBuilt);
        m_AdditiveMeshBuilt = true;
        color tint = GetColorAbsolute();
        tint.a *= GetFadeFactor();
        m_AdditiveDrawable->SetColor(tint);
    }
}

void CPhysicsCableObject::Destroy()
{
    // The drawables are removed before the base class is torn down, since RemoveGfx() works on
    // this widget.
    ReleaseDrawables();
    m_Cord.reset();
    CWidget::Destroy();
}

// ---- Setters -----------------------------------------------------------------------------------------------

void CPhysicsCableObject::LockCordChanges()
{
    // Works one way: no method here clears the flag again.
    m_CordChangesLocked = true;
}

void CPhysicsCableObject::SetSegmentsCount(int32_t count)
{
    // An unchanged value returns before the notification, so setting the same count again does not
    // throw away a rope in motion.
    if (count == m_SegmentsCount)
        return;
    // Stored as given; the range is applied when a cord is made. A count of 1000 stays 1000 in the
    // field and yields a cord of 500 nodes.
    m_SegmentsCount = count;
    NotifyFieldChanged(s_CableSegmentsField);
}

void CPhysicsCableObject::SetCorrectIterations(int32_t iterations)
{
    if (iterations == m_CorrectIterations)
        return;
    m_CorrectIterations = iterations;
    NotifyFieldChanged(s_CableIterationsField);
}

void CPhysicsCableObject::SetCorrectLevels(int32_t levels)
{
    if (levels == m_CorrectLevels)
        return;
    m_CorrectLevels = levels;
    NotifyFieldChanged(s_CableLevelsField);
}

void CPhysicsCableObject::SetForce(float force)
{
    if (force == m_ForceValue)
        return;
    m_ForceValue = force;
    NotifyFieldChanged(s_CableForceField);
}

void CPhysicsCableObject::SetTexture(const std::string& name)
{
    if (name == m_Texture)
        return;
    m_Texture = name;
    NotifyFieldChanged(s_CableTextureField);
}

void CPhysicsCableObject::SetAdditiveTexture(const std::string& name)
{
    if (name == m_AdditiveTexture)
        return;
    m_AdditiveTexture = name;
    NotifyFieldChanged(s_CableAdditiveTextureField);
}

void CPhysicsCableObject::EnableAdditive(bool enable)
{
    m_AdditiveEnabled = enable;
    OnVisibilityChange();
    if (enable)
        Update(0.0f);
}

void CPhysicsCableObject::Simulate(int32_t steps, float dt)
{
    if (!m_Cord)
        return;
    vec2 start;
    vec2 end;
    float width = 0.0f;
    GetCableEnds(start, end, width);
    // Only the nodes and their edges change here; the drawables get the settled shape at the next
    // Update(). With fixed steps each round advances 0.02, whatever positive dt is passed.
    for (int32_t i = 0; i < steps; ++i)
        m_Cord->Step(start, end.x, end.y, dt);
}

void CPhysicsCableObject::SetUseNewPhysics(bool use)
{
    m_UseNewPhysics = use;
    // The two modes use different sets of links, so the switch needs a new rope. It is built from
    // the stored length and width, not measured again; before the first cord exists, only the flag
    // is kept.
    if (m_Cord)
        RebuildCord(false);
}
} // namespace Tovra
