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
#include <type_traits>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/ObjectArena.h"

namespace Tovra
{
class CGuidReplacer;
class CRttiClass;
class IXMLNode;

namespace RttiDetail
{
// The class that declares a member, read from the type of the member's address: a class that declares none
// of that name takes its base's, and one that declares others of the name hides it.
template <class C>
C* SchemaSaveIn(void (C::*)(IXMLNode&));
template <class C>
C* FieldsSaveIn(void (C::*)(IXMLNode&, const CClassTypeInfo&));
template <class C>
C* FieldLoadIn(void (C::*)(const CClassTypeInfo&, IXMLNode&, const CGuidReplacer*));

// Whether a class declares a document save or load of its own: the copy of an object without a document
// takes the common one for granted. A friend of every reflected class, so that an override it keeps
// protected or private is seen as well.
template <class T>
struct SDocumentForm
{
    static constexpr bool Declared()
    {
        if constexpr (std::is_same_v<T, CRttiClass>)
        {
            return false;
        }
        else
        {
            bool own = false;
            if constexpr (requires { SchemaSaveIn(&T::SaveSchema); })
                own = own || std::is_same_v<decltype(SchemaSaveIn(&T::SaveSchema)), T*>;
            if constexpr (requires { FieldsSaveIn(&T::SaveFieldsXML); })
                own = own || std::is_same_v<decltype(FieldsSaveIn(&T::SaveFieldsXML)), T*>;
            if constexpr (requires { FieldLoadIn(&T::LoadField); })
                own = own || std::is_same_v<decltype(FieldLoadIn(&T::LoadField)), T*>;
            return own;
        }
    }
    static constexpr SClassRoutines With(SClassRoutines routines)
    {
        routines.m_OwnDocumentForm = Declared();
        return routines;
    }
};

// Sets up a freshly created object (self reference, identity, name); defined by CRttiClass.
void InitCreatedObject(const std::shared_ptr<CRttiClass>& object, const NILO_GUID& guid,
                       const std::string& name);

// Ends a created object's life: destroys it through its virtual destructor, then gives its class's live count
// back. Objects built any other way (placement default instances, plain new) never touch the count.
void DestroyCreatedObject(CRttiClass* object, CClassTypeInfo* (*typeOf)());

// Created objects share one heap block with their reference counts (a load makes thousands of them), and the
// blocks come in a few sizes, so that every class of a size shares one control-block type instead of each
// class compiling its own, with its virtual functions, in every batch that registers classes. Inside a load
// the blocks come from its arena, one after the other.
constexpr size_t kCreatedObjectGranule = 64;

template <size_t Size>
struct SCreatedObjectBlock
{
    // Left uninitialised: the object is built in place afterwards.
    SCreatedObjectBlock() noexcept {}
    SCreatedObjectBlock(const SCreatedObjectBlock&) = delete;
    SCreatedObjectBlock& operator=(const SCreatedObjectBlock&) = delete;
    ~SCreatedObjectBlock()
    {
        if (m_Object)
        {
            DestroyCreatedObject(m_Object, m_TypeOf);
        }
    }

    alignas(std::max_align_t) unsigned char m_Bytes[Size];
    CRttiClass* m_Object = nullptr;
    CClassTypeInfo* (*m_TypeOf)() = nullptr;
};

// A created object's reference counts lie this far before it: its block starts with them (after the control
// block's table pointer), and the allocator comes between them and the object's aligned storage. Walks over
// many objects fetch them ahead of taking a reference or asking whether an object is alive; for half the
// objects they lie on the line before the object's first.
constexpr std::ptrdiff_t kCountsBeforeCreatedObject = 24;

// Builds an object in a fresh block of that size. Shared by every class of the size, and kept out of line,
// so that the class's constructor is compiled once, in its PlaceObject, not again in every CreateObject.
// Both lie with the rest of a load's per-object code (see the note on hot functions in CMakeLists): a few
// sizes, and a few instructions for each class. The classes' constructors (PlaceObject) stay where they are.
template <size_t Size>
[[gnu::noinline, gnu::hot]] std::shared_ptr<CRttiClass>
CreateInBlock(CRttiClass* (*place)(void*), CClassTypeInfo* (*typeOf)(), const NILO_GUID& guid,
              const std::string& name)
{
    std::shared_ptr<SCreatedObjectBlock<Size>> block = std::allocate_shared<SCreatedObjectBlock<Size>>(
        SArenaAllocator<SCreatedObjectBlock<Size>>(CObjectArena::GetCurrent()));
    CRttiClass* built = place(block->m_Bytes);
    block->m_Object = built;
    block->m_TypeOf = typeOf;
    std::shared_ptr<CRttiClass> object(std::move(block), built);
    RttiDetail::InitCreatedObject(object, guid, name);
    return object;
}

// Every batch that registers classes used to compile its own copy of the block code for each size its
// classes have, with the control block's virtual functions; the sizes the engine's classes take are compiled
// once, in CRttiClass.cpp. A class of another size still gets its copy here.
// clang-format off
#define TV_RTTI_CREATED_OBJECT_GRANULES(X)                                                                   \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
    X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36)   \
    X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48)
