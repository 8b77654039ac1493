/*
 * Runs a tracing game in which focus triggers on pieces drive a board that checks the order of
 * entry. Pointer moves from a drag or the ladle end in MoveFocus, which fires a leave, then an
 * enter; SetActiveSymbol ties those triggers to OnMaskLeave and OnPieceEnter. The steps share
 * m_State: 0 takes strokes, 1 waits after the last stroke, 2 fades the symbol out and 3 fades the
 * next one in, with Update moving it on. BuildSymbols must fill m_Symbols before an index into it
 * means anything.
 */
#include "core/Source/Minigames/Grog/CGrogMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Minigames/Grog/GrogLadleObject.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGrogFocusObject, 0)
TV_RTTI_IMPLEMENT(CGrogMinigame, 0)

namespace
{
// These names are the link between registration, firing and connecting: the same string has to
// reach AddTrigger or AddFunction, FireTrigger and ConnectUniqueTriggerTo, so they are spelled
// once here.
const char* const kFocusEnterTrigger = "OnFocusEnter";
const char* const kFocusLeaveTrigger = "OnFocusLeave";
const char* const kPieceEnterFunction = "OnPieceEnter";
const char* const kMaskLeaveFunction = "OnMaskLeave";
const char* const kSymbolCompleteEvent = "OnSymbolComplete";
const char* const kFirstSymbolSetEvent = "OnFirstSymbolSet";
// The phases' lengths: no number counts as the default, and none lasts past a minute, so no value of the
// fields holds the symbol cycle for ever.
constexpr float kGrogLongestPhase = 60.0f;

// Filled in by RegisterMembers and compared in OnPropertyChange, so that an edit of one of these
// three fields is recognised without comparing names.
SFieldHandle s_GrogSymbolsToGenerateField;
SFieldHandle s_GrogFadeTimeField;
SFieldHandle s_GrogSwitchDelayField;

float GrogPhaseSeconds(float seconds)
{
    // Finiteness is tested first because std::clamp hands a NaN back unchanged, both its
    // comparisons being false. So -2 gives 0, 75 gives 60, and NaN or infinity gives 1.
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kGrogLongestPhase) : 1.0f;
}

// Gives null when the parent is not a widget, so callers test the result before they show, hide or
// fade it.
std::shared_ptr<CWidget> GrogParentWidget(const CGrogFocusObject& piece)
{
    return DynamicCast<CWidget>(piece.GetParent());
}
} // namespace

// ---- CGrogFocusObject ------------------------------------------------------------------------------------

bool CGrogFocusObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGrogFocusObject;
    type->AddField(CreateField("", "Order number", &C::m_OrderNumber));
    // This is the flag behind IsVisited: set when the stroke is revealed, cleared by ResetAttempt.
    type->AddField(CreateField("", "active", &C::m_Active)) | FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("", "Type", &C::m_Type), kFieldPickedFromList));
    type->AddTrigger(CreateTriggerDef(kFocusEnterTrigger));
    type->AddTrigger(CreateTriggerDef(kFocusLeaveTrigger));
    return true;
}

void CGrogFocusObject::FireFocusEnter()
{
    FireTrigger(kFocusEnterTrigger);
}

void CGrogFocusObject::FireFocusLeave()
{
    FireTrigger(kFocusLeaveTrigger);
}

// Fires on a change only, so repeated calls with the same value are silent. MoveFocus calls the
// two Fire methods directly and leaves m_Focused alone, so the flag records just what this method
// was last told.
void CGrogFocusObject::SetFocused(bool focused)
{
    if (focused == m_Focused)
        return;
    if (focused)
        FireFocusEnter();
    else
        FireFocusLeave();
    m_Focused = focused;
}

std::shared_ptr<CGrogMinigame> CGrogFocusObject::FindDragBoard() const
{
    std::shared_ptr<CGrogMinigame> board =
        DynamicCast<CGrogMinigame>(FindAncestorOfType(CGrogMinigame::GetStaticTypeInfoPtr()));
    // With a ladle set, the ladle does the tracing and the board ignores drags, so the piece must
    // not claim one either.
    if (!board || !board->IsActive() || board->GetLadle())
        return nullptr;
    return board;
}

void CGrogFocusObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    // Asked for only while a board would take it; otherwise the piece expects no more than an
    // ordinary panel does.
    if (FindDragBoard())
        gestures.insert(GESTURE_DRAG);
}

// The piece is never carried (the widget's own drag would move it with the pointer): the drag is wholly the
// board's.
void CGrogFocusObject::DragStart(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CGrogMinigame> board = FindDragBoard();
    // Remembered for the whole gesture, so the updates and the end go to the board that got the
    // start, even if FindDragBoard would answer differently by then. With no board this clears the
    // pointer, and the later calls do nothing.
    m_DragBoard = board;
    if (!board)
        return;
    // So it keeps its layer, and stays in the hit test, where the board looks for the pieces under the
    // pointer, the pressed one among them.
    gesture.layer = -1;
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    if (IActiveWidgetsFilter* filter = manager ? manager->GetActiveWidgetsFilter() : nullptr)
        filter->RemoveDraggedWidget(this);
    board->DragStart(gesture);
    // The drag begins on this piece, and its first update comes only once the pointer has moved on.
    board->SetFocusTarget(GetSelfAs<CWidget>());
}

void CGrogFocusObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    // The pointer is weak: a board destroyed in the middle of a drag simply stops hearing it.
    if (std::shared_ptr<CGrogMinigame> board = m_DragBoard.lock())
        board->DragUpdate(gesture);
}

void CGrogFocusObject::DragEnd(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CGrogMinigame> board = m_DragBoard.lock())
        board->DragEnd(gesture);
    // Dropped after the board has been told, so that a later gesture cannot reach it without a
    // start of its own.
    m_DragBoard.reset();
}

void CGrogFocusObject::DragCancel(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CGrogMinigame> board = m_DragBoard.lock())
        board->DragCancel(gesture);
    m_DragBoard.reset();
}

// ---- CGrogMinigame ---------------------------------------------------------------------------------------

bool CGrogMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGrogMinigame;
    type->AddField(CreateField("", "Symbols parent", &C::m_SymbolsParent));
    s_GrogSymbolsToGenerateField.Set(type->AddField(CreateField("", "Symbols to generate", &C::m_SymbolsToGenerate)));
    type->AddField(CreateField("", "active_symbol", &C::m_ActiveSymbol)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "completed", &C::m_Completed)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Ladle", &C::m_Ladle)) |
        FieldDescription("Select a GrogLadleObject, which will be used as a pointer to repeat the shape. If no "
                         "object is selected, the minigame will use the cursor/finger on touch devices.");
    s_GrogFadeTimeField.Set(type->AddField(CreateField("", "Fade time", &C::m_FadeTime)));
    type->AddField(CreateField("", "state", &C::m_State)) | FieldFlags(kFieldReadOnly);
    s_GrogSwitchDelayField.Set(type->AddField(CreateField("", "Switch delay", &C::m_SwitchDelay)));
    type->AddField(CreateField("", "Highlight scenario", &C::m_HighlightScenario));
    type->AddFunction(CreateFunction(kPieceEnterFunction, &C::OnPieceEnter));
    type->AddFunction(CreateFunction(kMaskLeaveFunction, &C::OnMaskLeave));
    // The two events are custom fields with no member behind them; FireActions finds them by these
    // names.
    type->AddField(SetFieldFlags(CreateField("Events", kSymbolCompleteEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kFirstSymbolSetEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGrogMinigame::SetSymbolsParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_SymbolsParent.Set(parent);
}

void CGrogMinigame::SetLadle(const std::shared_ptr<CGrogLadleObject>& ladle)
{
    m_Ladle.Set(ladle);
}

void CGrogMinigame::SetHighlightScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_HighlightScenario.Set(scenario);
}

std::shared_ptr<CGrogLadleObject> CGrogMinigame::GetLadle() const
{
    return m_Ladle.lock();
}

// Makes one symbol from each direct child of the symbols parent, so a symbol's index is its
// child's position; a child with no pieces still takes an index, with an empty list. The lists
// hold weak pointers and do not keep pieces alive, which is why each use locks its entry and skips
// the dead ones.
void CGrogMinigame::BuildSymbols()
{
    m_Symbols.clear();
    std::shared_ptr<CHierarchyObject> parent = m_SymbolsParent.lock();
    if (!parent)
        return;
    for (CHierarchyObject* child : parent->GetChildren())
    {
        std::vector<std::shared_ptr<CGrogFocusObject>> pieces;
        CollectDescendants<CGrogFocusObject>(child, pieces);
        // Sorting puts the highest order number at the back, which OnPieceEnter relies on to know
        // the last stroke. Numbers 2, -1, 0, 1 become -1, 0, 1, 2, so masks left at the default -1
        // come first. Equal numbers keep the order they were collected in.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const std::shared_ptr<CGrogFocusObject>& a, const std::shared_ptr<CGrogFocusObject>& b)
                         { return a->GetOrderNumber() < b->GetOrderNumber(); });
        m_Symbols.emplace_back(pieces.begin(), pieces.end());
    }
}

