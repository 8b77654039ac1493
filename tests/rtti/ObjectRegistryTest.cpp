#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

using LampModel = std::unordered_map<uint32_t, std::shared_ptr<CRttiClass>>;

// The first count identifiers entered as a load enters them: one batch reservation, then each object.
void LoadLamps(CObjectRegistry& registry, const std::vector<NILO_GUID>& guids, uint32_t count, LampModel& model)
{
    std::vector<uint8_t> taken(count);
    registry.ReserveGuidsIfFree(guids.data(), count, taken.data());
    for (uint32_t i = 0; i < count; ++i)
    {
        model[i] = MakeLamp(guids[i]);
        ASSERT_TRUE(registry.RegisterIfFree(model[i])) << i;
    }
}

// Random reservations, claims, fills, releases, erasures and destructions over a few thousand identifiers,
// checked against a plain map: the table grows several times and erasure moves entries back along their
// probe runs, so an entry lost or left behind by either shows as a wrong answer for some identifier. With
// teardowns, stretches of the steps run inside a teardown scope (some nested), each ending while the table
// is still full (its slots erased one by one) or nearly empty (the index made again from the entries).
void RunAgainstPlainMap(bool teardowns)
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

    const uint32_t reservedBefore = registry.GetReservedCount();
    auto check = [&](const char* after)
    {
        ASSERT_EQ(registry.GetCount() - before, model.size()) << after;
        size_t reserved = 0;
        for (const auto& [which, entry] : model)
            reserved += entry.m_Object ? 0 : 1;
        ASSERT_EQ(registry.GetReservedCount() - reservedBefore, reserved) << after;
        for (size_t which = 0; which < guids.size(); ++which)
        {
            const auto found = model.find(which);
            const bool registered = found != model.end();
            ASSERT_EQ(registry.IsGuidRegistered(guids[which]), registered) << after << ", identifier " << which;
            const std::shared_ptr<CRttiClass> expected = registered ? found->second.m_Object : nullptr;
            ASSERT_EQ(registry.FindObjectByGuid(guids[which]), expected) << after << ", identifier " << which;
        }
    };

    std::optional<CObjectRegistry::CTeardownScope> teardown;
    std::optional<CObjectRegistry::CTeardownScope> nested;
    for (int step = 0; step < 30000; ++step)
    {
        if (teardowns)
        {
            // Opened every 2,000 steps for 900 of them, every other one with a nested one inside for its
            // middle 300; the answers are checked inside and right after each.
            const int phase = step % 2000;
            if (phase == 0)
                teardown.emplace();
            else if (phase == 300 && step % 4000 == 300)
                nested.emplace();
            else if (phase == 600)
                nested.reset();
            else if (phase == 900)
                teardown.reset();
            if (phase == 450 || phase == 901)
            {
                check(phase == 450 ? "inside a teardown" : "after a teardown");
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
        // Early steps mostly add, later ones mostly take away, so the table fills up and empties again.
        const bool filling = step < 15000;
        const size_t which = random() % guids.size();
        const NILO_GUID& guid = guids[which];
        const auto found = model.find(which);
        const bool known = found != model.end();
        const int operation = static_cast<int>(random() % 8);
        if (step % 61 == 0)
        {
            // The end of a load over a run of identifiers: those without an object go, the rest stay.
            const size_t first = random() % (guids.size() - 8);
            registry.ReleaseReservations(guids.data() + first, 8);
            for (size_t listed = first; listed < first + 8; ++listed)
            {
                const auto entry = model.find(listed);
                if (entry != model.end() && !entry->second.m_Object)
                    model.erase(entry);
            }
        }
        else if (operation < (filling ? 3 : 1))
        {
            EXPECT_EQ(registry.ReserveGuidIfFree(guid), !known);
            if (!known)
                model[which] = {};
        }
        else if (operation < (filling ? 5 : 2) && random() % 2 == 0)
        {
            // A creation's one operation: refused, changing nothing, while a live object holds the
            // identifier.
            const bool live = known && found->second.m_Object != nullptr;
            std::shared_ptr<CRttiClass> object = MakeLamp(guid);
            EXPECT_EQ(registry.RegisterIfFree(object), !live);
            if (!live)
                model[which].m_Object = object;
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
            EXPECT_TRUE(registry.Fill(claim, object));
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
                EXPECT_TRUE(registry.Fill(pending.m_Claim, object));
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
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    teardown.reset();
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
} // namespace

TEST(ObjectRegistry, AnswersAsAPlainMapThroughGrowthErasureAndClaims)
{
    RunAgainstPlainMap(false);
}

TEST(ObjectRegistry, AnswersAsAPlainMapThroughTeardowns)
{
    RunAgainstPlainMap(true);
}

// A load claims its listed identifiers in list order, and the registry finds each claim's entry from the
// batch's slots instead of probing; a load's fill claims the identifier listed next in the same hold, and the
// next object takes that claim when it is of that identifier. Whatever disturbs the order (skipped objects, a
// claim of an identifier not listed, an erasure or a growth of the table in between, a live object entering
// under the next identifier after it was claimed) must leave every answer as probing gives, both ways.
TEST(ObjectRegistry, ClaimsInTheOrderOfTheLastBatchAnswerAsProbing)
{
    enum EDisturbance
    {
        kNone,
        kSkips,
        kForeignClaim,
        kErasure,
        kGrowth,
        kEnteredAfterTheClaim
    };
    CObjectRegistry& registry = CObjectRegistry::Get();
    std::mt19937 random(11);
    uint32_t serial = 0x10000;
    for (const bool ahead : {false, true})
    {
        for (const EDisturbance disturbance :
             {kNone, kSkips, kForeignClaim, kErasure, kGrowth, kEnteredAfterTheClaim})
        {
            const std::string what =
                std::string(ahead ? "ahead" : "claimed") + ", disturbance " + std::to_string(disturbance);
            const uint32_t before = registry.GetCount();
            const NILO_GUID held = NumberedGuid(serial++, random);
            std::shared_ptr<CRttiClass> heldLamp = MakeLamp(held);
            registry.RegisterObject(heldLamp);
            std::vector<NILO_GUID> list;
            for (int i = 0; i < 40; ++i)
                list.push_back(NumberedGuid(serial++, random));
            list.insert(list.begin() + 10, held);
            std::vector<uint8_t> taken(list.size());
            registry.ReserveGuidsIfFree(list.data(), list.size(), taken.data());
            std::vector<std::shared_ptr<CRttiClass>> made(list.size());
            std::vector<NILO_GUID> others;
            std::shared_ptr<CRttiClass> intruder;
            CObjectRegistry::SClaim next;
            size_t claimedAhead = 0;
            for (size_t i = 0; i < list.size(); ++i)
            {
                if (disturbance == kSkips && i % 7 == 3)
                    continue;
                if (i == 20 && disturbance == kForeignClaim)
                {
                    others.push_back(NumberedGuid(serial++, random));
                    const CObjectRegistry::SClaim claim = registry.Claim(others.back());
                    EXPECT_TRUE(registry.Fill(claim, MakeLamp(others.back())));
                }
                if (i == 20 && disturbance == kErasure)
                {
                    // Erasure moves entries along their probe runs: the batch's slots no longer hold.
                    const NILO_GUID passing = NumberedGuid(serial++, random);
                    registry.ReserveGuid(passing);
                    registry.UnregisterGuid(passing);
                }
                if (i == 20 && disturbance == kGrowth)
                {
                    for (int j = 0; j < 5000; ++j)
                    {
                        others.push_back(NumberedGuid(serial++, random));
                        registry.ReserveGuid(others.back());
                    }
                }
                const bool enters = i == 20 && disturbance == kEnteredAfterTheClaim;
                // Claimed by the last fill, before the object entered meanwhile; a claim of its own after.
                const bool takenAhead = ahead && next.m_Ahead && next.m_Guid == list[i];
                if (enters && takenAhead)
                {
                    intruder = MakeLamp(list[i]);
                    registry.RegisterObject(intruder);
                }
                const CObjectRegistry::SClaim claim = takenAhead ? next : registry.Claim(list[i]);
                next.m_Ahead = false;
                claimedAhead += takenAhead ? 1 : 0;
                if (enters && !takenAhead)
                {
                    intruder = MakeLamp(list[i]);
                    registry.RegisterObject(intruder);
                }
                ASSERT_EQ(claim.m_Taken, list[i] == held) << what << ", " << i;
                if (claim.m_Taken)
                    continue;
                made[i] = MakeLamp(list[i]);
                const bool filled =
                    ahead ? registry.FillAndClaimNext(claim, *made[i], next) : registry.Fill(claim, made[i]);
                // The object that entered first keeps the identifier.
                EXPECT_EQ(filled, !enters) << what << ", " << i;
                if (!filled)
                    made[i].reset();
            }
            // Each claim but the first and the one after the held identifier's (taken, it is never filled)
            // was made by the fill before it.
            if (ahead && disturbance == kNone)
            {
                EXPECT_EQ(claimedAhead, list.size() - 2);
            }
            if (disturbance == kEnteredAfterTheClaim)
            {
                ASSERT_TRUE(intruder) << what;
            }
            for (size_t i = 0; i < list.size(); ++i)
            {
                const std::shared_ptr<CRttiClass> expected =
                    list[i] == held ? heldLamp
                                    : (intruder && intruder->GetGuid() == list[i] ? intruder : made[i]);
                EXPECT_EQ(registry.FindObjectByGuid(list[i]), expected) << what << ", " << i;
            }
            registry.ReleaseReservations(list.data(), list.size());
            for (size_t i = 0; i < list.size(); ++i)
            {
                const bool kept =
                    list[i] == held || made[i] != nullptr || (intruder && intruder->GetGuid() == list[i]);
                EXPECT_EQ(registry.IsGuidRegistered(list[i]), kept) << what << ", " << i;
                registry.UnregisterGuid(list[i]);
            }
            for (const NILO_GUID& guid : others)
                registry.UnregisterGuid(guid);
            EXPECT_EQ(registry.GetCount(), before) << what;
        }
    }
}

// The loaders' batch must answer and leave the table exactly as reserving one identifier after the other:
// lists shorter and longer than its look-ahead, repeats within a list (the later one is taken), identifiers
// already reserved or held by a live object, and a list long enough to make the table grow.
TEST(ObjectRegistry, ABatchOfReservationsAnswersAsOneAfterTheOther)
{
    struct SCase
    {
        const char* m_What;
        size_t m_Fresh;
        bool m_WithRepeats;
        bool m_WithKnown;
    };
    const SCase cases[] = {
        {"empty", 0, false, false},
        {"one", 1, false, false},
        {"shorter than the look-ahead, with repeats", 5, true, false},
        {"longer, with repeats and known ones", 40, true, true},
        {"enough to grow the table", 20000, true, true},
    };
    CObjectRegistry& registry = CObjectRegistry::Get();
    std::mt19937 random(3);
    uint32_t serial = 0;
    for (const SCase& test : cases)
    {
        const uint32_t before = registry.GetCount();
        std::vector<NILO_GUID> list;
        for (size_t i = 0; i < test.m_Fresh; ++i)
            list.push_back(NumberedGuid(serial++, random));
        const NILO_GUID reserved = NumberedGuid(serial++, random);
        const NILO_GUID held = NumberedGuid(serial++, random);
        registry.ReserveGuid(reserved);
        std::shared_ptr<CRttiClass> lamp = MakeLamp(held);
        registry.RegisterObject(lamp);
        if (test.m_WithKnown)
        {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(list.size() / 3), reserved);
            list.push_back(held);
        }
        if (test.m_WithRepeats)
        {
            list.push_back(list.front());
            list.insert(list.begin() + 1, list.front());
        }
        // Expected: a map of what was in the table before, filled in list order.
        std::map<NILO_GUID, bool> present{{reserved, true}, {held, true}};
        std::vector<uint8_t> expected;
        for (const NILO_GUID& guid : list)
            expected.push_back(present.emplace(guid, true).second ? 0 : 1);
        std::vector<uint8_t> taken(list.size(), 7);
        registry.ReserveGuidsIfFree(list.data(), list.size(), taken.data());
        EXPECT_EQ(taken, expected) << test.m_What;
        EXPECT_EQ(registry.GetCount() - before, present.size()) << test.m_What;
        for (const auto& [guid, unused] : present)
            EXPECT_TRUE(registry.IsGuidRegistered(guid)) << test.m_What;
        // The live object keeps its entry; the others are reservations.
        EXPECT_EQ(registry.FindObjectByGuid(held), lamp) << test.m_What;
        for (const NILO_GUID& guid : list)
        {
            if (guid != held)
            {
                EXPECT_FALSE(registry.FindObjectByGuid(guid)) << test.m_What;
            }
        }
        for (const auto& [guid, unused] : present)
            registry.UnregisterGuid(guid);
        lamp.reset();
        EXPECT_EQ(registry.GetCount(), before) << test.m_What;
    }
}
// A second batch over a list reserved before, some of its identifiers replaced by new ones, as a load whose
// list met live identifiers makes it: whether its bound on the new ones is exact or falls short (none, or
// fewer than there are, which has the tables grow mid-batch), every new identifier is reserved, the others
// are found as the first batch left them, and creations in the list's order fill each entry.
TEST(ObjectRegistry, ABatchBoundedByItsNewIdentifiersReservesEveryOne)
{
    struct SCase
    {
        const char* m_What;
        size_t m_Replaced;
        size_t m_Bound;
    };
    const SCase cases[] = {
        {"bound exact", 3, 3},
        {"bound zero, one new", 1, 0},
        {"bound short of many new, the list longer", 30000, 100},
    };
    CObjectRegistry& registry = CObjectRegistry::Get();
    std::mt19937 random(41);
    uint32_t serial = 0x200000u;
    constexpr size_t kListed = 20000;
    for (const SCase& test : cases)
    {
        const uint32_t before = registry.GetCount();
        std::vector<NILO_GUID> list;
        for (size_t i = 0; i < kListed; ++i)
            list.push_back(NumberedGuid(serial++, random));
        std::vector<uint8_t> taken(kListed + test.m_Replaced);
        registry.ReserveGuidsIfFree(list.data(), list.size(), taken.data());
        // The new ones stand where replaced ones stood, the rest after the list.
        std::vector<NILO_GUID> second = list;
        std::vector<NILO_GUID> fresh;
        for (size_t i = 0; i < test.m_Replaced; ++i)
        {
            fresh.push_back(NumberedGuid(serial++, random));
            if (i < second.size())
                second[i * 7 % second.size()] = fresh.back();
            else
                second.push_back(fresh.back());
        }
        const std::set<NILO_GUID> freshSet(fresh.begin(), fresh.end());
        std::vector<uint8_t> expected;
        for (const NILO_GUID& guid : second)
            expected.push_back(freshSet.count(guid) != 0 ? 0 : 1);
        registry.ReserveGuidsIfFree(second.data(), second.size(), taken.data(), test.m_Bound);
        taken.resize(second.size());
        EXPECT_EQ(taken, expected) << test.m_What;
        for (const std::vector<NILO_GUID>* batch : {&list, &fresh})
        {
            for (const NILO_GUID& guid : *batch)
                ASSERT_TRUE(registry.IsGuidRegistered(guid)) << test.m_What;
        }
        // The batch's order is what the creations find without a probe.
        for (const NILO_GUID& guid : second)
        {
            std::shared_ptr<CRttiClass> lamp = MakeLamp(guid);
            ASSERT_TRUE(registry.RegisterIfFree(lamp)) << test.m_What;
            EXPECT_EQ(registry.FindObjectByGuid(guid), lamp) << test.m_What;
        }
        registry.ReleaseReservations(list.data(), list.size());
        EXPECT_EQ(registry.GetCount(), before) << test.m_What;
        EXPECT_EQ(registry.GetReservedCount(), 0u) << test.m_What;
    }
}

// Threads use the registry at once, one of them holding it across a whole load's steps as loaders do (every
// operation inside taking it again): a thread waits while another holds it, and each thread's identifiers
// answer as its own steps made them, nothing lost or left behind.
// A load of a hundred thousand objects and its teardown: what is left finds the tables shrunk to its size,
// first the index (reservations at the far end keep the entries), then the entries past the last one in
// use, and every answer the same through both shrinks and the registrations that reuse the entries after.
TEST(ObjectRegistry, TablesShrinkAfterMostObjectsLeaveAndEveryAnswerStays)
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    std::mt19937 random(27);
    constexpr uint32_t kLoaded = 100000;
    constexpr uint32_t kReserved = 3;
    std::vector<NILO_GUID> guids;
    for (uint32_t i = 0; i < kLoaded + kReserved + 20000; ++i)
        guids.push_back(NumberedGuid(0x100000u + i, random));
    LampModel model;
    ASSERT_NO_FATAL_FAILURE(LoadLamps(registry, guids, kLoaded, model));
    for (uint32_t i = kLoaded; i < kLoaded + kReserved; ++i)
    {
        registry.ReserveGuid(guids[i]);
        model[i] = nullptr;
    }
    const size_t full = registry.GetTableBytes();
    EXPECT_GT(full, size_t{4} << 20);
    auto answersAsModel = [&]
    {
        for (uint32_t which = 0; which < guids.size(); ++which)
        {
            const auto found = model.find(which);
            if (registry.IsGuidRegistered(guids[which]) != (found != model.end()) ||
                registry.FindObjectByGuid(guids[which]) != (found != model.end() ? found->second : nullptr))
            {
                ADD_FAILURE() << "identifier " << which;
                return false;
            }
        }
        return registry.GetCount() == before + model.size();
    };

    // Five of the first objects and the last one stay.
    for (auto it = model.begin(); it != model.end();)
        it = it->first >= 5 && it->first < kLoaded - 1 ? model.erase(it) : std::next(it);
    registry.ShrinkIfSparse();
    const size_t sparse = registry.GetTableBytes();
    EXPECT_LT(sparse, full - (size_t{1} << 20)) << "the index";
    ASSERT_TRUE(answersAsModel());

    // The far end goes too: the entries follow.
    registry.ReleaseReservations(&guids[kLoaded], kReserved);
    for (uint32_t i = kLoaded - 1; i < kLoaded + kReserved; ++i)
        model.erase(i);
    registry.ShrinkIfSparse();
    EXPECT_LT(registry.GetTableBytes(), full / 8);
    ASSERT_TRUE(answersAsModel());
    // Asked again with nothing more gone, it leaves the tables as they are.
    const size_t shrunk = registry.GetTableBytes();
    registry.ShrinkIfSparse();
    EXPECT_EQ(registry.GetTableBytes(), shrunk);

    // New objects take the entries left free and grow the tables again.
    for (uint32_t i = kLoaded + kReserved; i < guids.size(); ++i)
    {
        model[i] = MakeLamp(guids[i]);
        ASSERT_TRUE(registry.RegisterIfFree(model[i])) << i;
    }
    ASSERT_TRUE(answersAsModel());
    model.clear();
    for (const NILO_GUID& guid : guids)
        EXPECT_FALSE(registry.IsGuidRegistered(guid));
    EXPECT_EQ(registry.GetCount(), before);
}

// A large tree torn down inside a teardown scope while its identifiers are looked up, registered again,
// reserved and claimed: every answer is right meanwhile and after, and the end gives the large index back.
TEST(ObjectRegistry, ATeardownAnswersThroughoutAndGivesTheLargeIndexBack)
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    std::mt19937 random(41);
    constexpr uint32_t kLoaded = 100000;
    std::vector<NILO_GUID> guids;
    // As many come in during the teardown as fill the index with the slots it left, which is then swept.
    constexpr uint32_t kComing = 40000;
    for (uint32_t i = 0; i < kLoaded + kComing; ++i)
        guids.push_back(NumberedGuid(0x300000u + i, random));
    LampModel model;
    ASSERT_NO_FATAL_FAILURE(LoadLamps(registry, guids, kLoaded, model));
    size_t inside = 0;
    auto answersAsModel = [&](const char* when)
    {
        for (uint32_t which = 0; which < guids.size(); ++which)
        {
            const auto found = model.find(which);
            if (registry.IsGuidRegistered(guids[which]) != (found != model.end()) ||
                registry.FindObjectByGuid(guids[which]) != (found != model.end() ? found->second : nullptr))
            {
                ADD_FAILURE() << when << ", identifier " << which;
                return false;
            }
        }
        return registry.GetCount() == before + model.size();
    };

    {
        const CObjectRegistry::CTeardownScope teardown;
        for (uint32_t i = 0; i < kLoaded; ++i)
        {
            if (i % 1000 == 7)
                continue; // a hundred stay
            registry.ForgetDestroyed(*model[i]);
            model.erase(i);
        }
        ASSERT_TRUE(answersAsModel("inside the teardown"));
        // Destroyed identifiers come back at once, by each way of entering one, and new ones come in.
        model[10] = MakeLamp(guids[10]);
        EXPECT_TRUE(registry.RegisterIfFree(model[10]));
        model[11] = MakeLamp(guids[11]);
        registry.RegisterObject(model[11]);
        EXPECT_TRUE(registry.ReserveGuidIfFree(guids[12]));
        model[12] = nullptr;
        registry.ReserveGuid(guids[13]);
        model[13] = nullptr;
        const CObjectRegistry::SClaim claim = registry.Claim(guids[14]);
        EXPECT_FALSE(claim.m_Taken);
        model[14] = MakeLamp(guids[14]);
        registry.Fill(claim, model[14]);
        // A live one left the registry by its identifier, and one reregistered goes again.
        registry.UnregisterGuid(guids[1007]);
        model.erase(1007);
        registry.ForgetDestroyed(*model[11]);
        model.erase(11);
        for (uint32_t i = kLoaded; i < kLoaded + kComing; ++i)
        {
            model[i] = MakeLamp(guids[i]);
            EXPECT_TRUE(registry.RegisterIfFree(model[i])) << i;
        }
        ASSERT_TRUE(answersAsModel("after identifiers came back"));
        for (uint32_t i = kLoaded; i < kLoaded + kComing; ++i)
        {
            registry.ForgetDestroyed(*model[i]);
            model.erase(i);
        }
        ASSERT_TRUE(answersAsModel("after those that came went again"));
        // Its tables are not shrunk under it.
        registry.ShrinkIfSparse();
        ASSERT_TRUE(answersAsModel("after a shrink asked inside"));
        inside = registry.GetTableBytes();
    }
    ASSERT_TRUE(answersAsModel("after the teardown"));
    registry.ShrinkIfSparse();
    EXPECT_LT(registry.GetTableBytes(), inside - (size_t{1} << 20)) << "the index";
    ASSERT_TRUE(answersAsModel("after the shrink"));
    registry.ReleaseReservations(&guids[12], 2);
    model.erase(12);
    model.erase(13);
    ASSERT_TRUE(answersAsModel("after the reservations went"));

    // A second teardown of a large tree leaves only an object of the first entries (those that came back
    // took entries freed last, near the end): the entries past it go at its end, and new objects come in
    // after it.
    for (uint32_t i = kLoaded; i < kLoaded + kComing; ++i)
    {
        model[i] = MakeLamp(guids[i]);
        ASSERT_TRUE(registry.RegisterIfFree(model[i])) << i;
    }
    {
        const CObjectRegistry::CTeardownScope teardown;
        for (auto it = model.begin(); it != model.end();)
        {
            if (it->first != 7)
            {
                registry.ForgetDestroyed(*it->second);
                it = model.erase(it);
            }
            else
                ++it;
        }
    }
    EXPECT_LT(registry.GetTableBytes(), size_t{1} << 20);
    ASSERT_TRUE(answersAsModel("after the second teardown"));
    for (uint32_t i = 2000; i < 3000; ++i)
    {
        model[i] = MakeLamp(guids[i]);
        ASSERT_TRUE(registry.RegisterIfFree(model[i])) << i;
    }
    ASSERT_TRUE(answersAsModel("after new objects came in"));
    model.clear();
    for (const NILO_GUID& guid : guids)
        EXPECT_FALSE(registry.IsGuidRegistered(guid));
    EXPECT_EQ(registry.GetCount(), before);
}

