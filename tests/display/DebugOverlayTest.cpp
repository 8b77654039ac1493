// The renderer's debug overlays over drawable doubles, and its console commands over a facade double.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Debug/CGfxDebugOverlay.h"
#include "newrenderer/Source/Debug/RendererCommands.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Stores whatever the overlay sets and answers its size queries from public fields, so a test can
// change a text's size after it is drawn and see which size the layout used.
class CTextDouble : public IDebugOverlayText
{
public:
    void SetColor(const color& value) override { colour = value; }
    void SetText(const std::string& value) override { text = value; }
    void SetVisible(bool value) override { visible = value; }
    const matrix4& GetTransform() override { return transform; }
    void SetTransform(const matrix4& value) override { transform = value; }
    float GetWidth() override { return width; }
    float GetHeight() override { return height; }
    // Shares the height field with GetHeight, so a test that changes height changes both answers.
    float GetLineHeight() override { return height; }

    color colour;
    std::string text;
    // Starts hidden, so a true seen by a test can only come from a SetVisible call. The image and
    // mesh doubles start visible for the opposite reason: a false there proves that the overlay
    // hid them.
    bool visible = false;
    matrix4 transform;
    float width = 40.0f;
    float height = 12.0f;
};

class CImageDouble : public IDebugOverlayImage
{
public:
    void SetTransform(const matrix4& value) override { transform = value; }
    void SetSize(float w, float h) override
    {
        width = w;
        height = h;
    }
    void SetVisible(bool value) override { visible = value; }
    matrix4 transform;
    float width = 0.0f;
    float height = 0.0f;
    bool visible = true;
};

class CMeshDouble : public IDebugOverlayMesh
{
public:
    // Counts the uploads as well as keeping the last mesh, which lets a test prove that a call
    // left the mesh alone instead of setting equal contents again.
    void SetMesh(const SDebugMesh& value) override
    {
        mesh = value;
        ++sets;
    }
    void SetVisible(bool value) override { visible = value; }
    SDebugMesh mesh;
    int sets = 0;
    bool visible = true;
};

// Creates the doubles and keeps shared ownership of them, so a test can still inspect a drawable
// after the overlay has let go of it. A null background, lines, graph or legend means that the
// overlay has not asked for one yet.
class CHostDouble : public IDebugOverlayHost
{
public:
    bool HasOverlayScene() override { return hasScene; }
    std::shared_ptr<IDebugOverlayText> CreateDebugText() override
    {
        // Appends in creation order, so an index into texts is the order in which the overlay
        // asked for new drawables.
        texts.push_back(std::make_shared<CTextDouble>());
        return texts.back();
    }
    std::shared_ptr<IDebugOverlayImage> CreateDebugTextBackground() override
    {
        background = std::make_shared<CImageDouble>();
        return background;
    }
    std::shared_ptr<IDebugOverlayMesh> CreateDebugLineMesh() override
    {
        // The lines field holds just the latest mesh, so this counter is what would reveal a mesh
        // being created again.
        ++lineMeshes;
        lines = std::make_shared<CMeshDouble>();
        return lines;
    }
    std::shared_ptr<IDebugOverlayMesh> CreateFpsGraph() override
    {
        graph = std::make_shared<CMeshDouble>();
        return graph;
    }
    std::shared_ptr<IDebugOverlayMesh> CreateOverdrawLegend() override
    {
        legend = std::make_shared<CMeshDouble>();
        return legend;
    }

    bool hasScene = true;
    std::vector<std::shared_ptr<CTextDouble>> texts;
    std::shared_ptr<CImageDouble> background;
    std::shared_ptr<CMeshDouble> lines;
    std::shared_ptr<CMeshDouble> graph;
    std::shared_ptr<CMeshDouble> legend;
    int lineMeshes = 0;
};

const color kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

class DebugOverlayTest : public ::testing::Test
{
protected:
    // Must stay declared before overlay, which is built from a reference to it; members are
    // constructed in this order and destroyed in reverse.
    CHostDouble host;
    CGfxDebugOverlay overlay{host};
};

