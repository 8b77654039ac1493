/*
 * Opens a zoom content from a switcher in the scene, whether by click, by an item used on it, or
 * by an item dragged over it and held still. The click and item routes check conditions, target
 * and any zoom already open, then call OpenZoom; the drag route waits for a timer that real
 * movement restarts. Dragged and grabbed gestures feed the same rest tracker and timer. Popup
 * switchers replace the opening step, adding their own show parameters, a fade and, in one
 * variant, a texture set on the content first. The hover glow is started by the mouse events and
 * advanced in Update.
 */
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomSwitcher, 0)
TV_RTTI_IMPLEMENT(CPopupSwitcher, 0)
TV_RTTI_IMPLEMENT(CSGPopupSwitcher, 0)

namespace
{
// Used both to register the list and to find it again in CheckConditionsOfRecord, so the two
// cannot drift apart.
constexpr const char* kZoomSwitcherConditions = "Conditions";
// The list's name as the walk takes it, made once: the conditions are asked at every hover.
const std::string& ConditionsListName()
{
    static const std::string s_Name = kZoomSwitcherConditions;
    return s_Name;
}
constexpr const char* kZoomSwitcherOnCloseUp = "OnCloseUp";
// The drag timer calls its function by this name, which is also the name it is registered under.
constexpr const char* kZoomSwitcherDragEvent = "DraggedOverEvent";
constexpr const char* kPopUpThumbSuffix = "_thumb";
// Without a screen to ask, a desktop's dots per inch.
constexpr float kZoomSwitcherDefaultDpi = 96.0f;
constexpr float kZoomSwitcherDragCentimetres = 0.4f;
} // namespace

namespace
{
// The name that withdraws a request, made once.
const std::string& EmptyCursorName()
{
    static const std::string s_Empty;
    return s_Empty;
}
} // namespace

// ---- CZoomSwitcher -------------------------------------------------------------------------------------

CZoomSwitcher::CZoomSwitcher()
{
    // A plain zoom switcher starts with the bit clear and so keeps glimmering after a visit;
    // CPopupSwitcher sets it for new popups in OnCreate.
    m_BoolFields &= ~kNoGlimmerAfterVisitBit;
}

bool CZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", kZoomSwitcherConditions), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kZoomSwitcherOnCloseUp), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Cursor Type", &CZoomSwitcher::m_CursorType)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Target", &CZoomSwitcher::m_Target)) |
        FieldDescription("Select the ZoomContent object which this switcher should open.");
    type->AddField(CreateFlagField("", "Turn off glimmering after visit", &CZoomSwitcher::m_BoolFields,
                                   kNoGlimmerAfterVisitBit));
    type->AddFunction(CreateFunction("UseOnObject", &CZoomSwitcher::UseOnObjectReflected));
    type->AddFunction(CreateFunction(kZoomSwitcherDragEvent, &CZoomSwitcher::DraggedOverEvent));
    return true;
}

std::shared_ptr<CZoomContent> CZoomSwitcher::GetTargetContent() const
{
    return m_Target.lock();
}

// Unlike CHierarchySwitcher::SetTarget, this stores a null target too instead of ignoring it.
void CZoomSwitcher::SetTarget(const std::shared_ptr<CZoomContent>& target)
{
    m_Target = reference_ptr<CZoomContent>(target);
}

bool CZoomSwitcher::CheckConditions()
{
    // The short path for hovers. m_HasConditionsList becomes true only in CheckConditionsOfRecord,
    // so the first call takes the long way; later ones reuse the kept answer for as long as
    // m_Conditions says it still holds.
    if (m_HasConditionsList && m_Conditions.HoldsKeptAnswer(*this, true)) [[likely]]
        return m_Conditions.KeptAnswer();
    return CheckConditionsOfRecord();
}

