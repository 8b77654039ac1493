// The minigames library's registration pass: the names it lists and the classes of them that exist, and the
// core classes, which it does not list.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/MinigameClasses.h"
#include "core/Source/Minigames/MinigamesPart1/CollectionNames.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// Compares the names from GetMinigameClassNames with the type registry and with hand-written
// tables of expected base classes and flags. The tests look a name up with FindTypeInfoExact, cast
// the result to CClassTypeInfo to read its base and flags, and then create an object by that name
// in an SMinigameHierarchy. Several tests skip a listed name that has no type yet, so those tests
// also name the classes that must be present. ListPlaces turns table rows into positions in the
// list for the order checks, and ExpectBuiltClassesWhole does the type and creation checks for the
// shared tables.
TEST(MinigameClasses, TheListNamesEveryClassOnceInOrder)
{
    // The entries are C strings, so the tests wrap them in std::string to compare text instead of
    // pointer addresses.
    const std::span<const char* const> names = GetMinigameClassNames();
    // A fatal check, because front() and back() on an empty span are undefined. Adding or removing
    // a listed class means changing this count.
    ASSERT_EQ(names.size(), 298u);
    EXPECT_EQ(std::string(names.front()), "CLadderMinigame");
    EXPECT_EQ(std::string(names.back()), "CInteractiveLinkedSlidersContainer");
    // A set collapses repeats, so equal sizes mean that no name occurs twice. The place searches
    // further down depend on this, since they stop at the first match.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const char* core :
         {"CBaseMinigame", "CStageMinigame", "CMultiMinigame", "CMinigameObject", "CBaseInteractiveObject",
          "CBaseInteractiveObjectHintHook", "CInteractiveLinkedSliderCatcher"})
        EXPECT_EQ(unique.count(core), 0u) << core;
}

// Covers two things: calling the pass leaves the number of types unchanged, and a listed name that
// has a type can be turned into an object. The core classes are then created as well, although the
// list leaves them out.
TEST(MinigameClasses, ThePassRegistersNothingAndEveryListedClassThatExistsCreatesByName)
{
    // The count has to be read before the call, since the comparison afterwards is what shows that
    // the pass added no type.
    const uint32_t before = GetTypeCount();
    RegisterMinigameClasses();
    EXPECT_EQ(GetTypeCount(), before);

    // All objects of this test go into one hierarchy, so their names are built from the class name
    // with a "Made" or "Core" prefix, which keeps them distinct.
    SMinigameHierarchy h;
    for (const char* name : GetMinigameClassNames())
    {
        // A listed name without a type is passed over without a failure, so this loop alone does
        // not show that a particular class exists.
        if (!FindTypeInfoExact(name))
            continue;
        EXPECT_NE(h->CreateObject(std::string("Made") + name, name, nullptr), nullptr) << name;
    }
    // There is no lookup guard here, unlike in the loop above: a core class that cannot be created
    // fails the test.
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
    // One expected class: its registered name, the name of its direct base, and its complete flag
    // value.
    struct SRow
    {
        const char* name;
        const char* base;
        // Compared for equality, not as a mask, so an extra flag on a class fails as surely as a
        // lacking one.
        uint32_t flags;
    };
    // Row order matters: row i is compared with the list entry i places after the first row's. A
    // new class in this block needs its row at the matching position, or the rows after it are
    // compared with the wrong names.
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
    // Finds where the block starts by searching for the first row's name. If that name is not
    // listed, the search ends with first equal to the list's size, and the bounds check below
    // fails.
    while (first < names.size() && std::string(names[first]) != rows[0].name)
        ++first;
    // Keeps names[first + i] inside the list. With 298 names and 37 rows, the block can start at
    // place 261 at the latest.
    ASSERT_LE(first + std::size(rows), names.size());
    SMinigameHierarchy h;
    // Collected during the loop and reported at the end, so one run shows all the classes that
    // have no type instead of stopping at the first.
    std::vector<std::string> unbuilt;
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const SRow& row = rows[i];
        // Checked before the type lookup, so a class that has no type yet must still be listed in
        // its place.
        EXPECT_EQ(std::string(names[first + i]), row.name) << "place " << i;
        // The cast gives null both when no type has the name and when the type found is not a
        // class, so one test covers both cases.
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(row.name));
        if (!type)
        {
            unbuilt.push_back(row.name);
            continue;
        }
        // Fatal, because the next line dereferences the base.
        ASSERT_TRUE(type->GetBaseClass()) << row.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.base) << row.name;
        EXPECT_EQ(type->GetClassFlags(), row.flags) << row.name;
        EXPECT_NE(h->CreateObject(std::string("Made") + row.name, row.name, nullptr), nullptr) << row.name;
    }
    // Stricter than the other tables: each row here must have a class type, and the failure
    // message prints the names that do not.
    EXPECT_TRUE(unbuilt.empty()) << testing::PrintToString(unbuilt);
}

