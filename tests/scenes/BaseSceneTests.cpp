// The 2-D scene's view: clamping to the zoom area and its limits, animation, device factors, render passes
// and render textures; the wide and non-wide scenes, the dock object and the aspect keeper.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "ScenesTestSupport.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/CRenderWindow.h"
#include "core/Source/Objects/CSceneHelpers2D.h"
#include "core/Source/Objects/CWideScene2D.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/SceneEnvironmentScope.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
// Checks scenes through the arithmetic of their view rectangles and through what they leave in a
// fake renderer. The view tests clamp, zoom and animate scenes with a known area and zoom limit.
// The device and project tests swap shared services for the length of a scope. The render tests
// call RefreshRenderState and read the queued passes. The fake renderer and the scenes' shared
// render texture outlive a test, so tests that depend on them reset or release them first, and
// clear the pass list by hand between steps.
TEST(SceneView, ClampKeepsTheViewInsideTheAreaAndWithinTheZoomLimits)
{
    SHierarchyHolder holder;
    // With a maximum zoom of 2 the view may not get smaller than 2048 / 2 = 1024 by 1536 / 2 =
    // 768.
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    // "too large" asks for 3500 x 3000, an aspect of 7/6. Cut to the area's height of 1536 this
    // gives a width of 1536 * 7 / 6 = 1792, hence 256 to 2048. "past the right edge" is 1048 wide
    // and sticks out by 500, so it moves left by 500 to 1000 to 2048 and keeps its size.
    const struct
    {
        const char* m_Name;
        rect m_Request;
        rect m_Expected;
    } cases[] = {
        {"inside", rect{100.0f, 100.0f, 1300.0f, 1000.0f}, rect{100.0f, 100.0f, 1300.0f, 1000.0f}},
        // Each side is cut to the area, the requested aspect is restored by shrinking and the result is
        // shifted back inside.
        {"too large", rect{-500.0f, -500.0f, 3000.0f, 2500.0f}, rect{256.0f, 0.0f, 2048.0f, 1536.0f}},
        {"too small is lengthened to area / max zoom", rect{500.0f, 500.0f, 600.0f, 575.0f},
         rect{0.0f, 0.0f, 1024.0f, 768.0f}},
        {"past the right edge shifts back", rect{1500.0f, 0.0f, 2548.0f, 786.0f},
         rect{1000.0f, 0.0f, 2048.0f, 786.0f}},
    };
    for (const auto& c : cases)
    {
        const rect result = scene->ClampViewRect(c.m_Request, vec2{0.5f, 0.5f});
        SCOPED_TRACE(c.m_Name);
        // The bounds allow a small tolerance because scaling and shifting round in float.
        EXPECT_GE(result.left, -1e-3f);
        EXPECT_GE(result.top, -1e-3f);
        EXPECT_LE(result.right, 2048.001f);
        EXPECT_LE(result.bottom, 1536.001f);
        // The case is picked out by its name, so the text here must match the table. For that case
        // only the bounds and the minimum width are checked, not the position.
        if (std::string(c.m_Name) != "too small is lengthened to area / max zoom")
            ExpectRect(result, c.m_Expected);
        // Holds for each case, not just for the one that is too small.
        EXPECT_GE(SceneRect::Width(result), 1024.0f - 1e-2f);
    }
}

TEST(SceneView, SetViewRectWithClampStopsAtTheMaximumZoom)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 1024.0f, 768.0f}, 2.0f, false);
    // Asking for four times the zoom gives twice: the view never gets smaller than area / max zoom.
    scene->ZoomCenteredOn(vec2{512.0f, 384.0f}, 0.0f, 4.0f, true);
    // Four times the zoom would be a view of 256 x 192; the limit of 2 stops it at 1024 / 2 = 512
    // by 768 / 2 = 384. The duration of 0 makes the zoom take effect without an Update.
    EXPECT_NEAR(scene->GetViewSize().x, 512.0f, 1e-2f);
    EXPECT_NEAR(scene->GetViewSize().y, 384.0f, 1e-2f);
    EXPECT_NEAR(scene->GetZoomFactor().x, 2.0f, 1e-4f);
    // Zooming out beyond the area stops at the whole area.
    scene->ZoomCenteredOn(vec2{512.0f, 384.0f}, 0.0f, 0.25f, true);
    // A factor of 0.25 would ask for 4096 x 3072, more than the area has.
    ExpectRect(scene->GetVisibleRect(), rect{0.0f, 0.0f, 1024.0f, 768.0f}, 1e-2f);
}

