#pragma once
// The engine's mutex and its scoped guard. A critical section is recursive: the thread that holds it may
// enter it again, and must leave it as often as it entered.

#include <memory>
#include <mutex>

namespace Tovra
{
class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Lock();
    void Unlock();
    // Enters only when no other thread holds the section; true when entered.
    bool TryLock();

private:
    std::unique_ptr<std::recursive_mutex> m_Section;
};

// Enters a critical section for the lifetime of the guard, so every exit path of the scope leaves it.
class ScopedLock
{
public:
    explicit ScopedLock(CriticalSection& section);
    explicit ScopedLock(CriticalSection* section);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection* m_Section;
};
} // namespace Tovra
