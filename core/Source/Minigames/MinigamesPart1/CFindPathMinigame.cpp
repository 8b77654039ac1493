/*
 * Lets the player trace a route over a map by dragging from path point to path point, and draws
 * that route as rows of stamps with a mark on each checkpoint. InitializeGame must gather the
 * points and set the start before a drag can do anything. Segments walked since the last
 * checkpoint are provisional: reaching a new checkpoint moves them to the committed list, while
 * straying or letting go discards them. Changes to either list are followed by RedrawPath, which
 * rewrites two custom drawables created on load. Reaching the end point finishes the game.
 */
#include "core/Source/Minigames/MinigamesPart1/CFindPathMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFindPathMinigame, 0)

namespace
{
// RegisterMembers and InitializeGame share these names, so a trigger connected by name finds the
// method registered under it.
constexpr const char* kDragStartFunction = "OnMapDragStart";
constexpr const char* kDragEndFunction = "OnMapDragEnd";
constexpr const char* kDragUpdateFunction = "OnMapDragUpdate";
constexpr const char* kExpectedGesturesFunction = "OnMapGetExpectedGestures";
constexpr int32_t kTrianglePrimitives = 1;
constexpr int32_t kAlphaBlendMode = 1;
const color kStampWhite{1.0f, 1.0f, 1.0f, 1.0f};

float PathLength(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

float PathDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// A panel without width would make the stamp spacing 0. A size that is no number also fails, since
// its comparison with 0 is false.
bool PanelHasSize(const CPanel& panel)
{
    return panel.GetWidth() > 0.0f && panel.GetHeight() > 0.0f;
}
} // namespace

bool CFindPathMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFindPathMinigame;
    type->AddField(CreateField("", "Map panel", &C::m_MapPanel));
    type->AddField(CreateField("", "Path texture", &C::m_PathTexture));
    type->AddField(CreateField("", "Path density", &C::m_PathDensity));
    type->AddField(CreateField("", "Checkpoint texture", &C::m_CheckpointTexture));
    type->AddField(CreateField("", "Maximum distance from path", &C::m_MaximumDistance));
    type->AddField(CreateField("", "Out of map borders scenario", &C::m_OutOfMapScenario));
    type->AddField(CreateField("", "Move Sound", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddFunction(CreateFunction(kDragStartFunction, &C::OnMapDragStart));
    type->AddFunction(CreateFunction(kDragEndFunction, &C::OnMapDragEnd));
    type->AddFunction(CreateFunction(kDragUpdateFunction, &C::OnMapDragUpdate));
    type->AddFunction(CreateFunction(kExpectedGesturesFunction, &C::OnMapGetExpectedGestures));
    return true;
}

void CFindPathMinigame::SetMapPanel(const std::shared_ptr<CPanel>& map)
{
    m_MapPanel = reference_ptr<CPanel>(map);
}

void CFindPathMinigame::SetStampPanels(const std::shared_ptr<CPanel>& path, const std::shared_ptr<CPanel>& checkpoint)
{
    m_PathTexture = reference_ptr<CPanel>(path);
    m_CheckpointTexture = reference_ptr<CPanel>(checkpoint);
}

void CFindPathMinigame::SetOutOfMapScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_OutOfMapScenario = reference_ptr<CScenario>(scenario);
}

// ---- Geometry ---------------------------------------------------------------------------------------------

uint32_t CFindPathMinigame::DistanceToSegment(const vec2& p, const vec2& a, const vec2& b)
{
    const vec2 ab = b - a;
    const float length = PathDot(ab, ab);
    float distance = 0.0f;
    // Two points in the same place give no direction to project on and would divide by 0, so the
    // distance to either one is used.
    if (length == 0.0f)
    {
        distance = PathLength(p, a);
    }
    else
    {
        const float t = PathDot(p - a, ab) / length;
        distance = t < 0.0f ? PathLength(p, a) : t > 1.0f ? PathLength(p, b) : PathLength(p, a + ab * t);
    }
    // A point of no number, or one beyond every whole number, is far from every segment.
    if (!(distance < 4294967295.0f))
        return 4294967295u;
    // The fraction is dropped, which does not change a test against a whole limit: 19.9 becomes 19
    // and is still under 20, while 20.0 is not.
    return static_cast<uint32_t>(distance);
}

// Rounds up, so stamps lie no further apart than the spacing: a length of 100 at spacing 30 gives
// 4. A length or spacing that is zero, negative or no number gives 0.
uint32_t CFindPathMinigame::SegmentStampCount(float length, float spacing)
{
    if (!(length > 0.0f) || !(spacing > 0.0f))
        return 0;
    const float stamps = std::ceil(length / spacing);
    // The limit is tested before the cast, because an infinite or huge quotient has no whole
    // number to convert to.
    return stamps < static_cast<float>(kMaxSegmentStamps) ? static_cast<uint32_t>(stamps) : kMaxSegmentStamps;
}

float CFindPathMinigame::StampSpacing(float stampWidth) const
{
    // A density that is no number is replaced before the clamp, since comparisons cannot bring it
    // into range. The lower bound keeps the division from reaching 0: a stamp 20 wide is spaced 10
    // apart at density 2 and 200 at 0.1.
    float density = std::isnan(m_PathDensity) ? 1.0f : m_PathDensity;
    ClampInPlace(density, 0.1f, 10.0f);
    return stampWidth / density;
}

// ---- The route --------------------------------------------------------------------------------------------

void CFindPathMinigame::CollectPathpoints()
{
    m_Pathpoints.clear();
    std::vector<std::shared_ptr<CPathpoint>> found;
    CollectHierarchyPieces<std::shared_ptr, CPathpoint>(*this, found);
    for (const std::shared_ptr<CPathpoint>& point : found)
    {
        // The list does not keep the points alive; each use locks an entry and skips one that is
        // gone.
        m_Pathpoints.push_back(point);
        // If several points are marked as start, the last one found is kept; the same goes for the
        // end below.
        if (point->IsStart())
        {
            m_Start = point;
            TV_LOG_INFO(0, "Start pathpoint");
        }
        if (point->IsEnd())
        {
            m_End = point;
            TV_LOG_INFO(0, "End pathpoint");
        }
    }
}

// A segment has no direction here: a to b and b to a are the same one. Both lists are searched, so
// neither walking back nor showing the solution adds a second copy of a drawn segment.
std::shared_ptr<SPathSegment> CFindPathMinigame::FindSegment(const CPathpoint* a, const CPathpoint* b) const
{
    for (const std::vector<std::shared_ptr<SPathSegment>>* list : {&m_Segments, &m_Committed})
    {
        for (const std::shared_ptr<SPathSegment>& segment : *list)
        {
            // These pointers are only compared, not followed, so the points need not be held.
            const CPathpoint* first = segment->m_First.lock().get();
            const CPathpoint* second = segment->m_Second.lock().get();
            if ((first == a && second == b) || (first == b && second == a))
                return segment;
        }
    }
    return nullptr;
}

// An entry whose point is gone locks to null and so cannot match a live point.
bool CFindPathMinigame::HasReached(const CPathpoint* point) const
{
    return std::any_of(m_Reached.begin(), m_Reached.end(),
                       [point](const std::weak_ptr<CPathpoint>& reached) { return reached.lock().get() == point; });
}

void CFindPathMinigame::ShowSolution()
{
    for (const std::weak_ptr<CPathpoint>& entry : m_Pathpoints)
    {
        const std::shared_ptr<CPathpoint> point = entry.lock();
        if (!point || !point->IsSpecial())
            continue;
        for (int32_t i = 0; i < point->GetConnectionCount(); ++i)
        {
            const std::shared_ptr<CPathpoint> next = point->GetConnection(i);
            // Two connected special points may each list the other. The segment added from the
            // first is already in the provisional list when the second is examined, so the pair is
            // drawn once.
            if (next && next->IsSpecial() && !FindSegment(point.get(), next.get()))
                m_Segments.push_back(std::make_shared<SPathSegment>(SPathSegment{point, next}));
        }
    }
    // Entering a solved map again must not pile a second mark on each checkpoint.
    for (const std::weak_ptr<CPathpoint>& entry : m_Pathpoints)
    {
        const std::shared_ptr<CPathpoint> point = entry.lock();
        if (point && point->IsCheckpoint() && !HasReached(point.get()))
            m_Reached.push_back(point);
    }
    RedrawPath(false);
}

// ---- The map's drags --------------------------------------------------------------------------------------

vec2 CFindPathMinigame::ToLocal(const SDragGestureEventInfo& drag)
{
    m_LastDragPoint = WorldToLocal(drag.position, true);
    return m_LastDragPoint;
}

void CFindPathMinigame::OnMapDragStart(const SEventCallInfo& /*info*/, SDragGestureEventInfo* drag)
{
    TV_LOG_INFO(0, "DragStart");
    // Set ahead of the checks below, so a drag that does not start a route is given the layer too.
    if (drag != nullptr)
        drag->layer = CMinigameObject::kDefaultDragRenderGroup;
    const std::shared_ptr<CPathpoint> checkpoint = m_LastCheckpoint.lock();
    if (!IsInteractive() || !checkpoint || drag == nullptr)
        return;
    const vec2 p = ToLocal(*drag);
    // A route can only be taken up from the last checkpoint reached, or from the start before
    // there is one. With a maximum distance of 40, a press 39.5 away begins it and one exactly 40
    // away does not.
    if (PathLength(p, checkpoint->GetPosition()) < static_cast<float>(m_MaximumDistance))
    {
        m_OnPath = true;
        // The previous drag may have ended at a point further on, so the walk returns to the
        // checkpoint and its provisional segments go.
        m_Current = checkpoint;
        m_Segments.clear();
    }
    else
    {
        m_OnPath = false;
    }
    RedrawPath(false);
}

void CFindPathMinigame::Advance(const std::shared_ptr<CPathpoint>& next)
{
    const std::shared_ptr<CPathpoint> current = m_Current.lock();
    m_Previous = current;
    m_Current = next;
    // Walking back over a drawn segment moves the current point but adds nothing to the route.
    if (!FindSegment(current.get(), next.get()))
        m_Segments.push_back(std::make_shared<SPathSegment>(SPathSegment{current, next}));
    // Only the first visit counts. Returning to an older checkpoint neither moves the restart
    // point back nor commits the segments walked to get there.
    if (next->IsCheckpoint() && !HasReached(next.get()))
    {
        m_LastCheckpoint = next;
        m_Reached.push_back(next);
        // The segment leading to the checkpoint was added above, so it is committed with the rest
        // and survives the end of the drag.
        m_Committed.insert(m_Committed.end(), m_Segments.begin(), m_Segments.end());
        m_Segments.clear();
        if (!m_MoveSound.empty())
            FindSound(m_MoveSound);
    }
    // Drawn before the game is finished, so the last segment is on the map when the win is
    // handled.
    RedrawPath(false);
    if (next == m_End.lock())
    {
        TV_LOG_INFO(0, "Finish minigame");
        FinishGame();
    }
}

void CFindPathMinigame::OnMapDragUpdate(const SEventCallInfo& /*info*/, SDragGestureEventInfo* drag)
{
    // A drag that has left the route stops here until a new start near the checkpoint sets the
    // flag again, so the scenario below plays once for each time the route is left.
    if (!IsInteractive() || !m_OnPath || drag == nullptr || m_Current.expired() || m_End.expired() ||
        m_Previous.expired())
        return;
    const vec2 p = ToLocal(*drag);
    bool near = false;
    // The index runs on over the connections of whichever point is current: an advance goes on examining the
    // new point's later connections in the same update.
    for (int32_t i = 0;; ++i)
    {
        const std::shared_ptr<CPathpoint> current = m_Current.lock();
        if (!current || i >= current->GetConnectionCount())
            break;
        const std::shared_ptr<CPathpoint> next = current->GetConnection(i);
        if (!next)
            continue;
        const vec2 a = current->GetPosition();
        const vec2 b = next->GetPosition();
        // Each connection is a corridor around its segment, and the pointer is on the route while
        // it is inside at least one corridor of the current point.
        if (DistanceToSegment(p, a, b) >= m_MaximumDistance)
            continue;
        near = true;
        // The walk advances past the halfway mark. Between (0, 0) and (100, 0), a pointer at (60,
        // 5) is about 60.2 from the first and 40.3 from the second, so the second becomes current.
        if (PathLength(p, a) > PathLength(p, b))
        {
            Advance(next);
            // Stops at once after a win, so nothing below can clear the finished route or play the
            // scenario.
            if (IsFinished())
                return;
        }
    }
    if (near)
        return;
    // Only the segments since the last checkpoint are lost; the committed ones and the marks stay.
    m_Segments.clear();
    m_OnPath = false;
    RedrawPath(false);
    if (const std::shared_ptr<CScenario> scenario = m_OutOfMapScenario.lock())
        scenario->Play();
}

// Also handles a cancelled drag. Letting go drops the provisional segments as straying does, but
// without the scenario.
void CFindPathMinigame::OnMapDragEnd(const SEventCallInfo& /*info*/, SDragGestureEventInfo* /*drag*/)
{
    TV_LOG_INFO(0, "DragEnd");
    if (!IsInteractive())
        return;
    m_OnPath = false;
    m_Segments.clear();
    RedrawPath(false);
}

void CFindPathMinigame::OnMapGetExpectedGestures(const SEventCallInfo& info)
{
    if (const std::shared_ptr<CMinigameObject> map = DynamicCast<CMinigameObject>(info.m_Sender))
    {
        map->SetDragAllowed(true);
        // The map itself must stay in place while dragged, since the drag is only read as a
        // pointer moving over it.
        map->SetMoveWithDrag(false);
    }
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void CFindPathMinigame::CreatePathGfx()
{
    if (m_PathGfx)
        RemoveGfx(m_PathGfx);
    m_PathGfx = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    if (m_CheckpointGfx)
        RemoveGfx(m_CheckpointGfx);
    m_CheckpointGfx = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    // No stamp or mark count equals -1, so the next redraw builds the new drawables in full and
    // does not update buffers they do not have yet.
    m_PathStampsBuilt = -1;
    m_MarksBuilt = -1;
    SetupPathGfx();
}

void CFindPathMinigame::SetupPathGfx()
{
    const std::shared_ptr<CPanel> path = m_PathTexture.lock();
    const std::shared_ptr<CPanel> checkpoint = m_CheckpointTexture.lock();
    // Both drawables are set up together or not at all; a missing panel or an empty texture name
    // leaves them as they were made.
    if (!m_PathGfx || !m_CheckpointGfx || !path || !checkpoint || path->GetTextureName().empty() ||
        checkpoint->GetTextureName().empty())
        return;
    const SScreenSize native = CProject::GetNativeResolution();
    SetWidth(static_cast<float>(native.m_Width));
    SetHeight(static_cast<float>(native.m_Height));
    const std::pair<IGfxCustom2D*, CPanel*> drawables[] = {{m_PathGfx.get(), path.get()},
                                                          {m_CheckpointGfx.get(), checkpoint.get()}};
    for (const auto& [drawable, panel] : drawables)
    {
        drawable->SetTexture(panel->GetTextureName());
        drawable->SetBlendMode(kAlphaBlendMode);
        drawable->SetTextured(true);
        drawable->SetVisible(true);
        drawable->SetRenderOrder(m_RenderOrder);
        drawable->SetColor(kStampWhite);
    }
    RedrawPath(true);
}

bool CFindPathMinigame::IsDrawable() const
{
    const std::shared_ptr<CPanel> path = m_PathTexture.lock();
    const std::shared_ptr<CPanel> checkpoint = m_CheckpointTexture.lock();
    return m_PathGfx && m_CheckpointGfx && path && checkpoint && PanelHasSize(*path) && PanelHasSize(*checkpoint);
}

// Readies the arrays for a number of quads, four vertices and six indices each: 3 quads need 12
// and 18. The arrays do not shrink, so the two counters, not the array sizes, tell how much is in
// use.
void CFindPathMinigame::SQuadWriter::Begin(size_t quads)
{
    // Sized once for the largest route drawn; a redraw then allocates nothing.
    m_X.resize(std::max(m_X.size(), quads * 4));
    m_Y.resize(m_X.size());
    m_Z.resize(m_X.size(), 0.0f);
    m_U.resize(m_X.size());
    m_V.resize(m_X.size());
    m_Indices.resize(std::max(m_Indices.size(), quads * 6));
    m_Vertices = 0;
    m_IndexCount = 0;
}

// Appends one rectangle; Begin must have made room for it, as nothing is checked here.
void CFindPathMinigame::SQuadWriter::Add(const vec2& corner, const vec2& size)
{
    static constexpr float kU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Two triangles that share the diagonal from corner 0 to corner 3. For the second quad the
    // vertices are 4 to 7 and the indices 4, 5, 7, 4, 7, 6.
    static constexpr uint16_t kCorners[6] = {0, 1, 3, 0, 3, 2};
    for (size_t k = 0; k < 4; ++k)
    {
        m_X[m_Vertices + k] = corner.x + size.x * kU[k];
        m_Y[m_Vertices + k] = corner.y + size.y * kV[k];
        m_U[m_Vertices + k] = kU[k];
        m_V[m_Vertices + k] = kV[k];
    }
    for (size_t k = 0; k < 6; ++k)
        m_Indices[m_IndexCount + k] = static_cast<uint16_t>(m_Vertices + kCorners[k]);
    m_Vertices += 4;
    m_IndexCount += 6;
}

void CFindPathMinigame::SQuadWriter::Write(IGfxCustom2D& drawable, bool rebuild)
{
    // An update in place needs the same number of vertices and indices as the last build; the
    // caller compares the counts and asks for a rebuild when they differ.
    if (rebuild)
        drawable.Begin(kTrianglePrimitives);
    else
        drawable.BeginUpdate();
    const auto vertices = static_cast<uint32_t>(m_Vertices);
    drawable.AddVertices(m_X.data(), m_Y.data(), m_Z.data(), vertices);
    drawable.AddTexCoords(m_U.data(), m_V.data(), vertices);
    drawable.AddIndices(m_Indices.data(), static_cast<uint32_t>(m_IndexCount));
    if (rebuild)
        drawable.End();
    else
        drawable.EndUpdate();
}

void CFindPathMinigame::AddSegmentStamps(SQuadWriter& writer, const vec2& a, const vec2& b, uint32_t stamps) const
{
    const std::shared_ptr<CPanel> path = m_PathTexture.lock();
    const vec2 size{path->GetWidth(), path->GetHeight()};
    const vec2 half = size * 0.5f;
    // The count must not be 0, which the caller checks. From (0, 0) to (100, 0) with 4 stamps the
    // centres are at 0, 25, 50 and 75; the second point gets none, leaving its place to the
    // segment that goes on from there.
    const vec2 step = (b - a) * (1.0f / static_cast<float>(stamps));
    for (uint32_t i = 0; i < stamps; ++i)
        writer.Add(a + step * static_cast<float>(i) - half, size);
}

void CFindPathMinigame::RedrawPath(bool firstBuild)
{
    if (!IsDrawable())
        return;
    const std::shared_ptr<CPanel> path = m_PathTexture.lock();
    const std::shared_ptr<CPanel> checkpoint = m_CheckpointTexture.lock();
    const float spacing = StampSpacing(path->GetWidth());

    // The stamps of each segment, committed ones first, cut short where the drawable's indices end.
    uint32_t total = 0;
    bool cut = false;
    const auto stampsOf = [&](const SPathSegment& segment, uint32_t& stamps, vec2& a, vec2& b)
    {
        const std::shared_ptr<CPathpoint> first = segment.m_First.lock();
        const std::shared_ptr<CPathpoint> second = segment.m_Second.lock();
        stamps = 0;
        if (!first || !second)
            return;
        a = first->GetPosition();
        b = second->GetPosition();
        stamps = SegmentStampCount(PathLength(a, b), spacing);
        // If room for 3 stamps is left and a segment wants 5, it gets 3 and later segments get
        // none.
        if (stamps > kMaxStamps - total)
        {
            stamps = kMaxStamps - total;
            cut = true;
        }
        total += stamps;
    };
    // A first pass that only counts: the writer's arrays and the choice between update and rebuild
    // both need the total before a stamp is written.
    for (const std::vector<std::shared_ptr<SPathSegment>>* list : {&m_Committed, &m_Segments})
    {
        for (const std::shared_ptr<SPathSegment>& segment : *list)
        {
            uint32_t stamps = 0;
            vec2 a;
            vec2 b;
            stampsOf(*segment, stamps, a, b);
        }
    }
    // The route is redrawn throughout a drag, so the warning is given once and not at each redraw.
    if (cut && !m_StampLimitWarned)
    {
        m_StampLimitWarned = true;
        TV_LOG_WARNING(0, "Route of %s needs more than %u stamps: the rest is not drawn", GetName().c_str(),
                       kMaxStamps);
    }
    const auto marks = static_cast<uint32_t>(std::min<size_t>(m_Reached.size(), kMaxStamps));

    // A drawable of the same size is written over in place, keeping its buffers; any other is built anew.
    const uint32_t drawn = total;
    m_Writer.Begin(drawn);
    // The second pass must start from 0 and take the lists in the same order, so that each segment
    // is given the same stamps as when they were counted.
    total = 0;
    for (const std::vector<std::shared_ptr<SPathSegment>>* list : {&m_Committed, &m_Segments})
    {
        for (const std::shared_ptr<SPathSegment>& segment : *list)
        {
            uint32_t stamps = 0;
            vec2 a;
            vec2 b;
            stampsOf(*segment, stamps, a, b);
            if (stamps > 0)
                AddSegmentStamps(m_Writer, a, b, stamps);
        }
    }
    // Going from 12 stamps to 12 others writes over the buffers; going from 12 to 15 builds them
    // again.
    m_Writer.Write(*m_PathGfx, firstBuild || m_PathStampsBuilt != static_cast<int64_t>(drawn));
    m_PathStampsBuilt = drawn;

    m_Writer.Begin(marks);
    const vec2 markSize{checkpoint->GetWidth(), checkpoint->GetHeight()};
    for (uint32_t i = 0; i < marks; ++i)
    {
        const std::shared_ptr<CPathpoint> reached = m_Reached[i].lock();
        // The mark is placed with its panel's pivot on the point, unlike path stamps, which are
        // centred. A point that is gone still writes a quad, so the number written matches the
        // count given to Begin.
        const vec2 corner = reached ? reached->GetPosition() - checkpoint->GetPivot() : vec2{};
        m_Writer.Add(corner, markSize);
    }
    m_Writer.Write(*m_CheckpointGfx, firstBuild || m_MarksBuilt != static_cast<int64_t>(marks));
    m_MarksBuilt = marks;
}

// ---- Life -------------------------------------------------------------------------------------------------

void CFindPathMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    // One order is taken for both drawables and handed to them in UpdateGfx. Without a renderer
    // the earlier order is kept.
    if (IGfx2DRenderer* renderer = GetGfx2DRendererPtr())
        m_RenderOrder = static_cast<uint32_t>(renderer->NextRenderOrder());
}

void CFindPathMinigame::UpdateGfx(bool unused)
{
    CBaseMinigame::UpdateGfx(unused);
    for (IGfxCustom2D* drawable : {m_PathGfx.get(), m_CheckpointGfx.get()})
    {
        if (drawable != nullptr)
            drawable->SetRenderOrder(m_RenderOrder);
    }
}

void CFindPathMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    // Only a finished map is filled in here. The points are gathered again first, because
    // ShowSolution walks that list and would otherwise draw nothing.
    if (!IsFinished())
        return;
    CollectPathpoints();
    ShowSolution();
}

void CFindPathMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    CreatePathGfx();
}

void CFindPathMinigame::InitializeGame()
{
    CollectPathpoints();
    // The points have to be collected before this. Drag updates do nothing while the current or
    // previous point is missing, so both begin at the start, which also serves as the first
    // checkpoint.
    m_Current = m_Start;
    m_Previous = m_Start;
    m_LastCheckpoint = m_Start;
    const std::shared_ptr<CPanel> map = m_MapPanel.lock();
    if (!map)
        return;
    map->ConnectUniqueTriggerTo("OnDragStart", this, kDragStartFunction);
    map->ConnectUniqueTriggerTo("OnDragEnd", this, kDragEndFunction);
    map->ConnectUniqueTriggerTo("OnDragCancel", this, kDragEndFunction);
    map->ConnectUniqueTriggerTo("OnDragUpdate", this, kDragUpdateFunction);
    // The handler works on the sender as a minigame object, so a plain panel is not connected.
    if (DynamicCast<CMinigameObject>(map))
        map->ConnectUniqueTriggerTo("OnGetExpectedGestures", this, kExpectedGesturesFunction);
}

void CFindPathMinigame::SkipGame()
{
    // The solution is drawn before the game is finished, so a skipped map shows the whole route.
    ShowSolution();
    FinishGame();
}

void CFindPathMinigame::Destroy()
{
    m_Pathpoints.clear();
    m_Committed.clear();
    m_Segments.clear();
    m_Reached.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
