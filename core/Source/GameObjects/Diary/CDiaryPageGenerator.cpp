/*
 * Turns diary objectives into pairs of labels, flows them over the generation areas as pages, and
 * keeps that list through adding, completing, clicking and saving. The entry list is the master;
 * the pages are derived from it, share its entries and are rebuilt from scratch by RebuildPages.
 * Areas are gathered in OnLoad, so no page exists before it. A new objective is styled, measured,
 * listed, laid out, wired to the pointer handlers, shown and then announced. A save holds
 * identifiers of the labels and objectives instead of their texts, and loading refills the entries
 * before OnLoad lays them out.
 */
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"

#include <algorithm>
#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryPageGenerationArea, 0)
TV_RTTI_IMPLEMENT(CDiaryPageGenerator, 0)

namespace
{
constexpr const char* kObjectiveImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
// A saved identifier is the GUID part of a NILO_GUID; the instance word of a read one is 0.
constexpr uint32_t kObjectiveGuidBytes = 16;

// Returns the sum of what the writer reported, which the callers add up to the size of the chunk.
uint32_t WriteObjectiveGuid(IStreamWriter& writer, const NILO_GUID& guid)
{
    uint8_t bytes[kObjectiveGuidBytes];
    std::memcpy(bytes, &guid, kObjectiveGuidBytes);
    uint32_t written = 0;
    for (const uint8_t byte : bytes)
        written += writer.Write(static_cast<unsigned char>(byte));
    return written;
}

// Reads into a local buffer first, so a short read leaves the caller's identifier as it was.
bool ReadObjectiveGuid(IStreamReader& reader, NILO_GUID& guid)
{
    uint8_t bytes[kObjectiveGuidBytes];
    if (reader.Read(bytes, kObjectiveGuidBytes) != kObjectiveGuidBytes)
        return false;
    guid = NILO_GUID{};
    std::memcpy(static_cast<void*>(&guid), bytes, kObjectiveGuidBytes);
    return true;
}

// Joins two references into one text key: prefix "New" and title "Key" give "$(New)$(Key)".
std::string ObjectiveAnnouncement(const std::string& prefix, const std::string& title)
{
    return "$(" + prefix + ")$(" + title + ")";
}

// Shared by the four style getters. Returns false and leaves the font string untouched when the
// style is not set or no longer exists.
bool ObjectiveStyleFont(const reference_ptr<CDiaryObjectiveStyle>& style, std::string& font)
{
    std::shared_ptr<CDiaryObjectiveStyle> resolved = style.lock();
    if (!resolved)
        return false;
    font = resolved->GetFontName();
    return true;
}
} // namespace

