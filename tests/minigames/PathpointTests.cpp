// The path node: links made two-way at load whatever the order, lookups outside the list, an edit that keeps
// only the node's own links, its look in play and in the editor, "Blocked" across a save, and the order in
// which a walking minigame's passing events fire.

#include <gtest/gtest.h>

#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
struct SPathpoints
{
    std::shared_ptr<CPathpoint> Point(const std::string& name, float x)
    {
        auto point = h.Make<CPathpoint>(name);
        point->SetPosition(vec2{x, 20.0f});
        return point;
    }

    SMinigameWorld h;
};
} // namespace

// The counts follow from how a load completes the links: a node appends its own without looking
// for repeats, and offers itself to each neighbour, which refuses a repeat. C loads first, so C
// holds D and D is given C. D then appends its own C, which makes two entries, while its offer to
// C is refused and leaves one.
TEST(Pathpoint, LinksBecomeTwoWayAtLoadAndAMutualPairRepeatsInTheSecondLoaded)
{
    std::string saved;
    {
        SPathpoints graph;
        auto a = graph.Point("A", 0.0f);
        auto b = graph.Point("B", 100.0f);
        auto c = graph.Point("C", 200.0f);
        auto d = graph.Point("D", 300.0f);
        a->LinkTo(b);
        c->LinkTo(d);
        d->LinkTo(c);
        saved = SavedText(graph.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto a = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "A");
    auto b = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "B");
    auto c = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "C");
    auto d = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "D");
    ASSERT_TRUE(a && b && c && d);
    ASSERT_EQ(b->GetConnectionCount(), 1) << "B names nobody but A names B";
    EXPECT_EQ(b->GetConnection(0), a);
    ASSERT_EQ(a->GetConnectionCount(), 1);
    EXPECT_EQ(a->GetConnection(0), b);
    ASSERT_EQ(c->GetConnectionCount(), 1) << "loaded first: D once";
    ASSERT_EQ(d->GetConnectionCount(), 2) << "loaded second: C twice";
    EXPECT_EQ(d->GetConnection(0), c);
    EXPECT_EQ(d->GetConnection(1), c);
    EXPECT_FALSE(a->IsVisible()) << "in play a node is not drawn";
}

TEST(Pathpoint, ConnectionsOutsideTheListOrGoneAreEmpty)
{
    SPathpoints graph;
    auto a = graph.Point("A", 0.0f);
    auto b = graph.Point("B", 100.0f);
    auto lone = graph.Point("Lone", 50.0f);
    a->LinkTo(b);
    a->OnLoad();
    lone->OnLoad();
    EXPECT_EQ(lone->GetConnection(0), nullptr);
    ASSERT_EQ(a->GetConnectionCount(), 1);
    // The list holds one entry, so 0 is the sole valid index: 1 is just past the end, -1 just
    // before the start, and 2147483647 is the largest int32_t. Both ways of reading must answer
    // null.
    for (const int32_t index : {1, -1, 2147483647})
    {
        EXPECT_EQ(a->GetConnection(index), nullptr) << index;
        EXPECT_EQ(a->PeekConnection(index), nullptr) << index;
    }
    a->AddConnection(b);
    a->AddConnection(nullptr);
    EXPECT_EQ(a->GetConnectionCount(), 1) << "no repeat and no empty entry";
    graph.h.m_Hierarchy->DestroyObject(b);
    EXPECT_EQ(a->GetConnection(0), nullptr) << "a destroyed neighbour";
    EXPECT_EQ(a->PeekConnection(0), nullptr);
}

TEST(Pathpoint, EditingTheLinksKeepsOnlyTheNodesOwnInFieldOrder)
{
    SPathpoints graph;
    auto a = graph.Point("A", 0.0f);
    auto b = graph.Point("B", 100.0f);
    auto c = graph.Point("C", 200.0f);
    auto helper = graph.Point("Helper", 0.0f);
    b->LinkTo(a);
    // The helper is never loaded, so C hears nothing of this link and its count can still be zero
    // at the end. The helper only supplies the text of a reference to C.
    helper->LinkTo(c);
    a->LinkTo(b);
    // B must load first: its load puts B into A's list, and A's load then appends A's own link,
    // giving [B, B].
    b->OnLoad();
    a->OnLoad();
    ASSERT_EQ(a->GetConnectionCount(), 2) << "B's link to A, then A's own to B";
    const std::shared_ptr<CClassField> links = a->GetTypeInfo()->FindField("Next pathpoints");
    ASSERT_NE(links, nullptr);
    std::string text;
    // Copying the helper's element 0 as text into A's element 0 replaces the link to B by one to
    // C, without the test knowing how a reference is spelled.
    ASSERT_TRUE(links->ElementToString(helper.get(), 0, text));
    ASSERT_TRUE(links->SetElementFromString(a.get(), 0, text.c_str(), 0));
    // The write went through the reflected field, and this call tells the node of it. The list is
    // rebuilt from the field, so [B, B] becomes [C], and C is not offered a link back as it would
    // be at load.
    a->OnPropertyChange(links.get());
    ASSERT_EQ(a->GetConnectionCount(), 1);
    EXPECT_EQ(a->GetConnection(0), c) << "the reverse link from B is dropped";
    EXPECT_EQ(c->GetConnectionCount(), 0) << "the new successor is not told";
}

