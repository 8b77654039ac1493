/*
 * Runs a puzzle in which rings of pieces cross, and turning one ring carries pieces through the
 * crossings into its neighbours. Before a turn a ring takes the pieces at its crossings from the
 * other rings; afterwards it gives away those standing at its excluded positions. Clicks start a
 * turn in RotateElement and drags end in SnapToStep; both leave a rotator that Update advances
 * until EndTurn hands the pieces over and asks the board whether the game is won. SetUpElements
 * must run before any turn, as a ring without its board neither builds nor turns.
 */
#include "core/Source/Minigames/MinigamesPart1/IntersectingCirclesMinigame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "core/Source/Base/NiloConvert.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCirclesMinigameElement, 0)
TV_RTTI_IMPLEMENT(CIntersectingCirclesMinigame, 0)

namespace
{
constexpr float kCirclesTwoPi = CCirclesMinigameElement::kTwoPi;
constexpr float kCirclesPi = CCirclesMinigameElement::kPi;
constexpr const char* kCirclesSavedGroup = "SavedState";
constexpr const char* kCirclesInitialGroup = "InitialState";
constexpr const char* kCirclesTextureGroup = "Piece Texture";
constexpr const char* kCirclesBusyError =
    "Intersecting circles minigame. Can not rotate element as another rotation is already active";
// The blend modes of the piece's picture and of its two glows.
constexpr int32_t kCirclesPieceBlend = 1;
constexpr int32_t kCirclesGlowBlend = 2;
// Two slots closer than this many of the board's units are one crossing.
constexpr float kCirclesJunctionTolerance = 5.0f;
// Below this piece radius nothing crosses.
constexpr float kCirclesLeastPieceRadius = 0.1f;
// The shuffle turns each ring this many times over, on average.
constexpr size_t kCirclesShufflePasses = 10;
// Sides of the polygons that DrawWireframe draws for a ring and for a slot, then half the width of
// the cross it puts on a crossing.
constexpr int32_t kCirclesWireSegments = 30;
constexpr int32_t kCirclesSlotSegments = 20;
constexpr float kCirclesCross = 5.0f;

// Filled in by the two RegisterMembers and compared by field number in the OnPropertyChange
// methods, so an edit rebuilds pieces just for fields that have a handle here. RefreshRenderState
// also announces a resized list of starting types through its handle.
SFieldHandle s_CirclesCountField;
SFieldHandle s_CirclesRadiusField;
SFieldHandle s_CirclesExcludedField;
SFieldHandle s_CirclesStartingField;
SFieldHandle s_BoardPieceRadiusField;
SFieldHandle s_BoardWidthField;
SFieldHandle s_BoardHeightField;
SFieldHandle s_BoardUprightField;
SFieldHandle s_BoardTextureRotationField;
SFieldHandle s_BoardTexturesField;
SFieldHandle s_BoardCirclesField;

// Brings a slot number into 0 to count - 1. The remainder in C++ takes the sign of the dividend,
// so -1 of 6 slots gives -1 and then -1 + 6 = 5; 8 of 6 gives 2. A count of zero or less gives 0,
// which also avoids a division by zero.
int64_t CirclesWrapped(int64_t value, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t rest = value % count;
    return rest < 0 ? rest + count : rest;
}

// Infinity and NaN give way to the fallback; one such value in a rotation would otherwise spread
// to the sums made with it.
float CirclesFiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

void CirclesShowImage(const std::shared_ptr<IGfxObject2D>& image, bool visible)
{
    if (image)
        image->SetVisible(visible);
}

// An image that is missing or is no 2D picture counts as having no texture, which ShowHighlight
// reads as nothing to show.
std::string CirclesTextureName(const std::shared_ptr<IGfxObject2D>& image)
{
    IGfxImage2D* picture = image ? image->AsImage2D() : nullptr;
    return picture != nullptr ? picture->GetTextureName() : std::string();
}

// The image is added to the ring, so it turns with the ring and has to be removed from that same
// ring in ReleaseGraphics. The result is null when the ring gives none.
std::shared_ptr<IGfxObject2D> CirclesMakeImage(CCirclesMinigameElement& circle, const std::string& texture,
                                             int32_t blend, float width, float height)
{
    std::shared_ptr<IGfxObject2D> image = circle.AddImage2D();
    if (!image)
        return image;
    SetDrawableTexture(*image, texture);
    image->SetBlendMode(blend);
    if (IGfxImage2D* picture = image->AsImage2D())
        picture->SetSize(width, height);
    return image;
}
} // namespace

// ---- The piece ---------------------------------------------------------------------------------------------

void SCirclesPiece::CreateGraphics()
{
    // Makes only the images that are missing, so a repeated call adds nothing. The picture and the
    // highlight show when both the piece's own flag and the ring's visibility allow it; the flags
    // are kept apart so that OnVisibilityChange can restore them when the ring comes back.
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = m_Minigame.lock();
    std::shared_ptr<CCirclesMinigameElement> circle = m_Circle.lock();
    if (!minigame || !circle)
        return;
    const std::string texture = minigame->GetPieceTexture(m_Type);
    const bool shown = circle->IsVisible();
    if (!m_Image)
    {
        // A type with no texture, such as one beyond the texture list, clears the visibility flag,
        // so that a later OnVisibilityChange does not show an empty image.
        m_Image = CirclesMakeImage(*circle, texture, kCirclesPieceBlend, m_Width, m_Height);
        if (texture.empty())
            m_ImageVisible = false;
        CirclesShowImage(m_Image, m_ImageVisible && shown);
    }
    if (!m_HighlightImage)
    {
        const std::string highlight = minigame->GetPieceHighlightTexture(m_Type);
        m_HighlightImage = CirclesMakeImage(*circle, highlight,
                                          static_cast<int32_t>(minigame->GetHighlightBlendMode()), m_Width, m_Height);
        if (highlight.empty() || circle->IsInEditor())
            m_HighlightVisible = false;
        CirclesShowImage(m_HighlightImage, m_HighlightVisible && shown);
    }
    // The two glows share the piece's own texture and start hidden and black; UpdateGlow gives
    // them their colours and StartHighlight shows them.
    for (std::shared_ptr<IGfxObject2D>* glow : {&m_Glow, &m_SecondGlow})
    {
        if (*glow)
            continue;
        *glow = CirclesMakeImage(*circle, texture, kCirclesGlowBlend, m_Width, m_Height);
        if (!*glow)
            continue;
        (*glow)->SetVisible(false);
        (*glow)->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        if (IGfxImage2D* picture = (*glow)->AsImage2D())
            picture->Play(true);
    }
}

// Images are taken off the ring that m_Circle names, so this has to run before m_Circle is changed
// or cleared. If the ring is already gone, the pointers are just dropped.
void SCirclesPiece::ReleaseGraphics()
{
    std::shared_ptr<CCirclesMinigameElement> circle = m_Circle.lock();
    for (std::shared_ptr<IGfxObject2D>* image : {&m_Image, &m_HighlightImage, &m_Glow, &m_SecondGlow})
    {
        if (*image && circle)
            circle->RemoveGfx(*image);
        image->reset();
    }
}

