// The panel variants: a texture window with or without tiling, a sheared texture, edges snapped to anchor
// objects with the texture tiled over the result, a texture made of pieces, and a panel that covers its
// scene once. They are loaded from map XML as content writes them, so the reflected names are checked too.
#include <cmath>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CPanelVariants.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// The initializer runs during static initialization, so the environment is added before any test
// here starts. The pointer is not read afterwards.
const auto* const g_VariantsEnvironment = AddGameEnvironment();

// Name and value are pasted in unescaped, so a quote in the name, or a less-than sign or ampersand
// in either, would break the XML.
std::string VariantProp(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// GUIDs differ only in their last field, so each number may be used once per map. ParseVariantMap
// takes 1 for the root and 99 for the scene. Anchor properties call this with an object's number
// to refer to it.
std::string VariantGuid(int number)
{
    return "4321:7:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// Children are written after the closing SCHEMA tag but inside the OBJECT, which is what nests
// them under this object.
std::string VariantObject(const std::string& name, const std::string& className, int number,
                          const std::string& properties, const std::string& children = {})
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + VariantGuid(number) +
           "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
}

// Position is "x:y" text while the sizes are plain integers: "20:30" is the point x 20, y 30.
std::string Geometry(const std::string& position, int width, int height)
{
    return VariantProp("Transformation.Position", position) +
           VariantProp("|General|Graphics.Width", std::to_string(width)) +
           VariantProp("|General|Graphics.Height", std::to_string(height));
}

// The objects under a root; inScene puts them in a 2-D scene, where drawables load their textures.
std::shared_ptr<IXMLNode> ParseVariantMap(const std::string& objects, bool inScene)
{
    // Without a scene the objects become direct children of the root, which is how the last
    // fullscreen test gets a panel with no scene above it.
    const std::string body = inScene ? VariantObject("Scene", "CBaseScene2D", 99, "", objects) : objects;
    const std::string text = "<HIERARCHY>" + VariantObject("Root", "CHierarchyRoot", 1, "", body) + "</HIERARCHY>";
    return ParseXmlText(text);
}

// Reads back the part of the texture an image shows, in texture units: 2 across means the texture
// is shown twice. A null or different drawable gives a rect of -1s, which matches no expected
// value here, so the comparison fails instead of crashing.
rect ImageRect(const std::shared_ptr<IGfxObject2D>& drawable)
{
    const auto image = std::dynamic_pointer_cast<CGfxImage2D>(drawable);
    if (!image)
        return rect{-1.0f, -1.0f, -1.0f, -1.0f};
    // Corners 0 and 3 are taken as the top left and the bottom right; the other two are not looked
    // at.
    const vec2* corners = image->GetCorners();
    return rect{corners[0].x, corners[0].y, corners[3].x, corners[3].y};
}

class PanelVariantsTest : public CDrawablesFixture
{
protected:
    // The base SetUp comes first because the lines after it use its renderer. The picture sizes
    // feed the expected numbers of the tiling and wide panel tests, so changing one means
    // recalculating those.
    void SetUp() override
    {
        CDrawablesFixture::SetUp();
        renderer->files->Add("wall.png", MakePicture(256, 32));
        renderer->files->Add("brick.png", MakePicture(50, 20));
        renderer->files->Add("card.png", MakePicture(64, 32));
        // Held as an optional member so that the renderer stays in the scene services for the
        // whole test, until TearDown resets it.
        m_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, renderer);
    }

    // Undoes SetUp in reverse: the hierarchy is finalized and released while the renderer scope
    // still holds, then the scope goes, then the base fixture.
    void TearDown() override
    {
        CBaseScene2D::ReleaseSharedRenderTexture();
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy.reset();
        m_RendererScope.reset();
        CDrawablesFixture::TearDown();
    }

    // Replaces the current hierarchy, so it can be called several times in one test; objects found
    // before the call belong to the old one and must be looked up again. It does not enter the
    // location, so tests that depend on that call EnterLocation themselves. Passing dataOnly as
    // true gives the editor behaviour checked in the fullscreen test.
    void Load(const std::string& objects, bool inScene = true, bool dataOnly = false)
    {
        // On the first call of a test there is no hierarchy yet, hence the null check.
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy = CHierarchy::Create(dataOnly, false);
        hierarchy->LoadHierarchyFromNode(ParseVariantMap(objects, inScene), true, nullptr);
        hierarchy->LoadResources();
    }

    template <class T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }

    // Edits the field by its reflected name and from text, so the tests also cover how the object
    // reacts to a property change, not just the stored value.
    static void Set(CRttiClass& object, const std::string& field, const std::string& value)
    {
        EditFieldText(object, field, value);
    }

    std::shared_ptr<CHierarchy> hierarchy;
};

