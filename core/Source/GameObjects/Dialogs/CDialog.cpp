/*
 * Shows a dialog in the project's active hierarchy and brings it back when it hides. ShowDialog
 * moves a dialog that lives elsewhere into a scene of that hierarchy, converts its position and
 * scale, and hands it to the hierarchy's dialog stack. HideDialog only requests the close; Hide
 * does the undoing: off the stack, back home, placement restored. The two halves share
 * m_HomeHierarchy, set while the dialog is away from home, and m_PlacementSaved, set while there
 * is a placement to put back. An optional backdrop image follows the dialog's visibility and
 * colour.
 */
#include "core/Source/GameObjects/Dialogs/CDialog.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kScreenBackgroundTexture = "_whiteTex.png";
constexpr const char* kScreenBackgroundField = "Screen Background";
constexpr const char* kScreenBackgroundColorField = "Screen Background Color";

// The scene a dialog from elsewhere is shown in: the first 2-D scene in or below the root's last child that
// has one, so that the dialog is drawn over the hierarchy's top scene.
std::shared_ptr<CHierarchyObject> DialogDestinationScene(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy.GetRoot();
    if (!root)
        return nullptr;
    // Children are tried from last to first. The index runs one above the position, so the
    // unsigned counter can stop at 0 instead of wrapping round.
    for (uint32_t index = root->GetChildCount(); index > 0; --index)
    {
        std::shared_ptr<CHierarchyObject> child = root->GetChild(index - 1);
        if (!child)
            continue;
        if (child->IsKindOf(CBaseScene2D::GetStaticTypeInfoPtr()))
            return child;
        std::shared_ptr<CHierarchyObjectCollection> scenes =
            child->CollectDescendantsOfType(CBaseScene2D::GetStaticTypeInfoPtr());
        if (scenes && scenes->GetCount() > 0)
            return scenes->GetAt(0);
    }
    return nullptr;
}

// A moved dialog takes its pictures along: it loads them in a hierarchy that has its own loaded, and lets
// them go when it leaves one.
void LoadDialogResources(const std::shared_ptr<CHierarchyObject>& object, bool load)
{
    if (!object)
        return;
    // An object loads before its children, and OnLoadResources is called on it only after the
    // whole subtree below has loaded. Unloading walks the same way but has no closing call.
    if (load)
        object->LoadResources();
    else
        object->UnloadResources();
    for (uint32_t index = 0; index < object->GetChildCount(); ++index)
        LoadDialogResources(object->GetChild(index), load);
    if (load)
        object->OnLoadResources();
}

vec2 Times(const vec2& a, const vec2& b)
{
    return vec2{a.x * b.x, a.y * b.y};
}

// A zero divisor gives 0 on its axis instead of an infinity or a NaN: {1024, 768} over {2048, 0}
// is {0.5, 0}.
vec2 Over(const vec2& a, const vec2& b)
{
    return vec2{b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f};
}

// Scene units per screen pixel, per axis: the scene's reference size over its view.
vec2 ReferenceRatio(const CBaseScene2D& scene)
{
    // A reference width of 1024 on a view 2048 wide gives 0.5 for x. A view with no size yet gives
    // 0.
    return Over(scene.GetScreenSize(), scene.GetViewSize());
}

std::shared_ptr<CProject> ProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}

IGfxImage2D* AsImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}
} // namespace

CDialog::CDialog() = default;

CDialog::~CDialog() = default;

bool CDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Treat as FullScreen Dialog", &CDialog::m_FullScreen)) |
        FieldDescription("When selected, no objects behind dialog will render.");
    type->AddField(CreateField("", "Permanent Dialog", &CDialog::m_Permanent)) |
        FieldDescription("When selected, dialog will not hide when entering background.");
    type->AddField(CreateField("", "Allow Reversed Buttons", &CDialog::m_AllowReversedButtons)) |
        FieldDescription("When selected, dialog Ok/Cancel buttons change positions automaticly");
    type->AddField(CreateField("", kScreenBackgroundField, &CDialog::m_ScreenBackground)) |
        FieldDescription("When selected, the background will be stretched to fill the screen.");
    type->AddField(CreateField("", kScreenBackgroundColorField, &CDialog::m_BackgroundColor)) |
        FieldDescription("Select the color value from the pallete or edit the primaries directly.");
    type->AddField(CreateField("", "Show Effect Type", &CDialog::m_ShowEffect)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Show Effect Interpolation", &CDialog::m_ShowInterpolation)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Hide Effect Type", &CDialog::m_HideEffect)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Hide Effect Interpolation", &CDialog::m_HideInterpolation)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Widget Over Sound", &CDialog::m_OverSound));
    type->AddField(CreateField("", "Widget Click Sound", &CDialog::m_ClickSound));
    type->AddField(CreateField("", "Exit Widget", &CDialog::m_ExitWidget));
    type->AddField(CreateField("", "Buttons Already Reversed", &CDialog::m_ButtonsAlreadyReversed)) |
        FieldFlags(kFieldReadOnly);
    for (const char* name : {"OnCancel", "OnAccept", "OnOpen"})
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    // ConnectButton reaches these handlers by their registered strings, so a name changed here has
    // to change at the connecting calls too.
    type->AddFunction(CreateFunctionDef("OnExitClick", &CDialog::OnExitClick));
    type->AddFunction(CreateFunctionDef("OnWidgetOver", &CDialog::OnWidgetOver));
    for (const char* name : {"OnDialogHide", "OnDialogHiden", "OnCancel", "OnAccept"})
        type->AddTrigger(CreateTrigger<>(name));
    return true;
}