// x and y are the centre of the slot in the ring's frame. With upright pieces the angle passed in
// is the whole drawn rotation (callers give minus the ring's rotation, which cancels the ring's
// turn); otherwise the piece's own rotation and the board's texture rotation are added.
void SCirclesPiece::SetTransform(float x, float y, float angle)
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = m_Minigame.lock();
    const bool upright = minigame && minigame->GetUprightPieces();
    const float drawn = upright ? angle : m_Rotation + angle + (minigame ? minigame->GetTextureRotation() : 0.0f);
    // The order matters: the picture is shifted so that its middle is at the origin, then turned,
    // then moved to the slot. A 40 by 40 picture is shifted by -20, -20; without that it would
    // swing round its corner.
    matrix4 place = MatrixSetTranslation(vec3{-m_Width / 2.0f, -m_Height / 2.0f, 0.0f});
    MatrixMultiplyInPlace(place, MatrixRotationZ(drawn));
    MatrixMultiplyInPlace(place, MatrixSetTranslation(vec3{x, y, 0.0f}));
    for (const std::shared_ptr<IGfxObject2D>* image : {&m_Image, &m_HighlightImage, &m_Glow, &m_SecondGlow})
    {
        if (*image)
            (*image)->SetTransform(place);
    }
    // Kept for MoveToElement, which needs the angle the piece was last drawn at.
    m_Angle = angle;
}

void SCirclesPiece::MoveToElement(const std::shared_ptr<CCirclesMinigameElement>& circle, float x, float y,
                                  float angle)
{
    std::shared_ptr<CCirclesMinigameElement> old = m_Circle.lock();
    // The piece is drawn at its ring's rotation plus its own plus its slot's angle; what the new ring and
    // slot add, the own rotation gives back, so the piece looks the same on screen after the move.
    float change = m_Angle - angle - circle->GetRotation();
    if (old)
        change += old->GetRotation();
    // In degrees: a piece with own rotation 0 at slot angle 30 on a ring turned by 90 is seen at
    // 120. Moved to slot angle 60 on a ring turned by 45, the change is 30 - 60 - 45 + 90 = 15,
    // and 15 + 60 + 45 is 120 again. The remainder keeps the value from growing over many moves.
    m_Rotation = std::fmod(m_Rotation + change, kCirclesTwoPi);
    // The images belong to the old ring, so they are removed while m_Circle still names it and
    // made again once it names the new one.
    ReleaseGraphics();
    m_Circle = circle;
    CreateGraphics();
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = m_Minigame.lock();
    // An upright piece ignores its slot's angle and is drawn against the new ring's rotation.
    if (minigame && minigame->GetUprightPieces())
        angle = -circle->GetRotation();
    SetTransform(x, y, angle);
}

// Does nothing in the editor or for a piece without a highlight texture. The wish is stored in
// m_HighlightVisible even while the ring is hidden, so that the highlight appears when the ring
// does.
void SCirclesPiece::ShowHighlight()
{
    std::shared_ptr<CCirclesMinigameElement> circle = m_Circle.lock();
    if (!circle || !m_HighlightImage || CirclesTextureName(m_HighlightImage).empty() || circle->IsInEditor())
        return;
    m_HighlightVisible = true;
    m_HighlightImage->SetVisible(circle->IsVisible());
}

void SCirclesPiece::HideHighlight()
{
    m_HighlightVisible = false;
    CirclesShowImage(m_HighlightImage, false);
}

// Solve changes m_Type on existing pieces; LayOutPieces calls this so that the picture follows the
// new type.
void SCirclesPiece::RefreshTexture()
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = m_Minigame.lock();
    if (!minigame || !m_Image)
        return;
    SetDrawableTexture(*m_Image, minigame->GetPieceTexture(m_Type));
}

// For a phase from 0 to 1 the sine rises from 0 to 1 and falls back, so the alpha goes from 0.4 *
// 0.9 = 0.36 up to 0.9 at phase 0.5 and down to 0.36 again. The wrap from 1 to 0 therefore shows
// no jump.
float SCirclesPiece::GlowAlpha(float phase)
{
    return (std::sin(phase * kCirclesPi) * 0.6f + 0.4f) * 0.9f;
}

void SCirclesPiece::UpdateGlow(float frameTime)
{
    // The phase moves on by the frame time and keeps its fraction, so a pulse lasts one unit of
    // frame time: 0.9 plus 0.3 gives 1.2 and then 0.2. A frame time that is not finite leaves the
    // phase where it was, and a spoilt phase starts again at 0.
    float phase = m_GlowPhase + CirclesFiniteOr(frameTime, 0.0f);
    phase -= std::floor(phase);
    m_GlowPhase = std::isfinite(phase) ? phase : 0.0f;
    const float alpha = GlowAlpha(m_GlowPhase);
    if (m_Glow)
        m_Glow->SetColor(color{1.0f, 1.0f, 1.0f, alpha});
    if (m_SecondGlow)
        m_SecondGlow->SetColor(color{0.75f, 0.66f, 0.008f, alpha});
}

// ---- The ring ----------------------------------------------------------------------------------------------

