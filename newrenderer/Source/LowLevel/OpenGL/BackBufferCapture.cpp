/*
 * Takes a screenshot in two steps: a render target's pixels are copied into a vector, and that
 * vector is written as a PNG through libpng. SaveBackBufferPng finds the current renderer's main
 * target and chains the two helpers, so writing starts only after a successful read. Failures come
 * back as false with a reason in the caller's error string, which a success leaves untouched.
 */
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"

#include <png.h>

#include <cstdio>
#include <limits>

#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
bool ReadRenderTargetPixels(cRenderTarget& target, std::vector<uint32_t>& pixels, int32_t& width,
                            int32_t& height, std::string& error)
{
    width = target.GetWidth();
    height = target.GetHeight();
    if (width <= 0 || height <= 0)
    {
        error = "the render target has no size";
        return false;
    }
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    // The byte count is worked out in 64 bits because ReadPixels takes a 32-bit size: 1920x1080
    // gives 2073600 pixels and 8294400 bytes, while 32768x32768 gives 4294967296, one more than
    // fits, and is refused before the call.
    const uint64_t bytes = uint64_t{pixels.size()} * 4u;
    if (bytes > std::numeric_limits<uint32_t>::max() ||
        !target.ReadPixels(pixels.data(), static_cast<uint32_t>(bytes)))
    {
        // A failed read empties the vector, so a caller can't take the zeros filled in above for a
        // picture; width and height keep the target's size.
        pixels.clear();
        error = "the render target cannot be read back";
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                  std::string& error)
{
    if (path.empty() || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        error = "no picture to write";
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // The pixels are 32-bit values whose bytes in memory are B, G, R, A.
    image.format = PNG_FORMAT_BGRA;
    const std::string temporary = path + ".tmp";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, pixels.data(), width * 4, nullptr))
    {
        error = std::string("can't write '") + temporary + "': " + image.message;
        png_image_free(&image);
        std::remove(temporary.c_str());
        return false;
    }
    // The rename comes last, once libpng has reported the whole file written; if it fails, the
    // temporary file is removed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = std::string("can't rename '") + temporary + "' to '" + path + "'";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool SaveBackBufferPng(const std::string& path, std::string& error)
{
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    if (!renderer)
    {
        error = "no renderer is running";
        return false;
    }
    if (renderer->GetRendererType() == LOWLEVEL_RENDERER_NULL)
    {
        error = "the null renderer draws nothing; use the hardware renderer for screenshots";
        return false;
    }
    const std::shared_ptr<cRenderTarget> target = renderer->GetMainRenderTarget();
    if (!target)
    {
        error = "the renderer has no main render target";
        return false;
    }
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    return ReadRenderTargetPixels(*target, pixels, width, height, error) &&
           WritePngFile(path, pixels, width, height, error);
}
} // namespace Tovra
