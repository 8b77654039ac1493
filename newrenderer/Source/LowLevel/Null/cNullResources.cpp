/*
 * Provides the buffers, textures and render targets of the renderer without a device. Buffers own
 * real memory that callers can lock and write, while textures keep only their size, format, level
 * count and byte count. The ways of filling a texture differ in how they learn those figures, but
 * they meet in Account, which stores them and hands the byte count to CountLoaded. Creating
 * objects and giving their counts back both need the null renderer to be current, so resources
 * should be released while it still is.
 */
#include "newrenderer/Source/LowLevel/Null/cNullResources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/BufferLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/TextureFiles.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
cRendererCommon* CurrentNullRenderer()
{
    // Null also when a renderer of another type is current, which keeps these objects from
    // changing that renderer's counts.
    return IsNullRendererCurrent() ? cRendererCommon::GetCurrent() : nullptr;
}

// Widths and heights a texture of the current renderer may have: 1 up to its maximum texture size.
bool IsTextureSizeAllowed(int64_t width, int64_t height)
{
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    return renderer != nullptr && renderer->IsTextureSizeAllowed(width, height);
}

// A picture the device cannot hold is named with the hardware back end's line, at its level, so content
// refused on one back end reads the same on the other.
void LogTextureNotCreated(const std::string& fileName)
{
    TV_LOG_ERROR(3, "Can't create d3d texture for '%s'", fileName.c_str());
}
} // namespace

bool IsNullRendererCurrent()
{
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    // This number has to equal what cNullRenderer::GetRendererType returns, because creation,
    // writing and release in this code depend on the match.
    return renderer && renderer->GetRendererType() == -1;
}

// ---- Vertex buffer

cNullVertexBuffer::~cNullVertexBuffer()
{
    Release();
}

void cNullVertexBuffer::Release()
{
    cRendererCommon* renderer = CurrentNullRenderer();
    // Without a current null renderer the call changes nothing: an explicit Release keeps the
    // bytes, and in the destructor they go with the member. An empty buffer also stops here, so a
    // second Release does not subtract twice.
    if (!renderer || !m_Bytes)
        return;
    // The size is handed over before it is cleared, so the same figure Create added is taken off.
    renderer->CountVertexBuffer(m_ByteSize, true);
    m_Bytes.reset();
    m_ByteSize = 0;
    m_Count = 0;
}

bool cNullVertexBuffer::IsRangeValid(uint32_t first, uint32_t count) const
{
    // The sum is made in 64 bits, because first 4294967295 plus count 2 would wrap to 1 in 32 bits
    // and pass. An empty range starting exactly at m_Count is valid.
    return m_Bytes && uint64_t{first} + count <= m_Count;
}

void* cNullVertexBuffer::Lock(uint32_t first, uint32_t count)
{
    if (!IsRangeValid(first, count))
        return nullptr;
    // Offsets are in vertices: first 10 with a stride of 24 points 240 bytes in. The pointer leads
    // straight into the buffer's memory and is valid only until Release. Unlike Write, locking
    // does not ask for a current renderer.
    return m_Bytes.get() + uint64_t{first} * m_Definition->GetStride();
}

bool cNullVertexBuffer::Write(uint32_t first, uint32_t count, const void* data)
{
    if (!CurrentNullRenderer() || !data || !IsRangeValid(first, count))
        return false;
    // Holding the stride in 64 bits makes both products below 64-bit as well.
    const uint64_t stride = m_Definition->GetStride();
    std::memcpy(m_Bytes.get() + first * stride, data, count * stride);
    return true;
}

