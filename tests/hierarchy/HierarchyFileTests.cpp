// Hierarchy files: XML loading and its binary twin, identifier replacement, XML saving, the binary and
// plain-stream forms, cloning and templates, and damaged input.

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "HierarchyTestSupport.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/Reference.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HiddenDataStream.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
// A scene object with a number, a reference to another object, an event and a function, recording its
// creation and its OnLoad (with whether its partner could already be found then).
class CLinkedObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CLinkedObject, CHierarchyObject)
public:
    void OnCreate(bool loading) override { Journal().push_back(GetName() + (loading ? ".Create" : ".New")); }
    void OnLoad() override
    {
        Journal().push_back(GetName() + ".OnLoad" + (m_Partner.lock() ? "+partner" : ""));
    }
    void EnterLocation() override { Journal().push_back(GetName() + ".EnterLocation"); }
    void Ping() { ++m_Pings; }

    int32_t m_Level = 0;
    reference_ptr<CHierarchyObject> m_Partner;
    int m_Pings = 0;
};

TV_RTTI_IMPLEMENT(CLinkedObject, 0)

bool CLinkedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Level", &CLinkedObject::m_Level));
    type->AddField(CreateField("", "Partner", &CLinkedObject::m_Partner));
    type->AddFunction(CreateFunction("Ping", &CLinkedObject::Ping));
    type->AddTrigger(CreateTriggerDef("OnPing"));
    return true;
}

// An object naming others in a list, as an action names its targets.
class CTargetList : public CHierarchyObject
{
    TV_RTTI_CLASS(CTargetList, CHierarchyObject)
public:
    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
};

TV_RTTI_IMPLEMENT(CTargetList, 0)

bool CTargetList::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Targets", &CTargetList::m_Targets));
    return true;
}

// An object whose OnLoad edits its parent's child list: by its Act, it destroys the sibling before it (1) or
// after it (2), or makes a new sibling (3).
class CListEditingObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CListEditingObject, CHierarchyObject)
public:
    void OnLoad() override
    {
        Journal().push_back(GetName() + ".OnLoad");
        CHierarchyObject* parent = GetParentPtr();
        const int32_t index = parent->GetChildIndex(this);
        if (m_Act == 1 || m_Act == 2)
            GetHierarchyPtr()->DestroyObject(parent->GetChild(static_cast<uint32_t>(index + (m_Act == 1 ? -1 : 1))));
        else if (m_Act == 3)
            GetHierarchyPtr()->CreateObject<CListEditingObject>(GetName() + "made", GetParent());
    }

    int32_t m_Act = 0;
};

TV_RTTI_IMPLEMENT(CListEditingObject, 0)

bool CListEditingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Act", &CListEditingObject::m_Act));
    return true;
}

// A field named as one of CLinkedObject's, at another place in the object, and one of that name in a group.
class CLevelAndNote : public CHierarchyObject
{
    TV_RTTI_CLASS(CLevelAndNote, CHierarchyObject)
public:
    std::string m_Note;
    int32_t m_Level = 0;
    int32_t m_GroupLevel = 0;
};

TV_RTTI_IMPLEMENT(CLevelAndNote, 0)

bool CLevelAndNote::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Note", &CLevelAndNote::m_Note));
    type->AddField(CreateField("", "Level", &CLevelAndNote::m_Level));
    type->AddField(CreateField("Group", "Level", &CLevelAndNote::m_GroupLevel));
    return true;
}

// An object whose creation runs code of its own during a load: it asks another thread to look an object up
// in the registry and waits a while for the answer (a load holding the registry over object code keeps the
// answer back until the whole load is done); or it enters a stand-in under its own identifier, as another
// thread making an object of that identifier meanwhile would.
class CProbingObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CProbingObject, CHierarchyObject)
public:
    enum EProbe
    {
        PROBE_NONE,
        PROBE_LOOK_UP,
        PROBE_TAKE_IDENTIFIER
    };
    static EProbe s_Probe;
    static int s_Answered;
    static int s_Unanswered;
    static std::vector<std::thread> s_LookUps;
    static std::vector<std::shared_ptr<CRttiClass>> s_StandIns;

    void OnCreate(bool loading) override
    {
        if (!loading)
            return;
        if (s_Probe == PROBE_TAKE_IDENTIFIER)
        {
            s_StandIns.push_back(CLinkedObject::GetStaticTypeInfo()->CreateInstance(GetGuid(), "stand-in"));
            CObjectRegistry::Get().RegisterObject(s_StandIns.back());
            return;
        }
        if (s_Probe != PROBE_LOOK_UP)
            return;
        auto answered = std::make_shared<std::atomic<bool>>(false);
        const NILO_GUID wanted = GetGuid();
        s_LookUps.emplace_back(
            [answered, wanted]()
            {
                CObjectRegistry::Get().FindObjectByGuid(wanted);
                answered->store(true);
            });
        for (int waited = 0; waited < 2000 && !answered->load(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++(answered->load() ? s_Answered : s_Unanswered);
    }
};

CProbingObject::EProbe CProbingObject::s_Probe = CProbingObject::PROBE_NONE;
int CProbingObject::s_Answered = 0;
int CProbingObject::s_Unanswered = 0;
std::vector<std::thread> CProbingObject::s_LookUps;
std::vector<std::shared_ptr<CRttiClass>> CProbingObject::s_StandIns;

TV_RTTI_IMPLEMENT(CProbingObject, 0)

bool CProbingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::string NewGuidText()
{
    return GuidToString(NewNiloGuid());
}

std::shared_ptr<CLinkedObject> MakeLinked(CHierarchy& hierarchy, const std::string& name,
                                          const std::shared_ptr<CHierarchyObject>& parent, int32_t level = 0)
{
    auto object = std::static_pointer_cast<CLinkedObject>(
        hierarchy.CreateObject(name, CLinkedObject::GetStaticTypeInfo(), parent));
    object->m_Level = level;
    return object;
}

// A file in the content folder for as long as the object lives; the file map learns of it at once.
struct SContentFile
{
    SContentFile(const std::string& name, const std::string& bytes)
        : m_Path(std::filesystem::path("content") / name)
    {
        std::ofstream(m_Path, std::ios::binary) << bytes;
        SceneServices().m_FileSystem->Refresh(nullptr);
    }
    ~SContentFile()
    {
        std::filesystem::remove(m_Path);
        SceneServices().m_FileSystem->Refresh(nullptr);
    }
    SContentFile(const SContentFile&) = delete;
    SContentFile& operator=(const SContentFile&) = delete;
    std::filesystem::path m_Path;
};

std::string StreamBytes(const std::shared_ptr<IStream>& stream)
{
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

std::shared_ptr<IStreamReader> ReaderOver(const std::string& bytes)
{
    return StreamReader::Create(MemoryStream::CreateFromData(bytes.data(),
                                                             static_cast<uint32_t>(bytes.size()), false, true,
                                                             "test bytes"),
                                true);
}

std::string SaveXml(CHierarchy& hierarchy)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("xml");
    hierarchy.SaveXmlToStream(StreamWriter::Create(memory, false));
    return StreamBytes(memory);
}

std::string SaveBinaryCopy(CHierarchy& hierarchy)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
    hierarchy.SaveToStream(StreamWriter::Create(memory, false));
    return StreamBytes(memory);
}

std::string SavePlain(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("plain");
    hierarchy.SaveStream(StreamWriter::Create(memory, false), object);
    return StreamBytes(memory);
}

// One line per object, parents first: path, class, identifier, editor-hidden flag, level, partner and the
// targets of its connections.
std::string DumpTree(CHierarchy& hierarchy)
{
    std::ostringstream out;
    for (CHierarchyIterator walk(hierarchy.GetRoot());
         std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        NILO_GUID guid = object->GetGuid();
        guid.Instance = 0;
        out << object->GetPath() << " " << object->GetClassName() << " " << GuidToString(guid)
            << " hidden=" << object->IsEditorHidden();
        if (auto linked = DynamicCast<CLinkedObject>(object))
        {
            out << " level=" << linked->m_Level;
            if (auto partner = linked->m_Partner.lock())
                out << " partner=" << partner->GetPath();
            if (auto trigger = linked->FindTrigger("OnPing"))
            {
                for (uint32_t i = 0; i < trigger->GetCount(); ++i)
                {
                    auto target =
                        CObjectRegistry::Get().FindObjectByGuid(trigger->GetConnection(i)->GetTargetGuid());
                    out << " ping->" << (target ? DynamicCast<CHierarchyObject>(target)->GetPath() : "?");
                }
            }
        }
        out << "\n";
    }
    return out.str();
}

// root > Door (level 2, partner Key, OnPing -> Key) > Key (hidden); root > Lamp (partner Door)
struct STree
{
    explicit STree(const std::string& name = "tree") : m_Holder(name)
    {
        CHierarchy& h = *m_Holder.m_Hierarchy;
        m_Door = MakeLinked(h, "Door", nullptr, 2);
        m_Key = MakeLinked(h, "Key", m_Door, 7);
        m_Lamp = MakeLinked(h, "Lamp", nullptr, 0);
        m_Key->SetEditorHidden(true);
        m_Door->m_Partner = reference_ptr<CHierarchyObject>(std::shared_ptr<CHierarchyObject>(m_Key));
        m_Lamp->m_Partner = reference_ptr<CHierarchyObject>(std::shared_ptr<CHierarchyObject>(m_Door));
        EXPECT_TRUE(m_Door->ConnectTriggerTo("OnPing", m_Key.get(), "Ping"));
    }
    CHierarchy& operator*() const { return *m_Holder.m_Hierarchy; }
    SHierarchyHolder m_Holder;
    std::shared_ptr<CLinkedObject> m_Door;
    std::shared_ptr<CLinkedObject> m_Key;
    std::shared_ptr<CLinkedObject> m_Lamp;
};
} // namespace

// ---- XML loading ---------------------------------------------------------------------------------------

