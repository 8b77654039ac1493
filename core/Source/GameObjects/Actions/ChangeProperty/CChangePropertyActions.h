#pragma once
// Actions that set one property of one 2-D object at once through the object's own setter: colour (alpha
// included), pivot, position and rotation relative to the parent, scale. Nothing is animated; firing again
// applies the same value again. An unresolved target changes nothing and answers false.

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CHierarchyObject2D;

class CChangePropertyColorAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangePropertyColorAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    void SetValue(const color& value) { m_Value = value; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject2D> m_Target;
    color m_Value = color{1.0f, 1.0f, 1.0f, 1.0f};
};

class CChangePropertyPivotAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangePropertyPivotAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    void SetValue(const vec2& value) { m_Value = value; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject2D> m_Target;
    vec2 m_Value = vec2{0.0f, 0.0f};
};

class CChangePropertyPositionAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangePropertyPositionAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    void SetValue(const vec2& value) { m_Value = value; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject2D> m_Target;
    vec2 m_Value = vec2{0.0f, 0.0f};
};

class CChangePropertyRotationAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangePropertyRotationAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    void SetValue(float value) { m_Value = value; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject2D> m_Target;
    float m_Value = 0.0f;
};

class CChangePropertyScaleAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangePropertyScaleAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    void SetValue(const vec2& value) { m_Value = value; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject2D> m_Target;
    vec2 m_Value = vec2{0.0f, 0.0f};
};
} // namespace Tovra
