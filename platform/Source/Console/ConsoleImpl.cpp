#include "platform/Source/Console/ConsoleImpl.h"

#include "platform/Source/Platform/ForkGeneration.h"
#include "platform/Source/Threads/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstring>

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
// A shown line's part after its stamp: the message's own bytes and the window's line end.
void AppendShownMessage(std::string& text, const char* message, size_t length)
{
    text.append(message, length);
    text.append("\r\n", 2);
}
} // namespace

// Copies text into a field of the given size, cut so that its terminator fits; returns the length kept.
template <size_t N>
size_t CopyCut(char (&field)[N], const char* text)
{
    const size_t length = text ? strnlen(text, N - 1) : 0;
    if (length > 0)
        std::memcpy(field, text, length);
    field[length] = '\0';
    return length;
}

ConsoleImpl::ConsoleImpl() : m_OwnerProcess(CurrentProcessId()), m_StartTick(GetTickMs())
{
    // Room for a start's lines at once: grown by doubling, the text was copied into a fresh buffer five
    // times over before the first frame. Reserved pages are touched only as lines fill them.
    m_State.m_Text.reserve(kReservedText);
    m_State.m_Thread = std::thread([this] { Run(); });
}

ConsoleImpl::~ConsoleImpl()
{
    if (CurrentProcessId() != m_OwnerProcess)
    {
        // A child has no console thread, and may have been forked while another thread was adding to the
        // text or held a lock of the ring: freeing, joining or waiting on any of it could free a block twice
        // or wait for ever. It is let go of whole and kept reachable, so that the leak check of the child
        // does not report what it was made to abandon. Nothing is allocated or freed on the way: the fork may
        // have come while another thread held the allocator's lock, which the child then waits for for ever
        // (the sanitizer build's allocator is not readied for a fork as glibc's is).
        constexpr size_t kKept = 16;
        [[maybe_unused]] static void* volatile s_Abandoned[kKept] = {};
        static std::atomic<size_t> s_AbandonedCount{0};
        const size_t at = s_AbandonedCount.fetch_add(1);
        if (at < kKept)
            s_Abandoned[at] = m_StateOwner.release();
        else
            static_cast<void>(m_StateOwner.release());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_State.m_SlotLock);
        m_State.m_Closing = true;
    }
    m_State.m_SlotFilled.notify_one();
    if (m_State.m_Thread.joinable())
        m_State.m_Thread.join();
}

void ConsoleImpl::PostLogMessage(const char* file, int32_t line, const char* function, int32_t level,
                                 int32_t verbosity, const char* message)
{
    Post(level, verbosity, {}, file, line, function, message);
}

void ConsoleImpl::PostStampedMessage(const char* file, int32_t line, const char* function, int32_t level,
                                     int32_t verbosity, std::string_view stamp, const char* message)
{
    Post(level, verbosity, stamp, file, line, function, message);
}

void ConsoleImpl::Post(int32_t level, int32_t verbosity, std::string_view stamp, const char* file, int32_t line,
                       const char* function, const char* message)
{
    // A forked child has no console thread to show its messages, and its copy of the ring's lock may have
    // been taken at the fork, so its messages go only to the other sinks.
    if (CurrentProcessId() != m_OwnerProcess)
        return;
    SState& state = m_State;
    std::unique_lock<std::mutex> lock(state.m_SlotLock);
    state.m_SlotFreed.wait(lock, [&state] { return state.m_FreeCount > 0; });
    const size_t index = state.m_WriteIndex;
    state.m_WriteIndex = (state.m_WriteIndex + 1) % kSlotCount;
    --state.m_FreeCount;
    lock.unlock();

    // The slot is this thread's alone until it is marked filled.
    SSlot& slot = state.m_Slots[index];
    CopyCut(slot.m_File, file);
    slot.m_Line = line;
    CopyCut(slot.m_Function, function);
    slot.m_Level = level;
    slot.m_MessageLength = CopyCut(slot.m_Message, message);
    slot.m_Verbosity = verbosity;
    slot.m_PostTick = GetTickMs();
    slot.m_StampLength = std::min(stamp.size(), sizeof slot.m_Stamp);
    if (slot.m_StampLength > 0)
        std::memcpy(slot.m_Stamp, stamp.data(), slot.m_StampLength);

    lock.lock();
    state.m_Filled[index] = true;
    lock.unlock();
    state.m_SlotFilled.notify_one();
}