const CGrogMinigame::SSymbol* CGrogMinigame::ActiveSymbol() const
{
    // Both ends are checked, so -1 and an index past the list give null, and callers need only
    // test the pointer.
    if (m_ActiveSymbol < 0 || static_cast<size_t>(m_ActiveSymbol) >= m_Symbols.size())
        return nullptr;
    return &m_Symbols[static_cast<size_t>(m_ActiveSymbol)];
}

void CGrogMinigame::SanitizeFields()
{
    // A saved index past the rebuilt list would name no symbol.
    if (m_ActiveSymbol < -1 || m_ActiveSymbol >= static_cast<int32_t>(m_Symbols.size()))
        m_ActiveSymbol = -1;
    if (m_State < 0 || m_State > 3)
        m_State = 0;
    // At least one symbol: a count of none would never be reached and the game never end.
    m_SymbolsToGenerate = std::max(m_SymbolsToGenerate, 1);
    // Has to follow the line above: with at least 1 symbol to generate the upper bound is never
    // below 0, as std::clamp requires. With 3 to generate, a saved count of 5 becomes 2, which
    // leaves one symbol to draw.
    m_Completed = std::clamp(m_Completed, 0, m_SymbolsToGenerate - 1);
    m_FadeTime = GrogPhaseSeconds(m_FadeTime);
    m_SwitchDelay = GrogPhaseSeconds(m_SwitchDelay);
}

void CGrogMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // The list is rebuilt before the fields are checked, because the saved active index is judged
    // against its size.
    BuildSymbols();
    SanitizeFields();
}

void CGrogMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // The checks run over all the fields together, since a smaller number of symbols also lowers
    // the limit on the completed count.
    if (s_GrogSymbolsToGenerateField.Is(field) || s_GrogFadeTimeField.Is(field) || s_GrogSwitchDelayField.Is(field))
        SanitizeFields();
}

void CGrogMinigame::StartGame()
{
    // A game in progress (a saved one, or one relaunched after a pause) keeps its symbol.
    if (m_ActiveSymbol < 0 || !ActiveSymbol())
        NextSymbol();
    ResetAttempt();
}

// Picks the next symbol at random. An empty list gives -1, no symbol, and a single symbol gives 0
// each time.
void CGrogMinigame::NextSymbol()
{
    const int32_t count = static_cast<int32_t>(m_Symbols.size());
    int32_t index = count == 0 ? -1 : 0;
    if (count >= 2)
    {
        // The draw is scaled from a fraction to an index: with 3 symbols, 7000 gives 0.7, then
        // 2.1, then index 2. It is repeated while it hits the current symbol, which ends only
        // because there are at least two; with one symbol it would never stop.
        do
            index = static_cast<int32_t>(static_cast<float>(NiloRand() % 10000 / 10000.0) * static_cast<float>(count));
        while (index == m_ActiveSymbol);
    }
    SetActiveSymbol(index);
    ResetAttempt();
}

