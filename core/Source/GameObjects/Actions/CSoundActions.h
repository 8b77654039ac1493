#pragma once
// Sound effects fired from event lists. A play action keeps the instance it started last so that the sound
// ends with the visit (leaving the location) or with the action; a unique-sound action first stops what
// the last action of its group started, so one sound of a group plays at a time. A stop action stops every
// instance of a sound by name. None plays or stops anything in a dry run.

#include <memory>
#include <string>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CSoundInstance;

class CPlaySoundAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlaySoundAction, CActionLogic)

public:
    static constexpr float kDefaultPan = 0.0f;
    static constexpr float kDefaultPitch = 1.0f;
    static constexpr float kDefaultVolume = 1.0f;

    void LeaveLocation() override;
    void Destroy() override;
    // Edits are held to the ranges the sound takes.
    void OnPropertyChange(const CClassField* field) override;

    std::shared_ptr<CSoundInstance> GetTrackedInstance() const { return m_Instance.lock(); }
    float GetPan() const { return m_Pan; }
    float GetPitch() const { return m_Pitch; }
    float GetVolume() const { return m_Volume; }

    // The value held to its range; a value that is not a number takes the default.
    static float ClampPan(float pan);
    static float ClampPitch(float pitch);
    static float ClampVolume(float volume);

protected:
    bool DoFireAction() override;
    // Ends the tracked instance the way its script ends a forced stop, and forgets it.
    void EndTrackedInstance();

    std::string m_Sound;
    float m_Volume = kDefaultVolume;
    float m_Pitch = kDefaultPitch;
    float m_Pan = kDefaultPan;
    std::weak_ptr<CSoundInstance> m_Instance;
};

class CPlayUniqueSoundAction : public CPlaySoundAction
{
    TV_RTTI_CLASS(CPlayUniqueSoundAction, CPlaySoundAction)

public:
    // The instance a group last started, as the process-wide registry holds it; empty when it ended.
    static std::shared_ptr<CSoundInstance> GetGroupInstance(int32_t group);

protected:
    bool DoFireAction() override;

private:
    int32_t m_GroupId = 0;
};

class CStopSoundAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopSoundAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    std::string m_Sound;
    bool m_UseFade = false;
};
} // namespace Tovra
