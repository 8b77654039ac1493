/*
 * Fills a guide page's labels and thumbnails, measures whether a text fits on it, and registers
 * the fields of chapters and pages. A page keeps only references to its widgets, so each call
 * locks the one it needs and reports false or null when that fails. Measuring writes into the same
 * content label that shows the page text and then clears it, so a page's final content has to be
 * set after the last measurement. Chapters are plain data here and have no logic beyond
 * registration.
 */
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePage.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePopupSwitcher.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStrategyGuideChapter, 0)
TV_RTTI_IMPLEMENT(CStrategyGuidePage, 0)

bool CStrategyGuideChapter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Chapter Title", &CStrategyGuideChapter::m_Title));
    type->AddField(CreateVectorField("", "Chapter Steps", &CStrategyGuideChapter::m_Steps));
    type->AddField(CreateField("", "Show Title On Every Page", &CStrategyGuideChapter::m_TitleOnEveryPage));
    type->AddField(CreateField("", "Chapter Is Always Available", &CStrategyGuideChapter::m_AlwaysAvailable)) |
        FieldDescription("If chapter should be shown when condition declared in Strategy Guide is false");
    return true;
}

bool CStrategyGuidePage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Title Label", &CStrategyGuidePage::m_TitleLabel));
    type->AddField(CreateField("", "Content Label", &CStrategyGuidePage::m_ContentLabel));
    type->AddField(CreateVectorField("", "Image Popup Switchers", &CStrategyGuidePage::m_Switchers));
    return true;
}

// Lays the text out in the real label, so font, width and wrapping count exactly as they will when
// shown. An empty text fits even on a page without a content label, because it returns before the
// label is looked up.
bool CStrategyGuidePage::CheckIfTextFits(const std::string& text)
{
    if (text.empty())
        return true;
    std::shared_ptr<CDynamicLabel> label = m_ContentLabel.lock();
    if (!label)
    {
        TV_LOG_ERROR(1, "Content Label in StrategyGuidePage not set! %s", GetPath().c_str());
        return false;
    }
    // Refused before the text is set, so the label keeps what it had. The caller gets the same
    // false as for a text that is too long; only the log tells the two apart.
    if (label->GetVerticalAlign() == 0)
    {
        TV_LOG_ERROR(1, "Content Label in StrategyGuidePage have unsupported Vertical Align! %s", GetPath().c_str());
        return false;
    }
    label->SetText(text);
    const uint32_t lines = label->GetLineCount();
    bool fits = true;
    // Both ends are tested, since text may also stick out above the label. With a height of 100, a
    // first line at 0 and a last bottom of 100 fit, while a top of -1 or a bottom of 101 does not.
    // Zero lines count as fitting, and the test keeps the unsigned lines - 1 from wrapping.
    if (lines != 0)
        fits = static_cast<float>(label->GetLineTop(0)) >= 0.0f &&
               label->GetHeight() >= static_cast<float>(label->GetLineBottom(lines - 1));
    label->SetText(std::string());
    return fits;
}

bool CStrategyGuidePage::SetTitleText(const std::string& text)
{
    std::shared_ptr<CDynamicLabel> label = m_TitleLabel.lock();
    if (!label)
        return false;
    label->SetText(text);
    return true;
}

bool CStrategyGuidePage::SetContentText(const std::string& text)
{
    std::shared_ptr<CDynamicLabel> label = m_ContentLabel.lock();
    if (!label)
        return false;
    label->SetText(text);
    return true;
}

// On false the caller's string is left as it was, so the result has to be checked before the name
// is used.
bool CStrategyGuidePage::GetTitleFontName(std::string& font) const
{
    std::shared_ptr<CDynamicLabel> label = m_TitleLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

bool CStrategyGuidePage::GetContentFontName(std::string& font) const
{
    std::shared_ptr<CDynamicLabel> label = m_ContentLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

// Null has two meanings: the index is past the end of the list, or the entry there no longer
// resolves to a switcher.
std::shared_ptr<CStrategyGuidePopupSwitcher> CStrategyGuidePage::GetPopupSwitcher(uint32_t index) const
{
    return index < m_Switchers.size() ? m_Switchers[index].lock() : nullptr;
}

bool CStrategyGuidePage::SetPopupSwitcherImage(uint32_t index, const std::string& thumbnail, const std::string& image)
{
    std::shared_ptr<CStrategyGuidePopupSwitcher> switcher = GetPopupSwitcher(index);
    if (!switcher)
        return false;
    // The thumbnail alone decides: an image passed with an empty thumbnail is dropped, and hiding
    // counts as success. False is kept for a missing switcher.
    if (thumbnail.empty())
    {
        switcher->SetVisible(false);
        return true;
    }
    switcher->SetVisible(true);
    switcher->SetImageName(image);
    switcher->SetTexture(thumbnail);
    return true;
}
} // namespace Tovra