bool CCirclesMinigameElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCirclesMinigameElement;
    s_CirclesCountField.Set(type->AddField(CreateField("", "Number of pieces", &C::m_PieceCount)));
    s_CirclesRadiusField.Set(type->AddField(CreateField("", "Circle Radius", &C::m_Radius)) |
                             FieldDescription("Size of circle. Can be overriden by object so that it can fit all "
                                              "pieces"));
    s_CirclesExcludedField.Set(type->AddField(CreateVectorField("", "Excluded Pieces", &C::m_ExcludedSlots)) |
                               FieldDescription("Numbers of piece Pieces which do not have to be of correct type "
                                                "(as they are considered part of onother circle)"));
    type->AddField(CreateField("", "PieceType", &C::m_OwnType)) |
        FieldDescription("Type of piece used by this element. All, not excluded, pieces on this element must be "
                         "of this type in order to finish game");
    s_CirclesStartingField.Set(type->AddField(CreateVectorField("", "Starting Types", &C::m_StartingTypes)) |
                               FieldDescription("Ignored if 'Randomize On Start' is set to true in minigame. Piece "
                                                "types set here must be consistent with types avalilable in "
                                                "minigame."));
    // This field and the next have no member behind them. Their names are what FireMouseEnter and
    // FireMouseLeave pass to FireActions, so the texts must stay the same in both places.
    type->AddField(SetFieldFlags(CreateField("Events", "OnMouseEnter"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnMouseLeave"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    // The saved group follows the ring during play, while the initial group is what ResetToInitial
    // returns to. The starting types registered above complete the initial state, which is why
    // that group has no types of its own.
    type->AddField(SetFieldFlags(CreateField(kCirclesSavedGroup, "Num Steps", &C::m_CommittedSteps), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateVectorField(kCirclesSavedGroup, "Type", &C::m_SlotTypes), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateVectorField(kCirclesSavedGroup, "Rotation", &C::m_SlotRotations), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField(kCirclesInitialGroup, "NumSteps", &C::m_InitialSteps), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateVectorField(kCirclesInitialGroup, "Rotation", &C::m_InitialRotations), kFieldReadOnly));
    return true;
}

CCirclesMinigameElement::CCirclesMinigameElement()
{
    // The band round the ring reaches past the widget's box: every point is asked about.
    m_OwnPointTest = true;
}

// At least one piece is assumed, so that an empty ring yields a full turn instead of dividing by
// zero. Six pieces give a sixth of a turn, 60 degrees.
float CCirclesMinigameElement::GetStep() const
{
    return kCirclesTwoPi / static_cast<float>(std::max<uint32_t>(m_PieceCount, 1));
}

float CCirclesMinigameElement::GetSlotAngle(int64_t slot) const
{
    if (m_PieceCount == 0)
        return 0.0f;
    return static_cast<float>(CirclesWrapped(slot, m_PieceCount)) * GetStep();
}

// Angle 0 lies one radius below the pivot's y value, and growing angles move toward greater x:
// with radius 100 and 4 slots, slot 0 is at (0, -100) and slot 1 at (100, 0) from the pivot. The
// position is in the ring's own frame, so it does not change as the ring turns.
vec2 CCirclesMinigameElement::GetSlotPosition(int64_t slot) const
{
    if (m_PieceCount == 0)
        return vec2{0.0f, 0.0f};
    const float angle = GetSlotAngle(slot);
    const vec2& pivot = GetPivot();
    return vec2{pivot.x + m_Radius * std::sin(angle), pivot.y - m_Radius * std::cos(angle)};
}

// The result follows the ring's present rotation, which is why pieces are exchanged at crossings
// when the ring stands on a step.
vec2 CCirclesMinigameElement::GetSlotPositionAbsolute(int64_t slot)
{
    return LocalToWorld(GetSlotPosition(slot), true);
}

// Converts a slot, which turns with the ring, into the fixed position it now stands at. With 8
// pieces and 3 committed steps, slot 6 stands at position 9, wrapped to 1. The sum is made in 64
// bits so that a large step count cannot overflow it.
int64_t CCirclesMinigameElement::ShiftedSlot(int64_t slot) const
{
    return CirclesWrapped(slot + static_cast<int64_t>(m_CommittedSteps), std::max<uint32_t>(m_PieceCount, 1));
}

// Excluded numbers name fixed positions round the ring, not pieces: as the ring turns, different
// slots come to stand there. The answer therefore depends on m_CommittedSteps, which must be up to
// date before this is asked.
bool CCirclesMinigameElement::IsExcludedSlot(int64_t slot) const
{
    const int64_t shifted = ShiftedSlot(slot);
    return std::find(m_ExcludedSlots.begin(), m_ExcludedSlots.end(), shifted) != m_ExcludedSlots.end();
}

// Without a board the band is 0, and as both bounds are strict no point is then on the ring.
bool CCirclesMinigameElement::IsOnRing(float x, float y)
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    return IsOnRing(x, y, minigame ? minigame->GetPieceRadius() : 0.0f);
}

// Measured in the ring's own frame. A radius of 100 with a band of 20 takes distances between 80
// and 120, both ends left out, so the middle of such a ring does not count.
bool CCirclesMinigameElement::IsOnRing(float x, float y, float band)
{
    const vec2 local = WorldToLocal(vec2{x, y}, false);
    const float distance = std::sqrt(local.x * local.x + local.y * local.y);
    return m_Radius - band < distance && distance < m_Radius + band;
}

// Run before pieces are built from the fields. The cap on the count bounds the lists made from it
// and the pairwise search in FindSharedSlots.
void CCirclesMinigameElement::SanitizeFields()
{
    if (m_PieceCount > kMostPieces)
    {
        TV_LOG_ERROR(1, "Intersecting circles minigame. %s has %u pieces, more than %u", GetName().c_str(),
                     m_PieceCount, kMostPieces);
        m_PieceCount = kMostPieces;
    }
    if (!std::isfinite(m_Radius))
        m_Radius = 0.0f;
    for (std::vector<float>* rotations : {&m_SlotRotations, &m_InitialRotations})
    {
        for (float& rotation : *rotations)
            rotation = CirclesFiniteOr(rotation, 0.0f);
    }
    if (!std::isfinite(GetRotation()))
        SetRotation(0.0f);
}

// The graphics go first, since ReleaseGraphics needs m_Circle to find the ring. Pieces already
// handed to another ring are no longer in m_Pieces and are not touched.
void CCirclesMinigameElement::ReleasePieces()
{
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (!piece)
            continue;
        piece->ReleaseGraphics();
        piece->m_Minigame.reset();
        piece->m_Circle.reset();
    }
    m_Pieces.clear();
}

// Makes the pieces from the slot lists. Forced, it forgets those lists and goes back to the
// starting types and initial rotations; unforced, it keeps lists that are present, as after
// loading a saved game, and does nothing if the pieces are already built. Without a board it
// returns, leaving a forced ring marked as unbuilt.
void CCirclesMinigameElement::BuildPieces(bool force)
{
    if (force)
    {
        m_PiecesBuilt = false;
        m_SlotTypes.clear();
        m_SlotRotations.clear();
    }
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (m_PiecesBuilt || !minigame)
        return;
    SanitizeFields();
    if (m_SlotTypes.empty())
    {
        // A board that is going to shuffle starts with rings filled with their own type, so the
        // shuffle mixes them by turns alone. Otherwise a short starting list is filled up with the
        // own type: {2, 0} for 4 pieces and own type 1 becomes 2, 0, 1, 1.
        if (!minigame->GetRandomizeOnStart())
            m_SlotTypes = m_StartingTypes;
        m_SlotTypes.resize(m_PieceCount, m_OwnType);
    }
    if (m_SlotRotations.empty())
    {
        m_SlotRotations = m_InitialRotations;
        m_SlotRotations.resize(m_PieceCount, 0.0f);
    }
    // A saved list of another length (the count edited since) is read as far as it goes.
    m_SlotTypes.resize(m_PieceCount, -1);
    m_SlotRotations.resize(m_PieceCount, 0.0f);
    ReleasePieces();
    const vec2 size = minigame->GetPieceSize();
    const std::shared_ptr<CCirclesMinigameElement> self = GetSelfAs<CCirclesMinigameElement>();
    for (uint32_t i = 0; i < m_PieceCount; ++i)
    {
        // A slot emptied by a hand-over stays empty; so does an excluded one, whose piece is the other ring's.
        if (IsExcludedSlot(i) || m_SlotTypes[i] < 0)
        {
            // Saved as empty: a starting type given for an excluded slot would otherwise build a piece there
            // once the ring has turned it away from the crossing (at a reset, or in a saved game).
            m_SlotTypes[i] = -1;
            m_SlotRotations[i] = 0.0f;
            m_Pieces.push_back(nullptr);
            continue;
        }
        auto piece = std::make_shared<SCirclesPiece>();
        piece->m_Minigame = minigame;
        piece->m_Circle = self;
        piece->m_Width = size.x;
        piece->m_Height = size.y;
        piece->m_Type = m_SlotTypes[i];
        piece->m_Rotation = m_SlotRotations[i];
        piece->CreateGraphics();
        m_Pieces.push_back(piece);
    }
    m_PiecesBuilt = true;
}

// For upright pieces this has to be called again when the ring's rotation changes, since minus
// that rotation goes into their transform. Other pieces turn along with the ring and keep theirs.
void CCirclesMinigameElement::LayOutPieces()
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    const bool upright = minigame && minigame->GetUprightPieces();
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        const std::shared_ptr<SCirclesPiece>& piece = m_Pieces[i];
        if (!piece)
            continue;
        const vec2 at = GetSlotPosition(static_cast<int64_t>(i));
        piece->SetTransform(at.x, at.y, upright ? -GetRotation() : GetSlotAngle(static_cast<int64_t>(i)));
        piece->RefreshTexture();
    }
}

// Accepts any number, wrapped round the ring. Null means an empty slot, or pieces that are not
// built yet.
std::shared_ptr<SCirclesPiece> CCirclesMinigameElement::GetPieceAt(int64_t slot) const
{
    const int64_t index = CirclesWrapped(slot, std::max<uint32_t>(m_PieceCount, 1));
    return static_cast<size_t>(index) < m_Pieces.size() ? m_Pieces[static_cast<size_t>(index)] : nullptr;
}

