#pragma once
// The text widget: a caption in a named font, broken into lines that fit the widget's width, one text
// drawable per line, each placed by a horizontal and a vertical alignment rule. Two marks drive the work:
// a dirty text is broken into lines again (the caption, the font, the size or clamping changed), a dirty
// layout only places the lines again (alignment or spacing changed). Both are rebuilt lazily, at the latest
// in the next update, and at once when a size or a line's place is asked for. A label can run one text
// effect (typing) at a time. Every label class derives from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/ResourceManagers/CMissingFontName.h"

namespace Tovra
{
class CBaseLabel;
class IContentErrorReporter;
class IGfxFont;
class IGfxText2D;

// A text effect a label runs; the label owns it and deletes it once it reports itself finished.
class CLabelEffect
{
public:
    virtual ~CLabelEffect() = default;
    // Jumps to the effect's end on the label.
    virtual void Finish(CBaseLabel& label) = 0;
    virtual bool IsFinished(CBaseLabel& label) = 0;
    virtual void Update(CBaseLabel& /*label*/, float /*frameTime*/) {}
    virtual void Start(CBaseLabel& /*label*/) {}
};

// Types a dictionary text onto the label's lines character by character over the duration, keeps it for the
// display time (counted from the start) and then hides the label.
class CLabelTypingEffect : public CLabelEffect
{
public:
    CLabelTypingEffect(std::string textKey, float duration, float displayTime);

    void Finish(CBaseLabel& label) override;
    bool IsFinished(CBaseLabel& label) override;
    void Update(CBaseLabel& label, float frameTime) override;
    void Start(CBaseLabel& label) override;
    void TypeStep(CBaseLabel& label, float frameTime);

    bool IsTyping() const { return m_Typing; }
    float GetRemainingDisplayTime() const { return m_RemainingDisplayTime; }

private:
    void ShowWholeLines(CBaseLabel& label);

    std::string m_TextKey;
    float m_Duration = 1.0f;
    bool m_Typing = false;
    float m_RemainingDisplayTime = 0.0f;
    float m_Elapsed = 0.0f;
    std::vector<std::string> m_LineTexts;
    std::string m_FullText;
};

class CBaseLabel : public CWidget
{
    TV_RTTI_CLASS(CBaseLabel, CWidget)

public:
    static constexpr uint32_t kClampTextBit = 0x200;
    static constexpr uint32_t kTranslateTextBit = 0x8000;
    static constexpr uint32_t kDisableTextAlignmentBit = 0x40000000;

    CBaseLabel();
    ~CBaseLabel() override;

    // ---- Text and its look (the setters of reflected fields go through the field, as an edit does)
    virtual void SetTextKey(const std::string& text);
    virtual void SetText(const std::string& text);
    virtual const std::string& GetText() const { return m_Text; }
    virtual void SetFontName(const std::string& name);
    virtual const std::string& GetFontName() const { return m_FontName; }
    virtual void SetLineSpacing(float value);
    virtual float GetLineSpacing() const { return m_LineSpacing; }
    virtual void SetHorizontalAlign(int32_t value);
    virtual int32_t GetHorizontalAlign() const { return m_HorizontalAlign; }
    virtual void SetVerticalAlign(int32_t value);
    virtual int32_t GetVerticalAlign() const { return m_VerticalAlign; }
    bool IsTranslated() const { return (m_BoolFields & kTranslateTextBit) != 0; }
    bool IsClampText() const { return (m_BoolFields & kClampTextBit) != 0; }
    bool IsTextAlignmentDisabled() const { return (m_BoolFields & kDisableTextAlignmentBit) != 0; }
    bool GetAdjustLastLineWrap() const { return m_AdjustLastLineWrap; }
    // The reflected "Clear": an empty dictionary key.
    void Clear() { SetTextKey(std::string()); }

    // ---- Lines (each refreshes a dirty text first)
    virtual uint32_t GetLineCount();
    virtual float GetAscent() const { return m_Ascent; }
    virtual float GetDescent() const { return m_Descent; }
    virtual float GetLineHeight() const { return m_LineHeight; }
    virtual int32_t GetLineTop(uint32_t line);
    virtual int32_t GetLineBaseline(uint32_t line);
    virtual int32_t GetLineBottom(uint32_t line);
    const std::vector<std::shared_ptr<IGfxText2D>>& GetLineDrawables() const { return m_Lines; }
    std::string GetLineText(uint32_t line) const;
    bool IsTextDirty() const { return m_TextDirty; }
    bool IsLayoutDirty() const { return m_LayoutDirty; }