// The adder-to-pipes family and the cipher and safe dials: each listed, and each one built creates by name
// with its base and flags; the mahjong piece, once built, is a panel. A class of the family not built yet is
// only listed.
TEST(MinigameClasses, TheAdderToPipesFamilyAndTheDialsAndCiphersRegisterWithTheirBasesAndFlags)
{
    // Same shape as the row of the test above, but local to this test, whose rows are not tied to
    // an order.
    struct SRow
    {
        const char* name;
        const char* base;
        uint32_t flags;
    };
    // These rows are looked up one by one, so their order is free. The flags are written both as
    // 264 and as 0x108, which are the same value.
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
    // Made for lookup by name. Its count is 0 or 1 whatever the list holds, so it shows presence
    // only; repeats are caught by the first test.
    const std::set<std::string> listed(names.begin(), names.end());
    SMinigameHierarchy h;
    std::vector<std::string> built;
    for (const SRow& row : rows)
    {
        EXPECT_EQ(listed.count(row.name), 1u) << row.name;
        // The listing check above has already run, so skipping a row without a type leaves only
        // its base, flags and creation unchecked.
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(row.name));
        if (!type)
            continue;
        // Recorded before the checks that follow, so the closing loop asks only whether the class
        // exists and not whether its base or flags were right.
        built.push_back(row.name);
        ASSERT_TRUE(type->GetBaseClass()) << row.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.base) << row.name;
        EXPECT_EQ(type->GetClassFlags(), row.flags) << row.name;
        const std::shared_ptr<CHierarchyObject> made = h->CreateObject(std::string("Made") + row.name, row.name,
                                                                       nullptr);
        ASSERT_NE(made, nullptr) << row.name;
        // Asks the created object for its type and tests the ancestry, whereas the base check
        // above reads the direct base from the type record.
        if (std::string(row.name) == "CMahjongPiece")
            EXPECT_TRUE(made->GetTypeInfo()->IsKindOf(FindTypeInfoExact("CPanel").get()));
    }
    // Makes up for the skip in the loop: these six must have been found, while the other rows may
    // still lack a type.
    for (const char* mustExist : {"CCipherSlideRoot", "CCipherSlideField", "CCipherSlideField2", "CCipherRotateField",
                                  "CSafeLock", "CNewSafeLockMinigame"})
        EXPECT_NE(std::find(built.begin(), built.end(), mustExist), built.end()) << mustExist;
}

