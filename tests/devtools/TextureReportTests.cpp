// The texture information report in process, over the started root's content folder: which textures a
// project uses, lacks and leaves unused, the sources of each, the report and the used-texture list, the
// progress its listeners hear, and the texture resource tree it keeps in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Resources.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/support/CapturedLog.h"

namespace Tovra
{
// An object that names textures the ways content does: one file, a hitmap, a list and a flagged field.
class CTexturedProbe : public CHierarchyObject
{
    // Declares the type data that RegisterMembers fills. It also lets content name the class by
    // text, as the location files written below do with CLASSNAME="CTexturedProbe".
    TV_RTTI_CLASS(CTexturedProbe, CHierarchyObject)

public:
    std::string m_Texture;
    std::string m_Hitmap;
    std::vector<std::string> m_Pictures;
    // Registered with one extra flag bit beside the file name flag. The gather is expected to
    // carry that over to the texture's record as m_FlaggedField.
    std::string m_Flagged;
};
TV_RTTI_IMPLEMENT(CTexturedProbe, 0)
bool CTexturedProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The flags are joined to what AddField returns, so by then the field already belongs to the
    // class. Setting them on the bare field first would lose its text kind, and the gather would
    // pass over the file it names.
    type->AddField(CreateField("", "Picture", &CTexturedProbe::m_Texture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Hitmap file", &CTexturedProbe::m_Hitmap)) | FieldFlags(kFieldFileName);
    // One field stands for the whole list, so each entry is a reference of its own: {"a.png",
    // "c.png"} gives two records.
    type->AddField(CreateVectorField("", "Pictures", &CTexturedProbe::m_Pictures)) |
        FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Flagged", &CTexturedProbe::m_Flagged)) |
        FieldFlags(kFieldFileName | 0x20000);
    return true;
}

namespace Test
{
namespace
{
// Resolved against the working directory, whereas DumpsFolder goes by the executable's place. The
// tests need the working directory to be the one whose content folder the file system lists.
std::filesystem::path TextureContent()
{
    return std::filesystem::absolute("content");
}

std::filesystem::path DumpsFolder()
{
    return std::filesystem::path(ExecutableFolderUtf8()) / "dumps";
}

// A file that can't be opened reads as an empty string, so an absent report shows up as a failed
// comparison and not as an exception. Binary mode keeps the bytes as they were written.
std::string ReadDump(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Texture files of the content folder for one test, taken away again after it.
struct SContentFiles
{
    // Takes pairs of a name relative to the content folder and the bytes to write. Names may hold
    // folders, as "atlas/page.png" does; these are made first, since a stream doesn't create them.
    explicit SContentFiles(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, bytes] : files)
        {
            const std::filesystem::path path = TextureContent() / name;
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream closes at the end of this statement, so the bytes are on disk
            // before the rescan below looks at the folder.
            std::ofstream(path, std::ios::binary) << bytes;
            m_Paths.push_back(path);
        }
        // The file system answers from its listing, so new files count for a gather after a
        // rescan. One pass at the end serves them all.
        SceneServices().m_FileSystem->Rescan(nullptr);
    }
    ~SContentFiles()
    {
        // Leftover pictures would turn up as unused textures in later tests, and the report test
        // compares its whole text. Just the files go; a folder made for them stays.
        for (const std::filesystem::path& path : m_Paths)
            std::filesystem::remove(path);
        SceneServices().m_FileSystem->Rescan(nullptr);
    }
    std::vector<std::filesystem::path> m_Paths;
};

// A project hierarchy for one test, finalized when it goes out of scope, also when an ASSERT
// leaves the test early. The tests declare it after their SContentFiles, so it is torn down before
// the files are removed.
struct SProjectTree
{
    SProjectTree() : m_Hierarchy(CHierarchy::Create(true, false)) {}
    ~SProjectTree() { m_Hierarchy->Finalize(); }
    template <class T>
    std::shared_ptr<T> Add(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        // Without a parent the object goes under the root. The cast is unchecked and rests on the
        // object being made from T's own type info.
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(
            name, T::GetStaticTypeInfo(), parent ? parent : m_Hierarchy->GetRoot()));
    }
    // Makes a project node by class name and points it at its hierarchy file. The class must
    // derive from CProject_Hierarchy, because the cast isn't checked, and it must have a
    // "Filename" property, because the result of FindProperty is used straight away.
    std::shared_ptr<CProject_Hierarchy> Node(const char* className, const std::string& name,
                                             const std::string& file,
                                             const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto node = std::static_pointer_cast<CProject_Hierarchy>(
            m_Hierarchy->CreateObject(name, className, parent ? parent : m_Hierarchy->GetRoot()));
        node->FindProperty("Filename", "")->SetValueFromText(file.c_str());
        return node;
    }
    std::shared_ptr<CHierarchy> m_Hierarchy;
};

// A location file whose one probe names the texture.
void WriteLocation(const std::string& file, const std::string& texture)
{
    // Doesn't rescan, so the caller has to do that once after its last location file and before
    // the gather.
    std::ofstream(TextureContent() / file, std::ios::binary)
        << "<HIERARCHY>\n<OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\">\n"
           "<OBJECT NAME=\"Thing\" CLASSNAME=\"CTexturedProbe\">\n<SCHEMA>\n<PROPERTY NAME=\"Picture\">"
        << texture << "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
}

// Sets a field by its name whatever group it stands in.
void SetField(CHierarchyObject& object, std::string_view name, const char* text)
{
    // The bare name is compared, so "Icon Image" reaches the field that FindField knows as
    // "Graphics.Icon Image". When two groups hold the same name, the first one registered is set.
    for (const std::shared_ptr<CClassField>& field : object.GetTypeInfo()->GetFields())
    {
        if (field && field->GetName() == name)
        {
            field->SetFromString(&object, text, 0);
            return;
        }
    }
    // Records a failure without ending the test, so a renamed field is reported by name and not
    // just as a missing texture further on.
    ADD_FAILURE() << "no field " << name;
}

// Keeps what it hears in the order it was told, so the tests can check steps and sequence as well
// as totals. Begin and end are counted apart to show that a build which contains a gather still
// reports one of each.
struct SListener : ITextureInformationListener
{
    void OnProgress(float percent) override { m_Progress.push_back(percent); }
    void OnEnd() override { ++m_Ends; }
    void OnBegin() override { ++m_Begins; }
    void OnMessage(const std::string& text) override { m_Messages.push_back(text); }
    std::vector<float> m_Progress;
    std::vector<std::string> m_Messages;
    int m_Begins = 0;
    int m_Ends = 0;
};
} // namespace

// References in any letter case find the file listed lower-cased; a missing one is an error and a name
// without a texture extension is no texture, while one with the extension inside its name is.
TEST(TextureReport, SortsTheProjectsTexturesIntoUsedMissingAndUnused)
{
    // The contents are picked for their length: the seven bytes of foo.png are the m_FileSize
    // expected below.
    SContentFiles files({{"foo.png", "1234567"}, {"lonely.jpg", "12"}});
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    probe->m_Texture = "Foo.PNG";
    probe->m_Hitmap = "Missing.png";
    // Three edge cases in one list: a name that is no texture, one with the extension in its
    // middle, and an empty entry. Only the middle one may leave a record.
    probe->m_Pictures = {"readme.txt", "icon.png.bak", ""};
    auto item = project.Add<CItem>("Key");
    SetField(*item, "Texture Name", "key_item.png");

    CTextureInformationManager manager;
    // Three named textures have no file here, and the gather is expected to answer false. Its
    // records are complete all the same, as the checks below show.
    EXPECT_FALSE(manager.GatherTextureInformation(project.m_Hierarchy));

    // The lookup takes any letter case, while the maps behind GetUsed and GetTextures are keyed by
    // the lower-cased name and have to be asked with that.
    std::shared_ptr<TextureDescriptor> foo = manager.GetTextureDescriptor("FOO.png");
    ASSERT_TRUE(foo);
    EXPECT_EQ(manager.GetUsed().count("foo.png"), 1u);
    EXPECT_EQ(manager.GetTextures().count("foo.png"), 1u) << "one record for both spellings";
    EXPECT_EQ(foo->m_Name, "foo.png");
    EXPECT_EQ(foo->m_FileSize, 7u);
    EXPECT_TRUE(foo->m_Exists);
    EXPECT_EQ(foo->m_Sources, std::vector<std::string>{"project"});
    EXPECT_EQ(foo->m_ObjectPaths, std::vector<std::string>{probe->GetPath()});
    EXPECT_EQ(manager.GetTextureGroup("foo.png"), kTextureUsed);

    std::shared_ptr<TextureDescriptor> missing = manager.GetTextureDescriptor("missing.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->m_Name, "missing.png");
    EXPECT_TRUE(missing->m_UsedAsHitmap);
    EXPECT_FALSE(missing->m_Exists);
    EXPECT_EQ(manager.GetTextureGroup("Missing.png"), kTextureMissing);

    EXPECT_FALSE(manager.GetTextureDescriptor("readme.txt"));
    EXPECT_TRUE(manager.GetTextureDescriptor("icon.png.bak"));
    EXPECT_EQ(manager.GetUnused().count("lonely.jpg"), 1u);
    EXPECT_EQ(manager.GetTextureGroup("lonely.jpg"), kTextureUnused);
    // A name without a record also answers kTextureMissing, so the group alone can't tell a
    // missing texture from one nobody mentioned. The null descriptor on the next line does, and
    // shows that asking didn't create a record.
    EXPECT_EQ(manager.GetTextureGroup("never.png"), kTextureMissing);
    EXPECT_FALSE(manager.GetTextureDescriptor("never.png"));

    std::shared_ptr<TextureDescriptor> key = manager.GetTextureDescriptor("key_item.png");
    ASSERT_TRUE(key);
    // The source depends on the kind of object: an item's texture counts to "items", while the
    // probe's, in the same hierarchy, counts to "project".
    EXPECT_EQ(key->m_Sources, std::vector<std::string>{"items"});

    // The errors come sorted by name and not in the order of the fields, and they quote the
    // lower-cased name: "Missing.png" is reported as "missing.png".
    const std::vector<std::string> expected = {"Missing texture: \"icon.png.bak\"!",
                                               "Missing texture: \"key_item.png\"!",
                                               "Missing texture: \"missing.png\"!"};
    EXPECT_EQ(manager.GetMissingTextureErrors(), expected);
}

TEST(TextureReport, AFlaggedFieldMarksItsTextureAndTheNamePatternIsSearchedAnywhere)
{
    struct SCase
    {
        const char* m_Name;
        bool m_Texture;
    };
    // The extension needs a character before its dot that is neither a slash nor a bar: "/.png"
    // and "a|.png" fail, while "a|b.png" passes on its b. The match is case-sensitive, so "a.PNG"
    // is refused here, although the gather records "Foo.PNG" under its lower-cased name.
    const SCase cases[] = {{"a.png", true},   {"dir/a.png", true}, {".png", false},        {"/.png", false},
                           {"a.PNG", false},  {"x.jpeg", true},    {"x.tovramovie", true}, {"x.txt", false},
                           {"a|.png", false}, {"a|b.png", true},   {"icon.png.bak", true}, {"", false}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        EXPECT_EQ(CTextureInformationManager::IsTextureName(row.m_Name), row.m_Texture);
    }
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    probe->m_Flagged = "flagged.png";
    CTextureInformationManager manager;
    manager.GatherTextureInformation(project.m_Hierarchy);
    // Stops the test when there is no record, since the next line reads through the pointer. The
    // file itself doesn't exist; a missing texture carries the mark as well.
    ASSERT_TRUE(manager.GetTextureDescriptor("flagged.png"));
    EXPECT_TRUE(manager.GetTextureDescriptor("flagged.png")->m_FlaggedField);
}

// A registration that names its text kind before the field joins its class loses it (the field's type is
// not known yet), and the gather above no longer sees the file; these are fields that once did so.
TEST(TextureReport, RegisteredFieldsKeepTheTextKindTheyAskFor)
{
    // The type is held by shared pointer and checked for null per row, so one class without type
    // info is reported under its field's name.
    struct SCase
    {
        std::shared_ptr<CClassTypeInfo> m_Type;
        const char* m_Field;
        int32_t m_Kind;
    };
    // FindField takes the group and the name joined by a dot where the field has a group, as in
    // "Graphics.Icon Image", and the plain name otherwise.
    const SCase cases[] = {{CItem::GetStaticTypeInfo(), "Item name", kEditorKindLocalized},
                           {CItem::GetStaticTypeInfo(), "Graphics.Icon Image", kEditorKindFileName},
                           {CGameMapLocation::GetStaticTypeInfo(), "Normal Texture", kEditorKindFileName},
                           {CGameMapLocation::GetStaticTypeInfo(), "Context String", kEditorKindLocalized},
                           {CProject_Song::GetStaticTypeInfo(), "Filename", kEditorKindFileName}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Field);
        ASSERT_TRUE(row.m_Type);
        const std::shared_ptr<CClassField> field = row.m_Type->FindField(row.m_Field);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetEditorKind(), row.m_Kind);
    }