// Three stacked texts start at y = 10 and each moves down by the height of those above: 10, 10 +
// 12 = 22, 22 + 12 = 34.
TEST_F(DebugOverlayTest, AutomaticTextsStackFromTheTopOverTheirBackground)
{
    overlay.DrawDebugText("first", kWhite, 1.0f);
    overlay.DrawDebugText("second", kWhite, 1.0f);
    overlay.DrawDebugText("third", kWhite, 1.0f);
    ASSERT_EQ(host.texts.size(), 3u);
    // Sizes change after the draw calls and still show up in the background, so measuring happens
    // in PlaceDebugTexts and not when a text is queued.
    host.texts[1]->width = 90.0f;
    host.texts[2]->height = 14.0f;
    overlay.DrawDebugTextAt("placed", kWhite, 300, 200, 1.0f);
    overlay.PlaceDebugTexts();

    const float expectedY[] = {10.0f, 22.0f, 34.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(host.texts[i]->transform.m[12], 10.0f);
        EXPECT_EQ(host.texts[i]->transform.m[13], expectedY[i]);
    }
    // The text placed where asked stays there and does not count towards the background.
    EXPECT_EQ(host.texts[3]->transform.m[12], 300.0f);
    EXPECT_EQ(host.texts[3]->transform.m[13], 200.0f);
    ASSERT_NE(host.background, nullptr);
    // The widest stacked text is 90 and the heights sum to 12 + 12 + 14 = 38. A border of 5 on
    // each side gives 100 by 48, and moves the left edge from 10 to 5.
    EXPECT_EQ(host.background->width, 100.0f);
    EXPECT_EQ(host.background->height, 48.0f);
    EXPECT_EQ(host.background->transform.m[12], 5.0f);
    EXPECT_TRUE(host.background->visible);
    // Placing ends the frame: the used count returns to zero while the text drawables stay in the
    // pool.
    EXPECT_EQ(overlay.GetDebugTextsUsed(), 0u);
}

// PlaceDebugTexts marks the end of a frame here. The second frame uses one slot, so slot 0 gets
// new contents and slot 1 is hidden; the third uses none, so slot 0 and the background disappear
// too.
TEST_F(DebugOverlayTest, TextNotDrawnAgainIsHiddenButStaysPooled)
{
    overlay.DrawDebugText("one", kWhite, 1.0f);
    overlay.DrawDebugText("two", kWhite, 1.0f);
    overlay.PlaceDebugTexts();
    overlay.DrawDebugText("one again", kWhite, 1.0f);
    overlay.PlaceDebugTexts();
    ASSERT_EQ(host.texts.size(), 2u) << "the pool is reused";
    EXPECT_EQ(host.texts[0]->text, "one again");
    EXPECT_TRUE(host.texts[0]->visible);
    EXPECT_FALSE(host.texts[1]->visible);

    overlay.PlaceDebugTexts();
    EXPECT_FALSE(host.texts[0]->visible);
    EXPECT_FALSE(host.background->visible) << "no automatic text this frame";
}

TEST_F(DebugOverlayTest, AtMostEightyTextsAFrameAndNoneWithoutTheOverlayScene)
{
    for (int i = 0; i < 100; ++i)
        overlay.DrawDebugText("line " + std::to_string(i), kWhite, 1.0f);
    EXPECT_EQ(host.texts.size(), 80u);
    EXPECT_EQ(overlay.GetDebugTextsUsed(), 80u);
    EXPECT_EQ(host.texts.back()->text, "line 79");

    // Needs its own host and overlay because the fixture's pool is already full. Without a scene
    // the call neither creates a drawable nor uses up a slot.
    CHostDouble sceneless;
    sceneless.hasScene = false;
    CGfxDebugOverlay other(sceneless);
    other.DrawDebugText("lost", kWhite, 1.0f);
    EXPECT_TRUE(sceneless.texts.empty());
    EXPECT_EQ(other.GetDebugTextsUsed(), 0u);
}

