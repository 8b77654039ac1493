// The key store: its bytes, its sizes, the conversion during a binary save, reloading, and damaged blocks.
#include <cstring>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/HiddenDataStream.h"

namespace Tovra::Test
{
namespace
{
// Writes upper-case digits with a blank after every fourth byte, so that a block reads as 32-bit
// words. The bytes keep their order in memory: the little-endian word 32 appears as 20000000.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* kDigits = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i != 0 && i % 4 == 0)
            text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// The uncompressed object stream of a binary save of the hierarchy.
std::string SaveRaw(CHierarchy& hierarchy)
{
    // Saving changes the hierarchy it is given: keys that can be converted move into their track's
    // store and their objects are gone afterwards. A test that wants to look at key objects has to
    // do so before calling this.
    std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
    hierarchy.SaveToStream(StreamWriter::Create(memory, false));
    EXPECT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    std::shared_ptr<IStream> plain = DecompressStream(memory.get());
    // The size is passed along because the data is full of zero bytes. When decompression gives no
    // stream, the result is an empty string, so the caller's comparison fails instead of a null
    // pointer being read.
    return plain ? std::string(reinterpret_cast<const char*>(plain->GetData()), plain->GetSize()) : std::string();
}

std::shared_ptr<IStreamReader> ReaderOver(const std::string& bytes)
{
    // Each caller passes a named string that outlives its load, so the tests do not depend on
    // whether the stream copies the bytes.
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, "bin"), true);
}

// Scenario "S" with a float track of keys (0 s, 0, mode 1) and (1.5 s, 10, mode 3) on "Target.Width".
void BuildFloatTrack(STimelineHierarchy& h)
{
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    // The later key is deliberately added first. The block expected below lists the key at 0 s
    // first, so the store orders keys by time, not by when they were made.
    h.AddFloatKey(track, 1.5f, 10.0f, kBlendSpline);
    h.AddFloatKey(track, 0.0f, 0.0f, kBlendLinear);
}
} // namespace

TEST(TrackKeyData, FloatBlockHasTheDocumentedBytes)
{
    STimelineHierarchy h;
    BuildFloatTrack(h);
    auto track = DynamicCast<CTrack>(h->FindObjectByPath("h.S.Track"));
    // Needed first, because SaveCustomData is called directly here and not through a whole save,
    // which would convert the keys itself.
    ASSERT_TRUE(track->ConvertKeysToStore());
    std::vector<uint8_t> block;
    std::shared_ptr<IStream> memory = MemoryStream::Create("block");
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory, false);
    ASSERT_TRUE(track->SaveCustomData(*writer));
    block.assign(memory->GetData(), memory->GetData() + memory->GetSize());
    // The first word, 0x20 = 32, is the length counted from the third word on: 8 bytes of type and
    // count and 12 for each of two keys. All values come first, 0 and 10 (00002041), and then a
    // pair of time and mode for each key: 0 with 1, and 1.5 (0000C03F) with 3.
    EXPECT_EQ(Hex(block), "20000000 03000000 03000000 02000000 00000000 00002041 00000000 01000000 0000C03F "
                          "03000000");
}

