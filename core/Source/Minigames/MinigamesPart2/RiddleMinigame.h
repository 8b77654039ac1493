#pragma once
// A word riddle. One of the attached riddles (CWordRiddle children of "Riddles") is drawn at each start: its
// description goes to the label, its answer over the middle tiles of the row of letter tiles under the
// letters root. Each tile holds four candidates, its right letter and three drawn from the answer, and a
// click steps it to the next candidate that reads differently; some tiles are given (locked, in the lock
// colour). Solved when every tile shows its right letter. The tiles' candidates, index and lock are their
// saved fields, so a saved game keeps the puzzle as it stood.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
struct SEventCallInfo;

class CRiddleLetter : public CLabel
{
    TV_RTTI_CLASS(CRiddleLetter, CLabel)

public:
    static constexpr int32_t kCandidates = 4;

    // Not locked, index 0, no candidates.
    void Reset();
    const std::string& GetCandidate(int32_t index) const { return m_Letters[WrapIndex(index)]; }
    void SetCandidate(int32_t index, const std::string& letter) { m_Letters[WrapIndex(index)] = letter; }
    const std::string& GetShown() const { return GetCandidate(m_Index); }
    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = WrapIndex(index); }
    bool IsLocked() const { return m_Locked; }
    void SetLocked(bool locked) { m_Locked = locked; }
    // Locked, at index 0, or showing its right letter.
    bool IsRight() const { return m_Locked || m_Index == 0 || GetShown() == m_Letters[0]; }
    // The shown candidate on the tile.
    void ShowCandidate() { SetText(GetShown()); }

    // A locked tile takes no click; another steps to its next candidate that reads differently.
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    // A saved index out of range still names one of the four.
    static int32_t WrapIndex(int32_t index) { return ((index % kCandidates) + kCandidates) % kCandidates; }

    std::string m_Letters[kCandidates];
    int32_t m_Index = 0;
    bool m_Locked = false;
};

class CWordRiddle : public CHierarchyObject
{
    TV_RTTI_CLASS(CWordRiddle, CHierarchyObject)

public:
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetDescriptionFont() const { return m_DescriptionFont; }
    const std::string& GetAnswer() const { return m_Answer; }
    const std::string& GetAnswerFont() const { return m_AnswerFont; }
    int32_t GetPercent() const { return m_Percent; }
    bool StartsFromFirst() const { return m_StartFromFirst; }
    void Set(const std::string& description, const std::string& answer, int32_t percent, bool startFromFirst = true)
    {
        m_Description = description;
        m_Answer = answer;
        m_Percent = percent;
        m_StartFromFirst = startFromFirst;
    }

    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    std::string m_Description;
    std::string m_DescriptionFont = "DEFAULT";
    std::string m_Answer;
    std::string m_AnswerFont = "DEFAULT";
    int32_t m_Percent = 0;
    bool m_StartFromFirst = true;
};

class CRiddleMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CRiddleMinigame, CBaseMinigame)

public:
    // A start that cannot deal the answer unsolved gives up after this many redraws.
    static constexpr int32_t kMostRedraws = 100;

    virtual void OnLabelClicked(const SEventCallInfo& info);
    bool IsRiddleSolved() const;

    std::vector<std::shared_ptr<CRiddleLetter>> GetLetters() const;
    void SetLettersRoot(const std::shared_ptr<CHierarchyObject>& root)
    {
        m_LettersRoot = reference_ptr<CHierarchyObject>(root);
    }
    void SetDescriptionLabel(const std::shared_ptr<CLabel>& label)
    {
        m_DescriptionLabel = reference_ptr<CLabel>(label);
    }
    void SetClickSound(const std::string& sound) { m_ClickSound = sound; }

    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void CollectLetters(const std::shared_ptr<CHierarchyObject>& root);

    reference_ptr<CHierarchyObject> m_LettersRoot;
    reference_ptr<CLabel> m_DescriptionLabel;
    color m_LockColor{0.0f, 0.0f, 0.0f, 0.0f};
    color m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_DisableLettersOnFinish = true;
    std::string m_ClickSound;
    std::vector<reference_ptr<CRiddleLetter>> m_Letters;
};
} // namespace Tovra