TEST(HierarchyXmlLoad, BuildsTheTreeParentsFirstAndCallsOnLoadAfterTheWholeFile)
{
    const std::string rootGuid = NewGuidText();
    const std::string aGuid = NewGuidText();
    const std::string bGuid = NewGuidText();
    const std::string cGuid = NewGuidText();
    const std::string xml = "<HIERARCHY>\n"
                            "<OBJECT NAME=\"cellar\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                            rootGuid +
                            "\">\n"
                            " <OBJECT NAME=\"A\" CLASSNAME=\"CLinkedObject\" HIDDEN=\"1\" GUID=\"" +
                            aGuid +
                            "\">\n"
                            "  <SCHEMA><PROPERTY NAME=\"Level\">5</PROPERTY><PROPERTY NAME=\"Partner\">" +
                            cGuid +
                            "</PROPERTY></SCHEMA>\n"
                            " </OBJECT>\n"
                            " <OBJECT NAME=\"B\" CLASSNAME=\"CLinkedObject\" HIDDEN=\"true\" GUID=\"" +
                            bGuid +
                            "\">\n"
                            "  <CUSTOMDATA><X/></CUSTOMDATA>\n"
                            "  <OBJECT NAME=\"C\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            cGuid +
                            "\"/>\n"
                            " </OBJECT>\n"
                            " <OBJECT NAME=\"D\" CLASSNAME=\"CLinkedObject\" EDITORONLY=\"0\" GUID=\"" +
                            NewGuidText() +
                            "\">\n"
                            "  <OBJECT NAME=\"D1\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            NewGuidText() +
                            "\"/>\n"
                            " </OBJECT>\n"
                            " <OBJECT NAME=\"E\" CLASSNAME=\"CNoSuchClass\" GUID=\"" +
                            NewGuidText() +
                            "\">\n"
                            "  <OBJECT NAME=\"E1\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            NewGuidText() +
                            "\"/>\n"
                            " </OBJECT>\n"
                            "</OBJECT>\n"
                            "</HIERARCHY>\n";
    SContentFile file("cellar.nilomap", xml);
    CCapturedLog log;
    Journal().clear();
    SHierarchyHolder hierarchy;
    hierarchy->Load("cellar.nilomap", true);

    EXPECT_EQ(hierarchy->GetName(), "cellar");
    EXPECT_TRUE(log.HasLine("Failed to find class: CNoSuchClass"));
    EXPECT_TRUE(log.HasLine("Failed to load object: E"));
    EXPECT_FALSE(log.HasLine("Force loading from bin: cellar.nilobin"));
    auto a = DynamicCast<CLinkedObject>(hierarchy->FindObjectByPath("cellar.A"));
    auto b = DynamicCast<CLinkedObject>(hierarchy->FindObjectByPath("cellar.B"));
    auto c = DynamicCast<CLinkedObject>(hierarchy->FindObjectByPath("cellar.B.C"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), 2u) << "D is editor-only, E has no class";
    EXPECT_FALSE(hierarchy->FindObjectByPath("cellar.E.E1"));
    EXPECT_TRUE(a->IsEditorHidden());
    EXPECT_FALSE(b->IsEditorHidden()) << "only the value 1 hides";
    EXPECT_EQ(a->m_Level, 5);
    EXPECT_EQ(a->m_Partner.lock(), c);
    NILO_GUID fileGuid = StringToGuid(aGuid);
    fileGuid.Instance = hierarchy->GetInstanceTag();
    EXPECT_EQ(a->GetGuid(), fileGuid) << "a free identifier is kept";
    const std::vector<std::string> expected = {"A.Create",         "B.Create", "C.Create",
                                               "A.OnLoad+partner", "B.OnLoad", "C.OnLoad"};
    EXPECT_EQ(Journal(), expected);
}

// The load takes each element's identifier from its pre-pass, which lists every OBJECT element in document
// order, also those the load then skips: an editor-only subtree longer than the look-ahead, objects inside a
// custom-data block, the subtree of an object whose class is missing. Each loaded object must still get the
// identifier of its own element, and each missing class must still be reported.
TEST(HierarchyXmlLoad, EveryObjectGetsItsOwnElementsIdentifierAroundSkippedElements)
{
    std::map<std::string, std::string> guids;
    auto element = [&](const std::string& name, const std::string& className, const std::string& extra,
                       const std::string& inner)
    {
        guids[name] = NewGuidText();
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + guids[name] + "\"" +
               extra + (inner.empty() ? "/>" : ">" + inner + "</OBJECT>");
    };
    std::string skippedTree;
    for (int i = 0; i < 100; ++i)
        skippedTree += element("Skipped" + std::to_string(i), "CLinkedObject", "", "");
    std::string later;
    for (int i = 0; i < 40; ++i)
        later += element("Later" + std::to_string(i), i % 2 ? "CHierarchyObject2D" : "CLinkedObject", "",
                         element("Inner" + std::to_string(i), "CLinkedObject", "", ""));
    const std::string xml =
        "<HIERARCHY>" +
        element(
            "cellar", "CHierarchyRoot", "",
            element("First", "CLinkedObject", "", "") +
                element("EditorOnly", "CLinkedObject", " EDITORONLY=\"\"", skippedTree) +
                element("Holder", "CLinkedObject", "",
                        "<CUSTOMDATA>" + element("InCustomData", "CLinkedObject", "", "") + "</CUSTOMDATA>") +
                element("Missing", "CNoSuchClass", "", element("UnderMissing", "CLinkedObject", "", "")) +
                element("MissingToo", "CNoSuchClass", "", "") + later +
                "<OBJECT NAME=\"NoGuid\" CLASSNAME=\"CLinkedObject\"/>" +
                element("Last", "CHierarchyObject2D", "", "")) +
        "</HIERARCHY>";
    CCapturedLog log;
    SHierarchyHolder hierarchy;
    hierarchy->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);

    EXPECT_EQ(log.CountLine("Failed to find class: CNoSuchClass"), 2);
    std::set<std::string> loaded;
    for (CHierarchyIterator walk(hierarchy->GetRoot());
         std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        loaded.insert(object->GetName());
        const auto listed = guids.find(object->GetName());
        if (listed == guids.end())
            continue;
        NILO_GUID expected = StringToGuid(listed->second);
        expected.Instance = hierarchy->GetInstanceTag();
        EXPECT_EQ(object->GetGuid(), expected) << object->GetName();
    }
    std::set<std::string> wanted{"cellar", "First", "Holder", "NoGuid", "Last"};
    for (int i = 0; i < 40; ++i)
    {
        wanted.insert("Later" + std::to_string(i));
        wanted.insert("Inner" + std::to_string(i));
    }
    EXPECT_EQ(loaded, wanted);
    std::shared_ptr<CHierarchyObject> noGuid = hierarchy->FindObjectByPath("cellar.NoGuid");
    ASSERT_TRUE(noGuid);
    EXPECT_TRUE(CHierarchy::IsUsableGuid(noGuid->GetGuid()))
        << "an element without one gets a fresh identifier";
}

TEST(HierarchyXmlLoad, ToolHierarchiesKeepEditorOnlyObjects)
{
    const std::string xml =
        "<HIERARCHY><OBJECT NAME=\"Only\" CLASSNAME=\"CLinkedObject\" EDITORONLY=\"\" GUID=\"" +
        NewGuidText() + "\"/></HIERARCHY>";
    for (const bool tool : {false, true})
    {
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(tool, false);
        hierarchy->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), tool ? 1u : 0u) << "tool " << tool;
        hierarchy->Finalize();
    }
}

