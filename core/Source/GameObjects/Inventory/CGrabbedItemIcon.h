#pragma once
// The icon that follows the pointer while the player holds an item: it stands where the object it follows
// stands, and content reacts to its showing and hiding through "OnShowIcon" and "OnHideIcon". One icon is the
// process's at a time; the engine root's shutdown forgets it. The rest of the icon comes with the inventory.

#include <memory>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CGrabbedItemIcon : public CPanel
{
    TV_RTTI_CLASS(CGrabbedItemIcon, CPanel)

public:
    static std::shared_ptr<CGrabbedItemIcon> GetInstance() { return s_Instance.lock(); }
    // The object the icon stands on; empty while nothing is held.
    void Follow(const std::shared_ptr<CHierarchyObject2D>& object) { m_Followed = object; }
    std::shared_ptr<CHierarchyObject2D> GetFollowed() const { return m_Followed.lock(); }

    void OnCreate(bool loading) override;
    void Destroy() override;
    void Update(float frameTime) override;

private:
    static void ForgetInstance();

    static std::weak_ptr<CGrabbedItemIcon> s_Instance;
    static bool s_ForgetRegistered;
    std::weak_ptr<CHierarchyObject2D> m_Followed;
};
} // namespace Tovra
