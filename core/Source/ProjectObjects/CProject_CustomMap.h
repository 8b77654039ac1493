#pragma once
// A map of the project file that is never shown on its own: on request its file is loaded on the I/O
// manager's loader thread and its content grafted under an object of a scene that is already running
// (hidden-object scenes bring in their minigames this way). "OnLoad" fires once the content has moved.

#include <cstdint>
#include <memory>

#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
class CHierarchy;
class IHierarchy;

class CProject_CustomMap : public CProject_Hierarchy
{
    TV_RTTI_CLASS(CProject_CustomMap, CProject_Hierarchy)

public:
    enum ELoadState : int32_t
    {
        kIdle = 0,
        kRequested = 1,
        kLoading = 2,
    };

    ~CProject_CustomMap() override;

    // Asks for the map's content under target; destination is the hierarchy that must still exist for the
    // result to be wanted (the target's own when empty). False when both are empty.
    bool RequestLoad(const std::shared_ptr<CHierarchyObject>& target,
                     const std::shared_ptr<IHierarchy>& destination);
    void Update(float frameTime) override;
    int32_t GetLoadState() const { return m_LoadState; }

private:
    std::shared_ptr<CHierarchy> m_LoadedHierarchy;
    std::weak_ptr<IHierarchy> m_Destination;
    std::weak_ptr<CHierarchyObject> m_Target;
    int32_t m_LoadState = kIdle;
};
} // namespace Tovra
