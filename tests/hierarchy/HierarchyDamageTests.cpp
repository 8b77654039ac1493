// Damaged hierarchy files: truncated and bit-flipped binary copies, plain-stream blocks and XML documents
// must fail their load with a log line and never crash; nesting beyond the readers' limit is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "HierarchyTestSupport.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"

namespace Tovra::Test
{
namespace
{
std::string Bytes(const std::shared_ptr<IStream>& stream)
{
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

std::shared_ptr<IStreamReader> Over(const std::string& bytes)
{
    return StreamReader::Create(MemoryStream::CreateFromData(bytes.data(),
                                                             static_cast<uint32_t>(bytes.size()), false, true,
                                                             "damaged"),
                                true);
}

// root > A > (B, C > D), E: a reference, a connection and an editor-hidden object, so every part of the
// records carries data.
void BuildSample(CHierarchy& hierarchy)
{
    auto a = hierarchy.CreateObject("A", CJournalObject::GetStaticTypeInfo(), nullptr);
    hierarchy.CreateObject("B", CJournalObject::GetStaticTypeInfo(), a);
    auto c = hierarchy.CreateObject("C", CJournalObject::GetStaticTypeInfo(), a);
    hierarchy.CreateObject("D", CJournalObject::GetStaticTypeInfo(), c)->SetEditorHidden(true);
    hierarchy.CreateObject("E", CJournalObject::GetStaticTypeInfo(), nullptr);
    a->ConnectTriggerTo("OnShow", c.get(), "Tick", false);
}

// Every truncation and, for each byte, one flipped bit (cycling through the bit positions).
std::vector<std::string> Damaged(const std::string& good)
{
    std::vector<std::string> inputs;
    for (size_t length = 0; length < good.size(); ++length)
        inputs.push_back(good.substr(0, length));
    for (size_t i = 0; i < good.size(); ++i)
    {
        std::string flipped = good;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        inputs.push_back(flipped);
    }
    return inputs;
}
} // namespace

TEST(HierarchyDamage, BinaryCopyLoadsSurviveTruncationAndBitFlips)
{
    std::string raw;
    {
        SHierarchyHolder source("bin");
        BuildSample(*source.m_Hierarchy);
        std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
        source->SaveToStream(StreamWriter::Create(memory, false));
        // The container passes uncompressed data through, so damage reaches the object stream itself.
        ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
        std::shared_ptr<IStream> plain = DecompressStream(memory.get());
        ASSERT_TRUE(plain);
        raw = Bytes(plain);
    }
    {
        SHierarchyHolder intact("bin");
        intact->LoadBinary(Over(raw), true, nullptr);
        ASSERT_TRUE(intact->FindObjectByPath("bin.A.C.D")) << "the undamaged stream loads";
    }
    for (const std::string& input : Damaged(raw))
    {
        SHierarchyHolder target("bin");
        target->LoadBinary(Over(input), true, nullptr);
        SHierarchyHolder under("under");
        auto parent = under->CreateObject("P", CJournalObject::GetStaticTypeInfo(), nullptr);
        SHierarchyLoadParams params;
        under->LoadBinary(Over(input), false, &params);
    }
    CCapturedLog log;
    SHierarchyHolder target("bin");
    target->LoadBinary(Over(raw.substr(0, raw.size() / 2)), true, nullptr);
    EXPECT_FALSE(log.Lines().empty()) << "a damaged copy is reported";
}

TEST(HierarchyDamage, PlainStreamLoadsSurviveTruncationAndBitFlips)
{
    std::string good;
    {
        SHierarchyHolder source("plain");
        BuildSample(*source.m_Hierarchy);
        std::shared_ptr<IStream> memory = MemoryStream::Create("plain");
        source->SaveStream(StreamWriter::Create(memory, false), source->GetRoot());
        good = Bytes(memory);
    }
    for (const std::string& input : Damaged(good))
    {
        SHierarchyHolder target("plain");
        auto parent = target->CreateObject("P", CJournalObject::GetStaticTypeInfo(), nullptr);
        target->LoadStreamObjects(Over(input), parent, nullptr);
        target->LoadStream(Over(input), parent, nullptr);
        target->LoadStream(Over(input), nullptr, nullptr);
    }
    CCapturedLog log;
    SHierarchyHolder target("plain");
    auto parent = target->CreateObject("P", CJournalObject::GetStaticTypeInfo(), nullptr);
    std::string lying = good;
    lying[5] = '\x7F'; // a block length beyond the stream
    EXPECT_FALSE(target->LoadStreamObjects(Over(lying), parent, nullptr));
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(parent->GetChildCount(), 0u);
}

TEST(HierarchyDamage, XmlLoadsSurviveTruncationAndBitFlips)
{
    std::string good;
    {
        SHierarchyHolder source("xml");
        BuildSample(*source.m_Hierarchy);
        std::shared_ptr<IStream> memory = MemoryStream::Create("xml");
        source->SaveXmlToStream(StreamWriter::Create(memory, false));
        good = Bytes(memory);
    }
    for (const std::string& input : Damaged(good))
    {
        std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
        node->Load(Over(input), 0);
        SHierarchyHolder target("xml");
        target->LoadHierarchyFromNode(node, true, nullptr);
    }
}

TEST(HierarchyDamage, NestingBeyondTheLimitIsRefusedByEveryReader)
{
    SHierarchyHolder deep("deep");
    std::shared_ptr<CHierarchyObject> parent;
    for (uint32_t i = 0; i < kMaxHierarchyDepth + 20; ++i)
        parent = deep->CreateObject("n", CHierarchyObject::GetStaticTypeInfo(), parent);
    std::shared_ptr<IStream> memory = MemoryStream::Create("deep");
    deep->SaveStream(StreamWriter::Create(memory, false), deep->GetRoot()->GetChild(0u));
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    deep->SaveToNode(node);
    const std::string plain = Bytes(memory);

    CCapturedLog log;
    SHierarchyHolder target("target");
    auto holder = target->CreateObject("Holder", CHierarchyObject::GetStaticTypeInfo(), nullptr);
    EXPECT_TRUE(target->LoadStreamObjects(Over(plain), holder, nullptr));
    SHierarchyHolder fromXml("xml");
    fromXml->LoadHierarchyFromNode(node, true, nullptr);
    int refusals = 0;
    for (const std::string& line : log.Lines())
        refusals += line.find("nests deeper than") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 2);
    uint32_t depth = 0;
    for (CHierarchyObject* walk = holder.get(); walk->GetChildCount() > 0; walk = walk->GetChildPtr(0))
        ++depth;
    EXPECT_EQ(depth, kMaxHierarchyDepth);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// A 50 MB text in a map once held the game for most of a minute: the text is refused at load, past what the
// object can save, and the load takes time in proportion to the file, not to the text's square.
TEST(HierarchyDamage, AHugeTextFieldIsRefusedAtLoadInTimeInProportionToTheFile)
{
    const auto loadSeconds = [](size_t textBytes)
    {
        const std::string xml =
            "<HIERARCHY><OBJECT NAME=\"r\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7:9:0:0:0:0:0:0:0:0:1\">"
            "<OBJECT NAME=\"Huge\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"7:9:0:0:0:0:0:0:0:0:2\"><SCHEMA>"
            "<PROPERTY NAME=\"Transformation.Position\">" +
            std::string(textBytes, '7') + "</PROPERTY></SCHEMA></OBJECT></OBJECT></HIERARCHY>";
        CCapturedLog log;
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
        node->Load(Over(xml), 0);
        SHierarchyHolder target("huge");
        target->LoadHierarchyFromNode(node, true, nullptr);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(target->FindObjectByPath("Huge")) << "the object loads without the text";
        EXPECT_TRUE(log.Has("Property Transformation.Position of object Huge: " + std::to_string(textBytes) +
                            " bytes of text past what the object can save"));
        return seconds;
    };
    const double small = std::max(loadSeconds(5u << 20), 0.01);
    const double large = loadSeconds(50u << 20);
    // Ten times the text: some ten times the time, far from the hundred times of a square.
    EXPECT_LT(large, small * 30.0) << small << " s for 5 MB, " << large << " s for 50 MB";
    EXPECT_LT(large, 20.0);
}

namespace
{
// An object with one text field, which a map's binary form carries as a length and the characters.
class CNoteObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CNoteObject, CHierarchyObject)

public:
    std::string m_Note;
};
TV_RTTI_IMPLEMENT(CNoteObject, 0)
bool CNoteObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Note", &CNoteObject::m_Note));
    return true;
}
} // namespace

