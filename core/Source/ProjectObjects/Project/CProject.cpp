#include "core/Source/ProjectObjects/Project/CProject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/Cursor/CCursorObject.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_MechanicsSounds.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Profiler/Profiler.h"
#include "platform/Source/Threads/AsyncTask.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject, 26)

namespace
{
// The screen of a project that is not laid out wide.
const SScreenSize kDefaultScreen{1024, 768};
const SScreenSize kNativeResolutions[] = {{1024, 768}, {1280, 768}, {1366, 768}};
constexpr uint32_t kDefaultNativeResolution = 1;
constexpr float kWideRatio = 1.3333334f;

// Without a platform query of the desktop, the screen is the one the host chose the device for.
SScreenMetrics MetricsFromDevice()
{
    SScreenMetrics metrics{{1366, 768}, {1366, 728}};
    ISceneEnvironment* environment = SceneServices().m_Environment;
    const std::string name = environment ? environment->GetDeviceName() : std::string();
    if (name == "windows_1080p" || name == "macosx_1080p")
        metrics = {{1920, 1080}, {1920, 1040}};
    else if (name == "windows_900p" || name == "macosx_900p")
        metrics = {{1600, 900}, {1600, 860}};
    return metrics;
}

// The desktop's screen and work area as the display reports them; headless runs keep the device's screen.
SScreenMetrics MetricsFromPlatform()
{
    if (IsHeadlessDisplay())
        return MetricsFromDevice();
    IHost* host = SceneServices().m_Host;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    if (!GetDesktopMetrics(host ? host->GetWindowHandle() : nullptr, screenWidth, screenHeight, clientWidth,
                           clientHeight) ||
        screenWidth <= 0 || screenHeight <= 0)
        return MetricsFromDevice();
    return {{screenWidth, screenHeight}, {clientWidth, clientHeight}};
}

SScreenMetrics (*g_ScreenMetricsSource)() = &MetricsFromPlatform;

int32_t Nearest(double value)
{
    return static_cast<int32_t>(std::trunc(value + 0.5));
}

int32_t MakeEven(double value)
{
    return 2 * static_cast<int32_t>(std::trunc(value * 0.5 + 0.5));
}

bool IsScreenWide()
{
    const SScreenMetrics metrics = g_ScreenMetricsSource();
    return metrics.m_Screen.m_Height > 0 &&
           static_cast<float>(metrics.m_Screen.m_Width) / static_cast<float>(metrics.m_Screen.m_Height) >
               kWideRatio;
}

// The high-definition height of the engine root's device and the build's resource set. Without the
// build's load information the case is off.
int32_t HighDefinitionFromRoot()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    const std::string name = environment ? environment->GetDeviceName() : std::string();
    std::shared_ptr<ILoadInfo> loadInfo = environment ? environment->GetLoadInfo(true) : nullptr;
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> set = loadInfo ? loadInfo->GetResSetLoadInfo() : nullptr;
    return CProject::GetHighDefinitionHeight(name, set.get());
}

int32_t (*g_HighDefinitionSource)() = &HighDefinitionFromRoot;

// Set by the location switch and by the host window's activation; the next update consumes it.
std::atomic<bool> g_ResetInputAtNextFrame{false};

bool NameHas(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}
} // namespace

CProject::CProject() = default;

