#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/RTTI/CTrigger.h"
#include "tests/rtti/EventTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::RttiTest
{
// A target whose handler rewires the trigger that is calling it.
class CRewirer : public CSwitch
{
    TV_RTTI_CLASS(CRewirer, CSwitch)
public:
    void Rewire()
    {
        ++m_Rewires;
        if (m_Source != nullptr)
        {
            m_Source->DisconnectTriggerFrom("OnShow", this, "Rewire");
            m_Source->ConnectTriggerTo("OnShow", this, "Show");
            m_Source->ConnectTriggerTo("OnShow", this, "Show");
        }
    }
    CRttiClass* m_Source = nullptr;
    int m_Rewires = 0;
};

TV_RTTI_IMPLEMENT(CRewirer, 0)
bool CRewirer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Rewire", &CRewirer::Rewire));
    return true;
}

// A target whose class gains and loses a function of a name it has while connections are made to it.
class CRetuned : public CSwitch
{
    TV_RTTI_CLASS(CRetuned, CSwitch)
public:
    void Shout() { ++m_Shouts; }
    int m_Shouts = 0;
};

TV_RTTI_IMPLEMENT(CRetuned, 0)
bool CRetuned::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// A target whose handler changes the calling trigger from inside its walk: it fires the trigger again (once),
// clears it, or lets the trigger's owner go.
class CMeddler : public CSwitch
{
    TV_RTTI_CLASS(CMeddler, CSwitch)
public:
    void Refire()
    {
        ++m_Refires;
        if (m_Refires == 1 && m_Source != nullptr)
            m_Source->FireTrigger("OnShow");
    }
    void ClearSource()
    {
        ++m_Clears;
        if (m_Source != nullptr)
            m_Source->FindTrigger("OnShow")->Clear();
    }
    void Release()
    {
        ++m_Releases;
        m_Owned.reset();
    }
    CRttiClass* m_Source = nullptr;
    std::shared_ptr<CRttiClass> m_Owned;
    int m_Refires = 0;
    int m_Clears = 0;
    int m_Releases = 0;
};

TV_RTTI_IMPLEMENT(CMeddler, 0)
bool CMeddler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Refire", &CMeddler::Refire));
    type->AddFunction(CreateFunction("ClearSource", &CMeddler::ClearSource));
    type->AddFunction(CreateFunction("Release", &CMeddler::Release));
    return true;
}

// A target whose class registers a "Show" of its own over its base's and a second "Show" that takes a count.
class CLoudSwitch : public CSwitch
{
    TV_RTTI_CLASS(CLoudSwitch, CSwitch)
public:
    void ShowLoudly() { ++m_Loud; }
    void ShowCount(int32_t count) { m_Counted += count; }
    int m_Loud = 0;
    int32_t m_Counted = 0;
};

TV_RTTI_IMPLEMENT(CLoudSwitch, 0)
bool CLoudSwitch::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Show", &CLoudSwitch::ShowLoudly));
    type->AddFunction(CreateFunction("Show", &CLoudSwitch::ShowCount));
    return true;
}

TEST(Trigger, FiringAnswersTheDocumentedCodes)
{
    auto source = MakeObject<CSwitch>("source");
    auto first = MakeObject<CSwitch>("first");
    auto second = MakeObject<CSwitch>("second");

    EXPECT_EQ(source->FireTrigger("OnShow"), 3);
    EXPECT_EQ(source->FireTrigger("NoSuchTrigger"), 3);

    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", first.get(), "Show"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", second.get(), "OnEvent"));
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(first->m_Shows, 1);
    EXPECT_EQ(second->m_Events, 1);
    EXPECT_EQ(second->m_LastSender, source);
    second->m_LastSender.reset();

    // The destroyed first target is skipped, not removed.
    first.reset();
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(second->m_Events, 2);
    EXPECT_EQ(source->FindTrigger("OnShow")->GetCount(), 2u);
    second.reset();
    EXPECT_EQ(source->FireTrigger("OnShow"), 2);

    // A trigger with an argument fired by name gets too few entries.
    auto jumper = MakeObject<CSwitch>("jumper");
    ASSERT_TRUE(source->ConnectTriggerTo("OnClick", jumper.get(), "Jump"));
    EXPECT_EQ(source->FireTrigger("OnClick"), 4);
    EXPECT_EQ(source->FireTrigger(CSwitch::GetStaticTypeInfo()->FindTrigger("OnClick")), 4);
    EXPECT_EQ(jumper->m_Position, (vec2{0, 0}));

    auto* typed = dynamic_cast<CTriggerImpl<void(vec2)>*>(source->FindTrigger("OnClick").get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->FireWith(SEventCallInfo{source}, vec2{5, 6}), 1);
    EXPECT_EQ(jumper->m_Position, (vec2{5, 6}));
}

