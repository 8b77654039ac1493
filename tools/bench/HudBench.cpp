// Two things the HUD does every frame or every remark. The cursor-context text placed for one frame beside
// its moving owner (the side chosen with its margin, kept on the screen, moved and shown), beside a bare
// label moved to a point computed from the owner: what the engine adds is the owner's transform, the size
// of the label and the side rule. And a remark shown by kind among 100 registered comment panels, the last
// one of the kind asked for, beside a scan of 100 plain records that marks the one found shown: what the
// engine adds is the weak registry, the text's style and the show.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kComments = 100;

struct SCursorTextRig
{
    SCursorTextRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Hud = m_Hierarchy->CreateObject<CHUD>("HUD", nullptr);
        m_Label = m_Hierarchy->CreateObject<CLabel>("CursorText", m_Hud);
        m_Label->SetWidth(120.0f);
        m_Label->SetHeight(24.0f);
        m_Owner = m_Hierarchy->CreateObject<CWidget>("Door", nullptr);
        m_Owner->SetWidth(80.0f);
        m_Owner->SetHeight(200.0f);
        if (std::shared_ptr<IProperty> property = m_Hud->GetPropertyByName("Cursor context label"))
            property->SetValueFromText(GuidToString(m_Label->GetGuid()).c_str());
        m_Hud->OnLoad();
    }
    ~SCursorTextRig()
    {
        m_Hud.reset();
        m_Label.reset();
        m_Owner.reset();
        m_Hierarchy->Finalize();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHUD> m_Hud;
    std::shared_ptr<CLabel> m_Label;
    std::shared_ptr<CWidget> m_Owner;
};

void CursorTextEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_cursor_text");
    // A pointer inside the window, as a player's is while hovering.
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    std::shared_ptr<ILowLevelInputSource> previous = input ? input->GetLowLevelSource() : nullptr;
    auto pointer = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE);
    if (input)
        input->SetLowLevelSource(pointer);
    SCursorTextRig rig;
    rig.m_Hud->SetCursorContextOwner(rig.m_Owner);
    if (!rig.m_Hud->ShowCursorContextText("To the hall", false, color{1.0f, 1.0f, 1.0f, 1.0f}, ""))
    {
        state.SkipWithError("the HUD has no cursor text label");
        return;
    }
    rig.m_Hud->UpdateCursorContextPosition();
    if (!rig.m_Label->IsVisibleLocal())
    {
        state.SkipWithError("the text is not placed");
        if (input)
            input->SetLowLevelSource(previous);
        return;
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x > 1000.0f ? 0.0f : x + 3.0f;
        rig.m_Owner->SetPosition(vec2{x, 300.0f});
        rig.m_Hud->UpdateCursorContextPosition();
    }
    state.SetItemsProcessed(state.iterations());
    if (input)
        input->SetLowLevelSource(previous);
}

void CursorTextBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_cursor_text_bare");
    SCursorTextRig rig;
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x > 1000.0f ? 0.0f : x + 3.0f;
        rig.m_Owner->SetPosition(vec2{x, 300.0f});
        const vec2 place = rig.m_Owner->GetPosition() - vec2{rig.m_Label->GetWidth(), 0.0f};
        rig.m_Label->SetPosition(place);
    }
    state.SetItemsProcessed(state.iterations());
}

void InvokeCommentEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_comments");
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CComment>> comments;
    for (int i = 0; i < kComments; ++i)
    {
        auto comment = hierarchy->CreateObject<CComment>("Comment" + std::to_string(i), nullptr);
        auto label = hierarchy->CreateObject<CLabel>("Text", comment);
        comment->GetPropertyByName("Comment Type")->SetValueFromText(("Kind" + std::to_string(i)).c_str());
        comment->GetPropertyByName("Comment Text Label")->SetValueFromText(GuidToString(label->GetGuid()).c_str());
        comment->OnLoad();
        comments.push_back(comment);
    }
    const std::string last = "Kind" + std::to_string(kComments - 1);
    if (!CComment::InvokeComment(last, "Default", "LINE", 3.0f, hierarchy, false, false))
    {
        state.SkipWithError("no comment of the last kind");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CComment::InvokeComment(last, "Default", "LINE", 3.0f, hierarchy, false, false));
    state.SetItemsProcessed(state.iterations());
    comments.clear();
    hierarchy->Finalize();
}

void InvokeCommentBare(benchmark::State& state)
{
    struct SPlainComment
    {
        std::string kind;
        std::string text;
        float remaining = 0.0f;
        bool shown = false;
    };
    std::vector<SPlainComment> comments(kComments);
    for (int i = 0; i < kComments; ++i)
        comments[i].kind = "Kind" + std::to_string(i);
    const std::string last = "Kind" + std::to_string(kComments - 1);
    for (auto _ : state)
    {
        for (SPlainComment& comment : comments)
        {
            if (comment.kind == last)
            {
                comment.text = "LINE";
                comment.remaining = 3.0f;
                comment.shown = true;
                break;
            }
        }
        benchmark::DoNotOptimize(comments.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(CursorTextEngine)->Name("CursorTextPlacement/engine");
BENCHMARK(CursorTextBare)->Name("CursorTextPlacement/bare");
BENCHMARK(InvokeCommentEngine)->Name("InvokeComment100/engine");
BENCHMARK(InvokeCommentBare)->Name("InvokeComment100/bare");
} // namespace Tovra::Bench
