#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "core/Source/XMLParser/CXMLSaxReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cstring>

#include <map>
#include <string>
#include <vector>

using namespace Tovra;
using Tovra::Test::CCapturedLog;

namespace
{
struct SEvent
{
    int32_t m_Type;
    std::string m_Name;
    std::string m_Text;
    std::map<std::string, std::string> m_Attributes;
    bool m_HasText = false;
};

std::vector<SEvent> Parse(const std::string& xml, bool* failed = nullptr)
{
    CXMLSaxParser parser;
    std::vector<SEvent> events;
    if (!parser.OpenBytes(xml.data(), static_cast<uint32_t>(xml.size()), "test.xml"))
    {
        if (failed)
            *failed = true;
        return events;
    }
    SXMLSaxElement element;
    while (parser.NextElement(element))
    {
        // The node tree keys its names by the length a start hands over.
        if (element.m_Type == XML_ELEMENT_START)
        {
            EXPECT_EQ(element.m_NameLength, std::strlen(element.m_Name)) << element.m_Name;
        }
        SEvent event{element.m_Type,
                     element.m_Name ? element.m_Name : "",
                     element.m_Text ? element.m_Text : "",
                     {},
                     element.m_Text != nullptr};
        for (const auto& [name, value] : element.m_Attributes)
            event.m_Attributes[name] = value;
        events.push_back(event);
    }
    if (failed)
        *failed = parser.HasError();
    return events;
}

std::string Describe(const std::vector<SEvent>& events)
{
    std::string out;
    for (const SEvent& e : events)
    {
        out += e.m_Type == XML_ELEMENT_START ? "S:" : e.m_Type == XML_ELEMENT_END ? "E:" : "T:";
        out += e.m_Type == XML_ELEMENT_TEXT ? "[" + e.m_Text + "]" : e.m_Name;
        out += ' ';
    }
    return out;
}
} // namespace

TEST(XMLSaxParser, SelfClosingTagWithBothQuoteKindsGivesStartAndEnd)
{
    const auto events = Parse("<item a=\"one\" b='say \"hi\"'/>");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_Type, XML_ELEMENT_START);
    EXPECT_EQ(events[0].m_Name, "item");
    EXPECT_EQ(events[0].m_Attributes.at("a"), "one");
    EXPECT_EQ(events[0].m_Attributes.at("b"), "say \"hi\"");
    EXPECT_EQ(events[1].m_Type, XML_ELEMENT_END);
    EXPECT_EQ(events[1].m_Name, "item");
}

TEST(XMLSaxParser, EventSequencesOfTheDialect)
{
    struct
    {
        const char* m_Xml;
        const char* m_Expected;
    } cases[] = {
        // Leading and trailing blanks of a text are kept; a text stands for its element's end.
        {"<a>  word </a><b/>", "S:a T:[  word ] S:b E:b "},
        // The tag after a text is swallowed.
        {"<p>word<c/></p>", "S:p T:[word] E:p "},
        // Text after a child is never delivered.
        {"<p><c/>word</p>", "S:p S:c E:c E:p "},
        {"<?xml version=\"1.0\"?><!-- note --><r/>", "S:r E:r "},
        // Four dashes do not close at their own '>'.
        {"<!----><a/><!-- x --><b/>", "S:b E:b "},
        {"<r><![CDATA[x]]></r>", "S:r E:r "},
        {"<r>&amp;</r>", "S:r T:[&amp;] "},
        {"<r>\n<x>abcd", "S:r S:x T:[abc] "},
        {"</>", "E: "},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Describe(Parse(row.m_Xml)), row.m_Expected) << row.m_Xml;
}

// Element and attribute names end at any blank (every byte up to the space) or at what follows them in
// the dialect; blanks run anywhere between the pieces of a tag.
TEST(XMLSaxParser, NamesEndAtEveryBlankAndAtTheirTagsPunctuation)
{
    struct
    {
        const char* m_Xml;
        const char* m_Name;
        std::map<std::string, std::string> m_Attributes;
    } cases[] = {
        {"<name\t\r\n x \t=\n '1'\t>t</name>", "name", {{"x", "1"}}},
        {"<n/>", "n", {}},
        {"<n x='1'/>", "n", {{"x", "1"}}},
        {"<PROPERTY NAME=\"Game name\">v</PROPERTY>", "PROPERTY", {{"NAME", "Game name"}}},
        {"<a\x01"
         "b='2'\x1f"
         " c=\"3\"/>",
         "a",
         {{"b", "2"}, {"c", "3"}}},
        {"<ABCDEFGHIJ>", "ABCDEFGHIJ", {}},
        {"<a=b c='1'>", "a=b", {{"c", "1"}}},
        {"<a b/c='1'>", "a", {{"b/c", "1"}}},
    };
    for (const auto& row : cases)
    {
        bool failed = false;
        const auto events = Parse(row.m_Xml, &failed);
        EXPECT_FALSE(failed) << row.m_Xml;
        ASSERT_FALSE(events.empty()) << row.m_Xml;
        EXPECT_EQ(events[0].m_Type, XML_ELEMENT_START) << row.m_Xml;
        EXPECT_EQ(events[0].m_Name, row.m_Name) << row.m_Xml;
        EXPECT_EQ(events[0].m_Attributes, row.m_Attributes) << row.m_Xml;
    }
}

