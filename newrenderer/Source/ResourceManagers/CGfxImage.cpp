#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

#include <cmath>

#include "core/Source/Atlas/CNiloAtlasManager.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/Helpers/ImageHeaderProbe.h"
#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/LowLevel/IRendererRes.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
namespace
{
// The size a density gives a pixel extent, rounded to whole screen units.
uint32_t ScaleByDensity(uint32_t pixels, uint32_t pixelsPerMetre)
{
    return static_cast<uint32_t>(pixels * CGfxImage::kReferencePixelsPerMetre / pixelsPerMetre + 0.5);
}
} // namespace

std::string CGfxImage::GetAlphaName(const std::string& name)
{
    return CNiloAtlasManager::InsertSuffix(name, "_alpha");
}

vec2& CGfxImage::TransformUV(vec2& out, const vec2& in)
{
    out = GetUVMapping().Map(in.x, in.y);
    return out;
}

void CGfxImage::TransformUVs(vec2* points, uint32_t count)
{
    if (!points)
        return;
    for (uint32_t index = 0; index < count; ++index)
    {
        const vec2 in = points[index];
        TransformUV(points[index], in);
    }
}

void CGfxImage::Release()
{
    m_OpenedFile.reset();
    m_Texture.reset();
    m_AlphaTexture.reset();
}

void CGfxImage::OnRelease()
{
    m_OpenedFile.reset();
    if (m_External)
        return;
    m_Texture.reset();
    m_AlphaTexture.reset();
}

namespace
{
// The header of a picture other than a PNG (JPEG, BMP), from a memory copy of the whole file, which its
// probe walks.
bool ProbeHeaderInMemory(const std::string& name, SImageHeaderInfo& info, std::string& failure)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    const std::shared_ptr<CGfxStream> copy = fileSystem ? fileSystem->Open(name, true) : nullptr;
    const uint8_t* data = copy ? copy->GetData() : nullptr;
    return ProbeImageHeader(data, data ? copy->GetSize() : 0, info, failure);
}
} // namespace

