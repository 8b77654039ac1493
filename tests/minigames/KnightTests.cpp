// The knight's tour: the diamond grid and its cells, the knight's jumps and the nearest square, a move by a
// click (its flight, sounds, selection, the finish), by a drag and by a grab with its end kinds, the faders
// of the highlights, snapping pieces in the editor, hover cursors, squares that leave mid-move, a skip, a
// reset, a saved game played on, and damaged fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/Knight/CKnightMinigame.h"
#include "core/Source/Minigames/Knight/CKnightObjects.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using SCell = CKnightMinigame::SCell;

// The open tour of the 4 × 3 board from (0, 0).
const SCell kTour[] = {{0, 0}, {2, 1}, {0, 2}, {1, 0}, {3, 1}, {1, 2},
                       {2, 0}, {0, 1}, {2, 2}, {3, 0}, {1, 1}, {3, 2}};

// A 400 × 400 board of columns × rows squares, each on its cell's centre, the knight on (0, 0); its sounds
// named so that the journal tells them apart.
struct SKnight
{
    SKnight(int32_t columns = 4, int32_t rows = 4)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnSkipped"});
        m_Game->SetWidth(400.0f);
        m_Game->SetHeight(400.0f);
        EditFieldText(*m_Game, "Grid.Columns", std::to_string(columns));
        EditFieldText(*m_Game, "Grid.Rows", std::to_string(rows));
        for (const auto& [field, sound] : {std::pair<const char*, const char*>{"Sounds.Pick Figure", "pick"},
                                           {"Sounds.Move Figure", "move"},
                                           {"Sounds.Select Field", "select"},
                                           {"Sounds.Select Last Field", "last"}})
            EditFieldText(*m_Game, field, sound);
        EditFieldText(*m_Game, "Defaults.Move Highlight", "move.png");
        EditFieldText(*m_Game, "Defaults.Focus Highlight", "focus.png");
        EditFieldText(*m_Game, "Defaults.Select Highlight", "select.png");
        for (int32_t y = 0; y < rows; ++y)
        {
            for (int32_t x = 0; x < columns; ++x)
            {
                auto field = h.Make<CKnightField>("F" + std::to_string(x) + std::to_string(y), m_Game);
                EditFieldText(*field, "Grid.X", std::to_string(x));
                EditFieldText(*field, "Grid.Y", std::to_string(y));
                m_Fields.push_back(field);
            }
        }
        m_Figure = h.Make<CKnightFigure>("Figure", m_Game);
        m_Figure->SnapToGrid();
        m_Columns = columns;
    }

    std::shared_ptr<CKnightField> Field(SCell cell) const
    {
        return m_Fields[static_cast<size_t>(cell.y * m_Columns + cell.x)];
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Click(SCell cell) const { Field(cell)->FireClickEvents(CLICK_LEFT, Field(cell)->GetPositionAbsolute()); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Clicked and flown there.
    void MoveTo(SCell cell)
    {
        Click(cell);
        Frames(6);
    }
    SCell FigureCell() const { return {m_Figure->GetCellX(), m_Figure->GetCellY()}; }
    std::vector<SCell> Targets() const
    {
        std::vector<SCell> cells;
        for (const std::weak_ptr<CKnightField>& entry : m_Game->GetMoveTargets())
        {
            if (auto field = entry.lock())
                cells.push_back({field->GetCellX(), field->GetCellY()});
        }
        return cells;
    }

    SMinigameWorld h;
    std::shared_ptr<CKnightMinigame> m_Game = h.Make<CKnightMinigame>("Knight");
    std::vector<std::shared_ptr<CKnightField>> m_Fields;
    std::shared_ptr<CKnightFigure> m_Figure;
    int32_t m_Columns = 0;
};

void ExpectNear(const vec2& actual, const vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

float AlphaOf(const CKnightField& field, CKnightField::EHighlight kind)
{
    const std::shared_ptr<CKnightField::Animator>& fader = field.FaderOf(kind);
    return fader && fader->GetImage() ? fader->GetImage()->GetColor().a : -1.0f;
}

std::string KnightDocument(const std::string& gameFields, const std::string& fieldFields,
                           const std::string& figureFields)
{
    return "<HIERARCHY><OBJECT NAME=\"Loc\" CLASSNAME=\"CHierarchyRoot\" GUID=\"1:17:1:2:3:4:5:6:7:8:9\">"
           "<OBJECT NAME=\"Knight\" CLASSNAME=\"CKnightMinigame\" GUID=\"2:17:1:2:3:4:5:6:7:8:9\"><SCHEMA>"
           "<PROPERTY NAME=\"|General|Graphics.Width\">400</PROPERTY><PROPERTY NAME=\"|General|Graphics.Height\">400</PROPERTY>" +
           gameFields +
           "</SCHEMA>"
           "<OBJECT NAME=\"F00\" CLASSNAME=\"CKnightField\" GUID=\"3:17:1:2:3:4:5:6:7:8:9\"><SCHEMA>"
           "<PROPERTY NAME=\"Select Highlight\">select.png</PROPERTY>" +
           fieldFields +
           "</SCHEMA></OBJECT>"
           "<OBJECT NAME=\"F21\" CLASSNAME=\"CKnightField\" GUID=\"4:17:1:2:3:4:5:6:7:8:9\"><SCHEMA>"
           "<PROPERTY NAME=\"Grid.X\">2</PROPERTY><PROPERTY NAME=\"Grid.Y\">1</PROPERTY></SCHEMA></OBJECT>"
           "<OBJECT NAME=\"Figure\" CLASSNAME=\"CKnightFigure\" GUID=\"5:17:1:2:3:4:5:6:7:8:9\"><SCHEMA>" +
           figureFields + "</SCHEMA></OBJECT></OBJECT></OBJECT></HIERARCHY>";
}

} // namespace

// ---- Grid ------------------------------------------------------------------------------------------------

TEST(Knight, TheGridIsADiamondThroughTheMiddlesOfTheEdges)
{
    SKnight knight;
    const CKnightMinigame& game = *knight.m_Game;
    struct SCase
    {
        vec2 grid;
        vec2 local;
    };
    for (const SCase& c : {SCase{{0.0f, 0.0f}, {0.0f, 200.0f}}, SCase{{4.0f, 0.0f}, {200.0f, 0.0f}},
                           SCase{{4.0f, 4.0f}, {400.0f, 200.0f}}, SCase{{0.0f, 4.0f}, {200.0f, 400.0f}}})
        ExpectNear(TransformPoint(c.grid, game.GetGridTransform()), c.local, "a corner of the grid");
    ExpectNear(game.CellCenterToLocal({0, 0}), {50.0f, 200.0f}, "the first cell's centre");
    ExpectNear(knight.Field({3, 2})->GetPosition(), game.CellCenterToLocal({3, 2}), "a square on its centre");

    // Every cell centre maps back to its cell; points just inside a cell's corners floor to it, points just
    // outside the board to -1.
    for (int32_t x = 0; x < 4; ++x)
    {
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(game.LocalToCell(game.CellCenterToLocal({x, y})), (SCell{x, y})) << x << "," << y;
    }
    EXPECT_EQ(game.LocalToCell(TransformPoint(vec2{0.01f, 0.01f}, game.GetGridTransform())), (SCell{0, 0}));
    EXPECT_EQ(game.LocalToCell(TransformPoint(vec2{1.99f, 0.99f}, game.GetGridTransform())), (SCell{1, 0}));
    EXPECT_EQ(game.LocalToCell(TransformPoint(vec2{-0.01f, 0.5f}, game.GetGridTransform())), (SCell{-1, 0}));
}

TEST(Knight, EditedSizesKeepTheGridUsable)
{
    SKnight knight;
    EditFieldText(*knight.m_Game, "Grid.Rows", "0");
    EXPECT_EQ(knight.m_Game->GetRows(), 1);
    EditFieldText(*knight.m_Game, "Grid.Columns", "-3");
    EXPECT_EQ(knight.m_Game->GetColumns(), 1);
    ExpectNear(knight.m_Game->CellCenterToLocal({0, 0}), {200.0f, 200.0f}, "one cell fills the board");

    EditFieldText(*knight.m_Game, "|General|Graphics.Width", "0");
    ExpectNear(knight.m_Game->CellCenterToLocal({0, 0}), {0.5f, 0.5f}, "no width: grid and local coincide");
    EXPECT_EQ(knight.m_Game->LocalToCell({3.7f, -0.2f}), (SCell{3, -1}));
}

// ---- Moves -----------------------------------------------------------------------------------------------

TEST(Knight, JumpsAreListedInTheirOrderAndTiesKeepTheEarlierSquare)
{
    SKnight knight;
    struct SCase
    {
        SCell from;
        std::vector<SCell> targets;
    };
    for (const SCase& c : {SCase{{0, 0}, {{2, 1}, {1, 2}}}, SCase{{1, 1}, {{3, 0}, {3, 2}, {2, 3}, {0, 3}}}})
    {
        CKnightMinigame::FieldList moves;
        knight.m_Game->CollectKnightMoves(c.from, moves);
        std::vector<SCell> cells;
        for (const auto& entry : moves)
            cells.push_back({entry.lock()->GetCellX(), entry.lock()->GetCellY()});
        EXPECT_EQ(cells, c.targets) << c.from.x << "," << c.from.y;
    }
    CKnightMinigame::FieldList none;
    knight.m_Game->CollectKnightMoves({7, 7}, none);
    EXPECT_TRUE(none.empty()) << "no square on the cell: no jumps";

    // The point midway between (2, 1) and (1, 2): both equally near.
    const vec2 middle = (knight.Field({2, 1})->GetPosition() + knight.Field({1, 2})->GetPosition()) * 0.5f;
    const CKnightMinigame::FieldList forward{knight.Field({2, 1}), knight.Field({1, 2})};
    const CKnightMinigame::FieldList backward{knight.Field({1, 2}), knight.Field({2, 1})};
    EXPECT_EQ(knight.m_Game->FindNearestField(middle, forward), knight.Field({2, 1}));
    EXPECT_EQ(knight.m_Game->FindNearestField(middle, backward), knight.Field({1, 2}));
}

TEST(Knight, AClickFliesTheKnightAtFiveHundredUnitsASecondAndSelectsTheSquare)
{
    SKnight knight;
    knight.Launch();
    // The target square lies 100 units from the knight.
    const vec2 start = knight.m_Figure->GetPosition();
    knight.Field({2, 1})->SetPosition(start + vec2{100.0f, 0.0f});
    EXPECT_TRUE(knight.Field({2, 1})->IsInputEnabled()) << "a target takes clicks";
    EXPECT_FALSE(knight.Field({3, 3})->IsInputEnabled()) << "no other square does";
    knight.Click({2, 1});
    ASSERT_TRUE(knight.m_Figure->IsFlying());
    EXPECT_NEAR(knight.m_Figure->GetFlight()->GetFlightDuration(), 0.2f, 1e-5f);
    EXPECT_EQ(knight.m_Figure->GetLayer(), CKnightFigure::kFlyingLayer);
    knight.Frames(2);
    ExpectNear(knight.m_Figure->GetPosition(), start + vec2{50.0f, 0.0f}, "half way after 0.1 s");
    EXPECT_TRUE(JournalLines("sound").empty()) << "a click's pick is silent";

    // A click while the knight flies is not a second move.
    knight.Click({1, 2});
    knight.Frames(3);
    EXPECT_EQ(knight.FigureCell(), (SCell{2, 1}));
    ExpectNear(knight.m_Figure->GetPosition(), knight.Field({2, 1})->GetPosition(), "on the square");
    EXPECT_EQ(knight.m_Figure->GetLayer(), CKnightFigure::kRestLayer);
    EXPECT_TRUE(knight.Field({2, 1})->IsSelected());
    EXPECT_FALSE(knight.Field({1, 2})->IsSelected());
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound move", "sound select"}));
    EXPECT_EQ(knight.Targets(), (std::vector<SCell>{{0, 0}, {0, 2}, {3, 3}, {1, 3}}));
    EXPECT_FALSE(knight.Field({1, 2})->IsInputEnabled()) << "the old targets are hidden";
    EXPECT_TRUE(knight.Field({0, 0})->IsInputEnabled());
    EXPECT_LT(AlphaOf(*knight.Field({0, 0}), CKnightField::kMoveHighlight), 1.0f) << "fading in";
    knight.Frames(2);
    EXPECT_NEAR(AlphaOf(*knight.Field({0, 0}), CKnightField::kMoveHighlight), 1.0f, 1e-6f);
    EXPECT_NEAR(AlphaOf(*knight.Field({1, 2}), CKnightField::kMoveHighlight), 0.0f, 1e-6f) << "faded out";
}

TEST(Knight, AMoveOfNoLengthClearsThePendingTargetAndCompletesNothing)
{
    SKnight knight;
    knight.Launch();
    knight.Field({2, 1})->SetPosition(knight.m_Figure->GetPosition() + vec2{0.005f, 0.0f});
    knight.Click({2, 1});
    EXPECT_EQ(knight.m_Game->GetPendingTarget(), nullptr);
    knight.Frames(6);
    EXPECT_FALSE(knight.Field({2, 1})->IsSelected());
    EXPECT_EQ(knight.FigureCell(), (SCell{0, 0}));
    EXPECT_TRUE(JournalLines("sound").empty());
}

TEST(Knight, TheTourSolvedByClicksFinishesOnce)
{
    for (bool hide : {false, true})
    {
        SKnight knight(4, 3);
        EditFieldText(*knight.m_Game, "Hide while finishing", hide ? "1" : "0");
        knight.Field({0, 0})->SetSelected(true);
        knight.Launch();
        for (size_t step = 1; step < std::size(kTour); ++step)
        {
            ASSERT_FALSE(knight.m_Game->IsFinished()) << step;
            knight.MoveTo(kTour[step]);
            ASSERT_EQ(knight.FigureCell(), kTour[step]) << step;
        }
        EXPECT_TRUE(knight.m_Game->IsFinished());
        EXPECT_FALSE(knight.m_Game->WasSkipped());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        const std::vector<std::string> sounds = JournalLines("sound");
        ASSERT_GE(sounds.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(sounds.end() - 3, sounds.end()),
                  (std::vector<std::string>{"sound move", "sound last", "sound Minigame_Finishing"}));
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound select"), 10);
        EXPECT_FALSE(knight.m_Figure->IsInputEnabled()) << "the last move disables the knight";
        for (const auto& field : knight.m_Fields)
            EXPECT_FALSE(field->IsInputEnabled());
        EXPECT_EQ(knight.m_Game->IsVisible(), !hide);
    }
}

TEST(Knight, TheStartSquareCountsOnlyOnceTheKnightLandsOnIt)
{
    SKnight knight(4, 3);
    for (const auto& field : knight.m_Fields)
        field->SetSelected(field != knight.Field({0, 0}));
    knight.Launch();
    knight.MoveTo({2, 1});
    EXPECT_FALSE(knight.m_Game->IsFinished()) << "a revisit counts no new square";
    knight.MoveTo({0, 0});
    EXPECT_TRUE(knight.m_Game->IsFinished());
}

// ---- Drags and grabs -------------------------------------------------------------------------------------

TEST(Knight, ADragLandsOnTheAllowedSquareNearestAtItsLastUpdate)
{
    CMinigameEnvironment environment;
    environment.m_DragOffset = vec2{5.0f, -7.0f};
    CSceneEnvironmentScope scope(&environment);
    SKnight knight;
    knight.Launch();
    SDragGestureEventInfo drag;
    drag.position = knight.m_Figure->GetPositionAbsolute();
    drag.offset = vec2{40.0f, 40.0f};
    knight.m_Figure->DragStart(drag);
    EXPECT_EQ(drag.offset, (vec2{5.0f, -7.0f})) << "the device's drag offset";
    EXPECT_EQ(drag.layer, -1);
    EXPECT_EQ(knight.m_Figure->GetLayer(), CKnightFigure::kCarriedLayer);
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound pick"}));
    EXPECT_EQ(knight.m_Game->GetPendingTarget(), knight.Field({0, 0})) << "the origin is allowed too";
    drag.position = knight.Field({1, 2})->GetPositionAbsolute() + vec2{3.0f, 0.0f};
    drag.source = knight.Field({1, 2});
    knight.m_Figure->DragUpdate(drag);
    EXPECT_EQ(knight.m_Figure->GetPositionAbsolute(), drag.position + drag.offset) << "the knight follows";
    EXPECT_EQ(knight.m_Game->GetPendingTarget(), knight.Field({1, 2}));
    EXPECT_NE(knight.Field({1, 2})->FaderOf(CKnightField::kFocusHighlight), nullptr);
    // Released far away: the square nearest at the last update is where it lands.
    drag.position = vec2{390.0f, 390.0f};
    knight.m_Figure->DragEnd(drag);
    knight.Frames(6);
    EXPECT_EQ(knight.FigureCell(), (SCell{1, 2}));
    EXPECT_TRUE(knight.Field({1, 2})->IsSelected());
}

TEST(Knight, PutBackOnItsOriginTheKnightSelectsNothingButStillSounds)
{
    SKnight knight;
    knight.Launch();
    SDragGestureEventInfo drag;
    drag.position = knight.m_Figure->GetPositionAbsolute() + vec2{20.0f, 0.0f};
    knight.m_Figure->DragStart(drag);
    knight.m_Figure->DragUpdate(drag);
    knight.m_Figure->DragEnd(drag);
    knight.Frames(6);
    EXPECT_EQ(knight.FigureCell(), (SCell{0, 0}));
    EXPECT_FALSE(knight.Field({0, 0})->IsSelected());
    EXPECT_EQ(knight.Targets(), (std::vector<SCell>{{2, 1}, {1, 2}})) << "the targets as they were";
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound pick", "sound move", "sound select"}));
}

TEST(Knight, GrabEndsPutBackCancelOrDropWhereTheCellRoundsTowardTheBoard)
{
    // From (2, 1) the targets are (0, 0), (0, 2), (3, 3), (1, 3). The grab is carried to (3, 3) and then
    // released at a point of cell (-1, 0), which counts as (0, 0).
    struct SCase
    {
        const char* name;
        int32_t kind;
        SCell lands;
    };
    for (const SCase& c : {SCase{"cancel", CKnightFigure::kGrabCancelKind, {2, 1}},
                           SCase{"drop", CKnightFigure::kGrabDropKind, {0, 0}},
                           SCase{"other", 0, {3, 3}}})
    {
        SKnight knight;
        knight.m_Figure->SetCell(2, 1);
        knight.m_Figure->SnapToGrid();
        knight.Launch();
        SGrabGestureEventInfo grab;
        grab.position = knight.m_Figure->GetPositionAbsolute();
        knight.m_Figure->GrabStart(grab);
        grab.position = knight.Field({3, 3})->GetPositionAbsolute();
        knight.m_Figure->GrabUpdate(grab);
        ASSERT_EQ(knight.m_Game->GetPendingTarget(), knight.Field({3, 3})) << c.name;
        grab.grabKind = c.kind;
        grab.position = knight.m_Game->CellCenterToLocal({-1, 0});
        knight.m_Figure->GrabEnd(grab);
        if (c.kind == CKnightFigure::kGrabCancelKind)
            ExpectNear(knight.m_Figure->GetPosition(), knight.m_Game->CellCenterToLocal({2, 1}), "at once back");
        knight.Frames(6);
        EXPECT_EQ(knight.FigureCell(), c.lands) << c.name;
        EXPECT_EQ(knight.m_Game->GetPendingTarget(), nullptr) << c.name;
    }
}

TEST(Knight, GrabbingAFlyingKnightCompletesItsMoveFirst)
{
    SKnight knight;
    knight.Launch();
    knight.Click({2, 1});
    knight.Frames(1);
    SGrabGestureEventInfo grab;
    grab.position = knight.m_Figure->GetPositionAbsolute();
    knight.m_Figure->GrabStart(grab);
    EXPECT_TRUE(knight.Field({2, 1})->IsSelected()) << "the move landed";
    EXPECT_EQ(knight.m_Game->GetOrigin(), knight.Field({2, 1})) << "the new pick starts there";
    std::set<int32_t> gestures{GESTURE_TAP};
    knight.m_Figure->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
}

// ---- Faders ----------------------------------------------------------------------------------------------

TEST(Knight, FadersRiseFallPulseAndBlinkOverATenthOfASecond)
{
    SKnight knight;
    std::shared_ptr<IGfxObject2D> image = knight.Field({0, 0})->AddImage2D();
    ASSERT_NE(image, nullptr);
    CKnightField::Animator fader(image);
    fader.Start(CKnightField::Animator::kFadeIn);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    fader.Advance(0.05f);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 1e-5f);
    fader.Advance(0.05f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    EXPECT_EQ(fader.GetMode(), CKnightField::Animator::kIdle);
    fader.Advance(1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f) << "idle changes nothing";

    fader.Start(CKnightField::Animator::kFadeOut);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    fader.Advance(0.025f);
    EXPECT_NEAR(image->GetColor().a, 0.75f, 1e-5f);
    fader.Finish();
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f) << "finishing anything but a fade in leaves nothing";

    struct SCase
    {
        float t;
        float alpha;
    };
    for (const SCase& c : {SCase{0.0f, 1.0f}, SCase{0.25f, 1.0f}, SCase{0.5f, 1.0f}, SCase{0.75f, 1.0f},
                           SCase{0.125f, 0.0f}, SCase{0.375f, 0.0f}, SCase{0.625f, 0.0f}, SCase{0.875f, 0.5f}})
    {
        fader.Start(CKnightField::Animator::kBlink);
        fader.Advance(c.t * 0.1f);
        EXPECT_NEAR(image->GetColor().a, c.alpha, 1e-4f) << "blink at " << c.t;
    }
    fader.Start(CKnightField::Animator::kPulse);
    fader.Advance(0.05f);
    EXPECT_NEAR(image->GetColor().a, 1.0f, 1e-5f) << "the pulse's peak half way";
}

