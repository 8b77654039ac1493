#pragma once
// The scene whose background is one wide image made of pieces. In the game its visible area is cut from the
// designer's area to fit the screen's aspect ratio; it can swap between two backgrounds.

#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
class CWideScene2D : public CBaseScene2D
{
    TV_RTTI_CLASS(CWideScene2D, CBaseScene2D)

public:
    SZoomArea GetDefaultZoomArea() const override;
    virtual void ResetEditorVisibleRect();
    SZoomArea GetEditorZoomArea() const;
    const SZoomArea& GetGameZoomArea() const { return m_GameZoomArea; }
    void SetEditorRect(const rect& area) { m_EditorRect = area; }

    void SetCurrentBackground(int32_t index);
    void ToggleBackground();
    int32_t GetCurrentBackground() const { return m_CurrentBackground; }
    void SetBackgroundTextures(const std::string& first, const std::string& alternative);
    void RecomputeGameZoomArea();
    void UpdateBackground();
    void UpdateEditorStates() {}
    std::shared_ptr<IGfxObject2D> GetBackgroundImage() const { return m_BackgroundImage; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void LoadResources() override;
    void UnloadResources() override;
    void RefreshRenderState() override;

private:
    void ReleaseBackground();

    int32_t m_MaxZoomMode = 0;
    float m_MaxZoomFactor = 1.0f;
    bool m_AllowUserDragging = true;
    bool m_AllowUserZooming = true;
    std::string m_BackgroundTexture;
    std::string m_AlternativeBackground;
    int32_t m_CurrentBackground = 0;

    rect m_EditorRect;
    SZoomArea m_GameZoomArea;
    bool m_EditorFlag = true;
    std::shared_ptr<IGfxObject2D> m_BackgroundImage;
};
} // namespace Tovra
