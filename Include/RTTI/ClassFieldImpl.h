#pragma once
// The typed fields: one template family implements every field operation for a member type, through the
// value codec of that type. Registrations create them from pointers to members:
//     type->AddField(CreateField("Logic", "Speed", &CLamp::m_Speed)) | FieldDescription("...");
//     type->AddField(CreateVectorField("", "Targets", &CLamp::m_Targets));
//     type->AddField(CreateFlagField("", "Visible", &CLamp::m_BoolFields, 0x1));

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Include/RTTI/TypeInfoOf.h"
#include "Include/RTTI/Value.h"
#include "Include/RTTI/ValueCodec.h"
#include "Include/RTTI/Variant.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace FieldDetail
{
// A ring of bools whose addresses flag fields hand out as their value address; per thread, because
// objects are loaded on the loader thread too.
bool* NextFlagSlot();

// The bytes a reader has left where its stream can tell (0 where it cannot): a bound for a stored count.
uint32_t BytesLeft(IStreamReader& reader);

// A member's byte offset from the start of its object. One field class per value type serves every class
// through it: a field class per class and member type had a table of virtual functions each, hundreds of
// them, whose pointers the loader placed at every start. A pointer to a data member is that offset (the
// Itanium C++ ABI, which GCC and Clang follow), and the reflected base begins every reflected object (the
// registry checks each class's first instance), so the offset from the object's start is the offset from
// its CRttiClass.
template <class C, class T>
uint16_t MemberOffset(T C::*member)
{
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a pointer to a data member holds its offset");
    static_assert(sizeof(C) <= 0xFFFF, "field offsets are 16 bits");
    return static_cast<uint16_t>(std::bit_cast<std::ptrdiff_t>(member));
}
} // namespace FieldDetail

// Resolves the value type and gives the member's address. M is 1 for flag fields, whose value type is bool
// although the member is a word.
template <class T, int N, int M>
class cClassSimpleFieldImplBase : public CClassField
{
public:
    using CClassField::CClassField;

    bool InitField() override { return InitFieldAs<std::conditional_t<M == 1, bool, T>>(); }

protected:
    template <class V>
    bool InitFieldAs()
    {
        if (!ResolveTypeInfo<V>(m_ValueType))
        {
            TV_LOG_ERROR(0, "Can't init field %s type", GetFullName().data());
            return false;
        }
        return Init();
    }

    // Members lie at the field's offset from the object's start; fields that reach a value another way
    // (through a record pointer, into a table entry) give its address themselves.
    void* GetMemberAddress(const CRttiClass* object) const override
    {
        return object != nullptr
                   ? const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(object)) + m_MemberOffset
                   : nullptr;
    }

    T* Member(const CRttiClass* object) const { return static_cast<T*>(GetMemberAddress(object)); }
    // The member of an object the caller may change: every write, load and writable view of a field comes
    // here, so answers kept against the object state stamp are worked out again.
    T* Member(CRttiClass* object) const
    {
        ChangeObjectStateStamp();
        return static_cast<T*>(GetMemberAddress(object));
    }
    void RememberOffset(const CRttiClass* object)
    {
        const auto* member = reinterpret_cast<const unsigned char*>(GetMemberAddress(object));
        const auto* base = reinterpret_cast<const unsigned char*>(object);
        if (member != nullptr && member >= base && member - base <= 0xFFFF)
        {
            SetMemberOffset(static_cast<uint16_t>(member - base));
        }
    }
};

template <class T, int N>
class cClassSimpleFieldImpl : public cClassSimpleFieldImplBase<T, N, 0>
{
    using Codec = SValueCodec<T>;
    using Base = cClassSimpleFieldImplBase<T, N, 0>;

public:
    cClassSimpleFieldImpl(std::string_view groupPath, std::string_view name, uint16_t memberOffset)
        : Base(groupPath, name, memberOffset)
    {
        static_assert(Codec::kIsStored, "a field of this type would never be saved: give its value codec a "
                                        "text and a binary form");
        this->m_SizeHint = Codec::kSizeHint;
    }