// Returns false when there is no piece, the ring has no slots or the slot is taken, so callers
// must leave the piece where it was until this returns true. The old ring's lists are not changed
// here; RemovePiece does that.
bool CCirclesMinigameElement::AttachPiece(const std::shared_ptr<SCirclesPiece>& piece, int64_t slot)
{
    if (!piece || m_PieceCount == 0)
        return false;
    const size_t index = static_cast<size_t>(CirclesWrapped(slot, m_PieceCount));
    // The list can be shorter when BuildPieces has not run yet.
    if (m_Pieces.size() < m_PieceCount)
        m_Pieces.resize(m_PieceCount);
    if (m_Pieces[index])
    {
        TV_LOG_ERROR(1, "Can not attach piece to %s. Position %d already occupied", GetName().c_str(),
                     static_cast<int32_t>(index));
        return false;
    }
    m_Pieces[index] = piece;
    const vec2 at = GetSlotPosition(static_cast<int64_t>(index));
    piece->MoveToElement(GetSelfAs<CCirclesMinigameElement>(), at.x, at.y, GetSlotAngle(static_cast<int64_t>(index)));
    m_SlotTypes.resize(m_PieceCount, -1);
    m_SlotRotations.resize(m_PieceCount, 0.0f);
    // Read after the move, because MoveToElement changes the piece's own rotation and the saved
    // list has to hold the one that is right on this ring.
    m_SlotTypes[index] = piece->m_Type;
    m_SlotRotations[index] = piece->m_Rotation;
    return true;
}

// Empties the slot but leaves the piece's images and its ring pointer alone: in a hand-over
// AttachPiece has already moved them to the other ring. The slot stays in the list as null, so the
// numbers of the others do not shift.
void CCirclesMinigameElement::RemovePiece(const std::shared_ptr<SCirclesPiece>& piece)
{
    if (!piece)
        return;
    auto found = std::find(m_Pieces.begin(), m_Pieces.end(), piece);
    if (found == m_Pieces.end())
        return;
    const size_t index = static_cast<size_t>(found - m_Pieces.begin());
    found->reset();
    if (index < m_SlotTypes.size())
        m_SlotTypes[index] = -1;
    if (index < m_SlotRotations.size())
        m_SlotRotations[index] = 0.0f;
}

// Lets the ring carry the pieces of its crossings round with it. This must run while the ring
// still rests on its old step, since crossings are found from the present positions.
void CCirclesMinigameElement::TakePiecesAtJunctions()
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    for (const SCirclesJunction& junction : minigame->FindJunctions(GetSelfAs<CCirclesMinigameElement>()))
    {
        std::shared_ptr<SCirclesPiece> piece = junction.m_Other->GetPieceAt(junction.m_OtherSlot);
        // A slot that this ring already fills is left alone; its piece is this ring's own.
        if (GetPieceAt(junction.m_OwnSlot) || !piece)
            continue;
        // Taken off the other ring only once this one holds it: a refused attach leaves it where it was.
        if (AttachPiece(piece, junction.m_OwnSlot))
            junction.m_Other->RemovePiece(piece);
    }
}

// The counterpart of TakePiecesAtJunctions, run once the ring stands at its new step. It needs
// both the rotation and m_CommittedSteps up to date: the first decides which slots meet, the
// second which of this ring's slots are excluded and so belong to the neighbour.
void CCirclesMinigameElement::GivePiecesAtJunctions()
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    for (const SCirclesJunction& junction : minigame->FindJunctions(GetSelfAs<CCirclesMinigameElement>()))
    {
        std::shared_ptr<SCirclesPiece> piece = GetPieceAt(junction.m_OwnSlot);
        // At a crossing that is not excluded here, the piece stays with this ring. With 6 slots,
        // position 0 excluded and one step made, it is slot 5 that gives its piece away, as 5 + 1
        // wraps to 0.
        if (!IsExcludedSlot(junction.m_OwnSlot) || !piece)
            continue;
        // A piece the other ring refuses (its slot is taken) stays in this one's slot, so none is lost.
        if (!junction.m_Other->AttachPiece(piece, junction.m_OtherSlot))
            continue;
        RemovePiece(piece);
        // The piece may match the other ring's type though it did not match this one's, so the
        // highlights over there are set anew.
        junction.m_Other->HighlightMatchingPieces();
    }
}

void CCirclesMinigameElement::HighlightMatchingPieces()
{
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (!piece)
            continue;
        if (piece->m_Type == m_OwnType)
            piece->ShowHighlight();
        else
            piece->HideHighlight();
    }
}

void CCirclesMinigameElement::HidePieceHighlights()
{
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (piece)
            piece->HideHighlight();
    }
}

// Takes the slot lists, not the pieces, as the state to return to. AttachPiece and RemovePiece
// keep those lists current, so this can be called straight after a shuffle.
void CCirclesMinigameElement::KeepAsInitialState()
{
    m_StartingTypes = m_SlotTypes;
    m_InitialRotations = m_SlotRotations;
    m_InitialSteps = m_CommittedSteps;
}

// Restores the ring from its own lists alone, so the rings of a board can be reset in any order: a
// crossing's piece is recorded with the ring that held it.
void CCirclesMinigameElement::ResetToInitial()
{
    m_SlotTypes = m_StartingTypes;
    m_SlotRotations = m_InitialRotations;
    // The step count has to be back before BuildPieces runs, which asks IsExcludedSlot and leaves
    // those slots empty.
    m_CommittedSteps = m_InitialSteps;
    // A turn in progress is dropped, not finished; otherwise Update would go on turning the ring
    // away from its restored rotation.
    m_Rotator.reset();
    SetRotation(m_BaseRotation + GetStep() * static_cast<float>(m_CommittedSteps));
    m_Dragging = false;
    // Built again from the lists just restored (a forced build would empty them first).
    m_PiecesBuilt = false;
    BuildPieces(false);
    LayOutPieces();
}

bool CCirclesMinigameElement::IsSolved() const
{
    // Excluded positions are skipped because their piece counts for the crossing ring. An empty
    // slot elsewhere means not solved, which is the case while a neighbour has borrowed the piece
    // for its turn. A ring with no pieces counts as solved.
    for (uint32_t i = 0; i < m_PieceCount; ++i)
    {
        if (IsExcludedSlot(i))
            continue;
        const std::shared_ptr<SCirclesPiece> piece = i < m_Pieces.size() ? m_Pieces[i] : nullptr;
        if (!piece || piece->m_Type != m_OwnType)
            return false;
    }
    return true;
}

// Gives the pieces this ring holds its own type instead of turning them into place. A crossing's
// piece thus takes the type of the ring that holds it.
void CCirclesMinigameElement::Solve()
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        if (!m_Pieces[i])
            continue;
        m_Pieces[i]->m_Type = m_OwnType;
        // The saved slot follows, so that a finished puzzle loads as it was left: solved.
        if (i < m_SlotTypes.size())
            m_SlotTypes[i] = m_OwnType;
    }
    LayOutPieces();
}

// ---- Turning -------------------------------------------------------------------------------------------------

void CCirclesMinigameElement::RotateElement(int32_t steps, bool immediate)
{
    // Refused unless all rings are idle, because a ring in motion has borrowed pieces from its
    // neighbours and its slots are away from the crossings, so a second turn would find neither
    // where it expects them.
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->AreAllElementsIdle())
    {
        TV_LOG_ERROR(1, "%s", kCirclesBusyError);
        return;
    }
    const float angle = static_cast<float>(steps) * GetStep();
    TakePiecesAtJunctions();
    HidePieceHighlights();
    // Set before the turn is drawn, since GivePiecesAtJunctions and EndTurn read the new count.
    // The 64-bit sum is clamped instead of overflowing.
    m_CommittedSteps = ClampToInt32(static_cast<int64_t>(m_CommittedSteps) + steps);
    const float speed = minigame->GetRotationSpeed();
    // A speed that is no positive number would never bring the turn to its end (or run it backwards): such
    // a turn is made at once, and still ends in Update like any other.
    const bool atOnce = !(speed > 0.0f) || !std::isfinite(speed);
    if (immediate)
    {
        // The path the shuffle takes: no rotator, no sound and no CheckSolved, so a shuffle that
        // happens to pass through a solved state does not finish the game.
        SetRotation(GetRotation() + angle);
        GivePiecesAtJunctions();
        LayOutPieces();
        HighlightMatchingPieces();
        return;
    }
    // The duration is angle over speed: one step of six pieces is about 1.05 radians, which at a
    // speed of 2 takes about 0.52. From here Update moves the ring, and the pieces are handed over
    // in EndTurn.
    m_Rotator = std::make_shared<CRotator>(GetSelfAs<CHierarchyObject2D>(), angle, atOnce ? 0.0f : angle / speed);
    if (atOnce)
        m_Rotator->Complete();
}

