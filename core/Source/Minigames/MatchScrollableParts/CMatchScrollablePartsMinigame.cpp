/*
 * Turns drags on linked strips into scrolling and decides when the puzzle is done. A drag goes
 * from the strip to the minigame, which passes the amount on to the driven strips and, when the
 * drag ends, measures the strips against the tolerance. If all are close enough it starts their
 * glides, and each strip's Update reports the end of its own glide back for an exact check.
 * InitializeGame has to come first, because it gathers the strips and turns the description's
 * indices into the weak links that scrolling uses.
 */
#include "core/Source/Minigames/MatchScrollableParts/CMatchScrollablePartsMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScrollablePart, 0)
TV_RTTI_IMPLEMENT(CMatchScrollablePartsMinigame, 0)

// ---- The strip -------------------------------------------------------------------------------------------

bool CScrollablePart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollablePart;
    type->AddField(CreateField("", "Visible part height", &C::m_VisiblePartHeight)) |
        FieldDescription("Height of visible part in pixels");
    type->AddField(CreateField("", "Total height", &C::m_TotalHeight)) |
        FieldDescription("Total image height in pixels");
    // Bound to the same member that scrolling changes, so once the strip has moved this field
    // holds its current place, not the authored start.
    type->AddField(CreateField("", "Start offset", &C::m_Offset)) | FieldDescription("Start offset in pixels");
    type->AddField(CreateField("", "End offset", &C::m_EndOffset)) | FieldDescription("End offset in pixels");
    type->AddField(CreateField("", "Highlight Texture", &C::m_HighlightTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Highlight texture used during drag. Only used if 'Use Highlight' option is checkeg in "
                         "minigame object.") |
        FieldFileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image "
                        "formats (*.dds *.jpg *.jpeg *.png)");
    type->AddField(SetFieldFlags(CreateField("", "h ScrollToCorrectOffset", &C::m_Gliding), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "h TimeOfScrollToCorrectOffset", &C::m_GlideTime), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "h OffsetAtScrollToCorrectOffsetStart", &C::m_GlideStart), kFieldReadOnly));
    return true;
}

std::shared_ptr<CMatchScrollablePartsMinigame> CScrollablePart::GetMinigame() const
{
    return FindCachedAncestor(*this, m_Minigame);
}

// Measures round the loop: with a total height of 400, offset 390 and end offset 10 are 20 apart,
// not 380.
int32_t CScrollablePart::GetOffsetError() const
{
    return ScrollLoop::Distance(m_Offset, m_EndOffset, m_TotalHeight);
}

void CScrollablePart::MoveToEnd()
{
    // Uses the wrapped end offset, since IsSolved compares against that exactly; a raw value
    // outside the loop would not match it.
    PlaceAt(GetEndOffset());
    m_Gliding = false;
}

void CScrollablePart::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    if (!StepGlide(frameTime, GetEndOffset(), true))
        return;
    // Each strip reports its own glide's end. While another strip is still off its end offset the
    // exact check fails and nothing happens, so the last one to arrive finishes the game.
    if (std::shared_ptr<CMatchScrollablePartsMinigame> minigame = GetMinigame())
        minigame->FinishIfAllExact();
}

void CScrollablePart::DragStart(SDragGestureEventInfo& gesture)
{
    if (!ArmDrag(gesture))
        return;
    std::shared_ptr<CMatchScrollablePartsMinigame> minigame = GetMinigame();
    if (minigame && minigame->UsesHighlightTexture() && !m_HighlightTexture.empty())
    {
        m_Images.SetTexture(*this, m_HighlightTexture);
        RefreshImages();
    }
}

void CScrollablePart::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (m_Gliding)
        return;
    std::shared_ptr<CMatchScrollablePartsMinigame> minigame = GetMinigame();
    // TakeArmingStep stands last so that it is asked only when the board accepts input. An update
    // for which it returns true scrolls nothing.
    if (!minigame || !minigame->IsInteractive() || TakeArmingStep())
        return;
    const float dy = gesture.delta.y;
    if (dy != 0.0f)
        minigame->NoteScrolled();
    // The offset runs against the drag: a delta of 12 scrolls this strip by -12, and a strip
    // driven with factor 2 by -24.
    ScrollBy(-dy);
    minigame->PropagateScroll(*this, -dy);
}

void CScrollablePart::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CMatchScrollablePartsMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsInteractive())
        return;
    if (minigame->UsesHighlightTexture())
    {
        m_Images.SetTexture(*this, GetTextureName());
        RefreshImages();
    }
    // DragCancel comes through here too, so a cancelled drag can also start the glides.
    minigame->CheckSolution();
}

// ---- The minigame ----------------------------------------------------------------------------------------

