// The graph character loaded from map XML with the graph it walks, the graph actions and condition, and the
// node action invoker. Three nodes in a row, A, B and C, 100 apart; the character walks right from A to C
// and left back. Everything heard goes into one journal: node lists as "action OnEnter_B", the character's
// end of a walk as "moved 0" (arrived) or "moved 1" (replaced).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/GameObjects/Characters/CGraphActions.h"
#include "core/Source/GameObjects/Characters/CGraphCharacter.h"
#include "core/Source/GameObjects/Characters/CGraphConnection.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/GameObjects/Characters/CInvokeActionInNode.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
// Hears the character's end of a walk.
class CWalkJournal : public CHierarchyObject
{
    TV_RTTI_CLASS(CWalkJournal, CHierarchyObject)

public:
    void OnMoveEnded(bool replaced) { ControlsJournal().push_back(replaced ? "moved 1" : "moved 0"); }
};

// A node that tells of every change reported on its fields.
class CWatchedGraphNode : public CGraphNode
{
    TV_RTTI_CLASS(CWatchedGraphNode, CGraphNode)

public:
    void OnPropertyChange(const CClassField* field) override
    {
        CGraphNode::OnPropertyChange(field);
        if (field != nullptr)
            ControlsJournal().push_back("changed " + std::string(field->GetName()));
    }
};

TV_RTTI_IMPLEMENT(CWalkJournal, 0)
TV_RTTI_IMPLEMENT(CWatchedGraphNode, 0)

bool CWalkJournal::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("OnMoveEnded", &CWalkJournal::OnMoveEnded));
    return true;
}

bool CWatchedGraphNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
const auto* const g_WalkEnvironment = AddGameEnvironment();

std::string WalkRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

std::string Recorder(const std::string& name, int number)
{
    return Object(name, "CControlsActionRecorder", number, "");
}

// Node n at x, its enter and leave lists heard.
std::string Node(const std::string& name, int number, float x, const std::string& more = "",
                 const char* className = "CGraphNode")
{
    return Object(name, className, number,
                  Size(20, 20) + Prop("Transformation.Position", std::to_string(x) + ":0") + more,
                  Recorder("OnEnter_" + name, number + 100) + Recorder("OnLeave_" + name, number + 200));
}

std::string Connection(const std::string& name, int number, int from, int to, const std::string& more = "")
{
    return Object(name, "CGraphConnection", number,
                  Prop("Start Node", WalkRef(from)) + Prop("End Node", WalkRef(to)) + more);
}

std::string Character(const std::string& name, int number, const std::string& more = "")
{
    return Object(name, "CGraphCharacter", number,
                  Size(20, 20) + Prop("Graph", WalkRef(5)) + Prop("Left Animation", "walk_left.png") +
                      Prop("Right Animation", "walk_right.png") + Prop("Idle Animation", "idle.png") + more);
}

// A (10) - B (11) - C (12), joined A-B (50) and B-C (51).
std::string Row(const std::string& nodeMore = "", const std::string& character = Character("Hero", 30))
{
    return Node("A", 10, 0, nodeMore) + Node("B", 11, 100) + Node("C", 12, 200) +
           Object("Graph", "CGraph", 5, "", Connection("AB", 50, 10, 11) + Connection("BC", 51, 11, 12)) +
           character;
}

