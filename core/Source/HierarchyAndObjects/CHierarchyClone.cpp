// Copies of objects with their subtrees: the source is saved into a temporary document (XML, or the
// plain-stream form) and loaded back under the new parent, so every identifier of the copy is taken and
// replaced, and references inside the copy follow it.

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "core/Source/RTTI/XmlFieldMemo.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
std::shared_ptr<CHierarchyObject> CHierarchy::CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent,
                                                          SHierarchyLoadParams* params)
{
    return CloneThrough(source, parent, params, false);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                              const std::shared_ptr<CHierarchyObject>& parent, SHierarchyLoadParams* params)
{
    return CloneThrough(source, parent, params, true);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneThrough(const std::shared_ptr<CHierarchyObject>& source,
                                                           const std::shared_ptr<CHierarchyObject>& parent,
                                                           SHierarchyLoadParams* params, bool binary)
{
    if (!binary)
        return CloneFromSaved(SaveForCloning(source, parent), parent, params);
    return CloneFromSavedBinary(SaveForBinaryCloning(source, parent), parent, params);
}

namespace
{
// A source saved under the parent its copy goes to would have the copy meet its name while the copy loads:
// it is saved under a passing name and given its own back.
template <class Save>
auto SaveUnderPassingName(const std::shared_ptr<CHierarchyObject>& source,
                          const std::shared_ptr<CHierarchyObject>& parent, Save save)
{
    const std::string oldName = source->GetName();
    bool renamed = false;
    if (source->GetParentPtr() == parent.get())
        renamed = source->Rename(oldName + HierarchyFileNames::kClonedSuffix) && source->GetName() != oldName;
    auto saved = save();
    if (renamed)
        source->Rename(oldName);
    return saved;
}
} // namespace

std::shared_ptr<IStream> CHierarchy::SaveForBinaryCloning(const std::shared_ptr<CHierarchyObject>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent || !parent->GetHierarchy() || !source->GetHierarchy())
        return {};
    return SaveUnderPassingName(source, parent, [&] {
        std::shared_ptr<IStream> memory = MemoryStream::Create("clone");
        if (std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory, false))
            SaveStream(writer, source);
        return memory;
    });
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneFromSavedBinary(const std::shared_ptr<IStream>& saved,
                                                                   const std::shared_ptr<CHierarchyObject>& parent,
                                                                   SHierarchyLoadParams* params)
{
    if (!saved)
        return {};
    return LoadClone(parent, params, [&](CHierarchy& target, SHierarchyLoadParams& prepared) {
        // Each load reads the saved form from its start and leaves it open for the next copy.
        if (saved->Seek(0, SEEK_ORIGIN_BEGIN))
            target.LoadStreamObjects(StreamReader::Create(saved, false), parent, &prepared);
    });
}

