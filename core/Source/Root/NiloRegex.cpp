/*
 * Searches, replaces and lists matches of a regular expression, with PCRE2 where the build has it
 * and with std::regex otherwise. Both variants offer the same three functions, and each call
 * compiles its pattern anew and keeps nothing afterwards. A pattern that does not compile is
 * logged and does not throw: a search then reports no match, a replacement returns the text as it
 * came, and a list comes back empty. What bounds the work differs: PCRE2 runs under match and
 * depth limits, std::regex under a limit on the text's length.
 */
#include "core/Source/Root/NiloRegex.h"

#include "platform/Source/Platform/Log.h"

#if defined(TOVRA_HAVE_PCRE2)
// Must be defined before pcre2.h is included, which uses it to map the plain function names to the
// 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#else
#include <regex>
#endif

namespace Tovra
{
#if defined(TOVRA_HAVE_PCRE2)
namespace
{
struct SCodeDeleter
{
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct SMatchDataDeleter
{
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct SContextDeleter
{
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using CodePtr = std::unique_ptr<pcre2_code, SCodeDeleter>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, SMatchDataDeleter>;
using ContextPtr = std::unique_ptr<pcre2_match_context, SContextDeleter>;

// A compiled pattern with its match context, limits set.
struct SCompiled
{
    CodePtr m_Code;
    ContextPtr m_Context;
    MatchDataPtr m_MatchData;
};

// Fills compiled and returns true only when the code, the context and the match data all exist, so
// callers may use them without further tests after a true. The pattern is passed with its length
// and without options, so it is matched byte by byte and not as UTF-8.
bool Compile(const std::string& pattern, SCompiled& compiled)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled.m_Code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0,
                                        &errorCode, &errorOffset, nullptr));
    if (!compiled.m_Code)
    {
        PCRE2_UCHAR message[256] = {};
        pcre2_get_error_message(errorCode, message, sizeof(message));
        TV_LOG_ERROR(1, "Invalid regular expression: %s (%s at %u)", pattern.c_str(),
                     reinterpret_cast<const char*>(message), static_cast<uint32_t>(errorOffset));
        return false;
    }
    compiled.m_Context.reset(pcre2_match_context_create(nullptr));
    // Sized from the compiled pattern, so there is room for every group it can capture.
    compiled.m_MatchData.reset(pcre2_match_data_create_from_pattern(compiled.m_Code.get(), nullptr));
    if (!compiled.m_Context || !compiled.m_MatchData)
        return false;
    // The limits stop a pattern that backtracks heavily; reaching one ends the match with an error
    // code, which MatchAt logs and returns as -1.
    pcre2_set_match_limit(compiled.m_Context.get(), kRegexMatchLimit);
    pcre2_set_depth_limit(compiled.m_Context.get(), kRegexDepthLimit);
    return true;
}

// 1 for a match, 0 for none, -1 for an error (the limits included), which is logged.
int32_t MatchAt(SCompiled& compiled, const std::string& pattern, const std::string& text, size_t offset,
                uint32_t options)
{
    const int result =
        pcre2_match(compiled.m_Code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset,
                    options, compiled.m_MatchData.get(), compiled.m_Context.get());
    if (result >= 0)
        return 1;
    if (result == PCRE2_ERROR_NOMATCH)
        return 0;
    TV_LOG_ERROR(1, "Regular expression %s failed to match (error %d)", pattern.c_str(), result);
    return -1;
}
} // namespace

bool RegexSearch(const std::string& pattern, const std::string& text)
{
    SCompiled compiled;
    // Comparing with 1 makes an error count as no match; a bare truth test would take -1 for a
    // match.
    return Compile(pattern, compiled) && MatchAt(compiled, pattern, text, 0, 0) == 1;
}

std::string RegexReplaceAll(const std::string& text, const std::string& pattern,
                            const std::string& replacement)
{
    SCompiled compiled;
    if (!Compile(pattern, compiled))
        return text;
    // A first guess with 64 bytes to spare: a text of 10 bytes gets a buffer of 74, so most small
    // growth fits at the first attempt.
    std::string output(text.size() + 64, '\0');
    // Two attempts are enough. If the result needs 200 bytes and 74 are there, the first call
    // fails but reports 201, the ending zero included, and the second runs with a buffer of that
    // size.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        PCRE2_SIZE length = output.size();
        // PCRE2_SUBSTITUTE_OVERFLOW_LENGTH is what makes a failed call report the needed size in
        // length; without it there would be nothing to size the second attempt by. The match
        // context is passed here too, so the limits also hold for replacements.
        const int result = pcre2_substitute(
            compiled.m_Code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
            PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, compiled.m_MatchData.get(),
            compiled.m_Context.get(), reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
            reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        if (result >= 0)
        {
            // On success length leaves out the ending zero, so this cuts the buffer down to just
            // the replaced text.
            output.resize(length);
            return output;
        }
        if (result != PCRE2_ERROR_NOMEMORY || attempt > 0)
        {
            TV_LOG_ERROR(1, "Regular expression %s failed to replace (error %d)", pattern.c_str(), result);
            return text;
        }
        // The first call told the length it needs.
        output.assign(length, '\0');
    }
    return text;
}

std::vector<std::string> RegexFindAllMatches(const std::string& pattern, const std::string& text)
{
    std::vector<std::string> found;
    SCompiled compiled;
    if (!Compile(pattern, compiled))
        return found;
    size_t offset = 0;
    // An offset equal to the size is still searched, since a pattern may match the empty end of
    // the text. With "a*" on "baa" the matches are "" at 0, "aa" at 1 and "" at 3; the offset then
    // becomes 4 and the loop ends.
    while (offset <= text.size())
    {
        // The whole text is passed with an offset and not a cut-off rest, so lookbehinds and \b
        // still see what comes before, and ^ does not match anew at each offset.
        const int32_t result = MatchAt(compiled, pattern, text, offset, 0);
        // An error throws away the matches found so far, so the caller never gets a list that
        // stops partway without knowing.
        if (result < 0)
            return {};
        if (result == 0)
            break;
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(compiled.m_MatchData.get());
        const size_t start = vector[0];
        const size_t end = vector[1];
        // PCRE2 can report a start behind the end when \K is used inside a lookahead; the
        // subtraction below would then wrap round to a huge length.
        if (start > end || end > text.size())
            break;
        found.push_back(text.substr(start, end - start));
        // An empty match would be found again at the same place; the next search starts one byte on.
        offset = end > start ? end : end + 1;
    }
    return found;
}
#else
// Without PCRE2 the standard library's ECMAScript expressions serve; they have no match limits, so the text
// is bounded instead: its backtracking recurses once per character.
namespace
{
constexpr size_t kMaxStdRegexText = 16 * 1024;

// The limit itself is still allowed: 16384 bytes pass and 16385 are refused. Only the text is
// measured, not the pattern.
bool Usable(const std::string& pattern, const std::string& text)
{
    if (text.size() <= kMaxStdRegexText)
        return true;
    TV_LOG_ERROR(1, "Regular expression %s refused a text of %u bytes", pattern.c_str(),
                 static_cast<uint32_t>(text.size()));
    return false;
}
} // namespace

bool RegexSearch(const std::string& pattern, const std::string& text)
{
    if (!Usable(pattern, text))
        return false;
    try
    {
        // Both building the expression and running it can throw, so both stand inside the try, and
        // either failure is logged with the same message.
        return std::regex_search(text, std::regex(pattern));
    }
    catch (const std::exception&)
    {
        TV_LOG_ERROR(1, "Invalid regular expression: %s", pattern.c_str());
        return false;
    }
}

std::string RegexReplaceAll(const std::string& text, const std::string& pattern,
                            const std::string& replacement)
{
    if (!Usable(pattern, text))
        return text;
    try
    {
        return std::regex_replace(text, std::regex(pattern), replacement);
    }
    catch (const std::exception&)
    {
        TV_LOG_ERROR(1, "Invalid regular expression: %s", pattern.c_str());
        return text;
    }
}

std::vector<std::string> RegexFindAllMatches(const std::string& pattern, const std::string& text)
{
    std::vector<std::string> found;
    if (!Usable(pattern, text))
        return found;
    try
    {
        // Needs a name of its own: the iterator keeps a pointer to the expression, which therefore
        // has to outlive the loop.
        const std::regex expression(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
             it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
    }
    catch (const std::exception&)
    {
        TV_LOG_ERROR(1, "Invalid regular expression: %s", pattern.c_str());
        // Matching can also throw partway through the loop; clearing the list gives the caller
        // nothing rather than a part, as the PCRE2 variant does.
        found.clear();
    }
    return found;
}
#endif
} // namespace Tovra
