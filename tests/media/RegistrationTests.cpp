// The media widgets are made by name from their class records, on their bases, with their defaults.
#include <gtest/gtest.h>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// AddGameEnvironment() runs while this namespace-scope constant is initialised, before main and so
// before the test runs. The test never reads the pointer.
const auto* const g_MediaRegistrationEnvironment = AddGameEnvironment();
} // namespace

TEST(MediaClasses, EachClassIsCreatedByNameOnItsBaseWithItsDefaults)
{
    // A class takes one row for each default it is checked for, so CMoviePanel2 and CLipsync
    // appear twice and each row makes a fresh instance. Values are compared as text, so "1" and
    // "0" must match what the property writes.
    const struct
    {
        const char* name;
        const char* base;
        const char* field;
        const char* value;
    } kinds[] = {{"CMoviePanel", "CPanel", "Graphics.AV Sync", "1"},
                 {"CMoviePanel2", "CPanel", "Graphics.AV Sync", "1"},
                 {"CMoviePanel2", "CPanel", "Graphics.Fullscreen movie", "0"},
                 {"CLipsync", "CWidget", "Alpha Blend Mode", "1"},
                 {"CLipsync", "CWidget", "Auto Hide If Inactive", "0"}};
    for (const auto& kind : kinds)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        // An ASSERT ends the whole test, so rows after a failing one are not tried; the lines
        // below dereference the record.
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, kind.name);
        ASSERT_NE(made, nullptr) << kind.name;
        // This compares pointers: the instance must hand back the very record it was made from.
        EXPECT_EQ(made->GetTypeInfo(), type) << kind.name;
        const std::shared_ptr<IProperty> property = made->GetPropertyByName(kind.field);
        ASSERT_NE(property, nullptr) << kind.name << " " << kind.field;
        std::string value;
        ASSERT_TRUE(property->GetValue(value)) << kind.name << " " << kind.field;
        EXPECT_EQ(value, kind.value) << kind.name << " " << kind.field;
    }
}
} // namespace Tovra::Test
