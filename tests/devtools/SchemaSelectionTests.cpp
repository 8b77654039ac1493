// The editor's multi-object selection over real widgets: the class they share, the properties it offers,
// reads from the first object and writes to all, calls on the first, and what removing or destroying a
// selected object does to both.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Root/nilo.h"
#include "core/Source/SchemaAndProperty/CSchemaSelection.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Widgets are created in a real hierarchy, put into one selection, and then checked from two
// sides: through the selection's merged property entries and through the widgets' own properties,
// so a write that fails to reach a widget shows up. The fixture carries the hierarchy and the
// selection for one test, and the order in which objects are added decides which one answers reads
// and calls. After a change to the set of objects, the tests look entries up again instead of
// reusing earlier ones. The last test builds an entry by hand and needs no fixture.
constexpr const char* kGraphics = "|General|Graphics";

struct SSelectionFixture
{
    SSelectionFixture()
        : m_Hierarchy(CHierarchy::Create(true, false)), m_Selection(EngineRoot()->CreateSchemaSelection())
    {
    }
    // Runs while both members still exist. Widgets a test holds in locals declared after the
    // fixture have already been released by then, because locals are destroyed in reverse order.
    ~SSelectionFixture() { m_Hierarchy->Finalize(); }
    template <class T>
    std::shared_ptr<T> Make(const std::string& name)
    {
        // The cast is unchecked. It holds because the same T supplies the type info the object is
        // created from; a null result would pass through as null.
        return std::static_pointer_cast<T>(
            m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), m_Hierarchy->GetRoot()));
    }
    void Select(std::initializer_list<std::shared_ptr<CRttiClass>> objects)
    {
        // List order becomes selection order, so the first element is the one that reads and calls
        // use. The list's own shared pointers end with the call and do not keep a widget alive
        // later.
        for (const std::shared_ptr<CRttiClass>& object : objects)
            m_Selection->AddObject(object);
    }
    // Declared before the selection, so it is built first and released last.
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CSchemaSelection> m_Selection;
};

float WidthOf(const std::shared_ptr<CHierarchyObject>& object)
{
    // Reads the widget's own property, bypassing the selection. The result of the lookup is
    // dereferenced unchecked, so the object must have a Width in this group.
    return object->FindProperty("Width", kGraphics)->GetFloat();
}
} // namespace

TEST(SchemaSelection, OneObjectOffersEachOfItsPropertiesInItsOrder)
{
    SSelectionFixture fixture;
    auto panel = fixture.Make<CPanel>("Panel");
    fixture.m_Selection->AddObject(panel);
    fixture.m_Selection->AddObject(panel);
    EXPECT_EQ(fixture.m_Selection->GetObjectCount(), 1u) << "the same object twice is one entry";
    // Stops the test on a mismatch, since the loop below uses the panel's count to index the
    // selection.
    ASSERT_EQ(fixture.m_Selection->GetPropertyCount(), panel->GetPropertyCount());
    for (uint32_t i = 0; i < panel->GetPropertyCount(); ++i)
        EXPECT_EQ(fixture.m_Selection->GetProperty(i)->GetFullName(), panel->GetProperty(i)->GetFullName())
            << i;
    EXPECT_EQ(fixture.m_Selection->GetClassName(), "CPanel");
    // Even with a single object selected, the name, GUID and connections stay empty; the class
    // name is still filled in.
    EXPECT_EQ(fixture.m_Selection->GetObjectName(), "");
    EXPECT_EQ(fixture.m_Selection->GetGuid(), NILO_GUID{});
    EXPECT_EQ(fixture.m_Selection->GetConnectionCount(), 0u);
    EXPECT_TRUE(fixture.m_Selection->HasFieldGroup(kGraphics));
    EXPECT_FALSE(fixture.m_Selection->HasFieldGroup("|No such group"));
}

