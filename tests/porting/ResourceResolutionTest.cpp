// Movie descriptors, the resource-name dispatch and the file-name suffix.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/HierarchyAndObjects/MovieNames.h"
#include "core/Source/Porting/CPortingManager.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/Porting/ResourceResolution.h"
#include "tests/porting/PortingTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// Runs movie resolution and the resource-name dispatch over a small Game folder that the fixture
// writes anew for each test, and checks the two name helpers on plain tables. The resolver reaches
// the file system, device, build settings, images and effects through this environment. Tests set
// its fields to choose the answers and read back the names it was asked for. Image and effect
// answers are canned, while descriptors are read from real files.
class CResolveEnvironment : public IResourceResolveEnvironment
{
public:
    IFileSystem* GetFileSystem() override { return fileSystem; }
    std::shared_ptr<IDeviceTypeInfo> GetDevice() override { return device; }
    bool IsLoadInfoReady() override { return loadInfoReady; }
    int32_t GetLoadInfoMovieFormat() override { return movieFormat; }
    bool GetImageFrames(const std::string& name, std::vector<std::string>& frames) override
    {
        askedImage = name;
        // Appends, as the caller's list may already hold files.
        frames.insert(frames.end(), {"frame0.png", "frame1.png"});
        return true;
    }
    bool GetEffectTextures(const std::string& name, std::vector<std::string>& textures) override
    {
        askedEffect = name;
        // A missing effect returns before the list is touched.
        if (!effectExists)
            return false;
        textures.push_back("spark.png");
        return true;
    }

    // Not owned: the fixture's m_FileSystem keeps it alive.
    IFileSystem* fileSystem = nullptr;
    std::shared_ptr<IDeviceTypeInfo> device;
    bool loadInfoReady = false;
    int32_t movieFormat = 0;
    bool effectExists = true;
    std::string askedImage;
    std::string askedEffect;
};

const char* const kIntroDescriptor = R"(<movie source="intro_default.ogv">
  <override device="IPAD" source="intro_ipad.ogv"/>
  <other device="windows" quality="Low" source="never.ogv"/>
  <override quality="low" source="intro_low.ogv"/>
  <override quality="Low" source="intro_low_second.ogv"/>
  <override device="ipad" source="intro_ipad_second.ogv"/>
  <Override quality="VeryHigh" source="intro_veryhigh.webm"/>
  <override quality="unknown" source="intro_unknown.ogv"/>
  <override source="intro_no_attribute.ogv"/>
</movie>
)";

class ResourceResolutionTest : public ::testing::Test
{
protected:
    ResourceResolutionTest()
        : m_Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          m_FileSystemEnvironment((m_Scratch.Path() / "Game").string())
    {
        // Besides the full descriptor there is one with an upper-case root and no overrides, one
        // whose root is no movie, and two videos without a descriptor. All are written before the
        // file system is initialised on the folder.
        WriteFile(Game() / "Movies" / "intro.tovramovie", kIntroDescriptor);
        WriteFile(Game() / "Movies" / "solo.tovramovie", R"(<MOVIE source="solo.webm"></MOVIE>)");
        WriteFile(Game() / "Movies" / "broken.tovramovie", R"(<film source="broken.ogv"/>)");
        WriteFile(Game() / "Movies" / "plain.ogv", "video");
        WriteFile(Game() / "Movies" / "outro.webm", "video");
        m_FileSystem = std::make_unique<CFileSystem>(&m_FileSystemEnvironment);
        // A fatal assertion can't be used in a constructor, so a failure here is reported and the
        // test goes on.
        EXPECT_TRUE(m_FileSystem->Initialize(true, false));
        m_Environment.fileSystem = m_FileSystem.get();
    }

    std::filesystem::path Game() const { return m_Scratch.Path() / "Game"; }
    // Unlike a lookup that asserts, an unknown name just leaves the environment without a device.
    void UseDevice(const char* name) { m_Environment.device = m_Porting.FindDeviceByName(name); }

    // The order matters: the environment's root path is built from the scratch folder, and the
    // file system is destroyed before the environment it points to.
    CScratchFolder m_Scratch;
    CFileSystemTestEnvironment m_FileSystemEnvironment;
    std::unique_ptr<CFileSystem> m_FileSystem;
    CResolveEnvironment m_Environment;
    // Needs no environment, as it serves here for lookups by name.
    CPortingManager m_Porting{nullptr};
};
} // namespace

