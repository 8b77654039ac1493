#pragma once
// The core image loaders: BMP, DDS, JPEG and PNG files decoded into pictures in main memory, outside the
// renderer's texture path. Each reads from a stream reader positioned at the start of the file and gives an
// empty pointer, with a log line, when the file cannot be decoded.

#include <memory>

#include "newrenderer/Source/ImageLoaders/ImageData.h"

namespace Tovra
{
class IStreamReader;

namespace Bitmap
{
// 3 bytes a pixel, red, green, blue.
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
} // namespace Bitmap

namespace DDS
{
// 4 bytes a pixel, alpha, red, green, blue; the top level of A8R8G8B8, DXT1, DXT3 or DXT5 data.
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
} // namespace DDS

namespace JPG
{
// 3 bytes a pixel, red, green, blue.
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
} // namespace JPG

namespace PNG
{
// 4 bytes a pixel, alpha, red, green, blue.
std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader);
} // namespace PNG
} // namespace Tovra
