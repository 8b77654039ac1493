#pragma once
// A widget that shifts layers of a scene by where the viewer's head is, near layers more than far ones, so
// the scene seems to have depth. Each layer is a CParallaxWidgetLayer listed under the widget that names the
// container object it moves. Head positions come from a head-tracking service; the desktop game has none,
// so no listener is registered and the containers are placed only when an edit applies the layers with the
// centred head.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CParallaxWidget;

class CParallaxWidgetLayer : public CHierarchyObject
{
    TV_RTTI_CLASS(CParallaxWidgetLayer, CHierarchyObject)

public:
    std::shared_ptr<CHierarchyObject2D> GetContainer() const { return m_Container.lock(); }
    std::shared_ptr<CParallaxWidget> FindParallaxWidget() const;

    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_UseDistanceField;
    static SFieldHandle s_DistanceField;
    static SFieldHandle s_ScaleFactorField;
    static SFieldHandle s_ContainerField;

    bool m_UseDistance = true;
    float m_Distance = 0.0f;
    float m_ScaleFactor = 1.0f;
    reference_ptr<CHierarchyObject2D> m_Container;
};

// One sample of a head-tracking service.
struct SHeadPosition
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool valid = false;
};

class CParallaxWidget : public CWidget
{
    TV_RTTI_CLASS(CParallaxWidget, CWidget)

public:
    // Whether samples matter now: the widget's map is the one being played and the widget is visible.
    bool IsParallaxActive() const;
    void OnHeadPosition(const SHeadPosition& sample);
    const vec2& GetHeadPosition() const { return m_HeadPosition; }
    void SetHeadPosition(const vec2& position) { m_HeadPosition = position; }

    void ApplyLayer(const CParallaxWidgetLayer& layer);
    void ApplyAllLayers();
    // Farthest layer first, both in the list and among the children, so it is drawn first.
    void SortLayers();
    std::vector<std::shared_ptr<CParallaxWidgetLayer>> GetLayers() const;
    float GetMaxLayerDistance() const;
    vec2 GetSceneSize() const;
    // Stretches the longer side of a wide or tall scene, so the same head turn moves as far on either axis.
    static vec2 CorrectAspect(const vec2& offset, const vec2& sceneSize);

    float GetEffectScale() const { return m_EffectScale; }
    float GetMaximumDistance() const { return m_MaximumDistance; }

    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_LayersField;
    static SFieldHandle s_EffectScaleField;
    static SFieldHandle s_MaximumDistanceField;
    static SFieldHandle s_MaximumFromLayersField;
    static SFieldHandle s_SortLayersField;

private:
    vec2 m_HeadPosition{0.0f, 0.0f};
    float m_EffectScale = 1.0f;
    float m_MaximumDistance = 1.0f;
};
} // namespace Tovra
