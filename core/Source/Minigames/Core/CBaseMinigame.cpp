#include "core/Source/Minigames/Core/CBaseMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseMinigame, 0)

bool CBaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Finished", &CBaseMinigame::m_Finished)) | FieldFlags(kFieldReadOnly);
    return true;
}
} // namespace Tovra