TEST(XMLSaxParser, DuplicateAttributeKeepsFirstValue)
{
    const auto events = Parse("<a x='1' x='2'/>");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].m_Attributes.at("x"), "1");
}

TEST(XMLSaxParser, AttributeErrorsAreLoggedAndRepeatedOnEveryCall)
{
    {
        CCapturedLog log;
        bool failed = false;
        Parse("<a first='1' x/>\n<b/>", &failed);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(log.HasLine("Bad XML: parameter 'x/>' doesn't have '=' after it's name"));
    }
    {
        CCapturedLog log;
        CXMLSaxParser parser;
        const std::string xml = "<a\nx=1/>";
        ASSERT_TRUE(parser.OpenBytes(xml.data(), static_cast<uint32_t>(xml.size()), "t.xml"));
        SXMLSaxElement element;
        EXPECT_FALSE(parser.NextElement(element));
        EXPECT_TRUE(log.HasLine("Bad XML: parameter 'x' doesn't have apostrof in value"));
        // The newline that ended the name was overwritten, so it does not count.
        EXPECT_EQ(log.CountLine("Error in 't.xml' XML file around the 'a' element at 1 line"), 1);
        parser.NextElement(element);
        parser.NextElement(element);
        EXPECT_EQ(log.CountLine("Error in 't.xml' XML file around the '' element at 1 line"), 2);
    }
}

TEST(XMLSaxParser, UnclosedCommentAndDataSectionAreErrors)
{
    CCapturedLog log;
    bool failed = false;
    Parse("<r/><!-- open", &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.HasLine("Bad XML: couldn't find end of comment section"));
    failed = false;
    Parse("<![CDATA[x", &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.HasLine("Bad XML: couldn't find end of DATA section"));
}

TEST(XMLSaxParser, LineNumberCountsNewlinesBeforeCursor)
{
    CCapturedLog log;
    Parse("<r>\n<a\n\nb='1' c/>");
    EXPECT_TRUE(log.HasLine("Error in 'test.xml' XML file around the 'a' element at 3 line"))
        << log.Lines().size();
}

TEST(XMLSaxParser, TruncatedTagsFailWithALogLine)
{
    const char* cases[] = {"<", "<abc", "<a b", "<a b=", "<a b='x", "<a b='x' ", "</abc", "<a></a"};
    for (const char* xml : cases)
    {
        CCapturedLog log;
        bool failed = false;
        Parse(xml, &failed);
        EXPECT_TRUE(failed) << xml;
        EXPECT_GT(log.CountLetter('e'), 0) << xml;
    }
}

TEST(XMLSaxParser, NamesTheWriterCannotWriteBackAreRefused)
{
    struct Case
    {
        const char* xml;
        const char* logged;
    };
    const Case cases[] = {{"<a<b>x</a<b>", "Bad XML: 'a<b' is not a valid element name"},
                          {"<>x</>", "Bad XML: '' is not a valid element name"},
                          {"<r/><>", "Bad XML: '' is not a valid element name"},
                          {"<r><a/></a<b></r>", "Bad XML: 'a<b' is not a valid element name"},
                          {"<r>< a/></r>", "Bad XML: '' is not a valid element name"}};
    for (const Case& c : cases)
    {
        CCapturedLog log;
        bool failed = false;
        Parse(c.xml, &failed);
        EXPECT_TRUE(failed) << c.xml;
        EXPECT_TRUE(log.HasLine(c.logged)) << c.xml;
    }
    // The short end tag still closes the element it follows.
    bool failed = false;
    EXPECT_EQ(Describe(Parse("<r><a/></></r>", &failed)), "S:r S:a E:a E:a E:r ");
    EXPECT_FALSE(failed);
}

