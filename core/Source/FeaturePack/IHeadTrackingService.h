#pragma once
// Head tracking: the viewer's head position, sampled once a frame and handed to the listeners that are
// active. The desktop feature pack has none.

#include "core/Source/HierarchyAndObjects/Interfaces/IHeadTrackingListener.h"

namespace Tovra
{
class IHeadTrackingService
{
public:
    virtual ~IHeadTrackingService() = default;
    virtual void AddListener(IHeadTrackingListener* listener) = 0;
    virtual void RemoveListener(IHeadTrackingListener* listener) = 0;
    // The frame's step, from IFeaturePack::Update.
    virtual void Update() = 0;
};
} // namespace Tovra
