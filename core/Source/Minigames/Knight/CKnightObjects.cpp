#include "core/Source/Minigames/Knight/CKnightObjects.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Knight/CKnightMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CKnightBaseObject, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CKnightObject, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CKnightField, 0)
TV_RTTI_IMPLEMENT(CKnightFigure, 0)

SFieldHandle CKnightObject::s_XField;
SFieldHandle CKnightObject::s_YField;
SFieldHandle CKnightObject::s_AlignField;

namespace
{
// The cursor context the knight's pieces show their hover cursor in.
constexpr int32_t kKnightCursorContext = 8;
constexpr float kKnightPi = 3.1415927f;
// The blink of mode 5: three full blinks over the first three quarters, then a linear fade.
constexpr float kBlinkPart = 0.75f;
constexpr float kBlinks = 3.0f;
// Move and focus highlights are drawn additively.
constexpr int32_t kAdditiveBlendMode = 2;

void ShowHoverCursor(int32_t cursor, bool show)
{
    if (cursor == 0)
        return;
    const std::shared_ptr<ICursor>& service = SceneServices().m_Cursor;
    if (!service)
        return;
    if (show)
        service->SetCursor(kKnightCursorContext, cursor);
    else
        service->RemoveCursor(kKnightCursorContext);
}
} // namespace

// ---- CKnightBaseObject -----------------------------------------------------------------------------------

bool CKnightBaseObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CKnightBaseMinigame> CKnightBaseObject::FindKnightMinigame() const
{
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (auto minigame = DynamicCast<CKnightBaseMinigame>(parent))
            return minigame;
    }
    return {};
}

void CKnightBaseObject::AttachToMinigame()
{
    if (std::shared_ptr<CKnightBaseMinigame> minigame = FindKnightMinigame())
        minigame->OnKnightObjectAdded(GetSelfAs<CKnightBaseObject>());
    OnAttached();
}

void CKnightBaseObject::DetachFromMinigame()
{
    if (std::shared_ptr<CKnightBaseMinigame> minigame = FindKnightMinigame())
        minigame->OnKnightObjectRemoved(GetSelfAs<CKnightBaseObject>());
    OnDetached();
}

void CKnightBaseObject::NotifyFlightEnded()
{
    if (std::shared_ptr<CKnightBaseMinigame> minigame = FindKnightMinigame())
        minigame->OnKnightObjectFlightEnded(GetSelfAs<CKnightBaseObject>());
    OnFlightEnded();
}

void CKnightBaseObject::OnInit(bool /*loaded*/)
{
    m_Initialized = true;
    AttachToMinigame();
}

void CKnightBaseObject::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    if (!loading)
        OnInit(false);
}

void CKnightBaseObject::OnLoad()
{
    CGameObject::OnLoad();
    OnInit(true);
}

void CKnightBaseObject::SetParent(CHierarchyObject* parent)
{
    if (m_Initialized)
        DetachFromMinigame();
    CGameObject::SetParent(parent);
    if (m_Initialized)
        AttachToMinigame();
}

void CKnightBaseObject::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    DetachFromMinigame();
    CGameObject::OnParentMoved(moved, depth);
    AttachToMinigame();
}

void CKnightBaseObject::Destroy()
{
    DetachFromMinigame();
    CGameObject::Destroy();
}

void CKnightBaseObject::OnFlightFinishedHook()
{
    NotifyFlightEnded();
}

// ---- CKnightObject ---------------------------------------------------------------------------------------

bool CKnightObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CKnightObject;
    s_XField.Set(type->AddField(CreateField("Grid", "X", &C::m_X)) |
                 FieldDescription("Horizontal position on the grid."));
    s_YField.Set(type->AddField(CreateField("Grid", "Y", &C::m_Y)) | FieldDescription("Vertical position on the grid."));
    s_AlignField.Set(type->AddField(CreateField("Grid", "Align", &C::m_Align)) | FieldFlags(kFieldEditorAction) |
                     FieldDescription("Press to align current position to grid."));
    return true;
}

