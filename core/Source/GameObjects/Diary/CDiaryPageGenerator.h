#pragma once
// The objectives of the diary and the generator that lays the unlocked ones out over a tab's objective
// pages, as the objective actions, the objective condition and the diary tab see them. The layout itself,
// the objectives' styles and their saved form come with the objective pages.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CLabel;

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

    // The pages as the tab turns them: the page shown (-1 none), how many there are, and the page a turn
    // asks for, which the tab clamps before it shows it.
    int32_t GetCurrentPageIndex() const { return m_CurrentPage; }
    int32_t GetGeneratedPageCount() const { return m_PageCount; }
    int32_t GetRequestedPage() const { return m_RequestedPage; }
    void SetRequestedPage(int32_t page) { m_RequestedPage = page; }
    virtual void ShowPage(int32_t page, int32_t previous);
    void SetGeneratedPageCount(int32_t count) { m_PageCount = count; }

private:
    reference_ptr<CDiaryObjectiveStyle> m_ActiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_ActiveDescriptionStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveDescriptionStyle;
    reference_ptr<CLabel> m_AddedObjectiveLabel;
    std::vector<std::weak_ptr<CDiaryObjective>> m_LaidOut;
    int32_t m_CurrentPage = -1;
    int32_t m_PageCount = 0;
    int32_t m_RequestedPage = 0;
};
} // namespace Tovra
