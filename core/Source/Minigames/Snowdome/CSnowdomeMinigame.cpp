/*
 * Runs a swapping puzzle in which a face stores only its texture name and its kind; the motif it
 * shows is found by looking that name up in the texture sets. Neighbours are not stored either:
 * they come from the positions of faces and path points and from the points' connections.
 * InitializeGame collects the three lists that everything else reads, then mixes on the first
 * start. After that a click on a face goes to the minigame, which selects, deselects or swaps, and
 * a swap leads to the solution test that finishes the game.
 */
#include "core/Source/Minigames/Snowdome/CSnowdomeMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/Minigames/Core/PathpointLinks.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSnowdomeTextureSet, 0)
TV_RTTI_IMPLEMENT(CSnowdomeElement, 0)
TV_RTTI_IMPLEMENT(CSnowdomeMinigame, 0)

namespace
{
float SnowdomeDistanceSquared(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// A draw of the game's random sequence in [0, 1), as single precision, scaled to an index below count.
size_t SnowdomeRandomIndex(size_t count)
{
    // For example, a draw of 4321 with a count of 12 gives 0.4321 * 12 = 5.18, so index 5. The
    // count must not be zero, since count - 1 would then wrap around; Shuffle tests both of its
    // lists before drawing.
    const float f = static_cast<float>(static_cast<double>(NiloRand() % 10000) / 10000.0);
    const auto index = static_cast<size_t>(f * static_cast<float>(count));
    return index < count ? index : count - 1;
}

// Faces answer the player only while the pointer shows: a hidden cursor is a scene that is not the player's.
bool SnowdomeCursorShown()
{
    const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    // With no cursor service at all the pointer counts as shown, so clicks still work.
    return !cursor || cursor->GetCurrentCursor().visible;
}

// The entry nearest the point; the first in the list of equally near ones.
template <class T>
std::shared_ptr<T> SnowdomeNearest(const std::vector<std::weak_ptr<T>>& list, const vec2& at)
{
    std::shared_ptr<T> best;
    float bestDistance = 0.0f;
    for (const std::weak_ptr<T>& entry : list)
    {
        std::shared_ptr<T> candidate = LockLive(entry);
        if (!candidate)
            continue;
        const float distance = SnowdomeDistanceSquared(candidate->GetPositionAbsolute(), at);
        // The first live entry is taken whatever its distance, because bestDistance starts at 0
        // and would turn it away. The strict comparison is what leaves a tie with the earlier
        // entry.
        if (!best || distance < bestDistance)
        {
            best = std::move(candidate);
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace

// ---- The motif -----------------------------------------------------------------------------------------------

bool CSnowdomeTextureSet::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSnowdomeTextureSet;
    type->AddField(CreateField("", "Top texture", &C::m_TopTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Left texture", &C::m_LeftTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Right texture", &C::m_RightTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    // Holds a value of EKind and is compared directly with a face's part type, so both fields must
    // use the same numbering.
    type->AddField(SetFieldFlags(CreateField("", "Solution for", &C::m_SolutionFor), kFieldPickedFromList));
    return true;
}

const std::string& CSnowdomeTextureSet::GetTextureFor(int32_t kind) const
{
    if (kind == kRight)
        return m_RightTexture;
    if (kind == kLeft)
        return m_LeftTexture;
    return m_TopTexture;
}

// The order is top, right, left, while the fields are registered top, left, right. All three are
// strings, so a mix-up still compiles.
void CSnowdomeTextureSet::SetTextures(const std::string& top, const std::string& right, const std::string& left)
{
    m_TopTexture = top;
    m_RightTexture = right;
    m_LeftTexture = left;
}

// ---- The face ------------------------------------------------------------------------------------------------

bool CSnowdomeElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSnowdomeElement;
    type->AddField(SetFieldFlags(CreateField("", "Part type", &C::m_PartType), kFieldPickedFromList));
    return true;
}

std::shared_ptr<CSnowdomeMinigame> CSnowdomeElement::GetMinigame()
{
    // The link is weak, so a face does not keep its minigame alive; once that minigame is gone,
    // the walk up the parents runs again.
    if (std::shared_ptr<CSnowdomeMinigame> cached = m_Minigame.lock())
        return cached;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
    {
        if (std::shared_ptr<CSnowdomeMinigame> found = DynamicCast<CSnowdomeMinigame>(up))
        {
            m_Minigame = found;
            return found;
        }
    }
    return nullptr;
}

bool CSnowdomeElement::IsSolved()
{
    const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame();
    if (!minigame)
        return false;
    // A face is right with any motif made for its kind, not with one particular motif. A left face
    // (2) showing the left drawing of a set whose solution is 2 passes; with a set whose solution
    // is 1 it fails. A texture found in no set counts as unsolved.
    const std::shared_ptr<CSnowdomeTextureSet> set = minigame->FindTextureSetOf(GetTextureName(), m_PartType);
    return set && set->GetSolutionFor() == m_PartType;
}

void CSnowdomeElement::ApplySolution()
{
    if (const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame())
        SetTexture(minigame->GetSolutionTexture(m_PartType));
}

void CSnowdomeElement::ResetLook()
{
    m_Selected = false;
    m_Neighbour = false;
    // The hover flag outlives the marks, so a face that loses its mark under the pointer goes back
    // to the hover colour, not to plain.
    SetColor(m_Hovered ? kHoverColor : kPlainColor);
}

void CSnowdomeElement::MarkSelected()
{
    // The two marks exclude each other. The click handler relies on it: a marked face that is not
    // selected is taken to be a neighbour.
    m_Selected = true;
    m_Neighbour = false;
    SetColor(kSelectedColor);
}

void CSnowdomeElement::MarkNeighbour()
{
    m_Neighbour = true;
    m_Selected = false;
    SetColor(kNeighbourColor);
}

void CSnowdomeElement::OnLoad()
{
    CPanel::OnLoad();
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy || !hierarchy->IsDataOnly())
        ResetLook();
}

void CSnowdomeElement::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning())
        return;
    // A marked face keeps its mark's colour, but the hover is still recorded for ResetLook to use
    // later.
    if (!IsMarked())
        SetColor(kHoverColor);
    m_Hovered = true;
}

void CSnowdomeElement::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    // Unlike the enter handler, this does not ask whether the game is running, so a hover that
    // began during play is still cleared after the game ends.
    if (!IsMarked())
        SetColor(kPlainColor);
    m_Hovered = false;
}

void CSnowdomeElement::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning() || !SnowdomeCursorShown())
        return;
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    // An unmarked face becomes the new selection even while another is selected, the selected face
    // drops its selection, and a lit neighbour swaps with it.
    if (!IsMarked())
        minigame->SelectElement(*this);
    else if (m_Selected)
        minigame->Deselect();
    else
        minigame->SwitchWithSelected(*this);
}

