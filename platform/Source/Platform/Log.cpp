#include "platform/Source/Platform/Log.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
namespace Internal
{
std::atomic<bool> g_LogRead{true};
} // namespace Internal

namespace
{
void Write(int32_t level, const char* file, int32_t line, LoggerImpl::SFunction function, int32_t verbosity,
           const char* format, va_list args) TV_PRINTF_FORMAT(6, 0);

void Write(int32_t level, const char* file, int32_t line, LoggerImpl::SFunction function, int32_t verbosity,
           const char* format, va_list args)
{
    // A line nothing reads is neither formatted nor dispatched: the logger's look-up, the formatting and the
    // logger's lock were most of what a debug line in a hot path cost with every sink off.
    if (!IsLogRead())
        return;
    const std::shared_ptr<LoggerImpl> logger = GetLogger();
    if (logger)
        logger->WriteMessage(level, file, line, function, verbosity, format, args);
}

LoggerImpl::SFunction AsLoggerFunction(const char* function)
{
    return {function, false};
}

LoggerImpl::SFunction AsLoggerFunction(Internal::SCallerFunction function)
{
    return {function.m_PrettyFunction, true};
}
} // namespace

#define TV_DEFINE_LOG(name, level, functionType)                                                             \
    void name(const char* file, int32_t line, functionType function, int32_t verbosity, const char* format,  \
              ...)                                                                                           \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        Write(level, file, line, AsLoggerFunction(function), verbosity, format, args);                       \
        va_end(args);                                                                                        \
    }
#define TV_DEFINE_ASSERT(functionType)                                                                       \
    void LogAssert(bool condition, const char* file, int32_t line, functionType function, int32_t verbosity, \
                   const char* format, ...)                                                                  \
    {                                                                                                        \
        if (condition)                                                                                       \
            return;                                                                                          \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        Write(LogLevelAssert, file, line, AsLoggerFunction(function), verbosity, format, args);              \
        va_end(args);                                                                                        \
    }
TV_DEFINE_LOG(LogError, LogLevelError, const char*)
TV_DEFINE_LOG(LogWarning, LogLevelWarning, const char*)
TV_DEFINE_LOG(LogInfo, LogLevelInfo, const char*)
TV_DEFINE_LOG(LogDebug, LogLevelDebug, const char*)
TV_DEFINE_ASSERT(const char*)
TV_DEFINE_LOG(LogError, LogLevelError, Internal::SCallerFunction)
TV_DEFINE_LOG(LogWarning, LogLevelWarning, Internal::SCallerFunction)
TV_DEFINE_LOG(LogInfo, LogLevelInfo, Internal::SCallerFunction)
TV_DEFINE_LOG(LogDebug, LogLevelDebug, Internal::SCallerFunction)
TV_DEFINE_ASSERT(Internal::SCallerFunction)
#undef TV_DEFINE_ASSERT
#undef TV_DEFINE_LOG

void LogPrefixedV(int32_t level, const char* file, int32_t line, Internal::SCallerFunction function,
                  int32_t verbosity, const char* prefix, const char* format, va_list args)
{
    if (!IsLogRead())
        return;
    const std::shared_ptr<LoggerImpl> logger = GetLogger();
    if (logger)
        logger->WritePrefixedMessage(level, file, line, AsLoggerFunction(function), verbosity, prefix, format,
                                     args);
}

