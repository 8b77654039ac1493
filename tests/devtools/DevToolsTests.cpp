// The developer periphery, in process under one engine root: the hierarchy's build pass and whole-tree
// queries, scene objects' debug output, the wallpaper generator, the web page's URL handling, the web host,
// the network status and the debug console's message ring.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/CmdExec.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/NiloEnums.h"
#include "core/Source/ParticleEffectFiles.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/WallpaperGenerator.h"
#include "core/Source/nilo.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "platform/Source/Console/ConsoleImpl.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Network/NetworkStatus.h"
#include "platform/Source/Network/Uri.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Web/WebHost.h"
#include "platform/Source/Web/WebPage.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra
{
// Stand-ins for content classes the build pass looks for by name.
class CGroup : public CHierarchyObject
{
    TV_RTTI_CLASS(CGroup, CHierarchyObject)
};
class CPlatformFilter : public CHierarchyObject
{
    TV_RTTI_CLASS(CPlatformFilter, CHierarchyObject)

public:
    bool m_Remove = false;
};
class CDelayAction : public CHierarchyObject
{
    TV_RTTI_CLASS(CDelayAction, CHierarchyObject)
};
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

// A text shown in a font: the font tools gather its pairs.
class CCaption : public CHierarchyObject
{
    TV_RTTI_CLASS(CCaption, CHierarchyObject)

public:
    std::string m_Font = "Serif";
    std::string m_Text = "HELLO_KEY";
    std::string m_Note = "plain";
};

TV_RTTI_IMPLEMENT(CGroup, 0)
TV_RTTI_IMPLEMENT(CPlatformFilter, 0)
TV_RTTI_IMPLEMENT(CDelayAction, 0)
TV_RTTI_IMPLEMENT(CCaption, 0)

bool CGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CPlatformFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Remove", &CPlatformFilter::m_Remove));
    return true;
}
bool CDelayAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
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

class CLogLines final : public ILogCustomOutput
{
public:
    CLogLines()
    {
        if (std::shared_ptr<LoggerImpl> logger = GetLogger())
            logger->AddCustomOutput(m_Self);
    }
    ~CLogLines() override
    {
        if (std::shared_ptr<LoggerImpl> logger = GetLogger())
            logger->RemoveCustomOutput(m_Self);
    }
    void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        m_Lines.emplace_back(message ? message : "");
    }
    bool Contains(const std::string& line) const
    {
        return std::find(m_Lines.begin(), m_Lines.end(), line) != m_Lines.end();
    }
    std::vector<std::string> m_Lines;

private:
    std::shared_ptr<CLogLines> m_Self{this, [](CLogLines*) {}};
};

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
    filter->m_Remove = true;
    tree.Add<CPlatformFilter>("Stays", holder);
    tree.Add<CDelayAction>("Idle", holder);
    tree.Add("step", tree.Add<CDelayAction>("Busy", holder));

    CLogLines log;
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
    for (const std::string& line : log.m_Lines)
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
    CLogLines log;
    first.m_Hierarchy->BuildHierarchy(nullptr);
    second.m_Hierarchy->BuildHierarchy(nullptr);
    ASSERT_EQ(log.m_Lines.size(), 2u);
    int removed1 = 0, left1 = 0, total1 = 0, seen1 = 0, percent1 = 0;
    int removed2 = 0, left2 = 0, total2 = 0, seen2 = 0, percent2 = 0;
    ASSERT_EQ(std::sscanf(log.m_Lines[0].c_str(), " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]",
                          &removed1, &left1, &total1, &seen1, &percent1),
              5)
        << log.m_Lines[0];
    ASSERT_EQ(std::sscanf(log.m_Lines[1].c_str(), " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]",
                          &removed2, &left2, &total2, &seen2, &percent2),
              5)
        << log.m_Lines[1];
    EXPECT_EQ(removed1, 0);
    EXPECT_EQ(left1, 2); // the root counts
    EXPECT_EQ(removed2, 1);
    EXPECT_EQ(left2, 2);
    EXPECT_EQ(total2, total1 + 1);
    EXPECT_EQ(seen2, seen1 + 3);
    EXPECT_EQ(percent2, total2 * 100 / seen2);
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
    CLogLines log;
    plain->PrintDebugData();
    ASSERT_GE(log.m_Lines.size(), 6u);
    EXPECT_EQ(log.m_Lines[0], "---------------------------------------------------");
    EXPECT_NE(log.m_Lines[1].find("] properties:"), std::string::npos) << log.m_Lines[1];
    EXPECT_EQ(log.m_Lines[2], "--Globals:--");
    EXPECT_EQ(log.m_Lines[3], "Visible: 1");
    EXPECT_EQ(log.m_Lines[4], "--Locals:--");
    EXPECT_FALSE(log.Contains("Enabled: 1"));
    EXPECT_EQ(log.m_Lines.back(), "---------------------------------------------------");
}

