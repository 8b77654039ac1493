/*
 * Drives a two-state box drawn from five images. Clicks, touch releases and SetChecked meet in
 * Toggle, which picks Check or Uncheck; those two change the flag, redraw, then announce the
 * change through actions and triggers. Handlers never pick an image themselves: they update the
 * hover, press or checked flag where needed and call UpdateImages, which works out what is shown
 * from those flags and the widget's enabled and visible state. LoadGraphics has to run first,
 * because UpdateImages skips slots that hold no image.
 */
#include "core/Source/Widgets/CCheckbox.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CRadioGroup.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCheckbox, 0)

SFieldHandle CCheckbox::s_CheckedField;

const std::string& CCheckbox::TextureOf(EBoxImage slot) const
{
    switch (slot)
    {
    case BOX_BKG_DISABLED:
        return m_BkgDisabledTexture;
    case BOX_BKG_ENABLED:
        return m_BkgEnabledTexture;
    case BOX_OVER_OR_PRESS:
        return m_OverOrPressTexture;
    case BOX_MARK_DISABLED:
        return m_MarkDisabledTexture;
    default:
        return m_MarkEnabledTexture;
    }
}

void CCheckbox::Check()
{
    // Checking a checked box does nothing, so actions and triggers fire once per change.
    if (m_Checked)
        return;
    // The group is called first, so it has dealt with the other members before this box announces
    // its own check. Without a live group the lock gives null and the box acts alone.
    if (std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock())
        group->UncheckOthers(this);
    m_Checked = true;
    UpdateImages();
    // The flag and images are already up to date here, so a handler that reads the box sees the
    // new state.
    FireActions("OnCheck");
    FireTrigger("OnCheck");
    FireTriggerWith<bool>(*this, "OnCheckboxToggled", true);
}

// Does not consult the group, so a direct call can clear the checked member that Toggle would
// keep.
void CCheckbox::Uncheck()
{
    if (!m_Checked)
        return;
    m_Checked = false;
    UpdateImages();
    FireActions("OnUncheck");
    FireTrigger("OnUncheck");
    FireTriggerWith<bool>(*this, "OnCheckboxToggled", false);
}

void CCheckbox::Toggle()
{
    if (!m_Checked)
        Check();
    // The checked member of a group stays checked until another member is checked.
    else if (!m_RadioGroup.lock())
        Uncheck();
}

void CCheckbox::SetChecked(bool checked)
{
    // A real change goes through Toggle and so fires events. Passing false to a checked box in a
    // live group leaves it checked.
    if (checked != m_Checked)
        Toggle();
}

// Sets the flag and redraws only: no action or trigger fires and the group is not called, so
// keeping a group consistent is left to the caller.
void CCheckbox::SetCheckedState(bool checked)
{
    m_Checked = checked;
    UpdateImages();
}

void CCheckbox::UpdateImage(EBoxImage slot, const std::string& texture)
{
    UpdateStateImage(*this, m_Images[slot], texture, m_BlendMode, GetColorAbsolute());
}

void CCheckbox::LoadGraphics()
{
    // Visibility is not decided here, so callers follow with UpdateImages.
    for (int32_t slot = 0; slot < BOX_IMAGE_COUNT; ++slot)
        UpdateImage(static_cast<EBoxImage>(slot), TextureOf(static_cast<EBoxImage>(slot)));
}

void CCheckbox::UpdateImages()
{
    const bool visible = IsVisible();
    const bool enabled = IsEnabled();
    // Entries stand in EBoxImage order, as one index serves this table and m_Images. A visible,
    // enabled, checked box without hover or press gives false, true, false, false, true; a hidden
    // box gives five times false.
    const bool shown[BOX_IMAGE_COUNT] = {
        visible && !enabled,
        visible && enabled,
        visible && enabled && (m_Hovered || m_Pressed),
        visible && !enabled && m_Checked,
        visible && enabled && m_Checked,
    };
    for (int32_t slot = 0; slot < BOX_IMAGE_COUNT; ++slot)
    {
        if (m_Images[slot])
            m_Images[slot]->SetVisible(shown[slot]);
    }
}

void CCheckbox::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    m_Hovered = true;
    UpdateImages();
    if (PlaysMechanicsSounds())
        PlayGameSound(kOverSound);
}

void CCheckbox::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_Hovered = false;
    UpdateImages();
}

void CCheckbox::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
    // Any mouse button gives the pressed look; the toggle itself waits for a left click in
    // FireClickEvents.
    m_Pressed = true;
    UpdateImages();
}

void CCheckbox::FireMouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonUp(button, position);
    m_Pressed = false;
    UpdateImages();
}

void CCheckbox::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT)
        return;
    Toggle();
    // The sound answers the click, not the change: a checked group member plays it although Toggle
    // left it alone.
    if (PlaysMechanicsSounds())
        PlayGameSound(kClickSound);
}

