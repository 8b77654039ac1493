#include "platform/Source/Threads/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Tovra
{
struct Event::SState
{
    std::mutex mutex;
    // steady_clock is CLOCK_MONOTONIC, so time-outs are not disturbed by changes of the wall clock.
    std::condition_variable signal;
    bool manualReset = false;
    bool signalled = false;
};

Event::Event() : m_State(std::make_unique<SState>())
{
}

Event::~Event()
{
    if (m_Created)
        Close();
}

bool Event::Create(bool manualReset, bool initialState)
{
    std::lock_guard<std::mutex> guard(m_State->mutex);
    m_State->manualReset = manualReset;
    m_State->signalled = initialState;
    m_Created = true;
    return m_Created;
}

void Event::Set()
{
    if (!m_Created)
        return;
    // Notify while holding the lock: a woken waiter may destroy the event as soon as it can take the lock.
    std::lock_guard<std::mutex> guard(m_State->mutex);
    m_State->signalled = true;
    if (m_State->manualReset)
        m_State->signal.notify_all();
    else
        m_State->signal.notify_one();
}

void Event::Reset()
{
    if (!m_Created)
        return;
    std::lock_guard<std::mutex> guard(m_State->mutex);
    m_State->signalled = false;
}

int32_t Event::Wait()
{
    if (!m_Created)
        return WaitTimeout;
    std::unique_lock<std::mutex> lock(m_State->mutex);
    m_State->signal.wait(lock, [this] { return m_State->signalled; });
    if (!m_State->manualReset)
        m_State->signalled = false;
    return WaitSignalled;
}

int32_t Event::WaitFor(uint32_t milliseconds)
{
    if (!m_Created)
        return WaitTimeout;
    std::unique_lock<std::mutex> lock(m_State->mutex);
    if (!m_State->signal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [this] { return m_State->signalled; }))
        return WaitTimeout;
    if (!m_State->manualReset)
        m_State->signalled = false;
    return WaitSignalled;
}

void Event::Close()
{
    std::lock_guard<std::mutex> guard(m_State->mutex);
    m_State->signalled = false;
    m_Created = false;
}
} // namespace Tovra