bool cNullVertexBuffer::Create(const std::shared_ptr<cVertexDef>& definition, uint32_t count)
{
    cRendererCommon* renderer = CurrentNullRenderer();
    // A filled buffer is not replaced; it has to be released before it can be created again.
    if (!renderer || !definition || m_Bytes)
        return false;
    const uint64_t byteSize = CheckedBufferBytes(count, definition->GetStride(), "vertex", "vertices");
    if (byteSize == 0)
        return false;
    m_Bytes = MakeNullBufferBytes(static_cast<size_t>(byteSize));
    if (!m_Bytes)
        return false;
    // The fields are set only once the memory exists, so a failed Create leaves the buffer empty
    // and ready for another try. Narrowing the byte size relies on CheckedBufferBytes keeping it
    // within 32 bits.
    m_Definition = definition;
    m_Count = count;
    m_ByteSize = static_cast<uint32_t>(byteSize);
    renderer->CountVertexBuffer(m_ByteSize, false);
    return true;
}

// ---- Index buffer

cNullIndexBuffer::~cNullIndexBuffer()
{
    Release();
}

void cNullIndexBuffer::Release()
{
    cRendererCommon* renderer = CurrentNullRenderer();
    if (!renderer || !m_Bytes)
        return;
    // Count times width rebuilds the figure Create added: 300 indices of 2 bytes give 600. That is
    // why m_Count is cleared only afterwards.
    renderer->CountIndexBuffer(m_Count * m_IndexWidth, true);
    m_Bytes.reset();
    m_Count = 0;
}

uint8_t* cNullIndexBuffer::At(uint32_t first, uint32_t count, uint32_t width) const
{
    // The width must match the one chosen at creation, so Lock32 on a 16-bit buffer gives null
    // instead of reading index pairs as one. The range check is made in 64 bits, as for vertices.
    if (!m_Bytes || m_IndexWidth != width || uint64_t{first} + count > m_Count)
        return nullptr;
    return m_Bytes.get() + uint64_t{first} * width;
}

uint16_t* cNullIndexBuffer::Lock16(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint16_t*>(At(first, count, 2));
}

uint32_t* cNullIndexBuffer::Lock32(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint32_t*>(At(first, count, 4));
}

bool cNullIndexBuffer::Write16(uint32_t first, uint32_t count, const uint16_t* data)
{
    // A null target stands for every refusal: no null renderer, no data, wrong index width or a
    // range outside the buffer. Nothing is copied in those cases.
    uint8_t* target = CurrentNullRenderer() && data ? At(first, count, 2) : nullptr;
    if (!target)
        return false;
    std::memcpy(target, data, uint64_t{count} * 2);
    return true;
}

bool cNullIndexBuffer::Write32(uint32_t first, uint32_t count, const uint32_t* data)
{
    uint8_t* target = CurrentNullRenderer() && data ? At(first, count, 4) : nullptr;
    if (!target)
        return false;
    std::memcpy(target, data, uint64_t{count} * 4);
    return true;
}

bool cNullIndexBuffer::Create(uint32_t count, bool use32Bit)
{
    cRendererCommon* renderer = CurrentNullRenderer();
    if (!renderer || m_Bytes || m_Count != 0)
        return false;
    const uint8_t width = use32Bit ? 4 : 2;
    // The width decides the byte count, so 300 indices need 600 bytes with 16-bit indices and 1200
    // with 32-bit ones.
    const uint64_t byteSize = CheckedBufferBytes(count, width, "index", "indices");
    if (byteSize == 0)
        return false;
    m_Bytes = MakeNullBufferBytes(static_cast<size_t>(byteSize));
    if (!m_Bytes)
        return false;
    m_IndexWidth = width;
    m_Count = count;
    renderer->CountIndexBuffer(static_cast<uint32_t>(byteSize), false);
    return true;
}

// ---- Texture

cNullTexture::~cNullTexture()
{
    Release();
}

void cNullTexture::Release()
{
    // m_Counted tells whether the statistics hold this texture. If they do and the null renderer
    // is not current, the call returns with flag and size untouched, so a later Release can still
    // subtract them.
    if (m_Counted)
    {
        cRendererCommon* renderer = CurrentNullRenderer();
        if (!renderer)
            return;
        // The texture itself is passed, so its fields must still describe the counted content;
        // they are cleared only below.
        renderer->CountTexture(this, true);
    }
    m_Counted = false;
    m_LoadedByName = false;
    m_MemorySize = 0;
}