TEST(Trigger, ConnectRefusalsLogTheirLines)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    auto timer = MakeObject<CTimerBox>("timer");
    CCapturedLog log;

    EXPECT_FALSE(source->ConnectTriggerTo("OnShow", nullptr, "Show"));
    EXPECT_TRUE(log.HasLine("Can't connect trigger - no target given for trigger OnShow"));
    EXPECT_FALSE(source->ConnectTriggerTo("OnMissing", target.get(), "Show"));
    EXPECT_TRUE(log.HasLine("Can't connect trigger - no definition of trigger OnMissing in target"));
    EXPECT_FALSE(source->ConnectTriggerTo("OnShow", target.get(), "Vanish"));
    EXPECT_TRUE(log.HasLine("Can't connect trigger - no function Vanish in target"));
    EXPECT_EQ(source->GetTriggerCount(), 0u);
    EXPECT_FALSE(source->ConnectUniqueTriggerTo("OnShow", target.get(), "Vanish"));
    EXPECT_TRUE(log.HasLine("Can't connect unique trigger - no function Vanish in target"));

    // A definition of a class this object does not derive from.
    std::shared_ptr<CTriggerDef> extra = CBigSwitch::GetStaticTypeInfo()->FindTrigger("OnExtra");
    EXPECT_FALSE(source->ConnectTriggerTo(extra, target.get(), "Show"));
    EXPECT_TRUE(log.HasLine("Can't connect trigger - given definition is not from target"));

    // A function that needs an argument the trigger does not give is not found.
    EXPECT_FALSE(source->ConnectTriggerTo("OnShow", target.get(), "SetVisible"));

    const size_t lines = log.Lines().size();
    EXPECT_FALSE(source->ConnectTriggerTo("OnMissing", target.get(), "Show", false));
    EXPECT_FALSE(source->ConnectTriggerTo(extra, timer.get(), "Tick", false));
    EXPECT_EQ(log.Lines().size(), lines);
}

TEST(Trigger, BaseTriggersConnectOnDerivedObjects)
{
    auto big = MakeObject<CBigSwitch>("big");
    auto target = MakeObject<CSwitch>("target");
    EXPECT_TRUE(big->ConnectTriggerTo("OnShow", target.get(), "Show"));
    EXPECT_TRUE(
        big->ConnectTriggerTo(CSwitch::GetStaticTypeInfo()->FindTrigger("OnHide"), target.get(), "Show"));
    EXPECT_TRUE(big->ConnectTriggerTo("OnExtra", target.get(), "Show"));
    // The newest instance comes first.
    EXPECT_EQ(big->GetTriggerAt(0)->GetName(), "OnExtra");
    EXPECT_EQ(big->GetTriggerAt(2)->GetName(), "OnShow");
    EXPECT_EQ(big->GetTriggerAt(3), nullptr);
    EXPECT_EQ(big->FireTrigger("OnExtra"), 1);
}

TEST(Trigger, UniqueConnectAddsOnceAndDisconnectRemovesTheInstance)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    EXPECT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    EXPECT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    EXPECT_EQ(source->FindTrigger("OnShow")->GetCount(), 2u);
    EXPECT_TRUE(source->ConnectUniqueTriggerTo("OnShow", target.get(), "Show"));
    EXPECT_EQ(source->FindTrigger("OnShow")->GetCount(), 2u);
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(target->m_Shows, 2);

    EXPECT_EQ(source->FindTrigger("OnShow")->FindConnection(target.get(), "Show"), 0);
    EXPECT_EQ(source->FindTrigger("OnShow")->FindConnection(source.get(), "Show"), -1);
    EXPECT_TRUE(source->DisconnectTriggerFrom("OnShow", target.get(), "Show"));
    EXPECT_TRUE(source->DisconnectTriggerFrom("OnShow", target.get(), "Show"));
    EXPECT_FALSE(source->DisconnectTriggerFrom("OnShow", target.get(), "Show"));
    EXPECT_EQ(source->FireTrigger("OnShow"), 3);
}