// ---- Texture window ------------------------------------------------------------------------------------

TEST_F(PanelVariantsTest, AUVPanelShowsItsWindowOfTheTextureAndTilesOnlyWhenClampIsOff)
{
    // Only the right edge of the window is given, so the expected 0, 0, 2, 1 also checks the
    // defaults of the other three.
    Load(VariantObject("Strip", "CUVPanel", 2,
                       VariantProp("Texture Name", "card.png") + Geometry("0:0", 128, 32) +
                           VariantProp("Coords (Right)", "2") + VariantProp("No Texture Clamp", "1")));
    const auto strip = Find<CUVPanel>("Strip");
    ASSERT_NE(strip, nullptr);
    // The same image pointer is kept through the edits below, so they must update the existing
    // drawable rather than replace it.
    const auto image = std::dynamic_pointer_cast<CGfxImage2D>(strip->GetImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageRect(image), (rect{0.0f, 0.0f, 2.0f, 1.0f}));
    EXPECT_TRUE(image->GetTextureWrap()) << "the texture repeats twice across";

    Set(*strip, "Coords (Top)", "0.5");
    EXPECT_EQ(ImageRect(image), (rect{0.0f, 0.5f, 2.0f, 1.0f}));
    Set(*strip, "No Texture Clamp", "0");
    EXPECT_FALSE(image->GetTextureWrap());
    // A plain panel shows the whole texture.
    EXPECT_EQ(CPanel().GetUVRect(), (rect{0.0f, 0.0f, 1.0f, 1.0f}));
}

// ---- Skew ----------------------------------------------------------------------------------------------

