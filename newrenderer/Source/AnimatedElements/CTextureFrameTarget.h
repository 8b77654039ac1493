#pragma once
// A low-level texture as the place a movie decoder writes its frames into. The texture's size and lock
// operations carry other integer types than the frame target's, so the texture is wrapped rather than
// made a frame target itself.

#include <memory>

#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"

namespace Tovra
{
class cTexture;

class CTextureFrameTarget final : public IMovieFrameTarget
{
public:
    explicit CTextureFrameTarget(std::shared_ptr<cTexture> texture);

    const std::shared_ptr<cTexture>& GetTexture() const { return m_Texture; }

    int32_t GetFormat() override;
    uint32_t GetWidth() override;
    uint32_t GetHeight() override;
    void* Lock(int32_t& pitch) override;
    bool Unlock() override;
    bool UnlockOpaque() override;
    bool IsARGB() override;

private:
    std::shared_ptr<cTexture> m_Texture;
};
} // namespace Tovra
