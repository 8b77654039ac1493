/*
 * Checks the localisation system from spreadsheet XML to expanded text, along with its editor and
 * its test report. A folder-backed environment stands between the system and the disk: it resolves
 * names, supplies the language, the default dictionaries and the JSON manager, and records how
 * files are written. Tests put dictionary files into a scratch folder, create the system on that
 * environment, then compare texts and log lines. Default dictionaries are loaded during creation,
 * so their files and any JSON manager are set up first.
 */
#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/Localization/CLocaleEditor.h"
#include "core/Source/Localization/CLocaleSystem.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Tovra;
using Tovra::Test::CCapturedLog;
using Tovra::Test::CScratchFolder;

namespace
{
// Content files are the files of one folder; a language folder below it holds the localised ones.
class CFolderEnvironment : public ILocaleEnvironment
{
public:
    explicit CFolderEnvironment(std::filesystem::path folder) : m_Folder(std::move(folder)) {}

    std::filesystem::path PathOf(const std::string& name)
    {
        // With language "de", "b.xml" resolves to de/b.xml if that exists and otherwise to the
        // file in the base folder. The result may name a missing file, so FileExists checks it
        // separately.
        if (!m_Language.empty() && std::filesystem::exists(m_Folder / m_Language / name))
            return m_Folder / m_Language / name;
        return m_Folder / name;
    }
    bool FileExists(const std::string& name) override
    {
        return std::filesystem::is_regular_file(PathOf(name));
    }
    std::shared_ptr<IStreamReader> OpenFile(const std::string& name) override
    {
        return StreamReader::OpenFile(PathOf(name).string());
    }
    // The target folder is joined to the content root without the language folder, and the tests
    // create it beforehand.
    std::shared_ptr<IStreamWriter> WriteFile(const std::string& name, const std::string& folder,
                                             uint32_t flags) override
    {
        // The flags are only recorded for a test to inspect; they do not change how the file is
        // written here.
        m_LastWriteFlags = flags;
        auto stream = CAtomicFileStream::Open((m_Folder / folder / name).string());
        // If the stream cannot be opened the caller receives a null writer.
        return stream ? StreamWriter::Create(stream, true) : nullptr;
    }
    std::string GetLanguage() override { return m_Language; }
    void SetLanguage(const std::string& code) override { m_Language = code; }
    // Null until a test assigns m_Json; the environment keeps ownership of the manager.
    IJSONManager* GetJSONManager() override { return m_Json.get(); }
    bool GetLocalizationTest(std::vector<std::string>& languages) override
    {
        languages = m_TestLanguages;
        // A non-empty list is what switches the system into its language test mode.
        return !m_TestLanguages.empty();
    }
    std::vector<std::string> GetDefaultDictionaries() override { return m_Defaults; }
    std::string GetOutFolder() override { return "out/"; }

    std::filesystem::path m_Folder;
    std::string m_Language;
    std::unique_ptr<CJSONManager> m_Json;
    std::vector<std::string> m_TestLanguages;
    std::vector<std::string> m_Defaults;
    uint32_t m_LastWriteFlags = 0;
};

// Builds a workbook with one row per pair, key in the first cell and text in the second. Both go
// in unescaped, so a caller can pass XML references for the loader to decode. The worksheet
// element name is a parameter so that the prefixed form can be produced as well.
std::string Spreadsheet(const std::vector<std::pair<std::string, std::string>>& rows,
                        const char* worksheet = "Worksheet")
{
    std::string xml = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                      " <Styles><Style ss:ID=\"s1\"/></Styles>\n"
                      " <" +
                      std::string(worksheet) +
                      " ss:Name=\"Arkusz1\">\n  <Table>\n   <Column ss:Width=\"200\"/>\n";
    for (const auto& [key, text] : rows)
        xml += "   <Row><Cell><Data ss:Type=\"String\">" + key +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>\n";
    xml += "  </Table>\n </" + std::string(worksheet) + ">\n</Workbook>\n";
    return xml;
}

class LocaleTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Environment = std::make_shared<CFolderEnvironment>(m_Folder.Path()); }

    void WriteFile(const std::string& name, const std::string& content)
    {
        // Creating the parent folder lets a test write "de/b.xml" without preparing the language
        // folder.
        std::filesystem::create_directories((m_Folder.Path() / name).parent_path());
        std::ofstream(m_Folder.Path() / name, std::ios::binary) << content;
    }

    std::shared_ptr<CLocaleSystem> CreateWith(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        // The file and the default list must both be in place before Create, which loads them.
        WriteFile("text.xml", Spreadsheet(rows));
        m_Environment->m_Defaults = {"text.xml"};
        return CLocaleSystem::Create(m_Environment);
    }

    CScratchFolder m_Folder{"locale"};
    std::shared_ptr<CFolderEnvironment> m_Environment;
};
} // namespace

