/*
 * Implements the renderer's textures, vertex layouts, vertex and index buffers and render targets
 * on OpenGL objects. Work that needs the device starts from CurrentD3D9Renderer; when that gives
 * null, creating and locking fail, and releasing forgets the OpenGL names without deleting them.
 * Texture loaders turn their source into B, G, R, A rows or compressed blocks, fill levels through
 * Allocate and UploadLevel, and track which levels may hold alpha below 255. Buffers are written
 * through a memory copy that is uploaded at unlock. Render targets wrap a framebuffer in a surface
 * that the device reads or presents. Textures bound directly here are announced first with
 * cGLDevice9::NoteOutsideWork.
 */
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Resources.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/Helpers/ImageHeaderProbe.h"
#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/BufferLimits.h"
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9BaseRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/TextureFiles.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
using namespace D3D9;

namespace
{
// Counts vertex buffer objects from constructor to destructor, whether or not they hold an OpenGL
// buffer at the time.
std::atomic<int32_t> s_LiveVertexBuffers{0};

// Whether every B, G, R, A texel of the rows has alpha 255. The rows are and-ed whole (no early exit), so the
// loop vectorises; a texture is filled far less often than it is drawn.
bool TexelsHaveAlphaOne(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t rowPixels)
{
    // Without pixels nothing is known, and the cautious answer is that the level may be
    // transparent.
    if (!pixels)
        return false;
    for (uint32_t row = 0; row < height; ++row)
    {
        // Rows are rowPixels apart, which may be more than width; texels beyond width are padding
        // and are not looked at.
        const uint8_t* texel = pixels + size_t{row} * rowPixels * 4;
        // A single lower alpha shows in the result: 0xFF and 0xFE give 0xFE, so the row is found
        // not opaque.
        uint8_t all = 0xFF;
        for (uint32_t column = 0; column < width; ++column)
            all &= texel[size_t{column} * 4 + 3];
        if (all != 0xFF)
            return false;
    }
    return true;
}


// A DXT block's pixels (alpha, red, green, blue each) as B, G, R, A.
void DecodeBlock(int32_t format, const uint8_t* block, uint8_t bgra[64])
{
    // Sixteen pixels of four bytes. Formats other than DXT1 and DXT3 are decoded as DXT5, so the
    // caller must pass one of these three.
    uint8_t argb[64];
    if (format == TEXTURE_DXT1)
        DecodeDXT1Block(block, argb);
    else if (format == TEXTURE_DXT3)
        DecodeDXT3Block(block, argb);
    else
        DecodeDXT5Block(block, argb);
    // Reverses the four bytes of each pixel to suit the GL_BGRA uploads: alpha 255, red 10, green
    // 20, blue 30 becomes 30, 20, 10, 255.
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        bgra[pixel * 4 + 0] = argb[pixel * 4 + 3];
        bgra[pixel * 4 + 1] = argb[pixel * 4 + 2];
        bgra[pixel * 4 + 2] = argb[pixel * 4 + 1];
        bgra[pixel * 4 + 3] = argb[pixel * 4 + 0];
    }
}
} // namespace

cD3D9BaseRenderer* CurrentD3D9Renderer()
{
    // Gives null when there is no current renderer or it is of another type. Callers take that as
    // having no device to work on, so it must be asked anew rather than kept across calls.
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    if (!renderer || renderer->GetRendererType() != LOWLEVEL_RENDERER_DIRECT3D9)
        return nullptr;
    return dynamic_cast<cD3D9BaseRenderer*>(renderer);
}

// ---- Texture

cD3D9Texture::~cD3D9Texture()
{
    Release();
}

void cD3D9Texture::Release()
{
    // Without a current renderer the OpenGL name is dropped and not deleted; the fields are reset
    // either way, so a second Release finds nothing to do.
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (m_Texture && renderer)
    {
        // Taken out of the count while the object still has the size and format it was counted
        // with; the lines below reset both.
        if (m_Counted)
            renderer->CountTexture(this, true);
        // Told before the delete, while the OpenGL name still belongs to this texture.
        renderer->OnTextureReleased(this);
        cGLDevice9::NoteOutsideWork();
        glDeleteTextures(1, &m_Texture);
    }
    m_Texture = 0;
    m_Locked = false;
    m_Shadow.clear();
    // Clearing alone would keep the memory allocated.
    m_Shadow.shrink_to_fit();
    m_ShadowCurrent = false;
    m_MemorySize = 0;
    m_Format = TEXTURE_ARGB32;
    m_Managed = true;
    m_Counted = false;
    m_LoadedByName = false;
    m_RenderTarget = false;
    m_Opaque = false;
    // All bits set means that every level may be transparent, the cautious state until content has
    // been seen.
    m_TransparentLevels = ~0u;
    m_Width = 0;
    m_Height = 0;
    m_MipLevels = 0;
}

// Makes the OpenGL texture and its levels. m_Texture is overwritten, so an earlier texture must
// have been released, and m_Opaque must already be set. The caller checks the size, which is
// stored in 16 bits. firstLevel, when given, is a full level 0 of tightly packed B, G, R, A rows.
// On failure m_Texture is 0.
bool cD3D9Texture::Allocate(int32_t width, int32_t height, int32_t format, uint32_t levels,
                            const uint8_t* firstLevel)
{
    m_ShadowCurrent = false;
    cGLDevice9::NoteOutsideWork();
    glGenTextures(1, &m_Texture);
    cGLDevice9::NoteOutsideWork();
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // OpenGL otherwise expects mip levels down to 1×1, and a texture lacking them is incomplete
    // under a mipmapping filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    if (format == TEXTURE_A8)
    {
        // An alpha-only texture reads as black with its alpha.
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        // Sizes halve per level but stop at 1: a texture of 8×2 with three levels gets 8×2, 4×1
        // and 2×1.
        for (uint32_t level = 0; level < levels; ++level)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_R8, std::max(1, width >> level),
                         std::max(1, height >> level), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    else
    {
        // Sampling then gives an alpha of one, whatever alpha the texels hold.
        if (m_Opaque)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        for (uint32_t level = 0; level < levels; ++level)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, std::max(1, width >> level),
                         std::max(1, height >> level), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         level == 0 ? firstLevel : nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR)
    {
        // The name is deleted and zeroed, so that a failed texture is not taken for a usable one.
        cGLDevice9::NoteOutsideWork();
        glDeleteTextures(1, &m_Texture);
        m_Texture = 0;
        return false;
    }
    m_Width = static_cast<uint16_t>(width);
    m_Height = static_cast<uint16_t>(height);
    m_MipLevels = static_cast<uint16_t>(levels);
    // Levels not made stay out of the mask; each made level is transparent black until filled.
    m_TransparentLevels = levels < 32 ? (1u << levels) - 1u : ~0u;
    if (firstLevel && format != TEXTURE_A8)
    {
        cGLDevice9::NoteUpload(uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 4);
        NoteLevelContent(0, TexelsHaveAlphaOne(firstLevel, static_cast<uint32_t>(width),
                                               static_cast<uint32_t>(height), static_cast<uint32_t>(width)));
    }
    return true;
}

// Replaces the top left part of one existing level with B, G, R, A rows that lie rowPixels apart.
// Passing knownAlphaOne spares the alpha scan, and the caller vouches for it.
void cD3D9Texture::UploadLevel(uint32_t level, uint32_t width, uint32_t height, const uint8_t* pixels,
                               uint32_t rowPixels, bool knownAlphaOne)
{
    // The memory copy kept for Lock shows level 0, so it is out of date as soon as that level is
    // written.
    if (level == 0)
        m_ShadowCurrent = false;
    cGLDevice9::NoteOutsideWork();
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowPixels));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    // The row length is context-wide state. Left set, it would make later uploads read their
    // tightly packed rows at the wrong distance.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    cGLDevice9::NoteUpload(uint64_t{width} * height * 4);
    // A level filled whole; a smaller fill leaves transparent black beside it.
    const bool whole = (std::max(1u, uint32_t{m_Width} >> level) == width) &&
                       (std::max(1u, uint32_t{m_Height} >> level) == height);
    NoteLevelContent(level, whole && (knownAlphaOne || TexelsHaveAlphaOne(pixels, width, height, rowPixels)));
}

