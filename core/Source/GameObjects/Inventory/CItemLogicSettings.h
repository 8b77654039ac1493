#pragma once
// The game-wide rule of item use that content places once per game: whether a held item falls back into the
// inventory when the player uses it on the wrong object. The object created last is the one asked.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CItemLogicSettings : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemLogicSettings, CHierarchyObject)

public:
    // False without a settings object.
    static bool IsDropItemOnWrongMove();

    void OnCreate(bool loading) override;
    void Destroy() override;

private:
    bool m_DropItemOnWrongMove = false;
};
} // namespace Tovra