// ---- Showing and hiding ------------------------------------------------------------------------------------

void CDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds)
{
    if (!hierarchy || m_pHierarchy == nullptr)
        return;
    std::shared_ptr<CHierarchy> target = hierarchy;
    // The hierarchy passed in counts only when the project has no active one or both are the same.
    if (std::shared_ptr<CProject> project = ProjectOf(*this))
    {
        std::shared_ptr<CHierarchy> active = std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy());
        if (active && active != target)
        {
            TV_LOG_INFO(1, "Invoking dialog on hierarchy other than current. Force current.");
            target = active;
        }
    }
    // Looked up before any move: afterwards the parent scene may be the destination's, while the
    // current position and scale belong to the scene the dialog was set in.
    const std::shared_ptr<CBaseScene2D> homeScene = FindParentScene(this);
    // A live home pointer means the dialog is still away from home and has not been hidden.
    // Showing it again would overwrite both the way back and the saved placement.
    if (!m_HomeHierarchy.expired())
    {
        TV_LOG_ERROR(1, "Dialog already shown: %s", GetName().c_str());
        return;
    }
    std::shared_ptr<CDialog> self = GetSelfAs<CDialog>();
    // Shown on its own stack already: the stack refuses it, and the placement it has now (perhaps halfway
    // through its effect) must not become the one its hide restores. The show is still reported.
    if (m_pHierarchy == target.get() && target->IsDialogShown(self))
    {
        target->ShowDialog(self, seconds);
        SetLayerRecursive(kDialogLayer);
        InvalidateTransformation();
        TV_LOG_INFO(1, "ShowDialog: %s", GetName().c_str());
        return;
    }
    if (m_pHierarchy != target.get())
    {
        std::shared_ptr<CHierarchy> home = GetHierarchy();
        // Remembered before the move, since afterwards the dialog's own hierarchy is no guide
        // back. Hide uses it to return the dialog.
        m_HomeHierarchy = home;
        std::shared_ptr<CHierarchyObject> scene = DialogDestinationScene(*target);
        if (!scene)
        {
            // The dialog is not moved in this case; the hierarchy that still holds it shows it
            // further down.
            TV_LOG_ERROR(1, "Can't find scene in destinaion hierarchy!");
        }
        else
        {
            // Loading is needed only when the destination has its resources loaded and the home
            // had not. A dialog from a loaded home brings its pictures with it.
            const bool homeLoaded = home->AreResourcesLoaded();
            if (home->MoveObject(self, scene, false) && target->AreResourcesLoaded() && !homeLoaded)
                LoadDialogResources(self, true);
        }
    }
    if (IGfxImage2D* background = AsImage(m_Background))
    {
        const SScreenSize& screen = CProject::GetBaseScreenSize();
        background->SetSize(static_cast<float>(screen.m_Width), static_cast<float>(screen.m_Height));
        background->SetVisible(true);
    }
    // The placement is kept in screen pixels, so that the dialog stands where it stood whichever scene it is
    // shown in, and comes back to it when it hides.
    m_SavedPosition = GetPosition();
    m_SavedScale = GetScale();
    // The scale is multiplied by the home scene's ratio here and divided by the current scene's
    // ratio below. With 0.5 on both sides, a scale of 1 is saved as 0.5 and set as 1 again.
    // Without a home scene the raw values are saved.
    if (homeScene)
    {
        m_SavedPosition = homeScene->SceneToView(m_SavedPosition);
        m_SavedScale = Times(m_SavedScale, ReferenceRatio(*homeScene));
    }
    // Tells Hide that there is a placement to restore; without it Hide leaves position and scale
    // alone.
    m_PlacementSaved = true;
    if (const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this))
    {
        SetPosition(scene->ViewToScene(m_SavedPosition));
        SetScale(Over(m_SavedScale, ReferenceRatio(*scene)));
    }
    const int32_t platform = SceneServices().m_Environment ? SceneServices().m_Environment->GetPlatform() : 0;
    // The flag stops a second swap, which at the next show would put the buttons back in their
    // first order. It is also a registered field, so a dialog loaded with it set is left as it is.
    if ((platform == 1 || platform == 2 || platform == 3) && m_AllowReversedButtons && !m_ButtonsAlreadyReversed)
    {
        SwapButtons();
        m_ButtonsAlreadyReversed = true;
    }
    // The hierarchy that holds the dialog by now does the showing, which need not be the one
    // passed in.
    if (m_pHierarchy != nullptr)
        m_pHierarchy->ShowDialog(self, seconds);
    SetLayerRecursive(kDialogLayer);
    InvalidateTransformation();
    TV_LOG_INFO(1, "ShowDialog: %s", GetName().c_str());
}

