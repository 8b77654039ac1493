// The carousel: descriptors (image map, element descriptor, checksum, caps, the order of sources, the
// remote delivery), the ring its elements fill with their tags, render orders stepping past the tags, the
// element button's link (web addresses only) and the report of it, and the motion shared with the rotor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/GameObjects/Actions/CRotorActions.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/JsonValue.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CRotor.h"
#include "core/Source/Widgets/CRotor2.h"
#include "core/Source/Widgets/CRotor2Element.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// The variable exists for its initialiser, which makes the call during static initialisation,
// ahead of the tests.
const auto* const g_CarouselEnvironment = AddGameEnvironment();

// Filled by RecordCarouselLink. It is a global because the launcher is installed as a plain
// function, which has no fixture to write to; SetUp clears it so links do not carry over between
// tests.
std::vector<std::string> g_OpenedLinks;

bool RecordCarouselLink(const std::string& url)
{
    g_OpenedLinks.push_back(url);
    return true;
}

// Settings for a file system that reads loose files from one root folder. Each resource name is
// reported as known, so whether a file exists is decided by the folder and not by this answer.
class CCarouselFilesEnvironment final : public IFileSystemEnvironment
{
public:
    // The path handed to the settings object is not meant to exist; the two values the tests rely
    // on are set in code right after.
    explicit CCarouselFilesEnvironment(const std::string& root) : m_Config("/nonexistent/tovra-carousel-test")
    {
        m_Config.SetString("FileSystem.RootPaths", root);
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    IConfig* GetConfig() override { return &m_Config; }
    bool IsResourceKnown(const std::string&) override { return true; }

private:
    CConfig m_Config;
};

// Stands in for the network side of the carousel. Requests are noted and not answered: the test
// holds the completion and calls it when, and as often as, it wants to play a delivery.
class CRecordingDescriptorService : public IRotor2DescriptorService
{
public:
    bool GetCachedDescriptor(const std::string&, std::string& text, bool) override
    {
        // The text is assigned even when nothing is cached, but the result then says there is no
        // descriptor.
        text = cached;
        return !cached.empty();
    }
    void RequestDescriptor(const std::string& address, const std::string&, Completion done) override
    {
        addresses.push_back(address);
        // Only the latest completion is kept, so a second request would replace the first one's.
        completion = std::move(done);
    }
    std::string GetGameValue(const std::string& name) override
    {
        // A name the test did not set gives an empty string, which is how a missing game id is
        // played.
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
    void ReportLink(const std::string& link) override { reported.push_back(link); }

    std::string cached;
    std::map<std::string, std::string> values;
    std::vector<std::string> addresses;
    std::vector<std::string> reported;
    Completion completion;
};

// An element of a descriptor with an id, a link, titles in English and the given extra members.
std::string Element(const std::string& id, const std::string& extra = {})
{
    // The extra members are pasted in after the locale, so they must start with their own comma,
    // as in ,"priceDrop":"30".
    return "{\"id\":\"" + id + "\",\"link\":\"https://games.example/" + id +
           "\",\"locale\":{\"en\":{\"title\":\"Game " + id + "\",\"subtitle\":\"About " + id + "\"}}" + extra + "}";
}

// Joins ready-made element objects into a descriptor's content. The limit is pasted in as raw
// JSON, so a test can pass 3.6, 1e300 or a quoted "3"; an empty argument leaves the member out
// altogether.
std::string Content(const std::vector<std::string>& elements, const std::string& maxVisible)
{
    std::string list;
    for (const std::string& element : elements)
        list += (list.empty() ? "" : ",") + element;
    return "{\"elements\":[" + list + "]" + (maxVisible.empty() ? "" : ",\"maxVisible\":" + maxVisible) + "}";
}

// A descriptor signed with the game's key, as the producer writes it.
std::string Signed(const std::string& content)
{
    JsonValue parsed;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(JsonParse(content.data(), content.data() + content.size(), parsed, nullptr), nullptr);
    // The checksum is computed from the parsed value while the content is embedded as given, so
    // spacing in the content has no effect on whether the checksum matches.
    return "{\"checksum\":\"" + CRotor2::ComputeChecksum(parsed, CRotor2::GetChecksumKey()) +
           "\",\"content\":" + content + "}";
}

// A descriptor whose producer took the digest of the pretty-printed content instead of the compact form.
std::string PrettySigned(const std::string& content)
{
    JsonValue parsed;
    EXPECT_NE(JsonParse(content.data(), content.data() + content.size(), parsed, nullptr), nullptr);
    std::string pretty;
    JsonValue::Write(parsed, pretty, 0);
    // Same key and same digest function, so the text form being hashed is what sets this apart
    // from Signed. The descriptor must be refused for that reason alone.
    const std::string signedText = pretty + CRotor2::GetChecksumKey();
    uint8_t digest[20];
    Sha1Digest(digest, signedText.data(), signedText.size());
    std::string hex;
    for (const uint8_t byte : digest)
    {
        // Two upper-case digits per byte, high half first: 0xE8 becomes "E8", and the 20 bytes
        // become 40 characters. Upper case matches the form ComputeChecksum gives, so letter case
        // cannot be the cause of a refusal.
        static constexpr char kHex[] = "0123456789ABCDEF";
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return "{\"checksum\":\"" + hex + "\",\"content\":" + pretty + "}";
}

// Each test gets a scratch game folder with its own file system, installed as the scene's file
// system for the length of the test. The folder holds images.json and card_a.png to card_h.png;
// tests add descriptors through Write or LoadCarousel.
class CarouselTest : public CControlsFixture
{
protected:
    void SetUp() override
    {
        CControlsFixture::SetUp();
        g_OpenedLinks.clear();
        SetUrlLauncher(&RecordCarouselLink);
        // The folder is named after the running test, which keeps the files of different tests
        // apart.
        m_Scratch = std::make_unique<CScratchFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Game());
        std::string images;
        for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h"})
        {
            // m_Files is still null here, so Write only puts the files on disk. They have to exist
            // before the file system below is initialised on the folder.
            Write(std::string("card_") + id + ".png", "image");
            images += std::string(images.empty() ? "" : ",") + "{\"id\":\"" + id + "\",\"filename\":\"card_" + id +
                      ".png\"}";
        }
        // An identifier whose image is not shipped.
        images += ",{\"id\":\"lost\",\"filename\":\"card_lost.png\"}";
        // Nine entries in all: the eight cards and "lost", whose file is deliberately not written.
        Write("images.json", "{\"content\":{\"images\":[" + images + "]}}");
        m_Environment = std::make_unique<CCarouselFilesEnvironment>(Game().string());
        // The file system receives a bare pointer, so the environment must outlive it. The member
        // order sees to that too: m_Files is declared after m_Environment and is therefore
        // destroyed first.
        m_Files = std::make_shared<CFileSystem>(m_Environment.get());
        ASSERT_TRUE(m_Files->Initialize(true, false));
        m_SavedFiles = SceneServices().m_FileSystem;
        SceneServices().m_FileSystem = m_Files;
    }
    void TearDown() override
    {
        // The service is static to the class, not part of one carousel, so it would stay set for
        // the next test if it were not cleared here.
        CRotor2::SetDescriptorService(nullptr);
        // The base fixture is torn down while the scratch file system is still installed; only
        // then is the earlier one put back.
        CControlsFixture::TearDown();
        SceneServices().m_FileSystem = m_SavedFiles;
        m_Files.reset();
        SetUrlLauncher(nullptr);
    }

    std::filesystem::path Game() const { return m_Scratch->Path() / "Game"; }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(Game() / name, std::ios::binary);
        out << bytes;
        // Closed before the refresh, so that the whole content is on disk when the file system
        // looks again.
        out.close();
        if (m_Files)
            m_Files->Refresh(nullptr);
    }

    // A carousel 400 x 300 reading images.json and the default descriptor written first.
    std::shared_ptr<CRotor2> LoadCarousel(const std::string& defaultDescriptor, const std::string& extra = {},
                                          const std::string& children = {}, const std::string& siblings = {})
    {
        // Written before the controls are loaded, because the descriptor is read during loading. A
        // test may call this repeatedly; each call replaces the file and loads a fresh carousel.
        Write("default.json", defaultDescriptor);
        // Auto scroll is off so that the ring moves only when a test moves it. The extra
        // properties apply to the carousel, children go inside it, and siblings are placed next to
        // it in the scene.
        LoadControls(Object("Carousel", "CRotor2", 2,
                            Size(400, 300) + Prop("Images Descriptor", "images.json") +
                                Prop("Default Descriptor", "default.json") + Prop("Auto Scroll Enabled", "0") + extra,
                            children) +
                     siblings);
        return Find<CRotor2>("Carousel");
    }

    std::unique_ptr<CScratchFolder> m_Scratch;
    std::unique_ptr<CCarouselFilesEnvironment> m_Environment;
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<IFileSystem> m_SavedFiles;
};
} // namespace

// ---- Descriptors -----------------------------------------------------------------------------------------

TEST(CarouselChecksum, IsTheUpperCaseDigestOfTheCompactContentAndTheKey)
{
    // The spaces are there to show that the digest is taken of the compact form and not of this
    // text.
    const std::string content = "{ \"maxVisible\": 1, \"elements\": [ { \"priceDrop\": \"30\", \"id\": \"a\" } ] }";
    JsonValue parsed;
    ASSERT_NE(JsonParse(content.data(), content.data() + content.size(), parsed, nullptr), nullptr);
    // Key and digest are both literals, so a change in how content is written out or hashed shows
    // here, even though Signed would follow such a change unnoticed.
    EXPECT_EQ(CRotor2::ComputeChecksum(parsed, "{4E7A2C19-B35D-4F08-9A61-C2D7E08B5F34}"),
              "E887D6EFE271A72B937AC26EB47A1853D93944DF");
}

