/*
 * Runs loading and saving of a hierarchy on background threads, one job at a time. A public call
 * takes the idle event, packs its arguments into a job record, starts the loader or saver thread
 * on it and waits only until that thread has copied the record. The thread then does the work on
 * the hierarchy, drops its references and sets the idle event again, which lets the next call in.
 * Loads also tell the registered listeners when they start, finish or cannot start; saves notify
 * nobody. The manager itself is shared through a weak global.
 */
#include <algorithm>
#include <atomic>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Threads/AsyncTask.h"
#include "platform/Source/Threads/CriticalSection.h"
#include "platform/Source/Threads/Event.h"
#include "platform/Source/Threads/Thread.h"

namespace Tovra
{
namespace
{
// The kind decides which fields of the job the loader reads: the file kinds use the name, the node
// kinds the node, the two "UnderParent" kinds also the parent, and the resources kind nothing but
// the hierarchy.
enum ELoadJob : int32_t
{
    kJobLoadFile = 0,
    kJobLoadNode = 1,
    kJobLoadFileUnderParent = 2,
    kJobLoadNodeUnderParent = 3,
    kJobLoadResources = 4,
};

class CIOManager;

// Built by the caller, taken over by the job's thread, which copies it before setting m_Taken; the caller
// frees it only after that.
struct SLoadJob
{
    int32_t m_Kind = kJobLoadFile;
    std::shared_ptr<CIOManager> m_Manager;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::string m_FileName;
    std::shared_ptr<IXMLNode> m_Node;
    // Passed on by the kinds 0 and 1 only.
    bool m_Clear = false;
    std::shared_ptr<CHierarchyObject> m_Parent;
    std::atomic<bool> m_Taken{false};
};

// Handed over in the same way as a load job: the record may be freed once m_Taken is true.
struct SSaveJob
{
    std::shared_ptr<CIOManager> m_Manager;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<IStreamWriter> m_Stream;
    std::atomic<bool> m_Taken{false};
};

class CIOManager final : public IIOManager, public std::enable_shared_from_this<CIOManager>
{
public:
    // The event starts out set, so the first job does not wait for a predecessor.
    CIOManager() { m_Idle.Create(false, true); }