bool CDiaryPageGenerationArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CDiaryPageGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active title font style", &CDiaryPageGenerator::m_ActiveTitleStyle));
    type->AddField(CreateField("", "Inactive title font style", &CDiaryPageGenerator::m_InactiveTitleStyle));
    type->AddField(CreateField("", "Active desc font style", &CDiaryPageGenerator::m_ActiveDescriptionStyle));
    type->AddField(CreateField("", "Inactive desc font style", &CDiaryPageGenerator::m_InactiveDescriptionStyle));
    type->AddField(CreateField("", "Completed objective label", &CDiaryPageGenerator::m_CompletedLabel));
    type->AddField(CreateField("", "Completed objective label prefix", &CDiaryPageGenerator::m_CompletedLabelPrefix)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Added objective label", &CDiaryPageGenerator::m_AddedLabel));
    type->AddField(CreateField("", "Added objective label prefix", &CDiaryPageGenerator::m_AddedLabelPrefix)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Change to notes control", &CDiaryPageGenerator::m_ChangeToNotesControl));
    type->AddField(CreateField("", "Objective accomplished image", &CDiaryPageGenerator::m_AccomplishedImage)) |
        FieldFlags(0x4) | FieldFileFilter(kObjectiveImageFilter);
    type->AddField(
        CreateField("", "Objective not accomplished image", &CDiaryPageGenerator::m_NotAccomplishedImage)) |
        FieldFlags(0x4) | FieldFileFilter(kObjectiveImageFilter);
    type->AddField(CreateField("", "Objective title hint", &CDiaryPageGenerator::m_TitleHint)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Objective title hint color", &CDiaryPageGenerator::m_TitleHintColor));
    type->AddField(
        CreateField("", "Objective title hint background texture", &CDiaryPageGenerator::m_TitleHintBackground)) |
        FieldFlags(0x4) | FieldFileFilter(kObjectiveImageFilter);
    type->AddField(CreateField("", "Objective title cursor", &CDiaryPageGenerator::m_TitleCursor)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Sort objectives", &CDiaryPageGenerator::m_SortObjectives)) |
        FieldDescription("When checked new objectives are inserted on first page and uncompleted always precede "
                         "completed objectives");
    type->AddField(CreateField("", "Description also switches", &CDiaryPageGenerator::m_DescriptionAlsoSwitches)) |
        FieldDescription("When checked, description label also switches to notes tab like title label");
    type->AddField(CreateField("", "Entry extra space", &CDiaryPageGenerator::m_EntryExtraSpace)) |
        FieldDescription("Space added after each entry");
    for (const char* list : {"OnObjectiveAdded", "OnObjectiveCompleted"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    // ConnectObjectiveEvents links the labels to these functions by name, so the strings in both
    // places must agree.
    type->AddFunction(CreateFunction("OnObjectiveClicked", &CDiaryPageGenerator::OnObjectiveClicked));
    type->AddFunction(CreateFunction("OnHintShow", &CDiaryPageGenerator::OnHintShow));
    type->AddFunction(CreateFunction("OnHintHide", &CDiaryPageGenerator::OnHintHide));
    return true;
}

// ---- Entries ---------------------------------------------------------------------------------------------

CObjective::CObjective(const std::shared_ptr<CDiaryObjective>& objective,
                       const std::shared_ptr<CDiaryPageGenerator>& generator, bool withIcon)
    : m_Objective(objective), m_Generator(generator)
{
    // Without both of them the entry stays without labels: the getters return null, the height is
    // 0, and showing or moving it does nothing.
    if (!generator || !objective)
        return;
    const std::string& name = objective->GetName();
    // The names are built from the objective's own: one called "Key" gets "title_Key", "desc_Key"
    // and, with an icon, "state_Key".
    m_TitleLabel = reference_ptr<CLabel>(DynamicCast<CLabel>(generator->CreateChildByClassName("CLabel", "title_" + name)));
    m_DescriptionLabel =
        reference_ptr<CLabel>(DynamicCast<CLabel>(generator->CreateChildByClassName("CLabel", "desc_" + name)));
    std::shared_ptr<CLabel> title = m_TitleLabel.lock();
    // The icon is a child of the title, not of the generator. That is why the methods below that
    // move, show and hide an entry handle the two labels only.
    if (withIcon && title)
        m_StateIcon = reference_ptr<CPanel>(DynamicCast<CPanel>(title->CreateChildByClassName("CPanel", "state_" + name)));
}

std::shared_ptr<CLabel> CObjective::GetTitleLabel() const
{
    return m_TitleLabel.lock();
}

std::shared_ptr<CLabel> CObjective::GetDescriptionLabel() const
{
    return m_DescriptionLabel.lock();
}

std::shared_ptr<CDiaryObjective> CObjective::GetObjective() const
{
    return m_Objective.lock();
}

std::shared_ptr<CPanel> CObjective::GetStateIcon() const
{
    return m_StateIcon.lock();
}

std::string CObjective::GetTitleText() const
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    return title ? title->GetText() : std::string();
}

// Copies font, text key and colour to the title. The text is set here as well, so a missing style
// leaves the label entirely as it was, text included.
void CObjective::ApplyTitleStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style)
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    if (!title || !style)
        return;
    title->SetFontName(style->GetFontName());
    if (std::shared_ptr<CDiaryObjective> objective = GetObjective())
        title->SetTextKey(objective->GetTitle());
    title->SetColor(style->GetColor());
}

void CObjective::ApplyDescriptionStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style)
{
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!description || !style)
        return;
    description->SetFontName(style->GetFontName());
    if (std::shared_ptr<CDiaryObjective> objective = GetObjective())
        description->SetTextKey(objective->GetDescription());
    description->SetColor(style->GetColor());
}

// Call this before reading the height: both places that test whether an entry fits set the area's
// width first and measure afterwards. If either label is missing, neither is changed.
void CObjective::SetWidth(float width)
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetWidth(width);
    description->SetWidth(width);
}

// The extra space after an entry is not part of this height; the layout adds it separately. An
// entry with a missing label counts as 0.
float CObjective::GetHeight() const
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    return title && description ? title->GetHeight() + description->GetHeight() : 0.0f;
}

void CObjective::Show()
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetVisible(true);
    description->SetVisible(true);
}

void CObjective::Hide()
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetVisible(false);
    description->SetVisible(false);
}

// The description hangs directly below the title, so the title's height must be final here. With a
// title 30 high, position (0, 100) puts the description at (0, 130).
void CObjective::SetPosition(const vec2& position)
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetPosition(position);
    description->SetPosition(vec2{position.x, position.y + title->GetHeight()});
}

// Makes both labels children of the area and gives them its width. Entries are placed from the
// area's (0, 0), hence the pivot. A rebuild comes through here again for labels already in place,
// and the parent check spares them the move.
void CObjective::AttachToArea(const std::shared_ptr<CDiaryPageGenerationArea>& area)
{
    std::shared_ptr<CLabel> title = GetTitleLabel();
    std::shared_ptr<CLabel> description = GetDescriptionLabel();
    std::shared_ptr<CHierarchy> hierarchy = area ? area->GetHierarchy() : nullptr;
    if (!title || !description || !hierarchy)
        return;
    area->SetPivot(vec2{0.0f, 0.0f});
    for (const std::shared_ptr<CLabel>& label : {title, description})
    {
        if (label->GetParentPtr() != area.get())
            hierarchy->MoveObject(label, area, false);
    }
    SetWidth(area->GetWidth());
}

