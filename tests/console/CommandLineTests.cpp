// The reflection command line in process: how a line picks its class, its function among overloads and its
// arguments, under one engine root.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Root/CmdExec.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/fuzz/ConsoleFuzzSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra
{
namespace
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
} // namespace

// A command class of the tests' own, reached as "probe".
class CConsoleProbe : public CRttiClass
{
    TV_RTTI_CLASS(CConsoleProbe, CRttiClass)

public:
    static void pickNone() { Calls().push_back("pick()"); }
    static void pickOne(int value) { Calls().push_back("pick(" + std::to_string(value) + ")"); }
    static void pickTwo(int a, int b)
    {
        Calls().push_back("pick(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
    static void pickVec(const vec2& value)
    {
        Calls().push_back("pickvec(" + std::to_string(static_cast<int>(value.x)) + "," +
                          std::to_string(static_cast<int>(value.y)) + ")");
    }
    static void echo(const char* text) { Calls().push_back(std::string("echo(") + text + ")"); }
    static void many(const char* first) { Calls().push_back(std::string("many(") + first + ")"); }
    static void quiet() { Calls().push_back("quiet()"); }
    static int answer() { return 42; }
};

// A scene object with a member function of the same name as a probe command.
class CProbeObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CProbeObject, CHierarchyObject)

public:
    void echo(const char* text) { Calls().push_back(std::string("member echo(") + text + ")"); }
    // Registered without any flag, as content functions are.
    void turn() { Calls().push_back("member turn()"); }
    void turnBy(int steps) { Calls().push_back("member turn(" + std::to_string(steps) + ")"); }
};

TV_RTTI_IMPLEMENT(CConsoleProbe, 13)
TV_RTTI_IMPLEMENT(CProbeObject, 0)

bool CConsoleProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("probe");
    type->AddFunction(CreateFunction("pick", &CConsoleProbe::pickTwo, kFunctionTextCallable));
    type->AddFunction(CreateFunction("pick", &CConsoleProbe::pickNone, kFunctionTextCallable));
    type->AddFunction(CreateFunction("pick", &CConsoleProbe::pickOne, kFunctionTextCallable));
    type->AddFunction(CreateFunction("pickvec", &CConsoleProbe::pickVec, kFunctionTextCallable));
    type->AddFunction(CreateFunction("echo", &CConsoleProbe::echo, kFunctionTextCallable));
    type->AddFunction(CreateFunction("many", &CConsoleProbe::many, kFunctionTextCallable));
    type->AddFunction(CreateFunction("quiet", &CConsoleProbe::quiet));
    type->AddFunction(CreateFunction("answer", &CConsoleProbe::answer, kFunctionTextCallable));
    return true;
}

bool CProbeObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("echo", &CProbeObject::echo, kFunctionTextCallable));
    type->AddFunction(CreateFunction("turn", &CProbeObject::turnBy));
    type->AddFunction(CreateFunction("turn", &CProbeObject::turn));
    return true;
}

namespace Test
{
namespace
{
// The alias file exists from the start: the file system indexes the content folder once.
std::filesystem::path g_Content;
const auto* const g_Environment =
    AddEngineEnvironment({.m_PrepareContent =
                              [](const std::filesystem::path& content)
                          {
                              g_Content = content;
                              std::ofstream(content / "aliasmap.txt", std::ios::binary) << "Zed = Zulu\n";
                          },
                          .m_FreshContent = true});

class CommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Calls().clear();
        ClearConsoleCurrentObject();
    }
    void TearDown() override { ClearConsoleCurrentObject(); }
    bool Run(const char* line) { return CRttiCmdLine::ExecuteCommand(line, nullptr); }
};
} // namespace

TEST_F(CommandLine, PicksTheOverloadNearestInArgumentCount)
{
    struct SCase
    {
        const char* m_Line;
        const char* m_Call;
    };
    const SCase cases[] = {
        {"probe.pick", "pick()"},
        {"probe.pick 7", "pick(7)"},
        {"probe::pick 7 8", "pick(7,8)"},
        // Three arguments: pick(int, int) is nearest; the extra one is ignored.
        {"CConsoleProbe::pick 1 2 3", "pick(1,2)"},
        // The ':' ends the argument list, so the position arrives without its second half.
        {"probe.pickvec 100:200", "pickvec(0,0)"},
        {"probe.pickvec \"100:200\"", "pickvec(100,200)"},
        {"probe.echo \"two words\"", "echo(two words)"},
        {"probe.echo ..", "echo(..)"},
    };
    for (const SCase& row : cases)
    {
        Calls().clear();
        EXPECT_TRUE(Run(row.m_Line)) << row.m_Line;
        ASSERT_EQ(Calls().size(), 1u) << row.m_Line;
        EXPECT_EQ(Calls()[0], row.m_Call) << row.m_Line;
    }
}

