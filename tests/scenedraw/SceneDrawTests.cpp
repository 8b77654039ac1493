// Scenes drawn through the renderer facade: hierarchies loaded from XML make real renderer scenes and
// drawables through the scenes' service, queue their passes in the hierarchy's render, and the frame reaches
// a recording low-level renderer as quads at the objects' places.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/COverlays.h"
#include "core/Source/Objects/CRenderWindow.h"
#include "core/Source/Objects/CWideScene2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironment.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// Checks the path from hierarchy XML to recorded draw calls. The string helpers assemble the XML,
// and the fixture loads it with its own renderer installed in the scene services. A frame clears
// the low-level records before it renders, so the counts and matrices a test reads belong to that
// frame alone. Tests then compare the loaded objects with the draws, the begin-scene count and the
// vertices read back from an image's buffer. The last two tests question the renderer directly
// instead of drawing a frame through the hierarchy. The renderer has to be installed before
// loading, and the hierarchy is dropped before the renderer is taken out again.
const auto* const g_Environment = AddSceneEnvironment();

// Identifiers of the fixtures' objects: the first field names the fixture, the last the object.
std::string Guid(int fixture, int object)
{
    // Guid(3, 5) gives "1234:3:0:0:0:0:0:0:0:0:5". Object 1 of each fixture is taken by the root
    // in Hierarchy, so callers number their objects from 2.
    return "1234:" + std::to_string(fixture) + ":0:0:0:0:0:0:0:0:" + std::to_string(object);
}

// Builds one element with the properties inside SCHEMA and the child objects after it. The strings
// go in unescaped, which lets properties and children be markup themselves, but a quote, ampersand
// or angle bracket in a name would break the XML.
std::string Object(const std::string& name, const std::string& className, const std::string& guid,
                   const std::string& properties, const std::string& children = std::string())
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + guid + "\"><SCHEMA>" +
           properties + "</SCHEMA>" + children + "</OBJECT>";
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// A panel as the demo's maps write one.
std::string Panel(const std::string& name, const std::string& guid, const std::string& position, int width,
                  int height, const std::string& texture, int blend)
{
    // The position is written as "x:y": "100:50" later shows up as 100 and 50 in the translation
    // of the draw's world matrix.
    return Object(name, "CPanel", guid,
                  Property("Transformation.Position", position) +
                      Property("|General|Graphics.Width", std::to_string(width)) +
                      Property("|General|Graphics.Height", std::to_string(height)) +
                      Property("Texture Name", texture) +
                      Property("Alpha Blend Mode", std::to_string(blend)));
}

std::string Hierarchy(int fixture, const std::string& children)
{
    return "<HIERARCHY>" + Object("Root", "CHierarchyRoot", Guid(fixture, 1), "", children) + "</HIERARCHY>";
}

// Owns one hierarchy per test and the scope that makes the scenes' service use the test's
// renderer. Tests call Load first, then Find and Frame.
class CSceneDrawTest : public CDrawablesFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because the next lines already use the renderer.
        CDrawablesFixture::SetUp();
        // The tests' texture name resolves to this picture, so each expected texture size of 64 x
        // 64 comes from here.
        renderer->files->Add("picture.png", MakePicture(64, 64));
        // Has to be in place before a test loads its XML, since the scenes make their renderer
        // scenes and drawables through this service while loading.
        m_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, renderer);
        hierarchy = CHierarchy::Create(false, false);
    }

    // Undoes SetUp in reverse: the scenes' shared texture and the hierarchy go while the renderer
    // is still installed, then the service gets its former renderer back, then the base cleans up.
    void TearDown() override
    {
        // The shared render texture is static state of the scene class; left alone, it would carry
        // over from one test into the next.
        CBaseScene2D::ReleaseSharedRenderTexture();
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the hierarchy may be
        // null here, and a test may also have loaded nothing into it.
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy.reset();
        m_RendererScope.reset();
        CDrawablesFixture::TearDown();
    }

    // Reads the objects first and then loads their resources, so a test can ask for texture sizes
    // straight after this call.
    void Load(const std::string& xml)
    {
        hierarchy->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        hierarchy->LoadResources();
    }

    template <class T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }

    // One frame as the project draws it; answers the number of objects drawn.
    int64_t Frame()
    {
        // Without this the records would add up: the second frame of a scene with two panels would
        // show four draws instead of two.
        lowLevel->ClearRecords();
        int64_t preRender = 0;
        int64_t render = 0;
        int64_t drawn = 0;
        // Fills three counters, of which only the last, the objects drawn, is of interest to the
        // tests.
        hierarchy->Render(preRender, render, drawn);
        return drawn;
    }

    // Reads an image's quad back from the vertex buffer. An image without a buffer gives an empty
    // vector, so callers assert the size of 6 before they index.
    static std::vector<SGfxVertex2D> Vertices(const CGfxImage2D& image)
    {
        auto buffer = image.GetVertexRange().GetBuffer();
        if (!buffer)
            return {};
        // The offset counts vertices, not bytes; the same number is compared with the first vertex
        // of the recorded draw. Six vertices make the quad's two triangles.
        const auto* first = static_cast<const SGfxVertex2D*>(
            buffer->Lock(static_cast<uint32_t>(image.GetVertexRange().offset), 6));
        // Copied before the unlock, because the locked pointer must not be read afterwards.
        std::vector<SGfxVertex2D> vertices(first, first + 6);
        buffer->Unlock();
        return vertices;
    }

    std::shared_ptr<CHierarchy> hierarchy;
};

