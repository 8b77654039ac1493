#pragma once
// A label of paragraphs: each paragraph (text between mandatory breaks) is wrapped on its own, and every
// paragraph break above a line moves it down by "Paragraph Spacing". A text is never clamped.

#include <cstdint>
#include <vector>

#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
class CText : public CLabel
{
    TV_RTTI_CLASS(CText, CLabel)

public:
    float GetParagraphSpacing() const { return m_ParagraphSpacing; }
    // The paragraph of each line, in line order.
    const std::vector<int32_t>& GetLineParagraphs() const { return m_LineParagraphs; }

    void RefreshText() override;
    int32_t CalculateLineY(uint32_t line) override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    float m_ParagraphSpacing = 0.0f;
    std::vector<int32_t> m_LineParagraphs;
    std::vector<std::string> m_Paragraphs;
    std::vector<std::string> m_ParagraphLines;
};
} // namespace Tovra