    bool LoadNodeUnderParent(const std::shared_ptr<CHierarchy>& hierarchy,
                             const std::shared_ptr<IXMLNode>& node,
                             const std::shared_ptr<CHierarchyObject>& parent) override
    {
        return HandOverLoad(kJobLoadNodeUnderParent, hierarchy, "", node, nullptr, parent);
    }
    bool LoadFileUnderParent(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& fileName,
                             const std::shared_ptr<CHierarchyObject>& parent) override
    {
        return HandOverLoad(kJobLoadFileUnderParent, hierarchy, fileName, nullptr, nullptr, parent);
    }
    bool LoadNode(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                  const bool* clear) override
    {
        return HandOverLoad(kJobLoadNode, hierarchy, "", node, clear, nullptr);
    }
    bool LoadFile(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& fileName,
                  const bool* clear) override
    {
        return HandOverLoad(kJobLoadFile, hierarchy, fileName, nullptr, clear, nullptr);
    }
    bool LoadResources(const std::shared_ptr<CHierarchy>& hierarchy) override
    {
        return HandOverLoad(kJobLoadResources, hierarchy, "", nullptr, nullptr, nullptr);
    }
    bool Save(const std::shared_ptr<CHierarchy>& hierarchy,
              const std::shared_ptr<IStreamWriter>& stream) override
    {
        // Saving takes the same event as loading, so a save waits for a running load and the other
        // way round. From here each early return must set the event again, or every later call
        // would block.
        m_Idle.Wait();
        auto job = std::make_unique<SSaveJob>();
        job->m_Manager = shared_from_this();
        job->m_Hierarchy = hierarchy;
        job->m_Stream = stream;
        if (!job->m_Manager || !hierarchy || !stream)
        {
            m_Idle.Set();
            return false;
        }
        CloseFinished(m_SaverThread);
        if (!m_SaverThread.Start(&CIOManager::SaverThread, 0, job.get()))
        {
            m_Idle.Set();
            return false;
        }
        // The record belongs to this call's stack frame and the thread reads it through a bare
        // pointer, so it has to stay alive until the copy is made.
        while (!job->m_Taken.load())
            Tovra::Sleep(0);
        if (BackgroundJobsFinishWhereStarted())
            WaitUntilIdle();
        // True means that the saver was started; how the saving itself went is not reported.
        return true;
    }
    bool IsBusy() override
    {
        // A wait of zero length still takes the event when it is set, so it is put back at once.
        // The answer is a snapshot: another thread may start a job right after it.
        if (m_Idle.WaitFor(0) == Event::WaitSignalled)
        {
            m_Idle.Set();
            return false;
        }
        return true;
    }
    void WaitUntilIdle() override
    {
        // Taking the event proves that no job runs, and setting it passes the turn on. Called from
        // a listener's OnLoadStarted or OnLoadFinished this would never return, since the job that
        // notifies still holds the event.
        m_Idle.Wait();
        m_Idle.Set();
    }
    void AddListener(const std::shared_ptr<IIOManagerListener>& listener) override
    {
        ScopedLock lock(m_ListenersLock);
        // An empty pointer or a listener already in the list is ignored, so one RemoveListener is
        // enough to undo any number of additions.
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
    // The listener list may change while a load runs on the loader thread; notifications go to a copy.
    template <class Notify>
    void NotifyListeners(Notify notify)
    {
        // The lock covers just the copying, so a listener may add or remove listeners from its
        // callback. The copy keeps them alive, and one removed meanwhile can still receive this
        // notification.
        std::vector<std::shared_ptr<IIOManagerListener>> listeners;
        {
            ScopedLock lock(m_ListenersLock);
            listeners = m_Listeners;
        }
        std::shared_ptr<IIOManager> self = shared_from_this();
        for (const auto& listener : listeners)
            notify(*listener, self);
    }

    // The previous job on this thread object has ended (the idle event was taken); its thread is joined
    // rather than let go, so no finished thread is left unreaped.
    static void CloseFinished(Thread& thread)
    {
        // A thread that joined itself would wait forever, hence the comparison of ids.
        if (thread.IsStarted() && thread.GetId() != GetCurrentThreadId())
            thread.Join();
        thread.Close();
    }

    // The common path of all five load calls. Only the hierarchy is checked here; an empty name,
    // node or parent reaches the hierarchy's own loading method as it is.
    bool HandOverLoad(int32_t kind, const std::shared_ptr<CHierarchy>& hierarchy, const std::string& fileName,
                      const std::shared_ptr<IXMLNode>& node, const bool* clear,
                      const std::shared_ptr<CHierarchyObject>& parent)
    {
        m_Idle.Wait();
        auto job = std::make_unique<SLoadJob>();
        job->m_Kind = kind;
        job->m_Manager = shared_from_this();
        job->m_Hierarchy = hierarchy;
        job->m_FileName = fileName;
        job->m_Node = node;
        // A null pointer counts as false: LoadFile(h, name, nullptr) loads with clear off.
        job->m_Clear = clear != nullptr && *clear;
        job->m_Parent = parent;
        if (!hierarchy)
        {
            m_Idle.Set();
            return false;
        }
        // Sent on the caller's thread, before the loader exists. A listener that hears this later
        // hears OnLoadFinished or, when the thread does not start, OnStartFailed.
        if (job->m_Manager)
            NotifyListeners([](IIOManagerListener& listener, const std::shared_ptr<IIOManager>& self)
                            { listener.OnLoadStarted(self); });
        CloseFinished(m_LoaderThread);
        if (!m_LoaderThread.Start(&CIOManager::LoaderThread, 0, job.get()))
        {
            NotifyListeners([](IIOManagerListener& listener, const std::shared_ptr<IIOManager>& self)
                            { listener.OnStartFailed(self); });
            m_Idle.Set();
            return false;
        }
        while (!job->m_Taken.load())
            Tovra::Sleep(0);
        // When this holds, the call returns only after the job has ended, which makes the load
        // synchronous for the caller.
        if (BackgroundJobsFinishWhereStarted())
            WaitUntilIdle();
        return true;
    }

    static uint32_t LoaderThread(void* argument, Thread* thread)
    {
        auto* job = static_cast<SLoadJob*>(argument);
        const int32_t kind = job->m_Kind;
        std::shared_ptr<CIOManager> manager = job->m_Manager;
        std::shared_ptr<CHierarchy> hierarchy = job->m_Hierarchy;
        const std::string fileName = job->m_FileName;
        std::shared_ptr<IXMLNode> node = job->m_Node;
        const bool clear = job->m_Clear;
        std::shared_ptr<CHierarchyObject> parent = job->m_Parent;
        if (thread != nullptr)
            thread->SetName("Loader thread");
        // From this store on the caller may free the record, so nothing below may touch job; the
        // local copies serve instead.
        job->m_Taken.store(true);

        switch (kind)
        {
        case kJobLoadFile:
            // The type of the second argument selects the overload: a bool here, the parent object
            // for kind 2.
            hierarchy->Load(fileName, clear, nullptr);
            break;
        case kJobLoadNode:
            hierarchy->LoadHierarchyFromNode(node, clear, nullptr);
            break;
        case kJobLoadFileUnderParent:
            hierarchy->Load(fileName, parent, nullptr);
            break;
        case kJobLoadNodeUnderParent:
            hierarchy->LoadFromNode(node, parent, nullptr);
            break;
        case kJobLoadResources:
            hierarchy->LoadResources();
            break;
        default:
            break;
        }
        // Sent whatever the load achieved, since its result is not kept. It runs on the loader
        // thread with the event still taken, so IsBusy answers true inside the callback.
        manager->NotifyListeners([](IIOManagerListener& listener, const std::shared_ptr<IIOManager>& self)
                                 { listener.OnLoadFinished(self); });
        // Everything the job holds is let go before the manager turns idle, so a caller that waited for
        // idle finds the hierarchy and node no longer shared with this thread.
        node.reset();
        parent.reset();
        hierarchy.reset();
        Event& idle = manager->m_Idle;
        // The event is a member of the manager, and a woken caller may drop its last reference;
        // this one keeps the event alive until Set has returned.
        std::shared_ptr<CIOManager> keep = std::move(manager);
        idle.Set();
        return 0;
    }

    static uint32_t SaverThread(void* argument, Thread* thread)
    {
        auto* job = static_cast<SSaveJob*>(argument);
        std::shared_ptr<CIOManager> manager = job->m_Manager;
        std::shared_ptr<CHierarchy> hierarchy = job->m_Hierarchy;
        std::shared_ptr<IStreamWriter> stream = job->m_Stream;
        if (thread != nullptr)
            thread->SetName("Saver thread");
        job->m_Taken.store(true);
        hierarchy->SaveToStream(stream);
        // Released before the event is set, so whoever waits for idle finds the saver no longer
        // holding the stream or the hierarchy.
        stream.reset();
        hierarchy.reset();
        manager->m_Idle.Set();
        return 0;
    }

    Thread m_LoaderThread;
    Thread m_SaverThread;
    // Set while no job runs. A successful wait clears it, so it works as a single turn that each
    // job takes and gives back once.
    Event m_Idle;
    CriticalSection m_ListenersLock;
    std::vector<std::shared_ptr<IIOManagerListener>> m_Listeners;
};

// Weak, so the manager lives as long as a caller or a running job holds it; a later request then
// makes a new one, without the old listeners.
std::weak_ptr<IIOManager> g_SharedIOManager;
CriticalSection g_SharedIOManagerLock;
} // namespace

std::shared_ptr<IIOManager> GetIOManager()
{
    // Held over both the look-up and the creation, so two threads asking at once get the same
    // manager.
    ScopedLock lock(g_SharedIOManagerLock);
    std::shared_ptr<IIOManager> manager = g_SharedIOManager.lock();
    if (!manager)
    {
        manager = std::make_shared<CIOManager>();
        g_SharedIOManager = manager;
    }
    return manager;
}
} // namespace Tovra