TEST_F(ResourceResolutionTest, DescriptorOverridesChooseByDeviceOrQuality)
{
    // Mode 6 chooses by device and the others here by quality: ipad with mode 4 gets the VeryHigh
    // file although an ipad entry comes first. 5 and -1 both count as "unknown". Mode 2 has no
    // entry and falls back to the movie's own source, as do the rows without a device, even for
    // mode 1.
    struct
    {
        const char* name;
        const char* device;
        int32_t mode;
        const char* expected;
    } cases[] = {
        {"intro.tovramovie", "ipad", 6, "intro_ipad.ogv"},
        {"intro.tovramovie", "windows", 6, "intro_default.ogv"},
        {"intro.tovramovie", "windows", 1, "intro_low.ogv"},
        {"intro.tovramovie", "ipad", 4, "intro_veryhigh.webm"},
        {"intro.tovramovie", "windows", 2, "intro_default.ogv"},
        {"intro.tovramovie", "windows", 5, "intro_unknown.ogv"},
        {"intro.tovramovie", "windows", -1, "intro_unknown.ogv"},
        {"intro.tovramovie", nullptr, 6, "intro_default.ogv"},
        {"intro.tovramovie", nullptr, 1, "intro_default.ogv"},
        // A movie with a descriptor beside it follows the descriptor.
        {"intro.ogv", "ipad", 6, "intro_ipad.ogv"},
        {"intro.webm", "windows", 0, "intro_default.ogv"},
        {"solo.tovramovie", "ipad", 6, "solo.webm"},
        {"solo.tovramovie", "ipad", 3, "solo.webm"},
    };
    for (const auto& row : cases)
    {
        m_Environment.device = row.device ? m_Porting.FindDeviceByName(row.device) : nullptr;
        std::string result = "unchanged";
        EXPECT_TRUE(ResolveMovieFile(m_Environment, row.name, result, row.mode))
            << row.name << " " << (row.device ? row.device : "no device") << " " << row.mode;
        EXPECT_EQ(result, row.expected)
            << row.name << " " << (row.device ? row.device : "no device") << " " << row.mode;
    }
}

// Each name fails for its own reason: upper case is not recognised at this level, plain.ogv has no
// descriptor beside it, one descriptor is absent, one has the wrong root, and a picture is no
// movie.
TEST_F(ResourceResolutionTest, UnresolvedMoviesLeaveTheResultUnchanged)
{
    UseDevice("windows");
    for (const char* name :
         {"INTRO.TOVRAMOVIE", "plain.ogv", "missing.tovramovie", "broken.tovramovie", "picture.png"})
    {
        std::string result = "unchanged";
        EXPECT_FALSE(ResolveMovieFile(m_Environment, name, result, 6)) << name;
        EXPECT_EQ(result, "unchanged") << name;
    }
}

// With build settings ready, a missing descriptor's extension is swapped for the build's format.
// Format 1 gives outro.webm, which is in the folder, so the call succeeds.
TEST_F(ResourceResolutionTest, PreparedBuildReplacesMissingDescriptorByTheBuildFormat)
{
    UseDevice("windows");
    m_Environment.loadInfoReady = true;
    m_Environment.movieFormat = 1;
    std::string result;
    EXPECT_TRUE(ResolveMovieFile(m_Environment, "outro.tovramovie", result, 6));
    EXPECT_EQ(result, "outro.webm");

    // Here a failed call does write the result: the name is built first, and false is returned
    // because there is no such file.
    m_Environment.movieFormat = 0;
    EXPECT_FALSE(ResolveMovieFile(m_Environment, "outro.tovramovie", result, 6));
    EXPECT_EQ(result, "outro.ogv");
    m_Environment.movieFormat = 9;
    EXPECT_FALSE(ResolveMovieFile(m_Environment, "outro.tovramovie", result, 6));
    EXPECT_EQ(result, "outro.Unknown");

    // A descriptor that is present is still read, and the extension test is exact.
    EXPECT_TRUE(ResolveMovieFile(m_Environment, "intro.tovramovie", result, 6));
    EXPECT_EQ(result, "intro_default.ogv");
    result = "unchanged";
    EXPECT_FALSE(ResolveMovieFile(m_Environment, "outro.TovraMovie", result, 6));
    EXPECT_EQ(result, "unchanged");
}

