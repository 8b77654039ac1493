/*
 * Checks access to object fields through properties, the registry that maps identifiers to
 * objects, and references that resolve through it. The property cases find a field by name and
 * group, change it and then compare the field itself and m_PropertyChanges, which tells whether
 * the object was notified. The registry is a single instance shared by all cases, so those that
 * count entries compare with the count at their start, and reservations made without an object
 * have to be removed by hand. Claims are taken with Claim and end in Fill or Release.
 */
#include <map>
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
// Creates the lamp through its type information, and the cast is valid because that type is
// CLamp's own. The lamp is not entered in the registry; cases do that themselves. A caller may
// pass a GUID to get two objects with the same identifier.
std::shared_ptr<CLamp> NewLamp(const NILO_GUID& guid = NewNiloGuid())
{
    return std::static_pointer_cast<CLamp>(CLamp::GetStaticTypeInfo()->CreateInstance(guid, "lamp"));
}
} // namespace

TEST(Property, SettingTheHeldValueDoesNotNotify)
{
    auto lamp = NewLamp();
    auto property = lamp->FindProperty("Brightness", "");
    ASSERT_TRUE(property);
    // A new lamp's brightness is 3, so this sets what is already there. The call still answers
    // true: the result tells that the value was accepted, not that it changed.
    EXPECT_TRUE(property->SetValue(int32_t{3}));
    EXPECT_EQ(lamp->m_PropertyChanges, 0);
    EXPECT_TRUE(property->SetValue(int32_t{4}));
    EXPECT_EQ(lamp->m_PropertyChanges, 1);
    EXPECT_TRUE(CLamp::s_BrightnessHandle.Is(lamp->m_LastChanged));
    EXPECT_TRUE(property->SetValue(int32_t{4}));
    EXPECT_EQ(lamp->m_PropertyChanges, 1);
}

TEST(Property, TextGoesThroughTheVariantConversion)
{
    auto lamp = NewLamp();
    auto property = lamp->FindProperty("Brightness", "");
    EXPECT_TRUE(property->SetValueFromText("42"));
    EXPECT_EQ(lamp->m_Brightness, 42);
    EXPECT_EQ(property->GetValueText(), "42");
    EXPECT_EQ(property->GetInt(), 42);
    EXPECT_FLOAT_EQ(property->GetFloat(), 42.0f);

    auto speed = lamp->FindProperty("Speed", "Motion");
    ASSERT_TRUE(speed);
    // A double goes into a float field by conversion; 2.25 is exact in both types, so the plain
    // comparison below holds.
    EXPECT_TRUE(speed->SetValue(2.25));
    EXPECT_EQ(lamp->m_Speed, 2.25f);
    EXPECT_TRUE(lamp->FindProperty("Disable InGameMenu", "Customize"));
    // The group is part of the lookup: the right name with an empty group finds nothing.
    EXPECT_FALSE(lamp->FindProperty("Disable InGameMenu", ""));
}

TEST(Property, GetValueIsAnOwningCopy)
{
    auto lamp = NewLamp();
    auto copy = lamp->FindProperty("Brightness", "")->GetValue();
    // Changing the field after the copy was taken shows that the copy does not refer to it: it
    // still reads 3.
    lamp->m_Brightness = 99;
    int32_t value = 0;
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetInt32(value));
    EXPECT_EQ(value, 3);
}

TEST(Property, VectorPropertiesEditThroughTheFieldAndNotifyOnlyOnChange)
{
    auto lamp = NewLamp();
    lamp->m_Numbers = {1, 2};
    auto property = lamp->FindProperty("Numbers", "");
    ASSERT_TRUE(property);
    EXPECT_TRUE(property->IsVector());
    EXPECT_EQ(property->GetElementCount(), 2u);
    EXPECT_EQ(property->GetValueText(), "1|2");
    // Element 0 has nothing above it, so the move is refused and no notification is sent.
    EXPECT_FALSE(property->MoveElementUp(0));
    EXPECT_EQ(lamp->m_PropertyChanges, 0);
    int32_t element = 0;
    float wrong = 0.0f;
    // The elements are int32_t and are not handed out as a float.
    EXPECT_FALSE(property->GetElement(1, &wrong, 9));
    EXPECT_TRUE(property->GetElement(1, &element, 7));
    EXPECT_EQ(element, 2);
    // Index 2 equals the element count, so an insertion there appends: 1, 2 becomes 1, 2, 5.
    EXPECT_TRUE(property->InsertElementText(2, "5"));
    EXPECT_EQ(lamp->m_PropertyChanges, 1);
    // The text replaces the whole vector, and empty pieces between separators are skipped, so
    // 4|||6 gives two elements and not four.
    EXPECT_TRUE(property->SetText("4|||6"));
    EXPECT_EQ(lamp->m_Numbers, (std::vector<int32_t>{4, 6}));
    EXPECT_FALSE(property->RemoveElement(7));
    // Two notifications in all, for the insertion and the new text; the refused removal adds none.
    EXPECT_EQ(lamp->m_PropertyChanges, 2);

    auto other = NewLamp();
    EXPECT_FALSE(property->IsEqualTo(other->FindProperty("Numbers", "")));
    EXPECT_TRUE(lamp->FindProperty("Brightness", "")->IsEqualTo(other->FindProperty("Brightness", "")));
    EXPECT_FALSE(lamp->FindProperty("Brightness", "")->IsEqualTo(other->FindProperty("Mask", "")));
}

TEST(Property, ReferenceVectorsTakeIdentifiers)
{
    auto lamp = NewLamp();
    auto property = lamp->FindProperty("Targets", "");
    const NILO_GUID id = NewNiloGuid();
    // No object with this identifier exists. The vector stores the identifier without looking for
    // its target, while the int32_t vector below refuses identifiers altogether.
    EXPECT_TRUE(property->InsertElementId(0, id));
    NILO_GUID back;
    EXPECT_TRUE(property->GetElementId(0, back));
    EXPECT_EQ(back, id);
    EXPECT_FALSE(lamp->FindProperty("Numbers", "")->InsertElementId(0, id));
    EXPECT_TRUE(property->AcceptsClass(CBrightLamp::GetStaticTypeInfo()));
    EXPECT_FALSE(property->AcceptsClass(CShade::GetStaticTypeInfo()));
}

TEST(Property, MetadataComesFromTheField)
{
    auto lamp = NewLamp();
    EXPECT_FLOAT_EQ(lamp->FindProperty("Angle", "Motion")->GetDisplayScale(), 57.32484f);
    EXPECT_FLOAT_EQ(lamp->FindProperty("Speed", "Motion")->GetDisplayScale(), 1.0f);
    auto label = lamp->FindProperty("Label", "");
    EXPECT_TRUE(label->IsFileName());
    EXPECT_FALSE(label->IsLocalisedText());
    auto brightness = lamp->GetProperty(0);
    EXPECT_EQ(brightness->GetDescription(), "How bright the lamp shines.");
    EXPECT_EQ(brightness->GetClassName(), "CLamp");
    // The property count is one past the last index. Asked for it, the object answers with an
    // empty pointer, and with kind 0 below.
    EXPECT_FALSE(lamp->GetProperty(lamp->GetPropertyCount()));
    EXPECT_EQ(lamp->GetPropertyKind(0), 2);
    EXPECT_EQ(lamp->GetPropertyKind(lamp->GetPropertyCount()), 0);
}

TEST(Property, PropertyOfADestroyedObjectAnswersNothing)
{
    auto lamp = NewLamp();
    auto property = lamp->FindProperty("Brightness", "");
    // The property does not keep its object alive, so this destroys the lamp while the property
    // remains in use.
    lamp.reset();
    EXPECT_FALSE(property->IsValid());
    EXPECT_FALSE(property->SetValue(int32_t{5}));
    int32_t value = 11;
    EXPECT_FALSE(property->GetValue(value));
    // A failed read leaves the caller's variable as it was. The name, below, is still available
    // because it does not depend on the object.
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(property->GetValue());
    EXPECT_EQ(property->GetName(), "Brightness");
}