// Moves the trigger connections and the visibility from the old symbol to the new one. A negative
// index means no symbol and just lets go of the old one; an index past the list changes nothing at
// all.
void CGrogMinigame::SetActiveSymbol(int32_t index)
{
    if (index >= static_cast<int32_t>(m_Symbols.size()))
        return;
    if (const SSymbol* old = ActiveSymbol())
    {
        for (const std::weak_ptr<CGrogFocusObject>& entry : *old)
        {
            if (std::shared_ptr<CGrogFocusObject> piece = entry.lock())
            {
                // Both connections are removed whatever the piece's type, so a type changed since
                // they were made leaves none behind.
                piece->DisconnectTriggerFrom(kFocusLeaveTrigger, this, kMaskLeaveFunction);
                piece->DisconnectTriggerFrom(kFocusEnterTrigger, this, kPieceEnterFunction);
            }
        }
        // The first piece's parent stands for the whole symbol: hiding it here and showing it
        // below assumes the symbol's pieces sit under that widget.
        if (std::shared_ptr<CGrogFocusObject> first = old->empty() ? nullptr : old->front().lock())
        {
            if (std::shared_ptr<CWidget> parent = GrogParentWidget(*first))
                parent->SetVisible(false);
        }
    }
    m_ActiveSymbol = index < 0 ? -1 : index;
    const SSymbol* symbol = ActiveSymbol();
    if (!symbol)
        return;
    std::shared_ptr<CGrogFocusObject> first = symbol->empty() ? nullptr : symbol->front().lock();
    for (const std::weak_ptr<CGrogFocusObject>& entry : *symbol)
    {
        std::shared_ptr<CGrogFocusObject> piece = entry.lock();
        if (!piece)
            continue;
        // A mask matters when it is left and a stroke when it is entered, so each type gets one
        // connection. Leaving a stroke therefore calls nothing here; SetFocusTarget deals with
        // that case.
        if (piece->GetType() == CGrogFocusObject::kMask)
            piece->ConnectUniqueTriggerTo(kFocusLeaveTrigger, this, kMaskLeaveFunction);
        else
            piece->ConnectUniqueTriggerTo(kFocusEnterTrigger, this, kPieceEnterFunction);
        if (first)
        {
            if (std::shared_ptr<CWidget> parent = GrogParentWidget(*first))
                parent->SetVisible(true);
        }
        if (std::shared_ptr<CWidget> parent = GrogParentWidget(*piece))
            parent->SetAlpha(0.0f);
    }
}

void CGrogMinigame::OnMaskLeave()
{
    // Still in the groove: the stroke it moves onto judges the attempt.
    if (m_LeavingOntoSymbol)
        return;
    ResetAttempt();
}

bool CGrogMinigame::IsInActiveSymbol(const CGrogFocusObject& piece) const
{
    const SSymbol* symbol = ActiveSymbol();
    if (!symbol)
        return false;
    // Compares objects, not order numbers, so a piece of another symbol with the same number does
    // not count.
    return std::any_of(symbol->begin(), symbol->end(),
                       [&piece](const std::weak_ptr<CGrogFocusObject>& entry)
                       { return entry.lock().get() == &piece; });
}

void CGrogMinigame::MoveFocus(const std::shared_ptr<CGrogFocusObject>& from,
                              const std::shared_ptr<CGrogFocusObject>& to)
{
    if (from)
    {
        // The flag is up only while FireFocusLeave runs, so it reaches an OnMaskLeave called from
        // inside it. From a mask to stroke 2 of the active symbol it is true and the attempt
        // survives to be judged by the stroke; from a mask to nothing it is false and the attempt
        // is reset.
        m_LeavingOntoSymbol = to && IsInActiveSymbol(*to);
        from->FireFocusLeave();
        m_LeavingOntoSymbol = false;
    }
    if (to)
        to->FireFocusEnter();
}

void CGrogMinigame::ResetAttempt()
{
    const SSymbol* symbol = ActiveSymbol();
    // During the wait and the fade-out the drawn symbol has to stay on show, so lifting the
    // pointer after the last stroke must not wipe it. State 3 is let through, because NextSymbol
    // prepares the new symbol in it.
    if (!symbol || m_State == 1 || m_State == 2)
        return;
    for (const std::weak_ptr<CGrogFocusObject>& entry : *symbol)
    {
        std::shared_ptr<CGrogFocusObject> piece = entry.lock();
        // Masks are left as they are; only strokes carry progress.
        if (!piece || piece->GetType() != CGrogFocusObject::kSymbolPiece)
            continue;
        piece->SetVisible(true);
        piece->SetAlpha(0.0f);
        piece->SetVisited(false);
    }
    HighlightPiece(FindPieceByOrder(0));
}