TEST(XMLSaxParser, AnOpeningBracketAnywhereInANameRefusesItAndAZeroByteEndsTheName)
{
    const std::string longName(20, 'n');
    const struct
    {
        std::string m_Xml;
        // The name refused; none when the document reads without a fault.
        std::string m_Refused;
    } cases[] = {
        {"<<a/>", "<a"},
        {"<" + longName + "<b/>", longName + "<b"},
        {"<r></" + longName + "<b></r>", longName + "<b"},
        {"<r></r" + longName + "<>", "r" + longName + "<"},
        {"<r></" + longName + ">", ""},
        // The end tag's name ends at the zero byte: what follows it is not part of the name.
        {std::string("<r></r\0<>", 9), ""},
        {std::string("<r></r\0", 7) + longName + "<>", ""},
    };
    for (const auto& test : cases)
    {
        CCapturedLog log;
        bool failed = false;
        Parse(test.m_Xml, &failed);
        EXPECT_EQ(failed, !test.m_Refused.empty()) << test.m_Xml;
        if (!test.m_Refused.empty())
        {
            EXPECT_TRUE(log.HasLine("Bad XML: '" + test.m_Refused + "' is not a valid element name")) << test.m_Xml;
        }
    }
}

TEST(XMLSaxParser, UnterminatedDeclarationAndEmptyInputEndQuietly)
{
    CCapturedLog log;
    bool failed = false;
    EXPECT_TRUE(Parse("<?xml ", &failed).empty());
    EXPECT_FALSE(failed);
    failed = false;
    Parse("", &failed);
    EXPECT_TRUE(failed); // nothing to open
    EXPECT_TRUE(log.Lines().empty());
}

TEST(XMLSaxParser, OpensFromStreamReaderAtItsPosition)
{
    const std::string bytes = "junk<r a='1'/>";
    auto stream = MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true,
                                               "memory.xml");
    ASSERT_TRUE(stream);
    stream->Seek(4, 0);
    auto reader = StreamReader::Create(stream, false);
    CXMLSaxParser parser;
    ASSERT_TRUE(parser.Open(reader, 0));
    EXPECT_EQ(parser.Buffer().FileName(), "memory.xml");
    EXPECT_EQ(parser.Buffer().End() - parser.Buffer().Begin(), 10);
    SXMLSaxElement element;
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_STREQ(element.m_Name, "r");

    // Nothing left: false without a message.
    CCapturedLog log;
    EXPECT_FALSE(parser.Open(reader, 0));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(XMLSaxParser, ShortReadIsReported)
{
    const std::string bytes = "<r/>";
    auto stream = MemoryStream::CreateFromData(bytes.data(), 4, false, true, "short");
    auto reader = StreamReader::Create(stream, false);
    CCapturedLog log;
    CXMLSaxParser parser;
    EXPECT_FALSE(parser.Open(reader, 10));
    EXPECT_TRUE(log.HasLine("Size of read buffer not match. Stream read 4 bytes, should be 10"));
    EXPECT_EQ(parser.Buffer().Begin(), nullptr);
}

TEST(XMLSaxParser, DecodesReferencesOnlyWhenAsked)
{
    const std::string xml = "<r v='a&quot;b&#65;&#x42;&bogus;'>x &lt;&amp;lt; &#32;</r>";
    CXMLSaxParser parser;
    parser.SetDecodeEntities(true);
    ASSERT_TRUE(parser.OpenBytes(xml.data(), static_cast<uint32_t>(xml.size()), "d"));
    SXMLSaxElement element;
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_STREQ(element.m_Attributes.begin()->second, "a\"bAB&bogus;");
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_STREQ(element.m_Text, "x <&lt;  ");
}

// ---- CXMLSaxReader

namespace
{
std::shared_ptr<CXMLSaxParser> ParserOver(const std::string& xml)
{
    auto parser = std::make_shared<CXMLSaxParser>();
    parser->OpenBytes(xml.data(), static_cast<uint32_t>(xml.size()), "reader.xml");
    return parser;
}
} // namespace

