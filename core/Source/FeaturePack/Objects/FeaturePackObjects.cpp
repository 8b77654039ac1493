/*
 * Declares under which names content can set the members of the two data classes: "ID" and
 * "Service" for the pair, "Example field" for the sample. Renaming one changes the content format.
 */
#include "core/Source/FeaturePack/Objects/FeaturePackObjects.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPServiceIdPair, 0)
TV_RTTI_IMPLEMENT(CExampleObject, 0)

bool CFPServiceIdPair::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "ID", &CFPServiceIdPair::m_Id));
    type->AddField(CreateField("", "Service", &CFPServiceIdPair::m_Service));
    return true;
}

bool CExampleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Example field", &CExampleObject::m_ExampleField));
    return true;
}
} // namespace Tovra