// Asks the hierarchy to take the dialog down and then fires OnDialogHide. The move home and the
// placement are left to Hide, which fires OnDialogHiden, so a listener that needs the dialog back
// in its place must not rely on the first event.
void CDialog::HideDialog(bool cancel, float seconds)
{
    TV_LOG_INFO(1, "HideDialog: %s", GetName().c_str());
    if (m_pHierarchy != nullptr)
        m_pHierarchy->HideDialog(GetSelfAs<CDialog>(), cancel, seconds);
    FireEvent("OnDialogHide");
}

void CDialog::Hide()
{
    // While this flag is set the whole tear-down is skipped: no event, no removal from the stack
    // and no move home.
    if (m_HidingAtOnce)
        return;
    CPanel::Hide();
    TV_LOG_INFO(1, "DialogHiden: %s", GetName().c_str());
    FireEvent("OnDialogHiden");
    std::shared_ptr<CDialog> self = GetSelfAs<CDialog>();
    // Done before the move home, while m_pHierarchy is still the hierarchy whose stack the dialog
    // is on.
    if (m_pHierarchy != nullptr)
        m_pHierarchy->RemoveDialog(self);
    if (std::shared_ptr<CHierarchy> home = m_HomeHierarchy.lock(); home && m_pHierarchy != nullptr)
    {
        // The member is cleared before the move, and the local pointer keeps the home alive until
        // the work here is done.
        m_HomeHierarchy.reset();
        // Read before the move, because afterwards m_pHierarchy may already be the home. Pictures
        // are let go only when the hierarchy being left was loaded and the home is not, the mirror
        // of the load in ShowDialog.
        const bool loaded = m_pHierarchy->AreResourcesLoaded();
        if (m_pHierarchy->MoveObject(self, home->GetRoot(), false) && loaded && !home->AreResourcesLoaded())
            LoadDialogResources(self, false);
    }
    m_HomeHierarchy.reset();
    if (m_Background)
        m_Background->SetVisible(false);
    // A dialog that was never shown keeps where content put it.
    if (!m_PlacementSaved)
        return;
    // Cleared so that another Hide without a show in between does not put old values over a
    // placement set since.
    m_PlacementSaved = false;
    // The scene is looked up again after the move, so the conversion uses the one the dialog
    // stands in now.
    if (const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this))
    {
        SetScale(Over(m_SavedScale, ReferenceRatio(*scene)));
        SetPosition(scene->ViewToScene(m_SavedPosition));
    }
    else
    {
        SetScale(m_SavedScale);
        SetPosition(m_SavedPosition);
    }
}

void CDialog::OnExitClick()
{
    CloseWithClick(true);
}

void CDialog::CloseWithClick(bool cancel)
{
    // The click is heard even if the dialog stays: HideDialog is virtual, and an override may
    // refuse to close.
    PlayClickSound();
    HideDialog(cancel, kDialogTime);
}

void CDialog::OnWidgetOver()
{
    if (!m_OverSound.empty())
        FindSound(m_OverSound);
}

void CDialog::PlayClickSound() const
{
    if (!m_ClickSound.empty())
        FindSound(m_ClickSound);
}

// Null stands both for no profile manager and for no active profile, so callers can treat either
// as having no player.
std::shared_ptr<CProfile> CDialog::ActiveProfile()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

std::shared_ptr<CDialog> CDialog::FindDialogType(const std::string& className) const
{
    std::shared_ptr<CProject> project = ProjectOf(*this);
    // A dialog that has no project of its own falls back on the one in the scene services.
    if (!project)
        project = std::dynamic_pointer_cast<CProject>(SceneServices().m_Project.lock());
    std::shared_ptr<CDialog> found = project ? project->FindDialog(className) : nullptr;
    if (!found)
        TV_LOG_ERROR(1, "Failed to find dialog: %s!", className.c_str());
    return found;
}

