// Buttons under a moving pointer: 2,000 buttons with three state images and a caption, each hovered, updated,
// left and updated again every round, as a screen of buttons is while the pointer sweeps over it. Beside it,
// the same rounds in plain code, no engine widget: 2,000 plain records, each holding the drawables a button
// has (a picture and a caption, made by the same renderer), whose enter and leave test the point against the
// record's rectangle, choose the state's picture and show it and the caption. What a button adds beyond that
// is its own bookkeeping (cursor, sounds, action lists, its place in the scene). The captions are drawn in a
// font the renderer's font table knows, as a game's are: a static glyph table read once, so the rounds measure
// the captions' layout and not look-ups of a missing font.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRendererEnvironment.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tools/bench/BenchFontFiles.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kHoveredWidgets = 2000;
constexpr float kHoverFrameTime = 1.0f / 60.0f;
// Lower case: the renderer asks its font table for names in lower case.
constexpr const char* kCaptionFont = "caption";

std::filesystem::path ButtonFontFolder()
{
    return std::filesystem::temp_directory_path() / "tovra-button-bench";
}

// A font table of one font over a folder that holds its prepared glyphs.
class CButtonBenchRendererEnvironment : public IGfxRendererEnvironment
{
public:
    CButtonBenchRendererEnvironment() : m_FolderEnvironment(ButtonFontFolder())
    {
        WriteBenchFontDescription(ButtonFontFolder());
        m_Files = std::make_shared<CFileSystem>(&m_FolderEnvironment);
        m_Files->Initialize(false, false);
    }
    std::shared_ptr<IFileSystem> GetEngineFileSystem() override { return m_Files; }
    std::shared_ptr<INiloAtlasManager> GetEngineAtlasManager() override { return nullptr; }
    std::shared_ptr<INiloImageParser> CreateImageParser() override { return nullptr; }
    bool FindFont(const std::string& name, SFontDefinition& definition) override
    {
        if (name != kCaptionFont)
            return false;
        static_cast<SFontSettings&>(definition) = BenchFontDefinition();
        return true;
    }
    bool FindFontCharacters(const SFontDefinition&, int32_t, CCharacterSet&) override { return false; }

private:
    CBenchFontFolderEnvironment m_FolderEnvironment;
    std::shared_ptr<CFileSystem> m_Files;
};

// The null renderer with the caption font for one run; Ready tells the run why not when the font did not load.
class CButtonBenchRenderer
{
public:
    CButtonBenchRenderer()
    {
        CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                         { return std::make_shared<cNullRenderer>(); });
        m_Renderer = IGfxRenderer::Create(nullptr, &m_Environment, RENDERER_NULL, false);
    }
    ~CButtonBenchRenderer()
    {
        if (m_Renderer)
            m_Renderer->Finalize();
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }
    CButtonBenchRenderer(const CButtonBenchRenderer&) = delete;
    CButtonBenchRenderer& operator=(const CButtonBenchRenderer&) = delete;

    // A missing font yields an empty one of no height.
    bool Ready(benchmark::State& state) const
    {
        const std::shared_ptr<IGfxFont> font = m_Renderer ? m_Renderer->GetFont(kCaptionFont) : nullptr;
        if (font && font->GetLineHeight() > 0 && font->HasCharacters("Play"))
            return true;
        state.SkipWithError(m_Renderer ? "the caption font did not load" : "no renderer");
        return false;
    }
    const std::shared_ptr<IGfxRenderer>& Get() const { return m_Renderer; }

private:
    CButtonBenchRendererEnvironment m_Environment;
    std::shared_ptr<IGfxRenderer> m_Renderer;
};

void SetButtonField(CRttiClass& object, const char* name, const char* value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(value);
}

// What a button must do at each enter and leave, done in plain code beside a plain widget: the state's image
// chosen from the three (here one drawable for all, as the benchmark's buttons share theirs), shown, and the
// caption shown with it.
struct SPlainLooks
{
    IGfxObject2D* m_Images[3] = {nullptr, nullptr, nullptr};
    IGfxObject2D* m_Caption = nullptr;
    bool m_Hovered = false;

    void Show(bool visible)
    {
        const IGfxObject2D* chosen = m_Hovered ? m_Images[2] : m_Images[0];
        m_Images[0]->SetVisible(m_Images[0] == chosen && visible);
        for (int slot = 1; slot < 3; ++slot)
        {
            if (m_Images[slot] != m_Images[0])
                m_Images[slot]->SetVisible(m_Images[slot] == chosen && visible);
        }
        m_Caption->SetVisible(visible);
    }
};