TEST_F(PanelVariantsTest, ASkewShearsAboutThePivotAndZeroAnglesDrawAsAPlainPanel)
{
    // The X angle moves a point sideways by tan(angle) times its distance below the pivot. With 45
    // degrees and pivot (5, 5), point (5, 15) is 10 below, so x becomes 5 + 10 = 15, while the
    // pivot itself stays put. The Y angle does the same with the axes swapped.
    const struct
    {
        float x, y;
        vec2 pivot, point, expected;
    } cases[] = {
        {0.0f, 0.0f, {0.0f, 0.0f}, {3.0f, 7.0f}, {3.0f, 7.0f}},
        // One unit right per unit down from the pivot.
        {45.0f, 0.0f, {0.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}},
        {45.0f, 0.0f, {5.0f, 5.0f}, {5.0f, 15.0f}, {15.0f, 15.0f}},
        {45.0f, 0.0f, {5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}},
        {0.0f, 45.0f, {0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}},
        {-45.0f, 0.0f, {0.0f, 0.0f}, {0.0f, 2.0f}, {-2.0f, 2.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " pivot " << c.pivot.x);
        const vec2 moved = TransformPoint(c.point, CSkewPanel::SkewMatrix(c.x, c.y, c.pivot));
        // A tolerance is needed because the tangent of 45 degrees is not exactly 1 in floating
        // point.
        EXPECT_NEAR(moved.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(moved.y, c.expected.y, 1e-4f);
    }

    Load(VariantObject("Shadow", "CSkewPanel", 2,
                       VariantProp("Texture Name", "card.png") + Geometry("0:0", 64, 32) + VariantProp("Skew.X", "45")));
    const auto shadow = Find<CSkewPanel>("Shadow");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->GetImage(), nullptr);
    // Element 4 is how far x moves per unit of y, which is tan(45) = 1 here; element 1, checked
    // further down, is y per unit of x.
    EXPECT_NEAR(shadow->GetImage()->GetTransform().m[4], 1.0f, 1e-5f) << "applied when loaded";
    Set(*shadow, "Skew.X", "0");
    // Compared exactly: with both angles at zero the transform must be the identity itself, not
    // something close to it.
    EXPECT_EQ(shadow->GetImage()->GetTransform(), matrix4::Identity());
    Set(*shadow, "Skew.Y", "45");
    EXPECT_NEAR(shadow->GetImage()->GetTransform().m[1], 1.0f, 1e-5f);
}

// ---- Snap ----------------------------------------------------------------------------------------------

TEST_F(PanelVariantsTest, SnappingMovesTheNamedEdgesOntoTheAnchorsAndKeepsTheOthers)
{
    // The panel starts at 100 to 200 on both axes, with anchors at (20, 30) and (400, 200).
    // Snapping all four edges gives a width of 400 - 20 = 380 and a height of 200 - 30 = 170. With
    // the top left anchor alone, right and bottom stay at 200, so the size is 180 by 170.
    const struct
    {
        const char* flags; // top, left, bottom, right
        bool topLeft, bottomRight;
        // A rect is borrowed as storage: its right and bottom members hold a width and a height
        // here, not edges.
        rect expected; // x, y, width, height
    } cases[] = {
        {"1111", true, true, {20.0f, 30.0f, 380.0f, 170.0f}},
        // Only "Right": the left edge stays and the panel stretches to the anchor.
        {"0001", true, true, {100.0f, 100.0f, 300.0f, 100.0f}},
        // Only "Left": moves across only and keeps its right edge, so its width changes.
        {"0100", true, true, {20.0f, 100.0f, 180.0f, 100.0f}},
        // No anchor that resolves: the geometry stays.
        {"1111", false, false, {100.0f, 100.0f, 100.0f, 100.0f}},
        {"1111", true, false, {20.0f, 30.0f, 180.0f, 170.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.flags << c.topLeft << c.bottomRight);
        const std::string flags = c.flags;
        std::string properties = Geometry("100:100", 100, 100) + VariantProp("Snap.Top", flags.substr(0, 1)) +
                                 VariantProp("Snap.Left", flags.substr(1, 1)) +
                                 VariantProp("Snap.Bottom", flags.substr(2, 1)) +
                                 VariantProp("Snap.Right", flags.substr(3, 1));
        // An anchor that is switched off is left out of the map altogether, so the panel's
        // reference keeps its default.
        if (c.topLeft)
            properties += VariantProp("Anchor.Top left", VariantGuid(3));
        if (c.bottomRight)
            properties += VariantProp("Anchor.Bottom right", VariantGuid(4));
        // The anchors come after the panel in the map, so the panel refers to objects that are
        // listed later than itself.
        Load(VariantObject("Strip", "CSnapPanel", 2, properties) +
             VariantObject("From", "CWidget", 3, Geometry("20:30", 1, 1)) +
             VariantObject("To", "CWidget", 4, Geometry("400:200", 1, 1)));
        const auto strip = Find<CSnapPanel>("Strip");
        ASSERT_NE(strip, nullptr);
        // No texture name was given, so snapping has to work on a panel that has no drawable.
        EXPECT_EQ(strip->GetImage(), nullptr);
        hierarchy->EnterLocation();
        EXPECT_EQ(strip->GetPosition(), (vec2{c.expected.left, c.expected.top}));
        EXPECT_FLOAT_EQ(strip->GetWidth(), c.expected.right);
        EXPECT_FLOAT_EQ(strip->GetHeight(), c.expected.bottom);
    }
    // The editor's button snaps without entering the location.
    Load(VariantObject("Strip", "CSnapPanel", 2,
                       Geometry("100:100", 100, 100) + VariantProp("Anchor.Top left", VariantGuid(3))) +
         VariantObject("From", "CWidget", 3, Geometry("20:30", 1, 1)));
    const auto strip = Find<CSnapPanel>("Strip");
    ASSERT_NE(strip, nullptr);
    // The field is held weakly; the temporary from lock() lives until the end of the full
    // statement, so the raw pointer stays valid during the call. No Snap flags are set in this
    // map, so the result also depends on their defaults.
    strip->OnPropertyChange(CSnapPanel::s_SnapNowField.m_Field.lock().get());
    EXPECT_EQ(strip->GetPosition(), (vec2{20.0f, 30.0f}));
    EXPECT_FLOAT_EQ(strip->GetWidth(), 180.0f);
}

TEST_F(PanelVariantsTest, SnapTilingRepeatsTheTextureByThePanelsSizeOverItsOwn)
{
    // The repeat count is panel size over texture size: 640 / 256 = 2.5 for the wall, and 200 / 50
    // = 4 by 60 / 20 = 3 for the brick. An axis with tiling off shows the texture once.
    // "missing.png" is not among the pictures SetUp adds.
    const struct
    {
        const char* texture;
        int width, height;
        const char* horizontal;
        const char* vertical;
        rect expected;
    } cases[] = {
        {"wall.png", 640, 32, "1", "0", {0.0f, 0.0f, 2.5f, 1.0f}},
        {"brick.png", 200, 60, "1", "1", {0.0f, 0.0f, 4.0f, 3.0f}},
        {"brick.png", 200, 60, "0", "0", {0.0f, 0.0f, 1.0f, 1.0f}},
        // A texture without a size is shown once on both axes: nothing is divided by zero.
        {"missing.png", 200, 60, "1", "1", {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texture);
        Load(VariantObject("Strip", "CSnapPanel", 2,
                           VariantProp("Texture Name", c.texture) + Geometry("0:0", c.width, c.height) +
                               VariantProp("Horizontal tiling", c.horizontal) +
                               VariantProp("Vertical tiling", c.vertical)));
        const auto strip = Find<CSnapPanel>("Strip");
        ASSERT_NE(strip, nullptr);
        const auto image = std::dynamic_pointer_cast<CGfxImage2D>(strip->GetImage());
        ASSERT_NE(image, nullptr);
        hierarchy->EnterLocation();
        EXPECT_EQ(ImageRect(image), c.expected);
        // Wrapping is expected in every row, including the one with both tiling flags off.
        EXPECT_TRUE(image->GetTextureWrap());
    }
}

// ---- Wide panel ----------------------------------------------------------------------------------------

TEST_F(PanelVariantsTest, AWidePanelMakesItsDrawableOnlyForATextureName)
{
    Load(VariantObject("Empty", "CWidePanel", 2, Geometry("0:0", 100, 50)) +
         VariantObject("Banner", "CWidePanel", 3,
                       VariantProp("Texture Name", "wall.png") + VariantProp("Alpha Blend Mode", "1") +
                           Geometry("0:0", 300, 40)));
    const auto empty = Find<CWidePanel>("Empty");
    const auto banner = Find<CWidePanel>("Banner");
    ASSERT_TRUE(empty && banner);
    EXPECT_EQ(empty->GetImage(), nullptr);
    EXPECT_TRUE(empty->GetDrawables().empty());
    ASSERT_NE(banner->GetImage(), nullptr);
    EXPECT_EQ(banner->GetImage()->GetBlendMode(), 1);
    // Takes the size of wall.png, 256 by 32, in place of the 300 by 40 from the map.
    banner->SetSizeFromTexture();
    EXPECT_FLOAT_EQ(banner->GetWidth(), 256.0f);
    EXPECT_FLOAT_EQ(banner->GetHeight(), 32.0f);
    // Clearing the name must drop the image and also empty the drawable list; the other panel then
    // goes the opposite way, from no name to a drawable.
    banner->SetTexture("");
    EXPECT_EQ(banner->GetImage(), nullptr);
    EXPECT_TRUE(banner->GetDrawables().empty());
    empty->SetTexture("card.png");
    EXPECT_NE(empty->GetImage(), nullptr);
    empty->SetDefaultNoInput();
    EXPECT_FALSE(empty->IsInputEnabled());
}

// ---- Fullscreen panel ----------------------------------------------------------------------------------

TEST_F(PanelVariantsTest, AFullscreenPanelCoversItsScenesViewOnceInPlayAndOnEveryEditInTheEditor)
{
    Load(VariantObject("Cover", "CFullscreenPanel", 2, Geometry("5:5", 10, 10)));
    const auto cover = Find<CFullscreenPanel>("Cover");
    const auto scene = Find<CBaseScene2D>("Scene");
    ASSERT_TRUE(cover && scene);
    // Kept by value because the later loads replace this scene. The last check compares against it
    // again, which relies on the new scene having the same view.
    const rect visible = scene->GetVisibleRect();
    EXPECT_EQ(cover->GetPosition(), (vec2{visible.left, visible.top}));
    EXPECT_FLOAT_EQ(cover->GetWidth(), visible.right - visible.left);
    EXPECT_FLOAT_EQ(cover->GetHeight(), visible.bottom - visible.top);
    // The flag is raised by the resize itself, since the map did not set it.
    EXPECT_TRUE(cover->IsAlreadyResized());
    // A panel resized once keeps the geometry it was saved with.
    Load(VariantObject("Cover", "CFullscreenPanel", 2, Geometry("5:5", 10, 10) + VariantProp("Already Resized", "1")));
    EXPECT_FLOAT_EQ(Find<CFullscreenPanel>("Cover")->GetWidth(), 10.0f);
    // In the editor it is resized back whatever the flag says and whenever its geometry is edited.
    Load(VariantObject("Cover", "CFullscreenPanel", 2, Geometry("5:5", 10, 10) + VariantProp("Already Resized", "1")),
         true, true);
    const auto edited = Find<CFullscreenPanel>("Cover");
    // The map saved the flag as 1, yet it reads false after loading in the editor.
    EXPECT_FALSE(edited->IsAlreadyResized());
    // The new width does not last: the edit triggers another resize, so the width ends up as the
    // view's and not 20.
    edited->SetWidth(20.0f);
    EXPECT_FLOAT_EQ(edited->GetWidth(), visible.right - visible.left);
}

TEST_F(PanelVariantsTest, AFullscreenPanelOutsideAnySceneSaysSoAndKeepsItsSize)
{
    // Must exist before Load, because the message is logged while the map is loading.
    CCapturedLog log;
    Load(VariantObject("Cover", "CFullscreenPanel", 2, Geometry("5:5", 10, 10)), false);
    const auto cover = Find<CFullscreenPanel>("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(log.CountLine("Fullscreen panel: can not find scene"), 1);
    EXPECT_FLOAT_EQ(cover->GetWidth(), 10.0f);
    EXPECT_EQ(cover->GetPosition(), (vec2{5.0f, 5.0f}));
}

// ---- Registrations -------------------------------------------------------------------------------------

TEST(PanelKinds, EachPanelClassIsCreatedByNameOnItsBase)
{
    // The base is the registered one, so a panel moved to another parent class must be changed
    // here too. CWidePanel sits directly on CWidget, not on CPanel.
    const struct
    {
        const char* name;
        const char* base;
    } kinds[] = {{"CPanel", "CWidget"},          {"CUVPanel", "CPanel"},    {"CSkewPanel", "CPanel"},
                 {"CSnapPanel", "CPanel"},       {"CWidePanel", "CWidget"}, {"CFullscreenPanel", "CPanel"}};
    for (const auto& kind : kinds)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        // A failed assertion leaves the whole test, so the kinds after the failing one are not
        // checked in that run.
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, kind.name);
        ASSERT_NE(made, nullptr) << kind.name;
        // Compares pointers, so the instance must report the very type object found by name, not
        // another one with an equal name.
        EXPECT_EQ(made->GetTypeInfo(), type) << kind.name;
    }
}
} // namespace
} // namespace Tovra::Test
