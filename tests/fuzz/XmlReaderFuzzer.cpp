// The XML reader: the pull parser (with and without reference decoding), the forward-only reader and the
// node tree take any bytes; a tree of ordinary names written out reads back as the same tree.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "core/Source/XMLParser/CXMLSaxReader.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// The reader refuses empty names and names holding "<"; the writer writes names as they are, so trees of
// ordinary names must read back unchanged.
bool IsPlainName(const char* name)
{
    // The empty name is refused here because the loop below would run zero times and let it
    // through as plain.
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
    {
        // The cast matters twice: isalnum is undefined for negative values, and a plain signed
        // char could never reach the 0x80 test below. Bytes from 0x80 up count as ordinary, so
        // multi-byte UTF-8 names pass without being decoded.
        const unsigned char c = static_cast<unsigned char>(*name);
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':' || c >= 0x80))
            return false;
    }
    return true;
}

// Visits the whole tree; false when any element name is not an ordinary one.
bool Walk(IXMLNode& node, int32_t depth)
{
    bool plain = IsPlainName(node.GetName());
    // The root at depth 0 is exempt, since a load that yields no element can leave it unnamed; the
    // nodes below it must carry a name the reader accepts.
    TV_FUZZ_CHECK(depth == 0 || (*node.GetName() != '\0' && std::strchr(node.GetName(), '<') == nullptr),
                  "an element name the writer cannot write back was accepted");
    // The results are dropped on purpose: the calls make the getters run on whatever the bytes
    // produced.
    node.GetText();
    node.IsTextEmpty();
    node.GetAttribute("Name");
    node.HasAttribute("Visible");
    node.IsName("Object");
    TV_FUZZ_CHECK(depth <= CXMLNodeEx::kMaxDepth + 1, "the tree is deeper than loading allows");
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        // The recursive call stands left of the "&&", so a child is still visited after an odd
        // name has already made plain false.
        if (auto child = node.GetChild(i))
            plain = Walk(*child, depth + 1) && plain;
    }
    node.GetChild("Object", 1);
    return plain;
}

// Same names, texts and children in order.
bool SameTree(IXMLNode& a, IXMLNode& b)
{
    // Equal child counts are settled first, which keeps index i valid in both trees in the loop
    // below.
    if (std::strcmp(a.GetName(), b.GetName()) != 0 || std::strcmp(a.GetText(), b.GetText()) != 0 ||
        a.GetChildCount() != b.GetChildCount())
        return false;
    for (uint32_t i = 0; i < a.GetChildCount(); ++i)
    {
        if (!SameTree(*a.GetChild(i), *b.GetChild(i)))
            return false;
    }
    return true;
}

// The result of the load is not looked at: callers get the node even for refused bytes, and walk
// and write whatever it holds.
std::shared_ptr<CXMLNodeEx> Load(const void* bytes, size_t size)
{
    auto node = CXMLNodeEx::Create();
    node->LoadFromBytes(bytes, static_cast<uint32_t>(size), "fuzz.xml");
    return node;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    auto root = CXMLNodeEx::Create();
    root->SetName("Hierarchy");
    root->SetAttribute("Version", "3");
    for (int i = 0; i < 4; ++i)
    {
        auto child = root->AddChild();
        child->SetName("Object");
        child->SetAttribute("Name", "Item" + std::to_string(i));
        // Holds the five characters XML reserves, so the writer has to escape them for the seed to
        // be well formed.
        child->SetAttribute("Text", "a < b & \"c\" 'd' > e");
        auto field = child->AddChild();
        field->SetName("Field");
        // Items 1 and 3 get a text that already looks like an escaped ampersand and must survive
        // literally; items 0 and 2 get an empty text.
        field->SetText(i % 2 ? "text with &amp; and <tags>" : "");
    }
    // After the written tree come hand-made texts: references in hex and decimal (the attribute c
    // decodes to AB and a less-than sign) with CDATA, a second root after a nested one, and a byte
    // order mark with an unquoted value and a wrong end tag.
    return {
        root->SaveToString(),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- note -->\n<a b='2' "
        "c=\"&#x41;&#66;&lt;\">text<d/><e>"
        "<![CDATA[raw <data>]]></e></a>",
        "<a><b><c><d>deep</d></c></b></a><second/>",
        "\xEF\xBB\xBF<root attr=unquoted>x</wrong>",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    // A new parser for each mode, so no state carries over; a refused open skips to the next mode
    // instead of ending the run.
    for (const bool decode : {false, true})
    {
        CXMLSaxParser parser;
        parser.SetDecodeEntities(decode);
        if (!parser.OpenBytes(data, static_cast<uint32_t>(size), "fuzz.xml"))
            continue;
        SXMLSaxElement element;
        for (size_t events = 0; parser.NextElement(element); ++events)
        {
            // The count starts at 0, so 10 bytes may give 13 events (0 to 12) and the fourteenth
            // trips the check, turning an endless loop into a report.
            TV_FUZZ_CHECK(events <= size + 2, "more events than bytes: the parser is not advancing");
        }
    }

    auto parser = std::make_shared<CXMLSaxParser>();
    if (parser->OpenBytes(data, static_cast<uint32_t>(size), "fuzz.xml"))
    {
        CXMLSaxReader reader;
        if (reader.Start(parser))
        {
            // Find and skip move the reader first, so the loop below drains from wherever they
            // stopped, even from the end.
            reader.FindElement(XML_ELEMENT_START, "Object", false);
            reader.SkipElement();
            for (size_t steps = 0; !reader.AtEnd() && reader.Next(); ++steps)
            {
                TV_FUZZ_CHECK(steps <= size + 2, "more steps than bytes: the reader is not advancing");
            }
        }
    }

    auto tree = Load(data, size);
    const bool plainNames = Walk(*tree, 0);
    // Written before the name test, so the writer also runs on trees with odd names; those merely
    // skip the comparison.
    const std::string written = tree->SaveToString();
    if (!plainNames)
        return 0;
    auto again = Load(written.data(), written.size());
    TV_FUZZ_CHECK(SameTree(*tree, *again), "what the writer wrote does not read back as the same tree");
    return 0;
}