std::shared_ptr<SSavedStreamForm> CHierarchy::SaveForStreamCopies(const std::shared_ptr<CHierarchyObject>& source,
                                                                  const std::shared_ptr<CHierarchyObject>& parent)
{
    std::shared_ptr<IStream> saved = SaveForBinaryCloning(source, parent);
    if (!saved)
        return {};
    auto form = std::make_shared<SSavedStreamForm>();
    form->m_Stream = std::move(saved);
    return form;
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneFromStreamCopies(SSavedStreamForm& saved,
                                                                    const std::shared_ptr<CHierarchyObject>& parent,
                                                                    SHierarchyLoadParams* params)
{
    if (++saved.m_Copies > 1 && !saved.m_Read)
    {
        saved.m_Read = true;
        saved.m_Whole = HierarchyFileSupport::ReadStreamForm(saved);
        if (!saved.m_Whole)
        {
            saved.m_Guids = {};
            saved.m_Records = {};
        }
    }
    if (!saved.m_Whole)
        return CloneFromSavedBinary(saved.m_Stream, parent, params);
    return LoadClone(parent, params, [&](CHierarchy& target, SHierarchyLoadParams& prepared)
                     { target.LoadStreamForm(saved, parent, &prepared); });
}

namespace
{
thread_local uint64_t t_DocumentCopySaves = 0;
} // namespace

uint64_t CHierarchy::GetDocumentCopySaveCount()
{
    return t_DocumentCopySaves;
}

std::shared_ptr<IXMLNode> CHierarchy::SaveForCloning(const std::shared_ptr<CHierarchyObject>& source,
                                                     const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent || !parent->GetHierarchy())
        return {};
    std::shared_ptr<CHierarchy> sourceHierarchy = source->GetHierarchy();
    if (!sourceHierarchy)
        return {};
    ++t_DocumentCopySaves;
    return SaveUnderPassingName(source, parent, [&] {
        std::shared_ptr<IXMLNode> node = HierarchyFileSupport::CreateNode();
        sourceHierarchy->SaveToNode(node, source, true);
        return node;
    });
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneFromSaved(const std::shared_ptr<IXMLNode>& saved,
                                                             const std::shared_ptr<CHierarchyObject>& parent,
                                                             SHierarchyLoadParams* params)
{
    if (!saved)
        return {};
    return LoadClone(parent, params, [&](CHierarchy& target, SHierarchyLoadParams& prepared) {
        // The load reads the saved form and changes nothing in it: a replacer made per load gives every copy
        // identifiers of its own.
        target.LoadFromNode(saved, parent, &prepared);
    });
}

template <class LoadInto>
std::shared_ptr<CHierarchyObject> CHierarchy::LoadClone(const std::shared_ptr<CHierarchyObject>& parent,
                                                        SHierarchyLoadParams* params, LoadInto load)
{
    if (!parent)
        return {};
    // The copy is created by the hierarchy that owns the new parent: its registry must hold the objects.
    std::shared_ptr<CHierarchy> target = parent->GetHierarchy();
    if (!target)
        return {};
    const uint32_t childCountBefore = parent->GetChildCount();
    SHierarchyLoadParams prepared;
    prepared.m_KeepReplacer = params != nullptr && params->m_KeepReplacer;
    load(*target, prepared);
    return FinishClone(parent, childCountBefore, prepared, params);
}

std::shared_ptr<CHierarchyObject> CHierarchy::FinishClone(const std::shared_ptr<CHierarchyObject>& parent,
                                                          uint32_t childCountBefore,
                                                          const SHierarchyLoadParams& prepared,
                                                          SHierarchyLoadParams* params)
{
    if (params != nullptr)
        params->m_Replacer = prepared.m_Replacer;
    if (parent->GetChildCount() != childCountBefore + 1)
        return {};
    std::shared_ptr<CHierarchyObject> copy = parent->GetChild(parent->GetChildCount() - 1);
    if (copy && m_InLocation)
    {
        std::vector<std::shared_ptr<CHierarchyObject>> subtree;
        copy->CollectSubtree(subtree);
        for (const auto& object : subtree)
            object->EnterLocation();
    }
    return copy;
}

// ---- The XML form's copy without its document ------------------------------------------------------

namespace
{
// The flags by which the document's save passes a field over and its load leaves one unread.
constexpr uint32_t kNoDocumentSave = kFieldNoXmlSave | kFieldNoXmlSaveNoBinary;
constexpr uint32_t kNoDocumentLoad = kFieldNoXmlLoad | kFieldNoXmlLoadNoBinary;

// What the document's save writes of a class and its load reads back: the field each property is written
// from, and the field the load finds by the name it is written under (none when that one is not loaded).
struct SPropertyPlan
{
    const CClassField* m_Saved;
    CClassField* m_Loaded;
};

struct SClassPlan
{
    const CClassTypeInfo* m_Type = nullptr;
    std::vector<SPropertyPlan> m_Properties;
    // The class is found again by its name, and every property it writes by the name written: the load
    // takes no other way (an old name's stand-in, a report of a nameless property). Neither it nor a base
    // of it has a document form of its own.
    bool m_Direct = false;
};

// A class's plan is made once while the type registry stays as it was: whatever it resolved by name still
// holds then (a field's flags set anew change the registry too).
thread_local std::vector<std::unique_ptr<SClassPlan>> t_ClassPlans;
thread_local uint64_t t_ClassPlansGeneration = 0;

const SClassPlan& ClassPlan(const CClassTypeInfo& type)
{
    const uint64_t generation = GetTypeRegistryGeneration();
    if (generation != t_ClassPlansGeneration)
    {
        t_ClassPlans.clear();
        t_ClassPlansGeneration = generation;
    }
    for (const std::unique_ptr<SClassPlan>& plan : t_ClassPlans)
    {
        if (plan->m_Type == &type)
            return *plan;
    }
    auto plan = std::make_unique<SClassPlan>();
    plan->m_Type = &type;
    // A class that saves or reads itself in a way of its own is left to the document.
    plan->m_Direct = FindTypeInfo(type.GetName()).get() == &type && !type.HasOwnDocumentForm();
    for (const std::shared_ptr<CClassField>& field : type.GetFields())
    {
        if (!plan->m_Direct)
            break;
        if (!field || (field->GetFlags() & kNoDocumentSave) != 0)
            continue;
        // As the load reads the name back: up to its end, the group before the last dot.
        const std::string written(field->GetFullName());
        const char* fullName = written.c_str();
        const char* dot = std::strrchr(fullName, '.');
        const char* name = dot != nullptr ? dot + 1 : fullName;
        std::shared_ptr<CClassField> found =
            *name != '\0' ? type.FindField(dot == fullName ? name : fullName) : nullptr;
        if (!found)
        {
            plan->m_Direct = false;
            break;
        }
        plan->m_Properties.push_back(
            {field.get(), (found->GetFlags() & kNoDocumentLoad) == 0 ? found.get() : nullptr});
    }
    t_ClassPlans.push_back(std::move(plan));
    return *t_ClassPlans.back();
}
} // namespace

// The objects in the order the document lists them, each with what its element would hold. The names and
// the property texts lie one after the other in one text, each ended by a zero byte as an attribute's text
// ends at its first: a string of each took a block for every text too long to be held in place, and a copy
// of an appearance writes a few dozen.
struct CHierarchy::SDirectSaved
{
    struct SObject
    {
        // The class the save had in hand: while the type registry stays as it was, the one its name finds.
        std::shared_ptr<CClassTypeInfo> m_Type;
        NILO_GUID m_Guid;
        size_t m_Name = 0;
        bool m_Hidden = false;
        // A schema element is written when the object saved any property; its load marks the object.
        bool m_HasSchema = false;
        uint32_t m_Children = 0;
        size_t m_FirstValue = 0;
        size_t m_Values = 0;
        // The index past the object's subtree.
        size_t m_End = 0;
    };
    struct SValue
    {
        CClassField* m_Field;
        // The text the load hands the field, where it begins in m_Text.
        size_t m_Text;
    };
    size_t AddText(std::string_view text)
    {
        const size_t at = m_Text.size();
        m_Text.append(text.substr(0, text.find('\0')));
        m_Text.push_back('\0');
        return at;
    }
    const char* Text(size_t at) const { return m_Text.c_str() + at; }

    std::vector<SObject> m_Objects;
    std::vector<SValue> m_Values;
    std::string m_Text;
    uint64_t m_TypeGeneration = 0;
    size_t m_ObjectsAhead = 0;
    size_t m_ValuesAhead = 0;
};

bool CHierarchy::CanCopyWithoutDocument(CHierarchyObject& object, uint32_t depth, SDirectSaved& saved)
{
    if (depth >= kMaxHierarchyDepth)
        return false;
    const std::shared_ptr<CClassTypeInfo>& type = object.GetTypeInfo();
    if (!type)
        return false;
    const SClassPlan& plan = ClassPlan(*type);
    if (!plan.m_Direct)
        return false;
    // The save's lists take their room once: the objects, the most values they can write, and a guess at
    // the texts.
    ++saved.m_ObjectsAhead;
    saved.m_ValuesAhead += plan.m_Properties.size();
    // The triggers' own XML form is left to the document.
    for (std::shared_ptr<CTrigger> trigger = object.GetTriggerAt(0); trigger; trigger = trigger->GetNext())
    {
        if (trigger->GetCount() > 0)
            return false;
    }
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> child = object.GetChild(i);
        if (child && !CanCopyWithoutDocument(*child, depth + 1, saved))
            return false;
    }
    return true;
}

