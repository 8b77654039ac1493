#pragma once
// The wide image drawable: six vertices per visible piece, positions in pixels of the whole picture, scaled
// to the drawn size when drawn. Pieces outside the shown rectangle cost neither vertices nor draw calls.

#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxWideImage2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class CGfxImage;

class CGfxWideImage2D : public CGfxObject2D, public IGfxWideImage2D
{
public:
    // Piece order of the arrays: left, right, center.
    static constexpr int kPieces = 3;

    ~CGfxWideImage2D() override;

    const std::string& GetTextureName() override { return m_TextureName; }
    bool SetTexture(const std::string& name) override;
    bool SetTextureRect(const rect& area) override;
    float GetTextureWidth() override { return static_cast<float>(m_TextureWidth); }
    float GetTextureHeight() override { return static_cast<float>(m_TextureHeight); }
    float GetWidth() override { return m_Width; }
    float GetHeight() override { return m_Height; }
    bool SetSize(float width, float height) override;
    // The image finds its pieces whenever its texture is set, so it has nothing to hold back.
    bool SetRefresh(bool) override { return true; }

    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    bool ReloadVertexData() override;

    void UpdateResources();
    void UpdateVB();
    // Takes the pieces as the atlas gave them (tests and tools fill them this way too).
    void SetPieces(bool threePieces, const rect pieces[kPieces], uint32_t width, uint32_t height);

    bool IsPieceVisible(int piece) const { return m_PieceVisible[piece]; }
    bool IsThreePieces() const { return m_ThreePieces; }
    const std::vector<SGfxVertex2D>& GetBuiltVertices() const;
    const CGfxVertexBufferManager::SBufferRange& GetVertexRange() const { return m_VertexRange; }

protected:
    bool DoSetColor(const color& value) override;

private:
    bool m_ThreePieces = false;
    std::string m_TextureName;
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    rect m_SourceRect{0.0f, 0.0f, 1.0f, 1.0f};
    rect m_Pieces[kPieces] = {};
    bool m_PieceVisible[kPieces] = {};
    std::shared_ptr<CGfxImage> m_PieceImages[kPieces];
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
};
} // namespace Tovra
