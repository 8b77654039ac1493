// Active and passive elements: states, clicks, item use with its wrong-use feedback, the hover cursor and
// context text, the hover glow under the highlight settings, and the old "Cursor type" texts.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CActiveElementState.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/GameObjects/CPassiveElement.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Reads the texture through the reflected property instead of a getter. An object without that
// property gives an empty string, so a comparison with a picture name fails cleanly instead of
// dereferencing null.
std::string TextureOf(CRttiClass& object)
{
    std::string value;
    std::shared_ptr<IProperty> property = object.FindProperty("Texture Name", "");
    if (property)
        property->GetValue(value);
    return value;
}

// A chest with the states "Closed" and "Open" under its "States" child, in a scene so its pictures load.
const std::string kChest =
    Obj("Chest", "CActiveElement",
        Prop("Texture Name", "chest_closed.jpg") + Prop("Logic.Default Texture", "chest_closed.jpg") +
            Prop("Logic.Def Tex Width", "40") + Prop("Logic.Def Tex Height", "30"),
        Obj("States", "CHierarchyObject", "",
            Obj("Closed", "CActiveElementState",
                Prop("State Name", "Closed") + Prop("State Image", "chest_closed.jpg") + Prop("m_Width", "40") +
                    Prop("m_Height", "30")) +
                Obj("Open", "CActiveElementState",
                    Prop("State Name", "Open") + Prop("State Image", "chest_open.jpg") + Prop("m_Width", "48") +
                        Prop("m_Height", "36")) +
                Obj("Lost", "CActiveElementState",
                    Prop("State Name", "Lost") + Prop("State Image", "lost.jpg") + Prop("SizeOk", "0"))));
} // namespace

// The steps build on each other: "Open" is set first so that each refused name has a state to
// leave in place, and "Lost" comes after it so that the size it keeps is the one "Open" set.
TEST(ActiveElement, SetStateShowsANamedStateAndRefusesAnUnknownName)
{
    SGameHierarchy h;
    LoadMap(h, kChest, true);
    auto chest = FindObjectNamed<CActiveElement>(*h.m_Hierarchy, "Chest");
    ASSERT_NE(chest, nullptr);
    std::vector<std::string> names;
    chest->GetStateNames(names);
    // "Default" heads the list although no child carries that name. The others follow in the order
    // of the children under "States".
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Closed", "Open", "Lost"}));

    EXPECT_TRUE(chest->SetState("Open", true));
    EXPECT_EQ(chest->GetCurrentState(), "Open");
    EXPECT_EQ(TextureOf(*chest), "chest_open.jpg");
    // 48 x 36 are the stored m_Width and m_Height of "Open". They differ from the 40 x 30 the
    // chest starts with, so a size left unchanged would show here.
    EXPECT_EQ(chest->GetWidth(), 48.0f);
    EXPECT_EQ(chest->GetHeight(), 36.0f);
    EXPECT_EQ(chest->GetDefaultTexture(), "chest_closed.jpg") << "a run-time switch keeps the default texture";

    // "open" and "default" differ from valid names only in case, so matching is case-sensitive.
    // The empty name is refused too and does not mean "Default".
    for (const char* unknown : {"Ajar", "open", "default", ""})
    {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(chest->SetState(unknown, true));
        EXPECT_EQ(chest->GetCurrentState(), "Open");
        EXPECT_EQ(TextureOf(*chest), "chest_open.jpg");
    }
    // A state without a measured size keeps the default size, which follows the last size set.
    EXPECT_TRUE(chest->SetState("Lost", true));
    // "Lost" is stored with SizeOk 0 and no width, so 48 is what "Open" left behind and not the 40
    // from "Logic.Def Tex Width". Setting another state before "Lost" would change this number.
    EXPECT_EQ(chest->GetWidth(), 48.0f);
    // "Default" has no state object. It brings back the element's default texture, which the
    // run-time switches above left at chest_closed.jpg.
    EXPECT_TRUE(chest->SetState("Default", true));
    EXPECT_EQ(TextureOf(*chest), "chest_closed.jpg");
    EXPECT_EQ(chest->GetCurrentState(), "Default");
}

