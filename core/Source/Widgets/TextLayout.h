#pragma once
// Breaking a label's text into lines: paragraphs end at the mandatory breaks of the Unicode line-breaking
// algorithm (UAX #14, libunibreak), and a paragraph wider than the label is wrapped at its allowed breaks,
// measured once per text with the label's font. The per-text scratch lives in buffers kept between calls,
// so laying out a label allocates nothing per line or character once the buffers have grown.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovra
{
class IGfxFont;

// Break classes per byte, as libunibreak gives them for the break after that byte.
enum ELineBreakClass : char
{
    LINE_BREAK_MUST = 0,
    LINE_BREAK_ALLOWED = 1,
    LINE_BREAK_NONE = 2,
    LINE_BREAK_INSIDE_CHAR = 3,
};

// Fills the classes of the text's bytes (resized to its length) for the language ("en", "zh"...; empty for
// none). Bytes of a sequence cut short at the end of the text count as inside one character, and the last
// byte always carries a mandatory break, whatever the bytes are.
void ComputeLineBreaks(std::string_view text, const std::string& language, std::vector<char>& classes);

// Replaces the lines with the text's lines at most width wide in the font, wrapped at allowed breaks; with
// adjustLastLine the last two lines of a paragraph are balanced. Nothing without a font. The language
// selects libunibreak's rules; the overload without it uses the game's current language.
void WrapTextToWidth(std::string_view text, float width, const std::shared_ptr<IGfxFont>& font,
                     bool adjustLastLine, std::vector<std::string>& lines, const std::string& language);
void WrapTextToWidth(std::string_view text, float width, const std::shared_ptr<IGfxFont>& font,
                     bool adjustLastLine, std::vector<std::string>& lines);

// The text cut after each mandatory break, each paragraph without white space at its ends; a text ending in
// two line feeds ends with an empty paragraph.
void SplitTextIntoParagraphs(std::string_view text, std::vector<std::string>& paragraphs);

// The language the game shows, as libunibreak takes it; empty before a file system exists.
std::string GetLineBreakLanguage();

// The text a label shows: the caption translated when it is a dictionary key, with each backslash followed by
// "n" turned into a line feed.
void PrepareLabelText(const std::string& caption, bool translate, std::string& text);
} // namespace Tovra