TEST(SceneView, WithoutDeformationTheClampedAspectIsNeverBelowFourToThree)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 1024.0f, 768.0f}, 2.0f, false);
    // The requested aspects are about 0.14, 10 and 1.2, so two of them lie below four to three and
    // one far above it.
    for (const rect& request : {rect{0.0f, 0.0f, 100.0f, 700.0f}, rect{0.0f, 0.0f, 1000.0f, 100.0f},
                                rect{200.0f, 100.0f, 800.0f, 600.0f}})
    {
        const rect result = scene->ClampViewRect(request, vec2{0.5f, 0.5f});
        // Only a lower bound: a wider view is allowed. The 0.02 gives room for rounding.
        EXPECT_GE(SceneRect::Width(result) / SceneRect::Height(result), 1.3333334f - 0.02f);
    }
}

TEST(SceneView, AnimationEasesAndAZeroDurationStopsItAtOnce)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    // Starts the view at the origin with its final size, so that only the x position changes
    // during the animation.
    scene->SetViewRect(rect{0.0f, 0.0f, 1024.0f, 768.0f}, 0.0f, false);
    scene->AnimateView(vec2{1000.0f, 0.0f}, vec2{1024.0f, 768.0f}, 1.0f);
    EXPECT_TRUE(scene->IsAnimating());
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the way to 1000 is 156.25, where a linear movement
    // would be at 250.
    scene->Update(0.25f);
    // 3t^2 - 2t^3 at a quarter is 0.15625.
    EXPECT_NEAR(scene->GetViewPosition().x, 156.25f, 1e-2f);
    scene->Update(0.25f);
    // Half the time gives 3 * 0.25 - 2 * 0.125 = 0.5, the one point between the ends where the
    // eased and the linear movement agree.
    EXPECT_NEAR(scene->GetViewPosition().x, 500.0f, 1e-2f);
    // A negative duration acts like zero. It comes while the first animation is only half done, so
    // it has to end that one as well as jump.
    scene->AnimateView(vec2{10.0f, 20.0f}, vec2{1024.0f, 768.0f}, -1.0f);
    EXPECT_FALSE(scene->IsAnimating());
    EXPECT_EQ(scene->GetViewPosition(), (vec2{10.0f, 20.0f}));
    scene->Update(0.25f);
    // If the first animation were still running, this update would pull the view away again.
    EXPECT_EQ(scene->GetViewPosition(), (vec2{10.0f, 20.0f}));
}

TEST(SceneView, TransformationMapsTheVisibleRectangleOntoTheScreen)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    scene->SetViewRect(rect{1024.0f, 768.0f, 2048.0f, 1536.0f}, 0.0f, false);
    // Shrinks the view to 512 x 384 but keeps its top left corner at (1024, 768), which the
    // numbers below depend on.
    scene->SetViewSize(vec2{512.0f, 384.0f});
    const matrix4& m = scene->GetTransformation();
    // The screen is 1024 wide and the view 512, so the scale is 2, and the view's left edge of
    // 1024 is moved by -1024 * 2 = -2048 to reach the screen's 0.
    EXPECT_FLOAT_EQ(m.m[0], 2.0f);
    EXPECT_FLOAT_EQ(m.m[12], -2048.0f);
    // Screen (1024, 768) is half that distance in the scene: 1024 + 1024 / 2 = 1536 and 768 + 768
    // / 2 = 1152. The next line goes the same way back.
    EXPECT_EQ(scene->ViewToScene(vec2{1024.0f, 768.0f}), (vec2{1536.0f, 1152.0f}));
    EXPECT_EQ(scene->SceneToView(vec2{1536.0f, 1152.0f}), (vec2{1024.0f, 768.0f}));
    // The screen's origin maps to the view's top left corner, so the edge itself counts as
    // visible.
    EXPECT_TRUE(scene->IsScreenPointVisible(vec2{0.0f, 0.0f}));
}

