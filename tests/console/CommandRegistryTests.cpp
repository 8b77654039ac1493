// The console's command registry: subsystems add their commands when they start and take them back when they
// stop; a second registration of the same command is refused; a class's listing order holds whichever
// subsystem starts first.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra
{
// A command class of the tests' own, reached as "registry".
class CRegistryProbe : public CRttiClass
{
    TV_RTTI_CLASS(CRegistryProbe, CRttiClass)
};

TV_RTTI_IMPLEMENT(CRegistryProbe, 13)

bool CRegistryProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("registry");
    return true;
}

namespace Test
{
namespace
{
const auto* const g_RegistryEnvironment = AddEngineEnvironment({});

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A subsystem whose command reads its state through a pointer it never clears: only the registry's removal of
// the command keeps a line from reaching freed memory once the subsystem is gone.
struct SCounterSubsystem
{
    static SCounterSubsystem* s_Started;

    int m_Count = 0;
    std::unique_ptr<CConsoleCommands> m_Commands;

    void Start()
    {
        s_Started = this;
        m_Commands = std::make_unique<CConsoleCommands>("counter");
        m_Commands->Add("registry", "count", &SCounterSubsystem::Count) | FunctionHelp("count one up");
    }
    static void Count()
    {
        ++s_Started->m_Count;
        Calls().push_back("count " + std::to_string(s_Started->m_Count));
    }
};
SCounterSubsystem* SCounterSubsystem::s_Started = nullptr;

void First(int value)
{
    Calls().push_back("first " + std::to_string(value));
}
void Second(int value)
{
    Calls().push_back("second " + std::to_string(value));
}
void NoArguments()
{
    Calls().push_back("none");
}
void Text(const char* text)
{
    Calls().push_back(std::string("text ") + text);
}

bool RunLine(const std::string& line)
{
    return CRttiCmdLine::ExecuteCommand(line.c_str(), nullptr);
}

std::vector<std::string> StaticCommandNames()
{
    std::vector<std::string> names;
    for (const std::shared_ptr<CFunctionDef>& function : CRegistryProbe::GetStaticTypeInfo()->GetFunctions())
    {
        if (function->IsStatic())
            names.push_back(CConsoleCommands::Describe(*function, false));
    }
    return names;
}

class CommandRegistry : public ::testing::Test
{
protected:
    void SetUp() override { Calls().clear(); }
    void TearDown() override { EXPECT_TRUE(StaticCommandNames().empty()) << "a test left commands behind"; }
};
} // namespace

TEST_F(CommandRegistry, ACommandRunsWhileItsSubsystemRunsAndIsGoneWhenItStops)
{
    auto subsystem = std::make_unique<SCounterSubsystem>();
    subsystem->Start();
    EXPECT_TRUE(RunLine("registry.count"));
    EXPECT_TRUE(RunLine("CRegistryProbe::count"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"count 1", "count 2"}));
    ASSERT_EQ(StaticCommandNames(), std::vector<std::string>{"count()"});
    EXPECT_EQ(CConsoleCommands::FindOwner(*CRegistryProbe::GetStaticTypeInfo()->FindFunction("count")),
              "counter");

    // Stopping frees the subsystem; its command pointer still points at it.
    subsystem.reset();
    CCapturedLog log;
    EXPECT_FALSE(RunLine("registry.count"));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"There is no static function named 'count' in 'registry'"});
    EXPECT_EQ(Calls().size(), 2u);

    // A subsystem that starts again has its command again.
    SCounterSubsystem again;
    again.Start();
    EXPECT_TRUE(RunLine("registry.count"));
    EXPECT_EQ(Calls().back(), "count 1");
}

