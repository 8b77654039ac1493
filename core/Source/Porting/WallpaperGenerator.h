#pragma once
// Makes a desktop wallpaper from game art: the background scaled and cropped to the screen size, up to four
// logos stamped into its corners with their alpha, written as a JPEG file named after the picture and size.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/ImageLoaders/ImageData.h"

namespace Tovra
{
namespace WallpaperGenerator
{
using Picture = std::shared_ptr<SImageData>;

// The largest side a wallpaper may have; larger requests are refused, not attempted.
constexpr int32_t kLargestSide = 16384;

bool Generate(const std::string& background, const std::string& logo1, const std::string& logo2,
              const std::string& logo3, const std::string& logo4, const std::string& folder, int32_t width,
              int32_t height);
// "HV_" + the background's file title + "_" + width + "x" + height + ".jpg".
std::string GetFileName(const std::string& background, int32_t width, int32_t height);
// PNG pictures come as alpha, red, green, blue; JPEG pictures as red, green, blue.
Picture LoadImage(const std::string& name);
// Red, green, blue whatever the file: a PNG's alpha is dropped, its colours kept as the file has them.
Picture LoadImageRGB(const std::string& name);
Picture ConvertToRGB(Picture picture);
Picture ConvertToARGB(Picture picture);
Picture ResizeRGB(Picture picture, int32_t width, int32_t height);
// The window (x, y, width, height) of the picture scaled to scaledWidth x scaledHeight, the same bytes as
// ResizeRGB then CropRGB without scaling what the window leaves out; empty when the request is not one both
// would serve.
Picture ResizeWindowRGB(const Picture& picture, int32_t scaledWidth, int32_t scaledHeight, int32_t x, int32_t y,
                        int32_t width, int32_t height);
Picture CropRGB(Picture picture, int32_t x, int32_t y, int32_t width, int32_t height);
void PutLogoOnBackground(Picture background, Picture logo, int32_t x, int32_t y);
// Baseline JPEG, quality 85, 2x2 chroma subsampling; false when the picture is not RGB or the file cannot be
// written.
bool WriteJpeg(const Picture& picture, const std::string& path);
} // namespace WallpaperGenerator
} // namespace Tovra
