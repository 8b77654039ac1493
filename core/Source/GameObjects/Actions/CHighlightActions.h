#pragma once
// The actions that steer the player's attention and the travel map: opening and closing a highlight, moving
// a highlight spot along a flight while its radius changes, the highlighter on one widget, closing tutorial
// pop-ups, revealing or hiding parts of the travel map and retargeting a location switcher.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/CFlyToActions.h"

namespace Tovra
{
class CHierarchySwitcher;
class CHighLightSpot;
class CProject_Hierarchy;
class CTutorialObject;
class CWidget;

// Opens a highlight (the flashlight or the extended highlight); any other object is left alone.
class CInvokeHLAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeHLAction, CActionLogic)

public:
    reference_ptr<CHierarchyObject> m_Highlight;

protected:
    bool DoFireAction() override;
};

class CCloseHLAction : public CActionLogic
{
    TV_RTTI_CLASS(CCloseHLAction, CActionLogic)

public:
    reference_ptr<CHierarchyObject> m_Highlight;

protected:
    bool DoFireAction() override;
};

// Starts or ends the highlighter effect on a widget and its children.
class CHighlightObjectAction : public CActionLogic
{
    TV_RTTI_CLASS(CHighlightObjectAction, CActionLogic)

public:
    reference_ptr<CWidget> m_Target;
    bool m_Enable = true;

protected:
    bool DoFireAction() override;
};

// Closes the listed tutorial pop-ups in order; an entry that is gone is reported and skipped.
class CHideTutorialAction : public CActionLogic
{
    TV_RTTI_CLASS(CHideTutorialAction, CActionLogic)

public:
    std::vector<reference_ptr<CTutorialObject>> m_Tutorials;
    bool m_Finish = true;

protected:
    bool DoFireAction() override;
};

// Reveals or hides a map location, a connector, or every map location inside an object.
class CEnableMapElementsAction : public CActionLogic
{
    TV_RTTI_CLASS(CEnableMapElementsAction, CActionLogic)

public:
    reference_ptr<CHierarchyObject> m_MapObjects;
    reference_ptr<CHierarchyObject> m_Map;
    bool m_Enable = true;
    bool m_MarkAsVisited = false;

protected:
    bool DoFireAction() override;
};

// Points a switcher at another location; the new target is an ordinary, saved value of its "Target".
class CSetSwitchTargetAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetSwitchTargetAction, CActionLogic)

public:
    reference_ptr<CHierarchySwitcher> m_Switcher;
    reference_ptr<CProject_Hierarchy> m_NewTarget;

protected:
    bool DoFireAction() override;
};

// Flies the widget a highlight spot follows, and with a positive "Target radius" moves the spot's radius
// from where it was to that radius over the flight.
class CMoveHLSpotAction : public CFlyToAction
{
    TV_RTTI_CLASS(CMoveHLSpotAction, CFlyToAction)

public:
    // Reflected; the flown widget's flight events call them.
    void OnFlightUpdate();
    void OnFlightEnd();
    float GetStartRadius() const { return m_StartRadius; }

    reference_ptr<CHighLightSpot> m_Spot;
    float m_TargetRadius = -1.0f;

protected:
    bool DoFireAction() override;

private:
    float m_StartRadius = -1.0f;
};
} // namespace Tovra
