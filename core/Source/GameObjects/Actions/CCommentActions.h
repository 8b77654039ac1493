#pragma once
// Actions that make a character speak: a minor comment goes to the registered comment panel of its kind
// (with a second text at the expert difficulty levels), a major comment types into a label the action
// names. Both may play the voice-over named after the text and drive a lip-sync widget with it. They also
// tell the font builder which fonts their texts need.

#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Widgets/CLipsync.h"

namespace Tovra
{
class CLabel;

class CInvokeCommentAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeCommentAction, CActionLogic)

public:
    static constexpr uint32_t kPlayVoiceoverBit = 0x1000;
    static constexpr uint32_t kStopVoiceOnLeaveBit = 0x2000;

    CInvokeCommentAction();

    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

    const std::string& GetKind() const { return m_Type; }
    const std::string& GetComment() const { return m_Comment; }

protected:
    bool DoFireAction() override;
    // The text to show: the expert one at the expert difficulty levels when there is one.
    const std::string& ChooseText() const;
    // "DEFAULT" is the old name of the "Minor" kind; the field keeps the new name from then on.
    void NormaliseKind();

    std::string m_Comment;
    std::string m_ExpertComment;
    std::string m_Type = "Minor";
    std::string m_MinorCommentType = "Default";
    float m_FadeOutDelay = 10.0f;
};

class CInvokeSubtitleCommentAction : public CInvokeCommentAction
{
    TV_RTTI_CLASS(CInvokeSubtitleCommentAction, CInvokeCommentAction)

protected:
    bool DoFireAction() override;

private:
    std::vector<std::string> m_IgnoredLanguages;
};

class CInvokeLipsyncCommentAction : public CInvokeCommentAction, public ILipsyncCommentAction
{
    TV_RTTI_CLASS(CInvokeLipsyncCommentAction, CInvokeCommentAction)

public:
    std::shared_ptr<CLipsync> GetLipsync() const override { return m_Lipsync.lock(); }
    // The lips always follow "Comment", also when the expert text is shown.
    std::string GetTextName() const override { return m_Comment; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CLipsync> m_Lipsync;
};

class CInvokeMajorCommentAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeMajorCommentAction, CActionLogic)

public:
    static constexpr uint32_t kPlayVoiceoverBit = CInvokeCommentAction::kPlayVoiceoverBit;
    static constexpr uint32_t kStopVoiceOnLeaveBit = CInvokeCommentAction::kStopVoiceOnLeaveBit;

    CInvokeMajorCommentAction();

    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

protected:
    bool DoFireAction() override;

    std::string m_Comment;
    reference_ptr<CLabel> m_Label;
    float m_TypingTime = 1.0f;
    float m_FadeOutDelay = 10.0f;
    std::string m_MajorCommentType;
};

class CInvokeLipsyncMajorCommentAction : public CInvokeMajorCommentAction, public ILipsyncCommentAction
{
    TV_RTTI_CLASS(CInvokeLipsyncMajorCommentAction, CInvokeMajorCommentAction)

public:
    std::shared_ptr<CLipsync> GetLipsync() const override { return m_Lipsync.lock(); }
    std::string GetTextName() const override { return m_Comment; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CLipsync> m_Lipsync;
};
} // namespace Tovra
