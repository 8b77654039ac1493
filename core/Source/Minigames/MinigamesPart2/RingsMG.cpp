/*
 * Runs a puzzle of linked rings: dragging a ring turns it and its partners by their ratios until
 * all stand at their target angles. InitializeGame collects the rings, sorts them by width and
 * reads the links; that order is the numbering used by targets, highlights and links alike. Player
 * turns, the random start and the reshuffle go through RotateRing, while AdjustRings turns rings
 * singly. Update picks one activity a frame, in the order reshuffle, drag, wait, win test, so a
 * win is judged only when the others are idle. A pattern within tolerance is first turned home,
 * and a later frame finds it exact and finishes.
 */
#include "core/Source/Minigames/MinigamesPart2/RingsMG.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRingsMinigame, 0)

namespace
{
// The same constants serve the registration and the trigger connections, so the names cannot drift
// apart.
const char* const kRingsClickFunction = "OnRingClick";
const char* const kRingsDropFunction = "DropHoldObject";
constexpr float kRingsTwoPi = CRingsMinigame::kTwoPi;
constexpr float kRingsPi = CRingsMinigame::kPi;
// The random placement waits this long before the win test.
constexpr float kRingsRandomWait = 0.1f;
constexpr int32_t kRingsRandomSteps = 10000;
constexpr float kRingsRandomTurns = 10.0f;
// A driver's reshuffle speed: from pi to 4 pi radians a second.
constexpr float kReshuffleSpeedRange = 9.424778f;
// The left mouse button, whose release lets go of a dragged ring.
constexpr int32_t kRingsLeftButton = 1;

// Gives 0 up to 0.9999 in steps of one ten-thousandth, never 1.
float RingFraction()
{
    return static_cast<float>(NiloRand() % kRingsRandomSteps) / static_cast<float>(kRingsRandomSteps);
}

} // namespace

bool CRingsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRingsMinigame;
    type->AddField(CreateField("", "Rings Parent", &C::m_RingsParent));
    type->AddField(CreateField("", "Partners description", &C::m_PartnersDescription));
    type->AddField(CreateField("", "Ring Angle Tolerance", &C::m_RingAngleTolerance));
    // Targets follow the rings sorted from widest to narrowest, not their order in the scene.
    type->AddField(SetFieldFlags(CreateVectorField("", "Desired Degrees", &C::m_DesiredDegrees), kFieldAngle)) |
        FieldPrecision(1) | FieldStep(0.1f);
    type->AddField(CreateVectorField("", "Highlight widgets", &C::m_HighlightWidgets)) |
        FieldDescription("Each highlight widget must be child of corresponding ring in order to rotate with it");
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("Highlights based on WidgetHighlighter replace 'Highlight widgets'");
    type->AddField(CreateField("", "Highlight fade time", &C::m_HighlightFadeTime));
    type->AddField(CreateField("", "Reshuffle action time", &C::m_ReshuffleActionTime));
    type->AddField(CreateField("", "Animate Reshufle", &C::m_AnimateReshuffle));
    type->AddField(CreateField("", "Sound on rotate", &C::m_SoundOnRotate)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Time to fire sound", &C::m_TimeToFireSound));
    type->AddField(
        SetFieldFlags(CreateField("", "Randomization Timeout", &C::m_RandomizationTimeout), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Perform Skip", &C::m_PerformSkip), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current Reshuffle", &C::m_CurrentReshuffle), kFieldReadOnly));
    type->AddFunction(CreateFunction(kRingsClickFunction, &C::OnRingClick));
    type->AddFunction(CreateFunction(kRingsDropFunction, &C::DropHoldObjectCalled));
    type->AddFunction(CreateFunction("Reshuffle", &C::ReshuffleCalled));
    return true;
}

// ---- Looking up and measuring ------------------------------------------------------------------------------

