#include "core/Source/RTTI/CFunctionDef.h"

#include <charconv>
#include <cstring>
#include <mutex>
#include <string_view>

#include "Include/RTTI/TypeInfoOf.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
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

void CFunctionDef::SetShortName(std::string_view text)
{
    m_ShortName = text;
    ChangeTypeRegistry();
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

namespace Tovra
{
namespace
{
// The identifier's writing: "%d.%s" of a slot measured, then copied where the text is being written.
struct SFlagsText
{
    char m_Text[12];
    size_t m_Size;

    explicit SFlagsText(uint32_t flags)
    {
        const auto written = std::to_chars(m_Text, m_Text + sizeof m_Text, static_cast<int32_t>(flags));
        m_Size = static_cast<size_t>(written.ptr - m_Text);
    }
};

size_t ArgTypeSize(const STypeSlot& slot)
{
    std::shared_ptr<CTypeInfo> type = slot.m_Type.lock();
    return type ? SFlagsText(slot.m_Flags).m_Size + 1 + type->GetName().size() : 0;
}

char* Put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutArgType(char* out, const STypeSlot& slot)
{
    std::shared_ptr<CTypeInfo> type = slot.m_Type.lock();
    if (!type)
        return out;
    const SFlagsText flags(slot.m_Flags);
    out = Put(out, std::string_view(flags.m_Text, flags.m_Size));
    *out++ = '.';
    return Put(out, type->GetName());
}
} // namespace

std::string FormatArgType(const STypeSlot& slot)
{
    std::string text(ArgTypeSize(slot), '\0');
    text.resize(static_cast<size_t>(PutArgType(text.data(), slot) - text.data()));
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

bool CFunctionDef::InitFromTypes(SlotResolver returnType, const SlotResolver* argTypes, uint32_t argCount,
                                 bool isStatic, bool isConst, std::shared_ptr<CClassTypeInfo> (*scopeType)())
{
    if (m_Initialized)
    {
        return true;
    }
    if (!returnType(m_ReturnSlot))
    {
        TV_LOG_ERROR(0, "Failed to init function def %s - can't resolve return type", m_Name.c_str());
        return false;
    }
    m_ArgCount = argCount;
    m_IsStatic = isStatic;
    m_IsConst = isConst;
    uint32_t index = 0;
    bool resolved = true;
    while (resolved && index < argCount)
    {
        resolved = argTypes[index](m_ArgSlotArray[index]);
        ++index;
    }
    // The slots past the parameters all hold the empty type: resolved once, the rest are copies (every
    // function of every class built, and every console command, fills nine or ten of them).
    if (index < kMaxFunctionArguments)
    {
        ResolveTypeInfo<TNone>(m_ArgSlotArray[index]);
        for (uint32_t i = index + 1; i < kMaxFunctionArguments; ++i)
        {
            m_ArgSlotArray[i] = m_ArgSlotArray[index];
        }
    }
    if (!resolved)
    {
        TV_LOG_ERROR(0, "Failed to init function def %s - can't resolve arg type", m_Name.c_str());
        return false;
    }
    if (scopeType != nullptr)
    {
        const std::shared_ptr<CClassTypeInfo> scope = scopeType();
        if (!scope || !scope->IsClass())
        {
            TV_LOG_ERROR(0, "Failed to init function def %s - can't resolve scope class", m_Name.c_str());
            return false;
        }
        m_ScopeClass = scope;
        m_pScopeClass = scope.get();
    }
    m_ArgSlots = m_ArgSlotArray;
    return FinishInit(m_Name.c_str());
}

bool CFunctionDef::FinishInit(const char* functionName)
{
    m_FunctionType = Tovra::GetFunctionType(m_ReturnSlot, m_ArgSlots, m_ArgCount);
    if (!m_FunctionType)
    {
        TV_LOG_ERROR(0, "Failed to init function def %s - can't resolve arg type", functionName);
        return false;
    }
    m_Initialized = true;
    return true;
}

const std::string& CFunctionDef::WriteIdentifier() const
{
    if (!m_Initialized)
        return m_Identifier;
    // Rare and short: the first question for each function's identifier. One lock for all of them.
    static std::mutex s_WriteLock;
    std::lock_guard<std::mutex> guard(s_WriteLock);
    if (m_IdentifierWritten.load(std::memory_order_relaxed))
        return m_Identifier;
    // The parts are measured first, so the text is made at its size in one allocation and filled by copies,
    // without growing or a temporary per part.
    size_t size = m_Name.size() + 3 + (m_ArgCount > 0 ? m_ArgCount - 1 : 0);
    for (uint32_t i = 0; i <= m_ArgCount; ++i)
        size += ArgTypeSize(i == 0 ? m_ReturnSlot : m_ArgSlots[i - 1]);
    m_Identifier.resize(size);
    char* out = m_Identifier.data();
    out = PutArgType(out, m_ReturnSlot);
    *out++ = ' ';
    out = Put(out, m_Name);
    *out++ = '(';
    for (uint32_t i = 0; i < m_ArgCount; ++i)
    {
        if (i > 0)
            *out++ = ',';
        out = PutArgType(out, m_ArgSlots[i]);
    }
    *out++ = ')';
    // A type that went between the two walks would leave the text longer than written.
    m_Identifier.resize(static_cast<size_t>(out - m_Identifier.data()));
    m_IdentifierWritten.store(true, std::memory_order_release);
    return m_Identifier;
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
        text += m_pScopeClass->GetName();
        text += "::";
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
    // Straight into the definition: every command registered at start carries a help text or two.
    if (function)
    {
        const std::string_view text = modifier.m_Text != nullptr ? modifier.m_Text : "";
        if (modifier.m_IsHelp)
            function->SetHelp(text);
        else
            function->SetShortName(text);
    }
    return function;
}
} // namespace Tovra
