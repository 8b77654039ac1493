#pragma once
// Actions on the first item system: give an item to the player, use up or return the held item, remove
// an item, put one into a box, and lock, freeze or stop the auto hiding of the inventory bar. All of them
// work through the inventory singleton and do nothing without one (the box insertion excepted).

#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CGameObject;
class CItem;
class CItemBox;
struct SItemPickInfo;

class CAddItemAction : public CActionLogic
{
    TV_RTTI_CLASS(CAddItemAction, CActionLogic)

public:
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    // Progress whenever the target exists, collectable or not.
    bool IsGameProgressionAction() override;
    // Fills the request from the fields; unchanged unless the target is an item.
    virtual void BuildAddRequest(SItemPickInfo& request);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGameObject> m_Target;
    bool m_InstantCollect = false;
    bool m_CollectFromCursor = false;
    std::string m_CustomPickTexture;
};

class CUseItemAction : public CActionLogic
{
    TV_RTTI_CLASS(CUseItemAction, CActionLogic)

public:
    enum EUse : int32_t
    {
        kUseUp = 0,
        kReturn = 1,
    };

    // Progress exactly when the player holds the target.
    bool IsGameProgressionAction() override;
    bool DoFakeFireAction() override;
    // The item the action uses; empty when none or gone.
    std::shared_ptr<CItem> GetItem() const;

protected:
    bool DoFireAction() override;

private:
    bool IsTargetHeld() const;

    reference_ptr<CItem> m_Target;
    int32_t m_Action = kUseUp;
    bool m_DeactivateOwner = false;
};

class CDropItemAction : public CActionLogic
{
    TV_RTTI_CLASS(CDropItemAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CItem> m_Target;
};

class CDestroyItemAction : public CActionLogic
{
    TV_RTTI_CLASS(CDestroyItemAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CItem> m_Target;
};

class CInsertItemToBox : public CActionLogic
{
    TV_RTTI_CLASS(CInsertItemToBox, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CItem> m_Item;
    reference_ptr<CItemBox> m_ItemBox;
    bool m_PlaySound = true;
};

// The lock belongs to this action object: only the same object's unblocking releases it.
class CBlockInventoryAction : public CActionLogic
{
    TV_RTTI_CLASS(CBlockInventoryAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    bool m_Block = true;
};

class CFreezeInventoryAction : public CActionLogic
{
    TV_RTTI_CLASS(CFreezeInventoryAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    bool m_Freeze = false;
    bool m_AsSlidIn = false;
};

class CSetInventoryAutoHidingAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetInventoryAutoHidingAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    bool m_EnableAutoHiding = true;
};
} // namespace Tovra
