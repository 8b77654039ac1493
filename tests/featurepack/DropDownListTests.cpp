// The editor's drop-down lists: the types a list may carry, the adders and getters, the match of a
// property's value, and the class lists filled from the registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
// A small class tree: a base kept out of lists, two children registered in this order, the second
// deprecated, a grandchild under each.
class CDdlBase : public CHierarchyObject
{
    TV_RTTI_CLASS(CDdlBase, CHierarchyObject)
};
class CDdlFirst : public CDdlBase
{
    TV_RTTI_CLASS(CDdlFirst, CDdlBase)
};
class CDdlOld : public CDdlBase
{
    TV_RTTI_CLASS(CDdlOld, CDdlBase)
};
// Carries no flag of its own: it is listed without the deprecated mark even though its parent has
// it.
class CDdlUnderOld : public CDdlOld
{
    TV_RTTI_CLASS(CDdlUnderOld, CDdlOld)
};
class CDdlUnderFirst : public CDdlFirst
{
    TV_RTTI_CLASS(CDdlUnderFirst, CDdlFirst)
};
// A base under the base: not offered, its child is.
class CDdlInnerBase : public CDdlBase
{
    TV_RTTI_CLASS(CDdlInnerBase, CDdlBase)
};
class CDdlUnderInner : public CDdlInnerBase
{
    TV_RTTI_CLASS(CDdlUnderInner, CDdlInnerBase)
};

// One field of each kind a list matches against.
class CDdlValues : public CHierarchyObject
{
    TV_RTTI_CLASS(CDdlValues, CHierarchyObject)
public:
    // 0.1 has no exact binary form, and the nearest float is not the nearest double. Widened to
    // double this is about 0.1000000015, which the matching test relies on. The 0.25 below is
    // exact in both types.
    float m_Float = 0.1f;
    double m_Double = 0.25;
    int32_t m_Int = 7;
    // The same text as the value of the first item in a class list, so the default matches index
    // 0.
    std::string m_Text = "...";
};

// The flags count for the class they are given to and are not handed down: CDdlFirst is offered
// although its base is hidden.
TV_RTTI_IMPLEMENT(CDdlBase, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CDdlFirst, 0)
TV_RTTI_IMPLEMENT(CDdlOld, kClassDeprecated)
TV_RTTI_IMPLEMENT(CDdlUnderOld, 0)
TV_RTTI_IMPLEMENT(CDdlUnderFirst, 0)
TV_RTTI_IMPLEMENT(CDdlInnerBase, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CDdlUnderInner, 0)
TV_RTTI_IMPLEMENT(CDdlValues, 0)

bool CDdlBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // No fields are needed: the tests use this class and those below it only for their place in
    // the tree. CDdlValues is the one that registers any.
    return true;
}
bool CDdlFirst::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CDdlOld::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CDdlUnderOld::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CDdlUnderFirst::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CDdlInnerBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CDdlUnderInner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CDdlValues::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The names are the ones the tests pass to FindProperty and EditFieldText, so a changed name
    // has to be changed there too.
    type->AddField(CreateField("", "Float", &CDdlValues::m_Float));
    type->AddField(CreateField("", "Double", &CDdlValues::m_Double));
    type->AddField(CreateField("", "Int", &CDdlValues::m_Int));
    type->AddField(CreateField("", "Text", &CDdlValues::m_Text));
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
// Reads the list through its public getters into a vector, so a test can compare count, order and
// content in one step.
std::vector<std::string> Names(const IDropDownList& list)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        names.push_back(list.GetItemName(i));
    return names;
}
// Gives the values in their text form, whatever type was added: the integer -3 comes out as "-3".
std::vector<std::string> Values(const IDropDownList& list)
{
    std::vector<std::string> values;
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        values.push_back(list.GetItemValueText(i));
    return values;
}
} // namespace

TEST(DropDownList, OnlyTheValueTypesMakeLists)
{
    // Goes past both ends of the accepted range, 5 to 13, so that each neighbour outside it, 4 and
    // 14, is tried as well.
    for (int32_t type = -1; type <= 23; ++type)
    {
        // Made anew for each type, so a count of 1 means that this one call logged the refusal.
        CCapturedLog log;
        const std::shared_ptr<IDropDownList> list = CreateDropDownList(type);
        const bool supported = type >= 5 && type <= 13;
        EXPECT_EQ(list != nullptr, supported) << type;
        EXPECT_EQ(log.Count("Creaing DDL with unsupported type: "), supported ? 0 : 1) << type;
        if (list)
        {
            EXPECT_EQ(list->GetType(), type);
        }
    }
    const struct
    {
        int32_t type;
        // The line ends in the type's name where the number has one, as with 4 and 14. Numbers
        // outside the known types, on either side, end in "Unknown".
        const char* line;
    } refused[] = {{4, "Creaing DDL with unsupported type: char"},
                   {14, "Creaing DDL with unsupported type: vec2"},
                   {99, "Creaing DDL with unsupported type: Unknown"},
                   {-3, "Creaing DDL with unsupported type: Unknown"}};
    for (const auto& r : refused)
    {
        CCapturedLog log;
        EXPECT_FALSE(CreateDropDownList(r.type));
        EXPECT_EQ(log.CountLine(r.line), 1) << r.type;
    }
}

