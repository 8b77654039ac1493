#pragma once
// What hears a head-tracking service's samples (the parallax widget does): declared with the scene, which
// implements it, while the service itself is the feature pack's.

namespace Tovra
{
struct SHeadPosition;

class IHeadTrackingListener
{
public:
    virtual ~IHeadTrackingListener() = default;
    // A listener that is not active is passed over for the frame.
    virtual bool IsActive() const = 0;
    virtual void OnHeadPosition(const SHeadPosition& sample) = 0;
};
} // namespace Tovra
