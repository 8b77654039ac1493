// Gestures from the input service to the scenes: the widgets input manager's listener registry, the
// recogniser that turns pointer events into drags and pinches, and a scene panned and zoomed by events fed
// through the engine root's input service. Also the load information's say on the maximum zoom, and the
// shared render texture released when the engine root finalises.

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "ScenesTestSupport.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/Input/CGestureRecognizer.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/NiloServices/IInput.h"
#include "core/Source/NiloServices/ILoadInfo.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/nilo.h"
#include "platform/Source/Host/LowLevelInput.h"

namespace Tovra::Test
{
namespace
{
struct SHeard
{
    std::string m_Listener;
    EGesturePhase m_Phase;
    int32_t m_Kind;
    bool operator==(const SHeard& other) const
    {
        return m_Listener == other.m_Listener && m_Phase == other.m_Phase && m_Kind == other.m_Kind;
    }
};

std::ostream& operator<<(std::ostream& out, const SHeard& heard)
{
    return out << heard.m_Listener << ":" << heard.m_Phase << ":" << heard.m_Kind;
}

std::vector<SHeard>& Heard()
{
    static std::vector<SHeard> s_Heard;
    return s_Heard;
}

// Records what it hears; can unregister another listener while it hears.
class CGestureRecorder : public CHierarchyObject, public IGestureListener
{
    TV_RTTI_CLASS(CGestureRecorder, CHierarchyObject)

public:
    void OnGestureStart(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& g) override
    {
        Hear(GESTURE_PHASE_START, g);
    }
    void OnGestureUpdate(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& g) override
    {
        Hear(GESTURE_PHASE_UPDATE, g);
    }
    void OnGestureEnd(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& g) override
    {
        Hear(GESTURE_PHASE_END, g);
    }
    void OnGestureCancel(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& g) override
    {
        Hear(GESTURE_PHASE_CANCEL, g);
    }

    CWidgetsInputManager* m_Manager = nullptr;
    const CHierarchyObject* m_Unregister = nullptr;

private:
    void Hear(EGesturePhase phase, const SGestureEventInfo& gesture)
    {
        Heard().push_back(SHeard{GetName(), phase, gesture.m_Kind});
        if (m_Manager != nullptr && m_Unregister != nullptr)
            m_Manager->RemoveGestureListener(m_Unregister);
    }
};

SGestureEventInfo Gesture(int32_t kind)
{
    SGestureEventInfo gesture;
    gesture.m_Kind = kind;
    return gesture;
}

// A platform source that only hands its listener to the test.
class CTestInputSource final : public ILowLevelInputSource
{
public:
    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override { m_Listener = listener; }
    int32_t GetDevices() override { return INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH; }
    void Poll() override {}
    void SetCursorPosition(const vec2&) override {}
    vec2 GetCursorPosition() override { return {}; }
    bool ShowKeyboard(const SKeyboardRequest*) override { return false; }
    void HideKeyboard() override {}
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsCursorInWindow() override { return true; }
    vec2 GetWindowSize() override { return vec2{1024.0f, 768.0f}; }
    float GetDpi() override { return 96.0f; }
    int32_t GetPreferredDevice() override { return INPUT_DEVICE_MOUSE; }

    std::shared_ptr<ILowLevelInput> m_Listener;
};

// Installs the test source on the engine root's input service for one test.
struct SInputScope
{
    SInputScope() : m_Input(CNilo::Peek()->GetInput()), m_Source(std::make_shared<CTestInputSource>())
    {
        m_Previous = m_Input->GetLowLevelSource();
        m_Input->SetLowLevelSource(m_Source);
    }
    ~SInputScope() { m_Input->SetLowLevelSource(m_Previous); }
    ILowLevelInput& Events() const { return *m_Source->m_Listener; }

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CTestInputSource> m_Source;
    std::shared_ptr<ILowLevelInputSource> m_Previous;
};

void ExpectRect(const rect& actual, const rect& expected)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-3f);
    EXPECT_NEAR(actual.top, expected.top, 1e-3f);
    EXPECT_NEAR(actual.right, expected.right, 1e-3f);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3f);
}
} // namespace

