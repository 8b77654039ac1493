#include "core/Source/Minigames/MinigamesPart2/GridLinePieces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
bool ReadWhole(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data() + (!text.empty() && text[0] == '+'), end, value);
    return !text.empty() && read.ec == std::errc() && read.ptr == end;
}

bool ReadAmount(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const float read = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(read))
        return false;
    value = read;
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
    std::vector<std::string> parts;
    SplitString(text, parts, ":", true, false);
    if (parts.size() < 3)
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
