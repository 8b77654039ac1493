/*
 * Runs a puzzle embedded in an ordinary scene through launch, pause and finish, with m_Active and
 * m_Finished guarding each step. The held piece, its cursor image and the input filters form one
 * shared state, which pausing, finishing, an opening dialog, leaving the scene and the drop button
 * release through DropHoldObject. Animators advance from Update, and preparation happens once, at
 * the first location entry or launch. A hook child, made or found again on load, passes the hint
 * system's questions and actions on to the puzzle, which it has to lock at each use.
 */
#include "core/Source/Minigames/Core/CBaseInteractiveObject.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/MinigameEventNames.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseInteractiveObject, 0)
TV_RTTI_IMPLEMENT(CBaseInteractiveObjectHintHook, 0)

bool CBaseInteractiveObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBaseInteractiveObject;
    type->AddField(CreateField("", "Plays mechanics sounds", &C::m_PlaysMechanicsSounds));
    type->AddField(CreateField("", "Should use up hint", &C::m_ShouldUseUpHint));
    // DoLaunch, Finish and ShowHint pass these same strings to FireActions, so a renamed list has
    // to be renamed there too.
    for (const char* list : {"OnStart", "OnFinished", "OnShowHint"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("", "Active", &C::m_Active), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Finished", &C::m_Finished), kFieldReadOnly));
    // ListenForDialogs connects the project's trigger to this object by name, so the function has
    // to be registered under the same constant.
    type->AddFunction(CreateFunction(MinigameNames::kOpenDialogEvent, &C::OnOpenDialogCalled));
    for (const char* trigger : {MinigameNames::kStartedTrigger, MinigameNames::kStoppedTrigger, MinigameNames::kFinishedTrigger, MinigameNames::kSkippedTrigger})
        type->AddTrigger(CreateTriggerDef(trigger));
    return true;
}

CBaseInteractiveObject::CBaseInteractiveObject() = default;
CBaseInteractiveObject::~CBaseInteractiveObject() = default;

bool CBaseInteractiveObject::IsDataOnlyHierarchy() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// ---- Life ------------------------------------------------------------------------------------------------

void CBaseInteractiveObject::LaunchGame()
{
    if (IsDataOnlyHierarchy())
        return;
    DoLaunch();
}

void CBaseInteractiveObject::PrepareOnce()
{
    if (m_Prepared)
        return;
    InitializePuzzle();
    m_Prepared = true;
}

void CBaseInteractiveObject::DoLaunch()
{
    if (m_Active || m_Finished)
        return;
    // Preparation comes before the active flag, so InitializePuzzle runs while IsActive still
    // answers false. OnLaunch, the trigger and the actions come later and find a running puzzle.
    PrepareOnce();
    m_Active = true;
    TV_LOG_INFO(0, "Starting '%s' on hierarchy '%s'", GetClassName().data(),
                m_pHierarchy != nullptr ? m_pHierarchy->GetName().c_str() : "");
    OnLaunch();
    FireTrigger(MinigameNames::kStartedTrigger);
    FireActions("OnStart");
}

void CBaseInteractiveObject::Stop()
{
    // A second Stop, or one after Finish, returns here, so the stopped trigger fires once per
    // pause.
    if (!m_Active || m_Finished)
        return;
    m_Active = false;
    DropHoldObject();
    FireTrigger(MinigameNames::kStoppedTrigger);
}

void CBaseInteractiveObject::Finish()
{
    if (!m_Active || m_Finished)
        return;
    // Both flags change before anything is fired, so a handler that calls Finish, Stop or DoLaunch
    // again returns at the guard. Nothing in this class clears m_Finished, so DoLaunch turns a
    // solved puzzle away.
    m_Active = false;
    m_Finished = true;
    DropHoldObject();
    FireTrigger(MinigameNames::kFinishedTrigger);
    FireActions("OnFinished");
    if (m_PlaysMechanicsSounds)
        PlayGameSound(MinigameNames::kFinishingSound);
}

void CBaseInteractiveObject::Reset()
{
    TV_LOG_WARNING(0, "Reset function not implemented in this object %s", GetName().c_str());
}

void CBaseInteractiveObject::SimulateClick(const std::shared_ptr<CWidget>& item)
{
    CGameObject::SimulateClick(item);
    // The solved state is set up first, so the finished trigger and the "OnFinished" actions come
    // after the pieces are in place. Finish has its own guard and does nothing when the puzzle is
    // not running.
    SkipToSolution();
    Finish();
}

// ---- What the player holds -------------------------------------------------------------------------------

void CBaseInteractiveObject::SetHeldObject(const std::shared_ptr<CMinigameObject>& piece, bool followsPointer)
{
    // Records the piece and how it is shown, nothing more: a previously held piece is not dropped
    // here, and the cursor image and the input restriction are left to the caller.
    m_HeldObject = piece;
    m_HeldObjectFollowsPointer = followsPointer;
}

void CBaseInteractiveObject::DropHoldObject()
{
    if (!m_HeldObject)
        return;
    // A piece that follows the pointer needs just the cursor level removed. Otherwise its image is
    // the cursor: the empty name takes it away and also lifts the navigation block, and the piece
    // gets its texture back if its texture name is empty.
    if (m_HeldObjectFollowsPointer)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->RemoveCursor(kCarriedCursorLevel);
    }
    else
    {
        SetCarriedCursorImage(std::string());
        if (m_HeldObject->GetTextureName().empty())
            m_HeldObject->RestoreTexture();
    }
    // Released after RestoreTexture, which still needs the pointer. From here a further call
    // returns at the first test, so callers may drop without asking whether anything is held.
    m_HeldObject.reset();
    RestrictInputToPieces(false);
}