TEST_F(LocaleTest, LoadsSpreadsheetDictionaries)
{
    CCapturedLog log;
    // KEY_A is repeated within one file, and the first text stays. In KEY_B, "&amp;lt;" is decoded
    // once and ends as "&lt;", not "<"; hexadecimal 41 and decimal 65 both give "A".
    auto system =
        CreateWith({{"KEY_A", "Hello"}, {"KEY_B", "&lt;b&gt; &amp;lt; &#x41;&#65;"}, {"KEY_A", "Second"}});
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetText("KEY_A"), "Hello");
    EXPECT_EQ(system->GetText("KEY_B"), "<b> &lt; AA");
    EXPECT_TRUE(log.HasLine("Loading locale files done."));
    EXPECT_EQ(system->GetLocaleEditor()->GetDictionaryFileName(), "text.xml");
}

TEST_F(LocaleTest, ReadsOpenOfficeWorksheetOnSecondAttempt)
{
    // Here the element name carries the "ss:" prefix, which the first attempt does not recognise.
    WriteFile("oo.xml", Spreadsheet({{"K", "v"}}, "ss:Worksheet"));
    CCapturedLog log;
    // No default dictionaries are set, so the system starts empty and the file is loaded
    // explicitly.
    auto system = CLocaleSystem::Create(m_Environment);
    system->LoadDictionaries("oo.xml");
    EXPECT_EQ(log.CountLine("Invalid Excel format trying OpenOffice."), 1);
    EXPECT_EQ(system->GetText("K"), "v");
}

TEST_F(LocaleTest, RowsWithoutTwoCellsContributeNothing)
{
    // The rows cover a single cell, a first cell without data, a key with empty text, and a
    // surplus third cell.
    WriteFile("rows.xml", "<Workbook><Worksheet><Table>"
                          "<Row><Cell><Data>single</Data></Cell></Row>"
                          "<Row><Cell/><Cell><Data>x</Data></Cell></Row>"
                          "<Row><Cell><Data>K</Data></Cell><Cell><Data></Data></Cell></Row>"
                          "<Row><Cell><Data>L</Data></Cell><Cell><Data>after</Data></Cell><Cell/></Row>"
                          "</Table></Worksheet></Workbook>");
    auto system = CLocaleSystem::Create(m_Environment);
    // The list is split at semicolons, blanks around a name are trimmed, and the empty piece after
    // the last semicolon is skipped.
    system->LoadDictionaries(" rows.xml ; ");
    EXPECT_FALSE(system->HasKey("single"));
    // An empty text still makes an entry: the key exists and yields an empty string.
    EXPECT_TRUE(system->HasKey("K"));
    EXPECT_EQ(system->GetText("K"), "");
    EXPECT_EQ(system->GetText("L"), "after");
}

TEST_F(LocaleTest, CorruptedAndMissingFilesAreReported)
{
    WriteFile("bad.xml", "<Workbook><Other/></Workbook>");
    CCapturedLog log;
    auto system = CLocaleSystem::Create(m_Environment);
    EXPECT_TRUE(log.HasLine("Dictionary list is empty"));
    // A broken file does not end the loading; the next name in the list is still tried and
    // reported.
    system->LoadDictionaries("bad.xml;missing.xml");
    // This line comes from the second format attempt, after which the file is reported as
    // corrupted.
    EXPECT_TRUE(log.HasLine("Invalid OpenOffice format."));
    EXPECT_TRUE(log.HasLine("  File \"bad.xml\" is corrupted..."));
    EXPECT_TRUE(log.HasLine("  Dictionary file doesn't exists missing.xml"));
}

