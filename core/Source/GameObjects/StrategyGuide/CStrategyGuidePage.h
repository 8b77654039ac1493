#pragma once
// The strategy guide's chapters and its page layout. A chapter is a title key and an ordered list of step
// keys, placed anywhere below its guide. A page is a title label, a content label and a row of thumbnail
// switchers; the guide measures candidate page texts in its template page and shows its pages on it and on
// a clone of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CDynamicLabel;
class CStrategyGuidePopupSwitcher;

class CStrategyGuideChapter : public CHierarchyObject
{
    TV_RTTI_CLASS(CStrategyGuideChapter, CHierarchyObject)

public:
    const std::string& GetTitle() const { return m_Title; }
    const std::vector<std::string>& GetSteps() const { return m_Steps; }
    bool ShowsTitleOnEveryPage() const { return m_TitleOnEveryPage; }
    bool IsAlwaysAvailable() const { return m_AlwaysAvailable; }
    void SetTitle(const std::string& title) { m_Title = title; }
    void SetSteps(const std::vector<std::string>& steps) { m_Steps = steps; }
    // The chapter's place in its guide's chapter list, written by every build of the guide; not saved.
    int32_t GetChapterIndex() const { return m_ChapterIndex; }
    void SetChapterIndex(int32_t index) { m_ChapterIndex = index; }

private:
    std::string m_Title;
    std::vector<std::string> m_Steps;
    bool m_TitleOnEveryPage = true;
    bool m_AlwaysAvailable = false;
    int32_t m_ChapterIndex = 0;
};

class CStrategyGuidePage : public CPanel
{
    TV_RTTI_CLASS(CStrategyGuidePage, CPanel)

public:
    // Whether the text fits the content label, measured there; the label is left empty.
    bool CheckIfTextFits(const std::string& text);
    bool SetTitleText(const std::string& text);
    bool SetContentText(const std::string& text);
    bool GetTitleFontName(std::string& font) const;
    bool GetContentFontName(std::string& font) const;
    // Shows switcher i with the thumbnail and remembers the image its pop-up shows; an empty thumbnail hides
    // it and keeps the rest.
    bool SetPopupSwitcherImage(uint32_t index, const std::string& thumbnail, const std::string& image);
    size_t GetPopupSwitcherCount() const { return m_Switchers.size(); }
    std::shared_ptr<CStrategyGuidePopupSwitcher> GetPopupSwitcher(uint32_t index) const;

private:
    reference_ptr<CDynamicLabel> m_TitleLabel;
    reference_ptr<CDynamicLabel> m_ContentLabel;
    std::vector<reference_ptr<CStrategyGuidePopupSwitcher>> m_Switchers;
};
} // namespace Tovra