int32_t CRingsMinigame::FindRing(const std::shared_ptr<CMinigameObject>& ring) const
{
    // Gives -1 for a null ring or one outside the list; HighlightOf accepts that value and returns
    // null.
    for (size_t i = 0; i < m_Rings.size(); ++i)
    {
        if (ring && m_Rings[i].m_Ring == ring)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<CWidget> CRingsMinigame::HighlightOf(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_HighlightWidgets.size())
        return nullptr;
    return m_HighlightWidgets[static_cast<size_t>(index)].lock();
}

// A ring beyond the end of the list has the target 0, so content may give fewer targets than
// rings.
float CRingsMinigame::Target(size_t index) const
{
    return index < m_DesiredDegrees.size() ? m_DesiredDegrees[index] : 0.0f;
}

// The tolerance comes in degrees and is turned into radians for the comparison: 3 degrees become
// about 0.052. One ring outside it fails the whole pattern, and an empty ring list passes.
bool CRingsMinigame::IsPatternWithin(float toleranceDegrees) const
{
    const float tolerance = toleranceDegrees * kRingsPi / 180.0f;
    for (size_t i = 0; i < m_Rings.size(); ++i)
    {
        const float error = RingAngleError(m_Rings[i].m_Ring->GetRotation(), Target(i));
        // A ring or target that is no number is never within.
        if (!(error <= tolerance))
            return false;
    }
    return true;
}

// Counts the rings a set of drivers would turn, partners included, or gives -1 if some ring would
// be turned twice. If ring 0 drives 1 and ring 2 drives 3, the set {0, 2} gives 4; if ring 2 drove
// 1 instead, the result would be -1.
int32_t CRingsMinigame::CountMovedRings(const std::vector<size_t>& drivers) const
{
    // Reshuffles take at most sixteen rings: a word of bits marks them without allocating.
    uint32_t moved = 0;
    int32_t count = 0;
    const auto mark = [&](size_t ring) {
        const uint32_t bit = 1u << ring;
        if (ring >= kMostReshuffledRings || (moved & bit) != 0)
            return false;
        moved |= bit;
        ++count;
        return true;
    };
    for (size_t driver : drivers)
    {
        if (driver >= m_Rings.size() || !mark(driver))
            return -1;
        for (const SRingPartner& partner : m_Rings[driver].m_Partners)
        {
            if (!mark(partner.m_Ring))
                return -1;
        }
    }
    return count;
}

// ---- Turning -----------------------------------------------------------------------------------------------

void CRingsMinigame::RotateRing(size_t index, float angle, float duration)
{
    if (index >= m_Rings.size())
        return;
    const SRingInfo& info = m_Rings[index];
    // A turn that is no finite number (a wild ratio) would leave the ring without an angle: it is left out.
    if (std::isfinite(angle))
        RotateObjectBy(info.m_Ring, angle, duration);
    // Only direct partners follow; their own partners are not turned in consequence. A negative
    // ratio turns the partner the other way: 0.5 radians at ratio -2 turn it by -1.
    for (const SRingPartner& partner : info.m_Partners)
    {
        const float turn = angle * partner.m_Ratio;
        if (std::isfinite(turn))
            RotateObjectBy(m_Rings[partner.m_Ring].m_Ring, turn, duration);
    }
}

// Takes each ring in turn as a driver, so the mix is made of the same linked turns the player
// makes and partners gather several of them. Update counts the timeout down before it tests for a
// win.
void CRingsMinigame::RandomizeRings(float duration)
{
    m_RandomizationTimeout = duration + kRingsRandomWait;
    for (size_t i = 0; i < m_Rings.size(); ++i)
        RotateRing(i, RingFraction() * kRingsRandomTurns * kRingsTwoPi, duration);
}

// Turns the rings one by one with no partners, since a partner's turn would push rings off their
// targets. The flag keeps clicks, resets and a second adjustment out while the rings travel.
void CRingsMinigame::AdjustRings()
{
    m_Adjusting = true;
    for (size_t i = 0; i < m_Rings.size(); ++i)
    {
        AddRotator(m_Rings[i].m_Ring, RingTurnHome(m_Rings[i].m_Ring->GetRotation(), Target(i)), kAdjustSeconds);
    }
}

// ---- Preparation -------------------------------------------------------------------------------------------

void CRingsMinigame::InitializeGame()
{
    // With no parent set, the rings are looked for under the minigame itself.
    std::shared_ptr<CHierarchyObject> root = m_RingsParent.lock();
    if (!root)
        root = GetSelfAs<CHierarchyObject>();
    std::vector<std::shared_ptr<CMinigameObject>> rings;
    CollectMinigameObjects(rings, root, nullptr, std::string());
    for (size_t i = 0; i < rings.size(); ++i)
    {
        const std::shared_ptr<CMinigameObject>& ring = rings[i];
        ring->SetDragDefaultRenderGroup(true);
        ring->ConnectUniqueTriggerTo("OnSimpleTouchStart", this, kRingsClickFunction);
        ring->ConnectUniqueTriggerTo("OnSimpleTouchEnd", this, kRingsDropFunction);
        ring->ConnectUniqueTriggerTo("OnSimpleTouchCancel", this, kRingsDropFunction);
        ring->SetSimpleTouchEnabled(true);
        if (std::shared_ptr<CWidget> highlight = HighlightOf(static_cast<int32_t>(i)))
            highlight->FadeOut(0.0f);
        // A ring saved without an angle would never match nor turn.
        if (!std::isfinite(ring->GetRotation()))
            ring->SetRotation(0.0f);
    }
    // Fixes the ring numbers for targets, highlights and partner links, widest first. The sort is
    // stable, so rings of equal width keep the order in which they were collected.
    std::stable_sort(rings.begin(), rings.end(),
                     [](const auto& a, const auto& b) { return a->GetWidth() > b->GetWidth(); });
    m_Rings.clear();
    for (const std::shared_ptr<CMinigameObject>& ring : rings)
        m_Rings.push_back({ring, {}});
    // A parse error is only logged, and the game goes on with the links the reader left in the
    // list.
    std::vector<SRingPartnerLink> links;
    if (!ReadRingPartners(m_PartnersDescription, m_Rings.size(), false, links))
        TV_LOG_ERROR(1, "%s: Partners description parse error", GetPath().c_str());
    // The description numbers rings from 1 and the list from 0: a link from ring 1 to partner 3 is
    // stored in m_Rings[0] with partner index 2. The list must already be sorted here.
    for (const SRingPartnerLink& link : links)
    {
        m_Rings[static_cast<size_t>(link.m_Ring - 1)].m_Partners.push_back(
            {static_cast<size_t>(link.m_Partner - 1), link.m_Factor});
    }
    // Only the first initialisation shuffles; later ones leave the rings at the angles they have.
    if (IsFirstTimeInitialized())
        RandomizeRings(0.0f);
}

void CRingsMinigame::StartGame()
{
    for (const SRingInfo& info : m_Rings)
        info.m_Ring->SetHandOverCursor();
}

// ---- The player's input ------------------------------------------------------------------------------------

void CRingsMinigame::OnRingClick(const SEventCallInfo& info)
{
    if (!IsInteractive() || m_Adjusting)
        return;
    std::shared_ptr<CMinigameObject> ring = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!ring)
        return;
    m_HeldRing = ring;
    // The drag is measured from this point, so the first frame does not make the ring jump by an
    // old pointer position.
    m_LastPointer = ring->GetLastPointerPosition();
    if (m_UseWidgetHighlighter)
        ring->StartHighlight(false);
    else if (std::shared_ptr<CWidget> highlight = HighlightOf(FindRing(ring)))
        highlight->FadeIn(m_HighlightFadeTime);
}

