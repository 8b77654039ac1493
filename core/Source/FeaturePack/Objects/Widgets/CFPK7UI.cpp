/*
 * Stretches page widgets over their 2-D scene and turns location entries, key releases and
 * hidden-object wins into runs of named action lists. A page gets its geometry at creation or
 * load; later EnterLocation raises a flag that the next Update consumes to run OnEnteredLocation
 * once. The tracker works in two stages: its load connects it to the scenes' minigame-loaded
 * triggers, and the first of these makes Init connect the wins instead. Triggers and functions are
 * tied together by name, so a function must be registered under the very text it is connected
 * with.
 */
#include "core/Source/FeaturePack/Objects/Widgets/CFPK7UI.h"

#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/FeaturePack/Objects/Widgets/FeaturePackWidgetsShared.h"
#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPK7UI, 4)
TV_RTTI_IMPLEMENT(CFPK7Dashboard, 0)
TV_RTTI_IMPLEMENT(CFPK7MoreGames, 0)
TV_RTTI_IMPLEMENT(CFPK7KeyTrigger, 0)
TV_RTTI_IMPLEMENT(CFPK7HoTracker, 0)

namespace
{
// One constant serves both the registration and the connection or firing of a name, so a renamed
// one changes in both places at once.
constexpr const char* kK7OnOpen = "OnOpen";
constexpr const char* kK7OnClose = "OnClose";
constexpr const char* kK7DoShowDialogNotify = "DoShowDialogNotify";
constexpr const char* kK7OnShowDialog = "OnShowDialog";
constexpr const char* kK7OnMinigameLoaded = "OnMinigameLoaded";
constexpr const char* kK7OnWin = "OnWin";
constexpr const char* kK7Init = "Init";
constexpr const char* kK7OnHoSceneFinished = "OnHoSceneFinished";
constexpr const char* kK7OnHoGameFinished = "OnHoGameFinished";

void AddK7EventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    // No member pointer is given: the list exists only as a named field, the name being what
    // FireActions is later called with.
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// The location's hidden-object scenes; none without a hierarchy.
std::shared_ptr<CHierarchyObjectCollection> FindScenes(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy ? hierarchy->FindObjectsOfType(CHOInstance::GetStaticTypeInfo()) : nullptr;
}
} // namespace

// ---- CFPK7UI
// ------------------------------------------------------------------------------------------------

bool CFPK7UI::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Scaled Container", &CFPK7UI::m_ScaledContainer)) |
        FieldDescription(
            "Scale of this container will be adjusted to match height of the tallest drawn element.");
    AddK7EventList(type, kK7OnOpen);
    AddK7EventList(type, kK7OnClose);
    return true;
}

// The page comes by value, so the reset gives up this call's share only: a caller with its own
// copy still holds the page, and m_Page is not touched.
int32_t CFPK7UI::ShowPlatformUI(PlatformPage page)
{
    page.reset();
    return 0;
}

void CFPK7UI::Layout()
{
    rect covered;
    if (!FindCoveredSceneRect(*this, covered))
        return;
    const float width = covered.right - covered.left;
    const float height = covered.bottom - covered.top;
    int clientWidth = 0;
    int clientHeight = 0;
    GetWindowClientSize(clientWidth, clientHeight);
    m_WindowHeightInPixels = clientHeight;
    // Without a window there are no pixels to measure in: the scale stays 1 and the width 0.
    if (clientHeight > 0 && height > 0.0f)
    {
        // With a covered area of 1366 x 768 units in a window 1080 pixels high, the width is 1080
        // * 1366 / 768 = 1920.9, cut to 1920, and one pixel is 768 / 1080 = 0.711 units. Both axes
        // take the vertical ratio; the window's width plays no part.
        m_SceneWidthInPixels = static_cast<int32_t>(static_cast<float>(clientHeight) * width / height);
        m_UnitsPerPixelX = m_UnitsPerPixelY = height / static_cast<float>(clientHeight);
    }
    else
    {
        m_SceneWidthInPixels = 0;
        m_UnitsPerPixelX = m_UnitsPerPixelY = 1.0f;
    }
    // Rotation and scale return to neutral so that the width and height below mean scene units: a
    // loaded scale of 2 would make the page twice as large as the scene it should cover.
    SetPosition(vec2{covered.left, covered.top});
    SetRotation(0.0f);
    SetWidth(width);
    SetHeight(height);
    SetNoInput(false);
    SetScale(vec2{1.0f, 1.0f});
}