std::shared_ptr<CKnightMinigame> CKnightObject::GetKnightMinigame() const
{
    return DynamicCast<CKnightMinigame>(FindKnightMinigame());
}

void CKnightObject::SnapToGrid()
{
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        SetPosition(minigame->CellCenterToLocal({m_X, m_Y}));
}

void CKnightObject::OnPropertyChange(const CClassField* field)
{
    CKnightBaseObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_XField.IsNumber(number) || s_YField.IsNumber(number))
    {
        SnapToGrid();
        return;
    }
    if (!s_AlignField.IsNumber(number))
        return;
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
    {
        const CKnightMinigame::SCell cell = minigame->LocalToCell(GetPosition());
        const bool xChanged = cell.x != m_X;
        const bool yChanged = cell.y != m_Y;
        m_X = cell.x;
        m_Y = cell.y;
        SetPosition(minigame->CellCenterToLocal(cell));
        if (xChanged)
            NotifyFieldChanged(s_XField);
        if (yChanged)
            NotifyFieldChanged(s_YField);
    }
    if (m_Align)
    {
        m_Align = false;
        NotifyFieldChanged(s_AlignField);
    }
}

// ---- CKnightField::Animator ------------------------------------------------------------------------------

void CKnightField::Animator::ApplyAlpha(float alpha)
{
    if (!m_Image)
        return;
    color value = m_Image->GetColor();
    value.a = alpha;
    m_Image->SetColor(value);
}

void CKnightField::Animator::Finish()
{
    if (m_Mode != kIdle)
        ApplyAlpha(m_Mode == kFadeIn ? 1.0f : 0.0f);
    m_Mode = kIdle;
    m_Elapsed = 0.0f;
    m_Duration = 0.0f;
}

void CKnightField::Animator::Advance(float frameTime)
{
    if (m_Mode == kIdle)
        return;
    m_Elapsed += frameTime;
    // A time that is no number ends the fade rather than leaving it running for ever.
    if (m_Duration <= m_Elapsed || m_Duration <= 0.0f || !std::isfinite(m_Elapsed))
    {
        Finish();
        return;
    }
    const float t = m_Elapsed / m_Duration;
    float alpha = 1.0f;
    switch (m_Mode)
    {
    case kFadeIn:
        alpha = t;
        break;
    case kFadeOut:
        alpha = 1.0f - t;
        break;
    case kPulse:
        alpha = std::sin(kKnightPi * t);
        break;
    case kBlink:
        alpha = t < kBlinkPart ? std::cos(t / kBlinkPart * 2.0f * kKnightPi * kBlinks) * 0.5f + 0.5f
                               : 1.0f - (t - kBlinkPart) * 4.0f;
        break;
    default:
        break;
    }
    ApplyAlpha(alpha);
}

void CKnightField::Animator::Start(int32_t mode)
{
    Finish();
    m_Elapsed = 0.0f;
    m_Duration = kFadeSeconds;
    m_Mode = mode;
    Advance(0.0f);
}

// ---- CKnightField ----------------------------------------------------------------------------------------

bool CKnightField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CKnightField;
    type->AddField(CreateField("", "Hover Cursor", &C::m_HoverCursor)) | FieldFlags(kFieldPickedFromList) |
        FieldDescription("Default cursor for items.");
    type->AddField(CreateField("", "Move Highlight", &C::m_MoveHighlight)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Highlight displayed over image when it is selected.");
    type->AddField(CreateField("", "Focus Highlight", &C::m_FocusHighlight)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Select Highlight", &C::m_SelectHighlight)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Select Highlight Mode", &C::m_SelectHighlightMode)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("State", "IsSelected", &C::m_IsSelected)) | FieldFlags(kFieldReadOnly);
    return true;
}

int32_t CKnightField::GetHoverCursor() const
{
    if (m_HoverCursor != 0)
        return m_HoverCursor;
    std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame();
    return minigame ? minigame->GetHoverCursor() : 0;
}

