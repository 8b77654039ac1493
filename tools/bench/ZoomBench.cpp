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
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/Logger.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchNullRenderer.h"
#include "tools/bench/BenchPairing.h"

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

// The engine side's set-up, built once and hovered round after round.
class CHoveredSwitchersRig
{
public:
    CHoveredSwitchersRig()
        // A game's cursor set-up: a preset naming the switchers' cursor picture, which the content holds, and
        // the cursor scene's object that shows it when the platform does not.
        : m_Engine("tovra_bench_zoom_switchers",
                   [](const std::filesystem::path& folder)
                   {
                       WriteCursorPicture(folder / "content" / "cursor_default.png");
                       WriteCursorPicture(folder / "content" / "cursor_closeup.png");
                   }),
          m_Renderer(true), m_Hierarchy(CHierarchy::Create(false, false))
    {
        auto preset = m_Hierarchy->CreateObject<CCursorPreset>("Cursors", nullptr);
        // The default cursor, shown again when the pointer leaves, and the switchers' own.
        for (const int32_t type : {0, static_cast<int32_t>(CZoomSwitcher::kCloseUpCursorType)})
        {
            if (std::shared_ptr<IProperty> property =
                    preset->GetPropertyByName(CursorTypeToString(type).c_str()))
                property->SetValueFromText(type == 0 ? "cursor_default.png" : "cursor_closeup.png");
        }
        auto cursorObject = m_Hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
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
        // The game's glow settings, with the switchers' glow on: the glow is what the pointer is meant to
        // show.
        auto highlights = m_Hierarchy->CreateObject<CObjectHighlightSettings>("HighlightSettings", nullptr);
        if (std::shared_ptr<IProperty> property = highlights->GetPropertyByName("ZoomSwitcher.Enabled"))
            property->SetValueFromText("1");
        auto content = m_Hierarchy->CreateObject<CZoomContent>("Desk", nullptr);
        content->SetVisible(false);
        // What the switchers wait for, as a game's do: a flag (a toggled button) and a state.
        auto flag = m_Hierarchy->CreateObject<CToggleButton>("Lamp", nullptr);
        flag->SetToggled(true);
        auto drawer = m_Hierarchy->CreateObject<CActiveElement>("Drawer", nullptr);
        drawer->SetCurrentState("Open");
        for (int i = 0; i < kHoveredSwitchers; ++i)
        {
            auto widget = m_Hierarchy->CreateObject<CZoomSwitcher>("Spot" + std::to_string(i), nullptr);
            widget->SetTexture("desk.png");
            widget->SetTarget(content);
            m_Hierarchy->CreateObject<CIsToggledCondition>("Conditions_Lamp", widget)->SetToggleButton(flag);
            auto inState = m_Hierarchy->CreateObject<CIsAEInStateCondition>("Conditions_Drawer", widget);
            inState->SetActiveElement(drawer);
            inState->SetStateName("Open");
            m_Widgets.push_back(widget);
        }
        // One round watched before the timed ones: the first hover loads the pictures, and every round after
        // it must show them without a complaint in the log.
        Step();
        const auto watch = std::make_shared<CLogWatch>();
        std::shared_ptr<LoggerImpl> logger = GetLogger();
        if (logger)
            logger->AddCustomOutput(watch);
        Step();
        if (logger)
            logger->RemoveCustomOutput(watch);
        const bool glowing = std::all_of(m_Widgets.begin(), m_Widgets.end(),
                                         [](const std::shared_ptr<CZoomSwitcher>& widget)
                                         { return widget->GetGlow().m_Drawable != nullptr; });
        if (watch->m_Count != 0)
            m_Failure = "a hover logged: " + watch->m_First;
        else if (!glowing)
            m_Failure = "a hover made no glow";
    }
    ~CHoveredSwitchersRig()
    {
        m_Widgets.clear();
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        {
            cursor->SetCursorObject({});
            cursor->SetCustomCursorPreset({});
        }
        m_Hierarchy->Finalize();
    }
    CHoveredSwitchersRig(const CHoveredSwitchersRig&) = delete;
    CHoveredSwitchersRig& operator=(const CHoveredSwitchersRig&) = delete;

    // Empty when the set-up is what a game's is: a hover logs nothing and makes a glow.
    const std::string& Failure() const { return m_Failure; }

    bool Step()
    {
        const vec2 inside{5.0f, 5.0f};
        for (const std::shared_ptr<CZoomSwitcher>& widget : m_Widgets)
        {
            widget->FireMouseEnter(nullptr, inside);
            widget->Update(kSwitcherFrameTime);
            widget->FireMouseLeave(nullptr, inside);
            widget->Update(kSwitcherFrameTime);
        }
        return true;
    }

private:
    CBenchEngineScope m_Engine;
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::vector<std::shared_ptr<CZoomSwitcher>> m_Widgets;
    std::string m_Failure;
};

