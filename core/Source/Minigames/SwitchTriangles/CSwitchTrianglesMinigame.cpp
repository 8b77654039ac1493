/*
 * Runs a board of triangular pieces in which two edge neighbours trade places until every piece is
 * back at its recorded place and turn. InitializeGame gathers the pieces, records the solved
 * layout on the first run, mixes the board and measures neighbours. Pointer, press and drag
 * handlers set a selected and a target piece; SwitchPieces exchanges their neighbour lists and
 * starts the motion; Update waits for its end and calls EndSwitch, which arms a short countdown
 * for IsSolved. Non-empty flight or rotator lists mean a switch is running. Neighbours come from
 * positions, so a relayout that is not a swap needs FindAllNeighbours before play goes on.
 */
#include "core/Source/Minigames/SwitchTriangles/CSwitchTrianglesMinigame.h"

#include <cmath>
#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwitchTrianglesPiece, 0)
TV_RTTI_IMPLEMENT(CSwitchTrianglesMinigame, 0)

float CSwitchTrianglesPiece::s_PositionTolerance = 0.0f;
SFieldHandle CSwitchTrianglesMinigame::s_ShowInitialField;
SFieldHandle CSwitchTrianglesMinigame::s_ShowActualField;

namespace
{
constexpr float kDefaultTriangleWidth = 100.0f;
// Shuffle takes each draw modulo this and divides by a literal 10000.0, which gives fractions from
// 0 to 0.9999. The two numbers have to change together, or a fraction could reach 1 and point past
// the end of a list.
constexpr int32_t kShuffleDraws = 10000;
constexpr float kOneDegree = CSwitchTrianglesMinigame::kPi / 180.0f;
const color kLabelColor{1.0f, 0.0f, 0.0f, 1.0f};
// Beyond these a damaged or mistyped setting would hold the board for ever: a switch of minutes, a shuffle
// of billions of steps.
constexpr float kLongestSwitchSeconds = 60.0f;
constexpr int32_t kMostShuffleSteps = 100000;

float Magnitude(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float DotOf(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace

// ---- CSwitchTrianglesPiece -------------------------------------------------------------------------------

bool CSwitchTrianglesPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Initial Piece Slot", &CSwitchTrianglesPiece::m_InitialSlot));
    return true;
}

CSwitchTrianglesPiece::CSwitchTrianglesPiece()
{
    // The tolerance is shared by the class: the first piece constructed sets it and later ones
    // find it non-zero. For the default width of 100 the height is 86.6, so the tolerance is 8.66.
    if (s_PositionTolerance == 0.0f)
    {
        const float height = kDefaultTriangleWidth * 0.5f * kSqrt3;
        s_PositionTolerance = height * 0.1f;
    }
}

float CSwitchTrianglesPiece::GetTriangleHeight() const
{
    return GetWidth() * 0.5f * kSqrt3;
}

// The centroid, a third of the triangle's height above the base, with y growing downward. For a
// piece 100 wide and 86.6 high it is (50, 57.7). Used as the pivot, it stays still while the piece
// turns, and it puts the centres of edge neighbours at the distance IsNeighbour looks for.
vec2 CSwitchTrianglesPiece::Centre() const
{
    const float width = GetWidth();
    return vec2{width / 2.0f, GetHeight() - width * kSqrt3 / 6.0f};
}

// The apex is measured up from the bottom edge by the width, not taken as y = 0, so the triangle
// stays equilateral and rests on the base even when the piece's box is taller than it.
void CSwitchTrianglesPiece::ComputeVertices()
{
    const float width = GetWidth();
    const float height = GetHeight();
    m_Vertices[0] = vec2{0.0f, height};
    m_Vertices[1] = vec2{width, height};
    m_Vertices[2] = vec2{width / 2.0f, height - width * kSqrt3 / 2.0f};
}

void CSwitchTrianglesPiece::CenterPivot()
{
    SetPivot(Centre());
}

void CSwitchTrianglesPiece::OnLoad()
{
    CMinigameObject::OnLoad();
    ComputeVertices();
    CenterPivot();
}

void CSwitchTrianglesPiece::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (!IsInEditor())
        return;
    // In the editor a change of pivot, width or height puts the pivot back at the triangle's
    // centre, so a pivot typed by hand does not last.
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_PivotField.IsNumber(number) || s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number))
        CenterPivot();
}

