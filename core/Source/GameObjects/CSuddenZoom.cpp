/*
 * Runs a temporary zoom on a 2-D scene and moves a pupil panel after the pointer. A zoom starts
 * only after its scene and scenario are both found; from then on each update applies it again,
 * until the scenario's end trigger, a lost scenario, leaving the location or destruction ends it.
 * All four ways go through one release step, and m_Started decides whether there is anything to
 * release. The eye keeps no state between updates: it works out the pupil's place afresh from its
 * own position and the pointer.
 */
#include "core/Source/GameObjects/CSuddenZoom.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CWideScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSuddenZoom, 0)
TV_RTTI_IMPLEMENT(CEyeObject, 0)

namespace
{
// Registration, connecting and disconnecting all use this one name, so the scenario's trigger
// finds the registered handler and Release undoes exactly the link that the start made.
const char* const kZoomEndFunction = "OnScenarioEnd";
// A wide scene shown on a narrow screen is drawn shifted by this much.
constexpr float kNarrowScreenShift = -128.0f;

// Gives null when the hierarchy input or its manager is missing, so callers test the result. The
// shared references end on return and the raw pointer keeps nothing alive: use it at once and
// don't store it.
IActiveWidgetsFilter* ZoomInputFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}
} // namespace

// ---- CSuddenZoom ---------------------------------------------------------------------------------------

bool CSuddenZoom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Zooming Point", &CSuddenZoom::m_ZoomingPoint));
    type->AddField(CreateField("", "Magnification", &CSuddenZoom::m_Magnification));
    type->AddField(CreateField("", "Sudden Zoom Scenario", &CSuddenZoom::m_Scenario));
    type->AddFunction(CreateFunction(kZoomEndFunction, &CSuddenZoom::OnScenarioEnd));
    // The trigger and the action list below share the name "OnEnd", which OnScenarioEnd fires once
    // as a trigger and once as actions. Renaming one means changing its call there too.
    type->AddTrigger(CreateTriggerDef("OnEnd"));
    // In "Events", where action lists are found when they fire.
    type->AddField(SetFieldFlags(CreateField("Events", "OnEnd"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

CSuddenZoom::~CSuddenZoom() = default;

void CSuddenZoom::SetScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_Scenario = reference_ptr<CScenario>(scenario);
}

// All checks come before the first side effect, so a false return leaves the cursor, the input
// filter and the saved view untouched.
bool CSuddenZoom::StartSuddenZoom()
{
    if (m_Started)
    {
        TV_LOG_ERROR(1, "SuddenZoom %s already started!", GetPath().c_str());
        return false;
    }
    std::shared_ptr<CBaseScene2D> scene =
        DynamicCast<CBaseScene2D>(FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr()));
    if (!scene)
    {
        TV_LOG_ERROR(1, "SuddenZoom %s can not find scene!", GetPath().c_str());
        return false;
    }
    std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    if (!scenario)
    {
        TV_LOG_ERROR(1, "SuddenZoom %s hasn't scenario!", GetPath().c_str());
        return false;
    }
    scenario->ConnectUniqueTriggerTo("OnEnd", this, kZoomEndFunction, false);
    scenario->Play();
    // Update zooms only once m_Started is set, so these values are read before this zoom has
    // touched the view. Release writes them back.
    m_SavedViewPosition = scene->GetViewPosition();
    m_SavedViewSize = scene->GetViewSize();
    m_Started = true;
    m_ViewReported = false;
    m_Scene = scene;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        SCursorInfo hidden;
        hidden.name = CursorTypeToString(0);
        hidden.layer = kCursorLayer;
        hidden.visible = false;
        cursor->SetCursor(hidden);
    }
    if (IActiveWidgetsFilter* filter = ZoomInputFilter())
        filter->AddBlockedClass("CWidget", kFilterLayer);
    return true;
}

