#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseScene2D, 0)

void CBaseScene2D::SetTransformation(const matrix4& transformation)
{
    m_Transformation = transformation;
    InvalidateTransformation();
}

void CBaseScene2D::SetRenderScene2D(const std::shared_ptr<IGfxScene2D>& scene)
{
    m_RenderScene = scene;
    SetRenderScene(scene, true);
}

void CBaseScene2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::Initialize(hierarchy);
    if (hierarchy)
        hierarchy->AddScene(GetSelfAs<CHierarchyObject>());
}

bool CBaseScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra
