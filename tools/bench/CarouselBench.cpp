// A carousel of five elements on ten slots, each with an image badge and a price-drop text, laid out once
// ("CarouselLayout10/engine": CRotor2::LayoutAll poses every slot's four images, its tags and its hit
// corners), beside a bare loop that forms the same number of 4 x 4 products per slot into a plain array
// ("CarouselLayout10/bare").

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CRotor2.h"
#include "core/Source/Widgets/CRotor2Element.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kCarouselElements = 5;
// Per slot: the pose (4), five quads (2 each), the image badge (3) and the text badge (6).
constexpr int kProductsPerSlot = 23;

void SetCarouselField(CRttiClass& object, const char* field, const char* value)
{
    if (const std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value);
}

void CarouselLayoutEngine(benchmark::State& state)
{
    CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                     { return std::make_shared<cNullRenderer>(); });
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    if (!renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    {
        CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> rendererScope(SceneServices().m_Gfx2DRenderer,
                                                                          renderer);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        auto carousel = hierarchy->CreateObject<CRotor2>("Carousel", nullptr);
        auto badge = hierarchy->CreateObject<CRotor2Tag>("Tags_New", carousel);
        auto sale = hierarchy->CreateObject<CRotor2PriceDropTag>("Tags_Sale", carousel);
        SetCarouselField(*badge, "Tag Name", "new");
        SetCarouselField(*sale, "Tag Name", "sale");
        std::vector<CRotor2::SSourceElement> elements;
        for (int i = 0; i < kCarouselElements; ++i)
            elements.push_back({std::string("e").append(std::to_string(i)),
                                "https://example.com",
                                "Title",
                                "Subtitle",
                                "30",
                                {"new", "sale"}});
        carousel->SetSourceElements(std::move(elements), kCarouselElements);
        carousel->BuildKeyPositions();
        carousel->RebuildSlots();
        if (carousel->GetSlots().size() != 10)
            state.SkipWithError("the ring has not ten slots");
        float position = 0.0f;
        for (auto _ : state)
        {
            position += 0.01f;
            carousel->SetRingPosition(position);
            benchmark::DoNotOptimize(carousel->GetSlots().front().corners);
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(carousel->GetSlots().size()));
        hierarchy->Finalize();
    }
    renderer->Finalize();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

void CarouselLayoutBare(benchmark::State& state)
{
    struct SMatrix
    {
        float m[16];
    };
    std::vector<SMatrix> results(10 * kProductsPerSlot);
    SMatrix a{};
    SMatrix b{};
    for (int i = 0; i < 16; ++i)
    {
        a.m[i] = static_cast<float>(i) * 0.25f;
        b.m[i] = 1.0f - static_cast<float>(i) * 0.125f;
    }
    for (auto _ : state)
    {
        for (SMatrix& out : results)
        {
            for (int row = 0; row < 4; ++row)
            {
                for (int column = 0; column < 4; ++column)
                {
                    float sum = 0.0f;
                    for (int k = 0; k < 4; ++k)
                        sum += a.m[row * 4 + k] * b.m[k * 4 + column];
                    out.m[row * 4 + column] = sum;
                }
            }
            a.m[0] += 1e-7f;
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
} // namespace

BENCHMARK(CarouselLayoutEngine)->Name("CarouselLayout10/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CarouselLayoutBare)->Name("CarouselLayout10/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
