// The classes of the input widgets and the drawer's actions are made by name from their class records.
#include <gtest/gtest.h>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Looks up class records by name, compares each one's base with a table, and then makes an
// instance that has to point back at the record it came from. The pointer here exists for its
// initialiser, which adds the game environment as the program starts.
const auto* const g_RegistrationEnvironment = AddGameEnvironment();
} // namespace

// ---- Registrations ---------------------------------------------------------------------------------------

TEST(InputWidgetClasses, EachClassIsCreatedByNameOnItsBase)
{
    const struct
    {
        const char* name;
        const char* base;
    } kinds[] = {{"CEditBox", "CWidget"},
                 {"CScrollArea", "CWidget"},
                 {"CToolBox", "CPanel"},
                 {"CShowToolBoxAction", "CActionLogic"},
                 {"CHideToolBoxAction", "CActionLogic"}};
    for (const auto& kind : kinds)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        // An ASSERT, because the next line dereferences the record; a failure ends the loop,
        // leaving later names unchecked.
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, kind.name);
        ASSERT_NE(made, nullptr) << kind.name;
        // Compares pointers, so an equal copy of the record would fail.
        EXPECT_EQ(made->GetTypeInfo(), type) << kind.name;
    }
}
} // namespace Tovra::Test