void* cNullTexture::Lock(int32_t& pitch)
{
    // No pixels are kept, so there is never anything to lock. Callers must handle the null
    // pointer, and the pitch of 0 goes with it.
    pitch = 0;
    return nullptr;
}

// As on the hardware back end: the pixels are optional (a texture a movie or a run-time image fills later),
// the format is one a dynamic texture may have, and the texture counts for its bytes while it lives.
bool cNullTexture::Create(int32_t width, int32_t height, const void*, int32_t format, uint32_t)
{
    cRendererCommon* renderer = CurrentNullRenderer();
    if (!renderer)
        return false;
    // The format that comes back replaces the requested one, and a negative value means refusal.
    // This runs before Release, so a refused request leaves the earlier content in place.
    format = renderer->CheckDynamicTexture(width, height, format);
    if (format < 0)
        return false;
    Release();
    uint32_t textureWidth = static_cast<uint32_t>(width);
    uint32_t textureHeight = static_cast<uint32_t>(height);
    renderer->RoundTextureSize(textureWidth, textureHeight);
    // Rounding may have changed the size, so the limit is checked on the result. The old content
    // is already released here, and a failure leaves the texture empty.
    if (!renderer->IsTextureSizeAllowed(textureWidth, textureHeight))
    {
        TV_LOG_ERROR(3, "Can't create d3d dynamic texture");
        return false;
    }
    Account(textureWidth, textureHeight, format,
            cRendererCommon::DynamicTextureBytes(static_cast<uint32_t>(width), textureHeight, format), 1);
    return true;
}

bool cNullTexture::Create(int32_t width, int32_t height, const void* pixels, uint32_t flags)
{
    return Create(width, height, pixels, TEXTURE_ARGB32, flags);
}

bool cNullTexture::CreateRenderTarget(int32_t width, int32_t height)
{
    if (!CurrentNullRenderer())
        return false;
    // Checked before Release, so an oversized request does not cost the texture its present
    // content.
    if (!IsTextureSizeAllowed(width, height))
    {
        TV_RENDERER_LOG_ERROR("Can't create render target texture of size %dx%d", width, height);
        return false;
    }
    Release();
    // Counted for its bytes while it lives, as the hardware back end counts its render targets.
    Account(static_cast<uint32_t>(width), static_cast<uint32_t>(height), TEXTURE_ARGB32,
            uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 4, 1);
    m_Managed = false;
    m_RenderTarget = true;
    return true;
}

// The shared last step of the creation and loading paths. The casts to 16 bits are lossless only
// because callers check the size against the renderer's limit first. Width, height and level count
// are stored before CountLoaded, so the texture is fully described when it is counted.
void cNullTexture::Account(uint32_t width, uint32_t height, int32_t format, uint64_t memorySize,
                           uint16_t mipLevels)
{
    m_Width = static_cast<uint16_t>(width);
    m_Height = static_cast<uint16_t>(height);
    m_MipLevels = mipLevels;
    CountLoaded(CurrentNullRenderer(), format, memorySize);
}

bool cNullTexture::Load(const std::string& fileName, const std::shared_ptr<IStreamReader>& opened)
{
    if (!CurrentNullRenderer())
        return false;
    // The old content goes before the new file is tried, so a failed load leaves the texture empty
    // rather than showing its former picture.
    Release();
    // Content is mostly PNG, and a PNG is none of the files the readers by kind take: each of their headers
    // starts otherwise than its signature, so each of them would open it (four times the file's lookup and
    // reading) only to refuse it quietly. A file that is not there, or is no PNG, goes the readers' way, with
    // their lines.
    if (const std::shared_ptr<CGfxStream> file = CGfxFileSystem::InstanceOpenQuietly(fileName, true, opened))
    {
        // The answer for a PNG is final: if measuring it fails, the readers by kind are not tried.
        // Missing data is passed with size 0, so no length goes with a null pointer.
        if (IsPngData(file->GetData(), file->GetData() ? file->GetSize() : 0))
            return MeasureDecodedImage(fileName, *file);
    }
    if (LoadTextureFileByKind(*this, fileName))
        return true;
    // The last resort opens the file again by name and takes its size from a general image loader.
    return LoadDecodedImage(fileName);
}

