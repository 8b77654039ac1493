/*
 * Turns a caption into placed text drawables and runs the typing effect over them. A change sets
 * the text mark, the layout mark or both, and RefreshIfDirty later works them off, text first.
 * RefreshText prepares the caption, wraps it at the label's width, cuts it to the height if asked,
 * and makes the drawables match the lines; UpdateLayout then moves each drawable to its place. The
 * typing effect works on top of this: it copies the finished lines from the drawables and writes
 * growing parts of them back, so the lines have to be laid out before it starts.
 */
#include "core/Source/Widgets/CBaseLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "core/Source/Widgets/TextLayout.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// The base label is left out of the editor's class list: content places its concrete kinds.
TV_RTTI_IMPLEMENT(CBaseLabel, kClassHiddenInList)

namespace
{
// Font metrics and sizes are whole pixels once placed: a half pixel rounds up. A size no screen holds (from a
// damaged file or the console) saturates, and the layout below works on them in 64 bits.
int64_t LabelPixels(float value)
{
    return SaturatedInt32(value + 0.5f);
}

// Writes the two translation elements and leaves the others as matrix4's constructor made them, so
// a line's placement relies on that default being the identity.
matrix4 LabelLineTransform(float x, float y)
{
    matrix4 transform;
    transform.m[12] = x;
    transform.m[13] = y;
    return transform;
}
} // namespace

// ---- Typing effect
// -----------------------------------------------------------------------------------------

CLabelTypingEffect::CLabelTypingEffect(std::string textKey, float duration, float displayTime)
    : m_TextKey(std::move(textKey)), m_Duration(duration), m_Typing(true), m_RemainingDisplayTime(displayTime)
{
}

// The whole lines are copied from the drawables, so they must already be broken and set;
// StartTypingEffect sees to that. The step of zero seconds then blanks them, or shows them whole
// at once when the duration is zero or the text is empty.
void CLabelTypingEffect::Start(CBaseLabel& label)
{
    m_LineTexts.clear();
    for (const auto& line : label.GetLineDrawables())
        m_LineTexts.push_back(line ? line->GetText() : std::string());
    TypeStep(label, 0.0f);
}

// Bounded by both counts, since the label may have broken its text into more or fewer lines after
// Start took its copy.
void CLabelTypingEffect::ShowWholeLines(CBaseLabel& label)
{
    const auto& lines = label.GetLineDrawables();
    for (size_t index = 0; index < m_LineTexts.size() && index < lines.size(); ++index)
    {
        if (lines[index])
            lines[index]->SetText(m_LineTexts[index]);
    }
}

// Turns the elapsed time into a number of characters and spends it on the lines from the top. With
// 20 characters over 2 seconds, 0.5 seconds give 5: a first line of 3 is shown whole, the second
// gets the remaining 2, and later lines are emptied.
void CLabelTypingEffect::TypeStep(CBaseLabel& label, float frameTime)
{
    if (!m_Typing)
        return;
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    m_FullText = locale ? locale->GetText(m_TextKey.c_str()) : m_TextKey;
    // Counted in UTF-8 characters, not bytes, so that an accented letter takes one step and a line
    // is not cut in the middle of a character.
    const uint32_t total = Utf8Length(m_FullText);
    m_Elapsed += frameTime;
    uint32_t shown = total;
    // A duration of zero or less skips the division and leaves the count at the total, which ends
    // the typing on this step.
    if (m_Duration > 0.0f)
    {
        const float share = static_cast<float>(total) * (m_Elapsed / m_Duration);
        // Compared with the total while still a float: a long elapsed time could give a share too
        // big for uint32_t, and converting that is undefined. A negative share counts as 0.
        shown = share >= static_cast<float>(total) ? total : static_cast<uint32_t>(std::max(share, 0.0f));
    }
    // An empty text has a total of 0 and ends here too, so it can't keep the effect running.
    if (shown >= total)
    {
        m_Typing = false;
        ShowWholeLines(label);
        return;
    }
    const auto& lines = label.GetLineDrawables();
    uint32_t left = shown;
    for (size_t index = 0; index < m_LineTexts.size() && index < lines.size(); ++index)
    {
        if (!lines[index])
            continue;
        const uint32_t length = Utf8Length(m_LineTexts[index]);
        if (left >= length)
        {
            lines[index]->SetText(m_LineTexts[index]);
            left -= length;
        }
        else
        {
            // Later lines are written as empty rather than skipped, because their drawables may
            // still hold the whole text from the layout.
            lines[index]->SetText(left > 0 ? Utf8Substr(m_LineTexts[index], 0, left) : std::string());
            left = 0;
        }
    }
}

