#pragma once
// The debug console: the logger's console sink shows every message here as one line. No window of ours is
// ever shown on this platform, so the display is a text kept in memory. A logging thread never works on the
// display: it copies its message into one of a fixed ring of slots and goes on, and the console's own thread
// shows the slots in the order they were taken. A burst that fills the ring makes the next post wait until
// the console's thread has freed a slot, so memory stays bounded whatever is logged.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
class ConsoleImpl final : public ILogConsole
{
public:
    // A message is cut to this many bytes, its terminator included; so are a source file's name and a
    // function's.
    static constexpr size_t kMessageLength = 1024;
    static constexpr size_t kFileLength = 260;
    static constexpr size_t kFunctionLength = 752;
    // Messages posted and not yet shown at most.
    static constexpr size_t kSlotCount = 128;
    // The shown text keeps its newest part: older lines go once it grows past this.
    static constexpr size_t kLargestText = 1 << 20;
    static constexpr size_t kReservedText = 64 * 1024;

    ConsoleImpl();
    ~ConsoleImpl() override;
    ConsoleImpl(const ConsoleImpl&) = delete;
    ConsoleImpl& operator=(const ConsoleImpl&) = delete;

    // Hands the message to the console's thread; waits only while every slot holds a message not yet shown.
    void PostLogMessage(const char* file, int32_t line, const char* function, int32_t level,
                        int32_t verbosity, const char* message) override;
    // A shown line is its stamp and its message.
    bool ShowsFunction() const override { return false; }
    // Shows the message after the logger's stamp for its line, not writing one of its own.
    void PostStampedMessage(const char* file, int32_t line, const char* function, int32_t level,
                            int32_t verbosity, std::string_view stamp, const char* message) override;

    // The shown text, once every message posted before the call is shown.
    std::string GetText() const;

    // Holds the display as a window held by its user would be: messages wait in the slots meanwhile, and a
    // post waits once all of them are taken. Released when the returned lock goes.
    std::unique_lock<std::mutex> HoldDisplay();

    // One displayed line: "[  m:ss.hh]:L:V: message\r\n" for the elapsed milliseconds.
    static std::string FormatLine(uint64_t elapsedMs, int32_t level, int32_t verbosity, const char* message);
    static void AppendLine(std::string& text, uint64_t elapsedMs, int32_t level, int32_t verbosity,
                           const char* message, size_t length);

private:
    // One posted message. The stamp is the logger's for its line or, when it wrote none, made from the
    // engine's clock (GetTickMs, which a headless run steps by its frames) at the post, so a line's time is
    // when it was logged, not when the console's thread came to it.
    // Left unset until a post fills it: the ring's pages are touched only as far as a run's messages reach.
    struct SSlot
    {
        char m_File[kFileLength];
        int32_t m_Line;
        char m_Function[kFunctionLength];
        int32_t m_Level;
        char m_Message[kMessageLength];
        int32_t m_Verbosity;
        uint32_t m_PostTick;
        char m_Stamp[kLogStampSize];
        size_t m_StampLength;
        size_t m_MessageLength;
    };

    // Everything the console's thread shares with the posting threads, held through a pointer so that a
    // forked child, which has no console thread and may hold any of it half changed, can let go of it whole
    // without freeing or waiting on anything (see the destructor).
    struct SState
    {
        std::string m_Text;
        mutable std::mutex m_DisplayLock;
        std::array<SSlot, kSlotCount> m_Slots;
        std::array<bool, kSlotCount> m_Filled{};
        size_t m_WriteIndex = 0;
        size_t m_ReadIndex = 0;
        size_t m_FreeCount = kSlotCount;
        bool m_Closing = false;
        mutable std::mutex m_SlotLock;
        // A slot was freed (the posting side waits for it), a slot was filled (the console's thread waits for
        // it), and the ring is empty (the text's readers wait for it).
        std::condition_variable m_SlotFreed;
        mutable std::condition_variable m_SlotFilled;
        mutable std::condition_variable m_AllShown;
        std::thread m_Thread;
    };

    void Post(int32_t level, int32_t verbosity, std::string_view stamp, const char* file, int32_t line,
              const char* function, const char* message);
    // The console's thread: shows the slots in order until the console closes and the ring is empty.
    void Run();
    void Show(const SSlot& slot);

    // Made without value-initialisation, which would zero every slot.
    std::unique_ptr<SState> m_StateOwner{new SState};
    SState& m_State = *m_StateOwner;
    int m_OwnerProcess = 0;
    uint32_t m_StartTick = 0;
};

// The console, made on the first call; empty for the rest of the run when that failed.
std::shared_ptr<ConsoleImpl> GetConsole();
} // namespace Tovra
