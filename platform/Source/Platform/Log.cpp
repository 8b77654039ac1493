// Placeholder until the logger lands: writes every message to standard error.
#include "platform/Source/Platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Tovra
{
namespace
{
void Write(char letter, const char* file, int32_t line, const char* function, int32_t verbosity,
           const char* format, va_list args)
{
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, format, args);
    fprintf(stderr, "%s:%d %s %c:%d: %s\n", file, line, function, letter, verbosity, buffer);
}
} // namespace

#define TV_DEFINE_LOG(name, letter)                                                                          \
    void name(const char* file, int32_t line, const char* function, int32_t verbosity, const char* format, ...) \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        Write(letter, file, line, function, verbosity, format, args);                                        \
        va_end(args);                                                                                        \
    }
TV_DEFINE_LOG(LogError, 'E')
TV_DEFINE_LOG(LogWarning, 'W')
TV_DEFINE_LOG(LogInfo, 'I')
TV_DEFINE_LOG(LogDebug, 'D')
#undef TV_DEFINE_LOG

void LogAssert(bool condition, const char* file, int32_t line, const char* function, int32_t verbosity,
               const char* format, ...)
{
    if (condition)
        return;
    va_list args;
    va_start(args, format);
    Write('#', file, line, function, verbosity, format, args);
    va_end(args);
}

namespace Internal
{
const char* QualifiedFunctionName(const char* prettyFunction)
{
    return prettyFunction;
}
} // namespace Internal
} // namespace Tovra
