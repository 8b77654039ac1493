// The match-many board's special pieces: blast shapes, their order and delays, explosive items that chain
// once each, the nearest-piece search and its ties; the power-up's filling, pick-up, carrying, refused and
// accepted drops, its delay, the ways a hold ends, the use scenario's fit to the drop and the board's shake;
// ghosts flying to their targets and back into the pool; the tile-in-group condition.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/MatchMany/CMMExplosiveItem.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMGhost.h"
#include "core/Source/Minigames/MatchMany/CMMIsTileInGroupCondition.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Minigames/MatchMany/CMMPowerExplosion.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Physics/CPhysicsObject2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/SchemaAndProperty/IDropDownList.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MatchManyTestSupport.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// A piece that writes down every hit it takes: its tile's name and the delay.
class CMMSpecialsProbe : public CMMObject
{
    TV_RTTI_CLASS(CMMSpecialsProbe, CMMObject)

public:
    // One hit as it arrives, so a piece struck by two blasts leaves two entries instead of one
    // merged record.
    struct SHit
    {
        std::string tile;
        float delay;
    };
    // The list is a function-local static shared by the probes of every board, and it outlives
    // them all. SSpecials::Show() empties it, so hits made on an earlier board in the same test do
    // not count for the next one.
    static std::vector<SHit>& Hits()
    {
        static std::vector<SHit> hits;
        return hits;
    }
    // The entry is written before the base class acts, so it holds the tile the piece stood on at
    // the moment of the hit. A piece with no parent is recorded as "-".
    void Destroy(float delay) override
    {
        Hits().push_back({GetParent() ? GetParent()->GetName() : "-", delay});
        CMMObject::Destroy(delay);
    }
    using CMMObject::Destroy;
};
TV_RTTI_IMPLEMENT(CMMSpecialsProbe, 0)
bool CMMSpecialsProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A scenario that plays until the test ends it.
class CMMSpecialsScenario : public CScenario
{
    TV_RTTI_CLASS(CMMSpecialsScenario, CScenario)

public:
    // The base Play() is not called, so the tracks of such a scenario do not run and whatever they
    // target stays where the test put it. Only the flag and the journal line change.
    void Play() override
    {
        m_Playing = true;
        MinigameJournal().push_back("scenario " + GetName());
    }
    bool IsPlaying() const override { return m_Playing; }
    // Ending the scenario leaves its own journal line, which tells a scenario that was brought to
    // its end from one whose flag a test cleared.
    void FastForward() override
    {
        m_Playing = false;
        MinigameJournal().push_back("forwarded " + GetName());
    }
    // Public so that a test can pretend the scenario is playing without a Play() call and its
    // journal line, as the ghost test does with the win scenario.
    bool m_Playing = false;
};
TV_RTTI_IMPLEMENT(CMMSpecialsScenario, 0)
bool CMMSpecialsScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace MatchManySpecials
{
constexpr float kCell = 40.0f;

// Sets a reference field by writing the target's GUID as text. The target must already exist,
// which is why the templates are made before the tiles that name them.
void Refer(CRttiClass& object, const std::string& field, const CHierarchyObject& target)
{
    EditFieldText(object, field, GuidToString(target.GetGuid()));
}

// The arguments run column then row, but the name puts the row first: TileName(3, 1) is
// "tile_1_3".
std::string TileName(int column, int row)
{
    return "tile_" + std::to_string(row) + "_" + std::to_string(column);
}

// A board of 40-unit tiles from a layout, one text a row: 'A' to 'D' gems of four kinds, 'P' a probe piece,
// 'X' an explosive item (a cross), 'O' an obstacle of three stages, 'S' a gem of kind A under a shield, '.' a
// hole, ' ' no tile. The board stands at (100, 50) in a widget, so that absolute and local places differ.
struct SSpecials
{
    // Builds the parents, then the templates, then the tiles, since each later step refers to
    // objects of the earlier ones. Nothing is loaded here, so a test can still edit fields or add
    // a power-up before Show().
    explicit SSpecials(const std::vector<std::string>& layout)
    {
        m_Parent = h.Make<CWidget>("BoardParent");
        m_Board = h.Make<CMatchManyMinigame>("Board", m_Parent);
        m_Board->SetPosition(vec2{100.0f, 50.0f});
        m_Templates = h.Make<CWidget>("Templates", m_Board);
        m_Garbage = h.Make<CWidget>("Garbage", m_Board);
        m_TileParent = h.Make<CWidget>("Tiles", m_Board);
        auto gems = h.Make<CWidget>("Gems", m_Templates);
        // Each kind gets a texture and a ghost texture of its own, so a ghost's texture tells
        // which kind of gem sent it.
        for (char kind : std::string("ABCD"))
        {
            auto gem = h.Make<CMMGem>(std::string("Gem") + kind, gems);
            EditFieldText(*gem, "Texture stage 0", std::string("gem_") + kind + ".png");
            EditFieldText(*gem, "Destruction type", "3");
            EditFieldText(*gem, "Ghost texture", std::string("ghost_") + kind + ".png");
            m_Kinds[kind] = gem;
        }
        m_Probe = h.Make<CMMSpecialsProbe>("Probe", m_Templates);
        m_Explosive = h.Make<CMMExplosiveItem>("Bomb", m_Templates);
        m_Obstacle = h.Make<CMMObstacle>("Rock", m_Templates);
        m_Shield = h.Make<CMMShield>("Ice", m_Templates);
        // One list of base pointers lets the four templates of different types share the same two
        // edits.
        for (const std::shared_ptr<CMMObject>& piece :
             std::vector<std::shared_ptr<CMMObject>>{m_Probe, m_Explosive, m_Obstacle, m_Shield})
        {
            EditFieldText(*piece, "Texture stage 0", piece->GetName() + "_0.png");
            EditFieldText(*piece, "Destruction type", "3");
        }
        // Together with the texture for stage 0 from the loop above, these give the obstacle its
        // three stages.
        EditFieldText(*m_Obstacle, "Texture stage 1", "rock_1.png");
        EditFieldText(*m_Obstacle, "Texture stage 2", "rock_2.png");
        Refer(*m_Board, "Gem templates", *gems);
        Refer(*m_Board, "Garbage", *m_Garbage);
        // 'S' maps to the plain gem of kind A, and its shield is added separately below. Letters
        // missing from this map are looked up in m_Kinds, so a layout must keep to the known
        // letters: any other would yield a null gem to refer to.
        const std::map<char, std::shared_ptr<CMMObject>> pieces = {
            {'P', m_Probe}, {'X', m_Explosive}, {'O', m_Obstacle}, {'S', m_Kinds['A']}};
        m_Tiles = LayMatchManyTiles(h, m_TileParent, layout, kCell,
                                    [&](CMMTile& tile, char code)
                                    {
                                        if (pieces.count(code) != 0)
                                            Refer(tile, "Gem", *pieces.at(code));
                                        else if (code != '.')
                                            Refer(tile, "Gem", *m_Kinds[code]);
                                        // The shield is set besides the gem, not instead of it: a
                                        // tile carries both, and GetShield() and GetObject()
                                        // return them separately.
                                        if (code == 'S')
                                            Refer(tile, "Shield", *m_Shield);
                                    });
    }
    // The tiles take their first pieces and the scene shows the board for the first time.
    void Show()
    {
        // The tiles load before the board, so that their first pieces are in place when the board
        // loads and starts the game. A space in the layout leaves a null entry in the grid, hence
        // the check.
        for (const auto& row : m_Tiles)
            for (const auto& tile : row)
                if (tile)
                    tile->OnLoad();
        m_Board->OnLoad();
        m_Board->LaunchGame();
        m_Board->SetPaused(false);
        // Whatever the start itself wrote down is dropped here, so the tests can compare the whole
        // journal and the whole hit list with what they expect.
        MinigameJournal().clear();
        CMMSpecialsProbe::Hits().clear();
    }
    // Takes the column first although the grid is stored by rows. The cell must have a tile: a
    // space in the layout is a null entry and may not be asked for.
    std::shared_ptr<CMMObject> At(size_t column, size_t row) const { return m_Tiles[row][column]->GetObject(); }
    // The power-up under the board, filling from gems of kind A.
    std::shared_ptr<CMMPowerExplosion> PowerUp(int count)
    {
        // Every caller makes the power-up before Show(), so that it is already on the board when
        // the game starts and the board lists its power-ups.
        auto powerUp = h.Make<CMMPowerExplosion>("PowerUp", m_Board);
        powerUp->SetPosition(vec2{-60.0f, 20.0f});
        EditFieldText(*powerUp, "Activation object count", std::to_string(count));
        Refer(*powerUp, "Object template", *m_Kinds['A']);
        return powerUp;
    }
    // Keeps the order and the repeats of the hits, so comparing the result also checks the order
    // in which a shape visits its tiles.
    std::vector<std::string> HitTiles() const
    {
        std::vector<std::string> tiles;
        for (const auto& hit : CMMSpecialsProbe::Hits())
            tiles.push_back(hit.tile);
        return tiles;
    }

    // The world is the first member because the others are made in it. Members are destroyed in
    // reverse order, so it also outlives the pointers below.
    SMinigameWorld h;
    std::shared_ptr<CWidget> m_Parent;
    std::shared_ptr<CMatchManyMinigame> m_Board;
    std::shared_ptr<CWidget> m_Templates;
    std::shared_ptr<CWidget> m_Garbage;
    std::shared_ptr<CWidget> m_TileParent;
    std::map<char, std::shared_ptr<CMMGem>> m_Kinds;
    std::shared_ptr<CMMSpecialsProbe> m_Probe;
    std::shared_ptr<CMMExplosiveItem> m_Explosive;
    std::shared_ptr<CMMObstacle> m_Obstacle;
    std::shared_ptr<CMMShield> m_Shield;
    // Indexed by row, then column; null where the layout has a space. A hole has a tile but no
    // piece.
    std::vector<std::vector<std::shared_ptr<CMMTile>>> m_Tiles;
};

// Takes (column, row) pairs like At() and returns the tile names in the order given, ready to
// compare with HitTiles().
std::vector<std::string> Tiles(std::initializer_list<std::pair<int, int>> cells)
{
    std::vector<std::string> names;
    for (const auto& [c, r] : cells)
        names.push_back(TileName(c, r));
    return names;
}

// Makes the event of an ordinary drop. A test that wants the grab to end as a return overwrites
// grabKind afterwards.
SGrabGestureEventInfo Grab(const vec2& at, int32_t device = GESTURE_DEVICE_MOUSE)
{
    SGrabGestureEventInfo grab;
    grab.device = device;
    grab.position = at;
    grab.grabKind = 3;
    return grab;
}
} // namespace MatchManySpecials