CProject::~CProject()
{
    // A load still running reads this object; the task is joined before anything is released.
    while (m_LoadTaskRunning.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::shared_ptr<CProject> CProject::GetInstance()
{
    return std::dynamic_pointer_cast<CProject>(SceneServices().m_Project.lock());
}

void CProject::SetScreenMetricsSource(SScreenMetrics (*source)())
{
    g_ScreenMetricsSource = source ? source : &MetricsFromPlatform;
}

// The high-definition layouts: a 900p or 1080p desktop device whose build ships a resource set made for
// those devices (its device list names a high-definition device of the platform but not the plain one).
int32_t CProject::GetHighDefinitionHeight(const std::string& device,
                                          const CBuildSettings_ResourcesSetBase* set)
{
    int32_t height = 0;
    if (device == "windows_1080p" || device == "macosx_1080p")
        height = 1080;
    else if (device == "windows_900p" || device == "macosx_900p")
        height = 900;
    if (height == 0 || set == nullptr)
        return 0;
    auto madeFor = [set](const char* platform)
    {
        const std::string plain(platform);
        return (set->SupportsDevice(plain + "_900p") || set->SupportsDevice(plain + "_1080p")) &&
               !set->SupportsDevice(plain);
    };
    return madeFor("windows") || madeFor("macosx") ? height : 0;
}

void CProject::SetHighDefinitionSource(int32_t (*source)())
{
    g_HighDefinitionSource = source ? source : &HighDefinitionFromRoot;
}

void CProject::RequestInputReset()
{
    g_ResetInputAtNextFrame.store(true, std::memory_order_release);
}

bool CProject::IsInputResetRequested()
{
    return g_ResetInputAtNextFrame.load(std::memory_order_acquire);
}

bool CProject::TakeInputResetRequest()
{
    return g_ResetInputAtNextFrame.exchange(false, std::memory_order_acq_rel);
}

void CProject::SetHostActive(bool active)
{
    if (active)
        RequestInputReset();
    // Time spent in another window is not play time.
    if (m_CurrentGameContent)
        m_CurrentGameContent->SetPaused(!active);
}

bool CProject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        CreateField("", "StartUp Hierarchy", &CProject::m_StartUpHierarchy) |
        FieldDescription("Select a hierarchy to load as the first one when the game is launched."));
    type->AddField(
        CreateField("", "Common ZoomScene", &CProject::m_CommonZoomScene) |
        FieldDescription("Default zoom scene to be used if a custom one is not set for a location."));
    type->AddField(CreateField("", "is_ce", &CProject::m_IsCE) | FieldFlags(0x1));
    type->AddField(CreateField("", "Survey", &CProject::m_Survey) | FieldFlags(0x1));
    type->AddField(CreateField("", "Widescreen Project", &CProject::m_WidescreenProject));
    type->AddField(CreateField("", "Native Resolution", &CProject::m_NativeResolution) | FieldFlags(0x40));
    type->AddField(CreateField("", "Game name", &CProject::m_GameName));
    type->AddField(CreateField("", "Company name", &CProject::m_CompanyName));
    type->AddField(CreateField("", "Version", &CProject::m_Version));
    type->AddField(CreateField("", "Override Scene Deformation", &CProject::m_OverrideSceneDeformation));
    type->AddField(CreateField("", "Auto-Login Credentials", &CProject::m_AutoLoginCredentials) |
                   FieldFlags(0x40));
    type->AddField(CreateField("", "In Game Menu Class Name", &CProject::m_InGameMenuClassName) |
                   FieldFlags(0x40));
    type->AddField(CreateField("", "Screen scroll speed", &CProject::m_ScreenScrollSpeed) |
                   FieldDescription("Speed of scrolling the screen with item"));
    type->AddField(CreateField("", "Cheat Profile Name", &CProject::m_CheatProfileName));
    type->AddField(CreateField("", "Default sound volume", &CProject::m_DefaultSoundVolume));
    type->AddFunction(CreateFunction("QueryRenderToBitmap", &CProject::QueryRenderToBitmap));
    for (const char* name : {"OnFocusLost", "OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone",
                             "OnOpenDialog", "SwitchMap", "OnShowDialog", "OnHideDialog"})
        type->AddTrigger(CreateTrigger<>(name));
    type->AddFunction(CreateFunction("NotifyOnFadeOutEnd", &CProject::NotifyOnFadeOutEnd));
    type->AddFunction(CreateFunction("OnInGameMenuDialogHide", &CProject::OnInGameMenuDialogHide));
    type->AddFunction(CreateFunction("DoSwitchMap", &CProject::DoSwitchMap));
    type->AddTrigger(CreateTrigger<>("UpdateWorkingThread"));
    type->AddField(
        CreateField("Event Reporting", "Enable Event Reporting", &CProject::m_EnableEventReporting) |
        FieldFlags(0x1));
    type->AddField(CreateField("Event Reporting", "Tracked Users", &CProject::m_TrackedUsers) |
                   FieldFlags(0x1));
    type->AddField(CreateField("Event Reporting", "Reporting Period Low", &CProject::m_ReportingPeriodLow) |
                   FieldFlags(0x1));
    type->AddField(CreateField("Event Reporting", "Reporting Period High", &CProject::m_ReportingPeriodHigh) |
                   FieldFlags(0x1));
    type->AddField(CreateField("Event Reporting", "Reporting App ID", &CProject::m_ReportingAppId) |
                   FieldFlags(0x1));
    type->AddField(CreateField("", "Extern References", &CProject::m_ExternReferences) | FieldFlags(0x1));
    return true;
}

