#include "core/Source/GameObjects/Zoom/CZoomScene.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CFrame.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomScene, 0)
TV_RTTI_IMPLEMENT(CZoomGroup, 0)
TV_RTTI_IMPLEMENT(CFullscreenZoomLogic, 0)

namespace
{
constexpr std::string_view kZoomKind = "CZoomContent";
constexpr std::string_view kPopUpKind = "CPopUpContent";
constexpr std::string_view kMiniZoomKind = "CMiniZoomContent";

// Held weakly: a scene freed without its Destroy (a hierarchy torn down in a hurry) must not leave an entry
// that the next query would follow. The plain pointer is followed only while the weak one has not expired,
// so that the queries asked every frame take no reference per scene.
struct SSceneEntry
{
    std::weak_ptr<CZoomScene> m_Scene;
    CZoomScene* m_pScene = nullptr;
};

std::vector<SSceneEntry>& SceneList()
{
    static std::vector<SSceneEntry> s_Scenes;
    return s_Scenes;
}

void PruneSceneList()
{
    std::vector<SSceneEntry>& scenes = SceneList();
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [](const SSceneEntry& entry) { return entry.m_Scene.expired(); }),
                 scenes.end());
}

// The first scene of the list that is visible; null when none.
CZoomScene* FirstVisibleScene()
{
    for (const SSceneEntry& entry : SceneList())
    {
        if (!entry.m_Scene.expired() && entry.m_pScene->IsVisible())
            return entry.m_pScene;
    }
    return nullptr;
}

void SetVisibleOf(CHierarchyObject* object, bool visible)
{
    if (CVisibleObject* asVisible = object != nullptr ? object->GetAsVisible() : nullptr)
        asVisible->SetVisible(visible);
}

void SetParentVisible(const std::shared_ptr<CHierarchyObject>& node, bool visible)
{
    if (node)
        SetVisibleOf(node->GetParentPtr(), visible);
}

void SetEnabledOf(CHierarchyObject* object, bool enabled)
{
    if (object == nullptr)
        return;
    if (CWidget* widget = dynamic_cast<CWidget*>(object))
        widget->SetEnabled(enabled);
}

void WriteKey(const std::shared_ptr<CKeyVec2>& key, const vec2& value)
{
    if (key)
        key->SetValue(value);
}

void WriteKey(const std::shared_ptr<CKeyBaseFloat>& key, float value)
{
    if (!key)
        return;
    if (std::shared_ptr<IProperty> property = key->FindProperty("Position", ""))
        property->SetValue(value);
}

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A content without a size scales to nothing rather than to an infinite or undefined factor.
vec2 ScaleToContent(const vec2& scale, float width, float height, const CZoomContent& content)
{
    const float contentWidth = content.GetWidth();
    const float contentHeight = content.GetHeight();
    if (!(contentWidth != 0.0f) || !(contentHeight != 0.0f))
        return vec2{0.0f, 0.0f};
    return vec2{scale.x * width / contentWidth, scale.y * height / contentHeight};
}

bool IsKind(const CZoomContent& content, std::string_view kind)
{
    return content.GetClassName() == kind;
}
} // namespace

CZoomScene::~CZoomScene() = default;

