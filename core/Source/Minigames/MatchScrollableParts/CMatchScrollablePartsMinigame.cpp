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

void CScrollablePart::ScrollBy(float delta)
{
    if (m_TotalHeight <= 0)
        return;
    m_Offset = ScrollLoop::ScrolledBy(m_Offset, m_TotalHeight, delta);
    RefreshImages();
}

void CScrollablePart::RefreshImages()
{
    m_Images.Layout(*this, m_Offset, m_TotalHeight);
}

int32_t CScrollablePart::GetOffsetError() const
{
    return ScrollLoop::Distance(m_Offset, m_EndOffset, m_TotalHeight);
}

void CScrollablePart::StartGlide()
{
    m_Gliding = true;
    SetNoInput(true);
    m_GlideTime = 0.0f;
    m_GlideStart = m_Offset;
}

void CScrollablePart::MoveToEnd()
{
    // The end offset is brought into the loop: a strip never stands outside its picture.
    m_Offset = GetEndOffset();
    m_Gliding = false;
    RefreshImages();
}

void CScrollablePart::OnLoad()
{
    CMinigameObject::OnLoad();
    // A saved offset from another height, or damaged, comes back into the loop.
    m_Offset = ScrollLoop::Wrap(m_Offset, m_TotalHeight);
    m_Images.SetTexture(*this, GetTextureName());
    RefreshImages();
}

void CScrollablePart::Destroy()
{
    m_Images.SetTexture(*this, std::string());
    CMinigameObject::Destroy();
}

void CScrollablePart::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    RefreshImages();
}

void CScrollablePart::OnVisibilityChange()
{
    CMinigameObject::OnVisibilityChange();
    RefreshImages();
}

void CScrollablePart::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    if (!m_Gliding)
        return;
    m_GlideTime += frameTime;
    // A time that is no number ends the glide too: a saved one must not keep the strip gliding for ever.
    if (m_GlideTime >= ScrollLoop::kGlideSeconds || !(m_GlideTime >= 0.0f) || m_TotalHeight <= 0)
    {
        MoveToEnd();
        m_Gliding = false;
        if (std::shared_ptr<CMatchScrollablePartsMinigame> minigame = GetMinigame())
            minigame->FinishIfAllExact();
        return;
    }
    const int64_t next = ScrollLoop::GlidePoint(m_GlideStart, GetEndOffset(), m_TotalHeight, m_GlideTime);
    ScrollBy(static_cast<float>(next - m_Offset));
}

void CScrollablePart::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

void CScrollablePart::DragStart(SDragGestureEventInfo& gesture)
{
    if (m_Gliding)
        return;
    gesture.layer = kDefaultDragRenderGroup;
    m_SkipNextUpdate = true;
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
    if (!minigame || !minigame->IsInteractive())
        return;
    // The first movement of a drag only arms it.
    if (m_SkipNextUpdate)
    {
        m_SkipNextUpdate = false;
        return;
    }
    const float dy = gesture.delta.y;
    if (dy != 0.0f)
        minigame->NoteScrolled();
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
        FieldFileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    type->AddField(CreateField("", "Randomize start offset", &C::m_RandomizeStartOffset)) |
        FieldDescription("Random moves will be made at start if this option is selected");
    type->AddField(CreateField("", "Use highlight texture", &C::m_UseHighlightTexture));
    type->AddField(SetFieldFlags(CreateField("", "Loaded from save", &C::m_LoadedFromSave), kFieldReadOnly));
    return true;
}

void CMatchScrollablePartsMinigame::InitializeGame()
{
    m_Parts.clear();
    for (CHierarchyIterator walk(GetSelfAs<CHierarchyObject>()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<CScrollablePart> part = DynamicCast<CScrollablePart>(object))
            m_Parts.push_back(part);
    }
    m_Connections.clear();
    for (const ScrollLoop::SLinkEntry& entry : ScrollLoop::ReadLinks(m_GameDescription, m_Parts.size()))
        m_Connections.push_back({m_Parts[entry.m_Source], m_Parts[entry.m_Target], entry.m_Factor});
    if (m_LoadedFromSave)
        return;
    if (m_RandomizeStartOffset)
    {
        for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
        {
            std::shared_ptr<CScrollablePart> part = entry.lock();
            if (!part)
                continue;
            const auto move = static_cast<float>(NiloRand() % kRandomMoveSpan + kRandomMoveBase);
            part->ScrollBy(move);
            PropagateScroll(*part, move);
        }
    }
    m_LoadedFromSave = true;
}

void CMatchScrollablePartsMinigame::PropagateScroll(const CScrollablePart& part, float delta)
{
    for (const SScrollConnection& connection : m_Connections)
    {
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
        if (part && static_cast<int64_t>(part->GetOffsetError()) > static_cast<int64_t>(m_Tolerance))
            return;
    }
    for (const std::weak_ptr<CScrollablePart>& entry : m_Parts)
    {
        if (std::shared_ptr<CScrollablePart> part = entry.lock())
            part->StartGlide();
    }
}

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
    if (m_FinishPending && IsRunning() && !IsFinished())
        FinishIfAllExact();
    if (!m_Scrolled)
        return;
    m_Scrolled = false;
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
