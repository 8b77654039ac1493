/*
 * Numbers event definitions from one shared counter and ties each to its declaring class without
 * owning it.
 */
#include "core/Source/RTTI/CTriggerDef.h"

#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
namespace
{
constinit int32_t s_TriggerCounter = 0;
}

uint32_t GetTriggerNumberCount()
{
    return static_cast<uint32_t>(s_TriggerCounter);
}

// Pre-increment makes the first number 1, so 0 is never handed out.
CTriggerDef::CTriggerDef(const char* name)
    : m_Name(name != nullptr ? name : ""), m_UniqueNumber(++s_TriggerCounter)
{
}

void CTriggerDef::SetOwnerClass(const std::shared_ptr<CClassTypeInfo>& owner)
{
    m_OwnerClass = owner;
    // Unlike the weak reference, this pointer does not become null when the class is destroyed.
    m_pOwnerClass = owner.get();
}
} // namespace Tovra