TEST_F(CSceneDrawTest, LoadedPanelDrawsOneQuadAtItsPlaceWithItsTextureAndColour)
{
    // Position, size and texture here are the numbers expected in the recorded draw, and blend
    // mode 1 is expected back as GFX_BLEND_ALPHA.
    Load(Hierarchy(1, Object("Scene", "CBaseScene2D", Guid(1, 2), "",
                             Panel("Card", Guid(1, 3), "100:50", 200, 100, "picture.png", 1))));
    auto scene = Find<CBaseScene2D>("Scene");
    auto panel = Find<CPanel>("Card");
    ASSERT_TRUE(scene && panel);

    // The scene holds a renderer scene of the facade, and the panel's image drawable sits in it.
    auto gfxScene = std::dynamic_pointer_cast<CGfxScene2D>(scene->GetGfxScene());
    ASSERT_TRUE(gfxScene);
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetScene(), gfxScene.get());
    EXPECT_TRUE(image->IsActive());
    EXPECT_EQ(image->GetTextureName(), "picture.png");
    EXPECT_EQ(image->GetBlendMode(), GFX_BLEND_ALPHA);
    vec2 size;
    // This is the size of the picture, not of the panel, which is 200 x 100.
    ASSERT_TRUE(panel->GetTextureSize(size));
    EXPECT_EQ(size, (vec2{64.0f, 64.0f}));

    // Set before the frame, since the colour reaches the renderer inside the vertices that are
    // read back below.
    panel->SetColor(color{1.0f, 0.2f, 0.0f, 1.0f});
    EXPECT_EQ(Frame(), 1);
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    // A reference into the record list, which the next Frame call clears; this test draws only one
    // frame.
    const auto& draw = lowLevel->draws[0];
    // The unit quad scaled to the panel's size, then moved to its place on the screen.
    EXPECT_FLOAT_EQ(draw.world.m[0], 200.0f);
    // Elements 0 and 5 scale and 12 and 13 move, so the unit quad's far corner (1, 1) lands at 1 *
    // 200 + 100 = 300 across and 1 * 100 + 50 = 150 down.
    EXPECT_FLOAT_EQ(draw.world.m[5], 100.0f);
    EXPECT_FLOAT_EQ(draw.world.m[12], 100.0f);
    EXPECT_FLOAT_EQ(draw.world.m[13], 50.0f);
    EXPECT_NE(draw.texture0, nullptr);
    EXPECT_EQ(draw.primitives, 2u);
    // The draw has to start at this image's own range of the buffer.
    EXPECT_EQ(draw.first, static_cast<uint32_t>(image->GetVertexRange().offset));

    const std::vector<SGfxVertex2D> vertices = Vertices(*image);
    ASSERT_EQ(vertices.size(), 6u);
    // Two triangles need six vertices for four corners, so two of them are repeats. Indices 0, 1,
    // 2 and 4 cover each corner once, and 3 and 5 are not checked.
    const struct
    {
        int index;
        float x, y, u, v;
    } corners[] = {{0, 0, 0, 0, 0}, {1, 1, 0, 1, 0}, {2, 0, 1, 0, 1}, {4, 1, 1, 1, 1}};
    for (const auto& corner : corners)
    {
        const SGfxVertex2D& vertex = vertices[static_cast<size_t>(corner.index)];
        EXPECT_EQ(vertex.x, corner.x) << corner.index;
        EXPECT_EQ(vertex.y, corner.y) << corner.index;
        EXPECT_FLOAT_EQ(vertex.u, corner.u) << corner.index;
        EXPECT_FLOAT_EQ(vertex.v, corner.v) << corner.index;
        // The colour is packed as alpha, red, green, blue: 1.0 becomes FF, 0.2 * 255 = 51 becomes
        // 33, and 0 becomes 00.
        EXPECT_EQ(vertex.color, 0xFFFF3300u) << corner.index;
    }
}

