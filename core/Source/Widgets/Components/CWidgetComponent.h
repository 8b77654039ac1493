#pragma once
// The base of a widget's components: small reflected objects a widget lists in its "WidgetComponents" field
// to gain behaviour without a new widget class. A component is a plain scene object, not a 2-D one.

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CWidget;

class CWidgetComponent : public CHierarchyObject
{
    TV_RTTI_CLASS(CWidgetComponent, CHierarchyObject)

public:
    // The widget the component works for: its parent when that is a widget (a component placed directly),
    // else its parent's parent when that is a widget (a component in the list's container); empty otherwise.
    std::shared_ptr<CWidget> GetOwnerWidget() const;
};
} // namespace Tovra
