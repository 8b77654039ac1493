/*
 * Shows and hides the content of a zoom, mini zoom or pop-up by handing it to a zoom scene.
 * ShowFrom finds the scene, moving shared content into the active hierarchy's scene when it has
 * none, fills m_ShowParams from the content and its source, and then installs the content, shows
 * the scene and fires the actions. Hide only passes the request on to the scene; the hiding and
 * hidden hooks, the hide sound and ReturnHome are separate steps that it does not call. A counter
 * can close content for good, and pop-ups tie their resources to being visible.
 */
#include "core/Source/GameObjects/Zoom/CZoomContent.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CButton.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomContent, 0)
TV_RTTI_IMPLEMENT(CMiniZoomContent, 0)
TV_RTTI_IMPLEMENT(CPopUpContent, 0)

namespace
{
// These are compared with the exact class name, not by kind, so a derived class with a name of its
// own matches none of them.
constexpr const char* kContentSceneClass = "CZoomScene";
constexpr const char* kContentZoomKind = "CZoomContent";
constexpr const char* kContentPopUpKind = "CPopUpContent";
constexpr const char* kContentMiniZoomKind = "CMiniZoomContent";
constexpr const char* kPopUpShowSound = "Pop-Up_in_Generic";
constexpr const char* kPopUpHideSound = "Pop-Up_out_Generic";

void StopRunningHintEffects()
{
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->StopHintEffects();
}
} // namespace

// Leaves source, filled and startPosition alone, because ShowFrom sets those before it calls this.
void SZoomShowParams::ResetShowFields()
{
    hasTargetPosition = false;
    targetPosition = vec2{0.0f, 0.0f};
    scaleFromSourceOnShow = false;
    useCustomSize = false;
    customSize = vec2{0.0f, 0.0f};
    scaleToSourceOnHide = false;
    hasRotation = false;
    rotation = 0.0f;
    hideSource = false;
    showSourceAfterHide = false;
    showParticles = false;
    isHOZoom = false;
}

// ---- CZoomContent --------------------------------------------------------------------------------------

CZoomContent::CZoomContent() = default;