// A panel is the shallower class, so it is tried first; the label is no panel, so the widget both are is
// the common class, and only the widget's properties and those of its bases remain.
TEST(SchemaSelection, APanelAndALabelShareTheWidgetsProperties)
{
    SSelectionFixture fixture;
    auto panel = fixture.Make<CPanel>("Panel");
    auto label = fixture.Make<CLabel>("Label");
    fixture.Select({panel, label});
    ASSERT_EQ(fixture.m_Selection->GetCommonClass(), CWidget::GetStaticTypeInfo());
    EXPECT_EQ(fixture.m_Selection->GetClassName(), "CWidget");
    EXPECT_EQ(fixture.m_Selection->GetPropertyCount(), CWidget::GetStaticTypeInfo()->GetFields().size());
    for (uint32_t i = 0; i < fixture.m_Selection->GetPropertyCount(); ++i)
    {
        std::shared_ptr<CPropertySelection> entry = fixture.m_Selection->GetPropertySelection(i);
        // The direction matters: the widget class is asked whether it is a kind of the owner. A
        // property declared on one of its bases passes, one declared by the panel or the label
        // fails.
        EXPECT_TRUE(CWidget::GetStaticTypeInfo()->IsKindOf(entry->GetOwnerClass().get()))
            << entry->GetFullName();
        EXPECT_EQ(entry->GetMemberCount(), 2u) << entry->GetFullName();
    }
    EXPECT_FALSE(fixture.m_Selection->FindProperty("Texture Name", ""));
}

TEST(SchemaSelection, WritesReachEveryObjectAndReadsAnswerTheFirst)
{
    SSelectionFixture fixture;
    auto first = fixture.Make<CPanel>("First");
    auto second = fixture.Make<CPanel>("Second");
    fixture.Select({first, second});
    // The downcast is needed for HasMixedValues. A failed lookup stays null through it and is
    // caught by the assertion.
    auto width =
        std::static_pointer_cast<CPropertySelection>(fixture.m_Selection->FindProperty("Width", kGraphics));
    ASSERT_TRUE(width);
    EXPECT_TRUE(width->SetValue(40.0f));
    EXPECT_FLOAT_EQ(WidthOf(first), 40.0f);
    EXPECT_FLOAT_EQ(WidthOf(second), 40.0f);
    EXPECT_FALSE(width->HasMixedValues());

    // Writes to the second panel directly, so the two now hold 40 and 7. The entry reports them as
    // mixed and still reads 40, the first panel's value.
    second->FindProperty("Width", kGraphics)->SetValue(7.0f);
    EXPECT_TRUE(width->HasMixedValues());
    EXPECT_FLOAT_EQ(width->GetFloat(), 40.0f);
    EXPECT_EQ(width->GetName(), "Width");
    EXPECT_EQ(width->GetObject(), nullptr) << "a selection has no single owner";

    // The text is parsed and written to both panels, so 40 and 7 become 12.5 and the values agree
    // again.
    EXPECT_TRUE(width->SetValueFromText("12.5"));
    EXPECT_FLOAT_EQ(WidthOf(second), 12.5f);
    EXPECT_FALSE(width->HasMixedValues());
}

TEST(SchemaSelection, AReflectedCallRunsOnTheFirstLiveObjectOnly)
{
    SSelectionFixture fixture;
    auto first = fixture.Make<CPanel>("First");
    auto second = fixture.Make<CPanel>("Second");
    auto third = fixture.Make<CPanel>("Third");
    fixture.Select({first, second, third});
    EXPECT_TRUE(fixture.m_Selection->FindFunction("Hide"));
    ASSERT_TRUE(fixture.m_Selection->CallFunction("Hide", nullptr, 0, nullptr));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(third->IsVisible());

    // The first object goes: its entry answers empty until the next call prunes it, and that call runs on
    // the next one.
    fixture.m_Hierarchy->DestroyObject(first);
    // This local would keep the panel alive after the hierarchy lets it go, so it is dropped
    // before the entry is expected to be empty.
    first.reset();
    // Asking for the count does not prune: it is still 3 while index 0 yields null, so code that
    // walks the selection must accept null objects.
    EXPECT_EQ(fixture.m_Selection->GetObjectCount(), 3u);
    EXPECT_FALSE(fixture.m_Selection->GetObject(0));
    ASSERT_TRUE(fixture.m_Selection->CallFunction("Hide", nullptr, 0, nullptr));
    EXPECT_EQ(fixture.m_Selection->GetObjectCount(), 2u);
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(third->IsVisible());

    fixture.m_Selection->Clear();
    EXPECT_FALSE(fixture.m_Selection->CallFunction("Hide", nullptr, 0, nullptr));
    EXPECT_EQ(fixture.m_Selection->GetPropertyCount(), 0u);
    EXPECT_EQ(fixture.m_Selection->GetClassName(), "");
}

