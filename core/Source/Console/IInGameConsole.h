#pragma once
// The hook through which the project and a few game objects talk to an in-game console. The engine's console
// has no window of its own: it runs the command lines queued for it (a developer's script, a test), one line
// each frame, through the project's command entry. A console with a window overrides what it shows and how
// it takes input. GetInstance always returns a live console while the process runs.

#include <cstddef>
#include <memory>
#include <string>

namespace Tovra
{
class IHierarchy;

class IInGameConsole
{
public:
    virtual ~IInGameConsole() = default;

    static IInGameConsole* GetInstance();
    // A console of its own (one with a window, a test's) in place of the engine's; null puts the engine's
    // back.
    static void SetInstance(IInGameConsole* console);

    // Lines wait in order; an empty line lets one frame pass without a command.
    static void QueueCommand(const std::string& line);
    static size_t GetQueuedCommandCount();
    static void ClearQueuedCommands();
    // Runs the next queued line, if any; false when nothing was queued.
    static bool RunNextQueuedCommand();

    virtual bool GetFlag() const { return false; }
    virtual void Shutdown() = 0;
    // The frame time, not scaled by the game speed. Runs the next queued command line.
    virtual void Update(float /*frameTime*/) { RunNextQueuedCommand(); }
    virtual void SetHierarchy(const std::shared_ptr<IHierarchy>& /*hierarchy*/) {}
    // While true, cheats, key triggers and back-button triggers stand aside. Queued lines never take the
    // keyboard, so the console without a window is never active.
    virtual bool IsActive() const { return false; }
    virtual const std::string& GetText() const
    {
        static const std::string empty;
        return empty;
    }
    virtual void TakeCommand(std::string& command, bool /*consume*/) { command.clear(); }
    virtual int OnInputEvent(int /*event*/) { return 0; }
    virtual bool OnInputEvent2(int /*key*/, int /*value*/) { return false; }
};
} // namespace Tovra
