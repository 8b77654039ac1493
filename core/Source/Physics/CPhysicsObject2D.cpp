#include "core/Source/Physics/CPhysicsObject2D.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPhysicsBody2D, 0)
TV_RTTI_IMPLEMENT(CPhysicsObject2D, 0)

bool CPhysicsBody2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPhysicsObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "PhysicsBody"), kFieldCustom));
    return true;
}

std::shared_ptr<CPhysicsBody2D> CPhysicsObject2D::GetBody()
{
    if (std::shared_ptr<CPhysicsBody2D> body = m_Body.lock())
        return body;
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        if (std::shared_ptr<CPhysicsBody2D> body = DynamicCast<CPhysicsBody2D>(object))
        {
            m_Body = body;
            return body;
        }
    }
    return nullptr;
}

void CPhysicsObject2D::ApplyImpulse(const vec2& impulse)
{
    if (std::shared_ptr<CPhysicsBody2D> body = GetBody())
        body->AddForce(impulse);
}
} // namespace Tovra
