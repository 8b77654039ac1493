/*
 * Shows timed text comments on panels, with a spoken voice if asked. InvokeComment picks a panel
 * by its type, puts text and style on it, starts its countdown through ShowFor and then starts the
 * voice; Update, a gesture or HideAllComments ends the showing. The panels share one registry,
 * which OnLoad fills and Destroy clears, so a panel can be found only between the two. The current
 * voice and its two switches are shared as well and are independent of the panels: DoHide leaves a
 * voice playing.
 */
#include "core/Source/GameObjects/HUD/CComment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/HUD/CCommentPreset.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CComment, 0)

namespace
{
constexpr const char* kOnShowComment = "OnShowComment";
constexpr const char* kOnHideComment = "OnHideComment";

// Main thread only, as every comment. Weak: a panel that goes is skipped and dropped at the next load.
std::vector<std::weak_ptr<CComment>>& RegisteredComments()
{
    static std::vector<std::weak_ptr<CComment>> comments;
    return comments;
}

// Goes up by one with each hide-all and wraps at 32 bits, so compare two readings for difference,
// not for order.
uint32_t g_HideAllCount = 0;
std::string g_LastVoice;
bool g_VoicesAllowed = true;
bool g_VoiceoversEnabled = true;

// The voice that goes with the comments: one at a time, remembered with its text.
struct SCommentVoice
{
    std::weak_ptr<CSoundInstance> m_Instance;
    std::string m_Text;
    bool m_Flag = false;
};

SCommentVoice& CurrentVoice()
{
    static SCommentVoice voice;
    return voice;
}

// Null when there is no hierarchy input or it has no widget input manager; ListenToGestures then
// does nothing.
std::shared_ptr<IWidgetsInputManager> WidgetsInput()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

bool CComment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Comment Text Label", &CComment::m_TextLabel)) |
        FieldDescription("Select a Label object to display the comment text.");
    type->AddField(SetFieldFlags(CreateField("", "Comment Type", &CComment::m_CommentType), kFieldPickedFromList));
    type->AddField(CreateField("", "Comment Background", &CComment::m_Background));
    type->AddField(CreateField("", "Hide on Gesture", &CComment::m_HideOnGesture)) |
        FieldDescription("If set to true comment will be hidden when any gesture is performed.");
    type->AddField(CreateField("", "Default Font Color", &CComment::m_DefaultFontColor)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Default Font", &CComment::m_DefaultFont)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "First Load", &CComment::m_FirstLoad)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Background Size Add", &CComment::m_BackgroundSizeAdd)) | FieldFlags(kFieldReadOnly);
    // Each event needs both the field that holds its actions and the trigger. ShowFor and DoHide
    // fire the two under the same constant, so the names must stay equal.
    for (const char* event : {kOnShowComment, kOnHideComment})
    {
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
        type->AddTrigger(CreateTrigger<>(event));
    }
    type->AddFunction(CreateFunction("SetText", &CComment::SetText));
    type->AddFunction(CreateFunction("HideComment", &CComment::HideComment));
    return true;
}

// ---- Registry ------------------------------------------------------------------------------------------

void CComment::OnLoad()
{
    CGameObject::OnLoad();
    std::vector<std::weak_ptr<CComment>>& comments = RegisteredComments();
    // A panel loads again with its saved game: one entry, and none for the panels that are gone.
    comments.erase(std::remove_if(comments.begin(), comments.end(),
                                  [](const std::weak_ptr<CComment>& entry) { return entry.expired(); }),
                   comments.end());
    // Compares by object, not by comment type: two panels of one type are both listed, in load
    // order.
    const bool listed = std::any_of(comments.begin(), comments.end(),
                                    [this](const std::weak_ptr<CComment>& entry) { return entry.lock().get() == this; });
    if (!listed)
        comments.push_back(GetSelfAs<CComment>());
}

void CComment::Destroy()
{
    // Comes before the base class's Destroy, while the panel can still be taken off the input
    // manager's listeners.
    ListenToGestures(false);
    std::vector<std::weak_ptr<CComment>>& comments = RegisteredComments();
    comments.erase(std::remove_if(comments.begin(), comments.end(),
                                  [this](const std::weak_ptr<CComment>& entry)
                                  {
                                      std::shared_ptr<CComment> comment = entry.lock();
                                      return !comment || comment.get() == this;
                                  }),
                   comments.end());
    CGameObject::Destroy();
}