// Ends a drag: a last step is added when the ring is half a step or more beyond its whole ones,
// and the ring then turns to it. Even with nothing left to turn a rotator is made, because EndTurn
// must still hand back the pieces that DragStart took.
void CCirclesMinigameElement::SnapToStep(bool immediate)
{
    if (m_Dragging)
        return;
    const float step = GetStep();
    const float diff = GetRotation() - m_BaseRotation;
    // The remainder is taken of the absolute value and then given its sign back, so both
    // directions are treated alike. In degrees, with a step of 60, one committed step and a ring
    // 100 past its base: the rest is 40 and the fraction 0.67, so m_CommittedSteps becomes 2, the
    // target lies 120 past the base and delta is 20.
    float rest = std::fmod(std::fabs(diff), step);
    if (diff < 0.0f)
        rest = -rest;
    const float fraction = rest / step;
    if (std::fabs(fraction) >= 0.5f)
        m_CommittedSteps = ClampToInt32(static_cast<int64_t>(m_CommittedSteps) + (fraction > 0.0f ? 1 : -1));
    const float target = step * static_cast<float>(m_CommittedSteps) + m_BaseRotation;
    const float delta = target - GetRotation();
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    const float speed = minigame ? minigame->GetRotationSpeed() : 0.0f;
    const bool atOnce = immediate || !(speed > 0.0f) || !std::isfinite(speed);
    // Delta is negative when the ring has to go back, so its absolute value gives the time.
    m_Rotator = std::make_shared<CRotator>(GetSelfAs<CHierarchyObject2D>(), delta,
                                           atOnce ? 0.0f : std::fabs(delta) / speed);
    if (!atOnce)
        return;
    m_Rotator->Complete();
    // The rotator put the absolute rotation; the step's own angle is set exactly, without the sum's rounding.
    SetRotation(target);
    // An Update with no time passed finds the finished rotator and runs EndTurn, so in play a
    // cancelled drag has its pieces handed over before this returns.
    if (immediate)
        Update(0.0f);
}

// Both an animated click and a drag finish here. The order counts: the exact rotation decides
// which slots meet, so it comes before the hand-over, and CheckSolved comes last because a
// neighbour's slot may stay empty until its piece is back.
void CCirclesMinigameElement::EndTurn()
{
    m_Rotator.reset();
    EndHighlighter(true);
    // The turn lands exactly on its step, whatever the rotator's sums rounded to.
    SetRotation(m_BaseRotation + GetStep() * static_cast<float>(m_CommittedSteps));
    GivePiecesAtJunctions();
    LayOutPieces();
    HighlightMatchingPieces();
    if (std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame())
        minigame->CheckSolved();
}

void CCirclesMinigameElement::Update(float frameTime)
{
    if (IsInEditor())
        return;
    CMinigameObject::Update(frameTime);
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (m_Rotator)
    {
        // Advanced before IsFinished is asked further down, so a turn that reaches its end in this
        // frame is also settled in it.
        m_Rotator->Advance(frameTime);
        if (minigame)
            minigame->PlayMoveSound();
        LayOutPieces();
    }
    if (m_ClickHighlightTime > 0.0f)
    {
        m_ClickHighlightTime -= frameTime;
        // Written as "not greater" so that a NaN time also ends the highlight.
        if (!(m_ClickHighlightTime > 0.0f))
        {
            m_ClickHighlightTime = 0.0f;
            EndHighlighter(true);
        }
    }
    if (m_Rotator && m_Rotator->IsFinished())
        EndTurn();
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (piece)
            piece->UpdateGlow(frameTime);
    }
}

bool CCirclesMinigameElement::IsAnimating(float& remaining)
{
    if (m_Rotator || m_ClickHighlightTime > 0.0f)
    {
        remaining = 0.0f;
        return true;
    }
    return CMinigameObject::IsAnimating(remaining);
}

void CCirclesMinigameElement::FastForward()
{
    CMinigameObject::FastForward();
    if (m_Rotator)
        m_Rotator->Complete();
    if (m_ClickHighlightTime > 0.0f)
    {
        EndHighlighter(true);
        m_ClickHighlightTime = 0.0f;
    }
    // With the rotator completed, this runs EndTurn at once instead of in the next frame.
    Update(0.0f);
}

void CCirclesMinigameElement::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    // Only a puzzle in play turns: one solved before its launch would never finish.
    if (!minigame || !minigame->IsRunning() || !minigame->AreAllElementsIdle())
        return;
    RotateElement(1, false);
    if (minigame->GetClickHighlightTime() > 0.0f)
    {
        m_ClickHighlightTime = minigame->GetClickHighlightTime();
        // Started after RotateElement, which may have brought in pieces from neighbours: their
        // images are newly made with hidden glows and have to be lit with the rest.
        StartHighlight(false);
    }
}

// In play the board decides which ring owns a point, so that where two bands overlap one ring
// answers and the other does not.
bool CCirclesMinigameElement::IsPointInside(float x, float y)
{
    if (IsInEditor())
        return CMinigameObject::IsPointInside(x, y);
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    // A puzzle not in play takes no pointer: what lies behind its rings stays within reach.
    return minigame && minigame->IsRunning() && minigame->FindElementAt(x, y) == this;
}

vec2 CCirclesMinigameElement::ToParent(const vec2& point) const
{
    return WorldToParent(point, false);
}

void CCirclesMinigameElement::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = -1;
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    // Checked before any piece is taken. Once past this, m_Dragging tells the later handlers that
    // there are pieces to put back.
    if (!m_PiecesBuilt || !minigame || !minigame->IsRunning() || !minigame->AreAllElementsIdle())
        return;
    TakePiecesAtJunctions();
    HidePieceHighlights();
    // Measured in the parent's frame, which does not turn with the ring.
    m_LastDragPoint = ToParent(gesture.position);
    m_Dragging = true;
    StartHighlight(false);
}

void CCirclesMinigameElement::DragUpdate(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    // Updates of a drag that DragStart turned down are dropped here, as m_Dragging is false.
    if (!m_PiecesBuilt || !m_Dragging || !minigame || minigame->IsFinished())
        return;
    const vec2 point = ToParent(gesture.position);
    const vec2 centre = GetPosition();
    // The arguments are x before y, so the angle is measured from the positive y axis and falls as
    // the ring's rotation grows; hence the minus in SetRotation below. A pointer going from (0,
    // -1) to (1, 0) about the centre goes from pi to pi / 2, so turn is -pi / 2 and the ring turns
    // by +pi / 2.
    const float before = std::atan2(m_LastDragPoint.x - centre.x, m_LastDragPoint.y - centre.y);
    const float now = std::atan2(point.x - centre.x, point.y - centre.y);
    float turn = now - before;
    // Crossing the seam of atan2 makes a small move look like almost a full turn. From 170 to -170
    // degrees gives -340, and adding 360 gives the true 20.
    if (std::fabs(turn) > kCirclesPi)
        turn += turn < 0.0f ? kCirclesTwoPi : -kCirclesTwoPi;
    // Left before m_LastDragPoint is stored, so the next good point is measured from the last good
    // one.
    if (!std::isfinite(turn))
        return;
    m_LastDragPoint = point;
    const float step = GetStep();
    const int32_t stepsBefore = SaturatedInt32((GetRotation() - m_BaseRotation) / step);
    SetRotation(GetRotation() - turn);
    const int32_t stepsAfter = SaturatedInt32((GetRotation() - m_BaseRotation) / step);
    if (minigame->GetUprightPieces())
        LayOutPieces();
    if (stepsAfter != stepsBefore)
        m_CommittedSteps = stepsAfter;
}

