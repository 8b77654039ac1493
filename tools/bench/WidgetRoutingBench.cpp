// Routing the mouse to widgets: 10,000 mouse moves over a scene of 2,000 widgets in a 50 x 40 grid, each move
// hit-testing the scene, keeping the hover on the widget under the pointer and, when the pointer crosses into
// another widget, leaving the old one and entering the new. Beside it ("WidgetHover/bare") a flat scan of
// plain records that does the test the scene must make of each widget it passes: visible and enabled, the
// point taken into the widget's own space by the inverse of its transformation (a widget may be rotated or
// scaled; each record keeps its inverse, as the widgets keep theirs), then the rectangle grown by the active
// area's offset. "WidgetHoverRectangles/bare" is the older, thinner yardstick: the rectangles alone, already
// in screen space.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr float kCell = 20.0f;
constexpr int kHoverMoves = 10000;

// The pointer's path: a diagonal sweep that crosses a cell boundary every few moves, so enter and leave
// happen often, and stays inside the grid.
vec2 PointerAt(int move)
{
    const float x = static_cast<float>((move * 7) % (kColumns * static_cast<int>(kCell) - 1)) + 0.5f;
    const float y = static_cast<float>((move * 3) % (kRows * static_cast<int>(kCell) - 1)) + 0.5f;
    return vec2{x, y};
}

struct SHoverRig
{
    SHoverRig() : m_Hierarchy(CHierarchy::Create(false, false)), m_Input(IInput::Create())
    {
        for (int row = 0; row < kRows; ++row)
        {
            for (int column = 0; column < kColumns; ++column)
            {
                auto widget = m_Hierarchy->CreateObject<CWidget>(
                    std::string("W").append(std::to_string(row * kColumns + column)), nullptr);
                widget->SetPosition(
                    vec2{static_cast<float>(column) * kCell, static_cast<float>(row) * kCell});
                widget->SetWidth(kCell);
                widget->SetHeight(kCell);
            }
        }
        m_InputScope.emplace(SceneServices().m_HierarchyInput, m_Input);
        m_Manager = std::static_pointer_cast<CWidgetsInputManager>(m_Input->GetWidgetsInputManager());
        m_Manager->SetRoot(m_Hierarchy);
    }
    ~SHoverRig()
    {
        m_Manager->SetRoot(nullptr);
        m_InputScope.reset();
        m_Hierarchy->Finalize();
    }
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<IInput> m_Input;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
    std::shared_ptr<CWidgetsInputManager> m_Manager;
};

void WidgetHoverEngine(benchmark::State& state)
{
    SHoverRig rig;
    for (auto _ : state)
    {
        for (int move = 0; move < kHoverMoves; ++move)
            rig.m_Manager->HandleMouseMove(PointerAt(move), 0);
    }
    benchmark::DoNotOptimize(rig.m_Manager->GetMouseTarget());
    state.SetItemsProcessed(state.iterations() * kHoverMoves);
}

struct SRectangle
{
    float left, top, right, bottom;
};

void WidgetHoverBare(benchmark::State& state)
{
    std::vector<SRectangle> rectangles;
    for (int row = 0; row < kRows; ++row)
    {
        for (int column = 0; column < kColumns; ++column)
        {
            const float left = static_cast<float>(column) * kCell;
            const float top = static_cast<float>(row) * kCell;
            rectangles.push_back(SRectangle{left, top, left + kCell, top + kCell});
        }
    }
    long changes = 0;
    for (auto _ : state)
    {
        int hovered = -1;
        for (int move = 0; move < kHoverMoves; ++move)
        {
            const vec2 point = PointerAt(move);
            // Topmost first, as the scene's hit test visits the last child first.
            int hit = -1;
            for (int i = static_cast<int>(rectangles.size()) - 1; i >= 0; --i)
            {
                const SRectangle& r = rectangles[static_cast<size_t>(i)];
                if (point.x > r.left && point.x < r.right && point.y > r.top && point.y < r.bottom)
                {
                    hit = i;
                    break;
                }
            }
            if (hit != hovered)
            {
                changes += (hovered >= 0 ? 1 : 0) + (hit >= 0 ? 1 : 0);
                hovered = hit;
            }
        }
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * kHoverMoves);
}
struct SHitRecord
{
    bool m_Visible = true;
    bool m_Enabled = true;
    float m_LocalFromWorld[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    vec2 m_Offset{0.0f, 0.0f};
};

void WidgetHoverRecordsBare(benchmark::State& state)
{
    std::vector<SHitRecord> records;
    for (int row = 0; row < kRows; ++row)
    {
        for (int column = 0; column < kColumns; ++column)
        {
            SHitRecord record;
            record.m_LocalFromWorld[4] = -static_cast<float>(column) * kCell;
            record.m_LocalFromWorld[5] = -static_cast<float>(row) * kCell;
            record.m_Width = kCell;
            record.m_Height = kCell;
            records.push_back(record);
        }
    }
    long changes = 0;
    for (auto _ : state)
    {
        int hovered = -1;
        for (int move = 0; move < kHoverMoves; ++move)
        {
            const vec2 point = PointerAt(move);
            int hit = -1;
            for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i)
            {
                const SHitRecord& r = records[static_cast<size_t>(i)];
                if (!r.m_Visible || !r.m_Enabled)
                    continue;
                const float* m = r.m_LocalFromWorld;
                const float x = point.x * m[0] + point.y * m[2] + m[4];
                const float y = point.x * m[1] + point.y * m[3] + m[5];
                if (-r.m_Offset.x < x && x < r.m_Width + r.m_Offset.x && -r.m_Offset.y < y &&
                    y < r.m_Height + r.m_Offset.y)
                {
                    hit = i;
                    break;
                }
            }
            if (hit != hovered)
            {
                changes += (hovered >= 0 ? 1 : 0) + (hit >= 0 ? 1 : 0);
                hovered = hit;
            }
        }
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * kHoverMoves);
}
} // namespace

BENCHMARK(WidgetHoverEngine)->Name("WidgetHover/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetHoverRecordsBare)->Name("WidgetHover/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetHoverBare)->Name("WidgetHoverRectangles/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