// Writes the point as the apex plus u times one slanted edge plus v times the other. Inside the
// triangle neither share is negative and their sum stays below 1. For width 100 and the centre
// (50, 57.7), aa and bb are 10000 and ab, aq and bq are 5000, so u and v are each 1/3 and the
// point is inside.
bool CSwitchTrianglesPiece::ContainsPoint(const vec2& point)
{
    const vec2 q = WorldToLocal(point, true);
    const vec2 ea = m_Vertices[0] - m_Vertices[2];
    const vec2 eb = m_Vertices[1] - m_Vertices[2];
    const vec2 eq = q - m_Vertices[2];
    const float aa = DotOf(ea, ea);
    const float ab = DotOf(ea, eb);
    const float aq = DotOf(ea, eq);
    const float bb = DotOf(eb, eb);
    const float bq = DotOf(eb, eq);
    // A piece of zero width has a divisor of 0, and u and v come out as no numbers. The
    // comparisons below then fail, so such a piece holds no point.
    const float k = 1.0f / (aa * bb - ab * ab);
    const float u = (bb * aq - ab * bq) * k;
    const float v = (aa * bq - ab * aq) * k;
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

bool CSwitchTrianglesPiece::IsNeighbour(const std::shared_ptr<CSwitchTrianglesPiece>& other)
{
    if (!other)
        return false;
    // The centre of an equilateral triangle lies a third of its height from each edge, so two
    // triangles sharing an edge have centres two thirds apart. For width 100 that is 57.7, and
    // with a tolerance of 8.66 distances from about 49.1 to 66.4 pass. Triangles that only share a
    // corner are at least 100 apart and fail.
    const float distance = Magnitude(WorldToLocal(other->GetPositionAbsolute(), false));
    return std::fabs(distance - 2.0f * GetTriangleHeight() / 3.0f) <= s_PositionTolerance;
}

// Measures the pieces where they stand now, so they have to be in their final places when this
// runs. The order of the given list is kept and decides what an index means to GetNeighbour.
void CSwitchTrianglesPiece::FindNeighbours(const std::vector<PieceReference>& pieces)
{
    m_Neighbours.clear();
    for (const PieceReference& reference : pieces)
    {
        std::shared_ptr<CSwitchTrianglesPiece> piece = reference.lock();
        if (!piece || piece.get() == this)
            continue;
        if (IsNeighbour(piece))
            m_Neighbours.emplace_back(piece);
    }
}

std::shared_ptr<CSwitchTrianglesPiece> CSwitchTrianglesPiece::GetNearestNeighbour(const vec2& point)
{
    // Twice the distance between neighbouring centres: 115.5 for width 100. It is converted from
    // the parent's units to world units because the distances below are taken in world space.
    const float reach = GetTriangleHeight() * 4.0f / 3.0f;
    float best = ParentVectorToWorld(vec2{reach, reach}).x;
    std::shared_ptr<CSwitchTrianglesPiece> nearest;
    for (const PieceReference& reference : m_Neighbours)
    {
        std::shared_ptr<CSwitchTrianglesPiece> neighbour = reference.lock();
        if (!neighbour)
            continue;
        const float distance = Magnitude(ParentToWorld(neighbour->GetPosition(), false) - point);
        if (distance < best)
        {
            best = distance;
            nearest = neighbour;
        }
    }
    return nearest;
}

// An index past the end gives an empty pointer. Shuffle relies on this for a piece without
// neighbours: it asks for index 0 of an empty list, and SwitchPieces then does nothing.
std::shared_ptr<CSwitchTrianglesPiece> CSwitchTrianglesPiece::GetNeighbour(uint32_t index) const
{
    return index < m_Neighbours.size() ? m_Neighbours[index].lock() : nullptr;
}

void CSwitchTrianglesPiece::ReplaceNeighbour(const PieceReference& from, const PieceReference& to)
{
    for (PieceReference& reference : m_Neighbours)
    {
        if (reference == from)
        {
            reference = to;
            return;
        }
    }
}

// Say A lists B and C, and B lists A and D. Afterwards A lists D and B, B lists C and A, C names B
// where it named A, and D names A where it named B. Nothing is measured, so the lists are right
// only if the two pieces really trade places next.
void CSwitchTrianglesPiece::ExchangeNeighbours(const std::shared_ptr<CSwitchTrianglesPiece>& other)
{
    if (!other || other.get() == this)
        return;
    const PieceReference self(GetSelfAs<CSwitchTrianglesPiece>());
    const PieceReference partner(other);
    std::vector<PieceReference> taken;
    for (const PieceReference& reference : m_Neighbours)
    {
        // A neighbour that went away is left out of both lists.
        std::shared_ptr<CSwitchTrianglesPiece> neighbour = reference.lock();
        if (!neighbour || neighbour == other)
            continue;
        taken.push_back(reference);
        neighbour->ReplaceNeighbour(self, partner);
    }
    taken.push_back(self);
    m_Neighbours.clear();
    // The other piece's list must still be the old one here. It is overwritten by the last
    // statement, after this loop has read it.
    for (const PieceReference& reference : other->m_Neighbours)
    {
        std::shared_ptr<CSwitchTrianglesPiece> neighbour = reference.lock();
        if (!neighbour || neighbour.get() == this)
            continue;
        m_Neighbours.push_back(reference);
        neighbour->ReplaceNeighbour(partner, self);
    }
    m_Neighbours.push_back(partner);
    other->m_Neighbours = std::move(taken);
}

// ---- CSwitchTrianglesMinigame: fields and pieces ---------------------------------------------------------

bool CSwitchTrianglesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwitchTrianglesMinigame;
    type->AddField(CreateField("", "Selection Frame", &C::m_SelectionFrame));
    type->AddField(CreateField("", "Selection Arrows", &C::m_SelectionArrows));
    type->AddField(CreateField("", "Shuffle Steps", &C::m_ShuffleSteps));
    type->AddField(CreateField("", "Switch Time", &C::m_SwitchTime));
    type->AddField(CreateField("", "Enable Switching by Drag", &C::m_EnableSwitchingByDrag));
    type->AddField(CreateField("", "Sound On Rotate", &C::m_SoundOnRotate)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Use Initial Positions", &C::m_UseInitialPositions));
    // These two fields have no member behind them. Their handles are kept so that OnPropertyChange
    // can recognise a press of either button.
    s_ShowInitialField.Set(type->AddField(CreateField("", "Show Initial Positions")) |
                           FieldFlags(kFieldEditorAction));
    s_ShowActualField.Set(type->AddField(CreateField("", "Show Actual Positions")) |
                          FieldFlags(kFieldEditorAction));
    type->AddField(CreateField("", "IsInitialShown", &C::m_IsInitialShown)) | FieldFlags(kFieldReadOnly);
    return true;
}

CSwitchTrianglesMinigame::~CSwitchTrianglesMinigame() = default;

// Walks the tree depth first, a parent before its children, and also looks below a piece for
// further pieces. The resulting order matters: a piece's index in the list is the slot number that
// "Initial Piece Slot" refers to.
void CSwitchTrianglesMinigame::CollectPieces(const std::shared_ptr<CHierarchyObject>& node,
                                             std::vector<PieceReference>& pieces) const
{
    if (!node)
        return;
    if (auto piece = DynamicCast<CSwitchTrianglesPiece>(node))
        pieces.emplace_back(piece);
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        if (CHierarchyObject* child = node->GetChildPtr(i))
            CollectPieces(child->GetSelfAs<CHierarchyObject>(), pieces);
    }
}