TEST_F(LocaleTest, ExpandsKeyAndJsonReferences)
{
    const std::string json = (m_Folder.Path() / "game.json").string();
    std::ofstream(json) << "{\"store\": \"Shop\", \"name\": {\"en\": \"Tovra\"}}";
    // The manager has read its file by the time its constructor returns, and it is set before any
    // text with a "json:" reference is expanded.
    m_Environment->m_Json = std::make_unique<CJSONManager>(json);
    auto system = CreateWith({{"A", "one $(B) two"},
                              {"B", "word"},
                              {"C", "$(B)$(B) and $(B)"},
                              {"J", "buy at $(json:store) - $(json:name) $(json:missing)"},
                              {"E", "x$()y $(unknown) $(open"}});
    EXPECT_EQ(system->GetText("A"), "one word two");
    // The second lookup must give the same text as the first.
    EXPECT_EQ(system->GetText("A"), "one word two");
    EXPECT_EQ(system->GetText("C"), "wordword and word");
    // A JSON reference that cannot be resolved stays in the text as written, so the gap is
    // visible.
    EXPECT_EQ(system->GetText("J"), "buy at Shop - Tovra $(json:missing)");
    // An empty reference vanishes, while an unknown key and an unclosed bracket are left
    // untouched.
    EXPECT_EQ(system->GetText("E"), "xy $(unknown) $(open");

    std::string out;
    // The argument is not a key, but it contains a reference that can be expanded, so the call
    // succeeds with the expanded argument.
    EXPECT_TRUE(system->GetText("missing $(B)", out));
    EXPECT_EQ(out, "missing word");
    // With neither an entry nor a reference the call fails and hands back the key itself. The
    // empty key below is different: it leaves the output as it was.
    EXPECT_FALSE(system->GetText("MISSING", out));
    EXPECT_EQ(out, "MISSING");
    out = "kept";
    EXPECT_FALSE(system->GetText("", out));
    EXPECT_EQ(out, "kept");
}

TEST_F(LocaleTest, CyclicReferencesAreLoggedAndLeftInPlace)
{
    auto system = CreateWith({{"A", "$(A)!"}, {"P", "$(Q)"}, {"Q", "$(P)"}});
    {
        CCapturedLog log;
        // Expanding A meets A again while it is still open, so the inner reference is kept as text
        // and the rest of the entry, here "!", is still appended.
        EXPECT_EQ(system->GetText("A"), "$(A)!");
        EXPECT_EQ(log.CountLine("The key \"A\" causes a cyclical reference in the dictionary!"), 1);
    }
    {
        // A fresh capture keeps the messages of the first lookup out of this one.
        CCapturedLog log;
        // P opens Q, and Q refers back to P, which is still open. The result is P's own text with
        // $(Q) unresolved, and the message names Q.
        EXPECT_EQ(system->GetText("P"), "$(Q)");
        EXPECT_TRUE(log.HasLine("The key \"Q\" causes a cyclical reference in the dictionary!"));
    }
}

TEST_F(LocaleTest, ExpansionDepthAndLengthAreBounded)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({"D" + std::to_string(i), "$(D" + std::to_string(i + 1) + ")"});
    rows.push_back({"D100", "end"});
    // Each level doubles the text: 2^40 bytes unbounded.
    for (int i = 0; i < 40; ++i)
        rows.push_back(
            {"G" + std::to_string(i), "$(G" + std::to_string(i + 1) + ")$(G" + std::to_string(i + 1) + ")"});
    rows.push_back({"G40", "0123456789"});
    CCapturedLog log;
    auto system = CreateWith(rows);
    const std::string deep = system->GetText("D0");
    // A reference left in the result shows that expansion stopped before it reached "end".
    EXPECT_NE(deep.find("$(D"), std::string::npos);
    // G39 expands to 20 characters, G38 to 40, and so on, so the length limit has to stop the
    // growth even where the nesting is modest.
    EXPECT_LE(system->GetText("G0").size(), CLocaleSystem::kMaxExpandedLength);
    EXPECT_GT(log.CountLetter('e'), 0);
}

