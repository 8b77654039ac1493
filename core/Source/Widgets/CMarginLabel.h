#pragma once
// A label that wraps its text narrower than itself by a margin (a fraction of its width, at most a half),
// and gives the margin up step by step when the text would then be taller than the label.

#include "core/Source/Widgets/CBaseLabel.h"

namespace Tovra
{
class CMarginLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CMarginLabel, CBaseLabel)

public:
    static constexpr float kMaximumMargin = 0.5f;
    // How much of the margin one retry gives up.
    static constexpr float kFactorStep = 0.2f;

    float GetMargin() const { return m_Margin; }
    float GetMarginFactor() const { return m_MarginFactor; }

    void SetTextKey(const std::string& text) override;
    void SetText(const std::string& text) override;
    void RefreshText() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    // The height the lines take with that many lines.
    float NeededHeight(size_t lines) const;

    float m_Margin = 0.2f;
    float m_MarginFactor = 1.0f;
};
} // namespace Tovra
