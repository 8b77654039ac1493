// Two questions the game asks of zooms all the time. "Is a zoom open?" over 32 loaded zoom scenes, the last
// one showing a content, beside a loop over 32 flags that finds the first set one and asks its content's
// flag: what the engine adds is the list's weak references and the visibility walk. And 200 zoom switchers
// hovered, updated, left and updated again every round, set up as a game's: a preset of cursor pictures and
// the cursor scene's object that draws them, the glow settings with the switchers' glow on, and two
// conditions on each switcher (a flag and a state). Beside it, plain code doing the same looks' work on 200
// plain records: the cursor's levels and the picture of the top one shown at the pointer, the two conditions
// asked, the glow faded and applied.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/Cursor/CCursorObject.h"
#include "core/Source/Cursor/CCursorPreset.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/Logger.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kZoomScenes = 32;
constexpr int kHoveredSwitchers = 200;
constexpr float kSwitcherFrameTime = 1.0f / 60.0f;

struct SZoomScenesRig
{
    SZoomScenesRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        for (int i = 0; i < kZoomScenes; ++i)
        {
            auto scene = m_Hierarchy->CreateObject<CZoomScene>("Zooms" + std::to_string(i), nullptr);
            scene->SetVisible(i == kZoomScenes - 1);
            scene->OnLoad();
            m_Scenes.push_back(scene);
        }
        auto node = m_Hierarchy->CreateObject<CWidget>("Content", m_Scenes.back());
        auto desk = m_Hierarchy->CreateObject<CZoomContent>("Desk", node);
        m_Scenes.back()->SetZoomContent(desk);
    }
    ~SZoomScenesRig()
    {
        m_Scenes.clear();
        m_Hierarchy->Finalize();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::vector<std::shared_ptr<CZoomScene>> m_Scenes;
};

void ZoomOpenEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_zoom_open");
    SZoomScenesRig rig;
    if (!CZoomScene::IsZoomOpen())
    {
        state.SkipWithError("the last scene shows no content");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CZoomScene::IsZoomOpen());
    state.SetItemsProcessed(state.iterations());
}