// A page that dies between its entry and its update takes its share off the shared counter. Left
// in, the count could never return to 0 and Update would lose its quick way out for the other
// pages.
CFPK7UI::~CFPK7UI()
{
    if (m_EnteredLocationPending)
        --s_EntriesPending;
}

void CFPK7UI::Update(float frameTime)
{
    // In nearly every frame no page waits: the widget's update is then the whole of it, reached as a tail
    // call, without a frame of this one between. An entry made during that update waits for the next.
    if (s_EntriesPending == 0 || !m_EnteredLocationPending)
        return CWidget::Update(frameTime);
    CWidget::Update(frameTime);
    // Read again after the widget's update: had the entry been consumed in the meantime, going on
    // would lower the unsigned counter twice for one entry.
    if (!m_EnteredLocationPending)
        return;
    // Flag and counter are settled before the hook runs, so an entry made from inside
    // OnEnteredLocation is counted anew and served by the next update.
    m_EnteredLocationPending = false;
    --s_EntriesPending;
    OnEnteredLocation();
}

// Entries repeated before an update collapse into one. The guard keeps the counter equal to the
// number of pages whose flag is set, which the destructor and Update rely on.
void CFPK7UI::EnterLocation()
{
    if (m_EnteredLocationPending)
        return;
    m_EnteredLocationPending = true;
    ++s_EntriesPending;
}

void CFPK7UI::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (loading)
        return;
    // Layout may stop early without a scene, and OnLaidOut still follows, so an override can't
    // take fresh geometry for granted.
    Layout();
    OnLaidOut();
}

void CFPK7UI::OnLoad()
{
    CWidget::OnLoad();
    Layout();
    OnLaidOut();
}

// Whatever size Layout gave the page, no point counts as inside it, so a hit test that asks here
// never picks the page.
bool CFPK7UI::IsPointInside(float, float)
{
    return false;
}

void CFPK7UI::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_SIMPLE_TOUCH);
}

// ---- CFPK7Dashboard
// -----------------------------------------------------------------------------------------

bool CFPK7Dashboard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- CFPK7MoreGames
// -----------------------------------------------------------------------------------------

bool CFPK7MoreGames::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction(kK7DoShowDialogNotify, &CFPK7MoreGames::DoShowDialogNotify));
    return true;
}

void CFPK7MoreGames::OnLaidOut()
{
    const std::shared_ptr<CProject> project = FindProjectOf(*this);
    if (!project)
        return;
    // Unique: a page loaded again must not leave the project with one connection per load.
    project->ConnectUniqueTriggerTo(kK7OnShowDialog, this, kK7DoShowDialogNotify);
    // Remembered weakly, so the page does not keep the project alive, and the disconnect later
    // reaches the same project without searching for it again.
    m_NotifyingProject = project;
}

// A project that is already gone fails the lock and needs no disconnect. The reset makes a second
// call do nothing.
void CFPK7MoreGames::DisconnectDialogNotify()
{
    if (const std::shared_ptr<CRttiClass> project = m_NotifyingProject.lock())
        project->DisconnectTriggerFrom(kK7OnShowDialog, this, kK7DoShowDialogNotify);
    m_NotifyingProject.reset();
}

void CFPK7MoreGames::Destroy()
{
    DisconnectDialogNotify();
    CFPK7UI::Destroy();
}

void CFPK7MoreGames::DoShowDialogNotify()
{
    if (IsInActiveHierarchy(*this))
        SetShown(false);
}

void CFPK7MoreGames::OnEnteredLocation()
{
    FireActions(kK7OnOpen);
    // The close comes from the message loop, after this frame: the page may be gone by then.
    std::weak_ptr<CRttiClass> self = GetWeakSelf();
    ScheduleOnMainThread(
        [self = std::move(self)]
        {
            // The locked pointer also keeps the page alive while its actions run, even if one of
            // them drops the last other reference.
            if (const std::shared_ptr<CFPK7MoreGames> page =
                    std::dynamic_pointer_cast<CFPK7MoreGames>(self.lock()))
                page->FireActions(kK7OnClose);
        },
        0);
}