// Returns the first entry with this number, or null. The type is not looked at, so a mask that
// carries a stroke's number can be found in its place.
std::shared_ptr<CGrogFocusObject> CGrogMinigame::FindPieceByOrder(int32_t order) const
{
    const SSymbol* symbol = ActiveSymbol();
    if (!symbol)
        return nullptr;
    for (const std::weak_ptr<CGrogFocusObject>& entry : *symbol)
    {
        std::shared_ptr<CGrogFocusObject> piece = entry.lock();
        if (piece && piece->GetOrderNumber() == order)
            return piece;
    }
    return nullptr;
}

// Points each track of the scenario at the piece and plays it. A null piece only stops it, which
// is how the highlight ends after the last stroke, when no piece has the next number.
void CGrogMinigame::HighlightPiece(const std::shared_ptr<CGrogFocusObject>& piece)
{
    std::shared_ptr<CScenario> scenario = m_HighlightScenario.lock();
    // Stopped before the tracks get their new target, so the scenario does not change targets
    // while playing.
    if (scenario && scenario->IsPlaying())
        scenario->Stop();
    if (!piece || !scenario)
        return;
    for (uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
    {
        if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
            track->SetTarget(piece->GetGuid());
    }
    scenario->Play();
}

// Judges one stroke. With 0 and 1 visited, entering 2 reveals it; entering 3 resets, as 2 is not
// visited; entering 1 again resets too.
void CGrogMinigame::OnPieceEnter(const SEventCallInfo& info)
{
    // Entries outside state 0 are ignored, so nothing can be traced while symbols wait or fade.
    if (m_ActiveSymbol < 0 || m_State != 0)
        return;
    std::shared_ptr<CGrogFocusObject> piece = DynamicCast<CGrogFocusObject>(info.m_Sender);
    const SSymbol* symbol = ActiveSymbol();
    if (!piece || !symbol)
        return;
    const int32_t order = piece->GetOrderNumber();
    auto reveal = [&piece]
    {
        piece->SetVisible(true);
        piece->SetAlpha(1.0f);
        piece->SetVisited(true);
    };
    if (order == 0)
    {
        // Touching stroke 0 again starts over: the later strokes are cleared first, and then
        // stroke 0 is revealed as the start of the new attempt.
        if (piece->IsVisited())
            ResetAttempt();
        reveal();
        FireActions(kFirstSymbolSetEvent);
        HighlightPiece(FindPieceByOrder(1));
        return;
    }
    // A predecessor missing from the symbol counts as not visited.
    std::shared_ptr<CGrogFocusObject> previous = FindPieceByOrder(order - 1);
    if (!previous || !previous->IsVisited() || piece->IsVisited())
    {
        ResetAttempt();
        return;
    }
    reveal();
    HighlightPiece(FindPieceByOrder(order + 1));
    std::shared_ptr<CGrogFocusObject> last = symbol->empty() ? nullptr : symbol->back().lock();
    // Reaching the highest number completes the symbol, since each stroke before it had to be
    // visited. The timer starts from zero here and then runs on through all three phases.
    if (last && order == last->GetOrderNumber())
    {
        m_State = 1;
        m_PhaseTimer = 0.0f;
    }
}

// Moves the cycle on by at most one state per call. The timer is not reset between phases, so the
// limits add up: with a delay of 1 and a fade of 1, the fade-out starts after 1 second, the next
// symbol comes after 2, and tracing opens after 3.
void CGrogMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (m_State == 0)
        return;
    // A NaN added once would stay in the timer, and no limit would ever be passed again.
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_PhaseTimer += frameTime;
    const float s = m_SwitchDelay;
    const float f = m_FadeTime;
    if (m_State == 1 && m_PhaseTimer > s)
    {
        m_State = 2;
        if (const SSymbol* symbol = ActiveSymbol())
        {
            for (const std::weak_ptr<CGrogFocusObject>& entry : *symbol)
            {
                if (std::shared_ptr<CGrogFocusObject> piece = entry.lock())
                    piece->FadeOut(f);
            }
        }
    }
    else if (m_State == 2 && m_PhaseTimer > s + f)
    {
        ++m_Completed;
        // Set before NextSymbol, whose ResetAttempt would return at once in state 2 and leave the
        // new symbol's strokes unprepared.
        m_State = 3;
        // The last symbol ends the game here, so it fires no symbol-complete event and no new
        // symbol is chosen.
        if (m_Completed >= m_SymbolsToGenerate)
        {
            FinishGame();
            return;
        }
        FireActions(kSymbolCompleteEvent);
        NextSymbol();
        if (const SSymbol* symbol = ActiveSymbol())
        {
            for (const std::weak_ptr<CGrogFocusObject>& entry : *symbol)
            {
                std::shared_ptr<CGrogFocusObject> piece = entry.lock();
                // Only the masks fade in; the new strokes stay at zero alpha until they are
                // traced.
                if (!piece || piece->GetType() != CGrogFocusObject::kMask)
                    continue;
                piece->SetAlpha(0.0f);
                piece->FadeIn(f);
            }
        }
    }
    else if (m_State == 3 && m_PhaseTimer > 2.0f * f + s)
        m_State = 0;
}

