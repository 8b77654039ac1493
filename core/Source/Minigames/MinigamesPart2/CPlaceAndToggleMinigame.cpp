/*
 * Runs a board puzzle in which pieces are dragged onto active fields, and each placement flips the
 * free fields along its row and column between active and inactive. A piece passes its drag on to
 * the minigame: lifting frees the field under it, and dropping asks whether the field is active,
 * places the piece and tests for the win. Field states live in m_Fields, are mirrored in
 * m_GameState for a saved game, and are shown by one image per field at the same index. BuildBoard
 * has to size all three before ResetBoard or OnLoad can fill in states.
 */
#include "core/Source/Minigames/MinigamesPart2/CPlaceAndToggleMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlaceAndToggleMinigameElement, 0)
TV_RTTI_IMPLEMENT(CPlaceAndToggleMinigameElContainer, 0)
TV_RTTI_IMPLEMENT(CPlaceAndToggleMinigame, 0)

namespace
{
// Set in RegisterMembers and compared in OnPropertyChange, which tells by them whether a change
// needs a new board or only a reset of the field states.
SFieldHandle s_BoardSizeField;
SFieldHandle s_FieldSizeField;
SFieldHandle s_ExcludedField;
SFieldHandle s_StartField;
SFieldHandle s_ActiveTextureField;
SFieldHandle s_InactiveTextureField;
SFieldHandle s_ElementTextureField;

// A board dimension as a whole count: what is no number or below 0 is 0, and past the most fields the
// count stops one beyond them (so the product still tells a board too large).
uint32_t WholeCount(float size)
{
    // Infinity gives 0 as well. A fraction is cut off further down, so 4.7 counts as 4 and 0.9 as
    // 0.
    if (!std::isfinite(size) || size < 0.0f)
        return 0;
    // The cap comes before the cast because converting a float beyond the range of uint32_t is
    // undefined.
    return static_cast<uint32_t>(std::min(size, static_cast<float>(CPlaceAndToggleMinigame::kMostFields + 1)));
}

bool IsFiniteVec(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

// ---- CPlaceAndToggleMinigameElement ------------------------------------------------------------------------

bool CPlaceAndToggleMinigameElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlaceAndToggleMinigameElement;
    // The position means something only once the flag is set; GetStartingPosition writes both
    // together.
    type->AddField(CreateField("", "Starting position", &C::m_StartingPosition)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Is Position Initialized", &C::m_PositionInitialized)) |
        FieldFlags(kFieldReadOnly);
    return true;
}

// Records the position on the first call and returns the recorded one from then on, so the first
// call has to come before the piece is moved. DragStart and PlaceAllElements both call it ahead of
// their own moves.
const vec2& CPlaceAndToggleMinigameElement::GetStartingPosition()
{
    if (!m_PositionInitialized)
    {
        m_StartingPosition = GetPosition();
        m_PositionInitialized = true;
    }
    return m_StartingPosition;
}

// The link is weak, so a piece does not keep its minigame alive. A minigame that is gone and one
// that is not running both give null, which lets each drag handler stop on a single test.
std::shared_ptr<CPlaceAndToggleMinigame> CPlaceAndToggleMinigameElement::RunningMinigame() const
{
    std::shared_ptr<CPlaceAndToggleMinigame> minigame = m_Minigame.lock();
    return minigame && minigame->IsRunning() ? minigame : nullptr;
}

void CPlaceAndToggleMinigameElement::DragStart(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CPlaceAndToggleMinigame> minigame = RunningMinigame();
    if (!minigame)
        return;
    // Called for its side effect: the home position has to be stored before DragUpdate moves the
    // piece, since a refused drop goes back to it.
    GetStartingPosition();
    minigame->RemoveElementAt(GetPosition());
}

void CPlaceAndToggleMinigameElement::DragUpdate(SDragGestureEventInfo& gesture)
{
    // Only the piece moves here; the board's states stay as DragStart left them until the drop.
    if (!RunningMinigame() || !IsFiniteVec(gesture.position))
        return;
    SetPosition(WorldToParent(gesture.position, false));
}

void CPlaceAndToggleMinigameElement::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CPlaceAndToggleMinigame> minigame = RunningMinigame();
    if (!minigame)
        return;
    // Asked before placing, because PlaceElementAt answers a refusal with a zero vector, which
    // cannot be told from a real position.
    if (!minigame->IsActiveFieldAt(GetPosition()))
    {
        // Refused: back where it started the game, not to the field it was lifted from.
        SetPosition(GetStartingPosition());
        minigame->PlayDropSound(false);
        return;
    }
    // This call also marks the field and flips its lines, so the win test has to come after it.
    // The returned centre makes the piece snap into place.
    SetPosition(minigame->PlaceElementAt(GetPosition()));
    minigame->PlayDropSound(true);
    if (minigame->IsSolved())
        minigame->FinishGame();
}

void CPlaceAndToggleMinigameElement::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
}