TEST(TrackKeyData, BlockSizesPerType)
{
    STimelineHierarchy h;
    auto scenario = h.Make<CScenario>("S");
    const auto sizeOf = [&](auto makeKey, const char* name)
    {
        auto track = h.Make<CTrack>(name, scenario);
        for (int i = 0; i < 3; ++i)
            makeKey(track, i);
        EXPECT_TRUE(track->ConvertKeysToStore()) << name;
        std::vector<uint8_t> bytes;
        // A track without a store gives 0, so the size check fails cleanly rather than calling
        // through a null pointer.
        return track->GetKeyData() ? track->GetKeyData()->Serialize(bytes) : 0u;
    };
    // Each key takes four bytes of time and four of mode beside its value. A float adds four,
    // making 12 a key and 44 for the block; a colour adds 16, a three-part vector 12.
    EXPECT_EQ(sizeOf([&](auto t, int i) { h.Make<CKeyFloat>("K" + std::to_string(i), t); }, "F"), 8u + 12u * 3u);
    EXPECT_EQ(sizeOf([&](auto t, int i) { h.Make<CKeyAngle>("K" + std::to_string(i), t); }, "A"), 8u + 12u * 3u);
    EXPECT_EQ(sizeOf([&](auto t, int i) { h.Make<CKeyColor>("K" + std::to_string(i), t); }, "C"), 8u + 24u * 3u);
    // A bool adds a single byte and nothing is padded to a word, so three keys take 27 bytes and
    // the block 35.
    EXPECT_EQ(sizeOf([&](auto t, int i) { h.Make<CKeyBool>("K" + std::to_string(i), t); }, "B"), 8u + 9u * 3u);
    EXPECT_EQ(sizeOf([&](auto t, int i) { h.Make<CKeyVec3>("K" + std::to_string(i), t); }, "V3"), 8u + 20u * 3u);
    // The texts have 0, 1 and 2 letters and add just those 3 bytes, without terminators, to 12 for
    // each key: 8 + 36 + 3 = 47.
    EXPECT_EQ(sizeOf(
                  [&](auto t, int i)
                  {
                      auto key = h.Make<CKeyString>("K" + std::to_string(i), t);
                      SetField(key, "State", std::string(static_cast<size_t>(i), 'x'));
                  },
                  "S"),
              8u + 12u * 3u + 3u);
}

TEST(TrackKeyData, MixedKeysLogTheErrorAndKeepTheirKeysInTheSave)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    // Two kinds of key on one track leave it without a common type, so no store can be made. The
    // quaternion track below fails for another reason: its keys are all alike, but the type itself
    // is not stored.
    h.Make<CKeyFloat>("F", track);
    h.Make<CKeyVec2>("V", track);
    auto quaternions = h.MakeTrack(scenario, target, "Turn", "Q");
    h.Make<CKeyQuaternion>("Q1", quaternions);
    CCapturedLog log;
    const std::string raw = SaveRaw(*h.m_Hierarchy);
    EXPECT_TRUE(log.HasLine("Failed to create Track binary data for property Width (type: mixed or none) in h.S.Track"))
        << log.Lines().size();
    EXPECT_TRUE(log.HasLine("Failed to create Track binary data for property Turn (type: quaternion) in h.S.Q"));
    // A failed conversion must leave the key objects in place. If they were removed all the same,
    // neither the store nor the saved objects would hold the keys.
    EXPECT_EQ(track->GetChildCount(), 2u);
    STimelineHierarchy loaded;
    loaded->LoadBinary(ReaderOver(raw), true, nullptr);
    EXPECT_TRUE(loaded->FindObjectByPath("h.S.Track.V")) << "the keys were saved as objects";
}