void cD3D9Texture::NoteLevelContent(uint32_t level, bool alphaOne)
{
    // Levels from 32 on have no bit of their own, so they leave the mask unchanged.
    const uint32_t bit = level < 32 ? 1u << level : 0u;
    m_TransparentLevels = alphaOne ? m_TransparentLevels & ~bit : m_TransparentLevels | bit;
    // Told after each change, so that the device's record for this name follows the mask.
    cGLDevice9::NoteTextureAlpha(m_Texture, IsAlphaOne());
}

bool cD3D9Texture::Load(const std::string& fileName, const std::shared_ptr<IStreamReader>& opened)
{
    if (!CurrentD3D9Renderer())
        return false;
    // The old content goes before anything is read, so a failed load leaves the texture empty.
    Release();
    // Content is mostly PNG, which goes straight to the picture decoders. A file the caller opened is asked
    // in place and, being a PNG, read into memory from its start for the decoders.
    const std::shared_ptr<CGfxStream> inPlace =
        opened ? CGfxFileSystem::InstanceOpenQuietly(fileName, false, opened) : nullptr;
    const bool png = inPlace ? StreamHoldsPng(*inPlace->GetStream()) : NamedFileHoldsPng(fileName);
    // Other kinds are tried first for a file that is not a PNG; if none takes it, the picture
    // decoders below still get their turn.
    if (!png && LoadTextureFileByKind(*this, fileName))
        return true;

    // Only a PNG is read through the caller's reader. In the other cases file is null and the
    // loader opens the picture by its name.
    const std::shared_ptr<CGfxStream> file =
        inPlace && png ? CGfxFileSystem::InstanceOpenQuietly(fileName, true, opened) : nullptr;
    const std::shared_ptr<Image32BitLoader> image =
        file ? CreateImageLoader(file->GetStream(), true) : CreateImageLoader(fileName, true);
    // A file no picture loader reads (missing or damaged) is named by the renderer's LoadTexture, as on
    // every back end.
    if (!image)
        return false;
    return UploadPicture(fileName, image->GetPixels(), static_cast<uint32_t>(image->GetWidth()),
                         static_cast<uint32_t>(image->GetHeight()));
}

// Expects a current renderer and no live texture in this object. A picture smaller than the
// rounded texture size is placed in the top left corner.
bool cD3D9Texture::UploadPicture(const std::string& fileName, const uint8_t* pixels, uint32_t imageWidth,
                                 uint32_t imageHeight)
{
    cD3D9BaseRenderer& renderer = *CurrentD3D9Renderer();
    uint32_t width = imageWidth;
    uint32_t height = imageHeight;
    // May enlarge the size; the copy below relies on the result never being smaller than the
    // picture.
    renderer.RoundTextureSize(width, height);
    // A picture of the texture's own size is handed over as the texture is made.
    const bool whole = width == imageWidth && height == imageHeight && pixels;
    if (!renderer.IsTextureSizeAllowed(width, height) ||
        !Allocate(static_cast<int32_t>(width), static_cast<int32_t>(height), TEXTURE_ARGB32, 1,
                  whole ? pixels : nullptr))
    {
        TV_LOG_ERROR(3, "Can't create d3d texture for '%s'", fileName.c_str());
        return false;
    }
    if (!whole)
    {
        // Pixels outside the image stay as the texture was made: transparent black.
        std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4, 0);
        // If 100×60 were rounded to 128×64, each picture row of 400 bytes would go to the start of
        // a 512-byte row, and the last four rows would stay zero.
        for (uint32_t row = 0; pixels && row < imageHeight; ++row)
            std::memcpy(rows.data() + static_cast<size_t>(row) * width * 4,
                        pixels + static_cast<size_t>(row) * imageWidth * 4, size_t{imageWidth} * 4);
        UploadLevel(0, width, height, rows.data(), width);
    }
    // Counts the bytes of the picture itself, without the padding that rounding added.
    CountLoaded(CurrentD3D9Renderer(), TEXTURE_ARGB32, uint64_t{imageWidth} * imageHeight * 4);
    return true;
}

// First half of a split load: it measures the PNG and sets the texture's size, while the pixels
// are decoded elsewhere and arrive through CompleteDeferred. Until then there is a size but no
// OpenGL texture.
bool cD3D9Texture::Defer(const std::string& fileName, SQueuedPicture& picture,
                         const std::shared_ptr<IStreamReader>& opened)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer)
        return false;
    std::shared_ptr<CGfxStream> file = CGfxFileSystem::InstanceOpenQuietly(fileName, true, opened);
    const uint8_t* bytes = file ? file->GetData() : nullptr;
    const uint32_t size = bytes ? file->GetSize() : 0;
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    std::string error;
    // Anything but a measurable PNG is refused, and the caller has to load it another way.
    if (!IsPngData(bytes, size) || !MeasurePng(bytes, size, imageWidth, imageHeight, error))
        return false;
    uint32_t width = imageWidth;
    uint32_t height = imageHeight;
    renderer->RoundTextureSize(width, height);
    if (!renderer->IsTextureSizeAllowed(width, height))
        return false;
    // Comes after all the checks, so a refusal leaves the present content untouched.
    Release();
    m_Width = static_cast<uint16_t>(width);
    m_Height = static_cast<uint16_t>(height);
    m_MipLevels = 1;
    picture.m_Name = fileName;
    // m_Bytes points into this file's memory, so the file must be kept for as long as the bytes
    // are used. Moving the pointer does not move the data.
    picture.m_File = std::move(file);
    picture.m_Bytes = bytes;
    picture.m_ByteCount = size;
    return true;
}

