// The feature pack's two loops an editor or a game repeats. "PreferencesGetInt": 10,000 reads of an int
// from a warm preference store, beside the bare SQLite work of each read (prepare, bind, step, finalize on
// the same database and row); goal 1.5x. "ClassDropDown": the action list's class drop-down filled 1,000
// times, beside a plain walk of the registry's derived-class lists that copies each name; goal 3x. Each pair
// also runs paired ("...Paired"), both sides alternating. "FeaturePackWidgets": 1,000 connect buttons and
// 1,000 overlay page widgets updated for 600 frames, beside as many bare widgets; goal 1.1x.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPConnectButton.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPHVUI.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPK7UI.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "platform/Source/Host/IHost.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kPreferenceReads = 10000;
constexpr int kDropDownFills = 1000;

class CBenchPreferencesHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};

// A store over a database of its own with one row written, and a second connection for the bare side.
struct SPreferencesRig
{
    SPreferencesRig()
    {
        m_Folder =
            std::filesystem::temp_directory_path() / ("tovra-bench-preferences-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Folder);
        m_Host.SetSaveFolderName(m_Folder.string() + "/");
        m_PreviousHost = SceneServices().m_Host;
        SceneServices().m_Host = &m_Host;
        CloseSharedPreferencesStore();
        m_Preferences = CreateSharedPreferences("Bench");
        if (m_Preferences)
            m_Preferences->SetInt("count", 1234);
        if (sqlite3_open((m_Folder / ".tovra_db").c_str(), &m_Bare) != SQLITE_OK)
        {
            sqlite3_close(m_Bare);
            m_Bare = nullptr;
        }
    }
    ~SPreferencesRig()
    {
        sqlite3_close(m_Bare);
        m_Preferences.reset();
        CloseSharedPreferencesStore();
        SceneServices().m_Host = m_PreviousHost;
        std::filesystem::remove_all(m_Folder);
    }
    bool Ready() const { return m_Preferences && m_Bare; }

    bool EngineReads()
    {
        long sum = 0;
        for (int i = 0; i < kPreferenceReads; ++i)
            sum += m_Preferences->GetInt("count", 0);
        benchmark::DoNotOptimize(sum);
        return sum == 1234L * kPreferenceReads;
    }
    bool BareReads()
    {
        long sum = 0;
        for (int i = 0; i < kPreferenceReads; ++i)
        {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(m_Bare, "SELECT value FROM store WHERE name=? AND type=?", -1, &statement,
                               nullptr);
            sqlite3_bind_text(statement, 1, "custom.Bench.count", -1, SQLITE_STATIC);
            sqlite3_bind_int(statement, 2, 1);
            if (sqlite3_step(statement) == SQLITE_ROW)
                sum += sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(sum);
        return sum == 1234L * kPreferenceReads;
    }

    CBenchPreferencesHost m_Host;
    IHost* m_PreviousHost = nullptr;
    std::filesystem::path m_Folder;
    std::shared_ptr<SharedPreferences> m_Preferences;
    sqlite3* m_Bare = nullptr;
};

void PreferencesGetIntEngine(benchmark::State& state)
{
    SPreferencesRig rig;
    if (!rig.Ready())
    {
        state.SkipWithError("no preference store");
        return;
    }
    for (auto _ : state)
    {
        if (!rig.EngineReads())
            state.SkipWithError("a read gave another value");
    }
    state.SetItemsProcessed(state.iterations() * kPreferenceReads);
}

void PreferencesGetIntBare(benchmark::State& state)
{
    SPreferencesRig rig;
    if (!rig.Ready())
    {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state)
    {
        if (!rig.BareReads())
            state.SkipWithError("a read gave another value");
    }
    state.SetItemsProcessed(state.iterations() * kPreferenceReads);
}

void PreferencesGetIntPaired(benchmark::State& state)
{
    SPreferencesRig rig;
    if (!rig.Ready())
    {
        state.SkipWithError("no preference store");
        return;
    }
    MeasurePaired(
        state, 1, [&] { return rig.EngineReads(); }, [&] { return rig.BareReads(); },
        "a read gave another value");
}

// The bare side: the same depth-first walk of the derived-class lists, each class's name copied into a list
// of names, without the drop-down's items.
void WalkClassNames(const CTypeInfo& type, std::vector<std::string>& names)
{
    names.emplace_back(type.GetName());
    for (const CTypeInfo* child = type.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        WalkClassNames(*child, names);
}

bool FillEngineLists()
{
    size_t items = 0;
    for (int i = 0; i < kDropDownFills; ++i)
    {
        std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
        FillClassDropDownList(list, "CActionLogic");
        items += static_cast<size_t>(list->GetItemCount());
    }
    benchmark::DoNotOptimize(items);
    return items > static_cast<size_t>(kDropDownFills);
}

bool WalkBareLists(const CTypeInfo& base)
{
    size_t items = 0;
    for (int i = 0; i < kDropDownFills; ++i)
    {
        std::vector<std::string> names;
        names.emplace_back("...");
        WalkClassNames(base, names);
        items += names.size();
    }
    benchmark::DoNotOptimize(items);
    return items > static_cast<size_t>(kDropDownFills);
}

void ClassDropDownEngine(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!FillEngineLists())
            state.SkipWithError("the list holds no class");
    }
    state.SetItemsProcessed(state.iterations() * kDropDownFills);
}

void ClassDropDownBare(benchmark::State& state)
{
    const std::shared_ptr<CClassTypeInfo> base = FindTypeInfo("CActionLogic");
    if (!base)
    {
        state.SkipWithError("no action class");
        return;
    }
    for (auto _ : state)
        WalkBareLists(*base);
    state.SetItemsProcessed(state.iterations() * kDropDownFills);
}

void ClassDropDownPaired(benchmark::State& state)
{
    const std::shared_ptr<CClassTypeInfo> base = FindTypeInfo("CActionLogic");
    if (!base)
    {
        state.SkipWithError("no action class");
        return;
    }
    MeasurePaired(
        state, 1, [] { return FillEngineLists(); }, [&] { return WalkBareLists(*base); },
        "the list holds no class");
}

// ---- The pack's widgets in a frame ---------------------------------------------------------------------

constexpr int kPackWidgets = 1000;
constexpr int kPackWidgetFrames = 600;
constexpr float kPackWidgetFrameTime = 1.0f / 60.0f;

// The engine's side: connect buttons with their looks, and the two publishers' page widgets; the bare side
// as many plain widgets in a hierarchy of their own.
struct SPackWidgetsRig
{
    SPackWidgetsRig()
    {
        const std::shared_ptr<CClassField> generate = CFPConnectButton::s_GenerateLayoutField.m_Field.lock();
        // Both sides are made in turn, a widget of one and then as many of the other: made one side after the
        // other, the side made first took what earlier cases had left free all over the heap and the other
        // the fresh end of it, and the ratio went from 0.6 (run alone) to 1.2 (after the texture gather) with
        // no change in any widget. The bare buttons carry as many children as the connect buttons' looks, so
        // both sides' widgets lie as far apart in memory: the case weighs the widgets' updates, not where
        // their objects fall.
        for (int i = 0; i < kPackWidgets; ++i)
        {
            auto button = m_Pack->CreateObject<CFPConnectButton>("Connect" + std::to_string(i), nullptr);
            if (generate)
                button->OnPropertyChange(generate.get());
            m_Engine.push_back(button);
            if (i % 2 == 0)
                m_Engine.push_back(m_Pack->CreateObject<CFPHVMoreGames>("Studio" + std::to_string(i), nullptr));
            else
                m_Engine.push_back(m_Pack->CreateObject<CFPK7Dashboard>("Publisher" + std::to_string(i), nullptr));
            for (int plain = 2 * i; plain < 2 * i + 2; ++plain)
            {
                auto widget = m_Plain->CreateObject<CWidget>("Widget" + std::to_string(plain), nullptr);
                if (plain % 2 == 0)
                {
                    for (int child = 0; child < 10; ++child)
                        m_Plain->CreateObject<CWidget>("Look" + std::to_string(child), widget);
                }
                m_Bare.push_back(widget);
            }
        }
    }
    static bool Frames(const std::vector<std::shared_ptr<CWidget>>& widgets)
    {
        for (int frame = 0; frame < kPackWidgetFrames; ++frame)
        {
            for (const std::shared_ptr<CWidget>& widget : widgets)
                widget->Update(kPackWidgetFrameTime);
        }
        return !widgets.empty();
    }

