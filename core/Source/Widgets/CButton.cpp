/*
 * Shows one of three state pictures with a caption over it and answers mouse and touch. Pointer
 * handlers change the hover flag, the pressed bit or the press frame count and then call
 * RefreshImage, which picks the picture from those three. The caption's place is worked out
 * separately: changes mark it dirty and Update lays it out, or a property change lays it out at
 * once. States with the same texture share one drawable, so code that changes or hides a state's
 * picture has to allow for another state using it.
 */
#include "core/Source/Widgets/CButton.h"

#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "core/Source/Widgets/ICursorContextDisplay.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CButton, 0)

SFieldHandle CButton::s_CaptionField;
SFieldHandle CButton::s_PressedField;

namespace
{
constexpr const char* kDeprecatedCursorBackgroundField = "Cursor Context Background";
// Made once: the events fire on every pass of the pointer.
const std::string kOnMouseEnter = "OnMouseEnter";
const std::string kOnMouseLeave = "OnMouseLeave";
} // namespace

CButton::CButton() = default;

// Any slot other than down and over gets the up texture.
const std::string& CButton::GetTextureName(EStateImage slot) const
{
    switch (slot)
    {
    case STATE_IMAGE_DOWN:
        return m_DownTexture;
    case STATE_IMAGE_OVER:
        return m_OverTexture;
    default:
        return m_UpTexture;
    }
}

// The sizes are compared first, so memcmp reads the default name's length from a cursor name known
// to be exactly that long.
bool CButton::AsksForCursor() const
{
    // Spelled out so that it compiles to a few loads rather than a library call on every enter and leave.
    return m_CursorName.size() != kDefaultCursorName.size() ||
           std::memcmp(m_CursorName.data(), kDefaultCursorName.data(), kDefaultCursorName.size()) != 0;
}

// Presses from other devices are left to the mouse handlers, which keep the pressed bit and hover
// themselves.
bool CButton::IsTouchPress(const SGestureEventInfo& gesture)
{
    return gesture.type == GESTURE_PRESS && gesture.device == GESTURE_DEVICE_TOUCH;
}

// Changes the bit without a property notification, so the "Pressed" branch of OnPropertyChange
// does not run; callers mark the caption and refresh the picture themselves.
void CButton::SetPressedBit(bool pressed)
{
    if (pressed)
        m_BoolFields |= kPressedBit;
    else
        m_BoolFields &= ~kPressedBit;
}

color CButton::ImageColor()
{
    // The button's own tint is multiplied by the absolute colour, so both have to be combined
    // again when either changes.
    return MultiplyColors(m_ImageColor, GetColorAbsolute());
}

color CButton::TextColor()
{
    return MultiplyColors(m_TextColor, GetColorAbsolute());
}

std::string CButton::TranslatedCaption() const
{
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    // Without a locale system the key itself is shown.
    return locale ? locale->GetText(m_Caption.c_str()) : m_Caption;
}

void CButton::SetCaption(const std::string& key)
{
    m_Caption = key;
    // The notification leads to the "Caption" branch of OnPropertyChange, which passes the new
    // text to the drawable; setting the field alone would leave the old text on screen.
    NotifyFieldChanged(s_CaptionField);
}

// ---- Images and caption ----------------------------------------------------------------------------------

void CButton::UpdateImage(EStateImage slot, const std::string& texture)
{
    // The placeholder texture counts as having no down picture: RefreshImage then falls back to
    // the over picture for a press.
    if (slot == STATE_IMAGE_DOWN)
        m_DownIsPlaceholder = texture == kPlaceholderDownTexture;
    // States that show the same picture (a thumbnail's three, a down that is the up) share one drawable: a
    // state's image is only ever chosen whole, so one drawable shows either state as its own would. A state
    // that gets another picture leaves the shared one to the others and makes its own.
    std::shared_ptr<IGfxObject2D>& image = m_Images[slot];
    // Letting go drops this slot's reference only. If up and down both show A and down is given B,
    // up keeps the drawable with A, while changing the texture in place would have turned both to
    // B.
    const bool wasShared = image && SharesImage(slot);
    if (wasShared)
        image.reset();
    // A drawable to share is looked for only when the slot is empty. A slot that has a drawable of
    // its own keeps it and changes its texture.
    if (!image && !texture.empty())
    {
        if (std::shared_ptr<IGfxObject2D> same = ImageShowing(texture))
        {
            image = std::move(same);
            RefreshImage();
            return;
        }
    }
    // A state that let go of a shared drawable leaves it shown for the other state: the choice is made again.
    if (!UpdateStateImage(*this, image, texture, m_BlendMode, ImageColor()) && texture.empty() && !wasShared)
        return;
    // Skipped only when the slot has no texture, the helper returned false and no shared drawable
    // was let go, since the choice of picture then stays as it was.
    RefreshImage();
}

