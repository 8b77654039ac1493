// Idle newsletter buttons: 1,000 buttons whose two pictures are uploaded, each refreshing its render state
// 600 frames, as a screen that shows the newsletter offer does while nothing happens. Beside it, the same
// number of bare widgets, each drawing a picture of the same size through a drawable of its own, refreshed
// the same way: what the button adds to an idle frame is the look at its empty list of pictures waiting for
// a texture. Goal 1.1x; an idle refresh takes no memory
// (tests/featurepack/OnlineServicesTests.cpp holds it to that).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/FeaturePack/Objects/Widgets/CFPZPHNewsletterButton.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kNewsletterButtons = 1000;
constexpr int kNewsletterFrames = 600;

std::shared_ptr<SNewsletterImageEntry> NewsletterPicture(const std::string& name)
{
    auto entry = std::make_shared<SNewsletterImageEntry>();
    entry->m_Name = name;
    entry->m_PixelWidth = 4;
    entry->m_PixelHeight = 4;
    entry->m_Width = 96.0f;
    entry->m_Height = 40.0f;
    entry->m_Pixels.assign(4 * 4 * 4, 0x80);
    return entry;
}

template <class TWidget>
void RefreshIdleButtons(benchmark::State& state)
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
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> fullScope(SceneServices().m_Renderer, renderer);
        CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> rendererScope(SceneServices().m_Gfx2DRenderer,
                                                                          renderer);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        std::vector<std::shared_ptr<TWidget>> widgets;
        std::vector<std::shared_ptr<SNewsletterImageEntry>> pictures;
        widgets.reserve(kNewsletterButtons);
        for (int index = 0; index < kNewsletterButtons; ++index)
        {
            auto widget =
                hierarchy->CreateObject<TWidget>(std::string("N").append(std::to_string(index)), nullptr);
            if constexpr (std::is_same_v<TWidget, CFPZPHNewsletterButton>)
            {
                pictures.push_back(NewsletterPicture("bench_newsletter_" + std::to_string(index)));
                pictures.push_back(NewsletterPicture("bench_newsletter_over_" + std::to_string(index)));
                widget->SetImages(pictures[pictures.size() - 2], pictures.back());
                widget->RefreshRenderState();
                if (widget->GetPendingCount() != 0)
                {
                    state.SkipWithError("a picture was not uploaded");
                    return;
                }
            }
            else
            {
                // The bare widget draws the same picture, made from the same pixels, through a drawable of
                // its own.
                const std::string name = "bench_newsletter_" + std::to_string(index);
                pictures.push_back(NewsletterPicture(name));
                pictures.back()->m_Texture = renderer->CreateImageFromPixels(
                    name, pictures.back()->m_PixelWidth, pictures.back()->m_PixelHeight,
                    pictures.back()->m_Pixels.data());
                if (!pictures.back()->m_Texture)
                {
                    state.SkipWithError("no picture");
                    return;
                }
                widget->SetWidth(96.0f);
                widget->SetHeight(40.0f);
                widget->SetPivot(vec2{48.0f, 20.0f});
                if (const std::shared_ptr<IGfxObject2D> image = widget->AddImage2D())
                {
                    image->SetBlendMode(GFX_BLEND_ALPHA);
                    image->SetVisible(true);
                    if (IGfxImage2D* picture = image->AsImage2D())
                    {
                        picture->SetTexture(name);
                        picture->SetSize(96.0f, 40.0f);
                    }
                }
            }
            widgets.push_back(widget);
        }
        for (auto _ : state)
        {
            for (int frame = 0; frame < kNewsletterFrames; ++frame)
            {
                for (const std::shared_ptr<TWidget>& widget : widgets)
                    widget->RefreshRenderState();
            }
        }
        state.SetItemsProcessed(state.iterations() * kNewsletterButtons * kNewsletterFrames);
        widgets.clear();
        hierarchy->Finalize();
    }
    renderer->Finalize();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

void IdleNewsletterButtonsEngine(benchmark::State& state)
{
    RefreshIdleButtons<CFPZPHNewsletterButton>(state);
}

void IdleNewsletterButtonsBare(benchmark::State& state)
{
    RefreshIdleButtons<CWidget>(state);
}
} // namespace

BENCHMARK(IdleNewsletterButtonsEngine)->Name("IdleNewsletterButtons1k/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(IdleNewsletterButtonsBare)->Name("IdleNewsletterButtons1k/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
