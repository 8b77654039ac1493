#pragma once
// Wavers make scene objects sway: every frame one wave value, a sum of three sines, is added to chosen
// properties of the targets (position, rotation, size, scale, alpha), measured from each target's rest
// state. CWaver drives CWaverElement children that keep their target's rest state in saved fields; CWaver2
// drives a list of references and takes the rest states from the live targets at each load. Actions switch
// wavers on and off and schedule changes of frequency and amplitude through the base operations.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHierarchyObject2D;

// What a target looked like before the wave touched it.
struct SWaverRestState
{
    vec2 position{0.0f, 0.0f};
    float width = 0.0f;
    float height = 0.0f;
    vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    color colour{0.0f, 0.0f, 0.0f, 0.0f};
};

// A change of a waver's wave handed over by an action: over `duration` seconds to the new frequency (mask
// bit kFrequency) and the new amplitude (bit kAmplitude).
struct SWaverChange
{
    static constexpr uint32_t kFrequency = 0x1;
    static constexpr uint32_t kAmplitude = 0x2;

    float duration = 0.0f;
    float frequency = 0.0f;
    float amplitude = 0.0f;
    uint32_t mask = 0;
};

class CWaverBase : public CHierarchyObject
{
    TV_RTTI_CLASS(CWaverBase, CHierarchyObject)

public:
    // Bits of the flag-field word (file format).
    static constexpr uint32_t kActiveBit = 0x2000;
    static constexpr uint32_t kRotationFixedBit = 0x800000;
    // The "Affect" mask: position x, y, rotation, width, height, scale x, y, alpha.
    static constexpr uint32_t kAffectX = 0x1, kAffectY = 0x2, kAffectRotation = 0x4, kAffectWidth = 0x8,
                              kAffectHeight = 0x10, kAffectScaleX = 0x20, kAffectScaleY = 0x40,
                              kAffectAlpha = 0x80;
    static constexpr uint32_t kAppliedMarker = 0x10000000;

    struct SChange
    {
        float duration = 0.0f;
        float newFrequency = 0.0f;
        float newAmplitude = 0.0f;
        uint32_t mask = 0;
        float delay = 0.0f;
        float startFrequency = 0.0f;
        float startAmplitude = 0.0f;
        bool started = false;
    };

    CWaverBase();

    virtual void SetActive(bool active);
    virtual void ClearChanges() { m_Changes.clear(); }
    // A change of frequency (mask 0x1) and amplitude (0x2) over `duration` seconds after `delay` seconds.
    virtual void AddChange(float duration, float newFrequency, float newAmplitude, uint32_t mask,
                           float delay);
    void AddChange(const SWaverChange& change, float delay)
    {
        AddChange(change.duration, change.frequency, change.amplitude, change.mask, delay);
    }
    // The changes not yet played out, in the order they were queued.
    const std::vector<SChange>& GetPendingChanges() const { return m_Changes; }
    virtual void SetAmplitude(float amplitude) { m_Amplitude = amplitude; }
    virtual void SetFrequency(float frequency) { m_Frequency = frequency; }

    bool IsActive() const { return (m_BoolFields & kActiveBit) != 0; }
    float GetAmplitude() const { return m_Amplitude; }
    float GetFrequency() const { return m_Frequency; }
    float GetRandomize() const { return m_Randomize; }
    float GetAmplitudeMultiplier() const { return m_AmplMultiplier; }
    uint32_t GetAffectMask() const { return m_Affect; }
    size_t GetPendingChangeCount() const { return m_Changes.size(); }
    float GetLastValue() const { return m_LastValue; }
    void SetRandomPhases(float first, float second)
    {
        m_RandomPhase1 = first;
        m_RandomPhase2 = second;
    }
    // The wave value at phase x (cycles) for amplitude a.
    float WaveValue(float x, float a) const;
    // Applies a wave value to a target from its rest state through the 2-D object's setters.
    static void ApplyToTarget(CHierarchyObject2D& target, const SWaverRestState& rest, float value,
                              uint32_t mask);
    static SWaverRestState ReadRestState(CHierarchyObject2D& target);

    void EnterLocation() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    template <class C>
    static void RegisterWaveFields(const std::shared_ptr<CClassTypeInfo>& type);
    // One frame of the wave; false when nothing is to be applied (inactive, editor, no targets, blending).
    bool Advance(float dt, bool hasTargets, float& value);
    void AdvanceChanges(float dt);
    void CompleteChanges();
    void StartFromLoad();
    bool IsInEditorMode() const;

    float m_Amplitude = 0.0f;
    float m_CurrentAmplitude = 0.0f;
    float m_LastValue = 0.0f;
    float m_Blend = 0.0f;
    float m_Randomize = 0.0f;
    float m_PhaseShift = 0.0f;
    float m_Frequency = 0.0f;
    float m_RandomPhase1 = 0.0f;
    float m_RandomPhase2 = 0.0f;
    float m_AutoChangeTime = 0.0f;
    float m_NewFrequency = 0.0f;
    float m_NewAmplitude = 0.0f;
    bool m_Started = false;
    uint32_t m_Affect = 0;
    float m_Phase = 0.0f;
    float m_AmplMultiplier = 0.0f;
    float m_AmplitudeOffset = 0.0f;
    std::vector<SChange> m_Changes;
};

class CWaverElement : public CHierarchyObject
{
    TV_RTTI_CLASS(CWaverElement, CHierarchyObject)

public:
    void OnLoad() override;
    virtual void ApplyWave(float value, uint32_t mask);
    std::shared_ptr<CHierarchyObject2D> GetObject() const { return m_Object.lock(); }
    void SetObject(const std::shared_ptr<CHierarchyObject2D>& object);
    bool IsTargetSaved() const { return m_TargetSaved; }

private:
    reference_ptr<CHierarchyObject2D> m_Object;
    vec2 m_SavedPos{0.0f, 0.0f};
    vec2 m_SavedSize{0.0f, 0.0f};
    vec2 m_SavedScale{1.0f, 1.0f};
    float m_SavedRot = 0.0f;
    color m_SavedColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_TargetSaved = false;
};

class CWaver : public CWaverBase
{
    TV_RTTI_CLASS(CWaver, CWaverBase)

public:
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    virtual void CollectElements(std::vector<std::shared_ptr<CWaverElement>>& elements);
    size_t GetElementCount() const { return m_Elements.size(); }

private:
    std::vector<std::shared_ptr<CWaverElement>> m_Elements;
};

class CWaver2 : public CWaverBase
{
    TV_RTTI_CLASS(CWaver2, CWaverBase)

public:
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void AddObject(const std::shared_ptr<CHierarchyObject2D>& object);

private:
    // Walks the entries that have a rest record: an entry added after the load has none until the next.
    template <class F>
    void ForEachTarget(F&& apply);

    std::vector<reference_ptr<CHierarchyObject2D>> m_Objects;
    std::vector<SWaverRestState> m_Rest;
};
} // namespace Tovra