bool cD3D9Texture::CompleteDeferred(const SDecodedImage& image)
{
    // The renderer may have gone since Defer. The pixel buffer must also cover the whole picture,
    // since the upload reads width × height × 4 bytes from it.
    if (!CurrentD3D9Renderer() || image.pixels.size() < size_t{image.width} * image.height * 4)
        return false;
    return UploadPicture(GetName(), image.pixels.data(), image.width, image.height);
}

// Builds the texture from levels already read from a file: compressed blocks go to OpenGL as they
// are where it supports S3TC, and are decoded to 32-bit texels where it does not. It expects a
// current renderer and an empty texture.
bool cD3D9Texture::UploadTextureData(const STextureData& data, const std::string& fileName, bool mipmaps)
{
    cD3D9BaseRenderer& renderer = *CurrentD3D9Renderer();
    const bool compressed =
        data.format == TEXTURE_DXT1 || data.format == TEXTURE_DXT3 || data.format == TEXTURE_DXT5;
    uint32_t width = data.width;
    uint32_t height = data.height;
    if (compressed)
    {
        // Blocks cover 4×4 pixels, so the size is rounded up to a multiple of four: 13 becomes 16,
        // and 16 stays.
        width = (width + 3u) & ~3u;
        height = (height + 3u) & ~3u;
    }
    const uint32_t levels = static_cast<uint32_t>(data.levels.size());
    if (levels == 0 || !renderer.IsTextureSizeAllowed(width, height))
    {
        TV_LOG_ERROR(3, "Can't create d3d texture for '%s'", fileName.c_str());
        return false;
    }
    // A DXT1 block takes 8 bytes, a DXT3 or DXT5 block 16.
    const uint32_t blockBytes = data.format == TEXTURE_DXT1 ? 8u : 16u;
    const bool native = compressed && renderer.GetDevice().HasS3TC();
    if (native)
    {
        const GLenum internal = data.format == TEXTURE_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                : data.format == TEXTURE_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                              : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        cGLDevice9::NoteOutsideWork();
        glGenTextures(1, &m_Texture);
        cGLDevice9::NoteOutsideWork();
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
        for (uint32_t level = 0; level < levels; ++level)
        {
            const uint32_t levelWidth = std::max(1u, width >> level);
            const uint32_t levelHeight = std::max(1u, height >> level);
            // Counts whole blocks: a 16×16 DXT1 level needs 4 × 4 × 8 = 128 bytes, and a 2×2 level
            // still needs one block of 8.
            const uint64_t needed = uint64_t{std::max(1u, (levelWidth + 3) / 4)} *
                                    std::max(1u, (levelHeight + 3) / 4) * blockBytes;
            const std::vector<uint8_t>& bytes = data.levels[level].data;
            // OpenGL reads exactly the needed bytes, so a shorter level must be caught before the
            // call. Release then deletes the partly filled texture, which also unbinds it.
            if (bytes.size() < needed)
            {
                TV_LOG_ERROR(3, "Can't lock d3d texture for '%s'", fileName.c_str());
                Release();
                return false;
            }
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internal,
                                   static_cast<GLsizei>(levelWidth), static_cast<GLsizei>(levelHeight), 0,
                                   static_cast<GLsizei>(needed), bytes.data());
            cGLDevice9::NoteUpload(needed);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        if (glGetError() != GL_NO_ERROR)
        {
            cGLDevice9::NoteOutsideWork();
            glDeleteTextures(1, &m_Texture);
            m_Texture = 0;
            TV_LOG_ERROR(3, "Can't create d3d texture for '%s'", fileName.c_str());
            return false;
        }
        // The blocks are never looked at for alpha here, so the mask stays as Release left it,
        // with every level possibly transparent.
        m_Width = static_cast<uint16_t>(width);
        m_Height = static_cast<uint16_t>(height);
        m_MipLevels = static_cast<uint16_t>(levels);
    }
    else
    {
        if (!Allocate(static_cast<int32_t>(width), static_cast<int32_t>(height), TEXTURE_ARGB32, levels))
        {
            TV_LOG_ERROR(3, "Can't create d3d texture for '%s'", fileName.c_str());
            return false;
        }
        for (uint32_t level = 0; level < levels; ++level)
        {
            const uint32_t levelWidth = std::max(1u, width >> level);
            const uint32_t levelHeight = std::max(1u, height >> level);
            const std::vector<uint8_t>& bytes = data.levels[level].data;
            if (!compressed)
            {
                // The file's rows may be wider than the level. Its width serves as the row
                // distance, and the surplus columns are skipped by the upload.
                const uint32_t sourceWidth = data.levels[level].width;
                if (sourceWidth < levelWidth ||
                    bytes.size() < uint64_t{sourceWidth} * data.levels[level].height * 4 ||
                    data.levels[level].height < levelHeight)
                {
                    TV_LOG_ERROR(3, "Can't lock d3d texture for '%s'", fileName.c_str());
                    Release();
                    return false;
                }
                UploadLevel(level, levelWidth, levelHeight, bytes.data(), sourceWidth);
                continue;
            }
            // OpenGL without S3TC: the blocks are decoded here.
            const uint32_t across = std::max(1u, (levelWidth + 3) / 4);
            const uint32_t down = std::max(1u, (levelHeight + 3) / 4);
            if (bytes.size() < uint64_t{across} * down * blockBytes)
            {
                TV_LOG_ERROR(3, "Can't lock d3d texture for '%s'", fileName.c_str());
                Release();
                return false;
            }
            // Room for whole blocks: across × 4 by down × 4 pixels of four bytes, which can be
            // more than the level itself.
            std::vector<uint8_t> pixels(static_cast<size_t>(across) * 4 * down * 4 * 4);
            uint8_t block[64];
            for (uint32_t y = 0; y < down; ++y)
                for (uint32_t x = 0; x < across; ++x)
                {
                    DecodeBlock(data.format, bytes.data() + (size_t{y} * across + x) * blockBytes, block);
                    // Each block row is four pixels, or 16 bytes. With two blocks across, row 2 of
                    // the second block starts at pixel 2 × 8 + 4 = 20, byte 80.
                    for (uint32_t row = 0; row < 4; ++row)
                        std::memcpy(pixels.data() + ((size_t{y} * 4 + row) * across * 4 + size_t{x} * 4) * 4,
                                    block + row * 16, 16);
                }
            // Level 1 of a texture 12 wide is 6 wide but decodes to two blocks, so its rows are 8
            // pixels apart and the last two pixels of each are left out.
            UploadLevel(level, levelWidth, levelHeight, pixels.data(), across * 4);
        }
    }
    // Levels are generated only when the file brought a single one and it is not compressed.
    if (mipmaps && levels == 1 && !compressed)
    {
        cGLDevice9::NoteOutsideWork();
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        // Allocate limited the texture to level 0, and glGenerateMipmap makes no levels beyond the
        // limit. 1000 is OpenGL's own default. m_MipLevels stays at 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The made levels average level 0's texels: alpha 255 stays 255.
    }
    // The file's compressed format is counted even where the blocks were decoded to 32-bit texels.
    CountLoaded(CurrentD3D9Renderer(), compressed ? data.format : TEXTURE_ARGB32, data.memorySize);
    return true;
}

