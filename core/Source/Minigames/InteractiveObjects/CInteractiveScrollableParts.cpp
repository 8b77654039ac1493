/*
 * Scrolls looped image strips against each other until they all line up, then finishes the puzzle.
 * A drag moves its own strip first, and the container then passes the same movement on to the
 * strips linked to it. On release the container compares the strips with the tolerance and, if
 * none is outside it, starts their glides together. A strip whose glide ends asks the container to
 * check again, and the check that finds them all home finishes the game. InitializePuzzle has to
 * run first, because it fills the lists of strips and links that the container's other methods
 * walk.
 */
#include "core/Source/Minigames/InteractiveObjects/CInteractiveScrollableParts.h"


#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInteractiveScrollablePart, 0)
TV_RTTI_IMPLEMENT(CInteractiveScrollablePartsContainer, 0)

namespace
{
// The range of the start moves of "Randomize start offset".
constexpr int32_t kRandomMoveBase = 1000;
// Added to the base after the remainder is taken: a remainder of 345 gives a move of 1345, and the
// largest remainder, 999, gives 1999.
constexpr int32_t kRandomMoveSpan = 1000;

} // namespace

// ---- The strip -------------------------------------------------------------------------------------------

bool CInteractiveScrollablePart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInteractiveScrollablePart;
    type->AddField(CreateField("", "Visible part height", &C::m_VisiblePartHeight)) |
        FieldDescription("Height of visible part in pixels");
    type->AddField(CreateField("", "Total height", &C::m_TotalHeight)) |
        FieldDescription("Total image height in pixels");
    type->AddField(CreateField("", "Start Scroll", &C::m_StartScroll)) |
        FieldDescription("Scroll applied to this part at game start");
    // The read-only fields from here on expose running state rather than settings. The glide
    // members and the offset are inherited, while the solution scroll is this class's own.
    type->AddField(SetFieldFlags(CreateField("", "h ScrollToCorrectOffset", &C::m_Gliding), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "h TimeOfScrollToCorrectOffset", &C::m_GlideTime), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "h OffsetAtScrollToCorrectOffsetStart", &C::m_GlideStart), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current Offset", &C::m_Offset), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Solution Scroll", &C::m_SolutionScroll), kFieldReadOnly));
    return true;
}

// Finds the nearest container above this strip and remembers it weakly, so the strip does not keep
// its container alive. If the remembered one has gone, the climb through the parents is made
// again.
std::shared_ptr<CInteractiveScrollablePartsContainer> CInteractiveScrollablePart::GetContainer()
{
    if (std::shared_ptr<CInteractiveScrollablePartsContainer> kept = m_Container.lock())
        return kept;
    for (CHierarchyObject* up = GetParentPtr(); up != nullptr; up = up->GetParentPtr())
    {
        if (auto* container = dynamic_cast<CInteractiveScrollablePartsContainer*>(up))
        {
            std::shared_ptr<CInteractiveScrollablePartsContainer> found =
                container->GetSelfAs<CInteractiveScrollablePartsContainer>();
            // Only a success is remembered; a strip with no container above it repeats the search
            // on each call.
            m_Container = found;
            return found;
        }
    }
    return nullptr;
}

// Adds to the running solution scroll and wraps it by the image height. With a height of 400, 390
// plus 30 becomes 20, and 0 minus 50 becomes 350. A sum of exactly -400 becomes 400, not 0, so the
// stored value can equal the height.
void CInteractiveScrollablePart::AddToSolutionScroll(int32_t amount)
{
    // A strip without a height has no period, and the divisions below would divide by zero.
    if (m_TotalHeight <= 0)
        return;
    const int64_t period = m_TotalHeight;
    // Summed in 64 bits, since two large 32-bit values could overflow before the wrap brings them
    // back into range.
    const int64_t sum = static_cast<int64_t>(m_SolutionScroll) + amount;
    // A negative sum is lifted by whole periods past zero, so an exact multiple of the period lands on it.
    const int64_t wrapped = sum < 0 ? sum + (1 - sum / period) * period : sum % period;
    m_SolutionScroll = ClampToInt32(wrapped);
}

// Measured round the loop: with a height of 400 and a target of 0, an offset of 390 is 10 away,
// not 390.
int32_t CInteractiveScrollablePart::GetCircularDistance() const
{
    return ScrollLoop::Distance(m_Offset, m_TargetOffset, m_TotalHeight);
}

void CInteractiveScrollablePart::MoveToTarget()
{
    PlaceAt(m_TargetOffset);
}

void CInteractiveScrollablePart::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    // A strip without a loop still takes the glide's time before the container checks.
    if (!StepGlide(frameTime, m_TargetOffset, false))
        return;
    if (std::shared_ptr<CInteractiveScrollablePartsContainer> container = GetContainer())
        container->CheckSolved();
}

