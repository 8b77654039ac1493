/*
 * Declares two abstract interfaces that let a caller read and write object fields without knowing
 * their C++ types. The caller asks an object's IProperties for a view, by index or by name and
 * group path, and then works through the returned IProperty. That view offers the value in several
 * forms: typed overloads, text, a variant, and calls on single elements by index. Calls that fill
 * in an argument return a bool, which is to be checked before the argument is used.
 */
#pragma once
// The editing view of one field of one object (IProperty) and the interface through which every reflected
// object hands such views out (IProperties). The console's property commands and every "set this field by
// name" path go through them.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CClassField;
class CGuidReplacer;
class CRttiClass;
class CTypeInfo;
class IVariant;

class IProperty
{
public:
    // Virtual, so that deleting an implementation through this interface runs its own destructor.
    virtual ~IProperty() = default;

    virtual std::shared_ptr<CRttiClass> GetObject() const = 0;
    virtual std::string GetName() const = 0;
    virtual int32_t GetEditorKind() const = 0;
    virtual std::string GetGroup() const = 0;
    virtual std::string GetGroupPath() const = 0;
    virtual std::string GetClassName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::string GetFullName() const = 0;

    // The type of the caller's variable picks the overload, and a non-const reference takes no
    // conversion: an int16_t variable fits none of these and does not compile. An implementing
    // class that declares any GetValue hides the inherited ones of that name for calls made
    // through its own type.
    virtual bool GetValue(NILO_GUID& value) const = 0;
    virtual bool GetValue(std::string& value) const = 0;
    virtual bool GetValue(double& value) const = 0;
    virtual bool GetValue(float& value) const = 0;
    virtual bool GetValue(uint32_t& value) const = 0;
    virtual bool GetValue(int32_t& value) const = 0;
    virtual bool GetValue(bool& value) const = 0;

    virtual bool SetValue(const NILO_GUID& value) = 0;
    virtual bool SetValue(const std::string& value) = 0;
    // Has a name of its own because a C string given to SetValue would pick the bool overload:
    // pointer to bool is a built-in conversion and ranks ahead of building a std::string.
    // SetValue("0") would thus pass true.
    virtual bool SetValueFromText(const char* text) = 0;
    // Pass one of the listed types exactly where possible. A 16-bit integer promotes to the
    // int32_t overload, but a 64-bit integer converts equally well to all the arithmetic ones, so
    // the call is ambiguous and needs a cast.
    virtual bool SetValue(double value) = 0;
    virtual bool SetValue(float value) = 0;
    virtual bool SetValue(uint32_t value) = 0;
    virtual bool SetValue(int32_t value) = 0;
    virtual bool SetValue(bool value) = 0;
    virtual bool SetValue(const std::shared_ptr<IVariant>& variant) = 0;

    virtual bool GetElementId(uint32_t index, NILO_GUID& id) const = 0;
    // The compiler cannot check an untyped pointer, so the caller must make sure that value points
    // at storage of the type that typeId names. The same holds for SetElement and InsertElement.
    virtual bool GetElement(uint32_t index, void* value, int32_t typeId) const = 0;
    virtual bool GetElementText(uint32_t index, std::string& text) const = 0;
    virtual bool SetElementId(uint32_t index, const NILO_GUID& id) = 0;
    virtual bool SetElement(uint32_t index, const void* value, int32_t typeId) = 0;
    virtual bool SetElementText(uint32_t index, const std::string& text) = 0;
    virtual bool InsertElementId(uint32_t index, const NILO_GUID& id) = 0;
    virtual bool InsertElement(uint32_t index, const void* value, int32_t typeId) = 0;
    virtual bool InsertDefaultElement(uint32_t index) = 0;
    virtual bool RemoveElement(uint32_t index) = 0;
    virtual bool MoveElementDown(uint32_t index) = 0;
    virtual bool MoveElementUp(uint32_t index) = 0;
    virtual bool ResizeElements(uint32_t count) = 0;
    virtual bool RemoveLastElement() = 0;

    virtual bool IsFileName() const = 0;
    virtual bool IsFontName() const = 0;
    virtual bool IsLocalisedText() const = 0;
    virtual bool HasFlag(uint32_t mask) const = 0;
    virtual bool IsVector() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual int32_t GetFieldTypeId() const = 0;
    virtual std::shared_ptr<CClassField> GetField() const = 0;
    // A copy of the current value that owns it; empty for vectors and plain fields.
    virtual std::shared_ptr<IVariant> GetValue() const = 0;
    virtual void NotifyChanged() = 0;
    virtual uint32_t GetElementCount() const = 0;
    virtual bool SetText(const std::string& text) = 0;

    // These getters return the value itself and have no way to report failure, so a 0 or false may
    // be a real value or not. Use the bool-returning GetValue overloads where that matters.
    virtual int32_t GetInt() const = 0;
    virtual float GetFloat() const = 0;
    virtual double GetDouble() const = 0;
    virtual bool GetBool() const = 0;
    virtual std::string GetValueText() const = 0;
    virtual NILO_GUID GetGuid() const = 0;

    virtual bool IsReadOnly() const = 0;
    // What an editor's property view shows: whether the property is listed, and whether it may be edited.
    // The game runs without an editor; its properties keep neither.
    virtual void SetHidden(bool /*hidden*/) {}
    // As the default body stores nothing, a call changes what IsReadOnly() answers only in an
    // implementation that overrides it.
    virtual void SetReadOnly(bool /*readOnly*/) {}
    virtual uint8_t GetDecimalDigits() const = 0;
    virtual float GetStep() const = 0;
    virtual float GetDisplayScale() const = 0;
    virtual std::string GetFileFilter() const = 0;
    virtual bool IsDefault() const = 0;
    virtual std::string GetAuxiliaryText() const = 0;
    virtual bool AcceptsClass(const std::shared_ptr<CTypeInfo>& type) const = 0;
    virtual std::shared_ptr<CTypeInfo> GetReferencedClass() const = 0;

    // Unlike GetValueText(), this can tell the caller that no text was produced.
    virtual bool ToText(std::string& text) const = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsEqualTo(const std::shared_ptr<IProperty>& other) const = 0;
    virtual void RemapReferences(const CGuidReplacer& replacer) = 0;
    virtual bool InsertElementText(uint32_t index, const std::string& text) = 0;
};

class IProperties
{
public:
    virtual ~IProperties() = default;

    // Returns a reference, unlike IProperty::GetGuid(), so an implementation must refer to an
    // identifier that outlives the call, not to a local.
    virtual const NILO_GUID& GetGuid() const = 0;
    virtual uint32_t GetPropertyCount() const = 0;
    // Not const, unlike the count and kind queries: a const IProperties can be counted and asked
    // for kinds, but hands out no view through which the object could be changed. Indices run from
    // 0 to GetPropertyCount() - 1.
    virtual std::shared_ptr<IProperty> GetProperty(uint32_t index) = 0;
    virtual int32_t GetPropertyKind(uint32_t index) const = 0;
    // Takes the group path along with the name. A null pointer is the only way this signature can
    // say that nothing matched, so test the result before using it.
    virtual std::shared_ptr<IProperty> FindProperty(const std::string& name,
                                                    const std::string& groupPath) = 0;
};
} // namespace Tovra
