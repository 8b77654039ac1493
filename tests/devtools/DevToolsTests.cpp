// The developer periphery, in process under one engine root: the hierarchy's build pass and whole-tree
// queries, scene objects' debug output, the wallpaper generator, the web page's URL handling, the web host,
// the network status and the debug console's message ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Root/CmdExec.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Actions/CDelayAction.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Widgets/CLipsync.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Objects/CGroup.h"
#include "core/Source/Particles/ParticleEffectFiles.h"
#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/Particles/CEmitter2D.h"
#include "core/Source/Particles/CParticle2D.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Root/nilo.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "platform/Source/Console/ConsoleImpl.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Network/INetworkStatus.h"
#include "platform/Source/Network/NetworkStatus.h"
#include "platform/Source/Network/Uri.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Threads/Clock.h"
#include "platform/Source/Web/WebHost.h"
#include "platform/Source/Web/WebPage.h"
#include "core/Source/GameObjects/CContentFilters.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra
{
// CGroup, CPlatformFilter and CDelayAction, which the build pass looks for by name, are the engine's own.
// An emitter and a particle as the effect files know them: by their class names.
class CEmitterProbe : public CHierarchyObject
{
    TV_RTTI_CLASS(CEmitterProbe, CHierarchyObject)
};
class CParticleProbe : public CHierarchyObject
{
    TV_RTTI_CLASS(CParticleProbe, CHierarchyObject)
};
TV_RTTI_IMPLEMENT(CEmitterProbe, 0)
TV_RTTI_IMPLEMENT(CParticleProbe, 0)
bool CEmitterProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CParticleProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Offers the lip-sync comment actions' operations under a class the build pass does not look for.
struct SSpeech : ILipsyncCommentAction
{
    std::shared_ptr<CLipsync> GetLipsync() const override { return m_Lipsync.lock(); }
    std::string GetTextName() const override { return m_Text; }
    std::weak_ptr<CLipsync> m_Lipsync;
    std::string m_Text;
};
class CSpeechNote : public CHierarchyObject, public SSpeech
{
    TV_RTTI_CLASS(CSpeechNote, CHierarchyObject)
};
TV_RTTI_IMPLEMENT(CSpeechNote, 0)
bool CSpeechNote::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A text shown in a font: the font tools gather its pairs.
class CCaption : public CHierarchyObject
{
    TV_RTTI_CLASS(CCaption, CHierarchyObject)

public:
    std::string m_Font = "Serif";
    std::string m_Text = "HELLO_KEY";
    std::string m_Note = "plain";
};

TV_RTTI_IMPLEMENT(CCaption, 0)

bool CCaption::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Font Name", &CCaption::m_Font));
    type->AddField(CreateField("", "Text", &CCaption::m_Text)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Note", &CCaption::m_Note));
    return true;
}

namespace Test
{
namespace
{
std::filesystem::path ContentFolder()
{
    return std::filesystem::absolute("content");
}

WallpaperGenerator::Picture SolidPicture(int32_t width, int32_t height, uint8_t red, uint8_t green,
                                         uint8_t blue);

// The file system indexes the content folder at start-up, so the pictures are there before it starts.
void WriteContentPictures()
{
    WallpaperGenerator::WriteJpeg(SolidPicture(64, 48, 200, 40, 40),
                                  (ContentFolder() / "bg_forest.jpg").string());
    std::ofstream(ContentFolder() / "bg.bmp", std::ios::binary) << "BM not really";
    std::ofstream(ContentFolder() / "bg.jpeg", std::ios::binary) << "not really";
}

const auto* const g_Environment =
    AddEngineEnvironment({.m_PrepareContent = [](const std::filesystem::path&) { WriteContentPictures(); },
                          .m_FreshContent = true});

// Whole-line match, for lines whose every character matters.
bool HasLine(const CCapturedLog& log, const std::string& line)
{
    const std::vector<std::string> lines = log.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct SHierarchy
{
    SHierarchy() : m_Hierarchy(CHierarchy::Create(true, false)) { m_Hierarchy->SetName("tools"); }
    ~SHierarchy()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }
    template <class T = CHierarchyObject>
    std::shared_ptr<T> Add(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(
            name, T::GetStaticTypeInfo(), parent ? parent : m_Hierarchy->GetRoot()));
    }
    std::vector<std::string> Names()
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        m_Hierarchy->GetAllObjects(objects);
        std::vector<std::string> names;
        for (size_t i = 1; i < objects.size(); ++i)
            names.push_back(objects[i]->GetName());
        return names;
    }
    std::shared_ptr<CHierarchy> m_Hierarchy;
};
} // namespace

// ---- Build pass

