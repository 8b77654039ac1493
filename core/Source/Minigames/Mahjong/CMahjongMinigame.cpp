/*
 * Runs a mahjong board: layer texts become a grid of pieces dealt in matching pairs, and clicks on
 * free pieces collect them two by two. A piece drives its own motion, fade and look and reports
 * state changes to its cell, where the board keeps flags, looks and picture numbers in parallel
 * arrays. A click passes from the piece to the selection and on to CollectPair, which may unlock
 * the final pair, spread a last stack or reshuffle. Piece types must be prepared before pieces are
 * dealt or matched, and a shuffle needs a grid rebuild after it. A button triggers shuffles and
 * waits out its recharge.
 */
#include "core/Source/Minigames/Mahjong/CMahjongMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/Mahjong/CMahjongPieceType.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMahjongPiece, 0)
TV_RTTI_IMPLEMENT(CMahjongMinigame, 0)
TV_RTTI_IMPLEMENT(CMahjongShuffleButton, 0)

namespace
{
constexpr const char* kSelectionSound = "Mahjong_Piece_Selection";
constexpr const char* kAutomaticReshuffleEvent = "OnAutomaticReshuffle";
constexpr const char* kCounterDigits = "0123456789";
// More pieces than any board of the design, and the most a layout text builds: each piece is a scene
// object with drawables of its own.
constexpr int32_t kMaxPieces = 2048;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A layer's level text with the typed backslash-n turned into line breaks.
std::string MahjongLayerText(const std::string& raw)
{
    // Only a backslash directly followed by n is replaced, so the seven typed characters XXX\nXX
    // plus one more X shrink by one when the pair becomes a single break. A backslash at the very
    // end, or before another letter, is copied as it stands, and real line breaks pass through.
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n')
        {
            text += '\n';
            ++i;
        }
        else
        {
            text += raw[i];
        }
    }
    return text;
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes at the two ends. The slope
// at the start is (p2 - p0) / 2 and at the end (p3 - p1) / 2.
float MahjongCatmullRom(float p0, float p1, float p2, float p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((-t3 + 2.0f * t2 - t) * p0 + (3.0f * t3 - 5.0f * t2 + 2.0f) * p1 +
                   (-3.0f * t3 + 4.0f * t2 + t) * p2 + (t3 - t2) * p3);
}

// Everything but a vanishing piece counts as on the board, locked pieces included. A piece whose
// fade was fast-forwarded is idle again and would count too, which is why FastForward takes it out
// of the grid.
bool IsIdleOrMoving(const CMahjongPiece& piece)
{
    return piece.GetState() != CMahjongPiece::kVanishing;
}

std::shared_ptr<CHOInstance> RunningScene()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    return inventory ? inventory->GetHoInstance() : nullptr;
}

// A copy of the effect under the piece, drawn over the board.
std::shared_ptr<CParticleEffect2D> EffectCopyUnder(const std::shared_ptr<CParticleEffect2D>& effect,
                                                   CMahjongPiece& piece)
{
    std::shared_ptr<CHierarchy> hierarchy = piece.GetHierarchy();
    // Returns null without an effect, without a hierarchy, or when the clone is of another type.
    // The callers hand the result on unchecked, because Collect and SetLocked both accept a null
    // effect.
    if (!effect || !hierarchy)
        return nullptr;
    auto copy = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, piece.GetSelfAs<CHierarchyObject>()));
    if (copy)
        copy->SetLayer(CMahjongMinigame::kCollectionLayer);
    return copy;
}

void StartEffect(CParticleEffect2D& effect)
{
    if (!effect.IsPlaying())
        effect.Play();
}
} // namespace

// ---- The piece -----------------------------------------------------------------------------------------

bool CMahjongPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMahjongPiece;
    // The place registered here is what RestoreGrid reads to put a loaded piece back in its cell.
    // StartMove therefore writes the new layer, row and column as the flight begins, not when it
    // lands. State, selection and motion are not registered here.
    type->AddField(CreateField("", "mahjong_column", &C::m_Column)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "mahjong_layer", &C::m_BoardLayer)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "mahjong_row", &C::m_Row)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "mahjong_ho_picker", &C::m_HOPicker)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "lock_obj", &C::m_LockPanel)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "is_locked", &C::m_Locked)) | FieldFlags(kFieldReadOnly);
    return true;
}

CMahjongPiece::CMahjongPiece()
{
    // The first wait falls between 15 and 40, drawn for each piece, so that the pieces of a fresh
    // board do not all play their idle animation in the same frame.
    m_IdleTimer = 15.0f + 25.0f * RandomUnit();
}

CMahjongPiece::~CMahjongPiece()
{
    // A piece that goes without Destroy still leaves its cell: the grid never keeps a piece that is gone.
    if (m_LinkedBoard != nullptr)
        m_LinkedBoard->ForgetPiece(this);
}

// The idle animation is a look that the frames' times drive: it draws from a sequence of its own, so that
// a player's pace never moves the deals and shuffles that come after it.
float CMahjongPiece::RandomUnit()
{
    return static_cast<float>(NiloRand(ERandomStream::AnimationShuffle) % CMahjongMinigame::kRandomSteps) /
           static_cast<float>(CMahjongMinigame::kRandomSteps);
}

std::shared_ptr<CMahjongMinigame> CMahjongPiece::GetMinigame() const
{
    return FindCachedAncestor<CMahjongMinigame>(*this, m_Minigame);
}

void CMahjongPiece::SetPlace(int32_t layer, int32_t column, int32_t row)
{
    m_BoardLayer = layer;
    m_Column = column;
    m_Row = row;
}

// Only records where the piece is to go. StartMove takes the flight's target from it, and
// RebuildGrid takes the cell from it for each piece still on the board, including those that stay
// where they are.
void CMahjongPiece::SetNewPlace(int32_t layer, int32_t column, int32_t row)
{
    m_NewLayer = layer;
    m_NewColumn = column;
    m_NewRow = row;
}

// Changes the flag and drops the given look, but sets no colour itself. Callers follow it with
// ShowSelected or ShowUnselected, or leave the colours to the next RefreshBoard.
void CMahjongPiece::SetSelected(bool selected)
{
    if (m_Selected == selected)
        return;
    m_Selected = selected;
    ForgetLook();
}

// The mark belongs to the piece's place in a deal: it says that the place has been dealt. It must
// reach the cell's flags at once, since the search for free places in the next round of the deal
// reads the flags and not the piece.
void CMahjongPiece::SetAssigned(bool assigned)
{
    if (m_Assigned == assigned)
        return;
    m_Assigned = assigned;
    NoteCellState();
}

// Packs the state into one byte for the grid. An idle unlocked piece is occupied, playable and
// countable; a locked idle one is only occupied; a vanishing one has none of these. A moving
// unlocked piece is countable but not playable, so that moves can be counted right after a
// shuffle, while the pieces are still flying and cannot be clicked.
uint8_t CMahjongPiece::GetCellFlags() const
{
    uint8_t flags = 0;
    if (m_State != kVanishing)
        flags |= CMahjongMinigame::kCellOccupied;
    if (m_State == kIdle && !m_Locked)
        flags |= CMahjongMinigame::kCellPlayable;
    if (m_State == kMoving)
        flags |= CMahjongMinigame::kCellMoving;
    if (m_State != kVanishing && !m_Locked)
        flags |= CMahjongMinigame::kCellCountable;
    if (m_Assigned)
        flags |= CMahjongMinigame::kCellAssigned;
    return flags;
}

// Board and cell are set together or cleared together: a negative cell clears the board, and a
// null board forces the cell to -1. The other methods can therefore test the board alone before
// they use the cell.
void CMahjongPiece::LinkCell(CMahjongMinigame* board, int32_t cell)
{
    m_LinkedBoard = cell >= 0 ? board : nullptr;
    m_LinkedCell = m_LinkedBoard != nullptr ? cell : -1;
}

void CMahjongPiece::NoteCellState()
{
    if (m_LinkedBoard != nullptr)
        m_LinkedBoard->NoteCellState(*this, m_LinkedCell);
}

void CMahjongPiece::ForgetLook()
{
    if (m_LinkedBoard != nullptr)
        m_LinkedBoard->ForgetLook(m_LinkedCell);
}

std::shared_ptr<CPanel> CMahjongPiece::GetLockPanel() const
{
    return m_LockPanel.lock();
}

// A piece without a board above it behaves as if additive selection were on, with the intensity of
// 0.5 that AdditiveIntensity falls back to.
bool CMahjongPiece::UsesAdditiveSelection() const
{
    std::shared_ptr<CMahjongMinigame> board = GetMinigame();
    return board ? board->UsesAdditiveSelection() : true;
}

float CMahjongPiece::AdditiveIntensity() const
{
    std::shared_ptr<CMahjongMinigame> board = GetMinigame();
    return board ? board->GetAdditiveIntensity() : 0.5f;
}

// The target is computed from the new place, which then becomes the current place at once, so the
// rules see the piece at its destination while its picture is still under way. Input stays off
// until the landing in Update or FastForward. A piece that is already moving or vanishing ignores
// the call.
void CMahjongPiece::StartMove()
{
    if (m_State != kIdle)
        return;
    m_MotionTime = 0.0f;
    m_State = kMoving;
    m_MotionDuration = kMoveDuration;
    m_StartPosition = GetPosition();
    std::shared_ptr<CMahjongMinigame> board = GetMinigame();
    m_TargetPosition = board ? board->PlaceOf(m_NewColumn, m_NewRow, m_NewLayer, GetWidth(), GetHeight())
                             : m_StartPosition;
    SetNoInput(true);
    SetPlace(m_NewLayer, m_NewColumn, m_NewRow);
    NoteCellState();
}

// A piece leaves in one of two ways: with a scenario, whose end finishes the piece, or with the
// built-in fade. The effect is used only along with a scenario.
void CMahjongPiece::Collect(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CParticleEffect2D>& effect)
{
    if (m_State != kIdle)
        return;
    if (scenario)
    {
        m_CollectScenario = scenario;
        if (!scenario->IsPlaying())
            scenario->Play();
        // A negative duration marks the scenario's way out: Update tests for a duration above 0 to
        // choose the fade, and otherwise waits for the scenario to stop.
        m_MotionDuration = -1.0f;
        if (effect)
        {
            StartEffect(*effect);
            m_CollectEffect = effect;
        }
    }
    else
    {
        m_MotionTime = 0.0f;
        m_MotionDuration = kFadeDuration;
    }
    // From here on the cell no longer counts as occupied, so the neighbours become free and the
    // remaining pieces are counted without this one, although its picture is still in sight.
    m_State = kVanishing;
    NoteCellState();
    SetNoInput(true);
}

// Locking builds a panel with the lock's picture, but only when a texture is given; without one
// the piece is locked with nothing to show for it. Unlocking plays the panel that is there and
// leaves it visible, and Update hides it once it has stopped playing. A given effect is started
// either way and deletes itself.
void CMahjongPiece::SetLocked(bool locked, const std::string& lockTexture,
                              const std::shared_ptr<CParticleEffect2D>& effect)
{
    m_Locked = locked;
    NoteCellState();
    if (locked && !lockTexture.empty())
    {
        auto lock = DynamicCast<CPanel>(CreateChildByClassName("CPanel", "lock"));
        m_LockPanel = reference_ptr<CPanel>(lock);
        if (lock)
        {
            lock->SetTexture(lockTexture);
            lock->SetSizeFromTexture();
            lock->SetPivotInCenter(true);
            lock->SetPosition(vec2{0.0f, 0.0f});
            lock->SetBlendMode(1);
            lock->SetNoInput(true);
        }
    }
    else if (!locked)
    {
        if (std::shared_ptr<CPanel> lock = m_LockPanel.lock())
            lock->Play();
    }
    if (effect)
    {
        StartEffect(*effect);
        effect->SetAutoDelete(true);
    }
}