// Typing and display time run side by side. With a duration of 3 seconds and a display time of 2,
// the label is hidden at 2 seconds with the text still incomplete. A display time of zero or less
// never hides the label.
void CLabelTypingEffect::Update(CBaseLabel& label, float frameTime)
{
    TypeStep(label, frameTime);
    if (m_RemainingDisplayTime > 0.0f)
    {
        m_RemainingDisplayTime -= frameTime;
        if (m_RemainingDisplayTime <= 0.0f)
        {
            m_RemainingDisplayTime = 0.0f;
            label.Hide();
            // Typing is stopped as well, since IsFinished needs both to be over; otherwise the
            // effect would go on typing onto a hidden label.
            m_Typing = false;
        }
    }
}

bool CLabelTypingEffect::IsFinished(CBaseLabel& /*label*/)
{
    // A display time that is still running keeps the effect alive after the last character,
    // because the effect is what hides the label.
    return !m_Typing && !(m_RemainingDisplayTime > 0.0f);
}

// Completes the text but does not hide the label, even when display time was left: ending the
// effect early leaves the whole text in place.
void CLabelTypingEffect::Finish(CBaseLabel& label)
{
    ShowWholeLines(label);
    m_RemainingDisplayTime = 0.0f;
    m_Typing = false;
}

// ---- CBaseLabel
// --------------------------------------------------------------------------------------------

CBaseLabel::CBaseLabel()
{
    // A new label takes its text as a dictionary key until SetText clears this bit.
    m_BoolFields |= kTranslateTextBit;
    // The size follows the text, laid out when asked.
    m_OwnPointTest = true;
}

CBaseLabel::~CBaseLabel() = default;

// The text and its translate bit are written directly, without a property notification, so
// OnPropertyChange does not run and both marks have to be set here.
void CBaseLabel::SetTextFields(const std::string& text, bool translate)
{
    m_Text = text;
    m_BoolFields = translate ? (m_BoolFields | kTranslateTextBit) : (m_BoolFields & ~kTranslateTextBit);
    MarkTextDirty();
    MarkLayoutDirty();
}

void CBaseLabel::SetTextKey(const std::string& text)
{
    SetTextFields(text, true);
}

void CBaseLabel::SetText(const std::string& text)
{
    SetTextFields(text, false);
}

// A name with no property behind it is ignored. The names passed in must match those given in
// RegisterMembers.
void CBaseLabel::SetFieldByName(const char* name, const std::string& value)
{
    // The property notifies the change, so OnPropertyChange runs as for an edit.
    if (const std::shared_ptr<IProperty> property = GetPropertyByName(name))
        property->SetValueFromText(value.c_str());
}

void CBaseLabel::SetFontName(const std::string& name)
{
    SetFieldByName("Font Name", name);
}

void CBaseLabel::SetLineSpacing(float value)
{
    // std::to_string writes six decimals, so 0.1234567 arrives as 0.123457.
    SetFieldByName("Line Spacing", std::to_string(value));
}

void CBaseLabel::SetHorizontalAlign(int32_t value)
{
    SetFieldByName("Horizontal Align", std::to_string(value));
}

void CBaseLabel::SetVerticalAlign(int32_t value)
{
    SetFieldByName("Vertical Align", std::to_string(value));
}

void CBaseLabel::DisableInput()
{
    SetNoInput(true);
}

// Gives what the drawable holds now, which during typing is the part typed so far. It does not
// refresh a dirty text; a line out of range gives an empty string.
std::string CBaseLabel::GetLineText(uint32_t line) const
{
    return line < m_Lines.size() && m_Lines[line] ? m_Lines[line]->GetText() : std::string();
}

