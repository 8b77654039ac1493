#include "Include/RTTI/Value.h"

namespace Tovra
{
bool CReferenceValue::SetValue(const void* value, uint32_t instanceTag)
{
    if (value == nullptr)
    {
        return false;
    }
    SReferenceCodec::Assign(*m_Reference, *static_cast<const base_reference_ptr*>(value), instanceTag);
    return true;
}

void CReferenceValue::RemapReferences(const CGuidReplacer& replacer)
{
    SReferenceCodec::Remap(*m_Reference, replacer);
}

bool CReferenceValue::FromString(const char* text, uint32_t instanceTag)
{
    return SReferenceCodec::FromText(*m_Reference, text, instanceTag, nullptr);
}

bool CReferenceValue::ToString(std::string& text) const
{
    return SReferenceCodec::ToText(*m_Reference, text);
}

#define TV_DEFINE_VECTOR_VALUE_INSTANCE(T) template class CVectorValue<T>;
TV_VECTOR_VALUE_TYPES(TV_DEFINE_VECTOR_VALUE_INSTANCE)
#undef TV_DEFINE_VECTOR_VALUE_INSTANCE
} // namespace Tovra
