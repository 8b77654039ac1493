#pragma once
// The base of minigames as the conditions and the puzzle actions see it: launching (at once in the
// current location, else when its location is entered), finishing, resetting, and whether the game is
// running or finished (also after a skip). Play, skipping and the minigame kinds come with the minigame
// subsystem.

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CBaseMinigame : public CGameObject
{
    TV_RTTI_CLASS(CBaseMinigame, CGameObject)

public:
    bool IsFinished() const { return m_Finished; }
    bool IsRunning() const { return m_Running; }
    bool IsLaunchPending() const { return m_LaunchOnEnter; }
    // Milliseconds of play; the game's own clock comes with the minigame subsystem.
    int64_t GetPlayTime() const { return m_PlayTime; }
    void SetPlayTime(int64_t milliseconds) { m_PlayTime = milliseconds; }
    // Starts the game where it is shown now; a game whose location is not the current one only marks
    // itself to start when its location is entered. A hierarchy without a project is its own current one.
    void LaunchGame();
    // Only a running game that has not finished finishes: "OnFinished" fires.
    virtual void FinishGame();
    // Back to the start state; a kind without one only says so.
    virtual void ResetGame();
    // The player gave up on the game: a running game that has not finished finishes.
    virtual void SkipMinigame();
    // The localisation key of the game's help, shown by the minigame help dialog.
    const std::string& GetHelpText() const { return m_HelpText; }
    void SetHelpText(const std::string& key) { m_HelpText = key; }

    void EnterLocation() override;

protected:
    // Nothing when running or finished; otherwise marks running and raises "OnStart".
    virtual void DoLaunchGame();

private:
    bool m_Finished = false;
    bool m_Running = false;
    bool m_LaunchOnEnter = false;
    int64_t m_PlayTime = 0;
    std::string m_HelpText;
};
} // namespace Tovra
