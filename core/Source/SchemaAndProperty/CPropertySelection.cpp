/*
 * Lets a group of properties be used through the interface of a single one. First picks the
 * earliest member whose object is still alive, and it answers the reads, the edits of list
 * elements and the write of a variant. ForEvery carries the other writes to each live member and
 * combines their results. IsDefault, IsValid and HasMixedValues look across the members instead.
 * After the members change, UpdateField has to run again for the remembered owner class to match.
 */
#include "core/Source/SchemaAndProperty/CPropertySelection.h"

#include <algorithm>

#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
CPropertySelection::CPropertySelection(std::shared_ptr<IProperty> first)
{
    // A null property leaves the selection empty, and the reads then give their fallbacks.
    if (first)
        m_Members.push_back(std::move(first));
}

std::shared_ptr<IProperty> CPropertySelection::GetMember(uint32_t index) const
{
    // An index past the end gives null rather than reading outside the vector.
    return index < m_Members.size() ? m_Members[index] : nullptr;
}

void CPropertySelection::RemoveMembersOf(const CRttiClass* object)
{
    std::erase_if(m_Members,
                  [object](const std::shared_ptr<IProperty>& member)
                  {
                      // Holding the owner in a local shared pointer keeps it alive during the
                      // comparison. Members with no living owner go as well, so passing null
                      // removes just those. The owner class is not refreshed here.
                      std::shared_ptr<CRttiClass> owner = member ? member->GetObject() : nullptr;
                      return !owner || owner.get() == object;
                  });
}

// The pointer is borrowed from m_Members and must not be kept across a change of the members. It
// is non-const although the method is const, because the write methods use it too.
IProperty* CPropertySelection::First() const
{
    for (const std::shared_ptr<IProperty>& member : m_Members)
    {
        // Dead members are stepped over, not removed: if the first of three objects is destroyed,
        // the second one answers from then on.
        if (member->IsValid())
            return member.get();
    }
    return nullptr;
}

void CPropertySelection::UpdateField()
{
    // Clearing first means that a selection with no live member, or one whose first member has no
    // field, ends up without an owner class.
    m_OwnerClass.reset();
    if (const IProperty* first = First())
    {
        if (std::shared_ptr<CClassField> field = first->GetField())
            m_OwnerClass = field->GetClassTypeInfo();
    }
}

bool CPropertySelection::HasMixedValues() const
{
    const IProperty* first = First();
    // A single member cannot differ from itself, and without a live member there is nothing to
    // compare against.
    if (m_Members.size() < 2 || !first)
        return false;
    for (const std::shared_ptr<IProperty>& member : m_Members)
    {
        // Comparing with the first alone is enough: for 5, 5, 7 the second member matches, the
        // third differs and the answer is true. Members whose object is gone have no say.
        if (member.get() != first && member->IsValid() && !first->IsEqualTo(member))
            return true;
    }
    return false;
}

// Runs a write on each live member and returns whether none of them refused. An empty selection
// gives false, since nothing could be written; dead members are skipped and do not count as a
// refusal.
template <class F>
bool CPropertySelection::ForEvery(F&& write)
{
    bool all = !m_Members.empty();
    for (const std::shared_ptr<IProperty>& member : m_Members)
    {
        // The write stands left of && so that it runs even after an earlier refusal. With results
        // true, false, true the third member is still written and the total is false.
        if (member->IsValid())
            all = write(*member) && all;
    }
    return all;
}

// ---- Reads answer the first member --------------------------------------------------------------------

// clang-format off
#define TV_FIRST_OR(call, fallback)                                                                          \
    if (const IProperty* first = First())                                                                    \
        return first->call;                                                                                  \
    return fallback;

// The macro supplies both return statements, so these bodies need nothing else. The fallback
// applies only when no member is alive; whatever a live member returns, failure included, is
// passed on unchanged.
std::string CPropertySelection::GetName() const { TV_FIRST_OR(GetName(), std::string()) }
int32_t CPropertySelection::GetEditorKind() const { TV_FIRST_OR(GetEditorKind(), 1) }
std::string CPropertySelection::GetGroup() const { TV_FIRST_OR(GetGroup(), std::string()) }
std::string CPropertySelection::GetGroupPath() const { TV_FIRST_OR(GetGroupPath(), std::string()) }
std::string CPropertySelection::GetClassName() const { TV_FIRST_OR(GetClassName(), std::string()) }
std::string CPropertySelection::GetDescription() const { TV_FIRST_OR(GetDescription(), std::string()) }
std::string CPropertySelection::GetFullName() const { TV_FIRST_OR(GetFullName(), std::string()) }