TEST(HierarchyXmlLoad, IdentifiersOfObjectsTheLoadDidNotCreateAreFreeAfterIt)
{
    // A game load skips an editor-only object and one of an unknown class, after reserving every listed
    // identifier. Left reserved, each reload of the map would take one more entry, and a tool loading the
    // map afterwards would find the editor-only object's identifier taken and give it a new one, which the
    // next save of the map would write in place of the one other files refer to.
    const std::string onlyGuid = NewGuidText();
    const std::string unknownGuid = NewGuidText();
    const std::string xml = "<HIERARCHY><OBJECT NAME=\"Kept\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            NewGuidText() + "\"/><OBJECT NAME=\"Only\" CLASSNAME=\"CLinkedObject\" " +
                            "EDITORONLY=\"\" GUID=\"" + onlyGuid +
                            "\"/><OBJECT NAME=\"Unknown\" CLASSNAME=\"CNoSuchClass\" GUID=\"" + unknownGuid +
                            "\"/></HIERARCHY>";
    CObjectRegistry& registry = CObjectRegistry::Get();
    CCapturedLog log;
    const uint32_t reservedBefore = registry.GetReservedCount();
    std::shared_ptr<CHierarchy> game = CHierarchy::Create(false, false);
    game->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    ASSERT_EQ(game->GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(registry.GetReservedCount(), reservedBefore);
    const uint32_t afterFirst = registry.GetCount();
    for (const std::string& text : {onlyGuid, unknownGuid})
    {
        NILO_GUID guid = StringToGuid(text);
        guid.Instance = game->GetInstanceTag();
        EXPECT_FALSE(registry.IsGuidRegistered(guid)) << text;
    }
    game->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    EXPECT_EQ(registry.GetCount(), afterFirst) << "a reload takes no more entries";
    game->Finalize();

    std::shared_ptr<CHierarchy> tool = CHierarchy::Create(true, false);
    tool->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    ASSERT_EQ(tool->GetRoot()->GetChildCount(), 2u);
    NILO_GUID listed = StringToGuid(onlyGuid);
    listed.Instance = tool->GetInstanceTag();
    EXPECT_EQ(tool->GetRoot()->FindChild("Only")->GetGuid(), listed);
    tool->Finalize();
}

// A load finds each field once per class and property name: objects of different classes naming a property
// alike, a grouped name ending alike, a name after a leading dot and a name the class lacks each reach their
// own class's field (or none), however the objects of the classes interleave.
TEST(HierarchyXmlLoad, PropertiesOfLikeNameReachTheFieldOfTheirOwnClass)
{
    auto property = [](const std::string& name, const std::string& value)
    { return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>"; };
    std::string xml = "<HIERARCHY>";
    for (int i = 0; i < 6; ++i)
    {
        const bool linked = i % 3 != 1;
        xml += "<OBJECT NAME=\"o" + std::to_string(i) + "\" CLASSNAME=\"" +
               (linked ? "CLinkedObject" : "CLevelAndNote") + "\" GUID=\"" + NewGuidText() + "\"><SCHEMA>" +
               property("Level", std::to_string(10 + i)) + property("Nope", "1");
        if (!linked)
            xml += property("Group.Level", std::to_string(20 + i)) + property("Note", "n" + std::to_string(i)) +
                   property(".Level", std::to_string(30 + i));
        xml += "</SCHEMA></OBJECT>";
    }
    xml += "</HIERARCHY>";
    SHierarchyHolder scene("scene");
    scene->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    ASSERT_EQ(scene->GetRoot()->GetChildCount(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        std::shared_ptr<CHierarchyObject> object = scene->GetRoot()->FindChild("o" + std::to_string(i));
        if (i % 3 != 1)
        {
            auto linked = std::dynamic_pointer_cast<CLinkedObject>(object);
            ASSERT_TRUE(linked);
            EXPECT_EQ(linked->m_Level, 10 + i);
            continue;
        }
        auto other = std::dynamic_pointer_cast<CLevelAndNote>(object);
        ASSERT_TRUE(other);
        // ".Level" is the ungrouped field, given after "Level": it wins.
        EXPECT_EQ(other->m_Level, 30 + i);
        EXPECT_EQ(other->m_GroupLevel, 20 + i);
        EXPECT_EQ(other->m_Note, "n" + std::to_string(i));
    }
}

// Only an object's object children are made, so only they take part in the identifier check: an element
// named OBJECT inside a schema, carrying a live object's identifier, once counted as an object of the file
// whose identifier was taken, and the file's reference to the live object was moved to a fresh identifier
// that nothing holds.
TEST(HierarchyXmlLoad, AnObjectElementOutsideTheObjectTreeLeavesReferencesToALiveObject)
{
    const std::string liveGuid = NewGuidText();
    SHierarchyHolder scene("scene");
    scene->LoadHierarchyFromNode(ParseXmlText("<HIERARCHY><OBJECT NAME=\"Live\" CLASSNAME=\"CLinkedObject\" "
                                              "GUID=\"" + liveGuid + "\"/></HIERARCHY>"),
                                 true, nullptr);
    std::shared_ptr<CHierarchyObject> live = scene->GetRoot()->FindChild("Live");
    ASSERT_TRUE(live);
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t reservedBefore = registry.GetReservedCount();
    const uint32_t countBefore = registry.GetCount();
    scene->LoadHierarchyFromNode(
        ParseXmlText("<HIERARCHY><OBJECT NAME=\"Added\" CLASSNAME=\"CLinkedObject\" GUID=\"" + NewGuidText() +
                     "\"><SCHEMA><OBJECT NAME=\"Stray\" CLASSNAME=\"CLinkedObject\" GUID=\"" + liveGuid +
                     "\"/><PROPERTY NAME=\"Partner\">" + liveGuid + "</PROPERTY></SCHEMA></OBJECT></HIERARCHY>"),
        false, nullptr);
    auto added = std::dynamic_pointer_cast<CLinkedObject>(scene->GetRoot()->FindChild("Added"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->m_Partner.lock(), live);
    EXPECT_FALSE(scene->GetRoot()->FindChild("Stray"));
    EXPECT_EQ(registry.GetCount(), countBefore + 1);
    EXPECT_EQ(registry.GetReservedCount(), reservedBefore);
}

// A load of the top objects alone (a reader that wants the root's values) makes each top object with its
// fields and is told its OnLoad, and makes, reserves and keeps nothing of what lies inside them: the full
// load that follows gets every inner object under the identifier its file gives.
TEST(HierarchyXmlLoad, TopObjectsOnlyMakesTheTopObjectsWithTheirFieldsAndNothingInside)
{
    std::map<std::string, std::string> guids;
    for (const char* name : {"A", "A1", "A11", "B", "B1"})
        guids[name] = NewGuidText();
    auto open = [&](const std::string& name, int level, const std::string& partner)
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CLinkedObject\" GUID=\"" + guids[name] +
               "\"><SCHEMA><PROPERTY NAME=\"Level\">" + std::to_string(level) +
               "</PROPERTY><PROPERTY NAME=\"Partner\">" + (partner.empty() ? "" : guids[partner]) +
               "</PROPERTY></SCHEMA>";
    };
    // B's fields come after its inner object: the schema is found wherever it stands.
    const std::string xml = "<HIERARCHY>" + open("A", 5, "A1") + open("A1", 1, "") + open("A11", 11, "") +
                            "</OBJECT></OBJECT></OBJECT><OBJECT NAME=\"B\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            guids["B"] + "\">" + open("B1", 2, "A") +
                            "</OBJECT><SCHEMA><PROPERTY NAME=\"Level\">6</PROPERTY></SCHEMA></OBJECT></HIERARCHY>";
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t reservedBefore = registry.GetReservedCount();
    auto registered = [&](const char* name, const CHierarchy& hierarchy)
    {
        NILO_GUID guid = StringToGuid(guids[name]);
        guid.Instance = hierarchy.GetInstanceTag();
        return registry.IsGuidRegistered(guid);
    };
    Journal().clear();
    SHierarchyHolder top("top");
    SHierarchyLoadParams params;
    params.m_TopObjectsOnly = true;
    top->LoadHierarchyFromNode(ParseXmlText(xml), true, &params);
    const std::vector<CHierarchyObject*>& tops = top->GetRoot()->GetChildren();
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(top->GetObjectCount(), 3u) << "the root and A and B";
    const std::pair<const char*, int32_t> wanted[] = {{"A", 5}, {"B", 6}};
    for (size_t i = 0; i < 2; ++i)
    {
        auto* object = dynamic_cast<CLinkedObject*>(tops[i]);
        ASSERT_TRUE(object) << i;
        EXPECT_EQ(object->GetName(), wanted[i].first);
        EXPECT_EQ(object->m_Level, wanted[i].second) << object->GetName();
        EXPECT_EQ(object->GetChildCount(), 0u) << object->GetName();
        EXPECT_FALSE(object->m_Partner.lock()) << "A's partner is inside it, not made";
    }
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Create", "B.Create", "A.OnLoad", "B.OnLoad"}));
    EXPECT_EQ(registry.GetReservedCount(), reservedBefore);
    for (const char* inner : {"A1", "A11", "B1"})
        EXPECT_FALSE(registered(inner, *top.m_Hierarchy)) << inner;

    // The flag is the load's own: a full load of the same file in another hierarchy makes everything.
    SHierarchyHolder full("full");
    full->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    EXPECT_EQ(full->GetObjectCount(), 6u);
    for (const char* inner : {"A1", "A11", "B1"})
        EXPECT_TRUE(registered(inner, *full.m_Hierarchy)) << inner;
    auto* a = dynamic_cast<CLinkedObject*>(full->GetRoot()->FindChild("A").get());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_Partner.lock(), a->FindChild("A1"));
}

TEST(HierarchyXmlLoad, LoadsUnderAParentWithoutASecondRoot)
{
    const std::string xml = "<HIERARCHY><OBJECT NAME=\"r\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                            NewGuidText() + "\"><OBJECT NAME=\"X\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            NewGuidText() + "\"/><OBJECT NAME=\"Y\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            NewGuidText() + "\"/></OBJECT></HIERARCHY>";
    SHierarchyHolder hierarchy("main");
    auto holder = MakeLinked(*hierarchy.m_Hierarchy, "Holder", nullptr);
    hierarchy->LoadFromNode(ParseXmlText(xml), holder, nullptr);
    ASSERT_EQ(holder->GetChildCount(), 2u);
    EXPECT_EQ(holder->GetChild(0)->GetName(), "X");
    EXPECT_EQ(holder->GetChild(1)->GetName(), "Y");
    EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), 1u);
}

// A damaged document with a second root: the hierarchy keeps the second, and the first, with what was read
// under it, is still the hierarchy's own until it is emptied; emptied, it holds nothing of either. A
// hierarchy that reads one file after another (the achievements' state) kept every replaced tree for good.
TEST(HierarchyXmlLoad, EmptyingTakesTheTreeOfAReplacedRootToo)
{
    const std::string firstChild = NewGuidText();
    const std::string secondChild = NewGuidText();
    const auto root = [](const std::string& name, const std::string& child, const std::string& childGuid)
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + NewGuidText() +
               "\"><OBJECT NAME=\"" + child + "\" CLASSNAME=\"CLinkedObject\" GUID=\"" + childGuid + "\"/></OBJECT>";
    };
    const std::string xml =
        "<HIERARCHY>" + root("first", "Early", firstChild) + root("second", "Late", secondChild) + "</HIERARCHY>";
    SHierarchyHolder hierarchy("states");
    for (int read = 0; read < 3; ++read)
    {
        hierarchy->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        ASSERT_TRUE(hierarchy->GetRoot()->FindChild("Late")) << "read " << read;
        const std::weak_ptr<CHierarchyObject> early = hierarchy->FindObjectByGuid(StringToGuid(firstChild));
        const std::weak_ptr<CHierarchyObject> replaced =
            early.lock() ? early.lock()->GetParent() : std::shared_ptr<CHierarchyObject>();
        ASSERT_TRUE(replaced.lock()) << "read " << read;
        EXPECT_EQ(hierarchy->GetObjectCount(), 4u) << "read " << read;

        hierarchy->Clear();
        EXPECT_EQ(hierarchy->GetObjectCount(), 0u) << "read " << read;
        EXPECT_TRUE(early.expired()) << "read " << read;
        EXPECT_TRUE(replaced.expired()) << "read " << read;
        EXPECT_FALSE(hierarchy->FindObjectByGuid(StringToGuid(firstChild))) << "read " << read;
        EXPECT_FALSE(hierarchy->FindObjectByGuid(StringToGuid(secondChild))) << "read " << read;
    }
}

TEST(HierarchyXmlLoad, NamesTheBinaryTwin)
{
    const struct
    {
        const char* path;
        const char* binary;
    } cases[] = {
        {"cellar.nilomap", "cellar.nilobin"},
        {"a.nilomap.xml", "a.nilomap.bin"},
        {"cellar.xml", ""},
        {"", ""},
        {"Game/the_library_at_midnight.nilomap", "Game/the_library_at_midnight.nilobin"},
    };
    for (const auto& row : cases)
    {
        const std::string path = row.path;
        std::string binary;
        long made = 0;
        {
            // Asked at every switch: a name past a string's own room is the one block it takes.
            const CAllocationCount blocks;
            binary = CHierarchy::GetBinaryFileName(path);
            made = blocks.Made();
        }
        EXPECT_EQ(binary, row.binary) << row.path;
        EXPECT_LE(made, 1) << row.path;
    }
}

TEST(HierarchyXmlLoad, LoadsBinaryTwinWhenPresentAndGivesTheSameTree)
{
    std::string xml;
    std::string binary;
    std::string original;
    {
        STree tree("twin");
        xml = SaveXml(*tree);
        binary = SaveBinaryCopy(*tree);
        original = DumpTree(*tree);
    }
    SContentFile xmlFile("twin.nilomap", xml);
    SContentFile binaryFile("twin.nilobin", binary);
    struct SCase
    {
        bool flag1;
        bool flag2;
        bool usesBinary;
    };
    for (const SCase& row : {SCase{false, false, true}, SCase{true, true, true}, SCase{true, false, false}})
    {
        CCapturedLog log;
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(row.flag1, row.flag2);
        hierarchy->Load("twin.nilomap", true);
        EXPECT_EQ(log.HasLine("Force loading from bin: twin.nilobin"), row.usesBinary)
            << row.flag1 << row.flag2;
        EXPECT_EQ(DumpTree(*hierarchy), original) << row.flag1 << row.flag2;
        hierarchy->Finalize();
    }
}

// A location's switch reads the same map again and again: its second load takes what the first resolved
// of the map's dictionary, names looked up nowhere, and gives the same tree.
TEST(HierarchyBinaryLoad, ASecondLoadOfTheSameMapResolvesNoNameAndGivesTheSameTree)
{
    std::string xml;
    std::string binary;
    std::string original;
    {
        STree tree("again");
        xml = SaveXml(*tree);
        binary = SaveBinaryCopy(*tree);
        original = DumpTree(*tree);
    }
    SContentFile xmlFile("again.nilomap", xml);
    SContentFile binaryFile("again.nilobin", binary);
    for (int load = 0; load < 2; ++load)
    {
        const uint64_t before = CGameLoader::GetResolvedDictionaryCount();
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        CCapturedLog log;
        hierarchy->Load("again.nilomap", true);
        EXPECT_TRUE(log.HasLine("Force loading from bin: again.nilobin"));
        EXPECT_EQ(DumpTree(*hierarchy), original) << load;
        if (load > 0)
            EXPECT_EQ(CGameLoader::GetResolvedDictionaryCount(), before);
        hierarchy->Finalize();
    }
}