// ---- CPlaceAndToggleMinigameElContainer --------------------------------------------------------------------

bool CPlaceAndToggleMinigameElContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlaceAndToggleMinigameElContainer;
    type->AddField(CreateField("", "Rows", &C::m_Rows)) | FieldDescription("");
    type->AddField(CreateField("", "Columns", &C::m_Columns)) | FieldDescription("");
    return true;
}

// Makes a grid of pieces under the container's parent, so they are its siblings and share the
// coordinates of its own position. With no minigame given, the first one found below the
// hierarchy's root is used; with none there, nothing is made.
void CPlaceAndToggleMinigameElContainer::CreateElements(const std::shared_ptr<CPlaceAndToggleMinigame>& given)
{
    m_Created.clear();
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    std::shared_ptr<CPlaceAndToggleMinigame> minigame = given;
    if (!minigame)
    {
        std::vector<std::shared_ptr<CPlaceAndToggleMinigame>> found;
        CollectDescendants<CPlaceAndToggleMinigame>(hierarchy->GetRootPtr(), found);
        if (found.empty())
            return;
        minigame = found.front();
    }
    const vec2 size = minigame->GetFieldSize();
    const vec2 origin = GetPosition() - GetPivot();
    // As many as the board could take: a count past it is a damaged field, not a game.
    const int64_t count = static_cast<int64_t>(std::max(m_Rows, 0)) * std::max(m_Columns, 0);
    // A negative row or column count was taken as 0 above, and the 64-bit product cannot overflow
    // for two int32_t counts.
    if (count > CPlaceAndToggleMinigame::kMostFields || !IsFiniteVec(size) || !IsFiniteVec(origin))
        return;
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    int32_t n = 0;
    for (int32_t r = 0; r < m_Rows; ++r)
    {
        // The number advances in the loop header, so a piece that could not be created still uses
        // one up: with 3 columns, row 1, column 2 is number 5 whatever happened before it.
        for (int32_t c = 0; c < m_Columns; ++c, ++n)
        {
            std::shared_ptr<CPlaceAndToggleMinigameElement> piece = DynamicCast<CPlaceAndToggleMinigameElement>(
                hierarchy->CreateObject("Minigame_Element_" + std::to_string(n),
                                        CPlaceAndToggleMinigameElement::GetStaticTypeInfo(), parent));
            if (!piece)
                continue;
            // Without this link the piece would ignore every drag.
            piece->SetMinigame(minigame);
            piece->SetTexture(minigame->GetElementTexture());
            piece->SetBlendMode(2);
            piece->SetWidth(size.x);
            piece->SetHeight(size.y);
            // With fields of 50 by 40 and an origin of (10, 20), row 1, column 2 lands at (110,
            // 60).
            piece->SetPosition(vec2{static_cast<float>(c) * size.x + origin.x, static_cast<float>(r) * size.y + origin.y});
            piece->SetPivotInCenter(true);
            m_Created.push_back(piece);
        }
    }
}

// ---- CPlaceAndToggleMinigame -------------------------------------------------------------------------------