TEST_F(CarouselTest, TheDefaultDescriptorFillsTheRingWithShippedElementsOnly)
{
    // Six elements are given, but "lost" has no image file and is dropped before the limit of 5 is
    // applied. That is why "c" moves up from index 3 to index 2 and "e" still gets a place.
    const auto carousel = LoadCarousel(
        "{\"content\":" +
        Content({Element("a"), Element("b"), Element("lost"), Element("c"), Element("d"), Element("e")}, "5") + "}");
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->GetImageMap().size(), 9u);
    ASSERT_EQ(carousel->GetSourceElements().size(), 5u);
    EXPECT_EQ(carousel->GetSourceElements()[2].id, "c");
    EXPECT_EQ(carousel->GetSourceElements()[0].title, "Game a");
    EXPECT_EQ(carousel->GetSourceElements()[0].link, "https://games.example/a");
    EXPECT_EQ(carousel->GetVisibleLimit(), 5);
    // Five elements and two rows: ten slots, the pictures from the image map.
    ASSERT_EQ(carousel->GetSlots().size(), 10u);
    // The ring repeats the elements in order, so slot 7 shows element 7 mod 5 = 2, which is "c".
    EXPECT_EQ(carousel->GetSlots()[7].image->GetTextureName(), "card_c.png");
}

TEST_F(CarouselTest, ResourceFilesAreTheMappedImagesInKeyOrderThenTheImagesDescriptor)
{
    const auto carousel = LoadCarousel("{\"content\":" + Content({Element("a")}, "1") + "}");
    ASSERT_NE(carousel, nullptr);
    // Read again on gathering, into the map loading filled: a changed entry is replaced, a new one added, an
    // empty file name ignored.
    Write("images.json", "{\"content\":{\"images\":[{\"id\":\"z\",\"filename\":\"card_z.png\"},"
                         "{\"id\":\"m\",\"filename\":\"\"},{\"id\":\"b\",\"filename\":\"card_b2.png\"}]}}");
    // Names already in the list stay in front. "lost" is listed although its file does not exist,
    // since gathering goes by the map and not by what is on disk; "m" has no file name and adds
    // nothing.
    std::vector<std::string> expected{"already.png"};
    for (const char* file : {"card_a.png", "card_b2.png", "card_c.png", "card_d.png", "card_e.png", "card_f.png",
                             "card_g.png", "card_h.png", "card_lost.png", "card_z.png"})
        expected.push_back(file);
    std::vector<std::string> files{"already.png"};
    carousel->GatherResourceFiles(files);
    expected.push_back("images.json");
    EXPECT_EQ(files, expected);

    // Without a descriptor the images already mapped are still the carousel's files.
    carousel->SetDescriptorFiles("", "default.json", "");
    files = {"already.png"};
    carousel->GatherResourceFiles(files);
    expected.pop_back();
    EXPECT_EQ(files, expected);
}

TEST_F(CarouselTest, TheVisibleLimitRoundsAndCaps)
{
    // A fraction rounds to the nearest (3.6 gives 4), a huge number comes out as 5 for the five
    // elements given, and a negative, missing or quoted limit gives 0 and an empty ring. The slot
    // counts in these tests are the smallest whole multiple of the limit that reaches 7: 1 gives
    // 7, 2 gives 8, 3 gives 9, 4 gives 8 and 5 gives 10.
    const struct
    {
        const char* maxVisible;
        int32_t limit;
        size_t slots;
    } cases[] = {{"3.6", 4, 8}, {"-2", 0, 0}, {"", 0, 0}, {"1e300", 5, 10}, {"1", 1, 7}, {"\"3\"", 0, 0}};
    for (const auto& c : cases)
    {
        const auto carousel = LoadCarousel(
            "{\"content\":" +
            Content({Element("a"), Element("b"), Element("c"), Element("d"), Element("e")}, c.maxVisible) + "}");
        EXPECT_EQ(carousel->GetVisibleLimit(), c.limit) << c.maxVisible;
        EXPECT_EQ(carousel->GetSlots().size(), c.slots) << c.maxVisible;
    }
    // Eight elements and a limit of 5: ten slots of the first five.
    const auto carousel = LoadCarousel(
        "{\"content\":" +
        Content({Element("a"), Element("b"), Element("c"), Element("d"), Element("e"), Element("f"), Element("g"),
                 Element("h")},
                "5") +
        "}");
    ASSERT_EQ(carousel->GetSlots().size(), 10u);
    // Slot 9 is element 9 mod 5 = 4, the fifth one, so "f", "g" and "h" do not get into the ring.
    EXPECT_EQ(carousel->GetSlots()[9].link, "https://games.example/e");
}

