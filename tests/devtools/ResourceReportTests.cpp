// The resource information report in process: the used set the package builder asks, a project's sounds,
// voices and music gathered into it, and the reports of hidden-object items, missing texts, used sounds
// and used texts, byte for byte where their form is fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Source/BuildSettings/CResourceInformationManager.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Resolved against the working directory at each call, so the tests must run where "content" is
// the folder the engine's file system scans.
std::filesystem::path ReportContent()
{
    return std::filesystem::absolute("content");
}

// The reports land beside the executable, not in the working directory, so this folder and the
// content folder may lie in different places. Nothing empties it between tests: a test that checks
// for a missing file must delete the old one first.
std::filesystem::path Dumps()
{
    return std::filesystem::path(ExecutableFolderUtf8()) / "dumps";
}

// Read in binary so that line ends compare byte for byte. A file that can't be opened gives an
// empty string, so a check that some text is absent also passes when the report was never written;
// pair it with one that finds something.
std::string ReadReport(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Files of the content folder for one test, gone again after it, with the dictionary read again.
// The content's files, by name, with their bytes.
using SFiles = std::vector<std::pair<std::string, std::string>>;

// Ties the files to a scope: the constructor writes and scans them, the destructor takes them
// away, also when a failed ASSERT leaves the test early. Declare it before the calls that read the
// files.
struct SContent
{
    explicit SContent(const SFiles& files)
    {
        for (const auto& [name, bytes] : files)
        {
            // The stream is a temporary and closes at the end of the statement, so the bytes are
            // on disk before the rescan below. A content file of the same name is overwritten here
            // and deleted by the destructor.
            std::ofstream(ReportContent() / name, std::ios::binary) << bytes;
            m_Paths.push_back(ReportContent() / name);
        }
        // The rescan comes before the question about "text.xml", so that a dictionary written just
        // above is found and loaded.
        SceneServices().m_FileSystem->Rescan(nullptr);
        if (SceneServices().m_FileSystem->FileExists("text.xml"))
            SceneServices().m_LocaleSystem->LoadDictionaries("text.xml");
    }
    ~SContent()
    {
        // Deleting comes before the rescan; in the other order the file system would still list
        // files that are gone.
        for (const std::filesystem::path& path : m_Paths)
            std::filesystem::remove(path);
        SceneServices().m_FileSystem->Rescan(nullptr);
        SceneServices().m_LocaleSystem->LoadDictionaries("");
    }
    std::vector<std::filesystem::path> m_Paths;
};

// The text goes in as it stands, so a caller passes it already escaped for XML: "Tom &amp; ..." in
// a row means "Tom & ..." in the game.
std::string Row(const std::string& key, const std::string& text)
{
    return "   <Row><Cell><Data ss:Type=\"String\">" + key + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
           text + "</Data></Cell></Row>\n";
}

// Wraps finished rows in a workbook with the single sheet "en". The order of the rows is the
// dictionary order that the used texts test checks.
std::string Dictionary(const std::string& rows)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Workbook "
           "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n <Worksheet ss:Name=\"en\">\n  "
           "<Table>\n" +
           rows + "  </Table>\n </Worksheet>\n</Workbook>\n";
}

// Takes finished OBJECT elements, joined with +, and puts them side by side under one root.
std::string Location(const std::string& objects)
{
    return "<HIERARCHY>\n<OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\">\n" + objects +
           "</OBJECT>\n</HIERARCHY>\n";
}

std::string Caption(const std::string& name, const std::string& key)
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CCaption\">\n<SCHEMA>\n<PROPERTY NAME=\"Text\">" + key +
           "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n";
}

// The key of the item's text and its picture are the pair by which the hidden-object report tells
// items apart; the object's own name does not reach the rows the tests look for.
std::string Item(const std::string& name, const std::string& key, const std::string& picture)
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CItem\">\n<SCHEMA>\n<PROPERTY NAME=\"Item name\">" +
           key + "</PROPERTY>\n<PROPERTY NAME=\"Texture Name\">" + picture +
           "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n";
}
} // namespace