    std::shared_ptr<CHierarchy> m_Pack = CHierarchy::Create(false, false);
    std::shared_ptr<CHierarchy> m_Plain = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CWidget>> m_Engine;
    std::vector<std::shared_ptr<CWidget>> m_Bare;
};

void PackWidgetsEngine(benchmark::State& state)
{
    SPackWidgetsRig rig;
    for (auto _ : state)
        SPackWidgetsRig::Frames(rig.m_Engine);
    state.SetItemsProcessed(state.iterations() * kPackWidgetFrames * 2 * kPackWidgets);
}

void PackWidgetsBare(benchmark::State& state)
{
    SPackWidgetsRig rig;
    for (auto _ : state)
        SPackWidgetsRig::Frames(rig.m_Bare);
    state.SetItemsProcessed(state.iterations() * kPackWidgetFrames * 2 * kPackWidgets);
}

void PackWidgetsPaired(benchmark::State& state)
{
    SPackWidgetsRig rig;
    MeasurePaired(
        state, 1, [&] { return SPackWidgetsRig::Frames(rig.m_Engine); },
        [&] { return SPackWidgetsRig::Frames(rig.m_Bare); }, "no widgets");
}
} // namespace

BENCHMARK(PreferencesGetIntEngine)->Name("PreferencesGetInt/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(PreferencesGetIntBare)->Name("PreferencesGetInt/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(PreferencesGetIntPaired)
    ->Name("PreferencesGetIntPaired")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);
BENCHMARK(ClassDropDownEngine)->Name("ClassDropDown/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ClassDropDownBare)->Name("ClassDropDown/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(ClassDropDownPaired)->Name("ClassDropDownPaired")->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(PackWidgetsEngine)->Name("FeaturePackWidgets/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(PackWidgetsBare)->Name("FeaturePackWidgets/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(PackWidgetsPaired)->Name("FeaturePackWidgetsPaired")->Unit(benchmark::kMillisecond)->Iterations(21);
} // namespace Tovra::Bench