bool cD3D9Texture::TryLoadSTEX(const std::string& fileName, bool mipmaps)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    STextureData data;
    return renderer && ReadStexTextureFile(*renderer, fileName, mipmaps, data) &&
           UploadTextureData(data, fileName, mipmaps);
}

bool cD3D9Texture::TryLoadDXT(const std::string& fileName, bool mipmaps)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    STextureData data;
    // The reader is told whether mip maps are wanted, but the upload is not: a DDS texture has
    // just the levels that were read, and none are generated.
    return renderer && ReadDdsTextureFile(*renderer, fileName, mipmaps, data) &&
           UploadTextureData(data, fileName, false);
}

bool cD3D9Texture::AllocateWholePicture(cD3D9BaseRenderer& renderer, const std::string& fileName,
                                        uint32_t width, uint32_t height, bool enoughData)
{
    // Unlike the other loaders, this one does not round the size: a picture that is not a power of
    // two is refused, without a log line, where the device cannot take it.
    if (!renderer.IsNPOTSupported() && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return false;
    // The caller works out enoughData beforehand, so a file that is too short fails before an
    // OpenGL texture is made.
    if (!renderer.IsTextureSizeAllowed(width, height) || !enoughData ||
        !Allocate(static_cast<int32_t>(width), static_cast<int32_t>(height), TEXTURE_ARGB32, 1))
    {
        TV_LOG_ERROR(3, "Can't create d3d texture for '%s'", fileName.c_str());
        return false;
    }
    return true;
}

namespace
{
// What the PVR and PKM readers give back.
struct SWholePicture
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data;
};

// The renderer a PVR or PKM picture is loaded on; none, with the refusal logged, when mip maps are asked of
// these formats, which have none.
cD3D9BaseRenderer* RendererForWholePicture(bool mipmaps, const char* format)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || !mipmaps)
        return renderer;
    TV_LOG_ERROR(3, "We don't support mipmaps in %s format", format);
    return nullptr;
}
} // namespace

bool cD3D9Texture::TryLoadPVR(const std::string& fileName, bool mipmaps)
{
    cD3D9BaseRenderer* renderer = RendererForWholePicture(mipmaps, "PVR");
    SWholePicture picture;
    // This reader gives the height before the width, the reverse of LoadETCFile.
    if (!renderer || !LoadPVRFile(fileName, picture.height, picture.width, picture.format, picture.hasAlpha,
                                  picture.data, false, true))
        return false;
    const uint32_t width = picture.width;
    const uint32_t height = picture.height;
    const uint32_t format = picture.format;
    const std::vector<uint8_t>& source = picture.data;
    // The conversion below knows only these three formats, and its last branch takes whatever is
    // left to be 4444.
    if (format != PVR_FORMAT_RGBA4444 && format != PVR_FORMAT_RGBA8888 && format != PVR_FORMAT_I8)
    {
        TV_LOG_ERROR(3, "Unsuported pvr file format %d", static_cast<int32_t>(format));
        return false;
    }
    // Widened before multiplying, so that the product cannot wrap in 32 bits and pass the size
    // check with too little data.
    const uint64_t pixels = uint64_t{width} * height;
    if (!AllocateWholePicture(*renderer, fileName, width, height,
                              source.size() >= pixels * PVRBytesPerPixel(format)))
        return false;
    std::vector<uint8_t> converted(static_cast<size_t>(pixels) * 4);
    for (uint64_t index = 0; index < pixels; ++index)
    {
        uint32_t argb = 0;
        // The single byte becomes the alpha of a white pixel: 0x80 gives 0x80FFFFFF.
        if (format == PVR_FORMAT_I8)
            argb = (uint32_t{source[index]} << 24) | 0xFFFFFFu;
        else if (format == PVR_FORMAT_RGBA8888)
        {
            const uint8_t* rgba = source.data() + index * 4;
            argb = (uint32_t{rgba[3]} << 24) | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
        }
        else
        {
            // The 16-bit pixel is put together from its bytes, low byte first, whatever the host's
            // byte order or the data's alignment: 0x34, 0x12 gives 0x1234.
            const uint8_t* pixel = source.data() + index * 2;
            argb = Convert4444ToARGB(static_cast<uint16_t>(pixel[0] | (pixel[1] << 8)));
        }
        // Writing the lowest byte first turns the value into B, G, R, A order: 0x80FFFFFF is
        // stored as FF, FF, FF, 80.
        uint8_t* target = converted.data() + index * 4;
        target[0] = static_cast<uint8_t>(argb);
        target[1] = static_cast<uint8_t>(argb >> 8);
        target[2] = static_cast<uint8_t>(argb >> 16);
        target[3] = static_cast<uint8_t>(argb >> 24);
    }
    UploadLevel(0, width, height, converted.data(), width);
    CountLoaded(CurrentD3D9Renderer(), TEXTURE_ARGB32, source.size());
    return true;
}

bool cD3D9Texture::TryLoadETC(const std::string& fileName, bool mipmaps)
{
    cD3D9BaseRenderer* renderer = RendererForWholePicture(mipmaps, "ETC");
    SWholePicture picture;
    if (!renderer || !LoadETCFile(fileName, picture.width, picture.height, picture.format, picture.hasAlpha,
                                  picture.data, true, true))
        return false;
    const uint32_t width = picture.width;
    const uint32_t height = picture.height;
    std::vector<uint8_t>& rgba = picture.data;
    const uint64_t pixels = uint64_t{width} * height;
    if (!AllocateWholePicture(*renderer, fileName, width, height, rgba.size() >= pixels * 4))
        return false;
    // The reader gives R, G, B, A; exchanging red and blue in place makes the B, G, R, A order
    // that UploadLevel expects, without a second buffer.
    for (uint64_t index = 0; index < pixels; ++index)
        std::swap(rgba[index * 4], rgba[index * 4 + 2]);
    UploadLevel(0, width, height, rgba.data(), width);
    CountLoaded(CurrentD3D9Renderer(), TEXTURE_ARGB32, rgba.size());
    return true;
}