    // The same rule seen from the other end: an item's icon must reach the gather through the
    // registered field. Had "Icon Image" lost its file name kind, there would be no record for
    // lamp_icon.png.
    SProjectTree project;
    auto item = project.Add<CItem>("Lamp");
    SetField(*item, "Icon Image", "lamp_icon.png");
    CTextureInformationManager manager;
    manager.GatherTextureInformation(project.m_Hierarchy);
    std::shared_ptr<TextureDescriptor> icon = manager.GetTextureDescriptor("lamp_icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->m_ObjectPaths, std::vector<std::string>{item->GetPath()});
}

// A location's zoom gives its textures the location's path, unless it keeps its own resources or is one
// of the "poe" zooms; every hierarchy file is read once however many nodes lead to it.
TEST(TextureReport, ZoomTexturesTakeTheSourceTheirNodeCallsFor)
{
    // Each location names one picture called after its file, so the source of a picture tells
    // which node its file was read for. No picture exists on disk; sources are recorded for
    // missing textures too.
    WriteLocation("town.xml", "town.png");
    WriteLocation("box.xml", "box.png");
    WriteLocation("poe.xml", "poe.png");
    WriteLocation("own.xml", "own.png");
    SceneServices().m_FileSystem->Rescan(nullptr);
    SProjectTree project;
    auto town = project.Node("CProject_Location", "Town", "town.xml");
    auto box = project.Node("CProject_Zoom", "Box", "box.xml", town);
    // Both the node's name and its file begin with "poe", in different letter case, so this row
    // doesn't show which of the two decides.
    auto poe = project.Node("CProject_Zoom", "PoeLetter", "poe.xml", town);
    auto own = project.Node("CProject_Zoom", "Own", "own.xml", town);
    own->FindProperty("Use Own Res Group", "")->SetValueFromText("1");
    // A second node leading to own.xml, this one with "No Res Group" set. own.png must still end
    // with the single source of the zoom above, so this node may add nothing to it.
    auto skipped = project.Node("CProject_Location", "Skipped", "own.xml");
    skipped->FindProperty("No Res Group", "")->SetValueFromText("1");

    CTextureInformationManager manager;
    manager.GatherTextureInformation(project.m_Hierarchy);
    struct SCase
    {
        const char* m_Texture;
        std::string m_Source;
    };
    // box.png takes the path of town, its parent, because a plain zoom shares the location's
    // resources. The poe and own zooms sit under the same town but keep their own paths.
    const SCase cases[] = {{"town.png", town->GetPath()},
                           {"box.png", town->GetPath()},
                           {"poe.png", poe->GetPath()},
                           {"own.png", own->GetPath()}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Texture);
        std::shared_ptr<TextureDescriptor> descriptor = manager.GetTextureDescriptor(row.m_Texture);
        ASSERT_TRUE(descriptor);
        // Comparing the whole list also catches a source too many, as a file read twice for two
        // nodes could leave.
        EXPECT_EQ(descriptor->m_Sources, std::vector<std::string>{row.m_Source});
    }
    (void)box;
    for (const char* file : {"town.xml", "box.xml", "poe.xml", "own.xml"})
        std::filesystem::remove(TextureContent() / file);
}

