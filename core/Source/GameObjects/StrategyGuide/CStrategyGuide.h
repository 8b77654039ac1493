#pragma once
// The in-game walkthrough: chapters below the guide are laid out onto pages of one authored page layout,
// as many consecutive steps of a chapter on a page as its content label holds, step images as thumbnails on
// the page's switchers, optionally behind a table-of-contents page. Pages turn by the previous, next and
// back-to-contents widgets, by horizontal flicks and by the chapter action; chapters may be locked behind
// the guide's conditions. Two page objects (the template and one clone) take the content pages in turn, so
// the outgoing and the incoming page cross-fade.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CDynamicLabel;
class CStrategyGuideChapter;
class CStrategyGuidePage;
class CWidget;

// One page record: its title and text (steps joined by backslash and "n"), its images as a range of the
// guide's image names, whether it is built from steps and whether it opens whatever the conditions say.
struct SStrategyGuidePage
{
    std::string m_Title;
    std::string m_Content;
    uint32_t m_FirstImage = 0;
    uint32_t m_EndImage = 0;
    bool m_ContentPage = true;
    bool m_AlwaysAvailable = true;
};

class CStrategyGuide : public CPanel
{
    TV_RTTI_CLASS(CStrategyGuide, CPanel)

public:
    ~CStrategyGuide() override;

    bool BuildStrategyGuide();
    bool BuildPages();
    void CollectChapters(std::vector<std::shared_ptr<CStrategyGuideChapter>>& chapters);
    static bool ResolveStepImage(const std::string& key, std::string& name);
    static bool GetThumbnailName(const std::string& image, std::string& name);
    bool PreparePageObjects();
    bool SwitchToPage(uint32_t index, bool instant);
    bool HasTableOfContents() const;
    bool ShowTableOfContents(bool instant);

    void OnNextWidgetClick();
    void OnPrevWidgetClick();
    void OnBackToTableWidgetClick();

    const std::vector<SStrategyGuidePage>& GetPages() const { return m_Pages; }
    const std::vector<std::string>& GetImageNames() const { return m_ImageNames; }
    const std::vector<uint32_t>& GetChapterStartPages() const { return m_ChapterStartPages; }
    uint32_t GetCurrentPageIndex() const { return m_CurrentPage; }
    std::shared_ptr<CStrategyGuidePage> GetCurrentPageObject() const { return m_CurrentPageObject.lock(); }
    std::shared_ptr<CStrategyGuidePage> GetClonedPage() const { return m_PageObjects[1].lock(); }
    bool IsGestureListenerRegistered() const { return m_Registered; }

    void RegisterForGestures(bool deferred);
    void UnregisterFromGestures();

    void Update(float frameTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    // The thumbnail and the image of every step that names one, chapter by chapter.
    void GatherTextureNames(std::vector<std::string>& names);
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnLoad() override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnVisibilityChange() override;
    void Show() override;
    void Hide() override;

private:
    std::shared_ptr<CStrategyGuidePage> GetPageObject(uint32_t index);
    bool FillPage(const std::shared_ptr<CStrategyGuidePage>& page, uint32_t index);
    bool UpdateNavigationWidgets(uint32_t index, bool instant);
    bool UpdatePageNumberLabel(uint32_t index);
    bool IsLoadedForReport() const;
    bool IsRootVisible() const;

    reference_ptr<CDynamicLabel> m_PageNumberLabel;
    reference_ptr<CWidget> m_PrevWidget;
    reference_ptr<CWidget> m_NextWidget;
    reference_ptr<CWidget> m_BackWidget;
    reference_ptr<CStrategyGuidePage> m_TableOfContents;
    reference_ptr<CStrategyGuidePage> m_TemplatePage;
    float m_PageFadeTime = 0.125f;
    float m_ButtonFadeTime = 0.125f;
    bool m_UseFlickGesture = true;
    bool m_DisplayTotalPageCount = true;
    std::string m_PageCountDivider = " / ";

    std::vector<SStrategyGuidePage> m_Pages;
    std::vector<std::string> m_ImageNames;
    std::vector<uint32_t> m_ChapterStartPages;
    std::weak_ptr<CStrategyGuidePage> m_PageObjects[2];
    uint32_t m_Alternation = 0;
    std::weak_ptr<CStrategyGuidePage> m_CurrentPageObject;
    uint32_t m_CurrentPage = 0;
    bool m_Registered = false;
    bool m_RegistrationWanted = false;
};
} // namespace Tovra
