/*
 * Answers questions about an object's fields, functions, triggers and class by passing them to the
 * type record from GetTypeInfo, with zero, false, null or an empty result when there is no record.
 * Property lookups first find a field, then meet in GetPropertyForField, which ties it to this
 * object. The rest handles created objects: InitCreatedObject sets one up, and its destruction
 * lowers the class's live count and drops its entry in the object registry.
 */
#include "core/Source/RTTI/CRttiClass.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/RTTI/CFieldProperty.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT_WITH_ROUTINES(CRttiClass, "CRttiClass", kClassHiddenInList,
                                &RttiDetail::CreateObject<CRttiClass>, &RttiDetail::PlaceObject<CRttiClass>,
                                &CRttiClass::SetBaseTypeRoutine, &CRttiClass::RegisterMembers)

namespace
{
// GetName returns a reference, so the empty text has to outlive the call; a temporary would leave
// the caller with a dangling one.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}
} // namespace

namespace RttiDetail
{
TV_RTTI_CREATED_OBJECT_GRANULES(TV_RTTI_CREATE_IN_BLOCK_OF)
} // namespace RttiDetail

// Runs the destructor only and leaves the memory alone. The class record comes from typeOf rather
// than from the object, which must not be touched once its destructor has run.
[[gnu::hot]] void RttiDetail::DestroyCreatedObject(CRttiClass* object, CClassTypeInfo* (*typeOf)())
{
    object->~CRttiClass();
    if (CClassTypeInfo* type = typeOf())
    {
        type->DecrementLiveCount();
    }
}

// SetName runs last, when the self reference and the guid are already in place.
[[gnu::hot]] void RttiDetail::InitCreatedObject(const std::shared_ptr<CRttiClass>& object,
                                                const NILO_GUID& guid, const std::string& name)
{
    object->m_Self = object;
    object->m_Guid = guid;
    object->SetName(name);
}

[[gnu::hot]] CRttiClass::~CRttiClass()
{
    // The registry holds only weak references; dropping the entry here keeps a destroyed object from
    // leaving its identifier behind as taken.
    if (!m_Guid.IsEmpty() && (m_Flags & kObjectLeftRegistry) == 0)
    {
        CObjectRegistry::Get().ForgetObject(m_Guid, this);
    }
}

// Reports success without setting a base, as this class is the top of its tree. _RegisterType
// gives a record without a base depth 0, and AssignClassIndexes starts numbering from it.
bool CRttiClass::SetBaseTypeRoutine(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// The casts pick one overload of log each; the bare name would be ambiguous.
bool CRttiClass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The second "log" takes over the name; FindFunction reaches the first through the override chain.
    type->AddFunction(
        CreateFunction("log", static_cast<void (CRttiClass::*)()>(&CRttiClass::log), kFunctionTextCallable));
    type->AddFunction(CreateFunction("log", static_cast<void (CRttiClass::*)(const char*)>(&CRttiClass::log),
                                     kFunctionTextCallable));
    return true;
}

uint32_t CRttiClass::GetPropertyCount() const
{
    const auto& type = GetTypeInfo();
    return type ? type->GetFieldCount() : 0;
}

// A null field needs no check here, because GetPropertyForField turns it into an empty property.
std::shared_ptr<IProperty> CRttiClass::GetProperty(uint32_t index)
{
    const auto& type = GetTypeInfo();
    return type ? GetPropertyForField(type->GetField(index)) : std::shared_ptr<IProperty>();
}

// A missing record or field gives 0, the same answer as a field whose own kind is 0.
int32_t CRttiClass::GetPropertyKind(uint32_t index) const
{
    const auto& type = GetTypeInfo();
    std::shared_ptr<CClassField> field = type ? type->GetField(index) : nullptr;
    return field ? field->GetEditorKind() : 0;
}