bool CZoomSwitcher::CheckConditionsOfRecord()
{
    // The record is asked once: an object's class does not change, and every hover asks the conditions.
    if (!m_ConditionsListKnown)
    {
        m_HasConditionsList = GetTypeInfo()->FindFieldInGroup("", kZoomSwitcherConditions) != nullptr;
        m_ConditionsListKnown = true;
    }
    // A class registered without the list refuses: its conditions count as not met, and each call
    // logs the object's path.
    if (!m_HasConditionsList)
    {
        TV_LOG_ERROR(2, "Failed to get Conditions list: %s", GetPath().c_str());
        return false;
    }
    return m_Conditions.Check(*this, ConditionsListName(), true);
}

bool CZoomSwitcher::IsInteractive() const
{
    if (!CGameObject::IsInteractive())
        return false;
    // The cast is needed because CheckConditions updates what it remembers about the list and its
    // answer, while this query is const.
    if (!const_cast<CZoomSwitcher*>(this)->CheckConditions())
        return false;
    // Asked at every hover: the target is read without a hold on it.
    const CZoomContent* target = m_Target.peek();
    // A switcher without a target, or with one whose zoom has expired, takes no input.
    return target != nullptr && !target->IsExpired();
}

// While a zoom is open, only switchers inside it may open another, so those in the scene behind do
// not react.
bool CZoomSwitcher::MayOpenHere() const
{
    return !CZoomScene::IsZoomOpen() || IsInOpenZoom();
}

void CZoomSwitcher::OpenZoom()
{
    std::shared_ptr<CZoomContent> target = m_Target.lock();
    // A content already on show is left alone, so a repeated click neither marks another use nor
    // fires "OnCloseUp" again.
    if (!target || target->IsVisible())
        return;
    std::shared_ptr<CZoomSwitcher> self = GetSelfAs<CZoomSwitcher>();
    if (IsNoGlimmerAfterVisit())
        EnableGlimmering(false);
    MarkAsUsed();
    // The content is shown before the "OnCloseUp" actions run, so they find the zoom already asked
    // to open.
    target->ShowFrom(self);
    FireActions(kZoomSwitcherOnCloseUp);
}

bool CZoomSwitcher::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    // False means nothing was opened and the switcher was not marked as used; a null item is
    // refused first.
    if (!item || !AcceptsItemUse() || !CheckConditions() || !IsInteractive() || !MayOpenHere())
        return false;
    OpenZoom();
    return true;
}

// The form registered for calls by name; its result is dropped. An item that is not a widget
// leaves the cast as null and is refused by UseOnObject.
void CZoomSwitcher::UseOnObjectReflected(std::shared_ptr<CItem> item)
{
    UseOnObject(DynamicCast<CWidget>(item));
}

void CZoomSwitcher::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    // Other button kinds still reach the base handler above, but they never open the zoom.
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    if (CheckConditions() && IsInteractive() && MayOpenHere())
        OpenZoom();
}

// Turns a distance on the glass into pixels: dots per inch divided by 2.54 centimetres per inch,
// times 0.4. At 96 dpi that is about 15.1 pixels, at 254 dpi 40, so a finger's tremor weighs the
// same on dense and coarse screens.
float CZoomSwitcher::DragMoveThreshold()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    const float dpi = environment != nullptr ? environment->GetScreenDPI() : kZoomSwitcherDefaultDpi;
    return dpi / 2.54f * kZoomSwitcherDragCentimetres;
}

// The inventory slot is recognised by its exact class name; the other kinds also accept derived
// classes.
bool CZoomSwitcher::IsDraggedItem(const CWidget& dragged)
{
    return dragged.IsKindOf(CItemObject::GetStaticTypeInfoPtr()) || dragged.IsKindOf(CItemBox::GetStaticTypeInfoPtr()) ||
           dragged.IsKindOf(CItemV2Widget::GetStaticTypeInfoPtr()) || dragged.GetClassName() == "CInventorySlot" ||
           dragged.IsKindOf(CItem::GetStaticTypeInfoPtr());
}