TEST(ResourceReport, UsageIsExactAndUsedTexturesAreKeptLowerCased)
{
    CResourceInformationManager manager;
    EXPECT_FALSE(manager.HoldsInformation());
    // 2 is the answer for a name outside the used set and 0 for one inside it. An empty manager
    // therefore calls everything unused, which is why HoldsInformation has to be asked first.
    EXPECT_EQ(manager.GetUsage("door.png"), 2);
    SContent files(
        SFiles{{"usedtextures.dump",
                "<used_textures>\n\t<texture name=\"Door.PNG\"/>\n\t<texture name=\"clock.tovramovie\"/>\n"
                "</used_textures>\n"}});
    // This test writes no file of the name passed here; the two textures come from
    // "usedtextures.dump".
    manager.LoadUsedTextures("no-resources.nilo");
    EXPECT_TRUE(manager.HoldsInformation());
    EXPECT_EQ(manager.GetUsage("door.png"), 0);
    // The dump says "Door.PNG" and the set holds "door.png". The lookup does not fold case, so the
    // lower-case name gives 0 and the dump's own spelling gives 2: callers must ask in lower case.
    EXPECT_EQ(manager.GetUsage("Door.PNG"), 2);
    EXPECT_TRUE(manager.IsResourceUsed("clock.tovramovie"));
    EXPECT_FALSE(manager.IsResourceUsed("window.png"));
}

