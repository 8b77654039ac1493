/*
 * Shows comment lines in two ways: the minor actions hand text, kind and voice flags to CComment,
 * while the major ones style and fill a referenced label themselves and use CComment only for the
 * voice. The subtitle and lipsync variants wrap the firing of their base action, one with a
 * language check before it, the others with a lip movement after it. The same classes also report
 * which font goes with which text, so a change to how a comment is styled must be carried over to
 * those methods.
 */
#include "core/Source/GameObjects/Actions/CCommentActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CCommentPreset.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvokeCommentAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInvokeSubtitleCommentAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInvokeLipsyncCommentAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInvokeMajorCommentAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInvokeLipsyncMajorCommentAction, kClassActionLogic)

namespace
{
// These names register the fields and also identify the texts in GetTextFontName, so both uses
// must keep the same constants.
constexpr const char* kCommentField = "Comment";
constexpr const char* kExpertCommentField = "Expert Comment";
constexpr const char* kOldMinorKind = "DEFAULT";
constexpr const char* kMinorKind = "Minor";
constexpr const char* kPlayVoiceHelp = "Defines whether voiceover will be played when this comment is invoked ";
constexpr const char* kStopVoiceHelp = "Defines whether voiceover will be stopped when location is changed";
// The difficulty levels whose description is the expert text.
constexpr int32_t kFirstExpertDifficulty = 2;
constexpr int32_t kLastExpertDifficulty = 3;

// Levels 2 and 3 count as expert; 1 and 4 do not. Without a profile manager or an active profile
// the answer is false, which leaves the ordinary text in use.
bool IsExpertDifficulty()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (!profile)
        return false;
    const int32_t difficulty = profile->GetDifficulty();
    return difficulty >= kFirstExpertDifficulty && difficulty <= kLastExpertDifficulty;
}

// The font and colour a major comment gives its label: a comment label falls back to what it was loaded
// with, another label keeps its own unless the preset names one.
struct SMajorCommentStyle
{
    bool m_SetFont = false;
    std::string m_Font;
    bool m_SetColor = false;
    color m_Color{};
};

// A comment label gets both font and colour every time, so nothing from an earlier comment's
// preset can linger on it. For a preset that names a font but no colour, a comment label takes
// that font and its default colour, while any other label takes the font and keeps its present
// colour.
SMajorCommentStyle MajorCommentStyle(const CLabel& label, const std::shared_ptr<CCommentPreset>& preset)
{
    SMajorCommentStyle style;
    const bool presetFont = preset && !preset->GetFontName().empty();
    const bool presetColor = preset && preset->HasFontColor();
    if (const auto* comment = dynamic_cast<const CCommentLabel*>(&label))
    {
        style.m_SetFont = true;
        style.m_Font = presetFont ? preset->GetFontName() : comment->GetDefaultFont();
        style.m_SetColor = true;
        style.m_Color = presetColor ? preset->GetFontColor() : comment->GetDefaultColor();
        return style;
    }
    style.m_SetFont = presetFont;
    style.m_Font = presetFont ? preset->GetFontName() : std::string();
    style.m_SetColor = presetColor;
    style.m_Color = presetColor ? preset->GetFontColor() : color{};
    return style;
}

// The flag word belongs to CRttiClass, so one member pointer type serves both the minor and the
// major action. The bits come from CInvokeCommentAction in either case, so the major action has to
// test the same values.
void RegisterVoiceFlags(const std::shared_ptr<CClassTypeInfo>& type, uint32_t CRttiClass::*word)
{
    type->AddField(CreateFlagField("", "Play voiceover", word, CInvokeCommentAction::kPlayVoiceoverBit)) |
        FieldDescription(kPlayVoiceHelp);
    type->AddField(
        CreateFlagField("", "Stop VO on location leave", word, CInvokeCommentAction::kStopVoiceOnLeaveBit)) |
        FieldDescription(kStopVoiceHelp);
}