void CBaseInteractiveObject::SetCarriedCursorImage(const std::string& name, const vec2& hotSpot)
{
    // Navigation is switched just when an image appears or goes. From "" to "key" blocks it, from
    // "key" to "coin" changes the picture alone, and from "coin" to "" unblocks it.
    const bool wasShown = m_CarriedImage;
    m_CarriedImage = !name.empty();
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCarriedCursorLevel, name, vec2{1.0f, 1.0f}, hotSpot, 0.0f);
    if (m_CarriedImage != wasShown)
        BlockNavigationWidgets(m_CarriedImage);
}

void CBaseInteractiveObject::RestrictInputToPieces(bool restrict)
{
    MinigameInput::RestrictToPieces(restrict, "CBaseInteractiveObject");
}

void CBaseInteractiveObject::BlockNavigationWidgets(bool block)
{
    MinigameInput::BlockNavigation(block);
}

void CBaseInteractiveObject::OnOpenDialog()
{
    TV_LOG_INFO(4, "%s", MinigameNames::kOpenDialogEvent);
    DropHoldObject();
}

void CBaseInteractiveObject::ListenForDialogs()
{
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
    {
        // The trigger is connected through CRttiClass, not through the project interface, hence
        // the cast; a project that is no CRttiClass is passed over.
        if (auto* rtti = dynamic_cast<CRttiClass*>(project.get()))
            rtti->ConnectUniqueTriggerTo(MinigameNames::kOpenDialogEvent, this, MinigameNames::kOpenDialogEvent, false);
    }
}

void CBaseInteractiveObject::StopListeningForDialogs()
{
    // Dropping does not depend on a project, so the piece is released even when there is nothing
    // to disconnect from.
    DropHoldObject();
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
    {
        if (auto* rtti = dynamic_cast<CRttiClass*>(project.get()))
            rtti->DisconnectTriggerFrom(MinigameNames::kOpenDialogEvent, this, MinigameNames::kOpenDialogEvent);
    }
}

// ---- Hints -----------------------------------------------------------------------------------------------

bool CBaseInteractiveObject::ShowHint()
{
    FireActions("OnShowHint");
    return true;
}

bool CBaseInteractiveObject::IsReachableForHint() const
{
    if (!IsHintAvailable())
        return false;
    // A puzzle outside a zoom passes; one inside needs its zoom to be interactive.
    std::shared_ptr<CZoomContent> zoom = DynamicCast<CZoomContent>(GetZoomContent());
    return !zoom || zoom->IsInteractive();
}

void CBaseInteractiveObject::AttachHintHook()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    auto self = GetSelfAs<CBaseInteractiveObject>();
    // A saved game brings the hook back as a child: it serves again rather than a second one being made.
    std::shared_ptr<CBaseInteractiveObjectHintHook> hook =
        DynamicCast<CBaseInteractiveObjectHintHook>(FindChild(kHintHookName));
    if (!hook)
    {
        hook = DynamicCast<CBaseInteractiveObjectHintHook>(
            hierarchy->CreateObject(kHintHookName, CBaseInteractiveObjectHintHook::GetStaticTypeInfo(), self));
    }
    if (!hook)
        return;
    // Set on a found hook as well as on a new one, so either points at this object. m_HintHook is
    // weak and does not keep the hook alive.
    hook->SetObject(self);
    m_HintHook = hook;
}