void CCirclesMinigameElement::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!m_PiecesBuilt || !m_Dragging || !minigame || minigame->IsFinished())
        return;
    // Cleared first, because SnapToStep returns at once while a drag is on.
    m_Dragging = false;
    SnapToStep(false);
}

void CCirclesMinigameElement::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!m_PiecesBuilt || !m_Dragging || !minigame || minigame->IsFinished())
        return;
    m_Dragging = false;
    // Unlike after DragEnd, the ring jumps to its step and the turn is over within this call.
    SnapToStep(true);
}

void CCirclesMinigameElement::StartHighlight(bool animateWidget)
{
    CMinigameObject::StartHighlight(animateWidget);
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (!piece)
            continue;
        CirclesShowImage(piece->m_Glow, true);
        CirclesShowImage(piece->m_SecondGlow, true);
    }
}

// Reaches just the pieces the ring holds now. One handed over while glowing is not left lit, since
// its images are made anew on the other ring with hidden glows.
void CCirclesMinigameElement::HighlighterEnded()
{
    CMinigameObject::HighlighterEnded();
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (!piece)
            continue;
        CirclesShowImage(piece->m_Glow, false);
        CirclesShowImage(piece->m_SecondGlow, false);
    }
}

void CCirclesMinigameElement::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CMinigameObject::FireMouseEnter(from, position);
    FireActions("OnMouseEnter");
}

void CCirclesMinigameElement::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CMinigameObject::FireMouseLeave(to, position);
    FireActions("OnMouseLeave");
}

void CCirclesMinigameElement::OnVisibilityChange()
{
    CMinigameObject::OnVisibilityChange();
    const bool shown = IsVisible();
    for (const std::shared_ptr<SCirclesPiece>& piece : m_Pieces)
    {
        if (!piece)
            continue;
        // The stored flags bring picture and highlight back as they were. Glows have no such flag
        // and are put out on either change, so a ring shown again in the middle of a highlight
        // stays unlit until the next StartHighlight.
        CirclesShowImage(piece->m_Image, piece->m_ImageVisible && shown);
        CirclesShowImage(piece->m_HighlightImage, piece->m_HighlightVisible && shown);
        CirclesShowImage(piece->m_Glow, false);
        CirclesShowImage(piece->m_SecondGlow, false);
    }
}

void CCirclesMinigameElement::OnLoad()
{
    CMinigameObject::OnLoad();
    SanitizeFields();
    // The loaded rotation includes the steps already made, so they are taken off to find the
    // ring's angle at step 0. In degrees, 3 steps of 45 and a rotation of 145 give a base of 10.
    // EndTurn, SnapToStep and ResetToInitial rebuild the rotation from this base plus the
    // committed steps.
    m_BaseRotation = GetRotation() - static_cast<float>(m_CommittedSteps) * GetStep();
}

void CCirclesMinigameElement::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (!IsInEditor())
        return;
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_CirclesCountField.IsNumber(number) || s_CirclesRadiusField.IsNumber(number) ||
        s_CirclesExcludedField.IsNumber(number) || s_CirclesStartingField.IsNumber(number))
    {
        // Slots built for the old count, radius or exclusions no longer fit, so the lists are
        // dropped and made again from the starting types.
        SanitizeFields();
        BuildPieces(true);
    }
}

void CCirclesMinigameElement::Destroy()
{
    CMinigameObject::Destroy();
    ReleasePieces();
    m_Rotator.reset();
    m_Minigame.reset();
}

void CCirclesMinigameElement::RefreshRenderState()
{
    CMinigameObject::RefreshRenderState();
    if (!IsInEditor())
        return;
    if (!m_PiecesBuilt)
        BuildPieces(false);
    // Keeps one starting type per slot after the count was edited; new entries get the ring's own
    // type, and the change is announced through the field's handle.
    if (m_StartingTypes.size() != m_PieceCount)
    {
        m_StartingTypes.resize(m_PieceCount, m_OwnType);
        NotifyFieldChanged(s_CirclesStartingField);
    }
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (minigame && minigame->GetShowTextures())
    {
        if (m_Pieces.empty())
            BuildPieces(true);
        const bool upright = minigame->GetUprightPieces();
        for (size_t i = 0; i < m_Pieces.size(); ++i)
        {
            if (!m_Pieces[i])
                continue;
            const vec2 at = GetSlotPosition(static_cast<int64_t>(i));
            m_Pieces[i]->SetTransform(at.x, at.y, upright ? -GetRotation() : GetSlotAngle(static_cast<int64_t>(i)));
        }
        return;
    }
    // The wireframe replaces the pictures. Marking the ring as unbuilt lets a switch back to
    // textures build them again.
    ReleasePieces();
    m_PiecesBuilt = false;
    DrawWireframe();
}

void CCirclesMinigameElement::DrawWireframe()
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    // A radius that is zero, negative or NaN draws nothing.
    if (!renderer || !(m_Radius > 0.0f))
        return;
    std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    const float band = minigame ? minigame->GetPieceRadius() : 0.0f;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Draws a closed polygon: the last side ends at the full turn, where the first began. Points
    // are given in the ring's frame, so the drawing turns with the ring.
    const auto circle = [&](const vec2& centre, float radius, int32_t segments, const color& tint)
    {
        for (int32_t s = 0; s < segments; ++s)
        {
            const float a = kCirclesTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const float b = kCirclesTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            renderer->AddDebugLine(LocalToWorld(centre + vec2{radius * std::sin(a), -radius * std::cos(a)}, true),
                                   LocalToWorld(centre + vec2{radius * std::sin(b), -radius * std::cos(b)}, true),
                                   tint);
        }
    };
    circle(GetPivot(), m_Radius, kCirclesWireSegments, green);
    std::vector<SCirclesJunction> junctions;
    if (minigame)
        junctions = minigame->FindJunctions(GetSelfAs<CCirclesMinigameElement>());
    for (uint32_t i = 0; i < m_PieceCount; ++i)
    {
        const vec2 at = GetSlotPosition(i);
        circle(at, band, kCirclesSlotSegments, blue);
        renderer->DrawDebugText(LocalToWorld(at, true), IntToString(static_cast<int32_t>(i)), red, 1.0f);
        // A slot that meets one of another ring gets a red cross, which shows a designer whether
        // the rings are placed so that they can exchange pieces there.
        const bool crossing = std::any_of(junctions.begin(), junctions.end(),
                                          [i](const SCirclesJunction& j) { return j.m_OwnSlot == i; });
        if (!crossing)
            continue;
        renderer->AddDebugLine(LocalToWorld(at + vec2{-kCirclesCross, -kCirclesCross}, true),
                               LocalToWorld(at + vec2{kCirclesCross, kCirclesCross}, true), red);
        renderer->AddDebugLine(LocalToWorld(at + vec2{-kCirclesCross, kCirclesCross}, true),
                               LocalToWorld(at + vec2{kCirclesCross, -kCirclesCross}, true), red);
    }
}

// ---- The board -----------------------------------------------------------------------------------------------

