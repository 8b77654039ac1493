#include "core/Source/RTTI/CFunctionDef.h"

namespace Tovra
{
namespace
{
constinit int32_t s_FunctionCounter = 0;
}

CFunctionDef::CFunctionDef(const char* name, uint32_t flags)
    : m_Flags(flags), m_Name(name != nullptr ? name : ""), m_UniqueNumber(++s_FunctionCounter)
{
}

std::shared_ptr<CFunctionDef> SetFunctionShortName(std::shared_ptr<CFunctionDef> function,
                                                   const std::string& text)
{
    if (function)
    {
        function->SetShortName(text);
    }
    return function;
}

std::shared_ptr<CFunctionDef> SetFunctionHelp(std::shared_ptr<CFunctionDef> function, const std::string& text)
{
    if (function)
    {
        function->SetHelp(text);
    }
    return function;
}
} // namespace Tovra
