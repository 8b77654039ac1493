// Routing the mouse to widgets: 10,000 mouse moves over a scene of 2,000 widgets in a 50 x 40 grid, each move
// hit-testing the scene, keeping the hover on the widget under the pointer and, when the pointer crosses into
// another widget, leaving the old one and entering the new. Beside it ("WidgetHover/bare") the same search over
// a tree of plain nodes: each node its own block on the heap, of one of two classes, asked topmost first whether
// it is visible (and its parent is) and enabled and then to search itself and its (here empty) list of
// children, the search asking the node's own hit test; each of these a virtual call, as a scene must ask its
// objects, whose classes may answer differently. A node's own test takes
// the point into its space by the inverse of its transformation (a widget may be rotated or scaled; each node
// keeps its inverse, as the widgets keep theirs), then tests the rectangle grown by the active area's offset.
// "WidgetHoverRecords/bare" does that test on a flat array of records without the calls, and
// "WidgetHoverRectangles/bare", the thinnest yardstick, on rectangles already in screen space.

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

// The point taken into the record's space, inside the rectangle grown by the offset.
bool Claims(const SHitRecord& r, const vec2& point)
{
    const float* m = r.m_LocalFromWorld;
    const float x = point.x * m[0] + point.y * m[2] + m[4];
    const float y = point.x * m[1] + point.y * m[3] + m[5];
    return -r.m_Offset.x < x && x < r.m_Width + r.m_Offset.x && -r.m_Offset.y < y && y < r.m_Height + r.m_Offset.y;
}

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
                if (Claims(r, point))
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

// A scene object as the search sees it: its own block, its class's answers, its children.
class CHitNode : public SHitRecord
{
public:
    virtual ~CHitNode() = default;
    // Visible only under visible ancestors.
    virtual bool IsVisible() const { return m_Visible && (m_Parent == nullptr || m_Parent->IsVisible()); }
    virtual bool IsEnabled() const { return m_Enabled; }
    // The topmost node of the subtree under the point, or null; hit tells whether the subtree claimed it.
    virtual const CHitNode* Find(const vec2& point, bool& hit) const
    {
        const bool own = HitTest(point);
        for (size_t i = m_Children.size(); i > 0; --i)
        {
            const CHitNode& child = *m_Children[i - 1];
            if (child.IsVisible() && child.IsEnabled())
            {
                bool childHit = false;
                const CHitNode* found = child.Find(point, childHit);
                if (childHit)
                {
                    hit = true;
                    return found;
                }
            }
        }
        hit = own;
        return own ? this : nullptr;
    }
    virtual bool HitTest(const vec2& point) const { return Claims(*this, point); }

    const CHitNode* m_Parent = nullptr;
    std::vector<std::unique_ptr<CHitNode>> m_Children;
};

// The root claims nothing itself; a second class among the widgets (the last column) keeps the calls from
// being resolved at compile time.
class CHitRoot final : public CHitNode
{
public:
    const CHitNode* Find(const vec2& point, bool& hit) const override
    {
        const CHitNode* found = CHitNode::Find(point, hit);
        if (found == this)
        {
            hit = false;
            return nullptr;
        }
        return found;
    }
};

class CHitButton final : public CHitNode
{
public:
    bool IsEnabled() const override { return m_Enabled && m_Width > 0.0f; }
};

void WidgetHoverTreeBare(benchmark::State& state)
{
    CHitRoot root;
    root.m_Width = static_cast<float>(kColumns) * kCell;
    root.m_Height = static_cast<float>(kRows) * kCell;
    for (int row = 0; row < kRows; ++row)
    {
        for (int column = 0; column < kColumns; ++column)
        {
            std::unique_ptr<CHitNode> node;
            // The scene's widgets are of one class, as the engine's side has them.
            if (column != kColumns - 1)
                node = std::make_unique<CHitNode>();
            else
                node = std::make_unique<CHitButton>();
            node->m_LocalFromWorld[4] = -static_cast<float>(column) * kCell;
            node->m_LocalFromWorld[5] = -static_cast<float>(row) * kCell;
            node->m_Width = kCell;
            node->m_Height = kCell;
            node->m_Parent = &root;
            root.m_Children.push_back(std::move(node));
        }
    }
    long changes = 0;
    for (auto _ : state)
    {
        const CHitNode* hovered = nullptr;
        for (int move = 0; move < kHoverMoves; ++move)
        {
            bool hit = false;
            const CHitNode* found = root.Find(PointerAt(move), hit);
            if (found != hovered)
            {
                changes += (hovered != nullptr ? 1 : 0) + (found != nullptr ? 1 : 0);
                hovered = found;
            }
        }
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * kHoverMoves);
}
} // namespace

BENCHMARK(WidgetHoverEngine)->Name("WidgetHover/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetHoverTreeBare)->Name("WidgetHover/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetHoverRecordsBare)->Name("WidgetHoverRecords/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetHoverBare)->Name("WidgetHoverRectangles/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
