/*
 * Plays sounds by short name through one registered list object. Initialize records a live
 * CProject_MechanicsSounds in a process-wide weak pointer, and the static calls look it up there
 * and pass the name on to it. Playing searches the list's entries, while registering adds a
 * missing entry under a hidden group named like the list field. With no object registered, playing
 * returns false and registering does nothing.
 */
#include "core/Source/ProjectObjects/CProject_MechanicsSounds.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMechanicsSound, 0)
TV_RTTI_IMPLEMENT(CProject_MechanicsSounds, 0)

namespace
{

// Held weakly so that registration does not keep the object alive; once it is destroyed, lock()
// gives null and another object can take its place.
std::weak_ptr<CProject_MechanicsSounds>& RegisteredMechanicsSounds()
{
    static std::weak_ptr<CProject_MechanicsSounds> registered;
    return registered;
}
} // namespace

bool CMechanicsSound::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Sound File", &CMechanicsSound::m_SoundFile)) | FieldFileFilter(kSoundFileFilter);
    return true;
}

bool CMechanicsSound::Play()
{
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    if (!sounds)
        return false;
    // The first call plays by file, a later one from the instance that the call before it
    // returned. A null result also replaces the stored instance, so the call after a failure
    // starts from the file again.
    m_LastInstance = m_LastInstance ? sounds->PlayInstance(m_LastInstance) : sounds->Play(m_SoundFile, false);
    return m_LastInstance != nullptr;
}

bool CProject_MechanicsSounds::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField(kListField, kListField), kFieldCustom));
    return true;
}

void CProject_MechanicsSounds::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::Initialize(hierarchy);
    std::shared_ptr<CProject_MechanicsSounds> registered = RegisteredMechanicsSounds().lock();
    // Initializing the registered object again is no error; a second live object is logged and
    // stays unregistered.
    if (registered && registered.get() != this)
    {
        TV_LOG_ERROR(1, "Second instance of singleton MechanicsSounds");
        return;
    }
    RegisteredMechanicsSounds() = GetSelfAs<CProject_MechanicsSounds>();
}

std::shared_ptr<CProject_MechanicsSounds> CProject_MechanicsSounds::GetInstance()
{
    return RegisteredMechanicsSounds().lock();
}

bool CProject_MechanicsSounds::PlayGameSound(const std::string& name)
{
    std::shared_ptr<CProject_MechanicsSounds> registered = GetInstance();
    return registered && registered->_PlayGameSound(name);
}

void CProject_MechanicsSounds::RegisterGameSound(const std::string& name)
{
    if (std::shared_ptr<CProject_MechanicsSounds> registered = GetInstance())
        registered->EnsureMechanicsSound(name);
}

bool CProject_MechanicsSounds::_PlayGameSound(const std::string& name)
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup(kListField, kListField);
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < entries->GetCount(); ++i)
    {
        std::shared_ptr<CMechanicsSound> entry = DynamicCast<CMechanicsSound>(entries->GetAt(i));
        if (!entry || entry->GetName() != name)
            continue;
        // The method's result tells that an entry was found; whether its Play gave a sound is not
        // passed on.
        entry->Play();
        TV_LOG_INFO(2, "Playing mechanics sound %s", name.c_str());
        return true;
    }
    return false;
}

void CProject_MechanicsSounds::EnsureMechanicsSound(const std::string& name)
{
    // The group is taken only while it is still this list's, hidden and under the list's name: one moved,
    // renamed, shown or destroyed since leaves the look-up below to find or make the right one.
    if (std::shared_ptr<CHierarchyObject> group = m_ListGroup.lock();
        group && group->GetParentPtr() == this && group->GetName() == kListField && group->IsEditorHidden() &&
        group->FindChildPtr(name))
        return;
    if (!GetTypeInfo()->FindFieldInGroup(kListField, kListField))
        return;
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    std::shared_ptr<CHierarchyObject> group = FindChild(kListField);
    if (!group)
        group = hierarchy->CreateObject(kListField, "CGroup", GetSelfAs<CHierarchyObject>());
    if (!group)
        return;
    // Done also for a group found by name, because the shortcut above accepts hidden groups only.
    group->SetEditorHidden(true);
    m_ListGroup = group;
    // Registering a name twice adds no second entry.
    if (!group->FindChild(name))
        hierarchy->CreateObject(name, "CMechanicsSound", group);
}
} // namespace Tovra
