#include "core/Source/RTTI/CFunctionDef.h"

#include <charconv>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constinit int32_t s_FunctionCounter = 0;
}

uint32_t GetFunctionNumberCount()
{
    return static_cast<uint32_t>(s_FunctionCounter);
}

CFunctionDef::CFunctionDef(const char* name, uint32_t flags)
    : m_Flags(flags), m_Name(name != nullptr ? name : ""), m_UniqueNumber(++s_FunctionCounter)
{
}

CFunctionDef::~CFunctionDef() = default;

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

namespace Tovra
{
namespace
{
// The slot's flags and type name as identifiers spell them, appended where the identifier is being written.
void AppendArgType(std::string& text, const STypeSlot& slot)
{
    std::shared_ptr<CTypeInfo> type = slot.m_Type.lock();
    if (!type)
    {
        return;
    }
    char flags[16];
    const auto written = std::to_chars(flags, flags + sizeof flags, static_cast<int32_t>(slot.m_Flags));
    text.append(flags, written.ptr);
    text.push_back('.');
    text.append(type->GetName());
}
} // namespace

std::string FormatArgType(const STypeSlot& slot)
{
    std::string text;
    AppendArgType(text, slot);
    return text;
}

namespace
{
// Only a parsed signature carries kSlotSpelledConst (registrations mark const with kSlotConst), so "const "
// rarely appears.
std::string SignatureTypeText(const STypeSlot& slot)
{
    std::shared_ptr<CTypeInfo> type = slot.m_Type.lock();
    std::string text;
    if ((slot.m_Flags & kSlotSpelledConst) != 0)
    {
        text = "const ";
    }
    text += type ? type->GetName() : std::string();
    if ((slot.m_Flags & kSlotPointer) != 0)
    {
        text += "*";
    }
    return text;
}
} // namespace

bool CFunctionDef::FinishInit(const char* functionName)
{
    m_FunctionType = Tovra::GetFunctionType(m_ReturnSlot, m_ArgSlots, m_ArgCount);
    if (!m_FunctionType)
    {
        TV_LOG_ERROR(0, "Failed to init function def %s - can't resolve arg type", functionName);
        return false;
    }
    // Every function of every class built writes its identifier once, in place.
    m_Identifier.clear();
    m_Identifier.reserve(m_Name.size() + 24 * (m_ArgCount + 1));
    AppendArgType(m_Identifier, m_ReturnSlot);
    m_Identifier.push_back(' ');
    m_Identifier.append(m_Name);
    m_Identifier.push_back('(');
    for (uint32_t i = 0; i < m_ArgCount; ++i)
    {
        if (i > 0)
        {
            m_Identifier.push_back(',');
        }
        AppendArgType(m_Identifier, m_ArgSlots[i]);
    }
    m_Identifier.push_back(')');
    m_Initialized = true;
    return true;
}

bool CFunctionDef::IsCallableOn(const CRttiClass* object) const
{
    if (object == nullptr)
    {
        return false;
    }
    return m_IsStatic || (m_pScopeClass != nullptr && object->IsKindOf(m_pScopeClass));
}

std::string CFunctionDef::GetSignatureText() const
{
    std::string text = SignatureTypeText(m_ReturnSlot) + " ";
    if (m_pScopeClass != nullptr && !m_IsStatic)
    {
        text += m_pScopeClass->GetName() + "::";
    }
    text += m_Name + "(";
    for (uint32_t i = 0; i < m_ArgCount && m_ArgSlots != nullptr; ++i)
    {
        text += SignatureTypeText(m_ArgSlots[i]) + ",";
    }
    text += ")";
    if (m_IsConst)
    {
        text += "const";
    }
    return text;
}

std::shared_ptr<CFunctionDef> operator|(std::shared_ptr<CFunctionDef> function,
                                        const SFunctionModifier& modifier)
{
    const std::string text = modifier.m_Text != nullptr ? modifier.m_Text : "";
    return modifier.m_IsHelp ? SetFunctionHelp(std::move(function), text)
                             : SetFunctionShortName(std::move(function), text);
}
} // namespace Tovra
