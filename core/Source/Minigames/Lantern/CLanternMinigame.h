#pragma once
// The lantern: pieces anywhere below the minigame that turn in equal steps round their centres, one step a
// click (at their own speed) or freely by a drag that snaps to the nearest step on release. The first
// initialisation turns every piece away from home; the lantern is solved when every piece stands at step 0.
// A skip turns the pieces forward home at their speed and finishes at once.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CLanternMinigame;
class CRotator;

class CLanternPart : public CPanel
{
    TV_RTTI_CLASS(CLanternPart, CPanel)

public:
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kSnapSeconds = 0.5f;

    std::shared_ptr<CLanternMinigame> GetMinigame();
    // The click or skip turn still running ends at once, its step counted.
    void CompleteRotation();
    // "States count" as every computation uses it: a count below 1 is one state.
    int32_t GetStatesCount() const { return m_StatesCount < 1 ? 1 : m_StatesCount; }
    void SetStatesCount(int32_t count) { m_StatesCount = count; }
    int32_t GetCurrentPosition() const { return m_CurrentPosition; }
    void SetCurrentPosition(int32_t position) { m_CurrentPosition = position; }
    float GetCurrentRotate() const { return m_CurrentRotate; }
    void SetCurrentRotate(float angle) { m_CurrentRotate = angle; }
    float GetRotateSpeed() const { return m_RotateSpeed; }
    void SetRotateSpeed(float degreesPerSecond) { m_RotateSpeed = degreesPerSecond; }
    void SetInitialPos(float angle) { m_InitialPos = angle; }
    float GetInitialPos() const { return m_InitialPos; }
    void SetOverCursorType(int32_t type) { m_OverCursor = type; }
    bool IsSnapping() const;
    // One step on at the part's speed, as a click turns it, for content that turns the part from elsewhere
    // (a lever or a rod beside it); refused, as a click is, while the minigame does not run, while a drag's
    // snap runs and while a turn is still on its way.
    void TurnOneStep();

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    // A minigame that runs and has not finished: only then do clicks and drags act.
    std::shared_ptr<CLanternMinigame> PlayableMinigame();
    // One state on, back to 0 past the last.
    void StepPosition();
    // Starts a click's turn of one step; false when a turn is still on its way.
    bool StartStepTurn(CLanternMinigame& minigame);
    float DragAngle(const vec2& pointer);

    int32_t m_StatesCount = 6;
    float m_RotateSpeed = 180.0f;
    int32_t m_CurrentPosition = 0;
    float m_CurrentRotate = 0.0f;
    float m_InitialPos = 0.0f;
    int32_t m_OverCursor = 0;

    std::weak_ptr<CLanternMinigame> m_Minigame;
    float m_DragStartAngle = 0.0f;
    vec2 m_DragStartPoint{0.0f, 0.0f};
    std::weak_ptr<CRotator> m_Snap;
    float m_HighlightTimer = 0.0f;
};

class CLanternMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CLanternMinigame, CBaseMinigame)

public:
    static void CollectParts(const std::shared_ptr<CHierarchyObject>& object,
                             std::vector<std::shared_ptr<CLanternPart>>& parts);

    virtual bool IsSolved() const;
    virtual bool IsAnyPartRotating(const void* unused = nullptr) const;
    // Started at most once a "Sound length".
    void PlayRotationSound();

    const std::vector<std::shared_ptr<CLanternPart>>& GetParts() const { return m_Parts; }
    bool IsDragRotateAllowed() const { return m_DragRotateAllowed; }
    bool PlaysSoundOnClick() const { return m_PlaySoundOnClick; }
    float GetClickHighlightTime() const { return m_ClickHighlightTime; }
    bool IsLoaded() const { return m_IsLoaded; }
    void SetRotationSound(const std::string& name) { m_RotationSound = name; }
    void SetSoundLength(float seconds) { m_SoundLength = seconds; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void FinishGame() override;
    void InitializeGame() override;
    void SkipGame() override;

private:
    std::string m_RotationSound;
    float m_SoundLength = 1.0f;
    bool m_PlaySoundOnClick = false;
    bool m_DragRotateAllowed = true;
    float m_ClickHighlightTime = 0.0f;
    bool m_IsLoaded = false;

    std::vector<std::shared_ptr<CLanternPart>> m_Parts;
    float m_SoundTimer = 1.0f;
};
} // namespace Tovra
