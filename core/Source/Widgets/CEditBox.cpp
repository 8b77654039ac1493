/*
 * Edits a UTF-8 string and keeps two drawables in step with it. Typed characters and keys change
 * m_Text and m_Caret, both counted in characters, not bytes, and RefreshText then redraws, aligns
 * and places the caret. Setters of reflected fields store the value and notify, and
 * OnPropertyChange does the follow-up work. The drawables are made in OnCreate or OnLoad and
 * dropped in Destroy; text can be set without them, because RefreshText then returns early.
 */
#include "core/Source/Widgets/CEditBox.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyDialog.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CEditBox, 0)

SFieldHandle CEditBox::s_ActiveField;
SFieldHandle CEditBox::s_MaxWidthField;
SFieldHandle CEditBox::s_PixelWidthField;
SFieldHandle CEditBox::s_FontNameField;
SFieldHandle CEditBox::s_ValidCharsetField;

// 95 characters: the apostrophe twice, no backquote.
const char* const CEditBox::kDefaultValidCharset =
    "zxcvbnmasdfghjklqwertyuiopZXCVBNMASDFGHJKLQWERTYUIOP 1234567890~!@#$%^&*()_+{}:\"|<>?,./;'\\[]=-'";

namespace
{
// The caret flips each time this much frame time has gathered, so one on-off cycle takes 1.0.
constexpr float kEditBoxBlinkPhase = 0.5f;
// A data-only hierarchy has no real frame time: the caret blinks every ten frames there.
constexpr float kEditBoxEditorBlinkStep = 0.05f;
constexpr int32_t kEditBoxFontSizeWithoutFont = 10;
constexpr const char* kEditBoxCaretGlyph = "|";

// A Unicode scalar value: a code point that is not a surrogate half.
bool IsScalarCodePoint(int32_t character)
{
    return character >= 0 && character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

// Compares decoded code points rather than bytes, so a multi-byte character cannot match a part of
// another one.
bool EditCharsetContains(const std::string& charset, uint32_t codePoint)
{
    const char* cursor = charset.c_str();
    const char* end = cursor + charset.size();
    while (cursor < end)
    {
        // The decode call moves the cursor on; the loop has no other step.
        if (DecodeUtf8Char(cursor, end) == codePoint)
            return true;
    }
    return false;
}

std::string TranslateEditText(const std::string& key)
{
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    // An empty set stays empty, which PassesCharsets reads as "no restriction" for the allowed set
    // and "nothing forbidden" for the other.
    if (!locale || key.empty())
        return key;
    return locale->GetText(key.c_str());
}
} // namespace

CEditBox::CEditBox() = default;

std::shared_ptr<IGfxFont> CEditBox::FindFont() const
{
    // Every typed character and every refresh of a box with a font made at run time asks for the font.
    return m_MissingFont.Find(SceneServices().m_Renderer.get(), m_FontName);
}

// ---- Settings --------------------------------------------------------------------------------------------

void CEditBox::SetActive(bool active)
{
    // The value is stored before the notice goes out, because OnPropertyChange reads m_Active to
    // decide whether to restart or hide the caret.
    m_Active = active;
    NotifyFieldChanged(s_ActiveField);
}

// In character mode the change also cuts the stored text: going from 16 to 10 drops everything
// after the tenth character, and going back to 16 does not restore it.
void CEditBox::SetMaxWidth(float width)
{
    m_MaxWidth = width;
    NotifyFieldChanged(s_MaxWidthField);
}

void CEditBox::SetPixelWidth(bool pixels)
{
    // Switching pixels off makes the character limit apply at once, so a 30-character text with a
    // maximum width of 16 is cut to 16 characters.
    m_PixelWidth = pixels;
    NotifyFieldChanged(s_PixelWidthField);
}

void CEditBox::SetFontName(const std::string& name)
{
    m_FontName = name;
    NotifyFieldChanged(s_FontNameField);
}

void CEditBox::SetValidCharset(const std::string& charset)
{
    m_ValidCharset = charset;
    // OnPropertyChange has no branch for this field, so the refresh is asked for here. The set
    // filters typing only; text already in the box stays as it is.
    NotifyFieldChanged(s_ValidCharsetField);
    RefreshText();
}

const std::string& CEditBox::GetValidCharset()
{
    // Translated anew on each call, so a change of language counts from the next typed character.
    // The member keeps the result alive for the returned reference, whose contents the next call
    // overwrites.
    m_LocalizedValidCharset = TranslateEditText(m_ValidCharset);
    return m_LocalizedValidCharset;
}

int32_t CEditBox::GetFontSize() const
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    return font ? font->GetSize() : kEditBoxFontSizeWithoutFont;
}