class CharacterTest : public CControlsFixture
{
protected:
    void SetUp() override
    {
        CControlsFixture::SetUp();
        for (const char* picture : {"walk_left.png", "walk_right.png", "idle.png"})
            renderer->files->Add(picture, MakePicture(20, 20));
    }
    void LoadWalk(const std::string& objects)
    {
        LoadControls(objects);
        walker = hierarchy->CreateObject<CWalkJournal>("Walk", nullptr);
        if (auto hero = Find<CGraphCharacter>("Hero"))
            ASSERT_TRUE(hero->ConnectTriggerTo("OnMoveEnded", walker.get(), "OnMoveEnded"));
    }
    std::shared_ptr<CGraphCharacter> Hero() { return Find<CGraphCharacter>("Hero"); }
    std::shared_ptr<CGraphNode> NodeNamed(const std::string& name) { return Find<CGraphNode>(name); }
    float X() { return Hero()->GetPositionAbsolute().x - NodeNamed("A")->GetPositionAbsolute().x; }
    // Frames of a sixtieth of a second until the character stands still, at most ten seconds.
    int WalkOut()
    {
        int frames = 0;
        while ((Hero()->IsWalking() || Hero()->IsTransitionPlaying()) && frames < 600)
        {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The scene saved as a saved game keeps it and loaded back in its place, as a continued game finds it.
    void SaveAndContinue()
    {
        std::shared_ptr<IStream> memory = MemoryStream::Create("saved walk");
        hierarchy->SaveToStream(StreamWriter::Create(memory, false));
        ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
        hierarchy->Finalize();
        hierarchy = CHierarchy::Create(false, false);
        hierarchy->SetProject(project);
        hierarchy->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
        hierarchy->LoadResources();
        ASSERT_NE(Hero(), nullptr);
        walker = hierarchy->CreateObject<CWalkJournal>("Walk", nullptr);
        ASSERT_TRUE(Hero()->ConnectTriggerTo("OnMoveEnded", walker.get(), "OnMoveEnded"));
        ControlsJournal().clear();
    }
    // Places the hero on A.
    void StartOnA()
    {
        ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("A")));
        ControlsJournal().clear();
    }

    std::shared_ptr<CWalkJournal> walker;
};
} // namespace

TEST_F(CharacterTest, TheFirstRequestPlacesTheCharacterAtOnceWithoutEvents)
{
    LoadWalk(Row() + Node("Far", 13, 300, Prop("Character Scale", "0.5")));
    bool moving = true;
    ASSERT_TRUE(Hero()->MoveToNode(NodeNamed("Far"), moving));
    EXPECT_FALSE(moving);
    EXPECT_NEAR(Hero()->GetPositionAbsolute().x, NodeNamed("Far")->GetPositionAbsolute().x, 1e-3f);
    EXPECT_NEAR(Hero()->GetPositionAbsolute().y, NodeNamed("Far")->GetPositionAbsolute().y, 1e-3f);
    EXPECT_FLOAT_EQ(Hero()->GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Hero()->GetScale().y, 0.5f);
    EXPECT_EQ(Hero()->GetTextureName(), "idle.png");
    EXPECT_TRUE(Hero()->IsInNode(NodeNamed("Far")));
    EXPECT_TRUE(ControlsJournal().empty());
    // Standing there already: done at once, nothing raised.
    ASSERT_TRUE(Hero()->MoveToNode(NodeNamed("Far"), moving));
    EXPECT_FALSE(moving);
    EXPECT_TRUE(ControlsJournal().empty());
}

TEST_F(CharacterTest, AWalkThroughANodeRaisesItsEventsInOrder)
{
    LoadWalk(Row() + Object("InC", "CIsCharacterInNodeCondition", 60, Prop("Target Node", WalkRef(12))));
    StartOnA();
    auto inC = Find<CIsCharacterInNodeCondition>("InC");
    bool moving = false;
    ASSERT_TRUE(Hero()->MoveToNode(NodeNamed("C"), moving));
    EXPECT_TRUE(moving);
    Frame();
    EXPECT_EQ(Hero()->GetTextureName(), "walk_right.png");
    EXPECT_FALSE(inC->IsFulfilled());
    WalkOut();
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"moved 1", "action OnLeave_A", "action OnEnter_B",
                                                           "action OnLeave_B", "action OnEnter_C", "moved 0"}));
    EXPECT_NEAR(X(), 200.0f, 1e-3f);
    EXPECT_EQ(Hero()->GetTextureName(), "idle.png");
    EXPECT_TRUE(inC->IsFulfilled());
}