std::string CKnightField::HighlightTexture(EHighlight kind) const
{
    const std::string& own = kind == kMoveHighlight ? m_MoveHighlight
                             : kind == kFocusHighlight ? m_FocusHighlight
                                                       : m_SelectHighlight;
    if (!own.empty())
        return own;
    std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame();
    return minigame ? minigame->GetDefaultHighlight(kind) : std::string();
}

const std::shared_ptr<CKnightField::Animator>& CKnightField::GetFader(EHighlight kind)
{
    std::shared_ptr<Animator>& fader = m_Faders[kind];
    if (fader)
        return fader;
    const std::string texture = HighlightTexture(kind);
    if (texture.empty())
        return fader;
    std::shared_ptr<IGfxObject2D> image = AddImage2D();
    if (!image)
        return fader;
    image->SetBlendMode(kind == kSelectHighlight ? static_cast<int32_t>(m_SelectHighlightMode)
                                                 : kAdditiveBlendMode);
    float width = 0.0f;
    float height = 0.0f;
    if (IGfxImage2D* picture = image->AsImage2D())
    {
        picture->SetTexture(texture);
        width = picture->GetTextureWidth();
        height = picture->GetTextureHeight();
        picture->SetSize(width, height);
    }
    matrix4 place;
    place[12] = std::floor((GetWidth() - width) / 2.0f);
    place[13] = std::floor((GetHeight() - height) / 2.0f);
    image->SetTransform(place);
    fader = std::make_shared<Animator>(image);
    if (kind == kSelectHighlight)
    {
        // The select image lies under the others: it is drawn first.
        auto at = std::find(m_Drawables.begin(), m_Drawables.end(), image);
        if (at != m_Drawables.end())
            std::rotate(m_Drawables.begin(), at, at + 1);
    }
    return fader;
}

void CKnightField::RemoveHighlight(EHighlight kind)
{
    std::shared_ptr<Animator>& fader = m_Faders[kind];
    if (!fader)
        return;
    if (fader->GetImage())
        RemoveGfx(fader->GetImage());
    fader.reset();
}

void CKnightField::FadeOutHighlight(EHighlight kind, bool animate)
{
    const std::shared_ptr<Animator>& fader = m_Faders[kind];
    if (!fader)
        return;
    fader->Start(Animator::kFadeOut);
    if (!animate)
        fader->Finish();
}

void CKnightField::StartFade(EHighlight kind, int32_t mode, bool animate)
{
    const std::shared_ptr<Animator>& fader = GetFader(kind);
    if (!fader)
        return;
    fader->Start(mode);
    if (!animate)
        fader->Finish();
}

void CKnightField::ShowMoveHighlight(bool animate)
{
    RemoveHighlight(kFocusHighlight);
    StartFade(kMoveHighlight, Animator::kFadeIn, animate);
    EnableInput();
}

void CKnightField::ShowFocusHighlight(bool animate)
{
    RemoveHighlight(kFocusHighlight);
    StartFade(kFocusHighlight, Animator::kFadeIn, animate);
}

void CKnightField::Select(bool animate)
{
    if (m_IsSelected)
        return;
    m_IsSelected = true;
    StartFade(kSelectHighlight, Animator::kFadeIn, animate);
}

void CKnightField::OnInit(bool loaded)
{
    CKnightObject::OnInit(loaded);
    if (!loaded)
        return;
    std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame();
    if (minigame && minigame->IsFinished())
        return;
    if (m_IsSelected)
        StartFade(kSelectHighlight, Animator::kFadeIn, true);
}

void CKnightField::Update(float frameTime)
{
    CKnightObject::Update(frameTime);
    for (EHighlight kind : {kMoveHighlight, kFocusHighlight, kSelectHighlight})
    {
        if (m_Faders[kind])
            m_Faders[kind]->Advance(frameTime);
    }
}

void CKnightField::Destroy()
{
    RemoveHighlight(kSelectHighlight);
    RemoveHighlight(kFocusHighlight);
    RemoveHighlight(kMoveHighlight);
    CKnightObject::Destroy();
}

void CKnightField::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CKnightObject::FireMouseEnter(from, position);
    ShowHoverCursor(GetHoverCursor(), true);
}

void CKnightField::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CKnightObject::FireMouseLeave(to, position);
    ShowHoverCursor(GetHoverCursor(), false);
}

void CKnightField::FireClickEvents(int32_t kind, const vec2& position)
{
    CKnightObject::FireClickEvents(kind, position);
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        minigame->OnFieldClicked(GetSelfAs<CKnightField>());
}

// ---- CKnightFigure ---------------------------------------------------------------------------------------

bool CKnightFigure::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Hover Cursor", &CKnightFigure::m_HoverCursor)) |
        FieldFlags(kFieldPickedFromList) | FieldDescription("Default cursor for items.");
    return true;
}

int32_t CKnightFigure::GetHoverCursor() const
{
    if (m_HoverCursor != 0)
        return m_HoverCursor;
    std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame();
    return minigame ? minigame->GetHoverCursor() : 0;
}

void CKnightFigure::OnFlightFinishedHook()
{
    NotifyFlightEnded();
    SetLayerDeep(kRestLayer);
}

void CKnightFigure::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.clear();
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

void CKnightFigure::BeginCarry(vec2& offset, int32_t& layer)
{
    // A move still flying lands first, so the new pick starts from its square.
    if (IsFlying())
        StopFlight();
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        offset = environment->GetDragOffset();
    layer = -1;
    SetLayerDeep(kCarriedLayer);
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        minigame->PickFigure(GetSelfAs<CKnightFigure>(), false);
}

void CKnightFigure::OnCarried(const std::shared_ptr<CWidget>& underPointer)
{
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        minigame->OnFigureDragged(GetSelfAs<CKnightFigure>(), underPointer);
}

void CKnightFigure::DragStart(SDragGestureEventInfo& gesture)
{
    BeginCarry(gesture.offset, gesture.layer);
}

void CKnightFigure::DragUpdate(SDragGestureEventInfo& gesture)
{
    CKnightObject::DragUpdate(gesture);
    OnCarried(gesture.source);
}

void CKnightFigure::DragEnd(SDragGestureEventInfo& gesture)
{
    CKnightObject::DragUpdate(gesture);
    SetLayerDeep(kRestLayer);
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        minigame->MoveFigure(GetSelfAs<CKnightFigure>(), true);
}

void CKnightFigure::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    SetLayerDeep(kRestLayer);
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        minigame->CancelFigureMove(GetSelfAs<CKnightFigure>());
}

void CKnightFigure::GrabStart(SGrabGestureEventInfo& gesture)
{
    BeginCarry(gesture.offset, gesture.layer);
}

void CKnightFigure::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    CKnightObject::GrabUpdate(gesture);
    OnCarried(gesture.source);
}

void CKnightFigure::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CKnightObject::GrabUpdate(gesture);
    SetLayerDeep(kRestLayer);
    std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame();
    if (!minigame)
        return;
    const std::shared_ptr<CKnightFigure> self = GetSelfAs<CKnightFigure>();
    if (gesture.grabKind == kGrabCancelKind)
        minigame->CancelFigureMove(self);
    if (gesture.grabKind == kGrabDropKind &&
        minigame->DropFigureAtPoint(minigame->WorldToLocal(gesture.position, false)))
        return;
    minigame->MoveFigure(self, true);
}

void CKnightFigure::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    SetLayerDeep(kRestLayer);
    if (std::shared_ptr<CKnightMinigame> minigame = GetKnightMinigame())
        minigame->CancelFigureMove(GetSelfAs<CKnightFigure>());
}

void CKnightFigure::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CKnightObject::FireMouseEnter(from, position);
    ShowHoverCursor(GetHoverCursor(), true);
}

void CKnightFigure::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CKnightObject::FireMouseLeave(to, position);
    ShowHoverCursor(GetHoverCursor(), false);
}
} // namespace Tovra
