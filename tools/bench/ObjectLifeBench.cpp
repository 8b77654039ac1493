// Making and ending scene objects through the hierarchy, as a room's switch, a timer's start and stop or a
// gesture's flight do: small objects (the plain hierarchy object's class) made under one parent with names
// of their own, then destroyed. Two shapes: a batch (64 made, then destroyed in the order they were made, as
// a room's objects go) and one at a time (made and destroyed at once, as a timer per gesture). The bare
// side takes and gives back a heap block of the object's size (counts included), gives it a fresh identifier
// entered into a hash map of the live objects and taken out again, and keeps the parent's list of children
// the same way, so the line tells what the hierarchy adds to the plain cost of a registered object.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kBatch = 64;

std::vector<std::string> ObjectNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("object" + std::to_string(i));
    return names;
}

struct SObjectLifeScene
{
    SObjectLifeScene() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Hierarchy->SetName("Bench");
        m_Parent = m_Hierarchy->CreateObject<CHierarchyObject>("parent", nullptr);
    }
    ~SObjectLifeScene()
    {
        m_Parent.reset();
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }
    SObjectLifeScene(const SObjectLifeScene&) = delete;

    bool Ready(benchmark::State& state) const
    {
        if (m_Engine.IsStarted() && m_Parent)
            return true;
        state.SkipWithError("the scene was not made");
        return false;
    }

    // Every object made in the run is gone again, or the run timed something else.
    void Finish(benchmark::State& state) const
    {
        if (m_Parent->GetChildCount() != 0)
            state.SkipWithError("objects were left under the parent");
        state.SetItemsProcessed(state.iterations() * kBatch);
    }

    SObjectLifeScene& operator=(const SObjectLifeScene&) = delete;

    CBenchEngineScope m_Engine{"tovra_bench_object_life"};
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyObject> m_Parent;
    const std::vector<std::string> m_Names = ObjectNames(kBatch);
};

void ObjectLifeBatchEngine(benchmark::State& state)
{
    SObjectLifeScene scene;
    if (!scene.Ready(state))
        return;
    const std::shared_ptr<CClassTypeInfo>& type = CHierarchyObject::GetStaticTypeInfo();
    std::vector<std::shared_ptr<CHierarchyObject>> made(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            made[i] = scene.m_Hierarchy->CreateObject(scene.m_Names[i], type, scene.m_Parent);
        for (int i = 0; i < kBatch; ++i)
        {
            scene.m_Hierarchy->DestroyObject(made[i]);
            made[i].reset();
        }
    }
    scene.Finish(state);
}

void ObjectLifeOneEngine(benchmark::State& state)
{
    SObjectLifeScene scene;
    if (!scene.Ready(state))
        return;
    const std::shared_ptr<CClassTypeInfo>& type = CHierarchyObject::GetStaticTypeInfo();
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            std::shared_ptr<CHierarchyObject> object =
                scene.m_Hierarchy->CreateObject(scene.m_Names[i], type, scene.m_Parent);
            scene.m_Hierarchy->DestroyObject(object);
        }
    }
    scene.Finish(state);
}

// The size of the engine's block: the object rounded up as its class's creation rounds it, and the counts.
size_t BareBlockSize()
{
    return (sizeof(CHierarchyObject) + 63) / 64 * 64 + 32;
}

// The live objects by identifier, as a registry keeps them.
using BareRegistry = std::unordered_map<NILO_GUID, void*, SNiloGuidHash>;

void* BareMake(size_t size, BareRegistry& registry)
{
    void* block = ::operator new(size);
    std::memset(block, 0, size);
    NILO_GUID id;
    NILO_GUID::Generate(id);
    std::memcpy(block, &id, sizeof(id));
    registry.emplace(id, block);
    return block;
}

void BareEnd(void* block, BareRegistry& registry)
{
    NILO_GUID id;
    std::memcpy(&id, block, sizeof(id));
    registry.erase(id);
    ::operator delete(block);
}

void ObjectLifeBatchBare(benchmark::State& state)
{
    const size_t size = BareBlockSize();
    BareRegistry registry;
    std::vector<void*> children;
    children.reserve(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            children.push_back(BareMake(size, registry));
        for (int i = 0; i < kBatch; ++i)
        {
            void* block = children.front();
            children.erase(children.begin());
            BareEnd(block, registry);
        }
        benchmark::DoNotOptimize(children.data());
    }
    if (!registry.empty())
        state.SkipWithError("objects were left in the registry");
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void ObjectLifeOneBare(benchmark::State& state)
{
    const size_t size = BareBlockSize();
    BareRegistry registry;
    std::vector<void*> children;
    children.reserve(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            children.push_back(BareMake(size, registry));
            benchmark::DoNotOptimize(children.data());
            void* block = children.back();
            children.pop_back();
            BareEnd(block, registry);
        }
    }
    if (!registry.empty())
        state.SkipWithError("objects were left in the registry");
    state.SetItemsProcessed(state.iterations() * kBatch);
}
} // namespace

BENCHMARK(ObjectLifeBatchEngine)->Name("ObjectLifeBatch/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(ObjectLifeBatchBare)->Name("ObjectLifeBatch/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(ObjectLifeOneEngine)->Name("ObjectLifeOne/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(ObjectLifeOneBare)->Name("ObjectLifeOne/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
