#pragma once
// A 2-D scene: a plain scene object (not a 2-D object itself) whose transformation applies to the 2-D
// objects directly below it and whose renderer scene receives their drawables. It registers itself with its
// hierarchy as a render source. The scene classes (switchers, splash screens, overlays) build on it.

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class IGfxScene2D;

class CBaseScene2D : public CHierarchyObject, public IHierarchyRenderSource
{
    TV_RTTI_CLASS(CBaseScene2D, CHierarchyObject)

public:
    const matrix4& GetTransformation() override { return m_Transformation; }
    void SetTransformation(const matrix4& transformation);
    std::shared_ptr<IGfxScene2D> GetRenderScene() const override { return m_RenderScene; }
    // Hands the scene to every drawable below.
    void SetRenderScene2D(const std::shared_ptr<IGfxScene2D>& scene);
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;

private:
    std::shared_ptr<IGfxScene2D> m_RenderScene;
    matrix4 m_Transformation;
};
} // namespace Tovra
