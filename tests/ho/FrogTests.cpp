// Super Frog scenes: picture pieces hidden in the scene that fill the slots of frog elements in the list; the
// row the elements are laid out in, the background per number of elements, an element's completion and the
// finale that flies every element onto the final image before the scene ends.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "core/Source/GameObjects/HO/CFrogItem.h"
#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/ProjectObjects/CProject_CustomMap.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A picture of the list: a frog element with a completed picture and one slot panel per piece.
struct SFrogPicture
{
    std::shared_ptr<CFrogElement> m_Element;
    std::shared_ptr<CPanel> m_Completed;
    std::vector<std::shared_ptr<CPanel>> m_Slots;
    std::vector<std::shared_ptr<CFrogItem>> m_Pieces;
};

// The shelf scene ("Order Number" 2) on the frog inventory, with pictures made on request under "Frames";
// the pieces lie in the scene, loaded before their element as a location file loads them.
struct SFrogWorld : SHOWorld
{
    explicit SFrogWorld(bool superFrog)
    {
        inventory = AddInventory("FrogInventory", false, true);
        shelf = AddScene("Shelf", 2, 100);
        // A Super Frog scene is a frog scene too: that makes it take the frog inventory.
        EditFieldText(*shelf, "FROG Instance", "1");
        EditFieldText(*shelf, "Super Frog", superFrog ? "1" : "0");
        frames = Make<CWidget>("Frames", m_Root);
    }
    SFrogPicture& AddPicture(const std::string& name, int pieces, const vec2& position = {0.0f, 0.0f})
    {
        SFrogPicture picture;
        picture.m_Element = Make<CFrogElement>(name, frames);
        picture.m_Element->SetWidth(100.0f);
        picture.m_Element->SetHeight(60.0f);
        picture.m_Element->SetPosition(position);
        EditFieldText(*picture.m_Element, "Instance Number", "2");
        picture.m_Completed = Make<CPanel>(name + "Done", picture.m_Element);
        SetHOReference(*picture.m_Element, "Completed image", *picture.m_Completed);
        for (int i = 0; i < pieces; ++i)
        {
            auto slot = Make<CPanel>(name + "Slot" + std::to_string(i), picture.m_Element);
            slot->SetPosition(vec2{10.0f + 40.0f * static_cast<float>(i), 10.0f});
            auto piece = Make<CFrogItem>(name + "Piece" + std::to_string(i), shelf);
            piece->SetWidth(20.0f);
            piece->SetHeight(20.0f);
            SetHOReference(*piece, "Frog element image", *slot);
            piece->OnLoad();
            picture.m_Slots.push_back(slot);
            picture.m_Pieces.push_back(piece);
        }
        picture.m_Element->OnLoad();
        pictures.push_back(picture);
        return pictures.back();
    }
    std::shared_ptr<CHOInventory> inventory;
    std::shared_ptr<CHOInstance> shelf;
    std::shared_ptr<CWidget> frames;
    std::deque<SFrogPicture> pictures; // References to its entries stay valid as pictures are added.
};
} // namespace

// Pieces of one picture report its path as their name and sit in their slots; a piece whose slot has no
// element above it goes by its own path and is named in an error line when the list is laid out.
TEST(HOFrog, PiecesOfOneElementShareItsPathAsName)
{
    SFrogWorld world(false);
    SFrogPicture& jar = world.AddPicture("Jar", 2);
    EXPECT_EQ(jar.m_Pieces[0]->GetHoItemName(), jar.m_Element->GetPath());
    EXPECT_EQ(jar.m_Pieces[1]->GetHoItemName(), jar.m_Element->GetPath());
    EXPECT_EQ(jar.m_Pieces[1]->GetPositionInInventory(), jar.m_Slots[1]->GetPositionAbsolute());
    EXPECT_EQ(jar.m_Element->GetPieces().size(), 2u);

    auto loose = world.Make<CPanel>("LooseSlot", world.m_Root);
    auto stray = world.Make<CFrogItem>("Stray", world.shelf);
    SetHOReference(*stray, "Frog element image", *loose);
    stray->OnLoad();
    EXPECT_EQ(stray->GetHoItemName(), stray->GetPath());
    EXPECT_FALSE(stray->GetFrogElement());
    std::vector<std::weak_ptr<CHOItemBase>> list{stray, jar.m_Pieces[0]};
    CCapturedLog log;
    world.inventory->GetEffects()->ActualizeInventoryElementsPositions(list, nullptr, {}, nullptr);
    EXPECT_TRUE(log.HasLine("Unable to ling FrogItem with FrogElement: " + stray->GetPath()));
}

