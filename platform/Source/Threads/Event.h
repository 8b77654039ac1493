#pragma once
// A waitable event: manual-reset events stay signalled until Reset; auto-reset events release one waiter
// and fall back to unsignalled.

#include <atomic>
#include <cstdint>

struct timespec;

namespace Tovra
{
class Event
{
public:
    // Results of Wait and WaitFor.
    static constexpr int32_t WaitSignalled = 0;
    static constexpr int32_t WaitAbandoned = 1;
    static constexpr int32_t WaitTimeout = 2;

    Event() = default;
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the event could not be created; Set, Reset and the waits do nothing (waits report
    // WaitTimeout) on an event that is not created.
    bool Create(bool manualReset, bool initialState);
    bool IsCreated() const { return m_Created; }
    // Enters the kernel only when a thread sleeps on the event.
    void Set();
    void Reset();
    int32_t Wait();
    // The time-out runs on the monotonic clock, to an absolute deadline: a signal delivered to the waiting
    // thread, or a wake that finds the event taken by another waiter, does not start it again.
    int32_t WaitFor(uint32_t milliseconds);
    void Close();

private:
    // Takes the signal if the event holds it (an auto-reset event falls back to unsignalled); word is the
    // value last read, brought up to date by the attempt.
    bool TakeSignal(uint32_t& word);
    bool TakeSignal();
    // deadline: an absolute CLOCK_MONOTONIC time, or none for no limit.
    int32_t WaitUntil(const timespec* deadline);

    // One word that the waiting threads sleep on: the lowest bit is the signalled state, the rest counts
    // the threads asleep or about to sleep, so that Set knows, in the same atomic step that signals, whether
    // anyone is to be woken.
    static constexpr uint32_t kSignalled = 1;
    static constexpr uint32_t kOneWaiter = 2;
    std::atomic<uint32_t> m_Word{0};
    bool m_ManualReset = false;
    bool m_Created = false;
};
} // namespace Tovra