TEST(Knight, ALoadedSelectedSquareFadesInUnlessTheGameIsFinished)
{
    for (bool finished : {false, true})
    {
        SMinigameWorld h;
        h->LoadHierarchyFromNode(
            ParseXmlText(KnightDocument(XmlProperty("Logic.Finished", finished ? "1" : "0"),
                                        XmlProperty("State.IsSelected", "1"), "")),
            true, nullptr);
        auto field = FindObjectNamed<CKnightField>(*h.m_Hierarchy, "F00");
        ASSERT_NE(field, nullptr);
        if (finished)
        {
            EXPECT_EQ(field->FaderOf(CKnightField::kSelectHighlight), nullptr);
            continue;
        }
        EXPECT_FLOAT_EQ(AlphaOf(*field, CKnightField::kSelectHighlight), 0.0f);
        field->Update(0.05f);
        EXPECT_NEAR(AlphaOf(*field, CKnightField::kSelectHighlight), 0.5f, 1e-5f);
        field->Update(0.05f);
        EXPECT_FLOAT_EQ(AlphaOf(*field, CKnightField::kSelectHighlight), 1.0f);
    }
}

TEST(Knight, SquaresWithoutHighlightNamesStillSelectAndSwitchInput)
{
    SKnight knight;
    for (const char* field : {"Defaults.Move Highlight", "Defaults.Focus Highlight", "Defaults.Select Highlight"})
        EditFieldText(*knight.m_Game, field, "");
    knight.Launch();
    EXPECT_TRUE(knight.Field({2, 1})->IsInputEnabled());
    EXPECT_EQ(knight.Field({2, 1})->FaderOf(CKnightField::kMoveHighlight), nullptr);
    knight.MoveTo({2, 1});
    EXPECT_TRUE(knight.Field({2, 1})->IsSelected());
    EXPECT_FALSE(knight.Field({1, 2})->IsInputEnabled());
    EXPECT_EQ(knight.Field({2, 1})->GetDrawables().size(), knight.Field({3, 3})->GetDrawables().size());
}