TEST(SceneDevice, ReadsTheFactorsOfTheSceneTypeAndLogsMissingKeys)
{
    auto device = CDeviceTypeInfo::Create(1, "test_device", "Test", {}, 0);
    // The scene type's short name is part of the key; only the keys for HO are set, so other types
    // find nothing on this device.
    device->SetValue("MaxZoomFactor.SceneType(HO)", "2.5");
    device->SetValue("AtlasDownscaleFactor.SceneType(HO)", "0.75");
    CDeviceScope scope(device);
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    // The type selects the keys that the following queries read.
    scene->SetSceneType(SceneTypeHO);
    EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 2.5f);
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.75f);
    // The area's own factor wins when its mode says so.
    scene->SetMaxZoom(1, 3.0f);
    // Mode 1 uses the factor given with it.
    EXPECT_FLOAT_EQ(scene->GetMaxZoomFactor(), 3.0f);
    scene->SetMaxZoom(0, 3.0f);
    // Mode 0 goes back to the device's 2.5 although the call passes 3 again.
    EXPECT_FLOAT_EQ(scene->GetMaxZoomFactor(), 2.5f);
    // The policy overrides the device.
    scene->SetTextureDownscalePolicy(2);
    // Policy 2 gives a half and policy 1 gives full size, both regardless of the device's 0.75.
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 0.5f);
    scene->SetTextureDownscalePolicy(1);
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);

    const struct
    {
        // The second entry is a number without a scene type of its own; its key is expected to
        // carry the name "Unspecified".
        int32_t m_Type;
        const char* m_Name;
    } missing[] = {{SceneTypeHUD, "HUD"}, {42, "Unspecified"}};
    // Both types run on the same device, and each must log its own zoom line once, so a fallback
    // cached for one type does not silence the other.
    for (const auto& c : missing)
    {
        auto other = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Other", nullptr);
        other->SetSceneType(c.m_Type);
        // Made inside the loop, so the counts start at zero for each type.
        CCapturedLog log;
        const std::string zoomLine =
            std::string("Missing device configuration key \"MaxZoomFactor.SceneType(") + c.m_Name + ")\".";
        const std::string atlasLine =
            std::string("Missing device configuration key \"AtlasDownscaleFactor.SceneType(") + c.m_Name +
            ")\".";
        EXPECT_FLOAT_EQ(other->GetDeviceMaxZoomFactor(), 1.0f);
        // Each query is made twice on purpose: the number of log lines then shows whether the
        // fallback was remembered.
        EXPECT_FLOAT_EQ(other->GetDeviceMaxZoomFactor(), 1.0f);
        EXPECT_FLOAT_EQ(other->GetAtlasDownscaleFactor(), 1.0f);
        EXPECT_FLOAT_EQ(other->GetAtlasDownscaleFactor(), 1.0f);
        // The zoom query caches its fallback per device; the atlas query keeps asking.
        EXPECT_EQ(log.Count(zoomLine), 1) << c.m_Name;
        EXPECT_EQ(log.Count(atlasLine), 2) << c.m_Name;
    }
}

TEST(SceneDevice, WithoutADeviceBothFactorsAreOneAndSayWhy)
{
    // A null device takes the place of the current one until the end of the test.
    CDeviceScope scope(nullptr);
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    CCapturedLog log;
    EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 1.0f);
    EXPECT_FLOAT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    // These messages differ from the ones for a missing key, so the log tells a missing device
    // from a device without the value.
    EXPECT_TRUE(log.Has("Cannot determine max zoom factor. Device type information is not set!"));
    EXPECT_TRUE(log.Has("Cannot determine atlas downscale factor. Device type information is not set!"));
}

namespace
{
// A project whose screen and in-game menu the test chooses.
class CScreenProject final : public CDeferringProject
{
public:
    SScreenSize GetProjectNativeResolution() const override { return m_Native; }
    // Returned by reference to the member, so a test can change the size between two queries and
    // the scene sees it.
    const SScreenSize& GetBackBufferSize() const override { return m_BackBuffer; }
    const SScreenSize& GetWidescreenSize() const override { return m_Wide; }
    bool IsInGameMenuShown() const override { return m_InGameMenu; }
    bool IsOverrideSceneDeformation() const override { return m_OverrideDeformation; }

    // The native size differs from the back buffer's on purpose: the result shows which of the two
    // a scene used.
    SScreenSize m_Native{1366, 768};
    SScreenSize m_BackBuffer{1280, 720};
    SScreenSize m_Wide{1280, 720};
    bool m_InGameMenu = false;
    bool m_OverrideDeformation = false;
};

// Makes the project the scene services' current one for the scope.
struct SCurrentProjectScope
{
    // Takes null as well, which leaves the services without a current project. The services hold
    // the project weakly, so the caller has to keep it alive for the whole scope.
    explicit SCurrentProjectScope(const std::shared_ptr<IHierarchyProject>& project)
        : m_Previous(SceneServices().m_Project)
    {
        SceneServices().m_Project = project;
    }
    // Puts back what was there at construction, so nested scopes have to end in reverse order.
    ~SCurrentProjectScope() { SceneServices().m_Project = m_Previous; }
    std::weak_ptr<IHierarchyProject> m_Previous;
};

// Porting rules that keep the player from zooming and dragging scenes.
class CNoSceneZoomEnvironment final : public CQuietSceneEnvironment
{
public:
    // Changes this one answer; the others come from the quiet environment.
    bool IsSceneZoomEnabled() override { return false; }
};
} // namespace