bool CZoomScene::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    SetDefaultFieldGroup("Zoom");
    type->AddField(CreateField("Zoom", "Content Node", &CZoomScene::m_ContentNode)) |
        FieldDescription("The node where the content of a Zoom will be displayed.");
    type->AddField(CreateField("Zoom", "Prev Content Node", &CZoomScene::m_PrevContentNode)) |
        FieldDescription("The node where the previous content of a Zoom will be displayed.");
    type->AddField(CreateField("Zoom", "Show Next Node", &CZoomScene::m_ShowNextNode)) |
        FieldDescription("The node where the next content of a Zoom will be displayed.");
    type->AddField(CreateField("Zoom", "MiniZoom Node", &CZoomScene::m_MiniZoomNode)) |
        FieldDescription("The node where the contents of a Minizoom will be displayed.");
    type->AddField(CreateField("Zoom", "PopUp Node", &CZoomScene::m_PopUpNode)) |
        FieldDescription("The node where the contents of a PopUp will be displayed.");
    type->AddField(CreateField("Zoom", "PopUp Particle Node", &CZoomScene::m_PopUpParticleNode)) |
        FieldDescription("The node where the Particle FX od a PopUp will be displayed.");
    type->AddField(CreateField("Zoom", "Anim Group", &CZoomScene::m_AnimGroup)) |
        FieldDescription("The node which scale will be restored to identity after hiding a zoom");
    type->AddField(CreateField("Zoom|Zoom", "Position First Key", &CZoomScene::m_ZoomPositionFirstKey)) |
        FieldDescription("Keys that are changed in zooms - only position");
    type->AddField(CreateField("Zoom|Zoom", "Position Last Key", &CZoomScene::m_ZoomPositionLastKey)) |
        FieldDescription("Keys that are changed in zooms - only position");
    type->AddField(CreateField("Zoom|PopUp", "Scale First Key", &CZoomScene::m_PopUpScaleFirstKey)) |
        FieldDescription("Keys that are changed in PopUps: position, scale, rotation");
    type->AddField(CreateField("Zoom|PopUp", "Scale Last Key", &CZoomScene::m_PopUpScaleLastKey)) |
        FieldDescription("Keys that are changed in PopUps: position, scale, rotation");
    type->AddField(CreateField("Zoom|PopUp", "Position First Key", &CZoomScene::m_PopUpPositionFirstKey)) |
        FieldDescription("Keys that are changed in PopUps: position, scale, rotation");
    type->AddField(CreateField("Zoom|PopUp", "Position Last Key", &CZoomScene::m_PopUpPositionLastKey)) |
        FieldDescription("Keys that are changed in PopUps: position, scale, rotation");
    type->AddField(CreateField("Zoom|PopUp", "Rotation First Key", &CZoomScene::m_PopUpRotationFirstKey)) |
        FieldDescription("Keys that are changed in PopUps: position, scale, rotation");
    type->AddField(CreateField("Zoom|PopUp", "Rotation Last Key", &CZoomScene::m_PopUpRotationLastKey)) |
        FieldDescription("Keys that are changed in PopUps: position, scale, rotation");
    type->AddField(CreateField("Zoom|MiniZooms", "Position First Key", &CZoomScene::m_MiniPositionFirstKey)) |
        FieldDescription("Keys that are changed in Minizooms - only position");
    type->AddField(CreateField("Zoom|MiniZooms", "Position Last Key", &CZoomScene::m_MiniPositionLastKey)) |
        FieldDescription("Keys that are changed in Minizooms - only position");
    type->AddField(
        CreateField("Zoom|MiniZooms", "Position Last Key Show", &CZoomScene::m_MiniPositionLastKeyShow)) |
        FieldDescription("Keys that are changed in Minizooms - only position");
    type->AddField(
        CreateField("Zoom|MiniZooms", "Position First Key Hide", &CZoomScene::m_MiniPositionFirstKeyHide)) |
        FieldDescription("Keys that are changed in Minizooms - only position");
    type->AddField(CreateField("Zoom|MiniZooms", "Min top", &CZoomScene::m_MinTop));
    type->AddField(CreateField("Zoom|MiniZooms", "Max bottom", &CZoomScene::m_MaxBottom));
    type->AddField(CreateField("Zoom|MiniZooms", "Min left", &CZoomScene::m_MinLeft));
    type->AddField(CreateField("Zoom|MiniZooms", "Max right", &CZoomScene::m_MaxRight));
    type->AddField(CreateField("Zoom", "HideAllOnLeave", &CZoomScene::m_HideAllOnLeave)) |
        FieldDescription("Select this flag to force closing the Zoom when location is switched");
    type->AddField(CreateField("Zoom", "Frame", &CZoomScene::m_Frame)) |
        FieldDescription("Select an object used as a frame for the zoom.");
    type->AddField(CreateField("Zoom", "MiniHOFrame", &CZoomScene::m_MiniHOFrame)) |
        FieldDescription("Select an object used as a frame for the Mini HO.");
    type->AddField(CreateField("Zoom", "Default PopUp Rotation", &CZoomScene::m_DefaultPopUpRotation)) |
        FieldDescription("Default final rotation value for PopUp closing animation.") | FieldPrecision(2) |
        FieldStep(0.01f) | FieldFlags(kFieldAngle);
    type->AddField(CreateField("Zoom", "Use Default PopUp Rotation", &CZoomScene::m_UseDefaultPopUpRotation)) |
        FieldDescription("Select this field to use default PopUp rotation.");
    type->AddField(CreateField("Zoom", "Was Visible", &CZoomScene::m_WasVisible));
    type->AddField(CreateField("Zoom", "Allow Custom Size Zooms", &CZoomScene::m_AllowCustomSizeZooms));
    type->AddField(CreateField("Zoom", "Default Zoom Size", &CZoomScene::m_DefaultZoomSize));
    type->AddField(CreateField("Location Zooming", "Enabled", &CZoomScene::m_LocationZoomingEnabled));
    type->AddField(CreateField("Location Zooming", "Max Zoom Percentage", &CZoomScene::m_MaxZoomPercentage));
    type->AddField(CreateField("Location Zooming", "Min Zoom Percentage", &CZoomScene::m_MinZoomPercentage));
    type->AddField(CreateField("Location Zooming", "Animation Time", &CZoomScene::m_LocationZoomingTime));
    type->AddField(CreateField("Location Zooming", "Allow Deformation", &CZoomScene::m_AllowDeformation)) |
        FieldDescription("If set ot true then zooming recangle can have different aspect ratio than scene.");
    SetDefaultFieldGroup("");
    type->AddFunction(CreateFunction("AfterShow", &CZoomScene::AfterShow));
    type->AddFunction(CreateFunction("AfterHide", &CZoomScene::AfterHide));
    type->AddFunction(CreateFunction("AfterShowNext", &CZoomScene::AfterShowNext));
    type->AddFunction(CreateFunction("AfterShowPrev", &CZoomScene::AfterShowPrev));
    type->AddFunction(CreateFunction("HideExpired", &CZoomScene::HideExpired));
    for (const char* trigger :
         {"OnShowNext", "OnShowPrev", "OnShowFirst", "OnHideLast", "OnShowPopUp", "OnHidePopUp", "OnShowNextPopUp",
          "OnHideNextPopUp", "OnShowPopUpOverMiniZoom", "OnHidePopUpOverMiniZoom", "OnShowPopUpOnlyOverMiniZoom",
          "OnHidePopUpOnlyOverMiniZoom", "OnShowMiniZoom", "OnHideMiniZoom", "OnShowMiniZoomOver",
          "OnHideMiniZoomOver"})
    {
        type->AddTrigger(CreateTrigger<>(trigger));
    }
    return true;
}

