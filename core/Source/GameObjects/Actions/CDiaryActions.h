#pragma once
// Content drives the in-game diary with these: open or close it, make its button usable or not, show a tab,
// turn or re-lay a tab's pages, unlock an entry, and add or complete an objective on the generated objective
// pages. None counts as game progress, and in a dry run none does anything.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CDiary;
class CDiaryButton;
class CDiaryObjective;
class CDiaryPageGenerator;
class CDiaryTab;

class CActivateDiaryButtonAction : public CActionLogic
{
    TV_RTTI_CLASS(CActivateDiaryButtonAction, CActionLogic)

public:
    CActivateDiaryButtonAction();
    void SetActivate(bool activate) { m_Activate = activate; }
    // The diary of the action's hierarchy: the one found before while it lives, else the first found.
    std::shared_ptr<CDiary> GetDiary();

protected:
    bool DoFireAction() override;

private:
    bool m_Activate = true;
    std::weak_ptr<CDiary> m_Diary;
};

class COpenCloseDiaryAction : public CActionLogic
{
    TV_RTTI_CLASS(COpenCloseDiaryAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CDiaryButton>& button, bool open);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDiaryButton> m_DiaryButton;
    bool m_Open = false;
};

class CShowDiaryTabAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowDiaryTabAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CDiaryTab>& tab);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDiaryTab> m_Target;
};

class CSwitchDiaryPageAction : public CActionLogic
{
    TV_RTTI_CLASS(CSwitchDiaryPageAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CDiaryTab>& tab);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDiaryTab> m_DiaryTab;
};

class CChangeDiaryPageAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangeDiaryPageAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CDiaryTab>& tab, bool next);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDiaryTab> m_DiaryTab;
    bool m_ShowNextPage = false;
};

class CUnlockDiaryEntryAction : public CActionLogic
{
    TV_RTTI_CLASS(CUnlockDiaryEntryAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CHierarchyObject>& entry);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Target;
};

// The objective's generator is found from the objective's side: the action may sit anywhere, the objective
// lies below its generator.
class CUnlockDiaryObjectiveAction : public CActionLogic
{
    TV_RTTI_CLASS(CUnlockDiaryObjectiveAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CDiaryObjective>& objective);
    // Adds the objective's title and description under the fonts the generator shows them in, so that an
    // objective that appears only later has its characters in the diary's fonts.
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDiaryObjective> m_Target;
    reference_ptr<CDiaryPageGenerator> m_Generator;
};

class CCompleteDiaryObjectiveAction : public CActionLogic
{
    TV_RTTI_CLASS(CCompleteDiaryObjectiveAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CDiaryObjective>& objective);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDiaryObjective> m_Target;
    reference_ptr<CDiaryPageGenerator> m_Generator;
};
} // namespace Tovra
