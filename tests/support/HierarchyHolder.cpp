#include "tests/support/HierarchyHolder.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra::Test
{
void CDeferringProject::RunLater()
{
    std::vector<std::weak_ptr<CHierarchyObject>> later = std::move(m_Later);
    m_Later.clear();
    for (const auto& entry : later)
    {
        if (std::shared_ptr<CHierarchyObject> object = entry.lock())
        {
            if (std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy())
                hierarchy->DestroyObject(object);
        }
    }
}

SHierarchyHolder::SHierarchyHolder(const std::string& name) : m_Hierarchy(CHierarchy::Create(false, false))
{
    m_Hierarchy->SetName(name);
}

SHierarchyHolder::SHierarchyHolder(bool editor) : m_Hierarchy(CHierarchy::Create(editor, false))
{
}

SHierarchyHolder::~SHierarchyHolder()
{
    if (m_Hierarchy->IsInitialized())
        m_Hierarchy->Finalize();
}
} // namespace Tovra::Test
