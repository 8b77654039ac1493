/*
 * Lets several selected objects be edited as if they were one. AddObject and RemoveObject do the
 * main work: each changes the object list, settles the shared class again, then trims or extends
 * the property entries to fit it. The list holds weak pointers, so being selected does not keep an
 * object alive, and code that walks the list must lock each entry. m_CommonClass is a cache that
 * GetCommonClass fills on demand; whoever changes the objects must reset it when the old answer
 * may no longer hold.
 */
#include "core/Source/SchemaAndProperty/CSchemaSelection.h"

#include <algorithm>

#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
std::shared_ptr<CSchemaSelection> CSchemaSelection::Create()
{
    auto selection = std::make_shared<CSchemaSelection>();
    selection->m_Self = selection;
    return selection;
}

const NILO_GUID& CSchemaSelection::GetGuid() const
{
    static const NILO_GUID kNone{};
    return kNone;
}

std::shared_ptr<IProperty> CSchemaSelection::GetProperty(uint32_t index)
{
    return GetPropertySelection(index);
}

std::shared_ptr<CPropertySelection> CSchemaSelection::GetPropertySelection(uint32_t index) const
{
    return index < m_Properties.size() ? m_Properties[index] : nullptr;
}

int32_t CSchemaSelection::GetPropertyKind(uint32_t index) const
{
    return index < m_Properties.size() ? m_Properties[index]->GetEditorKind() : 0;
}

std::shared_ptr<IProperty> CSchemaSelection::FindProperty(const std::string& name,
                                                          const std::string& groupPath)
{
    for (const std::shared_ptr<CPropertySelection>& entry : m_Properties)
    {
        if (entry->GetName() == name && entry->GetGroupPath() == groupPath)
            return entry;
    }
    return nullptr;
}

std::string CSchemaSelection::GetClassName() const
{
    return m_CommonClass ? std::string(m_CommonClass->GetName()) : std::string();
}

