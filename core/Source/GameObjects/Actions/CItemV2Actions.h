#pragma once
// Actions on the second item system: create an instance of a definition and hand it to an owner or an
// inventory, give an owner's instance another definition, destroy the held instance, and cancel the drag
// of an item widget.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CHierarchyObject2D;
class CItemV2Def;
class CWidget;

class CCreateItemV2InstanceAction : public CActionLogic
{
    TV_RTTI_CLASS(CCreateItemV2InstanceAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CWidget> m_ItemOwner;
    reference_ptr<CItemV2Def> m_NewItemDefinition;
    reference_ptr<CHierarchyObject2D> m_FlyFrom;
};

class CRedefineItemV2InstanceAction : public CActionLogic
{
    TV_RTTI_CLASS(CRedefineItemV2InstanceAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CWidget> m_ItemOwner;
    reference_ptr<CItemV2Def> m_NewItemDefinition;
};

class CDestroyItemV2Action : public CActionLogic
{
    TV_RTTI_CLASS(CDestroyItemV2Action, CActionLogic)

protected:
    bool DoFireAction() override;
};

// Cancels the drag or grab of the first item widget that has one; never reports success, so a list
// that reads its answer goes on as if nothing was dropped.
class CDropItemV2Action : public CActionLogic
{
    TV_RTTI_CLASS(CDropItemV2Action, CActionLogic)

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