TEST(Knight, AFocusShownTwiceIsANewImageAndTheOldOneGoes)
{
    SKnight knight;
    const std::shared_ptr<CKnightField> field = knight.Field({1, 1});
    const size_t before = field->GetDrawables().size();
    field->ShowFocusHighlight(false);
    const std::shared_ptr<IGfxObject2D> first = field->FaderOf(CKnightField::kFocusHighlight)->GetImage();
    field->ShowFocusHighlight(false);
    EXPECT_NE(field->FaderOf(CKnightField::kFocusHighlight)->GetImage(), first);
    EXPECT_EQ(field->GetDrawables().size(), before + 1);
    field->Select(false);
    EXPECT_EQ(field->GetDrawables().front(), field->FaderOf(CKnightField::kSelectHighlight)->GetImage())
        << "the select image lies under the others";
    field->Destroy();
    EXPECT_EQ(field->GetDrawables().size(), before) << "a square going away takes its highlights";
}

TEST(Knight, InDebugModeTheBoardDrawsItsFrameGridAndKnight)
{
    SKnight knight;
    knight.m_Game->Update(0.0f);
    CMinigameEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    auto renderer = std::make_shared<CLineRenderer>();
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> rendererScope(SceneServices().m_Renderer, renderer);
    knight.m_Game->Update(0.0f);
    EXPECT_TRUE(renderer->m_Lines.empty()) << "nothing out of debug mode";
    environment.m_DebugFlags = kDebugModeFlag;
    knight.m_Game->Update(0.0f);
    int blue = 0;
    int red = 0;
    for (const SDebugLine& line : renderer->m_Lines)
    {
        blue += line.value.b == 1.0f && line.value.r == 0.0f ? 1 : 0;
        red += line.value.r == 1.0f && line.value.b == 0.0f ? 1 : 0;
    }
    // The rectangle's four edges and the two middle lines; five grid lines each way and the knight's circle;
    // no outlines.
    EXPECT_EQ(blue, 6);
    EXPECT_EQ(red, 10 + CDebugShapes::kCircleSegments);
    EXPECT_EQ(renderer->m_Lines.size(), static_cast<size_t>(blue + red));
}