bool CZoomContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    SetDefaultFieldGroup("Logic");
    type->AddField(CreateField("Logic", "Content Node", &CZoomContent::m_HomeNode)) |
        FieldDescription("The node where the content of a Zoom will be displayed.");
    type->AddField(CreateField("Logic", "Expired Counter", &CZoomContent::m_ExpiredCounter)) |
        FieldDescription("When this value reaches 0, the Zoom will be closed and deactivated automatically. This "
                         "value can be decremented using actions.");
    type->AddField(CreateField("Logic", "Shared", &CZoomContent::m_Shared)) |
        FieldDescription("Select this flag to indicate that this ZoomContent is shared among different locations.");
    type->AddField(CreateField("Logic", "Position Offset", &CZoomContent::m_PositionOffset)) |
        FieldDescription("An offset applied to default Zoom position for this ZoomContent object.");
    type->AddField(
        SetFieldFlags(CreateFlagField("Logic", "Shown", &CZoomContent::m_BoolFields, kShownBit), kFieldReadOnly));
    type->AddField(CreateField("Logic", "HO zoom", &CZoomContent::m_HOZoom));
    type->AddField(CreateField("Logic", "Use custom frame", &CZoomContent::m_UseCustomFrame));
    // "OnShow", "OnFirstShow" and "OnExpired" are also the strings passed to FireActions below, so
    // the names must stay the same in both places.
    for (const char* list : {"OnExpired", "OnShow", "OnFirstShow", "OnHiding", "OnHide"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    SetDefaultFieldGroup("");
    type->AddFunction(CreateFunction("DecExpiredCounter", &CZoomContent::DecExpiredCounter));
    type->AddFunction(CreateFunction("Show", &CZoomContent::ShowFrom));
    type->AddTrigger(CreateTrigger<>("AfterShow"));
    type->AddTrigger(CreateTrigger<>("OnHiding"));
    return true;
}

void CZoomContent::OnCreate(bool loading)
{
    CLogicObject::OnCreate(loading);
    if (IsInEditor())
    {
        // Registered whatever the kind of content, so a plain zoom registers the pop-up sounds as
        // well.
        for (const char* sound : {"Zoom_in", "Zoom_out", kPopUpShowSound, kPopUpHideSound})
            RegisterMechanicsSound(sound);
    }
}

void CZoomContent::SetShown(bool shown)
{
    m_BoolFields = shown ? (m_BoolFields | kShownBit) : (m_BoolFields & ~kShownBit);
}

void CZoomContent::SetHOZoomMode(bool on)
{
    // Setting the same value again notifies nobody.
    if (m_HOZoom == on)
        return;
    m_HOZoom = on;
    NotifyFieldChanged(GetTypeInfo()->FindFieldInGroup("Logic", "HO zoom").get());
}

bool CZoomContent::IsVisible() const
{
    // m_AssumeShown turns this answer and the enabled and input answers below to true together,
    // leaving the real flags untouched. While it is set, ShowFrom stops at its visibility test.
    return m_AssumeShown || CLogicObject::IsVisible();
}

bool CZoomContent::IsEnabled() const
{
    return m_AssumeShown || CLogicObject::IsEnabled();
}

bool CZoomContent::IsInputEnabled() const
{
    return m_AssumeShown || CLogicObject::IsInputEnabled();
}

std::shared_ptr<CZoomScene> CZoomContent::FindOwningZoomScene() const
{
    // Starts at the parent and takes the nearest scene. Null means the content lies outside every
    // scene, which is how ShowFrom tells that shared content still has to be moved into one.
    for (CHierarchyObject* walk = GetParentPtr(); walk != nullptr; walk = walk->GetParentPtr())
    {
        if (walk->GetClassName() == kContentSceneClass)
            return walk->GetSelfAs<CZoomScene>();
    }
    return nullptr;
}

void CZoomContent::ShowFrom(const std::shared_ptr<CHierarchyObject>& source)
{
    // Keep the content alive while its actions run: "OnShow" may move or destroy it.
    std::shared_ptr<CZoomContent> self = GetSelfAs<CZoomContent>();
    std::shared_ptr<CZoomScene> scene = FindOwningZoomScene();
    if (scene)
    {
        // The scene is in a transition: it takes no new content until it ends.
        if (scene->IsVisible() && !scene->IsEnabled())
            return;
    }
    else if (m_Shared && HasProject())
    {
        std::shared_ptr<CProject> project = CProject::GetInstance();
        std::shared_ptr<CHierarchy> active =
            project ? std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy()) : nullptr;
        std::shared_ptr<CHierarchyObjectCollection> scenes =
            active ? active->FindObjectsOfType(CZoomScene::GetStaticTypeInfo()) : nullptr;
        if (scenes && scenes->GetCount() > 0)
        {
            // The first scene found in the active hierarchy is taken, even if there are more.
            scene = DynamicCast<CZoomScene>(scenes->GetAt(0));
            if (scene)
            {
                SetVisible(false);
                // This also notes the present parent as home, so that ReturnHome can undo the
                // move.
                AddToZoomScene(scene);
            }
        }
    }
    // A second request for content that is already open ends here and changes nothing.
    if (IsExpired() || IsVisible())
        return;
    TV_LOG_WARNING(1, "Proba pokazania zooma %s", GetPath().c_str());

    std::shared_ptr<CWidget> sourceWidget = DynamicCast<CWidget>(source);
    m_ShowParams.source = sourceWidget;
    m_ShowParams.filled = true;
    vec2 offset = m_PositionOffset;
    // The start position below is absolute, so the offset has to go through the scene's
    // transformation before it is added.
    if (scene)
        offset = TransformVector(m_PositionOffset, scene->GetTransformation());
    // Without a source widget the start is this fixed point, and the offset is not applied.
    m_ShowParams.startPosition = sourceWidget ? sourceWidget->GetPositionAbsolute() + offset : vec2{512.0f, 384.0f};
    // The parameters live on between shows, so values from an earlier source must be cleared
    // first. The content then fills in its own, and the source widget comes last, so its values
    // win where both set the same field.
    m_ShowParams.ResetShowFields();
    FillZoomParams(m_ShowParams);
    if (sourceWidget)
        sourceWidget->FillZoomParams(m_ShowParams);
    if (std::shared_ptr<CHierarchyObject> parent = GetParent())
    {
        TV_LOG_WARNING(1, "Parent: %s", parent->GetPath().c_str());
        if (CHierarchyObject2D* parent2D = parent->GetAs2D())
            TV_LOG_WARNING(1, "Parent AbsolutePosition: %s", Vec2ToString(parent2D->GetPositionAbsolute()).c_str());
    }
    TV_LOG_WARNING(1, "Show Position %s", Vec2ToString(m_ShowParams.startPosition).c_str());
    TV_LOG_WARNING(1, "AbsolutePosition %s", Vec2ToString(GetPositionAbsolute()).c_str());
    TV_LOG_WARNING(1, "Position %s", Vec2ToString(GetPosition()).c_str());

    if (!scene)
    {
        TV_LOG_ERROR(1, "Failed to find CZoomScene for object: %s", GetPath().c_str());
        return;
    }
    std::shared_ptr<CZoomContent> current = scene->GetCurrentContent();
    // A pop-up requested while another is open closes the scene and is not shown itself. Both must
    // be named CPopUpContent for this; a zoom requested over an open zoom goes on and replaces it
    // as the scene's content.
    if (current && current->GetClassName() == GetClassName() && GetClassName() == kContentPopUpKind)
    {
        TV_LOG_WARNING(2, "Can not show two same zoom windows");
        scene->Hide();
        return;
    }
    // Mini zooms, and classes for which the scene has a first position key, get both positions in
    // the scene's own coordinates. The others keep them as they were filled in.
    if (GetClassName() == kContentMiniZoomKind || scene->GetPositionFirstKey(GetClassName()))
    {
        m_ShowParams.startPosition = scene->WorldToLocal(m_ShowParams.startPosition, true);
        m_ShowParams.targetPosition = scene->WorldToLocal(m_ShowParams.targetPosition, true);
        TV_LOG_WARNING(1, "ZoomScenePosAbs %s", Vec2ToString(scene->GetPositionAbsolute()).c_str());
    }
    scene->SetZoomContent(self);
    // Has to come after ResetShowFields, which clears the flag, and before the scene is shown.
    // FindCloseButton reads it later to choose the frame.
    m_ShowParams.isHOZoom = ContainsHOInstance();
    scene->Show();
    StopRunningHintEffects();
    FireActions("OnShow");
    if (!WasShown())
    {
        // Set before the actions run, so that one leading back into ShowFrom does not fire
        // "OnFirstShow" a second time. Hide does not clear the bit, so later shows fire "OnShow"
        // alone.
        SetShown(true);
        FireActions("OnFirstShow");
    }
    PlayShowSound();
}