void CBaseLabel::RefreshIfDirty()
{
    // Making a drawable may ask for the label's size; the refresh under way answers with what it has.
    if (m_Refreshing)
        return;
    m_Refreshing = true;
    // Text goes before layout because a successful re-break marks the layout dirty, and one pass
    // then settles both. Without a font the text mark survives and the next refresh tries again.
    if (m_TextDirty)
        RefreshText();
    if (m_LayoutDirty)
        UpdateLayout();
    m_Refreshing = false;
}

uint32_t CBaseLabel::GetLineCount()
{
    if (m_TextDirty)
        RefreshText();
    return static_cast<uint32_t>(m_Lines.size());
}

// The place is worked out from the current fields and not read back from the drawable, so a dirty
// layout does not matter here, only a dirty text.
int32_t CBaseLabel::GetLineTop(uint32_t line)
{
    if (m_TextDirty)
        RefreshText();
    return CalculateLineY(line);
}

int32_t CBaseLabel::GetLineBaseline(uint32_t line)
{
    // Added in 64 bits and then clamped, so a top already at the int32_t limit can't overflow.
    return ClampToInt32(static_cast<int64_t>(GetLineTop(line)) + SaturatedInt32(m_Ascent));
}

// The descent is subtracted, so it has to be negative for a font that reaches below its baseline:
// top 30, ascent 20 and descent -5 give a bottom of 55.
int32_t CBaseLabel::GetLineBottom(uint32_t line)
{
    return SaturatedInt32(static_cast<float>(GetLineTop(line)) + m_Ascent - m_Descent);
}

std::shared_ptr<IGfxFont> CBaseLabel::FindFont() const
{
    // A label whose font is missing stays dirty and is refreshed every frame: the name is not looked up
    // again until the fonts, the renderer or the name change.
    return m_MissingFont.Find(SceneServices().m_Renderer.get(), m_FontName);
}

// A missing font sets all metrics to 0. CalculateLineY takes a line height of 0 as a sign to call
// this again, so the metrics recover once the font can be found.
void CBaseLabel::UpdateFontMetrics()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    m_Ascent = font ? static_cast<float>(font->GetAscent()) : 0.0f;
    m_Descent = font ? static_cast<float>(font->GetDescent()) : 0.0f;
    m_LineHeight = font ? static_cast<float>(font->GetLineHeight()) : 0.0f;
    for (const auto& line : m_Lines)
    {
        if (line)
            line->SetFont(m_FontName);
    }
}

// The label counts 1 as the right edge and 2 as the centre, as CalculateLineX does; the drawable
// takes these two the other way round.
int32_t CBaseLabel::GetTextHorizontalAlignment() const
{
    return m_HorizontalAlign == 1 ? 2 : m_HorizontalAlign == 2 ? 1 : 0;
}

// Centred (2) and spread (4) lines share the drawable's value 1, bottom (3) becomes 2, and 0 and
// 1, which both start at the top, become 0.
int32_t CBaseLabel::GetTextVerticalAlignment() const
{
    return m_VerticalAlign == 2 || m_VerticalAlign == 4 ? 1 : m_VerticalAlign == 3 ? 2 : 0;
}

// Lines are removed from the end, so the drawables that stay keep their index. On failure those
// made so far are kept; the text stays dirty and the next refresh goes on from that count.
bool CBaseLabel::SyncLineDrawables(uint32_t count)
{
    while (m_Lines.size() > count)
    {
        RemoveGfx(m_Lines.back());
        m_Lines.pop_back();
    }
    while (m_Lines.size() < count)
    {
        std::shared_ptr<IGfxText2D> line = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
        if (!line)
            return false;
        // A new drawable gets the label's whole current look here, because later changes are
        // passed on just to the lines that exist at that moment.
        line->SetFont(m_FontName);
        line->SetColor(GetColorAbsolute());
        line->SetLayer(static_cast<uint32_t>(GetLayer()));
        line->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder()));
        line->SetVisible(IsVisible());
        line->SetPixelSnap(!IsTextAlignmentDisabled());
        line->SetHorizontalAlign(GetTextHorizontalAlignment());
        line->SetVerticalAlign(GetTextVerticalAlignment());
        m_Lines.push_back(std::move(line));
    }
    return true;
}

// Relies on SyncLineDrawables never storing an empty pointer, so the drawables are used without a
// test. Uneven counts are refused before any text is written.
bool CBaseLabel::ApplyLineTexts(const std::vector<std::string>& lines)
{
    if (lines.size() != m_Lines.size())
        return false;
    for (size_t index = 0; index < lines.size(); ++index)
        m_Lines[index]->SetText(lines[index]);
    return true;
}

