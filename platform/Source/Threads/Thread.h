#pragma once
// A thread handle with a start handshake, plus sleeping and the calling thread's identifier.

#include <cstdint>
#include <memory>

namespace Tovra
{
class Thread
{
public:
    // What a thread runs; its result is the thread's exit code.
    using Routine = uint32_t (*)(void* argument, Thread* thread);

    // Stacks are never smaller than this, whatever size a caller asks for. The thread-local storage the C
    // library keeps at the top of a stack comes on top of it.
    static constexpr uint32_t MinimumStackSize = 1024 * 1024;

    Thread();
    // Frees the record only: a thread that is still running goes on (owners call Close).
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts a thread that calls routine(argument, this). 0 as stack size means the system default. Returns
    // without waiting for the new thread to run; false when the thread cannot be created.
    bool Start(Routine routine, uint32_t stackSize, void* argument);
    bool IsStarted() const;
    // Waits without limit for the thread to end.
    void Join();
    // The started thread's kernel id (0 when none is started); waits for it when the thread has not yet run.
    uint32_t GetId() const;
    // Lets go of the thread (it is not stopped) and clears handle and identifier.
    void Close();
    void SetName(const char* name);

private:
    struct SRecord;
    std::unique_ptr<SRecord> m_Record;
};

// The calling thread's identifier (the kernel's thread id).
uint32_t GetCurrentThreadId();
void Sleep(uint32_t milliseconds);
} // namespace Tovra