// The screen comes from the current project, not from the hierarchy's: a scene whose hierarchy has no
// project uses the native size for its screen, and without a current project the stand-ins are 1024 x 768.
TEST(SceneServicesQuestions, ScenesLayOutForTheCurrentProjectsScreen)
{
    // The hierarchy starts without a project, and the test gives it one only halfway through, so
    // both sources of the screen size can be seen apart.
    SHierarchyHolder holder;
    auto project = std::make_shared<CScreenProject>();
    auto scene = Make<CBaseScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    {
        SCurrentProjectScope current(project);
        // The native size comes from the current project even though the hierarchy knows of none.
        EXPECT_EQ(scene->GetNativeResolution(), (vec2{1366.0f, 768.0f}));
        EXPECT_EQ(scene->GetScreenSize(), (vec2{1366.0f, 768.0f})) << "the hierarchy has no project";
        holder->SetProject(project);
        // Now that the hierarchy has a project too, the back buffer's size takes the place of the
        // native one.
        EXPECT_EQ(scene->GetScreenSize(), (vec2{1280.0f, 720.0f}));
        // Sizes the project has not computed yet leave the native size in their place.
        project->m_BackBuffer = SScreenSize{};
        EXPECT_EQ(scene->GetScreenSize(), (vec2{1366.0f, 768.0f}));
    }
    SCurrentProjectScope none(nullptr);
    EXPECT_EQ(scene->GetNativeResolution(), (vec2{1024.0f, 768.0f}));
    EXPECT_EQ(scene->GetScreenSize(), (vec2{1024.0f, 768.0f}));
    EXPECT_EQ(CurrentProjectWideScreenSize().m_Width, 1024);
    EXPECT_FLOAT_EQ(CurrentProjectScrollSpeed(), 300.0f);
}

TEST(SceneServicesQuestions, ThePortingRulesAndTheInGameMenuStopThePlayersZoomAndDrag)
{
    SHierarchyHolder holder;
    auto project = std::make_shared<CScreenProject>();
    holder->SetProject(project);
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f, false);
    // Zooms to 1024 x 768 in the middle of the area, which leaves the player room to drag the view
    // in all directions.
    scene->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    // Both must be allowed to begin with; otherwise the refusals below would prove nothing about
    // the rule that is switched on.
    ASSERT_TRUE(scene->IsUserZoomAllowed());
    ASSERT_TRUE(scene->IsUserDragAllowed());
    {
        // Declared before the scope, which holds its address, so that it is destroyed after the
        // scope.
        CNoSceneZoomEnvironment rules;
        CSceneEnvironmentScope scope(&rules);
        EXPECT_FALSE(scene->IsUserZoomAllowed());
        EXPECT_FALSE(scene->IsUserDragAllowed());
    }
    // The porting rules are back to normal at this point, so the menu alone has to stop the
    // player.
    project->m_InGameMenu = true;
    EXPECT_FALSE(scene->IsUserZoomAllowed());
    EXPECT_FALSE(scene->IsUserDragAllowed());
    // Closed again, so that the deformation checks run without the menu.
    project->m_InGameMenu = false;
    // The scene was made without permission to deform, and the project has not overridden that
    // yet.
    EXPECT_FALSE(scene->IsDeformationAllowed());
    project->m_OverrideDeformation = true;
    EXPECT_TRUE(scene->IsDeformationAllowed()) << "the project lets every scene stretch";
}

