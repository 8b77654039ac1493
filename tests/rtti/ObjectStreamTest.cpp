#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/rtti/EventTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HiddenDataStream.h"
#include "tests/support/TestSupport.h"

namespace Tovra::RttiTest
{
namespace
{
struct SMemory
{
    std::shared_ptr<IStream> m_Stream = MemoryStream::Create();
    std::shared_ptr<IStreamWriter> m_Writer = StreamWriter::Create(m_Stream, false);
    std::string Bytes() const
    {
        return std::string(reinterpret_cast<const char*>(m_Stream->GetData()), m_Stream->GetSize());
    }
};

// The bytes behind a stream that does not show them, as a file's are.
std::shared_ptr<IStreamReader> HiddenReaderOn(const std::string& bytes)
{
    auto hidden = std::make_shared<Tovra::Test::CHiddenDataStream>();
    hidden->Inner().Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    hidden->Inner().Seek(0, SEEK_ORIGIN_BEGIN);
    return StreamReader::Create(hidden, true);
}

void CheckBoundedValues(const std::shared_ptr<IStreamReader>& reader);

// Initialises a loader on the bytes and loads each object in turn; false at the first refusal.
bool LoadAll(const std::string& bytes, const std::vector<CRttiClass*>& objects)
{
    CGameLoader loader;
    if (!loader.InitLoader(ReaderOn(bytes)))
    {
        return false;
    }
    for (CRttiClass* object : objects)
    {
        if (!object->Load(loader, nullptr))
        {
            return false;
        }
    }
    return !loader.HasFailed();
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    char buffer[4];
    for (unsigned char c : bytes)
    {
        std::snprintf(buffer, sizeof buffer, "%02X ", c);
        text += buffer;
    }
    if (!text.empty())
    {
        text.pop_back();
    }
    return text;
}

uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void Replace(std::string& bytes, const std::string& from, const std::string& to)
{
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
}
} // namespace

TEST(ObjectStream, EmptyStreamIsHeaderAndFourEmptySections)
{
    SMemory memory;
    CGameSaver saver;
    ASSERT_TRUE(saver.Init(memory.m_Writer));
    EXPECT_FALSE(saver.Init(memory.m_Writer));
    EXPECT_TRUE(saver.IsInitialized());
    ASSERT_TRUE(saver.Finish());
    const std::string bytes = memory.Bytes();
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(Hex(bytes.substr(0, 12)), "78 56 34 12 0C 00 00 00 2C 00 00 00");
    const uint32_t tables[] = {GetTypeNumberCount() + 1, GetTriggerNumberCount() + 1,
                               GetFieldNumberCount() + 1, GetFunctionNumberCount() + 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Word(bytes, 12 + 8 * i), 0u);
        EXPECT_EQ(Word(bytes, 16 + 8 * i), tables[i]);
    }
    EXPECT_TRUE(LoadAll(bytes, {}));
}

TEST(ObjectStream, ObjectAtDefaultsIsSevenBytes)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    const std::string bytes = SaveObjects({lamp.get()});
    EXPECT_EQ(Hex(bytes.substr(12, 7)), "24 07 00 00 00 00 00");
    EXPECT_EQ(Word(bytes, 4), 19u);

    auto loaded = MakeObject<CSwitch>("loaded");
    loaded->m_Level = 9;
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    // Loading sets only what was saved.
    EXPECT_EQ(loaded->m_Level, 9);
}

// Every stream open reads its dictionary: the tables of a stream this program wrote take one block each,
// however far apart the numbers of their entries lie.
TEST(ObjectStream, ADictionaryThisProgramWroteFillsTablesSizedOnce)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    lamp->m_Level = 3;
    const std::string bytes = SaveObjects({lamp.get()});
    std::shared_ptr<IStreamReader> reader = ReaderOn(bytes);
    long made = 0;
    {
        CGameLoader loader;
        ::Tovra::Test::CAllocationCount count;
        ASSERT_TRUE(loader.InitLoader(reader));
        made = count.Made();
    }
    EXPECT_LE(made, 2) << "the class and the field tables";
    auto loaded = MakeObject<CSwitch>("loaded");
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    EXPECT_EQ(loaded->m_Level, 3);
}

// A location's switch opens two maps: a stream opened after another on the same thread fills the tables the
// last loader left instead of taking blocks of its own, and finds none of the last stream's entries in
// them. The retyped field of the second stream resolves to nothing, although the first stream resolved the
// same number to the field.
TEST(ObjectStream, ALoaderFillsTheTablesTheLastOneLeftAndSeesNoneOfItsEntries)
{
    auto source = MakeObject<CBigSwitch>("source");
    source->m_Level = 5;
    source->m_Note = "note";
    const std::string bytes = SaveObjects({source.get()});
    std::string retyped = bytes;
    const int32_t levelType = CSwitch::GetStaticTypeInfo()->FindField("Level")->GetTypeId();
    Replace(retyped, std::string("\x05Level") + static_cast<char>(levelType), "\x05Level\x09");
    ASSERT_NE(retyped, bytes);

    auto first = MakeObject<CBigSwitch>("first");
    ASSERT_TRUE(LoadAll(bytes, {first.get()}));
    EXPECT_EQ(first->m_Level, 5);
    long made = 0;
    {
        std::shared_ptr<IStreamReader> reader = ReaderOn(bytes);
        CGameLoader loader;
        ::Tovra::Test::CAllocationCount count;
        ASSERT_TRUE(loader.InitLoader(reader));
        made = count.Made();
    }
    EXPECT_EQ(made, 0) << "the tables are the last loader's";

    auto second = MakeObject<CBigSwitch>("second");
    CCapturedLog log;
    ASSERT_TRUE(LoadAll(retyped, {second.get()}));
    EXPECT_EQ(second->m_Level, 1) << "the retyped field is not the last stream's";
    EXPECT_EQ(second->m_Note, "note");
    auto third = MakeObject<CBigSwitch>("third");
    ASSERT_TRUE(LoadAll(bytes, {third.get()}));
    EXPECT_EQ(third->m_Level, 5);
}

// A map is opened again and again (a location's switch goes there and back): a stream whose dictionary has
// the bytes of one the thread resolved takes its tables as they were, until the registry changes. What the
// dictionary refused it reports at every open, and loaders open on the same bytes or inside one another read
// their own streams' numbers.
TEST(ObjectStream, ADictionaryResolvedBeforeIsTakenAsItWasUntilTheRegistryChanges)
{
    auto source = MakeObject<CBigSwitch>("source");
    source->m_Level = 7;
    source->m_Note = "kept note";
    source->m_Tags = {"a", "b"};
    const std::string bytes = SaveObjects({source.get()});
    std::string retyped = bytes;
    const int32_t levelType = CSwitch::GetStaticTypeInfo()->FindField("Level")->GetTypeId();
    Replace(retyped, std::string("\x05Level") + static_cast<char>(levelType), "\x05Level\x09");
    const auto load = [](const std::string& stream, int32_t level, const std::string& note)
    {
        auto object = MakeObject<CBigSwitch>("loaded");
        ASSERT_TRUE(LoadAll(stream, {object.get()}));
        EXPECT_EQ(object->m_Level, level);
        EXPECT_EQ(object->m_Note, note);
        EXPECT_EQ(object->m_Tags, (std::vector<std::string>{"a", "b"}));
    };
    const auto resolvedBy = [](const std::function<void()>& loads)
    {
        const uint64_t before = CGameLoader::GetResolvedDictionaryCount();
        loads();
        return CGameLoader::GetResolvedDictionaryCount() - before;
    };
    const std::string refusal = "Field Level for class CSwitch can't be loaded - incompatible types";

    load(bytes, 7, "kept note");
    EXPECT_EQ(resolvedBy([&] { load(bytes, 7, "kept note"); }), 0u);
    {
        CCapturedLog log;
        EXPECT_LE(resolvedBy([&] { load(retyped, 1, "kept note"); }), 1u);
        EXPECT_EQ(resolvedBy([&] { load(retyped, 1, "kept note"); }), 0u);
        EXPECT_EQ(log.Count(refusal), 2) << "the refusal is said at every open";
    }
    EXPECT_EQ(resolvedBy([&] { load(bytes, 7, "kept note"); }), 0u) << "both streams' dictionaries are kept";

    // Loaders open at once, one inside the other's life, each on its own stream's tables.
    EXPECT_EQ(resolvedBy(
                  [&]
                  {
                      CGameLoader outer;
                      ASSERT_TRUE(outer.InitLoader(ReaderOn(bytes)));
                      {
                          CGameLoader inner;
                          ASSERT_TRUE(inner.InitLoader(ReaderOn(retyped)));
                          auto second = MakeObject<CBigSwitch>("second");
                          ASSERT_TRUE(second->Load(inner, nullptr));
                          EXPECT_EQ(second->m_Level, 1);
                      }
                      auto first = MakeObject<CBigSwitch>("first");
                      ASSERT_TRUE(first->Load(outer, nullptr));
                      EXPECT_EQ(first->m_Level, 7);
                  }),
              0u);

    ChangeTypeRegistry();
    EXPECT_EQ(resolvedBy([&] { load(bytes, 7, "kept note"); }), 1u)
        << "resolved against the changed registry";
    EXPECT_EQ(resolvedBy([&] { load(bytes, 7, "kept note"); }), 0u);

    // A stream that only lies behind calls (a file's) is resolved at every open.
    EXPECT_EQ(resolvedBy(
                  [&]
                  {
                      CGameLoader loader;
                      ASSERT_TRUE(loader.InitLoader(HiddenReaderOn(bytes)));
                  }),
              1u);
}

