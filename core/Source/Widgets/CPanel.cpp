/*
 * Shows one texture, still or animated, at the widget's size and turns its playback into events
 * for content. The setters for texture, blend mode and looping store the value and report the
 * field, and OnPropertyChange carries it on to the image. m_Image owns the drawable while
 * m_pAnimatedImage is a bare pointer into it, so the two are set and dropped together.
 * LoadCustomData only stores the saved animation word; LoadTexture applies it once there is an
 * image. Update lets the base advance the image and then reports its loop and end.
 */
#include "core/Source/Widgets/CPanel.h"

#include <algorithm>
#include <cstdint>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/MovieNames.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPanel, 0)

SFieldHandle CPanel::s_TextureField;
// RegisterMembers fills these handles, and OnPropertyChange compares field numbers with them
// instead of comparing names.
SFieldHandle CPanel::s_BlendModeField;
SFieldHandle CPanel::s_PreviewFrameField;
SFieldHandle CPanel::s_LoopedField;

namespace
{
// The build's movie overrides pick a texture by the device's quality.
constexpr int32_t kPanelMovieResolveMode = 6;

// A movie whose container does not tell its length answers the largest count: it has no known last frame.
uint32_t KnownFrameCount(IGfxImage2D& image)
{
    // The result 0 covers both an empty and an unknown length, so a caller that subtracts one from
    // it must test for 0 first.
    const uint32_t count = image.GetFrameCount();
    return count == UINT32_MAX ? 0u : count;
}
} // namespace

// Reads both layouts of the saved word, told apart by one marker bit. A word of 0 has no marker,
// goes through the older layout and comes out as frame 0 with all flags off, an idle panel.
CPanel::SAnimationState CPanel::DecodeAnimationState(uint32_t word)
{
    SAnimationState state;
    if ((word & kStateCurrentForm) != 0)
    {
        state.playing = (word & kStatePlaying) != 0;
        state.paused = (word & kStatePaused) != 0;
        state.looped = (word & kStateLooped) != 0;
        state.frame = word & kStateFrameMask;
    }
    else
    {
        state.playing = (word & kOldStatePlaying) != 0;
        state.paused = (word & kOldStatePaused) != 0;
        state.looped = (word & kOldStateLooped) != 0;
        state.frame = word & kOldStateFrameMask;
    }
    return state;
}

CPanel::CPanel()
{
    // Set from the start: unless the bit is taken away, a panel gives up its autostart flag after
    // the first start.
    m_BoolFields |= kAutostartOnceBit;
}

void CPanel::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
}

void CPanel::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // A panel that is being loaded gets its texture from OnLoad instead.
    if (!loading)
        LoadTexture();
}

void CPanel::OnLoad()
{
    CWidget::OnLoad();
    LoadTexture();
}

// The result refers either to the caller's string or to m_TextureName and is not a copy. It holds
// only as long as that string lives and the texture name is not changed.
const std::string& CPanel::ResolveTextureName(std::string& resolved) const
{
    // Only a movie's name is ever put in place of: the environment is not asked about the others, nearly all
    // the names a panel is given.
    if (!MayNameMovie(m_TextureName))
        return m_TextureName;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment != nullptr && environment->ResolveMovieFile(m_TextureName, resolved, kPanelMovieResolveMode))
        return resolved;
    return m_TextureName;
}

bool CPanel::CreateImage()
{
    // The image is added before the renderer is checked; on failure ReleaseImage takes it out
    // again, so no half-made image stays in m_Image.
    m_Image = AddImage2D();
    m_pAnimatedImage = m_Image ? m_Image->AsImage2D() : nullptr;
    if (!m_Image || !GetGfx2DRenderer())
    {
        ReleaseImage();
        return false;
    }
    return true;
}

void CPanel::ApplyImageSettings(const std::string& texture)
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Image || !gfx)
        return;
    // The texture goes in before ShowFrame, which reads back the frame the image took and stores
    // it in m_PreviewFrame.
    SetDrawableTexture(*m_Image, texture);
    m_Image->SetBlendMode(m_BlendMode);
    m_Image->SetColor(GetColorAbsolute());
    // Virtual: CMoviePanel2 puts its narrowed layout in place through this call.
    UpdateImageSize();
    const rect uv = GetUVRect();
    const float corners[4] = {uv.left, uv.top, uv.right, uv.bottom};
    SetDrawableTextureRect(*m_Image, corners);
    m_Image->SetVisible(IsVisible());
    ShowFrame(m_PreviewFrame);
    SetDrawableTextureWrap(*m_Image, IsTextureClampDisabled());
}