TEST(ActiveElement, WithoutStatesTheOnlyStateIsDefault)
{
    SGameHierarchy h;
    auto lever = h.Make<CActiveElement>("Lever");
    std::vector<std::string> names;
    lever->GetStateNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"Default"});
    // A refusal returns false and leaves the current state alone, here with the second argument
    // false, where the test above passes true.
    EXPECT_FALSE(lever->SetState("Down", false));
    EXPECT_EQ(lever->GetCurrentState(), "Default");
}

// The state measures its picture when it is chosen and puts the element's texture back.
TEST(ActiveElementState, ChoosingAnImageMeasuresItAndAMissingOneClearsSizeOk)
{
    SGameHierarchy h;
    LoadMap(h, kChest, true);
    auto chest = FindObjectNamed<CActiveElement>(*h.m_Hierarchy, "Chest");
    auto open = FindObjectNamed<CActiveElementState>(*h.m_Hierarchy, "Open");
    ASSERT_NE(open, nullptr);
    // The owner is found although the state is not a direct child of the chest: the "States"
    // object lies between them.
    EXPECT_EQ(open->FindOwnerElement(), chest);
    // Setting the field triggers the measuring. "Open" was loaded as 48 x 36, so reading 40 x 30
    // afterwards shows that the size came from the newly chosen picture and not from the stored
    // fields.
    EditFieldText(*open, "State Image", "chest_closed.jpg");
    EXPECT_TRUE(open->IsSizeOk());
    EXPECT_EQ(open->GetMeasuredWidth(), 40.0f);
    EXPECT_EQ(open->GetMeasuredHeight(), 30.0f);
    EXPECT_EQ(TextureOf(*chest), "chest_closed.jpg");
    // A failed measurement clears only the flag. The width stays at the 40 measured just before,
    // not the 48 from loading, so IsSizeOk has to be asked before the size is relied on.
    EditFieldText(*open, "State Image", "missing.jpg");
    EXPECT_FALSE(open->IsSizeOk());
    EXPECT_EQ(open->GetMeasuredWidth(), 40.0f) << "the old size stays";
    // Were the chest's texture not put back after the failed attempt, it would read missing.jpg
    // here.
    EXPECT_EQ(TextureOf(*chest), "chest_closed.jpg");
}