size_t CComment::GetRegisteredCount()
{
    return static_cast<size_t>(std::count_if(RegisteredComments().begin(), RegisteredComments().end(),
                                             [](const std::weak_ptr<CComment>& entry) { return !entry.expired(); }));
}

// The first live panel in load order wins when several have the same type. The match is exact,
// case included, and a hidden panel counts too.
std::shared_ptr<CComment> CComment::FindPanel(const std::string& kind)
{
    for (const std::weak_ptr<CComment>& entry : RegisteredComments())
    {
        std::shared_ptr<CComment> comment = entry.lock();
        if (comment && comment->GetCommentType() == kind)
            return comment;
    }
    return nullptr;
}

// The count rises even when no comment is showing. A panel registered by content during the loop
// is not in the copy and stays as it is, while one destroyed meanwhile fails to lock and is
// skipped.
void CComment::HideAllComments()
{
    ++g_HideAllCount;
    // A copy: hiding runs content that may register or destroy comments.
    const std::vector<std::weak_ptr<CComment>> comments = RegisteredComments();
    for (const std::weak_ptr<CComment>& entry : comments)
    {
        if (std::shared_ptr<CComment> comment = entry.lock())
            comment->HideComment();
    }
}

uint32_t CComment::GetHideAllCount()
{
    return g_HideAllCount;
}

// ---- The panel -----------------------------------------------------------------------------------------

std::shared_ptr<CLabel> CComment::GetTextLabel() const
{
    return m_TextLabel.lock();
}

// Does nothing without a label. The text is used as a text key here, and PlayVoice builds the
// sound's name from the same string.
void CComment::SetCommentText(const std::string& text, const std::string& preset)
{
    std::shared_ptr<CLabel> label = m_TextLabel.lock();
    if (!label)
        return;
    std::shared_ptr<CHierarchyObject2D> background = DynamicCast<CHierarchyObject2D>(m_Background.lock());
    // Content's own label style is the default: taken once, before any preset changed it.
    if (m_FirstLoad)
    {
        m_DefaultFont = label->GetFontName();
        m_DefaultFontColor = label->GetColor();
        if (background)
            m_BackgroundSizeAdd = background->GetHeight() - label->GetHeight();
        m_FirstLoad = false;
    }
    // Back to the defaults before the preset is applied: a preset that gives only a color must not
    // keep the font of the comment before it.
    label->SetFontName(m_DefaultFont);
    label->SetColor(m_DefaultFontColor);
    if (std::shared_ptr<CCommentPreset> style = CProject_CommentPresets::FindCommentPreset(preset))
    {
        if (!style->GetFontName().empty())
            label->SetFontName(style->GetFontName());
        if (style->HasFontColor())
            label->SetColor(style->GetFontColor());
    }
    label->SetTextKey(text);
    // Keeps the margin measured at the first call. With a background of 120 around a label of 80
    // the margin is 40, so a text that makes the label 110 high gives a background of 150.
    if (background)
        background->SetHeight(label->GetHeight() + m_BackgroundSizeAdd);
}

// FastForward first ends a comment whose time is still running, so its hide events fire before the
// show events of the new one.
void CComment::ShowFor(float seconds)
{
    FastForward();
    if (!m_Shown && m_HideOnGesture && !IsInEditor())
        ListenToGestures(true);
    FireTrigger(kOnShowComment);
    FireActions(kOnShowComment);
    // No number would never run out: such a comment hides at the next update, as one of 0 seconds.
    m_RemainingTime = std::isnan(seconds) ? 0.0f : seconds;
    m_Shown = true;
    // Undoes what an earlier end left behind: LeaveLocation sets the alpha to 0 and an unfaded
    // DoHide makes the panel invisible.
    SetAlpha(1.0f);
    SetVisible(true);
    SetEnabled(true);
}

// The m_Shown guard keeps a second hide from firing the hide events again. The remaining time is
// cleared too, so that IsAnimating stops reporting the countdown.
void CComment::DoHide(bool fade)
{
    if (!m_Shown)
        return;
    FireTrigger(kOnHideComment);
    FireActions(kOnHideComment);
    m_RemainingTime = 0.0f;
    m_Shown = false;
    if (fade)
        FadeOutWithDefaultTime();
    else
        SetVisible(false);
    if (m_HideOnGesture && !IsInEditor())
        ListenToGestures(false);
}

void CComment::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    if (!m_Shown || IsInEditor())
        return;
    // Shown for 2 seconds with frames of 0.5, the time goes 1.5, 1, 0.5, 0 and the fourth update
    // hides the comment. In the editor the countdown stands still.
    m_RemainingTime -= frameTime;
    if (m_RemainingTime <= 0.0f)
        HideComment();
}

void CComment::FastForward()
{
    CGameObject::FastForward();
    if (m_RemainingTime > 0.0f)
    {
        DoHide(false);
        // Needed although DoHide clears the time as well: after LeaveLocation m_Shown is already
        // false, DoHide returns at once and the old countdown would remain.
        m_RemainingTime = 0.0f;
    }
}

// A running countdown counts as an animation and hides the base class's answer; at zero or below,
// the base class decides.
bool CComment::IsAnimating(float& remaining)
{
    if (m_RemainingTime > 0.0f)
    {
        remaining = m_RemainingTime;
        return true;
    }
    return CGameObject::IsAnimating(remaining);
}

// Drops the comment without its hide events. The gesture listener may stay registered, but
// OnGestureNotification ignores gestures while m_Shown is false.
void CComment::LeaveLocation()
{
    CGameObject::LeaveLocation();
    m_Shown = false;
    SetAlpha(0.0f);
}

// The first label added becomes the text label if none is set; a label that is already set and
// alive is kept.
void CComment::AddChild(CHierarchyObject* child)
{
    CGameObject::AddChild(child);
    if (!m_TextLabel.lock() && child != nullptr && child->IsKindOf(CLabel::GetStaticTypeInfoPtr()))
        m_TextLabel = reference_ptr<CLabel>(child->GetSelfAs<CLabel>());
}

// The check must precede the base call, since the index names this child only until it is removed.
void CComment::RemChild(uint32_t index)
{
    if (index < GetChildCount() && GetChildPtr(index) == m_TextLabel.lock().get())
        m_TextLabel = reference_ptr<CLabel>();
    CGameObject::RemChild(index);
}

// m_Listening keeps adding and removing paired, one registration at most. It changes only once the
// input manager was reached, so a call made without one can be repeated later.
void CComment::ListenToGestures(bool listen)
{
    if (listen == m_Listening)
        return;
    std::shared_ptr<IWidgetsInputManager> input = WidgetsInput();
    if (!input)
        return;
    if (listen)
        input->AddListener(GetSelfAs<CHierarchyObject>(), {kFirstTouchGesture});
    else
        input->RemoveListener(this);
    m_Listening = listen;
}

// A flick leaves the comment up. Start and recognition of a gesture both arrive here; once the
// first has hidden the comment, the second finds m_Shown false.
void CComment::OnGestureNotification(const SGestureEventInfo& gesture)
{
    if (m_Shown && gesture.type != kFlickGesture)
        HideComment();
}

void CComment::OnInputGestureStart(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture != nullptr)
        OnGestureNotification(*gesture);
}

void CComment::OnInputGestureRecognized(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture != nullptr)
        OnGestureNotification(*gesture);
}

// ---- Invoking ------------------------------------------------------------------------------------------

bool CComment::InvokeComment(const std::string& kind, const std::string& preset, const std::string& text,
                             float seconds, const std::shared_ptr<CHierarchy>& /*hierarchy*/, bool playVoice,
                             bool voiceFlag)
{
    // Without a panel of this type the voice is not played either, and the caller gets false.
    std::shared_ptr<CComment> panel = FindPanel(kind);
    if (!panel)
        return false;
    panel->SetCommentText(text, preset);
    panel->ShowFor(seconds);
    if (playVoice)
        PlayVoice(text, voiceFlag);
    return true;
}

