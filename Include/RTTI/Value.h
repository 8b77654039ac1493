#pragma once
// Free-standing values of field types: CSimpleValue holds one value, CVectorValue a list of them. Property
// editors and fields use them to copy, edit and convert values without knowing the type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Include/RTTI/ValueCodec.h"

namespace Tovra
{
class IValue
{
public:
    virtual ~IValue() = default;
    virtual bool SetValue(const void* value, uint32_t instanceTag) = 0;
    virtual void* GetValueAddress() = 0;
    virtual std::shared_ptr<IValue> Clone() const = 0;
    virtual void RemapReferences(const CGuidReplacer& replacer) = 0;
    virtual bool FromString(const char* text, uint32_t instanceTag) = 0;
    virtual bool ToString(std::string& text) const = 0;
    virtual bool ElementToString(uint32_t /*index*/, std::string& /*text*/) const { return false; }
    virtual bool AppendFromString(const char* /*text*/) { return false; }
    virtual bool RemoveLast() { return false; }
    virtual bool InsertDefault(uint32_t /*index*/) { return false; }
    virtual bool InsertFromString(uint32_t /*index*/, const char* /*text*/) { return false; }
    virtual bool SetElementFromString(uint32_t /*index*/, const char* /*text*/) { return false; }
    virtual bool Resize(uint32_t /*count*/) { return false; }
    virtual bool RemoveAt(uint32_t /*index*/) { return false; }
    virtual bool MoveDown(uint32_t /*index*/) { return false; }
    virtual bool MoveUp(uint32_t /*index*/) { return false; }
    virtual uint32_t GetElementCount() const { return 0; }
    virtual bool GetElement(uint32_t /*index*/, void* /*value*/) const { return false; }
    virtual bool Append(const void* /*value*/) { return false; }
    virtual bool Insert(uint32_t /*index*/, const void* /*value*/) { return false; }
    virtual bool SetElement(uint32_t /*index*/, const void* /*value*/) { return false; }

    // The same operations under the names the game classes use.
    bool Set(const void* value, uint32_t instanceTag) { return SetValue(value, instanceTag); }
    void* GetData() { return GetValueAddress(); }
    void RemapGuids(const CGuidReplacer& replacer) { RemapReferences(replacer); }
    bool PushBackFromString(const char* text) { return AppendFromString(text); }
    bool PopBack() { return RemoveLast(); }
    uint32_t GetSize() const { return GetElementCount(); }
    bool PushBack(const void* value) { return Append(value); }
    bool InsertAt(uint32_t index, const void* value) { return Insert(index, value); }
};

namespace ValueDetail
{
// Shares a new value through the one control-block type of every value: made with make_shared, each value
// type compiled a control block of its own wherever a field or a value made one.
inline std::shared_ptr<IValue> Share(IValue* value)
{
    return std::shared_ptr<IValue>(value);
}
} // namespace ValueDetail

template <class T>
class CSimpleValue final : public IValue
{
public:
    CSimpleValue() = default;
    explicit CSimpleValue(const T& value) : m_Value(value) {}

    bool SetValue(const void* value, uint32_t instanceTag) override
    {
        if (value == nullptr)
        {
            return false;
        }
        SValueCodec<T>::Assign(m_Value, *static_cast<const T*>(value), instanceTag);
        return true;
    }
    void* GetValueAddress() override { return &m_Value; }
    std::shared_ptr<IValue> Clone() const override { return ValueDetail::Share(new CSimpleValue<T>(m_Value)); }
    void RemapReferences(const CGuidReplacer& replacer) override { SValueCodec<T>::Remap(m_Value, replacer); }
    bool FromString(const char* text, uint32_t instanceTag) override
    {
        return SValueCodec<T>::FromText(m_Value, text, instanceTag, nullptr);
    }
    bool ToString(std::string& text) const override { return SValueCodec<T>::ToText(m_Value, text); }

    const T& Get() const { return m_Value; }

private:
    T m_Value{};
};

// What a value does with a reference to any class, compiled once (Value.cpp): the typed value below only
// clones itself. It works on its owner's reference member, whose address the owner gives once it is built.
class CReferenceValue : public IValue
{
public:
    CReferenceValue(const CReferenceValue&) = delete;
    CReferenceValue& operator=(const CReferenceValue&) = delete;

