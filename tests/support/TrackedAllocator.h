#pragma once
// An allocator that reports when its block is given back, for tests that an object's memory does not
// outlive it: std::allocate_shared puts the object and its reference counts in one block, which goes only
// when the last weak reference to the object does, so a registry that keeps a weak reference to what died
// keeps all of it.

#include <cstddef>
#include <memory>

namespace Tovra::Test
{
template <typename T>
struct STrackedAllocator
{
    using value_type = T;
    explicit STrackedAllocator(bool* freed) : m_Freed(freed) {}
    template <typename U>
    STrackedAllocator(const STrackedAllocator<U>& other) : m_Freed(other.m_Freed)
    {
    }
    T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* block, size_t count)
    {
        *m_Freed = true;
        std::allocator<T>().deallocate(block, count);
    }
    template <typename U>
    bool operator==(const STrackedAllocator<U>& other) const
    {
        return m_Freed == other.m_Freed;
    }
    bool* m_Freed;
};
} // namespace Tovra::Test
