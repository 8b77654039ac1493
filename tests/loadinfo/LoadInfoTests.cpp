// The load information and the build-settings records it is made of: choosing the resource set of a device,
// the language packages, the high-resolution-only sets, the naming rule, reading "loadinfo.nilobin" and
// building the same from a build definition.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Root/nilo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/Interfaces/Resources/INiloImageParser.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/QuietEditorListener.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// The records are scene objects: they only live under a started engine root. The content is read by the
// root's atlases at start-up (no load information: "atlas.tovraatlas", then the XML) and by its descriptor
// parser.
const auto* const g_Environment = AddEngineEnvironment(
    {.m_PrepareContent = [](const std::filesystem::path& content)
     {
         // The page maps one texture of 100 by 50 pixels. Its name is written with a capital, so
         // the lookups of "DOOR.PNG" and "door.png" also show that case does not matter. The
         // temporary stream closes the file at the end of the statement, before the root can read
         // it.
         std::ofstream(content / "atlas.xml")
             << "<AtlasData><AtlasPack><AtlasTexture filename=\"page.png\"><Texture filename=\"Door.png\" "
                "atlas_width=\"512\" atlas_height=\"256\" left=\"0\" right=\"100\" top=\"0\" "
                "bottom=\"50\"/></AtlasTexture></AtlasPack></AtlasData>";
         // Rewritten by each font script test; the file system must know the name from start-up.
         std::ofstream(content / "clear.nilofont") << "<fontscript/>";
         // The two frames are what the image parser test expects back as the list of sources, in
         // this order.
         std::ofstream(content / "door.niloimage")
             << "<animatedimage fps=\"4\"><f source=\"door.png\"/><f source=\"door2.png\"/></animatedimage>";
     }});

// A build-settings document: a build that refers to a group whose sets list the given devices.
class CDocument
{
public:
    CDocument() : m_Hierarchy(CHierarchy::Create(false, false)) { m_Hierarchy->SetName("doc"); }
    // Takes the objects down with the document. A hierarchy that is no longer initialised is left
    // alone, so it is not finalised twice.
    ~CDocument()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return m_Hierarchy->CreateObject<T>(name, parent);
    }

    // One set a device list, in order, of class T; each set's package is "pack<i>".
    template <class TBuild, class TSet>
    std::shared_ptr<TBuild> Build(const std::vector<std::vector<std::string>>& devices)
    {
        // The build comes first: a load-information file holds it as the root's first object.
        const std::string suffix = m_Builds++ == 0 ? "" : std::to_string(m_Builds);
        // The first call names its objects "Build" and "Group", the second "Build2" and "Group2".
        // The sets can repeat "Set0" because each call puts them under a new group.
        auto build = Make<TBuild>("Build" + suffix);
        // m_Group follows the newest build. A test that wants to add to the group of an earlier
        // one has to do so before it calls Build again.
        m_Group = Make<CBuildSettings_ResSetGroup>("Group" + suffix);
        for (size_t i = 0; i < devices.size(); ++i)
        {
            auto set = Make<TSet>("Set" + std::to_string(i), m_Group);
            set->m_SupportedDevices = devices[i];
            set->m_FontsDefinitionsFile = "fonts" + std::to_string(i) + ".nilofont";
            // Decided at compile time: for plain sets the branch is discarded, so Build also works
            // with a set class that has no package list.
            if constexpr (std::is_base_of_v<CBuildSettings_ResSetLoadInfo, TSet>)
                set->m_Packages = {"pack" + std::to_string(i)};
        }
        build->SetResourcesSetsGroup(m_Group);
        return build;
    }

    // Returns the saved hierarchy as a string that owns its bytes, so it can outlive the document.
    // Building it from pointer and size keeps zero bytes in the data.
    std::string SaveBinary()
    {
        std::shared_ptr<IStream> memory = MemoryStream::Create("loadinfo");
        m_Hierarchy->SaveToStream(StreamWriter::Create(memory, false));
        return std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CBuildSettings_ResSetGroup> m_Group;
    int m_Builds = 0;
};