TEST_F(CarouselTest, AVerifiedDescriptorNeedsItsChecksum)
{
    const auto carousel = LoadCarousel("{\"content\":" + Content({Element("a")}, "1") + "}");
    const std::string content = Content({Element("a"), Element("b")}, "2");
    // The matching checksum is accepted first, which shows that the refusals below come from the
    // changed texts and not from the content.
    EXPECT_TRUE(carousel->ValidateJson(Signed(content)));

    CCapturedLog log;
    // Each row breaks one thing and names the message it must log. A checksum that is a number
    // counts as incorrect, not as missing, and an array at the root is reported as a parse error.
    // The last two rows go past the limits on nesting and size: 40 nested arrays, and padding that
    // alone is kMaxDescriptorBytes long.
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"prettified", PrettySigned(content), "CRotor2::ParseSourceElements: Incorrect checksum in JSON! "},
        {"number checksum", "{\"checksum\":12,\"content\":" + content + "}",
         "CRotor2::ParseSourceElements: Incorrect checksum in JSON! "},
        {"no checksum", "{\"content\":" + content + "}", "CRotor2::ParseSourceElements: Unable to find 'checksum'"},
        {"no content", "{\"checksum\":\"00\"}", "CRotor2::ParseSourceElements: Unable to find 'content'"},
        {"content array", "{\"checksum\":\"00\",\"content\":[]}",
         "CRotor2::ParseSourceElements: Wrong format of 'content' node!"},
        {"no elements", "{\"checksum\":\"00\",\"content\":{}}",
         "CRotor2::ParseSourceElements: Unable to find 'content.elements'"},
        {"elements object", "{\"checksum\":\"00\",\"content\":{\"elements\":{}}}",
         "CRotor2::ParseSourceElements: Wrong format of 'content.elements' node!"},
        {"not json", "elements", "CRotor2::ParseSourceElements: Unable to parse JSON! Error: "},
        {"array root", "[1]", "CRotor2::ParseSourceElements: Unable to parse JSON! Error: "},
        {"too deep", "{\"checksum\":\"00\",\"content\":{\"elements\":[],\"x\":" + std::string(40, '[') +
                         std::string(40, ']') + "}}",
         "CRotor2::ParseSourceElements: Unable to parse JSON! Error: nested too deeply"},
        {"too large", "{\"content\":{\"elements\":[]},\"pad\":\"" + std::string(CRotor2::kMaxDescriptorBytes, 'x') + "\"}",
         "CRotor2::ParseSourceElements: Unable to parse JSON! Error: descriptor too large"},
    };
    for (const auto& c : cases)
    {
        // One captured log serves all the rows and some share a message, so the count must rise by
        // exactly one instead of merely being above zero.
        const int before = log.Count(c.message);
        EXPECT_FALSE(carousel->ValidateJson(c.text)) << c.what;
        EXPECT_EQ(log.Count(c.message), before + 1) << c.what;
    }
    // The default file is read without a checksum.
    EXPECT_TRUE(carousel->ParseSourceElements("{\"content\":" + content + "}", false));
    // The carousel was loaded with one element, so a count of 2 shows that the parse replaced the
    // list.
    EXPECT_EQ(carousel->GetSourceElements().size(), 2u);
}

TEST_F(CarouselTest, TheRemoteFileWinsOverTheDefaultOnlyWithAValidChecksum)
{
    // Written before loading, as the carousel reads both descriptor files while it loads.
    Write("remote.json", Signed(Content({Element("f"), Element("g")}, "2")));
    auto carousel = LoadCarousel("{\"content\":" + Content({Element("a")}, "1") + "}",
                                 Prop("Remote Descriptor", "remote.json"));
    ASSERT_EQ(carousel->GetSourceElements().size(), 2u);
    EXPECT_EQ(carousel->GetSourceElements()[0].id, "f");

    // Well-formed and with the same elements as before, so the checksum is the one reason left to
    // fall back to the default.
    Write("remote.json", "{\"checksum\":\"BAD\",\"content\":" + Content({Element("f"), Element("g")}, "2") + "}");
    carousel = LoadCarousel("{\"content\":" + Content({Element("a")}, "1") + "}",
                            Prop("Remote Descriptor", "remote.json"));
    ASSERT_EQ(carousel->GetSourceElements().size(), 1u);
    EXPECT_EQ(carousel->GetSourceElements()[0].id, "a");
}

TEST_F(CarouselTest, ElementFieldsOfTheWrongKindAreSkippedAndExcludedMarketsDrop)
{
    // Taken from the file system so the exclusion applies whatever language the test runs in.
    const std::string language = m_Files->GetLanguage();
    CCapturedLog log;
    const auto carousel = LoadCarousel(
        "{\"content\":" +
        Content({Element("a", ",\"excludedMarkets\":[\"" + language + "\"]"),
                 Element("b", ",\"excludedMarkets\":\"" + language + "\",\"priceDrop\":5,\"tags\":\"x\""),
                 "{\"id\":\"c\",\"locale\":{\"xx\":{\"title\":\"T\",\"subtitle\":\"S\"}}}", "{\"link\":\"x\"}"},
                "4") +
        "}");
    // "a" is dropped because its market is excluded, and the last element because it has no id.
    // "b" stays, since a field of the wrong kind is skipped without losing the element, and "c"
    // stays with an empty title because it has no texts for a usable locale.
    ASSERT_EQ(carousel->GetSourceElements().size(), 2u);
    EXPECT_EQ(carousel->GetSourceElements()[0].id, "b");
    EXPECT_TRUE(carousel->GetSourceElements()[0].priceDrop.empty());
    EXPECT_TRUE(carousel->GetSourceElements()[1].title.empty());
    // The number in the message is the place in the descriptor, not in the result: "b" is #1 in
    // the file but ends up at index 0.
    EXPECT_TRUE(log.Has("CRotor2::ParseSourceElements: \"excludedMarkets\" field in element #1 isn't array!"));
    EXPECT_TRUE(log.Has("CRotor2::ParseSourceElements: \"priceDrop\" field in element #1 isn't string!"));
    EXPECT_TRUE(log.Has("CRotor2::ParseSourceElements: \"tags\" field in element #1 isn't array!"));
}

