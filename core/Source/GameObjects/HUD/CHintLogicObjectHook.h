#pragma once
// A plain scene object that answers the hint system's questions for an object the hint search cannot judge
// by trying the player's moves on it (a puzzle with its own rules, the rope). The base answers that there is
// nothing to do; derived hooks forward the questions to the object they serve. Only the questions the rope's
// hook answers are here so far; the hint system's issue adds the item and glimmer questions.

#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHintLogicObjectHook : public CHierarchyObject
{
    TV_RTTI_CLASS(CHintLogicObjectHook, CHierarchyObject)

public:
    virtual std::string GetHintName() { return GetName(); }
    virtual std::string GetHintPath() { return GetPath(); }
    // Whether a click on the served object is a move.
    virtual bool FakeUse() { return false; }
    // Carries the click move out (the fast-forward step).
    virtual bool DoHintAction() { return false; }
    // Shows the hint of the click move.
    virtual bool ShowHint() { return false; }
};
} // namespace Tovra
