/*
 * Runs a board on which connected slots must hold symbols that share an attribute value. On load
 * the board gathers its connections and symbols from the tree into weak lists and may deal
 * unplaced symbols to random free slots; StartGame then opens input and refreshes the verdicts.
 * CheckConnections lets the live connections compare their two occupants and store a verdict, and
 * CheckSolution afterwards reads those stored verdicts and finishes the board. A slot and its
 * symbol refer to each other, so Insert sets both links before it moves anything. The sound,
 * highlight and effect helpers do nothing when their content is not set.
 */
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbol.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwapComplexSymbols, 0)
TV_RTTI_IMPLEMENT(CSwapComplexSlot, 0)
TV_RTTI_IMPLEMENT(CSwapComplexConnection, 0)

namespace
{
// Used both to register the event fields and to fire them in Check, so the two places must go on
// sharing these constants.
const char* const kCorrectConnectionEvent = "OnCorrectConnection";
const char* const kIncorrectConnectionEvent = "OnIncorrectConnection";
// The highlight panel is not moved for less than this.
constexpr float kHighlightMoveEpsilon = 0.01f;

// Whether the two lists share a value.
bool ShareAttribute(const std::vector<int32_t>& left, const std::vector<int32_t>& right)
{
    // Neither list has to be sorted, and duplicates do no harm. {1, 4} and {4, 9} meet at 4. An
    // empty list shares nothing with any other, so a symbol without attributes can't make a
    // connection correct.
    for (int32_t a : left)
    {
        for (int32_t b : right)
        {
            if (a == b)
                return true;
        }
    }
    return false;
}
} // namespace

std::shared_ptr<CParticleEffect2D> CloneUnderParent(const std::shared_ptr<CHierarchyObject>& source,
                                                    const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent)
        return {};
    CHierarchy* hierarchy = source->GetHierarchyPtr();
    // Cloning goes through the source's own hierarchy, so a source that belongs to none can't be
    // copied.
    if (hierarchy == nullptr)
        return {};
    return DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(source, parent));
}

// ---- CSwapComplexSlot ------------------------------------------------------------------------------------

bool CSwapComplexSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapComplexSlot;
    type->AddField(CreateVectorField("", "Valid objects", &C::m_ValidObjects)) |
        FieldDescription("References to objects that can be inserted to the slot. If this is empty then all objects "
                         "can be inserted.");
    return true;
}

void CSwapComplexSlot::OnLoad()
{
    CMinigameObject::OnLoad();
    // A slot is a place, never picked up itself.
    SetDragAllowed(false);
    SetGrabAllowed(false);
    SetFirstTouchEnabled(false);
}

std::shared_ptr<CSwapComplexSymbol> CSwapComplexSlot::GetOccupant() const
{
    return m_Occupant.lock();
}

bool CSwapComplexSlot::Accepts(const std::shared_ptr<CSwapComplexSymbol>& symbol) const
{
    // StartGame opens input on symbols that are not static and FinishGame closes it on all of
    // them, so this test follows the state of the game without asking the board.
    if (std::shared_ptr<CSwapComplexSymbol> occupant = GetOccupant(); occupant && occupant->IsNoInput() != 0)
        return false;
    if (m_ValidObjects.empty())
        return true;
    // A reference whose object is gone matches nobody but still counts towards the size of the
    // list. A list of nothing but such references therefore refuses every symbol instead of taking
    // them all.
    for (const reference_ptr<CSwapComplexSymbol>& valid : m_ValidObjects)
    {
        std::shared_ptr<CSwapComplexSymbol> object = valid.lock();
        if (object && object == symbol)
            return true;
    }
    return false;
}

// Drops the slot's side of the link only. The symbol still names this slot as its current one
// until it is inserted somewhere else.
void CSwapComplexSlot::Clear()
{
    if (m_Occupant.lock())
        m_Occupant.Set(nullptr);
}