TEST(BuildPass, RemovesEmptyAndUnnamedGroupsFlattensNamedOnesAndFilters)
{
    SHierarchy tree;
    std::shared_ptr<CHierarchyObject> holder = tree.Add("Holder", nullptr);
    // A group named like the holder's object-group field ("Timers") is flattened into prefixed siblings.
    std::shared_ptr<CGroup> timers = tree.Add<CGroup>("Timers", holder);
    timers->SetEditorHidden(true);
    tree.Add("a", timers);
    tree.Add("b", timers);
    // A group the holder does not name goes with its children; an empty one goes anyway.
    std::shared_ptr<CGroup> stray = tree.Add<CGroup>("Stray", holder);
    stray->SetEditorHidden(true);
    tree.Add("lost", stray);
    tree.Add<CGroup>("Empty", holder)->SetEditorHidden(true);
    // A group that is not editor-hidden is never touched.
    tree.Add("kept", tree.Add<CGroup>("Visible", holder));
    std::shared_ptr<CPlatformFilter> filter = tree.Add<CPlatformFilter>("Filter", holder);
    filter->SetRemove(true);
    tree.Add<CPlatformFilter>("Stays", holder);
    tree.Add<CDelayAction>("Idle", holder);
    tree.Add("step", tree.Add<CDelayAction>("Busy", holder));

    CCapturedLog log;
    SHierarchyBuildStats stats;
    tree.m_Hierarchy->BuildHierarchy(&stats);
    const std::vector<std::string> expected = {"Holder", "Visible", "kept",     "Stays",
                                               "Busy",   "step",    "Timers_a", "Timers_b"};
    EXPECT_EQ(tree.Names(), expected);
    // Root, Holder, Timers, a, b, Stray, lost, Empty, Visible, kept, Filter, Stays, Idle, Busy, step: 15
    // seen, 9 left.
    EXPECT_EQ(stats.m_Name, "tools");
    EXPECT_EQ(stats.m_ObjectsLeft, 9);
    EXPECT_EQ(stats.m_ObjectsRemoved, 6);
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || line.rfind(" Removed objects: 6 form 9, [TOTAL: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST(BuildPass, RunningTotalsCoverEveryPass)
{
    SHierarchy first;
    first.Add("one", nullptr);
    SHierarchy second;
    second.Add<CDelayAction>("gone", nullptr);
    second.Add("kept", nullptr);
    CCapturedLog log;
    first.m_Hierarchy->BuildHierarchy(nullptr);
    second.m_Hierarchy->BuildHierarchy(nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    int removed1 = 0, left1 = 0, total1 = 0, seen1 = 0, percent1 = 0;
    int removed2 = 0, left2 = 0, total2 = 0, seen2 = 0, percent2 = 0;
    ASSERT_EQ(std::sscanf(log.Lines()[0].c_str(), " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]",
                          &removed1, &left1, &total1, &seen1, &percent1),
              5)
        << log.Lines()[0];
    ASSERT_EQ(std::sscanf(log.Lines()[1].c_str(), " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]",
                          &removed2, &left2, &total2, &seen2, &percent2),
              5)
        << log.Lines()[1];
    EXPECT_EQ(removed1, 0);
    EXPECT_EQ(left1, 2); // the root counts
    EXPECT_EQ(removed2, 1);
    EXPECT_EQ(left2, 2);
    EXPECT_EQ(total2, total1 + 1);
    EXPECT_EQ(seen2, seen1 + 3);
    EXPECT_EQ(percent2, total2 * 100 / seen2);
}

TEST(BuildPass, LipsyncCommentActionsHandTheirTextToTheirLipsyncObject)
{
    struct SCase
    {
        const char* m_Class;
        const char* m_Text;
        bool m_WithLipsync;
        const char* m_Prepared;
    } cases[] = {
        {"CInvokeLipsyncCommentAction", "INTRO_LINE", true, "INTRO_LINE"},
        {"CInvokeLipsyncMajorCommentAction", "BOSS_LINE", true, "BOSS_LINE"},
        // An empty text prepares nothing; an action without a lip-sync object is passed over.
        {"CInvokeLipsyncCommentAction", "", true, ""},
        {"CInvokeLipsyncCommentAction", "LOST_LINE", false, ""},
        // Only the two comment actions are asked, whatever else offers the same operations.
        {"CSpeechNote", "NOTE_LINE", true, ""},
    };
    for (const SCase& row : cases)
    {
        SHierarchy tree;
        std::shared_ptr<CLipsync> lipsync = tree.Add<CLipsync>("Mouth", nullptr);
        EditFieldText(*lipsync, "Character File", "hero.lipchar");
        std::shared_ptr<CHierarchyObject> object =
            tree.m_Hierarchy->CreateObject("Say", row.m_Class, tree.m_Hierarchy->GetRoot());
        ASSERT_TRUE(object) << row.m_Class;
        if (auto* note = dynamic_cast<SSpeech*>(object.get()))
        {
            note->m_Text = row.m_Text;
            if (row.m_WithLipsync)
                note->m_Lipsync = lipsync;
        }
        else
        {
            // The comment actions speak their "Comment" through their "Lipsync".
            EditFieldText(*object, "Comment", row.m_Text);
            if (row.m_WithLipsync)
                EditFieldText(*object, "Lipsync", GuidToString(lipsync->GetGuid()));
        }
        tree.m_Hierarchy->BuildHierarchy(nullptr);
        EXPECT_EQ(lipsync->GetPreparedName(), row.m_Prepared) << row.m_Class << " " << row.m_Text;
    }
}

// ---- Whole-tree queries

TEST(HierarchyQueries, FindByClassInWalkOrderAndListTwiceForTwoMatches)
{
    SHierarchy tree;
    std::shared_ptr<CHierarchyObject> a = tree.Add("a", nullptr);
    tree.Add<CHierarchyObject2D>("a1", a);
    tree.Add<CGroup>("b", nullptr);

    std::shared_ptr<CHierarchyObjectCollection> all =
        tree.m_Hierarchy->FindObjectsOfType(CHierarchyObject::GetStaticTypeInfo());
    ASSERT_EQ(all->GetCount(), 4u);
    EXPECT_EQ(all->GetAt(0).get(), tree.m_Hierarchy->GetRoot().get());
    EXPECT_EQ(all->GetAt(2)->GetName(), "a1");

    std::shared_ptr<CHierarchyObjectCollection> twice = tree.m_Hierarchy->FindObjectsOfTypes(
        {CHierarchyObject2D::GetStaticTypeInfo(), CHierarchyObject::GetStaticTypeInfo()});
    std::vector<std::string> names;
    for (uint32_t i = 0; i < twice->GetCount(); ++i)
        names.push_back(twice->GetAt(i)->GetName());
    EXPECT_EQ(names,
              (std::vector<std::string>{tree.m_Hierarchy->GetRoot()->GetName(), "a", "a1", "a1", "b"}));

    EXPECT_EQ(tree.m_Hierarchy->FindObjectsOfType(nullptr)->GetCount(), 0u);
    EXPECT_EQ(tree.m_Hierarchy->FindObjectsOfTypes({})->GetCount(), 0u);
    EXPECT_EQ(tree.m_Hierarchy->FindObjectsOfClassOf(nullptr)->GetCount(), 0u);
    EXPECT_EQ(tree.m_Hierarchy->FindObjectsOfClassOf(a)->GetCount(), 4u);
}

TEST(HierarchyQueries, FontTextsPairTheFontWithLocalisedTextsOnly)
{
    SHierarchy tree;
    tree.Add<CCaption>("Title", nullptr);
    tree.Add("Plain", nullptr);
    std::shared_ptr<CCaption> unnamedFont = tree.Add<CCaption>("NoFont", nullptr);
    unnamedFont->m_Font.clear();
    std::vector<std::pair<std::string, std::string>> pairs;
    ASSERT_TRUE(tree.m_Hierarchy->GatherFontTexts(pairs));
    const std::vector<std::pair<std::string, std::string>> expected = {{"Serif", "HELLO_KEY"},
                                                                       {"", "HELLO_KEY"}};
    EXPECT_EQ(pairs, expected);
}

TEST(HierarchyQueries, ContentSuffixes)
{
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(0), "_SE");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(1), "_CE");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(2), "_Extras");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(3), "");
    EXPECT_EQ(CHierarchyObject::GetContentTypeSuffix(-1), "");
}