// The HUD's "Bad Use Item Action" and "Item_Wrong_Use" come only when the element reacts to use, but not to
// this item.
TEST(ActiveElement, WrongItemRunsTheHudsBadUseActionAndTheWrongUseSound)
{
    // Each row says which events of the door have an action, then what UseOnObject returns and
    // whether the player gets the wrong-use answer.
    struct SCase
    {
        const char* what;
        bool onUse;
        bool onUseItem;
        bool expectUsed;
        bool expectFeedback;
    };
    // The first two rows both return false, but only the second gives feedback: with an action on
    // "OnUse" and none on "OnUseItem", the door counts as usable, just not with this item. The
    // return value alone therefore does not tell whether feedback was given.
    const SCase cases[] = {
        {"no actions at all", false, false, false, false},
        {"reacts to clicks only", true, false, false, true},
        {"an item action takes the item", false, true, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SGameHierarchy h;
        auto hud = h.Make<CHUD>("HUD");
        hud->OnLoad();
        auto bad = h.Make<CCustomAction>("BadUse", hud);
        // The HUD triggers this action itself, so counting its "OnTrigger" tells how often the bad
        // use was answered.
        AddCountingAction(h, bad, "OnTrigger");
        hud->SetBadUseItemAction(bad);
        auto door = h.Make<CActiveElement>("Door");
        if (c.onUse)
            AddCountingAction(h, door, "OnUse");
        if (c.onUseItem)
            AddCountingAction(h, door, "OnUseItem");
        // No inventory exists in this test. UseOnObject gets the key directly and does not need
        // one here.
        auto key = h.Make<CItem>("Key");
        // Firings are counted by event name outside the hierarchy, so a new SGameHierarchy does
        // not clear them and each row has to start from zero.
        ResetCountedFirings();
        EXPECT_EQ(door->UseOnObject(key), c.expectUsed);
        EXPECT_EQ(CountedFirings("OnTrigger"), c.expectFeedback ? 1 : 0);
        const bool wrongSound = std::find(h.m_Project->m_Played.begin(), h.m_Project->m_Played.end(),
                                          "Item_Wrong_Use") != h.m_Project->m_Played.end();
        EXPECT_EQ(wrongSound, c.expectFeedback);
        EXPECT_FALSE(door->HasBeenUsed()) << "item use does not mark the element used";
    }
}

// Given an item it does not take, an element hides the comments first and then answers as to a wrong item:
// the HUD's bad-use action and "Item_Wrong_Use".
TEST(ActiveElement, AnItemHandedOverHidesTheCommentsThenGetsTheWrongUseAnswer)
{
    SGameHierarchy h;
    auto hud = h.Make<CHUD>("HUD");
    hud->OnLoad();
    auto bad = h.Make<CCustomAction>("BadUse", hud);
    AddCountingAction(h, bad, "OnTrigger");
    hud->SetBadUseItemAction(bad);
    auto inventory = h.Make<CInventory>("Inventory");
    auto key = h.Make<CItem>("Key");
    inventory->SetSelectedItem(key);
    auto door = h.Make<CActiveElement>("Door");
    // An action on "OnUse" alone puts the door in the "reacts to clicks only" case of the table
    // above: usable, but not with an item.
    AddCountingAction(h, door, "OnUse");
    ResetCountedFirings();
    // The hide count is static and keeps running across tests, so it is compared with its value
    // before the call and never with a fixed number.
    const uint32_t hidden = CComment::GetHideAllCount();
    door->OnItemUsed(key);
    EXPECT_EQ(CComment::GetHideAllCount(), hidden + 1);
    EXPECT_EQ(CountedFirings("OnTrigger"), 1);
    EXPECT_EQ(std::count(h.m_Project->m_Played.begin(), h.m_Project->m_Played.end(), "Item_Wrong_Use"), 1);
    EXPECT_EQ(CountedFirings("OnUse"), 0) << "a wrong item is no click";
}

// The inventory uses the held item through the reflected "UseOnObject": the active element takes the
// inventory's selected item; the passive element only hides the comments.
TEST(ActiveElement, InventoryUseGoesThroughTheReflectedUseOnObject)
{
    SGameHierarchy h;
    auto inventory = h.Make<CInventory>("Inventory");
    auto key = h.Make<CItem>("Key");
    inventory->SetSelectedItem(key);
    auto door = h.Make<CActiveElement>("Door");
    AddCountingAction(h, door, "OnUseItem");
    auto painting = h.Make<CPassiveElement>("Painting");
    // The painting's click event gets a counter so that an item use wrongly treated as a click
    // would show up.
    AddCountingAction(h, painting, "OnCloseUp");
    ResetCountedFirings();
    const uint32_t hidden = CComment::GetHideAllCount();
    // The static key counts as in the hand: its use needs no pick-up first.
    key->SetCollectable(false);
    key->SetObjectState(CItem::kInHand);
    inventory->UseItemOnObject(key, door);
    EXPECT_EQ(CountedFirings("OnUseItem"), 1);
    inventory->UseItemOnObject(key, painting);
    EXPECT_EQ(CountedFirings("OnCloseUp"), 0);
    // Only a rise is asked for, because the count spans both uses above.
    EXPECT_GT(CComment::GetHideAllCount(), hidden);
    // This covers the door as well: it took the key, so it gave no wrong-use sound either. It
    // stands before the simulated click, so it speaks only for the two inventory uses.
    EXPECT_TRUE(h.m_Project->m_Played.empty()) << "no wrong-use sound for a passive element";
    // With an inventory, a click made for the player with an item is that item use.
    door->SimulateClick(key);
    // The counter was not reset in between: one firing comes from UseItemOnObject and one from
    // SimulateClick.
    EXPECT_EQ(CountedFirings("OnUseItem"), 2);
}

TEST(ActiveElement, ClickFiresOnUseThenOnUseNoGPAPlaysCloseUpAndMarksUsed)
{
    SGameHierarchy h;
    auto door = h.Make<CActiveElement>("Door");
    // Probed events leave their firings in the log, which is where FiredEvents reads them back in
    // order.
    h.ProbeEvent(door, "OnUse");
    h.ProbeEvent(door, "OnUseNoGPA");
    // The log gathers over the whole test and is not cleared between steps, so each later list
    // also contains the earlier firings.
    CCapturedLog log;
    door->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_TRUE(FiredEvents(log).empty()) << "a right click does not use";
    door->FireUseEvent();
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnUse"});
    EXPECT_FALSE(door->HasBeenUsed()) << "the hint system's use event is no real click";
    door->FireClickEvents(CLICK_LEFT, vec2{});
    // The first "OnUse" is left from FireUseEvent; the left click adds "OnUse" and then
    // "OnUseNoGPA". FireUseEvent thus fires only the first of the two events.
    EXPECT_EQ(FiredEvents(log), (std::vector<std::string>{"OnUse", "OnUse", "OnUseNoGPA"}));
    // One sound for the whole test: neither the right click nor FireUseEvent played any.
    EXPECT_EQ(h.m_Project->m_Played, std::vector<std::string>{"Close_up"});
    EXPECT_TRUE(door->HasBeenUsed());
}

TEST(ActiveElement, HoverAsksForItsCursorAtLevelFiveAndShowsTheContextText)
{
    SGameHierarchy h;
    auto hud = h.Make<CHUD>("HUD");
    hud->OnLoad();
    auto label = h.Make<CLabel>("Context", hud);
    // The HUD finds its label by GUID written as text. Without this link the context text would
    // not be shown, as the last test checks.
    EditFieldText(*hud, "Cursor context label", GuidToString(label->GetGuid()));
    auto door = h.Make<CActiveElement>("Door");
    door->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CActiveElement::kCursorLevel), "Use");
    EXPECT_FALSE(hud->IsCursorContextShown()) << "no context text set";
    door->FireMouseLeave(nullptr, vec2{});
    // Leaving takes the request back, so the level reads as an empty cursor name again.
    EXPECT_EQ(CursorAt(CActiveElement::kCursorLevel), "");

    // Both fields are edited while the mouse is off the door, and the next enter picks them up.
    EditFieldText(*door, "Logic.Custom Use Cursor", "Custom 3");
    EditFieldText(*door, "Logic.Cursor Context", "Locked");
    door->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CActiveElement::kCursorLevel), "Custom 3");
    EXPECT_TRUE(hud->IsCursorContextShown());
    EXPECT_EQ(hud->GetCursorContextLabel()->GetText(), "Locked");
    door->FireMouseLeave(nullptr, vec2{});
    EXPECT_FALSE(hud->IsCursorContextShown());
    // Another cursor type ignores the custom use cursor.
    EditFieldText(*door, "Logic.Cursor Type", "7");
    door->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CActiveElement::kCursorLevel), "Close Up");
    // The last leave withdraws the request, so the test does not end with a cursor still asked for
    // at this level.
    door->FireMouseLeave(nullptr, vec2{});
}

