#pragma once
// A rectangle placed in a scene whose area can replace the scene's own zoom area, confining the view to a
// part of the location. Its area follows its geometry at every change; it is never rotated.

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
class CZoomingRectangle : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CZoomingRectangle, CHierarchyObject2D)

public:
    CZoomingRectangle();

    const SZoomArea& GetZoomArea() const { return m_Area; }
    void UpdateZoomArea();

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnTransformationChanged() override;

private:
    SZoomArea m_Area;
    bool m_AllowDeformation = false;
    bool m_Updating = false;
};
} // namespace Tovra
