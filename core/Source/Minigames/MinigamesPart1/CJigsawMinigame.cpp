/*
 * Runs a jigsaw in which pieces are held, turned and dropped until the real ones lie on their
 * saved places. InitializeGame gathers the pieces, from the board or from the save's list, and
 * wires their triggers to the handlers here. Presses set the held piece; clicks and drops test it
 * against its place within the tolerance, then snap and lock it or let it go. Update looks for the
 * win with a stricter test and only while nothing is held. The order of the piece list matters:
 * indices below m_NotFakeCount are real pieces, the rest decoys.
 */
#include "core/Source/Minigames/MinigamesPart1/CJigsawMinigame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMGPiece.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CJigsawMinigame, 0)

namespace
{
constexpr float kJigsawTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kJigsawPi = std::numbers::pi_v<float>;
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
// A turn within one degree of the place counts as the place's.
constexpr float kAngleTolerance = std::numbers::pi_v<float> / 180.0f;
// The exact test: a piece pressed, the win and the skip.
constexpr float kExactTolerance = 1.0f;
// The drop is searched back along the drag in this many steps.
constexpr int32_t kDropSearchSteps = 20;
// Where pieces go when there are no home strips, and the screen assumed when no project says.
constexpr float kJigsawScreenWidth = 1024.0f;
constexpr float kJigsawScreenHeight = 768.0f;
// "Bottom border" is in 1/1024 of the screen height.
constexpr float kBorderUnits = 1024.0f;
constexpr float kDefaultTolerance = 15.0f;
// A decoy lying on its place is moved this far aside by a skip.
constexpr float kDecoyAside = 100.0f;

constexpr const char* kRotatedEvent = "OnBlockRotated";
constexpr const char* kLaidDownRightEvent = "OnBlockLaidDownRight";
constexpr const char* kLaidDownWrongEvent = "OnBlockLaidDownWrong";
constexpr const char* kCorrectPlacementEvent = "OnCorrectPlacement";

// Brings an angle into one turn from zero: -90 degrees stays -90 in the inner fmod, becomes 270
// with the turn added, and the outer fmod takes off the extra turn that positive angles gain.
float NormalisedTurn(float angle)
{
    return std::fmod(std::fmod(angle, kJigsawTwoPi) + kJigsawTwoPi, kJigsawTwoPi);
}

vec2 ScreenSize()
{
    const SScreenSize& size = CProject::GetWideScreenSize();
    // A size of zero or less would collapse the drop's clamp range to nothing, so the assumed
    // screen is used instead.
    if (size.m_Width <= 0 || size.m_Height <= 0)
        return vec2{kJigsawScreenWidth, kJigsawScreenHeight};
    return vec2{static_cast<float>(size.m_Width), static_cast<float>(size.m_Height)};
}

// The place a piece keeps for its parent, in the scene.
vec2 SavedPlaceInScene(const CMinigameObject& piece)
{
    // The saved position is relative to the parent, so it is carried into the scene before it is
    // compared with an absolute position.
    return piece.GetParentPositionAbsolute() + piece.ParentVectorToWorld(piece.GetSavedPosition());
}

float PieceDistance(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}
} // namespace

