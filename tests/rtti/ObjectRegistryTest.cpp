#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/RTTI/CObjectRegistry.h"
#include "tests/rtti/RttiTestClasses.h"

namespace Tovra::RttiTest
{
namespace
{
// What the registry must answer for one identifier: no entry, a reserved entry, or a live object.
struct SModelEntry
{
    std::shared_ptr<CRttiClass> m_Object;
};

NILO_GUID NumberedGuid(uint32_t number, std::mt19937& random)
{
    NILO_GUID guid;
    guid.Data1 = 0x5A000000u | number;
    guid.Data2 = static_cast<uint16_t>(random());
    guid.Data3 = static_cast<uint16_t>(random());
    for (uint8_t& byte : guid.Data4)
        byte = static_cast<uint8_t>(random());
    return guid;
}

std::shared_ptr<CRttiClass> MakeLamp(const NILO_GUID& guid)
{
    return CLamp::GetStaticTypeInfo()->CreateInstance(guid, "lamp");
}
} // namespace

// Random reservations, claims, fills, releases, erasures and destructions over a few thousand identifiers,
// checked against a plain map: the table grows several times and erasure moves entries back along their
// probe runs, so an entry lost or left behind by either shows as a wrong answer for some identifier.
TEST(ObjectRegistry, AnswersAsAPlainMapThroughGrowthErasureAndClaims)
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    std::mt19937 random(27);
    std::vector<NILO_GUID> guids;
    for (uint32_t i = 0; i < 3000; ++i)
        guids.push_back(NumberedGuid(i, random));
    // Identifiers that differ only in the instance word are different entries.
    for (uint32_t i = 0; i < 200; ++i)
    {
        NILO_GUID copy = guids[i];
        copy.Instance = 1 + i % 3;
        guids.push_back(copy);
    }
    std::map<size_t, SModelEntry> model;
    // A claim held while other operations run, some of which move entries (growth, erasure).
    struct SPending
    {
        size_t m_Which = 0;
        CObjectRegistry::SClaim m_Claim;
        bool m_Held = false;
    } pending;

    auto check = [&](const char* after)
    {
        ASSERT_EQ(registry.GetCount() - before, model.size()) << after;
        for (size_t which = 0; which < guids.size(); ++which)
        {
            const auto found = model.find(which);
            const bool registered = found != model.end();
            ASSERT_EQ(registry.IsGuidRegistered(guids[which]), registered) << after << ", identifier " << which;
            const std::shared_ptr<CRttiClass> expected = registered ? found->second.m_Object : nullptr;
            ASSERT_EQ(registry.FindObjectByGuid(guids[which]), expected) << after << ", identifier " << which;
        }
    };

    for (int step = 0; step < 30000; ++step)
    {
        // Early steps mostly add, later ones mostly take away, so the table fills up and empties again.
        const bool filling = step < 15000;
        const size_t which = random() % guids.size();
        const NILO_GUID& guid = guids[which];
        const auto found = model.find(which);
        const bool known = found != model.end();
        const int operation = static_cast<int>(random() % 8);
        if (operation < (filling ? 3 : 1))
        {
            EXPECT_EQ(registry.ReserveGuidIfFree(guid), !known);
            if (!known)
                model[which] = {};
        }
        else if (operation < (filling ? 5 : 2))
        {
            const CObjectRegistry::SClaim claim = registry.Claim(guid);
            EXPECT_EQ(claim.m_Taken, known && found->second.m_Object != nullptr);
            if (claim.m_Taken)
                continue;
            if (!pending.m_Held && random() % 4 == 0)
            {
                pending = {which, claim, true};
                model[which] = {};
                continue;
            }
            std::shared_ptr<CRttiClass> object = MakeLamp(guid);
            registry.Fill(claim, object);
            model[which].m_Object = object;
        }
        else if (operation == 5)
        {
            registry.UnregisterGuid(guid);
            if (known)
            {
                // The object lives on but has left the registry; its end must not take a later entry.
                model.erase(found);
            }
        }
        else if (operation == 6)
        {
            if (known && found->second.m_Object)
            {
                // The object dies: its destructor forgets only the entry that still names it.
                CRttiClass* raw = found->second.m_Object.get();
                registry.ForgetDestroyed(*raw);
                model.erase(found);
            }
        }
        else if (pending.m_Held)
        {
            // A claim finished after the table may have moved its entry; a released claim takes the entry
            // away unless a live object holds it.
            SModelEntry& entry = model[pending.m_Which];
            if (random() % 2 == 0 && !entry.m_Object)
            {
                std::shared_ptr<CRttiClass> object = MakeLamp(guids[pending.m_Which]);
                registry.Fill(pending.m_Claim, object);
                entry.m_Object = object;
            }
            else
            {
                registry.Release(pending.m_Claim);
                if (!entry.m_Object)
                    model.erase(pending.m_Which);
            }
            pending.m_Held = false;
        }
        if (step % 1500 == 0)
        {
            check(("step " + std::to_string(step)).c_str());
            if (HasFatalFailure())
                return;
        }
    }
    if (pending.m_Held)
    {
        registry.Release(pending.m_Claim);
        if (!model[pending.m_Which].m_Object)
            model.erase(pending.m_Which);
    }
    check("the end");
    for (const auto& [which, entry] : model)
        registry.UnregisterGuid(guids[which]);
    EXPECT_EQ(registry.GetCount(), before);
}
} // namespace Tovra::RttiTest