// ---- Looks

IGfxImage2D* CMahjongPiece::EnsureOverlay()
{
    // The overlay is made on first need and reused afterwards. It starts fully transparent, with
    // m_OverlayColor holding the same colour, so the comparison in SetOverlayColor is true from
    // the start. When no image can be had, the drawable is removed again and null returned, and
    // the next call tries anew.
    if (m_OverlayImage != nullptr)
        return m_OverlayImage;
    m_Overlay = AddImage2D();
    m_OverlayImage = m_Overlay ? m_Overlay->AsImage2D() : nullptr;
    if (m_OverlayImage == nullptr)
    {
        if (m_Overlay)
            RemoveGfx(m_Overlay);
        m_Overlay.reset();
        return nullptr;
    }
    m_OverlayImage->SetBlendMode(2);
    m_OverlayImage->SetTexture(GetTextureName());
    m_OverlayImage->SetSize(GetWidth(), GetHeight());
    m_OverlayColor = color{0.0f, 0.0f, 0.0f, 0.0f};
    m_OverlayImage->SetColor(m_OverlayColor);
    m_OverlayImage->SetVisible(true);
    ForgetLook();
    return m_OverlayImage;
}

// After this the next SetOverlayColor builds a new overlay from the texture and size the piece has
// then. ReconcileHOPairs relies on that after it has changed a piece's picture.
void CMahjongPiece::DropOverlay()
{
    if (m_Overlay)
        RemoveGfx(m_Overlay);
    m_Overlay.reset();
    m_OverlayImage = nullptr;
    ForgetLook();
}

// Skips the write when the colour is already in place, which also keeps the given look valid. The
// call creates the overlay when there is none, even for a transparent colour, and does nothing
// when none can be made.
void CMahjongPiece::SetOverlayColor(const color& value)
{
    IGfxImage2D* overlay = EnsureOverlay();
    if (overlay == nullptr || m_OverlayColor == value)
        return;
    overlay->SetColor(value);
    m_OverlayColor = value;
    ForgetLook();
}

void CMahjongPiece::ShowSelected()
{
    std::shared_ptr<CMahjongMinigame> board = GetMinigame();
    // The piece's own colour has to be set first, because the overlay's colour is derived from the
    // absolute colour that results. With an absolute alpha of 1 and an intensity of 0.5 the
    // overlay is drawn at alpha 0.5.
    SetColor(board ? board->GetSelectionColor() : color{0.6f, 0.6f, 0.6f, 1.0f});
    if (UsesAdditiveSelection())
    {
        color lit = GetColorAbsolute();
        lit.a *= AdditiveIntensity();
        SetOverlayColor(lit);
    }
}

void CMahjongPiece::ShowUnselected()
{
    SetColor(kWhite);
    if (UsesAdditiveSelection())
        SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
}

// A selected piece keeps its selection colours and only notes the hover, so that DeselectPiece can
// light it again afterwards. The flag is set in every case.
void CMahjongPiece::StartHover()
{
    if (!m_Selected)
    {
        if (UsesAdditiveSelection())
        {
            color lit = GetColorAbsolute();
            lit.a *= AdditiveIntensity();
            SetOverlayColor(lit);
        }
        else if (std::shared_ptr<CMahjongMinigame> board = GetMinigame())
        {
            SetColor(board->GetHighlightColor());
        }
    }
    m_Hovered = true;
    ForgetLook();
}

void CMahjongPiece::EndHover()
{
    if (!m_Selected)
    {
        if (UsesAdditiveSelection())
            SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        else
            SetColor(kWhite);
    }
    m_Hovered = false;
    ForgetLook();
}

void CMahjongPiece::RefreshLook()
{
    if (std::shared_ptr<CMahjongMinigame> board = GetMinigame())
    {
        RefreshLook(*board);
        return;
    }
    // Reached only without a board, where no rule can say whether the piece is free. The faint red
    // tint is set last because the two calls before it may set white.
    EndHover();
    ShowUnselected();
    SetColor(color{1.0f, 0.9f, 0.9f, 1.0f});
}

// The rules' steps (white, the hover, the selection; or the hover ended, unselected and the blocked
// colour) come to one colour and one overlay colour, set once each. A hovered piece keeps its hover: the
// selection step's white would drop the light under the pointer at every refresh.
void CMahjongPiece::RefreshLook(const CMahjongMinigame& board)
{
    RefreshLook(board, board.IsPieceFree(*this));
}

// Takes the answer to whether the piece is free from the caller, so that RefreshBoard can work it
// out from the cell flags instead of asking the rules for each piece. Selection wins over hover,
// and hover over plain white.
void CMahjongPiece::RefreshLook(const CMahjongMinigame& board, bool free)
{
    const bool additive = board.UsesAdditiveSelection();
    // A moving piece is not shown as blocked even when its new place is covered; the refresh at
    // its landing decides that. A locked piece is not free and so takes the blocked colour. Losing
    // its freedom also ends the hover.
    if (m_State != kMoving && !free)
    {
        m_Hovered = false;
        SetLookColor(board.GetNotCollectableColor());
        if (additive)
            SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        return;
    }
    const bool hoverColour = m_Hovered && !m_Selected && !additive;
    SetLookColor(m_Selected ? board.GetSelectionColor() : hoverColour ? board.GetHighlightColor() : kWhite);
    if (!additive)
        return;
    if (m_Selected || m_Hovered)
    {
        color lit = GetColorAbsolute();
        lit.a *= board.GetAdditiveIntensity();
        SetOverlayColor(lit);
    }
    else
    {
        SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    }
}

// ---- Overrides

void CMahjongPiece::SetTexture(const std::string& name)
{
    // The base call comes first because the overlay copies the texture name it leaves. The match
    // number is dropped both in the piece and in its cell: PiecesMatch reads the first and
    // CountAvailableMoves the second, and an old number in either would pair the piece by its
    // former picture.
    CPanel::SetTexture(name);
    m_MatchTexture = -1;
    if (m_LinkedBoard != nullptr)
        m_LinkedBoard->ForgetTexture(m_LinkedCell);
    if (m_OverlayImage != nullptr)
        m_OverlayImage->SetTexture(GetTextureName());
}

bool CMahjongPiece::IsAnimating(float& remaining)
{
    if (m_State != kIdle)
        return true;
    return CPanel::IsAnimating(remaining);
}

void CMahjongPiece::FastForward()
{
    CPanel::FastForward();
    if (m_State == kVanishing)
    {
        m_MotionTime = m_MotionDuration;
        SetAlpha(0.0f);
        SetScale(vec2{kVanishedScale, kVanishedScale});
        SetVisible(false);
        m_State = kIdle;
        NoteCellState();
        // Idle again but gone: the grid lets it go now rather than at its next refresh.
        if (std::shared_ptr<CMahjongMinigame> board = GetMinigame())
            board->ForgetPiece(this);
    }
    else if (m_State == kMoving)
    {
        m_MotionTime = m_MotionDuration;
        SetPosition(m_TargetPosition);
        // The state goes back to idle before the look is refreshed, since a moving piece is exempt
        // from the blocked colour and would otherwise land looking free on a covered place.
        m_State = kIdle;
        NoteCellState();
        RefreshLook();
        SetNoInput(false);
    }
}

void CMahjongPiece::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Locked)
    {
        // The lock's picture stays until its unlocking animation has run out, although the piece
        // is playable from the moment SetLocked cleared the flag.
        std::shared_ptr<CPanel> lock = m_LockPanel.lock();
        if (lock && lock->IsVisible() && !lock->IsPlaying())
            lock->SetVisible(false);
    }
    m_IdleTimer -= frameTime;
    if (m_IdleTimer < 0.0f)
    {
        Play();
        std::shared_ptr<CMahjongMinigame> board = GetMinigame();
        const float interval = board ? board->GetIdleInterval() : 40.0f;
        // The wait lies between half the interval and one and a half times it: with the default of
        // 40 that is 20 to 60.
        m_IdleTimer = RandomUnit() * interval + interval * 0.5f;
        // An interval that is no time at all (0, negative, not a number) waits the default once.
        if (!(m_IdleTimer > 0.0f))
            m_IdleTimer = 40.0f;
    }
    // The alpha doubles as the end mark: once it is 0 the piece is finished and this branch no
    // longer runs, although its state stays vanishing until the board drops it.
    if (m_State == kVanishing && GetColor().a > 0.0f)
    {
        if (m_MotionDuration > 0.0f)
        {
            m_MotionTime += frameTime;
            if (m_MotionTime > m_MotionDuration)
            {
                m_MotionTime = m_MotionDuration;
                SetAlpha(0.0f);
                SetScale(vec2{kVanishedScale, kVanishedScale});
                SetVisible(false);
            }
            else
            {
                // Both values run linearly. Halfway through, the alpha is 0.5 and the scale lies
                // midway between 1 and kVanishedScale. The exact end is handled above, so part
                // does not go beyond 1.
                const float part = m_MotionTime / m_MotionDuration;
                SetAlpha(1.0f - part);
                const float scale = 1.0f - (1.0f - kVanishedScale) * part;
                SetScale(vec2{scale, scale});
            }
        }
        else
        {
            // A scenario that has been destroyed counts as finished, so the piece still
            // disappears. Only the emitters are stopped, which lets particles already in the air
            // live out their time.
            std::shared_ptr<CScenario> scenario = m_CollectScenario.lock();
            if (!scenario || !scenario->IsPlaying())
            {
                if (std::shared_ptr<CParticleEffect2D> effect = m_CollectEffect.lock())
                    effect->StopEmitters();
                m_CollectScenario.reset();
                SetAlpha(0.0f);
            }
        }
    }
    else if (m_State == kMoving)
    {
        m_MotionTime += frameTime;
        // Written as a negated comparison so that a time that is not a number also ends the
        // flight, instead of leaving the piece moving with its input off.
        if (!(m_MotionTime <= m_MotionDuration))
        {
            SetPosition(m_TargetPosition);
            m_MotionTime = m_MotionDuration;
            m_State = kIdle;
            NoteCellState();
            RefreshLook();
            SetNoInput(false);
        }
        else
        {
            // The outer points make the flight start quickly, at a slope of 0.55, and settle
            // slowly, at 0.05. After half the time the piece has covered 0.5625 of the way. The
            // end lands on the target exactly, through the branch above.
            const float k = MahjongCatmullRom(-0.1f, 0.0f, 1.0f, 0.1f, m_MotionTime / m_MotionDuration);
            SetPosition(m_StartPosition + (m_TargetPosition - m_StartPosition) * k);
        }
    }
}

void CMahjongPiece::OnLoad()
{
    CPanel::OnLoad();
    ShowUnselected();
    EndHover();
    RefreshLook();
}