using MatchManySpecials::Grab;
using MatchManySpecials::Refer;
using MatchManySpecials::SSpecials;
using MatchManySpecials::Tiles;

// ---- Explosions --------------------------------------------------------------------------------------------

TEST(MatchManyExplosion, EachShapeHitsItsTilesInItsOrder)
{
    // The expected hits are compared as a list, so each case fixes the order of the hits as well
    // as the set of tiles.
    struct SCase
    {
        const char* name;
        int32_t type;
        int column;
        int row;
        int32_t size;
        bool skipCentre;
        std::vector<std::string> hits;
    };
    // The board has 5 columns and 3 rows. A square of size 1 around (2, 1) covers columns 1 to 3
    // and rows 0 to 2, nine tiles. The types are plain numbers, so the cases also fix which number
    // means which shape. The huge size is the largest int32_t: adding it to a column in that type
    // would overflow, yet the result must be the whole board.
    const SCase cases[] = {
        {"a square of size 1 in the middle, column by column", 0, 2, 1, 1, false,
         Tiles({{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}})},
        {"a square at the corner keeps to the board", 0, 0, 0, 1, false, Tiles({{0, 0}, {0, 1}, {1, 0}, {1, 1}})},
        {"a square of size 0 is the centre", 0, 2, 1, 0, false, Tiles({{2, 1}})},
        {"a square of a negative size is nothing", 0, 2, 1, -1, false, {}},
        {"a huge square is the whole board", 0, 0, 0, 2147483647, false,
         Tiles({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2},
                {4, 0}, {4, 1}, {4, 2}})},
        {"a cross: the row, the column, the centre last", 1, 1, 1, 7, false,
         Tiles({{0, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 0}, {1, 2}, {1, 1}})},
        {"HORIZONTAL is the centre's column", 2, 3, 1, 1, false, Tiles({{3, 0}, {3, 1}, {3, 2}})},
        {"VERTICAL is the centre's row", 3, 3, 1, 1, false, Tiles({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}})},
        {"an unknown type is the centre", 9, 3, 1, 1, false, Tiles({{3, 1}})},
        {"skipping the centre", 2, 3, 1, 1, true, Tiles({{3, 0}, {3, 2}})},
    };
    for (const SCase& test : cases)
    {
        // Each case gets a fresh board, because the pieces hit by one blast are left waiting for
        // their destruction.
        SSpecials game({"PPPPP", "PPPPP", "PPPPP"});
        game.Show();
        game.m_Board->ExplodeObjects(test.type, game.At(test.column, test.row), test.size, test.skipCentre);
        EXPECT_EQ(game.HitTiles(), test.hits) << test.name;
    }
}

