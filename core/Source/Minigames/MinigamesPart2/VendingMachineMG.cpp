/*
 * Runs a puzzle of shelves, each with a pointer over a row of slots, where moving one pointer also
 * shifts those of the neighbouring shelves. A shelf builds its slots from its children on loading
 * and registers with the nearest machine above it. A "left" or "right" message moves the shelf's
 * own pointer, then the machine moves the neighbours and compares all pointer indices, joined as
 * text, with the wanted sequence. The order of registration decides both which shelves are
 * neighbours and which place in the sequence each one fills.
 */
#include "core/Source/Minigames/MinigamesPart2/VendingMachineMG.h"

#include <algorithm>
#include <climits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// Owned elements, and kept for old content: both classes carry the flags the machine's records always had.
TV_RTTI_IMPLEMENT(CVendingMachineShelf, kClassOwnedElement | kClassDeprecated)
TV_RTTI_IMPLEMENT(CVendingMachineMinigame, kClassOwnedElement | kClassDeprecated)

namespace
{
// Gives null for an index past the end, a missing child or a child that is no widget, so OnLoad
// can judge a slot by its two results.
std::shared_ptr<CWidget> WidgetChild(const CHierarchyObject& parent, uint32_t index)
{
    if (index >= parent.GetChildCount())
        return nullptr;
    const CHierarchyObject* child = parent.GetChildPtr(index);
    return child != nullptr ? DynamicCast<CWidget>(child->GetSelf()) : nullptr;
}
} // namespace

// ---- CVendingMachineShelf ----------------------------------------------------------------------------------

bool CVendingMachineShelf::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("ReceiveCustomValue", &CVendingMachineShelf::ReceiveCustomValue));
    return true;
}

void CVendingMachineShelf::OnLoad()
{
    CGameObject::OnLoad();
    // Cleared first, so loading again rebuilds the slots instead of adding them twice.
    m_Items.clear();
    m_Pointer.reset();
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        const CHierarchyObject* child = GetChildPtr(i);
        if (child == nullptr)
            continue;
        if (child->GetName() == "Pointer")
        {
            m_Pointer = DynamicCast<CWidget>(child->GetSelf());
            continue;
        }
        // rfind with position 0 tests for a prefix only, so names such as "Slot1" pass.
        if (child->GetName().rfind("Slot", 0) != 0)
            continue;
        SItem item{WidgetChild(*child, 0), WidgetChild(*child, 1)};
        // A slot lacking either widget is left out, so ShowItem needs no null checks; the indices
        // then count complete slots only.
        if (item.idle && item.pointed)
            m_Items.push_back(std::move(item));
    }
    m_Owner.reset();
    // The search stops at the nearest machine up the tree, however many levels lie between.
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
    {
        if (auto owner = DynamicCast<CVendingMachineMinigame>(up))
        {
            m_Owner = owner;
            break;
        }
    }
    // The pointer starts in the middle: slot 2 of five, and also slot 2 of four. An empty row
    // gives 0, which PutPointer does not use.
    m_PointerIndex = static_cast<int32_t>(m_Items.size() / 2);
    PutPointer();
    if (std::shared_ptr<CVendingMachineMinigame> owner = m_Owner.lock())
        owner->RegisterShelf(GetSelfAs<CVendingMachineShelf>());
}

void CVendingMachineShelf::PutPointer()
{
    if (!m_Pointer || m_Items.empty())
        return;
    // Only x follows the slot; the pointer keeps its own height.
    const float x = m_Items[static_cast<size_t>(m_PointerIndex)].pointed->GetPosition().x;
    m_Pointer->SetPosition(vec2{x, m_Pointer->GetPosition().y});
}

// Crossfades the slot's two widgets. The index is not checked here, so callers pass one inside
// m_Items.
void CVendingMachineShelf::ShowItem(size_t index, bool pointed)
{
    const SItem& item = m_Items[index];
    if (pointed)
    {
        item.pointed->FadeIn(kFadeSeconds);
        item.idle->FadeOut(kFadeSeconds);
    }
    else
    {
        item.idle->FadeIn(kFadeSeconds);
        item.pointed->FadeOut(kFadeSeconds);
    }
}

void CVendingMachineShelf::SetPointerIndex(int32_t index)
{
    // An index outside the row is ignored and the pointer stays. SkipGame relies on this for
    // digits too large for a shelf.
    if (index < 0 || static_cast<size_t>(index) >= m_Items.size())
        return;
    // The old slot is put out before the new one is lit; when both are the same slot, it therefore
    // ends up lit.
    ShowItem(static_cast<size_t>(m_PointerIndex), false);
    m_PointerIndex = index;
    ShowItem(static_cast<size_t>(m_PointerIndex), true);
    PutPointer();
}

void CVendingMachineShelf::MovePointer(int32_t steps)
{
    if (m_Items.empty() || steps == 0)
        return;
    const int64_t n = static_cast<int64_t>(m_Items.size());
    // Wraps round both ends. With five slots, -1 from slot 0 gives -1 % 5 + 5 = 4, and 7 from slot
    // 1 gives 8 % 5 = 3. The sum is made in 64 bits because a large shift could overflow 32.
    SetPointerIndex(static_cast<int32_t>(((m_PointerIndex + static_cast<int64_t>(steps)) % n + n) % n));
}

// Goes back to the middle slot without telling the machine, so a reset neither shifts the
// neighbours nor tests the sequence.
void CVendingMachineShelf::ResetPointer()
{
    m_PointerIndex = static_cast<int32_t>(m_Items.size() / 2);
    PutPointer();
    RefreshItems();
}

