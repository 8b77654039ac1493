// The project's display operations against the renderer's answers: a switch or a letterbox request the
// renderer refuses changes nothing, an accepted one refreshes what depends on it (the cursor's pictures, the
// pointer's mapping); the aspect control is wanted only for a 4:3 game shown full screen on a screen of
// another shape; a paint presents the last frame again only in full screen; a window capture is asked of the
// renderer, and answered true, with or without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/ServiceScope.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "platform/Source/Host/IHost.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CursorDouble.h"

namespace Tovra::Test
{
namespace
{
// Answers the switches as the test says and notes the calls the project makes of it.
class CDisplayRenderer final : public CGfxRenderer
{
public:
    bool SetFullScreen(bool fullScreen) override
    {
        // Noted before the answer, so a refused request shows in the list too.
        m_Calls.push_back(std::string("full screen ") + (fullScreen ? "on" : "off"));
        return m_Accept;
    }
    bool SetKeepAspect(bool keep) override
    {
        m_Calls.push_back(std::string("keep aspect ") + (keep ? "on" : "off"));
        return m_Accept;
    }
    bool GetFullScreenResolution(int32_t& width, int32_t& height) override
    {
        // A fixed mode, whatever the host's size; the scales expected below are worked out from
        // it.
        width = 1280;
        height = 800;
        return true;
    }
    void PaintWindowImage() override { m_Calls.push_back("paint"); }
    void RequestFrameCapture() override { m_Calls.push_back("capture"); }