// The slot must hold a drawable: two empty slots would compare equal and count as shared, which is
// why UpdateImage tests the image first.
bool CButton::SharesImage(EStateImage slot) const
{
    const IGfxObject2D* image = m_Images[slot].get();
    for (const EStateImage other : {STATE_IMAGE_UP, STATE_IMAGE_DOWN, STATE_IMAGE_OVER})
    {
        if (other != slot && m_Images[other].get() == image)
            return true;
    }
    return false;
}

// Gives the first slot's drawable with that texture, or null. Drawables that are not images are
// passed over.
std::shared_ptr<IGfxObject2D> CButton::ImageShowing(const std::string& texture) const
{
    for (const auto& each : m_Images)
    {
        // By the drawable's own texture, which is what it shows, not by the other state's field.
        IGfxImage2D* picture = each ? each->AsImage2D() : nullptr;
        if (picture != nullptr && picture->GetTextureName() == texture)
            return each;
    }
    return nullptr;
}

void CButton::ShowStateImage(const std::shared_ptr<IGfxObject2D>& image, bool noFallback)
{
    ShowStateImage(image.get(), noFallback);
}

void CButton::ShowStateImage(const IGfxObject2D* shown, bool noFallback)
{
    ShowStateImage(shown, noFallback, IsVisible());
}

// Shows one drawable and hides the other states'. With a null choice and noFallback set, nothing
// matches and all of them are hidden.
void CButton::ShowStateImage(const IGfxObject2D* shown, bool noFallback, bool visible)
{
    if (shown == nullptr && !noFallback)
    {
        // The first picture found in the order up, over, down stands in, so a button with just one
        // picture shows it in every state. Here even a placeholder down picture is used as a last
        // resort.
        for (const EStateImage slot : {STATE_IMAGE_UP, STATE_IMAGE_OVER, STATE_IMAGE_DOWN})
        {
            if (m_Images[slot])
            {
                shown = m_Images[slot].get();
                break;
            }
        }
    }
    // States that show the same picture share a drawable: it is set once.
    const IGfxObject2D* up = m_Images[STATE_IMAGE_UP].get();
    const IGfxObject2D* down = m_Images[STATE_IMAGE_DOWN].get();
    const IGfxObject2D* over = m_Images[STATE_IMAGE_OVER].get();
    if (up != nullptr)
        m_Images[STATE_IMAGE_UP]->SetVisible(up == shown && visible);
    if (down != nullptr && down != up)
        m_Images[STATE_IMAGE_DOWN]->SetVisible(down == shown && visible);
    if (over != nullptr && over != up && over != down)
        m_Images[STATE_IMAGE_OVER]->SetVisible(over == shown && visible);
}

// Missing pictures are filled in first: over falls back to up, and down falls back to over. With
// up and over textures but no down texture, a press therefore shows the over picture.
void CButton::RefreshImage()
{
    // Plain pointers: the choice runs on every pointer event and frame of a press.
    const IGfxObject2D* up = m_Images[STATE_IMAGE_UP].get();
    const IGfxObject2D* over = m_Images[STATE_IMAGE_OVER].get();
    const IGfxObject2D* down = m_DownIsPlaceholder ? nullptr : m_Images[STATE_IMAGE_DOWN].get();
    if (over == nullptr)
        over = up;
    if (down == nullptr)
        down = over;

    // Without press frames, a pressed button shows down under the pointer and up away from it, and
    // an unpressed one shows over or up. While press frames are left, down wins whatever the other
    // two say, so a very short tap is still seen.
    const IGfxObject2D* chosen = up;
    if (m_PressFrames != 0)
        chosen = down;
    else if (!IsPressed())
        chosen = m_Hovered ? over : up;
    else
        chosen = m_Hovered ? down : up;
    const bool visible = IsVisible();
    ShowStateImage(chosen, false, visible);
    if (m_CaptionText)
        m_CaptionText->SetVisible(visible);
}

