// The controls' class records: each class is made by its name and derives from the base the engine's
// registrations give it; down-casts and references of the classes other objects point at give nothing for an
// object of another class; and a button's update, the per-frame path of every screen, allocates nothing.
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CDragWidget.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "core/Source/Widgets/CSlider.h"
#include "core/Source/Widgets/CSliderElement.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_BindingsEnvironment = AddGameEnvironment();

class BindingsTest : public CControlsFixture
{
};
} // namespace

TEST_F(BindingsTest, EachControlIsMadeByNameOnItsBase)
{
    const struct
    {
        const char* name;
        const char* base;
    } cases[] = {
        {"CButton", "CWidget"},          {"CToggleButton", "CButton"},   {"CCheckbox", "CWidget"},
        {"CRadioGroup", "CWidget"},      {"CSlider", "CPanel"},          {"CSliderElement", "CPanel"},
        {"CScrollBar", "CWidget"},       {"CScrollImage", "CWidget"},    {"CDragWidget", "CWidget"},
        {"CBaseProgressBar", "CWidget"}, {"CProgressBar", "CBaseProgressBar"},
        {"CProgressScenario", "CBaseProgressBar"},
    };
    LoadControls("");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(c.name);
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->GetBaseClass(), nullptr);
        EXPECT_EQ(type->GetBaseClass()->GetName(), c.base);
        const std::shared_ptr<CHierarchyObject> made =
            hierarchy->CreateObject(std::string("Made") + c.name, c.name, hierarchy->GetRoot());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeInfo()->GetName(), c.name);
    }
}

TEST_F(BindingsTest, DownCastsAndReferencesGiveNothingForAnotherClass)
{
    LoadControls("");
    const auto bar = hierarchy->CreateObject<CScrollBar>("Bar", hierarchy->GetRoot());
    const auto knob = hierarchy->CreateObject<CSliderElement>("Knob", hierarchy->GetRoot());
    const auto card = hierarchy->CreateObject<CDragWidget>("Card", hierarchy->GetRoot());
    const auto button = hierarchy->CreateObject<CButton>("Button", hierarchy->GetRoot());
    ASSERT_TRUE(bar && knob && card && button);
    const std::shared_ptr<CHierarchyObject> asObject = button;

    EXPECT_EQ(DynamicCast<CScrollBar>(asObject), nullptr);
    EXPECT_EQ(DynamicCast<CSliderElement>(asObject), nullptr);
    EXPECT_EQ(DynamicCast<CDragWidget>(asObject), nullptr);
    EXPECT_EQ(DynamicCast<CScrollBar>(std::shared_ptr<CHierarchyObject>(bar)), bar);

    // A reference written to one class and read as another resolves to nothing.
    reference_ptr<CHierarchyObject> toButton(asObject);
    EXPECT_EQ(reference_ptr<CScrollBar>(toButton).lock(), nullptr);
    EXPECT_EQ(reference_ptr<CSliderElement>(toButton).lock(), nullptr);
    EXPECT_EQ(reference_ptr<CDragWidget>(toButton).lock(), nullptr);
    EXPECT_EQ(reference_ptr<CScrollBar>(bar).lock(), bar);

    // A slider whose "Slider panel" names a button wires nothing and keeps clicks working.
    const auto slider = hierarchy->CreateObject<CSlider>("Slider", hierarchy->GetRoot());
    ASSERT_NE(slider, nullptr);
    EditFieldText(*slider, "Slider panel", GuidToString(button->GetGuid()));
    EXPECT_EQ(slider->GetSliderPanel(), nullptr);
    slider->OnLoad();
    EXPECT_EQ(button->FindTrigger("OnSliderDragStart"), nullptr);

    // The slider's drag functions exist only on sliders: a knob's event connected by their name to another
    // class connects nothing, and the knob's drag calls nothing there.
    EXPECT_FALSE(knob->ConnectTriggerTo("OnSliderDragStart", button.get(), "DoDragStart", false));
    EXPECT_TRUE(knob->ConnectTriggerTo("OnSliderDragStart", slider.get(), "DoDragStart", false));
    SDragGestureEventInfo drag = DragAt({1.0f, 1.0f});
    knob->FireDragStart(drag);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(BindingsTest, ButtonUpdatesAllocateNothing)
{
    std::string buttons;
    for (int i = 0; i < 20; ++i)
        buttons += Object("B" + std::to_string(i), "CButton", 10 + i,
                          Size(100, 40) + Prop("Graphics.Texture Name (up)", "up.png") +
                              Prop("Graphics.Texture Name (over)", "over.png") + Prop("Graphics.Caption", "WXYZ") +
                              Prop("Graphics.Font Name", "label"));
    LoadControls(buttons);
    // Settle the captions and the first frames' work.
    Frame();
    Frame();
    const auto first = Find<CButton>("B0");
    ASSERT_NE(first, nullptr);
    const long before = AllocationsOfThisThread();
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_EQ(AllocationsOfThisThread() - before, 0);
}
} // namespace Tovra::Test