TV_RTTI_IMPLEMENT(CGestureRecorder, 0)
bool CGestureRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST(GestureListeners, EachGestureReachesOnlyTheLiveListenersOfItsKind)
{
    Heard().clear();
    SHierarchyHolder holder;
    CWidgetsInputManager manager;
    auto drags = Make<CGestureRecorder>(*holder.m_Hierarchy, "drags", nullptr);
    auto pinches = Make<CGestureRecorder>(*holder.m_Hierarchy, "pinches", nullptr);
    EXPECT_TRUE(manager.AddGestureListener(drags, {GESTURE_DRAG, GESTURE_SCENE_DRAG}));
    EXPECT_TRUE(manager.AddGestureListener(pinches, {GESTURE_PINCH}));
    // Only objects that can hear gestures are taken.
    auto rectangle = Make<CZoomingRectangle>(*holder.m_Hierarchy, "rectangle", nullptr);
    EXPECT_FALSE(manager.AddGestureListener(rectangle, {GESTURE_DRAG}));
    EXPECT_FALSE(manager.IsGestureListener(rectangle.get()));

    manager.DispatchGesture(GESTURE_PHASE_START, nullptr, Gesture(GESTURE_DRAG));
    manager.DispatchGesture(GESTURE_PHASE_UPDATE, nullptr, Gesture(GESTURE_PINCH));
    manager.DispatchGesture(GESTURE_PHASE_END, nullptr, Gesture(GESTURE_SCENE_DRAG));
    manager.DispatchGesture(GESTURE_PHASE_CANCEL, nullptr, Gesture(GESTURE_TAP));
    EXPECT_EQ(Heard(), (std::vector<SHeard>{{"drags", GESTURE_PHASE_START, GESTURE_DRAG},
                                            {"pinches", GESTURE_PHASE_UPDATE, GESTURE_PINCH},
                                            {"drags", GESTURE_PHASE_END, GESTURE_SCENE_DRAG}}));

    // Registering again replaces the kinds rather than adding a second entry.
    Heard().clear();
    EXPECT_TRUE(manager.AddGestureListener(drags, {GESTURE_PINCH}));
    EXPECT_EQ(manager.GetGestureListenerCount(), 2u);
    manager.DispatchGesture(GESTURE_PHASE_START, nullptr, Gesture(GESTURE_DRAG));
    manager.DispatchGesture(GESTURE_PHASE_START, nullptr, Gesture(GESTURE_PINCH));
    EXPECT_EQ(Heard(), (std::vector<SHeard>{{"drags", GESTURE_PHASE_START, GESTURE_PINCH},
                                            {"pinches", GESTURE_PHASE_START, GESTURE_PINCH}}));

    // The manager holds listeners weakly: a destroyed object hears nothing more and leaves the registry.
    Heard().clear();
    holder->DestroyObject(pinches);
    pinches.reset();
    manager.DispatchGesture(GESTURE_PHASE_UPDATE, nullptr, Gesture(GESTURE_PINCH));
    EXPECT_EQ(Heard(), (std::vector<SHeard>{{"drags", GESTURE_PHASE_UPDATE, GESTURE_PINCH}}));
    EXPECT_EQ(manager.GetGestureListenerCount(), 1u);

    manager.RemoveGestureListener(drags.get());
    EXPECT_FALSE(manager.IsGestureListener(drags.get()));
}

