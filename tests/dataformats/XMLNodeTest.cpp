#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Tovra;
using Tovra::Test::CAllocationCount;
using Tovra::Test::CCapturedLog;

namespace
{
std::shared_ptr<CXMLNodeEx> LoadText(const std::string& xml)
{
    auto node = CXMLNodeEx::Create();
    node->LoadFromBytes(xml.data(), static_cast<uint32_t>(xml.size()), "node.xml");
    return node;
}

// Structural equality of two trees: names, texts, attributes and children in order.
::testing::AssertionResult SameTree(IXMLNode& a, IXMLNode& b, const std::string& path = "")
{
    const std::string here = path + "/" + a.GetName();
    if (std::string(a.GetName()) != b.GetName())
        return ::testing::AssertionFailure() << here << ": name " << b.GetName();
    if (std::string(a.GetText()) != b.GetText())
        return ::testing::AssertionFailure()
               << here << ": text [" << a.GetText() << "] vs [" << b.GetText() << "]";
    if (a.GetChildCount() != b.GetChildCount())
        return ::testing::AssertionFailure() << here << ": child count";
    for (uint32_t i = 0; i < a.GetChildCount(); ++i)
    {
        auto result = SameTree(*a.GetChild(i), *b.GetChild(i), here);
        if (!result)
            return result;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(XMLNode, SingleElementWithAttributesAndText)
{
    auto node = LoadText("<root b='2' a=\"1\">  some text </root>");
    EXPECT_STREQ(node->GetName(), "root");
    EXPECT_STREQ(node->GetText(), "  some text ");
    EXPECT_FALSE(node->IsTextEmpty());
    EXPECT_EQ(node->GetChildCount(), 0u);
    EXPECT_STREQ(node->GetAttribute("a"), "1");
    EXPECT_STREQ(node->GetAttribute(std::string("b")), "2");
    EXPECT_STREQ(node->GetAttribute("missing"), "");
    EXPECT_FALSE(node->HasAttribute("missing"));
}

TEST(XMLNode, SecondTopLevelElementBecomesChildOfFirst)
{
    auto node = LoadText("<a/><b/>");
    EXPECT_STREQ(node->GetName(), "a");
    ASSERT_EQ(node->GetChildCount(), 1u);
    EXPECT_STREQ(node->GetChild(0u)->GetName(), "b");
}

TEST(XMLNode, SavesAttributesInNameOrderAndEmptyElementsSelfClosing)
{
    auto node = LoadText("<r z='1' a='2'><c/><d>t</d></r>");
    EXPECT_EQ(node->SaveToString(), "<r a=\"2\" z=\"1\">\n\t<c/>\n\t<d>t</d>\n</r>\n");
}

TEST(XMLNode, WriterLayoutRules)
{
    auto root = CXMLNodeEx::Create();
    root->SetName("root");
    std::shared_ptr<IXMLNode> node = root;
    for (int depth = 1; depth <= 11; ++depth)
    {
        node = node->AddChild();
        node->SetName("n");
    }
    node->SetAttribute("k", "");
    std::string out = root->SaveToString();
    // Depth 11 has no indentation; its empty attribute is still written.
    EXPECT_NE(out.find("\n<n k=\"\"/>\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n\t\t\t\t\t\t\t\t\t\t<n>\n"), std::string::npos);

    auto spaced = CXMLNodeEx::Create();
    spaced->SetName("a b");
    spaced->SetText("x");
    EXPECT_EQ(spaced->SaveToString(), "<a b>x</a>\n");

    auto unnamed = CXMLNodeEx::Create();
    unnamed->AddChild()->SetName("child");
    EXPECT_EQ(unnamed->SaveToString(), "");

    CCapturedLog log;
    spaced->SaveToStream(nullptr);
    EXPECT_TRUE(log.HasLine("Empty write stream pointer!"));
}

TEST(XMLNode, SettersFollowTheOwnershipRules)
{
    auto node = LoadText("<r a='1'>text</r>");
    node->SetText("");
    EXPECT_TRUE(node->IsTextEmpty());
    EXPECT_STREQ(node->GetText(), "");
    node->SetAttribute("a", "changed");
    node->SetAttribute("b", "");
    EXPECT_STREQ(node->GetAttribute("a"), "changed");
    EXPECT_TRUE(node->HasAttribute("b"));
    EXPECT_STREQ(node->GetAttribute("b"), "");
    node->RemoveAttribute("a");
    EXPECT_FALSE(node->HasAttribute("a"));
    node->SetName("renamed");
    EXPECT_TRUE(node->IsName("renamed"));
    EXPECT_TRUE(node->IsName(std::string("renamed")));
}

TEST(XMLNode, ChildLookupByNameAndRemoval)
{
    auto node = LoadText("<r><x i='0'/><y/><x i='1'/></r>");
    ASSERT_EQ(node->GetChildCount(), 3u);
    EXPECT_STREQ(node->GetChild("x", 1)->GetAttribute("i"), "1");
    EXPECT_EQ(node->GetChild("x", 2), nullptr);
    EXPECT_EQ(node->GetChild(3u), nullptr);

    node->RemoveChild(3u);
    EXPECT_EQ(node->GetChildCount(), 3u);

    IXMLNode* removed = node->GetChild(0u).get();
    const size_t keptBefore = CXMLNodeEx::KeptNodeCount();
    node->RemoveChild(0u);
    EXPECT_EQ(node->GetChildCount(), 2u);
    EXPECT_EQ(CXMLNodeEx::KeptNodeCount(), keptBefore + 1);
    // Still a valid, empty node.
    EXPECT_STREQ(removed->GetName(), "");
    EXPECT_EQ(removed->GetChildCount(), 0u);

    // A child just added and left empty is discarded without being kept; one with children of its own is
    // removed the careful way.
    node->AddChild()->SetName("empty");
    node->DiscardChild(2u);
    EXPECT_EQ(node->GetChildCount(), 2u);
    EXPECT_EQ(CXMLNodeEx::KeptNodeCount(), keptBefore + 1);
    std::shared_ptr<IXMLNode> parent = node->AddChild();
    parent->AddChild()->SetName("inner");
    node->DiscardChild(2u);
    EXPECT_EQ(node->GetChildCount(), 2u);
    EXPECT_EQ(CXMLNodeEx::KeptNodeCount(), keptBefore + 3) << "the child and its own child are kept";
}

TEST(XMLNode, EditsOfLoadedAndBuiltNodesKeepOrderAndIndexes)
{
    // Attributes added to a loaded element (its array grows out of the parsed one) and to a built one stay
    // in name order, repeated names keep their first value, and removal keeps the rest.
    auto node = LoadText("<r m='1' c='2' m='repeated' x='3'><a/><b/><c/><d/><e/></r>");
    EXPECT_STREQ(node->GetAttribute("m"), "1");
    for (const char* name : {"k", "a", "zz", "d", "e", "b"})
        node->SetAttribute(name, std::string("v") + name);
    node->RemoveAttribute("c");
    node->SetAttribute("x", "changed");
    // Children by index from any position, then after removals at the front, middle and end.
    EXPECT_STREQ(node->GetChild(3u)->GetName(), "d");
    EXPECT_STREQ(node->GetChild(1u)->GetName(), "b");
    node->RemoveChild(4u);
    node->RemoveChild(2u);
    node->RemoveChild(0u);
    ASSERT_EQ(node->GetChildCount(), 2u);
    EXPECT_STREQ(node->GetChild(1u)->GetName(), "d");
    EXPECT_STREQ(node->GetChild(0u)->GetName(), "b");
    node->AddChild()->SetName("f");
    EXPECT_EQ(node->SaveToString(),
              "<r a=\"va\" b=\"vb\" d=\"vd\" e=\"ve\" k=\"vk\" m=\"1\" x=\"changed\" zz=\"vzz\">\n"
              "\t<b/>\n\t<d/>\n\t<f/>\n</r>\n");

    // A built tree of many elements writes what a reload reads back.
    auto built = CXMLNodeEx::Create();
    built->SetName("HIERARCHY");
    for (int i = 0; i < 3000; ++i)
    {
        auto child = built->AddChild();
        child->SetName("OBJECT");
        child->SetAttribute("NAME", "object" + std::to_string(i));
        child->SetAttribute("GUID", std::to_string(i));
        auto text = child->AddChild();
        text->SetName("VALUE");
        text->SetText("text " + std::to_string(i));
    }
    auto reloaded = LoadText(built->SaveToString());
    EXPECT_TRUE(SameTree(*built, *reloaded));
    ASSERT_EQ(reloaded->GetChildCount(), 3000u);
    EXPECT_STREQ(reloaded->GetChild(2999u)->GetAttribute("NAME"), "object2999");
    EXPECT_STREQ(reloaded->GetChild(1234u)->GetChild(0u)->GetText(), "text 1234");
}

TEST(XMLNode, AttributesAreFoundByExactNameAmongFewAndMany)
{
    // Names that are prefixes of one another, differ only in their last byte or above 127, in an element of
    // a few attributes and in one of more than a short walk covers; every name between them is missing.
    // Names about eight bytes long (a look-up tells most apart by their first eight) share or differ in those.
    const std::vector<std::string> names = {"A",         "AB",        "ABC",       "ABD",
                                            "B",         "\xc5\xbc",  "GUID",      "G",
                                            "_",         "a",         "ab",        "NAME",
                                            "NAMEX",     "HIDDEN",    "CLASSNAME", "CLASSNAM",
                                            "CLASSNAMF", "CLASSNAMEX", "\xff\xff\xff\xff\xff\xff\xff\xff\xff"};
    const std::vector<std::string> missing = {"",          "AA",        "ABCD",      "AC",    "C",
                                              "GUI",       "GUIDE",     "\xc5",      "\xc5\xbd", "NAM",
                                              "b",         "HIDDEN ",   "CLASSNA",   "CLASSNAMD", "CLASSNAMEY",
                                              "CLASSNAMEXX", "\xff\xff\xff\xff\xff\xff\xff\xff"};
    for (const size_t count : {size_t{3}, size_t{8}, size_t{9}, names.size()})
    {
        SCOPED_TRACE(count);
        std::string xml = "<r";
        // Written in reverse, so that the parser has to sort them.
        for (size_t i = count; i-- > 0;)
            xml += " " + names[i] + "='v" + std::to_string(i) + "'";
        xml += "/>";
        auto node = LoadText(xml);
        for (size_t i = 0; i < count; ++i)
        {
            EXPECT_TRUE(node->HasAttribute(names[i].c_str())) << names[i];
            EXPECT_EQ(std::string(node->GetAttribute(names[i].c_str())), "v" + std::to_string(i)) << names[i];
        }
        for (size_t i = count; i < names.size(); ++i)
            EXPECT_FALSE(node->HasAttribute(names[i].c_str())) << names[i];
        for (const std::string& name : missing)
            EXPECT_FALSE(node->HasAttribute(name.c_str())) << name;
        // Asked all in one walk, the present, the absent and the missing names in strcmp order, and every
        // other one of them: each gives what it gives alone.
        std::vector<std::string> asked = names;
        asked.insert(asked.end(), missing.begin(), missing.end());
        std::sort(asked.begin(), asked.end(),
                  [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
        for (const size_t step : {size_t{1}, size_t{2}})
        {
            std::vector<const char*> keys;
            for (size_t i = 0; i < asked.size(); i += step)
                keys.push_back(asked[i].c_str());
            std::vector<const char*> values(keys.size(), "unset");
            node->GetAttributes(keys.data(), values.data(), static_cast<uint32_t>(keys.size()));
            for (size_t i = 0; i < keys.size(); ++i)
            {
                if (node->HasAttribute(keys[i]))
                {
                    ASSERT_NE(values[i], nullptr) << keys[i];
                    EXPECT_STREQ(values[i], node->GetAttribute(keys[i])) << keys[i];
                }
                else
                {
                    EXPECT_EQ(values[i], nullptr) << keys[i];
                }
            }
        }
        // Saved in strcmp order of the names, unsigned bytes last.
        std::vector<std::string> sorted(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b)
                  { return std::strcmp(a.c_str(), b.c_str()) < 0; });
        const std::string saved = node->SaveToString();
        size_t from = 0;
        for (const std::string& name : sorted)
        {
            const size_t at = saved.find(" " + name + "=", from);
            ASSERT_NE(at, std::string::npos) << name << " in " << saved;
            from = at + 1;
        }
        EXPECT_TRUE(node->IsName("r"));
        EXPECT_FALSE(node->IsName("ro"));
        EXPECT_FALSE(node->IsName(""));
        // Set and removed among the loaded ones: each lands at its place in the order and is found there (a
        // name with a blank would not read back, so it is left out).
        auto settable = [](const std::string& name)
        { return !name.empty() && name.find(' ') == std::string::npos; };
        for (const std::string& name : missing)
        {
            if (settable(name))
                node->SetAttribute(name, "set " + name);
        }
        for (const std::string& name : missing)
        {
            if (settable(name))
            {
                EXPECT_EQ(std::string(node->GetAttribute(name.c_str())), "set " + name) << name;
            }
        }
        for (size_t i = 0; i < count; i += 2)
            node->RemoveAttribute(names[i]);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(node->HasAttribute(names[i].c_str()), i % 2 == 1) << names[i];
        const std::string edited = node->SaveToString();
        auto reloaded = LoadText(edited);
        EXPECT_EQ(reloaded->SaveToString(), edited);
    }
}

TEST(XMLNode, ElementNamesMatchExactlyAroundTheirFirstEightBytes)
{
    // Lengths about the eight bytes a node keeps of its name, prefixes of one another, names differing in
    // their last byte, in the ninth or past it, above 127, and the empty name.
    const std::vector<std::string> names = {
        "O",        "OBJECT",    "OBJECTS",  "PROPERTY", "PROPERTZ", "PROPERTY1", "PROPERTY2",
        "SCHEMA",   "SCHEMB",    "ABCDEFGHIJKLMNOPQ",    "ABCDEFGHIJKLMNOPR",     "ABCDEFGH",
        "\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\xc5", "\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\xc6"};
    std::string xml = "<root>";
    for (const std::string& name : names)
        xml += "<" + name + "/>";
    xml += "</root>";
    auto root = LoadText(xml);
    ASSERT_EQ(root->GetChildCount(), names.size());
    // Loaded names, a name set afterwards, a node never named and a removed (emptied) one.
    auto renamed = root->GetChild(0u);
    renamed->SetName("PROPERTY2");
    auto unnamed = root->AddChild();
    auto removed = root->GetChild(1u);
    root->RemoveChild(1u);
    std::vector<std::shared_ptr<IXMLNode>> nodes{renamed, unnamed, removed};
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
        nodes.push_back(root->GetChild(i));
    std::vector<std::string> asked = names;
    asked.insert(asked.end(), {"", "PROPERT", "PROPERTY ", "OBJEC", "ABCDEFGHIJKLMNOP", "root"});
    for (const auto& node : nodes)
    {
        const std::string own = node->GetName();
        for (const std::string& name : asked)
            EXPECT_EQ(node->IsName(name.c_str()), own == name) << "'" << own << "' asked '" << name << "'";
        EXPECT_EQ(node->IsName(nullptr), own.empty()) << own;
    }
    EXPECT_TRUE(root->IsName("root"));
}

TEST(XMLNode, ElementNamesMatchExactlyWhateverFollowsThemInTheInput)
{
    // A parsed name's key may be read together with the bytes after it (attributes, the tag's end, the next
    // tag), or byte by byte when the input ends within eight bytes: either way only the name counts.
    for (const std::string name : {"a", "ab", "OBJECT", "SCHEMA1", "PROPERTY", "PROPERTY1"})
    {
        const std::vector<std::string> tails = {"/>", " NAME='x'/>", ">text</" + name + ">",
                                                "><b/><c/></" + name + ">"};
        for (const std::string& tail : tails)
        {
            const std::string xml = "<" + name + tail;
            SCOPED_TRACE(xml);
            auto node = LoadText(xml);
            EXPECT_FALSE(node->HasLoadError());
            EXPECT_TRUE(node->IsName(name.c_str()));
            EXPECT_FALSE(node->IsName((name + "x").c_str()));
            EXPECT_FALSE(node->IsName(name.substr(0, name.size() - 1).c_str()));
            EXPECT_FALSE(node->IsName((name + " ").c_str()));
        }
    }
}

// Nodes of a loaded document hold nothing of their own until edited; an edited one, and one that loaded a
// document of its own, must still give everything back with the document (the leak checker of the test run
// reports what is lost).
TEST(XMLNode, EditedNodesOfALoadedDocumentGiveBackWhatTheyTook)
{
    using Edit = void (*)(IXMLNode&);
    const Edit edits[] = {
        [](IXMLNode& node)
        { node.SetName("a renamed element with a long name past any short-string buffer"); },
        [](IXMLNode& node) { node.SetText("a replaced text long enough to need a heap block of its own"); },
        [](IXMLNode& node) { node.SetAttribute("k", "a replaced value long enough for a heap block"); },
        [](IXMLNode& node) { node.SetAttribute("a new attribute name", "and its value"); },
        [](IXMLNode& node) { node.AddChild()->SetName("an added child with a name of its own"); },
        [](IXMLNode& node)
        {
            const std::string other = "<other x='1'><inner>text</inner></other>";
            node.Load(StreamReader::Create(MemoryStream::CreateFromData(other.data(),
                                                                        static_cast<uint32_t>(other.size()),
                                                                        false, true, "other"),
                                           false),
                      0);
        },
    };
    const char* const document = "<r><a><b k='v'>t</b></a><c/></r>";
    const std::string unedited = LoadText(document)->SaveToString();
    for (size_t i = 0; i < std::size(edits); ++i)
    {
        SCOPED_TRACE(i);
        std::string edited;
        {
            auto root = LoadText(document);
            IXMLNode* child = root->GetChildPointer(0u)->GetChildPointer(0u);
            ASSERT_NE(child, nullptr);
            edits[i](*child);
            edited = root->SaveToString();
        }
        EXPECT_NE(edited, unedited);
    }
}

// The nodes of a loaded document lie in blocks of the document's own, each node at the start of a cache
// line: across several blocks (and edits that destroy what they replace), every node is where a walk finds
// it, aligned, and holds its own element.
TEST(XMLNode, NodesOfALargeDocumentEachBeginACacheLineAndHoldTheirElements)
{
    constexpr int kElements = 700;
    std::string xml = "<r>";
    for (int i = 0; i < kElements; ++i)
        xml += "<e" + std::to_string(i) + " i='" + std::to_string(i) + "'/>";
    xml += "</r>";
    auto root = LoadText(xml);
    ASSERT_EQ(root->GetChildCount(), uint32_t{kElements});
    for (int i = 0; i < kElements; ++i)
    {
        IXMLNode* child = root->GetChildPointer(static_cast<uint32_t>(i));
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(child) % 64, 0u) << i;
        EXPECT_EQ(std::string(child->GetName()), "e" + std::to_string(i));
        EXPECT_EQ(std::string(child->GetAttribute("i")), std::to_string(i));
    }
    // Destroying the document runs each edited node's destructor where it lies, in every block whatever its
    // size: a node passed over leaks its text, one past a block's end is not a node at all.
    for (int i = 0; i < kElements; i += 3)
        root->GetChildPointer(static_cast<uint32_t>(i))->SetText("a text long enough for a heap block");
    root->GetChildPointer(kElements - 1)->SetName("a renamed last element with a long heap-held name");
    EXPECT_NE(root->SaveToString().find("a renamed last element"), std::string::npos);
}

// A document's first element may have more attributes than a small document's shared array holds, up to
// the count that takes an array of its own and past it: each element keeps its own, the ones after it too.
TEST(XMLNode, FirstElementsOfAnyAttributeCountKeepTheirAttributes)
{
    for (const int count : {1, 127, 128, 129, 255, 256, 300, 511, 512, 513, 1000})
    {
        SCOPED_TRACE(count);
        std::string xml = "<r><first";
        for (int i = 0; i < count; ++i)
            xml += " n" + std::to_string(i) + "='" + std::to_string(i * 7) + "'";
        xml += "/>";
        for (int i = 0; i < 40; ++i)
            xml += "<e a='" + std::to_string(i) + "' b='x'/>";
        xml += "</r>";
        auto root = LoadText(xml);
        ASSERT_EQ(root->GetChildCount(), 41u);
        IXMLNode* first = root->GetChildPointer(0u);
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "n" + std::to_string(i);
            ASSERT_EQ(std::string(first->GetAttribute(name.c_str())), std::to_string(i * 7)) << i;
        }
        for (int i = 0; i < 40; ++i)
        {
            IXMLNode* child = root->GetChildPointer(static_cast<uint32_t>(i + 1));
            EXPECT_EQ(std::string(child->GetAttribute("a")), std::to_string(i)) << i;
            EXPECT_EQ(std::string(child->GetAttribute("b")), "x") << i;
        }
        const std::string saved = root->SaveToString();
        EXPECT_EQ(LoadText(saved)->SaveToString(), saved);
    }
}

// The attributes of a document lie in shared arrays: many elements' fill more than one, an element of very
// many has one of its own, and an edited loaded node moves its attributes to a larger one. Each is kept
// whole and apart from its neighbours'.
TEST(XMLNode, AttributesOfManyElementsAndOfALargeOneAreEachKept)
{
    constexpr int kElements = 1500;
    constexpr int kLargeCount = 700;
    std::string xml = "<r>";
    for (int i = 0; i < kElements; ++i)
        xml += "<e a='" + std::to_string(i) + "' b='" + std::to_string(-i) + "'/>";
    xml += "<large";
    for (int i = 0; i < kLargeCount; ++i)
        xml += " n" + std::to_string(i) + "='" + std::to_string(i * 3) + "'";
    xml += "/><e a='last'/></r>";
    auto root = LoadText(xml);
    ASSERT_EQ(root->GetChildCount(), uint32_t{kElements + 2});
    // Edits of loaded nodes on both sides of the large one.
    root->GetChildPointer(0u)->SetAttribute("c", "added");
    root->GetChildPointer(kElements + 1)->SetAttribute("z", "added too");
    for (int i = 0; i < kElements; ++i)
    {
        IXMLNode* child = root->GetChildPointer(static_cast<uint32_t>(i));
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(std::string(child->GetAttribute("a")), std::to_string(i)) << i;
        EXPECT_EQ(std::string(child->GetAttribute("b")), std::to_string(-i)) << i;
        EXPECT_EQ(child->HasAttribute("c"), i == 0) << i;
    }
    IXMLNode* large = root->GetChildPointer(kElements);
    for (int i = 0; i < kLargeCount; ++i)
        EXPECT_EQ(std::string(large->GetAttribute(("n" + std::to_string(i)).c_str())), std::to_string(i * 3))
            << i;
    EXPECT_FALSE(large->HasAttribute("a"));
    IXMLNode* last = root->GetChildPointer(kElements + 1);
    EXPECT_EQ(std::string(last->GetAttribute("a")), "last");
    EXPECT_EQ(std::string(last->GetAttribute("z")), "added too");
    EXPECT_EQ(std::string(root->GetChildPointer(0u)->GetAttribute("c")), "added");
    // What is saved reads back the same.
    const std::string saved = root->SaveToString();
    EXPECT_EQ(LoadText(saved)->SaveToString(), saved);
}

// A saved object is an element for each of its fields, each given a name, an attribute and a text: the
// document keeps them in a room of its own, a few blocks for the whole document where each string was a
// block of its own to take and to give back.
TEST(XMLNode, StringsSetOnBuiltElementsTakeBlocksPerDocumentNotPerElement)
{
    constexpr int kElements = 400;
    const std::string name = "PROPERTY";
    const std::string attribute = "NAME";
    const std::string value = "Group.a field name past the short-string buffer";
    const std::string text = "a value of some length, 0.25;0.5";
    auto root = CXMLNodeEx::Create();
    root->SetName("root");
    root->AddChild();
    long blocks = 0;
    {
        const CAllocationCount count;
        for (int i = 0; i < kElements; ++i)
        {
            std::shared_ptr<IXMLNode> child = root->AddChild();
            child->SetName(name);
            child->SetAttribute(attribute, value);
            child->SetText(text);
        }
        blocks = count.Made();
    }
    EXPECT_LT(blocks, kElements / 8) << "a block per string is " << 3 * kElements;
    ASSERT_EQ(root->GetChildCount(), uint32_t{kElements + 1});
    IXMLNode* last = root->GetChildPointer(kElements);
    EXPECT_TRUE(last->IsName("PROPERTY"));
    EXPECT_STREQ(last->GetAttribute("NAME"), value.c_str());
    EXPECT_STREQ(last->GetText(), text.c_str());
    const std::string saved = root->SaveToString();
    EXPECT_EQ(LoadText(saved)->SaveToString(), saved);
}

// Strings replaced over and over, long ones and empty attribute names among them, move from the document's
// room to the heap once the room holds mostly given-up strings: each one read back is the last one set, and
// each is given back once whichever place holds it (the test run's leak checker reports what is lost, its
// address checker a string freed that the heap never gave).
TEST(XMLNode, StringsReplacedManyTimesReadBackAndAreGivenBackWhereverTheyLie)
{
    for (const char* document : {"", "<r k='loaded'><c>t</c></r>"})
    {
        SCOPED_TRACE(document);
        auto root = *document ? LoadText(document) : CXMLNodeEx::Create();
        root->SetName("r");
        std::shared_ptr<IXMLNode> child = root->AddChild();
        const std::string longText(5000, 'x');
        for (int i = 0; i < 3000; ++i)
        {
            const std::string number = std::to_string(i);
            const std::string text = i % 500 == 7 ? longText + number : "text of round " + number;
            child->SetName("element" + number);
            child->SetText(text);
            child->SetAttribute("k", "value " + number);
            child->SetAttribute("", number);
            child->SetAttribute("gone", number);
            child->RemoveAttribute("gone");
            root->SetAttribute("k", number);
            ASSERT_STREQ(child->GetName(), ("element" + number).c_str());
            ASSERT_STREQ(child->GetText(), text.c_str());
            ASSERT_STREQ(child->GetAttribute("k"), ("value " + number).c_str());
            ASSERT_STREQ(child->GetAttribute(""), number.c_str());
            ASSERT_FALSE(child->HasAttribute("gone"));
        }
        EXPECT_STREQ(root->GetAttribute("k"), "2999");
        const std::string saved = root->SaveToString();
        EXPECT_NE(saved.find("<element2999 =\"2999\" k=\"value 2999\">text of round 2999</element2999>"),
                  std::string::npos)
            << saved;
        root->RemoveChild(root->GetChildCount() - 1);
    }
}

// A loader that keeps a document for later needs to know whether it parsed whole.
TEST(XMLNode, ALoadSaysWhetherItReadItsWholeInput)
{
    std::string deep;
    for (int i = 0; i <= CXMLNodeEx::kMaxDepth; ++i)
        deep += "<e>";
    struct
    {
        std::string m_Xml;
        bool m_Error;
    } cases[] = {
        {"<a b='1'>t</a>", false},
        {"<a><b/></a>\n", false},
        {"<a", true},
        {"<a b=1/>", true},
        {"<a/><!-- open", true},
        {"", true},
        {deep, true},
    };
    for (const auto& row : cases)
    {
        CCapturedLog log;
        auto node = CXMLNodeEx::Create();
        node->LoadFromBytes(row.m_Xml.data(), static_cast<uint32_t>(row.m_Xml.size()), "test.xml");
        EXPECT_EQ(node->HasLoadError(), row.m_Error) << row.m_Xml.substr(0, 40);
        // A fresh load of good bytes clears it.
        node->LoadFromBytes("<r/>", 4, "test.xml");
        EXPECT_FALSE(node->HasLoadError());
    }
    EXPECT_FALSE(CXMLNodeEx::Create()->HasLoadError()) << "a node never loaded";
}

TEST(XMLNode, ChildKeepsFileBufferAliveAfterRootIsGone)
{
    std::shared_ptr<IXMLNode> child;
    {
        auto root = LoadText("<r><child a='value'>text</child></r>");
        child = root->GetChild(0u);
    }
    EXPECT_STREQ(child->GetAttribute("a"), "value");
    EXPECT_STREQ(child->GetText(), "text");
}

TEST(XMLNode, LoadsFromStreamAndSavesToStream)
{
    const std::string xml = "<r><a k=\"v\">t</a></r>";
    auto input =
        MemoryStream::CreateFromData(xml.data(), static_cast<uint32_t>(xml.size()), false, true, "in");
    auto node = CXMLNodeEx::Create();
    node->Load(StreamReader::Create(input, false), 0);
    ASSERT_EQ(node->GetChildCount(), 1u);

    auto output = MemoryStream::Create("out");
    node->SaveToStream(StreamWriter::Create(output, false));
    const std::string written(reinterpret_cast<const char*>(output->GetData()), output->GetSize());
    EXPECT_EQ(written, "<r>\n\t<a k=\"v\">t</a>\n</r>\n");
}

TEST(XMLNode, SavedTreeReadsBackTheSame)
{
    auto root = CXMLNodeEx::Create();
    root->SetName("Root");
    root->SetAttribute("quote", "say \"hi\" & <bye> 'now'");
    const char* texts[] = {"plain", "a < b && c > d",  "\"quoted\"",  "  leading and trailing  ",         " ",
                           "\t\n",  "&amp; literally", "&#65; stays", "unicode \xc5\xbc\xc3\xb3\xc5\x82w"};
    for (const char* text : texts)
    {
        auto child = root->AddChild();
        child->SetName("Item");
        child->SetText(text);
        child->SetAttribute("value", text);
    }
    auto group = root->AddChild();
    group->SetName("Group");
    group->AddChild()->SetName("Empty");

    const std::string saved = root->SaveToString();
    auto loaded = LoadText(saved);
    EXPECT_TRUE(SameTree(*root, *loaded)) << saved;
    for (uint32_t i = 0; i < std::size(texts); ++i)
        EXPECT_STREQ(loaded->GetChild(i)->GetAttribute("value"), texts[i]);
    EXPECT_STREQ(loaded->GetAttribute("quote"), "say \"hi\" & <bye> 'now'");
    // A second save of what was read is byte for byte the first.
    EXPECT_EQ(loaded->SaveToString(), saved);
}

TEST(XMLNode, LoadStopsAtNestingLimit)
{
    std::string xml;
    for (int i = 0; i < CXMLNodeEx::kMaxDepth + 10; ++i)
        xml += "<a>";
    CCapturedLog log;
    auto node = LoadText(xml);
    EXPECT_TRUE(log.HasLine("Bad XML: elements nested deeper than 512 levels in 'node.xml' XML file"));
    int depth = 0;
    for (std::shared_ptr<IXMLNode> n = node; n && n->GetChildCount(); n = n->GetChild(0u))
        ++depth;
    EXPECT_EQ(depth, CXMLNodeEx::kMaxDepth - 1);
}

TEST(XMLNode, DamagedDocumentsNeverCrash)
{
    auto source = CXMLNodeEx::Create();
    source->SetName("Root");
    for (int i = 0; i < 6; ++i)
    {
        auto child = source->AddChild();
        child->SetName("OPTION");
        child->SetAttribute("NAME", "n" + std::to_string(i));
        child->SetAttribute("other", "v'\"<&");
        if (i % 2)
            child->SetText("text & more");
        else
            child->AddChild()->SetName("Inner");
    }
    const std::string valid = "<?xml version=\"1.0\"?>\n<!-- c -->\n" + source->SaveToString();
    std::mt19937 random(12345);
    CCapturedLog quiet;
    for (int round = 0; round < 3000; ++round)
    {
        std::string damaged = valid.substr(0, random() % (valid.size() + 1));
        const int flips = static_cast<int>(random() % 4);
        for (int f = 0; f < flips && !damaged.empty(); ++f)
            damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
        auto node = LoadText(damaged);
        node->SaveToString();
    }
}