TEST(DropDownList, AddersKeepNameValueAndTextAtTheItemsIndex)
{
    const std::shared_ptr<IDropDownList> list = CreateDropDownList(7);
    list->AddIntItem(-3, "minus three");
    list->AddIntItem(12, "twelve");
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"minus three", "twelve"}));
    EXPECT_EQ(Values(*list), (std::vector<std::string>{"-3", "12"}));
    EXPECT_EQ(list->GetItemInt(1), 12);

    const std::shared_ptr<IDropDownList> doubles = CreateDropDownList(10);
    doubles->AddDoubleItem(0.1, "tenth");
    doubles->AddDoubleItem(1234567.0, "large");
    // The text keeps six significant digits, so 1234567 becomes "1.23457e+06", which reads back as
    // 1234570. Code that needs the exact number has to use GetItemDouble.
    EXPECT_EQ(Values(*doubles), (std::vector<std::string>{"0.1", "1.23457e+06"}));
    EXPECT_DOUBLE_EQ(doubles->GetItemDouble(0), 0.1);

    const std::shared_ptr<IDropDownList> guids = CreateDropDownList(12);
    NILO_GUID guid;
    guid.Data1 = 5;
    guid.Data4[7] = 9;
    guids->AddGuidItem(guid, "object");
    // Compared with GuidToString instead of a written-out text, so the list and the rest of the
    // code have to share one format.
    EXPECT_EQ(guids->GetItemValueText(0), GuidToString(guid));

    list->Clear();
    EXPECT_EQ(list->GetItemCount(), 0);
    // Clear takes the items away but leaves the list usable for the same type.
    EXPECT_EQ(list->GetType(), 7) << "the type stays";
}

