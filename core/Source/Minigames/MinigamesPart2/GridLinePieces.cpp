#include "core/Source/Minigames/MinigamesPart2/GridLinePieces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// The whole text a number, nothing before or after it (the shared parsers read "7x" as 7 and "x" as 0).
bool ReadWhole(std::string_view text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data() + (!text.empty() && text[0] == '+'), end, value);
    return !text.empty() && read.ec == std::errc() && read.ptr == end;
}

bool ReadAmount(std::string_view text, float& value)
{
    if (text.empty())
        return false;
    // Scripts move lines by whole cells: a sign and up to seven digits are read here, to the float strtof
    // gives them (exact below 2^24, and "-0" negative zero), without its locale and its other forms.
    const bool negative = text[0] == '-';
    const size_t digits = negative || text[0] == '+' ? 1 : 0;
    if (text.size() > digits && text.size() - digits <= 7)
    {
        int32_t whole = 0;
        size_t at = digits;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            whole = whole * 10 + (text[at++] - '0');
        if (at == text.size())
        {
            const float read = static_cast<float>(whole);
            value = negative ? -read : read;
            return true;
        }
    }
    // strtof wants its text ended: a short one is copied to the stack, a long one (never a real amount) to
    // a string.
    char shortCopy[64];
    std::string longCopy;
    const char* begin = shortCopy;
    if (text.size() < sizeof shortCopy)
    {
        std::memcpy(shortCopy, text.data(), text.size());
        shortCopy[text.size()] = '\0';
    }
    else
    {
        longCopy.assign(text);
        begin = longCopy.c_str();
    }
    char* end = nullptr;
    const float read = std::strtof(begin, &end);
    if (end != begin + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool IsTrimCharacter(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without the characters of kTrimCharacters at its ends. A plain walk: the fields are a few letters,
// fewer than a search for a set of characters costs to start.
std::string_view Trimmed(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsTrimCharacter(text[first]))
        ++first;
    while (last > first && IsTrimCharacter(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The first three fields of a text cut at its colons, each trimmed, as SplitString gives them; false when
// there are fewer. Cut in place: a scripted command comes every few frames.
bool FirstThreeFields(std::string_view text, std::string_view (&fields)[3])
{
    std::string_view rest = Trimmed(text);
    if (rest.empty())
        return false;
    for (size_t count = 0; count < 3; ++count)
    {
        const size_t colon = rest.find(':');
        if (colon == std::string_view::npos)
        {
            fields[count] = rest;
            return count == 2;
        }
        fields[count] = Trimmed(rest.substr(0, colon));
        rest = Trimmed(rest.substr(colon + 1));
    }
    return true;
}
} // namespace

void ParseRequiredPositions(const std::vector<std::string>& entries, std::vector<SRequiredPosition>& out)
{
    out.clear();
    std::vector<std::string> parts;
    for (const std::string& entry : entries)
    {
        parts.clear();
        SplitString(entry, parts, ":", true, false);
        SRequiredPosition position;
        if (parts.size() != 3 || !ReadWhole(parts[0], position.x) || !ReadWhole(parts[1], position.y) ||
            !ReadWhole(parts[2], position.type))
            continue;
        out.push_back(position);
    }
}

void QueueScriptedMove(std::string_view text, bool feedback, bool wholeAmount, std::vector<SScriptedMove>& queue)
{
    std::string_view parts[3];
    if (!FirstThreeFields(text, parts))
        return;
    const bool column = parts[0] == "v";
    if (!column && parts[0] != "h")
        return;
    SScriptedMove move;
    move.column = column;
    if (!ReadWhole(parts[1], move.line))
        return;
    if (wholeAmount)
    {
        int32_t amount = 0;
        if (!ReadWhole(parts[2], amount))
            return;
        move.amount = static_cast<float>(amount);
    }
    else if (!ReadAmount(parts[2], move.amount))
        return;
    queue.push_back(move);
    if (feedback)
    {
        move.column = !column;
        queue.push_back(move);
    }
}
bool StepPieceToTarget(CHierarchyObject2D& piece, const vec2& target, float speed, float frameTime)
{
    const vec2 way = target - piece.GetPosition();
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    const float step = speed * (std::isfinite(frameTime) ? std::max(frameTime, 0.0f) : 0.0f);
    if (step >= length || !std::isfinite(length) || !std::isfinite(step))
    {
        piece.SetPosition(target);
        return true;
    }
    piece.SetPosition(piece.GetPosition() + way * (step / length));
    return false;
}

bool ShowPieceArea(CPanel& piece, const rect& area)
{
    std::shared_ptr<IGfxObject2D> image = piece.GetImage();
    if (!image)
        return false;
    if (IGfxImage2D* picture = image->AsImage2D())
        picture->SetTextureRect(area);
    return true;
}
} // namespace Tovra
