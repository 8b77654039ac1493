// Mahjong: its layout text, the free-piece and match rules, the move counter, the deal backwards from an
// empty board (every deal clears in its own order), the piece's fade and glide, selection and collection
// (hidden-object pairs finding the running scene's items, the locked last pair, the last stack, the
// automatic reshuffle), the shuffle and the hint, a saved board, the piece types' hitmaps and the shuffle
// button.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Mahjong/CMahjongMinigame.h"
#include "core/Source/Minigames/Mahjong/CMahjongPieceType.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CustomMap.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// An HO inventory that runs its scene for the test, with the real scene's item picking.
class CMahjongTestInventory : public CHOInventory
{
    TV_RTTI_CLASS(CMahjongTestInventory, CHOInventory)

public:
    // Claims to be active without being opened, so the scene can run with no inventory shown;
    // opening and closing therefore do nothing.
    bool IsActive() const override { return true; }
    void Open() override {}
    void Close() override {}
};
TV_RTTI_IMPLEMENT(CMahjongTestInventory, 0)
bool CMahjongTestInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using Texts = std::vector<std::string>;

// The achievement events of the minigame category as "<event> <category> <subject or ->".
class CMahjongEvents final : public IAchievementSink
{
public:
    void Notify(const SAchievementEvent& event) override
    {
        // The subject may be missing or no hierarchy object; both give "-". Event 9 of category 9
        // about the scene "Tea" reads "9 9 Tea".
        const auto* subject = dynamic_cast<const CHierarchyObject*>(event.Subject.get());
        m_Lines.push_back(std::to_string(event.Event) + " " + std::to_string(event.Category) + " " +
                          (subject != nullptr ? subject->GetName() : std::string("-")));
    }
    void ProcessQueue() override {}
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>&) override {}
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return {}; }
    // Hands the lines out and leaves the list empty, so each call returns only what came since the
    // last one.
    Texts Take() { return std::exchange(m_Lines, {}); }
    Texts m_Lines;
};

// A board of the given layers with its pieces under "Pieces", built as a first load builds it.
struct SMahjong
{
    // The sink is in place before a board is loaded, so it also hears events of the build; a test
    // that does not want those calls Take first.
    SMahjong() { h.m_Project->m_Achievements = m_Events; }

    // Types are children of the board and have to be made before Build, because the load deals its
    // pictures from them. A final type's second texture becomes the picture of the lock.
    std::shared_ptr<CMahjongPieceType> Type(const std::string& name, const Texts& textures, bool ho = false,
                                            bool final = false)
    {
        auto type = h.Make<CMahjongPieceType>(name, m_Board);
        type->SetTextures(textures);
        EditFieldText(*type, "HO item", ho ? "1" : "0");
        EditFieldText(*type, "Special final item", final ? "1" : "0");
        return type;
    }
    // The layout built: the load of a board opened for play the first time.
    void Build(const Texts& layers)
    {
        // Layers and piece parent must be set first: OnLoad builds and deals from them at once.
        m_Board->SetLevelDescription(layers);
        EditFieldText(*m_Board, "Piece parent", GuidToString(m_Pieces->GetGuid()));
        m_Board->OnLoad();
    }
    void Launch()
    {
        m_Board->LaunchGame();
        // Launching is followed by an explicit resume; clicks and the work the board does on
        // resuming come after this.
        m_Board->SetPaused(false);
    }
    std::vector<std::shared_ptr<CMahjongPiece>> Pieces() const
    {
        // The pieces come from the object tree and not from the board's grid, so a collected piece
        // that has left its cell is still listed.
        std::vector<std::shared_ptr<CMahjongPiece>> pieces;
        CollectDescendants<CMahjongPiece>(m_Pieces, pieces);
        return pieces;
    }
    // An index past the last piece throws instead of reading outside the list.
    std::shared_ptr<CMahjongPiece> Piece(int index) const { return Pieces().at(static_cast<size_t>(index)); }
    void Frames(float seconds)
    {
        // Runs until the summed steps reach the time, so rounding can add one more step of 0.05.
        // Tests with exact limits leave room for that.
        for (float t = 0.0f; t < seconds; t += 0.05f)
            h->Update(0.05f);
    }
    // The event goes straight to the piece with no hit test, so the place of the click does not
    // matter.
    void Click(const std::shared_ptr<CMahjongPiece>& piece) { piece->FireClickEvents(CLICK_LEFT, vec2{}); }

    // Declared first because the members below are made through it.
    SMinigameWorld h;
    std::shared_ptr<CMahjongEvents> m_Events = std::make_shared<CMahjongEvents>();
    std::shared_ptr<CMahjongMinigame> m_Board = h.Make<CMahjongMinigame>("Board");
    std::shared_ptr<CWidget> m_Pieces = h.Make<CWidget>("Pieces", m_Board);
};

// A scene "Tea" of the inventory with its items, running.
struct SMahjongScene : SMahjong
{
    // The scene is already running when the constructor returns. Build comes later, so the board
    // finds the scene and deals one hidden-object pair per item still to be found.
    explicit SMahjongScene(const Texts& names)
    {
        // Every listed item is required, so the scene is won only when the last of them is found.
        EditFieldText(*m_Scene, "HO Required Items count", std::to_string(names.size()));
        EditFieldText(*m_Scene, "HO Scene Root", GuidToString(m_SceneRoot->GetGuid()));
        for (const std::string& name : names)
        {
            auto item = h.Make<CHOItem>(name, m_Scene);
            EditFieldText(*item, "HO Item name", name);
            item->SetWidth(40.0f);
            item->SetHeight(40.0f);
            // The items are loaded before the scene starts and chooses from them.
            item->OnLoad();
            m_Items.push_back(item);
        }
        m_Inventory->SetWidth(800.0f);
        m_Inventory->SetHeight(100.0f);
        m_Inventory->OnLoad();
        m_Scene->StartHoGame();
    }
    // The base part, with the world and the board, is built before these members, so they can be
    // made through the same world.
    std::shared_ptr<CMahjongTestInventory> m_Inventory = h.Make<CMahjongTestInventory>("Inventory");
    std::shared_ptr<CBaseScene2D> m_SceneRoot = h.Make<CBaseScene2D>("TeaScene");
    std::shared_ptr<CHOInstance> m_Scene = h.Make<CHOInstance>("Tea");
    std::vector<std::shared_ptr<CHOItem>> m_Items;
};

// The editor's "Generate hitmap": the flag set in its group, then the change told.
void PressGenerate(CMahjongPieceType& type)
{
    std::shared_ptr<IProperty> command = type.FindProperty("Generate hitmap", "Hitmap Generation");
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(command, nullptr);
    // The value is set through the object's own property, found by name and group, while the
    // notice below takes the class's field of that name.
    command->SetValueFromText("1");
    type.OnPropertyChange(CMahjongPieceType::GetStaticTypeInfo()->FindField("Generate hitmap").get());
}

// Asks with the rules for play, not with those for dealing.
int FreeCount(SMahjong& game)
{
    int free = 0;
    for (const auto& piece : game.Pieces())
        free += game.m_Board->IsPieceFree(*piece) ? 1 : 0;
    return free;
}
} // namespace

// ---- Layout and rules ------------------------------------------------------------------------------------

TEST(Mahjong, ALayoutTypedOnOneLineBuildsItsPiecesAndADamagedOneBuildsNothingQuietly)
{
    {
        SMahjong game;
        game.Type("Cup", {"cup.png"});
        // The text holds a backslash and the letter n, as a one-line edit field would give it, and
        // the board splits its rows there.
        game.Build({"XX\\nXX"});
        EXPECT_EQ(game.m_Board->GetColumns(), 2);
        EXPECT_EQ(game.m_Board->GetRows(), 2);
        // Two rows of two places. The pieces are numbered as they are made, and each gets the
        // default size of 60 x 80.
        const auto pieces = game.Pieces();
        ASSERT_EQ(pieces.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pieces[static_cast<size_t>(i)]->GetName(), "piece" + std::to_string(i));
        // Columns first, rows innermost: piece1 is the first column's second row.
        EXPECT_EQ(pieces[1]->GetColumn(), 0);
        EXPECT_EQ(pieces[1]->GetRow(), 1);
        EXPECT_FLOAT_EQ(pieces[0]->GetWidth(), 60.0f);
        EXPECT_FLOAT_EQ(pieces[0]->GetHeight(), 80.0f);
    }
    struct SCase
    {
        const char* what;
        Texts layers;
    };
    // In the last two cases the number of pieces is even (3 + 2 + 3 = 8 and 2 + 4 = 6), so only
    // the uneven widths or heights can be the reason for building nothing.
    const SCase damaged[] = {
        {"no layers", {}},
        {"an odd count", {"XXX"}},
        {"a line of the wrong width", {"XXX\\nXX\\nXXX"}},
        {"layers of different heights", {"XX", "XX\\nXX"}},
    };
    for (const SCase& row : damaged)
    {
        SMahjong game;
        // A usable type is there, so the layout alone decides the result.
        game.Type("Cup", {"cup.png"});
        CCapturedLog log;
        game.Build(row.layers);
        EXPECT_TRUE(game.Pieces().empty()) << row.what;
        EXPECT_EQ(log.Count("Mahjong"), 0) << row.what;
    }
    // The last line is never measured: a short one has no more places, none read past the text.
    SMahjong shortLast;
    shortLast.Type("Cup", {"cup.png"});
    // Three places and one make four pieces, an even number, so the board is built although its
    // last line is short.
    shortLast.Build({"XXX\\nX"});
    EXPECT_EQ(shortLast.Pieces().size(), 4u);
    // PieceAt takes layer, row, column: row 1 has a piece in column 0 and none in column 1.
    EXPECT_EQ(shortLast.m_Board->PieceAt(0, 1, 1), nullptr);
    EXPECT_NE(shortLast.m_Board->PieceAt(0, 1, 0), nullptr);
}