TEST(ObjectRegistry, FindsLiveObjectsAndForgetsDestroyedOnes)
{
    auto& registry = CObjectRegistry::Get();
    auto lamp = NewLamp();
    const NILO_GUID id = lamp->GetGuid();
    registry.RegisterObject(lamp);
    EXPECT_EQ(registry.FindObjectByGuid(id), lamp);

    // The same GUID with another Instance is a different identifier, so registering one does not
    // take the other.
    NILO_GUID otherInstance = id;
    otherInstance.Instance = 3;
    EXPECT_FALSE(registry.IsGuidRegistered(otherInstance));

    lamp.reset();
    EXPECT_FALSE(registry.FindObjectByGuid(id));
    // The entry itself goes with the object; it does not stay behind as taken with nothing to
    // find.
    EXPECT_FALSE(registry.IsGuidRegistered(id));
}

TEST(ObjectRegistry, RegistryNeverKeepsAnObjectAlive)
{
    auto lamp = NewLamp();
    std::weak_ptr<CLamp> watch = lamp;
    CObjectRegistry::Get().RegisterObject(lamp);
    lamp.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ObjectRegistry, ReservedIdentifierIsTakenButFindsNothing)
{
    auto& registry = CObjectRegistry::Get();
    const NILO_GUID id = NewNiloGuid();
    registry.ReserveGuid(id);
    EXPECT_TRUE(registry.IsGuidRegistered(id));
    EXPECT_FALSE(registry.FindObjectByGuid(id));
    // A reservation has no object whose destruction would remove it, so it must be taken out
    // explicitly.
    registry.UnregisterGuid(id);
    EXPECT_FALSE(registry.IsGuidRegistered(id));
}

TEST(ObjectRegistry, SecondRegistrationOfAnIdentifierWins)
{
    auto& registry = CObjectRegistry::Get();
    auto first = NewLamp();
    // Deliberately another class with the same GUID: the later registration replaces the earlier
    // whatever the types are.
    auto second = CShade::GetStaticTypeInfo()->CreateInstance(first->GetGuid(), "second");
    registry.RegisterObject(first);
    registry.RegisterObject(second);
    EXPECT_EQ(registry.FindObjectByGuid(first->GetGuid()), second);
    // The first object's death does not remove the entry that now names the second.
    first.reset();
    EXPECT_EQ(registry.FindObjectByGuid(second->GetGuid()), second);
}

TEST(ObjectRegistry, ReservingIfFreeAnswersWhetherTheIdentifierWasFree)
{
    auto& registry = CObjectRegistry::Get();
    auto lamp = NewLamp();
    registry.RegisterObject(lamp);
    EXPECT_FALSE(registry.ReserveGuidIfFree(lamp->GetGuid()));
    // A taken identifier keeps its object.
    EXPECT_EQ(registry.FindObjectByGuid(lamp->GetGuid()), lamp);
    const NILO_GUID fresh = NewNiloGuid();
    EXPECT_TRUE(registry.ReserveGuidIfFree(fresh));
    // The call above made the reservation itself, so asking again finds the identifier taken.
    EXPECT_FALSE(registry.ReserveGuidIfFree(fresh));
    EXPECT_TRUE(registry.IsGuidRegistered(fresh));
    registry.UnregisterGuid(fresh);
}