bool CJigsawMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CJigsawMinigame;
    const auto events = [&type](const char* name) {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    };
    type->AddField(CreateField("", "Blocks", &C::m_Blocks));
    type->AddField(CreateField("", "Final position tolerance", &C::m_Tolerance));
    type->AddField(CreateField("", "Hold block scenario", &C::m_HoldScenario));
    type->AddField(CreateField("", "Blocks home parent", &C::m_HomeParent));
    type->AddField(CreateField("", "Bottom border", &C::m_BottomBorder));
    type->AddField(CreateField("", "Closed area 1", &C::m_ClosedArea1));
    type->AddField(CreateField("", "Closed area 2", &C::m_ClosedArea2));
    type->AddField(CreateField("", "Closed area 3", &C::m_ClosedArea3));
    type->AddField(CreateField("", "Closed area 4", &C::m_ClosedArea4));
    type->AddField(CreateField("", "Not fake blocks count", &C::m_NotFakeCount));
    type->AddField(CreateField("", "Ignore clicks", &C::m_IgnoreClicks)) |
        FieldDescription("If set to true, objects will not react on clicking");
    type->AddField(CreateField("", "Correct Piece To Bottom", &C::m_CorrectPieceToBottom)) |
        FieldDescription("If set to true, correctly placed pieces will be moved below pieces which still aren't "
                         "placed on their final position");
    type->AddField(CreateField("", "Hide Blocks Children", &C::m_HideBlocksChildren)) |
        FieldDescription("If set to true, block child objects will be hidden when block is placed on correct "
                         "position");
    type->AddField(CreateField("", "Randomize pieces", &C::m_Randomize));
    // The list InitializeGame reads back for a game already begun; its order tells real pieces
    // from decoys.
    type->AddField(SetFieldFlags(CreateVectorField("", "blocksVec", &C::m_BlocksVec), kFieldReadOnly));
    type->AddField(CreateField("", "Blocks rotation enabled", &C::m_BlocksRotationEnabled));
    type->AddField(CreateField("", "Rotation per click", &C::m_RotationPerClick)) | FieldFlags(kFieldAngle) |
        FieldStep(1.0f) | FieldDescription("Value in degrees over which the piece will be rotated on click.");
    type->AddField(CreateField("", "Gesture rotation enabled", &C::m_GestureRotationEnabled));
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("Use Automatic highlight generated by WidgetHighlighter.");
    for (const char* event : {kRotatedEvent, kLaidDownRightEvent, kLaidDownWrongEvent})
        events(event);
    // WirePiece connects triggers to these handlers by name, so a name changed here must change
    // there too.
    type->AddFunction(CreateFunction("BlockPressed", &C::BlockPressed));
    type->AddFunction(CreateFunction("BlockClicked", &C::BlockClicked));
    type->AddFunction(CreateFunction("OnBlockDragStart", &C::OnBlockDragStart));
    type->AddFunction(CreateFunction("OnBlockDragEnd", &C::OnBlockDragEnd));
    type->AddFunction(CreateFunction("DropHoldObject", &C::DropHoldObjectCalled));
    type->AddFunction(CreateFunction("RotateBlockRight", &C::RotateBlockRight));
    type->AddFunction(CreateFunction("RotateBlockLeft", &C::RotateBlockLeft));
    type->AddFunction(CreateFunction("OnMGRotationEnded", &C::OnMGRotationEnded));
    return true;
}

// ---- Set-up ----------------------------------------------------------------------------------------------

void CJigsawMinigame::SanitizeSettings()
{
    // No number is no tolerance: the default's; a negative one is none.
    if (std::isnan(m_Tolerance))
        m_Tolerance = kDefaultTolerance;
    else if (m_Tolerance < 0.0f)
        m_Tolerance = 0.0f;
    // Keeps the lowest allowed drop between the top and the bottom edge of the screen, so the
    // limit cannot fall below zero.
    m_BottomBorder = std::clamp(m_BottomBorder, static_cast<int32_t>(0), static_cast<int32_t>(kBorderUnits));
    if (!std::isfinite(m_RotationPerClick))
        m_RotationPerClick = kQuarterTurn;
}

// Runs before a piece is used by the rules, for fresh and saved boards alike. A broken angle
// becomes zero, and a jigsaw piece has its mirror brought in line with the repaired values.
void CJigsawMinigame::SanitizePiece(CMinigameObject& piece)
{
    // A place that is no number would send the skip's flight nowhere: the piece's place is where it lies.
    const vec2& saved = piece.GetSavedPosition();
    if (!std::isfinite(saved.x) || !std::isfinite(saved.y))
        piece.SetSavedPosition(piece.GetPosition());
    if (!std::isfinite(piece.GetSavedRotation()))
        piece.SetSavedRotation(0.0f);
    if (auto jigsaw = DynamicCast<CJigsawMGPiece>(piece.GetSelf()))
        jigsaw->SetCorrectPlacement(piece.GetSavedPosition(), piece.GetSavedRotation());
}

void CJigsawMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSettings();
}

void CJigsawMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // Repeats the load's checks, so an edited value obeys the same limits as a loaded one.
    SanitizeSettings();
}

void CJigsawMinigame::SetBlocksWidget(const std::shared_ptr<CWidget>& blocks)
{
    m_Blocks.Set(blocks);
}

void CJigsawMinigame::SetHomeParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_HomeParent.Set(parent);
}

// Indices run from 0 to kClosedAreaCount - 1; others are ignored.
void CJigsawMinigame::SetClosedArea(int32_t index, const std::shared_ptr<CWidget>& area)
{
    reference_ptr<CWidget>* areas[] = {&m_ClosedArea1, &m_ClosedArea2, &m_ClosedArea3, &m_ClosedArea4};
    if (index >= 0 && index < kClosedAreaCount)
        areas[index]->Set(area);
}

void CJigsawMinigame::SetHoldScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_HoldScenario.Set(scenario);
}

// Connects one piece to the rules. Cancelled drags and turns go to the same handlers as finished
// ones, so a piece is not left held or at an odd angle. The click and turn settings are read now,
// at wiring time.
void CJigsawMinigame::WirePiece(const std::shared_ptr<CMinigameObject>& piece)
{
    piece->ConnectUniqueTriggerTo("OnDragStart", this, "OnBlockDragStart");
    if (!m_IgnoreClicks)
        piece->ConnectUniqueTriggerTo("OnClick", this, "BlockClicked");
    piece->ConnectUniqueTriggerTo("OnDragEnd", this, "OnBlockDragEnd");
    piece->ConnectUniqueTriggerTo("OnDragCancel", this, "OnBlockDragEnd");
    if (m_BlocksRotationEnabled)
    {
        piece->ConnectUniqueTriggerTo("OnRotateStart", this, "BlockPressed");
        piece->ConnectUniqueTriggerTo("OnRotateEnd", this, "OnMGRotationEnded");
        piece->ConnectUniqueTriggerTo("OnRotateCancel", this, "OnMGRotationEnded");
    }
}

void CJigsawMinigame::InitializeGame()
{
    // The strips are collected before either path below, and children of the home parent that are
    // not widgets are passed over.
    m_HomeStrips.clear();
    if (std::shared_ptr<CHierarchyObject> home = m_HomeParent.lock())
    {
        for (uint32_t i = 0; i < home->GetChildCount(); ++i)
        {
            if (std::shared_ptr<CWidget> strip = DynamicCast<CWidget>(home->GetChild(i)))
                m_HomeStrips.push_back(strip);
        }
    }
    const std::shared_ptr<CJigsawMinigame> self = GetSelfAs<CJigsawMinigame>();
    m_Pieces.clear();
    // Restored game: the list order is kept, because the split between real pieces and decoys
    // rests on it. Positions, turns and locks are left as they are.
    if (!IsFirstTimeInitialized())
    {
        // Every piece the save lists that still exists stays, whatever its class: one left out would be
        // missing from the solution test, which an empty list passes.
        for (const reference_ptr<CMinigameObject>& entry : m_BlocksVec)
        {
            std::shared_ptr<CMinigameObject> piece = entry.lock();
            if (!piece)
                continue;
            SanitizePiece(*piece);
            m_Pieces.push_back(piece);
            // The save holds the connections; a connection made again is the one it had.
            WirePiece(piece);
            if (auto jigsaw = DynamicCast<CJigsawMGPiece>(piece))
                jigsaw->SetMinigame(self);
        }
        // With no board to read from there is nothing to fall back on, so an empty list is
        // accepted as well.
        if (!m_Pieces.empty() || !m_Blocks.lock())
            return;
        // A save whose list names none of the board's pieces: the board is read again, as it stands.
        TV_LOG_WARNING(1, "Jigsaw: saved pieces list is empty, pieces read again from \"Blocks\" in %s",
                       GetPath().c_str());
    }
    m_BlocksVec.clear();
    CollectMinigameObjects(m_Pieces, m_Blocks.lock(), nullptr, std::string());
    // Still false when a saved game falls through to here, which keeps the loop from unlocking
    // pieces and the end of the method from scattering them.
    const bool fresh = IsFirstTimeInitialized();
    for (const std::shared_ptr<CMinigameObject>& piece : m_Pieces)
    {
        SanitizePiece(*piece);
        reference_ptr<CMinigameObject> entry;
        entry.Set(piece);
        m_BlocksVec.push_back(std::move(entry));
        WirePiece(piece);
        auto jigsaw = DynamicCast<CJigsawMGPiece>(piece);
        if (jigsaw)
            jigsaw->SetMinigame(self);
        // A board read again for a save keeps what the save says of each piece: a locked one stays locked.
        if (!fresh)
            continue;
        piece->SetRotatable(GestureRotation());
        piece->SetDragAllowed(true);
        piece->SetMoveWithDrag(true);
        // The layout as designed is the solution, so it has to be recorded before RandomizeBlocks
        // moves the pieces. Without randomizing, the places already saved in the pieces are used.
        if (m_Randomize)
        {
            if (jigsaw)
                jigsaw->SetCorrectPlacement(piece->GetPosition(), piece->GetRotation());
            else
            {
                piece->SetSavedPosition(piece->GetPosition());
                piece->SetSavedRotation(piece->GetRotation());
            }
        }
    }
    if (fresh && m_Randomize)
        RandomizeBlocks();
}

