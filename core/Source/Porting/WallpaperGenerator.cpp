/*
 * Builds a wallpaper in one run: the background is decoded to packed RGB, scaled to cover the
 * requested size, cut to its middle, stamped with logos and encoded as a JPEG. Pictures travel
 * between the steps as shared SImageData objects, three bytes a pixel for backgrounds and four,
 * alpha first, for logos. Generate drives the steps in that order; logos go on after the cut
 * because their corners are measured on the final size. Helpers refuse bad input with an empty
 * picture, the unchanged picture or false, so a caller has to know which answer it gets.
 */
#include "core/Source/Porting/WallpaperGenerator.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/JpegFunctions.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra::WallpaperGenerator
{
namespace
{
// Allocates a zero-filled picture of the given shape. From like it takes just levels and
// userValue, so the caller still has to fill in the pixels.
Picture MakePicture(const SImageData& like, int32_t width, int32_t height, int32_t bpp, const char* format)
{
    auto picture = std::make_shared<SImageData>();
    picture->width = width;
    picture->height = height;
    picture->bpp = bpp;
    // The product is computed in int32_t. With both sides at kLargestSide and four bytes a pixel
    // it is 16384 * 16384 * 4 = 1073741824, which still fits; a higher limit needs this line
    // checked again.
    picture->size = width * height * bpp;
    picture->format = format;
    picture->levels = like.levels;
    picture->userValue = like.userValue;
    picture->pixels.resize(static_cast<size_t>(picture->size));
    return picture;
}

// A picture whose header and buffer agree; anything else is not worked on.
bool IsSound(const Picture& picture, int32_t bpp)
{
    // The null test comes first because the rest dereferences the picture. The byte count is
    // multiplied in size_t, and a buffer larger than needed is accepted, with its extra bytes
    // ignored.
    return picture && picture->bpp == bpp && picture->width > 0 && picture->height > 0 &&
           picture->pixels.size() >= static_cast<size_t>(picture->width) *
                                         static_cast<size_t>(picture->height) * static_cast<size_t>(bpp);
}

// libjpeg hands the error handler nothing but a pointer to the manager. Because the manager is the
// first member, that pointer is also the address of this struct, which is how OnJpegError reaches
// m_Jump; keep it first.
struct SJpegError
{
    jpeg_error_mgr m_Manager;
    std::jmp_buf m_Jump;
};

// libjpeg's own handler ends the process; ours returns to the writer.
void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<SJpegError*>(info->err)->m_Jump, 1);
}

// Expects a picture that passed IsSound with three bytes a pixel, as rows are read without further
// checks. On success buffer points to memory allocated by libjpeg, which the caller releases with
// free.
bool EncodeJpeg(const SImageData& picture, unsigned char*& buffer, unsigned long& size)
{
    const SJpegFunctions* jpeg = JpegFunctions();
    if (jpeg == nullptr)
        return false;
    // Zeroed so that m_DestroyCompress finds no memory manager to release if the failure happens
    // while the compressor is still being created.
    jpeg_compress_struct info{};
    SJpegError error{};
    info.err = jpeg->m_StdError(&error.m_Manager);
    // Set after m_StdError, which fills the whole manager with default handlers and would
    // overwrite this one.
    error.m_Manager.error_exit = &OnJpegError;
    // The jump point is set before the compressor is created, since creation itself can report an
    // error. A longjmp runs no destructors, so objects that own memory should stay out of this
    // function.
    if (setjmp(error.m_Jump))
    {
        jpeg->m_DestroyCompress(&info);
        return false;
    }
    jpeg->m_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(info));
    // WriteJpeg passes a null buffer and a size of 0, which makes libjpeg allocate the output
    // itself and grow it as needed.
    jpeg->m_MemoryDestination(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so the input description has to be set before
    // this call, while quality and sampling factors have to follow it or they would be reset.
    jpeg->m_SetDefaults(&info);
    jpeg->m_SetQuality(&info, 85, TRUE);
    // Component 0 is luma and the other two are chroma once libjpeg converts RGB to YCbCr. Factors
    // of 2 against 1 store one chroma sample for each 2x2 block of pixels.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    info.comp_info[1].h_samp_factor = 1;
    info.comp_info[1].v_samp_factor = 1;
    info.comp_info[2].h_samp_factor = 1;
    info.comp_info[2].v_samp_factor = 1;
    jpeg->m_StartCompress(&info, TRUE);
    const size_t stride = static_cast<size_t>(picture.width) * 3;
    // next_scanline is advanced by libjpeg as it takes rows, so it serves as both the loop counter
    // and the row index. The rows are only read, which is why casting away const is acceptable.
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(picture.pixels.data() + info.next_scanline * stride);
        jpeg->m_WriteScanlines(&info, &row, 1);
    }
    jpeg->m_FinishCompress(&info);
    jpeg->m_DestroyCompress(&info);
    return true;
}

