#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/RTTI/CTrigger.h"
#include "tests/rtti/EventTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"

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