// Makes a one-level texture that the program fills itself. The pixels are optional and cover the
// requested size, while the texture may be larger after rounding. The last parameter is ignored.
bool cD3D9Texture::Create(int32_t width, int32_t height, const void* pixels, int32_t format, uint32_t)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer)
        return false;
    // Gives the format to use, which may differ from the one asked for, or a negative number to
    // refuse. Asked before Release, so that a refusal keeps the old texture.
    format = renderer->CheckDynamicTexture(width, height, format);
    if (format < 0)
        return false;
    const uint32_t bytesPerPixel = format == TEXTURE_A8 ? 1u : 4u;
    Release();
    uint32_t textureWidth = static_cast<uint32_t>(width);
    uint32_t textureHeight = static_cast<uint32_t>(height);
    renderer->RoundTextureSize(textureWidth, textureHeight);
    if (!renderer->IsTextureSizeAllowed(textureWidth, textureHeight) ||
        !Allocate(static_cast<int32_t>(textureWidth), static_cast<int32_t>(textureHeight), format, 1))
    {
        TV_LOG_ERROR(3, "Can't create d3d dynamic texture");
        return false;
    }
    if (pixels)
    {
        cGLDevice9::NoteOutsideWork();
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format == TEXTURE_A8 ? GL_RED : GL_BGRA,
                        GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        cGLDevice9::NoteUpload(uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) *
                               bytesPerPixel);
        const bool whole = static_cast<uint32_t>(width) == textureWidth &&
                           static_cast<uint32_t>(height) == textureHeight;
        // Counted as opaque only if the pixels cover the whole texture and have four channels:
        // rounding leaves texels beside them that were not supplied, and an A8 texture has no
        // four-byte texels to scan.
        NoteLevelContent(0, whole && format == TEXTURE_ARGB32 &&
                                TexelsHaveAlphaOne(static_cast<const uint8_t*>(pixels), width, height, width));
    }
    CountLoaded(renderer, format,
                cRendererCommon::DynamicTextureBytes(static_cast<uint32_t>(width), textureHeight, format));
    return true;
}

bool cD3D9Texture::CreateRenderTarget(int32_t width, int32_t height)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || width < 1 || height < 1)
        return false;
    Release();
    uint32_t textureWidth = static_cast<uint32_t>(width);
    uint32_t textureHeight = static_cast<uint32_t>(height);
    renderer->RoundTextureSize(textureWidth, textureHeight);
    // Must stand between Release, which clears the flag, and Allocate, which applies it to the
    // texture's sampling.
    m_Opaque = !renderer->GetAppFlag();
    bool made =
        renderer->IsTextureSizeAllowed(textureWidth, textureHeight) &&
        Allocate(static_cast<int32_t>(textureWidth), static_cast<int32_t>(textureHeight), TEXTURE_ARGB32, 1);
    // Second try with both sides raised to powers of two, so 800×600 becomes 1024×1024. Skipped if
    // both already are, since the retry would ask for the same size again.
    if (!made && (!IsPowerOfTwo(textureWidth) || !IsPowerOfTwo(textureHeight)))
    {
        TV_LOG_WARNING(
            3, "Can't create d3d non power of 2 texture for render target (%dx%d) - fallback to power of 2",
            static_cast<int32_t>(textureWidth), static_cast<int32_t>(textureHeight));
        textureWidth = NextPowerOfTwo(textureWidth);
        textureHeight = NextPowerOfTwo(textureHeight);
        made = renderer->IsTextureSizeAllowed(textureWidth, textureHeight) &&
               Allocate(static_cast<int32_t>(textureWidth), static_cast<int32_t>(textureHeight),
                        TEXTURE_ARGB32, 1);
    }
    if (!made)
    {
        m_Opaque = false;
        TV_LOG_ERROR(3, "Can't create d3d texture for render target (%dx%d)",
                     static_cast<int32_t>(textureWidth), static_cast<int32_t>(textureHeight));
        return false;
    }
    // A render target is filled by drawing, so it is marked unmanaged, which makes UpdateData and
    // Lock refuse it.
    m_Managed = false;
    m_RenderTarget = true;
    // The byte count is worked out in 64 bits and capped at the largest 32-bit value, so a huge
    // target cannot wrap round to a small number.
    m_MemorySize =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{textureWidth} * textureHeight * 4, 0xFFFFFFFFu));
    m_Pitch = static_cast<int32_t>(textureWidth * 4);
    m_Format = TEXTURE_ARGB32;
    // Lets Release know that it must take this texture out of the count again.
    m_Counted = true;
    renderer->CountTexture(this, false);
    return true;
}

bool cD3D9Texture::UpdateData(const void* pixels, int32_t width, int32_t height)
{
    if (!CurrentD3D9Renderer() || !pixels || !m_Texture || !m_Managed || m_Format != TEXTURE_ARGB32)
        return false;
    // Only a whole level can be replaced, and the size to match is the texture's, which may have
    // been rounded up from the one requested.
    if (width != m_Width || height != m_Height)
    {
        TV_RENDERER_LOG_ERROR("Wrong texture size passed to UpdateData");
        return false;
    }
    UploadLevel(0, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                static_cast<const uint8_t*>(pixels), static_cast<uint32_t>(width));
    return true;
}

// Hands out level 0 as B, G, R, A rows in memory. The pointer is good until the texture is
// released or allocated anew; writes reach the device at Unlock. A second Lock before that gives
// null.
void* cD3D9Texture::Lock(int32_t& pitch)
{
    if (!CurrentD3D9Renderer() || m_Locked || !m_Managed || m_Format != TEXTURE_ARGB32 || !m_Texture)
        return nullptr;
    // The shadow copy holds level 0 while it is locked; the device gets it back at Unlock.
    if (!m_ShadowCurrent)
    {
        // Reading a texture back makes the processor wait for the graphics device. It is done only
        // when the memory copy is stale; repeated Lock and Unlock pairs reuse the copy.
        m_Shadow.assign(static_cast<size_t>(m_Width) * m_Height * 4, 0);
        cGLDevice9::NoteOutsideWork();
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, m_Shadow.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_Pitch = static_cast<int32_t>(m_Width) * 4;
    pitch = m_Pitch;
    m_Locked = true;
    return m_Shadow.data();
}

bool cD3D9Texture::Unlock()
{
    return FinishUnlock(false);
}

// A movie's 720p frame is 3.7 MB: the alpha scan read it all again, every frame, to find what the movie
// knew.
bool cD3D9Texture::UnlockOpaque()
{
    // The caller promises that every alpha is 255; the promise is not checked.
    return FinishUnlock(true);
}

bool cD3D9Texture::FinishUnlock(bool knownAlphaOne)
{
    if (!CurrentD3D9Renderer() || !m_Locked)
        return false;
    UploadLevel(0, m_Width, m_Height, m_Shadow.data(), m_Width, knownAlphaOne);
    // Must follow the upload, because UploadLevel marks the copy as stale whenever it writes level
    // 0. Here the two are equal again.
    m_ShadowCurrent = true;
    m_Locked = false;
    return true;
}

// ---- Vertex definition

cD3D9VertexDef::cD3D9VertexDef(uint32_t vertexType) : cVertexDef(vertexType)
{
    if (vertexType & VERTEX_POSITION)
        m_FVF |= D3DFVF_XYZ;
    if (vertexType & VERTEX_NORMAL)
        m_FVF |= D3DFVF_NORMAL;
    if (vertexType & VERTEX_DIFFUSE)
        m_FVF |= D3DFVF_DIFFUSE;
    if (vertexType & VERTEX_SPECULAR)
        m_FVF |= D3DFVF_SPECULAR;
    // The coordinate count is a field, not separate flags, so the masked value is compared as a
    // whole. A count other than one or two adds nothing.
    const uint32_t coordinates = vertexType & VERTEX_TEXCOORDS_MASK;
    if (coordinates == VERTEX_TEXCOORDS1)
        m_FVF |= D3DFVF_TEX1;
    else if (coordinates == VERTEX_TEXCOORDS2)
        m_FVF |= D3DFVF_TEX2;
}

bool cD3D9VertexDef::Apply()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    return renderer && SUCCEEDED(renderer->GetDevice().SetFVF(m_FVF));
}

