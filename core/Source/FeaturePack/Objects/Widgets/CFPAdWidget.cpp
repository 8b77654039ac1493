/*
 * Keeps the platform's ad banner in step with the scene. Size comes from the ads service, position
 * from the placement, and each change of location or dialog state ends in ShowBanner or
 * HideBanner, which tell the service first and raise the content event after. The service is
 * looked up afresh for each operation, so it may be absent at one call and present at the next.
 * Dialog news arrives through triggers of the project, connected on creation or load and
 * disconnected on destruction. A separate placeholder image stands in for the banner in data-only
 * hierarchies.
 */
#include "core/Source/FeaturePack/Objects/Widgets/CFPAdWidget.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/FeaturePack/IAdsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/Objects/Widgets/FeaturePackWidgetsShared.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IProperty.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPAdWidget, 0)

namespace
{
constexpr const char* kAdTextureName = "Texture Name";
constexpr const char* kAdOnStart = "OnStart";
constexpr const char* kAdOnStop = "OnStop";
constexpr const char* kAdOnSkip = "OnSkip";
constexpr const char* kAdOnPause = "OnPause";
constexpr const char* kAdOnResume = "OnResume";
constexpr const char* kAdDoShowDialogNotify = "DoShowDialogNotify";
constexpr const char* kAdDoHideDialogNotify = "DoHideDialogNotify";

// Filled in by RegisterMembers and compared in OnPropertyChange to tell which field was edited;
// until registration has run they identify nothing.
SFieldHandle s_PlaceAtTopField;
SFieldHandle s_TextureNameField;
SFieldHandle s_BlendModeField;

std::shared_ptr<IAdsService> Ads()
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    return pack ? pack->GetAdsService() : nullptr;
}
} // namespace

bool CFPAdWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_PlaceAtTopField.Set(type->AddField(CreateField("", "Place at the top", &CFPAdWidget::m_PlaceAtTop)));
    s_TextureNameField.Set(
        type->AddField(CreateField("", kAdTextureName, &CFPAdWidget::m_TextureName)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for this object."));
    s_BlendModeField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Alpha Blend Mode", &CFPAdWidget::m_BlendMode),
                                     kFieldPickedFromList)) |
        FieldDescription("The texture will blend with the background using the selected method."));
    // Each event gets a field for its action list and a trigger under the same name, which is what
    // lets Raise serve both with one string. An event missing from this list would have neither.
    for (const char* event : {kAdOnStart, kAdOnStop, kAdOnSkip, kAdOnPause, kAdOnResume})
    {
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
        type->AddTrigger(CreateTrigger<>(event));
    }
    type->AddFunction(CreateFunction(kAdDoShowDialogNotify, &CFPAdWidget::DoShowDialogNotify));
    type->AddFunction(CreateFunction(kAdDoHideDialogNotify, &CFPAdWidget::DoHideDialogNotify));
    return true;
}

void CFPAdWidget::Raise(const char* event)
{
    FireTrigger(event);
    FireActions(event);
}

void CFPAdWidget::SetTexture(const std::string& name)
{
    // Through the property, so the placeholder follows as for an edit.
    if (const std::shared_ptr<IProperty> property = FindProperty(kAdTextureName, ""))
        property->SetValueFromText(name.c_str());
}

// Moves the widget and then tells the service the same placement. With a visible area from 0 to
// 1024 across and a width of 768, x is (1024 - 768) * 0.5 = 128; with a lower edge at 600 and a
// height of 75, the bottom placement gives y = 525. The size must therefore be set before this is
// called.
void CFPAdWidget::SetPlacement(int32_t placement)
{
    rect visible;
    // With no visible area there is nothing to centre in: the widget stays where it is and the
    // service isn't told either.
    if (!FindVisibleSceneRect(*this, visible))
        return;
    const float x = visible.left + ((visible.right - visible.left) - GetWidth()) * 0.5f;
    vec2 position{0.0f, 0.0f};
    if (placement == 0 || placement == kPlacementTop)
        position = vec2{x, visible.top};
    else if (placement == kPlacementBottom)
        position = vec2{x, visible.bottom - GetHeight()};
    // The base class has to be named: this class overrides SetPosition to do nothing, so an
    // unqualified call would leave the widget unmoved.
    CHierarchyObject2D::SetPosition(position);
    if (const std::shared_ptr<IAdsService> ads = Ads())
        ads->SetPlacement(placement);
}