TEST_F(CSceneDrawTest, PanelsDrawInHierarchyOrderEveryFrame)
{
    // The widths 1024 and 30 differ so that each draw can be told apart by its scale alone.
    Load(Hierarchy(2, Object("Scene", "CBaseScene2D", Guid(2, 2), "",
                             Panel("Back", Guid(2, 3), "0:0", 1024, 768, "picture.png", 0) +
                                 Panel("Front", Guid(2, 4), "10:20", 30, 40, "picture.png", 1))));
    // The passes are queued anew for each frame, so one frame would not show whether the order and
    // the count last.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(Frame(), 2) << frame;
        ASSERT_EQ(lowLevel->draws.size(), 2u) << frame;
        EXPECT_FLOAT_EQ(lowLevel->draws[0].world.m[0], 1024.0f) << frame;
        EXPECT_FLOAT_EQ(lowLevel->draws[1].world.m[0], 30.0f) << frame;
        EXPECT_FLOAT_EQ(lowLevel->draws[1].world.m[13], 20.0f) << frame;
    }
    // A hidden panel is left out of the frame.
    Find<CPanel>("Back")->SetVisible(false);
    // Only the front panel is left to draw.
    EXPECT_EQ(Frame(), 1);
}

TEST_F(CSceneDrawTest, NestedSceneStaysOnScreenAfterTheFirstFrame)
{
    // The hierarchy drops every scene's links after each pre-render; the nested scene must link again.
    Load(Hierarchy(3, Object("Outer", "CBaseScene2D", Guid(3, 2), "",
                             Panel("OuterCard", Guid(3, 3), "0:0", 50, 50, "picture.png", 0) +
                                 Object("Inner", "CBaseScene2D", Guid(3, 4), "",
                                        Panel("InnerCard", Guid(3, 5), "5:5", 20, 20, "picture.png", 0)))));
    auto outer = Find<CBaseScene2D>("Outer");
    auto inner = Find<CBaseScene2D>("Inner");
    ASSERT_TRUE(outer && inner);
    // The nesting in the XML alone makes the outer scene the parent.
    EXPECT_EQ(inner->GetParentScene(), outer);
    // The first frame would pass even if the links were lost after it; the count would then fall
    // from 2 to 1 in the second.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(Frame(), 2) << frame;
        // One target and one viewport: both scenes' drawables are drawn in one scene of the low-level
        // renderer.
        EXPECT_EQ(lowLevel->beginScenes, 1) << frame;
    }
}

TEST_F(CSceneDrawTest, WideSceneDrawsItsBackgroundBeneathItsObjects)
{
    Load(
        Hierarchy(4, Object("Wide", "CWideScene2D", Guid(4, 2), Property("Background Texture", "picture.png"),
                            Panel("Card", Guid(4, 3), "10:10", 20, 20, "picture.png", 1))));
    auto scene = Find<CWideScene2D>("Wide");
    ASSERT_TRUE(scene);
    auto background = std::dynamic_pointer_cast<CGfxObject>(scene->GetBackgroundImage());
    ASSERT_TRUE(background);
    // The background belongs to the wide scene's own renderer scene. The cast brings both sides to
    // the same pointer type for the comparison.
    EXPECT_EQ(background->GetScene(), dynamic_cast<CGfxScene*>(scene->GetGfxScene().get()));
    EXPECT_TRUE(background->IsActive());

    // One draw for the background and one for the card.
    EXPECT_EQ(Frame(), 2);
    ASSERT_EQ(lowLevel->draws.size(), 2u);
    // The card is the later draw: the background keeps render order 0.
    EXPECT_FLOAT_EQ(lowLevel->draws[1].world.m[0], 20.0f);
    // Scale 20 and x 10 are the card's numbers, which identifies the second draw as the card.
    EXPECT_FLOAT_EQ(lowLevel->draws[1].world.m[12], 10.0f);

    // Without a background name the image goes, and with it its draw.
    scene->SetBackgroundTextures("", "");
    scene->UpdateBackground();
    EXPECT_FALSE(scene->GetBackgroundImage());
    EXPECT_EQ(Frame(), 1);
}

