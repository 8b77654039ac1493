#pragma once
// The one-line text entry (the player's profile name, for example): a UTF-8 text with a caret, drawn by two
// text drawables, the text and a "|". Only an active box that is visible and sits in the dialog on top of its
// hierarchy takes typed characters and keys; characters pass an allowed and a forbidden set, and the text is
// limited by a count of characters or, with "Pixel Width", by its drawn width. Enter fires "OnAccept",
// Escape the "OnCancel" actions.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/ResourceManagers/CMissingFontName.h"

namespace Tovra
{
class IGfxFont;
class IGfxText2D;

class CEditBox : public CWidget
{
    TV_RTTI_CLASS(CEditBox, CWidget)

public:
    // Engine key codes the box acts on.
    static constexpr int32_t kKeyRight = 4;
    static constexpr int32_t kKeyLeft = 5;
    static constexpr int32_t kKeyBackspace = 10;
    static constexpr int32_t kKeyDelete = 11;
    static constexpr int32_t kKeyEnter = 19;
    static constexpr int32_t kKeyEscape = 23;
    static constexpr int32_t kKeyHomeCode = 26;
    static constexpr int32_t kKeyEndCode = 27;
    // The characters a new box accepts.
    static const char* const kDefaultValidCharset;

    CEditBox();

    bool IsActive() const { return m_Active; }
    // Through the reflected fields, so the box hears the change as an edit.
    void SetActive(bool active);
    const std::string& GetText() const { return m_Text; }
    // Keeps at most the maximum length of characters, then the "Max Width" cut of character mode.
    void SetText(const std::string& text);
    void SetTextAndCaretToEnd(const std::string& text);
    float GetMaxWidth() const { return m_MaxWidth; }
    void SetMaxWidth(float width);
    int32_t GetMaxLength() const { return m_MaxLength; }
    // Negative counts mean no limit, as 0 does.
    void SetMaxLength(int32_t length) { m_MaxLength = length < 0 ? 0 : length; }
    bool IsPixelWidth() const { return m_PixelWidth; }
    void SetPixelWidth(bool pixels);
    // The size of the font "Font Name"; 10 without such a font.
    int32_t GetFontSize() const;
    const std::string& GetFontName() const { return m_FontName; }
    void SetFontName(const std::string& name);
    void SetValidCharset(const std::string& charset);
    // "Valid Charset" through the dictionary.
    const std::string& GetValidCharset();
    void Clear();
    // Has the font render the glyphs of the text it lacks.
    void EnsureGlyphs(const std::string& text);
    // False without a font; otherwise whether the font can draw the character.
    bool HasGlyph(uint32_t codePoint) const;
    // The text is a suggestion: the next character, Backspace or Delete replaces all of it.
    void SetReplaceOnInput(bool replace) { m_ReplaceOnInput = replace; }
    bool IsReplaceOnInput() const { return m_ReplaceOnInput; }
    int32_t GetCaret() const { return m_Caret; }
    bool IsCaretOn() const { return m_CaretOn; }
    // In the dialog on top of the hierarchy's dialog stack; a box outside any dialog never is.
    bool IsInTopDialog() const;
    // Active, visible with its ancestors and in the top dialog.
    bool IsReady() const;
    // Asks the input service for an on-screen keyboard that leaves the box's rectangle in sight.
    void RequestKeyboard();
    const std::shared_ptr<IGfxText2D>& GetTextDrawable() const { return m_TextGfx; }
    const std::shared_ptr<IGfxText2D>& GetCaretDrawable() const { return m_CaretGfx; }

    bool KeyboardChar(int32_t character) override;
    bool KeyboardKeyDown(int32_t key) override;

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void Update(float frameTime) override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void Destroy() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

    static SFieldHandle s_ActiveField;
    static SFieldHandle s_MaxWidthField;
    static SFieldHandle s_PixelWidthField;
    static SFieldHandle s_FontNameField;
    static SFieldHandle s_ValidCharsetField;

private:
    // The font "Font Name", or empty when the renderer has none (asked again only once the fonts have changed).
    std::shared_ptr<IGfxFont> FindFont() const;
    void CreateTextGfx();
    void ClampTextToMax();
    void RefreshText();
    void UpdateVisibility();
    float GetCaretX(uint32_t shownLength);
    bool PassesCharsets(uint32_t codePoint);
    void FireAccept();

    float m_MaxWidth = 16.0f;
    std::string m_FontName = "Default";
    std::string m_ValidCharset = kDefaultValidCharset;
    std::string m_InvalidCharset;
    bool m_Active = false;
    // The visibility the on-screen keyboard last followed: -1 before the first.
    int8_t m_KeyboardVisibility = -1;
    bool m_PixelWidth = false;
    int32_t m_HorizontalAlign = 0;
    int32_t m_VerticalAlign = 0;
    bool m_RuntimeFont = false;

    std::string m_Text;
    int32_t m_Caret = 0;
    int32_t m_MaxLength = 0;
    bool m_ReplaceOnInput = false;
    bool m_CaretOn = false;
    float m_BlinkTime = 0.0f;
    std::string m_LocalizedValidCharset;
    std::shared_ptr<IGfxText2D> m_TextGfx;
    std::shared_ptr<IGfxText2D> m_CaretGfx;
    mutable CMissingFontName m_MissingFont;
};
} // namespace Tovra