void CButton::LoadGraphics()
{
    // Handled one after another, so a later slot can share a drawable that an earlier one has just
    // made.
    for (const EStateImage slot : {STATE_IMAGE_UP, STATE_IMAGE_DOWN, STATE_IMAGE_OVER})
        UpdateImage(slot, GetTextureName(slot));
    if (IGfxText2D* text = m_CaptionText ? m_CaptionText->AsText2D() : nullptr)
    {
        text->SetFont(m_FontName);
        text->SetColor(TextColor());
        // One above the button's own order, so the caption is drawn over the pictures.
        text->SetRenderOrder(static_cast<uint32_t>(m_RenderOrder + 1));
        text->SetText(TranslatedCaption());
    }
    // UpdateImage can return without a refresh for a slot that has no texture, so this call makes
    // sure the choice and the caption's visibility are set even for a button with no pictures.
    RefreshImage();
}

void CButton::RefreshLocalizedText()
{
    if (auto text = std::dynamic_pointer_cast<IGfxText2D>(m_CaptionText))
    {
        text->SetText(TranslatedCaption());
        // The translated text may have another size, so its place is worked out again in the next
        // Update.
        MarkCaptionDirty();
    }
}

void CButton::LayoutCaption()
{
    IGfxText2D* text = m_pCaptionText;
    if (text == nullptr)
    {
        // Cleared even with nothing to place; a mark left standing would keep the button from ever
        // being idle.
        m_CaptionDirty = false;
        return;
    }
    // Only the two edges are special; every other value, the default included, centres.
    const float fx = m_HorizontalAlign == 0 ? 0.0f : m_HorizontalAlign == 1 ? 1.0f : 0.5f;
    // The vertical values are numbered differently from the horizontal ones: 1 is the top and 3
    // the bottom, while horizontally 0 is left and 1 is right.
    const float fy = m_VerticalAlign == 1 ? 0.0f : m_VerticalAlign == 3 ? 1.0f : 0.5f;
    // The half added before the conversion rounds to the nearest pixel, as text between pixels
    // would look blurred. A button 201 wide with a centred text of 60 gives 70.5, plus 0.5 is 71.
    // A text wider than the button gives a negative place and hangs over the edge.
    const float x = fx * (m_Width - text->GetWidth()) + m_CaptionOffset.x + 0.5f;
    const float y = fy * (m_Height - text->GetHeight()) + m_CaptionOffset.y + 0.5f;
    text->SetTransform(
        TranslationMatrix(static_cast<float>(SaturatedInt32(x)), static_cast<float>(SaturatedInt32(y))));
    m_CaptionDirty = false;
}

void CButton::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CWidget::GatherFontTexts(collector);
    // The translation is passed on rather than the key, since its characters are the ones the font
    // has to draw. A button without a caption adds nothing.
    if (!m_Caption.empty())
        collector.emplace_back(m_FontName, TranslatedCaption());
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CButton::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    m_CaptionText = AddText2D();
    // A plain pointer into the drawable that m_CaptionText owns, kept so that each layout needs no
    // conversion. It is valid only as long as that owner is set; Destroy clears the two together.
    m_pCaptionText = m_CaptionText ? m_CaptionText->AsText2D() : nullptr;
    RegisterMechanicsSound(kClickSound);
    RegisterMechanicsSound(kOverSound);
}

void CButton::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // While loading, the texture names and the caption are not filled in yet, so OnLoad makes the
    // graphics instead.
    if (!loading)
        LoadGraphics();
}

