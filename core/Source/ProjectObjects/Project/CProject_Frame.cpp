// The project's per-frame update and render, and the achievements node the frame hands its queue to.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/Project/CProject_FastForward.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "newrenderer/Source/Interfaces/2D/IGfxChart2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
constexpr int32_t kGameAreaCursor = 18;
constexpr const char* kSwitchMapTrigger = "SwitchMap";

uint64_t MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

// Marks the project as inside a frame for as long as it lives.
class CFrameScope
{
public:
    explicit CFrameScope(bool& inFrame) : m_InFrame(inFrame) { m_InFrame = true; }
    // Clears the flag on every way out of the frame, early returns and exceptions included.
    // Without this one missed path would make all later frames be skipped.
    ~CFrameScope() { m_InFrame = false; }
    // A copy would clear the flag when it died, while the frame was still running.
    CFrameScope(const CFrameScope&) = delete;
    CFrameScope& operator=(const CFrameScope&) = delete;

private:
    bool& m_InFrame;
};
} // namespace

// ---- Achievements ----------------------------------------------------------------------------------------

// The project load task sets the node while frames already run; the project lock keeps the two apart.
std::shared_ptr<IAchievementSink> CProject::GetAchievements() const
{
    // The returned copy keeps the node alive after the lock is gone, even if SetAchievements
    // replaces it. The mutex is recursive, so a thread already holding the project lock may call
    // this.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Achievements;
}

// Gives the node by its own type, which the frame and the save need for ProcessQueue;
// GetAchievements shows the same node only as a sink.
std::shared_ptr<CProject_Achievements> CProject::GetAchievementsNode() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Achievements;
}

void CProject::SetAchievements(const std::shared_ptr<CProject_Achievements>& node)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Achievements = node;
}

// ---- Frame -----------------------------------------------------------------------------------------------

void CProject::FindFrameTriggers()
{
    if (m_FrameTriggersFound)
        return;
    // Set before the lookup, so the search is made once whatever it finds; a trigger not found
    // stays null.
    m_FrameTriggersFound = true;
    if (const std::shared_ptr<CClassTypeInfo>& type = GetTypeInfo())
    {
        m_UpdateWorkingThreadTrigger = type->FindTrigger(kUpdateWorkingThread);
        m_SwitchMapTrigger = type->FindTrigger(kSwitchMapTrigger);
    }
}

// The order within a frame is: input, cheats, project hierarchy, menu, sound, location switches,
// then the active hierarchy, the fast-forward step, achievements and finally deferred destruction.
// Objects are destroyed last so that the earlier stages do not lose them midway.
void CProject::UpdateProject(double frameTime)
{
    // Whatever a step runs (entering the background, a modal wait) may pump the host's loop; the frame it
    // would start would update half-updated objects and switch locations under the running switch.
    if (m_InFrame)
    {
        TV_LOG_WARNING(1, "UpdateProject skipped: the project is already inside a frame");
        return;
    }
    // Created only after the check above; created before it, a skipped nested call would clear the
    // outer frame's flag on return.
    CFrameScope frame(m_InFrame);
    FindFrameTriggers();
    IInGameConsole::GetInstance()->Update(static_cast<float>(frameTime));
    if (auto chart = std::dynamic_pointer_cast<IGfxChart2D>(m_FrameChart))
    {
        // These are figures of the previous frame, because this frame's are measured further down.
        // An update of 12 ms with 9 ms in the active hierarchy gives 3 and 9 for the first two
        // series.
        const int64_t values[] = {static_cast<int64_t>(m_UpdateDuration - m_ActiveUpdateDuration),
                                  static_cast<int64_t>(m_ActiveUpdateDuration),
                                  static_cast<int64_t>(m_RenderDuration) - m_RenderFigures[1],
                                  m_RenderFigures[1] - m_RenderFigures[2], m_RenderFigures[2]};
        for (uint32_t series = 0; series < 5; ++series)
            chart->SetValue(series, static_cast<int32_t>(values[series]));
        chart->Advance(1);
    }
    const auto updateStart = std::chrono::steady_clock::now();
    ISceneEnvironment* environment = SceneServices().m_Environment;
    double dt = 0.0;
    {
        TV_PROFILE_SCOPE("CProject::UpdateProject");
        // Game time, unlike the real time the console gets: 0.016 s at a speed of 2 becomes 0.032
        // s.
        dt = frameTime * m_GameSpeed;
        // Keys held while the window was elsewhere or while the location changed must not act now; fast-
        // forward leaves the flag for the first frame the player plays again.
        if (!m_FastForward && TakeInputResetRequest())
        {
            if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
                input->ResetState(true);
        }
        {
            TV_PROFILE_SCOPE("Update Input");
            if (environment && m_ActiveHierarchy)
            {
                // The window may have been resized without the project hearing of it: the mapping is cheap.
                ReconfigureInput();
                if (std::shared_ptr<IInput> input = SceneServices().m_Input)
                    input->Update(m_ActiveHierarchy);
            }
        }
        UpdateGameAreaCursor();
        ExecuteCheats();
        if (m_RenderToBitmapCountdown > 0.0f)
        {
            // Fires once: the step that brings the countdown to zero or below makes the query, and
            // the outer test then fails until it is set again. It runs in game time, so a speed of
            // 2 halves the wait.
            m_RenderToBitmapCountdown -= static_cast<float>(dt);
            if (m_RenderToBitmapCountdown <= 0.0f)
                QueryRenderToBitmap();
        }
        {
            TV_PROFILE_SCOPE("Update Project Hierarchy");
            if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
                hierarchy->Update(static_cast<float>(dt));
        }
        if (!m_FastForward)
        {
            TV_PROFILE_SCOPE("Update InGameMenu");
            m_InGameMenuShown = UpdateInGameMenu(static_cast<float>(dt));
        }
        else
        {
            // A fast-forward run is not held up by menus; a true value left from an earlier frame
            // would freeze the active hierarchy with a step of zero.
            m_InGameMenuShown = false;
        }
        FireFoundTrigger(m_UpdateWorkingThreadTrigger.get());
        std::shared_ptr<CHierarchy> projectHierarchy = GetHierarchy();
        if (projectHierarchy && !projectHierarchy->GetCreationFlag1())
        {
            TV_PROFILE_SCOPE("Update SoundManager");
            // Under a menu the sounds are still updated, but with no time passing.
            if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
                sounds->Update(m_InGameMenuShown ? 0.0f : static_cast<float>(dt));
        }
        // Music plays on under a menu: it alone is not paused.
        if (projectHierarchy && !projectHierarchy->GetCreationFlag1())
        {
            if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
                music->Update(static_cast<float>(dt));
        }
        // Comes before the active hierarchy's update, which reads m_ActiveHierarchy afresh, so a
        // location switched to here is updated in the same frame.
        UpdateSwitchRequests();
        // Counts on while a menu is shown, since dt itself is not set to zero.
        m_GameTime += dt;
    }
    FireFoundTrigger(m_SwitchMapTrigger.get());
    if (std::shared_ptr<CTrigger> trigger = FindTrigger(m_SwitchMapTrigger.get()))
    {
        trigger->Clear();
        if (trigger->GetCount() > 0)
            TV_LOG_WARNING(2, "Something is connected to SwitchMap");
    }
    {
        TV_PROFILE_SCOPE("CProject::UpdateProject 2");
        if (m_ActiveHierarchy)
        {
            const auto start = std::chrono::steady_clock::now();
            // Under a menu the scene is still updated, with a step of zero. Dialogs have already
            // had their real step in UpdateInGameMenu.
            const float step = m_InGameMenuShown ? 0.0f : static_cast<float>(dt);
            m_ActiveHierarchy->Update(step);
            if (auto cursor = std::dynamic_pointer_cast<CCursor>(SceneServices().m_Cursor))
                cursor->Update(step);
            m_ActiveUpdateDuration = MillisecondsSince(start);
        }
    }
    if (m_FastForward)
    {
        TV_PROFILE_SCOPE("FF");
        // The hierarchy is tested after the step, not before, because carrying out a hint may
        // change it. A step that returns false gets no fast-forward.
        if (DoFastForwardStep() && m_ActiveHierarchy)
            m_ActiveHierarchy->FastForward(reinterpret_cast<void*>(kStepFastForward));
    }
    if (std::shared_ptr<CProject_Achievements> achievements = GetAchievementsNode())
        achievements->ProcessQueue();
    // The queue is tested anew each round, so objects queued while another is being destroyed go
    // in this frame too.
    while (!m_DeferredDestruction.empty())
    {
        // The queue holds weak references: an object that has died meanwhile gives null and is
        // merely dropped.
        std::shared_ptr<CHierarchyObject> object = m_DeferredDestruction.front().lock();
        // Removed before DestroyObject runs, because that call may itself change the queue and
        // make the front another entry.
        m_DeferredDestruction.erase(m_DeferredDestruction.begin());
        if (object)
        {
            if (std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy())
                hierarchy->DestroyObject(object);
        }
    }
    // Reached only by a frame that ran to its end; a skipped nested call does not count.
    ++m_FramesUpdated;
    m_UpdateDuration = MillisecondsSince(updateStart);
}