void CSwapComplexSlot::Insert(const std::shared_ptr<CSwapComplexSymbol>& symbol, bool immediately)
{
    // Even the symbol that already stands here is refused, so a caller that swaps two symbols has
    // to Clear a slot before it inserts into it.
    if (!symbol || GetOccupant())
        return;
    // Both links are made before any movement, so the slot counts as taken while its symbol is
    // still on the way.
    m_Occupant.Set(symbol);
    symbol->SetCurrentSlot(GetSelfAs<CSwapComplexSlot>());
    // An older flight is stopped first. The start point read below is then the place where the
    // symbol really stands, and the old flight brings no landing of its own.
    symbol->HaltFlight();
    const vec2 from = symbol->GetPosition();
    if (immediately)
    {
        // The slot's position is taken over as it is, with no conversion between coordinate
        // spaces. The layer stays as it was; the flying branch below is the one that raises it.
        symbol->SetPosition(GetPosition());
        return;
    }
    symbol->SetLayerRecursive(CSwapComplexSymbol::kFlyingLayer);
    symbol->StartFlight(from, GetPosition(), CSwapComplexSymbol::kFlightSeconds, false, 0);
}

// ---- CSwapComplexConnection ------------------------------------------------------------------------------

bool CSwapComplexConnection::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapComplexConnection;
    type->AddField(CreateField("Slots Pair", "Right slot", &C::m_RightSlot)) |
        FieldDescription("First slot in the pair that will be checked by this connection");
    type->AddField(CreateField("Slots Pair", "Left slot", &C::m_LeftSlot)) |
        FieldDescription("Second slot in the pair that will be checked by this connection");
    type->AddField(SetFieldFlags(CreateField("", "IsCorrect", &C::m_IsCorrect), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Events", kCorrectConnectionEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("This event is fired when left and right slots have at least 1 attribute in common");
    type->AddField(SetFieldFlags(CreateField("Events", kIncorrectConnectionEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("This event is fired when left and right slots have no attributes in common");
    return true;
}

void CSwapComplexConnection::SetSlots(const std::shared_ptr<CSwapComplexSlot>& left,
                                      const std::shared_ptr<CSwapComplexSlot>& right)
{
    m_LeftSlot.Set(left);
    m_RightSlot.Set(right);
}

void CSwapComplexConnection::OnLoad()
{
    CMinigameObject::OnLoad();
    // An unwired connection is reported and loading goes on. Check returns early for it, so its
    // verdict keeps the value it had, and a false one holds the board unsolved as long as the pair
    // stays incomplete.
    if (!m_LeftSlot.lock() || !m_RightSlot.lock())
        TV_LOG_ERROR(0, "%s: Left or right slot is not connected!", GetName().c_str());
}

void CSwapComplexConnection::Check()
{
    std::shared_ptr<CSwapComplexSlot> left = m_LeftSlot.lock();
    std::shared_ptr<CSwapComplexSlot> right = m_RightSlot.lock();
    if (!left || !right)
        return;
    std::shared_ptr<CSwapComplexSymbol> a = left->GetOccupant();
    std::shared_ptr<CSwapComplexSymbol> b = right->GetOccupant();
    // Leaves the previous verdict standing and fires no event, since there is nothing to compare.
    if (!a || !b)
        return;
    // A held symbol counts as no match. Attributes {1, 2} and {2, 5} make a correct pair at rest,
    // but the pair turns incorrect while either symbol is in the player's hand, so a board can't
    // be solved by a connected piece that has not been let go.
    const bool correct = !a->IsHeld() && !b->IsHeld() && ShareAttribute(a->GetAttributes(), b->GetAttributes());
    // Made once: every pick-up and landing checks every connection, and the names are too long to be
    // held without an allocation.
    static const std::string s_Correct = kCorrectConnectionEvent;
    static const std::string s_Incorrect = kIncorrectConnectionEvent;
    FireActions(correct ? s_Correct : s_Incorrect);
    m_IsCorrect = correct;
}

// ---- CSwapComplexSymbols ---------------------------------------------------------------------------------

bool CSwapComplexSymbols::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapComplexSymbols;
    type->AddField(CreateField("", "Highlight Panel", &C::m_HighlightPanel)) |
        FieldDescription("Reference to panel that will be displayed on top of the slot when object is moving over it");
    type->AddField(CreateField("", "Object picked particle effect", &C::m_PickedEffect)) | FieldDescription("");
    type->AddField(CreateField("", "Object inserted particle effect", &C::m_InsertedEffect)) | FieldDescription("");
    type->AddField(CreateField("Sounds", "Object Picked Up", &C::m_PickedSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("Sounds", "Object Inserted", &C::m_InsertedSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Randomize start positions", &C::m_RandomizeStartPositions)) |
        FieldDescription("If set to true elements without start slot will be assigned to random slot");
    type->AddField(CreateField("", "Allow Fast Grab", &C::m_AllowFastGrab)) |
        FieldDescription("Is set true dragged object will automically be grabbed (instead of being dropped) if drag "
                         "only lasted for a while. This can happen if player moved mouse while trying to grab object");
    type->AddField(SetFieldFlags(CreateField("", "Initialized", &C::m_BoardInitialized), kFieldReadOnly));
    return true;
}

std::vector<std::shared_ptr<CSwapComplexSlot>> CSwapComplexSymbols::CollectSlots() const
{
    std::vector<std::shared_ptr<CSwapComplexSlot>> slots;
    CollectDescendants<CSwapComplexSlot>(this, slots);
    return slots;
}

void CSwapComplexSymbols::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Rebuilt from the tree on every load, so a second load lists nothing twice.
    m_Connections.clear();
    m_Symbols.clear();
    std::vector<std::shared_ptr<CSwapComplexConnection>> connections;
    CollectDescendants<CSwapComplexConnection>(this, connections);
    for (const std::shared_ptr<CSwapComplexConnection>& connection : connections)
    {
        // Connections take no part in input: StartGame and FinishGame switch only symbols and
        // slots.
        connection->SetNoInput(true);
        m_Connections.push_back(connection);
    }
    std::vector<std::shared_ptr<CSwapComplexSymbol>> symbols;
    CollectDescendants<CSwapComplexSymbol>(this, symbols);
    // The list holds weak references and keeps no symbol alive, so code that walks it must lock an
    // entry and skip it when the lock comes back empty.
    m_Symbols.assign(symbols.begin(), symbols.end());
    // Comes last because the deal walks m_Symbols. The flag is not set here; symbols that already
    // have a slot are left alone by the deal itself.
    if (!m_BoardInitialized && m_RandomizeStartPositions)
        DealStartSlots();
}

void CSwapComplexSymbols::DealStartSlots()
{
    std::vector<std::shared_ptr<CSwapComplexSlot>> free = CollectSlots();
    // Taken slots are removed up front, so the random pick below needs no retry.
    std::erase_if(free, [](const std::shared_ptr<CSwapComplexSlot>& slot) { return slot->GetOccupant() != nullptr; });
    for (const std::weak_ptr<CSwapComplexSymbol>& entry : m_Symbols)
    {
        std::shared_ptr<CSwapComplexSymbol> symbol = entry.lock();
        if (!symbol || symbol->GetCurrentSlot() || symbol->IsStatic())
            continue;
        // Reached only when a symbol still needs a place, so having more slots than symbols logs
        // nothing. The symbols not yet dealt stay without a slot.
        if (free.empty())
        {
            TV_LOG_INFO(0, "%s", kNotEnoughSlotsLine);
            return;
        }
        // The cast comes before the remainder, which keeps the index in range whatever the sign of
        // the random number. With 5 free slots a raw 13 picks index 3.
        const size_t index = static_cast<size_t>(NiloRand()) % free.size();
        std::shared_ptr<CSwapComplexSlot> slot = free[index];
        symbol->SetCurrentSlot(slot);
        slot->Insert(symbol, true);
        // Taking the slot off the list keeps two symbols from being dealt to the same place.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CSwapComplexSymbols::StartGame()
{
    for (const std::weak_ptr<CSwapComplexSymbol>& entry : m_Symbols)
    {
        // Static symbols are not opened here. One that takes no input makes Accepts refuse its
        // slot, which is how the slot stays locked.
        if (std::shared_ptr<CSwapComplexSymbol> symbol = entry.lock(); symbol && !symbol->IsStatic())
            symbol->SetNoInput(false);
    }
    for (const std::shared_ptr<CSwapComplexSlot>& slot : CollectSlots())
        slot->SetNoInput(false);
    // The verdicts are brought up to date for content; the solution waits for the player's first move.
    for (const std::weak_ptr<CSwapComplexConnection>& entry : m_Connections)
    {
        if (std::shared_ptr<CSwapComplexConnection> connection = entry.lock())
            connection->Check();
    }
}

void CSwapComplexSymbols::CheckConnections()
{
    for (const std::weak_ptr<CSwapComplexConnection>& entry : m_Connections)
    {
        if (std::shared_ptr<CSwapComplexConnection> connection = entry.lock())
            connection->Check();
    }
    // Must follow the whole loop: the solution is read from stored verdicts, and a test inside the
    // loop would mix new verdicts with old ones.
    CheckSolution();
}

bool CSwapComplexSymbols::IsSolved() const
{
    // Nothing is compared again here, so the answer is as fresh as the last Check of the
    // connections. Entries whose connection is gone are passed over.
    for (const std::weak_ptr<CSwapComplexConnection>& entry : m_Connections)
    {
        if (std::shared_ptr<CSwapComplexConnection> connection = entry.lock(); connection && !connection->IsCorrect())
            return false;
    }
    return true;
}

void CSwapComplexSymbols::CheckSolution()
{
    if (IsInteractive() && IsSolved())
        FinishGame();
}

void CSwapComplexSymbols::FinishGame()
{
    for (const std::weak_ptr<CSwapComplexSymbol>& entry : m_Symbols)
    {
        if (std::shared_ptr<CSwapComplexSymbol> symbol = entry.lock())
            symbol->SetNoInput(true);
    }
    for (const std::shared_ptr<CSwapComplexSlot>& slot : CollectSlots())
        slot->SetNoInput(true);
    // Gestures are cancelled after the input flags are set and before the base class finishes, so
    // that a drag in progress does not outlive the board.
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
    CBaseMinigame::FinishGame();
}

void CSwapComplexSymbols::SkipGame()
{
    for (const std::weak_ptr<CSwapComplexSymbol>& entry : m_Symbols)
    {
        if (std::shared_ptr<CSwapComplexSymbol> symbol = entry.lock())
            symbol->MoveToProperSlot();
    }
    // Finishes directly, without checking the connections, so a skipped board ends whatever the
    // stored verdicts say.
    FinishGame();
}

void CSwapComplexSymbols::Destroy()
{
    // Only the weak lists are emptied here; the symbols and connections themselves are not
    // destroyed by this.
    m_Symbols.clear();
    m_Connections.clear();
    CBaseMinigame::Destroy();
}

void CSwapComplexSymbols::SetHighlightPanel(const std::shared_ptr<CPanel>& panel)
{
    m_HighlightPanel.Set(panel);
}

void CSwapComplexSymbols::SetEffectTemplate(EEffect which, const std::shared_ptr<CParticleEffect2D>& effect)
{
    (which == kPickedEffect ? m_PickedEffect : m_InsertedEffect).Set(effect);
}

void CSwapComplexSymbols::PlayPickedSound()
{
    // An empty file name means that the board has no such sound, so no lookup is made.
    if (!m_PickedSound.empty())
        FindSound(m_PickedSound);
}

void CSwapComplexSymbols::PlayInsertedSound()
{
    if (!m_InsertedSound.empty())
        FindSound(m_InsertedSound);
}

void CSwapComplexSymbols::ShowHighlightPanelAt(const vec2& point)
{
    std::shared_ptr<CPanel> panel = m_HighlightPanel.lock();
    if (!panel)
        return;
    const vec2 offset = panel->GetPositionAbsolute() - point;
    // An offset of (0.003, 0.004) is 0.005 long and leaves the panel where it is; an offset of (1,
    // 0) moves it.
    if (std::sqrt(offset.x * offset.x + offset.y * offset.y) > kHighlightMoveEpsilon)
        panel->SetPositionAbsolute(point);
    // Show is called only on a hidden panel, so repeated calls over the same slot don't show it
    // again.
    if (!panel->IsVisible())
        panel->Show();
}

void CSwapComplexSymbols::HideHighlightPanel()
{
    if (std::shared_ptr<CPanel> panel = m_HighlightPanel.lock())
        panel->Hide();
}

void CSwapComplexSymbols::SpawnEffect(EEffect which, const std::shared_ptr<CSwapComplexSymbol>& at)
{
    std::shared_ptr<CParticleEffect2D> source = (which == kPickedEffect ? m_PickedEffect : m_InsertedEffect).lock();
    if (!source || !at)
        return;
    // The copy becomes a sibling of the template. A template without a parent gives no copy, and
    // then no effect appears.
    std::shared_ptr<CParticleEffect2D> copy = CloneUnderParent(source, source->GetParent());
    if (!copy)
        return;
    // Absolute coordinates put the copy on the symbol even when the two have different parents. It
    // is placed before Play so that it does not start at the template's position.
    copy->SetPositionAbsolute(at->GetPositionAbsolute());
    copy->SetAutoDelete(true);
    copy->Play();
}
} // namespace Tovra
