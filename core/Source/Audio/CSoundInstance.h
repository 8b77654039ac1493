#pragma once
// The root of a loaded sound script and of every playing copy of it. The sound manager keeps the loaded
// tree as a template and plays copies that share its instance counter, so it can bound how many copies of
// one sound exist; the root also carries the sound's name, the master and ambient factors the manager hands
// down, and whether the manager has paused it.

#include <memory>
#include <string>

#include "core/Source/Audio/CSoundContainer.h"

namespace Tovra
{
class CSoundInstance final : public CSoundContainer
{
public:
    CSoundInstance();
    ~CSoundInstance() override;

    const char* GetTypeName() const override { return "CSoundInstance"; }
    void Play() override;
    void ForceEnd() override;
    void Update(float frameTime) override;
    bool Advance(float frameTime) override
    {
        Update(frameTime);
        return IsPlaying();
    }
    std::shared_ptr<ISoundInstance> Clone(bool share) const override;
    bool Load(IXMLNode* element) override;
    bool Save(IXMLNode* element) const override;
    void Pause(bool paused) override;
    void SetMasterFactor(float factor) override;
    void SetAmbientFactor(float factor) override;
    void SetManagerPause(bool paused) override;

    // Makes the tree one sample playing one file; true.
    bool SetSampleFile(const std::string& name);
    bool IsForceEnded() const { return m_ForceEnded; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    // The live objects of this sound: the loaded template and every copy made from it or from a copy.
    int32_t GetInstanceCount() const { return *m_InstanceCounter; }
    void SetVoiceover(bool voiceover) { m_Voiceover = voiceover; }
    bool IsVoiceover() const { return m_Voiceover; }
    bool IsAmbient() const { return m_Ambient; }
    bool IsPausedByManager() const { return m_PausedByManager; }
    float GetMasterFactor() const { return m_MasterFactor; }
    float GetAmbientFactor() const { return m_AmbientFactor; }
    // The sample files the last load left out past the script's limit.
    uint32_t GetLeftOutSampleFiles() const { return m_LeftOutSampleFiles; }

protected:
    std::shared_ptr<CSoundContainer> NewNode() const override { return std::make_shared<CSoundInstance>(); }

private:
    std::shared_ptr<int32_t> m_InstanceCounter;
    std::string m_Name;
    bool m_PausedByManager = false;
    bool m_Ambient = false;
    bool m_ForceEnded = false;
    uint32_t m_LeftOutSampleFiles = 0;
    bool m_Voiceover = false;
    float m_MasterFactor = 1.0f;
    float m_AmbientFactor = 1.0f;
};
} // namespace Tovra
