#pragma once
// The diary as the back key and the diary actions see it: its button that opens and closes it, its tabs with
// their pages, the entries that unlock on them, and the objective pages a generator lays out. Page layout,
// the strategy guide and the diary's presentation come with the diary subsystem.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CLabel;
class CScenario;

class CDiaryButton : public CWidget
{
    TV_RTTI_CLASS(CDiaryButton, CWidget)

public:
    std::shared_ptr<CScenario> GetOpeningScenario() const { return m_OpeningScenario.lock(); }
    std::shared_ptr<CScenario> GetClosingScenario() const { return m_ClosingScenario.lock(); }
    // Fires "OnDiaryHide" and closes the diary.
    void HideDiary();
    // Fires "OnDiaryShow", shows the diary and plays "Diary open".
    virtual void OpenDiary();
    // Fires "OnDiaryHide", hides the diary and plays "Diary close".
    virtual void CloseDiary();
    bool IsDiaryOpen() const { return m_Open; }

private:
    reference_ptr<CScenario> m_OpeningScenario;
    reference_ptr<CScenario> m_ClosingScenario;
    bool m_Open = false;
};

class CDiaryTab;

class CDiary : public CWidget
{
    TV_RTTI_CLASS(CDiary, CWidget)

public:
    static std::shared_ptr<CDiary> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    // Shown: visible, with an opacity above 0.01.
    bool IsShown() const { return IsVisible() && GetColor().a > 0.01f; }
    bool IsOpen() const { return IsShown(); }
    std::shared_ptr<CDiaryButton> GetDiaryButton() const { return m_DiaryButton.lock(); }
    void SetDiaryButton(const std::shared_ptr<CDiaryButton>& button)
    {
        m_DiaryButton = reference_ptr<CDiaryButton>(button);
    }
    // Shows the tab at full opacity and hides every other tab of the diary.
    void ShowTab(const std::shared_ptr<CDiaryTab>& tab);

private:
    static std::weak_ptr<CDiary> s_Instance;
    reference_ptr<CDiaryButton> m_DiaryButton;
};

// A page of a tab; its entries tell it when they unlock.
class CDiaryPage : public CWidget
{
    TV_RTTI_CLASS(CDiaryPage, CWidget)

public:
    virtual void OnEntryUnlocked() { ++m_UnlockedEntries; }
    int32_t GetUnlockedEntries() const { return m_UnlockedEntries; }

private:
    int32_t m_UnlockedEntries = 0;
};

// An entry of a diary page that shows once unlocked.
class CDiaryPageContent : public CWidget
{
    TV_RTTI_CLASS(CDiaryPageContent, CWidget)

public:
    // Marks the entry unlocked, shows it and tells its page.
    virtual void Unlock();
    bool IsUnlocked() const { return m_Unlocked; }

private:
    bool m_Unlocked = false;
};

// A tab of the diary, placed under it; its pages are its CDiaryPage children, one shown at a time.
class CDiaryTab : public CWidget
{
    TV_RTTI_CLASS(CDiaryTab, CWidget)

public:
    // The diary above the tab; empty for a tab that belongs to none.
    std::shared_ptr<CDiary> GetDiary() const;
    // Has its diary show this tab; a tab without a diary does nothing.
    void Show() override;
    // Shows the current page and hides the others; raises "OnFirstPageReached" or "OnLastPageReached" at
    // either end.
    virtual void SwitchPages();
    virtual bool HasNextPage() const { return m_CurrentPage + 1 < GetPageCount(); }
    virtual bool HasPreviousPage() const { return m_CurrentPage > 0; }
    virtual void ShowNextPage();
    virtual void ShowPreviousPage();
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    void SetCurrentPage(int32_t page) { m_CurrentPage = page; }
    int32_t GetPageCount() const;

private:
    std::vector<std::shared_ptr<CDiaryPage>> GetPages() const;

    int32_t m_CurrentPage = 0;
};

// An objective of the diary: its state number, 0 not yet unlocked, 1 unlocked, 2 completed.
class CDiaryObjective : public CHierarchyObject
{
    TV_RTTI_CLASS(CDiaryObjective, CHierarchyObject)

public:
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    void SetTexts(const std::string& title, const std::string& description)
    {
        m_Title = title;
        m_Description = description;
    }

private:
    int32_t m_State = 0;
    std::string m_Title;
    std::string m_Description;
};

// How the objective pages show an objective's text.
class CDiaryObjectiveStyle : public CHierarchyObject
{
    TV_RTTI_CLASS(CDiaryObjectiveStyle, CHierarchyObject)

public:
    const std::string& GetFontName() const { return m_FontName; }
    void SetFontName(const std::string& font) { m_FontName = font; }

private:
    std::string m_FontName;
};

// Lays out the unlocked objectives below it on the diary's objective pages and marks the completed ones.
class CDiaryPageGenerator : public CWidget
{
    TV_RTTI_CLASS(CDiaryPageGenerator, CWidget)

public:
    enum EFontSetting : int32_t
    {
        kActiveTitleFont,
        kInactiveTitleFont,
        kAddedObjectiveLabel,
        kActiveDescriptionFont,
        kInactiveDescriptionFont,
    };

    // Lays the objective out and raises "OnObjectiveAdded".
    virtual void OnObjectiveAdded(const std::shared_ptr<CDiaryObjective>& objective);
    // Shows the objective as completed and raises "OnObjectiveCompleted".
    virtual void OnObjectiveCompleted(const std::shared_ptr<CDiaryObjective>& objective);
    // The font of the setting; false when the setting does not resolve.
    bool GetSettingFont(EFontSetting setting, std::string& font) const;
    void SetStyle(EFontSetting setting, const std::shared_ptr<CDiaryObjectiveStyle>& style);
    void SetAddedObjectiveLabel(const std::shared_ptr<CLabel>& label);
    const std::vector<std::weak_ptr<CDiaryObjective>>& GetLaidOut() const { return m_LaidOut; }

private:
    reference_ptr<CDiaryObjectiveStyle> m_ActiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_ActiveDescriptionStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveDescriptionStyle;
    reference_ptr<CLabel> m_AddedObjectiveLabel;
    std::vector<std::weak_ptr<CDiaryObjective>> m_LaidOut;
};
} // namespace Tovra