// A map's dictionary fills a few of the entries its tables have room for, one for each of the program's
// numbers: let go of, it empties those it filled and visits none of the others. That the next loader's tables
// hold none of them is ObjectStream.ALoaderFillsTheTablesTheLastOneLeftAndSeesNoneOfItsEntries.
TEST(HierarchyBinaryLoad, ADictionaryLetGoOfEmptiesOnlyTheEntriesItFilled)
{
    std::string binary;
    {
        STree tree("emptied");
        binary = SaveBinaryCopy(*tree);
    }
    std::shared_ptr<IStream> packed =
        MemoryStream::CreateFromData(binary.data(), static_cast<uint32_t>(binary.size()));
    std::shared_ptr<IStream> plain = DecompressStream(packed.get());
    ASSERT_TRUE(plain);
    // Behind calls, so that the loader's own tables are let go of when it ends and not kept.
    auto hidden = std::make_shared<Tovra::Test::CHiddenDataStream>();
    hidden->Inner().Write(plain->GetData(), plain->GetSize());
    hidden->Inner().Seek(0, SEEK_ORIGIN_BEGIN);
    const uint64_t before = CGameLoader::GetEmptiedDictionaryEntryCount();
    {
        CGameLoader loader;
        ASSERT_TRUE(loader.InitLoader(StreamReader::Create(hidden, true)));
    }
    const uint64_t emptied = CGameLoader::GetEmptiedDictionaryEntryCount() - before;
    const uint64_t numbers = uint64_t{GetTypeNumberCount()} + GetTriggerNumberCount() + GetFieldNumberCount() +
                             GetFunctionNumberCount();
    EXPECT_GT(emptied, 0u);
    EXPECT_LT(emptied * 20, numbers) << emptied << " of the program's " << numbers << " numbers";
}

// A map names most of its objects with more letters than a string holds in place, and a fuzzed tour reads
// the same maps again and again: a name past that room costs the load one block, the one its object keeps,
// and none for reading it; the load reads all its names into one room of its own. The same map with short
// names is the measure, so only the names differ.
TEST(HierarchyBinaryLoad, ALongNameCostsTheLoadOnlyTheBlockItsObjectKeeps)
{
    constexpr int kObjects = 24;
    const auto loadBlocks = [](const char* stem)
    {
        std::string binary;
        {
            SHierarchyHolder source("names");
            std::shared_ptr<CHierarchyObject> group;
            for (int i = 0; i < kObjects; ++i)
            {
                std::shared_ptr<CHierarchyObject> object = source->CreateObject(
                    stem + std::to_string(i), CHierarchyObject::GetStaticTypeInfo(), i % 4 == 0 ? nullptr : group);
                if (i % 4 == 0)
                    group = object;
            }
            binary = SaveBinaryCopy(*source.m_Hierarchy);
        }
        long blocks = 0;
        // The first load leaves the loader's tables and the registry their room; the second is what every
        // later load of the map pays.
        for (int load = 0; load < 2; ++load)
        {
            SHierarchyHolder loaded("names");
            std::shared_ptr<IStreamReader> reader = ReaderOver(binary);
            const CAllocationCount count;
            loaded->LoadBinary(reader, true, nullptr);
            blocks = count.Made();
            EXPECT_EQ(loaded->GetObjectCount(), kObjects + 1u);
            EXPECT_TRUE(FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, stem + std::to_string(kObjects - 1)));
        }
        return blocks;
    };
    const long shortNames = loadBlocks("o");
    const long longNames = loadBlocks("the_candle_on_the_writing_desk_");
    EXPECT_EQ(longNames - shortNames, kObjects + 1);
}

// Most of a location's parents hold a few children, and every switch reads the map again: such a parent
// costs the load its child list and its frame, which keeps the children's draw records and idle bits in
// itself. The same objects under fewer, wider parents are the measure, so only the parents differ; a list
// past what the frame holds moves its records to the heap and still follows its children.
TEST(HierarchyBinaryLoad, AParentOfAFewChildrenCostsTheLoadItsListAndItsFrame)
{
    // The children of each parent below the root.
    const auto loadBlocks = [](const std::vector<int>& parents)
    {
        std::string binary;
        size_t objects = 1;
        {
            SHierarchyHolder source("parents");
            for (size_t p = 0; p < parents.size(); ++p)
            {
                std::shared_ptr<CHierarchyObject> parent = source->CreateObject(
                    "p" + std::to_string(p), CHierarchyObject::GetStaticTypeInfo(), nullptr);
                for (int c = 0; c < parents[p]; ++c)
                    source->CreateObject("c" + std::to_string(c), CHierarchyObject::GetStaticTypeInfo(), parent);
                objects += 1 + static_cast<size_t>(parents[p]);
            }
            binary = SaveBinaryCopy(*source.m_Hierarchy);
        }
        long blocks = 0;
        // The second load is what every later load of the map pays.
        for (int load = 0; load < 2; ++load)
        {
            SHierarchyHolder loaded("parents");
            const CAllocationCount count;
            loaded->LoadBinary(ReaderOver(binary), true, nullptr);
            blocks = count.Made();
            EXPECT_EQ(loaded->GetObjectCount(), objects);
            // The frame's records follow the list: a child removed from the middle leaves the rest walked in
            // their places.
            std::shared_ptr<CHierarchyObject> first = loaded->GetRoot()->GetChild(0);
            EXPECT_EQ(first->GetChildCount(), static_cast<uint32_t>(parents[0]));
            first->RemChild(1);
            loaded->Update(1.0f / 60.0f);
            EXPECT_EQ(first->GetChildPtr(1)->GetName(), "c2");
        }
        return blocks;
    };
    // The same 32 objects below the root as 8 parents of 3 and as 4 of 7.
    EXPECT_EQ(loadBlocks({3, 3, 3, 3, 3, 3, 3, 3}) - loadBlocks({7, 7, 7, 7}), 2 * 4)
        << "two blocks for each parent more";
    // Past eight children the records take a block of their own, past 64 the bits one more.
    EXPECT_EQ(loadBlocks({9, 7}) - loadBlocks({8, 8}), 1);
    EXPECT_EQ(loadBlocks({65, 63}) - loadBlocks({64, 64}), 1);
}

TEST(HierarchyXmlLoad, MissingFileIsLoggedAndLeavesTheTreeAlone)
{
    CCapturedLog log;
    STree tree;
    (*tree).Load("nowhere.nilomap", true);
    EXPECT_TRUE(log.HasLine("Failed to load hierarchy: nowhere.nilomap,"));
    EXPECT_EQ((*tree).GetName(), "nowhere");
    EXPECT_TRUE((*tree).FindObjectByPath("nowhere.Door.Key")) << "nothing was cleared";
}

// ---- Identifiers ---------------------------------------------------------------------------------------

TEST(HierarchyIdentifiers, UnusableIdentifiersGetFreshOnes)
{
    // No "GUID", the all-zero identifier and the registry's own marker value (sixteen 0xFF bytes).
    const std::string xml =
        "<HIERARCHY>"
        "<OBJECT NAME=\"Missing\" CLASSNAME=\"CLinkedObject\"/>"
        "<OBJECT NAME=\"Zero\" CLASSNAME=\"CLinkedObject\" GUID=\"0:0:0:0:0:0:0:0:0:0:0\"/>"
        "<OBJECT NAME=\"Zero2\" CLASSNAME=\"CLinkedObject\" GUID=\"0:0:0:0:0:0:0:0:0:0:0\"/>"
        "<OBJECT NAME=\"Marker\" CLASSNAME=\"CLinkedObject\" "
        "GUID=\"-1:65535:65535:255:255:255:255:255:255:255:255\"/>"
        "</HIERARCHY>";
    for (int round = 0; round < 2; ++round)
    {
        SHierarchyHolder hierarchy("ids");
        hierarchy->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        std::shared_ptr<CHierarchyRoot> root = hierarchy->GetRoot();
        ASSERT_EQ(root->GetChildCount(), 4u) << "round " << round;
        std::vector<NILO_GUID> seen;
        for (uint32_t i = 0; i < root->GetChildCount(); ++i)
        {
            const NILO_GUID guid = root->GetChild(i)->GetGuid();
            EXPECT_TRUE(CHierarchy::IsUsableGuid(guid)) << root->GetChild(i)->GetName();
            EXPECT_EQ(hierarchy->FindObjectByGuid(guid), root->GetChild(i));
            EXPECT_EQ(std::count(seen.begin(), seen.end(), guid), 0);
            seen.push_back(guid);
        }
    }
}

TEST(HierarchyIdentifiers, SecondLoadRemapsEveryIdentifierAndReferencesFollow)
{
    STree tree("first");
    const std::string xml = SaveXml(*tree);
    for (const bool keepReplacer : {false, true})
    {
        SHierarchyHolder second("second");
        SHierarchyLoadParams params;
        params.m_KeepReplacer = keepReplacer;
        second->LoadHierarchyFromNode(ParseXmlText(xml), true, &params);
        auto door = DynamicCast<CLinkedObject>(second->FindObjectByPath("second.Door"));
        auto key = DynamicCast<CLinkedObject>(second->FindObjectByPath("second.Door.Key"));
        auto lamp = DynamicCast<CLinkedObject>(second->FindObjectByPath("second.Lamp"));
        ASSERT_TRUE(door && key && lamp);
        EXPECT_NE(door->GetGuid(), tree.m_Door->GetGuid());
        EXPECT_NE(key->GetGuid(), tree.m_Key->GetGuid());
        EXPECT_EQ(door->m_Partner.lock(), key);
        EXPECT_EQ(lamp->m_Partner.lock(), door);
        door->FireTrigger("OnPing");
        EXPECT_EQ(key->m_Pings, 1);
        EXPECT_EQ(tree.m_Key->m_Pings, 0);
        EXPECT_EQ(tree.m_Door->m_Partner.lock(), tree.m_Key) << "the first load keeps its own";
        EXPECT_EQ(params.m_Replacer != nullptr, keepReplacer);
        if (keepReplacer)
        {
            EXPECT_EQ(params.m_Replacer->Replace(tree.m_Key->GetGuid()), key->GetGuid());
        }
    }
}