void CBaseLabel::ClampLines(std::vector<std::string>& lines) const
{
    // With vertical alignment 0 the height is itself computed from the lines, so cutting the lines
    // to it would feed the result back into its own input.
    if (!IsClampText() || m_VerticalAlign == 0)
        return;
    // Each line counts as a full pitch, the last one included. Line height 24 and spacing 6 give
    // 30, so a height of 100 has room for 3.33 and five lines are cut to three.
    const int32_t pitch = SaturatedInt32(m_LineHeight + m_LineSpacing + 0.5f);
    if (pitch <= 0)
        return;
    // Compared before it is converted: a height of no size (NaN, or beyond every count) keeps the lines.
    const float room = m_Height / static_cast<float>(pitch);
    if (room < static_cast<float>(lines.size()))
        lines.resize(room > 0.0f ? static_cast<size_t>(room) : 0);
}

// The text must not be held in m_LineScratch, since the wrapped lines are written there.
bool CBaseLabel::ApplyWrappedText(const std::string& text, float width, const std::shared_ptr<IGfxFont>& font,
                                  bool clamp)
{
    WrapTextToWidth(text, width, font, m_AdjustLastLineWrap, m_LineScratch);
    if (clamp)
        ClampLines(m_LineScratch);
    if (!SyncLineDrawables(static_cast<uint32_t>(m_LineScratch.size())) || !ApplyLineTexts(m_LineScratch))
        return false;
    // Cleared only after every line has reached its drawable, so a failure above leaves the text
    // to be tried again.
    m_TextDirty = false;
    // New lines have other widths, and new drawables have no place yet, so the layout is always
    // redone after a re-break.
    MarkLayoutDirty();
    return true;
}

// Without a font this returns before touching anything: the old lines stay on screen and the text
// mark stays set.
void CBaseLabel::RefreshText()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    PrepareLabelText(m_Text, IsTranslated(), m_TextScratch);
    // m_Width is read directly, since GetWidth would start a refresh from inside this one.
    ApplyWrappedText(m_TextScratch, m_Width, font, true);
}

// The line's width comes from its drawable, so the texts must be set first. In a label 200 wide a
// line of 60 goes to 140 when aligned right and to 70 when centred; a line wider than the label
// gets a negative x.
int32_t CBaseLabel::CalculateLineX(uint32_t line)
{
    if (line >= m_Lines.size())
        return 0;
    const int64_t labelWidth = LabelPixels(m_Width);
    const int64_t lineWidth = m_Lines[line] ? LabelPixels(m_Lines[line]->GetWidth()) : 0;
    switch (m_HorizontalAlign)
    {
    case 0:
        return 0;
    case 1:
        return ClampToInt32(labelWidth - lineWidth);
    default:
        return ClampToInt32((labelWidth - lineWidth) / 2);
    }
}

// With three lines of height 20, spacing 4 and label height 100, the block is 68 high and 32
// pixels are free. Top alignment gives 0, 24, 48; centred gives 16, 40, 64; bottom gives 32, 56,
// 80; spread gives 0, 40, 80 and ignores the spacing.
int32_t CBaseLabel::CalculateLineY(uint32_t line)
{
    const auto n = static_cast<int32_t>(m_Lines.size());
    // Compared in 64 bits, so a huge index does not turn negative. A label with no lines also
    // leaves here with 0.
    if (static_cast<int64_t>(line) >= n)
        return 0;
    // The metrics may not have been read yet. If the font is still missing, the height stays 0 and
    // the lines are spaced by m_LineSpacing alone.
    if (!(m_LineHeight > 0.0f))
        UpdateFontMetrics();
    const int64_t i = line;
    const int64_t g = LabelPixels(m_LineHeight);
    const int64_t s = LabelPixels(m_LineSpacing);
    const int64_t h = LabelPixels(m_Height);
    const int64_t step = g + s;
    const int64_t last = n >= 2 ? n - 1 : 0;
    const int64_t first = n >= 1 ? g : 0;
    switch (m_VerticalAlign)
    {
    case 0:
    case 1:
        return ClampToInt32(step * i);
    case 2:
        return ClampToInt32(step * i + (h - first - step * last) / 2);
    case 3:
        return ClampToInt32(step * i + h - first - step * last);
    case 4:
        // Spread over the height. The room left may be negative (a label shorter than one line): the lines
        // then overlap upwards instead of wrapping round to billions of pixels below.
        return i == 0 || n < 2 ? 0 : ClampToInt32((h - g) * i / (n - 1));
    default:
        return 0;
    }
}

