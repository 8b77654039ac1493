#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CQuestionDialog, 0)

bool CQuestionDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra
