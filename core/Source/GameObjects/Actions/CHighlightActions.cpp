/*
 * Carries out the actions on highlights, tutorial pop-ups, the travel map and location switchers.
 * Firing generally resolves the weak references first, answers false when a needed object is gone,
 * and otherwise passes the request on to that object. Moving a highlight spot is the one job that
 * outlives the firing: it starts the inherited flight, then follows the flown widget's events to
 * blend the radius until the flight ends. Those events reach the action by function name, so
 * registration and connection have to agree.
 */
#include "core/Source/GameObjects/Actions/CHighlightActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
// The highlight's inline label lookup needs the label class complete.
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/GameObjects/Highlight/CHighLight.h"
#include "core/Source/GameObjects/Highlight/CHighLightEx.h"
#include "core/Source/GameObjects/Highlight/CHighLightSpot.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvokeHLAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CCloseHLAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CHighlightObjectAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CHideTutorialAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CEnableMapElementsAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSetSwitchTargetAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CMoveHLSpotAction, kClassActionLogic)

namespace
{
// These names are used both to register the reflected functions and to connect and disconnect the
// triggers. Sharing the constants keeps the two sides equal; a differing name would leave the
// events without their handler. The widget's own event names are separate strings, even where the
// text is the same.
const char* const kSpotUpdateFunction = "OnFlightUpdate";
const char* const kSpotEndFunction = "OnFlightEnd";
} // namespace

bool CInvokeHLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Highlight", &CInvokeHLAction::m_Highlight)) |
        FieldDescription("Target Highlight object to be shown by this action.");
    return true;
}

bool CInvokeHLAction::DoFireAction()
{
    // The reference is weak, so the object may have gone since the scene was set up. The local
    // shared pointer keeps it alive until the call returns.
    std::shared_ptr<CHierarchyObject> object = m_Highlight.lock();
    if (!object)
        return false;
    // The field accepts any hierarchy object, so the class is found by casting. The two highlight
    // classes are tried in turn, and at most one branch runs.
    if (std::shared_ptr<CHighLight> highlight = DynamicCast<CHighLight>(object))
    {
        TV_LOG_INFO(1, "Invoking HL %s", highlight->GetPath().c_str());
        highlight->Invoke();
    }
    else if (std::shared_ptr<CHighLightEx> extended = DynamicCast<CHighLightEx>(object))
    {
        TV_LOG_INFO(1, "Invoking HL: %s", extended->GetPath().c_str());
        extended->Invoke();
    }
    // False is kept for a reference that does not resolve. An object of neither highlight class
    // gets here with nothing done and still answers true.
    return true;
}

bool CCloseHLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Highlight", &CCloseHLAction::m_Highlight)) |
        FieldDescription("Target Highlight object to be closed by this action.");
    return true;
}

bool CCloseHLAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> object = m_Highlight.lock();
    if (!object)
        return false;
    // Same order of casts as when invoking, but the two classes are closed through different
    // calls: RequestClose on the first, Close on the second.
    if (std::shared_ptr<CHighLight> highlight = DynamicCast<CHighLight>(object))
        highlight->RequestClose();
    else if (std::shared_ptr<CHighLightEx> extended = DynamicCast<CHighLightEx>(object))
        extended->Close();
    return true;
}

bool CHighlightObjectAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CHighlightObjectAction::m_Target));
    type->AddField(CreateField("", "Enable", &CHighlightObjectAction::m_Enable));
    return true;
}

bool CHighlightObjectAction::DoFireAction()
{
    std::shared_ptr<CWidget> widget = m_Target.lock();
    if (!widget)
        return false;
    // The flag picks the direction at each firing, so one action object can only start the effect
    // or only end it unless its field is changed in between.
    if (m_Enable)
        widget->StartHighlight(true);
    else
        widget->EndHighlighter(false);
    return true;
}

bool CHideTutorialAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Tutorial", &CHideTutorialAction::m_Tutorials));
    type->AddField(CreateField("", "Finish", &CHideTutorialAction::m_Finish));
    return true;
}

bool CHideTutorialAction::DoFireAction()
{
    // A tutorial closing may close others: the list is walked by index, each entry resolved when reached.
    for (size_t i = 0; i < m_Tutorials.size(); ++i)
    {
        // Locking inside the loop matters: a tutorial destroyed by an earlier close in this same
        // pass yields null here and is logged, where pointers collected beforehand would have kept
        // it alive. The logged number is the zero-based index, so #0 is the first entry.
        if (std::shared_ptr<CTutorialObject> tutorial = m_Tutorials[i].lock())
            tutorial->CloseTutorial(m_Finish);
        else
            TV_LOG_ERROR(1, "HideTutorialAction (%s) has invalid target #%d!", GetPath().c_str(),
                         static_cast<int>(i));
    }
    return true;
}

bool CEnableMapElementsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Map Objects Reference", &CEnableMapElementsAction::m_MapObjects));
    type->AddField(CreateField("", "Map Reference", &CEnableMapElementsAction::m_Map));
    type->AddField(CreateField("", "Enable", &CEnableMapElementsAction::m_Enable));
    type->AddField(CreateField("", "Mark As Visited", &CEnableMapElementsAction::m_MarkAsVisited));
    return true;
}