// A map's binary form takes the bounds its text form takes: a text past what the object's saved record holds
// is left out with a line naming the object, and an object named past it is refused; the rest loads, and an
// object within the bounds keeps its text. Once the binary form took either, and every save then failed.
TEST(HierarchyDamage, TheBinaryFormRefusesTextsAndNamesPastWhatASaveHolds)
{
    SHierarchyHolder source("source");
    auto holder = source->CreateObject("Holder", CHierarchyObject::GetStaticTypeInfo(), nullptr);
    auto big = source->CreateObject<CNoteObject>("Big", holder);
    big->m_Note = std::string(70000, 'x');
    auto fits = source->CreateObject<CNoteObject>("Fits", holder);
    fits->m_Note = std::string(30000, 'y');
    source->CreateObject<CNoteObject>(std::string(70000, 'n'), holder);
    std::shared_ptr<IStream> memory = MemoryStream::Create("notes");
    source->SaveStream(StreamWriter::Create(memory, false), holder);
    const std::string plain = Bytes(memory);

    CCapturedLog log;
    SHierarchyHolder target("target");
    auto into = target->CreateObject("Into", CHierarchyObject::GetStaticTypeInfo(), nullptr);
    EXPECT_TRUE(target->LoadStreamObjects(Over(plain), into, nullptr));
    EXPECT_TRUE(log.Has("Property Note of object Big: 70000 bytes of text past what the object can save"));
    EXPECT_TRUE(log.Has("Hierarchy target: an object's name of 70000 bytes is past what a save can hold, skipping "
                        "object: nnnn"));
    auto loadedBig = FindObjectNamed<CNoteObject>(*target.m_Hierarchy, "Big");
    auto loadedFits = FindObjectNamed<CNoteObject>(*target.m_Hierarchy, "Fits");
    ASSERT_TRUE(loadedBig && loadedFits);
    EXPECT_TRUE(loadedBig->m_Note.empty());
    EXPECT_EQ(loadedFits->m_Note.size(), 30000u);
    EXPECT_FALSE(FindObjectNamed<CNoteObject>(*target.m_Hierarchy, std::string(70000, 'n')));
}
} // namespace Tovra::Test