TEST(GestureListeners, AListenerRemovedDuringADispatchDoesNotHearThatGesture)
{
    Heard().clear();
    SHierarchyHolder holder;
    CWidgetsInputManager manager;
    auto first = Make<CGestureRecorder>(*holder.m_Hierarchy, "first", nullptr);
    auto second = Make<CGestureRecorder>(*holder.m_Hierarchy, "second", nullptr);
    manager.AddGestureListener(first, {GESTURE_DRAG});
    manager.AddGestureListener(second, {GESTURE_DRAG});
    first->m_Manager = &manager;
    first->m_Unregister = second.get();
    manager.DispatchGesture(GESTURE_PHASE_START, nullptr, Gesture(GESTURE_DRAG));
    EXPECT_EQ(Heard(), (std::vector<SHeard>{{"first", GESTURE_PHASE_START, GESTURE_DRAG}}));
    EXPECT_FALSE(manager.IsGestureListener(second.get()));
}

TEST(GestureListeners, GestureKindsHaveTheirDisplayNames)
{
    const struct
    {
        int32_t m_Kind;
        const char* m_Name;
    } cases[] = {{0, "Tap"},           {1, "Drag"},          {3, "Pinch"},       {10, "FourTap"},
                 {11, "UserGesture0"}, {20, "UserGesture9"}, {21, "SecondDrag"}, {22, "OneTwoThree"},
                 {23, "SceneDrag"},    {24, "Unknown"},      {-1, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_EQ(IGestureRecognizer::GetGestureName(c.m_Kind), c.m_Name) << c.m_Kind;
}

// Pointer events in, gesture records out.
TEST(GestureRecognizer, PointerEventsBecomeDragsAndPinches)
{
    struct SOut
    {
        EGesturePhase m_Phase;
        int32_t m_Kind;
        vec2 m_Translation;
        vec2 m_Movement;
        float m_Scale;
    };
    std::vector<SOut> out;
    CGestureRecognizer recognizer(
        [&](EGesturePhase phase, const SGestureEventInfo& gesture)
        {
            SOut record{phase, gesture.m_Kind, {}, {}, gesture.m_Scale};
            if (const auto* drag = dynamic_cast<const SDragGestureEventInfo*>(&gesture))
            {
                record.m_Translation = drag->m_Translation;
                record.m_Movement = drag->m_Movement;
            }
            out.push_back(record);
        });
    constexpr int32_t mouse = CGestureRecognizer::kMousePointer;

    // A press that moves less than the threshold is a tap, not a drag.
    recognizer.PointerDown(mouse, vec2{100, 100});
    recognizer.PointerMove(mouse, vec2{105, 104});
    recognizer.PointerUp(mouse, vec2{105, 104});
    EXPECT_TRUE(out.empty());

    // Past the threshold: start, then updates carrying the way from the press and each step's movement.
    recognizer.PointerDown(mouse, vec2{100, 100});
    recognizer.PointerMove(mouse, vec2{120, 100});
    recognizer.PointerMove(mouse, vec2{130, 110});
    recognizer.PointerUp(mouse, vec2{131, 110});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].m_Phase, GESTURE_PHASE_START);
    EXPECT_EQ(out[1].m_Phase, GESTURE_PHASE_UPDATE);
    EXPECT_EQ(out[1].m_Movement, (vec2{20, 0}));
    EXPECT_EQ(out[2].m_Movement, (vec2{10, 10}));
    EXPECT_EQ(out[2].m_Translation, (vec2{30, 10}));
    EXPECT_EQ(out[3].m_Phase, GESTURE_PHASE_END);
    EXPECT_EQ(out[3].m_Movement, (vec2{1, 0}));
    for (const SOut& record : out)
        EXPECT_EQ(record.m_Kind, GESTURE_DRAG);
    EXPECT_FALSE(recognizer.IsDragging());

    // A second finger cancels the drag and starts a pinch; its scale is the fingers' distance against the
    // distance at its start.
    out.clear();
    recognizer.PointerDown(1, vec2{100, 100});
    recognizer.PointerMove(1, vec2{150, 100});
    recognizer.PointerDown(2, vec2{250, 100});
    recognizer.PointerMove(2, vec2{350, 100});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2].m_Phase, GESTURE_PHASE_CANCEL);
    EXPECT_EQ(out[2].m_Kind, GESTURE_DRAG);
    EXPECT_EQ(out[3].m_Phase, GESTURE_PHASE_START);
    EXPECT_EQ(out[3].m_Kind, GESTURE_PINCH);
    EXPECT_FLOAT_EQ(out[3].m_Scale, 1.0f);
    EXPECT_EQ(out[4].m_Phase, GESTURE_PHASE_UPDATE);
    EXPECT_FLOAT_EQ(out[4].m_Scale, 2.0f);

    // Lifting one finger ends the pinch; the finger left down does not start a drag.
    recognizer.PointerUp(2, vec2{350, 100});
    recognizer.PointerMove(1, vec2{10, 10});
    recognizer.PointerMove(1, vec2{0, 0});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[5].m_Phase, GESTURE_PHASE_END);
    EXPECT_EQ(out[5].m_Kind, GESTURE_PINCH);
    recognizer.PointerUp(1, vec2{0, 0});

    // Two fingers on one spot give no scale to divide by: the pinch stays at 1.
    out.clear();
    recognizer.PointerDown(3, vec2{50, 50});
    recognizer.PointerDown(4, vec2{50, 50});
    recognizer.PointerMove(4, vec2{80, 50});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[1].m_Scale, 1.0f);

    // Losing focus cancels what runs.
    recognizer.Reset();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].m_Phase, GESTURE_PHASE_CANCEL);
    EXPECT_FALSE(recognizer.IsPinching());
}

// The whole way: platform events through the engine root's input service and its widgets input manager
// to a scene that entered its location.
TEST(SceneGestures, DragAndPinchFedThroughTheInputServiceMoveTheSceneView)
{
    SInputScope input;
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->SetVisibleRect(rect{0, 0, 2048, 1536});
    scene->SetMaxZoom(1, 2.0f);
    scene->SetViewRect(rect{512, 384, 1536, 1152}, 0.0f, true);
    const std::shared_ptr<CWidgetsInputManager> manager = input.m_Input->GetWidgetsInputManager();
    ASSERT_TRUE(manager);

    // Before the location is entered the scene does not listen.
    input.Events().MouseButtonDown(vec2{500, 400}, 0, 0);
    input.Events().MouseMove(vec2{600, 450}, 0);
    input.Events().MouseButtonUp(vec2{600, 450}, 0, 0);
    input.m_Input->Update();
    ExpectRect(scene->GetVisibleRect(), rect{512, 384, 1536, 1152});

    scene->EnterLocation();
    EXPECT_TRUE(manager->IsGestureListener(scene.get()));
    // One screen unit is one scene unit at this zoom; the view follows the pointer the other way.
    input.Events().MouseButtonDown(vec2{500, 400}, 0, 0);
    input.Events().MouseMove(vec2{600, 450}, 0);
    input.m_Input->Update();
    EXPECT_TRUE(scene->IsUserDragActive());
    ExpectRect(scene->GetVisibleRect(), rect{412, 334, 1436, 1102});
    input.Events().MouseMove(vec2{620, 450}, 0);
    input.Events().MouseButtonUp(vec2{620, 450}, 0, 0);
    input.m_Input->Update();
    EXPECT_FALSE(scene->IsUserDragActive());
    ExpectRect(scene->GetVisibleRect(), rect{392, 334, 1416, 1102});

    // Two fingers closing to half their distance zoom out to twice the view, as far as the area allows.
    input.Events().TouchBegin(1, vec2{412, 384}, true);
    input.Events().TouchBegin(2, vec2{612, 384}, false);
    input.Events().TouchMove(2, vec2{512, 384}, false);
    input.m_Input->Update();
    EXPECT_TRUE(scene->IsUserZoomActive());
    EXPECT_EQ(scene->GetViewSize(), (vec2{2048, 1536}));
    input.Events().TouchEnd(2, vec2{512, 384}, false);
    input.Events().TouchEnd(1, vec2{412, 384}, true);
    input.m_Input->Update();
    EXPECT_FALSE(scene->IsUserZoomActive());

    // Leaving the location stops the listening; a later drag moves nothing.
    scene->LeaveLocation();
    EXPECT_FALSE(manager->IsGestureListener(scene.get()));
    scene->SetViewRect(rect{512, 384, 1536, 1152}, 0.0f, true);
    input.Events().MouseButtonDown(vec2{500, 400}, 0, 0);
    input.Events().MouseMove(vec2{600, 450}, 0);
    input.Events().MouseButtonUp(vec2{600, 450}, 0, 0);
    input.m_Input->Update();
    ExpectRect(scene->GetVisibleRect(), rect{512, 384, 1536, 1152});
}