// A save into memory lists the identifiers and writes the records in one walk, the list going ahead of the
// records into room fitted afterwards; a stream that is not memory has them listed by a walk of their own.
// Both give the same bytes as objects come and go between saves (the room grows, keeps its size, shrinks),
// with keys converted and left out, keys kept as objects, fields, connections and nested groups.
TEST(TrackKeyData, ASaveInMemoryWritesTheBytesOfASaveThroughAStreamAsObjectsComeAndGo)
{
    STimelineHierarchy h;
    BuildFloatTrack(h);
    auto target = DynamicCast<CTimelineTarget>(h->FindObjectByPath("h.Target"));
    auto scenario = DynamicCast<CScenario>(h->FindObjectByPath("h.S"));
    auto mixed = h.MakeTrack(scenario, target, "Offset", "Mixed");
    h.Make<CKeyFloat>("F", mixed);
    h.Make<CKeyVec2>("V", mixed);
    ASSERT_TRUE(scenario->ConnectTriggerTo("OnEnd", target.get(), "Ended"));
    const auto addGroup = [&](const std::string& name, int members)
    {
        auto group = h.Make<CHierarchyObject>(name);
        for (int i = 0; i < members; ++i)
        {
            auto member = h.Make<CTimelineTarget>(name + std::to_string(i), group);
            member->m_Width = static_cast<float>(i);
            // Members 0, 7, 14, 21 and so on get a child. In the group of 30 the last of these is
            // First28, which is why the end of the test finds an Inner there and none under
            // First27.
            if (i % 7 == 0)
                h.Make<CTimelineTarget>("Inner", member);
        }
        return group;
    };
    addGroup("First", 30);
    std::shared_ptr<CHierarchyObject> second = addGroup("Second", 45);

    // Each save gets a saver of its own, and Finish comes before anyone looks at the stream's
    // bytes.
    const auto saveThrough = [&](const std::shared_ptr<IStream>& stream)
    {
        auto saver = std::make_shared<CGameSaver>();
        EXPECT_TRUE(saver->Init(StreamWriter::Create(stream, false)));
        h->SaveBinary(saver);
        EXPECT_TRUE(saver->Finish());
    };
    std::string previous;
    const auto compare = [&](const std::string& what)
    {
        std::shared_ptr<IStream> memory = MemoryStream::Create("in memory");
        CCapturedLog log;
        // The save into memory runs first, so on the first comparison it is the one that converts
        // the float keys. The second save then starts from a finished store and must still give
        // the same bytes.
        saveThrough(memory);
        auto hidden = std::make_shared<Tovra::Test::CHiddenDataStream>();
        saveThrough(hidden);
        // The mixed track can never be converted, so each of the two saves reports it once. Any
        // further error would come from the saving itself.
        EXPECT_EQ(log.CountLetter('e'), 2) << what << ": only the mixed track's own error, once a save";
        const std::string inMemory(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
        EXPECT_EQ(inMemory.size(), hidden->Bytes().size()) << what;
        // Compared as a plain condition, so that a difference does not print both binary streams;
        // the sizes checked before give a first hint.
        EXPECT_TRUE(inMemory == hidden->Bytes()) << what;
        return inMemory;
    };
    // The first save has no room yet and converts the float track's keys, which it leaves out.
    previous = compare("first save");
    // The float keys now live in the store alone, while the mixed track still has its objects.
    EXPECT_FALSE(h->FindObjectByPath("h.S.Track.Key0"));
    EXPECT_TRUE(h->FindObjectByPath("h.S.Mixed.V"));
    EXPECT_TRUE(compare("the same objects") == previous);
    // Adds 70 objects: the group, 60 members and 9 inner ones. Removing the second group
    // afterwards takes away 53: the group, 45 members and 7 inner ones.
    addGroup("Third", 60);
    compare("more objects");
    h->DestroyObject(second);
    const std::string fewer = compare("fewer objects");

    STimelineHierarchy loaded;
    loaded->LoadBinary(ReaderOver(fewer), true, nullptr);
    EXPECT_TRUE(loaded->FindObjectByPath("h.Third.Third59"));
    EXPECT_TRUE(loaded->FindObjectByPath("h.First.First28.Inner"));
    EXPECT_FALSE(loaded->FindObjectByPath("h.First.First27.Inner"));
    EXPECT_FALSE(loaded->FindObjectByPath("h.Second"));
    EXPECT_TRUE(DynamicCast<CTrack>(loaded->FindObjectByPath("h.S.Track"))->GetKeyData());
}

TEST(TrackKeyData, BinarySaveConvertsKeysAfterTheWalkAndReloadsToIdenticalBytes)
{
    std::string first;
    {
        STimelineHierarchy h;
        BuildFloatTrack(h);
        CCapturedLog log;
        first = SaveRaw(*h.m_Hierarchy);
        EXPECT_EQ(log.CountLetter('e'), 0) << "the tree the saver walked stayed whole";
        EXPECT_FALSE(h->FindObjectByPath("h.S.Track.Key0")) << "the converted keys are gone after the save";
        const char block[] = "\x20\x00\x00\x00\x03\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00";
        // The length of 16 is given because the bytes contain zeros, at which a plain C string
        // would end.
        EXPECT_NE(first.find(std::string(block, 16)), std::string::npos);
    }

    // Loaded once the saved objects are gone, so that it keeps their identifiers.
    STimelineHierarchy loaded;
    loaded->LoadBinary(ReaderOver(first), true, nullptr);
    auto track = DynamicCast<CTrack>(loaded->FindObjectByPath("h.S.Track"));
    ASSERT_TRUE(track);
    ASSERT_TRUE(track->GetKeyData());
    EXPECT_EQ(track->GetChildCount(), 0u);
    EXPECT_EQ(track->GetKeyCount(), 2u);
    const std::string second = SaveRaw(*loaded.m_Hierarchy);
    // Saves the loaded hierarchy twice more. Its keys are in the store from the start, so saving
    // has nothing left to convert and must not change the bytes.
    EXPECT_EQ(second, SaveRaw(*loaded.m_Hierarchy));
    EXPECT_EQ(first, second);

    auto scenario = DynamicCast<CScenario>(loaded->FindObjectByPath("h.S"));
    auto target = DynamicCast<CTimelineTarget>(loaded->FindObjectByPath("h.Target"));
    // 0.75 s is half of the 1.5 s between the keys, and half way from 0 to 10 is 5.
    scenario->ApplyTimeToTracks(0.75f);
    EXPECT_EQ(target->m_Width, 5.0f) << "the loaded store evaluates";
}

// What a packed game loads: the keys only in the store. A copy made for another target (the hint's sparkle
// on the object it points at) must keep them, or it lasts no time and ends before it is ever drawn.
TEST(TrackKeyData, ACopyOfALoadedScenarioKeepsTheStoredKeys)
{
    // The inner scope ends the saved hierarchy before the load, so only the bytes carry the keys
    // across.
    std::string raw;
    {
        STimelineHierarchy h;
        BuildFloatTrack(h);
        raw = SaveRaw(*h.m_Hierarchy);
    }
    STimelineHierarchy loaded;
    loaded->LoadBinary(ReaderOver(raw), true, nullptr);
    auto scenario = DynamicCast<CScenario>(loaded->FindObjectByPath("h.S"));
    ASSERT_TRUE(scenario);
    ASSERT_EQ(scenario->GetTrack(0)->GetChildCount(), 0u) << "the keys are in the store alone";
    auto other = loaded.Make<CTimelineTarget>("Other");
    auto holder = loaded.Make<CHierarchyObject>("Holder");
    std::shared_ptr<CScenario> copy = scenario->CloneForTarget(holder, other);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetTrackCount(), 1u);
    EXPECT_EQ(copy->GetTrack(0)->GetKeyCount(), 2u);
    // With no key objects to look at, the duration has to come from the last stored time, 1.5 s. A
    // copy that lost its store would have none.
    EXPECT_EQ(copy->UpdateDuration(), 1.5f);
    copy->ApplyTimeToTracks(0.75f);
    EXPECT_EQ(other->m_Width, 5.0f) << "the copy animates its own target";
    EXPECT_EQ(scenario->UpdateDuration(), 1.5f) << "the original keeps its keys";
}

