#pragma once
// The sounds of the interface and the game's mechanics, played by a short name ("Button_Click",
// "HO_Finding") instead of a file name: the project holds one CProject_MechanicsSounds whose list maps each
// name (a CMechanicsSound's object name) to the sound script it plays.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CSoundInstance;

class CMechanicsSound : public CHierarchyObject
{
    TV_RTTI_CLASS(CMechanicsSound, CHierarchyObject)

public:
    // Plays the "Sound File"; the second play copies the instance the first one gave, so the audio data
    // is loaded once. False without a sound manager or when nothing played.
    virtual bool Play();

    const std::string& GetSoundFile() const { return m_SoundFile; }
    void SetSoundFile(const std::string& file) { m_SoundFile = file; }
    const std::shared_ptr<CSoundInstance>& GetLastInstance() const { return m_LastInstance; }

protected:
    std::string m_SoundFile;
    std::shared_ptr<CSoundInstance> m_LastInstance;
};

class CProject_MechanicsSounds : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_MechanicsSounds, CHierarchyObject)

public:
    static constexpr const char* kListField = "Mechanics Sounds";

    // Registers the object as the process-wide one unless another live one is registered.
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;

    static std::shared_ptr<CProject_MechanicsSounds> GetInstance();
    // Plays the first entry of that exact name; false when there is none or no registered object.
    static bool PlayGameSound(const std::string& name);
    static void RegisterGameSound(const std::string& name);

    bool _PlayGameSound(const std::string& name);
    // Makes the list hold an entry of that name, creating the hidden group of the list when missing.
    void EnsureMechanicsSound(const std::string& name);

private:
    // The group the last registration found or made: every button registers its sounds as it loads, and
    // nearly all of them are in the list already.
    std::weak_ptr<CHierarchyObject> m_ListGroup;
};
} // namespace Tovra
