/*
 * Unescapes before cutting, since a typed backslash-n becomes a line break to cut at only then.
 */
#include "core/Source/Minigames/Core/MinigameLayoutText.h"

#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
void SplitLayoutLines(std::string_view layout, std::vector<std::string>& lines)
{
    std::string text(layout);
    UnescapeString(text);
    lines.clear();
    SplitString(text, lines, "\n", false, false);
}
} // namespace Tovra