TEST_F(CommandRegistry, ASecondRegistrationOfTheSameCommandIsRefusedAndTheFirstStays)
{
    CConsoleCommands first("first subsystem");
    CConsoleCommands second("second subsystem");
    ASSERT_TRUE(first.Add("registry", "twice", &First));
    {
        CCapturedLog log;
        EXPECT_FALSE(second.Add("registry", "twice", &Second) | FunctionHelp("ignored"));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Console command 'CRegistryProbe::twice( int32 )' of "
                                                        "'second subsystem' is refused: 'first subsystem' "
                                                        "registered it first"});
        EXPECT_EQ(log.CountLetter('w'), 1);
    }
    // Another parameter list under the same name is an overload, not a duplicate.
    EXPECT_TRUE(second.Add("registry", "twice", &NoArguments));
    EXPECT_TRUE(RunLine("registry.twice 4"));
    EXPECT_TRUE(RunLine("registry.twice"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first 4", "none"}));
    EXPECT_EQ(first.GetCount(), 1u);
    EXPECT_EQ(second.GetCount(), 1u);

    // The refused one does not come back when the first goes: the line falls to the overload left.
    first.Clear();
    Calls().clear();
    EXPECT_EQ(StaticCommandNames(), std::vector<std::string>{"twice()"});
    EXPECT_TRUE(RunLine("registry.twice 4"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"none"});
    second.Clear();
}

namespace
{
void Own()
{
    Calls().push_back("own");
}
bool WaitingClassBase(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetBaseType(CRttiClass::GetStaticTypeInfo());
    return true;
}
bool WaitingClassMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("waiting");
    CConsoleCommands::SetListingOrder(type->GetName(), {"early", "late"});
    type->AddFunction(CreateFunction("own", &Own, kFunctionTextCallable));
    return true;
}
constinit const SClassRoutines kWaitingClassRoutines{&WaitingClassBase, &WaitingClassMembers};
bool NoMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
constinit const SClassRoutines kOtherWaitingClassRoutines{&WaitingClassBase, &NoMembers};
bool LatecomerMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("latecomer");
    return true;
}
constinit const SClassRoutines kLatecomerRoutines{&WaitingClassBase, &LatecomerMembers};

std::vector<std::string> FunctionNames(const CClassTypeInfo& type)
{
    std::vector<std::string> names;
    for (const std::shared_ptr<CFunctionDef>& function : type.GetFunctions())
    {
        if (function->IsStatic())
            names.push_back(CConsoleCommands::Describe(*function, false));
    }
    return names;
}

std::shared_ptr<CClassTypeInfo> CreateCommandClass(const char* name, const SClassRoutines& routines)
{
    return CreateClassTypeInfo(name, sizeof(CRttiClass), nullptr, &RttiDetail::PlaceObject<CRttiClass>,
                               &routines, kConsoleCommandClassFlags);
}
} // namespace

// While a class waits, a command is refused only for its name with the same parameters: an overload, or the
// same parameters under another name, comes in.
TEST_F(CommandRegistry, AWaitingCommandIsRefusedOnlyForTheSameNameAndParameters)
{
    std::shared_ptr<CClassTypeInfo> type =
        CreateCommandClass("CWaitingOverloads", kOtherWaitingClassRoutines);
    {
        CCapturedLog registering;
        ASSERT_TRUE(RegisterStaticTypes());
    }
    CConsoleCommands alpha("alpha set");
    CConsoleCommands beta("beta set");
    ASSERT_TRUE(alpha.Add(type, "ping", &NoArguments));
    {
        CCapturedLog log;
        EXPECT_TRUE(beta.Add(type, "ping", &First));
        EXPECT_TRUE(beta.Add(type, "pong", &NoArguments));
        EXPECT_FALSE(beta.Add(type, "ping", &Second));
        EXPECT_FALSE(alpha.Add(type, "pong", &Own));
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                                   "Console command 'CWaitingOverloads::ping( int32 )' of 'beta set' is "
                                   "refused: 'beta set' registered it first",
                                   "Console command 'CWaitingOverloads::pong()' of 'alpha set' is "
                                   "refused: 'beta set' registered it first"}));
    }
    EXPECT_FALSE(type->IsInitialized());
    EXPECT_EQ(FunctionNames(*type), (std::vector<std::string>{"ping()", "ping( int32 )", "pong()"}));
    alpha.Clear();
    beta.Clear();
    CRTTISystem::Get()->UnregisterType(type);
}