// Compares identifiers, but also wants the entry's own objective to exist still. A null argument
// matches nothing.
bool CObjective::IsForObjective(const std::shared_ptr<CDiaryObjective>& objective) const
{
    return objective && GetObjective() && m_Objective.GetId() == objective->GetGuid();
}

void CObjective::DestroyObjects()
{
    // The icon goes first because it is a child of the title. Each reference is locked only when
    // its turn comes, so one that no longer resolves is passed over. Base pointers let references
    // of different types share the loop.
    for (const base_reference_ptr* reference :
         {static_cast<const base_reference_ptr*>(&m_StateIcon), static_cast<const base_reference_ptr*>(&m_TitleLabel),
          static_cast<const base_reference_ptr*>(&m_DescriptionLabel)})
    {
        std::shared_ptr<CHierarchyObject> object = DynamicCast<CHierarchyObject>(reference->lock());
        if (std::shared_ptr<CHierarchy> hierarchy = object ? object->GetHierarchy() : nullptr)
            hierarchy->DestroyObject(object->GetGuid());
    }
}

// Writes one record: title, description, objective, generator and icon identifiers, then the extra
// space. Read takes them in the same order, so the two must change together. Five identifiers of
// 16 bytes and a float of 4 make 84 bytes.
uint32_t CObjective::Write(IStreamWriter& writer) const
{
    uint32_t written = WriteObjectiveGuid(writer, m_TitleLabel.GetId());
    written += WriteObjectiveGuid(writer, m_DescriptionLabel.GetId());
    written += WriteObjectiveGuid(writer, m_Objective.GetId());
    written += WriteObjectiveGuid(writer, m_Generator.GetId());
    std::shared_ptr<CPanel> icon = GetStateIcon();
    // An entry without an icon writes an empty identifier instead of leaving it out, which keeps
    // the records equally long. LoadCustomData depends on that when it works out how many fit.
    written += WriteObjectiveGuid(writer, icon ? icon->GetGuid() : NILO_GUID{});
    written += writer.Write(m_ExtraSpace);
    return written;
}

bool CObjective::Read(IStreamReader& reader)
{
    // Everything is read into locals before the first member is set, so a record cut short leaves
    // the entry unchanged.
    NILO_GUID ids[5];
    for (NILO_GUID& id : ids)
    {
        if (!ReadObjectiveGuid(reader, id))
            return false;
    }
    float extra = 0.0f;
    if (reader.Read(extra) != sizeof extra)
        return false;
    m_TitleLabel.SetId(ids[0]);
    m_DescriptionLabel.SetId(ids[1]);
    m_Objective.SetId(ids[2]);
    m_Generator.SetId(ids[3]);
    m_StateIcon.SetId(ids[4]);
    m_ExtraSpace = extra;
    return true;
}

// ---- Layout ----------------------------------------------------------------------------------------------

bool CDiaryPageGenerator::area_slot::TryAdd(const std::shared_ptr<CObjective>& entry)
{
    std::shared_ptr<CDiaryPageGenerationArea> area = m_Area.lock();
    if (!area)
        return false;
    // Free height is what the placed entries and their extra spaces leave over. In an area 400
    // high holding entries of 120 and 90 with 10 extra each, 170 is free; an entry 150 high fits
    // and is placed at 400 - 170 = 230.
    float free = area->GetHeight();
    for (const std::shared_ptr<CObjective>& placed : m_Entries)
        free -= placed->GetHeight() + placed->GetExtraSpace();
    entry->SetWidth(area->GetWidth());
    // Only the entry's own height must fit, not its extra space, so the last entry may end right
    // at the bottom of the area. Written as a negated comparison, the test also refuses a height
    // that is not a number.
    if (!(entry->GetHeight() <= free))
        return false;
    m_Entries.push_back(entry);
    entry->AttachToArea(area);
    entry->SetPosition(vec2{0.0f, area->GetHeight() - free});
    return true;
}

bool CDiaryPageGenerator::single_page::TryAdd(const std::shared_ptr<CObjective>& entry,
                                              const std::vector<reference_ptr<CDiaryPageGenerationArea>>& areas)
{
    // Only the last opened area is offered, never an earlier one with room left, so entries keep
    // their list order from area to area.
    if (!m_Slots.empty() && m_Slots.back().TryAdd(entry))
        return true;
    // Each later area in turn, so an entry too tall for one area still finds the next that holds it.
    while (m_Slots.size() < areas.size())
    {
        // The number of slots is also the index of the next area. A slot stays even if the entry
        // did not fit: with areas 200 and 400 high, an entry of 300 leaves the first slot empty
        // and lands in the second.
        m_Slots.push_back(area_slot{areas[m_Slots.size()], {}});
        if (m_Slots.back().TryAdd(entry))
            return true;
    }
    return false;
}

