/*
 * Puts the right image into a thumbnail's pop-up just before it opens, and turns a guide to a
 * chapter's start page when the action fires. The page only stores an image name in the switcher;
 * the name reaches the zoom content in OpenZoom. The action relies on the guide's chapter list and
 * start pages, which the chapter's own index ties together.
 */
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePopupSwitcher.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuide.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePage.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStrategyGuidePopupSwitcher, 0)
TV_RTTI_IMPLEMENT(CShowStrategyGuideChapterAction, 0)

bool CStrategyGuidePopupSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CStrategyGuidePopupSwitcher::OpenZoom()
{
    // The texture is set before the base class opens the zoom, so the pop-up doesn't open with an
    // earlier image. Without a target content the base call still runs.
    if (std::shared_ptr<CZoomContent> target = GetTargetContent())
        target->SetTexture(m_ImageName);
    CPopupSwitcher::OpenZoom();
}

bool CShowStrategyGuideChapterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CShowStrategyGuideChapterAction::m_Target));
    type->AddField(CreateField("", "Chapter", &CShowStrategyGuideChapterAction::m_Chapter));
    return true;
}

void CShowStrategyGuideChapterAction::SetTarget(const std::shared_ptr<CStrategyGuide>& guide,
                                                const std::shared_ptr<CStrategyGuideChapter>& chapter)
{
    m_Target = reference_ptr<CStrategyGuide>(guide);
    m_Chapter = reference_ptr<CStrategyGuideChapter>(chapter);
}

bool CShowStrategyGuideChapterAction::DoFireAction()
{
    std::shared_ptr<CStrategyGuide> guide = m_Target.lock();
    std::shared_ptr<CStrategyGuideChapter> chapter = m_Chapter.lock();
    if (!guide || !chapter)
        return false;
    // Only a chapter the guide itself collected has a start page there; another guide's chapter turns nothing.
    std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters;
    // The index stored in a chapter is a bare number and would also pass the range test in a
    // different guide, so membership is checked by pointer first.
    guide->CollectChapters(chapters);
    bool collected = false;
    for (const std::shared_ptr<CStrategyGuideChapter>& own : chapters)
        collected = collected || own == chapter;
    // A negative index turns into a huge value in this cast, hence the separate sign test on the
    // signed value. With 3 start pages, indices 0 to 2 turn the page and 3 does not.
    const auto index = static_cast<size_t>(chapter->GetChapterIndex());
    if (collected && chapter->GetChapterIndex() >= 0 && index < guide->GetChapterStartPages().size())
        guide->SwitchToPage(guide->GetChapterStartPages()[index], false);
    // True means that guide and chapter both resolved, even when no page was turned.
    return true;
}
} // namespace Tovra
