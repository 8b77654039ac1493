#include "core/Source/Widgets/CWidget.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWidget, 0)

CWidget::CWidget() = default;

CWidget::~CWidget() = default;

void CWidget::SetInputEnabled(bool enabled)
{
    m_WidgetFlags = enabled ? (m_WidgetFlags & ~kNoInputFlag) : (m_WidgetFlags | kNoInputFlag);
}

void CWidget::FireMouseLeave(const SGestureInfo& /*gesture*/)
{
    FireActions("OnMouseLeave");
}

void CWidget::FireClickEvents(int32_t /*kind*/)
{
    FireEvent("OnClick");
    FireActions("OnClick");
}

void CWidget::FadeIn(float seconds)
{
    // A new fade replaces the running one.
    m_Fader = std::make_shared<CWidgetFader>();
    m_Fader->Start(GetSelfAs<CWidget>(), seconds, true);
}

void CWidget::FadeOut(float seconds)
{
    m_Fader = std::make_shared<CWidgetFader>();
    m_Fader->Start(GetSelfAs<CWidget>(), seconds, false);
}

void CWidget::StartHighlight(bool scaleTarget)
{
    SHighlightParams params;
    params.m_ScaleTarget = scaleTarget;
    StartHighlight(params);
}

void CWidget::StartHighlight(const SHighlightParams& params)
{
    m_HighlightEndCountdown = -1.0f;
    if (m_Highlighter && m_Highlighter->HasSameTexture())
    {
        m_Highlighter->Grow();
        return;
    }
    if (m_Highlighter)
        m_Highlighter->TearDown();
    m_Highlighter = std::make_shared<CWidgetHighlighter>();
    m_Highlighter->SetUp(GetSelfAs<CWidget>(), params);
    m_Highlighter->Grow();
}

void CWidget::StopHighlight()
{
    if (!m_Highlighter)
        return;
    m_Highlighter->Shrink();
    m_HighlightEndCountdown = m_Highlighter->GetShrinkTime();
}

void CWidget::EndHighlight()
{
    if (!m_Highlighter)
        return;
    std::shared_ptr<CWidgetHighlighter> highlighter = std::move(m_Highlighter);
    m_Highlighter.reset();
    highlighter->TearDown();
    m_HighlightEndCountdown = -1.0f;
}

void CWidget::Update(float frameTime)
{
    if (m_Fader)
    {
        std::shared_ptr<CWidgetFader> fader = m_Fader;
        fader->Step(frameTime);
    }
    if (m_Highlighter)
    {
        std::shared_ptr<CWidgetHighlighter> highlighter = m_Highlighter;
        highlighter->Step(frameTime);
        if (m_HighlightEndCountdown >= 0.0f)
        {
            m_HighlightEndCountdown -= frameTime;
            if (m_HighlightEndCountdown < 0.0f)
                EndHighlight();
        }
    }
    CHierarchyObject2D::Update(frameTime);
}

bool CWidget::IsAnimating(float& remaining)
{
    if (IsFading())
    {
        remaining = m_Fader->GetRemainingTime();
        return true;
    }
    return CHierarchyObject2D::IsAnimating(remaining);
}

void CWidget::FastForward()
{
    if (m_Fader)
    {
        std::shared_ptr<CWidgetFader> fader = m_Fader;
        fader->FastForward();
    }
    CHierarchyObject2D::FastForward();
}

void CWidget::Destroy()
{
    if (m_Highlighter)
        EndHighlight();
    m_Fader.reset();
    CHierarchyObject2D::Destroy();
}

bool CWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* name : {"OnFadeInFinished", "OnFadeOutFinished"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
        type->AddTrigger(CreateTrigger<>(name));
    }
    type->AddTrigger(CreateTrigger<>("OnClick"));
    return true;
}
} // namespace Tovra