void CSwitchTrianglesMinigame::RefreshPieces()
{
    // Both lists are rebuilt together. PieceAt scans only m_PieceScan, so changing m_Pieces alone
    // would leave the pointer testing an old set of pieces.
    m_Pieces.clear();
    CollectPieces(GetSelfAs<CHierarchyObject>(), m_Pieces);
    m_PieceScan.clear();
    m_PieceScan.reserve(m_Pieces.size());
    for (const PieceReference& reference : m_Pieces)
        m_PieceScan.push_back(reference.lock());
}

void CSwitchTrianglesMinigame::FindAllNeighbours()
{
    for (const PieceReference& reference : m_Pieces)
    {
        if (PiecePtr piece = reference.lock())
            piece->FindNeighbours(m_Pieces);
    }
}

CSwitchTrianglesMinigame::PiecePtr CSwitchTrianglesMinigame::PieceAt(const vec2& point) const
{
    for (const std::weak_ptr<CSwitchTrianglesPiece>& entry : m_PieceScan)
    {
        PiecePtr piece = entry.lock();
        if (piece && piece->TestFlag1() && piece->ContainsPoint(point))
            return piece;
    }
    return {};
}

void CSwitchTrianglesMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSettings();
    // The list is made anew: a second load of the same minigame must not list its pieces twice.
    RefreshPieces();
}

// ---- Layouts ---------------------------------------------------------------------------------------------