void CZoomContent::Hide()
{
    std::shared_ptr<CZoomScene> scene = FindOwningZoomScene();
    if (!scene)
    {
        TV_LOG_ERROR(1, "Failed to find CZoomScene for object: %s", GetPath().c_str());
        return;
    }
    // Content that is not the one on display must not close another content's zoom.
    if (scene->GetCurrentContent().get() != this)
        return;
    TV_LOG_WARNING(1, "Exe HideZoomScene!");
    scene->Hide();
}

void CZoomContent::AddToZoomScene(const std::shared_ptr<CZoomScene>& scene)
{
    if (!scene)
        return;
    // The home is noted only when there is none yet. Content taken from node A into one scene and
    // then into a second still has A as its home, not the first scene's node.
    if (!m_HomeNode.lock())
        m_HomeNode = reference_ptr<CHierarchyObject>(GetParent());
    // Straight on the bit: the content is being moved, nobody is to hear of a hide.
    m_BoolFields &= ~kVisibleBit;
    // Writing the bit directly calls no hook, yet this one is needed: a pop-up releases its
    // resources in it.
    OnVisibilityChange();
    const std::string className(GetClassName());
    std::shared_ptr<CHierarchyObject> node = scene->GetContentNode(className);
    // Without a node the content stays under its old parent, but it is already hidden and its home
    // is noted.
    if (!node)
    {
        TV_LOG_ERROR(1, "Failed to get ContentNode for class: %s", className.c_str());
        return;
    }
    MoveTo(node, false);
    if (className == kContentPopUpKind)
    {
        TV_LOG_WARNING(1, "  Added PopUpContent %s", GetPath().c_str());
        SetPosition(vec2{0.0f, 0.0f});
    }
    else if (className == kContentZoomKind)
    {
        TV_LOG_WARNING(1, "  Added ZoomContent %s", GetPath().c_str());
        if (scene->IsAllowCustomSizeZooms())
        {
            const vec2 size = scene->GetDefaultZoomSize();
            // Half the difference centres the content: a default size of 800 by 600 and a content
            // of 600 by 400 give a move of (100, 100). Content larger than the default gets a
            // negative move.
            Move(vec2{(size.x - GetWidth()) * 0.5f, (size.y - GetHeight()) * 0.5f});
        }
    }
    else if (className == kContentMiniZoomKind)
    {
        TV_LOG_WARNING(1, "  Added MiniZoomContent %s", GetPath().c_str());
        SetPosition(vec2{0.0f, 0.0f});
    }
}