void HoveredSwitchersEngine(benchmark::State& state)
{
    CHoveredSwitchersRig rig;
    // A skipped case runs no timed round, and the set-up is still taken down.
    if (!rig.Failure().empty())
        state.SkipWithError(rig.Failure().c_str());
    for (auto _ : state)
        rig.Step();
    state.SetItemsProcessed(state.iterations() * kHoveredSwitchers);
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
    // Asked where the pointer is at each change, as it may have moved since: the picture shown stands there,
    // mapped from the window into the game as the window's transform gives it. Without an input service (the
    // bare side run alone) it stands where the pointer was left.
    IInput* m_Input = nullptr;
    vec2 m_Pointer{5.0f, 5.0f};
    int m_Changes = 0;

    matrix4 AtPointer()
    {
        if (m_Input != nullptr)
        {
            const vec2 pointer = m_Input->GetPointerPosition();
            if (const IInputPositionsTransformer* window = m_Input->GetPositionsTransformer())
            {
                const vec2& offset = window->GetOffset();
                const vec2& scale = window->GetScale();
                m_Pointer = vec2{offset.x + pointer.x / scale.x, offset.y + pointer.y / scale.y};
            }
            else
                m_Pointer = pointer;
        }
        return matrix4::TranslationFromVec3(vec3{m_Pointer.x, m_Pointer.y, 0.0f});
    }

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
        m_Shown->m_Picture->SetTransform(AtPointer());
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
        m_Glow = m_Glow < m_GlowTarget ? std::min(m_Glow + step, m_GlowTarget)
                                       : std::max(m_Glow - step, m_GlowTarget);
        const float brightness = 1.0f + 0.5f * m_Glow;
        m_Picture->SetColor(color{brightness, brightness, brightness, 1.0f});
    }
};

// The plain side's records, their pictures made by the 2-D renderer in place (the engine side's own when the
// two run paired).
class CPlainSwitchersRig
{
public:
    CPlainSwitchersRig()
    {
        std::shared_ptr<IGfx2DRenderer> drawables = SceneServices().m_Gfx2DRenderer;
        if (!drawables)
        {
            m_Failure = "no renderer";
            return;
        }
        m_DefaultPicture = SPlainCursorPicture{"cursor_default.png", drawables->CreateImage2D()};
        m_CloseUp = SPlainCursorPicture{"cursor_closeup.png", drawables->CreateImage2D()};
        m_Cursor.m_Default = &m_DefaultPicture;
        m_Cursor.m_Input = SceneServices().m_Input.get();
        m_Switchers.resize(kHoveredSwitchers);
        for (SPlainSwitcher& switcher : m_Switchers)
        {
            switcher.m_Flag = m_Flag;
            switcher.m_StateHolder = m_StateHolder;
            switcher.m_WantedState = &m_WantedState;
            switcher.m_Picture = drawables->CreateImage2D();
            if (!switcher.m_Picture || !m_DefaultPicture.m_Picture || !m_CloseUp.m_Picture)
            {
                m_Failure = "the renderer made no pictures";
                return;
            }
        }
    }
    CPlainSwitchersRig(const CPlainSwitchersRig&) = delete;
    CPlainSwitchersRig& operator=(const CPlainSwitchersRig&) = delete;

    const std::string& Failure() const { return m_Failure; }

    bool Step()
    {
        constexpr size_t kHoverLevel = 5;
        for (SPlainSwitcher& switcher : m_Switchers)
        {
            if (switcher.Interactive())
                m_Cursor.Set(kHoverLevel, &m_CloseUp);
            switcher.m_GlowTarget = 1.0f;
            switcher.Update(kSwitcherFrameTime);
            m_Cursor.Set(kHoverLevel, nullptr);
            switcher.m_GlowTarget = 0.0f;
            switcher.Update(kSwitcherFrameTime);
        }
        benchmark::ClobberMemory();
        return true;
    }
    int Changes() const { return m_Cursor.m_Changes; }

private:
    const std::string m_WantedState = "Open";
    const std::shared_ptr<SPlainFlag> m_Flag = std::make_shared<SPlainFlag>();
    const std::shared_ptr<SPlainStateHolder> m_StateHolder = std::make_shared<SPlainStateHolder>();
    SPlainCursorPicture m_DefaultPicture;
    SPlainCursorPicture m_CloseUp;
    SPlainCursor m_Cursor;
    std::vector<SPlainSwitcher> m_Switchers;
    std::string m_Failure;
};

void HoveredSwitchersBare(benchmark::State& state)
{
    CBenchNullRenderer renderer;
    CPlainSwitchersRig rig;
    if (!rig.Failure().empty())
    {
        state.SkipWithError(rig.Failure().c_str());
        return;
    }
    for (auto _ : state)
        rig.Step();
    benchmark::DoNotOptimize(rig.Changes());
    state.SetItemsProcessed(state.iterations() * kHoveredSwitchers);
}

// Both sides in the same rounds (BenchPairing.h), each round three hovers of all 200 a side; the plain
// pictures are made by the engine side's renderer.
void HoveredSwitchersPaired(benchmark::State& state)
{
    CHoveredSwitchersRig engine;
    if (!engine.Failure().empty())
    {
        state.SkipWithError(engine.Failure().c_str());
        return;
    }
    CPlainSwitchersRig bare;
    if (!bare.Failure().empty())
    {
        state.SkipWithError(bare.Failure().c_str());
        return;
    }
    MeasurePaired(
        state, 3, [&] { return engine.Step(); }, [&] { return bare.Step(); }, "a hover failed");
    benchmark::DoNotOptimize(bare.Changes());
}
} // namespace

BENCHMARK(ZoomOpenEngine)->Name("IsZoomOpen32/engine");
BENCHMARK(ZoomOpenBare)->Name("IsZoomOpen32/bare");
BENCHMARK(HoveredSwitchersEngine)->Name("HoveredSwitchers200/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HoveredSwitchersBare)->Name("HoveredSwitchers200/bare")->Unit(benchmark::kMicrosecond);
// 41 rounds (40 counted) of three hovers of all 200 a side.
BENCHMARK(HoveredSwitchersPaired)
    ->Name("HoveredSwitchers200Paired")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(41);
} // namespace Tovra::Bench