// ---- CFPK7KeyTrigger
// ----------------------------------------------------------------------------------------

bool CFPK7KeyTrigger::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Character", &CFPK7KeyTrigger::m_Character), kFieldPickedFromList));
    AddK7EventList(type, "OnKeyPressed");
    return true;
}

bool CFPK7KeyTrigger::KeyboardKeyUp(int32_t key)
{
    // Keys typed into the open console are the console's.
    if (IInGameConsole* console = IInGameConsole::GetInstance(); console != nullptr && console->GetFlag())
        return false;
    // The widget's own handling goes first: a key it takes never reaches the comparison, and the
    // trigger's list does not run for it.
    if (CWidget::KeyboardKeyUp(key))
        return true;
    if (key != m_Character)
        return false;
    FireActions("OnKeyPressed");
    return true;
}

// ---- CFPK7HoTracker
// -----------------------------------------------------------------------------------------

bool CFPK7HoTracker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    AddK7EventList(type, "OnTriggeredByHoScene");
    AddK7EventList(type, "OnTriggeredByHoGame");
    type->AddFunction(CreateFunction(kK7Init, &CFPK7HoTracker::Init));
    type->AddFunction(CreateFunction(kK7OnHoSceneFinished, &CFPK7HoTracker::OnHoSceneFinished));
    type->AddFunction(CreateFunction(kK7OnHoGameFinished, &CFPK7HoTracker::OnHoGameFinished));
    return true;
}

void CFPK7HoTracker::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (m_pHierarchy == nullptr || m_pHierarchy->IsDataOnly())
        return;
    const std::shared_ptr<CHierarchyObjectCollection> scenes = FindScenes(*this);
    for (uint32_t i = 0; scenes && i < scenes->GetCount(); ++i)
    {
        // Each scene is connected, with or without a minigame; that question is left to Init,
        // which runs once a minigame has loaded.
        if (const std::shared_ptr<CHierarchyObject> scene = scenes->GetAt(i))
            scene->ConnectUniqueTriggerTo(kK7OnMinigameLoaded, this, kK7Init);
    }
}

// The first scene to report its minigame serves them all. With scenes A, B and C, a report from A
// drops the three load connections and wires the wins of those that have a minigame; a later
// report from B then no longer comes here and can't re-arm a tracker that has already triggered.
void CFPK7HoTracker::Init()
{
    if (m_pHierarchy == nullptr)
        return;
    m_Triggered = false;
    const std::shared_ptr<CHierarchyObjectCollection> scenes = FindScenes(*this);
    for (uint32_t i = 0; scenes && i < scenes->GetCount(); ++i)
    {
        const std::shared_ptr<CHOInstance> scene = DynamicCast<CHOInstance>(scenes->GetAt(i));
        if (!scene)
            continue;
        // Dropped before the minigame test, so that scenes without one are disconnected too.
        scene->DisconnectTriggerFrom(kK7OnMinigameLoaded, this, kK7Init);
        if (!scene->HasHoMinigame())
            continue;
        scene->ConnectUniqueTriggerTo(kK7OnWin, this, kK7OnHoSceneFinished);
        // The scene's win is wired even when no minigame object is returned; only the second
        // connection depends on it.
        if (const std::shared_ptr<CHoMinigameBase> minigame = scene->GetHoMinigameBase())
            minigame->ConnectUniqueTriggerTo(kK7OnWin, this, kK7OnHoGameFinished);
    }
}

// The flag is raised before the actions run, so a win they cause finds the tracker closed. If the
// minigame's win comes first and the scene's follows, only "OnTriggeredByHoGame" plays.
void CFPK7HoTracker::Finish(const char* list)
{
    if (m_Triggered)
        return;
    m_Triggered = true;
    FireActions(list);
}

void CFPK7HoTracker::OnHoSceneFinished()
{
    Finish("OnTriggeredByHoScene");
}

void CFPK7HoTracker::OnHoGameFinished()
{
    Finish("OnTriggeredByHoGame");
}
} // namespace Tovra