void CDialog::SwapButtonPositions(const std::shared_ptr<CWidget>& ok, const std::shared_ptr<CWidget>& cancel,
                                  const CHierarchyObject* context)
{
    if (context == nullptr || !ok || !cancel)
        return;
    // Positions are exchanged only between widgets of one parent; with different parents both stay
    // put after the error line.
    if (ok->GetParentPtr() != cancel->GetParentPtr())
    {
        TV_LOG_ERROR(1, "OK and Cancel buttons have different parents! %s", context->GetPath().c_str());
        return;
    }
    const vec2 okPosition = ok->GetPosition();
    ok->SetPosition(cancel->GetPosition());
    cancel->SetPosition(okPosition);
}

// Connects the click to the handler registered under the given name, and the mouse entering to the
// hover sound. An empty reference is passed over, so a dialog may leave out a button.
void CDialog::ConnectButton(const reference_ptr<CWidget>& button, const char* function)
{
    if (std::shared_ptr<CWidget> widget = button.lock())
    {
        widget->ConnectUniqueTriggerTo("OnClick", this, function);
        widget->ConnectUniqueTriggerTo("OnMouseEnter", this, "OnWidgetOver");
    }
}

// ---- Background and drawing ----------------------------------------------------------------------------

void CDialog::UpdateBackground()
{
    // Turning the option off removes the image from the drawables as well as dropping the pointer,
    // so switching it in the editor takes effect at once.
    if (!m_ScreenBackground)
    {
        if (m_Background)
        {
            RemoveGfx(m_Background);
            m_Background.reset();
        }
        return;
    }
    // The image is made once and starts hidden. ShowDialog makes it visible and sets its size
    // again, and Hide conceals it, so a loaded but unshown dialog does not cover the screen.
    if (!m_Background)
    {
        m_Background = AddImage2D();
        if (IGfxImage2D* image = AsImage(m_Background))
        {
            const SScreenSize& screen = CProject::GetBaseScreenSize();
            image->SetBlendMode(GFX_BLEND_ALPHA);
            image->SetTexture(kScreenBackgroundTexture);
            image->SetVisible(false);
            image->SetSize(static_cast<float>(screen.m_Width), static_cast<float>(screen.m_Height));
            // Drawn from the screen's origin whatever the dialog's own transform.
            image->SetAbsoluteTransform(matrix4());
        }
    }
    // Runs for a new image and an existing one alike, so a changed colour needs no rebuilding.
    if (m_Background)
        m_Background->SetColor(MultiplyColors(m_BackgroundColor, GetColorAbsolute()));
}

void CDialog::UpdateGfx(bool unused)
{
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    // Taken before the panel's own update and used twice: as the minimum order given to the
    // renderer and as the backdrop's own order. The backdrop therefore sits exactly at the minimum
    // and not below it.
    const int32_t order = renderer ? renderer->NextRenderOrder() : 0;
    // A fading full-screen dialog lets what is behind it show through.
    if (m_FullScreen && renderer && IsVisible() && !IsFading())
    {
        if (std::shared_ptr<IGfxRenderer> full = SceneServices().m_Renderer)
            full->RaiseQueueMinimum(static_cast<uint32_t>(GetLayer()), static_cast<uint32_t>(order));
    }
    CPanel::UpdateGfx(unused);
    if (m_Background)
        m_Background->SetRenderOrder(static_cast<uint32_t>(order));
}

void CDialog::UpdateGfxColor()
{
    CPanel::UpdateGfxColor();
    // The backdrop's colour is a product with the dialog's absolute colour, so it has to be worked
    // out again here or it would keep its old tint when the dialog's colour changes.
    if (m_Background)
        m_Background->SetColor(MultiplyColors(m_BackgroundColor, GetColorAbsolute()));
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void CDialog::OnLoad()
{
    CPanel::OnLoad();
    UpdateBackground();
    // In the editor the exit widget stays unconnected, so clicking it there does not close the
    // dialog.
    if (!IsInEditor())
        ConnectButton(m_ExitWidget, "OnExitClick");
}

void CDialog::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // The comparison uses the same constants the fields were registered with, so renaming a field
    // cannot break it. A null field leaves the backdrop untouched.
    if (field != nullptr &&
        (field->GetName() == kScreenBackgroundField || field->GetName() == kScreenBackgroundColorField))
        UpdateBackground();
}

void CDialog::Destroy()
{
    // Destroying does not go through Hide: the way home is simply forgotten, with no move back and
    // no hide event from here.
    m_HomeHierarchy.reset();
    m_Background.reset();
    CPanel::Destroy();
}
} // namespace Tovra