// ---- Editing and hovering --------------------------------------------------------------------------------

TEST(Knight, EditedCellsSnapAndAlignPutsAPieceOnTheCellUnderIt)
{
    SKnight knight;
    const std::shared_ptr<CKnightField> field = knight.Field({1, 3});
    EditFieldText(*field, "Grid.X", "2");
    ExpectNear(field->GetPosition(), knight.m_Game->CellCenterToLocal({2, 3}), "snapped to (2, Y)");

    field->SetPosition(knight.m_Game->CellCenterToLocal({0, 1}) + vec2{7.0f, -4.0f});
    EditFieldText(*field, "Grid.Align", "1");
    EXPECT_EQ((SCell{field->GetCellX(), field->GetCellY()}), (SCell{0, 1}));
    ExpectNear(field->GetPosition(), knight.m_Game->CellCenterToLocal({0, 1}), "aligned");
    EXPECT_FALSE(field->GetAlign()) << "the button reads false again";

    SMinigameHierarchy loose;
    auto stray = loose.Make<CKnightField>("Stray");
    stray->SetPosition({13.0f, 17.0f});
    EditFieldText(*stray, "Grid.Align", "1");
    EXPECT_FALSE(stray->GetAlign());
    EXPECT_EQ(stray->GetPosition(), (vec2{13.0f, 17.0f})) << "no minigame: only the button resets";
}