void CDiaryPageGenerator::single_page::SetVisible(bool visible)
{
    for (area_slot& slot : m_Slots)
    {
        for (const std::shared_ptr<CObjective>& entry : slot.m_Entries)
        {
            if (visible)
                entry->Show();
            else
                entry->Hide();
        }
    }
}

// Looks at the entries and not at the slots, because a failed attempt leaves empty slots behind. A
// page without slots is empty too.
bool CDiaryPageGenerator::single_page::IsEmpty() const
{
    return std::all_of(m_Slots.begin(), m_Slots.end(), [](const area_slot& slot) { return slot.m_Entries.empty(); });
}

// Puts open objectives before completed ones and keeps the order inside both groups: completed A,
// open B, completed C, open D becomes B, D, A, C. Entries whose objective no longer resolves drop
// out of the list here.
void CDiaryPageGenerator::SortObjectives()
{
    std::vector<std::shared_ptr<CObjective>> open;
    std::vector<std::shared_ptr<CObjective>> completed;
    for (const std::shared_ptr<CObjective>& entry : m_Entries)
    {
        std::shared_ptr<CDiaryObjective> objective = entry->GetObjective();
        if (!objective)
            continue;
        (objective->GetState() == CDiaryObjective::kCompleted ? completed : open).push_back(entry);
    }
    open.insert(open.end(), completed.begin(), completed.end());
    m_Entries = std::move(open);
}

// Lays out the whole list anew. Call it after any change to the entries, to their heights or, when
// sorting, to an objective's state. The old pages are dropped first, so with no entries or no
// areas there are none.
void CDiaryPageGenerator::RebuildPages()
{
    m_Pages.clear();
    if (m_Entries.empty() || m_Areas.empty())
        return;
    if (m_SortObjectives)
        SortObjectives();
    m_Pages.emplace_back();
    for (const std::shared_ptr<CObjective>& entry : m_Entries)
    {
        if (m_Pages.back().TryAdd(entry, m_Areas))
            continue;
        // The current page is full for this entry, so a fresh one is opened and offered it once
        // more.
        m_Pages.emplace_back();
        // An entry no area holds stays listed (and saved) on no page; the page it was offered does not stay.
        if (!m_Pages.back().TryAdd(entry, m_Areas) && m_Pages.back().IsEmpty())
            m_Pages.pop_back();
    }
    // The first page can be left empty when the entries offered to it were too tall; it must not
    // count as a page to leaf through.
    std::erase_if(m_Pages, [](const single_page& page) { return page.IsEmpty(); });
    // A page index past the last page would leave every page hidden.
    const auto count = static_cast<int32_t>(m_Pages.size());
    // With no pages left this gives -1. No page matches -1, so pages built later stay hidden until
    // ShowPage chooses one.
    if (m_CurrentPage >= count)
        m_CurrentPage = m_RequestedPage = count - 1;
    for (int32_t i = 0; i < count; ++i)
        m_Pages[static_cast<size_t>(i)].SetVisible(i == m_CurrentPage);
}

// The tab is searched for among the ancestors once and then remembered weakly. If none was found,
// or the remembered one is gone, the next call searches again.
std::shared_ptr<CDiaryTab> CDiaryPageGenerator::FindOwningTab()
{
    std::shared_ptr<CDiaryTab> tab = m_OwningTab.lock();
    if (!tab)
    {
        tab = DynamicCast<CDiaryTab>(FindAncestorOfType(CDiaryTab::GetStaticTypeInfoPtr()));
        m_OwningTab = tab;
    }
    return tab;
}

// Compares stored identifiers without locking the objective, so it also works while loading, when
// the objects need not exist yet.
bool CDiaryPageGenerator::IsListed(const NILO_GUID& objective) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&objective](const std::shared_ptr<CObjective>& entry) { return entry->GetObjectiveId() == objective; });
}

// The order matters: the size comes from the texture, and the pivot from the size. With an icon of
// 40 by 40 and a title 30 high, the pivot is (20, 20) and the position (-20, 15): to the left of
// the title, at half its height. Halving whole numbers drops the fraction, so a width of 41 also
// gives -20.
void CDiaryPageGenerator::PlaceStateIcon(const CObjective& entry, const std::string& texture, bool setBlendMode)
{
    std::shared_ptr<CPanel> icon = entry.GetStateIcon();
    if (!icon)
        return;
    icon->SetTexture(texture);
    icon->SetSizeFromImage();
    icon->SetPivot(vec2{icon->GetWidth() * 0.5f, icon->GetHeight() * 0.5f});
    std::shared_ptr<CLabel> title = entry.GetTitleLabel();
    const auto width = static_cast<int32_t>(icon->GetWidth());
    const auto height = static_cast<int32_t>(title ? title->GetHeight() : 0.0f);
    icon->SetPosition(vec2{static_cast<float>(-(width >> 1)), static_cast<float>(height >> 1)});
    if (setBlendMode)
        icon->SetBlendMode(1);
}

void CDiaryPageGenerator::LayoutNewObjective(const std::shared_ptr<CObjective>& entry)
{
    if (!m_Areas.empty())
        RebuildPages();
    PlaceStateIcon(*entry, m_NotAccomplishedImage, true);
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    std::shared_ptr<CDiaryObjective> objective = entry->GetObjective();
    // The objective is stored in the profile under its live-tile key, and OnObjectiveCompleted
    // removes it by asking for the key again. Changing the objective's texts in between would
    // change the key.
    if (profile && objective && objective->IsUsedInLiveTile())
        profile->AddLastObjective(objective->GetLiveTileKey(), objective->GetLiveTileGraphic());
}

// Used for new entries and for loaded ones alike, since the connections are made on the labels and
// not kept in the record.
void CDiaryPageGenerator::ConnectObjectiveEvents(const CObjective& entry)
{
    if (std::shared_ptr<CLabel> title = entry.GetTitleLabel())
    {
        title->ConnectUniqueTriggerTo("OnClick", this, "OnObjectiveClicked", false);
        title->ConnectUniqueTriggerTo("OnMouseEnter", this, "OnHintShow", false);
        title->ConnectUniqueTriggerTo("OnMouseLeave", this, "OnHintHide", false);
    }
    // The description takes only the click; the hint and the cursor belong to the title.
    if (m_DescriptionAlsoSwitches)
    {
        if (std::shared_ptr<CLabel> description = entry.GetDescriptionLabel())
            description->ConnectUniqueTriggerTo("OnClick", this, "OnObjectiveClicked", false);
    }
}

// ---- Adding and completing -------------------------------------------------------------------------------

void CDiaryPageGenerator::OnObjectiveAdded(const std::shared_ptr<CDiaryObjective>& objective)
{
    // An objective already in the list is ignored, whatever its state, so adding it twice makes no
    // second entry and fires nothing.
    if (!objective || IsListed(objective->GetGuid()))
        return;
    // One image is enough. If only the accomplished one is set, the icon must still be created
    // now, because completing the objective only changes its texture.
    const bool withIcon = !m_NotAccomplishedImage.empty() || !m_AccomplishedImage.empty();
    auto entry = std::make_shared<CObjective>(objective, GetSelfAs<CDiaryPageGenerator>(), withIcon);
    // Styles come before the measuring below, as they give the labels the font and text that
    // decide their height.
    entry->ApplyTitleStyle(m_ActiveTitleStyle.lock());
    entry->ApplyDescriptionStyle(m_ActiveDescriptionStyle.lock());
    entry->SetExtraSpace(m_EntryExtraSpace);
    // The same test as the layout's: an entry exactly as tall as an empty area fits it.
    bool fits = false;
    // One area that holds the entry is enough, and each is tried with its own width. Without any
    // area nothing fits, so an objective added before the areas are gathered is turned away with
    // the warning.
    for (const reference_ptr<CDiaryPageGenerationArea>& reference : m_Areas)
    {
        std::shared_ptr<CDiaryPageGenerationArea> area = reference.lock();
        if (!area)
            continue;
        entry->SetWidth(area->GetWidth());
        if (entry->GetHeight() <= area->GetHeight())
        {
            fits = true;
            break;
        }
    }
    if (!fits)
    {
        TV_LOG_WARNING(3, "Diary objective %s is too big to fit any page area!", objective->GetName().c_str());
        // Nothing would ever show or save them.
        entry->DestroyObjects();
        return;
    }
    // Taken before the layout, which may add a page. ShowPage needs the old count to know whether
    // the reader stood on what was then the last page.
    const auto oldCount = static_cast<int32_t>(m_Pages.size());
    if (m_SortObjectives)
        m_Entries.insert(m_Entries.begin(), entry);
    else
        m_Entries.push_back(entry);
    LayoutNewObjective(entry);
    ConnectObjectiveEvents(*entry);
    // Turns to the page where the new entry should be: the first when sorting puts it in front,
    // otherwise the last.
    ShowPage(m_SortObjectives ? 0 : static_cast<int32_t>(m_Pages.size()) - 1, oldCount);
    // Generated pages are not page objects, so the tab gets an empty reference: something changed,
    // but there is no page to add.
    if (std::shared_ptr<CDiaryTab> tab = FindOwningTab())
        tab->OnContentChanged(reference_ptr<CDiaryPage>());
    if (std::shared_ptr<CLabel> label = m_AddedLabel.lock())
        label->SetTextKey(ObjectiveAnnouncement(m_AddedLabelPrefix, entry->GetTitleText()));
    // The old state is kept so that "OnUnlocked" fires only for an objective that was still
    // locked. The state is set before the list fires, so its actions see the new one.
    const int32_t old = objective->GetState();
    objective->SetState(CDiaryObjective::kUnlocked);
    if (old == CDiaryObjective::kLocked)
        objective->FireActions("OnUnlocked");
    FireActions("OnObjectiveAdded");
}