TEST(ObjectRegistry, AgreesWithAPlainMapThroughGrowthAndRemovals)
{
    // Identifiers that differ only in the instance word or in one byte, many thousands of them, entered and
    // removed in random order: every removal must leave the rest findable.
    auto& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    std::vector<NILO_GUID> ids;
    for (uint32_t i = 0; i < 3000; ++i)
    {
        NILO_GUID id = NewNiloGuid();
        ids.push_back(id);
        // Each round adds three close neighbours: the new GUID, the same with Instance 1 to 3, and
        // that one with the lowest bit of its last byte flipped. For i = 4 the Instance is 1 + 4 %
        // 3 = 2. That makes 9000 identifiers.
        id.Instance = 1 + i % 3;
        ids.push_back(id);
        id.Data4[7] ^= 1;
        ids.push_back(id);
    }
    // Only the presence of a key matters; the value is never read. The seed is fixed, so each run
    // draws the same indices and operations.
    std::map<NILO_GUID, bool> model;
    std::mt19937 random(5);
    for (int step = 0; step < 60000; ++step)
    {
        const NILO_GUID& id = ids[random() % ids.size()];
        switch (random() % 4)
        {
        case 0:
            // The expected answer is taken from the model before it is updated. Whatever the
            // answer, the identifier is taken afterwards, so the model gets it in both cases.
            EXPECT_EQ(registry.ReserveGuidIfFree(id), model.count(id) == 0);
            model[id] = true;
            break;
        case 1:
            registry.ReserveGuid(id);
            model[id] = true;
            break;
        case 2:
            // The draw may hit an identifier that is not entered; removing it must change nothing,
            // just as erasing a missing key does in the map.
            registry.UnregisterGuid(id);
            model.erase(id);
            break;
        default:
            ASSERT_EQ(registry.IsGuidRegistered(id), model.count(id) != 0) << step;
        }
    }
    EXPECT_EQ(registry.GetCount(), before + model.size());
    for (const NILO_GUID& id : ids)
    {
        // Each identifier is checked before its own removal, so the removals so far must not have
        // disturbed the ones still to come. Afterwards the shared registry is back at its starting
        // count.
        EXPECT_EQ(registry.IsGuidRegistered(id), model.count(id) != 0);
        registry.UnregisterGuid(id);
    }
    EXPECT_EQ(registry.GetCount(), before);
}

TEST(ObjectRegistry, AClaimTellsWhetherALiveObjectHoldsTheIdentifier)
{
    auto& registry = CObjectRegistry::Get();
    const uint32_t before = registry.GetCount();
    auto lamp = NewLamp();
    registry.RegisterObject(lamp);
    EXPECT_TRUE(registry.Claim(lamp->GetGuid()).m_Taken);

    // A reservation and an unknown identifier are free to claim; a claim given up leaves no entry.
    const NILO_GUID reserved = NewNiloGuid();
    registry.ReserveGuid(reserved);
    for (const NILO_GUID& id : {reserved, NewNiloGuid()})
    {
        const CObjectRegistry::SClaim claim = registry.Claim(id);
        EXPECT_FALSE(claim.m_Taken);
        // A claim enters the identifier even if it was unknown before. Release then removes the
        // entry, including one that began as a reservation.
        EXPECT_TRUE(registry.IsGuidRegistered(id));
        registry.Release(claim);
        EXPECT_FALSE(registry.IsGuidRegistered(id));
    }
    // Giving up a claim never removes an object that entered meanwhile.
    auto late = NewLamp();
    // The lamp exists but is registered only after the claim, so the release meets an entry that
    // now has an object.
    const CObjectRegistry::SClaim claim = registry.Claim(late->GetGuid());
    registry.RegisterObject(late);
    registry.Release(claim);
    EXPECT_EQ(registry.FindObjectByGuid(late->GetGuid()), late);
    // Nor does filling one: the object made meanwhile keeps the identifier, and the claimed one does not
    // enter; once that object is gone the identifier is free to fill again.
    auto claimant = NewLamp(late->GetGuid());
    const CObjectRegistry::SClaim contested = registry.Claim(late->GetGuid());
    EXPECT_TRUE(contested.m_Taken);
    EXPECT_FALSE(registry.Fill(contested, claimant));
    EXPECT_EQ(registry.FindObjectByGuid(late->GetGuid()), late);
    late.reset();
    // The same claim that was refused succeeds once late is destroyed: Fill goes by the state at
    // the time of the call, not by m_Taken from the time of the claim.
    EXPECT_TRUE(registry.Fill(contested, claimant));
    EXPECT_EQ(registry.FindObjectByGuid(claimant->GetGuid()), claimant);
    claimant.reset();
    lamp.reset();
    EXPECT_EQ(registry.GetCount(), before);
}