bool CGfxImage::Init(const std::string& name)
{
    if (name.empty())
        return false;
    m_Name = name;

    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    const std::shared_ptr<INiloAtlasManager> atlases = environment ? environment->GetAtlasManager() : nullptr;
    if (atlases && atlases->GetTextureInfo(name, &m_Name, m_UVRect, &m_Rotated, &m_TextureWidth,
                                           &m_TextureHeight, &m_Width, &m_Height))
    {
        m_FromAtlas = true;
        m_HasAlpha = CGfxFileSystem::InstanceHas(GetAlphaName(m_Name));
        return true;
    }

    // Only the header is read: a copy of every picture here was a third of what the images cost a headless
    // start. The texture's load reads the file again, through the reader opened here when the capture
    // follows. A file that opens is there; whether it is is only asked of one that does not, which then is
    // opened and reported as before.
    m_OpenedFile.reset();
    std::shared_ptr<CGfxStream> stream = CGfxFileSystem::InstanceOpenQuietly(name, false);
    if (!stream)
    {
        if (!CGfxFileSystem::InstanceHas(name))
        {
            TV_RENDERER_LOG_ERROR("File '%s' does not exists!", name.c_str());
            return false;
        }
        const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
        stream = fileSystem ? fileSystem->Open(name, false) : nullptr;
    }

    m_FromAtlas = false;
    m_Width = m_Height = m_TextureWidth = m_TextureHeight = 0;
    std::string failure;
    if (stream && stream->GetStream())
    {
        IStream& raw = *stream->GetStream();
        uint16_t width16 = 0;
        uint16_t height16 = 0;
        uint32_t width32 = 0;
        uint32_t height32 = 0;
        const auto setSize = [this](uint32_t width, uint32_t height)
        {
            m_Width = m_TextureWidth = width;
            m_Height = m_TextureHeight = height;
        };
        // A picture's size, and the size it shows at when it records its density.
        const auto setPictureSize = [&](const SImageHeaderInfo& info)
        {
            // Texture sizes are 16-bit everywhere below; a larger header is damage.
            if (info.width > 0xFFFF || info.height > 0xFFFF)
            {
                failure = "too large";
                return;
            }
            setSize(info.width, info.height);
            if (info.pixelsPerUnitX != 0 && info.pixelsPerUnitY != 0)
            {
                m_Width = ScaleByDensity(info.width, info.pixelsPerUnitX);
                m_Height = ScaleByDensity(info.height, info.pixelsPerUnitY);
            }
        };
        SImageHeaderInfo info;
        // Most content is PNG, which the texture load takes for a PNG whatever else its first bytes could be
        // read as, so it is measured before the containers' headers are peeked at (four reads and seeks
        // that would each refuse it). The signature's read leaves a stream other than a file after it, and
        // the container peeks read from where the stream is.
        const bool png = StreamHoldsPng(raw);
        if (!png)
            raw.Seek(0, SEEK_ORIGIN_BEGIN);
        if (png)
        {
            if (ProbePngHeaderInStream(raw, info, failure))
                setPictureSize(info);
        }
        else if (PeekStexSize(raw, width16, height16))
        {
            setSize(width16, height16);
            m_HasAlpha = CGfxFileSystem::InstanceHas(GetAlphaName(name));
        }
        else if (PeekPvrSize(raw, width16, height16))
            setSize(width16, height16);
        else if (PeekPkmSize(raw, width16, height16))
        {
            setSize(width16, height16);
            m_HasAlpha = CGfxFileSystem::InstanceHas(GetAlphaName(name));
        }
        else if (PeekHitmapBmpSize(raw, width32, height32) && width32 <= 0xFFFF && height32 <= 0xFFFF)
            setSize(width32, height32);
        else if (ProbeHeaderInMemory(name, info, failure))
            setPictureSize(info);
    }

    if (m_TextureWidth != 0 && m_TextureHeight != 0)
    {
        m_OpenedFile = stream->GetReader();
        return true;
    }
    if (!failure.empty())
        TV_RENDERER_LOG_ERROR("Error loading image descriptor for %s with error: %s", name.c_str(),
                              failure.c_str());
    else
        TV_RENDERER_LOG_ERROR("Error loading image descriptor for %s", name.c_str());
    return false;
}

void CGfxImage::OnCapture()
{
    // The file Init read is read once more at most: a capture after a release opens it anew.
    const std::shared_ptr<IStreamReader> opened = std::move(m_OpenedFile);
    if (m_External || m_Name.empty())
        return;
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    if (!renderer)
        return;
    m_Texture = renderer->LoadOpenedTextureInBatch(m_Name, opened);
    WatchDeferredTexture(m_Texture);
    if (m_FromAtlas)
    {
        if (!m_Texture)
            TV_RENDERER_LOG_ERROR("Error loading image from atlas %s", m_Name.c_str());
        else if (m_HasAlpha)
            LoadAlphaTexture(*renderer);
        return;
    }
    if (!m_Texture)
    {
        TV_RENDERER_LOG_ERROR("Error loading %s", m_Name.c_str());
        return;
    }
    if (m_HasAlpha)
        LoadAlphaTexture(*renderer);
    // A texture padded to a larger size shows only the image's part.
    m_UVRect[0] = 0.0f;
    m_UVRect[1] = 0.0f;
    SetUVRectFromTexture();
}

void CGfxImage::LoadAlphaTexture(cRendererCommon& renderer)
{
    m_AlphaTexture = renderer.LoadTextureInBatch(GetAlphaName(m_Name));
    if (!m_AlphaTexture || !m_AlphaTexture->IsDecodePending())
        return;
    // A missing alpha picture only ever had the renderer's own warning.
    const std::weak_ptr<IGfxImage> self = SharedInterface<IGfxImage>();
    const std::weak_ptr<cTexture> alpha = m_AlphaTexture;
    m_AlphaTexture->AddDecodeFailureHandler(
        [this, self, alpha]
        {
            if (self.lock() && m_AlphaTexture && m_AlphaTexture == alpha.lock())
                m_AlphaTexture.reset();
        });
}