TEST_F(CommandLine, FailuresAreReportedWithTheirMessages)
{
    struct SCase
    {
        const char* m_Line;
        bool m_Logged;
        const char* m_Message;
    };
    const SCase cases[] = {
        {"", false, ""},
        {"   // nothing but a comment", false, ""},
        {"probe.", false, ""},
        {"::", false, ""},
        {"cd .", false, ""},
        {"nowhere.pick", true, "There is no class named 'nowhere'"},
        {"probe.nothing", true, "There is no static function named 'nothing' in 'probe'"},
        {"probe.echo", true,
         "There is no static function named 'echo' in 'probe' that match given parameters"},
        // Without the console flag a function is found but cannot be called from a line.
        {"probe.quiet", true,
         "There is no static function named 'quiet' in 'probe' that match given parameters"},
    };
    for (const SCase& row : cases)
    {
        CCapturedLog log;
        EXPECT_FALSE(Run(row.m_Line)) << row.m_Line;
        if (row.m_Logged)
            EXPECT_EQ(log.Lines(), std::vector<std::string>{row.m_Message}) << row.m_Line;
        else
            EXPECT_TRUE(log.Lines().empty()) << row.m_Line;
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CommandLine, AResultIsLogged)
{
    CCapturedLog log;
    EXPECT_TRUE(Run("probe.answer"));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Function 'answer' returned '42'"});
}

TEST_F(CommandLine, ALineMayCarryAnyNumberOfArguments)
{
    std::string line = "probe.many";
    for (int i = 0; i < 500; ++i)
        line += " word" + std::to_string(i);
    EXPECT_TRUE(Run(line.c_str()));
    EXPECT_EQ(Calls(), std::vector<std::string>{"many(word0)"});
}

TEST_F(CommandLine, TheCurrentObjectsMembersComeFirstUnlessTheClassIsWrittenOut)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CHierarchyObject> object =
        hierarchy->CreateObject("Probe", CProbeObject::GetStaticTypeInfo(), hierarchy->GetRoot());
    ASSERT_TRUE(object);
    SetConsoleCurrentObject(object);
    ASSERT_EQ(GetConsoleCurrentObject(), object);

    EXPECT_TRUE(Run("echo hi"));
    EXPECT_TRUE(Run("probe.echo hi"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"member echo(hi)", "echo(hi)"}));

    // With a current object, an unknown name is reported against the object's class.
    CCapturedLog log;
    EXPECT_FALSE(Run("nothing"));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"There is no static function named 'nothing' in 'CProbeObject'"});

    // A deleted current object simply stops being found.
    hierarchy->DestroyObject(object);
    object.reset();
    EXPECT_FALSE(GetConsoleCurrentObject());
    hierarchy->Finalize();
}
// Every reflected function of the current object runs by its name, whatever flags its class registered it
// with: a scenario's playing functions, a 2-D object's setters with their arguments, and overloads by their
// number of arguments.
TEST_F(CommandLine, TheCurrentObjectsReflectedFunctionsRunByName)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    auto scenario = hierarchy->CreateObject<CScenario>("Intro", hierarchy->GetRoot());
    auto sprite = hierarchy->CreateObject<CHierarchyObject2D>("Sprite", hierarchy->GetRoot());
    std::shared_ptr<CHierarchyObject> probe =
        hierarchy->CreateObject("Probe", CProbeObject::GetStaticTypeInfo(), hierarchy->GetRoot());
    ASSERT_TRUE(scenario && sprite && probe);

    CCapturedLog log;
    SetConsoleCurrentObject(scenario);
    const struct
    {
        const char* m_Line;
        bool m_Playing;
        bool m_Paused;
    } steps[] = {{"Play", true, false},   {"Pause", true, true}, {"Unpause", true, false},
                 {"Replay", true, false}, {"Stop", false, false}};
    for (const auto& step : steps)
    {
        EXPECT_TRUE(Run(step.m_Line)) << step.m_Line;
        EXPECT_EQ(scenario->IsPlaying(), step.m_Playing) << step.m_Line;
        EXPECT_EQ(scenario->IsPaused(), step.m_Paused) << step.m_Line;
    }

    SetConsoleCurrentObject(sprite);
    EXPECT_TRUE(Run("SetPosition \"12:-3.5\""));
    EXPECT_EQ(sprite->GetPosition(), (vec2{12.0f, -3.5f}));
    EXPECT_TRUE(Run("SetAlpha 0.25"));
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.25f);

    SetConsoleCurrentObject(probe);
    EXPECT_TRUE(Run("turn"));
    EXPECT_TRUE(Run("turn 3"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"member turn()", "member turn(3)"}));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];

    // A member function still needs its arguments.
    EXPECT_FALSE(Run("SetAlpha"));
    hierarchy->Finalize();
}

