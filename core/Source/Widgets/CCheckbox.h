#pragma once
// A box the player checks and unchecks, as the conditions read it ("Checked"). Its looks and input come
// with the input-controls subsystem.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCheckbox : public CWidget
{
    TV_RTTI_CLASS(CCheckbox, CWidget)

public:
    bool IsChecked() const { return m_Checked; }
    void SetChecked(bool checked) { m_Checked = checked; }

private:
    bool m_Checked = false;
};
} // namespace Tovra
