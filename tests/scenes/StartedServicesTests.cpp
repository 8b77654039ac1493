// The game's services this program starts without a root (tests/support/GameEnvironment.h) stand for the
// root's: every entry of the scene record a root fills is filled, the environments answer from those
// services and from the device a root starts as, and the scopes tests put a device or an editor listener in
// place with give the previous one back. A service the root starts but the support forgot would leave the
// scene and game programs running without it, unnoticed.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/Porting/IPortingManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/RTTI/ReflectionServices.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/QuietEditorListener.h"
#include "tests/support/SceneEnvironment.h"
#include "tests/support/SceneRecordEntries.h"

namespace Tovra::Test
{
namespace
{
class CNamesOfDestroyed final : public CQuietEditorModeListener
{
public:
    void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>& object) override
    {
        m_Names.push_back(object->GetName());
    }
    std::vector<std::string> m_Names;
};
} // namespace

TEST(StartedServices, FillEveryEntryARootFillsAndAnswerFromThem)
{
    for (const SSceneRecordEntry& entry : kRootFilledEntries)
        EXPECT_NE(entry.m_Read(), nullptr) << entry.m_Name;
    EXPECT_EQ(CProfileManager::GetInstance(), SceneServices().m_ProfileManager);
    EXPECT_EQ(CEffectManager::GetInstance(), SceneServices().m_EffectManager);

    ISceneEnvironment* environment = SceneServices().m_Environment;
    ASSERT_NE(environment, nullptr);
    // The device a root starts as, and the platform and settings it answers with.
    EXPECT_EQ(environment->GetDeviceName(), "windows");
    EXPECT_TRUE(environment->IsCurrentDevice("windows"));
    EXPECT_FALSE(environment->IsCurrentDevice(""));
    const std::vector<std::string> names = environment->GetDeviceNames(environment->GetPlatform());
    EXPECT_NE(std::find(names.begin(), names.end(), "windows"), names.end()) << "the porting rules list it";
    EXPECT_NE(environment->GetLoadInfo(false), nullptr) << "the load information exists before it is read";
    IReflectionEnvironment* reflection = ReflectionServices().m_Environment;
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->GetFileSystem(), SceneServices().m_FileSystem.get());
}

TEST(StartedServices, ScopesPutTheirDeviceAndListenerInPlaceAndThePreviousOnesBack)
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    ASSERT_NE(environment, nullptr);
    const std::string started = environment->GetDeviceName();
    auto phone = CDeviceTypeInfo::Create(1, "test_phone", "Test", {}, 5);
    phone->SetValue("Test.Key", "phone");
    {
        CDeviceScope outer(phone);
        EXPECT_TRUE(environment->IsCurrentDevice("test_phone"));
        EXPECT_EQ(environment->GetPlatform(), 5);
        EXPECT_STREQ(environment->GetDeviceValue("Test.Key"), "phone");
        {
            CDeviceScope none(nullptr);
            EXPECT_TRUE(environment->IsCurrentDevice(""));
            EXPECT_EQ(environment->GetDeviceName(), "");
            EXPECT_EQ(environment->GetPlatform(), -1);
            EXPECT_EQ(environment->GetDeviceValue("Test.Key"), nullptr);
        }
        EXPECT_EQ(environment->GetDeviceName(), "test_phone");
    }
    EXPECT_EQ(environment->GetDeviceName(), started);
    EXPECT_TRUE(environment->IsCurrentDevice(started));

    // Without a listener the scene builds no reports; with one, a destruction reaches it.
    EXPECT_EQ(EditorDispatcher(), nullptr);
    SHierarchyHolder holder;
    auto doomed = holder->CreateObject<CHierarchyObject2D>("Doomed", nullptr);
    ASSERT_NE(doomed, nullptr);
    CNamesOfDestroyed names;
    std::optional<CEditorModeListenerScope> listening(std::in_place, names);
    EXPECT_EQ(EditorDispatcher(), &names);
    holder->DestroyObject(doomed);
    listening.reset();
    EXPECT_EQ(names.m_Names, (std::vector<std::string>{"Doomed"}));
    EXPECT_EQ(EditorDispatcher(), nullptr);
}
} // namespace Tovra::Test
