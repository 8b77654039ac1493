// Saving and loading 10,000 objects of 8 non-default fields each through the object stream on a memory
// stream, beside a plain tagged writer and reader of the same objects' fields (per object its identifier and
// field count, per field a tag, a type and a length before the value; the reader checks each and puts the
// value into its member); and firing a trigger with 1,000 connections beside a loop over as many weak
// references, each locked for its call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
// Runs one item class through three comparisons: saving, loading and trigger calls. MakeItems
// builds the objects, filled ones as the source of a save and default ones as the targets of a
// load. SaveItems and PlainSavedItems turn the filled ones into bytes, and the loaders put those
// bytes back into the targets in the order they were saved, so record and target are paired by
// position alone. A load is judged by its return values and by the title of the last target. The
// trigger pair share Hit as the work done per call.
class CBenchItem : public CRttiClass
{
    TV_RTTI_CLASS(CBenchItem, CRttiClass)
public:
    const std::string& GetName() const override { return m_ObjectName; }
    void SetName(const std::string& name) override { m_ObjectName = name; }
    void Hit() { ++m_Hits; }

    // Backs GetName and SetName only; RegisterMembers does not add it, so it is not one of the
    // eight fields.
    std::string m_ObjectName;
    int32_t m_Level = 0;
    uint32_t m_Count = 0;
    float m_Speed = 1.0f;
    double m_Weight = 0.0;
    bool m_Enabled = false;
    std::string m_Title;
    vec2 m_Position;
    color m_Tint;
    // Counts calls of Hit, so that TriggerFireEngine can check that its targets were reached; not
    // a registered field either.
    int m_Hits = 0;
};

TV_RTTI_IMPLEMENT(CBenchItem, 0)
bool CBenchItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The eight fields are added in the order of the plain form's tags 0 to 7; a field added here
    // needs a tag, a case in PlainLoad and a higher kPlainFields, or the two sides no longer carry
    // the same data.
    type->AddField(CreateField("", "Level", &CBenchItem::m_Level));
    type->AddField(CreateField("", "Count", &CBenchItem::m_Count));
    type->AddField(CreateField("Motion", "Speed", &CBenchItem::m_Speed));
    type->AddField(CreateField("Motion", "Weight", &CBenchItem::m_Weight));
    type->AddField(CreateField("", "Enabled", &CBenchItem::m_Enabled));
    type->AddField(CreateField("", "Title", &CBenchItem::m_Title));
    type->AddField(CreateField("Motion", "Position", &CBenchItem::m_Position));
    type->AddField(CreateField("", "Tint", &CBenchItem::m_Tint));
    // TriggerFireEngine finds the function and the trigger by these texts, so a name changed here
    // must change there too.
    type->AddFunction(CreateFunction("Hit", &CBenchItem::Hit));
    type->AddTrigger(CreateTriggerDef("OnFire"));
    return true;
}

namespace
{
constexpr int kObjectCount = 10000;
constexpr int kConnectionCount = 1000;

// Gives each item a fresh identifier and enters it in the registry. With filled false the members
// keep their defaults, so a title found in such an item after a load can only have come from that
// load. The returned vector holds a strong reference to each item.
std::vector<std::shared_ptr<CBenchItem>> MakeItems(int count, bool filled)
{
    std::vector<std::shared_ptr<CBenchItem>> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        // The cast is unchecked: it relies on CBenchItem's own type info creating a CBenchItem.
        auto item = std::static_pointer_cast<CBenchItem>(
            CBenchItem::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "item" + std::to_string(i)));
        CObjectRegistry::Get().RegisterObject(item);
        if (filled)
        {
            item->m_Level = i;
            // The + 1 keeps item 0 off the default of 0, and 0.5 + i below never meets the speed's
            // default of 1.
            item->m_Count = 3u * i + 1u;
            item->m_Speed = 0.5f + i;
            item->m_Weight = 1.25 * i;
            item->m_Enabled = true;
            item->m_Title = "Item number " + std::to_string(i);
            item->m_Position = vec2{1.0f * static_cast<float>(i), 2.0f};
            item->m_Tint = color{0.5f, 0.25f, 1.0f, 0.75f};
        }
        items.push_back(item);
    }
    return items;
}

// The saver is finished before the stream is returned, so callers take its size and data only once
// all items are written.
std::shared_ptr<IStream> SaveItems(const std::vector<std::shared_ptr<CBenchItem>>& items)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    CGameSaver saver;
    saver.Init(StreamWriter::Create(stream, false));
    for (const auto& item : items)
        item->Save(saver);
    saver.Finish();
    return stream;
}

