#pragma once
// The graph's nodes and connections draw themselves as lines while the engine's first debug flag is set,
// so a content developer sees where a character can walk.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
// The renderer to draw on while graph lines are asked for; null otherwise.
inline IGfxRenderer* GraphDebugRenderer()
{
    const SSceneServices& services = SceneServices();
    if (services.m_Environment == nullptr || !services.m_Environment->IsDebugFlagSet(1) || !services.m_Renderer)
        return nullptr;
    return services.m_Renderer.get();
}

// A colour of 0-255 parts, faint for what is switched off.
inline color DebugColour(int32_t red, int32_t green, int32_t blue, bool active)
{
    return color{static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                 static_cast<float>(blue) / 255.0f, active ? 1.0f : 0.3f};
}
} // namespace Tovra