// Whatever may change what a look-up by name answers changes the registry's generation.
TEST(ObjectStream, AddingOrTakingBackAMemberChangesTheRegistryGeneration)
{
    const std::shared_ptr<CClassTypeInfo> type = CTimerBox::GetStaticTypeInfo();
    uint64_t generation = GetTypeRegistryGeneration();
    const auto changed = [&generation]()
    {
        const uint64_t now = GetTypeRegistryGeneration();
        const bool differs = now != generation;
        generation = now;
        return differs;
    };
    std::shared_ptr<CFunctionDef> added = type->AddFunction(CreateFunction("TickLater", &CTimerBox::Tick));
    ASSERT_TRUE(added);
    EXPECT_TRUE(changed()) << "added";
    EXPECT_TRUE(type->RemoveFunction(added));
    EXPECT_TRUE(changed()) << "taken back";
    EXPECT_FALSE(type->FindFunction("TickLater"));
    EXPECT_FALSE(changed()) << "a look-up changes nothing";
}

TEST(ObjectStream, CompactIntegersTakeTheirWidths)
{
    const struct
    {
        uint32_t m_Value;
        uint32_t m_Bytes;
    } cases[] = {{0, 1},        {127, 1},      {128, 2},       {0x3FFF, 2},     {0x4000, 3},
                 {0x1FFFFF, 3}, {0x200000, 4}, {0xFFFFFFF, 4}, {0x10000000, 5}, {0xFFFFFFFF, 5}};
    for (const auto& row : cases)
    {
        SMemory memory;
        CGameSaver saver;
        saver.Init(memory.m_Writer);
        saver.BeginChunk(1, 0, true);
        EXPECT_EQ(saver.WriteCompact(row.m_Value), row.m_Bytes) << row.m_Value;
        saver.EndChunk();
        ASSERT_TRUE(saver.Finish());

        CGameLoader loader;
        ASSERT_TRUE(loader.InitLoader(ReaderOn(memory.Bytes())));
        uint8_t version = 9;
        ASSERT_TRUE(loader.BeginChunk(1, version));
        EXPECT_EQ(version, 0);
        uint32_t value = 0;
        EXPECT_TRUE(loader.ReadCompact(value));
        EXPECT_EQ(value, row.m_Value);
        EXPECT_TRUE(loader.EndChunk());
    }
}

TEST(ObjectStream, NestedChunksAddTheirWholeSize)
{
    SMemory memory;
    CGameSaver saver;
    saver.Init(memory.m_Writer);
    saver.BeginChunk(3, 1, false);
    saver.Write(static_cast<uint8_t>(0xAA));
    saver.BeginChunk(5, 2, true);
    saver.Write(0x01020304u);
    EXPECT_FALSE(saver.WriteIntAtPos(7, 12));
    EXPECT_TRUE(saver.WriteIntAtPos(0x0A0B0C0Du, 20));
    saver.EndChunk();
    saver.EndChunk();
    saver.BeginChunk(2, 0, true);
    saver.EndChunk();
    ASSERT_TRUE(saver.Finish());
    const std::string bytes = memory.Bytes();
    EXPECT_EQ(Hex(bytes.substr(12, 15)), "13 0C 00 00 AA A5 07 00 0D 0C 0B 0A 82 03 00");

    CGameLoader loader;
    ASSERT_TRUE(loader.InitLoader(ReaderOn(bytes)));
    uint8_t version = 0;
    // Asking for the wrong id skips the whole chunk.
    EXPECT_FALSE(loader.BeginChunk(4, version));
    ASSERT_TRUE(loader.BeginChunk(2, version));
    EXPECT_TRUE(loader.EndChunk());
    EXPECT_FALSE(loader.EndChunk());
}

// A list written ahead of what follows it once its length is known: its room, given at a guess and fitted
// afterwards, leaves the bytes of a stream that wrote the list in its place, whether the room grows (past
// the stream's memory too), shrinks (after the stream grew meanwhile) or keeps its size. A room outside the
// open chunk fails the save.
TEST(ObjectStream, ARoomFittedAfterwardsGivesTheBytesOfTheListWrittenInPlace)
{
    const struct
    {
        uint32_t m_Guess;
        uint32_t m_Listed;
        uint32_t m_Tail;
    } cases[] = {{0, 48, 20},    {0, 0, 20},     {16, 16, 20},     {8, 5000, 100},
                 {4000, 16, 30}, {64, 3, 70000}, {3000, 0, 200000}};
    for (const auto& fit : cases)
    {
        std::string list(fit.m_Listed, '\0');
        for (uint32_t i = 0; i < fit.m_Listed; ++i)
            list[i] = static_cast<char>('A' + i % 26);
        const std::string tail(fit.m_Tail, 't');
        const auto save = [&](bool fitted)
        {
            SMemory memory;
            CGameSaver saver;
            EXPECT_TRUE(saver.Init(memory.m_Writer));
            EXPECT_TRUE(saver.BeginChunk(3, 1, false));
            saver.Write(0x11223344u);
            const uint32_t room = saver.GetPosition();
            if (fitted)
                EXPECT_TRUE(saver.ResizeRoom(room, 0, fit.m_Guess));
            else
                saver.WriteBytes(list.data(), fit.m_Listed);
            EXPECT_TRUE(saver.BeginChunk(5, 2, fit.m_Tail / 2 <= 0xFFFF));
            saver.WriteBytes(tail.data(), fit.m_Tail / 2);
            saver.EndChunk();
            saver.WriteBytes(tail.data(), fit.m_Tail - fit.m_Tail / 2);
            if (fitted)
            {
                EXPECT_TRUE(saver.ResizeRoom(room, fit.m_Guess, fit.m_Listed));
                EXPECT_TRUE(saver.WriteBytesAtPos(list.data(), fit.m_Listed, room));
            }
            saver.Write(static_cast<uint8_t>(0x99));
            saver.EndChunk();
            EXPECT_TRUE(saver.Finish());
            return memory.Bytes();
        };
        const std::string expected = save(false);
        const std::string fitted = save(true);
        EXPECT_EQ(fitted.size(), expected.size()) << fit.m_Guess << " -> " << fit.m_Listed;
        EXPECT_TRUE(fitted == expected) << fit.m_Guess << " -> " << fit.m_Listed;
    }

    SMemory memory;
    CGameSaver saver;
    ASSERT_TRUE(saver.Init(memory.m_Writer));
    ASSERT_TRUE(saver.BeginChunk(3, 1, false));
    saver.Write(1u);
    const uint32_t end = saver.GetPosition();
    EXPECT_FALSE(saver.ResizeRoom(end - 6, 0, 8)) << "the room starts in the chunk's header";
    EXPECT_TRUE(saver.HasFailed());
    CGameSaver beyond;
    ASSERT_TRUE(beyond.Init(SMemory().m_Writer));
    ASSERT_TRUE(beyond.BeginChunk(3, 1, false));
    beyond.Write(1u);
    EXPECT_FALSE(beyond.ResizeRoom(beyond.GetPosition() - 2, 4, 8)) << "the room runs past what was written";
    EXPECT_FALSE(beyond.Finish());

    auto hidden = std::make_shared<Tovra::Test::CHiddenDataStream>();
    CGameSaver elsewhere;
    ASSERT_TRUE(elsewhere.Init(StreamWriter::Create(hidden, false)));
    ASSERT_TRUE(elsewhere.BeginChunk(3, 1, false));
    EXPECT_FALSE(elsewhere.WritesMemoryInPlace());
    EXPECT_FALSE(elsewhere.ResizeRoom(elsewhere.GetPosition(), 0, 8)) << "a stream not written in place";
}

// Chunk headers and compact numbers have a quick way for bytes in memory and the checked way for a stream;
// both must give the same answer, version, position and failure for every header, whole or damaged.
TEST(ObjectStream, ChunkHeadersReadInMemoryAndThroughAStreamAgree)
{
    SMemory memory;
    CGameSaver saver;
    saver.Init(memory.m_Writer);
    saver.BeginChunk(3, 1, false);
    saver.WriteCompact(0x90);
    saver.BeginChunk(5, 2, true);
    saver.WriteCompact(7);
    saver.EndChunk();
    saver.EndChunk();
    saver.BeginChunk(2, 0, true);
    saver.EndChunk();
    ASSERT_TRUE(saver.Finish());
    const std::string good = memory.Bytes();
    // 12: outer header (4 bytes), 16-17: the two-byte number, 18: inner header (3 bytes), 21: 7, 22: last.
    ASSERT_EQ(Hex(good.substr(12, 13)), "13 0A 00 00 80 90 A5 04 00 07 82 03 00");
    const struct
    {
        const char* m_What;
        size_t m_At;
        std::string m_Bytes;
    } cases[] = {
        {"intact", 0, ""},
        {"outer of another id", 12, "\x14"},
        {"outer short form", 12, "\x93"},
        {"outer smaller than its header", 13, std::string("\x03\x00\x00", 3)},
        {"outer past the body", 13, std::string("\x40\x00\x00", 3)},
        {"outer shorter than its content", 13, std::string("\x08\x00\x00", 3)},
        {"inner of another id", 18, "\xA6"},
        {"inner long form", 18, "\x25"},
        {"inner past the outer", 19, "\x09"},
        {"inner as small as its header", 19, "\x03"},
        {"number of three bytes", 16, "\xC0"},
        {"last chunk cut to one byte", 22, std::string("\x82\x01\x00", 3)},
    };
    CCapturedLog quiet;
    for (const auto& row : cases)
    {
        std::string bytes = good;
        bytes.replace(row.m_At, row.m_Bytes.size(), row.m_Bytes);
        std::string trace[2];
        for (int hidden = 0; hidden < 2; ++hidden)
        {
            CGameLoader loader;
            ASSERT_TRUE(loader.InitLoader(hidden == 1 ? HiddenReaderOn(bytes) : ReaderOn(bytes)))
                << row.m_What;
            std::string& out = trace[hidden];
            uint8_t version = 9;
            uint32_t number = 99;
            const auto note = [&](const char* step, bool result, uint32_t value)
            {
                out += std::string(step) + "=" + std::to_string(result) + "," + std::to_string(value) + "@" +
                       std::to_string(loader.GetPosition()) + (loader.HasFailed() ? "F" : "") + " ";
            };
            bool result = loader.BeginChunk(3, version);
            note("outer", result, version);
            result = loader.ReadCompact(number);
            note("number", result, number);
            result = loader.BeginChunk(5, version);
            note("inner", result, version);
            result = loader.ReadCompact(number);
            note("seven", result, number);
            for (int i = 0; i < 2; ++i)
            {
                result = loader.EndChunk();
                note("end", result, loader.GetDepth());
            }
            result = loader.BeginChunk(2, version);
            note("last", result, version);
            result = loader.EndChunk();
            note("end", result, loader.GetDepth());
        }
        EXPECT_EQ(trace[0], trace[1]) << row.m_What;
        if (row.m_At == 0)
        {
            EXPECT_EQ(trace[0],
                      "outer=1,1@16 number=1,144@18 inner=1,2@21 seven=1,7@22 end=1,1@22 end=1,0@22 "
                      "last=1,0@25 end=1,0@25 ");
        }
    }
}

TEST(ObjectStream, ChunkTooLargeForItsSizeFieldFailsTheSave)
{
    for (const uint32_t content : {0xFFFFu - 3, 0xFFFFu - 2})
    {
        SMemory memory;
        CGameSaver saver;
        saver.Init(memory.m_Writer);
        saver.BeginChunk(1, 0, true);
        const std::string filler(content, 'x');
        saver.WriteBytes(filler.data(), content);
        CCapturedLog log;
        saver.EndChunk();
        EXPECT_EQ(saver.Finish(), content == 0xFFFFu - 3) << content;
    }
}

// Records inside a record are written straight into a memory stream's room, and through the writer when the
// stream's bytes are not in memory; the bytes must be the same, also where a record or a name reaches past
// the room the saver holds (it starts at 4 KB), and a nested chunk too large fails the save either way.
TEST(ObjectStream, NestedRecordsInMemoryAndThroughAStreamGiveTheSameBytes)
{
    const struct
    {
        const char* m_What;
        uint32_t m_Records;
        uint32_t m_NameLength;
        uint32_t m_Filler;
        bool m_Finishes;
    } cases[] = {
        {"empty names", 40, 0, 0, true},
        {"one-byte names", 700, 1, 0, true},
        {"longest one-byte length", 300, 0x7F, 0, true},
        {"two-byte length", 300, 0x80, 0, true},
        {"long names", 40, 300, 0, true},
        {"short chunk just fits", 1, 3, 0xFFFF - 4, true},
        {"short chunk one byte over", 1, 3, 0xFFFF - 3, false},
    };
    CCapturedLog quiet;
    for (const auto& row : cases)
    {
        std::string bytes[2];
        bool finished[2] = {};
        for (int hidden = 0; hidden < 2; ++hidden)
        {
            SMemory memory;
            auto stream = std::make_shared<Tovra::Test::CHiddenDataStream>();
            std::shared_ptr<IStreamWriter> writer =
                hidden == 1 ? StreamWriter::Create(stream, false) : memory.m_Writer;
            CGameSaver saver;
            ASSERT_TRUE(saver.Init(writer));
            saver.BeginChunk(3, 1, false);
            const std::string filler(row.m_Filler, 'f');
            for (uint32_t i = 0; i < row.m_Records; ++i)
            {
                saver.BeginChunk(static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 4), (i & 1) != 0);
                saver.Write(std::string(row.m_NameLength, static_cast<char>('a' + i % 26)));
                saver.BeginChunk(4, 2, row.m_Filler > 0);
                saver.WriteCompact(i);
                saver.WriteBytes(filler.data(), row.m_Filler);
                saver.EndChunk();
                saver.EndChunk();
            }
            saver.EndChunk();
            finished[hidden] = saver.Finish();
            if (hidden == 1)
            {
                stream->Inner().Seek(0, SEEK_ORIGIN_BEGIN);
                bytes[1].resize(stream->GetSize());
                stream->Inner().Read(bytes[1].data(), stream->GetSize());
            }
            else
            {
                bytes[0] = memory.Bytes();
            }
        }
        EXPECT_EQ(finished[0], row.m_Finishes) << row.m_What;
        EXPECT_EQ(finished[1], row.m_Finishes) << row.m_What;
        if (row.m_Finishes)
        {
            EXPECT_TRUE(bytes[0] == bytes[1]) << row.m_What;
            CGameLoader loader;
            ASSERT_TRUE(loader.InitLoader(ReaderOn(bytes[0]))) << row.m_What;
            uint8_t version = 0;
            ASSERT_TRUE(loader.BeginChunk(3, version)) << row.m_What;
            for (uint32_t i = 0; i < row.m_Records; ++i)
            {
                ASSERT_TRUE(loader.BeginChunk(static_cast<uint8_t>(i & 0x0F), version)) << row.m_What << i;
                EXPECT_EQ(version, (i >> 4) & 0x07) << row.m_What << i;
                std::string name;
                ASSERT_TRUE(loader.Read(name)) << row.m_What << i;
                EXPECT_EQ(name, std::string(row.m_NameLength, static_cast<char>('a' + i % 26)));
                ASSERT_TRUE(loader.BeginChunk(4, version)) << row.m_What << i;
                uint32_t number = 0;
                ASSERT_TRUE(loader.ReadCompact(number));
                EXPECT_EQ(number, i);
                EXPECT_TRUE(loader.EndChunk());
                EXPECT_TRUE(loader.EndChunk());
            }
            EXPECT_TRUE(loader.EndChunk()) << row.m_What;
        }
    }
}

TEST(ObjectStream, FieldLengthsFollowTheSizeHint)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    lamp->m_Level = 5;
    lamp->m_Title = std::string(200, 't');
    const std::string bytes = SaveObjects({lamp.get()});
    const uint32_t level = CSwitch::GetStaticTypeInfo()->FindField("Level")->GetUniqueNumber();
    ASSERT_LT(level, 128u);
    // Level: its number, a one-byte length 4 and the value.
    EXPECT_NE(bytes.find(std::string{static_cast<char>(level), 0x04, 0x05, 0x00, 0x00, 0x00}),
              std::string::npos);
    // Title: a three-byte length of 202 (two length bytes and 200 characters).
    EXPECT_NE(bytes.find(std::string("\xC0\x00\xCA\x80\xC8", 5)), std::string::npos);

    auto loaded = MakeObject<CSwitch>("loaded");
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    EXPECT_EQ(loaded->m_Level, 5);
    EXPECT_EQ(loaded->m_Title, lamp->m_Title);
}

// A class first used after a program's others: its fields are numbered past the first 127, as most of a
// game's are, so each entry's number takes two bytes.
class CLateLamp : public CRttiClass
{
    TV_RTTI_CLASS(CLateLamp, CRttiClass)
public:
    const std::string& GetName() const override { return m_ObjectName; }
    void SetName(const std::string& name) override { m_ObjectName = name; }

    std::string m_ObjectName;
    int32_t m_Level = 0;
    std::string m_Title;
    float m_Glow = 0.0f;
};

