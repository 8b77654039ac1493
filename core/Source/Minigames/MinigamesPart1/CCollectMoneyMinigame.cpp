/*
 * Sets up a pile of pieces that can be pulled aside and settles a piece when it is let go.
 * InitializeGame gathers the pieces and connects their click, drag and grab triggers, by name, to
 * the handlers that RegisterMembers registers. A start handler raises the piece and records where
 * it stood; the end handler sends the drop through FindRestingPlace, which compares the piece's
 * outline with the closed areas while stepping back towards that record. The grab handlers deal
 * with the touch highlight and the grab's own position, then hand over to the drag handlers. The
 * recorded start is one value shared by all pieces, so a start must run before its end.
 */
#include "core/Source/Minigames/MinigamesPart1/CCollectMoneyMinigame.h"

#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCollectMoneyMGObject, 0)
TV_RTTI_IMPLEMENT(CCollectMoneyMinigame, 0)

SFieldHandle CCollectMoneyMinigame::s_ClosedAreasField;

namespace
{
constexpr const char* kCollectMoneySoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
const char* const kJunkClosedAreaField = "Grab Closed Area";
// The old single fields: this text and a number.
constexpr std::string_view kLegacyClosedAreaPrefix = "Grab Closed Area ";
// These handler names are used twice, to register the functions and to connect the triggers, so
// both places have to share the constants.
const char* const kJunkClicked = "JunkClicked";
const char* const kJunkDragStart = "JunkDragStart";
const char* const kJunkDragEnd = "JunkDragEnd";
const char* const kJunkGrabStart = "JunkGrabStart";
const char* const kJunkGrabEnd = "JunkGrabEnd";
// The grab record's delivery code of a pointer other than the primary one: a touch whose grab pulses.
constexpr int32_t kJunkTouchDelivery = 8;
// The grab end mode that puts the piece straight back where it was picked up.
constexpr int32_t kJunkReturnGrabMode = 1;

// Gives null when the sender is not a junk piece, so the handlers test the result before using it.
std::shared_ptr<CCollectMoneyMGObject> JunkPieceOf(const SEventCallInfo& info)
{
    return DynamicCast<CCollectMoneyMGObject>(info.m_Sender);
}

void RaiseJunkToTop(CCollectMoneyMGObject& piece)
{
    // Moves the piece one place at a time until MoveDown reports that it can go no further.
    while (piece.MoveDown())
    {
    }
}
} // namespace

bool CCollectMoneyMGObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tag", &CCollectMoneyMGObject::m_Tag)) | FieldDescription("Tag");
    return true;
}

bool CCollectMoneyMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCollectMoneyMinigame;
    type->AddField(CreateField("", "Junk pile parent", &C::m_JunkParent));
    // The handle is kept so that FindLegacyField can send the old single fields to this same list.
    s_ClosedAreasField.Set(type->AddField(CreateVectorField("", kJunkClosedAreaField, &C::m_ClosedAreas)));
    type->AddField(CreateField("", "GrabSound", &C::m_GrabSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kCollectMoneySoundFilter);
    type->AddField(CreateField("", "DropSound", &C::m_DropSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kCollectMoneySoundFilter);
    type->AddFunction(CreateFunction(kJunkClicked, &C::JunkClicked));
    type->AddFunction(CreateFunction(kJunkDragStart, &C::JunkDragStart));
    type->AddFunction(CreateFunction(kJunkDragEnd, &C::JunkDragEnd));
    type->AddFunction(CreateFunction(kJunkGrabStart, &C::JunkGrabStart));
    type->AddFunction(CreateFunction(kJunkGrabEnd, &C::JunkGrabEnd));
    return true;
}

// ---- Outlines ----------------------------------------------------------------------------------------------

namespace CollectMoney
{
SOutline OutlineOf(CHierarchyObject2D& widget)
{
    // The quad comes in the local frame's order (0,0), (w,0), (0,h), (w,h): its edges go round it.
    const std::array<vec2, 4> quad = widget.GetWorldQuad();
    // The last two corners are swapped because OutlinesCross joins neighbouring entries; in the
    // quad's own order two of the four edges would be diagonals.
    return {quad[0], quad[1], quad[3], quad[2]};
}

// Tests each edge pair by solving a1 + s * d1 = b1 + u * d2; they meet when s and u both lie in
// 0..1. For (0,0)-(10,0) against (4,-5)-(4,5), den is 100, s is 0.4 and u is 0.5, so they cross at
// (4,0). An outline lying wholly inside the other crosses nothing and gives false.
bool OutlinesCross(const SOutline& a, const SOutline& b)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        const vec2 a1 = a[i];
        const vec2 d1 = a[(i + 1) % a.size()] - a1;
        for (size_t j = 0; j < b.size(); ++j)
        {
            const vec2 b1 = b[j];
            const vec2 d2 = b[(j + 1) % b.size()] - b1;
            const float den = d2.y * d1.x - d2.x * d1.y;
            // Zero means parallel edges or an edge without length; skipping them also avoids
            // dividing by zero below.
            if (den == 0.0f)
                continue;
            const vec2 e = a1 - b1;
            const float s = (d2.x * e.y - d2.y * e.x) / den;
            const float u = (d1.x * e.y - d1.y * e.x) / den;
            if (s >= 0.0f && s <= 1.0f && u >= 0.0f && u <= 1.0f)
                return true;
        }
    }
    return false;
}