// Without a live member these overloads return false and leave the caller's variable as it was, so
// set it beforehand if it is read regardless of the result.
bool CPropertySelection::GetValue(NILO_GUID& value) const { TV_FIRST_OR(GetValue(value), false) }
bool CPropertySelection::GetValue(std::string& value) const { TV_FIRST_OR(GetValue(value), false) }
bool CPropertySelection::GetValue(double& value) const { TV_FIRST_OR(GetValue(value), false) }
bool CPropertySelection::GetValue(float& value) const { TV_FIRST_OR(GetValue(value), false) }
bool CPropertySelection::GetValue(uint32_t& value) const { TV_FIRST_OR(GetValue(value), false) }
bool CPropertySelection::GetValue(int32_t& value) const { TV_FIRST_OR(GetValue(value), false) }
bool CPropertySelection::GetValue(bool& value) const { TV_FIRST_OR(GetValue(value), false) }

bool CPropertySelection::GetElementId(uint32_t index, NILO_GUID& id) const
{
    // The commas sit inside the call's own parentheses, so the preprocessor still sees two macro
    // arguments.
    TV_FIRST_OR(GetElementId(index, id), false)
}
bool CPropertySelection::GetElement(uint32_t index, void* value, int32_t typeId) const
{
    TV_FIRST_OR(GetElement(index, value, typeId), false)
}
bool CPropertySelection::GetElementText(uint32_t index, std::string& text) const
{
    TV_FIRST_OR(GetElementText(index, text), false)
}

bool CPropertySelection::IsFileName() const { TV_FIRST_OR(IsFileName(), false) }
bool CPropertySelection::IsFontName() const { TV_FIRST_OR(IsFontName(), false) }
bool CPropertySelection::IsLocalisedText() const { TV_FIRST_OR(IsLocalisedText(), false) }
bool CPropertySelection::HasFlag(uint32_t mask) const { TV_FIRST_OR(HasFlag(mask), false) }
bool CPropertySelection::IsVector() const { TV_FIRST_OR(IsVector(), false) }
uint32_t CPropertySelection::GetFlags() const { TV_FIRST_OR(GetFlags(), 0u) }
int32_t CPropertySelection::GetFieldTypeId() const { TV_FIRST_OR(GetFieldTypeId(), 0) }
std::shared_ptr<CClassField> CPropertySelection::GetField() const { TV_FIRST_OR(GetField(), nullptr) }
std::shared_ptr<IVariant> CPropertySelection::GetValue() const { TV_FIRST_OR(GetValue(), nullptr) }
// A selection without members has no element count (-1).
uint32_t CPropertySelection::GetElementCount() const { TV_FIRST_OR(GetElementCount(), 0xFFFFFFFFu) }

// The fallbacks here are ordinary values: a 0 may be the member's real value or mean that no
// member is alive. The GetValue overloads with a bool result leave no such doubt when the
// selection is empty.
int32_t CPropertySelection::GetInt() const { TV_FIRST_OR(GetInt(), 0) }
float CPropertySelection::GetFloat() const { TV_FIRST_OR(GetFloat(), 0.0f) }
double CPropertySelection::GetDouble() const { TV_FIRST_OR(GetDouble(), 0.0) }
bool CPropertySelection::GetBool() const { TV_FIRST_OR(GetBool(), false) }
std::string CPropertySelection::GetValueText() const { TV_FIRST_OR(GetValueText(), std::string()) }
NILO_GUID CPropertySelection::GetGuid() const { TV_FIRST_OR(GetGuid(), NILO_GUID{}) }

bool CPropertySelection::IsReadOnly() const { TV_FIRST_OR(IsReadOnly(), false) }
uint8_t CPropertySelection::GetDecimalDigits() const { TV_FIRST_OR(GetDecimalDigits(), 2) }
float CPropertySelection::GetStep() const { TV_FIRST_OR(GetStep(), 0.1f) }
float CPropertySelection::GetDisplayScale() const { TV_FIRST_OR(GetDisplayScale(), 1.0f) }
std::string CPropertySelection::GetFileFilter() const { TV_FIRST_OR(GetFileFilter(), std::string()) }
std::string CPropertySelection::GetAuxiliaryText() const { TV_FIRST_OR(GetAuxiliaryText(), std::string()) }
bool CPropertySelection::AcceptsClass(const std::shared_ptr<CTypeInfo>& type) const
{
    TV_FIRST_OR(AcceptsClass(type), false)
}
std::shared_ptr<CTypeInfo> CPropertySelection::GetReferencedClass() const
{
    TV_FIRST_OR(GetReferencedClass(), nullptr)
}
bool CPropertySelection::ToText(std::string& text) const { TV_FIRST_OR(ToText(text), false) }
bool CPropertySelection::IsEqualTo(const std::shared_ptr<IProperty>& other) const
{
    // Just the first live member is compared with the other property; agreement among the members
    // is what HasMixedValues tests.
    TV_FIRST_OR(IsEqualTo(other), false)
}

#undef TV_FIRST_OR
// clang-format on

// The whole selection is default or valid only when every object's value is.
bool CPropertySelection::IsDefault() const
{
    // Members whose object is gone are treated as default, and an empty selection is default too,
    // because all_of over nothing is true.
    return std::all_of(m_Members.begin(), m_Members.end(),
                       [](const std::shared_ptr<IProperty>& member)
                       { return !member->IsValid() || member->IsDefault(); });
}

