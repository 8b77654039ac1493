// The minigames library's registration pass: the names it lists and the classes of them that exist, and the
// core classes, which it does not list.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Source/Minigames/MinigameClasses.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
TEST(MinigameClasses, TheListNamesEveryClassOnceInOrder)
{
    const std::span<const char* const> names = GetMinigameClassNames();
    ASSERT_EQ(names.size(), 279u);
    EXPECT_EQ(std::string(names.front()), "CBookCaseMinigame");
    EXPECT_EQ(std::string(names.back()), "CInteractiveLinkedSlidersContainer");
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const char* core : {"CBaseMinigame", "CStageMinigame", "CMultiMinigame", "CMinigameObject",
                             "CBaseInteractiveObject", "CBaseInteractiveObjectHintHook",
                             "CInteractiveLinkedSliderCatcher"})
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
    for (const char* core : {"CMinigameObject", "CBaseMinigame", "CStageMinigame", "CMultiMinigame",
                             "CBaseInteractiveObject", "CBaseInteractiveObjectHintHook",
                             "CInteractiveLinkedSliderCatcher"})
        EXPECT_NE(h->CreateObject(std::string("Core") + core, core, nullptr), nullptr) << core;
    // The puzzles in scenes are listed, and exist.
    for (const char* puzzle : {"CInteractiveRingsContainer", "CInteractiveScrollablePartsContainer",
                               "CInteractiveScrollablePart", "CInteractiveLinkedSlider",
                               "CInteractiveLinkedSlidersContainer"})
        EXPECT_NE(FindTypeInfoExact(puzzle), nullptr) << puzzle;
}
} // namespace Tovra::Test