void ConsoleImpl::Run()
{
    SState& state = m_State;
    std::unique_lock<std::mutex> lock(state.m_SlotLock);
    for (;;)
    {
        // Slots are shown in the order they were taken: a slot taken and not yet filled holds back the ones
        // after it, so each thread's lines stay in its order.
        state.m_SlotFilled.wait(lock, [&state]
                                { return state.m_Filled[state.m_ReadIndex] || (state.m_Closing && state.m_FreeCount == kSlotCount); });
        if (!state.m_Filled[state.m_ReadIndex])
            return;
        const size_t index = state.m_ReadIndex;
        lock.unlock();
        Show(state.m_Slots[index]);
        lock.lock();
        state.m_Filled[index] = false;
        state.m_ReadIndex = (state.m_ReadIndex + 1) % kSlotCount;
        ++state.m_FreeCount;
        state.m_SlotFreed.notify_one();
        if (state.m_FreeCount == kSlotCount)
            state.m_AllShown.notify_all();
    }
}

void ConsoleImpl::Show(const SSlot& slot)
{
    std::lock_guard<std::mutex> lock(m_State.m_DisplayLock);
    std::string& text = m_State.m_Text;
    if (slot.m_StampLength == 0)
    {
        AppendLine(text, static_cast<uint32_t>(slot.m_PostTick - m_StartTick), slot.m_Level, slot.m_Verbosity,
                   slot.m_Message, slot.m_MessageLength);
    }
    else
    {
        text.append(slot.m_Stamp, slot.m_StampLength);
        AppendShownMessage(text, slot.m_Message, slot.m_MessageLength);
    }
    // Trimmed by a quarter at a time, so that a long run does not move the whole text for every line.
    if (text.size() > kLargestText)
        text.erase(0, text.size() - kLargestText / 4 * 3);
}

std::string ConsoleImpl::FormatLine(uint64_t elapsedMs, int32_t level, int32_t verbosity, const char* message)
{
    std::string line;
    AppendLine(line, elapsedMs, level, verbosity, message, std::strlen(message));
    return line;
}

void ConsoleImpl::AppendLine(std::string& text, uint64_t elapsedMs, int32_t level, int32_t verbosity,
                             const char* message, size_t length)
{
    char stamp[kLogStampSize];
    text.append(stamp, WriteLogStamp(stamp, elapsedMs, LevelLetter(level), verbosity));
    AppendShownMessage(text, message, length);
}

std::string ConsoleImpl::GetText() const
{
    if (CurrentProcessId() == m_OwnerProcess)
    {
        std::unique_lock<std::mutex> lock(m_State.m_SlotLock);
        m_State.m_AllShown.wait(lock, [this] { return m_State.m_FreeCount == kSlotCount; });
    }
    std::lock_guard<std::mutex> lock(m_State.m_DisplayLock);
    return m_State.m_Text;
}

std::unique_lock<std::mutex> ConsoleImpl::HoldDisplay()
{
    return std::unique_lock<std::mutex>(m_State.m_DisplayLock);
}

std::shared_ptr<ConsoleImpl> GetConsole()
{
    // The process's console lasts as long as the process. Taken apart at exit, its text was the first large
    // block freed after the shutdown's many small ones, and the allocator then went through every small free
    // block of the heap: 0.3 million instructions at the end of every run, for memory the process was about
    // to give back whole.
    static std::mutex creation;
    static bool tried = false;
    static std::shared_ptr<ConsoleImpl>* console = nullptr;
    std::lock_guard<std::mutex> lock(creation);
    if (!tried)
    {
        tried = true;
        console = new std::shared_ptr<ConsoleImpl>(std::make_shared<ConsoleImpl>());
    }
    return console ? *console : nullptr;
}
} // namespace Tovra