void CMahjongPiece::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // A null field stands for a change that names no field: the picture, the cell's number and the
    // given look are then all dropped. The return is needed because the code below reads the
    // field's name.
    if (field == nullptr || field->GetName() == "Texture Name")
    {
        m_MatchTexture = -1;
        if (m_LinkedBoard != nullptr)
            m_LinkedBoard->ForgetTexture(m_LinkedCell);
        if (field == nullptr)
            ForgetLook();
        return;
    }
    // Every move and every colour step comes here: only the picture drops the match number, only the
    // colours the given look.
    const std::string_view name = field->GetName();
    if (name == "Color" || name == "Force Color" || name == "Visible")
        ForgetLook();
    else if (m_OverlayImage != nullptr && (name == "Width" || name == "Height"))
        m_OverlayImage->SetSize(GetWidth(), GetHeight());
}

void CMahjongPiece::UpdateGfxColor()
{
    // The base call has painted the overlay with the piece's colour, so m_OverlayColor is brought
    // in line with it before anything is compared. Without that, SetOverlayColor could find the
    // wanted colour in the old record and skip the write, leaving the overlay at full strength.
    CPanel::UpdateGfxColor();
    if (m_OverlayImage == nullptr || !UsesAdditiveSelection())
        return;
    // The colour pass gives every drawable the piece's colour: the additive copy takes its own again.
    m_OverlayColor = GetColorAbsolute();
    if (m_Selected)
    {
        color lit = GetColorAbsolute();
        lit.a *= AdditiveIntensity();
        SetOverlayColor(lit);
    }
    else if (m_Hovered)
    {
        // Only additive mode gets this far, so StartHover and EndHover touch just the overlay here
        // and set no piece colour from within the colour pass.
        StartHover();
    }
    else
    {
        EndHover();
    }
}

void CMahjongPiece::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    std::shared_ptr<CMahjongMinigame> board = GetMinigame();
    // Only a free piece lights up. Leaving needs no such test: a piece that was lit and has been
    // blocked since still has to lose its hover.
    if (board && board->IsPieceFree(*this))
        StartHover();
}

void CMahjongPiece::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (m_Hovered)
        EndHover();
}

void CMahjongPiece::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CMahjongMinigame> board = GetMinigame();
    // Clicks are dropped while the board is not interactive, is busy or shows its hint screen.
    // Whether the piece is free is not asked here but in OnPieceClicked.
    if (!board || !board->IsInteractive() || board->IsBusy() || board->IsHintScreenVisible())
        return;
    // A hidden cursor swallows the click; where there is no cursor service at all, the click goes
    // through.
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor; cursor && !cursor->GetCurrentCursor().visible)
        return;
    board->OnPieceClicked(*this);
}

void CMahjongPiece::Destroy()
{
    // Uses the board found earlier and does not search the ancestors again while the object is
    // being taken down. If no board was ever looked up, the destructor still clears the cell
    // through the link.
    if (std::shared_ptr<CMahjongMinigame> board = m_Minigame.lock())
        board->ForgetPiece(this);
    m_Overlay.reset();
    m_OverlayImage = nullptr;
    CPanel::Destroy();
}

// ---- The board: fields ----------------------------------------------------------------------------------