TEST(DebugOutput, PlainObjectReportsVisibleWithoutWidgetLines)
{
    SHierarchy tree;
    std::shared_ptr<CHierarchyObject> plain = tree.Add("Plain", nullptr);
    CCapturedLog log;
    plain->PrintDebugData();
    ASSERT_GE(log.Lines().size(), 6u);
    EXPECT_EQ(log.Lines()[0], "---------------------------------------------------");
    EXPECT_NE(log.Lines()[1].find("] properties:"), std::string::npos) << log.Lines()[1];
    EXPECT_EQ(log.Lines()[2], "--Globals:--");
    EXPECT_EQ(log.Lines()[3], "Visible: 1");
    EXPECT_EQ(log.Lines()[4], "--Locals:--");
    EXPECT_FALSE(HasLine(log, "Enabled: 1"));
    EXPECT_EQ(log.Lines().back(), "---------------------------------------------------");
}

TEST(DebugOutput, LogOfATwoDimensionalObjectListsItsTransform)
{
    SHierarchy tree;
    std::shared_ptr<CHierarchyObject2D> object = tree.Add<CHierarchyObject2D>("Sprite", nullptr);
    CCapturedLog log;
    object->log("");
    for (const char* line : {"   Child count: 0", "   IsVisibleLocal: 1", "   Position: 0:0", "   Scale: 1:1",
                             "   Size: 100.000000x100.000000", "   Color: 0xFFFFFFFF"})
        EXPECT_TRUE(HasLine(log, line)) << line;
}

// ---- Wallpaper generator

namespace
{
WallpaperGenerator::Picture SolidPicture(int32_t width, int32_t height, uint8_t red, uint8_t green,
                                         uint8_t blue)
{
    auto picture = std::make_shared<SImageData>();
    picture->width = width;
    picture->height = height;
    picture->bpp = 3;
    picture->size = width * height * 3;
    picture->format = "RGB";
    for (int32_t i = 0; i < width * height; ++i)
    {
        picture->pixels.push_back(red);
        picture->pixels.push_back(green);
        picture->pixels.push_back(blue);
    }
    return picture;
}

WallpaperGenerator::Picture ReadJpeg(const std::filesystem::path& path)
{
    // Written outside the content folders, where the engine's file system does not read.
    std::shared_ptr<IStreamReader> reader = StreamReader::OpenFile(path.string());
    return reader ? JPG::Load(reader) : nullptr;
}
} // namespace

TEST(Wallpaper, WritesAJpegNamedAndSizedAsAsked)
{
    ASSERT_TRUE(WallpaperGenerator::WriteJpeg(SolidPicture(64, 48, 200, 40, 40),
                                              (ContentFolder() / "bg_forest.jpg").string()));
    const std::filesystem::path out = std::filesystem::absolute("wallpapers");
    std::filesystem::create_directories(out);
    ASSERT_TRUE(
        WallpaperGenerator::Generate("bg_forest.jpg", "", "", "", "missing_logo.png", out.string(), 40, 30));
    const std::filesystem::path written = out / "HV_bg_forest_40x30.jpg";
    ASSERT_TRUE(std::filesystem::exists(written));
    WallpaperGenerator::Picture picture = ReadJpeg(written);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 40);
    EXPECT_EQ(picture->height, 30);
    EXPECT_NEAR(picture->pixels[0], 200, 8);
    EXPECT_FALSE(std::filesystem::exists(out / "HV_bg_forest_40x30.jpg.tmp"));
}

