#pragma once
// The hook through which the project and a few game objects talk to an in-game console. The only console
// of the engine does nothing; every operation here has that behaviour by default, so a console overrides
// only what it implements. GetInstance always returns a live console while the process runs.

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

    virtual bool GetFlag() const { return false; }
    virtual void Shutdown() = 0;
    // The frame time, not scaled by the game speed.
    virtual void Update(float /*frameTime*/) {}
    virtual void SetHierarchy(const std::shared_ptr<IHierarchy>& /*hierarchy*/) {}
    // While true, cheats, key triggers and back-button triggers stand aside.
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