void CPanel::ReleaseImage()
{
    if (m_Image)
        RemoveGfx(m_Image);
    m_Image.reset();
    // The bare pointer would dangle once m_Image has let the image go.
    m_pAnimatedImage = nullptr;
}

void CPanel::ShowFrame(uint32_t frame)
{
    if (m_pAnimatedImage == nullptr)
        return;
    m_pAnimatedImage->SetFrame(frame);
    // Reading the frame back keeps the field at what the image really shows, should it not take
    // the number asked for. No change is reported from here.
    m_PreviewFrame = m_pAnimatedImage->GetFrame();
}

void CPanel::LoadTexture()
{
    std::string resolved;
    const std::string& texture = ResolveTextureName(resolved);
    if (texture.empty())
        return;
    // An image that is already there is used again, so a second call does not add another one.
    if (!m_Image && !CreateImage())
        return;
    ApplyImageSettings(texture);

    if (m_pAnimatedImage == nullptr)
        return;
    const SAnimationState state = DecodeAnimationState(m_SavedAnimationState);
    // The image is started directly: the panel's own Play would rewind to frame 0 and raise the
    // start events for an animation that had already begun.
    if (state.playing)
        m_pAnimatedImage->Play(state.looped);
    if (state.paused)
        m_pAnimatedImage->Pause();
    // A save made with another version of the texture may name a frame it no longer has: its last one is
    // the nearest picture of where the animation stood.
    uint32_t frame = state.frame;
    // A saved frame 40 in a texture of 25 frames becomes 24. With an unknown length the count is 0
    // and the saved frame is tried as it is.
    const uint32_t count = KnownFrameCount(*m_pAnimatedImage);
    if (count > 0 && frame >= count)
        frame = count - 1;
    // Replaces the preview frame that ApplyImageSettings has just shown, both in the image and in
    // m_PreviewFrame.
    ShowFrame(frame);
    if (state.playing)
        TV_LOG_INFO(2, "%s: animation resumes at frame %u", GetPath().c_str(), frame);
}

void CPanel::SetTexture(const std::string& name)
{
    // An equal name reports nothing, so setting the same texture again does not reload it.
    if (name == m_TextureName)
        return;
    m_TextureName = name;
    NotifyFieldChanged(s_TextureField);
}

void CPanel::SetBlendMode(int32_t mode)
{
    if (mode == m_BlendMode)
        return;
    m_BlendMode = mode;
    NotifyFieldChanged(s_BlendModeField);
}

void CPanel::UpdateImageSize()
{
    // Only asked whether there is one: each width and height change of a panel comes here, and a held copy of
    // the renderer was a count taken and given back each time.
    if (GetGfx2DRendererPtr() != nullptr && m_Image)
        SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
}

void CPanel::StartHighlight(bool animateWidget)
{
    // The panel's own picture is hidden while the highlight runs; HighlighterEnded brings it back.
    if (m_Image)
        m_Image->SetVisible(false);
    CWidget::StartHighlight(animateWidget);
}

void CPanel::HighlighterEnded()
{
    // Asks IsVisible instead of passing true: a panel hidden during the highlight stays hidden.
    if (m_Image)
        m_Image->SetVisible(IsVisible());
    CWidget::HighlighterEnded();
}

// ---- Animation -------------------------------------------------------------------------------------------

void CPanel::Play()
{
    // A running animation is not restarted and raises no second start event; to begin again it has
    // to be stopped first.
    if (m_pAnimatedImage == nullptr || m_pAnimatedImage->IsPlaying())
        return;
    m_pAnimatedImage->SetFrame(0);
    m_pAnimatedImage->Play(IsLooped());
    FireAnimationStart();
}

void CPanel::Stop()
{
    if (m_pAnimatedImage != nullptr && m_pAnimatedImage->IsPlaying())
        m_pAnimatedImage->Stop();
}

