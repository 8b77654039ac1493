/*
 * Shows found items in a panel slot until the inventory takes them. PresentItem adds an item to
 * two lists: m_Queue, with weak pointers and pick info for the running game, and m_Uncollected, a
 * registered field from which OnLoad rebuilds the queue. DropToInventory hands the queue over and
 * keeps the items the inventory refuses for another try. After a load, the first EnterLocation
 * that finds an inventory does the handover instead. While the queue has entries IsAnimating is
 * true, and FastForward drops them at once.
 */
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CNewObjectPanel, 0)

namespace
{
constexpr const char* kOpeningSound = "Item_Finding_Window_Opening";
constexpr const char* kClosingSound = "Item_Finding_Window_Closing";
constexpr const char* kUncollectedField = "Uncollected";
// Older files kept the presented items one by one as "Uncollected0" to "Uncollected7".
constexpr int32_t kNumberedUncollected = 8;

SFieldHandle s_UncollectedField;
} // namespace

bool CNewObjectPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item slot", &CNewObjectPanel::m_ItemSlot)) |
        FieldDescription("Select the container which will serve as a slot for the Item.");
    type->AddField(CreateField("", "Allow multiple objects", &CNewObjectPanel::m_AllowMultiple)) |
        FieldDescription("Indicates that the slot can contain more than one Item.");
    type->AddField(CreateField("", "Item name label", &CNewObjectPanel::m_ItemNameLabel)) |
        FieldDescription("Select the label for item name.");
    type->AddField(CreateField("", "Fade In Scenario", &CNewObjectPanel::m_FadeInScenario));
    type->AddField(CreateField("", "Fade Out Scenario", &CNewObjectPanel::m_FadeOutScenario));
    // The handle is kept because FindLegacyField gives out this same field for the old numbered
    // names.
    s_UncollectedField.Set(type->AddField(
        SetFieldFlags(CreateField("", kUncollectedField, &CNewObjectPanel::m_Uncollected), kFieldReadOnly)));
    type->AddFunction(CreateFunction("DropToInventory", &CNewObjectPanel::DropToInventory));
    type->AddFunction(CreateFunction("OnEnterItemArea", &CNewObjectPanel::OnEnterItemArea));
    type->AddFunction(CreateFunction("OnLeaveItemArea", &CNewObjectPanel::OnLeaveItemArea));
    return true;
}

std::shared_ptr<CClassField> CNewObjectPanel::FindLegacyField(const std::string& name,
                                                              const std::string& groupPath, bool& wholeValue)
{
    // The name must be exactly one character longer than the field's name and end in a digit from
    // 0 to 7. "Uncollected3" matches, while "Uncollected8" and "Uncollected12" go on to the base
    // class. The size test comes first, so back() is not reached with an empty name.
    if (groupPath.empty() && name.size() == std::char_traits<char>::length(kUncollectedField) + 1 &&
        name.compare(0, name.size() - 1, kUncollectedField) == 0 && name.back() >= '0' &&
        name.back() < '0' + kNumberedUncollected)
    {
        // An old numbered field held one item, so its value is a single entry and not the whole
        // list.
        wholeValue = false;
        return s_UncollectedField.m_Field.lock();
    }
    return CPanel::FindLegacyField(name, groupPath, wholeValue);
}

bool CNewObjectPanel::Holds(const CItem& item) const
{
    // Compares addresses. An entry whose item has been destroyed locks to null and so matches
    // nothing.
    return std::any_of(m_Queue.begin(), m_Queue.end(),
                       [&item](const SPresented& shown) { return shown.item.lock().get() == &item; });
}

std::shared_ptr<CItem> CNewObjectPanel::GetPresentedItem(size_t index) const
{
    // Null both for an index past the end and for an item destroyed while it was shown.
    return index < m_Queue.size() ? m_Queue[index].item.lock() : nullptr;
}

void CNewObjectPanel::ForgetUncollected(const CItem& item)
{
    // Matches by GUID rather than by pointer, and removes repeated entries of the item as well.
    std::erase_if(m_Uncollected,
                  [&item](const reference_ptr<CItem>& entry) { return entry.GetId() == item.GetGuid(); });
}

void CNewObjectPanel::PlayScenario(const reference_ptr<CScenario>& scenario)
{
    if (std::shared_ptr<CScenario> playing = scenario.lock())
        playing->Play();
}

