#pragma once
// A button that stays pressed or released between clicks, as the conditions read it ("Toggled"). Its
// looks, sounds and input come with the input-controls subsystem.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CToggleButton : public CWidget
{
    TV_RTTI_CLASS(CToggleButton, CWidget)

public:
    bool IsToggled() const { return m_Toggled; }
    void SetToggled(bool toggled) { m_Toggled = toggled; }

private:
    bool m_Toggled = false;
};
} // namespace Tovra
