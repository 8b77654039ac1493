#pragma once
// The debug console: the logger's console sink shows every message here as one line. No window of ours is
// ever shown on this platform, so the display is a text kept in memory, and a message is added to it on the
// thread that logs it, under the display's lock: a thread of the console's own, woken to copy lines into a
// string, cost every run a thread's start and its wakes and switches for nothing a logging thread would
// otherwise wait for.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
class ConsoleImpl final : public ILogConsole
{
public:
    // A message is cut to this many bytes, its terminator included.
    static constexpr size_t kMessageLength = 1024;
    // The shown text keeps its newest part: older lines go once it grows past this.
    static constexpr size_t kLargestText = 1 << 20;
    static constexpr size_t kReservedText = 64 * 1024;

    ConsoleImpl();
    ~ConsoleImpl() override;
    ConsoleImpl(const ConsoleImpl&) = delete;
    ConsoleImpl& operator=(const ConsoleImpl&) = delete;

    // Shows the message as a line of the text before it returns.
    void PostLogMessage(const char* file, int32_t line, const char* function, int32_t level,
                        int32_t verbosity, const char* message) override;
    // A shown line is its stamp and its message.
    bool ShowsFunction() const override { return false; }
    // Shows the message after the logger's stamp for its line, not writing one of its own.
    void PostStampedMessage(const char* file, int32_t line, const char* function, int32_t level,
                            int32_t verbosity, std::string_view stamp, const char* message) override;

    std::string GetText() const;

    // One displayed line: "[  m:ss.hh]:L:V: message\r\n" for the elapsed milliseconds.
    static std::string FormatLine(uint64_t elapsedMs, int32_t level, int32_t verbosity, const char* message);
    static void AppendLine(std::string& text, uint64_t elapsedMs, int32_t level, int32_t verbosity,
                           const char* message, size_t length);

private:
    // Adds the line under the display's lock; an empty stamp is written for the engine's clock (GetTickMs,
    // which a headless run steps by its frames) since the console was made.
    void Show(int32_t level, int32_t verbosity, std::string_view stamp, const char* message);

    // The text is held through a pointer so that a forked child can let go of it without freeing anything
    // (see the destructor).
    std::unique_ptr<std::string> m_TextOwner = std::make_unique<std::string>();
    std::string& m_Text = *m_TextOwner;
    int m_OwnerProcess = 0;
    uint32_t m_StartTick = 0;
    mutable std::mutex m_DisplayLock;
};

// The console, made on the first call; empty for the rest of the run when that failed.
std::shared_ptr<ConsoleImpl> GetConsole();
} // namespace Tovra
