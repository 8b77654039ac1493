/*
 * Forwards to a heap-held recursive mutex, which the guards enter on construction and leave on
 * destruction.
 */
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
CriticalSection::CriticalSection() : m_Section(std::make_unique<std::recursive_mutex>())
{
}

CriticalSection::~CriticalSection() = default;

void CriticalSection::Lock()
{
    m_Section->lock();
}

void CriticalSection::Unlock()
{
    m_Section->unlock();
}

bool CriticalSection::TryLock()
{
    // Succeeds again for the holding thread, and each success needs its own Unlock.
    return m_Section->try_lock();
}

ScopedLock::ScopedLock(CriticalSection& section) : m_Section(&section)
{
    m_Section->Lock();
}

ScopedLock::ScopedLock(CriticalSection* section) : m_Section(section)
{
    // A null section makes a guard that locks nothing; the destructor repeats this test.
    if (m_Section)
        m_Section->Lock();
}

ScopedLock::~ScopedLock()
{
    if (m_Section)
        m_Section->Unlock();
}
} // namespace Tovra