// ---- Buffers

bool SGLShadowBuffer::Create(uint32_t target, uint64_t bytes)
{
    // Makes the OpenGL buffer first and its memory copy only once that has worked, so a failure
    // leaves no copy behind. The copy starts as zeros, which are what a locked but unwritten byte
    // uploads.
    cGLDevice9::NoteOutsideWork();
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(target, 0);
    if (glGetError() != GL_NO_ERROR)
    {
        cGLDevice9::NoteOutsideWork();
        glDeleteBuffers(1, &name);
        name = 0;
        return false;
    }
    shadow.assign(static_cast<size_t>(bytes), 0);
    return true;
}

void SGLShadowBuffer::Destroy(bool deviceAlive)
{
    // OpenGL may give a deleted name to the next buffer made. The device must forget the name
    // before that, or it could take the new buffer for the one it had bound.
    if (cD3D9BaseRenderer* renderer = name ? CurrentD3D9Renderer() : nullptr)
        renderer->GetDevice().ForgetBuffer(name);
    if (name && deviceAlive)
    {
        cGLDevice9::NoteOutsideWork();
        glDeleteBuffers(1, &name);
    }
    name = 0;
    shadow.clear();
    shadow.shrink_to_fit();
    locked = false;
}

uint8_t* SGLShadowBuffer::Lock(size_t firstByte, size_t byteCount)
{
    // The range is remembered because Unlock uploads exactly these bytes. It is not checked here:
    // the vertex and index buffers test it against their count first.
    lockFirst = firstByte;
    lockBytes = byteCount;
    locked = true;
    return shadow.data() + firstByte;
}

void SGLShadowBuffer::Unlock(uint32_t target)
{
    if (!locked || !name)
        return;
    locked = false;
    glBindBuffer(target, name);
    // Only the locked part travels. The memory copy keeps the rest of the contents, so locking
    // never has to read back from the device.
    glBufferSubData(target, static_cast<GLintptr>(lockFirst), static_cast<GLsizeiptr>(lockBytes),
                    shadow.data() + lockFirst);
    glBindBuffer(target, 0);
}

// ---- Vertex buffer

cD3D9VertexBuffer::cD3D9VertexBuffer()
{
    ++s_LiveVertexBuffers;
}

cD3D9VertexBuffer::~cD3D9VertexBuffer()
{
    Release();
    --s_LiveVertexBuffers;
}

int32_t cD3D9VertexBuffer::GetLiveCount()
{
    return s_LiveVertexBuffers.load();
}

bool cD3D9VertexBuffer::Create(const std::shared_ptr<cD3D9VertexDef>& definition, uint32_t count)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    // A buffer that still exists must be released before it can be made again, or its name and
    // count would be lost.
    if (!renderer || !definition || m_Buffer.name)
        return false;
    const uint64_t bytes = CheckedBufferBytes(count, definition->GetStride(), "vertex", "vertices");
    // A byte count of 0 is taken as a refusal, so an empty buffer is never made.
    if (bytes == 0 || !m_Buffer.Create(GL_ARRAY_BUFFER, bytes))
        return false;
    m_Definition = definition;
    m_Count = count;
    renderer->CountVertexBuffer(static_cast<uint32_t>(bytes), false);
    return true;
}

void cD3D9VertexBuffer::Release()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    // Must come before Destroy: the size of the memory copy is the byte count to take off, and
    // Destroy empties it.
    if (m_Buffer.name && renderer)
        renderer->CountVertexBuffer(static_cast<uint32_t>(m_Buffer.shadow.size()), true);
    m_Buffer.Destroy(renderer != nullptr);
    m_Count = 0;
}

void* cD3D9VertexBuffer::Lock(uint32_t first, uint32_t count)
{
    // Added in 64 bits: a first of 0xFFFFFFFF with a count of 2 would wrap to 1 in 32 bits and
    // pass as in range.
    if (!CurrentD3D9Renderer() || !m_Buffer.name || uint64_t{first} + count > m_Count)
        return nullptr;
    const size_t stride = m_Definition->GetStride();
    return m_Buffer.Lock(first * stride, count * stride);
}

void cD3D9VertexBuffer::Unlock()
{
    if (CurrentD3D9Renderer())
        m_Buffer.Unlock(GL_ARRAY_BUFFER);
}

bool cD3D9VertexBuffer::Write(uint32_t first, uint32_t count, const void* data)
{
    // Lock makes all the checks, so null data, a missing buffer or a range past the end writes
    // nothing and gives false.
    void* target = data ? Lock(first, count) : nullptr;
    if (!target)
        return false;
    std::memcpy(target, data, static_cast<size_t>(count) * m_Definition->GetStride());
    Unlock();
    return true;
}

// ---- Index buffer

// Element buffers are bound to the vertex array; the copy target keeps that binding untouched.
constexpr GLenum kIndexBufferTarget = GL_COPY_WRITE_BUFFER;

cD3D9IndexBuffer::~cD3D9IndexBuffer()
{
    Release();
}

bool cD3D9IndexBuffer::Create(uint32_t count, bool use32Bit)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || m_Buffer.name)
        return false;
    const uint8_t width = use32Bit ? 4 : 2;
    const uint64_t bytes = CheckedBufferBytes(count, width, "index", "indices");
    if (bytes == 0 || !m_Buffer.Create(kIndexBufferTarget, bytes))
        return false;
    m_IndexWidth = width;
    m_Count = count;
    renderer->CountIndexBuffer(static_cast<uint32_t>(bytes), false);
    return true;
}

void cD3D9IndexBuffer::Release()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (m_Buffer.name && renderer)
        renderer->CountIndexBuffer(static_cast<uint32_t>(m_Buffer.shadow.size()), true);
    m_Buffer.Destroy(renderer != nullptr);
    m_Count = 0;
    // Width 0 matches neither 16-bit nor 32-bit access.
    m_IndexWidth = 0;
}