// Lets a test load what SaveBinary returned without going through a file. An empty string gives a
// stream with nothing in it, which is how a failing load is provoked.
std::shared_ptr<IStreamReader> ReaderOver(const std::string& bytes)
{
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true), true);
}

// A missing object becomes a readable name, so a failed lookup shows as a plain mismatch instead
// of a null access.
std::string NameOf(const std::shared_ptr<CHierarchyObject>& object)
{
    return object ? object->GetName() : std::string("(none)");
}
} // namespace

TEST(EngineRootServices, AtlasesLoadAtStartUpAndParsersReadThroughTheRootFileSystem)
{
    INilo* root = EngineRoot();
    ASSERT_NE(root, nullptr);
    const std::shared_ptr<INiloAtlasManager> atlases = root->GetAtlasManager();
    ASSERT_TRUE(atlases);
    EXPECT_TRUE(atlases->HasTexture("DOOR.PNG")) << "\"UseAtlas\" is on and the XML atlas was read";
    EXPECT_EQ(atlases->IsInAtlas("door.png"), 1);
    // The result is the page that holds the texture, not the texture's own name.
    EXPECT_EQ(atlases->GetAtlasTextureName("door.png"), "page.png");
    atlases->ReloadAtlases();
    EXPECT_TRUE(atlases->HasTexture("door.png")) << "a reload reads the same files again";

    const std::shared_ptr<INiloImageParser> parser = root->CreateImageParser();
    ASSERT_TRUE(parser);
    ASSERT_TRUE(parser->Parse("door.niloimage"));
    EXPECT_EQ(parser->GetSources(), (std::vector<std::string>{"door.png", "door2.png"}));
    // The first parser is still held here, so a new one cannot happen to get the same address.
    EXPECT_NE(root->CreateImageParser(), parser) << "each call makes a new parser";
}

TEST(BuildSettingsRecords, ChoosesTheFirstSetListingTheDeviceElseTheLast)
{
    CDocument document;
    auto info = document.Build<CBuildSettings_LoadInfo, CBuildSettings_ResSetLoadInfo>(
        {{"windows"}, {"windows_900p"}, {"windows_1080p", "windows_900p"}});
    struct SCase
    {
        const char* device;
        const char* expected;
    };
    // "windows_900p" is listed by Set1 and Set2, and the earlier one wins. "ipad" is in no list
    // and falls to the last set. So does "WINDOWS", because device names are compared with their
    // case.
    const SCase cases[] = {
        {"windows_900p", "Set1"}, {"windows", "Set0"}, {"windows_1080p", "Set2"},
        {"ipad", "Set2"},         {"WINDOWS", "Set2"},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(NameOf(info->FindResSetLoadInfo(row.device)), row.expected) << row.device;

    // Without a group there is no last set to fall back on, so the result is null.
    auto lonely = document.Make<CBuildSettings_LoadInfo>("NoGroup");
    EXPECT_FALSE(lonely->FindResSetLoadInfo("windows"));
}

TEST(BuildSettingsRecords, NestedSetsAreCollectedParentFirst)
{
    CDocument document;
    auto group = document.Make<CBuildSettings_ResSetGroup>("Group");
    auto outer = document.Make<CBuildSettings_ResSetLoadInfo>("Outer", group);
    // This set lies inside another set, not directly in the group, so finding it takes a walk
    // through the levels below.
    document.Make<CBuildSettings_ResSetLoadInfo>("Inner", outer);
    // A plain set is left out of the result, but it does not end the walk: "Last" comes after it
    // and is still collected.
    document.Make<CBuildSettings_ResourcesSet>("Plain", group);
    document.Make<CBuildSettings_ResSetLoadInfo>("Last", group);
    std::vector<std::shared_ptr<CBuildSettings_ResSetLoadInfo>> sets;
    CBuildSettings_ResSetGroup::CollectResSetLoadInfos(group, sets);
    std::vector<std::string> names;
    for (const auto& set : sets)
        names.push_back(set->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Outer", "Inner", "Last"}));
}

TEST(BuildSettingsRecords, LanguagePackagesMapEachCodeToItsLastEntry)
{
    CDocument document;
    auto info = document.Make<CBuildSettings_LoadInfo>("Info");
    // An entry is a code followed by its packages, split at semicolons and with the spaces around
    // a name removed. "pl" names no package and the empty entry no code, so neither appears. The
    // second "fr" replaces the first instead of adding to it.
    info->m_LangPackages = {"de; de_texts.nlo ;de_voice.nlo", "fr;fr_old.nlo", "pl", "fr;fr_texts.nlo", ""};
    // The stale key shows that the map is emptied before it is filled.
    std::map<std::string, std::vector<std::string>> packages = {{"stale", {"x"}}};
    info->FillLanguagePackages(packages);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"de", {"de_texts.nlo", "de_voice.nlo"}},
        {"fr", {"fr_texts.nlo"}},
    };
    EXPECT_EQ(packages, expected);
}

