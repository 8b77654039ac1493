// A tutorial arrow whose waver moves it every frame, so every frame rebuilds its mesh: the waver's three
// sines, the layout between its two ends and the eight vertices written into its drawable of the null
// renderer ("TutorialArrowWave/engine"), beside a bare loop that computes one sine and fills eight vertices
// with positions and texture coordinates into a plain array ("TutorialArrowWave/bare"). What the engine adds
// is the ends' transforms, the widget's own transform writes and the drawable's update.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Source/GameObjects/HUD/CTutorialArrow.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr float kArrowFrame = 1.0f / 60.0f;

void SetArrowField(CRttiClass& object, const std::string& name, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(value.c_str());
}

void TutorialArrowWaveEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_tutorial_arrow", [](const std::filesystem::path& folder) {
        auto picture = std::make_shared<SImageData>();
        picture->width = 64;
        picture->height = 32;
        picture->bpp = 3;
        picture->size = 64 * 32 * 3;
        picture->format = "RGB";
        picture->pixels.assign(static_cast<size_t>(picture->size), 200);
        WallpaperGenerator::WriteJpeg(picture, (folder / "content" / "tutorial_arrow.jpg").string());
    });
    CBenchNullRenderer renderer;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    hierarchy->LoadResources();
    auto anchor = hierarchy->CreateObject<CWidget>("Text", nullptr);
    anchor->SetPosition(vec2{200.0f, 200.0f});
    auto target = hierarchy->CreateObject<CWidget>("HintButton", nullptr);
    target->SetPosition(vec2{800.0f, 650.0f});
    auto arrow = hierarchy->CreateObject<CTutorialArrow>("Arrow", nullptr);
    arrow->SetEnds(anchor, target);
    arrow->SetTexture("tutorial_arrow.jpg");
    SetArrowField(*arrow, "Waver Settings.Active", "1");
    SetArrowField(*arrow, "Waver Settings.Frequency", "1");
    SetArrowField(*arrow, "Waver Affected Fields.X", "1");
    SetArrowField(*arrow, "Waver Settings.Amplitude", "12");
    arrow->OnLoad();
    arrow->Update(kArrowFrame);
    const uint32_t before = arrow->GetRebuildCount();
    arrow->Update(kArrowFrame);
    if (!renderer.IsStarted() || !arrow->HasDrawable() || arrow->GetRebuildCount() != before + 1)
    {
        state.SkipWithError("the arrow does not rebuild each frame");
        hierarchy->Finalize();
        return;
    }
    for (auto _ : state)
        arrow->Update(kArrowFrame);
    state.SetItemsProcessed(state.iterations());
    arrow.reset();
    hierarchy->Finalize();
}

void TutorialArrowWaveBare(benchmark::State& state)
{
    struct SVertex
    {
        float x, y, u, v;
    };
    std::array<SVertex, 8> vertices{};
    float time = 0.0f;
    const float length = 700.0f;
    for (auto _ : state)
    {
        time += kArrowFrame;
        const float offset = std::sin(6.2831855f * time) * 12.0f;
        const float corners[4] = {0.0f, 10.0f, length - 10.0f, length};
        for (int i = 0; i < 4; ++i)
        {
            const float u = static_cast<float>(i) / 3.0f;
            vertices[static_cast<size_t>(2 * i)] = {offset + corners[i], 0.0f, u, 0.0f};
            vertices[static_cast<size_t>(2 * i + 1)] = {offset + corners[i], 20.0f, u, 1.0f};
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(TutorialArrowWaveEngine)->Name("TutorialArrowWave/engine");
BENCHMARK(TutorialArrowWaveBare)->Name("TutorialArrowWave/bare");
} // namespace Tovra::Bench