void CBaseLabel::UpdateLayout()
{
    for (uint32_t line = 0; line < m_Lines.size(); ++line)
    {
        if (m_Lines[line])
            m_Lines[line]->SetTransform(LabelLineTransform(static_cast<float>(CalculateLineX(line)),
                                                           static_cast<float>(CalculateLineY(line))));
    }
    // The height is set after the lines are placed, which is sound because alignment 0 does not
    // use the height for a line's y.
    if (m_VerticalAlign == 0)
    {
        // Tells OnPropertyChange that this height change is the label's own; otherwise it would
        // mark text and layout dirty again and the label would never come to rest.
        m_SizingItself = true;
        const auto last = static_cast<uint32_t>(m_Lines.empty() ? 0 : m_Lines.size() - 1);
        SetHeight(static_cast<float>(GetLineBottom(last)));
        m_SizingItself = false;
    }
    // Cleared before the hook runs, so a layout mark set by OnLayoutUpdated is kept for the next
    // refresh.
    m_LayoutDirty = false;
    OnLayoutUpdated();
}

// Measures the paragraphs unwrapped. The result is rounded up, 120.3 to 121, so that wrapping at
// the new width does not break the widest one. Without a font the width is left alone.
void CBaseLabel::FitWidthToText()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    PrepareLabelText(m_Text, IsTranslated(), m_TextScratch);
    SplitTextIntoParagraphs(m_TextScratch, m_LineScratch);
    float widest = 0.0f;
    for (const std::string& paragraph : m_LineScratch)
        widest = std::max(widest, font->MeasureText(paragraph, nullptr, nullptr));
    // Set after the loop is done with m_LineScratch, because the width change can lead to a
    // refresh that overwrites that buffer.
    SetWidth(std::ceil(widest));
}

// ---- Effects
// -----------------------------------------------------------------------------------------------

void CBaseLabel::FinishEffect()
{
    if (!m_Effect)
        return;
    // Taken out first: finishing may reach the label again.
    std::unique_ptr<CLabelEffect> effect = std::move(m_Effect);
    // While this runs m_Effect is empty, so a nested FinishEffect returns at once. The effect is
    // destroyed when this function returns.
    effect->Finish(*this);
}

void CBaseLabel::StartTypingEffect(const std::string& key, float duration, float displayTime)
{
    // The old effect ends first, as its Finish writes its own lines to the drawables and would
    // overwrite the new text.
    FinishEffect();
    SetTextKey(key);
    // Laid out now, not in the next update: the effect copies the finished lines, and they are
    // placed by their full widths before typing empties them.
    RefreshText();
    UpdateLayout();
    m_Effect = std::make_unique<CLabelTypingEffect>(key, duration, displayTime);
    m_Effect->Start(*this);
    // The text and layout marks may both be clear by now, so the effect itself has to bring the
    // label back into the frame updates.
    ClearFrameIdle();
}

// ---- Content check
// -----------------------------------------------------------------------------------------

bool CBaseLabel::CheckContent(IContentErrorReporter& reporter)
{
    // Both checks run, so one pass reports both values. A label left at its default vertical
    // alignment of 0 is reported too.
    bool clean = true;
    if (m_LineSpacing != 0.0f)
    {
        reporter.Report("Deprecated \"Line Spacing\" param used in label", GetPath(), 0, this);
        clean = false;
    }
    if (m_VerticalAlign == 0)
    {
        reporter.Report("Deprecated Vertical Align value \"None\" in label", GetPath(), 0, this);
        clean = false;
    }
    return clean;
}

// ---- Overrides
// ---------------------------------------------------------------------------------------------

bool CBaseLabel::IsAnimating(float& remaining)
{
    // The remaining time is not written in this case; the caller keeps the value it passed in.
    if (m_Effect || IsFading())
        return true;
    return CHierarchyObject2D::IsAnimating(remaining);
}