    bool IsDefault(const CRttiClass* object) const override
    {
        const T* member = this->Member(object);
        return member == nullptr || Codec::Equal(*member, m_Default);
    }
    bool IsEqualToVariant(const CRttiClass* object, const IVariant& variant) const override
    {
        const T* member = this->Member(object);
        if (member == nullptr)
        {
            // A member reached through a pointer that is not there counts as matching anything.
            return N == 1 && object != nullptr;
        }
        return Codec::EqualsVariant(*member, variant);
    }
    bool IsEqual(const CRttiClass* object, const CClassField* field, const CRttiClass* other) const override
    {
        if (field != this || object == nullptr || other == nullptr)
        {
            return false;
        }
        const T* a = this->Member(object);
        const T* b = this->Member(other);
        return a != nullptr && b != nullptr && Codec::Equal(*a, *b);
    }
    void* GetValueAddress(CRttiClass* object) const override { return this->Member(object); }
    bool SetValue(CRttiClass* object, const void* value, uint32_t instanceTag) const override
    {
        T* member = this->Member(object);
        if (member == nullptr || value == nullptr)
        {
            return false;
        }
        Codec::Assign(*member, *static_cast<const T*>(value), instanceTag);
        return true;
    }
    void RemapReferences(CRttiClass* object, const CGuidReplacer& replacer) const override
    {
        if (T* member = this->Member(object))
        {
            Codec::Remap(*member, replacer);
        }
    }
    bool SetFromVariant(CRttiClass* object, const IVariant& variant, uint32_t instanceTag) const override
    {
        T* member = this->Member(object);
        return member != nullptr && Codec::FromVariant(*member, variant, instanceTag);
    }
    bool LoadFromString(CRttiClass* object, const char* text, uint32_t instanceTag,
                        const CGuidReplacer* replacer) const override
    {
        T* member = this->Member(object);
        return member != nullptr && Codec::FromText(*member, text, instanceTag, replacer);
    }
    bool SetFromString(CRttiClass* object, const char* text, uint32_t instanceTag) const override
    {
        return LoadFromString(object, text, instanceTag, nullptr);
    }
    std::unique_ptr<IVariant> CreateVariant(CRttiClass* object) const override
    {
        T* member = this->Member(object);
        return member != nullptr ? std::make_unique<CVariantImpl<T>>(member) : nullptr;
    }
    bool ToString(const CRttiClass* object, std::string& text) const override
    {
        const T* member = this->Member(object);
        return member != nullptr && Codec::ToText(*member, text);
    }
    std::shared_ptr<IValue> CreateValue() const override { return ValueDetail::Share(new CSimpleValue<T>()); }
    bool StoreDefault(const CRttiClass* object) override
    {
        if (object == nullptr)
        {
            return false;
        }
        if constexpr (N == 0)
        {
            this->RememberOffset(object);
        }
        const T* member = this->Member(object);
        if (member == nullptr)
        {
            return false;
        }
        // A reference's class default is always the empty reference.
        if constexpr (!Codec::kIsRef)
        {
            m_Default = *member;
        }
        return true;
    }
    uint32_t LoadBinary(CRttiClass* object, IStreamReader& reader) const override
    {
        T* member = this->Member(object);
        if (member == nullptr && N == 1 && object != nullptr)
        {
            // Keeps the stream in step although there is nowhere to store the value.
            T scratch{};
            return Codec::Read(reader, scratch);
        }
        return member != nullptr ? Codec::Read(reader, *member) : 0;
    }
    bool LoadFromBytes(CRttiClass* object, const uint8_t* bytes, uint32_t length) const override
    {
        T* member = this->Member(object);
        return member != nullptr && Codec::ReadFromBytes(bytes, length, *member);
    }
    uint32_t SaveBinary(const CRttiClass* object, IStreamWriter& writer) const override
    {
        const T* member = this->Member(object);
        if (member == nullptr && N == 1 && object != nullptr)
        {
            return Codec::Write(writer, m_Default);
        }
        return member != nullptr ? Codec::Write(writer, *member) : 0;
    }

    const T& GetDefault() const { return m_Default; }

private:
    T m_Default{};
};

// The value types most classes have fields of are compiled once, in ClassFieldInstances.cpp, rather than
// in every registration routine's file: each is a dozen virtual functions, with a variant and a value type.
#define TV_FIELD_VALUE_TYPES(X)                                                                              \
    X(bool)                                                                                                  \
    X(int32_t)                                                                                               \
    X(uint32_t)                                                                                              \
    X(float)                                                                                                 \
    X(std::string)                                                                                           \
    X(vec2)                                                                                                  \
    X(color)                                                                                                 \
    X(base_reference_ptr)