// Files written before the fields had their groups name them with another group path: the field of that
// name is taken whatever group the file gives.
bool CProject::LoadMissingField(const std::string& name, const std::string& groupPath,
                                const std::string& text)
{
    for (const auto& field : GetTypeInfo()->GetFields())
    {
        if (field->GetName() == name)
        {
            field->LoadFromString(this, text.c_str(), GetPropertyInstanceTag(), nullptr);
            return true;
        }
    }
    return CHierarchyRoot::LoadMissingField(name, groupPath, text);
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CProject::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyRoot::Initialize(hierarchy);
    std::shared_ptr<CProject> self = GetSelfAs<CProject>();
    SceneServices().m_Project = self;
    if (SceneServices().m_Environment != nullptr)
    {
        int32_t useSave = 0;
        if (std::shared_ptr<IConfig> config = SceneServices().m_Config)
        {
            config->GetInt("USE_SAVE", useSave);
            config->GetBool("GenerateScreenshots", m_GenerateScreenshots);
        }
        m_SavingDisabled = useSave == 0;
    }
    if (hierarchy)
    {
        hierarchy->SetProject(self);
        if (!hierarchy->GetCreationFlag1())
        {
            if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
                profiles->SetProject(self);
        }
    }
}

void CProject::Destroy()
{
    CHierarchyRoot::Destroy();
}

void CProject::OnLoad()
{
    CHierarchyRoot::OnLoad();
    UpdateFullscreenDimensions();
    const double sw = m_FrontSize.m_Width;
    const double sh = m_FrontSize.m_Height > 0 ? m_FrontSize.m_Height : 1;
    const double s = sw / sh;
    if (m_WidescreenProject && IsScreenWide())
    {
        const SScreenSize native = GetNativeResolution();
        const double nw = native.m_Width;
        const double nh = native.m_Height;
        const double r = nw / nh;
        const int32_t highDefinition = g_HighDefinitionSource();
        double backW = Nearest(std::min(s * nh, nw));
        double backH = Nearest(nh);
        double windowW = backW;
        double windowH = backH;
        if (highDefinition > 0)
        {
            const double h = highDefinition;
            backW = Nearest(std::min(s, r) * h);
            backH = h;
            if (sh > 1024)
            {
                windowW = Nearest(std::min(s, r) * 900);
                windowH = 900;
            }
        }
        m_BackBufferSize = {MakeEven(backW), MakeEven(backH)};
        m_WindowSize = {MakeEven(windowW), MakeEven(windowH)};
        m_WidescreenSize = {
            MakeEven(Nearest(std::min<double>(m_BackBufferSize.m_Width, s * m_BackBufferSize.m_Height))),
            MakeEven(m_BackBufferSize.m_Height)};
    }
    else
    {
        m_BackBufferSize = m_WindowSize = m_WidescreenSize = kDefaultScreen;
    }
    m_WindowFitsWorkArea =
        m_WorkAreaSize.m_Width >= m_WindowSize.m_Width && m_WorkAreaSize.m_Height >= m_WindowSize.m_Height;
}

// ---- Screen ----------------------------------------------------------------------------------------------

SScreenSize CProject::GetNativeResolution()
{
    return CurrentProjectNativeResolution();
}

SScreenSize CProject::GetProjectNativeResolution() const
{
    uint32_t index = m_NativeResolution;
    if (index > 2)
    {
        // Indexing past the table would read beyond it; the field's default serves instead.
        TV_LOG_WARNING(1, "Native Resolution %u is out of range, using %u", index, kDefaultNativeResolution);
        index = kDefaultNativeResolution;
    }
    return kNativeResolutions[index];
}

const SScreenSize& CProject::GetBaseScreenSize()
{
    return CurrentProjectBaseScreenSize();
}

const SScreenSize& CProject::GetWideScreenSize()
{
    return CurrentProjectWideScreenSize();
}

bool CProject::IsWideScreenInUse()
{
    std::shared_ptr<CProject> project = GetInstance();
    return project && project->m_WidescreenProject && IsScreenWide();
}

float CProject::GetScreenScrollSpeed()
{
    return CurrentProjectScrollSpeed();
}

void CProject::UpdateFullscreenDimensions()
{
    const SScreenMetrics metrics = g_ScreenMetricsSource();
    m_FrontSize = metrics.m_Screen;
    m_WorkAreaSize = metrics.m_WorkArea;
    TV_LOG_INFO(1, "Screen(%d, %d), WorkArea(%d, %d)", m_FrontSize.m_Width, m_FrontSize.m_Height,
                m_WorkAreaSize.m_Width, m_WorkAreaSize.m_Height);
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    int32_t width = 0;
    int32_t height = 0;
    if (renderer && renderer->FindDisplayMode(m_FrontSize.m_Width, m_FrontSize.m_Height, 0, width, height) &&
        width > 0 && height > 0)
    {
        TV_LOG_INFO(1, "Selected mode for fullscreen: %dx%d", width, height);
        m_FrontSize = {width, height};
    }
    ReconfigureInput();
}

