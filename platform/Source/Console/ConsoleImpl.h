#pragma once
// The debug console: the logger's console sink shows every message here as one line. Messages travel through
// a fixed ring of 128 slots to the console's own thread, so a logging thread never touches the display; the
// display itself is a text kept in memory, as no window of ours is ever shown on this platform.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
class ConsoleImpl final : public ILogConsole
{
public:
    static constexpr int kSlotCount = 128;
    static_assert(kSlotCount % 64 == 0, "the slots in use are kept as 64-bit words");
    static constexpr size_t kFileLength = 260;
    static constexpr size_t kFunctionLength = 752;
    static constexpr size_t kMessageLength = 1024;
    // The shown text keeps its newest part: older lines go once it grows past this.
    static constexpr size_t kLargestText = 1 << 20;
    // How long, and up to how many messages, the console thread lets a burst gather before it shows it: few
    // enough that the slots a burst takes stay within a few pages.
    static constexpr std::chrono::milliseconds kGatherTime{2};
    static constexpr int kGatherCount = 16;

    // Every member is written when the slot is taken, before anything reads it, the texts up to their
    // terminator only: the ring's pages are touched only as far as the slots' texts reach.
    struct SMessageSlot
    {
        char m_File[kFileLength];
        int32_t m_Line;
        char m_Function[kFunctionLength];
        int32_t m_Level;
        char m_Message[kMessageLength];
        int32_t m_Verbosity;
        uint32_t m_Tick;
        uint32_t m_Reserved;
    };

    ConsoleImpl();
    ~ConsoleImpl() override;
    ConsoleImpl(const ConsoleImpl&) = delete;
    ConsoleImpl& operator=(const ConsoleImpl&) = delete;

    // Starts the console thread and waits until it runs; false when it could not start.
    bool Start();
    void PostLogMessage(const char* file, int32_t line, const char* function, int32_t level,
                        int32_t verbosity, const char* message) override;

    std::string GetText() const;
    int GetFreeSlotCount() const;
    // Holds the display: the console thread takes no slot until Resume (to show a full ring in tests).
    void Pause();
    void Resume();
    // Waits until every posted slot was shown.
    void Flush();

    // One displayed line: "[  m:ss.hh]:L:V: message\r\n" for the elapsed milliseconds.
    static std::string FormatLine(uint64_t elapsedMs, int32_t level, int32_t verbosity, const char* message);
    static void AppendLine(std::string& text, uint64_t elapsedMs, int32_t level, int32_t verbosity,
                           const char* message);

private:
    void Run();
    void Append(const SMessageSlot& slot);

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

    int m_OwnerProcess = 0;
    SMessageSlot m_Slots[kSlotCount];
    // A set bit for each slot in use. A message takes the lowest free slot, so a console that keeps up
    // cycles through the first few of them instead of the whole quarter mebibyte.
    uint64_t m_UsedSlots[kSlotCount / 64] = {};
    int m_FreeCount = kSlotCount;
    std::deque<int> m_Queue;
    bool m_Paused = false;
    bool m_Closing = false;
    bool m_Ready = false;
    bool m_Gathering = false;
    int m_Flushing = 0;
    uint64_t m_StartTick = 0;
    mutable std::mutex m_DisplayLock;
    std::string m_Text;
};

// The console, made on the first call; empty for the rest of the run when that failed.
std::shared_ptr<ConsoleImpl> GetConsole();
} // namespace Tovra
