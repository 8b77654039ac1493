// The member name index shares one table between copies until one of them changes: a change made through a
// derived class's copy (an override, a new member, growth, clearing) must never show through its base's.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/RTTI/MemberNameIndex.h"

namespace Tovra::RttiTest
{
namespace
{
// A member list standing for a class's: the index stores places in it.
struct SNameList
{
    std::vector<std::string> m_Names;

    auto NameAt() const
    {
        return [this](uint32_t place) -> const std::string& { return m_Names[place]; };
    }
    uint32_t LastPlaceOf(const std::string& name) const
    {
        for (size_t place = m_Names.size(); place-- > 0;)
        {
            if (m_Names[place] == name)
            {
                return static_cast<uint32_t>(place);
            }
        }
        return CMemberNameIndex::kNotFound;
    }
    void Add(CMemberNameIndex& index, const std::string& name)
    {
        m_Names.push_back(name);
        index.Assign(name, static_cast<uint32_t>(m_Names.size() - 1), NameAt());
    }
};

SNameList BaseList(CMemberNameIndex& index)
{
    SNameList list;
    for (const char* name : {"Width", "Depth", "Size/Height", "Knob", "Lock"})
    {
        list.Add(index, name);
    }
    return list;
}
} // namespace

// The registry's pass reserves its table once and enters each class's name with one probe that refuses a name
// there already.
TEST(MemberNameIndex, ReservingKeepsEveryNameAndInsertingANewOneRefusesANameThere)
{
    CMemberNameIndex base;
    SNameList list = BaseList(base);
    CMemberNameIndex copy = base;
    ASSERT_TRUE(copy.SharesTableWith(base));
    copy.Reserve(300);
    EXPECT_FALSE(copy.SharesTableWith(base));
    EXPECT_EQ(copy.GetCount(), base.GetCount());
    for (const std::string& name : list.m_Names)
    {
        EXPECT_EQ(copy.Find(name, list.NameAt()), list.LastPlaceOf(name)) << name;
        EXPECT_EQ(base.Find(name, list.NameAt()), list.LastPlaceOf(name)) << name;
    }
    // A name there keeps its place; a new one goes in at the place given.
    EXPECT_FALSE(copy.InsertNewHashed("Knob", CMemberNameIndex::Hash("Knob"), 99, list.NameAt()));
    EXPECT_EQ(copy.Find("Knob", list.NameAt()), list.LastPlaceOf("Knob"));
    for (int i = 0; i < 300 - 5; ++i)
    {
        const std::string name = "Class " + std::to_string(i);
        list.m_Names.push_back(name);
        ASSERT_TRUE(copy.InsertNewHashed(name, CMemberNameIndex::Hash(name),
                                         static_cast<uint32_t>(list.m_Names.size() - 1), list.NameAt()));
    }
    EXPECT_EQ(copy.GetCount(), 300u);
    for (const std::string& name : list.m_Names)
    {
        EXPECT_EQ(copy.Find(name, list.NameAt()), list.LastPlaceOf(name)) << name;
    }
    EXPECT_EQ(base.GetCount(), 5u);
    EXPECT_EQ(base.Find("Class 7", list.NameAt()), CMemberNameIndex::kNotFound);
    // Reserving what is there already leaves the table as it is.
    copy.Reserve(10);
    EXPECT_EQ(copy.Find("Class 294", list.NameAt()), 299u);
}

TEST(MemberNameIndex, ACopyReadsTheSameTableUntilItChanges)
{
    CMemberNameIndex base;
    const SNameList baseList = BaseList(base);
    const CMemberNameIndex copy = base;
    EXPECT_TRUE(copy.SharesTableWith(base));
    EXPECT_EQ(copy.GetCount(), 5u);
    for (uint32_t place = 0; place < baseList.m_Names.size(); ++place)
    {
        EXPECT_EQ(copy.Find(baseList.m_Names[place], baseList.NameAt()), place) << baseList.m_Names[place];
    }
    EXPECT_EQ(copy.Find("Rail", baseList.NameAt()), CMemberNameIndex::kNotFound);
    EXPECT_FALSE(CMemberNameIndex().SharesTableWith(CMemberNameIndex()));
}

// Each change is made to a derived copy (its list begins with the base's names); the base must still find
// exactly its own members afterwards, and the copy what it was given.
TEST(MemberNameIndex, AChangeToACopyLeavesTheOriginalAsItWas)
{
    struct SCase
    {
        const char* m_Label;
        std::vector<std::string> m_Added; // appended to the derived list, in order
        bool m_Clear;
    };
    const SCase cases[] = {
        {"an override of an inherited name", {"Knob"}, false},
        {"a new name", {"Rail"}, false},
        {"enough new names to grow the table",
         {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"},
         false},
        {"clearing", {}, true},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Label);
        CMemberNameIndex base;
        const SNameList baseList = BaseList(base);
        CMemberNameIndex derived = base;
        SNameList derivedList = baseList;
        if (test.m_Clear)
        {
            derived.Clear();
            EXPECT_EQ(derived.Find("Width", derivedList.NameAt()), CMemberNameIndex::kNotFound);
        }
        for (const std::string& name : test.m_Added)
        {
            derivedList.Add(derived, name);
        }
        EXPECT_FALSE(derived.SharesTableWith(base));

        EXPECT_EQ(base.GetCount(), 5u);
        for (uint32_t place = 0; place < baseList.m_Names.size(); ++place)
        {
            EXPECT_EQ(base.Find(baseList.m_Names[place], baseList.NameAt()), place)
                << baseList.m_Names[place];
        }
        for (const std::string& name : test.m_Added)
        {
            if (name != "Knob")
            {
                EXPECT_EQ(base.Find(name, baseList.NameAt()), CMemberNameIndex::kNotFound) << name;
            }
            // The derived copy finds the last member of the name: its own, the last in its list.
            EXPECT_EQ(derived.Find(name, derivedList.NameAt()), derivedList.LastPlaceOf(name)) << name;
        }
    }
}

// The base changing after a copy was taken (a console command class gaining a command) must not reach the
// copy either.
TEST(MemberNameIndex, AChangeToTheOriginalLeavesTheCopyAsItWas)
{
    CMemberNameIndex base;
    SNameList baseList = BaseList(base);
    const CMemberNameIndex copy = base;
    const SNameList copyList = baseList;
    baseList.Add(base, "Width");
    baseList.Add(base, "Hinge");
    EXPECT_EQ(base.Find("Width", baseList.NameAt()), 5u);
    EXPECT_EQ(copy.Find("Width", copyList.NameAt()), 0u);
    EXPECT_EQ(copy.Find("Hinge", copyList.NameAt()), CMemberNameIndex::kNotFound);
    EXPECT_EQ(copy.GetCount(), 5u);
}

// A member leaving its list from any place: RemovePlace gives, in one walk, what ErasePlace and then
// MovePlaces of the places after it give (its answer, and every name's place after the removal), on a table
// of its own while the copy it came from stays as it was. The names repeat, so some places stand for no
// name, and 29 names in a table of 64 (it grows past half full) make probe runs of several slots.
TEST(MemberNameIndex, RemovingAPlaceIsErasingItAndMovingThePlacesAfterIt)
{
    CMemberNameIndex original;
    SNameList list;
    for (int i = 0; i < 40; ++i)
    {
        list.Add(original, "Name" + std::to_string(i % 29));
    }
    const size_t count = original.GetCount();
    for (uint32_t position = 0; position < list.m_Names.size(); ++position)
    {
        SCOPED_TRACE(position);
        CMemberNameIndex twoSteps = original;
        CMemberNameIndex oneWalk = original;
        const bool erased = twoSteps.ErasePlace(position);
        twoSteps.MovePlaces(position + 1, -1);
        EXPECT_EQ(oneWalk.RemovePlace(position), erased);
        EXPECT_EQ(erased, list.LastPlaceOf(list.m_Names[position]) == position);
        EXPECT_EQ(oneWalk.GetCount(), twoSteps.GetCount());
        EXPECT_FALSE(oneWalk.SharesTableWith(original));
        SNameList after = list;
        after.m_Names.erase(after.m_Names.begin() + position);
        for (int i = 0; i < 29; ++i)
        {
            const std::string name = "Name" + std::to_string(i);
            // A name that lost its place finds nothing until its owner assigns it again.
            const uint32_t expected = erased && name == list.m_Names[position] ? CMemberNameIndex::kNotFound
                                                                               : after.LastPlaceOf(name);
            EXPECT_EQ(oneWalk.Find(name, after.NameAt()), expected) << name;
            EXPECT_EQ(twoSteps.Find(name, after.NameAt()), expected) << name;
            EXPECT_EQ(original.Find(name, list.NameAt()), list.LastPlaceOf(name)) << name;
        }
        EXPECT_EQ(original.GetCount(), count);
    }
    CMemberNameIndex empty;
    EXPECT_FALSE(empty.RemovePlace(0));
}
} // namespace Tovra::RttiTest
