#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/rtti/EventTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::RttiTest
{
namespace
{
std::shared_ptr<CFunctionDef> Find(const char* name)
{
    return CSwitch::GetStaticTypeInfo()->FindFunction(name);
}

bool CallText(const char* name, std::vector<const char*> texts, CRttiClass* target,
              std::string* result = nullptr)
{
    return Find(name)->CallWithTextArgs(texts.data(), static_cast<uint32_t>(texts.size()), target, result);
}
} // namespace

TEST(ReflectedFunction, DeclarationTextsAreExact)
{
    const struct
    {
        const char* m_Name;
        const char* m_Identifier;
        const char* m_Signature;
    } cases[] = {
        {"SetVisible", "0.void SetVisible(0.bool)", "void CSwitch::SetVisible(bool,)"},
        {"Show", "0.void Show()", "void CSwitch::Show()"},
        {"OnEvent", "0.void OnEvent()", "void CSwitch::OnEvent()"},
        {"Move", "0.void Move(0.vec2,0.vec2)", "void CSwitch::Move(vec2,vec2,)const"},
        {"GetCount", "0.uint32 GetCount()", "uint32 CSwitch::GetCount()"},
        {"GetPosition", "4.vec2 GetPosition()", "vec2 CSwitch::GetPosition()"},
        {"SetColor", "0.void SetColor(6.color)", "void CSwitch::SetColor(color,)"},
        {"Say", "0.void Say(18.char)", "void CSwitch::Say(char*,)"},
        {"NeedsPointer", "0.void NeedsPointer(16.vec2)", "void CSwitch::NeedsPointer(vec2*,)"},
        {"Reset", "0.void Reset(0.int32)", "void Reset(int32,)"},
    };
    for (const auto& row : cases)
    {
        std::shared_ptr<CFunctionDef> function = Find(row.m_Name);
        ASSERT_TRUE(function) << row.m_Name;
        EXPECT_EQ(function->GetIdentifier(), row.m_Identifier);
        EXPECT_EQ(function->GetSignatureText(), row.m_Signature);
        EXPECT_EQ(CSwitch::GetStaticTypeInfo()->FindFunctionById(row.m_Identifier), function);
        // The slots past the parameters hold the empty type and no qualifier.
        const STypeSlot* slots = function->GetArgSlots();
        ASSERT_TRUE(slots) << row.m_Name;
        for (uint32_t i = function->GetArgCount(); i < kMaxFunctionArguments; ++i)
        {
            EXPECT_EQ(slots[i].m_Type.lock(), FindTypeInfoExact("TNone")) << row.m_Name << " " << i;
            EXPECT_EQ(slots[i].m_Flags, 0u) << row.m_Name << " " << i;
        }
    }
    EXPECT_EQ(Find("OnEvent")->GetArgCount(), 0u);
    EXPECT_TRUE(Find("Reset")->IsStatic());
    EXPECT_TRUE(Find("Move")->IsConst());
    EXPECT_EQ(Find("SetVisible")->GetHelp(), "Shows or hides the switch.");
    EXPECT_EQ(Find("SetVisible")->GetShortName(), "vis");
}

TEST(ReflectedFunction, UniqueNumbersGrowInRegistrationOrder)
{
    EXPECT_LT(Find("SetVisible")->GetUniqueNumber(), Find("Show")->GetUniqueNumber());
    EXPECT_LT(Find("Show")->GetUniqueNumber(), Find("Reset")->GetUniqueNumber());
}

TEST(ReflectedFunction, InvokeUnpacksTheArgumentArray)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    SEventCallInfo info{lamp};
    bool visible = true;
    void* args[] = {&info, &visible};
    Find("SetVisible")->Invoke(2, args, lamp.get());
    EXPECT_TRUE(lamp->m_Visible);

    Find("OnEvent")->Invoke(1, args, lamp.get());
    EXPECT_EQ(lamp->m_LastSender, lamp);
    // The lamp sent the event to itself: holding itself, it would outlive the test.
    lamp->m_LastSender.reset();

    vec2 from{1, 2};
    vec2 to{4, 6};
    void* moveArgs[] = {&info, &from, &to};
    Find("Move")->Invoke(3, moveArgs, lamp.get());
    EXPECT_EQ(CSwitch::s_LastMove, (vec2{3, 4}));

    const int before = CSwitch::s_Resets;
    int32_t count = 5;
    void* resetArgs[] = {&info, &count};
    Find("Reset")->Invoke(2, resetArgs, nullptr);
    EXPECT_EQ(CSwitch::s_Resets, before + 5);
}

TEST(ReflectedFunction, TextCallsConvertEachArgument)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    const struct
    {
        const char* m_Text;
        bool m_Expected;
    } bools[] = {{"true", true}, {"T1", true},   {"1", true},  {"1abc", true},
                 {"True", true}, {"yes", false}, {"0", false}, {"", false}};
    for (const auto& row : bools)
    {
        lamp->m_Visible = !row.m_Expected;
        EXPECT_TRUE(CallText("SetVisible", {row.m_Text}, lamp.get())) << row.m_Text;
        EXPECT_EQ(lamp->m_Visible, row.m_Expected) << row.m_Text;
    }

    EXPECT_TRUE(CallText("Jump", {"3:4"}, lamp.get()));
    EXPECT_EQ(lamp->m_Position, (vec2{3, 4}));
    EXPECT_TRUE(CallText("Jump", {"3"}, lamp.get()));
    EXPECT_EQ(lamp->m_Position, (vec2{0, 0}));

    EXPECT_TRUE(CallText("Say", {"hello", "ignored"}, lamp.get()));
    EXPECT_EQ(lamp->m_Said, "hello");
    EXPECT_TRUE(CallText("OnEvent", {}, lamp.get()));
    EXPECT_EQ(lamp->m_Events, 1);
    EXPECT_EQ(lamp->m_LastSender, nullptr);
}

TEST(ReflectedFunction, TextCallsWriteTheResultText)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    std::string result = "untouched";
    EXPECT_TRUE(CallText("GetCount", {}, lamp.get(), &result));
    EXPECT_EQ(result, "-294967296");
    lamp->m_Position = {1.5f, -2};
    EXPECT_TRUE(CallText("GetPosition", {}, lamp.get(), &result));
    EXPECT_EQ(result, "1.5:-2");
    EXPECT_TRUE(CallText("GetSpeed", {}, lamp.get(), &result));
    EXPECT_EQ(result, "2");
    result = "untouched";
    EXPECT_TRUE(CallText("Show", {}, lamp.get(), &result));
    EXPECT_EQ(result, "untouched");
}

TEST(ReflectedFunction, TextCallsAreRefusedWithoutFlagArgumentsOrRightClass)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    auto timer = MakeObject<CTimerBox>("timer");
    EXPECT_FALSE(CallText("SetLevel", {"4"}, lamp.get()));
    EXPECT_EQ(lamp->m_Level, 1);
    // The console's current object takes any member function by text, with its arguments converted.
    const char* const four[] = {"4"};
    EXPECT_TRUE(Find("SetLevel")->CallWithTextArgs(four, 1, lamp.get(), nullptr, true));
    EXPECT_EQ(lamp->m_Level, 4);
    EXPECT_FALSE(Find("SetLevel")->CallWithTextArgs(four, 0, lamp.get(), nullptr, true));
    EXPECT_FALSE(Find("SetLevel")->CallWithTextArgs(four, 1, timer.get(), nullptr, true));
    EXPECT_FALSE(CallText("SetVisible", {}, lamp.get()));
    EXPECT_EQ(lamp->m_Calls, 0);
    EXPECT_FALSE(CallText("SetVisible", {"1"}, timer.get()));
    EXPECT_FALSE(CallText("NeedsPointer", {"1:2"}, lamp.get()));
    // Free functions need no object.
    const int before = CSwitch::s_Resets;
    EXPECT_TRUE(CallText("Reset", {"2"}, nullptr));
    EXPECT_EQ(CSwitch::s_Resets, before + 2);
}