TEST_F(CharacterTest, SpeedAndScaleSetHowFastTheWayIsWalked)
{
    // "Movement Speed" 0 walks a distance of 1000 in one second.
    LoadWalk(Row("", Character("Hero", 30, Prop("Movement Speed", "0"))));
    Find<CGraphConnection>("AB")->GetPropertyByName("Custom Distance")->SetValueFromText("1000");
    Find<CGraph>("Graph")->Rebuild();
    StartOnA();
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("B")));
    for (int i = 0; i < 10; ++i)
        Frame(0.099f);
    EXPECT_TRUE(Hero()->IsWalking());
    Frame(0.02f);
    EXPECT_FALSE(Hero()->IsWalking());

    // From scale 1 to 0.5 the first half of the time covers 7/12 of the way; speed 100 walks the
    // distance of 134 ((100 + 0.5) / 0.75) in 1.34 s.
    LoadWalk(Node("A", 10, 0) + Node("B", 11, 100, Prop("Character Scale", "0.5")) + Node("C", 12, 200) +
             Object("Graph", "CGraph", 5, "", Connection("AB", 50, 10, 11)) +
             Character("Hero", 30, Prop("Movement Speed", "100")));
    StartOnA();
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("B")));
    Frame(0.67f);
    EXPECT_NEAR(X(), 100.0f * 7.0f / 12.0f, 0.1f);
    EXPECT_NEAR(Hero()->GetScale().x, 1.0f - 0.5f * 7.0f / 12.0f, 1e-3f);
}

TEST_F(CharacterTest, TurningBackIsContinuousAndEndsWhereItStarted)
{
    LoadWalk(Row());
    StartOnA();
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("B")));
    for (int i = 0; i < 30; ++i)
        Frame();
    const float before = X();
    ASSERT_GT(before, 30.0f);
    ASSERT_LT(before, 70.0f);
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("A")));
    Frame();
    EXPECT_EQ(Hero()->GetTextureName(), "walk_left.png");
    // One frame's step back, at 120 a second.
    EXPECT_NEAR(X(), before - 2.0f, 0.1f);
    WalkOut();
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"moved 1", "action OnLeave_A", "moved 1",
                                                           "action OnLeave_B", "action OnEnter_A", "moved 0"}));
}

TEST_F(CharacterTest, AnArrivalTransitionPlaysOnceAndARequestMeanwhileCountsAsThere)
{
    LoadWalk(Row() + Object("Invoker", "CInvokeActionInNode", 70, Prop("Target Node", WalkRef(10)),
                            Recorder("Actions_there", 71)));
    renderer->files->Add("walk_left_to_idle.png", MakePicture(20, 20));
    const std::shared_ptr<IFileSystem> saved = SceneServices().m_FileSystem;
    SceneServices().m_FileSystem = renderer->files;
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("B")));
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("A")));
    while (Hero()->IsWalking())
        Frame();
    // Arrived showing the walk left: "OnMoveEnded" at the arrival, the transition on the next frame.
    EXPECT_EQ(ControlsJournal().back(), "moved 0");
    EXPECT_TRUE(Hero()->IsTransitionPlaying());
    EXPECT_FALSE(Hero()->IsInNode(NodeNamed("A")));
    Frame();
    EXPECT_EQ(Hero()->GetTextureName(), "walk_left_to_idle.png");
    // The invoker's request for the node it stands on fires its actions at once and waits for nothing.
    ControlsJournal().clear();
    EXPECT_TRUE(Find<CInvokeActionInNode>("Invoker")->FireAction());
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action Actions_there"}));
    Frame();
    EXPECT_EQ(Hero()->GetTextureName(), "idle.png");
    EXPECT_TRUE(Hero()->IsInNode(NodeNamed("A")));
    SceneServices().m_FileSystem = saved;
}

TEST_F(CharacterTest, AWaySwitchedOffOnTheWayEndsTheWalkAtTheNodeReached)
{
    LoadWalk(Row() + Object("Cut", "CDeactivateGraphConnectionAction", 60, Prop("Target Connection", WalkRef(51))) +
             Object("Mend", "CActivateGraphConnectionAction", 61, Prop("Target Connection", WalkRef(51))));
    StartOnA();
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("C")));
    Frame();
    ASSERT_TRUE(Find<CActionLogic>("Cut")->FireAction());
    WalkOut();
    EXPECT_NEAR(X(), 100.0f, 1e-3f);
    EXPECT_EQ(Hero()->GetTextureName(), "idle.png");
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"moved 1", "action OnLeave_A", "action OnEnter_B",
                                                           "moved 1"}));
    EXPECT_FALSE(Hero()->WalkToNode(NodeNamed("C")));
    ASSERT_TRUE(Find<CActionLogic>("Mend")->FireAction());
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("C")));
    WalkOut();
    EXPECT_NEAR(X(), 200.0f, 1e-3f);
}