void CGrogMinigame::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (!m_Ladle.lock())
        gestures.insert(GESTURE_DRAG);
}

void CGrogMinigame::DragStart(SDragGestureEventInfo& /*gesture*/) {}

void CGrogMinigame::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (m_Ladle.lock() || m_pHierarchy == nullptr)
        return;
    // Asked on each update with the pointer's current position; a widget that is not a piece
    // counts as having left the symbol.
    SetFocusTarget(m_pHierarchy->FindWidgetAt(gesture.position, false));
}

void CGrogMinigame::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Ladle.lock())
        EndPointerDrag();
}

void CGrogMinigame::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Ladle.lock())
        EndPointerDrag();
}

void CGrogMinigame::EndPointerDrag()
{
    // The next drag starts over a piece afresh.
    m_CurrentFocus.reset();
    ResetAttempt();
}

void CGrogMinigame::SetFocusTarget(const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CGrogFocusObject> piece = DynamicCast<CGrogFocusObject>(widget);
    if (!piece)
    {
        // The local pointer keeps the old piece alive through its leave trigger, and the member is
        // already empty when handlers run.
        std::shared_ptr<CGrogFocusObject> old = std::move(m_CurrentFocus);
        m_CurrentFocus.reset();
        MoveFocus(old, nullptr);
        // Needed besides the mask's own reset, because a stroke left for empty space has no leave
        // handler.
        ResetAttempt();
        return;
    }
    // A pointer resting on a stroke gives the same piece on every update. Entering it again would
    // find it visited and reset the attempt.
    if (piece == m_CurrentFocus)
        return;
    std::shared_ptr<CGrogFocusObject> old = std::move(m_CurrentFocus);
    m_CurrentFocus = piece;
    MoveFocus(old, piece);
}

void CGrogMinigame::FinishGame()
{
    // A second call, for instance from FastForward after the game has ended, does nothing.
    if (!IsActive())
        return;
    // Comes before the ladle is put down: PutDown calls ResetAttempt, which then finds no active
    // symbol and leaves the strokes alone.
    SetActiveSymbol(-1);
    if (std::shared_ptr<CGrogLadleObject> ladle = m_Ladle.lock())
        ladle->PutDown();
    CBaseMinigame::FinishGame();
}

bool CGrogMinigame::IsAnimating(float& remaining)
{
    // An active game reports itself as animating during a fast-forward, and returns without
    // writing to remaining.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding() && IsActive())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CGrogMinigame::FastForward()
{
    // Outside a skip the finish counts as solved: a fast-forwarded grog is drawn.
    FinishGame();
    CBaseMinigame::FastForward();
}
} // namespace Tovra
