#pragma once
// The starfish: five-armed pieces the player turns a fifth at a time by a tap, or freely by a drag that snaps
// to the nearest fifth. Each arm carries a gem; a notifier shows the gem standing on one connection arm of one
// piece and cross-fades when the piece turns. Three pairs of notifiers showing the same gem picture solve it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CForwarder;
class CStarfishMinigame;
class CStarfishObject;

// A panel showing the gem on one connection arm of one piece.
class CStarfishNotifier : public CPanel
{
    TV_RTTI_CLASS(CStarfishNotifier, CPanel)

public:
    void RefreshTexture();
    // "OnMatchGained" or "OnMatchLost" when the pair's state changes.
    void SetMatched(bool matched);
    bool IsMatched() const { return m_Matched; }
    // A new cross-fade towards the gem the arm will carry; a running one is finished first.
    void FadeStart();
    void FinishFade();
    bool IsFading() const { return m_IsFading; }
    void SetPiece(const std::shared_ptr<CStarfishObject>& piece, int32_t connection);

    void Update(float frameTime) override;
    void OnLoad() override;

private:
    std::string GemOfPiece(bool target) const;

    reference_ptr<CStarfishObject> m_StarfishObject;
    int32_t m_StarfishConnection = 0;
    bool m_IsFading = false;

    bool m_Matched = false;
    float m_FadeTimer = 0.0f;
    bool m_Swapped = false;
};

class CStarfishObject : public CMinigameObject
{
    TV_RTTI_CLASS(CStarfishObject, CMinigameObject)

public:
    static constexpr int32_t kArms = 5;
    // A full turn in single precision, and one step of a fifth.
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kStep = kTwoPi / 5.0f;

    std::shared_ptr<CStarfishMinigame> GetMinigame();
    // A tap turn, or a snap after a drag, still running.
    bool IsRotating() const;
    // Straight to state 0, the editor's orientation; the board refreshes and tests when there is one.
    void ResetToBaseState();

    float StateToAngle(int32_t state) const;
    int32_t AngleToState(float angle) const;
    const std::string& GetFirstConnectionGem() const { return GemOnArm(m_FirstConnection, m_CurrentGem); }
    const std::string& GetSecondConnectionGem() const { return GemOnArm(m_SecondConnection, m_CurrentGem); }
    const std::string& GetFirstConnectionTargetGem() const { return GemOnArm(m_FirstConnection, m_TargetGem); }
    const std::string& GetSecondConnectionTargetGem() const { return GemOnArm(m_SecondConnection, m_TargetGem); }

    int32_t GetCurrentGem() const { return m_CurrentGem; }
    int32_t GetTargetGem() const { return m_TargetGem; }
    float GetBaseRotation() const { return m_BaseRotation; }
    float GetRotationTime() const { return m_RotationTime; }
    void SetGems(const std::vector<std::string>& gems);
    void SetConnections(int32_t first, int32_t second)
    {
        m_FirstConnection = first;
        m_SecondConnection = second;
    }
    void SetInitialState(int32_t state) { m_InitialState = state; }
    void SetRotationTime(float seconds) { m_RotationTime = seconds; }
    bool IsSnapping() const { return m_Snapping; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    const std::string& GemOnArm(int32_t arm, int32_t state) const;
    bool BoardRuns();
    // Follows the pointer about the piece's place; the nearest state.
    int32_t FollowPointer(const vec2& position);
    void TakeState(int32_t state);
    void SanitizeFields();

    int32_t m_CurrentGem = 0;
    int32_t m_TargetGem = 0;
    reference_ptr<CPanel> m_StateElement;
    float m_BaseRotation = 0.0f;
    float m_CurrentRotTime = 0.0f;
    float m_RotationTime = 1.0f;
    std::string m_FirstGem;
    std::string m_SecondGem;
    std::string m_ThirdGem;
    std::string m_FourthGem;
    std::string m_FifthGem;
    int32_t m_SolutionGem = 0;
    int32_t m_FirstConnection = 0;
    int32_t m_SecondConnection = 1;
    int32_t m_InitialState = -1;
    bool m_Initialized = false;

    std::weak_ptr<CStarfishMinigame> m_Minigame;
    std::weak_ptr<CForwarder> m_Snap;
    vec2 m_DragStartPoint{0.0f, 0.0f};
    vec2 m_LastDragPoint{0.0f, 0.0f};
    float m_DragStartRotation = 0.0f;
    bool m_Snapping = false;
};

class CStarfishMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CStarfishMinigame, CBaseMinigame)

public:
    static constexpr int32_t kNotifierCount = 6;

    void CollectObjects();
    // At most once a "Sound length".
    void PlayRotationSound();
    void RefreshNotifiers();
    // Judges a board at rest: each pair's match told to its notifiers, all three matched finish the game.
    void CheckMatches();
    bool UsesHighlighter() const { return m_UseHighlighter; }
    void SetNotifier(int32_t index, const std::shared_ptr<CStarfishNotifier>& notifier);
    void SetRotationSound(const std::string& name, float length)
    {
        m_RotationSound = name;
        m_SoundLength = length;
    }
    size_t GetPieceCount() const { return m_Pieces.size(); }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void SkipGame() override;

private:
    void SanitizeSoundLength();
    const reference_ptr<CStarfishNotifier>& NotifierRef(int32_t index) const;

    reference_ptr<CStarfishNotifier> m_Notifier1a;
    reference_ptr<CStarfishNotifier> m_Notifier1b;
    reference_ptr<CStarfishNotifier> m_Notifier2a;
    reference_ptr<CStarfishNotifier> m_Notifier2b;
    reference_ptr<CStarfishNotifier> m_Notifier3a;
    reference_ptr<CStarfishNotifier> m_Notifier3b;
    std::string m_RotationSound;
    float m_SoundLength = 1.0f;
    bool m_UseHighlighter = false;

    std::vector<reference_ptr<CStarfishObject>> m_Pieces;
    float m_SoundTimer = 1.0f;
};
} // namespace Tovra