TEST_F(CSceneDrawTest, OverlaysDrawTheirTextureWindowAndTheirText)
{
    // Coordinates from 0.25 to 0.75 select the middle half of the texture on each axis, 32 x 32
    // texels of the 64 x 64 picture, independent of the overlay's own 64 x 32 size.
    Load(Hierarchy(
        5, Object("Scene", "CBaseScene2D", Guid(5, 2), "",
                  Object("Window", "CTextureOverlay", Guid(5, 3),
                         Property("Texture Name", "picture.png") + Property("|General|Graphics.Width", "64") +
                             Property("|General|Graphics.Height", "32") + Property("Coords (Left)", "0.25") +
                             Property("Coords (Top)", "0.25") + Property("Coords (Right)", "0.75") +
                             Property("Coords (Bottom)", "0.75")) +
                      Object("Label", "CTextOverlay", Guid(5, 4),
                             Property("Font Name", "plain") + Property("Caption", "abc")))));
    auto window = Find<CTextureOverlay>("Window");
    auto label = Find<CTextOverlay>("Label");
    ASSERT_TRUE(window && label);
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(window->GetDrawable());
    auto text = std::dynamic_pointer_cast<IGfxText2D>(label->GetDrawable());
    ASSERT_TRUE(image && text);
    EXPECT_EQ(text->GetText(), "abc");
    EXPECT_EQ(text->GetFontName(), "plain");
    // The overlay takes the size of its text from the drawable.
    EXPECT_GT(label->GetWidth(), 0.0f);
    // The XML gives the label no width, so this one can only come from measuring the text.
    EXPECT_FLOAT_EQ(label->GetWidth(), text->GetWidth());

    // One draw counts for the texture window and one for the whole label, however many letters it
    // has.
    EXPECT_EQ(Frame(), 2);
    const std::vector<SGfxVertex2D> vertices = Vertices(*image);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_FLOAT_EQ(vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(vertices[0].v, 0.25f);
    // Vertex 4 is the corner opposite vertex 0, so these two vertices fix the whole texture
    // window.
    EXPECT_FLOAT_EQ(vertices[4].u, 0.75f);
    EXPECT_FLOAT_EQ(vertices[4].v, 0.75f);
}

TEST_F(CSceneDrawTest, RenderToTextureDrawsTheSceneIntoANamedTextureAndOnScreen)
{
    Load(Hierarchy(6, Object("Scene", "CBaseScene2D", Guid(6, 2), Property("Render Texture Name", "snapshot"),
                             Panel("Card", Guid(6, 3), "0:0", 20, 20, "picture.png", 0))));
    auto scene = Find<CBaseScene2D>("Scene");
    ASSERT_TRUE(scene);
    // The argument divides the size: 1024 x 768 by 2 gives the 512 x 384 expected below.
    scene->RequestRenderToTexture(2);
    // Drawn twice: into the texture, then into the game window.
    EXPECT_EQ(Frame(), 2);
    // Each target needs its own scene of the low-level renderer, unlike nested scenes, which share
    // one when they share the target.
    EXPECT_EQ(lowLevel->beginScenes, 2);
    std::shared_ptr<IGfxRenderTexture> shared = CBaseScene2D::GetSharedRenderTexture();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetName(), "snapshot");
    EXPECT_EQ(shared->GetWidth(), 512);
    EXPECT_EQ(shared->GetHeight(), 384);
    EXPECT_TRUE(shared->IsLoaded() && shared->IsValid());
    // An image finds the texture by its name.
    EXPECT_TRUE(renderer->GetImage("snapshot"));

    // The request lasts one frame.
    EXPECT_EQ(Frame(), 1);
    // Only the pass for the game window remains.
    EXPECT_EQ(lowLevel->beginScenes, 1);
}