// A file loaded while some of its identifiers are live and others free, in both forms: only the live ones
// are remapped (each to its own fresh identifier, under which its object is found), the free ones are kept,
// references follow both, and no reservation is left behind.
TEST(HierarchyIdentifiers, ALoadRemapsOnlyTheIdentifiersThatAreLive)
{
    STree tree("first");
    const NILO_GUID keyGuid = tree.m_Key->GetGuid();
    const std::string xml = SaveXml(*tree);
    const std::string binary = SaveBinaryCopy(*tree);
    // The key leaves: its identifier is free again, the door's and the lamp's stay taken.
    (*tree).DestroyObject(tree.m_Key);
    tree.m_Key.reset();
    CObjectRegistry& registry = CObjectRegistry::Get();
    for (const bool fromBinary : {false, true})
    {
        SCOPED_TRACE(fromBinary ? "binary" : "XML");
        const uint32_t reservedBefore = registry.GetReservedCount();
        {
            SHierarchyHolder second("second");
            if (fromBinary)
                second->LoadBinary(ReaderOver(binary), true, nullptr);
            else
                second->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
            auto door = DynamicCast<CLinkedObject>(second->FindObjectByPath("second.Door"));
            auto key = DynamicCast<CLinkedObject>(second->FindObjectByPath("second.Door.Key"));
            auto lamp = DynamicCast<CLinkedObject>(second->FindObjectByPath("second.Lamp"));
            ASSERT_TRUE(door && key && lamp);
            EXPECT_NE(door->GetGuid(), tree.m_Door->GetGuid());
            EXPECT_NE(lamp->GetGuid(), tree.m_Lamp->GetGuid());
            EXPECT_NE(door->GetGuid(), lamp->GetGuid());
            EXPECT_EQ(key->GetGuid(), keyGuid) << "a free identifier is kept";
            for (const std::shared_ptr<CLinkedObject>& loaded : {door, key, lamp})
                EXPECT_EQ(registry.FindObjectByGuid(loaded->GetGuid()), loaded) << loaded->GetName();
            EXPECT_EQ(registry.FindObjectByGuid(tree.m_Door->GetGuid()), tree.m_Door);
            EXPECT_EQ(door->m_Partner.lock(), key);
            EXPECT_EQ(lamp->m_Partner.lock(), door);
            door->FireTrigger("OnPing");
            EXPECT_EQ(key->m_Pings, 1);
            EXPECT_EQ(registry.GetReservedCount(), reservedBefore);
        }
        EXPECT_FALSE(registry.IsGuidRegistered(keyGuid)) << "the second load's teardown frees it again";
    }
}

// A file of many objects loaded while one of its identifiers is live makes the registry's tables no larger
// than the same load with none live: the batch that reserves the one fresh identifier finds the rest of the
// list already entered, and room made for the whole list again doubled both tables.
TEST(HierarchyIdentifiers, ALoadWithOneLiveIdentifierGrowsTheRegistryAsOneWithNone)
{
    constexpr int kObjects = 20000;
    auto guidText = [](int i)
    { return "1515870810:4660:" + std::to_string(i % 60000) + ":1:2:3:4:5:6:7:" + std::to_string(i / 60000); };
    std::string xml = "<HIERARCHY>";
    for (int i = 0; i < kObjects; ++i)
        xml += "<OBJECT CLASSNAME=\"CHierarchyObject\" GUID=\"" + guidText(i) + "\" NAME=\"o" +
               std::to_string(i) + "\"/>";
    xml += "</HIERARCHY>";
    CObjectRegistry& registry = CObjectRegistry::Get();
    // Measured at the second of two loads, when the list of free entries has held them all once too.
    size_t withNoneLive = 0;
    for (int load = 0; load < 2; ++load)
    {
        SHierarchyHolder first("first");
        first->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        // The objects and the root made for them.
        ASSERT_EQ(first->GetObjectCount(), static_cast<uint32_t>(kObjects) + 1);
        withNoneLive = registry.GetTableBytes();
    }
    SHierarchyHolder holder("holder");
    holder->LoadHierarchyFromNode(ParseXmlText("<HIERARCHY><OBJECT CLASSNAME=\"CHierarchyObject\" GUID=\"" +
                                               guidText(kObjects / 2) + "\" NAME=\"Live\"/></HIERARCHY>"),
                                  true, nullptr);
    ASSERT_TRUE(registry.FindObjectByGuid(ParseGuid(guidText(kObjects / 2).c_str())));
    SHierarchyHolder second("second");
    second->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    EXPECT_EQ(second->GetObjectCount(), static_cast<uint32_t>(kObjects) + 1);
    EXPECT_LE(registry.GetTableBytes(), withNoneLive);
    EXPECT_EQ(registry.GetReservedCount(), 0u);
}

// ---- XML saving ----------------------------------------------------------------------------------------

TEST(HierarchyXmlSave, WritesHierarchyAndObjectElements)
{
    SHierarchyHolder hierarchy("saved");
    auto lamp = MakeLinked(*hierarchy.m_Hierarchy, "Lamp", nullptr, 5);
    auto plain = MakeLinked(*hierarchy.m_Hierarchy, "Plain", lamp, 0);
    lamp->SetEditorHidden(true);
    hierarchy->SetModified(true);
    const std::string text = SaveXml(*hierarchy.m_Hierarchy);
    EXPECT_FALSE(hierarchy->IsModified());
    const std::string expected = "<HIERARCHY>\n"
                                 "\t<OBJECT CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                                 GuidToString(hierarchy->GetRoot()->GetGuid()) +
                                 "\" NAME=\"saved\">\n"
                                 "\t\t<OBJECT CLASSNAME=\"CLinkedObject\" GUID=\"" +
                                 GuidToString(lamp->GetGuid()) +
                                 "\" HIDDEN=\"1\" NAME=\"Lamp\">\n"
                                 "\t\t\t<SCHEMA>\n"
                                 "\t\t\t\t<PROPERTY NAME=\"Level\">5</PROPERTY>\n"
                                 "\t\t\t</SCHEMA>\n"
                                 "\t\t\t<OBJECT CLASSNAME=\"CLinkedObject\" GUID=\"" +
                                 GuidToString(plain->GetGuid()) +
                                 "\" NAME=\"Plain\"/>\n"
                                 "\t\t</OBJECT>\n"
                                 "\t</OBJECT>\n"
                                 "</HIERARCHY>\n";
    EXPECT_EQ(text, expected);

    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    hierarchy->SaveToNode(node, lamp, false);
    ASSERT_EQ(node->GetChildCount(), 1u);
    EXPECT_EQ(node->GetChild(0u)->GetChildCount(), 1u) << "only the schema, no child objects";
}

// An object with nothing to write gets no schema element, and the element made for it and left empty is
// dropped without keeping anything alive: every save kept its whole document until shutdown.
TEST(HierarchyXmlSave, ADocumentWithObjectsWithoutFieldsIsFreedWithItsLastHolder)
{
    SHierarchyHolder hierarchy("saved");
    auto lamp = MakeLinked(*hierarchy.m_Hierarchy, "Lamp", nullptr, 5);
    MakeLinked(*hierarchy.m_Hierarchy, "Plain", lamp, 0);
    const size_t kept = CXMLNodeEx::KeptNodeCount();
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    hierarchy->SaveToNode(node);
    const std::weak_ptr<IXMLNode> element = node->GetChild(0u);
    ASSERT_FALSE(element.expired());
    node.reset();
    EXPECT_TRUE(element.expired()) << "the saved document outlived its last holder";
    EXPECT_EQ(CXMLNodeEx::KeptNodeCount(), kept);
}

TEST(HierarchyXmlSave, SavesThroughTheFileSystemReplacingTheOldFile)
{
    STree tree("atomic");
    const std::filesystem::path folder = std::filesystem::absolute("saves");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "atomic.nilomap") << "old content that is longer than nothing";
    (*tree).Save("atomic.nilomap", folder.string(), tree.m_Door, true);
    std::ifstream in(folder / "atomic.nilomap");
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<IXMLNode> node = ParseXmlText(written);
    ASSERT_EQ(node->GetChildCount(), 1u);
    EXPECT_STREQ(node->GetChild(0u)->GetAttribute("NAME"), "Door");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file is left beside the save";
    std::filesystem::remove_all(folder);
}

// ---- Round trips ---------------------------------------------------------------------------------------

TEST(HierarchyRoundTrip, XmlAndBinaryGiveIdenticalTrees)
{
    enum EForm
    {
        kXml,
        kBinary
    };
    for (const EForm form : {kXml, kBinary})
    {
        std::string bytes;
        std::string original;
        {
            STree tree("round");
            original = DumpTree(*tree);
            bytes = form == kXml ? SaveXml(*tree) : SaveBinaryCopy(*tree);
        }
        SHierarchyHolder loaded("round");
        if (form == kXml)
            loaded->LoadHierarchyFromNode(ParseXmlText(bytes), true, nullptr);
        else
            loaded->LoadBinary(ReaderOver(bytes), true, nullptr);
        EXPECT_EQ(DumpTree(*loaded.m_Hierarchy), original) << "form " << form;
    }
}

// Both loads reserve a parent's list from its stored count and index a wide one's names from its first child.
// Every name must still be found as a walk of the list finds it, and a name a sibling already holds must
// still be made unique, from the XML document and from the binary copy (where the tree holds the renamed
// one).
TEST(HierarchyRoundTrip, AWideLoadedParentFindsEveryChildAndRenamesADuplicateName)
{
    std::string children;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
    {
        names.push_back(i == 25 ? "child3" : "child" + std::to_string(i));
        children += "<OBJECT NAME=\"" + names.back() + "\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                    NewGuidText() + "\"/>";
    }
    const std::string xml = "<HIERARCHY><OBJECT NAME=\"wide\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                            NewGuidText() + "\"><OBJECT NAME=\"parent\" CLASSNAME=\"CLinkedObject\" GUID=\"" +
                            NewGuidText() + "\">" + children + "</OBJECT></OBJECT></HIERARCHY>";
    std::string binary;
    for (const bool fromBinary : {false, true})
    {
        SHierarchyHolder loaded("wide");
        if (fromBinary)
            loaded->LoadBinary(ReaderOver(binary), true, nullptr);
        else
            loaded->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        std::shared_ptr<CHierarchyObject> parent = loaded->FindObjectByPath("wide.parent");
        ASSERT_TRUE(parent) << "binary " << fromBinary;
        ASSERT_EQ(parent->GetChildCount(), 40u) << "binary " << fromBinary;
        EXPECT_EQ(parent->GetChild(25)->GetName(), "child3_1") << "binary " << fromBinary;
        for (uint32_t i = 0; i < parent->GetChildCount(); ++i)
        {
            CHierarchyObject* child = parent->GetChildren()[i];
            EXPECT_EQ(parent->FindChildPtr(child->GetName()), child) << "binary " << fromBinary << ", " << i;
        }
        EXPECT_EQ(parent->FindChildPtr("child40"), nullptr);
        if (!fromBinary)
            binary = SaveBinaryCopy(*loaded.m_Hierarchy);
    }
}

TEST(HierarchyRoundTrip, FilesWrittenByAnEarlierBuildLoadTheSameTree)
{
    std::string xml;
    std::string binary;
    std::string original;
    {
        STree tree("earlier");
        auto lamp = (*tree).CreateObject<CHierarchyObject2D>("Lamp shade with a longer name", tree.m_Lamp);
        lamp->SetPosition(vec2{12.5f, -3.0f});
        original = CommittedFixture("hierarchy/tree_before.txt", DumpTree(*tree));
        xml = CommittedFixture("hierarchy/tree_before.nilomap", SaveXml(*tree));
        binary = CommittedFixture("hierarchy/tree_before.nilobin", SaveBinaryCopy(*tree));
    }
    ASSERT_FALSE(original.empty());
    for (const bool fromXml : {true, false})
    {
        SHierarchyHolder loaded("earlier");
        if (fromXml)
            loaded->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        else
            loaded->LoadBinary(ReaderOver(binary), true, nullptr);
        EXPECT_EQ(DumpTree(*loaded.m_Hierarchy), original) << (fromXml ? "xml" : "binary");
        auto lamp = DynamicCast<CHierarchyObject2D>(
            loaded->GetRoot()->FindChild("Lamp")->FindChild("Lamp shade with a longer name"));
        ASSERT_TRUE(lamp);
        EXPECT_EQ(lamp->GetPosition().x, 12.5f);
        EXPECT_EQ(lamp->GetPosition().y, -3.0f);
    }
}

