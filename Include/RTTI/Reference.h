#pragma once
// A reference from one reflected object to another, stored as the target's identifier and resolved through
// the registry of live objects when used. It never keeps its target alive: a destroyed target resolves to
// nothing.

#include <memory>
#include <string>

#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class base_reference_ptr
{
public:
    base_reference_ptr() = default;
    // A copy may be another class's reference: what the cached object was checked to be stays behind.
    base_reference_ptr(const base_reference_ptr& other)
        : m_Id(other.m_Id), m_Cache(other.m_Cache), m_CachedObject(other.m_CachedObject)
    {
    }
    base_reference_ptr(base_reference_ptr&& other) noexcept
        : m_Id(other.m_Id), m_Cache(std::move(other.m_Cache)), m_CachedObject(other.m_CachedObject)
    {
        other.m_CachedObject = nullptr;
        other.m_KindChecked = false;
    }
    base_reference_ptr& operator=(const base_reference_ptr& other)
    {
        m_Id = other.m_Id;
        m_Cache = other.m_Cache;
        m_CachedObject = other.m_CachedObject;
        m_KindChecked = false;
        return *this;
    }
    base_reference_ptr& operator=(base_reference_ptr&& other) noexcept
    {
        m_Id = other.m_Id;
        m_Cache = std::move(other.m_Cache);
        m_CachedObject = other.m_CachedObject;
        m_KindChecked = false;
        other.m_CachedObject = nullptr;
        other.m_KindChecked = false;
        return *this;
    }
    explicit base_reference_ptr(const NILO_GUID& guid) : m_Id(guid) {}
    explicit base_reference_ptr(const char* text) : m_Id(ParseGuid(text)) {}
    explicit base_reference_ptr(const std::string& text) : m_Id(StringToGuid(text)) {}

    const NILO_GUID& GetId() const { return m_Id; }
    // Every way of changing the identifier drops the cached object; it is looked up again on next use.
    void SetId(const NILO_GUID& guid)
    {
        m_Id = guid;
        DropCache();
    }
    void SetIdAndInstance(const NILO_GUID& guid, uint32_t instanceWord)
    {
        m_Id = guid;
        m_Id.Instance = instanceWord;
        DropCache();
    }
    void SetInstanceWord(uint32_t instanceWord)
    {
        m_Id.Instance = instanceWord;
        DropCache();
    }
    void Set(const std::shared_ptr<CRttiClass>& object);
    void Reset()
    {
        m_Id = kNullGuid;
        DropCache();
    }
    void DropCache()
    {
        m_Cache.reset();
        m_CachedObject = nullptr;
        m_KindChecked = false;
    }
    bool IsEmpty() const { return m_Id.IsEmpty(); }
    bool HasCachedObject() const { return !m_Cache.expired(); }

    // The live target, or empty when the reference is empty or the target is gone.
    std::shared_ptr<CRttiClass> lock() const;
    // The live target without a hold on it, or null: for questions asked at every frame or hover, where a
    // hold was locked operations on the target's counts. Good only until the caller does anything that may
    // end objects.
    CRttiClass* peek() const
    {
        // A target the cache still has and that is still live is answered in place, without its counts
        // being touched: the question comes at every frame or hover.
        if (m_CachedObject != nullptr && !m_Cache.expired() && m_CachedObject->TestFlag1())
            return m_CachedObject;
        return PeekResolving();
    }

    bool operator==(const base_reference_ptr& other) const { return m_Id == other.m_Id; }
    bool operator!=(const base_reference_ptr& other) const { return !(*this == other); }

protected:
    // peek() of a target not in the cache (or gone): resolved the way of lock().
    CRttiClass* PeekResolving() const;

    NILO_GUID m_Id;
    // Whether a typed reference found m_CachedObject of its class; false whenever the cache is given anew or
    // copied, so that it never stands for an object that merely took the address of one checked before. It
    // sits in the padding after the identifier: every reflected class holding a reference keeps its size.
    mutable bool m_KindChecked = false;
    mutable std::weak_ptr<CRttiClass> m_Cache;
    // The object m_Cache was given, read only while m_Cache has not expired.
    mutable CRttiClass* m_CachedObject = nullptr;
};

static_assert(sizeof(base_reference_ptr) == 48,
              "a reference is its identifier, its padding, the weak cache and the cached address");

template <class C>
class reference_ptr : public base_reference_ptr
{
public:
    using ReferencedClass = C;
    using base_reference_ptr::base_reference_ptr;
    reference_ptr() = default;
    reference_ptr(const base_reference_ptr& other) : base_reference_ptr(other) {}
    reference_ptr(const reference_ptr& other) = default;
    reference_ptr& operator=(const reference_ptr& other) = default;
    // Points at a live object (the null reference for an empty pointer).
    template <class U>
    requires std::is_base_of_v<CRttiClass, U>
    explicit reference_ptr(const std::shared_ptr<U>& object) { Set(object); }
    // Converting from a reference to another class resolves the source as C: a target that is gone or not
    // of class C gives the null reference, even though the source had an identifier.
    template <class U>
    requires(!std::is_same_v<U, C>) explicit reference_ptr(const reference_ptr<U>& other)
    {
        Set(other.template LockAs<C>());
    }

    // The target as C; empty when it is gone or of another class (the identifier stays).
    std::shared_ptr<C> lock() const { return DynamicCast<C>(base_reference_ptr::lock()); }
    template <class T>
    std::shared_ptr<T> LockAs() const
    {
        return DynamicCast<T>(base_reference_ptr::lock());
    }
    // The target as C without a hold on it (see base_reference_ptr::peek); null when it is gone or of
    // another class.
    C* peek() const
    {
        CRttiClass* object = base_reference_ptr::peek();
        if (object == nullptr)
            return nullptr;
        // An object's class does not change while it lives: the cached target is checked once.
        if (m_KindChecked && object == m_CachedObject)
            return static_cast<C*>(object);
        if (C::GetStaticTypeInfoPtr() == nullptr || !object->IsKindOf(C::GetStaticTypeInfoPtr()))
            return nullptr;
        if (object == m_CachedObject)
            m_KindChecked = true;
        return static_cast<C*>(object);
    }
};

inline base_reference_ptr MakeReference(const NILO_GUID& guid)
{
    return base_reference_ptr(guid);
}

inline std::string ReferenceToString(const base_reference_ptr& reference)
{
    return GuidToString(reference.GetId());
}

template <class T>
inline constexpr bool kIsReference = std::is_base_of_v<base_reference_ptr, T>;
} // namespace Tovra