void CGfxImage::WatchDeferredTexture(const std::shared_ptr<cTexture>& texture)
{
    if (!texture || !texture->IsDecodePending())
        return;
    // The picture's pixels come when the renderer's batch closes; should they not, the image is left without
    // its texture and says so, as when the load failed at once. An image that let that texture go first is
    // told nothing, nor is one gone meanwhile (the batch holds the texture, the texture the handler).
    const std::weak_ptr<IGfxImage> self = SharedInterface<IGfxImage>();
    const std::weak_ptr<cTexture> watched = texture;
    texture->AddDecodeFailureHandler(
        [this, self, watched]
        {
            if (!self.lock() || !m_Texture || m_Texture != watched.lock())
                return;
            m_Texture.reset();
            m_AlphaTexture.reset();
            if (m_FromAtlas)
                TV_RENDERER_LOG_ERROR("Error loading image from atlas %s", m_Name.c_str());
            else
                TV_RENDERER_LOG_ERROR("Error loading %s", m_Name.c_str());
        });
}

void CGfxImage::SetUVRectFromTexture()
{
    const int32_t textureWidth = m_Texture ? m_Texture->GetWidth() : 0;
    const int32_t textureHeight = m_Texture ? m_Texture->GetHeight() : 0;
    // A texture that reports no size keeps the whole rectangle instead of dividing by zero.
    m_UVRect[2] =
        textureWidth > 0 ? static_cast<float>(m_TextureWidth) / static_cast<float>(textureWidth) : 1.0f;
    m_UVRect[3] =
        textureHeight > 0 ? static_cast<float>(m_TextureHeight) / static_cast<float>(textureHeight) : 1.0f;
}

std::shared_ptr<cTexture> CGfxImage::GetTexture()
{
    if (m_Texture)
        return m_Texture;
    const std::shared_ptr<IGfxResourceEnvironment> environment = GetGfxResourceEnvironment();
    return environment ? environment->GetDefaultTexture() : nullptr;
}

bool CGfxImage::BindTexture(const std::shared_ptr<cTexture>& texture, uint32_t width, uint32_t height)
{
    if (!texture)
        return false;
    m_Width = m_TextureWidth = width;
    m_Height = m_TextureHeight = height;
    m_External = true;
    m_FromAtlas = false;
    m_Texture = texture;
    SetReady(true);
    m_UVRect[0] = 0.0f;
    m_UVRect[1] = 0.0f;
    SetUVRectFromTexture();
    return true;
}

bool CGfxImage::BindRenderTexture(uint32_t width, uint32_t height,
                                  const std::shared_ptr<cTexture>& targetTexture)
{
    m_External = true;
    m_Width = m_TextureWidth = width;
    m_Height = m_TextureHeight = height;
    m_Texture = targetTexture;
    if (!m_Texture)
        return false;
    SetReady(true);
    m_UVRect[0] = 0.0f;
    m_UVRect[1] = 0.0f;
    SetUVRectFromTexture();
    return true;
}

std::shared_ptr<CGfxImage> CGfxImage::CreateBoundImage(const std::shared_ptr<cTexture>& texture,
                                                       uint32_t width, uint32_t height)
{
    std::shared_ptr<CGfxImage> image = CGfxResource::Make<CGfxImage>();
    if (!image->BindTexture(texture, width, height))
        return nullptr;
    return image;
}

bool CGfxImage::Unbind()
{
    m_External = false;
    m_FromAtlas = false;
    m_Width = m_Height = m_TextureWidth = m_TextureHeight = 0;
    m_Texture.reset();
    SetReady(false);
    m_UVRect[0] = 0.0f;
    m_UVRect[1] = 0.0f;
    m_UVRect[2] = 1.0f;
    m_UVRect[3] = 1.0f;
    return true;
}
} // namespace Tovra