void CButton::OnLoad()
{
    CWidget::OnLoad();
    LoadGraphics();
    // The layer is settled at load, before pointer events: enter and leave must use the same one,
    // or the cursor request would be withdrawn from a layer it was never made on.
    if (GetParentDialog())
        m_CursorLayer = kDialogCursorLayer;
}

void CButton::Destroy()
{
    for (auto& image : m_Images)
    {
        if (image)
            RemoveGfx(image);
        // Emptied slot by slot, so no slot holds a drawable that has been removed from the widget.
        image.reset();
    }
    if (m_CaptionText)
        RemoveGfx(m_CaptionText);
    m_CaptionText.reset();
    // Cleared along with its owner, since LayoutCaption takes a null pointer to mean there is no
    // caption.
    m_pCaptionText = nullptr;
    CWidget::Destroy();
}

bool CButton::LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text)
{
    if (name == kDeprecatedCursorBackgroundField)
        TV_LOG_WARNING(1,
                       "\"Cursor Context Background\" in Button is deprecated! Use \"Cursor Context Background "
                       "Texture\" instead! Object %s",
                       GetPath().c_str());
    return CWidget::LoadMissingField(name, groupPath, text);
}

const CHierarchyObject* CButton::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CButton* const s_Reference = new CButton();
    return s_Reference;
}

bool CButton::IsOwnUpdateIdle()
{
    // The two added conditions match the two things Update does beyond the widget. If the press
    // frames were left out, an idle button could stay on its down picture.
    return CWidget::IsOwnUpdateIdle() && m_PressFrames == 0 && !m_CaptionDirty;
}

// The idle state is cleared too, because an idle button is not updated and the mark would wait
// unseen.
void CButton::MarkCaptionDirty()
{
    m_CaptionDirty = true;
    ClearFrameIdle();
}

void CButton::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // The picture is chosen again only when the count reaches 0, because RefreshImage asks just
    // whether frames are left. For a finger already lifted, this is when down gives way to up.
    if (m_PressFrames != 0)
    {
        --m_PressFrames;
        if (m_PressFrames == 0)
            RefreshImage();
    }
    if (m_CaptionDirty)
        LayoutCaption();
}

void CButton::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // The names must match those in RegisterMembers; a mismatch compiles, but the change then has
    // no visible effect.
    const std::string_view name = field->GetName();
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (name == "Pressed")
    {
        // Covers a pressed state set through the property. The pointer handlers write the bit
        // directly and don't come through here.
        MarkCaptionDirty();
        RefreshImage();
    }
    else if (name == "Width" || name == "Height")
    {
        MarkCaptionDirty();
        for (const EStateImage slot : {STATE_IMAGE_DOWN, STATE_IMAGE_UP, STATE_IMAGE_OVER})
        {
            // The pictures are stretched to the button's new size. The renderer is not used
            // itself; it is only tested for being there.
            if (m_Images[slot] && gfx)
                SetDrawableSize(*m_Images[slot], vec2{m_Width, m_Height});
        }
        // Laid out at once, which also clears the mark set above, so Update won't repeat the work.
        LayoutCaption();
    }
    else if (name == "Font Name")
    {
        MarkCaptionDirty();
        // Reloads the pictures as well, but is needed here because it passes the font name to the
        // caption. The layout follows, since the new font changes the text's size.
        LoadGraphics();
        LayoutCaption();
    }
    else if (name == "Caption")
    {
        MarkCaptionDirty();
        if (auto text = std::dynamic_pointer_cast<IGfxText2D>(m_CaptionText))
            text->SetText(TranslatedCaption());
        LayoutCaption();
    }
    else if (name == "Horizontal Align" || name == "Vertical Align")
    {
        MarkCaptionDirty();
        LayoutCaption();
    }
    else if (name == "Alpha Blend Mode")
    {
        for (const auto& image : m_Images)
        {
            if (image && gfx)
                image->SetBlendMode(static_cast<int32_t>(m_BlendMode));
        }
    }
    else if (name == "Text Color")
    {
        if (m_CaptionText)
            m_CaptionText->SetColor(TextColor());
    }
    else if (name == "Image Color")
    {
        for (const auto& image : m_Images)
        {
            if (image)
                image->SetColor(ImageColor());
        }
    }
    else if (name == "Texture Name (up)")
        UpdateImage(STATE_IMAGE_UP, m_UpTexture);
    else if (name == "Texture Name (down)")
        UpdateImage(STATE_IMAGE_DOWN, m_DownTexture);
    else if (name == "Texture Name (over)")
        UpdateImage(STATE_IMAGE_OVER, m_OverTexture);
    else if (name == "Caption offset")
        LayoutCaption();
}

