/*
 * Hands out one shared I/O manager whose load and save requests are all turned down. An event
 * serves as the idle token: whoever waits on it successfully takes it and has to set it again.
 * Requests pass through NotStarted, which takes and returns that token, so they block while
 * another thread holds it. Listeners are kept in their own locked list, separate from the idle
 * state.
 */
#include "core/Source/NiloServices/IIOManager.h"

#include "platform/Source/Threads/CriticalSection.h"
#include "platform/Source/Threads/Event.h"

#include <algorithm>
#include <vector>

namespace Tovra
{
namespace
{
class CIOManager final : public IIOManager
{
public:
    // The event starts signalled, so a new manager counts as idle; otherwise the first request
    // would wait forever.
    CIOManager() { m_Idle.Create(false, true); }

    bool LoadNodeUnderParent(const std::shared_ptr<CHierarchy>&, const std::shared_ptr<IXMLNode>&,
                             const std::shared_ptr<CHierarchyObject>&) override
    {
        return NotStarted();
    }
    bool LoadFileUnderParent(const std::shared_ptr<CHierarchy>&, const std::string&,
                             const std::shared_ptr<CHierarchyObject>&) override
    {
        return NotStarted();
    }
    bool LoadNode(const std::shared_ptr<CHierarchy>&, const std::shared_ptr<IXMLNode>&, const bool*) override
    {
        return NotStarted();
    }
    bool LoadFile(const std::shared_ptr<CHierarchy>&, const std::string&, const bool*) override
    {
        return NotStarted();
    }
    bool LoadResources(const std::shared_ptr<CHierarchy>&) override { return NotStarted(); }
    bool Save(const std::shared_ptr<CHierarchy>&, const std::shared_ptr<IStreamWriter>&) override
    {
        return NotStarted();
    }
    bool IsBusy() override
    {
        // A successful zero wait consumes the signal, so it must be set again or the manager would
        // look busy from then on.
        if (m_Idle.WaitFor(0) == Event::WaitSignalled)
        {
            m_Idle.Set();
            return false;
        }
        return true;
    }
    void WaitUntilIdle() override
    {
        m_Idle.Wait();
        m_Idle.Set();
    }
    void AddListener(const std::shared_ptr<IIOManagerListener>& listener) override
    {
        ScopedLock lock(m_ListenersLock);
        // Null and already listed listeners are ignored, so one RemoveListener call is enough to
        // undo repeated adds.
        if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
            m_Listeners.push_back(listener);
    }
    void RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) override
    {
        ScopedLock lock(m_ListenersLock);
        m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
    }
    void RemoveAllListeners() override
    {
        ScopedLock lock(m_ListenersLock);
        m_Listeners.clear();
    }

private:
    // No job can run before hierarchies exist: the manager takes the idle state as a hand-over would and
    // gives it back, as for a job that was not started.
    bool NotStarted()
    {
        m_Idle.Wait();
        m_Idle.Set();
        return false;
    }

    Event m_Idle;
    CriticalSection m_ListenersLock;
    std::vector<std::shared_ptr<IIOManagerListener>> m_Listeners;
};

// Weak, so the manager lives just as long as some caller keeps the pointer; a later request after
// the last release creates a fresh one without the old listeners.
std::weak_ptr<IIOManager> g_IOManager;
CriticalSection g_IOManagerLock;
} // namespace

std::shared_ptr<IIOManager> GetIOManager()
{
    // Held over both the look-up and the creation, so two threads asking at once cannot end up
    // with two managers.
    ScopedLock lock(g_IOManagerLock);
    std::shared_ptr<IIOManager> manager = g_IOManager.lock();
    if (!manager)
    {
        manager = std::make_shared<CIOManager>();
        g_IOManager = manager;
    }
    return manager;
}
} // namespace Tovra
