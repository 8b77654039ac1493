#pragma once
// Where the feature-pack library puts the pack it made: the engine root, which hands it to everybody else.

#include <memory>

namespace Tovra
{
class IFeaturePack;

class IFeaturePackOwner
{
public:
    // An empty pack takes the one held away.
    virtual void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack) = 0;

protected:
    ~IFeaturePackOwner() = default;
};
} // namespace Tovra
