// Saving and loading 10,000 objects of 8 non-default fields each through the object stream on a memory
// stream, beside a bare copy of the same bytes; and firing a trigger with 1,000 connections beside a loop
// over as many weak references, each locked for its call.

#include <benchmark/benchmark.h>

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

namespace Tovra::Bench
{
class CBenchItem : public CRttiClass
{
    TV_RTTI_CLASS(CBenchItem, CRttiClass)
public:
    const std::string& GetName() const override { return m_ObjectName; }
    void SetName(const std::string& name) override { m_ObjectName = name; }
    void Hit() { ++m_Hits; }

    std::string m_ObjectName;
    int32_t m_Level = 0;
    uint32_t m_Count = 0;
    float m_Speed = 1.0f;
    double m_Weight = 0.0;
    bool m_Enabled = false;
    std::string m_Title;
    vec2 m_Position;
    color m_Tint;
    int m_Hits = 0;
};

TV_RTTI_IMPLEMENT(CBenchItem, 0)
bool CBenchItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Level", &CBenchItem::m_Level));
    type->AddField(CreateField("", "Count", &CBenchItem::m_Count));
    type->AddField(CreateField("Motion", "Speed", &CBenchItem::m_Speed));
    type->AddField(CreateField("Motion", "Weight", &CBenchItem::m_Weight));
    type->AddField(CreateField("", "Enabled", &CBenchItem::m_Enabled));
    type->AddField(CreateField("", "Title", &CBenchItem::m_Title));
    type->AddField(CreateField("Motion", "Position", &CBenchItem::m_Position));
    type->AddField(CreateField("", "Tint", &CBenchItem::m_Tint));
    type->AddFunction(CreateFunction("Hit", &CBenchItem::Hit));
    type->AddTrigger(CreateTriggerDef("OnFire"));
    return true;
}

namespace
{
constexpr int kObjectCount = 10000;
constexpr int kConnectionCount = 1000;

std::vector<std::shared_ptr<CBenchItem>> MakeItems(int count, bool filled)
{
    std::vector<std::shared_ptr<CBenchItem>> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        auto item = std::static_pointer_cast<CBenchItem>(
            CBenchItem::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), "item" + std::to_string(i)));
        CObjectRegistry::Get().RegisterObject(item);
        if (filled)
        {
            item->m_Level = i;
            item->m_Count = 3u * i + 1u;
            item->m_Speed = 0.5f + i;
            item->m_Weight = 1.25 * i;
            item->m_Enabled = true;
            item->m_Title = "Item number " + std::to_string(i);
            item->m_Position = vec2(1.0f * i, 2.0f);
            item->m_Tint = color(0.5f, 0.25f, 1.0f, 0.75f);
        }
        items.push_back(item);
    }
    return items;
}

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

void ObjectStreamSaveBare(benchmark::State& state)
{
    const auto saved = SaveItems(MakeItems(kObjectCount, true));
    for (auto _ : state)
    {
        std::vector<uint8_t> copy(saved->GetSize());
        std::memcpy(copy.data(), saved->GetData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved->GetSize()));
}

void ObjectStreamLoadEngine(benchmark::State& state)
{
    const auto saved = SaveItems(MakeItems(kObjectCount, true));
    const auto targets = MakeItems(kObjectCount, false);
    bool loaded = true;
    for (auto _ : state)
    {
        CGameLoader loader;
        loaded = loader.InitLoader(StreamReader::Create(
                     MemoryStream::CreateFromData(saved->GetData(), saved->GetSize(), false, false), true)) &&
                 loaded;
        for (const auto& target : targets)
            loaded = target->Load(loader, nullptr) && loaded;
    }
    if (!loaded || targets.back()->m_Title != "Item number 9999")
        state.SkipWithError("the objects did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved->GetSize()));
}

void ObjectStreamLoadBare(benchmark::State& state)
{
    const auto saved = SaveItems(MakeItems(kObjectCount, true));
    std::vector<uint8_t> copy(saved->GetSize());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), saved->GetData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved->GetSize()));
}

void TriggerFireEngine(benchmark::State& state)
{
    const auto source = MakeItems(1, false).front();
    const auto targets = MakeItems(kConnectionCount, false);
    for (const auto& target : targets)
        source->ConnectTriggerTo("OnFire", target.get(), "Hit");
    const auto definition = CBenchItem::GetStaticTypeInfo()->FindTrigger("OnFire");
    for (auto _ : state)
        benchmark::DoNotOptimize(source->FireTrigger(definition));
    if (targets.front()->m_Hits == 0 || targets.back()->m_Hits != targets.front()->m_Hits)
        state.SkipWithError("the trigger did not reach every target");
    state.SetItemsProcessed(state.iterations() * kConnectionCount);
}

// A connection does not own its target: a destroyed target is passed over, and a live one is held while its
// function runs (the function may destroy it). The bare side does the same with a weak reference per call.
void TriggerFireBare(benchmark::State& state)
{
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

BENCHMARK(ObjectStreamSaveEngine)->Name("ObjectStreamSave/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectStreamSaveBare)->Name("ObjectStreamSave/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectStreamLoadEngine)->Name("ObjectStreamLoad/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectStreamLoadBare)->Name("ObjectStreamLoad/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(TriggerFireEngine)->Name("TriggerFire/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerFireBare)->Name("TriggerFire/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
