/*
 * Lets generic code such as a property editor read and change one member of a live reflected
 * object through IProperty, without knowing the member's type. CreateFieldProperty picks one of
 * two implementations, and both share a base that answers questions about the field and refuses
 * the value operations a kind does not support. Reads lock the object and field, then ask the
 * field or a variant made from it. Writes go through the field, and when it accepts them the
 * object is told through OnPropertyChange.
 */
#include "core/Source/RTTI/CFieldProperty.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Variant.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
namespace
{
// The quotient with 3.14 is what editing tools have always shown for angles.
constexpr float kAngleDisplayScale = 180.0f / 3.14f;

// Common ground of the two kinds below. Descriptive getters forward to the field, while value and
// element operations default to refusal, so a derived class overrides just what its kind of field
// can do. Anything added here must cope with the object or the field being gone.
class cFieldPropertyBase : public IProperty
{
public:
    cFieldPropertyBase(const std::shared_ptr<CRttiClass>& object, const std::shared_ptr<CClassField>& field)
        : m_Object(object), m_Field(field)
    {
    }

    std::shared_ptr<CRttiClass> GetObject() const override { return m_Object.lock(); }
    std::string GetName() const override { return Text(&CClassField::GetName); }
    int32_t GetEditorKind() const override
    {
        auto field = m_Field.lock();
        // A field that is gone yields 1 here, not the 0 that the flags and type id fall back to.
        return field ? field->GetEditorKind() : 1;
    }
    std::string GetGroup() const override { return Text(&CClassField::GetGroup); }
    std::string GetGroupPath() const override { return Text(&CClassField::GetGroupPath); }
    std::string GetClassName() const override
    {
        // The class name comes from the object and not from the field, so it is empty once the
        // object is gone even if the field still exists.
        auto object = m_Object.lock();
        return object ? std::string(object->GetClassName()) : std::string();
    }
    std::string GetDescription() const override { return Text(&CClassField::GetDescription); }
    std::string GetFullName() const override { return Text(&CClassField::GetFullName); }

    // A refusal leaves the output argument untouched. Get relies on this: for a type that a
    // derived class does not override, the caller's fallback value comes back unchanged.
    bool GetValue(NILO_GUID&) const override { return false; }
    bool GetValue(std::string&) const override { return false; }
    bool GetValue(double&) const override { return false; }
    bool GetValue(float&) const override { return false; }
    bool GetValue(uint32_t&) const override { return false; }
    bool GetValue(int32_t&) const override { return false; }
    bool GetValue(bool&) const override { return false; }
    bool SetValue(const NILO_GUID&) override { return false; }
    bool SetValue(const std::string&) override { return false; }
    bool SetValueFromText(const char*) override { return false; }
    bool SetValue(double) override { return false; }
    bool SetValue(float) override { return false; }
    bool SetValue(uint32_t) override { return false; }
    bool SetValue(int32_t) override { return false; }
    bool SetValue(bool) override { return false; }
    bool SetValue(const std::shared_ptr<IVariant>&) override { return false; }

    // Scalar properties keep these refusals for the element operations; the vector class replaces
    // them.
    bool GetElementId(uint32_t, NILO_GUID&) const override { return false; }
    bool GetElement(uint32_t, void*, int32_t) const override { return false; }
    bool GetElementText(uint32_t, std::string&) const override { return false; }
    bool SetElementId(uint32_t, const NILO_GUID&) override { return false; }
    bool SetElement(uint32_t, const void*, int32_t) override { return false; }
    bool SetElementText(uint32_t, const std::string&) override { return false; }
    bool InsertElementId(uint32_t, const NILO_GUID&) override { return false; }
    bool InsertElement(uint32_t, const void*, int32_t) override { return false; }
    bool InsertDefaultElement(uint32_t) override { return false; }
    bool RemoveElement(uint32_t) override { return false; }
    bool MoveElementDown(uint32_t) override { return false; }
    bool MoveElementUp(uint32_t) override { return false; }
    bool ResizeElements(uint32_t) override { return false; }
    bool RemoveLastElement() override { return false; }