// Undoes the highlight started in OnRingClick and must choose the same kind. Without a held ring,
// as in a skip outside a drag, only the base call is made.
void CRingsMinigame::DropHoldObject()
{
    CBaseMinigame::DropHoldObject();
    if (!m_HeldRing)
        return;
    if (m_UseWidgetHighlighter)
        m_HeldRing->EndHighlighter(false);
    else if (std::shared_ptr<CWidget> highlight = HighlightOf(FindRing(m_HeldRing)))
        highlight->FadeOut(m_HighlightFadeTime);
    // Let go last, because the highlight is found through the held ring.
    m_HeldRing.reset();
}

// ---- The frame ---------------------------------------------------------------------------------------------

void CRingsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!IsInteractive() || (hierarchy && hierarchy->IsDataOnly()) || IsFinished())
        return;
    // While the reshuffle runs, neither a drag nor the win test is handled, so rings passing their
    // targets by chance do not end the game.
    if (m_CurrentReshuffle > 0.0f)
    {
        StepReshuffle(frameTime);
        return;
    }
    // A held ring holds back the win test too: the player must let go before the pattern counts.
    if (m_HeldRing)
    {
        StepHeldRing(frameTime);
        return;
    }
    if (m_RandomizationTimeout > 0.0f)
    {
        m_RandomizationTimeout -= frameTime;
        return;
    }
    if (m_PerformSkip)
    {
        // Cleared first so that the adjustment is started once and not on the following frames.
        m_PerformSkip = false;
        AdjustRings();
    }
    // Kept at zero while nothing is dragged, so the next drag sounds on its first real turn.
    m_SoundTimer = 0.0f;
    // The close test comes first: it catches the rings once AdjustRings has brought them home. The
    // player's wider tolerance below only starts that journey.
    if (IsPatternWithin(kSolvedDegrees))
    {
        FinishGame();
        return;
    }
    if (!m_Adjusting && IsPatternWithin(m_RingAngleTolerance))
    {
        TV_LOG_DEBUG(1, "Ring pattern within tolerance treshhold: Adjusting rings.");
        AdjustRings();
    }
}