// A class's field handle names its field only once the class has registered its members; before that it
// is empty and names no field.
TEST(MinigameClasses, AFieldHandleIsEmptyUntilItsClassRegistersItsMembers)
{
    // Starts out empty and is filled by hand below, so both states can be seen without registering
    // a class.
    SFieldHandle handle;
    // Any class with two known fields would serve; this one must be present, hence the fatal
    // check.
    const auto knight = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact("CKnightMinigame"));
    ASSERT_TRUE(knight);
    // The shared pointer is kept in a local for the rest of the test, so the field stays alive
    // while the handle, which can expire, refers to it.
    const std::shared_ptr<CClassField> rows = knight->FindField("Grid.Rows");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(handle.m_Field.expired());
    EXPECT_FALSE(handle.Is(rows.get()));
    // An empty handle must not match a null field either. A plain comparison of two null pointers
    // would say yes here, and a failed field lookup would then look like a match.
    EXPECT_FALSE(handle.Is(nullptr));
    handle.Set(rows);
    EXPECT_TRUE(handle.Is(rows.get()));
    // Matching is by the particular field, so a second field of the same class is not accepted.
    EXPECT_FALSE(handle.Is(knight->FindField("Grid.Columns").get()));
}

namespace
{
// Expected name, base and flags, as in the local rows above, but at namespace scope so that both
// tables and both helpers can share it.
struct SClassRow
{
    const char* name;
    const char* base;
    uint32_t flags;
};

// The mirrors, shapes and toggles puzzles, then the first collection, each in the order its records are made.
constexpr SClassRow kTogglesAndShapesClasses[] = {
    {"CCheckConditionsMinigame", "CBaseMinigame", 0}, {"CSwitchableField", "CGameObject", 0},
    {"CToggleLinkedButtonsMinigame", "CBaseMinigame", 0}, {"CLinkedToggleButton", "CButton", 0},
    {"CRotatingPart", "CPanel", 0}, {"CRotateTwoPartsMinigame", "CBaseMinigame", 0},
    {"CSwapElementsObject", "CWidget", 0}, {"CSwapElements", "CBaseMinigame", 0},
    {"CShapesFitMinigame", "CBaseMinigame", 0}, {"CShapesFit2Minigame", "CBaseMinigame", 0},
    {"CShapesFit2Block", "CMinigameObject", 0}, {"CShapesFit2BlockSet", "CMinigameObject", 0},
    {"CVisitOnceMGSlot", "CPanel", 0}, {"CVisitOnceMGToken", "CPanel", 0},
    {"CVisitOnceMinigame", "CBaseMinigame", 0}, {"CMoveMirrorsMGMirror", "CMinigameObject", 0},
    {"CMoveMirrorsMGBox", "CMinigameObject", 0}, {"CMoveMirrorsMGTarget", "CMinigameObject", 0},
    {"CMoveMirrorsMGEmiter", "CMinigameObject", 0}, {"CMoveMirrorsMinigame", "CBaseMinigame", 0},
    {"CScrollablePart", "CMinigameObject", 0}, {"CMatchScrollablePartsMinigame", "CBaseMinigame", 0},
    {"CMagicSquareMGElement", "CMinigameObject", 0}, {"CMagicSquareMinigame", "CBaseMinigame", 0},
};

// Rows must follow the list's order without gaps, because the order test measures the block from
// its first row to its last. The three minigames with flags 264 are the ones the editor list test
// expects to be marked as deprecated, and CHOMinigame, with flags 4, is the one it expects to be
// left out.
constexpr SClassRow kFirstCollectionClasses[] = {
    {"CLadderMinigame", "CBaseMinigame", 264},
    {"CBookCaseMinigame", "CBaseMinigame", 0},
    {"CChapelMinigame", "CBaseMinigame", 264},
    {"CCircularLabyrinthBall", "CPanel", 0},
    {"CCircularLabyrinthBoard", "CPanel", 0},
    {"CCircularLabyrinthObject", "CHierarchyObject", 12},
    {"CCircularLabyrinthBlockade", "CCircularLabyrinthObject", 8},
    {"CCircularLabyrinthLink", "CCircularLabyrinthObject", 8},
    {"CCircularLabyrinthEndPoint", "CCircularLabyrinthObject", 8},
    {"CCircularLabyrinthMG", "CBaseMinigame", 0},
    {"CBDControllButton", "CButton", 0},
    {"CBDBall", "CPanel", 0},
    {"CBDBlocksRow", "CPanel", 0},
    {"CBallDropMinigame", "CBaseMinigame", 0},
    {"CBlock", "CPanel", 0},
    {"CBlocksRotator", "CPanel", 0},
    {"CBlocksMinigame", "CBaseMinigame", 0},
    {"CButtonsMinigame", "CBaseMinigame", 0},
    {"CButtons2Toggle", "CToggleButton", 0},
    {"CButtons2Minigame", "CBaseMinigame", 0},
    {"CCatchPreyBlock", "CPanel", 0},
    {"CCatchPreyMinigame", "CBaseMinigame", 0},
    {"CJigsawMGPiece", "CMinigameObject", 0},
    {"CJigsawMinigame", "CBaseMinigame", 0},
    {"CJumpingBlock", "CPanel", 0},
    {"CJumpingBlocksBoard", "CWidget", 0},
    {"CJumpingBlocksMinigame", "CBaseMinigame", 0},
    {"CDiceObject", "CPanel", 0},
    {"CDiceLink", "CPanel", 0},
    {"CDiceMinigame", "CBaseMinigame", 0},
    {"CDoorLockMinigame", "CBaseMinigame", 0},
    {"CDoorPuzzleMinigame", "CBaseMinigame", 264},
    {"CFindPathMinigame", "CBaseMinigame", 0},
    {"CHOMinigame", "CBaseMinigame", 4},
    {"CDigitMask", "CWidget", 0},
    {"CCollectMoneyMGObject", "CMinigameObject", 0},
    {"CCollectMoneyMinigame", "CBaseMinigame", 0},
    {"CBasementSafeMinigame", "CBaseMinigame", 0},
    {"CBasementSafeMGRotateAction", "CActionLogic", 0},
    {"CBasementSafeMGUndoAction", "CActionLogic", 0},
    {"CBasementCipherSlideField", "CGameObject", 0},
    {"CBatteryLink", "CPanel", 0},
    {"CBatteryMinigame", "CBaseMinigame", 0},
    {"CCheckSolutionMinigame", "CBaseMinigame", 0},
    {"CHarbor", "CPanel", 0},
    {"CHarborMGShip", "CPanel", 0},
    {"CHarborMinigame", "CBaseMinigame", 0},
    {"CMapMGDestination", "CHierarchyObject", 0},
    {"CMapMinigame", "CBaseMinigame", 0},
    {"CMatchMinigame", "CBaseMinigame", 0},
    {"CAutomatJoystick", "CWidget", 0},
    {"CAutomatMinigame", "CBaseMinigame", 0},
    {"CGearGAS", "CPanel", 0},
    {"CGearButtonGAS", "CButton", 0},
    {"CStoryPartGAS", "CWidget", 0},
    {"CGearsAndStoryMinigame", "CBaseMinigame", 0},
    {"CCirclesMinigameElement", "CMinigameObject", 0},
    {"CIntersectingCirclesMinigame", "CBaseMinigame", 0},
    {"CCrossedWiresMGElement", "CPanel", 0},
    {"CCrossedWiresMGButton", "CCheckbox", 0},
    {"CCrossedWiresMinigame", "CBaseMinigame", 0},
};

// Where each row stands in the pass's list, in row order; a row not listed stands at the list's end.
std::vector<size_t> ListPlaces(std::span<const SClassRow> rows)
{
    const std::span<const char* const> names = GetMinigameClassNames();
    std::vector<size_t> places;
    for (const SClassRow& row : rows)
    {
        size_t place = 0;
        // Compares text and stops at the first match. For an unlisted name the loop runs out and
        // leaves place equal to names.size(), which the order test recognises as not listed.
        while (place < names.size() && std::string(names[place]) != row.name)
            ++place;
        places.push_back(place);
    }
    return places;
}

// Every class of the table that this build has: its base, its flags, and an object made by its name that is
// of exactly that class. A class that lands later is checked by the same rows.
void ExpectBuiltClassesWhole(std::span<const SClassRow> rows)
{
    // A new hierarchy for each call, so objects made for one table are gone before the next table
    // is checked.
    SMinigameHierarchy h;
    for (const SClassRow& row : rows)
    {
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(row.name));
        // Nothing is reported for a class without a type; a caller that needs a class to exist
        // must check that itself.
        if (!type)
            continue;
        // A fatal failure returns from this helper only. The remaining rows of this table are
        // skipped, but the calling test goes on to its next table.
        ASSERT_TRUE(type->GetBaseClass()) << row.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.base) << row.name;
        EXPECT_EQ(type->GetClassFlags(), row.flags) << row.name;
        const std::shared_ptr<CHierarchyObject> made = h->CreateObject(std::string("Made") + row.name, row.name,
                                                                       nullptr);
        ASSERT_NE(made, nullptr) << row.name;
        // Compares the type objects themselves, so an object of a base or derived class fails even
        // though its creation succeeded.
        EXPECT_EQ(made->GetTypeInfo().get(), type.get()) << row.name;
    }
}