// The frames that passed a still chest by glow it on its first hover as they do a chest just loaded.
TEST(ActiveElement, AChestLeftStillGlowsOnItsFirstHover)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Settings", "CObjectHighlightSettings",
                Prop("ActiveElement.Enabled", "1") + Prop("ActiveElement.Intensity", "0.8") +
                    Prop("ActiveElement.FadeIn Time", "0.5")) +
                kChest,
            true);
    auto chest = FindObjectNamed<CActiveElement>(*h.m_Hierarchy, "Chest");
    ASSERT_NE(chest, nullptr);
    // Five frames of 0.1 s add up to the whole fade-in time of 0.5 s before the hover. They must
    // neither use up the fade nor keep the glow from being made.
    for (int frame = 0; frame < 5; ++frame)
        h->Update(0.1f);
    chest->FireMouseEnter(nullptr, vec2{});
    ASSERT_NE(chest->GetGlow().m_Drawable, nullptr);
    // Six frames give 0.6 s, past the fade-in time of 0.5 s, so the level has to be held at
    // exactly 1. The alpha is then 1 x 0.8.
    for (int frame = 0; frame < 6; ++frame)
        h->Update(0.1f);
    EXPECT_EQ(chest->GetGlow().m_Level, 1.0f);
    EXPECT_NEAR(chest->GetGlow().m_Drawable->GetColor().a, 0.8f, 1e-5f);
}

