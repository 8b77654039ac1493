/*
 * Keeps a board of linked slots and the tokens on them, and finishes the game when every live slot
 * is satisfied. The slots' claims (m_CurrentToken) are the truth about who stands where: free
 * links, the solution test and the repair after a load all read them. An arriving token calls its
 * slot's NotifyTokenPlaced, which fires the actions and asks the minigame for CheckSolution. The
 * minigame reaches its pieces through weak lists that must be collected before anything walks
 * them, and it stops moves by locking the slots. It also orders sibling tokens by their y when
 * dynamic depth is on.
 */
#include "core/Source/Minigames/MoveTokens/CMoveTokensMinigame.h"

#include <cmath>
#include <cstddef>
#include <map>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/MoveTokens/CMoveTokensMGToken.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMoveTokensMGSlot, 0)
TV_RTTI_IMPLEMENT(CMoveTokensMinigame, 0)

SFieldHandle CMoveTokensMGSlot::s_LinksField;

namespace
{
// The editor's link arrows: the shaft's distance from the line between the slots, and the head's length.
constexpr float kArrowSide = 5.0f;
constexpr float kArrowHead = 15.0f;

// Walks the tree depth first, the node itself included, and goes on below a piece it has found, so
// a token that is a child of a slot is collected too. It appends only; callers clear the list
// first.
template <class T>
void CollectMoveTokensPieces(CHierarchyObject* node, std::vector<std::weak_ptr<T>>& pieces)
{
    if (node == nullptr)
        return;
    if (auto* piece = dynamic_cast<T*>(node))
        pieces.push_back(piece->template GetSelfAs<T>());
    for (CHierarchyObject* child : node->GetChildren())
        CollectMoveTokensPieces(child, pieces);
}

void AddMoveTokensEvents(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// Order and repeats count: {1, 2} does not match {2, 1}, nor {1} match {1, 1}.
bool SameAttributes(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    return a == b;
}
} // namespace

// ---- The slot --------------------------------------------------------------------------------------------

bool CMoveTokensMGSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveTokensMGSlot;
    s_LinksField.Set(type->AddField(CreateVectorField("", "Links", &C::m_Links)));
    type->AddField(CreateField("", "Starting Token", &C::m_StartingToken));
    type->AddField(CreateField("", "Game Skipped Token", &C::m_SkippedToken)) |
        FieldDescription("Token placed in this slot when game is skipped");
    type->AddField(CreateVectorField("", "Attributes", &C::m_Attributes)) |
        FieldDescription("List of attributes used to find matching tokens");
    type->AddField(SetFieldFlags(CreateField("", "Slot is Locked", &C::m_Locked), kFieldReadOnly));
    // The claim is kept with a saved board, and SettleTokens relies on it to put a token back that
    // was saved between two slots.
    type->AddField(SetFieldFlags(CreateField("", "Current Token", &C::m_CurrentToken), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Already initialized", &C::m_AlreadyInitialized), kFieldReadOnly));
    // These names must stay the same as the strings NotifyTokenPlaced and NotifyTokenMoved pass to
    // FireActions.
    for (const char* list : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced", "OnTokenMoved",
                             "OnGoodTokenMoved", "OnBadTokenMoved"})
        AddMoveTokensEvents(type, list);
    return true;
}

// The solution test, looser than HasGoodToken, which picks the good or bad event. A slot without
// attributes is satisfied even when empty, yet a token with attributes {3} arriving there fires
// the bad event, since {3} differs from an empty list.
bool CMoveTokensMGSlot::HasMatchingToken() const
{
    return m_Attributes.empty() || HasGoodToken();
}

bool CMoveTokensMGSlot::HasGoodToken() const
{
    std::shared_ptr<CMoveTokensMGToken> token = m_CurrentToken.lock();
    return token && SameAttributes(token->GetAttributes(), m_Attributes);
}

std::vector<std::shared_ptr<CMoveTokensMGSlot>> CMoveTokensMGSlot::GetFreeLinkedSlots() const
{
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> free;
    if (m_Locked)
        return free;
    for (const reference_ptr<CMoveTokensMGSlot>& link : m_Links)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = link.lock();
        if (slot && !slot->GetCurrentToken())
            free.push_back(slot);
    }
    return free;
}