bool CMatchScrollablePartsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMatchScrollablePartsMinigame;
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
    type->AddField(CreateField("", "Use highlight texture", &C::m_UseHighlightTexture));
    type->AddField(SetFieldFlags(CreateField("", "Loaded from save", &C::m_LoadedFromSave), kFieldReadOnly));
    return true;
}

void CMatchScrollablePartsMinigame::InitializeGame()
{
    m_Parts.clear();
    // The order of this walk gives each strip its index in the game description, so reordering
    // strips in the hierarchy changes which ones are linked.
    for (CHierarchyIterator walk(GetSelfAs<CHierarchyObject>()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<CScrollablePart> part = DynamicCast<CScrollablePart>(object))
            m_Parts.push_back(part);
    }
    m_Connections.clear();
    // The subscripts are not checked here; they rely on ReadLinks keeping its indices below the
    // count passed in.
    for (const ScrollLoop::SLinkEntry& entry : ScrollLoop::ReadLinks(m_GameDescription, m_Parts.size()))
        m_Connections.push_back({m_Parts[entry.m_Source], m_Parts[entry.m_Target], entry.m_Factor});
    // Strips and links are gathered again on every call, but the random moves must not be added a
    // second time.
    if (m_LoadedFromSave)
        return;
    if (m_RandomizeStartOffset)
    {
        for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
        {
            std::shared_ptr<CScrollablePart> part = entry.lock();
            if (!part)
                continue;
            // A draw of 2345 gives 345 + 1000 = 1345, which on a strip 400 high is three full
            // turns and 145 pixels.
            const auto move = static_cast<float>(NiloRand() % kRandomMoveSpan + kRandomMoveBase);
            part->ScrollBy(move);
            // Random moves go through the same links as drags, so the shuffled state is one that
            // dragging can undo.
            PropagateScroll(*part, move);
        }
    }
    m_LoadedFromSave = true;
}

void CMatchScrollablePartsMinigame::PropagateScroll(const CScrollablePart& part, float delta)
{
    for (const SScrollConnection& connection : m_Connections)
    {
        // Only direct links are followed, so strips that drive each other cannot loop. An expired
        // driver locks to null and matches no strip.
        if (connection.m_Driving.lock().get() != &part)
            continue;
        if (std::shared_ptr<CScrollablePart> driven = connection.m_Driven.lock())
            driven->ScrollBy(delta * static_cast<float>(connection.m_Factor));
    }
}

void CMatchScrollablePartsMinigame::CheckSolution()
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CScrollablePart> part = entry.lock();
        // Both sides are widened because comparing a signed error with an unsigned tolerance
        // directly would convert the error to unsigned. An error equal to the tolerance passes:
        // with 10, an error of 10 is accepted and 11 is not.
        if (part && static_cast<int64_t>(part->GetOffsetError()) > static_cast<int64_t>(m_Tolerance))
            return;
    }
    for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
    {
        if (std::shared_ptr<CScrollablePart> part = entry.lock())
            part->StartGlide();
    }
}

// Strips that no longer exist are passed over, and a board without strips counts as solved.
bool CMatchScrollablePartsMinigame::IsSolved() const
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CScrollablePart> part = entry.lock();
        if (part && part->GetOffset() != part->GetEndOffset())
            return false;
    }
    return true;
}

void CMatchScrollablePartsMinigame::FinishIfAllExact()
{
    if (!IsSolved())
        return;
    // A glide that ends while the game is paused finishes it at the next frame it runs.
    m_FinishPending = !IsRunning();
    FinishGame();
}

bool CMatchScrollablePartsMinigame::IsBusy() const
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
    {
        std::shared_ptr<CScrollablePart> part = entry.lock();
        if (part && part->IsGliding())
            return true;
    }
    return false;
}

void CMatchScrollablePartsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // The strips are checked again before finishing, and the pending flag drops only when that
    // check succeeds while the game runs.
    if (m_FinishPending && IsRunning() && !IsFinished())
        FinishIfAllExact();
    if (!m_Scrolled)
        return;
    m_Scrolled = false;
    // Time adds up only in frames that follow a scroll and is kept between drags. With a limit of
    // 1 second and frames of 0.25, the fourth scrolled frame plays the sound.
    m_SoundTimer += frameTime;
    if (!(m_SoundTimer >= m_TimeToFireSound))
        return;
    m_SoundTimer = 0.0f;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(m_ScrollSound, false);
    TV_LOG_INFO(0, "%s", kSoundLine);
}

void CMatchScrollablePartsMinigame::SkipGame()
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
    {
        // Places each strip directly without going through the links, which would push strips
        // already at their end away again.
        if (std::shared_ptr<CScrollablePart> part = entry.lock())
            part->MoveToEnd();
    }
    FinishGame();
}

void CMatchScrollablePartsMinigame::Destroy()
{
    m_Parts.clear();
    m_Connections.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
