/*
 * Takes a load request through three states, advanced by Update one frame at a time. RequestLoad
 * only notes where the content should go; Update starts the load once the I/O manager is free, and
 * in a later frame that finds it free again moves the loaded objects under the target and fires
 * the trigger.
 */
#include "core/Source/ProjectObjects/CProject_CustomMap.h"

#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_CustomMap, 2)

namespace
{
std::shared_ptr<IIOManager> IOManager()
{
    return SceneServices().m_IOManager;
}
} // namespace

CProject_CustomMap::~CProject_CustomMap()
{
    m_LoadedHierarchy.reset();
    m_Destination.reset();
    m_Target.reset();
}

bool CProject_CustomMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTrigger(CreateTrigger<>("OnLoad"));
    return true;
}

bool CProject_CustomMap::RequestLoad(const std::shared_ptr<CHierarchyObject>& target,
                                     const std::shared_ptr<IHierarchy>& destination)
{
    if (!target && !destination)
        return false;
    std::shared_ptr<IHierarchy> where = destination;
    if (!where)
        where = target->GetHierarchy();
    // Both are kept weakly, so a pending request does not hold a scene alive that is being closed.
    m_Destination = where;
    m_Target = target;
    m_LoadState = kRequested;
    return true;
}

void CProject_CustomMap::Update(float frameTime)
{
    CProject_Hierarchy::Update(frameTime);
    if (m_LoadState == kIdle)
        return;
    std::shared_ptr<IIOManager> io = IOManager();
    // The one test serves both waiting states: before the load it waits for other work to end, and
    // after it for this file to be read.
    if (!io || io->IsBusy())
        return;
    if (m_LoadState == kRequested)
    {
        m_LoadedHierarchy = CHierarchy::Create(false, false);
        m_LoadedHierarchy->SetProject(GetProject());
        const bool clear = true;
        io->LoadFile(m_LoadedHierarchy, GetFileName(), &clear);
        m_LoadState = kLoading;
        return;
    }
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target && m_Destination.expired())
    {
        TV_LOG_WARNING(2, "Terget object was removed, map won't be loaded");
        m_LoadState = kIdle;
        return;
    }
    std::shared_ptr<CHierarchy> loaded = std::move(m_LoadedHierarchy);
    // Each successful move takes the child out of the loaded root, so the next one is again at
    // index 0: three children are moved in three rounds. A failed move would leave the same child
    // in front for ever, hence the break.
    while (loaded && loaded->HasRoot() && loaded->GetRootPtr()->GetChildCount() > 0)
    {
        std::shared_ptr<CHierarchyObject> first = loaded->GetRootPtr()->GetChild(0);
        if (!target || !loaded->MoveObject(first, target, false))
        {
            TV_LOG_ERROR(1, "Failed to move hierarchy content.");
            break;
        }
    }
    if (loaded)
        loaded->Finalize();
    // The state goes back to idle before the trigger fires, so that a handler may call RequestLoad
    // again without its new state being overwritten here.
    m_LoadState = kIdle;
    FireTrigger("OnLoad");
}
} // namespace Tovra