namespace Internal
{
namespace
{
bool IsIdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool StartsWordAt(const std::string& text, size_t at, const char* word)
{
    // Asked at every character of a name: most differ at once.
    if (at >= text.size() || text[at] != word[0])
        return false;
    const size_t length = std::strlen(word);
    if (text.compare(at, length, word) != 0)
        return false;
    const bool before = at == 0 || !IsIdentifierCharacter(text[at - 1]);
    const bool after = at + length >= text.size() || !IsIdentifierCharacter(text[at + length]);
    return before && after;
}

// Length of the operator's own token after the word "operator" at `at`: "()", "[]", "<<=", "->*", " new[]",
// " bool" (a conversion runs up to its parameter list).
size_t OperatorTokenLength(const std::string& text, size_t at)
{
    size_t end = at + 8;
    if (text.compare(end, 2, "()") == 0)
        return end + 2 - at;
    const size_t symbolsStart = end;
    while (end < text.size() && std::strchr("<>=!+-*/%^&|~[],", text[end]) != nullptr)
        ++end;
    if (end > symbolsStart)
        return end - at;
    // "operator new", "operator delete[]", conversions such as "operator const char*".
    while (end < text.size() && text[end] != '(')
        ++end;
    return end - at;
}

// Drops "<...>" argument lists that follow a name, so "Tovra::Box<T>::Get" reads "Tovra::Box::Get".
std::string WithoutTemplateArguments(const std::string& name)
{
    // Most names have neither: copied character by character they were half of a log line's name.
    if (name.find('<') == std::string::npos && name.find("operator") == std::string::npos)
        return name;
    std::string result;
    int32_t depth = 0;
    for (size_t at = 0; at < name.size(); ++at)
    {
        if (depth == 0 && StartsWordAt(name, at, "operator"))
        {
            const size_t length = OperatorTokenLength(name, at);
            result.append(name, at, length);
            at += length - 1;
            continue;
        }
        const char c = name[at];
        if (c == '<' && (depth > 0 || (at > 0 && IsIdentifierCharacter(name[at - 1]))))
        {
            ++depth;
            continue;
        }
        if (c == '>' && depth > 0)
        {
            --depth;
            continue;
        }
        if (depth == 0)
            result += c;
    }
    return result;
}

std::string ExtractQualifiedName(const std::string& text)
{
    // The name ends at the first "(" outside template arguments that is not part of an operator's name.
    int32_t angle = 0;
    size_t end = std::string::npos;
    size_t operatorAt = std::string::npos;
    for (size_t at = 0; at < text.size(); ++at)
    {
        if (angle == 0 && StartsWordAt(text, at, "operator"))
        {
            operatorAt = at;
            at += OperatorTokenLength(text, at) - 1;
            continue;
        }
        const char c = text[at];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == '(' && angle == 0)
        {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        end = text.size();

    // The name starts after the last space outside template arguments (what comes before is the return
    // type and specifiers); a conversion operator's own space does not count.
    const size_t searchEnd = operatorAt != std::string::npos && operatorAt < end ? operatorAt : end;
    size_t start = 0;
    angle = 0;
    for (size_t at = searchEnd; at-- > 0;)
    {
        const char c = text[at];
        if (c == '>')
            ++angle;
        else if (c == '<' && angle > 0)
            --angle;
        else if (c == ' ' && angle == 0)
        {
            start = at + 1;
            break;
        }
    }
    // Pointer and reference return types end in "*" or "&" directly before the name.
    while (start < end && (text[start] == '*' || text[start] == '&'))
        ++start;
    return WithoutTemplateArguments(text.substr(start, end - start));
}
} // namespace

const char* QualifiedFunctionName(const char* prettyFunction)
{
    if (!prettyFunction)
        return "";
    // Every log macro asks, whether its line is written or not, and a start's few hundred asks come from a
    // few dozen functions: each thread keeps the names it worked out by the text's address. The text itself
    // is compared as well, as other text may come to lie at an address (a module unloaded, a buffer reused).
    // The pointer stays valid while the calling thread's log call runs.
    struct SName
    {
        const char* m_Key = nullptr;
        std::string m_Pretty;
        std::string m_Name;
    };
    // Made on a thread's first ask: in the thread's static storage it made every thread's start clear 4.6 KiB
    // (a page more of each stack), while most threads never log through a sink that shows function names.
    using SNames = std::array<SName, 64>;
    thread_local std::unique_ptr<SNames> names;
    if (!names)
        names = std::make_unique<SNames>();
    SName& entry = (*names)[(reinterpret_cast<uintptr_t>(prettyFunction) >> 3) % names->size()];
    if (entry.m_Key != prettyFunction || entry.m_Pretty != prettyFunction)
    {
        entry.m_Key = prettyFunction;
        entry.m_Pretty = prettyFunction;
        const size_t with = entry.m_Pretty.find(" [with ");
        entry.m_Name = ExtractQualifiedName(with != std::string::npos ? entry.m_Pretty.substr(0, with)
                                                                      : entry.m_Pretty);
    }
    return entry.m_Name.c_str();
}
} // namespace Internal
} // namespace Tovra