void CProject::ApplyDisplayModes()
{
    std::shared_ptr<IConfig> config = SceneServices().m_Config;
    bool disabled = false;
    if (config && config->GetBool("DISABLE_FULLSCREEN", disabled))
        m_FullscreenDisabled = disabled;
    if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
        renderer->SetFullScreenMode(m_FrontSize.m_Width, m_FrontSize.m_Height, m_BackBufferSize.m_Width,
                                    m_BackBufferSize.m_Height, m_WindowSize.m_Width, m_WindowSize.m_Height);
}

void CProject::ApplyFullscreenSetting(bool wanted)
{
    if (m_FullscreenDisabled)
        return;
    const bool target = wanted || !m_WindowFitsWorkArea;
    UpdateFullscreenDimensions();
    if (target == m_FullscreenNow)
        return;
    ToggleFullscreen();
}

void CProject::ToggleFullscreen()
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    // The renderer changes the window; a refused switch leaves the flag as the screen really is.
    if (!renderer || !renderer->SetFullScreen(!m_FullscreenNow))
        return;
    m_FullscreenNow = !m_FullscreenNow;
    // The platform cursor's pictures are made for the display they are shown on.
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->OnDisplayModeChanged();
    ReconfigureInput();
}

void CProject::SetAspectCorrection(bool on)
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer || !renderer->SetKeepAspect(on))
        return;
    m_AspectCorrection = on;
    ReconfigureInput();
}

bool CProject::NeedsLetterbox() const
{
    // The host's window, not the windowed mode's size: in full screen it is the screen the picture fills.
    IHost* host = SceneServices().m_Host;
    if (m_NativeResolution != 0 || !m_FullscreenNow || !host || host->GetClientHeight() <= 0 ||
        m_BackBufferSize.m_Height == 0)
        return false;
    return static_cast<float>(host->GetClientWidth()) / static_cast<float>(host->GetClientHeight()) !=
           static_cast<float>(m_BackBufferSize.m_Width) / static_cast<float>(m_BackBufferSize.m_Height);
}

void CProject::ReconfigureInput()
{
    // Window pixels to base-screen units, placed as the renderer places the picture in the window: letterboxed
    // with aspect correction, stretched without it, and cut at the sides for a wide base in a narrower window.
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    IHost* host = SceneServices().m_Host;
    IInputPositionsTransformer* transformer = input ? input->GetPositionsTransformer() : nullptr;
    const SScreenSize& base = GetBaseScreenSize();
    if (!transformer || !host || base.m_Width <= 0 || base.m_Height <= 0)
        return;
    int32_t clientWidth = host->GetClientWidth();
    int32_t clientHeight = host->GetClientHeight();
    // In full screen the picture covers the renderer's full-screen mode, whatever size the window system
    // still reports for the window (it may report the window's size from before the switch).
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    std::shared_ptr<IGfxRenderer> renderer = m_FullscreenNow ? SceneServices().m_Renderer : nullptr;
    if (renderer && renderer->GetFullScreenResolution(screenWidth, screenHeight) && screenWidth > 0 &&
        screenHeight > 0)
    {
        clientWidth = screenWidth;
        clientHeight = screenHeight;
    }
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    const SInputMapping mapping =
        ComputeInputMapping(base.m_Width, base.m_Height, clientWidth, clientHeight, m_AspectCorrection);
    transformer->SetInsideRect(mapping.m_AreaMin, mapping.m_AreaMax);
    transformer->SetClampRect(mapping.m_AreaMin, mapping.m_AreaMax);
    transformer->SetOffset(mapping.m_Offset);
    transformer->SetScale(mapping.m_Scale);
}

CProject::SInputMapping CProject::ComputeInputMapping(int32_t baseWidth, int32_t baseHeight, int32_t clientWidth,
                                                      int32_t clientHeight, bool aspectCorrection)
{
    const float w0 = static_cast<float>(baseWidth);
    const float h0 = static_cast<float>(baseHeight);
    SInputMapping mapping;
    // Positions are compared in base units, where the picture always spans the base rectangle: a pointer on
    // a black bar lies outside the game area.
    mapping.m_AreaMax = vec2{w0, h0};
    if (clientWidth == baseWidth && clientHeight == baseHeight)
        return mapping;
    const float bw = static_cast<float>(clientWidth);
    const float bh = static_cast<float>(clientHeight);
    const float baseAspect = w0 / h0;
    const float windowAspect = bw / bh;
    float ox = 0.0f;
    float oy = 0.0f;
    if (aspectCorrection)
    {
        if (baseAspect < windowAspect)
            ox = (bw - baseAspect * bh) * 0.5f;
        else
            oy = (bh - bw / baseAspect) * 0.5f;
    }
    else if (baseAspect > 1.4f && windowAspect < baseAspect)
    {
        ox = windowAspect >= 1.3f ? (bw - baseAspect * bh) * 0.5f
                                  : (bw - windowAspect * baseAspect * bh / 1.3333334f) * 0.5f;
    }
    mapping.m_Offset = vec2{ox, oy};
    mapping.m_Scale = vec2{w0 / (bw - 2.0f * ox), h0 / (bh - 2.0f * oy)};
    return mapping;
}