TEST_F(CSceneDrawTest, RenderWindowTakesThePlaceOfTheGameWindow)
{
    Load(Hierarchy(7, Object("Scene", "CBaseScene2D", Guid(7, 2), "",
                             Panel("Card", Guid(7, 3), "0:0", 20, 20, "picture.png", 0))));
    auto window = std::make_shared<CRenderWindow>();
    // With this renderer a window can be made without a native handle.
    ASSERT_TRUE(window->Create(nullptr));
    std::shared_ptr<IGfxRenderWindow> gfxWindow = window->GetGfxWindow();
    ASSERT_TRUE(gfxWindow);
    EXPECT_TRUE(gfxWindow->IsValid());
    AddHierarchyRenderWindow(hierarchy.get(), window);
    // A count of 1 and not 2 shows that the window replaces the game window as target instead of
    // being drawn in addition to it.
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(lowLevel->beginScenes, 1);
    // The hierarchy lives until TearDown, longer than this local window, so the window is taken
    // off its list here.
    RemoveHierarchyRenderWindow(hierarchy.get(), window);
}

TEST_F(CSceneDrawTest, HighlightedPanelGetsItsGlowImagesInTheSceneAndDrawsThem)
{
    Load(Hierarchy(8, Object("Scene", "CBaseScene2D", Guid(8, 2), "",
                             Panel("Card", Guid(8, 3), "10:10", 40, 20, "picture.png", 1))));
    auto panel = Find<CPanel>("Card");
    ASSERT_TRUE(panel);
    // Makes the highlighter, which has three overlay images: one blended with alpha and two
    // additive ones above it in index.
    panel->StartHighlight(false);
    ASSERT_TRUE(panel->GetHighlighter());
    // Kept as a raw pointer because it is only compared; the scene object goes on owning the
    // renderer scene.
    auto* scene = dynamic_cast<CGfxScene*>(Find<CBaseScene2D>("Scene")->GetGfxScene().get());
    const int32_t blendModes[3] = {GFX_BLEND_ALPHA, GFX_BLEND_ADDITIVE, GFX_BLEND_ADDITIVE};
    for (int i = 0; i < 3; ++i)
    {
        auto glow = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetHighlighter()->GetOverlay(i));
        ASSERT_TRUE(glow) << i;
        EXPECT_EQ(glow->GetScene(), scene) << i;
        EXPECT_EQ(glow->GetTextureName(), "picture.png") << i;
        EXPECT_EQ(glow->GetBlendMode(), blendModes[i]) << i;
    }
    // The glow is larger than the panel on both sides.
    auto outer = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetHighlighter()->GetOverlay(2));
    EXPECT_GT(outer->GetWidth(), 40.0f);
    EXPECT_GT(outer->GetHeight(), 20.0f);
    // Moves the glow a quarter of a second on before the frame is drawn.
    hierarchy->Update(0.25f);
    // The panel and at least one glow image; the exact number of visible glow images is left open.
    EXPECT_GE(Frame(), 2);

    // Ended, the glow's images leave the scene with the highlighter.
    outer.reset();
    // The test's own reference to a glow image has just been dropped, so it cannot keep that image
    // alive past the highlighter.
    panel->EndHighlighter(true);
    EXPECT_EQ(Frame(), 1);
}

// ---- The rules for what the scenes hand the renderer