TEST(MatchManyExplosion, ACrossOnAFullDefaultBoardTakes44AndHolesAndEmptyCellsNothing)
{
    // A cross takes the full row and column whatever its size: 30 + 15 - 1 = 44, with the shared
    // centre counted once. If the size of 5 limited the arms, at most 11 + 11 - 1 = 21 pieces
    // would be hit.
    SSpecials big(std::vector<std::string>(15, std::string(30, 'P')));
    big.Show();
    big.m_Board->ExplodeObjects(MatchManyExplosion::kCross, big.At(10, 7), 5, false);
    EXPECT_EQ(CMMSpecialsProbe::Hits().size(), 44u);

    // Around (1, 1) the row has no tile on the left and a piece on the right, and the column has a
    // hole above and a piece below. That leaves two arms and the centre, which comes last.
    SSpecials holes({"P.P", " PP", "PPP"});
    holes.Show();
    holes.m_Board->ExplodeObjects(MatchManyExplosion::kCross, holes.At(1, 1), 1, false);
    EXPECT_EQ(holes.HitTiles(), Tiles({{2, 1}, {1, 2}, {1, 1}})) << "a hole and a missing tile give nothing";
}

TEST(MatchManyExplosion, DelaysGrowByAMillisecondPerUnitAndAPieceOffTheGridSetsNothingOff)
{
    // In this single row the last piece is five tiles from the centre: 5 * 40 = 200 units, and at
    // a thousandth of a second per unit that makes 0.2 s.
    SSpecials game({"PPPPPP"});
    game.Show();
    game.m_Board->ExplodeObjects(MatchManyExplosion::kVertical, game.At(0, 0), 1, false);
    ASSERT_EQ(CMMSpecialsProbe::Hits().size(), 6u);
    EXPECT_FLOAT_EQ(CMMSpecialsProbe::Hits()[0].delay, 0.0f);
    EXPECT_FLOAT_EQ(CMMSpecialsProbe::Hits()[5].delay, 0.2f) << "200 units away";
    // The piece waits for exactly the delay it was given, so the value seen by the probe is the
    // one that counts down.
    EXPECT_FLOAT_EQ(game.At(5, 0)->GetDestroyCountdown(), 0.2f);

    CMMSpecialsProbe::Hits().clear();
    game.m_Board->ExplodeObjects(MatchManyExplosion::kCross, game.m_Probe, 1, false);
    EXPECT_TRUE(CMMSpecialsProbe::Hits().empty()) << "the template stands on no tile";
    // A null centre must simply be accepted. There is nothing to compare; the test passes if the
    // call returns.
    game.m_Board->ExplodeObjects(MatchManyExplosion::kCross, nullptr, 1, false);
}

