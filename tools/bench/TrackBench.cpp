// One frame of 2,000 float tracks of 16 keys each, played by one looping scenario: from key objects
// ("TrackKeys/engine") and from the compact key store ("TrackStore/engine"), each beside a bare loop that
// does what the engine must do per track: advance its time, move its key index, blend the keys around the
// time by the key's easing mode and write the value into a float of a target allocated on its own.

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
            auto target = m_Hierarchy->CreateObject<CTrackBenchTarget>(
                std::string("Target").append(std::to_string(t)), nullptr);
            auto track =
                m_Hierarchy->CreateObject<CTrack>(std::string("T").append(std::to_string(t)), m_Scenario);
            track->SetTarget(target->GetGuid());
            track->SetProperty("Value", "");
            for (int k = 0; k < kKeyCount; ++k)
            {
                auto key =
                    m_Hierarchy->CreateObject<CKeyFloat>(std::string("K").append(std::to_string(k)), track);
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

// The same work without objects, as a hand-written engine would lay it out: per track its own time and key
// index, its keys (time, value, easing mode) in one arena, a blend by the key's mode and a write into a float
// of the track's target, a struct allocated on its own as every target object is.
struct SBareKey
{
    float m_Time;
    float m_Value;
    int32_t m_Mode;
};
struct SBareTarget
{
    float m_Value = 0.0f;
};
struct SBareTrack
{
    float m_Time;
    int32_t m_Index;
    uint32_t m_FirstKey;
    float* m_pTarget;
};

float BareBlend(const SBareKey* keys, uint32_t count, uint32_t i, float f)
{
    const float a = keys[i].m_Value;
    const float b = keys[i + 1].m_Value;
    switch (keys[i].m_Mode)
    {
    case 1: // linear
        return a + (b - a) * f;
    case 2: // nearest
        return f >= 0.5f ? b : a;
    case 3: // Catmull-Rom
    {
        const float p0 = i == 0 ? a : keys[i - 1].m_Value;
        const float p3 = i + 2 < count ? keys[i + 2].m_Value : b;
        const float f2 = f * f;
        return 0.5f * (2.0f * a + (b - p0) * f + (2.0f * p0 - 5.0f * a + 4.0f * b - p3) * f2 +
                       (3.0f * a - p0 - 3.0f * b + p3) * f2 * f);
    }
    default: // hold
        return a;
    }
}

void RunBareTracks(benchmark::State& state)
{
    std::vector<SBareKey> keys;
    keys.reserve(static_cast<size_t>(kTrackCount) * kKeyCount);
    std::vector<std::unique_ptr<SBareTarget>> targets;
    std::vector<SBareTrack> tracks;
    for (int t = 0; t < kTrackCount; ++t)
    {
        const uint32_t first = static_cast<uint32_t>(keys.size());
        for (int k = 0; k < kKeyCount; ++k)
            keys.push_back({static_cast<float>(k), KeyValue(t, k), 1});
        targets.push_back(std::make_unique<SBareTarget>());
        tracks.push_back({0.0f, 0, first, &targets.back()->m_Value});
    }
    const uint32_t count = kKeyCount;
    const float end = static_cast<float>(kKeyCount - 1);
    float sceneTime = 0.0f;
    for (auto _ : state)
    {
        for (SBareTrack& track : tracks)
        {
            uint32_t i = static_cast<uint32_t>(track.m_Index);
            if (i + 1 >= count)
                continue;
            const float time = track.m_Time + kFrameTime;
            track.m_Time = time;
            const SBareKey* k = &keys[track.m_FirstKey];
            while (i + 1 < count && k[i + 1].m_Time <= time)
                ++i;
            track.m_Index = static_cast<int32_t>(i);
            if (i + 1 == count)
            {
                *track.m_pTarget = k[i].m_Value;
                continue;
            }
            const float t0 = k[i].m_Time;
            *track.m_pTarget = BareBlend(k, count, i, (time - t0) / (k[i + 1].m_Time - t0));
        }
        sceneTime += kFrameTime;
        if (sceneTime > end)
        {
            sceneTime = 0.0f;
            for (SBareTrack& track : tracks)
            {
                track.m_Time = 0.0f;
                track.m_Index = 0;
            }
        }
        benchmark::ClobberMemory();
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
