/*
 * Registers the two helper classes with the RTTI system, giving CChecksOwner the "Checks" field
 * without which its list would always hold, and adds a game environment with scratch user data at
 * static initialization.
 */
#include "tests/conditions/ConditionTestSupport.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CProbeCondition, 0)
TV_RTTI_IMPLEMENT(CChecksOwner, 0)

bool CProbeCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CChecksOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Checks"), kFieldCustom));
    return true;
}

namespace
{
const auto* const g_Environment = AddGameEnvironment({.m_ScratchUserData = true});
} // namespace
} // namespace Tovra::Test