void CBaseLabel::FastForward()
{
    CHierarchyObject2D::FastForward();
    if (IsFading())
        StopFade();
    FinishEffect();
}

void CBaseLabel::OnLoadResources()
{
    CWidget::OnLoadResources();
    RefreshText();
}

// The mark alone is not enough: an idle label is not visited, so the idle state is cleared with
// it.
void CBaseLabel::MarkTextDirty()
{
    m_TextDirty = true;
    ClearFrameIdle();
}

void CBaseLabel::MarkLayoutDirty()
{
    m_LayoutDirty = true;
    ClearFrameIdle();
}

const CHierarchyObject* CBaseLabel::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CBaseLabel* const s_Reference = new CBaseLabel();
    return s_Reference;
}

bool CBaseLabel::IsOwnUpdateIdle()
{
    // Mirrors what Update does beyond the widget's own work. Work added to Update needs its
    // condition here, or an idle label will skip it.
    return CWidget::IsOwnUpdateIdle() && !m_Effect && !m_TextDirty && !m_LayoutDirty;
}

const CHierarchyObject* CBaseLabel::RenderIdleReference() const
{
    return UpdateIdleReference();
}

bool CBaseLabel::IsOwnRenderIdle()
{
    // A running effect does not count here, because RefreshRenderState redoes text and layout but
    // does not advance the effect.
    return !m_TextDirty && !m_LayoutDirty;
}

void CBaseLabel::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (m_Effect)
    {
        m_Effect->Update(*this, frameTime);
        // The pointer is tested again because the effect's update calls back into the label.
        if (m_Effect && m_Effect->IsFinished(*this))
            FinishEffect();
    }
    // Comes last, so that changes made by the widget or the effect in this update are laid out in
    // the same frame.
    RefreshIfDirty();
}

void CBaseLabel::RefreshRenderState()
{
    CWidget::RefreshRenderState();
    // Catches changes made after the label's Update, which would otherwise be drawn with the old
    // lines.
    RefreshIfDirty();
}

bool CBaseLabel::LoadMissingField(const std::string& name, const std::string& groupPath,
                                  const std::string& text)
{
    if (name == "Background")
        TV_LOG_WARNING(0, "Background in Label is deprecated! Use LabelWithBackground instead! Object %s",
                       GetPath().c_str());
    else if (name == "Adjust Width")
        TV_LOG_WARNING(0, "Adjust Width in Label is deprecated! Object %s", GetPath().c_str());
    return CWidget::LoadMissingField(name, groupPath, text);
}

void CBaseLabel::Destroy()
{
    // Finished while the line drawables still exist, since the effect writes its whole lines to
    // them.
    FinishEffect();
    for (const auto& line : m_Lines)
        RemoveGfx(line);
    m_Lines.clear();
    CWidget::Destroy();
}

void CBaseLabel::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // While loading, the fields are still to be filled in; OnLoad does this work afterwards.
    if (!loading)
    {
        UpdateFontMetrics();
        RefreshText();
    }
}

void CBaseLabel::OnLoad()
{
    CWidget::OnLoad();
    // The metrics come first because ClampLines divides by the line height; with a height and
    // spacing of 0 it would leave the lines uncut.
    UpdateFontMetrics();
    RefreshText();
}

void CBaseLabel::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // Fields are told apart by their registered names, so renaming one in RegisterMembers or
    // RegisterCaption without changing it here silently stops its refresh.
    const std::string_view name = field->GetName();
    if (name == "Width" || name == "Height")
    {
        if (!m_SizingItself)
        {
            MarkTextDirty();
            MarkLayoutDirty();
        }
    }
    else if (name == "Font Name")
    {
        MarkTextDirty();
        MarkLayoutDirty();
        // Also hands the new font name to the existing drawables, which may be reused when the
        // text is broken again.
        UpdateFontMetrics();
    }
    else if (name == "Caption")
    {
        MarkTextDirty();
        MarkLayoutDirty();
    }
    else if (name == "Horizontal Align")
    {
        // Both are needed: the mark moves the line within the label, and the drawable is told how
        // to align its own text.
        MarkLayoutDirty();
        for (const auto& line : m_Lines)
            line->SetHorizontalAlign(GetTextHorizontalAlignment());
    }
    else if (name == "Vertical Align")
    {
        MarkLayoutDirty();
        for (const auto& line : m_Lines)
            line->SetVerticalAlign(GetTextVerticalAlignment());
    }
    else if (name == "Line Spacing")
    {
        MarkLayoutDirty();
    }
    else if (name == "Disable text alignment")
    {
        for (const auto& line : m_Lines)
            line->SetPixelSnap(!IsTextAlignmentDisabled());
    }
    else if (name == "Clamp text" || name == "Adjust Last Line Wrap")
    {
        // Both change where the lines break, not only where they go.
        MarkTextDirty();
    }
}

