#pragma once
// What the three hierarchy-file fuzz targets share: a sample scene tree of engine classes to write seeds
// from, a hierarchy that is finalised when it goes, and the check every loaded tree must pass.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyFiles.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ConditionFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace Tovra::Fuzz
{
struct SHierarchy
{
    explicit SHierarchy(const std::string& name) : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Hierarchy->SetName(name);
    }
    // The pictures its objects took go with it.
    ~SHierarchy()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
        m_Hierarchy.reset();
        ForgetUnusedRendererResources();
    }
    SHierarchy(const SHierarchy&) = delete;
    SHierarchy& operator=(const SHierarchy&) = delete;
    CHierarchy* operator->() const { return m_Hierarchy.get(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
};

// Writes the binary form of a map that lies in the fuzz root's content folder (name as the file system knows
// it) beside it, as a packed game has it: a load of the map then reads that instead of the XML, several times
// faster, which matters to a target that loads its maps for every input.
inline void WriteBinaryMapBeside(const std::string& name)
{
    const std::filesystem::path content = std::filesystem::absolute("fuzz-content");
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    std::error_code error;
    std::filesystem::remove(content / CHierarchy::GetBinaryFileName(name), error);
    if (files)
        files->Refresh(nullptr);
    SHierarchy map("binary");
    map->Load(name, true, nullptr);
    std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
    map->SaveToStream(StreamWriter::Create(memory, false));
    std::ofstream(content / CHierarchy::GetBinaryFileName(name), std::ios::binary) << BytesOf(*memory);
    if (files)
        files->Refresh(nullptr);
}

// The input read as hierarchy XML into the target; the root it made, empty when it made none.
inline std::shared_ptr<CHierarchyRoot> LoadXmlInput(SHierarchy& target, const uint8_t* data, size_t size)
{
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(ReaderOn(data, size), 0);
    target->LoadHierarchyFromNode(node, true, nullptr);
    return target->GetRoot();
}

// Hierarchy XML as content writes it, for the seeds. Objects are numbered in the order they are written,
// under the seed's own identifier prefix ("4321:41" gives "4321:41:0:0:0:0:0:0:0:0:<n>"), so that seeds of
// different targets never share identifiers and a property can name the n-th object before it is written.
class CXmlSeedWriter
{
public:
    explicit CXmlSeedWriter(std::string idPrefix) : m_IdPrefix(std::move(idPrefix)) {}

    static std::string Property(const std::string& name, const std::string& value)
    {
        return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
    }
    std::string Object(const std::string& name, const std::string& className, const std::string& properties,
                       const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + Id(++m_Written) +
               "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
    }
    // The identifier of the n-th object written, counting from 1.
    std::string Id(int number) const { return m_IdPrefix + ":0:0:0:0:0:0:0:0:" + std::to_string(number); }
    // An identifier no object of the seed has.
    std::string Nowhere() const { return m_IdPrefix + ":9:9:9:9:9:9:9:9:9"; }
    // The document: a hierarchy root, written last, around the objects.
    std::string Document(const std::string& objects)
    {
        return "<HIERARCHY>" + Object("Root", "CHierarchyRoot", "", objects) + "</HIERARCHY>";
    }

private:
    std::string m_IdPrefix;
    int m_Written = 0;
};

// root > A (2-D, moved, coloured) > (B, C > D), E: nested objects, reflected fields that differ from their
// defaults, an editor-hidden object and a connected event, so every part of the records carries data.
inline void BuildSample(CHierarchy& hierarchy)
{
    auto a = hierarchy.CreateObject<CHierarchyObject2D>("A", nullptr);
    a->SetPosition(vec2{12.5f, -3.0f});
    hierarchy.CreateObject("B", CHierarchyObject::GetStaticTypeInfo(), a);
    auto c = hierarchy.CreateObject<CHierarchyObject2D>("C", a);
    hierarchy.CreateObject("D", CHierarchyObject::GetStaticTypeInfo(), c)->SetEditorHidden(true);
    hierarchy.CreateObject<CHierarchyObject2D>("E", nullptr);
    a->ConnectTriggerTo("OnFlightFinished", c.get(), "SetAlpha", false);
}

// Every object below the root knows its parent and its hierarchy, and nesting stays within the readers'
// limit; then every condition of the tree is asked.
inline void CheckTree(CHierarchyObject& object, const CHierarchy& hierarchy, uint32_t depth)
{
    TV_FUZZ_CHECK(depth <= kMaxHierarchyDepth + 1, "a loaded tree nests no deeper than the limit");
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        CHierarchyObject* child = object.GetChildPtr(i);
        TV_FUZZ_CHECK(child != nullptr, "a listed child exists");
        TV_FUZZ_CHECK(child->GetParent().get() == &object, "a child points back at its parent");
        TV_FUZZ_CHECK(child->GetHierarchy().get() == &hierarchy, "a loaded object belongs to its hierarchy");
        CheckTree(*child, hierarchy, depth + 1);
    }
}

inline void CheckLoaded(SHierarchy& target)
{
    if (CHierarchyObject* root = target->GetRootPtr())
    {
        CheckTree(*root, *target.m_Hierarchy, 0);
        AskConditions(*root);
    }
}
} // namespace Tovra::Fuzz