TEST(Trigger, DisconnectByNameRemovesTheInstanceWithEveryConnection)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    EXPECT_FALSE(source->DisconnectTriggerByName("OnShow")) << "no instance yet";
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    EXPECT_FALSE(source->DisconnectTriggerByName("NoSuchEvent"));
    EXPECT_TRUE(source->DisconnectTriggerByName("OnShow"));
    EXPECT_EQ(source->FindTrigger("OnShow"), nullptr);
    EXPECT_EQ(source->FireTrigger("OnShow"), 3);
    EXPECT_FALSE(source->DisconnectTriggerByName("OnShow"));
}

// The function bound is the one of the event's signature that the target's class finds by the name: its own
// over its base's, and of two of the name the one that fits; a unique connect knows it again.
TEST(Trigger, ConnectBindsTheFunctionTheTargetsClassFindsForTheSignature)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CLoudSwitch>("target");
    for (const char* event : {"OnShow", "OnCount"})
    {
        SCOPED_TRACE(event);
        EXPECT_TRUE(source->ConnectUniqueTriggerTo(event, target.get(), "Show"));
        EXPECT_TRUE(source->ConnectUniqueTriggerTo(event, target.get(), "Show"));
        std::shared_ptr<CTrigger> trigger = source->FindTrigger(event);
        ASSERT_TRUE(trigger);
        ASSERT_EQ(trigger->GetCount(), 1u);
        EXPECT_EQ(trigger->GetAt(0)->GetFunctionDef(),
                  target->FindFunction("Show", trigger->GetDefinition()->GetFunctionType()));
    }
    EXPECT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(target->m_Loud, 2);
    EXPECT_EQ(target->m_Shows, 0);
    auto* count = dynamic_cast<CTriggerImpl<void(int32_t)>*>(source->FindTrigger("OnCount").get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->FireWith(SEventCallInfo{source}, 5), 1);
    EXPECT_EQ(target->m_Counted, 5);
    EXPECT_EQ(target->m_Loud, 2);
}

// Connects remember the function they found for a class, a name and a signature; a function of that name
// given to the class or taken back must be what the next connect binds, as a look-up would answer.
TEST(Trigger, AConnectBindsWhatTheTargetsClassHasNowAfterItGainsOrLosesAFunction)
{
    auto target = MakeObject<CRetuned>("target");
    const std::shared_ptr<CClassTypeInfo>& type = CRetuned::GetStaticTypeInfo();
    struct SStep
    {
        const char* label;
        int shows;
        int shouts;
    };
    std::shared_ptr<CFunctionDef> shout;
    const SStep steps[] = {{"the base's function", 1, 0},
                           {"again, as found before", 2, 0},
                           {"the class's own of the name", 2, 1},
                           {"the base's again once that is taken back", 3, 1}};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].label);
        if (i == 2)
            shout = type->AddFunction(CreateFunction("Show", &CRetuned::Shout));
        if (i == 3)
            ASSERT_TRUE(type->RemoveFunction(shout));
        auto source = MakeObject<CSwitch>("source");
        ASSERT_TRUE(source->ConnectUniqueTriggerTo("OnShow", target.get(), "Show"));
        EXPECT_EQ(source->FireTrigger("OnShow"), 1);
        EXPECT_EQ(target->m_Shows, steps[i].shows);
        EXPECT_EQ(target->m_Shouts, steps[i].shouts);
    }
}

