/*
 * Picks one CSequenceList at random, shows its elements' scenarios and checks the player's clicks
 * against the same order. A showing is a chain of end triggers: ShowSequence plays the first
 * scenario forward, PlayReversed runs it back and PlayNext starts the following one. Update waits
 * while a scenario plays; on an idle frame it ends the showing, then resets a failed attempt,
 * finishes a complete one or starts a pending showing. Clicks are ignored while m_Showing is set
 * or m_CleanAttempt is off.
 */
#include "core/Source/Minigames/MinigamesPart2/Sequenceminigame.h"

#include <algorithm>
#include "core/Source/Base/NiloRandom.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSequenceList, 0)
TV_RTTI_IMPLEMENT(CSequenceMinigame, 0)

namespace
{
const char* const kSequencesField = "Sequences";
// The three function names serve both to register the functions and to connect triggers to them,
// so the two uses must stay equal.
const char* const kClickFunction = "OnClickObject";
const char* const kPlayNextFunction = "PlayNext";
const char* const kPlayReversedFunction = "PlayReversed";
const char* const kWrongMoveEvent = "OnWrongMove";
const char* const kGoodMoveEvent = "OnGoodMove";
const char* const kResetEvent = "OnReset";

std::shared_ptr<IDropDownList> SequenceListDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CSequenceList");
    return list;
}

// Takes the scenario out of the showing's chain, so that its next end calls neither PlayReversed
// nor PlayNext.
void ForgetEnd(const std::shared_ptr<CScenario>& scenario)
{
    if (scenario)
        scenario->RemoveTrigger(CScenario::GetOnEndTrigger());
}
} // namespace

bool CSequenceList::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Sequence", &CSequenceList::m_Sequence));
    type->AddField(CreateField("", "Used Count", &CSequenceList::m_UsedCount));
    return true;
}

