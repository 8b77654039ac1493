/*
 * Takes the player through three locks, each with its own picklock and mask, by a small state
 * machine. Taking a picklock puts its picture on the cursor and limits input to the locks; a click
 * then either seats it in the current lock or may send it into a wrong one. Once seated, clicks
 * fire the lock's try-open event, and LockWasOpened moves on to the next lock. The saved index and
 * state drive all of this, so they are brought into range before use.
 */
#include "core/Source/Minigames/MinigamesPart2/CPicklockMinigame.h"

#include <algorithm>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPicklockMinigame, 0)

namespace
{
const char* const kClickedFunction = "LockOrPicklockClicked";
const char* const kClickTrigger = "OnClick";
// Only the pairs with the picklock's number not above the lock's have a list: the others fire nothing.
const char* const kInsertEvents[CPicklockMinigame::kLockCount][CPicklockMinigame::kLockCount] = {
    {"OnInsertPicklockToLock_1_1", "OnInsertPicklockToLock_1_2", "OnInsertPicklockToLock_1_3"},
    {"OnInsertPicklockToLock_2_1", "OnInsertPicklockToLock_2_2", "OnInsertPicklockToLock_2_3"},
    {"OnInsertPicklockToLock_3_1", "OnInsertPicklockToLock_3_2", "OnInsertPicklockToLock_3_3"}};
const char* const kTryOpenEvents[CPicklockMinigame::kLockCount] = {"OnTryOpenLock_1", "OnTryOpenLock_2",
                                                                   "OnTryOpenLock_3"};
} // namespace

bool CPicklockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPicklockMinigame;
    type->AddField(CreateField("", "Picklock 1", &C::m_Picklock1));
    type->AddField(CreateField("", "Picklock 2", &C::m_Picklock2));
    type->AddField(CreateField("", "Picklock 3", &C::m_Picklock3));
    type->AddField(CreateField("", "Lock 1", &C::m_Lock1));
    type->AddField(CreateField("", "Lock 2", &C::m_Lock2));
    type->AddField(CreateField("", "Lock 3", &C::m_Lock3));
    type->AddField(CreateField("", "Lock Mask 1", &C::m_Mask1));
    type->AddField(CreateField("", "Lock Mask 2", &C::m_Mask2));
    type->AddField(CreateField("", "Lock Mask 3", &C::m_Mask3));
    // Names the sound manager knows, not files.
    type->AddField(CreateField("", "Insert PL into good lock sound", &C::m_GoodLockSound));
    type->AddField(CreateField("", "Insert PL into wrong lock sound", &C::m_WrongLockSound));
    type->AddField(CreateField("", "Push up picklock sound", &C::m_PushUpSound));
    type->AddField(CreateField("", "Lock opened sound", &C::m_OpenedSound));
    type->AddField(CreateField("", "Picklock hang", &C::m_PicklockHang));
    type->AddField(SetFieldFlags(CreateField("", "Picklock state", &C::m_State), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Picklock index", &C::m_Index), kFieldReadOnly));
    // The inner loop starts at the picklock's own number, so six of the nine names get a list:
    // 1_1, 1_2, 1_3, 2_2, 2_3 and 3_3.
    for (int32_t picklock = 0; picklock < kLockCount; ++picklock)
    {
        for (int32_t lock = picklock; lock < kLockCount; ++lock)
            type->AddField(
                SetFieldFlags(CreateField("Events", kInsertEvents[picklock][lock]), kFieldCustom)) |
                FieldDropDownFactory(&ActionClassDropDown);
    }
    for (const char* event : kTryOpenEvents)
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    // The click handler is reached by its name through the triggers connected in InitializeGame;
    // the functions after it are registered in the same way so that they can be called by name.
    type->AddFunction(CreateFunction(kClickedFunction, &C::LockOrPicklockClicked));
    type->AddFunction(CreateFunction("LockWasOpened", &C::LockWasOpened));
    type->AddFunction(CreateFunction("TakePicklockInHand", &C::TakePicklockInHand));
    type->AddFunction(CreateFunction("PL1Inserted", &C::PL1Inserted));
    type->AddFunction(CreateFunction("PL2Inserted", &C::PL2Inserted));
    type->AddFunction(CreateFunction("PL3Inserted", &C::PL3Inserted));
    return true;
}

void CPicklockMinigame::SetPieces(int32_t n, const std::shared_ptr<CMinigameObject>& lock,
                                  const std::shared_ptr<CMinigameObject>& picklock,
                                  const std::shared_ptr<CPanel>& mask)
{
    // Numbers here run from 1 to 3, unlike those of Lock, Picklock and Mask, which run from 0 to
    // 2. Any other number changes nothing.
    if (n < 1 || n > kLockCount)
        return;
    reference_ptr<CMinigameObject>* locks[] = {&m_Lock1, &m_Lock2, &m_Lock3};
    reference_ptr<CMinigameObject>* picklocks[] = {&m_Picklock1, &m_Picklock2, &m_Picklock3};
    reference_ptr<CPanel>* masks[] = {&m_Mask1, &m_Mask2, &m_Mask3};
    *locks[n - 1] = reference_ptr<CMinigameObject>(lock);
    *picklocks[n - 1] = reference_ptr<CMinigameObject>(picklock);
    *masks[n - 1] = reference_ptr<CPanel>(mask);
}

void CPicklockMinigame::SetSounds(const std::string& good, const std::string& wrong,
                                  const std::string& pushUp, const std::string& opened)
{
    m_GoodLockSound = good;
    m_WrongLockSound = wrong;
    m_PushUpSound = pushUp;
    m_OpenedSound = opened;
}

std::shared_ptr<CMinigameObject> CPicklockMinigame::Lock(int32_t n) const
{
    // Null both for a number out of range and for a lock that is not set or has gone, so callers
    // test the result.
    return n >= 0 && n < kLockCount ? Locks()[static_cast<size_t>(n)]->lock() : nullptr;
}

std::shared_ptr<CMinigameObject> CPicklockMinigame::Picklock(int32_t n) const
{
    return n >= 0 && n < kLockCount ? Picklocks()[static_cast<size_t>(n)]->lock() : nullptr;
}

std::shared_ptr<CPanel> CPicklockMinigame::Mask(int32_t n) const
{
    return n >= 0 && n < kLockCount ? Masks()[static_cast<size_t>(n)]->lock() : nullptr;
}

int32_t CPicklockMinigame::LockNumberOf(const CHierarchyObject* sender) const
{
    // Needed because an unset lock also yields a null pointer: a null sender would match it and be
    // given a number.
    if (sender == nullptr)
        return -1;
    for (int32_t n = 0; n < kLockCount; ++n)
    {
        if (Lock(n).get() == sender)
            return n;
    }
    // A picklock answers with the number of its lock, so a click on a seated picklock works like a
    // click on the lock beneath it.
    for (int32_t n = 0; n < kLockCount; ++n)
    {
        if (Picklock(n).get() == sender)
            return n;
    }
    return -1;
}

// ---- Saved values
// ------------------------------------------------------------------------------------------

// A saved or edited index outside the three locks would name no lock at all, and a state outside the four
// would leave every click ignored for good.
void CPicklockMinigame::SanitizeSettings()
{
    // Indexes run from 0 to 2: -1 becomes 0 and 5 becomes 2.
    m_Index = std::clamp(m_Index, 0, kLockCount - 1);
    if (m_State < kNothingInHand || m_State > kInWrongLock)
        m_State = kNothingInHand;
}

void CPicklockMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSettings();
}

void CPicklockMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeSettings();
}

// ---- Setting up
// --------------------------------------------------------------------------------------------

void CPicklockMinigame::InitializeGame()
{
    SanitizeSettings();
    // A restored game brings its connections, visibility and state back with the saved objects.
    if (!IsFirstTimeInitialized())
        return;
    for (int32_t n = 0; n < kLockCount; ++n)
    {
        if (std::shared_ptr<CMinigameObject> lock = Lock(n))
            lock->ConnectUniqueTriggerTo(kClickTrigger, this, kClickedFunction);
        if (std::shared_ptr<CMinigameObject> picklock = Picklock(n))
        {
            picklock->ConnectUniqueTriggerTo(kClickTrigger, this, kClickedFunction);
            // Stays hidden until Seat shows it in its lock.
            picklock->Hide();
        }
        if (std::shared_ptr<CPanel> mask = Mask(n))
            mask->Show();
    }
    RaiseCurrentLock();
}

void CPicklockMinigame::RaiseCurrentLock()
{
    if (std::shared_ptr<CMinigameObject> lock = Lock(m_Index))
    {
        // The work is all in the condition: the lock moves one place at a time until MoveDown
        // reports that it can go no further.
        while (lock->MoveDown())
        {
        }
    }
}

// ---- The picklock
// ------------------------------------------------------------------------------------------

void CPicklockMinigame::TakePicklockInHand()
{
    SanitizeSettings();
    std::shared_ptr<CMinigameObject> picklock = Picklock(m_Index);
    // Leaves before anything is changed, so a missing picklock cannot leave the input blocked with
    // nothing in hand.
    if (!picklock)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
    {
        // The level may have been made invisible by a try in a wrong lock, so it is switched on
        // each time.
        cursor->SetCursorVisible(kCarriedCursorLevel, true);
        // The picture is shifted left by half the picklock's width: a width of 80 gives -40.
        cursor->SetCursor(kCarriedCursorLevel, picklock->GetEffectiveTextureName(), vec2{1.0f, 1.0f},
                          vec2{-picklock->GetWidth() * 0.5f, 0.0f}, 0.0f);
    }
    m_State = kInHand;
    // The object fades with a time of zero, as its picture is now on the cursor.
    picklock->FadeOut(0.0f);
    if (IActiveWidgetsFilter* filter = MinigameInput::Filter())
    {
        // The level is emptied first so that taking a picklock twice does not pile up entries. All
        // three locks are allowed, not just the current one, because the player must be able to
        // try a wrong lock.
        filter->ClearFilter(kInputFilterLevel);
        filter->AddBlockedClass("CWidget", kInputFilterLevel);
        for (int32_t n = 0; n < kLockCount; ++n)
        {
            if (std::shared_ptr<CMinigameObject> lock = Lock(n))
                filter->AddAllowedObject(*lock, kInputFilterLevel);
        }
    }
}