void CButton::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    // Applies the new visibility together with the state choice, so a button made visible again
    // shows one picture and not all three.
    RefreshImage();
}

void CButton::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    // Drawn over the images whatever order they were made in.
    if (m_CaptionText)
    {
        if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
            m_CaptionText->SetRenderOrder(renderer->NextRenderOrder());
    }
}

void CButton::UpdateGfxColor()
{
    // The widget's version is not called: pictures and caption each have a tint of their own, so
    // one common colour would not do.
    const color images = ImageColor();
    for (const auto& image : m_Images)
    {
        if (image)
            image->SetColor(images);
    }
    if (m_CaptionText)
        m_CaptionText->SetColor(TextColor());
}

// ---- Pointer and touch -----------------------------------------------------------------------------------

void CButton::ShowCursorContext()
{
    // The same test guards HideCursorContext, so a button without a context text never closes one
    // that something else is showing.
    if (m_CursorContextText.empty())
        return;
    if (std::shared_ptr<ICursorContextDisplay> display = GetCursorContextDisplay())
        display->ShowCursorContextText(m_CursorContextText, false, m_CursorContextColor, m_CursorContextBackground);
}

void CButton::HideCursorContext()
{
    if (m_CursorContextText.empty())
        return;
    if (std::shared_ptr<ICursorContextDisplay> display = GetCursorContextDisplay())
        display->HideCursorContextText(false);
}

void CButton::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    // The caption's place does not depend on the hover: no new layout.
    m_Hovered = true;
    // Must come after the hover flag is set, as the choice reads it.
    RefreshImage();
    ShowCursorContext();
    if (AsksForCursor())
    {
        // The cursor is optional: without one the request is dropped and the rest of the enter
        // goes on.
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursor(m_CursorLayer, m_CursorName);
    }
    if (PlaysMechanicsSounds())
        PlayGameSound(kOverSound);
    // Fired last, so the actions meet a button whose picture, cursor and sound are already
    // settled.
    FireActions(kOnMouseEnter);
}

void CButton::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    // Leaving gives up the press. If the pointer comes back with the mouse button still held, the
    // button shows its over picture, not down, and needs a new press.
    SetPressedBit(false);
    m_Hovered = false;
    RefreshImage();
    HideCursorContext();
    // The same test as on enter, so a button that made no request does not clear one on its layer.
    if (AsksForCursor())
    {
        // An empty name withdraws the button's request on its layer.
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursor(m_CursorLayer, std::string());
    }
    FireActions(kOnMouseLeave);
}

void CButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
    // A press that arrives while the pointer is not over the button is ignored, so the pressed bit
    // is not set by a click meant for something else.
    if (button == MOUSE_CODE_LEFT && m_Hovered)
    {
        SetPressedBit(true);
        MarkCaptionDirty();
        RefreshImage();
    }
}

void CButton::FireMouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonUp(button, position);
    // Hover is not asked for, so a release clears the press wherever the pointer is. The click
    // itself is not made here but arrives through FireClickEvents.
    if (button == MOUSE_CODE_LEFT)
    {
        SetPressedBit(false);
        MarkCaptionDirty();
        RefreshImage();
    }
}

void CButton::FireClickEvents(int32_t kind, const vec2& position)
{
    // The press gesture's end already clicked; the tap that follows it would click a second time.
    if (kind == CLICK_TOUCH)
        return;
    CWidget::FireClickEvents(kind, position);
    // The sound is for left clicks, which include the one that SimpleTouchEnd makes from a
    // finished touch; other kinds stay silent.
    if (kind == CLICK_LEFT && PlaysMechanicsSounds())
        PlayGameSound(kClickSound);
}