// Removing the label makes the panel the class again and its own fields come back at the end; the
// removed label no longer receives the writes. Selecting another label drops the panel's entries again.
TEST(SchemaSelection, RemovingAnObjectRebuildsTheEntriesAndStopsItsWrites)
{
    SSelectionFixture fixture;
    auto panel = fixture.Make<CPanel>("Panel");
    auto label = fixture.Make<CLabel>("Label");
    fixture.Select({panel, label});
    // The number of widget properties. It serves below as the index where the panel's own entries
    // start, and at the end as the count to return to.
    const uint32_t shared = fixture.m_Selection->GetPropertyCount();

    fixture.m_Selection->RemoveObject(label.get());
    ASSERT_EQ(fixture.m_Selection->GetCommonClass(), CPanel::GetStaticTypeInfo());
    EXPECT_EQ(fixture.m_Selection->GetPropertyCount(), CPanel::GetStaticTypeInfo()->GetFields().size());
    // The panel's own fields follow the widget's.
    auto texture = fixture.m_Selection->FindProperty("Texture Name", "");
    ASSERT_TRUE(texture);
    bool afterShared = false;
    // Compares pointers, not names: the entry found by name must be the same object as the one at
    // an index past the shared ones.
    for (uint32_t i = shared; i < fixture.m_Selection->GetPropertyCount(); ++i)
        afterShared = afterShared || fixture.m_Selection->GetProperty(i) == texture;
    EXPECT_TRUE(afterShared);

    // Looked up after the removal, so the entry belongs to the rebuilt set.
    auto width = fixture.m_Selection->FindProperty("Width", kGraphics);
    ASSERT_TRUE(width);
    width->SetValue(33.0f);
    EXPECT_FLOAT_EQ(WidthOf(panel), 33.0f);
    // The label's width was never set here, so this relies on a new label not starting at 33.
    EXPECT_NE(WidthOf(label), 33.0f) << "the removed label is out of the selection's writes";

    auto other = fixture.Make<CLabel>("Other");
    fixture.m_Selection->AddObject(other);
    EXPECT_EQ(fixture.m_Selection->GetCommonClass(), CWidget::GetStaticTypeInfo());
    EXPECT_EQ(fixture.m_Selection->GetPropertyCount(), shared);
    EXPECT_FALSE(fixture.m_Selection->FindProperty("Texture Name", ""));
}

TEST(SchemaSelection, ADestroyedObjectIsSkippedWhenTheClassIsFound)
{
    SSelectionFixture fixture;
    auto label = fixture.Make<CLabel>("Label");
    auto panel = fixture.Make<CPanel>("Panel");
    auto other = fixture.Make<CPanel>("Other");
    // The label goes first, so the object destroyed below is the one at the front of the
    // selection.
    fixture.Select({label, panel, other});
    EXPECT_EQ(fixture.m_Selection->GetCommonClass(), CWidget::GetStaticTypeInfo());
    fixture.m_Hierarchy->DestroyObject(label);
    label.reset();
    // Null names no object to remove. After this call the class must come from the two panels
    // alone, with the dead label ignored.
    fixture.m_Selection->RemoveObject(nullptr);
    EXPECT_EQ(fixture.m_Selection->GetCommonClass(), CPanel::GetStaticTypeInfo());
    auto width = fixture.m_Selection->FindProperty("Width", kGraphics);
    ASSERT_TRUE(width);
    EXPECT_TRUE(width->SetValue(21.0f));
    EXPECT_FLOAT_EQ(WidthOf(panel), 21.0f);
    EXPECT_FLOAT_EQ(WidthOf(other), 21.0f);
    // No expectation follows; the call just has to return with a destroyed object among those that
    // were selected.
    fixture.m_Selection->Sync();
}

TEST(SchemaSelection, AnEmptyEntryAnswersItsDefaults)
{
    // Built from null and given no members, so the answers below are fallbacks, not values read
    // from an object.
    CPropertySelection empty(nullptr);
    EXPECT_EQ(empty.GetEditorKind(), 1);
    EXPECT_EQ(empty.GetElementCount(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.GetDecimalDigits(), 2);
    EXPECT_FLOAT_EQ(empty.GetStep(), 0.1f);
    EXPECT_FLOAT_EQ(empty.GetDisplayScale(), 1.0f);
    EXPECT_EQ(empty.GetName(), "");
    // With no members the two setters differ: SetValue reports failure while SetText reports
    // success, so a true from SetText does not prove that anything was written.
    EXPECT_FALSE(empty.SetValue(1.0f));
    EXPECT_TRUE(empty.SetText("x"));
    EXPECT_FALSE(empty.HasMixedValues());
    EXPECT_EQ(empty.GetMemberCount(), 0u);
    // Index 0 is already past the end here, and the answer is an empty pointer.
    EXPECT_FALSE(empty.GetMember(0));
}
} // namespace Tovra::Test