// How long an item must rest before the zoom opens. The hint system decides whether the selected
// item is of use in the target, which picks between the normal and the bad-item time. With nothing
// selected the normal time applies; without an inventory or hint system it is 1.
float CZoomSwitcher::GetDragOverDelay() const
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    if (!inventory || !hints)
        return 1.0f;
    std::shared_ptr<CItem> selected = inventory->GetSelectedItem();
    if (!selected)
        return inventory->GetItemDragTimeOverZS();
    return hints->CanUseItemIn(m_Target.lock(), selected) ? inventory->GetItemDragTimeOverZS()
                                                          : inventory->GetBadItemDragTimeOverZS();
}

// Measures from the last accepted position, not from the previous event, so slow creeping adds up.
// At 96 dpi with a start at x = 100, a move to 110 is 10 pixels and is ignored, the start staying
// at 100; at 116 the distance is 16, so it answers true and 116 becomes the new start.
bool SItemRest::MovedAway(const vec2& position)
{
    if (!m_Tracking)
        return false;
    const vec2 moved = position - m_Start;
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) <= CZoomSwitcher::DragMoveThreshold())
        return false;
    m_Start = position;
    return true;
}

void CZoomSwitcher::OnItemDragEnter(const std::shared_ptr<CWidget>& dragged, const SGestureEventInfo& gesture)
{
    // Widgets that are not items start neither the tracking nor the timer, so dragging them across
    // does not open the zoom.
    if (!dragged || !IsDraggedItem(*dragged))
        return;
    m_ItemRest.Begin(gesture.position);
    StartTimer(kItemDragTimer, kZoomSwitcherDragEvent, GetDragOverDelay(), true);
}

void CZoomSwitcher::OnItemDragMove(const SGestureEventInfo& gesture)
{
    // Only movement past the threshold restarts the wait, and the delay is worked out afresh each
    // time. Smaller shifts let the running timer go on.
    if (m_ItemRest.MovedAway(gesture.position))
        StartTimer(kItemDragTimer, kZoomSwitcherDragEvent, GetDragOverDelay(), true);
}

void CZoomSwitcher::OnItemDragEnd()
{
    // Leave and drop both come here. The check keeps the timer untouched when no item was being
    // followed.
    if (!m_ItemRest.m_Tracking)
        return;
    StopTimer(kItemDragTimer);
    m_ItemRest.End();
}

void CZoomSwitcher::DraggedOverEvent()
{
    // Asked again when the timer fires, because conditions or target may have changed while the
    // item rested. The tracking test also turns away calls by name made without a drag.
    if (m_ItemRest.m_Tracking && IsInteractive())
        OpenZoom();
}

// The dragged and grabbed handlers below are thin forwards to the same three steps, so a change to
// the waiting rule belongs in the OnItemDrag functions and then covers both gestures.
void CZoomSwitcher::DraggedObjectEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture)
{
    OnItemDragEnter(dragged, gesture);
}

void CZoomSwitcher::DraggedObjectOver(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& gesture)
{
    OnItemDragMove(gesture);
}

void CZoomSwitcher::DraggedObjectLeave(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/)
{
    OnItemDragEnd();
}

// A drop only ends the wait; using the item on the switcher goes through UseOnObject instead.
void CZoomSwitcher::DraggedObjectDrop(const std::shared_ptr<CWidget>& /*dragged*/, SDragGestureEventInfo& /*gesture*/)
{
    OnItemDragEnd();
}

void CZoomSwitcher::GrabbedObjectEnter(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture)
{
    OnItemDragEnter(grabbed, gesture);
}

void CZoomSwitcher::GrabbedObjectOver(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& gesture)
{
    OnItemDragMove(gesture);
}

void CZoomSwitcher::GrabbedObjectLeave(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/)
{
    OnItemDragEnd();
}

void CZoomSwitcher::GrabbedObjectDrop(const std::shared_ptr<CWidget>& /*grabbed*/, SGrabGestureEventInfo& /*gesture*/)
{
    OnItemDragEnd();
}

