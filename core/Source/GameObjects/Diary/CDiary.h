#pragma once
// The diary as the back key sees it: whether it is shown, and its button that closes it. Pages,
// objectives and the strategy guide come with the diary subsystem.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CScenario;

class CDiaryButton : public CWidget
{
    TV_RTTI_CLASS(CDiaryButton, CWidget)

public:
    std::shared_ptr<CScenario> GetOpeningScenario() const { return m_OpeningScenario.lock(); }
    std::shared_ptr<CScenario> GetClosingScenario() const { return m_ClosingScenario.lock(); }
    // Fires "OnDiaryHide" and closes the diary.
    void HideDiary();

private:
    reference_ptr<CScenario> m_OpeningScenario;
    reference_ptr<CScenario> m_ClosingScenario;
};

class CDiary : public CWidget
{
    TV_RTTI_CLASS(CDiary, CWidget)

public:
    static std::shared_ptr<CDiary> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    // Shown: visible, with an opacity above 0.01.
    bool IsShown() const { return IsVisible() && GetColor().a > 0.01f; }
    bool IsOpen() const { return IsShown(); }
    std::shared_ptr<CDiaryButton> GetDiaryButton() const { return m_DiaryButton.lock(); }

private:
    static std::weak_ptr<CDiary> s_Instance;
    reference_ptr<CDiaryButton> m_DiaryButton;
};

// A tab of the diary, placed directly under it.
class CDiaryTab : public CWidget
{
    TV_RTTI_CLASS(CDiaryTab, CWidget)
};

// An objective of the diary: its state number, 0 not yet unlocked, 1 unlocked, 2 completed.
class CDiaryObjective : public CHierarchyObject
{
    TV_RTTI_CLASS(CDiaryObjective, CHierarchyObject)

public:
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }

private:
    int32_t m_State = 0;
};
} // namespace Tovra