bool CMahjongMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMahjongMinigame;
    type->AddField(CreateVectorField("", "Level description", &C::m_LevelDescription));
    type->AddField(CreateField("", "Piece width", &C::m_PieceWidth));
    type->AddField(CreateField("", "Piece height", &C::m_PieceHeight));
    type->AddField(CreateField("", "Piece margin X", &C::m_MarginX));
    type->AddField(CreateField("", "Piece margin Y", &C::m_MarginY));
    type->AddField(CreateField("", "Piece parent", &C::m_PieceParent));
    type->AddField(CreateField("", "Collect sound", &C::m_CollectSound)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Selection color", &C::m_SelectionColor));
    type->AddField(CreateField("", "Highlight color", &C::m_HighlightColor));
    type->AddField(CreateField("", "Pieces to collect count", &C::m_CounterLabel));
    type->AddField(CreateField("", "Not collectable color", &C::m_NotCollectableColor));
    type->AddField(CreateField("", "Hint particle effect 1", &C::m_HintEffect1));
    type->AddField(CreateField("", "Hint particle effect 2", &C::m_HintEffect2));
    type->AddField(CreateField("", "Unlock piece particle effect", &C::m_UnlockEffect));
    type->AddField(CreateField("", "Layer offset X", &C::m_LayerOffsetX));
    type->AddField(CreateField("", "Layer offset Y", &C::m_LayerOffsetY));
    type->AddField(CreateField("", "Selection panel 1", &C::m_SelectionPanel));
    type->AddField(CreateField("", "Collection scenario", &C::m_CollectionScenario));
    type->AddField(CreateField("", "Collection effect", &C::m_CollectionEffect));
    type->AddField(CreateField("", "Use additive selection", &C::m_UseAdditiveSelection));
    type->AddField(CreateField("", "Additive layer intensity", &C::m_AdditiveIntensity));
    type->AddField(CreateField("", "Idle animation interval", &C::m_IdleInterval));
    type->AddField(CreateField("", "Pieces unlock sound", &C::m_UnlockSound)) | FieldFlags(kFieldFileName);
    // The registered name leads to PerformShuffleFunction, which takes no argument and supplies
    // the first-shuffle flag itself, not to the method that is called PerformShuffle.
    type->AddFunction(CreateFunction("PerformShuffle", &C::PerformShuffleFunction));
    type->AddFunction(CreateFunction("Squeeze", &C::Squeeze));
    type->AddField(SetFieldFlags(CreateField("Events", kAutomaticReshuffleEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

CMahjongMinigame::CMahjongMinigame() = default;
CMahjongMinigame::~CMahjongMinigame()
{
    // The pieces still in the grid are alive (a piece leaves its cell as it goes): none keeps the board.
    for (CMahjongPiece* piece : m_Grid)
    {
        if (piece != nullptr)
            piece->LinkCell(nullptr, -1);
    }
}

float CMahjongMinigame::RandomUnit()
{
    // Draws from the default sequence, which the deals and shuffles use. An extra draw here
    // changes the results of those that follow, which is why the pieces' idle timers have a stream
    // of their own.
    return static_cast<float>(NiloRand() % kRandomSteps) / static_cast<float>(kRandomSteps);
}

int32_t CMahjongMinigame::RandomIndex(int32_t count)
{
    // With a count of 5, a draw of 0.5 gives 2.5 and so index 2. The upper limit catches a product
    // that rounds up to the count itself. A count of 0 returns 0, so callers that index with the
    // result must make sure the list is not empty.
    return std::min(static_cast<int32_t>(RandomUnit() * static_cast<float>(count)), std::max(count - 1, 0));
}

void CMahjongMinigame::TwoRandomIndices(int32_t count, int32_t& first, int32_t& second)
{
    // Two different indices without retrying: the second is drawn from one fewer and steps over
    // the first. With a count of 5 and a first of 2, a drawn 1 stays 1, while 2 and 3 become 3 and
    // 4. The count must be at least 2; with 1, the second index would be out of range.
    first = RandomIndex(count);
    second = RandomIndex(count - 1);
    if (second >= first)
        ++second;
}

// ---- Layout and grid ------------------------------------------------------------------------------------

bool CMahjongMinigame::ParseLevelDescription()
{
    // The sizes are cleared before anything is checked, so a rejected layout leaves a board of
    // zero layers that the loops over the grid pass over. They are written at the very end, once
    // everything has held.
    m_Columns = 0;
    m_Rows = 0;
    m_Layers = 0;
    m_PieceCount = 0;
    if (m_LevelDescription.empty())
        return false;
    std::vector<std::string> texts;
    texts.reserve(m_LevelDescription.size());
    for (const std::string& raw : m_LevelDescription)
        texts.push_back(MahjongLayerText(raw));
    const std::string& first = texts.front();
    const size_t firstBreak = first.find('\n');
    // The first layer sets the measure for the others: the length of its first line is the column
    // count, and its line breaks plus one are the rows. The text XX. over .XX gives 3 columns and
    // 2 rows. A break at the very end adds a row without places.
    const int64_t columns = static_cast<int64_t>(firstBreak == std::string::npos ? first.size() : firstBreak);
    const int64_t rows = 1 + std::count(first.begin(), first.end(), '\n');
    for (const std::string& text : texts)
    {
        int64_t lines = 1;
        size_t start = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start))
        {
            if (static_cast<int64_t>(at - start) != columns)
                return false;
            ++lines;
            start = at + 1;
        }
        if (lines != rows)
            return false;
    }
    const int64_t cells = columns * rows * static_cast<int64_t>(texts.size());
    int64_t pieces = 0;
    for (const std::string& text : texts)
    {
        for (int64_t r = 0; r < rows; ++r)
        {
            for (int64_t c = 0; c < columns; ++c)
            {
                // The last line is not measured: a short one has no more places.
                const size_t at = static_cast<size_t>(r * (columns + 1) + c);
                if (at < text.size() && text[at] == 'X')
                    ++pieces;
            }
        }
    }
    // An odd number of pieces cannot be split into pairs, so the layout is refused. The product
    // was formed in 64 bits so that a grid too large for 32-bit cell numbers is noticed here.
    if (pieces % 2 != 0 || cells > std::numeric_limits<int32_t>::max())
        return false;
    if (pieces > kMaxPieces)
    {
        TV_LOG_ERROR(1, "Mahjong board %s: %lld pieces in its layout, more than %d; nothing is built.",
                     GetPath().c_str(), static_cast<long long>(pieces), kMaxPieces);
        return false;
    }
    m_Columns = static_cast<int32_t>(columns);
    m_Rows = static_cast<int32_t>(rows);
    m_Layers = static_cast<int32_t>(texts.size());
    m_PieceCount = static_cast<int32_t>(pieces);
    return true;
}

bool CMahjongMinigame::IsInGrid(int32_t layer, int32_t row, int32_t column) const
{
    return layer >= 0 && layer < m_Layers && row >= 0 && row < m_Rows && column >= 0 && column < m_Columns;
}

CMahjongPiece* CMahjongMinigame::PieceAt(int32_t layer, int32_t row, int32_t column) const
{
    return IsInGrid(layer, row, column) ? m_Grid[static_cast<size_t>(CellIndex(layer, row, column))] : nullptr;
}

void CMahjongMinigame::ResizeGrid()
{
    // The pieces are unlinked before the arrays are replaced; a piece that kept its old cell
    // number would report its state into a grid where that number means another place. The four
    // arrays share one length and one index, and -1 stands for a picture number not yet looked up.
    for (CMahjongPiece* piece : m_Grid)
    {
        if (piece != nullptr)
            piece->LinkCell(nullptr, -1);
    }
    const size_t cells = static_cast<size_t>(m_Layers) * static_cast<size_t>(m_Rows) * static_cast<size_t>(m_Columns);
    m_Grid.assign(cells, nullptr);
    m_CellState.assign(cells, 0);
    m_CellLook.assign(cells, 0);
    m_CellTexture.assign(cells, -1);
}

// The one place where a cell's occupant changes once the grid stands. It keeps both directions in
// step: the grid points to the piece, and the piece knows its board and cell.
void CMahjongMinigame::SetCell(size_t index, CMahjongPiece* piece)
{
    CMahjongPiece* old = m_Grid[index];
    // The same piece again is not unlinked; its flags are read anew, and the look and picture
    // number are forgotten so that they are worked out again.
    if (old == piece)
    {
        m_CellState[index] = piece != nullptr ? piece->GetCellFlags() : 0;
        m_CellLook[index] = 0;
        m_CellTexture[index] = -1;
        return;
    }
    // The former occupant loses its link only if that link still names this cell, since it may
    // already have been entered elsewhere.
    if (old != nullptr && old->GetLinkedCell() == static_cast<int32_t>(index))
        old->LinkCell(nullptr, -1);
    m_Grid[index] = piece;
    m_CellState[index] = piece != nullptr ? piece->GetCellFlags() : 0;
    m_CellLook[index] = 0;
    m_CellTexture[index] = -1;
    if (piece == nullptr)
        return;
    // A piece entered here from another cell (of this board or another) leaves that one: a grid never keeps
    // a piece whose going it would not hear of.
    CMahjongMinigame* before = piece->GetLinkedBoard();
    const int32_t beforeCell = piece->GetLinkedCell();
    // The nested call empties the piece's earlier cell and, as the piece is still linked there,
    // clears its link too. The new link therefore has to be set after it, or it would be wiped out
    // again.
    if (before != nullptr && (before != this || beforeCell != static_cast<int32_t>(index)) &&
        static_cast<size_t>(beforeCell) < before->m_Grid.size() &&
        before->m_Grid[static_cast<size_t>(beforeCell)] == piece)
        before->SetCell(static_cast<size_t>(beforeCell), nullptr);
    piece->LinkCell(this, static_cast<int32_t>(index));
}

void CMahjongMinigame::NoteCellState(const CMahjongPiece& piece, int32_t cell)
{
    const auto index = static_cast<size_t>(cell);
    // A report that no longer fits, from a number outside the grid or a cell that now holds
    // another piece, is ignored. The look is forgotten only when the flags really changed, which
    // keeps RefreshBoard cheap.
    if (cell < 0 || index >= m_Grid.size() || m_Grid[index] != &piece)
        return;
    const uint8_t state = piece.GetCellFlags();
    if (state != m_CellState[index])
    {
        m_CellState[index] = state;
        m_CellLook[index] = 0;
    }
}

void CMahjongMinigame::ForgetPiece(const CMahjongPiece* piece)
{
    if (m_Selected.lock().get() == piece)
        m_Selected.reset();
    // Where its place says, else wherever it was entered.
    const int32_t l = piece->GetBoardLayer();
    const int32_t r = piece->GetRow();
    const int32_t c = piece->GetColumn();
    if (IsInGrid(l, r, c) && m_Grid[static_cast<size_t>(CellIndex(l, r, c))] == piece)
    {
        SetCell(static_cast<size_t>(CellIndex(l, r, c)), nullptr);
        return;
    }
    // After StartMove a piece already names its destination while the grid still holds it in the
    // old cell, until RebuildGrid runs. In that span the place leads to the wrong cell, and the
    // whole grid has to be searched.
    for (size_t i = 0; i < m_Grid.size(); ++i)
    {
        if (m_Grid[i] == piece)
            SetCell(i, nullptr);
    }
    if (m_Selected.lock().get() == piece)
        m_Selected.reset();
}

vec2 CMahjongMinigame::PlaceOf(int32_t column, int32_t row, int32_t layer, float width, float height) const
{
    const bool inProject = HasProject();
    const float centreX = inProject ? 0.0f : 1280.0f;
    const float centreY = inProject ? 0.0f : 768.0f;
    // The margin is the overlap between neighbours. With a width of 60, a margin of 10 and 4
    // columns the step is 50, so in a project column 1 of layer 0 lies at x = -50. On layer 1 with
    // an offset of 2 it lies at -58, because each layer shifts by its offset less the margin.
    const float stepX = width - m_MarginX;
    const float stepY = height - m_MarginY;
    const auto l = static_cast<float>(layer);
    return vec2{centreX / 2.0f - l * m_MarginX - stepX * static_cast<float>(m_Columns) / 2.0f +
                    stepX * static_cast<float>(column) + l * m_LayerOffsetX,
                centreY / 2.0f - l * m_MarginY - stepY * static_cast<float>(m_Rows) / 2.0f +
                    stepY * static_cast<float>(row) + l * m_LayerOffsetY};
}

void CMahjongMinigame::PlacePiece(CMahjongPiece& piece, int32_t column, int32_t row, int32_t layer)
{
    const auto width = static_cast<float>(m_PieceWidth);
    const auto height = static_cast<float>(m_PieceHeight);
    piece.SetWidth(width);
    piece.SetHeight(height);
    piece.SetPivot(vec2{width / 2.0f, height / 2.0f});
    piece.SetPosition(PlaceOf(column, row, layer, width, height));
    piece.SetBlendMode(1);
    piece.SetPlace(layer, column, row);
}

// The order is layer first, then column, then row, and callers rely on it: the last entry comes
// from the highest layer still in use, which is how SqueezeLastStack finds the top of a stack.
// Vanishing pieces are left out, and the list passed in is overwritten.
void CMahjongMinigame::GridPieces(std::vector<CMahjongPiece*>& out) const
{
    out.clear();
    for (int32_t l = 0; l < m_Layers; ++l)
        for (int32_t c = 0; c < m_Columns; ++c)
            for (int32_t r = 0; r < m_Rows; ++r)
            {
                CMahjongPiece* piece = m_Grid[static_cast<size_t>(CellIndex(l, r, c))];
                if (piece != nullptr && IsIdleOrMoving(*piece))
                    out.push_back(piece);
            }
}

int32_t CMahjongMinigame::CountRemainingPieces() const
{
    int32_t count = 0;
    for (const CMahjongPiece* piece : m_Grid)
        count += piece != nullptr && IsIdleOrMoving(*piece) ? 1 : 0;
    return count;
}

void CMahjongMinigame::RestoreGrid()
{
    if (!ParseLevelDescription())
        m_Layers = m_Rows = m_Columns = 0;
    ResizeGrid();
    std::vector<std::shared_ptr<CMahjongPiece>> pieces;
    // The pieces are looked for at any depth below the board, not just among its direct children.
    CollectDescendants<CMahjongPiece>(static_cast<const CHierarchyObject*>(this), pieces);
    for (const std::shared_ptr<CMahjongPiece>& piece : pieces)
    {
        // A piece collected before the save keeps its place but is no longer on the board.
        if (piece->IsGone())
            continue;
        const int32_t l = piece->GetBoardLayer();
        const int32_t r = piece->GetRow();
        const int32_t c = piece->GetColumn();
        // If two pieces claim one cell, the first one found keeps it and the later one is logged
        // and left without a cell. The same goes for a place outside the present layout, for
        // instance when the layout has become smaller since the save.
        if (!IsInGrid(l, r, c) || m_Grid[static_cast<size_t>(CellIndex(l, r, c))] != nullptr)
        {
            TV_LOG_WARNING(1, "Mahjong piece %s: its saved place (layer %d, row %d, column %d) is not a free cell "
                              "of the layout; it stays out of the board.",
                           piece->GetPath().c_str(), l, r, c);
            continue;
        }
        SetCell(static_cast<size_t>(CellIndex(l, r, c)), piece.get());
    }
}

void CMahjongMinigame::RefreshBoard()
{
    // A given look stands while the look fields it was given with do.
    const SLookFields fields{m_SelectionColor, m_HighlightColor, m_NotCollectableColor, m_AdditiveIntensity,
                             m_UseAdditiveSelection};
    if (!(fields == m_GivenLookFields))
    {
        std::fill(m_CellLook.begin(), m_CellLook.end(), uint8_t{0});
        m_GivenLookFields = fields;
    }
    // One pass: only a vanishing piece goes from sight on its own (RestoreGrid enters no piece that is gone
    // already), and a vanishing piece frees its neighbours already, so taking it out changes no look. A
    // piece is asked only when the look it would get differs from the one it was given, or that one no
    // longer stands (the piece forgets it as its colour, overlay, hover, selection or visibility changes);
    // a vanishing one seen still in sight is asked again only after such a change.
    const int32_t layers = m_Layers;
    const int32_t rows = m_Rows;
    const int32_t columns = m_Columns;
    const uint8_t* states = m_CellState.data();
    uint8_t* looks = m_CellLook.data();
    for (int32_t l = 0; l < layers; ++l)
        for (int32_t c = 0; c < columns; ++c)
            for (int32_t r = 0; r < rows; ++r)
            {
                // The number runs along the columns, then the rows, then the layers. On a board of
                // 2 layers, 3 rows and 4 columns, layer 1, row 2, column 3 is (1 * 3 + 2) * 4 + 3
                // = 23, the last of 24 cells.
                const auto index = static_cast<size_t>((l * rows + r) * columns + c);
                const uint8_t state = states[index];
                if ((state & kCellOccupied) != 0)
                {
                    const bool free = (state & kCellPlayable) != 0 &&
                                      SidesOpenIn(states + index, l, c, layers, rows * columns, columns, 0);
                    const uint8_t look =
                        (state & kCellMoving) == 0 && !free ? kLookGiven | kLookBlocked : kLookGiven;
                    if (looks[index] == look)
                        continue;
                    // The look is recorded after the call and not before it: setting the colours
                    // makes the piece forget its given look, which would wipe out an entry made
                    // earlier and cause the piece to be asked again at each refresh.
                    m_Grid[index]->RefreshLook(*this, free);
                    looks[index] = look;
                }
                else if (looks[index] != kLookInSight)
                {
                    // A piece is dropped once it is out of sight; one still fading is noted and
                    // then skipped. SetCell writes into the arrays without resizing them, so the
                    // pointers taken before the loop stay valid.
                    CMahjongPiece* piece = m_Grid[index];
                    if (piece != nullptr && piece->IsGone())
                        SetCell(index, nullptr);
                    else
                        looks[index] = kLookInSight;
                }
            }
}

void CMahjongMinigame::RebuildGrid()
{
    // The pieces have to be listed before the grid is emptied, since the grid is the only source
    // of the list. Vanishing pieces are not in it: they lose their cell here and finish their fade
    // without one.
    GridPieces(m_Scratch);
    ResizeGrid();
    for (CMahjongPiece* piece : m_Scratch)
    {
        // The new place is taken over for each listed piece, moved or not. A new place outside the
        // grid would leave the piece without a cell and so out of the board's rules.
        piece->SetPlace(piece->GetNewLayer(), piece->GetNewColumn(), piece->GetNewRow());
        if (IsInGrid(piece->GetBoardLayer(), piece->GetRow(), piece->GetColumn()))
            SetCell(static_cast<size_t>(CellIndex(piece->GetBoardLayer(), piece->GetRow(), piece->GetColumn())), piece);
    }
    // Brings the siblings into the order of layer, row, column by moving each piece up until its
    // child index is j. It has to go in ascending order, as each step fixes one more position at
    // the front. The loop also ends when MoveUp reports that it could not move.
    int32_t j = 0;
    for (int32_t l = 0; l < m_Layers; ++l)
        for (int32_t r = 0; r < m_Rows; ++r)
            for (int32_t c = 0; c < m_Columns; ++c)
            {
                CMahjongPiece* piece = m_Grid[static_cast<size_t>(CellIndex(l, r, c))];
                if (piece == nullptr)
                    continue;
                if (CHierarchyObject* parent = piece->GetParentPtr())
                {
                    while (parent->GetChildIndex(piece) > j && piece->MoveUp())
                    {
                    }
                }
                ++j;
            }
}

// ---- Rules ----------------------------------------------------------------------------------------------

bool CMahjongMinigame::IsPieceFree(const CMahjongPiece& piece, EFreeRule rule) const
{
    // Works from the place the piece itself names, not from its link. A place outside the grid
    // makes the piece not free.
    const int32_t l = piece.GetBoardLayer();
    const int32_t r = piece.GetRow();
    const int32_t c = piece.GetColumn();
    return IsInGrid(l, r, c) && IsFreeAt(piece, l, r, c, rule);
}

bool CMahjongMinigame::IsFreeAt(const CMahjongPiece& piece, int32_t l, int32_t r, int32_t c, EFreeRule rule) const
{
    // The three rules differ in the state they accept: play wants an idle, unlocked piece;
    // counting also takes one that is still flying; dealing asks nothing of the piece and looks at
    // its sides alone, because a deal is about places.
    const CMahjongPiece::EState state = piece.GetState();
    if ((rule == kFreeForPlay && (state != CMahjongPiece::kIdle || piece.IsLocked())) ||
        (rule == kFreeForCount && (state == CMahjongPiece::kVanishing || piece.IsLocked())))
        return false;
    return AreSidesOpen(static_cast<size_t>(CellIndex(l, r, c)), l, c, rule);
}

bool CMahjongMinigame::AreSidesOpen(size_t index, int32_t l, int32_t c, EFreeRule rule) const
{
    // Only the dealing rule hands the assigned flag on to the side test; for play and counting the
    // mask is 0, so marks left over from a deal have no effect on them.
    return SidesOpenIn(m_CellState.data() + index, l, c, m_Layers, m_Rows * m_Columns, m_Columns,
                       rule == kFreeForDealing ? kCellAssigned : 0);
}

// Gives each distinct picture name a small number, so that matching compares integers instead of
// strings. The two vectors grow together, and -1 means that no ordinary type has the picture.
int32_t CMahjongMinigame::InternTexture(const std::string& name)
{
    for (size_t i = 0; i < m_TextureNames.size(); ++i)
    {
        if (m_TextureNames[i] == name)
            return static_cast<int32_t>(i);
    }
    m_TextureNames.push_back(name);
    m_FirstTypeOfTexture.push_back(-1);
    return static_cast<int32_t>(m_TextureNames.size() - 1);
}

int32_t CMahjongMinigame::MatchTextureOf(CMahjongPiece& piece)
{
    // The number is asked for with the current stamp, because one given before the last
    // PreparePieceTypes belongs to an older table. A missing number is looked up by the texture's
    // name and kept in the piece.
    int32_t id = piece.GetMatchTexture(m_TextureStamp);
    if (id < 0)
    {
        id = InternTexture(piece.GetTextureName());
        piece.SetMatchTexture(id, m_TextureStamp);
    }
    return id;
}

void CMahjongMinigame::PreparePieceTypes()
{
    m_OrdinaryTypes.clear();
    m_HOTypes.clear();
    m_FinalType.reset();
    for (CHierarchyObject* child : GetChildren())
    {
        auto type = DynamicCast<CMahjongPieceType>(child->GetSelf());
        if (!type)
            continue;
        // The final mark is tested first, so a type that is both final and a hidden-object type
        // counts as final. If several children are marked final, the last one is used.
        if (type->IsSpecialFinal())
            m_FinalType = type;
        else if (type->IsHOItem())
            m_HOTypes.push_back(type);
        else
            m_OrdinaryTypes.push_back(type);
    }
    // The pictures as numbers, with the first ordinary type of each; the pieces' numbers of an earlier table
    // no longer hold.
    ++m_TextureStamp;
    std::fill(m_CellTexture.begin(), m_CellTexture.end(), -1);
    m_TextureNames.clear();
    m_FirstTypeOfTexture.clear();
    m_TypeTextures.assign(m_OrdinaryTypes.size(), {});
    for (size_t t = 0; t < m_OrdinaryTypes.size(); ++t)
    {
        for (const std::string& texture : m_OrdinaryTypes[t]->GetTextures())
        {
            const int32_t id = InternTexture(texture);
            // Where two types list the same picture, the first of them in child order owns it.
            if (m_FirstTypeOfTexture[static_cast<size_t>(id)] < 0)
                m_FirstTypeOfTexture[static_cast<size_t>(id)] = static_cast<int32_t>(t);
            m_TypeTextures[t].push_back(id);
        }
    }
    m_TypeSharesTextures.assign(m_OrdinaryTypes.size(), false);
    m_AnyTypeSharesTextures = false;
    for (size_t t = 0; t < m_OrdinaryTypes.size(); ++t)
    {
        for (const int32_t id : m_TypeTextures[t])
        {
            // Only the later type is marked as sharing. With type 0 holding pictures 1 and 2 and
            // type 1 holding 2 and 3, picture 2 belongs to type 0, so type 1 is marked and type 0
            // is not.
            if (m_FirstTypeOfTexture[static_cast<size_t>(id)] != static_cast<int32_t>(t))
                m_TypeSharesTextures[t] = m_AnyTypeSharesTextures = true;
        }
    }
}

bool CMahjongMinigame::PiecesMatch(CMahjongPiece& a, CMahjongPiece& b)
{
    if (&a == &b)
        return false;
    const int32_t textureA = MatchTextureOf(a);
    const int32_t textureB = MatchTextureOf(b);
    bool match = textureA == textureB;
    if (!match)
    {
        // The type of the first argument decides, so the order of the arguments can matter when
        // types share a picture. If type 0 holds pictures 1 and 2 and type 1 holds 2 and 3, then 3
        // with 2 matches but 2 with 3 does not. A picture of no ordinary type matches only itself.
        const int32_t type = m_FirstTypeOfTexture[static_cast<size_t>(textureA)];
        if (type < 0)
            return false;
        const std::vector<int32_t>& textures = m_TypeTextures[static_cast<size_t>(type)];
        match = std::find(textures.begin(), textures.end(), textureB) != textures.end();
    }
    // Two objects of one identifier are one piece (asked last: most pairs differ in their pictures).
    return match && !(a.GetGuid() == b.GetGuid());
}

const std::vector<CMahjongMinigame::SPair>& CMahjongMinigame::GroupPairs(const std::vector<CMahjongPiece*>& pieces)
{
    m_GroupTextures.clear();
    for (CMahjongPiece* piece : pieces)
        m_GroupTextures.push_back(MatchTextureOf(*piece));
    // The result is a reference to m_Pairs, which the next grouping overwrites. Shuffle and
    // ReconcileHOPairs therefore copy it before they go on.
    return GroupPairsOf(pieces, m_GroupTextures);
}

const std::vector<CMahjongMinigame::SPair>&
CMahjongMinigame::GroupPairsOf(const std::vector<CMahjongPiece*>& pieces,
                               const std::vector<int32_t>& textures)
{
    // PiecesMatch on the pictures' numbers: the open candidates keep their first's number, a closed one none.
    constexpr int32_t kClosed = -2;
    // Greedy pairing in the order given: each piece joins the first open entry it matches, or
    // opens an entry of its own. Pictures A, B, A, A give the entries A with A, B alone and A
    // alone, so a null second marks a piece without a partner.
    m_Pairs.clear();
    m_PairTextures.clear();
    const int32_t typeCount = static_cast<int32_t>(m_OrdinaryTypes.size());
    const bool anyShares = m_AnyTypeSharesTextures;
    for (size_t k = 0; k < pieces.size(); ++k)
    {
        CMahjongPiece* piece = pieces[k];
        const int32_t texture = textures[k];
        const int32_t type = m_FirstTypeOfTexture[static_cast<size_t>(texture)];
        bool taken = false;
        if (!anyShares)
        {
            // With no picture in two types, two pictures match exactly when they are one or of one type: the
            // candidates keep that class (the type, or past the types the picture of none), and the first
            // open one of the piece's class is its partner.
            const int32_t kind = type >= 0 ? type : typeCount + texture;
            const int32_t* open = m_PairTextures.data();
            const size_t count = m_PairTextures.size();
            for (size_t i = 0; i < count; ++i)
            {
                // Classes are 0 or more, so a closed entry at -2 cannot be hit. With 3 types, a
                // typeless picture numbered 5 gets class 8, clear of the types 0 to 2. The raw
                // pointer holds through the loop because nothing is appended until it has ended.
                if (open[i] != kind)
                    continue;
                CMahjongPiece* first = m_Pairs[i].first;
                if (first != piece && !(first->GetGuid() == piece->GetGuid()))
                {
                    m_Pairs[i].second = piece;
                    m_PairTextures[i] = kClosed;
                    taken = true;
                    break;
                }
            }
            if (!taken)
            {
                m_Pairs.push_back(SPair{piece, nullptr});
                m_PairTextures.push_back(kind);
            }
            continue;
        }
        for (size_t i = 0; i < m_Pairs.size(); ++i)
        {
            const int32_t open = m_PairTextures[i];
            if (open == kClosed)
                continue;
            // The first's type decides, as PiecesMatch asks it: a picture whose own first type is that one is
            // among its pictures; any other only when the type shares pictures with another.
            bool match = open == texture;
            if (!match)
            {
                // Only a sharing type needs the search through its pictures. For the others, each
                // picture they list has them as its first type, so the comparison of types above
                // has already given the answer.
                const int32_t openType = m_FirstTypeOfTexture[static_cast<size_t>(open)];
                if (openType >= 0 && openType == type)
                    match = true;
                else if (openType >= 0 && m_TypeSharesTextures[static_cast<size_t>(openType)])
                {
                    const std::vector<int32_t>& pictures = m_TypeTextures[static_cast<size_t>(openType)];
                    match = std::find(pictures.begin(), pictures.end(), texture) != pictures.end();
                }
            }
            CMahjongPiece* first = m_Pairs[i].first;
            if (match && first != piece && !(first->GetGuid() == piece->GetGuid()))
            {
                m_Pairs[i].second = piece;
                m_PairTextures[i] = kClosed;
                taken = true;
                break;
            }
        }
        if (!taken)
        {
            m_Pairs.push_back(SPair{piece, nullptr});
            m_PairTextures.push_back(texture);
        }
    }
    return m_Pairs;
}

int32_t CMahjongMinigame::CountAvailableMoves()
{
    m_ScratchFree.clear();
    m_ScratchTextures.clear();
    // The grid's sizes and arrays read once: the lists' writes could otherwise be taken for writes to them.
    const int32_t layers = m_Layers;
    const int32_t rows = m_Rows;
    const int32_t columns = m_Columns;
    const uint8_t* states = m_CellState.data();
    int32_t* textures = m_CellTexture.data();
    CMahjongPiece* const* grid = m_Grid.data();
    for (int32_t l = 0; l < layers; ++l)
        for (int32_t c = 0; c < columns; ++c)
            for (int32_t r = 0; r < rows; ++r)
            {
                const auto index = static_cast<size_t>((l * rows + r) * columns + c);
                if ((states[index] & kCellCountable) == 0 ||
                    !SidesOpenIn(states + index, l, c, layers, rows * columns, columns, 0))
                    continue;
                CMahjongPiece* piece = grid[index];
                int32_t texture = textures[index];
                // The number is kept by cell, so a later count need not touch the piece at all. A
                // change of texture or of occupant sets it back to -1.
                if (texture < 0)
                {
                    texture = MatchTextureOf(*piece);
                    m_CellTexture[index] = texture;
                }
                m_ScratchFree.push_back(piece);
                m_ScratchTextures.push_back(texture);
            }
    // A countable piece is not locked: every candidate with a second is a move.
    int32_t moves = 0;
    // The count is of pairs that can be taken side by side now, not of possible choices: four free
    // pieces of one picture are 2 moves, and three are 1.
    for (const SPair& pair : GroupPairsOf(m_ScratchFree, m_ScratchTextures))
        moves += pair.second != nullptr ? 1 : 0;
    return moves;
}

void CMahjongMinigame::UpdateCounter()
{
    if (std::shared_ptr<CLabel> label = m_CounterLabel.lock())
        label->SetTextKey(std::to_string(CountAvailableMoves()));
}

void CMahjongMinigame::ApplyCounterDifficulty(bool showAgain)
{
    std::shared_ptr<CLabel> label = m_CounterLabel.lock();
    if (!label)
        return;
    std::shared_ptr<CProfileManager> profiles = SceneServices().m_ProfileManager;
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (!profile)
        return;
    // The counter belongs to difficulty 0 alone; any other hides it. Showing it again is left to
    // the calls from Update: while loading, a label that was saved or placed hidden stays so.
    // Without an active profile nothing changes.
    const bool easiest = profile->GetDifficulty() == 0;
    if (!easiest && label->IsVisibleLocal())
        label->SetVisible(false);
    else if (showAgain && easiest && !label->IsVisibleLocal())
        label->SetVisible(true);
}

// ---- Building and dealing -------------------------------------------------------------------------------

void CMahjongMinigame::FillPairTypePool()
{
    // One entry per pair, with the final pair left out since it is not drawn. With 20 pieces, a
    // final type and 4 items to find there are 3 item pairs and (20 - 2) / 2 - 3 = 6 ordinary
    // ones, 9 entries in all. BuildLayout has checked beforehand that the type lists drawn from
    // are not empty.
    m_PairPool.clear();
    std::shared_ptr<CHOInstance> scene = RunningScene();
    const int32_t toFind = scene ? std::max(scene->GetProgressCount(), 0) : 0;
    const int32_t hoPairs = m_FinalType ? std::max(toFind - 1, 0) : toFind;
    for (int32_t i = 0; i < hoPairs; ++i)
        m_PairPool.push_back(m_HOTypes[static_cast<size_t>(RandomIndex(static_cast<int32_t>(m_HOTypes.size())))].get());
    const int32_t ordinary = (m_FinalType ? m_PieceCount - 2 : m_PieceCount) / 2 - hoPairs;
    int32_t appended = 0;
    while (appended < ordinary)
    {
        CMahjongPieceType* type =
            m_OrdinaryTypes[static_cast<size_t>(RandomIndex(static_cast<int32_t>(m_OrdinaryTypes.size())))].get();
        m_PairPool.push_back(type);
        ++appended;
        // A type of four pictures goes in twice, since two pairs ask it for four pictures, as many
        // as it has. If only one ordinary place is left, it goes in once.
        if (type->GetTextures().size() == 4 && appended < ordinary)
        {
            m_PairPool.push_back(type);
            ++appended;
        }
    }
}

void CMahjongMinigame::DealPair(CMahjongPieceType& type, CMahjongPiece& a, CMahjongPiece& b)
{
    for (CMahjongPiece* piece : {&a, &b})
    {
        // Each piece asks for a picture of its own, so the two of a pair may look different;
        // PiecesMatch still joins them when both pictures belong to one ordinary type.
        piece->SetTexture(type.NextTexture());
        piece->SetHitmapFile(type.GetHitmapFile());
        if (!type.GetHitmapFile().empty())
            piece->LoadHitmap();
        if (type.IsHOItem())
            piece->SetHOPicker(true);
    }
}

void CMahjongMinigame::CollectFreePieces(const std::vector<CMahjongPiece*>& pieces, std::vector<CMahjongPiece*>& out) const
{
    out.clear();
    for (CMahjongPiece* piece : pieces)
    {
        if (IsPieceFree(*piece, kFreeForDealing))
            out.push_back(piece);
    }
}

void CMahjongMinigame::BuildLayout()
{
    ResizeGrid();
    m_DealOrder.clear();
    std::shared_ptr<CHierarchyObject> parent = m_PieceParent.lock();
    // The same sums as in FillPairTypePool are made ahead of it, because that method indexes the
    // type lists without a check of its own. Any problem found here ends the build before a piece
    // has been created.
    std::shared_ptr<CHOInstance> scene = RunningScene();
    const int32_t toFind = scene ? std::max(scene->GetProgressCount(), 0) : 0;
    const int32_t hoPairs = m_FinalType ? std::max(toFind - 1, 0) : toFind;
    const int32_t ordinary = (m_FinalType ? m_PieceCount - 2 : m_PieceCount) / 2 - hoPairs;
    if (m_PieceCount == 0)
        return;
    const char* problem = !parent                                         ? "it has no \"Piece parent\""
                          : m_FinalType && m_PieceCount < 2               ? "its final pair has no places"
                          : ordinary < 0                                  ? "the scene has more items than pairs"
                          : hoPairs > 0 && m_HOTypes.empty()              ? "it has no hidden-object piece type"
                          : ordinary > 0 && m_OrdinaryTypes.empty()       ? "it has no ordinary piece type"
                                                                          : nullptr;
    if (problem != nullptr)
    {
        TV_LOG_ERROR(1, "Mahjong board %s is not built: %s.", GetPath().c_str(), problem);
        return;
    }
    FillPairTypePool();

    std::vector<CMahjongPiece*> toDeal;
    toDeal.reserve(static_cast<size_t>(m_PieceCount));
    const auto textOf = [this](int32_t layer)
    { return MahjongLayerText(m_LevelDescription[static_cast<size_t>(layer)]); };
    int32_t created = 0;
    for (int32_t l = 0; l < m_Layers; ++l)
    {
        const std::string text = textOf(l);
        for (int32_t c = 0; c < m_Columns; ++c)
            for (int32_t r = 0; r < m_Rows; ++r)
            {
                // Each line takes one character more than the columns, for its break: with 3
                // columns, row 1, column 2 is character 1 * 4 + 2 = 6. A last line that is too
                // short simply has no places there.
                const size_t at = static_cast<size_t>(r) * static_cast<size_t>(m_Columns + 1) + static_cast<size_t>(c);
                if (at >= text.size() || text[at] != 'X')
                    continue;
                auto piece = DynamicCast<CMahjongPiece>(
                    parent->CreateChildByClassName("CMahjongPiece", "piece" + std::to_string(created)));
                ++created;
                if (!piece)
                    continue;
                SetCell(static_cast<size_t>(CellIndex(l, r, c)), piece.get());
                PlacePiece(*piece, c, r, l);
                toDeal.push_back(piece.get());
            }
    }
    if (toDeal.size() % 2 != 0)
    {
        // A piece that could not be made leaves its partner without a place: the board is not dealt.
        TV_LOG_ERROR(1, "Mahjong board %s: %d of its %d pieces could not be created.", GetPath().c_str(),
                     m_PieceCount - static_cast<int32_t>(toDeal.size()), m_PieceCount);
        return;
    }

    std::vector<CMahjongPiece*> free;
    // Deals pair after pair to two random places that are open under the dealing rule, marking
    // them as assigned for the rounds that follow. When fewer than two are open, the first two
    // undealt places are used. With 20 pieces and a final type, 9 rounds use up the 9 entries and
    // leave the last two places to the final pair.
    while (toDeal.size() >= 3 && !m_PairPool.empty())
    {
        CollectFreePieces(toDeal, free);
        CMahjongPiece* a = toDeal[0];
        CMahjongPiece* b = toDeal[1];
        if (free.size() >= 2)
        {
            int32_t i = 0;
            int32_t j = 0;
            TwoRandomIndices(static_cast<int32_t>(free.size()), i, j);
            a = free[static_cast<size_t>(i)];
            b = free[static_cast<size_t>(j)];
        }
        // The entry is removed after its use, further down, so the pool's mix of types is dealt
        // exactly once.
        const int32_t t = RandomIndex(static_cast<int32_t>(m_PairPool.size()));
        DealPair(*m_PairPool[static_cast<size_t>(t)], *a, *b);
        m_DealOrder.push_back(a->GetSelfAs<CMahjongPiece>());
        m_DealOrder.push_back(b->GetSelfAs<CMahjongPiece>());
        a->SetAssigned(true);
        b->SetAssigned(true);
        std::erase(toDeal, a);
        std::erase(toDeal, b);
        m_PairPool.erase(m_PairPool.begin() + t);
    }
    if (toDeal.size() == 2)
    {
        CMahjongPiece& a = *toDeal[0];
        CMahjongPiece& b = *toDeal[1];
        m_DealOrder.push_back(a.GetSelfAs<CMahjongPiece>());
        m_DealOrder.push_back(b.GetSelfAs<CMahjongPiece>());
        // The last two places of the deal go to the final pair, so that it is the last to be
        // reached. Both pieces take the type's first picture, which makes them match without an
        // ordinary type; the second picture, if there is one, is that of the lock, and without it
        // the pair stays unlocked.
        if (m_FinalType)
        {
            const std::vector<std::string>& textures = m_FinalType->GetTextures();
            for (CMahjongPiece* piece : {&a, &b})
            {
                piece->SetTexture(textures.empty() ? std::string() : textures.front());
                piece->SetHitmapFile(m_FinalType->GetHitmapFile());
                if (!m_FinalType->GetHitmapFile().empty())
                    piece->LoadHitmap();
                piece->SetHOPicker(true);
                if (textures.size() > 1)
                    piece->SetLocked(true, textures[1], nullptr);
            }
        }
        else if (!m_PairPool.empty())
        {
            DealPair(*m_PairPool.front(), a, b);
        }
    }
    m_PairPool.clear();
    RefreshBoard();
}

void CMahjongMinigame::Shuffle()
{
    // Places: the locked pieces first, so that the deal backwards gives their pair the last free places.
    GridPieces(m_Scratch);
    std::vector<CMahjongPiece*> places;
    places.reserve(m_Scratch.size());
    for (CMahjongPiece* piece : m_Scratch)
    {
        piece->SetAssigned(false);
        // Each piece starts with its own place as its goal. One that receives no partner and no
        // other place keeps this, and RebuildGrid then puts it back into the same cell.
        piece->SetNewPlace(piece->GetBoardLayer(), piece->GetColumn(), piece->GetRow());
        if (piece->IsLocked())
            places.insert(places.begin(), piece);
        else
            places.push_back(piece);
    }
    std::vector<SPair> pairs = GroupPairs(places);
    // Moves the locked pair to the end of the list and keeps the order of the others, so that it
    // is dealt last, to the places then left over.
    const auto locked = std::find_if(pairs.begin(), pairs.end(), [](const SPair& pair) { return pair.first->IsLocked(); });
    if (locked != pairs.end())
        std::rotate(locked, locked + 1, pairs.end());
    // A piece without a partner stays where it is, with its marks: its place is nobody else's.
    for (const SPair& pair : pairs)
    {
        if (pair.second == nullptr)
            std::erase(places, pair.first);
    }
    int32_t dealt = 0;
    std::vector<CMahjongPiece*> free;
    for (const SPair& pair : pairs)
    {
        if (pair.second == nullptr)
            continue;
        if (places.size() < 2)
            break;
        CollectFreePieces(places, free);
        // The fallback takes places from the back of the list. Those of the locked pieces stand at
        // its front and so are kept for last here too.
        CMahjongPiece* p = places[places.size() - 1];
        CMahjongPiece* q = places[places.size() - 2];
        if (free.size() >= 2)
        {
            int32_t i = 0;
            int32_t j = 0;
            TwoRandomIndices(static_cast<int32_t>(free.size()), i, j);
            p = free[static_cast<size_t>(i)];
            q = free[static_cast<size_t>(j)];
        }
        // The roles are easily confused: p and q stand for places, named by the pieces that occupy
        // them now, while the pair is what moves there. The assigned marks go on p and q because
        // the grid still holds those pieces in the cells just dealt.
        pair.first->SetNewPlace(p->GetBoardLayer(), p->GetColumn(), p->GetRow());
        pair.second->SetNewPlace(q->GetBoardLayer(), q->GetColumn(), q->GetRow());
        p->SetAssigned(true);
        q->SetAssigned(true);
        std::erase(places, p);
        std::erase(places, q);
        ++dealt;
    }
    // An entry without a partner is never dealt, so a single such piece is enough to make the
    // counts differ and write this line.
    if (dealt != static_cast<int32_t>(pairs.size()))
        TV_LOG_ERROR(1, "Mahjong shuffle error");
    // The flights start only now that the deal is complete: StartMove overwrites a piece's current
    // place, and the loop above still needed the old places, both as goals and for the search for
    // free ones.
    for (CMahjongPiece* piece : m_Scratch)
        piece->StartMove();
}

void CMahjongMinigame::PerformShuffle(bool firstShuffle)
{
    for (const CMahjongPiece* piece : m_Grid)
    {
        // While any piece is flying, nothing is shuffled: StartMove would skip that piece, yet
        // RebuildGrid would still take over the new place dealt to it, and it would land somewhere
        // other than its cell.
        if (piece != nullptr && piece->GetState() == CMahjongPiece::kMoving)
            return;
    }
    DeselectPiece();
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.lock())
        panel->SetVisible(false);
    Shuffle();
    // The rebuild must come before the count, since the counter reads the cells, and until now
    // these hold the pieces where they were before the shuffle.
    RebuildGrid();
    UpdateCounter();
    if (!firstShuffle && !IsFirstTimeStarted())
    {
        // Outside a running scene the event names no scene.
        std::shared_ptr<CHOInstance> scene = RunningScene();
        ReportAchievementEvent(GetSelf(), kShuffleEvent, kShuffleEvent, std::shared_ptr<CRttiClass>(scene), -1.0f);
    }
}

void CMahjongMinigame::PerformShuffleFunction()
{
    // StartGame and the launching SetPaused set the flag, so the first shuffle called by name
    // after a start reports no achievement event and later ones can. The button and the automatic
    // reshuffle pass false themselves.
    PerformShuffle(m_FirstShuffle);
    m_FirstShuffle = false;
}

void CMahjongMinigame::Squeeze()
{
    const SScreenSize& size = CProject::GetWideScreenSize();
    const vec2 centre{static_cast<float>(size.m_Width) / 2.0f, static_cast<float>(size.m_Height) / 2.0f};
    GridPieces(m_Scratch);
    for (CMahjongPiece* piece : m_Scratch)
        piece->SetPositionAbsolute(centre);
}

bool CMahjongMinigame::FindHintPair(SPair& pair)
{
    m_ScratchFree.clear();
    for (int32_t l = 0; l < m_Layers; ++l)
        for (int32_t c = 0; c < m_Columns; ++c)
            for (int32_t r = 0; r < m_Rows; ++r)
            {
                CMahjongPiece* piece = m_Grid[static_cast<size_t>(CellIndex(l, r, c))];
                if (piece != nullptr && IsPieceFree(*piece))
                    m_ScratchFree.push_back(piece);
            }
    GroupPairs(m_ScratchFree);
    // Drops the pieces without a partner so that the random index hits only real pairs. This puts
    // m_Pairs out of step with m_PairTextures, which does no harm, as the next grouping clears
    // both.
    std::erase_if(m_Pairs, [](const SPair& candidate) { return candidate.second == nullptr; });
    if (m_Pairs.empty())
        return false;
    pair = m_Pairs[static_cast<size_t>(RandomIndex(static_cast<int32_t>(m_Pairs.size())))];
    return true;
}

bool CMahjongMinigame::ShowHint()
{
    std::shared_ptr<CParticleEffect2D> first = m_HintEffect1.lock();
    std::shared_ptr<CParticleEffect2D> second = m_HintEffect2.lock();
    // Both effects are needed to point out a pair; with either missing, the base class gives its
    // own hint. Without a pair to show, the answer is false and the effects are left as they were.
    if (!first || !second)
        return CHOMinigame::ShowHint();
    SPair pair;
    if (!FindHintPair(pair))
        return false;
    first->Stop();
    second->Stop();
    first->SetPositionAbsolute(pair.first->GetPositionAbsolute());
    second->SetPositionAbsolute(pair.second->GetPositionAbsolute());
    first->Play();
    second->Play();
    return true;
}

// ---- Selection and collection ---------------------------------------------------------------------------

void CMahjongMinigame::DeselectPiece()
{
    std::shared_ptr<CMahjongPiece> selected = m_Selected.lock();
    m_Selected.reset();
    if (!selected)
        return;
    // The order matters: StartHover does nothing to the colours of a piece still marked as
    // selected, and ShowUnselected removes the light, so a piece under the pointer is lit again
    // last.
    selected->SetSelected(false);
    selected->ShowUnselected();
    if (selected->IsHovered())
        selected->StartHover();
}

void CMahjongMinigame::SelectPiece(CMahjongPiece& piece)
{
    piece.SetSelected(true);
    piece.ShowSelected();
    m_Selected = piece.GetSelfAs<CMahjongPiece>();
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.lock())
    {
        panel->SetVisible(true);
        panel->MoveTo(piece.GetSelfAs<CHierarchyObject>(), false);
    }
    PlayGameSound(kSelectionSound);
}