// A load, binary or XML, lays its objects out in the order it makes them (parents first), and an object held
// after its hierarchy is gone keeps the memory of that load alive only as long as it is held: it stays
// readable (the sanitizer's build would report a use after free) and the memory goes with its last reference.
TEST(HierarchyLoad, ALoadsObjectsLieInLoadOrderAndOneHeldOutlivesItsHierarchy)
{
    std::string xml;
    std::string binary;
    {
        SHierarchyHolder source("arena");
        std::shared_ptr<CHierarchyObject> group;
        for (int i = 0; i < 600; ++i)
        {
            std::shared_ptr<CLinkedObject> object = MakeLinked(
                *source.m_Hierarchy, "object" + std::to_string(i), i % 50 == 0 ? nullptr : group, i);
            if (i % 50 == 0)
                group = object;
        }
        xml = SaveXml(*source.m_Hierarchy);
        binary = SaveBinaryCopy(*source.m_Hierarchy);
    }
    for (const bool fromXml : {false, true})
    {
        SCOPED_TRACE(fromXml ? "xml" : "binary");
        // Parsed before the count is taken: the document is no object of the load.
        std::shared_ptr<IXMLNode> document = fromXml ? ParseXmlText(xml) : nullptr;
        const size_t slabsBefore = CObjectArena::GetLiveSlabCount();
        std::shared_ptr<CHierarchyObject> held;
        {
            SHierarchyHolder loaded("arena");
            if (fromXml)
                loaded->LoadHierarchyFromNode(document, true, nullptr);
            else
                loaded->LoadBinary(ReaderOver(binary), true, nullptr);
            ASSERT_EQ(loaded->GetObjectCount(), 601u);
            std::vector<uintptr_t> addresses;
            for (CHierarchyIterator walk(loaded->GetRoot());
                 std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
                addresses.push_back(reinterpret_cast<uintptr_t>(object.get()));
            ASSERT_EQ(addresses.size(), 601u);
            size_t slabs = 1;
            for (size_t i = 1; i < addresses.size(); ++i)
            {
                const uintptr_t mask = ~uintptr_t{CObjectArena::kSlabBytes - 1};
                if ((addresses[i] & mask) != (addresses[i - 1] & mask))
                    ++slabs;
                else
                    EXPECT_GT(addresses[i], addresses[i - 1]) << "object " << i << " before its predecessor";
            }
            EXPECT_LE(slabs, 601 * 1024 / CObjectArena::kSlabBytes + 1);
            EXPECT_EQ(CObjectArena::GetLiveSlabCount(), slabsBefore + slabs);
            held = FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, "object1");
            ASSERT_TRUE(held);
        }
        EXPECT_EQ(held->GetName(), "object1");
        EXPECT_EQ(std::static_pointer_cast<CLinkedObject>(held)->m_Level, 1);
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), slabsBefore + 1);
        held.reset();
        EXPECT_EQ(CObjectArena::GetLiveSlabCount(), slabsBefore);
    }
}

// The closing OnLoad walk reaches every loaded object exactly once while OnLoads edit the lists it walks: a
// sibling destroyed before its turn is never told (nor reached freed), one destroyed after its turn does not
// make the walk skip the next, and an object made meanwhile was not loaded, so it is not told.
TEST(HierarchyLoad, OnLoadsThatEditTheirParentsListLeaveTheWalkOnTheLoadedObjects)
{
    std::string xml;
    std::string binary;
    {
        SHierarchyHolder source("edits");
        const std::vector<std::pair<std::string, int32_t>> children = {
            {"P0", 0}, {"P1", 1}, {"P2", 0}, {"P3", 2}, {"P4", 0}, {"P5", 3}, {"P6", 0}};
        std::shared_ptr<CHierarchyObject> last;
        for (const auto& [name, act] : children)
        {
            auto object = source->CreateObject<CListEditingObject>(name, nullptr);
            object->m_Act = act;
            last = object;
        }
        source->CreateObject<CListEditingObject>("P6a", last)->m_Act = 0;
        xml = SaveXml(*source.m_Hierarchy);
        binary = SaveBinaryCopy(*source.m_Hierarchy);
    }
    for (const bool fromBinary : {false, true})
    {
        Journal().clear();
        SHierarchyHolder loaded("edits");
        if (fromBinary)
            loaded->LoadBinary(ReaderOver(binary), true, nullptr);
        else
            loaded->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        const std::vector<std::string> told = {"P0.OnLoad", "P1.OnLoad", "P2.OnLoad", "P3.OnLoad",
                                               "P5.OnLoad", "P6.OnLoad", "P6a.OnLoad"};
        EXPECT_EQ(Journal(), told) << "binary " << fromBinary;
        std::vector<std::string> names;
        for (CHierarchyObject* child : loaded->GetRoot()->GetChildren())
            names.push_back(child->GetName());
        const std::vector<std::string> left = {"P1", "P2", "P3", "P5", "P6", "P5made"};
        EXPECT_EQ(names, left) << "binary " << fromBinary;
    }
}

// A wide parent's children are found by name after either load as a walk of its list finds them, for names
// of every length the index reads differently (empty, up to three bytes, one word, two, longer) that differ
// only in their first, middle or last byte, for a name the file holds twice (the second is made unique on
// load, its look-up going through the index the load is filling) and after renames once loaded.
TEST(HierarchyLoad, AWideParentFindsItsLoadedChildrenByNameAsAWalkOfItsListDoes)
{
    const std::string longName(40, 'n');
    auto changed = [](std::string name, size_t at) { return name.replace(at, 1, 1, 'x'); };
    std::vector<std::string> names{"", "a", "ab", "xb", "abc", "axc", "abx", "abcd", "abcdefg", "abcdefgh",
                                   "xbcdefgh", "abcdefgx", "abcdefghi", "abcdefghijklmnop", "abcdefghxjklmnop",
                                   "abcdefghijklmnopq", "abcdefghijklmnopx", longName, changed(longName, 0),
                                   changed(longName, 20), changed(longName, 39), "child", "child_1"};
    for (int i = 0; i < 40; ++i)
        names.push_back("child" + std::to_string(i));
    std::string xml;
    std::string binary;
    {
        SHierarchyHolder source("names");
        std::shared_ptr<CHierarchyObject> parent = Make(*source.m_Hierarchy, "parent", nullptr);
        for (const std::string& name : names)
            ASSERT_EQ(Make(*source.m_Hierarchy, name, parent)->GetName(), name);
        // Set without the uniqueness check: the file holds "abc" twice.
        FindObjectNamed<CHierarchyObject>(*source.m_Hierarchy, "child7")->SetName("abc");
        xml = SaveXml(*source.m_Hierarchy);
        binary = SaveBinaryCopy(*source.m_Hierarchy);
    }
    std::vector<std::string> asked = names;
    for (const char* other : {"abc_1", "abcdefghijklmnopqr", "abcdefghijklmno", "child40", "ac", "x"})
        asked.push_back(other);
    for (const bool fromXml : {true, false})
    {
        SCOPED_TRACE(fromXml ? "xml" : "binary");
        SHierarchyHolder loaded("names");
        if (fromXml)
            loaded->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        else
            loaded->LoadBinary(ReaderOver(binary), true, nullptr);
        std::shared_ptr<CHierarchyObject> parent = loaded->GetRoot()->FindChild("parent");
        ASSERT_TRUE(parent);
        ASSERT_EQ(parent->GetChildCount(), names.size());
        auto walk = [&parent](const std::string& name) -> CHierarchyObject*
        {
            for (CHierarchyObject* child : parent->GetChildren())
            {
                if (child->GetName() == name)
                    return child;
            }
            return nullptr;
        };
        ASSERT_TRUE(walk("abc_1"));
        EXPECT_EQ(walk("child7"), nullptr);
        CHierarchyObject* const twin = walk("abc_1");
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"loaded", [] {}},
            {"renamed", [&] { EXPECT_TRUE(twin->Rename("child7")); }},
            {"renamed to a longer name", [&] { EXPECT_TRUE(walk("ab")->Rename("abcdefghijklmnopqrstu")); }},
            {"a rename to a taken name refused", [&] { EXPECT_FALSE(walk("a")->Rename("abcdefgx")); }},
            {"a name shared by a set name", [&] { walk("abcd")->SetName(longName); }},
        };
        for (const auto& [what, step] : steps)
        {
            step();
            for (const std::string& name : asked)
                EXPECT_EQ(parent->FindChildPtr(name), walk(name)) << what << ": '" << name << "'";
        }
        EXPECT_EQ(parent->FindChildPtr("abcdefghijklmnopqrstu"), walk("abcdefghijklmnopqrstu"));
        EXPECT_NE(walk("abcdefghijklmnopqrstu"), nullptr);
    }
}

