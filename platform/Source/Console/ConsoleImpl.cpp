#include "platform/Source/Console/ConsoleImpl.h"

#include "platform/Source/Platform/ForkGeneration.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>

#include <unistd.h>

namespace Tovra
{
namespace
{
// The process's id, asked for once, as every message checks it; a forked child asks again before it uses it.
std::atomic<int> g_ProcessId{0};
std::atomic<uint32_t> g_ProcessIdForkGeneration{0};

int CurrentProcessId()
{
    const uint32_t generation = GetForkGeneration();
    int id = g_ProcessId.load(std::memory_order_relaxed);
    if (id == 0 || g_ProcessIdForkGeneration.load(std::memory_order_relaxed) != generation)
    {
        id = static_cast<int>(getpid());
        g_ProcessIdForkGeneration.store(generation, std::memory_order_relaxed);
        g_ProcessId.store(id, std::memory_order_relaxed);
    }
    return id;
}

uint64_t NowMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

char LevelLetter(int32_t level)
{
    switch (level)
    {
    case 0:
        return 'E';
    case 1:
        return 'W';
    case 2:
        return 'I';
    case 3:
        return 'D';
    case 4:
        return '#';
    default:
        return ' ';
    }
}
} // namespace

ConsoleImpl::ConsoleImpl() : m_OwnerProcess(CurrentProcessId())
{
    // Room for a start's lines at once: grown by doubling, the text was copied into a fresh buffer five
    // times over before the first frame. Reserved pages are touched only as lines fill them.
    m_Text.reserve(kReservedText);
}

ConsoleImpl::~ConsoleImpl()
{
    if (CurrentProcessId() != m_OwnerProcess)
    {
        // A child may have been forked while the console thread was taking a message off the queue or adding
        // to the shown text: it holds them half changed (the node freed, the pointer not yet moved), so
        // destroying them here freed a block twice. They are abandoned with the thread's state, let go of
        // whole without being walked, and kept reachable so that the leak check of the child does not report
        // what it was made to abandon. Nothing is allocated or freed on the way: the fork may have come while
        // another thread held the allocator's lock, which the child then waits for for ever (the sanitizer
        // build's allocator is not readied for a fork as glibc's is; moving the queue out into a new block
        // hung a child so).
        constexpr size_t kKept = 3 * 16;
        [[maybe_unused]] static void* volatile s_Abandoned[kKept] = {};
        static std::atomic<size_t> s_AbandonedCount{0};
        void* const parts[] = {m_ThreadState.release(), m_QueueOwner.release(), m_TextOwner.release()};
        const size_t at = s_AbandonedCount.fetch_add(std::size(parts));
        for (size_t i = 0; i < std::size(parts) && at + i < kKept; ++i)
            s_Abandoned[at + i] = parts[i];
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_SlotLock);
        m_Closing = true;
        m_Paused = false;
    }
    m_Posted.notify_all();
    m_SlotFreed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool ConsoleImpl::Start()
{
    // Not waited for: messages posted before the thread runs wait in the ring like any others, and waiting
    // cost the starting thread (the logger's first message) a sleep and a switch.
    std::lock_guard<std::mutex> lock(m_SlotLock);
    m_StartTick = NowMs();
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void ConsoleImpl::Run()
{
    std::unique_lock<std::mutex> lock(m_SlotLock);
    for (;;)
    {
        m_Posted.wait(lock, [this] { return m_Closing || (!m_Paused && !m_Queue.empty()); });
        if (m_Queue.empty() && m_Closing)
            return;
        if (m_Paused && !m_Closing)
            continue;
        // Messages come in bursts (a start logs a couple of hundred lines in a few milliseconds): woken for
        // each, this thread cost a switch and the logging thread a system call per line. A burst is gathered
        // for a moment and shown at once; a full gathering, a flush, a pause or the end cut the wait short.
        m_Gathering = true;
        m_Posted.wait_for(lock, kGatherTime,
                          [this] {
                              return m_Closing || m_Paused || m_Flushing > 0 ||
                                     m_FreeCount <= kSlotCount - kGatherCount;
                          });
        m_Gathering = false;
        while (!m_Queue.empty() && (!m_Paused || m_Closing))
        {
            // The texts stay in the ring until they are shown, so they are read in place, without the lock.
            // What is queued is shown as one batch: taking the lock again for each message made the logging
            // thread, posting the rest of its burst meanwhile, meet it taken and wait in the kernel.
            SPosted batch[kSlotCount];
            const size_t count = std::min(m_Queue.size(), std::size(batch));
            std::copy_n(m_Queue.begin(), count, batch);
            lock.unlock();
            Append(batch, count);
            lock.lock();
            m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(count));
            m_FreeCount += static_cast<int>(count);
            m_SlotFreed.notify_all();
        }
    }
}

size_t ConsoleImpl::FindRoom(size_t head, std::optional<size_t> tail, size_t size)
{
    if (size > kRingBytes)
        return kRingBytes;
    // An empty ring starts again at its beginning.
    if (!tail)
        return 0;
    if (head >= *tail)
    {
        if (head + size <= kRingBytes)
            return head;
        return size < *tail ? 0 : kRingBytes;
    }
    return head + size < *tail ? head : kRingBytes;
}

void ConsoleImpl::PostLogMessage(const char*, int32_t, const char*, int32_t level, int32_t verbosity,
                                 const char* message)
{
    // A forked child has no console thread, and the slot lock may have been copied while held: posting there
    // would wait for ever once the ring filled, so the child's messages go only to the other sinks.
    if (CurrentProcessId() != m_OwnerProcess)
        return;
    if (message == nullptr)
        message = "";
    const size_t length = strnlen(message, kMessageLength - 1);
    std::unique_lock<std::mutex> lock(m_SlotLock);
    // A burst larger than the ring waits here until the console has shown some of it.
    size_t offset = kRingBytes;
    m_SlotFreed.wait(lock,
                     [&]
                     {
                         if (m_Closing)
                             return true;
                         const std::optional<size_t> tail =
                             m_Queue.empty() ? std::nullopt : std::optional<size_t>(m_Queue.front().m_Offset);
                         offset = m_FreeCount > 0 ? FindRoom(m_Head, tail, length + 1) : kRingBytes;
                         return offset != kRingBytes;
                     });
    if (m_Closing)
        return;
    std::memcpy(m_Ring + offset, message, length);
    m_Ring[offset + length] = '\0';
    m_Head = offset + length + 1;
    --m_FreeCount;
    m_Queue.push_back(SPosted{static_cast<uint32_t>(offset), level, verbosity});
    // A console gathering a burst is woken only once the gathering is full. Woken with the lock still held,
    // it would wake only to wait for the lock, and this thread would pay a second system call to hand it over.
    const bool wake = !m_Gathering || m_FreeCount <= kSlotCount - kGatherCount;
    lock.unlock();
    if (wake)
        m_Posted.notify_all();
}

std::string ConsoleImpl::FormatLine(uint64_t elapsedMs, int32_t level, int32_t verbosity, const char* message)
{
    std::string line;
    AppendLine(line, elapsedMs, level, verbosity, message);
    return line;
}

void ConsoleImpl::AppendLine(std::string& text, uint64_t elapsedMs, int32_t level, int32_t verbosity,
                             const char* message)
{
    char stamp[kLogStampSize];
    text.append(stamp, WriteLogStamp(stamp, elapsedMs, LevelLetter(level), verbosity));
    text += message;
    text += "\r\n";
}

void ConsoleImpl::Append(const SPosted* posted, size_t count)
{
    std::lock_guard<std::mutex> lock(m_DisplayLock);
    for (size_t i = 0; i < count; ++i)
    {
        AppendLine(m_Text, NowMs() - m_StartTick, posted[i].m_Level, posted[i].m_Verbosity, m_Ring + posted[i].m_Offset);
        // Trimmed by a quarter at a time, so that a long run does not move the whole text for every line.
        if (m_Text.size() > kLargestText)
            m_Text.erase(0, m_Text.size() - kLargestText / 4 * 3);
    }
}

std::string ConsoleImpl::GetText() const
{
    std::lock_guard<std::mutex> lock(m_DisplayLock);
    return m_Text;
}

int ConsoleImpl::GetFreeSlotCount() const
{
    std::lock_guard<std::mutex> lock(m_SlotLock);
    return m_FreeCount;
}

void ConsoleImpl::Pause()
{
    std::lock_guard<std::mutex> lock(m_SlotLock);
    m_Paused = true;
}

void ConsoleImpl::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_SlotLock);
        m_Paused = false;
    }
    m_Posted.notify_all();
}

void ConsoleImpl::Flush()
{
    std::unique_lock<std::mutex> lock(m_SlotLock);
    ++m_Flushing;
    m_Posted.notify_all();
    m_SlotFreed.wait(lock, [this] { return m_FreeCount == kSlotCount || m_Closing; });
    --m_Flushing;
}

std::shared_ptr<ConsoleImpl> GetConsole()
{
    // The process's console lasts as long as the process, and its thread ends with it. Taken apart at exit,
    // its text was the first large block freed after the shutdown's many small ones, and the allocator then
    // went through every small free block of the heap: 0.3 million instructions at the end of every run, for
    // memory the process was about to give back whole.
    static std::mutex creation;
    static bool tried = false;
    static std::shared_ptr<ConsoleImpl>* console = nullptr;
    std::lock_guard<std::mutex> lock(creation);
    if (!tried)
    {
        tried = true;
        auto made = std::make_shared<ConsoleImpl>();
        if (made->Start())
            console = new std::shared_ptr<ConsoleImpl>(std::move(made));
    }
    return console ? *console : nullptr;
}
} // namespace Tovra