TEST_F(DebugOverlayTest, CentredTextIsScaledAboutItsCentre)
{
    // The overload that takes a point first centres the text on it, using the double's default
    // size of 40 by 12.
    overlay.DrawDebugText({200.0f, 100.0f}, "centre", kWhite, 2.0f);
    ASSERT_EQ(host.texts.size(), 1u);
    const matrix4& transform = host.texts[0]->transform;
    // Scale 2, then the translation to (200 − 40 × 0.5 × 2, 100 − 2 × 12 × 0.5).
    EXPECT_EQ(transform.m[0], 2.0f);
    EXPECT_EQ(transform.m[5], 2.0f);
    EXPECT_EQ(transform.m[12], 160.0f);
    EXPECT_EQ(transform.m[13], 88.0f);
    // The placement pass moves automatic texts only, so the position computed at draw time must
    // survive it.
    overlay.PlaceDebugTexts();
    EXPECT_EQ(host.texts[0]->transform.m[12], 160.0f) << "a centred text is not stacked";
}

// Lines are queued by AddDebugLine and consumed by DrawDebugLines. Each adds two vertices and two
// consecutive indices, so two lines give four of both, and vertex 3 is the end of the second line.
TEST_F(DebugOverlayTest, LinesAreDrawnInTheFrameTheyWereAddedOnly)
{
    overlay.DrawDebugLines();
    EXPECT_EQ(host.lineMeshes, 0) << "no mesh before the first line";
    overlay.AddDebugLine({0, 0}, {10, 0}, {1, 0, 0, 1});
    overlay.AddDebugLine({0, 5}, {10, 5}, {0, 1, 0, 1});
    overlay.DrawDebugLines();
    ASSERT_NE(host.lines, nullptr);
    EXPECT_TRUE(host.lines->visible);
    EXPECT_EQ(host.lines->mesh.primitive, 2);
    ASSERT_EQ(host.lines->mesh.vertices.size(), 4u);
    EXPECT_EQ(host.lines->mesh.vertices[3].position.x, 10.0f);
    EXPECT_EQ(host.lines->mesh.vertices[3].colour.g, 1.0f);
    EXPECT_EQ(host.lines->mesh.indices, (std::vector<uint16_t>{0, 1, 2, 3}));

    // With nothing queued since the last draw the mesh is hidden but kept, so the creation count
    // stays at one.
    overlay.DrawDebugLines();
    EXPECT_FALSE(host.lines->visible);
    EXPECT_EQ(host.lineMeshes, 1);

    // This line is queued but never drawn, which shows that clearing also discards pending lines.
    overlay.AddDebugLine({0, 0}, {1, 1}, kWhite);
    EXPECT_TRUE(overlay.ClearDebugOverlay());
    EXPECT_TRUE(overlay.GetDebugLines().empty());
}

// The ring has 200 slots of frame times in microseconds, so 20000 means 50 frames a second. The
// graph is drawn as a background quad followed by one point per slot.
TEST_F(DebugOverlayTest, FpsGraphShowsOnlyWithTheStatisticsBitAndAveragesTheRing)
{
    overlay.CreateFpsGraph();
    ASSERT_NE(host.graph, nullptr);
    std::vector<float> frameTimes(200, 0.0f);
    for (int i = 0; i < 100; ++i)
        frameTimes[i] = 20000.0f; // 50 frames a second; the empty slots count as 0.02 s too
    frameTimes[0] = 10000.0f;     // one frame at 100 per second

    // The graph's own flag is not enough: without the statistics bit the mesh stays hidden and
    // receives no upload.
    overlay.UpdateFpsGraph(CGfxDebugOverlay::kFlagFpsGraph, 1024, frameTimes.data(), 5);
    EXPECT_FALSE(host.graph->visible);
    EXPECT_EQ(host.graph->sets, 0);

    overlay.UpdateFpsGraph(CGfxDebugOverlay::kFlagFpsGraph | CGfxDebugOverlay::kFlagStatistics, 1024,
                           frameTimes.data(), 1);
    EXPECT_TRUE(host.graph->visible);
    const SDebugMesh& mesh = host.graph->mesh;
    // Four corners of the background and 200 points make 204 vertices. The indices follow the same
    // split: six for the quad and two for each of the 199 segments between points.
    ASSERT_EQ(mesh.vertices.size(), 204u);
    EXPECT_EQ(mesh.vertices[0].position.x, 574.0f);
    EXPECT_EQ(mesh.vertices[3].position.y, 300.0f);
    // The first graph point is the newest frame (slot index − 1): 100 per second, drawn at 450 − 150.
    EXPECT_NEAR(mesh.vertices[4].position.y, 300.0f, 1e-3f);
    // The height is 1.5 units per frame a second above the base line at 450: 100 gives 450 − 150 =
    // 300, and 50 gives 450 − 75 = 375.
    EXPECT_NEAR(mesh.vertices[5].position.y, 375.0f, 1e-3f);
    EXPECT_EQ(mesh.indices.size(), 6u + 2u * 199u);
    ASSERT_EQ(host.texts.size(), 1u);
    // One frame of 0.01 s and 199 counted as 0.02 s last 3.99 s together; 200 / 3.99 is about
    // 50.1, shown as 50.
    EXPECT_EQ(host.texts[0]->text, "Avg Fps 50");
}