TEST(Wallpaper, RefusesUnsupportedPicturesAndSizesOutOfRange)
{
    const std::filesystem::path out = std::filesystem::absolute("refused");
    std::filesystem::create_directories(out);
    CCapturedLog log;
    EXPECT_FALSE(WallpaperGenerator::Generate("bg.bmp", "", "", "", "", out.string(), 40, 30));
    EXPECT_FALSE(WallpaperGenerator::Generate("bg.jpeg", "", "", "", "", out.string(), 40, 30));
    EXPECT_EQ(log.Count("Only png and jpg files are supported"), 2);
    EXPECT_FALSE(WallpaperGenerator::Generate("nothing.jpg", "", "", "", "", out.string(), 40, 30));
    EXPECT_TRUE(HasLine(log, "File does not exist: nothing.jpg"));
    for (const auto& [width, height] : {std::pair{0, 30}, std::pair{40, -1}, std::pair{100000, 30}})
        EXPECT_FALSE(
            WallpaperGenerator::Generate("bg_forest.jpg", "", "", "", "", out.string(), width, height));
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST(Wallpaper, ScalesToCoverThenCropsTheMiddle)
{
    // Columns of 0, 100 and 200 red: a crop from the middle keeps the middle column's value there.
    auto picture = SolidPicture(3, 2, 0, 0, 0);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            picture->pixels[(row * 3 + column) * 3] = static_cast<uint8_t>(column * 100);
    WallpaperGenerator::Picture cropped = WallpaperGenerator::CropRGB(picture, 1, 0, 1, 2);
    ASSERT_EQ(cropped->width, 1);
    EXPECT_EQ(cropped->pixels[0], 100);
    // A crop outside the picture is refused and leaves it as it was.
    EXPECT_EQ(WallpaperGenerator::CropRGB(picture, 2, 0, 2, 2), picture);
    // A picture of exactly the size is neither resized nor copied.
    EXPECT_EQ(WallpaperGenerator::ResizeRGB(picture, 3, 2), picture);
    WallpaperGenerator::Picture resized = WallpaperGenerator::ResizeRGB(picture, 6, 4);
    ASSERT_EQ(resized->width, 6);
    ASSERT_EQ(resized->height, 4);
    // sx = 2/6: output column 3 samples x = 1.0 exactly.
    EXPECT_EQ(resized->pixels[3 * 3], 100);
}

TEST(Wallpaper, LogosBlendByTheirAlphaAndMustFit)
{
    auto background = SolidPicture(4, 4, 100, 100, 100);
    auto logo = std::make_shared<SImageData>();
    logo->width = 2;
    logo->height = 1;
    logo->bpp = 4;
    logo->size = 8;
    logo->pixels = {255, 10, 20, 30, 0, 250, 250, 250};
    WallpaperGenerator::PutLogoOnBackground(background, logo, 2, 3);
    const size_t at = (3 * 4 + 2) * 3;
    EXPECT_EQ(background->pixels[at], 10);
    EXPECT_EQ(background->pixels[at + 2], 30);
    EXPECT_EQ(background->pixels[at + 3], 100); // alpha 0 leaves the pixel
    CCapturedLog log;
    WallpaperGenerator::PutLogoOnBackground(background, logo, 3, 0);
    EXPECT_TRUE(HasLine(log, "Could not place the logo on given position"));
    WallpaperGenerator::Picture argb = WallpaperGenerator::ConvertToARGB(SolidPicture(1, 1, 1, 2, 3));
    EXPECT_EQ(argb->pixels, (std::vector<uint8_t>{255, 1, 2, 3}));
    EXPECT_EQ(argb->format, "ARGB");
    EXPECT_EQ(WallpaperGenerator::ConvertToRGB(argb)->pixels, (std::vector<uint8_t>{1, 2, 3}));
}

// ---- Web page and host

TEST(WebPage, FilePathsBecomeFileUris)
{
    EXPECT_EQ(NormalizeWebUrl("C:\\Game Files\\help.html"), "file://C:/Game%20Files/help.html");
    EXPECT_EQ(NormalizeWebUrl("https://example.com/a b"), "https://example.com/a b");
    std::string translated;
    EXPECT_FALSE(TranslateWebUrl(nullptr, "https://example.com/", translated));
    EXPECT_FALSE(TranslateWebUrl([](Uri&) { return false; }, "https://example.com/", translated));
    EXPECT_TRUE(TranslateWebUrl([](Uri&) { return true; }, "docs\\start.html", translated));
    EXPECT_EQ(translated.rfind("file://", 0), 0u) << translated;
}

TEST(WebPage, ASecondNavigationReportsFailureToTheFirst)
{
    CWebNavigation navigation;
    std::vector<std::string> results;
    navigation.Start([&](bool ok) { results.push_back(ok ? "first ok" : "first failed"); });
    navigation.Start([&](bool ok) { results.push_back(ok ? "second ok" : "second failed"); });
    navigation.Complete(true);
    navigation.Complete(true);
    EXPECT_EQ(results, (std::vector<std::string>{"first failed", "second ok"}));
}

namespace
{
class CFakePage final : public WebPage
{
public:
    bool Navigate(const std::string& url, std::function<void(bool)> completion) override
    {
        m_Urls.push_back(url);
        m_Navigation.Start(std::move(completion));
        return true;
    }
    void Resize(int, int) override {}
    void SetBeforeNavigateHandler(std::function<void(const Uri&, bool&, bool)> handler) override
    {
        m_Handler = std::move(handler);
    }
    std::vector<std::string> m_Urls;
    CWebNavigation m_Navigation;
    std::function<void(const Uri&, bool&, bool)> m_Handler;
};

class CListener final : public IWebHostListener
{
public:
    bool OnBeforeNavigate(const std::shared_ptr<IWebHost>&, const Uri& uri) override
    {
        return uri.GetHost() != "blocked.example";
    }
    void OnLoadStarted(const std::shared_ptr<IWebHost>&) override { m_Events.push_back("started"); }
    void OnLoadFinished(const std::shared_ptr<IWebHost>&) override { m_Events.push_back("finished"); }
    void OnLoadFailed(const std::shared_ptr<IWebHost>&, const std::string& message) override
    {
        m_Events.push_back("failed: " + message);
    }
    std::vector<std::string> m_Events;
};
} // namespace

// Every page is refused here, and the log says so at most once a run however many pages are asked for.
TEST(WebHost, TheRefusedPageIsLoggedOnceARun)
{
    CCapturedLog log;
    for (int page = 0; page < 3; ++page)
        EXPECT_FALSE(CreateWebHost(reinterpret_cast<void*>(1)));
    const int first = log.CountLine("WebPage: Failed to create IWebBrowser2.");
    EXPECT_LE(first, 1);
    EXPECT_FALSE(CreateWebHost(reinterpret_cast<void*>(1)));
    EXPECT_EQ(log.CountLine("WebPage: Failed to create IWebBrowser2."), first);
}

TEST(WebHost, ReportsProgressAndLetsTheListenerRefuse)
{
    EXPECT_FALSE(CreateWebHost(reinterpret_cast<void*>(1))); // no browser on this platform
    auto page = std::make_shared<CFakePage>();
    std::shared_ptr<IWebHost> host =
        CreateWebHost(reinterpret_cast<void*>(1), [page](void*) { return page; });
    ASSERT_TRUE(host);
    auto listener = std::make_shared<CListener>();
    host->SetListener(listener);
    host->Navigate(Uri("https://one.example/"));
    host->Navigate(Uri("https://two.example/"));
    page->m_Navigation.Complete(true);
    EXPECT_EQ(listener->m_Events,
              (std::vector<std::string>{"started", "started", "failed: Unknown error.", "finished"}));
    bool cancel = false;
    ASSERT_TRUE(page->m_Handler);
    page->m_Handler(Uri("https://blocked.example/x"), cancel, false);
    EXPECT_TRUE(cancel);
    page->m_Handler(Uri("https://fine.example/x"), cancel, true);
    EXPECT_FALSE(cancel);
    host->SetPageOpen(false);
    EXPECT_FALSE(host->IsPageOpen());
    EXPECT_TRUE(host->HasNavigated());
}

TEST(NetworkStatus, EveryCallMakesItsOwnObject)
{
    std::shared_ptr<INetworkStatus> first = GetNetworkStatus();
    std::shared_ptr<INetworkStatus> second = GetNetworkStatus();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->IsConnected(), second->IsConnected());
}