// Gives the pieces 0, 1, 2 or 3 quarter turns when rotation is enabled, then sends them to their
// home positions. A draw of 0 sets the turn to zero, whatever it was before.
void CJigsawMinigame::RandomizeBlocks()
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        const std::shared_ptr<CMinigameObject>& piece = m_Pieces[i];
        if (m_BlocksRotationEnabled)
            piece->SetRotation(static_cast<float>(NiloRand() % 4) * kQuarterTurn);
        piece->SetPositionAbsolute(GetHomePosition(static_cast<int32_t>(i)));
    }
}

// Spreads the pieces evenly over the strips laid end to end, each at the middle of its share. With
// 6 pieces and 2 strips, piece 0 gets b = 0.17, near the start of strip 0, and piece 3 gets b =
// 1.17, the same point on strip 1.
vec2 CJigsawMinigame::GetHomePosition(int32_t index) const
{
    const size_t n = m_Pieces.size();
    const size_t m = m_HomeStrips.size();
    if (n == 0 || m == 0)
        return vec2{kJigsawScreenWidth / 2.0f, kJigsawScreenHeight / 2.0f};
    const float b = (static_cast<float>(index) + 0.5f) / static_cast<float>(n) * static_cast<float>(m);
    // The whole part of b picks the strip and is capped at the last one; the remainder f is the
    // fraction along it.
    const size_t c = std::min(static_cast<size_t>(std::max(b, 0.0f)), m - 1);
    const float f = b - static_cast<float>(c);
    const std::shared_ptr<CWidget>& strip = m_HomeStrips[c];
    const float w = strip->GetWidth();
    const float h = strip->GetHeight();
    // Runs along the longer side: down a strip taller than it is wide, across it otherwise.
    const vec2 local = w < h ? vec2{0.0f, f * h} : vec2{f * w, 0.0f};
    return strip->LocalToWorld(local, true);
}

// ---- Rules -----------------------------------------------------------------------------------------------

int32_t CJigsawMinigame::IndexOfBlock(const std::shared_ptr<CMinigameObject>& piece) const
{
    const auto found = std::find(m_Pieces.begin(), m_Pieces.end(), piece);
    return found == m_Pieces.end() ? -1 : static_cast<int32_t>(found - m_Pieces.begin());
}