bool CSequenceMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSequenceMinigame;
    // No member stands behind this field: StartGame finds it by name and collects the listed
    // objects through it.
    type->AddField(SetFieldFlags(CreateField("", kSequencesField), kFieldCustom)) |
        FieldDescription("List of possible solution sequences. Only 1 of those sequences will be randomly chosen "
                         "when minigame starts.") |
        FieldDropDownFactory(&SequenceListDropDown);
    type->AddField(CreateField("", "Reset State On Interrupt", &C::m_ResetOnInterrupt)) |
        FieldDescription("Reset state if game is interrupted (player saves game or leave )");
    type->AddField(CreateField("", "Show Sequence After Reset", &C::m_ShowAfterReset));
    type->AddField(CreateField("", "Rewind Objects After Finish", &C::m_RewindAfterFinish));
    type->AddField(CreateField("", "Sequence Show Delay", &C::m_ShowDelay));
    type->AddField(SetFieldFlags(CreateField("", "Sequence Step", &C::m_SequenceStep), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Selected Sequence", &C::m_SelectedSequence), kFieldReadOnly));
    type->AddFunction(CreateFunction(kClickFunction, &C::OnClickObject));
    type->AddFunction(CreateFunction(kPlayNextFunction, &C::PlayNext));
    type->AddFunction(CreateFunction(kPlayReversedFunction, &C::PlayReversed));
    type->AddFunction(CreateFunction("ShowSequence", &C::ShowSequence));
    for (const char* list : {kWrongMoveEvent, kGoodMoveEvent, kResetEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// Looks at direct children only and takes the first CScenario; one deeper down is not found, and
// further ones are passed over.
std::shared_ptr<CScenario> CSequenceMinigame::FindElementScenario(const std::shared_ptr<CHierarchyObject>& element)
{
    if (!element)
        return nullptr;
    for (uint32_t i = 0; i < element->GetChildCount(); ++i)
    {
        if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(element->GetChild(i)))
            return scenario;
    }
    return nullptr;
}

bool CSequenceMinigame::IsAnyScenarioPlaying() const
{
    // No null check is needed, as CollectElements stores only scenarios it has found.
    return std::any_of(m_Scenarios.begin(), m_Scenarios.end(),
                       [](const std::shared_ptr<CScenario>& scenario) { return scenario->IsPlaying(); });
}

int32_t CSequenceMinigame::UsedCount() const
{
    const std::shared_ptr<CSequenceList> list = m_SelectedSequence.lock();
    return list ? list->GetUsedCount() : 0;
}

void CSequenceMinigame::SetElementsInput(bool on)
{
    const std::shared_ptr<CSequenceList> list = m_SelectedSequence.lock();
    if (!list)
        return;
    // Walks the selected list itself, skipping entries that name nothing. SetNoInput has the
    // opposite sense, hence the negation.
    for (const reference_ptr<CWidget>& entry : list->GetSequence())
    {
        if (std::shared_ptr<CWidget> element = entry.lock())
            element->SetNoInput(!on);
    }
}

void CSequenceMinigame::ForgetScenarioEnds()
{
    for (const std::shared_ptr<CScenario>& scenario : m_Scenarios)
        ForgetEnd(scenario);
}

// ---- Start and load ------------------------------------------------------------------------------------------

void CSequenceMinigame::CollectElements()
{
    // Runs at load and at start, so both lists are rebuilt from empty. Entries that name nothing
    // are left out: if the second of 4 is missing, m_Elements has 3 and the third entry sits at
    // index 1. m_SequenceStep and m_ShowIndex count in this shorter list.
    m_Elements.clear();
    m_Scenarios.clear();
    const std::shared_ptr<CSequenceList> list = m_SelectedSequence.lock();
    if (!list)
        return;
    for (const reference_ptr<CWidget>& entry : list->GetSequence())
    {
        std::shared_ptr<CWidget> element = entry.lock();
        if (!element)
            continue;
        // Disconnecting first keeps a widget that is listed twice, or collected again, from
        // reporting one click several times.
        element->DisconnectTriggerByName("OnClick");
        element->ConnectTriggerTo("OnClick", this, kClickFunction);
        m_Elements.push_back(element);
        if (std::shared_ptr<CScenario> scenario = FindElementScenario(element))
            m_Scenarios.push_back(std::move(scenario));
    }
}

void CSequenceMinigame::StartGame()
{
    const std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kSequencesField);
    if (!field)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> items = CollectListFieldObjects(this, field.get());
    const auto& candidates = items->GetObjects();
    if (candidates.empty())
        return;
    // The remainder keeps the index inside the list: with 3 candidates a draw of 7 gives index 1.
    const size_t index = static_cast<size_t>(NiloRand()) % candidates.size();
    m_SelectedSequence = reference_ptr<CSequenceList>(DynamicCast<CSequenceList>(candidates[index]));
    CollectElements();
    // The two lists have equal length only when each element has a scenario, which the showing
    // needs to pass from one to the next.
    if (m_Elements.size() != m_Scenarios.size())
    {
        TV_LOG_ERROR(1, "Not all sequence objects have scenarios !");
        return;
    }
    if (m_ShowDelay == 0.0f)
        ShowSequence();
    else
        m_DelayLeft = m_ShowDelay;
}

void CSequenceMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    CollectElements();
}

// ---- The showing ---------------------------------------------------------------------------------------------

void CSequenceMinigame::ShowSequence()
{
    if (!IsRunning() || m_Elements.empty())
        return;
    TV_LOG_WARNING(1, "  >> show sequence");
    const std::shared_ptr<CScenario> first = FindElementScenario(m_Elements.front());
    if (!first)
        return;
    // A showing that was cut short may have left its trigger on some element; it would carry the
    // old chain on beside the new one.
    for (const std::shared_ptr<CWidget>& element : m_Elements)
        ForgetEnd(FindElementScenario(element));
    SetElementsInput(false);
    m_Showing = true;
    m_ShowPending = false;
    m_ShowIndex = 0;
    first->Stop();
    // Connected after the Stop, so that the chain waits for the end of the run started here.
    first->ConnectUniqueTriggerTo(CScenario::GetOnEndTrigger(), this, kPlayReversedFunction);
    first->PlayForward();
}

void CSequenceMinigame::PlayReversed(const SEventCallInfo& info)
{
    if (!m_Showing || !IsRunning())
        return;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(info.m_Sender);
    if (!scenario)
        return;
    // The forward run has ended; the same scenario now gets PlayNext as its end trigger, so the
    // backward run leads on to the next element.
    ForgetEnd(scenario);
    scenario->Stop();
    scenario->ConnectUniqueTriggerTo(CScenario::GetOnEndTrigger(), this, kPlayNextFunction);
    scenario->PlayBackward();
}

void CSequenceMinigame::PlayNext(const SEventCallInfo& info)
{
    if (!IsRunning() || !m_Showing)
        return;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(info.m_Sender);
    if (!scenario)
        return;
    ForgetEnd(scenario);
    const size_t next = m_ShowIndex + 1;
    const int32_t used = UsedCount();
    // With 5 elements and a Used Count of 3, indices 0, 1 and 2 are shown, and at next = 3 the
    // chain stops. The negative test comes before the cast, which would turn -1 into a huge count.
    // Stopping changes no state: Update sees that nothing plays and ends the showing.
    if (next >= m_Elements.size() || used < 0 || next >= static_cast<size_t>(used))
        return;
    m_ShowIndex = next;
    const std::shared_ptr<CScenario> nextScenario = FindElementScenario(m_Elements[next]);
    if (!nextScenario)
    {
        TV_LOG_ERROR(1, "No scenario for sequence element %s", m_Elements[next]->GetPath().c_str());
        return;
    }
    nextScenario->ConnectUniqueTriggerTo(CScenario::GetOnEndTrigger(), this, kPlayReversedFunction);
    nextScenario->PlayForward();
}

// ---- Frames and clicks ---------------------------------------------------------------------------------------

void CSequenceMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning())
        return;
    if (m_DelayLeft != 0.0f)
    {
        // A delay of 1.0 with frames of 0.4 goes to 0.6, 0.2 and -0.2, and the showing starts on
        // the third frame. Setting it back to 0 keeps this from running again.
        m_DelayLeft -= frameTime;
        // A delay that is no number would wait for ever.
        if (!(m_DelayLeft > 0.0f))
        {
            m_DelayLeft = 0.0f;
            ShowSequence();
        }
    }
    // A wrong click's scenario thus plays out before the reset, and the last right click's before
    // the finish.
    if (IsAnyScenarioPlaying())
        return;
    if (m_Showing)
        SetElementsInput(true);
    m_Showing = false;
    if (!m_CleanAttempt)
    {
        // The reset starts a rewind and sets m_Showing again, so a pending showing waits for a
        // later idle frame.
        ResetGame();
        return;
    }
    const std::shared_ptr<CSequenceList> list = m_SelectedSequence.lock();
    // The smaller limit ends the game: 5 elements with a Used Count of 3 finish at step 3.
    if (m_SequenceStep >= static_cast<int32_t>(m_Elements.size()) || (list && m_SequenceStep >= list->GetUsedCount()))
    {
        FinishGame();
        return;
    }
    if (m_ShowPending)
        ShowSequence();
}

