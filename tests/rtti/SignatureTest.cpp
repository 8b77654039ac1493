/*
 * Checks how C++ parameter types become type slots and how slots become function signatures. The
 * Signature helper resolves a return type and its arguments into slots and asks GetFunctionType
 * for the record. The tests then cover the flag bits, the sharing of equal signatures,
 * compatibility by prefix and the argument limit.
 */
#include <functional>
#include <memory>
#include <vector>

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
    // One slot more than the limit, so that an eleven-argument signature can be filled in and
    // handed to GetFunctionType, which must answer with null.
    STypeSlot args[kMaxFunctionArguments + 1];
    // The fold below runs left to right, so slots follow the parameter order. For <void, int,
    // float> the count ends at 2, and with no arguments it stays 0.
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
    // The slot is reused throughout, so zero here also shows that bits from earlier types do not
    // linger.
    EXPECT_EQ(slot.m_Flags, 0u);
    EXPECT_EQ(slot.m_Type.lock()->GetName(), "uint32");
    ResolveTypeInfo<reference_ptr<CLamp>>(slot);
    EXPECT_EQ(slot.m_Flags, 0x80u);
    // The slot holds the record of the class referred to, and the wrapper shows only in the flags.
    // The vector below likewise gives its element type.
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
    // Both use the vec2 record and differ only in the qualifier flags, which must be enough to
    // separate them. The extra parentheses keep the macro from splitting at the template commas.
    EXPECT_NE((Signature<void, const vec2&>()), (Signature<void, vec2>()));

    // Signatures that differ by one argument more or less, or only in the last of ten, are records of their
    // own; each asked for again is the record kept the first time, which outlives the asking.
    const std::vector<std::function<std::shared_ptr<CFunctionType>()>> kinds = {
        [] { return Signature<void>(); },
        [] { return Signature<void, int>(); },
        [] { return Signature<void, int, int>(); },
        [] { return Signature<int, int>(); },
        [] { return Signature<void, int, int, int, int, int, int, int, int, int, int>(); },
        [] { return Signature<void, int, int, int, int, int, int, int, int, int, float>(); },
    };
    std::vector<std::shared_ptr<CFunctionType>> kept;
    for (const auto& kind : kinds)
    {
        kept.push_back(kind());
        ASSERT_TRUE(kept.back());
    }
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        EXPECT_EQ(kinds[i](), kept[i]) << i;
        for (size_t j = 0; j < kinds.size(); ++j)
        {
            // Every pair is compared, so a signature must match itself and none of the other five.
            EXPECT_EQ(kept[i]->IsSame(kept[j].get()), i == j) << i << " " << j;
        }
    }
}

TEST(Signature, CompatibleWhenTheOtherTakesAPrefix)
{
    auto full = Signature<void, int, float>();
    EXPECT_TRUE(full->IsCompatible(Signature<void, int>().get()));
    EXPECT_TRUE(full->IsCompatible(Signature<void>().get()));
    // Fails at the first argument, float against int, although full does take a float second.
    EXPECT_FALSE(full->IsCompatible(Signature<void, float>().get()));
    // The argument is a valid prefix here, so only the return type can cause the refusal.
    EXPECT_FALSE(full->IsCompatible(Signature<bool, int>().get()));
    EXPECT_FALSE(full->IsCompatible(nullptr));
}

TEST(Signature, TenArgumentsAreTheLimit)
{
    EXPECT_TRUE((Signature<void, int, int, int, int, int, int, int, int, int, int>()));
    EXPECT_FALSE((Signature<void, int, int, int, int, int, int, int, int, int, int, int>()));
}
} // namespace Tovra::RttiTest
