/*
 * Runs a puzzle in which a token has to visit each slot of a graph, and can play out a written
 * solution. A depth-first walk collects the slots into m_SlotList, and a slot's place there is the
 * node id that the graph text, the solution text and the editor's view use, so the list must be
 * filled before an id means anything. In the editor the texts become links between slots; in play
 * the slots and the token call back here to draw path copies, mark reachable slots, wake the final
 * slot and test for the end. SkipGame starts from a reset board and either shows the solution at
 * once or leaves it to Update, which sends the token on one step each time it rests.
 * m_SolutionRunning is the shared switch: while it is set, resets do nothing and no slots are
 * marked as available.
 */
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGToken.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CVisitOnceMinigame, 0)

SFieldHandle CVisitOnceMinigame::s_GraphConnectionsField;
// The three handles are filled in RegisterMembers and compared in OnPropertyChange, where they
// tell which edited fields call for a new graph.
SFieldHandle CVisitOnceMinigame::s_SlotsRootField;
SFieldHandle CVisitOnceMinigame::s_RefreshField;

namespace
{
constexpr const char* kVisitOnceImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image "
                                              "(*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
// Where the editor writes a slot's node id, from the slot's position.
constexpr float kNodeIdOffsetX = -5.0f;
constexpr float kNodeIdOffsetY = -10.0f;

float VisitPathLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A parent is listed before its children, and children in their order in the tree. Moving a slot
// among its siblings therefore renumbers the nodes, and the graph and solution texts have to
// follow.
void CollectVisitSlots(CHierarchyObject* node, std::vector<std::weak_ptr<CVisitOnceMGSlot>>& slots)
{
    if (node == nullptr)
        return;
    if (auto* slot = dynamic_cast<CVisitOnceMGSlot*>(node))
        slots.push_back(slot->GetSelfAs<CVisitOnceMGSlot>());
    for (CHierarchyObject* child : node->GetChildren())
        CollectVisitSlots(child, slots);
}

// Destroys the copies still alive and skips those already gone. Without a hierarchy the list is
// still emptied, but nothing is destroyed.
void DestroyListed(CHierarchy* hierarchy, std::vector<reference_ptr<CPanel>>& list)
{
    // The list is emptied before the copies go, so that nothing reached from a destruction finds them listed.
    std::vector<reference_ptr<CPanel>> listed;
    listed.swap(list);
    if (hierarchy == nullptr)
        return;
    for (const reference_ptr<CPanel>& entry : listed)
    {
        if (std::shared_ptr<CPanel> copy = entry.lock())
            hierarchy->DestroyObject(copy);
    }
}
} // namespace