#define TV_DECLARE_FIELD_INSTANCES(T)                                                                        \
    extern template class cClassSimpleFieldImplBase<T, 0, 0>;                                                \
    extern template class cClassSimpleFieldImpl<T, 0>;
TV_FIELD_VALUE_TYPES(TV_DECLARE_FIELD_INSTANCES)
#undef TV_DECLARE_FIELD_INSTANCES

// A reference field to objects of class C is the untyped reference field, compiled once, that knows its
// target class: only resolving its value type and making a value of its own type depend on C. The member is
// a reference_ptr<C>, whose untyped base lies at its address.
template <class C, int N>
class cClassSimpleFieldImpl<reference_ptr<C>, N> : public cClassSimpleFieldImpl<base_reference_ptr, N>
{
    using Base = cClassSimpleFieldImpl<base_reference_ptr, N>;
    static_assert(std::is_standard_layout_v<reference_ptr<C>> && sizeof(reference_ptr<C>) == sizeof(base_reference_ptr),
                  "the untyped field reaches the member through its base at the same address");

public:
    using Base::Base;

    bool InitField() override { return this->template InitFieldAs<reference_ptr<C>>(); }
    std::shared_ptr<IValue> CreateValue() const override
    {
        return ValueDetail::Share(new CSimpleValue<reference_ptr<C>>());
    }
};

// A member inside a record that the object reaches through a pointer (N = 1): absent while the pointer is
// null. The member offset is that of the pointer, the inner offset that of the value inside the record.
template <class C, class R, class T>
class cIndirectFieldImpl final : public cClassSimpleFieldImpl<T, 1>
{
public:
    cIndirectFieldImpl(std::string_view groupPath, std::string_view name, R* C::*pointer, T R::*inner)
        : cClassSimpleFieldImpl<T, 1>(groupPath, name, 0), m_Pointer(pointer), m_Inner(inner)
    {
    }
    void* GetMemberAddress(const CRttiClass* object) const override
    {
        if (object == nullptr)
        {
            return nullptr;
        }
        R* record = static_cast<const C*>(object)->*m_Pointer;
        return record != nullptr ? &(record->*m_Inner) : nullptr;
    }

private:
    R* C::*m_Pointer;
    T R::*m_Inner;
};

template <class T, int N>
class cClassFlagFieldImpl;

// A bool kept as one bit of an unsigned word (usually the object's bool-field word).
template <>
class cClassFlagFieldImpl<unsigned int, 0> : public cClassSimpleFieldImplBase<unsigned int, 0, 1>
{
    using Base = cClassSimpleFieldImplBase<unsigned int, 0, 1>;

public:
    cClassFlagFieldImpl(std::string_view groupPath, std::string_view name, uint16_t memberOffset,
                        uint32_t mask)
        : Base(groupPath, name, memberOffset)
    {
        m_BitMask = mask;
        m_Flags |= kFieldFlagBit;
    }