void CDiaryPageGenerator::OnObjectiveCompleted(const std::shared_ptr<CDiaryObjective>& objective)
{
    // A null objective matches no entry, so the code after the return can use it without another
    // check.
    const auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                                    [&objective](const std::shared_ptr<CObjective>& entry)
                                    { return entry->IsForObjective(objective); });
    if (found == m_Entries.end())
        return;
    // A copy of the pointer, not a reference into the list: the actions fired below may change the
    // list, and the rebuild may reorder it.
    const std::shared_ptr<CObjective> entry = *found;
    entry->ApplyTitleStyle(m_InactiveTitleStyle.lock());
    entry->ApplyDescriptionStyle(m_InactiveDescriptionStyle.lock());
    if (std::shared_ptr<CLabel> label = m_CompletedLabel.lock())
        label->SetTextKey(ObjectiveAnnouncement(m_CompletedLabelPrefix, entry->GetTitleText()));
    PlaceStateIcon(*entry, m_AccomplishedImage, false);
    // The generator's list fires while the objective still has its old state; the objective's own
    // lists fire after the change.
    FireActions("OnObjectiveCompleted");
    const int32_t old = objective->GetState();
    objective->SetState(CDiaryObjective::kCompleted);
    // An objective completed without ever being unlocked fires both lists, unlocking first. One
    // that was already completed fires neither.
    if (old == CDiaryObjective::kLocked)
    {
        objective->FireActions("OnUnlocked");
        objective->FireActions("OnCompleted");
    }
    else if (old != CDiaryObjective::kCompleted)
    {
        objective->FireActions("OnCompleted");
    }
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (profile && objective->IsUsedInLiveTile())
        profile->RemoveLastObjective(objective->GetLiveTileKey());
    // Comes last because sorting reads the state set above, and because the inactive style may
    // have changed the entry's height.
    RebuildPages();
}

// ---- Paging ----------------------------------------------------------------------------------------------

void CDiaryPageGenerator::ShowPage(int32_t page, int32_t previousCount)
{
    const auto count = static_cast<int32_t>(m_Pages.size());
    // An empty list stands at its first and last page at once, so both ends are reported.
    if (count == 0)
    {
        if (std::shared_ptr<CDiaryTab> tab = FindOwningTab())
        {
            tab->FireActions("OnFirstPageReached");
            tab->FireActions("OnLastPageReached");
        }
        return;
    }
    // A page number out of range changes nothing and fires nothing.
    if (page < 0 || page >= count)
        return;
    const int32_t old = m_CurrentPage;
    for (int32_t i = 0; i < count; ++i)
        m_Pages[static_cast<size_t>(i)].SetVisible(i == page);
    m_CurrentPage = m_RequestedPage = page;
    std::shared_ptr<CDiaryTab> tab = FindOwningTab();
    if (!tab)
        return;
    const int32_t last = count - 1;
    // A negative previous count means the number of pages did not change. Otherwise the old last
    // page counts too: if the reader is on page 1 of 2 pages (0 and 1) and a sorted insert makes
    // them 3, showing page 0 still reports that the last page was left.
    const int32_t previousLast = previousCount >= 0 ? previousCount - 1 : last;
    if ((old == last || old == previousLast) && page != last)
        tab->FireActions("OnLastPageLeaved");
    if (old == 0 && page != 0)
        tab->FireActions("OnFirstPageLeaved");
    // Not an either-or: with a single page, page 0 is both the first and the last. Showing the
    // page that is already open reports its ends again.
    if (page == 0)
        tab->FireActions("OnFirstPageReached");
    if (page == last)
        tab->FireActions("OnLastPageReached");
}

// ---- Pointer ---------------------------------------------------------------------------------------------

void CDiaryPageGenerator::OnObjectiveClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CLabel> sender = DynamicCast<CLabel>(info.m_Sender);
    if (!sender)
        return;
    // Finds the entry by its label, title or description. An objective without an associated page
    // ends the search, and the notes control is then not triggered either.
    for (const std::shared_ptr<CObjective>& entry : m_Entries)
    {
        std::shared_ptr<CLabel> title = entry->GetTitleLabel();
        std::shared_ptr<CLabel> description = entry->GetDescriptionLabel();
        if (title != sender && description != sender)
            continue;
        std::shared_ptr<CDiaryObjective> objective = entry->GetObjective();
        std::shared_ptr<CDiaryPage> page = objective ? objective->GetAssociatedPage() : nullptr;
        if (!page)
            return;
        // The page is chosen in its tab first; the control's click actions, which are to bring up
        // the notes, run after that.
        page->ShowInTab();
        if (std::shared_ptr<CWidget> notes = m_ChangeToNotesControl.lock())
            notes->FireActions("OnClick");
        return;
    }
}

