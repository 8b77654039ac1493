// The minigames library's registration pass: the names it lists and the classes of them that exist, and the
// core classes, which it does not list.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/MinigameClasses.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
TEST(MinigameClasses, TheListNamesEveryClassOnceInOrder)
{
    const std::span<const char* const> names = GetMinigameClassNames();
    ASSERT_EQ(names.size(), 291u);
    EXPECT_EQ(std::string(names.front()), "CBookCaseMinigame");
    EXPECT_EQ(std::string(names.back()), "CInteractiveLinkedSlidersContainer");
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const char* core :
         {"CBaseMinigame", "CStageMinigame", "CMultiMinigame", "CMinigameObject", "CBaseInteractiveObject",
          "CBaseInteractiveObjectHintHook", "CInteractiveLinkedSliderCatcher"})
        EXPECT_EQ(unique.count(core), 0u) << core;
}

TEST(MinigameClasses, ThePassRegistersNothingAndEveryListedClassThatExistsCreatesByName)
{
    const uint32_t before = GetTypeCount();
    RegisterMinigameClasses();
    EXPECT_EQ(GetTypeCount(), before);

    SMinigameHierarchy h;
    for (const char* name : GetMinigameClassNames())
    {
        if (!FindTypeInfoExact(name))
            continue;
        EXPECT_NE(h->CreateObject(std::string("Made") + name, name, nullptr), nullptr) << name;
    }
    for (const char* core :
         {"CMinigameObject", "CBaseMinigame", "CStageMinigame", "CMultiMinigame", "CBaseInteractiveObject",
          "CBaseInteractiveObjectHintHook", "CInteractiveLinkedSliderCatcher"})
        EXPECT_NE(h->CreateObject(std::string("Core") + core, core, nullptr), nullptr) << core;
    // The puzzles in scenes are listed, and exist.
    for (const char* puzzle :
         {"CInteractiveRingsContainer", "CInteractiveScrollablePartsContainer", "CInteractiveScrollablePart",
          "CInteractiveLinkedSlider", "CInteractiveLinkedSlidersContainer"})
        EXPECT_NE(FindTypeInfoExact(puzzle), nullptr) << puzzle;
}

// One family of the kinds' classes in the order they register, with each class's base and flags.
TEST(MinigameClasses, TheKindsBlockRegistersInItsOrderWithItsBasesAndFlags)
{
    struct SRow
    {
        const char* name;
        const char* base;
        uint32_t flags;
    };
    const SRow rows[] = {
        {"CKnightBaseMinigame", "CBaseMinigame", 4},
        {"CKnightBaseObject", "CGameObject", 4},
        {"CKnightField", "CKnightObject", 0},
        {"CKnightFigure", "CKnightObject", 0},
        {"CKnightMinigame", "CKnightBaseMinigame", 0},
        {"CKnightObject", "CKnightBaseObject", 4},
        {"CSwitchTrianglesPiece", "CMinigameObject", 0},
        {"CSwitchTrianglesMinigame", "CBaseMinigame", 0},
        {"CSwapComplexSymbols", "CBaseMinigame", 0},
        {"CSwapComplexSymbol", "CMinigameObject", 0},
        {"CSwapComplexSlot", "CMinigameObject", 0},
        {"CSwapComplexConnection", "CMinigameObject", 0},
        {"CLockButton", "CButton", 0},
        {"CRotatingField", "CWidget", 0},
        {"CRotatingFieldsMinigame", "CBaseMinigame", 0},
        {"CShootingArea", "CPanel", 0},
        {"CCowboyRow", "CWidget", 0},
        {"CCowboy", "CPanel", 0},
        {"CShootingRangeMinigame", "CBaseMinigame", 0},
        {"CMoveTokensMGSlot", "CPanel", 0},
        {"CMoveTokensMGToken", "CPanel", 0},
        {"CMoveTokensMinigame", "CBaseMinigame", 0},
        {"CLinkedSlider", "CPanel", 0},
        {"CLinkedSlidersMinigame", "CBaseMinigame", 0},
        {"CLetterItemBox", "CItemBox", 0},
        {"CLetterItem", "CItem", 0},
        {"CLettersMinigame", "CBaseMinigame", 0},
        {"CGearsLabyrinthGear", "CPanel", 0x108},
        {"CGearsLabyrinthMinigame", "CBaseMinigame", 0x108},
        {"CGearsLabyrinthHandle", "CMinigameObject", 0x108},
        {"CGLPathpoint", "CPanel", 0},
        {"CGearsLabyrinthGear2ActivationSegment", "CHierarchyObject", 0},
        {"CGearsLabyrinthGear2ConnectionData", "CHierarchyObject", 0},
        {"CGearsLabyrinthGear2", "CPanel", 0},
        {"CGearsLabyrinthMinigame2", "CBaseMinigame", 0},
        {"CGearsLabyrinthHandle2", "CMinigameObject", 0},
        {"CGLPathpoint2", "CPanel", 0},
    };
    const std::span<const char* const> names = GetMinigameClassNames();
    size_t first = 0;
    while (first < names.size() && std::string(names[first]) != rows[0].name)
        ++first;
    ASSERT_LE(first + std::size(rows), names.size());
    SMinigameHierarchy h;
    std::vector<std::string> unbuilt;
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const SRow& row = rows[i];
        EXPECT_EQ(std::string(names[first + i]), row.name) << "place " << i;
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(row.name));
        if (!type)
        {
            unbuilt.push_back(row.name);
            continue;
        }
        ASSERT_TRUE(type->GetBaseClass()) << row.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.base) << row.name;
        EXPECT_EQ(type->GetClassFlags(), row.flags) << row.name;
        EXPECT_NE(h->CreateObject(std::string("Made") + row.name, row.name, nullptr), nullptr) << row.name;
    }
    EXPECT_TRUE(unbuilt.empty()) << testing::PrintToString(unbuilt);
}

