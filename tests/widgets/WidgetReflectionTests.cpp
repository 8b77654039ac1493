// The widget unit's reflection: class records and their bases, the typed events with their connections,
// the list fields of vectors and the start-up list of class records.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "WidgetsTestSupport.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/Components/CWidgetHitmapComponent.h"
#include "core/Source/Widgets/WidgetClasses.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A widget with the two forms later widgets bring: a toggle event that carries a bool, and a list of points.
class CToggleProbe : public CWidget
{
    TV_RTTI_CLASS(CToggleProbe, CWidget)

public:
    // The entry records the argument as well as the call, so a test can tell that the bool got
    // through the event.
    void Toggled(bool on) { Journal().push_back(on ? "Toggled on" : "Toggled off"); }
    std::vector<vec2> m_Polygon;
};

TV_RTTI_IMPLEMENT(CToggleProbe, 0)

bool CToggleProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The tests find the field, the function and the event by the strings given here, so a renamed
    // string has to change in the tests too.
    type->AddField(CreateField("", "Polygon", &CToggleProbe::m_Polygon));
    type->AddFunction(CreateFunction("Toggled", &CToggleProbe::Toggled));
    // The template argument fixes the event's signature as void(bool). The bool event test depends
    // on it twice: when it casts the trigger to that type and when functions with other signatures
    // are refused.
    type->AddTrigger(CreateTrigger<bool>("OnCheckboxToggled"));
    return true;
}

namespace
{
struct SReflectionFixture
{
    // The journal is shared by the tests, so entries left by an earlier one would spoil the
    // comparisons with the whole text.
    SReflectionFixture() { Journal().clear(); }
    template <class T>
    std::shared_ptr<T> MakeObject(const std::string& name)
    {
        return Make<T>(*holder.m_Hierarchy, name, nullptr);
    }
    SHierarchyHolder holder;
};
} // namespace

TEST(WidgetReflection, ClassesCreatedByNameNameTheirBaseAndHaveNoClassFlags)
{
    // Each row names the direct base, not just some ancestor: CPanel must give CWidget, and
    // CWidget in turn CHierarchyObject2D.
    const struct
    {
        const char* name;
        const char* base;
    } cases[] = {
        {"CWidget", "CHierarchyObject2D"},
        {"CPanel", "CWidget"},
        {"CWidgetComponent", "CHierarchyObject"},
        {"CWidgetHitmapComponent", "CWidgetComponent"},
    };
    SReflectionFixture f;
    for (const auto& row : cases)
    {
        std::shared_ptr<CHierarchyObject> object = f.holder->CreateObject("O", row.name, nullptr);
        ASSERT_TRUE(object) << row.name;
        const std::shared_ptr<CClassTypeInfo>& type = object->GetTypeInfo();
        EXPECT_EQ(type->GetName(), row.name);
        // The base record is dereferenced on the next line, so a class without one has to stop the
        // test here.
        ASSERT_TRUE(type->GetBaseType()) << row.name;
        EXPECT_EQ(type->GetBaseType()->GetName(), row.base);
        EXPECT_EQ(type->GetClassFlags(), 0u) << row.name;
    }
}