TEST(HierarchyBinary, LeafRootWritesTheShortRecordHeader)
{
    SHierarchyHolder hierarchy("leaf");
    hierarchy->GetRoot();
    auto saver = std::make_shared<CGameSaver>();
    std::shared_ptr<IStream> memory = MemoryStream::Create("leaf");
    ASSERT_TRUE(saver->InitSaver(StreamWriter::Create(memory, false)));
    hierarchy->SaveBinary(saver);
    ASSERT_TRUE(saver->FinishSaver());
    const std::string bytes = StreamBytes(memory);
    const size_t chunk = bytes.find('\x17');
    ASSERT_NE(chunk, std::string::npos);
    // header, 3-byte length, count 1, one 16-byte identifier, root count 1, then the record.
    EXPECT_EQ(bytes.substr(chunk + 4, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(chunk + 24, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(static_cast<uint8_t>(bytes[chunk + 28]), 0x92);
}

// Another thread may look objects up while a binary load runs. An object it finds must be the loaded one
// whole: named, placed under its parent and with its record read, not one entered in the registry while
// its load was still going on.
TEST(HierarchyBinary, ALookUpDuringALoadFindsNoObjectOrAWholeOne)
{
    constexpr int kChildren = 3000;
    std::string bytes;
    std::vector<NILO_GUID> guids;
    {
        SHierarchyHolder source("watched");
        auto group = MakeLinked(*source.m_Hierarchy, "group", nullptr, 1);
        for (int i = 0; i < kChildren; ++i)
            guids.push_back(
                MakeLinked(*source.m_Hierarchy, "c" + std::to_string(i), group, i + 2)->GetGuid());
        bytes = SaveBinaryCopy(*source.m_Hierarchy);
    }
    SHierarchyHolder loaded("watched");
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::vector<std::string> faults;
    std::thread watcher(
        [&]()
        {
            while (!done.load())
            {
                for (int i = kChildren - 1; i >= 0; i -= 7)
                {
                    auto object =
                        DynamicCast<CLinkedObject>(CObjectRegistry::Get().FindObjectByGuid(guids[i]));
                    if (!object)
                        continue;
                    seen.fetch_add(1);
                    if (object->GetName() != "c" + std::to_string(i) || object->GetParent() == nullptr ||
                        object->m_Level != i + 2)
                    {
                        faults.push_back("c" + std::to_string(i));
                        return;
                    }
                }
            }
        });
    loaded->LoadBinary(ReaderOver(bytes), true, nullptr);
    done.store(true);
    watcher.join();
    EXPECT_TRUE(faults.empty()) << "found before its load was done: " << faults.front();
    auto group = FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, "group");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetChildCount(), static_cast<uint32_t>(kChildren));
    for (int i = 0; i < kChildren; i += 499)
        EXPECT_TRUE(CObjectRegistry::Get().FindObjectByGuid(guids[i])) << i;
}

// Object code a load runs may take locks that are held elsewhere while the registry is used (an object's
// last reference dropped under them): the registry's lock must be free while it runs, or the two threads
// wait on each other.
TEST(HierarchyBinary, ObjectCodeRunsWhileTheRegistryAnswersOtherThreads)
{
    std::string bytes;
    {
        SHierarchyHolder source("probed");
        auto group = Make<CProbingObject>(*source.m_Hierarchy, "group", nullptr);
        for (int i = 0; i < 3; ++i)
            Make<CProbingObject>(*source.m_Hierarchy, "p" + std::to_string(i), group);
        bytes = SaveBinaryCopy(*source.m_Hierarchy);
    }
    CProbingObject::s_Answered = 0;
    CProbingObject::s_Unanswered = 0;
    CProbingObject::s_Probe = CProbingObject::PROBE_LOOK_UP;
    SHierarchyHolder loaded("probed");
    loaded->LoadBinary(ReaderOver(bytes), true, nullptr);
    CProbingObject::s_Probe = CProbingObject::PROBE_NONE;
    for (std::thread& lookUp : CProbingObject::s_LookUps)
        lookUp.join();
    CProbingObject::s_LookUps.clear();
    EXPECT_EQ(CProbingObject::s_Unanswered, 0);
    EXPECT_EQ(CProbingObject::s_Answered, 4);
    auto group = FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, "group");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetChildCount(), 3u);
    EXPECT_EQ(CObjectRegistry::Get().FindObjectByGuid(group->GetGuid()), group);
}

// An identifier the loaded object was to enter under, taken by another object while the record was read:
// the one already there keeps it and the loaded one goes, reported as a duplicate, with everything below it.
TEST(HierarchyBinary, AnIdentifierTakenWhileTheRecordIsReadKeepsItsObject)
{
    std::string bytes;
    NILO_GUID taken;
    {
        SHierarchyHolder source("raced");
        auto group = MakeLinked(*source.m_Hierarchy, "group", nullptr, 1);
        auto contested = Make<CProbingObject>(*source.m_Hierarchy, "contested", group);
        MakeLinked(*source.m_Hierarchy, "inside", contested, 2);
        MakeLinked(*source.m_Hierarchy, "after", group, 3);
        taken = contested->GetGuid();
        bytes = SaveBinaryCopy(*source.m_Hierarchy);
    }
    CCapturedLog log;
    const uint32_t reservedBefore = CObjectRegistry::Get().GetReservedCount();
    CProbingObject::s_Probe = CProbingObject::PROBE_TAKE_IDENTIFIER;
    SHierarchyHolder loaded("raced");
    loaded->LoadBinary(ReaderOver(bytes), true, nullptr);
    CProbingObject::s_Probe = CProbingObject::PROBE_NONE;
    ASSERT_EQ(CProbingObject::s_StandIns.size(), 1u);
    NILO_GUID standInGuid = CProbingObject::s_StandIns.front()->GetGuid();
    standInGuid.Instance = 0;
    EXPECT_EQ(standInGuid, taken);
    EXPECT_EQ(CObjectRegistry::Get().FindObjectByGuid(CProbingObject::s_StandIns.front()->GetGuid()),
              CProbingObject::s_StandIns.front());
    EXPECT_TRUE(log.Has("Object with guid " + GuidToString(CProbingObject::s_StandIns.front()->GetGuid()) +
                        " already exists in hierarchy raced"));
    EXPECT_TRUE(log.Has("Failed to load object: contested"));
    EXPECT_FALSE(FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, "contested"));
    EXPECT_FALSE(FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, "inside"));
    auto group = FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy, "group");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildCount(), 1u);
    EXPECT_EQ(group->GetChild(0u)->GetName(), "after");
    EXPECT_EQ(CObjectRegistry::Get().GetReservedCount(), reservedBefore);
    CProbingObject::s_StandIns.clear();
}