    // The type is tested along with the flag, so the flag bit on a field that is not a string does
    // not count.
    bool IsFileName() const override { return TypeAndFlag(kTypeIdString, kFieldFileName); }
    bool IsFontName() const override { return TypeAndFlag(kTypeIdString, kFieldFontName); }
    bool IsLocalisedText() const override { return TypeAndFlag(kTypeIdString, kFieldLocalized); }
    // One shared bit is enough: with field flags 0x4, a mask of 0x6 answers true. A mask of 0
    // always answers false.
    bool HasFlag(uint32_t mask) const override { return (GetFlags() & mask) != 0; }
    bool IsVector() const override
    {
        auto field = m_Field.lock();
        // Decided by the field's qualifier flags and not by which class this is, so a vector
        // property whose field is gone answers false.
        return field && (field->GetQualifierFlags() & kSlotVector) != 0;
    }
    uint32_t GetFlags() const override
    {
        auto field = m_Field.lock();
        return field ? field->GetFlags() : 0;
    }
    int32_t GetFieldTypeId() const override
    {
        auto field = m_Field.lock();
        return field ? field->GetTypeId() : 0;
    }
    std::shared_ptr<CClassField> GetField() const override { return m_Field.lock(); }
    // Vector properties keep this empty answer, so callers must be ready for a null variant.
    std::shared_ptr<IVariant> GetValue() const override { return {}; }
    void NotifyChanged() override
    {
        // Both strong pointers are held until OnPropertyChange returns, so neither the object nor
        // the field can be destroyed during the call, even if the handler drops other references
        // to them.
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        if (object && field)
        {
            object->OnPropertyChange(field.get());
        }
    }
    uint32_t GetElementCount() const override { return 0; }
    bool SetText(const std::string&) override { return false; }

    // The typed getters cannot report failure: 0, false, an empty string or the null id may be a
    // real value or a refused read. Callers that need the difference use the GetValue overload
    // that returns bool.
    int32_t GetInt() const override { return Get<int32_t>(0); }
    float GetFloat() const override { return Get<float>(0.0f); }
    double GetDouble() const override { return Get<double>(0.0); }
    bool GetBool() const override { return Get<bool>(false); }
    std::string GetValueText() const override { return Get<std::string>(std::string()); }
    NILO_GUID GetGuid() const override { return Get<NILO_GUID>(kNullGuid); }

    bool IsReadOnly() const override { return HasFlag(kFieldReadOnly); }
    uint8_t GetDecimalDigits() const override
    {
        auto field = m_Field.lock();
        return field ? field->GetDecimalDigits() : 0;
    }
    float GetStep() const override
    {
        auto field = m_Field.lock();
        return field ? field->GetStep() : 1.0f;
    }
    // The factor is about 57.32, where full pi would give 57.30. A field value of 1.57 times this
    // factor is 90. Code converting a shown angle back must divide by the same factor, or values
    // drift on each edit.
    float GetDisplayScale() const override { return HasFlag(kFieldAngle) ? kAngleDisplayScale : 1.0f; }
    std::string GetFileFilter() const override { return Text(&CClassField::GetFileFilter); }
    bool IsDefault() const override
    {
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        return object && field && field->IsDefault(object.get());
    }
    std::string GetAuxiliaryText() const override
    {
        return IsValid() ? Text(&CClassField::GetAuxiliaryText) : "";
    }
    bool AcceptsClass(const std::shared_ptr<CTypeInfo>& type) const override
    {
        // Holds for object reference fields alone: the offered type must be of the kind the field
        // refers to. A null type is refused before it is used.
        auto field = m_Field.lock();
        return field && type && field->GetTypeId() == kTypeIdObjectReference &&
               type->IsKindOf(field->GetValueType());
    }
    std::shared_ptr<CTypeInfo> GetReferencedClass() const override
    {
        auto field = m_Field.lock();
        return field && field->GetTypeId() == kTypeIdObjectReference ? field->GetValueType() : nullptr;
    }

