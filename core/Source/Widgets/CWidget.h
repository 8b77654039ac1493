#pragma once
// The base of every input-receiving 2-D object. The widget framework adds gestures, states and hitmaps;
// hierarchies and hit testing rely on its enabled and input flags and its mouse-leave notice.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
// A pointer gesture as widgets receive it.
struct SGestureInfo
{
    vec2 m_Position{0.0f, 0.0f};
};

class CWidget : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CWidget, CHierarchyObject2D)

public:
    // Widget flag: the widget takes no input.
    static constexpr uint32_t kNoInputFlag = 16;

    bool IsEnabled() const override { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsInputEnabled() const { return (m_WidgetFlags & kNoInputFlag) == 0; }
    void SetInputEnabled(bool enabled);
    virtual void FireMouseLeave(const SGestureInfo& gesture);

protected:
    bool m_Enabled = true;
    uint32_t m_WidgetFlags = 0;
};
} // namespace Tovra