void CVendingMachineShelf::RefreshItems()
{
    for (size_t i = 0; i < m_Items.size(); ++i)
        ShowItem(i, static_cast<int32_t>(i) == m_PointerIndex);
}

void CVendingMachineShelf::ReceiveCustomValue(const std::string& value)
{
    std::shared_ptr<CVendingMachineMinigame> owner = m_Owner.lock();
    if (!owner || !owner->IsRunning())
        return;
    const int32_t direction = value == "left" ? -1 : value == "right" ? 1 : 0;
    // The shelf moves first, so the sequence the machine then reads already contains its new
    // index.
    MovePointer(direction);
    owner->OnPointerMoved(*this, direction);
}

void CVendingMachineShelf::Destroy()
{
    m_Pointer.reset();
    m_Items.clear();
    CGameObject::Destroy();
}

// ---- CVendingMachineMinigame -------------------------------------------------------------------------------

bool CVendingMachineMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVendingMachineMinigame;
    type->AddField(CreateField("", "Sequence", &C::m_Sequence));
    type->AddField(CreateField("", "Up Shift", &C::m_UpShift));
    type->AddField(CreateField("", "Low Shift", &C::m_LowShift));
    // This name must match the one OnPointerMoved fires.
    type->AddField(SetFieldFlags(CreateField("Events", "On Slide"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) | FieldDescription("");
    type->AddFunction(CreateFunction("ReceiveCustomValue", &C::ReceiveCustomValue));
    return true;
}

void CVendingMachineMinigame::RegisterShelf(const std::shared_ptr<CVendingMachineShelf>& shelf)
{
    if (!shelf)
        return;
    // A shelf loaded again (a saved game over the scene) keeps its one place in the order.
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_Shelves)
    {
        if (entry.lock() == shelf)
            return;
    }
    // Held weakly: the list does not keep a shelf alive, so users lock each entry and pass over
    // those that are gone.
    m_Shelves.push_back(shelf);
}

void CVendingMachineMinigame::ReceiveCustomValue(const std::string& value)
{
    if (value == "reset")
        ResetShelves();
    else if (value == "launch")
        LaunchShelves();
}

void CVendingMachineMinigame::ResetShelves()
{
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_Shelves)
    {
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            shelf->ResetPointer();
    }
}

// Leaves the pointers where they are and only fades each slot's widgets to fit them.
void CVendingMachineMinigame::LaunchShelves()
{
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_Shelves)
    {
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            shelf->RefreshItems();
    }
}

std::string CVendingMachineMinigame::CurrentSequence() const
{
    std::string text;
    for (const std::weak_ptr<CVendingMachineShelf>& entry : m_Shelves)
    {
        // Indices count from 0 and are joined without separators: pointers at 2, 0 and 3 give
        // "203". An index of 10 or more takes two characters.
        if (std::shared_ptr<CVendingMachineShelf> shelf = entry.lock())
            text += std::to_string(shelf->GetPointerIndex());
    }
    return text;
}

// Called by a shelf that has just handled a message. Neighbours are moved through MovePointer,
// which does not report back here, so a slide reaches the adjacent shelves and goes no further.
void CVendingMachineMinigame::OnPointerMoved(const CVendingMachineShelf& shelf, int32_t direction)
{
    if (!IsRunning())
        return;
    const int32_t sign = direction >= 1 ? 1 : -1;
    size_t index = m_Shelves.size();
    for (size_t i = 0; i < m_Shelves.size(); ++i)
    {
        if (m_Shelves[i].lock().get() == &shelf)
        {
            index = i;
            break;
        }
    }
    if (index == m_Shelves.size())
        return;
    // A shift times the sign stays in range: the sign is one either way, and a shift of the lowest int
    // moves as the highest would (the same slot modulo any row).
    const auto shifted = [sign](int32_t shift) {
        return shift == INT32_MIN ? (sign > 0 ? INT32_MIN : INT32_MAX) : shift * sign;
    };
    // The first shelf has none above it and the last none below. With shifts of 1 and -2, a "left"
    // on a middle shelf moves the one above by -1 and the one below by 2.
    if (index > 0)
    {
        if (std::shared_ptr<CVendingMachineShelf> above = m_Shelves[index - 1].lock())
            above->MovePointer(shifted(m_UpShift));
    }
    if (index + 1 < m_Shelves.size())
    {
        if (std::shared_ptr<CVendingMachineShelf> below = m_Shelves[index + 1].lock())
            below->MovePointer(shifted(m_LowShift));
    }
    // Fired after the neighbours have moved and before the test, so the winning slide fires it as
    // well.
    FireActions("On Slide");
    const std::string sequence = CurrentSequence();
    TV_LOG_INFO(0, "Sequence = %s", sequence.c_str());
    if (sequence == m_Sequence)
    {
        TV_LOG_INFO(0, "Sequence correct !");
        FinishGame();
    }
}

// Places the pointers directly, one character of the sequence per shelf, so no neighbour is
// shifted: "20" puts the first shelf at slot 2 and the second at slot 0. A character that is no
// digit leaves its shelf alone, and the game finishes whatever the pointers show.
void CVendingMachineMinigame::SkipGame()
{
    for (size_t i = 0; i < m_Sequence.size() && i < m_Shelves.size(); ++i)
    {
        const char digit = m_Sequence[i];
        std::shared_ptr<CVendingMachineShelf> shelf = m_Shelves[i].lock();
        if (shelf && digit >= '0' && digit <= '9')
            shelf->SetPointerIndex(digit - '0');
    }
    FinishGame();
}
} // namespace Tovra
