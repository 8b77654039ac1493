#pragma once
// The text layouts content types into one-line fields (boards, piece shapes, trap fields): backslash-n
// between lines, two backslashes for one. Every reader starts from the same lines and applies its own rules
// for comments, blanks and indentation, so the lines keep every character, none trimmed and none dropped.

#include <string>
#include <string_view>
#include <vector>

namespace Tovra
{
// The layout unescaped and cut at each line break; the list is replaced.
void SplitLayoutLines(std::string_view layout, std::vector<std::string>& lines);
} // namespace Tovra