TEST(Mahjong, APieceIsFreeWithOneSideOpenAndNothingOnItAndAVanishingCoverFreesItAtOnce)
{
    struct SCase
    {
        const char* layout;
        int free;
    };
    // Rows never block each other: the second row's one piece is free whatever the first holds.
    for (const SCase& row : {SCase{"X X", 2}, SCase{"XXX\\nX  ", 3}, SCase{"XXXX", 2}})
    {
        SMahjong game;
        game.Type("Cup", {"cup.png"});
        game.Build({row.layout});
        EXPECT_EQ(FreeCount(game), row.free) << row.layout;
    }
    {
        SMahjong row;
        row.Type("Cup", {"cup.png"});
        row.Build({"XXX\\nX  "});
        EXPECT_FALSE(row.m_Board->IsPieceFree(*row.m_Board->PieceAt(0, 0, 1))) << "of three, the middle one";
    }
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    // The second layer's one piece lies on column 1 of the first, so the middle piece is held from
    // above and from both sides.
    game.Build({"XXX", " X "});
    auto middle = game.m_Board->PieceAt(0, 0, 1);
    auto top = game.m_Board->PieceAt(1, 0, 1);
    ASSERT_TRUE(middle && top);
    EXPECT_FALSE(game.m_Board->IsPieceFree(*middle));
    top->Collect(nullptr, nullptr);
    EXPECT_FALSE(game.m_Board->IsPieceFree(*middle)) << "the neighbours still hold both sides";
    // With the cover already vanishing, one open side is all that was missing. No frame or refresh
    // runs in between.
    game.m_Board->PieceAt(0, 0, 0)->Collect(nullptr, nullptr);
    EXPECT_TRUE(game.m_Board->IsPieceFree(*middle)) << "the cover counts no longer while it vanishes";
}

// The board reads its free rules from a state per cell that the pieces keep: each change of a piece's marks
// (its collection, the end of its vanishing or of a glide, its lock, its deal) must reach the rules at once,
// without a refresh in between. The middle piece of "XXX" under " X " has its left side opened first.
TEST(Mahjong, TheFreeRulesSeeEveryChangeOfAPiecesMarksWithoutARefresh)
{
    using Step = void (*)(CMahjongPiece& middle, CMahjongPiece& top);
    struct SCase
    {
        const char* what;
        Step step;
        bool forPlay;
        bool forDealing;
        // One move unless a case says otherwise: two candidates of the one picture make one pair.
        int moves = 1;
    };
    // Play and dealing differ in three marks. A cover already dealt no longer counts for dealing
    // but still blocks play, while a lock or a glide of the piece itself stops play and not
    // dealing. A cover that glides off still blocks both until its glide has ended.
    const SCase cases[] = {
        {"covered", [](CMahjongPiece&, CMahjongPiece&) {}, false, false},
        {"the cover vanishing", [](CMahjongPiece&, CMahjongPiece& top) { top.Collect(nullptr, nullptr); }, true, true},
        {"the cover vanished and forgotten",
         [](CMahjongPiece&, CMahjongPiece& top)
         {
             top.Collect(nullptr, nullptr);
             top.FastForward();
         },
         true, true},
        {"the cover dealt", [](CMahjongPiece&, CMahjongPiece& top) { top.SetAssigned(true); }, false, true},
        {"the cover gliding off",
         [](CMahjongPiece&, CMahjongPiece& top)
         {
             top.SetNewPlace(1, 2, 0);
             top.StartMove();
         },
         false, false},
        {"uncovered but locked",
         [](CMahjongPiece& middle, CMahjongPiece& top)
         {
             top.Collect(nullptr, nullptr);
             middle.SetLocked(true, std::string(), nullptr);
         },
         false, true, 0},
        {"uncovered and gliding",
         [](CMahjongPiece& middle, CMahjongPiece& top)
         {
             top.Collect(nullptr, nullptr);
             middle.SetNewPlace(0, 1, 0);
             middle.StartMove();
         },
         false, true},
        {"uncovered, its glide over",
         [](CMahjongPiece& middle, CMahjongPiece& top)
         {
             top.Collect(nullptr, nullptr);
             middle.SetNewPlace(0, 1, 0);
             middle.StartMove();
             middle.FastForward();
         },
         true, true},
    };
    for (const SCase& row : cases)
    {
        SMahjong game;
        game.Type("Cup", {"cup.png"});
        game.Build({"XXX", " X "});
        CMahjongPiece* left = game.m_Board->PieceAt(0, 0, 0);
        CMahjongPiece* middle = game.m_Board->PieceAt(0, 0, 1);
        CMahjongPiece* top = game.m_Board->PieceAt(1, 0, 1);
        ASSERT_TRUE(left && middle && top);
        // The deal marks the pairs it dealt, which pairs depends on its draws: the cases start unmarked.
        for (CMahjongPiece* piece : {left, middle, top, game.m_Board->PieceAt(0, 0, 2)})
            piece->SetAssigned(false);
        // Opens the middle piece's left side, so from here its cover and its own marks decide
        // whether it is free.
        left->Collect(nullptr, nullptr);
        row.step(*middle, *top);
        EXPECT_EQ(game.m_Board->IsPieceFree(*middle), row.forPlay) << row.what;
        EXPECT_EQ(game.m_Board->IsPieceFree(*middle, CMahjongMinigame::kFreeForDealing), row.forDealing) << row.what;
        // The counter takes a gliding piece but never a locked one: with the middle locked only the right
        // piece is a candidate.
        EXPECT_EQ(game.m_Board->CountAvailableMoves(), row.moves) << row.what;
    }
}

