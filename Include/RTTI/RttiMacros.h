#pragma once
// The two macros every reflected class uses. In the header, inside the class:
//     TV_RTTI_CLASS(CLamp, CRttiClass)
// In the .cpp, at namespace scope, with the class flags:
//     TV_RTTI_IMPLEMENT(CLamp, 0)
// and the class's own member-registration routine:
//     bool CLamp::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type) { ...; return true; }
// Abstract classes use TV_RTTI_IMPLEMENT_ABSTRACT (no create function, no placement constructor); a class
// whose reflected name differs from its C++ name uses TV_RTTI_IMPLEMENT_NAMED.

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CRttiClass;

namespace RttiDetail
{
// Sets up a freshly created object (self reference, identity, name); defined by CRttiClass.
void InitCreatedObject(const std::shared_ptr<CRttiClass>& object, const NILO_GUID& guid,
                       const std::string& name);

// The allocator of created objects: object and reference counts share one heap block, and destroying the
// object, not freeing the block (which outstanding weak references keep), gives the live count back. Objects
// built any other way (placement default instances, plain new) never touch the count.
template <class T>
struct SCreatedObjectAllocator
{
    using value_type = T;

    SCreatedObjectAllocator() = default;
    template <class U>
    SCreatedObjectAllocator(const SCreatedObjectAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* pointer, size_t count) noexcept { std::allocator<T>().deallocate(pointer, count); }
    template <class U>
    void construct(U* pointer)
    {
        ::new (static_cast<void*>(pointer)) U();
    }
    template <class U>
    void destroy(U* pointer)
    {
        pointer->~U();
        if (CClassTypeInfo* type = U::GetStaticTypeInfoPtr())
        {
            type->DecrementLiveCount();
        }
    }
    template <class U>
    bool operator==(const SCreatedObjectAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class C>
std::shared_ptr<CRttiClass> CreateObject(const NILO_GUID& guid, const std::string& name)
{
    std::shared_ptr<C> object = std::allocate_shared<C>(SCreatedObjectAllocator<C>());
    RttiDetail::InitCreatedObject(object, guid, name);
    return object;
}

template <class C>
CRttiClass* PlaceObject(void* memory)
{
    return memory != nullptr ? new (memory) C() : nullptr;
}
} // namespace RttiDetail
} // namespace Tovra

#define TV_RTTI_CLASS(ClassName, BaseName)                                                                   \
public:                                                                                                      \
    using Super = BaseName;                                                                                  \
    static const std::shared_ptr<::Tovra::CClassTypeInfo>& GetStaticTypeInfo()                               \
    {                                                                                                        \
        return s_TypeInfo;                                                                                   \
    }                                                                                                        \
    static ::Tovra::CClassTypeInfo* GetStaticTypeInfoPtr()                                                   \
    {                                                                                                        \
        return s_pTypeInfo;                                                                                  \
    }                                                                                                        \
    static std::shared_ptr<::Tovra::CTypeInfo> GetClassTypeInfo()                                            \
    {                                                                                                        \
        return s_TypeInfo;                                                                                   \
    }                                                                                                        \
    const std::shared_ptr<::Tovra::CClassTypeInfo>& GetTypeInfo() const override                             \
    {                                                                                                        \
        return s_TypeInfo;                                                                                   \
    }                                                                                                        \
    static bool SetBaseTypeRoutine(const std::shared_ptr<::Tovra::CClassTypeInfo>& type)                     \
    {                                                                                                        \
        type->SetBaseType(BaseName::GetStaticTypeInfo());                                                    \
        return true;                                                                                         \
    }                                                                                                        \
    static bool RegisterMembers(const std::shared_ptr<::Tovra::CClassTypeInfo>& type);                       \
                                                                                                             \
private:                                                                                                     \
    static const ::Tovra::SClassRoutines s_Routines;                                                         \
    static std::shared_ptr<::Tovra::CClassTypeInfo> s_TypeInfo;                                              \
    static ::Tovra::CClassTypeInfo* s_pTypeInfo;                                                             \
    static ::Tovra::CRttiRegistrar s_Registrar;                                                              \
                                                                                                             \
public:

#define TV_RTTI_IMPLEMENT_FULL(ClassName, ReflectedName, Flags, CreateFunction, PlacementFunction)           \
    constinit const ::Tovra::SClassRoutines ClassName::s_Routines{&ClassName::SetBaseTypeRoutine,            \
                                                                  &ClassName::RegisterMembers};              \
    std::shared_ptr<::Tovra::CClassTypeInfo> ClassName::s_TypeInfo = ::Tovra::CreateClassTypeInfo(           \
        ReflectedName, sizeof(ClassName), CreateFunction, PlacementFunction, &ClassName::s_Routines, Flags); \
    ::Tovra::CClassTypeInfo* ClassName::s_pTypeInfo = ClassName::s_TypeInfo.get();                           \
    ::Tovra::CRttiRegistrar ClassName::s_Registrar(ClassName::s_TypeInfo, &ClassName::s_pTypeInfo);

#define TV_RTTI_IMPLEMENT_NAMED(ClassName, ReflectedName, Flags)                                             \
    TV_RTTI_IMPLEMENT_FULL(ClassName, ReflectedName, Flags, &::Tovra::RttiDetail::CreateObject<ClassName>,   \
                           &::Tovra::RttiDetail::PlaceObject<ClassName>)

#define TV_RTTI_IMPLEMENT(ClassName, Flags) TV_RTTI_IMPLEMENT_NAMED(ClassName, #ClassName, Flags)

#define TV_RTTI_IMPLEMENT_ABSTRACT(ClassName, Flags)                                                         \
    TV_RTTI_IMPLEMENT_FULL(ClassName, #ClassName, Flags, nullptr, nullptr)