void CPanel::FinishAnimation()
{
    // Stop raises no events, so the end is reported separately, even if nothing was playing.
    Stop();
    FireAnimationEnd();
}

void CPanel::Pause()
{
    if (m_pAnimatedImage != nullptr && m_pAnimatedImage->IsPlaying() && !m_pAnimatedImage->IsPaused())
        m_pAnimatedImage->Pause();
}

void CPanel::Resume()
{
    // Relies on a paused image still counting as playing. For the same reason Play does nothing on
    // a paused panel: only Resume lets it go on.
    if (m_pAnimatedImage != nullptr && m_pAnimatedImage->IsPlaying() && m_pAnimatedImage->IsPaused())
        m_pAnimatedImage->Resume();
}

bool CPanel::IsPlaying() const
{
    return m_pAnimatedImage != nullptr && m_pAnimatedImage->IsPlaying();
}

bool CPanel::IsPaused() const
{
    return m_pAnimatedImage != nullptr && m_pAnimatedImage->IsPaused();
}

void CPanel::SetLoop(bool loop)
{
    if (IsLooped() == loop)
        return;
    m_BoolFields = loop ? (m_BoolFields | kLoopedBit) : (m_BoolFields & ~kLoopedBit);
    // A running animation takes over the new setting through OnPropertyChange, which passes the
    // flag to the image.
    NotifyFieldChanged(s_LoopedField);
}

void CPanel::SetFrame(uint32_t frame)
{
    // Unlike ShowFrame, this leaves m_PreviewFrame untouched.
    if (m_pAnimatedImage != nullptr)
        m_pAnimatedImage->SetFrame(frame);
}

bool CPanel::SetAnimationTime(float seconds)
{
    if (m_pAnimatedImage == nullptr)
        return false;
    const uint32_t frame = m_pAnimatedImage->GetFrameAtTime(seconds);
    // With 25 frames, 24 is the last one accepted; 25 answers false and the picture does not move.
    // An unknown length counts as UINT32_MAX, so smaller frame numbers pass.
    if (frame >= m_pAnimatedImage->GetFrameCount())
        return false;
    m_pAnimatedImage->SetFrame(frame);
    return true;
}

uint32_t CPanel::GetFrameCount() const
{
    // The count comes back as the image gives it: UINT32_MAX for an unknown length, where
    // GetAnimationDuration answers 0.
    return m_pAnimatedImage != nullptr ? m_pAnimatedImage->GetFrameCount() : 0u;
}

float CPanel::GetAnimationTime() const
{
    if (m_pAnimatedImage == nullptr)
        return 0.0f;
    const uint32_t frame = m_pAnimatedImage->GetFrame();
    // An animation standing still on its last frame counts as played through. With 10 frames,
    // frame 9 then answers the whole duration, not the earlier time at which frame 9 begins.
    if (!m_pAnimatedImage->IsPlaying() && KnownFrameCount(*m_pAnimatedImage) == frame + 1)
        return GetAnimationDuration();
    return m_pAnimatedImage->GetTimeOfFrame(frame);
}

float CPanel::GetAnimationDuration() const
{
    if (m_pAnimatedImage == nullptr)
        return 0.0f;
    // Without a known length there is no end to time.
    const uint32_t count = KnownFrameCount(*m_pAnimatedImage);
    // The index one past the last frame marks the end. If 25 frames end at 2 s, a ratio of 0.5
    // gives a duration of 1 s.
    return count > 0 ? m_pAnimatedImage->GetTimeOfFrame(count) * m_DurationRatio : 0.0f;
}

void CPanel::SetAnimationDuration(float seconds)
{
    // The negated comparison also turns NaN away, which a plain "less than" would let through.
    if (!(seconds >= kMinimumAnimationDuration))
    {
        TV_LOG_ERROR(0, "Trying to set incorrect animation duration %f in: %s", static_cast<double>(seconds),
                     GetPath().c_str());
        return;
    }
    if (m_pAnimatedImage != nullptr)
        m_pAnimatedImage->SetDuration(seconds);
}

void CPanel::SetSizeFromTexture()
{
    vec2 size;
    if (!m_Image || !GetTextureSize(size))
        return;
    SetHeight(size.y);
    SetWidth(size.x);
}