bool cNullTexture::TryLoadSTEX(const std::string& fileName, bool mipMaps)
{
    cRendererCommon* renderer = CurrentNullRenderer();
    STextureData data;
    // The order matters: the renderer is tested before it is dereferenced, and the reader must
    // fill data before AccountLevels uses it.
    return renderer && ReadStexTextureFile(*renderer, fileName, mipMaps, data) &&
           AccountLevels(data, fileName);
}

bool cNullTexture::TryLoadDXT(const std::string& fileName, bool mipMaps)
{
    cRendererCommon* renderer = CurrentNullRenderer();
    STextureData data;
    return renderer && ReadDdsTextureFile(*renderer, fileName, mipMaps, data) &&
           AccountLevels(data, fileName);
}

bool cNullTexture::AccountLevels(const STextureData& data, const std::string& fileName)
{
    if (!IsTextureSizeAllowed(data.width, data.height))
    {
        LogTextureNotCreated(fileName);
        return false;
    }
    // A byte count above 4294967295 is refused, and unlike the size check above this writes no log
    // line.
    if (data.memorySize > 0xFFFFFFFFu)
        return false;
    // The number of levels read becomes the mip count: a 256x256 picture with a full chain down to
    // 1x1 has 9.
    Account(data.width, data.height, data.format, data.memorySize, static_cast<uint16_t>(data.levels.size()));
    return true;
}

// Shared by the PVR and ETC paths, which differ only in the load callback and the refusal text.
// The callback fills its arguments by reference and reports success. A request for mipmaps is
// refused before the file is touched.
template <typename TLoad>
bool cNullTexture::AccountWholePicture(const std::string& fileName, bool mipMaps, const char* mipMapsRefusal,
                                       TLoad&& load)
{
    if (mipMaps)
    {
        TV_RENDERER_LOG_ERROR("%s", mipMapsRefusal);
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data;
    if (!load(width, height, format, hasAlpha, data))
        return false;
    if (!IsTextureSizeAllowed(width, height))
    {
        LogTextureNotCreated(fileName);
        return false;
    }
    // The format the callback reported is not used; the texture is recorded as TEXTURE_ARGB32. The
    // decoded bytes serve only for their count and are freed on return.
    Account(width, height, TEXTURE_ARGB32, data.size(), 1);
    return true;
}

bool cNullTexture::TryLoadPVR(const std::string& fileName, bool mipMaps)
{
    // LoadPVRFile takes the height before the width, the reverse of the callback's own order and
    // of LoadETCFile. Swapping them would go unnoticed with square pictures.
    return AccountWholePicture(
        fileName, mipMaps, "We don't support mipmaps in PVR format",
        [&](uint32_t& width, uint32_t& height, uint32_t& format, bool& hasAlpha, std::vector<uint8_t>& data)
        { return LoadPVRFile(fileName, height, width, format, hasAlpha, data, false, true); });
}

bool cNullTexture::TryLoadETC(const std::string& fileName, bool mipMaps)
{
    return AccountWholePicture(
        fileName, mipMaps, "We don't support mipmaps in ECT format",
        [&](uint32_t& width, uint32_t& height, uint32_t& format, bool& hasAlpha, std::vector<uint8_t>& data)
        { return LoadETCFile(fileName, width, height, format, hasAlpha, data, false, true); });
}

bool cNullTexture::LoadDecodedImage(const std::string& fileName)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    // Without a file system the pointer stays null and the load fails without opening anything.
    const std::shared_ptr<CGfxStream> file = fileSystem ? fileSystem->Open(fileName, true) : nullptr;
    return file && MeasureDecodedImage(fileName, *file);
}