TEST_F(CarouselTest, TextsTheTitleFontCannotShowAreLoggedAndTheNextLocaleTried)
{
    // Loads a carousel whose one element has the given English title, together with a label whose
    // font the texts are checked against. The reference in Title Label ends in 8, the number the
    // Title object is created with; the two must change together.
    const auto load = [this](const std::string& title) {
        return LoadCarousel("{\"content\":" +
                                Content({"{\"id\":\"a\",\"locale\":{\"en\":{\"title\":\"" + title +
                                         "\",\"subtitle\":\"About\"}}}"},
                                        "1") +
                                "}",
                            Prop("Title Label", "5432:1:0:0:0:0:0:0:0:0:8"),
                            Object("Title", "CDynamicLabel", 8, Prop("Font Name", "label")));
    };
    {
        // Each block has a log of its own, so the second check cannot be met or spoiled by
        // messages from the first.
        CCapturedLog log;
        const auto carousel = load("Game \u00e9");
        ASSERT_EQ(carousel->GetSourceElements().size(), 1u);
        EXPECT_EQ(carousel->GetSourceElements()[0].title, "Game \u00e9");
        EXPECT_FALSE(log.Has("Falling back!"));
    }
    {
        // The label font has no Cyrillic: every try is refused, the last copied texts stay.
        CCapturedLog log;
        const auto carousel = load("\u0418\u0433\u0440\u0430");
        ASSERT_EQ(carousel->GetSourceElements().size(), 1u);
        EXPECT_EQ(carousel->GetSourceElements()[0].title, "\u0418\u0433\u0440\u0430");
        EXPECT_TRUE(log.Has("CRotor2::ParseSourceElements: Font for title or subtitle cannot show all character for "
                            "locale en! Falling back!"));
    }
}

TEST_F(CarouselTest, WithoutAServiceTheDefaultFileIsUsedQuietly)
{
    CCapturedLog log;
    const auto carousel = LoadCarousel("{\"content\":" + Content({Element("a"), Element("b")}, "2") + "}",
                                       Prop("Remote Descriptor", "absent.json"));
    EXPECT_EQ(carousel->GetSourceElements().size(), 2u);
    // The length is logged even when there is nothing to read, which shows that the remote file
    // was tried before the default was used.
    EXPECT_TRUE(log.Has("Remote data lenght: 0"));
    // An empty delivery is nothing to parse, not a broken descriptor.
    EXPECT_FALSE(log.Has("CRotor2::ParseSourceElements"));
}

TEST_F(CarouselTest, ADeliveredDescriptorIsAppliedAtTheNextLocationEntry)
{
    const auto service = std::make_shared<CRecordingDescriptorService>();
    service->values = {{"XPROMO_NAME", "Clock & Key"}, {"STORE", "steam"}, {"SALES_MODEL", "FULL"}};
    // Set before loading, because the request goes out while the carousel loads.
    CRotor2::SetDescriptorService(service);
    const auto carousel = LoadCarousel("{\"content\":" + Content({Element("a")}, "1") + "}");
    ASSERT_EQ(service->addresses.size(), 1u);
    // Values are percent-encoded, so the "&" in "Clock & Key" becomes %26 and does not start a new
    // parameter. The sales model arrives in lower case: FULL is sent as full.
    EXPECT_EQ(service->addresses[0], "https://xpromo.tovra.example/json/rotor?game=Clock%20%26%20Key&store=steam"
                                     "&type=rotor&download=0&version=full");
    ASSERT_TRUE(service->completion);
    // The carousel does not wait for the answer; until one arrives it shows the default file's
    // single element.
    EXPECT_EQ(carousel->GetSourceElements().size(), 1u);

    // A failed or unsigned delivery changes nothing.
    service->completion(false, Signed(Content({Element("b"), Element("c")}, "2")));
    service->completion(true, "{\"content\":" + Content({Element("b")}, "1") + "}");
    EXPECT_FALSE(carousel->IsRefreshPending());

    const std::string delivered = Signed(Content({Element("b"), Element("c")}, "2"));
    service->completion(true, delivered);
    EXPECT_TRUE(carousel->IsRefreshPending());
    // The delivery is only kept for now. The ring changes in EnterLocation, so it does not change
    // while the player is looking at it.
    EXPECT_EQ(carousel->GetSourceElements().size(), 1u);
    carousel->EnterLocation();
    EXPECT_FALSE(carousel->IsRefreshPending());
    ASSERT_EQ(carousel->GetSourceElements().size(), 2u);
    EXPECT_EQ(carousel->GetSlots()[0].link, "https://games.example/b");
    // The same text again is no news.
    service->completion(true, delivered);
    EXPECT_FALSE(carousel->IsRefreshPending());
}