bool CEditBox::HasGlyph(uint32_t codePoint) const
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return false;
    std::string text;
    AppendUtf8(text, codePoint);
    // A glyph not rendered yet still counts if the font file has it, since EnsureGlyphs can have
    // it made when the text is refreshed.
    return font->HasCharacters(text) || font->FontFileHasCharacter(codePoint, font->GetName());
}

void CEditBox::EnsureGlyphs(const std::string& text)
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    // With every glyph present the work ends here, which keeps repeated refreshes of the same text
    // cheap.
    if (!font || font->HasCharacters(text))
        return;
    CCharacterSet missing;
    font->GetMissingCharacters(text, missing);
    font->CreateMissingCharacters(missing);
}

// ---- Text ------------------------------------------------------------------------------------------------

void CEditBox::SetText(const std::string& text)
{
    m_Text = text;
    // Zero means no limit. With a maximum length of 5, "abcdefgh" is kept as "abcde".
    if (m_MaxLength > 0 && Utf8Length(m_Text) > static_cast<uint32_t>(m_MaxLength))
        m_Text = Utf8Substr(m_Text, 0, static_cast<uint32_t>(m_MaxLength));
    // May shorten the text further and pulls the caret back inside it: a caret at 8 lands on 3
    // when three characters remain.
    ClampTextToMax();
    RefreshText();
}

void CEditBox::SetTextAndCaretToEnd(const std::string& text)
{
    SetText(text);
    // Counted from m_Text, not from the argument, because SetText may have cut it. The second
    // refresh then moves the drawn caret.
    m_Caret = static_cast<int32_t>(Utf8Length(m_Text));
    RefreshText();
}

void CEditBox::Clear()
{
    // The caret must drop to 0 with the text, as it may never exceed the length. m_ReplaceOnInput
    // is left to the callers.
    m_Text.clear();
    m_Caret = 0;
    RefreshText();
}

void CEditBox::ClampTextToMax()
{
    uint32_t length = Utf8Length(m_Text);
    if (!m_PixelWidth)
    {
        // The pixel limit is applied where the text is drawn.
        const uint32_t allowed = SaturatedUInt32(m_MaxWidth + 0.5f);
        // Adding 0.5 rounds to the nearest count: a width of 15.6 gives 16.1 and so allows 16. A
        // text of 20 characters then loses the 4 from index 16 on.
        if (allowed < length)
        {
            Utf8Erase(m_Text, allowed, length - allowed);
            length = allowed;
        }
    }
    // Runs in both modes, so the caret lies between 0 and the text length on return.
    m_Caret = std::clamp(m_Caret, 0, static_cast<int32_t>(length));
}

// Returns the caret's offset from the left edge of the drawn text. It needs m_CaretGfx to exist
// and the drawn text to be final, because it measures both.
float CEditBox::GetCaretX(uint32_t shownLength)
{
    const float caretWidth = m_CaretGfx->GetWidth();
    // Half the bar's width is taken off so that the bar is centred on the gap between two
    // characters.
    float x = -caretWidth / 2.0f;
    // A caret beyond a pixel cut is drawn at the end of what is shown: caret 9 with 6 characters
    // shown counts as 6.
    const uint32_t caret = std::min(static_cast<uint32_t>(m_Caret), shownLength);
    if (caret == 0)
        return x;
    if (caret == shownLength)
        return x + m_TextGfx->GetWidth();
    // The caret drawable serves as a ruler for a moment, which works because it has the same font
    // as the text. For "hello" with the caret at 2 it measures "he"; the bar must be put back
    // before returning.
    m_CaretGfx->SetText(Utf8Substr(m_TextGfx->GetText(), 0, caret));
    x += m_CaretGfx->GetWidth();
    m_CaretGfx->SetText(kEditBoxCaretGlyph);
    return x;
}