    // One answer for both the full-screen and the aspect request.
    bool m_Accept = true;
    std::vector<std::string> m_Calls;
};

class CCountingCursor final : public CCursorDouble
{
public:
    void OnDisplayModeChanged() override { ++m_DisplayChanges; }
    int m_DisplayChanges = 0;
};

// Gives the project a client area of a chosen size without a real window.
class CSizedHost final : public BaseHost<IHost>
{
public:
    CSizedHost(int width, int height) : m_Width(width), m_Height(height) {}
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return m_Width; }
    int GetClientHeight() const override { return m_Height; }

private:
    int m_Width;
    int m_Height;
};

struct SDisplayRig
{
    // The doubles are put in the service slots by the initialisers, so they are in place before
    // the body creates the project.
    SDisplayRig(int hostWidth, int hostHeight, const char* nativeResolution = "1")
        : m_Host(hostWidth, hostHeight), m_HostScope(SceneServices().m_Host, &m_Host),
          m_RendererScope(SceneServices().m_Renderer, m_Renderer), m_CursorScope(SceneServices().m_Cursor, m_Cursor)
    {
        m_Hierarchy = CHierarchy::Create(true, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("display", nullptr);
        // The resolution setting has to be there before OnLoad() runs.
        m_Project->LoadMissingField("Native Resolution", "", nativeResolution);
        m_Project->OnLoad();
    }
    // Runs before any member is destroyed, so the hierarchy is finalised while the doubles are
    // still in service.
    ~SDisplayRig() { m_Hierarchy->Finalize(); }

    vec2 Scale() const
    {
        // The shared pointer keeps the input alive while its raw transformer is used. With either
        // missing, a default vec2 comes back.
        std::shared_ptr<IInput> input = SceneServices().m_Input;
        IInputPositionsTransformer* transformer = input ? input->GetPositionsTransformer() : nullptr;
        return transformer ? transformer->GetScale() : vec2{};
    }

    // The host, renderer and cursor come before the scopes that are initialised from them, and are
    // destroyed after them.
    CSizedHost m_Host;
    std::shared_ptr<CDisplayRenderer> m_Renderer = std::make_shared<CDisplayRenderer>();
    std::shared_ptr<CCountingCursor> m_Cursor = std::make_shared<CCountingCursor>();
    CServiceScope<IHost*> m_HostScope;
    CServiceScope<std::shared_ptr<IGfxRenderer>> m_RendererScope;
    CServiceScope<std::shared_ptr<ICursor>> m_CursorScope;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
};
} // namespace

TEST(ProjectDisplay, ARefusedSwitchChangesNothingAndAnAcceptedOneRefreshesTheCursorAndTheMapping)
{
    // Without an input, Scale() would return the same default each time and the comparisons would
    // prove nothing.
    ASSERT_TRUE(SceneServices().m_Input);
    SDisplayRig rig(1024, 768);
    // Computes the mapping for the window first: a 1024 x 768 client area gives a scale of 1, the
    // baseline for the checks after the refusal.
    rig.m_Project->ReconfigureInput();
    const vec2 windowed = rig.Scale();
    ASSERT_EQ(windowed, (vec2{1.0f, 1.0f}));

    rig.m_Renderer->m_Accept = false;
    rig.m_Project->ToggleFullscreen();
    EXPECT_FALSE(rig.m_Project->IsFullscreenNow());
    EXPECT_EQ(rig.m_Cursor->m_DisplayChanges, 0);
    EXPECT_EQ(rig.Scale(), windowed) << "the mapping is not recomputed";

    rig.m_Renderer->m_Accept = true;
    rig.m_Project->ToggleFullscreen();
    EXPECT_TRUE(rig.m_Project->IsFullscreenNow());
    EXPECT_EQ(rig.m_Cursor->m_DisplayChanges, 1);
    // Stretched over the renderer's 1280 x 800 mode.
    EXPECT_NEAR(rig.Scale().x, 1024.0f / 1280.0f, 1e-5f);
    // 1024 / 1280 is 0.8 and 768 / 800 is 0.96: the axes differ because the picture is stretched,
    // not letterboxed.
    EXPECT_NEAR(rig.Scale().y, 768.0f / 800.0f, 1e-5f);
    // Both entries say "on": the refused switch left the project windowed, so the second toggle
    // asks for full screen again.
    EXPECT_EQ(rig.m_Renderer->m_Calls, (std::vector<std::string>{"full screen on", "full screen on"}));
}

TEST(ProjectDisplay, ARefusedLetterboxKeepsTheAspectAndAnAcceptedOneRemapsThePointer)
{
    SDisplayRig rig(1024, 768);
    rig.m_Project->ToggleFullscreen();
    // Full screen without the letterbox, so the two axes have different scales; a refusal must
    // leave them so.
    const vec2 stretched = rig.Scale();
    rig.m_Renderer->m_Accept = false;
    rig.m_Project->SetAspectCorrection(true);
    EXPECT_FALSE(rig.m_Project->IsAspectCorrection());
    EXPECT_EQ(rig.Scale(), stretched);
    rig.m_Renderer->m_Accept = true;
    rig.m_Project->SetAspectCorrection(true);
    EXPECT_TRUE(rig.m_Project->IsAspectCorrection());
    // Letterboxed in 1280 x 800: the picture is 1066.7 x 800 between two bars.
    EXPECT_NEAR(rig.Scale().x, 768.0f / 800.0f, 1e-4f);
    // The height sets the size: 800 / 768 enlarges the width from 1024 to about 1066.7, leaving
    // bars of about 106.7 on each side. Both axes therefore share the scale 0.96.
    EXPECT_NEAR(rig.Scale().y, 768.0f / 800.0f, 1e-4f);
}

TEST(ProjectDisplay, TheLetterboxIsWantedForA4By3GameFullScreenOnAScreenOfAnotherShape)
{
    struct SCase
    {
        const char* m_NativeResolution;
        int m_Host[2];
        bool m_FullScreen;
        bool m_Needed;
    };
    // 1280 x 800 is 1.6 to 1 and needs bars for a 4:3 picture, while 1024 x 768 and 1600 x 1200
    // are 4:3 already. The screen's shape comes from the host, as the renderer reports 1280 x 800
    // in all rows. The last two rows each change one condition of the first: windowed, and the
    // native resolution setting at "1".
    const SCase cases[] = {
        {"0", {1280, 800}, true, true},   {"0", {1024, 768}, true, false}, {"0", {1600, 1200}, true, false},
        {"0", {1280, 800}, false, false}, {"1", {1280, 800}, true, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string("native ") + row.m_NativeResolution + ", " + std::to_string(row.m_Host[0]) + "x" +
                     std::to_string(row.m_Host[1]) + (row.m_FullScreen ? " full screen" : " windowed"));
        // A new rig for each row starts windowed, so one toggle is enough to reach full screen.
        SDisplayRig rig(row.m_Host[0], row.m_Host[1], row.m_NativeResolution);
        if (row.m_FullScreen)
            rig.m_Project->ToggleFullscreen();
        EXPECT_EQ(rig.m_Project->NeedsLetterbox(), row.m_Needed);
    }
}

TEST(ProjectDisplay, APaintPresentsTheLastFrameOnlyInFullScreenAndACaptureIsAlwaysAsked)
{
    SDisplayRig rig(1024, 768);
    CCapturedLog log;
    rig.m_Project->PaintWindow();
    EXPECT_TRUE(rig.m_Renderer->m_Calls.empty());
    rig.m_Project->ToggleFullscreen();
    rig.m_Project->PaintWindow();
    // Both paints are logged, including the windowed one that asked nothing of the renderer.
    EXPECT_EQ(log.Count("PaintWindow"), 2);
    EXPECT_TRUE(rig.m_Project->RequestWindowCapture());
    EXPECT_EQ(rig.m_Renderer->m_Calls, (std::vector<std::string>{"full screen on", "paint", "capture"}));
    {
        // Takes the renderer out of service while the project is still in full screen, so the
        // capture request and the paint both have to cope with none.
        CServiceScope<std::shared_ptr<IGfxRenderer>> none(SceneServices().m_Renderer, nullptr);
        EXPECT_TRUE(rig.m_Project->RequestWindowCapture());
        rig.m_Project->PaintWindow();
    }
    // Still the three calls from before: nothing reached the rig's renderer while it was out of
    // service.
    EXPECT_EQ(rig.m_Renderer->m_Calls.size(), 3u);
}
} // namespace Tovra::Test