void CZoomContent::ReturnHome()
{
    if (std::shared_ptr<CHierarchyObject> home = m_HomeNode.lock())
        MoveTo(home, false);
    // Cleared even when the home no longer exists and nothing was moved, so the next
    // AddToZoomScene notes the parent of that time.
    m_HomeNode = reference_ptr<CHierarchyObject>();
}

void CZoomContent::PlayHideSound()
{
    PlayGameSound(m_HideSound);
}

void CZoomContent::PlayShowSound()
{
    PlayGameSound(m_ShowSound);
}

void CZoomContent::DecExpiredCounter()
{
    // A counter at 0 or below is not counted down, so "OnExpired" fires here only on the step from
    // 1 to 0. Starting from 3, the third call closes the zoom and the first two only count.
    if (m_ExpiredCounter <= 0)
        return;
    // Holds the content until the end of the call, since an "OnExpired" action may destroy it.
    std::shared_ptr<CZoomContent> self = GetSelfAs<CZoomContent>();
    --m_ExpiredCounter;
    TV_LOG_WARNING(1, "DecExpiredCounter: %i", static_cast<int>(m_ExpiredCounter));
    if (m_ExpiredCounter != 0)
        return;
    TV_LOG_WARNING(1, "Try to hide zoom");
    // The scene is asked to hide before the actions run, so they start with the closing already
    // requested.
    Hide();
    FireActions("OnExpired");
}

void CZoomContent::FireExpiredIfLast()
{
    // Fires the actions while the counter still stands at 1 and does not lower it; any other value
    // does nothing.
    if (m_ExpiredCounter == 1)
        FireActions("OnExpired");
}

namespace
{
// The logic objects below the content, the content itself left out.
void ForEachLogicObjectBelow(const CHierarchyObject& content, void (CLogicObject::*hook)())
{
    std::shared_ptr<CHierarchyObjectCollection> objects =
        content.CollectDescendantsOfType(CLogicObject::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; objects && i < objects->GetCount(); ++i)
    {
        std::shared_ptr<CLogicObject> object = DynamicCast<CLogicObject>(objects->GetAt(i));
        if (object && object.get() != &content)
            (object.get()->*hook)();
    }
}
} // namespace

void CZoomContent::OnZoomShown()
{
    ForEachLogicObjectBelow(*this, &CLogicObject::OnZoomShowed);
    // The labels are laid out again only after the objects below have run their hooks, so what
    // those changed is taken into account.
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->RelayoutLabels();
}

void CZoomContent::OnZoomHidden()
{
    ForEachLogicObjectBelow(*this, &CLogicObject::OnZoomHidden);
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->RelayoutLabels();
}

void CZoomContent::OnZoomHiding()
{
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->OnZoomClosing();
}

bool CZoomContent::ContainsHOInstance() const
{
    // Only direct children count: an instance nested one level deeper does not make this an HO
    // zoom.
    for (CHierarchyObject* child : GetChildren())
    {
        if (child->IsKindOf(CHOInstance::GetStaticTypeInfoPtr()))
            return true;
    }
    return false;
}