// Same test as GetFreeLinkedSlots, without building a list. Only this slot's lock matters, not the
// linked slot's. A slot linked twice would count as 2 and block a click, which needs exactly 1;
// CleanLinks removes such doubles.
size_t CMoveTokensMGSlot::CountFreeLinkedSlots() const
{
    if (m_Locked)
        return 0;
    size_t count = 0;
    for (const reference_ptr<CMoveTokensMGSlot>& link : m_Links)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = link.lock();
        if (slot && !slot->GetCurrentToken())
            ++count;
    }
    return count;
}

// The order of the links decides where a drag leads when several linked slots are free.
std::shared_ptr<CMoveTokensMGSlot> CMoveTokensMGSlot::GetFirstFreeLinkedSlot() const
{
    if (m_Locked)
        return nullptr;
    for (const reference_ptr<CMoveTokensMGSlot>& link : m_Links)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = link.lock();
        if (slot && !slot->GetCurrentToken())
            return slot;
    }
    return nullptr;
}

std::shared_ptr<CMoveTokensMGToken> CMoveTokensMGSlot::GetCurrentToken() const
{
    return m_CurrentToken.lock();
}

// Writes the slot's side only; the token's current slot is set separately. In a travel the target
// claims the token at departure, so no other token can choose that slot meanwhile.
void CMoveTokensMGSlot::SetCurrentToken(const std::shared_ptr<CMoveTokensMGToken>& token)
{
    m_CurrentToken = reference_ptr<CMoveTokensMGToken>(token);
}

void CMoveTokensMGSlot::SetStartingToken(const std::shared_ptr<CMoveTokensMGToken>& token)
{
    m_StartingToken = reference_ptr<CMoveTokensMGToken>(token);
}

void CMoveTokensMGSlot::SetSkippedToken(const std::shared_ptr<CMoveTokensMGToken>& token)
{
    m_SkippedToken = reference_ptr<CMoveTokensMGToken>(token);
}

void CMoveTokensMGSlot::NotifyTokenPlaced()
{
    // Judged once, before any action runs, so the slot and the minigame fire the same verdict even
    // if an action changes the board.
    const bool good = HasGoodToken();
    const char* const verdict = good ? "OnGoodTokenPlaced" : "OnBadTokenPlaced";
    FireActions("OnTokenPlaced");
    FireActions(verdict);
    std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    minigame->FireActions("OnTokenPlaced");
    minigame->FireActions(verdict);
    // Comes after all placed actions, so a winning move fires them before the game finishes.
    minigame->CheckSolution();
    minigame->PlayTokenEndMoveSound();
}

// Call it before the slot lets its token go: on an empty slot no action fires, though the
// minigame's sound still plays.
void CMoveTokensMGSlot::NotifyTokenMoved()
{
    if (m_CurrentToken.lock())
    {
        FireActions("OnTokenMoved");
        FireActions(HasGoodToken() ? "OnGoodTokenMoved" : "OnBadTokenMoved");
    }
    if (std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame())
        minigame->PlayTokenStartMoveSound();
}

// Drops links to this slot itself and repeats, keeping the first of each. {A, self, B, A} first
// loses the later A, then self, and ends as {A, B}. After removing self the index stays, since the
// next link has moved into its place.
void CMoveTokensMGSlot::CleanLinks()
{
    const CMoveTokensMGSlot* self = this;
    size_t index = 0;
    while (index < m_Links.size())
    {
        if (m_Links[index].lock().get() == self)
        {
            m_Links.erase(m_Links.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        for (size_t later = index + 1; later < m_Links.size();)
        {
            if (m_Links[later] == m_Links[index])
                m_Links.erase(m_Links.begin() + static_cast<std::ptrdiff_t>(later));
            else
                ++later;
        }
        ++index;
    }
}

// A slot with no starting token is emptied, so a token that wandered here is not claimed by two
// slots after the reset. ResetGame stops the travels first.
void CMoveTokensMGSlot::ResetToStart()
{
    std::shared_ptr<CMoveTokensMGToken> token = m_StartingToken.lock();
    SetCurrentToken(token);
    m_Locked = false;
    if (!token)
        return;
    token->SetPositionAbsolute(GetPositionAbsolute());
    token->SetCurrentSlot(GetSelfAs<CMoveTokensMGSlot>());
}

// A slot without a skip token keeps its claim. Only the slot's side and the position are written,
// not the token's current slot; the finish that follows in SkipGame locks the listed slots.
void CMoveTokensMGSlot::PlaceSkippedToken()
{
    std::shared_ptr<CMoveTokensMGToken> token = m_SkippedToken.lock();
    if (!token)
        return;
    SetCurrentToken(token);
    token->SetPositionAbsolute(GetPositionAbsolute());
}

void CMoveTokensMGSlot::EnterLocation()
{
    CPanel::EnterLocation();
    // The flag makes the starting placement happen once; without it every later entry would throw
    // the tokens back to their start. A data-only hierarchy returns before the flag is set, so the
    // placement is still to come.
    if (m_AlreadyInitialized || m_pHierarchy == nullptr || m_pHierarchy->IsDataOnly())
        return;
    if (std::shared_ptr<CMoveTokensMGToken> token = m_StartingToken.lock())
    {
        SetCurrentToken(token);
        token->SetCurrentSlot(GetSelfAs<CMoveTokensMGSlot>());
        token->SetPositionAbsolute(GetPositionAbsolute());
        token->StopTravel();
    }
    m_AlreadyInitialized = true;
}

void CMoveTokensMGSlot::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

// Makes a new link two-way: when A's links become {B}, B gets a link to A. Removal is not
// mirrored, so taking B out of A's list leaves A in B's. CleanLinks on the other slot drops a
// doubled entry.
void CMoveTokensMGSlot::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (!s_LinksField.Is(field))
        return;
    CleanLinks();
    const std::shared_ptr<CMoveTokensMGSlot> self = GetSelfAs<CMoveTokensMGSlot>();
    // A copy: a link back to this slot must not change the list walked.
    const std::vector<reference_ptr<CMoveTokensMGSlot>> links = m_Links;
    for (const reference_ptr<CMoveTokensMGSlot>& link : links)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = link.lock();
        if (!slot)
            continue;
        slot->AddLink(self);
        slot->CleanLinks();
    }
}