// ---- The minigame --------------------------------------------------------------------------------------------

bool CSnowdomeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSnowdomeMinigame;
    type->AddField(CreateField("", "Switch elements sound", &C::m_SwitchSound)) | FieldFlags(kFieldFileName);
    return true;
}

void CSnowdomeMinigame::CollectObjects()
{
    std::vector<std::shared_ptr<CSnowdomeElement>> elements;
    CollectHierarchyPieces(*this, elements);
    // The lists are replaced, not extended, so collecting again adds no duplicates. Their order
    // decides which of two equally near objects is found.
    m_Elements.assign(elements.begin(), elements.end());
    std::vector<std::shared_ptr<CSnowdomeTextureSet>> sets;
    CollectHierarchyPieces(*this, sets);
    m_TextureSets.assign(sets.begin(), sets.end());
    std::vector<std::shared_ptr<CPathpoint>> points;
    CollectHierarchyPieces(*this, points);
    m_Pathpoints.assign(points.begin(), points.end());
}

std::shared_ptr<CPathpoint> CSnowdomeMinigame::FindNearestPathpoint(CHierarchyObject2D& object) const
{
    // Nothing but position ties a face to its point, so moving either in the layout can change who
    // neighbours whom.
    return SnowdomeNearest(m_Pathpoints, object.GetPositionAbsolute());
}

std::shared_ptr<CSnowdomeElement> CSnowdomeMinigame::FindNearestElement(CHierarchyObject2D& object) const
{
    return SnowdomeNearest(m_Elements, object.GetPositionAbsolute());
}

void CSnowdomeMinigame::GetNeighbours(CSnowdomeElement& element,
                                      std::vector<std::shared_ptr<CSnowdomeElement>>& out) const
{
    out.clear();
    const std::shared_ptr<CPathpoint> point = FindNearestPathpoint(element);
    if (!point)
        return;
    // Goes from the face to its nearest point, along each connection, and from the joined point
    // back to its nearest face. That last step can give the same face twice, or the starting face
    // itself.
    for (int32_t i = 0; i < point->GetConnectionCount(); ++i)
    {
        const std::shared_ptr<CPathpoint> joined = point->GetConnection(i);
        if (!joined)
            continue;
        if (std::shared_ptr<CSnowdomeElement> neighbour = FindNearestElement(*joined))
            out.push_back(std::move(neighbour));
    }
}

std::shared_ptr<CSnowdomeTextureSet> CSnowdomeMinigame::FindTextureSetOf(const std::string& texture,
                                                                         int32_t kind) const
{
    for (const std::weak_ptr<CSnowdomeTextureSet>& entry : m_TextureSets)
    {
        std::shared_ptr<CSnowdomeTextureSet> set = LockLive(entry);
        // Only the drawing for the given kind is compared, and the first match wins. Two sets
        // sharing a drawing for one kind cannot be told apart on faces of that kind.
        if (set && set->GetTextureFor(kind) == texture)
            return set;
    }
    return nullptr;
}