// The picture's file through the engine's file system, with its extension in lower case ("png" or "jpg").
std::shared_ptr<IStreamReader> OpenPicture(const std::string& name, std::string& extension)
{
    // An empty name is an unused logo slot, so it gives an empty reader without logging an error.
    if (name.empty())
        return {};
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    // Resources are indexed by their file names: a name given with its folders ("walls/castle.png") is
    // found by its last part when the whole name is not.
    std::string stored = name;
    if (fileSystem && !fileSystem->FileExists(stored))
        stored = ExtractFileName(name);
    if (!fileSystem || stored.empty() || !fileSystem->FileExists(stored))
    {
        TV_LOG_ERROR(0, "File does not exist: %s", name.c_str());
        return {};
    }
    // Taken from the name as given and lowered, so "castle.PNG" is accepted while "castle.jpeg" is
    // refused. Callers pick the decoder from this text and look at it only when a reader came
    // back.
    extension = ExtractFileExtension(name);
    ToLowerAscii(extension);
    if (extension != "jpg" && extension != "png")
    {
        TV_LOG_ERROR(0, "Only png and jpg files are supported");
        return {};
    }
    std::shared_ptr<IStreamReader> reader = fileSystem->OpenStream(stored);
    if (!reader)
        TV_LOG_ERROR(0, "Could not read the file: %s", name.c_str());
    return reader;
}

// A PNG decoded straight into red, green, blue: a 4096 x 4096 background then takes one 48 MB buffer instead
// of a 64 MB one with alpha and a copy without. A picture with transparency is read with its alpha and the
// alpha dropped in place, so its colours stay those of the file (libpng would otherwise blend them onto a
// background).
Picture DecodePngRGB(const std::vector<uint8_t>& bytes, std::string& error)
{
    if (!IsPngData(bytes.data(), bytes.size()))
    {
        error = "Not a PNG file";
        return {};
    }
    png_image image;
    // libpng's simplified interface requires the structure to be zeroed and its version set before
    // the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    {
        error = image.message;
        png_image_free(&image);
        return {};
    }
    // Only the header has been read at this point. Checking the size now keeps a file that
    // declares huge sides from causing a huge allocation below.
    if (!IsTextureSizeValid(image.width, image.height))
    {
        error = "Image size not supported";
        png_image_free(&image);
        return {};
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    auto picture = std::make_shared<SImageData>();
    // The format has to be chosen before this line, because PNG_IMAGE_SIZE derives the byte count
    // from it. The stride of 0 passed to the read below means rows packed without padding, which
    // the pixel loops rely on.
    picture->pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr))
    {
        error = image.message;
        png_image_free(&image);
        return {};
    }
    png_image_free(&image);
    const size_t count = static_cast<size_t>(image.width) * image.height;
    if (alpha)
    {
        uint8_t* pixels = picture->pixels.data();
        // Going forward makes the in-place move work: the write position never passes the read
        // position. Pixel 1 is read from bytes 4 to 6 and written to 3 to 5, pixel 2 is read from
        // 8 to 10 and written to 6 to 8. A backward loop would overwrite pixels not yet read.
        for (size_t i = 0; i < count; ++i)
        {
            pixels[i * 3 + 0] = pixels[i * 4 + 0];
            pixels[i * 3 + 1] = pixels[i * 4 + 1];
            pixels[i * 3 + 2] = pixels[i * 4 + 2];
        }
        picture->pixels.resize(count * 3);
    }
    picture->width = static_cast<int32_t>(image.width);
    picture->height = static_cast<int32_t>(image.height);
    picture->bpp = 3;
    picture->size = static_cast<int32_t>(count * 3);
    picture->format = "PNG";
    picture->levels = 1;
    return picture;
}
} // namespace

