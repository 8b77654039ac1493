#pragma once
// Small companions of the 2-D scenes: an object that gives its children a uniform scale, one that pins
// itself to an edge or the centre of its scene or of the screen, and a data-only link to a shared object.

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
class CAspectKeeper2D : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CAspectKeeper2D, CHierarchyObject2D)

public:
    const matrix4& GetTransformation() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnTransformationChanged() override;

private:
    matrix4 m_KeptTransformation;
};

class CDockObject2D : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CDockObject2D, CHierarchyObject2D)

public:
    void UpdateDock();
    void SetAlign(int32_t horizontal, int32_t vertical)
    {
        m_HorizontalAlign = horizontal;
        m_VerticalAlign = vertical;
    }
    void SetDockToScreen(bool dock) { m_DockToScreen = dock; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnTransformationChanged() override;

private:
    int32_t m_HorizontalAlign = 0;
    int32_t m_VerticalAlign = 1;
    bool m_DockToScreen = false;
    bool m_Docking = false;
};

class CLink : public CHierarchyObject
{
    TV_RTTI_CLASS(CLink, CHierarchyObject)

public:
    bool m_Shared = false;
    std::string m_Target;
};
} // namespace Tovra
