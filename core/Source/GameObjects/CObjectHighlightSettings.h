#pragma once
// How objects glow under the pointer, for the whole game: one group of values for each kind of object that
// glows (active elements, passive elements, zoom switchers, minigame objects). Content places one instance
// in a hierarchy; the glowing objects find it at each use through GetInstance and behave as without settings
// when there is none. The instance initialised last counts.

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
struct SHighlightGroup
{
    bool m_Enabled = false;
    float m_Intensity = 0.5f;
    float m_FadeInTime = 0.25f;
    float m_FadeOutTime = 0.25f;
};

class CObjectHighlightSettings : public CHierarchyObject
{
    TV_RTTI_CLASS(CObjectHighlightSettings, CHierarchyObject)

public:
    static std::shared_ptr<CObjectHighlightSettings> GetInstance() { return s_Instance.lock(); }
    // The instance without a hold on it, or null: a glowing object asks at every hover and frame.
    static const CObjectHighlightSettings* GetInstancePtr() { return s_InstancePtr; }
    ~CObjectHighlightSettings() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;

    SHighlightGroup GetActiveElement() const { return {m_AEEnabled, m_AEIntensity, m_AEFadeIn, m_AEFadeOut}; }
    SHighlightGroup GetPassiveElement() const { return {m_PEEnabled, m_PEIntensity, m_PEFadeIn, m_PEFadeOut}; }
    SHighlightGroup GetZoomSwitcher() const { return {m_ZSEnabled, m_ZSIntensity, m_ZSFadeIn, m_ZSFadeOut}; }
    SHighlightGroup GetMinigameObject() const { return {m_MGEnabled, m_MGIntensity, m_MGFadeIn, m_MGFadeOut}; }

private:
    static std::weak_ptr<CObjectHighlightSettings> s_Instance;
    // The object s_Instance was given while it lives: its destructor, which runs as the last hold on it
    // goes, takes it back (s_Instance has then expired).
    static const CObjectHighlightSettings* s_InstancePtr;

    bool m_AEEnabled = false;
    float m_AEIntensity = 0.5f;
    float m_AEFadeIn = 0.25f;
    float m_AEFadeOut = 0.25f;
    bool m_PEEnabled = false;
    float m_PEIntensity = 0.5f;
    float m_PEFadeIn = 0.25f;
    float m_PEFadeOut = 0.25f;
    bool m_ZSEnabled = false;
    float m_ZSIntensity = 0.5f;
    float m_ZSFadeIn = 0.25f;
    float m_ZSFadeOut = 0.25f;
    bool m_MGEnabled = true;
    float m_MGIntensity = 1.0f;
    // The minigame glow pulses on its own clock; its fade times are kept but not reflected.
    float m_MGFadeIn = 0.25f;
    float m_MGFadeOut = 0.25f;
};
} // namespace Tovra