void CMoveTokensMGSlot::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    IGfxRenderer* renderer = EditorOutlineRenderer(*this);
    if (renderer == nullptr)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    const vec2 from = GetPositionAbsolute();
    for (const reference_ptr<CMoveTokensMGSlot>& link : m_Links)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = link.lock();
        if (!slot)
            continue;
        const vec2 to = slot->GetPositionAbsolute();
        vec2 unit{0.0f, 0.0f};
        vec2::GetNormalized(unit, to - from);
        // A perpendicular of length kArrowSide that turns with the direction, so the arrows of a
        // two-way link lie on opposite sides. From (0, 0) to (100, 0) the side is (0, 5): the
        // shaft runs from (0, 5) to (100, 5), and the head's lines start at (85, 0) and (85, 10).
        const vec2 side{-kArrowSide * unit.y, kArrowSide * unit.x};
        const vec2 head = to - unit * kArrowHead;
        renderer->AddDebugLine(from + side, to + side, green);
        renderer->AddDebugLine(head, to + side, red);
        renderer->AddDebugLine(head + side * 2.0f, to + side, red);
    }
}

// ---- The minigame ----------------------------------------------------------------------------------------

bool CMoveTokensMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveTokensMinigame;
    type->AddField(CreateField("", "Token Start Move Sound", &C::m_TokenStartMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Token End Move Sound", &C::m_TokenEndMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Token Speed", &C::m_TokenSpeed));
    type->AddField(CreateField("", "Change Render Group on Drag", &C::m_ChangeRenderGroupOnDrag)) |
        FieldDescription("If set to true render group of dragged object will be changed so that it is displayed "
                         "above all other objects on scene.");
    type->AddField(CreateField("", "Use Dynamic depth", &C::m_UseDynamicDepth)) |
        FieldDescription("If set to true depth of Token objects will be changed dynamicaly. Y axis is used for "
                         "perspective calculation (smaller y = deeper in scene)");
    type->AddField(CreateField("", "Use Widget highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("Is set to true then 'Widget highlighter' mechanism will be used instead of token drag "
                         "textures");
    // The minigame has placed events only; moved events fire on the slot alone.
    for (const char* list : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced"})
        AddMoveTokensEvents(type, list);
    return true;
}

void CMoveTokensMinigame::CollectSlots(const std::shared_ptr<CHierarchyObject>& root,
                                       std::vector<std::weak_ptr<CMoveTokensMGSlot>>& slots)
{
    CollectMoveTokensPieces(root.get(), slots);
}

void CMoveTokensMinigame::CollectTokens(const std::shared_ptr<CHierarchyObject>& root,
                                        std::vector<std::weak_ptr<CMoveTokensMGToken>>& tokens)
{
    CollectMoveTokensPieces(root.get(), tokens);
}

void CMoveTokensMinigame::CollectSlotsAndOwn()
{
    m_Slots.clear();
    CollectSlots(GetSelfAs<CHierarchyObject>(), m_Slots);
    const std::shared_ptr<CMoveTokensMinigame> self = GetSelfAs<CMoveTokensMinigame>();
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_Slots)
    {
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock())
            slot->SetMinigame(self);
    }
}