void CSequenceMinigame::OnClickObject(const SEventCallInfo& info)
{
    // After a wrong click m_CleanAttempt stays off until the reset, so further clicks are ignored.
    // A playing scenario alone does not block clicks, so the player may press ahead of the
    // animation.
    if (m_Showing || !m_CleanAttempt || !IsRunning() || m_SequenceStep < 0 ||
        m_SequenceStep >= static_cast<int32_t>(m_Elements.size()))
        return;
    const std::shared_ptr<CWidget> clicked = DynamicCast<CWidget>(info.m_Sender);
    if (!clicked)
        return;
    const std::shared_ptr<CScenario> scenario = FindElementScenario(clicked);
    // Compared by place in the order, so a widget may be listed more than once.
    const bool right = clicked == m_Elements[static_cast<size_t>(m_SequenceStep)];
    m_CleanAttempt = right;
    if (right)
    {
        FireActions(kGoodMoveEvent);
        ++m_SequenceStep;
    }
    else
        FireActions(kWrongMoveEvent);
    TV_LOG_WARNING(1, "  >>> %s move", right ? "good" : "bad");
    if (scenario)
        scenario->PlayForward();
}

// ---- Reset, finish, skip, interruption -----------------------------------------------------------------------

void CSequenceMinigame::RewindObjects()
{
    for (const std::shared_ptr<CWidget>& element : m_Elements)
    {
        const std::shared_ptr<CScenario> scenario = FindElementScenario(element);
        if (!scenario)
            continue;
        // Read before the Stop and set again after PlayBackward, so the rewind starts where the
        // animation stood: at 0.75 of a 2.0 long scenario it runs back from 0.75.
        const float time = scenario->GetTime();
        ForgetEnd(scenario);
        scenario->SetForwardFlag(false);
        scenario->Stop();
        scenario->PlayBackward();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        scenario->SetTime(std::clamp(time, 0.0f, std::max(0.0f, scenario->GetDuration())));
    }
}

void CSequenceMinigame::ResetGame()
{
    if (!IsRunning())
        return;
    // No showing runs yet; the flag shuts out clicks during the rewind, and Update clears it once
    // the scenarios are still.
    m_Showing = true;
    m_ShowPending = m_ShowAfterReset;
    RewindObjects();
    m_SequenceStep = 0;
    m_CleanAttempt = true;
    SetElementsInput(true);
    FireActions(kResetEvent);
}

void CSequenceMinigame::FinishGame()
{
    if (!IsRunning())
        return;
    // Done even without a rewind, so that no end trigger of a showing outlives the game.
    ForgetScenarioEnds();
    if (m_RewindAfterFinish)
        RewindObjects();
    CBaseMinigame::FinishGame();
}

void CSequenceMinigame::SkipGame()
{
    // Goes straight to the finish without advancing m_SequenceStep or firing the good-move list.
    if (IsRunning())
        FinishGame();
}

void CSequenceMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!DiscardsProgressOnInterrupt())
        return;
    ResetGame();
    // ResetGame returns early when the game is not running, so the step is cleared here for that
    // case too.
    m_SequenceStep = 0;
}

bool CSequenceMinigame::IsAnimating(float& remaining)
{
    // The time reported is a fixed 1000 and not what the scenarios have left; the base class
    // answers only when neither condition holds.
    if (IsAnyScenarioPlaying() || DiscardsProgressOnInterrupt())
    {
        remaining = 1000.0f;
        return true;
    }
    return CBaseMinigame::IsAnimating(remaining);
}
} // namespace Tovra
