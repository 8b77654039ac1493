/*
 * Splits a label's text into wrapped lines and works out the vertical place of each. RefreshText
 * flattens the lines of all paragraphs into one list and records the paragraph of each line in
 * m_LineParagraphs; CalculateLineY later reads that record to add the paragraph gaps. Changed text
 * therefore has to pass through RefreshText before its line positions are right.
 */
#include "core/Source/Widgets/CText.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/TextLayout.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CText, 0)

void CText::RefreshText()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    // Without a font nothing can be wrapped: the old lines stay, and m_TextDirty is not cleared.
    if (!font)
        return;
    PrepareLabelText(m_Text, IsTranslated(), m_TextScratch);
    m_LineParagraphs.clear();
    SplitTextIntoParagraphs(m_TextScratch, m_Paragraphs);
    size_t count = 0;
    for (size_t paragraph = 0; paragraph < m_Paragraphs.size(); ++paragraph)
    {
        WrapTextToWidth(m_Paragraphs[paragraph], m_Width, font, m_AdjustLastLineWrap, m_ParagraphLines);
        if (m_LineScratch.size() < count + m_ParagraphLines.size())
            m_LineScratch.resize(count + m_ParagraphLines.size());
        for (std::string& line : m_ParagraphLines)
        {
            // Swapping hands the line over without copying and leaves the old string in
            // m_ParagraphLines, where its storage can be reused.
            m_LineScratch[count++].swap(line);
            m_LineParagraphs.push_back(static_cast<int32_t>(paragraph));
        }
    }
    // Cuts off lines left over from an earlier, longer text.
    m_LineScratch.resize(count);
    if (!SyncLineDrawables(static_cast<uint32_t>(count)) || !ApplyLineTexts(m_LineScratch))
        return;
    m_TextDirty = false;
    m_LayoutDirty = true;
}

int32_t CText::CalculateLineY(uint32_t line)
{
    const auto n = static_cast<int32_t>(m_Lines.size());
    if (static_cast<int64_t>(line) >= n)
        return 0;
    // Written as a negation so that a NaN height also asks for the metrics.
    if (!(m_LineHeight > 0.0f))
        UpdateFontMetrics();
    // Spacings and sizes beyond any screen saturate; the arithmetic on them runs in 64 bits.
    const int64_t i = line;
    const int64_t g = SaturatedInt32(m_LineHeight + 0.5f);
    const int64_t s = SaturatedInt32(m_LineSpacing + 0.5f);
    const int64_t q = SaturatedInt32(m_ParagraphSpacing + 0.5f);
    const int64_t height = SaturatedInt32(m_Height + 0.5f);
    const int64_t h = n >= 1 ? height - g : height;
    const int64_t step = g + s;
    const int64_t last = n >= 2 ? n - 1 : 0;
    const auto paragraphAt = [this](size_t index)
    {
        // Tolerates a record that is empty or shorter than the lines: it answers paragraph 0 or
        // the last known one.
        if (m_LineParagraphs.empty())
            return 0;
        return m_LineParagraphs[index < m_LineParagraphs.size() ? index : m_LineParagraphs.size() - 1];
    };
    const int64_t p = paragraphAt(line);
    const int64_t lastParagraph = paragraphAt(static_cast<size_t>(last));
    switch (m_VerticalAlign)
    {
    case 0:
    case 1:
        return ClampToInt32(step * i + q * p);
    case 2:
        return ClampToInt32(step * i + q * p + (h - step * last - q * lastParagraph) / 2);
    case 3:
        return ClampToInt32(h + step * (i - last) - q * (lastParagraph - p));
    case 4:
        // Signed: a text taller than the label overlaps upwards rather than wrapping round.
        return i == 0 || n < 2 ? 0 : ClampToInt32(i * (height - g) / (n - 1));
    default:
        return 0;
    }
}

void CText::OnPropertyChange(const CClassField* field)
{
    CLabel::OnPropertyChange(field);
    // The spacing has no part in wrapping, so only the layout is redone, not the text.
    if (field != nullptr && field->GetName() == "Paragraph Spacing")
        m_LayoutDirty = true;
}

bool CText::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Paragraph Spacing", &CText::m_ParagraphSpacing)) |
        FieldDescription("This property specifies the distance between paragraphs.");
    return true;
}
} // namespace Tovra