TEST_F(CharacterTest, TheInvokerFiresOnArrivalAndASecondInvokerReplacesTheFirst)
{
    LoadWalk(Row() +
             Object("ToC", "CInvokeActionInNode", 70, Prop("Target Node", WalkRef(12)), Recorder("Actions_C", 71)) +
             Object("ToB", "CInvokeActionInNode", 72, Prop("Target Node", WalkRef(11)),
                    Recorder("Actions_B", 73) + Object("Actions_note", "CChatOption", 74, "")) +
             Object("Nowhere", "CInvokeActionInNode", 75, ""));
    // Placed at once: the actions fire inside the firing.
    EXPECT_TRUE(Find<CInvokeActionInNode>("ToC")->FireAction());
    EXPECT_EQ(JournalWith("action"), (std::vector<std::string>{"action Actions_C"}));
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("A")));
    WalkOut();
    ControlsJournal().clear();

    EXPECT_TRUE(Find<CInvokeActionInNode>("ToC")->FireAction());
    Frame();
    EXPECT_TRUE(Find<CInvokeActionInNode>("ToB")->FireAction());
    EXPECT_TRUE(JournalWith("action Actions").empty());
    WalkOut();
    EXPECT_EQ(JournalWith("action Actions"), (std::vector<std::string>{"action Actions_B"}));
    // Each connection serves one walk: a later walk fires nothing.
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("C")));
    WalkOut();
    EXPECT_EQ(JournalWith("action Actions").size(), 1u);
    EXPECT_FALSE(Find<CInvokeActionInNode>("Nowhere")->FireAction());
}

// A game saved after a walk and continued goes on from the node the character reached: asked for that node,
// the invoker's actions fire at once; asked elsewhere, it walks from there through the nodes between, and
// an invoker waiting on that walk fires on arrival. A character that lost its node would instead be put on
// the asked node at once, without a step or an event.
TEST_F(CharacterTest, AContinuedGameWalksOnFromTheNodeTheCharacterReached)
{
    LoadWalk(Row() +
             Object("ToC", "CInvokeActionInNode", 70, Prop("Target Node", WalkRef(12)), Recorder("Actions_C", 71)) +
             Object("ToA", "CInvokeActionInNode", 72, Prop("Target Node", WalkRef(10)), Recorder("Actions_A", 73)));
    StartOnA();
    ASSERT_TRUE(Find<CInvokeActionInNode>("ToC")->FireAction());
    WalkOut();
    ASSERT_EQ(JournalWith("action Actions"), (std::vector<std::string>{"action Actions_C"}));

    SaveAndContinue();
    EXPECT_EQ(Hero()->GetCurrentNode(), NodeNamed("C"));
    EXPECT_TRUE(Hero()->IsInNode(NodeNamed("C")));
    EXPECT_TRUE(Find<CInvokeActionInNode>("ToC")->FireAction());
    EXPECT_FALSE(Hero()->IsWalking());
    EXPECT_EQ(JournalWith("action"), (std::vector<std::string>{"action Actions_C"}));

    ControlsJournal().clear();
    EXPECT_TRUE(Find<CInvokeActionInNode>("ToA")->FireAction());
    EXPECT_TRUE(Hero()->IsWalking());
    EXPECT_TRUE(JournalWith("action Actions").empty()) << "fired before the walk";
    EXPECT_GT(WalkOut(), 30);
    EXPECT_EQ(JournalWith("action"), (std::vector<std::string>{"action OnLeave_C", "action OnEnter_B",
                                                                "action OnLeave_B", "action OnEnter_A",
                                                                "action Actions_A"}));
    EXPECT_NEAR(X(), 0.0f, 0.01f);
}