// A field (by its name in any group), an event or a function of the class.
bool HasMemberNamed(const CClassTypeInfo& type, const std::string& name)
{
    // Compares the field's own name and not a dotted path such as "Grid.Rows", so a shared name
    // matches whichever group the field is in.
    for (const std::shared_ptr<CClassField>& field : type.GetFields())
        if (field->GetName() == name)
            return true;
    // Reached only when no field has the name; the function lookup runs only if there is no such
    // trigger either.
    return type.FindTrigger(name) != nullptr || type.FindFunction(name) != nullptr;
}
} // namespace

// Checks the relative order of both tables, then that the first collection has no other names
// inside it, and last where a cable class falls among the puzzles. No type lookup is involved, so
// classes that are only listed count too.
TEST(MinigameClasses, TheCollectionsAreListedInTheOrderTheirRecordsAreMade)
{
    // The element type is spelled out because the two arrays differ in length, and a braced list
    // needs elements of one type.
    for (const std::span<const SClassRow> rows :
         {std::span<const SClassRow>(kTogglesAndShapesClasses), std::span<const SClassRow>(kFirstCollectionClasses)})
    {
        const std::vector<size_t> places = ListPlaces(rows);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Needed besides the order check: an unlisted last row would get the list's size as
            // its place, which is greater than the places before it and so looks correctly
            // ordered.
            EXPECT_LT(places[i], GetMinigameClassNames().size()) << rows[i].name << " is not listed";
            // Strictly rising places allow other names in between, which the puzzles' table relies
            // on.
            if (i > 0)
                EXPECT_LT(places[i - 1], places[i]) << rows[i - 1].name << " before " << rows[i].name;
        }
    }
    // The first collection stands as one block; the puzzles' block has the cable minigames before the
    // magic square.
    const std::vector<size_t> first = ListPlaces(kFirstCollectionClasses);
    // With rising places, a span equal to the row count leaves no room for a foreign name.
    // CLadderMinigame is at place 0, so the last of the 61 rows must be at 60: 60 - 0 + 1 = 61.
    EXPECT_EQ(first.back() - first.front() + 1, std::size(kFirstCollectionClasses));
    const std::vector<size_t> puzzles = ListPlaces(kTogglesAndShapesClasses);
    // ListPlaces reads only the name, so the base and flags of this one-row table play no part.
    // The temporary vector lives until the call has returned its own vector of places.
    const std::vector<size_t> cables = ListPlaces(std::vector<SClassRow>{{"CCableConnector", "", 0}});
    // Index 21 is CMatchScrollablePartsMinigame and 22 is CMagicSquareMGElement. The indices are
    // fixed, so a row inserted earlier in that table shifts them and they must be changed with it.
    EXPECT_LT(puzzles[21], cables[0]);
    EXPECT_LT(cables[0], puzzles[22]);
}

