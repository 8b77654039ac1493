#pragma once
// A slider as the conditions read it: its position as a step number ("Current state"). Its track, thumb
// and input come with the input-controls subsystem.

#include <cstdint>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CSlider : public CWidget
{
    TV_RTTI_CLASS(CSlider, CWidget)

public:
    int32_t GetCurrentState() const { return m_CurrentState; }
    void SetCurrentState(int32_t step) { m_CurrentState = step; }

private:
    int32_t m_CurrentState = 0;
};
} // namespace Tovra