bool CNewObjectPanel::PresentItem(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    std::shared_ptr<CPanel> slot = m_ItemSlot.LockAs<CPanel>();
    // The null test has to stand before the calls that use the item. Both refusals come before the
    // first change, so a refused item leaves the lists, the slot and the player's selection as
    // they were.
    if (!slot || !item || !item->IsCollectable() || Holds(*item))
        return false;
    // An item the inventory refused in DropToInventory is still in the queue, so it blocks the
    // next one here.
    if (!m_AllowMultiple && !m_Queue.empty())
        return false;
    // Both lists must grow together: the queue drives this session, the other one survives a save.
    // With several items queued the slot shows the latest, since each call overwrites its texture,
    // size and colour.
    m_Queue.push_back(SPresented{item, info});
    m_Uncollected.emplace_back(item);
    const bool custom = (info.flags & SItemPickInfo::kCustomTexture) != 0;
    slot->SetTexture(custom ? info.texture : item->GetTextureName());
    slot->SetWidth(item->GetWidth());
    slot->SetHeight(item->GetHeight());
    // The pivot goes to the middle of the picture: an item 80 wide and 60 high gives (40, 30).
    slot->SetPivot(vec2{item->GetWidth() * 0.5f, item->GetHeight() * 0.5f});
    slot->SetColor(item->GetColor());
    m_Presenting = true;
    if (std::shared_ptr<CLabel> label = m_ItemNameLabel.lock())
        label->SetText(item->GetItemName());
    // The panel hides itself at the first entry after a load; without a scenario to bring it in, it comes at
    // once, or the item would be presented unseen and out of the pointer's reach.
    if (m_FadeInScenario.lock())
    {
        PlayScenario(m_FadeInScenario);
    }
    else
    {
        // A fast-forward leaves the panel transparent for a fade to bring back; there is none.
        if (GetColor().a == 0.0f)
            SetAlpha(1.0f);
        Show();
    }
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->DropSelectedItem(false, false);
    PlayGameSound(kOpeningSound);
    return true;
}

void CNewObjectPanel::DropToInventory()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Without an inventory the queue is left alone, so a later call can still deliver the items.
    if (m_Queue.empty() || !inventory)
        return;
    m_Presenting = false;
    std::vector<SPresented> queue;
    // The loop runs over a local list so that refused items can be put back into m_Queue without
    // disturbing the iteration. Of three items with the second refused, m_Queue ends up holding
    // just that one.
    queue.swap(m_Queue);
    for (SPresented& shown : queue)
    {
        std::shared_ptr<CItem> item = shown.item.lock();
        // The item leaves m_Uncollected only once the inventory has accepted it. A refused one
        // stays in both lists and would still be saved.
        if (item && inventory->CollectItem(item))
        {
            inventory->FlyItemFromPanel(item, shown.info);
            ForgetUncollected(*item);
            continue;
        }
        if (item)
            m_Queue.push_back(std::move(shown));
    }
    // The hover cursor is reset here too, since the item can go while the pointer is still over
    // its area.
    OnLeaveItemArea();
    if (std::shared_ptr<CPanel> slot = m_ItemSlot.LockAs<CPanel>())
        slot->SetTexture(std::string());
    // Without a scenario to take it out, the panel goes at once: its name label would stay on the screen.
    if (m_FadeOutScenario.lock())
        PlayScenario(m_FadeOutScenario);
    else if (m_Queue.empty())
        Hide();
    PlayGameSound(kClosingSound);
}

void CNewObjectPanel::OnEnterItemArea()
{
    if (m_Queue.empty())
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLayer, CursorTypeToString(2));
}

void CNewObjectPanel::OnLeaveItemArea()
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLayer, std::string());
}

bool CNewObjectPanel::GetItemNameFont(std::string& fontName) const
{
    std::shared_ptr<CLabel> label = m_ItemNameLabel.lock();
    if (!label)
        return false;
    // The caller's string is written only on success; without the label it keeps its old value.
    fontName = label->GetFontName();
    return true;
}

void CNewObjectPanel::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (IsInEditor())
    {
        RegisterMechanicsSound(kOpeningSound);
        RegisterMechanicsSound(kClosingSound);
    }
}

void CNewObjectPanel::OnLoad()
{
    CPanel::OnLoad();
    if (m_pHierarchy == nullptr || IsInEditor())
        return;
    // Only marks the work: the handover waits for EnterLocation. In the editor the loaded list
    // stays untouched.
    m_RestorePending = true;
    m_Queue.clear();
    for (const reference_ptr<CItem>& entry : m_Uncollected)
    {
        // References that don't resolve are skipped. The pick info is not a registered field, so
        // restored items get a default one.
        if (std::shared_ptr<CItem> item = entry.lock())
            m_Queue.push_back(SPresented{item, SItemPickInfo{}});
    }
}

void CNewObjectPanel::EnterLocation()
{
    CPanel::EnterLocation();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // The flag stays set while there is no inventory, so the next entry tries again. Once it is
    // cleared, later entries leave the panel alone.
    if (!m_RestorePending || !inventory)
        return;
    // A game saved while an item was presented: the item goes straight to the inventory.
    m_RestorePending = false;
    Hide();
    m_Presenting = false;
    std::vector<SPresented> queue;
    queue.swap(m_Queue);
    for (const SPresented& shown : queue)
    {
        std::shared_ptr<CItem> item = shown.item.lock();
        if (!item)
            continue;
        ForgetUncollected(*item);
        if (inventory->CollectItem(item))
            inventory->FlyItemFromPanel(item, shown.info);
    }
}

bool CNewObjectPanel::IsAnimating(float& remaining)
{
    // A waiting item counts as a running animation; "remaining" is then left unwritten, because
    // the base class is not asked.
    return !m_Queue.empty() || CPanel::IsAnimating(remaining);
}

void CNewObjectPanel::FastForward()
{
    CPanel::FastForward();
    if (m_Queue.empty())
        return;
    // Dropping may start the fade-out scenario, so the panel is made transparent and invisible
    // afterwards instead of waiting for it. PresentItem undoes the zero alpha when there is no
    // fade-in scenario.
    DropToInventory();
    SetAlpha(0.0f);
    SetVisible(false);
}
} // namespace Tovra
