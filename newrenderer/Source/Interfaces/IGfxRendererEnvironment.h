#pragma once
// What the renderer needs of the engine it draws for, declared here and answered by the engine root at the
// time of the question: the game's file system, its atlases, a parser of animated-image descriptors, and
// the font table. The renderer never sees the root; without an environment (a renderer of its own in a
// test or a tool) every question has its empty answer.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/CCharacterSet.h"

namespace Tovra
{
class IFileSystem;
class INiloAtlasManager;
class INiloImageParser;
struct SFontDefinition;

class IGfxRendererEnvironment
{
public:
    virtual ~IGfxRendererEnvironment() = default;
    virtual std::shared_ptr<IFileSystem> GetEngineFileSystem() = 0;
    virtual std::shared_ptr<INiloAtlasManager> GetEngineAtlasManager() = 0;
    // A new, empty parser that reads through the game's file system.
    virtual std::shared_ptr<INiloImageParser> CreateImageParser() = 0;
    // The font table's settings of a font name; false for an unknown name. The definition's characters are
    // left as they are: the renderer asks for a generation's characters with FindFontCharacters (a
    // definition's own set holds hundreds of code points, and the renderer reads fonts often).
    virtual bool FindFont(const std::string& name, SFontDefinition& definition) = 0;
    // Adds the characters generated for the definition's font file at that size; false when there is no such
    // set.
    virtual bool FindFontCharacters(const SFontDefinition& definition, int32_t genSize,
                                    CCharacterSet& characters) = 0;
};
} // namespace Tovra