TEST_F(CarouselTest, AMissingGameIdSendsNoRequest)
{
    const auto service = std::make_shared<CRecordingDescriptorService>();
    // The store is set but XPROMO_NAME is not, so the game id comes back empty and no request may
    // be sent, though a service is there.
    service->values = {{"STORE", "steam"}};
    CRotor2::SetDescriptorService(service);
    CCapturedLog log;
    LoadCarousel("{\"content\":" + Content({Element("a")}, "1") + "}");
    EXPECT_TRUE(service->addresses.empty());
    EXPECT_TRUE(log.Has("Game Id is empty!"));
}

// ---- Tags and drawing ------------------------------------------------------------------------------------

TEST_F(CarouselTest, APriceDropTagShowsItsImageOrOnlyItsText)
{
    // The "new" tag is created before "sale", yet the elements below name "sale" first. This lets
    // the test tell the two possible orders apart.
    const std::string tags =
        Object("Tags_New", "CRotor2Tag", 30, Prop("Tag Name", "new") + Prop("Image", "badge_new.png")) +
        Object("Tags_Sale", "CRotor2PriceDropTag", 31,
               Prop("Tag Name", "sale") + Prop("Image", "badge_sale.png") + Prop("Price Drop Font", "label") +
                   Prop("Price Drop Position", "10:20") + Prop("Proce Drop Rotation", "0.5"));
    const auto carousel = LoadCarousel(
        "{\"content\":" +
            Content({Element("a", ",\"tags\":[\"sale\",\"new\",\"unknown\"]"),
                     Element("b", ",\"tags\":[\"sale\"],\"priceDrop\":\"30\"")},
                    "2") +
            "}",
        {}, tags);
    ASSERT_EQ(carousel->GetSlots().size(), 8u);
    const auto& plain = carousel->GetSlots()[0];
    // Three tags are named, but no tag object is called "unknown", so two remain. They follow the
    // element's own list, which puts "sale" first.
    ASSERT_EQ(plain.tags.size(), 2u);
    EXPECT_FALSE(plain.tags[0].text);
    EXPECT_EQ(std::dynamic_pointer_cast<IGfxImage2D>(plain.tags[0].drawable)->GetTextureName(), "badge_sale.png");
    // This element has a price drop of "30", so its sale tag is drawn as the text "30%" in place
    // of the badge image.
    const auto& sale = carousel->GetSlots()[1];
    ASSERT_EQ(sale.tags.size(), 1u);
    ASSERT_TRUE(sale.tags[0].text);
    EXPECT_EQ(std::dynamic_pointer_cast<IGfxText2D>(sale.tags[0].drawable)->GetText(), "30%");

    // Queries table of the two kinds.
    const auto tag = Find<CRotor2PriceDropTag>("Tags_Sale");
    // The flag passed to these queries tells whether there is a price drop to show. With true the
    // tag hides its image and answers with the price drop position and rotation; with false it
    // shows the image with its own placement, left at zero here.
    EXPECT_EQ(tag->GetTagKind(), CRotor2Tag::TAG_PRICE_DROP);
    EXPECT_TRUE(tag->ShowsImage(false));
    EXPECT_FALSE(tag->ShowsImage(true));
    EXPECT_EQ(tag->GetPosition(true).x, 10.0f);
    EXPECT_EQ(tag->GetPosition(false).x, 0.0f);
    EXPECT_EQ(tag->GetSize(true).x, 0.0f);
    EXPECT_EQ(tag->GetRotation(true), 0.5f);
    EXPECT_EQ(tag->GetRotation(false), 0.0f);
    EXPECT_EQ(Find<CRotor2Tag>("Tags_New")->GetTagKind(), CRotor2Tag::TAG_IMAGE);

    // Render orders step past the tags: no two drawables share one.
    carousel->UpdateGfx();
    EXPECT_EQ(carousel->GetRenderStep(), 6u);
    std::set<uint32_t> orders;
    for (const auto& drawable : carousel->GetDrawables())
        EXPECT_TRUE(orders.insert(drawable->GetRenderOrder()).second);

    // Renaming a tag rebuilds the ring: elements that named the old name lose the badge.
    Edit(*Find<CRotor2Tag>("Tags_New"), "Tag Name", "fresh");
    EXPECT_EQ(carousel->GetSlots()[0].tags.size(), 1u);
}

// ---- Links and motion ------------------------------------------------------------------------------------

TEST_F(CarouselTest, TheElementButtonOpensOnlyWebLinksAndReportsEveryClick)
{
    const auto service = std::make_shared<CRecordingDescriptorService>();
    CRotor2::SetDescriptorService(service);
    // One element for each case: a web address, no link at all, a local file and a mail address.
    const auto carousel = LoadCarousel(
        "{\"content\":" +
        Content({Element("a"), "{\"id\":\"b\"}", "{\"id\":\"c\",\"link\":\"file:///etc/passwd\"}",
                 "{\"id\":\"d\",\"link\":\"mailto:x@example.com\"}"},
                "4") +
        "}");
    ASSERT_EQ(carousel->GetSlots().size(), 8u);
    for (int i = 0; i < 4; ++i)
    {
        // Position i puts slot i in the centre, and the button acts on the centred element. With
        // eight slots the first four are the four elements in order.
        carousel->SetRingPosition(static_cast<float>(i));
        carousel->OnClickElementButton();
    }
    EXPECT_EQ(g_OpenedLinks, std::vector<std::string>{"https://games.example/a"});
    // The report is made whether or not the link opens, with the link as the descriptor had it.
    // The element without one is reported as an empty string.
    EXPECT_EQ(service->reported,
              (std::vector<std::string>{"https://games.example/a", "", "file:///etc/passwd", "mailto:x@example.com"}));
}

