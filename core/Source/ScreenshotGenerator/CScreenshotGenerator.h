#pragma once
// The scripted screenshot tour: a plain-text script of words ("goto", "press", "wait", "snap") drives the
// game through locations, key presses and pictures without a person at the keyboard. A generator placed in a
// hierarchy that stays loaded (the demo's HUD) runs the script one command at a time from its update; the
// queue and the running switch are the process's, shared by every loaded generator.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CScreenshotGenerator : public CHierarchyObject
{
    TV_RTTI_CLASS(CScreenshotGenerator, CHierarchyObject)

public:
    static constexpr const char* kDefaultScript = "screenshots.script";
    static constexpr float kLoadedCountdown = 1.0f;
    static constexpr float kCommandGap = 0.1f;
    static constexpr float kLongestWait = 10.0f;
    // The cursor level above every other, where the tour hides the pointer.
    static constexpr int32_t kTopCursorLevel = 2147483647;

    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnLoad() override;

    // Reads a script from the content folders and runs its first command; a missing file leaves the game
    // as it is. A name that is absolute or climbs out of the content folders is refused.
    static void Start(const std::string& scriptFile);
    // The part of Start after the file is read: the words become the queue and the first one runs.
    static void StartScript(std::string_view text);
    static void ExecuteNextCommand();

    // The script's words: split at spaces and line ends only (a tab stays inside its word).
    static std::vector<std::string> SplitScript(std::string_view text);
    // F13 to F24 in any letter case give the engine's key codes 94 to 105; any other name gives none.
    static std::optional<int32_t> KeyCodeOf(std::string_view name);
    // A wait's seconds: 1.0 for an empty or non-numeric argument, at most kLongestWait.
    static float WaitSeconds(const std::string& argument);

    static bool IsRunning();
    static const std::deque<std::string>& GetQueue();
    static std::shared_ptr<CScreenshotGenerator> GetCurrent();
    // Back to idle with an empty queue: a test's next tour starts from nothing.
    static void ResetTour();
    // Where "goto" and the closing "exit" send their console lines (the project's command entry unless set;
    // an empty runner puts that back).
    static void SetConsoleRunner(std::function<bool(const char*)> runner);

    float GetCountdown() const { return m_Countdown; }

private:
    float m_Countdown = kLoadedCountdown;
};
} // namespace Tovra