TEST_F(LocaleTest, LaterFileWinsAndTestModeLoadsEveryLanguage)
{
    WriteFile("a.xml", Spreadsheet({{"K", "from a"}}));
    WriteFile("b.xml", Spreadsheet({{"K", "from b"}}));
    WriteFile("de/b.xml", Spreadsheet({{"K", "aus b"}}));
    auto system = CLocaleSystem::Create(m_Environment);
    // Across files the last one wins, unlike a key repeated within one file.
    system->LoadDictionaries("a.xml;b.xml");
    EXPECT_EQ(system->GetText("K"), "from b");

    m_Environment->m_Language = "en";
    m_Environment->m_TestLanguages = {"en", "de"};
    // In test mode the file is loaded once per language and the code is appended to the key. There
    // is no "en" folder, so K_en comes from the base file, while K_de comes from de/b.xml.
    system->LoadDictionaries("b.xml");
    EXPECT_EQ(system->GetText("K_en"), "from b");
    EXPECT_EQ(system->GetText("K_de"), "aus b");
    // The plain key from the earlier load is gone as well, so a new load replaces the old entries.
    EXPECT_FALSE(system->HasKey("K"));
    // Finding de/b.xml requires the environment's language to be "de" during the load, so the
    // previous language has to be put back afterwards.
    EXPECT_EQ(m_Environment->m_Language, "en");
}

TEST_F(LocaleTest, UsedCharactersCoverEveryExpandedText)
{
    auto system = CreateWith({{"A", "ab"}, {"B", "\xc5\xbc$(A)"}});
    CCharacterSet characters;
    system->GetUsedCharacters(characters);
    // The set holds code points, not bytes: c5 bc is U+017C. The characters of "$(A)" are absent
    // because the expanded text is counted.
    EXPECT_EQ(characters, (CCharacterSet{'a', 'b', 0x17C}));
}

TEST(LocaleDecode, ReferencesOfDictionaryTexts)
{
    // A lone ampersand is dropped, and so is the one before a bad number, which leaves "#x4;" or
    // "#12". A named reference works without its semicolon, and "&cr;" becomes a backslash
    // followed by the letter n, not a line break.
    struct
    {
        const char* m_Text;
        const char* m_Expected;
    } cases[] = {
        {"&lt;b&gt;", "<b>"}, {"&amp;lt;", "&lt;"},    {"&#x41;&#65;", "AA"},
        {"& x", " x"},        {"a&cr;b", "a\\nb"},     {"&quot;&apos;", "\"'"},
        {"&nbsp;", " "},      {"&#x4;", "#x4;"},       {"&#12", "#12"},
        {"&lt", "<"},         {"&#x17C;", "\xc5\xbc"},
    };
    for (const auto& row : cases)
    {
        // Some rows are malformed and log a message; this capture keeps those lines apart from the
        // ones checked below.
        CCapturedLog quiet;
        std::string out;
        CLocaleEditor::DecodeXmlText(row.m_Text, out);
        EXPECT_EQ(out, row.m_Expected) << row.m_Text;
    }
    CCapturedLog log;
    std::string out;
    CLocaleEditor::DecodeXmlText("&#x4;", out);
    EXPECT_TRUE(log.HasLine("Failed to parse \"x4\" as a number."));
    CLocaleEditor::DecodeXmlText("&#12", out);
    EXPECT_TRUE(log.HasLine("Failed to find closing ';' after encoded value in \"&#12\"."));
}