TEST(MatchManyExplosion, TwoItemsInEachOthersShapesExplodeOnceEachAndTakeTheirShield)
{
    // Both items share row 0, so each lies in the other's cross. Their columns, 1 and 3, differ,
    // so the hits in row 1 tell which item set off which blast.
    SSpecials game({"PXPXP", "PPSPP"});
    game.Show();
    auto first = DynamicCast<CMMExplosiveItem>(game.At(1, 0));
    auto second = DynamicCast<CMMExplosiveItem>(game.At(3, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // This one call runs the whole chain, with no frame in between: the first item's row hits the
    // second, whose own row hits the first again. An item must therefore explode only once, or the
    // two would call each other without end.
    first->Destroy(0.3f);
    EXPECT_TRUE(first->HasExploded());
    EXPECT_TRUE(second->HasExploded()) << "the first's row reaches the second";
    EXPECT_EQ(first->GetState(), CMMObject::kDestroyPending);
    // The second item's blast reaches the first as well, from 80 units away, which by distance
    // alone would be 0.08 s. The countdown must keep the 0.3 s given from outside.
    EXPECT_FLOAT_EQ(first->GetDestroyCountdown(), 0.3f) << "its own destruction, not its shape's";
    // Counts the hits by tile. A tile that was not hit reads as 0, so a missing hit fails the
    // comparison instead of breaking the lookup.
    std::map<std::string, int> hits;
    for (const auto& hit : CMMSpecialsProbe::Hits())
        ++hits[hit.tile];
    // The probes in columns 0, 2 and 4 of row 0 lie on both rows at once, so two hits each mean
    // one blast from each item. A third hit would mean that an item exploded again.
    for (const char* tile : {"tile_0_0", "tile_0_2", "tile_0_4"})
        EXPECT_EQ(hits[tile], 2) << tile << ": once by each blast, no blast twice";
    EXPECT_EQ(hits["tile_1_1"], 1) << "the first's column";
    EXPECT_EQ(hits["tile_1_3"], 1) << "the second's column";
    // The delays of the chained blast are measured from the chained item.
    for (const auto& hit : CMMSpecialsProbe::Hits())
        if (hit.tile == "tile_1_3")
            EXPECT_FLOAT_EQ(hit.delay, 0.04f);

    // An item with a shield over it takes the shield with it; one off any board is only destroyed.
    SSpecials shielded({"PXP"});
    // No layout letter stands for a shielded explosive item, so the shield is set by hand. It has
    // to be done before Show(), where the tiles take their first pieces.
    EditFieldText(*shielded.m_Tiles[0][1], "Shield", GuidToString(shielded.m_Shield->GetGuid()));
    shielded.Show();
    auto shield = shielded.m_Tiles[0][1]->GetShield();
    ASSERT_NE(shield, nullptr);
    // The call goes through the base pointer that At() returns, as the board's own blasts would
    // reach the item. The shield must get the item's delay, not one worked out from a distance.
    shielded.At(1, 0)->Destroy(0.5f);
    EXPECT_EQ(shield->GetState(), CMMObject::kDestroyPending);
    EXPECT_FLOAT_EQ(shield->GetDestroyCountdown(), 0.5f);
    // A separate world without any board: the item has no tiles to blast, so it must not count
    // itself as exploded, but it still goes into its pending destruction.
    SMinigameWorld h;
    auto loose = h.Make<CMMExplosiveItem>("Loose");
    loose->Destroy(0.0f);
    EXPECT_FALSE(loose->HasExploded());
    EXPECT_EQ(loose->GetState(), CMMObject::kDestroyPending);
}

TEST(MatchManyExplosion, APointExplodesAroundTheNearestPieceTiesGoingToTheLowerRowThenColumn)
{
    // The hole is placed at (0, 0) on purpose: it would win the tie on both row and column, so the
    // search must skip cells without a piece.
    SSpecials game({".PP", "PPP"});
    game.Show();
    vec2 nearest;
    // (20, 20) inside the board is as near to the tiles at (1, 0), (0, 1) and (1, 1) as to the hole at (0, 0).
    const vec2 point = game.m_Board->GetPositionAbsolute() + vec2{20.0f, 20.0f};
    ASSERT_TRUE(game.m_Board->GetNearestObjectPosition(point, nearest));
    // Row 0 beats row 1, so (1, 0) wins over (0, 1) although its column is higher. Comparing the
    // column first would give (0, 1).
    EXPECT_EQ(nearest, game.At(1, 0)->GetPositionAbsolute());
    // Size 0 keeps the blast to its centre, so the one hit shows which piece was chosen. Its delay
    // is 0 although the point lies about 28 units away: distances are measured from the chosen
    // piece, not from the point.
    game.m_Board->ExplodeAt(MatchManyExplosion::kRectangle, point, 0);
    ASSERT_EQ(game.HitTiles(), Tiles({{1, 0}}));
    EXPECT_FLOAT_EQ(CMMSpecialsProbe::Hits()[0].delay, 0.0f) << "the centre of a drop goes at once";

    SSpecials empty({"..", ".."});
    empty.Show();
    // With no piece on the board the search reports false, and the ExplodeAt() that follows must
    // cope with having no centre.
    EXPECT_FALSE(empty.m_Board->GetNearestObjectPosition(point, nearest)) << "nothing to be near";
    empty.m_Board->ExplodeAt(MatchManyExplosion::kCross, point, 1);
    EXPECT_EQ(MatchManyExplosion::TypeName(1), "CROSS");
    EXPECT_EQ(MatchManyExplosion::TypeName(-1), "Unknown");
    std::shared_ptr<IDropDownList> names = MatchManyExplosion::TypeDropDown();
    ASSERT_NE(names, nullptr);
    // The list holds the four known shapes, and an item's index equals its value, as item 3 shows.
    ASSERT_EQ(names->GetItemCount(), 4);
    EXPECT_EQ(names->GetItemName(3), "VERTICAL");
    EXPECT_EQ(names->GetItemInt(3), 3);
}

// ---- The power-up ------------------------------------------------------------------------------------------

TEST(MatchManyPowerUp, FillsFromItsTemplateOnceAndAnotherKindOnlyRefreshesTheBar)
{
    SSpecials game({"AAB"});
    auto powerUp = game.PowerUp(3);
    auto full = game.h.Make<CMMSpecialsScenario>("Full", game.m_Board);
    Refer(*powerUp, "OnFull scenario", *full);
    game.h.HearLists(powerUp, {"OnPowerUpFull"});
    game.Show();
    // Show() has already started the game, so this second set-up would list the power-up twice if
    // the board did not clear or check its list.
    game.m_Board->SetUpGame();
    ASSERT_EQ(game.m_Board->GetPowerUps().size(), 1u) << "a second start lists it once";
    auto a = game.At(0, 0);
    auto b = game.At(2, 0);
    // The same piece is reported several times. The power-up counts the reports of a matching kind
    // and not distinct pieces, so the test needs no further gems and destroys none.
    game.m_Board->OnObjectRemoved(a);
    game.m_Board->OnObjectRemoved(a);
    EXPECT_FLOAT_EQ(powerUp->GetValue(), 2.0f / 3.0f);
    EXPECT_TRUE(JournalLines("actions").empty());
    game.m_Board->OnObjectRemoved(a);
    EXPECT_TRUE(powerUp->IsFull());
    // Filling up plays the scenario first and fires the action list second. Comparing the whole
    // journal fixes that order and shows that each happens once.
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"scenario Full", "actions OnPowerUpFull"}));
    // The count stops at the activation count: a further matching piece neither raises it to 4 nor
    // announces the full state again.
    game.m_Board->OnObjectRemoved(a);
    EXPECT_EQ(powerUp->GetCount(), 3);
    EXPECT_EQ(MinigameJournal().size(), 2u) << "a fourth fires nothing";
    EXPECT_TRUE(game.m_Board->IsPowerUpKind(a));
    EXPECT_FALSE(game.m_Board->IsPowerUpKind(b));

    // A saved count shows on the bar at the next piece, whatever its kind; the count stays.
    EditFieldText(*powerUp, "Current collected objects (progress)", "1");
    // A gem of kind B does not add to the count, but the bar is worked out anew from the edited
    // value, 1 of 3. Until then the bar may still show the old share.
    game.m_Board->OnObjectRemoved(b);
    EXPECT_EQ(powerUp->GetCount(), 1);
    EXPECT_FLOAT_EQ(powerUp->GetValue(), 1.0f / 3.0f);

    // The game's end empties it.
    game.m_Board->FinishGame();
    EXPECT_EQ(powerUp->GetCount(), 0);
    EXPECT_FLOAT_EQ(powerUp->GetValue(), 0.0f);
    EXPECT_TRUE(game.m_Board->GetPowerUps().empty());
}

TEST(MatchManyPowerUp, AProgressScenarioIsPosedAtTheShareAndACountOfZeroOrLessNeverFills)
{
    SSpecials game({"AAB"});
    auto powerUp = game.PowerUp(4);
    // A plain scenario is used here, because the test needs a real duration and a real time
    // position, which the recording one does not provide by itself.
    auto progress = game.h.Make<CScenario>("Progress", game.m_Board);
    auto track = game.h.Make<CTrack>("Grow", progress);
    track->SetProperty("Transformation.Position", "");
    track->SetTarget(powerUp->GetGuid());
    game.h.Make<CKeyVec2>("Start", track);
    EditFieldText(*game.h.Make<CKeyVec2>("End", track), "Time Offset", "2");
    // The duration has to be brought up to date after the last key moved to 2 s, since the pose is
    // a share of it.
    progress->UpdateDuration();
    ASSERT_FLOAT_EQ(progress->GetDuration(), 2.0f);
    Refer(*powerUp, "Progress scenario", *progress);
    game.Show();
    game.m_Board->OnObjectRemoved(game.At(0, 0));
    game.m_Board->OnObjectRemoved(game.At(1, 0));
    // Two of four gems make a share of 0.5, and 0.5 of the 2 s duration is a time of 1 s.
    EXPECT_FLOAT_EQ(progress->GetTime(), 1.0f);
    EXPECT_FALSE(progress->IsPlaying()) << "posed, not played";

    // With nothing to collect there is no share to work out: 0 of 0 has no value and a negative
    // count makes no sense. Both must leave the power-up empty, its bar at 0, its full scenario
    // unplayed and itself out of reach of the player.
    for (const char* count : {"0", "-1"})
    {
        SSpecials zero({"AAB"});
        auto empty = zero.PowerUp(0);
        EditFieldText(*empty, "Activation object count", count);
        auto full = zero.h.Make<CMMSpecialsScenario>("Full", zero.m_Board);
        Refer(*empty, "OnFull scenario", *full);
        zero.Show();
        for (int i = 0; i < 3; ++i)
            zero.m_Board->OnObjectRemoved(zero.At(0, 0));
        EXPECT_FALSE(empty->IsFull()) << count;
        EXPECT_EQ(empty->GetCount(), 0) << count;
        EXPECT_FLOAT_EQ(empty->GetValue(), 0.0f) << count;
        EXPECT_FALSE(full->m_Playing) << count;
        std::set<int32_t> gestures;
        empty->GetExpectedGestures(gestures);
        EXPECT_TRUE(gestures.empty()) << count;
    }
}

