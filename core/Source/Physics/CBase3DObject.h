#pragma once
// A widget that draws 3-D geometry inside its own rectangle of a 2-D scene: it owns one custom mesh drawable,
// uploads to it the triangle mesh a derived class supplies (when it reports a change) and sets on it one
// transform that maps the mesh through a model, a view and a projection matrix into the widget's width and
// height. The transform is projective: it keeps the projection's w, and the back ends divide by it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxCustom2D;

struct S3DVertex
{
    vec3 position{0.0f, 0.0f, 0.0f};
    float u = 0.0f;
    float v = 0.0f;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

class CBase3DObject : public CWidget
{
    TV_RTTI_CLASS(CBase3DObject, CWidget)

public:
    void RefreshRenderState() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    virtual void CreateModel();
    // Fills the lists; true when they changed. Nothing here: a plain 3-D object draws nothing.
    virtual bool BuildMesh(std::vector<S3DVertex>& /*vertices*/, std::vector<uint16_t>& /*indices*/)
    {
        return false;
    }

    void UploadMesh();
    void ApplyTransform();

    const std::shared_ptr<IGfxCustom2D>& GetDrawable() const { return m_Drawable; }
    const matrix4& GetModelMatrix() const { return m_Model; }
    const matrix4& GetViewMatrix() const { return m_View; }
    const matrix4& GetProjectionMatrix() const { return m_Projection; }
    const matrix4& GetGridPlacement() const { return m_GridPlacement; }
    const std::vector<S3DVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
    int32_t GetMajor() const { return m_Major; }
    int32_t GetMinor() const { return m_Minor; }

protected:
    matrix4 m_Model;
    matrix4 m_View;
    matrix4 m_Projection;
    std::vector<S3DVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    bool m_MeshChanged = false;
    std::string m_TextureName;
    uint32_t m_AlphaBlendMode = 0;
    matrix4 m_GridPlacement;
    bool m_ShowGrid = false;
    float m_GridSize = 1.0f;
    int32_t m_Major = 1;
    int32_t m_Minor = 5;
    color m_MajorColor{0.5f, 0.5f, 0.5f, 0.5f};
    color m_MinorColor{0.8f, 0.8f, 0.8f, 0.8f};
    uint32_t m_UploadedVertices = 0;
    uint32_t m_UploadedIndices = 0;
    std::shared_ptr<IGfxCustom2D> m_Drawable;
};
} // namespace Tovra
