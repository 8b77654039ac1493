#pragma once
// The simplest visible scene objects: 2-D objects that own exactly one drawable and hold it in step with
// their fields. A text overlay shows one localised line, a texture overlay one image with a blend mode and a
// texture-coordinate window, and the full-screen black overlay a black cover slightly larger than the screen
// that content shows and hides.

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
class CTextOverlay : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CTextOverlay, CHierarchyObject2D)

public:
    ~CTextOverlay() override;
    void UpdateText();
    std::shared_ptr<IGfxObject2D> GetDrawable() const { return m_Text; }
    void SetCaption(const std::string& caption);

    void Update(float frameTime) override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfxColor() override;
    virtual void RefreshTexts();

private:
    float m_SpaceWidth = 1.0f;
    std::string m_FontName = "Default";
    std::string m_Caption;
    std::shared_ptr<IGfxObject2D> m_Text;
};

class CTextureOverlay : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CTextureOverlay, CHierarchyObject2D)

public:
    ~CTextureOverlay() override;
    void UpdateImage();
    std::shared_ptr<IGfxObject2D> GetDrawable() const { return m_Image; }
    void FadeTest();

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfxColor() override;

private:
    std::string m_TextureName;
    uint32_t m_AlphaBlendMode = 0;
    std::string m_ColorTexture;
    // Left, top, right, bottom: the order the drawable takes them in.
    float m_UvLeft = 0.0f;
    float m_UvTop = 0.0f;
    float m_UvRight = 1.0f;
    float m_UvBottom = 1.0f;
    std::shared_ptr<IGfxObject2D> m_Image;
};

class CFullScreenBlackOverlay : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CFullScreenBlackOverlay, CHierarchyObject2D)

public:
    static constexpr const char* kBlackTexture = "_blackTex.png";

    ~CFullScreenBlackOverlay() override;
    // Its visibility is its own shown flag, whatever its ancestors say.
    bool IsVisible() const override { return m_Shown; }
    virtual bool IsShown() const { return m_Shown; }
    void Show() override { SetVisible(true); }
    void SetVisible(bool visible) override;
    void SetUpBlackImage();
    std::shared_ptr<IGfxObject2D> GetDrawable() const { return m_Image; }

    void OnCreate(bool loading) override;
    void OnLoad() override;

private:
    void PropagateVisibility();

    std::shared_ptr<IGfxObject2D> m_Image;
    bool m_Shown = false;
};
} // namespace Tovra