void ZoomOpenBare(benchmark::State& state)
{
    std::array<bool, kZoomScenes> visible{};
    visible.back() = true;
    bool contentVisible = true;
    benchmark::DoNotOptimize(visible.data());
    for (auto _ : state)
    {
        bool open = false;
        for (const bool shown : visible)
        {
            if (shown)
            {
                open = contentVisible;
                break;
            }
        }
        benchmark::DoNotOptimize(open);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// A cursor picture that loads: larger than the system's cursors, so that the cursor object draws it, as it
// does wherever the platform gives no colour cursors.
void WriteCursorPicture(const std::filesystem::path& path)
{
    constexpr uint32_t kSide = 48;
    const std::vector<uint8_t> pixels(kSide * kSide * 4, 0xC0);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.string().c_str(), 0, pixels.data(), 0, nullptr);
}

// The warnings and errors logged while it is attached: a hover that logs is not what a game times.
class CLogWatch final : public ILogCustomOutput
{
public:
    void Output(char letter, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        if ((letter == 'e' || letter == 'w') && m_First.empty())
            m_First = message != nullptr ? message : "";
        if (letter == 'e' || letter == 'w')
            ++m_Count;
    }
    int m_Count = 0;
    std::string m_First;
};

template <class TWidget>
void HoverSwitchers(benchmark::State& state)
{
    // A game's cursor set-up: a preset naming the switchers' cursor picture, which the content holds, and the
    // cursor scene's object that shows it when the platform does not.
    CBenchEngineScope engine("tovra_bench_zoom_switchers", [](const std::filesystem::path& folder)
                             {
                                 WriteCursorPicture(folder / "content" / "cursor_default.png");
                                 WriteCursorPicture(folder / "content" / "cursor_closeup.png");
                             });
    CBenchNullRenderer renderer(true);
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto preset = hierarchy->CreateObject<CCursorPreset>("Cursors", nullptr);
    // The default cursor, shown again when the pointer leaves, and the switchers' own.
    for (const int32_t type : {0, static_cast<int32_t>(CZoomSwitcher::kCloseUpCursorType)})
    {
        if (std::shared_ptr<IProperty> property = preset->GetPropertyByName(CursorTypeToString(type).c_str()))
            property->SetValueFromText(type == 0 ? "cursor_default.png" : "cursor_closeup.png");
    }
    auto cursorObject = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        // Made, the preset took the system preset's place; the cursor draws from the custom one while the
        // player's option of custom cursors is on, as it is in a new profile, so the content's preset is
        // that one.
        cursor->SetCursorPreset({});
        preset->SetCustomPreset(true);
        cursor->SetCustomCursorPreset(preset);
        cursor->SetCursorObject(cursorObject);
    }
    // The game's glow settings, with the switchers' glow on: the glow is what the pointer is meant to show.
    auto highlights = hierarchy->CreateObject<CObjectHighlightSettings>("HighlightSettings", nullptr);
    if (std::shared_ptr<IProperty> property = highlights->GetPropertyByName("ZoomSwitcher.Enabled"))
        property->SetValueFromText("1");
    auto content = hierarchy->CreateObject<CZoomContent>("Desk", nullptr);
    content->SetVisible(false);
    // What the switchers wait for, as a game's do: a flag (a toggled button) and a state.
    auto flag = hierarchy->CreateObject<CToggleButton>("Lamp", nullptr);
    flag->SetToggled(true);
    auto drawer = hierarchy->CreateObject<CActiveElement>("Drawer", nullptr);
    drawer->SetCurrentState("Open");
    std::vector<std::shared_ptr<TWidget>> widgets;
    for (int i = 0; i < kHoveredSwitchers; ++i)
    {
        auto widget = hierarchy->CreateObject<TWidget>("Spot" + std::to_string(i), nullptr);
        widget->SetTexture("desk.png");
        if constexpr (std::is_same_v<TWidget, CZoomSwitcher>)
        {
            widget->SetTarget(content);
            hierarchy->CreateObject<CIsToggledCondition>("Conditions_Lamp", widget)->SetToggleButton(flag);
            auto inState = hierarchy->CreateObject<CIsAEInStateCondition>("Conditions_Drawer", widget);
            inState->SetActiveElement(drawer);
            inState->SetStateName("Open");
        }
        widgets.push_back(widget);
    }
    const vec2 inside{5.0f, 5.0f};
    const auto hoverAll = [&widgets, &inside]
    {
        for (const std::shared_ptr<TWidget>& widget : widgets)
        {
            widget->FireMouseEnter(nullptr, inside);
            widget->Update(kSwitcherFrameTime);
            widget->FireMouseLeave(nullptr, inside);
            widget->Update(kSwitcherFrameTime);
        }
    };
    // One round watched before the timed ones: the first hover loads the pictures, and every round after
    // it must show them without a complaint in the log.
    hoverAll();
    const auto watch = std::make_shared<CLogWatch>();
    std::shared_ptr<LoggerImpl> logger = GetLogger();
    if (logger)
        logger->AddCustomOutput(watch);
    hoverAll();
    if (logger)
        logger->RemoveCustomOutput(watch);
    // A skipped case runs no timed round, and the set-up is still taken down below.
    const bool glowing = std::all_of(widgets.begin(), widgets.end(),
                                     [](const std::shared_ptr<TWidget>& widget)
                                     { return widget->GetGlow().m_Drawable != nullptr; });
    if (watch->m_Count != 0)
        state.SkipWithError(("a hover logged: " + watch->m_First).c_str());
    else if (!glowing)
        state.SkipWithError("a hover made no glow");
    for (auto _ : state)
        hoverAll();
    state.SetItemsProcessed(state.iterations() * kHoveredSwitchers);
    widgets.clear();
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        cursor->SetCursorObject({});
        cursor->SetCustomCursorPreset({});
    }
    hierarchy->Finalize();
}

void HoveredSwitchersEngine(benchmark::State& state)
{
    HoverSwitchers<CZoomSwitcher>(state);
}

// What a switcher's looks do, in plain code: the cursor's levels (the hovered one set to the close-up
// cursor, the top level's picture chosen again at each change and shown in the old one's place at the
// pointer, as the cursor scene's object shows a picture the platform cannot), the switcher's conditions asked
// (a flag's holder and a state's holder reached through weak references), and the glow started, faded and
// its colour applied each frame.
struct SPlainCursorPicture
{
    std::string m_Name;
    std::shared_ptr<IGfxObject2D> m_Picture;
};

struct SPlainCursor
{
    std::array<const SPlainCursorPicture*, 16> m_Levels{};
    const SPlainCursorPicture* m_Default = nullptr;
    const SPlainCursorPicture* m_Shown = nullptr;
    // Where the pointer is: the picture shown stands there.
    matrix4 m_AtPointer = matrix4::TranslationFromVec3(vec3{5.0f, 5.0f, 0.0f});
    int m_Changes = 0;

