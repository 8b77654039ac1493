#pragma once
// A game object whose state is a named text ("m_CurState"). The states themselves, their looks and the
// state-changing actions come with the game-objects subsystem.

#include <string>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CActiveElement : public CGameObject
{
    TV_RTTI_CLASS(CActiveElement, CGameObject)

public:
    const std::string& GetCurrentState() const { return m_CurState; }
    void SetCurrentState(const std::string& state) { m_CurState = state; }

private:
    std::string m_CurState;
};
} // namespace Tovra