// Hint text and cursor are independent: each is used only if set, and a cursor type of 0 means
// none.
void CDiaryPageGenerator::OnHintShow()
{
    if (!m_TitleHint.empty())
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ShowCursorContextText(m_TitleHint, m_TitleHintColor, m_TitleHintBackground);
    }
    if (m_TitleCursor != 0)
    {
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursor(3, CursorTypeToString(m_TitleCursor));
    }
}

// Tests the same two settings as OnHintShow, so it takes back only what this generator could have
// put up. A condition changed in one must change in the other.
void CDiaryPageGenerator::OnHintHide()
{
    if (!m_TitleHint.empty())
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->HideCursorContextText();
    }
    if (m_TitleCursor != 0)
    {
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursor(3, std::string());
    }
}

// ---- Fonts -----------------------------------------------------------------------------------------------

bool CDiaryPageGenerator::GetActiveTitleFontName(std::string& font) const
{
    return ObjectiveStyleFont(m_ActiveTitleStyle, font);
}

bool CDiaryPageGenerator::GetInactiveTitleFontName(std::string& font) const
{
    return ObjectiveStyleFont(m_InactiveTitleStyle, font);
}

bool CDiaryPageGenerator::GetActiveDescFontName(std::string& font) const
{
    return ObjectiveStyleFont(m_ActiveDescriptionStyle, font);
}

bool CDiaryPageGenerator::GetInactiveDescFontName(std::string& font) const
{
    return ObjectiveStyleFont(m_InactiveDescriptionStyle, font);
}

// The announcement has no style of its own; its font is that of the label it is written on.
bool CDiaryPageGenerator::GetAddedLabelFontName(std::string& font) const
{
    std::shared_ptr<CLabel> label = m_AddedLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

bool CDiaryPageGenerator::GetSettingFont(EFontSetting setting, std::string& font) const
{
    switch (setting)
    {
    case kActiveTitleFont: return GetActiveTitleFontName(font);
    case kInactiveTitleFont: return GetInactiveTitleFontName(font);
    case kAddedObjectiveLabel: return GetAddedLabelFontName(font);
    case kActiveDescriptionFont: return GetActiveDescFontName(font);
    // Also answers for a setting not named above.
    default: return GetInactiveDescFontName(font);
    }
}

// Only stores the reference. Entries already listed keep their look until a style is applied to
// them again. The added label takes its font from a label, so it has no style to set and falls to
// the default.
void CDiaryPageGenerator::SetStyle(EFontSetting setting, const std::shared_ptr<CDiaryObjectiveStyle>& style)
{
    reference_ptr<CDiaryObjectiveStyle> reference(style);
    switch (setting)
    {
    case kActiveTitleFont: m_ActiveTitleStyle = reference; break;
    case kInactiveTitleFont: m_InactiveTitleStyle = reference; break;
    case kActiveDescriptionFont: m_ActiveDescriptionStyle = reference; break;
    case kInactiveDescriptionFont: m_InactiveDescriptionStyle = reference; break;
    default: break;
    }
}

void CDiaryPageGenerator::GetTextFontName(const std::string& textName, int32_t contentKind,
                                          std::vector<std::string>& fonts, const std::string& extra)
{
    // The two prefixes are written on labels elsewhere in the hierarchy, so their font is the one
    // of the linked label. The strings must match the registered field names.
    const reference_ptr<CLabel>* label = textName == "Completed objective label prefix" ? &m_CompletedLabel
                                         : textName == "Added objective label prefix"  ? &m_AddedLabel
                                                                                        : nullptr;
    if (label == nullptr)
    {
        CPanel::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    if (std::shared_ptr<CLabel> resolved = label->lock())
        fonts.push_back(resolved->GetFontName());
    else
        TV_LOG_ERROR(1, "[GetFont] Unable to lock label in %s to check font name!", GetPath().c_str());
}

void CDiaryPageGenerator::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CPanel::GatherFontTexts(collector);
    // Each prefix is paired with the label that shows it, and the collector receives the font name
    // first and the text second.
    for (const auto& [label, prefix] : {std::pair{&m_CompletedLabel, &m_CompletedLabelPrefix},
                                        std::pair{&m_AddedLabel, &m_AddedLabelPrefix}})
    {
        if (std::shared_ptr<CLabel> resolved = label->lock())
            collector.emplace_back(resolved->GetFontName(), *prefix);
        else
            TV_LOG_ERROR(1, "[GatherFontTexts] Unable to lock label in %s to check font name!", GetPath().c_str());
    }
}

// ---- Saving and loading ----------------------------------------------------------------------------------

bool CDiaryPageGenerator::HasCustomData(bool binary)
{
    return CPanel::HasCustomData(binary) || !m_Entries.empty();
}

bool CDiaryPageGenerator::SaveCustomData(IStreamWriter& writer)
{
    // The base class writes its data first, and LoadCustomData lets it read first in the same way.
    CPanel::SaveCustomData(writer);
    if (m_Entries.empty())
        return true;
    const uint32_t start = BeginCustomDataChunk(kObjectivesChunk, writer);
    // The size must cover the count and the records, as the chunk is closed with it: three entries
    // give 4 + 3 * 84 = 256 bytes.
    uint32_t size = writer.Write(static_cast<uint32_t>(m_Entries.size()));
    for (const std::shared_ptr<CObjective>& entry : m_Entries)
        size += entry->Write(writer);
    EndCustomDataChunk(start, size, writer);
    return true;
}

bool CDiaryPageGenerator::LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer)
{
    CPanel::LoadCustomData(reader, replacer);
    const uint32_t size = OpenCustomDataChunk(kObjectivesChunk, reader);
    // No chunk of this kind, which is what a generator without entries saves.
    if (size == 0)
        return true;
    std::shared_ptr<IStream> stream = reader.GetStream();
    const uint64_t remaining = stream ? stream->GetSize() - stream->Tell() : 0;
    uint32_t count = 0;
    // A reader without a stream counts as having nothing left. The damage is logged and the result
    // is still true, so the generator loads with an empty list.
    if (size < sizeof count || remaining < sizeof count || reader.Read(count) != sizeof count)
    {
        TV_LOG_ERROR(0, "Objective list of %s is damaged: its block of %u bytes holds no count", GetPath().c_str(), size);
        return true;
    }
    // Only whole records that both the block and the stream hold are read.
    const uint64_t fitting = std::min<uint64_t>(size - sizeof count, remaining - sizeof count) / CObjective::kRecordSize;
    // The claimed count is cut to what can really be there: a block of 256 bytes claiming 5
    // entries holds (256 - 4) / 84 = 3, so 3 are read.
    if (count > fitting)
    {
        TV_LOG_ERROR(0, "Objective list of %s is damaged: it claims %u entries, %u fit its block", GetPath().c_str(),
                     count, static_cast<uint32_t>(fitting));
        count = static_cast<uint32_t>(fitting);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        auto entry = std::make_shared<CObjective>();
        // Entries read before a failed one are kept.
        if (!entry->Read(reader))
            break;
        // A second record for the same objective is dropped. It has been read in full by then, so
        // the next record starts at the right place.
        if (IsListed(entry->GetObjectiveId()))
            continue;
        m_Entries.push_back(entry);
        ConnectObjectiveEvents(*entry);
    }
    return true;
}