TEST(ActiveElement, GlowReachesItsIntensityAfterTheFadeInTimeAndFadesOut)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Settings", "CObjectHighlightSettings",
                Prop("ActiveElement.Enabled", "1") + Prop("ActiveElement.Intensity", "0.8") +
                    Prop("ActiveElement.FadeIn Time", "0.5") + Prop("ActiveElement.FadeOut Time", "0.25")) +
                kChest,
            true);
    auto chest = FindObjectNamed<CActiveElement>(*h.m_Hierarchy, "Chest");
    ASSERT_NE(chest, nullptr);
    // The settings are reached through a static instance that loading the map puts in place. The
    // glow expectations below depend on it.
    ASSERT_NE(CObjectHighlightSettings::GetInstance(), nullptr);
    EXPECT_EQ(chest->GetGlow().m_Drawable, nullptr) << "made on the first hover";
    chest->FireMouseEnter(nullptr, vec2{});
    ASSERT_NE(chest->GetGlow().m_Drawable, nullptr);
    // The level grows by frame time over fade-in time: 4 x 0.1 / 0.5 = 0.8. That this equals the
    // intensity is chance; the level itself runs from 0 to 1 and the intensity is applied only to
    // the alpha.
    for (int frame = 0; frame < 4; ++frame)
        h->Update(0.1f);
    EXPECT_NEAR(chest->GetGlow().m_Level, 0.8f, 1e-5f);
    // The fifth frame completes the 0.5 s: the level is exactly 1 and the phase goes back to still
    // while the mouse stays on the chest.
    h->Update(0.1f);
    EXPECT_EQ(chest->GetGlow().m_Level, 1.0f);
    EXPECT_EQ(chest->GetGlow().m_Phase, SElementGlow::kStill);
    EXPECT_NEAR(chest->GetGlow().m_Drawable->GetColor().a, 0.8f, 1e-5f) << "level 1 x intensity x alpha 1";
    chest->FireMouseLeave(nullptr, vec2{});
    // Half of the 0.25 s fade-out time: 1 - 0.125 / 0.25 = 0.5.
    h->Update(0.125f);
    EXPECT_NEAR(chest->GetGlow().m_Level, 0.5f, 1e-5f);
    // 0.2 / 0.25 = 0.8 is more than the 0.5 that remains, so the level stops at 0 instead of going
    // negative. The drawable stays in place with alpha 0.
    h->Update(0.2f);
    EXPECT_EQ(chest->GetGlow().m_Level, 0.0f);
    EXPECT_EQ(chest->GetGlow().m_Drawable->GetColor().a, 0.0f);
}

TEST(ActiveElement, NoGlowWithoutSettingsWhenDisabledOrWithoutTexture)
{
    struct SCase
    {
        const char* what;
        std::string objects;
    };
    // The second row enables only the passive group, so the groups must not stand in for each
    // other. The key is spelled "PasiveElement" because the field is found by exactly that text.
    // The third row enables the glow but leaves the chest without a texture.
    const SCase cases[] = {
        {"no settings", kChest},
        {"active elements not enabled",
         Obj("Settings", "CObjectHighlightSettings", Prop("PasiveElement.Enabled", "1")) + kChest},
        {"no texture", Obj("Settings", "CObjectHighlightSettings", Prop("ActiveElement.Enabled", "1")) +
                           Obj("Chest", "CActiveElement", "")},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SGameHierarchy h;
        LoadMap(h, c.objects, true);
        auto chest = FindObjectNamed<CActiveElement>(*h.m_Hierarchy, "Chest");
        // Leaving without a glow must not start a fade-out either, hence the check that the phase
        // is still kStill.
        chest->FireMouseEnter(nullptr, vec2{});
        chest->FireMouseLeave(nullptr, vec2{});
        EXPECT_EQ(chest->GetGlow().m_Drawable, nullptr);
        EXPECT_EQ(chest->GetGlow().m_Phase, SElementGlow::kStill);
    }
}

// Older files wrote the cursor as its type name; a name outside the list is 41, shown as "Unknown".
TEST(ActiveElement, OldCursorTypeTextsLoadAsCursorNumbers)
{
    struct SCase
    {
        const char* text;
        int32_t type;
    };
    // The lower-case "close up" gives 41 where "Close Up" gives 7, so names are compared with
    // their case. The empty text and "nan" fall back to 41 as well, and the element still loads.
    const SCase cases[] = {{"Close Up", 7}, {"Use", 9}, {"Comment", 34}, {"close up", 41}, {"", 41}, {"nan", 41}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        SGameHierarchy h;
        LoadMap(h, Obj("Door", "CActiveElement", Prop("Cursor type", c.text)));
        auto door = FindObjectNamed<CActiveElement>(*h.m_Hierarchy, "Door");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->GetCursorType(), c.type);
    }
}