std::string GetFileName(const std::string& background, int32_t width, int32_t height)
{
    // The folder and the logos play no part in the name, so backgrounds with the same title and
    // size map to the same output name whatever logos they carry.
    return "HV_" + ExtractFileTitle(background) + "_" + IntToString(width) + "x" + IntToString(height) +
           ".jpg";
}

Picture LoadImage(const std::string& name)
{
    std::string extension;
    std::shared_ptr<IStreamReader> reader = OpenPicture(name, extension);
    if (!reader)
        return {};
    return extension == "jpg" ? JPG::Load(reader) : PNG::Load(reader);
}

Picture LoadImageRGB(const std::string& name)
{
    std::string extension;
    std::shared_ptr<IStreamReader> reader = OpenPicture(name, extension);
    if (!reader)
        return {};
    if (extension == "jpg")
        return JPG::Load(reader);
    std::vector<uint8_t> bytes;
    const std::shared_ptr<IStream> stream = reader->GetStream();
    // Without a stream bytes stays empty; the decoder then refuses it, and the failure is logged
    // below like that of a damaged file.
    if (stream)
        ReadExactly(*stream, RemainingBytes(*stream), bytes);
    std::string error;
    Picture picture = DecodePngRGB(bytes, error);
    if (!picture)
        TV_LOG_ERROR(0, "Failed to load PNG image with error: %s", error.c_str());
    return picture;
}

Picture ConvertToRGB(Picture picture)
{
    if (!picture)
        return {};
    // Already RGB: the caller still gets a copy of its own, so changing the result does not touch
    // the input.
    if (picture->bpp == 3)
        return std::make_shared<SImageData>(*picture);
    if (!IsSound(picture, 4))
        return {};
    Picture result = MakePicture(*picture, picture->width, picture->height, 3, "RGB");
    const size_t count = static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height);
    for (size_t i = 0; i < count; ++i)
    {
        // Byte 0 of each source pixel is alpha and is left out. The colours are copied without
        // being blended, so a fully transparent pixel keeps whatever colour it stored.
        result->pixels[i * 3 + 0] = picture->pixels[i * 4 + 1];
        result->pixels[i * 3 + 1] = picture->pixels[i * 4 + 2];
        result->pixels[i * 3 + 2] = picture->pixels[i * 4 + 3];
    }
    return result;
}

Picture ConvertToARGB(Picture picture)
{
    if (!picture)
        return {};
    if (picture->bpp == 4)
        return std::make_shared<SImageData>(*picture);
    if (!IsSound(picture, 3))
        return {};
    Picture result = MakePicture(*picture, picture->width, picture->height, 4, "ARGB");
    const size_t count = static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height);
    for (size_t i = 0; i < count; ++i)
    {
        // Full opacity, so PutLogoOnBackground stamps a logo that came from a JPEG as a solid
        // rectangle.
        result->pixels[i * 4 + 0] = 255;
        result->pixels[i * 4 + 1] = picture->pixels[i * 3 + 0];
        result->pixels[i * 4 + 2] = picture->pixels[i * 3 + 1];
        result->pixels[i * 4 + 3] = picture->pixels[i * 3 + 2];
    }
    return result;
}

