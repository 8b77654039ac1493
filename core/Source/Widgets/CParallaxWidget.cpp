/*
 * Turns head-position samples into small shifts of layer containers, which gives a flat scene
 * depth. A sample becomes an offset that is corrected for the scene's shape and stored in
 * m_HeadPosition; ApplyLayer then scales it per layer and positions that layer's container.
 * Because the offset is kept, edits to the widget or to a layer can be shown at once without a new
 * sample. Layers find their widget by climbing the hierarchy, while the widget finds its layers
 * through its list field.
 */
#include "core/Source/Widgets/CParallaxWidget.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CParallaxWidgetLayer, 0)
TV_RTTI_IMPLEMENT(CParallaxWidget, 0)

SFieldHandle CParallaxWidgetLayer::s_UseDistanceField;
SFieldHandle CParallaxWidgetLayer::s_DistanceField;
SFieldHandle CParallaxWidgetLayer::s_ScaleFactorField;
SFieldHandle CParallaxWidgetLayer::s_ContainerField;
SFieldHandle CParallaxWidget::s_LayersField;
SFieldHandle CParallaxWidget::s_EffectScaleField;
SFieldHandle CParallaxWidget::s_MaximumDistanceField;
SFieldHandle CParallaxWidget::s_MaximumFromLayersField;
SFieldHandle CParallaxWidget::s_SortLayersField;

// ---- CParallaxWidgetLayer ----------------------------------------------------------------------------------

std::shared_ptr<CParallaxWidget> CParallaxWidgetLayer::FindParallaxWidget() const
{
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        // The nearest enclosing widget wins, so nested parallax widgets each serve their own
        // layers.
        if (std::shared_ptr<CParallaxWidget> widget = DynamicCast<CParallaxWidget>(parent))
            return widget;
    }
    return {};
}

void CParallaxWidgetLayer::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (!s_UseDistanceField.Is(field) && !s_DistanceField.Is(field) && !s_ScaleFactorField.Is(field) &&
        !s_ContainerField.Is(field))
        return;
    // Only this layer is placed again, using the widget's last head offset. When "Container"
    // changes, the previous container stays where it was last put. Outside a parallax widget the
    // edit has no visible effect.
    if (const std::shared_ptr<CParallaxWidget> widget = FindParallaxWidget())
        widget->ApplyLayer(*this);
}

bool CParallaxWidgetLayer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_UseDistanceField.Set(type->AddField(CreateField("", "Use Distance", &CParallaxWidgetLayer::m_UseDistance)) |
                           FieldDescription("If selected parallax effect is faded with distance."));
    s_DistanceField.Set(type->AddField(CreateField("", "Distance", &CParallaxWidgetLayer::m_Distance)) |
                        FieldDescription("Distance from observer. Greater distance give weaker effect."));
    s_ScaleFactorField.Set(type->AddField(CreateField("", "Scale Factor", &CParallaxWidgetLayer::m_ScaleFactor)) |
                           FieldDescription("Parallx offset is scalled by this factor."));
    s_ContainerField.Set(type->AddField(CreateField("", "Container", &CParallaxWidgetLayer::m_Container)) |
                         FieldDescription("Object position of which is controlled by parallax effect."));
    return true;
}

// ---- CParallaxWidget ---------------------------------------------------------------------------------------

bool CParallaxWidget::IsParallaxActive() const
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->IsInLocation() && IsVisible();
}

vec2 CParallaxWidget::GetSceneSize() const
{
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(parent))
        {
            const rect visible = scene->GetVisibleRect();
            return vec2{visible.right - visible.left, visible.bottom - visible.top};
        }
    }
    // A zero size tells CorrectAspect to leave the offset as it is.
    return vec2{0.0f, 0.0f};
}

vec2 CParallaxWidget::CorrectAspect(const vec2& offset, const vec2& sceneSize)
{
    if (sceneSize.x == 0.0f || sceneSize.y == 0.0f)
        return offset;
    // Enlarges the offset along the longer side and leaves the shorter one alone. An offset of
    // (0.5, 0.5) becomes (1, 0.5) in a 1600 x 800 scene and (0.5, 1) in an 800 x 1600 one.
    const float ratio = sceneSize.x / sceneSize.y;
    return ratio > 1.0f ? vec2{offset.x * ratio, offset.y} : vec2{offset.x, offset.y / ratio};
}

void CParallaxWidget::OnHeadPosition(const SHeadPosition& sample)
{
    // An unusable sample keeps the last offset, so the layers hold still instead of jumping back;
    // a zero z would also divide by zero.
    if (!sample.valid || sample.z == 0.0f)
        return;
    // The image moves against the head: a head to the right shows more of the left.
    const vec2 offset{std::clamp(-sample.x / sample.z, -1.0f, 1.0f), std::clamp(sample.y / sample.z, -1.0f, 1.0f)};
    // The correction comes after the clamp, so the stored offset can exceed 1 on the longer axis.
    // For x = 10, y = 10, z = 50 the offset is (-0.2, 0.2), and a 1600 x 800 scene makes it (-0.4,
    // 0.2).
    m_HeadPosition = CorrectAspect(offset, GetSceneSize());
    ApplyAllLayers();
}