// The items are built before the timed loop, while the stream and saver are made anew in each
// round, so the growth of the stream is part of the cost. The throughput multiplies the last
// round's size by the rounds, which holds because the items do not change between them.
void ObjectStreamSaveEngine(benchmark::State& state)
{
    const auto items = MakeItems(kObjectCount, true);
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto stream = SaveItems(items);
        bytes = stream->GetSize();
        benchmark::DoNotOptimize(stream->GetData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The plain tagged form: a field is its tag, its type, its length and its bytes.
enum class EPlainType : uint8_t
{
    // Stored as one byte, numbered from 0 in this order. Writer and reader share the enum, and the
    // bytes do not outlive the process, so reordering it breaks nothing.
    Int,
    Unsigned,
    Float,
    Double,
    Bool,
    Text,
    Vector2,
    Colour,
};

// Owns a malloc-family buffer that the destructor frees. Copying is deleted because two writers
// would free the same block, and that also leaves the class without a move.
class CPlainWriter
{
public:
    CPlainWriter() = default;
    CPlainWriter(const CPlainWriter&) = delete;
    CPlainWriter& operator=(const CPlainWriter&) = delete;
    ~CPlainWriter() { std::free(m_Bytes); }

    // Appends raw bytes. The data must not lie in this writer's own buffer, since growing may move
    // it before the copy.
    void Bytes(const void* data, size_t size)
    {
        // Grown by doubling with realloc, as the memory stream grows: the pages move rather than copy.
        if (m_Size + size > m_Capacity)
        {
            // The second term covers the empty writer and a write larger than the doubled buffer:
            // a first write of 16 bytes gets a capacity of 4,112, not 2 * 0.
            const size_t capacity = std::max<size_t>(2 * m_Capacity, m_Size + size + 4096);
            // With a null m_Bytes realloc acts as malloc, so the first write needs no case of its
            // own.
            auto* grown = static_cast<uint8_t*>(std::realloc(m_Bytes, capacity));
            if (grown == nullptr)
                std::abort();
            m_Bytes = grown;
            m_Capacity = capacity;
        }
        std::memcpy(m_Bytes + m_Size, data, size);
        m_Size += size;
    }
    // Null before the first write, and stale after any later write that grows the buffer.
    const uint8_t* Data() const { return m_Bytes; }
    size_t Size() const { return m_Size; }
    template <class T>
    void Value(const T& value)
    {
        // Copies the value as it lies in memory, so T must be trivially copyable; text has its own
        // Field overload because a std::string's bytes would hold a pointer, not the characters.
        Bytes(&value, sizeof value);
    }
    template <class T>
    void Field(uint16_t tag, EPlainType type, const T& value)
    {
        // The header takes 2 + 1 + 4 = 7 bytes, so Level with its 4-byte value takes 11. PlainLoad
        // reads the parts in this order.
        Value(tag);
        Value(type);
        Value(static_cast<uint32_t>(sizeof value));
        Value(value);
    }
    void Field(uint16_t tag, const std::string& text)
    {
        // The length counts bytes and no terminator is written: "Item number 12" is 14 characters,
        // 21 bytes with its header.
        Value(tag);
        Value(EPlainType::Text);
        Value(static_cast<uint32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
private:
    uint8_t* m_Bytes = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

// Must equal the number of Field calls in PlainSave: if it were lower, the reader would take the
// next field's header for the next object's identifier. The type matters as well, as PlainLoad
// reads the count into a uint32_t.
constexpr uint32_t kPlainFields = 8;

void PlainSave(const CBenchItem& item, CPlainWriter& writer)
{
    writer.Value(item.GetGuid());
    writer.Value(kPlainFields);
    writer.Field(0, EPlainType::Int, item.m_Level);
    writer.Field(1, EPlainType::Unsigned, item.m_Count);
    writer.Field(2, EPlainType::Float, item.m_Speed);
    writer.Field(3, EPlainType::Double, item.m_Weight);
    writer.Field(4, EPlainType::Bool, item.m_Enabled);
    writer.Field(5, item.m_Title);
    writer.Field(6, EPlainType::Vector2, item.m_Position);
    writer.Field(7, EPlainType::Colour, item.m_Tint);
}

// Reads the bytes through a reference, without a copy, so the vector must outlive the reader. The
// position moves only when a read succeeds and never passes the end.
class CPlainReader
{
public:
    explicit CPlainReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
    bool Bytes(void* data, size_t size)
    {
        // Compared with what is left, as m_At + size could wrap while this subtraction cannot.
        // With 100 bytes and m_At at 98, a read of 4 fails since 4 > 2, and m_At stays at 98.
        if (size > m_Bytes.size() - m_At)
            return false;
        std::memcpy(data, m_Bytes.data() + m_At, size);
        m_At += size;
        return true;
    }
    template <class T>
    bool Value(T& value)
    {
        return Bytes(&value, sizeof value);
    }
    // A field of a fixed size: its type and length must be the member's.
    template <class T>
    bool Fixed(EPlainType type, EPlainType expected, uint32_t length, T& member)
    {
        // The order of the tests matters: Value runs last, so a wrong type or length leaves both
        // the member and the position untouched.
        return type == expected && length == sizeof member && Value(member);
    }
    bool Text(EPlainType type, uint32_t length, std::string& member)
    {
        // The length comes from the data, so it is held against the bytes left before assign reads
        // that many.
        if (type != EPlainType::Text || length > m_Bytes.size() - m_At)
            return false;
        member.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_At), length);
        m_At += length;
        return true;
    }

private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_At = 0;
};

// Stops at the first failure. Fields read up to then stay in the item, and the reader stays inside
// the record, so the caller must treat the rest of the bytes as lost too.
bool PlainLoad(CBenchItem& item, CPlainReader& reader)
{
    // Only tested for being non-empty: the target keeps the identifier it was made with.
    NILO_GUID id;
    uint32_t fields = 0;
    if (!reader.Value(id) || !reader.Value(fields) || id.IsEmpty())
        return false;
    for (uint32_t i = 0; i < fields; ++i)
    {
        uint16_t tag = 0;
        EPlainType type{};
        uint32_t length = 0;
        if (!reader.Value(tag) || !reader.Value(type) || !reader.Value(length))
            return false;
        bool read = false;
        switch (tag)
        {
        case 0: read = reader.Fixed(type, EPlainType::Int, length, item.m_Level); break;
        case 1: read = reader.Fixed(type, EPlainType::Unsigned, length, item.m_Count); break;
        case 2: read = reader.Fixed(type, EPlainType::Float, length, item.m_Speed); break;
        case 3: read = reader.Fixed(type, EPlainType::Double, length, item.m_Weight); break;
        case 4: read = reader.Fixed(type, EPlainType::Bool, length, item.m_Enabled); break;
        case 5: read = reader.Text(type, length, item.m_Title); break;
        case 6: read = reader.Fixed(type, EPlainType::Vector2, length, item.m_Position); break;
        case 7: read = reader.Fixed(type, EPlainType::Colour, length, item.m_Tint); break;
        // An unknown tag leaves read false, so the object fails instead of the field being skipped
        // by its length.
        default: break;
        }
        if (!read)
            return false;
    }
    return true;
}

void PlainSaveItems(const std::vector<std::shared_ptr<CBenchItem>>& items, CPlainWriter& writer)
{
    for (const auto& item : items)
        PlainSave(*item, writer);
}

// Copies the bytes out because the writer frees its buffer on return.
std::vector<uint8_t> PlainSavedItems(const std::vector<std::shared_ptr<CBenchItem>>& items)
{
    CPlainWriter writer;
    PlainSaveItems(items, writer);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

void ObjectStreamSaveBare(benchmark::State& state)
{
    const auto items = MakeItems(kObjectCount, true);
    size_t bytes = 0;
    for (auto _ : state)
    {
        // A new writer per round, so that growing from empty is timed here as it is for the
        // engine's stream.
        CPlainWriter writer;
        PlainSaveItems(items, writer);
        bytes = writer.Size();
        benchmark::DoNotOptimize(writer.Data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void ObjectStreamLoadEngine(benchmark::State& state)
{
    const auto saved = SaveItems(MakeItems(kObjectCount, true));
    const auto targets = MakeItems(kObjectCount, false);
    bool loaded = true;
    for (auto _ : state)
    {
        // A new loader and reader per round start again at the first byte; saved lives outside the
        // loop, so its data stays valid under them.
        CGameLoader loader;
        // The call stands to the left of && so that it runs even after an earlier failure, while
        // loaded, once false, stays false.
        loaded = loader.InitLoader(StreamReader::Create(
                     MemoryStream::CreateFromData(saved->GetData(), saved->GetSize(), false, false), true)) &&
                 loaded;
        for (const auto& target : targets)
            loaded = target->Load(loader, nullptr) && loaded;
    }
    // Default targets have an empty title, and 9999 is the last index of kObjectCount, so the two
    // must change together.
    if (!loaded || targets.back()->m_Title != "Item number 9999")
        state.SkipWithError("the objects did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved->GetSize()));
}

void ObjectStreamLoadBare(benchmark::State& state)
{
    const auto items = MakeItems(kObjectCount, true);
    const std::vector<uint8_t> saved = PlainSavedItems(items);
    const auto targets = MakeItems(kObjectCount, false);
    bool loaded = true;
    for (auto _ : state)
    {
        CPlainReader reader(saved);
        for (const auto& target : targets)
            loaded = PlainLoad(*target, reader) && loaded;
        // Makes the compiler treat the targets' memory as read, so the stores of the load cannot
        // be dropped.
        benchmark::ClobberMemory();
    }
    if (!loaded || targets.back()->m_Title != "Item number 9999")
        state.SkipWithError("the plain reader did not load the objects");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved.size()));
}

// Both loads in the same rounds (BenchPairing.h): the two sides above, run seconds apart on the shared
// machine, gave ratios from 2.0x to 3.1x in three runs.
void ObjectStreamLoadPaired(benchmark::State& state)
{
    // Both byte forms come from the same items and both steps load into the same targets, so the
    // sides differ in the format and its reader alone.
    const auto items = MakeItems(kObjectCount, true);
    const auto saved = SaveItems(items);
    const std::vector<uint8_t> plain = PlainSavedItems(items);
    const auto targets = MakeItems(kObjectCount, false);
    const auto engineStep = [&]
    {
        CGameLoader loader;
        bool loaded = loader.InitLoader(StreamReader::Create(
            MemoryStream::CreateFromData(saved->GetData(), saved->GetSize(), false, false), true));
        for (const auto& target : targets)
            loaded = target->Load(loader, nullptr) && loaded;
        return loaded && targets.back()->m_Title == "Item number 9999";
    };
    // Like the engine step, it makes its own reader and its own flag, so it can be repeated from
    // the first byte, and it returns whether the load worked.
    const auto bareStep = [&]
    {
        CPlainReader reader(plain);
        bool loaded = true;
        for (const auto& target : targets)
            loaded = PlainLoad(*target, reader) && loaded;
        benchmark::ClobberMemory();
        return loaded && targets.back()->m_Title == "Item number 9999";
    };
    MeasurePaired(state, 4, engineStep, bareStep, "the objects did not load");
}

void TriggerFireEngine(benchmark::State& state)
{
    // Copies the shared pointer out of a temporary vector, which keeps the object alive after the
    // vector is gone.
    const auto source = MakeItems(1, false).front();
    const auto targets = MakeItems(kConnectionCount, false);
    for (const auto& target : targets)
        source->ConnectTriggerTo("OnFire", target.get(), "Hit");
    // Looked up once, outside the loop, so the search by name is not timed.
    const auto definition = CBenchItem::GetStaticTypeInfo()->FindTrigger("OnFire");
    for (auto _ : state)
        benchmark::DoNotOptimize(source->FireTrigger(definition));
    // Each fire should add one hit per target, so the first and last connections must show the
    // same count, and not zero.
    if (targets.front()->m_Hits == 0 || targets.back()->m_Hits != targets.front()->m_Hits)
        state.SkipWithError("the trigger did not reach every target");
    state.SetItemsProcessed(state.iterations() * kConnectionCount);
}

// A connection does not own its target: a destroyed target is passed over, and a live one is held while its
// function runs (the function may destroy it). The bare side does the same with a weak reference per call.
void TriggerFireBare(benchmark::State& state)
{
    // Holds the targets for the whole run, so each lock below succeeds and its Hit is really
    // called.
    const auto targets = MakeItems(kConnectionCount, false);
    std::vector<std::weak_ptr<CBenchItem>> calls(targets.begin(), targets.end());
    for (auto _ : state)
    {
        for (const std::weak_ptr<CBenchItem>& call : calls)
        {
            if (const std::shared_ptr<CBenchItem> item = call.lock())
                item->Hit();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kConnectionCount);
}
} // namespace

// The names replace those of the functions in the output: both sides share a stem and end in
// /engine or /bare.
BENCHMARK(ObjectStreamSaveEngine)->Name("ObjectStreamSave/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectStreamSaveBare)->Name("ObjectStreamSave/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectStreamLoadEngine)->Name("ObjectStreamLoad/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectStreamLoadBare)->Name("ObjectStreamLoad/bare")->Unit(benchmark::kMillisecond);
// 41 rounds (40 counted) of 4 loads of the 10,000 objects a side.
BENCHMARK(ObjectStreamLoadPaired)->Name("ObjectStreamLoadPaired")->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(TriggerFireEngine)->Name("TriggerFire/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerFireBare)->Name("TriggerFire/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