void CMoveTokensMinigame::CollectTokensAndOwn()
{
    m_Tokens.clear();
    CollectTokens(GetSelfAs<CHierarchyObject>(), m_Tokens);
    const std::shared_ptr<CMoveTokensMinigame> self = GetSelfAs<CMoveTokensMinigame>();
    for (const std::weak_ptr<CMoveTokensMGToken>& entry : m_Tokens)
    {
        if (std::shared_ptr<CMoveTokensMGToken> token = entry.lock())
            token->SetMinigame(self);
    }
}

// Zero, negative, infinite and NaN speeds fall back to the default. With a zero speed a token's
// step would be 0 and its travel would never end.
float CMoveTokensMinigame::GetTokenSpeed() const
{
    return std::isfinite(m_TokenSpeed) && m_TokenSpeed > 0.0f ? m_TokenSpeed : kDefaultTokenSpeed;
}

// Reads claims, not positions, so a token still on its way already counts for its target. Slots
// that are gone are skipped, and a board with no live slot is solved.
bool CMoveTokensMinigame::IsSolved() const
{
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_Slots)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock();
        if (slot && !slot->HasMatchingToken())
            return false;
    }
    return true;
}

void CMoveTokensMinigame::LockSlots(bool locked)
{
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_Slots)
    {
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock())
            slot->SetLocked(locked);
    }
}

void CMoveTokensMinigame::StopTokens()
{
    for (const std::weak_ptr<CMoveTokensMGToken>& entry : m_Tokens)
    {
        if (std::shared_ptr<CMoveTokensMGToken> token = entry.lock())
            token->StopTravel();
    }
}

void CMoveTokensMinigame::CheckSolution()
{
    if (!IsSolved())
        return;
    // Locks even when FinishGame below returns early because the game is not running, as with a
    // solved board that is loaded after its finish.
    LockSlots(true);
    FinishGame();
}

void CMoveTokensMinigame::FinishGame()
{
    if (!IsRunning())
        return;
    // Locked before the base finish, so whatever that sets off finds no token able to leave a
    // listed slot.
    LockSlots(true);
    CBaseMinigame::FinishGame();
}

// The pieces are collected first because the later steps walk m_Slots. Settling comes before the
// check: a board saved while its last token was travelling to the right slot loads with the token
// on that slot and can then finish.
void CMoveTokensMinigame::OnLoad()
{
    CollectSlotsAndOwn();
    CollectTokensAndOwn();
    CBaseMinigame::OnLoad();
    SettleTokens();
    CheckSolution();
}

void CMoveTokensMinigame::SettleTokens()
{
    // A travel is not saved, but the slots' claims are: a token saved on its way (or half dragged) would stay
    // between two slots, owned by one and sitting in the other's list, and could never move again. It goes to
    // the slot that holds it. A finished board stays as its finish (a skip may leave a token claimed twice).
    if (IsFinished())
        return;
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_Slots)
    {
        std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock();
        std::shared_ptr<CMoveTokensMGToken> token = slot ? slot->GetCurrentToken() : nullptr;
        if (!token)
            continue;
        // A token saved in mid-travel is claimed by its target and so jumps on to it; one saved in
        // mid-drag is still claimed by its old slot and goes back there.
        token->StopTravel();
        token->SetPositionAbsolute(slot->GetPositionAbsolute());
        token->SetCurrentSlot(slot);
    }
}

void CMoveTokensMinigame::StartGame()
{
    CollectSlotsAndOwn();
    LockSlots(false);
    // A board built at run time has had no load to give its tokens their minigame.
    CollectTokensAndOwn();
    SortTokensByDepth();
}

void CMoveTokensMinigame::SkipGame()
{
    if (!IsRunning())
        return;
    // Stopped first, or a travelling token would be pulled on towards its old target by its next
    // Update after being placed.
    StopTokens();
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_Slots)
    {
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock())
            slot->PlaceSkippedToken();
    }
    FinishGame();
}

void CMoveTokensMinigame::ResetGame()
{
    if (!IsRunning())
        return;
    StopTokens();
    for (const std::weak_ptr<CMoveTokensMGSlot>& entry : m_Slots)
    {
        if (std::shared_ptr<CMoveTokensMGSlot> slot = entry.lock())
            slot->ResetToStart();
    }
}

