#pragma once
// "Loading", "Loading.", "Loading..", "Loading...", then "Loading" again: a prefix with the characters of a
// progress text appended one per interval. The prefix keeps its place while the dots grow, since a centred
// or right-aligned line is placed by the prefix's width alone.

#include <cstdint>
#include <string>

#include "core/Source/Widgets/CBaseLabel.h"

namespace Tovra
{
class CLoadingLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CLoadingLabel, CBaseLabel)

public:
    CLoadingLabel();

    const std::string& GetShownText() const { return m_ShownText; }

    void Update(float frameTime) override;
    int32_t CalculateLineX(uint32_t line) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    std::string m_ProgressText = "...";
    std::string m_PrefixText = "Loading";
    std::string m_ShownText;
    uint32_t m_ProgressShown = 0;
    float m_TimeToChange = 0.5f;
    float m_SinceStep = 0.0f;
};
} // namespace Tovra