TEST(NetworkStatus, TheHostsOwnServiceIsAskedFirst)
{
    class CConnected final : public INetworkStatus
    {
    public:
        bool IsConnected() override { return true; }
    };
    class CHostWithNetwork final : public BaseHost<IHost>
    {
    public:
        void* GetWindowHandle() const override { return nullptr; }
        int GetClientWidth() const override { return 0; }
        int GetClientHeight() const override { return 0; }
        std::shared_ptr<INetworkStatus> GetNetworkStatus() override { return m_Status; }
        std::shared_ptr<INetworkStatus> m_Status = std::make_shared<CConnected>();
    };
    IHost* const previous = GetPlatformHost();
    CHostWithNetwork host;
    SetPlatformHost(&host);
    EXPECT_EQ(GetNetworkStatus(), host.m_Status);
    // A host without a service of its own leaves the question to the platform.
    host.m_Status.reset();
    std::shared_ptr<INetworkStatus> own = GetNetworkStatus();
    EXPECT_TRUE(own);
    EXPECT_FALSE(std::dynamic_pointer_cast<CConnected>(own));
    SetPlatformHost(previous);
}

// ---- Particle effect files

TEST(ParticleEffectFile, CollectsParticleObjectsInWalkOrderAndSkipsThoseWithoutParameters)
{
    SHierarchy tree;
    std::shared_ptr<CHierarchyObject> system = tree.Add("fx", nullptr);
    std::shared_ptr<CHierarchyObject> first = tree.Add<CEmitterProbe>("first", system);
    tree.Add<CParticleProbe>("spark", first);
    tree.Add<CEmitterProbe>("second", system);
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectParticleObjects(objects, tree.m_Hierarchy->GetRoot());
    std::vector<std::string> names;
    for (const auto& object : objects)
        names.push_back(object->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "spark", "second"}));

    std::shared_ptr<IStream> stream = MemoryStream::Create("fx_effect.nilofx");
    WriteParticleEffect(tree.m_Hierarchy, StreamWriter::Create(stream, false));
    const uint8_t* bytes = stream->GetData();
    ASSERT_GT(stream->GetSize(), 16u);
    const uint32_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    // These objects pass the name test but offer no curve parameters: they write no block, and the reader
    // passes over them too, so the blocks of real emitters and particles stay in step.
    EXPECT_EQ(stream->GetSize(), 4 + length);

    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    std::shared_ptr<CHierarchy> loaded = LoadParticleEffect(StreamReader::Create(stream, false), 0, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "fx_effect");
    std::vector<std::shared_ptr<CHierarchyObject>> again;
    CollectParticleObjects(again, loaded->GetRoot());
    EXPECT_EQ(again.size(), 3u);
    loaded->Finalize();
}

TEST(ParticleEffectFile, RefusesAnXmlLengthPastTheEndOfTheFile)
{
    for (const uint32_t length : {0u, 5u, 0xFFFFFFFFu})
    {
        const uint8_t bytes[8] = {static_cast<uint8_t>(length),
                                  static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length >> 16),
                                  static_cast<uint8_t>(length >> 24),
                                  '<',
                                  'a',
                                  '/',
                                  '>'};
        std::shared_ptr<IStream> stream =
            MemoryStream::CreateFromData(bytes, sizeof bytes, false, true, "bad.fx");
        CCapturedLog log;
        EXPECT_FALSE(LoadParticleEffect(StreamReader::Create(stream, false), 0, false)) << length;
        EXPECT_EQ(log.Lines().size(), 1u) << length;
    }
    EXPECT_FALSE(LoadParticleEffect(nullptr, 0, false));
}

namespace
{
// An effect with a root system, an emitter and a particle below it, made the way the tools make one. The
// system is bound to its effect (as a load binds it) before the emitter is added, so the objects have
// records to keep their curves in; each test's effect has a name of its own, since effects live on.
struct SEffect
{
    SEffect(const std::string& name, int32_t mode)
    {
        m_Hierarchy = CNilo::Nilo()->CreateHierarchy(true, false);
        m_Hierarchy->SetName(name);
        m_System = m_Hierarchy->CreateObject<CParticleSystem>(name, nullptr);
        m_System->FindProperty(CParticleSystem::kEffectModeField, "")->SetValue(mode);
        m_System->OnLoad();
        m_Emitter = m_Hierarchy->CreateObject<CEmitter2D>("jet", m_System);
        m_Particle = m_Hierarchy->CreateObject<CParticle2D>("spark", m_Emitter);
    }
    ~SEffect() { m_Hierarchy->Finalize(); }