TV_RTTI_IMPLEMENT(CLateLamp, 0)
bool CLateLamp::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Fields made and dropped first push the numbers past one byte's.
    std::vector<std::shared_ptr<CClassField>> spare;
    while (GetFieldNumberCount() < 200)
        spare.push_back(CreateField("", "Spare", &CLateLamp::m_Level));
    type->AddField(CreateField("", "Level", &CLateLamp::m_Level));
    type->AddField(CreateField("", "Title", &CLateLamp::m_Title));
    type->AddField(CreateField("", "Glow", &CLateLamp::m_Glow));
    return true;
}

TEST(ObjectStream, FieldsNumberedPastOneByteLoadFromMemoryAndFromAStream)
{
    auto lamp = MakeObject<CLateLamp>("lamp");
    const auto number = [](const char* name)
    { return CLateLamp::GetStaticTypeInfo()->FindField(name)->GetUniqueNumber(); };
    ASSERT_GE(number("Level"), 128u);
    ASSERT_LE(number("Glow"), 0x3FFFu);
    lamp->m_Level = -7;
    lamp->m_Title = "far";
    lamp->m_Glow = 0.25f;
    const std::string bytes = SaveObjects({lamp.get(), lamp.get()});
    // Level: a two-byte number, a one-byte length 4 and the value.
    const uint32_t level = number("Level");
    EXPECT_NE(bytes.find(std::string{static_cast<char>(0x80 | (level >> 8)), static_cast<char>(level & 0xFF),
                                     0x04, static_cast<char>(0xF9), static_cast<char>(0xFF),
                                     static_cast<char>(0xFF), static_cast<char>(0xFF)}),
              std::string::npos);
    for (const bool hidden : {false, true})
    {
        auto first = MakeObject<CLateLamp>("first");
        auto second = MakeObject<CLateLamp>("second");
        CGameLoader loader;
        ASSERT_TRUE(loader.InitLoader(hidden ? HiddenReaderOn(bytes) : ReaderOn(bytes))) << hidden;
        for (const auto& loaded : {first, second})
        {
            ASSERT_TRUE(loaded->Load(loader, nullptr)) << hidden;
            EXPECT_EQ(loaded->m_Level, -7) << hidden;
            EXPECT_EQ(loaded->m_Title, "far") << hidden;
            EXPECT_EQ(loaded->m_Glow, 0.25f) << hidden;
        }
        EXPECT_FALSE(loader.HasFailed()) << hidden;
    }
    // Cut inside the second record's entries, the load fails instead of reading past the end.
    for (size_t cut = bytes.size() - 12; cut < bytes.size(); ++cut)
    {
        auto first = MakeObject<CLateLamp>("first");
        auto second = MakeObject<CLateLamp>("second");
        EXPECT_FALSE(LoadAll(bytes.substr(0, cut), {first.get(), second.get()})) << cut;
    }
}

TEST(ObjectStream, ValueLongerThanItsReservedWidthGetsTheLongForm)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    lamp->m_Title = std::string(0x200000, 'q');
    bool finished = false;
    const std::string bytes = SaveObjects({lamp.get()}, &finished);
    ASSERT_TRUE(finished);
    auto loaded = MakeObject<CSwitch>("loaded");
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    EXPECT_EQ(loaded->m_Title.size(), lamp->m_Title.size());
}

TEST(ObjectStream, ValuesWrittenInPlaceGiveTheBytesOfValuesMeasuredFirst)
{
    // Values written straight into memory (the length patched afterwards, moved up when it needs the long
    // form) against the same values measured in a buffer of their own, as a stream without memory gets.
    for (const size_t titleLength : {size_t{0}, size_t{5}, size_t{0x3FFF}, size_t{0x4000}, size_t{0x200000}})
    {
        auto lamp = MakeObject<CBigSwitch>("lamp");
        lamp->m_Title = std::string(titleLength, 'q');
        lamp->m_Level = 77;
        lamp->m_Tags = {"one", std::string(300, 't')};
        lamp->m_Custom = "custom";
        const std::string inPlace = SaveObjects({lamp.get(), lamp.get()});

        auto hidden = std::make_shared<Tovra::Test::CHiddenDataStream>();
        CGameSaver saver;
        ASSERT_TRUE(saver.Init(StreamWriter::Create(hidden, false)));
        lamp->Save(saver);
        lamp->Save(saver);
        ASSERT_TRUE(saver.Finish());
        ASSERT_EQ(inPlace.size(), hidden->Bytes().size()) << titleLength;
        EXPECT_TRUE(inPlace == hidden->Bytes()) << titleLength;

        auto first = MakeObject<CBigSwitch>("first");
        auto second = MakeObject<CBigSwitch>("second");
        ASSERT_TRUE(LoadAll(inPlace, {first.get(), second.get()})) << titleLength;
        EXPECT_EQ(second->m_Title.size(), titleLength);
        EXPECT_EQ(second->m_Tags, lamp->m_Tags);
        EXPECT_EQ(second->m_Custom, "custom");
    }
}