void CButton::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (!IsTouchPress(gesture))
        return;
    SetPressedBit(true);
    // A finger never hovers beforehand, so the flag is set here: pressed without hover would pick
    // the up picture once the press frames run out, even with the finger still down.
    m_Hovered = true;
    MarkCaptionDirty();
    // The caption's mark has the frames visit the button for the press's frames too.
    m_PressFrames = kTouchPressFrames;
    OnTouchPress();
    RefreshImage();
}

void CButton::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (!IsTouchPress(gesture))
        return;
    // Released before the click is fired, so actions run by the click find the button no longer
    // pressed.
    ReleaseTouchPress();
    FireClickEvents(CLICK_LEFT, gesture.position);
}

// Ends the press just as a lifted finger does, but fires no click.
void CButton::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (IsTouchPress(gesture))
        ReleaseTouchPress();
}

// Leaves the press frames running: after a quick tap RefreshImage still picks the down picture,
// and Update changes it when the count runs out.
void CButton::ReleaseTouchPress()
{
    SetPressedBit(false);
    m_Hovered = false;
    MarkCaptionDirty();
    OnTouchRelease();
    RefreshImage();
}

void CButton::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    // The tap is asked for beside the press, though its click is dropped in FireClickEvents; the
    // click comes from the press's end.
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_PRESS);
}

bool CButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Graphics", "Font Name", &CButton::m_FontName)) | FieldFlags(kFieldFontName) |
        FieldDescription("Specifies font name to use for rendering, as defined in the font script.");
    // The handle is kept because SetCaption uses it to report its change without a lookup by name.
    s_CaptionField.Set(type->AddField(CreateField("Graphics", "Caption", &CButton::m_Caption)) |
                       FieldFlags(kFieldLocalized) |
                       FieldDescription("Select a key from the dictionary to allow this object to display "
                                        "localized text."));
    type->AddField(CreateField("Graphics", "Horizontal Align", &CButton::m_HorizontalAlign)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select desired horizontal alignment from the drop-down list.");
    type->AddField(CreateField("Graphics", "Vertical Align", &CButton::m_VerticalAlign)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select desired vertical alignment from the drop-down list.");
    type->AddField(CreateField("Graphics", "Text Color", &CButton::m_TextColor)) |
        FieldDescription("Select the color value for the text on the button from the pallete or edit the "
                         "primaries directly.");
    type->AddField(CreateField("Graphics", "Alpha Blend Mode", &CButton::m_BlendMode)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method.");
    type->AddField(CreateField("Graphics", "Image Color", &CButton::m_ImageColor)) |
        FieldDescription("The color value which the texture pixels will be multiplied by. White skips "
                         "multiplication.");
    type->AddField(CreateField("Graphics", "Texture Name (up)", &CButton::m_UpTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for this button when not receiving "
                         "input.");
    type->AddField(CreateField("Graphics", "Texture Name (down)", &CButton::m_DownTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for this button when pressed. If "
                         "omitted, the texture (over) will be used.");
    type->AddField(CreateField("Graphics", "Texture Name (over)", &CButton::m_OverTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for this button when a pointer is over "
                         "it.");
    type->AddField(CreateField("Graphics", "Cursor Context Text", &CButton::m_CursorContextText)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("Graphics", "Cursor Context Color", &CButton::m_CursorContextColor));
    type->AddField(CreateField("Graphics", "Cursor Context Background Texture", &CButton::m_CursorContextBackground)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Graphics", "Cursor", &CButton::m_CursorName)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Graphics", "Caption offset", &CButton::m_CaptionOffset));
    type->AddField(CreateFlagField("Logic", "Plays mechanics sounds", &CButton::m_BoolFields,
                                   kPlaysMechanicsSoundsBit));
    s_PressedField.Set(type->AddField(CreateFlagField("Logic", "Pressed", &CButton::m_BoolFields, kPressedBit)) |
                       FieldDescription("This flag specifies whether the button is pressed."));
    // These names must equal the strings that the enter and leave handlers pass to FireActions, or
    // actions set up by content would never run.
    for (const char* name : {"OnMouseEnter", "OnMouseLeave"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    return true;
}
} // namespace Tovra