void CProject::PaintWindow()
{
    TV_LOG_INFO(1, "PaintWindow");
    if (!m_FullscreenNow)
        return;
    if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
        renderer->PaintWindowImage();
}

void CProject::ShowBadScreenSizeDialog()
{
    std::shared_ptr<CDialog> notice = FindDialog("CInfoBadScreenSizeDialog");
    if (!notice)
        return;
    notice->ShowDialog(std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy), kDialogFade);
}

bool CProject::RequestWindowCapture()
{
    if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
        renderer->RequestFrameCapture();
    return true;
}

// ---- Accessors -------------------------------------------------------------------------------------------

std::string CProject::GetProfileFolderName() const
{
    return m_GameName + (m_Survey ? "/Survey" : m_IsCE ? "/CE" : "/SE");
}

bool CProject::IsCheatProfileName(const std::string& name) const
{
    return !m_CheatProfileName.empty() && CompareNoCase(name.c_str(), m_CheatProfileName.c_str()) == 0;
}

std::shared_ptr<IHierarchy> CProject::GetActiveHierarchy() const
{
    return m_ActiveHierarchy;
}

void CProject::CancelDialogs()
{
    if (const auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(GetActiveHierarchy()))
        hierarchy->HideDialog(nullptr, true, 0.0f);
}

bool CProject::IsInHOGame() const
{
    return m_CurrentNode && m_CurrentNode->GetTypeInfo().get() == CProject_HOGame::GetStaticTypeInfoPtr();
}

int32_t CProject::GetCurrentLocationKind() const
{
    const CProject_Hierarchy* node = m_CurrentNode.get();
    if (node == nullptr)
        return 8;
    if (node->IsKindOf(CProject_Location::GetStaticTypeInfoPtr()))
        return 0;
    if (node->IsKindOf(CProject_HOGame::GetStaticTypeInfoPtr()))
        return 1;
    if (node->IsKindOf(CProject_CutScene::GetStaticTypeInfoPtr()))
        return 2;
    if (node->IsKindOf(CProject_MiniGame::GetStaticTypeInfoPtr()))
        return 3;
    if (node->IsKindOf(CProject_Diary::GetStaticTypeInfoPtr()))
        return 4;
    if (node->IsKindOf(CProject_Zoom::GetStaticTypeInfoPtr()))
        return 5;
    if (node->IsMainMenu())
        return 6;
    if (node->IsKindOf(CProject_Dialogs::GetStaticTypeInfoPtr()))
        return 7;
    return 8;
}

void CProject::AddTemplatesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (m_TemplatesHierarchy)
    {
        TV_LOG_ERROR(1, "Trying to add another instance of templates hierarchy! Skipping!");
        return;
    }
    m_TemplatesHierarchy = hierarchy;
}

void CProject::RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings)
{
    if (!m_TapSettings.expired())
    {
        TV_LOG_ERROR(1, "TapSettings already registered! Skipping!");
        return;
    }
    m_TapSettings = settings;
}

std::shared_ptr<CProject_TapSettings> CProject::GetTapSettings() const
{
    return m_TapSettings.lock();
}

std::shared_ptr<CHierarchy> CProject::FindProjectNodeFor(const CProject_Hierarchy* node) const
{
    auto it = m_Nodes.find(node);
    if (it != m_Nodes.end())
        return it->second.m_Hierarchy;
    std::shared_ptr<CProject_GameContent> content = FindOwningGameContent(node);
    return content ? content->GetHierarchyOfNode(node) : nullptr;
}

void CProject::SetLoadedHierarchy(const std::shared_ptr<CProject_Hierarchy>& node,
                                  const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!node)
        return;
    if (std::find(m_NodeOwners.begin(), m_NodeOwners.end(), node) == m_NodeOwners.end())
        m_NodeOwners.push_back(node);
    m_Nodes[node.get()] = SHierarchyRecord{true, hierarchy, node->GetFileName(), false, false};
}