void CPanel::SetWidthKeepAspect(float width)
{
    vec2 size;
    // A texture without width has no proportions to keep.
    if (!m_Image || !GetTextureSize(size) || size.x <= 0.0f)
        return;
    SetWidth(width);
    // A texture of 200x100 and a width of 50 give a height of 25.
    SetHeight(width * size.y / size.x);
}

bool CPanel::GetTextureSize(vec2& size) const
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    return gfx && m_Image && !m_TextureName.empty() && GetDrawableTextureSize(*m_Image, size);
}

void CPanel::FireAnimationStart()
{
    // The class's own hook comes first, then the trigger, then the actions content has set up. The
    // trigger is named "OnStart" but the actions "OnPlay".
    OnAnimationStarted();
    FireEvent("OnStart");
    FireActions("OnPlay");
}

void CPanel::FireAnimationLoop()
{
    OnAnimationLooped();
    FireEvent("OnLoop");
    FireActions("OnLoop");
}

void CPanel::FireAnimationEnd()
{
    OnAnimationEnded();
    FireEvent("OnEnd");
    // This is the place where "OnStop" is raised: it goes with an end, and a plain Stop stays
    // silent.
    FireEvent("OnStop");
    FireActions("OnEnd");
}

bool CPanel::IsAnimationRunningToEnd() const
{
    // A looped animation has no end to wait for. One marked to be skipped does not hold up a
    // fast-forward, and FastForward, which asks here too, leaves it running.
    if (IsLooped())
        return false;
    if (m_SkipOnFastForward && m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding())
        return false;
    return IsPlaying();
}

bool CPanel::IsAnimating(float& remaining)
{
    // In this case the remaining time is not written, so the caller keeps whatever value it passed
    // in.
    if (IsAnimationRunningToEnd())
        return true;
    return CWidget::IsAnimating(remaining);
}

void CPanel::FastForward()
{
    // The widget's fast-forward ends a running fade after the 2-D object's.
    CWidget::FastForward();
    if (!IsAnimationRunningToEnd())
        return;
    // No null check is needed: IsAnimationRunningToEnd is true only if IsPlaying found an image.
    m_pAnimatedImage->Stop();
    // A movie of unknown length stays where stopping put it rather than seeking to a frame it may not have.
    if (m_pAnimatedImage->GetFrameCount() != UINT32_MAX)
    {
        const uint32_t count = m_pAnimatedImage->GetFrameCount();
        // Shows what a full run would have left, frame 24 of 25, before the end is reported. A
        // count of 0 must not be reduced by one, as it would wrap around.
        m_pAnimatedImage->SetFrame(count > 0 ? count - 1 : 0);
    }
    FireAnimationEnd();
}

void CPanel::SetDefaultNoInput()
{
    // Compares the exact type name, so derived panels such as the movie panels keep their input
    // setting.
    if (GetTypeInfo()->GetName() == "CPanel")
        SetNoInput(true);
}

void CPanel::Update(float frameTime)
{
    // Nothing anywhere to advance (a still panel updated at every frame, such as a glowing one): the bases'
    // updates would do nothing, and a still image has neither looped nor ended.
    if (IsUpdateSettled() && GetFader() == nullptr && !HasHighlighter())
        return;
    UpdateUnsettled(frameTime);
}

void CPanel::UpdateUnsettled(float frameTime)
{
    // The image advances in the base update; its loop and end flags then hold for this frame only.
    CWidget::Update(frameTime);
    if (m_pAnimatedImage == nullptr || AreDrawablesKnownStill())
        return;
    // Both flags are read before an event is raised, because a handler may start the image again
    // or change it.
    const bool looped = m_pAnimatedImage->HasLooped();
    const bool ended = m_pAnimatedImage->IsFinished();
    if (!looped && !ended)
        return;
    // Held here: the events run content, which may take the image away from the panel.
    const std::shared_ptr<IGfxObject2D> image = m_Image;
    if (looped)
        FireAnimationLoop();
    // The loop handlers may have released or replaced the image, and the end then no longer
    // concerns the panel. As the old image is still held, a new one cannot turn up at the same
    // address and pass for it.
    if (ended && m_Image == image)
        FireAnimationEnd();
}

