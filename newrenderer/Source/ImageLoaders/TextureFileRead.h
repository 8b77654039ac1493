#pragma once
// What the readers of the single-texture formats (PVR, PKM) share: their element reads over an engine
// stream, reading a named file of the renderer file system, and header probes that leave the stream where
// they found it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "platform/Source/IO/IStream.h"

namespace Tovra
{
// Read(destination, elementSize, count) of a reader over an engine stream: the number of whole elements
// read; 0 without a stream, for empty elements, or for a request too large for one read.
int ReadStreamElements(IStream* stream, void* destination, uint32_t elementSize, uint32_t count);

// Opens the named file of the renderer file system (which logs when it cannot) and hands a TGfxReader over
// it to load; data is emptied first, so a file that does not open leaves none.
template <typename TGfxReader, typename TLoad>
bool LoadTextureFile(const std::string& name, std::vector<uint8_t>& data, TLoad&& load)
{
    data.clear();
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    const std::shared_ptr<CGfxStream> file = fileSystem ? fileSystem->Open(name, false) : nullptr;
    if (!file)
        return false;
    TGfxReader reader(file->GetStream());
    return load(reader);
}

// Runs probe (which reads a header) and puts the stream back where it was, whatever the probe found.
template <typename TProbe>
bool ProbeAndRewind(IStream& stream, TProbe&& probe)
{
    const uint32_t position = stream.Tell();
    const bool valid = probe();
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    return valid;
}
} // namespace Tovra
