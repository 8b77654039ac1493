#pragma once
// The five log functions every subsystem reports through, and the macros that fill in the caller's place.

#include <cstdarg>
#include <cstdint>

#include "core/Source/Base/PrintfFormat.h"

namespace Tovra
{
namespace Internal
{
// What the log macros pass for their caller: the compiler's pretty function text. The qualified name a line
// shows is worked out from it only when a sink that shows or receives it is on (the text file, the HTML
// file, the debugger output, custom outputs); standard output and the console window show none.
struct SCallerFunction
{
    const char* m_PrettyFunction;
};
} // namespace Internal

void LogError(const char* file, int32_t line, const char* function, int32_t verbosity, const char* format,
              ...) TV_PRINTF_FORMAT(5, 6);
void LogWarning(const char* file, int32_t line, const char* function, int32_t verbosity, const char* format,
                ...) TV_PRINTF_FORMAT(5, 6);
void LogInfo(const char* file, int32_t line, const char* function, int32_t verbosity, const char* format, ...)
    TV_PRINTF_FORMAT(5, 6);
void LogDebug(const char* file, int32_t line, const char* function, int32_t verbosity, const char* format,
              ...) TV_PRINTF_FORMAT(5, 6);
void LogAssert(bool condition, const char* file, int32_t line, const char* function, int32_t verbosity,
               const char* format, ...) TV_PRINTF_FORMAT(6, 7);
// The same for the macros below.
void LogError(const char* file, int32_t line, Internal::SCallerFunction function, int32_t verbosity,
              const char* format, ...) TV_PRINTF_FORMAT(5, 6);
void LogWarning(const char* file, int32_t line, Internal::SCallerFunction function, int32_t verbosity,
                const char* format, ...) TV_PRINTF_FORMAT(5, 6);
void LogInfo(const char* file, int32_t line, Internal::SCallerFunction function, int32_t verbosity,
             const char* format, ...) TV_PRINTF_FORMAT(5, 6);
void LogDebug(const char* file, int32_t line, Internal::SCallerFunction function, int32_t verbosity,
              const char* format, ...) TV_PRINTF_FORMAT(5, 6);
void LogAssert(bool condition, const char* file, int32_t line, Internal::SCallerFunction function,
               int32_t verbosity, const char* format, ...) TV_PRINTF_FORMAT(6, 7);
// For a subsystem's own log function: prefix and then the text as one line at level (one of the logger's
// levels), formatted once.
void LogPrefixedV(int32_t level, const char* file, int32_t line, Internal::SCallerFunction function,
                  int32_t verbosity, const char* prefix, const char* format, va_list args)
    TV_PRINTF_FORMAT(7, 0);

namespace Internal
{
// Turns a compiler's pretty function text ("void Tovra::A::B(int) const") into the qualified name
// ("Tovra::A::B") that log lines show. The result lives in a thread-local buffer.
const char* QualifiedFunctionName(const char* prettyFunction);
} // namespace Internal
} // namespace Tovra

#define TV_FUNCTION ::Tovra::Internal::QualifiedFunctionName(__PRETTY_FUNCTION__)
#define TV_LOG_CALLER ::Tovra::Internal::SCallerFunction{__PRETTY_FUNCTION__}

#define TV_LOG_ERROR(verbosity, ...)                                                                         \
    ::Tovra::LogError(__FILE__, __LINE__, TV_LOG_CALLER, verbosity, __VA_ARGS__)
#define TV_LOG_WARNING(verbosity, ...)                                                                       \
    ::Tovra::LogWarning(__FILE__, __LINE__, TV_LOG_CALLER, verbosity, __VA_ARGS__)
#define TV_LOG_INFO(verbosity, ...)                                                                          \
    ::Tovra::LogInfo(__FILE__, __LINE__, TV_LOG_CALLER, verbosity, __VA_ARGS__)
#define TV_LOG_DEBUG(verbosity, ...)                                                                         \
    ::Tovra::LogDebug(__FILE__, __LINE__, TV_LOG_CALLER, verbosity, __VA_ARGS__)
#define TV_LOG_ASSERT(condition, verbosity, ...)                                                             \
    ::Tovra::LogAssert(static_cast<bool>(condition), __FILE__, __LINE__, TV_LOG_CALLER, verbosity,           \
                       __VA_ARGS__)