const CHierarchyObject* CPanel::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CPanel* const s_Reference = new CPanel();
    return s_Reference;
}

bool CPanel::IsOwnUpdateIdle()
{
    // A panel without an animated image is idle as soon as the widget is.
    return CWidget::IsOwnUpdateIdle() && (m_pAnimatedImage == nullptr || !m_pAnimatedImage->NeedsUpdate());
}

void CPanel::EnterLocation()
{
    CWidget::EnterLocation();
    if (!IsAutostart())
        return;
    // Autostart happens on entering the location, not on loading. The call is virtual, so a movie
    // panel brings in its sound as well.
    Play();
    // Only in memory: a later save stores the cleared flag, so the panel does not start again.
    if (IsAutostartOnce())
        m_BoolFields &= ~kAutostartBit;
}

void CPanel::Destroy()
{
    CWidget::Destroy();
    m_Image.reset();
    // With both pointers gone, later calls such as Play, Stop or IsPlaying find null and do
    // nothing.
    m_pAnimatedImage = nullptr;
}

const CHierarchyObject2D* CPanel::PropertyChangeReference() const
{
    // Never freed: setters ask until the process ends.
    static const CPanel* const s_Reference = new CPanel();
    return s_Reference;
}

void CPanel::OnPropertyChange(const CClassField* field)
{
    // The widget handles the change first, and it also gets a null field, for which the panel
    // itself has nothing to do.
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // Only asked whether there is one: every fade step and every visibility change of a widget comes here,
    // and a held copy of the renderer was a count taken and given back each time.
    const IGfx2DRenderer* gfx = GetGfx2DRendererPtr();
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_TextureField.IsNumber(number))
    {
        std::string resolved;
        const std::string& texture = ResolveTextureName(resolved);
        // Three cases: no name drops the image, an existing image only swaps its texture, and a
        // missing one is created and given all settings. The saved animation state is not applied
        // here, only in LoadTexture.
        if (texture.empty())
            ReleaseImage();
        else if (m_Image && gfx)
            SetDrawableTexture(*m_Image, texture);
        else if (!m_Image && CreateImage())
            ApplyImageSettings(texture);
    }
    // Has to follow the texture case, which may have just released the image.
    if (!m_Image || !gfx)
        return;
    if (s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number))
        UpdateImageSize();
    else if (s_BlendModeField.IsNumber(number))
        m_Image->SetBlendMode(m_BlendMode);
    else if (s_PreviewFrameField.IsNumber(number))
        ShowFrame(m_PreviewFrame);
    else if (s_LoopedField.IsNumber(number) && m_pAnimatedImage != nullptr)
        m_pAnimatedImage->SetLoop(IsLooped());
}

// ---- Saved animation state -------------------------------------------------------------------------------

uint32_t CPanel::GetAnimationStateWord() const
{
    if (m_pAnimatedImage == nullptr)
        return 0;
    // The mask cuts the frame number to its own bits before the flags are added. The marker is set
    // even at frame 0, so DecodeAnimationState reads the word in the current layout.
    uint32_t word = (m_pAnimatedImage->GetFrame() & kStateFrameMask) | kStateCurrentForm;
    if (m_pAnimatedImage->IsPlaying())
        word |= kStatePlaying;
    if (m_pAnimatedImage->IsPaused())
        word |= kStatePaused;
    // Takes the loop setting from the image, as this is what the running animation follows.
    if (m_pAnimatedImage->GetLoop())
        word |= kStateLooped;
    return word;
}

bool CPanel::HasCustomData(bool binary)
{
    if (CWidget::HasCustomData(binary))
        return true;
    if (m_pAnimatedImage == nullptr)
        return false;
    // An image that is idle, not looped and on frame 0 needs no entry: a word of 0 decodes to the
    // same state.
    return m_pAnimatedImage->IsPlaying() || m_pAnimatedImage->IsPaused() || m_pAnimatedImage->GetLoop() ||
           m_pAnimatedImage->GetFrame() != 0;
}

