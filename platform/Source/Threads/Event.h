#pragma once
// A waitable event: manual-reset events stay signalled until Reset; auto-reset events release one waiter
// and fall back to unsignalled.

#include <cstdint>
#include <memory>

namespace Tovra
{
class Event
{
public:
    // Results of Wait and WaitFor.
    static constexpr int32_t WaitSignalled = 0;
    static constexpr int32_t WaitAbandoned = 1;
    static constexpr int32_t WaitTimeout = 2;

    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the event could not be created; Set, Reset and the waits do nothing (waits report
    // WaitTimeout) on an event that is not created.
    bool Create(bool manualReset, bool initialState);
    bool IsCreated() const { return m_Created; }
    void Set();
    void Reset();
    int32_t Wait();
    int32_t WaitFor(uint32_t milliseconds);
    void Close();

private:
    struct SState;
    std::unique_ptr<SState> m_State;
    bool m_Created = false;
};
} // namespace Tovra