void CSwitchTrianglesMinigame::Shuffle()
{
    const size_t count = m_Pieces.size();
    if (count == 0)
        return;
    // A zero or negative setting makes no steps. Each step swaps without animation through
    // SwitchPieces, which also updates the neighbour lists, so the next step draws from lists that
    // match the new layout.
    const int32_t steps = std::min(m_ShuffleSteps, kMostShuffleSteps);
    for (int32_t step = 0; step < steps; ++step)
    {
        const float f = static_cast<float>(static_cast<double>(NiloRand() % kShuffleDraws) / 10000.0);
        // With 9 pieces and a draw of 2500, f is 0.25 and 2.25 is cut to index 2. The clamp covers
        // a float product that rounds up to the count.
        const size_t index = std::min(static_cast<size_t>(static_cast<float>(count) * f), count - 1);
        // The second draw is made whatever the first found, so the sequence does not depend on the board.
        const float g = static_cast<float>(static_cast<double>(NiloRand() % kShuffleDraws) / 10000.0);
        PiecePtr first = m_Pieces[index].lock();
        if (!first)
            continue;
        const size_t neighbours = first->GetNeighbours().size();
        PiecePtr second = first->GetNeighbour(static_cast<uint32_t>(static_cast<float>(neighbours) * g));
        SwitchPieces(first, second, false);
    }
}

// Slot s means the place m_Pieces[s] holds at the moment of the call. All places are copied before
// a piece moves: if pieces 0 and 1 name each other's slots, reading them live would put both at
// place 1. Neighbour lists are not touched, so the game's callers run FindAllNeighbours
// afterwards.
void CSwitchTrianglesMinigame::ApplyInitialPieceSlots()
{
    const size_t count = m_Pieces.size();
    std::vector<vec2> positions(count);
    std::vector<float> rotations(count);
    std::vector<bool> live(count, false);
    for (size_t i = 0; i < count; ++i)
    {
        if (PiecePtr piece = m_Pieces[i].lock())
        {
            positions[i] = piece->GetPosition();
            rotations[i] = piece->GetRotation();
            live[i] = true;
        }
    }
    for (const PieceReference& reference : m_Pieces)
    {
        PiecePtr piece = reference.lock();
        if (!piece)
            continue;
        const uint32_t slot = piece->GetInitialSlot();
        // A slot past the list, or naming a piece that went away, leaves the piece where it is.
        if (slot >= count || !live[slot])
            continue;
        piece->SetRotation(rotations[slot]);
        piece->SetPosition(positions[slot]);
    }
}

// The countdown limits the comparison to kCheckUpdates calls after it was armed, so an idle board
// costs nothing. A mismatch leaves the remaining calls for the next updates, while a match sets it
// to 0 so that one arrival reports success once.
bool CSwitchTrianglesMinigame::IsSolved()
{
    if (m_CheckCountdown == 0)
        return false;
    --m_CheckCountdown;
    const float tolerance = CSwitchTrianglesPiece::GetPositionTolerance();
    for (const PieceReference& reference : m_Pieces)
    {
        PiecePtr piece = reference.lock();
        if (!piece)
            continue;
        const vec2 target = LocalToWorld(piece->GetSavedPosition(), false);
        if (Magnitude(piece->GetPositionAbsolute() - target) > tolerance)
            return false;
        // The second fmod brings a negative turn into the range from 0 to two pi: -1.57 becomes
        // 4.71.
        const float turn = std::fmod(std::fmod(piece->GetRotationAbsolute(), kTwoPi) + kTwoPi, kTwoPi);
        // Turns just on either side of zero have to match. A saved turn of 0.005 and a current one
        // of 6.28 differ by 6.275, more than half a turn, so the shorter way round, about 0.008,
        // is compared instead.
        float difference = std::fabs(piece->GetSavedRotation() - turn);
        if (difference > kPi)
            difference = kTwoPi - difference;
        // Not "> one degree": a turn that is no number is no match either.
        if (!(difference <= kOneDegree))
            return false;
    }
    m_CheckCountdown = 0;
    return true;
}

// Places are stored in the minigame's local space and converted back to world space here, while
// turns are stored as absolute. The neighbour lists keep describing the layout from before the
// call, which is why ResetGame measures them again.
void CSwitchTrianglesMinigame::RestoreSolvedLayout()
{
    for (const PieceReference& reference : m_Pieces)
    {
        if (PiecePtr piece = reference.lock())
        {
            piece->SetPositionAbsolute(LocalToWorld(piece->GetSavedPosition(), false));
            piece->SetRotationAbsolute(piece->GetSavedRotation());
        }
    }
    m_CheckCountdown = kCheckUpdates;
}

