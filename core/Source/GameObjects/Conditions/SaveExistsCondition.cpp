#include "core/Source/GameObjects/Conditions/SaveExistsCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Conditions/ConditionServices.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSaveExistsCondition, 0)

bool CSaveExistsCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Content Type", &CSaveExistsCondition::m_ContentType));
    return true;
}

bool CSaveExistsCondition::CheckCondition()
{
    return SaveExists(m_ContentType);
}

bool CSaveExistsCondition::SaveExists(int32_t contentType)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!profile || !files)
        return false;
    // A player without a save index has no save: the bare folder is no save file.
    const std::string name = profile->GetSaveFileName(contentType);
    if (name.empty())
        return false;
    const std::string folder = profiles->GetProfileDirectory();
    bool exists = false;
    if (files->CheckFile(folder + name, exists) && exists)
        return true;
    return files->CheckFile(folder + profile->GetBackupSaveFileName(contentType), exists) && exists;
}
} // namespace Tovra
