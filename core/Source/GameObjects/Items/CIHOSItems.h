#pragma once
// The items of an interactive hidden-object search: a definition the search may list, an instance that
// knows whether its definition went to a slot, a slot that stands for one wanted definition and shows its
// help appearance, the layout that makes the search list's slots, and the two actions that change whether
// a definition is listed and add one to the running list.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Items/CItemV2.h"

namespace Tovra
{
class CIHOSItemDef : public CItemV2Def
{
    TV_RTTI_CLASS(CIHOSItemDef, CItemV2Def)

public:
    virtual void SetListed(bool listed) { m_Listed = listed; }
    virtual bool IsListed() const { return m_Listed; }

private:
    bool m_Listed = true;
};

class CIHOSItemInstance : public CItemV2Instance
{
    TV_RTTI_CLASS(CIHOSItemInstance, CItemV2Instance)

public:
    bool IsAssignedToSlot() const { return m_AssignedToSlot; }
    void SetAssignedToSlot(bool assigned) { m_AssignedToSlot = assigned; }

private:
    bool m_AssignedToSlot = false;
};

class CIHOSItemSlot : public CItemV2InvSlot
{
    TV_RTTI_CLASS(CIHOSItemSlot, CItemV2InvSlot)

public:
    void SetDefinition(const std::shared_ptr<CIHOSItemDef>& definition);
    std::shared_ptr<CIHOSItemDef> GetDefinition() const { return m_Definition.lock(); }
    std::shared_ptr<CItemV2Appearance> GetHelpAppearance() const { return m_HelpAppearance.lock(); }

private:
    reference_ptr<CIHOSItemDef> m_Definition;
    reference_ptr<CItemV2Appearance> m_HelpAppearance;
};

class CIHOSSlotsLayout : public CItemInvSlotsLayout
{
    TV_RTTI_CLASS(CIHOSSlotsLayout, CItemInvSlotsLayout)
};

// Gives the definition's "Listed" the action's value.
class CChangeIHOSListedStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangeIHOSListedStateAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CIHOSItemDef> m_Definition;
    bool m_Listed = true;
};

// Puts the definition into the running search list; false while no list runs.
class CAddToIHOSListAction : public CActionLogic
{
    TV_RTTI_CLASS(CAddToIHOSListAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CIHOSItemDef> m_Definition;
};
} // namespace Tovra