TEST(DebugOutput, LogOfATwoDimensionalObjectListsItsTransform)
{
    SHierarchy tree;
    std::shared_ptr<CHierarchyObject2D> object = tree.Add<CHierarchyObject2D>("Sprite", nullptr);
    CLogLines log;
    object->log("");
    for (const char* line : {"   Child count: 0", "   IsVisibleLocal: 1", "   Position: 0:0", "   Scale: 1:1",
                             "   Size: 100.000000x100.000000", "   Color: 0xFFFFFFFF"})
        EXPECT_TRUE(log.Contains(line)) << line;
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
    CNilo* root = CNilo::Nilo();
    std::shared_ptr<IStreamReader> reader = root->GetFileSystem()->OpenStream(path.string());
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
    CLogLines log;
    EXPECT_FALSE(WallpaperGenerator::Generate("bg.bmp", "", "", "", "", out.string(), 40, 30));
    EXPECT_FALSE(WallpaperGenerator::Generate("bg.jpeg", "", "", "", "", out.string(), 40, 30));
    EXPECT_EQ(std::count(log.m_Lines.begin(), log.m_Lines.end(), "Only png and jpg files are supported"), 2);
    EXPECT_FALSE(WallpaperGenerator::Generate("nothing.jpg", "", "", "", "", out.string(), 40, 30));
    EXPECT_TRUE(log.Contains("File does not exist: nothing.jpg"));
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
    CLogLines log;
    WallpaperGenerator::PutLogoOnBackground(background, logo, 3, 0);
    EXPECT_TRUE(log.Contains("Could not place the logo on given position"));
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

// ---- Particle effect files

TEST(ParticleEffectFile, WritesTheXmlLengthTextAndOneBlockPerParticleObjectAndReadsItBack)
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
    // No parameter uses a curve: each of the three objects writes a block holding only the count 0.
    EXPECT_EQ(stream->GetSize(), 4 + length + 3 * 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + stream->GetSize() - 12, 12),
              std::string(12, '\0'));

    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    std::shared_ptr<CHierarchy> loaded = LoadParticleEffect(StreamReader::Create(stream, false), false);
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
        CLogLines log;
        EXPECT_FALSE(LoadParticleEffect(StreamReader::Create(stream, false), false)) << length;
        EXPECT_EQ(log.m_Lines.size(), 1u) << length;
    }
    EXPECT_FALSE(LoadParticleEffect(nullptr, false));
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

TEST(DebugConsole, ShowsLinesCutToTheirSlotAndWaitsWhenTheRingIsFull)
{
    ConsoleImpl console;
    ASSERT_TRUE(console.Start());
    console.Pause();
    for (int i = 0; i < ConsoleImpl::kSlotCount; ++i)
        console.PostLogMessage("file.cpp", i, "Function", 2, 0, "burst");
    EXPECT_EQ(console.GetFreeSlotCount(), 0);
    std::atomic<bool> posted{false};
    std::thread late(
        [&]
        {
            console.PostLogMessage("file.cpp", 1, "Function", 0, 3, std::string(2000, 'x').c_str());
            posted = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(posted); // the 129th message waits for a free slot
    console.Resume();
    late.join();
    console.Flush();
    const std::string text = console.GetText();
    EXPECT_NE(text.find(":I:0: burst\r\n"), std::string::npos);
    EXPECT_NE(text.find(":E:3: " + std::string(1023, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(1024, 'x')), std::string::npos);
}

TEST(DebugConsole, FormatsTheElapsedTimeAndLevel)
{
    EXPECT_EQ(ConsoleImpl::FormatLine(75250, 1, 2, "hello"), "[  1:15.25]:W:2: hello\r\n");
    EXPECT_EQ(ConsoleImpl::FormatLine(0, 9, 0, "x"), "[  0:00.00]: :0: x\r\n");
}
} // namespace Test
} // namespace Tovra
