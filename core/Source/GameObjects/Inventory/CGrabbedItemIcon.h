#pragma once
// Marks where the picture of the held item goes: the inventory makes its drag panel beside the registered
// icon, under the icon's parent. The icon itself takes no input and stays hidden in play; it stands where the
// object it follows stands, and content reacts to its showing and hiding through "OnShowIcon" and
// "OnHideIcon". One icon is the process's at a time; the engine root's shutdown forgets it.

#include <memory>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CGrabbedItemIcon : public CWidget
{
    TV_RTTI_CLASS(CGrabbedItemIcon, CWidget)

public:
    // The icon initialised last; empty when there is none or it is gone.
    static std::shared_ptr<CGrabbedItemIcon> GetInstance();

    // The object the icon stands on; empty while nothing is held.
    void Follow(const std::shared_ptr<CHierarchyObject2D>& object) { m_Followed = object; }
    std::shared_ptr<CHierarchyObject2D> GetFollowed() const { return m_Followed.lock(); }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;
    void Destroy() override;
    void Update(float frameTime) override;

private:
    std::weak_ptr<CHierarchyObject2D> m_Followed;
};
} // namespace Tovra