void CRingsMinigame::StepReshuffle(float frameTime)
{
    // The ease is given the share of the time that has passed: with 2 seconds in all and 1.5 left,
    // it is 0.25. The action time is above zero whenever a reshuffle runs.
    const float ease = RingReshuffleEase(1.0f - m_CurrentReshuffle / m_ReshuffleActionTime);
    for (const SReshuffleEntry& entry : m_Reshuffle)
        RotateRing(entry.m_Ring, frameTime * entry.m_Speed * ease, 0.0f);
    // Ends at exactly zero, which lets Update move on: a frame of 0.05 with 0.03 left gives 0, not
    // a negative rest.
    m_CurrentReshuffle = frameTime > m_CurrentReshuffle ? 0.0f : m_CurrentReshuffle - frameTime;
}

// Turns the ring by the pointer's movement since the last frame, seen from the ring's centre. The
// partners follow through RotateRing.
void CRingsMinigame::StepHeldRing(float frameTime)
{
    const int32_t index = FindRing(m_HeldRing);
    const vec2 pointer = m_HeldRing->GetLastPointerPosition();
    const float turn = RingDragTurn(m_HeldRing->GetPositionAbsolute(), m_LastPointer, pointer);
    m_LastPointer = pointer;
    if (index >= 0)
        RotateRing(static_cast<size_t>(index), turn, 0.0f);
    m_SoundTimer -= frameTime;
    // Sounds only if the ring really turned, then waits: with a time of 0.5, the sounds of one
    // drag lie at least half a second apart.
    if (m_SoundTimer <= 0.0f && turn != 0.0f)
    {
        m_SoundTimer = m_TimeToFireSound;
        if (!m_SoundOnRotate.empty())
            PlayGameSound(m_SoundOnRotate);
    }
    // The release is also read from the input itself, so a drag ends even if the ring is not told.
    // This stays the last step, since dropping clears the held ring used above.
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (input && input->WasKeyReleased(kRingsLeftButton))
        DropHoldObject();
}

// ---- Reshuffle, skip, reset --------------------------------------------------------------------------------