// A visible object takes the render scene of the nearest scene above it wherever it is placed: straight under
// a scene, below plain or visible objects inside it, in a scene nested in another; outside every scene it
// has none. A binary load of the same tree places every object again, the loaded scenes' render scenes going
// to the loaded objects.
TEST(SceneRender, AVisibleObjectTakesTheRenderSceneOfTheNearestSceneAboveIt)
{
    // The fake renderer is shared by the tests, so records of earlier ones are dropped first.
    CFakeRenderer::Get()->Reset();
    const struct
    {
        // The objects are made in the order of the table, and each parent is looked up by name, so
        // a parent has to stand above its children. Outer and Inner are made before the loop.
        const char* m_Name;
        const char* m_Parent;
        const char* m_Scene; // whose render scene the object holds, none when null
    } cases[] = {
        {"direct", "Outer", "Outer"},          {"group", "Outer", nullptr},
        {"grouped", "group", "Outer"},         {"visible", "Outer", "Outer"},
        {"under visible", "visible", "Outer"}, {"nested", "Inner", "Inner"},
        {"inner group", "Inner", nullptr},     {"deep", "inner group", "Inner"},
        {"outside", nullptr, nullptr},
    };
    // Walks the tree from the root with an explicit stack and returns the first object with the
    // name, or null. The names in this test are unique, so the order of the walk does not matter.
    auto find = [](CHierarchy& hierarchy, const std::string& name)
    {
        std::vector<CHierarchyObject*> pending{hierarchy.GetRoot().get()};
        while (!pending.empty())
        {
            // The pointer is copied before it is popped, because adding the children may move the
            // vector's storage.
            CHierarchyObject* object = pending.back();
            pending.pop_back();
            if (object->GetName() == name)
                return object->GetSelfAs<CHierarchyObject>();
            pending.insert(pending.end(), object->GetChildren().begin(), object->GetChildren().end());
        }
        return std::shared_ptr<CHierarchyObject>();
    };
    // Runs once on the tree as built and once on the loaded one. A failed assertion inside it
    // leaves only this lambda, not the test.
    auto check = [&](CHierarchy& hierarchy)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.m_Name);
            std::shared_ptr<CHierarchyObject> object = find(hierarchy, c.m_Name);
            ASSERT_TRUE(object);
            auto* visible = dynamic_cast<CHierarchyObject2D*>(object.get());
            if (visible == nullptr)
                continue; // a plain group holds no render scene
            // Stays null for the object outside every scene, which must then hold no render scene.
            std::shared_ptr<IGfxScene2D> expected;
            if (c.m_Scene != nullptr)
            {
                // Looks the scene up in the hierarchy being checked, so loaded objects are
                // compared with the loaded scenes and not with those of the first tree.
                expected = std::dynamic_pointer_cast<CBaseScene2D>(find(hierarchy, c.m_Scene))->GetGfxScene();
                ASSERT_TRUE(expected);
            }
            EXPECT_EQ(visible->GetRenderScene(), expected);
        }
    };
    // Declared outside the block so that the saved bytes outlive the first hierarchy, which is
    // gone before the second is loaded.
    std::string binary;
    {
        SHierarchyHolder holder;
        auto outer = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Outer", nullptr);
        Make<CNonWideScene2D>(*holder.m_Hierarchy, "Inner", outer);
        for (const auto& c : cases)
        {
            const std::shared_ptr<CHierarchyObject> parent =
                c.m_Parent != nullptr ? find(*holder.m_Hierarchy, c.m_Parent) : nullptr;
            // A row with a scene makes a visible object and a row without one makes a plain group.
            // "outside" is the exception: it is visible but has no scene above it.
            if (c.m_Scene != nullptr || std::string(c.m_Name) == "outside")
                Make<CHierarchyObject2D>(*holder.m_Hierarchy, c.m_Name, parent);
            else
                Make<CHierarchyObject>(*holder.m_Hierarchy, c.m_Name, parent);
        }
        // If both scenes shared one render scene, the checks could not tell the nearest scene from
        // an outer one.
        ASSERT_NE(outer->GetGfxScene(),
                  std::dynamic_pointer_cast<CBaseScene2D>(find(*holder.m_Hierarchy, "Inner"))->GetGfxScene());
        check(*holder.m_Hierarchy);
        // A drawable attached later goes into the same render scene, and into no other.
        const auto sceneOf = [&](const char* name)
        { return std::dynamic_pointer_cast<CFakeScene>(
              std::dynamic_pointer_cast<CBaseScene2D>(find(*holder.m_Hierarchy, name))->GetGfxScene()); };
        const std::shared_ptr<CFakeScene> outerScene = sceneOf("Outer");
        const std::shared_ptr<CFakeScene> innerScene = sceneOf("Inner");
        ASSERT_TRUE(outerScene && innerScene);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.m_Name);
            auto visible = std::dynamic_pointer_cast<CHierarchyObject2D>(find(*holder.m_Hierarchy, c.m_Name));
            if (!visible)
                continue;
            // For "deep" the image has to be in Inner's render scene and not in Outer's, although
            // Inner itself lies inside Outer; for "outside" it has to be in neither.
            const std::shared_ptr<IGfxObject2D> image = visible->AddImage2D();
            ASSERT_TRUE(image);
            const bool inOuter = c.m_Scene != nullptr && std::string(c.m_Scene) == "Outer";
            const bool inInner = c.m_Scene != nullptr && std::string(c.m_Scene) == "Inner";
            EXPECT_EQ(outerScene->Holds(image), inOuter);
            EXPECT_EQ(innerScene->Holds(image), inInner);
        }
        std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
        holder->SaveToStream(StreamWriter::Create(memory, false));
        // Copies the bytes out, since the stream ends with this block. The length is passed
        // because binary data may contain zero bytes.
        binary.assign(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    }
    SHierarchyHolder loaded;
    loaded->LoadBinary(
        StreamReader::Create(
            MemoryStream::CreateFromData(binary.data(), static_cast<uint32_t>(binary.size()), false, false),
            true),
        true, nullptr);
    // The parent relations now come from the loaded data instead of from Make.
    check(*loaded.m_Hierarchy);
}

