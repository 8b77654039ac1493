#pragma once
// A widget that shows one image: its texture, blend mode and texture window. The widget framework completes
// its states and animations behind these operations.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CPanel : public CWidget
{
    TV_RTTI_CLASS(CPanel, CWidget)

public:
    void SetTexture(const std::string& name);
    const std::string& GetTextureName() const { return m_TextureName; }
    void SetBlendMode(int32_t mode);
    int32_t GetBlendMode() const { return m_BlendMode; }
    // The texture's size in pixels; false when there is no texture or it is unknown.
    bool GetTextureSize(vec2& size) const;
    // Left, top, right, bottom.
    const rect& GetTextureRect() const { return m_TextureRect; }
    std::shared_ptr<IGfxObject2D> GetImage() const { return m_Image; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    void UpdateImage();

    std::string m_TextureName;
    int32_t m_BlendMode = 0;
    rect m_TextureRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<IGfxObject2D> m_Image;
};
} // namespace Tovra