bool CVisitOnceMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVisitOnceMinigame;
    // Adds one entry to the "Events" group with the action class list as its drop-down. The result
    // is returned so that a description can be chained on, as two of the calls below do.
    const auto events = [&type](const char* name) {
        return type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
               FieldDropDownFactory(&ActionClassDropDown);
    };
    type->AddField(CreateField("", "Token Start Move Sound", &C::m_TokenStartMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Token End Move Sound", &C::m_TokenEndMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    // The handle is set from the very field that is added, so a later change notice can be matched
    // by number instead of by name.
    s_GraphConnectionsField.Set(type->AddField(CreateField("", "Graph Connections", &C::m_GraphConnections)));
    s_SlotsRootField.Set(type->AddField(CreateField("", "Slots Root", &C::m_SlotsRoot)));
    type->AddField(CreateField("", "Token", &C::m_Token));
    type->AddField(CreateField("", "Token Speed", &C::m_TokenSpeed));
    type->AddField(CreateField("", "Token Backwards animation", &C::m_TokenBackwardsAnimation)) |
        FieldDescription("If this flag is set, the token will display a little \"shake\" animation when player "
                         "tries to move it to already visited slot");
    type->AddField(CreateField("", "Final slot starts inactive", &C::m_FinalSlotStartsInactive)) |
        FieldDescription("Final slot will be inactive at game start. It will be activated when all other slots "
                         "are visited. \n 'OnFinalFlotActivated' event will be invoked during activation");
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter));
    type->AddField(CreateField("", "Visited Slot Texture", &C::m_VisitedSlotTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kVisitOnceImageFilter);
    type->AddField(
        SetFieldFlags(CreateField("", "Visited Texture Mode", &C::m_VisitedTextureMode), kFieldPickedFromList));
    type->AddField(CreateField("", "Available Slot Texture", &C::m_AvailableSlotTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kVisitOnceImageFilter);
    type->AddField(
        SetFieldFlags(CreateField("", "Available Texture Mode", &C::m_AvailableTextureMode), kFieldPickedFromList));
    type->AddField(CreateField("", "Visited Path Template", &C::m_VisitedPathTemplate));
    type->AddField(CreateField("", "Available Path Template", &C::m_AvailablePathTemplate));
    type->AddField(CreateField("", "Blocked Path Template", &C::m_BlockedPathTemplate));
    type->AddField(CreateField("Solution", "Indexes of nodes in proper order", &C::m_SolutionText)) |
        FieldDescription("Sequence of nodes used as skip solution. <br />e.g. 1,2,5,4,3,6");
    type->AddField(CreateField("Solution", "Show solution without animations", &C::m_ShowSolutionWithoutAnimations));
    type->AddField(CreateField("Solution", "Time of solution animation", &C::m_SolutionTime));
    s_RefreshField.Set(type->AddField(CreateField("", "Refresh", &C::m_Refresh)));
    events("OnReset");
    type->AddField(SetFieldFlags(CreateVectorField("", "Paths", &C::m_Paths), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateVectorField("", "Available_Paths", &C::m_AvailablePaths), kFieldReadOnly));
    events("OnFinalSlotActivated");
    events("OnFinalSlotDeactivated");
    events("OnTokenPlaced");
    events("OnTokenMoved");
    events("OnTokenMovedToVisitedSlot") |
        FieldDescription("This event will be invoked when player tries to move token to already visited slot. ");
    events("OnTokenMovedToInactiveSlot") |
        FieldDescription(
            "This event will be invoked when player tries to move token final slot before it is activated. ");
    return true;
}

// ---- Reading the texts -----------------------------------------------------------------------------------

void CVisitOnceMinigame::ReadGraphText(const std::string& text, int32_t nodes, SGraphText& result)
{
    // The result is emptied first, so a caller may reuse it. Faulty entries only add to m_Errors;
    // reading goes on and the good links of the same text are kept.
    result.m_Links.clear();
    result.m_Errors.clear();
    std::string unescaped = text;
    // This has to come before the split, which looks for real line breaks in the unescaped text.
    UnescapeString(unescaped);
    std::vector<std::string> lines;
    SplitString(unescaped, lines, "\n", true, false);
    std::vector<std::string> elements;
    std::string canonical;
    int32_t lineNumber = 0;
    for (const std::string& line : lines)
    {
        if (line.empty() || line.front() == ';')
            continue;
        ++lineNumber;
        SplitString(line, elements, ",", true, false);
        const auto where = [lineNumber] { return IntToString(lineNumber); };
        if (elements.size() < 2)
        {
            result.m_Errors += "Line " + where() + " incorrect number of elements \n";
            continue;
        }
        // Stays false when the first element is bad. The rest of the line is then still checked
        // for errors but gives no links, as there is no hub to tie them to.
        bool hubSet = false;
        int32_t hub = 0;
        for (size_t index = 0; index < elements.size(); ++index)
        {
            const std::string& element = elements[index];
            const int32_t value = StringToInt(element);
            // The number is written back and compared with the text, which catches anything that
            // is not a plainly written integer: "01" reads as 1, comes back as "1" and is refused.
            IntToString(value, canonical);
            if (element != canonical)
            {
                result.m_Errors += "Incorrect symbol " + element + " in line " + where() + "\n";
            }
            else if (value < 0 || value >= nodes)
            {
                result.m_Errors += "Incorrect node id: " + canonical + " in line " + where() + "\n";
            }
            else if (index == 0)
            {
                hub = value;
                hubSet = true;
            }
            else if (hubSet)
            {
                // Each later element is linked to the first one, not to its neighbour: with at
                // least three nodes, "0,1,2" gives 0-1 and 0-2 but no 1-2. Repeated links are
                // passed on as written.
                result.m_Links.emplace_back(hub, value);
            }
        }
    }
}

// Stops at the first id out of range and returns false; ids then holds just the ones read before
// it, so use it only after true. How many ids there must be is for the caller to check.
bool CVisitOnceMinigame::ReadSolutionText(const std::string& text, int32_t nodes, std::vector<int32_t>& ids)
{
    ids.clear();
    std::vector<std::string> pieces;
    SplitString(text, pieces, ",", true, false);
    for (const std::string& piece : pieces)
    {
        const int32_t id = StringToInt(piece);
        // The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295 and fails
        // like an id that is too large. A negative node count is tested first, because the cast
        // would turn it into a huge limit.
        if (nodes < 0 || static_cast<uint32_t>(id) >= static_cast<uint32_t>(nodes))
            return false;
        ids.push_back(id);
    }
    return true;
}

// ---- The graph -------------------------------------------------------------------------------------------

void CVisitOnceMinigame::CollectSlots(const std::shared_ptr<CHierarchyObject>& root,
                                      std::vector<std::weak_ptr<CVisitOnceMGSlot>>& slots)
{
    CollectVisitSlots(root.get(), slots);
}

// Without a slots root the minigame's own subtree is searched. Each call renumbers the nodes from
// the present tree, so ids kept from before may no longer fit.
void CVisitOnceMinigame::CollectOwnSlots()
{
    m_SlotList.clear();
    std::shared_ptr<CHierarchyObject> root = m_SlotsRoot.lock();
    CollectSlots(root ? root : GetSelfAs<CHierarchyObject>(), m_SlotList);
}

std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMinigame::GetSlot(size_t id) const
{
    // Null stands for both an id out of range and a slot that no longer exists; callers have to
    // test for it.
    return id < m_SlotList.size() ? m_SlotList[id].lock() : nullptr;
}

int32_t CVisitOnceMinigame::GetSlotId(const CVisitOnceMGSlot* slot) const
{
    for (size_t id = 0; id < m_SlotList.size(); ++id)
    {
        // The null test matters because an entry whose slot is gone locks to null and would
        // otherwise match a null argument.
        if (slot != nullptr && m_SlotList[id].lock().get() == slot)
            return static_cast<int32_t>(id);
    }
    return -1;
}

void CVisitOnceMinigame::ClearLinks()
{
    for (const std::weak_ptr<CVisitOnceMGSlot>& entry : m_SlotList)
    {
        if (std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock())
            slot->ClearLinks();
    }
}

// The steps depend on each other: collecting gives the ids their meaning and the node count limits
// what the text may name.
void CVisitOnceMinigame::BuildGraph()
{
    CollectOwnSlots();
    // Old links go first, or a connection taken out of the text would live on in the slots.
    ClearLinks();
    SGraphText graph;
    ReadGraphText(m_GraphConnections, static_cast<int32_t>(m_SlotList.size()), graph);
    for (const auto& [hub, other] : graph.m_Links)
    {
        std::shared_ptr<CVisitOnceMGSlot> from = GetSlot(static_cast<size_t>(hub));
        std::shared_ptr<CVisitOnceMGSlot> to = GetSlot(static_cast<size_t>(other));
        if (!from || !to)
            continue;
        // Links are stored on both slots, so a connection needs to be written only once and can be
        // travelled either way.
        from->AddLink(to);
        to->AddLink(from);
    }
    // The errors are kept for RefreshRenderState, which draws them in the editor.
    m_GraphErrors = std::move(graph.m_Errors);
}

// Slots that no longer exist do not hold up the solution, and an empty list counts as solved.
bool CVisitOnceMinigame::IsSolved() const
{
    for (const std::weak_ptr<CVisitOnceMGSlot>& entry : m_SlotList)
    {
        std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock();
        if (slot && !slot->IsVisited())
            return false;
    }
    return true;
}

// An object without a hierarchy counts as being in play, not in the editor.
bool CVisitOnceMinigame::InEditor() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// ---- Settings --------------------------------------------------------------------------------------------

std::shared_ptr<CVisitOnceMGToken> CVisitOnceMinigame::GetToken() const
{
    return m_Token.lock();
}

void CVisitOnceMinigame::SetToken(const std::shared_ptr<CVisitOnceMGToken>& token)
{
    m_Token = reference_ptr<CVisitOnceMGToken>(token);
}

void CVisitOnceMinigame::SetSlotsRoot(const std::shared_ptr<CWidget>& root)
{
    m_SlotsRoot = reference_ptr<CWidget>(root);
}

float CVisitOnceMinigame::GetTokenSpeed() const
{
    // The finite test is needed for infinity, which would pass the comparison with zero; NaN, zero
    // and negative speeds give the default as well.
    return std::isfinite(m_TokenSpeed) && m_TokenSpeed > 0.0f ? m_TokenSpeed : kDefaultTokenSpeed;
}

void CVisitOnceMinigame::SetPathTemplates(const std::shared_ptr<CPanel>& visited,
                                          const std::shared_ptr<CPanel>& available,
                                          const std::shared_ptr<CPanel>& blocked)
{
    m_VisitedPathTemplate = reference_ptr<CPanel>(visited);
    m_AvailablePathTemplate = reference_ptr<CPanel>(available);
    m_BlockedPathTemplate = reference_ptr<CPanel>(blocked);
}

void CVisitOnceMinigame::SetSlotTextures(const std::string& visited, uint32_t visitedMode,
                                         const std::string& available, uint32_t availableMode)
{
    m_VisitedSlotTexture = visited;
    m_VisitedTextureMode = visitedMode;
    m_AvailableSlotTexture = available;
    m_AvailableTextureMode = availableMode;
}

// ---- Play ------------------------------------------------------------------------------------------------

void CVisitOnceMinigame::DressSlot(CVisitOnceMGSlot& slot)
{
    // StartGame calls this for a new game and OnLoad for one already under way, so both get their
    // looks and their owner from the present settings.
    slot.SetVisitedLook(m_VisitedSlotTexture, m_VisitedTextureMode);
    slot.RefreshState();
    slot.SetAvailableLook(m_AvailableSlotTexture, m_AvailableTextureMode);
    slot.RefreshState();
    slot.SetOwner(GetSelfAs<CVisitOnceMinigame>());
}

// Sets the board up for a new game. Unlike PlaceTokenOnStart it does not call HandleTokenPlaced on
// the first slot. Without a token or a first slot it stops after the slots are prepared.
void CVisitOnceMinigame::StartGame()
{
    CollectOwnSlots();
    for (const std::weak_ptr<CVisitOnceMGSlot>& entry : m_SlotList)
    {
        std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock();
        if (!slot)
            continue;
        DressSlot(*slot);
        slot->SetVisited(false);
        slot->SetAvailable(false);
        slot->RefreshState();
    }
    std::shared_ptr<CVisitOnceMGSlot> last = m_SlotList.empty() ? nullptr : m_SlotList.back().lock();
    // The final slot is the one with the highest id, whatever the solution text says.
    if (m_FinalSlotStartsInactive && last)
        last->SetInactive(true);
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    std::shared_ptr<CVisitOnceMGSlot> first = GetSlot(0);
    if (!token || !first)
        return;
    // A move that a pause left under way belongs to the old board.
    token->ClearDragState();
    token->FinishMove();
    // The token belongs to no slot while it jumps and gets the first one only once it stands
    // there.
    token->SetCurrentSlot(nullptr);
    token->SetPositionAbsolute(first->GetPositionAbsolute());
    token->SetCurrentSlot(first);
}

// Puts the token back on node 0 with the slots' leave and placed steps. The slots' visited and
// inactive states must be reset before this, since HandleTokenPlaced runs on the board as it is
// then.
void CVisitOnceMinigame::PlaceTokenOnStart()
{
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    std::shared_ptr<CVisitOnceMGSlot> first = GetSlot(0);
    if (!token || !first)
        return;
    token->ClearDragState();
    token->FinishMove();
    // Only a token resting in its slot takes leave of it here; one already out, as during a move,
    // gives the slot no further HandleTokenLeft.
    if (token->IsInSlot())
    {
        if (std::shared_ptr<CVisitOnceMGSlot> current = token->GetCurrentSlot())
            current->HandleTokenLeft();
    }
    // The flag spans HandleTokenPlaced, so code reached from that call can tell this placing from
    // an arrival by a move.
    m_PlacingToken = true;
    token->SetCurrentSlot(nullptr);
    token->SetPositionAbsolute(first->GetPositionAbsolute());
    token->SetCurrentSlot(first);
    first->HandleTokenPlaced();
    m_PlacingToken = false;
    token->SetInSlot(true);
    // Such a start leaves the player without a first move, so the log names both the minigame and
    // the slot.
    if (IsRunning() && !first->HasOpenLink())
        TV_LOG_WARNING(1, "Visit-once minigame '%s': its start slot '%s' has no link to a slot the token may enter",
                       GetPath().c_str(), first->GetPath().c_str());
}

void CVisitOnceMinigame::ResetGame()
{
    // A walking solution must not have its board cleared under it. SkipGame can still reset, as it
    // raises m_SolutionRunning only afterwards.
    if (!IsRunning() || m_SolutionRunning)
        return;
    DestroyPaths();
    for (const std::weak_ptr<CVisitOnceMGSlot>& entry : m_SlotList)
    {
        std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock();
        if (!slot)
            continue;
        slot->SetVisited(false);
        slot->SetAvailable(false);
        slot->RefreshState();
    }
    std::shared_ptr<CVisitOnceMGSlot> last = m_SlotList.empty() ? nullptr : m_SlotList.back().lock();
    if (m_FinalSlotStartsInactive && last)
    {
        // The event marks a real change from awake to asleep; a final slot that was still sleeping
        // is reset silently.
        if (!last->IsInactive())
            FireActions("OnFinalSlotDeactivated");
        last->SetInactive(true);
    }
    PlaceTokenOnStart();
    FireActions("OnReset");
}

// Must run before the target is marked visited, as visited links are skipped and its path would be
// missing. Say the left slot links to A, B and C, B is visited and C is the target: C gets a
// visited path, A a blocked one and B none. If either template is missing, neither kind is drawn.
void CVisitOnceMinigame::OnTokenArrived(const std::shared_ptr<CVisitOnceMGSlot>& left,
                                        const std::shared_ptr<CVisitOnceMGSlot>& target)
{
    if (!left || left == target || !m_BlockedPathTemplate.lock() || !m_VisitedPathTemplate.lock())
        return;
    const vec2 from = left->GetPositionAbsolute();
    for (const reference_ptr<CVisitOnceMGSlot>& link : left->GetLinks())
    {
        std::shared_ptr<CVisitOnceMGSlot> slot = link.lock();
        if (!slot || slot->IsVisited())
            continue;
        if (slot == target)
            CreatePath(from, target->GetPositionAbsolute(), m_VisitedPathTemplate);
        else
            CreatePath(from, slot->GetPositionAbsolute(), m_BlockedPathTemplate);
    }
}

void CVisitOnceMinigame::OnSlotClicked(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    // Clicks during a busy phase are dropped, not stored for later.
    if (!token || !slot || IsBusy())
        return;
    std::shared_ptr<CVisitOnceMGSlot> current = token->GetCurrentSlot();
    // A click on a slot that is not linked to the current one has no effect.
    if (current && current->IsLinkedTo(slot.get()))
        token->MoveToSlot(slot);
}

namespace
{
// The copy's pivot, half its height in from its left and top edges, on the start; it runs along the line
// to half its height beyond the end.
std::shared_ptr<CPanel> MakeVisitPathCopy(CVisitOnceMinigame& owner, const vec2& start, const vec2& end,
                                          const reference_ptr<CPanel>& pathTemplate)
{
    std::shared_ptr<CPanel> source = pathTemplate.lock();
    CHierarchy* hierarchy = owner.GetHierarchyPtr();
    if (!source || hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CPanel> copy =
        DynamicCast<CPanel>(hierarchy->CloneObject(source, owner.GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return nullptr;
    // OnLoad hides the templates in play, so a copy has to be shown explicitly.
    copy->SetVisible(true);
    const float height = copy->GetHeight();
    copy->SetPivot(vec2{height * 0.5f, height * 0.5f});
    copy->SetPositionAbsolute(start);
    // Converted before the rotation is set, so that length and angle are both measured in the
    // space of the unturned copy.
    const vec2 along = copy->WorldVectorToLocal(end - start);
    // With a height of 20 and a vector of (30, 40) the width is 20 + 50 = 70: 10 before the start,
    // 50 between the points and 10 beyond the end. The angle is atan2(40, 30), about 0.93 radians.
    // Equal points give a square with angle 0.
    copy->SetWidth(height + VisitPathLength(along));
    copy->SetRotation(std::atan2(along.y, along.x));
    return copy;
}
} // namespace

// Adds a path to m_Paths, which the next reset destroys. Without a template or a hierarchy nothing
// is created.
void CVisitOnceMinigame::CreatePath(const vec2& start, const vec2& end, const reference_ptr<CPanel>& pathTemplate)
{
    std::shared_ptr<CPanel> copy = MakeVisitPathCopy(*this, start, end, pathTemplate);
    if (!copy)
        return;
    m_Paths.emplace_back(copy);
    // Repeats until MoveUp reports that the copy can go no further; the loop needs no body.
    while (copy->MoveUp())
    {
    }
}

void CVisitOnceMinigame::DestroyPaths()
{
    DestroyListed(m_pHierarchy, m_Paths);
}

// Marks the unvisited neighbours of a slot and draws a path from each. Calls add to
// m_AvailablePaths, and ClearAvailableSlots takes the paths away again.
void CVisitOnceMinigame::MarkAvailableSlots(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    if (m_SolutionRunning || !slot)
        return;
    const vec2 to = slot->GetPositionAbsolute();
    for (const reference_ptr<CVisitOnceMGSlot>& link : slot->GetLinks())
    {
        std::shared_ptr<CVisitOnceMGSlot> linked = link.lock();
        if (!linked)
            continue;
        if (linked->IsVisited())
        {
            // A neighbour visited in the meantime may still carry the mark, so it is removed here
            // and not just skipped.
            linked->SetAvailable(false);
            linked->RefreshState();
            continue;
        }
        linked->SetAvailable(true);
        linked->RefreshState();
        // A missing template costs only the path; the slot has been marked by then.
        if (std::shared_ptr<CPanel> copy =
                MakeVisitPathCopy(*this, linked->GetPositionAbsolute(), to, m_AvailablePathTemplate))
            m_AvailablePaths.emplace_back(copy);
    }
}

// The marks are cleared around the given slot only, but all available paths go, even when the slot
// is null.
void CVisitOnceMinigame::ClearAvailableSlots(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    if (slot)
    {
        for (const reference_ptr<CVisitOnceMGSlot>& link : slot->GetLinks())
        {
            if (std::shared_ptr<CVisitOnceMGSlot> linked = link.lock())
            {
                linked->SetAvailable(false);
                linked->RefreshState();
            }
        }
    }
    DestroyListed(m_pHierarchy, m_AvailablePaths);
}

void CVisitOnceMinigame::CheckFinalSlotActivation()
{
    if (!m_FinalSlotStartsInactive || m_SlotList.empty())
        return;
    std::shared_ptr<CVisitOnceMGSlot> last = m_SlotList.back().lock();
    // Going on only while the slot sleeps keeps the event to one for each waking.
    if (!last || !last->IsInactive())
        return;
    // Writing id + 1 < size leaves out the final slot itself: of 4 slots, 0, 1 and 2 must be
    // visited.
    for (size_t id = 0; id + 1 < m_SlotList.size(); ++id)
    {
        std::shared_ptr<CVisitOnceMGSlot> slot = m_SlotList[id].lock();
        if (slot && !slot->IsVisited())
            return;
    }
    last->SetInactive(false);
    FireActions("OnFinalSlotActivated");
}

void CVisitOnceMinigame::CheckSolved()
{
    // The finished test keeps a second call from ending the game again.
    if (IsRunning() && !IsFinished() && IsSolved())
        FinishGame();
}

void CVisitOnceMinigame::PlayTokenStartMoveSound()
{
    if (!m_TokenStartMoveSound.empty())
        PlayGameSound(m_TokenStartMoveSound);
}

void CVisitOnceMinigame::PlayTokenEndMoveSound()
{
    if (!m_TokenEndMoveSound.empty())
        PlayGameSound(m_TokenEndMoveSound);
}

// ---- The skip solution -----------------------------------------------------------------------------------

void CVisitOnceMinigame::SkipGame()
{
    if (!IsRunning() || m_SlotList.empty())
        return;
    ResetGame();
    const size_t count = m_SlotList.size();
    // One slot has no steps to time: every solution text finishes it below.
    if (count >= 2)
        m_StepTime = m_SolutionTime / static_cast<float>(count - 1);
    std::vector<int32_t> ids;
    // The solution must name as many nodes as there are slots. With 4 slots and 3 ids the game is
    // finished at once and nothing is shown.
    if (!ReadSolutionText(m_SolutionText, static_cast<int32_t>(count), ids) || ids.size() != count ||
        ids.size() < 2)
    {
        FinishGame();
        return;
    }
    // The reset may have marked the neighbours of the start as available, which would mix with the
    // paths of the solution.
    ClearAvailableSlots(GetSlot(static_cast<size_t>(ids.front())));
    if (m_ShowSolutionWithoutAnimations)
    {
        ShowInstantSolution(ids);
        return;
    }
    m_SolutionPath.clear();
    for (int32_t id : ids)
        m_SolutionPath.push_back(m_SlotList[static_cast<size_t>(id)]);
    // Counts the steps already begun; Update takes the pair of slots for each step from
    // m_SolutionPath.
    m_SolutionStep = 0;
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    std::shared_ptr<CVisitOnceMGSlot> first = m_SolutionPath.front().lock();
    if (token && first)
        token->SetPositionAbsolute(first->GetPositionAbsolute());
    if (m_SolutionPath.size() < 2)
        FinishGame();
    else
        m_SolutionRunning = true;
}

void CVisitOnceMinigame::ShowInstantSolution(const std::vector<int32_t>& ids)
{
    // The last id has no successor and so no path of its own; the closing slot is handled after
    // the loop.
    for (size_t index = 0; index + 1 < ids.size(); ++index)
    {
        std::shared_ptr<CVisitOnceMGSlot> from = GetSlot(static_cast<size_t>(ids[index]));
        std::shared_ptr<CVisitOnceMGSlot> to = GetSlot(static_cast<size_t>(ids[index + 1]));
        if (!from)
            continue;
        // A missing next slot leaves out only the path; the present one still gets its events and
        // its visited mark.
        if (to)
            CreatePath(from->GetPositionAbsolute(), to->GetPositionAbsolute(), m_AvailablePathTemplate);
        from->FireActions("OnTokenPlaced");
        from->FireActions("OnTokenMoved");
        from->SetVisited(true);
    }
    std::shared_ptr<CVisitOnceMGSlot> last = m_SlotList.back().lock();
    if (last)
    {
        last->SetVisited(true);
        last->FireActions("OnTokenPlaced");
        last->FireActions("OnTokenMoved");
        if (std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock())
            token->SetPositionAbsolute(last->GetPositionAbsolute());
    }
    // The events and visited marks above may have led to the end of the game already.
    if (!IsFinished())
        FinishGame();
}

void CVisitOnceMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!m_SolutionRunning)
        return;
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    if (!token)
    {
        // Nothing can walk the solution any more.
        m_SolutionRunning = false;
        FinishGame();
        return;
    }
    const auto last = static_cast<int32_t>(m_SolutionPath.size()) - 1;
    // With 4 slots last is 3, and the steps 0 to 1, 1 to 2 and 2 to 3 each begin only when the
    // token has come to rest.
    if (m_SolutionStep < last && !token->IsMoving())
    {
        std::shared_ptr<CVisitOnceMGSlot> from = m_SolutionPath[static_cast<size_t>(m_SolutionStep)].lock();
        // Counted even if one of the two slots is gone, so the same pair is not tried again.
        ++m_SolutionStep;
        std::shared_ptr<CVisitOnceMGSlot> to = m_SolutionPath[static_cast<size_t>(m_SolutionStep)].lock();
        if (from && to)
        {
            CreatePath(from->GetPositionAbsolute(), to->GetPositionAbsolute(), m_AvailablePathTemplate);
            // The token's current slot is set before the move, so that the move sets out from this
            // step's start.
            token->SetCurrentSlot(from);
            token->MoveToSlot(to);
            const float stepTime = m_StepTime > 0.0f ? m_StepTime : 1.0f;
            // The speed follows from the distance, so steps of different length take equal time:
            // 300 units in 1.5 seconds give 200 per second. Two slots on the same spot give 0,
            // which SetMoveSpeed reads as its default.
            token->SetMoveSpeed(
                VisitPathLength(WorldVectorToLocal(to->GetPositionAbsolute() - from->GetPositionAbsolute())) /
                stepTime);
        }
    }
    // Asked again because the block above may just have started a move. If the token still rests,
    // either the last step is done or no move began, and the show ends.
    if (!token->IsMoving())
    {
        if (!IsFinished())
            FinishGame();
        // The animation is over once the game is: nothing keeps the hierarchy's fast-forward waiting.
        m_SolutionRunning = false;
    }
}

void CVisitOnceMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    // m_FastForwarding keeps a call that comes back here during the work below from starting it
    // again.
    if (!m_SolutionRunning || !token || m_FastForwarding)
        return;
    m_FastForwarding = true;
    // Sends SkipGame down the branch that shows the whole solution in one go.
    m_ShowSolutionWithoutAnimations = true;
    // Must be cleared before SkipGame, whose reset does nothing while the solution runs.
    m_SolutionRunning = false;
    token->FinishMove();
    SkipGame();
    m_SolutionRunning = false;
    m_FastForwarding = false;
}

bool CVisitOnceMinigame::IsAnimating(float& remaining)
{
    if (m_FastForwarding || m_SolutionRunning)
    {
        // The walk counts as an animation, but no remaining time is worked out for it.
        remaining = 0.0f;
        return true;
    }
    return CBaseMinigame::IsAnimating(remaining);
}

// ---- Loading, editing and the editor's view --------------------------------------------------------------

void CVisitOnceMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    if (InEditor())
    {
        // Only the editor builds links from the text here; the branch for play leaves the slots'
        // links as they are.
        BuildGraph();
    }
    else
    {
        // A game loaded half way does not pass through StartGame here, so its slots are listed and
        // dressed now, with their visited states left alone.
        if (IsRunning() && !IsFinished())
        {
            CollectOwnSlots();
            for (const std::weak_ptr<CVisitOnceMGSlot>& entry : m_SlotList)
            {
                if (std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock())
                    DressSlot(*slot);
            }
        }
        // The templates are only models for the copies: hidden in play, left visible in the editor
        // for editing.
        for (const reference_ptr<CPanel>* pathTemplate :
             {&m_VisitedPathTemplate, &m_AvailablePathTemplate, &m_BlockedPathTemplate})
        {
            if (std::shared_ptr<CPanel> panel = pathTemplate->lock())
                panel->SetVisible(false);
        }
    }
    std::shared_ptr<CVisitOnceMGToken> token = m_Token.lock();
    if (!token || m_SlotList.empty())
        return;
    // The position is taken from the slot again, so a token loaded away from its current slot
    // stands on it.
    if (std::shared_ptr<CVisitOnceMGSlot> current = token->GetCurrentSlot())
        token->SetPositionAbsolute(current->GetPositionAbsolute());
}

void CVisitOnceMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (!InEditor())
        return;
    const uint32_t number = SFieldHandle::NumberOf(field);
    // Only the graph text, the slots root and "Refresh" change the graph; edits of other fields
    // leave it as it is.
    if (!s_GraphConnectionsField.IsNumber(number) && !s_SlotsRootField.IsNumber(number) &&
        !s_RefreshField.IsNumber(number))
        return;
    // "Refresh" read false again is the notice of the clearing below, not a command.
    if (s_RefreshField.IsNumber(number) && !m_Refresh)
        return;
    BuildGraph();
    // Cleared before the notice goes out: the call it brings back must find the flag false, or
    // each rebuild would start another.
    m_Refresh = false;
    NotifyFieldChanged(s_RefreshField);
}

void CVisitOnceMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    if (!InEditor())
        return;
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::string> lines;
    // One text is drawn for each error, since every message ends with a line break.
    SplitString(m_GraphErrors, lines, "\n", true, false);
    for (const std::string& line : lines)
        renderer->DrawDebugText(line, red, 1.0f);
    for (size_t id = 0; id < m_SlotList.size(); ++id)
    {
        std::shared_ptr<CVisitOnceMGSlot> slot = m_SlotList[id].lock();
        if (!slot)
            continue;
        const vec2 at = slot->GetPositionAbsolute();
        // These are the ids to write in the graph and solution texts. A slot at (100, 50) has its
        // number at (95, 40).
        renderer->DrawDebugText(vec2{at.x + kNodeIdOffsetX, at.y + kNodeIdOffsetY},
                                IntToString(static_cast<int32_t>(id)), red, 1.0f);
    }
}

void CVisitOnceMinigame::Destroy()
{
    m_SlotList.clear();
    m_SolutionPath.clear();
    // With the path emptied there is nothing left to walk, so Update must not take up the solution
    // again.
    m_SolutionRunning = false;
    CBaseMinigame::Destroy();
}
} // namespace Tovra