// ---- The process-wide list -----------------------------------------------------------------------------

std::vector<std::shared_ptr<CZoomScene>> CZoomScene::GetZoomScenes()
{
    std::vector<std::shared_ptr<CZoomScene>> scenes;
    for (const SSceneEntry& entry : SceneList())
    {
        if (std::shared_ptr<CZoomScene> scene = entry.m_Scene.lock())
            scenes.push_back(scene);
    }
    return scenes;
}

size_t CZoomScene::GetZoomSceneCount()
{
    size_t count = 0;
    for (const SSceneEntry& entry : SceneList())
        count += entry.m_Scene.expired() ? 0 : 1;
    return count;
}

std::shared_ptr<CZoomScene> CZoomScene::GetOpenZoomScene()
{
    CZoomScene* scene = FirstVisibleScene();
    return scene != nullptr ? scene->GetSelfAs<CZoomScene>() : nullptr;
}

bool CZoomScene::IsZoomOpen()
{
    const CZoomScene* scene = FirstVisibleScene();
    return scene != nullptr && scene->m_Current && scene->m_Current->IsVisible();
}

std::shared_ptr<CZoomContent> CZoomScene::GetOpenZoomContent()
{
    const CZoomScene* scene = FirstVisibleScene();
    if (scene == nullptr || !scene->m_Current || !scene->m_Current->IsVisible())
        return nullptr;
    return scene->m_Current;
}

bool CZoomScene::IsInOpenZoom(const CHierarchyObject& object)
{
    std::shared_ptr<CZoomContent> own = DynamicCast<CZoomContent>(object.GetEnclosingZoomContent());
    return own && own == GetOpenZoomContent() && own->IsInteractive();
}

std::shared_ptr<CZoomScene> CZoomScene::FindZoomSceneOfHierarchy(const IHierarchy* hierarchy, bool visibleOnly)
{
    if (hierarchy == nullptr)
        return nullptr;
    for (const SSceneEntry& entry : SceneList())
    {
        if (entry.m_Scene.expired())
            continue;
        CZoomScene* scene = entry.m_pScene;
        if (static_cast<const IHierarchy*>(scene->GetHierarchyPtr()) != hierarchy)
            continue;
        if (visibleOnly && !scene->IsVisible())
            continue;
        return scene->GetSelfAs<CZoomScene>();
    }
    return nullptr;
}

std::shared_ptr<CZoomContent> CZoomScene::GetOpenZoomContentOfHierarchy(const IHierarchy* hierarchy)
{
    std::shared_ptr<CZoomScene> scene = FindZoomSceneOfHierarchy(hierarchy, true);
    if (!scene || !scene->m_Current || !scene->m_Current->IsVisible())
        return nullptr;
    return scene->m_Current;
}

void CZoomScene::OnLoad()
{
    CPanel::OnLoad();
    PruneSceneList();
    std::vector<SSceneEntry>& scenes = SceneList();
    const bool listed = std::any_of(scenes.begin(), scenes.end(),
                                    [this](const SSceneEntry& entry) { return entry.m_pScene == this; });
    if (!listed)
        scenes.push_back(SSceneEntry{GetSelfAs<CZoomScene>(), this});
}

void CZoomScene::Destroy()
{
    std::vector<SSceneEntry>& scenes = SceneList();
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [this](const SSceneEntry& entry)
                                { return entry.m_Scene.expired() || entry.m_pScene == this; }),
                 scenes.end());
    m_Current.reset();
    m_ContentNode = reference_ptr<CHierarchyObject>();
    CPanel::Destroy();
}