// A refresh leaves alone a piece whose look would not change; whatever changed a look since the last one
// (the piece's colour or overlay by other code, its selection, the board's look fields) must still be
// given again. "XXX": the ends free, the middle blocked; each case refreshes, disturbs, refreshes again.
TEST(Mahjong, ARefreshGivesAgainEveryLookChangedSinceTheLastOne)
{
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    const color pink{1.0f, 0.9f, 0.9f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    using Step = void (*)(SMahjong & game, CMahjongPiece & free, CMahjongPiece & blocked);
    using Check = void (*)(SMahjong & game, CMahjongPiece & free, CMahjongPiece & blocked, const char* what);
    struct SCase
    {
        const char* what;
        Step disturb;
        Check check;
    };
    // The steps and checks are plain function pointers, so their lambdas cannot capture the local
    // colours; statics are visible to them without a capture.
    static color s_White, s_Pink, s_Red;
    s_White = white;
    s_Pink = pink;
    s_Red = red;
    const SCase cases[] = {
        {"the blocked piece whitened by a call",
         [](SMahjong&, CMahjongPiece&, CMahjongPiece& blocked) { blocked.SetColor(s_White); },
         [](SMahjong&, CMahjongPiece&, CMahjongPiece& blocked, const char* what)
         { EXPECT_EQ(blocked.GetColor(), s_Pink) << what; }},
        {"the free piece's colour edited as a field",
         [](SMahjong&, CMahjongPiece& free, CMahjongPiece&)
         { EditFieldText(free, "Graphics.Color", "1:0:0:1"); },
         [](SMahjong&, CMahjongPiece& free, CMahjongPiece&, const char* what)
         { EXPECT_EQ(free.GetColor(), s_White) << what; }},
        {"the free piece faded by a step",
         [](SMahjong&, CMahjongPiece& free, CMahjongPiece&) { free.SetAlpha(0.5f); },
         [](SMahjong&, CMahjongPiece& free, CMahjongPiece&, const char* what)
         { EXPECT_EQ(free.GetColor(), s_White) << what; }},
        {"the free piece selected",
         [](SMahjong&, CMahjongPiece& free, CMahjongPiece&) { free.SetSelected(true); },
         [](SMahjong& game, CMahjongPiece& free, CMahjongPiece&, const char* what)
         { EXPECT_EQ(free.GetColor(), game.m_Board->GetSelectionColor()) << what; }},
        {"the board's blocked colour edited",
         [](SMahjong& game, CMahjongPiece&, CMahjongPiece&)
         { EditFieldText(*game.m_Board, "Not collectable color", "1:0:0:1"); },
         [](SMahjong&, CMahjongPiece&, CMahjongPiece& blocked, const char* what)
         { EXPECT_EQ(blocked.GetColor(), s_Red) << what; }},
        {"a hover that the blocked piece was given by a call",
         [](SMahjong&, CMahjongPiece&, CMahjongPiece& blocked) { blocked.StartHover(); },
         [](SMahjong&, CMahjongPiece&, CMahjongPiece& blocked, const char* what)
         {
             EXPECT_FALSE(blocked.IsHovered()) << what;
             EXPECT_EQ(blocked.GetColor(), s_Pink) << what;
         }},
    };
    for (const SCase& row : cases)
    {
        SMahjong game;
        game.Type("Cup", {"cup.png"});
        // Without the additive overlay the looks are given through the piece's own colour, which
        // the checks can read directly.
        EditFieldText(*game.m_Board, "Use additive selection", "0");
        // Four pieces, since an odd number would not be built. Column 0 is free and column 1 lies
        // between two neighbours.
        game.Build({"XXX X"});
        CMahjongPiece* free = game.m_Board->PieceAt(0, 0, 0);
        CMahjongPiece* blocked = game.m_Board->PieceAt(0, 0, 1);
        ASSERT_TRUE(free && blocked);
        // The first refresh sets the looks that the second one could wrongly take as still in
        // place.
        game.m_Board->RefreshBoard();
        ASSERT_EQ(blocked->GetColor(), pink) << row.what;
        ASSERT_EQ(free->GetColor(), white) << row.what;
        // The change is made behind the refresh's back; only the refresh that follows may put the
        // look right.
        row.disturb(game, *free, *blocked);
        game.m_Board->RefreshBoard();
        row.check(game, *free, *blocked, row.what);
    }
    // The additive overlay: made again once dropped, lit under a hover through a refresh, and put out again
    // after the pointer leaves.
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    // This board keeps the default, so its looks come from an overlay on the piece.
    game.Build({"XXX X"});
    CMahjongPiece* free = game.m_Board->PieceAt(0, 0, 0);
    game.m_Board->RefreshBoard();
    ASSERT_NE(free->GetOverlay(), nullptr);
    free->DropOverlay();
    game.m_Board->RefreshBoard();
    ASSERT_NE(free->GetOverlay(), nullptr) << "a dropped overlay is made again";
    free->StartHover();
    game.m_Board->RefreshBoard();
    ASSERT_NE(free->GetOverlay(), nullptr);
    EXPECT_GT(free->GetOverlay()->GetColor().a, 0.0f) << "the hover's light stays through a refresh";
    free->FireMouseLeave(nullptr, vec2{});
    game.m_Board->RefreshBoard();
    // The overlay stays and is only made fully transparent once the pointer has left.
    EXPECT_EQ(free->GetOverlay()->GetColor().a, 0.0f);
}

// The counter keeps each cell's match number; a piece that takes another picture (by a call or as its
// field) is counted by its new one, and a piece gone from sight by other code leaves the grid at a refresh.
TEST(Mahjong, TheCounterFollowsAPiecesNewPictureAndARefreshDropsAPieceHiddenWhileItVanished)
{
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Type("Leaf", {"leaf.png"});
    // The gaps leave each piece with open sides, so all four are candidates and only the pictures
    // decide the count. The pieces are in columns 0, 2, 4 and 6.
    game.Build({"X X X X"});
    std::vector<CMahjongPiece*> pieces;
    for (int c = 0; c < 7; c += 2)
        pieces.push_back(game.m_Board->PieceAt(0, 0, c));
    ASSERT_EQ(pieces.size(), 4u);
    for (CMahjongPiece* piece : pieces)
        ASSERT_NE(piece, nullptr);
    const auto setPictures = [&](const Texts& pictures)
    {
        for (size_t i = 0; i < pieces.size(); ++i)
            pieces[i]->SetTexture(pictures[i]);
    };
    setPictures({"cup.png", "leaf.png", "cup.png", "leaf.png"});
    // Moves are counted as separate pairs: two cups and two leaves give 2.
    EXPECT_EQ(game.m_Board->CountAvailableMoves(), 2);
    pieces[2]->SetTexture("leaf.png");
    // Three leaves give one pair and not three, since a piece is used in one pair only.
    EXPECT_EQ(game.m_Board->CountAvailableMoves(), 1) << "three leaves and a cup";
    EditFieldText(*pieces[0], "Texture Name", "leaf.png");
    EXPECT_EQ(game.m_Board->CountAvailableMoves(), 2) << "four leaves, the picture set as a field";
    EditFieldText(*pieces[0], "Texture Name", "stone.png");
    // One stone and three leaves are left: the stone has no partner, and the leaves make one pair.
    EXPECT_EQ(game.m_Board->CountAvailableMoves(), 1) << "a picture of no type matches none but its own";

    // Seen in sight while it vanished, then hidden by a call: the next refresh lets the cell go.
    pieces[1]->Collect(nullptr, nullptr);
    game.m_Board->RefreshBoard();
    EXPECT_EQ(game.m_Board->PieceAt(0, 0, 2), pieces[1]) << "still fading";
    // Hidden from outside before the fade has ended, so the piece does not end its own vanishing;
    // the refresh has to notice it.
    pieces[1]->SetVisible(false);
    game.m_Board->RefreshBoard();
    EXPECT_EQ(game.m_Board->PieceAt(0, 0, 2), nullptr);
}

// A piece links the board whose grid holds it; a board that goes unlinks the pieces that outlive it, and a
// piece entered in a second board's grid leaves the first one's.
TEST(Mahjong, APieceOutlivingItsBoardOrEnteredInAnotherKeepsNoLinkToTheOldOne)
{
    // Declared outside the block to keep one piece alive after its board and world are gone.
    std::shared_ptr<CMahjongPiece> kept;
    {
        SMahjong game;
        game.Type("Cup", {"cup.png"});
        game.Build({"XX"});
        kept = game.Piece(0);
        ASSERT_EQ(kept->GetLinkedBoard(), game.m_Board.get());
    }
    EXPECT_EQ(kept->GetLinkedBoard(), nullptr);
    // The cell index goes with the link: -1 means that no grid holds the piece.
    EXPECT_EQ(kept->GetLinkedCell(), -1);
    kept.reset();

    // A second board in the same scene, whose left cell is emptied (its piece collected and gone), takes the
    // first board's left piece there at its restore.
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Build({"XX"});
    auto other = game.h.Make<CMahjongMinigame>("Other");
    auto otherPieces = game.h.Make<CWidget>("OtherPieces", other);
    auto otherType = game.h.Make<CMahjongPieceType>("Cup", other);
    otherType->SetTextures({"cup.png"});
    other->SetLevelDescription({"XX"});
    EditFieldText(*other, "Piece parent", GuidToString(otherPieces->GetGuid()));
    other->OnLoad();
    CMahjongPiece* gone = other->PieceAt(0, 0, 0);
    ASSERT_NE(gone, nullptr);
    gone->Collect(nullptr, nullptr);
    // Ends the fade at once, which empties the cell for the piece that moves in.
    gone->FastForward();
    ASSERT_EQ(other->PieceAt(0, 0, 0), nullptr);
    CMahjongPiece* moved = game.m_Board->PieceAt(0, 0, 0);
    ASSERT_NE(moved, nullptr);
    // Both boards number their pieces from piece0, so the piece gets a name of its own before it
    // joins the other board's pieces.
    ASSERT_TRUE(moved->Rename("moved"));
    ASSERT_TRUE(moved->MoveTo(otherPieces, false));
    // The grid is read again from the pieces under the parent and the places they keep. The moved
    // piece still has layer 0, row 0, column 0, which is the cell emptied above.
    other->RestoreGrid();
    EXPECT_EQ(other->PieceAt(0, 0, 0), moved);
    EXPECT_EQ(moved->GetLinkedBoard(), other.get());
    EXPECT_EQ(game.m_Board->PieceAt(0, 0, 0), nullptr) << "the first board lets the cell go";
}

// Matching goes by the type that a picture belongs to: two pictures of one ordinary type match,
// while those of a hidden-object type, or of no type, must be the same picture.
TEST(Mahjong, OrdinaryTexturesOfATypeMatchHiddenObjectOnesOnlyByEqualPicturesAndNoneItself)
{
    SMahjong game;
    game.Type("Leaf", {"leaf_a.png", "leaf_b.png"});
    game.Type("Key", {"key_1.png", "key_2.png"}, true);
    game.Build({"XX"});
    auto a = game.Piece(0);
    auto b = game.Piece(1);
    struct SCase
    {
        const char* what;
        const char* first;
        const char* second;
        bool match;
    };
    const SCase cases[] = {
        {"one ordinary type's two pictures", "leaf_a.png", "leaf_b.png", true},
        {"and the other way", "leaf_b.png", "leaf_a.png", true},
        {"one HO type's two pictures", "key_1.png", "key_2.png", false},
        {"the same HO picture", "key_2.png", "key_2.png", true},
        {"two types", "leaf_a.png", "key_1.png", false},
        {"pictures of no type", "odd.png", "other.png", false},
    };
    for (const SCase& row : cases)
    {
        // Setting the texture is enough to change what a piece matches, so one pair of pieces
        // serves for all cases.
        a->SetTexture(row.first);
        b->SetTexture(row.second);
        EXPECT_EQ(game.m_Board->PiecesMatch(*a, *b), row.match) << row.what;
    }
    EXPECT_FALSE(game.m_Board->PiecesMatch(*a, *a)) << "never itself";
}

TEST(Mahjong, TheCounterShowsFreePairsAndHidesOnAnyDifficultyButTheFirst)
{
    for (const auto& [layout, moves] : {std::pair{"XXX", 1}, std::pair{"XX XX", 2}})
    {
        SMahjong game;
        auto label = game.h.Make<CLabel>("Count", game.m_Board);
        EditFieldText(*game.m_Board, "Pieces to collect count", GuidToString(label->GetGuid()));
        game.Type("Cup", {"cup.png"});
        // "XXX" only names the case: three pieces are an odd number, so "XXXX" is built and column
        // 1 collected. Columns 0, 2 and 3 are then all free, and three pieces of one picture make
        // one pair. "XX XX" has four free pieces, so two.
        game.Build({std::string(layout) == "XXX" ? "XXXX" : layout});
        if (std::string(layout) == "XXX")
        {
            // Three free pieces of one picture: the fourth, in the middle, is blocked.
            game.m_Board->PieceAt(0, 0, 1)->Collect(nullptr, nullptr);
            game.m_Board->PieceAt(0, 0, 2)->SetTexture("cup.png");
        }
        EXPECT_EQ(game.m_Board->CountAvailableMoves(), moves) << layout;
    }

    // The profile manager is one for the whole program. It is made anew so that only the profile
    // of this test sets the difficulty.
    CProfileManager::ReleaseInstance();
    CProfileManager::CreateInstance();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    profiles->SetGameFolder("Mahjong");
    profiles->SetCompanyFolder("Halvane");
    std::shared_ptr<CProfile> player = profiles->CreateNewProfile("Player");
    profiles->SetActiveProfile(player);
    {
        SMahjong game;
        auto label = game.h.Make<CLabel>("Count", game.m_Board);
        EditFieldText(*game.m_Board, "Pieces to collect count", GuidToString(label->GetGuid()));
        game.Type("Cup", {"cup.png"});
        // Set before Build, because the label is already hidden or shown while the board loads.
        player->SetDifficulty(1);
        game.Build({"XX"});
        EXPECT_FALSE(label->IsVisibleLocal()) << "hidden at load";
        label->SetVisible(true);
        // The label's visibility is decided again at each update, so showing it by hand does not
        // last on a difficulty other than 0.
        game.m_Board->Update(0.1f);
        EXPECT_FALSE(label->IsVisibleLocal()) << "content showing it does not bring it back";
        player->SetDifficulty(0);
        game.m_Board->Update(0.1f);
        EXPECT_TRUE(label->IsVisibleLocal());
        // Two cups, one move.
        EXPECT_EQ(label->GetText(), "1");
    }
    // Both references are dropped before the release, so nothing here holds on to the old manager
    // or its profile when the new one is made.
    player.reset();
    profiles.reset();
    CProfileManager::ReleaseInstance();
    CProfileManager::CreateInstance();
}

// ---- Dealing ---------------------------------------------------------------------------------------------

TEST(Mahjong, EveryDealClearsInItsOwnOrderOverTwoHundredSeeds)
{
    // 12 pieces at the bottom, 6 on them and 2 on top, 20 in all, each layer lying inside the one
    // below.
    const Texts pyramid = {"XXXX\\nXXXX\\nXXXX", " XX \\n XX \\n XX ", "    \\n XX \\n    "};
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        // The deal happens during Build, so the seed must be set before it.
        NiloSrand(seed);
        SMahjong game;
        game.Type("Cup", {"cup.png"});
        game.Type("Leaf", {"leaf_a.png", "leaf_b.png"});
        game.Type("Key", {"key_1.png", "key_2.png", "key_3.png", "key_4.png"});
        game.Build(pyramid);
        game.Launch();
        // The deal notes its pairs in an order in which they can be taken away: entries 0 and 1
        // are the first pair, 2 and 3 the second, and so on.
        const auto order = game.m_Board->GetDealOrder();
        ASSERT_EQ(order.size(), 20u) << seed;
        for (size_t i = 0; i < order.size(); i += 2)
        {
            auto a = order[i].lock();
            auto b = order[i + 1].lock();
            ASSERT_TRUE(a && b);
            // Asked just before the clicks, with all earlier pairs gone. A pair that is not free
            // here would mean that the deal cannot be cleared in its own order.
            ASSERT_TRUE(game.m_Board->IsPieceFree(*a) && game.m_Board->IsPieceFree(*b))
                << "seed " << seed << ", pair " << i / 2;
            ASSERT_TRUE(game.m_Board->PiecesMatch(*a, *b)) << "seed " << seed << ", pair " << i / 2;
            game.Click(a);
            game.Click(b);
            ASSERT_EQ(a->GetState(), CMahjongPiece::kVanishing) << seed;
            // Gone at once, and a last stack's slide ended.
            for (const auto& piece : game.Pieces())
                piece->FastForward();
        }
        EXPECT_EQ(game.m_Board->CountRemainingPieces(), 0) << seed;
    }
}

