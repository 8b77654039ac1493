#include <gtest/gtest.h>

#include "Include/RTTI/TypeInfoOf.h"
#include "core/Source/RTTI/CFunctionType.h"
#include "tests/rtti/RttiTestClasses.h"

namespace Tovra::RttiTest
{
namespace
{
template <class R, class... A>
std::shared_ptr<CFunctionType> Signature()
{
    STypeSlot returnSlot;
    ResolveTypeInfo<R>(returnSlot);
    STypeSlot args[kMaxFunctionArguments + 1];
    uint32_t count = 0;
    ((ResolveTypeInfo<A>(args[count]), ++count), ...);
    return GetFunctionType(returnSlot, args, count);
}
} // namespace

TEST(Signature, ParameterFormsGiveTheirQualifierBits)
{
    STypeSlot slot;
    ResolveTypeInfo<const char*>(slot);
    EXPECT_EQ(slot.m_Flags, 0x12u);
    EXPECT_EQ(slot.m_Type.lock()->GetName(), "char");
    ResolveTypeInfo<const vec2&>(slot);
    EXPECT_EQ(slot.m_Flags, 0x6u);
    EXPECT_EQ(slot.m_Type.lock()->GetName(), "vec2");
    ResolveTypeInfo<const std::string&>(slot);
    EXPECT_EQ(slot.m_Type.lock()->GetName(), "string");
    ResolveTypeInfo<unsigned int>(slot);
    EXPECT_EQ(slot.m_Flags, 0u);
    EXPECT_EQ(slot.m_Type.lock()->GetName(), "uint32");
    ResolveTypeInfo<reference_ptr<CLamp>>(slot);
    EXPECT_EQ(slot.m_Flags, 0x80u);
    EXPECT_EQ(slot.m_Type.lock(), CLamp::GetStaticTypeInfo());
    ResolveTypeInfo<std::vector<NILO_GUID>>(slot);
    EXPECT_EQ(slot.m_Flags, 0x100u);
    EXPECT_EQ(slot.m_Type.lock()->GetName(), "NILO_GUID");
}

TEST(Signature, EqualSignaturesAreOneRecord)
{
    auto first = Signature<void, int, float>();
    auto second = Signature<void, int, float>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_NE((Signature<void, const vec2&>()), (Signature<void, vec2>()));
}

TEST(Signature, CompatibleWhenTheOtherTakesAPrefix)
{
    auto full = Signature<void, int, float>();
    EXPECT_TRUE(full->IsCompatible(Signature<void, int>().get()));
    EXPECT_TRUE(full->IsCompatible(Signature<void>().get()));
    EXPECT_FALSE(full->IsCompatible(Signature<void, float>().get()));
    EXPECT_FALSE(full->IsCompatible(Signature<bool, int>().get()));
    EXPECT_FALSE(full->IsCompatible(nullptr));
}

TEST(Signature, TenArgumentsAreTheLimit)
{
    EXPECT_TRUE((Signature<void, int, int, int, int, int, int, int, int, int, int>()));
    EXPECT_FALSE((Signature<void, int, int, int, int, int, int, int, int, int, int, int>()));
}
} // namespace Tovra::RttiTest