Picture ResizeRGB(Picture picture, int32_t width, int32_t height)
{
    // A refusal returns the input rather than an empty picture, so callers have to compare sizes
    // to notice it. These tests cover what ResizeWindowRGB requires for a full window, so the call
    // below does not come back empty.
    if (!IsSound(picture, 3) || picture->width < 2 || picture->height < 2 || width < 1 || height < 1 ||
        width > kLargestSide || height > kLargestSide)
    {
        TV_LOG_ERROR(0, "Could not resize the image");
        return picture;
    }
    if (width == picture->width && height == picture->height)
        return picture;
    return ResizeWindowRGB(picture, width, height, 0, 0, width, height);
}

Picture ResizeWindowRGB(const Picture& picture, int32_t scaledWidth, int32_t scaledHeight, int32_t x, int32_t y,
                        int32_t width, int32_t height)
{
    // Two pixels a side are the minimum because the blend below always reads a right and a lower
    // neighbour. The window is tested by subtracting its size from the scaled size, which cannot
    // overflow as adding x and width could.
    if (!IsSound(picture, 3) || picture->width < 2 || picture->height < 2 || scaledWidth < 1 ||
        scaledHeight < 1 || scaledWidth > kLargestSide || scaledHeight > kLargestSide || x < 0 || y < 0 ||
        width < 1 || height < 1 || x > scaledWidth - width || y > scaledHeight - height)
        return {};
    Picture result = MakePicture(*picture, width, height, 3, "RGB");
    const size_t sourceStride = static_cast<size_t>(picture->width) * 3;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // This branch is needed for exact bytes as well as speed: the ratios below divide side - 1 by
    // the side, so even an unchanged size would be slightly blended there.
    if (scaledWidth == picture->width && scaledHeight == picture->height)
    {
        // Not scaled at all: the window's pixels as they are.
        for (int32_t row = 0; row < height; ++row)
        {
            const uint8_t* source = picture->pixels.data() + static_cast<size_t>(y + row) * sourceStride +
                                    static_cast<size_t>(x) * 3;
            std::copy(source, source + rowBytes, result->pixels.data() + static_cast<size_t>(row) * rowBytes);
        }
        return result;
    }
    // Bilinear between the four source pixels around each target pixel, in float; the arithmetic and its
    // order stay those of the whole-picture scaling, so a window of it has the very same bytes.
    const float sx = static_cast<float>(picture->width - 1) / static_cast<float>(scaledWidth);
    // Using side - 1 keeps the neighbour inside the picture. For 4 source pixels scaled to 8 the
    // step is 3 / 8 = 0.375; the last target, 7, falls at 2.625, so it blends pixels 2 and 3 and
    // nothing reads a pixel 4.
    const float sy = static_cast<float>(picture->height - 1) / static_cast<float>(scaledHeight);
    // The columns' source positions, the same for every row: worked out once.
    std::vector<uint32_t> columnOffsets(static_cast<size_t>(width));
    std::vector<float> columnFractions(static_cast<size_t>(width));
    for (int32_t i = 0; i < width; ++i)
    {
        const float fx = static_cast<float>(x + i) * sx;
        const auto x0 = static_cast<int32_t>(fx);
        // A byte offset rather than a pixel index, hence the factor of 3; adding 3 more reaches
        // the right neighbour.
        columnOffsets[static_cast<size_t>(i)] = static_cast<uint32_t>(x0) * 3;
        columnFractions[static_cast<size_t>(i)] = fx - static_cast<float>(x0);
    }
    for (int32_t j = 0; j < height; ++j)
    {
        const float fy = static_cast<float>(y + j) * sy;
        const auto y0 = static_cast<int32_t>(fy);
        const float dy = fy - static_cast<float>(y0);
        const uint8_t* upper = picture->pixels.data() + static_cast<size_t>(y0) * sourceStride;
        const uint8_t* lower = upper + sourceStride;
        uint8_t* target = result->pixels.data() + static_cast<size_t>(j) * rowBytes;
        for (int32_t i = 0; i < width; ++i)
        {
            const uint32_t at = columnOffsets[static_cast<size_t>(i)];
            const float dx = columnFractions[static_cast<size_t>(i)];
            for (int channel = 0; channel < 3; ++channel)
            {
                // The four weights add up to 1, so the result stays within 0 to 255 and the cast
                // just drops the fraction. With dy = 0, dx = 0.625, left 100 and right 200 the sum
                // is 37.5 + 125 = 162.5, stored as 162.
                const float value = static_cast<float>(upper[at + channel]) * (1 - dx) * (1 - dy) +
                                    static_cast<float>(upper[at + 3 + channel]) * dx * (1 - dy) +
                                    static_cast<float>(lower[at + channel]) * (1 - dx) * dy +
                                    static_cast<float>(lower[at + 3 + channel]) * dx * dy;
                target[static_cast<size_t>(i) * 3 + channel] = static_cast<uint8_t>(value);
            }
        }
    }
    return result;
}