void CEditBox::RefreshText()
{
    if (!m_TextGfx)
        return;
    // Glyphs have to exist before the text is set, since the widths measured below decide the cut
    // and the alignment.
    if (m_RuntimeFont)
        EnsureGlyphs(m_Text);
    m_TextGfx->SetText(m_Text);
    uint32_t shown = Utf8Length(m_Text);
    if (m_PixelWidth && m_MaxWidth > 0.0f)
    {
        // Only the drawn copy loses its end; the text itself keeps every character.
        std::string copy = m_Text;
        // Characters are dropped from the end one at a time and the rest is measured again, until
        // it fits or nothing is left. A maximum width of zero or less skips the cut.
        while (shown > 0 && m_TextGfx->GetWidth() > m_MaxWidth)
        {
            // After the decrement, shown is the index of the last character: with 8 shown, the one
            // at index 7 goes.
            --shown;
            Utf8Erase(copy, shown, 1);
            m_TextGfx->SetText(copy);
        }
    }
    // Measured after the cut, so alignment uses what is really drawn.
    const float textWidth = m_TextGfx->GetWidth();
    const float textHeight = m_TextGfx->GetHeight();
    float x = 0.0f;
    // 1 aligns right, 2 centres, and other values stay left. A width of 200 with a text of 120
    // gives x = 80 or x = 40.
    if (m_HorizontalAlign == 1)
        x = m_Width - textWidth;
    else if (m_HorizontalAlign == 2)
        x = (m_Width - textWidth) / 2.0f;
    float y = 0.0f;
    // The numbers differ from the horizontal ones: here 2 centres and 3 uses all the spare height.
    if (m_VerticalAlign == 2)
        y = (m_Height - textHeight) / 2.0f;
    else if (m_VerticalAlign == 3)
        y = m_Height - textHeight;
    m_TextGfx->SetTransform(TranslationMatrix(x, y));
    if (m_CaretGfx)
        m_CaretGfx->SetTransform(TranslationMatrix(x + GetCaretX(shown), y));
}

void CEditBox::CreateTextGfx()
{
    // A font change calls this again, so the former pair is taken off the widget first; otherwise
    // both pairs would stay attached.
    if (m_TextGfx)
        RemoveGfx(m_TextGfx);
    if (m_CaretGfx)
        RemoveGfx(m_CaretGfx);
    // Either cast can give null, which is why the rest of the class tests both pointers before
    // use.
    m_TextGfx = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
    m_CaretGfx = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
    if (m_TextGfx)
        m_TextGfx->SetFont(m_FontName);
    if (m_CaretGfx)
    {
        // The bar has to be set before RefreshText, where GetCaretX reads its width.
        m_CaretGfx->SetText(kEditBoxCaretGlyph);
        m_CaretGfx->SetFont(m_FontName);
    }
    RefreshText();
    UpdateVisibility();
}

void CEditBox::UpdateVisibility()
{
    // The one place where the widget's visibility and the blink phase are joined; code that
    // changes m_CaretOn calls this afterwards.
    const bool visible = IsVisible();
    if (m_TextGfx)
        m_TextGfx->SetVisible(visible);
    if (m_CaretGfx)
        m_CaretGfx->SetVisible(visible && m_CaretOn);
}

// ---- Input -----------------------------------------------------------------------------------------------

bool CEditBox::IsInTopDialog() const
{
    if (m_pHierarchy == nullptr)
        return false;
    const std::shared_ptr<CWidget> widget = GetParentDialog();
    IHierarchyDialog* dialog = widget ? widget->AsHierarchyDialog() : nullptr;
    return dialog != nullptr && dialog->GetDialog() == m_pHierarchy->GetTopDialog();
}

bool CEditBox::IsReady() const
{
    return m_Active && IsVisible() && IsInTopDialog();
}

bool CEditBox::PassesCharsets(uint32_t codePoint)
{
    // The forbidden set wins over the allowed one, so a character in both is refused. The glyph
    // test applies to run-time fonts only.
    const std::string& valid = GetValidCharset();
    if (!valid.empty() && !EditCharsetContains(valid, codePoint))
        return false;
    if (EditCharsetContains(TranslateEditText(m_InvalidCharset), codePoint))
        return false;
    return !m_RuntimeFont || HasGlyph(codePoint);
}