// The same records saved into a memory stream (written in place) and into a stream without its bytes
// (every value through the writer), with the stream's owner writing between records in both: the bytes
// must be the same, the owner's where it wrote them.
TEST(ObjectStream, InPlaceSavingKeepsTheStreamWholeBetweenRecords)
{
    auto lamp = MakeObject<CBigSwitch>("lamp");
    lamp->m_Title = "in place";
    lamp->m_Tags = {"a", "b"};
    lamp->m_Custom = "custom";
    const auto save = [&](const std::shared_ptr<IStream>& stream, bool inMemory)
    {
        std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
        writer->WriteText("pre");
        CGameSaver saver;
        EXPECT_TRUE(saver.Init(writer));
        EXPECT_TRUE(lamp->Save(saver));
        // Between records the stream holds everything the saver wrote.
        EXPECT_EQ(stream->GetSize(), saver.GetPosition());
        writer->WriteText("owner");
        EXPECT_TRUE(lamp->Save(saver));
        EXPECT_TRUE(saver.BeginChunk(3, 1, false));
        // The field writer writes at the saver's position, and asking it for its stream hands over every
        // byte so far.
        const std::shared_ptr<IStreamWriter>& fieldWriter = saver.GetFieldWriter();
        ASSERT_NE(fieldWriter, nullptr);
        EXPECT_EQ(fieldWriter->Write(0x01020304u), 4u);
        saver.AddWritten(4);
        if (inMemory)
        {
            EXPECT_EQ(fieldWriter->GetStream()->GetSize(), saver.GetPosition());
        }
        EXPECT_EQ(fieldWriter->WriteCompactString("value"), 6u);
        saver.AddWritten(6);
        saver.EndChunk();
        EXPECT_TRUE(saver.Finish());
    };
    std::shared_ptr<IStream> memory = MemoryStream::Create();
    save(memory, true);
    auto hidden = std::make_shared<Tovra::Test::CHiddenDataStream>();
    save(hidden, false);
    const std::string inPlace(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    ASSERT_EQ(inPlace.size(), hidden->Bytes().size());
    EXPECT_TRUE(inPlace == hidden->Bytes());
    EXPECT_EQ(inPlace.substr(0, 3), "pre");
    EXPECT_NE(inPlace.find("owner"), std::string::npos);
}

TEST(ObjectStream, ASaverGivenUpPartWayLeavesItsBytesInTheStream)
{
    SMemory memory;
    uint32_t position = 0;
    {
        CGameSaver saver;
        ASSERT_TRUE(saver.Init(memory.m_Writer));
        ASSERT_TRUE(saver.BeginChunk(3, 1, false));
        saver.WriteBytes("abcde", 5);
        position = saver.GetPosition();
    }
    EXPECT_EQ(position, 12u + 4u + 5u);
    ASSERT_EQ(memory.m_Stream->GetSize(), position);
    EXPECT_EQ(memory.Bytes().substr(16), "abcde");
}

TEST(ObjectStream, BoundedValueReaderStopsAtItsBytesAndTheLoaderMovesPastThem)
{
    SMemory memory;
    CGameSaver saver;
    ASSERT_TRUE(saver.Init(memory.m_Writer));
    ASSERT_TRUE(saver.BeginChunk(3, 1, false));
    saver.WriteBytes("abcdefgh", 8);
    saver.EndChunk();
    ASSERT_TRUE(saver.Finish());

    // Bytes in memory are read directly, a file's through its stream: both behave alike.
    for (bool hidden : {false, true})
    {
        SCOPED_TRACE(hidden ? "stream without its bytes" : "bytes in memory");
        CheckBoundedValues(hidden ? HiddenReaderOn(memory.Bytes()) : ReaderOn(memory.Bytes()));
    }
}

namespace
{
void CheckBoundedValues(const std::shared_ptr<IStreamReader>& reader)
{
    CGameLoader loader;
    ASSERT_TRUE(loader.InitLoader(reader));
    uint8_t version = 0;
    ASSERT_TRUE(loader.BeginChunk(3, version));
    IStreamReader* outer = loader.BeginBoundedValue(6);
    ASSERT_NE(outer, nullptr);
    char byte = 0;
    EXPECT_EQ(outer->Read(byte), 1u);
    EXPECT_EQ(byte, 'a');
    // A nested value of three bytes: reading more gives only its own, seeking cannot leave it.
    IStreamReader* inner = loader.BeginBoundedValue(3);
    ASSERT_NE(inner, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(inner->Read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "bcd");
    EXPECT_EQ(inner->GetStream()->GetSize(), 3u);
    EXPECT_FALSE(inner->GetStream()->Seek(4, SEEK_ORIGIN_BEGIN));
    EXPECT_TRUE(inner->GetStream()->Seek(-2, SEEK_ORIGIN_END));
    EXPECT_EQ(inner->Read(byte), 1u);
    EXPECT_EQ(byte, 'c');
    EXPECT_TRUE(loader.EndBoundedValue());
    EXPECT_EQ(outer->Read(byte), 1u);
    EXPECT_EQ(byte, 'e');
    // Whatever the value read, the loader continues after it.
    EXPECT_TRUE(loader.EndBoundedValue());
    EXPECT_EQ(loader.GetRemaining(), 2u);
    // A value longer than what its chunk has left fails the load.
    {
        CCapturedLog log;
        EXPECT_EQ(loader.BeginBoundedValue(3), nullptr);
    }
    EXPECT_TRUE(loader.HasFailed());
}
} // namespace

// What one typed read of a value answers: the count, the value's bytes and where the value's reader stands.
template <class T>
std::string Outcome(IStreamReader& reader, T value)
{
    const uint32_t count = reader.Read(value);
    std::string text = std::to_string(count) + ":";
    if constexpr (std::is_same_v<T, std::string>)
    {
        text += value;
    }
    else
    {
        text.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return text + "@" + std::to_string(reader.GetStream()->Tell());
}

TEST(ObjectStream, ValueReadersInMemoryAndThroughAStreamAgreeWhereAValueIsCutShort)
{
    using SRead = std::string (*)(IStreamReader&);
    const struct
    {
        const char* m_Name;
        SRead m_Read;
    } reads[] = {
        {"byte", [](IStreamReader& r) { return Outcome(r, uint8_t(0x11)); }},
        {"bool", [](IStreamReader& r) { return Outcome(r, true); }},
        {"int16", [](IStreamReader& r) { return Outcome(r, int16_t(0x2222)); }},
        {"uint32", [](IStreamReader& r) { return Outcome(r, uint32_t(0x33333333)); }},
        {"float", [](IStreamReader& r) { return Outcome(r, 4.5f); }},
        {"int64", [](IStreamReader& r) { return Outcome(r, int64_t(0x5555555555555555)); }},
        {"guid", [](IStreamReader& r) { return Outcome(r, NILO_GUID()); }},
        {"string", [](IStreamReader& r) { return Outcome(r, std::string("old")); }},
        {"compact string",
         [](IStreamReader& r)
         {
             std::string value = "old";
             const uint32_t count = r.ReadCompactString(value);
             return std::to_string(count) + ":" + value + "@" + std::to_string(r.GetStream()->Tell());
         }},
        {"bytes",
         [](IStreamReader& r)
         {
             char buffer[12] = {};
             const uint32_t count = r.Read(buffer, sizeof buffer);
             return std::to_string(count) + ":" + std::string(buffer, count) + "@" +
                    std::to_string(r.GetStream()->Tell());
         }},
    };
    // A four-byte length and a one-byte compact length, and a two-byte compact length: every read meets
    // every cut from nothing to the whole run, twice over so that a second read starts where the first left.
    const std::string payloads[] = {std::string("\x05\x00\x00\x00hello-world-pattern-0123", 28),
                                    std::string("\x80\x03" "abcdefghijklmnopqrstuvwxyz", 28)};
    CCapturedLog quiet;
    for (const std::string& payload : payloads)
    {
        SMemory memory;
        CGameSaver saver;
        ASSERT_TRUE(saver.Init(memory.m_Writer));
        ASSERT_TRUE(saver.BeginChunk(3, 1, false));
        saver.WriteBytes(payload.data(), static_cast<uint32_t>(payload.size()));
        saver.EndChunk();
        ASSERT_TRUE(saver.Finish());
        for (const auto& read : reads)
        {
            for (uint32_t cut = 0; cut <= payload.size(); ++cut)
            {
                std::string outcome[2];
                for (int hidden = 0; hidden < 2; ++hidden)
                {
                    CGameLoader loader;
                    ASSERT_TRUE(loader.InitLoader(hidden == 1 ? HiddenReaderOn(memory.Bytes())
                                                              : ReaderOn(memory.Bytes())));
                    uint8_t version = 0;
                    ASSERT_TRUE(loader.BeginChunk(3, version));
                    IStreamReader* value = loader.BeginBoundedValue(cut);
                    ASSERT_NE(value, nullptr);
                    outcome[hidden] = read.m_Read(*value);
                    outcome[hidden] += "|" + read.m_Read(*value);
                    EXPECT_TRUE(loader.EndBoundedValue());
                    EXPECT_EQ(loader.GetRemaining(), payload.size() - cut);
                }
                EXPECT_EQ(outcome[0], outcome[1]) << read.m_Name << ", " << cut << " of " << payload.size();
            }
        }
    }
}

// The loader takes a plain value straight from its bytes when they hold it whole, and reads it through a
// value reader otherwise: at every length of its record, from nothing to longer than its type, the member
// must end as the reader alone leaves it, and a whole value must be taken without the reader.
TEST(ObjectStream, PlainValuesTakenFromTheirBytesEndAsTheReaderLeavesThem)
{
    const auto floats = [](std::initializer_list<float> values)
    {
        std::string bytes;
        for (const float value : values)
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return bytes;
    };
    const struct
    {
        const char* m_Field;
        std::string m_Bytes;
        // The length from which the bytes hold the value whole; 0 for a field always read through a reader.
        uint32_t m_Whole;
    } values[] = {
        {"Brightness", std::string("\xFE\xFF\xFF\xFF", 4), 4},
        {"Mask", "\x01\x02\x03\x84", 4},
        {"On", std::string("\x00", 1), 1},
        {"On", "\x02", 1},
        {"Label", "\x05hello", 6},
        {"Label", "\x80\x03" "abc", 5},
        // A length past the record's end, and an invalid first byte of a length.
        {"Label", "\x09" "abc", 0},
        {"Label", "\xF8" "abc", 0},
        {"Position", floats({1.5f, -2.25f}), 8},
        {"Tint", "\x80\x40\x20\xFF", 4},
        {"Rotation", floats({0.5f, 0.25f, -1.0f, 2.0f}), 16},
        // Identifiers and references keep to their readers.
        {"Id", std::string(20, '\x07'), 0},
        {"Target", std::string(20, '\x07'), 0},
    };
    for (const auto& value : values)
    {
        const std::shared_ptr<CClassField> field = CLamp::GetStaticTypeInfo()->FindField(value.m_Field);
        ASSERT_NE(field, nullptr) << value.m_Field;
        // Trailing bytes beyond the value, as a record written by a later build could carry.
        const std::string payload = value.m_Bytes + "xyz";
        for (uint32_t length = 0; length <= payload.size(); ++length)
        {
            auto taken = MakeObject<CLamp>("taken");
            auto read = MakeObject<CLamp>("read");
            const bool whole = field->LoadFromBytes(taken.get(), reinterpret_cast<const uint8_t*>(payload.data()),
                                                    length);
            if (!whole)
                field->LoadBinary(taken.get(), *ReaderOn(payload.substr(0, length)));
            field->LoadBinary(read.get(), *ReaderOn(payload.substr(0, length)));
            std::string takenText;
            std::string readText;
            field->ToString(taken.get(), takenText);
            field->ToString(read.get(), readText);
            EXPECT_EQ(takenText, readText) << value.m_Field << " " << Hex(value.m_Bytes) << ", " << length;
            EXPECT_EQ(whole, value.m_Whole != 0 && length >= value.m_Whole)
                << value.m_Field << " " << Hex(value.m_Bytes) << ", " << length;
        }
    }
}

// Loaded from memory (values taken from their bytes) and through a stream that hides its bytes (every value
// through a reader), the same record gives the same object, and the record after it loads too.
TEST(ObjectStream, ARecordLoadsAlikeFromMemoryAndThroughAStream)
{
    auto source = MakeObject<CLamp>("source");
    source->m_Brightness = -7;
    source->m_Mask = 0xA5A5A5A5u;
    source->m_On = false;
    source->m_Label = std::string(40, 'L');
    source->m_Position = vec2{3.5f, -1.0f};
    source->m_Tint = color{0.2f, 0.4f, 0.6f, 0.8f};
    source->m_Rotation = quaternion{0.1f, 0.2f, 0.3f, 0.4f};
    source->m_Numbers = {4, 5};
    auto second = MakeObject<CLamp>("second");
    second->m_Label = "second";
    const std::string bytes = SaveObjects({source.get(), second.get()});
    std::string texts[2];
    for (int hidden = 0; hidden < 2; ++hidden)
    {
        auto loaded = MakeObject<CLamp>("loaded");
        auto after = MakeObject<CLamp>("after");
        CGameLoader loader;
        ASSERT_TRUE(loader.InitLoader(hidden == 1 ? HiddenReaderOn(bytes) : ReaderOn(bytes)));
        ASSERT_TRUE(loaded->Load(loader, nullptr));
        ASSERT_TRUE(after->Load(loader, nullptr));
        EXPECT_FALSE(loader.HasFailed());
        EXPECT_EQ(loaded->m_Brightness, -7);
        EXPECT_EQ(loaded->m_Label, std::string(40, 'L'));
        EXPECT_EQ(loaded->m_Position, (vec2{3.5f, -1.0f}));
        EXPECT_EQ(loaded->m_Numbers, (std::vector<int32_t>{4, 5}));
        EXPECT_EQ(after->m_Label, "second");
        const auto type = CLamp::GetStaticTypeInfo();
        for (uint32_t i = 0; i < type->GetFieldCount(); ++i)
        {
            std::string text;
            type->GetField(i)->ToString(loaded.get(), text);
            texts[hidden] += text + "|";
        }
    }
    EXPECT_EQ(texts[0], texts[1]);
}

// A switch that keeps a note of its own as custom data, and has no field that is always saved.
class CNotedSwitch : public CSwitch
{
    TV_RTTI_CLASS(CNotedSwitch, CSwitch)
public:
    std::string m_Note;
    bool HasCustomData(bool /*binary*/) override { return !m_Note.empty(); }
    bool SaveCustomData(IStreamWriter& writer) override { return writer.WriteCompactString(m_Note) > 0; }
    bool LoadCustomData(IStreamReader& reader, const CGuidReplacer* /*replacer*/) override
    {
        return reader.ReadCompactString(m_Note) > 0;
    }
};

TV_RTTI_IMPLEMENT(CNotedSwitch, 0)
bool CNotedSwitch::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

namespace
{
// The object saved records times inside one chunk, in memory (written in place) or through a stream that
// does not show its bytes (every value through the writer); the stream's bytes, empty when it did not finish.
std::string SaveRepeatedInAChunk(CRttiClass& object, int records, bool hidden)
{
    SMemory memory;
    auto stream = std::make_shared<Tovra::Test::CHiddenDataStream>();
    CGameSaver saver;
    if (!saver.Init(hidden ? StreamWriter::Create(stream, false) : memory.m_Writer))
    {
        return {};
    }
    saver.BeginChunk(3, 1, false);
    for (int i = 0; i < records; ++i)
    {
        object.Save(saver);
    }
    saver.EndChunk();
    if (!saver.Finish())
    {
        return {};
    }
    return hidden ? stream->Bytes() : memory.Bytes();
}
} // namespace

// In memory the record of an object whose fields are all at their defaults, with no connected event and no
// data of its own, is put in as one piece; a stream that does not show its bytes always takes the general
// writer. Each way an object keeps or leaves that form gives the same bytes both ways, and reads back. The
// 3,000 records cross the memory stream's growth at every offset of a record, where the room ahead is short.
TEST(ObjectStream, ARecordOfDefaultsPutInOnePieceHasTheBytesOfTheGeneralWriter)
{
    const struct
    {
        const char* m_What;
        void (*m_Change)(CNotedSwitch& object, CSwitch& target);
        // The record's bytes where it is a fixed piece; empty for a general record.
        const char* m_Record;
    } cases[] = {
        {"at defaults", [](CNotedSwitch&, CSwitch&) {}, "24 07 00 00 00 00 00"},
        {"flag fields set", [](CNotedSwitch& object, CSwitch&) { object.SetBoolFields(0x80000005u); },
         "24 0B 00 00 00 01 05 00 00 80 00"},
        {"an event without connections", [](CNotedSwitch& object, CSwitch&) { object.GetTrigger("OnHide"); },
         "24 07 00 00 00 00 00"},
        {"a field changed", [](CNotedSwitch& object, CSwitch&) { object.m_Level = 5; }, ""},
        {"a field changed with flag fields",
         [](CNotedSwitch& object, CSwitch&)
         {
             object.m_Speed = 0.5f;
             object.SetBoolFields(1);
         },
         ""},
        {"a vector field filled", [](CNotedSwitch& object, CSwitch&) { object.m_Values = {4}; }, ""},
        {"a connected event",
         [](CNotedSwitch& object, CSwitch& target) { object.ConnectTriggerTo("OnShow", &target, "Show"); }, ""},
        {"an empty connection", [](CNotedSwitch& object, CSwitch&) { object.GetTrigger("OnShow")->AddEmpty(); },
         ""},
        {"custom data", [](CNotedSwitch& object, CSwitch&) { object.m_Note = "note"; }, ""},
    };
    constexpr int kRecords = 3000;
    for (const auto& row : cases)
    {
        auto target = MakeObject<CSwitch>("target");
        auto object = MakeObject<CNotedSwitch>("object");
        row.m_Change(*object, *target);
        const std::string inPlace = SaveRepeatedInAChunk(*object, kRecords, false);
        const std::string general = SaveRepeatedInAChunk(*object, kRecords, true);
        ASSERT_FALSE(inPlace.empty()) << row.m_What;
        ASSERT_EQ(inPlace.size(), general.size()) << row.m_What;
        EXPECT_TRUE(inPlace == general) << row.m_What;
        // The header (12 bytes) and the outer chunk's (4) come first.
        const std::string record(row.m_Record);
        if (!record.empty())
        {
            EXPECT_EQ(Hex(inPlace.substr(16, (record.size() + 1) / 3)), record) << row.m_What;
        }
        // Asked directly, the record comes at the start of the 16 bytes and leaves those after it as they
        // were; an object without the fixed record is told so.
        uint8_t piece[CGameSaver::kAppendedChunkWidth];
        std::memset(piece, 0xA5, sizeof piece);
        uint32_t length = 0;
        const auto* type = object->GetTypeInfo().get();
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(object->GetDefaultsRecord(*type, piece, length), !record.empty()) << row.m_What;
        if (!record.empty())
        {
            ASSERT_EQ(length, (record.size() + 1) / 3) << row.m_What;
            EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(piece), length)), record) << row.m_What;
            for (uint32_t i = length; i < sizeof piece; ++i)
                EXPECT_EQ(piece[i], 0xA5) << row.m_What << ", byte " << i;
        }

        CGameLoader loader;
        ASSERT_TRUE(loader.InitLoader(ReaderOn(inPlace))) << row.m_What;
        uint8_t version = 0;
        ASSERT_TRUE(loader.BeginChunk(3, version)) << row.m_What;
        for (int i = 0; i < kRecords; ++i)
        {
            auto loaded = MakeObject<CNotedSwitch>("loaded");
            ASSERT_TRUE(loaded->Load(loader, nullptr)) << row.m_What << " " << i;
            if (i == 0 || i == kRecords - 1)
            {
                EXPECT_EQ(loaded->GetBoolFields(), object->GetBoolFields()) << row.m_What;
                EXPECT_EQ(loaded->m_Level, object->m_Level) << row.m_What;
                EXPECT_EQ(loaded->m_Speed, object->m_Speed) << row.m_What;
                EXPECT_EQ(loaded->m_Values, object->m_Values) << row.m_What;
                EXPECT_EQ(loaded->m_Note, object->m_Note) << row.m_What;
                const std::shared_ptr<CTrigger> shown = object->FindTrigger("OnShow");
                const std::shared_ptr<CTrigger> loadedShown = loaded->FindTrigger("OnShow");
                EXPECT_EQ(loadedShown ? loadedShown->GetCount() : 0u, shown ? shown->GetCount() : 0u)
                    << row.m_What;
            }
        }
        EXPECT_TRUE(loader.EndChunk()) << row.m_What;
        EXPECT_FALSE(loader.HasFailed()) << row.m_What;
    }
}