std::shared_ptr<CHierarchyObject2D> CZoomContent::FindVisibleImageButton(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return nullptr;
    // The class is looked up by name and may be unregistered; any CButton will do then. The first
    // visible button in collection order is returned, and the root itself does not count.
    std::shared_ptr<CClassTypeInfo> buttonClass = FindTypeInfo("CImageButton");
    if (!buttonClass)
        buttonClass = CButton::GetStaticTypeInfo();
    std::shared_ptr<CHierarchyObjectCollection> buttons = root->CollectDescendantsOfType(buttonClass.get());
    for (uint32_t i = 0; buttons && i < buttons->GetCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> button = buttons->GetAt(i);
        if (button && button != root && button->IsVisible())
            return DynamicCast<CHierarchyObject2D>(button);
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject2D> CZoomContent::FindCloseButton() const
{
    // Asks for the scene that is open now, not the one this content lies in, so the answer is null
    // while no zoom is open.
    std::shared_ptr<CZoomScene> scene = CZoomScene::GetOpenZoomScene();
    if (!scene)
        return nullptr;
    // The scene's frame is searched before the content, so a visible frame button wins over one
    // placed inside. With a custom frame only the content is searched.
    if (!m_UseCustomFrame)
    {
        std::shared_ptr<CHierarchyObject> frame = m_ShowParams.isHOZoom ? scene->GetMiniHOFrame() : scene->GetFrame();
        if (std::shared_ptr<CHierarchyObject2D> button = FindVisibleImageButton(frame))
            return button;
    }
    return FindVisibleImageButton(GetSelfAs<CHierarchyObject>());
}

// ---- CMiniZoomContent ----------------------------------------------------------------------------------

bool CMiniZoomContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CHierarchyObject2D> CMiniZoomContent::FindCloseButton() const
{
    std::shared_ptr<CZoomScene> scene = CZoomScene::GetOpenZoomScene();
    if (!scene)
        return nullptr;
    std::shared_ptr<CHierarchyObject> node = scene->GetMiniZoomNode();
    // The search starts one level above the mini zoom node, so that buttons lying beside the node
    // are found too.
    if (std::shared_ptr<CHierarchyObject2D> button = FindVisibleImageButton(node ? node->GetParent() : nullptr))
        return button;
    return FindVisibleImageButton(GetSelfAs<CHierarchyObject>());
}

// ---- CPopUpContent -------------------------------------------------------------------------------------

CPopUpContent::CPopUpContent()
{
    // Replaces the sounds that the base class plays in PlayShowSound and PlayHideSound.
    m_ShowSound = kPopUpShowSound;
    m_HideSound = kPopUpHideSound;
}

bool CPopUpContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CHierarchyObject2D> CPopUpContent::FindCloseButton() const
{
    // Neither an open scene nor its frame matters here: a pop-up is closed only by a button of its
    // own.
    return FindVisibleImageButton(GetSelfAs<CHierarchyObject>());
}

void CPopUpContent::LoadResources()
{
    TV_PROFILE_SCOPE("PopUpContent::LoadResources");
    // A hidden pop-up skips loading; OnVisibilityChange catches up on it when the pop-up first
    // becomes visible.
    if (!IsVisible())
        return;
    CZoomContent::LoadResources();
    m_ResourcesLoaded = true;
}

void CPopUpContent::OnVisibilityChange()
{
    CZoomContent::OnVisibilityChange();
    const bool visible = IsVisible();
    // The flag pairs each load with one unload, so repeated notices with the same visibility do
    // nothing. The load is made straight on the base class, past the visibility test of the
    // override above.
    if (visible && !m_ResourcesLoaded)
    {
        CZoomContent::LoadResources();
        m_ResourcesLoaded = true;
    }
    else if (!visible && m_ResourcesLoaded)
    {
        CZoomContent::UnloadResources();
        m_ResourcesLoaded = false;
    }
}

void CPopUpContent::CloseAll(const std::shared_ptr<CHierarchyObject>& zoomScene, bool ownZoom)
{
    // The flag is passed on inverted: ownZoom true calls ClosePopUps with false. Null, or an
    // object that is no zoom scene, is ignored.
    if (std::shared_ptr<CZoomScene> scene = DynamicCast<CZoomScene>(zoomScene))
        scene->ClosePopUps(!ownZoom);
}
} // namespace Tovra