void CZoomSwitcher::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    // The cursor service outlives the scenes: it is not held for the call.
    if (IsInteractive())
    {
        if (ICursor* cursor = SceneServices().m_Cursor.get())
            cursor->SetCursor(kHoverCursorLevel, CursorTypeToString(GetCursorType()));
    }
    const CObjectHighlightSettings* settings = CObjectHighlightSettings::GetInstancePtr();
    // The glow needs the highlight group switched on and a texture name on the switcher; without
    // either, hovering changes the cursor alone.
    if (settings != nullptr && settings->GetZoomSwitcher().m_Enabled && !GetTextureName().empty())
        m_Glow.Start(*this);
}

void CZoomSwitcher::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // Withdrawn even if the switcher is no longer interactive, since it may have been when the
    // pointer came in.
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursor(kHoverCursorLevel, EmptyCursorName());
    m_Glow.Leave();
}

void CZoomSwitcher::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    // An expired zoom has nothing left to show: the switcher stops reacting. The target is asked first, so
    // that the conditions are walked only when it matters.
    // Read without a hold on it, at every frame; nothing uses it after the conditions are asked.
    const CZoomContent* target = m_Target.peek();
    // The base class's IsInteractive is asked on purpose: this class's own version answers false
    // for an expired target, so with it the branch could never run.
    if (target != nullptr && target->IsExpired() && CGameObject::IsInteractive() && CheckConditions())
        DisableInput();
    if (const CObjectHighlightSettings* settings = CObjectHighlightSettings::GetInstancePtr())
    {
        const SHighlightGroup group = settings->GetZoomSwitcher();
        // Stepped on every update, not just during a hover, so that the fade-out goes on after the
        // pointer has left.
        m_Glow.Step(*this, frameTime, group.m_FadeInTime, group.m_FadeOutTime, group.m_Intensity);
    }
}

// The glow is coloured after the base class has updated the switcher's own colour. Without
// highlight settings there is no intensity to apply, and the glow is forgotten.
void CZoomSwitcher::UpdateGfxColor()
{
    CGameObject::UpdateGfxColor();
    if (std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance())
        m_Glow.ApplyColor(*this, settings->GetZoomSwitcher().m_Intensity);
    else
        m_Glow.Forget();
}

void CZoomSwitcher::UpdateGfx(bool unused)
{
    CGameObject::UpdateGfx(unused);
    m_Glow.Reorder();
}

void CZoomSwitcher::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    // Keeps the glow the size of the switcher when either dimension is edited; other fields do not
    // concern it.
    if (field != nullptr && (field->GetName() == "Width" || field->GetName() == "Height"))
        m_Glow.Resize(GetWidth(), GetHeight());
}

void CZoomSwitcher::Destroy()
{
    CGameObject::Destroy();
    // Releases the target, so a destroyed switcher no longer refers to a zoom content.
    m_Target = reference_ptr<CZoomContent>();
}

// ---- CPopupSwitcher ------------------------------------------------------------------------------------

bool CPopupSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    SetDefaultFieldGroup("Logic");
    type->AddField(CreateField("Zoom Params", "Hide Target", &CPopupSwitcher::m_HideTarget));
    type->AddField(CreateField("Zoom Params", "Start Rotation", &CPopupSwitcher::m_StartRotation)) |
        FieldPrecision(2) | FieldStep(0.01f) | FieldFlags(kFieldAngle);
    type->AddField(CreateField("Zoom Params", "Start Width", &CPopupSwitcher::m_StartWidth));
    type->AddField(CreateField("Zoom Params", "Start Height", &CPopupSwitcher::m_StartHeight));
    type->AddField(CreateField("Zoom Params", "Use Custom Size", &CPopupSwitcher::m_UseCustomSize));
    type->AddField(CreateField("Logic", "Fade On Pick", &CPopupSwitcher::m_FadeOnPick));
    type->AddField(CreateField("Logic", "Cursor", &CPopupSwitcher::m_Cursor)) | FieldFlags(kFieldPickedFromList);
    // Sets the default group back to empty, so that "Logic" does not carry over to fields
    // registered later.
    SetDefaultFieldGroup("");
    return true;
}