bool CPanel::SaveCustomData(IStreamWriter& writer)
{
    if (!CWidget::SaveCustomData(writer))
        return false;
    // The qualified call applies the panel's own rule, whatever a derived class answers. It is
    // also true when only the widget has data; the word then tells of an idle panel, or is 0
    // without an image.
    if (!CPanel::HasCustomData(true))
        return true;
    const uint32_t start = BeginCustomDataChunk(kAnimationStateChunk, writer);
    writer.Write(GetAnimationStateWord());
    return EndCustomDataChunk(start, sizeof(uint32_t), writer);
}

bool CPanel::LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer)
{
    // Reads the widget's part first, in the order SaveCustomData wrote it.
    if (!CWidget::LoadCustomData(reader, replacer))
        return false;
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return true;
    const uint32_t start = stream->Tell();
    const uint32_t size = OpenCustomDataChunk(kAnimationStateChunk, reader);
    // A size of 0 with the stream unmoved means there is no such block, which is no error. If the
    // stream has moved, the block exists but is empty, and the check below reports it.
    if (size == 0 && stream->Tell() == start)
        return true;
    const uint64_t remaining = stream->GetSize() - stream->Tell();
    uint32_t word = 0;
    // Checks the size the block claims, the bytes left in the stream and the read itself. A block
    // of 2 bytes is reported as holding 2 where 4 are needed; a longer one is accepted and its
    // first 4 bytes are used.
    if (size < sizeof(word) || remaining < sizeof(word) || reader.Read(word) != sizeof(word))
    {
        TV_LOG_ERROR(0, "Panel animation state of %s is damaged: its block holds %u bytes, the state needs %u",
                     GetPath().c_str(), static_cast<uint32_t>(std::min<uint64_t>(size, remaining)),
                     static_cast<uint32_t>(sizeof(word)));
        // Damage here costs only the animation state: answering true lets the rest of the load go
        // on.
        return true;
    }
    m_SavedAnimationState = word;
    return true;
}

bool CPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TextureField.Set(type->AddField(CreateField("", "Texture Name", &CPanel::m_TextureName)) |
                       FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
                       FieldDescription("Name of the image file to be used as a texture for this object."));
    s_BlendModeField.Set(type->AddField(CreateField("", "Alpha Blend Mode", &CPanel::m_BlendMode)) |
                         FieldFlags(kFieldPickedFromList) |
                         FieldDescription("The texture will blend with the background using the selected method."));
    s_PreviewFrameField.Set(
        type->AddField(CreateField("Graphics", "Preview Frame", &CPanel::m_PreviewFrame)) |
        FieldDescription("If the texture used in this object is animated (e.g. stop motion <i>.niloimage</i> "
                         "file), the frame specified by this number is used for previews."));
    s_LoopedField.Set(
        type->AddField(CreateFlagField("Graphics", "Looped", &CPanel::m_BoolFields, kLoopedBit)) |
        FieldDescription("If the texture used in this object is animated (e.g. stop motion "
                         "<i>.niloimage</i> file), selecting this flag will make it play in an "
                         "endless loop."));
    type->AddField(CreateFlagField("Graphics", "Autostart", &CPanel::m_BoolFields, kAutostartBit)) |
        FieldDescription("If the texture used in this object is animated (e.g. stop motion <i>.niloimage</i> "
                         "file), selecting this flag will make it play automatically.");
    type->AddField(CreateFlagField("Graphics", "Autostart Once", &CPanel::m_BoolFields, kAutostartOnceBit)) |
        FieldDescription("Select to clear autostart flag after first invoke.");
    // These names must match the ones passed to FireActions, or the actions set up under them
    // would not run.
    for (const char* name : {"OnPlay", "OnEnd", "OnLoop"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddField(CreateField("", "Duration Ratio", &CPanel::m_DurationRatio)) | FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction("Play", &CPanel::Play));
    type->AddFunction(CreateFunction("Stop", &CPanel::Stop));
    // The triggers must likewise match the names given to FireEvent in the three animation
    // methods.
    type->AddTrigger(CreateTrigger<>("OnStart"));
    type->AddTrigger(CreateTrigger<>("OnStop"));
    type->AddTrigger(CreateTrigger<>("OnLoop"));
    type->AddTrigger(CreateTrigger<>("OnEnd"));
    return true;
}
} // namespace Tovra