void CHierarchy::SaveWithoutDocument(CHierarchyObject& object, SDirectSaved& saved, std::string& text)
{
    const size_t index = saved.m_Objects.size();
    {
        SDirectSaved::SObject record;
        record.m_Type = object.GetTypeInfo();
        record.m_Name = saved.AddText(object.GetName());
        record.m_Guid = object.GetGuid();
        record.m_Hidden = object.IsEditorHidden();
        record.m_FirstValue = saved.m_Values.size();
        saved.m_Objects.push_back(std::move(record));
    }
    // As the document's save does before it reads the fields.
    object.PrepareRecord();
    size_t values = 0;
    for (const SPropertyPlan& property : ClassPlan(*object.GetTypeInfo()).m_Properties)
    {
        const CClassField& field = *property.m_Saved;
        if ((field.GetFlags() & kFieldAlwaysSaved) == 0 && field.IsDefault(&object))
            continue;
        text.clear();
        if (!field.ToString(&object, text))
            continue;
        // The document escapes the text and its load reads the entities back: the same text up to its first
        // zero byte, where the attribute ends.
        saved.m_Values.push_back({property.m_Loaded, saved.AddText(text)});
        ++values;
    }
    uint32_t children = 0;
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        if (std::shared_ptr<CHierarchyObject> child = object.GetChild(i))
        {
            SaveWithoutDocument(*child, saved, text);
            ++children;
        }
    }
    SDirectSaved::SObject& record = saved.m_Objects[index];
    record.m_Values = values;
    record.m_HasSchema = values > 0;
    record.m_Children = children;
    record.m_End = saved.m_Objects.size();
}

