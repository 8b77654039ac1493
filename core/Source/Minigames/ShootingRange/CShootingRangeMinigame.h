/*
 * Declares the gallery's parts and the links between them. The minigame refers down to its rows,
 * area, panels and cowboys, while these widgets find it by searching upwards and remember it in
 * weak pointers. The state of a round is split among them: bullets and cowboys left in the
 * minigame, shift and lock in the row, the killed flag in the cowboy. Code that changes one part
 * of a round therefore has to keep ResetShootingArea() in step.
 */
#pragma once
// A shooting gallery: three rows of cowboys scroll sideways in steps on content's request; a shot at a
// cowboy inside the shooting area kills it and its two linked neighbours and locks its row; a click on the
// area that hits no cowboy is a miss. Four bullets for nine cowboys.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CShootingRangeMinigame;
class CCowboyRow;

// Has two jobs: its bounds decide which cowboys can be shot, and a click that lands on it counts
// as a miss.
class CShootingArea : public CPanel
{
    TV_RTTI_CLASS(CShootingArea, CPanel)

public:
    std::shared_ptr<CShootingRangeMinigame> GetMinigame();

    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    // At 0 no cursor is shown on hover, and m_CustomCursor is ignored as well.
    int32_t m_Cursor = 0;
    std::string m_CustomCursor;
    std::weak_ptr<CShootingRangeMinigame> m_Minigame;
};

// Stores its place as a number of steps, not as a start position; the way back is worked out as
// steps times distance.
class CCowboyRow : public CWidget
{
    TV_RTTI_CLASS(CCowboyRow, CWidget)

public:
    // The longest run of steps to the left; the next step returns the row to its start.
    static constexpr int32_t kLastShift = 6;
    // A flight takes this long whatever the distance. The return covers six steps in 0.7, where
    // six single steps take 1.8.
    static constexpr float kStepSeconds = 0.3f;
    static constexpr float kReturnSeconds = 0.7f;

    std::shared_ptr<CShootingRangeMinigame> GetMinigame();
    void Scroll(float distance);
    virtual void ResetRow(float distance);

    int32_t GetCurrentShift() const { return m_CurrentShift; }
    bool IsScrollLocked() const { return m_ScrollLocked; }
    // The lock stops Scroll() alone; ResetRow() moves a locked row too.
    void SetScrollLocked(bool locked) { m_ScrollLocked = locked; }

    void OnFlightFinishedHook() override;

private:
    // Runs from 0 to kLastShift in play. The next finished flight turns a value outside that range
    // into 0.
    int32_t m_CurrentShift = 0;
    bool m_ScrollLocked = false;
    std::weak_ptr<CShootingRangeMinigame> m_Minigame;
};

// Two separate flags decide whether it can be killed: its input, which follows its position, and
// m_Killed, which lasts until Revive().
class CCowboy : public CPanel
{
    TV_RTTI_CLASS(CCowboy, CPanel)

public:
    std::shared_ptr<CShootingRangeMinigame> GetMinigame();
    std::shared_ptr<CCowboyRow> GetRow();
    void Kill();
    void SetNeighbours(const std::shared_ptr<CCowboy>& left, const std::shared_ptr<CCowboy>& right);
    bool IsKilled() const { return m_Killed; }
    void Revive();

    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    int32_t m_Cursor = 0;
    std::string m_CustomCursor;
    // Either side may be empty, as at the end of a line, and is then skipped.
    reference_ptr<CCowboy> m_LeftCowboy;
    reference_ptr<CCowboy> m_RightCowboy;
    bool m_Killed = false;
    std::weak_ptr<CShootingRangeMinigame> m_Minigame;
    std::weak_ptr<CCowboyRow> m_Row;
};

class CShootingRangeMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CShootingRangeMinigame, CBaseMinigame)

public:
    // A shot kills at most three, so nine cowboys need at least three bullets and one can be
    // wasted.
    static constexpr int32_t kBullets = 4;
    static constexpr int32_t kCowboys = 9;

    void ScrollFirstRow();
    void ScrollSecondRow();
    void ScrollThirdRow();
    void ResetShootingArea();
    void UseBullet();
    void CountKilledCowboy();
    void UpdateCowboysInput();
    void BlockCowboysInput();
    bool IsAnyRowScrolling() const;
    void CollectCowboys(const CHierarchyObject* root);

    void SetRows(const std::shared_ptr<CCowboyRow>& first, const std::shared_ptr<CCowboyRow>& second,
                 const std::shared_ptr<CCowboyRow>& third);
    void SetArea(const std::shared_ptr<CShootingArea>& area);
    void SetCounter(const std::shared_ptr<CPanel>& counter, std::vector<std::string> textures);
    void AddBulletPanel(const std::shared_ptr<CPanel>& panel);
    void SetScrollDistance(float distance) { m_ScrollDistance = distance; }
    int32_t GetBulletsLeft() const { return m_BulletsLeft; }
    int32_t GetCowboysLeft() const { return m_CowboysLeft; }
    // Entries may have expired, so lock each one before use.
    const std::vector<std::weak_ptr<CCowboy>>& GetCowboys() const { return m_Cowboys; }

    void Destroy() override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    // Does nothing; a round is set back through StartGame() or ResetShootingArea().
    void ResetGame() override {}

private:
    void ScrollRow(const reference_ptr<CCowboyRow>& row);
    void ShowBullets();

    reference_ptr<CCowboyRow> m_FirstRow;
    reference_ptr<CCowboyRow> m_SecondRow;
    reference_ptr<CCowboyRow> m_ThirdRow;
    reference_ptr<CShootingArea> m_Area;
    std::vector<reference_ptr<CPanel>> m_BulletPanels;
    reference_ptr<CPanel> m_CounterPanel;
    std::vector<std::string> m_CounterTextures;
    // Used for both the steps and the way back, so changing it while a row is shifted makes the
    // row miss its start.
    float m_ScrollDistance = 400.0f;
    int32_t m_BulletsLeft = kBullets;
    int32_t m_CowboysLeft = kCowboys;
    std::vector<std::weak_ptr<CCowboy>> m_Cowboys;
};
} // namespace Tovra