// Runs the shared checks over both tables, then requires ten classes by name, because the helper
// passes over a class that has no type.
TEST(MinigameClasses, EveryBuiltClassOfTheCollectionsCreatesByNameWithItsBaseAndFlags)
{
    ExpectBuiltClassesWhole(kTogglesAndShapesClasses);
    ExpectBuiltClassesWhole(kFirstCollectionClasses);
    // This issue's own classes are built.
    for (const char* name : {"CButtonsMinigame", "CButtons2Toggle", "CButtons2Minigame", "CGearGAS", "CGearButtonGAS",
                             "CStoryPartGAS", "CGearsAndStoryMinigame", "CCrossedWiresMGElement",
                             "CCrossedWiresMGButton", "CCrossedWiresMinigame"})
        EXPECT_NE(FindTypeInfoExact(name), nullptr) << name;
}

// Fills a drop-down list with the classes under CBaseMinigame and checks the text of its entries:
// the abstract class is absent, ordinary ones appear by name, and deprecated ones appear only with
// a suffix.
TEST(MinigameClasses, TheEditorsMinigameListLeavesOutTheAbstractAndMarksTheDeprecated)
{
    const std::shared_ptr<IDropDownList> list = CreateDropDownList(11);
    ASSERT_TRUE(list);
    FillClassDropDownList(list, "CBaseMinigame");
    std::vector<std::string> entries;
    // The names are copied into a vector so that the checks below can search them with a standard
    // algorithm.
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        entries.push_back(list->GetItemName(i));
    // Matches the whole entry, so "CLadderMinigame [DEPRECATED]" does not count as
    // "CLadderMinigame". The deprecated checks depend on that difference.
    auto listed = [&](const std::string& entry)
    { return std::find(entries.begin(), entries.end(), entry) != entries.end(); };
    EXPECT_FALSE(listed("CHOMinigame")) << "an abstract base is not offered";
    // This class derives from CHOMinigame, so leaving out an abstract class must not cut off the
    // classes below it.
    EXPECT_TRUE(listed("CMahjongMinigame")) << "its derived boards are";
    EXPECT_TRUE(listed("CButtonsMinigame"));
    for (const char* deprecated : {"CLadderMinigame", "CChapelMinigame", "CDoorPuzzleMinigame"})
    {
        // A class without a type cannot be in the list, so neither expectation would say anything
        // about it.
        if (!FindTypeInfoExact(deprecated))
            continue;
        EXPECT_TRUE(listed(std::string(deprecated) + " [DEPRECATED]")) << deprecated;
        // Together with the line above, this rules out a deprecated class being offered twice,
        // once with the mark and once without.
        EXPECT_FALSE(listed(deprecated)) << deprecated;
    }
}