    void Set(size_t level, const SPlainCursorPicture* picture)
    {
        m_Levels[level] = picture;
        const SPlainCursorPicture* top = m_Default;
        for (size_t i = m_Levels.size(); i-- > 0;)
        {
            if (m_Levels[i] != nullptr)
            {
                top = m_Levels[i];
                break;
            }
        }
        if (top == m_Shown)
            return;
        if (m_Shown != nullptr)
            m_Shown->m_Picture->SetVisible(false);
        m_Shown = top;
        m_Shown->m_Picture->SetVisible(true);
        m_Shown->m_Picture->SetTransform(m_AtPointer);
        ++m_Changes;
    }
};

struct SPlainFlag
{
    bool m_Set = true;
};

struct SPlainStateHolder
{
    std::string m_State = "Open";
};

struct SPlainSwitcher
{
    // Two conditions, as a switcher waits for a flag and a state.
    std::weak_ptr<SPlainFlag> m_Flag;
    std::weak_ptr<SPlainStateHolder> m_StateHolder;
    const std::string* m_WantedState = nullptr;
    float m_Glow = 0.0f;
    float m_GlowTarget = 0.0f;
    // The switcher's picture, made by the same renderer: the glow's colour goes to it each frame.
    std::shared_ptr<IGfxObject2D> m_Picture;
    bool m_Enabled = true;

    bool Interactive() const
    {
        if (!m_Enabled)
            return false;
        const std::shared_ptr<SPlainFlag> flag = m_Flag.lock();
        if (!flag || !flag->m_Set)
            return false;
        const std::shared_ptr<SPlainStateHolder> holder = m_StateHolder.lock();
        return holder && holder->m_State == *m_WantedState;
    }
    void Update(float frameTime)
    {
        constexpr float kFade = 0.25f;
        const float step = frameTime / kFade;
        m_Glow = m_Glow < m_GlowTarget ? std::min(m_Glow + step, m_GlowTarget) : std::max(m_Glow - step, m_GlowTarget);
        const float brightness = 1.0f + 0.5f * m_Glow;
        m_Picture->SetColor(color{brightness, brightness, brightness, 1.0f});
    }
};

void HoveredSwitchersBare(benchmark::State& state)
{
    constexpr size_t kHoverLevel = 5;
    const std::string wantedState = "Open";
    const auto flag = std::make_shared<SPlainFlag>();
    const auto stateHolder = std::make_shared<SPlainStateHolder>();
    CBenchNullRenderer renderer;
    std::shared_ptr<IGfx2DRenderer> drawables = SceneServices().m_Gfx2DRenderer;
    if (!drawables)
    {
        state.SkipWithError("no renderer");
        return;
    }
    SPlainCursorPicture defaultPicture{"cursor_default.png", drawables->CreateImage2D()};
    SPlainCursorPicture closeUp{"cursor_closeup.png", drawables->CreateImage2D()};
    SPlainCursor cursor;
    cursor.m_Default = &defaultPicture;
    std::vector<SPlainSwitcher> switchers(kHoveredSwitchers);
    for (SPlainSwitcher& switcher : switchers)
    {
        switcher.m_Flag = flag;
        switcher.m_StateHolder = stateHolder;
        switcher.m_WantedState = &wantedState;
        switcher.m_Picture = drawables->CreateImage2D();
        if (!switcher.m_Picture || !defaultPicture.m_Picture || !closeUp.m_Picture)
        {
            state.SkipWithError("the renderer made no pictures");
            return;
        }
    }
    for (auto _ : state)
    {
        for (SPlainSwitcher& switcher : switchers)
        {
            if (switcher.Interactive())
                cursor.Set(kHoverLevel, &closeUp);
            switcher.m_GlowTarget = 1.0f;
            switcher.Update(kSwitcherFrameTime);
            cursor.Set(kHoverLevel, nullptr);
            switcher.m_GlowTarget = 0.0f;
            switcher.Update(kSwitcherFrameTime);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(cursor.m_Changes);
    state.SetItemsProcessed(state.iterations() * kHoveredSwitchers);
}
} // namespace

BENCHMARK(ZoomOpenEngine)->Name("IsZoomOpen32/engine");
BENCHMARK(ZoomOpenBare)->Name("IsZoomOpen32/bare");
BENCHMARK(HoveredSwitchersEngine)->Name("HoveredSwitchers200/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HoveredSwitchersBare)->Name("HoveredSwitchers200/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
