/*
 * Recognises texture containers by their headers and passes accepted files to the reader for their
 * format. Both readers open the file without loading it, parse a fixed-size header and test it
 * against the driver's limits before the levels are read. STEX then opens the file a second time,
 * in memory, while DDS rewinds the stream it has. False tells the caller to try its next reader.
 */
#include "newrenderer/Source/LowLevel/TextureFiles.h"

#include <memory>

#include "core/Source/FileSystem/IFileSystem.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/Helpers/ImageHeaderProbe.h"
#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Logs an error for a file that can't be opened, and also when there is no file system instance,
// so callers just return false on null.
std::shared_ptr<CGfxStream> OpenTextureFile(const std::string& fileName, bool loadIntoMemory)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    std::shared_ptr<CGfxStream> stream = fileSystem ? fileSystem->Open(fileName, loadIntoMemory) : nullptr;
    if (stream && stream->IsValid())
        return stream;
    TV_LOG_ERROR(3, "Can't open file '%s'", fileName.c_str());
    return nullptr;
}
} // namespace

std::shared_ptr<IStreamReader> OpenTextureFileQuietly(const std::string& fileName)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    const std::shared_ptr<IFileSystem> files = fileSystem ? fileSystem->GetEngineFileSystem() : nullptr;
    return files ? files->OpenStreamQuiet(fileName) : nullptr;
}

bool NamedFileHoldsPng(const std::string& fileName)
{
    const std::shared_ptr<IStreamReader> reader = OpenTextureFileQuietly(fileName);
    const std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    return stream && StreamHoldsPng(*stream);
}

bool ReadStexTextureFile(cRendererCommon& renderer, const std::string& fileName, bool mipmaps,
                         STextureData& out)
{
    // Every picture is asked first whether it is a container: its header is read in place, and only a file
    // that is one is read into memory, where its levels are read from.
    std::shared_ptr<CGfxStream> stream = OpenTextureFile(fileName, false);
    if (!stream)
        return false;
    uint8_t bytes[kStexHeaderSize];
    // A file shorter than the header can't be of this kind and is refused without a message.
    if (stream->Read(bytes, kStexHeaderSize) != kStexHeaderSize)
        return false;
    const SStexHeader header = ParseStexHeader(bytes);
    // The size stored in the header must equal the size of the stream, so a file cut short, or
    // with bytes added, counts as another kind and is refused quietly.
    if (header.magic != kStexMagic || header.headerSize < kStexHeaderSize ||
        header.fileSize != stream->GetSize())
        return false;
    // Tested after the header was recognised, so the message is about a real container. Versions
    // up to kStexVersion go on.
    if (header.version > kStexVersion)
    {
        TV_LOG_ERROR(3, "Can't load texture '%s', only versions up to %d are supported, file version is %d",
                     fileName.c_str(), static_cast<int32_t>(kStexVersion),
                     static_cast<int32_t>(header.version));
        return false;
    }
    // Relies on the order of the source kinds: those between the two named values are held to the
    // driver's size rule, and others go on whatever their sides. On a driver without such support
    // 300 by 256 is refused here, because of the 300.
    if (header.sourceKind >= STEX_SOURCE_DDS && header.sourceKind <= STEX_SOURCE_ETC &&
        !renderer.IsNPOTSupported() && (!IsPowerOfTwo(header.width) || !IsPowerOfTwo(header.height)))
    {
        TV_LOG_ERROR(3, "Can't load texture %s (%dx%d), graphic driver support only power of 2 textures",
                     fileName.c_str(), static_cast<int32_t>(header.width),
                     static_cast<int32_t>(header.height));
        return false;
    }
    // Replaces the probing stream, whose position has already moved past the header.
    stream = OpenTextureFile(fileName, true);
    return stream && LoadStex(*stream->GetStream(), fileName.c_str(), mipmaps, out);
}

bool ReadDdsTextureFile(cRendererCommon& renderer, const std::string& fileName, bool mipmaps,
                        STextureData& out)
{
    const std::shared_ptr<CGfxStream> stream = OpenTextureFile(fileName, false);
    if (!stream)
        return false;
    uint8_t bytes[kDdsHeaderBytes];
    if (stream->Read(bytes, kDdsHeaderBytes) != kDdsHeaderBytes)
        return false;
    const SDDSHeader header = ParseDDSHeader(bytes);
    if (!IsTextureDDSHeader(header))
        return false;
    // Refused without a line in the log, unlike the same case in ReadStexTextureFile.
    if (!renderer.IsNPOTSupported() && (!IsPowerOfTwo(header.width) || !IsPowerOfTwo(header.height)))
        return false;
    // The header was consumed above, and the loader is given the stream from its first byte.
    return stream->Seek(0) && LoadDDSTexture(*stream->GetStream(), fileName.c_str(), mipmaps, out);
}
} // namespace Tovra