TEST(SceneRender, TopLevelSceneQueuesItsAndItsNestedScenesPassesForTheBackBuffer)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto outer = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Outer", nullptr);
    auto inner = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Inner", outer);
    ASSERT_TRUE(outer->GetGfxScene());
    ASSERT_TRUE(inner->GetGfxScene());
    // Making the inner scene beneath the outer one is enough to set its parent; no frame is
    // needed.
    EXPECT_EQ(inner->GetParentScene(), outer);
    outer->RefreshRenderState();
    // The outer scene queues its nested scene as well. A null target means the back buffer, and
    // the outer pass comes first, so the inner scene is drawn on top.
    ASSERT_EQ(CFakeRenderer::Get()->m_Passes.size(), 2u);
    EXPECT_EQ(CFakeRenderer::Get()->m_Passes[0].m_Target, nullptr);
    EXPECT_EQ(CFakeRenderer::Get()->m_Passes[0].m_Scene, outer->GetGfxScene().get());
    EXPECT_EQ(CFakeRenderer::Get()->m_Passes[1].m_Scene, inner->GetGfxScene().get());

    // The nested scene alone queues nothing for the screen...
    CFakeRenderer::Get()->m_Passes.clear();
    // Passes stay in the fake's list until a test clears it, so the list was emptied before this
    // call.
    inner->RefreshRenderState();
    EXPECT_TRUE(CFakeRenderer::Get()->m_Passes.empty());

    // ...and only the render texture's pass when asked to render into it.
    CBaseScene2D::ReleaseSharedRenderTexture();
    // The texture's name is set before the request, and the shared texture was released, so the
    // one found below is made by this refresh.
    inner->SetRenderTextureName("shot");
    inner->RequestRenderToTexture(2);
    inner->RefreshRenderState();
    ASSERT_EQ(CFakeRenderer::Get()->m_Passes.size(), 1u);
    auto texture = CBaseScene2D::GetSharedRenderTexture();
    ASSERT_TRUE(texture);
    // The cast gives the address of the target base, the type in which the pass stores its target;
    // the addresses of two bases can differ.
    EXPECT_EQ(CFakeRenderer::Get()->m_Passes[0].m_Target, static_cast<IGfxRenderTarget*>(texture.get()));
    auto& fake = *CFakeRenderer::Get()->m_Textures.back();
    // 1024 / 2 and 768 / 2, from the requested downscale of 2.
    EXPECT_EQ(fake.m_Width, 512);
    EXPECT_EQ(fake.m_Height, 384);
    // The view shrinks by the same factor, so the whole scene 1024 wide fits into the 512 pixels
    // of the texture.
    EXPECT_FLOAT_EQ(fake.m_View.m[0], 0.5f);
    EXPECT_EQ(fake.m_Marks, 1);
    // The request lasts one pre-render.
    CFakeRenderer::Get()->m_Passes.clear();
    inner->RefreshRenderState();
    // A nested scene draws to the screen only through its parent, so with the request used up
    // nothing is left to queue.
    EXPECT_TRUE(CFakeRenderer::Get()->m_Passes.empty());
    // Leaves no shared texture behind for the tests that follow.
    CBaseScene2D::ReleaseSharedRenderTexture();
}