TEST(BuildSettingsRecords, HighResolutionOnlySetsListOnlyLargerDesktopScreens)
{
    CDocument document;
    struct SCase
    {
        std::vector<std::string> devices;
        bool expected;
    };
    // One ordinary screen in the list is enough to make the answer false, whatever else is listed.
    // An empty list is false as well, although it names no ordinary screen.
    const SCase cases[] = {
        {{"windows_1080p"}, true}, {{"windows_1080p", "windows"}, false},
        {{"macosx_900p"}, true},   {{"macosx_900p", "macosx"}, false},
        {{"windows"}, false},      {{}, false},
    };
    for (const SCase& row : cases)
    {
        auto set = document.Make<CBuildSettings_ResourcesSet>("Set");
        set->m_SupportedDevices = row.devices;
        EXPECT_EQ(set->IsHighResolutionOnly(), row.expected) << row.devices.size();
    }
    // For a build, one such set among others is enough: the second qualifies, the first does not.
    auto build =
        document.Build<CBuildSettings_Build, CBuildSettings_ResourcesSet>({{"windows"}, {"windows_900p"}});
    EXPECT_EQ(build->GetResourcesSetCount(), 2u);
    EXPECT_TRUE(build->HasHighResolutionOnlySet());
    // A group without sets has to count as 0 and give false, without relying on a first or last
    // set.
    auto empty = document.Make<CBuildSettings_Build>("Empty");
    empty->SetResourcesSetsGroup(document.Make<CBuildSettings_ResSetGroup>("EmptyGroup"));
    EXPECT_EQ(empty->GetResourcesSetCount(), 0u);
    EXPECT_FALSE(empty->HasHighResolutionOnlySet());
}

TEST(BuildSettingsRecords, RenameCollapsesUnderscoresAndKeepsSiblingNamesUnique)
{
    CDocument document;
    auto definitions = document.Make<CBuildSettings_BuildDefinitions>("Builds");
    // Both builds get the same parent, since a name has to be unique among siblings.
    auto first = document.Make<CBuildSettings_Build>("First", definitions);
    document.Make<CBuildSettings_Build>("Second", definitions);
    EXPECT_TRUE(first->Rename("Big___Fish__Build"));
    EXPECT_EQ(first->GetName(), "Big_Fish_Build");
    // The name is taken by the sibling, so the call reports failure and leaves the old name in
    // place.
    EXPECT_FALSE(first->Rename("Second"));
    EXPECT_EQ(first->GetName(), "Big_Fish_Build");
    // Nothing has set these fields, so the checks from here on pin the values a new record starts
    // with.
    EXPECT_EQ(definitions->m_MultivalueGroups, (std::vector<std::string>{"Tablet", "Smallscreen"}));
    EXPECT_TRUE(first->m_CE && first->m_FinalQuality && first->m_StrategyGuide);
    EXPECT_EQ(first->m_Languages, "all");
    EXPECT_EQ(first->m_PackagesSavePath, "tovrabuild/packs/");
}