bool CPlaceAndToggleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlaceAndToggleMinigame;
    s_BoardSizeField.Set(type->AddField(CreateField("", "Board Size", &C::m_BoardSize)) | FieldDescription(""));
    s_FieldSizeField.Set(type->AddField(CreateField("", "Field Size", &C::m_FieldSize)) | FieldDescription(""));
    s_ExcludedField.Set(type->AddField(CreateVectorField("", "Excluded Fields", &C::m_ExcludedFields)) |
                        FieldDescription(""));
    s_StartField.Set(type->AddField(CreateVectorField("", "Start Fields", &C::m_StartFields)) |
                     FieldDescription(""));
    s_ActiveTextureField.Set(type->AddField(CreateField("", "Active Field Texture", &C::m_ActiveTexture)) |
                             FieldFlags(kFieldFileName) | FieldFileFilter("") | FieldDescription(""));
    s_InactiveTextureField.Set(type->AddField(CreateField("", "Inactive Field Texture", &C::m_InactiveTexture)) |
                               FieldFlags(kFieldFileName) | FieldFileFilter("") | FieldDescription(""));
    s_ElementTextureField.Set(type->AddField(CreateField("", "Element Texture", &C::m_ElementTexture)) |
                              FieldFlags(kFieldFileName) | FieldFileFilter("") | FieldDescription(""));
    // The copy of the field states that OnLoad reads back to restore a board.
    type->AddField(CreateVectorField("", "GameState", &C::m_GameState)) | FieldFlags(kFieldReadOnly) |
        FieldDescription("");
    type->AddField(CreateField("", "Place Sound", &C::m_PlaceSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Played when a piece is set on a field.");
    type->AddField(CreateField("", "Return Sound", &C::m_ReturnSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Played when a refused piece goes back.");
    return true;
}

void CPlaceAndToggleMinigame::SanitizeSize()
{
    m_Columns = WholeCount(m_BoardSize.x);
    m_Rows = WholeCount(m_BoardSize.y);
}

// Turns a point measured from the pivot into a column and a row. With fields of 50 by 50 and a
// pivot at (100, 100), the point (-30, 20) lies 70 and 120 from the board's corner, which is
// column 1, row 2. The outputs count only when the result is true.
bool CPlaceAndToggleMinigame::FieldAt(const vec2& point, uint32_t& x, uint32_t& y) const
{
    // The negated comparison also refuses a size that is no number, before anything is divided by
    // it.
    if (!(m_FieldSize.x > 0.0f) || !(m_FieldSize.y > 0.0f) || !IsFiniteVec(m_FieldSize))
        return false;
    // Rounded down, not cut: a point just before the edge may give -0.2, which becomes -1 and is
    // refused, where cutting would make it column 0.
    const float fx = std::floor((point.x + GetPivot().x) / m_FieldSize.x);
    const float fy = std::floor((point.y + GetPivot().y) / m_FieldSize.y);
    // Also what is no number fails here: it is neither at or above 0 nor below the count.
    if (!(fx >= 0.0f && fx < static_cast<float>(m_Columns) && fy >= 0.0f && fy < static_cast<float>(m_Rows)))
        return false;
    x = static_cast<uint32_t>(fx);
    y = static_cast<uint32_t>(fy);
    return IndexOf(x, y) < m_Fields.size();
}

int32_t CPlaceAndToggleMinigame::GetFieldState(uint32_t x, uint32_t y) const
{
    if (x >= m_Columns || y >= m_Rows || IndexOf(x, y) >= m_Fields.size())
        return kNoField;
    return m_Fields[IndexOf(x, y)];
}

// Writes both copies of the state and then restyles the image, so the three stay in step.
// BuildBoard gives m_Fields and m_GameState the same size, which is why one index test covers
// both.
void CPlaceAndToggleMinigame::SetFieldState(uint32_t x, uint32_t y, int32_t state)
{
    if (x >= m_Columns || y >= m_Rows)
        return;
    const size_t index = IndexOf(x, y);
    if (index < m_Fields.size())
    {
        m_Fields[index] = state;
        m_GameState[index] = state;
    }
    StyleField(index);
}

void CPlaceAndToggleMinigame::StyleField(size_t index)
{
    if (index >= m_FieldImages.size() || index >= m_Fields.size() || !m_FieldImages[index])
        return;
    IGfxObject2D& image = *m_FieldImages[index];
    const int32_t state = m_Fields[index];
    if (state == kNoField)
    {
        SetDrawableTexture(image, std::string());
        image.SetVisible(false);
        SetDrawableSize(image, vec2{});
        return;
    }
    // A field holding a piece shows the active texture too, so a placement changes the look of the
    // lines around it but not of the field itself.
    SetDrawableTexture(image, state == kInactive ? m_InactiveTexture : m_ActiveTexture);
    SetDrawableSize(image, m_FieldSize);
    image.SetVisible(true);
}

// Returns a reference, so an index past the end gets a shared empty pointer that outlives the
// call. A reference to a real entry holds only until the images are cleared by BuildBoard or
// Destroy.
const std::shared_ptr<IGfxObject2D>& CPlaceAndToggleMinigame::GetFieldImage(size_t index) const
{
    static const std::shared_ptr<IGfxObject2D> none;
    return index < m_FieldImages.size() ? m_FieldImages[index] : none;
}

void CPlaceAndToggleMinigame::PlayDropSound(bool placed)
{
    const std::string& sound = placed ? m_PlaceSound : m_ReturnSound;
    if (!sound.empty())
        PlayGameSound(sound);
}

// Walks from the field in four directions and flips what is free. Fields holding a piece keep
// their state but let the walk go on; a missing field ends it. On a 3 by 3 board with no gaps, a
// piece at (1, 1) flips (0, 1), (2, 1), (1, 0) and (1, 2). The row comes first in the parameters,
// unlike in the other methods.
void CPlaceAndToggleMinigame::ToggleLines(uint32_t y, uint32_t x)
{
    if (x >= m_Columns || y >= m_Rows)
        return;
    // One walk: false when it meets a missing field (or the edge), which ends it.
    const auto flip = [this](uint32_t fx, uint32_t fy) {
        const int32_t state = GetFieldState(fx, fy);
        if (state == kNoField)
            return false;
        if (state == kInactive || state == kActive)
            SetFieldState(fx, fy, state == kInactive ? kActive : kInactive);
        return true;
    };
    // Each walk begins on the field itself, which holds a piece in both callers and so is passed
    // over. The downward counters are signed, since an unsigned one would always be at or above 0.
    for (int64_t i = x; i >= 0 && flip(static_cast<uint32_t>(i), y); --i)
    {
    }
    for (uint32_t i = x; i < m_Columns && flip(i, y); ++i)
    {
    }
    for (int64_t j = y; j >= 0 && flip(x, static_cast<uint32_t>(j)); --j)
    {
    }
    for (uint32_t j = y; j < m_Rows && flip(x, j); ++j)
    {
    }
}

// Replaces images and states with new ones for the current sizes. Every field ends up missing and
// hidden, so the caller has to supply states afterwards.
void CPlaceAndToggleMinigame::BuildBoard()
{
    SanitizeSize();
    for (const std::shared_ptr<IGfxObject2D>& image : m_FieldImages)
    {
        if (image)
            RemoveGfx(image);
    }
    m_FieldImages.clear();
    m_Fields.clear();
    m_GameState.clear();
    const int64_t count = static_cast<int64_t>(m_Columns) * m_Rows;
    if (count > kMostFields)
    {
        TV_LOG_ERROR(1, "Place and toggle board too large in %s", GetName().c_str());
        // With both counts at 0 the later loops over the board do nothing and FieldAt refuses
        // every point.
        m_Columns = 0;
        m_Rows = 0;
        return;
    }
    m_Fields.assign(static_cast<size_t>(count), kNoField);
    m_GameState.assign(static_cast<size_t>(count), kNoField);
    const bool sized = IsFiniteVec(m_FieldSize);
    m_FieldImages.reserve(static_cast<size_t>(count));
    for (uint32_t x = 0; x < m_Columns; ++x)
    {
        for (uint32_t y = 0; y < m_Rows; ++y)
        {
            std::shared_ptr<IGfxObject2D> image = AddImage2D();
            // A null image is stored too, to keep the images lined up with m_Fields; StyleField
            // passes over it. Columns form the outer loop, the same order in which OnLoad reads
            // the saved states.
            m_FieldImages.push_back(image);
            if (!image)
                continue;
            SetDrawableSize(*image, sized ? m_FieldSize : vec2{});
            // Hidden until a state styles it: a field with none has no texture yet, and an image without one
            // draws as a white square over the room until the board first starts.
            image->SetVisible(false);
            matrix4 offset;
            if (sized)
            {
                // Elements 12 and 13 hold the shift in x and y: with fields 50 wide, column 3 sits
                // at 150.
                offset[12] = static_cast<float>(x) * m_FieldSize.x;
                offset[13] = static_cast<float>(y) * m_FieldSize.y;
            }
            image->SetTransform(offset);
        }
    }
}

// The order settles overlaps: all fields become inactive, then the excluded ones go missing, then
// the start fields turn active. A field named in both lists therefore ends up active.
void CPlaceAndToggleMinigame::ResetBoard()
{
    for (uint32_t x = 0; x < m_Columns; ++x)
        for (uint32_t y = 0; y < m_Rows; ++y)
            SetFieldState(x, y, kInactive);
    // Truncated towards zero; a component that is no number or off the board names no field.
    const auto fieldOf = [this](const vec2& entry, uint32_t& x, uint32_t& y) {
        if (!IsFiniteVec(entry) || std::trunc(entry.x) < 0.0f || std::trunc(entry.y) < 0.0f ||
            entry.x >= static_cast<float>(m_Columns) || entry.y >= static_cast<float>(m_Rows))
            return false;
        // An entry of (2.9, 0.5) names column 2, row 0.
        x = static_cast<uint32_t>(entry.x);
        y = static_cast<uint32_t>(entry.y);
        return true;
    };
    uint32_t x = 0;
    uint32_t y = 0;
    for (const vec2& entry : m_ExcludedFields)
        if (fieldOf(entry, x, y))
            SetFieldState(x, y, kNoField);
    for (const vec2& entry : m_StartFields)
        if (fieldOf(entry, x, y))
            SetFieldState(x, y, kActive);
}

// True when each field is either missing or holds a piece; one free field, active or not, keeps
// the game going. A board without fields also passes, but DragEnd asks only after a placement on
// an active field.
bool CPlaceAndToggleMinigame::IsSolved() const
{
    return std::none_of(m_Fields.begin(), m_Fields.end(),
                        [](int32_t state) { return state == kInactive || state == kActive; });
}

bool CPlaceAndToggleMinigame::IsActiveFieldAt(const vec2& point) const
{
    uint32_t x = 0;
    uint32_t y = 0;
    return FieldAt(point, x, y) && GetFieldState(x, y) == kActive;
}

// Returns the field's centre measured from the pivot: with fields of 50 by 50 and a pivot at (100,
// 100), column 1, row 2 gives (-25, 25).
vec2 CPlaceAndToggleMinigame::PlaceElementAt(const vec2& point)
{
    uint32_t x = 0;
    uint32_t y = 0;
    if (!FieldAt(point, x, y) || GetFieldState(x, y) != kActive)
        return vec2{};
    SetFieldState(x, y, kHoldsPiece);
    ToggleLines(y, x);
    return vec2{(static_cast<float>(x) + 0.5f) * m_FieldSize.x - GetPivot().x,
                (static_cast<float>(y) + 0.5f) * m_FieldSize.y - GetPivot().y};
}

// Flips the same lines again, then leaves the field active, the state it had to have to accept the
// piece. Fields under other pieces are not touched.
void CPlaceAndToggleMinigame::RemoveElementAt(const vec2& point)
{
    uint32_t x = 0;
    uint32_t y = 0;
    if (!FieldAt(point, x, y) || GetFieldState(x, y) != kHoldsPiece)
        return;
    ToggleLines(y, x);
    SetFieldState(x, y, kActive);
}

// Fills the board without regard to the flipping rule. All pieces go home first, so any beyond the
// number of fields stay there; with too few pieces, the remaining fields are still marked as
// holding one.
void CPlaceAndToggleMinigame::PlaceAllElements()
{
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> pieces;
    CollectDescendants<CPlaceAndToggleMinigameElement>(this, pieces);
    for (const std::shared_ptr<CPlaceAndToggleMinigameElement>& piece : pieces)
        piece->SetPosition(piece->GetStartingPosition());
    size_t next = 0;
    for (uint32_t x = 0; x < m_Columns; ++x)
    {
        for (uint32_t y = 0; y < m_Rows; ++y)
        {
            if (GetFieldState(x, y) == kNoField)
                continue;
            SetFieldState(x, y, kHoldsPiece);
            if (next < pieces.size())
                pieces[next++]->SetPosition(vec2{static_cast<float>(x) * m_FieldSize.x - GetPivot().x,
                                                 static_cast<float>(y) * m_FieldSize.y - GetPivot().y});
        }
    }
}

// Reaches only the pieces already below the minigame; those a container makes later are linked in
// CreateElements.
void CPlaceAndToggleMinigame::ConnectPieces()
{
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> pieces;
    CollectDescendants<CPlaceAndToggleMinigameElement>(this, pieces);
    const std::shared_ptr<CPlaceAndToggleMinigame> self = GetSelfAs<CPlaceAndToggleMinigame>();
    for (const std::shared_ptr<CPlaceAndToggleMinigameElement>& piece : pieces)
        piece->SetMinigame(self);
}

void CPlaceAndToggleMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Copied first, because BuildBoard clears m_GameState and refills it with missing fields.
    const std::vector<int32_t> saved = m_GameState;
    BuildBoard();
    // Saved states of a different count do not fit this board and are not used.
    if (saved.size() == m_Fields.size())
    {
        size_t index = 0;
        for (uint32_t x = 0; x < m_Columns; ++x)
        {
            for (uint32_t y = 0; y < m_Rows; ++y, ++index)
            {
                // A saved state no field has reads as no field.
                const int32_t state = saved[index];
                SetFieldState(x, y, state >= kNoField && state <= kHoldsPiece ? state : kNoField);
            }
        }
    }
    ConnectPieces();
}

void CPlaceAndToggleMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    // A number of 0 ends here and is never compared with the handles.
    if (number == 0)
        return;
    const auto is = [number](const SFieldHandle& handle) { return handle.m_UniqueNumber == number; };
    if (is(s_BoardSizeField) || is(s_FieldSizeField))
    {
        SanitizeSize();
        if (IsFiniteVec(m_FieldSize))
        {
            SetWidth(m_FieldSize.x * static_cast<float>(m_Columns));
            SetHeight(m_FieldSize.y * static_cast<float>(m_Rows));
        }
        // BuildBoard leaves every field missing, so the reset has to follow it to bring the layout
        // back.
        BuildBoard();
        ResetBoard();
    }
    else if (is(s_ExcludedField) || is(s_StartField) || is(s_ActiveTextureField) || is(s_InactiveTextureField) ||
             is(s_ElementTextureField))
        ResetBoard();
}

void CPlaceAndToggleMinigame::StartGame()
{
    // A run resumed (after a pause or a saved game) keeps its board and its pieces; only the first start
    // lays the board out and makes the containers' pieces.
    const bool first = IsFirstTimeStarted() || m_Fields.empty();
    if (first)
    {
        BuildBoard();
        ResetBoard();
    }
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> pieces;
    CollectDescendants<CPlaceAndToggleMinigameElement>(this, pieces);
    const std::shared_ptr<CPlaceAndToggleMinigame> self = GetSelfAs<CPlaceAndToggleMinigame>();
    for (const std::shared_ptr<CPlaceAndToggleMinigameElement>& piece : pieces)
    {
        // Link, size and texture are renewed on every start, resumed ones included; the position
        // is left alone.
        piece->SetMinigame(self);
        piece->SetBlendMode(2);
        piece->SetTexture(m_ElementTexture);
        piece->SetWidth(m_FieldSize.x);
        piece->SetHeight(m_FieldSize.y);
    }
    // On a resumed run the containers' pieces are already in the tree and were handled by the loop
    // above; creating them again would double them.
    if (!first)
        return;
    // Gathered into a list first, since CreateElements adds objects to the tree being searched.
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElContainer>> containers;
    CollectDescendants<CPlaceAndToggleMinigameElContainer>(this, containers);
    for (const std::shared_ptr<CPlaceAndToggleMinigameElContainer>& container : containers)
        container->CreateElements(self);
}

// Does nothing unless the game is running, so both a winning drop and a skip can call it.
void CPlaceAndToggleMinigame::FinishGame()
{
    if (IsRunning())
        CBaseMinigame::FinishGame();
}

void CPlaceAndToggleMinigame::SkipGame()
{
    PlaceAllElements();
    FinishGame();
}

void CPlaceAndToggleMinigame::Destroy()
{
    m_FieldImages.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