    bool SetValue(const void* value, uint32_t instanceTag) override;
    void* GetValueAddress() override { return m_Reference; }
    void RemapReferences(const CGuidReplacer& replacer) override;
    bool FromString(const char* text, uint32_t instanceTag) override;
    bool ToString(std::string& text) const override;

protected:
    CReferenceValue() = default;
    void Attach(base_reference_ptr* reference) { m_Reference = reference; }

private:
    base_reference_ptr* m_Reference = nullptr;
};

template <class C>
class CSimpleValue<reference_ptr<C>> final : public CReferenceValue
{
public:
    CSimpleValue() { Attach(&m_Value); }
    explicit CSimpleValue(const reference_ptr<C>& value) : m_Value(value) { Attach(&m_Value); }

    std::shared_ptr<IValue> Clone() const override { return ValueDetail::Share(new CSimpleValue(m_Value)); }

    const reference_ptr<C>& Get() const { return m_Value; }

private:
    reference_ptr<C> m_Value;
};

// The list text shared by vector fields and vector values: element texts joined by "|"; reading skips empty
// pieces. There is no escape, so an element whose own text holds "|" splits.
template <class T>
struct SVectorText
{
    static void Write(const std::vector<T>& values, std::string& text)
    {
        text.clear();
        std::string element;
        for (size_t i = 0; i < values.size(); ++i)
        {
            SValueCodec<T>::ToText(values[i], element);
            if (i > 0)
            {
                text += '|';
            }
            text += element;
        }
    }

    static bool Read(std::vector<T>& values, const char* text, uint32_t instanceTag,
                     const CGuidReplacer* replacer)
    {
        if constexpr (std::is_same_v<T, char>)
        {
            return false;
        }
        values.clear();
        if (text == nullptr)
        {
            return true;
        }
        // Every piece between separators, the last one included, is read; empty pieces are skipped.
        const std::string_view all(text);
        size_t start = 0;
        while (start <= all.size())
        {
            size_t end = all.find('|', start);
            if (end == std::string_view::npos)
            {
                end = all.size();
            }
            if (end > start)
            {
                const std::string piece(all.substr(start, end - start));
                T element{};
                SValueCodec<T>::FromText(element, piece.c_str(), instanceTag, replacer);
                values.push_back(element);
            }
            start = end + 1;
        }
        return true;
    }
};

// Element edits shared by vector fields and vector values; every index is checked.
template <class T>
struct SVectorEdit
{
    static bool Insert(std::vector<T>& values, uint32_t index, const T& element)
    {
        if (index > values.size())
        {
            return false;
        }
        values.insert(values.begin() + index, element);
        return true;
    }
    static bool MoveDown(std::vector<T>& values, uint32_t index)
    {
        if (static_cast<uint64_t>(index) + 1 >= values.size())
        {
            return false;
        }
        std::swap(values[index], values[index + 1]);
        return true;
    }
    static bool MoveUp(std::vector<T>& values, uint32_t index)
    {
        if (index == 0 || index >= values.size())
        {
            return false;
        }
        std::swap(values[index - 1], values[index]);
        return true;
    }
    static bool RemoveAt(std::vector<T>& values, uint32_t index)
    {
        if (index >= values.size())
        {
            return false;
        }
        values.erase(values.begin() + index);
        return true;
    }
};

template <class T>
class CVectorValue final : public IValue
{
public:
    CVectorValue() = default;
    explicit CVectorValue(const std::vector<T>& values) : m_Values(values) {}