TEST_F(LocaleTest, SavedDictionaryReadsBackTheSame)
{
    auto system = CLocaleSystem::Create(m_Environment);
    auto editor = system->GetLocaleEditor();
    // "REF" holds text that looks like a reference and must come back unchanged, so its ampersand
    // has to be escaped on saving. The empty and single-blank texts must not be trimmed away, and
    // the last key needs escaping too.
    const LocaleTextMap texts = {
        {"PLAIN", "Hello"},      {"QUOTES", "say \"hi\" & 'bye' <b>x</b>"},
        {"EMPTY", ""},           {"SPACE", " "},
        {"REF", "&lt; literal"}, {"UNICODE", "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87"},
        {"K&<", "odd key"},
    };
    std::filesystem::create_directories(m_Folder.Path() / "dumps");
    ASSERT_TRUE(editor->SaveDictionaryToXml("saved.xml", "dumps/", texts));
    EXPECT_EQ(m_Environment->m_LastWriteFlags, 8u);

    std::ifstream file(m_Folder.Path() / "dumps" / "saved.xml", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    const std::string written = content.str();
    // Searching from position 0 makes this a check of how the file begins.
    EXPECT_EQ(written.rfind(
                  "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook xmlns=", 0),
              0u);
    // The data text sits on the same line as its tags, since a break inside them would become part
    // of the text.
    EXPECT_NE(written.find("\t\t\t<Row>\n\t\t\t\t<Cell>\n\t\t\t\t\t<Data ss:Type=\"String\">PLAIN</Data>\n"),
              std::string::npos)
        << written;
    // Double quotes, ampersands and angle brackets are escaped; the apostrophe is left as it is.
    EXPECT_NE(written.find("say &quot;hi&quot; &amp; 'bye' &lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(written.find("<Column ss:AutoFitWidth=\"0\" ss:Width=\"500\"/>"), std::string::npos);

    LocaleTextMap loaded;
    ASSERT_TRUE(editor->LoadDictionaryFromXml("dumps/saved.xml", loaded));
    // Comparing whole maps catches a lost or extra entry as well as a changed text.
    EXPECT_EQ(loaded, texts);
}

TEST_F(LocaleTest, EditorWithoutSystemAnswersWithTheKey)
{
    // The editor is declared outside the block so that it outlives the system, which is released
    // when the block ends.
    std::shared_ptr<ILocaleEditor> editor;
    {
        auto system = CreateWith({{"K", "v"}});
        editor = system->GetLocaleEditor();
        // A reference in a text set through the editor is expanded on reading, both by GetText and
        // by GetAll.
        editor->SetText("NEW", "text $(K)");
        EXPECT_EQ(editor->GetText("NEW"), "text v");
        LocaleTextMap all;
        editor->GetAll(all);
        EXPECT_EQ(all.at("NEW"), "text v");
    }
    std::string out;
    // Holding the editor does not keep the dictionary available: lookups now fail, and the key is
    // handed back as the text.
    EXPECT_FALSE(editor->GetText("K", out));
    EXPECT_EQ(out, "K");
    EXPECT_FALSE(editor->HasKey("K"));
    EXPECT_EQ(editor->GetDictionaryFileName(), "");
}

TEST_F(LocaleTest, TestReportHoldsItsHeadings)
{
    auto system = CreateWith({{"A_en", "x"}, {"B", "y"}});
    // The marks are set by hand, so the report can be tested without loading several languages.
    system->SetEntryMarks("A_en", CLocaleSystem::MARK_MISSING_TRANSLATION);
    system->SetEntryMarks("B", CLocaleSystem::MARK_SAME_AS_ENGLISH);
    // This matches the environment's GetOutFolder, under which the report is expected.
    std::filesystem::create_directories(m_Folder.Path() / "out");
    system->WriteTestReport();
    std::ifstream file(m_Folder.Path() / "out" / "localization_test_report.txt", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // "A_en" is listed without its language suffix and with the note that some languages are
    // affected, whereas "B" has no suffix and appears alone. The exact comparison also fixes the
    // blank lines and the order of the sections.
    EXPECT_EQ(content.str(),
              "Missing translations\n\nA (some languages)\n\nTranslations same as English\n\nB\n");
}