void CMahjongMinigame::OnPieceClicked(CMahjongPiece& piece)
{
    if (!IsPieceFree(piece))
        return;
    std::shared_ptr<CMahjongPiece> selected = m_Selected.lock();
    // A selected piece that has begun to vanish is no partner any more; it is forgotten, and the
    // click counts as a first one.
    if (selected && selected->GetState() == CMahjongPiece::kVanishing)
    {
        m_Selected.reset();
        selected.reset();
    }
    std::shared_ptr<CPanel> panel = m_SelectionPanel.lock();
    if (selected)
    {
        // The selected piece is passed first, so its type decides the match. A second click on the
        // selected piece also ends up below: PiecesMatch refuses a piece with itself, so it is let
        // go and selected anew.
        if (PiecesMatch(*selected, piece))
        {
            CollectPair(*selected, piece);
            return;
        }
        DeselectPiece();
        if (panel)
            panel->SetVisible(false);
        SelectPiece(piece);
        return;
    }
    if (piece.IsSelected())
    {
        piece.SetSelected(false);
        piece.ShowUnselected();
        if (piece.IsHovered())
            piece.StartHover();
        if (panel)
            panel->SetVisible(false);
        return;
    }
    SelectPiece(piece);
}

void CMahjongMinigame::CollectPair(CMahjongPiece& selected, CMahjongPiece& clicked)
{
    // Held for the whole collection: finding an item may end the scene, and its end may take objects.
    std::shared_ptr<CMahjongPiece> keepSelected = selected.GetSelfAs<CMahjongPiece>();
    std::shared_ptr<CMahjongPiece> keepClicked = clicked.GetSelfAs<CMahjongPiece>();
    std::shared_ptr<CScenario> copies[2];
    std::shared_ptr<CParticleEffect2D> effects[2];
    // Only the clicked piece's mark is asked; the pieces of a dealt pair get the mark together.
    if (clicked.IsHOPicker())
    {
        std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
        std::shared_ptr<CHOItemBase> item =
            inventory && inventory->GetHoInstance() ? inventory->CollectRandomItem() : nullptr;
        // The scene's last item ends the scene, and a won scene unloads its replacement game, this board
        // with it: the rest of the collection is for a board that stays (its objects are destroyed now).
        if (!TestFlag1())
            return;
        std::shared_ptr<CScenario> scenario = m_CollectionScenario.lock();
        // Without a scenario or an item the copies stay empty, and Collect lets both pieces fade
        // instead. Each piece gets a copy of its own, because the path is bent to start at that
        // piece.
        if (scenario && item)
        {
            const vec2 target = item->GetPositionInInventory();
            CMahjongPiece* pieces[2] = {&selected, &clicked};
            for (int32_t i = 0; i < 2; ++i)
            {
                CMahjongPiece& piece = *pieces[i];
                copies[i] = scenario->CloneForTarget(piece.GetSelfAs<CHierarchyObject>(), piece.GetSelfAs<CHierarchyObject>());
                if (!copies[i])
                    continue;
                copies[i]->SetAutoDelete(true);
                if (std::shared_ptr<CTrack> track = copies[i]->GetTrack(0))
                {
                    const uint32_t keys = track->GetKeyCount();
                    vec2 scale{1.0f, 1.0f};
                    const bool scaled = piece.GetScene() != nullptr;
                    if (auto* scene = dynamic_cast<CBaseScene2D*>(piece.GetScene().get()))
                    {
                        const vec2 own = scene->GetNativeResolution();
                        const vec2 reference = CBaseScene2D::GetProjectNativeResolution();
                        // The middle keys are scaled from the scene's resolution to the project's:
                        // with a scene 960 wide and a project of 1920, an x of 100 becomes 200. A
                        // scene without a size keeps the factor of 1.
                        if (own.x > 0.0f && own.y > 0.0f)
                            scale = vec2{reference.x / own.x, reference.y / own.y};
                    }
                    // Covers the keys between the first and the last: with 4 keys these are 1 and
                    // 2. The test is written as k + 1 < keys because keys - 1 would wrap around
                    // for an unsigned count of 0. The first key is then set to the piece's
                    // position and the last to the item's place in the inventory.
                    for (uint32_t k = 1; k + 1 < keys; ++k)
                    {
                        vec2 value;
                        if (scaled && track->GetKeyVec2(k, value))
                            track->SetKeyVec2(k, piece.WorldToParent(vec2{value.x * scale.x, value.y * scale.y}, false));
                    }
                    if (keys > 0)
                        track->SetKeyVec2(0, piece.GetPosition());
                    if (keys > 1)
                        track->SetKeyVec2(keys - 1, piece.WorldToParent(target, false));
                }
            }
            selected.SetLayer(kCollectionLayer);
            clicked.SetLayer(kCollectionLayer);
            std::shared_ptr<CParticleEffect2D> effect = m_CollectionEffect.lock();
            effects[0] = EffectCopyUnder(effect, selected);
            effects[1] = EffectCopyUnder(effect, clicked);
        }
    }
    else if (!m_CollectSound.empty())
    {
        FindSound(m_CollectSound);
    }
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.lock())
    {
        // SelectPiece moved the panel to the piece; it goes back to the board before that piece is
        // collected.
        panel->MoveTo(GetSelfAs<CHierarchyObject>(), false);
        panel->SetVisible(false);
    }
    selected.SetSelected(false);
    m_Selected.reset();
    selected.Collect(copies[0], effects[0]);
    clicked.Collect(copies[1], effects[1]);

    // Counted after both Collect calls, so the pair just taken is no longer included. Locked
    // pieces do count, which is how a remainder of 2 points to the final pair.
    const int32_t remaining = CountRemainingPieces();
    if (remaining == 2)
        UnlockFinalPair();
    // Unlocking and spreading come before the moves are counted: a locked pair is not countable,
    // and of two stacked pieces the lower one is covered. Counted too early, either case would
    // give 0 moves and set off a needless reshuffle.
    SqueezeLastStack();
    const int32_t moves = CountAvailableMoves();
    if (std::shared_ptr<CLabel> label = m_CounterLabel.lock())
        label->SetTextKey(std::to_string(moves));
    if (moves == 0 && remaining > 0)
    {
        PerformShuffle(false);
        FireActions(kAutomaticReshuffleEvent);
    }
    RefreshBoard();
}

