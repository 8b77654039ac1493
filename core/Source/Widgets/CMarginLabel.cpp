#include "core/Source/Widgets/CMarginLabel.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/TextLayout.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMarginLabel, 0)

float CMarginLabel::NeededHeight(size_t lines) const
{
    const auto n = static_cast<float>(lines);
    return (n - 1.0f) * m_LineSpacing + m_LineHeight * n;
}

void CMarginLabel::SetTextKey(const std::string& text)
{
    CBaseLabel::SetTextKey(text);
    m_MarginFactor = 1.0f;
}

void CMarginLabel::SetText(const std::string& text)
{
    CBaseLabel::SetText(text);
    m_MarginFactor = 1.0f;
}

void CMarginLabel::RefreshText()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    PrepareLabelText(m_Text, IsTranslated(), m_TextScratch);
    float wrapWidth = m_Width;
    if (m_Margin >= 0.0f && m_Margin <= kMaximumMargin)
    {
        if (m_Height > NeededHeight(m_Lines.size()))
        {
            wrapWidth = m_Width - m_Margin * m_Width;
        }
        else
        {
            // The factor stops at 0: below it the wrap would be wider than the label.
            m_MarginFactor = std::max(0.0f, m_MarginFactor - kFactorStep);
            wrapWidth = m_Width - m_Margin * m_Width * m_MarginFactor;
        }
    }
    const bool atFullWidth = m_MarginFactor <= 0.0f;
    if (!ApplyWrappedText(m_TextScratch, wrapWidth, font, true))
        return;
    if (m_Height < NeededHeight(m_Lines.size()) && !atFullWidth)
    {
        // Still too tall: the next update wraps again with less margin. At the full width there is nothing
        // left to give up, so the text stays as it is until it or the label changes.
        MarkTextDirty();
        return;
    }
    if (!(m_Height < NeededHeight(m_Lines.size())))
        m_MarginFactor = 1.0f;
}

void CMarginLabel::OnPropertyChange(const CClassField* field)
{
    CBaseLabel::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Caption" || name == "Width" || name == "Height" || name == "Font Name")
        m_MarginFactor = 1.0f;
    if (name == "Caption")
    {
        MarkTextDirty();
        MarkLayoutDirty();
    }
    if (name != "Margin")
        return;
    MarkTextDirty();
    MarkLayoutDirty();
    m_MarginFactor = 1.0f;
    // NaN differs even from itself: it becomes no margin, or the change would be reported for ever.
    const float clamped = std::isnan(m_Margin) ? 0.0f : std::clamp(m_Margin, 0.0f, kMaximumMargin);
    if (clamped != m_Margin || std::isnan(m_Margin))
    {
        m_Margin = clamped;
        NotifyFieldChanged(field);
    }
}

bool CMarginLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterCaption(type, true);
    type->AddField(CreateField("", "Margin", &CMarginLabel::m_Margin)) |
        FieldDescription("Set percentage value of margin.");
    return true;
}
} // namespace Tovra