TEST_F(CarouselTest, ASwitchFromTheFirstToTheLastTurnsOneStep)
{
    const auto carousel =
        LoadCarousel("{\"content\":" + Content({Element("a"), Element("b"), Element("c")}, "3") + "}");
    ASSERT_EQ(carousel->GetSlots().size(), 9u);
    // From slot 0 of nine, slot 8 is one step back or eight steps forward. The target is therefore
    // -1, outside the range 0 to 8, so that the motion runs the short way across the seam.
    carousel->SnapTo(8);
    EXPECT_EQ(carousel->GetMotionTarget(), -1.0f);
    for (int i = 0; i < 30; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_FALSE(carousel->IsAnimating());
    // Once the motion has ended the position is brought back into the ring: -1 + 9 = 8.
    EXPECT_NEAR(carousel->GetRingPosition(), 8.0f, 1e-4f);
}

TEST_F(CarouselTest, TheIntroHoldsItsPoseForTheDelay)
{
    const auto carousel = LoadCarousel("{\"content\":" + Content({Element("a"), Element("b")}, "2") + "}");
    const auto action = hierarchy->CreateObject<CInvokeRotor2StartingAnimAction>("Intro", carousel);
    ASSERT_NE(action, nullptr);
    // An action without a target does nothing and says so by returning false.
    EXPECT_FALSE(action->FireAction());
    action->SetTarget(carousel);
    // The width of the front slot at rest, measured before the action fires because the intro
    // changes the corners.
    const float settled = carousel->GetSlots()[0].corners[1].x - carousel->GetSlots()[0].corners[0].x;
    ASSERT_TRUE(action->FireAction());
    for (int i = 0; i < 5; ++i)
        Frame(1.0f / 60.0f);
    // After 5 frames, about 0.083 s, the slot is still at 0.4 of its width, so the intro has taken
    // its starting pose but has not begun to grow.
    EXPECT_NEAR(carousel->GetSlots()[0].corners[1].x - carousel->GetSlots()[0].corners[0].x, settled * 0.4f, 0.5f);
    // Brings the total to 33 frames, 0.55 s, with the intro still running. The 6 frames after that
    // make 0.65 s, by which time it must be over, so the end is pinned to that span.
    for (int i = 0; i < 28; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_TRUE(carousel->IsAnimating());
    for (int i = 0; i < 6; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_FALSE(carousel->IsAnimating());
    EXPECT_NEAR(carousel->GetSlots()[0].corners[1].x - carousel->GetSlots()[0].corners[0].x, settled, 1e-3f);
}

TEST_F(CarouselTest, AClickOnTheCentreWithoutALinkOpensNothing)
{
    const auto carousel = LoadCarousel("{\"content\":" + Content({"{\"id\":\"a\"}", Element("b")}, "2") + "}");
    // The middle of the 400 x 300 carousel, where element "a" is shown. It has no link, so nothing
    // opens, and being centred already it does not make the ring turn.
    carousel->FireClickEvents(CLICK_LEFT, vec2{200.0f, 150.0f});
    EXPECT_TRUE(g_OpenedLinks.empty());
    EXPECT_FALSE(carousel->IsAnimating());
    // 80 to the right of the centre the click meets the next element, which is brought to the
    // middle: the target is slot 1.
    carousel->FireClickEvents(CLICK_LEFT, vec2{280.0f, 150.0f});
    ASSERT_TRUE(carousel->IsAnimating());
    EXPECT_EQ(carousel->GetMotionTarget(), 1.0f);
}

// ---- What the rotor and the carousel share ---------------------------------------------------------------

// One drag and release path turns both rings: a drag of the width turns four elements, a quick release
// flings by whole elements, a slow one snaps back. Only the rotor's drags were driven before.
TEST_F(CarouselTest, BothRingsTurnByADragAndFlingOrSnapOnReleaseAlike)
{
    // Static so that the lambda can read it without capturing, which it must do to be passed as a
    // plain function. Only this test advances it, which makes the drag velocities exact; Frame is
    // given its own time step.
    static uint32_t s_NowMs = 1000;
    SetTickSource([] { return s_NowMs; });
    std::string rotorElements;
    // Five elements give the rotor a ring of the same length as the carousel's, so one table of
    // targets fits both.
    for (int i = 0; i < 5; ++i)
        rotorElements += Object("Elements_" + std::to_string(i), "CRotorElement", 20 + i, Prop("Image", "card_a.png"));
    const auto carousel = LoadCarousel(
        "{\"content\":" + Content({Element("a"), Element("b"), Element("c"), Element("d"), Element("e")}, "5") + "}",
        {}, {}, Object("Rotor", "CRotor", 3, Size(400, 300) + Prop("Auto Scroll Enabled", "0"), rotorElements));
    const auto rotor = Find<CRotor>("Rotor");
    ASSERT_NE(rotor, nullptr);
    // The ring is 400 wide and that width turns four elements, so 100 of drag is one element, and
    // dragging left moves the position up. The third row shows the wrap: 30 to the right is -0.3,
    // read as 9.7 on ten slots, and the fling ends at 8.
    const struct
    {
        float dx;
        uint8_t kind;
        float target;
    } releases[] = {
        {-50.0f, SRingMotion::FLING, 2.0f}, // -5000 per second from 0.5: two elements on
        {-10.0f, SRingMotion::SNAP, 0.0f},  // -1000 from 0.1: back to the nearest
        {30.0f, SRingMotion::FLING, 8.0f},  // 3000 the other way from 9.7: one element back
    };
    const auto drag = [](float x, float dx)
    {
        SDragGestureEventInfo gesture;
        gesture.localPosition = vec2{x, 100.0f};
        gesture.delta = vec2{dx, 0.0f};
        return gesture;
    };
    // Both widgets are driven through their common base, so the same calls and the same
    // expectations apply to each.
    for (CRingWidget* ring : {static_cast<CRingWidget*>(rotor.get()), static_cast<CRingWidget*>(carousel.get())})
    {
        // Adds the widget's type name to a failure message, since the checks below are the same
        // lines for both rings.
        SCOPED_TRACE(ring->GetTypeInfo()->GetName());
        ASSERT_EQ(ring->GetRingPosition(), 0.0f);
        SDragGestureEventInfo start = drag(300.0f, 0.0f);
        ring->DragStart(start);
        s_NowMs += 16;
        SDragGestureEventInfo across = drag(-100.0f, -400.0f);
        ring->DragUpdate(across);
        EXPECT_NEAR(ring->GetRingPosition(), 4.0f, 1e-4f);
        // A cancelled drag must not fling, although 400 in 16 ms is far faster than the releases
        // below that do. The ring already rests on element 4 and has to stay there.
        ring->DragCancel(across);
        for (int i = 0; i < 60; ++i)
            Frame(1.0f / 60.0f);
        EXPECT_NEAR(ring->GetRingPosition(), 4.0f, 1e-4f);

        for (const auto& release : releases)
        {
            ring->SetRingPosition(0.0f);
            SDragGestureEventInfo press = drag(200.0f, 0.0f);
            ring->DragStart(press);
            s_NowMs += 10;
            SDragGestureEventInfo move = drag(200.0f + release.dx, release.dx);
            ring->DragUpdate(move);
            // The move takes 10 ms, so the velocity per second is the distance times 100: -50
            // gives -5000, which flings, while -10 gives -1000, which only snaps back.
            EXPECT_NEAR(ring->GetDragVelocity(), release.dx * 100.0f, 1e-2f);
            ring->DragEnd(move);
            ASSERT_TRUE(ring->IsAnimating()) << release.dx;
            EXPECT_EQ(ring->GetMotion().kind, release.kind) << release.dx;
            // 60 frames make one second, enough for each of these motions to finish.
            for (int i = 0; i < 60; ++i)
                Frame(1.0f / 60.0f);
            EXPECT_FALSE(ring->IsAnimating());
            EXPECT_NEAR(ring->GetRingPosition(), release.target, 1e-4f) << release.dx;
        }
    }
    // The real clock is put back, as the tick source is shared by the whole program.
    SetTickSource(nullptr);
}

// ---- Registrations ---------------------------------------------------------------------------------------

TEST(RingClasses, EachClassIsCreatedByNameOnItsBase)
{
    // Names are compared as text because objects are created from their class name. A renamed
    // class or a changed base fails here.
    const struct
    {
        const char* name;
        const char* base;
    } kinds[] = {{"CRotor", "CWidget"},
                 {"CRotorElement", "CHierarchyObject"},
                 {"CInvokeRotorStartingAnimAction", "CActionLogic"},
                 {"CRotor2", "CWidget"},
                 {"CRotor2Element", "CHierarchyObject"},
                 {"CRotor2Tag", "CHierarchyObject"},
                 {"CRotor2PriceDropTag", "CRotor2Tag"},
                 {"CInvokeRotor2StartingAnimAction", "CActionLogic"}};
    for (const auto& kind : kinds)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, kind.name);
        ASSERT_NE(made, nullptr) << kind.name;
        // The object must carry the very type record it was created from, not merely one with the
        // same name.
        EXPECT_EQ(made->GetTypeInfo(), type) << kind.name;
    }
    // The rotor collects its elements by this cast: an element, nothing else.
    const std::shared_ptr<CRttiClass> element = FindTypeInfo("CRotorElement")->CreateInstance(NILO_GUID{}, "E");
    EXPECT_NE(DynamicCast<CRotorElement>(std::dynamic_pointer_cast<CHierarchyObject>(element)), nullptr);
    const std::shared_ptr<CRttiClass> tag = FindTypeInfo("CRotor2Tag")->CreateInstance(NILO_GUID{}, "T");
    EXPECT_EQ(DynamicCast<CRotorElement>(std::dynamic_pointer_cast<CHierarchyObject>(tag)), nullptr);
}
} // namespace Tovra::Test