// Lips for the line that was just invoked, following the voice the comment system plays now.
void StartLipsync(const ILipsyncCommentAction& action)
{
    // The voice is read at this moment, so the comment must have been invoked already; earlier,
    // this would be the voice of a previous line or none. Without a lipsync object the comment
    // simply runs without lip movement.
    if (std::shared_ptr<CLipsync> lipsync = action.GetLipsync())
        lipsync->Start(action.GetTextName(), CComment::GetCurrentVoice());
}
} // namespace

// A new action plays its voice and stops it when the location is left. The bits are added with
// "or" so that flags set by the base constructor survive.
CInvokeCommentAction::CInvokeCommentAction()
{
    m_BoolFields |= kPlayVoiceoverBit | kStopVoiceOnLeaveBit;
}

// Replaces the kind "DEFAULT" by "Minor" in the member itself. Firing and font gathering both call
// it before passing m_Type to CComment, and any new use of m_Type there should do the same.
void CInvokeCommentAction::NormaliseKind()
{
    if (m_Type == kOldMinorKind)
        m_Type = kMinorKind;
}

// An empty expert text falls back to the ordinary one even on an expert level. The result refers
// to a member, so it must not outlive the action.
const std::string& CInvokeCommentAction::ChooseText() const
{
    if (!m_ExpertComment.empty() && IsExpertDifficulty())
        return m_ExpertComment;
    return m_Comment;
}

bool CInvokeCommentAction::DoFireAction()
{
    NormaliseKind();
    // The answer is CComment's own, and the lipsync variant relies on it to know whether there is
    // a line to follow.
    return CComment::InvokeComment(m_Type, m_MinorCommentType, ChooseText(), m_FadeOutDelay, GetHierarchy(),
                                   (m_BoolFields & kPlayVoiceoverBit) != 0,
                                   (m_BoolFields & kStopVoiceOnLeaveBit) != 0);
}

// Answers for the two comment texts and leaves other names to the base class. The content kind
// matters only without a preset, where its suffix is added to "BlackBar".
void CInvokeCommentAction::GetTextFontName(const std::string& textName, int32_t contentKind,
                                           std::vector<std::string>& fonts, const std::string& extra)
{
    if (textName != kCommentField && textName != kExpertCommentField)
    {
        CActionLogic::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    if (std::shared_ptr<CCommentPreset> preset = CProject_CommentPresets::FindPreset(m_MinorCommentType))
        fonts.push_back(preset->GetFontName());
    else
        fonts.push_back("BlackBar" + GetContentTypeSuffix(contentKind));
}

// The base class adds its texts first, so they are kept even if no font is found for this comment.
void CInvokeCommentAction::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CActionLogic::GatherFontTexts(collector);
    NormaliseKind();
    std::string font;
    if (!CComment::GetCommentFont(m_Type, m_MinorCommentType, font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for Comment from CComment in %s!",
                     GetPath().c_str());
        return;
    }
    // Both texts are reported whatever the current difficulty, because the choice between them is
    // made only when the action fires.
    collector.emplace_back(font, m_Comment);
    collector.emplace_back(font, m_ExpertComment);
}

bool CInvokeCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", kCommentField, &CInvokeCommentAction::m_Comment));
    type->AddField(CreateField("", "Minor Comment Type", &CInvokeCommentAction::m_MinorCommentType));
    type->AddField(CreateField("", kExpertCommentField, &CInvokeCommentAction::m_ExpertComment));
    type->AddField(CreateField("", "Fade out delay", &CInvokeCommentAction::m_FadeOutDelay));
    type->AddField(CreateField("", "type", &CInvokeCommentAction::m_Type));
    RegisterVoiceFlags(type, &CInvokeCommentAction::m_BoolFields);
    return true;
}

bool CInvokeSubtitleCommentAction::DoFireAction()
{
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    const std::string language = files ? files->GetLanguage() : std::string();
    for (const std::string& ignored : m_IgnoredLanguages)
    {
        // The comparison is exact, including case. A match ends the firing before the base action
        // runs, so neither text nor voice starts, and the caller sees false.
        if (ignored == language)
            return false;
    }
    return CInvokeCommentAction::DoFireAction();
}

