#pragma once
// The one log operation every part of the renderer reports through: the message is formatted once and
// passed on as "Renderer: <message>" at the level given.

#include <cstdint>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// Renderer log levels; both error levels are logged as errors.
enum ERendererLogLevel : int32_t
{
    RENDERER_LOG_DEBUG = 0,
    RENDERER_LOG_INFO = 1,
    RENDERER_LOG_WARNING = 2,
    RENDERER_LOG_ERROR = 3,
    RENDERER_LOG_FATAL = 4,
};

void RendererLog(int32_t level, const char* file, int32_t line, Internal::SCallerFunction function,
                 const char* format, ...)
    TV_PRINTF_FORMAT(5, 6);
} // namespace Tovra

#define TV_RENDERER_LOG(level, ...)                                                                          \
    ::Tovra::RendererLog(level, __FILE__, __LINE__, TV_LOG_CALLER, __VA_ARGS__)
#define TV_RENDERER_LOG_DEBUG(...) TV_RENDERER_LOG(::Tovra::RENDERER_LOG_DEBUG, __VA_ARGS__)
#define TV_RENDERER_LOG_INFO(...) TV_RENDERER_LOG(::Tovra::RENDERER_LOG_INFO, __VA_ARGS__)
#define TV_RENDERER_LOG_WARNING(...) TV_RENDERER_LOG(::Tovra::RENDERER_LOG_WARNING, __VA_ARGS__)
#define TV_RENDERER_LOG_ERROR(...) TV_RENDERER_LOG(::Tovra::RENDERER_LOG_ERROR, __VA_ARGS__)