bool CIntersectingCirclesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CIntersectingCirclesMinigame;
    s_BoardPieceRadiusField.Set(type->AddField(CreateField("", "Piece Radius", &C::m_PieceRadius)) |
                                FieldDescription("Size of piece"));
    s_BoardWidthField.Set(type->AddField(CreateField(kCirclesTextureGroup, "Width", &C::m_TextureWidth)) |
                          FieldDescription("Size of piece texture used when creating pieces. Piece radius is "
                                           "still used for all calculations"));
    s_BoardHeightField.Set(type->AddField(CreateField(kCirclesTextureGroup, "Height", &C::m_TextureHeight)) |
                           FieldDescription("Size of piece texture used when creating pieces. Piece radius is "
                                            "still used for all calculations"));
    type->AddField(CreateField("", "Randomize On Start", &C::m_Randomize));
    s_BoardUprightField.Set(type->AddField(CreateField("", "Do not rotate pieces", &C::m_UprightPieces)) |
                            FieldDescription("If set to true circle pieces will not change texture rotation while "
                                             "cirle is rotating (i.e. they will always have absolute rotation "
                                             "equal to 0)"));
    type->AddField(CreateField("", "Rotation Speed", &C::m_RotationSpeed));
    type->AddField(CreateField("", "Move Sound", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    // The name is registered with a blank at its end, so a lookup by name has to include it.
    type->AddField(CreateField("", "Sound length ", &C::m_SoundLength)) |
        FieldDescription("Length of Move Sound (in seconds).");
    s_BoardTextureRotationField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Texture Rotation", &C::m_TextureRotation), kFieldAngle)) |
        FieldDescription("Additional rotation to use when displaying piece textures anf highlights"));
    s_BoardTexturesField.Set(type->AddField(CreateVectorField("", "Piece Type Textures", &C::m_PieceTextures)) |
                             FieldFlags(kFieldFileName) | FieldDescription("Piece textures"));
    type->AddField(CreateVectorField("", "Piece Highlight Textures", &C::m_HighlightTextures)) |
        FieldFlags(kFieldFileName) | FieldDescription("Piece highlight textures");
    type->AddField(CreateField("", "Highlight Alpha Mode", &C::m_HighlightBlend)) | FieldDropDownFactory(nullptr) |
        FieldFlags(kFieldPickedFromList);
    s_BoardCirclesField.Set(type->AddField(CreateVectorField("", "Connected Elements", &C::m_Circles)));
    type->AddField(CreateField("", "Drag Rotate Allowed", &C::m_DragAllowed)) |
        FieldDescription("When set to true elements can be rotated using drag.");
    type->AddField(CreateField("", "On Click Highlight Time", &C::m_ClickHighlightTime)) |
        FieldDescription("Lenght (in seconds) of highlight used to signalize click/tap");
    type->AddField(CreateField("", "Show Textures/Wireframe", &C::m_ShowTextures)) |
        FieldDescription("Toggles designer view between textured and wireframe version");
    return true;
}

void CIntersectingCirclesMinigame::SetCircles(const std::vector<std::shared_ptr<CCirclesMinigameElement>>& circles)
{
    m_Circles.clear();
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : circles)
        m_Circles.emplace_back(circle);
    // FindElementAt reads the resolved list, not m_Circles, so the list has to be refreshed when
    // the references change.
    ResolveCircles();
}

void CIntersectingCirclesMinigame::GetCircles(std::vector<std::shared_ptr<CCirclesMinigameElement>>& circles) const
{
    // References that do not resolve are left out, so positions in the result need not match those
    // in m_Circles.
    circles.clear();
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
            circles.push_back(std::move(circle));
    }
}

// A size of 0 means not set and falls back to the piece's diameter, for each side by itself:
// radius 24 with a width of 60 and no height gives 60 by 48.
vec2 CIntersectingCirclesMinigame::GetPieceSize() const
{
    const float width = m_TextureWidth == 0 ? 2.0f * m_PieceRadius : static_cast<float>(m_TextureWidth);
    const float height = m_TextureHeight == 0 ? 2.0f * m_PieceRadius : static_cast<float>(m_TextureHeight);
    return vec2{width, height};
}

// A type outside the list, also the -1 of an empty slot, gives an empty name, which CreateGraphics
// takes as nothing to show.
std::string CIntersectingCirclesMinigame::GetPieceTexture(int32_t type) const
{
    return type >= 0 && static_cast<size_t>(type) < m_PieceTextures.size() ? m_PieceTextures[static_cast<size_t>(type)]
                                                                            : std::string();
}

std::string CIntersectingCirclesMinigame::GetPieceHighlightTexture(int32_t type) const
{
    return type >= 0 && static_cast<size_t>(type) < m_HighlightTextures.size()
               ? m_HighlightTextures[static_cast<size_t>(type)]
               : std::string();
}

bool CIntersectingCirclesMinigame::AreAllElementsIdle() const
{
    // A reference that does not resolve is passed over; otherwise a missing ring would block the
    // turns of all the others.
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        std::shared_ptr<CCirclesMinigameElement> circle = reference.lock();
        if (circle && !circle->IsIdle())
            return false;
    }
    return true;
}

bool CIntersectingCirclesMinigame::AreNear(const std::shared_ptr<CCirclesMinigameElement>& a,
                                           const std::shared_ptr<CCirclesMinigameElement>& b) const
{
    if (!a || !b)
        return false;
    const vec2 offset = a->GetPositionAbsolute() - b->GetPositionAbsolute();
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Rules out distant rings before their slots are compared pair by pair. Rings of radius 100
    // and 80 with a piece radius of 20 pass up to a distance of 220.
    return distance <= a->GetCircleRadius() + b->GetCircleRadius() + 2.0f * m_PieceRadius;
}

void CIntersectingCirclesMinigame::FindSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& a,
                                                   const std::shared_ptr<CCirclesMinigameElement>& b,
                                                   std::vector<SCirclesJunction>& junctions)
{
    // The comparison is negated so that a NaN radius also finds nothing.
    if (!(m_PieceRadius > kCirclesLeastPieceRadius) || !a || !b)
        return;
    // The length of one board unit in world measure, needed because the slot positions compared
    // below are absolute. On a board drawn at double size it is 2, and the tolerance becomes 10.
    const vec2 unit = LocalToWorld(vec2{1.0f, 0.0f}, false) - LocalToWorld(vec2{0.0f, 0.0f}, false);
    const float tolerance = kCirclesJunctionTolerance * std::sqrt(unit.x * unit.x + unit.y * unit.y);
    // Compares slots pair by pair, so rings of 12 and 10 pieces take 120 comparisons. A slot close
    // to two slots of the other ring is listed twice; the hand-over methods therefore look again
    // at each entry whether a piece is there.
    for (uint32_t i = 0; i < a->GetPieceCount(); ++i)
    {
        const vec2 own = a->GetSlotPositionAbsolute(i);
        for (uint32_t j = 0; j < b->GetPieceCount(); ++j)
        {
            const vec2 offset = own - b->GetSlotPositionAbsolute(j);
            if (std::sqrt(offset.x * offset.x + offset.y * offset.y) < tolerance)
                junctions.push_back({i, b, j});
        }
    }
}

// Worked out from where the rings stand now and not stored, so a list is good only until one of
// them turns.
std::vector<SCirclesJunction> CIntersectingCirclesMinigame::FindJunctions(
    const std::shared_ptr<CCirclesMinigameElement>& circle)
{
    std::vector<SCirclesJunction> junctions;
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        std::shared_ptr<CCirclesMinigameElement> other = reference.lock();
        if (!other || other == circle || !AreNear(other, circle))
            continue;
        FindSharedSlots(circle, other, junctions);
    }
    return junctions;
}