// Updates the open menus or, when there are none, the top dialog, and returns whether the game
// must stand still. Any menu holds it; other dialogs only if one of them pauses the game. Outside
// the game content nothing is held. With a frame time of zero nothing is updated, but the answer
// is still worked out.
bool CProject::UpdateInGameMenu(float frameTime)
{
    auto active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (!active)
        return false;
    std::shared_ptr<CClassTypeInfo> menuType = m_InGameMenuType.lock();
    // The type is looked up again only when the class name has changed or the weakly held type has
    // gone, rather than in each frame.
    if (!menuType || m_InGameMenuTypeName != m_InGameMenuClassName)
    {
        menuType = FindTypeInfo(m_InGameMenuClassName);
        m_InGameMenuType = menuType;
        m_InGameMenuTypeName = m_InGameMenuClassName;
    }
    // A local while the dialogs update (what they run may reach the project again); given back empty, so
    // that no dialog is held past the frame, with its room for the next one.
    std::vector<std::shared_ptr<CDialog>> dialogs = std::move(m_FrameDialogs);
    dialogs.clear();
    active->CollectDialogsFrom(menuType.get(), true, dialogs);
    const bool inContent = m_CurrentNode && BelongsToGameContent(m_CurrentNode.get());
    bool holds = inContent;
    if (dialogs.empty())
    {
        // Held by a shared pointer, so the dialog outlives its own update even if it closes itself
        // there.
        std::shared_ptr<CDialog> top = active->GetTopDialog();
        if (top && frameTime != 0.0f && inContent)
            active->Update(top, frameTime);
        // The stack as the top dialog's update left it.
        active->CollectDialogsFrom(CDialog::GetStaticTypeInfoPtr(), false, dialogs);
        // One pausing dialog anywhere in the stack is enough, not just the top one.
        holds = inContent && std::any_of(dialogs.begin(), dialogs.end(),
                                         [](const std::shared_ptr<CDialog>& dialog) { return dialog->PausesGame(); });
    }
    else if (frameTime != 0.0f && inContent)
    {
        for (const std::shared_ptr<CDialog>& menu : dialogs)
            active->Update(menu, frameTime);
    }
    dialogs.clear();
    m_FrameDialogs = std::move(dialogs);
    return holds;
}

void CProject::UpdateGameAreaCursor()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    if (!input)
        return;
    const bool inside = input->WasLastInside();
    // Acts only when the pointer crosses the border, so a cursor set elsewhere is not overwritten
    // in each frame.
    if (inside == m_PointerInsideGameArea)
        return;
    // Noted before the cursor is fetched: a crossing that happens without a cursor is not made up
    // for later.
    m_PointerInsideGameArea = inside;
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    if (!cursor)
        return;
    // Entering sets the cursor in both modes; leaving sets it only in fullscreen, and in a window
    // this method leaves it alone.
    if (inside)
        cursor->SetCursor(kGameAreaCursor, "");
    else if (m_FullscreenNow)
        cursor->SetCursor(kGameAreaCursor, "Default");
}