// Commands added to a command class nobody has asked yet wait for its first question, and come in then as
// they would have into the built class: in the listing order its own registration sets, refused when their
// signature came first (when added, or when the class's own function has it), gone if their set stopped.
TEST_F(CommandRegistry, CommandsOfAClassNotAskedYetComeInAtItsFirstQuestionAsIntoTheBuiltClass)
{
    std::shared_ptr<CClassTypeInfo> type = CreateCommandClass("CWaitingCommands", kWaitingClassRoutines);
    // A second class's command waits before them and is still there when the first class has taken its own.
    std::shared_ptr<CClassTypeInfo> other = CreateCommandClass("CWaitingOthers", kOtherWaitingClassRoutines);
    {
        CCapturedLog registering;
        ASSERT_TRUE(RegisterStaticTypes());
    }
    CConsoleCommands alpha("alpha set");
    CConsoleCommands beta("beta set");
    ASSERT_TRUE(alpha.Add(other, "other", &NoArguments));
    {
        CCapturedLog log;
        const std::shared_ptr<CFunctionDef> late = alpha.Add(type, "late", &NoArguments);
        ASSERT_TRUE(late);
        ASSERT_TRUE(alpha.Add(type, "early", &First));
        EXPECT_FALSE(beta.Add(type, "early", &Second) | FunctionHelp("ignored"));
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"Console command 'CWaitingCommands::early( int32 )' of "
                                           "'beta set' is refused: 'alpha set' registered it first"});
        EXPECT_TRUE(beta.Add(type, "own", &NoArguments));
        EXPECT_EQ(CConsoleCommands::FindOwner(*late), "alpha set");
    }
    {
        CConsoleCommands gone("gone set");
        gone.Add(type, "vanish", &NoArguments);
    }
    EXPECT_FALSE(type->IsInitialized()) << "adding and taking back commands built the class";
    EXPECT_EQ(beta.GetCount(), 1u);

    {
        CCapturedLog log;
        EXPECT_EQ(FunctionNames(*type), (std::vector<std::string>{"own()", "early( int32 )", "late()"}));
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"Console command 'CWaitingCommands::own()' of 'beta set' "
                                           "is refused: 'CWaitingCommands' registered it first"});
    }
    EXPECT_TRUE(type->IsInitialized());
    EXPECT_FALSE(other->IsInitialized());
    EXPECT_EQ(FunctionNames(*other), std::vector<std::string>{"other()"});
    EXPECT_EQ(beta.GetCount(), 0u);
    EXPECT_TRUE(RunLine("waiting.early 5"));
    EXPECT_TRUE(RunLine("waiting.own"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first 5", "own"}));

    // From now on a command goes straight in, and a stopping set takes its commands out of the built class.
    EXPECT_TRUE(beta.Add(type, "again", &NoArguments));
    EXPECT_EQ(FunctionNames(*type),
              (std::vector<std::string>{"own()", "early( int32 )", "late()", "again()"}));
    alpha.Clear();
    beta.Clear();
    EXPECT_EQ(FunctionNames(*type), std::vector<std::string>{"own()"});
    EXPECT_TRUE(FunctionNames(*other).empty());
    CRTTISystem::Get()->UnregisterType(type);
    CRTTISystem::Get()->UnregisterType(other);
}

TEST_F(CommandRegistry, CommandsOfAnUnknownClassAreRefused)
{
    CConsoleCommands commands("lost");
    CCapturedLog log;
    EXPECT_FALSE(commands.Add("nowhere", "ping", &NoArguments));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{
                  "Console command 'ping' of 'lost' is refused: there is no command class 'nowhere'"});
    EXPECT_EQ(commands.GetCount(), 0u);
}

// Subsystems start in any order; the class's listing order decides where each command is listed, overloads
// of one name in the order they were registered, and unlisted names after the listed ones.
TEST_F(CommandRegistry, TheListingOrderHoldsWhicheverSubsystemRegistersFirst)
{
    CConsoleCommands::SetListingOrder("CRegistryProbe", {"alpha", "beta", "gamma", "delta"});
    const std::vector<std::string> expected = {"alpha()", "alpha( int32 )", "beta( string )",
                                               "gamma()", "delta( int32 )", "extra()"};
    auto late = std::make_unique<CConsoleCommands>("late");
    auto early = std::make_unique<CConsoleCommands>("early");
    auto startLate = [&]()
    {
        late->Add("registry", "extra", &NoArguments);
        late->Add("registry", "delta", &First);
        late->Add("registry", "beta", &Text);
    };
    auto startEarly = [&]()
    {
        early->Add("registry", "gamma", &NoArguments);
        early->Add("registry", "alpha", &NoArguments);
        early->Add("registry", "alpha", &Second);
    };
    startLate();
    startEarly();
    EXPECT_EQ(StaticCommandNames(), expected);
    // One subsystem stops and starts again: its commands return to their places.
    early->Clear();
    EXPECT_EQ(StaticCommandNames(),
              (std::vector<std::string>{"beta( string )", "delta( int32 )", "extra()"}));
    startEarly();
    EXPECT_EQ(StaticCommandNames(), expected);
    // The overloads still pick by argument count after the moves.
    EXPECT_TRUE(RunLine("registry.alpha 7"));
    EXPECT_TRUE(RunLine("registry.alpha"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second 7", "none"}));
    early.reset();
    late.reset();
    CConsoleCommands::SetListingOrder("CRegistryProbe", {});
}

namespace
{
// Runs a script of registrations against two subsystems' sets, A and B: "order NAME..." sets the probe's
// listing order ("order" alone takes it away), "A NAME", "A NAME(int)" and "A NAME(string)" add a command with
// no, an integer or a text parameter, "A NAME/SHORT" one with a short name, "clear A" takes back A's.
std::vector<std::string> RunRegistrations(const std::vector<std::string>& script)
{
    CConsoleCommands a("A");
    CConsoleCommands b("B");
    for (const std::string& step : script)
    {
        std::vector<std::string> words;
        for (size_t at = 0; at < step.size();)
        {
            const size_t end = std::min(step.find(' ', at), step.size());
            words.push_back(step.substr(at, end - at));
            at = end + 1;
        }
        if (words[0] == "order")
        {
            CConsoleCommands::SetListingOrder("CRegistryProbe", {words.begin() + 1, words.end()});
            continue;
        }
        if (words[0] == "clear")
        {
            (words[1] == "A" ? a : b).Clear();
            continue;
        }
        CConsoleCommands& set = words[0] == "A" ? a : b;
        std::string name = words[1];
        std::string shortName;
        if (const size_t slash = name.find('/'); slash != std::string::npos)
        {
            shortName = name.substr(slash + 1);
            name.erase(slash);
        }
        std::shared_ptr<CFunctionDef> added;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "(int)") == 0)
            added = set.Add("registry", name.substr(0, name.size() - 5).c_str(), &First);
        else if (name.size() > 8 && name.compare(name.size() - 8, 8, "(string)") == 0)
            added = set.Add("registry", name.substr(0, name.size() - 8).c_str(), &Text);
        else
            added = set.Add("registry", name.c_str(), &NoArguments);
        if (added && !shortName.empty())
            added | FunctionShortName(shortName.c_str());
    }
    std::vector<std::string> listed = StaticCommandNames();
    a.Clear();
    b.Clear();
    CConsoleCommands::SetListingOrder("CRegistryProbe", {});
    return listed;
}
} // namespace

