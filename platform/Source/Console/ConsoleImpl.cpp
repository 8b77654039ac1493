#include "platform/Source/Console/ConsoleImpl.h"

#include "platform/Source/Platform/ForkGeneration.h"
#include "platform/Source/Threads/Clock.h"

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

ConsoleImpl::ConsoleImpl() : m_OwnerProcess(CurrentProcessId()), m_StartTick(GetTickMs())
{
    // Room for a start's lines at once: grown by doubling, the text was copied into a fresh buffer five
    // times over before the first frame. Reserved pages are touched only as lines fill them.
    m_Text.reserve(kReservedText);
}

ConsoleImpl::~ConsoleImpl()
{
    if (CurrentProcessId() != m_OwnerProcess)
    {
        // A child may have been forked while another thread was adding to the text: it holds it half changed
        // (a buffer freed, the pointer not yet moved), so freeing it here freed a block twice. It is let go
        // of whole and kept reachable, so that the leak check of the child does not report what it was made
        // to abandon. Nothing is allocated or freed on the way: the fork may have come while another thread
        // held the allocator's lock, which the child then waits for for ever (the sanitizer build's
        // allocator is not readied for a fork as glibc's is).
        constexpr size_t kKept = 16;
        [[maybe_unused]] static void* volatile s_Abandoned[kKept] = {};
        static std::atomic<size_t> s_AbandonedCount{0};
        const size_t at = s_AbandonedCount.fetch_add(1);
        if (at < kKept)
            s_Abandoned[at] = m_TextOwner.release();
        else
            static_cast<void>(m_TextOwner.release());
    }
}

void ConsoleImpl::PostLogMessage(const char*, int32_t, const char*, int32_t level, int32_t verbosity,
                                 const char* message)
{
    Show(level, verbosity, {}, message);
}

void ConsoleImpl::PostStampedMessage(const char*, int32_t, const char*, int32_t level, int32_t verbosity,
                                     std::string_view stamp, const char* message)
{
    Show(level, verbosity, stamp, message);
}

void ConsoleImpl::Show(int32_t level, int32_t verbosity, std::string_view stamp, const char* message)
{
    // A forked child's copy of the display lock may have been taken while held, so its messages go only to
    // the other sinks.
    if (CurrentProcessId() != m_OwnerProcess)
        return;
    if (message == nullptr)
        message = "";
    const size_t length = strnlen(message, kMessageLength - 1);
    std::lock_guard<std::mutex> lock(m_DisplayLock);
    if (stamp.empty())
    {
        AppendLine(m_Text, static_cast<uint32_t>(GetTickMs() - m_StartTick), level, verbosity, message,
                   length);
    }
    else
    {
        m_Text.append(stamp);
        AppendShownMessage(m_Text, message, length);
    }
    // Trimmed by a quarter at a time, so that a long run does not move the whole text for every line.
    if (m_Text.size() > kLargestText)
        m_Text.erase(0, m_Text.size() - kLargestText / 4 * 3);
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
    std::lock_guard<std::mutex> lock(m_DisplayLock);
    return m_Text;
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