TEST(SceneRender, RenderWindowsReplaceTheBackBuffer)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    auto window = std::make_shared<CRenderWindow>();
    // Only its address matters: any pointer that is not null serves as a window handle for the
    // fake.
    int handle = 0;
    ASSERT_TRUE(window->Create(&handle));
    // Without a handle no window is made here.
    EXPECT_FALSE(CRenderWindow().Create(nullptr));
    AddHierarchyRenderWindow(holder.m_Hierarchy.get(), window);
    scene->RefreshRenderState();
    ASSERT_EQ(CFakeRenderer::Get()->m_Passes.size(), 1u);
    // One pass, and its target is the window: the back buffer gets none of its own.
    EXPECT_EQ(CFakeRenderer::Get()->m_Passes[0].m_Target,
              static_cast<IGfxRenderTarget*>(window->GetGfxWindow().get()));
    auto& fakeWindow = dynamic_cast<CFakeWindow&>(*window->GetGfxWindow());
    EXPECT_EQ(fakeWindow.m_Marks, 1) << "a window is asked for in each frame it is drawn in";
    // A window that lost its low-level side draws nowhere, not on the back buffer either.
    fakeWindow.m_Valid = false;
    CFakeRenderer::Get()->m_Passes.clear();
    // The window is still on the list but invalid, which must not be mistaken for having no
    // windows at all.
    scene->RefreshRenderState();
    EXPECT_TRUE(CFakeRenderer::Get()->m_Passes.empty());
    // The mark from the first refresh is still the only one, so an invalid window is not asked to
    // draw.
    EXPECT_EQ(fakeWindow.m_Marks, 1);
    // A window that is gone drops out of the list and the back buffer is drawn again.
    window.reset();
    CFakeRenderer::Get()->m_Passes.clear();
    // The list does not keep the window alive: dropping the test's pointer was enough, without
    // removing it from the hierarchy.
    scene->RefreshRenderState();
    ASSERT_EQ(CFakeRenderer::Get()->m_Passes.size(), 1u);
    EXPECT_EQ(CFakeRenderer::Get()->m_Passes[0].m_Target, nullptr);
}

TEST(SceneRender, RenderTextureDownscaleIsClampedAndNeverMadeInAnEditorHierarchy)
{
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    // Values are held between 1 and 16, so the size is never divided by zero or by a negative
    // number. The pairs 16 and 17 test the upper edge, 0 and 1 the lower one.
    const struct
    {
        int32_t m_Requested;
        int32_t m_Stored;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {16, 16}, {17, 16}, {1000, 16}};
    for (const auto& c : cases)
    {
        scene->RequestRenderToTexture(c.m_Requested);
        EXPECT_EQ(scene->GetRenderTextureDownscale(), c.m_Stored) << c.m_Requested;
    }
    // A texture left over from an earlier test would make the last check fail.
    CBaseScene2D::ReleaseSharedRenderTexture();
    SHierarchyHolder editor(true);
    auto edited = Make<CNonWideScene2D>(*editor.m_Hierarchy, "Scene", nullptr);
    // The same steps give a texture in a game hierarchy, so here only the editor flag prevents it.
    edited->SetRenderTextureName("shot");
    edited->RequestRenderToTexture(1);
    edited->RefreshRenderState();
    EXPECT_FALSE(CBaseScene2D::GetSharedRenderTexture());
}

TEST(WideScene, GameAreaIsTheEditorAreaCutToFourToThreeWithWholeCorners)
{
    SHierarchyHolder holder;
    auto scene = Make<CWideScene2D>(*holder.m_Hierarchy, "Wide", nullptr);
    // The rectangle is 1366.3 wide and 768 high. Four to three of that height is 1024, which
    // leaves (1366.3 - 1024) / 2 = 171.15 on each side, so the corners lie at 171.45 and 1195.45
    // and become 171 and 1195.
    scene->SetEditorRect(rect{0.3f, 0.0f, 1366.6f, 768.0f});
    scene->RecomputeGameZoomArea();
    const rect area = scene->GetGameZoomArea().m_Rect;
    // The tolerance is 0, because the corners have to be whole numbers exactly.
    ExpectRect(area, rect{171.0f, 0.0f, 1195.0f, 768.0f}, 0.0f);
    // The game shows the computed area; an editor hierarchy shows the designer's.
    ExpectRect(scene->GetDefaultZoomArea().m_Rect, area, 0.0f);
    SHierarchyHolder editor(true);
    auto edited = Make<CWideScene2D>(*editor.m_Hierarchy, "Wide", nullptr);
    edited->SetEditorRect(rect{0.0f, 0.0f, 1366.0f, 768.0f});
    // The full width of 1366 is kept, without the cut to four to three.
    ExpectRect(edited->GetDefaultZoomArea().m_Rect, rect{0.0f, 0.0f, 1366.0f, 768.0f}, 0.0f);
}