// The argument is ignored; the call only leaves a warning in the log.
void CFPAdWidget::SetOrientation(int32_t)
{
    TV_LOG_WARNING(
        1, "Changing orientation of FPAdWidget is currently not supported. Only Landscape is available.");
}

void CFPAdWidget::Pause()
{
    // The event follows the service call and depends on it: with no service nothing was paused, so
    // content hears nothing. Resume and Skip keep the same rule.
    if (const std::shared_ptr<IAdsService> ads = Ads())
    {
        ads->PauseBanner();
        Raise(kAdOnPause);
    }
}

void CFPAdWidget::Resume()
{
    if (const std::shared_ptr<IAdsService> ads = Ads())
    {
        ads->ResumeBanner();
        Raise(kAdOnResume);
    }
}

void CFPAdWidget::Skip()
{
    if (const std::shared_ptr<IAdsService> ads = Ads())
    {
        ads->SkipBanner();
        Raise(kAdOnSkip);
    }
}

void CFPAdWidget::ShowBanner(IAdsService& ads)
{
    // Placed again on each showing, so the service has the current placement before the banner
    // appears.
    SetPlacement(OwnPlacement());
    ads.ShowBanner();
    Raise(kAdOnStart);
}

void CFPAdWidget::HideBanner(IAdsService& ads)
{
    ads.HideBanner();
    Raise(kAdOnStop);
}

// A dialog opening hides the banner. The project's trigger isn't tied to one scene, hence the test
// that this widget's own hierarchy is the active one.
void CFPAdWidget::DoShowDialogNotify()
{
    if (!IsInActiveHierarchy(*this))
        return;
    if (const std::shared_ptr<IAdsService> ads = Ads())
        HideBanner(*ads);
}

void CFPAdWidget::DoHideDialogNotify()
{
    if (!IsInActiveHierarchy(*this))
        return;
    if (const std::shared_ptr<IAdsService> ads = Ads())
        ShowBanner(*ads);
}

void CFPAdWidget::EnterLocation()
{
    if (const std::shared_ptr<IAdsService> ads = Ads())
        ShowBanner(*ads);
}

void CFPAdWidget::LeaveLocation()
{
    if (const std::shared_ptr<IAdsService> ads = Ads())
        HideBanner(*ads);
}

void CFPAdWidget::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
    // The field properties take no editor lock: the banner's size and place are kept by the widget itself.
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
}

void CFPAdWidget::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    // The size is settled before the placement below, which centres by width and puts the bottom
    // banner by height.
    if (const std::shared_ptr<IAdsService> ads = Ads())
    {
        SetWidth(static_cast<float>(ads->GetBannerWidth()));
        SetHeight(static_cast<float>(ads->GetBannerHeight()));
    }
    else
    {
        SetWidth(kDefaultWidth);
        SetHeight(kDefaultHeight);
    }
    // While loading, the steps below are left to OnLoad, which does the same three once the base
    // load has run.
    if (loading)
        return;
    SetPlacement(OwnPlacement());
    CreatePlaceholder();
    ConnectDialogNotify();
}

void CFPAdWidget::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    SetPlacement(OwnPlacement());
    CreatePlaceholder();
    ConnectDialogNotify();
}

void CFPAdWidget::Destroy()
{
    // Connections and image go before the base class tears the object down, while the widget can
    // still be named as receiver and remove its own drawable.
    DisconnectDialogNotify();
    DropPlaceholder();
    CHierarchyObject2D::Destroy();
}

void CFPAdWidget::CreatePlaceholder()
{
    // Safe to call repeatedly in the sense that an existing placeholder is kept; no image name
    // means no placeholder.
    if (m_TextureName.empty() || m_Placeholder)
        return;
    const std::shared_ptr<IGfxObject2D> drawable = AddImage2D();
    IGfxImage2D* image = drawable ? drawable->AsImage2D() : nullptr;
    if (image == nullptr)
        return;
    // This pointer shares ownership with the drawable but points at its image interface, so
    // holding the placeholder keeps the whole drawable alive.
    m_Placeholder = std::shared_ptr<IGfxImage2D>(drawable, image);
    m_Placeholder->SetBlendMode(static_cast<int32_t>(m_BlendMode));
    m_Placeholder->SetTransform(GetTransformation());
    m_Placeholder->SetSize(GetWidth(), GetHeight());
    m_Placeholder->SetTexture(m_TextureName);
    m_Placeholder->SetVisible(IsVisible());
}

