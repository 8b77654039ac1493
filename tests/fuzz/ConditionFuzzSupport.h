/*
 * Builds a tree of condition objects for a fuzz seed and walks a loaded tree to put its conditions
 * to work. The builder makes the objects first, then wires them by looking up the generated child
 * names, and destroys the named targets last, so the references are in place before their objects
 * go. The walker takes any object as its start and goes down through children, discarding every
 * answer: what counts is that each call returns.
 */
#pragma once
// Conditions for the hierarchy-file fuzz targets: a seed tree with one condition of every class under an
// action, a custom condition whose list checks itself through a group, and references to objects that are
// gone; and the questions a loaded tree's conditions must answer without crashing or recursing.

#include <memory>
#include <string>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Conditions/CheckCustomCondition.h"
#include "core/Source/GameObjects/Conditions/CustomCondition.h"
#include "core/Source/GameObjects/Conditions/GroupCondition.h"
#include "core/Source/GameObjects/Conditions/HOPassedCondition.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/Conditions/IsActiveCondition.h"
#include "core/Source/GameObjects/Conditions/VarCondition.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra::Fuzz
{
// Each string serves twice: as the class name handed to CreateObject and as the tail of the
// child's name, so "CVarCondition" becomes the child "Conditions_CVarCondition".
// BuildConditionSample finds five of these children again by their full names; if one of those
// entries is renamed or dropped here, its lookup gives null and its set-up is skipped without an
// error.
inline constexpr const char* kConditionClasses[] = {"CCondition",
                                                    "CGroupCondition",
                                                    "CCheckCustomCondition",
                                                    "CVarCondition",
                                                    "CIsExpertModeOn",
                                                    "CGameProgressCondition",
                                                    "CCEContentEnabledCondition",
                                                    "CExtrasEnabledCondition",
                                                    "CFirstRunCondition",
                                                    "CSaveExistsCondition",
                                                    "CIsCECondition",
                                                    "CIsInMainMenuCondition",
                                                    "CIsOpenedFromMainMenuCondition",
                                                    "CIsDifficultyAboveCondition",
                                                    "CIsDifficultyBelowCondition",
                                                    "CIsInGameContentCondition",
                                                    "CHasGameBeenStartedCondition",
                                                    "CIsAEInStateCondition",
                                                    "CCompareStatesCondition",
                                                    "CIsActiveCondition",
                                                    "CIsToggledCondition",
                                                    "CIsCheckboxCheckedCondition",
                                                    "CSliderPositionCondition",
                                                    "CMinigamePassedCondition",
                                                    "CHOPassedCondition",
                                                    "CCutscenePlayedCondition",
                                                    "CZoomFinishedCondition",
                                                    "CZoomShownCondition",
                                                    "CZoomCurrentlyOpenCondition",
                                                    "CObjectiveStateCondition",
                                                    "CIsLocationVisitedCondition",
                                                    "CIsTutorialActiveCondition",
                                                    "CIsTutorialFinishedCondition",
                                                    "CIsCollectibleCollectedCondition",
                                                    "CIsHoItemOnTheListCondition",
                                                    "CIsHoItemCollectedCondition",
                                                    "CIsDiaryOpenCondition",
                                                    "CIsDiaryTabOpenCondition"};

// Gate (an action) > one "Conditions_<class>" of every condition class, a group in all mode and a reversed
// check of the custom condition Loop, whose own list checks Loop again through a group; the element, the
// widget and the scene the other conditions name are destroyed before the tree is written.
inline void BuildConditionSample(CHierarchy& hierarchy)
{
    auto gate = hierarchy.CreateObject<CActionLogic>("Gate", nullptr);
    // Creation by class name gives no concrete type at compile time, which is why the children
    // that need settings are fetched and cast further down.
    for (const char* className : kConditionClasses)
        hierarchy.CreateObject(std::string("Conditions_") + className, className, gate);
    // Loop gets no parent, like Gate, so the conditions under Gate reach it only through their
    // target and not as a child.
    auto loop = hierarchy.CreateObject<CCustomCondition>("Loop", nullptr);
    loop->SetAllRequired(true);
    auto group = hierarchy.CreateObject<CGroupCondition>("Conditions_Again", loop);
    group->SetAllRequired(true);
    // This closes the cycle: Loop lists Conditions_Again, which holds Conditions_Self, which
    // targets Loop. The target can be set only now, as Loop has to exist before the objects inside
    // it.
    hierarchy.CreateObject<CCheckCustomCondition>("Conditions_Self", group)->SetTarget(loop);
    auto check = hierarchy.CreateObject<CCheckCustomCondition>("Conditions_Loop", gate);
    check->SetTarget(loop);
    check->SetReversed(true);
    // The plain check made in the loop above is pointed at Loop as well, so Gate holds two checks
    // of the same target, and only Conditions_Loop is reversed by this code.
    if (auto self = std::dynamic_pointer_cast<CCheckCustomCondition>(
            gate->FindChild("Conditions_CCheckCustomCondition")))
        self->SetTarget(loop);
    if (auto var = std::dynamic_pointer_cast<CVarCondition>(gate->FindChild("Conditions_CVarCondition")))
        var->Set("demo_show_sign", true, false);

    // These three exist only to be named by a condition and then destroyed. They are created
    // outside Gate, so destroying them leaves its list of conditions whole.
    auto element = hierarchy.CreateObject<CActiveElement>("Gone element", nullptr);
    auto widget = hierarchy.CreateObject<CWidget>("Gone widget", nullptr);
    auto scene = hierarchy.CreateObject<CHOInstance>("Gone scene", nullptr);
    if (auto inState = std::dynamic_pointer_cast<CIsAEInStateCondition>(
            gate->FindChild("Conditions_CIsAEInStateCondition")))
        inState->SetActiveElement(element);
    if (auto active =
            std::dynamic_pointer_cast<CIsActiveCondition>(gate->FindChild("Conditions_CIsActiveCondition")))
        active->SetTarget(widget);
    if (auto passed =
            std::dynamic_pointer_cast<CHOPassedCondition>(gate->FindChild("Conditions_CHOPassedCondition")))
        passed->SetHoInstance(scene);
    // Destruction must follow the three setters above: done earlier, the conditions would never
    // have been given a live object to lose.
    hierarchy.DestroyObject(element);
    hierarchy.DestroyObject(widget);
    hierarchy.DestroyObject(scene);
}

// Asks every condition and every action's list of the loaded tree.
inline void AskConditions(CHierarchyObject& object)
{
    // The type test comes before each static_cast, which checks nothing itself. The branches
    // exclude one another, so an object is asked once per visit, by the first kind it matches.
    if (object.IsKindOf(CCondition::GetStaticTypeInfoPtr()))
        static_cast<CCondition&>(object).IsFulfilled();
    else if (object.IsKindOf(CActionLogic::GetStaticTypeInfoPtr()))
        static_cast<CActionLogic&>(object).CheckConditions();
    else if (object.IsKindOf(CCustomCondition::GetStaticTypeInfoPtr()))
        static_cast<CCustomCondition&>(object).IsFulfilled();
    // Children are visited whatever the object was, so a condition inside a group is also asked on
    // its own. The walk follows children and never targets, so the cycle through Loop cannot make
    // it endless; its recursion is as deep as the tree.
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        // An index below the count may still give no object, and such a slot is passed over.
        if (CHierarchyObject* child = object.GetChildPtr(i))
            AskConditions(*child);
    }
}
} // namespace Tovra::Fuzz