bool CProject::BelongsToGameContent(const CHierarchyObject* object)
{
    for (const CHierarchyObject* parent = object ? object->GetParentPtr() : nullptr; parent != nullptr;
         parent = parent->GetParentPtr())
    {
        if (parent->GetTypeInfo()->GetName() == "CProject_GameContent")
            return true;
    }
    return false;
}

void CProject::ExitToMainMenu()
{
    if (!m_CurrentGameContent)
        return;
    // A load or save still running would otherwise race the switch out of its content.
    m_CurrentGameContent->WaitForAsyncTask();
    if (auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy); hierarchy && hierarchy->GetTopDialog())
        hierarchy->HideDialog(nullptr, false, 1.0f);
    // The next frame turns the request into the switch to the main menu; while it stands, leaving does not save.
    m_MainMenuRequest = true;
}

void CProject::SetPendingSwitch(const std::shared_ptr<CProject_Hierarchy>& node)
{
    m_ContentStartRequest = true;
    m_ContentStartNode = node;
}

// ---- IHierarchyProject -----------------------------------------------------------------------------------

void CProject::DestroyObjectLater(const std::weak_ptr<CHierarchyObject>& object)
{
    m_DeferredDestruction.push_back(object);
}

bool CProject::PlayGameSound(const std::string& name)
{
    return CProject_MechanicsSounds::PlayGameSound(name);
}

void CProject::RegisterMechanicsSound(const std::string& name)
{
    CProject_MechanicsSounds::RegisterGameSound(name);
}

// ---- Reflected functions ---------------------------------------------------------------------------------

void CProject::QueryRenderToBitmap()
{
    ++m_RenderToBitmapRequests;
    // The renderer serves the request in a later pass over its window target, where it keeps the window's
    // picture for repainting the window while the game does not draw.
    if (std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
        renderer->RequestWindowCapture();
}

// ---- Loading ---------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<CProject_Hierarchy>> CProject::CollectNodes() const
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectSubtree(objects);
    std::vector<std::shared_ptr<CProject_Hierarchy>> nodes;
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(object))
            nodes.push_back(node);
    }
    return nodes;
}

bool CProject::SetStartUpHierarchy(const std::string& name)
{
    for (const std::shared_ptr<CProject_Hierarchy>& node : CollectNodes())
    {
        if (node->GetCheat() == name || node->GetName() == name || node->GetPath() == name)
        {
            m_StartUpHierarchy = reference_ptr<CProject_Hierarchy>(node);
            m_StartHierarchyOverridden = true;
            TV_LOG_INFO(1, "Startup hierarchy changed to %s", node->GetPath().c_str());
            return true;
        }
    }
    return false;
}

void CProject::LoadNodeSync(SHierarchyRecord& record)
{
    TV_LOG_INFO(3, "Project: loading sync: %s", record.m_FileName.c_str());
    record.m_Hierarchy->Load(record.m_FileName, true);
    record.m_LoadPending = false;
}

void CProject::OverrideStartWithLandingPage()
{
    // A build that names a landing page starts there when the game's configuration turns it on ("showPAC").
    ISceneEnvironment* environment = SceneServices().m_Environment;
    const std::shared_ptr<ILoadInfo> loadInfo = environment ? environment->GetLoadInfo(true) : nullptr;
    const std::shared_ptr<CBuildSettings_LoadInfo> record = loadInfo ? loadInfo->GetLoadInfo() : nullptr;
    const std::shared_ptr<CProject_LandingPage> page = record ? record->GetLandingPage() : nullptr;
    const std::shared_ptr<IJSONManager> json = page ? SceneServices().m_JSONManager : nullptr;
    std::string showPac;
    if (!json || !json->GetString("showPAC", showPac) || showPac.empty() || !StringToBool(showPac))
        return;
    m_StartUpHierarchy = reference_ptr<CProject_Hierarchy>(page);
    m_StartHierarchyOverridden = true;
    TV_LOG_INFO(0, "Overwrite starting hierarchy");
}