// Tests distance first, then angle. The loose form decides whether a piece laid down counts; the
// exact form guards the press, the win and the skip. A piece accepted loosely is snapped, so it
// passes the exact test afterwards.
bool CJigsawMinigame::IsBlockInFinalPosition(const std::shared_ptr<CMinigameObject>& piece, bool exact) const
{
    if (!piece)
        return false;
    const float tolerance = exact ? kExactTolerance : m_Tolerance;
    // A distance that is no number (a damaged place) is never within any tolerance.
    if (!(PieceDistance(SavedPlaceInScene(*piece), piece->GetPositionAbsolute()) <= tolerance))
        return false;
    const float a = NormalisedTurn(piece->GetSavedRotation());
    const float b = NormalisedTurn(piece->GetRotation());
    float diff = std::fabs(b - a);
    // Takes the shorter way round: 359.5 against 0.2 degrees differs by 359.3, which becomes 0.7
    // and passes.
    if (diff > kJigsawPi)
        diff = kJigsawTwoPi - diff;
    if (!(diff <= kAngleTolerance))
    {
        TV_LOG_INFO(1, "Position is ok, angle is wrong %f", static_cast<double>(diff));
        return false;
    }
    return true;
}

// Settles a piece that has reached its place. With snap it is put there exactly; the skip passes
// false because it flies the piece there itself. Hiding the children and reordering apply to
// decoys too, the lock just to real pieces.
void CJigsawMinigame::BlockOnFinalPosition(const std::shared_ptr<CMinigameObject>& piece, bool snap)
{
    if (!piece)
        return;
    TV_LOG_INFO(1, "Block is in final position!");
    if (snap)
    {
        piece->SetRotation(piece->GetSavedRotation());
        piece->SetPosition(piece->GetSavedPosition());
    }
    if (IndexOfBlock(piece) < m_NotFakeCount)
    {
        // This flag is what marks a piece as locked: StartGame leaves such a piece's input off,
        // and RestoreBlocksOrder moves no others.
        piece->SetDragAllowed(false);
        piece->SetNoInput(true);
        piece->SetOverCursor(CMinigameObject::kNoCursor);
        piece->SetRotatable(false);
        if (piece->IsKindOf(CJigsawMGPiece::GetStaticTypeInfo()))
            piece->FireActions(kCorrectPlacementEvent);
    }
    if (m_HideBlocksChildren)
    {
        for (uint32_t i = 0; i < piece->GetChildCount(); ++i)
        {
            if (std::shared_ptr<CWidget> child = DynamicCast<CWidget>(piece->GetChild(i)))
                child->Hide();
        }
    }
    if (m_CorrectPieceToBottom)
    {
        // Climbs until no earlier sibling is left, so the piece ends up below those still in play.
        while (piece->MoveUp())
        {
        }
    }
    else
    {
        RestoreBlocksOrder();
    }
}

// Puts locked pieces back at the child index equal to their list place, undoing the move to last
// that BlockPressed made when they were picked up.
void CJigsawMinigame::RestoreBlocksOrder()
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        const std::shared_ptr<CMinigameObject>& piece = m_Pieces[i];
        if (piece->GetDragAllowed())
            continue;
        const int32_t place = static_cast<int32_t>(i);
        // A piece whose parent holds fewer children than its list place stops at the end.
        while (piece->GetIndex() > place && piece->MoveUp())
        {
        }
        while (piece->GetIndex() < place && piece->MoveDown())
        {
        }
    }
}

// The win test. A held piece blocks it, so the game cannot end while the player is still carrying
// something.
bool CJigsawMinigame::AreAllBlocksPlaced() const
{
    if (m_Held)
        return false;
    // With 12 pieces and m_NotFakeCount at 10, indices 0 to 9 are tested and 10 and 11 may lie
    // where they like. A count above the list size is cut to it, and a negative one counts as
    // zero.
    const size_t real =
        std::min(m_Pieces.size(), static_cast<size_t>(std::max(m_NotFakeCount, static_cast<int32_t>(0))));
    for (size_t i = 0; i < real; ++i)
    {
        if (!IsBlockInFinalPosition(m_Pieces[i], true))
            return false;
    }
    return true;
}