bool CDiaryPageGenerator::LoadMissingField(const std::string& name, const std::string& groupPath,
                                           const std::string& text)
{
    // Only warns about the old name; the value itself goes to the base class like any other
    // missing field.
    if (name == "Objective title hint background object")
        TV_LOG_WARNING(1,
                       "\"Objective title hint background object\" in DiaryPageGenerator is deprecated! Use "
                       "\"Objective title hint background texture\" instead! Object %s",
                       GetPath().c_str());
    return CPanel::LoadMissingField(name, groupPath, text);
}

void CDiaryPageGenerator::OnLoad()
{
    CPanel::OnLoad();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // With the creation flag set no areas are gathered and no pages are built; the entries stay as
    // they were read.
    if (hierarchy && hierarchy->GetCreationFlag1())
        return;
    // Loading again must not list an area twice. The order in which the areas are found is the
    // order in which a page fills them.
    m_Areas.clear();
    if (std::shared_ptr<CHierarchyObjectCollection> areas =
            CollectDescendantsOfType(CDiaryPageGenerationArea::GetStaticTypeInfoPtr()))
    {
        for (uint32_t i = 0; i < areas->GetCount(); ++i)
            m_Areas.emplace_back(DynamicCast<CDiaryPageGenerationArea>(areas->GetAt(i)));
    }
    // The metrics are renewed before the rebuild, because the layout measures the labels' heights.
    for (const std::shared_ptr<CObjective>& entry : m_Entries)
    {
        if (std::shared_ptr<CLabel> description = entry->GetDescriptionLabel())
            description->UpdateFontMetrics();
        if (std::shared_ptr<CLabel> title = entry->GetTitleLabel())
            title->UpdateFontMetrics();
    }
    RebuildPages();
    // Opens the last page. With no pages this passes -1, which does no harm because ShowPage looks
    // for an empty list before it checks the range.
    ShowPage(static_cast<int32_t>(m_Pages.size()) - 1, -1);
}

void CDiaryPageGenerator::Destroy()
{
    CPanel::Destroy();
    // Entries and pages share the same objects, so both lists must be emptied to let them go. This
    // drops the bookkeeping only; the labels are not destroyed from here.
    m_Entries.clear();
    m_Pages.clear();
    m_OwningTab.reset();
}
} // namespace Tovra
