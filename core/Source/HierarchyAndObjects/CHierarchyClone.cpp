// Copies of objects with their subtrees: the source is saved into a temporary document (XML, or the
// plain-stream form) and loaded back under the new parent, so every identifier of the copy is taken and
// replaced, and references inside the copy follow it.

#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/RTTI/CGuidReplacer.h"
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

std::shared_ptr<IXMLNode> CHierarchy::SaveForCloning(const std::shared_ptr<CHierarchyObject>& source,
                                                     const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent || !parent->GetHierarchy())
        return {};
    std::shared_ptr<CHierarchy> sourceHierarchy = source->GetHierarchy();
    if (!sourceHierarchy)
        return {};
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
