/*
 * Runs a puzzle in which a click on a rotate button passes the icons of its four places one step
 * round. The click rewrites the places' references at once and starts the flights, so the logical
 * layout is ahead of the picture until the icons land. Each place judges the icon it receives, and
 * the icon changes its texture later, in its own update. The minigame checks every frame whether
 * it is solved, and only while nothing flies. InitializeGame has to run first, because it gathers
 * the pieces and gives the buttons their owner.
 */
#include "core/Source/Minigames/MinigamesPart2/CRotatingIconsMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotatingIcon, 0)
TV_RTTI_IMPLEMENT(CRotationStopPoint, 0)
TV_RTTI_IMPLEMENT(CRotateButton, 0)
TV_RTTI_IMPLEMENT(CRotatingIconsMinigame, 0)

namespace
{
// Both handles are filled in RegisterMembers and shared by all icons, so that OnPropertyChange can
// tell which field was edited.
SFieldHandle s_GoodTextureField;
SFieldHandle s_BadTextureField;
} // namespace

// ---- CRotatingIcon -----------------------------------------------------------------------------------------

bool CRotatingIcon::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotatingIcon;
    s_GoodTextureField.Set(
        type->AddField(CreateField("", "Good Texture", &C::m_GoodTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture when icon is on a correct position."));
    s_BadTextureField.Set(
        type->AddField(CreateField("", "Bad Texture", &C::m_BadTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture when icon is not on a correct position."));
    return true;
}

void CRotatingIcon::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_RefreshPending)
        return;
    // In flight the bad texture is set and the request stays pending, so the first update after
    // landing still picks the final texture. Clearing the flag here would leave a correct icon
    // with its bad picture.
    if (IsFlying())
    {
        SetTexture(m_BadTexture);
        return;
    }
    SetTexture(m_Correct ? m_GoodTexture : m_BadTexture);
    m_RefreshPending = false;
}

void CRotatingIcon::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_GoodTextureField.Is(field) || s_BadTextureField.Is(field))
        SetTexture(m_Correct ? m_GoodTexture : m_BadTexture);
}

// ---- CRotationStopPoint ------------------------------------------------------------------------------------

bool CRotationStopPoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotationStopPoint;
    type->AddField(CreateField("", "Rotating Icon", &C::m_RotatingIcon)) |
        FieldDescription("RotatingIcon object that should be placed here at start.");
    type->AddField(CreateField("", "Correct Icon", &C::m_CorrectIcon)) |
        FieldDescription("Correct RotatingIcon object that should be placed here to finish the minigame.");
    // Read-only because RecordStartIcon fills it from the icon standing here; ResetGame later
    // returns to it.
    type->AddField(SetFieldFlags(CreateField("", "Start Icon", &C::m_StartIcon), kFieldReadOnly));
    return true;
}

// A place without a correct icon passes only while it is empty; any icon standing there makes it
// wrong.
bool CRotationStopPoint::HoldsCorrectIcon() const
{
    return m_RotatingIcon.lock() == m_CorrectIcon.lock();
}

void CRotationStopPoint::PlaceIcon(const std::shared_ptr<CRotatingIcon>& icon)
{
    if (!icon)
        return;
    // The reference changes at take-off, before the icon arrives. It must be set before
    // HoldsCorrectIcon is asked below, or the icon would be judged by the previous occupant.
    m_RotatingIcon = reference_ptr<CRotatingIcon>(icon);
    icon->StartFlight(icon->GetPositionAbsolute(), GetPositionAbsolute(), kFlightSeconds, true, 0);
    icon->SetCorrect(HoldsCorrectIcon());
}

void CRotationStopPoint::PutIcon(const reference_ptr<CRotatingIcon>& which, bool correct)
{
    // An empty reference is stored too, so a place that started empty becomes empty again on
    // reset.
    m_RotatingIcon = which;
    if (std::shared_ptr<CRotatingIcon> icon = m_RotatingIcon.lock())
    {
        icon->SetPositionAbsolute(GetPositionAbsolute());
        icon->SetCorrect(correct);
    }
}

void CRotationStopPoint::PlaceCorrectIcon()
{
    PutIcon(m_CorrectIcon, true);
}

void CRotationStopPoint::PlaceStartIcon()
{
    // The start icon is compared directly, since m_RotatingIcon still names the old occupant until
    // PutIcon replaces it.
    PutIcon(m_StartIcon, m_StartIcon.lock() == m_CorrectIcon.lock());
}

void CRotationStopPoint::OnLoad()
{
    CPathpoint::OnLoad();
    if (std::shared_ptr<CRotatingIcon> icon = m_RotatingIcon.lock())
    {
        // SetCorrect also requests a texture refresh, so a loaded icon gets its matching picture
        // in its next update.
        icon->SetCorrect(HoldsCorrectIcon());
        icon->SetPositionAbsolute(GetPositionAbsolute());
    }
}

// ---- CRotateButton -----------------------------------------------------------------------------------------

bool CRotateButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotateButton;
    type->AddField(CreateField("", "Stop Point 0", &C::m_StopPoint0)) |
        FieldDescription("Connected RotationStopPoint object controlled by this button.");
    type->AddField(CreateField("", "Stop Point 1", &C::m_StopPoint1)) |
        FieldDescription("Connected RotationStopPoint object controlled by this button.");
    type->AddField(CreateField("", "Stop Point 2", &C::m_StopPoint2)) |
        FieldDescription("Connected RotationStopPoint object controlled by this button.");
    type->AddField(CreateField("", "Stop Point 3", &C::m_StopPoint3)) |
        FieldDescription("Connected RotationStopPoint object controlled by this button.");
    return true;
}