    std::shared_ptr<IStream> Write() const
    {
        std::shared_ptr<IStream> stream = MemoryStream::Create((m_Hierarchy->GetName() + ".nilo_effect").c_str());
        WriteParticleEffect(m_Hierarchy, StreamWriter::Create(stream, false));
        stream->Seek(0, SEEK_ORIGIN_BEGIN);
        return stream;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CParticleSystem> m_System;
    std::shared_ptr<CEmitter2D> m_Emitter;
    std::shared_ptr<CParticle2D> m_Particle;
};

uint32_t XmlLength(IStream& stream)
{
    const uint8_t* bytes = stream.GetData();
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::shared_ptr<ICurve> Curve(std::initializer_list<vec2> knots)
{
    auto curve = std::make_shared<CCatmulRomSpline>("ramp", "");
    for (const vec2& knot : knots)
        curve->AddKnot(knot);
    return curve;
}

std::vector<vec2> Knots(const std::shared_ptr<ICurve>& curve)
{
    std::vector<vec2> knots;
    for (int32_t i = 0; i < curve->GetKnotCount(); ++i)
        knots.push_back(curve->GetKnot(static_cast<uint32_t>(i)));
    return knots;
}

// The first particle template of a loaded effect (it bears its emitter's name).
std::shared_ptr<CParticle2D> FindTemplate(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectParticleObjects(objects, hierarchy->GetRoot());
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (std::shared_ptr<CParticle2D> found = DynamicCast<CParticle2D>(object))
            return found;
    }
    return nullptr;
}
} // namespace

TEST(ParticleEffectFile, CurvesRoundTripAndAnEmptyEntryComesBackAsAFlatCurve)
{
    SEffect effect("roundtrip", 1);
    effect.m_Particle->FindProperty("Use Curve", "Color")->SetValue(true);
    effect.m_Particle->FindProperty("Use Curve", "Rotation Speed")->SetValue(true);
    // Knots given out of order are kept sorted; the other three colour components stay empty.
    effect.m_Particle->SetCurves("Color", {Curve({{1.0f, 2.0f}, {0.0f, 1.0f}})});
    // A curve on a parameter whose "Use Curve" is off is not written.
    effect.m_Particle->SetCurves("Size", {Curve({{0.5f, 0.5f}})});
    const std::shared_ptr<IStream> stream = effect.Write();
    const uint32_t length = XmlLength(*stream);
    // Emitter: the count 0. Particle: 2 parameters; "Color" with 4 entries (a curve record of type, size,
    // the name "ramp", the sample count, the range, the knot count and 2 knots, then three absent ones),
    // "Rotation Speed" with its one absent entry.
    const uint32_t curveBytes = 8 + 4 + 4 + 4 + 16 + 4 + 2 * 8;
    const uint32_t particleBytes = 4 + (4 + 5) + 4 + 4 + curveBytes + 3 * 4 + (4 + 14) + 4 + 4;
    ASSERT_EQ(stream->GetSize(), 4 + length + 4 + particleBytes);
    const uint8_t* block = stream->GetData() + 4 + length;
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[4], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + 12, 5), "Color");

    std::shared_ptr<CHierarchy> loaded = LoadParticleEffect(StreamReader::Create(stream, false), 0, false);
    ASSERT_TRUE(loaded);
    std::shared_ptr<CParticle2D> particle = FindTemplate(loaded);
    ASSERT_TRUE(particle);
    const std::vector<std::shared_ptr<ICurve>> colour = particle->GetCurves("Color");
    ASSERT_EQ(colour.size(), 4u);
    ASSERT_TRUE(colour[0] && colour[1]);
    EXPECT_EQ(Knots(colour[0]), (std::vector<vec2>{{0.0f, 1.0f}, {1.0f, 2.0f}}));
    EXPECT_EQ(colour[0]->GetName(), "ramp");
    EXPECT_EQ(colour[0]->SampleTable(0.5f), colour[0]->Sample(0.5f));
    EXPECT_EQ(Knots(colour[1]), (std::vector<vec2>{{0.0f, 0.0f}}));
    // Not written: the parameter keeps the slots the XML left, empty.
    const std::vector<std::shared_ptr<ICurve>> size = particle->GetCurves("Size");
    ASSERT_EQ(size.size(), 2u);
    EXPECT_FALSE(size[0] || size[1]);
    loaded->Finalize();
}

TEST(ParticleEffectFile, AModeOtherThanOneWritesOnlyTheXml)
{
    SEffect effect("xmlonly", 2);
    effect.m_Particle->FindProperty("Use Curve", "Color")->SetValue(true);
    effect.m_Particle->SetCurves("Color", {Curve({{0.0f, 1.0f}})});
    const std::shared_ptr<IStream> stream = effect.Write();
    EXPECT_EQ(stream->GetSize(), 4 + XmlLength(*stream));
}

TEST(ParticleEffectFile, CurveBlocksCutShortOrClaimingTooMuchEndTheCurvesNotTheLoad)
{
    SEffect effect("damaged", 1);
    effect.m_Particle->FindProperty("Use Curve", "Rotation Speed")->SetValue(true);
    effect.m_Particle->SetCurves("Rotation Speed", {Curve({{0.0f, 1.0f}, {1.0f, 0.0f}})});
    const std::shared_ptr<IStream> whole = effect.Write();
    const uint32_t length = XmlLength(*whole);
    const std::string bytes(reinterpret_cast<const char*>(whole->GetData()), whole->GetSize());
    // After the emitter's empty block: cut inside the curve; a parameter count and a curve count far beyond
    // the file; a curve's name length beyond the file.
    const size_t particle = 4 + length + 4;
    std::vector<std::string> damaged;
    damaged.push_back(bytes.substr(0, bytes.size() - 10));
    std::string parameters = bytes;
    parameters[particle + 3] = '\x7f';
    damaged.push_back(parameters);
    std::string curves = bytes;
    curves[particle + 4 + 4 + 14 + 3] = '\x7f';
    damaged.push_back(curves);
    std::string name = bytes;
    name[particle + 4 + 4 + 14 + 4 + 4 + 4 + 4 + 3] = '\x7f';
    damaged.push_back(name);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        std::shared_ptr<IStream> stream = MemoryStream::CreateFromData(
            reinterpret_cast<const uint8_t*>(damaged[i].data()), static_cast<uint32_t>(damaged[i].size()),
            false, true, "damaged.nilo_effect");
        std::shared_ptr<CHierarchy> loaded =
            LoadParticleEffect(StreamReader::Create(stream, false), 0, false);
        ASSERT_TRUE(loaded) << i;
        std::shared_ptr<CParticle2D> template2D = FindTemplate(loaded);
        ASSERT_TRUE(template2D) << i;
        // A flat curve stands in for one whose data could not be read; nothing else is made up.
        for (const std::shared_ptr<ICurve>& curve : template2D->GetCurves("Rotation Speed"))
            EXPECT_TRUE(!curve || curve->GetKnotCount() <= 2) << i;
        loaded->Finalize();
    }
}

