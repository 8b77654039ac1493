// Gestures from the input service to the scenes: a scene panned and zoomed by events fed through the engine
// input service the program started and its widgets input manager. Also the load information's say on the
// maximum zoom, and the shared render texture released when the engine's services are released.

#include <gtest/gtest.h>

#include <optional>

#include "Include/RTTI/ClassFieldImpl.h"
#include "ScenesTestSupport.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/support/GameEnvironment.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra::Test
{
namespace
{
// Installs the test source on the started input service for one test.
struct SInputScope
{
    SInputScope()
        : m_Input(SceneServices().m_Input),
          m_Source(std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH))
    {
        m_Previous = m_Input->GetLowLevelSource();
        m_Input->SetLowLevelSource(m_Source);
    }
    ~SInputScope() { m_Input->SetLowLevelSource(m_Previous); }
    ILowLevelInput& Events() const { return *m_Source->m_Listener; }

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::shared_ptr<ILowLevelInputSource> m_Previous;
};
} // namespace

// The whole way: platform events through the started input service, its queue, input state and
// gesture recognizers, to a scene that entered its location.
TEST(SceneGestures, DragAndPinchFedThroughTheInputServiceMoveTheSceneView)
{
    SInputScope input;
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->SetVisibleRect(rect{0, 0, 2048, 1536});
    scene->SetMaxZoom(1, 2.0f);
    scene->SetViewRect(rect{512, 384, 1536, 1152}, 0.0f, true);
    const std::shared_ptr<IWidgetsInputManager> manager = input.m_Input->GetWidgetsInputManager();
    ASSERT_TRUE(manager);
    const std::shared_ptr<IHierarchy> root = holder.m_Hierarchy;
    auto frame = [&] { input.m_Input->Update(root); };

    // Before the location is entered the scene does not listen.
    input.Events().MouseButtonDown(vec2{500, 400}, 0, 0);
    input.Events().MouseMove(vec2{600, 450}, 0);
    input.Events().MouseButtonUp(vec2{600, 450}, 0, 0);
    frame();
    ExpectRect(scene->GetVisibleRect(), rect{512, 384, 1536, 1152});

    scene->EnterLocation();
    EXPECT_TRUE(manager->IsListener(scene.get()));
    // One screen unit is one scene unit at this zoom; the view follows the pointer the other way.
    input.Events().MouseButtonDown(vec2{500, 400}, 0, 0);
    input.Events().MouseMove(vec2{600, 450}, 0);
    frame();
    EXPECT_TRUE(scene->IsUserDragActive());
    ExpectRect(scene->GetVisibleRect(), rect{412, 334, 1436, 1102});
    input.Events().MouseMove(vec2{620, 450}, 0);
    input.Events().MouseButtonUp(vec2{620, 450}, 0, 0);
    frame();
    EXPECT_FALSE(scene->IsUserDragActive());
    ExpectRect(scene->GetVisibleRect(), rect{392, 334, 1416, 1102});

    // Two fingers: the pinch begins once they have moved apart enough, measured from that moment; closing
    // to half that distance then zooms out to twice the view, as far as the area allows.
    input.Events().TouchBegin(1, vec2{312, 384}, true);
    input.Events().TouchBegin(2, vec2{612, 384}, false);
    input.Events().TouchMove(2, vec2{712, 384}, false);
    frame();
    EXPECT_TRUE(scene->IsUserZoomActive());
    input.Events().TouchMove(2, vec2{512, 384}, false);
    frame();
    EXPECT_EQ(scene->GetViewSize(), (vec2{2048, 1536}));
    input.Events().TouchEnd(2, vec2{512, 384}, false);
    input.Events().TouchEnd(1, vec2{312, 384}, true);
    frame();
    EXPECT_FALSE(scene->IsUserZoomActive());

    // Leaving the location stops the listening; a later drag moves nothing.
    scene->LeaveLocation();
    EXPECT_FALSE(manager->IsListener(scene.get()));
    scene->SetViewRect(rect{512, 384, 1536, 1152}, 0.0f, true);
    input.Events().MouseButtonDown(vec2{500, 400}, 0, 0);
    input.Events().MouseMove(vec2{600, 450}, 0);
    input.Events().MouseButtonUp(vec2{600, 450}, 0, 0);
    frame();
    ExpectRect(scene->GetVisibleRect(), rect{512, 384, 1536, 1152});
}

