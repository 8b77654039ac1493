#pragma once
// What the picture-file fuzz targets share: one input decoded in every pixel order the loaders ask for.

#include <cstddef>
#include <cstdint>
#include <string>

#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "tests/fuzz/FuzzSupport.h"

namespace Tovra::Fuzz
{
using ImageDecoder = bool (*)(const uint8_t* data, size_t size, EPixelOrder order, SDecodedImage& out,
                              std::string& error);

// A decoded picture holds exactly its rows in the order's bytes a pixel; a refused one leaves no pixels and
// says why.
inline void DecodeInEveryPixelOrder(const uint8_t* data, size_t size, ImageDecoder decode)
{
    for (const EPixelOrder order : {PIXEL_ORDER_RGBA, PIXEL_ORDER_BGRA, PIXEL_ORDER_ARGB, PIXEL_ORDER_RGB})
    {
        SDecodedImage image;
        std::string error;
        const size_t bytesPerPixel = order == PIXEL_ORDER_RGB ? 3 : 4;
        if (decode(data, size, order, image, error))
            TV_FUZZ_CHECK(image.pixels.size() == size_t{image.width} * image.height * bytesPerPixel,
                          "a decoded picture holds exactly its rows");
        else
            TV_FUZZ_CHECK(image.pixels.empty() && !error.empty(), "a refused picture leaves no pixels and says why");
    }
}
} // namespace Tovra::Fuzz