TEST(ParticleEffectFile, EngineRootCreatesSavesAndLoadsEffectFilesByName)
{
    CNilo* root = CNilo::Nilo();
    ASSERT_TRUE(root);
    // Without a folder: a hierarchy without a root object, and no file.
    std::shared_ptr<CHierarchy> bare = root->CreateParticleEffect("", "unsaved.tovraeffect", 1);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->HasRoot());
    EXPECT_FALSE(std::filesystem::exists(ContentFolder() / "unsaved.tovraeffect"));
    bare->Finalize();

    // Named by the text before the last dot.
    const std::string folder = ContentFolder().string();
    std::shared_ptr<CHierarchy> made = root->CreateParticleEffect(folder, "smoke.big.tovraeffect", 2);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "smoke.big");
    ASSERT_TRUE(made->HasRoot());
    EXPECT_EQ(made->GetRoot()->GetName(), "smoke.big");
    EXPECT_EQ(made->GetRoot()->GetClassName(), "CParticleSystem");
    made->Finalize();
    ASSERT_TRUE(std::filesystem::exists(ContentFolder() / "smoke.big.tovraeffect"));

    std::shared_ptr<CHierarchy> loaded = root->LoadParticleEffectFile("smoke.big.tovraeffect", 7, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "smoke.big");
    EXPECT_EQ(loaded->GetInstanceTag(), 7);
    auto system = DynamicCast<CParticleSystem>(loaded->GetRoot());
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetEffectMode(), 2);
    loaded->Finalize();
    EXPECT_FALSE(root->LoadParticleEffectFile("", 0, false));
}

// ---- Achievement event text

TEST(AchievementEventText, TimeIsRightAlignedAndOptionalPartsAreLeftOut)
{
    SAchievementEvent event;
    event.Time = 75.25f;
    event.Event = EAchievementEvent::Collect;
    event.Category = EAchievementCategory::Item;
    EXPECT_EQ(FormatAchievementEvent(event),
              "Game event   1:15:25: " + EAchievementEvent::ToString(event.Event) + " " +
                  EAchievementCategory::ToString(event.Category));

    SHierarchy tree;
    event.Subject = tree.Add("Key", nullptr);
    event.Source = tree.Add("Chest", nullptr);
    const std::string text = FormatAchievementEvent(event);
    EXPECT_NE(text.find(" \"Key\" "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 14), " from \"Chest\" ") << text;
}

// ---- Debug console

// A posted line is in the text that is read after it, cut to the message limit.
TEST(DebugConsole, ShowsEachLineCutToTheLimit)
{
    ConsoleImpl console;
    console.PostLogMessage("file.cpp", 1, "Function", 2, 0, "first");
    EXPECT_NE(console.GetText().find("]:I:0: first\r\n"), std::string::npos);
    console.PostLogMessage("file.cpp", 1, "Function", 0, 3, std::string(2000, 'x').c_str());
    console.PostLogMessage("file.cpp", 1, "Function", 3, -2, nullptr);
    const std::string text = console.GetText();
    EXPECT_NE(text.find(":E:3: " + std::string(1023, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(1024, 'x')), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 9), ":D:-2: \r\n");
}

// Posts go on while the display is held until every slot holds a message: the next post waits for the
// console's thread to free one, and nothing is lost or reordered on the way.
TEST(DebugConsole, APostWaitsForAFreeSlotOnceTheRingIsFull)
{
    ConsoleImpl console;
    std::atomic<size_t> posted{0};
    std::thread poster;
    {
        std::unique_lock<std::mutex> held = console.HoldDisplay();
        poster = std::thread(
            [&]
            {
                for (size_t i = 0; i <= ConsoleImpl::kSlotCount; ++i)
                {
                    console.PostLogMessage("f", 0, "g", 2, 0, ("line " + std::to_string(i)).c_str());
                    posted.store(i + 1);
                }
            });
        // The console's thread keeps the first slot while it waits for the display, so the message after
        // the ring's 128 waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (posted.load() < ConsoleImpl::kSlotCount && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(posted.load(), ConsoleImpl::kSlotCount);
    }
    poster.join();
    EXPECT_EQ(posted.load(), ConsoleImpl::kSlotCount + 1);
    const std::string text = console.GetText();
    size_t at = 0;
    for (size_t i = 0; i <= ConsoleImpl::kSlotCount; ++i)
    {
        const size_t found = text.find(":I:0: line " + std::to_string(i) + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << i;
        at = found;
    }
}

// A line posted without a stamp is timed by the engine's clock from the console's making, so a headless
// run's fixed frame clock times it too.
TEST(DebugConsole, TimesUnstampedLinesByTheEnginesClock)
{
    static uint32_t s_Now = 0;
    s_Now = 500000;
    SetTickSource([] { return s_Now; });
    ConsoleImpl console;
    s_Now += 75250;
    console.PostLogMessage("file.cpp", 1, "Function", 1, 2, "hello");
    SetTickSource(nullptr);
    EXPECT_EQ(console.GetText(), "[  1:15.25]:W:2: hello\r\n");
}

// Texts of every length around the limit, from several threads at once: every line is shown whole (cut at
// the limit, never broken into by another thread's line) and each thread's lines in the order it posted them.
TEST(DebugConsole, LinesOfEveryLengthFromSeveralThreadsComeWholeAndInOrder)
{
    ConsoleImpl console;
    const auto text = [](int thread, int i, size_t length)
    {
        std::string made = std::to_string(thread) + "." + std::to_string(i) + ":";
        while (made.size() < length)
            made += static_cast<char>('a' + (made.size() + static_cast<size_t>(i)) % 26);
        return made.substr(0, length);
    };
    const size_t lengths[] = {1, 7, 1022, 1023, 1024, 1025, 300, 999, 64, 2};
    constexpr int kThreads = 4;
    constexpr int kLines = 400;
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread)
        posters.emplace_back(
            [&, thread]
            {
                for (int i = 0; i < kLines; ++i)
                    console.PostLogMessage("f", 0, "g", thread, 3,
                                           text(thread, i, lengths[i % std::size(lengths)]).c_str());
            });
    for (std::thread& poster : posters)
        poster.join();
    const std::string shown = console.GetText();
    const char letters[] = {'E', 'W', 'I', 'D'};
    for (int thread = 0; thread < kThreads; ++thread)
    {
        size_t at = 0;
        for (int i = 0; i < kLines; ++i)
        {
            const size_t length = std::min<size_t>(lengths[i % std::size(lengths)], 1023);
            // Lines of one character do not name their thread and line; the rest do, whole.
            if (length < 5)
                continue;
            const std::string line =
                std::string("]:") + letters[thread] + ":3: " + text(thread, i, length) + "\r\n";
            const size_t found = shown.find(line, at);
            ASSERT_NE(found, std::string::npos) << thread << " " << i;
            at = found;
        }
    }
}