// Where each command is listed, for the orders and the sequences of starts and stops subsystems make.
TEST_F(CommandRegistry, CommandsAreListedByTheClassOrderThenInRegistrationOrder)
{
    struct SCase
    {
        const char* m_What;
        std::vector<std::string> m_Script;
        std::vector<std::string> m_Listed;
    } cases[] = {
        {"no order: registration order", {"A gamma", "B alpha", "A beta(string)"},
         {"gamma()", "alpha()", "beta( string )"}},
        {"listed names in their order, overloads in registration order, unlisted last",
         {"order alpha beta gamma", "A extra", "B gamma", "A alpha(int)", "B beta", "A other", "B alpha"},
         {"alpha( int32 )", "alpha()", "beta()", "gamma()", "extra()", "other()"}},
        {"a name given twice keeps its first place",
         {"order beta alpha beta", "A extra", "A alpha", "B beta"}, {"beta()", "alpha()", "extra()"}},
        {"an order set after some commands places the later ones among them",
         {"A delta", "A alpha", "order alpha beta gamma delta", "B beta", "B gamma"},
         {"beta()", "gamma()", "delta()", "alpha()"}},
        {"an order taken away: later commands go to the end",
         {"order alpha beta", "A beta", "order", "B alpha", "B extra"}, {"beta()", "alpha()", "extra()"}},
        {"a subsystem that stops and starts again finds its places again",
         {"order alpha beta gamma", "A gamma", "B beta", "A alpha", "clear B", "A extra", "B beta"},
         {"alpha()", "beta()", "gamma()", "extra()"}},
        {"a refused second registration does not move the first",
         {"order alpha beta", "A beta", "B alpha", "B beta"}, {"alpha()", "beta()"}},
    };
    for (const SCase& row : cases)
    {
        CCapturedLog log;
        EXPECT_EQ(RunRegistrations(row.m_Script), row.m_Listed) << row.m_What;
    }
}