void CPicklockMinigame::Seat(int32_t n)
{
    // The state is not checked here, so callers decide whether seating is right.
    m_State = kSeated;
    if (std::shared_ptr<CMinigameObject> picklock = Picklock(n))
    {
        picklock->Show();
        // The picklock appears over the same time as the mask disappears, so the two changes
        // blend.
        picklock->FadeIn(kSeatFadeSeconds);
        picklock->SetMoveWithDrag(false);
    }
    SetCarriedCursorImage(std::string());
    if (std::shared_ptr<CPanel> mask = Mask(n))
        mask->FadeOut(kSeatFadeSeconds);
    if (std::shared_ptr<CMinigameObject> lock = Lock(n))
        lock->SetOverCursor(CMinigameObject::kUseCursor);
    // Lifts the block set when the picklock was taken; otherwise widgets other than the locks
    // would stay dead after seating.
    MinigameInput::Clear();
    Play(m_GoodLockSound);
}

void CPicklockMinigame::LockOrPicklockClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!IsRunning() || !sender)
        return;
    const int32_t clicked = LockNumberOf(sender.get());
    // The lock itself must exist even when its picklock was the object clicked.
    if (clicked < 0 || !Lock(clicked))
        return;
    SanitizeSettings();
    // A copy, because actions fired below may call LockWasOpened and move the index while this
    // click is still being handled.
    const int32_t current = m_Index;
    if (m_State == kInHand)
    {
        // The right lock is seated before its insert event fires, so the actions already find the
        // picklock in place.
        if (clicked == current)
            Seat(current);
        const bool answered = FireActions(kInsertEvents[current][clicked]);
        // A wrong lock counts only if its event had something to run. Picklock 2 on lock 1 has no
        // list, so nothing fires and the picklock stays in hand. After an answered try, clicks do
        // nothing until the state changes, for example by TakePicklockInHand.
        if (clicked != current && answered)
        {
            m_State = kInWrongLock;
            if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
                cursor->SetCursorVisible(kCarriedCursorLevel, false);
            Play(m_WrongLockSound);
        }
    }
    else if (m_State == kSeated && clicked == current)
    {
        // The sound depends on the event having been answered, so a lock without try-open actions
        // stays silent.
        if (FireActions(kTryOpenEvents[current]))
            Play(m_PushUpSound);
    }
}

void CPicklockMinigame::InsertPicklock(int32_t n)
{
    // Seating needs both the lock and the picklock; without either nothing changes.
    if (!Lock(n) || !Picklock(n))
        return;
    // The lock is shown first, since the picklock is about to appear in it.
    Lock(n)->Show();
    Seat(n);
}

void CPicklockMinigame::LockWasOpened()
{
    SanitizeSettings();
    // Must come before the index moves, as it is meant for the lock just opened and not for the
    // next one.
    if (std::shared_ptr<CMinigameObject> lock = Lock(m_Index))
        lock->SetOverCursor(7);
    // The last lock keeps its number: the index goes 0, 1, 2 and then stays at 2.
    m_Index = std::min(m_Index + 1, kLockCount - 1);
    // The next picklock is not taken here; clicks do nothing until TakePicklockInHand runs.
    m_State = kNothingInHand;
    RaiseCurrentLock();
    Play(m_OpenedSound);
}

void CPicklockMinigame::PutPicklockDown()
{
    // The index is kept, so the next take picks up the same picklock.
    m_State = kNothingInHand;
    SetCarriedCursorImage(std::string());
    MinigameInput::Clear();
}

void CPicklockMinigame::DropHoldObject()
{
    // The base's own step is not run: the picklock is the only thing this minigame carries.
    if (IsRunning() && m_State == kInHand)
        PutPicklockDown();
}

void CPicklockMinigame::OnHiddenFromScene()
{
    // Also after a pause, when the hook above keeps the picklock: a scene left behind must not keep every
    // widget of the game blocked and the picture on the cursor.
    if (m_State == kInHand)
        PutPicklockDown();
    // The base step comes last, after the cursor and the input block have been given back.
    CBaseMinigame::OnHiddenFromScene();
}

void CPicklockMinigame::Destroy()
{
    // The cursor and the input filter belong to the whole game and live on after this object, so
    // what was put there must be taken away while it still exists.
    if (m_State == kInHand)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->RemoveCursor(kCarriedCursorLevel);
        MinigameInput::Clear();
        // With the state reset, a later drop or hide finds nothing in hand and does not touch the
        // cursor again.
        m_State = kNothingInHand;
    }
    CBaseMinigame::Destroy();
}

void CPicklockMinigame::Play(const std::string& sound)
{
    // Each sound is optional: a name left empty plays nothing.
    if (!sound.empty())
        PlayGameSound(sound);
}
} // namespace Tovra