void CSwitchTrianglesMinigame::RestoreActualPositions()
{
    // Entry i of the saved lists belongs to m_Pieces[i]. The second bound stops the loop if the
    // piece list has become longer than the saved one.
    for (size_t i = 0; i < m_Pieces.size() && i < m_ActualPositions.size(); ++i)
    {
        if (PiecePtr piece = m_Pieces[i].lock())
        {
            piece->SetPosition(m_ActualPositions[i]);
            piece->SetRotation(m_ActualRotations[i]);
        }
    }
}

vec2 CSwitchTrianglesMinigame::GetPairCenter(PieceReference first, PieceReference second)
{
    PiecePtr a = first.lock();
    PiecePtr b = second.lock();
    // With one piece gone the survivor's own position is used, and with both gone a default
    // vector.
    if (!a || !b)
        return a ? a->GetPositionAbsolute() : (b ? b->GetPositionAbsolute() : vec2{});
    const vec2 p1 = a->GetPositionAbsolute();
    const vec2 p2 = b->GetPositionAbsolute();
    return p1 + (p2 - p1) * 0.5f;
}

// ---- Switching -------------------------------------------------------------------------------------------

void CSwitchTrianglesMinigame::SwitchPieces(const PiecePtr& first, const PiecePtr& second, bool animated)
{
    if (!first || !second || first == second)
        return;
    // The instant swap trades place and turn exactly as they are. It does not look for a running
    // switch and does not arm the solution test.
    if (!animated)
    {
        first->ExchangeNeighbours(second);
        const vec2 position = first->GetPosition();
        const float rotation = first->GetRotationAbsolute();
        first->SetPosition(second->GetPosition());
        first->SetRotationAbsolute(second->GetRotationAbsolute());
        second->SetPosition(position);
        second->SetRotationAbsolute(rotation);
        return;
    }
    // One animated switch runs at a time. Passing this test also proves both lists empty, so the
    // entries added below are at index 0 and 1.
    if (IsSwitching())
        return;
    // The lists change before the pieces move, so during the flight they already describe the
    // layout after landing.
    first->ExchangeNeighbours(second);
    const vec2 from = first->GetPosition();
    const vec2 to = second->GetPosition();
    // Written as a negation so that a time that is no number takes this branch too, along with
    // zero and negative times.
    if (!(m_SwitchTime > 0.0f))
    {
        // No time to fly: the pieces are where the switch would have put them at once, and the test armed,
        // so the board never holds exchanged neighbours over unmoved pieces.
        const float firstTurn = first->GetRotationAbsolute() + kPi;
        const float secondTurn = second->GetRotationAbsolute() + kPi;
        first->SetPosition(to);
        first->SetRotationAbsolute(firstTurn);
        second->SetPosition(from);
        second->SetRotationAbsolute(secondTurn);
        PlaySwitchSound();
        // Callers pass m_SelectedPiece and m_TargetPiece by reference, and EndSwitch empties both.
        // The parameters may therefore be null after this call and must not be used again.
        EndSwitch();
        return;
    }
    m_Flights.push_back(std::make_shared<CObject2DCurveFlight>());
    m_Flights.push_back(std::make_shared<CObject2DCurveFlight>());
    first->StartFlight(from, to, m_SwitchTime, false, CObject2DFlight::kTypeDuration, m_Flights[0]);
    second->StartFlight(to, from, m_SwitchTime, false, CObject2DFlight::kTypeDuration, m_Flights[1]);
    m_Rotators.push_back(AddRotator(first, kPi, m_SwitchTime, 0.0f));
    m_Rotators.push_back(AddRotator(second, kPi, m_SwitchTime, 0.0f));
    // The frame turns along with the pair, but its rotator is not stored, so the end of the switch
    // does not wait for it.
    if (std::shared_ptr<CWidget> frame = Frame())
        AddRotator(frame, kPi, m_SwitchTime, 0.0f);
    if (std::shared_ptr<CWidget> arrows = Arrows())
        arrows->SetVisible(false);
    PlaySwitchSound();
}

void CSwitchTrianglesMinigame::PlaySwitchSound()
{
    if (!m_SoundOnRotate.empty())
        PlayGameSound(m_SoundOnRotate);
}