uint8_t* cD3D9IndexBuffer::LockRange(uint32_t first, uint32_t count, uint32_t width)
{
    // The width asked for must be the one the buffer was made with, so that 32-bit indices are
    // never read or written as 16-bit ones. Three 16-bit indices from index 6 lock 6 bytes from
    // byte 12.
    if (!CurrentD3D9Renderer() || !m_Buffer.name || m_IndexWidth != width ||
        uint64_t{first} + count > m_Count)
        return nullptr;
    return m_Buffer.Lock(size_t{first} * width, size_t{count} * width);
}

uint16_t* cD3D9IndexBuffer::Lock16(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint16_t*>(LockRange(first, count, 2));
}

uint32_t* cD3D9IndexBuffer::Lock32(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint32_t*>(LockRange(first, count, 4));
}

void cD3D9IndexBuffer::Unlock()
{
    if (CurrentD3D9Renderer())
        m_Buffer.Unlock(kIndexBufferTarget);
}

bool cD3D9IndexBuffer::WriteRange(uint32_t first, uint32_t count, uint32_t width, const void* data)
{
    uint8_t* target = data ? LockRange(first, count, width) : nullptr;
    if (!target)
        return false;
    std::memcpy(target, data, size_t{count} * width);
    Unlock();
    return true;
}

bool cD3D9IndexBuffer::Write16(uint32_t first, uint32_t count, const uint16_t* data)
{
    return WriteRange(first, count, 2, data);
}

bool cD3D9IndexBuffer::Write32(uint32_t first, uint32_t count, const uint32_t* data)
{
    return WriteRange(first, count, 4, data);
}

// ---- Render targets

void cD3D9RenderTarget::ReleaseSurface()
{
    // The framebuffer goes before the colour buffer attached to it. Without a renderer both names
    // are merely forgotten.
    if (CurrentD3D9Renderer())
    {
        cGLDevice9::NoteOutsideWork();
        if (m_Surface.framebuffer)
            glDeleteFramebuffers(1, &m_Surface.framebuffer);
        if (m_ColorBuffer)
            glDeleteRenderbuffers(1, &m_ColorBuffer);
    }
    m_Surface = {};
    m_ColorBuffer = 0;
}

bool cD3D9RenderTarget::BeginScene()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    return renderer && HasColorSurface() && SUCCEEDED(renderer->GetDevice().BeginScene());
}

bool cD3D9RenderTarget::EndScene()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    return renderer && HasColorSurface() && SUCCEEDED(renderer->GetDevice().EndScene());
}

bool cD3D9RenderTarget::ReadPixels(void* buffer, uint32_t bufferSize)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    // The caller's buffer must hold width × height × 4 bytes, compared in 64 bits so that a large
    // target cannot wrap to a small need.
    if (!renderer || !buffer || !HasColorSurface() || uint64_t{bufferSize} < uint64_t{m_Width} * m_Height * 4)
        return false;
    // The read covers the target's own size; a surface rounded up to a larger size keeps only that part.
    std::vector<uint8_t>& memory = renderer->GetMemorySurface(m_Surface.width, m_Surface.height);
    if (!renderer->GetDevice().ReadSurface(m_Surface, memory.data()))
        return false;
    auto* target = static_cast<uint8_t*>(buffer);
    const size_t rowBytes = size_t{m_Width} * 4;
    // Rows of equal length go in a single copy. Otherwise each is cut to the target's width: 800
    // pixels of a surface 1024 wide take 3200 bytes out of every 4096.
    if (m_Surface.width == m_Width)
        std::memcpy(target, memory.data(), rowBytes * m_Height);
    else
        for (uint32_t row = 0; row < m_Height; ++row)
            std::memcpy(target + row * rowBytes, memory.data() + size_t{row} * m_Surface.width * 4, rowBytes);
    return true;
}

cD3D9RenderWindow::cD3D9RenderWindow(SDL_Window* window, bool isDefault)
    : m_Window(window), m_IsDefault(isDefault)
{
}

cD3D9RenderWindow::~cD3D9RenderWindow()
{
    // Only the OpenGL objects are freed here; telling the renderer is left to Release.
    ReleaseSurface();
}

// The swap chain is an off-screen framebuffer with a colour buffer of its own, which FlipBuffer
// presents to the window. m_SwapChain is set only once everything has worked.
bool cD3D9RenderWindow::MakeSwapChain(int32_t width, int32_t height)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    // Sizes end up in 16-bit fields, so larger ones are refused before anything is made.
    if (!renderer || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    cGLDevice9::NoteOutsideWork();
    glGenRenderbuffers(1, &m_ColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    cGLDevice9::NoteOutsideWork();
    glGenFramebuffers(1, &m_Surface.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR)
    {
        // Frees whichever of the two objects was made, so a later attempt starts from nothing.
        ReleaseSurface();
        return false;
    }
    m_Surface.width = width;
    m_Surface.height = height;
    m_Surface.opaque = !renderer->GetAppFlag();
    m_SwapChain = true;
    return true;
}

bool cD3D9RenderWindow::Create(int32_t width, int32_t height)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || !m_Window || m_SwapChain || HasColorSurface())
        return false;
    if (m_IsDefault)
    {
        TV_RENDERER_LOG_WARNING("Recreating of default window");
        if (!renderer->ResizeBackBuffer(width, height))
            return true;
        // A reset inside the resize can have made this window again already.
        if (HasColorSurface() && m_SwapChain)
            return true;
        // Both present was dealt with above, so here just one of the two is left. That half-made
        // state is released and reported, not built upon.
        if (HasColorSurface() || m_SwapChain)
        {
            TV_RENDERER_LOG_ERROR("cD3D9RenderWindow::Create() : Unreleased data after back buffer resize");
            Release();
            return false;
        }
        if (!MakeSwapChain(width, height))
        {
            TV_RENDERER_LOG_ERROR("Can't acquire default swap chain");
            return false;
        }
        m_Width = static_cast<uint16_t>(width);
        m_Height = static_cast<uint16_t>(height);
        // A fresh back buffer is the device's render target, as after a Direct3D reset.
        if (renderer->GetBoundRenderTarget().get() == this)
            renderer->DoSetRenderTarget(renderer->GetBoundRenderTarget());
        TV_RENDERER_LOG_INFO("Default window recreated (%dx%d)", width, height);
        return true;
    }
    // In full-screen mode a further window gets no surface of its own, and this counts as success.
    if (renderer->IsFullScreen())
        return true;
    // Further windows take their client size.
    int clientWidth = 0;
    int clientHeight = 0;
    SDL_GetWindowSize(m_Window, &clientWidth, &clientHeight);
    if (!MakeSwapChain(clientWidth, clientHeight))
    {
        TV_RENDERER_LOG_ERROR("DirectX error in function '%s', line %d  (file %s)",
                              "cD3D9RenderWindow::Create", __LINE__, __FILE__);
        return false;
    }
    m_Width = static_cast<uint16_t>(clientWidth);
    m_Height = static_cast<uint16_t>(clientHeight);
    return true;
}