// Byte counters are shown in KB, hence the shifts by 10. The live texture figures include the
// stack, so the rows show 100 − 40 = 60 KB and 9 − 4 = 5 textures, with the stack's share in
// brackets.
TEST_F(DebugOverlayTest, StatisticsRowsSubtractTheTextureStack)
{
    SRendererStatistics statistics;
    statistics.words[STAT_TEXTURES_FRAME_BYTES] = 3 << 10;
    statistics.words[STAT_TEXTURES_FRAME_COUNT] = 2;
    statistics.words[STAT_TEXTURES_LIVE_BYTES] = 100 << 10;
    statistics.words[STAT_TEXTURES_LIVE_COUNT] = 9;
    statistics.words[STAT_TEXTURE_STACK_BYTES] = 40 << 10;
    statistics.words[STAT_TEXTURE_STACK_COUNT] = 4;
    statistics.words[STAT_INDEX_BUFFERS_LIVE_COUNT] = 7;
    const std::vector<CGfxDebugOverlay::SStatisticsRow> rows =
        CGfxDebugOverlay::BuildStatisticsRows(1024, 0, statistics);
    ASSERT_EQ(rows.size(), 19u);
    const struct
    {
        size_t row;
        uint16_t x, y;
        const char* text;
    } expected[] = {
        {0, 744, 0, "Renderer : DirectX 9"},
        {2, 784, 30, "Memory : 3 KB"},
        {5, 784, 75, "Memory : 60 KB (+ 40 KB on stack)"},
        {6, 784, 90, "Count  : 5 (+ 4 on stack)"},
        {18, 784, 270, "Count  : 7"},
    };
    // Rows are 15 apart, so row 18 lies at y = 270. Headings start 280 left of the screen width
    // (1024 − 280 = 744) and the values beneath them are indented by another 40.
    for (const auto& entry : expected)
    {
        EXPECT_EQ(rows[entry.row].x, entry.x) << entry.text;
        EXPECT_EQ(rows[entry.row].y, entry.y) << entry.text;
        EXPECT_EQ(rows[entry.row].text, entry.text);
    }
    // A renderer type of −1 has no name to show, and the row keeps its prefix with nothing after
    // it.
    EXPECT_EQ(CGfxDebugOverlay::BuildStatisticsRows(1024, -1, statistics)[0].text, "Renderer : ");

    // Without the statistics flag no text is requested; with it, each of the 19 rows becomes one
    // text from the pool.
    overlay.DrawStatistics(0, 1024, 0, statistics);
    EXPECT_TRUE(host.texts.empty());
    overlay.DrawStatistics(CGfxDebugOverlay::kFlagStatistics, 1024, 0, statistics);
    EXPECT_EQ(host.texts.size(), 19u);
}