TEST(SceneGestures, ADestroyedSceneLeavesTheListeners)
{
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->EnterLocation();
    const std::shared_ptr<IWidgetsInputManager> manager = SceneServices().m_Input->GetWidgetsInputManager();
    ASSERT_TRUE(manager->IsListener(scene.get()));
    holder->DestroyObject(scene);
    EXPECT_FALSE(manager->IsListener(scene.get()));
}

// With the build's load information ready, its chosen resource set gives the maximum zoom of each scene
// type; the device keys are not read and nothing is cached.
TEST(SceneDevice, LoadInformationDecidesTheMaximumZoomAndIsAskedEachTime)
{
    const std::shared_ptr<ILoadInfo> loadInfo = SceneServices().m_Environment->GetLoadInfo(false);
    ASSERT_TRUE(loadInfo);
    SHierarchyHolder document;
    auto build = document->CreateObject<CBuildSettings_Build>("Build", nullptr);
    auto group = document->CreateObject<CBuildSettings_ResSetGroup>("Group", nullptr);
    auto set = document->CreateObject<CBuildSettings_ResSetLoadInfo>("Set", group);
    set->m_SupportedDevices = {"windows"};
    build->SetResourcesSetsGroup(group);
    ASSERT_TRUE(loadInfo->LoadForDevice(build, "windows", ""));
    ASSERT_TRUE(SceneServices().m_Environment->GetLoadInfo(true));
    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> chosen = loadInfo->GetResSetLoadInfo();
    ASSERT_TRUE(chosen);
    chosen->m_SceneZoom[SceneTypeHO].m_MaxZoomFactor = 2.0f;

    auto device = CDeviceTypeInfo::Create(1, "test_device", "Test", {}, 0);
    device->SetValue("MaxZoomFactor.SceneType(HO)", "3");
    std::optional<CDeviceScope> deviceScope(std::in_place, device);

    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->SetSceneType(SceneTypeHO);
    CCapturedLog log;
    EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 2.0f);
    chosen->m_SceneZoom[SceneTypeHO].m_MaxZoomFactor = 1.5f;
    EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 1.5f) << "the build's value is not cached";
    scene->SetMaxZoom(0, 1.0f);
    EXPECT_FLOAT_EQ(scene->GetMaxZoomFactor(), 1.5f);
    // Types beyond the table, negative ones among them, are not zoomed.
    for (int32_t type : {11, 42, -1})
    {
        scene->SetSceneType(type);
        EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 1.0f) << type;
    }
    EXPECT_FALSE(log.Has("Missing device configuration key"));

    // Without load information the device decides again (a file that cannot be read drops it).
    loadInfo->Load(nullptr);
    EXPECT_FALSE(SceneServices().m_Environment->GetLoadInfo(true));
    scene->SetSceneType(SceneTypeHO);
    EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 3.0f);
    deviceScope.reset();
}

// The texture is made on a render request and left in place on purpose: the check runs after the engine's
// services are released, as a root's are when it finalises (see ScenesTestSupport.cpp).
TEST(SceneRender, TheSharedRenderTextureIsReleasedWhenTheEngineRootFinalises)
{
    CBaseScene2D::ReleaseSharedRenderTexture();
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->SetRenderTextureName("shot");
    scene->RequestRenderToTexture(2);
    scene->RefreshRenderState();
    const std::shared_ptr<IGfxRenderTexture> texture = CBaseScene2D::GetSharedRenderTexture();
    ASSERT_TRUE(texture);
    auto* fake = dynamic_cast<CFakeTarget*>(texture.get());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->m_Released, 0);
    std::shared_ptr<CFakeTarget> kept = std::static_pointer_cast<CFakeTarget>(texture);
    AfterEngineFinalized() = [kept]
    {
        EXPECT_FALSE(CBaseScene2D::GetSharedRenderTexture()) << "the holder was emptied at shutdown";
        EXPECT_EQ(kept->m_Released, 1) << "its device resources were released once";
    };
}
} // namespace Tovra::Test