// The report is fragments written one after another; pictures inside an atlas folder are left out of the
// unused ones, and the used-texture list reads back as it was written.
TEST(TextureReport, WritesTheReportAndTheUsedTextureList)
{
    SContentFiles files(
        {{"used_b.png", "b"}, {"used_a.png", "a"}, {"spare.png", "s"}, {"atlas/page.png", "p"}});
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    // Named in reverse order on purpose, so that the sorted list and report can't come from simply
    // keeping the order of the field.
    probe->m_Pictures = {"used_b.png", "used_a.png", "gone.png"};
    CTextureInformationManager manager;
    manager.GatherTextureInformation(project.m_Hierarchy);

    std::shared_ptr<IStream> memory = MemoryStream::Create();
    manager.SaveUsedTextures(StreamWriter::Create(memory, false));
    // Built from pointer and size, because the stream's bytes aren't promised to end in a null.
    const std::string list(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    EXPECT_NE(list.find("<used_textures>"), std::string::npos) << list;
    EXPECT_LT(list.find("\"used_a.png\""), list.find("\"used_b.png\"")) << list;
    EXPECT_EQ(list.find("spare.png"), std::string::npos) << list;

    // The whole text is compared, so the order of the sections, the sorting inside them and the
    // absence of atlas/page.png are all checked at once. Any other picture lying in the content
    // folder would appear among the unused ones and fail it.
    EXPECT_EQ(ReadDump(DumpsFolder() / "texturesDump.html"),
              "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul><li>gone.png</li></ul>"
              // The program's own content pictures (tests/devtools/DevToolsTests.cpp) lie unused too.
              "<h4 color=\"darkorange\">Unused "
              "textures</h4><ul><li>bg.bmp</li><li>bg.jpeg</li><li>bg_forest.jpg</li>"
              "<li>spare.png</li></ul>"
              "<h4 color=\"green\">Used textures</h4><ul><li>used_a.png</li><li>used_b.png</li></ul>");

    // The list as "usedtextures.dump" fills the used records of another manager, a nameless entry included.
    SContentFiles dump({{"usedtextures.dump",
                         list.substr(0, list.rfind("</used_textures>")) + "<texture/>\n</used_textures>\n"}});
    CTextureInformationManager reader;
    // The records come from usedtextures.dump, although the argument names another file. Three are
    // expected: used_a.png, used_b.png and the nameless one under the empty key. gone.png isn't
    // among them, for a missing texture isn't written as used.
    reader.LoadUsedTextures("unused.nilo");
    EXPECT_EQ(reader.GetUsed().size(), 3u);
    EXPECT_EQ(reader.GetUsed().count("used_a.png"), 1u);
    EXPECT_EQ(reader.GetUsed().count(""), 1u);
}

TEST(TextureReport, ListenersHearEachWholePercentOnceAndEveryMessage)
{
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 300; ++i)
        many.emplace_back("many_" + std::to_string(i) + ".png", "x");
    SContentFiles files(many);
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    // Every second file is named, which leaves 150 used and 150 unused. With 300 files one file is
    // less than a percent of a phase, so progress told per file would break the check below.
    for (int i = 0; i < 300; i += 2)
        probe->m_Pictures.push_back("many_" + std::to_string(i) + ".png");
    CTextureInformationManager manager;
    SListener listener;
    manager.AddListener(&listener);
    // Adding the same listener again must have no effect; otherwise each message below would
    // arrive twice.
    manager.AddListener(&listener);
    manager.GatherTextureInformation(project.m_Hierarchy);
    // Must hold before back() is called further down, which needs at least one value.
    ASSERT_FALSE(listener.m_Progress.empty());
    for (size_t i = 1; i < listener.m_Progress.size(); ++i)
    {
        const float previous = listener.m_Progress[i - 1];
        const float now = listener.m_Progress[i];
        // After 12.0 a value of 12.6 would fail and 13.1 would pass. Values up to 1 and from 99 on
        // are left out of this check.
        if (now > 1.0f && now < 99.0f)
            EXPECT_GE(now - previous, 1.0f) << i;
    }
    // A gather alone ends at 95 (the weights of its three phases); within a percent of the last value told
    // that end is not told again.
    EXPECT_GT(listener.m_Progress.back(), 94.0f);
    // If 94.3 was the last value told, the end at 95 is just 0.7 further and stays untold, so the
    // last value heard may lie anywhere between the two bounds.
    EXPECT_LE(listener.m_Progress.back(), 95.0f);
    const std::vector<std::string> phases = {"Gathering data from filesystem...",
                                             "Gathering data from hierarchies...",
                                             "Finalizing texture informations..."};
    EXPECT_EQ(listener.m_Messages, phases) << "one listener, listed once";

    manager.Reset();
    // Empties what the first gather left, so that anything found afterwards could only come from
    // the second one.
    listener.m_Progress.clear();
    manager.GatherTextureInformation(project.m_Hierarchy);
    EXPECT_TRUE(listener.m_Progress.empty()) << "Reset lets every listener go";
}