// The legend is created on the first update that has the overdraw flag, and is hidden, not
// released, once the flag goes away.
TEST_F(DebugOverlayTest, OverdrawLegendShowsTheShadeOfEachLayerCount)
{
    overlay.UpdateOverdrawLegend(0);
    EXPECT_EQ(host.legend, nullptr);
    overlay.UpdateOverdrawLegend(CGfxDebugOverlay::kFlagOverdraw);
    ASSERT_NE(host.legend, nullptr);
    EXPECT_TRUE(host.legend->visible);
    const SDebugMesh& mesh = host.legend->mesh;
    EXPECT_EQ(mesh.primitive, 1);
    // Fifteen quads of four vertices and six indices. Vertex 8 opens the third quad, whose shade
    // is 0.87 × 0.87 because each quad is 0.87 times as bright as the one before, starting from 1.
    ASSERT_EQ(mesh.vertices.size(), 60u);
    ASSERT_EQ(mesh.indices.size(), 90u);
    EXPECT_EQ(mesh.vertices[0].colour.r, 1.0f);
    EXPECT_NEAR(mesh.vertices[8].colour.r, 0.87f * 0.87f, 1e-6f);
    EXPECT_EQ(mesh.vertices[59].position.x, 750.0f);
    EXPECT_EQ(mesh.vertices[59].position.y, 15.0f);
    // The second quad's indices are offset by 4, and its two triangles share the edge between
    // vertices 5 and 6.
    EXPECT_EQ((std::vector<uint16_t>(mesh.indices.begin() + 6, mesh.indices.begin() + 12)),
              (std::vector<uint16_t>{4, 5, 6, 6, 5, 7}));
    overlay.UpdateOverdrawLegend(0);
    EXPECT_FALSE(host.legend->visible);
}

// Fills the pool, the line mesh and the graph first, so that the release has something of each
// kind to drop.
TEST_F(DebugOverlayTest, ReleaseDropsEveryDrawableForTheNextRenderer)
{
    overlay.CreateFpsGraph();
    overlay.DrawDebugText("text", kWhite, 1.0f);
    overlay.AddDebugLine({0, 0}, {1, 1}, kWhite);
    overlay.DrawDebugLines();
    overlay.ReleaseAll();
    EXPECT_TRUE(overlay.GetDebugTexts().empty());
    EXPECT_EQ(overlay.GetDebugTextsUsed(), 0u);
    EXPECT_EQ(overlay.GetLineMesh(), nullptr);
    EXPECT_EQ(overlay.GetFpsGraph(), nullptr);
    // The host double still owns the text, so a count of one means that its reference is the last.
    EXPECT_EQ(host.texts.front().use_count(), 1) << "the overlay no longer holds the old text";
}

// ---- Console commands

class CCommandTargetDouble : public IRendererCommandTarget
{
public:
    // Records the type even when the switch is refused, so a test can tell a refused switch from a
    // command that never reached the target.
    bool SetRendererType(int32_t type) override
    {
        types.push_back(type);
        return switchResult;
    }
    bool ToggleDebugFlag(uint32_t mask) override
    {
        // Flips the bits like a real toggle, so repeating a command would clear what it had set.
        flags ^= mask;
        return true;
    }
    bool DisableRenderer() override
    {
        ++disables;
        return true;
    }
    bool EnableRenderer() override
    {
        ++enables;
        return true;
    }
    // Returns null unless a test supplies a renderer, which is the state a command must cope with
    // before it touches the low level.
    IRenderer* GetCommandRenderSystem() override { return renderer.get(); }

    std::vector<int32_t> types;
    bool switchResult = true;
    uint32_t flags = 0;
    int disables = 0;
    int enables = 0;
    std::shared_ptr<cNullRenderer> renderer;
};

// Leading spaces and letter case do not matter, but the name must follow "switch" after exactly
// one space: "switch  dx9" is rejected without reaching the target.
TEST(RendererCommands, SwitchChoosesTheTypeAndReportsItsResult)
{
    const struct
    {
        const char* command;
        int32_t type;
    } cases[] = {{"switch gl", 1},   {"switch dx9", 0},   {"switch DX9", 0}, {"  SWITCH dx10", 6},
                 {"switch dx11", 7}, {"switch null", -1}, {"switch glsl", 5}};
    for (const auto& entry : cases)
    {
        // A fresh target per command keeps the recorded list down to that command's single entry.
        CCommandTargetDouble target;
        EXPECT_TRUE(ExecuteRendererCommand(target, entry.command)) << entry.command;
        EXPECT_EQ(target.types, (std::vector<int32_t>{entry.type})) << entry.command;
    }
    for (const char* command : {"switch", "switch vulkan", "switch  dx9", "", "   "})
    {
        CCommandTargetDouble target;
        EXPECT_FALSE(ExecuteRendererCommand(target, command)) << command;
        EXPECT_TRUE(target.types.empty()) << command;
    }
    // The command is valid here, so the false can only be the target's own answer passed on.
    CCommandTargetDouble refusing;
    refusing.switchResult = false;
    EXPECT_FALSE(ExecuteRendererCommand(refusing, "switch dx9"));
}

