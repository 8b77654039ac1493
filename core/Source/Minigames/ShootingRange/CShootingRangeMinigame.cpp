/*
 * Runs a shooting gallery where clicks spend bullets, kills lower a count and rows step sideways.
 * A click lands on a cowboy or on the shooting area, and both charge the bullet through the
 * minigame found among their ancestors. A cowboy then goes through Kill(), which reports to
 * CountKilledCowboy(), and a count of 0 ends the game. Scroll() blocks the cowboys' input, and the
 * end of the flight opens it again for those that overlap the area. ResetShootingArea() brings
 * counts, rows and cowboys back to the start, and works only while the game is running.
 */
#include "core/Source/Minigames/ShootingRange/CShootingRangeMinigame.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShootingArea, 0)
TV_RTTI_IMPLEMENT(CCowboyRow, 0)
TV_RTTI_IMPLEMENT(CCowboy, 0)
TV_RTTI_IMPLEMENT(CShootingRangeMinigame, 0)

namespace
{
// Each name is used both to register the event field and to fire its actions, so the two must stay
// the same text.
const char* const kNoBulletsLeftEvent = "OnNoBulletsLeft";
const char* const kCowboyKilledEvent = "OnCowboyKilled";
// Setting and removing use the same context, so leaving a widget takes back what entering it has
// set.
constexpr int32_t kShootingCursorContext = 8;

// A cursor of 0 shows nothing, even when a custom image is set. Otherwise a non-empty custom image
// wins over the number.
void ShowShootingCursor(const CWidget& widget, int32_t cursor, const std::string& custom)
{
    if (widget.IsNoInput() || cursor == 0)
        return;
    const std::shared_ptr<ICursor>& service = SceneServices().m_Cursor;
    if (!service)
        return;
    if (!custom.empty())
        service->SetCursor(kShootingCursorContext, custom);
    else
        service->SetCursor(kShootingCursorContext, cursor);
}

// There is no test of IsNoInput() here: a cowboy can be killed or blocked while the pointer is
// over it, and its cursor still has to be removed.
void HideShootingCursor(int32_t cursor)
{
    if (cursor == 0)
        return;
    if (const std::shared_ptr<ICursor>& service = SceneServices().m_Cursor)
        service->RemoveCursor(kShootingCursorContext);
}
} // namespace

// ---- CShootingArea ---------------------------------------------------------------------------------------

bool CShootingArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShootingArea;
    type->AddField(CreateField("", "Cursor", &C::m_Cursor)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Custom Cursor", &C::m_CustomCursor)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    return true;
}

std::shared_ptr<CShootingRangeMinigame> CShootingArea::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

void CShootingArea::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    ShowShootingCursor(*this, m_Cursor, m_CustomCursor);
}

void CShootingArea::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    HideShootingCursor(m_Cursor);
}

// A miss costs a bullet only while the game runs and no row is in flight; otherwise the base class
// does not see the click either. With no bullets left the base class still handles it, but the
// count stays at 0.
void CShootingArea::FireClickEvents(int32_t kind, const vec2& position)
{
    std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning() || minigame->IsAnyRowScrolling())
        return;
    CPanel::FireClickEvents(kind, position);
    if (minigame->GetBulletsLeft() >= 1)
        minigame->UseBullet();
}

// ---- CCowboyRow ------------------------------------------------------------------------------------------

bool CCowboyRow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCowboyRow;
    type->AddField(CreateField("", "Current Shift", &C::m_CurrentShift)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Scroll locked", &C::m_ScrollLocked)) | FieldFlags(kFieldReadOnly);
    return true;
}

std::shared_ptr<CShootingRangeMinigame> CCowboyRow::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

// A request is dropped, not queued, while the row is flying or locked. m_CurrentShift does not
// change here but when the flight ends, so it counts finished steps.
void CCowboyRow::Scroll(float distance)
{
    if (IsFlying() || !GetMinigame() || m_ScrollLocked)
        return;
    const vec2 from = GetPosition();
    // A shift saved out of range returns the row as from the last step.
    const bool back = m_CurrentShift >= kLastShift || m_CurrentShift < 0;
    const float steps = static_cast<float>(back ? std::clamp(m_CurrentShift, 0, kLastShift) : 0);
    // With a distance of 400 and a start at x = 1000, six steps bring the row to -1400 and the
    // shift to 6. The seventh call then flies it 6 * 400 back to 1000. A negative shift is clamped
    // to 0, so that flight ends where it began.
    const vec2 to = back ? vec2{from.x + steps * distance, from.y} : vec2{from.x - distance, from.y};
    StartFlight(from, to, back ? kReturnSeconds : kStepSeconds, false, 0);
    // Input is blocked for the cowboys of the whole board, not just of this row.
    if (std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame())
        minigame->BlockCowboysInput();
}