TEST(WideScene, TogglingTheBackgroundSwapsTexturesAndAnEmptyNameRemovesTheImage)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto scene = Make<CWideScene2D>(*holder.m_Hierarchy, "Wide", nullptr);
    scene->SetBackgroundTextures("forest", "forest_night");
    // Held by the test to the end, so the image can still be asked about after the scene has let
    // it go.
    auto image = scene->GetBackgroundImage();
    ASSERT_TRUE(image);
    auto& fake = CFakeRenderer::Fake(*image);
    EXPECT_EQ(fake.m_Texture, "forest");
    EXPECT_EQ(fake.m_Size, (vec2{1024.0f, 768.0f}));
    EXPECT_EQ(fake.m_Refresh, (std::vector<bool>{true, false}));
    scene->ToggleBackground();
    // Toggling switches the index from 0 to 1, and the second toggle back to 0.
    EXPECT_EQ(fake.m_Texture, "forest_night");
    scene->ToggleBackground();
    EXPECT_EQ(fake.m_Texture, "forest");
    // The textures are swapped on the same image; no new one is made.
    EXPECT_EQ(scene->GetBackgroundImage(), image);
    // Values outside 0..1 set through the property are clamped.
    scene->SetCurrentBackground(5);
    EXPECT_EQ(scene->GetCurrentBackground(), 1);
    // Index 1 is current after the clamp, so it is the empty second name that counts and the image
    // goes, although the first name is still set.
    scene->SetBackgroundTextures("forest", "");
    EXPECT_FALSE(scene->GetBackgroundImage());
    auto* gfxScene = dynamic_cast<CFakeScene*>(scene->GetGfxScene().get());
    ASSERT_TRUE(gfxScene);
    // The image has to leave the render scene as well, not just the wide scene's own member.
    EXPECT_FALSE(gfxScene->Holds(image));
}

TEST(DockObject, DocksToTheEdgesOfItsSceneArea)
{
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->ZoomToAnchor(0.0f);
    auto dock = Make<CDockObject2D>(*holder.m_Hierarchy, "Dock", scene);
    dock->SetWidth(100.0f);
    dock->SetHeight(50.0f);
    const struct
    {
        // The area is 1024 x 768 and the object 100 x 50. Right is 1024 - 100 = 924, the middle is
        // (1024 - 100) / 2 = 462 and (768 - 50) / 2 = 359, and the bottom is 768 - 50 = 718. The
        // values 7 and 9 name no alignment and end at the left and top.
        int32_t m_Horizontal;
        int32_t m_Vertical;
        vec2 m_Expected;
    } cases[] = {
        {0, 1, vec2{0.0f, 0.0f}},     {0, 0, vec2{0.0f, 0.0f}},   {1, 1, vec2{924.0f, 0.0f}},
        {2, 2, vec2{462.0f, 359.0f}}, {0, 3, vec2{0.0f, 718.0f}}, {7, 9, vec2{0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        dock->SetAlign(c.m_Horizontal, c.m_Vertical);
        // The new place is computed here, after the alignment is set, and the position is read
        // only afterwards.
        dock->UpdateDock();
        const vec2 position = dock->GetPositionAbsolute();
        EXPECT_NEAR(position.x, c.m_Expected.x, 1e-3f) << c.m_Horizontal << "/" << c.m_Vertical;
        EXPECT_NEAR(position.y, c.m_Expected.y, 1e-3f) << c.m_Horizontal << "/" << c.m_Vertical;
    }
}

TEST(AspectKeeper, GivesItsChildrenTheVerticalScaleOnBothAxes)
{
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    // A view of 512 x 768 on a screen of 1024 x 768 stretches the scene by 2 across and by 1 down.
    // With a duration of 0 it applies at once.
    scene->AnimateView(vec2{0.0f, 0.0f}, vec2{512.0f, 768.0f}, 0.0f);
    auto keeper = Make<CAspectKeeper2D>(*holder.m_Hierarchy, "Keeper", scene);
    auto child = Make<CHierarchyObject2D>(*holder.m_Hierarchy, "Child", keeper);
    const matrix4& m = child->GetTransformation();
    // The child gets the vertical scale of 1 for its width too, where the view alone would give 2.
    EXPECT_FLOAT_EQ(m.m[0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[5], 1.0f);
    // A plain 2-D object beside it is stretched by the view.
    auto plain = Make<CHierarchyObject2D>(*holder.m_Hierarchy, "Plain", scene);
    EXPECT_FLOAT_EQ(plain->GetTransformation().m[0], 2.0f);
    EXPECT_FLOAT_EQ(plain->GetTransformation().m[5], 1.0f);
}
} // namespace Tovra::Test