uint32_t CSchemaSelection::GetFunctionCount() const
{
    return m_CommonClass ? m_CommonClass->GetFunctionCount() : 0;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::GetFunction(uint32_t index) const
{
    return m_CommonClass ? m_CommonClass->GetFunction(index) : nullptr;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::FindFunction(const std::string& name) const
{
    for (uint32_t i = 0; i < GetFunctionCount(); ++i)
    {
        std::shared_ptr<CFunctionDef> function = GetFunction(i);
        if (function && function->GetName() == name)
            return function;
    }
    return nullptr;
}

uint32_t CSchemaSelection::GetTriggerCount() const
{
    return m_CommonClass ? m_CommonClass->GetTriggerCount() : 0;
}

std::shared_ptr<CTriggerDef> CSchemaSelection::GetTrigger(uint32_t index) const
{
    return m_CommonClass ? m_CommonClass->GetTrigger(index) : nullptr;
}

// The comparison is exact: a longer group path that merely begins with groupPath does not count.
bool CSchemaSelection::HasFieldGroup(const std::string& groupPath)
{
    std::shared_ptr<CClassTypeInfo> common = GetCommonClass();
    if (!common)
        return false;
    return std::any_of(common->GetFields().begin(), common->GetFields().end(),
                       [&](const std::shared_ptr<CClassField>& field)
                       { return field && field->GetGroupPath() == groupPath; });
}

std::shared_ptr<CRttiClass> CSchemaSelection::FirstLiveObject() const
{
    for (const std::weak_ptr<CRttiClass>& entry : m_Objects)
    {
        if (std::shared_ptr<CRttiClass> object = entry.lock())
            return object;
    }
    return nullptr;
}

// One object runs the call: a function's effect (a sound, a flight, a new child) is not meant many times.
bool CSchemaSelection::CallFunction(const std::string& name, const char* const* texts, uint32_t count,
                                    std::string* result)
{
    if (PruneExpiredObjects())
        return false;
    std::shared_ptr<CRttiClass> first = FirstLiveObject();
    // The lookup goes through the object itself and not the common class, so a function that the
    // selection's own FindFunction does not list can still run. Holding the object in a shared
    // pointer keeps it alive until the call returns.
    std::shared_ptr<CFunctionDef> function = first ? first->FindFunction(name, nullptr) : nullptr;
    return function && function->CallWithTextArgs(texts, count, first.get(), result);
}

// Indexes count destroyed entries until they are erased. CallFunction erases them, so an index
// taken before such a call may name another object afterwards.
std::shared_ptr<CRttiClass> CSchemaSelection::GetObject(uint32_t index) const
{
    return index < m_Objects.size() ? m_Objects[index].lock() : nullptr;
}

bool CSchemaSelection::PruneExpiredObjects()
{
    std::erase_if(m_Objects, [](const std::weak_ptr<CRttiClass>& entry) { return entry.expired(); });
    return m_Objects.empty();
}

// A shared class cannot lie deeper than the shallowest class present, so the search starts there
// and climbs one base at a time. With X and Y both derived from Base, it starts at X, finds that
// the Y object does not fit, and ends at Base. Running out of bases gives an empty result, which
// is not cached: the next call searches again.
std::shared_ptr<CClassTypeInfo> CSchemaSelection::GetCommonClass()
{
    if (m_CommonClass)
        return m_CommonClass;
    std::vector<std::shared_ptr<CRttiClass>> live;
    for (const std::weak_ptr<CRttiClass>& entry : m_Objects)
    {
        if (std::shared_ptr<CRttiClass> object = entry.lock())
            live.push_back(std::move(object));
    }
    if (live.empty())
        return nullptr;
    std::shared_ptr<CClassTypeInfo> candidate;
    for (const std::shared_ptr<CRttiClass>& object : live)
    {
        const std::shared_ptr<CClassTypeInfo>& type = object->GetTypeInfo();
        if (type && (!candidate || type->GetDepth() < candidate->GetDepth()))
            candidate = type;
    }
    while (candidate)
    {
        const bool shared = std::all_of(live.begin(), live.end(),
                                        [&](const std::shared_ptr<CRttiClass>& object)
                                        { return object->IsKindOf(candidate); });
        if (shared)
            break;
        candidate = candidate->GetBaseClass();
    }
    m_CommonClass = candidate;
    return m_CommonClass;
}

// Keeps an entry only if its owner class is the common class or one of its bases. When the shared
// class moves from X up to Base, entries owned by X go and those owned by Base stay.
void CSchemaSelection::DropForeignProperties()
{
    if (!m_CommonClass)
    {
        m_Properties.clear();
        return;
    }
    std::erase_if(m_Properties,
                  [this](const std::shared_ptr<CPropertySelection>& entry)
                  {
                      std::shared_ptr<CClassTypeInfo> owner = entry->GetOwnerClass();
                      return !owner || !m_CommonClass->IsKindOf(owner.get());
                  });
}

void CSchemaSelection::AddObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
        return;
    // Adding an object twice would join its properties to the entries twice. A destroyed entry
    // locks to empty and so never equals the object, which is non-null here.
    const bool selected =
        std::any_of(m_Objects.begin(), m_Objects.end(),
                    [&](const std::weak_ptr<CRttiClass>& entry) { return entry.lock() == object; });
    if (selected)
        return;
    m_Objects.push_back(object);
    // One more object can only keep the shared class or move it towards the root, so the cached
    // class stays valid if the new object is of it.
    if (m_CommonClass && !object->IsKindOf(m_CommonClass))
        m_CommonClass.reset();
    if (!GetCommonClass())
    {
        m_Properties.clear();
        return;
    }
    // The first object defines the entries, one per property in its own order. Later additions
    // remove entries or join them as members, but create none.
    if (m_Objects.size() == 1)
    {
        for (uint32_t i = 0; i < object->GetPropertyCount(); ++i)
        {
            auto entry = std::make_shared<CPropertySelection>(object->GetProperty(i));
            entry->UpdateField();
            m_Properties.push_back(std::move(entry));
        }
        return;
    }
    DropForeignProperties();
    for (const std::shared_ptr<CPropertySelection>& entry : m_Properties)
    {
        if (std::shared_ptr<IProperty> member = object->FindProperty(entry->GetName(), entry->GetGroupPath()))
            entry->AddMember(std::move(member));
    }
}

void CSchemaSelection::RemoveObject(const CRttiClass* object)
{
    const std::shared_ptr<CClassTypeInfo> old = GetCommonClass();
    for (auto entry = m_Objects.begin(); entry != m_Objects.end();)
    {
        std::shared_ptr<CRttiClass> live = entry->lock();
        if (!live)
        {
            entry = m_Objects.erase(entry);
            continue;
        }
        if (live.get() == object)
        {
            // Stopping here is enough, since AddObject lets an object in only once, and the
            // iterator is no longer valid after the erase.
            m_Objects.erase(entry);
            break;
        }
        ++entry;
    }
    // An entry that kept the removed object's property would go on writing to it.
    for (const std::shared_ptr<CPropertySelection>& entry : m_Properties)
        entry->RemoveMembersOf(object);
    std::erase_if(m_Properties, [](const std::shared_ptr<CPropertySelection>& entry)
                  { return entry->GetMemberCount() == 0; });
    // Removing an object can make the shared class more derived, which the cache would hide: with
    // two X objects and one Y under Base, removing the Y moves the class from Base down to X.
    m_CommonClass.reset();
    const std::shared_ptr<CClassTypeInfo> now = GetCommonClass();
    if (now == old)
        return;
    if (!now)
    {
        m_Properties.clear();
        return;
    }
    if (!old || now->GetFields().size() < old->GetFields().size())
    {
        DropForeignProperties();
        return;
    }
    // Existing entries stay, and only fields the old class lacked get new ones. Going from Base to
    // X skips the fields owned by Base or its bases and builds entries for those of X.
    for (const std::shared_ptr<CClassField>& field : now->GetFields())
    {
        std::shared_ptr<CClassTypeInfo> owner = field ? field->GetClassTypeInfo() : nullptr;
        if (!owner || old->IsKindOf(owner.get()))
            continue;
        std::shared_ptr<CPropertySelection> entry;
        for (const std::weak_ptr<CRttiClass>& selected : m_Objects)
        {
            std::shared_ptr<CRttiClass> live = selected.lock();
            std::shared_ptr<IProperty> member = live ? live->GetPropertyForField(field) : nullptr;
            if (!member)
                continue;
            if (entry)
                entry->AddMember(std::move(member));
            else
                entry = std::make_shared<CPropertySelection>(std::move(member));
        }
        if (!entry)
            continue;
        entry->UpdateField();
        // New entries go to the end, so the indexes of the surviving ones do not shift.
        m_Properties.push_back(std::move(entry));
    }
}

// Once the list is empty, the next AddObject builds the entries afresh from its single object.
void CSchemaSelection::Clear()
{
    m_Objects.clear();
    m_Properties.clear();
    m_CommonClass.reset();
}

void CSchemaSelection::Sync()
{
    std::lock_guard<std::recursive_mutex> passed(m_Lock);
}
} // namespace Tovra
