#pragma once
// Actions that set one property of one 2-D object at once through the object's own setter: colour (alpha
// included), pivot, position and rotation relative to the parent, scale. Nothing is animated; firing again
// applies the same value again. An unresolved target changes nothing and answers false. Each class is
// CChangeSinglePropertyAction bound to one setter and registered under its own name.

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
// Derived supplies `static Value DefaultValue()`.
template <class Derived, class Value, auto Setter>
class CChangeSinglePropertyAction : public CActionLogic
{
public:
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target) { m_Target = reference_ptr<CHierarchyObject2D>(target); }
    void SetValue(const Value& value) { m_Value = value; }

protected:
    // Answers the value's field, for a class that gives it an edit precision or step.
    static std::shared_ptr<CClassField> RegisterSingleFields(const std::shared_ptr<CClassTypeInfo>& type)
    {
        type->AddField(CreateField("", "Target", &CChangeSinglePropertyAction::m_Target));
        return type->AddField(CreateField("", "Value", &CChangeSinglePropertyAction::m_Value));
    }

    bool DoFireAction() override { return ChangeProperty::SetOnTarget(m_Target, m_Value, Setter); }

private:
    reference_ptr<CHierarchyObject2D> m_Target;
    Value m_Value = Derived::DefaultValue();
};

class CChangePropertyColorAction
    : public CChangeSinglePropertyAction<CChangePropertyColorAction, color, &CHierarchyObject2D::SetColor>
{
    TV_RTTI_CLASS(CChangePropertyColorAction, CActionLogic)

public:
    static color DefaultValue() { return color{1.0f, 1.0f, 1.0f, 1.0f}; }
};

class CChangePropertyPivotAction
    : public CChangeSinglePropertyAction<CChangePropertyPivotAction, vec2, &CHierarchyObject2D::SetPivot>
{
    TV_RTTI_CLASS(CChangePropertyPivotAction, CActionLogic)

public:
    static vec2 DefaultValue() { return vec2{0.0f, 0.0f}; }
};

class CChangePropertyPositionAction
    : public CChangeSinglePropertyAction<CChangePropertyPositionAction, vec2, &CHierarchyObject2D::SetPosition>
{
    TV_RTTI_CLASS(CChangePropertyPositionAction, CActionLogic)

public:
    static vec2 DefaultValue() { return vec2{0.0f, 0.0f}; }
};

class CChangePropertyRotationAction
    : public CChangeSinglePropertyAction<CChangePropertyRotationAction, float, &CHierarchyObject2D::SetRotation>
{
    TV_RTTI_CLASS(CChangePropertyRotationAction, CActionLogic)

public:
    static float DefaultValue() { return 0.0f; }
};

class CChangePropertyScaleAction
    : public CChangeSinglePropertyAction<CChangePropertyScaleAction, vec2, &CHierarchyObject2D::SetScale>
{
    TV_RTTI_CLASS(CChangePropertyScaleAction, CActionLogic)

public:
    static vec2 DefaultValue() { return vec2{0.0f, 0.0f}; }
};
} // namespace Tovra
