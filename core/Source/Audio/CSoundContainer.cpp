/*
 * Runs the inner nodes of a sound script as a queue of actions: an optional delay, a play action
 * and an optional wait. Play only fills the queue; Update works on its head once per call, and the
 * play action starts the children through ExecutePlay and advances them until none is playing. The
 * random and sequence containers differ in how ExecutePlay picks a child, and the sequence also
 * queues one play action per child. Volume, pitch, pan and fade times travel down the tree, each
 * node combining its own value with what its parent gave it. Modifiers change volume or pan over
 * time beside the queue.
 */
#include "core/Source/Audio/CSoundContainer.h"

#include <algorithm>
#include <cstdarg>

#include "core/Source/Audio/CSample.h"
#include "core/Source/Audio/SoundScript.h"
#include "core/Source/XMLParser/IXMLNode.h"

namespace Tovra
{
namespace
{
// Matches names exactly, including case. The names must agree with what GetTypeName returns, as
// Save writes that as the element name. An unknown name gives null, and Load then skips the
// element with everything below it.
std::shared_ptr<CContainerContent> CreateScriptNode(const char* elementName)
{
    const std::string name = elementName;
    if (name == "CSoundContainer")
        return std::make_shared<CSoundContainer>();
    if (name == "CRandomContainer")
        return std::make_shared<CRandomContainer>();
    if (name == "CSequenceContainer")
        return std::make_shared<CSequenceContainer>();
    if (name == "CSample")
        return std::make_shared<CSample>();
    return nullptr;
}
} // namespace

// ---- CContainerContent -----------------------------------------------------------------------------------

void CContainerContent::SetForcedEndTime(float seconds)
{
    // A time the node owns is not overwritten from above; the overrides below rely on this when
    // they hand on the member.
    if (!m_ForcedEndTimeOwned)
        m_ForcedEndTime = seconds;
}

void CContainerContent::SetFadeInTime(float seconds)
{
    if (!m_FadeInTimeOwned)
        m_FadeInTime = seconds;
}

void CContainerContent::SetFadeOutTime(float seconds)
{
    if (!m_FadeOutTimeOwned)
        m_FadeOutTime = seconds;
}

void CContainerContent::SetVolumeFactor(float factor)
{
    // The node's own value is kept separate and set again, so the virtual SetVolume hands the new
    // product to whatever lies below. Pitch and pan do the same.
    m_VolumeFactor = std::clamp(factor, 0.0f, 100.0f);
    SetVolume(m_OwnVolume);
}

void CContainerContent::SetPitchFactor(float factor)
{
    m_PitchFactor = factor;
    SetPitch(m_OwnPitch);
}

void CContainerContent::SetPanOffset(float offset)
{
    m_PanOffset = std::clamp(offset, -1.0f, 1.0f);
    SetPan(m_OwnPan);
}

void CContainerContent::LogD(const char* format, ...) const
{
    // Checked before formatting, so log calls made during play cost little when neither log is in
    // use. LogE has the same check.
    if (!IsSoundWorkLogged() && !IsSoundDebugLogOpen())
        return;
    va_list args;
    va_start(args, format);
    const std::string message = FormatArgs(format, args);
    va_end(args);
    LogSoundWork(false, this, m_PlayId, m_Depth, message);
}

void CContainerContent::LogE(const char* format, ...) const
{
    if (!IsSoundWorkLogged() && !IsSoundDebugLogOpen())
        return;
    va_list args;
    va_start(args, format);
    const std::string message = FormatArgs(format, args);
    va_end(args);
    LogSoundWork(true, this, m_PlayId, m_Depth, message);
}

void CContainerContent::ReadCommonAttributes(IXMLNode& element)
{
    m_OwnPan = ReadFloatAttribute(element, "Pan", 0.0f);
    m_OwnPitch = ReadFloatAttribute(element, "Pitch", 1.0f);
    m_OwnVolume = ReadFloatAttribute(element, "Volume", 1.0f);
    m_Weight = ReadIntAttribute(element, "Weight", 1);
    m_Looped = ReadBoolAttribute(element, "Looped", false);
    // The current value serves as the default, so a missing attribute leaves the time as it was.
    // The flag is filled along with it and later decides whether a parent may replace the time.
    m_FadeInTime = ReadFloatAttribute(element, "FadeInTime", m_FadeInTime, &m_FadeInTimeOwned);
    m_FadeOutTime = ReadFloatAttribute(element, "FadeOutTime", m_FadeOutTime, &m_FadeOutTimeOwned);
    m_ForcedEndTime = ReadFloatAttribute(element, "ForcedEndTime", m_ForcedEndTime, &m_ForcedEndTimeOwned);
}

void CContainerContent::CopyNodeState(const CContainerContent& source)
{
    m_OwnPitch = source.m_OwnPitch;
    m_OwnPan = source.m_OwnPan;
    m_OwnVolume = source.m_OwnVolume;
    m_PitchFactor = source.m_PitchFactor;
    m_PanOffset = source.m_PanOffset;
    m_VolumeFactor = source.m_VolumeFactor;
    m_FadeInTime = source.m_FadeInTime;
    m_FadeOutTime = source.m_FadeOutTime;
    m_ForcedEndTime = source.m_ForcedEndTime;
    m_Looped = source.m_Looped;
    // A copy starts out stopped and without a play id, whatever its source is doing; SetPlayId
    // gives it one later.
    m_Playing = false;
    m_FadeInTimeOwned = source.m_FadeInTimeOwned;
    m_FadeOutTimeOwned = source.m_FadeOutTimeOwned;
    m_ForcedEndTimeOwned = source.m_ForcedEndTimeOwned;
    m_Weight = source.m_Weight;
    m_Depth = source.m_Depth;
    m_PlayId = -1;
}

// ---- Actions and modifiers -------------------------------------------------------------------------------

bool CSoundActionWait::Update(float frameTime)
{
    // Time left over is not carried to the next action. A wait of 0.1 with frames of 0.04 goes to
    // 0.06, 0.02 and -0.02, so it ends on the third frame.
    m_Remaining -= frameTime;
    return m_Remaining > 0.0f;
}

bool CSoundActionPlay::Update(float frameTime)
{
    if (!m_Started)
    {
        // The children are started and then advanced in the same frame, so the result already
        // reflects them. When nothing was started and no child plays, the action ends in this very
        // frame.
        m_Container->ExecutePlay();
        m_Started = true;
    }
    m_Running = m_Container->UpdateChildren(frameTime);
    return m_Running;
}

bool CSoundModifier::Update(float frameTime)
{
    m_Remaining -= frameTime;
    // The last step lands on the target: overshooting it would leave a fade-in above the volume asked for.
    const float fraction = m_Remaining > 0.0f ? (m_Total - m_Remaining) / m_Total : 1.0f;
    // With a start of 0.2, a target of 1.0, a total of 2 and 1.5 remaining, the fraction is 0.25
    // and the value 0.4.
    Apply(m_Start + fraction * (m_Target - m_Start));
    return m_Remaining > 0.0f;
}

void CSoundModifierFade::Apply(float value)
{
    // Goes through SetVolume, which also updates m_OwnVolume; a later FadeTo therefore starts from
    // the volume reached so far.
    m_Container->SetVolume(value);
}

void CSoundModifierMovePan::Apply(float value)
{
    m_Container->SetPan(value);
}

// ---- CSoundContainer -------------------------------------------------------------------------------------

std::shared_ptr<ISoundInstance> CSoundContainer::GetChild(uint32_t index) const
{
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

void CSoundContainer::QueueWait(float seconds)
{
    m_Actions.push_back(std::make_shared<CSoundActionWait>(seconds));
}

float CSoundContainer::DrawWaitAfter() const
{
    // With a minimum of 1, a maximum of 3 and a draw of 0.25 the wait is 1.5 seconds. Each call
    // draws anew, so the waits within a sequence differ.
    return m_WaitAfterMin + (m_WaitAfterMax - m_WaitAfterMin) * SoundRandom01();
}

void CSoundContainer::QueuePass()
{
    m_Actions.clear();
    // Must be cleared together with the queue: it points at an action that may just have been
    // destroyed, and a new action at the same address would be taken for one already started.
    m_StartedPlay = nullptr;
    LogD("%s::Play()", GetTypeName());
    // Set at once, though nothing sounds before the next Update, so a second Play in between does
    // not queue the pass again.
    m_Playing = true;
    std::string note;
    const float delay = m_DelayMin + (m_DelayMax - m_DelayMin) * SoundRandom01();
    if (delay > 0.0f)
    {
        QueueWait(delay);
        note += Format(" wait before play = %f", delay);
    }
    m_Actions.push_back(std::make_shared<CSoundActionPlay>(this));
    const float after = DrawWaitAfter();
    if (after != 0.0f)
    {
        QueueWait(after);
        note += Format(" wait after play = %f", after);
    }
    if (!note.empty())
        LogD("%s", note.c_str());
}

void CSoundContainer::Play()
{
    if (m_Playing)
        return;
    QueuePass();
}

void CSoundContainer::Stop()
{
    // With the queue empty, Update returns before OnActionsDone, so a looped container that was
    // stopped does not start again by itself.
    m_Actions.clear();
    m_StartedPlay = nullptr;
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->Stop();
    m_Playing = false;
}

void CSoundContainer::ForceEnd()
{
    LogD("CSoundContainer::ForceEnd()");
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->ForceEnd();
    // Cleared so that OnActionsDone does not begin another pass once the children have faded out.
    m_Looped = false;
    if (m_Actions.empty())
        return;
    // Holding the head by shared pointer keeps it alive while the queue is cleared. Waits, and
    // plays not yet begun, are dropped.
    std::shared_ptr<CSoundAction> head = m_Actions.front();
    m_Actions.clear();
    // The next Update then goes through the action's own Update, which knows it has started and
    // does not play the children again.
    m_StartedPlay = nullptr;
    // The children fading out are updated by their play action until they end.
    if (head->IsPlayAction() && head->IsRunning())
        m_Actions.push_back(head);
    m_Playing = !m_Actions.empty();
}

void CSoundContainer::SetVolume(float volume)
{
    m_OwnVolume = std::clamp(volume, 0.0f, 100.0f);
    // With a factor of 0.8 from the parent and own volume 0.5 each child gets 0.4. The product
    // itself is not clamped here; the receiving child does that.
    const float factor = m_VolumeFactor * m_OwnVolume;
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetVolumeFactor(factor);
}

void CSoundContainer::SetPitch(float pitch)
{
    // Left unclamped so that values further down can balance it: 4 here and 0.25 in a child make
    // 1. The limits are applied in the sample files.
    m_OwnPitch = pitch;
    const float factor = m_PitchFactor * m_OwnPitch;
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetPitchFactor(factor);
}

void CSoundContainer::SetPan(float pan)
{
    m_OwnPan = std::clamp(pan, -1.0f, 1.0f);
    const float offset = CombinePan(m_PanOffset, m_OwnPan);
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetPanOffset(offset);
}

void CSoundContainer::GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds)
{
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->GatherSounds(sounds);
}

void CSoundContainer::GatherFileNames(std::vector<std::string>& names) const
{
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->GatherFileNames(names);
}

void CSoundContainer::SetForcedEndTime(float seconds)
{
    CContainerContent::SetForcedEndTime(seconds);
    // Hands on the stored time, not the argument. If this container owns a time of 1 and its
    // parent sends 2, the children get 1.
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetForcedEndTime(m_ForcedEndTime);
}

void CSoundContainer::SetFadeInTime(float seconds)
{
    CContainerContent::SetFadeInTime(seconds);
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetFadeInTime(m_FadeInTime);
}

void CSoundContainer::SetFadeOutTime(float seconds)
{
    CContainerContent::SetFadeOutTime(seconds);
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetFadeOutTime(m_FadeOutTime);
}

void CSoundContainer::FadeTo(float volume, float seconds)
{
    // At most one fade is active: a second one would set the volume each frame too, and the two
    // would fight over it.
    std::erase_if(m_Modifiers, [](const std::shared_ptr<CSoundModifier>& modifier)
                  { return modifier->GetKind() == CSoundModifier::kFade; });
    // A time of zero or less (or not a number) would divide by it: the volume is set at once.
    if (!(seconds > 0.0f))
    {
        SetVolume(volume);
        return;
    }
    m_Modifiers.push_back(std::make_shared<CSoundModifierFade>(this, m_OwnVolume, volume, seconds));
}

void CSoundContainer::MovePan(float pan, float seconds)
{
    std::erase_if(m_Modifiers, [](const std::shared_ptr<CSoundModifier>& modifier)
                  { return modifier->GetKind() == CSoundModifier::kMovePan; });
    if (!(seconds > 0.0f))
    {
        SetPan(pan);
        return;
    }
    m_Modifiers.push_back(std::make_shared<CSoundModifierMovePan>(this, m_OwnPan, pan, seconds));
}

void CSoundContainer::Update(float frameTime)
{
    // Runs backwards so that erasing an entry does not shift the ones still to be visited.
    // Modifiers also run while nothing is playing, and before the children, which thus get this
    // frame's values.
    for (size_t i = m_Modifiers.size(); i-- > 0;)
    {
        if (!m_Modifiers[i]->Update(frameTime))
            m_Modifiers.erase(m_Modifiers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    m_Playing = !m_Actions.empty();
    if (!m_Playing)
        return;
    CSoundAction* head = m_Actions.front().get();
    bool running = false;
    // A play action known to have started needs only its children advanced. Its running flag must
    // still be kept up to date, because ForceEnd reads it.
    if (head == m_StartedPlay)
    {
        running = UpdateChildren(frameTime);
        static_cast<CSoundActionPlay*>(head)->SetRunning(running);
    }
    else
    {
        running = head->Update(frameTime);
    }
    // The head may have been replaced meanwhile (a pass renewed during its own update): only the same one
    // is taken off, or taken as started.
    if (!m_Actions.empty() && m_Actions.front().get() == head)
    {
        if (!running)
        {
            // The next action is first updated on the following call, so at most one action is
            // worked on per frame.
            m_Actions.erase(m_Actions.begin());
            m_StartedPlay = nullptr;
        }
        else if (head != m_StartedPlay && head->IsPlayAction() &&
                 static_cast<CSoundActionPlay*>(head)->IsStarted())
        {
            m_StartedPlay = static_cast<CSoundActionPlay*>(head);
        }
    }
    // Must be refreshed before OnActionsDone, since Play ignores a container that is still marked
    // as playing.
    m_Playing = !m_Actions.empty();
    if (!m_Playing)
        OnActionsDone();
}

void CSoundContainer::OnActionsDone()
{
    // The virtual Play builds a whole new pass, with new random delays, and a sequence begins
    // again at its first child.
    if (m_Looped)
        Play();
}

void CSoundContainer::ExecutePlay()
{
    LogD("CSoundContainer::ExecutePlay() on %d samples", static_cast<int32_t>(m_Children.size()));
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->Play();
}

bool CSoundContainer::Advance(float frameTime)
{
    // Names the class, so no virtual lookup takes place; a derived class that overrides Update
    // would have to override this too. A looped container has already queued its next pass by now
    // and reports true, which keeps the parent's play action alive.
    CSoundContainer::Update(frameTime);
    return m_Playing;
}

bool CSoundContainer::UpdateChildren(float frameTime)
{
    bool playing = false;
    // Advance stands on the left of the "or" so that it runs for every child; the other way round,
    // the first playing child would keep those after it from being updated.
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        playing = child->Advance(frameTime) || playing;
    return playing;
}

void CSoundContainer::LoadData()
{
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->LoadData();
}

void CSoundContainer::UnloadData()
{
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->UnloadData();
}

void CSoundContainer::CloneInto(CSoundContainer& copy, bool share) const
{
    // Queued actions and modifiers are not copied, as they hold a pointer to the source container.
    // The children are cloned recursively.
    copy.CopyNodeState(*this);
    copy.m_DelayMin = m_DelayMin;
    copy.m_DelayMax = m_DelayMax;
    copy.m_WaitAfterMin = m_WaitAfterMin;
    copy.m_WaitAfterMax = m_WaitAfterMax;
    copy.m_Children.reserve(m_Children.size());
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        copy.m_Children.push_back(child->Clone(share));
}

std::shared_ptr<ISoundInstance> CSoundContainer::Clone(bool share) const
{
    std::shared_ptr<CSoundContainer> copy = NewNode();
    CloneInto(*copy, share);
    return copy;
}

bool CSoundContainer::Load(IXMLNode* element)
{
    if (element == nullptr)
        return false;
    ReadCommonAttributes(*element);
    m_Children.clear();
    const float delay = ReadFloatAttribute(*element, "Delay", 0.0f);
    // The single "Delay" value serves as the default for both bounds, and so does "WaitAfter"
    // below.
    m_DelayMin = ReadFloatAttribute(*element, "DelayMin", delay);
    m_DelayMax = ReadFloatAttribute(*element, "DelayMax", delay);
    const float waitAfter = ReadFloatAttribute(*element, "WaitAfter", 0.0f);
    m_WaitAfterMin = ReadFloatAttribute(*element, "WaitAfterMin", waitAfter);
    m_WaitAfterMax = ReadFloatAttribute(*element, "WaitAfterMax", waitAfter);
    // Keeps the range from running backwards: with only DelayMin="3" given, the maximum defaults
    // to 0 and is raised to 3.
    m_DelayMax = std::max(m_DelayMax, m_DelayMin);
    m_WaitAfterMax = std::max(m_WaitAfterMax, m_WaitAfterMin);

    const uint32_t count = element->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IXMLNode> childElement = element->GetChild(i);
        if (!childElement)
            continue;
        std::shared_ptr<CContainerContent> child = CreateScriptNode(childElement->GetName());
        if (!child)
        {
            LogE("Unknown container type '%s' found during load of sound script", childElement->GetName());
            continue;
        }
        // Tested before the child is loaded, so that the recursion through Load cannot go deeper
        // than the limit.
        if (m_Depth + 1 > kMaxSoundScriptDepth)
        {
            LogE("Container '%s' nested deeper than %d levels found during load of sound script",
                 childElement->GetName(), kMaxSoundScriptDepth);
            continue;
        }
        // Depth, play id and budget are set before Load because the child hands them on to its own
        // children while loading.
        child->SetDepth(static_cast<int16_t>(m_Depth + 1));
        child->SetPlayId(m_PlayId);
        child->SetSampleFileBudget(m_Budget);
        child->Load(childElement.get());
        // The budget is lent only for the time of the load; afterwards the child holds no pointer
        // to it.
        child->SetSampleFileBudget(nullptr);
        m_Children.push_back(child);
        // These follow the child's Load, when it is known which times it owns; the others are
        // taken from this container.
        child->SetFadeInTime(m_FadeInTime);
        child->SetFadeOutTime(m_FadeOutTime);
        child->SetForcedEndTime(m_ForcedEndTime);
    }
    // Setting the unchanged values again sends the pan offset and the pitch and volume factors to
    // the children just added.
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetVolume(m_OwnVolume);
    return true;
}

bool CSoundContainer::Save(IXMLNode* element) const
{
    if (element == nullptr)
        return false;
    element->SetAttribute("Pan", FloatToString(m_OwnPan));
    element->SetAttribute("Pitch", FloatToString(m_OwnPitch));
    element->SetAttribute("Volume", FloatToString(m_OwnVolume));
    element->SetAttribute("Weight", IntToString(m_Weight));
    element->SetAttribute("Looped", BoolToString(m_Looped));
    // The bounds are written as they stand; on loading they take precedence over a plain "Delay"
    // or "WaitAfter".
    element->SetAttribute("DelayMin", FloatToString(m_DelayMin));
    element->SetAttribute("DelayMax", FloatToString(m_DelayMax));
    element->SetAttribute("WaitAfterMin", FloatToString(m_WaitAfterMin));
    element->SetAttribute("WaitAfterMax", FloatToString(m_WaitAfterMax));
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
    {
        std::shared_ptr<IXMLNode> childElement = element->AddChild();
        childElement->SetName(child->GetTypeName());
        child->Save(childElement.get());
    }
    return true;
}

void CSoundContainer::StopLooping()
{
    // The pass under way still runs to its end; it just is not renewed.
    m_Looped = false;
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->StopLooping();
}

void CSoundContainer::Pause(bool paused)
{
    // A paused file still counts as playing, so the play action stays at the head of the queue
    // until the sound is resumed and ends.
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->Pause(paused);
}

void CSoundContainer::SetMasterFactor(float factor)
{
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetMasterFactor(factor);
}

void CSoundContainer::SetPlayId(int16_t playId)
{
    m_PlayId = playId;
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        child->SetPlayId(playId);
}

// ---- CRandomContainer and CSequenceContainer -------------------------------------------------------------

void CRandomContainer::ExecutePlay()
{
    if (m_Children.empty())
        return;
    int32_t total = 0;
    // Negative weights count as zero, and a child of weight zero is never picked. If no weight is
    // left, the return below avoids a division by zero and nothing is started.
    for (const std::shared_ptr<ISoundInstance>& child : m_Children)
        total += std::max(child->GetWeight(), 0);
    if (total <= 0)
        return;
    int32_t pick = SoundRandomInt() % total;
    // Walks through the weights until the pick falls inside one. For weights 1, 3 and 2 the total
    // is 6; a pick of 4 becomes 3 after the first child and 0 after the second, so the third is
    // played.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const int32_t weight = std::max(m_Children[i]->GetWeight(), 0);
        if (weight > pick)
        {
            LogD("CRandomContainer::ExecutePlay() on random sample %d of %d , total weight = %d , sample weight = %d",
                 static_cast<int32_t>(i), static_cast<int32_t>(m_Children.size()), total, weight);
            m_Children[i]->Play();
            return;
        }
        pick -= weight;
    }
}

void CSequenceContainer::Play()
{
    if (m_Playing)
        return;
    // Already queues the first child's play and wait, so the loop below starts at 1. Three
    // children without waits give three play actions, each beginning when the one before has
    // ended.
    QueuePass();
    m_NextChild = 0;
    for (size_t i = 1; i < m_Children.size(); ++i)
    {
        m_Actions.push_back(std::make_shared<CSoundActionPlay>(this));
        const float after = DrawWaitAfter();
        if (after != 0.0f)
            QueueWait(after);
    }
}

void CSequenceContainer::ExecutePlay()
{
    // An empty sequence still has the one play action from QueuePass, which ends up here and
    // starts nothing.
    if (m_NextChild >= m_Children.size())
        return;
    LogD("CSequenceContainer::ExecutePlay() on sample %d", static_cast<int32_t>(m_NextChild));
    m_Children[m_NextChild]->Play();
    ++m_NextChild;
}
} // namespace Tovra