void CSuddenZoom::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (!m_Started)
        return;
    // A lost scenario never ends the zoom: give the cursor and the input back now.
    if (!m_Scenario.lock())
    {
        Release();
        return;
    }
    // A lost scene only stops the zoom from being applied; the scenario's end still releases the hold and
    // fires "OnEnd".
    std::shared_ptr<CBaseScene2D> scene = m_Scene.lock();
    if (!scene)
        return;
    // The shift moves the centre of the zoom, not the stored point: with a zooming point at x =
    // 500, a wide scene on a narrow screen is centred on x = 372. Other cases use the point as it
    // is.
    vec2 offset{0.0f, 0.0f};
    if (DynamicCast<CWideScene2D>(scene) && GetProject() && !CProject::IsWideScreenInUse())
        offset.x = kNarrowScreenShift;
    scene->ZoomCenteredOn(m_ZoomingPoint + offset, 0.0f, vec2{m_Magnification, m_Magnification}, false);
    if (!m_ViewReported)
    {
        m_ViewReported = true;
        TV_LOG_DEBUG(1, "SuddenZoom %s holds the view at %s, size %s", GetPath().c_str(),
                     Vec2ToString(scene->GetViewPosition()).c_str(), Vec2ToString(scene->GetViewSize()).c_str());
    }
}

// Each resource is looked up again and skipped when gone, so a lost scene or scenario doesn't keep
// the cursor and input held. The layers must be the ones StartSuddenZoom used. Clearing m_Started
// makes later calls from LeaveLocation or Destroy do nothing.
void CSuddenZoom::Release()
{
    if (std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->DisconnectTriggerFrom("OnEnd", this, kZoomEndFunction);
    if (std::shared_ptr<CBaseScene2D> scene = m_Scene.lock())
    {
        scene->SetViewPosition(m_SavedViewPosition);
        scene->SetViewSize(m_SavedViewSize);
        TV_LOG_DEBUG(1, "SuddenZoom %s gives the view back at %s, size %s", GetPath().c_str(),
                     Vec2ToString(scene->GetViewPosition()).c_str(), Vec2ToString(scene->GetViewSize()).c_str());
    }
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->RemoveCursor(kCursorLayer);
    if (IActiveWidgetsFilter* filter = ZoomInputFilter())
        filter->ClearFilter(kFilterLayer);
    m_Started = false;
    m_Scene.reset();
}

void CSuddenZoom::OnScenarioEnd()
{
    if (!m_Started)
        return;
    // Release comes before the firing, so whatever reacts to "OnEnd" finds the view restored and
    // m_Started false, and can start the zoom again.
    Release();
    FireTrigger("OnEnd");
    FireActions("OnEnd");
}

void CSuddenZoom::LeaveLocation()
{
    // Leaving in the middle of a zoom gives everything back but doesn't fire "OnEnd"; only the
    // scenario's end does that.
    CHierarchyObject::LeaveLocation();
    if (m_Started)
        Release();
}

void CSuddenZoom::Destroy()
{
    if (m_Started)
        Release();
    CHierarchyObject::Destroy();
}

// ---- CEyeObject ----------------------------------------------------------------------------------------

bool CEyeObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Eye Panel", &CEyeObject::m_Pupil));
    type->AddField(CreateField("", "Move Radius", &CEyeObject::m_MoveRadius));
    return true;
}

void CEyeObject::SetPupil(const std::shared_ptr<CPanel>& pupil)
{
    m_Pupil = reference_ptr<CPanel>(pupil);
}

vec2 CEyeObject::PupilTarget(const vec2& eye, const vec2& pointer, float moveRadius)
{
    // A negative radius would throw the pupil to the far side.
    const float radius = moveRadius > 0.0f ? moveRadius : 0.0f;
    const vec2 d = pointer - eye;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > radius))
        return pointer;
    // A pointer on the eye has no direction: the pupil stays in the middle instead of going to NaN.
    if (length == 0.0f)
        return eye;
    // Shortens the offset to the radius and keeps its direction. With the eye at (100, 100), the
    // pointer at (400, 500) and radius 50, the length is 500, the scale 0.1 and the pupil lands at
    // (130, 140).
    const float scale = radius / length;
    return vec2{eye.x + d.x * scale, eye.y + d.y * scale};
}

void CEyeObject::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::shared_ptr<CPanel> pupil = m_Pupil.lock();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (!pupil || !input)
        return;
    // Both the eye and the pupil use absolute positions, so the pupil's own parent doesn't affect
    // the result. Without a pupil or an input service the update stops above and the pupil stays
    // where it was.
    const vec2 eye = GetPositionAbsolute();
    pupil->SetPositionAbsolute(PupilTarget(eye, input->GetPointerPosition(), m_MoveRadius));
}
} // namespace Tovra
