#include "newrenderer/Source/LowLevel/RendererLog.h"

#include <cstdarg>
#include <string>

#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
void RendererLog(int32_t level, const char* file, int32_t line, Internal::SCallerFunction function,
                 const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = StringFormatV(format, args);
    va_end(args);

    constexpr int32_t kVerbosity = 1;
    switch (level)
    {
    case RENDERER_LOG_DEBUG:
        LogDebug(file, line, function, kVerbosity, "Renderer: %s", message.c_str());
        break;
    case RENDERER_LOG_INFO:
        LogInfo(file, line, function, kVerbosity, "Renderer: %s", message.c_str());
        break;
    case RENDERER_LOG_WARNING:
        LogWarning(file, line, function, kVerbosity, "Renderer: %s", message.c_str());
        break;
    default:
        LogError(file, line, function, kVerbosity, "Renderer: %s", message.c_str());
        break;
    }
}
} // namespace Tovra