// A game saved while the character walks keeps the node it last reached, not the walk: entering the continued
// location stands it on that node with its idle picture, not between two nodes showing its walk, and its next
// walk starts from there without a jump. A location entered while it walks leaves the walk alone.
TEST_F(CharacterTest, AGameSavedMidStepContinuesWithTheCharacterStandingOnTheNodeItReached)
{
    LoadWalk(Row());
    StartOnA();
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("C")));
    // Past B, a quarter of the way to C.
    for (int frame = 0; frame < 600 && (Hero()->GetCurrentNode() != NodeNamed("B") || X() < 125.0f); ++frame)
        Frame();
    ASSERT_EQ(Hero()->GetCurrentNode(), NodeNamed("B"));
    ASSERT_TRUE(Hero()->IsWalking());
    const float walking = X();
    Hero()->EnterLocation();
    EXPECT_TRUE(Hero()->IsWalking());
    EXPECT_FLOAT_EQ(X(), walking);

    SaveAndContinue();
    EXPECT_FALSE(Hero()->IsWalking());
    EXPECT_EQ(Hero()->GetTextureName(), "walk_right.png") << "the saved picture, before the location is entered";
    Hero()->EnterLocation();
    EXPECT_NEAR(X(), 100.0f, 0.01f);
    EXPECT_EQ(Hero()->GetTextureName(), "idle.png");
    EXPECT_TRUE(Hero()->IsInNode(NodeNamed("B")));

    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("C")));
    Frame();
    Frame();
    EXPECT_GT(X(), 100.0f);
    EXPECT_LT(X(), 125.0f) << "the walk on starts from B";
    WalkOut();
    EXPECT_NEAR(X(), 200.0f, 0.01f);
}

TEST_F(CharacterTest, NodeSwitchesReportOnlyRealChangesAndTheConditionWaitsForStandingStill)
{
    LoadWalk(Row("", Character("Hero", 30)) + Node("W", 13, 300, "", "CWatchedGraphNode") +
             Object("On", "CActivateGraphNodeAction", 60, Prop("Target Node", WalkRef(13))) +
             Object("Off", "CDeactivateGraphNodeAction", 61, Prop("Target Node", WalkRef(13))) +
             Object("Lost", "CActivateGraphNodeAction", 62, "") +
             Object("Play", "CPlayCharacterAnimationAction", 63,
                    Prop("Target Node", WalkRef(13)) + Prop("Animation", "wave.png")) +
             Object("InB", "CIsCharacterInNodeCondition", 64,
                    Prop("Target Node", WalkRef(11)) + Prop("Target Character", WalkRef(30))) +
             Object("NotInB", "CIsCharacterInNodeCondition", 65,
                    Prop("Target Node", WalkRef(11)) + Prop("Reverse", "1")));
    EXPECT_TRUE(Find<CActionLogic>("On")->FireAction());
    EXPECT_TRUE(ControlsJournal().empty());
    EXPECT_TRUE(Find<CActionLogic>("Off")->FireAction());
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"changed Active"}));
    EXPECT_FALSE(NodeNamed("W")->IsActive());
    EXPECT_FALSE(Find<CActionLogic>("Lost")->FireAction());
    EXPECT_FALSE(Find<CActionLogic>("Play")->FireAction());

    auto inB = Find<CCondition>("InB");
    auto notInB = Find<CCondition>("NotInB");
    StartOnA();
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("C")));
    bool seenWalkingThrough = false;
    while (Hero()->IsWalking())
    {
        Frame();
        seenWalkingThrough = seenWalkingThrough || std::fabs(X() - 100.0f) < 2.0f;
        EXPECT_FALSE(inB->IsFulfilled());
        EXPECT_TRUE(notInB->IsFulfilled());
    }
    EXPECT_TRUE(seenWalkingThrough);
    ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("B")));
    WalkOut();
    EXPECT_TRUE(inB->IsFulfilled());
    EXPECT_FALSE(notInB->IsFulfilled());
}