    bool ToText(std::string& text) const override
    {
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        return object && field && field->ToString(object.get(), text);
    }
    bool IsValid() const override { return !m_Object.expired(); }
    bool IsEqualTo(const std::shared_ptr<IProperty>& other) const override
    {
        // The cast succeeds for either kind of property defined here and gives null for a null
        // argument or another IProperty implementation, which then compares as unequal. A property
        // whose own object or field is gone equals nothing, not even itself.
        auto* otherBase = dynamic_cast<cFieldPropertyBase*>(other.get());
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        if (otherBase == nullptr || !object || !field)
        {
            return false;
        }
        auto otherObject = otherBase->m_Object.lock();
        auto otherField = otherBase->m_Field.lock();
        return otherObject && field->IsEqual(object.get(), otherField.get(), otherObject.get());
    }
    void RemapReferences(const CGuidReplacer& replacer) override
    {
        // Rewrites ids inside the object's value through the field. Unlike the setters, this does
        // not call NotifyChanged itself, so a caller that needs the object to react must see to
        // it.
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        if (object && field)
        {
            field->RemapReferences(object.get(), replacer);
        }
    }
    bool InsertElementText(uint32_t, const std::string&) override { return false; }

protected:
    // Two overloads serve the two getter styles of CClassField, and the getter's return type picks
    // between them. Both return a copy, because a reference or view into the field could dangle
    // once the local lock is released.
    std::string Text(const std::string& (CClassField::*getter)() const) const
    {
        auto field = m_Field.lock();
        return field ? ((*field).*getter)() : std::string();
    }
    std::string Text(std::string_view (CClassField::*getter)() const) const
    {
        auto field = m_Field.lock();
        return field ? std::string(((*field).*getter)()) : std::string();
    }
    bool TypeAndFlag(int32_t typeId, uint32_t flag) const
    {
        auto field = m_Field.lock();
        return field && field->GetTypeId() == typeId && (field->GetFlags() & flag) != 0;
    }
    // The type of the fallback selects the virtual GetValue overload, so the derived class's
    // version runs: Get<float>(0.0f) calls GetValue(float&). The returned bool is dropped, and
    // whatever the variable then holds is the answer.
    template <class T>
    T Get(T value) const
    {
        GetValue(value);
        return value;
    }
    // Read from the object at the time of each change, not stored in the property. The setters
    // call it after their null checks, so its own fallback of 0 does not arise there.
    uint32_t InstanceTag(const std::shared_ptr<CRttiClass>& object) const
    {
        return object ? object->GetPropertyInstanceTag() : 0;
    }

    // Weak, so an open property does not prolong the life of its object or field. Lock into a
    // local and test it before use; the local then keeps the target alive for the rest of the
    // method.
    std::weak_ptr<CRttiClass> m_Object;
    std::weak_ptr<CClassField> m_Field;
};

// A property of a single value. Reading and writing take different routes: reads go through
// m_Variant, while writes build a temporary variant and hand it to the field, which applies it to
// the object.
class cFieldProperty final : public cFieldPropertyBase
{
public:
    // The field is dereferenced here without a test, so it must not be null; CreateFieldProperty
    // checks that first.
    cFieldProperty(const std::shared_ptr<CRttiClass>& object, const std::shared_ptr<CClassField>& field)
        : cFieldPropertyBase(object, field), m_Variant(field->CreateVariant(object.get()))
    {
    }

    // IsValid has to come first in all these reads: the variant is bound to the object's member,
    // and does not tell by itself that the object is gone. The variant's typed getter then decides
    // whether the value can be given as the requested type.
    bool GetValue(NILO_GUID& out) const override { return IsValid() && m_Variant && m_Variant->GetGuid(out); }
    bool GetValue(std::string& out) const override
    {
        return IsValid() && m_Variant && m_Variant->GetString(out);
    }
    bool GetValue(double& out) const override { return IsValid() && m_Variant && m_Variant->GetDouble(out); }
    bool GetValue(float& out) const override { return IsValid() && m_Variant && m_Variant->GetFloat(out); }
    bool GetValue(uint32_t& out) const override
    {
        return IsValid() && m_Variant && m_Variant->GetUInt32(out);
    }
    bool GetValue(int32_t& out) const override { return IsValid() && m_Variant && m_Variant->GetInt32(out); }
    bool GetValue(bool& out) const override { return IsValid() && m_Variant && m_Variant->GetBool(out); }