TEST(Knight, TheHoverCursorIsThePiecesOrTheBoardsInContextEight)
{
    SJournalCursorScope cursor;
    SKnight knight;
    const std::shared_ptr<CKnightField> field = knight.Field({0, 0});
    field->FireMouseEnter(nullptr, {});
    field->FireMouseLeave(nullptr, {});
    EXPECT_TRUE(cursor->Take().empty()) << "0 on both: no cursor";

    EditFieldText(*knight.m_Game, "Defaults.Hover Cursor", "5");
    field->FireMouseEnter(nullptr, {});
    field->FireMouseLeave(nullptr, {});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 " + CursorTypeToString(5), "remove 8"}));
    EditFieldText(*knight.m_Figure, "Hover Cursor", "3");
    knight.m_Figure->FireMouseEnter(nullptr, {});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 " + CursorTypeToString(3)}));
}

// ---- Pieces that leave, and a second knight ----------------------------------------------------------------

TEST(Knight, ASquareThatLeavesMidMoveIsNotHeldForIt)
{
    for (bool origin : {false, true})
    {
        SKnight knight;
        knight.Launch();
        knight.Click({2, 1});
        const std::shared_ptr<CKnightField> leaving = origin ? knight.Field({0, 0}) : knight.Field({2, 1});
        knight.h->DestroyObject(leaving);
        EXPECT_NE(knight.m_Game->GetOrigin(), leaving) << origin;
        EXPECT_NE(knight.m_Game->GetPendingTarget(), leaving) << origin;
        for (const auto& entry : knight.m_Game->GetMoveTargets())
            EXPECT_NE(entry.lock(), leaving);
        knight.Frames(6);
        EXPECT_FALSE(leaving->IsSelected()) << origin;
        EXPECT_EQ(knight.FigureCell(), origin ? (SCell{2, 1}) : (SCell{0, 0})) << origin;
        // The board plays on.
        const SCell next = origin ? SCell{3, 3} : SCell{1, 2};
        knight.MoveTo(next);
        EXPECT_EQ(knight.FigureCell(), next) << origin;
    }
}