void CCowboyRow::OnFlightFinishedHook()
{
    // Repeats the test made in Scroll(): below kLastShift a step left has ended, so 5 becomes 6;
    // at 6 or out of range the return has ended, so the shift becomes 0. The two conditions must
    // change together.
    m_CurrentShift = m_CurrentShift >= kLastShift || m_CurrentShift < 0 ? 0 : m_CurrentShift + 1;
    if (std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame())
        minigame->UpdateCowboysInput();
}

// Undoes the finished steps at once, without a flight: a shift of 2 at a distance of 400 moves the
// row 800 to the right. The distance must be the one the steps were made with, or the row misses
// its start.
void CCowboyRow::ResetRow(float distance)
{
    std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // The flight has to end first, because the position and shift used below must belong to a row
    // at rest.
    FastForward();
    const vec2 at = GetPosition();
    SetPosition(vec2{at.x + static_cast<float>(m_CurrentShift) * distance, at.y});
    m_CurrentShift = 0;
    minigame->UpdateCowboysInput();
}

// ---- CCowboy ---------------------------------------------------------------------------------------------

bool CCowboy::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCowboy;
    type->AddField(CreateField("", "Cursor", &C::m_Cursor)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Custom Cursor", &C::m_CustomCursor)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Left cowboy", &C::m_LeftCowboy));
    type->AddField(CreateField("", "Right cowboy", &C::m_RightCowboy));
    type->AddField(CreateField("", "Killed", &C::m_Killed)) | FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("Events", kCowboyKilledEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

std::shared_ptr<CShootingRangeMinigame> CCowboy::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

std::shared_ptr<CCowboyRow> CCowboy::GetRow()
{
    return FindCachedAncestor(*this, m_Row);
}

// The links go one way: making B the right neighbour of A does not make A the left neighbour of B.
void CCowboy::SetNeighbours(const std::shared_ptr<CCowboy>& left, const std::shared_ptr<CCowboy>& right)
{
    m_LeftCowboy.Set(left);
    m_RightCowboy.Set(right);
}

// Opens the input wherever the cowboy stands, so UpdateCowboysInput() has to follow to close it
// for those outside the area.
void CCowboy::Revive()
{
    m_Killed = false;
    SetVisible(true);
    SetNoInput(false);
}

// A cowboy without input is left alone, so a linked neighbour that stands outside the area
// survives the shot.
void CCowboy::Kill()
{
    std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    // m_Killed needs its own test, because UpdateCowboysInput() goes by position alone and can
    // give a killed cowboy its input back.
    if (!minigame || IsNoInput() || m_Killed)
        return;
    // The count comes before the actions, so whatever hangs on the event runs with the kill
    // already reported.
    minigame->CountKilledCowboy();
    FireActions(kCowboyKilledEvent);
    SetNoInput(true);
    m_Killed = true;
}

void CCowboy::FireClickEvents(int32_t kind, const vec2& position)
{
    // Unlike in the shooting area, the base class gets the click before the tests, so it handles
    // clicks even when the game is not running or the bullets are gone.
    CPanel::FireClickEvents(kind, position);
    std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning())
        return;
    std::shared_ptr<CCowboyRow> row = GetRow();
    if (!row || minigame->GetBulletsLeft() < 1)
        return;
    // One bullet pays for the target and both neighbours; Kill() itself charges nothing.
    minigame->UseBullet();
    // Neighbours die with the target only; their own neighbours are not followed.
    Kill();
    if (std::shared_ptr<CCowboy> left = m_LeftCowboy.lock())
        left->Kill();
    if (std::shared_ptr<CCowboy> right = m_RightCowboy.lock())
        right->Kill();
    // The lock holds until ResetShootingArea() lifts it. It goes to the target's row alone, even
    // if a neighbour belongs to another row.
    row->SetScrollLocked(true);
}

void CCowboy::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    ShowShootingCursor(*this, m_Cursor, m_CustomCursor);
}

void CCowboy::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    HideShootingCursor(m_Cursor);
}

// ---- CShootingRangeMinigame ------------------------------------------------------------------------------

