/*
 * Holds the visible rectangle, the deformation flag and the zoom limits as plain fields, which the
 * setters overwrite without checks or notification and GetDefaultZoomArea reads when it is next
 * called.
 */
#pragma once
// The scene whose visible rectangle the designer types in directly, on a fixed 1024 x 768 layout.

#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
class CNonWideScene2D : public CBaseScene2D
{
    TV_RTTI_CLASS(CNonWideScene2D, CBaseScene2D)

public:
    vec2 GetNativeResolution() const override { return vec2{1024.0f, 768.0f}; }
    SZoomArea GetDefaultZoomArea() const override;
    bool IsDeformationAllowed() const override;
    void SetVisibleRect(const rect& area);
    void SetMaxZoom(int32_t mode, float factor);
    void SetAllowDeformation(bool allow) { m_AllowDeformation = allow; }
    void SetAllowUserDragging(bool allow) { m_AllowUserDragging = allow; }
    void SetAllowUserZooming(bool allow) { m_AllowUserZooming = allow; }
    void SetStartPositionAlign(const vec2& align) { m_StartPositionAlign = align; }
    void UpdateEditorStates() {}

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    // The default corners span exactly the native resolution, (0, 0) to (1024, 768).
    // GetNativeResolution repeats these numbers on its own, so a new layout size has to be entered
    // in both places.
    vec2 m_TopLeft{0.0f, 0.0f};
    vec2 m_BottomRight{1024.0f, 768.0f};
    bool m_AllowDeformation = true;
    vec2 m_StartPositionAlign{0.5f, 0.5f};
    int32_t m_MaxZoomMode = 0;
    float m_MaxZoomFactor = 1.0f;
    bool m_AllowUserDragging = true;
    bool m_AllowUserZooming = true;
};
} // namespace Tovra