void CInteractiveScrollablePart::DragStart(SDragGestureEventInfo& gesture)
{
    ArmDrag(gesture);
}

void CInteractiveScrollablePart::DragUpdate(SDragGestureEventInfo& gesture)
{
    // A gliding strip ignores the drag, so the glide can end exactly on the target, which
    // CheckSolved demands.
    if (m_Gliding)
        return;
    std::shared_ptr<CInteractiveScrollablePartsContainer> container = GetContainer();
    // TakeArmingStep stands last on purpose: it is not called when the container is missing or not
    // interactive, so such a step does not use up what DragStart armed.
    if (!container || !container->IsInteractive() || TakeArmingStep())
        return;
    const float dy = gesture.delta.y;
    if (dy != 0.0f)
        container->NoteScrolling();
    // The offset moves against the drag and the solution scroll moves with it. For a delta of 12
    // the strip scrolls by -12, its solution scroll grows by 12, and the linked strips get -12
    // times their factors. The solution scroll of the linked strips is left alone.
    ScrollBy(-dy);
    AddToSolutionScroll(SaturatedInt32(dy));
    container->PropagateScroll(*this, -dy);
}

// A cancelled drag ends here too, so it can start the final glide just as a normal release does.
void CInteractiveScrollablePart::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CInteractiveScrollablePartsContainer> container = GetContainer();
    if (container && container->IsInteractive())
        container->OnPartReleased();
}

// ---- The container ---------------------------------------------------------------------------------------

bool CInteractiveScrollablePartsContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInteractiveScrollablePartsContainer;
    type->AddField(CreateField("", "Game description", &C::m_GameDescription)) |
        FieldDescription("Description of connections between scrollable objects.");
    type->AddField(CreateField("", "Scroll offset tolerance", &C::m_Tolerance)) |
        FieldDescription("Tolerance of scroll offsets in pixels");
    type->AddField(CreateField("", "Time to fire sound", &C::m_TimeToFireSound)) |
        FieldDescription("Defines how long the player must scroll the part before scroll sound will be played");
    type->AddField(CreateField("", "Scroll sound", &C::m_ScrollSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Randomize start offset", &C::m_RandomizeStartOffset)) |
        FieldDescription("Random moves will be made at start if this option is selected");
    type->AddField(SetFieldFlags(CreateField("", "Loaded from save", &C::m_LoadedFromSave), kFieldReadOnly));
    return true;
}

// Rebuilds the strip and link lists, then makes the start moves unless they were made before.
void CInteractiveScrollablePartsContainer::InitializePuzzle()
{
    m_Parts.clear();
    for (CHierarchyIterator walk(GetSelfAs<CHierarchyObject>()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<CInteractiveScrollablePart> part = DynamicCast<CInteractiveScrollablePart>(object))
            m_Parts.push_back(part);
    }
    m_Links.clear();
    // The link entries hold indices into m_Parts, so the strips must be collected first, and their
    // order in the hierarchy walk decides which strip an index means. Reordering the objects in
    // the scene therefore changes what the description links.
    for (const SLinkEntry& entry : ScrollLoop::ReadLinks(m_GameDescription, m_Parts.size()))
        m_Links.push_back({m_Parts[entry.m_Source], m_Parts[entry.m_Target], entry.m_Factor});
    // Despite its name the flag also means that the start moves are done, as it is set at the end
    // of this method. A second call refreshes the lists but does not scroll the strips again.
    if (m_LoadedFromSave)
        return;
    for (const std::weak_ptr<CInteractiveScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CInteractiveScrollablePart> part = entry.lock();
        if (!part)
            continue;
        if (m_RandomizeStartOffset)
        {
            const auto move = static_cast<float>(NiloRand() % kRandomMoveSpan + kRandomMoveBase);
            part->ScrollBy(move);
            // Start moves run through the links like a drag, so a strip's final start offset may
            // include the moves of several others.
            PropagateScroll(*part, move);
        }
        else if (const int32_t move = part->GetStartScroll(); move != 0)
        {
            part->ScrollBy(static_cast<float>(move));
            // The sign is opposite to the scroll, as in DragUpdate: a start scroll of 120 on a
            // height of 400 leaves a solution scroll of 280. The negation is done in 64 bits
            // because the lowest 32-bit value has no positive counterpart.
            part->AddToSolutionScroll(ClampToInt32(-static_cast<int64_t>(move)));
            PropagateScroll(*part, static_cast<float>(move));
        }
    }
    m_LoadedFromSave = true;
}

// Compares strips by address, so a link whose source has gone matches nothing. Two links between
// the same strips both apply, and their factors add up.
void CInteractiveScrollablePartsContainer::PropagateScroll(const CInteractiveScrollablePart& source, float amount)
{
    for (const SLink& link : m_Links)
    {
        if (link.m_Source.lock().get() != &source)
            continue;
        if (std::shared_ptr<CInteractiveScrollablePart> target = link.m_Target.lock())
            target->ScrollBy(amount * static_cast<float>(link.m_Factor));
    }
}

bool CInteractiveScrollablePartsContainer::IsOutOfPlace(const CInteractiveScrollablePart& part) const
{
    // The distance is signed and the tolerance unsigned, so both are widened to compare by value.
    // The limit itself is in place: with a tolerance of 10, a distance of 10 passes and 11 does
    // not.
    return static_cast<int64_t>(part.GetCircularDistance()) > static_cast<int64_t>(m_Tolerance);
}

// Works in two passes, so that no strip starts to glide while another is still outside the
// tolerance.
void CInteractiveScrollablePartsContainer::OnPartReleased()
{
    for (const std::weak_ptr<CInteractiveScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CInteractiveScrollablePart> part = entry.lock();
        if (part && IsOutOfPlace(*part))
            return;
    }
    for (const std::weak_ptr<CInteractiveScrollablePart>& entry : m_Parts)
    {
        if (std::shared_ptr<CInteractiveScrollablePart> part = entry.lock())
            part->StartGlide();
    }
}

// Here the offsets must match exactly, unlike on release. A strip that arrives while others are
// still under way finds a mismatch and returns, leaving Finish to a later arrival.
void CInteractiveScrollablePartsContainer::CheckSolved()
{
    for (const std::weak_ptr<CInteractiveScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CInteractiveScrollablePart> part = entry.lock();
        if (part && part->GetCurrentOffset() != part->GetTargetOffset())
            return;
    }
    Finish();
}

void CInteractiveScrollablePartsContainer::Update(float frameTime)
{
    CBaseInteractiveObject::Update(frameTime);
    if (!m_Scrolling)
        return;
    // The flag covers one frame and a drag has to set it again. The collected time is kept through
    // pauses: with a limit of 1 second, 0.6 s of scrolling, a rest and another 0.4 s play the
    // sound.
    m_Scrolling = false;
    m_ScrollTime += frameTime;
    if (!(m_ScrollTime >= m_TimeToFireSound))
        return;
    m_ScrollTime = 0.0f;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(m_ScrollSound, false);
    TV_LOG_INFO(1, "Sound");
}

bool CInteractiveScrollablePartsContainer::IsHintAvailable() const
{
    // The search starts at a random strip, which changes only the generator's sequence.
    if (!m_Parts.empty())
        NiloRand();
    for (const std::weak_ptr<CInteractiveScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CInteractiveScrollablePart> part = entry.lock();
        if (part && IsOutOfPlace(*part))
            return true;
    }
    return false;
}

// Shows a path for one strip that is out of place, searched from a random start so that repeated
// hints need not pick the same one. The result is true even when no strip needs a hint.
bool CInteractiveScrollablePartsContainer::ShowHint()
{
    CBaseInteractiveObject::ShowHint();
    const size_t count = m_Parts.size();
    // Has to come before the remainder below, which cannot be taken by zero.
    if (count == 0)
        return true;
    const size_t first = static_cast<size_t>(NiloRand()) % count;
    for (size_t visited = 0; visited < count; ++visited)
    {
        // Wraps round the list so that each strip is visited once: with 4 strips and a start of 2
        // the order is 2, 3, 0, 1.
        std::shared_ptr<CInteractiveScrollablePart> part = m_Parts[(first + visited) % count].lock();
        if (!part || !IsOutOfPlace(*part))
            continue;
        const float middle = part->GetWidth() / 2.0f;
        const vec2& origin = part->GetPositionAbsolute();
        // Both ends are vectors in the strip's own space, turned into world space and then moved
        // by its position, so the path follows the strip's transform.
        const vec2 start = part->LocalVectorToWorld(vec2{middle, 0.0f}) + origin;
        const vec2 end =
            part->LocalVectorToWorld(vec2{middle, static_cast<float>(part->GetSolutionScroll())}) + origin;
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->ShowHintPath({start, end});
        break;
    }
    return true;
}

// Puts the strips on their targets without a glide. It calls neither CheckSolved nor Finish
// itself.
void CInteractiveScrollablePartsContainer::SkipToSolution()
{
    for (const std::weak_ptr<CInteractiveScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CInteractiveScrollablePart> part = entry.lock();
        if (!part)
            continue;
        part->MoveToTarget();
    }
}

void CInteractiveScrollablePartsContainer::Destroy()
{
    m_Parts.clear();
    m_Links.clear();
    CBaseInteractiveObject::Destroy();
}
} // namespace Tovra