void CJigsawMinigame::PlayHoldScenario(bool play)
{
    std::shared_ptr<CScenario> scenario = m_HoldScenario.lock();
    if (!scenario)
        return;
    // The tracks are pointed at the held piece first, so one scenario serves whichever piece is
    // picked up. m_Held must be set before this call, or the branch below rewinds and stops
    // instead.
    if (play && m_Held)
    {
        for (uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
        {
            if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTarget(m_Held->GetGuid());
        }
        scenario->Play();
        return;
    }
    // Scenario and tracks are wound back to zero before the stop, while the tracks still target
    // the piece being let go.
    scenario->SetTime(0.0f);
    for (uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
    {
        if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
            track->SetTime(0.0f);
    }
    scenario->Stop();
}

// ---- Hold, click, drop, turn -----------------------------------------------------------------------------

void CJigsawMinigame::BlockPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!piece || !IsRunning())
        return;
    // Recorded before the early returns, so a new drag of the piece already held also updates the
    // point OnBlockDragEnd measures from. It is kept in the minigame's own frame.
    m_HoldPoint = WorldToLocal(piece->GetPositionAbsolute(), false);
    if (m_Held)
    {
        if (m_Held == piece)
            return;
        // Just one piece is held at a time: the former one loses its gesture rotation and is let
        // go before the new one is taken.
        m_Held->SetRotatable(false);
        DropHoldObject();
    }
    // A piece already exactly on its place cannot be picked up.
    if (IsBlockInFinalPosition(piece, true))
        return;
    piece->SetRotatable(GestureRotation());
    m_Held = piece;
    // Makes the piece the last child of its parent, after its siblings.
    piece->MoveDownToLast();
    PlayHoldScenario(true);
}

// Ends a hold where the piece now lies. On its place the hold ends before the event is fired;
// elsewhere the event goes out first, while the piece still counts as held.
void CJigsawMinigame::LayDown(const std::shared_ptr<CMinigameObject>& piece)
{
    if (IsBlockInFinalPosition(piece, false))
    {
        BlockOnFinalPosition(piece, true);
        DropHoldObject();
        FireActions(kLaidDownRightEvent);
        return;
    }
    FireActions(kLaidDownWrongEvent);
    DropHoldObject();
}

void CJigsawMinigame::BlockClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!piece || !IsRunning())
        return;
    // Read before BlockPressed, which replaces m_Held; afterwards a first click could not be told
    // from a second one.
    const std::shared_ptr<CMinigameObject> previous = m_Held;
    BlockPressed(info);
    // The second click on the held piece turns it and then tests it, so a turn that completes the
    // placement lays the piece down at once. A first click just picks it up and highlights it.
    if (previous && previous == piece)
    {
        if (m_Held && m_BlocksRotationEnabled)
        {
            m_Held->Rotate(m_RotationPerClick);
            FireActions(kRotatedEvent);
        }
        if (IsBlockInFinalPosition(piece, false))
        {
            BlockOnFinalPosition(piece, true);
            DropHoldObject();
            FireActions(kLaidDownRightEvent);
        }
        return;
    }
    piece->StartHighlight(false);
}

void CJigsawMinigame::FireClickEvents(int32_t kind, const vec2& position)
{
    if (m_IgnoreClicks || !m_Held || kind == CLICK_MIDDLE || !IsRunning())
        return;
    // A copy of its own, because LayDown takes a reference and empties m_Held on the way.
    const std::shared_ptr<CMinigameObject> held = m_Held;
    // A left click or touch brings the piece to the pointer first; other accepted kinds lay it
    // down where it is.
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        held->SetPositionAbsolute(position);
    LayDown(held);
}