template <class TWidget, bool kWithLooks = true>
void HoverWidgets(benchmark::State& state)
{
    CButtonBenchRenderer renderer;
    if (!renderer.Ready(state))
        return;
    {
        CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> rendererScope(SceneServices().m_Gfx2DRenderer,
                                                                          renderer.Get());
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        std::vector<std::shared_ptr<TWidget>> widgets;
        widgets.reserve(kHoveredWidgets);
        std::vector<SPlainLooks> looks(kHoveredWidgets);
        for (int index = 0; index < kHoveredWidgets; ++index)
        {
            auto widget =
                hierarchy->CreateObject<TWidget>(std::string("W").append(std::to_string(index)), nullptr);
            if constexpr (std::is_base_of_v<CButton, TWidget>)
            {
                SetButtonField(*widget, "Graphics.Texture Name (up)", "__NO_TEX__");
                SetButtonField(*widget, "Graphics.Texture Name (over)", "__NO_TEX__");
                SetButtonField(*widget, "Graphics.Texture Name (down)", "__NO_TEX__");
                SetButtonField(*widget, "Graphics.Font Name", kCaptionFont);
                SetButtonField(*widget, "Graphics.Caption", "Play");
            }
            else if constexpr (kWithLooks)
            {
                // The drawables a button has: one picture for its three states and its caption.
                IGfxObject2D* image = widget->AddImage2D().get();
                looks[static_cast<size_t>(index)] = SPlainLooks{{image, image, image}, widget->AddText2D().get()};
            }
            widgets.push_back(widget);
        }
        const vec2 inside{5.0f, 5.0f};
        for (auto _ : state)
        {
            for (size_t index = 0; index < widgets.size(); ++index)
            {
                TWidget& widget = *widgets[index];
                widget.FireMouseEnter(nullptr, inside);
                if constexpr (!std::is_base_of_v<CButton, TWidget> && kWithLooks)
                {
                    looks[index].m_Hovered = true;
                    looks[index].Show(widget.IsVisible());
                }
                widget.Update(kHoverFrameTime);
                widget.FireMouseLeave(nullptr, inside);
                if constexpr (!std::is_base_of_v<CButton, TWidget> && kWithLooks)
                {
                    looks[index].m_Hovered = false;
                    looks[index].Show(widget.IsVisible());
                }
                widget.Update(kHoverFrameTime);
            }
        }
        state.SetItemsProcessed(state.iterations() * kHoveredWidgets);
        widgets.clear();
        hierarchy->Finalize();
    }
}

void HoveredButtonsEngine(benchmark::State& state)
{
    HoverWidgets<CButton>(state);
}

// A button's looks as a plain record: its rectangle, its drawables and whether the pointer is over it.
struct SPlainButton
{
    vec2 m_Size{100.0f, 40.0f};
    std::shared_ptr<IGfxObject2D> m_Image;
    std::shared_ptr<IGfxObject2D> m_Caption;
    SPlainLooks m_Looks;
    bool m_Visible = true;

    void Pointer(const vec2& point, bool over)
    {
        const bool inside = point.x >= 0.0f && point.y >= 0.0f && point.x < m_Size.x && point.y < m_Size.y;
        m_Looks.m_Hovered = over && inside;
        m_Looks.Show(m_Visible);
    }
};

void HoveredButtonsBare(benchmark::State& state)
{
    CButtonBenchRenderer renderer;
    if (!renderer.Ready(state))
        return;
    {
        std::vector<SPlainButton> buttons(kHoveredWidgets);
        for (SPlainButton& button : buttons)
        {
            button.m_Image = renderer.Get()->CreateImage2D();
            button.m_Caption = renderer.Get()->CreateText2D();
            if (!button.m_Image || !button.m_Caption)
            {
                state.SkipWithError("the renderer made no drawables");
                break;
            }
            button.m_Looks = SPlainLooks{{button.m_Image.get(), button.m_Image.get(), button.m_Image.get()},
                                         button.m_Caption.get()};
        }
        const vec2 inside{5.0f, 5.0f};
        for (auto _ : state)
        {
            for (SPlainButton& button : buttons)
            {
                button.Pointer(inside, true);
                button.Pointer(inside, false);
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kHoveredWidgets);
    }
}

void HoveredPlainWidgets(benchmark::State& state)
{
    HoverWidgets<CWidget, false>(state);
}
} // namespace

BENCHMARK(HoveredButtonsEngine)->Name("HoveredButtons2k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HoveredButtonsBare)->Name("HoveredButtons2k/bare")->Unit(benchmark::kMicrosecond);
// The older yardstick: the rounds on engine widgets (the scene's own walk and update) without drawables.
BENCHMARK(HoveredPlainWidgets)->Name("HoveredWidgets2k/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