    // Each typed setter wraps its argument in a variant of exactly that type, leaving any
    // conversion to the field's own type to the field.
    bool SetValue(const NILO_GUID& value) override { return SetVariant(CVariantValImpl<NILO_GUID>(value)); }
    bool SetValue(const std::string& value) override
    {
        return SetVariant(CVariantValImpl<std::string>(value));
    }
    bool SetValueFromText(const char* text) override
    {
        // A null pointer becomes empty text, since constructing a std::string from null is
        // undefined. The write then behaves as SetValue with an empty string.
        return SetValue(std::string(text != nullptr ? text : ""));
    }
    bool SetValue(double value) override { return SetVariant(CVariantValImpl<double>(value)); }
    bool SetValue(float value) override { return SetVariant(CVariantValImpl<float>(value)); }
    bool SetValue(uint32_t value) override { return SetVariant(CVariantValImpl<uint32_t>(value)); }
    bool SetValue(int32_t value) override { return SetVariant(CVariantValImpl<int32_t>(value)); }
    bool SetValue(bool value) override { return SetVariant(CVariantValImpl<bool>(value)); }
    bool SetValue(const std::shared_ptr<IVariant>& variant) override
    {
        return variant && SetVariant(*variant);
    }

    std::shared_ptr<IVariant> GetValue() const override
    {
        // Hands out a clone, so the caller does not share the variant this property reads through.
        return IsValid() && m_Variant ? m_Variant->Clone() : nullptr;
    }
    bool SetText(const std::string& text) override
    {
        SetValue(text);
        return true;
    }

private:
    // Setting the value a field already holds changes nothing and notifies no one.
    bool SetVariant(const IVariant& variant)
    {
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        if (!object || !field)
        {
            return false;
        }
        // The comparison must precede the write, because afterwards the values would match and the
        // change could not be detected. With an int field holding 5, setting 5 returns true
        // without a notification; setting 7 writes, notifies and returns true. True therefore
        // means the field holds the value, not that it changed.
        if (field->IsEqualToVariant(object.get(), variant))
        {
            return true;
        }
        if (!field->SetFromVariant(object.get(), variant, InstanceTag(object)))
        {
            return false;
        }
        // Sent after the field has taken the value, so the object's handler sees the new one. A
        // rejected write returns above without notifying.
        NotifyChanged();
        return true;
    }

    // Made once in the constructor and used for reads alone; it may be null, which each reader
    // tests.
    std::shared_ptr<IVariant> m_Variant;
};

// A property of a list. Reads go through With and element writes through Change, which hold the
// locking, fallback and notification rules in one place; a new operation should use them too. The
// scalar SetValue overloads stay refused, and SetText replaces the list from text.
class cVectorFieldProperty final : public cFieldPropertyBase
{
public:
    using cFieldPropertyBase::cFieldPropertyBase;