void CMahjongMinigame::UnlockFinalPair()
{
    GridPieces(m_Scratch);
    // A last pair of ordinary pieces is not locked and needs nothing. Only the first piece is
    // tested, and the second is then unlocked with it.
    if (m_Scratch.size() < 2 || !m_Scratch.front()->IsLocked())
        return;
    CMahjongPiece* first = m_Scratch[0];
    CMahjongPiece* second = m_Scratch[1];
    std::shared_ptr<CParticleEffect2D> effect = m_UnlockEffect.lock();
    std::shared_ptr<CParticleEffect2D> firstEffect = EffectCopyUnder(effect, *first);
    std::shared_ptr<CParticleEffect2D> secondEffect = EffectCopyUnder(effect, *second);
    first->SetLocked(false, std::string(), firstEffect);
    second->SetLocked(false, std::string(), secondEffect);
    if (!m_UnlockSound.empty())
        FindSound(m_UnlockSound);
}

void CMahjongMinigame::SqueezeLastStack()
{
    GridPieces(m_Scratch);
    if (m_Scratch.size() < 2)
        return;
    const int32_t row = m_Scratch.front()->GetRow();
    const int32_t column = m_Scratch.front()->GetColumn();
    for (const CMahjongPiece* piece : m_Scratch)
    {
        // One piece standing elsewhere is enough to leave the board as it is. Past this loop the
        // remaining pieces share one row and column, so the cell chosen below as a neighbour is
        // sure to be empty.
        if (piece->GetRow() != row || piece->GetColumn() != column)
            return;
    }
    CMahjongPiece& top = *m_Scratch.back();
    CMahjongPiece& below = *m_Scratch[m_Scratch.size() - 2];
    int32_t newColumn = column;
    int32_t newRow = row;
    // The left neighbour is preferred: from column 3 the top piece goes to column 2, from column 0
    // to column 1. Only a board of a single column falls back to the rows, going down from row 0
    // and up from any other.
    if (column >= 1)
        newColumn = column - 1;
    else if (column + 1 < m_Columns)
        newColumn = column + 1;
    else if (row == 0 && row + 1 < m_Rows)
        newRow = row + 1;
    else if (row >= 1)
        newRow = row - 1;
    else
        return; // A board of one cell has no place beside the stack: it stays as it is.
    top.SetNewPlace(0, newColumn, newRow);
    // The lower piece is given its own place as its goal because RebuildGrid reads the new place,
    // and an earlier shuffle may have left another one there. The top piece goes down to layer 0.
    below.SetNewPlace(below.GetBoardLayer(), below.GetColumn(), below.GetRow());
    top.StartMove();
    below.StartMove();
    RebuildGrid();
}