// Each shared name is a field, event or function of one of the classes that use it, once any of them is built.
TEST(MinigameClasses, EverySharedNameIsAMemberOfTheClassThatUsesIt)
{
    // Counts the names that were really tested, since names whose users have no type are passed
    // over.
    size_t checked = 0;
    for (const std::span<const SCollectionName> names : {GetFirstCollectionNames(), GetTogglesAndShapesNames()})
        for (const SCollectionName& name : names)
        {
            bool built = false;
            bool member = false;
            for (const char* user : name.m_Users)
            {
                // A null entry ends the users early; an array without one is read to its end.
                if (user == nullptr)
                    break;
                const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(user));
                if (!type)
                    continue;
                built = true;
                // One user having the member is enough, so a match found earlier is kept while the
                // other users are visited.
                member = member || HasMemberNamed(*type, name.m_Text);
            }
            // Without a class to look in, the absence of the member proves nothing.
            if (!built)
                continue;
            ++checked;
            // At least one user was found by now, so the first entry is not null and can be
            // printed.
            EXPECT_TRUE(member) << name.m_Users[0] << " \"" << name.m_Text << "\"";
        }
    // Keeps the test from passing with nothing checked if no user class were found.
    EXPECT_GE(checked, 6u) << "the buttons' and the wires' names at least";
}
} // namespace Tovra::Test
