#pragma once
// The texture containers every back end reads by name before any picture format: STEX, then DDS, each
// through its shared reader. A back end then only uploads the levels (or, with no device, accounts for
// them), so a headless run refuses and measures a file as a player's renderer does.

#include <memory>
#include <string>

namespace Tovra
{
class cRendererCommon;
class IStreamReader;
struct STextureData;

// The named file through the engine's file system, or null without a line when it is not there.
std::shared_ptr<IStreamReader> OpenTextureFileQuietly(const std::string& fileName);
// Whether the named file is there and begins with the PNG signature (its first 8 bytes are read, nothing
// more). None of the readers by kind takes such a file: each of their headers starts otherwise, so each
// would look the file up and read it only to refuse it quietly.
bool NamedFileHoldsPng(const std::string& fileName);

// False, quietly, for a file of another kind, so that the next reader can be tried; false with a message
// for a missing file and for one the reader recognises and refuses (a newer version, damaged levels, sides
// that are not powers of two on a driver that needs them).
bool ReadStexTextureFile(cRendererCommon& renderer, const std::string& fileName, bool mipmaps,
                         STextureData& out);
bool ReadDdsTextureFile(cRendererCommon& renderer, const std::string& fileName, bool mipmaps,
                        STextureData& out);

// The order every back end tries a named file's texture readers in, before the general picture decoders:
// containers with their mip maps, then the whole-picture formats, which have none.
template <typename TTexture>
bool LoadTextureFileByKind(TTexture& texture, const std::string& fileName)
{
    return texture.TryLoadSTEX(fileName, true) || texture.TryLoadDXT(fileName, true) ||
           texture.TryLoadPVR(fileName, false) || texture.TryLoadETC(fileName, false);
}
} // namespace Tovra