// Shares the frame flag with UpdateProject, so neither can start inside the other. Fast-forward
// without resources draws nothing, but the render duration is still measured.
void CProject::RenderProject()
{
    if (m_InFrame)
    {
        TV_LOG_WARNING(1, "RenderProject skipped: the project is already inside a frame");
        return;
    }
    CFrameScope frame(m_InFrame);
    const auto renderStart = std::chrono::steady_clock::now();
    if (!m_FastForward || m_FastForwardWithResources)
    {
        TV_PROFILE_SCOPE("CProject::RenderProject");
        // The hierarchy's pass lets each scene queue its render passes and then draws the frame.
        if (auto active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy))
        {
            // Read beforehand because Render overwrites the figures.
            const int64_t drawnBefore = m_RenderFigures[2];
            active->Render(m_RenderFigures[0], m_RenderFigures[1], m_RenderFigures[2]);
            // Once per change rather than per frame: enough to see that, and how much, a location draws.
            if (m_RenderFigures[2] != drawnBefore)
                TV_LOG_INFO(2, "Frame draws %d objects", static_cast<int32_t>(m_RenderFigures[2]));
        }
        if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
        {
            SScreenSize fullscreen;
            // If the query fails, the sizes are not compared, so unset values never reach the
            // remembered resolution.
            if (renderer->GetFullScreenResolution(fullscreen.m_Width, fullscreen.m_Height) &&
                (fullscreen.m_Width != m_SeenFullscreenResolution.m_Width ||
                 fullscreen.m_Height != m_SeenFullscreenResolution.m_Height))
            {
                TV_LOG_WARNING(0, "Renderer fullscreen resolution has changed - reconfigure input");
                m_SeenFullscreenResolution = fullscreen;
                ReconfigureInput();
            }
            // Taken after the hierarchy has drawn, so the image shows this frame. A request made
            // while nothing is drawn waits until drawing resumes.
            if (m_ScreenshotRequested)
            {
                // Cleared before the attempt: a failed save is logged once rather than tried again
                // in each frame.
                m_ScreenshotRequested = false;
                SaveScreenshot(*renderer);
            }
        }
    }
    m_RenderDuration = MillisecondsSince(renderStart);
}

// Saves under the lowest free number. With 0001 and 0003 present the new file becomes 0002, so
// gaps are filled and no file that can be opened is overwritten.
void CProject::SaveScreenshot(IGfxRenderer& renderer)
{
    constexpr int kMostScreenshots = 9999;
    std::string folder;
    // Beside the player's profiles: the company's folder, then the game's.
    if (!ResolveWritePath(std::string(PROGRAM_DATA_PREFIX) + m_CompanyName + "/" + m_GameName + "/screenshots",
                          folder) ||
        !CreateDirectoryPath(folder))
    {
        TV_LOG_WARNING(0, "Screenshot not saved: no screenshots folder for '%s'", m_GameName.c_str());
        return;
    }
    char name[32];
    std::string path;
    for (int number = 1; number <= kMostScreenshots && path.empty(); ++number)
    {
        // The name takes 20 characters and a terminator. Four digits suffice up to 9999, which is
        // also where the loop ends.
        std::snprintf(name, sizeof name, "/Screenshot_%04d.png", number);
        // A file that cannot be opened counts as a free name; setting path also ends the loop.
        if (!CanOpenFile(folder + name))
            path = folder + name;
    }
    // Still empty only if all 9999 names are taken.
    if (path.empty())
    {
        TV_LOG_WARNING(0, "Screenshot not saved: '%s' holds %d screenshots", folder.c_str(), kMostScreenshots);
        return;
    }
    std::string error;
    if (renderer.SaveFrameImage(path, error))
        TV_LOG_INFO(0, "Screenshot saved to '%s'", path.c_str());
    else
        TV_LOG_WARNING(0, "Screenshot not saved to '%s': %s", path.c_str(), error.c_str());
}
} // namespace Tovra