TEST(Pathpoint, InTheEditorANodeIsAWhiteTenByTenSquareWithALinePerLinkAndInPlayNothing)
{
    for (const bool edited : {true, false})
    {
        SMinigameHierarchy h(edited);
        auto renderer = std::make_shared<CLineRenderer>();
        // The recording renderer serves as the scene's for this pass, so each line a node draws
        // can be counted.
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
        auto a = h.Make<CPathpoint>("A");
        auto b = h.Make<CPathpoint>("B");
        auto c = h.Make<CPathpoint>("C");
        auto gone = h.Make<CPathpoint>("Gone");
        a->SetPosition(vec2{10.0f, 20.0f});
        b->SetPosition(vec2{110.0f, 20.0f});
        c->SetPosition(vec2{10.0f, 120.0f});
        a->SetTexture("");
        a->SetWidth(3.0f);
        a->LinkTo(b);
        a->LinkTo(gone);
        a->LinkTo(c);
        // The lost link stands between two live ones. The second recorded line must therefore end
        // at C, which shows that drawing goes on past the gap.
        h.m_Hierarchy->DestroyObject(gone);
        a->OnLoad();
        b->OnLoad();
        a->Update(0.1f);
        // B holds A as a connection since A's load but names nobody itself. Drawing from a node's
        // own links alone gives one line per link, not two over each other.
        b->Update(0.1f);
        if (edited)
        {
            EXPECT_EQ(a->GetTextureName(), "_whitetex.png");
            EXPECT_EQ(a->GetWidth(), 10.0f);
            EXPECT_EQ(a->GetHeight(), 10.0f);
            EXPECT_TRUE(a->IsPivotInCenter());
            EXPECT_TRUE(a->IsVisible());
            ASSERT_EQ(renderer->m_Lines.size(), 2u) << "A's own links, the gone one skipped; B draws none";
            EXPECT_EQ(renderer->m_Lines[0].from, a->GetPositionAbsolute());
            EXPECT_EQ(renderer->m_Lines[0].to, b->GetPositionAbsolute());
            EXPECT_EQ(renderer->m_Lines[1].to, c->GetPositionAbsolute());
            EXPECT_EQ(renderer->m_Lines[0].value, (color{1.0f, 1.0f, 1.0f, 1.0f}));
        }
        else
        {
            EXPECT_FALSE(a->IsVisible());
            EXPECT_FALSE(b->IsVisible());
            EXPECT_TRUE(renderer->m_Lines.empty());
        }
    }
}

TEST(Pathpoint, BlockedSurvivesASaveAndBlockAndUnblockAreReflected)
{
    std::string saved;
    {
        SPathpoints graph;
        auto door = graph.Point("Door", 0.0f);
        auto open = graph.Point("Open", 100.0f);
        ASSERT_NE(door->GetTypeInfo()->FindFunction("Block"), nullptr);
        ASSERT_NE(door->GetTypeInfo()->FindFunction("Unblock"), nullptr);
        // Repeats must not add up: one node is blocked twice and stays blocked, the other is
        // blocked once, unblocked twice and ends free.
        door->Block();
        door->Block();
        open->Block();
        open->Unblock();
        open->Unblock();
        EXPECT_TRUE(door->IsBlocked());
        EXPECT_FALSE(open->IsBlocked());
        saved = SavedText(graph.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto door = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "Door");
    auto open = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "Open");
    ASSERT_TRUE(door && open);
    EXPECT_TRUE(door->IsBlocked());
    EXPECT_FALSE(open->IsBlocked());
}

TEST(Pathpoint, PassingFiresBackwardOrForwardByTheOtherEndsProgressThenPassed)
{
    // The other end's progress decides: lower than this node's (1 against 2) means backward,
    // higher means forward, and a tie (1 against 1) counts as forward.
    struct
    {
        float here;
        float other;
        const char* direction;
    } const cases[] = {
        {2.0f, 1.0f, "actions OnPathpointPassedBackward"},
        {1.0f, 2.0f, "actions OnPathpointPassedForward"},
        {1.0f, 1.0f, "actions OnPathpointPassedForward"},
    };
    for (const auto& row : cases)
    {
        SPathpoints graph;
        auto here = graph.Point("Here", 0.0f);
        auto other = graph.Point("Other", 100.0f);
        here->SetProgress(row.here);
        other->SetProgress(row.other);
        // All three lists are heard, so an event of the wrong direction would show up as an extra
        // line. The exact comparison also needs each row to start with an empty journal.
        graph.h.HearLists(here, {CPathpoint::kPassedEvent, CPathpoint::kPassedForwardEvent,
                                 CPathpoint::kPassedBackwardEvent});
        here->FirePassed(*other);
        EXPECT_EQ(JournalLines("actions"),
                  (std::vector<std::string>{row.direction, "actions OnPathpointPassed"}))
            << row.here << " " << row.other;
    }
}
} // namespace Tovra::Test