// Tests a single point, the piece's position and not its outline. The edges of an area count as
// closed, and an area without width or height closes nothing.
bool CJigsawMinigame::IsPointFree(const vec2& point) const
{
    for (const reference_ptr<CWidget>* entry : {&m_ClosedArea1, &m_ClosedArea2, &m_ClosedArea3, &m_ClosedArea4})
    {
        std::shared_ptr<CWidget> area = entry->lock();
        if (!area || !(area->GetWidth() > 0.0f) || !(area->GetHeight() > 0.0f))
            continue;
        const vec2 local = area->WorldToLocal(point, true);
        if (local.x >= 0.0f && local.x <= area->GetWidth() && local.y >= 0.0f && local.y <= area->GetHeight())
            return false;
    }
    return true;
}

// Finds a free landing point, flies the piece there, then decides whether the drop was right. It
// also serves cancelled drags.
void CJigsawMinigame::OnBlockDragEnd(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!piece || !IsRunning())
        return;
    const vec2 screen = ScreenSize();
    const vec2 taken = LocalToWorld(m_HoldPoint, false);
    const vec2 dropped = piece->GetPositionAbsolute();
    const vec2 drag = dropped - taken;
    // A fifth of the drag, with its sign, so subtracting it steps back towards the start along one
    // axis.
    const vec2 step = drag * 0.2f;
    // Stands if no free point turns up: the piece then returns to where it was taken, without the
    // screen clamp.
    vec2 target = taken;
    bool found = false;
    for (int32_t i = 0; i <= kDropSearchSteps && !found; ++i)
    {
        const float t = static_cast<float>(kDropSearchSteps - i) / static_cast<float>(kDropSearchSteps);
        // From (100, 100) to (300, 200), the first round tries (300, 200), (300, 180) and (260,
        // 200); the next starts from (290, 195). The last round has t = 0, the starting point
        // itself.
        const vec2 c1 = taken + drag * t;
        const vec2 candidates[] = {c1, vec2{c1.x, c1.y - step.y}, vec2{c1.x - step.x, c1.y}};
        for (const vec2& candidate : candidates)
        {
            if (!IsPointFree(candidate))
                continue;
            target = candidate;
            found = true;
            break;
        }
    }
    if (found)
    {
        // On a screen 768 high, a border of 128 gives 768 - 128 * 768 / 1024 = 672 as the lowest
        // drop.
        const float bottom = screen.y - static_cast<float>(m_BottomBorder) * screen.y / kBorderUnits;
        target.x = std::clamp(target.x, 0.0f, screen.x);
        target.y = std::min(std::max(target.y, 0.0f), bottom);
    }
    piece->StartFlight(dropped, target, kDropFlightSeconds, true, CObject2DFlight::kTypeDuration);
    // Input stays off during the flight, and a jigsaw piece gets it back in its flight-finished
    // hook.
    piece->SetNoInput(true);
    if (IsBlockInFinalPosition(piece, false))
    {
        BlockOnFinalPosition(piece, true);
        DropHoldObject();
        // Replaces the drop's flight: the piece stays on its place.
        piece->StartFlight(piece->GetPosition(), piece->GetSavedPosition(), kPlaceFlightSeconds, false,
                           CObject2DFlight::kTypeDuration);
        // Marks a jigsaw piece as placed, so the hook at the end of this flight leaves its input
        // off.
        piece->Solve();
        FireActions(kLaidDownRightEvent);
        return;
    }
    FireActions(kLaidDownWrongEvent);
    DropHoldObject();
}

// Turns from outside, with no test of the place afterwards; they do nothing unless a piece is
// held, rotation is enabled and the game runs.
void CJigsawMinigame::TurnHeld(float angle)
{
    if (!m_Held || !m_BlocksRotationEnabled || !IsRunning())
        return;
    m_Held->Rotate(angle);
    FireActions(kRotatedEvent);
}

void CJigsawMinigame::RotateBlockRight()
{
    TurnHeld(m_RotationPerClick);
}

void CJigsawMinigame::RotateBlockLeft()
{
    TurnHeld(-m_RotationPerClick);
}