bool IsPointInWidget(const vec2& point, CWidget* widget)
{
    if (widget == nullptr)
        return false;
    const float width = widget->GetWidth();
    const float height = widget->GetHeight();
    // A rectangle without area (or one whose size is not a number) holds nothing.
    if (!(width > 0.0f) || !(height > 0.0f))
        return false;
    // In the widget's local frame the test is a plain range check, however the widget is turned in
    // the world.
    const vec2 local = widget->WorldToLocal(point, true);
    return local.x >= 0.0f && local.x <= width && local.y >= 0.0f && local.y <= height;
}
} // namespace CollectMoney

// ---- The minigame ------------------------------------------------------------------------------------------

void CCollectMoneyMinigame::AddClosedArea(const std::shared_ptr<CWidget>& area)
{
    reference_ptr<CWidget> entry;
    entry.Set(area);
    m_ClosedAreas.push_back(std::move(entry));
}

std::shared_ptr<CClassField> CCollectMoneyMinigame::FindLegacyField(const std::string& name,
                                                                    const std::string& groupPath, bool& wholeValue)
{
    // Only a field outside any group matches, and the prefix's closing space counts: "Grab Closed
    // Area 2" is taken, the list's own name "Grab Closed Area" is not. The number after the prefix
    // is not read.
    if (groupPath.empty() && name.size() >= kLegacyClosedAreaPrefix.size() &&
        std::string_view(name).substr(0, kLegacyClosedAreaPrefix.size()) == kLegacyClosedAreaPrefix)
    {
        wholeValue = false;
        return s_ClosedAreasField.m_Field.lock();
    }
    return nullptr;
}

void CCollectMoneyMinigame::InitializeGame()
{
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    CollectMinigameObjects(pieces, m_JunkParent.lock(), nullptr, std::string());
    for (const std::shared_ptr<CMinigameObject>& object : pieces)
    {
        const std::shared_ptr<CCollectMoneyMGObject> piece = DynamicCast<CCollectMoneyMGObject>(object);
        if (!piece)
            continue;
        // An empty tag allows dragging and grabbing; a tagged piece gets first touch instead.
        const bool loose = piece->GetTag().empty();
        piece->SetOverCursor(CMinigameObject::kHandCursor);
        piece->SetHideCursorOnGrab(true);
        piece->SetDragAllowed(loose);
        piece->SetGrabAllowed(loose);
        piece->SetFirstTouchEnabled(!loose);
        piece->SetFastGrabAllowed(false);
        piece->ConnectUniqueTriggerTo("OnClick", this, kJunkClicked);
        piece->ConnectUniqueTriggerTo("OnGrabStart", this, kJunkGrabStart);
        piece->ConnectUniqueTriggerTo("OnGrabEnd", this, kJunkGrabEnd);
        // A cancelled grab or drag shares the handler of a finished one, so the piece is still
        // settled and its highlight cleared.
        piece->ConnectUniqueTriggerTo("OnGrabCancel", this, kJunkGrabEnd);
        piece->ConnectUniqueTriggerTo("OnDragStart", this, kJunkDragStart);
        piece->ConnectUniqueTriggerTo("OnDragEnd", this, kJunkDragEnd);
        piece->ConnectUniqueTriggerTo("OnDragCancel", this, kJunkDragEnd);
    }
}

void CCollectMoneyMinigame::PlaySoundIfSet(const std::string& name)
{
    // The fields name sound files, which the sound manager plays; the project's game sounds are names of
    // its mechanics table.
    if (name.empty())
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(name, false);
}

void CCollectMoneyMinigame::JunkClicked(const SEventCallInfo& info)
{
    if (const std::shared_ptr<CCollectMoneyMGObject> piece = JunkPieceOf(info))
        RaiseJunkToTop(*piece);
}