void CRotateButton::FireClickEvents(int32_t kind, const vec2& /*position*/)
{
    std::shared_ptr<CRotatingIconsMinigame> owner = m_Owner.lock();
    if (kind == CLICK_TOUCH || !owner || owner->IsAnyIconFlying())
        return;
    // All four places are resolved before anything changes, so an incomplete ring plays no sound
    // and moves no icon.
    std::array<std::shared_ptr<CRotationStopPoint>, kStopPoints> points;
    const std::array<reference_ptr<CRotationStopPoint>*, kStopPoints> references = StopPoints();
    for (size_t i = 0; i < kStopPoints; ++i)
    {
        points[i] = references[i]->lock();
        if (!points[i])
            return;
    }
    if (!owner->GetRotateSound().empty())
        owner->PlayGameSound(owner->GetRotateSound());
    // Each icon one place on, 0 to 1 to 2 to 3 to 0, all four flights at once.
    const std::shared_ptr<CRotatingIcon> last = points[kStopPoints - 1]->GetIcon();
    // Runs from the last place down, because each PlaceIcon overwrites a reference that the place
    // after it has to read first. With A, B, C, D on places 0 to 3, D is kept aside, then 3 gets
    // C, 2 gets B, 1 gets A and finally 0 gets D, giving D, A, B, C.
    for (size_t n = kStopPoints - 1; n > 0; --n)
        points[n]->PlaceIcon(points[n - 1]->GetIcon());
    points[0]->PlaceIcon(last);
}

// ---- CRotatingIconsMinigame --------------------------------------------------------------------------------

bool CRotatingIconsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotatingIconsMinigame;
    type->AddField(CreateField("", "Rotate Sound", &C::m_RotateSound)) | FieldFlags(kFieldFileName);
    return true;
}

bool CRotatingIconsMinigame::IsAnyIconFlying() const
{
    for (const std::weak_ptr<CRotatingIcon>& entry : m_Icons)
    {
        std::shared_ptr<CRotatingIcon> icon = entry.lock();
        if (icon && icon->IsFlying())
            return true;
    }
    return false;
}

bool CRotatingIconsMinigame::IsSolved() const
{
    return AllLivePiecesPass(m_StopPoints,
                             [](const CRotationStopPoint& point) { return point.HoldsCorrectIcon(); });
}

void CRotatingIconsMinigame::InitializeGame()
{
    // The lists are emptied before collecting, so a repeated initialisation does not enter a piece
    // twice.
    m_StopPoints.clear();
    CollectHierarchyPieces(*this, m_StopPoints);
    // Recorded only the first time: a later initialisation may find icons already moved, and
    // recording those would make ResetGame return to a half-played layout.
    if (IsFirstTimeInitialized())
    {
        for (const std::weak_ptr<CRotationStopPoint>& entry : m_StopPoints)
        {
            if (std::shared_ptr<CRotationStopPoint> point = entry.lock())
                point->RecordStartIcon();
        }
    }
    m_Icons.clear();
    CollectHierarchyPieces(*this, m_Icons);
    m_Buttons.clear();
    CollectHierarchyPieces(*this, m_Buttons);
    const std::shared_ptr<CRotatingIconsMinigame> self = GetSelfAs<CRotatingIconsMinigame>();
    for (const std::weak_ptr<CRotateButton>& entry : m_Buttons)
    {
        // A button without a live owner ignores clicks, so this link is what makes it work.
        if (std::shared_ptr<CRotateButton> button = entry.lock())
            button->SetOwner(self);
    }
}

void CRotatingIconsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // The flight check is needed because the places already name their new icons at take-off.
    // Without it the game would end up to a second early, with icons still in the air.
    if (IsRunning() && !IsAnyIconFlying() && IsSolved())
        FinishGame();
}

void CRotatingIconsMinigame::FinishGame()
{
    for (const std::weak_ptr<CRotateButton>& entry : m_Buttons)
    {
        if (std::shared_ptr<CRotateButton> button = entry.lock())
            button->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

// Ends running flights before SkipGame or ResetGame sets positions, so that placing an icon does
// not compete with its flight.
void CRotatingIconsMinigame::LandFlyingIcons()
{
    for (const std::weak_ptr<CRotatingIcon>& entry : m_Icons)
    {
        std::shared_ptr<CRotatingIcon> icon = entry.lock();
        if (icon && icon->IsFlying())
            icon->FastForward();
    }
}

void CRotatingIconsMinigame::SkipGame()
{
    LandFlyingIcons();
    for (const std::weak_ptr<CRotationStopPoint>& entry : m_StopPoints)
    {
        if (std::shared_ptr<CRotationStopPoint> point = entry.lock())
            point->PlaceCorrectIcon();
    }
    // Finishes directly instead of waiting for Update to find the places solved.
    FinishGame();
}

void CRotatingIconsMinigame::ResetGame()
{
    LandFlyingIcons();
    for (const std::weak_ptr<CRotationStopPoint>& entry : m_StopPoints)
    {
        if (std::shared_ptr<CRotationStopPoint> point = entry.lock())
            point->PlaceStartIcon();
    }
}

void CRotatingIconsMinigame::Destroy()
{
    m_StopPoints.clear();
    m_Icons.clear();
    m_Buttons.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
