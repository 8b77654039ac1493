#pragma once
// The properties of reflected fields: cFieldProperty for scalar fields (through a variant bound to the
// member) and cVectorFieldProperty for vector fields (through the field's element operations). A property
// holds only weak references: once its object is gone every operation answers false or empty.

#include <memory>

#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
class CClassField;
class CRttiClass;

std::shared_ptr<IProperty> CreateFieldProperty(const std::shared_ptr<CRttiClass>& object,
                                               const std::shared_ptr<CClassField>& field);
} // namespace Tovra
