#pragma once
// Actions on an active element's state: select a state by name, step to the next or the previous state
// of its series ("Default" first, then its states in list order), and a type-change action that content
// keeps only for its fields.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CActiveElement;

class CSetStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetStateAction, CActionLogic)

public:
    // Counts as game progress whenever its element exists.
    bool IsGameProgressionAction() override;

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CActiveElement> m_Target;
    bool m_ResizeAfterChange = true;
    std::string m_State = "Default";
};

class CIncrementAEStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CIncrementAEStateAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CActiveElement> m_Target;
    bool m_Resize = false;
    bool m_Looped = false;
};

class CDecrementAEStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CDecrementAEStateAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CActiveElement> m_Target;
    bool m_Resize = false;
    bool m_Looped = false;
};

// Firing changes nothing: it only reports that it was fired, in five error lines.
class CChangeAETypeAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangeAETypeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CActiveElement> m_ActiveElement;
    std::string m_CursorType;
};
} // namespace Tovra