// A final type gives the last pair: both pieces show the first texture and carry a "lock" panel
// with the second. They also count as hidden-object pickers, although the type is not marked as
// one.
TEST(Mahjong, ATwoPictureFinalTypeLocksTheLastPairAndAFourPictureTypeGivesTwoPairs)
{
    NiloSrand(7);
    SMahjong game;
    game.Type("Key", {"key_1.png", "key_2.png", "key_3.png", "key_4.png"});
    game.Type("Chest", {"chest.png", "chest_lock.png"}, false, true);
    // Six pieces: the locked pair and four others, just enough to show each of the four key
    // pictures once.
    game.Build({"XXXXXX"});
    std::map<std::string, int> pictures;
    int locked = 0;
    for (const auto& piece : game.Pieces())
    {
        ++pictures[piece->GetTextureName()];
        if (!piece->IsLocked())
            continue;
        ++locked;
        EXPECT_TRUE(piece->IsHOPicker());
        auto lock = piece->GetLockPanel();
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->GetName(), "lock");
        EXPECT_EQ(lock->GetTextureName(), "chest_lock.png");
    }
    EXPECT_EQ(locked, 2);
    EXPECT_EQ(pictures, (std::map<std::string, int>{
                            {"chest.png", 2}, {"key_1.png", 1}, {"key_2.png", 1}, {"key_3.png", 1}, {"key_4.png", 1}}));
    std::vector<std::shared_ptr<CMahjongPiece>> keys;
    for (const auto& piece : game.Pieces())
    {
        if (!piece->IsLocked())
            keys.push_back(piece);
    }
    ASSERT_EQ(keys.size(), 4u);
    for (const auto& a : keys)
        for (const auto& b : keys)
            EXPECT_EQ(game.m_Board->PiecesMatch(*a, *b), a != b) << a->GetTextureName() << " " << b->GetTextureName();
}

// Each of these builds must end with one error line and no pieces at all, not with a board that is
// partly dealt.
TEST(Mahjong, ABuildWithoutItsTypesOrParentStopsWithAnErrorAndLeavesTheBoardEmpty)
{
    struct SCase
    {
        const char* what;
        bool ordinary;
        bool parent;
    };
    // Each row leaves out one of the two needs, so the error can come only from that one.
    for (const SCase& row : {SCase{"no ordinary type", false, true}, SCase{"no piece parent", true, false}})
    {
        SMahjong game;
        if (row.ordinary)
            game.Type("Cup", {"cup.png"});
        // The log is captured before the load, because the build reports its error there.
        CCapturedLog log;
        game.m_Board->SetLevelDescription({"XX"});
        if (row.parent)
            EditFieldText(*game.m_Board, "Piece parent", GuidToString(game.m_Pieces->GetGuid()));
        game.m_Board->OnLoad();
        EXPECT_TRUE(game.Pieces().empty()) << row.what;
        EXPECT_EQ(log.Count("Mahjong board"), 1) << row.what;
        EXPECT_EQ(game.m_Board->CountAvailableMoves(), 0) << row.what;
    }
    // Each item still to be found needs a hidden-object pair. The only type here is an ordinary
    // one, so the build has to refuse.
    SMahjongScene scene({"Cup", "Spoon"});
    scene.Type("Cup", {"cup.png"});
    CCapturedLog log;
    scene.Build({"XXXX"});
    EXPECT_TRUE(scene.Pieces().empty()) << "two items to find and no hidden-object type";
    EXPECT_EQ(log.Count("Mahjong board"), 1);
}