TEST(Knight, ASecondKnightIsNeverCurrent)
{
    SKnight knight;
    auto other = knight.h.Make<CKnightFigure>("Other", knight.m_Game);
    knight.Launch();
    EXPECT_EQ(knight.m_Game->GetFigure(), knight.m_Figure);
    SDragGestureEventInfo drag;
    drag.position = vec2{300.0f, 300.0f};
    other->DragStart(drag);
    other->DragUpdate(drag);
    other->DragEnd(drag);
    knight.Frames(6);
    EXPECT_EQ(other->GetPosition(), (vec2{300.0f, 300.0f})) << "moved freely";
    EXPECT_EQ(knight.m_Game->GetPendingTarget(), nullptr);
    EXPECT_FALSE(knight.Field({2, 1})->IsSelected());
}

// ---- Skip, reset, a saved game ---------------------------------------------------------------------------

TEST(Knight, ASkipMidMoveFinishesOnceAndTheLandingOffersNoTargets)
{
    SKnight knight;
    knight.Launch();
    knight.Click({2, 1});
    knight.Frames(1);
    knight.m_Game->SkipMinigame();
    EXPECT_TRUE(knight.m_Game->IsFinished());
    EXPECT_TRUE(knight.m_Game->WasSkipped());
    knight.Frames(6);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    for (const auto& field : knight.m_Fields)
        EXPECT_FALSE(field->IsInputEnabled()) << field->GetName();
    knight.Click({0, 0});
    knight.Frames(6);
    EXPECT_EQ(knight.FigureCell(), (SCell{2, 1})) << "a finished board moves no more";
}

