// The live-object registry alone, at 10,000 and 100,000 objects, as a binary load and its teardown use it:
// the file's identifiers reserved in one batch, the objects entered in list order, the load's reservations
// closed, then each object forgotten as it is destroyed, the next one's entry fetched meanwhile. The bare
// side: the same steps on a std::unordered_map from identifier to the object's address and weak reference.
// bench.sh also prints how the cost per object grows from 10,000 to 100,000.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra::Bench
{
namespace
{
struct SRegistryObjects
{
    explicit SRegistryObjects(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Guids.push_back(NewNiloGuid());
            m_Objects.push_back(
                CHierarchyObject::GetStaticTypeInfo()->CreateInstance(m_Guids.back(), "object" + std::to_string(i)));
        }
    }

    std::vector<NILO_GUID> m_Guids;
    std::vector<std::shared_ptr<CRttiClass>> m_Objects;
};

void ObjectRegistryEngine(benchmark::State& state, int count)
{
    const SRegistryObjects objects(count);
    if (objects.m_Objects.empty() || !objects.m_Objects.back())
    {
        state.SkipWithError("the objects were not made");
        return;
    }
    CObjectRegistry& registry = CObjectRegistry::Get();
    std::vector<uint8_t> taken(count);
    for (auto _ : state)
    {
        registry.ReserveGuidsIfFree(objects.m_Guids.data(), objects.m_Guids.size(), taken.data());
        for (const std::shared_ptr<CRttiClass>& object : objects.m_Objects)
            registry.RegisterIfFree(object);
        registry.ReleaseReservations(objects.m_Guids.data(), objects.m_Guids.size());
        const CObjectRegistry::CPrefetchView view = registry.GetPrefetchView();
        for (int i = 0; i < count; ++i)
        {
            if (i + 1 < count)
                view.Fetch(*objects.m_Objects[i + 1]);
            registry.ForgetDestroyed(*objects.m_Objects[i]);
        }
    }
    if (registry.GetCount() > 1000)
        state.SkipWithError("the objects did not leave the registry");
    state.SetItemsProcessed(state.iterations() * count);
}

void ObjectRegistryBare(benchmark::State& state, int count)
{
    const SRegistryObjects objects(count);
    struct SEntry
    {
        const CRttiClass* m_Address = nullptr;
        std::weak_ptr<CRttiClass> m_Object;
    };
    std::unordered_map<NILO_GUID, SEntry, SNiloGuidHash> map;
    std::vector<uint8_t> taken(count);
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            taken[i] = map.try_emplace(objects.m_Guids[i]).second ? 0 : 1;
        for (const std::shared_ptr<CRttiClass>& object : objects.m_Objects)
        {
            SEntry& entry = map.find(object->GetGuid())->second;
            if (entry.m_Object.expired())
                entry = SEntry{object.get(), object};
        }
        for (const std::shared_ptr<CRttiClass>& object : objects.m_Objects)
        {
            const auto found = map.find(object->GetGuid());
            if (found != map.end() && found->second.m_Address == object.get())
                map.erase(found);
        }
        benchmark::DoNotOptimize(taken.data());
    }
    if (!map.empty())
        state.SkipWithError("the bare map kept entries");
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

BENCHMARK_CAPTURE(ObjectRegistryEngine, , 10000)->Name("ObjectRegistry10k/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ObjectRegistryBare, , 10000)->Name("ObjectRegistry10k/bare")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ObjectRegistryEngine, , 100000)->Name("ObjectRegistry100k/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ObjectRegistryBare, , 100000)->Name("ObjectRegistry100k/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