TEST(TrackKeyData, ExtendedScenariosKeepKeyObjects)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenarioEx>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    h.AddFloatKey(track, 0.0f, 0.0f);
    CCapturedLog log;
    SaveRaw(*h.m_Hierarchy);
    // The extended scenario's track is left out of the conversion on purpose and not through a
    // failure: there is no store, the key object remains and no error is logged.
    EXPECT_FALSE(track->GetKeyData());
    EXPECT_EQ(track->GetChildCount(), 1u);
    EXPECT_EQ(log.CountLetter('e'), 0);
}

TEST(TrackKeyData, DamagedBlocksGiveNoStoreAndAReason)
{
    // Lays out each word with its lowest byte first, so 3 becomes 03 00 00 00, and puts the tail's
    // raw bytes behind. This gives the layout that CTrackData::Read expects on any machine.
    const auto block = [](std::vector<uint32_t> words, std::string tail = {})
    {
        std::vector<uint8_t> bytes;
        for (uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(word >> shift));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // The first word is the type, the second the number of keys. Type 3 with two keys needs 24
    // bytes and gets 8; the huge count times 12 no longer fits into 32 bits; a bool key of type 5
    // needs 9 bytes and gets 3. The unknown type comes with a count of 0, so that nothing but the
    // type can be the reason for refusing it.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"count without its keys", block({3, 2, 0, 0})},
        {"a count no block can hold", block({3, 0xFFFFFFFFu})},
        {"a text longer than the block", block({6, 1, 0x7FFFFFFF}, "abcdefghijkl")},
        {"records cut short", block({5, 1}, std::string("\x01\x00\x00", 3))},
        {"unknown type", block({10, 0})},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(CTrackData::Read(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // Two bool keys in 18 bytes: the values 01 and 00, then time 0 with mode 2, then time 1.0 (00
    // 00 80 3F) with mode 0. The length is given because of the zeros.
    const std::vector<uint8_t> good = block({5, 2}, std::string("\x01\x00\x00\x00\x00\x00\x02\x00\x00\x00"
                                                                 "\x00\x00\x80\x3F\x00\x00\x00\x00",
                                                                 18));
    auto store = CTrackData::Read(good.data(), static_cast<uint32_t>(good.size()), error);
    ASSERT_TRUE(store) << error;
    bool value = false;
    ASSERT_TRUE(store->TryGetValue(0, value));
    EXPECT_TRUE(value);
    // The variable still holds true from the first key, so the false below can only come from this
    // read.
    ASSERT_TRUE(store->TryGetValue(1, value));
    EXPECT_FALSE(value);
    float time = 0.0f;
    EXPECT_TRUE(store->TryGetTime(1, time));
    EXPECT_EQ(time, 1.0f);
    // Two keys have the indices 0 and 1; the first index past them must be refused, not read.
    EXPECT_FALSE(store->TryGetTime(2, time));
    std::vector<uint8_t> again;
    store->Serialize(again);
    EXPECT_EQ(again, good) << "a bool is a whole byte";
}

TEST(TrackKeyData, ADamagedBlockInAStreamIsLoggedAndLeavesTheTrackEmpty)
{
    STimelineHierarchy h;
    BuildFloatTrack(h);
    std::string raw = SaveRaw(*h.m_Hierarchy);
    const std::string header("\x03\x00\x00\x00\x02\x00\x00\x00", 8);
    // The header is matched as type 3 followed by count 2. The word just before the block is 3 as
    // well, but another 3 follows it, so the search does not stop there.
    const size_t at = raw.find(header);
    ASSERT_NE(at, std::string::npos);
    // Changes the lowest byte of the count from 2 to 127. That many float keys would need 1524
    // bytes, while 24 follow.
    raw[at + 4] = '\x7F'; // a key count far beyond the block
    CCapturedLog log;
    STimelineHierarchy loaded;
    loaded->LoadBinary(ReaderOver(raw), true, nullptr);
    auto track = DynamicCast<CTrack>(loaded->FindObjectByPath("h.S.Track"));
    // The track itself must load; only its store is refused.
    ASSERT_TRUE(track);
    EXPECT_FALSE(track->GetKeyData());
    EXPECT_TRUE(log.Has("Track key data of h.S.Track is damaged"));
    EXPECT_TRUE(loaded->FindObjectByPath("h.Target")) << "the rest of the stream loads";
}
} // namespace Tovra::Test