TEST(BuildSettingsRecords, GroupOfAnotherPlatformIsReportedAndKept)
{
    // Keeps each message as one "kind|title|message" line, so a single comparison covers the
    // number, order and wording of the reports.
    class CMessages final : public CQuietEditorModeListener
    {
    public:
        void OnEditorMessage(int32_t kind, const std::string& title, const std::string& message) override
        {
            m_Lines.push_back(std::to_string(kind) + "|" + title + "|" + message);
        }
        std::vector<std::string> m_Lines;
    };
    auto messages = std::make_shared<CMessages>();
    EngineRoot()->AddEditorModeListener(messages);

    CDocument document;
    auto build = document.Make<CBuildSettings_Build>("Build");
    auto android = document.Make<CBuildSettings_ResSetGroup>("Android");
    // The value 3 appears as Android in the expected message, and the untouched build counts as
    // Windows. Setting it to 0 further down makes the two agree.
    android->m_TargetPlatform = 3;
    const std::shared_ptr<CClassField> field =
        CBuildSettings_Build::GetStaticTypeInfo()->FindField("Resources Sets Group");
    ASSERT_TRUE(field);
    // The setter raises no message itself, so the test sends the change notification by hand. Of
    // the four notifications below, the first alone is reported: the next is for another field,
    // then the platforms match, and at last there is no group.
    build->SetResourcesSetsGroup(android);
    build->OnPropertyChange(field.get());
    build->OnPropertyChange(CBuildSettings_Build::GetStaticTypeInfo()->FindField("Platform").get());
    android->m_TargetPlatform = 0;
    build->OnPropertyChange(field.get());
    build->SetResourcesSetsGroup(nullptr);
    build->OnPropertyChange(field.get());
    // The engine root is shared by the tests of this program, so the listener must not stay
    // registered after this one.
    EngineRoot()->RemoveEditorModeListener(messages);

    EXPECT_EQ(
        messages->m_Lines,
        (std::vector<std::string>{"1|Wrong Resources Sets Group|Resources Sets Group added to build defines "
                                  "different platform (Android) than build (Windows)"}));
    EXPECT_FALSE(build->GetResourcesSetsGroup());
}

TEST(LoadInfo, ReadsTheFileAndPicksTheSetOfTheDevice)
{
    // The inner block ends the document that wrote the bytes before they are read, so the load has
    // nothing but the bytes to work from.
    std::string bytes;
    {
        CDocument file;
        auto info = file.Build<CBuildSettings_LoadInfo, CBuildSettings_ResSetLoadInfo>(
            {{"windows"}, {"windows_1080p"}});
        info->m_LangPackages = {"de;de.nlo"};
        bytes = file.SaveBinary();
    }
    CLoadInfo loadInfo;
    ASSERT_TRUE(loadInfo.LoadForDevice(ReaderOver(bytes), "windows_1080p"));
    EXPECT_TRUE(loadInfo.IsLoaded());
    EXPECT_EQ(NameOf(loadInfo.GetResSetLoadInfo()), "Set1");
    // Both getters lead to the same object; the chosen set is not copied.
    EXPECT_EQ(loadInfo.GetResourceSet(), loadInfo.GetResSetLoadInfo());
    EXPECT_EQ(loadInfo.GetPackages(), std::vector<std::string>{"pack1"});
    EXPECT_EQ(loadInfo.GetFontsDefinitionFile(), "fonts1.nilofont");
    EXPECT_EQ(loadInfo.GetLanguagePackages().at("de"), std::vector<std::string>{"de.nlo"});

    // Holding the first hierarchy keeps it alive past the second load, so the test can see that it
    // was finalised and not merely released.
    std::shared_ptr<CHierarchy> first = loadInfo.GetHierarchy();
    ASSERT_TRUE(loadInfo.LoadForDevice(ReaderOver(bytes), ""));
    EXPECT_EQ(NameOf(loadInfo.GetResSetLoadInfo()), "Set0") << "no device name reads as \"windows\"";
    EXPECT_NE(loadInfo.GetHierarchy(), first) << "a second load replaces the first hierarchy";
    EXPECT_FALSE(first->IsInitialized());

    // A failed read does not fall back on the earlier content: the load information from the
    // previous call is gone too.
    EXPECT_FALSE(loadInfo.LoadForDevice(ReaderOver(std::string()), "windows"));
    EXPECT_FALSE(loadInfo.IsLoaded());
    EXPECT_FALSE(loadInfo.GetLoadInfo());
}

