#pragma once
// The feature pack's objects library, "FeaturePack": making it makes the feature pack with every service
// requested, hands the pack to its owner (the engine root), makes sure the library's classes are registered
// and reports the launch. One exists at a time; going, it takes the pack from its owner again.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/Interfaces/IObjectLibrary.h"

namespace Tovra
{
class IDropDownList;
class IFeaturePackOwner;
struct SFeaturePackFactories;

class FeaturePackObjectsLibrary final : public IObjectLibrary
{
public:
    FeaturePackObjectsLibrary();
    ~FeaturePackObjectsLibrary() override;
    FeaturePackObjectsLibrary(const FeaturePackObjectsLibrary&) = delete;
    FeaturePackObjectsLibrary& operator=(const FeaturePackObjectsLibrary&) = delete;

    // The library with a pack of the platform's services; empty while another library lives or when the
    // pack could not be made. The owner may be null (nothing then holds the pack).
    static std::shared_ptr<IObjectLibrary> Create(IFeaturePackOwner* owner,
                                                  const SFeaturePackFactories& factories);

    bool Initialize(const std::weak_ptr<FeaturePackObjectsLibrary>& self, IFeaturePackOwner* owner,
                    const SFeaturePackFactories& factories);
    const std::string& GetName() const override { return m_Name; }

private:
    std::string m_Name;
    IFeaturePackOwner* m_Owner = nullptr;
};

// The library's drop-down of the classes a "Services" list may hold.
std::shared_ptr<IDropDownList> ServiceIdPairClassDropDown();
} // namespace Tovra
