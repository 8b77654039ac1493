#include "core/Source/Widgets/TextLayout.h"

#include <linebreak.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"

namespace Tovra
{
namespace
{
using TextRange = std::pair<uint32_t, uint32_t>;

// The scratch of one layout, kept between calls so a steady stream of labels allocates nothing.
struct SLayoutScratch
{
    std::vector<char> classes;
    std::vector<float> positions;
    std::vector<float> extents;
    std::vector<TextRange> ranges;
};

SLayoutScratch& LayoutScratch()
{
    thread_local SLayoutScratch scratch;
    return scratch;
}

// The text as code points for libunibreak, the last byte of each, and their break classes.
struct SCodePointScratch
{
    std::vector<utf32_t> codePoints;
    std::vector<uint32_t> lastBytes;
    std::vector<char> breaks;
};

SCodePointScratch& CodePointScratch()
{
    thread_local SCodePointScratch scratch;
    return scratch;
}

void InitLineBreaking()
{
    static std::once_flag s_Initialised;
    std::call_once(s_Initialised, [] { init_linebreak(); });
}

// Only single bytes are white space: a byte of a multi-byte character never is.
bool IsLayoutSpace(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 128 && std::isspace(value) != 0;
}

// Cuts the text after every mandatory break into the ranges, each trimmed of white space at both ends. With
// dropTail, a range that trims down to the end of the text ends the list, so a text ending in line feeds
// gets no empty last line.
void CutParagraphs(std::string_view text, const std::vector<char>& classes, bool dropTail,
                   std::vector<TextRange>& ranges)
{
    ranges.clear();
    const auto n = static_cast<uint32_t>(text.size());
    uint32_t start = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (classes[i] != LINE_BREAK_MUST)
            continue;
        ranges.emplace_back(start, i + 1);
        start = i + 1;
    }
    for (size_t index = 0; index < ranges.size(); ++index)
    {
        auto& [s, e] = ranges[index];
        while (s < e && IsLayoutSpace(text[s]))
            ++s;
        while (s < e && IsLayoutSpace(text[e - 1]))
            --e;
        if (dropTail && s >= n)
        {
            ranges.resize(index);
            break;
        }
    }
    // Nor do line feeds and blanks after the last line (a text of white space only has no lines).
    while (dropTail && !ranges.empty() && ranges.back().first == ranges.back().second)
        ranges.pop_back();
}

class CLineWrapper
{
public:
    CLineWrapper(std::string_view text, const SLayoutScratch& scratch, float width)
        : m_Text(text), m_Classes(scratch.classes), m_Positions(scratch.positions),
          m_Extents(scratch.extents), m_Width(width)
    {
    }

    float Measure(uint32_t start, uint32_t end) const
    {
        if (end <= start)
            return 0.0f;
        return m_Positions[end - 1] + m_Extents[end - 1] - m_Positions[start];
    }

    bool Fits(uint32_t start, uint32_t end) const { return !(Measure(start, end) > m_Width); }

    // The end of the line that breaks after byte p, without its trailing white space.
    uint32_t LineEnd(uint32_t start, uint32_t p) const
    {
        uint32_t end = p + 1;
        while (end > start && IsLayoutSpace(m_Text[end - 1]))
            --end;
        return end;
    }

    // Where the rest of the range starts after a break: its first byte that is not white space.
    uint32_t RestStart(uint32_t p, uint32_t e) const
    {
        uint32_t rest = p + 1;
        while (rest < e && IsLayoutSpace(m_Text[rest]))
            ++rest;
        return rest;
    }

    // The break after which the range's line ends, or false when the range has no allowed break. Widths
    // grow with the line, so the walks stop at the first break past the answer: a line costs its own length,
    // not the rest of the paragraph's.
    bool ChooseBreak(uint32_t s, uint32_t e, bool adjustLastLine, uint32_t& chosen) const
    {
        // Greedy: the latest break whose line fits; none fits, the earliest.
        bool found = false;
        bool greedyFound = false;
        uint32_t pMax = 0;
        for (uint32_t p = s; p < e; ++p)
        {
            if (m_Classes[p] != LINE_BREAK_ALLOWED)
                continue;
            if (!found)
                pMax = p;
            found = true;
            if (!Fits(s, LineEnd(s, p)))
                break;
            pMax = p;
            greedyFound = true;
        }
        if (!found)
            return false;
        // Balancing: when the rest after the greedy break fits, the earliest break after which it still fits
        // is found walking back; the break nearest 70 % of the way from it to the greedy one, the later one
        // on a tie, evens the last two lines.
        if (adjustLastLine && greedyFound && Fits(RestStart(pMax, e), e))
        {
            uint32_t pMin = pMax;
            for (uint32_t p = pMax; p-- > s;)
            {
                if (m_Classes[p] != LINE_BREAK_ALLOWED)
                    continue;
                if (!Fits(RestStart(p, e), e))
                    break;
                pMin = p;
            }
            if (pMin < pMax)
            {
                const uint32_t target = pMin + static_cast<uint32_t>(0.7 * static_cast<double>(pMax - pMin));
                uint32_t best = pMax;
                uint32_t bestDistance = pMax - target;
                for (uint32_t p = pMin; p <= pMax; ++p)
                {
                    if (m_Classes[p] != LINE_BREAK_ALLOWED)
                        continue;
                    const uint32_t distance = p > target ? p - target : target - p;
                    if (distance <= bestDistance)
                    {
                        best = p;
                        bestDistance = distance;
                    }
                }
                pMax = best;
            }
        }
        chosen = pMax;
        return true;
    }