// A binary load's fill claims the identifier its list names next, and the next record takes that claim
// only when it is of that identifier. A list that parts from the records (an object left out of it, an
// identifier listed that no record has, the whole list turned round) must still put every object under its
// own identifier, and leave no reservation behind.
TEST(HierarchyBinary, RecordsThatPartFromTheirListEnterUnderTheirOwnIdentifiers)
{
    enum EList
    {
        LIST_AS_WRITTEN,
        LIST_WITHOUT_ONE,
        LIST_WITH_AN_EXTRA,
        LIST_TURNED_ROUND
    };
    std::string savedTree;
    std::vector<NILO_GUID> order;
    std::map<EList, std::string> streams;
    {
        SHierarchyHolder source("parted");
        auto group = MakeLinked(*source.m_Hierarchy, "group", nullptr, 1);
        for (int i = 0; i < 6; ++i)
        {
            auto child = MakeLinked(*source.m_Hierarchy, "c" + std::to_string(i), group, 10 + i);
            if (i % 2 == 1)
                MakeLinked(*source.m_Hierarchy, "inner" + std::to_string(i), child, 20 + i);
        }
        savedTree = DumpTree(*source.m_Hierarchy);
        // The records' order: parents first, children in order.
        std::function<void(CHierarchyObject&)> list = [&](CHierarchyObject& object)
        {
            order.push_back(object.GetGuid());
            for (CHierarchyObject* child : object.GetChildren())
                list(*child);
        };
        list(*source->GetRoot());
        for (const EList form : {LIST_AS_WRITTEN, LIST_WITHOUT_ONE, LIST_WITH_AN_EXTRA, LIST_TURNED_ROUND})
        {
            std::vector<NILO_GUID> listed = order;
            if (form == LIST_WITHOUT_ONE)
                listed.erase(listed.begin() + 4);
            else if (form == LIST_WITH_AN_EXTRA)
                listed.insert(listed.begin() + 5, NewNiloGuid());
            else if (form == LIST_TURNED_ROUND)
                std::reverse(listed.begin(), listed.end());
            auto saver = std::make_shared<CGameSaver>();
            std::shared_ptr<IStream> memory = MemoryStream::Create("parted");
            ASSERT_TRUE(saver->InitSaver(StreamWriter::Create(memory, false)));
            ASSERT_TRUE(saver->BeginChunk(kHierarchyChunkId, kHierarchyFormVersion, false));
            saver->Write(static_cast<uint32_t>(listed.size()));
            for (const NILO_GUID& guid : listed)
                saver->WriteGuid(guid);
            saver->Write(1u);
            source->SaveObjectBinary(*saver, *source->GetRoot(), true);
            saver->EndChunk();
            ASSERT_TRUE(saver->FinishSaver());
            streams[form] = StreamBytes(memory);
        }
    }
    for (const auto& [form, bytes] : streams)
    {
        const uint32_t countBefore = CObjectRegistry::Get().GetCount();
        const uint32_t reservedBefore = CObjectRegistry::Get().GetReservedCount();
        SHierarchyHolder loaded("parted");
        SHierarchyLoadParams params;
        params.m_Loader = std::make_shared<CGameLoader>();
        ASSERT_TRUE(params.m_Loader->InitLoader(ReaderOver(bytes)));
        loaded->LoadBinary(nullptr, true, &params);
        EXPECT_EQ(DumpTree(*loaded.m_Hierarchy), savedTree) << form;
        uint32_t objects = 0;
        for (CHierarchyIterator walk(loaded->GetRoot());
             std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
        {
            ++objects;
            EXPECT_EQ(CObjectRegistry::Get().FindObjectByGuid(object->GetGuid()), object)
                << form << ": " << object->GetName();
        }
        EXPECT_EQ(objects, static_cast<uint32_t>(order.size())) << form;
        EXPECT_EQ(CObjectRegistry::Get().GetCount(), countBefore + objects) << form;
        EXPECT_EQ(CObjectRegistry::Get().GetReservedCount(), reservedBefore) << form;
    }
}

TEST(HierarchyPlainStream, BlockLayoutAndRoundTrip)
{
    STree tree("plain");
    const std::string bytes = SavePlain(*tree, tree.m_Key);
    ASSERT_GE(bytes.size(), 34u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x07\x01", 2));
    uint32_t length = 0;
    uint32_t count = 0;
    std::memcpy(&length, bytes.data() + 2, 4);
    std::memcpy(&count, bytes.data() + 6, 4);
    EXPECT_EQ(length, bytes.size());
    EXPECT_EQ(count, 1u) << "only the saved subtree is listed";
    EXPECT_EQ(bytes.substr(30, 6), std::string("\x01\x00\x00\x00\x02\x01", 6));

    auto holder = MakeLinked(*tree, "Holder", nullptr);
    EXPECT_TRUE((*tree).LoadStreamObjects(ReaderOver(bytes), holder, nullptr));
    ASSERT_EQ(holder->GetChildCount(), 1u);
    auto copy = DynamicCast<CLinkedObject>(holder->GetChild(0u));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "Key");
    EXPECT_EQ(copy->m_Level, 7);
    EXPECT_TRUE(copy->IsEditorHidden());
    EXPECT_NE(copy->GetGuid(), tree.m_Key->GetGuid());
}

// A copy through the plain stream sizes each child list once, from the count its record gives: growing the
// list child by child took a block at each doubling, for the list and its frame entries, in every copy of
// an effect. A count its record cannot hold takes no more room than the bytes left could fill.
TEST(HierarchyPlainStream, ACopySizesEachChildListOnceFromItsRecord)
{
    STree tree("plain");
    CHierarchy& h = *tree;
    for (int i = 0; i < 4; ++i)
        MakeLinked(h, "Step" + std::to_string(i), tree.m_Door, i);
    const std::string door = SavePlain(h, tree.m_Door);
    // The lamp has no children: its record, and so the block, ends with its child count.
    std::string lying = SavePlain(h, tree.m_Lamp);
    lying.replace(lying.size() - 4, 4, "\xFF\xFF\xFF\x7F");
    auto holder = MakeLinked(h, "Holder", nullptr);
    ASSERT_TRUE(h.LoadStreamObjects(ReaderOver(door), holder, nullptr));
    ASSERT_TRUE(h.LoadStreamObjects(ReaderOver(lying), holder, nullptr));
    ASSERT_EQ(holder->GetChildCount(), 2u);
    const CHierarchyObject* copy = holder->GetChildPtr(0);
    EXPECT_EQ(copy->GetChildCount(), 5u);
    EXPECT_EQ(copy->GetChildren().capacity(), 5u);
    const CHierarchyObject* lamp = holder->GetChildPtr(1);
    EXPECT_EQ(lamp->GetName(), "Lamp");
    EXPECT_EQ(lamp->GetChildCount(), 0u);
    EXPECT_EQ(lamp->GetChildren().capacity(), 0u);
}

// Plain-stream copies made one after another (a hint's effect on every object) set up their identifiers in
// the replacer the copy before gave back, without blocks: each maps the identifier a live object holds to a
// fresh one, leaves a free one as it is, and keeps its own list of what it reserved. A replacer a caller
// still holds is not handed out again, and keeps its mappings.
TEST(HierarchyPlainStream, CopiesInTurnSetUpTheirIdentifiersWithoutBlocks)
{
    STree tree("plain");
    CHierarchy& h = *tree;
    NILO_GUID live = tree.m_Door->GetGuid();
    live.Instance = h.GetInstanceTag();
    NILO_GUID free = NewNiloGuid();
    free.Instance = h.GetInstanceTag();
    std::string list(4 + 2 * sizeof(NILO_GUID), '\0');
    const uint32_t count = 2;
    std::memcpy(list.data(), &count, 4);
    std::memcpy(list.data() + 4, &live, sizeof live);
    std::memcpy(list.data() + 4 + sizeof live, &free, sizeof free);
    const auto setUp = [&h, &list](long* made)
    {
        std::shared_ptr<IStreamReader> reader = ReaderOver(list);
        uint32_t read = 0;
        const CAllocationCount blocks;
        std::shared_ptr<CGuidReplacer> replacer = h.CreateGuidReplacer(*reader, read, static_cast<uint32_t>(list.size()));
        if (made != nullptr)
            *made = blocks.Made();
        EXPECT_EQ(read, list.size());
        return replacer;
    };
    const auto release = [](const CGuidReplacer& replacer)
    { CObjectRegistry::Get().ReleaseReservations(replacer.GetReserved().data(), replacer.GetReserved().size()); };
    std::vector<NILO_GUID> fresh;
    for (int copy = 0; copy < 4; ++copy)
    {
        SCOPED_TRACE(copy);
        long made = -1;
        std::shared_ptr<CGuidReplacer> replacer = setUp(&made);
        ASSERT_TRUE(replacer);
        if (copy > 0)
            EXPECT_EQ(made, 0);
        EXPECT_EQ(replacer->GetCount(), 1u);
        const NILO_GUID mapped = replacer->Replace(live);
        EXPECT_NE(mapped, live);
        EXPECT_EQ(replacer->Replace(free), free);
        EXPECT_EQ(replacer->GetReserved(), (std::vector<NILO_GUID>{mapped, free}));
        EXPECT_TRUE(std::find(fresh.begin(), fresh.end(), mapped) == fresh.end()) << "each copy's own";
        fresh.push_back(mapped);
        release(*replacer);
    }
    std::shared_ptr<CGuidReplacer> held = setUp(nullptr);
    ASSERT_TRUE(held);
    const NILO_GUID heldMapping = held->Replace(live);
    release(*held);
    std::shared_ptr<CGuidReplacer> next = setUp(nullptr);
    ASSERT_TRUE(next);
    EXPECT_NE(next, held);
    EXPECT_EQ(held->Replace(live), heldMapping);
    EXPECT_EQ(held->GetReserved(), (std::vector<NILO_GUID>{heldMapping, free}));
    release(*next);
}

// A thread's kept replacer and marks are gone once its own objects are destroyed at its end; a copy set up
// by one of those objects' destructors (an object of the thread's that loads as it goes) makes its own.
TEST(HierarchyPlainStream, ACopySetUpAsItsThreadEndsMakesItsOwnReplacer)
{
    STree tree("plain");
    CHierarchy& h = *tree;
    NILO_GUID live = tree.m_Door->GetGuid();
    live.Instance = h.GetInstanceTag();
    std::string list(4 + sizeof(NILO_GUID), '\0');
    const uint32_t count = 1;
    std::memcpy(list.data(), &count, 4);
    std::memcpy(list.data() + 4, &live, sizeof live);
    struct SSetUp
    {
        CHierarchy& m_Hierarchy;
        const std::string& m_List;
        NILO_GUID m_Live;
        bool Run() const
        {
            uint32_t read = 0;
            std::shared_ptr<CGuidReplacer> replacer = m_Hierarchy.CreateGuidReplacer(
                *ReaderOver(m_List), read, static_cast<uint32_t>(m_List.size()));
            if (!replacer || replacer->GetCount() != 1 || replacer->Replace(m_Live) == m_Live)
                return false;
            CObjectRegistry::Get().ReleaseReservations(replacer->GetReserved().data(), replacer->GetReserved().size());
            return read == m_List.size();
        }
    };
    bool atEnd = false;
    struct SAtThreadEnd
    {
        const SSetUp* m_SetUp = nullptr;
        bool* m_Done = nullptr;
        ~SAtThreadEnd()
        {
            if (m_SetUp != nullptr)
                *m_Done = m_SetUp->Run();
        }
    };
    const SSetUp setUp{h, list, live};
    std::thread(
        [&]()
        {
            // Made before the thread's kept replacer, so destroyed after it.
            thread_local SAtThreadEnd end;
            end.m_SetUp = &setUp;
            end.m_Done = &atEnd;
            EXPECT_TRUE(setUp.Run());
        })
        .join();
    EXPECT_TRUE(atEnd);
}

// ---- Cloning and templates -----------------------------------------------------------------------------

TEST(HierarchyClone, ClonesBesideItselfWithFreshIdentifiersAndInnerReferences)
{
    for (const bool binary : {false, true})
    {
        STree tree("clone");
        CHierarchy& h = *tree;
        auto root = h.GetRoot();
        auto first =
            binary ? h.CloneObjectBinary(tree.m_Door, root, nullptr) : h.CloneObject(tree.m_Door, root);
        auto second =
            binary ? h.CloneObjectBinary(tree.m_Door, root, nullptr) : h.CloneObject(tree.m_Door, root);
        ASSERT_TRUE(first && second) << binary;
        EXPECT_EQ(first->GetName(), "Door_cloned");
        EXPECT_EQ(second->GetName(), "Door_1");
        EXPECT_EQ(tree.m_Door->GetName(), "Door");
        auto door = DynamicCast<CLinkedObject>(first);
        auto key = DynamicCast<CLinkedObject>(door->FindChild("Key"));
        ASSERT_TRUE(key);
        EXPECT_NE(door->GetGuid(), tree.m_Door->GetGuid());
        EXPECT_NE(key->GetGuid(), tree.m_Key->GetGuid());
        EXPECT_EQ(door->m_Partner.lock(), key) << "a reference inside the copy points into the copy";
        door->FireTrigger("OnPing");
        EXPECT_EQ(key->m_Pings, 1);
        EXPECT_EQ(tree.m_Key->m_Pings, 0);

        auto lampCopy = DynamicCast<CLinkedObject>(h.CloneObject(tree.m_Lamp, tree.m_Door));
        ASSERT_TRUE(lampCopy);
        EXPECT_EQ(lampCopy->GetName(), "Lamp") << "another parent keeps the name";
        EXPECT_EQ(lampCopy->m_Partner.lock(), tree.m_Door) << "a reference outside the copy is kept";
    }
}

// A list of references inside the copy follows it as a single one does (a card's "show the face" action in a
// copied piece once showed the template's face); a listed object outside the copy stays named.
TEST(HierarchyClone, AListOfReferencesInsideTheCopyPointsIntoTheCopy)
{
    for (const bool binary : {false, true})
    {
        SHierarchyHolder holder("clone-list");
        CHierarchy& h = *holder.m_Hierarchy;
        auto root = h.GetRoot();
        auto card = h.CreateObject<CHierarchyObject>("Card", root);
        auto face = h.CreateObject<CHierarchyObject>("Face", card);
        auto turn = h.CreateObject<CTargetList>("Turn", card);
        auto table = h.CreateObject<CHierarchyObject>("Table", root);
        turn->m_Targets = {reference_ptr<CHierarchyObject>(face), reference_ptr<CHierarchyObject>(table)};
        auto copy = binary ? h.CloneObjectBinary(card, root, nullptr) : h.CloneObject(card, root);
        ASSERT_TRUE(copy) << binary;
        auto copiedTurn = DynamicCast<CTargetList>(copy->FindChild("Turn"));
        auto copiedFace = copy->FindChild("Face");
        ASSERT_TRUE(copiedTurn && copiedFace) << binary;
        ASSERT_EQ(copiedTurn->m_Targets.size(), 2u) << binary;
        EXPECT_EQ(copiedTurn->m_Targets[0].lock(), copiedFace) << "binary " << binary;
        EXPECT_EQ(copiedTurn->m_Targets[1].lock(), table) << "binary " << binary;
        EXPECT_EQ(turn->m_Targets[0].lock(), face) << "the source keeps its own";
    }
}

TEST(HierarchyClone, CloneInLocationEntersTheLocation)
{
    STree tree("located");
    (*tree).EnterLocation();
    Journal().clear();
    auto copy = (*tree).CloneObject(tree.m_Door, (*tree).GetRoot());
    ASSERT_TRUE(copy);
    const std::vector<std::string> tail(Journal().end() - 2, Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Door_cloned.EnterLocation", "Key.EnterLocation"}));
    (*tree).LeaveLocation();
}

namespace
{
class CTemplateProject final : public CRecordingProject
{
public:
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name, int32_t kind) override
    {
        m_Kinds.push_back(kind);
        return name == "Chest" ? m_Template : nullptr;
    }
    std::shared_ptr<CHierarchyObject> m_Template;
    std::vector<int32_t> m_Kinds;
};
} // namespace

TEST(HierarchyTemplates, CreatesFromTemplatesAndReportsFailures)
{
    STree templates("templates");
    SHierarchyHolder scene("scene");
    auto parent = MakeLinked(*scene.m_Hierarchy, "Parent", nullptr);
    CCapturedLog log;
    EXPECT_FALSE(scene->CreateFromTemplate("X", "Chest", parent));
    EXPECT_TRUE(log.HasLine("No Project in CreateFromTemplate!"));
    auto project = std::make_shared<CTemplateProject>();
    project->m_Template = templates.m_Door;
    scene->SetProject(project);
    EXPECT_FALSE(scene->CreateFromTemplate("X", "Chest", nullptr));
    EXPECT_TRUE(log.HasLine("No parent in CreateFromTemplate!"));
    EXPECT_FALSE(scene->CreateFromTemplate("X", "Barrel", parent));
    EXPECT_TRUE(log.HasLine("Unable to find template Barrel!"));
    auto chest = scene->CreateFromTemplate("MyChest", "Chest", parent, 2);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->GetName(), "MyChest");
    EXPECT_EQ(chest->GetHierarchy(), scene.m_Hierarchy);
    EXPECT_TRUE(chest->FindChild("Key"));
    EXPECT_EQ(project->m_Kinds, (std::vector<int32_t>{5, 2}));
}
} // namespace Tovra::Test
