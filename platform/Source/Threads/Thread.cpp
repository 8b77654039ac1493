#include "platform/Source/Threads/Thread.h"

#include "platform/Source/Platform/ForkGeneration.h"

#include <atomic>
#include <cerrno>
#include <link.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace Tovra
{
struct Thread::SRecord
{
    pthread_t handle{};
    bool started = false;
    // Joined threads must not be detached when closed.
    bool joined = false;
    uint32_t id = 0;
};

namespace
{
// Lives on the starting thread's stack while Thread::Start waits for the handshake.
struct SStartRecord
{
    Thread::Routine routine;
    void* argument;
    Thread* thread;
    uint32_t* id;
    // Stands in for creating the thread suspended: the handle is recorded before the routine can run.
    std::atomic<int32_t> resumed;
    std::atomic<int32_t> started;
};

// glibc places the static thread-local storage of every module loaded at start-up at the top of each thread's
// stack, inside the size asked for. Usually that is a few kilobytes, but a runtime with large thread records
// (ThreadSanitizer's takes three quarters of a mebibyte) would leave a thread little of the stack its caller
// counted on, so that much is added to every request.
size_t StaticThreadStorageSize()
{
    static const size_t s_Size = []
    {
        size_t total = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) -> int
            {
                for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
                {
                    const ElfW(Phdr)& header = info->dlpi_phdr[i];
                    if (header.p_type == PT_TLS)
                        *static_cast<size_t*>(data) += header.p_memsz + header.p_align;
                }
                return 0;
            },
            &total);
        return total;
    }();
    return s_Size;
}

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free,
              "the handshake word is waited on as a futex");

// The starting thread sleeps in the kernel until the new one has stored its handshake, rather than polling
// with millisecond sleeps that kept every start waiting a millisecond or more.
void WaitForHandshake(std::atomic<int32_t>& word)
{
    while (word.load(std::memory_order_acquire) == 0)
        syscall(SYS_futex, reinterpret_cast<int32_t*>(&word), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
}

void* StartRoutine(void* parameter)
{
    auto* record = static_cast<SStartRecord*>(parameter);
    while (record->resumed.load(std::memory_order_acquire) == 0)
        sched_yield();
    const Thread::Routine routine = record->routine;
    void* const argument = record->argument;
    Thread* const thread = record->thread;
    *record->id = GetCurrentThreadId();
    auto* const handshake = reinterpret_cast<int32_t*>(&record->started);
    // After this store the record may vanish with the caller's stack frame: the wake below uses the word's
    // address only as the kernel's key, and a waiter that shares it later takes the wake as a spurious one.
    record->started.store(1, std::memory_order_release);
    syscall(SYS_futex, handshake, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    const uint32_t exitCode = routine(argument, thread);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(exitCode));
}
} // namespace

Thread::Thread() : m_Record(std::make_unique<SRecord>())
{
}

Thread::~Thread()
{
    // A pthread that is neither joined nor detached keeps its resources forever; the thread itself goes on.
    if (m_Record->started && !m_Record->joined)
        pthread_detach(m_Record->handle);
}

bool Thread::Start(Routine routine, uint32_t stackSize, void* argument)
{
    if (m_Record->started)
        return false;

    SStartRecord start{routine, argument, this, &m_Record->id, {0}, {0}};

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    size_t size = stackSize;
    if (size == 0)
        pthread_attr_getstacksize(&attributes, &size);
    if (size < MinimumStackSize)
        size = MinimumStackSize;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size = (size + StaticThreadStorageSize() + page - 1) / page * page;
    pthread_attr_setstacksize(&attributes, size);

    pthread_t handle{};
    const int result = pthread_create(&handle, &attributes, &StartRoutine, &start);
    pthread_attr_destroy(&attributes);
    if (result != 0)
        return false;

    m_Record->handle = handle;
    m_Record->started = true;
    m_Record->joined = false;
    start.resumed.store(1, std::memory_order_release);
    WaitForHandshake(start.started);
    return true;
}

bool Thread::IsStarted() const
{
    return m_Record->started;
}

void Thread::Join()
{
    if (!m_Record->started || m_Record->joined)
        return;
    pthread_join(m_Record->handle, nullptr);
    m_Record->joined = true;
}

uint32_t Thread::GetId() const
{
    return m_Record->id;
}

void Thread::Close()
{
    if (!m_Record->started)
        return;
    if (!m_Record->joined)
        pthread_detach(m_Record->handle);
    m_Record->handle = pthread_t{};
    m_Record->started = false;
    m_Record->joined = false;
    m_Record->id = 0;
}

void Thread::SetName(const char*)
{
}

namespace
{
// The kernel's id of the calling thread, asked for once per thread (the profiler asks at every sample). A
// forked child's one thread has an id of its own: its copy of the forking thread's answer is dropped.
struct SCachedThreadId
{
    uint32_t id = 0;
    uint32_t forkGeneration = 0;
};
thread_local SCachedThreadId t_ThreadId;
} // namespace

uint32_t GetCurrentThreadId()
{
    const uint32_t generation = GetForkGeneration();
    if (t_ThreadId.id == 0 || t_ThreadId.forkGeneration != generation)
    {
        t_ThreadId = {static_cast<uint32_t>(syscall(SYS_gettid)), generation};
    }
    return t_ThreadId.id;
}

void Sleep(uint32_t milliseconds)
{
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
} // namespace Tovra