TEST(ObjectRegistry, ThreadsUsingItAtOnceLoseNothing)
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    constexpr uint32_t kThreads = 4;
    constexpr uint32_t kEach = 3000;
    std::vector<uint32_t> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (uint32_t thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back(
            [&registry, &wrong, thread]
            {
                std::mt19937 random(thread + 1);
                std::vector<NILO_GUID> guids;
                for (uint32_t i = 0; i < kEach; ++i)
                    guids.push_back(NumberedGuid((thread << 20) | i, random));
                const bool holding = thread == 0;
                std::vector<uint8_t> taken(kEach);
                for (int round = 0; round < 5; ++round)
                {
                    if (holding)
                        registry.Lock();
                    registry.ReserveGuidsIfFree(guids.data(), kEach, taken.data());
                    wrong[thread] += static_cast<uint32_t>(std::count(taken.begin(), taken.end(), 1));
                    std::vector<std::shared_ptr<CRttiClass>> made;
                    for (const NILO_GUID& guid : guids)
                    {
                        made.push_back(MakeLamp(guid));
                        wrong[thread] += registry.RegisterIfFree(made.back()) ? 0 : 1;
                    }
                    registry.ReleaseReservations(guids.data(), kEach);
                    if (holding)
                        registry.Unlock();
                    for (uint32_t i = 0; i < kEach; ++i)
                        wrong[thread] += registry.FindObjectByGuid(guids[i]) == made[i] ? 0 : 1;
                    // Half leave as a teardown forgets them, the rest through their destructors.
                    for (uint32_t i = 0; i < kEach; i += 2)
                        registry.ForgetDestroyed(*made[i]);
                    made.clear();
                    for (const NILO_GUID& guid : guids)
                        wrong[thread] += registry.IsGuidRegistered(guid) ? 1 : 0;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(wrong[thread], 0u) << "thread " << thread;
    EXPECT_EQ(registry.GetCount(), before);
}

// Live objects kept near the index's limit while half of them leave again and again: the erased slots left
// inside probe runs fill the index until they are swept out, which moves live slots back along their runs.
// Every later erasure goes to the slot its entry names, so one left naming its old place would erase another
// identifier's slot or none, and some identifier would answer wrongly.
TEST(ObjectRegistry, ErasedSlotsSweptOutLeaveEveryAnswer)
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    std::mt19937 random(2027);
    constexpr uint32_t kIdentifiers = 60000;
    std::vector<NILO_GUID> guids;
    for (uint32_t i = 0; i < kIdentifiers; ++i)
        guids.push_back(NumberedGuid(0x800000u | i, random));
    std::unordered_map<uint32_t, std::shared_ptr<CRttiClass>> live;
    uint32_t next = 0;
    for (int round = 0; round < 12; ++round)
    {
        while (live.size() < 26000)
        {
            const uint32_t which = next++ % kIdentifiers;
            if (live.count(which) != 0)
                continue;
            live[which] = MakeLamp(guids[which]);
            ASSERT_TRUE(registry.RegisterIfFree(live[which]))
                << "round " << round << ", identifier " << which;
        }
        // Half leave, as a teardown forgets them, by their identifier, or through their destructors.
        for (auto it = live.begin(); it != live.end();)
        {
            if (random() % 2 == 0)
            {
                ++it;
                continue;
            }
            if (it->first % 3 == 0)
                registry.ForgetDestroyed(*it->second);
            else if (it->first % 3 == 1)
                registry.UnregisterGuid(guids[it->first]);
            it = live.erase(it);
        }
        ASSERT_EQ(registry.GetCount() - before, live.size()) << "round " << round;
        for (uint32_t which = 0; which < kIdentifiers; ++which)
        {
            const auto found = live.find(which);
            ASSERT_EQ(registry.IsGuidRegistered(guids[which]), found != live.end())
                << "round " << round << ", identifier " << which;
            ASSERT_EQ(registry.FindObjectByGuid(guids[which]), found != live.end() ? found->second : nullptr)
                << "round " << round << ", identifier " << which;
        }
    }
    live.clear();
    EXPECT_EQ(registry.GetCount(), before);
}

// At the size of a large map's load (a hundred thousand live entries, the index far past the first-level
// caches), batches of reservations filled in list order as a load fills them, single reservations, creations,
// destructions, erasures and look-ups checked against a plain map. Erased slots pile up and are swept or
// grown out, moving the live ones, and the entries freed by erasures and destructions are made again for
// other identifiers: a slot or a batch's expected entry left naming an entry that now holds another
// identifier shows as a wrong answer here, and live objects must be found as themselves. An object's end
// goes to the entry it was put in last: that entry reused for another object, the object's identifier
// changed, an object never put in, objects ending on another thread or in a forked child, and the registry
// cleared under live objects must each leave the answers of a plain map.
TEST(ObjectRegistry, AHundredThousandEntriesAnswerAsAPlainMapThroughErasuresAndReuse)
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    const uint32_t reservedBefore = registry.GetReservedCount();
    std::mt19937 random(100000);
    constexpr uint32_t kIdentifiers = 150000;
    std::vector<NILO_GUID> guids;
    for (uint32_t i = 0; i < kIdentifiers; ++i)
        guids.push_back(NumberedGuid(i, random));
    // Null for a reservation, else the live object.
    std::unordered_map<uint32_t, std::shared_ptr<CRttiClass>> model;
    // As a load reserves: in batches; the first batch's objects are then made in list order.
    constexpr uint32_t kBatch = 10000;
    std::vector<uint8_t> taken(kBatch);
    for (uint32_t start = 0; start < 100000; start += kBatch)
    {
        registry.ReserveGuidsIfFree(&guids[start], kBatch, taken.data());
        for (uint32_t i = 0; i < kBatch; ++i)
            model[start + i] = nullptr;
    }
    for (uint32_t i = 90000; i < 90000 + kBatch; i += 1 + i % 3)
    {
        model[i] = MakeLamp(guids[i]);
        ASSERT_TRUE(registry.RegisterIfFree(model[i])) << i;
    }

    auto answersAsModel = [&](uint32_t which)
    {
        const auto found = model.find(which);
        const std::shared_ptr<CRttiClass> expected = found != model.end() ? found->second : nullptr;
        return registry.IsGuidRegistered(guids[which]) == (found != model.end()) &&
               registry.FindObjectByGuid(guids[which]) == expected;
    };
    std::uniform_int_distribution<uint32_t> pick(0, kIdentifiers - 1);
    for (int step = 0; step < 200000; ++step)
    {
        const uint32_t which = pick(random);
        const auto found = model.find(which);
        const bool live = found != model.end() && found->second != nullptr;
        switch (random() % 11)
        {
        case 0:
        case 1:
        case 2:
            // Empties the entry: a live object in it lives on outside the registry, and its end must not take
            // the entry made later for its identifier.
            registry.ReserveGuid(guids[which]);
            model[which] = nullptr;
            break;
        case 3:
        {
            std::shared_ptr<CRttiClass> lamp = MakeLamp(guids[which]);
            ASSERT_EQ(registry.RegisterIfFree(lamp), !live) << "step " << step;
            if (!live)
                model[which] = std::move(lamp);
            break;
        }
        case 4:
            registry.ReleaseReservations(&guids[which], 1);
            if (found != model.end() && !live)
                model.erase(found);
            break;
        case 5:
            // The object dies; its destructor forgets the entry naming it.
            if (live)
                model.erase(found);
            break;
        case 6:
        {
            // The object leaves the registry and lives on while its entry, the last freed, is made again for
            // a new identifier, and maybe another for its own: its end must take neither.
            if (!live)
                break;
            std::shared_ptr<CRttiClass> leaving = std::move(found->second);
            registry.UnregisterGuid(guids[which]);
            model.erase(found);
            const uint32_t other = pick(random);
            if (model.count(other) == 0)
            {
                model[other] = MakeLamp(guids[other]);
                ASSERT_TRUE(registry.RegisterIfFree(model[other])) << "step " << step;
            }
            if (random() % 2 == 0 && model.count(which) == 0)
            {
                model[which] = MakeLamp(guids[which]);
                ASSERT_TRUE(registry.RegisterIfFree(model[which])) << "step " << step;
            }
            leaving.reset();
            ASSERT_TRUE(answersAsModel(which) && answersAsModel(other)) << "step " << step;
            break;
        }
        case 7:
        {
            // The object's identifier changes, then it is put in again under the new one or not, and its
            // identifier changed back or not. Its end forgets the entry naming it under the identifier it
            // has then; an entry left naming it under the other stays, finding nothing.
            const uint32_t other = pick(random);
            if (!live || model.count(other) != 0)
                break;
            std::shared_ptr<CRttiClass> changing = std::move(found->second);
            model.erase(found);
            const uint32_t variant = random() % 3;
            changing->SetGuid(guids[other]);
            if (variant >= 1)
                registry.RegisterObject(changing);
            if (variant == 2)
                changing->SetGuid(guids[which]);
            changing.reset();
            const uint32_t left = variant == 2 ? other : which;
            const uint32_t gone = variant == 2 ? which : other;
            ASSERT_TRUE(registry.IsGuidRegistered(guids[left]) && !registry.FindObjectByGuid(guids[left]) &&
                        !registry.IsGuidRegistered(guids[gone]))
                << "step " << step << ", variant " << variant;
            registry.UnregisterGuid(guids[left]);
            break;
        }
        case 8:
            // An object made under a known identifier but never put in (a refused twin) ends leaving the
            // entry alone.
            MakeLamp(guids[which]).reset();
            ASSERT_TRUE(answersAsModel(which)) << "step " << step;
            break;
        default:
            ASSERT_TRUE(answersAsModel(which)) << "step " << step << ", identifier " << which;
        }
    }
    EXPECT_GT(model.size(), 90000u);

    // Objects end on another thread while this one puts others in: the erased slots are swept out or the
    // index grows meanwhile, moving the slots of entries the ending objects go to.
    {
        std::vector<std::shared_ptr<CRttiClass>> ending;
        std::unordered_set<uint32_t> endingIdentifiers;
        for (auto it = model.begin(); it != model.end();)
        {
            if (it->second != nullptr && it->first % 3 == 0)
            {
                ending.push_back(std::move(it->second));
                endingIdentifiers.insert(it->first);
                it = model.erase(it);
            }
            else
            {
                ++it;
            }
        }
        std::shuffle(ending.begin(), ending.end(), random);
        std::thread ender(
            [&ending]
            {
                while (!ending.empty())
                    ending.pop_back();
            });
        for (uint32_t which = 0; which < kIdentifiers; ++which)
        {
            if (model.count(which) != 0 || endingIdentifiers.count(which) != 0)
                continue;
            model[which] = MakeLamp(guids[which]);
            ASSERT_TRUE(registry.RegisterIfFree(model[which])) << "identifier " << which;
        }
        ender.join();
    }
    for (uint32_t which = 0; which < kIdentifiers; ++which)
        ASSERT_TRUE(answersAsModel(which)) << "after the other thread, identifier " << which;

    // A forked child ends objects of its copy; the parent's registry stays as it was (checked below).
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (auto it = model.begin(); it != model.end();)
                it = it->second != nullptr && it->first % 2 == 0 ? model.erase(it) : std::next(it);
            bool answers = true;
            for (uint32_t which = 0; which < kIdentifiers && answers; ++which)
                answers = answersAsModel(which);
            _exit(answers ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    // A batch over identifiers known, unknown and listed twice, into entries freed above, then filled in list
    // order with one identifier in seven skipped, as a load that refuses some objects does.
    std::vector<NILO_GUID> list;
    std::vector<uint32_t> listed;
    for (uint32_t i = 0; i < kBatch; ++i)
    {
        listed.push_back(i % 50 == 49 ? listed[i - 7] : pick(random));
        list.push_back(guids[listed.back()]);
    }
    registry.ReserveGuidsIfFree(list.data(), list.size(), taken.data());
    for (uint32_t i = 0; i < kBatch; ++i)
    {
        const bool known = model.count(listed[i]) == 1;
        ASSERT_EQ(taken[i] == 1, known) << "listed " << i;
        if (!known)
            model[listed[i]] = nullptr;
    }
    for (uint32_t i = 0; i < kBatch; ++i)
    {
        if (i % 7 == 3 || model[listed[i]] != nullptr)
            continue;
        if (i % 11 == 5)
        {
            // Erased just before its object is made: the entry it had is free (and may be made again
            // for another identifier), so the object must enter anew.
            registry.UnregisterGuid(list[i]);
            if (i % 2 == 0)
            {
                const uint32_t other = pick(random);
                registry.ReserveGuid(guids[other]);
                model[other] = nullptr;
            }
        }
        std::shared_ptr<CRttiClass>& entry = model[listed[i]];
        entry = MakeLamp(list[i]);
        ASSERT_TRUE(registry.RegisterIfFree(entry)) << "listed " << i;
        ASSERT_TRUE(answersAsModel(listed[i])) << "listed " << i;
    }
    // The end of the load: every listed identifier left without an object goes, reserved before or not.
    registry.ReleaseReservations(list.data(), list.size());
    for (const uint32_t which : listed)
    {
        const auto found = model.find(which);
        if (found != model.end() && found->second == nullptr)
            model.erase(found);
    }

    size_t reserved = 0;
    for (const auto& [which, object] : model)
        reserved += object ? 0 : 1;
    ASSERT_EQ(registry.GetCount() - before, model.size());
    ASSERT_EQ(registry.GetReservedCount() - reservedBefore, reserved);
    for (uint32_t which = 0; which < kIdentifiers; ++which)
        ASSERT_TRUE(answersAsModel(which)) << "identifier " << which;

    // The registry cleared under live objects, as the engine's end does. Entries are then made again from
    // the first, under numbers the live objects still keep, for new objects and for some of the old ones
    // put in again: the old ones' ends must take only the entries naming them.
    std::vector<std::pair<uint32_t, std::shared_ptr<CRttiClass>>> outliving;
    for (auto& [which, object] : model)
    {
        if (object != nullptr)
            outliving.emplace_back(which, std::move(object));
    }
    model.clear();
    registry.Clear();
    for (auto& [which, object] : outliving)
    {
        if (which % 3 == 0)
        {
            model[which] = MakeLamp(guids[which]);
            ASSERT_TRUE(registry.RegisterIfFree(model[which])) << "identifier " << which;
        }
        else if (which % 3 == 1)
        {
            ASSERT_TRUE(registry.RegisterIfFree(object)) << "identifier " << which;
        }
    }
    outliving.clear();
    ASSERT_EQ(registry.GetCount(), model.size());
    ASSERT_EQ(registry.GetReservedCount(), 0u);
    for (uint32_t which = 0; which < kIdentifiers; ++which)
        ASSERT_TRUE(answersAsModel(which)) << "after the registry was cleared, identifier " << which;
    model.clear();
    EXPECT_EQ(registry.GetCount(), 0u);
}
} // namespace Tovra::RttiTest