    void Wrap(bool adjustLastLine, std::vector<TextRange>& ranges) const
    {
        for (size_t index = 0; index < ranges.size(); ++index)
        {
            const auto [s, e] = ranges[index];
            if (s == e || Fits(s, e))
                continue;
            uint32_t p = 0;
            if (!ChooseBreak(s, e, adjustLastLine, p))
                continue;
            const uint32_t end = LineEnd(s, p);
            if (end >= e)
                continue;
            ranges[index].second = end;
            // A break usually follows the last blank, but not always (a tab, a blank before a combining
            // mark): the next line never starts with white space either.
            const uint32_t next = RestStart(p, e);
            if (next < e)
                ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(index) + 1, TextRange(next, e));
        }
    }

private:
    std::string_view m_Text;
    const std::vector<char>& m_Classes;
    const std::vector<float>& m_Positions;
    const std::vector<float>& m_Extents;
    float m_Width;
};

// The output keeps its strings, so their buffers are reused by the next layout.
void OutputRanges(std::string_view text, const std::vector<TextRange>& ranges, std::vector<std::string>& out)
{
    out.resize(ranges.size());
    for (size_t index = 0; index < ranges.size(); ++index)
        out[index].assign(text.data() + ranges[index].first, ranges[index].second - ranges[index].first);
}
} // namespace

void ComputeLineBreaks(std::string_view text, const std::string& language, std::vector<char>& classes)
{
    InitLineBreaking();
    classes.assign(text.size(), LINE_BREAK_INSIDE_CHAR);
    if (text.empty())
        return;
    // The text is decoded here, bounded by its end, and libunibreak sees only whole code points: its own
    // UTF-8 reader asserts on a sequence cut short by the end of the text. The thread's buffers are looked
    // up once, not once a character.
    SCodePointScratch& scratch = CodePointScratch();
    scratch.codePoints.clear();
    scratch.lastBytes.clear();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* cursor = begin; cursor < end;)
    {
        const char* const start = cursor;
        uint32_t codePoint = DecodeUtf8Char(cursor, end);
        if (cursor <= start || cursor > end)
            cursor = start + 1;
        // libunibreak reads U+FFFF as the end of its input, and nothing beyond Unicode is a character.
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0xFFFF)
            codePoint = 0xFFFD;
        scratch.codePoints.push_back(codePoint);
        scratch.lastBytes.push_back(static_cast<uint32_t>(cursor - begin - 1));
    }
    scratch.breaks.resize(scratch.codePoints.size());
    set_linebreaks_utf32(scratch.codePoints.data(), scratch.codePoints.size(),
                         language.empty() ? nullptr : language.c_str(), scratch.breaks.data());
    for (size_t index = 0; index < scratch.codePoints.size(); ++index)
        classes[scratch.lastBytes[index]] = scratch.breaks[index];
    classes.back() = LINE_BREAK_MUST;
}

void WrapTextToWidth(std::string_view text, float width, const std::shared_ptr<IGfxFont>& font,
                     bool adjustLastLine, std::vector<std::string>& lines, const std::string& language)
{
    InitLineBreaking();
    // The lines are overwritten in place, not cleared first, so their buffers serve the next layout.
    if (!font || text.empty())
    {
        lines.clear();
        return;
    }
    SLayoutScratch& scratch = LayoutScratch();
    ComputeLineBreaks(text, language, scratch.classes);
    scratch.positions.assign(text.size(), 0.0f);
    scratch.extents.assign(text.size(), 0.0f);
    font->GetBytePositions(text.data(), static_cast<uint32_t>(text.size()), scratch.positions.data(),
                           scratch.extents.data());
    CutParagraphs(text, scratch.classes, true, scratch.ranges);
    CLineWrapper(text, scratch, width).Wrap(adjustLastLine, scratch.ranges);
    OutputRanges(text, scratch.ranges, lines);
}

void WrapTextToWidth(std::string_view text, float width, const std::shared_ptr<IGfxFont>& font,
                     bool adjustLastLine, std::vector<std::string>& lines)
{
    WrapTextToWidth(text, width, font, adjustLastLine, lines, GetLineBreakLanguage());
}

void SplitTextIntoParagraphs(std::string_view text, std::vector<std::string>& paragraphs)
{
    InitLineBreaking();
    if (text.empty())
    {
        paragraphs.clear();
        return;
    }
    SLayoutScratch& scratch = LayoutScratch();
    ComputeLineBreaks(text, GetLineBreakLanguage(), scratch.classes);
    CutParagraphs(text, scratch.classes, false, scratch.ranges);
    OutputRanges(text, scratch.ranges, paragraphs);
}

std::string GetLineBreakLanguage()
{
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    return files ? files->GetLanguage() : std::string();
}

void PrepareLabelText(const std::string& caption, bool translate, std::string& text)
{
    // A key missing from the dictionaries shows as itself.
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    if (translate && locale)
        text = locale->GetText(caption.c_str());
    else
        text = caption;
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, 1, '\n');
}
} // namespace Tovra