// An element's completed picture hides on load until its pieces are in; an element without pieces counts as
// complete and keeps it.
TEST(HOFrog, AnElementWithoutPiecesIsComplete)
{
    SFrogWorld world(false);
    SFrogPicture& jar = world.AddPicture("Jar", 2);
    SFrogPicture& empty = world.AddPicture("Empty", 0);
    EXPECT_FALSE(jar.m_Element->IsCompleted());
    EXPECT_FALSE(jar.m_Completed->IsVisible());
    EXPECT_TRUE(empty.m_Element->IsCompleted());
    EXPECT_TRUE(empty.m_Completed->IsVisible());
}

// Content gives one background per number of elements: background i shows for i + 1 elements.
TEST(HOFrog, BackgroundIShowsForIPlusOneElements)
{
    SFrogWorld world(false);
    std::vector<std::shared_ptr<CWidget>> backgrounds;
    std::string list;
    for (int i = 0; i < 3; ++i)
    {
        backgrounds.push_back(world.Make<CWidget>("Background" + std::to_string(i), world.m_Root));
        list += (i ? "|" : "") + GuidToString(backgrounds.back()->GetGuid());
    }
    SetHOListText(*world.inventory, "Super Frog Backgrounds", list);
    for (size_t count : {0u, 1u, 2u, 3u})
    {
        std::vector<std::weak_ptr<CHOItemBase>> items;
        while (world.pictures.size() < count)
            world.AddPicture("Picture" + std::to_string(world.pictures.size()), 1);
        for (size_t p = 0; p < count; ++p)
            items.push_back(world.pictures[p].m_Pieces[0]);
        world.inventory->GetEffects()->ActualizeInventoryElementsPositions(items, nullptr, {}, nullptr);
        for (size_t i = 0; i < backgrounds.size(); ++i)
            EXPECT_EQ(backgrounds[i]->IsVisible(), i + 1 == count) << count << " elements, background " << i;
    }
}

// The row of elements in the labels area: centred with gaps for a frog scene; touching and centred for a
// Super Frog one, whose content is drawn against the area's pivot taken twice.
TEST(HOFrog, TheElementsAreLaidOutInOneRowOfTheLabelsArea)
{
    const struct
    {
        bool m_SuperFrog;
        vec2 m_First;
        vec2 m_Second;
    } cases[] = {
        {false, {40.0f, 15.0f}, {240.0f, 15.0f}},
        {true, {130.0f, 10.0f}, {230.0f, 10.0f}},
    };
    for (const auto& c : cases)
    {
        SFrogWorld world(c.m_SuperFrog);
        auto area = world.Make<CWidget>("LabelsArea", world.inventory);
        area->SetWidth(400.0f);
        area->SetHeight(100.0f);
        area->SetPivot(vec2{10.0f, 5.0f});
        SetHOReference(*world.inventory, "Labels area", *area);
        SFrogPicture& jar = world.AddPicture("Jar", 1);
        SFrogPicture& cup = world.AddPicture("Cup", 1);
        world.shelf->StartHoGame();
        world.inventory->ActualizeLabels();
        EXPECT_EQ(jar.m_Element->GetParent(), area) << c.m_SuperFrog;
        EXPECT_EQ(cup.m_Element->GetParent(), area) << c.m_SuperFrog;
        EXPECT_EQ(jar.m_Element->GetPosition(), c.m_First) << c.m_SuperFrog;
        EXPECT_EQ(cup.m_Element->GetPosition(), c.m_Second) << c.m_SuperFrog;
    }
}