TEST(Knight, AResetDisablesTheSquaresWithoutTheMissingResetNotice)
{
    CCapturedLog log;
    SKnight knight;
    knight.Launch();
    knight.MoveTo({2, 1});
    knight.m_Game->ResetGame();
    EXPECT_FALSE(log.Has("Reset function not implemented"));
    for (const auto& field : knight.m_Fields)
        EXPECT_FALSE(field->IsInputEnabled()) << field->GetName();
    EXPECT_TRUE(knight.Field({2, 1})->IsSelected()) << "the board is not otherwise reset";
    EXPECT_FLOAT_EQ(AlphaOf(*knight.Field({2, 1}), CKnightField::kSelectHighlight), 1.0f)
        << "a visited square keeps its highlight";
}

TEST(Knight, ASavedTourIsPlayedOnToTheFinish)
{
    std::string saved;
    {
        SKnight knight(4, 3);
        knight.Field({0, 0})->SetSelected(true);
        knight.Launch();
        for (size_t step = 1; step <= 4; ++step)
            knight.MoveTo(kTour[step]);
        saved = SavedText(knight.h);
    }
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(saved);
    auto game = FindObjectNamed<CKnightMinigame>(*loaded->m_Hierarchy, "Knight");
    ASSERT_NE(game, nullptr);
    game->EnterLocation();
    ASSERT_TRUE(game->IsRunning());
    ASSERT_NE(game->GetFigure(), nullptr);
    EXPECT_EQ((SCell{game->GetFigure()->GetCellX(), game->GetFigure()->GetCellY()}), kTour[4]);
    for (size_t step = 0; step < std::size(kTour); ++step)
    {
        auto field = FindObjectNamed<CKnightField>(
            *loaded->m_Hierarchy, "F" + std::to_string(kTour[step].x) + std::to_string(kTour[step].y));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->IsSelected(), step <= 4) << step;
    }
    // The journal's actions came with the save.
    for (size_t step = 5; step < std::size(kTour); ++step)
    {
        auto field = FindObjectNamed<CKnightField>(
            *loaded->m_Hierarchy, "F" + std::to_string(kTour[step].x) + std::to_string(kTour[step].y));
        ASSERT_TRUE(field->IsInputEnabled()) << "a target of the loaded knight: " << step;
        field->FireClickEvents(CLICK_LEFT, field->GetPositionAbsolute());
        for (int frame = 0; frame < 6; ++frame)
            (*loaded)->Update(0.05f);
    }
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Knight, DamagedFieldsLeaveABoardThatStaysFiniteAndStillSkips)
{
    struct SCase
    {
        const char* name;
        std::string game;
        std::string field;
        std::string figure;
    };
    const SCase cases[] = {
        {"rows -1", XmlProperty("Grid.Rows", "-1"), "", ""},
        {"columns 0", XmlProperty("Grid.Columns", "0"), "", ""},
        {"huge grid", XmlProperty("Grid.Rows", "2147483647") + XmlProperty("Grid.Columns", "2147483647"), "", ""},
        {"no size", XmlProperty("|General|Graphics.Width", "0") + XmlProperty("|General|Graphics.Height", "nan"), "", ""},
        {"far knight", "", "", XmlProperty("Grid.X", "2147483647") + XmlProperty("Grid.Y", "-2147483648")},
        {"far square", "", XmlProperty("Grid.X", "-2147483648") + XmlProperty("Select Highlight Mode", "4294967295"), ""},
    };
    for (const SCase& c : cases)
    {
        SMinigameWorld h;
        h->LoadHierarchyFromNode(ParseXmlText(KnightDocument(c.game, c.field, c.figure)), true, nullptr);
        auto game = FindObjectNamed<CKnightMinigame>(*h.m_Hierarchy, "Knight");
        auto figure = FindObjectNamed<CKnightFigure>(*h.m_Hierarchy, "Figure");
        ASSERT_NE(game, nullptr) << c.name;
        game->LaunchGame();
        ASSERT_TRUE(game->IsRunning()) << c.name;
        figure->SnapToGrid();
        for (const char* name : {"F00", "F21"})
        {
            auto field = FindObjectNamed<CKnightField>(*h.m_Hierarchy, name);
            field->FireClickEvents(CLICK_LEFT, field->GetPositionAbsolute());
            field->FireMouseEnter(nullptr, {});
        }
        SGrabGestureEventInfo grab;
        figure->GrabStart(grab);
        grab.position = vec2{-50.0f, 500.0f};
        figure->GrabUpdate(grab);
        figure->GrabEnd(grab);
        for (int frame = 0; frame < 20; ++frame)
            h->Update(0.05f);
        EXPECT_FALSE(figure->IsFlying()) << c.name << ": nothing flies for ever";
        for (const char* name : {"F00", "F21", "Figure"})
        {
            auto piece = FindObjectNamed<CHierarchyObject2D>(*h.m_Hierarchy, name);
            EXPECT_TRUE(std::isfinite(piece->GetPosition().x) && std::isfinite(piece->GetPosition().y))
                << c.name << " " << name;
        }
        game->SkipMinigame();
        EXPECT_TRUE(game->IsFinished()) << c.name;
    }
}
} // namespace Tovra::Test
