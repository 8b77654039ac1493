#pragma once
// The debug console: the logger's console sink shows every message here as one line. Messages travel through
// a fixed ring of bytes, 128 messages at most, to the console's own thread, so a logging thread never touches the display; the
// display itself is a text kept in memory, as no window of ours is ever shown on this platform.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
class ConsoleImpl final : public ILogConsole
{
public:
    // Messages on their way to the console thread at most; one more waits until the console shows one.
    static constexpr int kSlotCount = 128;
    // A message is cut to this many bytes, its terminator included.
    static constexpr size_t kMessageLength = 1024;
    // The shown text keeps its newest part: older lines go once it grows past this.
    static constexpr size_t kLargestText = 1 << 20;
    static constexpr size_t kReservedText = 64 * 1024;
    // How long, and up to how many messages, the console thread lets a burst gather before it shows it. Each
    // gathering costs both threads system calls and switches (the wake, the wait, the lock handed back): a
    // start's couple of hundred lines over some fifteen milliseconds took twenty of them at 2 ms or 16
    // messages. A frame's time is as late as a shown line may come, and half the ring leaves the poster
    // room to go on while the console shows the other half.
    static constexpr std::chrono::milliseconds kGatherTime{16};
    static constexpr int kGatherCount = kSlotCount / 2;
    // The messages' texts lie one after another in a ring of bytes, taken and given back in the order they
    // are shown, and the ring starts again at its beginning whenever it empties: a burst touches as many
    // pages as its texts fill (a start's bursts of a hundred lines, 3 or 4), where a slot of the largest
    // size for each message touched a page for every two. Room for one more message than the ring holds:
    // with kSlotCount - 1 on their way and one wasted tail at the wrap, the next always fits.
    static constexpr size_t kRingBytes = (kSlotCount + 1) * kMessageLength;

    ConsoleImpl();
    ~ConsoleImpl() override;
    ConsoleImpl(const ConsoleImpl&) = delete;
    ConsoleImpl& operator=(const ConsoleImpl&) = delete;

    // Starts the console thread (without waiting for it to run); false when it could not start.
    bool Start();
    void PostLogMessage(const char* file, int32_t line, const char* function, int32_t level,
                        int32_t verbosity, const char* message) override;
    // A shown line is its stamp and its message.
    bool ShowsFunction() const override { return false; }

    std::string GetText() const;
    int GetFreeSlotCount() const;
    // Holds the display: the console thread takes no slot until Resume (to show a full ring in tests).
    void Pause();
    void Resume();
    // Waits until every posted slot was shown.
    void Flush();

    // Where a text of size bytes (its terminator included) can go in the ring, given where the next text
    // would go (head) and where the oldest text not yet shown lies (tail; none when nothing waits), or
    // kRingBytes when the texts in use leave no room for it. The texts in use run from tail to head, or,
    // once the ring wrapped, from tail to the end and from the start to head; the head never catches up with
    // the tail, so that equal means empty.
    static size_t FindRoom(size_t head, std::optional<size_t> tail, size_t size);

    // One displayed line: "[  m:ss.hh]:L:V: message\r\n" for the elapsed milliseconds.
    static std::string FormatLine(uint64_t elapsedMs, int32_t level, int32_t verbosity, const char* message);
    static void AppendLine(std::string& text, uint64_t elapsedMs, int32_t level, int32_t verbosity,
                           const char* message);

private:
    // A message on its way: its text at offset in the ring, kMessageLength bytes at most with the terminator.
    struct SPosted
    {
        uint32_t m_Offset;
        int32_t m_Level;
        int32_t m_Verbosity;
    };

    void Run();
    void Append(const SPosted* posted, size_t count);

    // The thread and what it waits on live apart so that a forked child can abandon them: it has no console
    // thread, and destroying a condition variable the parent's thread was waiting on would block it for ever.
    struct SThreadState
    {
        std::mutex m_SlotLock;
        std::condition_variable m_SlotFreed;
        std::condition_variable m_Posted;
        std::thread m_Thread;
    };
    std::unique_ptr<SThreadState> m_ThreadState = std::make_unique<SThreadState>();
    std::mutex& m_SlotLock = m_ThreadState->m_SlotLock;
    std::condition_variable& m_SlotFreed = m_ThreadState->m_SlotFreed;
    std::condition_variable& m_Posted = m_ThreadState->m_Posted;
    std::thread& m_Thread = m_ThreadState->m_Thread;
    // The queue and the shown text are held through pointers for the same reason: a child lets go of them
    // without running or allocating anything (see the destructor).
    std::unique_ptr<std::deque<SPosted>> m_QueueOwner = std::make_unique<std::deque<SPosted>>();
    std::unique_ptr<std::string> m_TextOwner = std::make_unique<std::string>();

    int m_OwnerProcess = 0;
    // Left unset: its pages are touched only as far as the texts reach.
    char m_Ring[kRingBytes];
    // Where the next text goes; the oldest message still queued (the one being shown stays at the front
    // until it is) marks where the texts in use begin.
    size_t m_Head = 0;
    int m_FreeCount = kSlotCount;
    std::deque<SPosted>& m_Queue = *m_QueueOwner;
    bool m_Paused = false;
    bool m_Closing = false;
    bool m_Gathering = false;
    int m_Flushing = 0;
    uint64_t m_StartTick = 0;
    mutable std::mutex m_DisplayLock;
    std::string& m_Text = *m_TextOwner;
};

// The console, made on the first call; empty for the rest of the run when that failed.
std::shared_ptr<ConsoleImpl> GetConsole();
} // namespace Tovra
