#pragma once
// The in-game console: told first when the engine shuts down.

namespace Tovra
{
class IInGameConsole
{
public:
    virtual ~IInGameConsole() = default;

    static IInGameConsole* GetInstance();
    virtual void Shutdown() = 0;
};
} // namespace Tovra
