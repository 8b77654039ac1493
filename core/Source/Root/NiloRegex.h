#pragma once
// The regular expressions of the engine root. Patterns come from content and settings, so a pattern that
// does not compile, or a match that runs past the match limits, is a logged failure and never a crash or a
// hang.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
// Limits of one match: backtracking steps and nesting depth.
inline constexpr uint32_t kRegexMatchLimit = 1000000;
inline constexpr uint32_t kRegexDepthLimit = 10000;

// True when the pattern matches somewhere in the text.
bool RegexSearch(const std::string& pattern, const std::string& text);
// The text with every match replaced ("$1" names a group); the text unchanged on failure.
std::string RegexReplaceAll(const std::string& text, const std::string& pattern,
                            const std::string& replacement);
// Every matched substring, each search starting where the previous match ended; empty on failure.
std::vector<std::string> RegexFindAllMatches(const std::string& pattern, const std::string& text);
} // namespace Tovra