void CJigsawMinigame::OnMGRotationEnded(const SEventCallInfo& info)
{
    // Answers just for the held piece, so a late event from one already let go changes nothing.
    if (!m_Held || info.m_Sender != m_Held)
        return;
    const float r = m_Held->GetRotation();
    // The nearest quarter turn, halves away from zero; four quarters wrap to none.
    const double quarters = r <= 0.0f ? (static_cast<double>(r) - kQuarterTurn / 2.0) / kQuarterTurn
                                      : (static_cast<double>(r) + kQuarterTurn / 2.0) / kQuarterTurn;
    // For 100 degrees, (100 + 45) / 90 = 1.61 gives one quarter; for 320, 4.06 gives four, which
    // the remainder turns into zero. Negative turns keep their sign, so -100 degrees ends at -90.
    const int32_t q = SaturatedInt32(quarters);
    m_Held->SetRotation(static_cast<float>(q % 4) * kQuarterTurn);
}

// Ends the hold: the scenario is rewound, m_Held emptied and the highlight taken off. With nothing
// held just the base part runs, so callers need not check first.
void CJigsawMinigame::DropHoldObject()
{
    CBaseMinigame::DropHoldObject();
    if (!m_Held)
        return;
    PlayHoldScenario(false);
    const std::shared_ptr<CMinigameObject> held = std::move(m_Held);
    m_Held.reset();
    held->EndHighlighter(false);
}

// ---- Frame, start, finish, skip --------------------------------------------------------------------------

void CJigsawMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // The win is found here and not in the drop handlers, so a piece that reaches its place by a
    // click, a drop or a turn is judged in one spot.
    if (IsRunning() && !IsInEditor() && !IsFinished() && AreAllBlocksPlaced())
        FinishGame();
}

void CJigsawMinigame::StartGame()
{
    for (const std::shared_ptr<CMinigameObject>& piece : m_Pieces)
    {
        // A locked piece keeps its input off across a pause.
        if (piece->GetDragAllowed())
            piece->SetNoInput(false);
    }
    SetObjectsState(m_Pieces, true);
    // The board itself takes clicks while a piece is held, to put it down there.
    SetNoInput(m_IgnoreClicks);
}

void CJigsawMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    SetObjectsState(m_Pieces, false);
    // Finishing also closes the board itself, which StartGame had opened to clicks unless they are
    // ignored.
    if (IsFinished())
        SetNoInput(true);
}

void CJigsawMinigame::SkipGame()
{
    // Lets go first, so the hold scenario is rewound before the pieces are sent off.
    DropHoldObject();
    // Runs from last to first: when pieces sharing a parent are sent to the bottom, the one
    // handled last ends up lowest, so they finish in list order.
    for (size_t n = m_Pieces.size(); n > 0; --n)
    {
        const std::shared_ptr<CMinigameObject>& piece = m_Pieces[n - 1];
        const bool real = static_cast<int32_t>(n - 1) < m_NotFakeCount;
        if (real && !IsBlockInFinalPosition(piece, true))
        {
            BlockOnFinalPosition(piece, false);
            piece->StartFlight(piece->GetPosition(), piece->GetSavedPosition(), kPlaceFlightSeconds, false,
                               CObject2DFlight::kTypeDuration);
            // The turn is set at once; just the position goes through the flight.
            piece->SetRotation(piece->GetSavedRotation());
        }
        else if (!real && IsBlockInFinalPosition(piece, true))
        {
            MoveWidgetTo(piece, piece->GetPositionAbsolute() + vec2{kDecoyAside, kDecoyAside}, kPlaceFlightSeconds);
        }
    }
    // A skip ends in its own call: the flights are put at their ends, so the layout is the solution now.
    for (const std::shared_ptr<CMinigameObject>& piece : m_Pieces)
        piece->StopFlight();
    // Decoys are moved by MoveWidgetTo and not by a flight, so their moves are completed
    // separately, before the game is finished.
    GetAnimators().CompleteAll();
    FinishGame();
}

void CJigsawMinigame::Destroy()
{
    // Pieces, the held piece and the strips are kept by shared pointers, so they are released here
    // before the base is torn down.
    m_Pieces.clear();
    m_BlocksVec.clear();
    m_Held.reset();
    m_HomeStrips.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