// A full power-up over a board of kind-A gems, with the input service, a journal cursor and a hint screen.
struct SPowerUpGame
{
    // An activation count of 1 lets a single reported gem fill the power-up, so each test begins
    // with it ready to be grabbed.
    SPowerUpGame() : game({"AAAB", "BBAB"})
    {
        powerUp = game.PowerUp(1);
        screen = game.h.Make<CWidget>("HintScreen", game.m_Board);
        // The hint screen starts hidden because a visible one keeps the power-up from being
        // grabbed.
        screen->SetVisible(false);
        Refer(*game.m_Board, "Hint screen", *screen);
        game.Show();
        powerUp->OnLoad();
        game.m_Board->OnObjectRemoved(game.At(0, 0));
        // Empties the cursor journal, so the tests see only the cursor changes made by their own
        // steps.
        cursor->Take();
    }
    IActiveWidgetsFilter& Filter() const { return *rig.m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter(); }
    // One piece, at (1, 0), stands for the whole board: while the power-up is held the input
    // filter must turn it away, and once the hold ends let it through again.
    bool BoardTakesInput() const { return Filter().IsWidgetAllowed(game.At(1, 0).get()); }
    // A failed search is reported from inside the helper, and the test goes on with the default
    // vector.
    vec2 NearestTo(const vec2& point) const
    {
        vec2 nearest;
        EXPECT_TRUE(game.m_Board->GetNearestObjectPosition(point, nearest));
        return nearest;
    }

    // The order of the members matters: the input rig is built from the world inside the game, so
    // the game must come first.
    SSpecials game;
    SGestureRig rig{game.h};
    SJournalCursorScope cursor;
    std::shared_ptr<CMMPowerExplosion> powerUp;
    std::shared_ptr<CWidget> screen;
};

TEST(MatchManyPowerUp, OnlyAFullPowerUpIsGrabbedAndNotWhileTheHintScreenShows)
{
    SPowerUpGame play;
    std::set<int32_t> gestures;
    play.powerUp->GetExpectedGestures(gestures);
    // The set is compared as a whole, so an extra gesture would fail as well as a missing one.
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_GRAB})) << "no drag without touch input, no tap";
    play.screen->SetVisible(true);
    gestures.clear();
    play.powerUp->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());

    SMinigameWorld h;
    // Being full is not the only condition: without a board to drop on, the power-up must ask for
    // no gesture at all.
    auto loose = h.Make<CMMPowerExplosion>("Loose");
    gestures.clear();
    loose->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "a power-up off any board";
}

TEST(MatchManyPowerUp, ARefusedMouseDropStaysInHandAndTheNextDropNearAPieceDetonates)
{
    SPowerUpGame play;
    const vec2 home = play.powerUp->GetPositionAbsolute();
    // The piece is its own nearest one, so this is the exact place the drop distances below are
    // measured from.
    const vec2 gem = play.NearestTo(play.game.At(2, 0)->GetPositionAbsolute());
    SGrabGestureEventInfo grab = Grab(home);
    play.powerUp->GrabStart(grab);
    EXPECT_TRUE(play.powerUp->IsHeld());
    EXPECT_FALSE(play.BoardTakesInput());
    EXPECT_EQ(play.cursor->Take(), (std::vector<std::string>{"hide 8"}));
    // Above the top row: the piece under the point is the nearest.
    grab.position = gem - vec2{0.0f, 50.0f};
    play.powerUp->GrabUpdate(grab);
    EXPECT_EQ(play.powerUp->GetPositionAbsolute(), grab.position);
    play.powerUp->GrabEnd(grab);
    // GrabEnd() answers through the event it was given: dropPending tells the input that the grab
    // goes on, so a mouse user can aim again without picking the power-up up anew.
    EXPECT_TRUE(grab.dropPending) << "exactly 50 units away is refused";
    EXPECT_TRUE(play.powerUp->IsHeld());
    EXPECT_FALSE(play.BoardTakesInput());
    EXPECT_TRUE(play.cursor->Take().empty()) << "the cursor layer stays hidden";
    EXPECT_EQ(play.game.At(2, 0)->GetState(), CMMObject::kIdle);

    // The limit is strict: 50 units are refused and 49.9 accepted. There is no new GrabStart(),
    // since the power-up is still in hand from the refused drop.
    grab = Grab(gem - vec2{0.0f, 49.9f});
    play.powerUp->GrabEnd(grab);
    EXPECT_FALSE(grab.dropPending);
    EXPECT_FALSE(play.powerUp->IsHeld());
    EXPECT_TRUE(play.BoardTakesInput());
    EXPECT_EQ(play.cursor->Take(), (std::vector<std::string>{"remove 8"}));
    EXPECT_EQ(play.powerUp->GetPositionAbsolute(), home);
    // The count falls to 0 only when the power-up is used, so together with the pending pieces
    // below this shows the detonation happened inside GrabEnd(), without a frame.
    EXPECT_EQ(play.powerUp->GetCount(), 0) << "detonated at once without a delay";
    EXPECT_TRUE(play.powerUp->IsInputEnabled());
    EXPECT_EQ(play.game.At(2, 0)->GetState(), CMMObject::kDestroyPending);
    EXPECT_FLOAT_EQ(play.game.At(2, 0)->GetDestroyCountdown(), 0.0f);
    // (1, 1) is one column and one row away from the drop at (2, 0), so it is hit by a square but
    // would be missed by a blast of the centre alone or by a cross.
    EXPECT_EQ(play.game.At(1, 1)->GetState(), CMMObject::kDestroyPending) << "the default square of size 3";
}

TEST(MatchManyPowerUp, ASecondPickUpKeepsTheFirstHomeAndAPointerOfNoNumberMovesNothing)
{
    SPowerUpGame play;
    const vec2 home = play.powerUp->GetPositionAbsolute();
    SGrabGestureEventInfo grab = Grab(home);
    play.powerUp->GrabStart(grab);
    // 300 units above its home the power-up is out of reach of any piece, so the drop is refused
    // and it stays in hand away from home.
    grab.position = home - vec2{0.0f, 300.0f};
    play.powerUp->GrabUpdate(grab);
    play.powerUp->GrabEnd(grab);
    ASSERT_TRUE(play.powerUp->IsHeld()) << "refused, in hand";
    // One coordinate that is no number is enough to ignore the move; the power-up keeps its last
    // good place. The y of 10 must not be taken on its own.
    grab.position = vec2{NAN, 10.0f};
    play.powerUp->GrabUpdate(grab);
    EXPECT_EQ(play.powerUp->GetPositionAbsolute(), (home - vec2{0.0f, 300.0f}));
    // A second start while still held must not take the present place as the home, or the cancel
    // would leave the power-up 300 units too high.
    play.powerUp->GrabStart(grab);
    play.powerUp->GrabCancel(grab);
    EXPECT_EQ(play.powerUp->GetPositionAbsolute(), home) << "not where the hand had it";
}

