#pragma once
// Shared pieces of the condition tests: a probe condition that counts how often it is asked, an owner with
// a condition list "Checks", and a hierarchy to build them in.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// Answers its configured raw result and counts the questions.
class CProbeCondition : public CCondition
{
    TV_RTTI_CLASS(CProbeCondition, CCondition)
public:
    bool CheckCondition() override
    {
        ++m_Asked;
        return m_Result;
    }
    uint32_t GetGameProgressionStatus() override { return m_Status; }

    bool m_Result = true;
    uint32_t m_Status = 0;
    int m_Asked = 0;
};

// An owner with the condition list "Checks".
class CChecksOwner : public CHierarchyObject
{
    TV_RTTI_CLASS(CChecksOwner, CHierarchyObject)
};

class ConditionTest : public ::testing::Test
{
protected:
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return m_Holder->CreateObject<T>(name, parent);
    }
    std::shared_ptr<CProbeCondition> Probe(const std::string& name,
                                           const std::shared_ptr<CHierarchyObject>& parent, bool result)
    {
        auto probe = Make<CProbeCondition>(name, parent);
        probe->m_Result = result;
        return probe;
    }
    std::shared_ptr<CHierarchyObject> Root() { return m_Holder->GetRoot(); }

    SHierarchyHolder m_Holder{"conditions"};
};
} // namespace Tovra::Test