void CProject::LoadProject()
{
    TV_PROFILE_SCOPE("LoadProject");
    ApplyDisplayModes();
    ReconfigureInput();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (profiles)
    {
        profiles->SetGameFolder(GetProfileFolderName());
        profiles->SetCompanyFolder(m_CompanyName);
        profiles->LoadProfiles();
        SetAspectCorrection(profiles->IsAspectCorrection());
        ApplyFullscreenSetting(profiles->IsFullscreen());
    }
    if (!m_StartHierarchyOverridden)
        OverrideStartWithLandingPage();
    const std::shared_ptr<CRttiClass> start = m_StartUpHierarchy.lock();
    for (const std::shared_ptr<CProject_Hierarchy>& node : CollectNodes())
    {
        if (node->IsKindOf(CProject_Zoom::GetStaticTypeInfoPtr()) || node->GetFileName().empty() ||
            BelongsToGameContent(node.get()))
            continue;
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        hierarchy->SetProject(GetSelfAs<CProject>());
        hierarchy->SetProjectNode(node);
        hierarchy->SetInstanceTag(m_HierarchyInstance);
        hierarchy->SetName(node->GetFileName());
        m_NodeOwners.push_back(node);
        SHierarchyRecord& record = m_Nodes[node.get()];
        record = SHierarchyRecord{false, hierarchy, node->GetFileName(), true, false};
        // The start-up hierarchy, the main menu and the templates are needed before the first frame; a node
        // that is more than one of them (the usual start-up main menu) is loaded once.
        const bool mainMenu = NameHas(node->GetName(), "MainMenu") || node->IsMainMenu();
        const bool templates = node->IsKindOf(CProject_Templates::GetStaticTypeInfoPtr());
        if (start.get() == node.get() || mainMenu || templates)
            LoadNodeSync(record);
        if (node->IsMainMenu())
            m_MainMenuNode = node;
        if (templates)
            AddTemplatesHierarchy(hierarchy);
    }
    std::shared_ptr<CProject> self = GetSelfAs<CProject>();
    m_LoadTaskRunning.store(true, std::memory_order_release);
    if (BackgroundJobsFinishWhereStarted())
    {
        // Finished before this call returns, the load runs here: a thread started only to be joined at once
        // cost the run a thread's start, stack and allocator arena for nothing done beside it.
        DoLoadProject();
    }
    else
    {
        try
        {
            std::thread loader([self]() { self->DoLoadProject(); });
            loader.detach();
        }
        catch (...)
        {
            m_LoadTaskRunning.store(false, std::memory_order_release);
            DoLoadProject();
        }
    }
    // From here on the project hears every key after the widgets, and every touch tap; the three-finger
    // "one, two, three" gesture is recognised wherever it happens, for the cheat key panel.
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr)
    {
        manager->AddListener(self, {GESTURE_ONE_TWO_THREE});
        // Items picked up by a tap are held over the inventory's icon.
        manager->SetHeldItemSource(CInventoryHeldItems::Shared());
    }
}

void CProject::DoLoadProject()
{
    // A host that keeps a device awake or shows a busy mark while work runs does so for the load; the
    // desktop host answers with none.
    IHost* host = SceneServices().m_Host;
    {
        const std::shared_ptr<IHostActivity> activity = host ? host->BeginActivity("Project Loading") : nullptr;
        DoLoadProjectNodes();
        if (host && activity)
            host->EndActivity(activity);
    }
    // The load is over only once the host has heard so and this thread lets go of its activity: whoever
    // waited for the load may go on to end the host.
    m_LoadTaskRunning.store(false, std::memory_order_release);
}

void CProject::ResetActiveWidgetsFilter()
{
    // Whatever limited the player's touches in the last place (a dialog, a minigame, a tutorial) does not
    // follow them into the next.
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr)
        manager->GetActiveWidgetsFilter()->ClearAll();
}

void CProject::DoLoadProjectNodes()
{
    TV_PROFILE_SCOPE("DoLoadProject");
    const bool async = m_LoadTaskRunning.load(std::memory_order_acquire);
    if (async)
    {
        TV_LOG_INFO(2, "Project: Async loading executed");
    }
    else
    {
        TV_LOG_WARNING(3, "Project: Failed to create async loading task!");
        TV_LOG_INFO(2, "Project: Sync loading executed");
    }
    for (auto& [node, record] : m_Nodes)
    {
        if (!record.m_LoadPending)
            continue;
        record.m_Hierarchy->Load(record.m_FileName, true);
        record.m_LoadPending = false;
        if (const auto* dialogs = dynamic_cast<const CProject_Dialogs*>(node))
            AddDialogHierarchy(dialogs->GetContentType(), record.m_Hierarchy);
        if (std::shared_ptr<CProject_Achievements> achievements =
                DynamicCast<CProject_Achievements>(node->GetSelf()))
        {
            SetAchievements(achievements);
            achievements->SetHierarchy(record.m_Hierarchy);
        }
    }
    TV_LOG_INFO(3, "Cached maps %d", static_cast<int32_t>(m_Nodes.size()));
    RegisterGameContents();
    bool contentFound = false;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        contentFound = contentFound || object->GetTypeInfo()->GetName() == "CProject_GameContent";
    if (!contentFound)
        TV_LOG_ERROR(2, "Game content not found!");
    if (async)
        TV_LOG_INFO(2, "Project: Async loading done");
    else
        TV_LOG_INFO(2, "Project: Sync loading done");
}

