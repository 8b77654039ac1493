#pragma once
// The vertex definitions a back end has made, one per vertex type, made on first use.

#include <cstdint>
#include <map>
#include <memory>

#include "newrenderer/Source/LowLevel/IRendererRes.h"

namespace Tovra
{
template <typename TDefinition>
std::shared_ptr<cVertexDef> CachedVertexDef(std::map<uint32_t, std::shared_ptr<cVertexDef>>& definitions,
                                            uint32_t vertexType)
{
    std::shared_ptr<cVertexDef>& definition = definitions[vertexType];
    if (!definition)
        definition = MakeRendererResource<TDefinition>(vertexType);
    return definition;
}
} // namespace Tovra