    bool GetElementId(uint32_t index, NILO_GUID& id) const override
    {
        base_reference_ptr reference;
        // The type test must run before the read: the field writes an element through an untyped
        // pointer, and the local is a reference object, which suits no other element type. On
        // failure the caller's id is left as it was.
        if (GetFieldTypeId() != kTypeIdObjectReference || !GetElementRaw(index, &reference))
        {
            return false;
        }
        id = reference.GetId();
        return true;
    }
    bool GetElement(uint32_t index, void* value, int32_t typeId) const override
    {
        // The pointer carries no type, so the id passed with it is the one check that the caller's
        // buffer matches the element type. An exact match is required; nothing is converted.
        return typeId == GetFieldTypeId() && GetElementRaw(index, value);
    }
    bool GetElementText(uint32_t index, std::string& text) const override
    {
        return With([&](CRttiClass* object, CClassField& field)
                    { return field.ElementToString(object, index, text); },
                    false);
    }
    bool SetElementId(uint32_t index, const NILO_GUID& id) override
    {
        // The field takes the address of an element, not an id, so the id is wrapped in a local
        // reference that outlives the call.
        base_reference_ptr reference(id);
        return GetFieldTypeId() == kTypeIdObjectReference &&
               Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                      { return field.SetElement(object, index, &reference, tag); });
    }
    bool SetElement(uint32_t index, const void* value, int32_t typeId) override
    {
        return typeId == GetFieldTypeId() && Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                                                    { return field.SetElement(object, index, value, tag); });
    }
    bool SetElementText(uint32_t index, const std::string& text) override
    {
        // The text is passed as a C string without its length, so anything after an embedded null
        // character is not seen by the field.
        return Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                      { return field.SetElementFromString(object, index, text.c_str(), tag); });
    }
    bool InsertElementId(uint32_t index, const NILO_GUID& id) override
    {
        base_reference_ptr reference(id);
        return GetFieldTypeId() == kTypeIdObjectReference &&
               Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                      { return field.InsertElement(object, index, &reference, tag); });
    }
    bool InsertElement(uint32_t index, const void* value, int32_t typeId) override
    {
        return typeId == GetFieldTypeId() &&
               Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                      { return field.InsertElement(object, index, value, tag); });
    }
    bool InsertDefaultElement(uint32_t index) override
    {
        // This and the operations below that reorder, remove or resize take no instance tag in the
        // field's interface, so the lambda leaves that parameter unnamed.
        return Change([&](CRttiClass* object, CClassField& field, uint32_t)
                      { return field.InsertDefaultElement(object, index); });
    }
    bool RemoveElement(uint32_t index) override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t)
                      { return field.RemoveElement(object, index); });
    }
    bool MoveElementDown(uint32_t index) override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t)
                      { return field.MoveElementDown(object, index); });
    }
    bool MoveElementUp(uint32_t index) override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t)
                      { return field.MoveElementUp(object, index); });
    }
    bool ResizeElements(uint32_t count) override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t)
                      { return field.ResizeElements(object, count); });
    }
    bool RemoveLastElement() override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t)
                      { return field.RemoveLastElement(object); });
    }
    uint32_t GetElementCount() const override
    {
        // The fallback also fixes the return type: 0u makes With return an unsigned count, where a
        // plain 0 would make it a signed int.
        return With([&](CRttiClass* object, CClassField& field) { return field.GetElementCount(object); },
                    0u);
    }
    bool SetText(const std::string& text) override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                      { return field.SetFromString(object, text.c_str(), tag); });
    }
    // Text is the one value form a list offers, so GetValueText works on it while GetInt and the
    // other typed getters return their fallbacks.
    bool GetValue(std::string& text) const override { return ToText(text); }
    bool InsertElementText(uint32_t index, const std::string& text) override
    {
        return Change([&](CRttiClass* object, CClassField& field, uint32_t tag)
                      { return field.InsertElementFromString(object, index, text.c_str(), tag); });
    }

private:
    bool GetElementRaw(uint32_t index, void* value) const
    {
        return With([&](CRttiClass* object, CClassField& field)
                    { return field.GetElement(object, index, value); },
                    false);
    }
    // Runs a read with both targets locked for its whole duration. R is deduced from the fallback,
    // and the action's result is converted to it. The fallback is returned when either target is
    // gone, so for the bool reads it looks the same as a refusal by the field.
    template <class F, class R>
    R With(F&& action, R fallback) const
    {
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        return object && field ? action(object.get(), *field) : fallback;
    }
    // The action must return whether the field accepted the change; true triggers the
    // notification. Unlike the scalar SetVariant, no comparison is made first, so setting an
    // element to the value it already has still notifies if the field reports success.
    template <class F>
    bool Change(F&& action)
    {
        auto object = m_Object.lock();
        auto field = m_Field.lock();
        // Short-circuiting keeps the order: the object and field are tested before the tag is read
        // and the action runs.
        if (!object || !field || !action(object.get(), *field, InstanceTag(object)))
        {
            return false;
        }
        NotifyChanged();
        return true;
    }
};
} // namespace

// The entry point for both kinds. Null arguments give an empty pointer, so callers must test the
// result. The choice is made once, from the field, and stays for the property's life.
std::shared_ptr<IProperty> CreateFieldProperty(const std::shared_ptr<CRttiClass>& object,
                                               const std::shared_ptr<CClassField>& field)
{
    if (!object || !field)
    {
        return {};
    }
    if (field->IsVector())
    {
        return std::make_shared<cVectorFieldProperty>(object, field);
    }
    return std::make_shared<cFieldProperty>(object, field);
}
} // namespace Tovra