void CIntersectingCirclesMinigame::ResolveCircles()
{
    m_Resolved.clear();
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        std::shared_ptr<CCirclesMinigameElement> ring = reference.lock();
        // The weak pointer tells whether the ring still lives and the raw one spares a lock, so
        // the raw pointer must not be used before the weak one is asked. A reference that does not
        // resolve gives an entry that counts as expired and is skipped.
        m_Resolved.push_back(SResolvedCircle{ring, ring.get()});
    }
}

CCirclesMinigameElement* CIntersectingCirclesMinigame::FindElementAt(float x, float y) const
{
    // Asked for every pointer move over each ring: the rings resolved once, not looked up by reference.
    CCirclesMinigameElement* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const SResolvedCircle& resolved : m_Resolved)
    {
        // Nothing in the search can destroy a ring, so one that is alive now stays so to the end of it.
        if (resolved.ring.expired())
            continue;
        CCirclesMinigameElement* circle = resolved.raw;
        // The band is this game's own piece radius, asked here rather than by each ring through its
        // reference to the game.
        if (circle->IsNoInput() || !circle->IsOnRing(x, y, m_PieceRadius))
            continue;
        // Squared distances are enough for a comparison. The ring with the nearest centre wins,
        // and on a tie the one listed first stays.
        const vec2 offset = circle->GetPositionAbsolute() - vec2{x, y};
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (nearest == nullptr || distance < best)
        {
            nearest = circle;
            best = distance;
        }
    }
    return nearest;
}

void CIntersectingCirclesMinigame::PlayMoveSound()
{
    // Update asks for the sound in each frame of a turn, so the timer limits it: with a length of
    // 0.5 it plays again once more than 0.5 has been counted since the last start.
    if (m_MoveSound.empty() || !(m_SoundLength < m_SoundTimer))
        return;
    m_SoundTimer = 0.0f;
    PlayGameSound(m_MoveSound);
}

bool CIntersectingCirclesMinigame::IsSolved() const
{
    // A board without rings, or with none that resolve, counts as solved.
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        std::shared_ptr<CCirclesMinigameElement> circle = reference.lock();
        if (circle && !circle->IsSolved())
            return false;
    }
    return true;
}

void CIntersectingCirclesMinigame::CheckSolved()
{
    if (IsSolved())
        FinishGame();
}

void CIntersectingCirclesMinigame::SetUpElements()
{
    ResolveCircles();
    // The resolved list is refreshed on each call, the rest is done once. m_SetUp is set inside
    // the loop, so a call made before any ring resolves leaves the work for a later one.
    if (m_SetUp)
        return;
    const std::shared_ptr<CIntersectingCirclesMinigame> self = GetSelfAs<CIntersectingCirclesMinigame>();
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        std::shared_ptr<CCirclesMinigameElement> circle = reference.lock();
        if (!circle)
            continue;
        // The board is set first, since BuildPieces returns without it.
        circle->SetMinigame(self);
        circle->SetDragAllowed(m_DragAllowed);
        circle->SetTapAllowed(true);
        // The ring turns by its own drag: the piece must not follow the pointer.
        circle->SetMoveWithDrag(false);
        circle->BuildPieces(false);
        circle->LayOutPieces();
        if (IsInteractive() && !IsFinished())
            circle->HighlightMatchingPieces();
        m_SetUp = true;
    }
}

void CIntersectingCirclesMinigame::Randomize()
{
    if (!m_Randomize)
        return;
    // Shuffles by real turns, so pieces wander between rings through the crossings just as they do
    // in play. With no rings the loop does not run, which also keeps the remainder below from
    // dividing by zero.
    const size_t count = m_Circles.size();
    // Starts as a value that no index has, so the first pick is taken as it is.
    size_t previous = count;
    for (size_t pass = 0; pass < count * kCirclesShufflePasses; ++pass)
    {
        size_t index = static_cast<size_t>(NiloRand()) % count;
        // The same ring twice running would only add up to one longer turn, so the next one is
        // taken: after index 2 of 3, another 2 becomes 0. With a single ring it stays that ring.
        if (index == previous)
            index = (index + 1) % count;
        previous = index;
        std::shared_ptr<CCirclesMinigameElement> circle = m_Circles[index].lock();
        // A pass on an entry that does not resolve turns nothing, and draws no steps.
        if (!circle)
            continue;
        const uint32_t pieces = circle->GetPieceCount();
        const uint32_t half = pieces > 1 ? pieces / 2 : 1;
        // Draws fewer steps than half the slots: 8 pieces give 0 to 3, where 0 leaves the ring as
        // it is. For one piece or none, half is 1, which avoids a remainder by zero.
        circle->RotateElement(static_cast<int32_t>(static_cast<uint32_t>(NiloRand()) % half), true);
    }
    // Done after the last pass, because a turn of one ring can still change the pieces of another.
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
            circle->KeepAsInitialState();
    }
    // Cleared so that a further OnLoad does not shuffle again, and so that BuildPieces takes the
    // starting types just kept.
    m_Randomize = false;
}

void CIntersectingCirclesMinigame::SanitizeFields()
{
    if (!std::isfinite(m_PieceRadius))
        m_PieceRadius = 0.0f;
    if (!std::isfinite(m_TextureRotation))
        m_TextureRotation = 0.0f;
}

void CIntersectingCirclesMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // The order matters: fields are made finite before pieces are sized from them, and Randomize
    // turns rings that SetUpElements has given a board and pieces.
    SanitizeFields();
    SetUpElements();
    if (m_Randomize && m_pHierarchy != nullptr && !IsInEditor())
        Randomize();
}

void CIntersectingCirclesMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeFields();
    if (!IsInEditor())
        return;
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (!s_BoardPieceRadiusField.IsNumber(number) && !s_BoardWidthField.IsNumber(number) &&
        !s_BoardHeightField.IsNumber(number) && !s_BoardUprightField.IsNumber(number) &&
        !s_BoardTextureRotationField.IsNumber(number) && !s_BoardTexturesField.IsNumber(number) &&
        !s_BoardCirclesField.IsNumber(number))
        return;
    ResolveCircles();
    const std::shared_ptr<CIntersectingCirclesMinigame> self = GetSelfAs<CIntersectingCirclesMinigame>();
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
        {
            // A ring just added to the connected elements has no board yet, and its forced build
            // would come to nothing.
            circle->SetMinigame(self);
            circle->BuildPieces(true);
        }
    }
}

void CIntersectingCirclesMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // A NaN added here would stay in the timer and make the comparison in PlayMoveSound false from
    // then on.
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_SoundTimer += frameTime;
}

void CIntersectingCirclesMinigame::StartGame()
{
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
        {
            // Lifts the block on input that FinishGame puts on the rings.
            circle->SetNoInput(false);
            circle->HighlightMatchingPieces();
        }
    }
}

void CIntersectingCirclesMinigame::FinishGame()
{
    if (!IsInteractive())
        return;
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
        {
            // Serves a won game and a skipped one alike: after a win the types already match,
            // after a skip this supplies the solution. Highlights are set afterwards, since they
            // compare the new types.
            circle->Solve();
            circle->HighlightMatchingPieces();
        }
    }
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        // Gestures still under way are cancelled before the rings stop taking input and before the
        // base class finishes the game.
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
            circle->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

void CIntersectingCirclesMinigame::SkipGame()
{
    if (IsRunning())
        FinishGame();
}

void CIntersectingCirclesMinigame::ResetGame()
{
    if (!IsRunning())
        return;
    for (const reference_ptr<CCirclesMinigameElement>& reference : m_Circles)
    {
        if (std::shared_ptr<CCirclesMinigameElement> circle = reference.lock())
        {
            // Drops a turn in progress together with the pieces borrowed for it. No hand-over is
            // needed between the rings, as their restored lists already say which of them holds a
            // crossing's piece.
            circle->ResetToInitial();
            circle->LayOutPieces();
        }
    }
}
} // namespace Tovra
