#pragma once
// The thumbnail of a guide page, whose pop-up shows the step's full-size image, and the action that turns a
// guide to the first page of a chapter.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"

namespace Tovra
{
class CStrategyGuide;
class CStrategyGuideChapter;

class CStrategyGuidePopupSwitcher : public CPopupSwitcher
{
    TV_RTTI_CLASS(CStrategyGuidePopupSwitcher, CPopupSwitcher)

public:
    void OpenZoom() override;
    const std::string& GetImageName() const { return m_ImageName; }
    void SetImageName(const std::string& name) { m_ImageName = name; }

private:
    std::string m_ImageName;
};

class CShowStrategyGuideChapterAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowStrategyGuideChapterAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CStrategyGuide>& guide, const std::shared_ptr<CStrategyGuideChapter>& chapter);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CStrategyGuide> m_Target;
    reference_ptr<CStrategyGuideChapter> m_Chapter;
};
} // namespace Tovra
