#pragma once
// Writes "Log text" to the log at info level with the verbosity "Log level"; the text is never read as a
// format.

#include <cstdint>
#include <string>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CLogDebugInfoAction : public CActionLogic
{
    TV_RTTI_CLASS(CLogDebugInfoAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    int32_t m_LogLevel = 1;
    std::string m_LogText;
};
} // namespace Tovra