// clang-format on
#define TV_RTTI_CREATE_IN_BLOCK_OF(Granules)                                                                 \
    template std::shared_ptr<CRttiClass> CreateInBlock<(Granules)*kCreatedObjectGranule>(                    \
        CRttiClass * (*)(void*), CClassTypeInfo * (*)(), const NILO_GUID&, const std::string&);
#define TV_RTTI_EXTERN_CREATE_IN_BLOCK_OF(Granules) extern TV_RTTI_CREATE_IN_BLOCK_OF(Granules)
TV_RTTI_CREATED_OBJECT_GRANULES(TV_RTTI_EXTERN_CREATE_IN_BLOCK_OF)
#undef TV_RTTI_EXTERN_CREATE_IN_BLOCK_OF

template <class C>
CRttiClass* PlaceObject(void* memory)
{
    return memory != nullptr ? new (memory) C() : nullptr;
}

template <class C>
[[gnu::hot]] std::shared_ptr<CRttiClass> CreateObject(const NILO_GUID& guid, const std::string& name)
{
    static_assert(alignof(C) <= alignof(std::max_align_t), "a created object's block aligns to max_align_t");
    return CreateInBlock<(sizeof(C) + kCreatedObjectGranule - 1) / kCreatedObjectGranule *
                         kCreatedObjectGranule>(&PlaceObject<C>, &C::GetStaticTypeInfoPtr, guid, name);
}
} // namespace RttiDetail
} // namespace Tovra

#define TV_RTTI_CLASS(ClassName, BaseName)                                                                   \
public:                                                                                                      \
    using Super = BaseName;                                                                                  \
    static const std::shared_ptr<::Tovra::CClassTypeInfo>& GetStaticTypeInfo()                               \
    {                                                                                                        \
        return s_TypeInfo.Get();                                                                             \
    }                                                                                                        \
    static ::Tovra::CClassTypeInfo* GetStaticTypeInfoPtr()                                                   \
    {                                                                                                        \
        return s_pTypeInfo;                                                                                  \
    }                                                                                                        \
    static std::shared_ptr<::Tovra::CTypeInfo> GetClassTypeInfo()                                            \
    {                                                                                                        \
        return s_TypeInfo.Get();                                                                             \
    }                                                                                                        \
    const std::shared_ptr<::Tovra::CClassTypeInfo>& GetTypeInfo() const override                             \
    {                                                                                                        \
        return s_TypeInfo.Get();                                                                             \
    }                                                                                                        \
    static bool RegisterMembers(const std::shared_ptr<::Tovra::CClassTypeInfo>& type);                       \
    template <class>                                                                                         \
    friend struct ::Tovra::RttiDetail::SDocumentForm;                                                        \
                                                                                                             \
protected:                                                                                                   \
    /* A derived class's routines name it as their base's record. */                                         \
    static ::Tovra::CClassRecordStatic s_TypeInfo;                                                           \
                                                                                                             \
private:                                                                                                     \
    static const ::Tovra::SClassRoutines s_Routines;                                                         \
    static ::Tovra::CClassTypeInfo* s_pTypeInfo;                                                             \
                                                                                                             \
public:

// The records of a class whose routines are given (the root class, which has no base).
#define TV_RTTI_IMPLEMENT_WITH_ROUTINES(ClassName, ReflectedName, Flags, CreateFunction, PlacementFunction,  \
                                        ...)                                                                 \
    constinit const ::Tovra::SClassRoutines ClassName::s_Routines =                                          \
        ::Tovra::RttiDetail::SDocumentForm<ClassName>::With(::Tovra::SClassRoutines{__VA_ARGS__});           \
    ::Tovra::CClassRecordStatic ClassName::s_TypeInfo(ReflectedName, sizeof(ClassName), CreateFunction,      \
                                                      PlacementFunction, &ClassName::s_Routines, Flags);     \
    ::Tovra::CClassTypeInfo* ClassName::s_pTypeInfo = ClassName::s_TypeInfo.Get().get();

#define TV_RTTI_IMPLEMENT_FULL(ClassName, ReflectedName, Flags, CreateFunction, PlacementFunction)           \
    TV_RTTI_IMPLEMENT_WITH_ROUTINES(ClassName, ReflectedName, Flags, CreateFunction, PlacementFunction,      \
                                    nullptr, &ClassName::RegisterMembers, &ClassName::Super::s_TypeInfo)

#define TV_RTTI_IMPLEMENT_NAMED(ClassName, ReflectedName, Flags)                                             \
    TV_RTTI_IMPLEMENT_FULL(ClassName, ReflectedName, Flags, &::Tovra::RttiDetail::CreateObject<ClassName>,   \
                           &::Tovra::RttiDetail::PlaceObject<ClassName>)

#define TV_RTTI_IMPLEMENT(ClassName, Flags) TV_RTTI_IMPLEMENT_NAMED(ClassName, #ClassName, Flags)

#define TV_RTTI_IMPLEMENT_ABSTRACT(ClassName, Flags)                                                         \
    TV_RTTI_IMPLEMENT_FULL(ClassName, #ClassName, Flags, nullptr, nullptr)