// The adder-to-pipes family and the cipher and safe dials: each listed, and each one built creates by name
// with its base and flags; the mahjong piece, once built, is a panel. A class of the family not built yet is
// only listed.
TEST(MinigameClasses, TheAdderToPipesFamilyAndTheDialsAndCiphersRegisterWithTheirBasesAndFlags)
{
    struct SRow
    {
        const char* name;
        const char* base;
        uint32_t flags;
    };
    const SRow rows[] = {
        {"CAdderElement", "CPanel", 0},          {"CAdderConnector", "CMinigameObject", 0},
        {"CLanternMinigame", "CBaseMinigame", 0}, {"CLanternPart", "CPanel", 0},
        {"CFishMinigame", "CBaseMinigame", 0},    {"CInvitationMinigame", "CBaseMinigame", 264},
        {"CInvitationGear", "CItem", 264},        {"CInvitationPin", "CItemBox", 264},
        {"CSliderBoard", "CGameObject", 0},       {"CSliderBlock", "CGameObject", 0},
        {"CSliderMinigame", "CBaseMinigame", 0},  {"CSnowdomeMinigame", "CBaseMinigame", 0},
        {"CSnowdomeElement", "CPanel", 0},        {"CSnowdomeTextureSet", "CHierarchyObject", 0},
        {"CPipesElement", "CMinigameObject", 0},  {"CPipesMinigame", "CBaseMinigame", 0},
        {"CMahjongMinigame", "CHOMinigame", 0},   {"CMahjongShuffleButton", "CButton", 0},
        {"CMahjongPiece", "CPanel", 0},           {"CMahjongPieceType", "CHierarchyObject", 0},
        {"CCipherSlideRoot", "CGameObject", 0},   {"CCipherSlideField", "CGameObject", 0x108},
        {"CCipherSlideField2", "CGameObject", 0}, {"CCipherRotateField", "CWidget", 0},
        {"CSafeLock", "CMinigameObject", 0},      {"CNewSafeLockMinigame", "CMinigameObject", 0},
    };
    const std::span<const char* const> names = GetMinigameClassNames();
    const std::set<std::string> listed(names.begin(), names.end());
    SMinigameHierarchy h;
    std::vector<std::string> built;
    for (const SRow& row : rows)
    {
        EXPECT_EQ(listed.count(row.name), 1u) << row.name;
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(row.name));
        if (!type)
            continue;
        built.push_back(row.name);
        ASSERT_TRUE(type->GetBaseClass()) << row.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.base) << row.name;
        EXPECT_EQ(type->GetClassFlags(), row.flags) << row.name;
        const std::shared_ptr<CHierarchyObject> made = h->CreateObject(std::string("Made") + row.name, row.name,
                                                                       nullptr);
        ASSERT_NE(made, nullptr) << row.name;
        if (std::string(row.name) == "CMahjongPiece")
            EXPECT_TRUE(made->GetTypeInfo()->IsKindOf(FindTypeInfoExact("CPanel").get()));
    }
    for (const char* mustExist : {"CCipherSlideRoot", "CCipherSlideField", "CCipherSlideField2", "CCipherRotateField",
                                  "CSafeLock", "CNewSafeLockMinigame"})
        EXPECT_NE(std::find(built.begin(), built.end(), mustExist), built.end()) << mustExist;
}

// A class's field handle names its field only once the class has registered its members; before that it
// is empty and names no field.
TEST(MinigameClasses, AFieldHandleIsEmptyUntilItsClassRegistersItsMembers)
{
    SFieldHandle handle;
    const auto knight = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact("CKnightMinigame"));
    ASSERT_TRUE(knight);
    const std::shared_ptr<CClassField> rows = knight->FindField("Grid.Rows");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(handle.m_Field.expired());
    EXPECT_FALSE(handle.Is(rows.get()));
    EXPECT_FALSE(handle.Is(nullptr));
    handle.Set(rows);
    EXPECT_TRUE(handle.Is(rows.get()));
    EXPECT_FALSE(handle.Is(knight->FindField("Grid.Columns").get()));
}
} // namespace Tovra::Test