// Runs after loading and after each property change. Only upper limits are set here: SwitchPieces
// handles a time of zero or less by switching at once.
void CSwitchTrianglesMinigame::SanitizeSettings()
{
    if (m_SwitchTime > kLongestSwitchSeconds)
    {
        TV_LOG_ERROR(1, "Switch Time %g of '%s' is longer than %g s; %g s is used", m_SwitchTime, GetName().c_str(),
                     kLongestSwitchSeconds, kLongestSwitchSeconds);
        m_SwitchTime = kLongestSwitchSeconds;
    }
    if (m_ShuffleSteps > kMostShuffleSteps)
    {
        TV_LOG_ERROR(1, "Shuffle Steps %d of '%s' is more than %d; %d are made", m_ShuffleSteps, GetName().c_str(),
                     kMostShuffleSteps, kMostShuffleSteps);
        m_ShuffleSteps = kMostShuffleSteps;
    }
}

void CSwitchTrianglesMinigame::EndSwitch()
{
    // The lists have to be emptied first. While they hold anything IsSwitching is true, so
    // ClearSelection would return early and ResetGame would only postpone itself again.
    m_Flights.clear();
    m_Rotators.clear();
    if (std::shared_ptr<CWidget> frame = Frame())
        frame->SetVisible(false);
    ClearSelection();
    if (m_ResetPending)
    {
        m_ResetPending = false;
        ResetGame();
    }
    m_CheckCountdown = kCheckUpdates;
}

void CSwitchTrianglesMinigame::SelectPair(const PiecePtr& selected, const PiecePtr& target)
{
    if (IsSwitching())
        return;
    // A piece with no neighbour in reach is still stored, with an empty target. That is why the
    // handlers test both pointers before they start a switch.
    m_SelectedPiece = selected;
    m_TargetPiece = target;
    if (!selected || !target)
        return;
    selected->MoveDownToLast();
    target->MoveDownToLast();
    std::shared_ptr<CWidget> frame = Frame();
    std::shared_ptr<CWidget> arrows = Arrows();
    if (!frame && !arrows)
        return;
    const vec2 v = selected->GetPositionAbsolute() - target->GetPositionAbsolute();
    const float length = Magnitude(v);
    // acos gives the angle from the +y axis without a side, and the sign of x supplies it. For v =
    // (50, 28.9) the cosine is 0.5, so the angle is 60 degrees and becomes -60. The clamp keeps a
    // rounded quotient within the range acos accepts, and coinciding centres give 0.
    float angle = length > 0.0f ? std::acos(std::clamp(v.y / length, -1.0f, 1.0f)) : 0.0f;
    if (v.x > 0.0f)
        angle = -angle;
    // Rounds to the nearest step of 60 degrees, the directions in which neighbours lie on a
    // triangular grid. On an unrotated board an angle of -1.00 gives floor(-0.955 + 0.5), so k is
    // -1 and the markers are set to -60 degrees.
    const float k = std::floor((angle - GetRotation()) / kThirdPi + 0.5f);
    const float rotation = k * kThirdPi;
    const vec2 centre = GetPairCenter(PieceReference(selected), PieceReference(target));
    for (const std::shared_ptr<CWidget>& marker : {frame, arrows})
    {
        if (!marker)
            continue;
        marker->SetRotationAbsolute(rotation);
        marker->SetPositionAbsolute(centre);
        marker->SetVisible(true);
        marker->MoveDownToLast();
    }
}

void CSwitchTrianglesMinigame::HideMarkers()
{
    if (std::shared_ptr<CWidget> frame = Frame())
        frame->SetVisible(false);
    if (std::shared_ptr<CWidget> arrows = Arrows())
        arrows->SetVisible(false);
}

void CSwitchTrianglesMinigame::ClearSelection()
{
    // Pointer handlers can call this in mid-flight. Refusing then keeps the pair and the turning
    // frame until EndSwitch.
    if (IsSwitching())
        return;
    m_SelectedPiece.reset();
    m_TargetPiece.reset();
    HideMarkers();
}

bool CSwitchTrianglesMinigame::IsPieceSelected(const CSwitchTrianglesPiece* piece) const
{
    return piece != nullptr && (piece == m_SelectedPiece.get() || piece == m_TargetPiece.get());
}

// Where there is no piece under the point, the current choice is left as it is.
void CSwitchTrianglesMinigame::ChooseAt(const vec2& point)
{
    if (PiecePtr piece = PieceAt(point))
        SelectPair(piece, piece->GetNearestNeighbour(point));
}

// ---- Frames and the game's life --------------------------------------------------------------------------

void CSwitchTrianglesMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!m_Flights.empty())
    {
        // Both flights and both rotators must be done, so the solution test meets final places and
        // turns. EndSwitch comes before IsSolved in the same update, so the first armed test is
        // made at once.
        bool ended = true;
        for (const std::shared_ptr<CRotator>& rotator : m_Rotators)
            ended = ended && rotator->IsFinished();
        for (const std::shared_ptr<CObject2DCurveFlight>& flight : m_Flights)
            ended = ended && !flight->IsRunning();
        if (ended)
            EndSwitch();
    }
    if (IsSolved())
        FinishGame();
}

void CSwitchTrianglesMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    if (!IsInEditor())
        return;
    const std::shared_ptr<IGfxRenderer>& renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        PiecePtr piece = m_Pieces[i].lock();
        if (!piece)
            continue;
        char label[16];
        // The number drawn is the value to enter as another piece's "Initial Piece Slot" to start
        // it at this place.
        std::snprintf(label, sizeof(label), "%u", static_cast<unsigned>(i));
        renderer->DrawDebugText(piece->GetPositionAbsolute(), label, kLabelColor, 1.0f);
    }
}

void CSwitchTrianglesMinigame::Destroy()
{
    // The choice holds its pieces by strong pointers, so it is released before the base class is
    // destroyed.
    m_SelectedPiece.reset();
    m_TargetPiece.reset();
    m_Flights.clear();
    m_Rotators.clear();
    m_Pieces.clear();
    m_PieceScan.clear();
    CBaseMinigame::Destroy();
}

void CSwitchTrianglesMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeSettings();
    if (!IsInEditor())
        return;
    // The flag makes the two buttons work in turn. A second press of the first one would otherwise
    // apply the slots to places that have already been rearranged.
    if (s_ShowInitialField.Is(field) && !m_IsInitialShown)
    {
        if (m_ActualPositions.empty())
        {
            m_ActualPositions.resize(m_Pieces.size());
            m_ActualRotations.resize(m_Pieces.size());
            for (size_t i = 0; i < m_Pieces.size(); ++i)
            {
                if (PiecePtr piece = m_Pieces[i].lock())
                {
                    m_ActualPositions[i] = piece->GetPosition();
                    m_ActualRotations[i] = piece->GetRotation();
                }
            }
        }
        ApplyInitialPieceSlots();
        m_IsInitialShown = true;
    }
    else if (s_ShowActualField.Is(field) && m_IsInitialShown)
    {
        RestoreActualPositions();
        m_IsInitialShown = false;
    }
}

void CSwitchTrianglesMinigame::InitializeGame()
{
    RefreshPieces();
    const bool first = IsFirstTimeInitialized();
    for (const PieceReference& reference : m_Pieces)
    {
        PiecePtr piece = reference.lock();
        if (!piece)
            continue;
        if (first)
        {
            // Recorded before the board is mixed, and only on the first run, so later runs keep
            // the original solution. The place is relative to the minigame, so it still holds if
            // the board itself is moved.
            piece->SetSavedPosition(WorldToLocal(piece->GetPositionAbsolute(), false));
            piece->SetSavedRotation(piece->GetRotationAbsolute());
        }
        piece->SetNoInput(true);
    }
    HideMarkers();
    if (first && m_UseInitialPositions)
    {
        // Slots first, then neighbours, because neighbours are measured from where the pieces
        // stand.
        ApplyInitialPieceSlots();
        FindAllNeighbours();
        return;
    }
    // Shuffle picks partners from the neighbour lists, so they must be filled before it. On a
    // later run the layout is kept as found and only measured.
    FindAllNeighbours();
    if (first)
        Shuffle();
}

void CSwitchTrianglesMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    SetNoInput(false);
}

void CSwitchTrianglesMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    SetNoInput(true);
}

void CSwitchTrianglesMinigame::SkipGame()
{
    CBaseMinigame::SkipGame();
    SetNoInput(true);
    // The motion is ended before the solved layout is set, so that a flight still under way does
    // not move a piece off its place afterwards. The lists stay filled here; Update empties them
    // through EndSwitch.
    for (const std::shared_ptr<CRotator>& rotator : m_Rotators)
        rotator->Complete();
    for (const std::shared_ptr<CObject2DCurveFlight>& flight : m_Flights)
        flight->Finish();
    RestoreSolvedLayout();
}