namespace
{
void Announce(int32_t, const char*, const vec2&)
{
}
} // namespace

// The identifier is written at its first question: one asked before the definition is initialised must not
// keep that empty answer, and threads asking first at once all get the one text.
TEST(ReflectedFunction, IdentifierIsWrittenAtTheFirstQuestionAfterInitialisation)
{
    std::shared_ptr<CFunctionDef> early = CreateFunction("Announce", &Announce);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->GetIdentifier(), "");
    ASSERT_TRUE(early->InitDef());
    EXPECT_EQ(early->GetIdentifier(), "0.void Announce(0.int32,18.char,6.vec2)");

    std::shared_ptr<CFunctionDef> raced = CreateFunction("Announce", &Announce);
    ASSERT_TRUE(raced && raced->InitDef());
    std::vector<const std::string*> answers(8, nullptr);
    std::vector<std::thread> threads;
    for (const std::string*& answer : answers)
        threads.emplace_back([&raced, &answer] { answer = &raced->GetIdentifier(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string* answer : answers)
    {
        ASSERT_EQ(answer, &raced->GetIdentifier());
        EXPECT_EQ(*answer, "0.void Announce(0.int32,18.char,6.vec2)");
    }
}

TEST(ReflectedFunction, LogIsRegisteredTwiceAndFoundBySignature)
{
    const auto& type = CSwitch::GetStaticTypeInfo();
    std::shared_ptr<CFunctionDef> byName = type->FindFunction("log");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->GetIdentifier(), "0.void log(18.char)");
    std::shared_ptr<CFunctionDef> none = type->FindFunction("log", GetSignatureType<void()>());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetIdentifier(), "0.void log()");
    EXPECT_EQ(byName->GetOverridden(), none);

    auto lamp = MakeObject<CSwitch>("lamp");
    const char* texts[] = {"pre"};
    EXPECT_TRUE(byName->CallWithTextArgs(texts, 1, lamp.get(), nullptr));
    EXPECT_EQ(lamp->m_Said, "log:pre");
    EXPECT_TRUE(none->CallWithTextArgs(texts, 0, lamp.get(), nullptr));
    EXPECT_EQ(lamp->m_Said, "log:");
}

TEST(BoundCallable, FollowsItsTargetByIdentity)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    const NILO_GUID guid = lamp->GetGuid();
    Function<void()> callable;
    EXPECT_FALSE(callable.IsValid());
    ASSERT_TRUE(Find("Show")->BindCaller(&callable, guid));
    EXPECT_TRUE(callable.IsValid());
    EXPECT_EQ(callable.GetFunctionName(), "Show");
    EXPECT_EQ(callable.GetTargetGuid(), guid);
    callable.Call(SEventCallInfo{});
    EXPECT_EQ(lamp->m_Shows, 1);

    lamp.reset();
    EXPECT_FALSE(callable.IsValid());
    callable.Call(SEventCallInfo{});

    auto successor =
        std::static_pointer_cast<CSwitch>(CSwitch::GetStaticTypeInfo()->CreateInstance(guid, "again"));
    CObjectRegistry::Get().RegisterObject(successor);
    EXPECT_TRUE(callable.IsValid());
    callable.Call(SEventCallInfo{});
    EXPECT_EQ(successor->m_Shows, 1);

    // A target of an unrelated class under the identity is not called.
    auto timer =
        std::static_pointer_cast<CTimerBox>(CTimerBox::GetStaticTypeInfo()->CreateInstance(guid, "t"));
    CObjectRegistry::Get().RegisterObject(timer);
    EXPECT_FALSE(callable.IsValid());
}

