// The members of neighbouring game objects built with the zooms: the grabbed-item icon's events and its
// process-wide reference, and the animation controller's choice of the state it changes to.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Animation/CAnimationController.h"
#include "core/Source/GameObjects/Inventory/CGrabbedItemIcon.h"
#include "tests/support/SceneEnvironmentScope.h"
#include "tests/zooms/ZoomsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Keeps the shutdown callbacks registered while it stands in for the root's environment.
class CRecordingEnvironment final : public CQuietSceneEnvironment
{
public:
    void RegisterShutdownCallback(void (*callback)()) override { m_Callbacks.push_back(callback); }
    std::vector<void (*)()> m_Callbacks;
};
} // namespace

// The icon is the process's one while it lives, stands on the object it follows, carries its two event
// lists, and is forgotten by the root's shutdown.
TEST(GrabbedItemIcon, FollowsItsObjectAndIsForgottenAtShutdown)
{
    CRecordingEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    SZoomsHierarchy h;
    auto icon = h.Make<CGrabbedItemIcon>("Icon");
    EXPECT_EQ(CGrabbedItemIcon::GetInstance(), icon);
    for (const char* list : {"OnShowIcon", "OnHideIcon"})
        EXPECT_TRUE(icon->GetTypeInfo()->FindFieldInGroup("Events", list)) << list;

    auto key = h.Make<CWidget>("Key");
    key->SetPosition(vec2{300.0f, 200.0f});
    icon->Follow(key);
    icon->Update(0.016f);
    EXPECT_EQ(icon->GetPositionAbsolute(), (vec2{300.0f, 200.0f}));

    ASSERT_EQ(environment.m_Callbacks.size(), 1u);
    h.Make<CGrabbedItemIcon>("Second");
    EXPECT_EQ(environment.m_Callbacks.size(), 1u) << "registered once per root";
    environment.m_Callbacks.front()();
    EXPECT_FALSE(CGrabbedItemIcon::GetInstance());
}

// The first state of the list whose identifier matches exactly is the one the controller changes to.
TEST(AnimationController, TheFirstStateOfAnIdentifierIsChosen)
{
    SZoomsHierarchy h;
    auto controller = h.Make<CAnimationController>("Cat");
    auto first = h.Make<CAnimationControllerState>("States_Sit", controller);
    auto second = h.Make<CAnimationControllerState>("States_SitAgain", controller);
    EditFieldText(*first, "State ID", "sit");
    EditFieldText(*second, "State ID", "sit");
    controller->ChangeState("sit");
    EXPECT_EQ(controller->GetNextState(), first);
    controller->ChangeState("stand");
    EXPECT_FALSE(controller->GetNextState());
}
} // namespace Tovra::Test