namespace
{
bool IsCheckboxTouchPress(const SGestureEventInfo& gesture)
{
    return gesture.device == GESTURE_DEVICE_TOUCH && gesture.type == GESTURE_PRESS;
}
} // namespace

void CCheckbox::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (!IsCheckboxTouchPress(gesture))
        return;
    m_Pressed = true;
    UpdateImages();
}

void CCheckbox::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (!IsCheckboxTouchPress(gesture))
        return;
    // Cleared before Toggle, so the redraw and the handlers run by Check or Uncheck already find
    // the box released.
    m_Pressed = false;
    Toggle();
    // Still needed after Toggle, which does not redraw when it keeps a checked group member; the
    // press image would stay up.
    UpdateImages();
}

void CCheckbox::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (!IsCheckboxTouchPress(gesture))
        return;
    // A cancelled press ends without Toggle, so the checked state stays and no event fires.
    m_Pressed = false;
    UpdateImages();
}

void CCheckbox::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_PRESS);
}

void CCheckbox::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    UpdateImages();
}

void CCheckbox::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    RegisterMechanicsSound(kClickSound);
    RegisterMechanicsSound(kOverSound);
}

void CCheckbox::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // For a box being loaded, OnLoad does the two steps below instead.
    if (loading)
        return;
    LoadGraphics();
    UpdateImages();
}

void CCheckbox::OnLoad()
{
    CWidget::OnLoad();
    LoadGraphics();
    UpdateImages();
}

// An edit of "Checked" only redraws here; the events and the group call belong to Check and
// Uncheck.
void CCheckbox::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (name == "Enabled" || name == "Visible")
    {
        // A box that can no longer be reached loses its hover and press at once.
        if (!IsEnabled() || !IsVisible())
        {
            // Kept flags would bring the over image back once the box is enabled or shown again,
            // even with the pointer elsewhere.
            m_Hovered = false;
            m_Pressed = false;
        }
        UpdateImages();
    }
    else if (name == "Checked")
        UpdateImages();
    else if (name == "Width" || name == "Height" || name == "Alpha Blend Mode")
    {
        for (const auto& image : m_Images)
        {
            if (!image || !gfx)
                continue;
            if (name == "Alpha Blend Mode")
                image->SetBlendMode(static_cast<int32_t>(m_BlendMode));
            else
                SetDrawableSize(*image, vec2{m_Width, m_Height});
        }
    }
    else if (name == "Bkg Disabled Texture" || name == "Bkg Enabled Texture" || name == "Over Or Press Texture" ||
             name == "Mark Disabled Texture" || name == "Mark Enabled Texture")
    {
        // In play the looks are content's; only an edit reloads them.
        if (!IsInEditor())
            return;
        LoadGraphics();
        UpdateImages();
    }
}

void CCheckbox::Destroy()
{
    for (auto& image : m_Images)
    {
        // The image leaves the renderer while the slot still holds it; the emptied slot is then
        // skipped by any later UpdateImages.
        if (image)
            RemoveGfx(image);
        image.reset();
    }
    CWidget::Destroy();
}

bool CCheckbox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Alpha Blend Mode", &CCheckbox::m_BlendMode)) | FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method.");
    s_CheckedField.Set(type->AddField(CreateField("", "Checked", &CCheckbox::m_Checked)));
    // OnPropertyChange compares these names as text, so a rename must be made in both places.
    const struct
    {
        const char* name;
        std::string CCheckbox::*member;
    } textures[] = {
        {"Bkg Disabled Texture", &CCheckbox::m_BkgDisabledTexture},
        {"Bkg Enabled Texture", &CCheckbox::m_BkgEnabledTexture},
        {"Over Or Press Texture", &CCheckbox::m_OverOrPressTexture},
        {"Mark Disabled Texture", &CCheckbox::m_MarkDisabledTexture},
        {"Mark Enabled Texture", &CCheckbox::m_MarkEnabledTexture},
    };
    for (const auto& texture : textures)
    {
        type->AddField(CreateField("", texture.name, texture.member)) | FieldFlags(kFieldFileName) |
            FieldFileFilter(kImageFileFilter);
    }
    type->AddField(
        CreateFlagField("Logic", "Plays mechanics sounds", &CCheckbox::m_BoolFields, kPlaysMechanicsSoundsBit));
    // The same strings are passed to FireActions and FireTrigger in Check and Uncheck, and must
    // stay equal to them.
    for (const char* name : {"OnCheck", "OnUncheck"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddTrigger(CreateTrigger<>("OnCheck"));
    type->AddTrigger(CreateTrigger<>("OnUncheck"));
    type->AddTrigger(CreateTrigger<bool>("OnCheckboxToggled"));
    return true;
}
} // namespace Tovra