// False does not mean that a command was unknown: "FPSChart" flips flag 2 and still answers false,
// exactly as "unknown" does. The effects have to be checked on the target.
TEST(RendererCommands, OtherCommandsActButAnswerFalse)
{
    CCommandTargetDouble target;
    EXPECT_FALSE(ExecuteRendererCommand(target, "  FPSChart"));
    EXPECT_EQ(target.flags, 2u);
    EXPECT_FALSE(ExecuteRendererCommand(target, "disable"));
    EXPECT_FALSE(ExecuteRendererCommand(target, "enable"));
    EXPECT_EQ(target.disables, 1);
    EXPECT_EQ(target.enables, 1);
    // Without a low-level renderer these do nothing.
    EXPECT_FALSE(ExecuteRendererCommand(target, "vsync"));
    EXPECT_FALSE(ExecuteRendererCommand(target, "logtextures"));
    EXPECT_FALSE(ExecuteRendererCommand(target, "unknown"));
}

// A renderer whose v-sync follows what it is told.
class CVSyncRenderer : public cNullRenderer
{
public:
    bool SetVSync(bool enable) override
    {
        const bool previous = m_VSync;
        m_VSync = enable;
        return previous;
    }
};

// Runs once with a renderer that obeys and once with the plain null renderer, whose setting does
// not move. The command's answer is false both times, so success shows only in the setting and the
// log.
TEST(RendererCommands, VsyncFlipsTheLowLevelRenderersSettingAndSaysWhetherItTook)
{
    for (const bool follows : {true, false})
    {
        SCOPED_TRACE(follows);
        CCommandTargetDouble target;
        target.renderer = follows ? std::make_shared<CVSyncRenderer>() : std::make_shared<cNullRenderer>();
        ASSERT_TRUE(target.renderer->Init(OsWinData(), 64, 64));
        // Read instead of assumed, so the expected messages hold whichever setting the renderer
        // starts with.
        const bool before = target.renderer->GetVSync();
        CLogRecorder log;
        EXPECT_FALSE(ExecuteRendererCommand(target, "vsync"));
        EXPECT_EQ(target.renderer->GetVSync(), follows ? !before : before);
        const std::string from = before ? "enabled" : "disabled";
        const std::string to = before ? "disabled" : "enabled";
        EXPECT_TRUE(log.Has("Renderer: Switching vsync from " + from + " to " + to));
        // The spelling has to match the logged text exactly.
        EXPECT_TRUE(log.Has(follows ? "Renderer: Switch succesfull" : "Renderer: Switch failed"));
        target.renderer->Finalize();
    }
}

// Vertex buffers use the pair 1 and 2, index buffers 4 and 8; "_1" sets the lower bit of a pair
// and clears the upper, "_0" does the reverse. The steps build on each other: 1, then 1 + 8 = 9,
// then 2 + 8 = 10, then 2 + 4 = 6.
TEST(RendererCommands, CommitSwitchesSetAndClearTheirPairOfFlags)
{
    // The commit flags are not held by the target, so a new double does not reset them. They are
    // cleared here for a known start and again at the end for whatever test runs next.
    SetRendererCommitFlags(0);
    CCommandTargetDouble target;
    CLogRecorder log;
    const struct
    {
        const char* command;
        uint32_t flags;
        const char* message;
    } steps[] = {
        {"force_vb_commit_1", 1, "Renderer: Forced VB commit to 'true'"},
        {"force_ib_commit_0", 9, "Renderer: Forced IB commit to 'false'"},
        {"force_vb_commit_0", 10, "Renderer: Forced VB commit to 'false'"},
        {"FORCE_IB_COMMIT_1", 6, "Renderer: Forced IB commit to 'true'"},
    };
    for (const auto& step : steps)
    {
        EXPECT_FALSE(ExecuteRendererCommand(target, step.command));
        EXPECT_EQ(GetRendererCommitFlags(), step.flags) << step.command;
        EXPECT_TRUE(log.Has(step.message)) << step.command;
    }
    SetRendererCommitFlags(0);
}
} // namespace
} // namespace Tovra::Test