// A record of defaults one chunk past the nesting limit fails the save as the general writer's does.
TEST(ObjectStream, ARecordOfDefaultsBeyondTheNestingLimitFailsTheSave)
{
    CCapturedLog quiet;
    auto object = MakeObject<CNotedSwitch>("object");
    for (const bool hidden : {false, true})
    {
        for (const uint32_t depth : {kMaxChunkDepth - 1, kMaxChunkDepth})
        {
            SMemory memory;
            auto stream = std::make_shared<Tovra::Test::CHiddenDataStream>();
            CGameSaver saver;
            ASSERT_TRUE(saver.Init(hidden ? StreamWriter::Create(stream, false) : memory.m_Writer));
            for (uint32_t i = 0; i < depth; ++i)
            {
                saver.BeginChunk(3, 1, false);
            }
            object->Save(saver);
            for (uint32_t i = 0; i < depth; ++i)
            {
                saver.EndChunk();
            }
            EXPECT_EQ(saver.Finish(), depth < kMaxChunkDepth) << hidden << " " << depth;
        }
    }
}

TEST(ObjectStream, RoundTripsFieldsTriggersBoolWordAndCustomData)
{
    auto source = MakeObject<CBigSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    source->m_Level = -3;
    source->m_Speed = 0.25f;
    source->m_Values = {1, 2, 3};
    source->m_Note = "note";
    source->m_Custom = "custom bytes";
    source->SetBoolFields(0x5);
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnExtra", target.get(), "OnEvent"));
    source->GetTrigger("OnShow")->AddEmpty();
    source->GetTrigger("OnHide");
    bool finished = false;
    const std::string bytes = SaveObjects({source.get()}, &finished);
    ASSERT_TRUE(finished);

    auto loaded = MakeObject<CBigSwitch>("loaded");
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    EXPECT_EQ(loaded->m_Level, -3);
    EXPECT_EQ(loaded->m_Speed, 0.25f);
    EXPECT_EQ(loaded->m_Values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(loaded->m_Note, "note");
    EXPECT_EQ(loaded->m_Custom, "custom bytes");
    EXPECT_EQ(loaded->GetBoolFields(), 0x5u);
    // Only connected triggers travel.
    EXPECT_EQ(loaded->GetTriggerCount(), 2u);
    EXPECT_EQ(loaded->FindTrigger("OnShow")->GetCount(), 2u);
    EXPECT_EQ(loaded->FireTrigger("OnShow"), 1);
    EXPECT_EQ(loaded->FireTrigger("OnExtra"), 1);
    EXPECT_EQ(target->m_Shows, 1);
    EXPECT_EQ(target->m_LastSender, loaded);
}

// A static function registered on a class has no scope class; its connection is saved under the class that
// registered it, so loading finds the function again and the loaded trigger still calls it.
TEST(ObjectStream, ConnectionToAStaticFunctionResolvesOnLoad)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    ASSERT_TRUE(source->ConnectTriggerTo("OnCount", target.get(), "Reset"));
    bool finished = false;
    const std::string bytes = SaveObjects({source.get()}, &finished);
    ASSERT_TRUE(finished);

    auto loaded = MakeObject<CSwitch>("loaded");
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    auto* typed = dynamic_cast<CTriggerImpl<void(int32_t)>*>(loaded->FindTrigger("OnCount").get());
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->GetCount(), 1u);
    ASSERT_NE(typed->GetAt(0)->GetFunctionDef(), nullptr);
    EXPECT_EQ(typed->GetAt(0)->GetFunctionDef()->GetName(), "Reset");
    const int before = CSwitch::s_Resets;
    typed->FireWith(SEventCallInfo{loaded}, 4);
    EXPECT_EQ(CSwitch::s_Resets, before + 4);
}