// ---- Frame -----------------------------------------------------------------------------------------------

bool CBaseInteractiveObject::IsAnimating(float& remaining)
{
    if (!m_Forwarders.IsEmpty())
    {
        // Any animator in the list counts as animating, and the time left is reported as 0 however
        // long it still has to run.
        remaining = 0.0f;
        return true;
    }
    return CGameObject::IsAnimating(remaining);
}

void CBaseInteractiveObject::FastForward()
{
    CGameObject::FastForward();
    m_Forwarders.CompleteAll();
}

void CBaseInteractiveObject::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    m_Forwarders.Update(frameTime);
    // The animators have already advanced above, so they go on while the puzzle is paused or
    // finished; the drop button alone depends on a running one.
    if (IsDataOnlyHierarchy() || !IsInteractive() || m_Finished)
        return;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (input && input->IsKeyDown(kDropButton))
        DropHoldObject();
}

// ---- Scene life ------------------------------------------------------------------------------------------

void CBaseInteractiveObject::EnterLocation()
{
    CGameObject::EnterLocation();
    if (!m_Finished)
        PrepareOnce();
    // Inside a zoom, entering the location does not yet bring the puzzle into view; OnZoomShowed
    // starts the listening there.
    if (!GetZoomContent())
        ListenForDialogs();
}

void CBaseInteractiveObject::LeaveLocation()
{
    CGameObject::LeaveLocation();
    StopListeningForDialogs();
}

void CBaseInteractiveObject::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // Resource reports read data-only hierarchies: they learn of the sounds a puzzle plays this way.
    if (IsDataOnlyHierarchy())
    {
        RegisterMechanicsSound(MinigameNames::kFinishingSound);
        RegisterMechanicsSound(MinigameNames::kSkippingSound);
    }
}

void CBaseInteractiveObject::OnLoad()
{
    CGameObject::OnLoad();
    // A hook that is still alive is kept, so a repeated load does not attach it again.
    if (IsDataOnlyHierarchy() || m_HintHook.lock())
        return;
    AttachHintHook();
}

void CBaseInteractiveObject::SetDefaultNoInput()
{
    SetNoInput(true);
}

void CBaseInteractiveObject::Destroy()
{
    // The cursor level and the input filters are cleared directly rather than through
    // DropHoldObject, so the piece's texture is not touched during destruction.
    if (m_CarriedImage || m_HeldObject)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->RemoveCursor(kCarriedCursorLevel);
        MinigameInput::Clear();
    }
    m_CarriedImage = false;
    m_HeldObject.reset();
    m_Forwarders.Clear();
    CGameObject::Destroy();
}

// ---- The hint hook ---------------------------------------------------------------------------------------

bool CBaseInteractiveObjectHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Object", &CBaseInteractiveObjectHintHook::m_Object), kFieldReadOnly));
    return true;
}

std::string CBaseInteractiveObjectHintHook::GetHintName()
{
    std::shared_ptr<CBaseInteractiveObject> object = m_Object.lock();
    return object ? object->GetName() : std::string();
}

std::string CBaseInteractiveObjectHintHook::GetHintPath()
{
    std::shared_ptr<CBaseInteractiveObject> object = m_Object.lock();
    return object ? object->GetPath() : std::string();
}

bool CBaseInteractiveObjectHintHook::FakeUse()
{
    std::shared_ptr<CBaseInteractiveObject> object = m_Object.lock();
    return object && object->IsInteractive() && !object->IsFinished() && object->IsReachableForHint();
}

bool CBaseInteractiveObjectHintHook::DoHintAction()
{
    std::shared_ptr<CBaseInteractiveObject> object = m_Object.lock();
    if (!object)
        return false;
    // SimulateClick is virtual, so a derived puzzle's own way of solving is used. The true below
    // says that the object still existed, not that Finish took effect.
    object->SimulateClick(nullptr);
    return true;
}

bool CBaseInteractiveObjectHintHook::ShowHint()
{
    std::shared_ptr<CBaseInteractiveObject> object = m_Object.lock();
    if (!object || !object->IsReachableForHint())
        return false;
    // The answer rests on reachability; what the object's own ShowHint returns is not passed on.
    object->ShowHint();
    return true;
}
} // namespace Tovra
