/*
 * Gives tests a hierarchy with a bounded life, a queue of deferred destructions, and helpers that
 * parse XML text and edit fields through their properties.
 */
#include "tests/support/HierarchyHolder.h"

#include <gtest/gtest.h>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"

namespace Tovra::Test
{
void CDeferringProject::RunLater()
{
    // The queue is moved out first because destroying an object may queue others, and growing
    // m_Later would break a loop over it. Those newcomers wait for the next RunLater.
    std::vector<std::weak_ptr<CHierarchyObject>> later = std::move(m_Later);
    m_Later.clear();
    for (const auto& entry : later)
    {
        // The queue holds weak pointers, so an object that died in the meantime is skipped, as is
        // one that no longer has a hierarchy.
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
    // A test may have finalised the hierarchy itself, or never initialised it.
    if (m_Hierarchy->IsInitialized())
        m_Hierarchy->Finalize();
}
std::shared_ptr<IXMLNode> ParseXmlText(const std::string& text)
{
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(StreamReader::Create(MemoryStream::CreateFromData(text.data(), static_cast<uint32_t>(text.size()),
                                                                 false, true, "xml text"),
                                    true),
               0);
    return node;
}

void EditFieldText(CRttiClass& object, const std::string& field, const std::string& value)
{
    const std::shared_ptr<IProperty> property = object.GetPropertyByName(field);
    // Leaves this function before the null property is used, but the calling test carries on.
    ASSERT_NE(property, nullptr) << field;
    EXPECT_TRUE(property->SetValueFromText(value.c_str())) << field;
}
} // namespace Tovra::Test