    bool IsDefault(const CRttiClass* object) const override { return Value(object) == m_Default; }
    bool IsEqualToVariant(const CRttiClass* object, const IVariant& variant) const override
    {
        bool value = false;
        return variant.GetBool(value) && value == Value(object);
    }
    bool IsEqual(const CRttiClass* object, const CClassField* field, const CRttiClass* other) const override
    {
        if (field != this || object == nullptr || other == nullptr)
        {
            return false;
        }
        return (*Member(object) & m_BitMask) == (*Member(other) & m_BitMask);
    }
    void* GetValueAddress(CRttiClass* object) const override
    {
        bool* slot = FieldDetail::NextFlagSlot();
        *slot = Value(object);
        return slot;
    }
    bool SetValue(CRttiClass* object, const void* value, uint32_t /*instanceTag*/) const override
    {
        if (value == nullptr || object == nullptr)
        {
            return false;
        }
        Assign(object, *static_cast<const bool*>(value));
        return true;
    }
    bool SetFromVariant(CRttiClass* object, const IVariant& variant, uint32_t /*instanceTag*/) const override
    {
        bool value = false;
        if (object == nullptr || !variant.GetBool(value))
        {
            return false;
        }
        Assign(object, value);
        return true;
    }
    bool LoadFromString(CRttiClass* object, const char* text, uint32_t /*instanceTag*/,
                        const CGuidReplacer* /*replacer*/) const override
    {
        if (object == nullptr)
        {
            return false;
        }
        Assign(object, StringToBool(text != nullptr ? text : ""));
        return true;
    }
    bool SetFromString(CRttiClass* object, const char* text, uint32_t instanceTag) const override
    {
        return LoadFromString(object, text, instanceTag, nullptr);
    }
    std::unique_ptr<IVariant> CreateVariant(CRttiClass* object) const override
    {
        return object != nullptr ? std::make_unique<CFlagVariantImpl<unsigned int>>(Member(object), m_BitMask)
                                 : nullptr;
    }
    bool ToString(const CRttiClass* object, std::string& text) const override
    {
        text = BoolToString(Value(object));
        return object != nullptr;
    }
    std::shared_ptr<IValue> CreateValue() const override { return ValueDetail::Share(new CSimpleValue<bool>()); }
    bool StoreDefault(const CRttiClass* object) override
    {
        if (object == nullptr)
        {
            return false;
        }
        RememberOffset(object);
        m_Default = Value(object);
        return true;
    }
    const void* GetConstValueAddress(const CRttiClass* object) const override { return Member(object); }

private:
    bool Value(const CRttiClass* object) const
    {
        const unsigned int* word = Member(object);
        return word != nullptr && (*word & m_BitMask) != 0;
    }
    void Assign(CRttiClass* object, bool on) const
    {
        unsigned int* word = Member(object);
        *word = on ? (*word | m_BitMask) : (*word & ~m_BitMask);
    }

    bool m_Default = false;
};

template <class V, int N>
class cClassVectorFieldImpl;

// A std::vector member with element operations. Its class default is the empty vector.
template <class T>
class cClassVectorFieldImpl<std::vector<T>, 0> : public cClassSimpleFieldImplBase<std::vector<T>, 0, 0>
{
    using Codec = SValueCodec<T>;
    using Base = cClassSimpleFieldImplBase<std::vector<T>, 0, 0>;
    using Edit = SVectorEdit<T>;

public:
    cClassVectorFieldImpl(std::string_view groupPath, std::string_view name, uint16_t memberOffset)
        : Base(groupPath, name, memberOffset)
    {
        static_assert(Codec::kIsStored, "a vector of this type would never be saved: give its value codec a "
                                        "text and a binary form");
        this->m_SizeHint = kVariableSizeHint;
    }