void CCollectMoneyMinigame::JunkDragStart(const SEventCallInfo& info)
{
    if (const std::shared_ptr<CCollectMoneyMGObject> piece = JunkPieceOf(info))
    {
        RaiseJunkToTop(*piece);
        m_DragStartPosition = piece->GetPositionAbsolute();
    }
    PlaySoundIfSet(m_GrabSound);
}

void CCollectMoneyMinigame::JunkGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab)
{
    const std::shared_ptr<CCollectMoneyMGObject> piece = JunkPieceOf(info);
    if (piece && grab != nullptr && grab->device == kJunkTouchDelivery)
        piece->SetHighlighted(true);
    // The rest of a grab's start is the same as a drag's: raise, record the position, play the
    // sound.
    JunkDragStart(info);
}

// Works on shifted copies of the outline and leaves moving the piece to the caller. With a start
// at x 100 and a drop at x 300, a first clear test at step 3 shifts the outline back by 30 and
// gives x 270.
vec2 CCollectMoneyMinigame::FindRestingPlace(CCollectMoneyMGObject& piece)
{
    const vec2 dropped = piece.GetPositionAbsolute();
    const vec2 delta = dropped - m_DragStartPosition;
    // Two far places can be a way too long for a float: the steps back would not be numbers.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y))
        return m_DragStartPosition;
    // The area outlines are taken once here rather than again for each of up to 21 tests; entries
    // whose widget is gone are skipped.
    m_AreaScratch.clear();
    for (const reference_ptr<CWidget>& entry : m_ClosedAreas)
    {
        if (std::shared_ptr<CWidget> area = entry.lock())
        {
            // Has to be computed before the next line moves the area pointer away.
            const CollectMoney::SOutline outline = CollectMoney::OutlineOf(*area);
            m_AreaScratch.emplace_back(std::move(area), outline);
        }
    }
    const CollectMoney::SOutline pieceOutline = CollectMoney::OutlineOf(piece);
    // Stays the answer when no step is clear, even the last one, which tests the start itself.
    vec2 place = m_DragStartPosition;
    for (int step = 0; step <= kDropSteps; ++step)
    {
        const float back = static_cast<float>(step) / static_cast<float>(kDropSteps);
        const vec2 shift = delta * back;
        // Each step shifts a fresh copy of the dropped outline, so rounding errors do not add up.
        CollectMoney::SOutline moved = pieceOutline;
        for (vec2& corner : moved)
            corner = corner - shift;
        bool clear = true;
        for (const auto& [area, outline] : m_AreaScratch)
        {
            // The corner test catches a piece wholly inside an area, where no edges cross.
            if (CollectMoney::OutlinesCross(outline, moved) || CollectMoney::IsPointInWidget(moved[0], area.get()))
            {
                clear = false;
                break;
            }
        }
        if (clear)
        {
            // Measured from the start, so that step 20 gives exactly the start position.
            place = m_DragStartPosition +
                    delta * (static_cast<float>(kDropSteps - step) / static_cast<float>(kDropSteps));
            break;
        }
    }
    // Lets go of the area widgets, which the scratch list would otherwise keep alive until the
    // next drop; the vector keeps its capacity.
    m_AreaScratch.clear();
    return place;
}

void CCollectMoneyMinigame::JunkDragEnd(const SEventCallInfo& info)
{
    const std::shared_ptr<CCollectMoneyMGObject> piece = JunkPieceOf(info);
    if (!piece)
        return;
    piece->SetHighlighted(false);
    // Reads the piece's present position as the drop point, so the piece must already stand there
    // when this handler runs.
    piece->SetPositionAbsolute(FindRestingPlace(*piece));
    PlaySoundIfSet(m_DropSound);
}

void CCollectMoneyMinigame::JunkGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab)
{
    const std::shared_ptr<CCollectMoneyMGObject> piece = JunkPieceOf(info);
    // Without a grab record there is no position to apply, so the event is handled as a plain drag
    // end.
    if (!piece || grab == nullptr)
    {
        JunkDragEnd(info);
        return;
    }
    if (grab->grabKind == kJunkReturnGrabMode)
    {
        // A pulse begun by a touch grab would otherwise run on after the piece is put back.
        piece->SetHighlighted(false);
        // Goes straight to the start without testing the closed areas.
        piece->SetPositionAbsolute(m_DragStartPosition);
        PlaySoundIfSet(m_DropSound);
        return;
    }
    // Must come before JunkDragEnd, which looks for the resting place from where the piece stands.
    piece->SetPositionAbsolute(grab->position + grab->offset);
    JunkDragEnd(info);
}
} // namespace Tovra
