// Calling a reflected function by name, handing a value over and writing a log line.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CCallFunctionAction.h"
#include "core/Source/GameObjects/Actions/CLogDebugInfoAction.h"
#include "core/Source/GameObjects/Actions/CSendValueAction.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/actions/ActionsTestSupport.h"

namespace Tovra::Test
{
TEST(CallValueLog, CallFunctionCallsOnlyAFunctionWithoutArguments)
{
    struct SCase
    {
        const char* function;
        bool target;
        bool fired;
        const char* log;
    };
    // "Take" exists but needs an argument, so it is refused without being called. An empty or
    // unknown name and a missing target are refused in the same way, and the callee's log stays
    // empty.
    const SCase cases[] = {
        {"Ping", true, true, "Ping;"},
        {"Take", true, false, ""},
        {"", true, false, ""},
        {"Missing", true, false, ""},
        {"Ping", false, false, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.function);
        SActionsHierarchy h;
        auto callee = h.Make<CActionsCallee>("Callee");
        auto action = h.Make<CCallFunctionAction>("Call");
        // The reference is set as GUID text through the reflected field.
        if (c.target)
            EditFieldText(*action, "Object", GuidText(*callee));
        EditFieldText(*action, "Function", c.function);
        EXPECT_EQ(action->FireAction(), c.fired);
        EXPECT_EQ(callee->m_Log, c.log);
    }
}

TEST(CallValueLog, SendValueHandsTheTextOverAndNeverFails)
{
    SActionsHierarchy h;
    auto callee = h.Make<CActionsCallee>("Callee");
    auto plain = h.Make<CHierarchyObject>("Plain");
    auto action = h.Make<CSendValueAction>("Send");
    EditFieldText(*action, "Value", "3:left");
    EXPECT_TRUE(action->FireAction()) << "no target";
    EditFieldText(*action, "Target", GuidText(*plain));
    EXPECT_TRUE(action->FireAction()) << "a target without a receiver";
    EditFieldText(*action, "Target", GuidText(*callee));
    EXPECT_TRUE(action->FireAction());
    // The text arrives whole: the colon does not split it.
    EXPECT_EQ(callee->m_Log, "Value(3:left);");
}

TEST(CallValueLog, LogTextIsWrittenLiterallyAtItsLevel)
{
    struct SRecorder final : ILogCustomOutput
    {
        void Output(char letter, const char*, int32_t, const char*, int32_t verbosity, const char* message) override
        {
            // Level letter, verbosity and message are joined, so a single comparison checks all
            // three.
            m_Lines.push_back(std::string(1, letter) + ":" + std::to_string(verbosity) + ":" + message);
        }
        std::vector<std::string> m_Lines;
    };
    auto recorder = std::make_shared<SRecorder>();
    std::shared_ptr<LoggerImpl> logger = GetLogger();
    ASSERT_NE(logger, nullptr);
    logger->AddCustomOutput(recorder);
    SActionsHierarchy h;
    auto action = h.Make<CLogDebugInfoAction>("Log");
    EditFieldText(*action, "Log level", "5");
    // Used as a format string, this text would ask for two arguments that nobody passes; it has to
    // come out unchanged.
    EditFieldText(*action, "Log text", "%s%d");
    EXPECT_TRUE(action->FireAction());
    // This line is logged only to learn which letter the info level has, so the test need not fix
    // it.
    TV_LOG_INFO(0, "reference");
    // The logger outlives the test, and a failed ASSERT returns at once. Removing the recorder
    // first means that it cannot stay attached.
    logger->RemoveCustomOutput(recorder);
    // Both lines are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(recorder->m_Lines.size(), 2u);
    const char info = recorder->m_Lines[1][0];
    EXPECT_EQ(recorder->m_Lines[0], std::string(1, info) + ":5:%s%d");
}
} // namespace Tovra::Test
