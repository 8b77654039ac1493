/*
 * Turns a compile-time list of getter functions into a start-up pass over the widget classes' type
 * records. The array holds only function addresses, so nothing runs until someone calls through
 * it. One function hands the list out as a view, leaving the calls to its caller; the other walks
 * it, calls every getter and counts the records that came back non-null. Both read the same
 * constant array and keep no state of their own.
 */
#include "core/Source/Widgets/WidgetClasses.h"

#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CDragWidget.h"
#include "core/Source/Widgets/CEditBox.h"
#include "core/Source/Widgets/CFader.h"
#include "core/Source/Widgets/CFrame.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CLabelWithBackground.h"
#include "core/Source/Widgets/CLoadingLabel.h"
#include "core/Source/Widgets/CLipsync.h"
#include "core/Source/Widgets/CLocalizedWidget.h"
#include "core/Source/Widgets/CMarginLabel.h"
#include "core/Source/Widgets/CMoviePanel.h"
#include "core/Source/Widgets/CMoviePanel2.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CPanelVariants.h"
#include "core/Source/Widgets/CParallaxWidget.h"
#include "core/Source/Widgets/CProgressBar.h"
#include "core/Source/Widgets/CProgressScenario.h"
#include "core/Source/Widgets/CRadioGroup.h"
#include "core/Source/Widgets/CRotor.h"
#include "core/Source/Widgets/CRotor2.h"
#include "core/Source/Widgets/CRotor2Element.h"
#include "core/Source/Widgets/CRuntimeFontLabel.h"
#include "core/Source/Widgets/CScrollArea.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "core/Source/Widgets/CScrollImage.h"
#include "core/Source/Widgets/CShape.h"
#include "core/Source/Widgets/CSlider.h"
#include "core/Source/Widgets/CSliderElement.h"
#include "core/Source/Widgets/CText.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "core/Source/Widgets/CToolBox.h"
#include "core/Source/Widgets/CVersionLabel.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Widgets/CWidgetContainer.h"
#include "core/Source/Widgets/Components/CWidgetComponent.h"
#include "core/Source/Widgets/Components/CWidgetHitmapComponent.h"

namespace Tovra
{
namespace
{
// The array's size comes from its initializers, so a new class needs only its line here and the
// include that declares it. Taking a getter's address also makes the linker resolve that function,
// which pulls in the class's object file even when it sits in a static library and nothing else
// names the class. An entry listed twice would be called and counted twice.
constexpr WidgetClassRecordGetter kWidgetClassRecords[] = {
    &CPanel::GetStaticTypeInfo,
    &CUVPanel::GetStaticTypeInfo,
    &CSkewPanel::GetStaticTypeInfo,
    &CSnapPanel::GetStaticTypeInfo,
    &CWidePanel::GetStaticTypeInfo,
    &CFullscreenPanel::GetStaticTypeInfo,
    &CFader::GetStaticTypeInfo,
    &CThunderFader::GetStaticTypeInfo,
    &CFrame::GetStaticTypeInfo,
    &CFrameDecorator::GetStaticTypeInfo,
    &CWidget::GetStaticTypeInfo,
    &CShape::GetStaticTypeInfo,
    &CWidgetContainer::GetStaticTypeInfo,
    &CLocalizedWidget::GetStaticTypeInfo,
    &CDelayedResourceWidget::GetStaticTypeInfo,
    &CParallaxWidget::GetStaticTypeInfo,
    &CParallaxWidgetLayer::GetStaticTypeInfo,
    &CBaseLabel::GetStaticTypeInfo,
    &CLabel::GetStaticTypeInfo,
    &CContextLabel::GetStaticTypeInfo,
    &CDebugLabel::GetStaticTypeInfo,
    &CDynamicLabel::GetStaticTypeInfo,
    &CText::GetStaticTypeInfo,
    &CCommentLabel::GetStaticTypeInfo,
    &CLabelWithBackground::GetStaticTypeInfo,
    &CLoadingLabel::GetStaticTypeInfo,
    &CVersionLabel::GetStaticTypeInfo,
    &CMarginLabel::GetStaticTypeInfo,
    &CRuntimeFontLabel::GetStaticTypeInfo,
    &CWidgetComponent::GetStaticTypeInfo,
    &CWidgetHitmapComponent::GetStaticTypeInfo,
    &CButton::GetStaticTypeInfo,
    &CToggleButton::GetStaticTypeInfo,
    &CCheckbox::GetStaticTypeInfo,
    &CRadioGroup::GetStaticTypeInfo,
    &CSlider::GetStaticTypeInfo,
    &CSliderElement::GetStaticTypeInfo,
    &CScrollBar::GetStaticTypeInfo,
    &CScrollImage::GetStaticTypeInfo,
    &CDragWidget::GetStaticTypeInfo,
    &CBaseProgressBar::GetStaticTypeInfo,
    &CProgressBar::GetStaticTypeInfo,
    &CProgressScenario::GetStaticTypeInfo,
    &CEditBox::GetStaticTypeInfo,
    &CScrollArea::GetStaticTypeInfo,
    &CToolBox::GetStaticTypeInfo,
    &CRotorElement::GetStaticTypeInfo,
    &CRotor::GetStaticTypeInfo,
    &CRotor2Element::GetStaticTypeInfo,
    &CRotor2Tag::GetStaticTypeInfo,
    &CRotor2PriceDropTag::GetStaticTypeInfo,
    &CRotor2::GetStaticTypeInfo,
    &CMoviePanel::GetStaticTypeInfo,
    &CMoviePanel2::GetStaticTypeInfo,
    &CLipsync::GetStaticTypeInfo,
};
} // namespace

// The view points at an array with static storage, so it stays valid for the whole run and may be
// kept; making it calls no getter.
std::span<const WidgetClassRecordGetter> GetWidgetClassRecords()
{
    return kWidgetClassRecords;
}

// The call to each getter is the purpose, the count a by-product. A null record is left out of the
// count without ending the walk: with two null records, the result is the list's size less two.
// Comparing the result with the size of GetWidgetClassRecords() therefore tells whether every
// record exists.
uint32_t TouchWidgetClasses()
{
    uint32_t present = 0;
    for (const WidgetClassRecordGetter getter : kWidgetClassRecords)
    {
        // Tests the shared pointer by reference, so no ownership is taken here.
        if (getter())
            ++present;
    }
    return present;
}
} // namespace Tovra