// ---- The piece -------------------------------------------------------------------------------------------

TEST(Mahjong, ACollectedPieceFadesAndShrinksThenHidesAndAGlideLastsASecondWithoutInput)
{
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Build({"XX"});
    auto piece = game.Piece(0);
    piece->Collect(nullptr, nullptr);
    EXPECT_FALSE(piece->IsInputEnabled());
    // Half of a 0.3 second fade: alpha is 0.5, and the scale is halfway from 1 to 0.6, which is
    // 0.8.
    piece->Update(0.15f);
    EXPECT_NEAR(piece->GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(piece->GetScale().x, 0.8f, 1e-4f);
    // 0.15 + 0.16 = 0.31 seconds, just past the end; alpha and scale stop at their final values
    // and do not run past them.
    piece->Update(0.16f);
    EXPECT_EQ(piece->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(piece->GetScale().x, 0.6f);
    EXPECT_FALSE(piece->IsVisibleLocal());

    auto other = game.Piece(1);
    const vec2 from = other->GetPosition();
    // SetNewPlace takes layer, column, row, unlike PieceAt. The piece glides from column 1 to
    // column 0, which the collected one has left.
    other->SetNewPlace(0, 0, 0);
    other->StartMove();
    EXPECT_FALSE(other->IsInputEnabled());
    EXPECT_EQ(other->GetColumn(), 0) << "its place is the new one at once";
    // Halfway through the second it must still be gliding and already be further left.
    other->Update(0.5f);
    EXPECT_EQ(other->GetState(), CMahjongPiece::kMoving);
    EXPECT_LT(other->GetPosition().x, from.x);
    // 0.5 + 0.51 = 1.01 seconds, just past the glide's end, where the piece must stand exactly on
    // its new place.
    other->Update(0.51f);
    EXPECT_EQ(other->GetState(), CMahjongPiece::kIdle);
    EXPECT_TRUE(other->IsInputEnabled());
    EXPECT_FLOAT_EQ(other->GetPosition().x, game.m_Board->PlaceOf(0, 0, 0, 60.0f, 80.0f).x);
}

// ---- Clicks ----------------------------------------------------------------------------------------------

TEST(Mahjong, ClicksSelectMovePanelAndCollectAndABlockedPieceDoesNothing)
{
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Type("Leaf", {"leaf.png"});
    auto panel = game.h.Make<CPanel>("Ring", game.m_Board);
    EditFieldText(*game.m_Board, "Selection panel 1", GuidToString(panel->GetGuid()));
    // The gap is column 3, so columns 2 and 4 each have an open side towards it and are both free.
    game.Build({"XXX XXX"});
    game.Launch();
    // Cup, cup (blocked), leaf; leaf, other, other.
    const char* pictures[] = {"cup.png", "cup.png", "leaf.png", "", "leaf.png", "x.png", "x.png"};
    // Column 3 has no piece, so its empty entry in the list is not used.
    for (int c = 0; c < 7; ++c)
    {
        if (CMahjongPiece* piece = game.m_Board->PieceAt(0, 0, c))
            piece->SetTexture(pictures[c]);
    }
    // Looks the piece up by column at each call and returns a shared reference, as Click expects.
    auto piece = [&](int c) { return game.m_Board->PieceAt(0, 0, c)->GetSelfAs<CMahjongPiece>(); };
    MinigameJournal().clear();

    // Column 1 lies between two pieces, so the click must change nothing.
    game.Click(piece(1));
    EXPECT_FALSE(piece(1)->IsSelected());
    EXPECT_TRUE(JournalLines("sound").empty()) << "a blocked piece plays nothing";

    game.Click(piece(0));
    EXPECT_TRUE(piece(0)->IsSelected());
    EXPECT_EQ(panel->GetParentPtr(), piece(0).get());
    EXPECT_TRUE(panel->IsVisibleLocal());
    // A leaf does not match the selected cup, so the click moves the selection instead of
    // collecting.
    game.Click(piece(2));
    EXPECT_FALSE(piece(0)->IsSelected());
    EXPECT_TRUE(piece(2)->IsSelected());
    EXPECT_EQ(panel->GetParentPtr(), piece(2).get()) << "the ring jumps to the new piece";
    EXPECT_EQ(JournalLines("sound"), (Texts{"sound Mahjong_Piece_Selection", "sound Mahjong_Piece_Selection"}));

    // Both are held by reference from here on, so the checks after the collection do not depend on
    // the grid still having them.
    auto left = piece(2);
    auto right = piece(4);
    game.Click(right);
    EXPECT_EQ(left->GetState(), CMahjongPiece::kVanishing);
    EXPECT_EQ(right->GetState(), CMahjongPiece::kVanishing);
    // The ring goes back to the board, hidden, so it does not disappear together with a collected
    // piece.
    EXPECT_EQ(panel->GetParentPtr(), game.m_Board.get());
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_EQ(game.m_Board->GetSelectedPiece(), nullptr);
    EXPECT_EQ(JournalLines("sound").size(), 2u) << "a collection plays no selection sound";
}

// The pair is set up by hand on the two ends of the row, whatever the deal put there, and the
// first item is then found through the real scene. The scenario is only a pattern: each piece
// flies with its own copy.
TEST(Mahjong, AHiddenObjectPairFindsAnItemAndBothFlyToItsLabelOverTheBoard)
{
    NiloSrand(3);
    SMahjongScene scene({"Cup", "Spoon"});
    scene.Type("Leaf", {"leaf.png"});
    scene.Type("Tea", {"tea_cup.png", "tea_spoon.png"}, true);
    // One position track with a key at 0 and another at 1 second; the flight needs both, as start
    // and end are written into them.
    auto fly = scene.h.Make<CScenario>("Fly", scene.m_Board);
    auto track = scene.h.Make<CTrack>("Move", fly);
    track->SetProperty("Transformation.Position", "");
    scene.h.Make<CKeyVec2>("Start", track);
    EditFieldText(*scene.h.Make<CKeyVec2>("End", track), "Time Offset", "1");
    EditFieldText(*scene.m_Board, "Collection scenario", GuidToString(fly->GetGuid()));
    scene.Build({"XXXXXX"});
    scene.Launch();
    std::vector<std::shared_ptr<CMahjongPiece>> pickers;
    for (const auto& piece : scene.Pieces())
    {
        if (piece->IsHOPicker())
            pickers.push_back(piece);
    }
    ASSERT_EQ(pickers.size(), 4u) << "two items, two hidden-object pairs";
    // Two pieces of one picture, both free: the first and the last on the row.
    auto a = scene.m_Board->PieceAt(0, 0, 0);
    auto b = scene.m_Board->PieceAt(0, 0, 5);
    for (const auto& piece : scene.Pieces())
    {
        // Cups elsewhere on the row become spoons, so the two ends are the only pair with the cup
        // picture.
        if (piece.get() != a && piece.get() != b && piece->IsHOPicker() && piece->GetTextureName() == "tea_cup.png")
            piece->SetTexture("tea_spoon.png");
    }
    a->SetTexture("tea_cup.png");
    b->SetTexture("tea_cup.png");
    // The ends may have been dealt as ordinary leaves. A new picture does not make a piece a
    // picker, so the mark is set as well.
    a->SetHOPicker(true);
    b->SetHOPicker(true);
    ASSERT_TRUE(scene.m_Scene->IsRunning());
    ASSERT_TRUE(scene.m_Items[0]->CanBePicked());
    scene.Click(a->GetSelfAs<CMahjongPiece>());
    scene.Click(b->GetSelfAs<CMahjongPiece>());
    EXPECT_EQ(std::count_if(scene.m_Items.begin(), scene.m_Items.end(), [](const auto& item) { return item->IsFound(); }),
              1)
        << "one item found";
    for (CMahjongPiece* piece : {a, b})
    {
        // The drawing layer of the base class is asked for by name; it is not the piece's layer on
        // the board, which GetBoardLayer gives.
        EXPECT_EQ(piece->CHierarchyObject2D::GetLayer(), CMahjongMinigame::kCollectionLayer);
        std::vector<std::shared_ptr<CScenario>> copies;
        CollectDescendants<CScenario>(piece->GetSelfAs<CHierarchyObject>(), copies);
        ASSERT_EQ(copies.size(), 1u);
        vec2 start;
        vec2 end;
        // Key 0 has been set to the place where the piece stands and key 1 to the target, so the
        // copy differs from its pattern.
        ASSERT_TRUE(copies[0]->GetTrack(0)->GetKeyVec2(0, start));
        ASSERT_TRUE(copies[0]->GetTrack(0)->GetKeyVec2(1, end));
        EXPECT_EQ(start, piece->GetPosition());
        EXPECT_NE(end, start);
    }
}

// Played as the scene's replacement game, the board is unloaded by the won scene: the pair that finds the
// last item ends the scene in the middle of its collection, and the collection stops there rather than
// reach for the destroyed board's selection ring, scenario and effects (an error line each, and the
// panels of a board that is gone).
TEST(Mahjong, ThePairThatWinsTheSceneStopsWhenTheSceneUnloadsTheBoard)
{
    SMahjongScene scene({"Cup"});
    auto target = scene.h.Make<CWidget>("Target");
    // The board is put under the node that the scene uses for its replacement game, so that
    // unloading that game takes the board with it.
    ASSERT_TRUE(scene.h->MoveObject(scene.m_Board, target, false));
    auto map = scene.h.Make<CProject_CustomMap>("TeaBoard");
    EditFieldText(*scene.m_Scene, "Minigame hierarchy", GuidToString(map->GetGuid()));
    EditFieldText(*scene.m_Scene, "Minigame target node", GuidToString(target->GetGuid()));
    auto ring = scene.h.Make<CPanel>("Ring", scene.m_Board);
    EditFieldText(*scene.m_Board, "Selection panel 1", GuidToString(ring->GetGuid()));
    // One picture for the whole type, so the two pieces match whatever the deal does.
    scene.Type("Tea", {"tea.png"}, true);
    scene.Build({"XX"});
    scene.Launch();
    ASSERT_TRUE(scene.m_Scene->HasReplacementMinigame());
    // The references keep both pieces alive for the clicks while the board is being taken apart.
    auto first = scene.m_Board->PieceAt(0, 0, 0)->GetSelfAs<CMahjongPiece>();
    auto second = scene.m_Board->PieceAt(0, 0, 1)->GetSelfAs<CMahjongPiece>();
    ASSERT_TRUE(first->IsHOPicker() && second->IsHOPicker());
    CCapturedLog log;
    scene.Click(first);
    // This click does everything in one call: it finds the last item, wins the scene and unloads
    // the board, all before the collection returns.
    scene.Click(second);
    EXPECT_TRUE(scene.m_Items[0]->IsFound());
    EXPECT_FALSE(scene.m_Scene->IsRunning()) << "the scene is won";
    EXPECT_FALSE(scene.m_Board->TestFlag1()) << "and its replacement game unloaded";
    EXPECT_EQ(log.Count("Object pointed by weak_ptr"), 0) << "nothing of the destroyed board is asked for";
}

// The lock opens as part of the collection that leaves nothing else on the board, with no further
// click and no frame needed.
TEST(Mahjong, TheLockedPairOpensWhenItIsAllThatIsLeftWithOneEffectCopyEach)
{
    NiloSrand(11);
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Type("Chest", {"chest.png", "chest_lock.png"}, false, true);
    auto sparkle = game.h.Make<CParticleEffect2D>("Sparkle", game.m_Board);
    EditFieldText(*game.m_Board, "Unlock piece particle effect", GuidToString(sparkle->GetGuid()));
    // Four pieces make one locked pair and one pair of cups, so a single collection leaves only
    // the locked ones.
    game.Build({"XXXX"});
    game.Launch();
    std::vector<std::shared_ptr<CMahjongPiece>> open;
    for (const auto& piece : game.Pieces())
    {
        if (!piece->IsLocked())
            open.push_back(piece);
    }
    ASSERT_EQ(open.size(), 2u);
    // The cups must be free as dealt, for the locked pair can be neither clicked away nor opened
    // before them.
    ASSERT_TRUE(game.m_Board->IsPieceFree(*open[0]) && game.m_Board->IsPieceFree(*open[1]));
    game.Click(open[0]);
    game.Click(open[1]);
    for (const auto& piece : game.Pieces())
    {
        if (piece == open[0] || piece == open[1])
            continue;
        EXPECT_FALSE(piece->IsLocked());
        std::vector<std::shared_ptr<CParticleEffect2D>> copies;
        CollectDescendants<CParticleEffect2D>(piece, copies);
        // Each unlocked piece gets its own copy of the effect as a child; the pattern stays with
        // the board.
        EXPECT_EQ(copies.size(), 1u);
    }
}

// A piece under another is not free, so two matching pieces stacked on each other could not be
// taken. The board therefore slides the upper one to a place beside the lower one.
TEST(Mahjong, ALastStackSlidesItsTopPieceToTheLeftAndTheLastPairFiresNoReshuffle)
{
    SMahjong stack;
    stack.Type("Cup", {"cup.png"});
    // The bottom layer has pieces in columns 1, 3 and 4, and the second layer lies on column 1.
    // Column 0 is empty and takes the upper piece.
    stack.Build({" X XX", " X   "});
    ASSERT_EQ(stack.Pieces().size(), 4u);
    stack.Launch();
    auto low = stack.m_Board->PieceAt(0, 0, 1);
    auto high = stack.m_Board->PieceAt(1, 0, 1);
    auto mid = stack.m_Board->PieceAt(0, 0, 3);
    auto end = stack.m_Board->PieceAt(0, 0, 4);
    low->SetTexture("a.png");
    high->SetTexture("a.png");
    mid->SetTexture("b.png");
    end->SetTexture("b.png");
    stack.h.HearLists(stack.m_Board, {"OnAutomaticReshuffle"});
    // Taking columns 4 and 3 leaves only the stack, which starts the slide within the second
    // click.
    stack.Click(end->GetSelfAs<CMahjongPiece>());
    stack.Click(mid->GetSelfAs<CMahjongPiece>());
    ASSERT_EQ(end->GetState(), CMahjongPiece::kVanishing);
    // Left: the stack of a over a at column 1; its top goes to column 0 of the bottom layer.
    EXPECT_EQ(high->GetBoardLayer(), 0);
    EXPECT_EQ(high->GetColumn(), 0);
    EXPECT_EQ(high->GetState(), CMahjongPiece::kMoving);
    EXPECT_EQ(stack.m_Board->PieceAt(0, 0, 0), high);
    EXPECT_TRUE(JournalLines("actions OnAutomaticReshuffle").empty()) << "moving pieces count as moves";
    // 1.1 seconds is more than the one second of the glide, so the piece can be clicked again.
    stack.Frames(1.1f);
    // The two now lie side by side in columns 0 and 1, each with its outer side open.
    EXPECT_EQ(stack.m_Board->CountAvailableMoves(), 1);
    stack.Click(high->GetSelfAs<CMahjongPiece>());
    stack.Click(low->GetSelfAs<CMahjongPiece>());
    EXPECT_EQ(stack.m_Board->CountRemainingPieces(), 0);
    EXPECT_TRUE(JournalLines("actions OnAutomaticReshuffle").empty()) << "the last pair leaves nothing to shuffle";

    // A board of one cell has nowhere beside its stack: the stack stays whole.
    SMahjong cell;
    cell.Type("Cup", {"cup.png"});
    cell.Build({"X", "X"});
    // Called directly, because a single stack on a single cell offers no pair to collect first.
    cell.m_Board->SqueezeLastStack();
    EXPECT_EQ(cell.m_Board->CountRemainingPieces(), 2);
    for (const auto& piece : cell.Pieces())
        EXPECT_EQ(piece->GetState(), CMahjongPiece::kIdle);
}

// The check for a remaining move runs as part of the collection, so the new deal and its event
// have already happened when the second click returns.
TEST(Mahjong, APairThatLeavesNoMoveReshufflesAtOnceAndSaysSo)
{
    NiloSrand(5);
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Build({"XXXXXX"});
    game.Launch();
    // a b c b c a: taking the outer a's leaves b c b c, whose free ends do not match.
    const char* pictures[] = {"a.png", "b.png", "c.png", "b.png", "c.png", "a.png"};
    for (int c = 0; c < 6; ++c)
        game.m_Board->PieceAt(0, 0, c)->SetTexture(pictures[c]);
    game.h.HearLists(game.m_Board, {"OnAutomaticReshuffle"});
    auto first = game.m_Board->PieceAt(0, 0, 0)->GetSelfAs<CMahjongPiece>();
    auto sixth = game.m_Board->PieceAt(0, 0, 5)->GetSelfAs<CMahjongPiece>();
    game.Click(first);
    game.Click(sixth);
    EXPECT_EQ(JournalLines("actions OnAutomaticReshuffle").size(), 1u);
    int moving = 0;
    for (const auto& piece : game.Pieces())
        moving += piece->GetState() == CMahjongPiece::kMoving ? 1 : 0;
    EXPECT_EQ(moving, 4);
    // Gliding pieces count as candidates, so a move is already found before they arrive.
    EXPECT_GE(game.m_Board->CountAvailableMoves(), 1) << "the new deal clears";
}

// ---- Shuffle and hint ------------------------------------------------------------------------------------

TEST(Mahjong, OnlyASecondShuffleAfterTheStartReportsAndAShuffleWaitsForTheGlide)
{
    NiloSrand(9);
    SMahjongScene scene({"Cup"});
    scene.Type("Cup", {"cup.png"});
    scene.Type("Tea", {"tea.png"}, true);
    scene.Build({"XXXX", "XXXX"});
    scene.Launch();
    // Throws away what the build and the launch reported, so that only the shuffles are looked at.
    scene.m_Events->Take();
    scene.m_Board->PerformShuffleFunction();
    EXPECT_TRUE(scene.m_Events->Take().empty()) << "the shuffle the game starts with";
    Texts places;
    // Each place is noted as layer and column, for example "13" for layer 1, column 3. The layout
    // has a single row, so that is enough to tell the cells apart.
    for (const auto& piece : scene.Pieces())
        places.push_back(std::to_string(piece->GetBoardLayer()) + std::to_string(piece->GetColumn()));
    // The first shuffle's glide has not moved a frame yet, so this call must leave the places
    // alone.
    scene.m_Board->PerformShuffleFunction();
    Texts after;
    for (const auto& piece : scene.Pieces())
        after.push_back(std::to_string(piece->GetBoardLayer()) + std::to_string(piece->GetColumn()));
    EXPECT_EQ(after, places) << "ignored while the pieces glide";
    EXPECT_TRUE(scene.m_Events->Take().empty());
    // Longer than the one second glide, so the next shuffle is carried out and, being no longer
    // the first, is reported with the scene as its subject.
    scene.Frames(1.1f);
    scene.m_Board->PerformShuffleFunction();
    EXPECT_EQ(scene.m_Events->Take(), (Texts{"9 9 Tea"}));
}

// The gap leaves all four pieces free, so only the pictures decide: a b, c b has one pair, in
// columns 1 and 4.
TEST(Mahjong, AHintLightsAFreePairAndNothingWithoutOne)
{
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    auto one = game.h.Make<CParticleEffect2D>("HintOne", game.m_Board);
    auto two = game.h.Make<CParticleEffect2D>("HintTwo", game.m_Board);
    EditFieldText(*game.m_Board, "Hint particle effect 1", GuidToString(one->GetGuid()));
    EditFieldText(*game.m_Board, "Hint particle effect 2", GuidToString(two->GetGuid()));
    game.Build({"XX XX"});
    game.Launch();
    game.m_Board->PieceAt(0, 0, 0)->SetTexture("a.png");
    game.m_Board->PieceAt(0, 0, 1)->SetTexture("b.png");
    game.m_Board->PieceAt(0, 0, 3)->SetTexture("c.png");
    game.m_Board->PieceAt(0, 0, 4)->SetTexture("b.png");
    EXPECT_TRUE(game.m_Board->ShowHint());
    // The first effect goes to the left piece of the pair and the second to the right one.
    EXPECT_EQ(one->GetPositionAbsolute(), game.m_Board->PieceAt(0, 0, 1)->GetPositionAbsolute());
    EXPECT_EQ(two->GetPositionAbsolute(), game.m_Board->PieceAt(0, 0, 4)->GetPositionAbsolute());
    // With the last b gone the four pictures all differ.
    game.m_Board->PieceAt(0, 0, 4)->SetTexture("d.png");
    EXPECT_FALSE(game.m_Board->ShowHint()) << "no pair, no hint, and no hint screen instead";
}

// ---- A saved board ---------------------------------------------------------------------------------------

TEST(Mahjong, ASavedBoardComesBackWithoutADealAndAPlaceOffTheLayoutStaysOut)
{
    NiloSrand(2);
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Type("Leaf", {"leaf.png"});
    game.Build({"XXXX", " XX "});
    game.Launch();
    Texts pictures;
    // The pictures are compared in tree order, which would show a new deal as well as a lost
    // piece.
    for (const auto& piece : game.Pieces())
        pictures.push_back(piece->GetTextureName());
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(game.h));
    auto board = FindObjectNamed<CMahjongMinigame>(*loaded->m_Hierarchy, "Board");
    ASSERT_NE(board, nullptr);
    std::vector<std::shared_ptr<CMahjongPiece>> pieces;
    CollectDescendants<CMahjongPiece>(board, pieces);
    ASSERT_EQ(pieces.size(), 6u) << "no second deal";
    Texts restored;
    for (const auto& piece : pieces)
        restored.push_back(piece->GetTextureName());
    EXPECT_EQ(restored, pictures);
    EXPECT_EQ(board->CountRemainingPieces(), 6);

    // One value just below the layout and one far above it. The same piece is damaged each time,
    // so five pieces stay in the grid in both rounds.
    for (int saved : {-1, 2147483647})
    {
        EditFieldText(*pieces[0], "mahjong_column", std::to_string(saved));
        CCapturedLog log;
        // The grid is filled again from the places that the pieces keep. A place outside the
        // layout is logged once and left out, and the other pieces keep their cells.
        board->RestoreGrid();
        EXPECT_EQ(board->CountRemainingPieces(), 5) << saved;
        EXPECT_EQ(log.Count("Mahjong piece"), 1) << saved;
    }
}

// ---- Piece types -----------------------------------------------------------------------------------------

TEST(Mahjong, APieceTypeWritesItsHitmapBesideAPngOfAnyCaseAndRefusesAJpeg)
{
    struct SCase
    {
        const char* texture;
        const char* hitmap;
    };
    // The ending is compared without regard to case, and the hitmap's name comes out in lower
    // case: "TILE2.Png" gives "tile2_hitmap.bmp".
    for (const SCase& row : {SCase{"tile.png", "tile_hitmap.bmp"}, SCase{"TILE2.Png", "tile2_hitmap.bmp"}})
    {
        SMahjong game;
        auto type = game.Type("Tile", {row.texture});
        CCapturedLog log;
        PressGenerate(*type);
        EXPECT_EQ(type->GetHitmapFile(), row.hitmap) << row.texture;
        EXPECT_EQ(log.Count("Hitmap base file not supported"), 0) << row.texture;
        bool generate = true;
        // Read back through the property, since the flag serves as a button and has to be ready
        // for the next press.
        ASSERT_TRUE(type->FindProperty("Generate hitmap", "Hitmap Generation")->GetValue(generate));
        EXPECT_FALSE(generate) << "the command clears itself";
        // A path is found only if the file was really written, so the name alone is not enough.
        EXPECT_FALSE(SceneServices().m_FileSystem->GetFullPath(row.hitmap).empty()) << row.hitmap;
    }
    SMahjong game;
    auto type = game.Type("Photo", {"a.jpg"});
    CCapturedLog log;
    PressGenerate(*type);
    // The message gives the file's name in capitals.
    EXPECT_TRUE(log.Has("Hitmap base file not supported: A.JPG")) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_TRUE(type->GetHitmapFile().empty());
}

// ---- The record, looks and repairs -----------------------------------------------------------------------

TEST(Mahjong, ItsFourClassesAreMadeByNameAndThePieceKeepsItsStateInSixSavedFields)
{
    SMahjong game;
    // Objects are created by the class's name as text, which works only for classes that are
    // registered.
    for (const char* name : {"CMahjongMinigame", "CMahjongShuffleButton", "CMahjongPiece", "CMahjongPieceType"})
        EXPECT_NE(game.h->CreateObject(std::string(name) + "X", name, nullptr), nullptr) << name;
    EXPECT_NE(DynamicCast<CPanel>(game.h->CreateObject("P", "CMahjongPiece", nullptr)), nullptr);
    // Only the fields that the class declares itself are listed, without those inherited from the
    // panel. Names and order are both checked, so a renamed, added or moved field fails here.
    const auto& own = CMahjongPiece::GetStaticTypeInfo()->GetOwnFields();
    const char* const names[] = {"mahjong_column", "mahjong_layer", "mahjong_row",
                                 "mahjong_ho_picker", "lock_obj", "is_locked"};
    ASSERT_EQ(own.size(), std::size(names));
    for (size_t i = 0; i < own.size(); ++i)
    {
        EXPECT_EQ(own[i]->GetName(), names[i]);
        EXPECT_NE(own[i]->GetFlags() & kFieldReadOnly, 0u) << names[i];
    }
    EXPECT_EQ(CMahjongMinigame::GetStaticTypeInfo()->GetOwnFields().size(), 24u) << "23 fields and the event list";
}

// The colour follows an order: a selection goes before a hover, and a hover before the plain look.
// A blocked piece does not take the hover at all.
TEST(Mahjong, HoverLightsOnlyAFreePieceAndLeavesTheSelectionItsColour)
{
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    // Looks are read from the piece's own colour here, so the overlay is turned off.
    EditFieldText(*game.m_Board, "Use additive selection", "0");
    game.Build({"XXX\\nX  "});
    game.Launch();
    auto free = game.m_Board->PieceAt(0, 0, 0)->GetSelfAs<CMahjongPiece>();
    auto blocked = game.m_Board->PieceAt(0, 0, 1)->GetSelfAs<CMahjongPiece>();
    blocked->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(blocked->GetColor(), game.m_Board->GetNotCollectableColor());
    EXPECT_FALSE(blocked->IsHovered());
    free->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(free->GetColor(), game.m_Board->GetHighlightColor());
    game.m_Board->RefreshBoard();
    EXPECT_EQ(free->GetColor(), game.m_Board->GetHighlightColor()) << "a refresh keeps the light under the pointer";
    free->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(free->GetColor(), (color{1.0f, 1.0f, 1.0f, 1.0f}));
    // Selected after the pointer has left, so the next enter meets a piece that is selected
    // already.
    game.Click(free);
    free->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(free->GetColor(), game.m_Board->GetSelectionColor()) << "the selection shows through the hover";
}

// The pictures are a b a c: the two a's are a pair, while b and c have no partner and are to stay
// in columns 1 and 3. The a's can only share columns 0 and 2 between them.
TEST(Mahjong, AShufflePairsWhatItCanAndAPieceWithoutAPartnerKeepsItsPlace)
{
    NiloSrand(6);
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Build({"XXXX"});
    game.Launch();
    const char* pictures[] = {"a.png", "b.png", "a.png", "c.png"};
    for (int c = 0; c < 4; ++c)
        game.m_Board->PieceAt(0, 0, c)->SetTexture(pictures[c]);
    auto lonely = game.m_Board->PieceAt(0, 0, 1)->GetSelfAs<CMahjongPiece>();
    auto other = game.m_Board->PieceAt(0, 0, 3)->GetSelfAs<CMahjongPiece>();
    CCapturedLog log;
    game.m_Board->PerformShuffle(false);
    // The two lonely pieces are reported together in one line.
    EXPECT_EQ(log.Count("Mahjong shuffle error"), 1);
    EXPECT_EQ(lonely->GetColumn(), 1);
    EXPECT_EQ(other->GetColumn(), 3);
    EXPECT_EQ(game.m_Board->PieceAt(0, 0, 1), lonely.get());
    // The count goes by the grid, so two pieces put into one cell would make it less than 4.
    EXPECT_EQ(game.m_Board->CountRemainingPieces(), 4) << "no two pieces in one cell";
}

// The item is picked in the scene itself, not through a pair on the board, so the board has one
// hidden-object pair too many until it is resumed.
TEST(Mahjong, AResumeTurnsTheHiddenObjectPairsTheSceneNoLongerNeedsIntoOrdinaryOnes)
{
    NiloSrand(8);
    SMahjongScene scene({"Cup", "Spoon"});
    scene.Type("Leaf", {"leaf.png"});
    scene.Type("Tea", {"tea.png"}, true);
    // Six pieces: two items need four pickers, and one leaf pair remains.
    scene.Build({"XXXXXX"});
    scene.Launch();
    auto pickers = [&]
    {
        int count = 0;
        for (const auto& piece : scene.Pieces())
            count += piece->IsHOPicker() ? 1 : 0;
        return count;
    };
    ASSERT_EQ(pickers(), 4);
    scene.m_Items[0]->PickItem();
    ASSERT_EQ(scene.m_Scene->GetProgressCount(), 1);
    // The pairs are compared with the scene when the pause ends, so the board is paused and
    // resumed here.
    scene.m_Board->SetPaused(true);
    scene.m_Board->SetPaused(false);
    EXPECT_EQ(pickers(), 2) << "one pair per item still to find";
    int leaves = 0;
    for (const auto& piece : scene.Pieces())
        leaves += piece->GetTextureName() == "leaf.png" ? 1 : 0;
    // Two leaves from the deal and two from the changed pair.
    EXPECT_EQ(leaves, 4) << "the pair took an ordinary picture";
}

// ---- The shuffle button ----------------------------------------------------------------------------------

TEST(MahjongShuffleButton, ARechargeLeftAtSixSecondsResumesThereAndTwoBoardsGetNoShuffle)
{
    NiloSrand(4);
    SMahjong game;
    game.Type("Cup", {"cup.png"});
    game.Build({"XXXX"});
    game.Launch();
    // The button is made outside the board and finds it by itself, which works only while there is
    // exactly one board in the world.
    auto button = game.h.Make<CMahjongShuffleButton>("Shuffle");
    auto recharge = game.h.Make<CScenario>("Recharge", button);
    auto track = game.h.Make<CTrack>("Fade", recharge);
    track->SetProperty("Color.Alpha", "");
    game.h.Make<CKeyFloat>("Start", track);
    // The track's keys lie at 0 and 3 seconds, so the scenario lasts 3 seconds until the button
    // stretches it to 10.
    EditFieldText(*game.h.Make<CKeyFloat>("End", track), "Time Offset", "3");
    EditFieldText(*button, "Recharge scenario", GuidToString(recharge->GetGuid()));
    EditFieldText(*button, "Recharge time", "10");
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(game.Piece(0)->GetState(), CMahjongPiece::kMoving) << "the one board shuffles";
    EXPECT_FLOAT_EQ(recharge->UpdateDuration(), 10.0f) << "stretched to the recharge time";
    EXPECT_FALSE(button->IsInputEnabled());
    // 6 of the 10 seconds pass, and leaving the location then notes how far the recharge has come.
    game.Frames(6.0f);
    button->LeaveLocation();
    EXPECT_NEAR(button->GetCurrentRechargeTime(), 6.0f, 0.06f);
    // Stops the recharge and lets input in again by hand, so that a playing scenario and a blocked
    // button afterwards can come only from EnterLocation.
    recharge->Stop();
    button->Update(0.0f);
    button->SetNoInput(false);
    button->EnterLocation();
    EXPECT_TRUE(recharge->IsPlaying());
    // The margin of 0.06 covers one extra step of 0.05 in the frames above.
    EXPECT_NEAR(recharge->GetTime(), 6.0f, 0.06f);
    EXPECT_FALSE(button->IsInputEnabled());
    // 6 + 3.8 = 9.8 seconds, still short of 10; the half second after it goes past the end and
    // frees the button.
    game.Frames(3.8f);
    EXPECT_FALSE(button->IsInputEnabled()) << "still recharging";
    game.Frames(0.5f);
    EXPECT_TRUE(button->IsInputEnabled());

    // A press while the pieces still glide plays the recharge but deals nothing new.
    button->SetNoInput(false);
    recharge->Stop();
    std::vector<int> columns;
    for (const auto& piece : game.Pieces())
        columns.push_back(piece->GetColumn());
    // The piece is sent to the place it already has, just to put it into the gliding state.
    game.Piece(0)->SetNewPlace(0, game.Piece(0)->GetColumn(), 0);
    game.Piece(0)->StartMove();
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(recharge->IsPlaying());
    std::vector<int> after;
    for (const auto& piece : game.Pieces())
        after.push_back(piece->GetColumn());
    EXPECT_EQ(after, columns);

    // Ends the glide, so an idle piece after the next press means that no shuffle was started.
    game.Frames(1.1f);
    auto second = game.h.Make<CMahjongMinigame>("Second");
    EXPECT_EQ(button->FindMinigame(), nullptr);
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(game.Piece(0)->GetState(), CMahjongPiece::kIdle) << "two boards: which one is not known";

    // The duration stays at the 10 seconds of the earlier presses, since a value that is no number
    // is not applied.
    EditFieldText(*button, "Recharge time", "nan");
    recharge->Stop();
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FLOAT_EQ(recharge->UpdateDuration(), 10.0f) << "a time of no number stretches nothing";
}

// Each press links the end of the use scenario to the start of the recharge. The link must not be
// added again, or the recharge would be started several times after a few presses.
TEST(MahjongShuffleButton, EachPressConnectsTheUseScenarioToTheRechargeOnce)
{
    SMahjong game;
    auto button = game.h.Make<CMahjongShuffleButton>("Shuffle");
    auto use = game.h.Make<CScenario>("Use", button);
    auto recharge = game.h.Make<CScenario>("Recharge", button);
    EditFieldText(*button, "Use scenario", GuidToString(use->GetGuid()));
    EditFieldText(*button, "Recharge scenario", GuidToString(recharge->GetGuid()));
    for (int press = 0; press < 3; ++press)
    {
        button->FireClickEvents(CLICK_LEFT, vec2{});
        // Stops the scenario and runs an update of no length, so the next press starts from a
        // button at rest.
        use->Stop();
        button->Update(0.0f);
    }
    ASSERT_NE(use->FindTrigger("OnEnd"), nullptr);
    // Three presses must leave a single connection in the trigger.
    EXPECT_EQ(use->FindTrigger("OnEnd")->GetCount(), 1u);
}
} // namespace Tovra::Test