TEST(SceneGestures, ADestroyedSceneLeavesTheListeners)
{
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->EnterLocation();
    const std::shared_ptr<CWidgetsInputManager> manager = CNilo::Peek()->GetInput()->GetWidgetsInputManager();
    ASSERT_TRUE(manager->IsGestureListener(scene.get()));
    holder->DestroyObject(scene);
    EXPECT_FALSE(manager->IsGestureListener(scene.get()));
}

// With the build's load information ready, its chosen resource set gives the maximum zoom of each scene
// type; the device keys are not read and nothing is cached.
TEST(SceneDevice, LoadInformationDecidesTheMaximumZoomAndIsAskedEachTime)
{
    const std::shared_ptr<ILoadInfo> loadInfo = CNilo::Peek()->GetLoadInfo(false);
    ASSERT_TRUE(loadInfo);
    SHierarchyHolder document;
    auto build = document->CreateObject<CBuildSettings_Build>("Build", nullptr);
    auto group = document->CreateObject<CBuildSettings_ResSetGroup>("Group", nullptr);
    auto set = document->CreateObject<CBuildSettings_ResSetLoadInfo>("Set", group);
    set->m_SupportedDevices = {"windows"};
    build->SetResourcesSetsGroup(group);
    ASSERT_TRUE(loadInfo->LoadForDevice(build, "windows", ""));
    ASSERT_TRUE(CNilo::Peek()->GetLoadInfo(true));
    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> chosen = loadInfo->GetResSetLoadInfo();
    ASSERT_TRUE(chosen);
    chosen->m_SceneZoom[SceneTypeHO].m_MaxZoomFactor = 2.0f;

    auto device = CDeviceTypeInfo::Create(1, "test_device", "Test", {}, 0);
    device->SetValue("MaxZoomFactor.SceneType(HO)", "3");
    const std::shared_ptr<IDeviceTypeInfo> previous = CNilo::Peek()->GetDevice();
    CNilo::Peek()->SetDevice(device);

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

    // Without load information the device decides again.
    loadInfo->LoadForDevice(std::shared_ptr<CBuildSettings_Build>(), "", "");
    EXPECT_FALSE(CNilo::Peek()->GetLoadInfo(true));
    scene->SetSceneType(SceneTypeHO);
    EXPECT_FLOAT_EQ(scene->GetDeviceMaxZoomFactor(), 3.0f);
    CNilo::Peek()->SetDevice(previous);
}

// The texture is made on a render request and left in place on purpose: the check runs after the engine
// root has finalised (see ScenesTestSupport.cpp).
TEST(SceneRender, TheSharedRenderTextureIsReleasedWhenTheEngineRootFinalises)
{
    CBaseScene2D::ReleaseSharedRenderTexture();
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->SetRenderTextureName("shot");
    scene->RequestRenderToTexture(2);
    scene->RefreshRenderState();
    const std::shared_ptr<ISceneRenderTexture> texture = CBaseScene2D::GetSharedRenderTexture();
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