// ---- The texture resource tree

namespace
{
// Walks down one child name per part of a path split at slashes. It gives null as soon as a part
// isn't found or when the start is null, so a test can ask for a path that should be absent. An
// empty path gives the start itself.
std::shared_ptr<CHierarchyObject> Child(const std::shared_ptr<CHierarchyObject>& node,
                                        const std::string& path)
{
    std::shared_ptr<CHierarchyObject> walk = node;
    std::stringstream parts(path);
    std::string part;
    while (walk && std::getline(parts, part, '/'))
        walk = walk->FindChild(part);
    return walk;
}
} // namespace

TEST(TextureResourceTree, AFirstBuildSortsTheTexturesIntoTheirGroups)
{
    SContentFiles files({{"a.png", "a"}, {"b.png", "b"}});
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    probe->m_Pictures = {"a.png", "c.png"};
    CTextureInformationManager manager;
    SListener listener;
    manager.AddListener(&listener);
    // Starts without a resource tree: the build has to make the "resources" root and the groups
    // below it. Unlike SProjectTree this hierarchy has no owner to finalize it, so the test does
    // so at its end.
    std::shared_ptr<CHierarchy> resources = CHierarchy::Create(true, false);
    manager.BuildResourcesHierarchy(resources, project.m_Hierarchy);
    std::shared_ptr<CHierarchyObject> root = CTextureInformationManager::FindResourcesRoot(*resources);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "resources");
    for (const char* path : {"textures/used/a.png", "textures/unused/b.png", "textures/missing/c.png"})
    {
        SCOPED_TRACE(path);
        // The type is checked along with the path, because a plain group could carry the same
        // name. A path that isn't there gives null here too.
        auto node = std::dynamic_pointer_cast<CProject_TextureResource>(Child(root, path));
        ASSERT_TRUE(node);
        // A node made by the build starts with neutral settings: category 0, not excluded from the
        // atlas and not forced to the common group.
        EXPECT_EQ(node->FindProperty("Atlas category", "")->GetValueText(), "0");
        EXPECT_FALSE(node->IsExcludedFromAtlas());
        EXPECT_FALSE(node->IsForcedToCommonGroup());
    }
    // The build runs a gather inside itself, yet the listener hears one begin and one end for the
    // whole.
    EXPECT_EQ(listener.m_Begins, 1);
    EXPECT_EQ(listener.m_Ends, 1);
    EXPECT_EQ(listener.m_Progress.front(), 0.0f);
    // This message isn't among the three phases of a plain gather; it belongs to the step that
    // brings the tree in line with the records.
    EXPECT_TRUE(std::find(listener.m_Messages.begin(), listener.m_Messages.end(),
                          "Synchronizing texture resource hierarchies...") != listener.m_Messages.end());
    resources->Finalize();
}

