#pragma once
// Panels for places a plain panel does not fit: a chosen window of the texture (CUVPanel), the texture
// sheared by two angles (CSkewPanel), edges snapped to two anchor objects with the texture optionally tiled
// (CSnapPanel), a texture stored as several pieces (CWidePanel) and a panel that covers its scene's visible
// rectangle (CFullscreenPanel).

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CUVPanel : public CPanel
{
    TV_RTTI_CLASS(CUVPanel, CPanel)

public:
    rect GetUVRect() const override { return rect{m_Left, m_Top, m_Right, m_Bottom}; }
    bool IsTextureClampDisabled() const override { return m_NoTextureClamp; }
    void OnPropertyChange(const CClassField* field) override;
    // One of the four parts of "Coords".
    static bool IsUVCoordsField(const CClassField& field);

protected:
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 1.0f;
    float m_Bottom = 1.0f;
    bool m_NoTextureClamp = false;
};

class CSkewPanel : public CPanel
{
    TV_RTTI_CLASS(CSkewPanel, CPanel)

public:
    // The image's own transformation: a shear about the pivot by "X" and "Y" degrees.
    static matrix4 SkewMatrix(float skewX, float skewY, const vec2& pivot);

    void ApplySkew();
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_SkewXField;
    static SFieldHandle s_SkewYField;

protected:
    float m_SkewX = 0.0f;
    float m_SkewY = 0.0f;
};

class CSnapPanel : public CPanel
{
    TV_RTTI_CLASS(CSnapPanel, CPanel)

public:
    // Moves the edges the snap flags name onto the anchors and, with an image, tiles the texture over the
    // panel on the axes that tile.
    void Snap();
    void EnterLocation() override;
    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_SnapNowField;

protected:
    reference_ptr<CHierarchyObject2D> m_TopLeft;
    reference_ptr<CHierarchyObject2D> m_BottomRight;
    bool m_SnapTop = true;
    bool m_SnapLeft = true;
    bool m_SnapBottom = true;
    bool m_SnapRight = true;
    bool m_VerticalTiling = false;
    bool m_HorizontalTiling = false;
};

class CWidePanel : public CWidget
{
    TV_RTTI_CLASS(CWidePanel, CWidget)

public:
    virtual void SetTexture(const std::string& name);
    virtual void SetSizeFromTexture();
    void ResizeToTexture() { SetSizeFromTexture(); }
    virtual void SetDefaultNoInput();
    void ApplyNameDefaults() { SetDefaultNoInput(); }

    const std::string& GetTextureName() const { return m_TextureName; }
    std::shared_ptr<IGfxObject2D> GetImage() const { return m_Image; }
    void LoadWideTexture();
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

    static SFieldHandle s_TextureField;
    static SFieldHandle s_BlendModeField;

protected:
    void ApplyWideImageSettings();

    std::string m_TextureName;
    int32_t m_BlendMode = 0;
    std::shared_ptr<IGfxObject2D> m_Image;
};

class CFullscreenPanel : public CPanel
{
    TV_RTTI_CLASS(CFullscreenPanel, CPanel)

public:
    // Covers the visible rectangle of the panel's scene.
    void UpdateSize();
    bool IsAlreadyResized() const { return m_AlreadyResized; }
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    bool m_AlreadyResized = false;
};
} // namespace Tovra
