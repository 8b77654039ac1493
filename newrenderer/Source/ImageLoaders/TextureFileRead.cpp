#include "newrenderer/Source/ImageLoaders/TextureFileRead.h"

#include "newrenderer/Source/ImageLoaders/TextureLimits.h"

namespace Tovra
{
int ReadStreamElements(IStream* stream, void* destination, uint32_t elementSize, uint32_t count)
{
    if (!stream || elementSize == 0)
        return 0;
    const uint64_t total = static_cast<uint64_t>(elementSize) * count;
    // The count of elements read must fit the int the readers return.
    if (total > 0x7FFFFFFF)
        return 0;
    const uint32_t got = ReadFully(*stream, destination, static_cast<uint32_t>(total));
    return static_cast<int>(got / elementSize);
}
} // namespace Tovra