TEST(ObjectHighlightSettings, ALaterInstanceReplacesTheFirstWithAnErrorLine)
{
    // Two hierarchies keep both settings objects alive at once, which is what makes the second one
    // a duplicate.
    SGameHierarchy first;
    SGameHierarchy second;
    auto one = first.Make<CObjectHighlightSettings>("One");
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), one);
    // Defaults: only minigame objects glow without content saying so.
    EXPECT_FALSE(one->GetActiveElement().m_Enabled);
    EXPECT_FALSE(one->GetPassiveElement().m_Enabled);
    EXPECT_TRUE(one->GetMinigameObject().m_Enabled);
    EXPECT_EQ(one->GetMinigameObject().m_Intensity, 1.0f);
    // Capturing starts after the first object was made, so the one line counted belongs to the
    // second.
    CCapturedLog log;
    auto two = second.Make<CObjectHighlightSettings>("Two");
    EXPECT_EQ(log.CountLine("Instance of ObjectHighlightSettings already exist"), 1);
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), two);
    // The same field name in two groups is two fields.
    EditFieldText(*two, "PasiveElement.Enabled", "1");
    EXPECT_TRUE(two->GetPassiveElement().m_Enabled);
    EXPECT_FALSE(two->GetActiveElement().m_Enabled);
    // The local pointer has to go before the hierarchy is finalized, or it would keep the object
    // alive and the instance would not become null. The first object is still held here, yet it
    // does not become the instance again.
    two.reset();
    second->Finalize();
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), nullptr) << "held weakly";
}

TEST(PassiveElement, ClickFiresOnCloseUpPlaysCloseUpAndMarksUsed)
{
    SGameHierarchy h;
    auto painting = h.Make<CPassiveElement>("Painting");
    h.ProbeEvent(painting, "OnCloseUp");
    CCapturedLog log;
    // A touch counts as a use for the passive element, with the same sound and used mark as a left
    // click on an active one.
    painting->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnCloseUp"});
    EXPECT_EQ(h.m_Project->m_Played, std::vector<std::string>{"Close_up"});
    EXPECT_TRUE(painting->HasBeenUsed());
    // Input is switched on first so that the element is interactive when CanGlimmer is asked; the
    // refusal then does not come from disabled input.
    painting->SetInputEnabled(true);
    EXPECT_TRUE(painting->IsInteractive());
    EXPECT_FALSE(painting->CanGlimmer()) << "a passive element never glimmers";
}

TEST(PassiveElement, CommentCursorAtLevelFourOnlyWithCloseUpCursor)
{
    SGameHierarchy h;
    auto hud = h.Make<CHUD>("HUD");
    hud->OnLoad();
    auto label = h.Make<CLabel>("Context", hud);
    EditFieldText(*hud, "Cursor context label", GuidToString(label->GetGuid()));
    auto painting = h.Make<CPassiveElement>("Painting");
    EditFieldText(*painting, "Logic.Cursor Context", "A portrait");
    painting->FireMouseEnter(nullptr, vec2{});
    // Without the close-up flag the painting asks for no cursor at its own level, although the
    // hover itself is handled and shows the text.
    EXPECT_EQ(CursorAt(CPassiveElement::kCursorLevel), "");
    EXPECT_TRUE(hud->IsCursorContextShown()) << "the context text shows whatever the flag";
    painting->FireMouseLeave(nullptr, vec2{});
    EXPECT_FALSE(hud->IsCursorContextShown());
    // The flag is set between two hovers and takes effect on the next enter. The context text does
    // not depend on it.
    EditFieldText(*painting, "Logic.Close up cursor", "1");
    painting->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CPassiveElement::kCursorLevel), "Comment");
    painting->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CPassiveElement::kCursorLevel), "");
}

TEST(Hud, ContextTextWithoutALabelLogsAndShowsNothing)
{
    SGameHierarchy h;
    auto hud = h.Make<CHUD>("HUD");
    hud->OnLoad();
    CCapturedLog log;
    // No "Cursor context label" was set on this HUD, so the call logs one line and returns with
    // the context still marked as not shown.
    hud->ShowCursorContextText("Locked", false, color{1.0f, 1.0f, 1.0f, 1.0f}, "");
    EXPECT_EQ(log.CountLine("Failed to get CursorContext Label!"), 1);
    EXPECT_FALSE(hud->IsCursorContextShown());
}
} // namespace Tovra::Test
