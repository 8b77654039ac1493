#pragma once
// The feature-pack library's small data objects: one service's identifier for the owning object's data (an
// entry of the score actions' "Services" lists), and a sample class nothing reads.

#include <cstdint>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CFPServiceIdPair : public CHierarchyObject
{
    TV_RTTI_CLASS(CFPServiceIdPair, CHierarchyObject)

public:
    const std::string& GetId() const { return m_Id; }
    // The Credentials::Type of the service.
    int32_t GetService() const { return m_Service; }

private:
    std::string m_Id;
    int32_t m_Service = 0;
};

class CExampleObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CExampleObject, CHierarchyObject)

public:
    int32_t GetExampleField() const { return m_ExampleField; }

private:
    int32_t m_ExampleField = 5;
};
} // namespace Tovra