    // ---- Layout
    // Breaks the caption into lines and gives each its drawable; nothing without the font (the text stays
    // dirty and is tried again).
    virtual void RefreshText();
    // Places the lines; with "Vertical Align" 0 the label's height follows its text.
    virtual void UpdateLayout();
    virtual int32_t CalculateLineY(uint32_t line);
    virtual int32_t CalculateLineX(uint32_t line);
    virtual void DisableInput();
    virtual void OnLayoutUpdated() {}
    virtual int32_t GetTextHorizontalAlignment() const;
    virtual int32_t GetTextVerticalAlignment() const;
    void UpdateFontMetrics();
    // Makes the label own exactly that many line drawables; false when one could not be made.
    bool SyncLineDrawables(uint32_t count);
    // Gives drawable i line i; false when the counts differ.
    bool ApplyLineTexts(const std::vector<std::string>& lines);
    // Sets the width to the smallest whole number that holds the widest paragraph.
    void FitWidthToText();
    // The label's font, or empty when the renderer has none of that name (asked again only once the fonts
    // have changed).
    std::shared_ptr<IGfxFont> FindFont() const;

    // ---- Effects
    // Finishes the running effect, shows the key, lays it out at once and types it over the duration.
    void StartTypingEffect(const std::string& key, float duration, float displayTime);
    CLabelEffect* GetEffect() const { return m_Effect.get(); }
    void FinishEffect();

    // ---- Content check: deprecated values are reported, not refused
    virtual bool CheckContent(IContentErrorReporter& reporter);

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnLoadResources() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    // While nothing is dirty and no effect runs, the label's update and pre-render are the widget's: an idle
    // label is passed by until a change marks it dirty again.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    const CHierarchyObject* RenderIdleReference() const override;
    bool IsOwnRenderIdle() override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    float GetHeight() const override;
    float GetWidth() const override;
    void ResizeByHandle(const vec2& dragOffset, int32_t handle) override;
    void UpdateGfxColor() override;
    virtual void RefreshLocalizedText();

protected:
    // Registers "Caption" (and "Translate text") for a label class whose caption content edits.
    static void RegisterCaption(const std::shared_ptr<CClassTypeInfo>& type, bool withTranslateSwitch);
    // Refreshes what is dirty, as the size and line queries need it.
    void RefreshIfDirty();
    // Every change that leaves text or layout to redo goes through these: the frames visit the label again.
    void MarkTextDirty();
    void MarkLayoutDirty();
    // Lines cut to the height when "Clamp text" asks for it.
    void ClampLines(std::vector<std::string>& lines) const;
    // Breaks the prepared text at the width and hands the lines to the drawables; false when the drawables
    // could not be made.
    bool ApplyWrappedText(const std::string& text, float width, const std::shared_ptr<IGfxFont>& font,
                          bool clamp);
    void SetTextFields(const std::string& text, bool translate);
    void SetFieldByName(const char* name, const std::string& value);

    float m_LineSpacing = 0.0f;
    std::string m_FontName = "Default";
    std::string m_Text;
    int32_t m_HorizontalAlign = 0;
    int32_t m_VerticalAlign = 0;
    bool m_TextDirty = true;
    bool m_LayoutDirty = true;
    bool m_SizingItself = false;
    bool m_AdjustLastLineWrap = true;
    bool m_Refreshing = false;
    std::vector<std::shared_ptr<IGfxText2D>> m_Lines;
    mutable CMissingFontName m_MissingFont;
    float m_Ascent = 0.0f;
    float m_Descent = 0.0f;
    float m_LineHeight = 0.0f;
    std::unique_ptr<CLabelEffect> m_Effect;
    // Kept between layouts so laying the text out again reuses their buffers.
    std::vector<std::string> m_LineScratch;
    std::string m_TextScratch;
};
} // namespace Tovra