bool CPropertySelection::IsValid() const
{
    // One dead member makes the whole selection invalid, although reads still work through the
    // next live one. An empty selection counts as valid.
    return std::all_of(m_Members.begin(), m_Members.end(),
                       [](const std::shared_ptr<IProperty>& member) { return member->IsValid(); });
}

// ---- Writes reach every member ------------------------------------------------------------------------

bool CPropertySelection::SetValue(const NILO_GUID& value)
{
    // The lambda passes the value on with its own type, so each member receives the same overload
    // that was called here. There is no rollback: if one member refuses, the others keep the new
    // value and the result is false.
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValue(const std::string& value)
{
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValueFromText(const char* text)
{
    // The std::string is built explicitly because a bare const char* would select SetValue(bool):
    // pointer to bool is a standard conversion and beats the user-defined one to std::string. Null
    // text is written as an empty string.
    return SetValue(std::string(text ? text : ""));
}
bool CPropertySelection::SetValue(double value)
{
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValue(float value)
{
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValue(uint32_t value)
{
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValue(int32_t value)
{
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValue(bool value)
{
    return ForEvery([&](IProperty& member) { return member.SetValue(value); });
}
bool CPropertySelection::SetValue(const std::shared_ptr<IVariant>& variant)
{
    IProperty* first = First();
    return first && first->SetValue(variant);
}
bool CPropertySelection::SetText(const std::string& text)
{
    // The combined result is not passed on, so callers get true here, unlike from the SetValue
    // overloads.
    ForEvery([&](IProperty& member) { return member.SetText(text); });
    return true;
}
void CPropertySelection::NotifyChanged()
{
    // ForEvery expects a bool from its callable, so the lambda returns true after a call that has
    // no result to report; the three methods below do the same.
    ForEvery(
        [](IProperty& member)
        {
            member.NotifyChanged();
            return true;
        });
}
void CPropertySelection::SetHidden(bool hidden)
{
    ForEvery(
        [&](IProperty& member)
        {
            member.SetHidden(hidden);
            return true;
        });
}
void CPropertySelection::SetReadOnly(bool readOnly)
{
    ForEvery(
        [&](IProperty& member)
        {
            member.SetReadOnly(readOnly);
            return true;
        });
}
void CPropertySelection::RemapReferences(const CGuidReplacer& replacer)
{
    // The same replacer is handed to each live member in member order.
    ForEvery(
        [&](IProperty& member)
        {
            member.RemapReferences(replacer);
            return true;
        });
}

// ---- List edits act on the first member's list --------------------------------------------------------

bool CPropertySelection::SetElementId(uint32_t index, const NILO_GUID& id)
{
    // Element reads also go through First, so an index taken from GetElementCount refers to the
    // same list as long as that member stays alive. The lists of the other members are left alone.
    IProperty* first = First();
    return first && first->SetElementId(index, id);
}
bool CPropertySelection::SetElement(uint32_t index, const void* value, int32_t typeId)
{
    IProperty* first = First();
    return first && first->SetElement(index, value, typeId);
}
bool CPropertySelection::SetElementText(uint32_t index, const std::string& text)
{
    IProperty* first = First();
    return first && first->SetElementText(index, text);
}
bool CPropertySelection::InsertElementId(uint32_t index, const NILO_GUID& id)
{
    // The index is not checked against the element count here; the member receives it as given and
    // its result is returned.
    IProperty* first = First();
    return first && first->InsertElementId(index, id);
}
bool CPropertySelection::InsertElement(uint32_t index, const void* value, int32_t typeId)
{
    IProperty* first = First();
    return first && first->InsertElement(index, value, typeId);
}
bool CPropertySelection::InsertDefaultElement(uint32_t index)
{
    IProperty* first = First();
    return first && first->InsertDefaultElement(index);
}
bool CPropertySelection::RemoveElement(uint32_t index)
{
    IProperty* first = First();
    return first && first->RemoveElement(index);
}
bool CPropertySelection::MoveElementDown(uint32_t index)
{
    IProperty* first = First();
    return first && first->MoveElementDown(index);
}
bool CPropertySelection::MoveElementUp(uint32_t index)
{
    IProperty* first = First();
    return first && first->MoveElementUp(index);
}
bool CPropertySelection::ResizeElements(uint32_t count)
{
    // With no live member the && stops before the call, so this and the other element edits return
    // false instead of dereferencing null.
    IProperty* first = First();
    return first && first->ResizeElements(count);
}
bool CPropertySelection::RemoveLastElement()
{
    IProperty* first = First();
    return first && first->RemoveLastElement();
}
bool CPropertySelection::InsertElementText(uint32_t index, const std::string& text)
{
    IProperty* first = First();
    return first && first->InsertElementText(index, text);
}
} // namespace Tovra