// The last piece of an element completes it: the pieces fade for 1.5 s, the completed picture fades in and its
// end books the find, which finishes the scene.
TEST(HOFrog, ACompletionFadesOverOneAndAHalfSecondsThenBooksTheFind)
{
    SFrogWorld world(false);
    EditFieldText(*world.shelf, "HO Required Items count", "2");
    SFrogPicture& jar = world.AddPicture("Jar", 2);
    world.shelf->StartHoGame();
    jar.m_Pieces[0]->PickItem();
    EXPECT_EQ(world.shelf->GetFoundItems(), 1) << "a piece without a scenario of its own is booked at once";
    EXPECT_FALSE(jar.m_Completed->IsVisible());

    jar.m_Pieces[1]->PickItem();
    EXPECT_TRUE(jar.m_Element->IsCompleted());
    EXPECT_TRUE(jar.m_Completed->IsVisible());
    EXPECT_TRUE(jar.m_Completed->IsFading());
    EXPECT_TRUE(jar.m_Slots[0]->IsFading());
    EXPECT_EQ(world.shelf->GetFoundItems(), 1) << "the last piece waits for the completion";
    world.RunFrames(80);
    EXPECT_EQ(world.shelf->GetFoundItems(), 1);
    world.RunFrames(20);
    EXPECT_EQ(world.shelf->GetFoundItems(), 2);
    EXPECT_TRUE(world.shelf->IsFinished(false));
    EXPECT_FALSE(world.inventory->GetHoInstance()) << "the scene finished";
}

// A list of one-piece pictures (a list of silhouettes) books each find once: a picture completed earlier is
// faded in again by every later find's layout, and that must not book its find again. The second find comes
// while the first picture still fades in, the third once it has; the scene ends with the third, not before.
TEST(HOFrog, APictureCompletedEarlierBooksItsFindOnlyOnce)
{
    SFrogWorld world(false);
    EditFieldText(*world.shelf, "HO Required Items count", "3");
    SFrogPicture& jar = world.AddPicture("Jar", 1);
    SFrogPicture& cup = world.AddPicture("Cup", 1);
    SFrogPicture& key = world.AddPicture("Key", 1);
    world.shelf->StartHoGame();
    jar.m_Pieces[0]->PickItem();
    world.RunFrames(20);
    ASSERT_TRUE(jar.m_Completed->IsFading());
    cup.m_Pieces[0]->PickItem();
    EXPECT_EQ(world.shelf->GetFoundItems(), 1) << "the jar's fade, cut short by the cup's layout, booked it";
    world.RunFrames(100);
    EXPECT_EQ(world.shelf->GetFoundItems(), 2);
    key.m_Pieces[0]->PickItem();
    EXPECT_EQ(world.shelf->GetFoundItems(), 2) << "the jar and the cup are not booked again";
    EXPECT_TRUE(world.inventory->GetHoInstance()) << "the scene waits for the key's completion";
    world.RunFrames(100);
    EXPECT_EQ(world.shelf->GetFoundItems(), 3);
    EXPECT_FALSE(world.inventory->GetHoInstance()) << "the scene finished with its third find";
}

// While a replacement game stands over the list nobody watches it: a find completes its picture at once and
// is booked at once, and only once, so that the scene ends with its last find and not half way through.
TEST(HOFrog, AFindUnderAReplacementGameIsBookedAtOnceAndOnce)
{
    SFrogWorld world(false);
    EditFieldText(*world.shelf, "HO Required Items count", "3");
    SFrogPicture& jar = world.AddPicture("Jar", 1);
    SFrogPicture& cup = world.AddPicture("Cup", 1);
    SFrogPicture& key = world.AddPicture("Key", 1);
    world.shelf->StartHoGame();
    auto target = world.Make<CWidget>("BoardNode", world.m_Root);
    auto board = world.Make<CBaseMinigame>("Board", target);
    auto map = world.m_ProjectHierarchy->CreateObject<CProject_CustomMap>("ShelfBoard", world.m_Project);
    SetHOReference(*world.shelf, "Minigame hierarchy", *map);
    SetHOReference(*world.shelf, "Minigame target node", *target);
    board->DoLaunchGame();
    ASSERT_TRUE(world.shelf->IsReplacementMinigameVisible());

    jar.m_Pieces[0]->PickItem();
    EXPECT_EQ(world.shelf->GetFoundItems(), 1);
    EXPECT_TRUE(jar.m_Completed->IsVisible());
    cup.m_Pieces[0]->PickItem();
    world.RunFrames(100);
    EXPECT_EQ(world.shelf->GetFoundItems(), 2) << "neither find booked twice";
    EXPECT_TRUE(world.inventory->GetHoInstance()) << "the scene waits for the key";
    key.m_Pieces[0]->PickItem();
    EXPECT_EQ(world.shelf->GetFoundItems(), 3);
    EXPECT_TRUE(world.shelf->IsFinished(false));
}