TEST(LoadInfo, BuildsFromABuildDefinitionForTheDevice)
{
    CDocument document;
    // The sets are of the plain class here, while the load information works with
    // CBuildSettings_ResSetLoadInfo. The load therefore has to make converted copies, and the
    // checks below look at both sides.
    auto build = document.Build<CBuildSettings_Build, CBuildSettings_ResourcesSet>(
        {{"windows"}, {"windows_900p"}, {"windows_1080p"}});
    struct SCase
    {
        const char* device;
        const char* expected;
        const char* fonts;
    };
    const SCase cases[] = {
        {"windows_900p", "Set1", "fonts1.nilofont"},
        {"", "Set0", "fonts0.nilofont"},
        {"ipad", "Set2", "fonts2.nilofont"},
    };
    for (const SCase& row : cases)
    {
        // A new object for each device, so no result can be left over from the row before.
        CLoadInfo loadInfo;
        ASSERT_TRUE(loadInfo.LoadForDevice(build, row.device, "de")) << row.device;
        EXPECT_TRUE(loadInfo.IsLoaded());
        ASSERT_TRUE(loadInfo.GetLoadInfo());
        EXPECT_EQ(loadInfo.GetLoadInfo()->GetName(), "Build");
        EXPECT_EQ(NameOf(loadInfo.GetResSetLoadInfo()), row.expected) << row.device;
        EXPECT_EQ(loadInfo.GetFontsDefinitionFile(), row.fonts) << "the copy keeps the set's fields";
        const std::shared_ptr<CBuildSettings_ResSetGroup> group =
            loadInfo.GetLoadInfo()->GetResourcesSetsGroup();
        ASSERT_TRUE(group);
        EXPECT_NE(group, document.m_Group) << "the load information refers to its own copy of the group";
        // The copied group belongs to the hierarchy of the load information, so it does not depend
        // on the build's document.
        EXPECT_EQ(group->GetHierarchy(), loadInfo.GetHierarchy());
    }
    // After three loads the source still has its three sets: converting them neither moved nor
    // added children in the build's group.
    EXPECT_EQ(document.m_Group->GetChildCount(), 3u);
    EXPECT_FALSE(DynamicCast<CBuildSettings_ResSetLoadInfo>(document.m_Group->GetChild(0)))
        << "the build's own sets keep their class";
}