// One row per distinct item, name and picture; a picture is copied beside the report unless its name
// would leave the images folder.
TEST(ResourceReport, TheHiddenObjectReportListsEachItemOnceWithItsPicture)
{
    SContent files(SFiles{{"ho_key.png", "KEYBYTES"}, {"ho_cup.png", "CUP"}});
    // Pictures copied by an earlier run would let the checks below pass without any copying.
    std::filesystem::remove_all(Dumps() / "images");
    CResourceInformationManager manager;
    CCapturedLog log;
    // The two lists run in parallel, name i with picture i. Of the six pairs the third repeats the
    // first and is dropped, while KEY with ho_cup.png is a new pair and stays, which leaves five
    // rows in order of first appearance.
    manager.WriteHoItemsReport(
        "game.niloproject", {"KEY", "CUP", "KEY", "KEY", "EVIL", "ROOTED"},
        {"ho_key.png", "ho_cup.png", "ho_key.png", "ho_cup.png", "../escape.png", "/etc/x.png"}, true);
    const std::string head =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "</head><body><table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n";
    // The picture's name gets a leading underscore in the link, and the copied file carries the
    // same one. Both name cells hold the key, as this test writes no dictionary.
    auto row = [](const std::string& name, const std::string& picture)
    {
        return "<tr><td>" + name + "</td><td>" + name + "</td><td><img src=\"images/_" + picture +
               "\" /></td></tr>\n";
    };
    // The two refused pictures keep their rows; only the copying is left out.
    EXPECT_EQ(ReadReport(Dumps() / "hoItems.html"),
              head + row("KEY", "ho_key.png") + row("CUP", "ho_cup.png") + row("KEY", "ho_cup.png") +
                  row("EVIL", "../escape.png") + row("ROOTED", "/etc/x.png") + "</table></body></html>");
    EXPECT_EQ(ReadReport(Dumps() / "images" / "_ho_key.png"), "KEYBYTES");
    EXPECT_EQ(ReadReport(Dumps() / "images" / "_ho_cup.png"), "CUP");
    // Two ways out of the folder are covered: "images/../escape.png" would end up in the dumps
    // folder itself, and with the underscore "images/_../escape.png" would need a folder called
    // "_..".
    EXPECT_FALSE(std::filesystem::exists(Dumps() / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(Dumps() / "images" / "_..")) << "nothing lands beside the folder";
    EXPECT_EQ(log.Count("Picture ../escape.png is not copied"), 1);
    EXPECT_EQ(log.Count("Picture /etc/x.png is not copied"), 1);
}

// The used texts in dictionary order, the four fixed keys among them, each text's markup escaped once.
TEST(ResourceReport, TheUsedTextsSheetFollowsTheDictionary)
{
    SContent files(
        SFiles{{"text.xml", Dictionary(Row("GAME_TITLE", "Lantern") +
                                       Row("SECOND", "Tom &amp; &quot;Jerry&quot;") + Row("UNUSED", "never") +
                                       Row("FIRST", "a &lt;b&gt; c") + Row("CORRUPTED_DATA", "Broken"))}});
    CResourceInformationManager manager;
    // Added in reverse alphabetical order on purpose of the check below: the report lists the set
    // sorted, music.ogg before wind.snd.
    manager.AddUsed("wind.snd");
    manager.AddUsed("music.ogg");
    // The keys come in another order than the dictionary's, one of them twice and one unknown. The
    // last list holds finished markup, which follows the heading of the missing texts report
    // unchanged.
    manager.WriteTextAndSoundReports("game.niloproject", {"FIRST", "SECOND", "FIRST", "NOT_IN_DICTIONARY"},
                                     {"<h4>File: a.xml</h4>", "<b>X</b> (a.b)</br>"});
    EXPECT_EQ(ReadReport(Dumps() / "missingTexts.html"),
              "<h3>Missing texts</h3><h4>File: a.xml</h4><b>X</b> (a.b)</br>");
    EXPECT_EQ(ReadReport(Dumps() / "usedSoundsAndMusic.html"),
              "<h3>Used sounds and music</h3>music.ogg</br>wind.snd</br>");
    const std::string sheet = ReadReport(Dumps() / "usedTexts.xml");
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(
        sheet.rfind("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook", 0), 0u)
        << sheet;
    for (const char* attribute : {"xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"",
                                  "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"", "ss:Name=\"Arkusz1\"",
                                  "ss:ExpandedColumnCount=\"2\"", "ss:Width=\"200\"", "ss:Width=\"500\""})
        EXPECT_NE(sheet.find(attribute), std::string::npos) << attribute;
    // The angle brackets make the search match a whole cell, not a key that is part of a longer
    // word.
    const size_t title = sheet.find(">GAME_TITLE<");
    const size_t second = sheet.find(">SECOND<");
    const size_t first = sheet.find(">FIRST<");
    const size_t corrupted = sheet.find(">CORRUPTED_DATA<");
    // GAME_TITLE and CORRUPTED_DATA were not passed in; they appear as fixed keys. Asserting these
    // two is enough: npos is the largest value, so if SECOND or FIRST were missing, one of the
    // comparisons below would fail.
    ASSERT_NE(title, std::string::npos) << sheet;
    ASSERT_NE(corrupted, std::string::npos) << sheet;
    EXPECT_LT(title, second);
    EXPECT_LT(second, first);
    EXPECT_LT(first, corrupted);
    EXPECT_EQ(sheet.find("UNUSED"), std::string::npos);
    EXPECT_EQ(sheet.find("NOT_IN_DICTIONARY"), std::string::npos);
    EXPECT_EQ(sheet.find(">FIRST<", first + 1), std::string::npos) << "a key used twice is one row";
    EXPECT_NE(sheet.find("Tom &amp; &quot;Jerry&quot;"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("a &lt;b&gt; c"), std::string::npos) << sheet;
    // The dictionary's "&amp;" is read as "&" and written as "&amp;" again. Escaping text that was
    // never decoded would give "&amp;amp;".
    EXPECT_EQ(sheet.find("&amp;amp;"), std::string::npos) << "escaped once, not twice";
}

TEST(ResourceReport, WithoutADictionaryTheSheetIsNotWritten)
{
    // The sheet of an earlier test may still lie there, and it would hide that this call writes
    // none. The missing texts report is written all the same, with just its heading.
    std::filesystem::remove(Dumps() / "usedTexts.xml");
    CResourceInformationManager manager;
    manager.WriteTextAndSoundReports("game.niloproject", {"FIRST"}, {});
    EXPECT_EQ(ReadReport(Dumps() / "missingTexts.html"), "<h3>Missing texts</h3>");
    EXPECT_FALSE(std::filesystem::exists(Dumps() / "usedTexts.xml"));
}

// A project's gather: every location's voices and the music it may play go into the used set; a location
// without missing texts leaves no heading, a key of 200 characters or more looks up no voice, and the
// bonus song counts only in the collector's edition.
TEST(ResourceReport, GatheringAProjectFillsTheUsedSetAndTheReports)
{
    // Exactly at the limit. Its .snd file is written below, so its absence from the used set can't
    // be put down to a missing file.
    const std::string longKey(200, 'K');
    // The keys of quiet.xml are all in the dictionary, while noisy.xml names MISSING and the long
    // key, which are not. KEY_NAME with key.png stands in both locations. The project has is_ce 0,
    // and of its two songs only Bonus is marked CE_Only.
    SContent files(SFiles{{"text.xml", Dictionary(Row("KNOWN", "Known") + Row("VOICE", "Hello") + Row("KEY_NAME", "Key") +
                                 Row("CUP_NAME", "Cup"))},
         {"VOICE.snd", "<sounds/>"},
         {longKey + ".snd", "<sounds/>"},
         {"quiet.xml", Location(Caption("Line", "KNOWN") + Item("Key", "KEY_NAME", "key.png"))},
         {"noisy.xml",
          Location(Caption("Greeting", "VOICE") + Caption("Lost", "MISSING") + Caption("Long", longKey) +
                   Item("Cup", "CUP_NAME", "cup.png") + Item("Key", "KEY_NAME", "key.png"))},
         {"reports.niloproject",
          "<HIERARCHY>\n<OBJECT NAME=\"reports\" CLASSNAME=\"CProject\">\n<SCHEMA>\n<PROPERTY "
          "NAME=\"is_ce\">0</PROPERTY>\n"
          "</SCHEMA>\n"
          "<OBJECT NAME=\"Quiet\" CLASSNAME=\"CProject_Location\">\n<SCHEMA>\n<PROPERTY "
          "NAME=\"Filename\">quiet.xml"
          "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n"
          "<OBJECT NAME=\"Noisy\" CLASSNAME=\"CProject_Location\">\n<SCHEMA>\n<PROPERTY "
          "NAME=\"Filename\">noisy.xml"
          "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n"
          "<OBJECT NAME=\"Theme\" CLASSNAME=\"CProject_Song\">\n<SCHEMA>\n<PROPERTY "
          "NAME=\"Filename\">theme.ogg"
          "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n"
          "<OBJECT NAME=\"Bonus\" CLASSNAME=\"CProject_Song\">\n<SCHEMA>\n<PROPERTY "
          "NAME=\"Filename\">bonus.ogg"
          "</PROPERTY>\n<PROPERTY NAME=\"Editor Only.CE_Only\">1</PROPERTY>\n</SCHEMA>\n</OBJECT>\n"
          "</OBJECT>\n</HIERARCHY>\n"}});
    CResourceInformationManager manager;
    manager.GatherAll("reports.niloproject");
    EXPECT_TRUE(manager.IsResourceUsed("VOICE.snd"));
    EXPECT_FALSE(manager.IsResourceUsed(longKey + ".snd"));
    // KNOWN has a text but no KNOWN.snd, so the caption adds no voice to the set.
    EXPECT_FALSE(manager.IsResourceUsed("KNOWN.snd"));
    EXPECT_TRUE(manager.IsResourceUsed("theme.ogg"));
    EXPECT_FALSE(manager.IsResourceUsed("bonus.ogg"));

    const std::string missing = ReadReport(Dumps() / "missingTexts.html");
    EXPECT_EQ(missing.find("<h4>File: quiet.xml</h4>"), std::string::npos) << missing;
    EXPECT_NE(missing.find("<h4>File: noisy.xml</h4>"), std::string::npos) << missing;
    EXPECT_NE(missing.find("<b>MISSING</b> ("), std::string::npos) << missing;

    const std::string items = ReadReport(Dumps() / "hoItems.html");
    EXPECT_NE(items.find("<td>CUP_NAME</td>"), std::string::npos) << items;
    size_t keys = 0;
    // A row holds the picture's file name once, in its link, so counting the matches counts the
    // rows.
    for (size_t at = items.find("_key.png"); at != std::string::npos; at = items.find("_key.png", at + 1))
        ++keys;
    EXPECT_EQ(keys, 1u) << "the same key in two locations is one row";

    // Asked twice, the same reports and the same set.
    const std::set<std::string> used = manager.GetUsed();
    // The set was copied before this call, so the comparison is with the earlier state. The equal
    // report shows that the file is written anew and not appended to.
    manager.GatherAll("reports.niloproject");
    EXPECT_EQ(manager.GetUsed(), used);
    EXPECT_EQ(ReadReport(Dumps() / "missingTexts.html"), missing);

    // The collector's edition plays the bonus song too.
    std::ofstream(ReportContent() / "reports_ce.niloproject", std::ios::binary)
        << "<HIERARCHY>\n<OBJECT NAME=\"reports\" CLASSNAME=\"CProject\">\n<SCHEMA>\n<PROPERTY "
           "NAME=\"is_ce\">1"
           "</PROPERTY>\n</SCHEMA>\n<OBJECT NAME=\"Bonus\" CLASSNAME=\"CProject_Song\">\n<SCHEMA>\n"
           "<PROPERTY NAME=\"Filename\">bonus.ogg</PROPERTY>\n<PROPERTY NAME=\"Editor "
           "Only.CE_Only\">1</PROPERTY>\n"
           "</SCHEMA>\n</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
    // The edition's project was written after the content was scanned, so it needs a scan of its
    // own.
    SceneServices().m_FileSystem->Rescan(nullptr);
    // A fresh manager, so that bonus.ogg can have come from this project alone.
    CResourceInformationManager edition;
    edition.GatherSoundsAndVoices("reports_ce.niloproject", false, false, false);
    EXPECT_TRUE(edition.IsResourceUsed("bonus.ogg"));
    // SContent did not write this file and won't delete it. It goes before the destructor's
    // rescan, which then no longer finds it.
    std::filesystem::remove(ReportContent() / "reports_ce.niloproject");
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// tovra-pack with a project gathers both reports over the folder, writes them to "dumps/" beside itself and
// leaves out the images and sounds the project does not use; without one it packs them all.
TEST(ResourceReport, ThePackerWithAProjectLeavesUnusedResourcesOut)
{
    const char* build = std::getenv("TOVRA_BUILD_DIR");
    if (!build)
        GTEST_SKIP() << "TOVRA_BUILD_DIR names no build folder";
    const std::filesystem::path packer = std::filesystem::path(build) / "tools" / "tovra-pack";
    const std::filesystem::path folder = std::filesystem::absolute("pack-source");
    // Whatever lies in this folder is offered to the packer, so leftovers would change the
    // package.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto write = [&folder](const std::string& name, const std::string& bytes)
    { std::ofstream(folder / name, std::ios::binary) << bytes; };
    write("packed.niloproject", "<HIERARCHY>\n<OBJECT NAME=\"packed\" CLASSNAME=\"CProject\">\n"
                                "<OBJECT NAME=\"Room\" CLASSNAME=\"CProject_Location\">\n<SCHEMA>\n<PROPERTY "
                                "NAME=\"Filename\">room.xml"
                                "</PROPERTY>\n</SCHEMA>\n</OBJECT>\n</OBJECT>\n</HIERARCHY>\n");
    // The room uses two pictures, and PACKED_KEY as a label's caption and an item's name. The
    // folder has no dictionary, yet PACKED_KEY.snd is expected in the package: the voice is found
    // by the key alone.
    write("room.xml",
          Location("<OBJECT NAME=\"Wall\" CLASSNAME=\"CPanel\">\n<SCHEMA>\n<PROPERTY NAME=\"Texture Name\">"
                   "packed_wall.png</PROPERTY>\n</SCHEMA>\n</OBJECT>\n"
                   "<OBJECT NAME=\"Line\" CLASSNAME=\"CLabel\">\n<SCHEMA>\n<PROPERTY NAME=\"Caption\">"
                   "PACKED_KEY</PROPERTY>\n</SCHEMA>\n</OBJECT>\n" +
                   Item("Key", "PACKED_KEY", "packed_key.png")));
    write("packed_wall.png", "wall");
    write("packed_key.png", "key");
    write("PACKED_KEY.snd", "<sounds/>");
    write("packed_hum.snd", "<sounds/>");
    write("packed_spare.png", "spare");
    // Kept without its extension: the command line and the deletion add ".nlo", while AddPackage
    // and RemovePackage are given the bare path.
    const std::filesystem::path package = std::filesystem::absolute("packed");
    std::filesystem::remove(package.string() + ".nlo");
    // The packer is its own executable with its own dumps folder. Emptying it first makes the
    // check for hoItems.html speak for this run.
    std::filesystem::remove_all(std::filesystem::path(build) / "tools" / "dumps");
    // The dummy drivers let the packer start without a display or a sound device, and leak
    // detection is off so that it can't change the exit code, which is what the test asserts. The
    // output goes to pack.log, shown on failure.
    const std::string command =
        "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + packer.string() +
        " --project packed.niloproject " + folder.string() + " " + package.string() + ".nlo > pack.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadReport("pack.log");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(build) / "tools" / "dumps" / "hoItems.html"));

    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    // Without the package the checks for absent files would pass for nothing, so a failure ends
    // the test here.
    ASSERT_TRUE(files->AddPackage(package.string(), false));
    EXPECT_TRUE(files->FileExists("packed_wall.png"));
    EXPECT_TRUE(files->FileExists("packed_key.png"));
    EXPECT_TRUE(files->FileExists("PACKED_KEY.snd")) << "the caption's voice";
    EXPECT_TRUE(files->FileExists("room.xml"));
    EXPECT_FALSE(files->FileExists("packed_hum.snd")) << "a sound nothing uses";
    EXPECT_FALSE(files->FileExists("packed_spare.png")) << "a picture nothing uses";
    // Taken out before the second run writes the same package file again. The check after it
    // proves that the wall came from the package and not from the content folder.
    files->RemovePackage(package.string());
    EXPECT_FALSE(files->FileExists("packed_wall.png"));

    // A project that names nothing tells the report nothing: the builder then leaves nothing out, where
    // asking the empty report would have lost every picture and sound.
    write("bare.niloproject",
          "<HIERARCHY>\n<OBJECT NAME=\"bare\" CLASSNAME=\"CProject\">\n</OBJECT>\n</HIERARCHY>\n");
    const std::string bare = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                             packer.string() + " --project bare.niloproject " + folder.string() + " " +
                             package.string() + ".nlo > pack.log 2>&1";
    ASSERT_EQ(std::system(bare.c_str()), 0) << ReadReport("pack.log");
    ASSERT_TRUE(files->AddPackage(package.string(), false));
    // The same two files that the first project left out are now inside, from the same source
    // folder; only the project given to the packer differs.
    EXPECT_TRUE(files->FileExists("packed_spare.png"));
    EXPECT_TRUE(files->FileExists("packed_hum.snd"));
    // The file system is shared with the other tests, so the package must not stay mounted.
    files->RemovePackage(package.string());
}
} // namespace Tovra::Test