// The finale's sine flights: amplitudes scale with each element's distance from the final image against the
// greatest, so equal distances fly with the full amplitude; within 0.1 of it every element flies straight.
// The final image's fade-in ends the scene.
TEST(HOFrog, TheFinaleFliesEveryElementOntoTheFinalImage)
{
    const struct
    {
        const char* m_Case;
        float m_Left;
        float m_Right;
        float m_Amplitude;
    } cases[] = {
        {"equal distances", 100.0f, 700.0f, 40.0f},
        {"at the image", 399.95f, 400.05f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SFrogWorld world(true);
        auto finalImage = world.Make<CPanel>("Final", world.m_Root);
        finalImage->SetPosition(vec2{400.0f, 300.0f});
        finalImage->SetVisible(false);
        SetHOReference(*world.shelf, "Super Frog Final Image", *finalImage);
        for (const auto& [field, value] : {std::pair{"Use Flight", "1"}, std::pair{"Flight Amplitude", "40"}})
            ASSERT_TRUE(world.inventory->FindProperty(field, "Complete Super Frog Item Flight")->SetValueFromText(value));
        SFrogPicture& left = world.AddPicture("Left", 1);
        SFrogPicture& right = world.AddPicture("Right", 1);
        world.shelf->StartHoGame();
        left.m_Element->SetPosition(vec2{c.m_Left, 0.0f});
        right.m_Element->SetPosition(vec2{c.m_Right, 0.0f});
        world.inventory->PlaySuperFrogFinale();
        for (const SFrogPicture* picture : {&left, &right})
        {
            auto flight = std::dynamic_pointer_cast<CObject2DSinFlight>(picture->m_Element->GetFlight());
            ASSERT_TRUE(flight) << c.m_Case;
            EXPECT_FLOAT_EQ(std::fabs(flight->GetAmplitude()), c.m_Amplitude) << c.m_Case;
        }
        EXPECT_TRUE(finalImage->IsVisible()) << c.m_Case;
        EXPECT_TRUE(world.inventory->GetHoInstance()) << "the scene waits for the final image";
        world.RunFrames(70);
        EXPECT_FALSE(world.inventory->GetHoInstance()) << c.m_Case;
    }
}

// Without a final image nothing would ever end the scene: it finishes at once, with a warning.
TEST(HOFrog, ASuperFrogSceneWithoutAFinalImageFinishesAtOnce)
{
    SFrogWorld world(true);
    world.AddPicture("Jar", 1);
    world.shelf->StartHoGame();
    CCapturedLog log;
    world.inventory->PlaySuperFrogFinale();
    EXPECT_TRUE(log.Has("Super Frog scene 'Shelf' has no final image"));
    EXPECT_FALSE(world.inventory->GetHoInstance());
}

// The layout moves the elements into the labels area; a scene that stops puts them back where they loaded.
TEST(HOFrog, AStoppedScenePutsTheElementsBackHome)
{
    SFrogWorld world(true);
    auto area = world.Make<CWidget>("LabelsArea", world.inventory);
    SetHOReference(*world.inventory, "Labels area", *area);
    SFrogPicture& jar = world.AddPicture("Jar", 2);
    world.shelf->StartHoGame();
    world.inventory->ActualizeLabels();
    ASSERT_EQ(jar.m_Element->GetParent(), area);
    world.inventory->PauseHoGame();
    EXPECT_EQ(jar.m_Element->GetParent(), world.frames);
}
} // namespace Tovra::Test
