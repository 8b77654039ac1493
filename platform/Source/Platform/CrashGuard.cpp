#include "platform/Source/Platform/CrashGuard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <execinfo.h>
#include <fcntl.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>
#include <unwind.h>

#include "platform/Source/Platform/CallStack.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
namespace
{
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr size_t kAlternateStackSize = 256 * 1024;

std::atomic<bool> g_Installed{false};
// Set by the first thread that reports; a fault while reporting, or a second thread's crash, ends the
// process without a second report.
std::atomic<bool> g_Reporting{false};
thread_local ThreadCrashReportHook t_CrashReportHook = nullptr;

void WriteRawTo(int descriptor, const char* text);

[[noreturn]] void WriteReportAndExit(const char* reason, const void* context)
{
    const std::string stack = GetCallStackText(CallStackTextAll, nullptr, context);
    if (t_CrashReportHook)
        t_CrashReportHook(stack.c_str());
    TV_LOG_ERROR(0, "%s", reason);
    TV_LOG_ERROR(0, "Call stack:\n%s", stack.c_str());
    // The default configuration logs nowhere; a crash is always shown on standard error (unless the
    // debugger sink has just written it there).
    const std::shared_ptr<LoggerImpl> logger = GetLogger();
    WriteGatheredOutputAfterCrash();
    if (!logger || !(logger->GetSinkFlags() & LogSinkDebug))
    {
        WriteRawTo(STDERR_FILENO, reason);
        WriteRawTo(STDERR_FILENO, "\nCall stack:\n");
        WriteRawTo(STDERR_FILENO, stack.c_str());
    }
    _exit(CrashExitCode);
}

// A fatal signal may arrive inside malloc or while another thread holds the logger's lock, so its report is
// made with async-signal-safe calls only: text built in static buffers, write, backtrace_symbols_fd, _exit.
constexpr int kMaxReportFrames = 128;
void* g_ReportFrames[kMaxReportFrames];

struct SFrameWalk
{
    void** m_Frames;
    int m_Capacity;
    // Starts at -1: the first frame the unwinder reports is CollectFrames's own.
    int m_Count;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* argument)
{
    auto& walk = *static_cast<SFrameWalk*>(argument);
    if (walk.m_Count >= 0)
        walk.m_Frames[walk.m_Count] = reinterpret_cast<void*>(_Unwind_GetIP(context));
    return ++walk.m_Count == walk.m_Capacity ? _URC_END_OF_STACK : _URC_NO_REASON;
}

// The return addresses of the calling thread's frames, innermost (the caller's) first, as backtrace gives
// them. The unwinder is asked directly: backtrace loads it with dlopen at its first call, which allocates
// and so cannot be left to a handler, and loading it at start cost every run that never crashes.
[[gnu::noinline]] int CollectFrames(void** frames, int capacity)
{
    SFrameWalk walk{frames, capacity, -1};
    _Unwind_Backtrace(&CollectFrame, &walk);
    // The outermost frame may report no address: the end of the walk, not a frame.
    if (walk.m_Count > 1 && frames[walk.m_Count - 1] == nullptr)
        --walk.m_Count;
    return walk.m_Count < 0 ? 0 : walk.m_Count;
}

// Appends to a fixed buffer, silently cutting what does not fit.
template <size_t kCapacity>
class CSignalReportText
{
public:
    void Append(const char* text)
    {
        while (*text && m_Length + 1 < sizeof m_Buffer)
            m_Buffer[m_Length++] = *text++;
        m_Buffer[m_Length] = '\0';
    }
    void AppendNumber(uint64_t value, unsigned base)
    {
        char digits[24];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 && count < static_cast<int>(sizeof digits));
        char text[sizeof digits + 1];
        for (int i = 0; i < count; ++i)
            text[i] = digits[count - 1 - i];
        text[count] = '\0';
        Append(text);
    }
    void Clear()
    {
        m_Length = 0;
        m_Buffer[0] = '\0';
    }
    const char* Text() const { return m_Buffer; }

private:
    char m_Buffer[kCapacity] = {};
    size_t m_Length = 0;
};

CSignalReportText<256> g_SignalReason;
CSignalReportText<256> g_SignalFrameLabel;
// What a thread's own report hook receives: symbols cannot be looked up safely here, so the frames are
// given as addresses.
CSignalReportText<8192> g_HookReport;

void CallThreadReportHook(int first, int count)
{
    if (!t_CrashReportHook)
        return;
    g_HookReport.Clear();
    g_HookReport.Append(g_SignalReason.Text());
    g_HookReport.Append("\nCall stack:\n");
    for (int index = first; index < count; ++index)
    {
        g_HookReport.Append("0x");
        g_HookReport.AppendNumber(reinterpret_cast<uintptr_t>(g_ReportFrames[index]), 16);
        g_HookReport.Append("\n");
    }
    t_CrashReportHook(g_HookReport.Text());
}