void CPopupSwitcher::OnCreate(bool loading)
{
    CZoomSwitcher::OnCreate(loading);
    // Only new popups get the bit by default; a loaded one keeps its own "Turn off glimmering
    // after visit" choice.
    if (!loading)
        m_BoolFields |= kNoGlimmerAfterVisitBit;
    if (IsInEditor())
        RegisterMechanicsSound("Piece_of_Evidence_Finding");
}

// Describes how the content should grow out of this popup and shrink back. A live "Hide Target"
// supplies the target position; "Start Width" and "Start Height" count only with "Use Custom Size"
// on, while the rotation is always passed.
void CPopupSwitcher::FillZoomParams(SZoomShowParams& params)
{
    if (std::shared_ptr<CWidget> hideTarget = m_HideTarget.lock())
    {
        params.hasTargetPosition = true;
        params.targetPosition = hideTarget->GetPositionAbsolute();
    }
    params.hideSource = false;
    params.scaleFromSourceOnShow = true;
    if (m_UseCustomSize)
    {
        params.useCustomSize = true;
        params.customSize = vec2{m_StartWidth, m_StartHeight};
    }
    params.hasRotation = true;
    params.rotation = m_StartRotation;
    params.showParticles = true;
    params.scaleToSourceOnHide = true;
}

// Stands in for the base version and does not depend on a target: without one the popup is still
// marked as used and, with "Fade On Pick", fades out. Showing the content and firing "OnCloseUp"
// need the target.
void CPopupSwitcher::OpenZoom()
{
    std::shared_ptr<CPopupSwitcher> self = GetSelfAs<CPopupSwitcher>();
    MarkAsUsed();
    if (std::shared_ptr<CZoomContent> target = GetTargetContent())
    {
        if (IsNoGlimmerAfterVisit())
            EnableGlimmering(false);
        target->ShowFrom(self);
        FireActions(kZoomSwitcherOnCloseUp);
    }
    if (m_FadeOnPick)
        FadeOutWithDefaultTime();
}

// Fires the "OnCloseUp" actions as an opening would, but shows nothing, marks no use and starts no
// fade. Without a target it does nothing.
void CPopupSwitcher::FakeUse()
{
    if (GetTargetContent())
        FireActions(kZoomSwitcherOnCloseUp);
}

// ---- CSGPopupSwitcher ----------------------------------------------------------------------------------

bool CSGPopupSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Logic", "Popup Texture Name", &CSGPopupSwitcher::m_PopupTextureName)) |
        FieldFlags(kFieldFileName | kFieldReadOnly) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for this popUp.");
    return true;
}

// Cuts out the last "_thumb" wherever it stands and keeps what follows: "a_thumb.png" is split at
// 1, the text resumes at 1 + 6 = 7, and the result is "a.png". A name without it comes back
// unchanged.
std::string CSGPopupSwitcher::StripThumbSuffix(const std::string& name)
{
    const size_t at = name.rfind(kPopUpThumbSuffix);
    if (at == std::string::npos)
        return name;
    return name.substr(0, at) + name.substr(at + std::char_traits<char>::length(kPopUpThumbSuffix));
}

void CSGPopupSwitcher::OnLoad()
{
    CPopupSwitcher::OnLoad();
    // The editor derives the name afresh at each load, so it follows a changed thumbnail texture.
    // Elsewhere a stored name is kept and only an empty one is filled in.
    if (m_PopupTextureName.empty() || IsInEditor())
        m_PopupTextureName = StripThumbSuffix(GetTextureName());
    LoadTexture();
}

void CSGPopupSwitcher::OpenZoom()
{
    // The picture has to be on the content before the base call shows it. As it is set at each
    // opening, popups sharing one content each bring their own.
    if (std::shared_ptr<CZoomContent> target = GetTargetContent())
        target->SetTexture(m_PopupTextureName);
    CPopupSwitcher::OpenZoom();
}
} // namespace Tovra
