/*
 * Turns changes of the diary's visibility into their side effects. OnPropertyChange is the meeting
 * point: a diary that becomes visible marks its content as read, and one that becomes hidden
 * unlocks and closes the inventory. New content runs the other way, as OnNewContent brings up the
 * tab, tells the buttons and sets m_UnreadContent, which the buttons also ask for on their own.
 * Either button may be missing, and ForEachButton passes over an empty one.
 */
#include "core/Source/GameObjects/Diary/CDiary.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiaryButton.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryPageNumber.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiary, 0)

std::weak_ptr<CDiary> CDiary::s_Instance;

namespace
{
// Filled by RegisterMembers and compared in OnPropertyChange, so a changed field is recognised by
// its handle and not by its name.
SFieldHandle s_DiaryButtonField;
SFieldHandle s_SecondaryButtonField;
} // namespace

bool CDiary::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_DiaryButtonField.Set(type->AddField(CreateField("", "Diary button", &CDiary::m_DiaryButton)) |
                           FieldDescription("Select a DiaryButton object which will open the Diary."));
    s_SecondaryButtonField.Set(
        type->AddField(CreateField("", "Diary secondary button", &CDiary::m_SecondaryButton)) |
        FieldDescription("Select a DiaryButton object which will open the Diary."));
    type->AddField(CreateField("", "unread_content", &CDiary::m_UnreadContent)) | FieldFlags(0x1);
    type->AddField(CreateField("", "GameInitialized", &CDiary::m_GameInitialized)) | FieldFlags(0x1);
    // Content names the list by its children alone; registered, the engine's list walk finds them.
    type->AddField(SetFieldFlags(CreateField("Events", "OnContentRead"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// The second button is resolved only after the first call returns, so what that call changes
// already counts. One button set in both fields gets the call twice.
template <class TCall>
void CDiary::ForEachButton(const TCall& call) const
{
    if (std::shared_ptr<CDiaryButton> button = m_DiaryButton.lock())
        call(*button);
    if (std::shared_ptr<CDiaryButton> button = m_SecondaryButton.lock())
        call(*button);
}

std::shared_ptr<CDiaryButton> CDiary::GetDiaryButton() const
{
    return m_DiaryButton.lock();
}

std::shared_ptr<CDiaryButton> CDiary::GetSecondaryButton() const
{
    return m_SecondaryButton.lock();
}

bool CDiary::IsShown()
{
    return IsVisible() && GetColorAbsolute().a > 0.01f;
}

void CDiary::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // A loaded diary keeps its stored look; the defaults below are only for a newly made one.
    if (loading)
        return;
    // A diary a designer adds covers the screen, half dark, until it is styled.
    SetAlpha(0.5f);
    SetPositionAbsolute(vec2{0.0f, 0.0f});
    SetWidth(1024.0f);
    SetHeight(768.0f);
    SetBlendMode(1);
    SetTexture("_blackTex.png");
}

void CDiary::OnLoad()
{
    CPanel::OnLoad();
    s_Instance = GetSelfAs<CDiary>();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // m_GameInitialized is a registered field, so when it comes back true the diary keeps the
    // visibility it was loaded with. With creation flag 1 set, the diary is neither hidden nor
    // marked.
    if (!m_GameInitialized && !(hierarchy && hierarchy->GetCreationFlag1()))
    {
        SetVisible(false);
        m_GameInitialized = true;
    }
}

void CDiary::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // Given to a newly chosen button so that it points back here and need not search the hierarchy
    // for a diary.
    const reference_ptr<CDiary> self(GetSelfAs<CDiary>());
    if (s_DiaryButtonField.Is(field))
    {
        if (std::shared_ptr<CDiaryButton> button = m_DiaryButton.lock())
            button->SetDiary(self);
    }
    else if (s_SecondaryButtonField.Is(field))
    {
        if (std::shared_ptr<CDiaryButton> button = m_SecondaryButton.lock())
            button->SetDiary(self);
    }
    else if (CVisibleObject::s_VisibleField.Is(field))
    {
        if (IsVisible())
        {
            MarkContentRead();
        }
        else if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        {
            // OpenDiary locks the inventory in the name of the button that was used, and either
            // one may have been, so both release it before it closes. This also covers a diary
            // hidden by something other than CloseDiary.
            ForEachButton([&inventory](CDiaryButton& button) { inventory->UnlockInventory(button.GetSelf()); });
            inventory->Close();
        }
    }
}

void CDiary::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    // Both buttons are told, so "OnDiaryHide" fires on each, but the close sound comes only from a
    // button whose target was open.
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        ForEachButton([](CDiaryButton& button) { button.CloseDiary(); });
}

void CDiary::OnNewContent(const std::shared_ptr<CDiaryTab>& tab, const std::shared_ptr<CDiaryPage>& page)
{
    // Without a page the tab on show stays as it is, yet the buttons still get the news and the
    // content still counts as unread.
    if (tab && page)
    {
        tab->ShowPage(reference_ptr<CDiaryPage>(page));
        ShowTab(tab);
    }
    ForEachButton([&tab](CDiaryButton& button) { button.OnNewContent(tab); });
    m_UnreadContent = true;
}

void CDiary::MarkContentRead()
{
    if (!m_UnreadContent)
        return;
    // Cleared before the actions run, so content that leads back into this method finds nothing
    // unread and the list does not fire twice.
    m_UnreadContent = false;
    FireActions("OnContentRead");
    ForEachButton([](CDiaryButton& button) { button.OnContentRead(); });
}

void CDiary::ShowTab(const std::shared_ptr<CDiaryTab>& tab)
{
    // The count is read again after every child: showing or hiding runs content that may change the list.
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        std::shared_ptr<CDiaryTab> child = DynamicCast<CDiaryTab>(GetChild(i));
        if (!child)
            continue;
        // Tabs are matched by GUID. A null tab matches none, so ShowTab with null hides every tab.
        if (tab && child->GetGuid() == tab->GetGuid())
        {
            child->SetVisible(true);
            child->ShowTemplatePage();
            child->SetAlpha(1.0f);
        }
        else
        {
            child->SetVisible(false);
        }
    }
}

void CDiary::SetDiaryButton(const reference_ptr<CDiaryButton>& button)
{
    m_DiaryButton = button;
    std::shared_ptr<CDiaryButton> resolved = m_DiaryButton.lock();
    // An unresolved reference ends here with the member already changed; only a button that
    // resolves is also written through the property, by its GUID.
    if (!resolved)
        return;
    if (std::shared_ptr<IProperty> property = GetPropertyByName("Diary button"))
        property->SetValue(resolved->GetGuid());
}

void CDiary::OnOpen()
{
    if (std::shared_ptr<CHierarchyObjectCollection> numbers =
            CollectDescendantsOfType(CDiaryPageNumber::GetStaticTypeInfoPtr()))
    {
        for (uint32_t i = 0; i < numbers->GetCount(); ++i)
        {
            if (std::shared_ptr<CDiaryPageNumber> number = DynamicCast<CDiaryPageNumber>(numbers->GetAt(i)))
                number->UpdateText();
        }
    }
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
    {
        const std::string path = GetPath();
        // Reports the part of the path before the first dot: "Scene.Panel.Diary" gives "Scene".
        // Without a dot, find returns npos and substr keeps the whole path.
        reporter->ReportOpenDiary(path.substr(0, path.find('.')).c_str());
    }
}
} // namespace Tovra