// Names are put in lower case before the dispatch, which is why INTRO.TOVRAMOVIE works here though
// ResolveMovieFile refuses it. A video without a descriptor stands for itself, even clip.webm,
// which is not in the folder; a missing descriptor fails.
TEST_F(ResourceResolutionTest, ResourceNamesDispatchOnTheirLowerCaseForm)
{
    UseDevice("ipad");
    // The entry already present shows that results are appended.
    std::vector<std::string> files = {"kept"};
    EXPECT_TRUE(ResolveResourceFile(m_Environment, "INTRO.TOVRAMOVIE", files));
    EXPECT_TRUE(ResolveResourceFile(m_Environment, "Plain.OGV", files));
    EXPECT_TRUE(ResolveResourceFile(m_Environment, "clip.WebM", files));
    EXPECT_EQ(files, (std::vector<std::string>{"kept", "intro_ipad.ogv", "plain.ogv", "clip.webm"}));

    files.clear();
    EXPECT_TRUE(ResolveResourceFile(m_Environment, "Anim.NiloImage/cover.png", files));
    EXPECT_EQ(m_Environment.askedImage, "anim.niloimage/cover.png");
    EXPECT_EQ(files, (std::vector<std::string>{"frame0.png", "frame1.png"}));

    files.clear();
    EXPECT_TRUE(ResolveResourceFile(m_Environment, "Fire.TovraEffect", files));
    EXPECT_EQ(m_Environment.askedEffect, "fire.tovraeffect");
    // Both effect extensions lead to the same query, and a texture found twice is listed twice.
    EXPECT_TRUE(ResolveResourceFile(m_Environment, "old.nilo_effect", files));
    EXPECT_EQ(files, (std::vector<std::string>{"spark.png", "spark.png"}));
    m_Environment.effectExists = false;
    EXPECT_FALSE(ResolveResourceFile(m_Environment, "gone.tovraeffect", files));

    files.clear();
    EXPECT_FALSE(ResolveResourceFile(m_Environment, "missing.tovramovie", files));
    EXPECT_FALSE(ResolveResourceFile(m_Environment, "picture.png", files));
    EXPECT_TRUE(files.empty());
}

// A dot counts only after the last slash or backslash. In "fx.v2/map" the last dot belongs to the
// folder, so the suffix goes to the end; "fx.v2/map.png" has a later one and gets it before
// ".png".
TEST(InsertFileNameSuffixTest, InsertsBeforeTheLastDot)
{
    struct
    {
        const char* name;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"arial.ttf", "_SE", "arial_SE.ttf"},
        {"Fonts/arial.ttf", "_de", "Fonts/arial_de.ttf"},
        {"font", "_SE", "font_SE"},
        {"a.b.ttf", "_x", "a.b_x.ttf"},
        {"", "_x", "_x"},
        {"name.", "_x", "name_x."},
        {"fx.v2/map", "_thumb", "fx.v2/map_thumb"},
        {"fx.v2\\map", "_thumb", "fx.v2\\map_thumb"},
        {"fx.v2/map.png", "_thumb", "fx.v2/map_thumb.png"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(InsertFileNameSuffix(row.name, row.suffix), row.expected) << row.name;
}

TEST(MovieNames, OnlyANameWithAMoviesExtensionMayBeResolved)
{
    // The panels ask nothing about the other names: a name let through here that is no movie costs a call,
    // a movie's name kept out would never get its override.
    const struct
    {
        // The extension may stand anywhere in the name, so clip.ogv.png and dir.webm/a pass. It
        // needs its dot and its lower-case spelling: "ogv" and "clip.OGV" do not.
        const char* name;
        bool movie;
    } cases[] = {
        {"intro.tovramovie", true}, {"clip.ogv", true},     {"clip.webm", true},       {".webm", true},
        {"a..ogv", true},           {"clip.ogv.png", true}, {"dir.webm/a", true},      {"picture.png", false},
        {"clip.OGV", false},        {"ogv", false},         {"intro.tovramovi", false}, {"clip.og", false},
        {"", false},                {"clip.", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(MayNameMovie(row.name), row.movie) << row.name;
}