// Collects the list afresh on each call, so added or removed layers need no bookkeeping here. The
// result is empty while the list field is not registered, and listed objects of other types are
// skipped.
std::vector<std::shared_ptr<CParallaxWidgetLayer>> CParallaxWidget::GetLayers() const
{
    std::vector<std::shared_ptr<CParallaxWidgetLayer>> layers;
    const std::shared_ptr<CClassField> field = s_LayersField.m_Field.lock();
    if (!field)
        return layers;
    const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
    for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
    {
        if (std::shared_ptr<CParallaxWidgetLayer> layer = DynamicCast<CParallaxWidgetLayer>(object))
            layers.push_back(std::move(layer));
    }
    return layers;
}

float CParallaxWidget::GetMaxLayerDistance() const
{
    // Starting at zero means that no layers, or only negative distances, give 0. Layers with "Use
    // Distance" off count as well.
    float farthest = 0.0f;
    for (const std::shared_ptr<CParallaxWidgetLayer>& layer : GetLayers())
        farthest = std::max(farthest, layer->m_Distance);
    return farthest;
}

void CParallaxWidget::ApplyLayer(const CParallaxWidgetLayer& layer)
{
    float fade = 1.0f;
    // Without a positive maximum the fade is 0, which avoids the division and puts the container
    // at its parent's origin.
    if (layer.m_UseDistance)
        fade = m_MaximumDistance > 0.0f ? layer.m_Distance / m_MaximumDistance : 0.0f;
    const float factor = m_EffectScale * fade * layer.m_ScaleFactor;
    // The position is overwritten, not added to, so a container's own placement is lost and calls
    // do not accumulate. With effect scale 100, layer scale 0.5, no distance fade and a head
    // offset of (-0.4, 0.2), the factor is 50 and the container goes to (-20, 10).
    if (const std::shared_ptr<CHierarchyObject2D> container = layer.GetContainer())
        container->SetPosition(vec2{m_HeadPosition.x * factor, m_HeadPosition.y * factor});
}

void CParallaxWidget::ApplyAllLayers()
{
    for (const std::shared_ptr<CParallaxWidgetLayer>& layer : GetLayers())
        ApplyLayer(*layer);
}

void CParallaxWidget::SortLayers()
{
    std::vector<std::shared_ptr<CParallaxWidgetLayer>> layers = GetLayers();
    // Farthest first; the stable sort keeps layers at equal distance in their present order.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a->m_Distance > b->m_Distance; });
    // Ranks are filled from the front, so under a shared parent moving a later layer up does not
    // disturb those already placed. Distances 10, 30, 20 become 30, 10, 20 and then 30, 20, 10.
    // Siblings that are not layers end up behind them.
    for (size_t rank = 0; rank < layers.size(); ++rank)
    {
        CHierarchyObject* layer = layers[rank].get();
        const std::shared_ptr<CHierarchyObject> parent = layer->GetParent();
        if (!parent)
            continue;
        // One place at a time, as the editor moves children.
        const int32_t target = static_cast<int32_t>(rank);
        // The index is read again after each step because the move changes it. The loop ends at
        // the target, when the parent no longer knows the layer, or when a move is refused, which
        // keeps it from running forever.
        for (int32_t index = parent->GetChildIndex(layer); index >= 0 && index != target;
             index = parent->GetChildIndex(layer))
        {
            if (!(index < target ? parent->MoveChildDown(layer) : parent->MoveChildUp(layer)))
                break;
        }
    }
}

void CParallaxWidget::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject2D::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // These fields alter the set of layers or the factor of each one, so all are placed again from
    // the stored head offset.
    if (s_LayersField.Is(field) || s_EffectScaleField.Is(field) || s_MaximumDistanceField.Is(field))
        ApplyAllLayers();
    else if (s_SortLayersField.Is(field))
    {
        SortLayers();
        ApplyAllLayers();
    }
    else if (s_MaximumFromLayersField.Is(field))
    {
        // The value is written before the notification, whose handling comes back through the
        // "Maximum Distance" case above and places the layers with it.
        m_MaximumDistance = GetMaxLayerDistance();
        NotifyFieldChanged(s_MaximumDistanceField);
    }
}

bool CParallaxWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // "Layers" is registered without a member behind it; GetLayers reads its contents through this
    // handle.
    s_LayersField.Set(type->AddField(SetFieldFlags(CreateField("", "Layers"), kFieldCustom)) |
                      FieldDescription("List of layers."));
    s_EffectScaleField.Set(type->AddField(CreateField("", "Effect Scale", &CParallaxWidget::m_EffectScale)) |
                           FieldDescription("Parallax effect scale."));
    s_MaximumDistanceField.Set(
        type->AddField(CreateField("", "Maximum Distance", &CParallaxWidget::m_MaximumDistance)) |
        FieldDescription("Maximum distance at which parallax effect work."));
    // An action field stores no value: its change notification is the command that
    // OnPropertyChange carries out.
    s_MaximumFromLayersField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Get Maximum Distance from Layers"), kFieldEditorAction)) |
        FieldDescription("Set maximum distance to match further layer distance."));
    s_SortLayersField.Set(type->AddField(SetFieldFlags(CreateField("", "Sort Layers"), kFieldEditorAction)) |
                          FieldDescription("Sorts layers based on distance."));
    return true;
}
} // namespace Tovra