bool CShootingRangeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShootingRangeMinigame;
    type->AddField(CreateField("", "First row reference", &C::m_FirstRow));
    type->AddField(CreateField("", "Second row reference", &C::m_SecondRow));
    type->AddField(CreateField("", "Third row reference", &C::m_ThirdRow));
    type->AddField(CreateField("", "Shooting area reference", &C::m_Area));
    type->AddField(CreateVectorField("", "Bullets Panels", &C::m_BulletPanels));
    type->AddField(CreateField("", "Counter Panel", &C::m_CounterPanel));
    // The index is the number of cowboys left, so a full set for nine cowboys has ten images, from
    // 0 to 9.
    type->AddField(CreateVectorField("", "Counter Textures", &C::m_CounterTextures)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image files to be used as textures.");
    type->AddField(CreateField("", "Scroll distance", &C::m_ScrollDistance)) |
        FieldDescription("scroll distance in pixels");
    type->AddField(CreateField("", "Bullets left", &C::m_BulletsLeft)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Cowboys left", &C::m_CowboysLeft)) | FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("Events", kNoBulletsLeftEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    // These are reached by their registered names, so a renamed function is no longer found by
    // content that uses the old name.
    type->AddFunction(CreateFunction("ScrollFirstRow", &C::ScrollFirstRow));
    type->AddFunction(CreateFunction("ScrollSecondRow", &C::ScrollSecondRow));
    type->AddFunction(CreateFunction("ScrollThirdRow", &C::ScrollThirdRow));
    type->AddFunction(CreateFunction("ResetShootingArea", &C::ResetShootingArea));
    return true;
}

void CShootingRangeMinigame::SetRows(const std::shared_ptr<CCowboyRow>& first,
                                     const std::shared_ptr<CCowboyRow>& second,
                                     const std::shared_ptr<CCowboyRow>& third)
{
    m_FirstRow.Set(first);
    m_SecondRow.Set(second);
    m_ThirdRow.Set(third);
}

void CShootingRangeMinigame::SetArea(const std::shared_ptr<CShootingArea>& area)
{
    m_Area.Set(area);
}

void CShootingRangeMinigame::SetCounter(const std::shared_ptr<CPanel>& counter,
                                        std::vector<std::string> textures)
{
    m_CounterPanel.Set(counter);
    m_CounterTextures = std::move(textures);
}

// The order of the calls matters: ShowBullets() hides panels from the end of the list towards the
// front.
void CShootingRangeMinigame::AddBulletPanel(const std::shared_ptr<CPanel>& panel)
{
    reference_ptr<CPanel> entry;
    entry.Set(panel);
    m_BulletPanels.push_back(std::move(entry));
}

// Appends without clearing or looking for duplicates, so collecting the same cowboy twice lists it
// twice. The entries are weak and do not keep a cowboy alive, which is why the loops lock each
// one.
void CShootingRangeMinigame::CollectCowboys(const CHierarchyObject* root)
{
    std::vector<std::shared_ptr<CCowboy>> cowboys;
    CollectDescendants<CCowboy>(root, cowboys);
    m_Cowboys.insert(m_Cowboys.end(), cowboys.begin(), cowboys.end());
}

void CShootingRangeMinigame::InitializeGame()
{
    CollectCowboys(this);
}

// The reset returns early unless IsRunning() already holds at this point.
void CShootingRangeMinigame::StartGame()
{
    ResetShootingArea();
}

void CShootingRangeMinigame::ShowBullets()
{
    for (size_t i = 0; i < m_BulletPanels.size(); ++i)
    {
        // Panels are matched to bullets by index: with 3 bullets left, panels 0 to 2 show and
        // panel 3 is hidden. The signed comparison would also hide all panels for a negative
        // count.
        if (std::shared_ptr<CPanel> panel = m_BulletPanels[i].lock())
            panel->SetVisible(static_cast<int64_t>(i) < m_BulletsLeft);
    }
}

void CShootingRangeMinigame::ResetShootingArea()
{
    if (!IsRunning())
        return;
    // The counter panel is required. Without it the method returns before any state has changed,
    // so the round is never half reset.
    std::shared_ptr<CPanel> counter = m_CounterPanel.lock();
    if (!counter)
        return;
    m_BulletsLeft = kBullets;
    m_CowboysLeft = kCowboys;
    if (m_CounterTextures.size() > static_cast<size_t>(kCowboys))
        counter->SetTexture(m_CounterTextures[kCowboys]);
    ShowBullets();
    for (const reference_ptr<CCowboyRow>* row : {&m_FirstRow, &m_SecondRow, &m_ThirdRow})
    {
        if (std::shared_ptr<CCowboyRow> resolved = row->lock())
        {
            resolved->ResetRow(m_ScrollDistance);
            resolved->SetScrollLocked(false);
        }
    }
    for (const std::weak_ptr<CCowboy>& entry : m_Cowboys)
    {
        if (std::shared_ptr<CCowboy> cowboy = entry.lock())
            cowboy->Revive();
    }
    // This has to come last: the rows must be back in place before overlaps are tested, and
    // Revive() has just opened the input of cowboys outside the area too.
    UpdateCowboysInput();
}

void CShootingRangeMinigame::ScrollRow(const reference_ptr<CCowboyRow>& row)
{
    if (!IsRunning())
        return;
    if (std::shared_ptr<CCowboyRow> resolved = row.lock())
        resolved->Scroll(m_ScrollDistance);
}

void CShootingRangeMinigame::ScrollFirstRow()
{
    ScrollRow(m_FirstRow);
}

void CShootingRangeMinigame::ScrollSecondRow()
{
    ScrollRow(m_SecondRow);
}

void CShootingRangeMinigame::ScrollThirdRow()
{
    ScrollRow(m_ThirdRow);
}

// Opens the input of cowboys that overlap the area and closes it for the rest. With no area all of
// them are closed, and Kill() then refuses them.
void CShootingRangeMinigame::UpdateCowboysInput()
{
    std::shared_ptr<CShootingArea> area = m_Area.lock();
    for (const std::weak_ptr<CCowboy>& entry : m_Cowboys)
    {
        if (std::shared_ptr<CCowboy> cowboy = entry.lock())
            cowboy->SetNoInput(!area || !cowboy->Intersects(area, false, 0.0f));
    }
}

void CShootingRangeMinigame::BlockCowboysInput()
{
    for (const std::weak_ptr<CCowboy>& entry : m_Cowboys)
    {
        if (std::shared_ptr<CCowboy> cowboy = entry.lock())
            cowboy->SetNoInput(true);
    }
}

// The area asks this before it charges for a miss: cowboys have no input during a scroll, so a
// click aimed at one could land on the area instead.
bool CShootingRangeMinigame::IsAnyRowScrolling() const
{
    for (const reference_ptr<CCowboyRow>* row : {&m_FirstRow, &m_SecondRow, &m_ThirdRow})
    {
        if (std::shared_ptr<CCowboyRow> resolved = row->lock(); resolved && resolved->IsFlying())
            return true;
    }
    return false;
}

// Callers first check that a bullet is left, which keeps the count from going below 0. The event
// fires on the shot that brings it to 0, and only if cowboys are still counted as left.
void CShootingRangeMinigame::UseBullet()
{
    --m_BulletsLeft;
    ShowBullets();
    if (m_BulletsLeft == 0 && m_CowboysLeft > 0)
        FireActions(kNoBulletsLeftEvent);
}

void CShootingRangeMinigame::CountKilledCowboy()
{
    // The counter panel is a precondition for the whole method: without it neither the count nor
    // the end of the game is handled here.
    std::shared_ptr<CPanel> counter = m_CounterPanel.lock();
    if (!counter)
        return;
    // A board of more than nine cowboys finishes at the ninth; later kills leave the count at 0.
    if (m_CowboysLeft > 0)
        --m_CowboysLeft;
    if (m_CowboysLeft == 0)
        FinishGame();
    // A shot that kills three of nine runs this three times and sets textures 8, 7 and 6 in turn.
    // If the list is too short for the index, the previous picture stays.
    if (m_CowboysLeft >= 0 && static_cast<size_t>(m_CowboysLeft) < m_CounterTextures.size())
        counter->SetTexture(m_CounterTextures[static_cast<size_t>(m_CowboysLeft)]);
}

// The test makes repeated calls do nothing, which matters because each kill counted at 0 calls
// this again.
void CShootingRangeMinigame::FinishGame()
{
    if (IsRunning())
        CBaseMinigame::FinishGame();
}

// Skipping ends the game the same way as winning, but leaves the counts, rows and cowboys as they
// are.
void CShootingRangeMinigame::SkipGame()
{
    FinishGame();
}

void CShootingRangeMinigame::Destroy()
{
    m_Cowboys.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