void CSwitchTrianglesMinigame::ResetGame()
{
    if (!IsInteractive() || IsFinished())
        return;
    // Moving pieces now would clash with their flights, so the request is remembered and EndSwitch
    // carries it out.
    if (IsSwitching())
    {
        m_ResetPending = true;
        return;
    }
    if (m_SelectedPiece)
        ClearSelection();
    if (m_UseInitialPositions)
    {
        ApplyInitialPieceSlots();
        FindAllNeighbours();
        return;
    }
    // The order matters: the solved places are set, neighbours are measured from them, and Shuffle
    // then draws partners from those lists.
    RestoreSolvedLayout();
    FindAllNeighbours();
    Shuffle();
}

// ---- Input -----------------------------------------------------------------------------------------------

void CSwitchTrianglesMinigame::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_PRESS);
    if (m_EnableSwitchingByDrag)
        gestures.insert(GESTURE_DRAG);
}

void CSwitchTrianglesMinigame::DragStart(SDragGestureEventInfo& gesture)
{
    if (!m_Flights.empty() || !m_EnableSwitchingByDrag)
        return;
    // While this is set the mouse handlers hand their events to the base class, so hovering does
    // not change the pair the drag has chosen.
    m_Dragging = true;
    ChooseAt(gesture.position);
}

void CSwitchTrianglesMinigame::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    ChooseAt(gesture.position);
    // ChooseAt keeps the old pair when the pointer is off the pieces. Without this, a drag
    // released outside them would still switch that pair.
    if (!PieceAt(gesture.position) && m_SelectedPiece)
        ClearSelection();
}

void CSwitchTrianglesMinigame::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging)
        return;
    m_Dragging = false;
    if (m_SelectedPiece && m_TargetPiece)
        SwitchPieces(m_SelectedPiece, m_TargetPiece, true);
}

void CSwitchTrianglesMinigame::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging)
        return;
    m_Dragging = false;
    if (m_SelectedPiece)
        ClearSelection();
}

namespace
{
bool IsPressEvent(const SGestureEventInfo& gesture)
{
    return gesture.device == GESTURE_PRESS && gesture.type == GESTURE_PRESS;
}
} // namespace

void CSwitchTrianglesMinigame::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (IsPressEvent(gesture))
        ChooseAt(gesture.position);
}

void CSwitchTrianglesMinigame::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    // A release during a running switch reaches SwitchPieces, which turns it down.
    if (IsPressEvent(gesture) && m_SelectedPiece && m_TargetPiece)
        SwitchPieces(m_SelectedPiece, m_TargetPiece, true);
}

void CSwitchTrianglesMinigame::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (IsPressEvent(gesture) && m_SelectedPiece)
        ClearSelection();
}

void CSwitchTrianglesMinigame::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    if (m_Dragging)
    {
        CBaseMinigame::FireMouseEnter(from, position);
        return;
    }
    if (PiecePtr piece = PieceAt(position))
    {
        SelectPair(piece, piece->GetNearestNeighbour(position));
        return;
    }
    m_SelectedPiece.reset();
    m_TargetPiece.reset();
}

void CSwitchTrianglesMinigame::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    if (m_Dragging)
    {
        CBaseMinigame::FireMouseLeave(to, position);
        return;
    }
    ClearSelection();
}

void CSwitchTrianglesMinigame::FireMouseMoveOver(const vec2& position)
{
    if (m_Dragging)
    {
        CBaseMinigame::FireMouseMoveOver(position);
        return;
    }
    // The pair is kept while the pointer stays inside the selected triangle. Once it leaves, the
    // pair is cleared and a new one is chosen in the same call. During a switch the clearing is
    // refused, so the choice stays as well.
    if (m_SelectedPiece && !m_SelectedPiece->ContainsPoint(position))
        ClearSelection();
    if (!m_SelectedPiece)
        ChooseAt(position);
}

void CSwitchTrianglesMinigame::FireClickEvents(int32_t kind, const vec2& position)
{
    CBaseMinigame::FireClickEvents(kind, position);
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || IsSwitching())
        return;
    // A pair already chosen by hovering or pressing is switched as it stands. Otherwise the click
    // chooses one at its own position and switches it straight away.
    if (m_SelectedPiece && m_TargetPiece)
    {
        SwitchPieces(m_SelectedPiece, m_TargetPiece, true);
        return;
    }
    PiecePtr piece = PieceAt(position);
    if (!piece)
        return;
    PiecePtr neighbour = piece->GetNearestNeighbour(position);
    if (!neighbour)
        return;
    // Selecting has to come first: SelectPair does nothing once a switch runs, and it places the
    // frame that SwitchPieces then turns.
    SelectPair(piece, neighbour);
    SwitchPieces(piece, neighbour, true);
}
} // namespace Tovra