TEST_F(CharacterTest, ANodeClickWalksTheFirstCharacterLoaded)
{
    LoadWalk(Row("", Character("Hero", 30) + Character("Other", 31)) +
             Object("Move", "CMoveCharacterToNodeAction", 60, Prop("Target Node", WalkRef(12))));
    ASSERT_EQ(CGraphCharacter::GetDefaultCharacter(), Hero());
    StartOnA();
    for (const int32_t kind : {CLICK_LEFT, CLICK_RIGHT, CLICK_TOUCH})
    {
        NodeNamed("B")->FireClickEvents(kind, vec2{1.0f, 1.0f});
        WalkOut();
        EXPECT_NEAR(X(), 100.0f, 1e-3f) << kind;
        ASSERT_TRUE(Hero()->WalkToNode(NodeNamed("A")));
        WalkOut();
    }
    EXPECT_TRUE(Find<CActionLogic>("Move")->FireAction());
    WalkOut();
    EXPECT_NEAR(X(), 200.0f, 1e-3f);
    EXPECT_EQ(Find<CGraphCharacter>("Other")->GetCurrentNode(), nullptr);
}

namespace
{
struct SDebugLine
{
    vec2 m_From;
    vec2 m_To;
    color m_Colour;
};

class CDebugLineRenderer final : public CGfxRenderer
{
public:
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override
    {
        lines.push_back({from, to, value});
    }
    std::vector<SDebugLine> lines;
};

class CDebugEnvironment final : public CQuietSceneEnvironment
{
public:
    bool IsDebugFlagSet(uint32_t mask) override { return (flags & mask) == mask; }
    uint32_t flags = 0;
};
} // namespace

TEST_F(CharacterTest, NodesAndConnectionsDrawTheirLinesOnlyInDebugMode)
{
    LoadWalk(Node("A", 10, 0) + Node("B", 11, 100, Prop("Active", "0")) +
             Object("Graph", "CGraph", 5, "", Connection("AB", 50, 10, 11, Prop("Bidirectional", "0"))));
    auto lines = std::make_shared<CDebugLineRenderer>();
    CDebugEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    const std::shared_ptr<IGfxRenderer> saved = SceneServices().m_Renderer;
    SceneServices().m_Renderer = lines;
    NodeNamed("A")->Update(0.01f);
    Find<CGraphConnection>("AB")->Update(0.01f);
    EXPECT_TRUE(lines->lines.empty());
    environment.flags = 1;
    NodeNamed("A")->Update(0.01f);
    NodeNamed("B")->Update(0.01f);
    Find<CGraphConnection>("AB")->Update(0.01f);
    SceneServices().m_Renderer = saved;
    ASSERT_EQ(lines->lines.size(), 11u);
    const vec2 a = NodeNamed("A")->GetPositionAbsolute();
    const vec2 b = NodeNamed("B")->GetPositionAbsolute();
    const float ax = std::trunc(a.x + 0.5f);
    const float ay = std::trunc(a.y + 0.5f);
    EXPECT_FLOAT_EQ(lines->lines[0].m_From.x, ax + 10.0f);
    EXPECT_FLOAT_EQ(lines->lines[0].m_To.y, ay + 10.0f);
    EXPECT_FLOAT_EQ(lines->lines[3].m_To.y, ay - 10.0f);
    EXPECT_NEAR(lines->lines[0].m_Colour.g, 185.0f / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(lines->lines[0].m_Colour.a, 1.0f);
    EXPECT_FLOAT_EQ(lines->lines[4].m_Colour.a, 0.3f);
    // Start quarter, middle half, end quarter: a one-way end is red, faint towards the inactive node.
    const SDebugLine& end = lines->lines[10];
    EXPECT_NEAR(lines->lines[8].m_To.x, a.x + (b.x - a.x) * 0.25f, 1e-3f);
    EXPECT_NEAR(lines->lines[9].m_Colour.b, 1.0f, 1e-5f);
    EXPECT_NEAR(end.m_From.x, a.x + (b.x - a.x) * 0.75f, 1e-3f);
    EXPECT_NEAR(end.m_Colour.r, 246.0f / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(end.m_Colour.a, 0.3f);
}
} // namespace Tovra::Test
