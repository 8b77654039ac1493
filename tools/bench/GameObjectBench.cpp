// Visibility under a content filter: 10,000 panels below a CVarFilter whose "game.json" switch is on, each
// asked whether it is visible (every answer asks the filter, which reads the switch), beside the same
// panels below a plain 2-D parent.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CContentFilters.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra::Bench
{
namespace
{
// Times IsVisible over one flat row of panels, where the parent above them is what differs between
// the two runs. Each run builds an SFilterRig, which replaces the shared JSON service with one
// holding the switch, fills a hierarchy and offers the panels as plain pointers. Visibility adds
// up the answers in the timed loop, and the rig's destructor then takes the hierarchy down and
// puts the earlier service back.
constexpr int kObjects = 10000;

// The least a hierarchy can be given as its project: requests are ignored, fast-forward is off and
// no sound reports as played.
class CBenchProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string&) override { return false; }
    void RegisterMechanicsSound(const std::string&) override {}
};

struct SFilterRig
{
    explicit SFilterRig(bool filtered) : m_Hierarchy(CHierarchy::Create(false, false))
    {
        // Kept for the destructor, since the service is shared beyond this rig and a later
        // benchmark would otherwise read this rig's switch.
        m_Previous = SceneServices().m_JSONManager;
        auto json = std::make_shared<CJSONManager>("");
        // The key has to match the name given to SetVarName below.
        json->InsertJsonData(R"({"show_sign": "1"})");
        SceneServices().m_JSONManager = json;
        m_Hierarchy->SetProject(m_Project);
        std::shared_ptr<CHierarchyObject> parent;
        if (filtered)
        {
            auto filter = m_Hierarchy->CreateObject<CVarFilter>("Filter", nullptr);
            filter->SetVarName("show_sign");
            parent = filter;
        }
        else
        {
            parent = m_Hierarchy->CreateObject<CHierarchyObject2D>("Parent", nullptr);
        }
        m_Objects.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i)
            m_Objects.push_back(
                m_Hierarchy->CreateObject<CPanel>(std::string("P").append(std::to_string(i)), parent).get());
    }
    ~SFilterRig()
    {
        // Finalized while the rig's own JSON service is still installed, so the filter is not torn
        // down against another one.
        m_Hierarchy->Finalize();
        SceneServices().m_JSONManager = m_Previous;
    }

    std::shared_ptr<CBenchProject> m_Project = std::make_shared<CBenchProject>();
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<IJSONManager> m_Previous;
    // Borrowed: the pointers CreateObject returned are dropped at once, so these rely on the
    // hierarchy to keep the panels alive.
    std::vector<CPanel*> m_Objects;
};

void Visibility(benchmark::State& state, bool filtered)
{
    SFilterRig rig(filtered);
    long visible = 0;
    for (auto _ : state)
    {
        for (CPanel* object : rig.m_Objects)
            visible += object->IsVisible() ? 1 : 0;
    }
    // The sum runs over all iterations, so zero means that no panel was ever visible and the time
    // is not the one wanted.
    if (visible == 0)
        state.SkipWithError("nothing visible");
    benchmark::DoNotOptimize(visible);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void FilterVisibilityEngine(benchmark::State& state)
{
    Visibility(state, true);
}

void FilterVisibilityBare(benchmark::State& state)
{
    Visibility(state, false);
}
} // namespace

BENCHMARK(FilterVisibilityEngine)->Name("FilterVisibility/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterVisibilityBare)->Name("FilterVisibility/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