TEST(XMLSaxReader, FindsElementsSkippingWholeSubtrees)
{
    CXMLSaxReader reader;
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_TRUE(reader.Start(ParserOver("<Workbook><Styles><Style a='1'><Font/></Style></Styles>"
                                        "<Worksheet><Table><Row><Cell><Data>k</Data></Cell></Row></Table>"
                                        "</Worksheet></Workbook>")));
    EXPECT_TRUE(reader.IsElement(XML_ELEMENT_START, "Workbook", true));
    EXPECT_TRUE(reader.FindElement(XML_ELEMENT_START, "Worksheet", true));
    EXPECT_TRUE(reader.IsElement(XML_ELEMENT_START, "Table", true));
    EXPECT_TRUE(reader.FindElement(XML_ELEMENT_START, "Row", true));
    EXPECT_TRUE(reader.IsElement(XML_ELEMENT_START, "Cell", true));
    EXPECT_TRUE(reader.IsElement(XML_ELEMENT_START, "Data", true));
    EXPECT_EQ(reader.Current().m_Type, XML_ELEMENT_TEXT);
    EXPECT_STREQ(reader.Current().m_Text, "k");
    EXPECT_TRUE(reader.Next());
    EXPECT_TRUE(reader.IsElement(XML_ELEMENT_END, "Cell", true));
    EXPECT_TRUE(reader.FindElement(XML_ELEMENT_END, "Table", true));
    EXPECT_TRUE(reader.FindElement(XML_ELEMENT_END, "Worksheet", true));
    EXPECT_TRUE(reader.IsElement(XML_ELEMENT_END, "Workbook", false));
    EXPECT_FALSE(reader.FindElement(XML_ELEMENT_START, "Missing", true));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(XMLSaxReader, EmptyParserDoesNotStart)
{
    CXMLSaxReader reader;
    EXPECT_FALSE(reader.Start(nullptr));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.SkipElement());
}

TEST(XMLSaxReader, SkippingVeryDeepNestingIsRefused)
{
    std::string xml;
    for (int i = 0; i < 2000; ++i)
        xml += "<a>";
    CCapturedLog log;
    CXMLSaxReader reader;
    ASSERT_TRUE(reader.Start(ParserOver(xml)));
    EXPECT_FALSE(reader.SkipElement());
    EXPECT_TRUE(log.HasLine("Bad XML: elements nested deeper than 256 levels"));
}

TEST(XMLSaxParser, ImplausibleStreamSizeIsNotAllocated)
{
    CCapturedLog log;
    HelperFileBuffer buffer;
    EXPECT_FALSE(buffer.OpenBytes("x", 0xFFFFFFFFu, "huge"));
    EXPECT_TRUE(log.HasLine("Can't allocate -1 bytes, fail"));
}

TEST(XMLSaxParser, AFileReadIntoAnEarlierFilesBufferEndsWhereItsOwnBytesEnd)
{
    // A closed buffer is kept for the next file of about its size, so a map loaded again is not paged in
    // afresh; what the earlier file left past the later one's end must never be read as part of it.
    const std::string longer = "<a t='" + std::string(200000, 'x') + "'></a><b/>";
    const std::string shorter = "<a t='" + std::string(150000, 'y');
    const char* first = nullptr;
    {
        HelperFileBuffer buffer;
        ASSERT_TRUE(buffer.OpenBytes(longer.data(), static_cast<uint32_t>(longer.size()), "longer.xml"));
        first = buffer.Begin();
    }
    {
        HelperFileBuffer buffer;
        ASSERT_TRUE(buffer.OpenBytes(shorter.data(), static_cast<uint32_t>(shorter.size()), "shorter.xml"));
        EXPECT_EQ(buffer.Begin(), first);
        EXPECT_EQ(buffer.End() - buffer.Begin(), static_cast<std::ptrdiff_t>(shorter.size()));
        EXPECT_EQ(*buffer.End(), 0);
    }
    {
        // A much smaller file takes a buffer of its own and leaves the kept one for the next large one.
        HelperFileBuffer small;
        ASSERT_TRUE(small.OpenBytes("<c/>", 4, "small.xml"));
        EXPECT_NE(small.Begin(), first);
        HelperFileBuffer again;
        ASSERT_TRUE(again.OpenBytes(longer.data(), static_cast<uint32_t>(longer.size()), "again.xml"));
        EXPECT_EQ(again.Begin(), first);
    }
    bool failed = false;
    EXPECT_EQ(Describe(Parse(longer, &failed)), "S:a E:a S:b E:b ");
    EXPECT_FALSE(failed);
    CCapturedLog log;
    EXPECT_EQ(Describe(Parse(shorter, &failed)), "");
    EXPECT_TRUE(failed) << "the value of the shorter file runs to its end";
}

