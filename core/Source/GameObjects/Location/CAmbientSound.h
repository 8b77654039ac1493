#pragma once
// The background sounds of a location: each CAmbientSound plays one looping sound script through the sound
// manager while its location is entered, and turns to its zoom volume and pan while a close-up zoom is
// open. A CZoomAmbientSound uses its zoom values at start only in the zoom content it names.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CSoundInstance;
class CZoomContent;

class CAmbientSound : public CHierarchyObject
{
    TV_RTTI_CLASS(CAmbientSound, CHierarchyObject)

public:
    static constexpr uint32_t kCompatibilityBit = 0x1;
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    // Starts the sound with the values of the open zoom content (empty outside zooms); true when it plays
    // (or the project fast-forwards).
    virtual bool Start(const std::shared_ptr<CZoomContent>& zoom);
    // Glides a playing sound to the zoom values (a zoom is given) or back over half a second.
    virtual void SetZoom(const std::shared_ptr<CZoomContent>& zoom);
    // Ends the sound at the end of the sound manager's next update, so that a location entered in the same
    // frame with the same sound takes it over; true when there was one.
    virtual bool Stop();
    virtual float GetVolumeFor(const std::shared_ptr<CZoomContent>& zoom) const;
    virtual float GetPanFor(const std::shared_ptr<CZoomContent>& zoom) const;

    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    std::shared_ptr<CSoundInstance> GetInstance() const { return m_Instance.lock(); }
    const std::string& GetSound() const { return m_Sound; }
    void SetSound(const std::string& sound) { m_Sound = sound; }
    void SetVolumes(float volume, float zoomVolume)
    {
        m_Volume = volume;
        m_ZoomVolume = zoomVolume;
    }
    float GetVolume() const { return m_Volume; }
    float GetZoomVolume() const { return m_ZoomVolume; }
    float GetZoomPan() const { return m_ZoomPan; }
    bool IsCompatibility() const { return (m_Flags & kCompatibilityBit) != 0; }

protected:
    std::string m_Sound;
    float m_Pan = 0.0f;
    float m_ZoomPan = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    float m_ZoomVolume = 1.0f;
    uint32_t m_Flags = kCompatibilityBit | kAllConditionsBit;
    std::weak_ptr<CSoundInstance> m_Instance;
};

class CZoomAmbientSound : public CAmbientSound
{
    TV_RTTI_CLASS(CZoomAmbientSound, CAmbientSound)

public:
    float GetVolumeFor(const std::shared_ptr<CZoomContent>& zoom) const override;
    float GetPanFor(const std::shared_ptr<CZoomContent>& zoom) const override;
    // Only its own zoom changes its level; a level of 0 there ends the sound, and a sound that is silent
    // outside its zoom starts from nothing and fades in when it becomes audible.
    void SetZoom(const std::shared_ptr<CZoomContent>& zoom) override;
    void SetZoomContent(const std::shared_ptr<CZoomContent>& zoom);

private:
    bool IsOwnZoom(const std::shared_ptr<CZoomContent>& zoom) const;

    reference_ptr<CZoomContent> m_ZoomContent;
};
} // namespace Tovra