bool cNullTexture::MeasureDecodedImage(const std::string& fileName, CGfxStream& file)
{
    if (!file.GetStream())
        return false;
    // Sizes from both branches are held in 64 bits until the limit is checked. Narrowed first, a
    // width of 70000 would turn into 4464 in Account and look acceptable.
    int64_t width = 0;
    int64_t height = 0;
    const uint8_t* bytes = file.GetData();
    const uint32_t size = bytes ? file.GetSize() : 0;
    if (IsPngData(bytes, size))
    {
        // Nothing here keeps pixels, and inflating every picture only to learn its size was most of what a
        // headless start cost: a PNG is measured from its chunks.
        uint32_t pngWidth = 0;
        uint32_t pngHeight = 0;
        std::string error;
        // The error text is not passed on, so a PNG that cannot be measured fails here without a
        // line from this method.
        if (!MeasurePng(bytes, size, pngWidth, pngHeight, error))
            return false;
        width = pngWidth;
        height = pngHeight;
    }
    else
    {
        // Other kinds need a loader just to learn the size; the image is dropped at the end of
        // this block.
        const std::shared_ptr<Image32BitLoader> image = CreateImageLoader(file.GetStream(), true);
        if (!image)
            return false;
        width = image->GetWidth();
        height = image->GetHeight();
    }
    if (!IsTextureSizeAllowed(width, height))
    {
        LogTextureNotCreated(fileName);
        return false;
    }
    // Counted at four bytes a pixel, whatever the file's own depth: 640x480 gives 1228800.
    Account(static_cast<uint32_t>(width), static_cast<uint32_t>(height), TEXTURE_ARGB32,
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4, 1);
    return true;
}

// ---- Render window

cNullRenderWindow::cNullRenderWindow(int32_t width, int32_t height)
{
    // Clamping comes before the cast, so 70000 becomes 65535 instead of wrapping to 4464, and a
    // negative size becomes 0.
    m_Width = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
    m_Height = static_cast<uint16_t>(std::clamp(height, 0, 0xFFFF));
}

bool cNullRenderWindow::Create()
{
    // A window has nothing to allocate, so only the current renderer decides. The constructor that
    // takes a size does not go through this check.
    return IsNullRendererCurrent();
}

bool cNullRenderWindow::SetSize(int32_t width, int32_t height)
{
    return Resize(width, height);
}

// ---- Render texture

void cNullRenderTexture::Release()
{
    // Only the content is released. The pointer stays, so Recreate can fill the same texture
    // object again and others holding it keep a valid one.
    if (m_Texture)
        m_Texture->Release();
}

bool cNullRenderTexture::Create(int32_t width, int32_t height, const std::shared_ptr<cNullTexture>& texture)
{
    // Guards the casts below, where 65536 would turn into 0. A size of 0 passes here and is left
    // to the limit check in CreateRenderTarget.
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    m_Width = static_cast<uint16_t>(width);
    m_Height = static_cast<uint16_t>(height);
    m_Texture = texture;
    return Recreate();
}

bool cNullRenderTexture::Recreate()
{
    if (!m_Texture)
        return false;
    // The old content is given back first, so its bytes are off the statistics before the new ones
    // are added. If creation then fails, the target keeps its texture object but has no content.
    m_Texture->Release();
    if (!m_Texture->CreateRenderTarget(m_Width, m_Height))
    {
        Release();
        return false;
    }
    // The size is read back from the texture, so that target and texture report the same one.
    m_Width = static_cast<uint16_t>(m_Texture->GetWidth());
    m_Height = static_cast<uint16_t>(m_Texture->GetHeight());
    return true;
}

bool cNullRenderTexture::SetSize(int32_t width, int32_t height)
{
    // A target that was never given a texture refuses before Resize is called.
    return m_Texture && Resize(width, height);
}
} // namespace Tovra