bool CInvokeSubtitleCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Ignored Languages", &CInvokeSubtitleCommentAction::m_IgnoredLanguages)) |
        FieldDescription("Defines list of languages for which this comment will NOT be invoked");
    return true;
}

// Lips start only if the comment was accepted; after a refusal they would follow whatever other
// voice happens to be playing.
bool CInvokeLipsyncCommentAction::DoFireAction()
{
    const bool shown = CInvokeCommentAction::DoFireAction();
    if (shown)
        StartLipsync(*this);
    return shown;
}

bool CInvokeLipsyncCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Lipsync", &CInvokeLipsyncCommentAction::m_Lipsync));
    return true;
}

CInvokeMajorCommentAction::CInvokeMajorCommentAction()
{
    m_BoolFields |= kPlayVoiceoverBit | kStopVoiceOnLeaveBit;
}

// Needs a live label and otherwise answers false before any voice is started. Font and colour are
// set before Show, so the label does not appear in its previous style.
bool CInvokeMajorCommentAction::DoFireAction()
{
    std::shared_ptr<CLabel> label = m_Label.lock();
    if (!label)
        return false;
    const SMajorCommentStyle style =
        MajorCommentStyle(*label, CProject_CommentPresets::FindPreset(m_MajorCommentType));
    if (style.m_SetFont)
        label->SetFontName(style.m_Font);
    if (style.m_SetColor)
        label->SetColor(style.m_Color);
    label->SetTextKey(std::string());
    label->Show();
    label->StartTypingEffect(m_Comment, m_TypingTime, m_FadeOutDelay);
    // The comment's text name serves twice: the label types it and the voice is looked up by it.
    if ((m_BoolFields & kPlayVoiceoverBit) != 0)
        CComment::PlayVoice(m_Comment, (m_BoolFields & kStopVoiceOnLeaveBit) != 0);
    return true;
}

void CInvokeMajorCommentAction::GetTextFontName(const std::string& textName, int32_t contentKind,
                                                std::vector<std::string>& fonts, const std::string& extra)
{
    if (textName != kCommentField)
    {
        CActionLogic::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    // The font is read from the label, so without one only an error is logged and the list stays
    // as it was.
    if (std::shared_ptr<CLabel> label = m_Label.lock())
        fonts.push_back(label->GetFontName());
    else
        TV_LOG_ERROR(1, "[GetFont] Unable to lock label in %s to check font name!", GetPath().c_str());
}

void CInvokeMajorCommentAction::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CActionLogic::GatherFontTexts(collector);
    std::shared_ptr<CLabel> label = m_Label.lock();
    if (!label)
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for MajorComment in %s!", GetPath().c_str());
        return;
    }
    // Uses the same style choice as firing, so the font reported is the one the label will be
    // given. If the style leaves the font alone, the label's present font is reported instead.
    const SMajorCommentStyle style =
        MajorCommentStyle(*label, CProject_CommentPresets::FindPreset(m_MajorCommentType));
    collector.emplace_back(style.m_SetFont ? style.m_Font : label->GetFontName(), m_Comment);
}

bool CInvokeMajorCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Label", &CInvokeMajorCommentAction::m_Label));
    type->AddField(CreateField("", kCommentField, &CInvokeMajorCommentAction::m_Comment));
    type->AddField(CreateField("", "Typing time", &CInvokeMajorCommentAction::m_TypingTime));
    type->AddField(CreateField("", "Fade out delay", &CInvokeMajorCommentAction::m_FadeOutDelay));
    type->AddField(CreateField("", "Major Comment Type", &CInvokeMajorCommentAction::m_MajorCommentType));
    RegisterVoiceFlags(type, &CInvokeMajorCommentAction::m_BoolFields);
    return true;
}

// Follows the same rule as the minor lipsync action: the label and voice come first, and lips
// start only after success.
bool CInvokeLipsyncMajorCommentAction::DoFireAction()
{
    const bool shown = CInvokeMajorCommentAction::DoFireAction();
    if (shown)
        StartLipsync(*this);
    return shown;
}

bool CInvokeLipsyncMajorCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Lipsync", &CInvokeLipsyncMajorCommentAction::m_Lipsync));
    return true;
}
} // namespace Tovra