TEST(MatchManyPowerUp, ARefusedTouchOrDragDropGoesHomeAndAReturnEndCancels)
{
    struct SCase
    {
        const char* name;
        int32_t device;
        int32_t grabKind;
        bool drag;
        vec2 dropOffset;
    };
    // The drops 80 units above the nearest piece lie beyond the 50-unit limit. The last case drops
    // exactly on a piece, so only the kind of the grab can be what refuses it. Unlike the mouse
    // drop in the test before, none of these may stay in hand.
    const SCase cases[] = {
        {"a finger lifted far away", GESTURE_DEVICE_TOUCH, 3, false, {0.0f, -80.0f}},
        {"a drag let go far away", GESTURE_DEVICE_TOUCH, 3, true, {0.0f, -80.0f}},
        {"a grab ended as a return, even over a piece", GESTURE_DEVICE_MOUSE, 1, false, {0.0f, 0.0f}},
    };
    for (const SCase& test : cases)
    {
        SPowerUpGame play;
        const vec2 home = play.powerUp->GetPositionAbsolute();
        const vec2 drop = play.NearestTo(vec2{0.0f, 0.0f}) + test.dropOffset;
        if (test.drag)
        {
            // A drag has its own event type and its own calls, but must end in the same state as a
            // refused touch grab; the checks below are shared.
            SDragGestureEventInfo drag;
            drag.device = test.device;
            drag.position = home;
            play.powerUp->DragStart(drag);
            drag.position = drop;
            play.powerUp->DragEnd(drag);
        }
        else
        {
            SGrabGestureEventInfo grab = Grab(home, test.device);
            play.powerUp->GrabStart(grab);
            grab.position = drop;
            grab.grabKind = test.grabKind;
            play.powerUp->GrabEnd(grab);
            EXPECT_FALSE(grab.dropPending) << test.name;
        }
        EXPECT_FALSE(play.powerUp->IsHeld()) << test.name;
        EXPECT_EQ(play.powerUp->GetPositionAbsolute(), home) << test.name;
        EXPECT_TRUE(play.BoardTakesInput()) << test.name;
        // One hide and one remove, in that order: a hold that ended twice would leave a second
        // "remove 8".
        EXPECT_EQ(play.cursor->Take(), (std::vector<std::string>{"hide 8", "remove 8"})) << test.name;
        EXPECT_TRUE(play.powerUp->IsFull()) << test.name << ": nothing used";
    }
}

TEST(MatchManyPowerUp, EveryWayOutOfAHoldGivesTheBoardAndTheCursorBack)
{
    struct SCase
    {
        const char* name;
        void (*end)(SPowerUpGame&);
    };
    // Each entry ends a hold without a normal release. A frame of zero length counts as one, while
    // the 0.1 s frame on a running board in the loop below does not. After the destroying case the
    // checks can still ask the power-up, because the test's own shared pointer keeps the object
    // alive.
    const SCase cases[] = {
        {"a frame of no time", [](SPowerUpGame& play) { play.powerUp->Update(0.0f); }},
        {"a frame on a paused board",
         [](SPowerUpGame& play)
         {
             play.game.m_Board->SetPaused(true);
             play.powerUp->Update(0.1f);
         }},
        {"a dialog", [](SPowerUpGame& play) { play.powerUp->OnOpenDialog(); }},
        {"a cancelled grab",
         [](SPowerUpGame& play)
         {
             SGrabGestureEventInfo grab;
             play.powerUp->GrabCancel(grab);
         }},
        {"leaving the place", [](SPowerUpGame& play) { play.powerUp->LeaveLocation(); }},
        {"the power-up destroyed", [](SPowerUpGame& play) { play.game.h.m_Hierarchy->DestroyObject(play.powerUp); }},
    };
    for (const SCase& test : cases)
    {
        SPowerUpGame play;
        const vec2 home = play.powerUp->GetPositionAbsolute();
        SGrabGestureEventInfo grab = Grab(home);
        play.powerUp->GrabStart(grab);
        // Carries the power-up away from home first, so that finding it at home afterwards proves
        // it was brought back.
        grab.position = home + vec2{200.0f, 100.0f};
        play.powerUp->GrabUpdate(grab);
        play.powerUp->Update(0.1f);
        ASSERT_TRUE(play.powerUp->IsHeld()) << test.name << ": a frame of a running board keeps the hold";
        test.end(play);
        EXPECT_FALSE(play.powerUp->IsHeld()) << test.name;
        EXPECT_TRUE(play.BoardTakesInput()) << test.name;
        EXPECT_EQ(play.cursor->Take(), (std::vector<std::string>{"hide 8", "remove 8"})) << test.name;
        EXPECT_EQ(play.powerUp->GetPositionAbsolute(), home) << test.name;
        // A release after the hold ended uses nothing.
        play.powerUp->GrabEnd(grab);
        EXPECT_TRUE(play.powerUp->IsFull()) << test.name;
    }
}

TEST(MatchManyPowerUp, ADialogDropsItWhileThePlaceIsInViewAndEnteringFullReplaysTheFullScenario)
{
    SProjectWorld world;
    auto board = world.h.Make<CMatchManyMinigame>("Board");
    auto powerUp = world.h.Make<CMMPowerExplosion>("PowerUp", board);
    EditFieldText(*powerUp, "Activation object count", "2");
    auto full = world.h.Make<CMMSpecialsScenario>("Full", board);
    Refer(*powerUp, "OnFull scenario", *full);
    // Tells whether the project's dialog trigger reached the power-up. The grab is started
    // directly, which holds even though the power-up is not full. The cancel at the end clears a
    // hold that the trigger did not drop, so each call starts with the power-up free.
    const auto holdThenDialog = [&]
    {
        SGrabGestureEventInfo grab = Grab(vec2{});
        powerUp->GrabStart(grab);
        world.m_Project->FireTrigger("OnOpenDialog");
        const bool dropped = !powerUp->IsHeld();
        powerUp->CancelHold();
        return dropped;
    };
    EXPECT_FALSE(holdThenDialog()) << "not in view yet";
    // The first frame connects the power-up to the trigger, for a place that is shown without
    // being entered. Leaving breaks the connection, and a later frame must not restore it, or a
    // place out of view would go on answering dialogs.
    powerUp->Update(0.1f);
    EXPECT_TRUE(powerUp->IsConnected()) << "its first frame connects";
    EXPECT_TRUE(holdThenDialog());
    powerUp->LeaveLocation();
    EXPECT_FALSE(holdThenDialog());
    powerUp->Update(0.1f);
    EXPECT_FALSE(holdThenDialog()) << "once left, only entering connects again";

    // Input is switched off first, so the two entries can be told apart: entering while not full
    // leaves it off, and entering with the saved count at 2 of 2 turns it back on.
    powerUp->SetNoInput(true);
    powerUp->EnterLocation();
    EXPECT_TRUE(holdThenDialog());
    EXPECT_FALSE(full->m_Playing) << "not full";
    EXPECT_FALSE(powerUp->IsInputEnabled());
    EditFieldText(*powerUp, "Current collected objects (progress)", "2");
    powerUp->EnterLocation();
    EXPECT_TRUE(full->m_Playing);
    EXPECT_TRUE(powerUp->IsInputEnabled());
}

