#pragma once
// Signatures of reflected functions and events: a type slot per return value and argument, and the interned
// signature record that makes equal signatures the same object.

#include <cstdint>
#include <memory>

#include "core/Source/RTTI/CTypeInfo.h"

namespace Tovra
{
// Qualifier bits of a type slot; fields add 0x80 for object references and 0x100 for vectors.
enum ETypeSlotFlags : uint32_t
{
    // The "const " a signature text spells before a type; registrations mark const with kSlotConst, so only a
    // parsed signature carries it.
    kSlotSpelledConst = 0x1,
    kSlotConst = 0x2,
    kSlotReference = 0x4,
    kSlotPointer = 0x10,
    kSlotSharedPointer = 0x20,
    // A pointer form no registration produces; a slot that carries it still holds no plain value.
    kSlotOtherPointer = 0x40,
    kSlotObjectReference = 0x80,
    kSlotVector = 0x100,
    // A field of any of these forms holds no value of its own: it cannot be edited or initialised as one.
    kSlotNoOwnValueMask = kSlotReference | kSlotPointer | kSlotSharedPointer | kSlotOtherPointer,
    // ...and with these, none a field's initial value can be checked against.
    kSlotNoPlainValueMask = kSlotNoOwnValueMask | kSlotObjectReference | kSlotVector,
};

struct STypeSlot
{
    uint32_t m_Flags = 0;
    std::weak_ptr<CTypeInfo> m_Type;

    bool IsResolved() const { return !m_Type.expired(); }
};

inline constexpr uint32_t kMaxFunctionArguments = 10;

class CFunctionType
{
public:
    virtual ~CFunctionType() = default;
    // True when other takes a prefix of this signature's arguments and returns the same type.
    virtual bool IsCompatible(const CFunctionType* other) const = 0;
    virtual bool IsSame(const CFunctionType* other) const = 0;
};

// A plain 96-byte image so that hashing and comparison are byte-wise.
struct SFunctionSignature
{
    uint32_t m_ArgCount = 0;
    uint32_t m_ReturnFlags = 0;
    uint32_t m_ReturnType = 0;
    struct
    {
        uint32_t m_Flags = 0;
        uint32_t m_Type = 0;
    } m_Args[kMaxFunctionArguments];
    uint32_t m_Hash = 0;
};
static_assert(sizeof(SFunctionSignature) == 96, "the signature record is 96 bytes");

// Whether two records spell the same signature: the stored hash, the return and the arguments there are.
bool IsSameSignature(const SFunctionSignature& a, const SFunctionSignature& b);

class CFunctionTypeImpl final : public CFunctionType
{
public:
    explicit CFunctionTypeImpl(const SFunctionSignature& signature) : m_Signature(signature) {}
    bool IsCompatible(const CFunctionType* other) const override;
    bool IsSame(const CFunctionType* other) const override;
    const SFunctionSignature& GetSignature() const { return m_Signature; }

private:
    SFunctionSignature m_Signature;
};

// Builds the signature record of (return slot, argument slots) and returns the interned record; empty when a
// type does not resolve, there are more than ten arguments, or the registry is gone.
std::shared_ptr<CFunctionType> GetFunctionType(const STypeSlot& returnSlot, const STypeSlot* argSlots,
                                               uint32_t argCount);
} // namespace Tovra
