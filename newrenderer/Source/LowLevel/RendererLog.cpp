/*
 * Translates a renderer level into the platform logger's and forwards the message with its
 * arguments, the caller's place and a prefix.
 */
#include "newrenderer/Source/LowLevel/RendererLog.h"

#include <cstdarg>

#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
void RendererLog(int32_t level, const char* file, int32_t line, Internal::SCallerFunction function,
                 const char* format, ...)
{
    // Also the answer for levels without a case: RENDERER_LOG_ERROR, RENDERER_LOG_FATAL and an
    // unknown number such as 7.
    int32_t loggerLevel = LogLevelError;
    switch (level)
    {
    case RENDERER_LOG_DEBUG:
        loggerLevel = LogLevelDebug;
        break;
    case RENDERER_LOG_INFO:
        loggerLevel = LogLevelInfo;
        break;
    case RENDERER_LOG_WARNING:
        loggerLevel = LogLevelWarning;
        break;
    default:
        break;
    }
    constexpr int32_t kVerbosity = 1;
    va_list args;
    va_start(args, format);
    LogPrefixedV(loggerLevel, file, line, function, kVerbosity, "Renderer: ", format, args);
    va_end(args);
}
} // namespace Tovra