TEST(LoadInfo, BuildingFromADefinitionFailsWithoutUsableSets)
{
    CDocument document;
    auto noGroup = document.Make<CBuildSettings_Build>("NoGroup");
    // Its group gets a child that is not a set on the next line. This has to happen before Build
    // runs again, because m_Group then points to the newer group.
    auto foreign = document.Build<CBuildSettings_Build, CBuildSettings_ResourcesSet>({{"windows"}});
    document.Make<CBuildSettings_ResourcesLocation>("NotASet", document.m_Group);

    CLoadInfo loadInfo;
    // A good load comes first, so that the failure after it has something to drop.
    ASSERT_TRUE(loadInfo.LoadForDevice(
        document.Build<CBuildSettings_Build, CBuildSettings_ResourcesSet>({{"windows"}}), "windows", ""));
    EXPECT_FALSE(loadInfo.LoadForDevice(noGroup, "windows", ""));
    EXPECT_FALSE(loadInfo.IsLoaded()) << "a failed build drops the previous load information";
    // The group does hold a usable set for "windows", but the foreign child makes the whole load
    // fail.
    EXPECT_FALSE(loadInfo.LoadForDevice(foreign, "windows", ""));
    EXPECT_FALSE(loadInfo.IsLoaded());
    // Without a build there is nothing to start from: what was loaded stays.
    ASSERT_TRUE(loadInfo.LoadForDevice(
        document.Build<CBuildSettings_Build, CBuildSettings_ResourcesSet>({{"windows"}}), "windows", ""));
    // The typed null selects the overload that takes a build.
    EXPECT_FALSE(loadInfo.LoadForDevice(std::shared_ptr<CBuildSettings_Build>(), "windows", ""));
    EXPECT_TRUE(loadInfo.IsLoaded());
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The demo's own build settings (content/demo/buildsettings.nilomap), which its packing turns into the load
// information it ships: every value it sets reaches its field, so a name the classes do not know (which a
// load skips) shows here, and each desktop screen gets a set with the demo's fonts, texts and movies.
TEST(LoadInfo, TheDemosBuildGivesEveryDesktopScreenItsFontsTextsMoviesAndZoom)
{
    // Goes two levels up from the test data folder to reach the content that the demo itself uses.
    const std::filesystem::path file =
        TestDataFolder().parent_path().parent_path() / "content" / "demo" / "buildsettings.nilomap";
    const std::shared_ptr<IStreamReader> reader = StreamReader::OpenFile(file.string());
    ASSERT_TRUE(reader) << file;
    const std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->Load(reader, 0);
    CDocument document;
    document.m_Hierarchy->LoadHierarchyFromNode(node, true, nullptr);
    // The build may lie at any depth, so the whole subtree is searched. Class and name must both
    // match, since an object of another class could also be called "Demo".
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    ASSERT_TRUE(document.m_Hierarchy->GetRoot());
    document.m_Hierarchy->GetRoot()->CollectSubtree(objects);
    std::shared_ptr<CBuildSettings_Build> demo;
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        if (auto build = DynamicCast<CBuildSettings_Build>(object); build && build->GetName() == "Demo")
            demo = build;
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->m_RateMyAppMode, 2);
    EXPECT_EQ(demo->GetResourcesSetCount(), 2u);
    EXPECT_TRUE(demo->HasHighResolutionOnlySet()) << "\"Large\" serves only the larger screens";

    // An empty device name stands for "windows" here too and gets the same set. The two larger
    // screens share one.
    const struct
    {
        const char* m_Device;
        const char* m_Set;
    } cases[] = {
        {"windows", "Desktop"}, {"windows_900p", "Large"}, {"windows_1080p", "Large"}, {"", "Desktop"}};
    for (const auto& c : cases)
    {
        // Adds the device name to a failure message, as the checks below are the same for all
        // rows.
        SCOPED_TRACE(c.m_Device);
        CLoadInfo loadInfo;
        ASSERT_TRUE(loadInfo.LoadForDevice(demo, c.m_Device, "en"));
        EXPECT_EQ(NameOf(loadInfo.GetResSetLoadInfo()), c.m_Set);
        // The value read from the map must also survive the copy from the build into the load
        // information.
        EXPECT_EQ(loadInfo.GetLoadInfo()->m_RateMyAppMode, 2);
        EXPECT_EQ(loadInfo.GetTextFiles(), std::vector<std::string>{"text.xml"});
        EXPECT_EQ(loadInfo.GetFontsDefinitionFile(), "fonts.nilofont");
        EXPECT_FLOAT_EQ(loadInfo.GetFontScale(), 1.0f);
        EXPECT_EQ(loadInfo.GetMovieFormat(), 1) << "WebM";
        // The number behind the movie format is checked on the chosen set as well, so the getter
        // and the field have to agree.
        EXPECT_EQ(loadInfo.GetResSetLoadInfo()->m_FullscreenTargetFormat.m_Container, 1);
        float zoom = 0.0f;
        // The result says whether a factor was found and the value comes back through the
        // argument. The variable is used twice, so the ASSERT keeps a failed second call from
        // being judged by the first value.
        ASSERT_TRUE(loadInfo.GetMaxZoomFactor(0, zoom));
        EXPECT_FLOAT_EQ(zoom, 1.5f) << "locations";
        ASSERT_TRUE(loadInfo.GetMaxZoomFactor(1, zoom));
        EXPECT_FLOAT_EQ(zoom, 1.0f) << "hidden-object scenes keep theirs";
        EXPECT_TRUE(loadInfo.GetPackages().empty()) << "the default search directories stay";
    }
}
} // namespace Tovra::Test