bool CComment::InvokeMinorComment(const std::string& text, float seconds, const std::shared_ptr<CHierarchy>& hierarchy,
                                  bool playVoice, bool voiceFlag)
{
    // An empty text counts as done: true, with no panel looked up and a comment already showing
    // left alone.
    if (text.empty())
        return true;
    return InvokeComment("Minor", "Default", text, seconds, hierarchy, playVoice, voiceFlag);
}

// Takes the preset's font if it names one, else the font the label has at this moment. On false,
// font is left untouched.
bool CComment::GetCommentFont(const std::string& kind, const std::string& preset, std::string& font)
{
    std::shared_ptr<CComment> panel = FindPanel(kind);
    std::shared_ptr<CLabel> label = panel ? panel->m_TextLabel.lock() : nullptr;
    if (!label)
        return false;
    std::shared_ptr<CCommentPreset> style = CProject_CommentPresets::FindCommentPreset(preset);
    font = style && !style->GetFontName().empty() ? style->GetFontName() : label->GetFontName();
    return true;
}

// ---- The voice -----------------------------------------------------------------------------------------

void CComment::PlayVoice(const std::string& text, bool flag)
{
    if (!g_VoicesAllowed || !g_VoiceoversEnabled)
        return;
    SCommentVoice& current = CurrentVoice();
    std::shared_ptr<CSoundInstance> playing = current.m_Instance.lock();
    // Asking again for the text being spoken lets it run on instead of restarting it; the new flag
    // is then dropped.
    if (playing && playing->IsPlaying() && current.m_Text == text)
        return;
    SCommentVoice next{{}, text, flag};
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    if (sounds && !text.empty())
    {
        // Set before playing, so it names the last voice asked for even if no sound starts. A text
        // "intro" plays "intro.snd".
        g_LastVoice = text;
        const std::string name = text + ".snd";
        // The game's own manager plays it as a voice-over, which follows the voice volume.
        if (CSoundManager* manager = dynamic_cast<CSoundManager*>(sounds.get()))
            next.m_Instance = manager->PlayVoiceover(name, false);
        else
            next.m_Instance = sounds->Play(name, false);
    }
    if (playing && playing->IsPlaying())
        playing->Stop();
    // The old voice has been stopped in any case, even for an empty text. If nothing new started,
    // the old entry stays, but as it no longer plays, the same text can be started again.
    if (!next.m_Instance.expired())
        current = next;
}

// The fade counts only together with force; an unforced stop returns before reading it. The fade
// time must be set before ForceEnd.
void CComment::StopVoice(bool force, bool fade)
{
    std::shared_ptr<CSoundInstance> playing = CurrentVoice().m_Instance.lock();
    if (!playing || !playing->IsPlaying())
        return;
    if (!force)
    {
        playing->Stop();
        return;
    }
    if (fade)
        playing->SetFadeOutTime(0.5f);
    playing->ForceEnd();
}

namespace
{
// Both switches must be on for a voice to go on. Switching one off stops the voice and clears its
// entry; switching it on again does not resume it. The name in g_LastVoice survives.
void ForgetVoiceUnlessAllowed()
{
    if (g_VoicesAllowed && g_VoiceoversEnabled)
        return;
    SCommentVoice& current = CurrentVoice();
    if (std::shared_ptr<CSoundInstance> playing = current.m_Instance.lock(); playing && playing->IsPlaying())
        playing->Stop();
    current = SCommentVoice{};
}
} // namespace

void CComment::SetVoicesAllowed(bool allowed)
{
    g_VoicesAllowed = allowed;
    ForgetVoiceUnlessAllowed();
}

void CComment::SetVoiceoversEnabled(bool enabled)
{
    g_VoiceoversEnabled = enabled;
    ForgetVoiceUnlessAllowed();
}

bool CComment::AreVoicesAllowed()
{
    return g_VoicesAllowed;
}

bool CComment::AreVoiceoversEnabled()
{
    return g_VoiceoversEnabled;
}

std::shared_ptr<CSoundInstance> CComment::GetCurrentVoice()
{
    return CurrentVoice().m_Instance.lock();
}

const std::string& CComment::GetLastVoice()
{
    return g_LastVoice;
}
} // namespace Tovra