// The group path goes first in FindFieldInGroup, the reverse of the order taken here; both are
// strings, so the compiler would not notice a swap.
std::shared_ptr<IProperty> CRttiClass::FindProperty(const std::string& name, const std::string& groupPath)
{
    const auto& type = GetTypeInfo();
    return type ? GetPropertyForField(type->FindFieldInGroup(groupPath, name)) : std::shared_ptr<IProperty>();
}

std::shared_ptr<IProperty> CRttiClass::GetPropertyByName(const std::string& fullName)
{
    const auto& type = GetTypeInfo();
    return type ? GetPropertyForField(type->FindField(fullName)) : std::shared_ptr<IProperty>();
}

std::shared_ptr<IProperty> CRttiClass::GetPropertyForField(const std::shared_ptr<CClassField>& field)
{
    if (!field)
    {
        return {};
    }
    return CreateFieldProperty(GetSelf(), field);
}

const std::string& CRttiClass::GetName() const
{
    return EmptyText();
}

std::string_view CRttiClass::GetClassName() const
{
    const auto& type = GetTypeInfo();
    return type ? type->GetName() : std::string_view();
}

uint32_t CRttiClass::GetFunctionCount() const
{
    const auto& type = GetTypeInfo();
    return type ? type->GetFunctionCount() : 0;
}

std::shared_ptr<CFunctionDef> CRttiClass::GetFunction(uint32_t index) const
{
    const auto& type = GetTypeInfo();
    return type ? type->GetFunction(index) : std::shared_ptr<CFunctionDef>();
}

// The null test must come before the conversion, as building a std::string from a null pointer is
// undefined.
std::shared_ptr<CFunctionDef> CRttiClass::FindFunction(const char* name,
                                                       const std::shared_ptr<CFunctionType>& type) const
{
    return name != nullptr ? FindFunction(std::string(name), type) : std::shared_ptr<CFunctionDef>();
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunction(const std::string& name,
                                                       const std::shared_ptr<CFunctionType>& type) const
{
    const auto& classType = GetTypeInfo();
    return classType ? classType->FindFunction(name, type) : std::shared_ptr<CFunctionDef>();
}

uint32_t CRttiClass::GetTriggerDefCount() const
{
    const auto& type = GetTypeInfo();
    return type ? type->GetTriggerCount() : 0;
}

std::shared_ptr<CTriggerDef> CRttiClass::GetTriggerDef(uint32_t index) const
{
    const auto& type = GetTypeInfo();
    return type ? type->GetTrigger(index) : std::shared_ptr<CTriggerDef>();
}

bool CRttiClass::HasFieldGroup(const std::string& groupPath) const
{
    const auto& type = GetTypeInfo();
    return type && type->HasFieldGroup(groupPath);
}

[[gnu::hot]] bool CRttiClass::IsKindOf(const CTypeInfo* type) const
{
    const auto& own = GetTypeInfo();
    return own && own->IsKindOf(type);
}

// Compares record addresses, so an object of a derived class gives false here where IsKindOf
// accepts its base. A null type gives false too.
bool CRttiClass::IsExactly(const CTypeInfo* type) const
{
    const auto& own = GetTypeInfo();
    return own && own.get() == type;
}

// Drops the name, as this class stores none and its GetName returns empty text.
void CRttiClass::SetName(const std::string& /*name*/)
{
}

void CRttiClass::OnPropertyChange(const CClassField* /*field*/)
{
}

// A plain CRttiClass logs its name as ''. Flags are padded to eight hex digits, so a value of 256
// prints as 0x00000100.
void CRttiClass::log(const char* /*prefix*/)
{
    TV_LOG_INFO(0, "Log for object '%s':", GetName().c_str());
    TV_LOG_INFO(0, "   Class: %s", GetClassName().data());
    TV_LOG_INFO(0, "   Guid: %s", GuidToString(m_Guid).c_str());
    TV_LOG_INFO(0, "   Flags: 0x%08X", m_Flags);
    TV_LOG_INFO(0, "   Bool Fields: 0x%08X", m_BoolFields);
}
} // namespace Tovra
