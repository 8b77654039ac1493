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
// The started thread's kernel id, shared by the handle and the thread: a handle may be destroyed before its
// thread has run at all. The id word is waited on as a futex by a GetId that comes before the thread's first
// step; the thread wakes the kernel only when someone waits.
struct SThreadIdentity
{
    std::atomic<uint32_t> id{0};
    std::atomic<int32_t> waiters{0};
    // A forked child has none of its parent's other threads: there nobody would ever store the id.
    uint32_t forkGeneration = GetForkGeneration();
};

struct Thread::SRecord
{
    pthread_t handle{};
    bool started = false;
    // Joined threads must not be detached when closed.
    bool joined = false;
    std::shared_ptr<SThreadIdentity> identity;
};

namespace
{
// What the new thread takes over: made by Thread::Start, freed by the thread, so Start need not wait for it.
struct SStartRecord
{
    Thread::Routine routine;
    void* argument;
    Thread* thread;
    std::shared_ptr<SThreadIdentity> identity;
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

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the id word is waited on as a futex");

uint32_t WaitForId(SThreadIdentity& identity)
{
    if (identity.forkGeneration != GetForkGeneration())
        return identity.id.load();
    identity.waiters.fetch_add(1);
    uint32_t id = 0;
    while ((id = identity.id.load()) == 0)
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&identity.id), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr,
                0);
    identity.waiters.fetch_sub(1);
    return id;
}

void* StartRoutine(void* parameter)
{
    std::unique_ptr<SStartRecord> start(static_cast<SStartRecord*>(parameter));
    const Thread::Routine routine = start->routine;
    void* const argument = start->argument;
    Thread* const thread = start->thread;
    {
        const std::shared_ptr<SThreadIdentity> identity = std::move(start->identity);
        start.reset();
        // The id comes before the routine's first step, so the routine finds it through its handle. A waiter
        // counted after the store sees the id and does not sleep; one counted before it is woken.
        identity->id.store(GetCurrentThreadId());
        if (identity->waiters.load() != 0)
            syscall(SYS_futex, reinterpret_cast<uint32_t*>(&identity->id), FUTEX_WAKE_PRIVATE, INT32_MAX,
                    nullptr, nullptr, 0);
    }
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

    auto identity = std::make_shared<SThreadIdentity>();
    auto* start = new SStartRecord{routine, argument, this, identity};
    // The record says started, and the C library stores the handle, before the new thread runs: a routine
    // that closes its own handle finds both in place.
    m_Record->started = true;
    m_Record->joined = false;
    m_Record->identity = std::move(identity);
    const int result = pthread_create(&m_Record->handle, &attributes, &StartRoutine, start);
    pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        delete start;
        m_Record->handle = pthread_t{};
        m_Record->started = false;
        m_Record->identity.reset();
        return false;
    }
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
    if (!m_Record->identity)
        return 0;
    const uint32_t id = m_Record->identity->id.load(std::memory_order_acquire);
    return id != 0 ? id : WaitForId(*m_Record->identity);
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
    m_Record->identity.reset();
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