void CMoveTokensMinigame::PlayTokenStartMoveSound()
{
    if (!m_TokenStartMoveSound.empty())
        PlayGameSound(m_TokenStartMoveSound);
}

void CMoveTokensMinigame::PlayTokenEndMoveSound()
{
    if (!m_TokenEndMoveSound.empty())
        PlayGameSound(m_TokenEndMoveSound);
}

namespace
{
// The nearest sibling token before (step -1) or after (step 1) the index, and its index; -1 when none.
int32_t NearestSiblingToken(const CHierarchyObject& parent, int32_t index, int32_t step, CMoveTokensMGToken*& found)
{
    // Signed, so that a backward walk can reach -1 and end the loop; an unsigned index would wrap
    // round.
    const auto count = static_cast<int32_t>(parent.GetChildCount());
    for (int32_t at = index + step; at >= 0 && at < count; at += step)
    {
        if (auto* token = dynamic_cast<CMoveTokensMGToken*>(parent.GetChildPtr(static_cast<uint32_t>(at))))
        {
            found = token;
            return at;
        }
    }
    found = nullptr;
    return -1;
}
} // namespace

// Keeps sibling tokens in rising y along the child list by moving one token past its out-of-order
// neighbours. With tokens at y 10, 50 and 90 and this one last at y 30, it passes 90, then 50, and
// stops behind 10. Equal y moves nothing, so two level tokens do not keep swapping.
void CMoveTokensMinigame::UpdateTokenDepth(const std::shared_ptr<CMoveTokensMGToken>& token)
{
    if (!m_UseDynamicDepth || !token)
        return;
    CHierarchyObject* parent = token->GetParentPtr();
    if (parent == nullptr)
        return;
    const float y = token->GetPositionAbsolute().y;
    // Each round moves the token past at least one sibling, always the same way: the rounds end within the
    // child count.
    for (uint32_t round = 0; round <= parent->GetChildCount(); ++round)
    {
        const int32_t index = parent->GetChildIndex(token.get());
        if (index < 0)
            return;
        CMoveTokensMGToken* earlier = nullptr;
        CMoveTokensMGToken* later = nullptr;
        const int32_t earlierIndex = NearestSiblingToken(*parent, index, -1, earlier);
        const int32_t laterIndex = NearestSiblingToken(*parent, index, 1, later);
        int32_t steps = 0;
        bool up = false;
        if (earlier != nullptr && earlier->GetPositionAbsolute().y > y)
        {
            // Counts places, not tokens: other kinds of siblings in between are passed as well.
            // From index 5 to a token at 2 takes 3 moves.
            steps = index - earlierIndex;
            up = true;
        }
        else if (later != nullptr && later->GetPositionAbsolute().y < y)
        {
            steps = laterIndex - index;
        }
        bool moved = false;
        // The moves stop at the ends of the child list, whatever the index difference said.
        for (int32_t step = 0; step < steps; ++step)
        {
            if (!(up ? token->MoveUp() : token->MoveDown()))
                break;
            moved = true;
        }
        if (!moved)
            return;
    }
}

void CMoveTokensMinigame::SortTokensByDepth()
{
    if (!m_UseDynamicDepth)
        return;
    std::map<int64_t, std::shared_ptr<CMoveTokensMGToken>> byDepth;
    for (const std::weak_ptr<CMoveTokensMGToken>& entry : m_Tokens)
    {
        std::shared_ptr<CMoveTokensMGToken> token = entry.lock();
        if (!token)
            continue;
        // Whole y values serve as keys, and a taken key moves on to the next free one: 40.2 and
        // then 40.9 get 40 and 41. The 64-bit key leaves room to count up from the largest 32-bit
        // value.
        auto key = static_cast<int64_t>(SaturatedInt32(std::floor(static_cast<double>(token->GetPositionAbsolute().y))));
        while (byDepth.count(key) != 0)
            ++key;
        byDepth.emplace(key, token);
    }
    // Each token in turn goes to the end of its child list, smallest key first, so the largest
    // ends up last. Siblings that are not tokens finish ahead of the sorted tokens.
    for (const auto& [key, token] : byDepth)
    {
        while (token->MoveDown())
        {
        }
    }
}

// The lists hold weak pointers, so clearing them lets go of the pieces without destroying any.
void CMoveTokensMinigame::Destroy()
{
    m_Slots.clear();
    m_Tokens.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