// The text keeps its newest part: once it grows past the limit it loses its oldest quarter at a time.
TEST(DebugConsole, ALongRunKeepsTheNewestLinesWithinTheLimit)
{
    ConsoleImpl console;
    const std::string filler(1000, 'f');
    int posted = 0;
    for (; posted < 2000; ++posted)
        console.PostLogMessage("f", 0, "g", 2, 0, (std::to_string(posted) + " " + filler).c_str());
    const std::string text = console.GetText();
    EXPECT_LE(text.size(), ConsoleImpl::kLargestText);
    EXPECT_GE(text.size(), ConsoleImpl::kLargestText / 2);
    EXPECT_EQ(text.find(":I:0: 0 "), std::string::npos); // the first lines are gone
    EXPECT_NE(text.find(":I:0: " + std::to_string(posted - 1) + " " + filler + "\r\n"), std::string::npos);
}

TEST(DebugConsole, TheLoggerShowsEveryMessageInTheProcessConsole)
{
    const std::shared_ptr<ConsoleImpl> console = GetConsole();
    ASSERT_TRUE(console);
    EXPECT_EQ(ObtainLogConsole(), console);
    EXPECT_EQ(GetConsole(), console); // made once
    const std::shared_ptr<LoggerImpl> logger = GetLogger();
    ASSERT_TRUE(logger);
    ASSERT_NE(logger->GetSinkFlags() & LogSinkConsole, 0u);
    TV_LOG_WARNING(4, "console sink %d", 41);
    EXPECT_NE(console->GetText().find("]:W:4: console sink 41\r\n"), std::string::npos);
}

TEST(DebugConsole, AForkedChildLogsWithoutWaitingOnItsCopyOfTheConsole)
{
    // Another thread shows lines in the process's console while the children are forked: a child's copy of
    // the display lock may have been taken at the fork, so were the child's own messages shown, one would
    // wait for ever.
    const std::shared_ptr<ConsoleImpl> console = GetConsole();
    ASSERT_TRUE(console);
    std::atomic<bool> posting{true};
    std::thread poster(
        [&]
        {
            while (posting.load(std::memory_order_relaxed))
                console->PostLogMessage(__FILE__, __LINE__, __func__, 2, 1, "the parent's line");
        });
    int hung = 0;
    int failed = 0;
    for (int round = 0; round < 20; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int i = 0; i < 300; ++i)
                TV_LOG_INFO(9, "child line %d", i);
            _exit(0);
        }
        int status = 0;
        pid_t done = 0;
        for (int wait = 0; wait < 200 && done == 0; ++wait)
        {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ++hung;
        }
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    posting = false;
    poster.join();
    EXPECT_EQ(hung, 0) << "forked children hung while logging";
    EXPECT_EQ(failed, 0);
}

TEST(DebugConsole, AChildForkedWhileTheConsoleShowsMessagesLeavesItsCopyAlone)
{
    // Forked at any moment of another thread's work on the shown text, a child that ends its copy of the
    // console must not touch what that thread was changing (a block freed twice, caught by the address
    // checker as an abort).
    auto console = std::make_shared<ConsoleImpl>();
    std::atomic<bool> posting{true};
    std::thread poster(
        [&]
        {
            for (int i = 0; posting.load(std::memory_order_relaxed); ++i)
                console->PostLogMessage(__FILE__, __LINE__, __func__, 2, 1, i % 2 ? "a short line" : "a line");
        });
    int failed = 0;
    for (int round = 0; round < 60; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            console.reset();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    posting = false;
    poster.join();
    EXPECT_EQ(failed, 0);
    EXPECT_NE(console->GetText().find("a short line"), std::string::npos);
}

TEST(DebugConsole, FormatsTheElapsedTimeAndLevel)
{
    EXPECT_EQ(ConsoleImpl::FormatLine(75250, 1, 2, "hello"), "[  1:15.25]:W:2: hello\r\n");
    EXPECT_EQ(ConsoleImpl::FormatLine(0, 9, 0, "x"), "[  0:00.00]: :0: x\r\n");
    // The line's stamp against the printf format it stands for, over minute widths, every level (the letter
    // of a level out of range is a blank) and verbosities to both extremes.
    const uint64_t times[] = {0, 9, 10, 999, 1000, 59999, 599999, 5999999, 59999999, 599999999, 4294967295u};
    const char letters[] = {' ', 'E', 'W', 'I', 'D', '#', ' '};
    const int32_t verbosities[] = {INT32_MIN, -1, 0, 10, INT32_MAX};
    for (const uint64_t elapsed : times)
        for (int32_t level = -1; level <= 5; ++level)
            for (const int32_t verbosity : verbosities)
            {
                char expected[96];
                std::snprintf(expected, sizeof expected, "[%3d:%02d.%02d]:%c:%d: m\r\n",
                              static_cast<int>(elapsed / 60000), static_cast<int>(elapsed / 1000 % 60),
                              static_cast<int>(elapsed / 10 % 100), letters[level + 1], verbosity);
                ASSERT_EQ(ConsoleImpl::FormatLine(elapsed, level, verbosity, "m"), expected)
                    << elapsed << " " << level << " " << verbosity;
            }
}
} // namespace Test
} // namespace Tovra
