#pragma once
// The hierarchy switcher that leads into a hidden-object scene: it switches to its target like a location
// switcher and may also open a "mini HO" in a zoom content. It takes clicks only while one of the scenes
// behind it can be played: it finds them once (classic HO instances and interactive searches alike, behind
// one wrapper), orders them by "Order Number", and on every update lets its input and its particle effect
// follow whether any of them is active.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"

namespace Tovra
{
class CHOInstance;
class CIHOSInstance;
class CParticleEffect2D;
class CZoomContent;

// One scene behind an HO switcher; it does not keep the scene alive, and a scene that is gone answers
// inactive.
class cHoInstanceWrapper
{
public:
    virtual ~cHoInstanceWrapper() = default;
    virtual std::shared_ptr<CHierarchyObject> GetInstance() const = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsActive() const = 0;
    virtual int32_t GetOrder() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void Start() = 0;
};

class cSimpleHoInstanceWrapper final : public cHoInstanceWrapper
{
public:
    explicit cSimpleHoInstanceWrapper(const std::shared_ptr<CHOInstance>& instance) : m_Instance(instance) {}
    std::shared_ptr<CHierarchyObject> GetInstance() const override;
    bool IsValid() const override { return !m_Instance.expired(); }
    // Launched on entering its location, or started and neither stopped nor won.
    bool IsActive() const override;
    int32_t GetOrder() const override;
    bool IsFinished() const override;
    void Start() override;

private:
    std::weak_ptr<CHOInstance> m_Instance;
};

class cIHOSInstanceWrapper final : public cHoInstanceWrapper
{
public:
    explicit cIHOSInstanceWrapper(const std::shared_ptr<CIHOSInstance>& instance) : m_Instance(instance) {}
    std::shared_ptr<CHierarchyObject> GetInstance() const override;
    bool IsValid() const override { return !m_Instance.expired(); }
    // Available (not finished, and pending or its conditions hold), or already enabled.
    bool IsActive() const override;
    int32_t GetOrder() const override { return 0; }
    bool IsFinished() const override;
    void Start() override;

private:
    std::weak_ptr<CIHOSInstance> m_Instance;
};

class CHOSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CHOSwitcher, CHierarchySwitcher)

public:
    // The profile difficulty at which the particle never plays.
    static constexpr int32_t kNoParticleDifficulty = 3;

    ~CHOSwitcher() override;

    // The per-update state check; builds the list first when needed.
    void RefreshInstances();
    std::shared_ptr<CZoomContent> GetMiniHoZoom() const;
    // The survey tool's hand-over of a scene of its own.
    void AddHoInstance(const std::shared_ptr<CHOInstance>& instance);
    void SetParticleActive(bool active);
    const std::vector<std::shared_ptr<cHoInstanceWrapper>>& GetInstances() const { return m_Instances; }

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    bool IsInteractive() const override;
    bool IsLocationSwitch() const override { return false; }
    bool CheckConditions() override { return true; }
    bool ShowsCursorContext() const override { return m_ShowTooltip; }

private:
    void BuildInstanceList();

    reference_ptr<CParticleEffect2D> m_Particle;
    std::vector<std::shared_ptr<cHoInstanceWrapper>> m_Instances;
    bool m_ListBuilt = false;
    // The list was built before the target hierarchy was loaded: it is built again once it is.
    bool m_BuiltWithoutTarget = false;
    bool m_ShowTooltip = false;
    reference_ptr<CZoomContent> m_MiniHoZoom;
};
} // namespace Tovra
