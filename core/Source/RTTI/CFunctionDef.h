#pragma once
// The record of one reflected function as a class record keeps it: name, signature, identifier text and the
// function of the same name it overrides. The typed definitions that bind and call real functions derive
// from it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Source/RTTI/CFunctionType.h"

namespace Tovra
{
class CClassTypeInfo;
class CRttiClass;
class FunctionBase;
struct NILO_GUID;

// Function flags.
enum EFunctionFlags : uint32_t
{
    kFunctionFlag1 = 0x1,
    // May be called with text arguments (console commands, "log").
    kFunctionTextCallable = 0x2,
};

class CFunctionDef
{
public:
    CFunctionDef(const char* name, uint32_t flags);
    // Out of line, as the members' destruction: each signature's definition class would repeat it.
    virtual ~CFunctionDef();
    CFunctionDef(const CFunctionDef&) = delete;
    CFunctionDef& operator=(const CFunctionDef&) = delete;

    // Makes a caller for this definition (remembering the target identity for member functions) and offers it
    // to the callable; false when there is no callable or it refuses the caller's signature.
    virtual bool BindCaller(FunctionBase* callable, const NILO_GUID& target) = 0;
    bool Bind(FunctionBase* callable, const NILO_GUID& target) { return BindCaller(callable, target); }
    bool CreateCaller(FunctionBase* callable, const NILO_GUID& target)
    {
        return BindCaller(callable, target);
    }
    // The console path: converts the texts to the parameter types and calls; the result's text goes to result
    // when the function returns a value. False when the function may not be called so: a function without
    // kFunctionTextCallable is refused, except a member function called on the console's current object
    // (anyMember), since the console reaches every reflected function of the object it stands on.
    virtual bool CallWithTextArgs(const char* const* texts, uint32_t count, CRttiClass* target,
                                  std::string* result, bool anyMember = false)
    {
        (void)texts, (void)count, (void)target, (void)result, (void)anyMember;
        return false;
    }
    // Whether a console line may call the function: a command, or any member function of the current object.
    bool IsConsoleCallable(bool onCurrentObject) const
    {
        return (m_Flags & kFunctionTextCallable) != 0 || (onCurrentObject && !IsStatic());
    }
    bool CallFromText(const char* const* texts, uint32_t count, CRttiClass* target, std::string* result)
    {
        return CallWithTextArgs(texts, count, target, result);
    }
    bool CallWithStrings(const char* const* texts, uint32_t count, CRttiClass* target, std::string* result)
    {
        return CallWithTextArgs(texts, count, target, result);
    }
    // Resolves the signature; a definition that fails is never added to a class.
    virtual bool InitDef() { return false; }
    // Element 0 of args points to an SEventCallInfo, elements 1..n to the argument values; the count is not
    // checked here.
    virtual void Invoke(uint64_t count, void* const* args, CRttiClass* target) = 0;

    // True for a non-empty object whose class is kind of the scope class (free functions: any object).
    bool IsCallableOn(const CRttiClass* object) const;
    // "return Class::Name(arg,arg,)const": the form saved connections use to name a function by its class.
    std::string GetSignatureText() const;
    CClassTypeInfo* GetScopeClassPtr() const { return m_pScopeClass; }
    const STypeSlot& GetReturnSlot() const { return m_ReturnSlot; }
    const STypeSlot* GetArgSlots() const { return m_ArgSlots; }