TEST(ObjectStream, LoadingRecordWithoutBoolWordClearsIt)
{
    auto plain = MakeObject<CSwitch>("plain");
    const std::string bytes = SaveObjects({plain.get()});
    auto loaded = MakeObject<CSwitch>("loaded");
    loaded->SetBoolFields(0xFF);
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    EXPECT_EQ(loaded->GetBoolFields(), 0u);

    plain->SetBoolFields(0x80000000u);
    const std::string withWord = SaveObjects({plain.get()});
    EXPECT_EQ(Hex(withWord.substr(12, 11)), "24 0B 00 00 00 01 00 00 00 80 00");
}

TEST(ObjectStream, LoadsStreamWrittenByAnEarlierBuild)
{
    // Every kind of entry: scalar, string, vector and list fields, a string longer than a one-byte length,
    // the bool word, connected events (one with an empty connection) and custom data.
    auto target = MakeObject<CSwitch>("target");
    auto source = MakeObject<CBigSwitch>("source");
    source->m_Level = -123456;
    source->m_Title = std::string(300, 'w') + "end";
    source->m_Speed = 0.125f;
    source->m_Values = {1, -2, 70000};
    source->m_Note = "note with \"quotes\" & <marks>";
    source->m_Custom = "custom bytes";
    source->m_Tags = {"a", "", "third tag"};
    source->SetBoolFields(0x80000005u);
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    source->GetTrigger("OnShow")->AddEmpty();
    auto plain = MakeObject<CSwitch>("plain");
    plain->m_Level = 7;
    const std::string bytes =
        Tovra::Test::CommittedFixture("rtti/objects_before.bin", SaveObjects({source.get(), plain.get()}));
    ASSERT_FALSE(bytes.empty());

    auto loaded = MakeObject<CBigSwitch>("loaded");
    auto loadedPlain = MakeObject<CSwitch>("loadedPlain");
    ASSERT_TRUE(LoadAll(bytes, {loaded.get(), loadedPlain.get()}));
    EXPECT_EQ(loaded->m_Level, -123456);
    EXPECT_EQ(loaded->m_Title, std::string(300, 'w') + "end");
    EXPECT_EQ(loaded->m_Speed, 0.125f);
    EXPECT_EQ(loaded->m_Values, (std::vector<int32_t>{1, -2, 70000}));
    EXPECT_EQ(loaded->m_Note, "note with \"quotes\" & <marks>");
    EXPECT_EQ(loaded->m_Custom, "custom bytes");
    EXPECT_EQ(loaded->m_Tags, (std::vector<std::string>{"a", "", "third tag"}));
    EXPECT_EQ(loaded->GetBoolFields(), 0x80000005u);
    ASSERT_TRUE(loaded->FindTrigger("OnShow"));
    EXPECT_EQ(loaded->FindTrigger("OnShow")->GetCount(), 2u);
    EXPECT_EQ(loadedPlain->m_Level, 7);
    EXPECT_EQ(loadedPlain->m_Title, "switch");
}

TEST(ObjectStream, UnknownRetypedAndMissingMembersAreSkipped)
{
    auto source = MakeObject<CBigSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    source->m_Level = 5;
    source->m_Title = "title";
    source->m_Note = "note";
    source->m_Custom = "after triggers";
    ASSERT_TRUE(source->ConnectTriggerTo("OnExtra", target.get(), "Show"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    std::string bytes = SaveObjects({source.get()});
    const int32_t levelType = CSwitch::GetStaticTypeInfo()->FindField("Level")->GetTypeId();
    Replace(bytes, std::string("\x05Level") + static_cast<char>(levelType), "\x05Level\x09");
    Replace(bytes, "\x0DGeneral.Title", "\x0DGeneral.Tixle");
    Replace(bytes, "\x06OnShow", "\x06OnShox");

    auto loaded = MakeObject<CBigSwitch>("loaded");
    CCapturedLog log;
    ASSERT_TRUE(LoadAll(bytes, {loaded.get()}));
    EXPECT_TRUE(log.HasLine("Field Level for class CSwitch can't be loaded - incompatible types 9!=" +
                            std::to_string(levelType)));
    EXPECT_TRUE(log.HasLine("Trigger CBigSwitch::OnShox not found during load"));
    EXPECT_EQ(loaded->m_Level, 1);
    EXPECT_EQ(loaded->m_Title, "switch");
    EXPECT_EQ(loaded->m_Note, "note");
    EXPECT_EQ(loaded->FindTrigger("OnShow"), nullptr);
    EXPECT_EQ(loaded->FireTrigger("OnExtra"), 1);
    EXPECT_EQ(loaded->m_Custom, "after triggers");
}

TEST(ObjectStream, LoaderRefusesDamagedStreams)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    lamp->m_Level = 5;
    const std::string good = SaveObjects({lamp.get()});
    auto loaded = MakeObject<CSwitch>("loaded");
    ASSERT_TRUE(LoadAll(good, {loaded.get()}));

    CCapturedLog log;
    struct SCase
    {
        const char* m_What;
        size_t m_At;
        std::string m_Bytes;
    };
    const SCase cases[] = {
        {"wrong magic", 0, "\x79"},
        {"dictionary beyond the end", 4, std::string("\xFF\xFF\x00\x00", 4)},
        {"dictionary inside the header", 4, std::string("\x04\x00\x00\x00", 4)},
        {"chunk size smaller than its header", 13, std::string("\x02\x00\x00", 3)},
        {"chunk size beyond the body", 13, std::string("\xFF\x00\x00", 3)},
        {"field count beyond the record", 16, "\x7F"},
        {"field length beyond the record", 19, "\x7F"},
    };
    for (const SCase& row : cases)
    {
        std::string damaged = good;
        damaged.replace(row.m_At, row.m_Bytes.size(), row.m_Bytes);
        EXPECT_FALSE(LoadAll(damaged, {loaded.get()})) << row.m_What;
    }
    // Every shorter copy fails somewhere; none passes for a complete load.
    for (size_t length = 0; length < good.size(); ++length)
    {
        EXPECT_FALSE(LoadAll(good.substr(0, length), {loaded.get()})) << length;
    }
}

TEST(ObjectStream, CustomDataSubBlocks)
{
    SMemory memory;
    memory.m_Writer->Write(0xEEEEEEEEu);
    const uint32_t position = BeginCustomDataChunk(0x54534554, *memory.m_Writer);
    EXPECT_EQ(position, 4u);
    EXPECT_TRUE(EndCustomDataChunk(position, 33, *memory.m_Writer));
    const std::string bytes = memory.Bytes();
    EXPECT_EQ(Hex(bytes.substr(4)), "21 00 00 00 54 45 53 54");

    std::shared_ptr<IStreamReader> reader = ReaderOn(bytes);
    reader->Skip(4);
    EXPECT_EQ(OpenCustomDataChunk(0x11111111, *reader), 0u);
    EXPECT_EQ(reader->GetStream()->Tell(), 4u);
    EXPECT_EQ(OpenCustomDataChunk(0x54534554, *reader), 33u);
    EXPECT_EQ(reader->GetStream()->Tell(), 12u);
}

TEST(TriggerRecord, EmptyTriggerAndEmptyConnectionHaveFixedBytes)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    std::shared_ptr<CTrigger> trigger = lamp->GetTrigger("OnShow");
    ASSERT_TRUE(trigger);
    SMemory memory;
    uint32_t count = 0;
    ASSERT_TRUE(trigger->SaveToStream(*memory.m_Writer, count));
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(Hex(memory.Bytes()), "06 02 0A 00 00 00 00 00 00 00");

    SMemory connection;
    count = 0;
    FunctionBase* empty = trigger->AddEmpty();
    ASSERT_TRUE(SaveConnectionToStream(*empty, *connection.m_Writer, count));
    EXPECT_EQ(Hex(connection.Bytes()), "05 02 07 00 00 00 01");
}

