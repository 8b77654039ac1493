#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/RTTI/CGuidReplacer.h"

namespace Tovra::RttiTest
{
namespace
{
// Families of identifiers a replacer meets: fresh random ones, copies of one file (only the instance word
// differs), and a sequence counting in one byte the identifier hash of the registry's old buckets ignored.
enum class EFamily
{
    Random,
    InstanceOnly,
    SequenceInDataByte
};

NILO_GUID FamilyGuid(EFamily family, uint32_t number, std::mt19937& random)
{
    NILO_GUID guid;
    guid.Data1 = 0x1234ABCDu;
    guid.Data2 = 0x0BAD;
    guid.Data3 = 0xF00D;
    for (uint8_t i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(0x40 + i);
    switch (family)
    {
    case EFamily::Random:
        guid.Data1 = static_cast<uint32_t>(random());
        guid.Data2 = static_cast<uint16_t>(random());
        guid.Data3 = static_cast<uint16_t>(random());
        for (uint8_t& byte : guid.Data4)
            byte = static_cast<uint8_t>(random());
        break;
    case EFamily::InstanceOnly:
        guid.Instance = number;
        break;
    case EFamily::SequenceInDataByte:
        guid.Data4[4] = static_cast<uint8_t>(number);
        guid.Data4[5] = static_cast<uint8_t>(number >> 8);
        guid.Data4[6] = static_cast<uint8_t>(number >> 16);
        break;
    }
    return guid;
}

// Every identifier asked for answers as a std::map of the same mappings does: mapped ones their latest
// target, the others (neighbours of mapped ones among them) themselves.
void ExpectAnswersOfTheModel(const CGuidReplacer& replacer, const std::map<NILO_GUID, NILO_GUID>& model,
                             const std::vector<NILO_GUID>& asked)
{
    ASSERT_EQ(replacer.GetCount(), model.size());
    ASSERT_EQ(replacer.IsEmpty(), model.empty());
    for (const NILO_GUID& guid : asked)
    {
        const auto found = model.find(guid);
        const NILO_GUID expected = found != model.end() ? found->second : guid;
        ASSERT_EQ(replacer.Replace(guid), expected)
            << "identifier " << GuidToString(guid) << " instance " << guid.Instance;
    }
}
} // namespace

TEST(GuidReplacer, AnswersAsAPlainMapThroughGrowthAndRemapping)
{
    struct SCase
    {
        const char* m_Name;
        EFamily m_Family;
        uint32_t m_Count;
        bool m_RoomMadeFirst;
    };
    const SCase cases[] = {
        {"random, grown step by step", EFamily::Random, 5000, false},
        {"random, room made for the list", EFamily::Random, 5000, true},
        {"copies of one identifier", EFamily::InstanceOnly, 3000, false},
        {"a sequence in the data bytes", EFamily::SequenceInDataByte, 3000, true},
        {"a single mapping", EFamily::Random, 1, false},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        std::mt19937 random(test.m_Count);
        CGuidReplacer replacer;
        std::map<NILO_GUID, NILO_GUID> model;
        ExpectAnswersOfTheModel(replacer, model, {FamilyGuid(test.m_Family, 0, random)});
        if (test.m_RoomMadeFirst)
            replacer.MakeRoomFor(test.m_Count);
        // Every even number is mapped; the odd ones are asked for and must come back unchanged.
        std::vector<NILO_GUID> asked;
        for (uint32_t number = 0; number < 2 * test.m_Count; ++number)
        {
            const NILO_GUID guid = FamilyGuid(test.m_Family, number, random);
            asked.push_back(guid);
            if (number % 2 == 1)
                continue;
            NILO_GUID target = FamilyGuid(EFamily::Random, number, random);
            replacer.Add(guid, target);
            model[guid] = target;
        }
        ExpectAnswersOfTheModel(replacer, model, asked);
        // A second mapping of an identifier replaces the first and adds nothing, one of an unmapped
        // identifier adds it; room made afterwards rehashes a full table without losing a mapping.
        for (size_t i = 0; i < asked.size(); i += 3)
        {
            const NILO_GUID target = FamilyGuid(EFamily::Random, static_cast<uint32_t>(i), random);
            replacer.Add(asked[i], target);
            model[asked[i]] = target;
        }
        replacer.MakeRoomFor(4 * test.m_Count);
        ExpectAnswersOfTheModel(replacer, model, asked);
    }
}
} // namespace Tovra::RttiTest