void CFPAdWidget::DropPlaceholder()
{
    if (!m_Placeholder)
        return;
    // RemoveGfx takes the general drawable type, so the image is converted back with the same
    // shared ownership.
    RemoveGfx(std::shared_ptr<IGfxObject2D>(m_Placeholder, static_cast<IGfxObject2D*>(m_Placeholder.get())));
    m_Placeholder.reset();
}

void CFPAdWidget::ConnectDialogNotify()
{
    const std::shared_ptr<CProject> project = FindProjectOf(*this);
    // A widget outside any project gets no dialog news; it still shows and hides with its
    // location.
    if (!project)
        return;
    // Unique: each load would otherwise add one more pair of connections to the project.
    project->ConnectUniqueTriggerTo("OnShowDialog", this, kAdDoShowDialogNotify);
    project->ConnectUniqueTriggerTo("OnHideDialog", this, kAdDoHideDialogNotify);
    // Remembered weakly, so that disconnecting reaches the project that was connected, whatever
    // FindProjectOf would answer later, and doesn't keep that project alive.
    m_NotifyingProject = project;
}

void CFPAdWidget::DisconnectDialogNotify()
{
    if (const std::shared_ptr<CRttiClass> project = m_NotifyingProject.lock())
    {
        project->DisconnectTriggerFrom("OnShowDialog", this, kAdDoShowDialogNotify);
        project->DisconnectTriggerFrom("OnHideDialog", this, kAdDoHideDialogNotify);
    }
    m_NotifyingProject.reset();
}

// Reacts after the member has taken its new value. The branches decide both what is adjusted and
// whether the base class hears of the edit; a field that no branch names isn't passed on.
void CFPAdWidget::OnPropertyChange(const CClassField* field)
{
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_PlaceAtTopField.IsNumber(number))
    {
        SetPlacement(OwnPlacement());
        CHierarchyObject2D::OnPropertyChange(field);
    }
    else if (s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number))
    {
        // The size is the banner's: an edit of it is undone, to the service's size or to the default one.
        const std::shared_ptr<IAdsService> ads = Ads();
        // The member is written directly, replacing what the edit put there. The base class is
        // told of the edit only when a service supplied the size.
        if (s_WidthField.IsNumber(number))
            m_Width = ads ? static_cast<float>(ads->GetBannerWidth()) : kDefaultWidth;
        else
            m_Height = ads ? static_cast<float>(ads->GetBannerHeight()) : kDefaultHeight;
        if (ads)
            CHierarchyObject2D::OnPropertyChange(field);
    }
    else if (s_VisibleField.IsNumber(number))
    {
        CHierarchyObject2D::OnPropertyChange(field);
    }
    else if (s_TextureNameField.IsNumber(number))
    {
        // Three cases: a cleared name removes the image, a new name is put on the existing image,
        // and a first name creates one.
        if (m_TextureName.empty())
            DropPlaceholder();
        else if (m_Placeholder)
            m_Placeholder->SetTexture(m_TextureName);
        else
            CreatePlaceholder();
        CHierarchyObject2D::OnPropertyChange(field);
    }
    else if (s_BlendModeField.IsNumber(number))
    {
        if (!m_Placeholder)
            return;
        m_Placeholder->SetBlendMode(static_cast<int32_t>(m_BlendMode));
        CHierarchyObject2D::OnPropertyChange(field);
    }
}

// Visible only in a data-only hierarchy, and there only if the base class agrees. In a running
// game, or with no hierarchy, the widget is never drawn and the banner itself comes from the
// platform.
bool CFPAdWidget::IsVisible() const
{
    if (m_pHierarchy == nullptr || !m_pHierarchy->IsDataOnly())
        return false;
    return CHierarchyObject2D::IsVisible();
}
} // namespace Tovra
