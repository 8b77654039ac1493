#include "Include/RTTI/ValueCodec.h"

namespace Tovra
{
bool SReferenceCodec::ToText(const base_reference_ptr& value, std::string& text)
{
    text = GuidToString(value.GetId());
    return true;
}

// Malformed text gives the null identifier.
bool SReferenceCodec::FromText(base_reference_ptr& value, const char* text, uint32_t instanceTag,
                               const CGuidReplacer* replacer)
{
    NILO_GUID guid = ParseGuid(text != nullptr ? text : "");
    if (replacer != nullptr)
    {
        guid = replacer->Replace(guid);
    }
    value.SetIdAndInstance(guid, instanceTag);
    return true;
}

bool SReferenceCodec::FromVariant(base_reference_ptr& value, const IVariant& variant, uint32_t instanceTag)
{
    base_reference_ptr reference;
    if (!variant.GetReference(reference))
    {
        return false;
    }
    value.SetIdAndInstance(reference.GetId(), instanceTag);
    return true;
}

bool SReferenceCodec::EqualsVariant(const base_reference_ptr& value, const IVariant& variant)
{
    base_reference_ptr reference;
    return variant.GetReference(reference) && reference.GetId() == value.GetId();
}

void SReferenceCodec::Assign(base_reference_ptr& value, const base_reference_ptr& source, uint32_t instanceTag)
{
    value.SetIdAndInstance(source.GetId(), instanceTag);
}

void SReferenceCodec::Remap(base_reference_ptr& value, const CGuidReplacer& replacer)
{
    value.SetId(replacer.Replace(value.GetId()));
}

uint32_t SReferenceCodec::Read(IStreamReader& reader, base_reference_ptr& value)
{
    value.DropCache();
    NILO_GUID guid = value.GetId();
    const uint32_t count = reader.Read(guid);
    value.SetId(guid);
    return count;
}

uint32_t SReferenceCodec::Write(IStreamWriter& writer, const base_reference_ptr& value)
{
    return writer.Write(value.GetId());
}
} // namespace Tovra