TEST(ObjectRegistry, AFilledClaimLandsInItsEntryWhateverMovedMeanwhile)
{
    struct SCase
    {
        const char* m_What;
        // Runs between the claim and the fill, over identifiers entered around the claimed one.
        void (*m_Meanwhile)(CObjectRegistry& registry, const std::vector<NILO_GUID>& others,
                            const NILO_GUID& claimed);
    };
    const SCase cases[] = {
        {"nothing", [](CObjectRegistry&, const std::vector<NILO_GUID>&, const NILO_GUID&) {}},
        {"the table grows",
         [](CObjectRegistry& registry, const std::vector<NILO_GUID>&, const NILO_GUID&)
         {
             // Far more entries than the 300 around the claim, entered and then removed again, so
             // the claimed entry may have moved by the time it is filled.
             std::vector<NILO_GUID> grown(5000);
             for (NILO_GUID& id : grown)
             {
                 id = NewNiloGuid();
                 registry.ReserveGuid(id);
             }
             for (const NILO_GUID& id : grown)
                 registry.UnregisterGuid(id);
         }},
        {"other entries leave",
         [](CObjectRegistry& registry, const std::vector<NILO_GUID>& others, const NILO_GUID&)
         {
             // Removes every second entry, although the objects behind them are still alive in the
             // caller's vector.
             for (size_t i = 0; i < others.size(); i += 2)
                 registry.UnregisterGuid(others[i]);
         }},
        {"the claimed entry itself leaves",
         [](CObjectRegistry& registry, const std::vector<NILO_GUID>&, const NILO_GUID& claimed)
         { registry.UnregisterGuid(claimed); }},
    };
    auto& registry = CObjectRegistry::Get();
    for (const SCase& test : cases)
    {
        std::vector<NILO_GUID> others;
        // The registry does not own its objects, so they are held here; otherwise their entries
        // would vanish at once.
        std::vector<std::shared_ptr<CLamp>> kept;
        for (int i = 0; i < 300; ++i)
        {
            kept.push_back(NewLamp());
            registry.RegisterObject(kept.back());
            others.push_back(kept.back()->GetGuid());
        }
        auto lamp = NewLamp();
        // Reserving first means that the claim meets an existing entry instead of making a new
        // one.
        registry.ReserveGuid(lamp->GetGuid());
        const CObjectRegistry::SClaim claim = registry.Claim(lamp->GetGuid());
        test.m_Meanwhile(registry, others, lamp->GetGuid());
        EXPECT_TRUE(registry.Fill(claim, lamp));
        EXPECT_EQ(registry.FindObjectByGuid(lamp->GetGuid()), lamp) << test.m_What;
        for (size_t i = 0; i < kept.size(); ++i)
        {
            // Entries removed by the case are passed over. The rest must still lead to their own
            // lamps, which shows that the fill did not overwrite a neighbour.
            if (registry.IsGuidRegistered(others[i]))
            {
                EXPECT_EQ(registry.FindObjectByGuid(others[i]), kept[i]) << test.m_What;
            }
        }
    }
}

TEST(Reference, ResolvesThroughTheRegistryAndToNothingOnceTheTargetDies)
{
    auto target = NewLamp();
    target->SetFlags(kObjectLive, true);
    CObjectRegistry::Get().RegisterObject(target);
    reference_ptr<CLamp> reference(target->GetGuid());
    EXPECT_EQ(reference.lock(), target);
    // The target is a plain CLamp, so locking as CBrightLamp gives nothing. The reference is still
    // not empty, since it keeps the identifier whether or not it resolves.
    reference_ptr<CBrightLamp> wrongClass(target->GetGuid());
    EXPECT_FALSE(wrongClass.lock());
    EXPECT_FALSE(wrongClass.IsEmpty());
    // The reference holds an identifier and no ownership, so this destroys the target, and the
    // lock that worked before now finds nothing.
    target.reset();
    EXPECT_FALSE(reference.lock());
    EXPECT_FALSE(reference_ptr<CLamp>().lock());
}
} // namespace Tovra::RttiTest
