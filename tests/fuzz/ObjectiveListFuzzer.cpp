// A diary page generator's saved objective list as a damaged or hand-edited save may hold it: a block whose
// stated size, entry count and records say anything, the records naming real labels, objectives, icons and
// generators, unknown identifiers or random bytes, with any extra space. The list is read into a fresh
// generator, which then lays its pages out, turns them, completes objectives and saves again. Nothing may
// crash or hang; only whole records load, no objective is listed twice, and the list saved again reads back
// as long as it is.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Second word of the chunk header, after the size. ChunkFrom writes another value only when both
// top bits of its shape byte are set.
constexpr uint32_t kObjectivesTag = 2;

// Hands out the input front to back without owning it. Past the end every read gives 0, so a short
// input still describes a complete block and a full run.
class CObjectiveBytes
{
public:
    CObjectiveBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    uint32_t Word()
    {
        // The first byte becomes the most significant: 7f ff ff ff gives 2147483647, whatever the
        // host's byte order. PutWord, in contrast, copies the value in the host's own order.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Byte();
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

void PutWord(std::string& out, uint32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

void PutGuid(std::string& out, const NILO_GUID& guid)
{
    char bytes[16];
    std::memcpy(bytes, &guid, 16);
    out.append(bytes, 16);
}

// The world every input meets: a generator with two areas, four objectives, three of them listed (so their
// labels and icons exist), and a second generator to read the input into.
struct SObjectiveWorld
{
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CDiaryPageGenerator> m_Source;
    std::shared_ptr<CDiaryPageGenerator> m_Target;
    std::vector<std::shared_ptr<CDiaryObjective>> m_Objectives;
    // Identifiers that PickGuid chooses from by index, so an input need not contain them. The
    // order is both generators, the four objectives, then the labels and icon of each listed
    // entry: 15 in all when every one exists. It is never empty, which the modulo in PickGuid
    // depends on.
    std::vector<NILO_GUID> m_Known;
};

SObjectiveWorld MakeWorld()
{
    SObjectiveWorld world;
    world.m_Hierarchy = CHierarchy::Create(false, false);
    auto top = world.m_Hierarchy->CreateObject<CHierarchyRoot>("diary", nullptr);
    world.m_Source = world.m_Hierarchy->CreateObject<CDiaryPageGenerator>("Source", top);
    world.m_Target = world.m_Hierarchy->CreateObject<CDiaryPageGenerator>("Target", top);
    for (const std::shared_ptr<CDiaryPageGenerator>& generator : {world.m_Source, world.m_Target})
    {
        for (int i = 0; i < 2; ++i)
        {
            auto area = world.m_Hierarchy->CreateObject<CDiaryPageGenerationArea>("Area" + std::to_string(i),
                                                                                 generator);
            area->SetWidth(300.0f);
            area->SetHeight(120.0f);
        }
        // The areas and the image are set before OnLoad, and objectives are added only after it.
        // Keep that order when extending the setup.
        if (const std::shared_ptr<IProperty> image = generator->GetPropertyByName("Objective not accomplished image"))
            image->SetValueFromText("state.png");
        generator->OnLoad();
        world.m_Known.push_back(generator->GetGuid());
    }
    for (int i = 0; i < 4; ++i)
    {
        auto objective =
            world.m_Hierarchy->CreateObject<CDiaryObjective>("Objective" + std::to_string(i), world.m_Source);
        objective->SetTexts("Title " + std::to_string(i), "A description that takes a line or two " +
                                                              std::string(static_cast<size_t>(i) * 20, 'x'));
        world.m_Objectives.push_back(objective);
        world.m_Known.push_back(objective->GetGuid());
    }
    // The fourth objective stays unlisted although its identifier is already in m_Known, so a
    // record can name an objective that the source generator never took up.
    for (int i = 0; i < 3; ++i)
        world.m_Source->OnObjectiveAdded(world.m_Objectives[static_cast<size_t>(i)]);
    for (const std::shared_ptr<CObjective>& entry : world.m_Source->GetObjectives())
    {
        for (const std::shared_ptr<CHierarchyObject>& object :
             {std::static_pointer_cast<CHierarchyObject>(entry->GetTitleLabel()),
              std::static_pointer_cast<CHierarchyObject>(entry->GetDescriptionLabel()),
              std::static_pointer_cast<CHierarchyObject>(entry->GetStateIcon())})
        {
            if (object)
                world.m_Known.push_back(object->GetGuid());
        }
    }
    return world;
}

NILO_GUID PickGuid(CObjectiveBytes& in, const std::vector<NILO_GUID>& known)
{
    // Bytes 0 to 199 pick a known identifier, 200 to 229 give the value-initialised one, and 230
    // to 255 take sixteen more input bytes. With 15 known identifiers, byte 31 picks index 1, the
    // target generator.
    const uint8_t kind = in.Byte();
    if (kind < 200)
        return known[kind % known.size()];
    NILO_GUID guid{};
    if (kind < 230)
        return guid;
    uint8_t bytes[16];
    for (uint8_t& byte : bytes)
        byte = in.Byte();
    std::memcpy(static_cast<void*>(&guid), bytes, 16);
    return guid;
}

// The custom-data block: the chunk header (its size mostly right) and the payload.
std::string ChunkFrom(CObjectiveBytes& in, const std::vector<NILO_GUID>& known)
{
    // Four pairs of bits, lowest first, steer the entry count, the payload's length, the stated
    // size and the tag. Shape 0x01, for example, may add up to three to the count and leaves the
    // other parts consistent.
    const uint8_t shape = in.Byte();
    const uint32_t records = in.Byte() % 8;
    uint32_t count = records;
    if ((shape & 0x03) == 0)
        count = in.Word();
    else if ((shape & 0x03) == 1)
        count = records + (in.Byte() % 4);
    std::string payload;
    PutWord(payload, count);
    for (uint32_t i = 0; i < records; ++i)
    {
        // A record is five identifiers of 16 bytes and one word of space, 84 bytes in all. With at
        // most seven records and the count word, the payload reaches 592 bytes before any padding.
        for (int id = 0; id < 5; ++id)
            PutGuid(payload, PickGuid(in, known));
        // Below 128 the record asks for no extra space, from 128 to 199 for that very number, and
        // from 200 up for any 32-bit value.
        const uint8_t space = in.Byte();
        PutWord(payload, space < 128 ? 0u : (space < 200 ? static_cast<uint32_t>(space) : in.Word()));
    }
    // Now and then the payload is cut short, or a few stray bytes follow it.
    if ((shape & 0x0c) == 0x04 && !payload.empty())
        payload.resize(in.Byte() % payload.size());
    else if ((shape & 0x0c) == 0x08)
        payload.append(in.Byte() % 90, static_cast<char>(in.Byte()));
    // Measured after the cut or padding, so the header agrees with the real payload unless the
    // shape says otherwise. It leaves out the eight header bytes. The shifted variant moves it by
    // -128 to 127 and may wrap: a payload of 4 with byte 0 gives 4294967172.
    uint32_t size = static_cast<uint32_t>(payload.size());
    if ((shape & 0x30) == 0x10)
        size = in.Word();
    else if ((shape & 0x30) == 0x20)
        size = size + in.Byte() - 128;
    std::string chunk;
    PutWord(chunk, size);
    PutWord(chunk, (shape & 0xc0) == 0xc0 ? static_cast<uint32_t>(in.Byte()) : kObjectivesTag);
    return chunk + payload;
}

size_t ReadBackCount(SObjectiveWorld& world, const std::string& bytes)
{
    // The new generator lives in the same hierarchy, so the saved identifiers can refer to the
    // same objects. It is destroyed before returning, and the count is taken first.
    auto fresh = world.m_Hierarchy->CreateObject<CDiaryPageGenerator>("ReadBack", nullptr);
    std::shared_ptr<IStream> input =
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, "again");
    fresh->LoadCustomData(*StreamReader::Create(input, true), nullptr);
    const size_t count = fresh->GetObjectives().size();
    world.m_Hierarchy->DestroyObject(fresh->GetGuid());
    return count;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    // Whole records naming the known objects; the same with a huge count; cut short; random identifiers.
    std::string whole = {'\x01', '\x03'};
    // The first byte of this loop, 0, is spent on the count, giving 3 + 0. The identifier bytes
    // that follow are all below 200, so they pick known objects, and the last space byte lies past
    // the end and reads as 0.
    for (int i = 0; i < 3 * 6; ++i)
        whole.push_back(static_cast<char>(i % 5 == 4 ? 10 : i * 3));
    seeds.push_back(whole);
    // Shape 0 takes the count from the next four bytes, so the block claims 2147483647 entries
    // while holding two records.
    std::string huge = {'\x00', '\x02', '\x7f', '\xff', '\xff', '\xff'};
    for (int i = 0; i < 2 * 6; ++i)
        huge.push_back(static_cast<char>(i));
    seeds.push_back(huge);
    std::string cut = {'\x05', '\x04'};
    for (int i = 0; i < 4 * 6; ++i)
        cut.push_back(static_cast<char>(i * 7));
    cut.push_back('\x31');
    seeds.push_back(cut);
    // Shape 0x12 keeps the count at 2 and takes the stated size from the input. Two records use at
    // most 180 bytes and the size four, so the 300 bytes leave enough to steer the page turns and
    // completions too.
    std::string random = {'\x12', '\x02'};
    for (int i = 0; i < 300; ++i)
        random.push_back(static_cast<char>(i * 37 % 256));
    seeds.push_back(random);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    // One cursor serves the whole run: the block takes the first bytes, and what remains decides
    // the pages shown and the objectives completed.
    CObjectiveBytes in(data, size);
    SObjectiveWorld world = MakeWorld();

    const std::string block = ChunkFrom(in, world.m_Known);
    std::shared_ptr<IStream> input =
        MemoryStream::CreateFromData(block.data(), static_cast<uint32_t>(block.size()), false, true, "fuzz");
    world.m_Target->LoadCustomData(*StreamReader::Create(input, true), nullptr);
    // A copy, so the entries stay alive and the count stays as loaded while the calls below work
    // on the generator's own list.
    const std::vector<std::shared_ptr<CObjective>> loaded = world.m_Target->GetObjectives();
    TV_FUZZ_CHECK(loaded.size() * CObjective::kRecordSize <= block.size(), "more entries loaded than the block holds");
    std::set<std::string> listed;
    for (const std::shared_ptr<CObjective>& entry : loaded)
        TV_FUZZ_CHECK(listed.insert(GuidToString(entry->GetObjectiveId())).second, "an objective listed twice");

    world.m_Target->OnLoad();
    const int32_t pages = world.m_Target->GetGeneratedPageCount();
    TV_FUZZ_CHECK(pages >= 0 && static_cast<size_t>(pages) <= loaded.size(), "more pages than entries");
    for (int turn = 0; turn < 4; ++turn)
    {
        // Asks for pages -1 to 4, so both an index below the first page and one past the last
        // occur.
        world.m_Target->ShowPage(static_cast<int32_t>(in.Byte() % 6) - 1, -1);
        const int32_t current = world.m_Target->GetCurrentPageIndex();
        TV_FUZZ_CHECK(world.m_Target->GetGeneratedPageCount() == 0 || current < world.m_Target->GetGeneratedPageCount(),
                      "the current page lies past the last");
    }
    for (const std::shared_ptr<CDiaryObjective>& objective : world.m_Objectives)
    {
        if (in.Byte() & 1)
            world.m_Target->OnObjectiveCompleted(objective);
    }

    std::shared_ptr<IStream> memory = MemoryStream::Create("saved");
    {
        // The inner scope destroys the writer before the stream's bytes are collected.
        std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory, false);
        world.m_Target->SaveCustomData(*writer);
    }
    const std::string saved = Fuzz::BytesOf(*memory);
    // Compared with the list as it stands now and not with the copy taken after loading, because
    // pages were laid out and objectives completed in between.
    TV_FUZZ_CHECK(ReadBackCount(world, saved) == world.m_Target->GetObjectives().size(),
                  "the list saved again reads back another length");
    world.m_Hierarchy->Finalize();
    return 0;
}
