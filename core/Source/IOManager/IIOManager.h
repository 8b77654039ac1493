#pragma once
// The I/O manager: runs one hierarchy job at a time (load, load resources, save) on a background thread.
// Created by `GetIOManager` and held by the engine root until "Finalizing io...". Handing over a job waits
// until no job runs, and returns once the job's thread has taken it; loads are reported to the listeners on
// the loader thread (started, start failed, finished), saves to nobody. Callers on the main thread learn that
// a job is done from IsBusy or WaitUntilIdle.

#include <memory>
#include <string>

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;
class IXMLNode;
class IStreamWriter;
class IIOManager;

class IIOManagerListener
{
public:
    virtual ~IIOManagerListener() = default;
    virtual void OnLoadStarted(const std::shared_ptr<IIOManager>& manager) = 0;
    virtual void OnStartFailed(const std::shared_ptr<IIOManager>& manager) = 0;
    virtual void OnLoadFinished(const std::shared_ptr<IIOManager>& manager) = 0;
};

class IIOManager
{
public:
    virtual ~IIOManager() = default;

    virtual bool LoadNodeUnderParent(const std::shared_ptr<CHierarchy>& hierarchy,
                                     const std::shared_ptr<IXMLNode>& node,
                                     const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual bool LoadFileUnderParent(const std::shared_ptr<CHierarchy>& hierarchy,
                                     const std::string& fileName,
                                     const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual bool LoadNode(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                          const bool* clear) = 0;
    virtual bool LoadFile(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& fileName,
                          const bool* clear) = 0;
    virtual bool LoadResources(const std::shared_ptr<CHierarchy>& hierarchy) = 0;
    virtual bool Save(const std::shared_ptr<CHierarchy>& hierarchy,
                      const std::shared_ptr<IStreamWriter>& stream) = 0;
    virtual bool IsBusy() = 0;
    virtual void WaitUntilIdle() = 0;
    virtual void AddListener(const std::shared_ptr<IIOManagerListener>& listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) = 0;
    virtual void RemoveAllListeners() = 0;
};

// The living manager, or a new one when every holder has released the previous.
std::shared_ptr<IIOManager> GetIOManager();
} // namespace Tovra
