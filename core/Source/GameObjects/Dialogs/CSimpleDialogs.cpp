/*
 * Registers the collectible dialog's one stored setting, which its PausesGame override hands back
 * as it stands.
 */
#include "core/Source/GameObjects/Dialogs/CSimpleDialogs.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
bool CCollectibleDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Pausing game", &CCollectibleDialog::m_PausingGame)) |
        FieldDescription("When selected dialog will pause game when shown");
    return true;
}
} // namespace Tovra