// ---- Nodes and keys ------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CZoomScene::GetContentNode(std::string_view contentClass) const
{
    if (contentClass == kZoomKind)
        return m_ContentNode.lock();
    if (contentClass == kPopUpKind)
        return m_PopUpNode.lock();
    if (contentClass == kMiniZoomKind)
        return m_MiniZoomNode.lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionFirstKey(std::string_view contentClass) const
{
    if (contentClass == kZoomKind)
        return m_ZoomPositionFirstKey.lock();
    if (contentClass == kPopUpKind)
        return m_PopUpPositionFirstKey.lock();
    if (contentClass == kMiniZoomKind)
        return m_MiniPositionFirstKey.lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionLastKey(std::string_view contentClass) const
{
    if (contentClass == kZoomKind)
        return m_ZoomPositionLastKey.lock();
    if (contentClass == kPopUpKind)
        return m_PopUpPositionLastKey.lock();
    if (contentClass == kMiniZoomKind)
        return m_MiniPositionLastKey.lock();
    return nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionLastKeyShow(std::string_view contentClass) const
{
    return contentClass == kMiniZoomKind ? m_MiniPositionLastKeyShow.lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetPositionFirstKeyHide(std::string_view contentClass) const
{
    return contentClass == kMiniZoomKind ? m_MiniPositionFirstKeyHide.lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetScaleFirstKey(std::string_view contentClass) const
{
    return contentClass == kPopUpKind ? m_PopUpScaleFirstKey.lock() : nullptr;
}

std::shared_ptr<CKeyVec2> CZoomScene::GetScaleLastKey(std::string_view contentClass) const
{
    return contentClass == kPopUpKind ? m_PopUpScaleLastKey.lock() : nullptr;
}

std::shared_ptr<CKeyBaseFloat> CZoomScene::GetRotationFirstKey(std::string_view contentClass) const
{
    return contentClass == kPopUpKind ? m_PopUpRotationFirstKey.lock() : nullptr;
}

std::shared_ptr<CKeyBaseFloat> CZoomScene::GetRotationLastKey(std::string_view contentClass) const
{
    return contentClass == kPopUpKind ? m_PopUpRotationLastKey.lock() : nullptr;
}

std::shared_ptr<CHierarchyObject> CZoomScene::GetMiniZoomNode() const
{
    return m_MiniZoomNode.lock();
}

std::shared_ptr<CHierarchyObject> CZoomScene::GetFrame() const
{
    return m_Frame.lock();
}

std::shared_ptr<CHierarchyObject> CZoomScene::GetMiniHOFrame() const
{
    return m_MiniHOFrame.lock();
}

namespace
{
std::shared_ptr<CZoomContent> FirstVisibleContentUnder(const std::shared_ptr<CHierarchyObject>& node,
                                                       const CTypeInfo* type)
{
    if (!node)
        return nullptr;
    for (CHierarchyObject* child : node->GetChildren())
    {
        if (child->IsKindOf(type) && child->IsVisible())
            return child->GetSelfAs<CZoomContent>();
    }
    return nullptr;
}
} // namespace

std::shared_ptr<CZoomContent> CZoomScene::GetShownZoomContent() const
{
    return FirstVisibleContentUnder(m_ContentNode.lock(), CZoomContent::GetStaticTypeInfoPtr());
}

std::shared_ptr<CZoomContent> CZoomScene::GetShownMiniZoom() const
{
    return FirstVisibleContentUnder(m_MiniZoomNode.lock(), CMiniZoomContent::GetStaticTypeInfoPtr());
}

// ---- The show and hide cycle ---------------------------------------------------------------------------

void CZoomScene::RaiseTrigger(const char* name)
{
    FireTrigger(name);
}

void CZoomScene::RaiseLoggedTrigger(const char* name)
{
    FireTrigger(name);
    TV_LOG_WARNING(2, "Call: %s", name);
}

void CZoomScene::SetZoomContent(const std::shared_ptr<CZoomContent>& content)
{
    if (!content)
        return;
    const bool isZoom = IsKind(*content, kZoomKind);
    if (m_Current)
    {
        TV_LOG_WARNING(1, "Block input");
        SetEnabledOf(m_Current->GetParentPtr(), false);
    }
    std::shared_ptr<CHierarchyObject> contentNode = m_ContentNode.lock();
    if (isZoom && contentNode)
        SetEnabledOf(contentNode.get(), true);
    std::shared_ptr<CHierarchyObject> next = m_ShowNextNode.lock();
    if (m_Current && next && isZoom)
    {
        m_Current->MoveTo(next, false);
        SetParentVisible(next, true);
        m_Current = content;
        return;
    }
    if (IsKind(*content, kPopUpKind) || IsKind(*content, kMiniZoomKind) || !m_Current)
        m_Current = content;
}

void CZoomScene::Show()
{
    if (!m_Current)
        return;
    std::shared_ptr<CZoomContent> content = m_Current;
    std::shared_ptr<CZoomScene> self = GetSelfAs<CZoomScene>();
    content->SetVisible(true);
    content->SetEnabled(false);
    SetVisible(true);
    SetEnabled(false);
    m_WasVisible = true;

    const SZoomShowParams params = content->GetShowParams();
    std::shared_ptr<CWidget> source = params.source.lock();
    if (params.hideSource && source)
    {
        TV_LOG_WARNING(4, "Zoom ukrywa zrodlo");
        source->Hide();
    }
    UpdateFrame(params.isHOZoom);
    const std::string_view kind = content->GetClassName();
    if (kind == kZoomKind)
    {
        SetParentVisible(m_ContentNode.lock(), true);
        SetParentVisible(m_PopUpNode.lock(), false);
    }
    content->OnZoomShown();
    TV_LOG_WARNING(1, "Pokazano zoom");
    SetAnimationKeys(params);
    m_Busy = true;

    bool first = false;
    std::shared_ptr<CHierarchyObject> next = m_ShowNextNode.lock();
    if (next && next->GetChildCount() == 1)
    {
        RaiseTrigger("OnShowNext");
    }
    else
    {
        std::shared_ptr<CZoomContent> shown = GetShownZoomContent();
        if (!shown)
            shown = GetShownMiniZoom();
        if (shown && shown != content)
        {
            TV_LOG_WARNING(1, "Old %s", shown->GetPath().c_str());
        }
        else
        {
            TV_LOG_WARNING(1, "ShowFirstZoom!");
            ShowFirst(params);
            first = true;
        }
    }

    if (kind == kZoomKind)
    {
        RaiseTrigger("OnShow");
    }
    else if (kind == kPopUpKind)
    {
        RaiseLoggedTrigger("OnShowPopUp");
        const bool miniShown = GetShownMiniZoom() != nullptr;
        const bool zoomShown = GetShownZoomContent() != nullptr;
        if (miniShown && zoomShown)
            RaiseLoggedTrigger("OnShowPopUpOverMiniZoom");
        else if (miniShown)
            RaiseLoggedTrigger("OnShowPopUpOnlyOverMiniZoom");
        else if (!first)
            RaiseLoggedTrigger("OnShowNextPopUp");
        SetParentVisible(m_PopUpNode.lock(), true);
        if (std::shared_ptr<CHierarchyObject> particles = m_PopUpParticleNode.lock())
            SetVisibleOf(particles.get(), params.showParticles);
    }
    else if (kind == kMiniZoomKind)
    {
        std::shared_ptr<CHierarchyObject> node = m_MiniZoomNode.lock();
        CWidget* layer = node ? dynamic_cast<CWidget*>(node->GetParentPtr()) : nullptr;
        if (layer != nullptr && !GetPositionFirstKey(kind))
            layer->SetPositionAbsolute(params.startPosition);
        RaiseTrigger("OnShowMiniZoom");
        if (!first)
            RaiseTrigger("OnShowMiniZoomOver");
        SetParentVisible(node, true);
    }
}

void CZoomScene::ShowFirst(const SZoomShowParams& params)
{
    RaiseTrigger("OnShowFirst");
    // A stale view from an earlier zoom that did not zoom must never be put back.
    m_ZoomedScene.reset();
    if (!m_LocationZoomingEnabled)
        return;
    std::shared_ptr<IHierarchyProject> project = GetProject();
    if (project && project->IsFastForward())
        return;
    std::shared_ptr<CWidget> source = params.source.lock();
    std::shared_ptr<CBaseScene2D> scene = source ? FindParentScene(source.get()) : nullptr;
    if (!scene || IsDescendantOf(scene.get()))
        return;
    m_ZoomedScene = scene;
    const vec2 origin = scene->GetViewPosition();
    const vec2 size = scene->GetViewSize();
    m_ZoomedSceneView = rect{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
    TV_LOG_DEBUG(1, "ZoomScene %s zooms %s from %s, size %s", GetPath().c_str(), scene->GetPath().c_str(),
                 Vec2ToString(origin).c_str(), Vec2ToString(size).c_str());

    const float maxFactor = std::max(m_MaxZoomPercentage / 100.0f, 1.0f);
    const float minFactor = std::max(m_MinZoomPercentage / 100.0f, 1.0f);
    const float deviceMax = std::max(scene->GetMaxZoomFactor(), 1.0f);
    const float current = std::max(scene->GetAreaZoomFactor().y, 1.0f);
    const float t = deviceMax > 1.0f ? (current - 1.0f) / (deviceMax - 1.0f) : 0.0f;
    const float factor = maxFactor + (minFactor - maxFactor) * t;
    const float viewLength = std::max(Length(size) / factor, 1.0f);
    const SZoomArea area = scene->GetZoomArea();
    const float zoom = Length(vec2{area.Width(), area.Height()}) / viewLength;
    const rect target = scene->GetZoomRectAtPoint(source->GetPositionAbsolute(), zoom, !m_AllowDeformation);
    scene->SetViewRect(target, m_LocationZoomingTime, false);
}

void CZoomScene::HideLast()
{
    RaiseTrigger("OnHideLast");
    std::shared_ptr<CBaseScene2D> scene = m_ZoomedScene.lock();
    if (!scene)
        return;
    m_ZoomedScene.reset();
    // The opening zoom may still run: end it where it stands, then go back.
    scene->AnimateView(scene->GetViewPosition(), scene->GetViewSize(), 0.0f);
    const rect& view = m_ZoomedSceneView;
    const vec2 origin{view.left, view.top};
    const vec2 size{view.right - view.left, view.bottom - view.top};
    scene->AnimateView(origin, size, m_LocationZoomingTime);
    TV_LOG_DEBUG(1, "ZoomScene %s gives %s its view back at %s, size %s", GetPath().c_str(), scene->GetPath().c_str(),
                 Vec2ToString(origin).c_str(), Vec2ToString(size).c_str());
}

vec2 CZoomScene::GetPopUpScale(const CZoomContent& content, const SZoomShowParams& params, bool atStart) const
{
    std::shared_ptr<CWidget> source = params.source.lock();
    const bool fromSource = atStart ? params.scaleFromSourceOnShow : params.scaleToSourceOnHide;
    if (!source || !fromSource)
        return vec2{0.0f, 0.0f};
    const vec2 size = params.useCustomSize ? params.customSize : vec2{source->GetWidth(), source->GetHeight()};
    return ScaleToContent(source->GetScale(), size.x, size.y, content);
}

void CZoomScene::SetAnimationKeys(const SZoomShowParams& params)
{
    if (!m_Current)
        return;
    const CZoomContent& content = *m_Current;
    const std::string_view kind = content.GetClassName();
    WriteKey(GetPositionFirstKey(kind), params.startPosition);
    WriteKey(GetPositionLastKey(kind), params.targetPosition);
    std::shared_ptr<CKeyVec2> lastShow = GetPositionLastKeyShow(kind);
    std::shared_ptr<CKeyVec2> firstHide = GetPositionFirstKeyHide(kind);
    if (lastShow && firstHide)
    {
        // The lower bound first: bounds given the wrong way round end on the upper one.
        const vec2 p{std::min(std::max(params.startPosition.x, m_MinLeft), m_MaxRight),
                     std::min(std::max(params.startPosition.y, m_MinTop), m_MaxBottom)};
        WriteKey(lastShow, p);
        WriteKey(firstHide, p);
    }
    WriteKey(GetRotationFirstKey(kind), params.hasRotation ? params.rotation : 0.0f);
    float lastRotation = 0.0f;
    if (params.hasRotation)
        lastRotation = m_UseDefaultPopUpRotation ? m_DefaultPopUpRotation : params.rotation;
    WriteKey(GetRotationLastKey(kind), lastRotation);
    WriteKey(GetScaleFirstKey(kind), GetPopUpScale(content, params, true));
    WriteKey(GetScaleLastKey(kind), GetPopUpScale(content, params, false));
}

void CZoomScene::Hide()
{
    if (m_Busy)
    {
        TV_LOG_WARNING(1, "Try to close zoom during closing zoom");
        return;
    }
    if (!m_Current)
        return;
    std::shared_ptr<CZoomContent> content = m_Current;
    std::shared_ptr<CZoomScene> self = GetSelfAs<CZoomScene>();
    m_Busy = true;
    content->OnZoomHiding();
    SetEnabled(false);
    content->FireTrigger("OnHiding");
    content->PlayHideSound();
    TV_LOG_WARNING(2, "ZoomSceneHide");
    content->SetEnabled(false);
    content->FireActions("OnHiding");

    const SZoomShowParams& params = content->GetShowParams();
    const std::string_view kind = content->GetClassName();
    vec2 endPosition = params.hasTargetPosition ? params.targetPosition : params.startPosition;
    vec2 endScale{0.0f, 0.0f};
    std::shared_ptr<CWidget> source = params.source.lock();
    if (!params.useCustomSize && params.scaleToSourceOnHide && source)
    {
        endPosition.y -= 1.1f;
        endScale = ScaleToContent(source->GetScale(), source->GetWidth() + 1.0f, source->GetHeight() + 1.0f, *content);
        TV_LOG_WARNING(1, "%s", Vec2ToString(endScale).c_str());
    }
    WriteKey(GetScaleLastKey(kind), endScale);
    WriteKey(GetPositionLastKey(kind), endPosition);

    std::shared_ptr<CHierarchyObject> prev = m_PrevContentNode.lock();
    std::shared_ptr<CHierarchyObject> next = m_ShowNextNode.lock();
    const bool under = kind != kZoomKind && (GetShownMiniZoom() || GetShownZoomContent());
    bool last = false;
    if (next && prev && prev->GetChildCount() > 0 && !under)
    {
        prev->GetChild(prev->GetChildCount() - 1)->MoveTo(next, false);
        if (prev->GetChildCount() == 0)
            SetParentVisible(prev, false);
        SetParentVisible(next, true);
        RaiseTrigger("OnShowPrev");
    }
    else
    {
        // A scene without a node for the parked zooms has none parked.
        const bool nothingParked = !prev || prev->GetChildCount() == 0;
        last = (nothingParked && !under) || (kind == kMiniZoomKind && !GetShownZoomContent());
        if (last)
            HideLast();
    }

    if (kind == kZoomKind)
    {
        RaiseTrigger("OnHide");
    }
    else if (kind == kPopUpKind)
    {
        RaiseLoggedTrigger("OnHidePopUp");
        if (!last)
        {
            const bool zoomShown = GetShownZoomContent() != nullptr;
            const bool miniShown = GetShownMiniZoom() != nullptr;
            if (zoomShown && miniShown)
                RaiseLoggedTrigger("OnHidePopUpOverMiniZoom");
            else if (!zoomShown && miniShown)
                RaiseLoggedTrigger("OnHidePopUpOnlyOverMiniZoom");
            else
                RaiseLoggedTrigger("OnHideNextPopUp");
        }
    }
    else if (kind == kMiniZoomKind)
    {
        RaiseTrigger("OnHideMiniZoom");
        if (!last)
            RaiseTrigger("OnHideMiniZoomOver");
    }
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->StopHintEffects();
}

void CZoomScene::AfterShow()
{
    if (!m_Current)
        return;
    TV_LOG_WARNING(1, "AfterShoow %s", m_Current->GetPath().c_str());
    m_Busy = false;
    SetEnabled(true);
    m_Current->SetEnabled(true);
    SetEnabledOf(GetContentNode(m_Current->GetClassName()).get(), true);
    m_Current->FireTrigger("AfterShow");
}

void CZoomScene::AfterShowNext()
{
    std::shared_ptr<CHierarchyObject> next = m_ShowNextNode.lock();
    std::shared_ptr<CHierarchyObject> prev = m_PrevContentNode.lock();
    if (next && next->GetChildCount() == 1 && prev)
    {
        next->GetChild(0)->MoveTo(prev, false);
        SetParentVisible(next, false);
        SetParentVisible(prev, true);
    }
    m_Busy = false;
}

void CZoomScene::AfterShowPrev()
{
    m_Busy = false;
}

void CZoomScene::AfterHide()
{
    if (!m_Current)
        return;
    TV_LOG_WARNING(1, "AfterHide");
    std::shared_ptr<CZoomScene> self = GetSelfAs<CZoomScene>();
    std::shared_ptr<CZoomContent> hidden = m_Current;
    const std::string_view kind = hidden->GetClassName();
    hidden->SetVisible(false);
    hidden->OnZoomHidden();
    if (kind == kPopUpKind)
        SetParentVisible(m_PopUpNode.lock(), false);
    if (kind == kZoomKind)
    {
        if (std::shared_ptr<CHierarchyObject2D> group = m_AnimGroup.lock())
            group->SetScale(vec2{1.0f, 1.0f});
    }
    m_Busy = false;
    const SZoomShowParams& params = hidden->GetShowParams();
    if (params.showSourceAfterHide)
    {
        if (std::shared_ptr<CWidget> source = params.source.lock())
            source->Show();
    }

    std::shared_ptr<CHierarchyObject> next = m_ShowNextNode.lock();
    std::shared_ptr<CHierarchyObject> contentNode = m_ContentNode.lock();
    std::shared_ptr<CZoomContent> returning =
        next && next->GetChildCount() > 0 ? DynamicCast<CZoomContent>(next->GetChild(0)) : nullptr;
    if (returning)
    {
        m_Current = returning;
        if (contentNode)
        {
            returning->MoveTo(contentNode, false);
            CHierarchyObject2D* to = contentNode->GetParentPtr() ? contentNode->GetParentPtr()->GetAs2D() : nullptr;
            CHierarchyObject2D* from = next->GetParentPtr() ? next->GetParentPtr()->GetAs2D() : nullptr;
            if (to != nullptr && from != nullptr)
            {
                to->SetScale(from->GetScale());
                to->SetPosition(from->GetPosition());
            }
        }
        SetParentVisible(next, false);
    }
    else
    {
        m_Current = GetShownMiniZoom();
        if (!m_Current)
            m_Current = GetShownZoomContent();
    }

    if (!m_Current)
    {
        m_WasVisible = false;
        SetVisible(false);
        if (std::shared_ptr<CProject> project = CProject::GetInstance())
            project->SetLastZoomClosed(true);
    }
    else
    {
        SetEnabled(true);
        m_Current->SetEnabled(true);
        SetEnabledOf(GetContentNode(m_Current->GetClassName()).get(), true);
    }
    if (m_Current && m_Current->IsExpired() && !m_PopUpsOnlyClose)
        Hide();
    m_PopUpsOnlyClose = false;
    hidden->FireTrigger("OnHide");
    hidden->FireActions("OnHide");
}

void CZoomScene::HideExpired()
{
    if (m_Current && m_Current->IsVisibleLocal() && m_Current->IsExpired())
        Hide();
}

// ---- Other operations ----------------------------------------------------------------------------------

bool CZoomScene::ClosePopUps(bool popUpsOnly)
{
    if (!m_Current)
        return false;
    if (!popUpsOnly)
    {
        m_PopUpsOnlyClose = false;
        Hide();
        return true;
    }
    if (std::shared_ptr<IProperty> force = m_Current->FindProperty("Force One Scene", "Dynamic"))
    {
        if (force->GetBool())
            return false;
    }
    if (!IsKind(*m_Current, kPopUpKind))
        return false;
    m_PopUpsOnlyClose = true;
    Hide();
    return true;
}

void CZoomScene::CollectContents()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    std::shared_ptr<CZoomScene> self = GetSelfAs<CZoomScene>();
    std::shared_ptr<CHierarchyObjectCollection> contents = hierarchy->FindObjectsOfType(CZoomContent::GetStaticTypeInfo());
    for (uint32_t i = 0; contents && i < contents->GetCount(); ++i)
    {
        std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(contents->GetAt(i));
        if (!content)
            continue;
        const bool popUp = content->IsKindOf(CPopUpContent::GetStaticTypeInfoPtr());
        bool underScene = false;
        bool underThisScene = false;
        for (CHierarchyObject* walk = content->GetParentPtr(); walk != nullptr; walk = walk->GetParentPtr())
        {
            if (!walk->IsKindOf(CZoomScene::GetStaticTypeInfoPtr()))
                continue;
            underScene = true;
            underThisScene = underThisScene || walk->GetGuid() == GetGuid();
        }
        const bool take = !underScene || (popUp && underThisScene);
        if (!take)
            continue;
        content->SetVisible(false);
        content->AddToZoomScene(self);
    }
}

void CZoomScene::ReturnContentsHome()
{
    std::shared_ptr<CHierarchyObjectCollection> contents =
        CollectDescendantsOfType(CZoomContent::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; contents && i < contents->GetCount(); ++i)
    {
        if (std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(contents->GetAt(i)))
            content->ReturnHome();
    }
}

void CZoomScene::UpdateFrame(bool isHOZoom)
{
    std::shared_ptr<CWidget> frame = m_Frame.lock();
    std::shared_ptr<CWidget> miniFrame = m_MiniHOFrame.lock();
    std::shared_ptr<CFrame> fitted;
    if (m_AllowCustomSizeZooms && frame)
    {
        fitted = DynamicCast<CFrame>(frame);
        if (!fitted && frame->GetChildCount() > 0)
            fitted = DynamicCast<CFrame>(frame->GetChild(0));
    }
    if (m_Current && IsKind(*m_Current, kZoomKind))
    {
        if (frame)
            frame->SetVisible(!isHOZoom && !m_Current->UsesCustomFrame());
        if (miniFrame)
            miniFrame->SetVisible(isHOZoom);
    }
    if (m_AllowCustomSizeZooms && fitted && m_Current)
        fitted->FitToSize(vec2{m_Current->GetWidth(), m_Current->GetHeight()});
}

bool CZoomScene::ShouldCloseOnFastForward() const
{
    if (!m_Current || m_Busy)
        return false;
    return (m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding()) || m_HideAllOnLeave;
}

bool CZoomScene::IsAnimating(float& remaining)
{
    if (ShouldCloseOnFastForward())
    {
        remaining = 0.0f;
        return true;
    }
    return CPanel::IsAnimating(remaining);
}

void CZoomScene::FastForward()
{
    CPanel::FastForward();
    if (ShouldCloseOnFastForward())
        Hide();
}

void CZoomScene::FireClickEvents(int32_t kind, const vec2& position)
{
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (inventory && inventory->GetSelectedItem())
        return;
    CWidget::FireClickEvents(kind, position);
}

// ---- CZoomGroup, CFullscreenZoomLogic ------------------------------------------------------------------

bool CZoomGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Filename", &CZoomGroup::m_FileName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("NILO map (*.nilomap)") | FieldDescription("Hierarchy filename.");
    return true;
}

bool CFullscreenZoomLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Switcher", &CFullscreenZoomLogic::m_Switcher));
    type->AddField(CreateField("", "Expired Counter", &CFullscreenZoomLogic::m_ExpiredCounter));
    type->AddField(SetFieldFlags(CreateField("Events", "OnExpired"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

std::shared_ptr<CFullscreenZoomSwitcher> CFullscreenZoomLogic::GetSwitcher() const
{
    return m_Switcher.lock();
}

void CFullscreenZoomLogic::SetSwitcher(const std::shared_ptr<CFullscreenZoomSwitcher>& switcher)
{
    m_Switcher = reference_ptr<CFullscreenZoomSwitcher>(switcher);
}

void CFullscreenZoomLogic::DecrementCounter()
{
    if (m_ExpiredCounter <= 0)
        return;
    // "OnExpired" may take the logic out of its hierarchy.
    std::shared_ptr<CFullscreenZoomLogic> self = GetSelfAs<CFullscreenZoomLogic>();
    --m_ExpiredCounter;
    if (m_ExpiredCounter != 0)
        return;
    FireActions("OnExpired");
    // The expired zoom must not be entered again while the back switch leaves it.
    if (std::shared_ptr<CFullscreenZoomSwitcher> switcher = m_Switcher.lock())
        switcher->DisableInput();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    std::shared_ptr<CHierarchyObjectCollection> backSwitchers =
        root ? root->CollectDescendantsOfType(CBackSwitcher::GetStaticTypeInfoPtr()) : nullptr;
    if (backSwitchers && backSwitchers->GetCount() > 0)
    {
        if (std::shared_ptr<CBackSwitcher> back = DynamicCast<CBackSwitcher>(backSwitchers->GetAt(0)))
            back->DoSwitchTarget();
    }
}

void CFullscreenZoomLogic::FireExpiredIfLast()
{
    if (m_ExpiredCounter == 1)
        FireActions("OnExpired");
}
} // namespace Tovra