TEST(MatchManyPowerUp, TheDelayDetonatesInTheFirstFramePastItThenTheBoardShakes)
{
    SPowerUpGame play;
    EditFieldText(*play.powerUp, "Delay to explosion", "0.5");
    // The shake power is the length of the push. Its direction is not fixed, so the test checks
    // the length of the force and not its parts.
    EditFieldText(*play.powerUp, "Shake power", "1000");
    // Two bodies of the board's own: the later one is shaken; a piece is no body of the board.
    std::vector<std::shared_ptr<CPhysicsBodyPoint2D>> bodies;
    for (const char* name : {"Body1", "Body2"})
    {
        // Each object needs its body both as a child and set on it; the pending forces are then
        // read from the body.
        auto object = play.game.h.Make<CPhysicsObject2D>(name, play.game.m_Board);
        bodies.push_back(play.game.h.Make<CPhysicsBodyPoint2D>("body", object));
        object->SetBody(bodies.back());
    }
    // The point (0, 0) is up and to the left of the board, so the nearest piece is the one at (0,
    // 0), and a drop on it is accepted at distance 0.
    const vec2 gem = play.NearestTo(vec2{0.0f, 0.0f});
    SGrabGestureEventInfo grab = Grab(gem);
    play.powerUp->GrabStart(grab);
    play.powerUp->GrabEnd(grab);
    EXPECT_FALSE(play.powerUp->IsInputEnabled()) << "used, waiting";
    EXPECT_EQ(play.game.At(0, 0)->GetState(), CMMObject::kIdle);
    // Quarters add up exactly in binary, so two frames make precisely 0.5 s and really test the
    // limit itself. The third frame brings 0.75 s and sets off the blast.
    play.powerUp->Update(0.25f);
    play.powerUp->Update(0.25f);
    EXPECT_EQ(play.game.At(0, 0)->GetState(), CMMObject::kIdle) << "0.5 s is not past 0.5 s";
    play.powerUp->Update(0.25f);
    EXPECT_EQ(play.game.At(0, 0)->GetState(), CMMObject::kDestroyPending);
    EXPECT_TRUE(play.powerUp->IsInputEnabled());
    // The timer goes back to -1, the value that means no detonation is waiting, so the extra frame
    // at the end cannot push the body a second time.
    EXPECT_FLOAT_EQ(play.powerUp->GetDelayTimer(), -1.0f);
    EXPECT_TRUE(bodies[0]->GetPendingForces().empty());
    ASSERT_EQ(bodies[1]->GetPendingForces().size(), 1u);
    const vec2 push = bodies[1]->GetPendingForces()[0];
    EXPECT_NEAR(std::hypot(push.x, push.y), 1000.0f, 0.1f);
    play.powerUp->Update(0.25f);
    EXPECT_EQ(bodies[1]->GetPendingForces().size(), 1u) << "one detonation";
}

TEST(MatchManyPowerUp, TheUseScenarioTakesTheDropHeightInTheParentsFrameAndTheXAbsolute)
{
    // The two settings are tried one at a time, so each run also shows that the other coordinate
    // of the keys is left alone.
    for (const bool height : {true, false})
    {
        SPowerUpGame play;
        EditFieldText(*play.powerUp, height ? "Set powerup to mouse height" : "Set powerup to mouse X", "1");
        auto use = play.game.h.Make<CMMSpecialsScenario>("Use", play.game.m_Board);
        auto track = play.game.h.Make<CTrack>("Fly", use);
        track->SetProperty("Transformation.Position", "");
        track->SetTarget(play.powerUp->GetGuid());
        std::vector<std::shared_ptr<CKeyVec2>> keys;
        for (const char* time : {"0", "1"})
        {
            keys.push_back(play.game.h.Make<CKeyVec2>(std::string("At") + time, track));
            EditFieldText(*keys.back(), "Time Offset", time);
            // Both keys start at (7, 9), values no drop here produces, so an untouched coordinate
            // can be recognised.
            keys.back()->SetValue(vec2{7.0f, 9.0f});
        }
        Refer(*play.powerUp, "OnUse scenario", *use);
        const vec2 gem = play.NearestTo(play.game.At(3, 1)->GetPositionAbsolute());
        // The drop is 10 units off in both directions, about 14 in all, well within reach. The
        // keys are expected at the piece's place and not the pointer's, so the nearest piece
        // decides where the scenario flies.
        SGrabGestureEventInfo grab = Grab(gem + vec2{10.0f, 10.0f});
        play.powerUp->GrabStart(grab);
        play.powerUp->GrabEnd(grab);
        EXPECT_TRUE(use->m_Playing);
        // Every key of the track is moved, not only the first or the last.
        for (const auto& key : keys)
        {
            if (height)
                EXPECT_EQ(key->GetValue(), (vec2{7.0f, gem.y - 50.0f})) << "the board stands 50 lower";
            else
                EXPECT_EQ(key->GetValue(), (vec2{gem.x, 9.0f})) << "absolute, not the board's frame";
        }
        // The board pausing brings the use scenario to its end.
        play.game.m_Board->SetPaused(true);
        EXPECT_FALSE(use->m_Playing);
        // The scenario is brought to its end once; a second line would mean the pause did it
        // again.
        EXPECT_EQ(JournalLines("forwarded").size(), 1u);
    }
}

// ---- Ghosts ------------------------------------------------------------------------------------------------

TEST(MatchManyGhost, FliesInThirdsFadingInThenLandsHiddenAsTheLastOfThePool)
{
    SSpecials game({"AAB"});
    game.Show();
    ASSERT_EQ(game.m_Board->GetGhostPool().size(), 3u) << "one ghost for each piece at the start";
    // The pool holds weak pointers, so each use has to lock one. The last entry is the next ghost
    // to be launched, which lets the test pick it out beforehand.
    auto ghost = game.m_Board->GetGhostPool().back().lock();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetParent(), game.m_Garbage);
    EXPECT_FALSE(ghost->IsVisible());
    // The target hangs under the board's parent and not under the board, so a flight reckoned in
    // the board's own frame would end 100 and 50 units off.
    auto target = game.h.Make<CWidget>("List", game.m_Parent);
    target->SetPosition(vec2{400.0f, 500.0f});
    // The target is set on the piece on the tile and not on its template, so the other pieces
    // still have none and send no ghost.
    EditFieldText(*game.At(2, 0), "Ghost target", GuidToString(target->GetGuid()));
    const vec2 from = game.At(2, 0)->GetPositionAbsolute();
    game.m_Board->OnObjectRemoved(game.At(2, 0));
    // The launched ghost leaves the pool and moves under its target, so it cannot be picked again
    // while it flies.
    EXPECT_EQ(game.m_Board->GetGhostPool().size(), 2u);
    EXPECT_EQ(ghost->GetParent(), target);
    EXPECT_TRUE(ghost->IsVisible());
    EXPECT_EQ(ghost->GetTextureName(), "ghost_B.png");
    // Starts the flight again with a known start, end and time. With 0.75 s each frame of 0.25 s
    // covers one third of the way.
    ghost->StartFlight(from, vec2{400.0f, 500.0f}, 0.75f);
    const vec2 way = vec2{400.0f, 500.0f} - from;
    for (int step = 1; step <= 3; ++step)
    {
        ghost->Update(0.25f);
        const vec2 at = ghost->GetPositionAbsolute();
        EXPECT_NEAR(at.x, from.x + way.x * step / 3.0f, 0.01f) << step;
        EXPECT_NEAR(at.y, from.y + way.y * step / 3.0f, 0.01f) << step;
        EXPECT_TRUE(ghost->IsVisible()) << step;
    }
    // After three frames the ghost is at the target but still visible. Landing takes the next
    // frame, one that goes past the flight time.
    ghost->Update(0.25f);
    EXPECT_FALSE(ghost->IsVisible());
    EXPECT_FALSE(ghost->IsFlyingToTarget());
    ASSERT_EQ(game.m_Board->GetGhostPool().size(), 3u);
    EXPECT_EQ(game.m_Board->GetGhostPool().back().lock(), ghost) << "the next one launched";
    EXPECT_EQ(ghost->GetParent(), game.m_Garbage);

    // Half of the fade-in is half the alpha; a piece without a target sends none; nor does one while the win plays.
    ghost->StartFlight(from, from, 0.75f);
    // Half the alpha after 0.05 s means a fade-in of 0.1 s. At 0.15 s the share would be 1.5, and
    // the alpha must stop at 1. The flight starts and ends at the same place, so only the fade
    // changes.
    ghost->Update(0.05f);
    EXPECT_NEAR(ghost->GetColor().a, 0.5f, 1e-5f);
    ghost->Update(0.1f);
    EXPECT_FLOAT_EQ(ghost->GetColor().a, 1.0f);
    game.m_Board->OnObjectRemoved(game.At(0, 0));
    EXPECT_EQ(game.m_Board->GetGhostPool().size(), 3u);
    auto win = game.h.Make<CMMSpecialsScenario>("Win", game.m_Board);
    Refer(*game.m_Board, "Win scenario", *win);
    // The flag is set directly, since a playing win scenario is all the board has to see. The next
    // piece does have a target, so an unchanged pool can only come from the win.
    win->m_Playing = true;
    EditFieldText(*game.At(1, 0), "Ghost target", GuidToString(target->GetGuid()));
    game.m_Board->OnObjectRemoved(game.At(1, 0));
    EXPECT_EQ(game.m_Board->GetGhostPool().size(), 3u);
}

TEST(MatchManyGhost, ALoadedGhostIsInvisibleAndOneWithoutABoardOnlyHides)
{
    SMinigameWorld h;
    auto ghost = h.Make<CMMGhost>("Ghost");
    // Made opaque first, so that the zero alpha after loading is known to come from OnLoad().
    ghost->SetAlpha(1.0f);
    ghost->OnLoad();
    EXPECT_FLOAT_EQ(ghost->GetColor().a, 0.0f);
    // The flight time is 0, not the distance. A frame of no time leaves the ghost flying, and the
    // first frame that takes any time lands it, without dividing by that zero.
    ghost->StartFlight(vec2{0.0f, 0.0f}, vec2{10.0f, 0.0f}, 0.0f);
    ghost->Update(0.0f);
    EXPECT_TRUE(ghost->IsFlyingToTarget()) << "no time passed";
    ghost->Update(0.01f);
    EXPECT_FALSE(ghost->IsFlyingToTarget()) << "a flight of no length lands at its first frame";
    EXPECT_FALSE(ghost->IsVisible());
    // Any comparison with NAN by size is false, so a check that waits for the time to exceed the
    // flight time would leave the ghost flying for good. The landing must be decided so that such
    // a time counts as over.
    ghost->StartFlight(vec2{0.0f, 0.0f}, vec2{10.0f, 0.0f}, NAN);
    ghost->Update(0.01f);
    // With no board to return to, landing must not look for a pool; hiding and ending the flight
    // is all that is left.
    EXPECT_FALSE(ghost->IsFlyingToTarget()) << "a flight time that is no number lands";
}

// ---- The tile-in-group condition ---------------------------------------------------------------------------

TEST(MatchManyCondition, TrueOnlyForAGemInAGroupOfThreeGems)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> layout;
        int column;
        bool reverse;
        bool expected;
    };
    // Each layout is a single row. In "OAAO" the two gems have only obstacles beside them, which
    // do not make up the missing third. In the next three the tile asked about lies beside a full
    // group but holds no gem, so touching the group is not enough.
    const SCase cases[] = {
        {"three like gems", {"AAAB"}, 0, false, true},
        {"three like gems, reversed", {"AAAB"}, 0, true, false},
        {"two gems and two obstacles", {"OAAO"}, 1, false, false},
        {"an obstacle touching a group", {"OAAA"}, 0, false, false},
        {"an explosive item touching a group", {"XAAA"}, 0, false, false},
        {"a hole", {".AAA"}, 0, false, false},
    };
    for (const SCase& test : cases)
    {
        SSpecials game(test.layout);
        game.Show();
        auto condition = game.h.Make<CMMIsTileInGroupCondition>("InGroup");
        Refer(*condition, "Target tile", *game.m_Tiles[0][test.column]);
        // Reversing is set for every case, with false for the plain ones, and turns the finished
        // answer around.
        condition->SetReversed(test.reverse);
        EXPECT_EQ(condition->IsFulfilled(), test.expected) << test.name;
    }
    SMinigameWorld h;
    auto unset = h.Make<CMMIsTileInGroupCondition>("Unset");
    // Without a target tile the answer is false, and asking must not fail.
    EXPECT_FALSE(unset->IsFulfilled());
}
} // namespace Tovra::Test