// The pending work is done first because with vertical alignment 0 the height is a result of the
// text. A call from inside a refresh gets the height as it stands.
float CBaseLabel::GetHeight() const
{
    const_cast<CBaseLabel*>(this)->RefreshIfDirty();
    return m_Height;
}

float CBaseLabel::GetWidth() const
{
    const_cast<CBaseLabel*>(this)->RefreshIfDirty();
    return m_Width;
}

void CBaseLabel::ResizeByHandle(const vec2& dragOffset, int32_t handle)
{
    if (m_VerticalAlign >= 1 && m_VerticalAlign <= 4)
    {
        CWidget::ResizeByHandle(dragOffset, handle);
        return;
    }
    // A label sized by its text follows the drag across only.
    vec2 local = WorldVectorToLocal(dragOffset);
    // The vertical part is dropped in the label's own space; in a turned label, dropping the
    // world's y would remove the wrong direction. The rest is converted back because the widget
    // expects a world vector.
    local.y = 0.0f;
    CWidget::ResizeByHandle(LocalVectorToWorld(local), handle);
}

void CBaseLabel::UpdateGfxColor()
{
    CWidget::UpdateGfxColor();
    for (const auto& line : m_Lines)
        line->SetColor(GetColorAbsolute());
}

void CBaseLabel::RefreshLocalizedText()
{
    // Marking the text is enough, as the re-break reads the caption anew and marks the layout
    // itself.
    MarkTextDirty();
}

// Kept apart from RegisterMembers so that each label class decides whether its caption is edited.
// Without the switch, content can't change the translate bit, which keeps its constructor value
// until SetText clears it.
void CBaseLabel::RegisterCaption(const std::shared_ptr<CClassTypeInfo>& type, bool withTranslateSwitch)
{
    // A dictionary key: the font-text gathering takes its translation.
    type->AddField(CreateField("", "Caption", &CBaseLabel::m_Text)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Select a key from the dictionary to allow this object to display localized text.");
    if (withTranslateSwitch)
        type->AddField(CreateFlagField("", "Translate text", &CBaseLabel::m_BoolFields, kTranslateTextBit));
}

// The caption is not registered here; a class that wants it calls RegisterCaption. The flag fields
// each own one bit of the shared m_BoolFields.
bool CBaseLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Line Spacing", &CBaseLabel::m_LineSpacing)) |
        FieldDescription(
            "The additional distance between consecutive lines to add when word wrapping is in effect.");
    type->AddField(CreateField("", "Font Name", &CBaseLabel::m_FontName)) |
        FieldDescription("Specifies font name to use for rendering, as defined in the font script.");
    type->AddField(
        CreateFlagField("", "Disable text alignment", &CBaseLabel::m_BoolFields, kDisableTextAlignmentBit)) |
        FieldDescription("Select this field to disable aligning of the text.");
    type->AddField(CreateFlagField("", "Clamp text", &CBaseLabel::m_BoolFields, kClampTextBit)) |
        FieldDescription("Select this field to clamp text to maximum size.");
    type->AddField(CreateField("", "Adjust Last Line Wrap", &CBaseLabel::m_AdjustLastLineWrap));
    type->AddField(CreateField("", "Horizontal Align", &CBaseLabel::m_HorizontalAlign)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select desired horizontal alignment from the drop-down list.");
    type->AddField(CreateField("", "Vertical Align", &CBaseLabel::m_VerticalAlign)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select desired vertical alignment from the drop-down list.");
    type->AddFunction(CreateFunction("Clear", &CBaseLabel::Clear));
    return true;
}
} // namespace Tovra