void CProject::LoadStartUpHierarchy()
{
    std::shared_ptr<IHierarchy> active;
    LoadStartUpHierarchy(active);
}

void CProject::CreateCursorObject()
{
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    auto active = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    std::shared_ptr<CHierarchyRoot> top = active ? active->GetRoot() : nullptr;
    std::shared_ptr<CHierarchyObject> scene;
    for (uint32_t i = top ? top->GetChildCount() : 0; i > 0 && !scene; --i)
    {
        std::shared_ptr<CHierarchyObject> child = top->GetChild(i - 1);
        if (child && child->IsKindOf(CBaseScene2D::GetStaticTypeInfoPtr()))
            scene = child;
    }
    // The new object asks for the default picture as it is made, before the cursor has it: the cursor is
    // told first that one is on its way, as it is at a switch when the old location lets its own go.
    if (cursor && scene)
        cursor->SetCursorObject(std::weak_ptr<CCursorObject>());
    std::shared_ptr<CHierarchyObject> object;
    if (scene && FindTypeInfo("CCursorObject"))
        object = active->CreateObject("CCursorObject", "CCursorObject", scene);
    m_CursorObject = object;
    if (cursor)
        cursor->SetCursorObject(std::dynamic_pointer_cast<CCursorObject>(object));
}

void CProject::LoadStartUpHierarchy(std::shared_ptr<IHierarchy>& active)
{
    m_RenderToBitmapCountdown = 2.0f;
    std::shared_ptr<CProject_Hierarchy> start = DynamicCast<CProject_Hierarchy>(m_StartUpHierarchy.lock());
    if (start)
    {
        if (BelongsToGameContent(start.get()))
        {
            // The content's maps come from the background load: wait for it, then load them fresh.
            while (m_LoadTaskRunning.load(std::memory_order_acquire))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_CurrentGameContent = FindOwningGameContent(start.get());
            if (m_CurrentGameContent)
                m_CurrentGameContent->LoadGame(false);
            m_GameLoaded = true;
        }
        else
        {
            for (auto& [node, record] : m_Nodes)
            {
                if (NameHas(node->GetName(), "MainMenu") || node->IsMainMenu())
                {
                    // The menu's pictures are read ahead: decoded while the start-up location shows, each
                    // uploaded when it is first drawn, so that the first frame waits only for its own.
                    const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
                    if (renderer)
                        renderer->OpenPictureBatch();
                    record.m_Hierarchy->LoadResources();
                    record.m_Hierarchy->UnloadResources();
                    if (renderer)
                        renderer->ClosePictureBatchAhead();
                    break;
                }
            }
        }
        m_CurrentNode = start;
        if (!start->GetFileName().empty())
        {
            m_ActiveHierarchy = FindProjectNodeFor(start.get());
            if (!m_ActiveHierarchy && m_CurrentGameContent)
                m_ActiveHierarchy = m_CurrentGameContent->GetHierarchyOfNode(start.get());
            if (m_ActiveHierarchy)
            {
                // A game that starts in one of its content's locations (no menu before it) has its HUD put
                // there, as a switch into the location would: no frame updates the HUD's own hierarchy.
                const std::string_view className = start->GetTypeInfo()->GetName();
                if (className != "CProject_Hierarchy" && className != "CProject_CutScene" &&
                    className != "CProject_CutSceneWorkingThread" && className != "CProject_LandingPage")
                    MoveHUDToLocation(false, true);
                CreateCursorObject();
                std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
                if (renderer)
                    TV_LOG_INFO(1, "before load res %d", renderer->GetLoadedTextureCount());
                m_ActiveHierarchy->LoadResources();
                if (renderer)
                {
                    renderer->FreeUnusedResources(false);
                    TV_LOG_INFO(1, "after load res %d", renderer->GetLoadedTextureCount());
                }
                m_Switchers.clear();
                CollectSwitchers();
                ResetActiveWidgetsFilter();
                if (BelongsToGameContent(start.get()))
                    ReportAchievementEvent(GetSelf(), EAchievementEvent::Enter, EAchievementCategory::Level,
                                           start, -1.0f);
                m_ActiveHierarchy->EnterLocation();
                IInGameConsole::GetInstance()->SetHierarchy(m_ActiveHierarchy);
            }
        }
    }
    active = m_ActiveHierarchy;
}
} // namespace Tovra