Picture CropRGB(Picture picture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // As in ResizeRGB, a refused crop logs an error and returns the picture it was given, still at
    // its old size.
    if (!IsSound(picture, 3) || x < 0 || y < 0 || x >= picture->width || y >= picture->height || width < 1 ||
        height < 1 || x + width > picture->width || y + height > picture->height)
    {
        TV_LOG_ERROR(0, "Could not crop the image");
        return picture;
    }
    if (x == 0 && y == 0 && width == picture->width && height == picture->height)
        return picture;
    Picture result = MakePicture(*picture, width, height, 3, "RGB");
    const size_t sourceStride = static_cast<size_t>(picture->width) * 3;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int32_t row = 0; row < height; ++row)
    {
        const uint8_t* source =
            picture->pixels.data() + static_cast<size_t>(y + row) * sourceStride + static_cast<size_t>(x) * 3;
        std::copy(source, source + rowBytes, result->pixels.data() + static_cast<size_t>(row) * rowBytes);
    }
    return result;
}

void PutLogoOnBackground(Picture background, Picture logo, int32_t x, int32_t y)
{
    // The background is changed in place, so everyone holding the same picture sees the logo. The
    // logo has to be in alpha-first order, the layout ConvertToARGB produces.
    if (!IsSound(background, 3) || !IsSound(logo, 4))
        return;
    // A logo that does not fit entirely is not clipped but left out, and the background stays as
    // it was.
    if (x < 0 || y < 0 || x >= background->width || y >= background->height ||
        x + logo->width > background->width || y + logo->height > background->height)
    {
        TV_LOG_ERROR(0, "Could not place the logo on given position");
        return;
    }
    for (int32_t j = 0; j < logo->height; ++j)
    {
        for (int32_t i = 0; i < logo->width; ++i)
        {
            const uint8_t* source =
                logo->pixels.data() +
                (static_cast<size_t>(j) * static_cast<size_t>(logo->width) + static_cast<size_t>(i)) * 4;
            uint8_t* target = background->pixels.data() +
                              (static_cast<size_t>(y + j) * static_cast<size_t>(background->width) +
                               static_cast<size_t>(x + i)) *
                                  3;
            const uint8_t alpha = source[0];
            // A shortcut for opaque pixels: with t = 1 the blend below would give the same
            // colours.
            if (alpha == 255)
            {
                target[0] = source[1];
                target[1] = source[2];
                target[2] = source[3];
                continue;
            }
            // The logo's colours are not premultiplied, so both sides are weighted here. Alpha 128
            // gives t of about 0.502; a background value of 100 and a logo value of 200 make about
            // 150.2, stored as 150. Alpha 0 leaves the background unchanged.
            const float t = static_cast<float>(alpha) / 255.0f;
            for (int channel = 0; channel < 3; ++channel)
                target[channel] = static_cast<uint8_t>(static_cast<float>(target[channel]) * (1 - t) +
                                                       static_cast<float>(source[channel + 1]) * t);
        }
    }
}