TEST(TriggerRecord, StandaloneFormRoundTripsAndSkipsUnknownVersions)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    source->FindTrigger("OnShow")->AddEmpty();
    SMemory memory;
    uint32_t written = 0;
    ASSERT_TRUE(source->FindTrigger("OnShow")->SaveToStream(*memory.m_Writer, written));
    std::string bytes = memory.Bytes();
    EXPECT_NE(bytes.find("0.void Show()"), std::string::npos);

    auto other = MakeObject<CSwitch>("other");
    std::shared_ptr<CTrigger> trigger = other->GetTrigger("OnShow");
    uint32_t read = 0;
    ASSERT_TRUE(trigger->Load(*ReaderOn(bytes), 0, read));
    EXPECT_EQ(read, written);
    ASSERT_EQ(trigger->GetCount(), 2u);
    EXPECT_EQ(trigger->GetAt(0)->GetTargetGuid(), target->GetGuid());
    EXPECT_EQ(other->FireTrigger("OnShow"), 1);
    EXPECT_EQ(target->m_Shows, 1);

    bytes[1] = 3;
    bytes += "tail";
    CCapturedLog log;
    std::shared_ptr<IStreamReader> reader = ReaderOn(bytes);
    read = 0;
    EXPECT_FALSE(trigger->Load(*reader, 0, read));
    EXPECT_TRUE(log.HasLine("Wrong trigger chunk 6,3"));
    EXPECT_EQ(trigger->GetCount(), 0u);
    EXPECT_EQ(read, written);
    EXPECT_EQ(reader->GetStream()->Tell(), written);
}

TEST(TriggerRecord, SignatureTextsParse)
{
    const struct
    {
        const char* m_Text;
        bool m_Parses;
        const char* m_Class;
        const char* m_Function;
    } cases[] = {
        {"void CSwitch::Move(vec2,vec2,)const", true, "CSwitch", "Move"},
        {"void Reset(int32,)", true, "", "Reset"},
        {"void CSwitch::Say(const char*,)", true, "CSwitch", "Say"},
        {"void CSwitch::Show(", false, "", ""},
        {"void CSwitch::(bool,)", false, "", ""},
        {"nosuchtype CSwitch::Show()", false, "", ""},
        {"void X::F(int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,)", false, "", ""},
        {"void CSwitch:Show()", false, "", ""},
    };
    for (const auto& row : cases)
    {
        std::string className;
        std::string functionName;
        std::shared_ptr<CFunctionType> type;
        EXPECT_EQ(ParseSignatureText(row.m_Text, className, functionName, type), row.m_Parses) << row.m_Text;
        if (row.m_Parses)
        {
            EXPECT_EQ(className, row.m_Class);
            EXPECT_EQ(functionName, row.m_Function);
        }
    }
    std::string className;
    std::string functionName;
    std::shared_ptr<CFunctionType> type;
    ASSERT_TRUE(ParseSignatureText("void CSwitch::Move(vec2,vec2,)const", className, functionName, type));
    EXPECT_EQ(CSwitch::GetStaticTypeInfo()->FindFunction("Move", type)->GetName(), "Move");
}

// Every object of a binary map or a copy reads its record, and each saved field of it its own, through a
// reader over those bytes alone; the readers are kept, and bytes in memory are read where they lie, so a
// load of plain values takes no block, whether or not the stream shows its bytes.
TEST(LegacyRecord, ReadsItsRecordsWithoutTakingBlocks)
{
    auto source = MakeObject<CSwitch>("source");
    source->m_Level = 12;
    source->m_Speed = 0.5f;
    SMemory memory;
    uint32_t written = 0;
    ASSERT_TRUE(source->SaveLegacy(*memory.m_Writer, written));
    const std::string bytes = memory.Bytes();
    for (const bool hidden : {false, true})
    {
        auto loaded = MakeObject<CSwitch>("loaded");
        // The first load gives the kept readers their room.
        for (int load = 0; load < 2; ++load)
        {
            std::shared_ptr<IStreamReader> reader = hidden ? HiddenReaderOn(bytes) : ReaderOn(bytes);
            loaded->m_Level = 1;
            loaded->m_Speed = 2.0f;
            uint32_t read = 0;
            const ::Tovra::Test::CAllocationCount blocks;
            ASSERT_TRUE(loaded->Load(*reader, nullptr, read)) << hidden;
            const long made = blocks.Made();
            EXPECT_EQ(read, written) << hidden;
            EXPECT_EQ(reader->GetStream()->Tell(), bytes.size()) << hidden;
            EXPECT_EQ(loaded->m_Level, 12) << hidden;
            EXPECT_EQ(loaded->m_Speed, 0.5f) << hidden;
            if (load == 1)
                EXPECT_EQ(made, 0) << hidden;
        }
    }
}

// An object's record is written straight into its stream: with the stream's room taken beforehand, a record
// of plain values and no data of the object's own takes no block, and writes what a save into a fresh stream
// writes.
TEST(LegacyRecord, WritesItsRecordWithoutTakingBlocks)
{
    auto source = MakeObject<CSwitch>("source");
    source->m_Level = 12;
    source->m_Speed = 0.5f;
    SMemory fresh;
    uint32_t written = 0;
    ASSERT_TRUE(source->SaveLegacy(*fresh.m_Writer, written));
    SMemory roomy;
    ASSERT_TRUE(roomy.m_Stream->SetSize(4096) && roomy.m_Stream->SetSize(0));
    for (int save = 0; save < 2; ++save)
    {
        SCOPED_TRACE(save);
        ASSERT_TRUE(roomy.m_Stream->SetSize(0));
        uint32_t again = 0;
        const ::Tovra::Test::CAllocationCount blocks;
        ASSERT_TRUE(source->SaveLegacy(*roomy.m_Writer, again));
        EXPECT_EQ(blocks.Made(), 0);
        EXPECT_EQ(again, written);
        EXPECT_EQ(roomy.Bytes(), fresh.Bytes());
    }
}

TEST(LegacyRecord, RoundTripsAndRefusesOtherRecords)
{
    auto source = MakeObject<CBigSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    source->m_Level = 12;
    source->m_Title = "legacy";
    source->m_Values = {4, 5};
    source->m_Custom = "extra";
    source->SetBoolFields(0x3);
    ASSERT_TRUE(source->ConnectTriggerTo("OnHide", target.get(), "Show"));
    SMemory memory;
    uint32_t written = 0;
    ASSERT_TRUE(source->SaveLegacy(*memory.m_Writer, written));
    const std::string bytes = memory.Bytes();
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(Hex(bytes.substr(0, 2)), "04 02");
    EXPECT_EQ(Word(bytes, 2), bytes.size());

    auto loaded = MakeObject<CBigSwitch>("loaded");
    uint32_t read = 0;
    ASSERT_TRUE(loaded->Load(*ReaderOn(bytes), nullptr, read));
    EXPECT_EQ(read, written);
    EXPECT_EQ(loaded->m_Level, 12);
    EXPECT_EQ(loaded->m_Title, "legacy");
    EXPECT_EQ(loaded->m_Values, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(loaded->m_Custom, "extra");
    EXPECT_EQ(loaded->GetBoolFields(), 0x3u);
    EXPECT_EQ(loaded->FireTrigger("OnHide"), 1);

    std::string wrong = bytes;
    wrong[0] = 5;
    CCapturedLog log;
    read = 0;
    EXPECT_FALSE(loaded->Load(*ReaderOn(wrong), nullptr, read));
    EXPECT_TRUE(log.HasLine("Wrong class chunk 5,2"));
    EXPECT_EQ(read, bytes.size());
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        read = 0;
        EXPECT_FALSE(loaded->Load(*ReaderOn(bytes.substr(0, length)), nullptr, read)) << length;
    }
}
} // namespace Tovra::RttiTest