// A player stepping through objects of many classes asks each class's functions by name once: going round
// them again builds no table anew, so a line costs the same whichever object is current.
TEST_F(CommandLine, StepsThroughObjectsOfManyClassesBuildEachClassesTableOnce)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::vector<std::shared_ptr<CHierarchyObject>> objects = {
        hierarchy->CreateObject<CHierarchyObject>("Plain", hierarchy->GetRoot()),
        hierarchy->CreateObject<CHierarchyObject2D>("Sprite", hierarchy->GetRoot()),
        hierarchy->CreateObject<CScenario>("Intro", hierarchy->GetRoot()),
        hierarchy->CreateObject("Probe", CProbeObject::GetStaticTypeInfo(), hierarchy->GetRoot()),
        hierarchy->CreateObject<CAchievement>("Medal", hierarchy->GetRoot()),
        hierarchy->CreateObject<CAchievementContainer>("Medals", hierarchy->GetRoot()),
    };
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        ASSERT_TRUE(object);
    CCapturedLog log;
    // The blocks of one round of a line found nowhere, asked with each object current in turn.
    const auto round = [&](const std::vector<std::shared_ptr<CHierarchyObject>>& current)
    {
        const CAllocationCount blocks;
        for (const std::shared_ptr<CHierarchyObject>& object : current)
        {
            SetConsoleCurrentObject(object);
            EXPECT_FALSE(Run("nothing"));
        }
        return blocks.Made();
    };
    const std::vector<std::shared_ptr<CHierarchyObject>> sameClass(objects.size(), objects[3]);
    round(objects);
    round(sameClass);
    const long oneClass = round(sameClass);
    const long everyClass = round(objects);
    // The log's lines name other classes, some too long to be kept in place; a table built anew takes a
    // block for each name of a class of hundreds.
    EXPECT_LE(everyClass, oneClass + 5 * static_cast<long>(objects.size()));
    ClearConsoleCurrentObject();
    hierarchy->Finalize();
}

