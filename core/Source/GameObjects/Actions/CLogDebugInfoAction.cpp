/*
 * Exposes a level and a text as editable fields and, when fired, writes one log line and reports
 * success.
 */
#include "core/Source/GameObjects/Actions/CLogDebugInfoAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLogDebugInfoAction, kClassActionLogic)

bool CLogDebugInfoAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Log level", &CLogDebugInfoAction::m_LogLevel)) |
        FieldDescription("An arbitrary number to be associated with the log message.");
    type->AddField(CreateField("", "Log text", &CLogDebugInfoAction::m_LogText)) |
        FieldDescription("Message text to be logged, when this action is invoked.");
    return true;
}

bool CLogDebugInfoAction::DoFireAction()
{
    // The text is an argument to the fixed "%s", so "100%d" comes out with its percent sign
    // intact.
    TV_LOG_INFO(m_LogLevel, "%s", m_LogText.c_str());
    return true;
}
} // namespace Tovra