void CHierarchy::LoadWithoutDocument(const SDirectSaved& saved,
                                     const std::shared_ptr<CHierarchyObject>& parent,
                                     SHierarchyLoadParams* params)
{
    // The steps of LoadFromNode, in its order.
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    CObjectArena arena;
    CLoadAhead ahead(*this);
    auto replacer = std::make_shared<CGuidReplacer>();
    std::vector<NILO_GUID> guids;
    guids.reserve(saved.m_Objects.size());
    for (const SDirectSaved::SObject& object : saved.m_Objects)
        guids.push_back(object.m_Guid);
    ReserveOwned(guids.size());
    ReserveListedGuids(*replacer, guids);
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    if (!saved.m_Objects.empty())
    {
        const std::lock_guard<CRecursiveLock> lists(GetHierarchyChildListLock());
        const CXmlFieldMemoScope fields;
        std::shared_ptr<CHierarchyObject> top;
        DoLoadWithoutDocument(saved, 0, parent, *replacer, &top);
        if (top)
            objects.push_back(top);
    }
    FinishLoad(objects, replacer, params);
}

size_t CHierarchy::DoLoadWithoutDocument(const SDirectSaved& saved, size_t index,
                                         const std::shared_ptr<CHierarchyObject>& parent,
                                         const CGuidReplacer& replacer,
                                         std::shared_ptr<CHierarchyObject>* loaded)
{
    // DoLoadNode's steps over an element of the document.
    const SDirectSaved::SObject& record = saved.m_Objects[index];
    NILO_GUID guid = record.m_Guid;
    guid.Instance = m_InstanceTag;
    guid = ResolveLoadedGuid(guid, replacer);
    // The object copies its name: one text of the load holds each in turn.
    std::string own;
    std::string* name = m_pLoadAhead != nullptr ? &m_pLoadAhead->RecordName() : &own;
    name->assign(saved.Text(record.m_Name));
    std::shared_ptr<CHierarchyObject> object;
    if (saved.m_TypeGeneration == GetTypeRegistryGeneration())
    {
        object = DoCreateObject(guid, *name, record.m_Type, parent, true);
    }
    else
    {
        // The registry changed since the save: the class is found again by its name, as the document's load
        // would. The load remembers the name by its text, which the saved form's class keeps for it.
        const char* className = record.m_Type->GetName().data();
        std::shared_ptr<CClassTypeInfo> type =
            m_pLoadAhead != nullptr ? m_pLoadAhead->FindClass(className) : FindTypeInfo(className);
        object = type ? DoCreateObject(guid, *name, type, parent, true)
                      : DoCreateObject(guid, *name, std::string(className), parent, true);
    }
    if (!object)
    {
        TV_LOG_ERROR(1, "Failed to load object: %s", saved.Text(record.m_Name));
        return record.m_End;
    }
    object->SetEditorHidden(record.m_Hidden);
    if (record.m_HasSchema)
    {
        for (size_t i = record.m_FirstValue; i < record.m_FirstValue + record.m_Values; ++i)
        {
            const SDirectSaved::SValue& value = saved.m_Values[i];
            if (value.m_Field != nullptr)
                value.m_Field->LoadFromString(object.get(), saved.Text(value.m_Text),
                                              object->GetPropertyInstanceTag(), &replacer);
        }
        object->SetFlags(kObjectLoadedFromXml, true);
    }
    object->m_Children.reserve(object->m_Children.size() + record.m_Children);
    size_t next = index + 1;
    for (uint32_t i = 0; i < record.m_Children; ++i)
        next = DoLoadWithoutDocument(saved, next, object, replacer, nullptr);
    if (loaded != nullptr)
        *loaded = object;
    return record.m_End;
}

bool CHierarchy::SaveWithoutDocument(const std::shared_ptr<CHierarchyObject>& source,
                                     const std::shared_ptr<CHierarchyObject>& parent, SDirectSaved& saved)
{
    std::shared_ptr<CHierarchy> sourceHierarchy = source ? source->GetHierarchy() : nullptr;
    // The document's load takes a saved root's children for the objects: that copy is left to it, as are
    // the copies it refuses.
    if (!source || !parent || !parent->GetHierarchy() || !sourceHierarchy ||
        source->GetClassName() == std::string_view(HierarchyFileNames::kRootClass) ||
        !CanCopyWithoutDocument(*source, 0, saved))
        return false;
    saved.m_Objects.reserve(saved.m_ObjectsAhead);
    saved.m_Values.reserve(saved.m_ValuesAhead);
    saved.m_Text.reserve(32 * saved.m_ObjectsAhead + 16 * saved.m_ValuesAhead);
    SaveUnderPassingName(source, parent,
                         [&]
                         {
                             // As SaveToNode: the saved hierarchy counts as unmodified.
                             sourceHierarchy->SetModified(false);
                             saved.m_TypeGeneration = GetTypeRegistryGeneration();
                             std::string text;
                             SaveWithoutDocument(*source, saved, text);
                             return true;
                         });
    return true;
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CloneObjectWithoutDocument(const std::shared_ptr<CHierarchyObject>& source,
                                       const std::shared_ptr<CHierarchyObject>& parent,
                                       SHierarchyLoadParams* params)
{
    SDirectSaved saved;
    if (!SaveWithoutDocument(source, parent, saved))
        return CloneObject(source, parent, params);
    return LoadClone(parent, params,
                     [&](CHierarchy& target, SHierarchyLoadParams& prepared)
                     { target.LoadWithoutDocument(saved, parent, &prepared); });
}

CHierarchy::SSavedDirectForm CHierarchy::SaveForDirectCopies(const std::shared_ptr<CHierarchyObject>& source,
                                                             const std::shared_ptr<CHierarchyObject>& parent)
{
    SSavedDirectForm form;
    auto saved = std::make_shared<SDirectSaved>();
    if (SaveWithoutDocument(source, parent, *saved))
        form.m_Direct = std::move(saved);
    else
        form.m_Document = SaveForCloning(source, parent);
    return form;
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CloneFromDirectCopies(const SSavedDirectForm& saved,
                                  const std::shared_ptr<CHierarchyObject>& parent,
                                  SHierarchyLoadParams* params)
{
    if (!saved.m_Direct)
        return CloneFromSaved(saved.m_Document, parent, params);
    // Each load reads the form and changes nothing in it; a replacer of its own gives every copy identifiers
    // of its own.
    return LoadClone(parent, params,
                     [&](CHierarchy& target, SHierarchyLoadParams& prepared)
                     { target.LoadWithoutDocument(*saved.m_Direct, parent, &prepared); });
}

std::shared_ptr<CHierarchyObject>
CHierarchy::CreateFromTemplate(const std::string& newName, const std::string& templateName,
                               const std::shared_ptr<CHierarchyObject>& parent, int32_t contentKind)
{
    if (!parent)
    {
        TV_LOG_ERROR(1, "No parent in CreateFromTemplate!");
        return {};
    }
    std::shared_ptr<IHierarchyProject> project = GetProject();
    if (!project)
    {
        TV_LOG_ERROR(1, "No Project in CreateFromTemplate!");
        return {};
    }
    std::shared_ptr<CHierarchyObject> templateObject = project->FindTemplate(templateName, contentKind);
    if (!templateObject)
    {
        TV_LOG_ERROR(1, "Unable to find template %s!", templateName.c_str());
        return {};
    }
    std::shared_ptr<CHierarchyObject> copy = CloneObject(templateObject, parent);
    if (!copy)
    {
        TV_LOG_ERROR(1, "Failed to clone template %s!", templateName.c_str());
        return {};
    }
    copy->Rename(newName);
    return copy;
}
} // namespace Tovra