    // Reference elements all take the instance word and drop their cached objects.
    bool SetValue(const void* value, uint32_t instanceTag) override
    {
        if (value == nullptr)
        {
            return false;
        }
        const auto& source = *static_cast<const std::vector<T>*>(value);
        if (&source == &m_Values)
        {
            return true;
        }
        m_Values.assign(source.size(), T{});
        for (size_t i = 0; i < source.size(); ++i)
        {
            SValueCodec<T>::Assign(m_Values[i], source[i], instanceTag);
        }
        return true;
    }
    void* GetValueAddress() override { return &m_Values; }
    std::shared_ptr<IValue> Clone() const override { return ValueDetail::Share(new CVectorValue<T>(m_Values)); }
    void RemapReferences(const CGuidReplacer& replacer) override
    {
        for (T& element : m_Values)
        {
            SValueCodec<T>::Remap(element, replacer);
        }
    }
    bool FromString(const char* text, uint32_t instanceTag) override
    {
        return SVectorText<T>::Read(m_Values, text, instanceTag, nullptr);
    }
    bool ToString(std::string& text) const override
    {
        SVectorText<T>::Write(m_Values, text);
        return true;
    }
    bool ElementToString(uint32_t index, std::string& text) const override
    {
        return index < m_Values.size() && SValueCodec<T>::ToText(m_Values[index], text);
    }
    bool AppendFromString(const char* text) override
    {
        T element{};
        if (!SValueCodec<T>::FromText(element, text, 0, nullptr))
        {
            return false;
        }
        m_Values.push_back(element);
        return true;
    }
    bool RemoveLast() override
    {
        if (!m_Values.empty())
        {
            m_Values.pop_back();
        }
        return true;
    }
    bool InsertDefault(uint32_t index) override { return SVectorEdit<T>::Insert(m_Values, index, T{}); }
    bool InsertFromString(uint32_t index, const char* text) override
    {
        T element{};
        return index <= m_Values.size() && SValueCodec<T>::FromText(element, text, 0, nullptr) &&
               SVectorEdit<T>::Insert(m_Values, index, element);
    }
    bool SetElementFromString(uint32_t index, const char* text) override
    {
        return index < m_Values.size() && SValueCodec<T>::FromText(m_Values[index], text, 0, nullptr);
    }
    bool Resize(uint32_t count) override
    {
        m_Values.resize(count);
        return true;
    }
    bool RemoveAt(uint32_t index) override { return SVectorEdit<T>::RemoveAt(m_Values, index); }
    bool MoveDown(uint32_t index) override { return SVectorEdit<T>::MoveDown(m_Values, index); }
    bool MoveUp(uint32_t index) override { return SVectorEdit<T>::MoveUp(m_Values, index); }
    uint32_t GetElementCount() const override { return static_cast<uint32_t>(m_Values.size()); }
    bool GetElement(uint32_t index, void* value) const override
    {
        if (index >= m_Values.size() || value == nullptr)
        {
            return false;
        }
        *static_cast<T*>(value) = m_Values[index];
        return true;
    }
    bool Append(const void* value) override
    {
        if (value == nullptr)
        {
            return false;
        }
        m_Values.push_back(*static_cast<const T*>(value));
        return true;
    }
    bool Insert(uint32_t index, const void* value) override
    {
        return value != nullptr && SVectorEdit<T>::Insert(m_Values, index, *static_cast<const T*>(value));
    }
    bool SetElement(uint32_t index, const void* value) override
    {
        if (index >= m_Values.size() || value == nullptr)
        {
            return false;
        }
        m_Values[index] = *static_cast<const T*>(value);
        return true;
    }

    const std::vector<T>& Get() const { return m_Values; }

private:
    std::vector<T> m_Values;
};

// The element types most vector fields hold: their values are compiled once, in Value.cpp, rather than in
// every file that registers such a field (each is two dozen virtual functions).
#define TV_VECTOR_VALUE_TYPES(X)                                                                             \
    X(int32_t)                                                                                               \
    X(uint32_t)                                                                                              \
    X(float)                                                                                                 \
    X(std::string)                                                                                           \
    X(vec2)                                                                                                  \
    X(color)
#define TV_DECLARE_VECTOR_VALUE_INSTANCE(T) extern template class CVectorValue<T>;
TV_VECTOR_VALUE_TYPES(TV_DECLARE_VECTOR_VALUE_INSTANCE)
#undef TV_DECLARE_VECTOR_VALUE_INSTANCE
} // namespace Tovra