// The next build copies the authors' settings into the records, moves a node whose file went to "missing"
// with its sub-groups, drops one that nothing names any more and makes room for a new node by renaming
// what holds its name.
TEST(TextureResourceTree, ASynchronisationKeepsTheTreeInStepWithTheRecords)
{
    std::shared_ptr<CHierarchy> resources = CHierarchy::Create(true, false);
    CTextureInformationManager manager;
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    probe->m_Pictures = {"x.png", "e.png", "d.png", "k.png"};
    {
        // These files live just for the first build. The inner scope removes them and rescans, so
        // the second build sees the smaller set made further down. After this build gone.png is
        // unused and the other four are used.
        SContentFiles files(
            {{"x.png", "x"}, {"e.png", "e"}, {"gone.png", "g"}, {"d.png", "d"}, {"k.png", "k"}});
        manager.BuildResourcesHierarchy(resources, project.m_Hierarchy);
    }
    std::shared_ptr<CHierarchyObject> root = CTextureInformationManager::FindResourcesRoot(*resources);
    ASSERT_TRUE(root);
    std::shared_ptr<CHierarchyObject> textures = Child(root, "textures");
    std::shared_ptr<CHierarchyObject> used = Child(textures, "used");
    ASSERT_TRUE(used);
    // The authors sort x.png into Town/Signs, edit e.png's and k.png's settings, and leave a note named d.png
    // in "used" beside the node.
    auto town = used->CreateChildByClassName("CProject_Group", "Town");
    auto signs = town->CreateChildByClassName("CProject_Group", "Signs");
    // Moved two groups deep, so the later move to "missing" has to carry a path of sub-groups and
    // not just a single name.
    resources->MoveObject(Child(used, "x.png"), signs, false);
    Child(used, "e.png")->FindProperty("Atlas downscale factor", "")->SetValueFromText("2");
    Child(used, "e.png")->FindProperty("Exclude from atlas", "")->SetValueFromText("1");
    // The record counts categories one higher than the property: 3 here is read back as 4 below.
    Child(used, "e.png")->FindProperty("Atlas category", "")->SetValueFromText("3");
    // A value with no scale of its own: it ends as a factor of 1.0, whereas the 2 given to e.png
    // becomes 4.0.
    Child(used, "k.png")->FindProperty("Atlas downscale factor", "")->SetValueFromText("9");
    // The node goes and a plain group takes its name. The next build must create a new d.png node,
    // since the file is still used, and finds the name occupied.
    resources->DestroyObject(Child(used, "d.png"));
    used->CreateChildByClassName("CProject_Group", "d.png");
    auto missing = Child(textures, "missing");
    // "missing" already has a Town but no Signs, so the path for x.png is half there: Signs has to
    // be made on the way.
    missing->CreateChildByClassName("CProject_Group", "Town");

    // x.png's file is gone now, and so is gone.png, which nothing names.
    SContentFiles files({{"e.png", "e"}, {"d.png", "d"}, {"k.png", "k"}});
    // Runs with the same manager and tree. The settings edited above are read from the nodes into
    // the records, and the nodes are then sorted anew by what is on disk and what the probe names.
    manager.BuildResourcesHierarchy(resources, project.m_Hierarchy);

    std::shared_ptr<TextureDescriptor> e = manager.GetTextureDescriptor("e.png");
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->m_ScaleFactor, 4.0f);
    EXPECT_TRUE(e->m_ExcludeFromAtlas);
    EXPECT_EQ(e->m_AtlasCategory, 4);
    ASSERT_TRUE(manager.GetTextureDescriptor("k.png"));
    EXPECT_FLOAT_EQ(manager.GetTextureDescriptor("k.png")->m_ScaleFactor, 1.0f);

    EXPECT_TRUE(
        std::dynamic_pointer_cast<CProject_TextureResource>(Child(textures, "missing/Town/Signs/x.png")));
    // The old place must be empty as well, which shows that the node was moved and not copied.
    EXPECT_FALSE(Child(textures, "used/Town/Signs/x.png"));
    // It was unused in the first build. With its file gone and nothing naming it, it has no group
    // left, not even "missing".
    EXPECT_FALSE(Child(textures, "unused/gone.png"));
    // The group that held the name is kept and renamed with "_1", so nothing the authors put there
    // is lost, and the new node gets the exact file name.
    EXPECT_TRUE(Child(textures, "used/d.png_1"));
    EXPECT_TRUE(std::dynamic_pointer_cast<CProject_TextureResource>(Child(textures, "used/d.png")));
    resources->Finalize();
}