// What a console line reaches: names exactly as registered (no other case, no prefix), a short name as the
// name, a class by its name or its alias, the overload nearest in parameter count and, of overloads as near,
// the one listed first that takes the arguments.
TEST_F(CommandRegistry, ALineFindsItsCommandByTheLookUpRules)
{
    CConsoleCommands::SetListingOrder("CRegistryProbe", {"beta", "alpha"});
    CConsoleCommands late("late");
    CConsoleCommands early("early");
    late.Add("registry", "alpha", &Text);
    late.Add("registry", "beta", &NoArguments) | FunctionShortName("b");
    early.Add("registry", "alpha", &First);
    early.Add("registry", "alpha", &NoArguments);
    struct SCase
    {
        const char* m_Line;
        bool m_Runs;
        std::vector<std::string> m_Calls;
    } cases[] = {
        {"registry.alpha", true, {"none"}},
        {"registry.alpha 5", true, {"text 5"}},
        {"registry.alpha word", true, {"text word"}},
        {"CRegistryProbe::alpha", true, {"none"}},
        {"registry.beta", true, {"none"}},
        {"registry.b", true, {"none"}},
        {"registry.Alpha", false, {}},
        {"registry.alph", false, {}},
        {"registry.bet", false, {}},
        {"Registry.alpha", false, {}},
    };
    for (const SCase& row : cases)
    {
        Calls().clear();
        CCapturedLog log;
        EXPECT_EQ(RunLine(row.m_Line), row.m_Runs) << row.m_Line;
        EXPECT_EQ(Calls(), row.m_Calls) << row.m_Line;
    }

    // What the lines found holds only as the class stands: a short name given, or an overload added, after
    // lines ran is found by the next line.
    Calls().clear();
    const std::shared_ptr<CFunctionDef> gamma = late.Add("registry", "gamma", &NoArguments);
    EXPECT_TRUE(RunLine("registry.gamma 7"));
    {
        CCapturedLog log;
        EXPECT_FALSE(RunLine("registry.g"));
    }
    SetFunctionShortName(gamma, "g");
    EXPECT_TRUE(RunLine("registry.g"));
    early.Add("registry", "gamma", &First);
    EXPECT_TRUE(RunLine("registry.gamma 7"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"none", "none", "first 7"}));
    late.Clear();
    early.Clear();
    CConsoleCommands::SetListingOrder("CRegistryProbe", {});
}

// A class is found by its alias as the registry stands at the line, however often lines asked before: one
// registered after a line named its alias in vain, renamed, or taken out again.
TEST_F(CommandRegistry, AnAliasIsFoundAsTheRegistryStandsAtTheLine)
{
    CCapturedLog log;
    EXPECT_FALSE(CRttiCmdLine::FindCommandClass("latecomer"));
    EXPECT_FALSE(RunLine("latecomer.ping"));
    ASSERT_TRUE(CRttiCmdLine::FindCommandClass("registry"));

    std::shared_ptr<CClassTypeInfo> type = CreateCommandClass("CLatecomer", kLatecomerRoutines);
    ASSERT_TRUE(RegisterStaticTypes());
    EXPECT_EQ(CRttiCmdLine::FindCommandClass("latecomer"), type);
    CConsoleCommands commands("latecomer set");
    ASSERT_TRUE(commands.Add("latecomer", "ping", &NoArguments));
    EXPECT_TRUE(RunLine("latecomer.ping"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"none"});

    type->SetConsoleAlias("renamed");
    EXPECT_FALSE(CRttiCmdLine::FindCommandClass("latecomer"));
    EXPECT_EQ(CRttiCmdLine::FindCommandClass("renamed"), type);
    EXPECT_TRUE(RunLine("renamed.ping"));

    commands.Clear();
    CRTTISystem::Get()->UnregisterType(type);
    EXPECT_FALSE(CRttiCmdLine::FindCommandClass("renamed"));
    EXPECT_FALSE(RunLine("renamed.ping"));
    EXPECT_TRUE(log.HasLine("There is no class named 'renamed'"));
    EXPECT_EQ(CRttiCmdLine::FindCommandClass("registry"), CRegistryProbe::GetStaticTypeInfo());
}

// The sound manager registers the "sound" commands when it starts and takes them back when it is released.
TEST_F(CommandRegistry, TheSoundManagerRegistersItsCommandsWhileItRuns)
{
    const std::shared_ptr<CClassTypeInfo> sound = CRttiCmdLine::FindCommandClass("sound");
    ASSERT_TRUE(sound);
    CSoundManager::ReleaseInstance();
    EXPECT_FALSE(sound->FindFunction("logsounds"));
    {
        CCapturedLog log;
        EXPECT_FALSE(RunLine("sound.logsounds 1"));
        EXPECT_TRUE(log.HasLine("There is no static function named 'logsounds' in 'sound'"));
    }

    CSoundManager::CreateInstance();
    ASSERT_TRUE(sound->FindFunction("logsounds"));
    EXPECT_EQ(CConsoleCommands::FindOwner(*sound->FindFunction("logsounds")), "sound manager");
    CCapturedLog log;
    EXPECT_TRUE(RunLine("sound.logsounds 1"));
    EXPECT_TRUE(CSoundManager::GetInstance()->IsLoggingPlayingSounds());
}
} // namespace Test
} // namespace Tovra