// An event's first connection is held inside its instance: connecting it takes the instance and the
// connection's caller, nothing for the list. The list grows past it, shrinks and fills again in order.
TEST(Trigger, AnInstanceHoldsItsFirstConnectionAndGrowsPastItInOrder)
{
    auto source = MakeObject<CSwitch>("source");
    auto first = MakeObject<CSwitch>("first");
    auto second = MakeObject<CSwitch>("second");
    auto third = MakeObject<CSwitch>("third");
    // The class's look-up tables are made at its first connect, once for the run.
    auto warm = MakeObject<CSwitch>("warm");
    ASSERT_TRUE(warm->ConnectTriggerTo("OnShow", first.get(), "Show"));
    {
        const ::Tovra::Test::CAllocationCount allocations;
        ASSERT_TRUE(source->ConnectTriggerTo("OnShow", first.get(), "Show"));
        EXPECT_EQ(allocations.Made(), 2);
    }
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", second.get(), "OnEvent"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", third.get(), "Show"));
    std::shared_ptr<CTrigger> trigger = source->FindTrigger("OnShow");
    ASSERT_TRUE(trigger);
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ((std::vector<int>{first->m_Shows, second->m_Events, third->m_Shows}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(trigger->FindConnection(third.get(), "Show"), 2);

    ASSERT_TRUE(trigger->RemoveAt(0));
    EXPECT_EQ(trigger->FindConnection(third.get(), "Show"), 1);
    ASSERT_TRUE(trigger->RemoveAt(0));
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ((std::vector<int>{first->m_Shows, second->m_Events, third->m_Shows}), (std::vector<int>{1, 1, 2}));

    trigger->Clear();
    EXPECT_EQ(source->FireTrigger("OnShow"), 2);
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", second.get(), "Show"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", first.get(), "Show"));
    EXPECT_EQ(trigger->FindConnection(second.get(), "Show"), 0);
    EXPECT_EQ(trigger->FindConnection(first.get(), "Show"), 1);
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ((std::vector<int>{first->m_Shows, second->m_Shows, third->m_Shows}), (std::vector<int>{2, 1, 2}));

    // Another object's instance takes copies of both, in their order.
    auto other = MakeObject<CSwitch>("other");
    std::shared_ptr<CTrigger> hide = other->GetTrigger("OnHide");
    ASSERT_TRUE(hide && hide->CopyFrom(trigger.get(), true));
    EXPECT_EQ(hide->FindConnection(first.get(), "Show"), 1);
    EXPECT_EQ(other->FireTrigger("OnHide"), 1);
    EXPECT_EQ((std::vector<int>{first->m_Shows, second->m_Shows}), (std::vector<int>{3, 2}));
}

TEST(Trigger, HandlerThatRewiresTheTriggerDoesNotBreakTheWalk)
{
    auto source = MakeObject<CSwitch>("source");
    auto rewirer = MakeObject<CRewirer>("rewirer");
    auto watcher = MakeObject<CSwitch>("watcher");
    rewirer->m_Source = source.get();
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", rewirer.get(), "Rewire"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", watcher.get(), "Show"));
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(rewirer->m_Rewires, 1);
    EXPECT_EQ(watcher->m_Shows, 1);
    // Connections made during the walk take effect on the next firing only.
    EXPECT_EQ(rewirer->m_Shows, 0);
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(rewirer->m_Shows, 2);
    EXPECT_EQ(rewirer->m_Rewires, 1);
}

