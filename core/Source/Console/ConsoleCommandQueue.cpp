// The default in-game console, and the queue of command lines it runs, one each frame.
#include <atomic>
#include <deque>
#include <mutex>

#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
struct SCommandQueue
{
    std::mutex m_Lock;
    std::deque<std::string> m_Lines;
};

SCommandQueue& Queue()
{
    static SCommandQueue queue;
    return queue;
}

// The default console: nothing to shut down.
class CDefaultInGameConsole final : public IInGameConsole
{
public:
    void Shutdown() override {}
};
} // namespace

namespace
{
std::atomic<IInGameConsole*> g_InstalledConsole{nullptr};
} // namespace

IInGameConsole* IInGameConsole::GetInstance()
{
    static CDefaultInGameConsole console;
    IInGameConsole* installed = g_InstalledConsole.load(std::memory_order_acquire);
    return installed ? installed : &console;
}

void IInGameConsole::SetInstance(IInGameConsole* console)
{
    g_InstalledConsole.store(console, std::memory_order_release);
}

void IInGameConsole::QueueCommand(const std::string& line)
{
    std::lock_guard<std::mutex> lock(Queue().m_Lock);
    Queue().m_Lines.push_back(line);
}

size_t IInGameConsole::GetQueuedCommandCount()
{
    std::lock_guard<std::mutex> lock(Queue().m_Lock);
    return Queue().m_Lines.size();
}

void IInGameConsole::ClearQueuedCommands()
{
    std::lock_guard<std::mutex> lock(Queue().m_Lock);
    Queue().m_Lines.clear();
}

bool IInGameConsole::RunNextQueuedCommand()
{
    // Lines wait while the project loads its hierarchies in the background: they are meant for the game
    // as it stands once loaded.
    if (std::shared_ptr<CProject> project = CProject::GetInstance(); project && project->IsLoadingAsync())
        return false;
    std::string line;
    {
        std::lock_guard<std::mutex> lock(Queue().m_Lock);
        if (Queue().m_Lines.empty())
            return false;
        line = std::move(Queue().m_Lines.front());
        Queue().m_Lines.pop_front();
    }
    // The lock is not held here: a command may queue further lines.
    if (!line.empty())
    {
        TV_LOG_INFO(0, "Console command: %s", line.c_str());
        CProject::ExecuteConsoleCommand(line.c_str());
    }
    return true;
}
} // namespace Tovra