TEST(WidgetReflection, StartUpListHoldsEveryWidgetClassRecordOnce)
{
    const std::span<const WidgetClassRecordGetter> records = GetWidgetClassRecords();
    std::vector<std::string> names;
    for (const WidgetClassRecordGetter getter : records)
    {
        // The getter must yield a record before its name is read in the lines below.
        ASSERT_TRUE(getter());
        // The listed record is the one the registry creates objects from.
        EXPECT_EQ(FindTypeInfo(getter()->GetName()), getter()) << getter()->GetName();
        names.emplace_back(getter()->GetName());
    }
    // The count returned must match the list, so a class that is touched but not listed, or listed
    // but not touched, shows up as a different number.
    EXPECT_EQ(TouchWidgetClasses(), records.size());
    // Sorting puts equal names side by side, where adjacent_find sees them, and is also what the
    // binary search below requires.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    // These names must be present, but the list may hold more. Adding a widget class does not
    // break this check; dropping one of these does.
    for (const char* name : {"CWidget", "CPanel", "CFader", "CThunderFader", "CFrame", "CFrameDecorator", "CShape",
                             "CWidgetContainer", "CLocalizedWidget", "CDelayedResourceWidget", "CParallaxWidget",
                             "CParallaxWidgetLayer", "CWidgetComponent", "CWidgetHitmapComponent"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
}

TEST(WidgetReflection, ClickEventKeepsItsConnectionsAndAnswersTheFiringCodes)
{
    SReflectionFixture f;
    auto widget = f.MakeObject<CWidget>("W");
    auto journal = f.MakeObject<CEventJournal>("Journal");
    // The same target and function are connected five times. Equal connections are not merged, so
    // the count must reach 5 and each of them runs when the event fires.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(widget->ConnectTriggerTo("OnClick", journal.get(), "OnClick"));
    std::shared_ptr<CTrigger> click = widget->FindTrigger("OnClick");
    ASSERT_TRUE(click);
    ASSERT_EQ(click->GetCount(), 5u);

    // Index 5 of 5 connections is past the end: refused, nothing moves.
    EXPECT_FALSE(click->RemoveAt(5));
    EXPECT_EQ(click->GetCount(), 5u);
    // Valid indexes run from 0 to 4 here, so 4 removes the last connection and leaves four for the
    // firing below.
    EXPECT_TRUE(click->RemoveAt(4));
    EXPECT_EQ(click->GetCount(), 4u);

    // Fired by name the event lacks its position: too few entries, nothing runs.
    EXPECT_EQ(widget->FireTrigger("OnClick"), kFireTooFewArguments);
    EXPECT_TRUE(Journal().empty());
    // Firing with an argument needs the typed trigger. The cast gives null if the event was
    // registered with a signature other than void(vec2).
    auto* typed = dynamic_cast<CTriggerImpl<void(vec2)>*>(click.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->FireWith(SEventCallInfo{widget}, vec2{3, 4}), kFireCalled);
    // Four connections are left after the removal, so the one position 3:4 is recorded four times.
    EXPECT_EQ(JoinJournal(), "OnClick 3:4, OnClick 3:4, OnClick 3:4, OnClick 3:4");
}

TEST(WidgetReflection, ConnectionToADestroyedTargetStaysButIsSkipped)
{
    SReflectionFixture f;
    auto widget = f.MakeObject<CWidget>("W");
    auto journal = f.MakeObject<CEventJournal>("Journal");
    ASSERT_TRUE(widget->ConnectTriggerTo("OnMouseEnter", journal.get(), "OnMouseEnter"));
    ASSERT_TRUE(widget->ConnectTriggerTo("OnDragUpdate", journal.get(), "OnDragUpdate"));
    f.holder->DestroyObject(journal);
    // The test's own pointer would keep the object alive after its removal from the hierarchy, so
    // it is dropped as well before the events fire.
    journal.reset();

    // The result differs from that of an event that ran: a connection is there, but its target is
    // gone.
    EXPECT_EQ(widget->FireTrigger("OnMouseEnter"), kFireNothingValid);
    SDragGestureEventInfo gesture;
    // This event takes the gesture as an argument and goes through the widget's own firing method,
    // so the skipping is checked on both ways of firing.
    widget->FireDragUpdate(gesture);
    EXPECT_TRUE(Journal().empty());
    // Firing does not clear out dead connections; the entry still counts after it was skipped.
    EXPECT_EQ(widget->FindTrigger("OnMouseEnter")->GetCount(), 1u);
}

TEST(WidgetReflection, BoolEventRefusesFunctionsOfAnotherSignature)
{
    SReflectionFixture f;
    auto probe = f.MakeObject<CToggleProbe>("Toggle");
    auto journal = f.MakeObject<CEventJournal>("Journal");
    CCapturedLog log;

    // Another argument, a drag record, or a result: none of them fits the event.
    const struct
    {
        CRttiClass* target;
        const char* function;
    } others[] = {{journal.get(), "OnClick"}, {journal.get(), "OnDragUpdate"}, {probe.get(), "IsEnabled"}};
    for (const auto& other : others)
    {
        EXPECT_FALSE(probe->ConnectTriggerTo("OnCheckboxToggled", other.target, other.function, false))
            << other.function;
        std::shared_ptr<CTrigger> toggled = probe->FindTrigger("OnCheckboxToggled");
        // A refused connection may leave the event not yet created or created and empty. Both are
        // accepted, which is why the null check comes first.
        EXPECT_TRUE(!toggled || toggled->GetCount() == 0u) << other.function;
    }
    // The probe is connected to itself: an object may be both the source and the target of an
    // event.
    ASSERT_TRUE(probe->ConnectTriggerTo("OnCheckboxToggled", probe.get(), "Toggled"));
    std::shared_ptr<CTrigger> toggled = probe->FindTrigger("OnCheckboxToggled");
    ASSERT_TRUE(toggled);
    EXPECT_EQ(toggled->GetCount(), 1u);
    auto* typed = dynamic_cast<CTriggerImpl<void(bool)>*>(toggled.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->FireWith(SEventCallInfo{probe}, true), kFireCalled);
    EXPECT_EQ(JoinJournal(), "Toggled on");

    // Connections copy only between events of one signature.
    ASSERT_TRUE(probe->ConnectTriggerTo("OnClick", journal.get(), "OnClick"));
    std::shared_ptr<CTrigger> click = probe->FindTrigger("OnClick");
    // The source carries a vec2 and the target a bool, so nothing is copied. The count on the next
    // line shows that the refusal also left the existing connection in place.
    EXPECT_FALSE(toggled->CopyFrom(click.get(), false));
    EXPECT_EQ(toggled->GetCount(), 1u);
}

TEST(WidgetReflection, PointListsReadFromTextAndRefuseInsertsPastTheEnd)
{
    SReflectionFixture f;
    auto probe = f.MakeObject<CToggleProbe>("Toggle");
    std::shared_ptr<IProperty> polygon = probe->FindProperty("Polygon", "");
    std::shared_ptr<CClassField> field = probe->GetTypeInfo()->FindField("Polygon");
    ASSERT_TRUE(polygon && field);

    // The rows run on one probe, so they also show that reading text replaces the old list: the
    // empty text follows a row that left two points and must leave none. Empty parts between bars
    // are skipped, and 5, which has no second coordinate, gives the point 0:0.
    const struct
    {
        const char* text;
        std::vector<vec2> expected;
    } cases[] = {
        {"1:2|3:4", {{1, 2}, {3, 4}}},
        {"1:2||3:4|", {{1, 2}, {3, 4}}},
        {"", {}},
        {"5", {{0, 0}}},
    };
    for (const auto& row : cases)
    {
        EXPECT_TRUE(field->SetFromString(probe.get(), row.text)) << row.text;
        EXPECT_EQ(probe->m_Polygon, row.expected) << row.text;
    }

    // The last row left a single point behind, so the list is set anew. With two elements the
    // valid insert positions are 0, 1 and 2, and 3 is the first one refused.
    probe->m_Polygon = {{1, 2}, {3, 4}};
    EXPECT_FALSE(polygon->InsertDefaultElement(3));
    const vec2 point{7, 8};
    // The element is passed as an untyped pointer, so the type id has to go with it. Here the
    // property's own id is used and the index is the sole reason to refuse.
    EXPECT_FALSE(polygon->InsertElement(3, &point, polygon->GetFieldTypeId()));
    EXPECT_FALSE(polygon->SetElementText(3, "9:9"));
    EXPECT_EQ(probe->m_Polygon.size(), 2u);
    // At the length the element is appended; inside, the later ones move up.
    EXPECT_TRUE(polygon->InsertDefaultElement(2));
    EXPECT_TRUE(polygon->InsertElement(0, &point, polygon->GetFieldTypeId()));
    // Starting from 1:2 and 3:4, the default point is added at the end, then 7:8 goes in at the
    // front and moves the other three up by one.
    EXPECT_EQ(probe->m_Polygon, (std::vector<vec2>{{7, 8}, {1, 2}, {3, 4}, {0, 0}}));
}

TEST(WidgetEvents, FiringWithoutConnectionsLooksNothingUpAndAllocatesNothing)
{
    SReflectionFixture f;
    auto widget = f.MakeObject<CWidget>("W");
    auto probe = f.MakeObject<CToggleProbe>("Toggle");
    SDragGestureEventInfo drag;
    SGrabGestureEventInfo grab;
    // One pass makes 11 firing calls on its target: a press and a release for three buttons, and
    // five more events. No connection is made on either widget in this test.
    auto fireAll = [&](CWidget& target)
    {
        for (int32_t button : {MOUSE_CODE_LEFT, MOUSE_CODE_RIGHT, MOUSE_CODE_MIDDLE})
        {
            target.FireMouseButtonDown(button, vec2{1, 1});
            target.FireMouseButtonUp(button, vec2{1, 1});
        }
        target.FireMouseMoveOver(vec2{1, 1});
        target.FireDragUpdate(drag);
        target.FireGrabUpdate(grab);
        target.FireRotateUpdate(drag);
        target.FireZoomUpdate(drag);
    };
    // The first event of each class finds its definitions.
    fireAll(*widget);
    fireAll(*probe);
    // Counting starts after one pass over each widget, because the first pass may allocate while
    // it looks up definitions.
    const CAllocationCount count;
    // A hundred rounds over two widgets make 2200 firing calls, so even an occasional allocation
    // has a chance to show.
    for (int i = 0; i < 100; ++i)
    {
        fireAll(*widget);
        fireAll(*probe);
    }
    EXPECT_EQ(count.Made(), 0);
}
} // namespace Tovra::Test