TEST_F(CSceneDrawTest, ASceneQueuesEachLinkedSceneOnceAndTheRendererRefusesForeignTargets)
{
    // The scene has no objects, so the test is about queued scenes alone and not about draws.
    Load(Hierarchy(1, Object("Scene", "CBaseScene2D", Guid(1, 2), "")));
    auto scene = Find<CBaseScene2D>("Scene");
    ASSERT_TRUE(scene);
    std::shared_ptr<IGfxScene2D> a = scene->GetGfxScene();
    ASSERT_TRUE(a);
    // Links that repeat a scene, lead back to the scene itself or form a cycle: each scene is drawn once.
    auto b = renderer->CreateScene2D();
    auto c = renderer->CreateScene2D();
    // The links are a to a, b and c, b to c, and c back to a. Walking from a meets c twice and a
    // three times, counting the start, yet the queue must hold a, b, c.
    a->AddLinkedScene(a);
    a->AddLinkedScene(b);
    a->AddLinkedScene(c);
    b->AddLinkedScene(c);
    c->AddLinkedScene(a);
    // Called directly instead of through Frame, so that the queued passes can be looked at before
    // a render uses them up.
    scene->RefreshRenderState();
    std::vector<IGfxScene*> drawn;
    for (const CGfxRenderer::SRenderPass& pass : renderer->GetPasses())
    {
        EXPECT_EQ(pass.target, renderer->GetMainWindow());
        // A pass may carry several scenes; flattening them keeps the check independent of how the
        // scenes are grouped.
        for (const auto& queued : pass.scenes)
            drawn.push_back(queued.get());
    }
    EXPECT_EQ(drawn, (std::vector<IGfxScene*>{a.get(), b.get(), c.get()}));
    // Empties the queue, which the check for no passes after the refused target relies on.
    renderer->Render();

    // A target that answers as valid and has a size, so that a refusal can only come from its not
    // being one of this renderer's own classes.
    struct CForeignTarget final : IGfxRenderTarget
    {
        bool ReservedCall1(const std::shared_ptr<void>&) override { return true; }
        bool ReservedCall2(const std::shared_ptr<void>&) override { return true; }
        int32_t ReservedQuery() override { return 0; }
        int32_t GetWidth() override { return 8; }
        int32_t GetHeight() override { return 8; }
        bool RequestRender() override { return true; }
        bool IsOverlayEnabled() override { return false; }
        bool SetOverlayEnabled(bool) override { return true; }
        int32_t GetUserValue() override { return 0; }
        bool SetUserValue(int32_t) override { return true; }
        bool IsValid() override { return true; }
    };
    // Has to exist before the call whose message it is meant to catch.
    CCapturedLog log;
    EXPECT_FALSE(renderer->AddRenderPass(std::make_shared<CForeignTarget>(), nullptr, b));
    EXPECT_TRUE(renderer->GetPasses().empty());
    EXPECT_TRUE(log.Matches(".*Render pass target was not made by this renderer!.*"));
    // A null target is not an error: it stands for the main window, as the queued pass shows.
    EXPECT_TRUE(renderer->AddRenderPass(nullptr, nullptr, b));
    ASSERT_EQ(renderer->GetPasses().size(), 1u);
    EXPECT_EQ(renderer->GetPasses()[0].target, renderer->GetMainWindow());
    renderer->Render();
}

TEST_F(CSceneDrawTest, DrawableSettingsReachOnlyTheKindsThatHaveThem)
{
    // These drawables are made straight from the renderer and belong to no scene; no hierarchy is
    // loaded in this test.
    auto image = renderer->CreateImage2D();
    auto text = renderer->CreateText2D();
    auto wide = renderer->CreateWideImage2D();
    ASSERT_TRUE(image && text && wide);

    // Values no texture can have, so the check after the failed query shows that it leaves its
    // output alone.
    vec2 size{-1.0f, -1.0f};
    EXPECT_FALSE(GetDrawableTextureSize(*image, size));
    EXPECT_EQ(size, (vec2{-1.0f, -1.0f}));
    SetDrawableTexture(*image, "picture.png");
    ASSERT_TRUE(GetDrawableTextureSize(*image, size));
    EXPECT_EQ(size, (vec2{64.0f, 64.0f}));
    SetDrawableSize(*image, vec2{3.0f, 4.0f});
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<IGfxImage2D>(image)->GetWidth(), 3.0f);
    SetDrawableTextureWrap(*image, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<IGfxImage2D>(image)->GetTextureWrap());
    image->SetBlendMode(2);
    EXPECT_EQ(image->GetBlendMode(), 2);

    // A wide image knows its size once it holds its pieces, that is while it is active.
    SetDrawableTexture(*wide, "picture.png");
    // The variable still holds the image's 64 x 64, so the return value is what tells the two
    // states apart.
    EXPECT_FALSE(GetDrawableTextureSize(*wide, size));
    wide->LoadResources();
    // The texture is set once more now that the image is active and can hold its pieces.
    SetDrawableTexture(*wide, "picture.png");
    ASSERT_TRUE(GetDrawableTextureSize(*wide, size));
    EXPECT_EQ(size, (vec2{64.0f, 64.0f}));

    // Image settings on text change nothing and text settings on images neither.
    SetDrawableTexture(*text, "picture.png");
    EXPECT_FALSE(GetDrawableTextureSize(*text, size));
    SetDrawableText(*image, "abc");
    // A drawable without text measures as a zero vector.
    EXPECT_EQ(GetDrawableTextSize(*image), vec2{});
    SetDrawableFont(*text, "plain");
    SetDrawableText(*text, "ab");
    // Text has a size only with a font to measure it by, so both are set before asking.
    const vec2 measured = GetDrawableTextSize(*text);
    EXPECT_GT(measured.x, 0.0f);
    EXPECT_GT(measured.y, 0.0f);
}
} // namespace
} // namespace Tovra::Test
