/*
 * Remembers the last non-empty text name passed in, so an empty one never erases it.
 */
#include "core/Source/Lipsync/CLipsync.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLipsync, 0)

bool CLipsync::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CLipsync::PrepareLipsync(const std::string& textName)
{
    if (textName.empty())
        return;
    m_PreparedName = textName;
}
} // namespace Tovra
