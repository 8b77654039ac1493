/*
 * Groups several properties behind the IProperty interface, so code written for a single property
 * can work on a group without knowing it. A selection starts from one property and grows through
 * AddMember; UpdateField is then called to record the owning class. It shares ownership of its
 * member properties but holds the owner class weakly. A member whose object has been destroyed
 * stays in the group, ignored by reads and writes, until RemoveMembersOf drops it.
 */
#pragma once
// One property of an editor's multi-object selection: the same field of every selected object. Reads
// answer the first object's value, writes reach every object, so a property grid edits them all at once.
#include <memory>
#include <vector>

#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
class CClassTypeInfo;

class CPropertySelection final : public IProperty
{
public:
    // Explicit, so that a plain property pointer does not turn into a selection by accident.
    explicit CPropertySelection(std::shared_ptr<IProperty> first);

    // The pointer must not be null, since later loops call the member without testing it. Nothing
    // checks that the field matches the other members' or that the property is new; one added
    // twice is written twice.
    void AddMember(std::shared_ptr<IProperty> member) { m_Members.push_back(std::move(member)); }
    // Drops the members whose object is the given one (or is gone); the entry may end up empty.
    void RemoveMembersOf(const CRttiClass* object);
    // Counts members whose object is gone as well, so it can exceed the number of properties a
    // write reaches.
    uint32_t GetMemberCount() const { return static_cast<uint32_t>(m_Members.size()); }
    std::shared_ptr<IProperty> GetMember(uint32_t index) const;
    // Remembers the class that owns the first member's field (weakly), or nothing.
    void UpdateField();
    // Null until UpdateField has found a class, and again once that class no longer exists.
    std::shared_ptr<CClassTypeInfo> GetOwnerClass() const { return m_OwnerClass.lock(); }
    // Whether any selected object holds a value other than the first one's.
    bool HasMixedValues() const;

    // The members belong to different objects, so there is no single one to name. As a result
    // RemoveMembersOf on an outer selection would drop a selection nested in it.
    std::shared_ptr<CRttiClass> GetObject() const override { return nullptr; }
    std::string GetName() const override;
    int32_t GetEditorKind() const override;
    std::string GetGroup() const override;
    std::string GetGroupPath() const override;
    std::string GetClassName() const override;
    std::string GetDescription() const override;
    std::string GetFullName() const override;

    // The result tells whether a value was read; the argument is filled in by the first live
    // member.
    bool GetValue(NILO_GUID& value) const override;
    bool GetValue(std::string& value) const override;
    bool GetValue(double& value) const override;
    bool GetValue(float& value) const override;
    bool GetValue(uint32_t& value) const override;
    bool GetValue(int32_t& value) const override;
    bool GetValue(bool& value) const override;

    bool SetValue(const NILO_GUID& value) override;
    bool SetValue(const std::string& value) override;
    bool SetValueFromText(const char* text) override;
    bool SetValue(double value) override;
    bool SetValue(float value) override;
    bool SetValue(uint32_t value) override;
    bool SetValue(int32_t value) override;
    bool SetValue(bool value) override;
    bool SetValue(const std::shared_ptr<IVariant>& variant) override;

    // Indices count within the first live member's list, for the reads and for the edits below.
    bool GetElementId(uint32_t index, NILO_GUID& id) const override;
    bool GetElement(uint32_t index, void* value, int32_t typeId) const override;
    bool GetElementText(uint32_t index, std::string& text) const override;
    bool SetElementId(uint32_t index, const NILO_GUID& id) override;
    bool SetElement(uint32_t index, const void* value, int32_t typeId) override;
    bool SetElementText(uint32_t index, const std::string& text) override;
    bool InsertElementId(uint32_t index, const NILO_GUID& id) override;
    bool InsertElement(uint32_t index, const void* value, int32_t typeId) override;
    bool InsertDefaultElement(uint32_t index) override;
    bool RemoveElement(uint32_t index) override;
    bool MoveElementDown(uint32_t index) override;
    bool MoveElementUp(uint32_t index) override;
    bool ResizeElements(uint32_t count) override;
    bool RemoveLastElement() override;

    bool IsFileName() const override;
    bool IsFontName() const override;
    bool IsLocalisedText() const override;
    bool HasFlag(uint32_t mask) const override;
    bool IsVector() const override;
    uint32_t GetFlags() const override;
    int32_t GetFieldTypeId() const override;
    std::shared_ptr<CClassField> GetField() const override;
    std::shared_ptr<IVariant> GetValue() const override;
    void NotifyChanged() override;
    uint32_t GetElementCount() const override;
    bool SetText(const std::string& text) override;

    int32_t GetInt() const override;
    float GetFloat() const override;
    double GetDouble() const override;
    bool GetBool() const override;
    std::string GetValueText() const override;
    NILO_GUID GetGuid() const override;

    bool IsReadOnly() const override;
    void SetHidden(bool hidden) override;
    void SetReadOnly(bool readOnly) override;
    uint8_t GetDecimalDigits() const override;
    float GetStep() const override;
    float GetDisplayScale() const override;
    std::string GetFileFilter() const override;
    // Considers the whole group, unlike the neighbouring getters, which ask one member.
    bool IsDefault() const override;
    std::string GetAuxiliaryText() const override;
    bool AcceptsClass(const std::shared_ptr<CTypeInfo>& type) const override;
    std::shared_ptr<CTypeInfo> GetReferencedClass() const override;

    bool ToText(std::string& text) const override;
    bool IsValid() const override;
    bool IsEqualTo(const std::shared_ptr<IProperty>& other) const override;
    void RemapReferences(const CGuidReplacer& replacer) override;
    bool InsertElementText(uint32_t index, const std::string& text) override;

private:
    // The first member whose object still lives: a destroyed object's property answers for nobody.
    IProperty* First() const;
    // The callable takes an IProperty& and returns a bool that is false on refusal. The body is in
    // the .cpp, which suffices because this private template is used only there.
    template <class F>
    bool ForEvery(F&& write);

    // Order matters: the earliest live entry supplies the values that reads return and that
    // HasMixedValues compares against.
    std::vector<std::shared_ptr<IProperty>> m_Members;
    // Weak, so that a selection left open does not keep a class's type information alive.
    std::weak_ptr<CClassTypeInfo> m_OwnerClass;
};
} // namespace Tovra