bool CEnableMapElementsAction::DoFireAction()
{
    // The map reference is typed as a plain hierarchy object and narrowed here; when it is empty
    // or not a game map nothing happens, yet the action answers true. The elements reference is
    // not checked, so the map may receive a null one.
    if (std::shared_ptr<CGameMap> map = DynamicCast<CGameMap>(m_Map.lock()))
        map->EnableMapElements(m_Enable, m_MapObjects.lock(), m_MarkAsVisited);
    return true;
}

bool CSetSwitchTargetAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Switcher", &CSetSwitchTargetAction::m_Switcher));
    type->AddField(CreateField("", "New Target", &CSetSwitchTargetAction::m_NewTarget));
    return true;
}

bool CSetSwitchTargetAction::DoFireAction()
{
    // Both ends are resolved before anything is written, so a missing target leaves the switcher
    // pointing where it did.
    std::shared_ptr<CHierarchySwitcher> switcher = m_Switcher.lock();
    std::shared_ptr<CProject_Hierarchy> target = m_NewTarget.lock();
    if (!switcher || !target)
        return false;
    // Through the property, as an edit would go: the field's own conversion and notification apply. The
    // switcher keeps its target in its "Logic" group.
    std::shared_ptr<IProperty> property = switcher->FindProperty("Target", "Logic");
    // The ungrouped name is a fallback for a switcher whose "Target" is not found under "Logic".
    if (!property)
        property = switcher->FindProperty("Target", "");
    // The property is given the target's GUID, not a pointer. If neither lookup found a property,
    // nothing is written and the answer is still true.
    if (property)
        property->SetValue(target->GetGuid());
    return true;
}

bool CMoveHLSpotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Highlight spot", &CMoveHLSpotAction::m_Spot));
    type->AddField(CreateField("", "Target radius", &CMoveHLSpotAction::m_TargetRadius));
    type->AddFunction(CreateFunction(kSpotUpdateFunction, &CMoveHLSpotAction::OnFlightUpdate));
    type->AddFunction(CreateFunction(kSpotEndFunction, &CMoveHLSpotAction::OnFlightEnd));
    return true;
}

// Runs in a fixed order: find the widget behind the spot, make it the inherited flight target,
// start the flight, and only then hook up the radius. Any failure on the way returns before a
// trigger is connected.
bool CMoveHLSpotAction::DoFireAction()
{
    std::shared_ptr<CHighLightSpot> spot = m_Spot.lock();
    if (!spot)
        return false;
    std::shared_ptr<CWidget> widget = spot->GetTarget();
    if (!widget)
        return false;
    // Overwrites the inherited target at every firing, because the base class flies m_Target and
    // the spot may follow another widget by now. A target set by hand on this action is therefore
    // replaced.
    m_Target = reference_ptr<CHierarchyObject2D>(widget);
    if (!CFlyToAction::DoFireAction())
        return false;
    // Zero or a negative radius, such as the default -1, means the spot only moves and keeps its
    // radius; no triggers are connected then.
    if (m_TargetRadius > 0.0f)
    {
        widget->ConnectTriggerTo("OnFlightUpdate", this, kSpotUpdateFunction);
        widget->ConnectTriggerTo("OnFlightFinished", this, kSpotEndFunction);
        // The start value is taken at firing time, so the blend begins from the radius the spot
        // has now, not from a configured one.
        m_StartRadius = spot->GetRadius();
    }
    return true;
}

// Recomputes the radius from the flight's elapsed share instead of adding a step per call, so the
// frame rate does not affect it. From 40 to 100, with 0.5 of 2 seconds gone, progress is 0.25 and
// the radius 40 + 0.25 * 60 = 55.
void CMoveHLSpotAction::OnFlightUpdate()
{
    std::shared_ptr<CHighLightSpot> spot = m_Spot.lock();
    std::shared_ptr<CHierarchyObject2D> flown = m_Target.lock();
    if (!spot || !flown)
        return;
    const std::shared_ptr<CObject2DFlight>& flight = flown->GetFlight();
    // Written as a negated comparison so that zero, negative and NaN durations are all turned away
    // before the division below.
    if (!flight || !(flight->GetFlightDuration() > 0.0f))
        return;
    const float progress = flight->GetElapsedTime() / flight->GetFlightDuration();
    spot->SetRadius(m_StartRadius + progress * (m_TargetRadius - m_StartRadius));
}

void CMoveHLSpotAction::OnFlightEnd()
{
    std::shared_ptr<CHierarchyObject2D> flown = m_Target.lock();
    std::shared_ptr<CHighLightSpot> spot = m_Spot.lock();
    if (!flown || !spot)
        return;
    // Sets the exact final value, since the last update may have come slightly before progress
    // reached 1.
    spot->SetRadius(m_TargetRadius);
    // The arguments mirror those of the connection, so that this action's own handlers are the
    // ones removed and later flights of the widget no longer change the spot.
    flown->DisconnectTriggerFrom("OnFlightUpdate", this, kSpotUpdateFunction);
    flown->DisconnectTriggerFrom("OnFlightFinished", this, kSpotEndFunction);
}
} // namespace Tovra