void CMahjongMinigame::ReconcileHOPairs()
{
    std::shared_ptr<CHOInstance> scene = RunningScene();
    if (!scene)
        return;
    const int32_t toFind = scene->GetProgressCount();
    if (toFind == 0)
        return;
    GridPieces(m_Scratch);
    std::vector<CMahjongPiece*> pickers;
    bool lockedLeft = false;
    for (CMahjongPiece* piece : m_Scratch)
    {
        if (piece->IsLocked())
            lockedLeft = true;
        else if (piece->IsHOPicker())
            pickers.push_back(piece);
    }
    const std::vector<SPair> pairs = GroupPairs(pickers);
    // The locked pieces count as one pair, however many are left. With 3 picker pairs and a locked
    // pair there are 4; if the scene has 2 items to find, the surplus is 2, and the first two
    // picker pairs become ordinary ones. The locked pair itself is not touched.
    const int32_t standing = static_cast<int32_t>(pairs.size()) + (lockedLeft ? 1 : 0);
    if (toFind >= standing || m_OrdinaryTypes.empty())
        return;
    const size_t surplus = static_cast<size_t>(standing - toFind);
    for (size_t i = 0; i < surplus && i < pairs.size(); ++i)
    {
        // A piece without a partner keeps its mark: it would make an ordinary picture nothing matches.
        if (pairs[i].second == nullptr)
            continue;
        CMahjongPieceType& type =
            *m_OrdinaryTypes[static_cast<size_t>(RandomIndex(static_cast<int32_t>(m_OrdinaryTypes.size())))];
        for (CMahjongPiece* piece : {pairs[i].first, pairs[i].second})
        {
            piece->SetHOPicker(false);
            piece->SetTexture(type.NextTexture());
            piece->DropOverlay();
        }
    }
}