// True means the box took the character, even if a length or width limit then kept it out of the
// text.
bool CEditBox::KeyboardChar(int32_t character)
{
    if (!IsReady())
        return false;
    // A value that is no Unicode scalar cannot be encoded into the text.
    if (!IsScalarCodePoint(character) || character < 32 || character == 127 || character == '&' ||
        character == '<' || character == '>')
        return false;
    const uint32_t codePoint = static_cast<uint32_t>(character);
    if (!PassesCharsets(codePoint))
        return false;
    // Done only after the filters, so a refused character leaves the suggestion in place. The
    // length below is read after the clearing and starts from 0.
    if (m_ReplaceOnInput)
    {
        Clear();
        m_ReplaceOnInput = false;
    }
    const uint32_t length = Utf8Length(m_Text);
    if (!m_PixelWidth)
    {
        // A maximum length set by code holds for typing too, not only for texts set by code.
        const float limit = m_MaxWidth + 0.5f;
        const bool roomLeft = m_MaxLength == 0 || length < static_cast<uint32_t>(m_MaxLength);
        // With a width of 16 the limit is 16.5, cut to 16: a text of 15 characters takes one more,
        // a text of 16 does not.
        if (length < SaturatedUInt32(limit) && roomLeft)
        {
            Utf8InsertChar(m_Text, static_cast<uint32_t>(m_Caret), codePoint);
            ++m_Caret;
            RefreshText();
        }
        return true;
    }
    // Without a drawable the width cannot be measured, so the text stays unchanged.
    if (!m_TextGfx)
        return true;
    // Pixel mode works by trial: insert, measure, and restore this copy if the result is too wide.
    const std::string saved = m_Text;
    const bool insert = m_MaxLength == 0 || length < static_cast<uint32_t>(m_MaxLength);
    if (insert)
        Utf8InsertChar(m_Text, static_cast<uint32_t>(m_Caret), codePoint);
    m_TextGfx->SetText(m_Text);
    // A text exactly as wide as the limit still fits. The caret moves only if a character really
    // went in.
    if (m_TextGfx->GetWidth() <= m_MaxWidth)
    {
        if (insert)
            ++m_Caret;
        RefreshText();
    }
    else
    {
        m_Text = saved;
        m_TextGfx->SetText(m_Text);
    }
    return true;
}

void CEditBox::FireAccept()
{
    // The trigger goes out before the action list of the same name.
    FireTrigger("OnAccept");
    FireActions("OnAccept");
}

// While the box is ready it reports every key as taken, including those it does nothing with.
bool CEditBox::KeyboardKeyDown(int32_t key)
{
    if (!IsReady())
        return false;
    const int32_t length = static_cast<int32_t>(Utf8Length(m_Text));
    switch (key)
    {
    case kKeyRight:
        // Moving the caret turns a suggestion into ordinary text, so the next character is
        // inserted instead of replacing it.
        m_ReplaceOnInput = false;
        if (m_Caret < length)
            ++m_Caret;
        RefreshText();
        break;
    case kKeyLeft:
        m_ReplaceOnInput = false;
        if (m_Caret >= 1)
            --m_Caret;
        RefreshText();
        break;
    case kKeyBackspace:
        if (m_ReplaceOnInput)
        {
            m_ReplaceOnInput = false;
            Clear();
        }
        else if (length > 0 && m_Caret > 0)
        {
            // Removes the character before the caret: "abc" with the caret at 2 becomes "ac" with
            // the caret at 1.
            Utf8Erase(m_Text, static_cast<uint32_t>(m_Caret - 1), 1);
            --m_Caret;
            RefreshText();
        }
        break;
    case kKeyDelete:
        if (m_ReplaceOnInput)
        {
            m_ReplaceOnInput = false;
            Clear();
        }
        else if (length > 0 && m_Caret < length)
        {
            // Removes the character after the caret, which stays put: "abc" with the caret at 1
            // becomes "ac".
            Utf8Erase(m_Text, static_cast<uint32_t>(m_Caret), 1);
            RefreshText();
        }
        break;
    case kKeyHomeCode:
    case kKeyEndCode:
    {
        m_ReplaceOnInput = false;
        const int32_t target = key == kKeyHomeCode ? 0 : length;
        if (target != m_Caret)
        {
            m_Caret = target;
            RefreshText();
        }
        break;
    }
    case kKeyEnter:
    {
        // Enter with Alt, Control or Shift held belongs to someone else (a full-screen switch, say).
        const std::shared_ptr<IInput> input = std::dynamic_pointer_cast<IInput>(GetHierarchyInput());
        // Without an input service no modifier can be read, and Enter is accepted.
        if (!input || input->GetModifiers() == 0)
            FireAccept();
        break;
    }
    case kKeyEscape:
        // Escape has an action list but no trigger, and it leaves the text alone.
        FireActions("OnCancel");
        break;
    default:
        break;
    }
    return true;
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CEditBox::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // During loading the drawables are left to OnLoad, so they are not built twice.
    if (!loading)
        CreateTextGfx();
}

