// One frame of 2,000 float tracks of 16 keys each, played by one looping scenario: from key objects
// ("TrackKeys/engine") and from the compact key store ("TrackStore/engine"), each beside a bare loop that
// advances a key index, blends the two keys around the time and writes the value into a float.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
// A target with one animated float.
class CTrackBenchTarget : public CHierarchyObject
{
    TV_RTTI_CLASS(CTrackBenchTarget, CHierarchyObject)

public:
    float m_Value = 0.0f;
};

TV_RTTI_IMPLEMENT(CTrackBenchTarget, 0)

bool CTrackBenchTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Value", &CTrackBenchTarget::m_Value));
    return true;
}

namespace
{
constexpr int kTrackCount = 2000;
constexpr int kKeyCount = 16;
constexpr float kFrameTime = 1.0f / 60.0f;

float KeyValue(int track, int key)
{
    return static_cast<float>((track * 7 + key * 13) % 29);
}

struct STrackScene
{
    explicit STrackScene(bool store) : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Hierarchy->SetName("bench");
        m_Scenario = m_Hierarchy->CreateObject<CScenario>("S", nullptr);
        m_Scenario->SetLoop(true);
        for (int t = 0; t < kTrackCount; ++t)
        {
            auto target = m_Hierarchy->CreateObject<CTrackBenchTarget>("Target" + std::to_string(t), nullptr);
            auto track = m_Hierarchy->CreateObject<CTrack>("T" + std::to_string(t), m_Scenario);
            track->SetTarget(target->GetGuid());
            track->SetProperty("Value", "");
            for (int k = 0; k < kKeyCount; ++k)
            {
                auto key = m_Hierarchy->CreateObject<CKeyFloat>("K" + std::to_string(k), track);
                key->GetPropertyByName("Time Offset")->SetValue(static_cast<float>(k));
                key->GetPropertyByName("Position")->SetValue(KeyValue(t, k));
            }
            if (store)
                track->ConvertKeysToStore();
        }
        m_Scenario->Play();
    }
    ~STrackScene()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CScenario> m_Scenario;
};

void RunTrackScene(benchmark::State& state, bool store)
{
    CBenchEngineScope engine("tovra_bench_tracks");
    STrackScene scene(store);
    for (auto _ : state)
        scene.m_Scenario->Update(kFrameTime);
    state.SetItemsProcessed(state.iterations() * kTrackCount);
}

// The same work without objects: per track an index that follows the time, a linear blend and a write.
void RunBareTracks(benchmark::State& state)
{
    std::vector<float> times(kKeyCount);
    std::vector<float> values(static_cast<size_t>(kTrackCount) * kKeyCount);
    for (int k = 0; k < kKeyCount; ++k)
        times[static_cast<size_t>(k)] = static_cast<float>(k);
    for (int t = 0; t < kTrackCount; ++t)
        for (int k = 0; k < kKeyCount; ++k)
            values[static_cast<size_t>(t * kKeyCount + k)] = KeyValue(t, k);
    std::vector<int> index(kTrackCount, 0);
    std::vector<float> targets(kTrackCount, 0.0f);
    float time = 0.0f;
    const float end = times.back();
    for (auto _ : state)
    {
        time += kFrameTime;
        if (time > end)
        {
            time = 0.0f;
            std::fill(index.begin(), index.end(), 0);
        }
        for (int t = 0; t < kTrackCount; ++t)
        {
            int& i = index[static_cast<size_t>(t)];
            while (i + 1 < kKeyCount && times[static_cast<size_t>(i + 1)] <= time)
                ++i;
            const float* v = &values[static_cast<size_t>(t * kKeyCount)];
            if (i + 1 >= kKeyCount)
            {
                targets[static_cast<size_t>(t)] = v[kKeyCount - 1];
                continue;
            }
            const float t0 = times[static_cast<size_t>(i)];
            const float f = (time - t0) / (times[static_cast<size_t>(i + 1)] - t0);
            targets[static_cast<size_t>(t)] = v[i] + (v[i + 1] - v[i]) * f;
        }
        benchmark::DoNotOptimize(targets.data());
    }
    state.SetItemsProcessed(state.iterations() * kTrackCount);
}
} // namespace

void BM_TrackKeysEngine(benchmark::State& state)
{
    RunTrackScene(state, false);
}
void BM_TrackStoreEngine(benchmark::State& state)
{
    RunTrackScene(state, true);
}
BENCHMARK(BM_TrackKeysEngine)->Name("TrackKeys/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(RunBareTracks)->Name("TrackKeys/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackStoreEngine)->Name("TrackStore/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(RunBareTracks)->Name("TrackStore/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
