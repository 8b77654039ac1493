/*
 * Forwards frame target calls to a shared texture, checking sizes and pitch on the way; without a
 * texture the answers (format -1, size 0, null pixels) keep UploadFrame from writing.
 */
#include "newrenderer/Source/AnimatedElements/CTextureFrameTarget.h"

#include "newrenderer/Source/LowLevel/IRendererRes.h"

namespace Tovra
{
CTextureFrameTarget::CTextureFrameTarget(std::shared_ptr<cTexture> texture) : m_Texture(std::move(texture))
{
}

int32_t CTextureFrameTarget::GetFormat()
{
    return m_Texture ? m_Texture->GetFormat() : -1;
}

uint32_t CTextureFrameTarget::GetWidth()
{
    // A negative size cast to unsigned would become huge and defeat the clipping in UploadFrame,
    // so it counts as 0.
    return m_Texture && m_Texture->GetWidth() > 0 ? static_cast<uint32_t>(m_Texture->GetWidth()) : 0u;
}

uint32_t CTextureFrameTarget::GetHeight()
{
    return m_Texture && m_Texture->GetHeight() > 0 ? static_cast<uint32_t>(m_Texture->GetHeight()) : 0u;
}

void* CTextureFrameTarget::Lock(int32_t& pitch)
{
    pitch = 0;
    if (!m_Texture)
        return nullptr;
    void* pixels = m_Texture->Lock(pitch);
    // A pitch shorter than a row of the texture would make the decoder write rows over each other or
    // past the end.
    const int32_t format = m_Texture->GetFormat();
    // A 100 pixel wide texture needs a pitch of 400 in these two formats, 100 in others.
    const int32_t pixelBytes =
        format == MOVIE_FRAME_FORMAT_COLOR || format == MOVIE_FRAME_FORMAT_YUVA ? 4 : 1;
    if (pixels && pitch < m_Texture->GetWidth() * pixelBytes)
    {
        // UploadFrame returns on null without unlocking, so the lock must be released here.
        m_Texture->Unlock();
        pitch = 0;
        return nullptr;
    }
    return pixels;
}

bool CTextureFrameTarget::Unlock()
{
    return m_Texture && m_Texture->Unlock();
}

bool CTextureFrameTarget::UnlockOpaque()
{
    return m_Texture && m_Texture->UnlockOpaque();
}

bool CTextureFrameTarget::IsARGB()
{
    return m_Texture && m_Texture->IsARGB();
}
} // namespace Tovra