namespace
{
// What a value or text decodes to: the bytes up to its first zero, references decoded as the node tree's
// writer expects them back.
std::string Decoded(std::string raw)
{
    raw.push_back('\0');
    DecodeXmlEntitiesInPlace(raw.data());
    return raw.c_str();
}

// One document's single attribute value and its element's text, read with references decoded.
struct SValueAndText
{
    bool m_Read = false;
    std::string m_Value;
    std::string m_Text;
};

SValueAndText ReadValueAndText(const std::string& xml)
{
    SValueAndText result;
    CXMLSaxParser parser;
    parser.SetDecodeEntities(true);
    if (!parser.OpenBytes(xml.data(), static_cast<uint32_t>(xml.size()), "values.xml"))
        return result;
    SXMLSaxElement element;
    while (parser.NextElement(element))
    {
        result.m_Read = true;
        if (element.m_Type == XML_ELEMENT_START && !element.m_Attributes.empty())
            result.m_Value = element.m_Attributes.begin()->second;
        if (element.m_Type == XML_ELEMENT_TEXT)
            result.m_Text = element.m_Text;
    }
    return result;
}
} // namespace

TEST(XMLSaxParser, ValuesAndTextsDecodeTheirReferencesWhereverTheyLie)
{
    // References before, across and after sixteen-byte boundaries, at the first and the last byte, several
    // of them, an "&" that is no reference, and a zero byte before a reference (the piece ends there).
    const std::vector<std::string> pieces = {
        "", "&amp;", "a&lt;b", "&#65;&#x42;", "&bogus;", "&", "x&", std::string(15, 'p') + "&amp;",
        std::string(16, 'p') + "&quot;", std::string(17, 'p') + "&gt;" + std::string(30, 'q') + "&apos;",
        std::string(40, 'r'), std::string(31, 's') + "&", std::string("a\0&amp;b", 8), "&amp;&amp;&amp;"};
    for (const std::string& piece : pieces)
    {
        SCOPED_TRACE("piece '" + piece + "'");
        for (size_t lead = 0; lead < 17; ++lead)
        {
            // The lead moves the piece against the blocks; the text's leading "z" keeps it from being blanks.
            const std::string xml = std::string(lead, ' ') + "<e v='" + piece + "'>z" + piece + "</e>";
            const SValueAndText read = ReadValueAndText(xml);
            ASSERT_TRUE(read.m_Read);
            EXPECT_EQ(read.m_Value, Decoded(piece));
            EXPECT_EQ(read.m_Text, Decoded("z" + piece));
        }
        const SValueAndText text = ReadValueAndText("<e>" + piece + "</e>");
        EXPECT_EQ(text.m_Text, piece.empty() ? "" : Decoded(piece)) << "a text that begins with the piece";
    }
}

TEST(XMLSaxParser, AValueOrTextRunningToTheInputsLastByteIsReadWithinTheInput)
{
    // A buffer far larger than these inputs is kept first, so that each of them is read from a buffer of
    // exactly its size: the sanitizer then sees any read past the input's last byte.
    {
        HelperFileBuffer large;
        const std::string big(1u << 20, ' ');
        ASSERT_TRUE(large.OpenBytes(big.data(), static_cast<uint32_t>(big.size()), "large.xml"));
    }
    for (size_t length = 0; length < 40; ++length)
    {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string plain(length, 'v');
        struct SCase
        {
            std::string m_Xml;
            // A value cut at the end leaves its tag unfinished; a text is handed out without its last byte,
            // which became its terminator.
            bool m_Fails;
            std::string m_Text;
        };
        const SCase cases[] = {
            {"<e v='" + plain, true, ""},
            {"<e v='" + plain + "&amp", true, ""},
            {"<e v='" + plain + "'", true, ""},
            {"<e>z" + plain, false, ("z" + plain).substr(0, length)},
            {"<e>z" + plain + "&amp", false, "z" + plain + "&am"},
            {"<e>z" + plain + "&amp;", false, "z" + plain + "&amp"},
        };
        for (const SCase& test : cases)
        {
            CXMLSaxParser parser;
            parser.SetDecodeEntities(true);
            ASSERT_TRUE(parser.OpenBytes(test.m_Xml.data(), static_cast<uint32_t>(test.m_Xml.size()), "cut.xml"));
            CCapturedLog log;
            SXMLSaxElement element;
            std::string text;
            while (parser.NextElement(element))
            {
                if (element.m_Type == XML_ELEMENT_TEXT)
                    text = element.m_Text;
            }
            EXPECT_EQ(parser.HasError(), test.m_Fails) << test.m_Xml;
            EXPECT_EQ(text, test.m_Text) << test.m_Xml;
        }
    }
}