// A walk calls the connections the trigger had when it started, whatever a call does to the list meanwhile:
// a nested firing of the same trigger that clears it, or the trigger going away with its owner.
TEST(Trigger, ChangesDuringAWalkTakeEffectAfterIt)
{
    auto source = MakeObject<CSwitch>("source");
    auto meddler = MakeObject<CMeddler>("meddler");
    auto watcher = MakeObject<CSwitch>("watcher");
    meddler->m_Source = source.get();
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", meddler.get(), "Refire"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", meddler.get(), "ClearSource"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", watcher.get(), "Show"));
    // Outer walk: Refire (inner walk: Refire, ClearSource, Show), then ClearSource and Show of the outer
    // list.
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(meddler->m_Refires, 2);
    EXPECT_EQ(meddler->m_Clears, 2);
    EXPECT_EQ(watcher->m_Shows, 2);
    EXPECT_EQ(source->FindTrigger("OnShow")->GetCount(), 0u);
    EXPECT_EQ(source->FireTrigger("OnShow"), 2);

    // The owner, and with it the trigger, goes at the first call; the walk still makes the two after it.
    auto doomed = MakeObject<CSwitch>("doomed");
    ASSERT_TRUE(doomed->ConnectTriggerTo("OnShow", meddler.get(), "Release"));
    ASSERT_TRUE(doomed->ConnectTriggerTo("OnShow", watcher.get(), "Show"));
    ASSERT_TRUE(doomed->ConnectTriggerTo("OnShow", watcher.get(), "Show"));
    CTrigger* trigger = doomed->FindTrigger("OnShow").get();
    auto* typed = dynamic_cast<CTriggerImpl<void()>*>(trigger);
    ASSERT_NE(typed, nullptr);
    meddler->m_Owned = std::move(doomed);
    EXPECT_EQ(typed->FireWith(SEventCallInfo{}), 1);
    EXPECT_EQ(meddler->m_Releases, 1);
    EXPECT_EQ(watcher->m_Shows, 4);
}

// A connection names its target by identifier: fired again and again it calls whichever object holds the
// identifier at each firing, and none once it has gone.
TEST(Trigger, EachFiringReachesTheObjectThatHoldsTheIdentifierThen)
{
    auto source = MakeObject<CSwitch>("source");
    auto first = MakeObject<CSwitch>("first");
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", first.get(), "Show"));
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(first->m_Shows, 2);

    // Another object takes over the identifier while the first still lives.
    auto second = std::static_pointer_cast<CSwitch>(
        CSwitch::GetStaticTypeInfo()->CreateInstance(first->GetGuid(), "second"));
    CObjectRegistry::Get().RegisterObject(second);
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(first->m_Shows, 2);
    EXPECT_EQ(second->m_Shows, 1);

    // The holder goes: nothing valid is left to call, and an unrelated registration changes nothing.
    second.reset();
    EXPECT_EQ(source->FireTrigger("OnShow"), 2);
    auto unrelated = MakeObject<CSwitch>("unrelated");
    EXPECT_EQ(source->FireTrigger("OnShow"), 2);
    EXPECT_EQ(first->m_Shows, 2);
}

TEST(Trigger, DefinitionsShareInternedSignatures)
{
    const auto& a = CSwitch::GetStaticTypeInfo()->FindTrigger("OnShow");
    const auto& b = CBigSwitch::GetStaticTypeInfo()->FindTrigger("OnExtra");
    EXPECT_EQ(a->GetFunctionType(), b->GetFunctionType());
    EXPECT_TRUE(a->InitType());
    EXPECT_EQ(a->GetFunctionType(), GetSignatureType<void()>());
    EXPECT_LT(a->GetUniqueNumber(), b->GetUniqueNumber());
    EXPECT_EQ(a->GetOwnerClass(), CSwitch::GetStaticTypeInfo());
}

TEST(Trigger, CopyAndMatchingFunctions)
{
    auto source = MakeObject<CSwitch>("source");
    auto other = MakeObject<CSwitch>("other");
    auto target = MakeObject<CSwitch>("target");
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    std::shared_ptr<CTrigger> hide = other->GetTrigger("OnHide");
    ASSERT_TRUE(hide);
    EXPECT_TRUE(hide->CopyFrom(source->FindTrigger("OnShow").get(), true));
    EXPECT_FALSE(hide->CopyFrom(source->GetTrigger("OnClick").get(), true));
    EXPECT_EQ(other->FireTrigger("OnHide"), 1);
    EXPECT_TRUE(hide->AddFunction(*source->FindTrigger("OnShow")->GetAt(0)));
    EXPECT_EQ(hide->GetCount(), 2u);

    std::vector<std::string> names;
    EXPECT_TRUE(hide->GetMatchingFunctions(target.get(), names));
    EXPECT_NE(std::find(names.begin(), names.end(), "Show"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "OnEvent"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "SetVisible"), names.end());
    EXPECT_FALSE(hide->GetMatchingFunctions(nullptr, names));
}
} // namespace Tovra::RttiTest