void CEditBox::OnLoad()
{
    CWidget::OnLoad();
    CreateTextGfx();
}

void CEditBox::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // These names must match the ones given in RegisterMembers; a field renamed in only one place
    // would no longer get its follow-up work.
    const std::string_view name = field->GetName();
    if (name == "Active")
    {
        if (m_Active)
        {
            // Activation puts the caret at the end of the text and shows it for a full phase from
            // the start.
            m_BlinkTime = 0.0f;
            m_Caret = static_cast<int32_t>(Utf8Length(m_Text));
            m_CaretOn = true;
            RefreshText();
        }
        else
            m_CaretOn = false;
        // Update does nothing for an inactive box, so the caret has to be hidden here and not by
        // the next blink.
        UpdateVisibility();
    }
    else if (name == "Font Name")
    {
        // The font is given to the drawables when they are made, so a new name means a new pair.
        CreateTextGfx();
        ClampTextToMax();
        RefreshText();
    }
    else if (name == "Max Width" || name == "Pixel Width" || name == "Horizontal Align")
    {
        // The stored text is cut before the refresh, so the drawing and the caret use the final
        // length.
        ClampTextToMax();
        RefreshText();
    }
    else if (name == "Vertical Align" || name == "Width" || name == "Height")
        RefreshText();
}

void CEditBox::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    UpdateVisibility();
    // Called again for every recomputation (load, a parent's move, each ancestor's change): the keyboard
    // follows only real changes.
    const int8_t visible = IsVisible() ? 1 : 0;
    // The stored value starts at -1, so the first call counts as a change even for a hidden box.
    if (visible == m_KeyboardVisibility)
        return;
    m_KeyboardVisibility = visible;
    if (visible != 0)
    {
        RequestKeyboard();
    }
    else if (const std::shared_ptr<IInput> input = std::dynamic_pointer_cast<IInput>(GetHierarchyInput()))
    {
        input->HideKeyboard();
    }
}

void CEditBox::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    // A tap may come after the keyboard was put away; a mouse click has a physical keyboard beside it.
    if (kind != CLICK_TOUCH)
        return;
    const std::shared_ptr<IInput> input = std::dynamic_pointer_cast<IInput>(GetHierarchyInput());
    if (input && input->HasOnScreenKeyboard())
        RequestKeyboard();
}

void CEditBox::RequestKeyboard()
{
    const std::shared_ptr<IInput> input = std::dynamic_pointer_cast<IInput>(GetHierarchyInput());
    if (!input)
        return;
    const vec2 topLeft = LocalToWorld(vec2{0.0f, 0.0f}, true);
    const vec2 bottomRight = LocalToWorld(vec2{GetWidth(), GetHeight()}, true);
    SKeyboardRequest request;
    // A mirrored or rotated widget can swap the corners, so they are sorted: (300, 40) and (100,
    // 80) give the area 100, 40 to 300, 80.
    request.area = rect{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                        std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y)};
    input->ShowKeyboard(&request);
}

void CEditBox::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (!m_Active)
        return;
    m_BlinkTime += IsInEditor() ? kEditBoxEditorBlinkStep : frameTime;
    if (m_BlinkTime > kEditBoxBlinkPhase)
    {
        // Subtracting keeps the remainder, so the rhythm does not drift: 0.48 plus a frame of 0.04
        // leaves 0.02. At most one flip happens per call.
        m_BlinkTime -= kEditBoxBlinkPhase;
        m_CaretOn = !m_CaretOn;
        UpdateVisibility();
    }
}