TEST(TextureResourceTree, AMoveToAGroupThatIsNotThereIsRefused)
{
    std::shared_ptr<CHierarchy> resources = CHierarchy::Create(true, false);
    // The tree is built by hand, without a gather, so that "used" is the one group under
    // "textures" and a move to another has nowhere to go.
    auto root = resources->CreateObject("resources", "CProject_ResourcesRoot", nullptr);
    auto textures = root->CreateChildByClassName("CProject_TextureResources", "textures");
    auto used = textures->CreateChildByClassName("CProject_TextureResources", "used");
    auto node = used->CreateChildByClassName("CProject_TextureResource", "a.png");
    CTextureInformationManager manager;
    for (int32_t group : {1, 7})
    {
        SCOPED_TRACE(group);
        // A fresh log for each group, so the message of the first round can't satisfy the check of
        // the second.
        CCapturedLog log;
        manager.MoveObjectToGroup(textures, group, node);
        EXPECT_TRUE(log.Has("Failed to move resource to given group. Group isn't exist!"));
        EXPECT_EQ(node->GetParent(), used);
    }
    // The group is told by the node's place in the tree: it sits under "used" and no record for
    // a.png exists in this manager.
    EXPECT_EQ(CTextureInformationManager::GetResourceGroup(node), kTextureUsed);
    resources->Finalize();
}
} // namespace Test
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
// Answers the resource files of an effect and of an animated image as the engine's readers would.
class CResolvingEnvironment final : public ISceneEnvironment
{
public:
    // Keeps a reference and passes each call but ResolveResourceFile on to the engine's
    // environment, which therefore has to outlive it.
    explicit CResolvingEnvironment(ISceneEnvironment& engine) : m_Engine(engine) {}
    int32_t GetPlatform() override { return m_Engine.GetPlatform(); }
    float GetScreenDPI() override { return m_Engine.GetScreenDPI(); }
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) override
    {
        return m_Engine.GetLoadInfo(readyOnly);
    }
    IEditorModeListner* GetEditorModeDispatcher() override { return m_Engine.GetEditorModeDispatcher(); }
    void SetApplicationActive(bool active) override { m_Engine.SetApplicationActive(active); }
    void RegisterShutdownCallback(void (*callback)()) override
    {
        m_Engine.RegisterShutdownCallback(callback);
    }
    bool ResolveResourceFile(const std::string& name, std::vector<std::string>& files) override
    {
        // Matches the lower-cased name alone, while the test asks for "Sparks.tovraeffect", so the
        // manager has to lower the name before it asks. The answers hold duplicates and a DDS file
        // on purpose, and any other name is answered with false.
        if (name == "sparks.tovraeffect")
            files = {"glow.dds", "flare.png", "flare.png"};
        else if (name == "cat.niloimage")
            files = {"cat_2.png", "cat_1.png", "cat_2.png"};
        else
            return false;
        return true;
    }