TEST(BoundCallable, RefusesACallerThatNeedsMoreArguments)
{
    Function<void()> callable;
    EXPECT_FALSE(Find("SetVisible")->BindCaller(&callable, NewNiloGuid()));
    EXPECT_FALSE(callable.GetCaller(false));
    EXPECT_FALSE(Find("SetVisible")->BindCaller(nullptr, NewNiloGuid()));

    Function<void(bool)> flag;
    EXPECT_TRUE(Find("SetVisible")->BindCaller(&flag, NewNiloGuid()));
    // A function taking a prefix of the arguments (here none) is accepted.
    EXPECT_TRUE(Find("Show")->BindCaller(&flag, NewNiloGuid()));
}

TEST(BoundCallable, CopiesShareTheCallerAndResetDropsIt)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    Function<void()> callable;
    ASSERT_TRUE(Find("Show")->BindCaller(&callable, lamp->GetGuid()));
    Function<void()> copy = callable;
    EXPECT_EQ(copy.GetCaller(false), callable.GetCaller(false));
    EXPECT_EQ(callable.GetCaller(false)->GetUseCount(), 2);
    callable.Reset();
    EXPECT_FALSE(callable.IsValid());
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetCaller(false)->GetUseCount(), 1);
}

// A callable is made unbound and bound at once for every connection: the unbound state takes no block of its
// own, a bind takes only its caller's, and going back to unbound gives that one up and takes none.
TEST(BoundCallable, OnlyABoundCallerTakesABlock)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    const std::shared_ptr<CFunctionDef> show = Find("Show");
    // Each signature's record is made at its first use, once for the run.
    Function<void()> warm;
    Function<bool()> warmOther;
    long made = 0;
    {
        const ::Tovra::Test::CAllocationCount allocations;
        Function<void()> callable;
        Function<bool()> other;
        Function<void()> copy = callable;
        copy = warm;
        made = allocations.Made();
    }
    EXPECT_EQ(made, 0) << "unbound callables and their copies";
    Function<void()> callable;
    {
        const ::Tovra::Test::CAllocationCount allocations;
        ASSERT_TRUE(show->BindCaller(&callable, lamp->GetGuid()));
        made = allocations.Made();
    }
    EXPECT_EQ(made, 1) << "a bind";
    {
        const ::Tovra::Test::CAllocationCount allocations;
        callable.Reset();
        Function<void()> copy = callable;
        made = allocations.Made();
    }
    EXPECT_EQ(made, 0) << "a reset";
    EXPECT_FALSE(callable.IsValid());
    EXPECT_FALSE(callable.GetCaller(false));
    EXPECT_EQ(callable.GetFunctionName(), "");
    EXPECT_EQ(callable.GetTargetGuid(), kNullGuid);
}

// Loader threads make objects, and with them their callable fields, while the main thread makes its own:
// every unbound callable of every thread shares one caller, which no thread may count or delete. Many
// rounds of taking and dropping it at once, then a call through it, must leave it whole (a counted caller
// would be freed by the first thread to drop it to zero, which the sanitizer builds report).
TEST(BoundCallable, UnboundCallablesOfSeveralThreadsShareTheirCallerSafely)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> valid(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&valid, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    Function<void()> callable;
                    Function<void()> copy = callable;
                    Function<int32_t(int32_t)> typed;
                    copy = callable;
                    copy.Reset();
                    valid[t] += callable.IsValid() || copy.IsValid() || typed.IsValid();
                    valid[t] += typed.Call(SEventCallInfo{}, 5) != 0;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(valid, std::vector<int>(kThreads, 0));
    Function<int32_t(int32_t)> after;
    EXPECT_EQ(after.Call(SEventCallInfo{}, 7), 0);
    EXPECT_FALSE(after.IsValid());
}

TEST(BoundCallable, CallsWithTypedArguments)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    Function<void(vec2)> callable;
    ASSERT_TRUE(Find("Jump")->BindCaller(&callable, lamp->GetGuid()));
    callable.Call(SEventCallInfo{}, vec2{7, 8});
    EXPECT_EQ(lamp->m_Position, (vec2{7, 8}));
}
} // namespace Tovra::RttiTest