    bool IsVector() const override { return true; }
    bool IsDefault(const CRttiClass* object) const override
    {
        const auto* values = this->Member(object);
        return values == nullptr || values->empty();
    }
    void* GetValueAddress(CRttiClass* object) const override { return this->Member(object); }
    // Reference elements all take the instance word and drop their cached objects.
    bool SetValue(CRttiClass* object, const void* value, uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr || value == nullptr)
        {
            return false;
        }
        const auto& source = *static_cast<const std::vector<T>*>(value);
        if (&source == values)
        {
            if constexpr (Codec::kIsRef)
            {
                for (T& element : *values)
                {
                    element.SetInstanceWord(instanceTag);
                }
            }
            return true;
        }
        values->assign(source.size(), T{});
        for (size_t i = 0; i < source.size(); ++i)
        {
            Codec::Assign((*values)[i], source[i], instanceTag);
        }
        return true;
    }
    void RemapReferences(CRttiClass* object, const CGuidReplacer& replacer) const override
    {
        if (auto* values = this->Member(object))
        {
            for (T& element : *values)
            {
                Codec::Remap(element, replacer);
            }
        }
    }
    bool LoadFromString(CRttiClass* object, const char* text, uint32_t instanceTag,
                        const CGuidReplacer* replacer) const override
    {
        auto* values = this->Member(object);
        return values != nullptr && SVectorText<T>::Read(*values, text, instanceTag, replacer);
    }
    bool SetFromString(CRttiClass* object, const char* text, uint32_t instanceTag) const override
    {
        return LoadFromString(object, text, instanceTag, nullptr);
    }
    bool ToString(const CRttiClass* object, std::string& text) const override
    {
        const auto* values = this->Member(object);
        if (values == nullptr)
        {
            return false;
        }
        SVectorText<T>::Write(*values, text);
        return true;
    }
    std::shared_ptr<IValue> CreateValue() const override { return ValueDetail::Share(new CVectorValue<T>()); }
    bool StoreDefault(const CRttiClass* object) override
    {
        this->RememberOffset(object);
        return false;
    }
    // The stored count is not trusted: elements are read one by one until the count is reached or the
    // stream runs short, so a damaged count cannot make the vector allocate what the data does not hold.
    uint32_t LoadBinary(CRttiClass* object, IStreamReader& reader) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr)
        {
            return 0;
        }
        uint32_t count = 0;
        uint32_t total = reader.Read(count);
        values->clear();
        if (total < sizeof count)
        {
            return total;
        }
        // Elements of a fixed size cannot outnumber the bytes left for them: the list takes one block for the
        // count the value holds, instead of growing by copies (a reference list of a dozen is four blocks
        // and three copies of the list), and a damaged count reserves no more than the value could hold.
        if constexpr (Codec::kSizeHint != kVariableSizeHint)
        {
            if (count > 1 && values->capacity() < count)
            {
                values->reserve(std::min<uint32_t>(count, FieldDetail::BytesLeft(reader) / Codec::kSizeHint));
            }
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            T element{};
            const uint32_t read = Codec::Read(reader, element);
            const bool fixedSize = Codec::kSizeHint != kVariableSizeHint;
            if (read == 0 || (fixedSize && read < Codec::kSizeHint))
            {
                break;
            }
            total += read;
            values->push_back(element);
        }
        return total;
    }
    uint32_t LoadElementBinary(CRttiClass* object, IStreamReader& reader) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr)
        {
            return 0;
        }
        T element{};
        const uint32_t read = Codec::Read(reader, element);
        values->push_back(element);
        return read;
    }
    uint32_t SaveBinary(const CRttiClass* object, IStreamWriter& writer) const override
    {
        const auto* values = this->Member(object);
        if (values == nullptr)
        {
            return 0;
        }
        uint32_t total = writer.Write(static_cast<uint32_t>(values->size()));
        for (const T& element : *values)
        {
            total += Codec::Write(writer, element);
        }
        return total;
    }

    bool InsertDefaultElement(CRttiClass* object, uint32_t index) const override
    {
        auto* values = this->Member(object);
        return values != nullptr && Edit::Insert(*values, index, T{});
    }
    bool InsertElementFromString(CRttiClass* object, uint32_t index, const char* text,
                                 uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        T element{};
        return values != nullptr && index <= values->size() &&
               Codec::FromText(element, text, instanceTag, nullptr) && Edit::Insert(*values, index, element);
    }
    bool InsertElement(CRttiClass* object, uint32_t index, const void* value,
                       uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr || value == nullptr)
        {
            return false;
        }
        T element{};
        Codec::Assign(element, *static_cast<const T*>(value), instanceTag);
        return Edit::Insert(*values, index, element);
    }
    bool AppendElementFromString(CRttiClass* object, const char* text, uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        T element{};
        if (values == nullptr || !Codec::FromText(element, text, instanceTag, nullptr))
        {
            return false;
        }
        values->push_back(element);
        return true;
    }
    bool AppendElement(CRttiClass* object, const void* value, uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr || value == nullptr)
        {
            return false;
        }
        T element{};
        Codec::Assign(element, *static_cast<const T*>(value), instanceTag);
        values->push_back(element);
        return true;
    }
    bool SetElementFromString(CRttiClass* object, uint32_t index, const char* text,
                              uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        return values != nullptr && index < values->size() &&
               Codec::FromText((*values)[index], text, instanceTag, nullptr);
    }
    bool SetElement(CRttiClass* object, uint32_t index, const void* value,
                    uint32_t instanceTag) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr || value == nullptr || index >= values->size())
        {
            return false;
        }
        Codec::Assign((*values)[index], *static_cast<const T*>(value), instanceTag);
        return true;
    }
    bool ElementToString(const CRttiClass* object, uint32_t index, std::string& text) const override
    {
        const auto* values = this->Member(object);
        return values != nullptr && index < values->size() && Codec::ToText((*values)[index], text);
    }
    bool GetElement(const CRttiClass* object, uint32_t index, void* value) const override
    {
        const auto* values = this->Member(object);
        if (values == nullptr || value == nullptr || index >= values->size())
        {
            return false;
        }
        *static_cast<T*>(value) = (*values)[index];
        return true;
    }
    bool RemoveLastElement(CRttiClass* object) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr)
        {
            return false;
        }
        if (!values->empty())
        {
            values->pop_back();
        }
        return true;
    }
    bool ResizeElements(CRttiClass* object, uint32_t count) const override
    {
        auto* values = this->Member(object);
        if (values == nullptr)
        {
            return false;
        }
        values->resize(count);
        return true;
    }
    bool RemoveElement(CRttiClass* object, uint32_t index) const override
    {
        auto* values = this->Member(object);
        return values != nullptr && Edit::RemoveAt(*values, index);
    }
    bool MoveElementDown(CRttiClass* object, uint32_t index) const override
    {
        auto* values = this->Member(object);
        return values != nullptr && Edit::MoveDown(*values, index);
    }
    bool MoveElementUp(CRttiClass* object, uint32_t index) const override
    {
        auto* values = this->Member(object);
        return values != nullptr && Edit::MoveUp(*values, index);
    }
    uint32_t GetElementCount(const CRttiClass* object) const override
    {
        const auto* values = this->Member(object);
        return values != nullptr ? static_cast<uint32_t>(values->size()) : 0;
    }
};

