#pragma once
// Shared pieces of the HUD tests: one started game environment for the program, a hierarchy with a project
// that records the mechanics sounds, a journal of triggers, and a sound manager that records what it is
// asked to play and answers with playing instances, installed while it lives.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/SilentSoundManager.h"
#include "tests/support/SoundsProject.h"

namespace Tovra::Test
{
struct SHudHierarchy : SHierarchyHolder
{
    explicit SHudHierarchy(bool editor = false);

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    // A recorder per trigger name: the journal gets "<object>.<trigger>" each time the object raises it.
    void Record(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers);

    std::shared_ptr<CSoundsProject> m_Project = std::make_shared<CSoundsProject>();
};

std::vector<std::string>& HudJournal();

// Writes a reference field to the object's identifier through its property, as the editor does.
void SetHudReference(CRttiClass& owner, const std::string& field, const CRttiClass& target);

class CRecordingSoundManager final : public CSilentSoundManager
{
public:
    std::shared_ptr<CSoundInstance> PlayInstance(const std::shared_ptr<CSoundInstance>& instance) override
    {
        return instance;
    }
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool) override
    {
        m_Played.push_back(name);
        auto instance = std::make_shared<CSoundInstance>();
        instance->SetName(name);
        instance->Play();
        m_Instances.push_back(instance);
        return instance;
    }
    std::shared_ptr<CSoundInstance> PlaySample(const std::string& name) override { return Play(name, false); }

    std::vector<std::string> m_Played;
    // Kept, so that the voices the comments hold weakly stay alive for the test.
    std::vector<std::shared_ptr<CSoundInstance>> m_Instances;
};

// A manual input source on the started input service while it lives: the pointer is inside the window
// unless the test says otherwise.
struct SHudInput
{
    SHudInput();
    ~SHudInput();
    SHudInput(const SHudInput&) = delete;
    SHudInput& operator=(const SHudInput&) = delete;

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::shared_ptr<ILowLevelInputSource> m_Previous;
};

// The recording manager in place of the sound services' one while it lives.
struct SRecordedSounds
{
    SRecordedSounds();
    ~SRecordedSounds();
    SRecordedSounds(const SRecordedSounds&) = delete;
    SRecordedSounds& operator=(const SRecordedSounds&) = delete;

    std::shared_ptr<CRecordingSoundManager> m_Manager = std::make_shared<CRecordingSoundManager>();
    std::shared_ptr<ISoundManager> m_Previous;
};
} // namespace Tovra::Test