    const std::string& GetName() const { return m_Name; }
    // "0.void Name(18.char)": the slots' flags and type names. Written at its first question: most functions
    // of a run are never looked up by it (console commands, until the console is used), so the start does not
    // write and allocate a text for each. Empty before the definition is initialised.
    const std::string& GetIdentifier() const
    {
        return m_IdentifierWritten.load(std::memory_order_acquire) ? m_Identifier : WriteIdentifier();
    }
    const std::string& GetShortName() const { return m_ShortName; }
    const std::string& GetHelp() const { return m_Help; }
    // Changes the registry generation: the console keeps its functions by name for a generation.
    void SetShortName(std::string_view text);
    void SetHelp(std::string_view text) { m_Help = text; }
    uint32_t GetFlags() const { return m_Flags; }
    uint32_t GetArgCount() const { return m_ArgCount; }
    bool IsStatic() const { return m_IsStatic; }
    bool IsConst() const { return m_IsConst; }
    bool IsInitialized() const { return m_Initialized; }
    int32_t GetUniqueNumber() const { return m_UniqueNumber; }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const { return m_FunctionType; }
    void SetOverridden(const std::shared_ptr<CFunctionDef>& function) { m_Overridden = function; }
    std::shared_ptr<CFunctionDef> GetOverridden() const { return m_Overridden.lock(); }
    std::shared_ptr<CClassTypeInfo> GetScopeClass() const { return m_ScopeClass.lock(); }
    // The class whose function table first took this function: the scope class of a member function, and the
    // class a static (free) function was registered with, which has no scope class. Saved connections name
    // their function by this class, so a static one is found again when they are loaded.
    const CClassTypeInfo* GetOwnerClassPtr() const { return m_pScopeClass ? m_pScopeClass : m_pOwnerClass; }
    void NoteOwnerClass(const CClassTypeInfo* owner)
    {
        if (!m_pOwnerClass)
            m_pOwnerClass = owner;
    }
    std::shared_ptr<CFunctionDef> GetSelf() const { return m_Self.lock(); }
    void SetSelf(const std::shared_ptr<CFunctionDef>& self) { m_Self = self; }

protected:
    // Takes the interned signature once the slots are resolved.
    bool FinishInit(const char* functionName);
    // The whole of a typed definition's initialisation, given each type's slot filler (the return type's,
    // then the reflected parameters') and, for a member function, its class's record. The same for every
    // signature, so compiled once here instead of once for every reflected function of every class.
    using SlotResolver = bool (*)(STypeSlot&);
    bool InitFromTypes(SlotResolver returnType, const SlotResolver* argTypes, uint32_t argCount,
                       bool isStatic, bool isConst, std::shared_ptr<CClassTypeInfo> (*scopeType)());

    uint32_t m_Flags;
    // Points at m_ArgSlotArray once the definition is initialised.
    const STypeSlot* m_ArgSlots = nullptr;
    // The parameters' slots a typed definition resolves, one more than the most parameters so that a
    // function without any still has an array.
    STypeSlot m_ArgSlotArray[kMaxFunctionArguments + 1];
    STypeSlot m_ReturnSlot;
    std::weak_ptr<CClassTypeInfo> m_ScopeClass;
    CClassTypeInfo* m_pScopeClass = nullptr;
    const CClassTypeInfo* m_pOwnerClass = nullptr;
    std::shared_ptr<CFunctionType> m_FunctionType;
    std::weak_ptr<CFunctionDef> m_Overridden;
    mutable std::string m_Identifier;
    mutable std::atomic<bool> m_IdentifierWritten{false};
    std::string m_Name;
    std::string m_ShortName;
    std::string m_Help;
    uint32_t m_ArgCount = 0;
    bool m_IsStatic = false;
    bool m_IsConst = false;
    bool m_Initialized = false;
    std::weak_ptr<CFunctionDef> m_Self;
    int32_t m_UniqueNumber;

private:
    const std::string& WriteIdentifier() const;
};

// "%d.%s": the slot's qualifier flags and the type's name; empty when the type does not resolve.
std::string FormatArgType(const STypeSlot& slot);

// Modifiers chained on the result of CClassTypeInfo::AddFunction; an empty pointer passes through.
std::shared_ptr<CFunctionDef> SetFunctionShortName(std::shared_ptr<CFunctionDef> function,
                                                   const std::string& text);
std::shared_ptr<CFunctionDef> SetFunctionHelp(std::shared_ptr<CFunctionDef> function,
                                              const std::string& text);

// The same modifiers in pipe form: type->AddFunction(CreateFunction("Show", &CLamp::Show)) |
// FunctionHelp("...").
struct SFunctionModifier
{
    bool m_IsHelp;
    const char* m_Text;
};
inline SFunctionModifier FunctionHelp(const char* text)
{
    return {true, text};
}
inline SFunctionModifier FunctionShortName(const char* text)
{
    return {false, text};
}
std::shared_ptr<CFunctionDef> operator|(std::shared_ptr<CFunctionDef> function,
                                        const SFunctionModifier& modifier);
// The highest unique number handed out so far.
uint32_t GetFunctionNumberCount();
} // namespace Tovra