TEST(DropDownList, GettersOutsideTheirListsAnswerNothing)
{
    const std::shared_ptr<IDropDownList> list = CreateDropDownList(7);
    // The list was made for type 7, yet it takes items of other types too. This gives one list
    // with a text at index 0, an integer at 1 and a double at 2.
    list->AddStringItem("text", "a text item");
    list->AddIntItem(42, "forty-two");
    list->AddDoubleItem(2.5, "two and a half");
    const struct
    {
        int32_t index;
        int32_t integer;
        double number;
        const char* name;
    } cases[] = {{-1, 0, 0.0, ""},           {3, 0, 0.0, ""},           {1000, 0, 0.0, ""},
                 {0, 0, 0.0, "a text item"}, {1, 42, 0.0, "forty-two"}, {2, 0, 2.5, "two and a half"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(list->GetItemInt(c.index), c.integer) << c.index;
        EXPECT_EQ(list->GetItemDouble(c.index), c.number) << c.index;
        EXPECT_EQ(list->GetItemName(c.index), c.name) << c.index;
    }
    EXPECT_EQ(list->GetItemValueText(3), "");
}

TEST(DropDownList, TheMatchOfAPropertysValueIsExact)
{
    SHierarchyHolder h;
    const auto values = h->CreateObject<CDdlValues>("Values", h->GetRoot());
    ASSERT_TRUE(values);

    const std::shared_ptr<IDropDownList> floats = CreateDropDownList(9);
    floats->AddDoubleItem(0.25, "quarter");
    floats->AddDoubleItem(0.1, "tenth");
    {
        CCapturedLog log;
        EXPECT_EQ(floats->GetItemIndex(values->FindProperty("Float", "")), -1)
            << "a float 0.1 widened to double is not the double 0.1";
        EXPECT_EQ(log.CountLine("Property value not found in DDL!"), 1);
    }
    // Added as the third item, hence the index 2 below. The exact "tenth" at index 1 is still
    // passed over.
    floats->AddDoubleItem(static_cast<double>(0.1f), "float tenth");
    EXPECT_EQ(floats->GetItemIndex(values->FindProperty("Float", "")), 2);
    // The property is a double while the list was made for floats: the values are compared, not
    // the types.
    EXPECT_EQ(floats->GetItemIndex(values->FindProperty("Double", "")), 0);

    const std::shared_ptr<IDropDownList> ints = CreateDropDownList(7);
    ints->AddIntItem(3, "three");
    ints->AddIntItem(7, "seven");
    EXPECT_EQ(ints->GetItemIndex(values->FindProperty("Int", "")), 1);

    const std::shared_ptr<IDropDownList> texts = CreateDropDownList(11);
    // The list now holds "..." at 0, CDdlFirst at 1 and CDdlUnderFirst at 2. The class asked for
    // is offered itself, because it is not flagged out of lists.
    FillClassDropDownList(texts, "CDdlFirst");
    EXPECT_EQ(texts->GetItemIndex(values->FindProperty("Text", "")), 0)
        << "\"...\" is the first item's value";
    EditFieldText(*values, "Text", "CDdlUnderFirst");
    EXPECT_EQ(texts->GetItemIndex(values->FindProperty("Text", "")), 2);
    EditFieldText(*values, "Text", "cddlunderfirst");
    // Opened before the last two lookups, so the count of 2 covers the miss by letter case and the
    // null property, which is logged like any other miss.
    CCapturedLog log;
    EXPECT_EQ(texts->GetItemIndex(values->FindProperty("Text", "")), -1) << "case counts";
    EXPECT_EQ(texts->GetItemIndex(nullptr), -1);
    EXPECT_EQ(log.CountLine("Property value not found in DDL!"), 2);
}

TEST(ClassDropDown, ABaseGivesItsDescendantsDepthFirstLastRegisteredFirst)
{
    // The siblings come in the registry's order of derived classes; each class is followed by its own.
    const std::shared_ptr<CClassTypeInfo> base = CDdlBase::GetStaticTypeInfo();
    // Only direct children count: CDdlFirst, CDdlOld and CDdlInnerBase. The grandchildren are
    // reached through them.
    ASSERT_EQ(base->GetChildCount(), 3);
    std::vector<std::string> names = {"..."};
    std::vector<std::string> values = {"..."};
    for (uint32_t i = 0; i < 3; ++i)
    {
        // The expected lists are put together in the order the registry gives, so the test does
        // not depend on which sibling was registered first.
        const std::string child(base->GetChildClass(i)->GetName());
        // Each branch is what one child adds, itself and what lies under it. CDdlOld has the mark
        // in its name but not in its value, and CDdlInnerBase adds only its child.
        const struct
        {
            const char* klass;
            std::vector<std::string> names;
            std::vector<std::string> values;
        } branches[] = {{"CDdlFirst", {"CDdlFirst", "CDdlUnderFirst"}, {"CDdlFirst", "CDdlUnderFirst"}},
                        {"CDdlOld", {"CDdlOld [DEPRECATED]", "CDdlUnderOld"}, {"CDdlOld", "CDdlUnderOld"}},
                        {"CDdlInnerBase", {"CDdlUnderInner"}, {"CDdlUnderInner"}}};
        for (const auto& branch : branches)
        {
            if (child == branch.klass)
            {
                names.insert(names.end(), branch.names.begin(), branch.names.end());
                values.insert(values.end(), branch.values.begin(), branch.values.end());
            }
        }
    }
    const std::shared_ptr<IDropDownList> list = CreateDropDownList(11);
    FillClassDropDownList(list, "CDdlBase");
    EXPECT_EQ(Names(*list), names)
        << "the bases flagged out of lists are passed over, their children are not";
    EXPECT_EQ(Values(*list), values) << "a deprecated class keeps its bare name as its value";

    FillClassDropDownList(list, "CDdlUnderOld");
    // The first filling gave "..." and five classes, six items in all. The second adds another
    // "..." at index 6 and CDdlUnderOld at 7.
    EXPECT_EQ(list->GetItemCount(), 8) << "filling again appends";
    EXPECT_EQ(list->GetItemName(6), "...");

    const std::shared_ptr<IDropDownList> unknown = CreateDropDownList(11);
    // A name the registry does not know still leaves the "..." item, so such a list is not empty.
    FillClassDropDownList(unknown, "CNoSuchClass");
    EXPECT_EQ(Names(*unknown), std::vector<std::string>{"..."});
    // No check follows: the test passes if the call with a null list simply returns.
    FillClassDropDownList(nullptr, "CDdlBase");
}

TEST(ClassDropDown, TheEnginesBuildersListTheirBases)
{
    const struct
    {
        // A plain function pointer is enough, since each builder takes no arguments and returns a
        // list that is already filled.
        std::shared_ptr<IDropDownList> (*build)();
        const char* member;
    } cases[] = {{&ActionClassDropDown, "CActionLogic"},
                 {&ConditionClassDropDown, "CCondition"},
                 {&TimerClassDropDown, "CTimer"},
                 {&NotificationPositionPairClassDropDown, "CServiceNotificationPositionPair"}};
    for (const auto& c : cases)
    {
        const std::shared_ptr<IDropDownList> list = c.build();
        ASSERT_TRUE(list) << c.member;
        EXPECT_EQ(list->GetItemValueText(0), "...");
        const std::vector<std::string> values = Values(*list);
        // Each builder offers its base class too. Counting to exactly 1 catches a base that is
        // missing as well as one that is listed twice.
        EXPECT_EQ(std::count(values.begin(), values.end(), c.member), 1) << c.member;
    }
}
} // namespace Tovra::Test