private:
    ISceneEnvironment& m_Engine;
};
} // namespace

// An effect's textures take the texture's own name as their source, a DDS one is refused with an error;
// an animated image's frames are each recorded once.
TEST(TextureReport, EffectsAndAnimatedImagesRecordTheFilesTheyUse)
{
    SProjectTree project;
    auto probe = project.Add<CTexturedProbe>("Probe");
    CTextureInformationManager manager;
    ISceneEnvironment* engine = SceneServices().m_Environment;
    ASSERT_TRUE(engine);
    CResolvingEnvironment resolving(*engine);
    // The environment is a global pointer to a local object here, so the engine's one is put back
    // before the first check. An ASSERT that left the test earlier would leave the pointer
    // dangling for later tests.
    SceneServices().m_Environment = &resolving;
    CCapturedLog log;
    manager.AddTextureForProperty("town", *probe, "Sparks.tovraeffect", false, false);
    manager.AddTextureForProperty("town", *probe, "cat.niloimage", false, false);
    // The environment can't resolve this one, and it must leave no record, neither for itself nor
    // for any file.
    manager.AddTextureForProperty("town", *probe, "nothing.tovraeffect", false, false);
    SceneServices().m_Environment = engine;

    EXPECT_EQ(log.Count("Effect texture shoud not be in dds format glow.dds"), 1);
    EXPECT_EQ(manager.GetTextures().count("glow.dds"), 0u);
    ASSERT_EQ(manager.GetTextures().count("flare.png"), 1u);
    // The source is the file name without its extension, "flare", and not the "town" passed in.
    // The effect lists the file twice, yet source and object path are each recorded once.
    EXPECT_EQ(manager.GetTextures().at("flare.png")->m_Sources, std::vector<std::string>{"flare"});
    EXPECT_EQ(manager.GetTextures().at("flare.png")->m_ObjectPaths,
              std::vector<std::string>{probe->GetPath()});
    for (const char* frame : {"cat_1.png", "cat_2.png"})
    {
        SCOPED_TRACE(frame);
        ASSERT_EQ(manager.GetTextures().count(frame), 1u);
        EXPECT_EQ(manager.GetTextures().at(frame)->m_Sources, std::vector<std::string>{"town"});
    }
    // flare.png, cat_1.png and cat_2.png make the three. The effect and the animated image get no
    // record under their own names.
    EXPECT_EQ(manager.GetTextures().size(), 3u);
}
} // namespace Tovra::Test