void CEditBox::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    if (m_TextGfx)
        m_TextGfx->SetRenderOrder(static_cast<uint32_t>(m_RenderOrder));
    if (!m_CaretGfx)
        return;
    // The caret is drawn above the text.
    const std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    // The order is requested afresh on each call; without a 2D renderer the caret shares the
    // text's order.
    m_CaretGfx->SetRenderOrder(renderer ? renderer->NextRenderOrder() : static_cast<uint32_t>(m_RenderOrder));
}

void CEditBox::UpdateGfxColor()
{
    CWidget::UpdateGfxColor();
    const color& tint = GetColorAbsolute();
    if (m_TextGfx)
        m_TextGfx->SetColor(tint);
    if (m_CaretGfx)
        m_CaretGfx->SetColor(tint);
}

void CEditBox::Destroy()
{
    if (m_TextGfx)
        RemoveGfx(m_TextGfx);
    if (m_CaretGfx)
        RemoveGfx(m_CaretGfx);
    // With the pointers empty, a later RefreshText or UpdateVisibility finds nothing to draw and
    // does no harm.
    m_TextGfx.reset();
    m_CaretGfx.reset();
    CWidget::Destroy();
}

// ---- Font texts ------------------------------------------------------------------------------------------

void CEditBox::GetTextFontName(const std::string& textName, int32_t contentKind,
                               std::vector<std::string>& fonts, const std::string& extra)
{
    // The allowed characters are drawn in this box's own font; other texts are answered by the
    // base class.
    if (textName != "Valid Charset")
    {
        CWidget::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    fonts.push_back(m_FontName);
}

void CEditBox::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CWidget::GatherFontTexts(collector);
    // The caret glyph is drawn in the same font as every character the box accepts.
    collector.emplace_back(m_FontName, m_ValidCharset + kEditBoxCaretGlyph);
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CEditBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The handles filled here are the ones the setters pass to NotifyFieldChanged, so registration
    // has to come before those notices can name a field.
    s_MaxWidthField.Set(type->AddField(CreateField("", "Max Width", &CEditBox::m_MaxWidth)) |
                        FieldDescription("Maxiumum width of the object."));
    s_FontNameField.Set(
        type->AddField(CreateField("", "Font Name", &CEditBox::m_FontName)) |
        FieldDescription("Specifies font name to use for rendering, as defined in the font script."));
    s_ValidCharsetField.Set(
        type->AddField(CreateField("", "Valid Charset", &CEditBox::m_ValidCharset)) |
        FieldFlags(kFieldLocalized) |
        FieldDescription(
            "Only characters provided in this property can be used as a valid input of this object. "
            "Doesn't affect if empty."));
    type->AddField(CreateField("", "Invalid Charset", &CEditBox::m_InvalidCharset)) |
        FieldDescription("Characters provided in this property can't be typed to this object.");
    s_ActiveField.Set(type->AddField(CreateField("", "Active", &CEditBox::m_Active)) |
                      FieldDescription("Specifies if the control is active."));
    s_PixelWidthField.Set(type->AddField(CreateField("", "Pixel Width", &CEditBox::m_PixelWidth)) |
                          FieldDescription("When this flag is set, the width is expressed in pixels."));
    type->AddField(CreateField("", "Horizontal Align", &CEditBox::m_HorizontalAlign)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select desired horizontal alignment from the drop-down list.");
    type->AddField(CreateField("", "Vertical Align", &CEditBox::m_VerticalAlign)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select desired vertical alignment from the drop-down list.");
    type->AddField(CreateField("", "Runtime font", &CEditBox::m_RuntimeFont)) |
        FieldDescription("Generate font textures in runtime.");
    // Both events get an action list, but only "OnAccept" is also registered as a trigger,
    // matching what FireAccept and the Escape key fire.
    for (const char* name : {"OnAccept", "OnCancel"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddTrigger(CreateTrigger<>("OnAccept"));
    type->AddFunction(CreateFunction("Clear", &CEditBox::Clear));
    return true;
}
} // namespace Tovra
