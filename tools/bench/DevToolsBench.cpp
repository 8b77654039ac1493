// The developer reports' two costs. TextureGatherPaired: the texture report's gather over the demo's
// project, against loading the same hierarchy files alone (each into a fresh inspection hierarchy and let
// go), the share of the gather that is reading the files; at most 1.3 times. UsageLookupPaired: 100,000
// questions of the package builder to the resource report, against a bare std::set of the same names;
// at most 1.2 times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/Source/BuildSettings/CResourceInformationManager.h"
#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kUsageQuestions = 100000;
// Also the number of distinct questions: 100,000 questions over 2,000 names ask each one 50 times
// per run.
constexpr int kUsedNames = 2000;

// Loads the demo's project once and collects the hierarchy files it names, so that Gather and
// LoadAlone can be repeated over the same content. Construction may stop early, so Ready has to be
// asked before either is used.
struct STextureRig
{
    STextureRig()
        : m_Engine("tovra_bench_textures",
                   [](const std::filesystem::path& folder)
                   {
                       // Works on a copy in the engine's own folder, which leaves the demo's
                       // source directory untouched.
                       std::filesystem::copy(TOVRA_BENCH_DEMO_GAME_DIR, folder / "content",
                                             std::filesystem::copy_options::recursive |
                                                 std::filesystem::copy_options::overwrite_existing);
                   })
    {
        // Each early return leaves m_Files empty, which is what Ready reports as failure.
        if (!m_Engine.IsStarted())
            return;
        m_Project = m_Engine.Root()->LoadProject("demo.niloproject", 0, 0);
        std::shared_ptr<CHierarchy> hierarchy = m_Project ? m_Project->GetHierarchy() : nullptr;
        if (!hierarchy)
            return;
        m_Hierarchy = hierarchy;
        std::shared_ptr<CHierarchyObjectCollection> nodes =
            hierarchy->FindObjectsOfType(FindTypeInfo("CProject_Hierarchy"));
        if (!nodes)
            return;
        // A set, so that a file named by several nodes is loaded once by LoadAlone, and in a
        // sorted order that does not depend on the nodes' order.
        std::set<std::string> files;
        for (const std::shared_ptr<CHierarchyObject>& object : nodes->GetObjects())
        {
            // The unchecked cast relies on the search above having asked for this type only.
            auto& node = static_cast<CProject_Hierarchy&>(*object);
            if (!node.IsNoResGroup() && !node.GetFileName().empty())
                files.insert(node.GetFileName());
        }
        m_Files.assign(files.begin(), files.end());
    }
    ~STextureRig()
    {
        // The project is discarded here, in the destructor's body, because m_Engine is still alive
        // then. It is null when loading failed.
        if (m_Project)
            m_Project->Discard();
    }
    bool Ready() const { return !m_Files.empty(); }
    bool Gather()
    {
        // A new manager for each run, so no run starts with what an earlier one gathered.
        CTextureInformationManager manager;
        manager.GatherTextureInformation(m_Hierarchy);
        return !manager.GetUsed().empty();
    }
    bool LoadAlone()
    {
        for (const std::string& file : m_Files)
        {
            std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
            hierarchy->Load(file);
            hierarchy->Finalize();
        }
        return true;
    }

    // Declared first and so destroyed last, after the project and hierarchy pointers below it.
    CBenchEngineScope m_Engine;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::vector<std::string> m_Files;
};

void TextureGatherPaired(benchmark::State& state)
{
    // Built before MeasurePaired is called, so copying the demo and loading the project stay out
    // of the figures.
    STextureRig rig;
    if (!rig.Ready())
    {
        state.SkipWithError("the demo's project did not load");
        return;
    }
    MeasurePaired(
        state, 1, [&] { return rig.Gather(); }, [&] { return rig.LoadAlone(); },
        "the gather found no texture");
}

void UsageLookupPaired(benchmark::State& state)
{
    CResourceInformationManager manager;
    std::set<std::string> bare;
    std::vector<std::string> questions;
    for (int i = 0; i < kUsedNames; ++i)
    {
        // The held names carry multiples of 7: sound_0.ogg, sound_7.ogg, sound_14.ogg and so on.
        const std::string name = "sound_" + std::to_string(i * 7) + ".ogg";
        manager.AddUsed(name);
        bare.insert(name);
    }
    // Half the questions ask for a name the set holds.
    for (int i = 0; i < kUsedNames; ++i)
        questions.push_back("sound_" + std::to_string(i * 7 + (i % 2)) + ".ogg");
    int64_t answered = 0;
    MeasurePaired(
        state, 1,
        [&]
        {
            // The remainder walks through the questions in order and starts again after the last,
            // the same way on both sides.
            for (int i = 0; i < kUsageQuestions; ++i)
                answered += manager.GetUsage(questions[static_cast<size_t>(i % kUsedNames)]);
            return true;
        },
        [&]
        {
            // A miss adds 2 and a hit nothing, so the sum depends on each look-up. With half the
            // questions missing, one run adds 50,000 times 2, or 100,000.
            for (int i = 0; i < kUsageQuestions; ++i)
                answered += bare.find(questions[static_cast<size_t>(i % kUsedNames)]) != bare.end() ? 0 : 2;
            return true;
        },
        "");
    // Both lambdas add to this one sum by reference; using it here keeps the look-ups from being
    // optimized away.
    benchmark::DoNotOptimize(answered);
}
} // namespace

// The iteration counts are fixed because each iteration is one paired round, not a repeat the
// library may choose freely.
BENCHMARK(TextureGatherPaired)->Name("TextureGatherPaired")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(UsageLookupPaired)->Name("UsageLookupPaired")->Unit(benchmark::kMillisecond)->Iterations(21);
} // namespace Tovra::Bench