TEST_F(CommandLine, TheAliasFileIsReadAgainOnlyWhenItChanges)
{
    std::map<std::string, std::string> aliases;
    const unsigned before = GetAliasMapReadCount();
    LoadAliasMap(aliases);
    LoadAliasMap(aliases);
    EXPECT_EQ(aliases, (std::map<std::string, std::string>{{"Zed", "Zulu"}}));
    EXPECT_LE(GetAliasMapReadCount() - before, 1u); // an earlier test may have read it already

    const unsigned unchanged = GetAliasMapReadCount();
    const std::filesystem::path file = g_Content / "aliasmap.txt";
    const auto stamp = std::filesystem::last_write_time(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "Zed = Zulu\nYak = Yeti\n";
    std::filesystem::last_write_time(file, stamp + std::chrono::seconds(5));
    aliases.clear();
    LoadAliasMap(aliases);
    EXPECT_EQ(GetAliasMapReadCount(), unchanged + 1);
    EXPECT_EQ(aliases, (std::map<std::string, std::string>{{"Yak", "Yeti"}, {"Zed", "Zulu"}}));
    aliases.clear();
    LoadAliasMap(aliases);
    EXPECT_EQ(GetAliasMapReadCount(), unchanged + 1);
    EXPECT_EQ(aliases.size(), 2u);
}

TEST_F(CommandLine, AchievlogListsTheContainersAchievementsOrSaysWhatIsMissing)
{
    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = projectHierarchy->CreateObject<CProject>("game", nullptr);
    ASSERT_TRUE(project);
    {
        CCapturedLog log;
        EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("achievlog", project));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"GetProjectAchievements returned null !"});
    }
    std::shared_ptr<CProject_Achievements> node =
        projectHierarchy->CreateObject<CProject_Achievements>("Achievements", project);
    project->SetAchievements(node);
    {
        CCapturedLog log;
        EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("achievlog", project));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"GetContainer returned null !"});
    }
    // The achievements hierarchy: its container registers with the node, the achievements with it.
    std::shared_ptr<CHierarchy> achievements = CHierarchy::Create(false, false);
    achievements->SetProject(project);
    node->SetHierarchy(achievements);
    std::shared_ptr<CAchievementContainer> container =
        achievements->CreateObject<CAchievementContainer>("All", nullptr);
    ASSERT_EQ(node->GetContainer(), container);
    achievements->CreateObject<CAchievement>("First Steps", container)->SetProgress(1.5f);
    achievements->CreateObject<CAchievement>("Halfway", container)->SetProgress(0.5f);
    {
        CCapturedLog log;
        EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("achievlog", project));
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{
                      "Listing achievements : ",
                      "  [01/02] = IsValid = 1 , IsCompleted = 1 , Progress = 1.000000 , Name = First Steps",
                      "  [02/02] = IsValid = 1 , IsCompleted = 0 , Progress = 0.500000 , Name = Halfway"}));
    }
    project->SetAchievements(nullptr);
    achievements->Finalize();
    projectHierarchy->Finalize();
}
// The console fuzz targets tell the lines that may change the objects by the command a line calls, read as
// this reader reads it: a line that opens with "." calls the default class as "::" does, not a command of
// another class, and a target that took ".rm" for one kept the objects it removed for the inputs after it.
TEST_F(CommandLine, TheFuzzTargetsReadALinesCommandAsTheReaderDoes)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CHierarchyObject> object =
        hierarchy->CreateObject("Probe", CProbeObject::GetStaticTypeInfo(), hierarchy->GetRoot());
    ASSERT_TRUE(object);
    SetConsoleCurrentObject(object);
    struct SCase
    {
        const char* m_Line;
        // Whether the reader calls the current object's member (the class is not written out).
        bool m_Member;
        const char* m_Word;
        bool m_LeavesTheObjects;
    };
    const SCase cases[] = {
        {"echo hi", true, "echo", false},
        {"::echo hi", false, "echo", false},
        {":: echo hi", false, "echo", false},
        {".echo hi", false, "echo", false},
        {". echo hi", false, "echo", false},
        {"\t/* note */ .echo hi", false, "echo", false},
        {"exec.echo hi", false, "echo", false},
        {"probe.echo hi", false, "probe.echo", true},
        {"probe::echo hi", false, "probe::echo", true},
        // ".." is a name of its own to the reader, not a separator.
        {"..echo hi", false, "..echo", true},
    };
    for (const SCase& row : cases)
    {
        Calls().clear();
        CCapturedLog log;
        Run(row.m_Line);
        const bool member = !Calls().empty() && Calls()[0] == "member echo(hi)";
        EXPECT_EQ(member, row.m_Member) << row.m_Line;
        EXPECT_EQ(Fuzz::CommandWord(row.m_Line), row.m_Word) << row.m_Line;
        EXPECT_EQ(Fuzz::LeavesTheObjects(row.m_Line), row.m_LeavesTheObjects) << row.m_Line;
    }
    // The default class's removal and switch are what they are however the line opens.
    for (const char* line : {"rm", ".rm", ". rm", "::rm", "exec.rm", "exec::rm"})
    {
        EXPECT_EQ(Fuzz::CommandWord(line), "rm") << line;
        EXPECT_FALSE(Fuzz::LeavesTheObjects(line)) << line;
    }
    EXPECT_EQ(Fuzz::CommandWord(".map \"hall\""), "map");
    // An object's log and its child count only look.
    for (const char* line : {"log", "log \"x\"", "GetChildCount", ".log"})
    {
        EXPECT_TRUE(Fuzz::OnlyLooks(line)) << line;
        EXPECT_TRUE(Fuzz::LeavesTheObjects(line)) << line;
    }
    EXPECT_FALSE(Fuzz::OnlyLooks("Hide"));
    EXPECT_FALSE(Fuzz::LeavesTheObjects("Hide"));
    ClearConsoleCurrentObject();
    hierarchy->DestroyObject(object);
    object.reset();
    hierarchy->Finalize();
}
// The console holds the project of its last line by a weak reference, which keeps the project's memory while
// it is set: a closed project gives the slot up even while something still holds it, another project's
// closing leaves it alone.
TEST_F(CommandLine, AClosedProjectLeavesTheConsolesProjectSlot)
{
    std::shared_ptr<CHierarchy> firstHierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> first = firstHierarchy->CreateObject<CProject>("first", nullptr);
    std::shared_ptr<CHierarchy> otherHierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> other = otherHierarchy->CreateObject<CProject>("other", nullptr);
    {
        CCapturedLog log;
        CRttiCmdLine::ExecuteCommand("nosuchcommand", first);
    }
    ASSERT_EQ(GetConsoleProject(), first);
    other->Close(true);
    EXPECT_EQ(GetConsoleProject(), first);
    first->Close(true);
    EXPECT_EQ(GetConsoleProject(), nullptr);
}

} // namespace Test
} // namespace Tovra