// ---- Board overrides ------------------------------------------------------------------------------------

void CMahjongMinigame::Update(float frameTime)
{
    CHOMinigame::Update(frameTime);
    ApplyCounterDifficulty(true);
}

void CMahjongMinigame::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHOMinigame::GatherFontTexts(collector);
    // The counter's text is a number that changes during play, so the font is told of all ten
    // digits and not just of those on show now.
    if (std::shared_ptr<CLabel> label = m_CounterLabel.lock())
        collector.emplace_back(label->GetFontName(), kCounterDigits);
}

void CMahjongMinigame::EnterLocation()
{
    CHOMinigame::EnterLocation();
    RefreshBoard();
    DeselectPiece();
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.lock())
        panel->SetVisible(false);
}

void CMahjongMinigame::OnLoad()
{
    // The types come first: dealing draws from them, and counting moves needs the table of
    // pictures they fill.
    PreparePieceTypes();
    ApplyCounterDifficulty(false);
    const bool editor = m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
    // A fresh board is built and dealt, a loaded one only gets its cells back from the saved
    // pieces, and a data-only hierarchy gets neither. After a rejected layout nothing is built,
    // and the counter shows 0. The counter of a loaded board is set when SetPaused lets it run.
    if (!editor && !IsLoadedFromSave())
    {
        if (ParseLevelDescription())
            BuildLayout();
        UpdateCounter();
    }
    else if (!editor)
    {
        RestoreGrid();
        RefreshBoard();
    }
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.lock())
        panel->SetVisible(false);
    CHOMinigame::OnLoad();
}

void CMahjongMinigame::StartGame()
{
    CHOMinigame::StartGame();
    m_FirstShuffle = true;
}

void CMahjongMinigame::SetPaused(bool paused)
{
    // Read before the base call, as that call may be the one that launches the game. Only the
    // change from not launched to launched arms the first-shuffle flag here, not each return from
    // a pause.
    const bool launchedBefore = !IsFirstTimeStarted();
    CHOMinigame::SetPaused(paused);
    if (paused)
        return;
    if (!launchedBefore && !IsFirstTimeStarted())
        m_FirstShuffle = true;
    RefreshBoard();
    // Runs before the counter because it may change pictures, and with them which pieces match.
    ReconcileHOPairs();
    UpdateCounter();
}

bool CMahjongMinigame::IsHintAvailable() const
{
    return !IsBusy();
}

// ---- The shuffle button ---------------------------------------------------------------------------------

bool CMahjongShuffleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMahjongShuffleButton;
    type->AddField(CreateField("", "Recharge time", &C::m_RechargeTime));
    type->AddField(CreateField("", "Recharge scenario", &C::m_RechargeScenario));
    type->AddField(CreateField("", "Use scenario", &C::m_UseScenario));
    type->AddField(CreateField("", "Current recharge time", &C::m_CurrentRechargeTime)) | FieldFlags(kFieldReadOnly);
    return true;
}

std::shared_ptr<CMahjongMinigame> CMahjongShuffleButton::FindMinigame() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> boards =
        hierarchy->FindObjectsOfType(CMahjongMinigame::GetStaticTypeInfo());
    // Answers only when the hierarchy holds exactly one board. With none or several the button has
    // no target: a press then shuffles nothing, though its scenarios still run.
    return boards && boards->GetCount() == 1 ? DynamicCast<CMahjongMinigame>(boards->GetAt(0)) : nullptr;
}

void CMahjongShuffleButton::StretchRecharge(CScenario& recharge) const
{
    // A time that is none, or no number, stretches nothing: the scenario keeps its own length; so does a
    // scenario of no length, which has nothing to stretch.
    if (m_RechargeTime > 0.0f && std::isfinite(m_RechargeTime) && recharge.UpdateDuration() > 0.0f)
        recharge.SetDuration(m_RechargeTime);
}

void CMahjongShuffleButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CButton::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT)
        return;
    if (std::shared_ptr<CMahjongMinigame> board = FindMinigame())
        board->PerformShuffle(false);
    std::shared_ptr<CScenario> recharge = m_RechargeScenario.lock();
    // With both scenarios the use one plays first and its end starts the recharge; with the
    // recharge alone, that starts at once. In either case the button closes itself. With neither,
    // it stays open and can be pressed again straight away.
    if (std::shared_ptr<CScenario> use = m_UseScenario.lock())
    {
        if (!use->IsPlaying())
            use->Play();
        SetNoInput(true);
        if (recharge)
        {
            StretchRecharge(*recharge);
            // Once: the connection is saved with the scenario, and a second press must not add another.
            use->ConnectUniqueTriggerTo("OnEnd", recharge.get(), "Play");
        }
    }
    else if (recharge)
    {
        StretchRecharge(*recharge);
        if (!recharge->IsPlaying())
            recharge->Play();
        SetNoInput(true);
    }
}

void CMahjongShuffleButton::Update(float frameTime)
{
    CButton::Update(frameTime);
    // A closed button opens as soon as neither scenario is playing, whoever closed it, so input
    // turned off from elsewhere lasts only until the next update.
    if (IsInputEnabled())
        return;
    std::shared_ptr<CScenario> use = m_UseScenario.lock();
    std::shared_ptr<CScenario> recharge = m_RechargeScenario.lock();
    if ((use && use->IsPlaying()) || (recharge && recharge->IsPlaying()))
        return;
    SetNoInput(false);
}

void CMahjongShuffleButton::LeaveLocation()
{
    CButton::LeaveLocation();
    // A recharge that is over leaves nothing to resume.
    if (std::shared_ptr<CScenario> recharge = m_RechargeScenario.lock())
        m_CurrentRechargeTime = recharge->IsPlaying() ? recharge->GetTime() : 0.0f;
}

void CMahjongShuffleButton::EnterLocation()
{
    CButton::EnterLocation();
    std::shared_ptr<CScenario> recharge = m_RechargeScenario.lock();
    // The negated comparison also rejects a time that is not a number. A recharge that is already
    // playing is left at its own time.
    if (!(m_CurrentRechargeTime > 0.0f) || !recharge || recharge->IsPlaying())
        return;
    recharge->Play();
    // The time is set after Play so that the start cannot override it. The button is closed again
    // as well, and Update opens it when the resumed recharge has run out.
    recharge->SetTime(m_CurrentRechargeTime);
    SetNoInput(true);
}
} // namespace Tovra