// The vector fields of the common element types, compiled once in ClassFieldInstances.cpp (as the simple
// fields above).
#define TV_DECLARE_VECTOR_FIELD_INSTANCES(T)                                                                 \
    extern template class cClassSimpleFieldImplBase<std::vector<T>, 0, 0>;                                   \
    extern template class cClassVectorFieldImpl<std::vector<T>, 0>;
TV_VECTOR_VALUE_TYPES(TV_DECLARE_VECTOR_FIELD_INSTANCES)
#undef TV_DECLARE_VECTOR_FIELD_INSTANCES

template <class C, class T>
std::shared_ptr<CClassField> CreateVectorField(std::string_view groupPath, std::string_view name,
                                               std::vector<T> C::*member)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    static_assert(!std::is_same_v<T, bool>, "a vector of bool has no addressable elements");
    return FieldDetail::MakeField<cClassVectorFieldImpl<std::vector<T>, 0>>(groupPath, name,
                                                                          FieldDetail::MemberOffset(member));
}

template <class C, class T>
std::shared_ptr<CClassField> CreateField(std::string_view groupPath, std::string_view name, T C::*member)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    if constexpr (SIsStdVector<T>::value)
    {
        return CreateVectorField(groupPath, name, member);
    }
    else
    {
        return FieldDetail::MakeField<cClassSimpleFieldImpl<T, 0>>(groupPath, name,
                                                                   FieldDetail::MemberOffset(member));
    }
}

// One element of an array member as a field of its own, for classes whose files name each slot ("Label1" to
// "Label5"): CreateElementField("", "Label2", &CDial::m_Labels, 1).
template <class C, class T, size_t N>
std::shared_ptr<CClassField> CreateElementField(std::string_view groupPath, std::string_view name,
                                                T (C::*array)[N], size_t index)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    static_assert(!SIsStdVector<T>::value, "an element field holds one value");
    const size_t offset = FieldDetail::MemberOffset(array) + (index < N ? index : N - 1) * sizeof(T);
    return FieldDetail::MakeField<cClassSimpleFieldImpl<T, 0>>(groupPath, name, static_cast<uint16_t>(offset));
}

// A value inside a record the object holds by pointer: CreateIndirectField("Visible rect", "Top left",
// &CScene::m_pVisibleRect, &SVisibleRect::m_TopLeft).
template <class C, class R, class T>
std::shared_ptr<CClassField> CreateIndirectField(std::string_view groupPath, std::string_view name,
                                                 R* C::*pointer, T R::*inner)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    static_assert(std::is_same_v<T, vec2>, "only vec2 members are reached through a record pointer");
    return FieldDetail::MakeField<cIndirectFieldImpl<C, R, T>>(groupPath, name, pointer, inner);
}

template <class C>
std::shared_ptr<CClassField> CreateFlagField(std::string_view groupPath, std::string_view name,
                                             unsigned int C::*member, uint32_t mask)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    return FieldDetail::MakeField<cClassFlagFieldImpl<unsigned int, 0>>(
        groupPath, name, FieldDetail::MemberOffset(member), mask);
}
} // namespace Tovra