bool cD3D9RenderWindow::FlipBuffer()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || !HasColorSurface())
        return false;
    return renderer->CheckDXCall(renderer->GetDevice().Present(m_Surface, m_Window), __FILE__,
                                 "cD3D9RenderWindow::FlipBuffer", __LINE__);
}

bool cD3D9RenderWindow::SetSize(int32_t width, int32_t height)
{
    if (!CurrentD3D9Renderer() || !IsSizeAllowed(width, height))
        return false;
    SDL_SetWindowSize(m_Window, width, height);
    TV_RENDERER_LOG_WARNING("Set window size to %dx%d", width, height);
    return Resize(width, height);
}

void cD3D9RenderWindow::Release()
{
    // Remembered before the flag is cleared: the renderer is told only if there was a swap chain,
    // and by then this window already shows itself as released.
    const bool hadSwapChain = m_SwapChain;
    ReleaseSurface();
    m_SwapChain = false;
    if (hadSwapChain)
        if (cD3D9BaseRenderer* renderer = CurrentD3D9Renderer())
            renderer->OnRenderTargetReleased(this);
}

cD3D9RenderTexture::~cD3D9RenderTexture()
{
    ReleaseSurface();
}

bool cD3D9RenderTexture::Init(int32_t width, int32_t height, const std::shared_ptr<cD3D9Texture>& texture)
{
    if (!CurrentD3D9Renderer() || !texture || HasColorSurface() || width <= 0 || height <= 0 ||
        width > 0xFFFF || height > 0xFFFF)
        return false;
    m_Width = static_cast<uint16_t>(width);
    // This is the requested size; Recreate replaces it with the size the texture really got.
    m_Height = static_cast<uint16_t>(height);
    m_Texture = texture;
    return Recreate();
}

// Also rebuilds an existing target at the present size, so everything is released first. Each
// failure releases again, so that no half-made target remains.
bool cD3D9RenderTexture::Recreate()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || !m_Texture)
        return false;
    Release();
    if (!m_Texture->CreateRenderTarget(m_Width, m_Height))
    {
        Release();
        return false;
    }
    // Taken back from the texture, which may have been rounded: if 800×600 fell back to powers of
    // two, the target is now 1024×1024.
    m_Width = static_cast<uint16_t>(m_Texture->GetWidth());
    m_Height = static_cast<uint16_t>(m_Texture->GetHeight());
    cGLDevice9::NoteOutsideWork();
    glGenFramebuffers(1, &m_Surface.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture->GetGLName(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
    {
        Release();
        return false;
    }
    m_Surface.width = m_Width;
    m_Surface.height = m_Height;
    m_Surface.opaque = m_Texture->IsOpaque();
    m_Surface.texture = m_Texture->GetGLName();
    if (!m_BackupEnabled)
        return true;
    // A backup of the right size that still has its device data is kept, along with its picture.
    if (m_Backup && m_Backup->HasDeviceData() && m_Backup->GetWidth() == m_Width &&
        m_Backup->GetHeight() == m_Height)
        return true;
    m_Backup = renderer->CreateNamedTexture(m_Width, m_Height, "");
    if (!m_Backup)
    {
        TV_LOG_ERROR(3, "Can't create backup for render texture (%dx%d)", static_cast<int32_t>(m_Width),
                     static_cast<int32_t>(m_Height));
        Release();
        return false;
    }
    return true;
}

bool cD3D9RenderTexture::SetSize(int32_t width, int32_t height)
{
    return CurrentD3D9Renderer() != nullptr && Resize(width, height);
}

bool cD3D9RenderTexture::SetBackupEnabled(bool on)
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer)
        return false;
    if (on == m_BackupEnabled)
        return true;
    if (on)
    {
        m_Backup = renderer->CreateNamedTexture(m_Width, m_Height, "");
        if (!m_Backup)
            return false;
        // Set only after the backup exists, so a failure leaves the target working as it did
        // without one.
        m_BackupEnabled = true;
        // Fills the backup at once, since GetTexture hands it out from now on; waiting for the
        // next EndScene would show it empty.
        CopyToBackup();
        if (m_Texture)
            renderer->SetTextureName(m_Backup, m_Texture->GetName());
        return true;
    }
    // The name goes to the texture that GetTexture will return: to the backup when switching on,
    // and back to the target's own texture here, before the backup is dropped.
    if (m_Texture)
        renderer->SetTextureName(m_Texture, m_Texture->GetName());
    m_Backup.reset();
    m_BackupEnabled = false;
    return true;
}

bool cD3D9RenderTexture::CopyToBackup()
{
    cD3D9BaseRenderer* renderer = CurrentD3D9Renderer();
    if (!renderer || !HasColorSurface() || !m_Texture || !m_Backup || !m_Backup->HasDeviceData())
        return false;
    std::vector<uint8_t>& memory = renderer->GetMemorySurface(m_Surface.width, m_Surface.height);
    if (!renderer->GetDevice().ReadSurface(m_Surface, memory.data()))
        return false;
    // The two may differ in size, so only the part they share is copied.
    const uint32_t width = std::min<uint32_t>(m_Surface.width, m_Backup->GetWidth());
    const uint32_t height = std::min<uint32_t>(m_Surface.height, m_Backup->GetHeight());
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (uint32_t row = 0; row < height; ++row)
    {
        const uint8_t* source = memory.data() + size_t{row} * m_Surface.width * 4;
        uint8_t* target = pixels.data() + size_t{row} * width * 4;
        for (uint32_t column = 0; column < width; ++column)
        {
            // Blue, green and red are copied and alpha is set to 255, so the backup is opaque
            // whatever the drawing left in the alpha channel.
            std::memcpy(target + column * 4, source + column * 4, 3);
            target[column * 4 + 3] = 0xFF;
        }
    }
    // The upload below goes round UploadLevel, which would otherwise mark the backup's memory copy
    // as stale.
    m_Backup->ForgetLockCopy();
    cGLDevice9::NoteOutsideWork();
    glBindTexture(GL_TEXTURE_2D, m_Backup->GetGLName());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                    GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    cGLDevice9::NoteUpload(pixels.size());
    return true;
}

bool cD3D9RenderTexture::EndScene()
{
    if (!cD3D9RenderTarget::EndScene())
        return false;
    // The copy waits until the device has ended the scene, so that it holds the finished picture.
    // If it fails, EndScene reports failure too.
    return m_BackupEnabled ? CopyToBackup() : true;
}

std::shared_ptr<cTexture> cD3D9RenderTexture::GetTexture()
{
    if (m_BackupEnabled && m_Backup)
        return m_Backup;
    return m_Texture;
}

void cD3D9RenderTexture::Release()
{
    // The framebuffer is freed before the texture attached to it. The backup is left alone, so
    // GetTexture can still give the last copied picture.
    ReleaseSurface();
    if (m_Texture)
        m_Texture->Release();
    if (cD3D9BaseRenderer* renderer = CurrentD3D9Renderer())
        renderer->OnRenderTargetReleased(this);
}
} // namespace Tovra