bool WriteJpeg(const Picture& picture, const std::string& path)
{
    if (!IsSound(picture, 3))
        return false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = EncodeJpeg(*picture, buffer, size);
    bool written = false;
    if (encoded && buffer != nullptr)
    {
        // Written beside the target and renamed over it, so a failed write never leaves half a picture.
        const std::string temporary = path + ".tmp";
        {
            // The inner block ends the stream's life, so the file is closed before it is renamed
            // or removed.
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(buffer), static_cast<std::streamsize>(size));
            written = static_cast<bool>(file);
        }
        if (written)
            written = std::rename(temporary.c_str(), path.c_str()) == 0;
        if (!written)
            std::remove(temporary.c_str());
    }
    // libjpeg allocated this memory with malloc, so it is released with free and not delete. If
    // encoding never started the pointer is null, which free accepts.
    std::free(buffer);
    if (!written)
        TV_LOG_ERROR(0, "Could not write the file: %s", path.c_str());
    return written;
}

bool Generate(const std::string& backgroundFile, const std::string& logo1, const std::string& logo2,
              const std::string& logo3, const std::string& logo4, const std::string& folder, int32_t width,
              int32_t height)
{
    // Checked before any file is opened. The limit also bounds the width * height * bpp product in
    // MakePicture.
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
    {
        TV_LOG_ERROR(0, "Wallpaper size %dx%d is out of range (1-%d)", width, height, kLargestSide);
        return false;
    }
    Picture background = LoadImageRGB(backgroundFile);
    if (!background)
        return false;

    const float ry = static_cast<float>(height) / static_cast<float>(background->height);
    const float rx = static_cast<float>(width) / static_cast<float>(background->width);
    int32_t scaledWidth = width;
    int32_t scaledHeight = height;
    // The larger ratio is used for both sides, so the scaled picture covers the target and the
    // excess is cut rather than leaving bars. A 1024x1024 picture for 2048x1024 gives rx = 2 and
    // ry = 1: it is scaled to 2048x2048 and rows 512 to 1535 are kept.
    if (ry > rx)
        scaledWidth = static_cast<int32_t>(static_cast<float>(background->width) * ry);
    else
        scaledHeight = static_cast<int32_t>(static_cast<float>(background->height) * rx);
    // Only the kept middle is scaled; a request the window cannot serve takes the long way, which says why.
    if (Picture middle = ResizeWindowRGB(background, scaledWidth, scaledHeight, (scaledWidth - width) / 2,
                                         (scaledHeight - height) / 2, width, height))
    {
        background = std::move(middle);
    }
    else
    {
        // Both calls return their input when they refuse, so background is not null afterwards and
        // its size can be compared below.
        background = ResizeRGB(background, scaledWidth, scaledHeight);
        background = CropRGB(background, (background->width - width) / 2, (background->height - height) / 2,
                             width, height);
    }
    if (background->width != width || background->height != height)
    {
        // A picture too small to scale would otherwise be written under a size it does not have.
        TV_LOG_ERROR(0, "Could not make a %dx%d wallpaper from %s", width, height, backgroundFile.c_str());
        return false;
    }

    const std::string logoFiles[4] = {logo1, logo2, logo3, logo4};
    for (int corner = 0; corner < 4; ++corner)
    {
        // A logo that is unnamed or cannot be loaded is skipped, and the wallpaper is still made
        // without it.
        Picture logo = ConvertToARGB(LoadImage(logoFiles[corner]));
        if (!logo)
            continue;
        // Corners run top left, top right, bottom left, bottom right. A logo larger than the
        // wallpaper gives a negative position, which PutLogoOnBackground refuses. Where logos
        // overlap, the later one is drawn over the earlier.
        const int32_t x = (corner % 2 == 0) ? 0 : width - logo->width;
        const int32_t y = (corner < 2) ? 0 : height - logo->height;
        PutLogoOnBackground(background, logo, x, y);
    }

    std::string path;
    if (!folder.empty())
    {
        path = folder;
        // Either separator is accepted at the end of the folder, and an empty folder leaves a bare
        // file name, relative to the current directory.
        if (path.back() != '/' && path.back() != '\\')
            path += '/';
    }
    path += GetFileName(backgroundFile, width, height);
    return WriteJpeg(background, path);
}
} // namespace Tovra::WallpaperGenerator