void CRingsMinigame::Reshuffle()
{
    if (m_CurrentReshuffle > 0.0f)
        return;
    m_Reshuffle.clear();
    const size_t count = m_Rings.size();
    if (count > kMostReshuffledRings)
    {
        TV_LOG_ERROR(1, "%s: Reshuffle of %zu rings is not supported (at most %zu)", GetPath().c_str(), count,
                     kMostReshuffledRings);
        return;
    }
    std::vector<size_t> drivers;
    // Aims to move as many rings as possible, with as few drivers as will do it, at least two and
    // never all. Four rings without partners cannot all move with three drivers, so the search
    // falls back to 3 and takes three drivers. With fewer than three rings there is no size to
    // try, and nothing turns.
    for (size_t needed = count; needed >= 1; --needed)
    {
        for (size_t size = 2; size < count; ++size)
        {
            const auto covers = [&](const std::vector<size_t>& set) {
                // The comparison is signed so that the -1 for a ring turned twice fails; as an
                // unsigned number it would pass for a huge count.
                return CountMovedRings(set) >= static_cast<int32_t>(needed);
            };
            if (!FindFirstRingSet(count, size, drivers, covers))
                continue;
            for (size_t driver : drivers)
                m_Reshuffle.push_back({driver, RingFraction() * kReshuffleSpeedRange + kRingsPi});
            // Update runs the reshuffle for as long as this is above zero; an action time of zero
            // therefore starts none.
            m_CurrentReshuffle = m_ReshuffleActionTime;
            return;
        }
        TV_LOG_WARNING(1, "Rings Minigame could not find reshuffle combination rotating %d rings",
                       static_cast<int>(needed));
    }
    TV_LOG_ERROR(1, "Rings Minigame could not find correct reshuffle combination");
}

// The waits are cleared and the ring dropped before the turn home starts. Completing the animators
// then puts the rings at their targets at once, so the game finishes on the solved picture.
void CRingsMinigame::SkipGame()
{
    m_RandomizationTimeout = 0.0f;
    m_PerformSkip = false;
    m_CurrentReshuffle = 0.0f;
    DropHoldObject();
    AdjustRings();
    GetAnimators().CompleteAll();
    FinishGame();
}

// Ignored while the rings travel home, since a new shuffle would mix with those turns.
void CRingsMinigame::ResetGame()
{
    if (!IsInteractive() || IsFinished() || m_Adjusting)
        return;
    if (m_AnimateReshuffle)
        Reshuffle();
    else
        RandomizeRings(0.0f);
}

void CRingsMinigame::FinishGame()
{
    for (const SRingInfo& info : m_Rings)
        info.m_Ring->ClearOverCursor();
    CBaseMinigame::FinishGame();
    TV_LOG_DEBUG(1, "MG Finished");
}

void CRingsMinigame::SanitizeSettings()
{
    // Waits that are no number would hold the game for ever; a reshuffle time that is none has no ramp.
    for (float* seconds : {&m_RandomizationTimeout, &m_CurrentReshuffle})
    {
        if (!std::isfinite(*seconds))
            *seconds = 0.0f;
    }
    // The action time is a divisor in StepReshuffle, so when it is not usable a running reshuffle
    // is stopped as well.
    if (!std::isfinite(m_ReshuffleActionTime) || m_ReshuffleActionTime <= 0.0f)
    {
        m_ReshuffleActionTime = 0.0f;
        m_CurrentReshuffle = 0.0f;
    }
    // Keeps the passed share between 0 and 1: with 5 seconds left of 2 it would come out as 1 -
    // 2.5 = -1.5.
    m_CurrentReshuffle = std::min(m_CurrentReshuffle, m_ReshuffleActionTime);
    for (float& target : m_DesiredDegrees)
    {
        if (!std::isfinite(target))
            target = 0.0f;
    }
}

// The base loads first, so the check sees the values from the save and not the defaults.
void CRingsMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSettings();
}

// An edited field can bring in the same bad values as a save, so it gets the same check.
void CRingsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeSettings();
}

void CRingsMinigame::Destroy()
{
    m_Rings.clear();
    m_Reshuffle.clear();
    m_HeldRing.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