void WriteRawTo(int descriptor, const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0)
    {
        const ssize_t written = write(descriptor, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteSignalReport(int descriptor, int first, int count)
{
    WriteRawTo(descriptor, g_SignalReason.Text());
    WriteRawTo(descriptor, "\nCall stack:\n");
    for (int index = first; index < count; ++index)
    {
        g_SignalFrameLabel.Clear();
        g_SignalFrameLabel.Append("#");
        if (index - first < 10)
            g_SignalFrameLabel.Append("0");
        g_SignalFrameLabel.AppendNumber(static_cast<uint64_t>(index - first), 10);
        g_SignalFrameLabel.Append(" ");
        WriteRawTo(descriptor, g_SignalFrameLabel.Text());
        backtrace_symbols_fd(&g_ReportFrames[index], 1, descriptor);
    }
}

void OnFatalSignal(int signal, siginfo_t* information, void* context)
{
    if (g_Reporting.exchange(true))
        _exit(CrashExitCode);
    g_SignalReason.Clear();
    g_SignalReason.Append("Fatal signal ");
    g_SignalReason.AppendNumber(static_cast<uint64_t>(signal), 10);
    g_SignalReason.Append(" (");
    const char* description = sigdescr_np(signal);
    g_SignalReason.Append(description ? description : "unknown signal");
    if (information && information->si_code > 0)
    {
        g_SignalReason.Append(") at address 0x");
        g_SignalReason.AppendNumber(reinterpret_cast<uintptr_t>(information->si_addr), 16);
    }
    else
    {
        // Sent by a process (kill, raise, abort): there is no faulting address.
        g_SignalReason.Append(") sent by process ");
        g_SignalReason.AppendNumber(information ? static_cast<uint64_t>(information->si_pid) : 0, 10);
    }

    const int count = CollectFrames(g_ReportFrames, kMaxReportFrames);
    // The innermost frames are the handler's own; the walk starts where the thread was interrupted.
    int first = count > 1 ? 1 : 0;
    if (const void* interrupted = Internal::InterruptedInstruction(context))
    {
        for (int index = 0; index < count; ++index)
        {
            if (g_ReportFrames[index] == interrupted)
            {
                first = index;
                break;
            }
        }
    }
    WriteGatheredOutputAfterCrash();
    WriteSignalReport(STDERR_FILENO, first, count);
    CallThreadReportHook(first, count);
    const int logFile = GetLogTextFileDescriptor();
    if (logFile >= 0)
        WriteSignalReport(logFile, first, count);
    _exit(CrashExitCode);
}

std::string CurrentExceptionText()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "std::terminate called without an active exception";
    try
    {
        std::rethrow_exception(current);
    }
    catch (const std::exception& exception)
    {
        return std::string("Unhandled exception ") + typeid(exception).name() + ": " + exception.what();
    }
    catch (...)
    {
        return "Unhandled exception of unknown type";
    }
}

void OnTerminate()
{
    ReportCrashAndExit(CurrentExceptionText().c_str());
}
} // namespace

void ReportCrashAndExit(const char* reason, const void* context)
{
    if (g_Reporting.exchange(true))
        _exit(CrashExitCode);
    WriteReportAndExit(reason, context);
}

void SetThreadCrashReportHook(ThreadCrashReportHook hook)
{
    t_CrashReportHook = hook;
}

void InstallCrashGuard()
{
    if (g_Installed.exchange(true))
        return;

    // Static, not heap: the handlers may run until the process ends, and a heap block that is never freed
    // would be reported as a leak at every clean exit.
    alignas(16) static char alternateStack[kAlternateStackSize];
    stack_t alternate{};
    alternate.ss_sp = alternateStack;
    alternate.ss_size = kAlternateStackSize;
    if (sigaltstack(&alternate, nullptr) != 0)
        TV_LOG_WARNING(1, "Crash guard: no alternate signal stack, stack overflows will not be reported");

    struct sigaction action
    {
    };
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);

    // A file-size limit ("ulimit -f") would otherwise kill the game in the middle of a save without a word;
    // ignored, the write fails with EFBIG like on a full disk, and the writer keeps the old file and says so.
    std::signal(SIGXFSZ, SIG_IGN);

    std::set_terminate(&OnTerminate);
}

namespace
{
std::atomic<bool> g_DeadlineInstalled{false};
int g_TerminationPipe[2] = {-1, -1};
struct sigaction g_PreviousTerm
{
};
struct sigaction g_PreviousInt
{
};

void OnTerminationSignal(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = signal == SIGTERM ? g_PreviousTerm : g_PreviousInt;
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // Only the first signal counts: the pipe holds its byte, later ones find it full or the watch awake.
    [[maybe_unused]] const ssize_t written = write(g_TerminationPipe[1], &byte, 1);
    errno = saved;
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        previous.sa_sigaction(signal, info, context);
    else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr)
        previous.sa_handler(signal);
}

void WatchTermination(double seconds)
{
    char byte = 0;
    while (read(g_TerminationPipe[0], &byte, 1) < 0 && errno == EINTR)
    {
    }
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(seconds);
    wait.tv_nsec = static_cast<long>((seconds - static_cast<double>(wait.tv_sec)) * 1e9);
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
    WriteRawTo(STDERR_FILENO, "The game did not end in time after the termination signal: ended at once\n");
    _exit(TerminationExitCode);
}
} // namespace

void InstallTerminationDeadline(double seconds)
{
    if (g_DeadlineInstalled.exchange(true))
        return;
    if (pipe2(g_TerminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        TV_LOG_WARNING(1, "No deadline after a termination signal: %s", std::strerror(errno));
        return;
    }
    // The watch blocks on its end; only the signal handler's end must never block.
    fcntl(g_TerminationPipe[0], F_SETFL, fcntl(g_TerminationPipe[0], F_GETFL) & ~O_NONBLOCK);
    std::thread(&WatchTermination, seconds).detach();
    struct sigaction action
    {
    };
    action.sa_sigaction = &OnTerminationSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &g_PreviousTerm);
    sigaction(SIGINT, &action, &g_PreviousInt);
}
} // namespace Tovra