std::string CSnowdomeMinigame::GetSolutionTexture(int32_t kind) const
{
    for (const std::weak_ptr<CSnowdomeTextureSet>& entry : m_TextureSets)
    {
        std::shared_ptr<CSnowdomeTextureSet> set = LockLive(entry);
        // The first set made for the kind is returned each time, so after a skip all faces of one
        // kind show the same motif.
        if (set && set->GetSolutionFor() == kind)
            return set->GetTextureFor(kind);
    }
    return std::string();
}

void CSnowdomeMinigame::SwitchElements(CSnowdomeElement& a, CSnowdomeElement& b, bool check)
{
    // Both motifs are looked up before either texture changes, as the first SetTexture overwrites
    // what the second lookup would need. If a top face shows motif M and a left face motif N, the
    // top face gets N's top drawing and the left face M's left drawing. If either motif is
    // unknown, neither face changes.
    const std::shared_ptr<CSnowdomeTextureSet> setA = FindTextureSetOf(a.GetTextureName(), a.GetPartType());
    const std::shared_ptr<CSnowdomeTextureSet> setB = FindTextureSetOf(b.GetTextureName(), b.GetPartType());
    if (setA && setB)
    {
        a.SetTexture(setB->GetTextureFor(a.GetPartType()));
        b.SetTexture(setA->GetTextureFor(b.GetPartType()));
    }
    if (check)
        CheckSolution();
}

void CSnowdomeMinigame::CheckSolution()
{
    // Keeps a finished game from finishing again; SwitchWithSelected can reach this test twice for
    // one click.
    if (!IsRunning() || IsFinished())
        return;
    for (const std::weak_ptr<CSnowdomeElement>& entry : m_Elements)
    {
        std::shared_ptr<CSnowdomeElement> element = LockLive(entry);
        if (element && !element->IsSolved())
            return;
    }
    FinishGame();
}

void CSnowdomeMinigame::ResetLookOfSelection()
{
    const std::shared_ptr<CSnowdomeElement> selected = m_Selected.lock();
    if (!selected)
        return;
    // The neighbours are worked out again, not remembered, so the marks are all found only while
    // faces, points and connections are as they were at selection. The walk refills m_Scratch, so
    // it must not be called from inside a loop over that list.
    GetNeighbours(*selected, m_Scratch);
    for (const std::shared_ptr<CSnowdomeElement>& neighbour : m_Scratch)
        neighbour->ResetLook();
    selected->ResetLook();
}

void CSnowdomeMinigame::SelectElement(CSnowdomeElement& element)
{
    // The old marks go first: a face may neighbour both the old and the new selection, and
    // clearing later would wipe its new mark.
    ResetLookOfSelection();
    GetNeighbours(element, m_Scratch);
    for (const std::shared_ptr<CSnowdomeElement>& neighbour : m_Scratch)
        neighbour->MarkNeighbour();
    // Comes after the neighbours because the walk may return the face itself; marking it selected
    // last clears the neighbour mark.
    element.MarkSelected();
    m_Selected = element.GetSelfAs<CSnowdomeElement>();
}

void CSnowdomeMinigame::Deselect()
{
    // Must run before the pointer is dropped, since it finds the faces to clear through
    // m_Selected.
    ResetLookOfSelection();
    m_Selected.reset();
}

void CSnowdomeMinigame::SwitchWithSelected(CSnowdomeElement& element)
{
    if (const std::shared_ptr<CSnowdomeElement> selected = m_Selected.lock())
    {
        ResetLookOfSelection();
        SwitchElements(element, *selected, true);
        m_Selected.reset();
    }
    if (!m_SwitchSound.empty())
        FindSound(m_SwitchSound);
    CheckSolution();
}

void CSnowdomeMinigame::Shuffle()
{
    for (int32_t pass = 0; pass < kShufflePasses; ++pass)
    {
        if (m_Elements.empty())
            return;
        const size_t i = SnowdomeRandomIndex(m_Elements.size());
        const std::shared_ptr<CSnowdomeElement> face = LockLive(m_Elements[i]);
        if (!face)
            continue;
        GetNeighbours(*face, m_Scratch);
        if (m_Scratch.empty())
            continue;
        const size_t j = SnowdomeRandomIndex(m_Scratch.size());
        // Each pass makes a swap that the player could also make, so the mix can be undone by
        // play. The check is off so that a chance solution on the way does not finish the game.
        SwitchElements(*m_Scratch[j], *face, false);
    }
}

void CSnowdomeMinigame::InitializeGame()
{
    CollectObjects();
    // Mixing needs the lists just collected. A later initialization leaves the faces' textures as
    // they are.
    if (IsFirstTimeInitialized())
        Shuffle();
}

void CSnowdomeMinigame::SkipGame()
{
    for (const std::weak_ptr<CSnowdomeElement>& entry : m_Elements)
    {
        if (std::shared_ptr<CSnowdomeElement> element = LockLive(entry))
            element->ApplySolution();
    }
    // Finishes without the solution test, so a skip also works when some kind has no set made for
    // it.
    FinishGame();
}
} // namespace Tovra
