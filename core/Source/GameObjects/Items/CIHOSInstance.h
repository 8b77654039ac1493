#pragma once
// Interactive hidden-object sequences as the puzzle actions see them: an instance that starts once and
// finishes, and the inventory of kind 1 that shows the running instance. The lists, slots and layouts
// come with the item system.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/Items/CItemV2.h"

namespace Tovra
{
class CIHOSInventory;
class CIHOSItemDef;

class CIHOSInstance : public CLogicObject
{
    TV_RTTI_CLASS(CIHOSInstance, CLogicObject)

public:
    // False when started or finished already, or when its conditions refuse; otherwise starts.
    virtual bool TryStartInstance();
    // Raises "OnFinishing" and "OnFinished"; the instance never runs again.
    virtual void FinishInstance();
    bool IsRunning() const { return m_Running; }
    bool IsFinished() const { return m_Finished; }

protected:
    virtual bool DoStartInstance();

private:
    bool m_Running = false;
    bool m_Finished = false;
};

class CIHOSInventory : public CItemV2Inventory
{
    TV_RTTI_CLASS(CIHOSInventory, CItemV2Inventory)

public:
    int32_t GetKind() const override { return 1; }
    // Shows the instance; false for none or while another is shown.
    bool StartInstance(const std::shared_ptr<CIHOSInstance>& instance);
    std::shared_ptr<CIHOSInstance> GetCurrentInstance() const { return m_CurrentInstance.lock(); }
    // Finishes the instance it shows and hides itself; nothing when it shows none.
    virtual void FinishCurrentInstance();
    // Gives the definition to a free slot of the running list; false when none takes it.
    virtual bool AddToIHOSList(const std::shared_ptr<CIHOSItemDef>& /*definition*/) { return false; }

private:
    reference_ptr<CIHOSInstance> m_CurrentInstance;
};
} // namespace Tovra
